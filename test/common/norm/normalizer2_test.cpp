// Normalizer2: instances, per-code-point answers, checks, joining, errors, and two independent
// checks of the data and the algorithms: the tables re-read from the UCD files, and the
// optimised normaliser against a literal reference implementation on random text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "norm_test_util.h"
#include "normalizer2.h"
#include "uchar.h"

using orv::Normalizer2;
using orv::Normalizer2Factory;
using orv::UnicodeString;

namespace {

// Failure messages print these as numbers, from 0 for NFC to 6 for NFKC_CF, so a new form belongs
// at the end if old messages are to stay readable.
enum Form { NFC, NFD, NFKC, NFKD, FCD, FCC, NFKC_CF };

// Repeated calls hand out the same shared object, which the lookup test relies on when it compares
// pointers. Nothing here is deleted by the caller. A failing status is reported as a test failure,
// but the possibly null pointer is still returned.
const Normalizer2* instance(Form form) {
    UErrorCode status = U_OK;
    const Normalizer2* n = nullptr;
    switch (form) {
    case NFC: n = Normalizer2::getNFCInstance(status); break;
    case NFD: n = Normalizer2::getNFDInstance(status); break;
    case NFKC: n = Normalizer2::getNFKCInstance(status); break;
    case NFKD: n = Normalizer2::getNFKDInstance(status); break;
    case FCD: n = Normalizer2Factory::getFCDInstance(status); break;
    case FCC: n = Normalizer2Factory::getFCCInstance(status); break;
    case NFKC_CF: n = Normalizer2::getNFKCCasefoldInstance(status); break;
    }
    EXPECT_EQ(status, U_OK);
    return n;
}

// Only for calls that must succeed, since any other status is recorded as a failure. Tests of
// error handling call the instance directly.
UnicodeString normalize(Form form, const UnicodeString& s) {
    UErrorCode status = U_OK;
    UnicodeString out = instance(form)->normalize(s, status);
    EXPECT_EQ(status, U_OK);
    return out;
}

// Looks instances up by data name and mode. An unknown package or name gives a missing resource,
// while a null name or a mode outside the enumeration is an illegal argument. In the failing rows
// sameAs is only a filler and is not read.
TEST(Normalizer2Instances, ByDataNameAndMode) {
    const struct {
        const char* package;
        const char* name;
        int mode;
        UErrorCode status;
        Form sameAs;
    } cases[] = {
        {nullptr, "nfc", UNORM2_COMPOSE, U_OK, NFC},
        {nullptr, "nfc", UNORM2_DECOMPOSE, U_OK, NFD},
        {nullptr, "nfkc", UNORM2_COMPOSE, U_OK, NFKC},
        {nullptr, "nfkc", UNORM2_DECOMPOSE, U_OK, NFKD},
        {nullptr, "nfc", UNORM2_FCD, U_OK, FCD},
        {nullptr, "nfc", UNORM2_COMPOSE_CONTIGUOUS, U_OK, FCC},
        {nullptr, "nfkc_cf", UNORM2_COMPOSE, U_OK, NFKC_CF},
        {"mypackage", "nfc", UNORM2_COMPOSE, U_ERR_MISSING_RESOURCE, NFC},
        {nullptr, "nfd", UNORM2_COMPOSE, U_ERR_MISSING_RESOURCE, NFC},
        {nullptr, "", UNORM2_COMPOSE, U_ERR_MISSING_RESOURCE, NFC},
        {nullptr, nullptr, UNORM2_COMPOSE, U_ERR_ILLEGAL_ARGUMENT, NFC},
        {nullptr, "nfc", 4, U_ERR_ILLEGAL_ARGUMENT, NFC},
        {nullptr, "nfc", -1, U_ERR_ILLEGAL_ARGUMENT, NFC},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        const Normalizer2* n = Normalizer2::getInstance(c.package, c.name, (UNormalization2Mode)c.mode, status);
        EXPECT_EQ(status, c.status) << (c.name ? c.name : "NULL") << " " << c.mode;
        if (c.status == U_OK) {
            // Pointers are compared, not behaviour: the lookup by name and the direct getter must
            // return the very same object.
            EXPECT_EQ(n, instance(c.sameAs)) << c.name << " " << c.mode;
        } else {
            EXPECT_EQ(n, nullptr);
        }
    }
    // A failure on entry is kept and nothing is returned.
    UErrorCode status = U_ERR_INVALID_STATE;
    EXPECT_EQ(Normalizer2::getNFCInstance(status), nullptr);
    EXPECT_EQ(Normalizer2::getInstance(nullptr, "nfc", UNORM2_COMPOSE, status), nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_STATE);
}

TEST(Normalizer2Instances, EachFormOnOneText) {
    // Angstrom sign, A + ring + acute out of order with a dot below, fi ligature, soft hyphen,
    // Hangul L V T, and a discontiguous composition.
    const UnicodeString text = S({0x212B, 0x41, 0x301, 0x323, 0xFB01, 0xAD, 0x1100, 0x1161, 0x11A8, 0x61, 0x316, 0x301});
    // The NFC row, traced: U+212B becomes 41 30A and then C5. In 41 301 323 the dot (220) sorts
    // before the acute (230), giving 1EA0 with 301 left over. The jamo join to AC01. In 61 316 301
    // the mark 316 has the lower class 220 and does not block the acute, so E1 316 results.
    const struct {
        Form form;
        UnicodeString expected;
    } cases[] = {
        {NFC, S({0xC5, 0x1EA0, 0x301, 0xFB01, 0xAD, 0xAC01, 0xE1, 0x316})},
        {NFD, S({0x41, 0x30A, 0x41, 0x323, 0x301, 0xFB01, 0xAD, 0x1100, 0x1161, 0x11A8, 0x61, 0x316, 0x301})},
        {NFKC, S({0xC5, 0x1EA0, 0x301, 0x66, 0x69, 0xAD, 0xAC01, 0xE1, 0x316})},
        {NFKD, S({0x41, 0x30A, 0x41, 0x323, 0x301, 0x66, 0x69, 0xAD, 0x1100, 0x1161, 0x11A8, 0x61, 0x316, 0x301})},
        // Only the misordered marks are decomposed and reordered; the rest stays.
        {FCD, S({0x212B, 0x41, 0x323, 0x301, 0xFB01, 0xAD, 0x1100, 0x1161, 0x11A8, 0x61, 0x316, 0x301})},
        // The acute is not adjacent to the a after reordering, so it does not compose.
        {FCC, S({0xC5, 0x1EA0, 0x301, 0xFB01, 0xAD, 0xAC01, 0x61, 0x316, 0x301})},
        {NFKC_CF, S({0xE5, 0x1EA1, 0x301, 0x66, 0x69, 0xAC01, 0xE1, 0x316})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize(c.form, text), c.expected) << "form " << c.form;
        UErrorCode status = U_OK;
        EXPECT_TRUE(instance(c.form)->isNormalized(c.expected, status)) << "form " << c.form;
        // The input breaks every form, FCD included, because its acute stands before the dot
        // below. Each instance must therefore reject it.
        EXPECT_FALSE(instance(c.form)->isNormalized(text, status)) << "form " << c.form;
    }
}

// Asks each instance about single code points, including lone surrogates and values outside the
// Unicode range such as -1 and 0x110000, which must behave like inert characters and not fail.
TEST(Normalizer2CodePoints, DecompositionsClassesAndBoundaries) {
    const struct {
        Form form;
        UChar32 c;
        bool hasDecomposition;
        // The full decomposition is recursive while raw is a single step: U+1E69 gives 73 323 307
        // in full but 1E63 307 raw. For U+AC01 the raw step is the LV syllable AC00 plus the
        // trailing consonant 11A8.
        UnicodeString decomposition, raw;
        uint8_t ccc;
        // The flags depend on the form, since A starts composites in NFC but is inert in NFD.
        // Inert asks for more than both boundaries, as U+AC01 shows: it has the two in NFC and
        // still is not inert.
        bool before, after, inert;
    } cases[] = {
        {NFC, 0xC5, true, S({0x41, 0x30A}), S({0x41, 0x30A}), 0, true, false, false},
        {NFD, 0xC5, true, S({0x41, 0x30A}), S({0x41, 0x30A}), 0, true, false, false},
        {NFC, 0x212B, true, S({0x41, 0x30A}), S({0xC5}), 0, true, false, false},
        {NFC, 0x1E69, true, S({0x73, 0x323, 0x307}), S({0x1E63, 0x307}), 0, true, false, false},
        {NFC, 0xAC00, true, S({0x1100, 0x1161}), S({0x1100, 0x1161}), 0, true, false, false},
        {NFC, 0xAC01, true, S({0x1100, 0x1161, 0x11A8}), S({0xAC00, 0x11A8}), 0, true, true, false},
        {NFD, 0xAC01, true, S({0x1100, 0x1161, 0x11A8}), S({0xAC00, 0x11A8}), 0, true, true, false},
        {FCD, 0xAC01, true, S({0x1100, 0x1161, 0x11A8}), S({0xAC00, 0x11A8}), 0, true, false, false},
        {NFC, 0x1161, false, {}, {}, 0, false, false, false},  // a vowel jamo combines both ways
        {NFC, 0x41, false, {}, {}, 0, true, false, false},     // A starts composites
        {NFD, 0x41, false, {}, {}, 0, true, true, true},
        {NFC, 0x301, false, {}, {}, 230, false, false, false},
        {NFD, 0x301, false, {}, {}, 230, false, false, false},
        {NFC, 0x344, true, S({0x308, 0x301}), S({0x308, 0x301}), 230, false, false, false},
        {NFC, 0x958, true, S({0x915, 0x93C}), S({0x915, 0x93C}), 0, true, false, false},
        {NFC, 0x1D15E, true, S({0x1D157, 0x1D165}), S({0x1D157, 0x1D165}), 0, true, false, false},
        {NFC, 0x1D165, false, {}, {}, 216, false, false, false},
        {NFC, 0xFB01, false, {}, {}, 0, true, true, true},
        {NFKC, 0xFB01, true, S({0x66, 0x69}), S({0x66, 0x69}), 0, true, false, false},  // i starts composites
        {NFKD, 0x1E9B, true, S({0x73, 0x307}), S({0x17F, 0x307}), 0, true, false, false},
        {NFKC_CF, 0x41, true, S({0x61}), S({0x61}), 0, true, false, false},
        {NFKC_CF, 0xAD, true, S({}), S({}), 0, false, false, false},  // removed: text meets across it
        {NFC, 0x20, false, {}, {}, 0, true, true, true},
        {FCC, 0x20, false, {}, {}, 0, true, true, true},
        {NFC, 0xD800, false, {}, {}, 0, true, true, true},
        {NFC, 0x10FFFF, false, {}, {}, 0, true, true, true},
        {NFC, -1, false, {}, {}, 0, true, true, true},
        {NFC, 0x110000, false, {}, {}, 0, true, true, true},
    };
    for (const auto& c : cases) {
        const Normalizer2* n = instance(c.form);
        // The strings start with a marker text so that a call which returns false but still writes
        // to its output is noticed.
        UnicodeString d = UNICODE_STRING_SIMPLE("untouched"), r = UNICODE_STRING_SIMPLE("untouched");
        std::string what = "form " + std::to_string(c.form) + " U+" + codePoints(UnicodeString(c.c));
        EXPECT_EQ(n->getDecomposition(c.c, d), c.hasDecomposition) << what;
        // One flag serves both calls, because a code point has a raw mapping exactly when it has a
        // full one.
        EXPECT_EQ(n->getRawDecomposition(c.c, r), c.hasDecomposition) << what;
        if (c.hasDecomposition) {
            EXPECT_EQ(d, c.decomposition) << what;
            EXPECT_EQ(r, c.raw) << what;
        } else {
            EXPECT_EQ(d, UNICODE_STRING_SIMPLE("untouched")) << what;
        }
        EXPECT_EQ(n->getCombiningClass(c.c), c.ccc) << what;
        EXPECT_EQ(n->hasBoundaryBefore(c.c), c.before) << what;
        EXPECT_EQ(n->hasBoundaryAfter(c.c), c.after) << what;
        EXPECT_EQ(n->isInert(c.c), c.inert) << what;
    }
}

TEST(Normalizer2CodePoints, ComposePair) {
    // A composite of -1 means that the pair does not compose. Hangul follows arithmetic: for 1112
    // + 1175 the indexes are L 18 and V 20, and AC00 + (18 * 21 + 20) * 28 is D788. A trailing
    // consonant adds its own index, so AC00 + 11A8 gives AC01.
    const struct {
        UChar32 a, b, composite;
    } cases[] = {
        {0x41, 0x30A, 0xC5},    {0x41, 0x301, 0xC1},      {0xC5, 0x301, 0x1FA},
        {0x1100, 0x1161, 0xAC00}, {0xAC00, 0x11A8, 0xAC01}, {0x1112, 0x1175, 0xD788},
        {0xAC01, 0x11A8, -1},   // LVT takes no further T
        {0xAC00, 0x11A7, -1},   // the T base is not a trailing consonant
        {0x1100, 0x11A8, -1},
        {0x915, 0x93C, -1},     // U+0958 is excluded from composition
        {0x308, 0x301, -1},     // U+0344 decomposes to non-starters
        {0x41, 0x41, -1},
        {0x1D157, 0x1D165, -1},  // U+1D15E is excluded
        {0x11099, 0x110BA, 0x1109A},
        {0xB47, 0xB3E, 0xB4B},  // two starters
        {-1, 0x301, -1},        {0x41, 0x110000, -1},     {0x41, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(instance(NFC)->composePair(c.a, c.b), c.composite) << std::hex << c.a << " " << c.b;
        // The pairs are the data's, whatever the mode.
        EXPECT_EQ(instance(NFD)->composePair(c.a, c.b), c.composite) << std::hex << c.a << " " << c.b;
    }
}

// Compares three checks of growing cost or detail. MAYBE means that the quick check cannot decide:
// 61 301 and a lone 301 both get it, but only the second is normalised in NFC.
TEST(Normalizer2Checks, QuickCheckIsNormalizedAndSpan) {
    const struct {
        Form form;
        UnicodeString text;
        UNormalizationCheckResult qc;
        bool normalized;
        // The span counts UTF-16 units, so two supplementary characters give 4. It ends at a
        // boundary before the first doubtful character: for 61 62 E9 323 it is 2 and not 3,
        // because the dot below may still change the E9.
        int32_t span;
    } cases[] = {
        {NFC, S({0x61, 0x62, 0x63}), UNORM_YES, true, 3},
        {NFC, S({}), UNORM_YES, true, 0},
        {NFC, S({0x61, 0x301}), UNORM_MAYBE, false, 0},
        {NFC, S({0xE1}), UNORM_YES, true, 1},
        {NFC, S({0x301}), UNORM_MAYBE, true, 0},
        {NFC, S({0x212B}), UNORM_NO, false, 0},
        {NFC, S({0x78, 0x79, 0x958, 0x7A}), UNORM_NO, false, 2},
        {NFC, S({0x78, 0x301, 0x323}), UNORM_NO, false, 0},  // out of canonical order
        {NFC, S({0x1100, 0x1161}), UNORM_MAYBE, false, 0},
        {NFC, S({0x61, 0x62, 0xE9, 0x323}), UNORM_MAYBE, false, 2},
        {NFC, S({0x61, 0x1EA1, 0x301}), UNORM_MAYBE, true, 1},
        {NFD, S({0x61, 0x62, 0x63}), UNORM_YES, true, 3},
        {NFD, S({0xE9}), UNORM_NO, false, 0},
        {NFD, S({0x65, 0x301}), UNORM_YES, true, 2},
        {NFD, S({0x65, 0x301, 0x323}), UNORM_NO, false, 0},
        {NFD, S({0x61, 0x62, 0xAC00}), UNORM_NO, false, 2},
        {NFD, S({0x61, 0x1D15E}), UNORM_NO, false, 1},
        {NFKC, S({0x61, 0xFB01}), UNORM_NO, false, 1},
        {NFKD, S({0xFB01}), UNORM_NO, false, 0},
        {FCD, S({0xE9, 0x323}), UNORM_NO, false, 0},
        {FCD, S({0xE9, 0xE9}), UNORM_YES, true, 2},
        {FCD, S({0x65, 0x323, 0x301}), UNORM_YES, true, 3},
        {FCD, S({0x62, 0x301, 0x323}), UNORM_NO, false, 0},
        {FCD, S({0x1D15E, 0x1D165}), UNORM_YES, true, 4},
        {FCC, S({0x61, 0x316, 0x301}), UNORM_YES, true, 3},
        {FCC, S({0xE1, 0x316}), UNORM_NO, false, 0},
        {NFKC_CF, S({0x61, 0x62}), UNORM_YES, true, 2},
        {NFKC_CF, S({0x61, 0x42}), UNORM_NO, false, 1},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        const Normalizer2* n = instance(c.form);
        EXPECT_EQ(n->quickCheck(c.text, status), c.qc) << "form " << c.form << " " << codePoints(c.text);
        EXPECT_EQ(n->isNormalized(c.text, status), c.normalized) << "form " << c.form << " " << codePoints(c.text);
        EXPECT_EQ(n->spanQuickCheckYes(c.text, status), c.span) << "form " << c.form << " " << codePoints(c.text);
        EXPECT_EQ(status, U_OK);
    }
}

// Shows what separates the two ways of joining. Both repair the seam, but only
// normalizeSecondAndAppend works on the rest of the second string: 61 joined with 301 65 301 gives
// E1 E9, whereas append gives E1 65 301.
TEST(Normalizer2Join, NormalizeSecondAndAppendAndAppend) {
    const struct {
        Form form;
        UnicodeString first, second;
        UnicodeString normalizedSecond;  // normalizeSecondAndAppend
        UnicodeString plain;             // append (second taken as normalised)
    } cases[] = {
        {NFC, S({0x61}), S({0x301}), S({0xE1}), S({0xE1})},
        {NFC, S({0x1100}), S({0x1161, 0x11A8}), S({0xAC01}), S({0xAC01})},
        {NFC, S({0xE1}), S({0x323}), S({0x1EA1, 0x301}), S({0x1EA1, 0x301})},
        {NFC, S({0x61, 0x62}), S({0x63}), S({0x61, 0x62, 0x63}), S({0x61, 0x62, 0x63})},
        {NFC, S({}), S({0x65, 0x301}), S({0xE9}), S({0x65, 0x301})},
        {NFC, S({0x61}), S({0x301, 0x65, 0x301}), S({0xE1, 0xE9}), S({0xE1, 0x65, 0x301})},
        {NFC, S({0x61}), S({}), S({0x61}), S({0x61})},
        {NFD, S({0x61, 0x301}), S({0x323}), S({0x61, 0x323, 0x301}), S({0x61, 0x323, 0x301})},
        {NFD, S({0x61}), S({0xE9}), S({0x61, 0x65, 0x301}), S({0x61, 0xE9})},
        {FCD, S({0x61, 0x301}), S({0x323}), S({0x61, 0x323, 0x301}), S({0x61, 0x323, 0x301})},
        {FCC, S({0x61}), S({0x316, 0x301}), S({0x61, 0x316, 0x301}), S({0x61, 0x316, 0x301})},
        {NFKC, S({0x61}), S({0xFB01, 0x301}), S({0x61, 0x66, 0xED}), S({0x61, 0xFB01, 0x301})},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        // Both calls change their first argument in place and return it, so each needs its own
        // copy.
        UnicodeString a(c.first), b(c.first);
        EXPECT_EQ(instance(c.form)->normalizeSecondAndAppend(a, c.second, status), c.normalizedSecond)
            << "form " << c.form << " " << codePoints(c.first) << " + " << codePoints(c.second);
        EXPECT_EQ(instance(c.form)->append(b, c.second, status), c.plain)
            << "form " << c.form << " " << codePoints(c.first) << " + " << codePoints(c.second);
        EXPECT_EQ(status, U_OK);
    }
}

// A bogus string or an output that is also the input is an illegal argument. A status that has
// already failed turns every call into one without effect.
TEST(Normalizer2Errors, ArgumentsAndIncomingFailures) {
    const Normalizer2* n = instance(NFC);
    UnicodeString bogus;
    bogus.setToBogus();
    UnicodeString s = UNICODE_STRING_SIMPLE("abc");

    UErrorCode status = U_OK;
    UnicodeString dest = UNICODE_STRING_SIMPLE("old");
    // The old content of dest is not kept on this error: the output becomes bogus, so a caller who
    // overlooks the status cannot mistake it for a result.
    n->normalize(bogus, dest, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_TRUE(dest.isBogus());

    status = U_OK;
    n->normalize(s, s, status);  // the output may not be the input
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(s, UNICODE_STRING_SIMPLE("abc"));

    status = U_OK;
    n->normalizeSecondAndAppend(s, s, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // Unlike normalize, a failed join leaves the first string as it was, since that string holds
    // the caller's own text.
    n->append(s, bogus, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(s, UNICODE_STRING_SIMPLE("abc"));

    // Lambdas without captures convert to plain function pointers, which lets the table hold them.
    // Each starts with a fresh status and returns it, so one failing call cannot hide the next.
    const struct {
        const char* what;
        UErrorCode (*call)(const Normalizer2*, const UnicodeString&);
    } checks[] = {
        {"isNormalized", [](const Normalizer2* n2, const UnicodeString& t) {
             UErrorCode st = U_OK;
             EXPECT_FALSE(n2->isNormalized(t, st));
             return st;
         }},
        {"quickCheck", [](const Normalizer2* n2, const UnicodeString& t) {
             UErrorCode st = U_OK;
             // Only the status matters here, and the value returned for a bogus string is not
             // checked.
             n2->quickCheck(t, st);
             return st;
         }},
        {"spanQuickCheckYes", [](const Normalizer2* n2, const UnicodeString& t) {
             UErrorCode st = U_OK;
             EXPECT_EQ(n2->spanQuickCheckYes(t, st), 0);
             return st;
         }},
    };
    for (const auto& c : checks) EXPECT_EQ(c.call(n, bogus), U_ERR_ILLEGAL_ARGUMENT) << c.what;

    // Entering with a failure changes nothing and keeps the failure.
    status = U_ERR_INVALID_FORMAT;
    dest = UNICODE_STRING_SIMPLE("old");
    // The input would change dest if any work were done, so an unchanged "old" proves that the
    // call returned early.
    n->normalize(UNICODE_STRING_SIMPLE("a\\u0301").unescape(), dest, status);
    n->normalizeSecondAndAppend(dest, s, status);
    EXPECT_EQ(dest, UNICODE_STRING_SIMPLE("old"));
    EXPECT_FALSE(n->isNormalized(s, status));
    EXPECT_EQ(n->spanQuickCheckYes(s, status), 0);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
}

TEST(Normalizer2Long, SegmentsBeyondTheInlineBuffer) {
    // One starter followed by 300 marks of alternating classes: one segment that must grow.
    UnicodeString text(UChar32(0x61)), nfd(UChar32(0x61));
    for (int i = 0; i < 150; ++i) text.append(UChar32(0x301)).append(UChar32(0x323));
    // The order by class is stable, so the result is 150 dots below (220) followed by 150 acutes
    // (230).
    for (int i = 0; i < 150; ++i) nfd.append(UChar32(0x323));
    for (int i = 0; i < 150; ++i) nfd.append(UChar32(0x301));
    EXPECT_EQ(normalize(NFD, text), nfd);
    // The a takes the first dot below and becomes 1EA1, which leaves 149 dots. No composite exists
    // for 1EA1 with an acute, so all 150 acutes remain.
    UnicodeString nfc(UChar32(0x1EA1));
    for (int i = 0; i < 149; ++i) nfc.append(UChar32(0x323));
    for (int i = 0; i < 150; ++i) nfc.append(UChar32(0x301));
    EXPECT_EQ(normalize(NFC, text), nfc);
}

// ---- the data against the UCD files ---------------------------------------------------------

std::vector<std::vector<std::string>> readFields(const std::string& name) {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(std::string(ORV_UCD_DIR) + "/" + name);
    // A file that cannot be opened is recorded as a failure, but an empty list is still returned.
    // The callers test the number of entries so that they do not pass without having compared
    // anything.
    EXPECT_TRUE(in.good()) << name;
    std::string line;
    while (std::getline(in, line)) {
        // Cuts off a comment. Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::vector<std::string> fields;
        std::istringstream ss(line);
        std::string f;
        // Splitting with getline yields no field after a final semicolon: "a;b;" gives two fields,
        // not three. Callers have to allow for an empty last field that is absent.
        while (std::getline(ss, f, ';')) {
            size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
            // Trims spaces at both ends. A field of nothing but spaces is kept as an empty string,
            // so the positions of the later fields do not shift.
            fields.push_back(a == std::string::npos ? "" : f.substr(a, b - a + 1));
        }
        out.push_back(fields);
    }
    return out;
}

// Reads hexadecimal code points separated by blanks, so "0041 030A" becomes A + ring. Empty text
// gives an empty string, which is how a mapping that removes its character is represented.
UnicodeString fromHex(const std::string& text) {
    UnicodeString s;
    std::istringstream ss(text);
    std::string hex;
    while (ss >> hex) s.append((UChar32)std::stoul(hex, nullptr, 16));
    return s;
}

// Compares classes, raw mappings and composition pairs with the fields of the UCD file: 0 is the
// code point, 1 the name, 3 the combining class and 5 the decomposition mapping.
TEST(Normalizer2Data, MatchesUnicodeData) {
    std::set<UChar32> excluded;
    for (const auto& f : readFields("CompositionExclusions.txt")) excluded.insert((UChar32)std::stoul(f[0], nullptr, 16));
    ASSERT_GT(excluded.size(), 50u);
    int checked = 0;
    for (auto f : readFields("UnicodeData.txt")) {
        ASSERT_GE(f.size(), 14u);  // a trailing empty field is not split off
        // Restores the empty last field that the splitting drops, which needs the loop to work on
        // a copy of each row.
        f.resize(15);
        UChar32 c = (UChar32)std::stoul(f[0], nullptr, 16);
        // These rows mark only the two ends of a large range. They must be skipped because Hangul
        // syllables decompose by arithmetic while their mapping field is empty, so the comparison
        // below would fail for U+AC00.
        if (f[1].find(", First>") != std::string::npos || f[1].find(", Last>") != std::string::npos) continue;
        uint8_t ccc = (uint8_t)std::stoi(f[3]);
        EXPECT_EQ(instance(NFC)->getCombiningClass(c), ccc) << std::hex << c;
        UnicodeString raw, compatRaw;
        // A compatibility mapping starts with a tag in angle brackets. The code points follow the
        // closing bracket, and a canonical mapping has no tag.
        bool compat = !f[5].empty() && f[5][0] == '<';
        UnicodeString mapping = fromHex(compat ? f[5].substr(f[5].find('>') + 1) : f[5]);
        // The NFC data knows canonical mappings only, whereas the NFKC data in the next check has
        // both kinds.
        EXPECT_EQ(instance(NFC)->getRawDecomposition(c, raw), !f[5].empty() && !compat) << std::hex << c;
        EXPECT_EQ(instance(NFKC)->getRawDecomposition(c, compatRaw), !f[5].empty()) << std::hex << c;
        if (f[5].empty()) continue;
        ++checked;
        EXPECT_EQ(compatRaw, mapping) << std::hex << c;
        if (compat) continue;
        EXPECT_EQ(raw, mapping) << std::hex << c;
        // A two-code-point canonical mapping is a composition pair unless the code point is
        // excluded or starts with, or is, a non-starter.
        if (mapping.countChar32() == 2) {
            // length() - 1 may point at the trail unit of a pair, and char32At then still returns
            // the whole code point.
            UChar32 a = mapping.char32At(0), b = mapping.char32At(mapping.length() - 1);
            // Traced for U+0344 = 308 301: its class is 230 and its first character is no starter,
            // so composePair must return U_SENTINEL even though the mapping has two code points.
            bool composes = !excluded.count(c) && ccc == 0 && instance(NFC)->getCombiningClass(a) == 0;
            EXPECT_EQ(instance(NFC)->composePair(a, b), composes ? c : U_SENTINEL) << std::hex << c;
        }
    }
    // Guards against a run in which hardly any row had a mapping and the comparisons above were
    // skipped.
    EXPECT_GT(checked, 5000);
}

// Collects the NFKC_CF mappings of the UCD file, then compares them with the instance for every
// code point, including those without an entry, which are expected to map to themselves apart from
// NFC.
TEST(Normalizer2Data, NfkcCasefoldMatchesDerivedNormalizationProps) {
    std::map<UChar32, UnicodeString> mapped;
    for (const auto& f : readFields("DerivedNormalizationProps.txt")) {
        if (f.size() < 3 || f[1] != "NFKC_CF") continue;
        size_t dots = f[0].find("..");
        // stoul stops at the first character that is no hex digit, so for a range "first..last" it
        // reads the first value and the part after the dots is read separately.
        UChar32 first = (UChar32)std::stoul(f[0], nullptr, 16);
        UChar32 last = dots == std::string::npos ? first : (UChar32)std::stoul(f[0].substr(dots + 2), nullptr, 16);
        for (UChar32 c = first; c <= last; ++c) mapped[c] = fromHex(f[2]);
    }
    ASSERT_GT(mapped.size(), 5000u);
    const Normalizer2* cf = instance(NFKC_CF);
    int failures = 0;
    for (UChar32 c = 0; c <= 0x10FFFF && failures < 10; ++c) {
        auto it = mapped.find(c);
        // The file gives plain mappings while the instance also composes its output, so the
        // expected text has to pass through NFC before the two can be compared.
        UnicodeString expected = normalize(NFC, it == mapped.end() ? UnicodeString(c) : it->second);
        UErrorCode status = U_OK;
        // The failure count in the loop condition stops the run after ten, since one wrong table
        // could otherwise report a huge number of code points.
        if (cf->normalize(UnicodeString(c), status) != expected) {
            ADD_FAILURE() << "U+" << std::hex << c;
            ++failures;
        }
    }
}

TEST(Normalizer2Data, AgreesWithTheCharacterProperties) {
    // Two generators read the same files: their classes and quick-check values must agree.
    const struct {
        Form form;
        UProperty qc;
    } forms[] = {{NFC, UCHAR_NFC_QUICK_CHECK}, {NFD, UCHAR_NFD_QUICK_CHECK},
                 {NFKC, UCHAR_NFKC_QUICK_CHECK}, {NFKD, UCHAR_NFKD_QUICK_CHECK}};
    int failures = 0;
    for (UChar32 c = 0; c <= 0x10FFFF && failures < 10; ++c) {
        // Classes are compared before the surrogates are skipped, so this check covers them too.
        if (instance(NFC)->getCombiningClass(c) != u_getCombiningClass(c)) {
            ADD_FAILURE() << "class of U+" << std::hex << c;
            ++failures;
        }
        // The mask clears the low eleven bits, so the whole range D800 to DFFF compares equal to
        // D800.
        if ((c & 0xFFFFF800) == 0xD800) continue;
        UnicodeString s(c);
        for (const auto& f : forms) {
            UErrorCode status = U_OK;
            // The quick-check result and the property value are compared as numbers, so both
            // enumerations must use the same values for no, yes and maybe.
            if (instance(f.form)->quickCheck(s, status) != u_getIntPropertyValue(c, f.qc)) {
                ADD_FAILURE() << "form " << f.form << " quick check of U+" << std::hex << c;
                ++failures;
            }
        }
        // Packs the lead class into the high byte and the trail class into the low byte. U+0F73
        // decomposes to 0F71 (129) and 0F72 (130) and so gives 0x8182.
        uint16_t fcd = (uint16_t)(u_getIntPropertyValue(c, UCHAR_LEAD_CANONICAL_COMBINING_CLASS) << 8 |
                                  u_getIntPropertyValue(c, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS));
        UnicodeString d;
        // A character without a decomposition stands for itself, so its first and last code point
        // are the same.
        if (!instance(NFD)->getDecomposition(c, d)) d = s;
        uint16_t mine = (uint16_t)(instance(NFD)->getCombiningClass(d.char32At(0)) << 8 |
                                   instance(NFD)->getCombiningClass(d.char32At(d.length() - 1)));
        if (fcd != mine) {
            ADD_FAILURE() << "lead/trail classes of U+" << std::hex << c;
            ++failures;
        }
    }
}

TEST(Normalizer2Data, RemovedCodePointsLetNeighboursCompose) {
    // NFKC_Casefold removes the soft hyphen; the a and the acute around it meet and compose.
    EXPECT_EQ(normalize(NFKC_CF, S({0x41, 0xAD, 0x301})), S({0xE1}));
    // Here the dot below reaches the E1 once the soft hyphen is gone. Its class 220 sorts it
    // before the acute, so 61 323 301 is composed to 1EA1 301.
    EXPECT_EQ(normalize(NFKC_CF, S({0x61, 0x301, 0xAD, 0x323})), S({0x1EA1, 0x301}));
}

// ---- the optimised paths against a literal reference ------------------------------------------

// NFD/NFKD by the definition: full decompositions, then a stable sort of each run of marks.
UnicodeString referenceDecompose(const UnicodeString& s, bool compat) {
    // Mappings and classes still come from the instance, so this reference checks the algorithm
    // only. The data itself is covered by the comparisons with the UCD files.
    const Normalizer2* d = instance(compat ? NFKD : NFD);
    std::vector<UChar32> cps;
    for (int32_t i = 0; i < s.length();) {
        UChar32 c = s.char32At(i);
        i += U16_LENGTH(c);
        UnicodeString m;
        if (d->getDecomposition(c, m)) {
            // Steps by the length of each code point so that supplementary characters in a
            // mapping, such as 1D157 1D165, are not split.
            for (int32_t j = 0; j < m.length(); j += U16_LENGTH(m.char32At(j))) cps.push_back(m.char32At(j));
        } else {
            cps.push_back(c);
        }
    }
    auto cc = [&](UChar32 c) { return d->getCombiningClass(c); };
    for (size_t i = 0; i < cps.size();) {
        size_t j = i;
        while (j < cps.size() && cc(cps[j]) != 0) ++j;
        // Sorts the marks in [i, j) by class. Stability matters because marks of equal class must
        // keep their order. For 61 301 323 the run is 1 to 3 and becomes 323 301.
        std::stable_sort(cps.begin() + i, cps.begin() + j, [&](UChar32 a, UChar32 b) { return cc(a) < cc(b); });
        // At a starter the run is empty and j equals i, so the index must advance by one or the
        // loop would not end.
        i = j == i ? i + 1 : j;
    }
    UnicodeString out;
    for (UChar32 c : cps) out.append(c);
    return out;
}

// Canonical composition by the definition: each character, from the second on, composes with
// the last starter before it when nothing between them blocks it.
UnicodeString referenceCompose(const UnicodeString& s, bool compat, bool contiguous) {
    // Composition works on ordered, fully decomposed text. Taking the pairs from the NFC instance
    // suits the compatibility form as well, because the difference between the two lies in the
    // decomposition.
    UnicodeString d = referenceDecompose(s, compat);
    const Normalizer2* n = instance(NFC);
    std::vector<UChar32> cps;
    for (int32_t i = 0; i < d.length(); i += U16_LENGTH(d.char32At(i))) cps.push_back(d.char32At(i));
    for (size_t i = 1; i < cps.size();) {
        int last = -1;
        for (int k = (int)i - 1; k >= 0; --k) {
            if (n->getCombiningClass(cps[k]) == 0) {
                last = k;
                break;
            }
        }
        // Marks at the start of the text have no starter before them. Treating them as blocked
        // also keeps cps[-1] from being read below.
        bool blocked = last < 0;
        for (int k = last + 1; k < (int)i && !blocked; ++k) {
            uint8_t b = n->getCombiningClass(cps[k]), c = n->getCombiningClass(cps[i]);
            // A mark between the two blocks when its class is not lower than that of the
            // character: in 61 316 301, 220 is below 230 and E1 316 results. With contiguous set,
            // anything in between blocks. A second starter has class 0, so it composes only when
            // adjacent, as with B47 B3E.
            blocked = contiguous || b == 0 || b >= c;
        }
        UChar32 composite = blocked ? U_SENTINEL : n->composePair(cps[last], cps[i]);
        if (composite >= 0) {
            // The composite replaces the starter, so later marks can join it in turn: 41 30A 301
            // first becomes C5 301 and then 1FA. After the erase, the next character has moved to
            // index i, so i stays.
            cps[last] = composite;
            cps.erase(cps.begin() + i);
        } else {
            ++i;
        }
    }
    UnicodeString out;
    for (UChar32 c : cps) out.append(c);
    return out;
}

// Builds short random strings from characters that interact and checks every form but NFKC_CF, for
// which the reference has no counterpart. Besides the normalised result it tests joins at a random
// split and after the span.
TEST(Normalizer2Paths, AgreeWithTheReferenceOnRandomText) {
    // The list mixes starters, marks of several classes, jamo and syllables, characters excluded
    // from composition, and the lone units D800 and DC00, which form a pair when they happen to
    // meet.
    const UChar32 alphabet[] = {0x61,   0x65,   0x41,   0x78,   0x20,   0x300,  0x301,   0x323,   0x316,
                                0x345,  0x3B1,  0x308,  0x1100, 0x1161, 0x11A8, 0xAC00,  0xAC01,  0xB47,
                                0xB3E,  0xB57,  0x958,  0x93C,  0x915,  0x1D157, 0x1D165, 0x1D15E, 0xC5,
                                0x212B, 0xFB01, 0xE9,   0x1EA1, 0x344,  0xF73,  0xF71,   0xF72,   0xD800,
                                0xDC00, 0x3099, 0x304B, 0x304C, 0x2126, 0xFF21, 0x1E9B,  0x1109A, 0x110BA};
    // With a fixed seed the same strings come up in each run. Adding or removing a random draw
    // changes all the strings after it.
    std::mt19937 rng(1234);
    const Form forms[] = {NFC, NFD, NFKC, NFKD, FCD, FCC};
    int failures = 0;
    for (int iteration = 0; iteration < 20000 && failures < 10; ++iteration) {
        UnicodeString s;
        int n = (int)(rng() % 12);
        for (int k = 0; k < n; ++k) s.append(alphabet[rng() % (sizeof alphabet / sizeof alphabet[0])]);
        for (Form form : forms) {
            UErrorCode status = U_OK;
            const Normalizer2* norm = instance(form);
            UnicodeString got = norm->normalize(s, status);
            UnicodeString want;
            switch (form) {
            case NFC: want = referenceCompose(s, false, false); break;
            case NFD: want = referenceDecompose(s, false); break;
            case NFKC: want = referenceCompose(s, true, false); break;
            case NFKD: want = referenceDecompose(s, true); break;
            case FCC: want = referenceCompose(s, false, true); break;
            case FCD:
                // Any FCD string canonically equivalent to s is a correct answer.
                want = norm->isNormalized(got, status) && referenceDecompose(got, false) == referenceDecompose(s, false)
                           ? got : UnicodeString();
                break;
            default: break;
            }
            // Beyond the expected text, the result must itself count as normalised and stay the
            // same when normalised again, and isNormalized must accept s exactly when normalising
            // leaves it unchanged.
            bool ok = got == want && norm->isNormalized(got, status) && norm->normalize(got, status) == got &&
                      norm->isNormalized(s, status) == (got == s);
            // Joining at any split point gives the same result as normalising the whole.
            // Splitting between the units of a pair leaves two ill-formed pieces, but their
            // join still pairs them up.
            int32_t split = s.isEmpty() ? 0 : (int32_t)(rng() % (uint32_t)(s.length() + 1));
            // Only the append variant is excused for such a split. It takes the second piece as
            // normalised, so a pair that forms at the seam, such as U+1D15E, may stay
            // undecomposed.
            bool midPair = split > 0 && split < s.length() && U16_IS_TRAIL(s.charAt(split)) &&
                           U16_IS_LEAD(s.charAt(split - 1));
            // The second piece is passed raw to normalizeSecondAndAppend, whereas append below
            // gets it already normalised, as it requires.
            UnicodeString first = norm->normalize(UnicodeString(s, 0, split), status);
            norm->normalizeSecondAndAppend(first, UnicodeString(s, split), status);
            UnicodeString left = norm->normalize(UnicodeString(s, 0, split), status);
            norm->append(left, norm->normalize(UnicodeString(s, split), status), status);
            // The span promises a prefix that can be kept as it is, so normalising only the
            // remainder and joining it must equal normalising the whole.
            int32_t span = norm->spanQuickCheckYes(s, status);
            UnicodeString spanJoin(s, 0, span);
            norm->normalizeSecondAndAppend(spanJoin, UnicodeString(s, span), status);
            if (form == FCD) {
                // FCD results are not unique: joined ones need only be FCD and equivalent.
                UnicodeString nfd = referenceDecompose(s, false);
                ok = ok && norm->isNormalized(first, status) && referenceDecompose(first, false) == nfd &&
                     (midPair || (norm->isNormalized(left, status) && referenceDecompose(left, false) == nfd));
            } else {
                ok = ok && first == got && (midPair || left == got);
            }
            // The same status went through all the calls above and a failure is kept once set, so
            // this one test covers each of them. The span join must match exactly even for FCD.
            ok = ok && spanJoin == got && status == U_OK;
            if (!ok) {
                ADD_FAILURE() << "form " << form << " on " << codePoints(s) << ": got " << codePoints(got) << ", want "
                              << codePoints(want) << ", join " << codePoints(first) << ", append " << codePoints(left)
                              << ", span join " << codePoints(spanJoin);
                ++failures;
            }
        }
    }
}

}  // namespace
