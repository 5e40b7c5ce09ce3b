// UnicodeString case mapping and case-insensitive comparison, over the UChar functions of
// ustrcase.h. Mapping never works in place (the mappers forbid overlapping buffers and a
// mapping may change the length): the result is built in a second string and moved in.
#include "brkiter.h"
#include "locid.h"
#include "unistr.h"
#include "ustrcase.h"
#include "ustring.h"

// Every mapping method here runs through caseMap, which takes one of four adapter functions plus
// an untyped context and looks after the buffer, the retry and the failure state. The adapters
// give the C mapping functions one shared signature, and each casts the context back to what its
// own caller passed. The comparison overloads take a separate path: they normalise their ranges
// and end in doCaseCompare, which returns just -1, 0 or 1.
ORV_NAMESPACE_BEGIN

namespace {

int32_t lowerMapper(UChar* dest, int32_t capacity, const UChar* src, int32_t length,
                    const void* context, UErrorCode* status) {
    return u_strToLower(dest, capacity, src, length, static_cast<const char*>(context), status);
}

int32_t upperMapper(UChar* dest, int32_t capacity, const UChar* src, int32_t length,
                    const void* context, UErrorCode* status) {
    return u_strToUpper(dest, capacity, src, length, static_cast<const char*>(context), status);
}

// Carries both title-casing arguments through the single context pointer. It owns neither, so both
// must outlive the caseMap call.
struct TitleContext {
    BreakIterator* iterator;
    const char* locale;
};

int32_t titleMapper(UChar* dest, int32_t capacity, const UChar* src, int32_t length, const void* context,
                    UErrorCode* status) {
    // The const covers the struct only; the iterator it points to stays mutable, as segmentation
    // has to move it.
    auto* c = static_cast<const TitleContext*>(context);
    return u_strToTitle(dest, capacity, src, length, reinterpret_cast<UBreakIterator*>(c->iterator), c->locale,
                        status);
}

int32_t foldMapper(UChar* dest, int32_t capacity, const UChar* src, int32_t length,
                   const void* context, UErrorCode* status) {
    return u_strFoldCase(dest, capacity, src, length, *static_cast<const uint32_t*>(context), status);
}

}  // namespace

// The context must be of the type the chosen mapper casts to, since nothing checks it. A failed
// allocation or mapping leaves this string bogus, not half mapped.
UnicodeString& UnicodeString::caseMap(CaseMapper* mapper, const void* context) {
    if (!isWritable() || fLength == 0) {
        return *this;
    }
    // Most mappings keep the length; a little headroom avoids a second pass for the rest.
    UnicodeString result;
    // For 32 units this asks for 32 + 2 + 8 = 42. If each is a sharp s, upper-casing needs 64, so
    // a 42-unit buffer overflows and the second pass requests 64.
    int32_t capacity = fLength + fLength / 16 + 8;
    for (int pass = 0; pass < 2; ++pass) {
        UChar* buffer = result.getBuffer(capacity);
        if (buffer == nullptr) {
            setToBogus();
            return *this;
        }
        // Reset for each pass, because the C functions do nothing when entered with a failure
        // status.
        UErrorCode status = U_OK;
        int32_t n = mapper(buffer, result.getCapacity(), fArray, fLength, context, &status);
        // On overflow n is still the full result length, so one retry is enough. An overflow on
        // the second pass falls through to the failure branch.
        if (status == U_ERR_BUFFER_OVERFLOW && pass == 0) {
            // Closes the open buffer as empty, so that getBuffer can be called again.
            result.releaseBuffer(0);
            capacity = n;
            continue;
        }
        if (U_FAILURE(status)) {
            result.releaseBuffer(0);
            setToBogus();
            return *this;
        }
        result.releaseBuffer(n);
        break;
    }
    if (fFlags & kWritableAlias) {
        // Keep writing into the caller's buffer while the result fits there.
        return setTo(result.fArray, result.fLength);
    }
    return *this = std::move(result);
}

UnicodeString& UnicodeString::toLower(const char* locale) {
    return caseMap(lowerMapper, locale == nullptr ? "" : locale);
}

UnicodeString& UnicodeString::toLower(const Locale& locale) { return toLower(locale.getName()); }

UnicodeString& UnicodeString::toUpper(const char* locale) {
    return caseMap(upperMapper, locale == nullptr ? "" : locale);
}

UnicodeString& UnicodeString::toUpper(const Locale& locale) { return toUpper(locale.getName()); }

