// Calendars running out of memory: creating each calendar system and computing its fields
// (starting with the calendar caches, tables and astronomers not yet built) fails allocation
// by allocation in turn; each attempt must end in a failure status or in the correct fields,
// and a failure is never kept (the next attempt after the guard succeeds). The zone statics
// (default zone, GMT) are built before the failures start: their own failure handling is the
// zones' concern. A program of its own: the injector is not thread-safe.
#include <gtest/gtest.h>

#include <memory>

#include "calendar.h"
#include "simpletz.h"
#include "support/failing_alloc.h"
#include "ucln_in.h"

namespace {

using orv::Calendar;
using testalloc::FailingAllocations;

struct Expected {
    int32_t era, year, month, date, leap;
};

/** The fields of a Julian day, or false with a failure status. */
bool fieldsAt(const char* locale, int32_t jd, Expected& out, UErrorCode& status) {
    Calendar* cal = Calendar::createInstance(new orv::SimpleTimeZone(0, orv::UnicodeString(u"UTC")),
                                             orv::Locale(locale), status);
    if (cal == nullptr || U_FAILURE(status)) {
        delete cal;
        return false;
    }
    cal->setTime(((double)jd - 2440588) * 86400000.0, status);
    out = Expected{cal->get(UCAL_ERA, status), cal->get(UCAL_YEAR, status), cal->get(UCAL_MONTH, status),
                   cal->get(UCAL_DATE, status), cal->get(UCAL_IS_LEAP_MONTH, status)};
    delete cal;
    return U_SUCCESS(status);
}

TEST(CalendarAllocation, EachFailureIsReportedOrHarmless) {
    const struct {
        const char* locale;
        int32_t jd;
        Expected want;
    } cases[] = {
        {"@calendar=japanese", 2458605, {236, 1, 4, 1, 0}},
        {"@calendar=hebrew", 2460381, {0, 5784, 6, 1, 0}},
        {"@calendar=islamic", 2460144, {0, 1445, 0, 1, 0}},
        {"@calendar=chinese", 2460026, {78, 40, 1, 1, 1}},
        {"@calendar=persian", 2451624, {0, 1379, 0, 1, 0}},
        {"@calendar=coptic", 2460200, {1, 1740, 0, 1, 0}},
    };
    int64_t total = 0;
    for (const auto& c : cases) {
        for (int64_t n = 1;; ++n) {
            i18n_cleanup();  // cold caches for every attempt; the zone statics warmed again
            delete orv::TimeZone::createDefault();
            (void)orv::TimeZone::getGMT();
            Expected got{};
            UErrorCode status = U_OK;
            bool ok;
            int64_t refused;
            {
                FailingAllocations guard(n);
                ok = fieldsAt(c.locale, c.jd, got, status);
                refused = guard.refused();
            }
            if (ok) {
                EXPECT_TRUE(got.era == c.want.era && got.year == c.want.year && got.month == c.want.month &&
                            got.date == c.want.date && got.leap == c.want.leap)
                    << c.locale << " with allocation " << n << " failing";
            } else {
                EXPECT_TRUE(U_FAILURE(status)) << c.locale << " " << n;
            }
            // Nothing of the failure stays behind.
            Expected again{};
            UErrorCode after = U_OK;
            EXPECT_TRUE(fieldsAt(c.locale, c.jd, again, after)) << c.locale << " after " << n << ": "
                                                               << u_errorName(after);
            EXPECT_EQ(again.year, c.want.year) << c.locale << " after " << n;
            total += refused != 0;
            if (refused == 0) break;
            ASSERT_LT(n, 5000) << c.locale;
        }
    }
    EXPECT_GT(total, 60);  // the attempts did reach the calendars' own allocations
}

}  // namespace
