// TimeZone: the factory, the registry over the zone data, custom IDs, the default zone from the
// host, enumeration and the fallback display names. See timezone.h.
//
// The zone data bundle is opened directly on each query (the bundle layer keeps the loaded data,
// so this costs a handle); IDs are found by bisection over "Names". Statics (default zone, GMT,
// Etc/Unknown, data version, the three enumeration maps) are built outside the zone lock where
// possible and installed under it, the first writer winning.
#include "timezone.h"

#include <math.h>
#include <string.h>

#include "cbuffer.h"
#include "cmemory.h"
#include "gregoimp.h"
#include "olsontz.h"
#include "putil.h"
#include "simpletz.h"
#include "uchar.h"
#include "ucln_in.h"
#include "umutex.h"
#include "ustring.h"
#include "zonemeta.h"

// Turns zone IDs into TimeZone objects and answers questions about IDs. createTimeZone tries the
// zone data first, then the custom form such as GMT+5:30, then a clone of the unknown zone. The
// arrays in the data run in parallel: the index of an ID in "Names" also selects its entry in
// "Zones" and its region in "Regions", and aliases, links and enumeration maps are stored as such
// indices. gZoneMutex guards the shared statics and is released before zone data is opened.
// Display names are made by formatting an offset.
ORV_NAMESPACE_BEGIN

namespace {

const char kZoneInfoName[] = "zoneinfo64";
const char kNames[] = "Names";
const char kZones[] = "Zones";
const char kRegions[] = "Regions";
const char kRules[] = "Rules";
const char kLinks[] = "links";
const char16_t kUnknownZoneID[] = u"Etc/Unknown";
const char16_t kGMTID[] = u"GMT";
// Region of zones that belong to no single country; getBaseMap leaves them out of the canonical
// location list.
const char16_t kWorld[] = u"001";

UMutex gZoneMutex;      // default zone, GMT, unknown zone, version, enumeration maps
// Where both locks are held, as in detectHostZone, this one is taken first. Taking them the other
// way round elsewhere could deadlock.
UMutex gHostZoneMutex;  // host calls while the default zone is read

// Callers get clones of this zone and never the pointer itself, which is why adoptDefault may
// delete the old one.
TimeZone* gDefaultZone = nullptr;
TimeZone* gGMTZone = nullptr;
TimeZone* gUnknownZone = nullptr;
char gTZDataVersion[16] = "";
// Separate from the text so that a failed read is not remembered: the flag is set only once a
// version has been stored.
UBool gTZDataVersionRead = FALSE;

// Enumeration maps: indices into "Names", built once per kind.
int32_t* gMaps[3] = {nullptr, nullptr, nullptr};
// Written under the lock together with the gMaps entry of the same index; meaningful only when
// that entry is not null.
int32_t gMapLengths[3] = {0, 0, 0};

// Puts the statics back to their unbuilt state, so a later call builds them again. It takes no
// lock, and it frees objects that getGMT, getUnknown and the unfiltered enumerations have handed
// out, so none of those may still be in use.
UBool timeZone_cleanup() {
    delete gDefaultZone;
    gDefaultZone = nullptr;
    delete gGMTZone;
    gGMTZone = nullptr;
    delete gUnknownZone;
    gUnknownZone = nullptr;
    gTZDataVersion[0] = 0;
    gTZDataVersionRead = FALSE;
    for (int i = 0; i < 3; ++i) {
        uprv_free(gMaps[i]);
        gMaps[i] = nullptr;
        gMapLengths[i] = 0;
    }
    return TRUE;
}

// Called before a static is filled in, so that whatever is installed is also released. Repeated
// calls register the same function for the same slot.
void registerCleanup() { ucln_i18n_registerCleanup(UCLN_I18N_TIMEZONE, timeZone_cleanup); }

UResourceBundle* openZoneInfo(UErrorCode& status) { return ures_openDirect(nullptr, kZoneInfoName, &status); }

/** Bisection over a sorted string array; -1 when absent. */
int32_t findInStringArray(const UResourceBundle* array, const UnicodeString& id, UErrorCode& status) {
    if (U_FAILURE(status)) return -1;
    // lastMid starts at a value that mid cannot take, so the first round is not mistaken for the
    // end.
    int32_t start = 0, limit = ures_getSize(array), mid, lastMid = INT32_MAX;
    if (limit < 1) return -1;
    for (;;) {
        mid = (start + limit) / 2;
        // start is not moved past mid, so an absent ID ends with mid repeating. In a list of four,
        // an ID before the first entry gives mid = 2, 1, 0, 0 and stops.
        if (lastMid == mid) break;  // the range stopped shrinking
        lastMid = mid;
        int32_t length = 0;
        const UChar* u = ures_getStringByIndex(array, mid, &length, &status);
        if (U_FAILURE(status)) return -1;
        // The order used here must be the one "Names" is sorted by, or the search will miss IDs
        // that are present.
        int8_t r = id.compare(u, length);
        if (r == 0) return mid;
        if (r < 0) {
            limit = mid;
        } else {
            start = mid;
        }
    }
    return -1;
}

/** The zone table of id in `zones` (a link followed once) into fillIn; its "Names" index. */
int32_t openZoneTable(const UResourceBundle* top, const UnicodeString& id, UResourceBundle*& table, UErrorCode& status) {
    UResourceBundle* names = ures_getByKey(top, kNames, nullptr, &status);
    int32_t index = findInStringArray(names, id, status);
    ures_close(names);
    if (U_FAILURE(status)) return -1;
    if (index < 0) {
        status = U_ERR_MISSING_RESOURCE;
        return -1;
    }
    UResourceBundle* zones = ures_getByKey(top, kZones, nullptr, &status);
    table = ures_getByIndex(zones, index, table, &status);
    // An integer entry is an alias and holds the index of the real zone. The target must be a
    // table: a second integer is a format error, so a chain of aliases cannot loop. The index
    // returned is still that of the requested ID.
    if (U_SUCCESS(status) && ures_getType(table) == URES_INT) {
        int32_t target = ures_getInt(table, &status);
        table = ures_getByIndex(zones, target, table, &status);
        if (U_SUCCESS(status) && ures_getType(table) != URES_TABLE) status = U_ERR_INVALID_FORMAT;
    }
    ures_close(zones);
    return U_SUCCESS(status) ? index : -1;
}

// Writes the last two decimal digits, so 5 gives "05" and 123 would give "23"; the hours, minutes
// and seconds passed in are expected to be below 100.
void appendTwoDigits(UnicodeString& s, int32_t n) {
    s.append((UChar)(u'0' + n / 10 % 10));
    s.append((UChar)(u'0' + n % 10));
}

/** Decimal digits (any script) at pos; their count and value (digits beyond 9 only counted). */
int32_t parseDigits(const UnicodeString& s, int32_t& pos, int32_t& value) {
    int32_t count = 0;
    value = 0;
    while (pos < s.length()) {
        UChar32 c = s.char32At(pos);
        int32_t d = u_charDigitValue(c);
        if (d < 0) break;
        // Nine digits fit in an int32_t, so value cannot overflow however long the run is. Callers
        // look at the count to reject long runs.
        if (count < 9) value = value * 10 + d;
        ++count;
        // A digit outside the basic plane takes two code units.
        pos += c > 0xffff ? 2 : 1;
    }
    return count;
}

UnicodeString& formatOffsetFallback(int32_t offset, TimeZone::EDisplayType style, UnicodeString& result) {
    // The GMT format: "GMT", "GMT+05:30", "GMT-03:00"; RFC 822 "+0530" for SHORT_GMT.
    result.remove();
    const UBool negative = offset < 0;
    // The sign is taken off first so that division and remainder work on a positive number.
    // 19800000 ms gives 19800 s, which is 5 hours and 30 minutes.
    int32_t seconds = (negative ? -offset : offset) / 1000;
    const int32_t hours = seconds / 3600, minutes = seconds / 60 % 60;
    seconds %= 60;
    // This form leaves out seconds and writes a sign even for zero, giving "+0000".
    if (style == TimeZone::SHORT_GMT) {
        result.append((UChar)(negative ? u'-' : u'+'));
        appendTwoDigits(result, hours);
        appendTwoDigits(result, minutes);
        return result;
    }
    result.append(UnicodeString(TRUE, kGMTID, 3));
    if (offset == 0) return result;
    result.append((UChar)(negative ? u'-' : u'+'));
    appendTwoDigits(result, hours);
    result.append((UChar)u':');
    appendTwoDigits(result, minutes);
    if (seconds != 0) {
        result.append((UChar)u':');
        appendTwoDigits(result, seconds);
    }
    return result;
}

}  // namespace

