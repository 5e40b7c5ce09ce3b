// UText: every provider reads the same code points as a reference decode of its text, through
// the functions and through the inline macros, forwards, backwards and after random seeks
// (fixed seeds); texts are long enough to cross many chunks, and UTF-8 sits in exact-size
// buffers so that an over-read shows under AddressSanitizer. Then the tables: ill-formed
// UTF-8, extract buffer rules, replace and copy; and clones, freezing and the life cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "chariter.h"
#include "text_test_util.h"
#include "uiter.h"
#include "utext.h"

using orv::Replaceable;
using orv::StringCharacterIterator;
using orv::UnicodeString;

namespace {

// Where utext_setNativeIndex must land for native index ix: the start of the code point
// that holds it, pinned to [0, length].
int64_t expectedSnap(const std::vector<RefChar>& ref, int64_t length, int64_t ix) {
    // The two early returns keep the search below in range: since ix < length, some code point has
    // a limit above ix, as long as ref covers the text up to length without gaps. An empty ref
    // comes with length 0 and never reaches the search.
    if (ix <= 0) return 0;
    if (ix >= length) return length;
    // Finds the first code point whose limit lies above ix. With a pair at units 2 and 3 (start 2,
    // limit 4), ix 3 passes over every limit up to 3, stops at limit 4 and gives start 2.
    auto it = std::upper_bound(ref.begin(), ref.end(), ix,
                               [](int64_t v, const RefChar& r) { return v < r.limit; });
    return it->start;
}

// Index in ref of the code point that starts at native index start (ref.size() at the end).
size_t refAt(const std::vector<RefChar>& ref, int64_t start) {
    // Exact only for an index on a code point boundary; an index inside a code point would give
    // the following one. The callers therefore pass values from expectedSnap first.
    auto it = std::lower_bound(ref.begin(), ref.end(), start,
                               [](const RefChar& r, int64_t v) { return r.start < v; });
    return size_t(it - ref.begin());
}

// from and to are code point indexes into ref, not native indexes, and to is exclusive. from must
// not be greater than to.
std::u16string refUnits(const std::vector<RefChar>& ref, size_t from, size_t to) {
    return toUTF16(std::vector<RefChar>(ref.begin() + long(from), ref.begin() + long(to)));
}

// The whole battery for one open UText over text whose code points are ref.
void checkWalks(UText* ut, const std::vector<RefChar>& ref, int64_t length, std::mt19937& rng) {
    // Forwards, by function and by macro; the length is asked for only afterwards, so that a
    // NUL-terminated text is measured on the way.
    utext_setNativeIndex(ut, 0);
    // The index is read before the code point because next32 moves past it, while current32 must
    // leave the position alone, or the next32 after it would return the wrong value. A failed
    // ASSERT leaves only checkWalks, so the caller still goes on to close the UText.
    for (const RefChar& r : ref) {
        ASSERT_EQ(utext_getNativeIndex(ut), r.start);
        ASSERT_EQ(utext_current32(ut), r.c);
        ASSERT_EQ(utext_next32(ut), r.c) << "at " << r.start;
    }
    // Reading at the end gives the sentinel and must not move the position, however often it is
    // tried.
    EXPECT_EQ(utext_getNativeIndex(ut), length);
    EXPECT_EQ(utext_next32(ut), U_SENTINEL);
    EXPECT_EQ(utext_current32(ut), U_SENTINEL);
    EXPECT_EQ(utext_getNativeIndex(ut), length);
    // Fatal on a mismatch, because the backward walks and the random seeks below all build on this
    // length.
    ASSERT_EQ(utext_nativeLength(ut), length);
    UTEXT_SETNATIVEINDEX(ut, 0);
    for (const RefChar& r : ref) {
        ASSERT_EQ(UTEXT_GETNATIVEINDEX(ut), r.start);
        ASSERT_EQ(UTEXT_NEXT32(ut), r.c) << "at " << r.start;
    }
    EXPECT_EQ(UTEXT_NEXT32(ut), U_SENTINEL);

    // Backwards, by function and by macro.
    utext_setNativeIndex(ut, length);
    // The test k-- > 0 compares before it decrements, so the body sees size - 1 down to 0 and an
    // empty ref is skipped without the unsigned index wrapping round.
    for (size_t k = ref.size(); k-- > 0;) {
        ASSERT_EQ(utext_previous32(ut), ref[k].c) << "before " << ref[k].limit;
        ASSERT_EQ(utext_getNativeIndex(ut), ref[k].start);
    }
    // Reading backwards at the start mirrors the end: sentinel, and the index stays at 0.
    EXPECT_EQ(utext_previous32(ut), U_SENTINEL);
    EXPECT_EQ(utext_getNativeIndex(ut), 0);
    UTEXT_SETNATIVEINDEX(ut, length);
    for (size_t k = ref.size(); k-- > 0;) {
        ASSERT_EQ(UTEXT_PREVIOUS32(ut), ref[k].c);
        ASSERT_EQ(UTEXT_GETNATIVEINDEX(ut), ref[k].start);
    }
    EXPECT_EQ(UTEXT_PREVIOUS32(ut), U_SENTINEL);

    // Random seeks, each followed by a different kind of read.
    for (int i = 0; i < 200; ++i) {
        // Gives -2 to length + 2, so seeks before the start and beyond the end occur too. The + 5
        // also keeps the modulus above zero for an empty text.
        int64_t ix = int64_t(rng() % uint32_t(length + 5)) - 2;
        int64_t at = expectedSnap(ref, length, ix);
        // k is the code point the seek must land on, or ref.size() at the end of the text. here
        // and before are what a read forwards or backwards from that place must return, with the
        // sentinel where there is nothing to read.
        size_t k = refAt(ref, at);
        UChar32 here = k < ref.size() ? ref[k].c : U_SENTINEL;
        UChar32 before = k > 0 ? ref[k - 1].c : U_SENTINEL;
        // With 200 rounds each of the eight kinds of read runs 25 times. The position left by one
        // round is the starting point of the next, so seeks begin from many different chunk
        // states.
        switch (i % 8) {
        case 0:
            utext_setNativeIndex(ut, ix);
            ASSERT_EQ(utext_getNativeIndex(ut), at) << ix;
            ASSERT_EQ(utext_current32(ut), here);
            // Asking for the previous index must only look: the position checked on the next line
            // is still the snapped one. At the start of the text the answer is 0.
            ASSERT_EQ(utext_getPreviousNativeIndex(ut), k > 0 ? ref[k - 1].start : 0);
            ASSERT_EQ(utext_getNativeIndex(ut), at);
            break;
        case 1:
            UTEXT_SETNATIVEINDEX(ut, ix);
            ASSERT_EQ(UTEXT_GETNATIVEINDEX(ut), at) << ix;
            // After a seek into the middle of a code point, the read backwards must return the one
            // before it, not the one that holds ix.
            ASSERT_EQ(UTEXT_PREVIOUS32(ut), before);
            break;
        case 2:
            // A negative index yields the sentinel here, yet the position still moves to 0, which
            // is what at holds for it.
            ASSERT_EQ(utext_char32At(ut, ix), ix < 0 ? U_SENTINEL : here) << ix;
            ASSERT_EQ(utext_getNativeIndex(ut), at);
            break;
        case 3:
            // Unlike char32At, a negative index is pinned: the read returns the first code point,
            // if there is one, and ends behind it.
            ASSERT_EQ(utext_next32From(ut, ix), here) << ix;
            ASSERT_EQ(utext_getNativeIndex(ut), k < ref.size() ? ref[k].limit : length);
            break;
        case 4:
            ASSERT_EQ(utext_previous32From(ut, ix), before) << ix;
            ASSERT_EQ(utext_getNativeIndex(ut), k > 0 ? ref[k - 1].start : 0);
            break;
        case 5: {
            utext_setNativeIndex(ut, ix);
            // delta runs from -20 to 20. It counts code points, so the expected target is worked
            // out on indexes of ref and not on native indexes.
            int32_t delta = int32_t(rng() % 41) - 20;
            int64_t target = int64_t(k) + delta;
            // Must be computed before target is pinned on the next line. Landing exactly on the
            // end counts as reached. From k = 3 a delta of -5 gives -2: the call returns FALSE and
            // the position stops at 0.
            bool reached = target >= 0 && target <= int64_t(ref.size());
            target = std::max<int64_t>(0, std::min<int64_t>(target, int64_t(ref.size())));
            ASSERT_EQ(utext_moveIndex32(ut, delta), reached ? TRUE : FALSE);
            // A target equal to ref.size() has no entry in ref, so the end is compared with length
            // instead.
            ASSERT_EQ(utext_getNativeIndex(ut), size_t(target) < ref.size() ? ref[size_t(target)].start : length);
            break;
        }
        case 6: {
            // The second index runs from -1 to length + 1. The two are put in order below because
            // a start beyond the limit is an error, which the extract table covers.
            int64_t ix2 = int64_t(rng() % uint32_t(length + 3)) - 1;
            int64_t start = std::min(ix, ix2), limit = std::max(ix, ix2);
            size_t from = refAt(ref, expectedSnap(ref, length, start));
            size_t to = refAt(ref, expectedSnap(ref, length, limit));
            std::u16string want = refUnits(ref, from, to);
            // One unit more than the text, so that the terminator fits and the status is plain
            // U_OK; an exact fit would give the not-terminated warning.
            std::vector<UChar> buf(want.size() + 1);
            UErrorCode status = U_OK;
            int32_t n = utext_extract(ut, start, limit, buf.data(), int32_t(buf.size()), &status);
            ASSERT_EQ(status, U_OK);
            ASSERT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buf.data()), size_t(n)), want);
            // extract leaves the position at the snapped limit, not where it was before the call.
            ASSERT_EQ(utext_getNativeIndex(ut), expectedSnap(ref, length, limit));
            break;
        }
        default:
            // A short forward run from the seek point, then back over it.
            utext_setNativeIndex(ut, ix);
            // Reads at most five code points, fewer near the end and none when k is ref.size().
            for (size_t j = k; j < std::min(ref.size(), k + 5); ++j) ASSERT_EQ(UTEXT_NEXT32(ut), ref[j].c);
            // Starts from the same bound as the loop above and stops at k, so it undoes exactly
            // the reads made there and the position must be back at at.
            for (size_t j = std::min(ref.size(), k + 5); j-- > k;) ASSERT_EQ(UTEXT_PREVIOUS32(ut), ref[j].c);
            ASSERT_EQ(utext_getNativeIndex(ut), at);
            break;
        }
    }
}

