// JapaneseCalendar; see japancal.h.
//
// The era table lives in "supplementalData"/"calendarData"/"japanese"/"eras" as an integer
// vector of (year, month, day) triples. It is copied into a fixed static table on first use
// (published under the global mutex); there is nothing to free, and a failed load is retried.
#include "japancal.h"

#include <atomic>

#include "ures.h"
#include "umutex.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(JapaneseCalendar)

namespace {

// One start date. The narrow fields hold what loadEras lets through: years 1 to 65535, months 1 to
// 12 and days 1 to 31.
struct EraStart {
    uint16_t year;
    uint8_t month;  // 1-based
    uint8_t day;
};

const int32_t kMaxEras = 1024;
EraStart gEras[kMaxEras];
// Readers take this count before they touch gEras. Entries below it are final once it is nonzero,
// so reads need no lock.
std::atomic<int32_t> gEraCount(0);  // 0 until loaded
const int32_t kGregorianEpoch = 1970;
const int32_t kGregorianMaxYear = 144683;

// Returns the number of eras, or 0 when none could be loaded. The bundle is read without the lock,
// so two threads may both read it, but just one copies. The count stays 0 after a failure, which
// makes the next call try again.
int32_t loadEras(UErrorCode& status) {
    int32_t count = gEraCount.load(std::memory_order_acquire);
    if (count > 0 || U_FAILURE(status)) return count;
    UErrorCode local = U_OK;
    UResourceBundle* rb = ures_openDirect(nullptr, "supplementalData", &local);
    UResourceBundle* data = ures_getByKey(rb, "calendarData", nullptr, &local);
    UResourceBundle* cal = ures_getByKey(data, "japanese", nullptr, &local);
    UResourceBundle* eras = ures_getByKey(cal, "eras", nullptr, &local);
    int32_t length = 0;
    const int32_t* v = ures_getIntVector(eras, &length, &local);
    // The vector must be whole triples: 15 integers give 5 eras, 16 are refused, and so are an
    // empty vector and one too long for gEras.
    if (U_SUCCESS(local) && (length % 3 != 0 || length == 0 || length / 3 > kMaxEras)) {
        local = U_ERR_INVALID_FORMAT;
    }
    if (U_SUCCESS(local)) {
        Mutex lock;
        // Another thread may have published while this one read the bundle; its table must not be
        // rewritten under readers.
        count = gEraCount.load(std::memory_order_relaxed);
        if (count == 0) {
            int32_t n = length / 3;
            for (int32_t i = 0; i < n && U_SUCCESS(local); ++i) {
                const int32_t y = v[3 * i], m = v[3 * i + 1], d = v[3 * i + 2];
                if (y < 1 || y > 65535 || m < 1 || m > 12 || d < 1 || d > 31) {
                    local = U_ERR_INVALID_FORMAT;
                    break;
                }
                gEras[i] = EraStart{(uint16_t)y, (uint8_t)m, (uint8_t)d};
            }
            if (U_SUCCESS(local)) {
                // Release pairs with the acquire at the top: a thread that sees n also sees the n
                // entries. Storing it sooner would expose half a table.
                gEraCount.store(n, std::memory_order_release);
                count = n;
            }
        }
    }
    ures_close(eras);
    ures_close(cal);
    ures_close(data);
    ures_close(rb);
    if (U_FAILURE(local)) status = local;
    return count;
}

int32_t eraCount() {
    UErrorCode status = U_OK;
    return loadEras(status);
}

}  // namespace

uint32_t JapaneseCalendar::getCurrentEra() {
    const int32_t n = eraCount();
    return n > 0 ? (uint32_t)(n - 1) : 0;
}

UBool JapaneseCalendar::getEraStart(int32_t era, int32_t& year, int32_t& month, int32_t& day) {
    if (era < 0 || era >= eraCount()) return FALSE;
    year = gEras[era].year;
    month = gEras[era].month;
    day = gEras[era].day;
    return TRUE;
}

JapaneseCalendar::JapaneseCalendar(const Locale& aLocale, UErrorCode& success) : GregorianCalendar(aLocale, success) {
    loadEras(success);
}

JapaneseCalendar::JapaneseCalendar(const JapaneseCalendar& source) : GregorianCalendar(source) {}

JapaneseCalendar& JapaneseCalendar::operator=(const JapaneseCalendar& right) {
    GregorianCalendar::operator=(right);
    return *this;
}

JapaneseCalendar::~JapaneseCalendar() {}

JapaneseCalendar* JapaneseCalendar::clone() const { return new JapaneseCalendar(*this); }

const char* JapaneseCalendar::getType() const { return "japanese"; }

// With no ERA set, a bare YEAR is read in the newest era.
int32_t JapaneseCalendar::internalGetEra() const {
    return fStamp[UCAL_ERA] != kUnset ? internalGet(UCAL_ERA) : (int32_t)getCurrentEra();
}

