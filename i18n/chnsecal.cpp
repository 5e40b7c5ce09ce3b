// ChineseCalendar; see chnsecal.h.
//
// The shared astronomer (in static storage) is used only under its own mutex; the solstice and
// new-year caches are CalendarCaches, freed by the Chinese clean-up slot with the table of
// solstice years; the astronomical slot resets the astronomer.
#include "chnsecal.h"

#include <math.h>

#include "astro.h"
#include "calcentury.h"
#include "gregoimp.h"
#include "putil.h"
#include "ucln_in.h"
#include "umutex.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(ChineseCalendar)

namespace {

const int32_t kLimits[UCAL_FIELD_COUNT][4] = {
    {1, 1, 83333, 83333},                              // ERA
    {1, 1, 60, 60},                                    // YEAR
    {0, 0, 11, 11},                                    // MONTH
    {1, 1, 50, 55},                                    // WEEK_OF_YEAR
    {-1, -1, -1, -1},                                  // WEEK_OF_MONTH
    {1, 1, 29, 30},                                    // DATE
    {1, 1, 353, 385},                                  // DAY_OF_YEAR
    {-1, -1, -1, -1},                                  // DAY_OF_WEEK
    {-1, -1, 5, 5},                                    // DAY_OF_WEEK_IN_MONTH
    {-1, -1, -1, -1},                                  // AM_PM
    {-1, -1, -1, -1},                                  // HOUR
    {-1, -1, -1, -1},                                  // HOUR_OF_DAY
    {-1, -1, -1, -1},                                  // MINUTE
    {-1, -1, -1, -1},                                  // SECOND
    {-1, -1, -1, -1},                                  // MILLISECOND
    {-1, -1, -1, -1},                                  // ZONE_OFFSET
    {-1, -1, -1, -1},                                  // DST_OFFSET
    {-5000000, -5000000, 5000000, 5000000},            // YEAR_WOY
    {-1, -1, -1, -1},                                  // DOW_LOCAL
    {-5000000, -5000000, 5000000, 5000000},            // EXTENDED_YEAR
    {-1, -1, -1, -1},                                  // JULIAN_DAY
    {-1, -1, -1, -1},                                  // MILLISECONDS_IN_DAY
    {0, 0, 1, 1},                                      // IS_LEAP_MONTH
};

const double kChinaOffset = 8 * 3600000.0;  // China standard time, UTC+8
const int32_t kChineseEpochYear = -2636;    // Gregorian year of extended year 0
const double kSynodicGap = 25;              // days past a new moon that surely fall in its month
const double kSynodic = CalendarAstronomer::SYNODIC_MONTH;
const int32_t kMaxMonthSteps = 40;          // bound on month walks (a year has at most 13)

UMutex gAstroLock;
CalendarAstronomer* gAstro = nullptr;
CalendarCache* gWinterSolsticeCache = nullptr;
CalendarCache* gNewYearCache = nullptr;

// The months of one solstice year (from the winter solstice of gyear to that of gyear + 1):
// the new moon that starts each month, from the month holding the first solstice to the one
// after the month holding the second, and which of them lack a major solar term. Field
// computations within the year then need no astronomy. A small direct-mapped table keyed by
// gyear holds the recent years (bounded memory); it is guarded by its own mutex.
const int32_t kMaxYearMonths = 17;
struct SolsticeYear {
    UBool valid;
    int32_t gyear;
    int32_t count;                   // entries of moons[]
    int32_t moons[kMaxYearMonths];   // moons[1] is the first month after the solstice month
    UBool noTerm[kMaxYearMonths];    // the month starting at moons[i] has no major solar term
};
const int32_t kYearSlots = 64;
SolsticeYear gYears[kYearSlots];
UMutex gYearLock;

UBool calendar_chinese_cleanup() {
    CalendarCache::release(&gWinterSolsticeCache);
    CalendarCache::release(&gNewYearCache);
    Mutex lock(&gYearLock);
    for (SolsticeYear& y : gYears) y.valid = FALSE;
    return TRUE;
}

UBool calendar_astro_cleanup() {
    Mutex lock(&gAstroLock);
    gAstro = nullptr;  // static storage: nothing to free, the next use starts afresh
    return TRUE;
}

/**
 * The shared astronomer; the caller holds gAstroLock. It lives in static storage, so that no
 * field computation can fail for want of memory.
 */
CalendarAstronomer* astronomer() {
    static CalendarAstronomer storage;
    if (gAstro == nullptr) {
        storage.setTime(0);
        gAstro = &storage;
        ucln_i18n_registerCleanup(UCLN_I18N_ASTRO_CALENDAR, calendar_astro_cleanup);
    }
    return gAstro;
}

double daysToMillis(double days) { return days * kOneDay - kChinaOffset; }
double millisToDays(double millis) { return uprv_floor((millis + kChinaOffset) / kOneDay); }
int32_t clampToInt32(double v) {
    if (!(v == v)) return 0;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}
int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

CalendarCentury gCentury = ORV_CALENDAR_CENTURY_INIT;

Calendar* makeForCentury(UErrorCode& status) { return new ChineseCalendar(Locale("@calendar=chinese"), status); }

}  // namespace

