// BreakIterator: rule statuses, navigation at the edges, clones, and a differential check of
// random access and backward iteration against forward iteration over long mixed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "brkiter.h"
#include "locid.h"
#include "ubrk.h"
#include "ucln.h"
#include "utext.h"

using orv::BreakIterator;
using orv::Locale;
using orv::UnicodeString;

namespace {

// Checks word, character and sentence iterators through the C++ interface. The edge, clone and
// status tests compare offsets and rule statuses with literal values, while checkAgainstForward
// needs no literals: it records one forward pass over a text and holds backward steps and random
// queries to that record. Text, position and status live inside the iterator, so a test that
// reuses one must set the text or move it before the next expectation. The two factory helpers
// report a failed creation with EXPECT, which does not stop the test, and still hand back the
// pointer.
std::unique_ptr<BreakIterator> wordIterator() {
    UErrorCode status = U_OK;
    std::unique_ptr<BreakIterator> bi(BreakIterator::createWordInstance(Locale::getEnglish(), status));
    EXPECT_TRUE(U_SUCCESS(status));
    return bi;
}

// The root locale keeps the expected cluster boundaries free of language-specific behaviour.
std::unique_ptr<BreakIterator> characterIterator() {
    UErrorCode status = U_OK;
    std::unique_ptr<BreakIterator> bi(BreakIterator::createCharacterInstance(Locale::getRoot(), status));
    EXPECT_TRUE(U_SUCCESS(status));
    return bi;
}

// One piece of text between two neighbouring boundaries, with the rule status read at its end
// boundary.
struct Segment {
    std::u16string text;
    int32_t status;
};

// The segments of a text with their rule statuses, in order.
std::vector<Segment> segments(BreakIterator& bi, const std::u16string& text) {
    // The UnicodeString is a temporary that dies with this statement, so the helper relies on
    // setText keeping a copy of its own.
    bi.setText(UnicodeString(text.data(), int32_t(text.size())));
    std::vector<Segment> out;
    // Each step turns the old end into the new start, so the segments join without gaps. For
    // "Hello, world!" the first pair is 0 and 5. An empty text gives DONE at once and no segments.
    for (int32_t start = bi.first(), end = bi.next(); end != BreakIterator::DONE; start = end, end = bi.next()) {
        // The status must be read here, while the iterator still stands on end, because it
        // describes the segment before the current position.
        out.push_back({text.substr(size_t(start), size_t(end - start)), bi.getRuleStatus()});
    }
    return out;
}

TEST(WordBreak, RuleStatusTellsWhatTheSegmentIs) {
    // The rows show 200 for letters, 100 for numbers, 300 for kana, 400 for ideographs and 0 for
    // the rest. Letters win over digits, so "123abc" is 200. A period joins letters only between
    // them, so "e.g." gives "e.g" and a separate ".". Katakana runs stay whole while each hiragana
    // letter stands alone. Of three regional indicators the first two pair up and the third is
    // left over.
    const struct {
        std::u16string text;
        std::vector<Segment> expected;
    } cases[] = {
        {u"Hello, world!", {{u"Hello", 200}, {u",", 0}, {u" ", 0}, {u"world", 200}, {u"!", 0}}},
        {u"3.14 1,000", {{u"3.14", 100}, {u" ", 0}, {u"1,000", 100}}},
        {u"can't e.g. a:b", {{u"can't", 200}, {u" ", 0}, {u"e.g", 200}, {u".", 0}, {u" ", 0}, {u"a:b", 200}}},
        {u"abc123 123abc x_1 __", {{u"abc123", 200}, {u" ", 0}, {u"123abc", 200}, {u" ", 0},
                                    {u"x_1", 200}, {u" ", 0}, {u"__", 0}}},
        {u"\u30AB\u30BF\u30AB\u30CA\u3072\u3089", {{u"\u30AB\u30BF\u30AB\u30CA", 300}, {u"\u3072", 300}, {u"\u3089", 300}}},
        {u"\u65E5\u672C\u8A9E", {{u"\u65E5", 400}, {u"\u672C", 400}, {u"\u8A9E", 400}}},
        {u"\u05D0\"\u05D1", {{u"\u05D0\"\u05D1", 200}}},                       // Hebrew gershayim
        {u"\u0E20\u0E32", {{u"\u0E20", 200}, {u"\u0E32", 200}}},              // Thai: letters, no dictionary
        {u"\U0001F468\u200D\U0001F469 \U0001F1E6\U0001F1E8\U0001F1E6", {{u"\U0001F468\u200D\U0001F469", 0}, {u" ", 0},
                                                                        {u"\U0001F1E6\U0001F1E8", 0}, {u"\U0001F1E6", 0}}},
        {u"a\u0308b  \r\nc", {{u"a\u0308b", 200}, {u"  ", 0}, {u"\r\n", 0}, {u"c", 200}}},
    };
    auto bi = wordIterator();
    // One iterator serves all rows, so a row also checks that nothing of the previous text is left
    // after setText.
    for (const auto& c : cases) {
        std::vector<Segment> got = segments(*bi, c.text);
        // A wrong count has to end the test here, because the loop below indexes the expected list
        // by the size of the actual one.
        ASSERT_EQ(got.size(), c.expected.size()) << std::string(c.text.begin(), c.text.end());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.expected[i].text) << i;
            EXPECT_EQ(got[i].status, c.expected[i].status) << i;
        }
    }
}

