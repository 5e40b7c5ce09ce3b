// StringEnumeration's default conversions and UStringEnumeration.
#include "strenum.h"

#include <string.h>

#include "cmemory.h"
#include "uinvchar.h"

// Converts the UTF-16 strings that a subclass's snext produces into the char and UChar forms, and
// lets C++ callers walk a C enumeration. The base next and unext each call snext once, so all
// three move one shared position forward. Their results sit in the scratch members chars and
// unistr, which later calls overwrite. UStringEnumeration bypasses those conversions: it forwards
// to the C functions, whose record keeps the position, and uses unistr just for its own snext.
ORV_NAMESPACE_BEGIN

StringEnumeration::StringEnumeration() : chars(charsBuffer), charsCapacity(kCharsBufferCapacity) {}

StringEnumeration::~StringEnumeration() {
    // Only a grown block came from the heap; charsBuffer is part of the object and must not reach
    // uprv_free.
    if (chars != charsBuffer) uprv_free(chars);
}

StringEnumeration* StringEnumeration::clone() const { return nullptr; }

void StringEnumeration::ensureCharsCapacity(int32_t capacity, UErrorCode& status) {
    if (U_FAILURE(status) || capacity <= charsCapacity) return;
    // Doubling keeps repeated growth cheap, and the 64-bit product cannot overflow. From 32, a
    // request for 40 gives 64, while a request for 100 gives 100.
    int64_t wanted = int64_t(charsCapacity) * 2;
    if (wanted < capacity) wanted = capacity;
    if (wanted > INT32_MAX) wanted = INT32_MAX;
    char* grown = static_cast<char*>(
        chars == charsBuffer ? uprv_malloc(size_t(wanted)) : uprv_realloc(chars, size_t(wanted)));
    if (grown == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    // The embedded buffer cannot be reallocated, so the first growth uses malloc and copies the
    // old chars by hand. chars and charsCapacity change only after success, so a failure leaves
    // the old buffer usable.
    if (chars == charsBuffer) memcpy(grown, charsBuffer, kCharsBufferCapacity);
    chars = grown;
    charsCapacity = int32_t(wanted);
}

UnicodeString* StringEnumeration::setChars(const char* s, int32_t length, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (s == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    unistr = UnicodeString(s, length, US_INV);
    if (unistr.isBogus()) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return &unistr;
}

const char* StringEnumeration::next(int32_t* resultLength, UErrorCode& status) {
    if (resultLength != nullptr) *resultLength = 0;
    const UnicodeString* s = snext(status);
    if (s == nullptr || U_FAILURE(status)) return nullptr;
    if (s->isBogus()) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    int32_t length = s->length();
    // This check must come before the narrowing below. snext has already moved on, so a string
    // rejected here is skipped by the next call.
    if (!uprv_isInvariantUString(s->getBuffer(), length)) {
        status = U_ERR_INVARIANT_CONVERSION;
        return nullptr;
    }
    // Otherwise length + 1 below would overflow int32_t.
    if (length == INT32_MAX) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    ensureCharsCapacity(length + 1, status);
    if (U_FAILURE(status)) return nullptr;
    u_UCharsToChars(s->getBuffer(), chars, length);
    chars[length] = 0;
    if (resultLength != nullptr) *resultLength = length;
    return chars;
}

const UChar* StringEnumeration::unext(int32_t* resultLength, UErrorCode& status) {
    if (resultLength != nullptr) *resultLength = 0;
    const UnicodeString* s = snext(status);
    if (s == nullptr || U_FAILURE(status)) return nullptr;
    // The subclass's own string is left alone (it may be shared); the copy gets the NUL.
    if (s != &unistr) unistr.fastCopyFrom(*s);
    const UChar* terminated = unistr.getTerminatedBuffer();
    if (terminated == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (resultLength != nullptr) *resultLength = unistr.length();
    return terminated;
}

UBool StringEnumeration::operator==(const StringEnumeration& that) const {
    return this == &that || getDynamicClassID() == that.getDynamicClassID();
}

// Goes through the virtual operator==, so a subclass that refines equality need not override this
// one too.
UBool StringEnumeration::operator!=(const StringEnumeration& that) const {
    return !operator==(that);
}

ORV_DEFINE_RTTI(UStringEnumeration)

UStringEnumeration* UStringEnumeration::fromUEnumeration(UEnumeration* uenumToAdopt,
                                                         UErrorCode& status) {
    // Adoption holds even on a failure status, so the caller never has to close uenumToAdopt after
    // this call.
    if (U_FAILURE(status)) {
        uenum_close(uenumToAdopt);
        return nullptr;
    }
    if (uenumToAdopt == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UStringEnumeration* result = new UStringEnumeration(uenumToAdopt);
    if (result == nullptr) {
        uenum_close(uenumToAdopt);
        status = U_ERR_MEMORY_ALLOCATION;
    }
    return result;
}

UStringEnumeration::UStringEnumeration(UEnumeration* uenumToAdopt) : uenum_(uenumToAdopt) {}

UStringEnumeration::~UStringEnumeration() { uenum_close(uenum_); }

int32_t UStringEnumeration::count(UErrorCode& status) const { return uenum_count(uenum_, &status); }

const char* UStringEnumeration::next(int32_t* resultLength, UErrorCode& status) {
    return uenum_next(uenum_, resultLength, &status);
}

const UChar* UStringEnumeration::unext(int32_t* resultLength, UErrorCode& status) {
    return uenum_unext(uenum_, resultLength, &status);
}

const UnicodeString* UStringEnumeration::snext(UErrorCode& status) {
    int32_t length = 0;
    const UChar* s = uenum_unext(uenum_, &length, &status);
    if (s == nullptr || U_FAILURE(status)) return nullptr;
    unistr.setTo(s, length);
    if (unistr.isBogus()) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return &unistr;
}

void UStringEnumeration::reset(UErrorCode& status) { uenum_reset(uenum_, &status); }

UBool UStringEnumeration::operator==(const StringEnumeration& that) const {
    // The base test runs first because the cast is valid only once both objects are known to have
    // the same class.
    return StringEnumeration::operator==(that) &&
           static_cast<const UStringEnumeration&>(that).uenum_ == uenum_;
}

ORV_NAMESPACE_END
