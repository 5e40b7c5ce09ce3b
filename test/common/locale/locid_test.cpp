// Locale IDs: parsing and composing, keywords, parents, canonical forms, the C buffer rules,
// the Locale class, LocaleBased and the default locale.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "locbased.h"
#include "locid.h"
#include "locparse.h"
#include "strenum.h"
#include "uenum.h"
#include "ucln.h"
#include "uloc.h"

namespace {

// Drives the locale ID functions from tables in which each row pairs an input with the exact text,
// length or error it must give. Most loops send a row through the C functions, often by way of
// call(), and again through the Locale class, so the two interfaces are held to the same answers.
// One status variable often serves several steps and is set back to U_OK where a fresh result
// matters, because an error left in it would carry over. The tests of the default locale change
// state of the whole process, so they share a fixture that clears it afterwards.
typedef int32_t (*PartFunction)(const char*, char*, int32_t, UErrorCode*);

// Folds text and error into one string, so that a table row needs a single comparison: a failure
// comes back as its error name in angle brackets, such as "<U_ERR_ILLEGAL_ARGUMENT>". Warnings do
// not count as failures and leave the text as it is; a caller that cares about them passes
// statusOut.
std::string call(PartFunction f, const char* id, UErrorCode* statusOut = nullptr) {
    char buffer[512];
    UErrorCode status = U_OK;
    const int32_t length = f(id, buffer, int32_t(sizeof buffer), &status);
    if (statusOut != nullptr) *statusOut = status;
    if (U_FAILURE(status)) return "<" + std::string(u_errorName(status)) + ">";
    // The returned length leaves out the terminating NUL. strlen depends on that NUL being there,
    // which holds as long as the result is shorter than the 512 bytes of the buffer.
    EXPECT_EQ(length, int32_t(strlen(buffer))) << id;
    return buffer;
}

TEST(LocaleID, PartsAndNormalisedNames) {
    // The rows fix the parsing rules. In "en_POSIX" five letters can be neither script nor
    // country, so they become the variant, and the name gets a second underscore for the empty
    // country: "en__POSIX". In "en@b=2;a=1;b=3" the keywords are sorted and the first of two equal
    // keys wins, giving "en@a=1;b=2". In "en@a=;b=x;;" the keyword without a value is dropped and
    // the trailing semicolons are ignored.
    const struct {
        const char* id;
        const char* name;
        const char* baseName;
        const char* language;
        const char* script;
        const char* country;
        const char* variant;
    } cases[] = {
        {"", "", "", "", "", "", ""},
        {"root", "root", "root", "root", "", "", ""},
        {"EN", "en", "en", "en", "", "", ""},
        {"en-us", "en_US", "en_US", "en", "", "US", ""},
        {"sr_latn_rs", "sr_Latn_RS", "sr_Latn_RS", "sr", "Latn", "RS", ""},
        {"zh-Hant", "zh_Hant", "zh_Hant", "zh", "Hant", "", ""},
        {"es_419", "es_419", "es_419", "es", "", "419", ""},
        {"en_US_posix", "en_US_POSIX", "en_US_POSIX", "en", "", "US", "POSIX"},
        {"en__posix", "en__POSIX", "en__POSIX", "en", "", "", "POSIX"},
        {"en_POSIX", "en__POSIX", "en__POSIX", "en", "", "", "POSIX"},
        {"en_Latn__posix", "en_Latn__POSIX", "en_Latn__POSIX", "en", "Latn", "", "POSIX"},
        {"de_DE_1901_x", "de_DE_1901_X", "de_DE_1901_X", "de", "", "DE", "1901_X"},
        {"es__TRADITIONAL", "es__TRADITIONAL", "es__TRADITIONAL", "es", "", "", "TRADITIONAL"},
        {"_US", "_US", "_US", "", "", "US", ""},
        {"en_US_", "en_US", "en_US", "en", "", "US", ""},
        {"en_USA", "en_USA", "en_USA", "en", "", "USA", ""},
        {"de@collation=phonebook", "de@collation=phonebook", "de", "de", "", "", ""},
        {"de_DE@ currency = DEM ; Collation=phonebook", "de_DE@collation=phonebook;currency=DEM", "de_DE",
         "de", "", "DE", ""},
        {"en@b=2;a=1;b=3", "en@a=1;b=2", "en", "en", "", "", ""},
        {"en@a=;b=x;;", "en@b=x", "en", "en", "", "", ""},
        {"@calendar=buddhist", "@calendar=buddhist", "", "", "", "", ""},
        {"en@timezone=America/Los_Angeles", "en@timezone=America/Los_Angeles", "en", "en", "", "", ""},
        {"en@", "en", "en", "en", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(uloc_getName, c.id), c.name) << c.id;
        EXPECT_EQ(call(uloc_getBaseName, c.id), c.baseName) << c.id;
        EXPECT_EQ(call(uloc_getLanguage, c.id), c.language) << c.id;
        EXPECT_EQ(call(uloc_getScript, c.id), c.script) << c.id;
        EXPECT_EQ(call(uloc_getCountry, c.id), c.country) << c.id;
        EXPECT_EQ(call(uloc_getVariant, c.id), c.variant) << c.id;
        // The normalised name reads back as itself.
        EXPECT_EQ(call(uloc_getName, c.name), c.name) << c.id;
        // Built from the raw ID, not the normalised one, so the constructor has to do the same
        // normalising as the C functions.
        orv::Locale l(c.id);
        EXPECT_FALSE(l.isBogus()) << c.id;
        EXPECT_STREQ(l.getName(), c.name);
        EXPECT_STREQ(l.getBaseName(), c.baseName);
        EXPECT_STREQ(l.getLanguage(), c.language);
        EXPECT_STREQ(l.getScript(), c.script);
        EXPECT_STREQ(l.getCountry(), c.country);
        EXPECT_STREQ(l.getVariant(), c.variant);
    }
}

TEST(LocaleID, MalformedIDsReportTheirPosition) {
    // errorIndex counts bytes from the start of the ID. In "en@a=b=c" it is 6, the second equals
    // sign. In "en@euro" it is 7, the end of the text, because only there is it certain that no
    // equals sign follows the key. In "abcdefghi" it is 8, the ninth letter, one more than a
    // language may have.
    const struct {
        const char* id;
        int32_t errorIndex;
    } cases[] = {
        {"en US", 2},
        {"e1", 1},
        {"abcdefghi", 8},
        {"en_U$", 4},
        {"de.UTF-8", 2},
        {"en@euro", 7},
        {"en@=x", 3},
        {"en@a=b c", 7},
        {"en@a=b=c", 6},
        {"en@k\xC3\xA9=v", 4},
        {"en_US@a=b;;c", 12},
        {"\xC3\xA9", 0},
    };
    for (const auto& c : cases) {
        orv::LocaleID id;
        UErrorCode status = U_OK;
        // No row expects -2, so a parse that fails without setting the index is noticed.
        int32_t errorIndex = -2;
        EXPECT_FALSE(id.parse(c.id, -1, &errorIndex, status)) << c.id;
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT) << c.id;
        EXPECT_EQ(errorIndex, c.errorIndex) << c.id;
        EXPECT_EQ(call(uloc_getName, c.id), "<U_ERR_ILLEGAL_ARGUMENT>") << c.id;
        EXPECT_TRUE(orv::Locale(c.id).isBogus()) << c.id;
    }
    // The length bounds the parse: the rest of the text is never looked at.
    orv::LocaleID id;
    UErrorCode status = U_OK;
    // Five bytes cover just "de_CH"; the "@@@" behind them would be malformed if it were read. The
    // null argument shows that a caller may do without the error index.
    EXPECT_TRUE(id.parse("de_CH@@@", 5, nullptr, status));
    EXPECT_STREQ(id.country, "CH");
}

