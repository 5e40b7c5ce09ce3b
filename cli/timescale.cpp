// orv timescale: converts a 64-bit date value from one time scale to another through the
// universal scale. Scale names are the time-scale API's constants, with or without their
// TIMESCALE_ prefix, in any case, '-' standing for '_' (ms-1970, TIMESCALE_MS_1970). Either
// scale defaults to the universal one, so that a single option shows a value's universal form.
#include <cctype>
#include <cstdio>
#include <string>

#include "cli.h"
#include "utmscale.h"

namespace {

struct ScaleName {
    UDateTimeScale scale;
    const char* name;  // without the TIMESCALE_ prefix
};

// Keep in sync with UDateTimeScale.
const ScaleName kScaleNames[] = {
    {TIMESCALE_MS_1970, "MS_1970"},           {TIMESCALE_SECONDS_1970, "SECONDS_1970"},
    {TIMESCALE_DATE_MS_1970, "DATE_MS_1970"}, {TIMESCALE_TICKS_1601, "TICKS_1601"},
    {TIMESCALE_TICKS_0001, "TICKS_0001"},     {TIMESCALE_SECONDS_1904, "SECONDS_1904"},
    {TIMESCALE_SECONDS_2001, "SECONDS_2001"}, {TIMESCALE_DAYS_1899, "DAYS_1899"},
    {TIMESCALE_DAYS_1899_DB, "DAYS_1899_DB"}, {TIMESCALE_MICROS_1970, "MICROS_1970"},
};

const ScaleName* findScale(const std::string& text) {
    std::string key;
    for (char c : text) key += c == '-' ? '_' : char(std::toupper((unsigned char)c));
    if (key.compare(0, 10, "TIMESCALE_") == 0) key.erase(0, 10);
    for (const ScaleName& s : kScaleNames) {
        if (key == s.name) return &s;
    }
    return nullptr;
}

std::string scaleList() {
    std::string list;
    for (const ScaleName& s : kScaleNames) list += (list.empty() ? "" : ", ") + std::string(s.name);
    return list;
}

// A decimal int64: an optional sign and at least one digit, nothing else; false on overflow.
bool parseInt64(const std::string& text, int64_t& result) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    if (i == text.size()) return false;
    // Accumulate toward the negative side, which holds one more value than the positive.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const int digit = text[i] - '0';
        if (value < (INT64_MIN + digit) / 10) return false;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == INT64_MIN) return false;
        value = -value;
    }
    result = value;
    return true;
}

int runTimescale(const orvcli::Args& args) {
    const ScaleName* scales[2] = {nullptr, nullptr};
    const char* optionNames[2] = {"from", "to"};
    for (int k = 0; k < 2; ++k) {
        const std::string name = args.value(optionNames[k], "TICKS_0001");
        scales[k] = findScale(name);
        if (scales[k] == nullptr) {
            return orvcli::reportUsage("timescale", "unknown scale '" + name + "' (scales: " + scaleList() + ")");
        }
    }
    if (args.positional().size() != 1) {
        return orvcli::reportUsage("timescale", args.positional().empty()
                                                    ? "expected a VALUE"
                                                    : "unexpected argument '" + args.positional()[1] + "'");
    }
    const std::string& text = args.positional()[0];
    int64_t value = 0;
    if (!parseInt64(text, value)) {
        return orvcli::reportBadInput("'" + text + "' is not a 64-bit integer");
    }
    UErrorCode status = U_OK;
    const int64_t universal = utmscale_fromInt64(value, scales[0]->scale, &status);
    if (U_FAILURE(status)) {
        return orvcli::reportBadInput("'" + text + "' is outside the range of " + scales[0]->name + " (" +
                                      u_errorName(status) + ")");
    }
    const int64_t result = utmscale_toInt64(universal, scales[1]->scale, &status);
    if (U_FAILURE(status)) {
        return orvcli::reportBadInput("'" + text + "' in " + scales[0]->name + " is outside the range of " +
                                      scales[1]->name + " (" + u_errorName(status) + ")");
    }
    if (args.json()) {
        std::printf("{\"input\":%lld,\"from\":\"TIMESCALE_%s\",\"to\":\"TIMESCALE_%s\",\"universal\":%lld,"
                    "\"value\":%lld}\n",
                    (long long)value, scales[0]->name, scales[1]->name, (long long)universal, (long long)result);
    } else {
        std::printf("%lld\n", (long long)result);
    }
    return orvcli::kExitOk;
}

}  // namespace

ORV_CLI_COMMAND({"timescale",
                 "convert a 64-bit date value between time scales",
                 "timescale [--from SCALE] [--to SCALE] VALUE",
                 {{"from", 0, "SCALE",
                   "the scale of VALUE: MS_1970, SECONDS_1970, DATE_MS_1970, TICKS_1601, TICKS_0001 (the "
                   "universal scale, the default), SECONDS_1904, SECONDS_2001, DAYS_1899, DAYS_1899_DB, "
                   "MICROS_1970"},
                  {"to", 0, "SCALE", "the scale to convert to (default TICKS_0001)"}},
                 runTimescale});