// Each round builds one text, decodes it for reference and opens it through six providers, each
// time both as an allocated UText and in a caller's struct. All of them must report the same
// UTF-16 native indexes.
TEST(UText, UTF16ProvidersReadLikeTheReference) {
    std::mt19937 rng(42);
    for (int round = 0; round < 12; ++round) {
        // Round 0 tests the empty text. Rounds 1 to 3 replace the random text below, but it has
        // been drawn from rng all the same.
        std::u16string s = randomUTF16(rng, round == 0 ? 0 : 1 + rng() % 700);
        if (round == 1) {  // pairs where a NUL-terminated text is first and then again scanned to
            // The first pair takes units 255 and 256 and the second 512 and 513, so the first lies
            // across index 256 and the second begins right at 512.
            s = std::u16string(255, u'a') + u"\U0001F600" + std::u16string(255, u'b') + u"\U0001F600!";
        }
        // Only the last of the 300 leads joins the trail, which gives 299 unpaired surrogates and
        // then one U+1F600. A backward read must pair the trail with just the one lead before it.
        if (round == 3) s = std::u16string(300, u'\xD83D') + std::u16string(1, u'\xDE00');
        if (round == 2) {  // only pairs: every copied chunk boundary would split one
            s.clear();
            for (int i = 0; i < 200; ++i) s += u"\U0001F600";
            // The leading letter moves the pairs to units 1-2, 3-4 and so on, so every even index
            // above 0 and below the length of 401 falls inside a pair.
            s = u"a" + s;
        }
        std::vector<RefChar> ref = decodeUTF16(s);
        int64_t n = int64_t(s.size());
        // One unit more than the text for the terminator. The open with length -1 measures up to
        // the first zero unit, so it agrees with n only if s itself holds no U+0000.
        std::unique_ptr<UChar[]> exact(new UChar[s.size() + 1]);
        std::copy(s.begin(), s.end(), exact.get());
        exact[s.size()] = 0;
        UnicodeString str(UC(s.data()), int32_t(n));
        // The iterator covers only units 2 to n + 2 of the framed string. The checks expect native
        // index 0 at the start of that range, none of the framing characters, and no effect from
        // the iterator's own starting position 5.
        UnicodeString framed = UnicodeString(u"<<") + str + UnicodeString(u">>>");
        StringCharacterIterator chars(framed, 2, int32_t(n) + 2, 5);

        struct Provider {
            const char* name;
            std::function<UText*(UText*, UErrorCode*)> open;
        } providers[] = {
            {"UChars", [&](UText* ut, UErrorCode* st) { return utext_openUChars(ut, exact.get(), n, st); }},
            {"UChars NUL-terminated",
             [&](UText* ut, UErrorCode* st) { return utext_openUChars(ut, exact.get(), -1, st); }},
            {"const UnicodeString",
             [&](UText* ut, UErrorCode* st) { return utext_openConstUnicodeString(ut, &str, st); }},
            {"UnicodeString", [&](UText* ut, UErrorCode* st) { return utext_openUnicodeString(ut, &str, st); }},
            {"Replaceable", [&](UText* ut, UErrorCode* st) { return utext_openReplaceable(ut, &str, st); }},
            {"CharacterIterator",
             [&](UText* ut, UErrorCode* st) { return utext_openCharacterIterator(ut, &chars, st); }},
        };
        for (const Provider& p : providers) {
            SCOPED_TRACE(p.name);
            UErrorCode status = U_OK;
            // With a null first argument the UText is allocated by the open call, and closing it
            // must return null. The caller's own struct below is handed back by both open and
            // close.
            UText* ut = p.open(nullptr, &status);
            ASSERT_EQ(status, U_OK);
            checkWalks(ut, ref, n, rng);
            EXPECT_EQ(utext_close(ut), nullptr);
            // The struct has to be initialized before the first open; the life cycle test shows
            // that one filled with other bytes is refused.
            UText local = UTEXT_INITIALIZER;
            ASSERT_EQ(p.open(&local, &status), &local);
            checkWalks(&local, ref, n, rng);
            EXPECT_EQ(utext_close(&local), &local);
        }
        // UCharIterator over the same units agrees.
        UCharIterator iter;
        uiter_setString(&iter, exact.get(), int32_t(n));
        for (const RefChar& r : ref) ASSERT_EQ(uiter_next32(&iter), r.c);
    }
}

