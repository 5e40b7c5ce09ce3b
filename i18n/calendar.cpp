// The calendar field engine; see calendar.h.
//
// Files of this engine: field bookkeeping and resolution, time <-> fields, add/roll/difference,
// actual limits, week and weekend data, and the factory with its service, in that order.
#include "calendar.h"

#include <math.h>
#include <string.h>

#include "buddhcal.h"
#include "cbuffer.h"
#include "chnsecal.h"
#include "cmemory.h"
#include "coptccal.h"
#include "ethpccal.h"
#include "gregocal.h"
#include "gregoimp.h"
#include "hebrwcal.h"
#include "indiancal.h"
#include "islamcal.h"
#include "japancal.h"
#include "locutil.h"
#include "persncal.h"
#include "putil.h"
#include "servloc.h"
#include "taiwncal.h"
#include "ucln_in.h"
#include "uhash.h"
#include "uloc.h"
#include "umutex.h"
#include "ures.h"

// Keeps a calendar's time and its fields in step, computing one side from the other when it is
// asked for. Setting the time marks the fields as derivable; setting a field gives it a rising
// stamp and drops the time. Reading a field goes through complete, which turns set fields into a
// time, the newest stamps deciding which fields count, and then the time back into fields.
// Subclasses supply year, month and limit hooks. The add, roll and limit code works through set
// and get, and createInstance picks the class by locale, directly or through the registered
// service.
ORV_NAMESPACE_BEGIN

namespace {

// Pinned time range: Julian days +-0x7F000000 from the epoch, in ms.
const double kMinMillis = -184303902528000000.0;
// Both bounds subtract the Julian day of 1 January 1970, 2440588, which is why they are not
// symmetrical: the upper one is (0x7F000000 - 2440588) * 86400000 and the lower one (-0x7F000000 -
// 2440588) * 86400000.
const double kMaxMillis = 183882168921600000.0;

// Lenient fields may hold anything in int32. Years beyond this band name no time in range in
// any calendar (the shortest years, lunar ones, reach about 6.0 million), and refusing them
// keeps every hook's year arithmetic inside int32.
const int32_t kLenientYearLimit = 7000000;
// Julian days are held inside this band, a little wider than the time range, so that the
// small offsets added afterwards cannot overflow and a pinned day still reads as out of range.
const int32_t kJulianDayLimit = 2140000000;

// Narrows a 64-bit day to int32 by saturating, not wrapping. The limit leaves about 7.48 million
// days up to INT32_MAX, room for the small offsets that callers add to a clamped day.
int32_t clampJulianDay(int64_t day) {
    if (day > kJulianDayLimit) return kJulianDayLimit;
    if (day < -kJulianDayLimit) return -kJulianDayLimit;
    return (int32_t)day;
}

// Limits shared by every calendar (minimum, greatest minimum, least maximum, maximum); -1 where
// the calendar class answers.
const int32_t kCalendarLimits[UCAL_FIELD_COUNT][4] = {
    {-1, -1, -1, -1},                                            // ERA
    {-1, -1, -1, -1},                                            // YEAR
    {-1, -1, -1, -1},                                            // MONTH
    {-1, -1, -1, -1},                                            // WEEK_OF_YEAR
    {-1, -1, -1, -1},                                            // WEEK_OF_MONTH
    {-1, -1, -1, -1},                                            // DATE
    {-1, -1, -1, -1},                                            // DAY_OF_YEAR
    {1, 1, 7, 7},                                                // DAY_OF_WEEK
    {-1, -1, -1, -1},                                            // DAY_OF_WEEK_IN_MONTH
    {0, 0, 1, 1},                                                // AM_PM
    {0, 0, 11, 11},                                              // HOUR
    {0, 0, 23, 23},                                              // HOUR_OF_DAY
    {0, 0, 59, 59},                                              // MINUTE
    {0, 0, 59, 59},                                              // SECOND
    {0, 0, 999, 999},                                            // MILLISECOND
    {-12 * kOneHour, -12 * kOneHour, 12 * kOneHour, 15 * kOneHour},  // ZONE_OFFSET
    {0, 0, 1 * kOneHour, 1 * kOneHour},                          // DST_OFFSET
    {-1, -1, -1, -1},                                            // YEAR_WOY
    {1, 1, 7, 7},                                                // DOW_LOCAL
    {-1, -1, -1, -1},                                            // EXTENDED_YEAR
    {-0x7F000000, -0x7F000000, 0x7F000000, 0x7F000000},          // JULIAN_DAY
    {0, 0, 24 * kOneHour - 1, 24 * kOneHour - 1},                // MILLISECONDS_IN_DAY
    {0, 0, 1, 1},                                                // IS_LEAP_MONTH
};

// Calendar types by type code; keep in sync with createStandardCalendar.
const char* const kCalTypes[] = {"gregorian", "japanese", "buddhist", "roc", "persian", "islamic-civil",
                                 "islamic", "hebrew", "chinese", "indian", "coptic", "ethiopic",
                                 "ethiopic-amete-alem", "iso8601"};
const int32_t kCalTypeCount = (int32_t)(sizeof kCalTypes / sizeof kCalTypes[0]);
// Index of "iso8601" in kCalTypes. The type has no class of its own: createStandardCalendar makes
// a Gregorian calendar with other week rules for it.
const int32_t kISO8601 = 13;
// Longest type name accepted, without the terminating zero, so name buffers are declared one
// longer. Longer names from the data or from a service ID are turned away before they are copied.
const int32_t kMaxTypeLength = 31;

// Compares without regard to case, so "Buddhist" gives 2. The result is an index into kCalTypes;
// -1 means unknown, which some callers take as Gregorian and others as no match.
int32_t typeCodeOf(const char* name) {
    for (int32_t i = 0; i < kCalTypeCount; ++i) {
        if (uprv_stricmp(name, kCalTypes[i]) == 0) return i;
    }
    return -1;
}

/** "supplementalData"/table/region (or "001"), or null. */
UResourceBundle* openSupplementalRegion(const char* table, const char* region, UErrorCode& status) {
    UResourceBundle* rb = ures_openDirect(nullptr, "supplementalData", &status);
    UResourceBundle* t = ures_getByKey(rb, table, nullptr, &status);
    ures_close(rb);
    if (U_FAILURE(status)) {
        ures_close(t);
        return nullptr;
    }
    // A region without an entry is an ordinary case, so this lookup has its own status and its
    // failure leads to "001" instead of reaching the caller. The bundle returned is the caller's
    // to close.
    UErrorCode local = U_OK;
    UResourceBundle* entry = region != nullptr && *region ? ures_getByKey(t, region, nullptr, &local) : nullptr;
    if (entry == nullptr || U_FAILURE(local)) {
        ures_close(entry);
        entry = ures_getByKey(t, "001", nullptr, &status);
    }
    ures_close(t);
    if (U_FAILURE(status)) {
        ures_close(entry);
        return nullptr;
    }
    return entry;
}

/** The region of a locale, maximised when it has none. */
void regionOf(const char* localeID, char* region, int32_t capacity, UErrorCode& status) {
    region[0] = 0;
    uloc_getCountry(localeID, region, capacity, &status);
    // A locale such as "en" names no region, so its likely subtags are added first: "en" becomes
    // "en_Latn_US" and gives "US".
    if (U_SUCCESS(status) && region[0] == 0) {
        char maximized[ULOC_FULLNAME_CAPACITY];
        uloc_addLikelySubtags(localeID, maximized, (int32_t)sizeof maximized, &status);
        if (U_SUCCESS(status)) uloc_getCountry(maximized, region, capacity, &status);
    }
    // A region that exactly fills the buffer has no terminating zero, and callers use it as a C
    // string, so the warning is raised to an error.
    if (status == U_WARN_STRING_NOT_TERMINATED) status = U_ERR_BUFFER_OVERFLOW;
}

}  // namespace

// Decides which field fixes the day; read by resolveFields group by group. A line counts when its
// fields are set, and the line with the newest stamp wins. In a kResolveRemap line the first entry
// is the answer rather than a condition: after setTime and set(UCAL_YEAR, 2012) the year has the
// newest stamp, the result is UCAL_DAY_OF_MONTH, and month and day are kept. The second group is
// consulted when the first has no complete line.
const Calendar::UFieldResolutionTable Calendar::kDatePrecedence[] = {
    {{UCAL_DAY_OF_MONTH, kResolveStop},
     {UCAL_WEEK_OF_YEAR, UCAL_DAY_OF_WEEK, kResolveStop},
     {UCAL_WEEK_OF_MONTH, UCAL_DAY_OF_WEEK, kResolveStop},
     {UCAL_DAY_OF_WEEK_IN_MONTH, UCAL_DAY_OF_WEEK, kResolveStop},
     {UCAL_WEEK_OF_YEAR, UCAL_DOW_LOCAL, kResolveStop},
     {UCAL_WEEK_OF_MONTH, UCAL_DOW_LOCAL, kResolveStop},
     {UCAL_DAY_OF_WEEK_IN_MONTH, UCAL_DOW_LOCAL, kResolveStop},
     {UCAL_DAY_OF_YEAR, kResolveStop},
     {kResolveRemap | UCAL_DAY_OF_MONTH, UCAL_YEAR, kResolveStop},
     {kResolveRemap | UCAL_WEEK_OF_YEAR, UCAL_YEAR_WOY, kResolveStop},
     {kResolveStop}},
    {{UCAL_WEEK_OF_YEAR, kResolveStop},
     {UCAL_WEEK_OF_MONTH, kResolveStop},
     {UCAL_DAY_OF_WEEK_IN_MONTH, kResolveStop},
     {kResolveRemap | UCAL_DAY_OF_WEEK_IN_MONTH, UCAL_DAY_OF_WEEK, kResolveStop},
     {kResolveRemap | UCAL_DAY_OF_WEEK_IN_MONTH, UCAL_DOW_LOCAL, kResolveStop},
     {kResolveStop}},
    {{kResolveStop}}};

const Calendar::UFieldResolutionTable Calendar::kDOWPrecedence[] = {
    {{UCAL_DAY_OF_WEEK, kResolveStop}, {UCAL_DOW_LOCAL, kResolveStop}, {kResolveStop}}, {{kResolveStop}}};

// The week year takes part only together with a week of the year, so UCAL_YEAR_WOY set on its own
// does not compete with the calendar year.
const Calendar::UFieldResolutionTable Calendar::kYearPrecedence[] = {
    {{UCAL_YEAR, kResolveStop},
     {UCAL_EXTENDED_YEAR, kResolveStop},
     {UCAL_YEAR_WOY, UCAL_WEEK_OF_YEAR, kResolveStop},
     {kResolveStop}},
    {{kResolveStop}}};

// ---- construction ----

// A failed calendar still holds a zone where memory allows; null otherwise.
static TimeZone* gmtClone() {
    // The zone from getGMT is not the calendar's to delete, and the destructor deletes fZone, so a
    // clone is handed out.
    const TimeZone* gmt = TimeZone::getGMT();
    return gmt != nullptr ? gmt->clone() : nullptr;
}

// The default zone is created even when the status has already failed; the constructor delegated
// to takes it over and deletes it in that case.
Calendar::Calendar(UErrorCode& success) : Calendar(TimeZone::createDefault(), Locale::getDefault(), success) {}

// Adopts `zone` whatever the outcome: a failed status deletes it at once, otherwise it becomes
// fZone. The new calendar has neither a time nor set fields.
Calendar::Calendar(TimeZone* zone, const Locale& aLocale, UErrorCode& success)
    : fIsTimeSet(FALSE), fAreFieldsSet(FALSE), fAreAllFieldsSet(FALSE), fAreFieldsVirtuallySet(FALSE), fTime(0),
      fLenient(TRUE), fZone(nullptr), fNextStamp(kMinimumUserStamp) {
    validLocale[0] = actualLocale[0] = 0;
    // Fields and week rules are put in order before the early returns, so an object whose
    // construction failed still has defined flags, stamps and week settings.
    clear();
    setWeekDataDefaults();
    if (U_FAILURE(success)) {
        delete zone;
        fZone = gmtClone();
        return;
    }
    if (zone == nullptr) {
        // What a caller hands over is what its allocation (often createDefault) gave.
        success = U_ERR_MEMORY_ALLOCATION;
        fZone = gmtClone();
        return;
    }
    fZone = zone;
    setWeekData(aLocale, nullptr, success);
}

