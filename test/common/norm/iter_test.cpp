// Normalising iterators: over UTF-16 and UTF-8 sources, in every mode, long enough for many
// chunks; reading forwards, backwards and with random moves must give the units of the
// normalised text at the right indexes, and states must restore positions.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "norm_test_util.h"
#include "normalizer2.h"
#include "unorm.h"

using orv::Normalizer2;
using orv::Normalizer2Factory;
using orv::UnicodeString;

namespace {

// The units in reverse order (UnicodeString::reverse keeps surrogate pairs together).
UnicodeString reversedUnits(const UnicodeString& s) {
    // Index by index, a surrogate pair comes out trail first, which is the order in which
    // previous() hands out the units of the normalised text.
    UnicodeString out;
    for (int32_t i = s.length(); i > 0;) out.append(s.charAt(--i));
    return out;
}

UnicodeString sampleText() {
    // Decomposed and precomposed Latin, Hangul, misordered marks, a supplementary composite
    // and a long run of marks (one segment longer than a chunk).
    UnicodeString piece = UNICODE_STRING_SIMPLE(
        "Ame\\u0301lie \\u1100\\u1161\\u11A8 x\\u0307\\u0323 \\u00C5\\U0001D15E \\uFB01ne \\u212B plain ascii text. ")
                              .unescape();
    UnicodeString text;
    for (int i = 0; i < 40; ++i) text.append(piece);
    text.append(UChar32(0x61));
    // Even steps add U+0323 (class 220) and odd steps U+0301 (class 230), so canonical ordering
    // has to move 100 dots below in front of 100 acutes within a single segment.
    for (int i = 0; i < 200; ++i) text.append(UChar32(i % 2 ? 0x301 : 0x323));
    text.append(piece);
    return text;
}

// Each run takes a mode and a flag that picks the UTF-8 source. The members text and bytes hold
// the storage the source reads from, so they must stay alive and unchanged until TearDown has
// closed the iterator.
class NormIteratorTest : public ::testing::TestWithParam<std::tuple<UNormalizationMode, bool>> {
protected:
    void SetUp() override {
        text = sampleText();
        UErrorCode status = U_OK;
        // The expected text comes from the string normaliser of the same mode, so these tests
        // compare iterator and normaliser and do not judge the normalised form itself.
        expected = Normalizer2Factory::getInstance(mode(), status)->normalize(text, status);
        ASSERT_EQ(status, U_OK);
        if (utf8()) {
            text.toUTF8String(bytes);
            uiter_setUTF8(&source, bytes.data(), (int32_t)bytes.size());
        } else {
            uiter_setString(&source, text.getBuffer(), text.length());
        }
        uni = unorm_openIter(memory, sizeof memory, &status);
        iter = unorm_setIter(uni, &source, mode(), &status);
        ASSERT_EQ(status, U_OK);
        ASSERT_NE(iter, nullptr);
    }
    // gtest calls this even after a fatal failure in SetUp. The pointer may then still be null,
    // which unorm_closeIter accepts.
    void TearDown() override { unorm_closeIter(uni); }

    UNormalizationMode mode() const { return std::get<0>(GetParam()); }
    bool utf8() const { return std::get<1>(GetParam()); }

