// Every zone and link of the installed tz database, checked against its own TZif file: the
// offsets the library reports at every transition of the file (and one second before it) and at
// a regular sample of instants from 1800 to 2100 must equal the file's. The file is read here
// with a reader of its own, POSIX TZ footer included, so that the check does not share code with
// the data compiler.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basictz.h"
#include "timezone.h"

namespace {

// Reads a zone's TZif file and its POSIX TZ footer into plain structures and computes from them
// the offset expected at a given second. readTzif fills the transitions and the footer text,
// PosixParser turns the footer into two yearly change dates, and tzifOffsetAt picks between the
// initial offset, the transition list and the footer rule. The tests walk the database directory,
// convert the library's millisecond results to seconds and compare; a second test compares the
// sets of names.
struct TzifZone {
    std::vector<int64_t> times;   // transition instants, seconds
    std::vector<int32_t> offsets; // total offset after each transition
    int32_t initialOffset = 0;
    std::string footer;
};

// Gathers the bytes in an unsigned value, because shifting a negative signed one is not portable;
// the cast at the end restores the sign of instants before 1970.
int64_t be64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return (int64_t)v;
}

// Each byte is widened to unsigned before the shift, since a first byte of 0x80 or more would
// overflow an int. FF FF B9 B0 gives -18000, five hours west.
int32_t be32(const unsigned char* p) {
    return (int32_t)((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]);
}

bool readTzif(const std::string& path, TzifZone& zone) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The version byte must be at least '2': version 1 files have no second block with 64-bit
    // times, and that block is the one read below.
    if (d.size() < 44 || memcmp(d.data(), "TZif", 4) != 0 || d[4] < '2') return false;
    auto counts = [&](size_t at, int32_t* c) {
        for (int i = 0; i < 6; ++i) c[i] = be32(&d[at + 20 + 4 * i]);
    };
    int32_t c[6];  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    counts(0, c);
    // Skips the header and the 32-bit block: 4 bytes of time and 1 of type index per transition, 6
    // per type, 8 per leap second. With no transitions, one type and one abbreviation byte the
    // second header starts at 44 + 6 + 1 = 51.
    size_t pos = 44 + (size_t)c[3] * 5 + (size_t)c[4] * 6 + c[5] + (size_t)c[2] * 8 + c[1] + c[0];
    if (pos + 44 > d.size()) return false;
    counts(pos, c);
    pos += 44;
    const int32_t timecnt = c[3], typecnt = c[4];
    std::vector<int64_t> times(timecnt);
    for (int32_t i = 0; i < timecnt; ++i) times[i] = be64(&d[pos + 8 * (size_t)i]);
    pos += 8 * (size_t)timecnt;
    std::vector<int> idx(d.begin() + (long)pos, d.begin() + (long)pos + timecnt);
    pos += timecnt;
    std::vector<int32_t> utoff(typecnt);
    for (int32_t i = 0; i < typecnt; ++i) utoff[i] = be32(&d[pos + 6 * (size_t)i]);
    // Same trailer as in the first block, but a leap second record takes 12 bytes here because its
    // time has 64 bits.
    pos += 6 * (size_t)typecnt + c[5] + (size_t)c[2] * 12 + c[1] + c[0];
    // Type 0 is the one in force before the first transition.
    zone.initialOffset = utoff[0];
    zone.times = times;
    zone.offsets.clear();
    for (int i : idx) zone.offsets.push_back(utoff[i]);
    zone.footer.clear();
    // The footer stands between two newlines. Two newlines in a row leave it empty, which means
    // that no rule follows the last transition.
    if (pos < d.size() && d[pos] == '\n') {
        size_t end = pos + 1;
        while (end < d.size() && d[end] != '\n') ++end;
        zone.footer.assign(d.begin() + (long)pos + 1, d.begin() + (long)end);
    }
    return true;
}

// ---- POSIX TZ strings ----

