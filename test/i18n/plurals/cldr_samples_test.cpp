// The plural data against its source: every sample that CLDR's plurals.xml and ordinals.xml
// list for a category must select that category in every locale of the rule set, through the
// rules the library built from its data; and each locale has exactly the categories listed.
// The XML is read here with a few string searches, and the sample lists are expanded here, so
// that neither the converter nor the library's own sample parser vouches for itself.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plurrule.h"

namespace {

using orv::Locale;
using orv::PluralOperands;
using orv::PluralRules;
using orv::StringEnumeration;
using orv::UnicodeString;

// The samples are single values with the ranges already expanded, those marked @integer before
// those marked @decimal.
struct Rule {
    std::string keyword;
    std::vector<std::string> samples;
};

struct RuleSet {
    std::vector<std::string> locales;
    std::vector<Rule> rules;
};

// The name is searched for without regard to what stands before it, so it must not be the end of
// another attribute's name in the same tag.
std::string attribute(const std::string& tag, const std::string& name) {
    const std::string key = name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// "12.30c3" as (digits without the point "1230", fraction digits 2, exponent suffix "c3").
struct Sample {
    // Kept as text because the zeros matter: "1.0" and "1" have different visible fraction digits
    // and may fall into different categories.
    std::string digits;
    size_t fraction;
    std::string exponent;
};

Sample split(const std::string& text) {
    Sample s;
    // Both "c" and "e" introduce an exponent. "1c6" gives digits "1", no fraction and the suffix
    // "c6"; without an exponent, substr(0, npos) takes the whole text.
    const size_t c = text.find_first_of("ce");
    std::string mantissa = text.substr(0, c);
    s.exponent = c == std::string::npos ? "" : text.substr(c);
    const size_t dot = mantissa.find('.');
    s.fraction = dot == std::string::npos ? 0 : mantissa.size() - dot - 1;
    if (dot != std::string::npos) mantissa.erase(dot, 1);
    s.digits = mantissa;
    return s;
}

std::string join(std::string digits, size_t fraction, const std::string& exponent) {
    while (digits.size() < fraction + 1) digits.insert(0, "0");
    // Puts the point back by counting from the end, so "15" with one fraction digit becomes "1.5".
    // This undoes split().
    if (fraction > 0) digits.insert(digits.size() - fraction, ".");
    return digits + exponent;
}

// Adds one unit of the last digit to a digit string.
std::string increment(std::string digits) {
    // Trailing nines turn to zero until a digit can take the carry: "09" becomes "10" at the same
    // width, and "99" runs off the front and becomes "100".
    size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0) return "1" + digits;
    ++digits[k - 1];
    return digits;
}

// "0~15, 100, 1000, …" and "0.0~1.5, 1c6" expanded into single values.
std::vector<std::string> expand(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        item = trim(item);
        // An ellipsis, here as its UTF-8 bytes or as three dots, says that the list goes on and
        // isn't a sample.
        if (item.empty() || item == "\xE2\x80\xA6" || item == "...") continue;
        const size_t tilde = item.find('~');
        if (tilde == std::string::npos) {
            out.push_back(item);
            continue;
        }
        const Sample low = split(item.substr(0, tilde)), high = split(item.substr(tilde + 1));
        // The range is stepped through with the point removed, which works only if both ends have
        // the same number of fraction digits.
        EXPECT_EQ(low.fraction, high.fraction) << item;
        std::string d = low.digits;
        // Bounds the expansion of a malformed range.
        for (int guard = 0; guard < 10000; ++guard) {
            out.push_back(join(d, low.fraction, low.exponent));
            // Tested after the value is added, so both ends are included: "0.0~1.5" runs from "00"
            // to "15" and gives 16 values. Comparing as numbers makes leading zeros irrelevant.
            if (std::stoll(d) >= std::stoll(high.digits)) break;
            d = increment(d);
        }
    }
    return out;
}