const Calendar::UFieldResolutionTable ChineseCalendar::kChineseDatePrecedence[] = {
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
     {kResolveRemap | UCAL_DAY_OF_MONTH, UCAL_IS_LEAP_MONTH, kResolveStop},
     {kResolveStop}},
    {{UCAL_WEEK_OF_YEAR, kResolveStop},
     {UCAL_WEEK_OF_MONTH, kResolveStop},
     {UCAL_DAY_OF_WEEK_IN_MONTH, kResolveStop},
     {kResolveRemap | UCAL_DAY_OF_WEEK_IN_MONTH, UCAL_DAY_OF_WEEK, kResolveStop},
     {kResolveRemap | UCAL_DAY_OF_WEEK_IN_MONTH, UCAL_DOW_LOCAL, kResolveStop},
     {kResolveStop}},
    {{kResolveStop}}};

ChineseCalendar::ChineseCalendar(const Locale& aLocale, UErrorCode& success)
    : Calendar(TimeZone::createDefault(), aLocale, success), isLeapYear(FALSE) {
    setTimeInMillis(getNow(), success);
}

ChineseCalendar::ChineseCalendar(const ChineseCalendar& other) : Calendar(other), isLeapYear(other.isLeapYear) {}

ChineseCalendar& ChineseCalendar::operator=(const ChineseCalendar& right) {
    Calendar::operator=(right);
    isLeapYear = right.isLeapYear;
    return *this;
}

ChineseCalendar::~ChineseCalendar() {}

ChineseCalendar* ChineseCalendar::clone() const { return new ChineseCalendar(*this); }

const char* ChineseCalendar::getType() const { return "chinese"; }

int32_t ChineseCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    return kLimits[field][limitType];
}

const Calendar::UFieldResolutionTable* ChineseCalendar::getFieldResolutionTable() const {
    return kChineseDatePrecedence;
}

// ---- astronomy ----

int32_t ChineseCalendar::winterSolstice(int32_t gyear) const {
    UErrorCode status = U_OK;
    int32_t cached = CalendarCache::get(&gWinterSolsticeCache, gyear, status);
    if (cached != 0) return cached;
    // From December 1 the next solstice is the one of that December.
    const double ms = daysToMillis(Grego::fieldsToDay(gyear, UCAL_DECEMBER, 1));
    double solstice;
    {
        Mutex lock(&gAstroLock);
        CalendarAstronomer* astro = astronomer();
        astro->setTime(ms);
        solstice = astro->getSunTime(CalendarAstronomer::WINTER_SOLSTICE, TRUE);
    }
    cached = clampToInt32(millisToDays(solstice));
    ucln_i18n_registerCleanup(UCLN_I18N_CHINESE_CALENDAR, calendar_chinese_cleanup);
    CalendarCache::put(&gWinterSolsticeCache, gyear, cached, status);
    return cached;
}

/** The day of the new moon after (or before) the start of a day, by the astronomy. */
static int32_t astronomicalNewMoon(double days, UBool after) {
    Mutex lock(&gAstroLock);
    CalendarAstronomer* astro = astronomer();
    astro->setTime(daysToMillis(days));
    return clampToInt32(millisToDays(astro->getMoonTime(CalendarAstronomer::NEW_MOON, after)));
}

/**
 * The months of the solstice year of gyear, from the cache or computed (and cached); false
 * when the astronomy gives no usable shape (far outside the model's range).
 */