// ---- the object ----

TimeZone::TimeZone() {}

TimeZone::TimeZone(const UnicodeString& id) : fID(id) {}

TimeZone::TimeZone(const TimeZone& source) : UObject(source), fID(source.fID) {}

TimeZone::~TimeZone() {}

TimeZone& TimeZone::operator=(const TimeZone& right) {
    if (this != &right) fID = right.fID;
    return *this;
}

// Compares class and ID only. Subclasses that carry rules have to compare those themselves.
UBool TimeZone::operator==(const TimeZone& that) const {
    return getDynamicClassID() == that.getDynamicClassID() && fID == that.fID;
}

UnicodeString& TimeZone::getID(UnicodeString& ID) const {
    ID = fID;
    return ID;
}

void TimeZone::setID(const UnicodeString& ID) { fID = ID; }

// A coarse test on the raw offset and on whether daylight time is used; transition dates are not
// looked at here.
UBool TimeZone::hasSameRules(const TimeZone& other) const {
    return getRawOffset() == other.getRawOffset() && useDaylightTime() == other.useDaylightTime();
}

// One hour is assumed for a zone that uses daylight time, as this class holds no rules to read the
// amount from.
int32_t TimeZone::getDSTSavings() const { return useDaylightTime() ? kOneHour : 0; }

