// Short definition strings: reading and normalising, with the parse error's position.
#include <gtest/gtest.h>

#include <string>

#include "ucol_sit.h"

#include <string.h>

namespace {

// One definition string with the outcome of reading it. Where reading fails, normalized is null
// and the returned length must be 0.
struct NormalizeCase {
    const char* source;
    const char* normalized;  // NULL: fails
    UErrorCode error;
    // For a string that is read completely this is its full length; on failure it is the start of
    // the element at fault, not the faulty character. "LEN_SQ" gives 4, where its second element
    // begins.
    int32_t offset;  // where reading stopped
};

// Elements come out sorted by their key letter, so "S1_LEN" becomes "LEN_S1", and empty elements
// between underscores are dropped. Key letters must be upper case. Locale parts are brought to
// standard case: "Lsr" becomes "LSR" and "ZLatn" stays, while the hex digits of B are kept as
// typed. The value of L may have 31 characters: the row with 32 characters in all passes, and one
// more overflows. An X element needs its closing delimiter, here a slash, or it ends in an
// overflow error.
const NormalizeCase kNormalize[] = {
    {"S1_LEN", "LEN_S1", U_OK, 6},
    {"LEN_S1", "LEN_S1", U_OK, 6},
    {"S1__LEN", "LEN_S1", U_OK, 7},
    {"len_s1", nullptr, U_ERR_ILLEGAL_ARGUMENT, 0},
    {"LDE_KPHONEBOOK_S2_AS", "AS_KPHONEBOOK_LDE_S2", U_OK, 20},
    {"Lsr_ZLatn_RRS_Vx", "LSR_RRS_VX_ZLatn", U_OK, 16},
    {"B01AB", "B01AB", U_OK, 5},
    {"b01ab", nullptr, U_ERR_ILLEGAL_ARGUMENT, 0},
    {"Bff00_S3", "Bff00_S3", U_OK, 8},
    {"B01", nullptr, U_ERR_ILLEGAL_ARGUMENT, 0},
    {"S3_B01G0", nullptr, U_ERR_ILLEGAL_ARGUMENT, 3},
    {"SQ", nullptr, U_ERR_ILLEGAL_ARGUMENT, 0},
    {"LEN_SQ", nullptr, U_ERR_ILLEGAL_ARGUMENT, 4},
    {"S12", nullptr, U_ERR_ILLEGAL_ARGUMENT, 0},
    {"Q1", nullptr, U_ERR_ILLEGAL_ARGUMENT, 0},
    {"T0020002D_S3", "S3_T0020002D", U_OK, 12},
    {"T002", nullptr, U_ERR_ILLEGAL_ARGUMENT, 0},
    {"X/de@collation=phonebook/_S1", "S1_X/de@collation=phonebook/", U_OK, 28},
    {"X/de", nullptr, U_ERR_BUFFER_OVERFLOW, 0},
    {"LABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", "LABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", U_OK, 32},
    {"LABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF", nullptr, U_ERR_BUFFER_OVERFLOW, 0},
    {"", "", U_OK, 0},
    {"AN_CU_DO_EX_FO_HX_NO_S4", "AN_CU_DO_EX_FO_HX_NO_S4", U_OK, 23},
};

TEST(ShortDefinition, NormalizeTable) {
    for (const NormalizeCase& c : kNormalize) {
        SCOPED_TRACE(c.source);
        UErrorCode status = U_OK;
        UParseError pe;
        // A value that no row expects, so the test notices if the function leaves the offset
        // unwritten, even in the rows that expect 0.
        pe.offset = -5;
        char out[128];
        int32_t length = ucol_normalizeShortDefinitionString(c.source, out, sizeof out, &pe, &status);
        EXPECT_EQ(status, c.error) << u_errorName(status);
        EXPECT_EQ(pe.offset, c.offset);
        EXPECT_EQ(pe.line, 0);
        if (c.normalized != nullptr) {
            EXPECT_EQ(std::string(out), c.normalized);
            EXPECT_EQ(length, (int32_t)strlen(c.normalized));
        } else {
            EXPECT_EQ(length, 0);
        }
    }
}

// Each unit takes four hex digits, so 32 units and the T make 129 characters. The 33rd unit
// overflows the limit on units, not the output buffer, which has 256 bytes.
TEST(ShortDefinition, ThirtyThreeVariableTopUnitsOverflow) {
    std::string t = "T";
    for (int i = 0; i < 32; ++i) t += "0061";
    UErrorCode status = U_OK;
    char out[256];
    EXPECT_EQ(ucol_normalizeShortDefinitionString(t.c_str(), out, sizeof out, nullptr, &status), 129);
    EXPECT_EQ(status, U_OK);
    t += "0062";
    EXPECT_EQ(ucol_normalizeShortDefinitionString(t.c_str(), out, sizeof out, nullptr, &status), 0);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
}

// The return value is the length needed, not the length written, as with other string functions
// that allow measuring first.
TEST(ShortDefinition, NormalizeReportsTheFullLength) {
    UErrorCode status = U_OK;
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(ucol_normalizeShortDefinitionString("S1_LEN", out, 4, nullptr, &status), 6);
    // The four characters fill the buffer with no terminator, so the string has to be built with
    // an explicit length.
    EXPECT_EQ(std::string(out, 4), "LEN_");
    // A null buffer with capacity 0 measures only. The status still comes from the truncated call,
    // so the 6 expected here also shows that truncation is not a failure: an incoming failure
    // would give 0, as the last call does.
    EXPECT_EQ(ucol_normalizeShortDefinitionString("S1_LEN", nullptr, 0, nullptr, &status), 6);
    // With a capacity above 0 a null buffer is a contradiction and is refused.
    EXPECT_EQ(ucol_normalizeShortDefinitionString("S1", nullptr, 5, nullptr, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_ERR_INTERNAL;
    EXPECT_EQ(ucol_normalizeShortDefinitionString("S1", out, 4, nullptr, &status), 0);
    EXPECT_EQ(status, U_ERR_INTERNAL);
}

}  // namespace

namespace {

// A definition with the one attribute value it must produce. Everything else the definition sets
// is covered by the round trip.
struct OpenCase {
    const char* definition;
    UColAttribute attribute;
    UColAttributeValue expected;
};

// The rows cover different attribute letters, some combined with a locale, and end with a locale
// given as an X element between slashes, followed by a strength.
const OpenCase kOpen[] = {
    {"LEN_S1", COLL_STRENGTH, COLL_PRIMARY},
    {"S2_LDE", COLL_STRENGTH, COLL_SECONDARY},
    {"AS", COLL_ALTERNATE_HANDLING, COLL_SHIFTED},
    {"CU_LFR", COLL_CASE_FIRST, COLL_UPPER_FIRST},
    {"DO", COLL_NUMERIC_COLLATION, COLL_ON},
    {"EO", COLL_CASE_LEVEL, COLL_ON},
    {"FO", COLL_FRENCH_SECONDARY, COLL_ON},
    {"HO", COLL_HIRAGANA_QUATERNARY, COLL_ON},
    {"NO", COLL_NORMALIZATION_MODE, COLL_ON},
    {"SI", COLL_STRENGTH, COLL_IDENTICAL},
    {"X/en_US/_S4", COLL_STRENGTH, COLL_QUATERNARY},
};

// Opens a collator from the definition, writes its settings as a new string, and opens a second
// collator from that. The two must agree in behaviour and in their written form.
TEST(ShortDefinition, OpenSetsTheAttributesAndRoundTrips) {
    for (const OpenCase& c : kOpen) {
        SCOPED_TRACE(c.definition);
        UErrorCode status = U_OK;
        UParseError pe;
        UCollator* coll = ucol_openFromShortString(c.definition, FALSE, &pe, &status);
        // Success with a warning is accepted, since opening a collator for a locale may report a
        // fallback.
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        EXPECT_EQ(ucol_getAttribute(coll, c.attribute, &status), c.expected);
        char written[256];
        int32_t length = ucol_getShortDefinitionString(coll, nullptr, written, sizeof written, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        EXPECT_EQ(length, (int32_t)strlen(written));
        UCollator* again = ucol_openFromShortString(written, FALSE, &pe, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << written << " " << u_errorName(status);
        // Goes through the whole attribute enum, not just the attribute of the row, so a setting
        // lost or altered in the written string shows up wherever it is.
        for (int a = 0; a < COLL_ATTRIBUTE_COUNT; ++a)
            EXPECT_EQ(ucol_getAttribute(again, (UColAttribute)a, &status), ucol_getAttribute(coll, (UColAttribute)a, &status))
                << written << " attribute " << a;
        char rewritten[256];
        ucol_getShortDefinitionString(again, nullptr, rewritten, sizeof rewritten, &status);
        // Writing the second collator must give the same text again, so the written form is stable
        // after one pass.
        EXPECT_STREQ(rewritten, written);
        ucol_close(again);
        ucol_close(coll);
    }
}

// Sets the variable top in its two notations: B with four hex digits of the weight, and T with the
// characters whose weight is to be used.
TEST(ShortDefinition, VariableTop) {
    UErrorCode status = U_OK;
    UCollator* coll = ucol_openFromShortString("B0A00_AS", FALSE, nullptr, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // The four digits are the upper 16 bits of the primary weight: 0A00 becomes 0x0A000000.
    EXPECT_EQ(ucol_getVariableTop(coll, &status), 0x0A000000u);
    char written[64];
    ucol_getShortDefinitionString(coll, nullptr, written, sizeof written, &status);
    // The written string has to carry the value back in the B notation, otherwise the collator
    // opened from it would have a different variable top.
    EXPECT_NE(strstr(written, "B0A00"), nullptr) << written;
    UCollator* again = ucol_openFromShortString(written, FALSE, nullptr, &status);
    EXPECT_EQ(ucol_getVariableTop(again, &status), 0x0A000000u);
    ucol_close(again);
    ucol_close(coll);
    // As a string: the space's CE becomes the variable top.
    coll = ucol_openFromShortString("T0020_AS", FALSE, nullptr, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // Instead of a fixed number, the expected value comes from a second collator given the space
    // through the API, so the check does not depend on the weights in the root data.
    UCollator* space = ucol_openFromShortString("AS", FALSE, nullptr, &status);
    ucol_setVariableTop(space, (const UChar*)u" ", 1, &status);
    EXPECT_EQ(ucol_getVariableTop(coll, &status), ucol_getVariableTop(space, &status));
    ucol_close(space);
    ucol_close(coll);
}

// Separates errors found while reading from those found while the settings are applied. "LEN_AO"
// is well formed, as O is a known value, but fails when applied, and the offset still points to
// its element, 4.
TEST(ShortDefinition, OpenErrors) {
    struct {
        const char* definition;
        UErrorCode error;
        // Compared only for rows that fail; the 0 in the accepted row is never looked at.
        int32_t offset;
    } const cases[] = {
        {"LEN_SQ", U_ERR_ILLEGAL_ARGUMENT, 4},   // reading
        {"LEN_S3_CL", U_OK, 0},                  // lower first: accepted
        {"LEN_AO", U_ERR_ILLEGAL_ARGUMENT, 4},   // alternate handling has no "on"
        {"LEN_S1_FL", U_ERR_ILLEGAL_ARGUMENT, 7},
        {"T0061006200630064", U_ERR_CE_NOT_FOUND, 17},  // the offset stays where reading ended
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        UErrorCode status = U_OK;
        UParseError pe;
        UCollator* coll = ucol_openFromShortString(c.definition, FALSE, &pe, &status);
        if (c.error == U_OK) {
            EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
            EXPECT_NE(coll, nullptr);
        } else {
            EXPECT_EQ(status, c.error) << u_errorName(status);
            // A failure after the collator was opened, as when a setting is refused, must not hand
            // back a half-configured collator.
            EXPECT_EQ(coll, nullptr);
            EXPECT_EQ(pe.offset, c.offset);
        }
        // Runs for the failed rows too, where coll is null; ucol_close ignores null.
        ucol_close(coll);
    }
    UErrorCode status = U_OK;
    EXPECT_EQ(ucol_openFromShortString(nullptr, FALSE, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    char buffer[8];
    // A null collator is an error with length 0, even though the buffer is valid.
    EXPECT_EQ(ucol_getShortDefinitionString(nullptr, nullptr, buffer, 8, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// Preparing returns no collator, so the status is all there is to check. The second string fails
// with the same error as in the tables above, so preparing applies the same reading rules as
// opening.
TEST(ShortDefinition, Prepare) {
    UErrorCode status = U_OK;
    ucol_prepareShortStringOpen("LDE_KPHONEBOOK_S1", FALSE, nullptr, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    status = U_OK;
    ucol_prepareShortStringOpen("LEN_SQ", FALSE, nullptr, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

}  // namespace