// The boundaries are 0, 3, 4, 6, 7 and 12. A status belongs to the segment that ends at the
// current position, however the iterator got there: preceding(6) stops at 4, after the space, and
// following(4) stops at 6, after "22". At 0 no segment has ended, so the status is 0.
TEST(WordBreak, StatusIsKnownAfterAnyMove) {
    auto bi = wordIterator();
    bi->setText(UnicodeString(u"one 22 three"));
    EXPECT_EQ(bi->last(), 12);
    EXPECT_EQ(bi->getRuleStatus(), UBRK_WORD_LETTER);
    EXPECT_EQ(bi->preceding(6), 4);
    EXPECT_EQ(bi->getRuleStatus(), UBRK_WORD_NONE);
    EXPECT_EQ(bi->following(4), 6);
    EXPECT_EQ(bi->getRuleStatus(), UBRK_WORD_NUMBER);
    EXPECT_EQ(bi->first(), 0);
    EXPECT_EQ(bi->getRuleStatus(), 0);
    int32_t vec[2] = {-1, -1};
    UErrorCode status = U_OK;
    // Moves to 3, the end of "one", so that the vector has a letter status to deliver.
    bi->following(0);
    EXPECT_EQ(bi->getRuleStatusVec(vec, 2, status), 1);
    EXPECT_EQ(vec[0], UBRK_WORD_LETTER);
    // With no room at all the call still returns the count it needs, here 1, and reports the
    // overflow. It stays last because it leaves a failure in status.
    EXPECT_EQ(bi->getRuleStatusVec(nullptr, 0, status), 1);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
}

TEST(BreakIterator, NavigationAtTheEdges) {
    auto bi = characterIterator();
    // An empty text has the single boundary 0. first() and last() both land on it, and every step
    // away from it is DONE.
    bi->setText(UnicodeString());
    EXPECT_EQ(bi->first(), 0);
    EXPECT_EQ(bi->next(), BreakIterator::DONE);
    EXPECT_EQ(bi->last(), 0);
    EXPECT_EQ(bi->previous(), BreakIterator::DONE);
    EXPECT_EQ(bi->following(0), BreakIterator::DONE);
    EXPECT_EQ(bi->preceding(0), BreakIterator::DONE);
    EXPECT_TRUE(bi->isBoundary(0));

    // "a", a surrogate pair, "e" + combining acute, "b".
    bi->setText(UnicodeString(u"a\U0001F600e\u0301b"));
    // The boundaries are 0, 1, 3, 5 and 6; offset 2 is inside the surrogate pair and 4 is before
    // the combining mark. In the result column -1 stands for DONE and isBoundary gives 0 or 1. The
    // last column is the position afterwards: a failed move stops at the nearer end, and
    // isBoundary on a non-boundary moves on to the next one, such as 2 to 3, or to the end for 7.
    const struct {
        const char* call;
        int32_t offset;
        int32_t result;
        int32_t current;
    } cases[] = {
        {"following", -5, 0, 0},   {"following", 0, 1, 1},  {"following", 1, 3, 3},
        {"following", 2, 3, 3},    {"following", 5, 6, 6},  {"following", 6, -1, 6},
        {"following", 99, -1, 6},  {"preceding", 99, 6, 6}, {"preceding", 6, 5, 5},
        {"preceding", 4, 3, 3},    {"preceding", 2, 1, 1},  {"preceding", 0, -1, 0},
        {"preceding", -1, -1, 0},  {"isBoundary", 2, 0, 3}, {"isBoundary", 3, 1, 3},
        {"isBoundary", 4, 0, 5},   {"isBoundary", -1, 0, 0}, {"isBoundary", 7, 0, 6},
        {"next", 3, 5, 5},         {"next", 9, -1, 6},      {"next", -2, 3, 3},
    };
    for (const auto& c : cases) {
        std::string call = c.call;
        // Starts each row from 0, so that its result does not depend on the row before. next(3)
        // then counts 1, 3, 5.
        bi->first();
        // A negative count for next needs room to go back, so that branch calls last() first:
        // next(-2) starts at 6 and passes 5 to reach 3.
        int32_t result = call == "following"   ? bi->following(c.offset)
                         : call == "preceding" ? bi->preceding(c.offset)
                         : call == "isBoundary"
                             ? bi->isBoundary(c.offset)
                             : (c.offset < 0 ? (bi->last(), bi->next(c.offset)) : bi->next(c.offset));
        EXPECT_EQ(result, c.result) << call << "(" << c.offset << ")";
        EXPECT_EQ(bi->current(), c.current) << call << "(" << c.offset << ")";
    }
}