void TimeZone::getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset, UErrorCode& ec) const {
    if (U_FAILURE(ec)) return;
    rawOffset = getRawOffset();
    // A UTC date is shifted to local standard time, which is what the field based getOffset is
    // given. A local date is left as it is for the first pass.
    if (!local) date += rawOffset;  // now local standard time
    // A local date is first read as standard time; when that lands in daylight time it is read
    // again one saving earlier, which settles skipped and repeated wall times.
    for (int32_t pass = 0;; ++pass) {
        int32_t year, month, dom, dow;
        // floor rather than truncation keeps millis between 0 and one day for dates before 1970:
        // -1 ms is day -1 with 86399999 ms.
        double day = floor(date / kOneDay);
        int32_t millis = (int32_t)(date - day * kOneDay);
        Grego::dayToFields(day, year, month, dom, dow);
        dstOffset = getOffset(1, year, month, dom, (uint8_t)dow, millis, Grego::monthLength(year, month), ec) -
                    rawOffset;
        if (U_FAILURE(ec)) return;
        // At most two passes. Suppose clocks jump from 2:00 to 3:00: the skipped time 2:30 reads
        // as daylight time, is tried again as 1:30, and comes out as standard time with dstOffset
        // 0. A time of 3:30 is tried again as 2:30 and keeps its hour of savings.
        if (pass != 0 || !local || dstOffset == 0) break;
        date -= dstOffset;
    }
}

// ---- finding zones ----

UResourceBundle* TimeZone::loadRule(const UResourceBundle* top, const UnicodeString& ruleID,
                                    UResourceBundle* oldBundle, UErrorCode& status) {
    char key[64];
    // The longest name that fits has 63 characters, as the key needs room for its terminator. An
    // earlier error in status is kept, and oldBundle goes back to the caller in either case.
    if (ruleID.length() >= (int32_t)sizeof key) {
        if (U_SUCCESS(status)) status = U_ERR_INVALID_FORMAT;
        return oldBundle;
    }
    ruleID.extract(0, ruleID.length(), key, (int32_t)sizeof key, US_INV);
    UResourceBundle* rules = ures_getByKey(top, kRules, nullptr, &status);
    UResourceBundle* result = ures_getByKey(rules, key, oldBundle, &status);
    ures_close(rules);
    return result;
}

// Gives the index in "Names", or -1 both for an unknown ID and when the data cannot be opened; the
// callers here treat the two alike.
int32_t TimeZone::findID(const UnicodeString& id) {
    UErrorCode status = U_OK;
    UResourceBundle* top = openZoneInfo(status);
    UResourceBundle* names = ures_getByKey(top, kNames, nullptr, &status);
    int32_t index = findInStringArray(names, id, status);
    ures_close(names);
    ures_close(top);
    return U_SUCCESS(status) ? index : -1;
}

// The pointer goes into the loaded zone data and not into a handle, so it is returned after both
// handles are closed. The caller must not free it.
const UChar* TimeZone::getSystemID(int32_t index, int32_t* length) {
    UErrorCode status = U_OK;
    UResourceBundle* top = openZoneInfo(status);
    UResourceBundle* names = ures_getByKey(top, kNames, nullptr, &status);
    const UChar* id = ures_getStringByIndex(names, index, length, &status);
    ures_close(names);
    ures_close(top);
    return U_SUCCESS(status) ? id : nullptr;
}

// Gives the data's own copy of an ID, whose lifetime does not depend on the string passed in.
const UChar* TimeZone::findSystemID(const UnicodeString& id) {
    int32_t index = findID(id);
    return index < 0 ? nullptr : getSystemID(index);
}

const UChar* TimeZone::getRegionOf(const UnicodeString& id, int32_t* length) {
    int32_t index = findID(id);
    if (index < 0) return nullptr;
    UErrorCode status = U_OK;
    UResourceBundle* top = openZoneInfo(status);
    UResourceBundle* regions = ures_getByKey(top, kRegions, nullptr, &status);
    // The index found in "Names" is used directly, as "Regions" has its entries in the same order.
    const UChar* region = ures_getStringByIndex(regions, index, length, &status);
    ures_close(regions);
    ures_close(top);
    return U_SUCCESS(status) ? region : nullptr;
}

// Returns the index of the zone that id is an alias of. -1 covers an unknown ID, a failure, and an
// ID that has a zone table of its own.
int32_t TimeZone::getAliasIndex(const UnicodeString& id) {
    int32_t index = findID(id);
    if (index < 0) return -1;
    UErrorCode status = U_OK;
    UResourceBundle* top = openZoneInfo(status);
    UResourceBundle* zones = ures_getByKey(top, kZones, nullptr, &status);
    UResourceBundle* entry = ures_getByIndex(zones, index, nullptr, &status);
    int32_t target = -1;
    if (U_SUCCESS(status) && ures_getType(entry) == URES_INT) target = ures_getInt(entry, &status);
    ures_close(entry);
    ures_close(zones);
    ures_close(top);
    return U_SUCCESS(status) ? target : -1;
}

TimeZone* TimeZone::createSystemTimeZone(const UnicodeString& id, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    UResourceBundle* top = openZoneInfo(status);
    UResourceBundle* table = nullptr;
    openZoneTable(top, id, table, status);
    TimeZone* z = nullptr;
    if (U_SUCCESS(status)) {
        // The zone gets the ID that was asked for, even when its table was reached through an
        // alias. The caller owns the result.
        z = new OlsonTimeZone(top, table, id, status);
        if (z == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
        } else if (U_FAILURE(status)) {
            delete z;
            z = nullptr;
        }
    }
    ures_close(table);
    ures_close(top);
    return z;
}

