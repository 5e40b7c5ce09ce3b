// The uregex_ functions: argument checks, then the RegexPattern and RegexMatcher behind the
// handle, finishing UTF-16 output through the shared buffer rules.
#include "uregex.h"

#include <memory>
#include <vector>

#include "cbuffer.h"
#include "rematch.h"
#include "repattrn.h"
#include "umutex.h"
#include "ustring.h"

using namespace orv;

namespace {
constexpr uint32_t kRegexMagic = 0x72657870;
}

// The object behind a handle. The matcher belongs to one handle alone, while the pattern, its
// string and the counter are shared by a handle and its clones and go when the last of them is
// deleted. The input is in one of three states: text is set (UTF-16 from uregex_setText), hasUText
// is set (uregex_setUText or uregex_setUTF8), or neither, in which case calls that need input are
// refused.
struct URegularExpression : public UMemory {
    // Compared by validateRE and uregex_close before they use a handle; the destructor sets it to
    // 0.
    uint32_t magic = kRegexMagic;
    RegexPattern* pattern = nullptr;
    // On the heap because a handle and its clones must count in the same place. It stays null
    // until openWithCopy or uregex_clone fills in the pattern fields, and the destructor then
    // leaves the pattern alone.
    int32_t* patternRefCount = nullptr;
    UChar* patternString = nullptr;
    // The length as the caller of uregex_open gave it, so -1 stands for a terminated string and is
    // also what uregex_pattern reports. The other open functions store -1.
    int32_t patternLength = 0;
    RegexMatcher* matcher = nullptr;
    const UChar* text = nullptr;   // the caller's UTF-16 input
    // -1 means not measured yet, or no UTF-16 input. uregex_getText and uregex_appendTail replace
    // it with the real length when they first need it.
    int32_t textLength = -1;
    UChar* ownedText = nullptr;    // a copy made by uregex_getText
    bool hasUText = false;         // the input came as a UText
    // Wraps the UTF-16 input. It is a field and not a local because uregex_setText gives its
    // address to the matcher.
    UText textUT = UTEXT_INITIALIZER;

    ~URegularExpression() {
        // The matcher goes first, since it was made from the pattern that may be deleted next.
        delete matcher;
        // Decrement and result are one atomic step, so when several clones are closed at once just
        // one of them sees 0 and frees the shared data. For a handle with one clone the count goes
        // from 2 to 1 to 0, and the second close frees.
        if (patternRefCount != nullptr && umtx_atomic_dec(patternRefCount) == 0) {
            delete pattern;
            uprv_free(patternRefCount);
            uprv_free(patternString);
        }
        uprv_free(ownedText);
        utext_close(&textUT);
        magic = 0;
    }
};

