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

using orv::Calendar;
using orv::TimeZone;
using orv::UnicodeString;

bool digits(const std::string& text, size_t pos, size_t count, int32_t& value) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (!isdigit((unsigned char)text[i])) return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

/** Parses a TIME; on failure the message names what is wrong and where. */
bool parseTime(const std::string& text, double& millis, std::string& error) {
    if (text == "now") {
        millis = uprv_getUTCtime();
        return true;
    }
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const size_t firstDigit = i;
    while (i < text.size() && isdigit((unsigned char)text[i])) ++i;
    if (i == text.size() && i > firstDigit) {
        if (i - firstDigit > 17) {
            error = "time '" + text + "' is out of range";
            return false;
        }
        millis = (double)std::strtoll(text.c_str(), nullptr, 10);
        return true;
    }
    int32_t y, mo, d, h, mi, s = 0, ms = 0;
    auto fail = [&](size_t at, const char* what) {
        error = "time '" + text + "' at offset " + std::to_string(at) + ": expected " + what;
        return false;
    };
    if (!digits(text, 0, 4, y)) return fail(0, "a four-digit year, milliseconds or 'now'");
    if (text.size() < 5 || text[4] != '-' || !digits(text, 5, 2, mo)) return fail(4, "-MM");
    if (text.size() < 8 || text[7] != '-' || !digits(text, 8, 2, d)) return fail(7, "-DD");
    if (text.size() < 11 || (text[10] != 'T' && text[10] != 't')) return fail(10, "'T'");
    if (!digits(text, 11, 2, h)) return fail(11, "HH");
    if (text.size() < 14 || text[13] != ':' || !digits(text, 14, 2, mi)) return fail(13, ":MM");
    size_t pos = 16;
    if (pos < text.size() && text[pos] == ':') {
        if (!digits(text, pos + 1, 2, s)) return fail(pos, ":SS");
        pos += 3;
        if (pos < text.size() && text[pos] == '.') {
            const size_t start = ++pos;
            int32_t scale = 100;
            while (pos < text.size() && isdigit((unsigned char)text[pos])) {
                ms += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start) return fail(start, "fraction digits");
        }
    }
    if (mo < 1 || mo > 12 || d < 1 || d > orv::Grego::monthLength(y, mo - 1) || h > 23 || mi > 59 || s > 59) {
        error = "time '" + text + "' is not a valid date and time";
        return false;
    }
    int32_t offsetMinutes = 0;
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        int32_t oh, om;
        if (!digits(text, pos + 1, 2, oh)) return fail(pos + 1, "offset hours");
        size_t at = pos + 3;
        if (at < text.size() && text[at] == ':') ++at;
        if (!digits(text, at, 2, om) || oh > 23 || om > 59) return fail(at, "offset minutes");
        offsetMinutes = sign * (oh * 60 + om);
        pos = at + 2;
    } else {
        return fail(pos, "'Z' or an offset such as +02:00");
    }
    if (pos != text.size()) return fail(pos, "the end of the time");
    millis = orv::Grego::fieldsToDay(y, mo - 1, d) * orv::kOneDay + h * 3600000.0 + mi * 60000.0 + s * 1000.0 + ms -
             offsetMinutes * 60000.0;
    return true;
}

/** A locale ID or a BCP 47 tag; false when neither. */
bool localeFrom(const std::string& text, std::string& id) {
    if (text.find('-') == std::string::npos) {
        id = text;
        return true;
    }
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_OK;
    int32_t parsed = 0;
    const int32_t n = uloc_forLanguageTag(text.c_str(), buffer, sizeof buffer, &parsed, &status);
    if (U_FAILURE(status) || status == U_WARN_STRING_NOT_TERMINATED || parsed != int32_t(text.size())) return false;
    id.assign(buffer, size_t(n));
    return true;
}

/** The zone of an ID, or null when the ID names no zone. */
TimeZone* openZone(const std::string& id) {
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

struct FieldName {
    const char* key;
    UCalendarDateFields field;
    int32_t add;  // printed value = field value + add
};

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
    int exitStatus = hadInvalid ? orvcli::kExitBadInput : orvcli::kExitOk;
    for (const std::string& item : items) {
        double millis = 0;
        std::string error;
        if (!parseTime(item, millis, error)) {
            exitStatus = orvcli::reportBadInput(error);
            continue;
        }
        status = U_OK;
        cal->setTime(millis, status);
        int32_t values[sizeof kFields / sizeof kFields[0]];
        for (size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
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

ORV_CLI_COMMAND({"fields", "the calendar fields of instants in a calendar system and zone",
                 "fields [--calendar CAL] [--zone ZONE] [-l LOCALE] TIME..",
                 {{"calendar", 0, "CAL", "the calendar type (gregorian, hebrew, chinese, ...); default: the locale's"},
                  {"zone", 0, "ZONE", "the time zone (default: the default zone)"},
                  {"locale", 'l', "LOCALE", "locale ID or BCP 47 tag (default: the default locale)"}},
                 runFields});
