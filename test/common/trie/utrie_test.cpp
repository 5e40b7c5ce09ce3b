/*
 * Checks the older UTrie by filling a builder and an array model with the same ranges, serialising
 * the builder and reading the bytes back through macros, raw arithmetic and enumeration.
 * Supplementary values are reached through folding: at serialisation a callback gives a lead
 * surrogate with data behind it a value holding an index offset, and the reader's getFoldingOffset
 * recovers that offset, so the two must match. The reader is used while the byte vector is still
 * alive. Other tests damage the bytes, probe arguments and buffer sizes, and exercise the
 * builder's block storage.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "trie_model.h"
#include "utrie.h"

// Defined in a C source, so it needs C linkage here. A non-zero result is the number of the check
// that failed, and it appears in the failure message.
extern "C" int trie_c_round_trip(void);

namespace {

TEST(TrieFromC, HeadersAndMacrosWorkInC) { EXPECT_EQ(trie_c_round_trip(), 0); }

// Collation-style values: unset code points read "not found", folded leads carry tag 5 and
// the folding offset in their low 24 bits.
constexpr uint32_t kInitial = 0xF0000000;
// Value of a lead surrogate with no data behind it. Its top byte differs from the folding tag, so
// taggedOffset reads it as offset 0, meaning no data.
constexpr uint32_t kLeadTag = 0xF7000000;
constexpr uint32_t kFoldTag = 0xF5000000;

// Folding callback for the 1024 code points behind one lead surrogate. If one of them differs from
// the initial value it returns the tag joined with the offset; otherwise it returns 0, and the
// lead keeps the value it had.
uint32_t foldTagged(UNewTrie* trie, UChar32 start, int32_t offset) {
    for (UChar32 c = start; c < start + 0x400;) {
        UBool inBlockZero = FALSE;
        uint32_t v = utrie_get32(trie, c, &inBlockZero);
        if (inBlockZero) {
            // A block that was not written shares block 0 and can be skipped whole. The start is a
            // multiple of 0x400 and single steps happen just inside allocated blocks, so this jump
            // goes from one block start to the next.
            c += UTRIE_DATA_BLOCK_LENGTH;
        } else if (v != kInitial) {
            return kFoldTag | uint32_t(offset);
        } else {
            ++c;
        }
    }
    return 0;
}

// Inverse of foldTagged, installed as getFoldingOffset. 0xF5000820 gives 0x820, while a value with
// another top byte gives 0, which the lookup treats as no folded data.
int32_t taggedOffset(uint32_t v) { return (v & 0xFF000000) == kFoldTag ? int32_t(v & 0xFFFFFF) : 0; }

// Copying the bytes avoids alignment and aliasing trouble. The result is in the machine's own byte
// order.
uint32_t le32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
uint16_t le16(const uint8_t* p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

// A random 32-bit trie and its model; the lead surrogates start with their own value.
class TrieRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        // The model has to repeat the lead surrogate value given here, as the builder reports it
        // for 0xD800 to 0xDBFF from the start.
        trie_ = utrie_open(nullptr, nullptr, 0x40000, kInitial, kLeadTag, TRUE);
        ASSERT_NE(trie_, nullptr);
        model_.setRange(0xD800, 0xDC00, kLeadTag, true);
        // Values are drawn below 0xF0000000, so apart from the initial value itself no written
        // value can be mistaken for one of the tagged ones.
        for (const RangeOp& op : randomRanges(20240601, 600, 0xF0000000, kInitial)) {
            // Lead surrogate values are the folding's business: keep ours out of them.
            if (op.start < 0xDC00 && op.limit > 0xD800) continue;
            // Both limits are exclusive, so the range passes through unchanged.
            ASSERT_TRUE(utrie_setRange32(trie_, op.start, op.limit, op.value, op.overwrite));
            model_.setRange(op.start, op.limit, op.value, op.overwrite);
        }
        // Puts data on the last code point, behind the last lead surrogate 0xDBFF, so folding and
        // lookup are tested up to the very end.
        ASSERT_TRUE(utrie_set32(trie_, 0x10FFFF, 77));
        model_.setRange(0x10FFFF, 0x110000, 77, true);
        UErrorCode status = U_OK;
        // The size request takes the same folding callback as the real call, because folded index
        // blocks count towards the size. It ends with an overflow error, which is cleared before
        // writing.
        int32_t size = utrie_serialize(trie_, nullptr, 0, foldTagged, FALSE, &status);
        ASSERT_EQ(status, U_ERR_BUFFER_OVERFLOW);
        bytes_.assign(size_t(size) / 4, 0);
        status = U_OK;
        ASSERT_EQ(utrie_serialize(trie_, bytes_.data(), size, foldTagged, FALSE, &status), size);
        ASSERT_EQ(status, U_OK);
        ASSERT_EQ(utrie_unserialize(&read_, bytes_.data(), size, &status), size);
        ASSERT_EQ(status, U_OK);
        // Set after unserialising has filled in read_. It must be the counterpart of foldTagged,
        // or lookups through a pair would take the whole tagged value for an offset.
        read_.getFoldingOffset = taggedOffset;
    }
    void TearDown() override { utrie_close(trie_); }

    uint32_t expectedLeadValue(int32_t lead) const { return model_.leadHasData(lead) ? kFoldTag : model_[lead]; }

    UNewTrie* trie_ = nullptr;
    TrieModel model_{kInitial};
    std::vector<uint32_t> bytes_;
    UTrie read_;
};

TEST_F(TrieRoundTrip, EveryCodePointReadsBack) {
    for (int32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xDC00) {
            // A lead surrogate is looked up here as a single code unit. With data behind it the
            // value is the tagged offset, so the model's own entry for that lead no longer
            // applies.
            uint32_t v = UTRIE_GET32_FROM_LEAD(&read_, c);
            if (model_.leadHasData(c)) {
                ASSERT_EQ(v & 0xFF000000, kFoldTag) << std::hex << c;
                // Folded index blocks are placed after the BMP index, so a smaller offset would
                // point into BMP entries.
                ASSERT_GE(taggedOffset(v), UTRIE_BMP_INDEX_LENGTH);
            } else {
                ASSERT_EQ(v, model_[c]) << std::hex << c;
            }
            continue;
        }
        ASSERT_EQ(UTRIE_GET32_FROM_LEAD(&read_, c), model_[c]) << std::hex << c;
        ASSERT_EQ(UTRIE_GET32(&read_, c), model_[c]) << std::hex << c;
    }
    for (int32_t c = 0x10000; c < 0x110000; ++c) {
        // 0x10000 gives 0xD800 and 0xDC00; 0x10FFFF gives 0xD7C0 + 0x43F = 0xDBFF and 0xDFFF.
        UChar lead = UChar(0xD7C0 + (c >> 10)), trail = UChar(0xDC00 | (c & 0x3FF));
        ASSERT_EQ(UTRIE_GET32_FROM_PAIR(&read_, lead, trail), model_[c]) << std::hex << c;
        ASSERT_EQ(UTRIE_GET32(&read_, c), model_[c]) << std::hex << c;
    }
    // This trie has no separate error value: code points out of range read as the initial value.
    EXPECT_EQ(UTRIE_GET32(&read_, -1), kInitial);
    EXPECT_EQ(UTRIE_GET32(&read_, 0x110000), kInitial);
    // The table exists because the builder was opened with linear Latin-1 data; it is indexed
    // directly by code point, without the index.
    const uint32_t* latin1 = utrie_getLatin1Data32(&read_);
    ASSERT_NE(latin1, nullptr);
    for (int32_t c = 0; c < 0x100; ++c) EXPECT_EQ(latin1[c], model_[c]);
}

// Walks the serialised layout without the macros: a 24-byte header with the index length at byte
// 8, the 16-bit index, then the 32-bit data. A change to the format that the macros would hide
// shows up here.
TEST_F(TrieRoundTrip, RawArithmeticOnTheBytesAgreesWithTheModel) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes_.data());
    ASSERT_EQ(memcmp(p, "OTRI", 4), 0);
    const uint32_t indexLength = le32(p + 8);
    const uint8_t* index = p + 24;
    const uint8_t* data32 = index + 2 * indexLength;
    // The index has one entry per 32 code points and stores the block's data offset divided by
    // four. For 0xE9, entry 7 holds 64; 64 << 2 is 256, and adding the low five bits, 9, gives
    // data position 265.
    auto unit = [&](uint32_t c) {
        return le32(data32 + 4 * ((uint32_t(le16(index + 2 * (c >> 5))) << 2) + (c & 0x1F)));
    };
    const int32_t table[] = {0x00, 0x41, 0xE9, 0xFF, 0x100, 0x2FFF, 0x4E00, 0x9FFF, 0xE000, 0xFFFD, 0xFFFF};
    for (int32_t c : table) EXPECT_EQ(unit(uint32_t(c)), model_[c]) << std::hex << c;
    // Block 0 fills the first 32 data entries and Latin-1 follows in order, so 0xE9 is at 32 + 233
    // = 265, the position the index also leads to.
    for (int32_t c = 0; c < 0x100; ++c) EXPECT_EQ(le32(data32 + 4 * (32 + c)), model_[c]) << std::hex << c;
    const int32_t supplementary[] = {0x10000, 0x10123, 0x13FFF, 0x1F600, 0x1FFFF, 0xE0100, 0x10F000, 0x10FFFF};
    for (int32_t c : supplementary) {
        uint32_t lead = 0xD7C0 + (uint32_t(c) >> 10), t = 0xDC00 | (uint32_t(c) & 0x3FF);
        uint32_t leadValue = unit(lead);
        // A lead without data carries no offset to follow, so the code point itself must be unset.
        if (!model_.leadHasData(int32_t(lead))) {
            EXPECT_EQ(model_[c], kInitial);
            continue;
        }
        ASSERT_EQ(leadValue & 0xFF000000, kFoldTag);
        uint32_t offset = leadValue & 0xFFFFFF;
        // The offset selects a group of 32 index entries and the trail's upper five bits pick one.
        // For 0x1F600 the trail is 0xDE00, so the entry is offset + (0x200 >> 5) = offset + 16.
        uint32_t entry = le16(index + 2 * (offset + ((t & 0x3FF) >> 5)));
        EXPECT_EQ(le32(data32 + 4 * ((entry << 2) + (t & 0x1F))), model_[c]) << std::hex << c;
    }
}

// Half-open: the last range has the limit 0x110000.
struct Range {
    UChar32 start, limit;
    uint32_t value;
};

TEST_F(TrieRoundTrip, EnumCoversEveryCodePointOnce) {
    std::vector<Range> ranges;
    // The exclusive-or shows that the mapper was applied. It is one-to-one, so different stored
    // values stay different and the expected range borders do not move.
    auto mapValue = [](const void*, uint32_t v) -> uint32_t { return v ^ 0x5A5A5A5A; };
    auto collect = [](const void* context, UChar32 start, UChar32 limit, uint32_t v) -> UBool {
        static_cast<std::vector<Range>*>(const_cast<void*>(context))->push_back({start, limit, v});
        return TRUE;
    };
    utrie_enum(&read_, mapValue, collect, &ranges);
    ASSERT_FALSE(ranges.empty());
    EXPECT_EQ(ranges.front().start, 0);
    EXPECT_EQ(ranges.back().limit, 0x110000);
    for (size_t i = 0; i < ranges.size(); ++i) {
        const Range& r = ranges[i];
        ASSERT_LT(r.start, r.limit);
        if (i > 0) {
            // Each range starts where the previous one stopped and has another value, so nothing
            // is skipped, repeated or split needlessly.
            ASSERT_EQ(r.start, ranges[i - 1].limit);
            ASSERT_NE(r.value, ranges[i - 1].value) << "ranges not maximal at " << std::hex << r.start;
        }
        for (UChar32 c = r.start; c < r.limit; ++c) {
            // Lead surrogates are enumerated with their stored unit value, which may be a folding
            // tag, so the expected value comes from the reader and not from the model.
            uint32_t expected = c >= 0xD800 && c < 0xDC00 ? UTRIE_GET32_FROM_LEAD(&read_, c) : model_[c];
            ASSERT_EQ(r.value, expected ^ 0x5A5A5A5A) << std::hex << c;
        }
    }
    // Stopping early reports nothing further.
    int calls = 0;
    utrie_enum(&read_, nullptr, [](const void* context, UChar32, UChar32, uint32_t) -> UBool {
        ++*static_cast<int*>(const_cast<void*>(context));
        return FALSE;
    }, &calls);
    EXPECT_EQ(calls, 1);
}

TEST_F(TrieRoundTrip, SerialisingLeavesTheTrieUnchangedAndRepeats) {
    // The fixture has serialised this trie twice by now. Had folding written its results back,
    // leads with data behind them would show the folding tag instead.
    for (int32_t lead = 0xD800; lead < 0xDC00; ++lead) ASSERT_EQ(utrie_get32(trie_, lead, nullptr), kLeadTag);
    UErrorCode status = U_OK;
    std::vector<uint32_t> again(bytes_.size());
    // A second serialisation must give the same bytes, which also requires the first one to have
    // left the builder's data as it was.
    ASSERT_EQ(utrie_serialize(trie_, again.data(), int32_t(again.size() * 4), foldTagged, FALSE, &status),
              int32_t(bytes_.size() * 4));
    EXPECT_EQ(again, bytes_);
    // Still modifiable afterwards.
    EXPECT_TRUE(utrie_set32(trie_, 0x4E00, 5));
    EXPECT_EQ(utrie_get32(trie_, 0x4E00, nullptr), 5u);
}

TEST_F(TrieRoundTrip, BadFoldingOffsetsReadTheInitialValue) {
    // A usable offset lies from UTRIE_BMP_INDEX_LENGTH up to, but not including, the index length.
    // These fall below it, at its end, far beyond it and under zero; the two trails select the
    // first and last entry of a group.
    const int32_t offsets[] = {0, 1, UTRIE_BMP_INDEX_LENGTH - 1, read_.indexLength, 0xFFFFFF, -5};
    for (int32_t offset : offsets) {
        EXPECT_EQ(UTRIE_GET32_FROM_OFFSET_TRAIL(&read_, offset, 0xDC00), kInitial) << offset;
        EXPECT_EQ(UTRIE_GET32_FROM_OFFSET_TRAIL(&read_, offset, 0xDFFF), kInitial) << offset;
    }
    // The largest 32-bit offset: adding the trail's entry number, 16 for 0xDE00, would not fit in
    // an int32_t.
    read_.getFoldingOffset = [](uint32_t) { return 0x7FFFFFFF; };
    EXPECT_EQ(UTRIE_GET32_FROM_PAIR(&read_, 0xD83D, 0xDE00), kInitial);
}

// The 16-bit form with the default folding pair: a folded lead's value is its offset.
TEST(Trie16, RoundTripWithDefaultFolding) {
    constexpr uint32_t initial = 0x1234;
    UNewTrie* trie = utrie_open(nullptr, nullptr, 0x40000, initial, 0, FALSE);
    ASSERT_NE(trie, nullptr);
    TrieModel model(initial);
    // The lead surrogate value passed to utrie_open is 0, so the model's leads start at 0 and not
    // at the initial value.
    model.setRange(0xD800, 0xDC00, 0, true);
    for (const RangeOp& op : randomRanges(7, 400, 0x10000, initial)) {
        if (op.start < 0xDC00 && op.limit > 0xD800) continue;
        // The added upper bits must vanish when values are cut to 16 bits. They also make a drawn
        // 0x1234 differ from the initial value while building, so it counts as set although it
        // reads back as 0x1234.
        ASSERT_TRUE(utrie_setRange32(trie, op.start, op.limit, op.value | 0xABC0000, op.overwrite));
        model.setRange(op.start, op.limit, op.value | 0xABC0000, op.overwrite);
    }
    UErrorCode status = U_OK;
    int32_t size = utrie_serialize(trie, nullptr, 0, nullptr, TRUE, &status);
    std::vector<uint32_t> bytes(size_t(size) / 4);
    status = U_OK;
    ASSERT_EQ(utrie_serialize(trie, bytes.data(), size, nullptr, TRUE, &status), size);
    UTrie read;
    ASSERT_EQ(utrie_unserialize(&read, bytes.data(), size, &status), size);
    ASSERT_EQ(status, U_OK);
    // The 16-bit form has no 32-bit data array, and this null pointer is what tells the two forms
    // apart.
    ASSERT_EQ(read.data32, nullptr);
    EXPECT_EQ(read.initialValue, initial);
    EXPECT_EQ(utrie_getLatin1Data32(&read), nullptr);
    for (int32_t c = 0; c < 0x110000; ++c) {
        // Leads hold folding offsets instead of plain values, so they are checked separately
        // below.
        if (c >= 0xD800 && c < 0xDC00) continue;
        ASSERT_EQ(UTRIE_GET16(&read, c), model[c] & 0xFFFF) << std::hex << c;
    }
    for (int32_t lead = 0xD800; lead < 0xDC00; ++lead) {
        uint32_t v = UTRIE_GET16_FROM_LEAD(&read, lead);
        if (model.leadHasData(lead)) {
            EXPECT_GE(v, uint32_t(UTRIE_BMP_INDEX_LENGTH)) << std::hex << lead;
        } else {
            EXPECT_EQ(v, 0u) << std::hex << lead;
        }
    }
    utrie_close(trie);
}

// A small valid serialised trie with a folded block, to corrupt.
std::vector<uint32_t> smallTrie() {
    // Linear Latin-1 is requested so that one of the damaged forms can break that property.
    UNewTrie* trie = utrie_open(nullptr, nullptr, 0x1000, 0, 0, TRUE);
    utrie_setRange32(trie, 0x40, 0x60, 9, TRUE);
    utrie_set32(trie, 0x1F600, 3);
    UErrorCode status = U_OK;
    int32_t size = utrie_serialize(trie, nullptr, 0, nullptr, FALSE, &status);
    std::vector<uint32_t> bytes(size_t(size) / 4);
    status = U_OK;
    utrie_serialize(trie, bytes.data(), size, nullptr, FALSE, &status);
    utrie_close(trie);
    return bytes;
}

TEST(TrieUnserialize, RejectsCorruptForms) {
    const std::vector<uint32_t> good = smallTrie();
    const int32_t size = int32_t(good.size() * 4);
    const uint32_t indexLength = good[2];
    // One folded lead adds 32 index entries, one for each 32 of its 1024 code points.
    ASSERT_EQ(indexLength, uint32_t(UTRIE_BMP_INDEX_LENGTH + 32));
    // Index entries start at byte 24 and take two bytes. The last case redirects entry 3, U+0060
    // to U+007F, to block 0. Those code points are unset, so lookups would still give 0, but the
    // data would no longer be linear.
    const struct {
        const char* what;
        int32_t byteOffset;  // -1: no change
        uint32_t value;
        int width;
        int32_t length;  // 0: the full size
    } cases[] = {
        {"empty", -1, 0, 0, -2},
        {"header only", -1, 0, 0, 23},
        {"one byte short", -1, 0, 0, size - 1},
        {"magic", 0, 0x49525441, 4, 0},
        {"header size", 4, 20, 2, 0},
        {"version", 6, 2, 1, 0},
        {"unknown flag", 7, 0x83, 1, 0},
        {"short index", 8, UTRIE_BMP_INDEX_LENGTH - 32, 4, 0},
        {"index not whole blocks", 8, UTRIE_BMP_INDEX_LENGTH + 31, 4, 0},
        {"huge index", 8, 0x7FFFFFFF, 4, 0},
        {"tiny data", 12, 16, 4, 0},
        {"huge data", 12, 0x40000000, 4, 0},
        {"size field", 20, uint32_t(size) - 4, 4, 0},
        {"BMP entry beyond the data", 24 + 2 * 0x4E0, 0xFFFF, 2, 0},
        {"folded entry beyond the data", 24 + 2 * int32_t(indexLength - 1), 0xFFFF, 2, 0},
        {"Latin-1 not linear", 24 + 2 * 3, 0, 2, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> bytes = good;
        uint8_t* p = reinterpret_cast<uint8_t*>(bytes.data());
        if (c.byteOffset >= 0) memcpy(p + c.byteOffset, &c.value, size_t(c.width));
        UTrie read;
        UErrorCode status = U_OK;
        // Length 0 in the table stands for the full size, so an empty input needs the separate
        // mark -2.
        int32_t length = c.length == 0 ? size : c.length == -2 ? 0 : c.length;
        EXPECT_EQ(utrie_unserialize(&read, bytes.data(), length, &status), 0) << c.what;
        EXPECT_EQ(status, U_ERR_INVALID_FORMAT) << c.what;
    }
    UTrie read;
    UErrorCode status = U_OK;
    // The return value is the size of the trie itself, not the length passed in.
    EXPECT_EQ(utrie_unserialize(&read, good.data(), size + 100, &status), size);  // room to spare is fine
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(UTRIE_GET32(&read, 0x1F600), 3u);
    EXPECT_EQ(UTRIE_GET32(&read, 0x50), 9u);
}

TEST(TrieUnserialize, ArgumentsAndStatus) {
    const std::vector<uint32_t> good = smallTrie();
    const int32_t size = int32_t(good.size() * 4);
    std::vector<uint32_t> shifted(good.size() + 1);
    // A valid trie starting two bytes into the vector, so that misalignment is the sole reason for
    // refusal. The extra word makes room for the shift.
    memcpy(reinterpret_cast<uint8_t*>(shifted.data()) + 2, good.data(), size_t(size));
    // The address 1 passes as a non-null trie but cannot be written to, so the other arguments
    // must be rejected before the trie is touched.
    const struct {
        UTrie* trie;
        const void* data;
        int32_t length;
        UErrorCode expected;
    } cases[] = {
        {nullptr, good.data(), size, U_ERR_ILLEGAL_ARGUMENT},
        {reinterpret_cast<UTrie*>(1), nullptr, size, U_ERR_ILLEGAL_ARGUMENT},
        {reinterpret_cast<UTrie*>(1), good.data(), -1, U_ERR_ILLEGAL_ARGUMENT},
        {reinterpret_cast<UTrie*>(1), reinterpret_cast<uint8_t*>(shifted.data()) + 2, size, U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        EXPECT_EQ(utrie_unserialize(c.trie, c.data, c.length, &status), 0);
        EXPECT_EQ(status, c.expected);
    }
    UTrie read;
    UErrorCode status = U_ERR_PARSE;
    EXPECT_EQ(utrie_unserialize(&read, good.data(), size, &status), 0);
    EXPECT_EQ(status, U_ERR_PARSE);
}

TEST(TrieSerialize, BufferRules) {
    UNewTrie* trie = utrie_open(nullptr, nullptr, 0x1000, 0, 0, FALSE);
    ASSERT_NE(trie, nullptr);
    // U+263A is entry 26 of its block. Index entries store offsets divided by four, so the 26
    // matching zeros are rounded down to 24. The block then starts at data position 8 and adds 8
    // entries to block 0's 32.
    utrie_set32(trie, 0x263A, 1);
    UErrorCode status = U_OK;
    const int32_t size = utrie_serialize(trie, nullptr, 0, nullptr, FALSE, &status);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    // U+263A's block starts with 26 zeros: it overlaps block 0 by 24 entries.
    EXPECT_EQ(size, 24 + 2 * UTRIE_BMP_INDEX_LENGTH + 4 * (32 + 8));
    std::vector<uint32_t> buffer(size_t(size) / 4 + 2);
    // A short buffer still returns the full size. A null buffer is accepted with capacity 0, as
    // above, but is an argument error with a capacity of 8.
    const struct {
        void* data;
        int32_t capacity;
        int32_t result;
        UErrorCode expected;
    } cases[] = {
        {buffer.data(), size - 4, size, U_ERR_BUFFER_OVERFLOW},
        {buffer.data(), size, size, U_OK},
        {buffer.data(), size + 8, size, U_OK},
        {buffer.data(), -1, 0, U_ERR_ILLEGAL_ARGUMENT},
        {nullptr, 8, 0, U_ERR_ILLEGAL_ARGUMENT},
        {reinterpret_cast<uint8_t*>(buffer.data()) + 1, size, 0, U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : cases) {
        status = U_OK;
        EXPECT_EQ(utrie_serialize(trie, c.data, c.capacity, nullptr, FALSE, &status), c.result) << c.capacity;
        EXPECT_EQ(status, c.expected) << c.capacity;
    }
    status = U_ERR_INVALID_FORMAT;
    EXPECT_EQ(utrie_serialize(trie, buffer.data(), size, nullptr, FALSE, &status), 0);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    status = U_OK;
    EXPECT_EQ(utrie_serialize(nullptr, buffer.data(), size, nullptr, FALSE, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    utrie_close(trie);
}

TEST(TrieSerialize, TooMuchDistinctDataIsAnError) {
    // The largest build-time capacity is used so that the writes succeed and the failure comes
    // from serialising.
    UNewTrie* trie = utrie_open(nullptr, nullptr, UTRIE_MAX_BUILD_TIME_DATA_LENGTH, 0, 0, FALSE);
    ASSERT_NE(trie, nullptr);
    // Writes 0x50000 = 327680 different values, so no blocks can be shared. A 16-bit index entry
    // shifted left by two reaches at most 262140, which is too low to address them.
    for (UChar32 c = 0x20000; c < 0x70000; ++c) ASSERT_TRUE(utrie_set32(trie, c, uint32_t(c)));
    UErrorCode status = U_OK;
    EXPECT_EQ(utrie_serialize(trie, nullptr, 0, nullptr, FALSE, &status), 0);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    utrie_close(trie);
}

TEST(TrieSerialize, IdenticalBlocksAreShared) {
    UNewTrie* trie = utrie_open(nullptr, nullptr, 0x40000, 0, 0, FALSE);
    // Fills 128 blocks with the same 32 values. They begin with a single 0, too little to overlap
    // block 0 in steps of four, so the shared block is stored whole.
    for (UChar32 start = 0x1000; start < 0x9000; start += 0x100) {
        for (UChar32 c = start; c < start + 0x20; ++c) utrie_set32(trie, c, uint32_t(c - start));
    }
    UErrorCode status = U_OK;
    int32_t size = utrie_serialize(trie, nullptr, 0, nullptr, FALSE, &status);
    // Block 0 plus one shared block of 0..31.
    EXPECT_EQ(size, 24 + 2 * UTRIE_BMP_INDEX_LENGTH + 4 * 64);
    utrie_close(trie);
}

TEST(TrieBuild, OpenArgumentsAndCapacity) {
    // 31 is one less than a block, and block 0 has to fit.
    EXPECT_EQ(utrie_open(nullptr, nullptr, 31, 0, 0, FALSE), nullptr);
    EXPECT_EQ(utrie_open(nullptr, nullptr, UTRIE_MAX_BUILD_TIME_DATA_LENGTH + 1, 0, 0, FALSE), nullptr);
    // Caller storage for the object and the data: block 0 and three more blocks.
    UNewTrie fillIn;
    std::vector<uint32_t> alias(4 * 32);
    UNewTrie* trie = utrie_open(&fillIn, alias.data(), int32_t(alias.size()), 7, 7, FALSE);
    ASSERT_EQ(trie, &fillIn);
    UBool inBlockZero = FALSE;
    EXPECT_EQ(utrie_get32(trie, 0x4E00, &inBlockZero), 7u);
    EXPECT_TRUE(inBlockZero);
    EXPECT_TRUE(utrie_set32(trie, 0x4E00, 1));
    EXPECT_EQ(alias[32], 1u);  // the first allocated block holds U+4E00..U+4E1F
    // U+4E1F still has the initial value, but its block is now allocated, so the flag is false: it
    // describes the block and not the value.
    EXPECT_EQ(utrie_get32(trie, 0x4E1F, &inBlockZero), 7u);
    EXPECT_FALSE(inBlockZero);
    EXPECT_TRUE(utrie_set32(trie, 0x4E40, 1));
    EXPECT_TRUE(utrie_set32(trie, 0x4E80, 1));
    EXPECT_TRUE(utrie_set32(trie, 0x4E81, 2));  // same block: no new room needed
    EXPECT_FALSE(utrie_set32(trie, 0x4EC0, 1)); // full
    EXPECT_TRUE(utrie_set32(trie, 0x4EC0, 7));  // setting the value already there needs no room
    int32_t length = 0;
    EXPECT_EQ(utrie_getData(trie, &length), alias.data());
    EXPECT_EQ(length, 128);
    utrie_close(trie);
}

TEST(TrieBuild, RangesAndArguments) {
    UNewTrie* trie = utrie_open(nullptr, nullptr, 0x10000, 0, 0, FALSE);
    // The limit is exclusive: an empty range such as 7 to 7 succeeds, and 0x110000 is the highest
    // limit accepted.
    const struct {
        UChar32 start, limit;
        UBool ok;
    } ranges[] = {{-1, 5, FALSE}, {5, 4, FALSE}, {0, 0x110001, FALSE}, {7, 7, TRUE}, {0x10FFF0, 0x110000, TRUE}};
    for (const auto& r : ranges) EXPECT_EQ(utrie_setRange32(trie, r.start, r.limit, 1, TRUE), r.ok) << r.start;
    EXPECT_FALSE(utrie_set32(trie, -1, 1));
    EXPECT_FALSE(utrie_set32(trie, 0x110000, 1));
    UBool inBlockZero = FALSE;
    // Out of range, the builder returns the initial value and reports block 0, just as for unset
    // code points.
    EXPECT_EQ(utrie_get32(trie, 0x110000, &inBlockZero), 0u);
    EXPECT_TRUE(inBlockZero);
    // Overwrite FALSE keeps what is set; whole blocks of one value can be changed later.
    EXPECT_TRUE(utrie_setRange32(trie, 0x100, 0x400, 5, TRUE));
    EXPECT_TRUE(utrie_set32(trie, 0x150, 6));
    // Without overwrite the 8 reaches the unset parts, 0x80 to 0xFF and 0x400 to 0x4FF, and leaves
    // the 5s and the single 6 between them.
    EXPECT_TRUE(utrie_setRange32(trie, 0x80, 0x500, 8, FALSE));
    EXPECT_EQ(utrie_get32(trie, 0x7F, nullptr), 0u);
    EXPECT_EQ(utrie_get32(trie, 0x80, nullptr), 8u);
    EXPECT_EQ(utrie_get32(trie, 0x200, nullptr), 5u);
    EXPECT_EQ(utrie_get32(trie, 0x150, nullptr), 6u);
    EXPECT_EQ(utrie_get32(trie, 0x151, nullptr), 5u);
    EXPECT_EQ(utrie_get32(trie, 0x4FF, nullptr), 8u);
    EXPECT_EQ(utrie_get32(trie, 0x500, nullptr), 0u);
    utrie_close(trie);
}

TEST(TrieBuild, CloneIsIndependentAndDataRewritesValues) {
    UNewTrie* trie = utrie_open(nullptr, nullptr, 0x10000, 0, 0, TRUE);
    utrie_setRange32(trie, 0x3000, 0x3100, 0xF2000001, TRUE);
    utrie_set32(trie, 0x20000, 0xF2000002);
    UNewTrie* copy = utrie_clone(nullptr, trie, nullptr, 0);
    ASSERT_NE(copy, nullptr);
    utrie_set32(copy, 0x3000, 4);
    EXPECT_EQ(utrie_get32(trie, 0x3000, nullptr), 0xF2000001u);
    EXPECT_EQ(utrie_get32(copy, 0x3000, nullptr), 4u);
    EXPECT_EQ(utrie_get32(copy, 0x20000, nullptr), 0xF2000002u);
    // Eight entries cannot hold the source's data, so the clone is refused.
    std::vector<uint32_t> small(8);
    EXPECT_EQ(utrie_clone(nullptr, trie, small.data(), int32_t(small.size())), nullptr);
    // Rewriting values through the data array reaches every code point that shares them.
    int32_t length = 0;
    uint32_t* data = utrie_getData(trie, &length);
    for (int32_t i = 0; i < length; ++i) {
        // Works on the stored entries, one visit each: 0xF2000001 becomes 0xF2000101. The top byte
        // stays the same, so a second pass would match these entries again.
        if ((data[i] & 0xFF000000) == 0xF2000000) data[i] = 0xF2000100 + (data[i] & 0xFF);
    }
    for (UChar32 c = 0x3000; c < 0x3100; ++c) ASSERT_EQ(utrie_get32(trie, c, nullptr), 0xF2000101u);
    EXPECT_EQ(utrie_get32(trie, 0x20000, nullptr), 0xF2000102u);
    utrie_close(copy);
    utrie_close(trie);
}

}  // namespace
