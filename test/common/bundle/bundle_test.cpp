// Resource bundles over the test package "orvdt48l-test" (JSON trees in data/, compiled at
// build time into test-data/bundle and reached through ORV_DATA_DIR): fallback chains with
// their warnings and locales, aliases, every value type, the override directory, corrupted
// items, functional equivalents and the name lists.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "resbund.h"
#include "resdata.h"
#include "ucln.h"
#include "udata.h"
#include "uloc.h"
#include "ures.h"

namespace {

// Tests resource bundles, and the udata loader beneath them, against packages on disk. A DataDir
// selects the directory and empties the cache; the Bundles fixture does this for the compiled test
// package, while the override and corruption tests write files to a TempDir first. Handle closes C
// bundles at the end of a scope. A status passes from call to call and keeps warnings and errors,
// so it is reset to U_OK before an expectation that needs a fresh one. The corruption test edits
// bytes of a good bundle at places found by rootAt, itemsAt and targetOf.
const char kTestData[] = ORV_BUILD_DIR "/test-data/bundle";
const char kPkg[] = "orvdt48l-test";

// The length is taken by reference: it is read after the call that fills it.
std::string narrow(const UChar* s, const int32_t& n) {
    std::string out;
    // A null string gives an empty result whatever n holds, so a failed lookup shows up as a text
    // mismatch.
    for (int32_t i = 0; s != nullptr && i < n; ++i) {
        const uint32_t c = s[i];
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // Two bytes hold up to 11 bits: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
            out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
            // Joins a surrogate pair, and ++i consumes the second half. For D83D DE00 the sum is
            // 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            out += char(0xF0 | cp >> 18), out += char(0x80 | (cp >> 12 & 0x3F));
            out += char(0x80 | (cp >> 6 & 0x3F)), out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xE0 | c >> 12), out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<uint8_t> readFile(const std::string& path) {
    // A file that cannot be opened gives an empty vector, which the callers notice by its size or
    // by a failed parse.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Opening truncates an existing file, and the stream is flushed and closed on return, so the
    // data is complete before a bundle is opened from it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Points ORV_DATA_DIR at a directory for the lifetime of the object, with a fresh cache.
class DataDir {
public:
    // The old value is copied before setenv, since the pointer from getenv may not survive the
    // change. The cleanup comes last, so that whatever was loaded from the former directory is
    // dropped and the next open reads the new one. Bundles opened under a DataDir should be closed
    // before it is destroyed.
    explicit DataDir(const std::string& dir) {
        const char* old = getenv("ORV_DATA_DIR");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        setenv("ORV_DATA_DIR", dir.c_str(), 1);
        u_cleanup();
    }
    ~DataDir() {
        // An unset variable and an empty one are different states, which is why the flag is kept
        // beside the string.
        if (hadOld_) {
            setenv("ORV_DATA_DIR", old_.c_str(), 1);
        } else {
            unsetenv("ORV_DATA_DIR");
        }
        u_cleanup();
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// A scratch directory removed (with its files) at the end of the test.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/orv-bundle-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    // Declare a TempDir before the DataDir that uses it: destruction runs in reverse, so the
    // environment and cache are put back before the files disappear.
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    // Creates one directory level below the scratch directory and returns its full path, ready for
    // writeFile.
    std::string make(const std::string& sub) const {
        const std::string p = path_ + "/" + sub;
        mkdir(p.c_str(), 0700);
        return p;
    }

private:
    std::string path_;
};

// GoogleTest builds a new fixture for each test, so each one starts with an empty cache. The
// member outlives the locals of the test body, so their handles are closed before the cleanup.
class Bundles : public ::testing::Test {
protected:
    Bundles() : dir_(kTestData) {}
    DataDir dir_;
};

// Owns one C bundle, which may be null after a failed open. It must not be copied, since both
// copies would close the same bundle.
struct Handle {
    UResourceBundle* p;
    explicit Handle(UResourceBundle* r) : p(r) {}
    ~Handle() { ures_close(p); }
};

TEST_F(Bundles, OpenFollowsTheParentChain) {
    // The warning tells how the bundle was found: none for the locale itself, even when spelled
    // differently or with keywords, a fallback warning for a parent, and a default warning when an
    // unknown language ends in the root. Asking for the root, by name or with an empty string, is
    // no fallback. "iw_IL" first falls back to "iw" and then follows its alias to "he".
    const struct {
        const char* requested;
        UErrorCode warning;
        const char* locale;  // actual and valid
        const char* greeting;
    } cases[] = {
        {"de_CH", U_OK, "de_CH", "Grüezi"},
        {"de_CH_1901", U_WARN_USING_FALLBACK, "de_CH", "Grüezi"},
        {"de_AT", U_WARN_USING_FALLBACK, "de", "Hallo"},
        {"de_CH@collation=phonebook", U_OK, "de_CH", "Grüezi"},
        {"de-ch", U_OK, "de_CH", "Grüezi"},  // not a bundle name as written: its normal form
        {"xx_YY", U_WARN_USING_DEFAULT, "root", "Hello"},
        {"root", U_OK, "root", "Hello"},
        {"", U_OK, "root", "Hello"},
        {"iw", U_OK, "he", "Shalom"},          // %%ALIAS: the bundle stands for "he"
        {"iw_IL", U_WARN_USING_FALLBACK, "he", "Shalom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested == nullptr ? "(null)" : c.requested);
        UErrorCode status = U_OK;
        Handle b(ures_open(kPkg, c.requested, &status));
        ASSERT_NE(b.p, nullptr) << u_errorName(status);
        EXPECT_EQ(status, c.warning) << u_errorName(status);
        // Clears a warning from the open, so that the check after the lookups sees only what they
        // set.
        status = U_OK;
        EXPECT_STREQ(ures_getLocaleByType(b.p, ULOC_ACTUAL_LOCALE, &status), c.locale);
        EXPECT_STREQ(ures_getLocaleByType(b.p, ULOC_VALID_LOCALE, &status), c.locale);
        EXPECT_STREQ(ures_getLocale(b.p, &status), c.locale);
        int32_t n = -1;
        EXPECT_EQ(narrow(ures_getStringByKey(b.p, "greeting", &n, &status), n), c.greeting);
        EXPECT_EQ(status, U_OK);
        // The requested locale is not available from a bundle. This check stays last, because it
        // leaves an error in status.
        EXPECT_EQ(ures_getLocaleByType(b.p, ULOC_REQUESTED_LOCALE, &status), nullptr);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    }
}

// The default locale depends on the machine, so the test compares two opens with each other
// instead of with a fixed name.
TEST_F(Bundles, NullLocaleIsTheDefault) {
    UErrorCode status = U_OK, expected = U_OK;
    Handle byNull(ures_open(kPkg, nullptr, &status));
    Handle byName(ures_open(kPkg, uloc_getDefault(), &expected));
    EXPECT_EQ(status, expected);
    EXPECT_STREQ(ures_getLocale(byNull.p, &status), ures_getLocale(byName.p, &status));
}

TEST_F(Bundles, LookupsWithFallbackWalkTheChain) {
    // The warning grows with the distance: none for the opened bundle, fallback for a parent,
    // default for the root. The search works on the whole path, not on the first table found: "de"
    // has a symbols table with a decimal sign, yet the group sign comes from the root. In the
    // calendar rows the alias sits in the root, so the warning is the default one even where the
    // value comes from "de_CH".
    const struct {
        const char* locale;
        const char* path;
        const char* expected;
        UErrorCode warning;
        const char* actual;  // the bundle the value came from
    } cases[] = {
        {"de_CH", "greeting", "Grüezi", U_OK, "de_CH"},
        {"de_CH", "onlyDe", "de value", U_WARN_USING_FALLBACK, "de"},
        {"de_CH", "onlyRoot", "root value", U_WARN_USING_DEFAULT, "root"},
        {"de_CH", "nested/level1/deChild", "d", U_WARN_USING_FALLBACK, "de"},
        {"de_CH", "nested/level1/level2", "deep root", U_WARN_USING_DEFAULT, "root"},
        {"de_CH", "NumberElements/latn/symbols/decimal", ",", U_WARN_USING_FALLBACK, "de"},
        {"de_CH", "NumberElements/latn/symbols/group", ",", U_WARN_USING_DEFAULT, "root"},
        {"en_GB", "greeting", "Hiya", U_WARN_USING_FALLBACK, "en_001"},  // %%Parent, not "en"
        {"en_GB", "onlyGB", "GB", U_OK, "en_GB"},
        // A locale-relative alias in the root reads the child's data first.
        {"de_CH", "calendar/gregorian/monthNames/stand-alone/wide/0", "Januar", U_WARN_USING_DEFAULT, "de_CH"},
        {"de", "calendar/gregorian/monthNames/stand-alone/wide/1", "Feb", U_WARN_USING_DEFAULT, "root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.path);
        UErrorCode status = U_OK;
        Handle b(ures_open(kPkg, c.locale, &status));
        ASSERT_EQ(status, U_OK);
        Handle r(ures_getByKeyWithFallback(b.p, c.path, nullptr, &status));
        ASSERT_NE(r.p, nullptr) << u_errorName(status);
        EXPECT_EQ(status, c.warning) << u_errorName(status);
        status = U_OK;
        int32_t n = 0;
        EXPECT_EQ(narrow(ures_getString(r.p, &n, &status), n), c.expected);
        EXPECT_STREQ(ures_getLocaleByType(r.p, ULOC_ACTUAL_LOCALE, &status), c.actual);
        // The valid locale stays that of the opened bundle, wherever the value was found.
        EXPECT_STREQ(ures_getLocaleByType(r.p, ULOC_VALID_LOCALE, &status), c.locale);
        // The string form agrees, and the plain lookup does not fall back.
        status = U_OK;
        EXPECT_EQ(narrow(ures_getStringByKeyWithFallback(b.p, c.path, &n, &status), n), c.expected);
        EXPECT_EQ(status, c.warning);
        status = U_OK;
        // The plain lookup understands the same path but looks at the opened bundle alone, so it
        // succeeds just for the rows without a warning.
        ures_getStringByKey(b.p, c.path, &n, &status);
        EXPECT_EQ(status, c.warning == U_OK ? U_OK : U_ERR_MISSING_RESOURCE);
    }

    // Step by step: fallback continues from the bundle where the table was found.
    UErrorCode status = U_OK;
    Handle b(ures_open(kPkg, "de_CH", &status));
    // The table is found in "de", one step up. The next lookup starts from there and goes on to
    // the root for the group sign, so its warning changes to the default one.
    Handle numbers(ures_getByKeyWithFallback(b.p, "NumberElements", nullptr, &status));
    EXPECT_EQ(status, U_WARN_USING_FALLBACK);
    EXPECT_STREQ(ures_getKey(numbers.p), "NumberElements");
    status = U_OK;
    int32_t n = 0;
    EXPECT_EQ(narrow(ures_getStringByKeyWithFallback(numbers.p, "latn/symbols/group", &n, &status), n), ",");
    EXPECT_EQ(status, U_WARN_USING_DEFAULT);
    status = U_OK;
    // A key that no bundle in the chain has must give an error, not the warning of the last bundle
    // tried.
    ures_getStringByKeyWithFallback(numbers.p, "latn/symbols/nope", &n, &status);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);
}

TEST_F(Bundles, OpenDirectNeverFallsBack) {
    UErrorCode status = U_OK;
    // "de_AT" has no bundle of its own. An ordinary open would settle for "de"; this one fails.
    Handle missing(ures_openDirect(kPkg, "de_AT", &status));
    EXPECT_EQ(missing.p, nullptr);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);

    status = U_OK;
    Handle b(ures_openDirect(kPkg, "de_CH", &status));
    ASSERT_EQ(status, U_OK);
    int32_t n = 0;
    // The value exists in the parent "de", but a bundle opened directly has no chain to search.
    EXPECT_EQ(ures_getStringByKeyWithFallback(b.p, "onlyDe", &n, &status), nullptr);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);

    // A relative alias of a direct bundle stays inside it.
    status = U_OK;
    Handle s(ures_openDirect(kPkg, "suppl", &status));
    Handle rel(ures_getByKey(s.p, "rel", nullptr, &status));
    EXPECT_EQ(ures_getInt(rel.p, &status), 1);
    EXPECT_EQ(status, U_OK);
}

TEST_F(Bundles, Aliases) {
    // Aliases may lead to further aliases, up to 25 in a row: "hops/s00" still arrives, and
    // "hops/l00", one longer, is refused as invalid. The same error ends "selfAlias" and "loopA",
    // whereas an alias to something absent is reported as missing.
    const struct {
        const char* key;
        const char* expected;   // null: an error is expected
        UErrorCode error;
        const char* actual;
    } cases[] = {
        {"toOtherLocale", "Hallo", U_OK, "de"},
        {"toOtherPackage", "from test2", U_OK, "root"},
        {"hops/s00", "end of 25", U_OK, "root"},
        {"hops/l00", nullptr, U_ERR_INVALID_FORMAT, nullptr},  // 26 aliases in a row
        {"selfAlias", nullptr, U_ERR_INVALID_FORMAT, nullptr},
        {"loopA", nullptr, U_ERR_INVALID_FORMAT, nullptr},
        {"missingTarget", nullptr, U_ERR_MISSING_RESOURCE, nullptr},
    };
    UErrorCode status = U_OK;
    Handle root(ures_open(kPkg, "root", &status));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        status = U_OK;
        Handle r(ures_getByKey(root.p, c.key, nullptr, &status));
        // Rows with an error yield no bundle, so the checks of value, locale and key must be
        // skipped.
        if (c.expected == nullptr) {
            EXPECT_EQ(r.p, nullptr);
            EXPECT_EQ(status, c.error) << u_errorName(status);
            continue;
        }
        ASSERT_NE(r.p, nullptr) << u_errorName(status);
        int32_t n = 0;
        EXPECT_EQ(narrow(ures_getString(r.p, &n, &status), n), c.expected);
        // The locale is that of the bundle the alias led to.
        EXPECT_STREQ(ures_getLocale(r.p, &status), c.actual);
        // The key stays the one that was asked for, not that of the target. For a path it is the
        // last part, so "hops/s00" gives "s00".
        EXPECT_STREQ(ures_getKey(r.p), strrchr(c.key, '/') ? strrchr(c.key, '/') + 1 : c.key);
    }

    // Across packages and back, and into the default package.
    status = U_OK;
    Handle other(ures_open("orvdt48l-test2", "root", &status));
    int32_t n = 0;
    EXPECT_EQ(narrow(ures_getStringByKey(other.p, "back", &n, &status), n), "Hallo");
    Handle installed(ures_getByKey(root.p, "toDefaultPackage", nullptr, &status));
    EXPECT_EQ(status, U_OK);
    // The content belongs to the installed data, so just its type and the key of the alias are
    // checked.
    EXPECT_EQ(ures_getType(installed.p), URES_TABLE);
    EXPECT_STREQ(ures_getKey(installed.p), "toDefaultPackage");
}

TEST_F(Bundles, EveryValueType) {
    UErrorCode status = U_OK;
    Handle root(ures_open(kPkg, "root", &status));
    Handle types(ures_getByKey(root.p, "types", nullptr, &status));
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(ures_getType(types.p), URES_TABLE);

    // One table for several types: text counts for strings, number for integers, and the other
    // column is ignored. "min28" is -2^27, the lowest value that fits in 28 signed bits, while
    // "max" and "min" need all 32. The lowest value is written as a subtraction because 2147483648
    // does not fit in an int.
    const struct {
        const char* key;
        UResType type;
        int32_t size;
        const char* text;  // strings
        int64_t number;    // ints
    } scalars[] = {
        {"str", URES_STRING, 1, "text", 0},
        {"empty", URES_STRING, 1, "", 0},
        {"unicode", URES_STRING, 1, "é😀", 0},
        {"same2", URES_STRING, 1, "shared text", 0},
        {"a/b", URES_STRING, 1, "exact key", 0},  // the exact key wins over the path
        {"a/b/", URES_NONE, 0, nullptr, 0},        // no empty components
        {"int", URES_INT, 1, nullptr, 42},
        {"neg", URES_INT, 1, nullptr, -7},
        {"min28", URES_INT, 1, nullptr, -134217728},
        {"max", URES_INT, 1, nullptr, 2147483647},
        {"min", URES_INT, 1, nullptr, -2147483647 - 1},
        {"arr/2/k", URES_STRING, 1, "v", 0},
        {"emptyArr", URES_ARRAY, 0, nullptr, 0},
        {"emptyTable", URES_TABLE, 0, nullptr, 0},
    };
    for (const auto& c : scalars) {
        SCOPED_TRACE(c.key);
        status = U_OK;
        Handle r(ures_getByKey(types.p, c.key, nullptr, &status));
        EXPECT_EQ(ures_getType(r.p), c.type);
        // Nothing was found, so there is no handle to ask for a size or a value.
        if (c.type == URES_NONE) {
            EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);
            continue;
        }
        EXPECT_EQ(ures_getSize(r.p), c.size);
        int32_t n = -1;
        if (c.type == URES_STRING) {
            const UChar* s = ures_getString(r.p, &n, &status);
            EXPECT_EQ(narrow(s, n), c.text);
            EXPECT_EQ(s[n], 0);  // terminated in place
            ures_getInt(r.p, &status);
            EXPECT_EQ(status, U_ERR_RESOURCE_TYPE_MISMATCH);
        } else if (c.type == URES_INT) {
            EXPECT_EQ(ures_getInt(r.p, &status), c.number);
            // The unsigned getter returns the same 32 bits: -7 reads as 4294967289.
            EXPECT_EQ(ures_getUInt(r.p, &status), uint32_t(int32_t(c.number)));
            ures_getString(r.p, &n, &status);
            EXPECT_EQ(status, U_ERR_RESOURCE_TYPE_MISMATCH);
        }
    }

    status = U_OK;
    // The reverse case: with all bits set the unsigned getter gives 4294967295 and the signed one
    // -1.
    Handle u(ures_getByKey(types.p, "uint", nullptr, &status));
    EXPECT_EQ(ures_getUInt(u.p, &status), 4294967295u);
    EXPECT_EQ(ures_getInt(u.p, &status), -1);

    int32_t n = 0;
    Handle vec(ures_getByKey(types.p, "vec", nullptr, &status));
    EXPECT_EQ(ures_getType(vec.p), URES_INT_VECTOR);
    const int32_t* v = ures_getIntVector(vec.p, &n, &status);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], -2);
    EXPECT_EQ(v[2], 2147483647);
    Handle emptyVec(ures_getByKey(types.p, "emptyVec", nullptr, &status));
    // An empty vector still has a non-null address, so null can mean failure. The empty binary
    // below follows the same rule.
    EXPECT_NE(ures_getIntVector(emptyVec.p, &n, &status), nullptr);
    EXPECT_EQ(n, 0);

    Handle bin(ures_getByKey(types.p, "bin", nullptr, &status));
    EXPECT_EQ(ures_getType(bin.p), URES_BINARY);
    const uint8_t* b = ures_getBinary(bin.p, &n, &status);
    ASSERT_EQ(n, 4);
    // Binary data starts at a multiple of 16 in memory, so callers can read wider values from it
    // directly.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    EXPECT_EQ(b[3], 0xFF);
    Handle emptyBin(ures_getByKey(types.p, "emptyBin", nullptr, &status));
    EXPECT_NE(ures_getBinary(emptyBin.p, &n, &status), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(status, U_OK);
    ures_getIntVector(bin.p, &n, &status);
    EXPECT_EQ(status, U_ERR_RESOURCE_TYPE_MISMATCH);

    // Identical strings are stored once.
    status = U_OK;
    // Compares the two addresses, not the contents.
    EXPECT_EQ(ures_getStringByKey(types.p, "same1", &n, &status), ures_getStringByKey(types.p, "same2", &n, &status));

    // Arrays: by index, iteration, and a scalar iterates over itself.
    Handle arr(ures_getByKey(types.p, "arr", nullptr, &status));
    EXPECT_EQ(ures_getSize(arr.p), 3);
    EXPECT_EQ(narrow(ures_getStringByIndex(arr.p, 0, &n, &status), n), "a");
    Handle one(ures_getByIndex(arr.p, 1, nullptr, &status));
    EXPECT_EQ(ures_getInt(one.p, &status), 1);
    // Items of an array have no key, unlike those of a table.
    EXPECT_EQ(ures_getKey(one.p), nullptr);
    // The size is 3, so 3 is the first index out of range.
    ures_getByIndex(arr.p, 3, nullptr, &status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    status = U_OK;
    Handle str(ures_getByKey(types.p, "str", nullptr, &status));
    // The string counts as a sequence of one item: it is delivered once and then the iteration
    // ends.
    EXPECT_TRUE(ures_hasNext(str.p));
    EXPECT_EQ(narrow(ures_getNextString(str.p, &n, nullptr, &status), n), "text");
    EXPECT_FALSE(ures_hasNext(str.p));
}

TEST_F(Bundles, IterationAndFillIn) {
    UErrorCode status = U_OK;
    Handle root(ures_open(kPkg, "root", &status));
    Handle types(ures_getByKey(root.p, "types", nullptr, &status));
    std::vector<std::string> keys;
    // Starts as null, so the first call allocates the bundle. Later calls refill that same object,
    // which is why a single close after the loop is enough.
    UResourceBundle* item = nullptr;
    while (ures_hasNext(types.p)) {
        UResourceBundle* reused = ures_getNextResource(types.p, item, &status);
        ASSERT_EQ(status, U_OK);
        if (item != nullptr) {
            EXPECT_EQ(reused, item);  // the fill-in is reused
        }
        item = reused;
        keys.push_back(ures_getKey(item));
    }
    ures_close(item);
    ASSERT_EQ(keys.size(), size_t(ures_getSize(types.p)));
    // The comparison is strict, so it rules out duplicate keys as well as a wrong order.
    for (size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i - 1], keys[i]);  // key order
    // One step past the last item is an error, and the iterator has to be reset before it can be
    // used again.
    ures_getNextResource(types.p, nullptr, &status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);

    status = U_OK;
    ures_resetIterator(types.p);
    const char* key = nullptr;
    int32_t n = 0;
    // The key is delivered even though the value has the wrong type for a string.
    ures_getNextString(types.p, &n, &key, &status);  // "a" is a table
    EXPECT_STREQ(key, "a");
    EXPECT_EQ(status, U_ERR_RESOURCE_TYPE_MISMATCH);

    // A failed lookup returns the fill-in unchanged; a clone is independent.
    status = U_OK;
    Handle fill(ures_getByKey(types.p, "str", nullptr, &status));
    // Ownership does not change: the returned pointer is the fill-in itself and must not be put
    // into a second Handle.
    EXPECT_EQ(ures_getByKey(types.p, "nope", fill.p, &status), fill.p);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);
    status = U_OK;
    Handle copy(ures_clone(fill.p, &status));
    EXPECT_EQ(narrow(ures_getString(copy.p, &n, &status), n), "text");
}

