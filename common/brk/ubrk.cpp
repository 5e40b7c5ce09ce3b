// The C break-iterator functions: argument checks around BreakIterator.
#include "ubrk.h"

#include "brkiter.h"
#include "locid.h"
#include "uloc.h"

using orv::BreakIterator;

namespace {

// Exposes BreakIterator to C callers by casting between the opaque UBreakIterator pointer and the
// C++ object, with no wrapper in between. ubrk_open builds an iterator and ubrk_safeClone copies
// one; the handle then goes through the text setters and navigation calls, and ubrk_close ends its
// life. Functions that take a status do nothing once it holds a failure, so calls can be chained
// and checked once. The position and text live in the iterator itself, and nothing is kept here
// between calls.
inline BreakIterator* iter(UBreakIterator* bi) { return reinterpret_cast<BreakIterator*>(bi); }
inline const BreakIterator* iter(const UBreakIterator* bi) { return reinterpret_cast<const BreakIterator*>(bi); }

}  // namespace

ORV_CAPI UBreakIterator* ubrk_open(UBreakIteratorType type, const char* locale, const UChar* text,
                                   int32_t textLength, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    // A null text passes only with length 0. Null with -1 is refused, because there is no
    // terminator to look for.
    if (textLength < -1 || (text == nullptr && textLength != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    orv::Locale where(locale);
    BreakIterator* bi = nullptr;
    switch (type) {
        case UBRK_CHARACTER: bi = BreakIterator::createCharacterInstance(where, *status); break;
        case UBRK_WORD: bi = BreakIterator::createWordInstance(where, *status); break;
        case UBRK_SENTENCE: bi = BreakIterator::createSentenceInstance(where, *status); break;
        case UBRK_TITLE: bi = BreakIterator::createTitleInstance(where, *status); break;
        // This case and the default return directly: no iterator exists yet, so there is nothing
        // to free.
        case UBRK_LINE: *status = U_ERR_UNSUPPORTED; return nullptr;
        default: *status = U_ERR_ILLEGAL_ARGUMENT; return nullptr;
    }
    if (bi == nullptr) return nullptr;
    // With a null text the iterator is returned without one, and ubrk_setText or ubrk_setUText can
    // supply it later.
    if (text != nullptr) bi->setTextAlias(text, textLength, *status);
    if (U_FAILURE(*status)) {
        // The caller gets only null on failure, so the new iterator must be freed here or it would
        // leak.
        delete bi;
        return nullptr;
    }
    return reinterpret_cast<UBreakIterator*>(bi);
}

// Goes through release rather than a plain delete because a clone may sit in the caller's own
// buffer.
ORV_CAPI void ubrk_close(UBreakIterator* bi) { BreakIterator::release(iter(bi)); }

ORV_CAPI UBreakIterator* ubrk_safeClone(const UBreakIterator* bi, void* stackBuffer, int32_t* pBufferSize,
                                        UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (bi == nullptr || (stackBuffer != nullptr && pBufferSize == nullptr)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // The value must be positive, since a size of 0 or less would be taken as a request for the
    // needed size and yield null instead of a clone.
    int32_t size = 1;  // no buffer offered: straight to the heap
    int32_t* pSize = pBufferSize != nullptr ? pBufferSize : &size;
    return reinterpret_cast<UBreakIterator*>(iter(bi)->createBufferClone(stackBuffer, *pSize, *status));
}

ORV_CAPI void ubrk_setText(UBreakIterator* bi, const UChar* text, int32_t textLength, UErrorCode* status) {
    // Leaving before the iterator is touched means that an earlier failure keeps its old text and
    // position.
    if (status == nullptr || U_FAILURE(*status)) return;
    if (bi == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    iter(bi)->setTextAlias(text, textLength, *status);
}

ORV_CAPI void ubrk_setUText(UBreakIterator* bi, UText* text, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (bi == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    iter(bi)->setText(text, *status);
}

// With no status to report through, a null iterator gives the same -1 as running out of
// boundaries.
ORV_CAPI int32_t ubrk_current(const UBreakIterator* bi) { return bi == nullptr ? UBRK_DONE : iter(bi)->current(); }
ORV_CAPI int32_t ubrk_first(UBreakIterator* bi) { return bi == nullptr ? UBRK_DONE : iter(bi)->first(); }
ORV_CAPI int32_t ubrk_last(UBreakIterator* bi) { return bi == nullptr ? UBRK_DONE : iter(bi)->last(); }
ORV_CAPI int32_t ubrk_next(UBreakIterator* bi) { return bi == nullptr ? UBRK_DONE : iter(bi)->next(); }
ORV_CAPI int32_t ubrk_previous(UBreakIterator* bi) { return bi == nullptr ? UBRK_DONE : iter(bi)->previous(); }

ORV_CAPI int32_t ubrk_following(UBreakIterator* bi, int32_t offset) {
    return bi == nullptr ? UBRK_DONE : iter(bi)->following(offset);
}

ORV_CAPI int32_t ubrk_preceding(UBreakIterator* bi, int32_t offset) {
    return bi == nullptr ? UBRK_DONE : iter(bi)->preceding(offset);
}

ORV_CAPI UBool ubrk_isBoundary(UBreakIterator* bi, int32_t offset) {
    return bi == nullptr ? FALSE : iter(bi)->isBoundary(offset);
}

// The 0 for a null iterator equals UBRK_WORD_NONE, so the result alone cannot tell the two apart.
ORV_CAPI int32_t ubrk_getRuleStatus(UBreakIterator* bi) { return bi == nullptr ? 0 : iter(bi)->getRuleStatus(); }

ORV_CAPI int32_t ubrk_getRuleStatusVec(UBreakIterator* bi, int32_t* fillInVec, int32_t capacity,
                                       UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (bi == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return iter(bi)->getRuleStatusVec(fillInVec, capacity, *status);
}

ORV_CAPI int32_t ubrk_countAvailable(void) { return uloc_countAvailable(); }

ORV_CAPI const char* ubrk_getAvailable(int32_t index) { return uloc_getAvailable(index); }