    UnicodeString text, expected;
    std::string bytes;
    UCharIterator source;
    alignas(16) char memory[UNORM_ITER_SIZE];
    UNormIterator* uni = nullptr;
    UCharIterator* iter = nullptr;
};

TEST_P(NormIteratorTest, ForwardsThenBackwards) {
    UnicodeString forwards;
    EXPECT_FALSE(iter->hasPrevious(iter));
    // next() returns a code unit and steps past it. At the end it returns U_SENTINEL, which is
    // negative and ends the loop without moving the position.
    for (UChar32 c; (c = iter->next(iter)) >= 0;) forwards.append((UChar)c);
    EXPECT_TRUE(forwards == expected);
    EXPECT_FALSE(iter->hasNext(iter));
    EXPECT_EQ(iter->current(iter), U_SENTINEL);
    EXPECT_EQ(iter->getIndex(iter, UITER_CURRENT), expected.length());
    UnicodeString backwards;
    for (UChar32 c; (c = iter->previous(iter)) >= 0;) backwards.append((UChar)c);
    EXPECT_TRUE(backwards == reversedUnits(expected));
    EXPECT_EQ(iter->getIndex(iter, UITER_CURRENT), 0);
}

TEST_P(NormIteratorTest, BackwardsFromTheEnd) {
    // The length of the normalised text is only known once all of it has been normalised, yet the
    // position has to be back at 0 afterwards.
    EXPECT_EQ(iter->getIndex(iter, UITER_LIMIT), expected.length());
    EXPECT_EQ(iter->getIndex(iter, UITER_LENGTH), expected.length());
    EXPECT_EQ(iter->getIndex(iter, UITER_CURRENT), 0);  // asking for the length does not move
    EXPECT_EQ(iter->move(iter, 0, UITER_LIMIT), expected.length());
    int32_t i = expected.length();
    for (UChar32 c; (c = iter->previous(iter)) >= 0;) {
        ASSERT_GT(i, 0);
        // The macro evaluates its arguments once, so the decrement is safe here and the message
        // shows the index of the unit just read.
        ASSERT_EQ(c, expected.charAt(--i)) << i;
    }
    EXPECT_EQ(i, 0);
}

// The variable index is a plain model of the position. Each step changes the model and the
// iterator alike, then compares them through every query. The fixed seed makes a failure
// repeatable.
TEST_P(NormIteratorTest, RandomMovesLandOnTheRightUnits) {
    std::mt19937 rng(7);
    int32_t index = 0;
    for (int step = 0; step < 3000; ++step) {
        // Moves range from -300 to 300 units, and the model clamps the target to the text.
        int32_t delta = (int32_t)(rng() % 601) - 300;
        int32_t want = std::max(0, std::min(expected.length(), index + delta));
        switch (rng() % 8) {
        case 0:
            index = want;
            ASSERT_EQ(iter->move(iter, index, UITER_START), index);
            break;
        case 1:
            // delta % 50 - 25 lies between -74 and 24, so the target is near the end, and sums
            // beyond it are clamped to the length.
            index = std::max(0, std::min(expected.length(), expected.length() + delta % 50 - 25));
            ASSERT_EQ(iter->move(iter, index - expected.length(), UITER_LIMIT), index);
            break;
        case 2:
            if (index < expected.length()) {
                ASSERT_EQ(iter->next(iter), expected.charAt(index++));
            }
            break;
        case 3:
            if (index > 0) {
                ASSERT_EQ(iter->previous(iter), expected.charAt(--index));
            }
            break;
        // Half of the steps come here. The raw delta is passed, so the iterator must clamp by
        // itself: from index 10 a move by -300 has to return 0.
        default:
            index = want;
            ASSERT_EQ(iter->move(iter, delta, UITER_CURRENT), index);
        }
        ASSERT_EQ(iter->getIndex(iter, UITER_CURRENT), index);
        ASSERT_EQ(iter->current(iter), index < expected.length() ? expected.charAt(index) : U_SENTINEL) << index;
        ASSERT_EQ(iter->hasNext(iter), index < expected.length());
        ASSERT_EQ(iter->hasPrevious(iter), index > 0);
    }
}

// A state is stored with the number of normalised units before it. Restoring it must give exactly
// the rest of the text from there, and reading back must then reach the start.
TEST_P(NormIteratorTest, StatesRestorePositions) {
    ASSERT_NE(iter->getState, nullptr);
    std::vector<std::pair<int32_t, uint32_t>> states;
    for (int32_t i = 0;; ++i) {
        // The state is taken before each next(), so the end position is asked for as well. That is
        // why unchanged text yields length + 1 states.
        uint32_t s = iter->getState(iter);
        if (s != UITER_NO_STATE) states.push_back({i, s});
        if (iter->next(iter) < 0) break;
    }
    // At least every chunk boundary has a state; unchanged text has one at every position.
    ASSERT_GT(states.size(), 10u);
    if (mode() == UNORM_NONE) {
        EXPECT_EQ((int32_t)states.size(), expected.length() + 1);
    }
    for (size_t k = 0; k < states.size(); k += 7) {
        UErrorCode status = U_OK;
        iter->setState(iter, states[k].second, &status);
        ASSERT_EQ(status, U_OK);
        // A state restores the place in the text but not the count of normalised units before it,
        // so the index is unknown until a move from the start.
        EXPECT_EQ(iter->getIndex(iter, UITER_CURRENT), UITER_UNKNOWN_INDEX);
        UnicodeString rest;
        for (UChar32 c; (c = iter->next(iter)) >= 0;) rest.append((UChar)c);
        ASSERT_TRUE(rest == UnicodeString(expected, states[k].first)) << states[k].first;
        UnicodeString before;
        for (UChar32 c; (c = iter->previous(iter)) >= 0;) before.append((UChar)c);
        ASSERT_TRUE(before == reversedUnits(expected));
    }
    EXPECT_EQ(iter->move(iter, 3, UITER_START), 3);  // the index is known again from the start
    UErrorCode status = U_OK;
    iter->setState(iter, 0x7FFFFFF0, &status);  // beyond the text
    EXPECT_NE(status, U_OK);
    EXPECT_EQ(iter->getIndex(iter, UITER_CURRENT), 3);  // a rejected state changes nothing
}

INSTANTIATE_TEST_SUITE_P(Modes, NormIteratorTest,
                         ::testing::Combine(::testing::Values(UNORM_NFD, UNORM_NFC, UNORM_NFKD, UNORM_NFKC, UNORM_FCD,
                                                              UNORM_NONE),
                                            ::testing::Bool()));

TEST(NormIterator, EmptyTextAndArguments) {
    UErrorCode status = U_OK;
    UNormIterator* uni = unorm_openIter(nullptr, 0, &status);  // on the heap
    ASSERT_EQ(status, U_OK);
    UCharIterator source;
    uiter_setString(&source, nullptr, 0);
    UCharIterator* it = unorm_setIter(uni, &source, UNORM_NFC, &status);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->next(it), U_SENTINEL);
    EXPECT_EQ(it->previous(it), U_SENTINEL);
    EXPECT_FALSE(it->hasNext(it));
    EXPECT_EQ(it->getIndex(it, UITER_LIMIT), 0);

