// Collation elements of text read through a UCharIterator (UTF-16 and UTF-8) must be exactly
// those of the same text given as a string, in both directions and with or without
// normalisation, so that comparison and incremental keys over iterators agree with the
// string paths.
#include "coll_test_util.h"

#include "chariter.h"
#include "coleitr.h"
#include "uiter.h"

using namespace colltest;

namespace {

// An unpaired surrogate fails the pair test and drops into the three-byte branch, so the result is
// ill-formed UTF-8 for such text. The main test relies on knowing this and skips the comparison.
std::string toUTF8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            // The ++i consumes the trail unit, which would otherwise be encoded a second time. For
            // D835 DC00 this gives 0x10000 + (0x35 << 10) + 0 = 0x1D400.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            // The shift binds tighter than the OR. U+0301 becomes CC 81: 0x301 >> 6 is 0x0C, and
            // the low six bits are 1.
            out += (char)(0xC0 | c >> 6);
            out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+4E00 becomes E4 B8 80: the top four bits are 4, the middle six 0x38, the low six
            // 0.
            out += (char)(0xE0 | c >> 12);
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xF0 | c >> 18);
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// CEs of the iterator's text in text order, read forwards or backwards.
std::vector<uint32_t> throughIterator(const UCollator* coll, UCharIterator* iter, bool backwards,
                                      UErrorCode* status) {
    std::vector<uint32_t> out;
    // Owned by this function; both the failure return and the normal end must delete it.
    collIterate* s = uprv_new_collIterate(status);
    uprv_init_collIterateFromIterator(coll, iter, s, status);
    if (U_FAILURE(*status)) {
        uprv_delete_collIterate(s);
        return out;
    }
    // Guards the purpose of these tests: the state has to be marked as reading from the iterator,
    // or a matching result would prove nothing about that path.
    EXPECT_NE(s->flags & UCOL_USE_ITERATOR, 0);
    // Reading backwards has to begin at the end of the text, so the position is moved after
    // initialisation and before the first call.
    if (backwards) s->pos = s->endp;
    // The bound stops a reader that never reports the end; the overlong result then fails the
    // caller's comparison.
    for (int32_t i = 0; i < 10000 && U_SUCCESS(*status); ++i) {
        uint32_t ce = backwards ? ucol_getPrevCE(coll, s, status) : ucol_getNextCE(coll, s, status);
        if (ce == UCOL_NO_MORE_CES) break;
        if (backwards) {
            // Elements arrive last first here, and inserting at the front restores text order, so
            // one expected value serves both directions.
            out.insert(out.begin(), ce);
        } else {
            out.push_back(ce);
        }
    }
    uprv_delete_collIterate(s);
    return out;
}

// Opens a second collator from the image of r and turns normalisation on, leaving the shared
// root's attributes alone. It owns coll and closes it at scope end.
struct OwnCollator {
    UCollator* coll = nullptr;
    explicit OwnCollator(const UCollator* r) {
        UErrorCode status = U_OK;
        coll = ucol_openBinary((const uint8_t*)r->image, r->image->size, nullptr, &status);
        EXPECT_EQ(status, U_OK);
        ucol_setAttribute(coll, COLL_NORMALIZATION_MODE, COLL_ON, &status);
        EXPECT_EQ(status, U_OK);
    }
    ~OwnCollator() { ucol_close(coll); }
};

// Each text runs through four collators, two encodings and two directions, so a new entry adds
// sixteen runs.
const std::u16string kTexts[] = {
    u"",
    u"abc",
    u"Hello, World 42",
    u"a\u0301\u0323",        // marks out of canonical order
    u"\u1EA1\u0301x",        // precomposed with a following mark
    u"\u00E1\u00E9",
    u"\u0F80\u0F71\u0F72",   // reordering inside Tibetan vowel signs
    u"\uAC00\uD55C\uAE00",   // Hangul syllables
    u"\u1100\u1161\u11A8",   // conjoining jamo
    u"ch chch c",            // contraction in the tailoring
    u"a\u0323\u0301b",       // discontiguous contraction in the tailoring
    u"\U0001D400\U00020000z", // supplementary: mapped and implicit
    u"\u4E00\u9FA5",
    {u'x', (char16_t)0xD800, u'y', (char16_t)0xDC00}, // lone surrogates
};