namespace {

// Entry check for calls on an existing handle, in a fixed order: status, handle, input. An earlier
// failure is left as it is, a null or unrecognised handle is an illegal argument, and missing
// input is an invalid state. requiresText is false for calls that make sense before any input is
// set, such as those for limits and callbacks.
bool validateRE(const URegularExpression* re, bool requiresText, UErrorCode* status) {
    if (!isUsableStatus(status)) return false;
    if (re == nullptr || re->magic != kRegexMagic) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    if (requiresText && re->text == nullptr && !re->hasUText) {
        *status = U_ERR_REGEX_INVALID_STATE;
        return false;
    }
    return true;
}

// Builds the handle for all the open functions and owns copy from the moment of the call: the
// failure paths free it, so callers must not. givenLength is only stored for uregex_pattern, while
// length is the real number of units to compile.
URegularExpression* openWithCopy(UChar* copy, int32_t givenLength, int32_t length, uint32_t flags, UParseError* pe,
                                 UErrorCode* status) {
    URegularExpression* re = new URegularExpression();
    int32_t* refCount = (int32_t*)uprv_malloc(sizeof(int32_t));
    // Nothing has been attached to re yet, so each piece is freed by hand; the destructor sees a
    // null counter and skips the pattern part.
    if (re == nullptr || refCount == nullptr) {
        delete re;
        uprv_free(refCount);
        uprv_free(copy);
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    *refCount = 1;
    // From here on the destructor releases the counter and the copy, which is why the failure path
    // below needs only the delete.
    re->patternRefCount = refCount;
    re->patternString = copy;
    re->patternLength = givenLength;
    UText ut = UTEXT_INITIALIZER;
    utext_openUChars(&ut, copy, length, status);
    // pe is optional for the caller but a reference for the compiler, so a null one selects the
    // overload without it.
    if (pe != nullptr) re->pattern = RegexPattern::compile(&ut, flags, *pe, *status);
    else re->pattern = RegexPattern::compile(&ut, flags, *status);
    utext_close(&ut);
    // Made at once, so that later calls can use the matcher of an open handle without a null
    // check.
    if (U_SUCCESS(*status)) re->matcher = re->pattern->matcher(*status);
    if (U_FAILURE(*status)) {
        delete re;
        return nullptr;
    }
    return re;
}

// Returns a terminated heap copy to be released with uprv_free, or null with the status set.
// Length 0 still gives one unit, holding the terminator. The cast to size_t comes before the +1,
// so the sum is not formed in int32_t.
UChar* copyChars(const UChar* s, int32_t length, UErrorCode* status) {
    UChar* copy = (UChar*)uprv_malloc(sizeof(UChar) * ((size_t)length + 1));
    if (copy == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (length > 0) u_memcpy(copy, s, length);
    copy[length] = 0;
    return copy;
}

// A bogus string is reported as a failed allocation. s has to live only for the duration of the
// call, because the handle gets its own terminated copy, recorded with length -1.
URegularExpression* openString(const UnicodeString& s, uint32_t flags, UParseError* pe, UErrorCode* status) {
    if (s.isBogus()) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    UChar* copy = copyChars(s.getBuffer(), s.length(), status);
    if (copy == nullptr) return nullptr;
    return openWithCopy(copy, -1, s.length(), flags, pe, status);
}

// Appends s at *destBuf within *destCapacity, moving both on; returns s's length.
int32_t appendToBuffer(const UnicodeString& s, UChar** destBuf, int32_t* destCapacity, UErrorCode* status) {
    // With capacity 5, a piece of 3 units is stored with a 0 after it and leaves capacity 2. A
    // piece of 2 then overwrites that 0, fills the buffer exactly and gives the warning, leaving
    // capacity 0. A further piece of 1 stores nothing and is an overflow, yet 1 is returned, so
    // the caller can still add up the full length.
    const int32_t len = s.length();
    const int32_t cap = *destCapacity;
    const int32_t stored = len < cap ? len : cap;
    if (stored > 0) u_memcpy(*destBuf, s.getBuffer(), stored);
    if (len < cap) {
        (*destBuf)[len] = 0;
    } else if (len == cap) {
        setWarning(*status, U_WARN_STRING_NOT_TERMINATED);
    } else {
        setFailure(*status, U_ERR_BUFFER_OVERFLOW);
    }
    // A null buffer comes with capacity 0, so nothing was stored and the pointer stays null.
    if (*destBuf != nullptr) *destBuf += stored;
    *destCapacity -= stored;
    return len;
}

// A null buffer is accepted only with capacity 0, which is how a chain of appends measures its
// result. The two outer pointers are required because appendToBuffer reads and writes through
// them.
bool checkChainArguments(UChar** destBuf, int32_t* destCapacity, UErrorCode* status) {
    if (destBuf == nullptr || destCapacity == nullptr || *destCapacity < 0 ||
        (*destBuf == nullptr && *destCapacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return true;
}

}  // namespace

// ---- opening and closing ----

URegularExpression* uregex_open(const UChar* pattern, int32_t patternLength, uint32_t flags, UParseError* pe,
                                UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    // An explicit length of 0 is refused here, while -1 with an empty string passes this check and
    // goes on with length 0.
    if (pattern == nullptr || patternLength < -1 || patternLength == 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const int32_t length = patternLength == -1 ? u_strlen(pattern) : patternLength;
    UChar* copy = copyChars(pattern, length, status);
    if (copy == nullptr) return nullptr;
    return openWithCopy(copy, patternLength, length, flags, pe, status);
}

URegularExpression* uregex_openUText(UText* pattern, uint32_t flags, UParseError* pe, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (pattern == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const int64_t n = utext_nativeLength(pattern);
    // The measuring call has no room to write and so is expected to report an overflow. A separate
    // status keeps that from looking like a failure of the open.
    UErrorCode st = U_OK;
    const int32_t len = utext_extract(pattern, 0, n, nullptr, 0, &st);
    UChar* copy = (UChar*)uprv_malloc(sizeof(UChar) * ((size_t)len + 1));
    if (copy == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The extra unit leaves room for the terminator, which the stored length of -1 relies on.
    utext_extract(pattern, 0, n, copy, len + 1, status);
    if (U_FAILURE(*status)) {
        uprv_free(copy);
        return nullptr;
    }
    return openWithCopy(copy, -1, len, flags, pe, status);
}

URegularExpression* uregex_openC(const char* pattern, uint32_t flags, UParseError* pe, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (pattern == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return openString(UnicodeString(pattern), flags, pe, status);
}

URegularExpression* uregex_openUTF8(const char* pattern, int32_t length, uint32_t flags, UParseError* pe,
                                    UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (pattern == nullptr || length < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return openString(UnicodeString::fromUTF8(pattern, length), flags, pe, status);
}

// A null or unrecognised handle is ignored silently, as there is no status to set. Clones stay
// usable afterwards: the pattern is kept until the last handle sharing it is closed.
void uregex_close(URegularExpression* re) {
    if (re == nullptr || re->magic != kRegexMagic) return;
    delete re;
}

// The clone shares the compiled pattern and its string but gets a new matcher. Input, region,
// limits and callbacks of the source are not carried over, so the caller must set the text before
// matching.
URegularExpression* uregex_clone(const URegularExpression* source, UErrorCode* status) {
    if (!validateRE(source, false, status)) return nullptr;
    URegularExpression* re = new URegularExpression();
    if (re == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    re->matcher = source->pattern->matcher(*status);
    // The shared fields of the clone are still null here, so this delete does not touch the
    // source's counter or pattern.
    if (U_FAILURE(*status)) {
        delete re;
        return nullptr;
    }
    re->pattern = source->pattern;
    re->patternRefCount = source->patternRefCount;
    re->patternString = source->patternString;
    re->patternLength = source->patternLength;
    // Counted once nothing can fail any more, so that each handle holding the pattern stands for
    // exactly one count.
    umtx_atomic_inc(re->patternRefCount);
    return re;
}

const UChar* uregex_pattern(const URegularExpression* re, int32_t* patLength, UErrorCode* status) {
    if (!validateRE(re, false, status)) return nullptr;
    if (patLength != nullptr) *patLength = re->patternLength;
    return re->patternString;
}

UText* uregex_patternUText(URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, false, status)) return nullptr;
    return re->pattern->patternText(*status);
}

int32_t uregex_flags(const URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, false, status)) return 0;
    return (int32_t)re->pattern->flags();
}

// ---- input ----

void uregex_setText(URegularExpression* re, const UChar* text, int32_t textLength, UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    if (text == nullptr || textLength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // A copy made from the earlier input would be stale, so it is dropped before the new input is
    // recorded.
    uprv_free(re->ownedText);
    re->ownedText = nullptr;
    // Only the pointer is kept, and uregex_getText hands it back, so the caller's buffer must stay
    // in place as long as it is the input.
    re->text = text;
    re->textLength = textLength;
    re->hasUText = false;
    const int32_t len = textLength == -1 ? u_strlen(text) : textLength;
    utext_openUChars(&re->textUT, text, len, status);
    if (U_SUCCESS(*status)) re->matcher->reset(&re->textUT);
}

void uregex_setUText(URegularExpression* re, UText* text, UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    if (text == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    uprv_free(re->ownedText);
    re->ownedText = nullptr;
    // uregex_getText looks at this pointer first, so without the reset it would go on returning
    // the earlier UTF-16 input.
    re->text = nullptr;
    re->textLength = -1;
    re->hasUText = true;
    re->matcher->reset(text);
}

void uregex_setUTF8(URegularExpression* re, const char* text, int64_t length, UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    if (text == nullptr || length < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UText ut = UTEXT_INITIALIZER;
    utext_openUTF8(&ut, text, length, status);
    // From here the input counts as a UText, so uregex_getText answers with UTF-16 taken from the
    // matcher and not with these bytes.
    if (U_SUCCESS(*status)) uregex_setUText(re, &ut, status);
    utext_close(&ut);
}

// Tries the sources in order: the caller's own UTF-16 pointer, the matcher's buffer if the input
// is used in place, then a copy kept in ownedText. Without any input it returns null and length 0
// but does not fail. The handle owns the copy, which ends with the next set call or the close, so
// the caller must not free it.
const UChar* uregex_getText(URegularExpression* re, int32_t* textLength, UErrorCode* status) {
    if (!validateRE(re, false, status)) return nullptr;
    if (re->text != nullptr) {
        if (re->textLength == -1) re->textLength = u_strlen(re->text);
        if (textLength != nullptr) *textLength = re->textLength;
        return re->text;
    }
    if (!re->hasUText) {
        if (textLength != nullptr) *textLength = 0;
        return nullptr;
    }
    const UnicodeString& s = re->matcher->input();
    if (re->matcher->isInputInPlace()) {
        if (textLength != nullptr) *textLength = s.length();
        return s.getBuffer();
    }
    // Only the first call after a change of input allocates; later ones return the same copy.
    if (re->ownedText == nullptr) {
        re->ownedText = copyChars(s.getBuffer(), s.length(), status);
        if (re->ownedText == nullptr) return nullptr;
    }
    if (textLength != nullptr) *textLength = s.length();
    return re->ownedText;
}

UText* uregex_getUText(URegularExpression* re, UText* dest, UErrorCode* status) {
    // A refused call hands dest back as it came, which may be null.
    if (!validateRE(re, false, status)) return dest;
    return re->matcher->getInput(dest, *status);
}

void uregex_refreshUText(URegularExpression* re, UText* text, UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    re->matcher->refreshInputText(text, *status);
}

// ---- matching ----

UBool uregex_matches(URegularExpression* re, int32_t startIndex, UErrorCode* status) {
    return uregex_matches64(re, (int64_t)startIndex, status);
}

UBool uregex_matches64(URegularExpression* re, int64_t startIndex, UErrorCode* status) {
    if (!validateRE(re, true, status)) return FALSE;
    // -1 selects the overload without an index. Any other value, negative ones included, goes to
    // the matcher as a start index.
    return startIndex == -1 ? re->matcher->matches(*status) : re->matcher->matches(startIndex, *status);
}

UBool uregex_lookingAt(URegularExpression* re, int32_t startIndex, UErrorCode* status) {
    return uregex_lookingAt64(re, (int64_t)startIndex, status);
}

UBool uregex_lookingAt64(URegularExpression* re, int64_t startIndex, UErrorCode* status) {
    if (!validateRE(re, true, status)) return FALSE;
    return startIndex == -1 ? re->matcher->lookingAt(*status) : re->matcher->lookingAt(startIndex, *status);
}

UBool uregex_find(URegularExpression* re, int32_t startIndex, UErrorCode* status) {
    return uregex_find64(re, (int64_t)startIndex, status);
}

UBool uregex_find64(URegularExpression* re, int64_t startIndex, UErrorCode* status) {
    if (!validateRE(re, true, status)) return FALSE;
    if (startIndex == -1) {
        // A fresh search over the region as it stands.
        const int64_t s = re->matcher->regionStart64(), l = re->matcher->regionEnd64();
        // Setting the region to its present limits is what makes the search start over. Without
        // it, find would carry on after the last match, as it does in uregex_findNext.
        re->matcher->region(s, l, *status);
        return re->matcher->find(*status);
    }
    return re->matcher->find(startIndex, *status);
}

UBool uregex_findNext(URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, true, status)) return FALSE;
    return re->matcher->find(*status);
}

int32_t uregex_groupCount(URegularExpression* re, UErrorCode* status) {
    // The groups are a property of the pattern, so no input is required.
    if (!validateRE(re, false, status)) return 0;
    return re->matcher->groupCount();
}

int32_t uregex_group(URegularExpression* re, int32_t groupNum, UChar* dest, int32_t destCapacity, UErrorCode* status) {
    if (!validateRE(re, true, status)) return 0;
    if (destCapacity < 0 || (destCapacity > 0 && dest == nullptr)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // The group is fetched into a local before dest is touched, so a failure such as a bad group
    // number returns 0 and leaves the buffer as it was.
    const UnicodeString g = re->matcher->group(groupNum, *status);
    if (U_FAILURE(*status)) return 0;
    return UCharOutput::fill(g, dest, destCapacity, status);
}

UText* uregex_groupUText(URegularExpression* re, int32_t groupNum, UText* dest, int64_t* groupLength,
                         UErrorCode* status) {
    if (!validateRE(re, true, status)) {
        if (dest != nullptr) return dest;
        // The caller's status may already hold a failure that would stop the open, so the empty
        // UText returned in place of a null dest is made with a status of its own.
        UErrorCode st = U_OK;
        return utext_openUChars(nullptr, nullptr, 0, &st);
    }
    int64_t len = 0;
    // The matcher needs a reference for the length, while groupLength may be null, hence the
    // local.
    UText* result = re->matcher->group(groupNum, dest, len, *status);
    if (groupLength != nullptr) *groupLength = len;
    return result;
}

UText* uregex_groupUTextDeep(URegularExpression* re, int32_t groupNum, UText* dest, UErrorCode* status) {
    // Unlike uregex_groupUText, a refused call makes no empty UText here, so a null dest comes
    // back as null.
    if (!validateRE(re, true, status)) return dest;
    return re->matcher->group(groupNum, dest, *status);
}

int32_t uregex_start(URegularExpression* re, int32_t groupNum, UErrorCode* status) {
    // The result is narrowed to 32 bits, so positions above 2147483647 need uregex_start64. The
    // same holds for the other pairs with a 64 in one name.
    return (int32_t)uregex_start64(re, groupNum, status);
}

int64_t uregex_start64(URegularExpression* re, int32_t groupNum, UErrorCode* status) {
    if (!validateRE(re, true, status)) return 0;
    return re->matcher->start64(groupNum, *status);
}

int32_t uregex_end(URegularExpression* re, int32_t groupNum, UErrorCode* status) {
    return (int32_t)uregex_end64(re, groupNum, status);
}

int64_t uregex_end64(URegularExpression* re, int32_t groupNum, UErrorCode* status) {
    if (!validateRE(re, true, status)) return 0;
    return re->matcher->end64(groupNum, *status);
}

void uregex_reset(URegularExpression* re, int32_t index, UErrorCode* status) { uregex_reset64(re, index, status); }

void uregex_reset64(URegularExpression* re, int64_t index, UErrorCode* status) {
    if (!validateRE(re, true, status)) return;
    re->matcher->reset(index, *status);
}

// ---- regions ----

void uregex_setRegion(URegularExpression* re, int32_t regionStart, int32_t regionLimit, UErrorCode* status) {
    uregex_setRegion64(re, regionStart, regionLimit, status);
}

void uregex_setRegion64(URegularExpression* re, int64_t regionStart, int64_t regionLimit, UErrorCode* status) {
    // Region limits are positions in the input, so the input must be set first; judging their
    // range is left to the matcher, which gets the status.
    if (!validateRE(re, true, status)) return;
    re->matcher->region(regionStart, regionLimit, *status);
}

void uregex_setRegionAndStart(URegularExpression* re, int64_t regionStart, int64_t regionLimit, int64_t startIndex,
                              UErrorCode* status) {
    if (!validateRE(re, true, status)) return;
    re->matcher->region(regionStart, regionLimit, startIndex, *status);
}

int32_t uregex_regionStart(const URegularExpression* re, UErrorCode* status) {
    return (int32_t)uregex_regionStart64(re, status);
}
int64_t uregex_regionStart64(const URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, true, status)) return 0;
    return re->matcher->regionStart64();
}
int32_t uregex_regionEnd(const URegularExpression* re, UErrorCode* status) {
    return (int32_t)uregex_regionEnd64(re, status);
}
int64_t uregex_regionEnd64(const URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, true, status)) return 0;
    return re->matcher->regionEnd64();
}
UBool uregex_hasTransparentBounds(const URegularExpression* re, UErrorCode* status) {
    // The bounds modes are settings of the matcher and do not depend on the input, so they can be
    // read and changed before any text is set.
    if (!validateRE(re, false, status)) return FALSE;
    return re->matcher->hasTransparentBounds();
}
void uregex_useTransparentBounds(URegularExpression* re, UBool b, UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    re->matcher->useTransparentBounds(b);
}
UBool uregex_hasAnchoringBounds(const URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, false, status)) return FALSE;
    return re->matcher->hasAnchoringBounds();
}
void uregex_useAnchoringBounds(URegularExpression* re, UBool b, UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    re->matcher->useAnchoringBounds(b);
}
UBool uregex_hitEnd(const URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, true, status)) return FALSE;
    return re->matcher->hitEnd();
}
UBool uregex_requireEnd(const URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, true, status)) return FALSE;
    return re->matcher->requireEnd();
}

