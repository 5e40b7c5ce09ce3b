// A calendar on the default zone when memory runs out, with the zone statics (host zone, GMT)
// not built yet: every allocation fails in turn. Each attempt must end in
// U_ERR_MEMORY_ALLOCATION or in a working calendar, and the next attempt without the guard
// works.
#include <gtest/gtest.h>

#include <memory>

#include "calendar.h"
#include "gregocal.h"
#include "support/failing_alloc.h"
#include "timezone.h"
#include "ucln_in.h"

using namespace orv;

namespace {

TEST(CalendarAllocation, DefaultZoneUnderFailingAllocations) {
    const struct {
        const char* what;
        Calendar* (*make)(UErrorCode&);
        UErrorCode unguarded;  // with memory to spare
    } kCases[] = {
        {"GregorianCalendar(status)",
         [](UErrorCode& s) -> Calendar* {
             Calendar* c = new GregorianCalendar(s);
             if (c == nullptr && U_SUCCESS(s)) s = U_ERR_MEMORY_ALLOCATION;  // the object itself
             return c;
         },
         U_OK},
        {"Calendar::createInstance(status)", [](UErrorCode& s) { return Calendar::createInstance(s); }, U_OK},
        // A null zone is what a failed allocation hands over.
        {"GregorianCalendar(null zone)",
         [](UErrorCode& s) -> Calendar* {
             Calendar* c = new GregorianCalendar((TimeZone*)nullptr, Locale("en_US"), s);
             if (c == nullptr && U_SUCCESS(s)) s = U_ERR_MEMORY_ALLOCATION;
             return c;
         },
         U_ERR_MEMORY_ALLOCATION},
    };
    for (const auto& c : kCases) {
        for (int64_t n = 1;; ++n) {
            i18n_cleanup();  // the default zone and GMT are built again under the guard
            UErrorCode status = U_OK;
            std::unique_ptr<Calendar> cal;
            int64_t refused;
            {
                testalloc::FailingAllocations guard(n);
                cal.reset(c.make(status));
                refused = guard.refused();
            }
            if (U_SUCCESS(status)) {
                ASSERT_NE(cal, nullptr) << c.what << " " << n;
                status = U_OK;  // drops a fallback warning
                cal->setTime(0.0, status);
                EXPECT_EQ(cal->get(UCAL_JULIAN_DAY, status), 2440588) << c.what << " " << n;
                EXPECT_EQ(status, U_OK) << c.what << " " << n;
            } else {
                EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION) << c.what << " with allocation " << n << " failing";
            }
            cal.reset();
            if (refused == 0) break;  // every allocation the path makes has been refused once
            ASSERT_LT(n, 10000) << c.what;
        }
        i18n_cleanup();
        UErrorCode status = U_OK;
        std::unique_ptr<Calendar> cal(c.make(status));
        EXPECT_EQ(U_SUCCESS(status) ? U_OK : status, c.unguarded) << c.what << " afterwards";
    }
}

}  // namespace
