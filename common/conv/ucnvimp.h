// Internals of the converters: output sinks that count past the caller's capacity (so that one
// pass both fills and measures), and the UTF codecs that do not go through iconv.
#ifndef UCNVIMP_H
#define UCNVIMP_H

#include "utypes.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/** Writes what fits into dest[0, capacity) and counts everything. */
template <typename Unit>
class CountingSink {
public:
    CountingSink(Unit* dest, int32_t capacity) : dest_(dest), capacity_(capacity) {}
    void put(Unit u) {
        if (length_ < capacity_) dest_[length_] = u;
        ++length_;
    }
    int64_t length() const { return length_; }

private:
    Unit* dest_;
    int64_t capacity_;
    int64_t length_ = 0;
};

typedef CountingSink<UChar> UnitSink;
typedef CountingSink<char> ByteSink;

inline void putCodePoint(UnitSink& sink, UChar32 c) {
    if (c <= 0xFFFF) {
        sink.put(UChar(c));
    } else {
        sink.put(UChar(0xD7C0 + (c >> 10)));
        sink.put(UChar(0xDC00 | (c & 0x3FF)));
    }
}

/** The next code point of s[*i, length), advancing *i; -1 for an unpaired surrogate. */
inline UChar32 nextCodePoint(const UChar* s, int32_t* i, int32_t length) {
    UChar32 c = s[(*i)++];
    if ((c & 0xF800) != 0xD800) return c;
    if (c <= 0xDBFF && *i < length && (s[*i] & 0xFC00) == 0xDC00) return (c << 10) + s[(*i)++] - 0x35FDC00;
    return -1;
}

enum UTFForm {
    UTF_16BE,
    UTF_16LE,
    UTF_16,  // byte-order mark, else big-endian
    UTF_32BE,
    UTF_32LE,
    UTF_32
};

/** Decodes UTF-16 or UTF-32 bytes (ill-formed parts become U+FFFD). */
void utfToUnicode(UTFForm form, const uint8_t* src, int32_t length, UnitSink& sink);
/** Encodes UTF-16 text (unpaired surrogates become U+FFFD). */
void utfFromUnicode(UTFForm form, const UChar* src, int32_t length, ByteSink& sink);

ORV_NAMESPACE_END
#endif

#endif