// An era's first year begins at its start month. For a start of (2019, 5, 1), year 2019 defaults
// to month 4, zero-based May, since January would fall in the era before.
int32_t JapaneseCalendar::getDefaultMonthInYear(int32_t eyear) {
    int32_t y, m, d;
    if (getEraStart(internalGetEra(), y, m, d) && eyear == y) return m - 1;
    return 0;
}

int32_t JapaneseCalendar::getDefaultDayInMonth(int32_t eyear, int32_t month) {
    int32_t y, m, d;
    if (getEraStart(internalGetEra(), y, m, d) && eyear == y && month == m - 1) return d;
    return 1;
}

// EXTENDED_YEAR wins when it was set no earlier than YEAR and ERA; otherwise the year is the era's
// start year plus YEAR minus 1, so YEAR 3 of an era from 2019 is 2021.
int32_t JapaneseCalendar::handleGetExtendedYear() {
    if (fStamp[UCAL_EXTENDED_YEAR] >= fStamp[UCAL_YEAR] && fStamp[UCAL_EXTENDED_YEAR] >= fStamp[UCAL_ERA]) {
        return internalGet(UCAL_EXTENDED_YEAR, kGregorianEpoch);
    }
    int32_t y, m, d;
    if (!getEraStart(internalGetEra(), y, m, d)) {
        // An era outside the table (lenient input): count from the nearest end of it.
        const int32_t era = internalGetEra();
        if (!getEraStart(era < 0 ? 0 : (int32_t)getCurrentEra(), y, m, d)) return kGregorianEpoch;
    }
    // Summed in 64 bits and clamped, as a large YEAR plus the start year can pass INT32_MAX.
    const int64_t eyear = (int64_t)internalGet(UCAL_YEAR, 1) + y - 1;
    return eyear > INT32_MAX ? INT32_MAX : eyear < INT32_MIN ? INT32_MIN : (int32_t)eyear;
}

void JapaneseCalendar::handleComputeFields(int32_t julianDay, UErrorCode& status) {
    GregorianCalendar::handleComputeFields(julianDay, status);
    const int32_t n = eraCount();
    if (n == 0) return;  // no era data: the Gregorian fields stand
    const int32_t year = internalGet(UCAL_EXTENDED_YEAR);
    int32_t era;
    if (year > gEras[n - 1].year) {
        era = n - 1;  // after the newest era's first year: no search
    } else {
        // Gregorian month and day of the date (the engine's scratch fields agree from the
        // cutover on; before it the Julian fields just computed are used).
        const int32_t month = internalGet(UCAL_MONTH) + 1, dom = internalGet(UCAL_DATE);
        // Era lo starts on or before the date, or lo is 0; era hi starts after it, or hi is n. A
        // date before the first era therefore ends in era 0.
        int32_t lo = 0, hi = n;
        while (lo < hi - 1) {
            const int32_t mid = (lo + hi) / 2;
            const EraStart& e = gEras[mid];
            const int32_t diff = year != e.year ? year - e.year : month != e.month ? month - e.month : dom - e.day;
            if (diff < 0) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
        era = lo;
    }
    internalSet(UCAL_ERA, era);
    // The start year counts as 1: 2019 in an era from 2019 gives 1, and 600 in an era from 645
    // gives -44.
    internalSet(UCAL_YEAR, year - gEras[era].year + 1);
}

int32_t JapaneseCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    switch (field) {
        case UCAL_ERA:
            return limitType <= LIMIT_GREATEST_MINIMUM ? 0 : (int32_t)getCurrentEra();
        case UCAL_YEAR:
            if (limitType <= LIMIT_LEAST_MAXIMUM) return 1;
            {
                const int32_t n = eraCount();
                return n > 0 ? kGregorianMaxYear - gEras[n - 1].year : kGregorianMaxYear;
            }
        default:
            return GregorianCalendar::handleGetLimit(field, limitType);
    }
}

int32_t JapaneseCalendar::getActualMaximum(UCalendarDateFields field, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    if (field == UCAL_YEAR) {
        const int32_t era = get(UCAL_ERA, status);
        if (U_FAILURE(status)) return 0;
        const int32_t n = eraCount();
        // An older era ends in the year its successor starts: from 1989 to a start of (2019, 5, 1)
        // is 2019 - 1989 + 1 = 31 years. The newest era goes to the base class.
        if (era >= 0 && era < n - 1) {
            const EraStart& next = gEras[era + 1];
            int32_t max = next.year - gEras[era].year + 1;
            if (next.month == 1 && next.day == 1) --max;  // the last year of the era is the one before
            return max;
        }
    }
    return GregorianCalendar::getActualMaximum(field, status);
}

UBool JapaneseCalendar::haveDefaultCentury() const { return FALSE; }
UDate JapaneseCalendar::defaultCenturyStart() const { return 0; }
int32_t JapaneseCalendar::defaultCenturyStartYear() const { return 0; }

ORV_NAMESPACE_END
