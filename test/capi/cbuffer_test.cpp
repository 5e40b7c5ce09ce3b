// Drives the C checks in cbuffer_c.c and gives them the shims they call: each one is what a C
// function of the system looks like, reduced to its use of the output helper.
#include <gtest/gtest.h>

#include "cbuffer.h"
#include "fieldpos.h"
#include "fphdlimp.h"

extern "C" {
int cbuffer_c_rules(void);
int cbuffer_c_fieldPosition(void);

// A formatting function: appends its result to the helper's string in pieces, as a formatter
// does, so that a long result outgrows the caller's buffer on the way.
int32_t capi_formatText(const char* text, UChar* dest, int32_t capacity, int* inPlace, UErrorCode* status) {
    orv::UCharOutput out(dest, capacity, status, orv::UCharOutput::kFormattedText);
    if (!out.isUsable()) return out.neutral();
    for (const char* p = text; *p != 0; ++p) out.string().append(UChar(*p));
    if (inPlace != nullptr) *inPlace = out.string().getBuffer() == dest ? 1 : 0;
    return out.finish();
}

int32_t capi_copyText(const char* text, UChar* dest, int32_t capacity, UErrorCode* status) {
    orv::UnicodeString s(text, -1, orv::UnicodeString::kInvariant);
    return orv::UCharOutput::fill(s.getBuffer(), s.length(), dest, capacity, status);
}

int32_t capi_copyChars(const char* text, char* dest, int32_t capacity, UErrorCode* status) {
    return orv::fillCharOutput(text, -1, dest, capacity, status);
}

// A formatting function with a UFieldPosition: the field goes in, begin and end come back.
void capi_formatField(int32_t begin, int32_t end, UFieldPosition* pos) {
    orv::FieldPosition fp = orv::FieldPosition::fromUFieldPosition(pos);
    {
        orv::FieldPositionOnlyHandler handler(fp);
        handler.addAttribute(fp.getField(), begin, end);
    }
    fp.toUFieldPosition(pos);
}
}

namespace {

TEST(CBuffer, RulesFromC) { EXPECT_EQ(cbuffer_c_rules(), 0); }
TEST(CBuffer, FieldPositionFromC) { EXPECT_EQ(cbuffer_c_fieldPosition(), 0); }

}  // namespace