static UBool solsticeYear(const ChineseCalendar& cal, int32_t gyear, SolsticeYear& out) {
    const int32_t slot = (int32_t)(((uint32_t)gyear) % kYearSlots);
    {
        Mutex lock(&gYearLock);
        if (gYears[slot].valid && gYears[slot].gyear == gyear) {
            out = gYears[slot];
            return TRUE;
        }
    }
    const int32_t solsticeBefore = cal.winterSolstice(gyear);
    const int32_t solsticeAfter = cal.winterSolstice(gyear + 1);
    SolsticeYear y;
    y.valid = TRUE;
    y.gyear = gyear;
    y.count = 0;
    int32_t moon = astronomicalNewMoon((double)solsticeBefore + 1, FALSE);  // the month holding the solstice
    const int32_t lastMoon = astronomicalNewMoon((double)solsticeAfter + 1, FALSE);
    // Up to the month after the one holding the next solstice, so that every month of the
    // year has its successor for the solar-term test.
    while (y.count < kMaxYearMonths) {
        y.moons[y.count++] = moon;
        if (moon > lastMoon) break;
        const int32_t next = astronomicalNewMoon(moon + kSynodicGap, TRUE);
        if (next <= moon) return FALSE;
        moon = next;
    }
    if (y.count < 3 || y.moons[y.count - 2] != lastMoon) return FALSE;
    int32_t term = cal.majorSolarTerm(y.moons[0]);
    for (int32_t i = 0; i + 1 < y.count; ++i) {
        const int32_t nextTerm = cal.majorSolarTerm(y.moons[i + 1]);
        y.noTerm[i] = term == nextTerm;
        term = nextTerm;
    }
    y.noTerm[y.count - 1] = FALSE;  // not needed: no day of the year lies in it
    {
        Mutex lock(&gYearLock);
        gYears[slot] = y;
    }
    ucln_i18n_registerCleanup(UCLN_I18N_CHINESE_CALENDAR, calendar_chinese_cleanup);
    out = y;
    return TRUE;
}

int32_t ChineseCalendar::newMoonNear(double days, UBool after) const {
    // Whole days inside a cached solstice year are answered from its months.
    const double whole = uprv_floor(days);
    if (whole == days && whole > INT32_MIN / 2 && whole < INT32_MAX / 2) {
        const int32_t d = (int32_t)whole;
        int32_t gyear, gmonth, gdom, gdow;
        Grego::dayToFields(d, gyear, gmonth, gdom, gdow);
        for (int32_t y = gyear - 1; y <= gyear; ++y) {
            SolsticeYear table;
            if (!solsticeYear(*this, y, table)) continue;
            // A moon on either side of the day must be in the table, so none is missed.
            for (int32_t i = 1; i < table.count; ++i) {
                if (table.moons[i - 1] < d && table.moons[i] >= d) return after ? table.moons[i] : table.moons[i - 1];
            }
        }
    }
    return astronomicalNewMoon(days, after);
}

int32_t ChineseCalendar::synodicMonthsBetween(int32_t day1, int32_t day2) const {
    const double months = ((double)day2 - day1) / kSynodic;
    return clampToInt32(months >= 0 ? uprv_floor(months + 0.5) : -uprv_floor(-months + 0.5));
}

int32_t ChineseCalendar::majorSolarTerm(int32_t days) const {
    double longitude;
    {
        Mutex lock(&gAstroLock);
        CalendarAstronomer* astro = astronomer();
        astro->setTime(daysToMillis(days));
        longitude = astro->getSunLongitude();
    }
    // Term 1 begins at longitude 300 degrees (the Rain Water term), each term spans 30.
    int32_t term = ((int32_t)uprv_floor(6 * longitude / CalendarAstronomer::PI) + 2) % 12;
    if (term < 1) term += 12;
    return term;
}

UBool ChineseCalendar::hasNoMajorSolarTerm(int32_t newMoon) const {
    return majorSolarTerm(newMoon) == majorSolarTerm(newMoonNear(newMoon + kSynodicGap, TRUE));
}

UBool ChineseCalendar::isLeapMonthBetween(int32_t newMoon1, int32_t newMoon2) const {
    for (int32_t steps = 0; newMoon2 >= newMoon1 && steps < kMaxMonthSteps; ++steps) {
        if (hasNoMajorSolarTerm(newMoon2)) return TRUE;
        newMoon2 = newMoonNear(newMoon2 - kSynodicGap, FALSE);
    }
    return FALSE;
}