TEST(UText, UTF8ReadsLikeTheReferenceAcrossChunks) {
    std::mt19937 rng(1234);
    std::vector<std::string> texts;
    // Multi-byte characters straddle the chunk edges at every alignment.
    for (int lead = 0; lead < 8; ++lead) {
        // Zero to seven single bytes in front shift everything after them. The loop then adds
        // characters of 4, 3 and 2 bytes in turn, 9 bytes for three characters and 360 bytes in
        // all.
        std::string s(size_t(lead), 'x');
        for (int i = 0; i < 120; ++i) s += i % 3 == 0 ? "\xF0\x9F\x98\x80" : (i % 3 == 1 ? "\xE2\x82\xAC" : "\xC3\xA9");
        texts.push_back(s);
    }
    texts.push_back(std::string(1000, '\xE2'));        // one ill-formed byte after another
    // Stray trail bytes only, then a four-byte lead as the very last byte, where a decoder that
    // trusted the lead would read beyond the text.
    texts.push_back(std::string(999, '\x80') + "\xF0");
    texts.push_back("");
    for (int i = 0; i < 20; ++i) texts.push_back(randomUTF8(rng, 1 + rng() % 1500));

    for (const std::string& s : texts) {
        std::vector<RefChar> ref = decodeUTF8(s);
        int64_t n = int64_t(s.size());
        // For the empty text this is a zero-length array: the pointer is not null, but not even
        // one byte may be read through it.
        std::unique_ptr<char[]> exact(new char[s.size()]);  // no NUL: nothing may be read past n
        std::copy(s.begin(), s.end(), exact.get());
        UErrorCode status = U_OK;
        UText* ut = utext_openUTF8(nullptr, exact.get(), n, &status);
        ASSERT_EQ(status, U_OK);
        checkWalks(ut, ref, n, rng);
        utext_close(ut);

        UCharIterator iter;
        uiter_setUTF8(&iter, exact.get(), int32_t(n));
        // The UCharIterator must give whole code points too, with ill-formed bytes replaced in the
        // same way as in the UText.
        for (const RefChar& r : ref) ASSERT_EQ(uiter_next32(&iter), r.c);
        EXPECT_EQ(uiter_next32(&iter), U_SENTINEL);
    }
    UErrorCode status = U_OK;
    UText* ut = utext_openUTF8(nullptr, "a\xC3\xA9", -1, &status);
    // The native length counts bytes without the terminator: one for the letter and two for
    // U+00E9.
    EXPECT_EQ(utext_nativeLength(ut), 3);
    utext_close(ut);
}

