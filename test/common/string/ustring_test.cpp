/*
 * Checks a C string API against results obtained independently of it: iconv output, a brute-force
 * UTF-8 decoder, and tables worked out by hand. Buffer-filling functions are driven through one
 * table of adapters, so that each meets the same capacity, null and status cases. The UTF-8 tests
 * start from a table of encodings built by iconv, which feeds both the round-trip test and the
 * oracle for ill-formed input. Later tests cover conversions between UTF-8, UTF-16 and UTF-32,
 * then searching, comparing, unescaping and the invariant character set. The tests share constant
 * tables and helper functions but no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <random>
#include <string>
#include <vector>

#include "test_util.h"
#include "uinvchar.h"
#include "ustring.h"
#include "utf.h"

// C linkage leaves parameter types out of the symbol, so the linker will not notice if this
// declaration and the definition drift apart.
extern "C" int string_capi_check(void);

namespace {

// ---- the output-buffer rules, through each family that fills a buffer ----

// One conversion under test: fills (dest, capacity) with the UTF-16 "abc" or "" in its own
// unit type, returning the full length.
struct Filler {
    // Goes into failure messages, since one assertion serves all the adapters.
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    // Whatever a lambda needs must come in through the parameters.
    int32_t (*fill)(void* dest, int32_t capacity, bool empty, UErrorCode* status);
    // Bytes per output unit. The test sees dest as raw bytes and multiplies unit indexes by this
    // to find the terminator or the first unit past the capacity.
    size_t unitSize;
};

// The conversion adapters preset the length to -7, so a function that returns without storing a
// length shows up as -7 rather than as a plausible 0 or 3.
const Filler kFillers[] = {
    {"u_terminateUChars", [](void* d, int32_t cap, bool empty, UErrorCode* st) {
         // The terminate function does not fill the buffer itself, so the adapter performs the
         // argument check first; otherwise u_memcpy below could run with a null destination or
         // after an earlier failure.
         if (!u_checkOutputBuffer(d, cap, st)) return int32_t(0);
         int32_t n = empty ? 0 : 3;
         // Text that does not fit is not copied at all, but n still goes to u_terminateUChars,
         // which derives the status from n and cap: 3 against 2 is an overflow, 3 against 3 a
         // missing terminator.
         if (n <= cap) u_memcpy(static_cast<UChar*>(d), UC(u"abc"), n);
         return u_terminateUChars(static_cast<UChar*>(d), cap, n, st);
     }, 2},
    {"u_strFromUTF8", [](void* d, int32_t cap, bool empty, UErrorCode* st) {
         int32_t n = -7;
         // A source length of -1 means NUL-terminated, so empty input is an empty string here,
         // while the UTF-32 adapters express it as a length of 0.
         u_strFromUTF8(static_cast<UChar*>(d), cap, &n, empty ? "" : "abc", -1, st);
         return n;
     }, 2},
    {"u_strToUTF8", [](void* d, int32_t cap, bool empty, UErrorCode* st) {
         int32_t n = -7;
         u_strToUTF8(static_cast<char*>(d), cap, &n, UC(empty ? u"" : u"abc"), -1, st);
         return n;
     }, 1},
    {"u_strFromUTF32", [](void* d, int32_t cap, bool empty, UErrorCode* st) {
         const UChar32 src[] = {'a', 'b', 'c', 0};
         int32_t n = -7;
         u_strFromUTF32(static_cast<UChar*>(d), cap, &n, src, empty ? 0 : 3, st);
         return n;
     }, 2},
    {"u_strToUTF32", [](void* d, int32_t cap, bool empty, UErrorCode* st) {
         int32_t n = -7;
         u_strToUTF32(static_cast<UChar32*>(d), cap, &n, UC(u"abc"), empty ? 0 : 3, st);
         return n;
     }, 4},
};

// Runs 13 cases through 5 adapters. For the three-unit text, capacity 4 leaves room for the NUL, 3
// holds the text but only warns, and 2 overflows while still reporting the full length 3.
TEST(OutputBuffer, EveryFillerFollowsTheRules) {
    const struct {
        int32_t capacity;
        bool nullDest;
        bool empty;
        // Status on entry and on return. A stale "not terminated" warning is replaced by U_OK once
        // the output is terminated, an unrelated warning survives, and an earlier failure makes
        // the call do nothing.
        UErrorCode before, after;
        int32_t length;  // -1: not checked (the function returned at once)
        bool terminated;
    } cases[] = {
        {8, false, false, U_OK, U_OK, 3, true},
        {4, false, false, U_OK, U_OK, 3, true},
        {3, false, false, U_OK, U_WARN_STRING_NOT_TERMINATED, 3, false},
        {2, false, false, U_OK, U_ERR_BUFFER_OVERFLOW, 3, false},
        {0, true, false, U_OK, U_ERR_BUFFER_OVERFLOW, 3, false},
        {0, false, false, U_OK, U_ERR_BUFFER_OVERFLOW, 3, false},
        {0, true, true, U_OK, U_WARN_STRING_NOT_TERMINATED, 0, false},
        {1, false, true, U_OK, U_OK, 0, true},
        {8, false, false, U_WARN_STRING_NOT_TERMINATED, U_OK, 3, true},
        {8, false, false, U_WARN_USING_DEFAULT, U_WARN_USING_DEFAULT, 3, true},
        {-1, false, false, U_OK, U_ERR_ILLEGAL_ARGUMENT, -1, false},
        {4, true, false, U_OK, U_ERR_ILLEGAL_ARGUMENT, -1, false},
        {8, false, false, U_ERR_INVALID_FORMAT, U_ERR_INVALID_FORMAT, -1, false},
    };
    for (const Filler& f : kFillers) {
        for (const auto& c : cases) {
            // The largest capacity is 8 units of at most 4 bytes, so 32 bytes are in play and the
            // rest stays as a guard area. The 0xee fill makes any stray write visible.
            unsigned char dest[64];
            memset(dest, 0xee, sizeof dest);
            UErrorCode status = c.before;
            int32_t n = f.fill(c.nullDest ? nullptr : dest, c.capacity, c.empty, &status);
            const std::string where = std::string(f.name) + " cap " + std::to_string(c.capacity);
            EXPECT_EQ(status, c.after) << where;
            if (c.length >= 0) {
                EXPECT_EQ(n, c.length) << where;
            }
            if (c.terminated) {
                unsigned char zero[4] = {0, 0, 0, 0};
                // The terminator is a whole unit, not one byte: for UTF-32 output of length 3 it
                // is the four bytes from offset 12.
                EXPECT_EQ(memcmp(dest + size_t(c.length) * f.unitSize, zero, f.unitSize), 0) << where;
            }
            // Three situations forbid any write: rejected arguments, a failure already set on
            // entry, and a real buffer passed with capacity 0.
            if (c.after == U_ERR_ILLEGAL_ARGUMENT || U_FAILURE(c.before) ||
                (c.capacity == 0 && !c.nullDest)) {
                EXPECT_EQ(dest[0], 0xee) << where << ": wrote into the buffer";
            }
            // An exactly full buffer is where an unconditional NUL would land one unit too far, at
            // byte 3 * unitSize.
            if (c.after == U_WARN_STRING_NOT_TERMINATED && c.capacity > 0) {
                EXPECT_EQ(dest[size_t(c.capacity) * f.unitSize], 0xee) << where << ": wrote past it";
            }
        }
    }
}

TEST(OutputBuffer, CompilesAndRunsAsC) { EXPECT_EQ(string_capi_check(), 0); }

// ---- UTF-8: every scalar value, and ill-formed input against a brute-force oracle ----

std::vector<std::string> encodingsByIconv() {
    // Builds a table indexed by code point. Surrogates are left out of the input, so their entries
    // stay empty strings, and callers use that to recognise them.
    std::vector<uint32_t> cps;
    for (uint32_t c = 0; c <= 0x10ffff; ++c) {
        if (c < 0xd800 || c > 0xdfff) cps.push_back(c);
    }
    // Naming the byte order keeps iconv from expecting or writing a byte order mark. The input is
    // the raw memory of uint32_t values, so the name matches a little-endian host.
    iconv_t cd = iconv_open("UTF-8", "UTF-32LE");
    EXPECT_NE(cd, iconv_t(-1));
    // UTF-8 needs at most 4 bytes per code point, so one iconv call can convert everything without
    // running out of room.
    std::vector<char> out(cps.size() * 4);
    char* in = reinterpret_cast<char*>(cps.data());
    size_t inLeft = cps.size() * 4, outLeft = out.size();
    char* o = out.data();
    EXPECT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), size_t(-1));
    iconv_close(cd);
    std::vector<std::string> enc(0x110000);
    size_t p = 0;
    for (uint32_t c : cps) {
        uint8_t lead = uint8_t(out[p]);
        // The output is one unbroken run of bytes, so each lead byte has to tell where the next
        // sequence starts: 0x41 gives 1, 0xc3 gives 2, 0xe4 gives 3 and 0xf0 gives 4.
        size_t n = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        enc[c].assign(out.data() + p, n);
        p += n;
    }
    // The split lengths must add up to exactly what iconv wrote; a wrong length anywhere would
    // shift all later entries.
    EXPECT_EQ(p, out.size() - outLeft);
    return enc;
}

TEST(UTF8, EveryScalarValueRoundTrips) {
    const std::vector<std::string> enc = encodingsByIconv();
    for (UChar32 c = 0; c <= 0x10ffff; ++c) {
        // The length macro reports 3 for a surrogate although it has no valid encoding, so there
        // is no table entry to compare and the round trip is skipped.
        if (U_IS_SURROGATE(c)) {
            EXPECT_EQ(U8_LENGTH(c), 3);
            continue;
        }
        const std::string& e = enc[size_t(c)];
        ASSERT_EQ(U8_LENGTH(c), int32_t(e.size())) << std::hex << c;
        uint8_t buf[4];
        int32_t i = 0;
        UBool error = FALSE;
        U8_APPEND(buf, i, 4, c, error);
        ASSERT_FALSE(error);
        ASSERT_EQ(std::string(reinterpret_cast<char*>(buf), size_t(i)), e) << std::hex << c;
        int32_t j = 0;
        UChar32 d;
        // Reading back must yield the same code point and also leave the index just past the
        // sequence, since callers loop on that index.
        U8_NEXT(e.data(), j, int32_t(e.size()), d);
        ASSERT_EQ(d, c);
        ASSERT_EQ(j, int32_t(e.size()));
    }
    uint8_t buf[4] = {0xee, 0xee, 0xee, 0xee};
    int32_t i = 0;
    UBool error = FALSE;
    // A refused append must set the flag and leave both index and buffer alone. The index is
    // compared after both refusals, so it covers the surrogate and the three-byte U+0800 offered
    // two bytes of room.
    U8_APPEND(buf, i, 4, 0xd800, error);
    EXPECT_TRUE(error);
    error = FALSE;
    U8_APPEND(buf, i, 2, 0x800, error);  // does not fit
    EXPECT_TRUE(error);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(buf[0], 0xee);
    // Values outside 0..0x10ffff have length 0, unlike surrogates.
    EXPECT_EQ(U8_LENGTH(0x110000), 0);
    EXPECT_EQ(U8_LENGTH(-1), 0);
}

// The maximal-subpart rule from its definition: at each position take the longest prefix
// of a well-formed sequence; a complete one is a code point, anything else one error.
class MaximalSubpartOracle {
public:
    // Stores each full encoding and each of its proper prefixes. U+20AC, encoded e2 82 ac, adds
    // one complete entry plus the prefixes e2 and e2 82.
    MaximalSubpartOracle() {
        const std::vector<std::string> enc = encodingsByIconv();
        for (UChar32 c = 0; c <= 0x10ffff; ++c) {
            const std::string& e = enc[size_t(c)];
            // Skips surrogates. U+0000 is kept, because its encoding is a string holding one zero
            // byte, not an empty one.
            if (e.empty()) continue;
            complete_[key(e.data(), e.size())] = c;
            for (size_t n = 1; n < e.size(); ++n) prefixes_.insert(key(e.data(), n));
        }
    }
    // Returns one element per code point and -1 per error. For e2 82 41 the longest known prefix
    // is e2 82, giving -1, and 41 then decodes normally. For e0 80 the second byte cannot follow
    // the first, so the result is two errors.
    std::vector<UChar32> decode(const std::string& s) const {
        std::vector<UChar32> out;
        size_t i = 0;
        while (i < s.size()) {
            size_t best = 0;
            UChar32 value = -1;
            for (size_t n = 1; n <= 4 && i + n <= s.size(); ++n) {
                const uint64_t piece = key(s.data() + i, n);
                auto it = complete_.find(piece);
                if (it != complete_.end()) {
                    best = n;
                    value = it->second;
                    // No complete sequence is a prefix of another in UTF-8, so the first match is
                    // final.
                    break;
                }
                if (prefixes_.count(piece) == 0) break;
                best = n;
            }
            out.push_back(value);
            // A byte that starts nothing, such as a stray 0x80, leaves best at 0. It must still be
            // consumed, or the loop would never end.
            i += best == 0 ? 1 : best;
        }
        return out;
    }

private:
    // Packs up to 4 bytes and their count into one integer. The count keeps inputs with leading
    // zeros apart: 00 and 00 00 would otherwise share a key. At n = 4 the bytes and the initial
    // count stay below bit 40, where the second copy of the count sits.
    static uint64_t key(const char* p, size_t n) {
        uint64_t k = n;
        for (size_t i = 0; i < n; ++i) k = (k << 8) | uint8_t(p[i]);
        return k | (uint64_t(n) << 40);
    }
    std::unordered_map<uint64_t, UChar32> complete_;
    std::unordered_set<uint64_t> prefixes_;
};

// The loop has no increment because U8_NEXT moves i itself. Any negative result is folded to -1 so
// that it compares equal to the oracle's error value.
std::vector<UChar32> decodeWithMacro(const std::string& s) {
    std::vector<UChar32> out;
    for (int32_t i = 0; i < int32_t(s.size());) {
        UChar32 c;
        U8_NEXT(s.data(), i, int32_t(s.size()), c);
        out.push_back(c < 0 ? -1 : c);
    }
    return out;
}

TEST(UTF8, IllFormedInputMatchesMaximalSubpartDefinition) {
    const MaximalSubpartOracle oracle;
    // Values on both sides of the limits in UTF-8: the ends of the lead byte ranges, and the
    // second-byte bounds that apply after e0, ed, f0 and f4.
    const uint8_t interesting[] = {0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf,
                                   0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xe1, 0xec, 0xed, 0xee,
                                   0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xff};
    const size_t k = sizeof interesting;
    std::vector<std::string> inputs;
    // All one-byte and two-byte inputs are covered completely, 256 + 65536 of them. Longer ones
    // combine the 25 selected values.
    for (size_t a = 0; a < 256; ++a) {
        inputs.push_back(std::string(1, char(a)));
        for (size_t b = 0; b < 256; ++b) inputs.push_back(std::string{char(a), char(b)});
    }
    for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b < k; ++b)
            for (size_t c = 0; c < k; ++c) {
                inputs.push_back(std::string{char(interesting[a]), char(interesting[b]), char(interesting[c])});
                // Stepping by 3 takes 9 of the 25 values as last byte, which bounds the four-byte
                // inputs at 140625. Index 3 is 0x80, so complete four-byte sequences still occur.
                for (size_t d = 0; d < k; d += 3) {
                    inputs.push_back(std::string{char(interesting[a]), char(interesting[b]),
                                                 char(interesting[c]), char(interesting[d])});
                }
            }
    int32_t checked = 0;
    for (const std::string& in : inputs) {
        std::vector<UChar32> want = oracle.decode(in);
        ASSERT_EQ(decodeWithMacro(in), want) << "input bytes " << checked;
        // The converter agrees: U+FFFD per error, and one substitution counted per error.
        std::u16string expected;
        int32_t errors = 0;
        for (UChar32 c : want) {
            if (c < 0) {
                ++errors;
                c = 0xfffd;
            }
            if (c > 0xffff) {
                expected += char16_t(U16_LEAD(c));
                expected += char16_t(U16_TRAIL(c));
            } else {
                expected += char16_t(c);
            }
        }
        // Four input bytes give at most four units, so 16 leaves room for the NUL and the status
        // can be compared with plain U_OK.
        UChar out[16];
        int32_t n = 0, subs = -1;
        UErrorCode status = U_OK;
        u_strFromUTF8WithSub(out, 16, &n, in.data(), int32_t(in.size()), 0xfffd, &subs, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        ASSERT_EQ(std::u16string(reinterpret_cast<char16_t*>(out), size_t(n)), expected);
        ASSERT_EQ(subs, errors);
        status = U_OK;
        n = -1;
        // The strict form has no substitute: a single error anywhere turns the whole call into a
        // failure with a null result.
        UChar* r = u_strFromUTF8(out, 16, &n, in.data(), int32_t(in.size()), &status);
        if (errors > 0) {
            ASSERT_EQ(status, U_ERR_INVALID_CHAR);
            ASSERT_EQ(r, nullptr);
        } else {
            ASSERT_EQ(status, U_OK);
        }
        ++checked;
    }
    // Guards against the input loops being cut down unnoticed; they currently produce 222042
    // strings.
    EXPECT_GT(checked, 100000);
}

TEST(UTF8, ConversionsAgreeWithIconvOnRandomText) {
    // A fixed seed gives the same texts on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    iconv_t toUtf8 = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(toUtf8, iconv_t(-1));
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        int len = int(rng() % 200);
        for (int i = 0; i < len; ++i) {
            uint32_t kind = rng() % 10;
            // Half of the characters are ASCII, and the other ranges need two, three and four
            // bytes in UTF-8. The frequent switches between them exercise the changeover between
            // ASCII runs and longer sequences.
            UChar32 c = kind < 5 ? UChar32(0x20 + rng() % 0x5f)
                      : kind < 7 ? UChar32(0x80 + rng() % 0x780)
                      : kind < 9 ? UChar32(0x800 + rng() % 0xd000)
                                 : UChar32(0x10000 + rng() % 0x100000);
            if (U_IS_SURROGATE(c)) c = 0x4e00;
            if (c > 0xffff) {
                text += char16_t(U16_LEAD(c));
                text += char16_t(U16_TRAIL(c));
            } else {
                text += char16_t(c);
            }
        }
        // Three bytes per UTF-16 unit is the upper bound: a single unit needs at most 3, and a
        // surrogate pair needs 4 for its two units.
        std::string want(text.size() * 3 + 1, '\0');
        char* in = reinterpret_cast<char*>(&text[0]);
        size_t inLeft = text.size() * 2, outLeft = want.size();
        char* o = &want[0];
        ASSERT_NE(iconv(toUtf8, &in, &inLeft, &o, &outLeft), size_t(-1));
        want.resize(want.size() - outLeft);

        // The extra byte is for the NUL. Without it the call would return the "not terminated"
        // warning and the comparison with U_OK would fail.
        std::string got(want.size() + 1, '\0');
        int32_t n = 0;
        UErrorCode status = U_OK;
        u_strToUTF8(&got[0], int32_t(got.size()), &n, UC(text.data()), int32_t(text.size()), &status);
        ASSERT_EQ(status, U_OK);
        got.resize(size_t(n));
        ASSERT_EQ(got, want);

        std::u16string back(text.size() + 1, u'\0');
        status = U_OK;
        u_strFromUTF8(reinterpret_cast<UChar*>(&back[0]), int32_t(back.size()), &n, want.data(),
                      int32_t(want.size()), &status);
        ASSERT_EQ(status, U_OK);
        back.resize(size_t(n));
        ASSERT_EQ(back, text);

        std::vector<UChar32> utf32(text.size() + 1);
        status = U_OK;
        u_strToUTF32(utf32.data(), int32_t(utf32.size()), &n, UC(text.data()), int32_t(text.size()), &status);
        ASSERT_EQ(status, U_OK);
        ASSERT_EQ(n, u_countChar32(UC(text.data()), int32_t(text.size())));
        std::u16string again(text.size() + 1, u'\0');
        // Here n is both the source length, passed by value before the call, and the place where
        // the new length is stored.
        u_strFromUTF32(reinterpret_cast<UChar*>(&again[0]), int32_t(again.size()), &n, utf32.data(), n, &status);
        again.resize(size_t(n));
        ASSERT_EQ(again, text);
    }
    iconv_close(toUtf8);
}

TEST(UTFConversions, IllFormedUTF16AndUTF32) {
    const struct {
        std::u16string utf16;
        // The strict call reports how much output came before the error: after U+10000 that is 4
        // bytes, not the 2 units read.
        int32_t errorAt;       // output position of the first error (UTF-8 bytes), -1 none
        const char* withSub;   // subchar '?'
        int32_t subs;
    } cases[] = {
        {u"ab", -1, "ab", 0},
        {u"a\xd800" u"b", 1, "a?b", 1},
        {u"\xdc00\xd800", 0, "??", 2},
        {u"\U00010000\xd800", 4, "\xf0\x90\x80\x80?", 1},
        {u"x\xd800", 1, "x?", 1},  // lead at the very end: unpaired, no read past the end
    };
    for (const auto& c : cases) {
        char out[16];
        int32_t n = -5;
        UErrorCode status = U_OK;
        char* r = u_strToUTF8(out, 16, &n, UC(c.utf16.data()), int32_t(c.utf16.size()), &status);
        if (c.errorAt < 0) {
            EXPECT_EQ(status, U_OK);
        } else {
            EXPECT_EQ(status, U_ERR_INVALID_CHAR);
            EXPECT_EQ(r, nullptr);
            EXPECT_EQ(n, c.errorAt);
        }
        status = U_OK;
        int32_t subs = -1;
        u_strToUTF8WithSub(out, 16, &n, UC(c.utf16.data()), int32_t(c.utf16.size()), '?', &subs, &status);
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(std::string(out, size_t(n)), c.withSub);
        EXPECT_EQ(subs, c.subs);
    }
    // One valid value, then a surrogate, a value above the maximum and a negative one, then the
    // highest valid code point. Strict conversion stops with 1 unit written; substitution goes on
    // to the end and counts 3.
    const UChar32 bad[] = {0x41, 0xd800, 0x110000, -2, 0x10ffff};
    UChar out[16];
    int32_t n = 0, subs = 0;
    UErrorCode status = U_OK;
    EXPECT_EQ(u_strFromUTF32(out, 16, &n, bad, 5, &status), nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_CHAR);
    EXPECT_EQ(n, 1);
    status = U_OK;
    u_strFromUTF32WithSub(out, 16, &n, bad, 5, 0xfffd, &subs, &status);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out), size_t(n)), u"A\ufffd\ufffd\ufffd\U0010FFFF");
    EXPECT_EQ(subs, 3);
    // A substitute that is not a scalar value, and a missing source, are illegal arguments.
    status = U_OK;
    u_strFromUTF8WithSub(out, 16, &n, "a", 1, 0xd800, nullptr, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // A null source is refused with length 3 but accepted as empty text with length 0.
    u_strFromUTF8(out, 16, &n, nullptr, 3, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    u_strFromUTF8(out, 16, &n, nullptr, 0, &status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(n, 0);
    // The ASCII fast path hands over to the general decoder mid-block.
    std::string mixed = "0123456789abcdef\xc3\xa9" "0123456789abcdefg\xff";
    status = U_OK;
    UChar wide[64];
    // The two-byte sequence sits at offset 16 and the invalid ff follows 17 more ASCII bytes. The
    // lenient call turns that byte into U+FFFD and still reports success.
    u_strFromUTF8Lenient(wide, 64, &n, mixed.data(), int32_t(mixed.size()), &status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(wide), size_t(n)),
              u"0123456789abcdef\u00e90123456789abcdefg\ufffd");
    // Block paths that run out of room part-way, and pure counting, give the same length.
    std::string runs = std::string(40, 'a') + "\xc3\xa9" + std::string(37, 'b') + "\xf0\x9f\x98\x80";
    const std::u16string runs16 = std::u16string(40, u'a') + u"\u00e9" + std::u16string(37, u'b') + u"\U0001F600";
    // The text is 40 + 1 + 37 + 2 = 80 units, or 83 bytes in UTF-8. Capacity 79 would cut the
    // final surrogate pair, 80 fits without a NUL and 81 fits with one.
    for (int32_t cap : {0, 5, 16, 17, 41, 79, 80, 81}) {
        status = U_OK;
        n = -1;
        // One unit more than the capacity is allocated and preset, so a write just past the limit
        // changes big[cap].
        std::vector<UChar> big(size_t(cap) + 1, 0x7e);
        u_strFromUTF8(cap ? big.data() : nullptr, cap, &n, runs.data(), int32_t(runs.size()), &status);
        EXPECT_EQ(n, 80) << cap;
        EXPECT_EQ(status, cap < 80 ? U_ERR_BUFFER_OVERFLOW : (cap == 80 ? U_WARN_STRING_NOT_TERMINATED : U_OK));
        EXPECT_EQ(big[size_t(cap)], 0x7e) << cap;  // nothing beyond the capacity
        if (cap > 80) {
            EXPECT_EQ(big[80], 0);
        }
        if (cap >= 80) {
            EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(big.data()), 80), runs16);
        }
        std::string narrow(size_t(cap) + 1, '~');
        status = U_OK;
        // None of the capacities reaches 83 bytes, so this direction overflows each time and must
        // still count the full length.
        u_strToUTF8(cap ? &narrow[0] : nullptr, cap, &n, UC(runs16.data()), 80, &status);
        EXPECT_EQ(n, int32_t(runs.size())) << cap;
        EXPECT_EQ(narrow[size_t(cap)], '~') << cap;
    }
}

// ---- search and compare ----

TEST(CStrings, FindFirstAndLastNeverSplitPairs) {
    // 0:a 1:D800 2:DC00 3:D800(lone) 4:a 5:DC00(lone)
    static const char16_t text[] = u"a\U00010000\xd800" u"a\xdc00";
    // A surrogate matches only where it is unpaired: d800 is found at 3, not at 1, where it leads
    // a pair. An empty search string matches at the start going forward and at the end, 6, going
    // backward.
    const struct {
        std::u16string sub;
        int32_t first, last;
    } cases[] = {
        {u"a", 0, 4},
        {u"\xd800", 3, 3},
        {u"\xdc00", 5, 5},
        {u"\U00010000", 1, 1},
        {u"\xdc00\xd800", -1, -1},  // would begin on the trail of the pair
        {u"\xd800" u"a", 3, 3},
        {u"", 0, 6},
        {u"zz", -1, -1},
    };
    for (const auto& c : cases) {
        const UChar* s = UC(text);
        // The two calls swap which argument is counted and which is NUL-terminated, so both length
        // styles are tried for text and search string.
        const UChar* f = u_strFindFirst(s, -1, UC(c.sub.c_str()), int32_t(c.sub.size()));
        const UChar* l = u_strFindLast(s, 6, UC(c.sub.c_str()), -1);
        int32_t first = f ? int32_t(f - s) : -1, last = l ? int32_t(l - s) : -1;
        EXPECT_EQ(first, c.first) << hexUnits(c.sub.data(), c.sub.size());
        EXPECT_EQ(last, c.last) << hexUnits(c.sub.data(), c.sub.size());
    }
    const UChar* s = UC(text);
    // The dc00 at index 2 belongs to a pair and is passed over, which leaves the lone one at 5.
    EXPECT_EQ(u_strchr(s, 0xdc00), s + 5);
    EXPECT_EQ(u_strrchr(s, 0xd800), s + 3);
    EXPECT_EQ(u_strchr32(s, 0x10000), s + 1);
    EXPECT_EQ(u_strrchr32(s, 'a'), s + 4);
    EXPECT_EQ(u_strchr32(s, 0x110000), nullptr);
    EXPECT_EQ(u_memchr(s, 0xdc00, 5), nullptr);  // the lone trail lies outside the 5 units
    EXPECT_EQ(u_memchr32(s, 0x10000, 2), nullptr);
    // Three units take in the whole pair at 1 and 2; the two units of the call before end between
    // its halves.
    EXPECT_EQ(u_memrchr32(s, 0x10000, 3), s + 1);
    EXPECT_EQ(u_memrchr(s, 'a', 4), s);
    EXPECT_EQ(u_strstr(s, UC(u"a\xdc00")), s + 4);
    EXPECT_EQ(u_strrstr(s, UC(u"a")), s + 4);
    // Searching for 0 finds the terminator instead of returning null.
    EXPECT_EQ(u_strchr(s, 0), s + 6);
    EXPECT_EQ(u_strFindFirst(s, 1, UC(u"a\U00010000"), 3), nullptr);  // would pass the end
}

TEST(CStrings, CopyConcatAndCompare) {
    UChar buf[16];
    // The x fill shows which units the copies below leave untouched.
    u_memset(buf, 'x', 16);
    u_strncpy(buf, UC(u"abc"), 2);
    EXPECT_EQ(buf[2], 'x');  // no NUL within n
    u_strncpy(buf, UC(u"abc"), 10);
    EXPECT_EQ(u_strlen(buf), 3);
    EXPECT_EQ(buf[4], 'x');  // no padding after the NUL
    u_strcat(buf, UC(u"de"));
    u_strncat(buf, UC(u"fghij"), 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), u"abcdefg");
    EXPECT_EQ(u_strcpy(buf, UC(u"q")), buf);
    EXPECT_EQ(u_strlen(buf), 1);
    EXPECT_EQ(u_strncmp(UC(u"abcX"), UC(u"abcY"), 3), 0);
    EXPECT_LT(u_strncmp(UC(u"abcX"), UC(u"abcY"), 4), 0);
    EXPECT_EQ(u_strncmp(UC(u"ab"), UC(u"ab"), 10), 0);
    // By code unit U+10000 sorts before U+FFFF, because its lead is d800. Code point order
    // reverses that, provided the count lets the comparison see both halves of the pair.
    EXPECT_GT(u_strncmpCodePointOrder(UC(u"\U00010000"), UC(u"\uffff"), 2), 0);
    EXPECT_LT(u_memcmp(UC(u"\U00010000"), UC(u"\uffff"), 1), 0);
    EXPECT_GT(u_memcmpCodePointOrder(UC(u"\U00010000"), UC(u"\uffff\uffff"), 2), 0);
    EXPECT_LT(u_memcmpCodePointOrder(UC(u"\U00010000"), UC(u"\uffff"), 1), 0);  // the lead alone
    EXPECT_EQ(u_strCompare(UC(u"abc"), 2, UC(u"ab"), -1, FALSE), 0);
    EXPECT_LT(u_strCompare(UC(u"ab"), -1, UC(u"abc"), -1, TRUE), 0);
    EXPECT_EQ(u_strCompare(nullptr, 0, UC(u""), -1, FALSE), 0);
    UChar overlap[8] = {'1', '2', '3', '4', '5', 0};
    // Source and destination overlap by three units. A plain forward copy would repeat the first
    // digit and give 11111.
    u_memmove(overlap + 1, overlap, 4);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(overlap)), u"11234");
    EXPECT_EQ(u_countChar32(UC(u"a\U00010000\xd800"), -1), 3);
    EXPECT_EQ(u_countChar32(UC(u"\U00010000"), 1), 1);  // half a pair counts one
    EXPECT_EQ(u_countChar32(nullptr, 4), 0);
}

// ---- escapes through the C entry points ----

TEST(CStrings, UnescapeIntoBuffers) {
    UChar buf[8];
    // Two letters plus U+1F600, which takes two units, make 4.
    EXPECT_EQ(u_unescape("a\\u0062\\x{1F600}", buf, 8), 4);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), u"ab\U0001F600");
    EXPECT_EQ(u_unescape("abcdef\\n", nullptr, 0), 7);  // preflight
    EXPECT_EQ(u_unescape("abc", buf, 3), 3);             // exactly full: no NUL
    // Refilling the buffer proves that the malformed input really stores a NUL at the front, even
    // though the valid text "ok" precedes the error.
    u_memset(buf, 'x', 8);
    EXPECT_EQ(u_unescape("ok\\q\\u12", buf, 8), 0);      // malformed: empty result
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(u_unescape("\xe9", buf, 8), 1);            // not ASCII
    EXPECT_EQ(buf[0], 0xfffd);

    // The callback is never asked for an offset outside [offset, length).
    struct Text {
        const char16_t* s;
        int32_t length;
        // Stays set once raised, so one stray request among many is still reported after the call.
        bool outside;
    };
    // Each input starts after the backslash, as offset 0 expects. Several stop in the middle of an
    // escape, and the d800 cases tempt the parser to look ahead for a trail surrogate that is
    // incomplete.
    const char16_t* inputs[] = {u"u12", u"x{", u"x{12", u"c", u"U0010FFF", u"uD800\\", u"uD800\\u", u"7"};
    for (const char16_t* in : inputs) {
        Text t{in, int32_t(std::char_traits<char16_t>::length(in)), false};
        int32_t offset = 0;
        u_unescapeAt([](int32_t off, void* ctx) -> UChar {
            Text* text = static_cast<Text*>(ctx);
            if (off < 0 || off >= text->length) {
                text->outside = true;
                return 0;
            }
            return text->s[off];
        }, &offset, t.length, &t);
        EXPECT_FALSE(t.outside) << hexUnits(in, size_t(t.length));
    }
    int32_t offset = 0;
    // A missing callback or offset pointer yields the sentinel instead of being dereferenced.
    EXPECT_EQ(u_unescapeAt(nullptr, &offset, 4, nullptr), U_SENTINEL);
    EXPECT_EQ(u_unescapeAt([](int32_t, void*) -> UChar { return 'n'; }, nullptr, 1, nullptr), U_SENTINEL);
}

// ---- invariant characters ----

TEST(Invariant, SetIsExactlyTheDocumentedOne) {
    // The explicit length 8 is needed because the first character is NUL, which would otherwise
    // end the string at once.
    const std::string invariant =
        std::string("\0\a\b\t\n\v\f\r", 8) +
        " \"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    for (int c = 0; c < 0x10000; ++c) {
        // The range test has to come first: char(c) drops the high bits, so U+0141 would look like
        // 'A', 0x41.
        bool want = c < 0x80 && invariant.find(char(c)) != std::string::npos;
        UChar u = UChar(c);
        ASSERT_EQ(bool(uprv_isInvariantUString(&u, 1)), want) << c;
        if (c < 256) {
            char b = char(c);
            ASSERT_EQ(bool(uprv_isInvariantString(&b, 1)), want) << c;
            UChar w;
            u_charsToUChars(&b, &w, 1);
            // A character outside the set becomes U+FFFD when widened and 0x1a when narrowed.
            EXPECT_EQ(w, want ? UChar(c) : UChar(0xfffd));
        }
        char n;
        u_UCharsToChars(&u, &n, 1);
        EXPECT_EQ(n, want ? char(c) : char(0x1a));
    }
    EXPECT_TRUE(uprv_isInvariantString("en_US", -1));
    EXPECT_FALSE(uprv_isInvariantString("a@b", -1));
    EXPECT_TRUE(uprv_isInvariantUString(UC(u"root"), -1));
    // A null pointer counts as invariant even with a nonzero length.
    EXPECT_TRUE(uprv_isInvariantString(nullptr, 3));
}

}  // namespace
