// Short definition strings: reading and normalising, with the parse error's position.
#include <gtest/gtest.h>

#include <string>

#include "ucol_sit.h"

namespace {

struct NormalizeCase {
    const char* source;
    const char* normalized;  // NULL: fails
    UErrorCode error;
    int32_t offset;  // where reading stopped
};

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

TEST(ShortDefinition, NormalizeReportsTheFullLength) {
    UErrorCode status = U_OK;
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(ucol_normalizeShortDefinitionString("S1_LEN", out, 4, nullptr, &status), 6);
    EXPECT_EQ(std::string(out, 4), "LEN_");
    EXPECT_EQ(ucol_normalizeShortDefinitionString("S1_LEN", nullptr, 0, nullptr, &status), 6);
    EXPECT_EQ(ucol_normalizeShortDefinitionString("S1", nullptr, 5, nullptr, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_ERR_INTERNAL;
    EXPECT_EQ(ucol_normalizeShortDefinitionString("S1", out, 4, nullptr, &status), 0);
    EXPECT_EQ(status, U_ERR_INTERNAL);
}

}  // namespace