TimeZone* TimeZone::createTimeZone(const UnicodeString& ID) {
    UErrorCode status = U_OK;
    TimeZone* result = createSystemTimeZone(ID, status);
    // The status from the lookup is dropped, so an unknown ID and a data failure both move on to
    // the custom form.
    if (result == nullptr) {
        int32_t sign, hour, minute, second;
        if (parseCustomID(ID, sign, hour, minute, second)) {
            UnicodeString normalized;
            formatCustomID(hour, minute, second, sign < 0, normalized);
            // The largest offset parseCustomID allows, 23:59:59, is 86399000 ms and fits easily in
            // 32 bits. The zone carries the normalized ID, so "gmt+530" is named "GMT+05:30".
            result = new SimpleTimeZone(sign * (hour * kOneHour + minute * kOneMinute + second * kOneSecond), normalized);
        }
    }
    // The caller recognises an ID that could not be used by the ID of the zone returned,
    // Etc/Unknown. A clone is returned because the caller owns the result, while the shared zone
    // stays in place.
    if (result == nullptr) result = getUnknown().clone();
    return result;
}

// ---- custom IDs ----

UBool TimeZone::parseCustomID(const UnicodeString& id, int32_t& sign, int32_t& hour, int32_t& minute,
                              int32_t& second) {
    UnicodeString upper(id);
    upper.toUpper("");
    // Upper-casing a copy lets "gmt+5" match. A bare "GMT" has nothing after the prefix and is not
    // a custom ID. On FALSE the output arguments may be unset or only partly filled, so callers
    // must not use them.
    if (upper.length() <= 3 || !upper.startsWith(UnicodeString(TRUE, kGMTID, 3))) return FALSE;
    int32_t pos = 3;
    if (upper[pos] == u'+') {
        sign = 1;
    } else if (upper[pos] == u'-') {
        sign = -1;
    } else {
        return FALSE;
    }
    ++pos;
    hour = minute = second = 0;
    int32_t value;
    int32_t digits = parseDigits(upper, pos, value);
    if (digits == 0) return FALSE;
    if (pos < upper.length()) {
        // hh:mm[:ss]
        if (digits > 2 || upper[pos] != u':') return FALSE;
        // With colons the hour may have one or two digits, but minutes and seconds need exactly
        // two: "GMT+5:30" is accepted and "GMT+5:3" is not.
        hour = value;
        ++pos;
        if (parseDigits(upper, pos, minute) != 2) return FALSE;
        if (pos < upper.length()) {
            if (upper[pos] != u':') return FALSE;
            ++pos;
            // Text after the seconds makes the whole ID invalid.
            if (parseDigits(upper, pos, second) != 2 || pos != upper.length()) return FALSE;
        }
    } else {
        // hh, hhmm or hhmmss run together
        switch (digits) {
            case 1:
            case 2:
                hour = value;
                break;
            case 3:
            case 4:
                // The last two digits are the minutes: 530 gives 5:30, just as 0530 does.
                hour = value / 100;
                minute = value % 100;
                break;
            case 5:
            case 6:
                // Read from the right in pairs: 53015 gives hour 5, minute 30 and second 15.
                hour = value / 10000;
                minute = value / 100 % 100;
                second = value % 100;
                break;
            default:
                return FALSE;
        }
    }
    // Checked once for both forms, so "GMT+2400" and "GMT+1:75" are rejected here.
    return hour <= 23 && minute <= 59 && second <= 59;
}

UnicodeString& TimeZone::formatCustomID(int32_t hour, int32_t min, int32_t sec, UBool negative, UnicodeString& id) {
    id.setTo(UnicodeString(TRUE, kGMTID, 3));
    // Zero is written as plain "GMT" whatever sign was given, so "GMT-0" and "GMT+00:00" share one
    // normalized ID.
    if (hour | min | sec) {
        id.append((UChar)(negative ? u'-' : u'+'));
        appendTwoDigits(id, hour);
        id.append((UChar)u':');
        appendTwoDigits(id, min);
        if (sec != 0) {
            id.append((UChar)u':');
            appendTwoDigits(id, sec);
        }
    }
    return id;
}

// An ID that is not in custom form gives an empty string and leaves status as it was, so callers
// have to test the string.
UnicodeString& TimeZone::getCustomID(const UnicodeString& id, UnicodeString& normalized, UErrorCode& status) {
    normalized.remove();
    if (U_FAILURE(status)) return normalized;
    int32_t sign, hour, minute, second;
    if (parseCustomID(id, sign, hour, minute, second)) formatCustomID(hour, minute, second, sign < 0, normalized);
    return normalized;
}

// ---- shared zones ----

const TimeZone* TimeZone::getGMT() {
    {
        Mutex lock(&gZoneMutex);
        if (gGMTZone != nullptr) return gGMTZone;
    }
    // Built without holding the lock, so two threads may both get here. The second one finds the
    // static filled, deletes its own zone and returns the first.
    TimeZone* zone = new SimpleTimeZone(0, UnicodeString(TRUE, kGMTID, 3));
    Mutex lock(&gZoneMutex);
    if (gGMTZone == nullptr) {
        registerCleanup();
        gGMTZone = zone;
    } else {
        delete zone;
    }
    return gGMTZone;
}