int64_t daysFromCivil(int64_t y, int m, int dd) {
    // Counts years from March, so that the leap day comes last and month lengths follow one
    // formula. 1970-01-01 becomes day 306 of year 1969: era 4, year 369 of the era, day 135080 of
    // the era, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool leap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int monthDays(int64_t y, int m) {
    static const int kLen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kLen[m - 1];
}

// One yearly change date. M uses month, week and wday, while J and n use day; time is in seconds
// after local midnight and stays at 02:00 when the string gives none.
struct PosixDate {
    char kind = 'M';  // M, J or n
    int month = 0, week = 0, wday = 0, day = 0;
    int64_t time = 7200;
};

struct PosixTz {
    bool valid = false;
    bool dst = false;
    int32_t stdOffset = 0, dstOffset = 0;
    PosixDate start, end;
};

// Recursive descent over one string with a single cursor, i_. It keeps a reference, so the string
// must outlive the parser.
class PosixParser {
public:
    explicit PosixParser(const std::string& s) : s_(s) {}
    // Sets valid only once the whole string has been consumed, so callers must test it before
    // using the other fields. EST5EDT,M3.2.0,M11.1.0 gives a standard offset of -18000, a daylight
    // offset of -14400 and two M dates.
    PosixTz parse() {
        PosixTz tz;
        if (!name()) return tz;
        int64_t off;
        if (!hms(off)) return tz;
        // POSIX counts offsets positive to the west, TZif positive to the east, hence the minus.
        tz.stdOffset = (int32_t)-off;
        if (i_ == s_.size()) {
            tz.valid = true;
            return tz;
        }
        if (!name()) return tz;
        tz.dst = true;
        tz.dstOffset = tz.stdOffset + 3600;
        // An explicit daylight offset replaces the default of one hour ahead. It may be smaller
        // than the standard one: IST-1GMT0 gives 3600 and 0.
        if (i_ < s_.size() && s_[i_] != ',') {
            if (!hms(off)) return tz;
            tz.dstOffset = (int32_t)-off;
        }
        // The conditions run from left to right and move the cursor as they go: comma, start date,
        // comma, end date, then nothing more.
        if (i_ >= s_.size() || s_[i_++] != ',' || !date(tz.start) || i_ >= s_.size() || s_[i_++] != ',' ||
            !date(tz.end) || i_ != s_.size()) {
            return tz;
        }
        tz.valid = true;
        return tz;
    }

private:
    bool name() {
        if (i_ < s_.size() && s_[i_] == '<') {
            size_t close = s_.find('>', i_);
            if (close == std::string::npos) return false;
            i_ = close + 1;
            return true;
        }
        size_t begin = i_;
        while (i_ < s_.size() && isalpha((unsigned char)s_[i_])) ++i_;
        return i_ - begin >= 3;
    }
    bool number(int64_t& v) {
        size_t begin = i_;
        v = 0;
        while (i_ < s_.size() && isdigit((unsigned char)s_[i_])) v = v * 10 + (s_[i_++] - '0');
        return i_ > begin;
    }
    // The sign covers the whole value, so -5:30 is -19800 and not -5 h plus 30 min. Change times
    // pass through here too, and a negative one falls on the day before.
    bool hms(int64_t& seconds) {
        int sign = 1;
        if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) sign = s_[i_++] == '-' ? -1 : 1;
        int64_t h, m = 0, sec = 0;
        if (!number(h)) return false;
        if (i_ < s_.size() && s_[i_] == ':') {
            ++i_;
            if (!number(m)) return false;
            if (i_ < s_.size() && s_[i_] == ':') {
                ++i_;
                if (!number(sec)) return false;
            }
        }
        seconds = sign * (h * 3600 + m * 60 + sec);
        return true;
    }
    bool date(PosixDate& d) {
        int64_t a, b, c;
        if (i_ < s_.size() && s_[i_] == 'M') {
            ++i_;
            // At the end of the string s_[i_] reads as the null character, so a cut-off date fails
            // the comparison with the dot.
            if (!number(a) || s_[i_++] != '.' || !number(b) || s_[i_++] != '.' || !number(c)) return false;
            d.kind = 'M';
            d.month = (int)a;
            d.week = (int)b;
            d.wday = (int)c;
        } else if (i_ < s_.size() && s_[i_] == 'J') {
            ++i_;
            if (!number(a)) return false;
            d.kind = 'J';
            d.day = (int)a;
        } else {
            if (!number(a)) return false;
            d.kind = 'n';
            d.day = (int)a;
        }
        if (i_ < s_.size() && s_[i_] == '/') {
            ++i_;
            if (!hms(d.time)) return false;
        }
        return true;
    }

    const std::string& s_;
    size_t i_ = 0;
};