TEST(UText, IllFormedUTF8ReadsAsOneFFFDPerSubpart) {
    // The one list of each row is the expected result in both directions. In F1 80 80 E1 80 'c'
    // the lead F1 still wants a trail when E1 comes, so bytes 0 to 2 make one U+FFFD; E1 80 is cut
    // short by 'c' and makes another at 3; 'c' stands at 5. After ED the byte A0 is not allowed,
    // so there each byte counts alone.
    const struct {
        const char* bytes;
        std::vector<std::pair<int64_t, UChar32>> chars;  // native start, code point
    } cases[] = {
        {"a\xE2\x82" "b", {{0, 'a'}, {1, 0xFFFD}, {3, 'b'}}},
        {"\xF0\x9F\x98\x80", {{0, 0x1F600}}},
        {"\xF0\x9F\x98", {{0, 0xFFFD}}},  // truncated at the end of the text
        {"\xED\xA0\x80", {{0, 0xFFFD}, {1, 0xFFFD}, {2, 0xFFFD}}},  // an encoded surrogate
        {"\xC0\xAF", {{0, 0xFFFD}, {1, 0xFFFD}}},                   // overlong
        {"\xE0\x80\xAF", {{0, 0xFFFD}, {1, 0xFFFD}, {2, 0xFFFD}}},
        {"\xF4\x90\x80\x80", {{0, 0xFFFD}, {1, 0xFFFD}, {2, 0xFFFD}, {3, 0xFFFD}}},  // > U+10FFFF
        {"\x80\xBF" "z", {{0, 0xFFFD}, {1, 0xFFFD}, {2, 'z'}}},
        {"\xF1\x80\x80\xE1\x80" "c", {{0, 0xFFFD}, {3, 0xFFFD}, {5, 'c'}}},
        {"\xFF\xFE\xC3", {{0, 0xFFFD}, {1, 0xFFFD}, {2, 0xFFFD}}},
    };
    for (const auto& c : cases) {
        // The length comes from the terminator, so no row can hold a zero byte. The copy below
        // leaves the terminator out, which makes a sequence truncated at the end really end there.
        std::string s(c.bytes);
        std::unique_ptr<char[]> exact(new char[s.size()]);
        std::copy(s.begin(), s.end(), exact.get());
        UErrorCode status = U_OK;
        UText* ut = utext_openUTF8(nullptr, exact.get(), int64_t(s.size()), &status);
        std::vector<std::pair<int64_t, UChar32>> forward, backward;
        for (;;) {
            // The start has to be taken before next32, which moves to the start of the following
            // code point.
            int64_t at = utext_getNativeIndex(ut);
            UChar32 ch = utext_next32(ut);
            // Only the sentinel is negative. An ill-formed sequence reads as 0xFFFD, which is
            // positive, and does not end the walk.
            if (ch < 0) break;
            forward.push_back({at, ch});
        }
        // Begins at the end of the text, where the loop above stopped. After previous32 the index
        // is the start of the code point just read, and inserting at the front puts the list into
        // text order, so it can be compared with the same expectation.
        for (UChar32 ch; (ch = utext_previous32(ut)) >= 0;) backward.insert(backward.begin(), std::make_pair(utext_getNativeIndex(ut), ch));
        EXPECT_EQ(forward, c.chars) << s.size();
        EXPECT_EQ(backward, c.chars) << s.size();
        // Every byte inside a subpart belongs to it.
        for (size_t k = 0; k < c.chars.size(); ++k) {
            // A character reaches to the start of the next one, or to the end of the text for the
            // last. In "a", E2 82, "b" the bytes 1 and 2 must both read as U+FFFD and both move
            // the position to 1.
            int64_t end = k + 1 < c.chars.size() ? c.chars[k + 1].first : int64_t(s.size());
            for (int64_t b = c.chars[k].first; b < end; ++b) {
                EXPECT_EQ(utext_char32At(ut, b), c.chars[k].second);
                EXPECT_EQ(utext_getNativeIndex(ut), c.chars[k].first);
            }
        }
        utext_close(ut);
    }
}

// ---- extract ----

TEST(UText, ExtractFollowsTheBufferRules) {
    // "ab" U+1F600 "c": UTF-16 indexes 0 1 2 (3) 4 | 5; in UTF-8 the same text has byte
    // indexes 0 1 2 (3 4 5) 6 | 7. Rows give UTF-16 indexes; utf8Index maps them.
    const char16_t* text16 = u"ab\U0001F600c";
    // The literal is split because "c" is a hex digit and would otherwise be taken into the escape
    // before it.
    const char* text8 = "ab\xF0\x9F\x98\x80" "c";
    // Index 3 is inside the character in both forms and stays 3. Behind it the four bytes stand
    // for two units, so 4 becomes 6 and 5 becomes 7. Negative values stay as they are and 99
    // becomes 101, still out of range.
    auto utf8Index = [](int64_t i) -> int64_t { return i <= 3 ? i : (i == 4 ? 6 : (i == 5 ? 7 : i + 2)); };
    // The result is the full length in UTF-16 units even when the buffer is too small, so 5 comes
    // back for capacities 10, 5, 4 and 0 alike. More room than text gives a terminator, an exact
    // fit the warning, and less an overflow. The other errors return 0.
    const struct {
        int64_t start, limit;
        int32_t capacity;
        bool nullDest;
        UErrorCode incoming;
        int32_t result;
        UErrorCode status;
        const char16_t* content;  // what must be in the buffer (when the status is a success)
        bool terminated;
    } cases[] = {
        {0, 5, 10, false, U_OK, 5, U_OK, u"ab\U0001F600c", true},
        {0, 5, 5, false, U_OK, 5, U_WARN_STRING_NOT_TERMINATED, u"ab\U0001F600c", false},
        {0, 5, 4, false, U_OK, 5, U_ERR_BUFFER_OVERFLOW, nullptr, false},
        {0, 5, 0, true, U_OK, 5, U_ERR_BUFFER_OVERFLOW, nullptr, false},
        {2, 2, 0, true, U_OK, 0, U_WARN_STRING_NOT_TERMINATED, u"", false},
        {2, 2, 3, false, U_OK, 0, U_OK, u"", true},
        {3, 5, 10, false, U_OK, 3, U_OK, u"\U0001F600c", true},  // start inside the pair: moved back
        {0, 3, 10, false, U_OK, 2, U_OK, u"ab", true},           // so is the limit
        {-5, 99, 10, false, U_OK, 5, U_OK, u"ab\U0001F600c", true},
        {1, 2, 10, false, U_WARN_STRING_NOT_TERMINATED, 1, U_OK, u"b", true},  // a stale warning is cleared
        {4, 2, 10, false, U_OK, 0, U_ERR_INDEX_OUT_OF_BOUNDS, nullptr, false},
        {0, 5, -1, false, U_OK, 0, U_ERR_ILLEGAL_ARGUMENT, nullptr, false},
        {0, 5, 3, true, U_OK, 0, U_ERR_ILLEGAL_ARGUMENT, nullptr, false},
        {0, 5, 10, false, U_ERR_PARSE, 0, U_ERR_PARSE, nullptr, false},
    };
    for (int utf8 = 0; utf8 < 2; ++utf8) {
        for (const auto& c : cases) {
            UErrorCode status = U_OK;
            UText* ut = utf8 ? utext_openUTF8(nullptr, text8, -1, &status)
                             : utext_openUChars(nullptr, UC(text16), -1, &status);
            UChar buf[12];
            // Fills the buffer with a unit that occurs in none of the texts, so that the check
            // behind the content can tell a written terminator from an untouched place.
            std::fill(buf, buf + 12, UChar(0x2222));
            // Set only after the open call, which would itself refuse to work with a failing
            // status.
            status = c.incoming;
            int64_t start = utf8 ? utf8Index(c.start) : c.start;
            int64_t limit = utf8 ? utf8Index(c.limit) : c.limit;
            int32_t n = utext_extract(ut, start, limit, c.nullDest ? nullptr : buf, c.capacity, &status);
            SCOPED_TRACE(testing::Message() << (utf8 ? "UTF-8 " : "UTF-16 ") << c.start << ".." << c.limit
                                            << " capacity " << c.capacity);
            EXPECT_EQ(n, c.result);
            EXPECT_EQ(status, c.status);
            // After an error the content of the buffer is left open, so rows with a null content
            // check just the result and the status.
            if (c.content != nullptr && !c.nullDest) {
                std::u16string want(c.content);
                EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buf), want.size()), want);
                // For the row with capacity 5 this looks at buf[5], one beyond the stated
                // capacity, which must still hold the filler.
                EXPECT_EQ(buf[want.size()], c.terminated ? 0 : 0x2222);
            }
            utext_close(ut);
        }
    }
}

