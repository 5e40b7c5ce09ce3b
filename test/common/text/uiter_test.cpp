// UCharIterator: every kind gives the units and code points of the reference decoding,
// forwards, backwards and after random moves and state restores (fixed seeds); UTF-8 input
// comes in exact-size buffers so that any over-read shows under AddressSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "chariter.h"
#include "text_test_util.h"
#include "uiter.h"

using orv::CharacterIterator;
using orv::StringCharacterIterator;
using orv::UnicodeString;

namespace {

// Collects units until next() returns a negative value, which no UTF-16 unit can be. The iterator
// is left at its limit, and checkAgainst() relies on that for its checks at the end of the text.
std::u16string forwardUnits(UCharIterator& it) {
    std::u16string out;
    it.move(&it, 0, UITER_START);
    for (UChar32 c; (c = it.next(&it)) >= 0;) out += char16_t(c);
    return out;
}

// Collects units from the limit down and reverses them, so the result compares directly with the
// forward text. The iterator is left at its start.
std::u16string backwardUnits(UCharIterator& it) {
    std::u16string out;
    it.move(&it, 0, UITER_LIMIT);
    for (UChar32 c; (c = it.previous(&it)) >= 0;) out += char16_t(c);
    std::reverse(out.begin(), out.end());
    return out;
}

// Checks one iterator against the units it must show; rng drives the random part.
void checkAgainst(UCharIterator& it, const std::u16string& units, std::mt19937& rng,
                  const char* kind) {
    SCOPED_TRACE(kind);
    int32_t n = int32_t(units.size());
    EXPECT_EQ(forwardUnits(it), units);
    EXPECT_FALSE(it.hasNext(&it));
    EXPECT_EQ(it.current(&it), U_SENTINEL);
    EXPECT_EQ(backwardUnits(it), units);
    EXPECT_FALSE(it.hasPrevious(&it));
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), n);
    EXPECT_EQ(it.getIndex(&it, UITER_LIMIT), n);

    std::vector<RefChar> ref = decodeUTF16(units);
    it.move(&it, 0, UITER_ZERO);
    for (const RefChar& r : ref) {
        // Reading the current code point must not move the iterator, so next32() has to return the
        // same one.
        EXPECT_EQ(uiter_current32(&it), r.c);
        EXPECT_EQ(uiter_next32(&it), r.c);
    }
    EXPECT_EQ(uiter_next32(&it), U_SENTINEL);
    for (size_t k = ref.size(); k-- > 0;) EXPECT_EQ(uiter_previous32(&it), ref[k].c);
    EXPECT_EQ(uiter_previous32(&it), U_SENTINEL);

    // Random moves, and states taken at one place and restored after wandering off.
    for (int i = 0; i < 30; ++i) {
        // The target may be n itself, the end position, or fall between the two halves of a pair,
        // since moves count units.
        int32_t target = int32_t(rng() % (n + 1));
        EXPECT_EQ(it.move(&it, target, UITER_ZERO), target);
        EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), target);
        EXPECT_EQ(it.current(&it), target < n ? UChar32(units[size_t(target)]) : U_SENTINEL);
        uint32_t state = uiter_getState(&it);
        ASSERT_NE(state, UITER_NO_STATE);
        int32_t back = int32_t(rng() % 5);
        // A step of 0 to 4 units back may reach past the start, where it must be pinned to 0.
        EXPECT_EQ(it.move(&it, -back, UITER_CURRENT), std::max(0, target - back));
        // Wandering off first makes the restore below do real work instead of finding the iterator
        // already in place.
        it.move(&it, int32_t(rng() % (n + 1)), UITER_START);
        UErrorCode status = U_OK;
        uiter_setState(&it, state, &status);
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), target);
        EXPECT_EQ(it.next(&it), target < n ? UChar32(units[size_t(target)]) : U_SENTINEL);
        // One unit more than the text has, counted back from the limit, must still stop at 0.
        EXPECT_EQ(it.move(&it, -1 - n, UITER_LIMIT), 0);
    }
}

