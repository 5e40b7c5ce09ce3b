// orv zone: offsets of zones at an instant, their transitions over a range, their VTIMEZONE text
// (whole, from an instant on, or the simple form near an instant), the list of zone IDs
// (optionally of one region) and the version of the zone data. --read takes the zone from a
// VTIMEZONE file (or standard input for "-") instead of an ID, for every one of these queries.
//
// TIME arguments are milliseconds since 1970 UTC, ISO-8601 instants with "Z" or a numeric
// offset ("2021-03-28T01:30:00Z", "2021-03-28T03:30:00+02:00"), or "now". Offsets print as
// +HH:MM, with :SS when the offset has seconds (local mean times before 1900 do).
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basictz.h"
#include "cli.h"
#include "gregoimp.h"
#include "putil.h"
#include "timezone.h"
#include "vtzone.h"

namespace {

using orvcli::parseTime;

using orv::BasicTimeZone;
using orv::TimeZone;
using orv::TimeZoneTransition;
using orv::UnicodeString;
using orv::VTimeZone;

// A transition listing stops here rather than print a rule's years to the end of time.
const size_t kMaxTransitions = 100000;
// A VTIMEZONE file of one zone is a few kilobytes; anything this large is no such file.
const size_t kMaxFileBytes = 4 << 20;

// Answers queries about time zones: offsets at an instant, transitions over a range, VTIMEZONE
// text, the list of IDs and the data version. The command first settles which query is meant and
// parses its times, then opens one zone after another, from an ID or a file, and hands it to the
// printer for that query. Opening functions return a zone that the caller must delete, or null
// after printing the reason. A zone that fails does not stop the ones after it, but it does set
// the exit status.
std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

// The sign comes from millis and not from the hours, so that -1800000 prints as -00:30. As an
// example with seconds, -17762000 is 17762 seconds, which is 4 hours, 56 minutes and 2 seconds,
// and prints as -04:56:02.
std::string formatOffset(int32_t millis) {
    const char sign = millis < 0 ? '-' : '+';
    int32_t seconds = std::abs(millis) / 1000;
    char buf[32];
    if (seconds % 60 != 0) {
        snprintf(buf, sizeof buf, "%c%02d:%02d:%02d", sign, seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        snprintf(buf, sizeof buf, "%c%02d:%02d", sign, seconds / 3600, seconds / 60 % 60);
    }
    return buf;
}

std::string formatInstant(double millis) {
    int32_t year, month, dom, dow, doy, mid;
    orv::Grego::timeToFields(millis, year, month, dom, dow, doy, mid);
    char buf[64];
    // mid is the time within the day in milliseconds: 5400250 gives ms 250 and sec 5400, printed
    // as 01:30:00.250Z.
    const int32_t ms = mid % 1000, sec = mid / 1000;
    // Printed apart from the number because %04d counts a minus sign in its width: year -5 would
    // come out as -005 instead of -0005.
    const char* sign = year < 0 ? "-" : "";
    if (ms != 0) {
        // The month from timeToFields counts from 0, hence the 1 added.
        snprintf(buf, sizeof buf, "%s%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", sign, std::abs(year), month + 1, dom,
                 sec / 3600, sec / 60 % 60, sec % 60, ms);
    } else {
        snprintf(buf, sizeof buf, "%s%04d-%02d-%02dT%02d:%02d:%02dZ", sign, std::abs(year), month + 1, dom, sec / 3600,
                 sec / 60 % 60, sec % 60);
    }
    return buf;
}

std::string jsonNumber(double v) {
    char buf[64];
    // Prints whole milliseconds with all their digits and never an exponent, which the default
    // formats would use for values of this size.
    snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

/** The zone of an ID, or null (with a message) when the ID names no zone. */
TimeZone* openZone(const std::string& id) {
    const UnicodeString uid = UnicodeString::fromUTF8(id);
    UErrorCode status = U_OK;
    // Tries the ID as a system zone first; null here only means that it may still be a custom ID.
    TimeZone* zone = TimeZone::createSystemTimeZone(uid, status);
    if (zone == nullptr) {
        UnicodeString normalized;
        // Cleared so that a failure from the first lookup is not passed into the next call.
        status = U_OK;
        TimeZone::getCustomID(uid, normalized, status);
        // createTimeZone is asked only once getCustomID has recognized the ID. An ID that neither
        // knows therefore stays null and reaches the message below.
        if (!normalized.isEmpty()) zone = TimeZone::createTimeZone(uid);
    }
    if (zone == nullptr) orvcli::reportBadInput("unknown zone '" + id + "'");
    return zone;
}

int listZones(const orvcli::Args& args) {
    const std::string region = args.value("region");
    UErrorCode status = U_OK;
    // A null region stands for no filter, so without --region the zones of all regions are listed.
    orv::StringEnumeration* ids = TimeZone::createTimeZoneIDEnumeration(
        UCAL_ZONE_TYPE_ANY, args.has("region") ? region.c_str() : nullptr, nullptr, status);
    if (ids == nullptr || U_FAILURE(status)) {
        // Deleting null is harmless, so this serves both ways of failing.
        delete ids;
        return orvcli::reportBadInput(std::string("cannot list the zones: ") + u_errorName(status));
    }
    size_t n = 0;
    while (const UnicodeString* id = ids->snext(status)) {
        ++n;
        if (args.json()) {
            std::printf("{\"zone\":%s}\n", orvcli::jsonString(utf8(*id)).c_str());
        } else {
            std::printf("%s\n", utf8(*id).c_str());
        }
    }
    delete ids;
    // An enumeration without zones is an error only when a region was asked for.
    if (n == 0 && args.has("region")) return orvcli::reportBadInput("no zones in region '" + region + "'");
    return orvcli::kExitOk;
}

int printTransitions(const TimeZone& zone, const std::string& id, double from, double to, bool json) {
    // Every zone openZone makes (compiled or custom) keeps its history as transitions.
    const BasicTimeZone* basic = static_cast<const BasicTimeZone*>(&zone);
    TimeZoneTransition tr;
    double base = from;
    UBool inclusive = TRUE;
    // Both ends of the range count: the first search includes a transition exactly at from, and
    // the loop goes on while the time is at most to. A range without transitions prints nothing
    // and succeeds.
    for (size_t n = 0; basic->getNextTransition(base, inclusive, tr) && tr.getTime() <= to; ++n) {
        // By now kMaxTransitions transitions have been printed and one more has been found, so the
        // output stands but is incomplete, and the error says so.
        if (n == kMaxTransitions) {
            return orvcli::reportBadInput("zone '" + id + "': more than " + std::to_string(kMaxTransitions) +
                                          " transitions in the range");
        }
        // Total offsets in milliseconds, standard time plus daylight saving. For Paris in March
        // 2021 they are 3600000 and 7200000, shown as +01:00 and +02:00, or as 3600 and 7200 in
        // JSON.
        const int32_t before = tr.getFrom()->getRawOffset() + tr.getFrom()->getDSTSavings();
        const int32_t after = tr.getTo()->getRawOffset() + tr.getTo()->getDSTSavings();
        if (json) {
            std::printf("{\"zone\":%s,\"at\":%s,\"instant\":%s,\"offsetBeforeSeconds\":%d,\"offsetAfterSeconds\":%d}\n",
                        orvcli::jsonString(id).c_str(), jsonNumber(tr.getTime()).c_str(),
                        orvcli::jsonString(formatInstant(tr.getTime())).c_str(), before / 1000, after / 1000);
        } else {
            std::printf("%s\t%s\t%s\n", formatInstant(tr.getTime()).c_str(), formatOffset(before).c_str(),
                        formatOffset(after).c_str());
        }
        base = tr.getTime();
        // Later searches must exclude their starting point, or the same transition would be found
        // again and again.
        inclusive = FALSE;
    }
    return orvcli::kExitOk;
}

/** The bytes of a file ("-": standard input); false with a message when it cannot be read. */
bool readFile(const std::string& name, std::string& text, std::string& error) {
    std::FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (f == nullptr) {
        error = "cannot open '" + name + "': " + std::strerror(errno);
        return false;
    }
    char buf[65536];
    size_t n;
    text.clear();
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        // Tested after each block, so reading stops at most one block past the limit. A file of
        // exactly 4 MiB still passes. Leaving by break, not by return, lets the file be closed
        // below.
        if (text.size() > kMaxFileBytes) {
            error = "'" + name + "' is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
            break;
        }
    }
    // Asked before fclose, after which f may no longer be used.
    const bool failed = std::ferror(f) != 0;
    if (f != stdin) std::fclose(f);
    if (failed) error = "cannot read '" + name + "'";
    // Success is judged by error alone, so the caller must pass it in empty.
    return error.empty();
}

/** The zone a VTIMEZONE file defines, or null with a message. */
VTimeZone* readZoneFile(const std::string& name) {
    std::string text, error;
    if (!readFile(name, text, error)) {
        orvcli::reportBadInput(error);
        return nullptr;
    }
    // A damaged file gets only a warning and is parsed in its repaired form, with no effect on the
    // exit status, whereas runZone rejects an ID with invalid UTF-8.
    if (!orvcli::sanitizeUtf8(text)) std::fprintf(stderr, "orv: '%s': invalid UTF-8 replaced with U+FFFD\n", name.c_str());
    UErrorCode status = U_OK;
    VTimeZone* zone = VTimeZone::createVTimeZone(UnicodeString::fromUTF8(text), status);
    if (zone == nullptr) {
        orvcli::reportBadInput("'" + name + "': not a readable VTIMEZONE: " + u_errorName(status));
    }
    return zone;
}

/** The zone as VTIMEZONE text: whole, from an instant on (--from) or near one (--simple). */
int printVTimeZone(const TimeZone& zone, const std::string& name, const orvcli::Args& args, double at) {
    UErrorCode status = U_OK;
    const VTimeZone* read = dynamic_cast<const VTimeZone*>(&zone);
    // A zone from --read is a VTimeZone already. It is cloned so that both ways leave an object
    // owned here, for the single delete below.
    VTimeZone* vtz = read != nullptr ? read->clone() : nullptr;
    if (read == nullptr) {
        // Every zone openZone makes keeps its history as transitions.
        vtz = VTimeZone::createVTimeZoneFromBasicTimeZone(static_cast<const BasicTimeZone&>(zone), status);
    }
    UnicodeString text;
    if (vtz != nullptr) {
        // at holds a parsed time only in the first two cases; runZone has already refused --from
        // and --simple together.
        if (args.has("from")) {
            vtz->write(at, text, status);
        } else if (args.has("simple")) {
            vtz->writeSimple(at, text, status);
        } else {
            vtz->write(text, status);
        }
    }
    delete vtz;
    if (U_FAILURE(status)) return orvcli::reportBadInput("zone '" + name + "': " + u_errorName(status));
    if (args.json()) {
        std::printf("{\"zone\":%s,\"vtimezone\":%s}\n", orvcli::jsonString(name).c_str(),
                    orvcli::jsonString(utf8(text)).c_str());
    } else {
        // Written by length and without an added newline.
        const std::string out = utf8(text);  // CRLF line ends, as the format has them
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return orvcli::kExitOk;
}

int runZone(const orvcli::Args& args) {
    // --version and --list answer without a zone, so they return before the other options are
    // checked.
    if (args.has("version")) {
        UErrorCode status = U_OK;
        const char* version = TimeZone::getTZDataVersion(status);
        if (version == nullptr) return orvcli::reportBadInput(std::string("no zone data: ") + u_errorName(status));
        if (args.json()) {
            std::printf("{\"tz\":%s}\n", orvcli::jsonString(version).c_str());
        } else {
            std::printf("%s\n", version);
        }
        return orvcli::kExitOk;
    }
    if (args.has("list")) {
        if (!args.positional().empty()) {
            return orvcli::reportUsage("zone", "--list takes no zone ('" + args.positional()[0] + "')");
        }
        return listZones(args);
    }
    if (args.has("region")) return orvcli::reportUsage("zone", "--region goes with --list");
    const std::vector<std::string> transitions = args.values("transitions");
    const bool vtimezone = args.has("vtimezone");
    // The checks from here on reject options that do not go together before any time is parsed or
    // zone opened.
    if ((args.has("from") || args.has("simple")) && !vtimezone) {
        return orvcli::reportUsage("zone", "--from and --simple go with --vtimezone");
    }
    if (args.has("from") && args.has("simple")) return orvcli::reportUsage("zone", "give --from or --simple, not both");
    if (vtimezone && !transitions.empty()) return orvcli::reportUsage("zone", "--vtimezone and --transitions exclude each other");
    if (vtimezone && args.has("at")) return orvcli::reportUsage("zone", "--vtimezone takes its instant with --from or --simple");
    // Each mode sets its own: at for offsets, --from and --simple, the pair from and to for
    // --transitions. Plain --vtimezone leaves at unused.
    double at = 0, from = 0, to = 0;
    std::string error;
    // A copy, because --transitions removes its TO from the front.
    std::vector<std::string> zones = args.positional();
    if (vtimezone) {
        if (args.has("from") && !parseTime(args.value("from"), at, error)) return orvcli::reportBadInput(error);
        if (args.has("simple") && !parseTime(args.value("simple"), at, error)) return orvcli::reportBadInput(error);
    } else if (!transitions.empty()) {
        // --transitions FROM TO: the option takes FROM, TO is the first operand.
        if (zones.empty()) return orvcli::reportUsage("zone", "--transitions needs FROM and TO");
        // In "zone --transitions 0 now Europe/Paris" the option holds 0 and the operands are now
        // and Europe/Paris. TO becomes now, and only Europe/Paris is left as a zone.
        if (!parseTime(transitions.back(), from, error)) return orvcli::reportBadInput(error);
        if (!parseTime(zones.front(), to, error)) return orvcli::reportBadInput(error);
        // Must come before the --read check below, which would otherwise take TO for a zone.
        zones.erase(zones.begin());
        // Equal times are allowed and list a transition at just that instant.
        if (to < from) return orvcli::reportBadInput("--transitions: TO lies before FROM");
    } else if (!parseTime(args.value("at", "now"), at, error)) {
        return orvcli::reportBadInput(error);
    }
    const bool fromFile = args.has("read");
    if (fromFile && !zones.empty()) {
        return orvcli::reportUsage("zone", "--read takes the zone from its file ('" + zones[0] + "' given too)");
    }
    // The file name takes the place of the ID, so the loop below runs once for it.
    if (fromFile) zones.assign(1, args.value("read"));
    if (zones.empty()) return orvcli::reportUsage("zone", "no zone given");
    int result = orvcli::kExitOk;
    // A copy, since sanitizeUtf8 repairs the ID in place; the message then prints the repaired
    // form.
    for (std::string id : zones) {
        TimeZone* zone = nullptr;
        if (fromFile) {
            zone = readZoneFile(id);
        } else if (!orvcli::sanitizeUtf8(id)) {
            result = orvcli::reportBadInput("zone '" + id + "': invalid UTF-8");
            continue;
        } else {
            zone = openZone(id);
        }
        if (zone == nullptr) {
            // The opening function has already printed why.
            result = orvcli::kExitBadInput;
            continue;
        }
        UnicodeString zoneID;
        // The name printed is the zone's own ID, which for --read comes from the zone and not from
        // the file name.
        zone->getID(zoneID);
        const std::string name = utf8(zoneID);
        if (vtimezone) {
            if (printVTimeZone(*zone, name, args, at) != orvcli::kExitOk) result = orvcli::kExitBadInput;
            delete zone;
            continue;
        }
        if (!transitions.empty()) {
            if (printTransitions(*zone, name, from, to, args.json()) != orvcli::kExitOk) result = orvcli::kExitBadInput;
            delete zone;
            continue;
        }
        UErrorCode status = U_OK;
        int32_t raw = 0, dst = 0;
        // FALSE means that at is a UTC instant and not local time, so no hour is skipped or
        // ambiguous.
        zone->getOffset(at, FALSE, raw, dst, status);
        UnicodeString canonical;
        // Has its own status, so that a zone without a canonical ID still gets its offsets
        // printed.
        UErrorCode canonicalStatus = U_OK;
        TimeZone::getCanonicalID(zoneID, canonical, canonicalStatus);
        // Deleted before the status is examined, so the error path does not leak it.
        delete zone;
        if (U_FAILURE(status)) {
            result = orvcli::reportBadInput("zone '" + id + "': " + u_errorName(status));
            continue;
        }
        if (args.json()) {
            std::printf("{\"zone\":%s,\"canonical\":%s,\"at\":%s,\"offsetSeconds\":%d,\"rawOffsetSeconds\":%d,"
                        "\"dstSeconds\":%d}\n",
                        orvcli::jsonString(name).c_str(), orvcli::jsonString(utf8(canonical)).c_str(),
                        jsonNumber(at).c_str(), (raw + dst) / 1000, raw / 1000, dst / 1000);
        } else {
            // The columns are name, total offset, standard offset and daylight saving. For Paris
            // in July 2021 the last three read +02:00, +01:00 and +01:00.
            std::printf("%s\t%s\t%s\t%s\n", name.c_str(), formatOffset(raw + dst).c_str(), formatOffset(raw).c_str(),
                        formatOffset(dst).c_str());
        }
    }
    return result;
}

}  // namespace

// The option names must match the strings used in runZone and its helpers. --transitions is
// declared with one argument, FROM, which is why TO arrives among the operands.
ORV_CLI_COMMAND({"zone", "offsets, transitions and VTIMEZONE text of time zones; the zone list and data version",
                 "zone [--at TIME] ZONE.. | zone --transitions FROM TO ZONE.. | "
                 "zone --vtimezone [--from TIME | --simple TIME] ZONE.. | zone --read FILE [--at TIME | ...] | "
                 "zone --list [--region RR] | zone --version",
                 {{"at", 0, "TIME", "the instant (ms since 1970, ISO-8601 with Z or offset, or now)"},
                  {"transitions", 0, "FROM", "list the transitions from FROM to TO (the next argument)"},
                  {"vtimezone", 0, nullptr, "print the zone as VTIMEZONE text (its whole history)"},
                  {"from", 0, "TIME", "with --vtimezone: only the rules in force from TIME on"},
                  {"simple", 0, "TIME", "with --vtimezone: the simple form, the annual rules in force near TIME"},
                  {"read", 0, "FILE", "take the zone from a VTIMEZONE file ('-': standard input) instead of an ID"},
                  {"list", 0, nullptr, "list the zone IDs"},
                  {"region", 0, "RR", "with --list: only the zones of a region"},
                  {"version", 0, nullptr, "print the version of the zone data"}},
                 runZone});