const TimeZone& TimeZone::getUnknown() {
    {
        Mutex lock(&gZoneMutex);
        if (gUnknownZone != nullptr) return *gUnknownZone;
    }
    // Has the offset of GMT but its own ID, which is how it can be told from a real GMT zone.
    TimeZone* zone = new SimpleTimeZone(0, UnicodeString(TRUE, kUnknownZoneID, -1));
    Mutex lock(&gZoneMutex);
    if (gUnknownZone == nullptr) {
        registerCleanup();
        gUnknownZone = zone;
    } else {
        delete zone;
    }
    return *gUnknownZone;
}

// ---- the default zone ----

static TimeZone* detectHostZone() {
    // Under the host lock: the host calls share static state.
    Mutex hostLock(&gHostZoneMutex);
    registerCleanup();
    // Makes the host re-read its zone setting before the name and the offset are asked for.
    uprv_tzset();
    const char* hostID = uprv_tzname(0);
    // The host counts seconds west of UTC and TimeZone counts milliseconds east: 18000 becomes
    // -18000000, which is GMT-05:00.
    const int32_t rawOffset = uprv_timezone() * -1000;
    {
        Mutex lock(&gZoneMutex);
        // Saves the lookup when another thread installed a default while this one waited for the
        // host lock. createDefault copes with the null result.
        if (gDefaultZone != nullptr) return nullptr;  // someone else was first
    }
    UnicodeString id(hostID != nullptr ? hostID : "", -1, US_INV);
    UErrorCode status = U_OK;
    TimeZone* zone = TimeZone::createSystemTimeZone(id, status);
    // The offset decides only for names of three or four characters. A longer name that is found
    // in the data is kept even when its raw offset differs from the host's.
    if (zone != nullptr && zone->getRawOffset() != rawOffset && (id.length() == 3 || id.length() == 4)) {
        // An abbreviation ("EST", "CEST") that names another zone's ID: not this host's zone.
        delete zone;
        zone = nullptr;
    }
    // Keeps the host's name as the ID and its raw offset, without daylight rules.
    if (zone == nullptr) zone = new SimpleTimeZone(rawOffset, id);
    if (zone == nullptr) {
        const TimeZone* gmt = TimeZone::getGMT();  // null when memory ran out
        if (gmt != nullptr) zone = gmt->clone();
    }
    return zone;
}

// Returns a clone that the caller owns, or null when no zone could be made. gZoneMutex is free
// during detection, because detectHostZone and getGMT lock it themselves.
TimeZone* TimeZone::createDefault() {
    {
        Mutex lock(&gZoneMutex);
        if (gDefaultZone != nullptr) return gDefaultZone->clone();
    }
    TimeZone* detected = detectHostZone();
    Mutex lock(&gZoneMutex);
    // Checked again because adoptDefault or another thread may have set a default during
    // detection. That one wins, and the detected zone is dropped.
    if (gDefaultZone == nullptr) {
        gDefaultZone = detected;
    } else {
        delete detected;
    }
    return gDefaultZone != nullptr ? gDefaultZone->clone() : nullptr;
}

// Takes ownership of zone; null is ignored and leaves the current default in place.
void TimeZone::adoptDefault(TimeZone* zone) {
    if (zone == nullptr) return;
    TimeZone* old;
    {
        Mutex lock(&gZoneMutex);
        registerCleanup();
        old = gDefaultZone;
        gDefaultZone = zone;
    }
    // Deleted after the lock is released. createDefault clones under the lock, so no thread can
    // still be reading the old zone.
    delete old;
}

void TimeZone::setDefault(const TimeZone& zone) { adoptDefault(zone.clone()); }

// ---- enumeration ----