int32_t ChineseCalendar::newYear(int32_t gyear) const {
    UErrorCode status = U_OK;
    int32_t cached = CalendarCache::get(&gNewYearCache, gyear, status);
    if (cached != 0) return cached;
    const int32_t solsticeBefore = winterSolstice(gyear - 1);
    const int32_t solsticeAfter = winterSolstice(gyear);
    const int32_t newMoon1 = newMoonNear((double)solsticeBefore + 1, TRUE);  // the 11th month's successor
    const int32_t newMoon2 = newMoonNear(newMoon1 + kSynodicGap, TRUE);
    const int32_t newMoon11 = newMoonNear((double)solsticeAfter + 1, FALSE);
    if (synodicMonthsBetween(newMoon1, newMoon11) == 12 &&
        (hasNoMajorSolarTerm(newMoon1) || hasNoMajorSolarTerm(newMoon2))) {
        cached = newMoonNear(newMoon2 + kSynodicGap, TRUE);  // a leap 11th or 12th month comes first
    } else {
        cached = newMoon2;
    }
    ucln_i18n_registerCleanup(UCLN_I18N_CHINESE_CALENDAR, calendar_chinese_cleanup);
    CalendarCache::put(&gNewYearCache, gyear, cached, status);
    return cached;
}

void ChineseCalendar::computeChineseFields(int32_t days, int32_t gyear, int32_t gmonth, UBool setAllFields) {
    // The solstice year that holds the day.
    int32_t solsticeGyear = gyear;
    if (days < winterSolstice(gyear)) solsticeGyear = gyear - 1;

    int32_t month = 0, thisMoon = 0;
    UBool isLeapMonth = FALSE, fromTable = FALSE;
    SolsticeYear y;
    if (solsticeYear(*this, solsticeGyear, y) && days >= y.moons[0] && days < y.moons[y.count - 1]) {
        // The months of the year from its table: index 1 is the month after the solstice's.
        int32_t k = 0;
        while (k + 1 < y.count && y.moons[k + 1] <= days) ++k;
        const int32_t lastIndex = y.count - 2;  // the month holding the next solstice
        thisMoon = y.moons[k];
        isLeapYear = synodicMonthsBetween(y.moons[1], y.moons[lastIndex]) == 12;
        UBool leapBefore = FALSE;  // a month without a major term from index 1 up to k - 1
        for (int32_t i = 1; i < k; ++i) leapBefore = leapBefore || y.noTerm[i];
        month = synodicMonthsBetween(y.moons[1], thisMoon);
        if (isLeapYear && k >= 1 && (leapBefore || y.noTerm[k])) --month;
        isLeapMonth = isLeapYear && y.noTerm[k] && !leapBefore && k >= 1;
        if (k == 0) isLeapMonth = isLeapYear && y.noTerm[0];
        fromTable = TRUE;
    }
    if (!fromTable) {
        // Directly from the astronomy, month by month.
        int32_t solsticeBefore;
        int32_t solsticeAfter = winterSolstice(gyear);
        if (days < solsticeAfter) {
            solsticeBefore = winterSolstice(gyear - 1);
        } else {
            solsticeBefore = solsticeAfter;
            solsticeAfter = winterSolstice(gyear + 1);
        }
        const int32_t firstMoon = newMoonNear((double)solsticeBefore + 1, TRUE);  // the month after the 11th
        const int32_t lastMoon = newMoonNear((double)solsticeAfter + 1, FALSE);   // the next 11th month
        thisMoon = newMoonNear((double)days + 1, FALSE);                          // the first day of days's month
        isLeapYear = synodicMonthsBetween(firstMoon, lastMoon) == 12;
        month = synodicMonthsBetween(firstMoon, thisMoon);
        if (isLeapYear && isLeapMonthBetween(firstMoon, thisMoon)) --month;
        isLeapMonth = isLeapYear && hasNoMajorSolarTerm(thisMoon) &&
                      !isLeapMonthBetween(firstMoon, newMoonNear(thisMoon - kSynodicGap, FALSE));
    }
    // 1..12; the wrap covers more than one turn only where the sun model has drifted far from
    // the Gregorian year (tens of thousands of years away), so the fields stay in range there.
    month = (int32_t)(((int64_t)month - 1) % 12);
    if (month < 0) month += 12;
    ++month;
    internalSet(UCAL_MONTH, month - 1);
    internalSet(UCAL_IS_LEAP_MONTH, isLeapMonth ? 1 : 0);

    if (setAllFields) {
        int64_t extendedYear = (int64_t)gyear - kChineseEpochYear;
        if (month < 11 || gmonth >= UCAL_JULY) ++extendedYear;
        const int64_t cycle = floorDiv(extendedYear - 1, 60);
        internalSet(UCAL_EXTENDED_YEAR, clampToInt32((double)extendedYear));
        internalSet(UCAL_ERA, clampToInt32((double)(cycle + 1)));
        internalSet(UCAL_YEAR, (int32_t)(extendedYear - 1 - cycle * 60) + 1);
        internalSet(UCAL_DATE, clampToInt32((double)days - thisMoon + 1));
        // The new year on or before the day (the one of the Gregorian year or the year before,
        // or further off where the model has drifted).
        int32_t yearStart = newYear(gyear);
        for (int32_t back = 1; days < yearStart && back <= 3; ++back) yearStart = newYear(gyear - back);
        const double dayOfYearFull = (double)days - yearStart + 1;
        int32_t dayOfYear = clampToInt32(dayOfYearFull);
        if (dayOfYear < 1 || dayOfYear > 385) dayOfYear = dayOfYear < 1 ? 1 : 385;
        internalSet(UCAL_DAY_OF_YEAR, dayOfYear);
    }
}

