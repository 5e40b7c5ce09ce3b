// UnicodeSet contents and algebra (against a plain model), freezing, case closure, span,
// matching for transliteration, and iteration.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ucase.h"
#include "uniset.h"
#include "usetiter.h"

using orv::UnicodeSet;
using orv::UnicodeSetIterator;
using orv::UnicodeString;

namespace {

// toUTF8String appends to out, so it starts empty. The result serves failure messages and, in the
// freezing test, the byte spans.
std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Checks with EXPECT because the function returns a value, and gtest's fatal assertions compile
// only where the return type is void. A pattern that fails to parse is reported with its text, and
// the caller goes on with whatever set the constructor left.
UnicodeSet set(const char16_t* pattern) {
    UErrorCode status = U_OK;
    UnicodeSet s(UnicodeString(pattern), status);
    EXPECT_EQ(status, U_OK) << utf8(UnicodeString(pattern));
    return s;
}

// ---- algebra against a model ----

// Code points are drawn near interesting boundaries so that merges and splits happen.
UChar32 randomCodePoint(std::mt19937& rng) {
    static const UChar32 anchors[] = {0, 0x41, 0x7f, 0x100, 0xd7ff, 0xdbff, 0xdc00, 0xffff,
                                      0x10000, 0x10fffe, 0x10ffff};
    // The cast makes the sum signed before 3 is taken off, so anchor 0 can give -3 instead of
    // wrapping to a huge value. The offset runs from -3 to +3, which takes 0 and 0x10ffff out of
    // the code space; the clamp on the next line brings them back.
    UChar32 c = anchors[rng() % (sizeof anchors / sizeof anchors[0])] + UChar32(rng() % 7) - 3;
    return std::min<UChar32>(0x10ffff, std::max<UChar32>(0, c));
}

// Code points and strings are kept apart, as in the set. A string of one code point must not go
// into strings: the set answers for it as a code point, as contains(u"c") shows in
// ContainsAllNoneSome.
struct Model {
    std::set<UChar32> cps;
    std::set<std::u16string> strings;
};

// Both ends belong to the range. When a > b nothing is added.
void addRange(Model& m, UChar32 a, UChar32 b) {
    for (UChar32 c = a; c <= b; ++c) m.cps.insert(c);
}

// Equal sizes plus membership of every model element prove equal contents, since the set then has
// no room for an extra one. The ranges are checked as well, because a set could hold the right
// elements in split or touching ranges. At the ends of the code space the neighbours are -1 and
// 0x110000, which the model never holds, so those checks pass without a special case.
void expectSame(const UnicodeSet& s, const Model& m, int step) {
    ASSERT_EQ(s.size(), int32_t(m.cps.size() + m.strings.size())) << "step " << step;
    for (UChar32 c : m.cps) ASSERT_TRUE(s.contains(c)) << "step " << step << " U+" << std::hex << c;
    // Each range boundary is a real boundary of the model.
    for (int32_t i = 0; i < s.getRangeCount(); ++i) {
        ASSERT_TRUE(m.cps.count(s.getRangeStart(i)) && m.cps.count(s.getRangeEnd(i)));
        ASSERT_FALSE(m.cps.count(s.getRangeStart(i) - 1));
        ASSERT_FALSE(m.cps.count(s.getRangeEnd(i) + 1));
    }
    ASSERT_EQ(s.getStringCount(), int32_t(m.strings.size()));
    for (const auto& str : m.strings) {
        ASSERT_TRUE(s.contains(UnicodeString(str.data(), int32_t(str.size()))));
    }
}

TEST(UnicodeSet, OperationsAgreeWithAModel) {
    // The fixed seed repeats the same steps on each run, so the step number in a failure message
    // is enough to find it again.
    std::mt19937 rng(12345);
    const std::u16string strings[] = {u"ab", u"", u"xyz", u"\U0001F600a", u"ch"};
    UnicodeSet s;
    Model m;
    for (int step = 0; step < 1500; ++step) {
        UChar32 a = randomCodePoint(rng), b = randomCodePoint(rng);
        if (a > b) std::swap(a, b);
        // A pair such as 0xffff and 0x10ffff becomes 0xffff to 0x10027, which still crosses a
        // plane boundary but adds only 41 code points to the model.
        if (b - a > 40) b = a + 40;  // the model stays small
        UnicodeSet other;
        Model o;
        other.add(a, b);
        addRange(o, a, b);
        // The string is drawn at each step, whether or not it goes into other, because the last
        // two operations of the switch use it directly.
        const std::u16string& str = strings[rng() % 5];
        if (rng() % 3 == 0) {
            other.add(UnicodeString(str.data(), int32_t(str.size())));
            o.strings.insert(str);
        }
        // Each case applies one operation to the set and then the same change, spelled out element
        // by element, to the model. Any new case must change both, or expectSame fails at that
        // step.
        switch (rng() % 10) {
        case 0:
            s.add(a, b);
            addRange(m, a, b);
            break;
        case 1:
            s.add(a);
            m.cps.insert(a);
            break;
        case 2:
            s.remove(a, b);
            for (UChar32 c = a; c <= b; ++c) m.cps.erase(c);
            break;
        case 3:
            s.complement(a, b);
            for (UChar32 c = a; c <= b; ++c) {
                // erase returns the number of elements removed, so a code point that was present
                // goes and one that was absent comes in. That is the symmetric difference
                // complement(a, b) must give.
                if (!m.cps.erase(c)) m.cps.insert(c);
            }
            break;
        case 4:
            s.addAll(other);
            m.cps.insert(o.cps.begin(), o.cps.end());
            m.strings.insert(o.strings.begin(), o.strings.end());
            break;
        case 5: {
            // Intersecting with other itself would leave at most 41 code points and keep the set
            // nearly empty. The wide set removes just [a, b] instead. It still carries other's
            // strings, so of the strings only one that other holds can survive.
            UnicodeSet wide(other);
            wide.add(0, 0x10ffff);
            wide.remove(a, b);  // everything but [a, b], plus other's strings
            s.retainAll(wide);
            for (UChar32 c = a; c <= b; ++c) m.cps.erase(c);
            std::set<std::u16string> kept;
            for (const auto& x : m.strings) {
                if (o.strings.count(x)) kept.insert(x);
            }
            m.strings = kept;
            break;
        }
        case 6:
            s.removeAll(other);
            for (UChar32 c : o.cps) m.cps.erase(c);
            for (const auto& x : o.strings) m.strings.erase(x);
            break;
        case 7:
            s.complementAll(other);
            for (UChar32 c : o.cps) {
                if (!m.cps.erase(c)) m.cps.insert(c);
            }
            for (const auto& x : o.strings) {
                if (!m.strings.erase(x)) m.strings.insert(x);
            }
            break;
        case 8:
            s.add(UnicodeString(str.data(), int32_t(str.size())));
            m.strings.insert(str);
            break;
        default:
            s.remove(UnicodeString(str.data(), int32_t(str.size())));
            m.strings.erase(str);
            break;
        }
        if (m.cps.size() > 4000) {
            s.clear();
            m = Model();
        }
        expectSame(s, m, step);
        // A failed ASSERT in expectSame leaves only that function, so the test has to look for the
        // failure itself. Otherwise each later step would report the same divergence again.
        if (HasFatalFailure()) return;
    }
}

// Ranges that touch 0 or 0x10ffff have no neighbour on one side, which makes them the special
// cases for merging, complement and range ends.
TEST(UnicodeSet, EdgesOfTheCodeSpace) {
    UnicodeSet s;
    s.add(0x10ffff);
    EXPECT_EQ(s.getRangeCount(), 1);
    EXPECT_EQ(s.getRangeEnd(0), 0x10ffff);
    // 0x10fffe joins 0x10ffff in one range, while 0 stands alone, so three code points make two
    // ranges. The complement is then the single range 1 to 0x10fffd.
    s.add(0x10fffe);
    s.add(0);
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(s.getRangeCount(), 2);
    s.complement();
    EXPECT_EQ(s.size(), 0x110000 - 3);
    EXPECT_FALSE(s.contains(0x10ffff));
    EXPECT_TRUE(s.contains(1, 0x10fffd));
    s.complement();
    EXPECT_EQ(s, UnicodeSet(0, 0).add(0x10fffe, 0x10ffff));
    // Out-of-range arguments are pinned or ignored.
    UnicodeSet t(-5, 3);
    EXPECT_EQ(t, UnicodeSet(0, 3));
    EXPECT_FALSE(t.contains(-1));
    EXPECT_FALSE(t.contains(0x110000));
    // A start above the end gives an empty set; the two are not swapped.
    EXPECT_TRUE(UnicodeSet(5, 3).isEmpty());
    // The end is pinned to 0x10ffff. Code points 0 to 3 take indexes 0 to 3, so 0x10fff0 has index
    // 4 and 0x10fff1 index 5. An index or code point that is not there gives -1.
    t.add(0x10fff0, 0x7fffffff);
    EXPECT_TRUE(t.contains(0x10ffff));
    EXPECT_EQ(t.charAt(4), 0x10fff0);
    EXPECT_EQ(t.indexOf(0x10fff1), 5);
    EXPECT_EQ(t.indexOf(0x50), -1);
    EXPECT_EQ(t.charAt(100), -1);
}

// Strings count as elements of their own: {sh} makes containsAll false although s and h are both
// in a-z, and {ch} alone is enough to make containsNone false.
TEST(UnicodeSet, ContainsAllNoneSome) {
    UnicodeSet s = set(u"[a-z{ch}]");
    EXPECT_TRUE(s.containsAll(set(u"[b-d{ch}]")));
    EXPECT_FALSE(s.containsAll(set(u"[b-d{sh}]")));
    EXPECT_FALSE(s.containsAll(set(u"[y-|]")));
    EXPECT_TRUE(s.containsNone(set(u"[A-Z{sh}]")));
    EXPECT_FALSE(s.containsNone(set(u"[A-Z{ch}]")));
    EXPECT_TRUE(s.containsSome('x', '~'));
    // '{' is the code point right after 'z', so this range touches the set's range without
    // overlapping it.
    EXPECT_TRUE(s.containsNone('{', '~'));
    // containsAll, containsNone and containsSome take a string argument as a sequence of code
    // points, but contains asks whether the whole string is one element. So "abc" passes here and
    // fails in the last check.
    EXPECT_TRUE(s.containsAll(UnicodeString(u"abc")));
    EXPECT_FALSE(s.containsAll(UnicodeString(u"abC")));
    EXPECT_TRUE(s.containsNone(UnicodeString(u"ABC")));
    EXPECT_TRUE(s.containsSome(UnicodeString(u"ABc")));
    EXPECT_TRUE(s.contains(UnicodeString(u"ch")));
    EXPECT_TRUE(s.contains(UnicodeString(u"c")));
    EXPECT_FALSE(s.contains(UnicodeString(u"abc")));
}

TEST(UnicodeSet, EqualityHashAndCopies) {
    UnicodeSet a = set(u"[a-c{xy}]"), b;
    // Built in another order and by other calls than the pattern, the set must still compare equal
    // and hash the same.
    b.add(UnicodeString(u"xy")).add('c').add('a', 'b');
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    b.add('d');
    EXPECT_NE(a, b);
    UnicodeSet* c = a.clone();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c, a);
    c->add('z');
    EXPECT_FALSE(a.contains('z'));
    delete c;
    // A list that outgrows the inline buffer survives copies and swaps of storage.
    UnicodeSet big;
    // Even numbers never touch, so this makes 1000 ranges of one code point each and forces a long
    // list.
    for (UChar32 x = 0; x < 2000; x += 2) big.add(x);
    UnicodeSet copy(big);
    EXPECT_EQ(copy, big);
    // A small set is assigned over one with large storage. Neither that nor compact may change
    // what the set contains.
    copy = a;
    EXPECT_EQ(copy, a);
    copy.compact();
    EXPECT_EQ(copy, a);
}