// ---- replace and copy ----

// A Replaceable that is not a UnicodeString, has metadata and cannot clone itself.
class StyledText : public Replaceable {
public:
    // The overrides that read or edit pass straight on to text. It is public so that Editable can
    // set it and compare it after an edit made through the UText.
    explicit StyledText(const UnicodeString& s) : text(s) {}
    void extractBetween(int32_t start, int32_t limit, UnicodeString& target) const override {
        text.extractBetween(start, limit, target);
    }
    void handleReplaceBetween(int32_t start, int32_t limit, const UnicodeString& s) override {
        text.handleReplaceBetween(start, limit, s);
    }
    void copy(int32_t start, int32_t limit, int32_t dest) override { text.copy(start, limit, dest); }
    // The one visible difference from a plain string in the edit tests: utext_hasMetaData must
    // report it for this kind and deny it for the other two.
    UBool hasMetaData() const override { return TRUE; }
    orv::UClassID getDynamicClassID() const override { return nullptr; }
    UnicodeString text;

protected:
    int32_t getLength() const override { return text.length(); }
    UChar getCharAt(int32_t offset) const override { return text.charAt(offset); }
    UChar32 getChar32At(int32_t offset) const override { return text.char32At(offset); }
};

// The first two kinds edit the same sort of object, a UnicodeString, through two different open
// functions; the third goes through the Replaceable interface to a StyledText.
enum Kind { kString, kReplaceable, kStyled };

// Holds one editable text together with the UText open on it. ut refers to str or styled inside
// this same object, so an Editable must stay where it was built and not be copied.
struct Editable {
    UnicodeString str;
    StyledText styled{UnicodeString()};
    UText* ut = nullptr;
    Kind kind;
    Editable(Kind k, const char16_t* text) : str(text), kind(k) {
        // Both texts get the same content whatever the kind, but ut edits only one of them, the
        // one text() returns.
        styled.text = str;
        UErrorCode status = U_OK;
        if (k == kString) ut = utext_openUnicodeString(nullptr, &str, &status);
        else if (k == kReplaceable) ut = utext_openReplaceable(nullptr, &str, &status);
        else ut = utext_openReplaceable(nullptr, &styled, &status);
    }
    // The destructor body runs before the members are destroyed, so the UText is closed while the
    // text it refers to still exists.
    ~Editable() { utext_close(ut); }
    std::u16string text() const { return U16(kind == kStyled ? styled.text : str); }
};

TEST(UText, ReplaceEditsTheTextAndMovesPastTheInsertion) {
    // "abc" U+1F600 "def": indexes a0 b1 c2 (3 4) d5 e6 f7 | 8
    const char16_t* kText = u"abc\U0001F600def";
    // delta is the replacement's length minus that of the adjusted range, and position is the
    // adjusted start plus the replacement's length. For 2..4 the limit falls inside the pair and
    // moves back to 3, so one unit goes and delta is -1. For -3..0 the start is pinned to 0, and
    // inserting two units gives delta 2 and position 2.
    const struct {
        int64_t start, limit;
        const char16_t* replacement;
        int32_t length;  // -2: the replacement's own length
        const char16_t* result;
        int32_t delta;
        int64_t position;
        UErrorCode status;
    } cases[] = {
        {1, 2, u"XYZ", -2, u"aXYZc\U0001F600def", 2, 4, U_OK},
        {3, 5, u"", -2, u"abcdef", -2, 3, U_OK},
        {4, 4, u"-", -2, u"abc-\U0001F600def", 1, 4, U_OK},     // inside the pair: moved back, an insertion
        {2, 4, u"", -2, u"ab\U0001F600def", -1, 2, U_OK},        // the limit too
        {8, 8, u"!", -1, u"abc\U0001F600def!", 1, 9, U_OK},      // NUL-terminated replacement
        {6, 100, u"", -2, u"abc\U0001F600d", -2, 6, U_OK},       // pinned limit
        {-3, 0, u"\U00010000", -2, u"\U00010000abc\U0001F600def", 2, 2, U_OK},
        {0, 0, nullptr, 0, u"abc\U0001F600def", 0, 0, U_OK},
        {2, 1, u"x", -2, nullptr, 0, 0, U_ERR_INDEX_OUT_OF_BOUNDS},
        {0, 1, nullptr, 3, nullptr, 0, 0, U_ERR_ILLEGAL_ARGUMENT},
        {0, 1, u"x", -3, nullptr, 0, 0, U_ERR_ILLEGAL_ARGUMENT},
    };
    for (Kind kind : {kString, kReplaceable, kStyled}) {
        for (const auto& c : cases) {
            // A new text for each row, since a successful row changes it.
            Editable e(kind, kText);
            ASSERT_TRUE(utext_isWritable(e.ut));
            EXPECT_EQ(utext_hasMetaData(e.ut), kind == kStyled);
            // Puts the position at 7, which no row expects afterwards, so the later check can pass
            // only if replace has really moved it.
            utext_setNativeIndex(e.ut, 7);
            UErrorCode status = U_OK;
            // The length is measured only for rows marked -2. The rows with a null replacement
            // carry a length of their own, because building a string from a null pointer is not
            // allowed.
            int32_t length = c.length == -2 ? int32_t(std::u16string(c.replacement).size()) : c.length;
            int32_t delta = utext_replace(e.ut, c.start, c.limit, UC(c.replacement), length, &status);
            SCOPED_TRACE(testing::Message() << "kind " << kind << " " << c.start << ".." << c.limit);
            EXPECT_EQ(status, c.status);
            if (c.status != U_OK) {
                // A refused edit must leave the text as it was; delta and position are not
                // compared for these rows.
                EXPECT_EQ(e.text(), kText);
                continue;
            }
            EXPECT_EQ(delta, c.delta);
            EXPECT_EQ(e.text(), c.result);
            EXPECT_EQ(utext_getNativeIndex(e.ut), c.position);
            EXPECT_EQ(utext_nativeLength(e.ut), int64_t(std::u16string(c.result).size()));
            // The UText reads the edited text, not a stale chunk.
            std::vector<RefChar> ref = decodeUTF16(c.result);
            utext_setNativeIndex(e.ut, 0);
            for (const RefChar& r : ref) ASSERT_EQ(UTEXT_NEXT32(e.ut), r.c);
            EXPECT_EQ(UTEXT_NEXT32(e.ut), U_SENTINEL);
        }
    }
}

