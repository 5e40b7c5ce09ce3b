/*
 * Checks UTrie2 by applying the same range writes to a trie and to a plain array, then comparing
 * the two through single lookups, text iteration in both directions and enumeration. A trie is
 * filled first, then frozen at a value width, and after that it can be serialised and reopened
 * from its bytes; writes after the freeze fail. One status variable runs through such a chain, and
 * a failure left in it stops the calls that follow, so the tests reset it after an expected error.
 * Further tests cover highStart, error codes and damaged serialised bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "trie_model.h"
#include "utrie2.h"

namespace {

constexpr uint32_t kInitial = 3;
// Fits in 16 bits, so lookups of both widths can return it unchanged for code points out of range.
constexpr uint32_t kError = 0xEEEE;

// Both ends are inclusive: the range that reaches the last code point ends at 0x10FFFF.
struct Range {
    UChar32 start, end;
    uint32_t value;
};

std::vector<Range> enumerate(const UTrie2* trie) {
    std::vector<Range> ranges;
    // The callback is a plain function pointer, so the lambda captures nothing and gets the vector
    // through the context pointer. Returning TRUE keeps the enumeration going.
    utrie2_enum(trie, nullptr, [](const void* context, UChar32 start, UChar32 end, uint32_t v) -> UBool {
        static_cast<std::vector<Range>*>(const_cast<void*>(context))->push_back({start, end, v});
        return TRUE;
    }, &ranges);
    return ranges;
}

// Requires the ranges to cover 0 to 0x10FFFF without gap or overlap and to be maximal: two
// neighbours with equal values should have been reported as one range. The values are then
// compared one code point at a time.
void expectRangesMatch(const std::vector<Range>& ranges, const TrieModel& model) {
    ASSERT_FALSE(ranges.empty());
    EXPECT_EQ(ranges.front().start, 0);
    EXPECT_EQ(ranges.back().end, 0x10FFFF);
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0) {
            ASSERT_EQ(ranges[i].start, ranges[i - 1].end + 1);
            ASSERT_NE(ranges[i].value, ranges[i - 1].value);
        }
        for (UChar32 c = ranges[i].start; c <= ranges[i].end; ++c) ASSERT_EQ(ranges[i].value, model[c]) << std::hex << c;
    }
}

// Text of random code points, paired and unpaired surrogates among them.
std::vector<UChar> randomText(std::vector<UChar32>& codePoints) {
    // The fixed seed gives the same text on each run, so a failure can be repeated.
    std::mt19937 rng(99);
    std::vector<UChar> text;
    for (int i = 0; i < 5000; ++i) {
        UChar32 c;
        switch (rng() % 5) {
            case 0: c = UChar32(rng() % 0x100); break;
            // This case can yield surrogates, which is where the unpaired ones come from.
            case 1: c = UChar32(rng() % 0x10000); break;
            case 2: c = 0x10000 + UChar32(rng() % 0x100000); break;
            default: c = 0x4E00 + UChar32(rng() % 0x100); break;
        }
        // A lead then a trail would read as a pair: keep lone surrogates from touching.
        if (c >= 0xD800 && c < 0xE000) {
            if (!text.empty() && (text.back() & 0xFC00) == 0xD800) continue;
            if (c < 0xDC00) {
                // A lone lead is followed at once by 0x41, so a trail drawn next cannot turn it
                // into a pair. Both units are recorded as code points of their own, keeping the
                // expected list in step with what the iteration macros return.
                text.push_back(UChar(c));
                codePoints.push_back(c);
                text.push_back(0x41);
                codePoints.push_back(0x41);
                continue;
            }
        }
        if (c >= 0xDC00 && c < 0xE000 && !text.empty() && (text.back() & 0xFC00) == 0xD800) continue;
        if (c >= 0x10000) {
            // 0xD7C0 is 0xD800 minus 0x40, the 0x10000 offset shifted right by 10. For 0x1F600 the
            // shift gives 0x7D, so the lead is 0xD83D, and the low ten bits 0x200 give the trail
            // 0xDE00.
            text.push_back(UChar(0xD7C0 + (c >> 10)));
            text.push_back(UChar(0xDC00 | (c & 0x3FF)));
        } else {
            text.push_back(UChar(c));
        }
        codePoints.push_back(c);
    }
    return text;
}

// The parameter is the value width given to the freeze. It also bounds the random values and
// selects the 16-bit or 32-bit macros.
class Trie2RoundTrip : public ::testing::TestWithParam<UTrie2ValueBits> {
protected:
    void SetUp() override {
        UErrorCode status = U_OK;
        trie_ = utrie2_open(kInitial, kError, &status);
        ASSERT_EQ(status, U_OK);
        // Values are drawn modulo this bound, so with 0x10000 the largest is 0xFFFF and the 16-bit
        // freeze cannot fail on a value that is too wide.
        const uint32_t maxValue = GetParam() == UTRIE2_16_VALUE_BITS ? 0x10000 : 0xFFFFFFFF;
        for (const RangeOp& op : randomRanges(5150, 700, maxValue, kInitial)) {
            // The model's limit is exclusive and the trie's end inclusive, hence the minus one. A
            // limit of 0x110000 becomes 0x10FFFF, the last one accepted.
            utrie2_setRange32(trie_, op.start, op.limit - 1, op.value, op.overwrite, &status);
            model_.setRange(op.start, op.limit, op.value, op.overwrite);
        }
        // Different values on the last two code points leave no run of equal values at the top to
        // cut off, which is why the frozen trie's highStart must be 0x110000.
        utrie2_set32(trie_, 0x10FFFE, 1, &status);
        utrie2_set32(trie_, 0x10FFFF, 2, &status);
        model_.setRange(0x10FFFE, 0x10FFFF, 1, true);
        model_.setRange(0x10FFFF, 0x110000, 2, true);
        ASSERT_EQ(status, U_OK);
    }
    void TearDown() override { utrie2_close(trie_); }

    // Expects a frozen trie, since the macros read the arrays that freezing lays out. The function
    // and the macro of the chosen width must both agree with the model.
    void expectAllValues(const UTrie2* trie) {
        const bool is16 = GetParam() == UTRIE2_16_VALUE_BITS;
        for (UChar32 c = 0; c < 0x110000; ++c) {
            ASSERT_EQ(utrie2_get32(trie, c), model_[c]) << std::hex << c;
            ASSERT_EQ(is16 ? UTRIE2_GET16(trie, c) : UTRIE2_GET32(trie, c), model_[c]) << std::hex << c;
        }
        const UChar32 outside[] = {-1, 0x110000, 0x7FFFFFFF};
        for (UChar32 c : outside) {
            EXPECT_EQ(utrie2_get32(trie, c), kError);
            EXPECT_EQ(is16 ? UTRIE2_GET16(trie, c) : UTRIE2_GET32(trie, c), kError);
        }
        std::vector<UChar32> codePoints;
        std::vector<UChar> text = randomText(codePoints);
        const UChar* src = text.data();
        const UChar* limit = src + text.size();
        size_t i = 0;
        while (src < limit) {
            UChar32 c;
            uint32_t v;
            if (is16) {
                UTRIE2_U16_NEXT16(trie, src, limit, c, v);
            } else {
                UTRIE2_U16_NEXT32(trie, src, limit, c, v);
            }
            // Guards the index into codePoints in case the macro splits a pair and so returns more
            // code points than were written.
            ASSERT_LT(i, codePoints.size());
            ASSERT_EQ(c, codePoints[i]);
            ASSERT_EQ(v, model_[c]) << std::hex << c;
            ++i;
        }
        EXPECT_EQ(i, codePoints.size());
        // The forward loop left src at the end and i at the number of code points. The backward
        // walk starts from both and has to bring them to zero together.
        const UChar* start = text.data();
        while (src > start) {
            UChar32 c;
            uint32_t v;
            if (is16) {
                UTRIE2_U16_PREV16(trie, start, src, c, v);
            } else {
                UTRIE2_U16_PREV32(trie, start, src, c, v);
            }
            ASSERT_EQ(c, codePoints[--i]);
            ASSERT_EQ(v, model_[c]) << std::hex << c;
        }
        EXPECT_EQ(i, 0u);
    }

    UTrie2* trie_ = nullptr;
    TrieModel model_{kInitial};
};

TEST_P(Trie2RoundTrip, BuildingFrozenAndSerialisedAgree) {
    expectRangesMatch(enumerate(trie_), model_);
    UErrorCode status = U_OK;
    utrie2_freeze(trie_, GetParam(), &status);
    ASSERT_EQ(status, U_OK);
    ASSERT_TRUE(utrie2_isFrozen(trie_));
    EXPECT_EQ(utrie2_getValueBits(trie_), GetParam());
    EXPECT_EQ(trie_->highStart, 0x110000);
    expectAllValues(trie_);
    expectRangesMatch(enumerate(trie_), model_);

    // Asking with no buffer yields the size in bytes and an overflow error, which is cleared
    // before the real call.
    int32_t size = utrie2_serialize(trie_, nullptr, 0, &status);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    std::vector<uint32_t> bytes(size_t(size) / 4);
    status = U_OK;
    ASSERT_EQ(utrie2_serialize(trie_, bytes.data(), size, &status), size);
    int32_t actual = 0;
    // The length may be larger than the trie needs; actual receives the bytes that belong to it.
    UTrie2* read = utrie2_openFromSerialized(GetParam(), bytes.data(), size + 64, &actual, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(actual, size);
    expectAllValues(read);
    // The source trie is closed and its bytes are zeroed before the copy is read, so the copy is
    // checked with nothing of its source left.
    UTrie2* copy = utrie2_clone(read, &status);
    utrie2_close(read);
    bytes.assign(bytes.size(), 0);  // the clone owns its bytes
    expectAllValues(copy);
    utrie2_close(copy);
}

INSTANTIATE_TEST_SUITE_P(Widths, Trie2RoundTrip, ::testing::Values(UTRIE2_16_VALUE_BITS, UTRIE2_32_VALUE_BITS));

TEST(Trie2, HighStartCutsTheUnusedPlanes) {
    UErrorCode status = U_OK;
    UTrie2* trie = utrie2_open(0, kError, &status);
    utrie2_setRange32(trie, 0x100, 0x2FF, 1, TRUE, &status);
    utrie2_freeze(trie, UTRIE2_16_VALUE_BITS, &status);
    ASSERT_EQ(status, U_OK);
    // The set values end at 0x2FF, yet highStart is 0x10000: the BMP keeps its full index, and
    // just the supplementary part is dropped.
    EXPECT_EQ(trie->highStart, 0x10000);
    EXPECT_EQ(trie->indexLength, UTRIE2_BMP_INDEX_LENGTH);
    EXPECT_EQ(UTRIE2_GET16(trie, 0x10FFFF), 0);
    EXPECT_EQ(UTRIE2_GET16(trie, 0x200), 1);
    utrie2_close(trie);

    trie = utrie2_open(0, kError, &status);
    utrie2_set32(trie, 0x20001, 9, &status);
    utrie2_setRange32(trie, 0x30000, 0x10FFFF, 4, TRUE, &status);
    utrie2_freeze(trie, UTRIE2_32_VALUE_BITS, &status);
    ASSERT_EQ(status, U_OK);
    // From 0x30000 up the value is 4 throughout, so that tail shrinks to the single highValue. The
    // reads at 0x2FFFF and 0x30000 test both sides of the cut.
    EXPECT_EQ(trie->highStart, 0x30000);
    EXPECT_EQ(trie->highValue, 4u);
    EXPECT_EQ(UTRIE2_GET32(trie, 0x20001), 9u);
    EXPECT_EQ(UTRIE2_GET32(trie, 0x2FFFF), 0u);
    EXPECT_EQ(UTRIE2_GET32(trie, 0x30000), 4u);
    utrie2_close(trie);
}

TEST(Trie2, StateAndArgumentErrors) {
    UErrorCode status = U_OK;
    UTrie2* trie = utrie2_open(0, kError, &status);
    // A negative start, an end before the start, and an end one past 0x10FFFF. Because ends are
    // inclusive, an end equal to the start would be a valid single code point.
    const struct {
        UChar32 start, end;
    } bad[] = {{-1, 3}, {5, 4}, {0, 0x110000}};
    for (const auto& r : bad) {
        status = U_OK;
        utrie2_setRange32(trie, r.start, r.end, 1, TRUE, &status);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT) << r.start;
    }
    status = U_OK;
    // Serialising needs a frozen trie; before that it returns 0 with a state error.
    EXPECT_EQ(utrie2_serialize(trie, nullptr, 0, &status), 0);
    EXPECT_EQ(status, U_ERR_INVALID_STATE);
    // A 16-bit trie cannot hold a wider value; the trie stays buildable.
    status = U_OK;
    utrie2_set32(trie, 0x1F600, 0x12345, &status);
    utrie2_freeze(trie, UTRIE2_16_VALUE_BITS, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_FALSE(utrie2_isFrozen(trie));
    status = U_OK;
    utrie2_freeze(trie, UTRIE2_COUNT_VALUE_BITS, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    utrie2_freeze(trie, UTRIE2_32_VALUE_BITS, &status);
    EXPECT_EQ(status, U_OK);
    // Freezing again at the same width succeeds and changes nothing, while asking for the other
    // width is a state error.
    utrie2_freeze(trie, UTRIE2_32_VALUE_BITS, &status);
    EXPECT_EQ(status, U_OK);
    utrie2_freeze(trie, UTRIE2_16_VALUE_BITS, &status);
    EXPECT_EQ(status, U_ERR_INVALID_STATE);
    status = U_OK;
    utrie2_set32(trie, 0x41, 1, &status);
    EXPECT_EQ(status, U_ERR_NO_WRITE_PERMISSION);
    // The wide value has survived the refused 16-bit freeze and the refused write.
    EXPECT_EQ(UTRIE2_GET32(trie, 0x1F600), 0x12345u);
    // An incoming failure is kept and nothing happens.
    status = U_ERR_PARSE;
    EXPECT_EQ(utrie2_open(0, 0, &status), nullptr);
    EXPECT_EQ(utrie2_clone(trie, &status), nullptr);
    EXPECT_EQ(status, U_ERR_PARSE);
    utrie2_close(trie);

    status = U_OK;
    trie = utrie2_open(0x10000, 0, &status);
    utrie2_freeze(trie, UTRIE2_16_VALUE_BITS, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);  // the initial value is too wide
    utrie2_close(trie);
}

TEST(Trie2, CloneWhileBuildingIsIndependent) {
    UErrorCode status = U_OK;
    UTrie2* trie = utrie2_open(0, kError, &status);
    utrie2_setRange32(trie, 0x3000, 0x30FF, 2, TRUE, &status);
    UTrie2* copy = utrie2_clone(trie, &status);
    utrie2_set32(copy, 0x3000, 7, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(utrie2_get32(trie, 0x3000), 2u);
    EXPECT_EQ(utrie2_get32(copy, 0x3000), 7u);
    // The write at 0x3000 must change that one code point and not the rest of the range it was set
    // with.
    EXPECT_EQ(utrie2_get32(copy, 0x30FF), 2u);
    utrie2_close(copy);
    utrie2_close(trie);
}

// Returns the bytes of a small frozen 16-bit trie with one Latin-1 range and one supplementary
// value, as raw material for the damaged forms.
std::vector<uint32_t> smallTrie2() {
    UErrorCode status = U_OK;
    UTrie2* trie = utrie2_open(0, kError, &status);
    utrie2_setRange32(trie, 0x40, 0x5F, 9, TRUE, &status);
    utrie2_set32(trie, 0x1F600, 3, &status);
    utrie2_freeze(trie, UTRIE2_16_VALUE_BITS, &status);
    std::vector<uint32_t> bytes(size_t(utrie2_serialize(trie, nullptr, 0, &status)) / 4);
    status = U_OK;
    utrie2_serialize(trie, bytes.data(), int32_t(bytes.size() * 4), &status);
    utrie2_close(trie);
    return bytes;
}

TEST(Trie2Serialized, RejectsCorruptForms) {
    const std::vector<uint32_t> good = smallTrie2();
    const int32_t size = int32_t(good.size() * 4);
    // Words 2 and 4 lie at byte offsets 8 and 16, the same fields the index length and highStart
    // cases overwrite.
    const uint32_t indexLength = good[2];
    const uint32_t highStart = good[4];
    // 0x1F600 is the highest set code point, and highStart is the next multiple of 0x800 above it.
    ASSERT_EQ(highStart, 0x1F800u);
    // Byte offset of the first index entry after the BMP part: a header of 32 bytes, then two
    // bytes per entry.
    const int32_t suppEntry = 32 + 2 * UTRIE2_BMP_INDEX_LENGTH;
    const struct {
        const char* what;
        int32_t byteOffset;
        uint32_t value;
        int width;
        int32_t length;  // 0: the full size; -2: none
    } cases[] = {
        {"empty", -1, 0, 0, -2},
        {"header only", -1, 0, 0, 32},
        {"one byte short", -1, 0, 0, size - 1},
        {"magic", 0, 0x3252544F ^ 1, 4, 0},
        {"header size", 4, 24, 2, 0},
        {"version", 6, 0, 1, 0},
        {"value width", 7, 2, 1, 0},
        {"index too short for highStart", 8, UTRIE2_BMP_INDEX_LENGTH, 4, 0},
        {"index not whole blocks", 8, indexLength - 1, 4, 0},
        {"index beyond 16 bits", 8, 0x10000 + 32, 4, 0},
        {"data too short", 12, 16, 4, 0},
        {"data huge", 12, 0x7FFFFFFC, 4, 0},
        {"highStart unaligned", 16, 0x20001, 4, 0},
        {"highStart below planes", 16, 0x8000, 4, 0},
        {"highStart beyond", 16, 0x110800, 4, 0},
        {"BMP entry beyond the data", 32 + 2 * 0x4E0, 0xFFFF, 2, 0},
        {"second part points into itself", suppEntry, UTRIE2_BMP_INDEX_LENGTH, 2, 0},
        {"second part beyond the index", suppEntry + 2 * 30, 0xFFF0, 2, 0},
        {"block entry beyond the data", 32 + 2 * int32_t(indexLength - 1), 0xFFFF, 2, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> bytes = good;
        // Copies the first width bytes of value, which on a little-endian machine are its low
        // ones. A negative offset leaves the bytes as they are, for cases that vary the length
        // alone.
        if (c.byteOffset >= 0) memcpy(reinterpret_cast<uint8_t*>(bytes.data()) + c.byteOffset, &c.value, size_t(c.width));
        UErrorCode status = U_OK;
        int32_t length = c.length == 0 ? size : c.length == -2 ? 0 : c.length;
        EXPECT_EQ(utrie2_openFromSerialized(UTRIE2_16_VALUE_BITS, bytes.data(), length, nullptr, &status), nullptr)
            << c.what;
        EXPECT_EQ(status, U_ERR_INVALID_FORMAT) << c.what;
    }
    UErrorCode status = U_OK;
    // Undamaged 16-bit bytes opened as 32-bit are a format error, whereas a width that does not
    // exist is an argument error, tested next.
    EXPECT_EQ(utrie2_openFromSerialized(UTRIE2_32_VALUE_BITS, good.data(), size, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    // The third entry is misaligned by two bytes; its length is cut by four so that it still ends
    // inside the buffer.
    const struct {
        const void* data;
        int32_t length;
        UTrie2ValueBits bits;
    } badArgs[] = {
        {nullptr, size, UTRIE2_16_VALUE_BITS},
        {good.data(), -1, UTRIE2_16_VALUE_BITS},
        {reinterpret_cast<const uint8_t*>(good.data()) + 2, size - 4, UTRIE2_16_VALUE_BITS},
        {good.data(), size, UTRIE2_COUNT_VALUE_BITS},
    };
    for (const auto& a : badArgs) {
        status = U_OK;
        EXPECT_EQ(utrie2_openFromSerialized(a.bits, a.data, a.length, nullptr, &status), nullptr);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    }
    status = U_OK;
    // The untouched bytes still open and read correctly, so the failures above came from the
    // changes made to the copies.
    UTrie2* trie = utrie2_openFromSerialized(UTRIE2_16_VALUE_BITS, good.data(), size, nullptr, &status);
    ASSERT_NE(trie, nullptr);
    EXPECT_EQ(UTRIE2_GET16(trie, 0x1F600), 3);
    EXPECT_EQ(UTRIE2_GET16(trie, 0x50), 9);
    utrie2_close(trie);
}

}  // namespace
