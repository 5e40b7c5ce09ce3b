/*
 * Grows and edits a NUL-terminated string that starts in the inline array and moves to the heap
 * once it no longer fits. The appends go through ensureCapacity before they write, and data_
 * differing from inline_ marks a block that must be freed.
 */
#include "locbuf.h"

#include <string.h>

ORV_NAMESPACE_BEGIN

LocaleBuffer::~LocaleBuffer() {
    if (data_ != inline_) {
        uprv_free(data_);
    }
}

// needed excludes the NUL, hence the strict comparison. From capacity 48, needing 48 doubles to
// 96, while needing 200 gives 201.
bool LocaleBuffer::ensureCapacity(int32_t needed, UErrorCode& status) {
    if (needed < capacity_) {
        return true;
    }
    // Also keeps the doubling below from overflowing, as capacity_ is at most needed here.
    if (needed >= INT32_MAX / 2) {
        status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    int32_t newCapacity = capacity_ * 2;
    if (newCapacity <= needed) {
        newCapacity = needed + 1;
    }
    char* grown = static_cast<char*>(uprv_malloc(size_t(newCapacity)));
    if (grown == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    memcpy(grown, data_, size_t(length_) + 1);
    if (data_ != inline_) {
        uprv_free(data_);
    }
    data_ = grown;
    capacity_ = newCapacity;
    return true;
}

LocaleBuffer& LocaleBuffer::append(const char* s, int32_t length, UErrorCode& status) {
    if (U_FAILURE(status) || length <= 0) {
        return *this;
    }
    // Subtracting avoids overflow in the sum.
    if (length > INT32_MAX / 2 - length_ || !ensureCapacity(length_ + length, status)) {
        if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
        return *this;
    }
    memmove(data_ + length_, s, size_t(length));
    length_ += length;
    data_[length_] = 0;
    return *this;
}

LocaleBuffer& LocaleBuffer::append(const char* s, UErrorCode& status) {
    return s == nullptr ? *this : append(s, int32_t(strlen(s)), status);
}

LocaleBuffer& LocaleBuffer::copyFrom(const LocaleBuffer& other, UErrorCode& status) {
    if (U_FAILURE(status) || &other == this) {
        return *this;
    }
    // Keeps a grown block for reuse.
    clear();
    return append(other.data_, other.length_, status);
}

// Only shortens; a negative or longer length changes nothing.
void LocaleBuffer::truncate(int32_t length) {
    if (length >= 0 && length < length_) {
        length_ = length;
        data_[length_] = 0;
    }
}

ORV_NAMESPACE_END