// ---- replacement ----

namespace {

// Length 0 is valid and means an empty replacement, but the pointer must be non-null even then.
bool checkReplacement(const UChar* text, int32_t length, UErrorCode* status) {
    if (text == nullptr || length < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return true;
}

UnicodeString replacementString(const UChar* text, int32_t length) {
    // The flag is true just for -1, where the text ends with a 0 unit and its length is still to
    // be found.
    return UnicodeString(length == -1, text, length);
}

}  // namespace

int32_t uregex_replaceAll(URegularExpression* re, const UChar* replacementText, int32_t replacementLength,
                          UChar* destBuf, int32_t destCapacity, UErrorCode* status) {
    if (!validateRE(re, true, status)) return 0;
    if (!checkReplacement(replacementText, replacementLength, status)) return 0;
    // A null buffer with capacity 0 passes, which lets the caller measure the result first.
    if (destCapacity < 0 || (destBuf == nullptr && destCapacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // The whole result is built before destBuf is written, so a failed replacement leaves the
    // buffer untouched.
    const UnicodeString r = re->matcher->replaceAll(replacementString(replacementText, replacementLength), *status);
    if (U_FAILURE(*status)) return 0;
    return UCharOutput::fill(r, destBuf, destCapacity, status);
}

int32_t uregex_replaceFirst(URegularExpression* re, const UChar* replacementText, int32_t replacementLength,
                            UChar* destBuf, int32_t destCapacity, UErrorCode* status) {
    if (!validateRE(re, true, status)) return 0;
    if (!checkReplacement(replacementText, replacementLength, status)) return 0;
    if (destCapacity < 0 || (destBuf == nullptr && destCapacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    const UnicodeString r = re->matcher->replaceFirst(replacementString(replacementText, replacementLength), *status);
    // A failure is returned before fill is reached, so destBuf keeps its old contents, as in
    // uregex_replaceAll.
    if (U_FAILURE(*status)) return 0;
    return UCharOutput::fill(r, destBuf, destCapacity, status);
}

UText* uregex_replaceAllUText(URegularExpression* re, UText* replacement, UText* dest, UErrorCode* status) {
    if (!validateRE(re, true, status)) return dest;
    if (replacement == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return dest;
    }
    return re->matcher->replaceAll(replacement, dest, *status);
}

UText* uregex_replaceFirstUText(URegularExpression* re, UText* replacement, UText* dest, UErrorCode* status) {
    if (!validateRE(re, true, status)) return dest;
    if (replacement == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return dest;
    }
    return re->matcher->replaceFirst(replacement, dest, *status);
}

// One step of a find and replace loop. The steps and the closing uregex_appendTail share destBuf
// and destCapacity, which move on with each call, so the caller passes the same two variables
// throughout. The sum of the returned lengths is the length of the full result, even after the
// buffer has run out.
int32_t uregex_appendReplacement(URegularExpression* re, const UChar* replacementText, int32_t replacementLength,
                                 UChar** destBuf, int32_t* destCapacity, UErrorCode* status) {
    // A chain that is only measuring comes in with an overflow and no room left.
    bool measuring = false;
    // validateRE would refuse the overflow left by the previous step, so it is cleared here and
    // put back at the end. With room still left the overflow cannot come from this chain, and it
    // stays a failure.
    if (status != nullptr && *status == U_ERR_BUFFER_OVERFLOW && destCapacity != nullptr && *destCapacity == 0) {
        measuring = true;
        *status = U_OK;
    }
    if (!validateRE(re, true, status)) return 0;
    if (!checkReplacement(replacementText, replacementLength, status) ||
        !checkChainArguments(destBuf, destCapacity, status))
        return 0;
    UnicodeString out;
    re->matcher->appendReplacement(out, replacementString(replacementText, replacementLength), *status);
    // Without a match to replace there is nothing to append, so pointer and capacity are left
    // unmoved.
    if (*status == U_ERR_REGEX_INVALID_STATE) return 0;
    // After any other failure the text built so far is still copied out. The copying gets its own
    // status, so that its outcome cannot hide the first failure.
    const UErrorCode failure = *status;
    UErrorCode st = U_OK;
    const int32_t n = appendToBuffer(out, destBuf, destCapacity, &st);
    if (U_SUCCESS(failure)) {
        *status = st;
        // An empty piece at capacity 0 gives only the not-terminated warning, but earlier pieces
        // did not fit. The overflow is restored so that the next step is recognised as measuring
        // and the caller learns of the shortage.
        if (measuring && U_SUCCESS(*status)) *status = U_ERR_BUFFER_OVERFLOW;
        else if (measuring && *status == U_ERR_BUFFER_OVERFLOW) *status = U_ERR_BUFFER_OVERFLOW;
    }
    return n;
}

void uregex_appendReplacementUText(URegularExpression* re, UText* replacementText, UText* dest, UErrorCode* status) {
    if (!validateRE(re, true, status)) return;
    if (replacementText == nullptr || dest == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    re->matcher->appendReplacement(dest, replacementText, *status);
}

int32_t uregex_appendTail(URegularExpression* re, UChar** destBuf, int32_t* destCapacity, UErrorCode* status) {
    bool measuring = false;
    // Takes over an overflow from the preceding uregex_appendReplacement calls in the same way as
    // they do from each other.
    if (status != nullptr && *status == U_ERR_BUFFER_OVERFLOW && destCapacity != nullptr && *destCapacity == 0) {
        measuring = true;
        *status = U_OK;
    }
    if (!validateRE(re, true, status)) return 0;
    if (!checkChainArguments(destBuf, destCapacity, status)) return 0;
    if (re->text != nullptr && re->textLength == -1) re->textLength = u_strlen(re->text);
    UnicodeString out;
    re->matcher->appendTail(out);
    const int32_t n = appendToBuffer(out, destBuf, destCapacity, status);
    // An empty tail would otherwise turn a chain that overflowed earlier into a success.
    if (measuring && U_SUCCESS(*status)) *status = U_ERR_BUFFER_OVERFLOW;
    return n;
}

UText* uregex_appendTailUText(URegularExpression* re, UText* dest, UErrorCode* status) {
    if (!validateRE(re, true, status)) return dest;
    return re->matcher->appendTail(dest, *status);
}

// ---- split ----

int32_t uregex_split(URegularExpression* re, UChar* destBuf, int32_t destCapacity, int32_t* requiredCapacity,
                     UChar* destFields[], int32_t destFieldsCapacity, UErrorCode* status) {
    if (!validateRE(re, true, status)) return 0;
    if ((destBuf == nullptr && destCapacity > 0) || destCapacity < 0 || destFields == nullptr ||
        destFieldsCapacity < 1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    std::vector<UnicodeString> fields;
    const int32_t n = re->matcher->splitFields(fields, destFieldsCapacity, *status);
    if (U_FAILURE(*status)) return 0;
    // For the fields "ab", "c" and "def" with capacity 6, the first goes to offset 0 and the
    // second to offset 3, which makes used 5. The third would need 5 + 4 = 9 units, so its entry
    // is null. requiredCapacity becomes 9, the status is an overflow and 3 is returned.
    int32_t used = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t len = fields[i].length();
        // The +1 is the field's terminator. used grows even for a field that is not stored, so
        // after the first one that does not fit no later one is stored either.
        if (used + len + 1 <= destCapacity) {
            destFields[i] = destBuf + used;
            u_memcpy(destBuf + used, fields[i].getBuffer(), len);
            destBuf[used + len] = 0;
        } else {
            destFields[i] = nullptr;
        }
        used += len + 1;
    }
    // Entries beyond the last field are cleared, so the caller can also find the end by looking
    // for null once everything has fitted.
    for (int32_t i = n; i < destFieldsCapacity; ++i) destFields[i] = nullptr;
    if (requiredCapacity != nullptr) *requiredCapacity = used;
    if (used > destCapacity) *status = U_ERR_BUFFER_OVERFLOW;
    return n;
}

// Entries of destFields are read as well as written, so the caller must initialise them. A null
// entry gets a new UText that the caller has to close, and a non-null one has its whole content
// replaced. Entries from n on are left alone, unlike in uregex_split.
int32_t uregex_splitUText(URegularExpression* re, UText* destFields[], int32_t destFieldsCapacity, UErrorCode* status) {
    if (!validateRE(re, true, status)) return 0;
    if (destFields == nullptr || destFieldsCapacity < 1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    std::vector<UnicodeString> fields;
    const int32_t n = re->matcher->splitFields(fields, destFieldsCapacity, *status);
    // The loop ends at the first failure, leaving later entries as they were, while the returned n
    // is still the number of fields found.
    for (int32_t i = 0; i < n && U_SUCCESS(*status); ++i) {
        UText* d = destFields[i];
        if (d == nullptr) {
            UnicodeString copy(fields[i]);
            UText* tmp = utext_openUnicodeString(nullptr, &copy, status);
            // tmp only refers to copy, which ends with this block, so the entry gets a deep clone
            // with text of its own.
            destFields[i] = utext_clone(nullptr, tmp, TRUE, FALSE, status);
            utext_close(tmp);
        } else {
            utext_replace(d, 0, utext_nativeLength(d), fields[i].getBuffer(), fields[i].length(), status);
        }
    }
    return n;
}

// ---- limits and callbacks ----

void uregex_setTimeLimit(URegularExpression* re, int32_t limit, UErrorCode* status) {
    // Limits and callbacks are kept by the matcher of this handle and need no input, so they can
    // be set right after opening.
    if (!validateRE(re, false, status)) return;
    re->matcher->setTimeLimit(limit, *status);
}
int32_t uregex_getTimeLimit(const URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, false, status)) return 0;
    return re->matcher->getTimeLimit();
}
void uregex_setStackLimit(URegularExpression* re, int32_t limit, UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    re->matcher->setStackLimit(limit, *status);
}
int32_t uregex_getStackLimit(const URegularExpression* re, UErrorCode* status) {
    if (!validateRE(re, false, status)) return 0;
    return re->matcher->getStackLimit();
}
void uregex_setMatchCallback(URegularExpression* re, URegexMatchCallback* callback, const void* context,
                             UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    re->matcher->setMatchCallback(callback, context, *status);
}
void uregex_getMatchCallback(const URegularExpression* re, URegexMatchCallback** callback, const void** context,
                             UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    // The matcher fills references, while either output pointer may be null, so the values pass
    // through locals. A refused call writes to neither output.
    URegexMatchCallback* fn = nullptr;
    const void* ctx = nullptr;
    re->matcher->getMatchCallback(fn, ctx, *status);
    if (callback != nullptr) *callback = fn;
    if (context != nullptr) *context = ctx;
}
void uregex_setFindProgressCallback(URegularExpression* re, URegexFindProgressCallback* callback, const void* context,
                                    UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    re->matcher->setFindProgressCallback(callback, context, *status);
}
void uregex_getFindProgressCallback(const URegularExpression* re, URegexFindProgressCallback** callback,
                                    const void** context, UErrorCode* status) {
    if (!validateRE(re, false, status)) return;
    // Locals for the same reason as in uregex_getMatchCallback: a caller may ask for just the
    // function or just the context.
    URegexFindProgressCallback* fn = nullptr;
    const void* ctx = nullptr;
    re->matcher->getFindProgressCallback(fn, ctx, *status);
    if (callback != nullptr) *callback = fn;
    if (context != nullptr) *context = ctx;
}