namespace {

// Walks a list of indices into "Names" and fetches the strings one at a time. The list is either a
// shared base map, which it borrows, or a filtered list, which it owns and frees.
class TZEnumeration : public StringEnumeration {
public:
    // owned is either null or the same pointer as map. If the data cannot be opened names_ stays
    // null, and snext then returns null at once while count still gives the length.
    TZEnumeration(const int32_t* map, int32_t length, int32_t* owned)
        : map_(map), owned_(owned), length_(length), pos_(0), names_(nullptr) {
        UErrorCode status = U_OK;
        UResourceBundle* top = openZoneInfo(status);
        names_ = ures_getByKey(top, kNames, nullptr, &status);
        ures_close(top);
        if (U_FAILURE(status)) {
            ures_close(names_);
            names_ = nullptr;
        }
    }
    virtual ~TZEnumeration() override {
        uprv_free(owned_);
        ures_close(names_);
    }
    virtual StringEnumeration* clone() const override {
        int32_t* copy = nullptr;
        // Only an owned list is duplicated, so that both objects can free their own. A base map is
        // shared by the clone.
        if (owned_ != nullptr && length_ > 0) {
            copy = (int32_t*)uprv_malloc(sizeof(int32_t) * (size_t)length_);
            if (copy == nullptr) return nullptr;
            memcpy(copy, owned_, sizeof(int32_t) * (size_t)length_);
        }
        TZEnumeration* e = new TZEnumeration(copy != nullptr ? copy : map_, length_, copy);
        if (e == nullptr) {
            uprv_free(copy);
            return nullptr;
        }
        // The clone carries on from the current position instead of starting over.
        e->pos_ = pos_;
        return e;
    }
    // The size of the whole list, whatever snext has already returned.
    virtual int32_t count(UErrorCode& status) const override { return U_FAILURE(status) ? 0 : length_; }
    virtual const UnicodeString* snext(UErrorCode& status) override {
        if (U_FAILURE(status) || pos_ >= length_ || names_ == nullptr) return nullptr;
        int32_t len = 0;
        const UChar* id = ures_getStringByIndex(names_, map_[pos_++], &len, &status);
        if (U_FAILURE(status)) return nullptr;
        // Aliases the loaded data in a string member that the next call re-aims, so callers must
        // copy an ID they want to keep.
        unistr.setTo(TRUE, id, len);
        return &unistr;
    }
    virtual void reset(UErrorCode& status) override {
        if (U_SUCCESS(status)) pos_ = 0;
    }
    ORV_DECLARE_RTTI

private:
    const int32_t* map_;
    int32_t* owned_;
    int32_t length_;
    int32_t pos_;
    UResourceBundle* names_;
};

ORV_DEFINE_RTTI(TZEnumeration)

/** The base map of a kind, built once. */
const int32_t* getBaseMap(USystemTimeZoneType type, int32_t& length, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    // Also the index into gMaps. createTimeZoneIDEnumeration has checked the range before it
    // calls.
    const int kind = (int)type;
    {
        Mutex lock(&gZoneMutex);
        if (gMaps[kind] != nullptr) {
            length = gMapLengths[kind];
            return gMaps[kind];
        }
    }
    UResourceBundle* top = openZoneInfo(status);
    UResourceBundle* names = ures_getByKey(top, kNames, nullptr, &status);
    UResourceBundle* regions = ures_getByKey(top, kRegions, nullptr, &status);
    const int32_t size = ures_getSize(names);
    // Sized for the case that no zone is filtered out. At least one entry is requested, so that
    // null can only mean lack of memory.
    int32_t* map = U_SUCCESS(status) ? (int32_t*)uprv_malloc(sizeof(int32_t) * (size_t)(size > 0 ? size : 1)) : nullptr;
    if (map == nullptr && U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
    int32_t n = 0;
    for (int32_t i = 0; U_SUCCESS(status) && i < size; ++i) {
        int32_t len = 0;
        const UChar* id = ures_getStringByIndex(names, i, &len, &status);
        if (U_FAILURE(status)) break;
        UnicodeString ids(TRUE, id, len);
        if (ids == UnicodeString(TRUE, kUnknownZoneID, -1)) continue;
        if (type != UCAL_ZONE_TYPE_ANY) {
            // A separate status, so that a zone without a canonical ID is skipped and does not end
            // the whole build.
            UErrorCode ec = U_OK;
            const UChar* canonical = ZoneMeta::getCanonicalCLDRID(ids, ec);
            // An ID is canonical when it maps to itself; aliases map to another ID and are
            // dropped.
            if (U_FAILURE(ec) || canonical == nullptr || ids != UnicodeString(canonical)) continue;
            if (type == UCAL_ZONE_TYPE_CANONICAL_LOCATION) {
                int32_t rlen = 0;
                const UChar* region = ures_getStringByIndex(regions, i, &rlen, &ec);
                if (U_FAILURE(ec) || UnicodeString(TRUE, region, rlen) == UnicodeString(kWorld)) continue;
            }
        }
        map[n++] = i;
    }
    ures_close(regions);
    ures_close(names);
    ures_close(top);
    if (U_FAILURE(status)) {
        uprv_free(map);
        return nullptr;
    }
    Mutex lock(&gZoneMutex);
    // Another thread may have finished the same map first. Its map is kept and this one is freed,
    // so a pointer already handed out stays valid.
    if (gMaps[kind] == nullptr) {
        registerCleanup();
        gMaps[kind] = map;
        gMapLengths[kind] = n;
    } else {
        uprv_free(map);
    }
    length = gMapLengths[kind];
    return gMaps[kind];
}

}  // namespace

// Starts from the base map of the type and, when a region or an offset is given, copies the
// matching indices to a new list. Both filters must match when both are given. The caller owns the
// result.
StringEnumeration* TimeZone::createTimeZoneIDEnumeration(USystemTimeZoneType zoneType, const char* region,
                                                         const int32_t* rawOffset, UErrorCode& ec) {
    if (U_FAILURE(ec)) return nullptr;
    if (zoneType < UCAL_ZONE_TYPE_ANY || zoneType > UCAL_ZONE_TYPE_CANONICAL_LOCATION) {
        ec = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    int32_t baseLength = 0;
    const int32_t* baseMap = getBaseMap(zoneType, baseLength, ec);
    if (U_FAILURE(ec)) return nullptr;
    int32_t* filtered = nullptr;
    int32_t filteredLength = 0;
    if (region != nullptr || rawOffset != nullptr) {
        int32_t capacity = 0;
        UResourceBundle* top = openZoneInfo(ec);
        UResourceBundle* names = ures_getByKey(top, kNames, nullptr, &ec);
        UResourceBundle* regions = ures_getByKey(top, kRegions, nullptr, &ec);
        for (int32_t i = 0; U_SUCCESS(ec) && i < baseLength; ++i) {
            const int32_t index = baseMap[i];
            if (region != nullptr) {
                int32_t len = 0;
                const UChar* r = ures_getStringByIndex(regions, index, &len, &ec);
                if (U_FAILURE(ec)) break;
                char zoneRegion[8];
                UnicodeString(TRUE, r, len).extract(0, len, zoneRegion, (int32_t)sizeof zoneRegion, US_INV);
                // The region is compared without regard to case, so "us" finds the zones of "US".
                // A code too long for the buffer is never a match.
                if (len >= (int32_t)sizeof zoneRegion || uprv_stricmp(region, zoneRegion) != 0) continue;
            }
            if (rawOffset != nullptr) {
                int32_t len = 0;
                const UChar* id = ures_getStringByIndex(names, index, &len, &ec);
                if (U_FAILURE(ec)) break;
                UErrorCode zoneStatus = U_OK;
                // The raw offset is known only to the zone object, so each candidate is built and
                // deleted again. One that cannot be built is skipped. Daylight savings play no
                // part in the match.
                TimeZone* z = createSystemTimeZone(UnicodeString(TRUE, id, len), zoneStatus);
                if (z == nullptr) continue;
                const UBool match = z->getRawOffset() == *rawOffset;
                delete z;
                if (!match) continue;
            }
            if (filteredLength == capacity) {
                // Grows 8 entries at a time: filtered lists are short.
                int32_t* grown = (int32_t*)uprv_realloc(filtered, sizeof(int32_t) * (size_t)(capacity + 8));
                // A failed realloc leaves the old block in place, so filtered still has to be
                // freed below.
                if (grown == nullptr) {
                    ec = U_ERR_MEMORY_ALLOCATION;
                    break;
                }
                filtered = grown;
                capacity += 8;
            }
            filtered[filteredLength++] = index;
        }
        ures_close(regions);
        ures_close(names);
        ures_close(top);
        if (U_FAILURE(ec)) {
            uprv_free(filtered);
            return nullptr;
        }
    }
    // filtered is still null when no zone matched. Testing the filters as well makes that an empty
    // enumeration instead of the full list.
    TZEnumeration* result = filtered != nullptr || region != nullptr || rawOffset != nullptr
                                ? new TZEnumeration(filtered, filteredLength, filtered)
                                : new TZEnumeration(baseMap, baseLength, nullptr);
    if (result == nullptr) {
        uprv_free(filtered);
        ec = U_ERR_MEMORY_ALLOCATION;
    }
    return result;
}

StringEnumeration* TimeZone::createEnumeration() {
    UErrorCode ec = U_OK;
    return createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_ANY, nullptr, nullptr, ec);
}

StringEnumeration* TimeZone::createEnumeration(int32_t rawOffset) {
    UErrorCode ec = U_OK;
    return createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_ANY, nullptr, &rawOffset, ec);
}

