/*
 * Delivers results into memory owned by a C caller and reports problems through the caller's
 * status. For UTF-16, a UCharOutput is constructed over the buffer, tested with isUsable(),
 * appended to through string() and closed with finish(), which is the order both fill overloads
 * follow. Byte output takes one call and has no intermediate string. For clones, checkArguments
 * comes first, then place picks the memory, and the allocated flag it returns must later reach
 * release.
 */
#include "cbuffer.h"

#include <string.h>

ORV_NAMESPACE_BEGIN

// ---- UCharOutput ----

UCharOutput::UCharOutput(UChar* dest, int32_t capacity, UErrorCode* status, int32_t neutralLength)
    : dest_(dest), capacity_(capacity), status_(status), neutral_(neutralLength), usable_(FALSE) {
    // Both early returns leave usable_ FALSE, which is what makes finish() return the neutral
    // length without touching the status pointer.
    if (!isUsableStatus(status)) return;
    if (!u_checkOutputBuffer(dest, capacity, status)) return;
    // Capacity 0 has nothing to alias: the result is built on the heap and only measured.
    if (capacity > 0) text_.setTo(dest, 0, capacity);
    usable_ = TRUE;
}

int32_t UCharOutput::fail(UErrorCode failure) {
    // status_ can be null here, since the constructor stores the pointer before checking it.
    if (status_ != nullptr) setFailure(*status_, failure);
    return neutral_;
}

int32_t UCharOutput::finish() {
    if (!usable_ || U_FAILURE(*status_)) return neutral_;
    if (text_.isBogus()) return fail(U_ERR_MEMORY_ALLOCATION);
    // With capacity 4 and the result "12345", this returns 5 and sets U_ERR_BUFFER_OVERFLOW, so
    // the caller learns the size to allocate.
    int32_t length = text_.extract(dest_, capacity_, *status_);
    // Overflow is the one failure that still reports the (full) length.
    if (U_FAILURE(*status_) && *status_ != U_ERR_BUFFER_OVERFLOW) return neutral_;
    return length;
}

int32_t UCharOutput::fill(const UChar* text, int32_t length, UChar* dest, int32_t capacity,
                          UErrorCode* status, int32_t neutralLength) {
    UCharOutput out(dest, capacity, status, neutralLength);
    if (!out.isUsable()) return out.neutral();
    // Null text passes only with length 0 and gives an empty result. Null with -1 is rejected
    // here, so u_strlen below never receives a null pointer.
    if (length < -1 || (text == nullptr && length != 0)) return out.fail(U_ERR_ILLEGAL_ARGUMENT);
    if (length == -1) length = u_strlen(text);
    if (length > 0) out.string().append(text, length);
    return out.finish();
}

int32_t UCharOutput::fill(const UnicodeString& text, UChar* dest, int32_t capacity, UErrorCode* status,
                          int32_t neutralLength) {
    UCharOutput out(dest, capacity, status, neutralLength);
    if (!out.isUsable()) return out.neutral();
    // A bogus input is the caller's error, so it is caught before the append. Left to finish(), it
    // would be reported as a failed allocation.
    if (text.isBogus()) return out.fail(U_ERR_ILLEGAL_ARGUMENT);
    out.string().append(text);
    return out.finish();
}

// ---- bytes ----

int32_t fillCharOutput(const char* text, int32_t length, char* dest, int32_t capacity, UErrorCode* status,
                       int32_t neutralLength) {
    if (!isUsableStatus(status)) return neutralLength;
    if (!u_checkOutputBuffer(dest, capacity, status)) return neutralLength;
    if (length < -1 || (text == nullptr && length != 0)) {
        setFailure(*status, U_ERR_ILLEGAL_ARGUMENT);
        return neutralLength;
    }
    if (length == -1) length = int32_t(strlen(text));
    // The copy is all or nothing: "en_US" with capacity 4 leaves dest untouched and still returns
    // 5, while capacity 5 takes the bytes with no room for a NUL. memmove allows text to overlap
    // dest.
    if (length > 0 && length <= capacity) memmove(dest, text, size_t(length));
    return u_terminateChars(dest, capacity, length, status);
}

// ---- SafeClone ----

UBool SafeClone::checkArguments(const void* source, const void* buffer, const int32_t* pBufferSize,
                                UErrorCode* status) {
    if (!isUsableStatus(status)) return FALSE;
    if (source == nullptr || (buffer != nullptr && pBufferSize == nullptr)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return FALSE;
    }
    return TRUE;
}

SafeCloneMemory SafeClone::place(void* buffer, int32_t* pBufferSize, int32_t neededSize, UErrorCode* status) {
    SafeCloneMemory placed;
    if (!isUsableStatus(status)) return placed;
    if (neededSize <= 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return placed;
    }
    // This query test comes before any use of the buffer, so a size of 0 or less never leads to an
    // allocation, even when buffer is null. A null size pointer goes on to the heap.
    if (pBufferSize != nullptr && *pBufferSize <= 0) {
        *pBufferSize = neededSize;
        return placed;
    }
    if (buffer != nullptr && pBufferSize != nullptr) {
        uintptr_t address = reinterpret_cast<uintptr_t>(buffer);
        // The outer remainder turns a shift of 8 into 0 for an aligned address. An address with
        // remainder 5 gives (8 - 5) % 8 = 3, so a 100-byte buffer keeps 97 usable bytes.
        int32_t shift = int32_t((kAlignment - address % kAlignment) % kAlignment);
        int32_t usable = *pBufferSize - shift;  // cannot overflow: *pBufferSize > 0, shift < 8
        // usable can be negative for a tiny buffer, such as 3 - 7 = -4. neededSize is positive
        // here, so the test then fails and the heap is used.
        if (usable >= neededSize) {
            placed.memory = static_cast<char*>(buffer) + shift;
            placed.capacity = usable;
            return placed;
        }
    }
    // uprv_malloc returns memory aligned for any type, which covers kAlignment.
    placed.memory = uprv_malloc(size_t(neededSize));
    if (placed.memory == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return placed;
    }
    placed.capacity = neededSize;
    placed.allocated = TRUE;
    *status = U_WARN_SAFECLONE_ALLOCATED;
    return placed;
}

// The flag must be the one place returned for this memory, because the pointer alone does not tell
// a heap block from the caller's buffer.
void SafeClone::release(void* memory, UBool allocated) {
    if (allocated) uprv_free(memory);
}

ORV_NAMESPACE_END
