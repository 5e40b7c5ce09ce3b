// Allocation-failure injection: this program's uprv_malloc/uprv_realloc take precedence over
// the library's in dynamic symbol lookup, so strings inside the library allocate through
// them. While an AllocationFailure guard is alive, every allocation from its n-th on fails.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "charstr.h"
#include "cmemory.h"
#include "test_util.h"
#include "unistr.h"

namespace {
int64_t gCount = 0;
int64_t gFailFrom = -1;

bool refuse() {
    ++gCount;
    return gFailFrom >= 0 && gCount >= gFailFrom;
}

class AllocationFailure {
public:
    explicit AllocationFailure(int64_t nth) { gFailFrom = gCount + nth; }
    ~AllocationFailure() { gFailFrom = -1; }
};
}  // namespace

ORV_CAPI void* uprv_malloc(size_t size) {
    if (size == 0 || refuse()) return nullptr;
    return malloc(size);
}

ORV_CAPI void* uprv_realloc(void* memory, size_t size) {
    if (size == 0) {
        free(memory);
        return nullptr;
    }
    if (refuse()) return nullptr;
    return realloc(memory, size);
}

ORV_CAPI void uprv_free(void* memory) { free(memory); }

namespace {

using orv::CharString;
using orv::UnicodeString;

const std::u16string kLong(100, u'x');

// Each operation is run with the 1st, 2nd, ... allocation failing until it runs clean; a
// failure must leave a bogus string (never a half-edited one) and nothing leaked or broken.
TEST(AllocationFailure, UnicodeStringOperationsEndBogusOrComplete) {
    const struct {
        const char* name;
        std::u16string expected;
        void (*op)(UnicodeString&);
    } cases[] = {
        {"append grows past the inline buffer", u"ab" + kLong,
         [](UnicodeString& s) { s.append(UC(kLong.data()), 100); }},
        {"heap string grows again", u"ab" + kLong + kLong,
         [](UnicodeString& s) { s.append(UC(kLong.data()), 100).append(UC(kLong.data()), 100); }},
        {"copy of a heap string", kLong,
         [](UnicodeString& s) { UnicodeString big(UC(kLong.data()), 100); s = big; }},
        {"self insert", u"ab" + kLong + u"ab" + kLong,
         [](UnicodeString& s) { s.append(UC(kLong.data()), 100).insert(0, s); }},
        {"toUpper", u"AB" + std::u16string(100, u'X'),
         [](UnicodeString& s) { s.append(UC(kLong.data()), 100).toUpper(); }},
        {"getBuffer", u"ab", [](UnicodeString& s) { s.getBuffer(500); s.releaseBuffer(2); }},
        {"read-only alias edited", u"abc" + kLong + u"!",
         [](UnicodeString& s) {
             static const std::u16string text = u"abc" + kLong;
             s.setTo(TRUE, UC(text.c_str()), -1);
             s.append(UChar(u'!'));
         }},
        {"fromUTF8", std::u16string(60, u'y'),
         [](UnicodeString& s) { s = UnicodeString(std::string(60, 'y').c_str()); }},
    };
    for (const auto& c : cases) {
        bool completed = false, failed = false;
        for (int64_t nth = 1; nth < 20 && !completed; ++nth) {
            UnicodeString s(u"ab");
            {
                AllocationFailure fail(nth);
                c.op(s);
            }
            if (s.isBogus()) {
                failed = true;
                s.setTo(UnicodeString(u"usable"));  // a bogus string recovers normally
                EXPECT_EQ(U16(s), u"usable") << c.name;
            } else {
                EXPECT_EQ(U16(s), c.expected) << c.name << " with allocation " << nth << " failing";
                completed = true;
            }
        }
        EXPECT_TRUE(completed) << c.name;
        EXPECT_TRUE(failed) << c.name << ": never allocated";
    }
    AllocationFailure fail(1);
    UnicodeString* clone = UnicodeString(UC(kLong.data()), 50).clone();
    EXPECT_EQ(clone, nullptr);
}

TEST(AllocationFailure, CharStringKeepsItsContent) {
    UErrorCode status = U_OK;
    CharString s("start", -1, status);
    {
        AllocationFailure fail(1);
        s.append(std::string(100, 'z').c_str(), -1, status);
    }
    EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
    EXPECT_STREQ(s.data(), "start");
    status = U_OK;
    {
        AllocationFailure fail(1);
        int32_t room = 0;
        EXPECT_EQ(s.getAppendBuffer(200, 0, room, status), nullptr);
        EXPECT_EQ(s.cloneData(status), nullptr);
    }
    EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
    status = U_OK;
    s.append(std::string(100, 'z').c_str(), -1, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(s.length(), 105);
}

}  // namespace