// ---- freezing ----

TEST(UnicodeSet, FrozenSetsAnswerLikeThawedOnes) {
    // The mix has sets with large properties, empty and full sets, members at plane ends, and
    // strings that overlap in "abc", where the spans have choices to make.
    const char16_t* patterns[] = {u"[:L:]", u"[^a-z]", u"[\\u0000-\\u007F\\U00010000]", u"[:Han:]",
                                  u"[]", u"[^]", u"[\\uFFFF\\U0010FFFF]", u"[[:Nd:]{ab}{a}{bc}]"};
    std::mt19937 rng(42);
    for (const char16_t* p : patterns) {
        UnicodeSet thawed = set(p);
        UnicodeSet frozen(thawed);
        frozen.freeze();
        ASSERT_TRUE(frozen.isFrozen());
        // Every code point below 0x30000 is compared, then each 97th, which keeps the run short
        // over the sparse upper planes.
        for (UChar32 c = 0; c <= 0x10ffff; c += (c < 0x30000 ? 1 : 97)) {
            ASSERT_EQ(frozen.contains(c), thawed.contains(c)) << utf8(UnicodeString(p)) << std::hex << c;
        }
        // Random text over a mix of members and others; all spans agree.
        for (int round = 0; round < 50; ++round) {
            UnicodeString text;
            int32_t n = int32_t(rng() % 40);
            for (int32_t i = 0; i < n; ++i) {
                // The maximum avoids a division by zero for the empty set. size also counts
                // strings, so an index can lie past the last code point; charAt then gives -1,
                // which is replaced by 'a' below.
                UChar32 c = rng() % 3 == 0 ? thawed.charAt(int32_t(rng() % std::max(1, thawed.size())))
                                           : randomCodePoint(rng);
                if (c < 0) c = 'a';
                // One position in five takes a, b or c, so that {ab} and {bc} really turn up in
                // the text.
                if (rng() % 5 == 0) c = "abc"[rng() % 3];
                text.append(c);
            }
            std::string bytes = utf8(text);
            // Frozen is compared with thawed on one encoding at a time. A UTF-16 offset and a byte
            // offset for the same text differ as soon as it holds a code point above U+007F, so
            // they cannot be compared with each other.
            for (USetSpanCondition cond : {USET_SPAN_NOT_CONTAINED, USET_SPAN_CONTAINED, USET_SPAN_SIMPLE}) {
                ASSERT_EQ(frozen.span(text.getBuffer(), text.length(), cond),
                          thawed.span(text.getBuffer(), text.length(), cond));
                ASSERT_EQ(frozen.spanBack(text.getBuffer(), text.length(), cond),
                          thawed.spanBack(text.getBuffer(), text.length(), cond));
                ASSERT_EQ(frozen.spanUTF8(bytes.data(), int32_t(bytes.size()), cond),
                          thawed.spanUTF8(bytes.data(), int32_t(bytes.size()), cond));
                ASSERT_EQ(frozen.spanBackUTF8(bytes.data(), int32_t(bytes.size()), cond),
                          thawed.spanBackUTF8(bytes.data(), int32_t(bytes.size()), cond));
            }
        }
    }
}

