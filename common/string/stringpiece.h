// StringPiece: a non-owning view of bytes (pointer and 32-bit length), the argument and result
// type of interfaces that exchange invariant-character text such as decimal numbers. It never
// copies and never owns; the bytes must outlive the piece. A null pointer is the empty piece.
#ifndef STRINGPIECE_H
#define STRINGPIECE_H

#include <string.h>

#include "utypes.h"

#ifdef __cplusplus
#include <string>

ORV_NAMESPACE_BEGIN

class StringPiece {
public:
    static constexpr int32_t npos = INT32_MAX;

    StringPiece() : ptr_(nullptr), length_(0) {}
    /** Up to the NUL; null gives the empty piece. */
    StringPiece(const char* str) : ptr_(str), length_(str == nullptr ? 0 : int32_t(strlen(str))) {}
    /** str[0, length); a null pointer or a negative length gives the empty piece. */
    StringPiece(const char* str, int32_t length)
        : ptr_(str), length_(str == nullptr || length < 0 ? 0 : length) {}
    StringPiece(const std::string& str) : ptr_(str.data()), length_(int32_t(str.size())) {}

    const char* data() const { return ptr_; }
    int32_t size() const { return length_; }
    int32_t length() const { return length_; }
    UBool empty() const { return length_ == 0; }

    void clear() {
        ptr_ = nullptr;
        length_ = 0;
    }
    void set(const char* str, int32_t length) { *this = StringPiece(str, length); }
    void set(const char* str) { *this = StringPiece(str); }

    /** Drops the first n bytes (all of them when n exceeds the length; nothing when negative). */
    void remove_prefix(int32_t n) {
        if (n < 0) return;
        if (n > length_) n = length_;
        ptr_ += n;
        length_ -= n;
    }
    void remove_suffix(int32_t n) {
        if (n < 0) return;
        length_ = n > length_ ? 0 : length_ - n;
    }

    /** [pos, pos + n), both pinned to the piece. */
    StringPiece substr(int32_t pos, int32_t n = npos) const {
        if (pos < 0) pos = 0;
        if (pos > length_) pos = length_;
        if (n < 0) n = 0;
        if (n > length_ - pos) n = length_ - pos;
        return StringPiece(ptr_ == nullptr ? nullptr : ptr_ + pos, n);
    }

    /** The byte at i; 0 outside [0, length). */
    char operator[](int32_t i) const { return uint32_t(i) < uint32_t(length_) ? ptr_[i] : 0; }

    friend UBool operator==(const StringPiece& a, const StringPiece& b) {
        return a.length_ == b.length_ && (a.length_ == 0 || memcmp(a.ptr_, b.ptr_, size_t(a.length_)) == 0);
    }
    friend UBool operator!=(const StringPiece& a, const StringPiece& b) { return !(a == b); }

private:
    const char* ptr_;
    int32_t length_;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