TEST(BreakIterator, ClonesKeepTextAndPosition) {
    auto bi = wordIterator();
    bi->setText(UnicodeString(u"alpha beta gamma"));
    // Offset 7 is inside "beta", so the iterator moves to 10, a position that a clone could not
    // have by default.
    bi->following(7);
    std::unique_ptr<BreakIterator> copy(bi->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->current(), 10);
    EXPECT_EQ(copy->next(), 11);
    EXPECT_EQ(copy->getRuleStatus(), UBRK_WORD_NONE);
    // The copy has moved on to 11; the original must not have moved with it.
    EXPECT_EQ(bi->current(), 10);

    // The 16 spare bytes leave room for the shifted starts below, and the alignment makes the
    // effect of a shift of 1 predictable.
    alignas(8) char buffer[sizeof(BreakIterator) + 16];
    // A clone needs sizeof(BreakIterator) bytes from an aligned address. Shifted by 1, the next
    // multiple of 8 is 7 bytes further, so a size with 7 extra bytes just fits and the plain size
    // does not. A buffer that is too small is no error: the clone goes to the heap and the status
    // is a warning.
    const struct {
        int32_t shift;
        int32_t size;
        bool inBuffer;
        UErrorCode status;
    } cases[] = {
        {0, int32_t(sizeof(BreakIterator)), true, U_OK},
        {1, int32_t(sizeof(BreakIterator)) + 7, true, U_OK},      // moved up to alignment
        {1, int32_t(sizeof(BreakIterator)), false, U_WARN_SAFECLONE_ALLOCATED},
        {0, 16, false, U_WARN_SAFECLONE_ALLOCATED},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        // A copy, because the size is passed by reference and the call can write to it, as the
        // size query below shows.
        int32_t size = c.size;
        BreakIterator* clone = bi->createBufferClone(buffer + c.shift, size, status);
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(status, c.status);
        char* address = reinterpret_cast<char*>(clone);
        // The address alone tells where the clone lives: inside the local array or outside it on
        // the heap.
        EXPECT_EQ(address >= buffer && address < buffer + sizeof buffer, c.inBuffer);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(clone) % 8, 0u);
        EXPECT_EQ(clone->preceding(16), 11);
        EXPECT_EQ(clone->getRuleStatus(), UBRK_WORD_NONE);
        // Ends clones of both kinds. A plain delete would be wrong for one that lies in the local
        // buffer, and the clone must be gone before the next row uses that buffer again.
        BreakIterator::release(clone);
    }
    UErrorCode status = U_OK;
    // A size of 0 asks how much room is needed: no clone is made, the answer comes back in size,
    // and status stays U_OK.
    int32_t size = 0;
    EXPECT_EQ(bi->createBufferClone(buffer, size, status), nullptr);
    EXPECT_EQ(size, int32_t(sizeof(BreakIterator)));
    EXPECT_EQ(status, U_OK);
}