TEST_F(Bundles, ResourceBundleWrapsTheHandles) {
    UErrorCode status = U_OK;
    orv::ResourceBundle de(kPkg, orv::Locale("de_CH"), status);
    ASSERT_EQ(status, U_OK);
    EXPECT_STREQ(de.getLocale().getName(), "de_CH");
    orv::ResourceBundle numbers = de.getWithFallback("NumberElements", status);
    EXPECT_EQ(status, U_WARN_USING_FALLBACK);
    EXPECT_STREQ(numbers.getLocale().getName(), "de");
    // The value's own locale is "de", but the valid locale is still the one that was opened.
    EXPECT_STREQ(numbers.getLocale(ULOC_VALID_LOCALE, status).getName(), "de_CH");
    status = U_OK;
    const orv::UnicodeString greeting = de.getStringEx("greeting", status);
    int32_t n = 0;
    const UChar* raw = ures_getStringByKey(de.getUResourceBundle(), "greeting", &n, &status);
    EXPECT_EQ(greeting.length(), n);
    EXPECT_EQ(greeting.getBuffer(), raw);  // an alias of the data, not a copy
    EXPECT_EQ(greeting, orv::UnicodeString(true, raw, n));

    // A failed lookup yields an empty bundle; its getters fail cleanly.
    orv::ResourceBundle none = de.get("nothing", status);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);
    EXPECT_EQ(none.getUResourceBundle(), nullptr);
    status = U_OK;
    EXPECT_TRUE(none.getString(status).isBogus());
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    // Copies are independent handles; iteration walks the table.
    status = U_OK;
    orv::ResourceBundle root(kPkg, orv::Locale("root"), status);
    // The array holds "a", the integer 1 and a table, which the calls below read in that order.
    orv::ResourceBundle arr = root.get("types", status).get("arr", status);
    orv::ResourceBundle copy(arr);
    // Reading by index leaves the iteration of the copy where it was, while getNextString moves
    // that of arr. The check that the copy still has a next item depends on this.
    EXPECT_EQ(copy.getStringEx(0, status), arr.getNextString(status));
    EXPECT_TRUE(arr.hasNext());
    EXPECT_EQ(arr.getNext(status).getInt(status), 1);
    EXPECT_EQ(arr.getNext(status).getType(), URES_TABLE);
    EXPECT_FALSE(arr.hasNext());
    EXPECT_TRUE(copy.hasNext());
    EXPECT_EQ(status, U_OK);
    // A clone is a heap object that belongs to the caller.
    orv::ResourceBundle* heap = copy.clone();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->getSize(), 3);
    EXPECT_EQ(heap->getDynamicClassID(), orv::ResourceBundle::getStaticClassID());
    delete heap;
}

