// UTF-16 and UTF-32 in either byte order. The forms without an order in their name read a
// byte-order mark (and drop it) and default to big-endian; writing, they put a big-endian mark
// before the first character.
#include "ucnvimp.h"

ORV_NAMESPACE_BEGIN

namespace {

const UChar32 kReplacement = 0xFFFD;

inline uint32_t read16(const uint8_t* p, bool big) { return big ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]); }

// The casts come before the shifts because a byte promotes to int, where a value of 0x80 or more
// shifted left by 24 would not fit.
inline uint32_t read32(const uint8_t* p, bool big) {
    return big ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
               : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}

// An unpaired surrogate uses up just its own two bytes, so the unit after it is decoded afresh:
// big-endian D8 00 00 41 gives U+FFFD, then U+0041. A leftover odd byte at the end becomes one
// more U+FFFD.
void decode16(const uint8_t* s, int32_t length, bool big, UnitSink& sink) {
    int32_t i = 0;
    while (length - i >= 2) {
        const uint32_t u = read16(s + i, big);
        i += 2;
        if ((u & 0xF800) != 0xD800) {
            sink.put(UChar(u));
        } else if (u <= 0xDBFF && length - i >= 2 && (read16(s + i, big) & 0xFC00) == 0xDC00) {
            sink.put(UChar(u));
            sink.put(UChar(read16(s + i, big)));
            i += 2;
        } else {
            sink.put(UChar(kReplacement));
        }
    }
    if (i < length) sink.put(UChar(kReplacement));
}

void decode32(const uint8_t* s, int32_t length, bool big, UnitSink& sink) {
    int32_t i = 0;
    while (length - i >= 4) {
        const uint32_t c = read32(s + i, big);
        i += 4;
        // The range is tested while c is still unsigned; as a signed UChar32, a value such as
        // 0xFFFFFFFF would be negative and slip under the 0x10FFFF limit.
        putCodePoint(sink, (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ? kReplacement : UChar32(c));
    }
    if (i < length) sink.put(UChar(kReplacement));
}

void put16(ByteSink& sink, uint32_t u, bool big) {
    if (big) {
        sink.put(char(u >> 8));
        sink.put(char(u));
    } else {
        sink.put(char(u));
        sink.put(char(u >> 8));
    }
}

void put32(ByteSink& sink, uint32_t c, bool big) {
    for (int k = 0; k < 4; ++k) sink.put(char(c >> (big ? 24 - 8 * k : 8 * k)));
}

}  // namespace

void utfToUnicode(UTFForm form, const uint8_t* src, int32_t length, UnitSink& sink) {
    bool big = form == UTF_16BE || form == UTF_16 || form == UTF_32BE || form == UTF_32;
    if (form == UTF_16 && length >= 2) {
        // Reading the mark as big-endian settles the order in one step: bytes FE FF give 0xFEFF,
        // bytes FF FE give 0xFFFE and mean little-endian. The forms that name their order skip
        // this, so there a leading U+FEFF is decoded as text.
        const uint32_t mark = read16(src, true);
        if (mark == 0xFEFF || mark == 0xFFFE) {
            big = mark == 0xFEFF;
            src += 2;
            length -= 2;
        }
    } else if (form == UTF_32 && length >= 4) {
        const uint32_t mark = read32(src, true);
        if (mark == 0xFEFF || mark == 0xFFFE0000u) {
            big = mark == 0xFEFF;
            src += 4;
            length -= 4;
        }
    }
    if (form == UTF_16BE || form == UTF_16LE || form == UTF_16) {
        decode16(src, length, big, sink);
    } else {
        decode32(src, length, big, sink);
    }
}

void utfFromUnicode(UTFForm form, const UChar* src, int32_t length, ByteSink& sink) {
    const bool big = form != UTF_16LE && form != UTF_32LE;
    const bool wide = form == UTF_32BE || form == UTF_32LE || form == UTF_32;
    // Empty input gets no mark and so encodes to zero bytes. Text converted in several calls gets
    // a mark from each non-empty call.
    if ((form == UTF_16 || form == UTF_32) && length > 0) {
        wide ? put32(sink, 0xFEFF, true) : put16(sink, 0xFEFF, true);
    }
    int32_t i = 0;
    while (i < length) {
        UChar32 c = nextCodePoint(src, &i, length);
        if (c < 0) c = kReplacement;
        if (wide) {
            put32(sink, uint32_t(c), big);
        } else if (c <= 0xFFFF) {
            put16(sink, uint32_t(c), big);
        } else {
            // 0xD7C0 is 0xD800 less 0x10000 >> 10, so the addition also removes the supplementary
            // offset. For U+1F600, c >> 10 is 0x7D, giving 0xD83D, and the low ten bits 0x200 give
            // 0xDE00.
            put16(sink, uint32_t(0xD7C0 + (c >> 10)), big);
            put16(sink, uint32_t(0xDC00 | (c & 0x3FF)), big);
        }
    }
}

ORV_NAMESPACE_END
