// Titlecasing at break-iterator word boundaries: u_strToTitle over the boundary-callback form
// in ustrcase.cpp, which does the case mapping.
#include "brkiter.h"
#include "locid.h"
#include "ubrk.h"
#include "ustrcase.h"
#include "ustring.h"

namespace {

// Titlecases UTF-16 text by giving ustrcase_toTitle this callback, which asks a break iterator for
// the boundary after index; context must be a BreakIterator pointer.
int32_t followingBoundary(void* context, int32_t index) {
    return static_cast<orv::BreakIterator*>(context)->following(index);
}

}  // namespace

using orv::BreakIterator;

ORV_CAPI int32_t u_strToTitle(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                              UBreakIterator* titleIter, const char* locale, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return 0;
    if (srcLength < -1 || (src == nullptr && srcLength != 0)) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Resolved once, so that the iterator and the case mapping work on the same length.
    if (srcLength == -1) srcLength = u_strlen(src);
    BreakIterator* own = nullptr;
    BreakIterator* bi = reinterpret_cast<BreakIterator*>(titleIter);
    if (bi == nullptr) {
        own = bi = BreakIterator::createTitleInstance(orv::Locale(locale), *pErrorCode);
        if (own == nullptr) return 0;
    }
    // A caller's iterator loses its previous text and still refers to src after the return.
    bi->setTextAlias(src, srcLength, *pErrorCode);
    int32_t length = ustrcase_toTitle(dest, destCapacity, src, srcLength, followingBoundary, bi, locale, 0,
                                      pErrorCode);
    // Null when the caller passed titleIter, so only an iterator created here is deleted.
    delete own;
    return length;
}