// Passing the address of the parameter works because the mapper runs before caseMap returns.
UnicodeString& UnicodeString::foldCase(uint32_t options) { return caseMap(foldMapper, &options); }

UnicodeString& UnicodeString::toTitle(BreakIterator* titleIter) { return toTitle(titleIter, Locale::getDefault()); }

UnicodeString& UnicodeString::toTitle(BreakIterator* titleIter, const Locale& locale) {
    UErrorCode status = U_OK;
    BreakIterator* own = nullptr;
    if (titleIter == nullptr) {
        // Only an iterator created here is recorded in own; one supplied by the caller is never
        // deleted, and own stays null for it.
        own = titleIter = BreakIterator::createTitleInstance(locale, status);
        if (own == nullptr) {
            setToBogus();
            return *this;
        }
    }
    TitleContext context{titleIter, locale.getName()};
    caseMap(titleMapper, &context);
    // The iterator aliased the string's old buffer, which the result has replaced.
    titleIter->setText(UnicodeString());
    delete own;
    return *this;
}

// A negative srcLength means NUL-terminated, and a null srcChars compares as empty text.
int8_t UnicodeString::doCaseCompare(int32_t start, int32_t length, const UChar* srcChars,
                                    int32_t srcStart, int32_t srcLength, uint32_t options) const {
    if (isBogus()) return -1;
    pinIndices(start, length);
    if (srcChars == nullptr) {
        srcLength = 0;
    } else {
        if (srcStart < 0) srcStart = 0;
        srcChars += srcStart;
        // Measured after srcStart is applied: "abcd" from index 1 gives 3.
        if (srcLength < 0) srcLength = u_strlen(srcChars);
    }
    // The same units over the same length are equal under any folding options, so the mapping work
    // is skipped.
    if (fArray + start == srcChars && length == srcLength) return 0;
    UErrorCode status = U_OK;
    int32_t r = u_strCaseCompare(fArray + start, length, srcChars, srcLength, options, &status);
    // Reduced to its sign before narrowing, since casting a difference of 256 to int8_t would give
    // 0.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int8_t UnicodeString::caseCompare(const UnicodeString& text, uint32_t options) const {
    return caseCompare(0, fLength, text, 0, text.fLength, options);
}

int8_t UnicodeString::caseCompare(int32_t start, int32_t length, const UnicodeString& srcText,
                                  uint32_t options) const {
    return caseCompare(start, length, srcText, 0, srcText.fLength, options);
}

int8_t UnicodeString::caseCompare(int32_t start, int32_t length, const UnicodeString& srcText,
                                  int32_t srcStart, int32_t srcLength, uint32_t options) const {
    // Two bogus strings are equal, and a bogus one sorts before any other.
    if (isBogus() || srcText.isBogus()) {
        return isBogus() ? (srcText.isBogus() ? 0 : -1) : 1;
    }
    // Must happen here: doCaseCompare sees only a raw pointer and cannot limit the range to
    // srcText's length.
    srcText.pinIndices(srcStart, srcLength);
    return doCaseCompare(start, length, srcText.fArray, srcStart, srcLength, options);
}

int8_t UnicodeString::caseCompare(const UChar* srcChars, int32_t srcLength, uint32_t options) const {
    return doCaseCompare(0, fLength, srcChars, 0, srcLength, options);
}

int8_t UnicodeString::caseCompare(int32_t start, int32_t length, const UChar* srcChars,
                                  uint32_t options) const {
    pinIndices(start, length);  // srcChars holds as many units as the pinned range
    return doCaseCompare(start, length, srcChars, 0, length, options);
}

int8_t UnicodeString::caseCompare(int32_t start, int32_t length, const UChar* srcChars,
                                  int32_t srcStart, int32_t srcLength, uint32_t options) const {
    return doCaseCompare(start, length, srcChars, srcStart, srcLength, options);
}

// Limits are pinned before being turned into lengths: in a 5-unit text, start 2 and limit 9 become
// 2 and 5, so 3 units are compared.
int8_t UnicodeString::caseCompareBetween(int32_t start, int32_t limit, const UnicodeString& srcText,
                                         int32_t srcStart, int32_t srcLimit, uint32_t options) const {
    pinIndex(start);
    pinIndex(limit);
    srcText.pinIndex(srcStart);
    srcText.pinIndex(srcLimit);
    return caseCompare(start, limit - start, srcText, srcStart, srcLimit - srcStart, options);
}

ORV_NAMESPACE_END
