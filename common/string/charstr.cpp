// CharString storage and appends (contract in charstr.h).
#include "charstr.h"

#include <string.h>

#include "uinvchar.h"
#include "ustring.h"

// Keeps bytes in the inline fStack until they outgrow it, then in a heap block that fBuffer points
// to; fBuffer != fStack is the sole sign that there is something to free. The appends check their
// arguments, test the new length in 64 bits, get room from ensureCapacity and then write the new
// NUL. getAppendBuffer and append form a pair: the first hands out the free tail, the second
// recognises that pointer and only extends the length.
ORV_NAMESPACE_BEGIN

namespace {
// Stays below INT32_MAX so that a length plus its NUL still fits in 32 bits.
constexpr int32_t kMaxLength = 0x7ffffff0;
}

// The object is a valid empty string before append runs, so a failure leaves an empty string and a
// status, not a half-built one.
CharString::CharString(const char* s, int32_t length, UErrorCode& status)
    : fBuffer(fStack), fLength(0), fCapacity(kStackCapacity) {
    fStack[0] = 0;
    append(s, length, status);
}

CharString::CharString(const CharString& other, UErrorCode& status)
    : fBuffer(fStack), fLength(0), fCapacity(kStackCapacity) {
    fStack[0] = 0;
    append(other, status);
}

// The members must be set up first, because the move assignment looks at fBuffer to decide whether
// there is an old block to free.
CharString::CharString(CharString&& other) noexcept
    : fBuffer(fStack), fLength(0), fCapacity(kStackCapacity) {
    fStack[0] = 0;
    *this = std::move(other);
}

CharString& CharString::operator=(CharString&& other) noexcept {
    if (this == &other) return *this;
    if (fBuffer != fStack) uprv_free(fBuffer);
    // Inline bytes live inside the other object and have to be copied; a heap block just changes
    // owner.
    if (other.fBuffer == other.fStack) {
        memcpy(fStack, other.fStack, size_t(other.fLength) + 1);
        fBuffer = fStack;
    } else {
        fBuffer = other.fBuffer;
    }
    fLength = other.fLength;
    fCapacity = other.fCapacity;
    // Back to its own inline buffer, so that the other destructor does not free the block taken
    // over here.
    other.fBuffer = other.fStack;
    other.fLength = 0;
    other.fCapacity = kStackCapacity;
    other.fStack[0] = 0;
    return *this;
}

CharString::~CharString() {
    if (fBuffer != fStack) uprv_free(fBuffer);
}

CharString& CharString::copyFrom(const CharString& other, UErrorCode& status) {
    if (U_SUCCESS(status) && this != &other && ensureCapacity(other.fLength, 0, status)) {
        memcpy(fBuffer, other.fBuffer, size_t(other.fLength) + 1);
        fLength = other.fLength;
    }
    return *this;
}

int32_t CharString::indexOf(char c, int32_t fromIndex) const {
    for (int32_t i = fromIndex < 0 ? 0 : fromIndex; i < fLength; ++i) {
        if (fBuffer[i] == c) return i;
    }
    return -1;
}

int32_t CharString::lastIndexOf(char c) const {
    for (int32_t i = fLength; i > 0;) {
        if (fBuffer[--i] == c) return i;
    }
    return -1;
}

UBool CharString::operator==(const CharString& other) const {
    return fLength == other.fLength && memcmp(fBuffer, other.fBuffer, size_t(fLength)) == 0;
}

CharString& CharString::truncate(int32_t newLength) {
    if (newLength < 0) newLength = 0;
    if (newLength < fLength) {
        fLength = newLength;
        fBuffer[fLength] = 0;
    }
    return *this;
}

// capacity does not count the NUL, which is why one byte more is allocated. Growth is by half plus
// 16: a request for 41 gives 41 + 20 + 16 = 77, in a block of 78 bytes. The hint can only raise
// that figure, and it has no effect when the present buffer is already large enough.
UBool CharString::ensureCapacity(int32_t capacity, int32_t desiredCapacityHint, UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    if (capacity <= fCapacity) return TRUE;
    if (capacity > kMaxLength) {
        status = U_ERR_MEMORY_ALLOCATION;
        return FALSE;
    }
    int64_t wanted = int64_t(capacity) + capacity / 2 + 16;
    if (desiredCapacityHint > wanted) wanted = desiredCapacityHint;
    if (wanted > kMaxLength) wanted = kMaxLength;
    char* p = static_cast<char*>(uprv_malloc(size_t(wanted) + 1));
    if (p == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return FALSE;
    }
    // Content and NUL are copied before the old block is freed; until the allocation has succeeded
    // nothing in the string has changed.
    memcpy(p, fBuffer, size_t(fLength) + 1);
    if (fBuffer != fStack) uprv_free(fBuffer);
    fBuffer = p;
    fCapacity = int32_t(wanted);
    return TRUE;
}