TEST(LocaleID, Keywords) {
    // Each row is one read followed by one change: `before` is the value found for the key,
    // `after` the whole ID once the new value is set. Keys match without regard to case, so
    // "COLLATION" finds "collation", and an added key goes to its sorted place, "calendar" ahead
    // of "collation". An empty value removes the keyword just as a null one does.
    const struct {
        const char* id;
        const char* key;
        const char* value;  // to set; nullptr removes
        const char* before;
        const char* after;
    } cases[] = {
        {"de_DE", "collation", "phonebook", "", "de_DE@collation=phonebook"},
        {"de_DE@collation=phonebook", "COLLATION", "", "phonebook", "de_DE"},
        {"de_DE@collation=phonebook", "calendar", "buddhist", "", "de_DE@calendar=buddhist;collation=phonebook"},
        {"de_DE@calendar=buddhist;collation=phonebook", "calendar", nullptr, "buddhist", "de_DE@collation=phonebook"},
        {"ja@calendar=japanese", "Calendar", "gregorian", "japanese", "ja@calendar=gregorian"},
        {"@x=a", "x", "b", "a", "@x=b"},
    };
    for (const auto& c : cases) {
        char value[64];
        UErrorCode status = U_OK;
        // A key that is well formed but absent is no error: the value is empty, the length 0 and
        // the status still a success.
        const int32_t length = uloc_getKeywordValue(c.id, c.key, value, int32_t(sizeof value), &status);
        EXPECT_TRUE(U_SUCCESS(status)) << c.id;
        EXPECT_STREQ(value, c.before) << c.id;
        EXPECT_EQ(length, int32_t(strlen(c.before)));

        char buffer[ULOC_FULLNAME_CAPACITY];
        // The C function edits the ID in place, so it needs a writable copy with room to grow.
        strcpy(buffer, c.id);
        status = U_OK;
        // The return value is the length of the whole new ID, not of the value: 25 for
        // "de_DE@collation=phonebook".
        EXPECT_EQ(uloc_setKeywordValue(c.key, c.value, buffer, int32_t(sizeof buffer), &status), int32_t(strlen(c.after)));
        EXPECT_STREQ(buffer, c.after) << c.id;

        orv::Locale l(c.id);
        status = U_OK;
        l.setKeywordValue(c.key, c.value, status);
        EXPECT_STREQ(l.getName(), c.after);
    }

    // Keys and values outside the syntax, and an ID that would not fit the buffer.
    const struct {
        const char* key;
        const char* value;
        // Passed in place of the real array size of 32. With 8, "de_DE" fits but the 25 characters
        // of "de_DE@collation=phonebook" do not, which gives the overflow row.
        int32_t capacity;
        UErrorCode expected;
    } errors[] = {
        {"", "x", 32, U_ERR_ILLEGAL_ARGUMENT},
        {nullptr, "x", 32, U_ERR_ILLEGAL_ARGUMENT},
        {"a b", "x", 32, U_ERR_ILLEGAL_ARGUMENT},
        {"a", "x;y", 32, U_ERR_ILLEGAL_ARGUMENT},
        {"a", "x=y", 32, U_ERR_ILLEGAL_ARGUMENT},
        {"collation", "phonebook", 8, U_ERR_BUFFER_OVERFLOW},
    };
    for (const auto& e : errors) {
        char buffer[32] = "de_DE";
        UErrorCode status = U_OK;
        uloc_setKeywordValue(e.key, e.value, buffer, e.capacity, &status);
        EXPECT_EQ(status, e.expected) << (e.key ? e.key : "null");
        // A refused change leaves the ID as it was, even when the cause is lack of room, so a
        // caller can go on using the buffer.
        EXPECT_STREQ(buffer, "de_DE");
    }
    // Fills the array without a NUL. The function cannot find the end of the ID within the
    // capacity of 4 and reports a bad argument, not an overflow.
    char unterminated[4] = {'d', 'e', '_', 'D'};
    UErrorCode status = U_OK;
    uloc_setKeywordValue("a", "b", unterminated, 4, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    status = U_OK;
    char value[8];
    // A key with a space in it is an error even for reading, unlike a well-formed key that the ID
    // does not have.
    uloc_getKeywordValue("de@collation=phonebook", "coll ation", value, 8, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    // The keyword list of a Locale, in sorted order.
    orv::Locale l("en@z=1;calendar=japanese;a=2");
    ASSERT_EQ(l.countKeywords(), 3);
    const char* keys[] = {"a", "calendar", "z"};
    for (int32_t i = 0; i < 3; ++i) {
        char key[16];
        status = U_OK;
        l.getKeywordAt(i, key, int32_t(sizeof key), status);
        EXPECT_STREQ(key, keys[i]);
    }
    status = U_OK;
    char key[16];
    // Valid indexes run from 0 to countKeywords() - 1, so with three keywords 3 is the first one
    // refused.
    l.getKeywordAt(3, key, int32_t(sizeof key), status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(orv::Locale("en_US").countKeywords(), 0);

    // The same keys through the C++ and C enumerations.
    status = U_OK;
    // The caller owns the enumeration and deletes it, as it does the clone made further down.
    orv::StringEnumeration* e = l.createKeywords(status);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count(status), 3);
    for (const char* k : keys) {
        const orv::UnicodeString* s = e->snext(status);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(*s == orv::UnicodeString(k, -1, US_INV));
    }
    EXPECT_EQ(e->snext(status), nullptr);
    // Goes back to the first key, which lets the same enumeration be read again through next(),
    // the char version of snext().
    e->reset(status);
    int32_t length = -1;
    EXPECT_STREQ(e->next(&length, status), "a");
    EXPECT_EQ(length, 1);
    // A clone keeps the position of its source: "a" has already been read here, so the copy goes
    // on with "calendar".
    orv::StringEnumeration* copy = e->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->next(nullptr, status), "calendar");
    delete copy;
    delete e;
    // An ID without keywords gives a null pointer, not an empty enumeration, so callers have to
    // test for it.
    EXPECT_EQ(orv::Locale("en_US").createKeywords(status), nullptr);
    // The status has been passed along since createKeywords() without a reset, so this also shows
    // that reading past the last key and asking a locale without keywords are not errors.
    EXPECT_EQ(status, U_OK);

    // The C function takes a language tag as well: "co-phonebk" and "ca-buddhist" turn into the
    // keywords collation and calendar, which come out sorted and not in the order of the tag.
    UEnumeration* c = uloc_openKeywords("de-u-co-phonebk-ca-buddhist", &status);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(uenum_count(c, &status), 2);
    EXPECT_STREQ(uenum_next(c, nullptr, &status), "calendar");
    EXPECT_STREQ(uenum_next(c, nullptr, &status), "collation");
    EXPECT_EQ(uenum_next(c, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_OK);
    uenum_close(c);
    EXPECT_EQ(uloc_openKeywords("de_DE", &status), nullptr);
    // Null comes back for a malformed ID as well as for one without keywords, so a caller has to
    // look at the status too.
    EXPECT_EQ(uloc_openKeywords("de DE", &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST(LocaleID, ParentsByTruncation) {
    // The ID is normalised, its keywords are dropped and its last part is cut off:
    // "de_DE@collation=phonebook" gives "de", not "de_DE". Cutting the variant from "en__POSIX"
    // takes both underscores with it. A lone language, "root" and the empty ID all end at the
    // empty string, so a loop over parents can stop there.
    const struct {
        const char* id;
        const char* parent;
    } cases[] = {
        {"de_CH", "de"},
        {"sr_Latn_RS", "sr_Latn"},
        {"sr_Latn", "sr"},
        {"de", ""},
        {"", ""},
        {"root", ""},
        {"en__POSIX", "en"},
        {"en_US_POSIX", "en_US"},
        {"de_DE@collation=phonebook", "de"},
        {"zh-hant-tw", "zh_Hant"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(uloc_getParent, c.id), c.parent) << c.id;
    }
}

TEST(LocaleID, PosixAndLegacyCanonicalForms) {
    // A codepage after the dot is dropped. A word after "@" without an equals sign is read as a
    // POSIX modifier: "latin" becomes the script Latn, "valencia" a variant, and "euro"
    // disappears. Variants are sorted and repeated ones removed, so "1996_1901_1901" becomes
    // "1901_1996".
    const struct {
        const char* id;
        const char* canonical;
    } cases[] = {
        {"C", "en_US_POSIX"},
        {"posix", "en_US_POSIX"},
        {"C.UTF-8", "en_US_POSIX"},
        {"de_DE.UTF-8@euro", "de_DE"},
        {"de_DE.ISO8859-15", "de_DE"},
        {"sr_RS@latin", "sr_Latn_RS"},
        {"sr_RS.UTF-8@cyrillic", "sr_Cyrl_RS"},
        {"ca_ES@valencia", "ca_ES_VALENCIA"},
        {"de_DE.UTF-8@collation=phonebook", "de_DE@collation=phonebook"},
        {"no_NO_NY", "nn_NO"},
        {"en_US_POSIX", "en_US_POSIX"},
        {"de_DE_1996_1901_1901", "de_DE_1901_1996"},
        {"en-gb@Calendar=gregorian", "en_GB@calendar=gregorian"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(uloc_canonicalize, c.id), c.canonical) << c.id;
        EXPECT_STREQ(orv::Locale::createCanonical(c.id).getName(), c.canonical) << c.id;
    }
    // Canonicalising accepts forms that plain parsing refuses, such as a codepage, but a space is
    // still an error.
    EXPECT_EQ(call(uloc_canonicalize, "de DE"), "<U_ERR_ILLEGAL_ARGUMENT>");
}

TEST(LocaleID, OutputBufferRules) {
    // The length returned is the full length of the result even when it does not fit. For the five
    // characters of "de_CH", capacity 6 leaves room for the NUL, 5 holds the text alone and gives
    // a warning, and 4 is an overflow that still returns 5. Argument errors return 0. A null
    // buffer is accepted with capacity 0, to ask for the length, but not with capacity 8.
    const struct {
        const char* id;
        int32_t capacity;
        bool nullBuffer;
        // The status going in matters: an earlier "not terminated" warning is cleared once the
        // text is terminated, another warning is kept, and a failure stops the call.
        UErrorCode in;
        UErrorCode expected;
        int32_t length;
        const char* written;  // nullptr: nothing checked
    } cases[] = {
        {"de_CH", 16, false, U_OK, U_OK, 5, "de_CH"},
        {"de_CH", 6, false, U_WARN_STRING_NOT_TERMINATED, U_OK, 5, "de_CH"},
        {"de_CH", 5, false, U_OK, U_WARN_STRING_NOT_TERMINATED, 5, "de_CH"},
        {"de_CH", 4, false, U_OK, U_ERR_BUFFER_OVERFLOW, 5, nullptr},
        {"de_CH", 0, true, U_OK, U_ERR_BUFFER_OVERFLOW, 5, nullptr},
        {"", 0, true, U_OK, U_WARN_STRING_NOT_TERMINATED, 0, nullptr},
        {"", 1, false, U_OK, U_OK, 0, ""},
        {"de_CH", -1, false, U_OK, U_ERR_ILLEGAL_ARGUMENT, 0, nullptr},
        {"de_CH", 8, true, U_OK, U_ERR_ILLEGAL_ARGUMENT, 0, nullptr},
        {"de_CH", 16, false, U_ERR_INVALID_FORMAT, U_ERR_INVALID_FORMAT, 0, nullptr},
        {"de_CH", 16, false, U_WARN_USING_DEFAULT, U_WARN_USING_DEFAULT, 5, "de_CH"},
    };
    for (const auto& c : cases) {
        char buffer[16];
        // Fills the buffer with a character that no result contains, so a missing terminator or a
        // write past the end can be seen.
        memset(buffer, '#', sizeof buffer);
        UErrorCode status = c.in;
        const int32_t length = uloc_getName(c.id, c.nullBuffer ? nullptr : buffer, c.capacity, &status);
        EXPECT_EQ(status, c.expected) << c.id << " " << c.capacity;
        EXPECT_EQ(length, c.length) << c.id << " " << c.capacity;
        if (c.written != nullptr) {
            // Takes the length explicitly, because in the row with capacity 5 the buffer has no
            // NUL.
            EXPECT_EQ(std::string(buffer, strlen(c.written)), c.written);
            if (c.capacity > c.length) {
                EXPECT_EQ(buffer[c.length], 0);
            } else {
                // With capacity 5 this is the byte just past the capacity, and it must be
                // untouched.
                EXPECT_EQ(buffer[c.length], '#');
            }
        }
    }
    // Without a status to report through, the call does nothing and returns 0.
    EXPECT_EQ(uloc_getName("de", nullptr, 0, nullptr), 0);
}

TEST(Locale, ConstructorsCopiesAndEquality) {
    EXPECT_STREQ(orv::Locale("de", "ch").getName(), "de_CH");
    EXPECT_STREQ(orv::Locale("en", "", "posix").getName(), "en__POSIX");
    // An underscore in front of the variant is dropped; otherwise the name would have one too
    // many.
    EXPECT_STREQ(orv::Locale("en", nullptr, "_posix").getName(), "en__POSIX");
    EXPECT_STREQ(orv::Locale("de", "DE", nullptr, "collation=phonebook").getName(), "de_DE@collation=phonebook");
    // The first argument may be a full ID with keywords of its own; those from the last argument
    // are merged in and sorted, and their leading "@" is optional.
    EXPECT_STREQ(orv::Locale("de@calendar=buddhist", nullptr, nullptr, "@collation=phonebook").getName(),
                 "de@calendar=buddhist;collation=phonebook");
    EXPECT_STREQ(orv::Locale("de_AT").getName(), "de_AT");
    EXPECT_STREQ(orv::Locale::getRoot().getName(), "");
    EXPECT_STREQ(orv::Locale::getEnglish().getName(), "en");
    EXPECT_STREQ(orv::Locale::getUS().getName(), "en_US");
    EXPECT_STREQ(orv::Locale::getGermany().getName(), "de_DE");
    EXPECT_STREQ(orv::Locale::getTaiwan().getName(), "zh_TW");

    // Same language, script and country in all three, but c lacks the keyword, which is enough to
    // make it unequal.
    orv::Locale a("sr_Latn_RS@collation=search"), b(a), c("sr_Latn_RS");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_STREQ(b.getBaseName(), "sr_Latn_RS");
    EXPECT_STREQ(b.getVariant(), "");
    c = a;
    EXPECT_TRUE(c == a);
    orv::Locale* d = a.clone();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(*d == a);
    EXPECT_EQ(d->getDynamicClassID(), orv::Locale::getStaticClassID());
    delete d;

    // A name longer than the inline storage lives on the heap; copies stay independent.
    std::string longID = "de_DE_VARIANT@";
    for (int i = 0; i < 40; ++i) longID += "k" + std::to_string(i) + "=value;";
    orv::Locale big(longID.c_str());
    ASSERT_FALSE(big.isBogus());
    // Makes sure that the name really is too long for the inline storage; if the capacity grew,
    // the checks below would no longer test the heap case.
    EXPECT_GT(strlen(big.getName()), size_t(ULOC_FULLNAME_CAPACITY));
    EXPECT_STREQ(big.getBaseName(), "de_DE_VARIANT");
    EXPECT_STREQ(big.getVariant(), "VARIANT");
    orv::Locale bigCopy = big;
    // Replaces the source after the copy was made, so a copy that still pointed into the old
    // storage would show up in the checks below.
    big = orv::Locale("fr");
    EXPECT_STREQ(bigCopy.getBaseName(), "de_DE_VARIANT");
    EXPECT_EQ(bigCopy.countKeywords(), 40);

    orv::Locale bogus("not a locale");
    EXPECT_TRUE(bogus.isBogus());
    EXPECT_STREQ(bogus.getName(), "");
    // A bogus locale has an empty name like the root locale, so equality has to look at the bogus
    // state as well as the name.
    EXPECT_FALSE(bogus == orv::Locale::getRoot());
    orv::Locale bogusCopy(bogus);
    EXPECT_TRUE(bogusCopy.isBogus());
    UErrorCode status = U_OK;
    bogus.setKeywordValue("a", "b", status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    a.setToBogus();
    EXPECT_TRUE(a.isBogus());
}

TEST(LocaleBased, ValidAndActualIDs) {
    char valid[ULOC_FULLNAME_CAPACITY] = "", actual[ULOC_FULLNAME_CAPACITY] = "";
    // The object works on the caller's two arrays, which is why the checks at the end can read
    // `valid` and `actual` directly after setLocaleIDs().
    orv::LocaleBased based(valid, actual);
    based.setLocaleIDs("de_CH", "de");
    UErrorCode status = U_OK;
    EXPECT_STREQ(based.getLocaleID(ULOC_VALID_LOCALE, status), "de_CH");
    EXPECT_STREQ(based.getLocaleID(ULOC_ACTUAL_LOCALE, status), "de");
    EXPECT_STREQ(based.getLocale(ULOC_VALID_LOCALE, status).getName(), "de_CH");
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(based.getLocaleID(ULOC_REQUESTED_LOCALE, status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    EXPECT_TRUE(based.getLocale(static_cast<ULocDataLocaleType>(7), status).isBogus());
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    // An over-long ID is cut to the arrays; a null one leaves its array alone.
    std::string longID(300, 'x');
    // 300 characters are more than the array holds; the cut leaves one place for the NUL, hence
    // the capacity minus one.
    based.setLocaleIDs(longID.c_str(), nullptr);
    EXPECT_EQ(strlen(valid), size_t(ULOC_FULLNAME_CAPACITY - 1));
    EXPECT_STREQ(actual, "de");
    based.setLocaleIDs(orv::Locale("fr_CA"), orv::Locale("fr"));
    EXPECT_STREQ(valid, "fr_CA");
    EXPECT_STREQ(actual, "fr");
}

// The default locale comes from the environment until it is set.
class DefaultLocale : public ::testing::Test {
protected:
    // The variables go first, because setting a null default reads the environment again. In the
    // other order the next test would start with a default taken from the old values.
    void TearDown() override {
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        unsetenv("LANG");
        UErrorCode status = U_OK;
        uloc_setDefault(nullptr, &status);
    }
};

TEST_F(DefaultLocale, FromEnvironment) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG. An empty variable counts as unset, so
    // with the first two empty "pt_BR" is taken from LANG. Values go through the canonical form,
    // and one that is no locale ID, such as a path, falls back to "en_US_POSIX".
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, "en_US_POSIX"},
        {nullptr, nullptr, "de_DE.UTF-8@euro", "de_DE"},
        {nullptr, nullptr, "C", "en_US_POSIX"},
        {nullptr, nullptr, "POSIX", "en_US_POSIX"},
        {nullptr, nullptr, "C.UTF-8", "en_US_POSIX"},
        {nullptr, "fr_CA.UTF-8", "de_DE.UTF-8", "fr_CA"},
        {"ja_JP.eucJP", "fr_CA.UTF-8", "de_DE.UTF-8", "ja_JP"},
        {"", "", "pt_BR", "pt_BR"},
        {nullptr, nullptr, "sr_RS@latin", "sr_Latn_RS"},
        {nullptr, nullptr, "/etc/passwd", "en_US_POSIX"},
        {nullptr, nullptr, "en_US;rm -rf", "en_US_POSIX"},
    };
    for (const auto& c : cases) {
        const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i] == nullptr) {
                // Unset and empty are different cases here, so a null entry removes the variable
                // instead of setting it to "".
                unsetenv(names[i]);
            } else {
                setenv(names[i], values[i], 1);
            }
        }
        UErrorCode status = U_OK;
        // A null ID makes the library read the variables again for this row.
        uloc_setDefault(nullptr, &status);
        EXPECT_EQ(status, U_OK);
        EXPECT_STREQ(uloc_getDefault(), c.expected) << (c.lang ? c.lang : "(unset)");
        EXPECT_STREQ(orv::Locale::getDefault().getName(), c.expected);
        EXPECT_STREQ(orv::Locale().getName(), c.expected);
        // A null ID stands for the default locale, whereas an empty one stays empty.
        EXPECT_EQ(call(uloc_getName, nullptr), c.expected);
    }
}

TEST_F(DefaultLocale, SetKeepsEarlierReferencesValid) {
    UErrorCode status = U_OK;
    uloc_setDefault("de-ch", &status);
    ASSERT_EQ(status, U_OK);
    // Both the reference and the name pointer are held across the next change of default and must
    // go on showing "de_CH".
    const orv::Locale& first = orv::Locale::getDefault();
    const char* firstName = uloc_getDefault();
    EXPECT_STREQ(firstName, "de_CH");
    orv::Locale::setDefault(orv::Locale("fr"), status);
    EXPECT_STREQ(uloc_getDefault(), "fr");
    EXPECT_STREQ(first.getName(), "de_CH");
    EXPECT_STREQ(firstName, "de_CH");

    uloc_setDefault("not valid", &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_STREQ(uloc_getDefault(), "fr");
    // The next step expects the same error, so one left over from the last step would make that
    // check pass by itself.
    status = U_OK;
    orv::Locale bogus("x y");
    orv::Locale::setDefault(bogus, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    // Clean-up frees the list; the next use starts again from the environment.
    setenv("LANG", "it_IT.UTF-8", 1);
    // From here on `first` and `firstName` must not be used, since the locale they refer to is
    // gone.
    u_cleanup();
    EXPECT_STREQ(uloc_getDefault(), "it_IT");
}

}  // namespace