// ---- hooks ----

void ChineseCalendar::handleComputeFields(int32_t julianDay, UErrorCode& /*status*/) {
    computeChineseFields(julianDay - kEpochStartAsJulianDay, getGregorianYear(), getGregorianMonth(), TRUE);
}

int32_t ChineseCalendar::handleGetExtendedYear() {
    int32_t newest = fStamp[UCAL_ERA] > fStamp[UCAL_YEAR] ? fStamp[UCAL_ERA] : fStamp[UCAL_YEAR];
    if (newest <= fStamp[UCAL_EXTENDED_YEAR]) return internalGet(UCAL_EXTENDED_YEAR, 1);
    const int64_t year = 60 * ((int64_t)internalGet(UCAL_ERA, 1) - 1) + internalGet(UCAL_YEAR, 1);
    return clampToInt32((double)year);
}

int32_t ChineseCalendar::handleComputeMonthStart(int32_t eyear, int32_t month, UBool useMonth) const {
    ChineseCalendar* self = const_cast<ChineseCalendar*>(this);
    int64_t year = eyear;
    if (month < 0 || month > 11) {
        const int32_t years = ClockMath::floorDivide(month, 12);
        year += years;
        month = (int32_t)((int64_t)month - (int64_t)years * 12);
    }
    const int32_t gyear = clampToInt32((double)(year + kChineseEpochYear - 1));
    int32_t newMoon = newMoonNear(newYear(gyear) + (double)month * 29, TRUE);

    // Which month that new moon starts is found by computing its fields; the caller's MONTH,
    // IS_LEAP_MONTH and the year's leap flag are kept as they were.
    const int32_t savedFields[2] = {fFields[UCAL_MONTH], fFields[UCAL_IS_LEAP_MONTH]};
    const int32_t savedStamps[2] = {fStamp[UCAL_MONTH], fStamp[UCAL_IS_LEAP_MONTH]};
    const UBool savedSet[2] = {fIsSet[UCAL_MONTH], fIsSet[UCAL_IS_LEAP_MONTH]};
    const UBool savedLeapYear = isLeapYear;
    const int32_t wantLeap = useMonth ? internalGet(UCAL_IS_LEAP_MONTH) : 0;
    UErrorCode status = U_OK;
    self->computeGregorianFields(clampToInt32((double)newMoon + kEpochStartAsJulianDay), status);
    self->computeChineseFields(newMoon, getGregorianYear(), getGregorianMonth(), FALSE);
    if (month != internalGet(UCAL_MONTH) || wantLeap != internalGet(UCAL_IS_LEAP_MONTH)) {
        newMoon = newMoonNear(newMoon + kSynodicGap, TRUE);
    }
    self->fFields[UCAL_MONTH] = savedFields[0];
    self->fFields[UCAL_IS_LEAP_MONTH] = savedFields[1];
    self->fStamp[UCAL_MONTH] = savedStamps[0];
    self->fStamp[UCAL_IS_LEAP_MONTH] = savedStamps[1];
    self->fIsSet[UCAL_MONTH] = savedSet[0];
    self->fIsSet[UCAL_IS_LEAP_MONTH] = savedSet[1];
    self->isLeapYear = savedLeapYear;
    return clampToInt32((double)newMoon + kEpochStartAsJulianDay - 1);
}

