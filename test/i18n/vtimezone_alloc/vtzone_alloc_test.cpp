// VTIMEZONE reading and writing running out of memory: each allocation fails in turn, and each
// run must end either in U_ERR_MEMORY_ALLOCATION with nothing returned, or in a complete,
// correct result. A program of its own: the injector is not thread-safe.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/failing_alloc.h"
#include "timezone.h"
#include "vtzone.h"

namespace {

using orv::UnicodeString;
using orv::VTimeZone;
using testalloc::FailingAllocations;

// Runs parsing and writing of a time zone again and again under an injector that refuses the nth
// allocation, with n counting up from 1 until a run meets no refusal. Each attempt builds its own
// status and output, so a failed run leaves nothing behind for the next. The write test makes its
// zones and expected texts before an injector exists, then holds every successful run to those
// texts.
const char16_t kText[] =
    u"BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nTZURL:http://example.com/ny\r\n"
    u"BEGIN:DAYLIGHT\r\nDTSTART:19740106T020000\r\nRDATE:19750223T020000\r\nTZOFFSETFROM:-0500\r\n"
    u"TZOFFSETTO:-0400\r\nTZNAME:EDT\r\nEND:DAYLIGHT\r\n"
    u"BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
    u"TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\nEND:DAYLIGHT\r\n"
    u"BEGIN:STANDARD\r\nDTSTART:19671029T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z\r\n"
    u"TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nEND:STANDARD\r\n"
    u"BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
    u"TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// The attempt must be repeatable and ask for the same allocations each time: n = 1 refuses the
// first, n = 2 the second, and the first run with nothing refused has gone past the last one. The
// bound of 100000 turns an attempt that never gets there into a test failure instead of an endless
// loop.
template <typename Attempt>
void failEachAllocation(Attempt attempt) {
    for (int64_t n = 1; n < 100000; ++n) {
        // Made anew in each pass and destroyed at its end, so the count restarts and refused()
        // speaks of this attempt alone.
        FailingAllocations fail(n);
        attempt();
        if (fail.refused() == 0) return;
    }
    ADD_FAILURE() << "never ran through";
}

int32_t offsetAt(const VTimeZone& zone, double t) {
    UErrorCode status = U_OK;
    int32_t raw = 0, dst = 0;
    zone.getOffset(t, FALSE, raw, dst, status);
    // A failed lookup gives 1 ms, which equals none of the whole-hour offsets expected by the
    // caller.
    return U_SUCCESS(status) ? raw + dst : 1;
}

TEST(VTimeZoneOutOfMemory, Read) {
    failEachAllocation([] {
        UErrorCode status = U_OK;
        std::unique_ptr<VTimeZone> zone(VTimeZone::createVTimeZone(UnicodeString(kText), status));
        if (zone == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        } else {
            EXPECT_EQ(status, U_OK);
            EXPECT_EQ(offsetAt(*zone, 1.3e12), -4 * 3600000);   // 2011-03-13, daylight
            EXPECT_EQ(offsetAt(*zone, 1.5e11), -4 * 3600000);   // 1974-10-03, the RDATE year
            EXPECT_EQ(offsetAt(*zone, 1.322e12), -5 * 3600000); // 2011-11-22
        }
    });
}

TEST(VTimeZoneOutOfMemory, Write) {
    UErrorCode status = U_OK;
    std::unique_ptr<VTimeZone> read(VTimeZone::createVTimeZone(UnicodeString(kText), status));
    std::unique_ptr<VTimeZone> compiled(VTimeZone::createVTimeZoneByID(u"Europe/Paris"));
    ASSERT_TRUE(read != nullptr && compiled != nullptr);
    for (int mode = 0; mode < 4; ++mode) {
        UnicodeString expected;
        status = U_OK;
        // Mode 0 writes the parsed zone and mode 1 the compiled one, both in full; modes 2 and 3
        // write the compiled zone around the instant 1.3e12.
        const VTimeZone& zone = mode == 0 ? *read : *compiled;
        if (mode <= 1) zone.write(expected, status);
        if (mode == 2) zone.write(1.3e12, expected, status);
        if (mode == 3) zone.writeSimple(1.3e12, expected, status);
        ASSERT_TRUE(U_SUCCESS(status));
        failEachAllocation([&] {
            UnicodeString text;
            UErrorCode s = U_OK;
            if (mode <= 1) zone.write(text, s);
            if (mode == 2) zone.write(1.3e12, text, s);
            if (mode == 3) zone.writeSimple(1.3e12, text, s);
            if (U_FAILURE(s)) {
                EXPECT_EQ(s, U_ERR_MEMORY_ALLOCATION) << mode;
            } else {
                EXPECT_EQ(text, expected) << mode;
            }
        });
    }
}

}  // namespace
