// Arbitrary field sets, adds and rolls on every calendar system, lenient and strict: nothing
// may crash or hang, a strict calendar with out-of-range fields reports an error rather than
// a time, and a time it accepts has its month and day fields within the limits. The input is
// a calendar choice, a mode byte, then records of (operation, field, 32-bit value); at most 64
// records are used.
#include <cstdint>
#include <cstring>

#include "calendar.h"
#include "simpletz.h"

namespace {

const char* const kLocales[] = {
    "@calendar=gregorian",     "@calendar=buddhist", "@calendar=roc",      "@calendar=japanese",
    "@calendar=persian",       "@calendar=islamic-civil", "@calendar=islamic", "@calendar=hebrew",
    "@calendar=chinese",       "@calendar=indian",   "@calendar=coptic",   "@calendar=ethiopic",
    "@calendar=ethiopic-amete-alem", "@calendar=iso8601",
};
const int kLocaleCount = (int)(sizeof kLocales / sizeof kLocales[0]);

int32_t read32(const uint8_t* p) {
    uint32_t v = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    return (int32_t)v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    UErrorCode status = U_OK;
    orv::Calendar* cal = orv::Calendar::createInstance(new orv::SimpleTimeZone(0, orv::UnicodeString(u"UTC")),
                                                       orv::Locale(kLocales[data[0] % kLocaleCount]), status);
    if (cal == nullptr) return 0;
    const bool strict = (data[1] & 1) != 0;
    cal->setLenient(!strict);
    // The astronomical calendars are slow far from the present; keep their values modest so
    // that a run stays quick (the others take any 32-bit value).
    const bool astronomical = strcmp(cal->getType(), "chinese") == 0 || strcmp(cal->getType(), "islamic") == 0;
    size_t pos = 2;
    for (int records = 0; records < 64 && pos + 6 <= size; ++records, pos += 6) {
        const uint8_t op = data[pos] % 6;
        const UCalendarDateFields field = (UCalendarDateFields)(data[pos + 1] % UCAL_FIELD_COUNT);
        int32_t value = read32(data + pos + 2);
        if (astronomical) value %= 100000;
        UErrorCode local = U_OK;
        switch (op) {
            case 0:
                cal->set(field, value);
                break;
            case 1:
                cal->add(field, value, local);
                break;
            case 2:
                cal->roll(field, value, local);
                break;
            case 3:
                cal->clear(field);
                break;
            case 4:
                cal->setTime((double)value * (astronomical ? 86400000.0 : 1e6), local);
                break;
            default: {
                const UDate t = cal->getTime(local);
                if (strict && U_SUCCESS(local)) {
                    // A time was accepted: the month and day fields computed from it lie
                    // within the calendar's limits.
                    const UCalendarDateFields checked[] = {UCAL_MONTH, UCAL_DATE, UCAL_DAY_OF_YEAR,
                                                           UCAL_DAY_OF_WEEK, UCAL_IS_LEAP_MONTH};
                    for (UCalendarDateFields f : checked) {
                        const int32_t v = cal->get(f, local);
                        if (U_SUCCESS(local) && (v < cal->getMinimum(f) || v > cal->getMaximum(f))) __builtin_trap();
                    }
                }
                (void)t;
                (void)cal->getActualMaximum(UCAL_DATE, local);
                break;
            }
        }
    }
    delete cal;
    return 0;
}
