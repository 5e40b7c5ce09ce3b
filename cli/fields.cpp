// orv fields: the calendar fields of instants in a calendar system and time zone.
//
// TIME arguments (or, without them, the lines of standard input) are milliseconds since 1970
// UTC, ISO-8601 instants with "Z" or a numeric offset, or "now" (as for orv zone). The calendar comes from -l LOCALE (its calendar keyword
// or its region's preference) unless --calendar names one; the name must be one of the
// calendar types, so it cannot smuggle other keywords into the locale ID.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calendar.h"
#include "cli.h"
#include "gregoimp.h"
#include "putil.h"
#include "timezone.h"
#include "uloc.h"

namespace {

using orvcli::parseTime;

using orv::Calendar;
using orv::TimeZone;
using orv::UnicodeString;

/** A locale ID or a BCP 47 tag; false when neither. */
bool localeFrom(const std::string& text, std::string& id) {
    // Text without a hyphen, such as "de_DE", is taken as a locale ID unchanged. Only text with
    // one, such as "de-DE", is parsed as a language tag.
    if (text.find('-') == std::string::npos) {
        id = text;
        return true;
    }
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_OK;
    int32_t parsed = 0;
    const int32_t n = uloc_forLanguageTag(text.c_str(), buffer, sizeof buffer, &parsed, &status);
    // The parser may stop early at a malformed part, so parsed must equal the full length: 5 for
    // "de-DE". A result that fills the buffer with no room for its terminator is refused as well.
    if (U_FAILURE(status) || status == U_WARN_STRING_NOT_TERMINATED || parsed != int32_t(text.size())) return false;
    id.assign(buffer, size_t(n));
    return true;
}

/** The zone of an ID, or null when the ID names no zone. */
TimeZone* openZone(const std::string& id) {
    // Tries the system zones first and custom IDs second. createTimeZone is called only after
    // getCustomID has produced a normalized form; otherwise zone stays null and the caller reports
    // an unknown zone.
    const UnicodeString uid = UnicodeString::fromUTF8(id);
    UErrorCode status = U_OK;
    TimeZone* zone = TimeZone::createSystemTimeZone(uid, status);
    if (zone == nullptr) {
        UnicodeString normalized;
        status = U_OK;
        TimeZone::getCustomID(uid, normalized, status);
        if (!normalized.isEmpty()) zone = TimeZone::createTimeZone(uid);
    }
    return zone;
}

// Ties an output name to a calendar field and to the offset between the field's value and the
// printed one.
struct FieldName {
    const char* key;
    UCalendarDateFields field;
    int32_t add;  // printed value = field value + add
};

// The order here is the order of the output in both formats, and the loops take their size from
// this array, so a new entry needs no other change. Month values count from 0, hence the 1:
// January is stored as 0 and printed as 1.
const FieldName kFields[] = {
    {"era", UCAL_ERA, 0},
    {"year", UCAL_YEAR, 0},
    {"month", UCAL_MONTH, 1},
    {"day", UCAL_DATE, 0},
    {"leap-month", UCAL_IS_LEAP_MONTH, 0},
    {"day-of-week", UCAL_DAY_OF_WEEK, 0},
    {"day-of-year", UCAL_DAY_OF_YEAR, 0},
    {"hour", UCAL_HOUR_OF_DAY, 0},
    {"minute", UCAL_MINUTE, 0},
    {"second", UCAL_SECOND, 0},
    {"millisecond", UCAL_MILLISECOND, 0},
    {"zone-offset", UCAL_ZONE_OFFSET, 0},
    {"dst-offset", UCAL_DST_OFFSET, 0},
};

// Settles the locale, then the calendar keyword in it, then the zone, and builds one Calendar that
// is reused for every instant. Bad options end the command, while a bad TIME only skips that item.
int runFields(const orvcli::Args& args) {
    std::string locale = uloc_getDefault();
    if (args.has("locale") && !localeFrom(args.value("locale"), locale)) {
        return orvcli::reportUsage("fields", "bad locale '" + args.value("locale") + "'");
    }
    if (args.has("calendar")) {
        const std::string& name = args.value("calendar");
        int32_t count = 0;
        const char* const* types = Calendar::getCalendarTypes(&count);
        int32_t found = -1;
        for (int32_t i = 0; i < count; ++i) {
            // The match is exact and case-sensitive. The name set in the locale below comes from
            // the types list, not from the argument.
            if (strcmp(types[i], name.c_str()) == 0) found = i;
        }
        if (found < 0) {
            std::string known;
            for (int32_t i = 0; i < count; ++i) known += std::string(i ? ", " : "") + types[i];
            return orvcli::reportUsage("fields", "unknown calendar '" + name + "' (known: " + known + ")");
        }
        orv::Locale loc(locale.c_str());
        UErrorCode status = U_OK;
        loc.setKeywordValue("calendar", types[found], status);
        if (U_FAILURE(status)) return orvcli::reportUsage("fields", "cannot set the calendar of '" + locale + "'");
        // The locale ID now carries the calendar, for example de_DE@calendar=hebrew, and
        // createInstance reads it from there.
        locale = loc.getName();
    }
    TimeZone* zone = nullptr;
    if (args.has("zone")) {
        zone = openZone(args.value("zone"));
        if (zone == nullptr) return orvcli::reportUsage("fields", "unknown zone '" + args.value("zone") + "'");
    } else {
        zone = TimeZone::createDefault();
    }
    UErrorCode status = U_OK;
    std::unique_ptr<Calendar> cal(Calendar::createInstance(zone, orv::Locale(locale.c_str()), status));
    if (cal == nullptr || U_FAILURE(status)) {
        return orvcli::reportBadInput("cannot create a calendar for '" + locale + "': " + u_errorName(status));
    }
    bool hadInvalid = false;
    const std::vector<std::string> items = orvcli::inputItems(args, 0, hadInvalid);
    // Starts from what inputItems found, so invalid input is still reflected in the exit status
    // when all the remaining items print well.
    int exitStatus = hadInvalid ? orvcli::kExitBadInput : orvcli::kExitOk;
    for (const std::string& item : items) {
        double millis = 0;
        std::string error;
        if (!parseTime(item, millis, error)) {
            exitStatus = orvcli::reportBadInput(error);
            continue;
        }
        // The status is shared by all items, so an earlier failure has to be cleared before this
        // one is computed.
        status = U_OK;
        cal->setTime(millis, status);
        int32_t values[sizeof kFields / sizeof kFields[0]];
        for (size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
            // All fields are read before anything is printed. The single status check after the
            // loop then drops the whole item, never leaving half a line.
            values[i] = cal->get(kFields[i].field, status) + kFields[i].add;
        }
        if (U_FAILURE(status)) {
            exitStatus = orvcli::reportBadInput("'" + item + "': " + u_errorName(status));
            continue;
        }
        std::string line;
        if (args.json()) {
            line = "{";
            for (size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
                // The keys go in without escaping because they are the plain literals of kFields.
                line += std::string(i ? "," : "") + "\"" + kFields[i].key + "\":" + std::to_string(values[i]);
            }
            line += "}";
        } else {
            for (size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
                if (i) line += ' ';
                line += std::string(kFields[i].key) + "=" + std::to_string(values[i]);
            }
        }
        std::printf("%s\n", line.c_str());
    }
    return exitStatus;
}

}  // namespace

// The 'l' gives --locale its short form -l; the 0 in the other entries means there is none.
ORV_CLI_COMMAND({"fields", "the calendar fields of instants in a calendar system and zone",
                 "fields [--calendar CAL] [--zone ZONE] [-l LOCALE] TIME..",
                 {{"calendar", 0, "CAL", "the calendar type (gregorian, hebrew, chinese, ...); default: the locale's"},
                  {"zone", 0, "ZONE", "the time zone (default: the default zone)"},
                  {"locale", 'l', "LOCALE", "locale ID or BCP 47 tag (default: the default locale)"}},
                 runFields});