TEST(UnicodeSet, FrozenSetsIgnoreChanges) {
    UnicodeSet s = set(u"[a-c]");
    s.freeze();
    // The calls without a status have no way to report the refusal. They leave the set as it is
    // and still return it, so the chain goes on.
    s.add('z').remove('a').complement().clear().addAll(set(u"[x]")).closeOver(USET_CASE_INSENSITIVE);
    EXPECT_EQ(s, set(u"[a-c]"));
    UErrorCode status = U_OK;
    s.applyPattern(UnicodeString(u"[q]"), status);
    EXPECT_EQ(status, U_ERR_NO_WRITE_PERMISSION);
    // Reset so that the next check cannot pass on the error left by applyPattern.
    status = U_OK;
    s.applyIntPropertyValue(UCHAR_SCRIPT, USCRIPT_GREEK, status);
    EXPECT_EQ(status, U_ERR_NO_WRITE_PERMISSION);
    UnicodeSet copy(s);  // a copy of a frozen set is frozen
    EXPECT_TRUE(copy.isFrozen());
    UnicodeSet* clone = s.clone();
    EXPECT_TRUE(clone->isFrozen());
    delete clone;
    // cloneAsThawed is the way to get a changeable copy by cloning, since clone keeps the frozen
    // state. The caller owns both results and deletes them.
    UnicodeSet* thawed = s.cloneAsThawed();
    ASSERT_NE(thawed, nullptr);
    EXPECT_FALSE(thawed->isFrozen());
    thawed->add('z');
    EXPECT_TRUE(thawed->contains('z'));
    delete thawed;
    UnicodeSet assigned;
    assigned = s;  // assignment copies contents, not the frozen state
    EXPECT_FALSE(assigned.isFrozen());
    EXPECT_EQ(assigned, s);
}