TEST(BreakIterator, TextIsCopiedOrAliased) {
    auto bi = wordIterator();
    UnicodeString text(u"copy me");
    bi->setText(text);
    // Changes the source after setText. The iterator must still see seven units, not one.
    text.setTo(u"x");
    EXPECT_EQ(bi->last(), 7);
    EXPECT_EQ(bi->getText(), UnicodeString(u"copy me"));

    UChar buffer[] = {u'a', u' ', u'b', 0};
    UErrorCode status = U_OK;
    // A length of -1 means the text ends at its NUL. The equal buffer address below proves that
    // nothing was copied, so the array has to live as long as the iterator uses it.
    bi->setTextAlias(buffer, -1, status);
    EXPECT_EQ(bi->getText().getBuffer(), buffer);
    EXPECT_EQ(bi->following(0), 1);
    bi->setTextAlias(nullptr, 3, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(bi->following(0), 1);  // a failed call leaves the text
}

// Mixed texts from a small alphabet that exercises every rule, long enough to overflow the
// boundary cache many times.
std::u16string randomText(std::mt19937& rng, int length) {
    static const char16_t* const pieces[] = {
        u"a", u"Z", u"\u05D0", u"1", u"9", u".", u",", u":", u"'", u"\"", u"_", u" ", u"\u3000",
        u"\r", u"\n", u"\u000B", u"\u0308", u"\u00AD", u"\u200D", u"\U0001F1E6", u"\U0001F600",
        u"\u2139", u"\u30AB", u"\u3072", u"\u65E5", u"\u1100", u"\u1161", u"\u11A8", u"\uAC00",
        u"\u0600", u"\u0903", u"-", u"\u0E01", u"!", u")", u"\u3002", u"\u2029", u"\u0085",
    };
    static const char16_t unpaired[] = {0xD800, 0xDC00};  // may meet each other or stay alone
    std::uniform_int_distribution<int> surrogate(0, 20);
    // The bounds of uniform_int_distribution are inclusive, hence the - 1.
    std::uniform_int_distribution<size_t> pick(0, sizeof pieces / sizeof pieces[0] - 1);
    std::u16string s;
    // A piece can be two units long, so the result has either the wanted length or one unit more.
    while (int(s.size()) < length) {
        int k = surrogate(rng);
        // Two of the 21 values, 0 and 1, add an unpaired surrogate, which is about one pick in
        // ten.
        if (k < 2) {
            s += unpaired[k];
        } else {
            s += pieces[pick(rng)];
        }
    }
    return s;
}

// The forward pass fills bounds and statuses in parallel: statuses[i] belongs to bounds[i], and
// bounds is ascending, which the binary searches below depend on. A failed ASSERT returns from
// this function only; the calling test goes on with its next call.
void checkAgainstForward(BreakIterator& bi, const std::u16string& s, std::mt19937& rng) {
    UnicodeString text(s.data(), int32_t(s.size()));
    bi.setText(text);
    // first() has to run before the status is read in the next line, as the status is that of the
    // current position.
    std::vector<int32_t> bounds{bi.first()};
    std::vector<int32_t> statuses{bi.getRuleStatus()};
    for (int32_t b = bi.next(); b != BreakIterator::DONE; b = bi.next()) {
        bounds.push_back(b);
        statuses.push_back(bi.getRuleStatus());
    }
    ASSERT_EQ(bounds.back(), int32_t(s.size()));
    // Backwards from the end, without help from the forward cache.
    bi.setText(text);
    bi.last();
    // The test i-- > 0 lowers i before the body runs, so the comparison starts one before the last
    // boundary, where last() has put the iterator. With bounds 0, 2, 3 it expects 2, then 0.
    for (size_t i = bounds.size() - 1; i-- > 0;) {
        ASSERT_EQ(bi.previous(), bounds[i]);
        ASSERT_EQ(bi.getRuleStatus(), statuses[i]) << bounds[i];
    }
    ASSERT_EQ(bi.previous(), BreakIterator::DONE);
    // Random queries in random order: whatever the cache holds, the answers are the same.
    std::uniform_int_distribution<int32_t> offset(-2, int32_t(s.size()) + 2);
    for (int i = 0; i < 3000; ++i) {
        int32_t p = offset(rng);
        // upper_bound finds the first boundary greater than p, which is the answer of following;
        // the entry before lower_bound is the last one smaller than p, the answer of preceding.
        // With bounds 0, 3, 4 and p = 3 these are 4 and 0.
        auto after = std::upper_bound(bounds.begin(), bounds.end(), p);
        auto before = std::lower_bound(bounds.begin(), bounds.end(), p);
        switch (i % 4) {
            case 0: {
                int32_t expected = after == bounds.end() ? BreakIterator::DONE : *after;
                ASSERT_EQ(bi.following(p), expected) << "following " << p;
                // For DONE the search result is end(), which has no entry in statuses.
                if (expected != BreakIterator::DONE) {
                    ASSERT_EQ(bi.getRuleStatus(), statuses[size_t(after - bounds.begin())]);
                }
                break;
            }
            case 1: {
                int32_t expected = before == bounds.begin() ? BreakIterator::DONE : *(before - 1);
                ASSERT_EQ(bi.preceding(p), expected) << "preceding " << p;
                if (expected != BreakIterator::DONE) {
                    ASSERT_EQ(bi.getRuleStatus(), statuses[size_t(before - bounds.begin()) - 1]);
                }
                break;
            }
            case 2:
                ASSERT_EQ(bi.isBoundary(p), std::binary_search(bounds.begin(), bounds.end(), p)) << p;
                break;
            default:
                // This case comes right after an isBoundary query and steps back from wherever
                // that left the iterator. At 0 there is no earlier entry, so at - 1 would be out
                // of range.
                if (bi.current() > 0) {
                    auto at = std::lower_bound(bounds.begin(), bounds.end(), bi.current());
                    ASSERT_EQ(bi.previous(), *(at - 1));
                }
                break;
        }
    }
}

TEST(BreakIterator, RandomAccessAgreesWithForwardIteration) {
    // A fixed seed repeats the same texts on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 rng(29);
    auto words = wordIterator();
    auto characters = characterIterator();
    UErrorCode status = U_OK;
    std::unique_ptr<BreakIterator> sentences(BreakIterator::createSentenceInstance(Locale::getRoot(), status));
    ASSERT_NE(sentences, nullptr);
    for (int round = 0; round < 6; ++round) {
        std::u16string s = randomText(rng, 1500);
        checkAgainstForward(*words, s, rng);
        checkAgainstForward(*characters, s, rng);
        checkAgainstForward(*sentences, s, rng);
    }
}

TEST(SentenceBreak, Segments) {
    UErrorCode status = U_OK;
    std::unique_ptr<BreakIterator> bi(BreakIterator::createSentenceInstance(Locale::getRoot(), status));
    ASSERT_NE(bi, nullptr);
    // Closing quotes and spaces stay with the sentence they follow. "left. e.g." does not break
    // because a lowercase letter comes next, while "Mr. " does, since the rules know no
    // abbreviations. The CR LF pair stays whole and ends its sentence.
    std::vector<Segment> got = segments(*bi, u"He said \"Hi!\" Then left. e.g. this one. Mr. Smith\r\nNext");
    std::vector<std::u16string> expected = {u"He said \"Hi!\" ", u"Then left. e.g. this one. ", u"Mr. ", u"Smith\r\n",
                                            u"Next"};
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].text, expected[i]) << i;
}

