// Character iterators: a scripted walk over a range with pairs and lone surrogates (every
// operation with its result and resulting position), a differential walk over random text,
// and copies, equality and text replacement.
#include <gtest/gtest.h>

#include <memory>

#include "chariter.h"
#include "text_test_util.h"

using orv::CharacterIterator;
using orv::StringCharacterIterator;
using orv::UCharCharacterIterator;
using orv::UnicodeString;

namespace {

// Kept as int32_t, the type apply() returns, so that it can stand in the same table column as
// units, code points and flags.
const int32_t DONE = orv::ForwardCharacterIterator::DONE;

// The order matters: the six move operations must stay adjacent, from kMoveStart to kMove32End,
// because the scripted walk recognises a move by testing whether the value lies in that range.
enum Op {
    kFirst, kFirstPostInc, kFirst32, kFirst32PostInc, kLast, kLast32, kSetIndex, kSetIndex32,
    kCurrent, kCurrent32, kNext, kNextPostInc, kNext32, kNext32PostInc, kPrevious, kPrevious32,
    kMoveStart, kMoveCurrent, kMoveEnd, kMove32Start, kMove32Current, kMove32End, kHasNext,
    kHasPrevious
};

// Runs one scripted operation and flattens its outcome to int32_t: a unit or code point for the
// reading calls, the new index for the moves, 0 or 1 for the two has-calls. arg matters only to
// the setIndex and move families; the other cases ignore it.
int32_t apply(CharacterIterator& it, Op op, int32_t arg) {
    switch (op) {
    case kFirst: return it.first();
    case kFirstPostInc: return it.firstPostInc();
    case kFirst32: return it.first32();
    case kFirst32PostInc: return it.first32PostInc();
    case kLast: return it.last();
    case kLast32: return it.last32();
    case kSetIndex: return it.setIndex(arg);
    case kSetIndex32: return it.setIndex32(arg);
    case kCurrent: return it.current();
    case kCurrent32: return it.current32();
    case kNext: return it.next();
    case kNextPostInc: return it.nextPostInc();
    case kNext32: return it.next32();
    case kNext32PostInc: return it.next32PostInc();
    case kPrevious: return it.previous();
    case kPrevious32: return it.previous32();
    case kMoveStart: return it.move(arg, CharacterIterator::kStart);
    case kMoveCurrent: return it.move(arg, CharacterIterator::kCurrent);
    case kMoveEnd: return it.move(arg, CharacterIterator::kEnd);
    case kMove32Start: return it.move32(arg, CharacterIterator::kStart);
    case kMove32Current: return it.move32(arg, CharacterIterator::kCurrent);
    case kMove32End: return it.move32(arg, CharacterIterator::kEnd);
    case kHasNext: return it.hasNext();
    case kHasPrevious: return it.hasPrevious();
    }
    // Reached only when op matches no case. No step expects -100 as a result or a position, so an
    // Op added without a case here fails its step.
    return -100;
}

// "x" [ "a" U+1F600 "b" lone-lead "c" U+10000 ] "y": the iterated range is [1, 9).
const char16_t kText[] = u"xa\U0001F600b\xD800" u"c\U00010000y";

// The steps form one continuous walk: each starts where the previous one left the iterator, so
// inserting, removing or reordering a row changes what the rows after it must expect. The units
// are x=0, a=1, the U+1F600 pair=2-3, b=4, the lone lead=5, c=6, the U+10000 pair=7-8, y=9. For
// instance, kMove32End with -1 goes from 9 over a whole pair to 7, and kMove32Current with -3 then
// passes c, the lone lead and b to reach 4.
TEST(CharacterIterator, ScriptedWalkOverARange) {
    const struct {
        Op op;
        int32_t arg;
        int32_t result;
        int32_t pos;  // position afterwards
    } steps[] = {
        {kCurrent, 0, 0xD83D, 2},        // built at position 2: the lead of U+1F600
        {kCurrent32, 0, 0x1F600, 2},
        {kSetIndex32, 3, 0x1F600, 2},    // snaps back from the trail
        {kSetIndex, 3, 0xDE00, 3},       // the unit form does not snap
        {kCurrent32, 0, 0x1F600, 3},     // but reading a trail sees its pair
        {kFirst, 0, 'a', 1},
        {kNext32, 0, 0x1F600, 2},
        {kNext32, 0, 'b', 4},
        {kNext32, 0, 0xD800, 5},         // an unpaired lead is itself
        {kNext32PostInc, 0, 0xD800, 6},
        {kNext32PostInc, 0, 'c', 7},
        {kNext32PostInc, 0, 0x10000, 9},
        {kNext32PostInc, 0, DONE, 9},    // "y" lies outside the range
        {kHasNext, 0, 0, 9},
        {kCurrent, 0, DONE, 9},
        {kPrevious32, 0, 0x10000, 7},
        {kPrevious, 0, 'c', 6},
        {kPrevious32, 0, 0xD800, 5},
        {kLast, 0, 0xDC00, 8},
        {kLast32, 0, 0x10000, 7},
        {kFirstPostInc, 0, 'a', 2},
        {kFirst32PostInc, 0, 'a', 2},
        {kNextPostInc, 0, 0xD83D, 3},
        {kFirst32, 0, 'a', 1},
        {kPrevious, 0, DONE, 1},         // at begin: no move
        {kPrevious32, 0, DONE, 1},
        {kHasPrevious, 0, 0, 1},
        {kSetIndex, 0, 'a', 1},          // pinned to begin
        {kSetIndex, 100, DONE, 9},       // pinned to end
        {kNext, 0, DONE, 9},
        {kSetIndex, 7, 0xD800, 7},
        {kNext, 0, 0xDC00, 8},
        {kNext, 0, DONE, 9},
        {kMoveStart, 2, 0, 3},
        {kMoveCurrent, -100, 0, 1},
        {kMoveEnd, -1, 0, 8},
        {kMoveEnd, 5, 0, 9},
        {kMoveCurrent, INT32_MIN, 0, 1},
        {kMoveCurrent, INT32_MAX, 0, 9},
        {kMove32Start, 2, 0, 4},
        {kMove32Current, 1, 0, 5},
        {kMove32End, -1, 0, 7},
        {kMove32Current, -3, 0, 4},
        {kMove32Current, 100, 0, 9},
        {kMove32Current, INT32_MIN, 0, 1},
        {kMove32Start, -1, 0, 1},
    };
    // Both classes run the same script and must agree at each step, whether the text is held as a
    // string or read from a buffer.
    for (bool owned : {false, true}) {
        std::unique_ptr<CharacterIterator> it;
        // The string passed in is a temporary that is gone after this statement, so the walk works
        // only if the iterator keeps its own copy.
        if (owned) it.reset(new StringCharacterIterator(UnicodeString(UC(kText)), 1, 9, 2));
        else it.reset(new UCharCharacterIterator(UC(kText), -1, 1, 9, 2));
        EXPECT_EQ(it->startIndex(), 1);
        EXPECT_EQ(it->endIndex(), 9);
        // The length is that of the whole text, x and y included, not the 8 units of the range.
        EXPECT_EQ(it->getLength(), 10);
        int step = 0;
        for (const auto& s : steps) {
            int32_t result = apply(*it, s.op, s.arg);
            // A move returns the index it reached, so its result is compared with the pos column;
            // the 0 in the result column of the move rows is only a filler.
            bool isMove = s.op >= kMoveStart && s.op <= kMove32End;
            EXPECT_EQ(result, isMove ? s.pos : s.result) << "step " << step;
            EXPECT_EQ(it->getIndex(), s.pos) << "step " << step << (owned ? " (string)" : " (buffer)");
            ++step;
        }
    }
}

// The expected values follow from pinning in order: begin into [0, length], then end into [begin,
// length], then the position into [begin, end]. With length 5, begin 4, end 2 and position 0,
// begin stays 4, end rises to 4, and the position rises to 4 as well.
TEST(CharacterIterator, ConstructorsPinTheirArguments) {
    const struct {
        int32_t length, begin, end, pos;
        int32_t wantBegin, wantEnd, wantPos;
    } cases[] = {
        {5, 0, 5, 3, 0, 5, 3},
        {5, -2, 9, 7, 0, 5, 5},
        {5, 4, 2, 0, 4, 4, 4},   // end before begin becomes begin
        {5, 1, 3, -1, 1, 3, 1},
        {-7, 0, 3, 1, 0, 0, 0},  // a length below -1 is empty text
    };
    const UChar text[] = {'a', 'b', 'c', 'd', 'e', 0};
    for (const auto& c : cases) {
        UCharCharacterIterator it(text, c.length, c.begin, c.end, c.pos);
        EXPECT_EQ(it.startIndex(), c.wantBegin);
        EXPECT_EQ(it.endIndex(), c.wantEnd);
        EXPECT_EQ(it.getIndex(), c.wantPos);
        // The string is built with length 0 for the negative row, which lets one set of expected
        // values serve both classes.
        StringCharacterIterator sit(UnicodeString(text, c.length < 0 ? 0 : c.length), c.begin, c.end, c.pos);
        EXPECT_EQ(sit.startIndex(), c.wantBegin);
        EXPECT_EQ(sit.endIndex(), c.wantEnd);
        EXPECT_EQ(sit.getIndex(), c.wantPos);
    }
    // A null buffer counts as empty text even though a length of 3 is given.
    UCharCharacterIterator none(nullptr, 3);
    EXPECT_EQ(none.getLength(), 0);
    EXPECT_EQ(none.first(), DONE);
}

// The generator has a fixed seed, so a failing round can be repeated. Adding or removing an rng
// call shifts the texts and seeks of everything after it.
TEST(CharacterIterator, WalksRandomTextLikeTheReference) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 40; ++round) {
        std::u16string s = randomUTF16(rng, 1 + rng() % 200);
        std::vector<RefChar> ref = decodeUTF16(s);
        StringCharacterIterator it{UnicodeString(UC(s.data()), int32_t(s.size()))};
        size_t k = 0;
        // The walk ends on hasNext() rather than on a returned value, because the random text may
        // hold U+FFFF or other unusual units that must not be taken for the end. k advances
        // together with next32(), so after the last code point it equals ref.size().
        for (UChar32 c = it.first32(); it.hasNext(); c = it.next32(), ++k) {
            ASSERT_LT(k, ref.size());
            EXPECT_EQ(c, ref[k].c);
            EXPECT_EQ(it.getIndex(), ref[k].start);
        }
        EXPECT_EQ(k, ref.size());
        k = ref.size();
        it.setToEnd();
        while (it.hasPrevious()) {
            UChar32 c = it.previous32();
            ASSERT_GT(k, 0u);
            --k;
            EXPECT_EQ(c, ref[k].c);
            EXPECT_EQ(it.getIndex(), ref[k].start);
        }
        EXPECT_EQ(k, 0u);
        // Random seeks snap to the start of the code point that holds the unit.
        for (int seek = 0; seek < 20; ++seek) {
            // The + 1 lets the seek also hit the end position, where DONE is expected.
            int32_t i = int32_t(rng() % (s.size() + 1));
            UChar32 c = it.setIndex32(i);
            // Finds the first code point whose limit lies beyond i, which is the one holding unit
            // i. For a pair with start 2 and limit 4, i = 3 passes over everything that ends at or
            // before 3 and stops at this pair, so the iterator must report index 2.
            size_t j = 0;
            while (j < ref.size() && ref[j].limit <= i) ++j;
            if (j == ref.size()) {
                EXPECT_EQ(c, DONE);
                EXPECT_EQ(it.getIndex(), int32_t(s.size()));
            } else {
                EXPECT_EQ(c, ref[j].c);
                EXPECT_EQ(it.getIndex(), ref[j].start);
            }
        }
        // Moving by as many code points as the reference counted must land exactly on the end in
        // units, however many pairs the text has.
        EXPECT_EQ(it.move32(int32_t(ref.size()), CharacterIterator::kStart), int32_t(s.size()));
    }
}