// ---- case closure ----

TEST(UnicodeSet, CloseOverCase) {
    // Expected results are patterns too, compared as sets, so order does not matter.
    // Case-insensitive closure adds the code points that fold alike and the folded string: {SS}
    // gains {ss}, but {ss} does not gain {SS}. Adding case mappings instead puts in the lower,
    // title, upper and folded forms, so U+00DF brings {ss}, {Ss} and {SS}. The attributes are
    // flags and may be combined, as in the last case.
    const struct {
        const char16_t* pattern;
        int32_t attribute;
        const char16_t* expected;
    } cases[] = {
        {u"[k]", USET_CASE_INSENSITIVE, u"[kK\\u212A]"},
        {u"[\\u212A]", USET_CASE_INSENSITIVE, u"[kK\\u212A]"},
        {u"[\\u00DF]", USET_CASE_INSENSITIVE, u"[\\u00DF\\u1E9E{ss}]"},
        {u"[{ss}]", USET_CASE_INSENSITIVE, u"[\\u00DF\\u1E9E{ss}]"},
        {u"[{SS}]", USET_CASE_INSENSITIVE, u"[\\u00DF\\u1E9E{ss}{SS}]"},
        {u"[\\u03A3]", USET_CASE_INSENSITIVE, u"[\\u03A3\\u03C2\\u03C3]"},
        {u"[1-9]", USET_CASE_INSENSITIVE, u"[1-9]"},
        {u"[\\u00DF]", USET_ADD_CASE_MAPPINGS, u"[\\u00DF{ss}{Ss}{SS}]"},
        {u"[{ab}]", USET_ADD_CASE_MAPPINGS, u"[{ab}{Ab}{AB}]"},
        {u"[a]", USET_CASE_INSENSITIVE | USET_ADD_CASE_MAPPINGS, u"[aA]"},
    };
    for (const auto& c : cases) {
        UnicodeSet s = set(c.pattern);
        s.closeOver(c.attribute);
        EXPECT_EQ(s, set(c.expected)) << utf8(UnicodeString(c.pattern));
    }
}