TEST(UText, ReplacementMayComeFromTheTextItself) {
    UnicodeString s(u"0123456789");
    UErrorCode status = U_OK;
    UText* ut = utext_openUnicodeString(nullptr, &s, &status);
    utext_setNativeIndex(ut, 0);
    // The chunk points into the string's own buffer, which the edit reallocates.
    for (int i = 0; i < 6; ++i) {
        // Each pass inserts the current chunk in front of the text. The text doubles only if the
        // chunk covers all of it, from 10 units to 640 after six passes. The pointer passed in
        // belongs to the buffer being edited, so the replacement must be preserved before that
        // buffer changes.
        utext_replace(ut, 0, 0, ut->chunkContents, ut->chunkLength, &status);
    }
    // One check after the loop is enough, because status is carried from call to call and a
    // failing status would not be reset.
    ASSERT_EQ(status, U_OK);
    UnicodeString want(u"0123456789");
    for (int i = 0; i < 6; ++i) want = want + want;
    EXPECT_EQ(s, want);
    utext_close(ut);
}

TEST(UText, CopyAndMove) {
    const char16_t* kText = u"ab\U0001F600cd";  // a0 b1 (2 3) c4 d5 | 6
    // position is the end of the inserted copy in the new text. Copying 0..2 to 6 ends at 8, but
    // moving it there ends at 6, because the two units in front are gone. Moving 4..6 to 0 ends at
    // 2, as the removal lies behind the copy. In the row 3..5 the start moves back to 2 and 99 is
    // pinned to 6, so three units are added and the position is 9.
    const struct {
        int64_t start, limit, dest;
        bool move;
        const char16_t* result;
        int64_t position;
        UErrorCode status;
    } cases[] = {
        {0, 2, 6, false, u"ab\U0001F600cdab", 8, U_OK},
        {0, 2, 6, true, u"\U0001F600cdab", 6, U_OK},
        {4, 6, 0, false, u"cdab\U0001F600cd", 2, U_OK},
        {4, 6, 0, true, u"cdab\U0001F600", 2, U_OK},
        {2, 4, 1, true, u"a\U0001F600bcd", 3, U_OK},
        {3, 5, 99, false, u"ab\U0001F600cd\U0001F600c", 9, U_OK},  // start 3 moves back to 2
        {1, 1, 0, true, u"ab\U0001F600cd", 0, U_OK},
        {2, 4, 2, false, u"ab\U0001F600\U0001F600cd", 4, U_OK},  // dest at the range's start: fine
        {0, 4, 4, true, u"ab\U0001F600cd", 4, U_OK},               // and at its end
        {0, 4, 1, false, nullptr, 0, U_ERR_INDEX_OUT_OF_BOUNDS},
        {0, 5, 3, false, nullptr, 0, U_ERR_INDEX_OUT_OF_BOUNDS},  // 3 is inside once adjusted too
        {4, 2, 0, false, nullptr, 0, U_ERR_INDEX_OUT_OF_BOUNDS},
    };
    for (Kind kind : {kString, kReplaceable, kStyled}) {
        for (const auto& c : cases) {
            Editable e(kind, kText);
            UErrorCode status = U_OK;
            utext_copy(e.ut, c.start, c.limit, c.dest, c.move, &status);
            SCOPED_TRACE(testing::Message() << "kind " << kind << " " << c.start << ".." << c.limit
                                            << " -> " << c.dest << (c.move ? " move" : ""));
            EXPECT_EQ(status, c.status);
            if (c.status != U_OK) {
                EXPECT_EQ(e.text(), kText);
                continue;
            }
            EXPECT_EQ(e.text(), c.result);
            EXPECT_EQ(utext_getNativeIndex(e.ut), c.position);
            std::vector<RefChar> ref = decodeUTF16(c.result);
            // Reads the edited text backwards from its new end, where the replace test reads
            // forwards, so that between them both directions are tried on edited text.
            utext_setNativeIndex(e.ut, int64_t(std::u16string(c.result).size()));
            for (size_t k = ref.size(); k-- > 0;) ASSERT_EQ(UTEXT_PREVIOUS32(e.ut), ref[k].c);
        }
    }
}

TEST(UText, ReadOnlyTextsRefuseEdits) {
    UnicodeString s(u"abc");
    std::string bytes("abc");
    UChar units[] = {'a', 'b', 'c', 0};
    StringCharacterIterator chars(s);
    UErrorCode status = U_OK;
    // The first four are read-only by the way they are opened. The last one is writable until it
    // is frozen below, and it shares s with the first, so a single look at s at the end shows an
    // edit through either.
    UText* texts[] = {
        utext_openConstUnicodeString(nullptr, &s, &status),
        utext_openUTF8(nullptr, bytes.data(), 3, &status),
        utext_openUChars(nullptr, units, 3, &status),
        utext_openCharacterIterator(nullptr, &chars, &status),
        utext_openUnicodeString(nullptr, &s, &status),
    };
    ASSERT_EQ(status, U_OK);
    utext_freeze(texts[4]);
    for (UText* ut : texts) {
        EXPECT_FALSE(utext_isWritable(ut));
        // Cleared before each call, because the error left by the one before would otherwise be
        // what is checked.
        status = U_OK;
        utext_replace(ut, 0, 1, UC(u"x"), 1, &status);
        EXPECT_EQ(status, U_ERR_NO_WRITE_PERMISSION);
        status = U_OK;
        // Range and destination are valid for three units, 3 being the end of the text, so only
        // the missing write permission can be the reason for the refusal.
        utext_copy(ut, 0, 1, 3, FALSE, &status);
        EXPECT_EQ(status, U_ERR_NO_WRITE_PERMISSION);
        utext_close(ut);
    }
    EXPECT_EQ(s, UnicodeString(u"abc"));
}

// ---- clones and life cycle ----