TEST_F(Bundles, StatusConventions) {
    // A failure that is already in status has to stay as it is, and nothing is opened.
    UErrorCode status = U_ERR_PARSE;
    EXPECT_EQ(ures_open(kPkg, "de", &status), nullptr);
    EXPECT_EQ(status, U_ERR_PARSE);
    status = U_OK;
    int32_t n = 0;
    EXPECT_EQ(ures_getString(nullptr, &n, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(ures_getType(nullptr), URES_NONE);
    EXPECT_EQ(ures_getSize(nullptr), 0);
    ures_close(nullptr);

    // Names that would leave the data directory, and missing packages.
    const struct {
        const char* package;
        const char* locale;
        UErrorCode expected;
    } names[] = {
        {kPkg, "../orvdt48l-test2/root", U_ERR_ILLEGAL_ARGUMENT},
        {"..", "root", U_ERR_ILLEGAL_ARGUMENT},
        {"orvdt48l-test/../x", "root", U_ERR_ILLEGAL_ARGUMENT},
        {"orvdt48l-none", "de", U_ERR_MISSING_RESOURCE},
    };
    for (const auto& c : names) {
        status = U_OK;
        EXPECT_EQ(ures_open(c.package, c.locale, &status), nullptr);
        EXPECT_EQ(status, c.expected) << c.package << " " << c.locale;
    }
    status = U_OK;
    // The lower-level open applies the same check to package names.
    EXPECT_EQ(udata_open("..", "res", "root", &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST_F(Bundles, ParentCycleIsInvalid) {
    UErrorCode status = U_OK;
    // The walk through the parents has to end with an error instead of going round for ever.
    EXPECT_EQ(ures_open(kPkg, "xa", &status), nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
}

TEST_F(Bundles, FunctionalEquivalent) {
    // The result names the place where the wanted data is found: "de_CH" inherits the default type
    // of "de", and "search" comes from the root. With omitDefault the keyword is dropped when it
    // names the default type, so "de" stays "de". The value "default" counts as no keyword. The
    // last column tells whether the requested locale itself is installed, which "de_AT" is not,
    // although it has an equivalent.
    const struct {
        const char* locale;
        bool omitDefault;
        const char* expected;  // null: missing
        bool available;
    } cases[] = {
        {"de_CH", false, "de@collation=phonebook", true},
        {"de_AT", false, "de@collation=phonebook", false},
        {"de", true, "de", true},
        {"de@collation=search", false, "root@collation=search", true},
        {"de@collation=standard", false, "root@collation=standard", true},
        {"de@collation=default", false, "de@collation=phonebook", true},
        {"en_GB", false, "root@collation=standard", true},
        {"en", true, "root", true},
        {"de@collation=nonexistent", false, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        char buf[64];
        UBool available = 2;
        UErrorCode status = U_OK;
        const int32_t n = ures_getFunctionalEquivalent(buf, sizeof buf, kPkg, "collations", "collation", c.locale,
                                                       &available, c.omitDefault, &status);
        if (c.expected == nullptr) {
            EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);
            continue;
        }
        ASSERT_EQ(status, U_OK) << u_errorName(status);
        EXPECT_EQ(std::string(buf, size_t(n)), c.expected);
        EXPECT_EQ(available, c.available);
    }
    // The buffer rules.
    UErrorCode status = U_OK;
    char buf[4];
    // The answer is "de", two characters. Without a buffer the length is still returned, together
    // with an overflow.
    EXPECT_EQ(ures_getFunctionalEquivalent(nullptr, 0, kPkg, "collations", "collation", "de", nullptr, true, &status),
              2);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    // Two characters fill the buffer exactly, so there is no room for the NUL and the call warns
    // instead of failing.
    EXPECT_EQ(ures_getFunctionalEquivalent(buf, 2, kPkg, "collations", "collation", "de", nullptr, true, &status), 2);
    EXPECT_EQ(status, U_WARN_STRING_NOT_TERMINATED);
    status = U_OK;
    ures_getFunctionalEquivalent(buf, -1, kPkg, "collations", "collation", "de", nullptr, true, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

std::vector<std::string> names(UEnumeration* list) {
    std::vector<std::string> out;
    UErrorCode status = U_OK;
    // The count is taken before the walk and must match the number of names that come out.
    const int32_t count = uenum_count(list, &status);
    // Each name is copied into a string at once, so the list does not depend on how long the
    // returned pointers stay valid.
    for (const char* name; (name = uenum_next(list, nullptr, &status)) != nullptr;) out.push_back(name);
    EXPECT_EQ(int32_t(out.size()), count);
    uenum_reset(list, &status);  // a reset enumeration starts again
    const char* first = uenum_next(list, nullptr, &status);
    EXPECT_EQ(first == nullptr ? std::string() : std::string(first), out.empty() ? std::string() : out[0]);
    EXPECT_EQ(status, U_OK);
    // The helper takes over the enumeration and closes it, so a caller can pass the result of an
    // open call straight in.
    uenum_close(list);
    return out;
}

TEST_F(Bundles, NameLists) {
    UErrorCode status = U_OK;
    // The list gathers the values of the whole package, each one once.
    EXPECT_EQ(names(ures_getKeywordValues(kPkg, "collations", &status)),
              (std::vector<std::string>{"phonebook", "search", "standard"}));
    EXPECT_EQ(status, U_OK);
    const auto installed = names(ures_openAvailableLocales(kPkg, &status));
    EXPECT_EQ(installed.size(), 8u);
    EXPECT_EQ(installed.front(), "de");
    // The override's res_index replaces the embedded one of the default package.
    EXPECT_EQ(names(ures_openAvailableLocales(nullptr, &status)), std::vector<std::string>{"xx_TEST"});
    EXPECT_EQ(status, U_OK);
    // This package has no index of locales, which is an error and not an empty list.
    ures_openAvailableLocales("orvdt48l-test2", &status);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);

    status = U_OK;
    int32_t n = 0;
    const UChar* s = ures_getTableStringWithFallback(kPkg, "de_CH", "NumberElements", "latn", "symbols/group", &n,
                                                     &status);
    EXPECT_EQ(narrow(s, n), ",");
    EXPECT_EQ(status, U_WARN_USING_DEFAULT);
    status = U_OK;
    // A null subtable leaves that level out, so the item is looked up in the table itself.
    ures_getTableStringWithFallback(kPkg, "de_CH", "NumberElements", nullptr, "nothing", &n, &status);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);
}

TEST(BundleOverride, EmbeddedUnlessTheDirectoryHasTheItem) {
    // Without the override the default package's own (generated) index is read.
    {
        TempDir empty;
        // The directory exists but is empty, so it offers nothing that could replace the embedded
        // data.
        DataDir dir(empty.path());
        UErrorCode status = U_OK;
        UEnumeration* list = ures_openAvailableLocales(nullptr, &status);
        ASSERT_EQ(status, U_OK);
        for (const char* name; (name = uenum_next(list, nullptr, &status)) != nullptr;) EXPECT_STRNE(name, "xx_TEST");
        uenum_close(list);
        UDataMemory* m = udata_open(nullptr, "res", "res_index", &status);
        ASSERT_EQ(status, U_OK);
        UDataInfo info;
        // The caller states the size of its record first, and no more than that is filled in.
        info.size = sizeof info;
        udata_getInfo(m, &info);
        EXPECT_EQ(memcmp(info.dataFormat, "Bndl", 4), 0);
        udata_close(m);
    }
    // A corrupt override gives way to the embedded item for binary data.
    TempDir tmp;
    // The first two bytes are the header size, here 0x5A5A = 23130, far beyond the 64 bytes of the
    // file.
    writeFile(tmp.path() + "/res_index.res", std::vector<uint8_t>(64, 0x5A));
    DataDir dir(tmp.path());
    UErrorCode status = U_OK;
    UDataMemory* m = udata_open(nullptr, "res", "res_index", &status);
    EXPECT_EQ(status, U_OK);
    EXPECT_GT(udata_getLength(m), 0);
    udata_close(m);
}

// ---- udata ----

std::vector<uint8_t> binaryItem(const char* format, uint8_t major, const std::vector<uint8_t>& payload) {
    // The size field stays zero here. Writing the header fills it in, since acceptMajor3 later
    // asks for at least 20.
    UDataInfo info = {};
    memcpy(info.dataFormat, format, 4);
    info.formatVersion[0] = major;
    info.dataVersion[0] = 15;
    std::vector<uint8_t> item(UDATA_HEADER_SIZE);
    UErrorCode status = U_OK;
    EXPECT_EQ(udata_writeDataHeader(&info, item.data(), int32_t(item.size()), &status), UDATA_HEADER_SIZE);
    // The payload follows the header directly, so udata_getLength reports just these bytes.
    item.insert(item.end(), payload.begin(), payload.end());
    return item;
}

UBool acceptMajor3(void* context, const char*, const char*, const UDataInfo* info) {
    ++*static_cast<int*>(context);
    // The checks a loader makes: size, byte order and charset in one word, format, version.
    uint16_t word;
    // Bytes 4 and 5 of the record hold the byte order and the charset. Both are 0 for
    // little-endian ASCII data, so one comparison covers them. The copy avoids reading a 16-bit
    // value through a byte pointer.
    memcpy(&word, reinterpret_cast<const uint8_t*>(info) + 4, 2);
    // The size is tested first, since the fields after it are meaningful only in a record that is
    // long enough.
    return info->size >= 20 && word == 0 && memcmp(info->dataFormat, "Test", 4) == 0 && info->formatVersion[0] == 3;
}

TEST(Udata, OpenChoiceFromTheOverride) {
    TempDir tmp;
    const std::string pkg = tmp.make("orvdt48l-test");
    writeFile(pkg + "/good.tst", binaryItem("Test", 3, {1, 2, 3, 4}));
    writeFile(pkg + "/old.tst", binaryItem("Test", 2, {1, 2, 3, 4}));
    writeFile(pkg + "/short.tst", {'x', 'y'});
    // The files are written before this line, so the emptied cache is filled from the finished
    // directory.
    DataDir dir(tmp.path());

    // An item that exists but is refused or unreadable is reported as invalid, and only one that
    // is not there as missing.
    const struct {
        const char* name;
        UErrorCode expected;
    } cases[] = {
        {"good", U_OK},
        {"old", U_ERR_INVALID_FORMAT},    // refused by the callback
        {"short", U_ERR_INVALID_FORMAT},  // no header at all
        {"absent", U_ERR_MISSING_RESOURCE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        UErrorCode status = U_OK;
        UDataMemory* m = udata_openChoice("orvdt48l-test", "tst", c.name, acceptMajor3, &calls, &status);
        EXPECT_EQ(status, c.expected) << u_errorName(status);
        if (c.expected == U_OK) {
            ASSERT_NE(m, nullptr);
            // The length and the memory are those of the payload, without the header.
            EXPECT_EQ(udata_getLength(m), 4);
            const uint8_t* p = static_cast<const uint8_t*>(udata_getMemory(m));
            EXPECT_EQ(p[3], 4);
            UDataInfo info;
            info.size = 12;  // a shorter record takes only what fits
            udata_getInfo(m, &info);
            EXPECT_EQ(info.size, 12);
            EXPECT_EQ(info.sizeofUChar, 2);
        } else {
            EXPECT_EQ(m, nullptr);
        }
        udata_close(m);
    }
}

// Collects the printed messages. It is global because the printer has no other place to put them
// here, and it has to be cleared before it is checked.
std::string gPrinted;
void capturePrinter(void*, const char* fmt, va_list args) {
    char buf[256];
    // Messages longer than 255 characters are cut off, which is enough for a search for short
    // phrases.
    vsnprintf(buf, sizeof buf, fmt, args);
    gPrinted += buf;
}

TEST(Udata, SwapDataHeader) {
    const std::vector<uint8_t> item = binaryItem("Test", 3, {});
    UErrorCode status = U_OK;
    // The arguments are the byte order and charset of the input, then those of the output.
    UDataSwapper* toBig = udata_openSwapper(false, U_ASCII_FAMILY, true, U_ASCII_FAMILY, &status);
    UDataSwapper* toLittle = udata_openSwapper(true, U_ASCII_FAMILY, false, U_ASCII_FAMILY, &status);
    ASSERT_EQ(status, U_OK);
    // A length of -1 without an output buffer measures the header and writes nothing.
    EXPECT_EQ(udata_swapDataHeader(toBig, item.data(), -1, nullptr, &status), UDATA_HEADER_SIZE);
    std::vector<uint8_t> big(item.size());
    EXPECT_EQ(udata_swapDataHeader(toBig, item.data(), int32_t(item.size()), big.data(), &status), UDATA_HEADER_SIZE);
    // The header size is a 16-bit value, and in big-endian order its high byte, 0, comes first.
    EXPECT_EQ(big[0], 0);
    EXPECT_EQ(big[1], UDATA_HEADER_SIZE);
    EXPECT_EQ(big[8], 1);  // isBigEndian
    // Reading converts from the input order of the swapper to that of the machine. On a
    // little-endian machine this leaves the value alone for toBig and exchanges its bytes for
    // toLittle.
    EXPECT_EQ(toBig->readUInt16(0x1234), 0x1234);
    EXPECT_EQ(toLittle->readUInt16(0x1234), 0x3412);
    // Back again, in place.
    EXPECT_EQ(udata_swapDataHeader(toLittle, big.data(), int32_t(big.size()), big.data(), &status), UDATA_HEADER_SIZE);
    EXPECT_EQ(big, item);
    uint8_t units[4] = {1, 2, 3, 4};
    // The length counts bytes, so 4 means two units: 1, 2, 3, 4 becomes 2, 1, 4, 3, here in place.
    toBig->swapArray16(toBig, units, 4, units, &status);
    EXPECT_EQ(units[0], 2);
    EXPECT_EQ(status, U_OK);

    // Mismatches go through the data-error printer.
    toBig->printError = capturePrinter;
    gPrinted.clear();
    // The buffer was swapped back above, so it is made big-endian once more. The next call then
    // gets input in the wrong order for this swapper.
    udata_swapDataHeader(toBig, item.data(), int32_t(item.size()), big.data(), &status);
    udata_swapDataHeader(toBig, big.data(), int32_t(big.size()), big.data(), &status);  // not little-endian
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);
    EXPECT_NE(gPrinted.find("udata_swapDataHeader"), std::string::npos);
    status = U_OK;
    // Ten bytes are fewer than the header needs.
    udata_swapDataHeader(toBig, item.data(), 10, big.data(), &status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    status = U_OK;
    udata_printError(toBig, "value %d\n", 7);
    EXPECT_NE(gPrinted.find("value 7"), std::string::npos);
    // Three bytes are not a whole number of 32-bit values.
    toBig->swapArray32(toBig, units, 3, units, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    udata_closeSwapper(toBig);
    udata_closeSwapper(toLittle);

    status = U_OK;
    EXPECT_EQ(udata_openSwapper(false, U_EBCDIC_FAMILY, false, U_ASCII_FAMILY, &status), nullptr);
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);
}

// ---- corrupted bundles ----

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    // Copies the bytes instead of casting the address, which need not be aligned. The value is
    // taken in the byte order of the machine.
    uint32_t v;
    memcpy(&v, b.data() + at, 4);
    return v;
}
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) { memcpy(b.data() + at, &v, 4); }

// The payload follows the 32-byte data header, and offsets inside a bundle count from here.
const size_t kPayload = 32;
// The root table of a compiled bundle: its byte offset, item count, start of keys and items.
size_t rootAt(const std::vector<uint8_t>& b) { return kPayload + (get32(b, kPayload) & 0x0FFFFFFF) * 4; }
// A table is its item count, then one 32-bit key per item, then the items. With two items the item
// words start 4 + 8 = 12 bytes after the table.
size_t itemsAt(const std::vector<uint8_t>& b) { return rootAt(b) + 4 + 4 * get32(b, rootAt(b)); }
// The byte offset of what the root's item i points to.
size_t targetOf(const std::vector<uint8_t>& b, int i) {
    // The low 28 bits of an item are an offset in 32-bit words from the payload, and the top four
    // bits are the type. An offset of 5 is byte 32 + 20 = 52.
    return kPayload + (get32(b, itemsAt(b) + 4 * size_t(i)) & 0x0FFFFFFF) * 4;
}

TEST(BundleFormat, CorruptedItemsAreRejected) {
    // suppl.res: the root holds "data" (a table {"x": 1}) and "rel" (an alias), in that order.
    const std::vector<uint8_t> good = readFile(std::string(kTestData) + "/orvdt48l-test/suppl.res");
    ASSERT_GT(good.size(), 64u);
    // Each function damages its own copy of the good file in one respect. Bytes 0 to 31 are the
    // data header. The payload begins with the root item, then the offset and length of the key
    // pool and the offset of the locale name, each 32 bits. The cycle row stores the root item as
    // the value inside "data", so the root contains itself. The type change keeps the old offset,
    // so the type is the only thing wrong.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"bad magic", [](auto& b) { b[2] = 'x'; }},
        {"header size past the end", [](auto& b) { b[0] = 0xFF, b[1] = 0xFF; }},
        {"header size not a multiple of 4", [](auto& b) { b[0] = 30; }},
        {"info size too small", [](auto& b) { b[4] = 10; }},
        {"other data format", [](auto& b) { b[12] = 'X'; }},
        {"unknown format version", [](auto& b) { b[16] = 2; }},
        {"big-endian data", [](auto& b) { b[8] = 1; }},
        {"only the header", [](auto& b) { b.resize(32); }},
        {"truncated data", [](auto& b) { b.resize(b.size() / 8 * 4); }},
        {"root not a table", [](auto& b) { set32(b, kPayload, 0x30000005); }},
        {"key pool outside", [](auto& b) { set32(b, kPayload + 4, uint32_t(b.size())); }},
        {"key pool too long", [](auto& b) { set32(b, kPayload + 8, 0xFFFFFFF0); }},
        {"key pool unterminated",
         [](auto& b) { b[kPayload + get32(b, kPayload + 4) + get32(b, kPayload + 8) - 1] = 'z'; }},
        {"locale outside the pool", [](auto& b) { set32(b, kPayload + 12, 0x7FFFFFFF); }},
        {"huge table count", [](auto& b) { set32(b, rootAt(b), 0xFFFFFFFF); }},
        {"key outside the pool", [](auto& b) { set32(b, rootAt(b) + 4, 0x00FFFFFF); }},
        {"keys out of order",
         [](auto& b) {
             // Exchanges the two keys and leaves the items, so every key is still valid and just
             // the order is wrong.
             const uint32_t k0 = get32(b, rootAt(b) + 4);
             set32(b, rootAt(b) + 4, get32(b, rootAt(b) + 8));
             set32(b, rootAt(b) + 8, k0);
         }},
        {"unknown resource type", [](auto& b) { set32(b, itemsAt(b), 0x90000000 | (get32(b, itemsAt(b)) & 0xFFFFFFF)); }},
        {"item offset outside", [](auto& b) { set32(b, itemsAt(b), 0x10000000 | 0x0FFFFFFF); }},
        {"item inside the payload header", [](auto& b) { set32(b, itemsAt(b), 0x10000001); }},
        {"container cycle", [](auto& b) { set32(b, targetOf(b, 0) + 8, get32(b, kPayload)); }},
        // The next two read the table "data" {u32 1, u32 key, u32 0x30000001} as a string.
        {"string length past the end",
         [](auto& b) {
             const size_t at = targetOf(b, 0);
             // The stored offset counts words from the payload, and with the top four bits zero
             // the type is string.
             set32(b, itemsAt(b), uint32_t((at - kPayload) / 4));
             set32(b, at, 0x7FFFFFFF);
         }},
        {"string without terminator",
         [](auto& b) {
             const size_t at = targetOf(b, 0);
             set32(b, itemsAt(b), uint32_t((at - kPayload) / 4));
             // Three units after the length take bytes 4 to 9, so the terminator is expected at
             // byte 10, the upper half of 0x30000001.
             set32(b, at, 3);  // the NUL would be the int's high half, 0x3000
         }},
        {"alias outside the pool", [](auto& b) { set32(b, itemsAt(b) + 4, 0x60000000 | 0x0FFFFF0); }},
        {"empty alias path",
         [](auto& b) { set32(b, itemsAt(b) + 4, 0x60000000 | (get32(b, rootAt(b) + 4) + 4)); }},
    };
    TempDir tmp;
    const std::string pkg = tmp.make("orvdt48l-bad");
    int i = 0;
    for (const auto& c : cases) {
        std::vector<uint8_t> b = good;
        c.damage(b);
        // The files are numbered in table order, and the second loop counts the same way to match
        // each file with its row.
        writeFile(pkg + "/c" + std::to_string(i++) + ".res", b);
    }
    writeFile(pkg + "/ok.res", good);
    // Created after the files are written and before the first open, so the cache holds nothing
    // about this package yet.
    DataDir dir(tmp.path());
    i = 0;
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        UResourceBundle* b = ures_openDirect("orvdt48l-bad", ("c" + std::to_string(i++)).c_str(), &status);
        EXPECT_EQ(b, nullptr) << c.what;
        EXPECT_EQ(status, U_ERR_INVALID_FORMAT) << c.what << ": " << u_errorName(status);
        ures_close(b);
    }
    // The undamaged copy opens, and a child of a corrupt parent fails with it.
    UErrorCode status = U_OK;
    ures_close(ures_openDirect("orvdt48l-bad", "ok", &status));
    EXPECT_EQ(status, U_OK);
    // Keeps the header and 8 bytes of payload. "ok_CH" and its parent "ok" are both intact, so the
    // error can come only from the root at the end of the chain. Neither "root" nor "ok_CH" was
    // opened before, so no earlier answer is in the cache.
    writeFile(pkg + "/root.res", std::vector<uint8_t>(good.begin(), good.begin() + 40));
    writeFile(pkg + "/ok_CH.res", good);
    ures_open("orvdt48l-bad", "ok_CH", &status);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
}

TEST(BundleFormat, AcceptsEveryGeneratedBundle) {
    for (const char* name : {"root", "de", "de_CH", "en_GB", "iw", "suppl", "res_index"}) {
        const std::vector<uint8_t> b = readFile(std::string(kTestData) + "/orvdt48l-test/" + name + ".res");
        orv::ResourceData data;
        UErrorCode status = U_OK;
        EXPECT_TRUE(data.init(b.data(), int32_t(b.size()), status)) << name << " " << u_errorName(status);
        // The name stored in the data matches the file name. This level does not follow aliases,
        // so "iw" is still "iw" and not "he".
        EXPECT_STREQ(data.locale(), name);
    }
}

TEST(BundleCompiler, PythonRoundTrip) {
    // Runs the script in a process of its own, so python3 must be on the path; an exit code of 0
    // means success.
    const std::string cmd = std::string("python3 ") + ORV_SOURCE_DIR + "/test/common/bundle/bundle_roundtrip.py";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(Bundles, ConcurrentOpensShareOneCache) {
    // Starts from an empty cache, so that the first opens load shared parents such as the root at
    // the same time.
    u_cleanup();
    std::vector<std::thread> threads;
    // Each thread writes to its own int, and the vector does not change its size, so no lock is
    // needed.
    std::vector<int> ok(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &ok] {
            const char* locales[] = {"de_CH", "en_GB", "de_AT", "xx"};
            for (int i = 0; i < 50; ++i) {
                UErrorCode status = U_OK;
                // The threads go through the same four locales but start at different ones, which
                // mixes loading with reading from the cache.
                UResourceBundle* b = ures_open(kPkg, locales[(t + i) % 4], &status);
                int32_t n = 0;
                // All four locales find this string in the root: "root value" has 10 units.
                // Successes are counted here and compared after the joins.
                if (ures_getStringByKeyWithFallback(b, "onlyRoot", &n, &status) != nullptr && n == 10) ++ok[t];
                ures_close(b);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(ok[t], 50);
}

}  // namespace