std::vector<RuleSet> readRuleSets(const std::string& path) {
    std::ifstream in(path);
    // The fatal ASSERT macros need a function returning void, so this can only record the failure.
    // The empty result then stops checkFile().
    EXPECT_TRUE(in.good()) << path;
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string xml = whole.str();
    std::vector<RuleSet> sets;
    size_t pos = 0;
    while ((pos = xml.find("<pluralRules ", pos)) != std::string::npos) {
        const size_t tagEnd = xml.find('>', pos);
        const size_t end = xml.find("</pluralRules>", tagEnd);
        RuleSet set;
        std::stringstream locales(attribute(xml.substr(pos, tagEnd - pos), "locales"));
        std::string id;
        while (locales >> id) set.locales.push_back(id);
        size_t r = tagEnd;
        // The search runs over the whole file, so a rule found beyond `end` belongs to the next
        // set. The space in the tag keeps it from matching <pluralRules.
        while ((r = xml.find("<pluralRule ", r)) != std::string::npos && r < end) {
            const size_t ruleTagEnd = xml.find('>', r);
            const size_t ruleEnd = xml.find("</pluralRule>", ruleTagEnd);
            Rule rule;
            rule.keyword = attribute(xml.substr(r, ruleTagEnd - r), "count");
            const std::string text = xml.substr(ruleTagEnd + 1, ruleEnd - ruleTagEnd - 1);
            for (const char* marker : {"@integer", "@decimal"}) {
                const size_t at = text.find(marker);
                if (at == std::string::npos) continue;
                // Both markers are eight characters long. The list runs to the next '@', or to the
                // end of the rule if there is none.
                const size_t start = at + 8;
                const size_t stop = text.find('@', start);
                for (const std::string& s : expand(text.substr(start, stop == std::string::npos ? std::string::npos : stop - start))) {
                    rule.samples.push_back(s);
                }
            }
            set.rules.push_back(rule);
            r = ruleEnd;
        }
        sets.push_back(set);
        pos = end;
    }
    return sets;
}

std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

void checkFile(const char* name, UPluralType type) {
    const std::vector<RuleSet> sets = readRuleSets(std::string(ORV_CLDR_DIR) + "/common/supplemental/" + name);
    ASSERT_GT(sets.size(), 10u);
    size_t checked = 0;
    for (const RuleSet& set : sets) {
        for (const std::string& id : set.locales) {
            UErrorCode status = U_OK;
            std::unique_ptr<PluralRules> rules(PluralRules::forLocale(Locale(id.c_str()), type, status));
            ASSERT_EQ(status, U_OK) << id;
            std::vector<std::string> expected, actual;
            // Fixes the order in which the library is expected to list its keywords, independent
            // of the order in the file. The comparison below covers both the set and the order.
            for (const char* category : {"zero", "one", "two", "few", "many", "other"}) {
                for (const Rule& r : set.rules) {
                    if (r.keyword == category) expected.push_back(category);
                }
            }
            std::unique_ptr<StringEnumeration> keywords(rules->getKeywords(status));
            while (const UnicodeString* k = keywords->snext(status)) actual.push_back(utf8(*k));
            EXPECT_EQ(actual, expected) << name << " " << id;
            for (const Rule& r : set.rules) {
                for (const std::string& sample : r.samples) {
                    // Built from the text and not from a double, which would lose trailing zeros
                    // and the exponent notation.
                    PluralOperands x(sample.c_str(), -1, status);
                    ASSERT_EQ(status, U_OK) << sample;
                    EXPECT_EQ(utf8(rules->select(x)), r.keyword) << name << " " << id << " " << sample;
                    ++checked;
                }
            }
        }
    }
    // Catches sample lists that came out empty, for which the loops above would pass without
    // comparing anything.
    EXPECT_GT(checked, 1000u);
}

TEST(CldrPluralSamples, Cardinals) { checkFile("plurals.xml", UPLURAL_TYPE_CARDINAL); }

TEST(CldrPluralSamples, Ordinals) { checkFile("ordinals.xml", UPLURAL_TYPE_ORDINAL); }

}  // namespace