TEST(IteratorInput, SameCEsAsTheStringPath) {
    const UCollator* r = root();
    OwnCollator normalizing(r);
    Tailoring t(r, {{u"ch", {0x2C800505}, u""}, {u"a\u0301", {0x2D800505}, u""}});
    ASSERT_NE(t.coll, nullptr);
    // The same mappings as t, built again because the attribute set below would otherwise change t
    // too. The four collators cover tailored and untailored, each with and without normalisation.
    Tailoring tn(r, {{u"ch", {0x2C800505}, u""}, {u"a\u0301", {0x2D800505}, u""}});
    ASSERT_NE(tn.coll, nullptr);
    UErrorCode status = U_OK;
    ucol_setAttribute(tn.coll, COLL_NORMALIZATION_MODE, COLL_ON, &status);
    ASSERT_EQ(status, U_OK);
    const UCollator* collators[] = {r, normalizing.coll, t.coll, tn.coll};
    for (const UCollator* coll : collators) {
        for (const std::u16string& text : kTexts) {
            // The forward string reading is the reference for all four iterator runs of this text
            // and collator.
            const std::string expected = hex(forward(coll, text));
            // Kept outside the inner loops because the iterator reads these bytes in place; the
            // string has to outlive it.
            const std::string utf8 = toUTF8(text);
            for (int kind = 0; kind < 2; ++kind) {
                for (bool backwards : {false, true}) {
                    UCharIterator iter;
                    if (kind == 0) {
                        uiter_setString(&iter, (const UChar*)text.data(), (int32_t)text.size());
                    } else {
                        uiter_setUTF8(&iter, utf8.data(), (int32_t)utf8.size());
                    }
                    // Cleared for each run, so that one failure does not make the following runs
                    // fail at their start.
                    status = U_OK;
                    std::vector<uint32_t> got = throughIterator(coll, &iter, backwards, &status);
                    // Checked before the skip below, so lone surrogates in UTF-8 must still be
                    // read without an error.
                    EXPECT_EQ(status, U_OK) << u_errorName(status);
                    // Lone surrogates do not survive UTF-8; compare that text over UTF-16 only.
                    if (kind == 1 && text.find((char16_t)0xD800) != std::u16string::npos) continue;
                    EXPECT_EQ(hex(got), expected) << hex(text) << (kind == 0 ? " UTF-16" : " UTF-8")
                                                  << (backwards ? " backwards" : " forwards")
                                                  << " norm=" << (coll->normalizationMode == COLL_ON);
                }
            }
        }
    }
}

// The reference is the root's reading of text already in canonical order, so it does not itself
// depend on normalisation being right.
TEST(IteratorInput, NormalisesThroughTheIterator) {
    OwnCollator normalizing(root());
    const std::u16string unordered(u"a\u0301\u0323"), ordered(u"a\u0323\u0301");
    UCharIterator iter;
    uiter_setString(&iter, (const UChar*)unordered.data(), (int32_t)unordered.size());
    UErrorCode status = U_OK;
    EXPECT_EQ(hex(throughIterator(normalizing.coll, &iter, false, &status)), hex(forward(root(), ordered)));
    // Without normalisation the marks keep their order.
    uiter_setString(&iter, (const UChar*)unordered.data(), (int32_t)unordered.size());
    EXPECT_NE(hex(throughIterator(root(), &iter, false, &status)), hex(forward(root(), ordered)));
    // Also backs up the inequality above: a failed initialisation returns no elements, and an
    // empty list would differ from the reference too.
    EXPECT_EQ(status, U_OK);
}

TEST(IteratorInput, ReadsFromTheStartAndRejectsBadInput) {
    const std::u16string text(u"abc");
    UCharIterator iter;
    uiter_setString(&iter, (const UChar*)text.data(), (int32_t)text.size());
    // Leaves the iterator at index 2. All of "abc" is still expected, so initialisation has to go
    // back to the start.
    iter.move(&iter, 2, UITER_START);
    UErrorCode status = U_OK;
    EXPECT_EQ(hex(throughIterator(root(), &iter, false, &status)), hex(forward(root(), text)));
    // Ill-formed UTF-8 reads as U+FFFD.
    const char bad[] = {'a', (char)0xE0, (char)0x80, 'b'};
    // The array has no terminating NUL, so the length is passed explicitly.
    uiter_setUTF8(&iter, bad, 4);
    // After E0 a second byte must be at least A0, so E0 and 80 do not belong together and each
    // yields its own U+FFFD.
    EXPECT_EQ(hex(throughIterator(root(), &iter, false, &status)), hex(forward(root(), u"a\uFFFD\uFFFDb")));
    EXPECT_EQ(status, U_OK);
    collIterate* s = uprv_new_collIterate(&status);
    // A null iterator is reported through the status, and the state must still be deletable
    // afterwards.
    uprv_init_collIterateFromIterator(root(), nullptr, s, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    uprv_delete_collIterate(s);
}

TEST(IteratorInput, CollationElementIteratorFromACharacterIterator) {
    using orv::CollationElementIterator;
    const orv::UnicodeString text(u"xa\u0301\uAC00\U0001D400");
    // The whole text is copied, also when the iterator covers only part of it.
    orv::StringCharacterIterator chars(text, 1, 2, 1);
    UErrorCode status = U_OK;
    CollationElementIterator it(chars, root(), status);
    ASSERT_EQ(status, U_OK);
    std::vector<uint32_t> got;
    // The end marker is tested before the element is stored, so it never enters the list.
    for (int32_t ce; (ce = it.next(status)) != CollationElementIterator::NULLORDER;) got.push_back((uint32_t)ce);
    const std::u16string copy(u"xa\u0301\uAC00\U0001D400");
    EXPECT_EQ(hex(got), hex(forward(root(), copy)));
    orv::StringCharacterIterator other(orv::UnicodeString(u"b"));
    // The iterator stands at the end of the old text here; replacing the text must also restart
    // it, so the first element read is that of b.
    it.setText(other, status);
    EXPECT_EQ((uint32_t)it.next(status), forward(root(), u"b")[0]);
    EXPECT_EQ(status, U_OK);
}

}  // namespace
