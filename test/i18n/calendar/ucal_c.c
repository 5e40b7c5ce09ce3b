/* The calendar and zone C interface, used from C: returns 0, or the line of the first failed
 * check. */
#include <string.h>

#include "ucal.h"
#include "uenum.h"

/* A failed check returns from the function that contains it, with the line number as the result;
   the do/while wrapper lets the macro stand as one statement before a semicolon. */
#define CHECK(cond)               \
    do {                          \
        if (!(cond)) return __LINE__; \
    } while (0)

/* One calendar and one status run through the whole scenario, so the checks depend on their order:
   each step starts from the fields, attributes and status left by the steps before it. */
int ucalCScenario(void) {
    /* Spelled out unit by unit with a closing 0, because the calls below pass -1 as the length and
       so rely on the terminator. */
    static const UChar ny[] = {'A', 'm', 'e', 'r', 'i', 'c', 'a', '/', 'N', 'e', 'w', '_', 'Y', 'o', 'r', 'k', 0};
    static const UChar eastern[] = {'U', 'S', '/', 'E', 'a', 's', 't', 'e', 'r', 'n', 0};
    static const UChar tokyo[] = {'A', 's', 'i', 'a', '/', 'T', 'o', 'k', 'y', 'o', 0};
    UErrorCode status = U_OK;
    UCalendar* cal = ucal_open(ny, -1, "en_US", UCAL_GREGORIAN, &status);
    CHECK(cal != NULL && U_SUCCESS(status));
    CHECK(strcmp(ucal_getType(cal, &status), "gregorian") == 0);
    ucal_clear(cal);
    /* 02:30 does not exist on this day in New York. Read at UTC-5 it is 07:30 UTC, which daylight
       time (UTC-4) shows as 03:30, hence hour 3 below. */
    ucal_setDateTime(cal, 2011, UCAL_MARCH, 13, 2, 30, 0, &status);
    CHECK(ucal_getMillis(cal, &status) == 1300001400000.0); /* the skipped hour reads as standard time */
    CHECK(ucal_get(cal, UCAL_HOUR_OF_DAY, &status) == 3);
    CHECK(ucal_inDaylightTime(cal, &status));
    ucal_add(cal, UCAL_MONTH, 1, &status);
    CHECK(ucal_get(cal, UCAL_MONTH, &status) == UCAL_APRIL);
    CHECK(ucal_isSet(cal, UCAL_DATE));
    ucal_clearField(cal, UCAL_DATE);
    /* The month is April after the add, so the actual maximum is 30. The unknown limit type on the
       next line gives -1 and leaves the status a success. */
    CHECK(ucal_getLimit(cal, UCAL_DATE, UCAL_ACTUAL_MAXIMUM, &status) == 30);
    CHECK(ucal_getLimit(cal, UCAL_DATE, (UCalendarLimitType)9, &status) == -1);
    CHECK(U_SUCCESS(status));
    ucal_setAttribute(cal, UCAL_FIRST_DAY_OF_WEEK, UCAL_MONDAY);
    CHECK(ucal_getAttribute(cal, UCAL_FIRST_DAY_OF_WEEK) == UCAL_MONDAY);
    CHECK(ucal_getAttribute(cal, (UCalendarAttribute)5) == -1);
    CHECK(ucal_getDayOfWeekType(cal, UCAL_SATURDAY, &status) == UCAL_WEEKEND);
    UCalendar* copy = ucal_clone(cal, &status);
    CHECK(copy != NULL && ucal_equivalentTo(cal, copy));
    /* A different zone alone is enough to end the equivalence. */
    ucal_setTimeZone(copy, tokyo, -1, &status);
    CHECK(!ucal_equivalentTo(cal, copy));
    ucal_close(copy);
    ucal_setGregorianChange(cal, 0, &status);
    CHECK(ucal_getGregorianChange(cal, &status) == 0 && U_SUCCESS(status));
    CHECK(ucal_getLocaleByType(cal, ULOC_VALID_LOCALE, &status) != NULL);
    ucal_getLocaleByType(cal, ULOC_REQUESTED_LOCALE, &status);
    CHECK(status == U_ERR_ILLEGAL_ARGUMENT);
    /* Reset after each expected error, since a failure left in the status would turn the following
       calls into no-ops. */
    status = U_OK;
    /* A failed status on entry changes nothing and gives the neutral value. */
    UErrorCode failed = U_ERR_INTERNAL;
    CHECK(ucal_get(cal, UCAL_YEAR, &failed) == -1 && failed == U_ERR_INTERNAL);
    CHECK(ucal_get(NULL, UCAL_YEAR, &status) == -1 && status == U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    UChar name[32];
    /* Sizing call: with no buffer and capacity 0 it still returns the full length, and the second
       call then has room for the 9 units and the terminator. */
    int32_t len = ucal_getTimeZoneDisplayName(cal, UCAL_DST, "en", NULL, 0, &status);
    CHECK(status == U_ERR_BUFFER_OVERFLOW && len == 9); /* GMT-04:00 */
    status = U_OK;
    CHECK(ucal_getTimeZoneDisplayName(cal, UCAL_DST, "en", name, 32, &status) == 9 && name[9] == 0);
    ucal_close(cal);

    /* Zones. */
    UChar canonical[64];
    UBool isSystem = 0;
    len = ucal_getCanonicalTimeZoneID(eastern, -1, canonical, 64, &isSystem, &status);
    /* US/Eastern resolves to America/New_York: 16 units, with the N at index 8. */
    CHECK(len == 16 && isSystem && canonical[8] == 'N');
    /* An explicit length of 0 means an empty ID, which is refused. */
    ucal_getCanonicalTimeZoneID(eastern, 0, canonical, 64, &isSystem, &status);
    CHECK(status == U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    CHECK(ucal_getDSTSavings(ny, &status) == 3600000);
    CHECK(ucal_getDSTSavings(tokyo, &status) == 0);
    UEnumeration* zones = ucal_openCountryTimeZones("JP", &status);
    CHECK(zones != NULL && uenum_count(zones, &status) == 2); /* Asia/Tokyo, Japan */
    uenum_close(zones);
    int32_t offset = 9 * 3600000;
    /* Asking for canonical locations at a raw offset of 9 hours leaves one of the two Japanese IDs
       counted above. */
    zones = ucal_openTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, "JP", &offset, &status);
    CHECK(zones != NULL && uenum_count(zones, &status) == 1);
    CHECK(strcmp(uenum_next(zones, NULL, &status), "Asia/Tokyo") == 0);
    uenum_close(zones);
    zones = ucal_getKeywordValuesForLocale("calendar", "th_TH", 1, &status);
    CHECK(zones != NULL && uenum_count(zones, &status) == 2);
    uenum_close(zones);
    const char* version = ucal_getTZDataVersion(&status);
    CHECK(version != NULL && strlen(version) >= 5);
    UChar saved[64];
    /* The default zone outlives this function, so it is saved here and put back at the end. */
    ucal_getDefaultTimeZone(saved, 64, &status);
    ucal_setDefaultTimeZone(tokyo, &status);
    len = ucal_getDefaultTimeZone(canonical, 64, &status);
    CHECK(len == 10 && canonical[5] == 'T');
    /* Asia/Tokyo fills all 10 units and leaves no room for the terminator, which is a warning and
       not a failure. */
    len = ucal_getDefaultTimeZone(canonical, 10, &status);
    CHECK(len == 10 && status == U_WARN_STRING_NOT_TERMINATED);
    status = U_OK;
    ucal_setDefaultTimeZone(saved, &status);
    CHECK(U_SUCCESS(status));
    return 0;
}
