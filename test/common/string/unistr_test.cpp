/*
 * Checks UnicodeString against fixed tables and small reference models, covering edits, storage,
 * the bogus state, extraction, comparison, search, code points, escapes, UTF-8 and case mapping.
 * The randomised tests run the same input through the class and through a plain std::u16string or
 * a vector of code points, then compare the results. Their seeds are fixed, so a failing round can
 * be repeated. Many checks compare UTF-16 units by length, which keeps embedded NULs and unpaired
 * surrogates significant, and print the input through hexUnits, since lone surrogates are not
 * readable otherwise.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "locid.h"
#include "test_util.h"
#include "unistr.h"
#include "ustrcase.h"
#include "ustring.h"

using orv::UnicodeString;
using namespace std::string_literals;

namespace {

// ---- a model-checked random walk over the editing operations ----
//
// The model is std::u16string with the same pinning rules; the walk mixes short and long
// contents so that every storage kind (inline, heap, read-only alias, writable alias) meets
// every edit, including sources that alias the string being edited.

struct Model {
    std::u16string s;
    // Start is clamped first because the limit for length depends on it. Moving a negative start
    // to 0 does not shorten the length: with 5 units, (-3, 4) becomes (0, 4), while (7, -2)
    // becomes (5, 0).
    void pin(int32_t& start, int32_t& length) const {
        int32_t n = int32_t(s.size());
        start = start < 0 ? 0 : (start > n ? n : start);
        length = length < 0 ? 0 : (length > n - start ? n - start : length);
    }
};

// Draws single units rather than code points, so the text holds whole pairs, lone leads and lone
// trails by chance. The length is between 0 and maxLength inclusive.
std::u16string randomText(std::mt19937& rng, int maxLength) {
    static const char16_t alphabet[] = u"ab\u00e9\u4e00\xd83d\xde00\xdc00\xd800 ";
    std::u16string t;
    int n = int(rng() % uint32_t(maxLength + 1));
    // The array takes 20 bytes, 10 units with the terminating NUL; subtracting 1 leaves the 9 real
    // units and keeps NUL out of the text.
    for (int i = 0; i < n; ++i) t += alphabet[rng() % (sizeof alphabet / 2 - 1)];
    return t;
}

TEST(UnicodeStringEdits, RandomWalkMatchesModel) {
    // The engine's sequence is fixed by the C++ standard, and taking remainders instead of using a
    // library distribution keeps the walk the same across standard libraries.
    std::mt19937 rng(12345);
    char16_t readonlyText[64];
    char16_t writableBuffer[48];
    for (int round = 0; round < 300; ++round) {
        UnicodeString s;
        Model m;
        // The round number picks how the string starts out: empty, read-only alias, writable alias
        // or owned copy. The model gets the same text, and 75 rounds fall to each kind.
        switch (round % 4) {
        case 0: break;
        case 1: {  // read-only alias
            std::u16string t = randomText(rng, 40);
            std::copy(t.begin(), t.end(), readonlyText);
            // TRUE in the setTo call promises that a NUL follows the text, so it has to be stored
            // first. With at most 40 units in 64 there is always room.
            readonlyText[t.size()] = 0;
            s.setTo(TRUE, UC(readonlyText), int32_t(t.size()));
            m.s = t;
            break;
        }
        case 2: {  // writable alias
            std::u16string t = randomText(rng, 30);
            std::copy(t.begin(), t.end(), writableBuffer);
            // The alias starts with at most 30 of its 48 units used, so early edits can stay in
            // the caller's buffer and longer ones have to move out of it.
            s.setTo(reinterpret_cast<UChar*>(writableBuffer), int32_t(t.size()), 48);
            m.s = t;
            break;
        }
        case 3:
            m.s = randomText(rng, 60);
            s = UnicodeString(UC(m.s.data()), int32_t(m.s.size()));
            break;
        }
        const std::u16string readonlyBefore(readonlyText, readonlyText + 64);
        for (int step = 0; step < 40; ++step) {
            int32_t n = int32_t(m.s.size());
            // Both values run from -3 to n + 2, so the walk also passes negative starts, starts
            // past the end and lengths that overrun the text. For n = 4 the remainder is 0 to 9
            // and the result -3 to 6.
            int32_t start = int32_t(rng() % uint32_t(n + 6)) - 3;
            int32_t length = int32_t(rng() % uint32_t(n + 6)) - 3;
            std::u16string src = randomText(rng, 25);
            UnicodeString usrc(UC(src.data()), int32_t(src.size()));
            switch (rng() % 8) {
            case 0:
                s.append(usrc);
                m.s += src;
                break;
            case 1: {
                s.insert(start, usrc);
                // An insertion replaces nothing, so the model pins with length 0 and uses only the
                // start. A start of -2 inserts at the front, one past the end appends.
                int32_t st = start, len = 0;
                m.pin(st, len);
                m.s.insert(size_t(st), src);
                break;
            }
            case 2: {
                s.replace(start, length, usrc);
                m.pin(start, length);
                m.s.replace(size_t(start), size_t(length), src);
                break;
            }
            case 3:
                s.remove(start, length);
                m.pin(start, length);
                m.s.erase(size_t(start), size_t(length));
                break;
            case 4:
                // The return value tells whether the text was cut. When it was, the model is
                // resized the same way, a negative target meaning 0; otherwise the model must stay
                // as it is, because resize would lengthen it.
                if (s.truncate(start)) m.s.resize(size_t(start < 0 ? 0 : start));
                break;
            case 5: {  // the string as its own source
                // One length serves both ranges, but each is pinned on its own. With "abcd", start
                // 2 and length 3, the source is "bcd" and the replaced part is only "cd", giving
                // "abbcd". The source must be read as it was before the edit, which is why the
                // model copies the piece out first.
                s.replace(start, length, s, 1, length);
                int32_t ss = 1, sl = length;
                Model self{m.s};
                self.pin(ss, sl);
                std::u16string piece = m.s.substr(size_t(ss), size_t(sl));
                m.pin(start, length);
                m.s.replace(size_t(start), size_t(length), piece);
                break;
            }
            case 6:
                // The code point takes two units and the letter one, so this step lengthens the
                // string by three. Chaining checks that append returns the string itself.
                s.append(UChar32(0x1f600)).append(UChar(0x41));
                m.s += u"\U0001F600A";
                break;
            case 7:
                if (n > 0) {
                    s.setCharAt(start, u'#');
                    // Here the index is pinned to the last unit, not to the length as for ranges,
                    // since there must be a unit to overwrite. That is why the empty string is
                    // skipped.
                    int32_t at = start < 0 ? 0 : (start >= n ? n - 1 : start);
                    m.s[size_t(at)] = u'#';
                }
                break;
            }
            ASSERT_FALSE(s.isBogus());
            ASSERT_EQ(U16(s), m.s) << "round " << round << " step " << step;
            ASSERT_GE(s.getCapacity(), s.length());
        }
        // Edits of an alias never write into the caller's read-only text.
        EXPECT_EQ(std::u16string(readonlyText, readonlyText + 64), readonlyBefore);
    }
}

// ---- storage kinds ----

TEST(UnicodeStringStorage, CopiesAreIndependentAcrossStorageKinds) {
    const struct {
        int length;
    } cases[] = {{0}, {1}, {18}, {19}, {20}, {200}};
    for (const auto& c : cases) {
        UnicodeString a;
        // Letters repeat after 26, so the 200-unit case differs from the shorter ones only in
        // length and not in the kind of text.
        for (int i = 0; i < c.length; ++i) a.append(UChar(u'a' + i % 26));
        UnicodeString b(a);
        UnicodeString moved(std::move(b));
        UnicodeString assigned;
        // The text has now travelled by copy, by move and by assignment. Changing the first string
        // afterwards shows whether any of the others still shares its storage.
        assigned = moved;
        a.append(UChar(u'!'));
        EXPECT_EQ(moved.length(), c.length);
        EXPECT_EQ(assigned, moved);
        EXPECT_NE(a, moved);
        EXPECT_TRUE(b.isEmpty());  // moved-from is empty, not bogus
        EXPECT_FALSE(b.isBogus());
        UnicodeString small(u"xy");
        small.swap(assigned);
        EXPECT_EQ(small, moved);
        EXPECT_EQ(assigned, UnicodeString(u"xy"));
        // Unequal strings may share a hash in general; this expects only that these fixed pairs do
        // not. A changed hash function could therefore fail here without being wrong.
        EXPECT_EQ(a.hashCode() == moved.hashCode(), false);
        EXPECT_EQ(small.hashCode(), moved.hashCode());
    }
}

TEST(UnicodeStringStorage, ReadonlyAliasCopiesOnFirstEdit) {
    // An alias points at this array instead of owning a copy, so the array has to outlive each
    // alias. Being static, it does.
    static const char16_t text[] = u"constant text";
    UnicodeString alias(TRUE, text, -1);
    EXPECT_EQ(alias.length(), 13);
    EXPECT_EQ(alias.getBuffer(), UC(text));
    EXPECT_EQ(alias.getTerminatedBuffer(), UC(text));  // terminated: no copy
    UnicodeString fast;
    // fastCopyFrom may share the aliased text, whereas the copy constructor below has to make its
    // own. Code that uses the fast form therefore depends on the lifetime of the original array.
    fast.fastCopyFrom(alias);
    EXPECT_EQ(fast.getBuffer(), UC(text));  // still an alias
    UnicodeString copied(alias);
    EXPECT_NE(copied.getBuffer(), UC(text));
    alias.append(UChar(u'!'));
    EXPECT_NE(alias.getBuffer(), UC(text));
    EXPECT_EQ(alias, UnicodeString(u"constant text!"));
    EXPECT_EQ(std::u16string(text), u"constant text");

    // Not terminated: getTerminatedBuffer copies rather than writing after the text.
    char16_t buffer[4] = {u'a', u'b', u'c', u'd'};
    // FALSE says that no NUL follows the three units. Writing one at index 3 would overwrite the
    // caller's 'd', so the terminated form must live elsewhere and the alias's buffer must stay
    // unchanged.
    UnicodeString part(FALSE, buffer, 3);
    const UChar* t = part.getTerminatedBuffer();
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t, UC(buffer));
    EXPECT_EQ(t[3], 0);
    EXPECT_EQ(buffer[3], u'd');
    // Truncating an alias shows less of the text without copying it.
    UnicodeString shortened(TRUE, text, -1);
    EXPECT_TRUE(shortened.truncate(5));
    EXPECT_EQ(shortened.getBuffer(), UC(text));
    // After the cut to "const" the next unit in the array is 'a', not a NUL, so the earlier
    // promise of termination no longer holds and a copy is needed.
    EXPECT_NE(shortened.getTerminatedBuffer(), UC(text));

    // A length of -1 asks for a search for the NUL, which contradicts FALSE. Lengths below -1 have
    // no meaning either, while a null text is accepted even with length 5.
    EXPECT_TRUE(UnicodeString(FALSE, text, -1).isBogus());
    EXPECT_TRUE(UnicodeString(TRUE, text, -2).isBogus());
    EXPECT_FALSE(UnicodeString(TRUE, static_cast<const UChar*>(nullptr), 5).isBogus());
}

TEST(UnicodeStringStorage, WritableAliasFormatsInPlaceThenMovesOut) {
    UChar buffer[8];
    u_memset(buffer, 0x2a, 8);
    // The arguments are the buffer, the current length and the capacity. With length 0 the star
    // filling is not part of the text, and eight units are free for appending.
    UnicodeString s(buffer, 0, 8);
    s.append(UnicodeString(u"abc"));
    EXPECT_EQ(s.getBuffer(), buffer);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer), 3), u"abc");
    UErrorCode status = U_OK;
    // Source and destination are the same memory, so the three units are already where they belong
    // and only the NUL at index 3 is new.
    EXPECT_EQ(s.extract(buffer, 8, status), 3);  // extracting into its own buffer
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(buffer[3], 0);

    s.append(UnicodeString(u"defghijk"));  // 11 units: no longer fits
    EXPECT_NE(s.getBuffer(), buffer);
    EXPECT_EQ(s, UnicodeString(u"abcdefghijk"));
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer), 3), u"abc");  // left as it was

    UChar buf2[5] = {u'h', u'i', 0, u'x', u'x'};
    // With -1 the length is found by looking for a NUL within the capacity, here at index 2. A
    // length of 6 in a capacity of 5 and a negative capacity both give a bogus string.
    UnicodeString nul(buf2, -1, 5);
    EXPECT_EQ(nul.length(), 2);
    EXPECT_TRUE(UnicodeString(buf2, 6, 5).isBogus());
    EXPECT_TRUE(UnicodeString(buf2, 1, -1).isBogus());
    // A full writable alias has no room for the NUL: the terminated buffer is a copy.
    UnicodeString full(buf2, 5, 5);
    const UChar* t = full.getTerminatedBuffer();
    EXPECT_NE(t, buf2);
    EXPECT_EQ(t[5], 0);
}

TEST(UnicodeStringStorage, OpenBufferFreezesEdits) {
    UnicodeString s(u"abc");
    // getBuffer with a capacity opens the string for direct writing, and it stays open until
    // releaseBuffer. In between, edits are ignored and a second request returns null, so a
    // forgotten release would silently drop later changes.
    UChar* p = s.getBuffer(100);
    ASSERT_NE(p, nullptr);
    EXPECT_GE(s.getCapacity(), 100);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(p), 3), u"abc");  // content kept
    EXPECT_EQ(s.getBuffer(10), nullptr);  // already open
    s.append(UChar(u'z'));                // no-op while open
    s.setTo(UnicodeString(u"other"));     // no-op while open
    // Six units include the NUL. Without it, releaseBuffer() would look past the new text for the
    // end and could pick up old contents.
    u_memcpy(p, UC(u"hello\0"), 6);
    s.releaseBuffer();  // -1: up to the NUL
    EXPECT_EQ(s, UnicodeString(u"hello"));
    // Passing -1 asks for no particular minimum capacity, but still opens the buffer. The
    // following release must close it before the string can be edited again.
    p = s.getBuffer(-1);
    s.releaseBuffer(s.getCapacity() + 50);  // pinned to the capacity
    EXPECT_EQ(s.length(), s.getCapacity());
    EXPECT_EQ(s.getBuffer(-2), nullptr);
}

// ---- bogus state ----

TEST(UnicodeStringBogus, StickyThroughEditsClearedByAssignment) {
    UnicodeString s(u"abc");
    s.setToBogus();
    EXPECT_TRUE(s.isBogus());
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.getBuffer(), nullptr);
    EXPECT_EQ(s.getTerminatedBuffer(), nullptr);
    // Editing a bogus string cannot repair it, even with a chain of calls that would be valid on
    // an empty one. This lets a caller run a series of edits and test for failure once at the end.
    s.append(UnicodeString(u"x")).insert(0, UChar(u'y')).replace(0, 1, UChar32(0x10000));
    EXPECT_TRUE(s.isBogus());

    UnicodeString other;
    other.setToBogus();
    // Two bogus strings count as equal, and a bogus string sorts before an empty one although both
    // report length 0. Code that must tell them apart has to ask isBogus.
    EXPECT_TRUE(s == other);
    EXPECT_FALSE(s == UnicodeString());
    EXPECT_LT(s.compare(UnicodeString()), 0);
    EXPECT_GT(UnicodeString().compare(s), 0);
    EXPECT_EQ(s.compare(other), 0);
    EXPECT_EQ(s.hashCode(), 1);
    UnicodeString copy(s);
    EXPECT_TRUE(copy.isBogus());

    UErrorCode status = U_OK;
    UChar dest[4];
    EXPECT_EQ(s.extract(dest, 4, status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    // These operations set the whole content, so nothing of the bogus state needs to survive.
    // Lambdas without captures convert to the plain function pointer in the table.
    const struct {
        const char* name;
        void (*clear)(UnicodeString&);
    } clearers[] = {
        {"setTo", [](UnicodeString& x) { x.setTo(UnicodeString(u"ok")); }},
        {"assign", [](UnicodeString& x) { x = UnicodeString(); }},
        {"remove", [](UnicodeString& x) { x.remove(); }},
        {"truncate0", [](UnicodeString& x) { x.truncate(0); }},
        {"getBuffer", [](UnicodeString& x) { x.getBuffer(4); x.releaseBuffer(0); }},
        {"setToChars", [](UnicodeString& x) { x.setTo(UC(u"ok"), 2); }},
    };
    for (const auto& c : clearers) {
        UnicodeString b;
        b.setToBogus();
        c.clear(b);
        EXPECT_FALSE(b.isBogus()) << c.name;
        // Appending proves that the string is usable again and not merely flagged as valid. The
        // getBuffer entry has to release its buffer for this, since an append to an open string is
        // ignored.
        b.append(UChar(u'!'));
        EXPECT_FALSE(b.isEmpty()) << c.name;
    }
}

TEST(UnicodeStringBogus, ImpossibleSizesGiveBogusNotCrash) {
    UnicodeString s(u"abc");
    EXPECT_EQ(s.getBuffer(INT32_MAX), nullptr);
    EXPECT_TRUE(s.isBogus());
    // Each of the 0x7fffffff code points needs two units, so the total of 4294967294 does not fit
    // in int32_t. The size must be checked before it is used for an allocation.
    EXPECT_TRUE(UnicodeString(0x7fffffff, UChar32(0x10000), 0x7fffffff).isBogus());
    EXPECT_TRUE(UnicodeString(UC(u"x"), -5).isBogus());
    UnicodeString huge;
    EXPECT_EQ(huge.getBuffer(0x40000000), nullptr);  // over the 1G-unit limit
    EXPECT_TRUE(huge.isBogus());
}

// ---- extract and the output-buffer rules ----

TEST(UnicodeStringExtract, BufferRules) {
    // The result is the full length even when the text does not fit, so a caller can measure with
    // a null buffer and capacity 0. For "abc", capacity 4 holds text and NUL, 3 holds the text
    // with a warning, and 2 overflows but still returns 3.
    const struct {
        const char16_t* text;
        int32_t capacity;
        bool nullDest;
        // An earlier warning is replaced by the new outcome, but an earlier error stops the call,
        // which then returns 0 and keeps the error.
        UErrorCode before;
        UErrorCode after;
        int32_t result;
        bool terminated;
    } cases[] = {
        {u"abc", 10, false, U_OK, U_OK, 3, true},
        {u"abc", 4, false, U_OK, U_OK, 3, true},
        {u"abc", 3, false, U_OK, U_WARN_STRING_NOT_TERMINATED, 3, false},
        {u"abc", 2, false, U_OK, U_ERR_BUFFER_OVERFLOW, 3, false},
        {u"abc", 0, true, U_OK, U_ERR_BUFFER_OVERFLOW, 3, false},
        {u"", 0, true, U_OK, U_WARN_STRING_NOT_TERMINATED, 0, false},
        {u"", 1, false, U_OK, U_OK, 0, true},
        {u"abc", 10, false, U_WARN_STRING_NOT_TERMINATED, U_OK, 3, true},
        {u"abc", -1, false, U_OK, U_ERR_ILLEGAL_ARGUMENT, 3, false},
        {u"abc", 5, true, U_OK, U_ERR_ILLEGAL_ARGUMENT, 3, false},
        {u"abc", 10, false, U_ERR_PARSE, U_ERR_PARSE, 0, false},
    };
    for (const auto& c : cases) {
        UnicodeString s(c.text);
        UChar dest[12];
        // The filler makes untouched units visible: it must survive after the last permitted unit,
        // and at the start when the arguments are rejected.
        u_memset(dest, 0x7e, 12);
        UErrorCode status = c.before;
        int32_t n = s.extract(c.nullDest ? nullptr : dest, c.capacity, status);
        EXPECT_EQ(n, c.result) << hexUnits(c.text, 3) << " cap " << c.capacity;
        EXPECT_EQ(status, c.after) << hexUnits(c.text, 3) << " cap " << c.capacity;
        if (c.terminated) {
            EXPECT_EQ(dest[s.length()], 0);
            EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(dest), size_t(s.length())), c.text);
        } else if (c.after == U_WARN_STRING_NOT_TERMINATED && c.capacity > 0) {
            EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(dest), size_t(c.capacity)), c.text);
            EXPECT_EQ(dest[c.capacity], 0x7e);
        } else if (c.after == U_ERR_ILLEGAL_ARGUMENT || c.before == U_ERR_PARSE) {
            EXPECT_EQ(dest[0], 0x7e);  // nothing written
        }
    }
}

TEST(UnicodeStringExtract, RangesAreClampedToTheString) {
    UnicodeString s(u"hello");
    // Clamping a negative start keeps the length, so (-4, 2) yields "he" and not an empty string.
    // The INT32_MIN and INT32_MAX entries make sure that start and length are never simply added.
    const struct {
        int32_t start, length;
        const char16_t* expected;
    } cases[] = {
        {1, 3, u"ell"}, {-4, 2, u"he"}, {3, 100, u"lo"}, {9, 2, u""},
        {2, -1, u""},   {0, INT32_MAX, u"hello"}, {INT32_MIN, INT32_MAX, u"hello"},
    };
    for (const auto& c : cases) {
        UnicodeString target(u"old");
        s.extract(c.start, c.length, target);
        EXPECT_EQ(U16(target), c.expected) << c.start << "," << c.length;
        EXPECT_EQ(U16(s.tempSubString(c.start, c.length)), c.expected);
        // The text is written from index 1 on. The zeroed array supplies the NUL that ends the
        // comparison, and the longest result, "hello", fills only indices 1 to 5.
        UChar buf[8] = {0};
        s.extract(c.start, c.length, buf, 1);
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf) + 1), c.expected);
        UnicodeString between;
        // INT32_MAX is passed on as it is, because adding a positive start to it would overflow in
        // the test itself.
        s.extractBetween(c.start, c.length == INT32_MAX ? INT32_MAX : c.start + c.length, between);
        // Start and limit are pinned separately, so a negative start does not match the
        // start-and-length form: (-4, 2) becomes the limits -4 and -2, both pinned to 0, which
        // gives nothing instead of "he".
        if (c.start >= 0 && c.length >= 0) {
            EXPECT_EQ(U16(between), c.expected);
        }
    }
    EXPECT_EQ(U16(s.tempSubStringBetween(3, 1)), u"");  // limit before start
    char chars[8];
    UnicodeString inv(u"ab\u00e9!");
    // Characters outside the invariant set become the substitute 0x1a, one per unit here. The
    // result is the length of the whole range even if the buffer is too small or absent, as the
    // next calls show.
    EXPECT_EQ(inv.extract(0, INT32_MAX, chars, 8, US_INV), 4);
    EXPECT_STREQ(chars, "ab\x1a\x1a");  // é and ! are not invariant
    EXPECT_EQ(inv.extract(0, 4, chars, 3, US_INV), 4);
    EXPECT_EQ(inv.extract(0, 4, nullptr, 0, US_INV), 4);
}

// ---- comparison ----

TEST(UnicodeStringCompare, CodeUnitAndCodePointOrderDiffer) {
    // The two orders disagree where a surrogate pair meets a unit from U+E000 up: FF61 is above
    // the lead D800 but below the code point 10000. Lone surrogates count as their own value, so
    // DFFF sorts above the lead DBFF by unit but below 10FC00 by code point.
    const struct {
        const char16_t* a;
        const char16_t* b;
        int unitOrder;
        int pointOrder;
    } cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"ab", u"abc", -1, -1},
        {u"abd", u"abc", 1, 1},
        {u"\uff61", u"\U00010000", 1, -1},  // FF61 vs D800 DC00
        {u"\ue000", u"\U0010ffff", 1, -1},
        {u"\xd800", u"\uffff", -1, -1},     // a lone lead is U+D800 itself
        {u"\xdfff" u"a", u"\U0010FC00", 1, -1},  // lone trail vs a pair beginning lower
        {u"\xd800" u"a", u"\U00010000", -1, -1},
        {u"a\U00010000", u"a\uffff", -1, 1},
        {u"", u"", 0, 0},
    };
    for (const auto& c : cases) {
        UnicodeString a(c.a), b(c.b);
        EXPECT_EQ(a.compare(b), c.unitOrder) << hexUnits(c.a, 2);
        EXPECT_EQ(b.compare(a), -c.unitOrder);
        EXPECT_EQ(a.compareCodePointOrder(b), c.pointOrder) << hexUnits(c.a, 2);
        EXPECT_EQ(b.compareCodePointOrder(a), -c.pointOrder);
        // The class returns exactly -1, 0 or 1 here, while u_strcmp is only held to the sign of
        // its result. The subtraction of two comparisons reduces it to the same three values.
        EXPECT_EQ((u_strcmp(UC(c.a), UC(c.b)) > 0) - (u_strcmp(UC(c.a), UC(c.b)) < 0), c.unitOrder);
        int cp = u_strcmpCodePointOrder(UC(c.a), UC(c.b));
        EXPECT_EQ((cp > 0) - (cp < 0), c.pointOrder);
        EXPECT_EQ(a < b, c.unitOrder < 0);
        EXPECT_EQ(a == b, c.unitOrder == 0);
    }
    UnicodeString s(u"xxabcxx");
    EXPECT_EQ(s.compare(2, 3, UnicodeString(u"abc")), 0);
    EXPECT_EQ(s.compare(2, 3, UnicodeString(u"zabcz"), 1, 3), 0);
    // compareBetween takes limits where compare takes lengths, so (2, 5) and (1, 4) select the
    // same "abc" as (2, 3) and (1, 3).
    EXPECT_EQ(s.compareBetween(2, 5, UnicodeString(u"zabcz"), 1, 4), 0);
    EXPECT_EQ(s.compare(2, 3, UC(u"abc")), 0);
    // With a plain pointer, -1 as the source length reads up to the NUL.
    EXPECT_EQ(s.compare(-5, 2, UC(u"xx"), 0, -1), 0);  // start pinned to 0
    EXPECT_TRUE(s.startsWith(UnicodeString(u"xxa")));
    EXPECT_TRUE(s.endsWith(UnicodeString(u"cxx")));
    EXPECT_FALSE(s.endsWith(UnicodeString(u"longer than the text")));
    EXPECT_TRUE(s.startsWith(UC(u"_xx"), 1, 2));
    EXPECT_TRUE(s.endsWith(UC(u"cxx"), -1));
}

// ---- search ----

TEST(UnicodeStringSearch, MatchesNeverSplitPairs) {
    // 0:a 1:D83D 2:DE00 3:b 4:DE00(lone) 5:a 6:D83D(lone)
    UnicodeString s(u"a\U0001F600b\xde00" u"a\xd83d");
    const struct {
        const char16_t* what;
        int32_t start, length;
        int32_t first, last;
    } cases[] = {
        {u"a", 0, INT32_MAX, 0, 5},
        {u"\xde00", 0, INT32_MAX, 4, 4},   // the trail inside the pair is not a match
        {u"\xd83d", 0, INT32_MAX, 6, 6},   // nor the lead
        {u"\U0001F600", 0, INT32_MAX, 1, 1},
        {u"\xde00" u"b", 0, INT32_MAX, -1, -1},
        {u"b", 4, 3, -1, -1},
        {u"a", 1, 100, 5, 5},
        {u"a", -3, 1, 0, 0},
        {u"\xde00", 2, 3, 4, 4},  // a range starting inside the pair still sees it
        {u"", 0, INT32_MAX, -1, -1},
    };
    for (const auto& c : cases) {
        UnicodeString what(c.what);
        EXPECT_EQ(s.indexOf(what, c.start, c.length), c.first) << hexUnits(c.what, 2) << " @" << c.start;
        EXPECT_EQ(s.lastIndexOf(what, c.start, c.length), c.last) << hexUnits(c.what, 2) << " @" << c.start;
        // One-unit patterns also go through the overload that takes a single unit, which must
        // apply the same rule about pairs as the string search.
        if (what.length() == 1) {
            EXPECT_EQ(s.indexOf(what.charAt(0), c.start, c.length), c.first);
            EXPECT_EQ(s.lastIndexOf(what.charAt(0), c.start, c.length), c.last);
        }
    }
    EXPECT_EQ(s.indexOf(UChar32(0x1f600)), 1);
    EXPECT_EQ(s.indexOf(UChar32(0x1f600), 2), -1);
    EXPECT_EQ(s.indexOf(UChar32(0x110000)), -1);
    // The range covers indices 0 to 4, so the 'a' at index 5 is left out and the one at 0 is the
    // last match.
    EXPECT_EQ(s.lastIndexOf(UChar32(u'a'), 0, 5), 0);
    EXPECT_EQ(s.indexOf(UC(u"b\xde00"), 2, 0, 7), 3);
}

TEST(UnicodeStringSearch, FindAndReplace) {
    // Matches are taken from left to right, and the search resumes after the replaced text. That
    // makes "aaaa" with "aa" to "a" yield "aa", and keeps "ab" to "abab" from running forever.
    const struct {
        const char16_t* text;
        const char16_t* from;
        const char16_t* to;
        const char16_t* expected;
    } cases[] = {
        {u"aaa", u"a", u"bb", u"bbbbbb"},
        {u"aaaa", u"aa", u"a", u"aa"},        // non-overlapping, left to right
        {u"abcabc", u"bc", u"", u"aa"},
        {u"abc", u"", u"x", u"abc"},          // empty pattern: nothing
        {u"xyz", u"q", u"r", u"xyz"},
        {u"a\U0001F600", u"\xde00", u"x", u"a\U0001F600"},
        {u"ab", u"ab", u"abab", u"abab"},     // the replacement is not searched again
    };
    for (const auto& c : cases) {
        UnicodeString s(c.text);
        s.findAndReplace(UnicodeString(c.from), UnicodeString(c.to));
        EXPECT_EQ(U16(s), c.expected) << hexUnits(c.text, 6);
    }
    UnicodeString self(u"abab");
    // The string may be its own pattern or its own replacement. Both must keep their old value
    // while the text is being rewritten, or later matches would use a half-changed string.
    self.findAndReplace(self, UnicodeString(u"x"));
    EXPECT_EQ(U16(self), u"x");
    UnicodeString self2(u"ab");
    self2.findAndReplace(UnicodeString(u"b"), self2);
    EXPECT_EQ(U16(self2), u"aab");
    UnicodeString ranged(u"a.a.a.a");
    // The range covers indices 2 to 4, that is "a.a", so the first and last 'a' stay.
    ranged.findAndReplace(2, 3, UnicodeString(u"a"), UnicodeString(u"b"));
    EXPECT_EQ(U16(ranged), u"a.b.b.a");
}

// ---- code points ----

TEST(UnicodeStringCodePoints, MovesAndCountsAgreeWithAWalk) {
    // Mixed pairs and lone surrogates in every position.
    UnicodeString s(u"\xdc00" u"a\U00010000\xd800" u"b\U0010FFFF\xdbff");
    std::vector<int32_t> boundaries;  // code point starts, then the length
    for (int32_t i = 0; i < s.length();) {
        boundaries.push_back(i);
        UChar32 c = s.char32At(i);
        EXPECT_EQ(s.getChar32Start(i), i);
        i += U16_LENGTH(c);
    }
    // Adding the length gives a valid entry for the end position, which the moves below need; the
    // number of code points is therefore one less than the number of entries.
    boundaries.push_back(s.length());
    const int32_t count = int32_t(boundaries.size()) - 1;
    EXPECT_EQ(s.countChar32(), count);
    EXPECT_EQ(u_countChar32(s.getBuffer(), s.length()), count);
    for (int32_t b = 0; b <= count; ++b) {
        // The moves reach two code points beyond either end from the nearest boundary, so they
        // have to stop at 0 or at the length. The expected value clamps the boundary number in the
        // same way.
        for (int32_t delta = -count - 2; delta <= count + 2; ++delta) {
            int32_t want = b + delta < 0 ? 0 : (b + delta > count ? count : b + delta);
            EXPECT_EQ(s.moveIndex32(boundaries[size_t(b)], delta), boundaries[size_t(want)])
                << "from " << b << " by " << delta;
        }
    }
    for (int32_t start = 0; start <= s.length(); ++start) {
        for (int32_t len = 0; len <= s.length() - start; ++len) {
            int32_t n = s.countChar32(start, len);
            // countChar32 is the reference for the early-stopping test. -1 must always be
            // exceeded, and len + 1 never can be, because a range has at most as many code points
            // as units.
            for (int32_t number = -1; number <= len + 1; ++number) {
                EXPECT_EQ(s.hasMoreChar32Than(start, len, number), n > number)
                    << start << "," << len << "," << number;
            }
        }
    }
    EXPECT_EQ(s.char32At(2), 0x10000);
    EXPECT_EQ(s.char32At(3), 0x10000);  // on the trail unit
    EXPECT_EQ(s.getChar32Start(3), 2);
    // Index 3 lies inside a pair, so the limit moves forward to 4, while index 2 is already a
    // boundary and stays.
    EXPECT_EQ(s.getChar32Limit(3), 4);
    EXPECT_EQ(s.getChar32Limit(2), 2);
    EXPECT_EQ(s.char32At(0), 0xdc00);
    EXPECT_EQ(s.char32At(-1), U_SENTINEL);
    EXPECT_EQ(s.char32At(s.length()), U_SENTINEL);
    // Outside the string, charAt returns 0xffff but char32At returns U_SENTINEL. Only the second
    // cannot be confused with a unit of the text.
    EXPECT_EQ(s.charAt(99), 0xffff);
    EXPECT_EQ(s.getChar32Start(99), s.length());
    EXPECT_EQ(s.getChar32Limit(-9), 0);
    // INT32_MIN has no positive counterpart in int32_t, so the backward move must not depend on
    // negating the delta.
    EXPECT_EQ(s.moveIndex32(3, INT32_MIN), 0);
    EXPECT_EQ(s.moveIndex32(0, INT32_MAX), s.length());
}

TEST(UnicodeStringCodePoints, ConstructionFromCodePoints) {
    EXPECT_EQ(U16(UnicodeString(UChar32(0x10302))), u"\U00010302");
    EXPECT_EQ(U16(UnicodeString(UChar32(0xd800))), u"\xd800");
    // A value beyond 0x10ffff or below 0 adds nothing, while a surrogate value such as 0xd800 is
    // kept as a single unit.
    EXPECT_TRUE(UnicodeString(UChar32(0x110000)).isEmpty());
    EXPECT_TRUE(UnicodeString(UChar32(-1)).isEmpty());
    // The first argument is a capacity and the last a repeat count, so three code points give six
    // units.
    EXPECT_EQ(U16(UnicodeString(10, UChar32(0x1f600), 3)), u"\U0001F600\U0001F600\U0001F600");
    EXPECT_EQ(U16(UnicodeString().append(UChar32(0x110000)).append(UChar32(-5))), u"");
    UnicodeString r(u"xyz");
    // The replaced 'y' is removed even though the invalid code point inserts nothing.
    r.replace(1, 1, UChar32(0x110000));
    EXPECT_EQ(U16(r), u"xz");
}

// ---- editing helpers ----

TEST(UnicodeStringEdits, ReverseKeepsPairs) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"abc", u"cba"},
        {u"a\U00010000b", u"b\U00010000a"},
        {u"\U00010000\U0010FFFF", u"\U0010FFFF\U00010000"},
        {u"\xdc00" u"a\xd800", u"\xd800" u"a\xdc00"},   // lone surrogates stay lone
        {u"\xd800\xd800\xdc00", u"\xd800\xdc00\xd800"},  // lone lead before a pair
        {u"\U00010000", u"\U00010000"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        UnicodeString s(c.in);
        EXPECT_EQ(U16(s.reverse()), c.out) << hexUnits(c.in, 4);
    }
    UnicodeString part(u"ab\U00010000cd");
    // The range holds 'b', the pair and 'c' in four units. Only these change places.
    EXPECT_EQ(U16(part.reverse(1, 4)), u"ac\U00010000bd");
}

TEST(UnicodeStringEdits, TrimMatchesWhiteSpaceProperty) {
    // Every White_Space code point from PropList.txt is trimmed; its neighbours are not.
    std::ifstream in(std::string(ORV_UCD_DIR) + "/PropList.txt");
    ASSERT_TRUE(in) << "PropList.txt";
    std::vector<UChar32> space;
    std::string line;
    while (std::getline(in, line)) {
        // The leading "; " keeps lines for Pattern_White_Space from matching as well.
        if (line.find("; White_Space") == std::string::npos) continue;
        unsigned lo = 0, hi = 0;
        // A line gives either a range or a single code point. For a single one sscanf fills only
        // one value, so the range is closed on itself.
        if (sscanf(line.c_str(), "%x..%x", &lo, &hi) < 2) hi = lo;
        for (unsigned c = lo; c <= hi; ++c) space.push_back(UChar32(c));
    }
    // Without this check a change in the data format could leave the list empty, and the loop
    // below would pass without testing anything.
    ASSERT_GT(space.size(), 20u);
    for (UChar32 c : space) {
        UnicodeString s;
        // The character stands at both ends and in the middle; only the outer two may go, so
        // removing it everywhere would fail too.
        s.append(c).append(UChar(u'x')).append(c).append(UChar(u'y')).append(c);
        EXPECT_EQ(U16(s.trim()), u"x" + std::u16string(1, char16_t(c)) + u"y") << std::hex << c;
    }
    // Several of these sit right beside a white space character, such as 0x84 and 0x86 around
    // 0x85, and would expose a range that is one too wide.
    const UChar32 kept[] = {0x7f, 0x84, 0x86, 0x180e, 0x200b, 0x3001, 0xfeff};
    for (UChar32 c : kept) {
        UnicodeString s = UnicodeString(c);
        EXPECT_EQ(s.trim().length(), 1) << std::hex << c;
    }
    // Trimming goes beyond the White_Space property: control characters such as U+0001 and U+001F
    // are removed at the ends as well.
    UnicodeString controls(u"\x01\x1f ab \x02");
    EXPECT_EQ(U16(controls.trim()), u"ab");
}

TEST(UnicodeStringEdits, PadTruncateRetainRemove) {
    UnicodeString s(u"42");
    // The result tells whether anything was added, so asking for a width of 3 when five units are
    // present returns false and leaves the text alone.
    EXPECT_TRUE(s.padLeading(5, u'0'));
    EXPECT_EQ(U16(s), u"00042");
    EXPECT_FALSE(s.padLeading(3));
    EXPECT_TRUE(s.padTrailing(7));
    EXPECT_EQ(U16(s), u"00042  ");
    EXPECT_FALSE(s.truncate(100));
    EXPECT_TRUE(s.truncate(-4));
    EXPECT_TRUE(s.isEmpty());
    UnicodeString t(u"0123456789");
    // Each call works on a temporary copy, so t keeps its ten digits for the next line. Reversed
    // limits retain nothing, and a negative length removes nothing.
    EXPECT_EQ(U16(UnicodeString(t).retainBetween(3, 6)), u"345");
    EXPECT_EQ(U16(UnicodeString(t).retainBetween(6, 3)), u"");
    EXPECT_EQ(U16(UnicodeString(t).retainBetween(-2, 2)), u"01");
    EXPECT_EQ(U16(UnicodeString(t).removeBetween(3, 6)), u"0126789");
    EXPECT_EQ(U16(UnicodeString(t).removeBetween(8)), u"01234567");
    EXPECT_EQ(U16(UnicodeString(t).remove(8, -3)), u"0123456789");
    UnicodeString c(u"abcdef");
    // copy(start, limit, dest) inserts a second copy of the range at dest. In the next call the
    // insertion at 0 moves the very units being copied, so they have to be saved first.
    c.copy(1, 3, 6);
    EXPECT_EQ(U16(c), u"abcdefbc");
    c.copy(0, 2, 0);
    EXPECT_EQ(U16(c), u"ababcdefbc");
    UnicodeString r(u"abcdef");
    r.handleReplaceBetween(1, 4, UnicodeString(u"XY"));
    EXPECT_EQ(U16(r), u"aXYef");
    EXPECT_EQ(U16(UnicodeString(u"ab") + UnicodeString(u"cd")), u"abcd");
    UnicodeString plus(u"a");
    plus += UChar(u'b');
    plus += UChar32(0x10000);
    plus += UnicodeString(u"c");
    EXPECT_EQ(U16(plus), u"ab\U00010000c");
}

// ---- escapes ----

TEST(UnicodeStringEscapes, UnescapeForms) {
    // Sized strings are needed because an expected result contains NULs. An octal escape takes at
    // most three digits and stops at a non-octal one: \1234 is 'S' followed by '4', and \08 is a
    // NUL followed by '8'.
    const struct {
        std::u16string in;
        std::u16string out;
        bool malformed;
    } cases[] = {
        {u"\\u0041\\x42\\x{43}\\103"s, u"ABCC"s, false},
        {u"\\U0001F600"s, u"\U0001F600"s, false},
        {u"\\x{1F600}!"s, u"\U0001F600!"s, false},
        {u"\\uD83D\\uDE00"s, u"\U0001F600"s, false},   // escaped pair joins
        {u"\\uD83D\xde00"s, u"\U0001F600"s, false},     // escaped lead + literal trail
        {u"\\uD83D\\uD83D"s, u"\xd83d\xd83d"s, false}, // two leads stay apart
        {u"\\a\\b\\t\\n\\v\\f\\r\\e"s, u"\a\b\t\n\v\f\r\x1b"s, false},
        {u"\\\"\\'\\?\\\\"s, u"\"'?\\"s, false},
        {u"\\cA\\c["s, u"\x01\x1b"s, false},
        {u"\\-\\["s, u"-["s, false},                 // other characters stand for themselves
        {u"\\0\\7\\08\\1234"s, u"\0\a\0" u"8S4"s, false},
        {u"\\xg"s, u""s, true},
        {u"\\u12"s, u""s, true},
        {u"\\U00110000"s, u""s, true},
        {u"\\x{110000}"s, u""s, true},
        {u"\\x{}"s, u""s, true},
        {u"\\x{41"s, u""s, true},
        {u"\\x{123456789}"s, u""s, true},
        {u"abc\\"s, u""s, true},
        {u"\\c"s, u""s, true},
        {u"no escapes"s, u"no escapes"s, false},
    };
    for (const auto& c : cases) {
        UnicodeString in(UC(c.in.data()), int32_t(c.in.size()));
        UnicodeString out = in.unescape();
        // One malformed escape makes the whole result bogus; the part already converted is not
        // returned.
        if (c.malformed) {
            EXPECT_TRUE(out.isBogus()) << hexUnits(c.in.data(), c.in.size());
        } else {
            EXPECT_EQ(U16(out), c.out) << hexUnits(c.in.data(), c.in.size());
        }
    }
    UnicodeString text(u"x\\u0041y");
    // The offset points just after the backslash. unescapeAt moves it past the escape, from the
    // 'u' at 2 to the 'y' at 7.
    int32_t offset = 2;
    EXPECT_EQ(text.unescapeAt(offset), 0x41);
    EXPECT_EQ(offset, 7);
    offset = 7;
    EXPECT_EQ(text.unescapeAt(offset), 'y');
    offset = 8;
    EXPECT_EQ(text.unescapeAt(offset), U_SENTINEL);  // at the end: failure, offset kept
    EXPECT_EQ(offset, 8);
}

// ---- UTF-8 and invariant characters ----

TEST(UnicodeStringUTF8, IllFormedBecomesReplacementPerMaximalSubpart) {
    // A sequence cut short is replaced as a unit: E2 82 before 'A' gives one U+FFFD. Bytes that
    // could not begin a valid sequence together are replaced one by one, so ED A0 80 gives three.
    const struct {
        const char* utf8;
        const char16_t* utf16;
    } cases[] = {
        {"abc", u"abc"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", u"\u00e9\u20ac\U0001F600"},
        {"\xe2\x82" "A", u"\ufffd" u"A"},           // truncated 3-byte: one U+FFFD
        {"\xf0\x9f\x98" "A", u"\ufffd" u"A"},
        {"\xc0\xaf", u"\ufffd\ufffd"},              // overlong: each byte
        {"\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},    // encoded surrogate
        {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // above U+10FFFF
        {"\xf5\x80", u"\ufffd\ufffd"},
        {"\x80\xbf", u"\ufffd\ufffd"},
        {"a\xf1\x80\x80", u"a\ufffd"},              // truncated at the end
    };
    for (const auto& c : cases) {
        UnicodeString s(c.utf8);
        EXPECT_EQ(U16(s), c.utf16) << c.utf8;
        EXPECT_EQ(U16(UnicodeString::fromUTF8(std::string(c.utf8))), c.utf16);
    }
    // The lone lead cannot be written in UTF-8 and comes out as EF BF BD, so this text does not
    // survive a round trip. The other characters do.
    UnicodeString round(u"a\u00e9\u20ac\U0001F600\xd800z");
    std::string utf8;
    round.toUTF8String(utf8);
    EXPECT_EQ(utf8, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbdz");
    char buf[32];
    // Start and length count UTF-16 units while the result counts bytes: two units become 2 + 3
    // bytes.
    EXPECT_EQ(round.toUTF8(1, 2, buf, 32), 5);
    EXPECT_STREQ(buf, "\xc3\xa9\xe2\x82\xac");
    // A null buffer with capacity 0 measures the output, here 14 bytes.
    EXPECT_EQ(round.toUTF8(0, INT32_MAX, nullptr, 0), int32_t(utf8.size()));
    // toUTF8String accepts other types than std::string, as long as they offer append with a
    // pointer and a length.
    struct Sink {
        std::string s;
        void append(const char* p, size_t n) { s.append(p, n); }
    } sink;
    round.toUTF8String(sink);
    EXPECT_EQ(sink.s, utf8);
    UChar32 utf32[10];
    UErrorCode status = U_OK;
    EXPECT_EQ(round.toUTF32(utf32, 10, status), 6);
    EXPECT_EQ(utf32[3], 0x1f600);
    EXPECT_EQ(utf32[4], 0xfffd);
    // Values that are no valid code points, including a surrogate, each become one U+FFFD instead
    // of being dropped as append does with out-of-range values.
    const UChar32 cps[] = {0x41, 0x10ffff, 0x110000, -1, 0xdfff};
    EXPECT_EQ(U16(UnicodeString::fromUTF32(cps, 5)), u"A\U0010FFFF\ufffd\ufffd\ufffd");
}

TEST(UnicodeStringInvariant, ConstructAndLiteral) {
    UnicodeString s("en_US@calendar=gregorian", -1, US_INV);
    // The '@' is outside the invariant set and becomes U+FFFD. In the other direction, extract
    // writes 0x1a instead.
    EXPECT_EQ(U16(s), u"en_US\ufffdcalendar=gregorian");
    UnicodeString lit = UNICODE_STRING_SIMPLE("literal");
    EXPECT_EQ(U16(lit), u"literal");
    EXPECT_EQ(UNICODE_STRING("literal", 3).length(), 3);
    EXPECT_TRUE(UnicodeString("x", -2, US_INV).isBogus());
}

TEST(UnicodeStringClass, IsAReplaceable) {
    UnicodeString s(u"a\U00010000");
    // The calls below go through the base class, so they reach the string only if it overrides the
    // virtual functions.
    orv::Replaceable& r = s;
    EXPECT_EQ(r.length(), 3);
    EXPECT_EQ(r.charAt(0), u'a');
    EXPECT_EQ(r.char32At(2), 0x10000);
    EXPECT_FALSE(r.hasMetaData());
    orv::Replaceable* c = r.clone();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getDynamicClassID(), UnicodeString::getStaticClassID());
    UnicodeString out;
    c->extractBetween(1, 3, out);
    EXPECT_EQ(U16(out), u"\U00010000");
    // The clone belongs to the caller and is deleted through the base pointer.
    delete c;
}

}  // namespace

namespace {

// ---- case mapping (the mappings themselves are tested with ustrcase) ----

TEST(UnicodeStringCase, MapsAndFoldsWholeStrings) {
    const struct {
        const char16_t* in;
        const char* locale;
        const char16_t* lower;
        const char16_t* upper;
    } cases[] = {
        {u"Stra\u00dfe", "", u"stra\u00dfe", u"STRASSE"},  // ß grows to SS
        {u"I\u0130i", "", u"ii\u0307i", u"I\u0130I"},
        {u"I\u0130i", "tr", u"\u0131ii", u"I\u0130\u0130"},
        {u"\u039f\u0394\u039f\u03a3", "", u"\u03bf\u03b4\u03bf\u03c2", u"\u039f\u0394\u039f\u03a3"},  // final sigma
        {u"\U00010400x\xd800", "", u"\U00010428x\xd800", u"\U00010400X\xd800"},
        {u"", "", u"", u""},
    };
    for (const auto& c : cases) {
        UnicodeString lower(c.in), upper(c.in);
        EXPECT_EQ(U16(lower.toLower(c.locale)), c.lower) << hexUnits(c.in, 4) << " " << c.locale;
        EXPECT_EQ(U16(upper.toUpper(c.locale)), c.upper) << hexUnits(c.in, 4) << " " << c.locale;
    }
    UnicodeString turkish(u"I");
    EXPECT_EQ(U16(turkish.toLower(orv::Locale("tr_TR"))), u"\u0131");
    // The cast selects the overload for locale names. The expected "I" is its own upper case, so
    // the check does not depend on which locale a null name selects.
    EXPECT_EQ(U16(UnicodeString(u"I").toUpper(static_cast<const char*>(nullptr))), u"I");
    EXPECT_EQ(U16(UnicodeString(u"Stra\u00dfe\u0130").foldCase()), u"strasse" u"i\u0307");
    EXPECT_EQ(U16(UnicodeString(u"I\u0130").foldCase(U_FOLD_CASE_EXCLUDE_SPECIAL_I)), u"\u0131i");

    // A long string grows past the first guess; a writable alias keeps its buffer when it fits.
    UnicodeString many(200, UChar32(0xdf), 200);
    EXPECT_EQ(many.toUpper().length(), 400);
    UChar buffer[16] = {u'a', u'b', u'c'};
    UnicodeString alias(buffer, 3, 16);
    alias.toUpper();
    EXPECT_EQ(alias.getBuffer(), buffer);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer), 3), u"ABC");
    UnicodeString bogus;
    bogus.setToBogus();
    EXPECT_TRUE(bogus.toUpper().isBogus());
    static const char16_t text[] = u"MiXed";
    UnicodeString readonly(TRUE, text, -1);
    readonly.toLower();
    EXPECT_EQ(U16(readonly), u"mixed");
    EXPECT_EQ(std::u16string(text), u"MiXed");
}

TEST(UnicodeStringCase, CaseCompareWithRanges) {
    UnicodeString s(u"xxSTRASSExx");
    // The compared texts differ in length, seven units against six, but fold to the same
    // "strasse". Equal lengths can therefore not be required before folding.
    EXPECT_EQ(s.caseCompare(2, 7, UnicodeString(u"stra\u00dfe"), U_FOLD_CASE_DEFAULT), 0);
    // Here the second range is given as start and length, (2, 6); in the next line the same text
    // is given by its limits, 2 and 8.
    EXPECT_EQ(s.caseCompare(2, 7, UnicodeString(u"--stra\u00dfe--"), 2, 6, 0), 0);
    EXPECT_EQ(s.caseCompareBetween(2, 9, UnicodeString(u"--stra\u00dfe--"), 2, 8, 0), 0);
    EXPECT_EQ(s.caseCompare(2, 7, UC(u"STRASSEzz"), 0), 0);  // as many units as the range
    EXPECT_LT(s.caseCompare(2, 7, UC(u"strassf"), 0, -1, 0), 0);
    EXPECT_EQ(UnicodeString(u"ABC").caseCompare(UnicodeString(u"abc"), 0), 0);
    EXPECT_GT(UnicodeString(u"abd").caseCompare(UC(u"ABC"), -1, 0), 0);
    EXPECT_EQ(UnicodeString(u"\u0130").caseCompare(UnicodeString(u"i\u0307"), 0), 0);
    EXPECT_NE(UnicodeString(u"\u0130").caseCompare(UnicodeString(u"i\u0307"), U_FOLD_CASE_EXCLUDE_SPECIAL_I), 0);
    // Code-point order where foldings differ in a supplementary character.
    UnicodeString sup(u"\U00010000"), bmp(u"\uff61");
    // FF61 is lower than the code point 10000 but higher than its lead unit D800, so the option
    // reverses the result.
    EXPECT_LT(bmp.caseCompare(sup, U_COMPARE_CODE_POINT_ORDER), 0);
    EXPECT_GT(bmp.caseCompare(sup, 0), 0);
    UnicodeString bogus;
    bogus.setToBogus();
    EXPECT_LT(bogus.caseCompare(UnicodeString(), 0), 0);
    EXPECT_GT(UnicodeString().caseCompare(bogus, 0), 0);
}

}  // namespace

namespace {

// ---- differential checks against simple references ----

std::u16string randomSurrogateText(std::mt19937& rng, int maxLength) {
    // The surrogates are the first and last lead and trail, and D7FF, E000 and FFFF lie just
    // outside them. With so few values, pairs, lone halves and near misses come up often.
    static const char16_t pool[] = {u'a', u'b', 0xd7ff, 0xe000, 0xffff, 0xd800, 0xdbff, 0xdc00, 0xdfff};
    std::u16string t;
    int n = int(rng() % uint32_t(maxLength + 1));
    for (int i = 0; i < n; ++i) t += pool[rng() % 9];
    return t;
}

// U16_NEXT joins a pair and returns a lone surrogate as its own value, so comparing these vectors
// gives the code point order directly.
std::vector<UChar32> codePoints(const std::u16string& s) {
    std::vector<UChar32> out;
    for (int32_t i = 0; i < int32_t(s.size());) {
        UChar32 c;
        U16_NEXT(s.data(), i, int32_t(s.size()), c);
        out.push_back(c);
    }
    return out;
}

TEST(UnicodeStringDifferential, CodePointOrderIsUTF32Order) {
    std::mt19937 rng(99);
    // At most four units per string make equal beginnings common, so many rounds are decided only
    // at a later unit or by length.
    for (int round = 0; round < 20000; ++round) {
        std::u16string a = randomSurrogateText(rng, 4), b = randomSurrogateText(rng, 4);
        std::vector<UChar32> ca = codePoints(a), cb = codePoints(b);
        // Lone surrogates are their own code points, which sort as U+D800..U+DFFF would.
        int want = ca < cb ? -1 : (cb < ca ? 1 : 0);
        UnicodeString ua(UC(a.data()), int32_t(a.size())), ub(UC(b.data()), int32_t(b.size()));
        ASSERT_EQ(ua.compareCodePointOrder(ub), want) << hexUnits(a.data(), a.size()) << " vs "
                                                      << hexUnits(b.data(), b.size());
        // std::u16string compares units as unsigned numbers, which is the order that compare must
        // follow.
        int wantUnits = a < b ? -1 : (b < a ? 1 : 0);
        ASSERT_EQ(ua.compare(ub), wantUnits);
    }
}

TEST(UnicodeStringDifferential, SearchMatchesNaiveBoundaryAwareSearch) {
    std::mt19937 rng(5);
    for (int round = 0; round < 5000; ++round) {
        std::u16string text = randomSurrogateText(rng, 12), sub = randomSurrogateText(rng, 3);
        // An empty pattern is never found by the class, whereas the loop below would count it
        // everywhere, and text[e - 1] would fall before the start.
        if (sub.empty()) continue;
        // A match is valid unless it starts on the trail or ends on the lead of a pair.
        auto valid = [&](size_t m) {
            size_t e = m + sub.size();
            // Both neighbours of the match are examined. In D800 DC00, a search for DC00 fails the
            // first test and a search for D800 the second.
            bool startsInside = m > 0 && U16_IS_LEAD(text[m - 1]) && U16_IS_TRAIL(text[m]);
            bool endsInside = e < text.size() && U16_IS_LEAD(text[e - 1]) && U16_IS_TRAIL(text[e]);
            return !startsInside && !endsInside;
        };
        int32_t first = -1, last = -1;
        // Adding on the left avoids subtracting unsigned sizes, which would wrap round when the
        // pattern is longer than the text.
        for (size_t m = 0; m + sub.size() <= text.size(); ++m) {
            if (text.compare(m, sub.size(), sub) == 0 && valid(m)) {
                if (first < 0) first = int32_t(m);
                last = int32_t(m);
            }
        }
        UnicodeString t(UC(text.data()), int32_t(text.size())), s(UC(sub.data()), int32_t(sub.size()));
        ASSERT_EQ(t.indexOf(s), first) << hexUnits(text.data(), text.size()) << " / " << hexUnits(sub.data(), sub.size());
        ASSERT_EQ(t.lastIndexOf(s), last);
        const UChar* f = u_strFindFirst(UC(text.data()), int32_t(text.size()), UC(sub.data()), int32_t(sub.size()));
        // The C function returns a pointer into the text or null, which is turned into an index or
        // -1 to compare with the same reference.
        ASSERT_EQ(f ? int32_t(f - UC(text.data())) : -1, first);
    }
}

}  // namespace