// Closure skips code points that no case operation touches; check that none of them has
// case variants.
TEST(UnicodeSet, CaseInsensitiveCodePointsHaveNoClosure) {
    UnicodeSet closure;
    USetAdder sa;
    // The adder passes whatever ucase_addCaseClosure finds into closure, which must therefore
    // outlive it. The set is never cleared in the loop: it has to stay empty, and the first code
    // point to add anything stops the test and is named in the message.
    closure.getAdder(sa);
    for (UChar32 c = 0; c <= 0x10ffff; ++c) {
        if (ucase_isCaseSensitive(nullptr, c)) continue;
        ucase_addCaseClosure(nullptr, c, &sa);
        ASSERT_TRUE(closure.isEmpty()) << std::hex << c;
    }
}

// ---- span ----

TEST(UnicodeSet, SpanWithStrings) {
    // Both results are offsets in UTF-16 units, so two U+1F600 count as 4. The backward value is
    // where the span starts, which means that the text length stands for an empty span: over
    // "abcxab" with [a-c] it is 4, because "ab" fills units 4 and 5. Over "abcdx" SIMPLE takes
    // "abc" and stops at 3, while CONTAINED finds "ab", "cd" and "x" and reaches 5.
    const struct {
        const char16_t* pattern;
        const char16_t* text;
        USetSpanCondition condition;
        int32_t forward;   // span length from the start
        int32_t backward;  // start of the span that ends at the end
    } cases[] = {
        {u"[a-c]", u"abcxab", USET_SPAN_CONTAINED, 3, 4},
        {u"[a-c]", u"abcxab", USET_SPAN_NOT_CONTAINED, 0, 6},
        {u"[a-c]", u"xyab", USET_SPAN_NOT_CONTAINED, 2, 4},
        {u"[a{ab}{bc}]", u"abcx", USET_SPAN_SIMPLE, 2, 4},        // "ab", then "c" is no element
        {u"[a{ab}{bc}]", u"abcx", USET_SPAN_CONTAINED, 3, 4},     // "a" + "bc"
        {u"[a{ab}{bc}]", u"xabc", USET_SPAN_CONTAINED, 0, 1},     // backwards "bc" + "a"
        {u"[a{ab}{bc}]", u"xabc", USET_SPAN_SIMPLE, 0, 1},        // backwards "bc", then "a"
        {u"[{ab}{bc}]", u"xxab", USET_SPAN_NOT_CONTAINED, 2, 4},
        {u"[{ab}{bc}]", u"xxa", USET_SPAN_NOT_CONTAINED, 3, 0},
        {u"[x{abc}{ab}{cd}]", u"abcdx", USET_SPAN_CONTAINED, 5, 0},
        {u"[x{abc}{ab}{cd}]", u"abcdx", USET_SPAN_SIMPLE, 3, 0},   // greedy "abc" strands "d"
        {u"[{ab}]", u"ababa", USET_SPAN_CONTAINED, 4, 5},
        {u"[\\U0001F600]", u"\U0001F600\U0001F600a", USET_SPAN_CONTAINED, 4, 5},
        {u"[\\uD83D]", u"\U0001F600", USET_SPAN_CONTAINED, 0, 2},  // never half a pair
        {u"[{\\uD83Da}]", u"\U0001F600a", USET_SPAN_CONTAINED, 0, 3},
        {u"[{}a]", u"aab", USET_SPAN_CONTAINED, 2, 3},            // the empty string is no element
    };
    for (const auto& c : cases) {
        UnicodeSet s = set(c.pattern);
        UnicodeString text(c.text);
        std::string what = utf8(UnicodeString(c.pattern)) + " over " + utf8(text);
        EXPECT_EQ(s.span(text.getBuffer(), text.length(), c.condition), c.forward) << what;
        EXPECT_EQ(s.spanBack(text.getBuffer(), text.length(), c.condition), c.backward) << what;
        // With a start of 0, a span's length and its end index are the same number, so one
        // expected value serves both overloads.
        EXPECT_EQ(s.span(text, 0, c.condition), c.forward) << what;
        EXPECT_EQ(s.spanBack(text, text.length(), c.condition), c.backward) << what;
    }
}

