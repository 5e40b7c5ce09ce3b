// Allocation failure: UnicodeString and CharString operations under refused allocations (the
// injector is support/failing_alloc.h).
#include <gtest/gtest.h>

#include <string>

#include "charstr.h"
#include "cmemory.h"
#include "support/failing_alloc.h"
#include "test_util.h"
#include "unistr.h"

namespace {
// Every allocation from the n-th on fails while the guard lives.
using AllocationFailure = testalloc::FailingAllocations;
}  // namespace

namespace {

using orv::CharString;
using orv::UnicodeString;

// Long enough that appending it cannot stay in the inline buffer and has to allocate.
const std::u16string kLong(100, u'x');

// Each operation is run with the 1st, 2nd, ... allocation failing until it runs clean; a
// failure must leave a bogus string (never a half-edited one) and nothing leaked or broken.
TEST(AllocationFailure, UnicodeStringOperationsEndBogusOrComplete) {
    // Each op starts from "ab", and expected is its result when nothing fails. The lambdas capture
    // nothing, which lets them convert to plain function pointers; that is why they use kLong from
    // namespace scope.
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
             // Static because the alias refers to this text without copying it, so the text has to
             // outlive the call.
             static const std::u16string text = u"abc" + kLong;
             s.setTo(TRUE, UC(text.c_str()), -1);
             s.append(UChar(u'!'));
         }},
        {"fromUTF8", std::u16string(60, u'y'),
         [](UnicodeString& s) { s = UnicodeString(std::string(60, 'y').c_str()); }},
    };
    for (const auto& c : cases) {
        bool completed = false, failed = false;
        // A higher nth lets the operation get further before it is refused. The first run that
        // does not end bogus must have the full result and ends the loop.
        for (int64_t nth = 1; nth < 20 && !completed; ++nth) {
            UnicodeString s(u"ab");
            {
                // The guard lives in its own block, so that allocation works again for the checks
                // and the recovery below.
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
        // Both flags are needed: completed shows that the limit of 19 was high enough, and failed
        // shows that the operation did allocate, since otherwise no failure was exercised.
        EXPECT_TRUE(completed) << c.name;
        EXPECT_TRUE(failed) << c.name << ": never allocated";
    }
    AllocationFailure fail(1);
    // Refusal shows up as a null pointer here, because clone has no status to set and hands out no
    // bogus object.
    UnicodeString* clone = UnicodeString(UC(kLong.data()), 50).clone();
    EXPECT_EQ(clone, nullptr);
}

TEST(AllocationFailure, CharStringKeepsItsContent) {
    UErrorCode status = U_OK;
    CharString s("start", -1, status);
    {
        AllocationFailure fail(1);
        // The 100 characters do not fit in the present storage, so the append must allocate. When
        // refused it sets the status and leaves the old text whole, terminator included.
        s.append(std::string(100, 'z').c_str(), -1, status);
    }
    EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
    EXPECT_STREQ(s.data(), "start");
    status = U_OK;
    {
        AllocationFailure fail(1);
        int32_t room = 0;
        // A request for 200 characters also needs new storage and gives null instead of a smaller
        // buffer.
        EXPECT_EQ(s.getAppendBuffer(200, 0, room, status), nullptr);
        EXPECT_EQ(s.cloneData(status), nullptr);
    }
    EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
    status = U_OK;
    s.append(std::string(100, 'z').c_str(), -1, status);
    EXPECT_EQ(status, U_OK);
    // 5 old characters plus 100 new ones: nothing of the refused calls was left behind, and the
    // string can still grow.
    EXPECT_EQ(s.length(), 105);
}

}  // namespace