TEST(UText, ShallowClonesShareTheTextAndKeepThePosition) {
    std::mt19937 rng(5);
    std::string s = randomUTF8(rng, 3000);
    std::vector<RefChar> ref = decodeUTF8(s);
    UErrorCode status = U_OK;
    UText original = UTEXT_INITIALIZER;
    utext_openUTF8(&original, s.data(), int64_t(s.size()), &status);
    size_t k = ref.size() / 2;  // somewhere in a later chunk
    utext_setNativeIndex(&original, ref[k].start);
    // Neither deep nor read-only is asked for. That is accepted here because UTF-8 text is not
    // writable anyway; a writable source refuses the same arguments in a later test.
    UText* clone = utext_clone(nullptr, &original, FALSE, FALSE, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_TRUE(utext_equals(clone, &original));
    EXPECT_EQ(utext_getNativeIndex(clone), ref[k].start);
    // The clone's chunk is its own copy: reusing the original's memory for other text,
    // then freeing it, changes nothing for the clone.
    std::string other(s.size(), 'o');
    // Opens the struct again without closing it first. The other text has the same number of
    // bytes, so the index used on the next line is valid in it.
    utext_openUTF8(&original, other.data(), int64_t(other.size()), &status);
    utext_setNativeIndex(&original, ref[k].start);
    EXPECT_EQ(utext_current32(&original), 'o');
    utext_close(&original);
    // From the middle to the end and then back over everything, so the clone has to load chunks of
    // its own after the original is closed. It still reads the bytes of s, which must outlive it.
    for (size_t j = k; j < ref.size(); ++j) ASSERT_EQ(UTEXT_NEXT32(clone), ref[j].c);
    for (size_t j = ref.size(); j-- > 0;) ASSERT_EQ(UTEXT_PREVIOUS32(clone), ref[j].c);
    utext_close(clone);

    // A second open UText over the same text, moved elsewhere, is not equal.
    UText* a = utext_openUTF8(nullptr, s.data(), int64_t(s.size()), &status);
    UText* b = utext_clone(nullptr, a, FALSE, TRUE, &status);
    EXPECT_TRUE(utext_equals(a, b));
    utext_next32(b);
    EXPECT_FALSE(utext_equals(a, b));
    UText* deep = utext_clone(nullptr, a, TRUE, FALSE, &status);
    // Position and characters are the same, but a deep clone has its own copy of the text, and
    // equality needs the same underlying text.
    EXPECT_FALSE(utext_equals(a, deep));  // another text
    EXPECT_FALSE(utext_equals(a, nullptr));
    utext_close(a);
    utext_close(b);
    utext_close(deep);
}

TEST(UText, DeepClonesOwnTheirText) {
    UErrorCode status = U_OK;
    std::string bytes = "h\xC3\xA9llo \xF0\x9F\x98\x80";
    std::u16string units = u"h\u00e9llo \U0001F600";
    UnicodeString str(units.c_str());
    StringCharacterIterator chars(str);
    std::vector<UText*> sources = {
        utext_openUTF8(nullptr, bytes.data(), int64_t(bytes.size()), &status),
        utext_openUChars(nullptr, UC(units.data()), int64_t(units.size()), &status),
        utext_openUChars(nullptr, UC(units.c_str()), -1, &status),
        utext_openConstUnicodeString(nullptr, &str, &status),
        utext_openCharacterIterator(nullptr, &chars, &status),
    };
    ASSERT_EQ(status, U_OK);
    std::vector<UText*> clones;
    for (UText* src : sources) {
        // Moves past 'h' so that there is a position to carry over. 'h' takes one unit in either
        // encoding, which is why 1 is the right index for every source.
        utext_next32(src);
        clones.push_back(utext_clone(nullptr, src, TRUE, FALSE, &status));
        ASSERT_EQ(status, U_OK);
        EXPECT_EQ(utext_getNativeIndex(clones.back()), 1);
        // The source is closed before its clone is read, so the clone cannot lean on the source's
        // UText either.
        utext_close(src);
    }
    // Overwrite the originals: the clones must not notice.
    std::fill(bytes.begin(), bytes.end(), 'z');
    std::fill(units.begin(), units.end(), u'z');
    str = UnicodeString(u"zzzzzzzzzzzz");
    chars.setText(str);
    // Starts with the second character, since each clone stands at index 1.
    const UChar32 want[] = {0xe9, 'l', 'l', 'o', ' ', 0x1F600};
    for (UText* clone : clones) {
        for (UChar32 c : want) EXPECT_EQ(utext_next32(clone), c);
        EXPECT_EQ(utext_next32(clone), U_SENTINEL);
        // Read-only was not asked for, but a clone of a read-only text must not become writable.
        EXPECT_FALSE(utext_isWritable(clone));
        utext_close(clone);
    }
}

TEST(UText, ClonesOfWritableTexts) {
    UnicodeString s(u"abcdef");
    UErrorCode status = U_OK;
    UText* ut = utext_openUnicodeString(nullptr, &s, &status);

    // A shallow clone would let two UTexts edit one string: it must be read-only.
    UText* shallow = utext_clone(nullptr, ut, FALSE, FALSE, &status);
    // The refusal returns null, so there is nothing to close before the variable is used again
    // below.
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(shallow, nullptr);
    status = U_OK;
    shallow = utext_clone(nullptr, ut, FALSE, TRUE, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_FALSE(utext_isWritable(shallow));
    EXPECT_TRUE(utext_isWritable(ut));

    UText* deep = utext_clone(nullptr, ut, TRUE, FALSE, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_TRUE(utext_isWritable(deep));
    // Replaces three units by two, so the clone becomes "XYdef" with 5 units while s keeps its
    // six.
    utext_replace(deep, 0, 3, UC(u"XY"), 2, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(s, UnicodeString(u"abcdef"));  // only the clone's copy changed
    UChar buf[10];
    // The limit 99 is pinned to the length. Capacity 10 leaves room for the terminator, which the
    // next line relies on to find the end of the string.
    EXPECT_EQ(utext_extract(deep, 0, 99, buf, 10, &status), 5);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), u"XYdef");
    UText* deepReadOnly = utext_clone(nullptr, ut, TRUE, TRUE, &status);
    EXPECT_FALSE(utext_isWritable(deepReadOnly));

    // Frozen stays frozen in its clones.
    utext_freeze(ut);
    UText* ofFrozen = utext_clone(nullptr, ut, TRUE, FALSE, &status);
    ASSERT_EQ(status, U_OK);
    // A deep clone has a text of its own and could be edited without harm to the source, yet the
    // frozen state is passed on all the same.
    EXPECT_FALSE(utext_isWritable(ofFrozen));

    StyledText styled(UnicodeString(u"styled"));
    UText* st = utext_openReplaceable(nullptr, &styled, &status);
    UText* none = utext_clone(nullptr, st, TRUE, FALSE, &status);
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);  // it cannot clone itself
    EXPECT_EQ(none, nullptr);
    status = U_OK;
    UnicodeString plain(u"plain");
    UText* rep = utext_openReplaceable(nullptr, &plain, &status);
    // Opened as a Replaceable like the styled text, but the object behind it is a UnicodeString,
    // which can be cloned, and the clone can be edited without changing plain.
    UText* repDeep = utext_clone(nullptr, rep, TRUE, FALSE, &status);
    ASSERT_EQ(status, U_OK);
    utext_replace(repDeep, 0, 1, UC(u"P"), 1, &status);
    EXPECT_EQ(plain, UnicodeString(u"plain"));
    EXPECT_EQ(utext_char32At(repDeep, 0), 'P');

    // none is left out because it is null.
    for (UText* t : {ut, shallow, deep, deepReadOnly, ofFrozen, st, rep, repDeep}) utext_close(t);
}

TEST(UText, LifeCycleAndArguments) {
    UErrorCode status = U_OK;
    UText local = UTEXT_INITIALIZER;
    EXPECT_EQ(utext_next32(&local), U_SENTINEL);  // never opened: reads as nothing
    EXPECT_EQ(utext_nativeLength(&local), 0);
    EXPECT_EQ(utext_close(&local), &local);

    // Reopening closes the old text first; a closed UText reads as empty.
    UnicodeString str(u"text");
    ASSERT_EQ(utext_openUTF8(&local, "\xC3\xA9t\xC3\xA9", -1, &status), &local);
    EXPECT_EQ(utext_next32(&local), 0xe9);
    ASSERT_EQ(utext_openConstUnicodeString(&local, &str, &status), &local);
    // The length belongs to the new text: the old one had 5 bytes. The read after it must begin at
    // 0, although the old text had already been read from.
    EXPECT_EQ(utext_nativeLength(&local), 4);
    EXPECT_EQ(utext_next32(&local), 't');
    utext_close(&local);
    EXPECT_EQ(utext_next32(&local), U_SENTINEL);
    EXPECT_EQ(utext_nativeLength(&local), 0);

    // Lazy length of NUL-terminated UTF-16.
    std::u16string longText(5000, u'q');
    UText* lazy = utext_openUChars(nullptr, UC(longText.c_str()), -1, &status);
    EXPECT_TRUE(utext_isLengthExpensive(lazy));
    EXPECT_EQ(utext_char32At(lazy, 3), 'q');
    // Reading near the start must not have caused the whole text to be measured. Asking for the
    // length does that, and from then on it is no longer expensive.
    EXPECT_TRUE(utext_isLengthExpensive(lazy));
    EXPECT_LT(lazy->chunkNativeLimit, 5000);  // only what was read has been scanned
    EXPECT_EQ(utext_nativeLength(lazy), 5000);
    EXPECT_FALSE(utext_isLengthExpensive(lazy));
    utext_setNativeIndex(lazy, 0);  // now one chunk over the whole text
    EXPECT_EQ(lazy->chunkNativeStart, 0);
    EXPECT_EQ(lazy->chunkNativeLimit, 5000);
    // Offsets in the chunk and native indexes agree over the entire chunk, so no position in it
    // needs to be mapped.
    EXPECT_EQ(lazy->nativeIndexingLimit, lazy->chunkLength);
    utext_close(lazy);

    // A null pointer is accepted only together with length 0, where it means an empty text; any
    // other combination must fail and return null, since no struct was passed in.
    const struct {
        const char* name;
        std::function<UText*(UErrorCode*)> open;
        UErrorCode status;
    } opens[] = {
        {"NULL units with a length", [](UErrorCode* st) { return utext_openUChars(nullptr, nullptr, 3, st); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"length below -1", [](UErrorCode* st) { return utext_openUChars(nullptr, UC(u"x"), -2, st); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"NULL bytes with a length", [](UErrorCode* st) { return utext_openUTF8(nullptr, nullptr, 1, st); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"NULL string", [](UErrorCode* st) { return utext_openUnicodeString(nullptr, nullptr, st); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"NULL Replaceable", [](UErrorCode* st) { return utext_openReplaceable(nullptr, nullptr, st); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"NULL iterator", [](UErrorCode* st) { return utext_openCharacterIterator(nullptr, nullptr, st); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"empty UTF-16", [](UErrorCode* st) { return utext_openUChars(nullptr, nullptr, 0, st); }, U_OK},
        {"empty UTF-8", [](UErrorCode* st) { return utext_openUTF8(nullptr, nullptr, 0, st); }, U_OK},
    };
    for (const auto& o : opens) {
        status = U_OK;
        UText* ut = o.open(&status);
        EXPECT_EQ(status, o.status) << o.name;
        if (o.status == U_OK) {
            EXPECT_EQ(utext_nativeLength(ut), 0) << o.name;
            EXPECT_EQ(utext_next32(ut), U_SENTINEL);
            EXPECT_EQ(utext_previous32(ut), U_SENTINEL);
        } else {
            EXPECT_EQ(ut, nullptr) << o.name;
        }
        // Also reached with null after a failed open, which close accepts, as the last check of
        // this test confirms.
        utext_close(ut);
    }
    // A status that already reports a failure makes the open call return null and comes back
    // unchanged.
    status = U_ERR_PARSE;
    EXPECT_EQ(utext_openUChars(nullptr, UC(u"x"), 1, &status), nullptr);
    EXPECT_EQ(status, U_ERR_PARSE);

    UText garbage;
    // Stands for a struct that was never initialized. Open must recognize it and report an error,
    // but it still returns the pointer it was given, unlike the null for a failed open without a
    // struct.
    memset(&garbage, 0x5a, sizeof garbage);
    status = U_OK;
    EXPECT_EQ(utext_openUChars(&garbage, UC(u"x"), 1, &status), &garbage);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(utext_next32(&garbage), U_SENTINEL);
    status = U_OK;
    // The source is the same uninitialized struct, so clone has to check it before using any of
    // its fields.
    utext_clone(nullptr, &garbage, FALSE, TRUE, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(utext_close(nullptr), nullptr);
}

}  // namespace