TEST(UCharIterator, UTF16KindsAgreeWithTheText) {
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        std::u16string s = randomUTF16(rng, rng() % 150);
        int32_t n = int32_t(s.size());
        UCharIterator it;

        // The length is passed explicitly and the spare unit is left unset, so reading must stop
        // at n without help from a terminator.
        std::unique_ptr<UChar[]> exact(new UChar[s.size() + 1]);
        std::copy(s.begin(), s.end(), exact.get());
        uiter_setString(&it, exact.get(), n);
        checkAgainst(it, s, rng, "string");

        // Each unit is stored high byte first, and the extra byte makes room for the odd length
        // passed below.
        std::unique_ptr<char[]> be(new char[2 * s.size() + 1]);
        for (size_t i = 0; i < s.size(); ++i) {
            be[2 * i] = char(s[i] >> 8);
            be[2 * i + 1] = char(s[i] & 0xff);
        }
        uiter_setUTF16BE(&it, be.get(), 2 * n + 1);  // the odd byte is ignored
        checkAgainst(it, s, rng, "UTF-16BE");

        UnicodeString str(UC(s.data()), n);
        uiter_setReplaceable(&it, &str);
        checkAgainst(it, s, rng, "Replaceable");

        StringCharacterIterator chars(str);
        uiter_setCharacterIterator(&it, &chars);
        checkAgainst(it, s, rng, "CharacterIterator");
    }
}

TEST(UCharIterator, UTF8CountsUTF16UnitsAndReadsIllFormedBytesAsFFFD) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        std::string s = randomUTF8(rng, rng() % 120);
        int32_t n = int32_t(s.size());
        std::unique_ptr<char[]> exact(new char[s.size()]);
        std::copy(s.begin(), s.end(), exact.get());
        // Expected positions and units are those of the decoded text in UTF-16, although the
        // iterator reads bytes: a four-byte character counts as two units, and an ill-formed
        // subpart as one U+FFFD.
        std::u16string units = toUTF16(decodeUTF8(s));
        UCharIterator it;
        uiter_setUTF8(&it, exact.get(), n);
        checkAgainst(it, units, rng, "UTF-8");

        // A state after every unit, restored in random order, reproduces position and unit.
        std::vector<uint32_t> states;
        it.move(&it, 0, UITER_START);
        // One state is saved before the first unit and one after each successful next(), so there
        // are units.size() + 1 of them and states[k] belongs to unit index k.
        do states.push_back(uiter_getState(&it));
        while (it.next(&it) >= 0);
        ASSERT_EQ(states.size(), units.size() + 1);
        for (int i = 0; i < 40; ++i) {
            size_t k = rng() % states.size();
            UErrorCode status = U_OK;
            uiter_setState(&it, states[k], &status);
            ASSERT_EQ(status, U_OK);
            EXPECT_EQ(it.current(&it), k < units.size() ? UChar32(units[k]) : U_SENTINEL);
            // Asking for the index only half of the time also exercises previous() while the index
            // is still unknown after the restore.
            if (rng() % 2) {
                EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), int32_t(k));
            }
            EXPECT_EQ(it.previous(&it), k > 0 ? UChar32(units[k - 1]) : U_SENTINEL);
        }
    }
}