int32_t ChineseCalendar::handleGetMonthLength(int32_t extendedYear, int32_t month) const {
    const int32_t thisStart = handleComputeMonthStart(extendedYear, month, TRUE) - kEpochStartAsJulianDay + 1;
    const int32_t nextStart = newMoonNear(thisStart + kSynodicGap, TRUE);
    return clampToInt32((double)nextStart - thisStart);
}

// ---- month arithmetic ----

void ChineseCalendar::offsetMonth(int32_t newMoon, int32_t dom, int32_t delta) {
    UErrorCode status = U_OK;
    // Aim at the middle of the target month, then take its new moon.
    const double offset = (double)(int64_t)(((double)delta - 0.5) * kSynodic);
    newMoon = newMoonNear(newMoon + offset, TRUE);
    const int64_t jd = (int64_t)newMoon + kEpochStartAsJulianDay - 1 + dom;
    if (dom > 29) {
        // Day 30 only where the target month has it; otherwise its last day.
        set(UCAL_JULIAN_DAY, clampToInt32((double)(jd - 1)));
        complete(status);
        if (U_FAILURE(status)) return;
        if (getActualMaximum(UCAL_DAY_OF_MONTH, status) >= dom) set(UCAL_JULIAN_DAY, clampToInt32((double)jd));
    } else {
        set(UCAL_JULIAN_DAY, clampToInt32((double)jd));
    }
}

void ChineseCalendar::add(UCalendarDateFields field, int32_t amount, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (field != UCAL_MONTH || amount == 0) {
        Calendar::add(field, amount, status);
        return;
    }
    const int32_t dom = get(UCAL_DAY_OF_MONTH, status);
    const int32_t day = get(UCAL_JULIAN_DAY, status) - kEpochStartAsJulianDay;
    if (U_FAILURE(status)) return;
    offsetMonth(day - dom + 1, dom, amount);
}

void ChineseCalendar::roll(UCalendarDateFields field, int32_t amount, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (field != UCAL_MONTH || amount == 0) {
        Calendar::roll(field, amount, status);
        return;
    }
    const int32_t dom = get(UCAL_DAY_OF_MONTH, status);
    const int32_t day = get(UCAL_JULIAN_DAY, status) - kEpochStartAsJulianDay;
    if (U_FAILURE(status)) return;
    const int32_t moon = day - dom + 1;  // the first day of this month
    // The month's place in its Chinese year, a leap month counting as a month of its own, and
    // the year's month count, both from the year's new moons. (The leap-year flag of the
    // field computation belongs to the solstice year, which differs after the solstice.)
    const int32_t yearStart = day - get(UCAL_DAY_OF_YEAR, status) + 1;
    if (U_FAILURE(status)) return;
    int32_t gyear, gmonth, gdom, gdow;
    Grego::dayToFields(yearStart, gyear, gmonth, gdom, gdow);
    const int32_t count = synodicMonthsBetween(yearStart, newYear(gyear + 1));
    const int32_t m = synodicMonthsBetween(yearStart, moon);
    if (count < 12 || count > 13) return;  // no year of that shape: leave the date alone
    int32_t target = (int32_t)(((int64_t)amount + m) % count);
    if (target < 0) target += count;
    if (target != m) offsetMonth(moon, dom, target - m);
}

UBool ChineseCalendar::inDaylightTime(UErrorCode& status) const {
    if (U_FAILURE(status) || !getTimeZone().useDaylightTime()) return FALSE;
    const_cast<ChineseCalendar*>(this)->complete(status);
    return U_SUCCESS(status) && internalGet(UCAL_DST_OFFSET) != 0;
}

UBool ChineseCalendar::haveDefaultCentury() const { return TRUE; }
UDate ChineseCalendar::defaultCenturyStart() const { return calendarCenturyStart(gCentury, makeForCentury); }
int32_t ChineseCalendar::defaultCenturyStartYear() const { return calendarCenturyStartYear(gCentury, makeForCentury); }

ORV_NAMESPACE_END