// Works on a clone, so the caller keeps `zone`. The clone is made before the status is looked at,
// so that even a failed calendar holds a zone where memory allows.
Calendar::Calendar(const TimeZone& zone, const Locale& aLocale, UErrorCode& success)
    : fIsTimeSet(FALSE), fAreFieldsSet(FALSE), fAreAllFieldsSet(FALSE), fAreFieldsVirtuallySet(FALSE), fTime(0),
      fLenient(TRUE), fZone(nullptr), fNextStamp(kMinimumUserStamp) {
    validLocale[0] = actualLocale[0] = 0;
    clear();
    setWeekDataDefaults();
    fZone = zone.clone();
    if (fZone == nullptr) {
        if (U_SUCCESS(success)) success = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    if (U_FAILURE(success)) return;
    setWeekData(aLocale, nullptr, success);
}

// fZone must be null before the assignment, which deletes the old zone of its target.
Calendar::Calendar(const Calendar& source) : UObject(source), fZone(nullptr) { *this = source; }

Calendar::~Calendar() { delete fZone; }

Calendar& Calendar::operator=(const Calendar& right) {
    if (this != &right) {
        memcpy(fFields, right.fFields, sizeof fFields);
        memcpy(fIsSet, right.fIsSet, sizeof fIsSet);
        memcpy(fStamp, right.fStamp, sizeof fStamp);
        fTime = right.fTime;
        fIsTimeSet = right.fIsTimeSet;
        fAreAllFieldsSet = right.fAreAllFieldsSet;
        fAreFieldsSet = right.fAreFieldsSet;
        fAreFieldsVirtuallySet = right.fAreFieldsVirtuallySet;
        fLenient = right.fLenient;
        // Cloned before the old zone is deleted, and the two calendars do not share a zone object,
        // since each deletes its own.
        TimeZone* zone = right.fZone != nullptr ? right.fZone->clone() : nullptr;
        delete fZone;
        fZone = zone;
        fFirstDayOfWeek = right.fFirstDayOfWeek;
        fMinimalDaysInFirstWeek = right.fMinimalDaysInFirstWeek;
        fWeekendOnset = right.fWeekendOnset;
        fWeekendOnsetMillis = right.fWeekendOnsetMillis;
        fWeekendCease = right.fWeekendCease;
        fWeekendCeaseMillis = right.fWeekendCeaseMillis;
        // Belongs with the stamps copied above: the next set must get a stamp newer than those
        // taken over, or the field would lose to older ones in resolveFields.
        fNextStamp = right.fNextStamp;
        fGregorianYear = right.fGregorianYear;
        fGregorianMonth = right.fGregorianMonth;
        fGregorianDayOfMonth = right.fGregorianDayOfMonth;
        fGregorianDayOfYear = right.fGregorianDayOfYear;
        memcpy(validLocale, right.validLocale, sizeof validLocale);
        memcpy(actualLocale, right.actualLocale, sizeof actualLocale);
    }
    return *this;
}

UDate Calendar::getNow() { return uprv_getUTCtime(); }

// ---- time and comparison ----

UDate Calendar::getTimeInMillis(UErrorCode& status) const {
    if (U_FAILURE(status)) return 0.0;
    // Const for the caller only: fields waiting to become a time are resolved here, and the result
    // is kept in fTime.
    if (!fIsTimeSet) const_cast<Calendar*>(this)->updateTime(status);
    return U_SUCCESS(status) ? fTime : 0.0;
}

void Calendar::setTimeInMillis(double millis, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (millis != millis) {  // NaN
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // A time out of range is pinned here without an error, whereas computeTime refuses fields that
    // lead outside the range.
    if (millis > kMaxMillis) {
        millis = kMaxMillis;
    } else if (millis < kMinMillis) {
        millis = kMinMillis;
    }
    fTime = millis;
    fAreFieldsSet = fAreAllFieldsSet = FALSE;
    // The fields are zeroed below but can be had from fTime, which fAreFieldsVirtuallySet records
    // for set, clear and isSet. Working them out waits until they are needed, so repeated calls of
    // setTime cost no field computation.
    fIsTimeSet = fAreFieldsVirtuallySet = TRUE;
    memset(fFields, 0, sizeof fFields);
    memset(fStamp, 0, sizeof fStamp);  // kUnset
    memset(fIsSet, 0, sizeof fIsSet);
}

UBool Calendar::operator==(const Calendar& that) const {
    UErrorCode status = U_OK;
    // Equal means the same class and settings and the same time; a time that cannot be computed
    // makes the calendars unequal.
    return isEquivalentTo(that) && getTimeInMillis(status) == that.getTimeInMillis(status) && U_SUCCESS(status);
}

UBool Calendar::isEquivalentTo(const Calendar& other) const {
    return getDynamicClassID() == other.getDynamicClassID() && fLenient == other.fLenient &&
           fFirstDayOfWeek == other.fFirstDayOfWeek && fMinimalDaysInFirstWeek == other.fMinimalDaysInFirstWeek &&
           fWeekendOnset == other.fWeekendOnset && fWeekendOnsetMillis == other.fWeekendOnsetMillis &&
           fWeekendCease == other.fWeekendCease && fWeekendCeaseMillis == other.fWeekendCeaseMillis &&
           *fZone == *other.fZone;
}

UBool Calendar::equals(const Calendar& when, UErrorCode& status) const {
    // Compares moments only, so a Buddhist and a Gregorian calendar can be equal here though
    // operator== calls them different.
    return this == &when || getTime(status) == when.getTime(status);
}

UBool Calendar::before(const Calendar& when, UErrorCode& status) const {
    return this != &when && getTimeInMillis(status) < when.getTimeInMillis(status);
}

UBool Calendar::after(const Calendar& when, UErrorCode& status) const {
    return this != &when && getTimeInMillis(status) > when.getTimeInMillis(status);
}

// ---- fields ----

int32_t Calendar::getSlow(UCalendarDateFields field, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    if (field < 0 || field >= UCAL_FIELD_COUNT) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Brings the whole calendar up to date, not just this field. Code that has called get
    // successfully can therefore read further fields with internalGet, as add does for the hour.
    const_cast<Calendar*>(this)->complete(status);
    return U_SUCCESS(status) ? fFields[field] : 0;
}

void Calendar::set(UCalendarDateFields field, int32_t value) {
    if (field < 0 || field >= UCAL_FIELD_COUNT) return;
    // The other fields must be filled from the time before one of them changes: after setTime to 5
    // March, set(UCAL_MONTH, 0) has to mean 5 January, not a date made of the zeros that
    // setTimeInMillis left.
    if (fAreFieldsVirtuallySet) {
        UErrorCode ec = U_OK;
        computeFields(ec);
    }
    fFields[field] = value;
    if (fNextStamp == kStampMax) recalculateStamp();
    // resolveFields compares these stamps, so the order of set calls carries meaning. The value is
    // neither checked nor normalised here; month 12 stays 12 until the time is computed.
    fStamp[field] = fNextStamp++;
    fIsSet[field] = TRUE;
    fIsTimeSet = fAreFieldsSet = fAreAllFieldsSet = fAreFieldsVirtuallySet = FALSE;
}

void Calendar::set(int32_t year, int32_t month, int32_t date) {
    set(UCAL_YEAR, year);
    set(UCAL_MONTH, month);
    set(UCAL_DATE, date);
}

void Calendar::set(int32_t year, int32_t month, int32_t date, int32_t hour, int32_t minute) {
    set(year, month, date);
    set(UCAL_HOUR_OF_DAY, hour);
    set(UCAL_MINUTE, minute);
}

void Calendar::set(int32_t year, int32_t month, int32_t date, int32_t hour, int32_t minute, int32_t second) {
    set(year, month, date, hour, minute);
    set(UCAL_SECOND, second);
}

void Calendar::recalculateStamp() {
    // Renumber the user stamps from 2 up, keeping their order, so that stamps never overflow.
    fNextStamp = 1;
    // Each pass takes the smallest stamp above the last number given out: 5, 9 and 40 become 2, 3
    // and 4, and the next stamp to use is 5. Stamps of 0 and 1 do not exceed the starting value
    // and stay as they are.
    for (int32_t j = 0; j < UCAL_FIELD_COUNT; ++j) {
        int32_t currentValue = kStampMax;
        int32_t index = -1;
        for (int32_t i = 0; i < UCAL_FIELD_COUNT; ++i) {
            if (fStamp[i] > fNextStamp && fStamp[i] < currentValue) {
                currentValue = fStamp[i];
                index = i;
            }
        }
        if (index < 0) break;
        fStamp[index] = ++fNextStamp;
    }
    fNextStamp++;
}

void Calendar::clear() {
    for (int32_t i = 0; i < UCAL_FIELD_COUNT; ++i) {
        fFields[i] = 0;
        fStamp[i] = kUnset;
        fIsSet[i] = FALSE;
    }
    fIsTimeSet = fAreFieldsSet = fAreAllFieldsSet = fAreFieldsVirtuallySet = FALSE;
}

void Calendar::clear(UCalendarDateFields field) {
    if (field < 0 || field >= UCAL_FIELD_COUNT) return;
    // As in set, the remaining fields are taken from the time first; otherwise clearing one field
    // would lose the others too.
    if (fAreFieldsVirtuallySet) {
        UErrorCode ec = U_OK;
        computeFields(ec);
    }
    fFields[field] = 0;
    fStamp[field] = kUnset;
    fIsSet[field] = FALSE;
    fIsTimeSet = fAreFieldsSet = fAreAllFieldsSet = fAreFieldsVirtuallySet = FALSE;
}

UBool Calendar::isSet(UCalendarDateFields field) const {
    if (field < 0 || field >= UCAL_FIELD_COUNT) return FALSE;
    // After setTimeInMillis the stamps are zero although the fields can be derived, hence the test
    // of the flag.
    return fAreFieldsVirtuallySet || fStamp[field] != kUnset;
}

void Calendar::complete(UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // Time first, then fields, because set fields are normalised by passing through the time: in a
    // lenient calendar 31 February 2011 becomes a time that reads back as 3 March.
    if (!fIsTimeSet) {
        updateTime(status);
        if (U_FAILURE(status)) return;
    }
    if (!fAreFieldsSet) {
        computeFields(status);
        if (U_FAILURE(status)) return;
        fAreFieldsSet = TRUE;
        fAreAllFieldsSet = TRUE;
    }
}

void Calendar::updateTime(UErrorCode& status) {
    computeTime(status);
    if (U_FAILURE(status)) return;
    // In lenient mode the fields are recomputed so that out-of-range values normalise.
    if (isLenient() || !fAreAllFieldsSet) fAreFieldsSet = FALSE;
    fIsTimeSet = TRUE;
    fAreFieldsVirtuallySet = FALSE;
}

// ---- time to fields ----

uint8_t Calendar::julianDayToDayOfWeek(double julian) {
    // Julian days are whole numbers well inside int64: integer remainder, not fmod.
    int32_t dayOfWeek = (int32_t)(((int64_t)julian + 1) % 7);
    // Julian day 0 is a Monday: (0 + 1) % 7 = 1, plus UCAL_SUNDAY gives 2. Before that the
    // remainder can be negative and is lifted by 7: day -2 gives -1 and then 7, a Saturday.
    return (uint8_t)(dayOfWeek + (dayOfWeek < 0 ? 7 + UCAL_SUNDAY : UCAL_SUNDAY));
}

// Fills the fGregorian members, not the field array; the base handleComputeFields then copies them
// into fields.
void Calendar::computeGregorianFields(int32_t julianDay, UErrorCode& /*ec*/) {
    int32_t gregorianDayOfWeekUnused;
    Grego::dayToFields((double)julianDay - kEpochStartAsJulianDay, fGregorianYear, fGregorianMonth, fGregorianDayOfMonth,
                       gregorianDayOfWeekUnused, fGregorianDayOfYear);
}

void Calendar::computeGregorianAndDOWFields(int32_t julianDay, UErrorCode& ec) {
    computeGregorianFields(julianDay, ec);
    int32_t dow = julianDayToDayOfWeek(julianDay);
    internalSet(UCAL_DAY_OF_WEEK, dow);
    // Position in the local week, 1 to 7: with Monday (2) first, Sunday (1) gives 1 - 2 + 1 = 0
    // and becomes 7.
    int32_t dowLocal = dow - getFirstDayOfWeek() + 1;
    if (dowLocal < 1) dowLocal += 7;
    internalSet(UCAL_DOW_LOCAL, dowLocal);
}

// Works in dependent steps: the zone offset gives local time, local time the Julian day, and that
// the Gregorian date and weekday. The subclass hook then sets its own year, month and day, from
// which the week fields follow. Setting fAreFieldsSet is left to complete.
void Calendar::computeFields(UErrorCode& ec) {
    if (U_FAILURE(ec)) return;
    double localMillis = fTime;
    int32_t rawOffset = 0, dstOffset = 0;
    // FALSE says that the time passed is UTC; computeZoneOffset passes TRUE for wall time.
    getTimeZone().getOffset(localMillis, FALSE, rawOffset, dstOffset, ec);
    if (U_FAILURE(ec)) return;
    localMillis += (double)rawOffset + dstOffset;
    // The subclass sets the date fields; everything else is computed here. Both tables are
    // copied whole: a per-field loop showed in profiles of setTime + get.
    struct ComputedState {
        int32_t stamps[UCAL_FIELD_COUNT];
        UBool isSet[UCAL_FIELD_COUNT];
    };
    // The entries left kUnset are the ones handleComputeFields has to set: era, year, month, day
    // of month, day of year and extended year. One that a subclass leaves out would look unset to
    // resolveFields.
    static constexpr ComputedState kComputed = [] {
        ComputedState state{{kUnset, kUnset, kUnset, kInternallySet, kInternallySet, kUnset, kUnset, kInternallySet,
                             kInternallySet, kInternallySet, kInternallySet, kInternallySet, kInternallySet,
                             kInternallySet, kInternallySet, kInternallySet, kInternallySet, kInternallySet,
                             kInternallySet, kUnset, kInternallySet, kInternallySet, kInternallySet},
                            {}};
        for (int32_t i = 0; i < UCAL_FIELD_COUNT; ++i) state.isSet[i] = state.stamps[i] != kUnset;
        return state;
    }();
    memcpy(fStamp, kComputed.stamps, sizeof fStamp);
    memcpy(fIsSet, kComputed.isSet, sizeof fIsSet);
    // Whole milliseconds in int64 (exact over the time range, which lies far inside int64):
    // the constant division becomes a multiplication, and unlike a double quotient it cannot
    // round up to the next day far from the epoch.
    int64_t wholeMillis = (int64_t)localMillis;
    if ((double)wholeMillis > localMillis) --wholeMillis;  // floor for negative fractions
    constexpr int64_t kDayMillis = 86400000;
    int64_t dayCount = wholeMillis / kDayMillis;
    int64_t millisOfDay = wholeMillis % kDayMillis;
    // Integer division truncates towards zero, so times before 1970 need a step down: -1 ms gives
    // day 0 and remainder -1, corrected to day -1 and 86399999.
    if (millisOfDay < 0) {
        millisOfDay += kDayMillis;
        --dayCount;
    }
    const int32_t days = (int32_t)dayCount;
    internalSet(UCAL_JULIAN_DAY, days + kEpochStartAsJulianDay);
    computeGregorianAndDOWFields(fFields[UCAL_JULIAN_DAY], ec);
    // Must run after the Gregorian fields, which the hook may read, and before computeWeekFields,
    // which needs the extended year, day of year and day of month set here.
    handleComputeFields(fFields[UCAL_JULIAN_DAY], ec);
    computeWeekFields(ec);
    int32_t millisInDay = (int32_t)millisOfDay;
    // Written directly, as the stamps were already copied from the table. 45296789 gives 789 ms,
    // 56 seconds, 34 minutes and hour 12, that is AM_PM 1 and HOUR 0.
    fFields[UCAL_MILLISECONDS_IN_DAY] = millisInDay;
    fFields[UCAL_MILLISECOND] = millisInDay % 1000;
    millisInDay /= 1000;
    fFields[UCAL_SECOND] = millisInDay % 60;
    millisInDay /= 60;
    fFields[UCAL_MINUTE] = millisInDay % 60;
    millisInDay /= 60;
    fFields[UCAL_HOUR_OF_DAY] = millisInDay;
    fFields[UCAL_AM_PM] = millisInDay / 12;
    fFields[UCAL_HOUR] = millisInDay % 12;
    fFields[UCAL_ZONE_OFFSET] = rawOffset;
    fFields[UCAL_DST_OFFSET] = dstOffset;
}

// Finds the week of the year and the year that week belongs to, which near either end may be the
// year before or after. A partial week at the start counts as week 1 when it has at least minDays
// days.
void Calendar::computeWeekFields(UErrorCode& ec) {
    if (U_FAILURE(ec)) return;
    const int32_t eyear = fFields[UCAL_EXTENDED_YEAR];
    const int32_t dayOfWeek = fFields[UCAL_DAY_OF_WEEK];
    const int32_t dayOfYear = fFields[UCAL_DAY_OF_YEAR];
    const int32_t firstDay = getFirstDayOfWeek(), minDays = getMinimalDaysInFirstWeek();
    int32_t yearOfWeekOfYear = eyear;
    const int32_t relDow = (dayOfWeek + 7 - firstDay) % 7;                  // 0..6
    // 7001 is 1 modulo 7 and large enough to keep the sum positive for each day of a year, so the
    // remainder needs no correction.
    const int32_t relDowJan1 = (dayOfWeek - dayOfYear + 7001 - firstDay) % 7;  // 0..6
    int32_t woy = (dayOfYear - 1 + relDowJan1) / 7;
    if ((7 - relDowJan1) >= minDays) ++woy;
    if (woy == 0) {
        // The last week of the previous year.
        int32_t prevDoy = dayOfYear + handleGetYearLength(eyear - 1);
        woy = weekNumber(prevDoy, dayOfWeek);
        yearOfWeekOfYear--;
    } else {
        const int32_t lastDoy = handleGetYearLength(eyear);
        // A week shared with the next year has at most six days in this one, so only the last six
        // days need the test.
        if (dayOfYear >= (lastDoy - 5)) {
            int32_t lastRelDow = (relDow + lastDoy - dayOfYear) % 7;
            if (lastRelDow < 0) lastRelDow += 7;
            // 6 - lastRelDow is how many days of the final week fall in the next year; enough of
            // them make it that year's week 1. Monday 31 December 2012 (Monday first, 4 days) has
            // lastRelDow 0, hence 6 days, and becomes week 1 of 2013. The second condition checks
            // that this day lies in that final week.
            if (((6 - lastRelDow) >= minDays) && ((dayOfYear + 7 - relDow) > lastDoy)) {
                woy = 1;  // week 1 of the next year
                yearOfWeekOfYear++;
            }
        }
    }
    fFields[UCAL_WEEK_OF_YEAR] = woy;
    fFields[UCAL_YEAR_WOY] = yearOfWeekOfYear;
    const int32_t dayOfMonth = fFields[UCAL_DAY_OF_MONTH];
    fFields[UCAL_WEEK_OF_MONTH] = weekNumber(dayOfMonth, dayOfWeek);
    // Counts sevens from the 1st, whatever weekday that is: days 1 to 7 give 1, days 8 to 14 give
    // 2.
    fFields[UCAL_DAY_OF_WEEK_IN_MONTH] = (dayOfMonth - 1) / 7 + 1;
}

// `dayOfPeriod` and `dayOfWeek` describe one known day, from which the weekday of day 1 is worked
// back; the week of `desiredDay` is counted from there. The result is 0 for a day in a first
// partial week too short to count.
int32_t Calendar::weekNumber(int32_t desiredDay, int32_t dayOfPeriod, int32_t dayOfWeek) {
    int32_t periodStartDayOfWeek = (dayOfWeek - getFirstDayOfWeek() - dayOfPeriod + 1) % 7;
    if (periodStartDayOfWeek < 0) periodStartDayOfWeek += 7;
    int32_t weekNo = (desiredDay + periodStartDayOfWeek - 1) / 7;
    if ((7 - periodStartDayOfWeek) >= getMinimalDaysInFirstWeek()) ++weekNo;
    return weekNo;
}

void Calendar::handleComputeFields(int32_t /*julianDay*/, UErrorCode& /*status*/) {
    internalSet(UCAL_MONTH, getGregorianMonth());
    internalSet(UCAL_DAY_OF_MONTH, getGregorianDayOfMonth());
    internalSet(UCAL_DAY_OF_YEAR, getGregorianDayOfYear());
    int32_t eyear = getGregorianYear();
    internalSet(UCAL_EXTENDED_YEAR, eyear);
    int32_t era = 1;
    // The eras have no year 0: extended year 0 is year 1 of era 0 (1 BC), and -43 is year 44.
    if (eyear < 1) {
        era = 0;
        eyear = 1 - eyear;
    }
    internalSet(UCAL_ERA, era);
    internalSet(UCAL_YEAR, eyear);
}

// ---- fields to time ----

void Calendar::validateFields(UErrorCode& status) {
    for (int32_t field = 0; U_SUCCESS(status) && field < UCAL_FIELD_COUNT; ++field) {
        // Fields with an internal stamp come from a computation and are not checked, so a day 31
        // left over from January passes even when the month has since been set to February.
        if (fStamp[field] >= kMinimumUserStamp) validateField((UCalendarDateFields)field, status);
    }
}

void Calendar::validateField(UCalendarDateFields field, UErrorCode& status) {
    int32_t y;
    switch (field) {
        case UCAL_DAY_OF_MONTH:
            y = handleGetExtendedYear();
            // The upper bound depends on the year and month in force: day 30 is accepted in April
            // and refused in February, which the fixed limits of the field would let through.
            validateField(field, 1, handleGetMonthLength(y, internalGet(UCAL_MONTH)), status);
            break;
        case UCAL_DAY_OF_YEAR:
            y = handleGetExtendedYear();
            validateField(field, 1, handleGetYearLength(y), status);
            break;
        case UCAL_DAY_OF_WEEK_IN_MONTH:
            // Weeks count 1, 2 and so on from the start of the month and -1, -2 from its end; 0
            // names none.
            if (internalGet(field) == 0) {
                status = U_ERR_ILLEGAL_ARGUMENT;
                return;
            }
            validateField(field, getMinimum(field), getMaximum(field), status);
            break;
        default:
            validateField(field, getMinimum(field), getMaximum(field), status);
            break;
    }
}

void Calendar::validateField(UCalendarDateFields field, int32_t min, int32_t max, UErrorCode& status) {
    const int32_t value = fFields[field];
    if (value < min || value > max) status = U_ERR_ILLEGAL_ARGUMENT;
}

const Calendar::UFieldResolutionTable* Calendar::getFieldResolutionTable() const { return kDatePrecedence; }

// The starting value lets calls be chained, so that one maximum covers separate ranges of fields,
// as in computeJulianDay.
int32_t Calendar::newestStamp(UCalendarDateFields first, UCalendarDateFields last, int32_t bestStampSoFar) const {
    int32_t bestStamp = bestStampSoFar;
    for (int32_t i = first; i <= last; ++i) {
        if (fStamp[i] > bestStamp) bestStamp = fStamp[i];
    }
    return bestStamp;
}

// Returns UCAL_FIELD_COUNT when no line is complete, which callers have to handle. A later line
// must be strictly newer to win, so ties go to the earlier one: when the date fields all carry the
// same internal stamp, kDatePrecedence yields UCAL_DAY_OF_MONTH.
UCalendarDateFields Calendar::resolveFields(const UFieldResolutionTable* precedenceTable) {
    int32_t bestField = UCAL_FIELD_COUNT;
    for (int32_t g = 0; precedenceTable[g][0][0] != kResolveStop && bestField == UCAL_FIELD_COUNT; ++g) {
        int32_t bestStamp = kUnset;
        for (int32_t l = 0; precedenceTable[g][l][0] != kResolveStop; ++l) {
            // A line scores the newest stamp among its fields; a line with an unset field is out.
            int32_t lineStamp = kUnset;
            UBool complete = TRUE;
            // In a remap line the check starts at the second entry, since the first is the field
            // to return; the mask below then strips the flag from it.
            for (int32_t i = precedenceTable[g][l][0] >= kResolveRemap ? 1 : 0; precedenceTable[g][l][i] != kResolveStop;
                 ++i) {
                const int32_t s = fStamp[precedenceTable[g][l][i]];
                if (s == kUnset) {
                    complete = FALSE;
                    break;
                }
                if (s > lineStamp) lineStamp = s;
            }
            if (complete && lineStamp > bestStamp) {
                bestField = precedenceTable[g][l][0] & (kResolveRemap - 1);
                bestStamp = lineStamp;
            }
        }
    }
    return (UCalendarDateFields)bestField;
}

// Returns 0 to 6 counted from the first day of the week, and 0 when no weekday is set. With Monday
// first, Sunday gives 1 - 2 = -1 and then 6.
int32_t Calendar::getLocalDOW() {
    int64_t dowLocal = 0;  // lenient weekdays may be anywhere in int32
    switch (resolveFields(kDOWPrecedence)) {
        case UCAL_DAY_OF_WEEK:
            dowLocal = (int64_t)internalGet(UCAL_DAY_OF_WEEK) - getFirstDayOfWeek();
            break;
        case UCAL_DOW_LOCAL:
            dowLocal = (int64_t)internalGet(UCAL_DOW_LOCAL) - 1;
            break;
        default:
            break;
    }
    dowLocal = dowLocal % 7;
    if (dowLocal < 0) dowLocal += 7;
    return (int32_t)dowLocal;
}

int32_t Calendar::computeJulianDay() {
    // JULIAN_DAY wins when it was set after every date field.
    if (fStamp[UCAL_JULIAN_DAY] >= kMinimumUserStamp) {
        int32_t bestStamp = newestStamp(UCAL_ERA, UCAL_DAY_OF_WEEK_IN_MONTH, kUnset);
        bestStamp = newestStamp(UCAL_YEAR_WOY, UCAL_EXTENDED_YEAR, bestStamp);
        if (bestStamp <= fStamp[UCAL_JULIAN_DAY]) return internalGet(UCAL_JULIAN_DAY);
    }
    UCalendarDateFields bestField = resolveFields(getFieldResolutionTable());
    // With no usable day field the day of the month is chosen, and handleComputeJulianDay fills in
    // the default month and day.
    if (bestField == UCAL_FIELD_COUNT) bestField = UCAL_DAY_OF_MONTH;
    return handleComputeJulianDay(bestField);
}

int32_t Calendar::computeMillisInDay() {
    // Kept in int64: lenient fields may be far out of range, and the overflow carries into days.
    int64_t millisInDay = 0;
    // The 24-hour field competes by stamp with the pair HOUR and AM_PM, which counts as new as its
    // newer member. On equal stamps, as after computeFields, the 24-hour field is used.
    const int32_t hourOfDayStamp = fStamp[UCAL_HOUR_OF_DAY];
    const int32_t hourStamp = fStamp[UCAL_HOUR] > fStamp[UCAL_AM_PM] ? fStamp[UCAL_HOUR] : fStamp[UCAL_AM_PM];
    const int32_t bestStamp = hourStamp > hourOfDayStamp ? hourStamp : hourOfDayStamp;
    if (bestStamp != kUnset) {
        if (bestStamp == hourOfDayStamp) {
            millisInDay += internalGet(UCAL_HOUR_OF_DAY);
        } else {
            // Hour 3 with AM_PM 1 gives 3 + 12 = 15. Setting just one of the pair selects both,
            // the other keeping the value it has.
            millisInDay += internalGet(UCAL_HOUR);
            millisInDay += 12 * (int64_t)internalGet(UCAL_AM_PM);
        }
    }
    millisInDay *= 60;
    millisInDay += internalGet(UCAL_MINUTE);
    millisInDay *= 60;
    millisInDay += internalGet(UCAL_SECOND);
    millisInDay *= 1000;
    millisInDay += internalGet(UCAL_MILLISECOND);
    // Pinned to what int32 holds; the time is pinned to its range afterwards anyway.
    if (millisInDay > INT32_MAX) return INT32_MAX;
    if (millisInDay < INT32_MIN) return INT32_MIN;
    return (int32_t)millisInDay;
}

int32_t Calendar::computeZoneOffset(double millis, int32_t millisInDay, UErrorCode& ec) {
    int32_t rawOffset = 0, dstOffset = 0;
    // The sum is wall time, hence TRUE: the zone has to find the offset that belongs to a local
    // reading.
    getTimeZone().getOffset(millis + millisInDay, TRUE, rawOffset, dstOffset, ec);
    return rawOffset + dstOffset;
}

// Strict mode checks the set fields against their limits first; lenient mode bounds just the years
// at this point. Time of day and offset are then added to the Julian day in double, and fTime is
// written only when the result lies in range, so a failure leaves it as it was.
void Calendar::computeTime(UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (!isLenient()) {
        validateFields(status);
        if (U_FAILURE(status)) return;
    } else {
        for (UCalendarDateFields f : {UCAL_YEAR, UCAL_EXTENDED_YEAR, UCAL_YEAR_WOY}) {
            if (fStamp[f] != kUnset && (fFields[f] > kLenientYearLimit || fFields[f] < -kLenientYearLimit)) {
                status = U_ERR_ILLEGAL_ARGUMENT;
                return;
            }
        }
    }
    const int32_t julianDay = computeJulianDay();
    const double millis = ((double)julianDay - kEpochStartAsJulianDay) * kOneDay;
    int32_t millisInDay;
    // This one field stands for the whole time of day when nothing from AM_PM to MILLISECOND was
    // set after it. prepareGetActual relies on that to move to midnight with a single set.
    if (fStamp[UCAL_MILLISECONDS_IN_DAY] >= kMinimumUserStamp &&
        newestStamp(UCAL_AM_PM, UCAL_MILLISECOND, kUnset) <= fStamp[UCAL_MILLISECONDS_IN_DAY]) {
        millisInDay = internalGet(UCAL_MILLISECONDS_IN_DAY);
    } else {
        millisInDay = computeMillisInDay();
    }
    double t;
    // An offset set by the user replaces the rules of the zone. Both offset fields are then read,
    // whichever of the two was set.
    if (fStamp[UCAL_ZONE_OFFSET] >= kMinimumUserStamp || fStamp[UCAL_DST_OFFSET] >= kMinimumUserStamp) {
        t = millis + millisInDay - ((double)internalGet(UCAL_ZONE_OFFSET) + internalGet(UCAL_DST_OFFSET));
    } else {
        t = millis + millisInDay - computeZoneOffset(millis, millisInDay, status);
    }
    if (U_FAILURE(status)) return;
    // Lenient fields can name a time outside the range; pinning it would report a wrong time.
    if (!(t >= kMinMillis && t <= kMaxMillis)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    fTime = t;
}

int32_t Calendar::handleComputeJulianDay(UCalendarDateFields bestField) {
    const UBool useMonth = bestField == UCAL_DAY_OF_MONTH || bestField == UCAL_WEEK_OF_MONTH ||
                           bestField == UCAL_DAY_OF_WEEK_IN_MONTH;
    int32_t year;
    if (bestField == UCAL_WEEK_OF_YEAR && fStamp[UCAL_YEAR_WOY] > kUnset) {
        year = internalGet(UCAL_YEAR_WOY);
    } else {
        year = handleGetExtendedYear();
    }
    // computeTime has refused years beyond the band; a hook's own arithmetic may still land
    // just outside it, and year + 1 below must not overflow.
    if (year > kLenientYearLimit) year = kLenientYearLimit;
    if (year < -kLenientYearLimit) year = -kLenientYearLimit;
    internalSet(UCAL_EXTENDED_YEAR, year);
    const int32_t month = useMonth ? internalGet(UCAL_MONTH, getDefaultMonthInYear(year)) : 0;
    // This is the day before the first of the month (or of the year), so a day of the month can be
    // added as it stands, and julianDay + 1 is the 1st.
    int32_t julianDay = clampJulianDay(handleComputeMonthStart(year, month, useMonth));
    if (bestField == UCAL_DAY_OF_MONTH) {
        return clampJulianDay((int64_t)julianDay + internalGet(UCAL_DAY_OF_MONTH, getDefaultDayInMonth(year, month)));
    }
    if (bestField == UCAL_DAY_OF_YEAR) return clampJulianDay((int64_t)julianDay + internalGet(UCAL_DAY_OF_YEAR));

    const int32_t firstDayOfWeek = getFirstDayOfWeek();
    // The local weekday of the first of the month (or year), 0..6.
    int32_t first = julianDayToDayOfWeek(julianDay + 1) - firstDayOfWeek;
    if (first < 0) first += 7;
    const int32_t dowLocal = getLocalDOW();
    // 64 bits: lenient week counts times seven leave int32.
    int64_t date = 1 - first + dowLocal;  // -5..7: the wanted weekday of week 1
    if (bestField == UCAL_DAY_OF_WEEK_IN_MONTH) {
        // Brings the weekday to its first occurrence inside the month, 1 to 7; the third is then
        // 14 days later.
        if (date < 1) date += 7;
        const int32_t dim = internalGet(UCAL_DAY_OF_WEEK_IN_MONTH, 1);
        if (dim >= 0) {
            date += 7 * ((int64_t)dim - 1);
        } else {
            // Counts back from the end: in a month of 30 days with date 3, the weekday falls on 3,
            // 10, 17 and 24, and -1 gives 3 + (27 / 7 - 1 + 1) * 7 = 24.
            const int32_t m = internalGet(UCAL_MONTH, UCAL_JANUARY);
            const int32_t monthLength = handleGetMonthLength(year, m);
            date += ((monthLength - date) / 7 + dim + 1) * 7;
        }
    } else {
        if (bestField == UCAL_WEEK_OF_YEAR &&
            (fStamp[UCAL_YEAR_WOY] == kUnset ||
             (resolveFields(kYearPrecedence) != UCAL_YEAR_WOY && fStamp[UCAL_YEAR_WOY] != kInternallySet))) {
            // Week 1 may begin in the previous year, and the last weeks may end in the next.
            const int32_t woy = internalGet(bestField);
            const int32_t nextJulianDay = clampJulianDay(handleComputeMonthStart(year + 1, 0, FALSE));
            int32_t nextFirst = julianDayToDayOfWeek(nextJulianDay + 1) - firstDayOfWeek;
            if (nextFirst < 0) nextFirst += 7;
            if (woy == 1) {
                // Year 2012, week 1, with Monday first and 4 days required: 1 January 2013 is a
                // Tuesday, so nextFirst is 1 and the week has 6 days in 2013. It is therefore week
                // 1 of that year, and its Monday, 31 December 2012, is the result.
                if (nextFirst > 0 && (7 - nextFirst) >= getMinimalDaysInFirstWeek()) {
                    julianDay = nextJulianDay;
                    first = julianDayToDayOfWeek((double)julianDay + 1) - firstDayOfWeek;
                    if (first < 0) first += 7;
                    date = 1 - first + dowLocal;
                }
            } else if (woy >= getLeastMaximum(bestField)) {
                int64_t testDate = date;
                if ((7 - first) < getMinimalDaysInFirstWeek()) testDate += 7;
                testDate += 7 * ((int64_t)woy - 1);
                // Year 2010, week 53, Friday, under the same rules: testDate is 372, past the end
                // of 2010, so the weeks are counted from the start of 2009 instead. That gives day
                // 366 of 2009, which is 1 January 2010.
                if (julianDay + testDate > nextJulianDay) {
                    julianDay = clampJulianDay(handleComputeMonthStart(year - 1, 0, FALSE));
                    first = julianDayToDayOfWeek(julianDay + 1) - firstDayOfWeek;
                    if (first < 0) first += 7;
                    date = 1 - first + dowLocal;
                }
            }
        }
        // A first partial week shorter than the minimum belongs to the year or month before, so
        // week 1 begins seven days later.
        if ((7 - first) < getMinimalDaysInFirstWeek()) date += 7;
        date += 7 * ((int64_t)internalGet(bestField) - 1);
    }
    return clampJulianDay(julianDay + date);
}

int32_t Calendar::handleGetExtendedYearFromWeekFields(int32_t yearWoy, int32_t woy) {
    const UCalendarDateFields bestField = resolveFields(kDatePrecedence);
    const int32_t dowLocal = getLocalDOW();
    const int32_t firstDayOfWeek = getFirstDayOfWeek();
    if (yearWoy > kLenientYearLimit) yearWoy = kLenientYearLimit;
    if (yearWoy < -kLenientYearLimit) yearWoy = -kLenientYearLimit;
    const int32_t jan1Start = clampJulianDay(handleComputeMonthStart(yearWoy, 0, FALSE));
    const int32_t nextJan1Start = clampJulianDay(handleComputeMonthStart(yearWoy + 1, 0, FALSE));
    int32_t first = julianDayToDayOfWeek(jan1Start + 1) - firstDayOfWeek;
    if (first < 0) first += 7;
    const UBool jan1InPrevYear = (7 - first) < getMinimalDaysInFirstWeek();
    switch (bestField) {
        case UCAL_WEEK_OF_YEAR:
            // With Monday first and 4 days required, week 1 of 2013 begins on 31 December 2012:
            // first is 1, Monday has dowLocal 0, and the extended year is 2012. When 1 January
            // still belongs to the week year before, week 1 starts after it and lies inside
            // yearWoy.
            if (woy == 1) {
                if (jan1InPrevYear) return yearWoy;
                return dowLocal < first ? yearWoy - 1 : yearWoy;
            }
            if (woy >= getLeastMaximum(bestField)) {
                int64_t jd = (int64_t)jan1Start + (7 - first) + ((int64_t)woy - 1) * 7 + dowLocal;
                if (!jan1InPrevYear) jd -= 7;
                return (jd + 1) >= nextJan1Start ? yearWoy + 1 : yearWoy;
            }
            return yearWoy;
        case UCAL_DATE:
            // A January date in one of the last weeks is in the calendar year after its week year:
            // 1 January 2010 is in week 53 of 2009. The next line is the reverse case, a date in
            // week 1 that is not in January.
            if (internalGet(UCAL_MONTH) == 0 && woy >= getLeastMaximum(UCAL_WEEK_OF_YEAR)) return yearWoy + 1;
            if (woy == 1) return internalGet(UCAL_MONTH) == 0 ? yearWoy : yearWoy - 1;
            return yearWoy;
        default:
            return yearWoy;
    }
}

int32_t Calendar::handleGetMonthLength(int32_t extendedYear, int32_t month) const {
    if (month == INT32_MAX) --month;  // month + 1 must stay in int32
    // The length is the distance between two month starts. For the last month, month + 1 is past
    // the end of the year, so handleComputeMonthStart has to carry it into the next one.
    return clampJulianDay(handleComputeMonthStart(extendedYear, month + 1, TRUE)) -
           clampJulianDay(handleComputeMonthStart(extendedYear, month, TRUE));
}

int32_t Calendar::handleGetYearLength(int32_t eyear) const {
    if (eyear == INT32_MAX) --eyear;
    return clampJulianDay(handleComputeMonthStart(eyear + 1, 0, FALSE)) -
           clampJulianDay(handleComputeMonthStart(eyear, 0, FALSE));
}

// Used by handleComputeJulianDay when the month is not set; getDefaultDayInMonth does the same for
// the day, so a year alone means its first day.
int32_t Calendar::getDefaultMonthInYear(int32_t) { return 0; }

int32_t Calendar::getDefaultDayInMonth(int32_t, int32_t) { return 1; }

// ---- add, roll, difference ----

static UBool addWithinInt32(int32_t a, int32_t b, int32_t& result) {
    // Reports instead of wrapping. `result` is not written on FALSE, so callers must return before
    // they use it.
    const int64_t sum = (int64_t)a + b;
    if (sum > INT32_MAX || sum < INT32_MIN) return FALSE;
    result = (int32_t)sum;
    return TRUE;
}

void Calendar::add(EDateFields field, int32_t amount, UErrorCode& status) {
    add((UCalendarDateFields)field, amount, status);
}

// Eras, years and months are set as fields and then pinned; smaller units are added to the time in
// milliseconds. An amount of 0 returns at once and so leaves set fields unresolved.
void Calendar::add(UCalendarDateFields field, int32_t amount, UErrorCode& status) {
    if (U_FAILURE(status) || amount == 0) return;
    // A double, because the products below leave int32 quickly: four weeks are already 2419200000
    // ms.
    double delta = amount;
    UBool keepHourInvariant = TRUE;
    int32_t value;
    switch (field) {
        case UCAL_ERA:
            if (!addWithinInt32(get(UCAL_ERA, status), amount, value)) status = U_ERR_ILLEGAL_ARGUMENT;
            if (U_FAILURE(status)) return;
            set(UCAL_ERA, value);
            pinField(UCAL_ERA, status);
            return;
        case UCAL_YEAR:
        case UCAL_EXTENDED_YEAR:
        case UCAL_YEAR_WOY:
        case UCAL_MONTH:
            // January 31 + 1 month is the last day of February: the date is pinned.
            if (!addWithinInt32(get(field, status), amount, value)) status = U_ERR_ILLEGAL_ARGUMENT;
            if (U_FAILURE(status)) return;
            set(field, value);
            pinField(UCAL_DAY_OF_MONTH, status);
            return;
        case UCAL_WEEK_OF_YEAR:
        case UCAL_WEEK_OF_MONTH:
        case UCAL_DAY_OF_WEEK_IN_MONTH:
            delta *= kOneWeek;
            break;
        case UCAL_AM_PM:
            delta *= 12 * kOneHour;
            break;
        case UCAL_DAY_OF_MONTH:
        case UCAL_DAY_OF_YEAR:
        case UCAL_DAY_OF_WEEK:
        case UCAL_DOW_LOCAL:
        case UCAL_JULIAN_DAY:
            delta *= kOneDay;
            break;
        case UCAL_HOUR_OF_DAY:
        case UCAL_HOUR:
            delta *= kOneHour;
            keepHourInvariant = FALSE;
            break;
        case UCAL_MINUTE:
            delta *= kOneMinute;
            keepHourInvariant = FALSE;
            break;
        case UCAL_SECOND:
            delta *= kOneSecond;
            keepHourInvariant = FALSE;
            break;
        case UCAL_MILLISECOND:
        case UCAL_MILLISECONDS_IN_DAY:
            keepHourInvariant = FALSE;
            break;
        default:
            status = U_ERR_ILLEGAL_ARGUMENT;
            return;
    }
    // Days and longer keep the wall hour across a daylight change, unless that hour does not
    // exist on the target day.
    int32_t dst = 0, hour = 0;
    if (keepHourInvariant) {
        // Both values are read before the time moves. get brings the fields up to date, so
        // internalGet on the next line is current.
        dst = get(UCAL_DST_OFFSET, status);
        hour = internalGet(UCAL_HOUR_OF_DAY);
    }
    setTimeInMillis(getTimeInMillis(status) + delta, status);
    if (keepHourInvariant && U_SUCCESS(status)) {
        // When daylight time starts in between, the old offset minus the new one is -1 hour: 10:00
        // plus one day reads 11:00, and the shift brings it back to 10:00.
        dst -= get(UCAL_DST_OFFSET, status);
        if (dst != 0 && U_SUCCESS(status)) {
            const UDate t = fTime;
            setTimeInMillis(t + dst, status);
            // The shifted time is kept only when it shows the old hour; otherwise the unshifted
            // one is restored.
            if (get(UCAL_HOUR_OF_DAY, status) != hour) setTimeInMillis(t, status);
        }
    }
}

// Compares the field as it is stored, not as get would return it. When the month of 31 January is
// set to February the field still holds 31, which is pinned to 28 or 29; get would already have
// carried the date into March.
void Calendar::pinField(UCalendarDateFields field, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    const int32_t max = getActualMaximum(field, status);
    const int32_t min = getActualMinimum(field, status);
    if (U_FAILURE(status)) return;
    if (fFields[field] > max) {
        set(field, max);
    } else if (fFields[field] < min) {
        set(field, min);
    }
}

void Calendar::roll(EDateFields field, int32_t amount, UErrorCode& status) {
    roll((UCalendarDateFields)field, amount, status);
}

// A C++ remainder takes the sign of the dividend; this lifts it into 0 to modulus - 1, so -1
// modulo 12 gives 11. `modulus` must be positive.
static int32_t positiveMod(int64_t value, int32_t modulus) {
    int64_t r = value % modulus;
    if (r < 0) r += modulus;
    return (int32_t)r;
}

void Calendar::roll(UCalendarDateFields field, int32_t amount, UErrorCode& status) {
    if (U_FAILURE(status) || amount == 0) return;
    // The cases below read fields with internalGet, which does not compute anything, so they must
    // be current first.
    complete(status);
    if (U_FAILURE(status)) return;
    switch (field) {
        case UCAL_DAY_OF_MONTH:
        case UCAL_AM_PM:
        case UCAL_MINUTE:
        case UCAL_SECOND:
        case UCAL_MILLISECOND:
        case UCAL_MILLISECONDS_IN_DAY:
        case UCAL_ERA: {
            const int32_t min = getActualMinimum(field, status);
            const int32_t max = getActualMaximum(field, status);
            if (U_FAILURE(status)) return;
            // Rolling wraps inside min to max and leaves larger fields alone: day 31 of a 31-day
            // month plus 1 gives (31 + 1 - 1) mod 31 + 1 = 1, still in the same month.
            const int32_t gap = max - min + 1;
            if (gap <= 0) return;
            set(field, positiveMod((int64_t)internalGet(field) + amount - min, gap) + min);
            return;
        }
        case UCAL_HOUR:
        case UCAL_HOUR_OF_DAY: {
            // On the time, so that days with a daylight change roll through their real hours.
            const double start = getTimeInMillis(status);
            const int32_t oldHour = internalGet(field);
            const int32_t max = getMaximum(field);
            // Hour 23 of the day rolled by 2 becomes 1, so the time moves back 22 hours instead of
            // on by 2 and does not run into the next day.
            const int32_t newHour = positiveMod((int64_t)oldHour + amount, max + 1);
            setTimeInMillis(start + kOneHour * ((double)newHour - oldHour), status);
            return;
        }
        case UCAL_MONTH: {
            // Asked for the current date, since in some calendars the number of months varies from
            // year to year.
            const int32_t max = getActualMaximum(UCAL_MONTH, status);
            if (U_FAILURE(status)) return;
            set(UCAL_MONTH, positiveMod((int64_t)internalGet(UCAL_MONTH) + amount, max + 1));
            pinField(UCAL_DAY_OF_MONTH, status);
            return;
        }
        case UCAL_YEAR:
        case UCAL_YEAR_WOY:
        case UCAL_EXTENDED_YEAR: {
            int32_t value;
            if (!addWithinInt32(internalGet(field), amount, value)) {
                status = U_ERR_ILLEGAL_ARGUMENT;
                return;
            }
            set(field, value);
            // Month before day, because the last allowed day depends on the month that remains
            // after pinning.
            pinField(UCAL_MONTH, status);
            pinField(UCAL_DAY_OF_MONTH, status);
            return;
        }
        case UCAL_WEEK_OF_MONTH: {
            // Weeks of the month run from `start` (the first day of week 1, possibly before
            // the 1st) to `limit` (after the last day of the last week).
            int32_t dow = internalGet(UCAL_DAY_OF_WEEK) - getFirstDayOfWeek();
            if (dow < 0) dow += 7;
            int32_t fdm = (dow - internalGet(UCAL_DAY_OF_MONTH) + 1) % 7;
            if (fdm < 0) fdm += 7;
            const int32_t start = (7 - fdm) < getMinimalDaysInFirstWeek() ? 8 - fdm : 1 - fdm;
            const int32_t monthLen = getActualMaximum(UCAL_DAY_OF_MONTH, status);
            if (U_FAILURE(status)) return;
            const int32_t ldm = (monthLen - internalGet(UCAL_DAY_OF_MONTH) + dow) % 7;
            const int32_t limit = monthLen + 7 - ldm;
            // Start to limit is a whole number of weeks. A 31-day month that starts on a
            // Wednesday, with Sunday first and 1 day required, runs from -2 to 33, that is 35
            // days; day 31 plus one week gives (31 + 7 + 2) mod 35 - 2 = 3, a Friday like the
            // 31st.
            const int32_t gap = limit - start;
            int32_t day = positiveMod((int64_t)internalGet(UCAL_DAY_OF_MONTH) + (int64_t)amount * 7 - start, gap) + start;
            // The rolled day can fall in a part of the first or last week that lies outside the
            // month. It is then moved to the nearest day of the month, and the weekday changes.
            if (day < 1) day = 1;
            if (day > monthLen) day = monthLen;
            set(UCAL_DAY_OF_MONTH, day);
            return;
        }
        case UCAL_WEEK_OF_YEAR: {
            int32_t dow = internalGet(UCAL_DAY_OF_WEEK) - getFirstDayOfWeek();
            if (dow < 0) dow += 7;
            // The same reckoning as for the week of the month, over the year: fdy is the local
            // weekday of day 1, and days outside the year are moved to its ends.
            int32_t fdy = (dow - internalGet(UCAL_DAY_OF_YEAR) + 1) % 7;
            if (fdy < 0) fdy += 7;
            const int32_t start = (7 - fdy) < getMinimalDaysInFirstWeek() ? 8 - fdy : 1 - fdy;
            const int32_t yearLen = getActualMaximum(UCAL_DAY_OF_YEAR, status);
            if (U_FAILURE(status)) return;
            const int32_t ldy = (yearLen - internalGet(UCAL_DAY_OF_YEAR) + dow) % 7;
            const int32_t limit = yearLen + 7 - ldy;
            const int32_t gap = limit - start;
            int32_t day = positiveMod((int64_t)internalGet(UCAL_DAY_OF_YEAR) + (int64_t)amount * 7 - start, gap) + start;
            if (day < 1) day = 1;
            if (day > yearLen) day = yearLen;
            set(UCAL_DAY_OF_YEAR, day);
            clear(UCAL_MONTH);  // so that the day of year governs
            return;
        }
        case UCAL_DAY_OF_YEAR: {
            const double delta = amount * kOneDay;
            // This time of day on the first day of the year, give or take daylight changes. The
            // distance from it is wrapped over the length of the year, so the last day plus 1
            // leads back to day 1.
            const double min2 = fTime - (internalGet(UCAL_DAY_OF_YEAR) - 1) * kOneDay;
            const int32_t yearLength = getActualMaximum(UCAL_DAY_OF_YEAR, status);
            if (U_FAILURE(status)) return;
            double newTime = fmod(fTime + delta - min2, yearLength * kOneDay);
            if (newTime < 0) newTime += yearLength * kOneDay;
            setTimeInMillis(newTime + min2, status);
            return;
        }
        case UCAL_DAY_OF_WEEK:
        case UCAL_DOW_LOCAL: {
            const double delta = amount * kOneDay;
            // Days since the start of the week, 0 to 6. The wrap below covers the seven days from
            // there, so the result stays in the same week.
            int32_t leadDays = internalGet(field) - (field == UCAL_DAY_OF_WEEK ? getFirstDayOfWeek() : 1);
            if (leadDays < 0) leadDays += 7;
            const double min2 = fTime - leadDays * kOneDay;
            double newTime = fmod(fTime + delta - min2, kOneWeek);
            if (newTime < 0) newTime += kOneWeek;
            setTimeInMillis(newTime + min2, status);
            return;
        }
        case UCAL_DAY_OF_WEEK_IN_MONTH: {
            const double delta = amount * kOneWeek;
            const int32_t preWeeks = (internalGet(UCAL_DAY_OF_MONTH) - 1) / 7;
            // Together with preWeeks, counts the occurrences of this weekday on either side in the
            // month. Day 17 of 31 has two before (3 and 10) and two after (24 and 31), so the
            // window is 5 weeks from the 3rd.
            const int32_t postWeeks =
                (getActualMaximum(UCAL_DAY_OF_MONTH, status) - internalGet(UCAL_DAY_OF_MONTH)) / 7;
            if (U_FAILURE(status)) return;
            const double min2 = fTime - preWeeks * kOneWeek;
            const double gap2 = kOneWeek * (preWeeks + postWeeks + 1);
            double newTime = fmod(fTime + delta - min2, gap2);
            if (newTime < 0) newTime += gap2;
            setTimeInMillis(newTime + min2, status);
            return;
        }
        case UCAL_JULIAN_DAY: {
            int32_t value;
            if (!addWithinInt32(internalGet(field), amount, value)) {
                status = U_ERR_ILLEGAL_ARGUMENT;
                return;
            }
            set(field, value);
            return;
        }
        default:
            status = U_ERR_ILLEGAL_ARGUMENT;
            return;
    }
}

int32_t Calendar::fieldDifference(UDate when, EDateFields field, UErrorCode& status) {
    return fieldDifference(when, (UCalendarDateFields)field, status);
}

// Returns how many whole steps of `field` lie between this calendar and the target, negative for
// an earlier target, and moves the calendar by that many. Calling it for years, then months, then
// days splits a span, each call starting where the last one stopped. A failure returns 0.
int32_t Calendar::fieldDifference(UDate targetMs, UCalendarDateFields field, UErrorCode& ec) {
    if (U_FAILURE(ec)) return 0;
    int64_t min = 0;
    const double startMs = getTimeInMillis(ec);
    // Probe 1, 2, 4, ... until the target is passed, then bisect; the calendar ends at start +
    // the result.
    if (startMs < targetMs) {
        int64_t max = 1;
        while (U_SUCCESS(ec)) {
            // Each probe starts again from startMs, as adding in stages would drift through
            // pinning: in 2011, 31 January plus one month twice is 28 March, but plus two months
            // it is 31 March.
            setTimeInMillis(startMs, ec);
            add(field, (int32_t)max, ec);
            const double ms = getTimeInMillis(ec);
            if (U_FAILURE(ec)) break;
            if (ms == targetMs) return (int32_t)max;
            // The answer now lies between min and max. For exactly 5 steps the probes 1, 2, 4 and
            // 8 leave 4 and 8; then 6 is too far and 5 matches.
            if (ms > targetMs) break;
            min = max;
            max <<= 1;
            // The doubling is done in 64 bits and cannot overflow; beyond int32 the amount could
            // no longer be passed to add, so the search gives up.
            if (max > INT32_MAX) ec = U_ERR_ILLEGAL_ARGUMENT;
        }
        while (U_SUCCESS(ec) && max - min > 1) {
            const int64_t t = min + (max - min) / 2;
            setTimeInMillis(startMs, ec);
            add(field, (int32_t)t, ec);
            const double ms = getTimeInMillis(ec);
            if (U_FAILURE(ec)) break;
            if (ms == targetMs) return (int32_t)t;
            if (ms > targetMs) {
                max = t;
            } else {
                min = t;
            }
        }
    } else if (startMs > targetMs) {
        // The mirror image with negative amounts: min is the last count that did not pass the
        // target, and max, the lower number, is the one that did.
        int64_t max = -1;
        while (U_SUCCESS(ec)) {
            setTimeInMillis(startMs, ec);
            add(field, (int32_t)max, ec);
            const double ms = getTimeInMillis(ec);
            if (U_FAILURE(ec)) break;
            if (ms == targetMs) return (int32_t)max;
            if (ms < targetMs) break;
            min = max;
            max *= 2;
            if (max < INT32_MIN) ec = U_ERR_ILLEGAL_ARGUMENT;
        }
        while (U_SUCCESS(ec) && min - max > 1) {
            const int64_t t = min + (max - min) / 2;
            setTimeInMillis(startMs, ec);
            add(field, (int32_t)t, ec);
            const double ms = getTimeInMillis(ec);
            if (U_FAILURE(ec)) break;
            if (ms == targetMs) return (int32_t)t;
            if (ms < targetMs) {
                max = t;
            } else {
                min = t;
            }
        }
    }
    if (U_FAILURE(ec)) return 0;
    // There was no exact match, so the calendar is moved to the last count that does not pass the
    // target.
    setTimeInMillis(startMs, ec);
    add(field, (int32_t)min, ec);
    return U_SUCCESS(ec) ? (int32_t)min : 0;
}

// ---- zone and settings ----

void Calendar::adoptTimeZone(TimeZone* zone) {
    // Takes ownership of `zone`; null is ignored, because getTimeZone needs one to refer to. A
    // known time is kept and its fields are recomputed, while set fields that have no time yet
    // will be read in the new zone.
    if (zone == nullptr) return;
    delete fZone;
    fZone = zone;
    fAreFieldsSet = FALSE;
}

void Calendar::setTimeZone(const TimeZone& zone) {
    TimeZone* copy = zone.clone();
    if (copy != nullptr) adoptTimeZone(copy);
}

const TimeZone& Calendar::getTimeZone() const { return *fZone; }

TimeZone* Calendar::orphanTimeZone() {
    TimeZone* replacement = TimeZone::createDefault();
    if (replacement == nullptr) return nullptr;  // keep the zone rather than be left with none
    // The caller becomes the owner of the old zone. The calendar goes on with the default zone, so
    // its fields have to be recomputed.
    TimeZone* z = fZone;
    fZone = replacement;
    fAreFieldsSet = FALSE;
    return z;
}

void Calendar::setLenient(UBool lenient) { fLenient = lenient; }

void Calendar::setFirstDayOfWeek(UCalendarDaysOfWeek value) {
    // Values outside Sunday to Saturday are ignored. A change affects just the week fields, but
    // one flag covers the fields as a whole, so they are recomputed together.
    if (fFirstDayOfWeek != value && value >= UCAL_SUNDAY && value <= UCAL_SATURDAY) {
        fFirstDayOfWeek = value;
        fAreFieldsSet = FALSE;
    }
}

UCalendarDaysOfWeek Calendar::getFirstDayOfWeek(UErrorCode&) const { return fFirstDayOfWeek; }

void Calendar::setMinimalDaysInFirstWeek(uint8_t value) {
    // Pinned to 1 to 7 rather than refused: 0 becomes 1 and 9 becomes 7.
    if (value < 1) value = 1;
    if (value > 7) value = 7;
    if (fMinimalDaysInFirstWeek != value) {
        fMinimalDaysInFirstWeek = value;
        fAreFieldsSet = FALSE;
    }
}

// ---- limits ----

int32_t Calendar::getMinimum(EDateFields field) const { return getLimit((UCalendarDateFields)field, LIMIT_MINIMUM); }
int32_t Calendar::getMinimum(UCalendarDateFields field) const { return getLimit(field, LIMIT_MINIMUM); }
int32_t Calendar::getMaximum(EDateFields field) const { return getLimit((UCalendarDateFields)field, LIMIT_MAXIMUM); }
int32_t Calendar::getMaximum(UCalendarDateFields field) const { return getLimit(field, LIMIT_MAXIMUM); }
int32_t Calendar::getGreatestMinimum(EDateFields field) const {
    return getLimit((UCalendarDateFields)field, LIMIT_GREATEST_MINIMUM);
}
int32_t Calendar::getGreatestMinimum(UCalendarDateFields field) const { return getLimit(field, LIMIT_GREATEST_MINIMUM); }
int32_t Calendar::getLeastMaximum(EDateFields field) const {
    return getLimit((UCalendarDateFields)field, LIMIT_LEAST_MAXIMUM);
}
int32_t Calendar::getLeastMaximum(UCalendarDateFields field) const { return getLimit(field, LIMIT_LEAST_MAXIMUM); }

// Answers from kCalendarLimits for the fields listed and asks the subclass for the others. The
// week of the month is worked out here, since it depends on the week settings of the object. A
// field number out of range gives -1.
int32_t Calendar::getLimit(UCalendarDateFields field, ELimitType limitType) const {
    if (field < 0 || field >= UCAL_FIELD_COUNT) return -1;
    switch (field) {
        case UCAL_DAY_OF_WEEK:
        case UCAL_AM_PM:
        case UCAL_HOUR:
        case UCAL_HOUR_OF_DAY:
        case UCAL_MINUTE:
        case UCAL_SECOND:
        case UCAL_MILLISECOND:
        case UCAL_ZONE_OFFSET:
        case UCAL_DST_OFFSET:
        case UCAL_DOW_LOCAL:
        case UCAL_JULIAN_DAY:
        case UCAL_MILLISECONDS_IN_DAY:
        case UCAL_IS_LEAP_MONTH:
            return kCalendarLimits[field][limitType];
        case UCAL_WEEK_OF_MONTH: {
            // Week 0 needs a first partial week that is too short to count, and a minimum of one
            // day rules that out.
            if (limitType == LIMIT_MINIMUM) return getMinimalDaysInFirstWeek() == 1 ? 1 : 0;
            if (limitType == LIMIT_GREATEST_MINIMUM) return 1;
            const int32_t minDaysInFirst = getMinimalDaysInFirstWeek();
            const int32_t daysInMonth = handleGetLimit(UCAL_DAY_OF_MONTH, limitType);
            // With 4 days required and months of 28 to 31 days, the least maximum is (28 + 3) / 7
            // = 4 and the maximum is (31 + 6 + 3) / 7 = 5.
            return limitType == LIMIT_LEAST_MAXIMUM ? (daysInMonth + (7 - minDaysInFirst)) / 7
                                                    : (daysInMonth + 6 + (7 - minDaysInFirst)) / 7;
        }
        default:
            return handleGetLimit(field, limitType);
    }
}

int32_t Calendar::getActualMinimum(UCalendarDateFields field, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    int32_t fieldValue = getGreatestMinimum(field);
    const int32_t endValue = getMinimum(field);
    // Equal limits leave nothing to search for, so no clone is made.
    if (fieldValue == endValue) return fieldValue;
    Calendar* work = clone();
    if (work == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    work->setLenient(TRUE);
    // The last value that reads back as itself, going down from the greatest minimum.
    int32_t result = fieldValue;
    do {
        work->set(field, fieldValue);
        // The clone is lenient, so a value that does not occur is carried into another date and
        // reads back as something else, which ends the search.
        if (work->get(field, status) != fieldValue || U_FAILURE(status)) break;
        result = fieldValue;
        fieldValue--;
    } while (fieldValue >= endValue);
    delete work;
    return U_SUCCESS(status) ? result : 0;
}

int32_t Calendar::getActualMaximum(UCalendarDateFields field, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    int32_t result;
    switch (field) {
        case UCAL_DATE:
        case UCAL_DAY_OF_YEAR: {
            Calendar* cal = clone();
            if (cal == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                return 0;
            }
            cal->setLenient(TRUE);
            // Moves the clone to day 1 before year and month are read. A stored day 31 in a
            // shorter month would otherwise carry it into the next month, and the wrong length
            // would be returned.
            cal->prepareGetActual(field, FALSE, status);
            const int32_t eyear = cal->get(UCAL_EXTENDED_YEAR, status);
            result = field == UCAL_DATE ? cal->handleGetMonthLength(eyear, cal->get(UCAL_MONTH, status))
                                        : cal->handleGetYearLength(eyear);
            delete cal;
            break;
        }
        case UCAL_DAY_OF_WEEK:
        case UCAL_AM_PM:
        case UCAL_HOUR:
        case UCAL_HOUR_OF_DAY:
        case UCAL_MINUTE:
        case UCAL_SECOND:
        case UCAL_MILLISECOND:
        case UCAL_ZONE_OFFSET:
        case UCAL_DST_OFFSET:
        case UCAL_DOW_LOCAL:
        case UCAL_JULIAN_DAY:
        case UCAL_MILLISECONDS_IN_DAY:
            result = getMaximum(field);
            break;
        default:
            result = getActualHelper(field, getLeastMaximum(field), getMaximum(field), status);
            break;
    }
    return U_SUCCESS(status) ? result : 0;
}

void Calendar::prepareGetActual(UCalendarDateFields field, UBool isMinimum, UErrorCode& status) {
    set(UCAL_MILLISECONDS_IN_DAY, 0);
    // Puts the other fields on values that exist whatever `field` becomes, so that no carry
    // disturbs the test; the 1st, for example, exists in each month. The field itself is set last,
    // so its stamp is the newest.
    switch (field) {
        case UCAL_YEAR:
        case UCAL_EXTENDED_YEAR:
            set(UCAL_DAY_OF_YEAR, getGreatestMinimum(UCAL_DAY_OF_YEAR));
            break;
        case UCAL_YEAR_WOY:
            set(UCAL_WEEK_OF_YEAR, getGreatestMinimum(UCAL_WEEK_OF_YEAR));
            set(UCAL_DATE, getGreatestMinimum(UCAL_DATE));
            break;
        case UCAL_MONTH:
            set(UCAL_DATE, getGreatestMinimum(UCAL_DATE));
            break;
        // From the 1st and its weekday, each step of this field is a week later, on the 8th, 15th
        // and so on.
        case UCAL_DAY_OF_WEEK_IN_MONTH:
            set(UCAL_DATE, 1);
            set(UCAL_DAY_OF_WEEK, get(UCAL_DAY_OF_WEEK, status));  // the weekday of the 1st, now set
            break;
        case UCAL_WEEK_OF_MONTH:
        case UCAL_WEEK_OF_YEAR: {
            int32_t dow = fFirstDayOfWeek;
            // A week cut off by the end of a month or year keeps its first day inside, and one cut
            // off by the start keeps its last day, so the minimum is probed on the last day. With
            // Sunday (1) first that is (1 + 6) % 7 = 0, lifted to 7, Saturday.
            if (isMinimum) {
                dow = (dow + 6) % 7;  // the last day of the week
                if (dow < UCAL_SUNDAY) dow += 7;
            }
            set(UCAL_DAY_OF_WEEK, dow);
            break;
        }
        default:
            break;
    }
    set(field, getGreatestMinimum(field));
}

// Steps a clone one unit at a time from startValue towards endValue and returns the last value
// that read back as expected. If a week added to week 52 reads back as week 1, the result is 52.
int32_t Calendar::getActualHelper(UCalendarDateFields field, int32_t startValue, int32_t endValue,
                                  UErrorCode& status) const {
    if (startValue == endValue) return startValue;
    const int32_t delta = endValue > startValue ? 1 : -1;
    Calendar* work = clone();
    if (work == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    // Resolved before the switch to lenient mode, so a strict calendar with fields out of range
    // still reports its error.
    work->complete(status);
    work->setLenient(TRUE);
    work->prepareGetActual(field, delta < 0, status);
    work->set(field, startValue);
    if (work->get(field, status) != startValue && field != UCAL_WEEK_OF_MONTH && delta > 0) {
        delete work;
        return startValue;
    }
    int32_t result = startValue;
    do {
        work->add(field, delta, status);
        if (U_FAILURE(status) || work->get(field, status) != result + delta) break;
        result += delta;
    } while (result != endValue);
    delete work;
    return U_SUCCESS(status) ? result : 0;
}

// ---- week and weekend data ----

void Calendar::setWeekDataDefaults() {
    // The weekend runs from Saturday 00:00 to the end of Sunday, 86400000 being a full day in
    // milliseconds. These values stay in force when setWeekData finds no usable data.
    fFirstDayOfWeek = UCAL_SUNDAY;
    fMinimalDaysInFirstWeek = 1;
    fWeekendOnset = UCAL_SATURDAY;
    fWeekendOnsetMillis = 0;
    fWeekendCease = UCAL_SUNDAY;
    fWeekendCeaseMillis = 86400000;
}

void Calendar::recordLocales(const UResourceBundle* bundle) {
    UErrorCode status = U_OK;
    const char* valid = ures_getLocaleByType(bundle, ULOC_VALID_LOCALE, &status);
    const char* actual = ures_getLocaleByType(bundle, ULOC_ACTUAL_LOCALE, &status);
    if (U_FAILURE(status)) return;
    validLocale[0] = actualLocale[0] = 0;
    // An ID too long for its array leaves an empty string, not a shortened ID that would name
    // another locale.
    if (valid != nullptr && strlen(valid) < sizeof validLocale) strcpy(validLocale, valid);
    if (actual != nullptr && strlen(actual) < sizeof actualLocale) strcpy(actualLocale, actual);
}

void Calendar::setWeekData(const Locale& desiredLocale, const char* type, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    setWeekDataDefaults();
    // Territory data: a locale without a country (or whose script implies another one) takes the
    // country of its likely subtags.
    char minLocaleID[ULOC_FULLNAME_CAPACITY] = "";
    UErrorCode myStatus = U_OK;
    uloc_minimizeSubtags(desiredLocale.getName(), minLocaleID, (int32_t)sizeof minLocaleID, &myStatus);
    Locale min = Locale::createFromName(minLocaleID);
    Locale useLocale;
    // zh_Hant names no country, so its likely subtags (zh_Hant_TW) supply one and the week data of
    // TW apply. The second test is for a locale whose script is dropped in its minimized form.
    if (*desiredLocale.getCountry() == 0 || (*desiredLocale.getScript() != 0 && *min.getScript() == 0)) {
        char maxLocaleID[ULOC_FULLNAME_CAPACITY] = "";
        myStatus = U_OK;
        uloc_addLikelySubtags(desiredLocale.getName(), maxLocaleID, (int32_t)sizeof maxLocaleID, &myStatus);
        Locale max = Locale::createFromName(maxLocaleID);
        useLocale = Locale(max.getLanguage(), max.getCountry());
    } else {
        useLocale = desiredLocale;
    }
    // The locales the calendar reports come from its locale data. Without any (the data may hold
    // territory data before locale calendar data), the week data still applies: it belongs to
    // the territory, not to the month names.
    UErrorCode dataStatus = U_OK;
    CalendarData calData(useLocale, type, dataStatus);
    UResourceBundle* monthNames = calData.getByKey("monthNames", dataStatus);
    if (U_SUCCESS(dataStatus)) {
        recordLocales(monthNames);
    } else {
        setWarning(status, U_WARN_USING_FALLBACK);
        if (calData.getLocaleBundle() != nullptr) recordLocales(calData.getLocaleBundle());
    }
    // Missing week data gets a status of its own: the defaults stay, the caller sees a warning,
    // and construction goes on.
    UErrorCode weekStatus = U_OK;
    UResourceBundle* weekData = openSupplementalRegion("weekData", useLocale.getCountry(), weekStatus);
    if (U_FAILURE(weekStatus)) {
        setWarning(status, U_WARN_USING_FALLBACK);
        return;
    }
    int32_t length = 0;
    const int32_t* v = ures_getIntVector(weekData, &length, &weekStatus);
    ures_close(weekData);
    // The six numbers are the first day, the minimal days, then day and millisecond of the
    // weekend's start and of its end. They are taken over together or not at all, so a bad value
    // leaves the defaults whole.
    if (U_SUCCESS(weekStatus) && length == 6 && v[0] >= UCAL_SUNDAY && v[0] <= UCAL_SATURDAY && v[1] >= 1 &&
        v[1] <= 7 && v[2] >= UCAL_SUNDAY && v[2] <= UCAL_SATURDAY && v[4] >= UCAL_SUNDAY && v[4] <= UCAL_SATURDAY &&
        v[3] >= 0 && v[3] <= 86400000 && v[5] >= 0 && v[5] <= 86400000) {
        fFirstDayOfWeek = (UCalendarDaysOfWeek)v[0];
        fMinimalDaysInFirstWeek = (uint8_t)v[1];
        fWeekendOnset = (UCalendarDaysOfWeek)v[2];
        fWeekendOnsetMillis = v[3];
        fWeekendCease = (UCalendarDaysOfWeek)v[4];
        fWeekendCeaseMillis = v[5];
    } else {
        setFailure(status, U_ERR_INVALID_FORMAT);
    }
}

Locale Calendar::getLocale(ULocDataLocaleType type, UErrorCode& status) const {
    const char* id = getLocaleID(type, status);
    return U_SUCCESS(status) && id != nullptr ? Locale::createFromName(id) : Locale::getRoot();
}

const char* Calendar::getLocaleID(ULocDataLocaleType type, UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    switch (type) {
        case ULOC_ACTUAL_LOCALE:
            // Points into this calendar, so the string is valid no longer than the object and
            // changes when its week data is set again.
            return actualLocale;
        case ULOC_VALID_LOCALE:
            return validLocale;
        default:
            status = U_ERR_ILLEGAL_ARGUMENT;
            return nullptr;
    }
}

UCalendarWeekdayType Calendar::getDayOfWeekType(UCalendarDaysOfWeek dayOfWeek, UErrorCode& status) const {
    if (U_FAILURE(status)) return UCAL_WEEKDAY;
    if (dayOfWeek < UCAL_SUNDAY || dayOfWeek > UCAL_SATURDAY) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return UCAL_WEEKDAY;
    }
    if (fWeekendOnset < fWeekendCease) {
        if (dayOfWeek < fWeekendOnset || dayOfWeek > fWeekendCease) return UCAL_WEEKDAY;
    } else {
        if (dayOfWeek > fWeekendCease && dayOfWeek < fWeekendOnset) return UCAL_WEEKDAY;
    }
    // A start at 0 makes the whole day weekend, and an end at 0 means the weekend was over before
    // the day began. With the defaults, Sunday ends at 86400000 and is reported as
    // UCAL_WEEKEND_CEASE.
    if (dayOfWeek == fWeekendOnset) return fWeekendOnsetMillis == 0 ? UCAL_WEEKEND : UCAL_WEEKEND_ONSET;
    if (dayOfWeek == fWeekendCease) return fWeekendCeaseMillis == 0 ? UCAL_WEEKDAY : UCAL_WEEKEND_CEASE;
    return UCAL_WEEKEND;
}

int32_t Calendar::getWeekendTransition(UCalendarDaysOfWeek dayOfWeek, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    // Only the days on which the weekend starts or ends have a transition time; another day is an
    // error, even one inside the weekend.
    if (dayOfWeek == fWeekendOnset) return fWeekendOnsetMillis;
    if (dayOfWeek == fWeekendCease) return fWeekendCeaseMillis;
    status = U_ERR_ILLEGAL_ARGUMENT;
    return 0;
}

UBool Calendar::isWeekend(UDate date, UErrorCode& status) const {
    if (U_FAILURE(status)) return FALSE;
    // Works on a clone, so that the time of this calendar stays as it is.
    Calendar* work = clone();
    if (work == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return FALSE;
    }
    work->setTime(date, status);
    UBool result = U_SUCCESS(status) && work->isWeekend();
    delete work;
    return result;
}

UBool Calendar::isWeekend() const {
    UErrorCode status = U_OK;
    const UCalendarDaysOfWeek dow = (UCalendarDaysOfWeek)get(UCAL_DAY_OF_WEEK, status);
    const UCalendarWeekdayType type = getDayOfWeekType(dow, status);
    if (U_FAILURE(status)) return FALSE;
    switch (type) {
        case UCAL_WEEKDAY:
            return FALSE;
        case UCAL_WEEKEND:
            return TRUE;
        case UCAL_WEEKEND_ONSET:
        case UCAL_WEEKEND_CEASE: {
            const int32_t millisInDay = internalGet(UCAL_MILLISECONDS_IN_DAY);
            const int32_t transition = getWeekendTransition(dow, status);
            if (U_FAILURE(status)) return FALSE;
            // The moment of the start belongs to the weekend, the moment of the end does not. With
            // the default end of 86400000 each moment of Sunday lies below it and counts as
            // weekend.
            return type == UCAL_WEEKEND_ONSET ? millisInDay >= transition : millisInDay < transition;
        }
    }
    return FALSE;
}

// ---- calendar types and the factory ----

const char* const* Calendar::getCalendarTypes(int32_t* count) {
    if (count != nullptr) *count = kCalTypeCount;
    return kCalTypes;
}

int32_t Calendar::getCalendarTypeForLocale(const char* locid) {
    UErrorCode status = U_OK;
    char canonical[256];
    uloc_canonicalize(locid, canonical, (int32_t)sizeof canonical, &status);
    // The function has no status to report with, so failures end in 0, "gregorian".
    if (U_FAILURE(status) || status == U_WARN_STRING_NOT_TERMINATED) return 0;
    char keyword[kMaxTypeLength + 1];
    status = U_OK;
    int32_t length = uloc_getKeywordValue(canonical, "calendar", keyword, (int32_t)sizeof keyword, &status);
    // A keyword with a known type decides. An unknown or overlong one is passed over, and the
    // preference of the region is used instead.
    if (U_SUCCESS(status) && length > 0 && length <= kMaxTypeLength && status != U_WARN_STRING_NOT_TERMINATED) {
        int32_t code = typeCodeOf(keyword);
        if (code >= 0) return code;
    }
    char region[ULOC_COUNTRY_CAPACITY];
    status = U_OK;
    regionOf(canonical, region, (int32_t)sizeof region, status);
    if (U_FAILURE(status)) return 0;
    UResourceBundle* order = openSupplementalRegion("calendarPreferenceData", region, status);
    int32_t len = 0;
    // The first entry is the type the region prefers. The string is used in place and extracted
    // below, so the bundle must stay open until then.
    const UChar* first = ures_getStringByIndex(order, 0, &len, &status);
    int32_t code = 0;
    if (U_SUCCESS(status) && len <= kMaxTypeLength) {
        char name[kMaxTypeLength + 1];
        UnicodeString(TRUE, first, len).extract(0, len, name, (int32_t)sizeof name, US_INV);
        code = typeCodeOf(name);
        if (code < 0) code = 0;
    }
    ures_close(order);
    return code;
}

// Case numbers are positions in kCalTypes, so inserting a type in the middle of that table would
// shift the later cases. Codes 0 and 13 have no case and make a GregorianCalendar. The caller owns
// the result, which is null when the status is a failure.
Calendar* Calendar::createStandardCalendar(int32_t typeCode, const Locale& locale, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (typeCode < 0 || typeCode >= kCalTypeCount) {
        status = U_ERR_UNSUPPORTED;
        return nullptr;
    }
    Calendar* cal = nullptr;
    switch (typeCode) {
        case 1:
            cal = new JapaneseCalendar(locale, status);
            break;
        case 2:
            cal = new BuddhistCalendar(locale, status);
            break;
        case 3:
            cal = new TaiwanCalendar(locale, status);
            break;
        case 4:
            cal = new PersianCalendar(locale, status);
            break;
        case 5:
            cal = new IslamicCalendar(locale, status, IslamicCalendar::CIVIL);
            break;
        case 6:
            cal = new IslamicCalendar(locale, status, IslamicCalendar::ASTRONOMICAL);
            break;
        case 7:
            cal = new HebrewCalendar(locale, status);
            break;
        case 8:
            cal = new ChineseCalendar(locale, status);
            break;
        case 9:
            cal = new IndianCalendar(locale, status);
            break;
        case 10:
            cal = new CopticCalendar(locale, status);
            break;
        case 11:
            cal = new EthiopicCalendar(locale, status, EthiopicCalendar::AMETE_MIHRET_ERA);
            break;
        case 12:
            cal = new EthiopicCalendar(locale, status, EthiopicCalendar::AMETE_ALEM_ERA);
            break;
        default:  // "gregorian" and "iso8601"
            cal = new GregorianCalendar(locale, status);
            break;
    }
    if (cal == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (U_FAILURE(status)) {
        delete cal;
        return nullptr;
    }
    // ISO 8601 weeks begin on Monday and week 1 has at least 4 days in the year, so the
    // territory's week rules from the constructor are replaced.
    if (typeCode == kISO8601) {
        cal->setFirstDayOfWeek(UCAL_MONDAY);
        cal->setMinimalDaysInFirstWeek(4);
    }
    return cal;
}

Calendar* Calendar::makeInstance(const Locale& locale, UErrorCode& status) {
    return createStandardCalendar(getCalendarTypeForLocale(locale.getName()), locale, status);
}

// The calendar service: created by the first registration, freed by the clean-up table.
namespace {

const char16_t kCalendarKeywordPrefix[] = u"@calendar=";

// Answers with a string, not a calendar: createInstance reads the "@calendar=TYPE" it returns and
// asks the service again, and BasicCalendarFactory then builds the calendar.
class DefaultCalendarFactory : public ORVResourceBundleFactory {
public:
    DefaultCalendarFactory() : ORVResourceBundleFactory() {}
    virtual ~DefaultCalendarFactory() override {}
    ORV_DECLARE_RTTI

    // The lookup runs on the locale without keywords; the type comes from the locale asked
    // for, so that its "@calendar=" or "-u-ca-" still decides.
    virtual UObject* create(const ORVServiceKey& key, const ORVService* service, UErrorCode& status) const override {
        UObject* result = ORVResourceBundleFactory::create(key, service, status);
        if (result == nullptr || U_FAILURE(status)) return result;
        Locale requested;
        static_cast<const LocaleKey&>(key).canonicalLocale(requested);
        // The cast relies on handleCreate, which makes a UnicodeString. A change of that type must
        // be made in both places.
        UnicodeString* id = static_cast<UnicodeString*>(result);
        id->setTo(UnicodeString(kCalendarKeywordPrefix));
        id->append(UnicodeString(kCalTypes[Calendar::getCalendarTypeForLocale(requested.getName())], -1, US_INV));
        return result;
    }

protected:
    // The answer is the locale ID of the locale's calendar type, which the second lookup
    // turns into a calendar.
    virtual UObject* handleCreate(const Locale& loc, int32_t, const ORVService*, UErrorCode& status) const override {
        UnicodeString* result = new UnicodeString(kCalendarKeywordPrefix);
        if (result == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        result->append(UnicodeString(kCalTypes[Calendar::getCalendarTypeForLocale(loc.getName())], -1, US_INV));
        return result;
    }
};

class BasicCalendarFactory : public LocaleKeyFactory {
public:
    BasicCalendarFactory() : LocaleKeyFactory(LocaleKeyFactory::INVISIBLE) {}
    virtual ~BasicCalendarFactory() override {}
    ORV_DECLARE_RTTI

    virtual UObject* create(const ORVServiceKey& key, const ORVService*, UErrorCode& status) const override {
        if (U_FAILURE(status)) return nullptr;
        const LocaleKey& lkey = static_cast<const LocaleKey&>(key);
        UnicodeString current;
        lkey.currentID(current);
        const UnicodeString prefix(kCalendarKeywordPrefix);
        // An ID of another form gets null, meaning that this factory has no answer; the same goes
        // for a type that is too long or not in the table.
        if (!current.startsWith(prefix)) return nullptr;
        char type[kMaxTypeLength + 1];
        const int32_t length = current.length() - prefix.length();
        if (length <= 0 || length > kMaxTypeLength) return nullptr;
        current.extract(prefix.length(), length, type, (int32_t)sizeof type, US_INV);
        const int32_t code = typeCodeOf(type);
        if (code < 0) return nullptr;
        Locale canonicalLocale;
        lkey.canonicalLocale(canonicalLocale);
        return Calendar::createStandardCalendar(code, canonicalLocale, status);
    }

    virtual void updateVisibleIDs(UHashtable& result, UErrorCode& status) const override {
        for (int32_t i = 0; U_SUCCESS(status) && i < kCalTypeCount; ++i) {
            UnicodeString* id = new UnicodeString(u"calendar=");
            if (id == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            id->append(UnicodeString(kCalTypes[i], -1, US_INV));
            uhash_put(&result, id, (void*)this, &status);
        }
    }
};

ORV_DEFINE_RTTI(DefaultCalendarFactory)
ORV_DEFINE_RTTI(BasicCalendarFactory)

}  // namespace

class CalendarService : public ORVLocaleService {
public:
    CalendarService() : ORVLocaleService(UnicodeString(u"Calendar")) {
        UErrorCode status = U_OK;
        // The first factory turns type IDs into calendars, the second turns locales into type IDs;
        // createInstance needs both for a locale that has no calendar of its own registered.
        registerFactory(new BasicCalendarFactory(), status);
        registerFactory(new DefaultCalendarFactory(), status);
    }
    virtual ~CalendarService() override {}

    virtual UObject* cloneInstance(const UObject* instance) const override {
        // The service deals in two kinds of object, type strings and calendars, and the class ID
        // tells which clone to call.
        if (instance->getDynamicClassID() == UnicodeString::getStaticClassID()) {
            return static_cast<const UnicodeString*>(instance)->clone();
        }
        return static_cast<const Calendar*>(instance)->clone();
    }

    virtual UBool isDefault() const override { return countFactories() == 1; }

    ORV_DECLARE_RTTI

protected:
    virtual UObject* handleDefault(const ORVServiceKey& key, UnicodeString*, UErrorCode& status) const override {
        const LocaleKey& lkey = static_cast<const LocaleKey&>(key);
        Locale loc;
        lkey.currentLocale(loc);
        return new GregorianCalendar(loc, status);
    }
};

ORV_DEFINE_RTTI(CalendarService)

static std::atomic<CalendarService*> gService(nullptr);

static UBool calendar_cleanup() {
    // exchange empties the pointer as it reads it, so a repeated clean-up deletes null and a later
    // registration starts a new service.
    delete gService.exchange(nullptr);
    return TRUE;
}

static CalendarService* getCalendarService(UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    // Fast path without the lock. The acquire load pairs with the release store below, so a thread
    // that sees the pointer also sees the finished service.
    CalendarService* service = gService.load(std::memory_order_acquire);
    if (service != nullptr) return service;
    // Built before the lock is taken, so two threads may each build one. The first to store its
    // service wins; the other deletes its own and returns the stored one.
    CalendarService* created = new CalendarService();
    if (created == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The clean-up table takes the global mutex itself, so it is told before the lock is held;
    // registering again, or with no service yet, is harmless.
    ucln_i18n_registerCleanup(UCLN_I18N_CALENDAR, calendar_cleanup);
    {
        Mutex lock;
        service = gService.load(std::memory_order_acquire);
        if (service == nullptr) {
            gService.store(created, std::memory_order_release);
            return created;
        }
    }
    delete created;
    return service;
}

URegistryKey Calendar::registerFactory(ORVServiceFactory* toAdopt, UErrorCode& status) {
    // The first call brings the service into being, and from then on createInstance goes through
    // it instead of makeInstance.
    CalendarService* service = getCalendarService(status);
    if (service == nullptr) {
        // The factory is adopted by the call itself, so it is deleted when there is no service to
        // take it.
        delete toAdopt;
        return nullptr;
    }
    return service->registerFactory(toAdopt, status);
}

UBool Calendar::unregister(URegistryKey key, UErrorCode& status) {
    CalendarService* service = getCalendarService(status);
    return service != nullptr && service->unregister(key, status);
}

Calendar* Calendar::createInstance(UErrorCode& success) {
    return createInstance(TimeZone::createDefault(), Locale::getDefault(), success);
}

Calendar* Calendar::createInstance(TimeZone* zone, UErrorCode& success) {
    return createInstance(zone, Locale::getDefault(), success);
}

Calendar* Calendar::createInstance(const TimeZone& zone, UErrorCode& success) {
    return createInstance(zone.clone(), Locale::getDefault(), success);
}

Calendar* Calendar::createInstance(const Locale& aLocale, UErrorCode& success) {
    return createInstance(TimeZone::createDefault(), aLocale, success);
}

Calendar* Calendar::createInstance(const TimeZone& zone, const Locale& aLocale, UErrorCode& success) {
    // A clone that could not be made arrives as null and is reported there as
    // U_ERR_MEMORY_ALLOCATION.
    return createInstance(zone.clone(), aLocale, success);
}

// Adopts `zone`: each way out deletes it or hands it to the calendar. The calendar returned is set
// to the current time and belongs to the caller.
Calendar* Calendar::createInstance(TimeZone* zone, const Locale& aLocale, UErrorCode& success) {
    if (U_FAILURE(success)) {
        delete zone;
        return nullptr;
    }
    if (zone == nullptr) {
        success = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    Calendar* c = nullptr;
    // Loaded without creating one: until something is registered there is no service, and the
    // calendar is built directly.
    CalendarService* service = gService.load(std::memory_order_acquire);
    if (service != nullptr) {
        Locale actualLoc;
        UObject* u = service->get(aLocale, LocaleKey::KIND_ANY, &actualLoc, success);
        if (U_FAILURE(success) || u == nullptr) {
            delete zone;
            delete u;
            if (U_SUCCESS(success)) success = U_ERR_INTERNAL;
            return nullptr;
        }
        if (u->getDynamicClassID() == UnicodeString::getStaticClassID()) {
            // "@calendar=TYPE": ask again for that type.
            const UnicodeString& str = *static_cast<const UnicodeString*>(u);
            char tmp[200];
            const int32_t len = str.length();
            if (len >= (int32_t)sizeof tmp) {
                delete u;
                delete zone;
                success = U_ERR_INTERNAL;
                return nullptr;
            }
            // Copied as ASCII: '@' lies outside the invariant set, which extract would replace.
            for (int32_t i = 0; i < len; ++i) {
                const char16_t ch = str.charAt(i);
                tmp[i] = ch < 0x80 ? (char)ch : '?';
            }
            tmp[len] = 0;
            delete u;
            const Locale typeLocale = Locale::createFromName(tmp);
            u = service->get(typeLocale, LocaleKey::KIND_ANY, &actualLoc, success);
            if (U_FAILURE(success) || u == nullptr) {
                delete zone;
                delete u;
                if (U_SUCCESS(success)) success = U_ERR_INTERNAL;
                return nullptr;
            }
            // A second string means that the type ID led to no calendar; it ends in an error here
            // instead of another round.
            if (u->getDynamicClassID() == UnicodeString::getStaticClassID()) {
                delete u;
                delete zone;
                success = U_ERR_MISSING_RESOURCE;
                return nullptr;
            }
            c = static_cast<Calendar*>(u);
            // The calendar was built for a locale ID that holds just the type, so its week rules
            // are set again from the locale asked for.
            c->setWeekData(aLocale, c->getType(), success);
            char keyword[kMaxTypeLength + 1];
            UErrorCode keywordStatus = U_OK;
            typeLocale.getKeywordValue("calendar", keyword, (int32_t)sizeof keyword, keywordStatus);
            // setWeekData has just put the territory's rules over those of createStandardCalendar,
            // so the ISO ones are set once more.
            if (U_SUCCESS(keywordStatus) && strcmp(keyword, "iso8601") == 0) {
                c->setFirstDayOfWeek(UCAL_MONDAY);
                c->setMinimalDaysInFirstWeek(4);
            }
        } else {
            // A factory gave a finished calendar for the locale; its week settings are left alone,
            // and just zone and time are set below.
            c = static_cast<Calendar*>(u);
        }
    } else {
        c = makeInstance(aLocale, success);
        if (U_FAILURE(success) || c == nullptr) {
            delete c;
            delete zone;
            if (U_SUCCESS(success)) success = U_ERR_INTERNAL;
            return nullptr;
        }
    }
    // From here the calendar owns the zone, so the failure path below deletes the calendar alone.
    c->adoptTimeZone(zone);
    c->setTimeInMillis(getNow(), success);
    if (U_FAILURE(success)) {
        delete c;
        return nullptr;
    }
    return c;
}

const Locale* Calendar::getAvailableLocales(int32_t& count) { return Locale::getAvailableLocales(count); }

namespace {

// Holds copies of up to 32 names in the order they were added, so it does not depend on the
// resource bundle they came from, which is closed before the enumeration is returned.
class KeywordValuesEnumeration : public StringEnumeration {
public:
    KeywordValuesEnumeration() : count_(0), pos_(0) {}
    UBool add(const char* name) {
        if (count_ >= kMax) return FALSE;
        // Duplicates are dropped, so a type from the region's list keeps its place when the full
        // table is added after it.
        for (int32_t i = 0; i < count_; ++i) {
            if (strcmp(names_[i], name) == 0) return TRUE;
        }
        size_t length = strlen(name);
        if (length >= sizeof names_[0]) return TRUE;  // cannot be a calendar type
        memcpy(names_[count_++], name, length + 1);
        return TRUE;
    }
    virtual int32_t count(UErrorCode& status) const override { return U_FAILURE(status) ? 0 : count_; }
    virtual const char* next(int32_t* resultLength, UErrorCode& status) override {
        if (U_FAILURE(status) || pos_ >= count_) {
            if (resultLength != nullptr) *resultLength = 0;
            return nullptr;
        }
        const char* s = names_[pos_++];
        if (resultLength != nullptr) *resultLength = (int32_t)strlen(s);
        return s;
    }
    virtual const UnicodeString* snext(UErrorCode& status) override {
        int32_t length = 0;
        const char* s = next(&length, status);
        return s == nullptr ? nullptr : setChars(s, length, status);
    }
    virtual void reset(UErrorCode& status) override {
        if (U_SUCCESS(status)) pos_ = 0;
    }
    virtual StringEnumeration* clone() const override {
        KeywordValuesEnumeration* e = new KeywordValuesEnumeration();
        if (e == nullptr) return nullptr;
        memcpy(e->names_, names_, sizeof names_);
        e->count_ = count_;
        // The clone goes on from the same position, not from the start.
        e->pos_ = pos_;
        return e;
    }
    ORV_DECLARE_RTTI

private:
    enum { kMax = 32 };
    char names_[kMax][kMaxTypeLength + 1];
    int32_t count_;
    int32_t pos_;
};

ORV_DEFINE_RTTI(KeywordValuesEnumeration)

}  // namespace

StringEnumeration* Calendar::getKeywordValuesForLocale(const char* key, const Locale& locale, UBool commonlyUsed,
                                                       UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (key == nullptr || strcmp(key, "calendar") != 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    char region[ULOC_COUNTRY_CAPACITY];
    regionOf(locale.getName(), region, (int32_t)sizeof region, status);
    UResourceBundle* order = openSupplementalRegion("calendarPreferenceData", region, status);
    if (U_FAILURE(status)) return nullptr;
    KeywordValuesEnumeration* values = new KeywordValuesEnumeration();
    if (values == nullptr) {
        ures_close(order);
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    const int32_t size = ures_getSize(order);
    for (int32_t i = 0; U_SUCCESS(status) && i < size; ++i) {
        int32_t len = 0;
        const UChar* s = ures_getStringByIndex(order, i, &len, &status);
        // An overlong name is skipped, while a failed read ends the loop through its condition.
        if (U_FAILURE(status) || len > kMaxTypeLength) continue;
        char name[kMaxTypeLength + 1];
        UnicodeString(TRUE, s, len).extract(0, len, name, (int32_t)sizeof name, US_INV);
        values->add(name);
    }
    ures_close(order);
    if (!commonlyUsed) {
        // The region's types stand first, in order of preference, and the other known types
        // follow. "iso8601" is not appended, so it appears only if the region lists it.
        for (int32_t i = 0; i < kCalTypeCount; ++i) {
            if (i != kISO8601) values->add(kCalTypes[i]);
        }
    }
    if (U_FAILURE(status)) {
        delete values;
        return nullptr;
    }
    return values;
}

ORV_NAMESPACE_END
