/*
 * Checks the platform layer: special floating-point values, rounding, remainders and powers of
 * ten, the UTC clock, detection of the host time zone, ASCII case folding and string copies, and
 * version numbers. Most tests walk a table of inputs with their expected results and print the
 * input when a check fails. The zone tests share the process environment, so they run in a fixture
 * that records TZ first and puts it back at the end. A change of TZ counts only once uprv_tzset
 * has run, which is why both the fixture's setter and its cleanup finish with that call.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "cmemory.h"
#include "putil.h"

namespace {

TEST(PlatformNumbers, SpecialValues) {
    const double nan = uprv_getNaN(), inf = uprv_getInfinity();
    const struct {
        double x;
        bool isNaN, isInfinite, isPositive, isNegative;
    } cases[] = {
        {nan, true, false, false, false},
        {inf, false, true, true, false},
        {-inf, false, true, false, true},
        {0.0, false, false, false, false},
        {-1e308, false, false, false, false},
        {uprv_maxMantissa(), false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bool(uprv_isNaN(c.x)), c.isNaN) << c.x;
        EXPECT_EQ(bool(uprv_isInfinite(c.x)), c.isInfinite) << c.x;
        EXPECT_EQ(bool(uprv_isPositiveInfinity(c.x)), c.isPositive) << c.x;
        EXPECT_EQ(bool(uprv_isNegativeInfinity(c.x)), c.isNegative) << c.x;
    }
    // A NaN is unequal even to itself, so the table above can only recognise it through
    // uprv_isNaN.
    EXPECT_NE(nan, nan);
    EXPECT_EQ(uprv_maxMantissa(), 9007199254740991.0);
    EXPECT_NE(uprv_maxMantissa() + 1, uprv_maxMantissa());       // 2^53 is still exact
    // The sum 2^53 + 1 lies halfway between two doubles and rounds to the even one, 2^53, which is
    // the value on the right.
    EXPECT_EQ(uprv_maxMantissa() + 2, uprv_maxMantissa() + 1);   // 2^53 + 1 is not
}

TEST(PlatformNumbers, Rounding) {
    const double inf = uprv_getInfinity();
    const struct {
        double x;
        // Halves round away from zero, so -2.5 gives -3. The third input is the largest double
        // below 0.5: adding 0.5 and taking the floor would wrongly give 1, because the sum itself
        // rounds up to 1. EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of a zero result is
        // not checked.
        double floor, ceil, round, trunc;
    } cases[] = {
        {2.5, 2, 3, 3, 2},
        {-2.5, -3, -2, -3, -2},
        {0.49999999999999994, 0, 1, 0, 0},
        {-0.1, -1, -0.0, -0.0, -0.0},
        {7, 7, 7, 7, 7},
        {-1e300, -1e300, -1e300, -1e300, -1e300},
        {inf, inf, inf, inf, inf},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uprv_floor(c.x), c.floor) << c.x;
        EXPECT_EQ(uprv_ceil(c.x), c.ceil) << c.x;
        EXPECT_EQ(uprv_round(c.x), c.round) << c.x;
        EXPECT_EQ(uprv_trunc(c.x), c.trunc) << c.x;
    }
    EXPECT_TRUE(uprv_isNaN(uprv_floor(uprv_getNaN())));
    EXPECT_EQ(uprv_fabs(-3.5), 3.5);
}

TEST(PlatformNumbers, ModuloAndPowers) {
    const struct {
        // The remainder takes the sign of the dividend, not of the divisor: -7 by 3 leaves -1 and
        // 7 by -3 leaves 1. In the last row -259200005 leaves -5, not 86399995.
        double x, y, fmod;
    } mods[] = {
        {7, 3, 1},
        {-7, 3, -1},
        {7, -3, 1},
        {5.5, 2, 1.5},
        {-86400000.0 * 3 - 5, 86400000.0, -5},
    };
    for (const auto& m : mods) EXPECT_EQ(uprv_fmod(m.x, m.y), m.fmod) << m.x << " % " << m.y;
    EXPECT_TRUE(uprv_isNaN(uprv_fmod(1, 0)));
    EXPECT_TRUE(uprv_isNaN(uprv_fmod(uprv_getInfinity(), 2)));
    double integral = 0;
    // Both parts carry the sign of the input: -3.25 splits into -3 and -0.25.
    EXPECT_EQ(uprv_modf(-3.25, &integral), -0.25);
    EXPECT_EQ(integral, -3);
    // A null pointer for the integral part is allowed when only the fraction is wanted.
    EXPECT_EQ(uprv_modf(2.0, nullptr), 0.0);
    const struct {
        int32_t exponent;
        double value;
    } powers[] = {{0, 1}, {1, 10}, {15, 1e15}, {22, 1e22}, {23, 1e23}, {-1, 0.1}, {-22, 1e-22}, {-23, 1e-23}, {308, 1e308}, {-323, 1e-323}, {400, uprv_getInfinity()}, {-400, 0}};
    // The comparison is exact, so each result must be the same double as the literal. 1e22 is the
    // last power of ten a double holds exactly; from 1e23 on the rounding has to match too. 1e-323
    // is subnormal, 400 overflows to infinity and -400 underflows to 0.
    for (const auto& p : powers) EXPECT_EQ(uprv_pow10(p.exponent), p.value) << p.exponent;
    EXPECT_EQ(uprv_log10(1000), 3);
    EXPECT_EQ(uprv_pow(2, 10), 1024);
    // A NaN argument wins here, unlike in std::fmax, which would return the 1.
    EXPECT_TRUE(uprv_isNaN(uprv_fmax(1, uprv_getNaN())));
    EXPECT_EQ(uprv_fmax(-1, 2), 2);
    EXPECT_EQ(uprv_fmin(-1, 2), -1);
    EXPECT_EQ(uprv_max(-5, 3), 3);
    EXPECT_EQ(uprv_min(-5, 3), -5);
}

TEST(PlatformTime, UTCtimeIsWholeMillisecondsNearTheSystemClock) {
    UDate now = uprv_getUTCtime();
    double seconds = double(time(nullptr));
    EXPECT_EQ(now, std::floor(now));
    // time() counts whole seconds and is read after the first clock, so the two may differ by a
    // fraction or by a tick; two seconds of slack absorb that.
    EXPECT_NEAR(now / 1000, seconds, 2);
}

// Sets TZ (or unsets it for nullptr) for one test and restores it afterwards.
class HostZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        // Kept apart from the text, because an unset TZ and an empty one are different settings to
        // restore.
        hadTZ_ = tz != nullptr;
        // Copied, since the pointer from getenv may go stale once setenv changes the variable.
        if (hadTZ_) saved_ = tz;
    }
    void TearDown() override {
        if (hadTZ_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        uprv_tzset();
    }
    static void setTZ(const char* tz) {
        if (tz == nullptr) {
            unsetenv("TZ");
        } else {
            setenv("TZ", tz, 1);
        }
        uprv_tzset();
    }
    bool hadTZ_ = false;
    std::string saved_;
};

TEST_F(HostZone, IDAndStandardOffsetFromTZ) {
    const struct {
        const char* tz;
        const char* id0;
        const char* id1;
        // West counts as positive, so New York is 5 * 3600 = 18000 and Kolkata is -19800. POSIX
        // rules use the same sign: "JST-9" lies nine hours east and gives -32400.
        int32_t offset;  // seconds west, standard time
    } cases[] = {
        {"Europe/Berlin", "Europe/Berlin", "Europe/Berlin", -3600},
        {":America/New_York", "America/New_York", "America/New_York", 18000},
        {"/usr/share/zoneinfo/Asia/Kolkata", "Asia/Kolkata", "Asia/Kolkata", -19800},
        {":/usr/share/zoneinfo/posix/Australia/Sydney", "Australia/Sydney", "Australia/Sydney", -36000},
        {"Etc/UTC", "Etc/UTC", "Etc/UTC", 0},
        // POSIX rules are no IDs: the C library's abbreviations answer.
        {"EST5EDT", "EST", "EDT", 18000},
        {"JST-9", "JST", "JST", -32400},
    };
    for (const auto& c : cases) {
        setTZ(c.tz);
        EXPECT_STREQ(uprv_tzname(0), c.id0) << c.tz;
        // For a zone ID both indexes return the same ID; they differ only for abbreviations of a
        // rule with daylight time, such as EST and EDT.
        EXPECT_STREQ(uprv_tzname(1), c.id1) << c.tz;
        EXPECT_EQ(uprv_timezone(), c.offset) << c.tz;
    }
}

TEST_F(HostZone, TZThatIsNoZoneIDIsNotReturned) {
    const char* hostile[] = {"../../etc/passwd", ":Europe/../../etc/shadow", "Europe//Berlin", "Europe/Berlin/",
                             "Europe/Ber lin", "/etc/localtime"};
    for (const char* tz : hostile) {
        setTZ(tz);
        const char* id = uprv_tzname(0);
        EXPECT_STRNE(id, tz) << tz;
        EXPECT_EQ(strstr(id, ".."), nullptr) << tz;
        EXPECT_EQ(strchr(id, '/'), nullptr) << tz;  // an abbreviation, not a path
    }
}

TEST_F(HostZone, WithoutTZTheLocaltimeLinkNamesTheZone) {
    setTZ(nullptr);
    const char* id = uprv_tzname(0);
    ASSERT_NE(id, nullptr);
    EXPECT_NE(*id, 0);
    char target[4096];
    // readlink does not terminate the text, so one byte is left free for the zero added below.
    ssize_t n = readlink("/etc/localtime", target, sizeof target - 1);
    // When /etc/localtime is no symbolic link, readlink returns -1 and only the checks for a
    // non-empty name apply.
    if (n > 0) {
        target[n] = 0;
        const char* zoneinfo = strstr(target, "zoneinfo/");
        if (zoneinfo != nullptr) {
            EXPECT_STREQ(id, zoneinfo + strlen("zoneinfo/"));
        }
    }
}

TEST(PlatformStrings, CaseInsensitiveComparison) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Latn", "LATN", 0}, {"abc", "abd", -1}, {"ABD", "abc", 1}, {"ab", "abc", -1}, {"", "", 0},
        {nullptr, "a", -1},  {"a", nullptr, 1},  {nullptr, nullptr, 0}, {"\xC3\x84", "\xC3\xA4", -1},  // only ASCII folds
    };
    // Only the sign of a comparison result matters, so its size is reduced to -1, 0 or 1.
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const auto& c : cases) EXPECT_EQ(sign(uprv_stricmp(c.a, c.b)), c.sign) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
    EXPECT_EQ(uprv_strnicmp("GREGORIAN-x", "gregorian-y", 9), 0);
    // Nine characters cover just "GREGORIAN"; eleven reach the x and the y, which decide the
    // order.
    EXPECT_LT(uprv_strnicmp("GREGORIAN-x", "gregorian-y", 11), 0);
    EXPECT_EQ(uprv_asciitolower('Q'), 'q');
    // '[' directly follows 'Z' and '@' directly precedes 'A' in ASCII, so these catch a range test
    // that is off by one.
    EXPECT_EQ(uprv_asciitolower('['), '[');
    EXPECT_EQ(uprv_asciitoupper('z'), 'Z');
    EXPECT_EQ(uprv_toupper('@'), '@');
    EXPECT_EQ(uprv_tolower(char(0xC4)), char(0xC4));
    char* copy = uprv_strdup("zoneinfo64");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "zoneinfo64");
    uprv_free(copy);
    EXPECT_EQ(uprv_strdup(nullptr), nullptr);
}

TEST(PlatformVersions, ParseAndFormat) {
    const struct {
        const char* text;
        uint8_t version[4];
        const char* formatted;
    } cases[] = {
        {"15.0", {15, 0, 0, 0}, "15.0"},
        {"1.2.3.4", {1, 2, 3, 4}, "1.2.3.4"},
        {"41", {41, 0, 0, 0}, "41.0"},
        {"2023c", {255, 0, 0, 0}, "255.0"},
        {"3.0.7", {3, 0, 7, 0}, "3.0.7"},
        {"1.2.3.4.5", {1, 2, 3, 4}, "1.2.3.4"},
        {"4.x.9", {4, 0, 0, 0}, "4.0"},
        {"", {0, 0, 0, 0}, "0.0"},
        {"999999999999.1", {255, 1, 0, 0}, "255.1"},
    };
    for (const auto& c : cases) {
        UVersionInfo v;
        // A fill that no row expects exposes any field the parser leaves unwritten.
        memset(v, 0xAA, sizeof v);
        u_versionFromString(v, c.text);
        EXPECT_EQ(memcmp(v, c.version, 4), 0) << c.text;
        char text[U_MAX_VERSION_STRING_LENGTH];
        u_versionToString(v, text);
        EXPECT_STREQ(text, c.formatted) << c.text;
    }
    UVersionInfo v = {9, 9, 9, 9};
    u_versionFromString(v, nullptr);
    EXPECT_EQ(v[0] | v[1] | v[2] | v[3], 0);
    const UVersionInfo widest = {255, 255, 255, 255};
    char text[U_MAX_VERSION_STRING_LENGTH];
    // The longest text possible, 15 characters and a terminator, has to fit in
    // U_MAX_VERSION_STRING_LENGTH.
    u_versionToString(widest, text);
    EXPECT_STREQ(text, "255.255.255.255");
}

}  // namespace