CharString& CharString::append(const char* s, int32_t length, UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (length < -1 || (s == nullptr && length != 0)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return *this;
    }
    if (length < 0) length = int32_t(strlen(s));
    if (length == 0) return *this;
    // The end of the content is exactly the pointer getAppendBuffer returned, so the bytes are
    // already in place and must not be copied again. A length beyond the free room is refused.
    if (s == fBuffer + fLength) {
        // Filled in place through getAppendBuffer.
        if (length <= fCapacity - fLength) {
            fLength += length;
            fBuffer[fLength] = 0;
        } else {
            status = U_ERR_ILLEGAL_ARGUMENT;
        }
        return *this;
    }
    // The sum is made in 64 bits, since two valid lengths can overflow 32.
    if (int64_t(fLength) + length > kMaxLength) {
        status = U_ERR_MEMORY_ALLOCATION;
        return *this;
    }
    // Compared as integers, because ordering pointers to unrelated objects is not defined by the
    // language. The tested span includes the NUL slot.
    const uintptr_t p = uintptr_t(s), b = uintptr_t(fBuffer);
    if (p >= b && p < b + uintptr_t(fCapacity) + 1) {
        // A piece of this string: growing would free it, so copy it first.
        CharString copy(s, length, status);
        // The copy has its own storage, so this second call takes the ordinary path; if copying
        // failed, the status makes it return at once.
        return append(copy.data(), copy.length(), status);
    }
    if (ensureCapacity(fLength + length, 0, status)) {
        memcpy(fBuffer + fLength, s, size_t(length));
        fLength += length;
        fBuffer[fLength] = 0;
    }
    return *this;
}

// The caller's bytes do not count until append is called with the returned pointer. With 10 bytes
// held inline, a minimum of 20 and a hint of 100, the inline capacity of 40 is enough for 30, so
// nothing grows and resultCapacity is 30.
char* CharString::getAppendBuffer(int32_t minCapacity, int32_t desiredCapacityHint,
                                  int32_t& resultCapacity, UErrorCode& status) {
    resultCapacity = 0;
    if (U_FAILURE(status)) return nullptr;
    if (minCapacity < 1) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (int64_t(fLength) + minCapacity > kMaxLength) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The hint passed on is a total measured from the start of the string, not from the end of the
    // content.
    int64_t hint = int64_t(fLength) + (desiredCapacityHint > minCapacity ? desiredCapacityHint : minCapacity);
    if (!ensureCapacity(fLength + minCapacity, hint > kMaxLength ? kMaxLength : int32_t(hint), status)) {
        return nullptr;
    }
    resultCapacity = fCapacity - fLength;
    return fBuffer + fLength;
}

CharString& CharString::appendInvariantChars(const UnicodeString& s, UErrorCode& status) {
    if (U_SUCCESS(status) && s.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return *this;
    }
    return appendInvariantChars(s.getBuffer(), s.length(), status);
}

CharString& CharString::appendInvariantChars(const UChar* uchars, int32_t ucharsLength,
                                             UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (ucharsLength < -1 || (uchars == nullptr && ucharsLength != 0)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return *this;
    }
    if (ucharsLength < 0) ucharsLength = u_strlen(uchars);
    // The whole input is tested before a byte is written, so a rejected text leaves the string as
    // it was, and the conversion below needs no substitutes.
    if (!uprv_isInvariantUString(uchars, ucharsLength)) {
        status = U_ERR_INVARIANT_CONVERSION;
        return *this;
    }
    if (int64_t(fLength) + ucharsLength > kMaxLength) {
        status = U_ERR_MEMORY_ALLOCATION;
        return *this;
    }
    if (ensureCapacity(fLength + ucharsLength, 0, status)) {
        u_UCharsToChars(uchars, fBuffer + fLength, ucharsLength);
        fLength += ucharsLength;
        fBuffer[fLength] = 0;
    }
    return *this;
}

CharString& CharString::appendUTF8(const UnicodeString& s, UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (s.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return *this;
    }
    // A first pass without a buffer only counts the bytes, so that room can be requested once.
    const int32_t n = s.toUTF8(0, s.length(), nullptr, 0);
    if (n == 0) return *this;
    int32_t room = 0;
    char* p = getAppendBuffer(n, n, room, status);
    if (p == nullptr) return *this;
    s.toUTF8(0, s.length(), p, room);
    // p is still the end of the content, so this call takes the in-place branch of append and just
    // sets the length and the NUL.
    return append(p, n, status);
}

char* CharString::cloneData(UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    // The extra byte carries the NUL along with the content.
    char* p = static_cast<char*>(uprv_malloc(size_t(fLength) + 1));
    if (p == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    memcpy(p, fBuffer, size_t(fLength) + 1);
    return p;
}

ORV_NAMESPACE_END
