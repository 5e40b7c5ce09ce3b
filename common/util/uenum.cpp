// The C enumeration functions, the default adapters between the two string forms, and the
// enumerations over caller arrays and over a C++ StringEnumeration.
#include "uenum.h"

#include <string.h>

#include "cmemory.h"
#include "strenum.h"
#include "uinvchar.h"
#include "ustring.h"

namespace {

// baseContext: a growable block, its capacity in bytes in front of the data.
struct ConversionBuffer {
    // Counts only the bytes from data onward, not this header.
    size_t capacity;
    // The real block runs past the 8 declared bytes; the alignment makes data fit for UChar as
    // well as char.
    alignas(8) unsigned char data[8];
};

// Returns at least `bytes` bytes of writable space, reusing the block in baseContext when it is
// big enough. Growing may move the block, which invalidates the string handed out before. Small
// requests get 64 bytes, larger ones half as much again: 42 gives 64, 82 gives 123.
void* conversionSpace(UEnumeration* en, size_t bytes, UErrorCode* status) {
    ConversionBuffer* b = static_cast<ConversionBuffer*>(en->baseContext);
    if (b == nullptr || b->capacity < bytes) {
        size_t capacity = bytes < 64 ? 64 : bytes + bytes / 2;
        b = static_cast<ConversionBuffer*>(
            uprv_realloc(b, offsetof(ConversionBuffer, data) + capacity));
        if (b == nullptr) {  // the old block, if any, is still in baseContext
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        b->capacity = capacity;
        en->baseContext = b;
    }
    return b->data;
}

// Common exit for the end and for failures. It leaves the status alone, so the caller must set any
// error first.
template <typename T>
const T* atEnd(int32_t* resultLength) {
    if (resultLength != nullptr) *resultLength = 0;
    return nullptr;
}

// Guard shared by the public functions. A null status cannot carry an error and an earlier failure
// must be kept, so both stop the call before en is examined.
bool entered(UEnumeration* en, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return false;
    if (en == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return true;
}

// Enumeration over a caller's array: the record and its context in one block.
struct ArrayEnumeration {
    // Must stay the first member: arrayOf casts the record's address back to the whole block, and
    // uenum_close frees the block through that same address.
    UEnumeration record;
    // Borrowed from the caller, never freed here. It is untyped so that one struct serves both
    // kinds of array; charsNext and ucharsNext cast each element back.
    const void* const* strings;
    int32_t count;
    // The next element to hand out, from 0 to count; equal to count at the end.
    int32_t index;
};

ArrayEnumeration* arrayOf(UEnumeration* en) { return reinterpret_cast<ArrayEnumeration*>(en); }

int32_t arrayCount(UEnumeration* en, UErrorCode* status) {
    return U_FAILURE(*status) ? 0 : arrayOf(en)->count;
}

void arrayReset(UEnumeration* en, UErrorCode* status) {
    if (U_SUCCESS(*status)) arrayOf(en)->index = 0;
}

const char* charsNext(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    ArrayEnumeration* a = arrayOf(en);
    if (U_FAILURE(*status) || a->index >= a->count) return atEnd<char>(resultLength);
    // The index moves on before the null test, so a null element counts as one empty string and is
    // not mistaken for the end.
    const char* s = static_cast<const char*>(a->strings[a->index++]);
    if (s == nullptr) s = "";
    if (resultLength != nullptr) *resultLength = int32_t(strlen(s));
    return s;
}

const UChar* ucharsNext(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    // Static, so the returned pointer stays valid after the call.
    static const UChar kEmpty[1] = {0};
    ArrayEnumeration* a = arrayOf(en);
    if (U_FAILURE(*status) || a->index >= a->count) return atEnd<UChar>(resultLength);
    const UChar* s = static_cast<const UChar*>(a->strings[a->index++]);
    if (s == nullptr) s = kEmpty;
    if (resultLength != nullptr) *resultLength = u_strlen(s);
    return s;
}

UEnumeration* openArray(const void* const* strings, int32_t count, UEnumUNext uNext,
                        UEnumNext next, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (count < 0 || (strings == nullptr && count > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    ArrayEnumeration* a = static_cast<ArrayEnumeration*>(uprv_malloc(sizeof(ArrayEnumeration)));
    if (a == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // close stays null because the strings are not owned and the record and its state form one
    // block, which uenum_close frees directly. baseContext starts null so that conversionSpace
    // allocates on first use.
    a->record = UEnumeration{nullptr, nullptr, nullptr, arrayCount, uNext, next, arrayReset};
    a->record.context = a;
    a->strings = strings;
    a->count = count;
    a->index = 0;
    return &a->record;
}

// Enumeration over an adopted StringEnumeration.
orv::StringEnumeration* wrapped(UEnumeration* en) {
    return static_cast<orv::StringEnumeration*>(en->context);
}

void wrappedClose(UEnumeration* en) {
    // The wrapped object goes first, since its pointer is read from the record.
    delete wrapped(en);
    uprv_free(en);
}

int32_t wrappedCount(UEnumeration* en, UErrorCode* status) { return wrapped(en)->count(*status); }

const UChar* wrappedUNext(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    return wrapped(en)->unext(resultLength, *status);
}

const char* wrappedNext(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    return wrapped(en)->next(resultLength, *status);
}

void wrappedReset(UEnumeration* en, UErrorCode* status) { wrapped(en)->reset(*status); }

}  // namespace

ORV_CAPI void uenum_close(UEnumeration* en) {
    if (en == nullptr) return;
    // The conversion buffer goes first because the close function may free the record, after which
    // baseContext could not be read. Nulling it leaves no stale pointer for that function.
    uprv_free(en->baseContext);
    en->baseContext = nullptr;
    if (en->close != nullptr) {
        en->close(en);
    } else {
        uprv_free(en);
    }
}

ORV_CAPI int32_t uenum_count(UEnumeration* en, UErrorCode* status) {
    if (!entered(en, status)) return 0;
    if (en->count == nullptr) {
        *status = U_ERR_UNSUPPORTED;
        return 0;
    }
    int32_t n = en->count(en, status);
    return U_FAILURE(*status) ? 0 : n;
}

ORV_CAPI const UChar* uenum_unext(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    if (!entered(en, status)) return nullptr;
    // A record without uNext falls back to the adapter, which draws on next; if that is missing
    // too, the adapter reports U_ERR_UNSUPPORTED.
    UEnumUNext f = en->uNext != nullptr ? en->uNext : uenum_unextDefault;
    const UChar* s = f(en, resultLength, status);
    // A string returned together with a failure status is discarded, and the length becomes 0
    // whatever the implementation left there.
    return (s == nullptr || U_FAILURE(*status)) ? atEnd<UChar>(resultLength) : s;
}

ORV_CAPI const char* uenum_next(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    if (!entered(en, status)) return nullptr;
    UEnumNext f = en->next != nullptr ? en->next : uenum_nextDefault;
    const char* s = f(en, resultLength, status);
    return (s == nullptr || U_FAILURE(*status)) ? atEnd<char>(resultLength) : s;
}

ORV_CAPI void uenum_reset(UEnumeration* en, UErrorCode* status) {
    if (!entered(en, status)) return;
    if (en->reset == nullptr) {
        *status = U_ERR_UNSUPPORTED;
        return;
    }
    en->reset(en, status);
}

ORV_CAPI const UChar* uenum_unextDefault(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    if (!entered(en, status)) return nullptr;
    // Each adapter needs the other form natively; two adapters would call each other forever.
    if (en->next == nullptr || en->next == uenum_nextDefault) {
        *status = U_ERR_UNSUPPORTED;
        return atEnd<UChar>(resultLength);
    }
    // Stays -1 if the implementation does not report a length; the string is then measured up to
    // its NUL.
    int32_t length = -1;
    const char* s = en->next(en, &length, status);
    if (s == nullptr || U_FAILURE(*status)) return atEnd<UChar>(resultLength);
    if (length < 0) length = int32_t(strlen(s));
    // Widening to size_t before adding the NUL's unit avoids int32_t overflow. For 20 chars, 21
    // units of 2 bytes ask for 42 bytes.
    UChar* out = static_cast<UChar*>(conversionSpace(en, (size_t(length) + 1) * sizeof(UChar), status));
    if (out == nullptr) return atEnd<UChar>(resultLength);
    u_charsToUChars(s, out, length);
    out[length] = 0;
    if (resultLength != nullptr) *resultLength = length;
    return out;
}

ORV_CAPI const char* uenum_nextDefault(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    if (!entered(en, status)) return nullptr;
    if (en->uNext == nullptr || en->uNext == uenum_unextDefault) {
        *status = U_ERR_UNSUPPORTED;
        return atEnd<char>(resultLength);
    }
    int32_t length = -1;
    const UChar* s = en->uNext(en, &length, status);
    if (s == nullptr || U_FAILURE(*status)) return atEnd<char>(resultLength);
    if (length < 0) length = u_strlen(s);
    // Tested before any space is requested or converted. uNext has already advanced, so the
    // following call continues with the string after the rejected one.
    if (!uprv_isInvariantUString(s, length)) {
        *status = U_ERR_INVARIANT_CONVERSION;
        return atEnd<char>(resultLength);
    }
    char* out = static_cast<char*>(conversionSpace(en, size_t(length) + 1, status));
    if (out == nullptr) return atEnd<char>(resultLength);
    u_UCharsToChars(s, out, length);
    out[length] = 0;
    if (resultLength != nullptr) *resultLength = length;
    return out;
}

ORV_CAPI UEnumeration* uenum_openCharStringsEnumeration(const char* const strings[], int32_t count,
                                                        UErrorCode* status) {
    // charsNext is the native form here; the adapter reaches it through en->next, so these two
    // functions must be paired this way.
    return openArray(reinterpret_cast<const void* const*>(strings), count, uenum_unextDefault,
                     charsNext, status);
}

ORV_CAPI UEnumeration* uenum_openUCharStringsEnumeration(const UChar* const strings[], int32_t count,
                                                         UErrorCode* status) {
    return openArray(reinterpret_cast<const void* const*>(strings), count, ucharsNext,
                     uenum_nextDefault, status);
}

ORV_CAPI UEnumeration* uenum_openFromStringEnumeration(orv::StringEnumeration* adopted,
                                                       UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        // Ownership passes on entry, so each failure path with a non-null object deletes it and
        // the caller must not.
        delete adopted;
        return nullptr;
    }
    if (adopted == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UEnumeration* en = static_cast<UEnumeration*>(uprv_malloc(sizeof(UEnumeration)));
    if (en == nullptr) {
        delete adopted;
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    *en = UEnumeration{nullptr, adopted, wrappedClose, wrappedCount, wrappedUNext, wrappedNext,
                       wrappedReset};
    return en;
}