StringEnumeration* TimeZone::createEnumeration(const char* country) {
    UErrorCode ec = U_OK;
    // A null country sets no filter and so lists the same IDs as createEnumeration().
    return createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_ANY, country, nullptr, ec);
}

// ---- equivalents, canonical IDs, regions, version ----

static const int32_t* getLinks(const UnicodeString& id, int32_t& length) {
    length = 0;
    UErrorCode status = U_OK;
    UResourceBundle* top = openZoneInfo(status);
    UResourceBundle* table = nullptr;
    // Follows an alias to its target, so an alias and its zone give the same list of links. The
    // vector returned belongs to the loaded data, not to the caller.
    openZoneTable(top, id, table, status);
    UResourceBundle* links = ures_getByKey(table, kLinks, nullptr, &status);
    const int32_t* v = ures_getIntVector(links, &length, &status);
    ures_close(links);
    ures_close(table);
    ures_close(top);
    if (U_FAILURE(status)) {
        length = 0;
        return nullptr;
    }
    return v;
}

int32_t TimeZone::countEquivalentIDs(const UnicodeString& id) {
    int32_t length;
    // Only the length matters here; it is 0 for an unknown ID and for a zone without links.
    getLinks(id, length);
    return length;
}

const UnicodeString TimeZone::getEquivalentID(const UnicodeString& id, int32_t index) {
    int32_t length;
    const int32_t* links = getLinks(id, length);
    // An index outside the list gives an empty string, so a loop from 0 to countEquivalentIDs
    // stays within range.
    if (links == nullptr || index < 0 || index >= length) return UnicodeString();
    int32_t len = 0;
    const UChar* name = getSystemID(links[index], &len);
    return name == nullptr ? UnicodeString() : UnicodeString(TRUE, name, len);
}

UnicodeString& TimeZone::getCanonicalID(const UnicodeString& id, UnicodeString& canonicalID, UErrorCode& status) {
    UBool isSystemID = FALSE;
    return getCanonicalID(id, canonicalID, isSystemID, status);
}

