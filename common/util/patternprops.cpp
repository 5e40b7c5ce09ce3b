// Pattern_Syntax and Pattern_White_Space lookups: a bit table for Latin-1, where pattern text
// mostly lives, and a sorted range list above it.
#include "patternprops.h"

namespace {

// Tables of these must stay sorted and free of overlaps, because inRanges searches them by
// halving.
struct Range {
    UChar32 start, end;  // inclusive
};

// Pattern_Syntax from Unicode's PropList.txt (stable since Unicode 4.1).
constexpr Range kSyntax[] = {
    {0x0021, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x005E}, {0x0060, 0x0060}, {0x007B, 0x007E},
    {0x00A1, 0x00A7}, {0x00A9, 0x00A9}, {0x00AB, 0x00AC}, {0x00AE, 0x00AE}, {0x00B0, 0x00B1},
    {0x00B6, 0x00B6}, {0x00BB, 0x00BB}, {0x00BF, 0x00BF}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7},
    {0x2010, 0x2027}, {0x2030, 0x203E}, {0x2041, 0x2053}, {0x2055, 0x205E}, {0x2190, 0x245F},
    {0x2500, 0x2775}, {0x2794, 0x2BFF}, {0x2E00, 0x2E7F}, {0x3001, 0x3003}, {0x3008, 0x3020},
    {0x3030, 0x3030}, {0xFD3E, 0xFD3F}, {0xFE45, 0xFE46},
};
// Pattern_White_Space, likewise.
constexpr Range kWhiteSpace[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x200E, 0x200F}, {0x2028, 0x2029},
};

// Separate bits let one table byte hold both properties, and a non-zero byte means that at least
// one applies.
constexpr uint8_t kSyntaxBit = 1, kWhiteSpaceBit = 2;

// A plain array cannot be returned from a function, so the struct carries it out of makeLatin1.
struct Latin1Table {
    uint8_t bits[256];
};

// Runs at compile time and derives the table from the range lists, so the two cannot disagree. The
// c < 0x100 condition skips or cuts ranges beyond Latin-1 that would index past the array.
constexpr Latin1Table makeLatin1() {
    Latin1Table t{};
    for (const Range& r : kSyntax) {
        for (UChar32 c = r.start; c <= r.end && c < 0x100; ++c) t.bits[c] |= kSyntaxBit;
    }
    for (const Range& r : kWhiteSpace) {
        for (UChar32 c = r.start; c <= r.end && c < 0x100; ++c) t.bits[c] |= kWhiteSpaceBit;
    }
    return t;
}
constexpr Latin1Table kLatin1 = makeLatin1();

template <size_t N>
bool inRanges(const Range (&ranges)[N], UChar32 c) {
    // The candidates are [lo, hi). For U+200E in the five white-space ranges, mid is 2, then 4,
    // then 3, where it matches.
    size_t lo = 0, hi = N;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (c < ranges[mid].start) {
            hi = mid;
        } else if (c > ranges[mid].end) {
            lo = mid + 1;
        } else {
            return true;
        }
    }
    return false;
}

inline uint8_t bitsOf(UChar32 c) {
    // Negative values such as U_SENTINEL have no property and must not reach the table index.
    if (c < 0) return 0;
    if (c < 0x100) return kLatin1.bits[c];
    // Above Latin-1 every character of both properties lies in U+2000..U+FFFF.
    if (c < 0x2000 || c > 0xFFFF) return 0;
    return uint8_t((inRanges(kSyntax, c) ? kSyntaxBit : 0) | (inRanges(kWhiteSpace, c) ? kWhiteSpaceBit : 0));
}

// A negative length means NUL-terminated. There is no null check here, so callers test the pointer
// first.
inline int32_t lengthOf(const UChar* s, int32_t length) {
    if (length >= 0) return length;
    int32_t n = 0;
    while (s[n] != 0) ++n;
    return n;
}

}  // namespace

ORV_NAMESPACE_BEGIN

UBool PatternProps::isSyntax(UChar32 c) { return (bitsOf(c) & kSyntaxBit) != 0; }
UBool PatternProps::isSyntaxOrWhiteSpace(UChar32 c) { return bitsOf(c) != 0; }
UBool PatternProps::isWhiteSpace(UChar32 c) { return (bitsOf(c) & kWhiteSpaceBit) != 0; }

// An identifier is a non-empty string in which skipIdentifier finds nothing to stop at. Passing on
// the resolved length avoids a second scan for the NUL.
UBool PatternProps::isIdentifier(const UChar* s, int32_t length) {
    if (s == nullptr) return FALSE;
    length = lengthOf(s, length);
    return length > 0 && skipIdentifier(s, length) == s + length;
}

const UChar* PatternProps::skipWhiteSpace(const UChar* s, int32_t length) {
    if (s == nullptr) return s;
    length = lengthOf(s, length);
    const UChar* limit = s + length;
    while (s < limit && isWhiteSpace(*s)) ++s;
    return s;
}

// Testing single code units is enough: no surrogate is in either table, so supplementary
// characters are passed over whole.
const UChar* PatternProps::skipIdentifier(const UChar* s, int32_t length) {
    if (s == nullptr) return s;
    length = lengthOf(s, length);
    const UChar* limit = s + length;
    while (s < limit && !isSyntaxOrWhiteSpace(*s)) ++s;
    return s;
}

// length is both input and output. Five units holding two spaces, "ab" and a space return s + 2
// with length 2.
const UChar* PatternProps::trimWhiteSpace(const UChar* s, int32_t& length) {
    if (s == nullptr) {
        length = 0;
        return s;
    }
    length = lengthOf(s, length);
    const UChar* start = skipWhiteSpace(s, length);
    // Uses the original length, before it is overwritten below. When everything is white space,
    // start already equals limit, so the backward loop does not run and the length becomes 0.
    const UChar* limit = s + length;
    while (limit > start && isWhiteSpace(limit[-1])) --limit;
    length = int32_t(limit - start);
    return start;
}

ORV_NAMESPACE_END