TEST(CharacterIterator, ClonesEqualityAndText) {
    UnicodeString text(u"hello \U0001F600 world");
    StringCharacterIterator a(text, 3);
    std::unique_ptr<StringCharacterIterator> b(a.clone());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(*b == a);
    EXPECT_EQ(b->hashCode(), a.hashCode());
    // Moving only the clone shows that the two have separate positions, and that the position
    // takes part in both equality and the hash code.
    b->next();
    EXPECT_TRUE(*b != a);
    EXPECT_NE(b->hashCode(), a.hashCode());

    StringCharacterIterator sameContent(UnicodeString(u"hello \U0001F600 world"), 3);
    EXPECT_TRUE(sameContent == a);  // strings compare by content
    StringCharacterIterator other(UnicodeString(u"hello \U0001F600 World"), 3);
    EXPECT_TRUE(other != a);

    // u1 and u2 read the string's own storage, so text must stay alive and unmodified while they
    // use this pointer.
    const UChar* buffer = text.getBuffer();
    UCharCharacterIterator u1(buffer, text.length(), 3), u2(buffer, text.length(), 3);
    EXPECT_TRUE(u1 == u2);
    EXPECT_EQ(u1.hashCode(), u2.hashCode());
    // The inequality below depends on this copy having storage of its own. If it shared the buffer
    // of text, address, length and position would all match, as they do for u1 and u2.
    UnicodeString copy(text);
    UCharCharacterIterator u3(copy.getBuffer(), copy.length(), 3);
    EXPECT_TRUE(u1 != u3);  // buffers compare by address
    EXPECT_TRUE(u1 != a);   // different classes
    EXPECT_TRUE(a != u1);
    std::unique_ptr<UCharCharacterIterator> u4(u1.clone());
    EXPECT_TRUE(*u4 == u1);

    UnicodeString got;
    a.getText(got);
    EXPECT_EQ(got, text);
    u1.getText(got);
    EXPECT_EQ(got, text);

    // New text drops the old position 3 and the old range: the iterator restarts at 0 and covers
    // the two new units.
    a.setText(UnicodeString(u"xy"));
    EXPECT_EQ(a.getIndex(), 0);
    EXPECT_EQ(a.endIndex(), 2);
    EXPECT_EQ(a.next32PostInc(), 'x');
    a.getText(got);
    EXPECT_EQ(got, UnicodeString(u"xy"));
    // With -1 the length is found from the terminating NUL.
    u1.setText(UC(u"abc"), -1);
    EXPECT_EQ(u1.getLength(), 3);
    EXPECT_EQ(u1.last(), 'c');
}

TEST(CharacterIterator, StringIteratorOwnsItsText) {
    std::unique_ptr<StringCharacterIterator> copy;
    {
        UnicodeString shortText(u"abc");  // held inline: the copy must point at its own units
        StringCharacterIterator it(shortText, 1);
        // Changing the source string after construction must not show through the iterator, which
        // still reads 'b' at index 1.
        shortText.setCharAt(1, 'X');
        EXPECT_EQ(it.current(), 'b');
        copy.reset(new StringCharacterIterator(it));
        // The target starts with a longer text, so an assignment that left its old end in place
        // would show as 6 instead of 3.
        StringCharacterIterator assigned(UnicodeString(u"zzzzzz"));
        assigned = it;
        EXPECT_EQ(assigned.current(), 'b');
        EXPECT_EQ(assigned.endIndex(), 3);
    }
    // The string and the iterator it was copied from are destroyed by now, so these reads succeed
    // only if the copy refers to its own units.
    EXPECT_EQ(copy->current(), 'b');
    EXPECT_EQ(copy->last(), 'c');
}

}  // namespace