// CONTAINED against a brute-force search over all splits, on a tiny alphabet.
TEST(UnicodeSet, SpanContainedFindsTheLongestConcatenation) {
    std::mt19937 rng(7);
    const char16_t* alphabet = u"abc";
    for (int round = 0; round < 300; ++round) {
        UnicodeSet s;
        std::vector<std::u16string> elements;
        for (int k = 0; k < 4; ++k) {
            std::u16string e;
            // Elements are 1 to 3 letters long, never empty, which the search below relies on.
            // Duplicates may come up and do no harm.
            int len = 1 + int(rng() % 3);
            for (int i = 0; i < len; ++i) e += alphabet[rng() % 3];
            elements.push_back(e);
            s.add(UnicodeString(e.data(), int32_t(e.size())));
        }
        std::u16string text;
        int n = int(rng() % 12);
        for (int i = 0; i < n; ++i) text += alphabet[rng() % 3];
        // reach[i]: text[0, i) splits into elements.
        std::vector<bool> reach(text.size() + 1, false), back(text.size() + 1, false);
        // The empty prefix splits into no elements at all, and likewise the empty suffix for back.
        // back[i] means that text from i to the end splits into elements.
        reach[0] = true;
        back[text.size()] = true;
        // Going upwards is enough: an element has at least one unit, so reach[i] is final by the
        // time i is visited. For "abca" with "ab" and "c", 0 reaches 2, 2 reaches 3, and the
        // longest span is 3.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (!reach[i]) continue;
            for (const auto& e : elements) {
                // compare cuts the range at the end of the text, so an element that would run past
                // it compares unequal.
                if (text.compare(i, e.size(), e) == 0 && i + e.size() <= text.size()) reach[i + e.size()] = true;
            }
        }
        // The test happens before the decrement, so i runs from text.size() down to 0 without an
        // unsigned index falling below zero in the body.
        for (size_t i = text.size() + 1; i-- > 0;) {
            if (!back[i]) continue;
            for (const auto& e : elements) {
                // The length check must come first. Without it i - e.size() would wrap around and
                // compare would throw for a position beyond the text.
                if (i >= e.size() && text.compare(i - e.size(), e.size(), e) == 0) back[i - e.size()] = true;
            }
        }
        // Position 0 and the text length are always reachable, so these are the results when no
        // element fits. Each loop overwrites its value, leaving the highest reachable index in
        // longest and the lowest in earliest.
        int32_t longest = 0, earliest = int32_t(text.size());
        for (size_t i = 0; i <= text.size(); ++i) {
            if (reach[i]) longest = int32_t(i);
        }
        for (size_t i = text.size() + 1; i-- > 0;) {
            if (back[i]) earliest = int32_t(i);
        }
        const UChar* t = reinterpret_cast<const UChar*>(text.data());
        ASSERT_EQ(s.span(t, int32_t(text.size()), USET_SPAN_CONTAINED), longest) << round;
        ASSERT_EQ(s.spanBack(t, int32_t(text.size()), USET_SPAN_CONTAINED), earliest) << round;
        // The alphabet is ASCII, so each unit becomes one byte and the same offsets hold for the
        // UTF-8 spans.
        std::string bytes(text.begin(), text.end());
        ASSERT_EQ(s.spanUTF8(bytes.data(), int32_t(bytes.size()), USET_SPAN_CONTAINED), longest);
        ASSERT_EQ(s.spanBackUTF8(bytes.data(), int32_t(bytes.size()), USET_SPAN_CONTAINED), earliest);
    }
}

TEST(UnicodeSet, SpanUTF8TreatsIllFormedBytesAsReplacementCharacters) {
    UnicodeSet withFffd = set(u"[a\\uFFFD]"), without = set(u"[a]");
    // The literal is split because 'a' is a hex digit: written in one piece, "\x80a" would be read
    // as a single escape.
    const char bad[] = "a\xE0\x80" "a\xF0\x9F" "a\xFF";
    int32_t n = int32_t(sizeof bad - 1);
    // All 8 bytes are covered, the truncated sequences and the lone 0xFF included, because each
    // ill-formed part counts as U+FFFD. Without U+FFFD in the set the forward span ends after the
    // first 'a', and the backward span stops at once on 0xFF.
    EXPECT_EQ(withFffd.spanUTF8(bad, n, USET_SPAN_CONTAINED), n);
    EXPECT_EQ(withFffd.spanBackUTF8(bad, n, USET_SPAN_CONTAINED), 0);
    EXPECT_EQ(without.spanUTF8(bad, n, USET_SPAN_CONTAINED), 1);
    EXPECT_EQ(without.spanBackUTF8(bad, n, USET_SPAN_CONTAINED), n);
    // A length of -1 means that the text ends at its NUL. Two code points of two bytes each give
    // 4, as results count bytes.
    EXPECT_EQ(without.spanUTF8("\xC3\xA9\xC3\xA9" "a", -1, USET_SPAN_NOT_CONTAINED), 4);
    EXPECT_EQ(set(u"[\\u00E9]").spanBackUTF8("a\xC3\xA9\xC3\xA9", -1, USET_SPAN_CONTAINED), 1);
}