int64_t ruleDay(int64_t year, const PosixDate& d) {
    // J numbers run from 1 and never count February 29, so J60 is March 1 in every year; from day
    // 60 on a leap year needs one day more. The n form below starts at 0 and does count the leap
    // day.
    if (d.kind == 'J') return daysFromCivil(year, 1, 1) + d.day - 1 + (leap(year) && d.day >= 60 ? 1 : 0);
    if (d.kind == 'n') return daysFromCivil(year, 1, 1) + d.day;
    const int64_t first = daysFromCivil(year, d.month, 1);
    // Adding 11 supplies the Thursday and also keeps the sum positive when first is negative and
    // its remainder goes down to -6.
    const int firstWday = (int)(((first % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    // Goes to the first wanted weekday, then on by weeks. M3.2.0 in 2011: March 1 is a Tuesday, so
    // 5 + 7 days lead to March 13. Week 5 means the last one: M3.5.0 first lands 33 days on,
    // outside the month, and the loop takes it back to March 26 + 1, the 27th.
    int64_t day = first + ((d.wday - firstWday) % 7 + 7) % 7 + 7 * (d.week - 1);
    while (day >= first + monthDays(year, d.month)) day -= 7;
    return day;
}

int32_t posixOffsetAt(const PosixTz& tz, int64_t t) {
    if (!tz.dst) return tz.stdOffset;
    // An estimate from the mean Gregorian year that can miss by a year near New Year; the loop
    // over two years either side absorbs that and finds the latest change at or before t.
    int64_t year = 1970 + (t / 31556952);
    int32_t offset = tz.stdOffset;
    int64_t best = INT64_MIN;
    for (int64_t y = year - 2; y <= year + 2; ++y) {
        // Each change is stated in the local time in force just before it, so the start is
        // converted with the standard offset and the end with the daylight one. In New York 02:00
        // becomes 07:00 UTC in spring and 06:00 UTC in autumn.
        const int64_t s = ruleDay(y, tz.start) * 86400 + tz.start.time - tz.stdOffset;
        const int64_t e = ruleDay(y, tz.end) * 86400 + tz.end.time - tz.dstOffset;
        if (s <= t && s > best) {
            best = s;
            offset = tz.dstOffset;
        }
        if (e <= t && e > best) {
            best = e;
            offset = tz.stdOffset;
        }
    }
    return offset;
}

int32_t tzifOffsetAt(const TzifZone& z, const PosixTz& tz, int64_t t) {
    if (z.times.empty() || t < z.times.front()) {
        if (z.times.empty() && tz.valid) return posixOffsetAt(tz, t);
        return z.initialOffset;
    }
    // From the last transition on the footer rules. Without one the search below ends on the last
    // entry, whose offset then holds for good.
    if (t >= z.times.back() && tz.valid) return posixOffsetAt(tz, t);
    // Keeps times[lo] <= t, which the test against the first transition guarantees at the outset.
    // The midpoint rounds up so that lo = mid makes progress when two entries are left.
    size_t lo = 0, hi = z.times.size() - 1;
    while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (z.times[mid] <= t) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return z.offsets[lo];
}

// Adds names relative to root, such as America/New_York, by descending into each directory. One
// that cannot be opened adds nothing.
void collectZones(const std::string& root, const std::string& rel, std::vector<std::string>& out) {
    DIR* dir = opendir((root + "/" + rel).c_str());
    if (dir == nullptr) return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = rel.empty() ? name : rel + "/" + name;
        if (rel.empty() && (name == "posix" || name == "right" || name == "posixrules" || name == "localtime" ||
                            name == "Factory")) {
            continue;
        }
        struct stat st;
        // stat follows symbolic links, so a linked zone is collected under the name of its link.
        if (stat((root + "/" + path).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            collectZones(root, path, out);
        } else if (S_ISREG(st.st_mode)) {
            std::ifstream f(root + "/" + path, std::ios::binary);
            // Zeroed first, so a file shorter than four bytes cannot match. The signature keeps
            // text files such as tzdata.zi out of the list.
            char magic[4] = {0, 0, 0, 0};
            f.read(magic, 4);
            if (memcmp(magic, "TZif", 4) == 0) out.push_back(path);
        }
    }
    closedir(dir);
}

int32_t libraryOffset(const orv::TimeZone& zone, int64_t t) {
    UErrorCode status = U_OK;
    int32_t raw = 0, dst = 0;
    zone.getOffset((double)t * 1000.0, FALSE, raw, dst, status);
    EXPECT_EQ(status, U_OK);
    return (raw + dst) / 1000;
}

TEST(TzifData, EveryZoneMatchesItsFile) {
    std::vector<std::string> names;
    collectZones(ORV_TZ_DIR, "", names);
    // Guards against a wrong or empty directory, with which the loop would pass without checking
    // anything.
    ASSERT_GT(names.size(), 400u);
    const int64_t kFrom = daysFromCivil(1800, 1, 1) * 86400, kTo = daysFromCivil(2100, 12, 31) * 86400;
    int checked = 0;
    for (const std::string& name : names) {
        TzifZone tzif;
        ASSERT_TRUE(readTzif(std::string(ORV_TZ_DIR) + "/" + name, tzif)) << name;
        PosixTz footer = PosixParser(tzif.footer).parse();
        ASSERT_TRUE(tzif.footer.empty() || footer.valid) << name << ": " << tzif.footer;
        UErrorCode status = U_OK;
        orv::TimeZone* zone = orv::TimeZone::createSystemTimeZone(orv::UnicodeString(name.c_str()), status);
        ASSERT_NE(zone, nullptr) << name << " " << u_errorName(status);
        int failures = 0;
        auto check = [&](int64_t t) {
            const int32_t expected = tzifOffsetAt(tzif, footer, t), actual = libraryOffset(*zone, t);
            // Reports the first three mismatches of a zone at most, so one bad zone does not flood
            // the output.
            if (expected != actual && failures++ < 3) {
                ADD_FAILURE() << name << " at " << t << ": file says " << expected << ", library " << actual;
            }
        };
        for (int64_t t : tzif.times) {
            check(t);
            check(t - 1);
        }
        // A sample that drifts through the hours of the day and the days of the week.
        for (int64_t t = kFrom; t < kTo; t += 13 * 86400 + 3 * 3600 + 17 * 60) check(t);
        delete zone;
        ++checked;
    }
    EXPECT_EQ(checked, (int)names.size());
}

// The names the library lists are exactly the files of the database (and Etc/Unknown).
TEST(TzifData, EnumerationListsTheDatabase) {
    // Compared as sets, so neither the order of the directory nor that of the enumeration matters.
    std::vector<std::string> files;
    collectZones(ORV_TZ_DIR, "", files);
    std::set<std::string> expected(files.begin(), files.end());
    expected.insert("Etc/Unknown");
    std::set<std::string> listed;
    UErrorCode status = U_OK;
    orv::StringEnumeration* e = orv::TimeZone::createEnumeration();
    ASSERT_NE(e, nullptr);
    while (const orv::UnicodeString* id = e->snext(status)) {
        std::string s;
        listed.insert(id->toUTF8String(s));
    }
    delete e;
    listed.insert("Etc/Unknown");  // in the data, left out of enumerations
    EXPECT_EQ(listed, expected);
}

}  // namespace