UnicodeString& TimeZone::getCanonicalID(const UnicodeString& id, UnicodeString& canonicalID, UBool& isSystemID,
                                        UErrorCode& status) {
    canonicalID.remove();
    isSystemID = FALSE;
    if (U_FAILURE(status)) return canonicalID;
    // Etc/Unknown is its own canonical ID but is not reported as a system ID.
    if (id == UnicodeString(TRUE, kUnknownZoneID, -1)) {
        canonicalID = id;
        return canonicalID;
    }
    ZoneMeta::getCanonicalCLDRID(id, canonicalID, status);
    if (U_SUCCESS(status)) {
        isSystemID = TRUE;
    } else {
        // The ID is not in the zone data, which is no error yet, so the status is cleared for the
        // custom form. If that does not fit either, canonicalID stays empty and status remains
        // U_OK.
        status = U_OK;
        getCustomID(id, canonicalID, status);
    }
    return canonicalID;
}

int32_t TimeZone::getRegion(const UnicodeString& id, char* region, int32_t capacity, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    // A null region with capacity 0 is allowed, so that a caller can ask for the length first.
    if (capacity < 0 || (region == nullptr && capacity > 0)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    int32_t length = 0;
    // The unknown zone is refused before the lookup, with the same error as an ID that is not in
    // the data.
    const UChar* r = id == UnicodeString(TRUE, kUnknownZoneID, -1) ? nullptr : getRegionOf(id, &length);
    if (r == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    char chars[8];
    // Checked before extracting, so that the code and its terminator fit in chars.
    if (length >= (int32_t)sizeof chars) {
        status = U_ERR_INVALID_FORMAT;
        return 0;
    }
    UnicodeString(TRUE, r, length).extract(0, length, chars, (int32_t)sizeof chars, US_INV);
    return fillCharOutput(chars, length, region, capacity, &status);
}

const char* TimeZone::getTZDataVersion(UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    {
        Mutex lock(&gZoneMutex);
        if (gTZDataVersionRead) return gTZDataVersion;
    }
    UErrorCode local = U_OK;
    UResourceBundle* top = openZoneInfo(local);
    int32_t length = 0;
    const UChar* v = ures_getStringByKey(top, "TZVersion", &length, &local);
    char version[16];
    if (U_SUCCESS(local)) {
        if (length >= (int32_t)sizeof version) length = (int32_t)sizeof version - 1;  // first 15 characters
        UnicodeString(TRUE, v, length).extract(0, length, version, (int32_t)sizeof version, US_INV);
        version[length] = 0;
    }
    ures_close(top);
    if (U_FAILURE(local)) {
        // Nothing is cached on failure, so the next call tries to read the data again.
        status = local;
        return nullptr;
    }
    Mutex lock(&gZoneMutex);
    if (!gTZDataVersionRead) {
        registerCleanup();
        // Copied under the lock and only once, so the text does not change under callers that
        // already hold the returned pointer.
        memcpy(gTZDataVersion, version, sizeof version);
        gTZDataVersionRead = TRUE;
    }
    return gTZDataVersion;
}

// ---- display names ----

UnicodeString& TimeZone::getDisplayName(UnicodeString& result) const {
    return getDisplayName(FALSE, LONG, Locale::getDefault(), result);
}

UnicodeString& TimeZone::getDisplayName(const Locale& locale, UnicodeString& result) const {
    return getDisplayName(FALSE, LONG, locale, result);
}

UnicodeString& TimeZone::getDisplayName(UBool inDaylight, EDisplayType style, UnicodeString& result) const {
    return getDisplayName(inDaylight, style, Locale::getDefault(), result);
}

UnicodeString& TimeZone::getDisplayName(UBool inDaylight, EDisplayType style, const Locale& /*locale*/,
                                        UnicodeString& result) const {
    // The instant whose name is asked for: now when it has the requested daylight state (or for
    // the generic styles), else a day of the other state. The name itself is the GMT format of
    // that instant's offset until localized zone names are available.
    result.remove();
    UErrorCode status = U_OK;
    const UDate now = uprv_getUTCtime();
    int32_t raw = 0, dst = 0;
    getOffset(now, FALSE, raw, dst, status);
    if (U_FAILURE(status)) return result;
    int32_t offset = raw + dst;
    // TRUE when the current offset does not answer the question: a LONG daylight name asked for in
    // winter, for example. The generic styles always use the current offset.
    if (!((inDaylight && dst != 0) || (!inDaylight && dst == 0) || style == SHORT_GENERIC || style == LONG_GENERIC)) {
        if (inDaylight && useDaylightTime()) {
            // July 1 of this year, or one hour of savings when that day is not in daylight time.
            int32_t year, month, dom, dow, doy, mid;
            Grego::timeToFields(now + raw, year, month, dom, dow, doy, mid);
            // Month 6 is July, as months count from 0. In January a zone at -5 hours finds d2 = 1
            // hour on July 1, which gives "GMT-04:00".
            UDate july = Grego::fieldsToDay(year, 6, 1) * kOneDay - raw;
            int32_t r2 = 0, d2 = 0;
            getOffset(july, FALSE, r2, d2, status);
            if (U_FAILURE(status)) return result;
            // The second case serves zones south of the equator, where July is winter: +10 hours
            // with one hour of savings gives "GMT+11:00".
            offset = d2 != 0 ? r2 + d2 : raw + getDSTSavings();
        } else {
            // Either standard time was asked for during daylight time, or the zone does not use
            // daylight time at all.
            offset = raw;
        }
    }
    return formatOffsetFallback(offset, style, result);
}

ORV_NAMESPACE_END