// ---- matching, as transliteration rules use it ----

TEST(UnicodeSet, MatchesForTransliteration) {
    // offset is both input and output. A match moves it past the element, or by nothing when the
    // anchor $ matches at the limit; a mismatch or partial match leaves it alone. incremental says
    // that more text may follow, so a string cut off by the limit is a partial match rather than a
    // mismatch. A limit below offset means matching backwards, with the limit itself excluded: in
    // "xab" from 2, limit 0 lets "ab" match and gives 0, while limit 1 leaves only "b" and gives
    // 1.
    const struct {
        const char16_t* pattern;
        const char16_t* text;
        int32_t offset;
        int32_t limit;
        bool incremental;
        UMatchDegree degree;
        int32_t newOffset;
    } cases[] = {
        {u"[a-c]", u"xbz", 1, 3, false, U_MATCH, 2},
        {u"[a-c]", u"xyz", 1, 3, false, U_MISMATCH, 1},
        {u"[a-c]", u"xb", 2, 2, true, U_MISMATCH, 2},
        {u"[a-c$]", u"xb", 2, 2, true, U_PARTIAL_MATCH, 2},  // at the limit: only the anchor
        {u"[a-c$]", u"xb", 2, 2, false, U_MATCH, 2},
        {u"[a{ab}{abc}]", u"abcd", 0, 4, false, U_MATCH, 3},   // the longest string
        {u"[a{ab}{abc}]", u"abd", 0, 3, false, U_MATCH, 2},
        {u"[a{ab}{abc}]", u"ab", 0, 2, true, U_PARTIAL_MATCH, 0},  // "abc" may still come
        {u"[a{ab}{abc}]", u"ab", 0, 2, false, U_MATCH, 2},
        {u"[a{ab}]", u"ab", 0, 2, true, U_MATCH, 2},           // nothing longer can follow
        {u"[{xy}]", u"x", 0, 1, true, U_PARTIAL_MATCH, 0},
        {u"[{xy}]", u"x", 0, 1, false, U_MISMATCH, 0},
        {u"[\\U0001F600]", u"\U0001F600", 0, 2, false, U_MATCH, 2},
        {u"[\\U0001F600]", u"\U0001F600", 0, 1, false, U_MISMATCH, 0},  // the pair is cut
        // Backwards: the element ends at offset and the match moves below it.
        {u"[a-c]", u"xbz", 1, -1, false, U_MATCH, 0},
        {u"[{ab}b]", u"xab", 2, 0, false, U_MATCH, 0},
        {u"[{ab}b]", u"xab", 2, 1, false, U_MATCH, 1},         // "ab" needs the unit at 1
        {u"[\\U0001F600]", u"x\U0001F600", 2, 0, false, U_MATCH, 0},
        {u"[\\uDE00]", u"x\U0001F600", 2, 1, false, U_MATCH, 1},  // the lead is at the limit
    };
    for (const auto& c : cases) {
        UnicodeSet s = set(c.pattern);
        UnicodeString text(c.text);
        // matches changes its offset argument and the table is const, so each case works on a
        // copy.
        int32_t offset = c.offset;
        UMatchDegree d = s.matches(text, offset, c.limit, c.incremental);
        std::string what = utf8(UnicodeString(c.pattern)) + " on " + utf8(text);
        EXPECT_EQ(d, c.degree) << what;
        EXPECT_EQ(offset, c.newOffset) << what;
    }
}

TEST(UnicodeSet, MatcherFaces) {
    UnicodeSet s = set(u"[\\u0141\\u0242{\\u0343x}]");
    // The index value is compared with the low byte of an element's first unit: U+0141 gives 0x41,
    // U+0242 gives 0x42, and the string starting with U+0343 gives 0x43.
    EXPECT_TRUE(s.matchesIndexValue(0x41));
    EXPECT_TRUE(s.matchesIndexValue(0x42));
    EXPECT_TRUE(s.matchesIndexValue(0x43));
    EXPECT_FALSE(s.matchesIndexValue(0x44));
    EXPECT_TRUE(set(u"[\\u00F0-\\u0110]").matchesIndexValue(0x05));  // wraps around 0x100
    // A range of 256 or more code points has every low byte, so any index value matches.
    EXPECT_TRUE(set(u"[\\u0000-\\u0200]").matchesIndexValue(0x77));
    EXPECT_TRUE(set(u"[{}]").matchesIndexValue(0x12));
    orv::UnicodeFunctor* functor = &s;
    // Compared through static_cast because the matcher base may lie at another address inside the
    // object than the functor base.
    EXPECT_EQ(functor->toMatcher(), static_cast<orv::UnicodeMatcher*>(&s));
    EXPECT_EQ(functor->toReplacer(), nullptr);
    UnicodeSet target = set(u"[z]");
    // The elements are added to the target, which keeps its own 'z'.
    s.addMatchSetTo(target);
    EXPECT_EQ(target, set(u"[z\\u0141\\u0242{\\u0343x}]"));
    EXPECT_EQ(s.getDynamicClassID(), UnicodeSet::getStaticClassID());
}

