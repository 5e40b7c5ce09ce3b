// The C interface of calendars and zones: argument checks, a call into Calendar or TimeZone, and
// the shared buffer rules (cbuffer.h). See ucal.h.
#include "ucal.h"

#include <string.h>

#include "cbuffer.h"
#include "gregocal.h"
#include "simpletz.h"
#include "uloc.h"
#include "ustring.h"

using namespace orv;

namespace {

// Calls on a calendar cast the opaque UCalendar handle back to the Calendar behind it and forward
// to that object. Those with a status test it and the handle first, and return a neutral value
// without touching the calendar when either is unusable. Calls without a status ignore a null
// handle or answer false or -1. Zones are built from UTF-16 IDs and then either handed to a new
// owner or deleted here. Lists leave through wrap() as a UEnumeration, and UTF-16 text through
// UCharOutput. A handle from ucal_open or ucal_clone lives until ucal_close deletes it.
Calendar* asCalendar(UCalendar* cal) { return reinterpret_cast<Calendar*>(cal); }
const Calendar* asCalendar(const UCalendar* cal) { return reinterpret_cast<const Calendar*>(cal); }

/** A zone for a UTF-16 ID (len -1: NUL-terminated); null with U_ERR_MEMORY_ALLOCATION. */
TimeZone* zoneFromID(const UChar* zoneID, int32_t len, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return nullptr;
    UnicodeString id;
    // Any negative length, not just -1, asks for NUL termination. zoneID must not be null: callers
    // settle that first, because null means the default zone in ucal_open and ucal_setTimeZone but
    // is an error in ucal_setDefaultTimeZone and ucal_getDSTSavings.
    if (len < 0) {
        id.setTo(zoneID, u_strlen(zoneID));
    } else {
        id.setTo(zoneID, len);
    }
    // A bogus string means the ID could not be stored. No zone is tried then, and the result is
    // the same memory error as for a failed creation.
    TimeZone* zone = id.isBogus() ? nullptr : TimeZone::createTimeZone(id);
    if (zone == nullptr) *ec = U_ERR_MEMORY_ALLOCATION;
    return zone;
}

// Takes over e on every path: a failed status deletes it, otherwise it goes on to the C
// enumeration. Callers can therefore pass a freshly made list without looking at ec first.
UEnumeration* wrap(StringEnumeration* e, UErrorCode* ec) {
    if (!isUsableStatus(ec)) {
        delete e;
        return nullptr;
    }
    if (e == nullptr) {
        *ec = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return uenum_openFromStringEnumeration(e, ec);
}

/** The entry checks of a function on a calendar: usable status and a calendar. */
UBool check(const UCalendar* cal, UErrorCode* status) {
    // The status is tested first because the null-calendar branch writes to it, and an earlier
    // failure has to stay as it was.
    if (!isUsableStatus(status)) return FALSE;
    if (cal == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return FALSE;
    }
    return TRUE;
}

// A C caller can cast any integer to the enum, so both ends are tested. UCAL_FIELD_COUNT itself is
// not a field.
UBool validField(UCalendarDateFields field) { return field >= 0 && field < UCAL_FIELD_COUNT; }

}  // namespace

// A null zoneID means the default zone and a null locale the default locale. The zone belongs to
// this function until Calendar::createInstance is given it, so the error returns in between must
// delete it.
ORV_CAPI UCalendar* ucal_open(const UChar* zoneID, int32_t len, const char* locale, UCalendarType type,
                              UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    TimeZone* zone = zoneID == nullptr ? TimeZone::createDefault() : zoneFromID(zoneID, len, status);
    if (U_FAILURE(*status)) return nullptr;
    // createDefault() is not given the status, so a null from it has to be turned into an error
    // here.
    if (zone == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The Gregorian type is forced through the locale: the calendar keyword is written into a copy
    // of the ID, so de_DE becomes de_DE@calendar=gregorian and a calendar keyword already present
    // is replaced. For other types the locale is passed on unchanged.
    if (type == UCAL_GREGORIAN) {
        char localeBuf[258];
        const char* id = locale != nullptr ? locale : uloc_getDefault();
        // The terminating NUL needs room too: an ID of 257 characters just fits the 258 bytes and
        // one of 258 is refused, which keeps the strcpy within the buffer. The keyword must then
        // fit into what is left.
        if (strlen(id) >= sizeof localeBuf) {
            delete zone;
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return nullptr;
        }
        strcpy(localeBuf, id);
        uloc_setKeywordValue("calendar", "gregorian", localeBuf, (int32_t)sizeof localeBuf, status);
        if (U_FAILURE(*status)) {
            delete zone;
            return nullptr;
        }
        return reinterpret_cast<UCalendar*>(Calendar::createInstance(zone, Locale(localeBuf), *status));
    }
    const Locale loc = locale != nullptr ? Locale(locale) : Locale::getDefault();
    return reinterpret_cast<UCalendar*>(Calendar::createInstance(zone, loc, *status));
}

// Deleting null does nothing, so a null handle may be closed.
ORV_CAPI void ucal_close(UCalendar* cal) { delete asCalendar(cal); }

// The copy is a separate handle and needs its own ucal_close.
ORV_CAPI UCalendar* ucal_clone(const UCalendar* cal, UErrorCode* status) {
    if (!check(cal, status)) return nullptr;
    Calendar* copy = asCalendar(cal)->clone();
    if (copy == nullptr) *status = U_ERR_MEMORY_ALLOCATION;
    return reinterpret_cast<UCalendar*>(copy);
}

// A null zoneID picks the default zone. The calendar adopts the new zone, so it is not deleted
// here; on an error the calendar keeps the zone it had.
ORV_CAPI void ucal_setTimeZone(UCalendar* cal, const UChar* zoneID, int32_t len, UErrorCode* status) {
    if (!check(cal, status)) return;
    TimeZone* zone = zoneID == nullptr ? TimeZone::createDefault() : zoneFromID(zoneID, len, status);
    if (U_FAILURE(*status)) return;
    if (zone == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    asCalendar(cal)->adoptTimeZone(zone);
}

ORV_CAPI int32_t ucal_getTimeZoneDisplayName(const UCalendar* cal, UCalendarDisplayNameType type, const char* locale,
                                             UChar* result, int32_t resultLength, UErrorCode* status) {
    UCharOutput out(result, resultLength, status, UCharOutput::kFormattedText);
    // The output arguments come before the calendar check because fail() reports through the
    // status among them.
    if (!out.isUsable()) return out.neutral();
    if (cal == nullptr) return out.fail(U_ERR_ILLEGAL_ARGUMENT);
    const TimeZone& tz = asCalendar(cal)->getTimeZone();
    const Locale loc = locale != nullptr ? Locale(locale) : Locale::getDefault();
    // The types pair a standard or daylight name (the boolean) with a long or short form. The type
    // alone decides, whether or not the calendar's time lies in daylight time.
    switch (type) {
        case UCAL_STANDARD:
            tz.getDisplayName(FALSE, TimeZone::LONG, loc, out.string());
            break;
        case UCAL_SHORT_STANDARD:
            tz.getDisplayName(FALSE, TimeZone::SHORT, loc, out.string());
            break;
        case UCAL_DST:
            tz.getDisplayName(TRUE, TimeZone::LONG, loc, out.string());
            break;
        case UCAL_SHORT_DST:
            tz.getDisplayName(TRUE, TimeZone::SHORT, loc, out.string());
            break;
        default:
            return out.fail(U_ERR_ILLEGAL_ARGUMENT);
    }
    return out.finish();
}

ORV_CAPI UBool ucal_inDaylightTime(const UCalendar* cal, UErrorCode* status) {
    if (!check(cal, status)) return FALSE;
    return asCalendar(cal)->inDaylightTime(*status);
}

// An entry error gives 0, which is also a real instant, the start of 1970 in UTC, so callers must
// read the status.
ORV_CAPI UDate ucal_getMillis(const UCalendar* cal, UErrorCode* status) {
    if (!check(cal, status)) return 0;
    return asCalendar(cal)->getTime(*status);
}

ORV_CAPI void ucal_setMillis(UCalendar* cal, UDate dateTime, UErrorCode* status) {
    if (!check(cal, status)) return;
    asCalendar(cal)->setTime(dateTime, *status);
}

// The status serves the entry checks only. set() is not given it, so this call reports nothing
// about a date such as 31 February; ucal_setDateTime works the same way.
ORV_CAPI void ucal_setDate(UCalendar* cal, int32_t year, int32_t month, int32_t date, UErrorCode* status) {
    if (!check(cal, status)) return;
    asCalendar(cal)->set(year, month, date);
}

ORV_CAPI void ucal_setDateTime(UCalendar* cal, int32_t year, int32_t month, int32_t date, int32_t hour,
                               int32_t minute, int32_t second, UErrorCode* status) {
    if (!check(cal, status)) return;
    asCalendar(cal)->set(year, month, date, hour, minute, second);
}

ORV_CAPI int32_t ucal_get(const UCalendar* cal, UCalendarDateFields field, UErrorCode* status) {
    if (!check(cal, status)) return -1;
    const int32_t value = asCalendar(cal)->get(field, *status);
    // Whatever get() returned on failure is replaced by -1. The status, not the number, is the
    // test for an error.
    return U_SUCCESS(*status) ? value : -1;
}

// There is no status to report through, so a null calendar or a field out of range is silently
// ignored. ucal_clearField does the same, and ucal_isSet answers false.
ORV_CAPI void ucal_set(UCalendar* cal, UCalendarDateFields field, int32_t value) {
    if (cal != nullptr && validField(field)) asCalendar(cal)->set(field, value);
}

ORV_CAPI UBool ucal_isSet(const UCalendar* cal, UCalendarDateFields field) {
    return cal != nullptr && validField(field) && asCalendar(cal)->isSet(field);
}

ORV_CAPI void ucal_clear(UCalendar* cal) {
    if (cal != nullptr) asCalendar(cal)->clear();
}

ORV_CAPI void ucal_clearField(UCalendar* cal, UCalendarDateFields field) {
    if (cal != nullptr && validField(field)) asCalendar(cal)->clear(field);
}

ORV_CAPI void ucal_add(UCalendar* cal, UCalendarDateFields field, int32_t amount, UErrorCode* status) {
    if (!check(cal, status)) return;
    asCalendar(cal)->add(field, amount, *status);
}

ORV_CAPI void ucal_roll(UCalendar* cal, UCalendarDateFields field, int32_t amount, UErrorCode* status) {
    if (!check(cal, status)) return;
    asCalendar(cal)->roll(field, amount, *status);
}

// 0 is both the entry-error value and a genuine difference, so the status has to be read as well.
ORV_CAPI int32_t ucal_getFieldDifference(UCalendar* cal, UDate target, UCalendarDateFields field,
                                         UErrorCode* status) {
    if (!check(cal, status)) return 0;
    return asCalendar(cal)->fieldDifference(target, field, *status);
}

// Two null handles do not count as equivalent either.
ORV_CAPI UBool ucal_equivalentTo(const UCalendar* cal1, const UCalendar* cal2) {
    if (cal1 == nullptr || cal2 == nullptr) return FALSE;
    return asCalendar(cal1)->isEquivalentTo(*asCalendar(cal2));
}

ORV_CAPI UBool ucal_isWeekend(const UCalendar* cal, UDate date, UErrorCode* status) {
    if (!check(cal, status)) return FALSE;
    return asCalendar(cal)->isWeekend(date, *status);
}

ORV_CAPI UCalendarWeekdayType ucal_getDayOfWeekType(const UCalendar* cal, UCalendarDaysOfWeek dayOfWeek,
                                                    UErrorCode* status) {
    // UCAL_WEEKDAY is also an ordinary answer, so only the status shows that the check failed.
    if (!check(cal, status)) return UCAL_WEEKDAY;
    return asCalendar(cal)->getDayOfWeekType(dayOfWeek, *status);
}

ORV_CAPI int32_t ucal_getWeekendTransition(const UCalendar* cal, UCalendarDaysOfWeek dayOfWeek, UErrorCode* status) {
    if (!check(cal, status)) return 0;
    return asCalendar(cal)->getWeekendTransition(dayOfWeek, *status);
}

ORV_CAPI const char* ucal_getType(const UCalendar* cal, UErrorCode* status) {
    if (!check(cal, status)) return nullptr;
    return asCalendar(cal)->getType();
}

// Without a status, a null calendar and an unknown attribute are both ignored.
ORV_CAPI void ucal_setAttribute(UCalendar* cal, UCalendarAttribute attr, int32_t newValue) {
    if (cal == nullptr) return;
    Calendar* c = asCalendar(cal);
    switch (attr) {
        case UCAL_LENIENT:
            c->setLenient((UBool)(newValue != 0));
            break;
        case UCAL_FIRST_DAY_OF_WEEK:
            c->setFirstDayOfWeek((UCalendarDaysOfWeek)newValue);
            break;
        case UCAL_MINIMAL_DAYS_IN_FIRST_WEEK:
            // Clamped to 0..7 before the cast to uint8_t, which would wrap: 300 would turn into 44
            // and -1 into 255, whereas here they give 7 and 0.
            c->setMinimalDaysInFirstWeek((uint8_t)(newValue < 0 ? 0 : (newValue > 7 ? 7 : newValue)));
            break;
        default:
            break;
    }
}

// -1 stands for a null calendar or an unknown attribute.
ORV_CAPI int32_t ucal_getAttribute(const UCalendar* cal, UCalendarAttribute attr) {
    if (cal == nullptr) return -1;
    const Calendar* c = asCalendar(cal);
    switch (attr) {
        case UCAL_LENIENT:
            return c->isLenient();
        case UCAL_FIRST_DAY_OF_WEEK:
            return c->getFirstDayOfWeek();
        case UCAL_MINIMAL_DAYS_IN_FIRST_WEEK:
            return c->getMinimalDaysInFirstWeek();
        default:
            return -1;
    }
}

ORV_CAPI int32_t ucal_getLimit(const UCalendar* cal, UCalendarDateFields field, UCalendarLimitType type,
                               UErrorCode* status) {
    if (!check(cal, status)) return -1;
    // Unlike ucal_set, this call has a status, so a field out of range becomes an error.
    if (!validField(field)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return -1;
    }
    const Calendar* c = asCalendar(cal);
    int32_t result;
    switch (type) {
        case UCAL_MINIMUM:
            return c->getMinimum(field);
        case UCAL_MAXIMUM:
            return c->getMaximum(field);
        case UCAL_GREATEST_MINIMUM:
            return c->getGreatestMinimum(field);
        case UCAL_LEAST_MAXIMUM:
            return c->getLeastMaximum(field);
        // The two actual limits are worked out under the status and can fail, so their result is
        // held until the status is checked. The four limits above take no status.
        case UCAL_ACTUAL_MINIMUM:
            result = c->getActualMinimum(field, *status);
            return U_SUCCESS(*status) ? result : -1;
        case UCAL_ACTUAL_MAXIMUM:
            result = c->getActualMaximum(field, *status);
            return U_SUCCESS(*status) ? result : -1;
        default:
            return -1;
    }
}

// Class IDs are compared exactly, so a calendar of another class, even a subclass with its own ID,
// is refused as unsupported. The const_cast lets one helper serve both setter and getter; the
// getter puts the result back into a const pointer.
static GregorianCalendar* asGregorian(const UCalendar* cal, UErrorCode* status) {
    if (!check(cal, status)) return nullptr;
    Calendar* c = asCalendar(const_cast<UCalendar*>(cal));
    if (c->getDynamicClassID() != GregorianCalendar::getStaticClassID()) {
        *status = U_ERR_UNSUPPORTED;
        return nullptr;
    }
    return static_cast<GregorianCalendar*>(c);
}

ORV_CAPI void ucal_setGregorianChange(UCalendar* cal, UDate date, UErrorCode* status) {
    GregorianCalendar* g = asGregorian(cal, status);
    if (g != nullptr) g->setGregorianChange(date, *status);
}

ORV_CAPI UDate ucal_getGregorianChange(const UCalendar* cal, UErrorCode* status) {
    const GregorianCalendar* g = asGregorian(cal, status);
    // 0 is a valid date too, so a caller tells the error by the status.
    return g != nullptr ? g->getGregorianChange() : 0;
}

ORV_CAPI UDate ucal_getNow(void) { return Calendar::getNow(); }

// Both this count and ucal_getAvailable use the locale list, so the count bounds the index given
// there.
ORV_CAPI int32_t ucal_countAvailable(void) { return uloc_countAvailable(); }

ORV_CAPI const char* ucal_getAvailable(int32_t localeIndex) { return uloc_getAvailable(localeIndex); }

ORV_CAPI const char* ucal_getLocaleByType(const UCalendar* cal, ULocDataLocaleType type, UErrorCode* status) {
    if (!check(cal, status)) return nullptr;
    return asCalendar(cal)->getLocaleID(type, *status);
}

ORV_CAPI UEnumeration* ucal_getKeywordValuesForLocale(const char* key, const char* locale, UBool commonlyUsed,
                                                      UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    const Locale loc = locale != nullptr ? Locale(locale) : Locale::getDefault();
    StringEnumeration* e = Calendar::getKeywordValuesForLocale(key, loc, commonlyUsed, *status);
    if (U_FAILURE(*status)) return nullptr;
    return wrap(e, status);
}

// ---- zones ----

ORV_CAPI UEnumeration* ucal_openTimeZones(UErrorCode* ec) {
    if (!isUsableStatus(ec)) return nullptr;
    // The null arguments set no region and no raw offset. The list is made before wrap() runs, so
    // wrap() sees an error raised on the way and deletes the list.
    return wrap(TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_ANY, nullptr, nullptr, *ec), ec);
}

ORV_CAPI UEnumeration* ucal_openCountryTimeZones(const char* country, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return nullptr;
    return wrap(TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_ANY, country, nullptr, *ec), ec);
}

// rawOffset is a pointer so that null can mean any offset, while a pointer to 0 asks for zones
// whose raw offset is zero.
ORV_CAPI UEnumeration* ucal_openTimeZoneIDEnumeration(USystemTimeZoneType zoneType, const char* region,
                                                      const int32_t* rawOffset, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return nullptr;
    StringEnumeration* e = TimeZone::createTimeZoneIDEnumeration(zoneType, region, rawOffset, *ec);
    if (U_FAILURE(*ec)) return nullptr;
    return wrap(e, ec);
}

ORV_CAPI int32_t ucal_getDefaultTimeZone(UChar* result, int32_t resultCapacity, UErrorCode* ec) {
    UCharOutput out(result, resultCapacity, ec, UCharOutput::kOtherText);
    if (!out.isUsable()) return out.neutral();
    TimeZone* zone = TimeZone::createDefault();
    if (zone == nullptr) return out.fail(U_ERR_MEMORY_ALLOCATION);
    zone->getID(out.string());
    // The ID has already been written to the output's string, so the zone can go before finish()
    // runs.
    delete zone;
    return out.finish();
}

// Null is an error here, not a request for the default zone. adoptDefault() takes over the new
// zone; if none could be made, the default stays as it was.
ORV_CAPI void ucal_setDefaultTimeZone(const UChar* zoneID, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return;
    if (zoneID == nullptr) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    TimeZone* zone = zoneFromID(zoneID, -1, ec);
    if (zone != nullptr) TimeZone::adoptDefault(zone);
}

ORV_CAPI int32_t ucal_getCanonicalTimeZoneID(const UChar* id, int32_t len, UChar* result, int32_t resultCapacity,
                                             UBool* isSystemID, UErrorCode* status) {
    if (!isUsableStatus(status)) return 0;
    // Cleared before the arguments are checked, so later errors leave FALSE behind. The real
    // answer is stored only once getCanonicalID() has succeeded.
    if (isSystemID != nullptr) *isSystemID = FALSE;
    // A real buffer is required: asking for the length with a null result and capacity 0 is an
    // error here. An ID length of 0 is refused, while a negative one means NUL-terminated.
    if (id == nullptr || len == 0 || result == nullptr || resultCapacity <= 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UnicodeString source;
    if (len < 0) {
        source.setTo(id, u_strlen(id));
    } else {
        source.setTo(id, len);
    }
    UnicodeString canonical;
    UBool systemID = FALSE;
    TimeZone::getCanonicalID(source, canonical, systemID, *status);
    if (U_FAILURE(*status)) return 0;
    if (isSystemID != nullptr) *isSystemID = systemID;
    return UCharOutput::fill(canonical, result, resultCapacity, status);
}

ORV_CAPI const char* ucal_getTZDataVersion(UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    return TimeZone::getTZDataVersion(*status);
}

ORV_CAPI int32_t ucal_getDSTSavings(const UChar* zoneID, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return 0;
    if (zoneID == nullptr) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    TimeZone* zone = zoneFromID(zoneID, -1, ec);
    if (zone == nullptr) return 0;
    int32_t result = 0;
    // A SimpleTimeZone states its saving directly, so no search through its offsets is needed.
    if (zone->getDynamicClassID() == SimpleTimeZone::getStaticClassID()) {
        result = static_cast<SimpleTimeZone*>(zone)->getDSTSavings();
    } else {
        // The first daylight offset met over the next year, probing weekly.
        const int32_t kProbes = 53;
        // Probes are 604800000 ms, or 7 days, apart. The first is now and the 53rd is 52 weeks, or
        // 364 days, ahead; if none meets daylight time the result stays 0.
        UDate d = Calendar::getNow();
        for (int32_t i = 0; i < kProbes; ++i, d += 604800000.0) {
            int32_t raw, dst;
            // FALSE says that d is a UTC instant, not local time.
            zone->getOffset(d, FALSE, raw, dst, *ec);
            // Leaves the loop and not the function, so that the zone is still deleted below.
            if (U_FAILURE(*ec)) break;
            if (dst != 0) {
                result = dst;
                break;
            }
        }
    }
    delete zone;
    return U_SUCCESS(*ec) ? result : 0;
}