// A UTF-8 state is the byte offset shifted left by one, with the low bit set when the iterator
// stands between the two units of a supplementary character; the offset then already points after
// its four bytes. U+1F600 fills bytes 3 to 6, so (7 << 1) | 1 = 15 means its trail at index 3,
// while 7 << 1 = 14 means 'b' at index 4. Offset 8 is the end and still valid; 9 is out of bounds.
TEST(UCharIterator, UTF8StatesAreChecked) {
    // "a" U+00E9 U+1F600 "b": bytes 61 | C3 A9 | F0 9F 98 80 | 62
    const char text[] = "a\xc3\xa9\xf0\x9f\x98\x80" "b";
    const struct {
        uint32_t state;
        UErrorCode status;
        UChar32 current;  // when accepted
        int32_t index;
    } cases[] = {
        {0, U_OK, 'a', 0},
        {1 << 1, U_OK, 0xe9, 1},
        {3 << 1, U_OK, 0xd83d, 2},
        {(7 << 1) | 1, U_OK, 0xde00, 3},   // between the two units of U+1F600
        {7 << 1, U_OK, 'b', 4},
        {8 << 1, U_OK, U_SENTINEL, 5},
        {2 << 1, U_ERR_ILLEGAL_ARGUMENT, 0, 0},        // inside U+00E9
        {5 << 1, U_ERR_ILLEGAL_ARGUMENT, 0, 0},        // inside U+1F600
        {(3 << 1) | 1, U_ERR_ILLEGAL_ARGUMENT, 0, 0},  // not after a 4-byte character
        {(1 << 1) | 1, U_ERR_ILLEGAL_ARGUMENT, 0, 0},
        {(8 << 1) | 1, U_ERR_ILLEGAL_ARGUMENT, 0, 0},
        {9 << 1, U_ERR_INDEX_OUT_OF_BOUNDS, 0, 0},
        {UITER_NO_STATE, U_ERR_INDEX_OUT_OF_BOUNDS, 0, 0},
    };
    for (const auto& c : cases) {
        UCharIterator it;
        uiter_setUTF8(&it, text, -1);
        it.next(&it);  // away from the start, so that a refused state shows it changed nothing
        UErrorCode status = U_OK;
        uiter_setState(&it, c.state, &status);
        EXPECT_EQ(status, c.status) << c.state;
        if (c.status == U_OK) {
            EXPECT_EQ(it.current(&it), c.current) << c.state;
            EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), c.index) << c.state;
            // An accepted state must come back unchanged when it is read again.
            EXPECT_EQ(uiter_getState(&it), c.state);
        } else {
            // After a refusal the iterator still stands where next() left it, on U+00E9 at index
            // 1.
            EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), 1);
            EXPECT_EQ(it.current(&it), 0xe9);
        }
    }
    UCharIterator it;
    uiter_setUTF8(&it, text, -1);
    // A status that already holds a failure makes the restore do nothing: the code is kept and the
    // iterator stays on 'a'.
    UErrorCode status = U_ERR_PARSE;
    uiter_setState(&it, 7 << 1, &status);
    EXPECT_EQ(status, U_ERR_PARSE);
    EXPECT_EQ(it.current(&it), 'a');
    // Right after a restore the index is unknown to moves, yet getIndex computes it.
    status = U_OK;
    uiter_setState(&it, 3 << 1, &status);
    // Byte offset 3 is unit index 2. The move does reach the trail at index 3 but cannot say so
    // yet; getIndex() then works the index out, and the next move can report 4.
    EXPECT_EQ(it.move(&it, 1, UITER_CURRENT), UITER_UNKNOWN_INDEX);
    EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), 3);
    EXPECT_EQ(it.move(&it, 1, UITER_CURRENT), 4);
}