// Long stretches without a certain boundary (one long word, a run of regional indicators)
// send every backward step far back; the answers must stay right.
TEST(BreakIterator, LongRunsWithoutSafePoints) {
    std::mt19937 rng(7);
    std::u16string word(3000, u'a');
    std::u16string flags;
    // Each indicator takes two units, so the run is 602 units long. Indicators pair up from the
    // start of the run, with boundaries at 0, 4, 8 and so on up to 600, then 602. A step back is
    // right only if the pairs are counted from that start.
    for (int i = 0; i < 301; ++i) flags += u"\U0001F1E6";
    auto words = wordIterator();
    auto characters = characterIterator();
    checkAgainstForward(*words, word, rng);
    checkAgainstForward(*words, flags, rng);
    checkAgainstForward(*characters, flags, rng);
    words->setText(UnicodeString(flags.data(), int32_t(flags.size())));
    EXPECT_EQ(words->preceding(int32_t(flags.size())), int32_t(flags.size()) - 2);  // the odd one out
}

// A UTF-8 UText gives the same boundaries as the UTF-16 string, at byte offsets, also after a
// clone; getUText hands back the text.
TEST(BreakIterator, Utf8TextAgreesWithTheString) {
    std::mt19937 rng(3);
    auto words = wordIterator();
    for (int round = 0; round < 4; ++round) {
        std::u16string s = randomText(rng, 400);
        for (char16_t& u : s) {
            if (u >= 0xD800 && u < 0xE000) u = u'x';  // UTF-8 cannot carry surrogates, paired or not
        }
        UnicodeString text(s.data(), int32_t(s.size()));
        std::string utf8;
        text.toUTF8String(utf8);
        // utf16ToUtf8[i]: the byte offset of UTF-16 offset i.
        std::vector<int32_t> utf16ToUtf8;
        // Runs up to and including the length, since the end of the text is a boundary too and
        // needs an entry.
        for (int32_t i = 0; i <= text.length(); ++i) {
            std::string prefix;
            // Converts the whole prefix for each offset, which is slow but independent of the
            // iterator. After "é" the entry for offset 1 is 2.
            utf16ToUtf8.push_back(int32_t(UnicodeString(text, 0, i).toUTF8String(prefix).size()));
        }

        words->setText(text);
        std::vector<int32_t> expected, statuses;
        for (int32_t b = words->first(); b != BreakIterator::DONE; b = words->next()) {
            expected.push_back(utf16ToUtf8[size_t(b)]);
            statuses.push_back(words->getRuleStatus());
        }
        UErrorCode status = U_OK;
        UText* ut = utext_openUTF8(nullptr, utf8.data(), int64_t(utf8.size()), &status);
        words->setText(ut, status);
        ASSERT_EQ(status, U_OK);
        utext_close(ut);  // the iterator keeps a clone of its own
        std::unique_ptr<BreakIterator> copy(words->clone());
        // The clone is made after the caller's UText was closed, so both iterators must work from
        // text access of their own.
        for (BreakIterator* bi : {words.get(), copy.get()}) {
            std::vector<int32_t> got, gotStatuses;
            for (int32_t b = bi->last(); b != BreakIterator::DONE; b = bi->previous()) {
                // The walk goes backwards; inserting at the front restores ascending order for the
                // comparison.
                got.insert(got.begin(), b);
                gotStatuses.insert(gotStatuses.begin(), bi->getRuleStatus());
            }
            EXPECT_EQ(got, expected);
            EXPECT_EQ(gotStatuses, statuses);
        }
        // With no UText to fill in, the call returns one that the caller has to close.
        UText* back = words->getUText(nullptr, status);
        ASSERT_EQ(status, U_OK);
        EXPECT_EQ(utext_nativeLength(back), int64_t(utf8.size()));
        utext_close(back);
    }
    UErrorCode status = U_OK;
    words->setText(static_cast<UText*>(nullptr), status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// The class table is built on first use by whichever thread comes first; all must see it whole.
TEST(BreakIterator, ThreadsShareTheFirstUse) {
    // Drops the shared table so that the threads below compete to build it.
    u_cleanup();
    const std::u16string text = u"Threads see the same boundaries: 12 words, 3.5 numbers.";
    std::vector<std::vector<int32_t>> results(8);
    std::vector<std::thread> threads;
    // The eight result vectors exist before the first thread starts and the outer vector does not
    // grow, so the references stay valid and each thread writes to its own element without a lock.
    for (auto& result : results) {
        threads.emplace_back([&text, &result] {
            UErrorCode status = U_OK;
            std::unique_ptr<BreakIterator> bi(BreakIterator::createWordInstance(Locale::getRoot(), status));
            // Leaves the result empty, which shows up after the joins: as a difference from the
            // first result, or in the count if all of them failed.
            if (bi == nullptr) return;
            bi->setText(UnicodeString(text.data(), int32_t(text.size())));
            for (int32_t b = bi->first(); b != BreakIterator::DONE; b = bi->next()) result.push_back(b);
        });
    }
    for (auto& t : threads) t.join();
    for (const auto& result : results) EXPECT_EQ(result, results[0]);
    EXPECT_EQ(results[0].size(), 21u);  // 20 segments
}

}  // namespace