// ---- iteration ----

TEST(UnicodeSetIterator, WalksCodePointsRangesAndStrings) {
    // Code points come before strings, and the empty string before "xy". Each string puts a bar in
    // front of its text, so the empty one leaves only a bar and the result ends in "||xy".
    UnicodeSet s = set(u"[a-c\\U00010000{xy}{}]");
    UnicodeSetIterator it(s);
    std::u16string seen;
    int strings = 0;
    while (it.next()) {
        if (it.isString()) {
            ++strings;
            seen += u"|";
        } else {
            EXPECT_EQ(it.getCodepoint(), it.getCodepointEnd());
        }
        const UnicodeString& str = it.getString();
        seen.append(reinterpret_cast<const char16_t*>(str.getBuffer()), size_t(str.length()));
    }
    EXPECT_EQ(seen, u"abc\U00010000||xy");
    EXPECT_EQ(strings, 2);
    // The same iterator is used again, so it has to go back to the start first. nextRange then
    // gives a to c in one step where next took three, and the loop ends at the first string.
    it.reset();
    std::vector<std::pair<UChar32, UChar32>> ranges;
    while (it.nextRange() && !it.isString()) ranges.push_back({it.getCodepoint(), it.getCodepointEnd()});
    EXPECT_EQ(ranges, (std::vector<std::pair<UChar32, UChar32>>{{'a', 'c'}, {0x10000, 0x10000}}));
    it.reset();
    it.skipToStrings();
    ASSERT_TRUE(it.next());
    EXPECT_TRUE(it.isString());
    // An iterator without a set has nothing to walk and reports the end at once.
    UnicodeSetIterator empty;
    EXPECT_FALSE(empty.next());
    EXPECT_FALSE(empty.nextRange());
}

// Property sets are built once and published under the global mutex; threads that race for
// the same set all get equal copies.
TEST(UnicodeSetThreads, PropertySetsArePublishedOnce) {
    const char16_t* patterns[] = {u"\\p{Cyrillic}", u"[:Nd:]", u"\\p{Hangul_Syllable_Type=LVT}",
                                  u"[\\p{L}&\\p{Lo}]", u"[a]"};
    // Sized before the threads start and never resized. Thread t writes only slots t * 5 to t * 5
    // + 4, so the results need no lock.
    std::vector<UnicodeSet> results(8 * 5);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &patterns, &results] {
            // Each thread starts at a pattern shifted by its number, so different sets are
            // requested at the same moment while threads 0 and 5, for example, still begin with
            // the same one. The slot goes by pattern, not by time, which lets the rows be compared
            // afterwards.
            for (int i = 0; i < 5; ++i) {
                UErrorCode status = U_OK;
                UnicodeSet s(UnicodeString(patterns[(i + t) % 5]), USET_CASE_INSENSITIVE, nullptr, status);
                results[size_t(t * 5 + (i + t) % 5)] = s;
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 1; t < 8; ++t) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(results[size_t(t * 5 + i)], results[size_t(i)]) << t << " " << i;
    }
    // Equal rows would also come from sets that are all empty, so one must be seen to have
    // contents.
    EXPECT_FALSE(results[0].isEmpty());
}

// A frozen set is read-only: threads may share it, strings and all.
TEST(UnicodeSetThreads, FrozenSetsAreShared) {
    UnicodeSet shared = set(u"[[:L:]{ch}{\u00F6r}]");
    // Freezing has to be finished before the first thread starts; from then on the set is only
    // read.
    shared.freeze();
    UnicodeString text(u"Ch\u00F6rchen und Kirche ");
    text = text.unescape();
    // Worked out before any thread runs. The first word has 8 letters and the space after it is no
    // element, so the span is 8.
    const int32_t expected = shared.span(text, 0, USET_SPAN_CONTAINED);
    std::vector<std::thread> threads;
    // One counter for each thread, written by that thread alone, so no atomics are needed.
    std::vector<int> agree(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // The whole condition is worked out before the addition, so a round counts 1 only
                // if all three answers are right, and 200 means that no round went wrong.
                agree[size_t(t)] += shared.span(text, 0, USET_SPAN_CONTAINED) == expected &&
                                    shared.contains(0x4E00) && !shared.contains(' ');
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(agree[size_t(t)], 200);
}

}  // namespace