// The range is [2, 8) in a text of 10 units. ZERO and LENGTH count from the ends of the whole
// text, START and LIMIT from those of the range, and each result is pinned to the range: -3 from
// LENGTH gives 7, but -1 gives 9 and is pinned to 8.
TEST(UCharIterator, OriginsOfAnIteratedRange) {
    UnicodeString text(u"0123456789");
    StringCharacterIterator chars(text, 2, 8, 5);
    UCharIterator it;
    uiter_setCharacterIterator(&it, &chars);
    const struct {
        int32_t delta;
        UCharIteratorOrigin origin;
        int32_t index;
    } moves[] = {
        {0, UITER_CURRENT, 5}, {1, UITER_START, 3},  {-1, UITER_LIMIT, 7}, {4, UITER_ZERO, 4},
        {1, UITER_ZERO, 2},    {-3, UITER_LENGTH, 7}, {-1, UITER_LENGTH, 8}, {99, UITER_CURRENT, 8},
        {-99, UITER_CURRENT, 2},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(it.move(&it, m.delta, m.origin), m.index);
        // The wrapper moves the character iterator itself, so both must report the same position
        // after each move.
        EXPECT_EQ(chars.getIndex(), m.index);
    }
    EXPECT_EQ(it.getIndex(&it, UITER_START), 2);
    EXPECT_EQ(it.getIndex(&it, UITER_LIMIT), 8);
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), 10);
    EXPECT_EQ(it.getIndex(&it, UITER_ZERO), 0);
    UErrorCode status = U_OK;
    // For this kind the state is the plain index. Both 9 and 1 lie within the text but outside the
    // range, and must be refused rather than pinned as a move would be.
    uiter_setState(&it, 9, &status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    status = U_OK;
    uiter_setState(&it, 1, &status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    status = U_OK;
    uiter_setState(&it, 6, &status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(it.current(&it), '6');
    it.move(&it, 0, UITER_LIMIT);
    // The text has a unit at index 8, but it lies past the range, so the read must give the
    // sentinel.
    EXPECT_EQ(it.current(&it), U_SENTINEL);
    EXPECT_EQ(it.next(&it), U_SENTINEL);
    EXPECT_EQ(it.previous(&it), '7');
}

TEST(UCharIterator, NullAndTerminatedTexts) {
    UCharIterator it;
    // A null text is set up as an empty one whatever length is given; the iterator's functions can
    // still be called.
    uiter_setString(&it, nullptr, 5);
    EXPECT_EQ(it.next(&it), U_SENTINEL);
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), 0);
    // Only -1 asks for a search for the terminator; a lower length gives empty text.
    uiter_setString(&it, UC(u"ab"), -3);
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), 0);
    uiter_setString(&it, UC(u"ab\U0001F600"), -1);
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), 4);
    // The bytes pair up as 00 61, 01 00, 00 00. The zeros at offsets 3 and 4 belong to different
    // units, so a search that ignored alignment would stop too early and lose U+0100.
    uiter_setUTF16BE(&it, "\0a\x01\0\0\0x", -1);  // stops at the zero pair at an even offset
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), 2);
    EXPECT_EQ(it.next(&it), 'a');
    EXPECT_EQ(it.next(&it), 0x100);
    uiter_setUTF8(&it, "h\xc3\xa9", -1);
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), 2);
    uiter_setUTF8(&it, nullptr, 4);
    EXPECT_FALSE(it.hasNext(&it));
    uiter_setReplaceable(&it, nullptr);
    EXPECT_EQ(it.current(&it), U_SENTINEL);
    uiter_setCharacterIterator(&it, nullptr);
    EXPECT_EQ(it.previous(&it), U_SENTINEL);
    uiter_setString(nullptr, UC(u"x"), 1);  // ignored

    // The uiter_ functions must cope with a null iterator: reads give their sentinel values, while
    // setState reports an illegal argument.
    EXPECT_EQ(uiter_getState(nullptr), UITER_NO_STATE);
    EXPECT_EQ(uiter_next32(nullptr), U_SENTINEL);
    UErrorCode status = U_OK;
    uiter_setState(nullptr, 0, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    uiter_setString(&it, UC(u"xyz"), 3);
    // An iterator may come without state functions. That is told apart from a bad argument:
    // getState gives UITER_NO_STATE and setState reports U_ERR_UNSUPPORTED.
    it.getState = nullptr;
    it.setState = nullptr;
    EXPECT_EQ(uiter_getState(&it), UITER_NO_STATE);
    status = U_OK;
    uiter_setState(&it, 0, &status);
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);
}

}  // namespace