    // The mode is held as an int so that values outside the enumeration, 0 and 7, can be passed
    // through the cast.
    const struct {
        UNormIterator* uni;
        UCharIterator* source;
        int mode;
    } bad[] = {{nullptr, &source, UNORM_NFC}, {uni, nullptr, UNORM_NFC}, {uni, &source, 0}, {uni, &source, 7}};
    for (const auto& b : bad) {
        status = U_OK;
        EXPECT_EQ(unorm_setIter(b.uni, b.source, (UNormalizationMode)b.mode, &status), nullptr);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    }
    status = U_ERR_INVALID_STATE;
    EXPECT_EQ(unorm_openIter(nullptr, 0, &status), nullptr);
    EXPECT_EQ(unorm_setIter(uni, &source, UNORM_NFC, &status), nullptr);
    unorm_closeIter(uni);
    unorm_closeIter(nullptr);

    // Memory that is too small is not used.
    char small[8];
    status = U_OK;
    uni = unorm_openIter(small, sizeof small, &status);
    // Storage that is too small makes the function allocate instead, so the result still has to be
    // closed.
    EXPECT_NE((void*)uni, (void*)small);
    unorm_closeIter(uni);
}

TEST(NormIterator, SourceWithoutStatesGivesNone) {
    UnicodeString text = UNICODE_STRING_SIMPLE("e\\u0301").unescape();
    UCharIterator source;
    uiter_setString(&source, text.getBuffer(), text.length());
    // The callbacks are cleared before unorm_setIter, which then leaves getState null in its own
    // iterator too. The uiter_getState wrapper turns that null into UITER_NO_STATE, and reading
    // still composes e + acute to U+00E9.
    source.getState = nullptr;
    source.setState = nullptr;
    UErrorCode status = U_OK;
    UNormIterator* uni = unorm_openIter(nullptr, 0, &status);
    UCharIterator* it = unorm_setIter(uni, &source, UNORM_NFC, &status);
    EXPECT_EQ(it->getState, nullptr);
    EXPECT_EQ(uiter_getState(it), UITER_NO_STATE);
    EXPECT_EQ(it->next(it), 0xE9);
    unorm_closeIter(uni);
}

}  // namespace
