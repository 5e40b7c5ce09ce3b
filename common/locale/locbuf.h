// A small growable byte string for building locale IDs and tags: an inline buffer for the usual
// short IDs, the heap (uprv_malloc) beyond it. Every append takes a status; a failed allocation
// sets U_ERR_MEMORY_ALLOCATION and leaves the content as it was. The content is always
// NUL-terminated.
#ifndef LOCBUF_H
#define LOCBUF_H

#include "cmemory.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API LocaleBuffer : public UMemory {
public:
    LocaleBuffer() : data_(inline_), length_(0), capacity_(int32_t(sizeof inline_)) { inline_[0] = 0; }
    ~LocaleBuffer();
    LocaleBuffer(const LocaleBuffer&) = delete;
    LocaleBuffer& operator=(const LocaleBuffer&) = delete;

    const char* data() const { return data_; }
    int32_t length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    char operator[](int32_t i) const { return data_[i]; }

    LocaleBuffer& append(const char* s, int32_t length, UErrorCode& status);
    LocaleBuffer& append(const char* s, UErrorCode& status);
    LocaleBuffer& append(char c, UErrorCode& status) {
        // One character is the common case of the parsers: no call while there is room.
        if (U_SUCCESS(status) && length_ + 1 < capacity_) {
            data_[length_++] = c;
            data_[length_] = 0;
            return *this;
        }
        return append(&c, 1, status);
    }
    LocaleBuffer& copyFrom(const LocaleBuffer& other, UErrorCode& status);
    void truncate(int32_t length);
    void clear() { truncate(0); }

private:
    bool ensureCapacity(int32_t needed, UErrorCode& status);

    char* data_;
    int32_t length_;
    int32_t capacity_;
    char inline_[48];
};

ORV_NAMESPACE_END
#endif

#endif
