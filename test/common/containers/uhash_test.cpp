/*
 * Drives the hash table through its C functions and checks what comes back, what is stored and
 * which objects are freed. Keys travel as UElement values, so small helpers wrap pointers and
 * integers, and a table of key kinds lets one test body run over several pairs of hash function
 * and comparator. Other tests compare a long random run with a standard map, log deletions in a
 * global map to prove ownership, refuse allocations on purpose, and pin down hash values. A value
 * of 0 or null reads as "absent", so the tests store non-zero values wherever presence matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "cmemory.h"
#include "support/failing_alloc.h"
#include "uhash.h"
#include "unistr.h"
#include "ustrcase.h"

using orv::UnicodeString;

namespace {

// The const_cast lets literals and const buffers serve as keys, since UElement holds a plain void
// pointer. Hash functions and comparators called through it here only read the text.
UElement P(const void* p) {
    UElement e;
    e.pointer = const_cast<void*>(p);
    return e;
}

// The pointer is cleared before the integer is written. Keep that order: if the two members
// overlap, the integer must be the last write, and the wider pointer bits are already zero.
UElement I(int32_t i) {
    UElement e;
    e.pointer = nullptr;
    e.integer = i;
    return e;
}

// The block comes from uprv_malloc because it is later released by uprv_free or a table deleter of
// the same family; new or malloc would not pair with those. The extra byte carries the terminator.
char* newChars(const std::string& s) {
    char* p = static_cast<char*>(uprv_malloc(s.size() + 1));
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// Widening goes through uint8_t so that a byte such as 0xE9 becomes 0x00E9 and is not
// sign-extended to 0xFFE9. The loop runs to i == size, which copies the terminator too.
UChar* newUChars(const std::string& s) {
    UChar* p = static_cast<UChar*>(uprv_malloc((s.size() + 1) * sizeof(UChar)));
    for (size_t i = 0; i <= s.size(); ++i) p[i] = UChar(uint8_t(s.c_str()[i]));
    return p;
}

// One kind of key: how to make key number i (a fresh object each call, so that lookups go
// through the comparator, never through pointer identity) and how to hash and compare it.
struct KeyKind {
    const char* name;
    UHashFunction hash;
    UKeyComparator compare;
    std::function<UElement(int, bool lookup)> make;  // lookup: the form used to look it up
    UObjectDeleter deleter;                          // null: integer keys
};

// Plain C++ deleter for keys made by newString. The caseless row below uses it, while the
// case-sensitive row uses the library's own deleter, so both ways of freeing a string key are run.
void deleteString(void* p) { delete static_cast<UnicodeString*>(p); }
UnicodeString* newString(const std::string& s) { return new UnicodeString(s.c_str(), -1, US_INV); }

std::string text(int i) { return "key" + std::to_string(i); }

// std::toupper is undefined for negative arguments other than EOF, hence the cast to uint8_t
// before the call.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(uint8_t(c)));
    return s;
}

// Rows that ignore case store "key5" but look up "KEY5", so they fail if either the hash or the
// comparator heeds case. The integer row spreads its keys from -500000 (i = 0) to 23249081 (i =
// 2999), which covers negative keys and stays within int32_t.
const KeyKind kKinds[] = {
    {"chars", uhash_hashChars, uhash_compareChars, [](int i, bool) { return P(newChars(text(i))); }, uhash_freeBlock},
    {"ichars", uhash_hashIChars, uhash_compareIChars,
     [](int i, bool lookup) { return P(newChars(lookup ? upper(text(i)) : text(i))); }, uhash_freeBlock},
    {"uchars", uhash_hashUChars, uhash_compareUChars, [](int i, bool) { return P(newUChars(text(i))); }, uhash_freeBlock},
    {"long", uhash_hashLong, uhash_compareLong, [](int i, bool) { return I(i * 7919 - 500000); }, nullptr},
    {"UnicodeString", uhash_hashUnicodeString, uhash_compareUnicodeString,
     [](int i, bool) { return P(newString(text(i))); }, uhash_deleteUnicodeString},
    {"caseless UnicodeString", uhash_hashCaselessUnicodeString, uhash_compareCaselessUnicodeString,
     [](int i, bool lookup) { return P(newString(lookup ? upper(text(i)) : text(i))); }, deleteString},
};

// Fills a table, reads it all back, removes the even-numbered keys and checks that the odd ones
// are still reachable. Key i carries the value i + 1, so that key 0 does not store 0, which could
// not be told from a missing key.
TEST(Hash, PutGetRemoveWithEveryKeyKind) {
    constexpr int kKeys = 3000;
    for (const KeyKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        UErrorCode status = U_OK;
        UHashtable* h = uhash_open(kind.hash, kind.compare, nullptr, &status);
        ASSERT_EQ(status, U_OK);
        // A null deleter marks integer keys; this flag then picks between the pointer functions
        // and their integer twins throughout the loop.
        const bool heap = kind.deleter != nullptr;
        // Once the deleter is set the table owns the keys passed to uhash_puti, so the insertion
        // loop does not free them.
        if (heap) uhash_setKeyDeleter(h, kind.deleter);
        for (int i = 0; i < kKeys; ++i) {
            UElement k = kind.make(i, false);
            if (heap) {
                uhash_puti(h, k.pointer, i + 1, &status);
            } else {
                uhash_iputi(h, k.integer, i + 1, &status);
            }
        }
        ASSERT_EQ(status, U_OK);
        EXPECT_EQ(uhash_count(h), kKeys);
        // Looks up with a newly made key and frees that key itself, because a lookup does not hand
        // ownership to the table.
        auto get = [&](int i) {
            UElement k = kind.make(i, true);
            int32_t v = heap ? uhash_geti(h, k.pointer) : uhash_igeti(h, k.integer);
            if (heap) kind.deleter(k.pointer);
            return v;
        };
        // Two key objects are involved in a removal: the probe made here, which stays with the
        // caller, and the stored key, which the table passes to its deleter.
        auto remove = [&](int i) {
            UElement k = kind.make(i, true);
            int32_t v = heap ? uhash_removei(h, k.pointer) : uhash_iremovei(h, k.integer);
            if (heap) kind.deleter(k.pointer);
            return v;
        };
        for (int i = 0; i < kKeys; ++i) ASSERT_EQ(get(i), i + 1) << i;
        // Key number 3000 was not inserted, since the loop stopped at 2999.
        EXPECT_EQ(get(kKeys), 0);
        for (int i = 0; i < kKeys; i += 2) ASSERT_EQ(remove(i), i + 1) << i;
        EXPECT_EQ(remove(0), 0);  // already gone
        EXPECT_EQ(uhash_count(h), kKeys / 2);
        // Half of the entries are gone by now. The surviving odd keys must still be found, which
        // fails if a removal breaks the search path of a neighbour.
        for (int i = 0; i < kKeys; ++i) ASSERT_EQ(get(i), i % 2 ? i + 1 : 0) << i;
        uhash_close(h);
    }
}

// Keys are k * 31 and values k + 1, so both can be checked against the index k that was inserted.
TEST(Hash, IterationVisitsEachEntryOnceInInsertionOrder) {
    UErrorCode status = U_OK;
    UHashtable* h = uhash_open(uhash_hashLong, uhash_compareLong, nullptr, &status);
    for (int32_t k = 0; k < 500; ++k) uhash_iputi(h, k * 31, k + 1, &status);
    // Removing the multiples of 3 before the iteration leaves gaps among the entries: 167 of the
    // 500 go and 333 stay.
    for (int32_t k = 0; k < 500; k += 3) uhash_iremovei(h, k * 31);
    ASSERT_EQ(status, U_OK);
    std::vector<int32_t> seen;
    int32_t pos = UHASH_FIRST;
    for (const UHashElement* e; (e = uhash_nextElement(h, &pos)) != nullptr;) {
        int32_t k = e->key.integer / 31;
        seen.push_back(k);
        // The value is checked before the removals below, while e still describes a live entry.
        EXPECT_EQ(e->value.integer, k + 1);
        // Removing what was just returned, and a later entry, keeps the iteration valid.
        if (k % 5 == 0) uhash_removeElement(h, e);
        // 100 is visited because it is no multiple of 3. At that moment 101 still lies ahead, so
        // removing it must keep it out of the result.
        if (k == 100) uhash_iremovei(h, 101 * 31);
    }
    std::vector<int32_t> want;
    for (int32_t k = 0; k < 500; ++k) {
        // 101 is excluded because it was removed before being reached. Multiples of 5 stay in the
        // list, since they were removed only after being returned.
        if (k % 3 != 0 && k != 101) want.push_back(k);
    }
    EXPECT_EQ(seen, want);
    // Of the 332 visited entries, 66 were multiples of 5 and were removed on the way, so 266
    // should remain.
    int32_t expectedCount = 0;
    for (int32_t k : want) expectedCount += k % 5 != 0;
    EXPECT_EQ(uhash_count(h), expectedCount);
    // A removed entry given to uhash_removeElement again is ignored.
    pos = UHASH_FIRST;
    const UHashElement* first = uhash_nextElement(h, &pos);
    ASSERT_NE(first, nullptr);
    uhash_removeElement(h, first);
    // The second call gets the same element pointer again; the count below may have dropped by one
    // only.
    uhash_removeElement(h, first);
    EXPECT_EQ(uhash_count(h), expectedCount - 1);
    uhash_close(h);
}

// Fixed-seed random operations against std::unordered_map: the table grows through tens of
// thousands of keys, then shrinks as most are removed.
TEST(Hash, RandomOperationsMatchUnorderedMap) {
    // The seed is fixed, so a failing step number points to the same operation in the next run.
    std::mt19937 rng(424242);
    UErrorCode status = U_OK;
    // Both tables receive the same operations, one keyed by the integer and one by its decimal
    // text. The strings table owns its keys; the lookups and removals below pass temporary text
    // that it does not keep.
    UHashtable* ints = uhash_open(uhash_hashLong, uhash_compareLong, nullptr, &status);
    UHashtable* strings = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
    uhash_setKeyDeleter(strings, uhash_freeBlock);
    ASSERT_EQ(status, U_OK);
    std::unordered_map<int32_t, int32_t> model;
    int32_t peakCapacity = 0;
    for (int phase = 0; phase < 3; ++phase) {
        // Phase 0 inserts mostly, phase 1 removes mostly, phase 2 mixes evenly.
        int insertPercent = phase == 0 ? 80 : (phase == 1 ? 10 : 50);
        for (int step = 0; step < 60000; ++step) {
            // Keys run from -20000 to 19999, so repeated keys are common and replacements get
            // tested. Values run from 1 to 1000 and avoid 0, which would read as absent.
            int32_t key = int32_t(rng() % 40000) - 20000;
            int32_t value = int32_t(rng() % 1000) + 1;
            std::string s = std::to_string(key);
            if (int(rng() % 100) < insertPercent) {
                // The model is asked before it is changed: this is the value the table should
                // report as replaced, or 0 for a new key.
                int32_t old = model.count(key) ? model[key] : 0;
                EXPECT_EQ(uhash_iputi(ints, key, value, &status), old);
                // A fresh heap key goes in even when the key is already present; the table then
                // has to dispose of the duplicate itself.
                uhash_puti(strings, newChars(s), value, &status);
                model[key] = value;
            } else {
                int32_t old = model.count(key) ? model[key] : 0;
                ASSERT_EQ(uhash_iremovei(ints, key), old) << key;
                ASSERT_EQ(uhash_removei(strings, s.c_str()), old) << key;
                model.erase(key);
            }
            // Lookups of an unrelated random key are made on every thousandth step only; the
            // counts below are compared after each step.
            if (step % 1000 == 0) {
                int32_t probe = int32_t(rng() % 40000) - 20000;
                auto it = model.find(probe);
                ASSERT_EQ(uhash_igeti(ints, probe), it == model.end() ? 0 : it->second);
                ASSERT_EQ(uhash_geti(strings, std::to_string(probe).c_str()), uhash_igeti(ints, probe));
            }
            ASSERT_EQ(status, U_OK);
            ASSERT_EQ(uhash_count(ints), int32_t(model.size()));
            ASSERT_EQ(uhash_count(strings), int32_t(model.size()));
            // Capacity is read straight from the table structure, because growth and shrinking
            // cannot be seen through lookups.
            if (ints->capacity > peakCapacity) peakCapacity = ints->capacity;
        }
        if (phase == 1) {
            // Remove all but a few keys: the next insertions shrink the table far below its peak.
            for (auto it = model.begin(); it != model.end();) {
                // The remainder is 0 for negative multiples as well, so -128 is kept like 128. At
                // most 625 keys in the range, from -19968 to 19968, survive this.
                if (it->first % 64 != 0) {
                    // The tables are updated first because the key is read through the iterator,
                    // which erase then invalidates. The iterator returned by erase goes on with
                    // the next entry.
                    uhash_iremovei(ints, it->first);
                    uhash_removei(strings, std::to_string(it->first).c_str());
                    it = model.erase(it);
                } else {
                    ++it;
                }
            }
            // Insertions give the table its chance to shrink. The keys start at 100000, outside
            // the random range, and each is removed at once, so the contents still match the model
            // afterwards.
            for (int i = 0; i < 4000; ++i) {
                int32_t key = 100000 + i;
                uhash_iputi(ints, key, 1, &status);
                uhash_iremovei(ints, key);
            }
            EXPECT_LT(ints->capacity, peakCapacity / 16) << "peak " << peakCapacity;
            // The bound follows the live entries and not the peak: with 625 entries left, for
            // example, the capacity may be at most 2516.
            EXPECT_LE(ints->capacity, 4 * int32_t(model.size()) + 16);
        }
    }
    // Phase 2 ran on the shrunken tables, so this final comparison also covers growing again after
    // a shrink.
    for (const auto& kv : model) {
        ASSERT_EQ(uhash_igeti(ints, kv.first), kv.second);
        ASSERT_EQ(uhash_geti(strings, std::to_string(kv.first).c_str()), kv.second);
    }
    // Iteration sees exactly the model's entries.
    std::map<int32_t, int32_t> iterated;
    int32_t pos = UHASH_FIRST;
    for (const UHashElement* e; (e = uhash_nextElement(ints, &pos)) != nullptr;) {
        // emplace reports false for a key already present, which would mean that the iteration
        // returned an entry twice.
        EXPECT_TRUE(iterated.emplace(e->key.integer, e->value.integer).second);
    }
    std::map<int32_t, int32_t> sortedModel(model.begin(), model.end());
    EXPECT_EQ(iterated, sortedModel);
    // Guards the test itself: without a large peak, the shrink check above would prove little.
    EXPECT_GT(peakCapacity, 16000);
    uhash_close(ints);
    uhash_close(strings);
}

// Deleters record every object they free; each must be freed exactly once.
std::map<std::string, int> gFreed;
// The text is copied into the log before the block is freed. The prefix keeps a key and a value
// with the same text apart.
void freeKey(void* p) {
    ++gFreed[std::string("k:") + static_cast<char*>(p)];
    uprv_free(p);
}
void freeValue(void* p) {
    ++gFreed[std::string("v:") + static_cast<char*>(p)];
    uprv_free(p);
}

// Each case starts with a/A and b/B, both owned by the table, and applies one operation. The log
// must then hold just what that operation dropped, and closing must free the rest.
TEST(Hash, OwnedKeysAndValuesAreDeletedExactlyOnce) {
    const struct {
        const char* name;
        std::function<void(UHashtable*)> op;
        // A name may be listed twice: "k:a" twice stands for two separate blocks with the same
        // text, the stored key and the one passed in.
        std::vector<std::string> freedByOp;
        // Number of entries expected after the operation; a negative value skips the check, for
        // the case where it depends on the capacity.
        int32_t countAfter;
    } cases[] = {
        {"replace key and value", [](UHashtable* h) {
             UErrorCode s = U_OK;
             EXPECT_EQ(uhash_put(h, newChars("a"), newChars("A2"), &s), nullptr);  // owned: not handed back
         }, {"k:a", "v:A"}, 2},
        {"replace value with the stored key", [](UHashtable* h) {
             UErrorCode s = U_OK;
             // Passing the stored key back means the old and new key are the same block. Freeing
             // the "old" key here would leave the entry pointing at released memory, so only the
             // value may go.
             void* storedKey = uhash_find(h, "a")->key.pointer;
             uhash_put(h, storedKey, newChars("A2"), &s);
         }, {"v:A"}, 2},
        {"put null value removes", [](UHashtable* h) {
             UErrorCode s = U_OK;
             // The stored key, the stored value and the key just passed in all go, which is why
             // "k:a" is expected twice.
             uhash_put(h, newChars("a"), nullptr, &s);
             uhash_put(h, newChars("zz"), nullptr, &s);  // absent key: only the new key goes
         }, {"k:a", "k:a", "v:A", "k:zz"}, 1},
        {"remove", [](UHashtable* h) { EXPECT_EQ(uhash_remove(h, "b"), nullptr); }, {"k:b", "v:B"}, 1},
        {"removeAll", [](UHashtable* h) { uhash_removeAll(h); }, {"k:a", "v:A", "k:b", "v:B"}, 0},
        {"put entered failed", [](UHashtable* h) {
             // Ownership passes to the table even when it refuses to work: the caller has no key
             // or value left to free, and the status stays as it came in.
             UErrorCode s = U_ERR_INVALID_STATE;
             uhash_put(h, newChars("c"), newChars("C"), &s);
             EXPECT_EQ(s, U_ERR_INVALID_STATE);
         }, {"k:c", "v:C"}, 2},
        {"put failing to grow", [](UHashtable* h) {
             UErrorCode s = U_OK;
             // Filled to capacity, so that the next new key cannot be stored without an
             // allocation.
             for (int i = 0; uhash_count(h) < h->capacity; ++i) {
                 uhash_put(h, newChars("f" + std::to_string(i)), newChars("F" + std::to_string(i)), &s);
             }
             int32_t before = uhash_count(h);
             // Built before allocations start to fail, since newChars itself allocates and does
             // not check for null.
             char* key = newChars("c");
             char* value = newChars("C");
             {
                 testalloc::FailingAllocations fail(1);
                 uhash_put(h, key, value, &s);
             }
             EXPECT_EQ(s, U_ERR_MEMORY_ALLOCATION);
             EXPECT_EQ(uhash_count(h), before);
             EXPECT_STREQ(static_cast<char*>(uhash_get(h, "a")), "A");
             EXPECT_EQ(uhash_get(h, "c"), nullptr);
         }, {"k:c", "v:C"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UErrorCode status = U_OK;
        UHashtable* h = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
        uhash_setKeyDeleter(h, freeKey);
        uhash_setValueDeleter(h, freeValue);
        uhash_put(h, newChars("a"), newChars("A"), &status);
        uhash_put(h, newChars("b"), newChars("B"), &status);
        ASSERT_EQ(status, U_OK);
        // Forgets what earlier cases and the setup logged, so that the comparison sees this
        // operation alone.
        gFreed.clear();
        c.op(h);
        std::map<std::string, int> want;
        // Counting turns the list into the same shape as the log, so duplicates have to match in
        // number too.
        for (const std::string& f : c.freedByOp) ++want[f];
        EXPECT_EQ(gFreed, want);
        if (c.countAfter >= 0) {
            EXPECT_EQ(uhash_count(h), c.countAfter);
        }
        // Closing frees what is left, each once.
        std::map<std::string, int> beforeClose = gFreed;
        // Taken before closing, because the table may not be read afterwards.
        int32_t left = uhash_count(h);
        uhash_close(h);
        int freedAtClose = 0;
        for (const auto& f : gFreed) {
            // Two blocks can share a text, as in the case that removes by putting null, so a count
            // of 2 is still legitimate. A third deletion is not.
            EXPECT_LE(f.second, 2) << f.first;
            freedAtClose += f.second - (beforeClose.count(f.first) ? beforeClose[f.first] : 0);
        }
        // A remaining entry accounts for two deletions, its key and its value. After "remove", for
        // instance, one entry is left and closing must free two blocks.
        EXPECT_EQ(freedAtClose, 2 * left);
    }
}

// Without a value deleter the table does not own values, so it hands the replaced or removed
// pointer back. The stack variables and literals used here must not be freed by anyone.
TEST(Hash, ReturnsPreviousValuesWhenNotOwned) {
    UErrorCode status = U_OK;
    UHashtable* h = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
    int one = 1, two = 2;
    EXPECT_EQ(uhash_put(h, const_cast<char*>("x"), &one, &status), nullptr);
    EXPECT_EQ(uhash_put(h, const_cast<char*>("x"), &two, &status), &one);
    EXPECT_EQ(uhash_remove(h, "x"), &two);
    EXPECT_EQ(uhash_remove(h, "x"), nullptr);
    uhash_close(h);
    h = uhash_open(uhash_hashLong, uhash_compareLong, nullptr, &status);
    EXPECT_EQ(uhash_iput(h, 7, &one, &status), nullptr);
    EXPECT_EQ(uhash_iget(h, 7), &one);
    EXPECT_TRUE(uhash_icontainsKey(h, 7));
    // The return value is the previous integer, and 0 doubles as "none". Storing 0 therefore
    // leaves no entry, as the containsKey check confirms.
    EXPECT_EQ(uhash_iputi(h, 8, 0, &status), 0);  // 0 is not stored
    EXPECT_FALSE(uhash_icontainsKey(h, 8));
    EXPECT_EQ(uhash_iremove(h, 7), &one);
    EXPECT_EQ(uhash_count(h), 0);
    EXPECT_EQ(status, U_OK);
    uhash_close(h);
}

TEST(Hash, OpenArgumentsAndFailures) {
    const struct {
        UHashFunction hash;
        UKeyComparator compare;
        int32_t size;
        UErrorCode expected;
    } cases[] = {
        {uhash_hashChars, uhash_compareChars, 0, U_OK},
        {uhash_hashChars, uhash_compareChars, 1000, U_OK},
        {nullptr, uhash_compareChars, 0, U_ERR_ILLEGAL_ARGUMENT},
        {uhash_hashChars, nullptr, 0, U_ERR_ILLEGAL_ARGUMENT},
        {uhash_hashChars, uhash_compareChars, -1, U_ERR_ILLEGAL_ARGUMENT},
        {uhash_hashChars, uhash_compareChars, INT32_MAX, U_ERR_MEMORY_ALLOCATION},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        UHashtable* h = uhash_openSize(c.hash, c.compare, nullptr, c.size, &status);
        EXPECT_EQ(status, c.expected) << c.size;
        EXPECT_EQ(h == nullptr, U_FAILURE(c.expected));
        // In the rows that fail h is null, so this also requires uhash_close to accept a null
        // table.
        uhash_close(h);
    }
    // An error already set on entry must survive unchanged, and no table may be opened.
    UErrorCode status = U_ERR_PARSE;
    EXPECT_EQ(uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_PARSE);
    // Moves the refusal along the first three allocations made while opening. Whichever one fails,
    // the caller must get null and the memory error.
    for (int64_t failAt = 1; failAt <= 3; ++failAt) {
        status = U_OK;
        UHashtable* h;
        {
            // The inner scope ends the refusal before the expectations run, since those may
            // allocate as well.
            testalloc::FailingAllocations fail(failAt);
            h = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
        }
        EXPECT_EQ(h, nullptr) << failAt;
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION) << failAt;
    }
}

// Tables can also live in caller-provided structures. The third function, uhash_compareLong,
// compares values and is what uhash_equals relies on.
TEST(Hash, StackTableAndEquality) {
    UErrorCode status = U_OK;
    UHashtable a, b;
    ASSERT_EQ(uhash_init(&a, uhash_hashChars, uhash_compareChars, uhash_compareLong, &status), &a);
    // The second table is opened with another size, so equality cannot depend on capacity or
    // layout.
    ASSERT_EQ(uhash_initSize(&b, uhash_hashChars, uhash_compareChars, uhash_compareLong, 100, &status), &b);
    const char* keys[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i) uhash_puti(&a, const_cast<char*>(keys[i]), i + 1, &status);
    for (int i = 2; i >= 0; --i) uhash_puti(&b, newChars(keys[i]), i + 1, &status);
    // Set after the insertions, yet it covers the keys already stored: they are heap blocks that
    // the replacements below and the final close have to free. Table a holds literals and gets no
    // deleter.
    uhash_setKeyDeleter(&b, uhash_freeBlock);
    ASSERT_EQ(status, U_OK);
    EXPECT_TRUE(uhash_equals(&a, &b));  // order of insertion does not matter
    // "two" now maps to 5 here and to 2 in table a; key sets and counts still agree, so only
    // comparing the values can tell them apart.
    uhash_puti(&b, newChars("two"), 5, &status);
    EXPECT_FALSE(uhash_equals(&a, &b));
    uhash_puti(&b, newChars("two"), 2, &status);
    EXPECT_TRUE(uhash_equals(&a, &b));
    uhash_puti(&b, newChars("four"), 4, &status);
    EXPECT_FALSE(uhash_equals(&a, &b));
    uhash_removei(&b, "four");
    uhash_setValueComparator(&b, nullptr);
    EXPECT_FALSE(uhash_equals(&a, &b));  // no common value comparator
    // A table equals itself even though b has just lost its value comparator.
    EXPECT_TRUE(uhash_equals(&a, &a));
    uhash_close(&a);
    uhash_close(&b);
}

// Covers two separate settings: a table that may not grow, and a change of hash function on a
// table that already has entries.
TEST(Hash, FixedPolicyAndRehashingOnNewHasher) {
    UErrorCode status = U_OK;
    UHashtable* h = uhash_openSize(uhash_hashLong, uhash_compareLong, nullptr, 4, &status);
    uhash_setResizePolicy(h, U_FIXED);
    for (int32_t k = 1; k <= 4; ++k) uhash_iputi(h, k, k, &status);
    ASSERT_EQ(status, U_OK);
    // The four places are taken and the policy forbids growing, so a new key must be refused
    // without disturbing the others.
    uhash_iputi(h, 5, 5, &status);
    EXPECT_EQ(status, U_ERR_NO_SPACE_AVAILABLE);
    EXPECT_EQ(uhash_count(h), 4);
    // The status has to be cleared, because a put entered with a failure does nothing.
    status = U_OK;
    uhash_iremovei(h, 2);
    uhash_iputi(h, 5, 5, &status);  // reuses the removed entry's room
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(h->capacity, 4);
    EXPECT_EQ(uhash_igeti(h, 5), 5);
    uhash_close(h);

    // Switching to case-insensitive keys re-indexes what is stored.
    h = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
    for (const char* k : {"Alpha", "beta", "GAMMA"}) uhash_puti(h, const_cast<char*>(k), 1, &status);
    EXPECT_EQ(uhash_geti(h, "alpha"), 0);
    // The setter returns the function it replaces. Both the hasher and the comparator must change:
    // with a caseless hash alone, "alpha" would reach the right place but still differ from
    // "Alpha".
    EXPECT_EQ(uhash_setKeyHasher(h, uhash_hashIChars), uhash_hashChars);
    uhash_setKeyComparator(h, uhash_compareIChars);
    for (const char* k : {"alpha", "BETA", "gamma", "Gamma"}) EXPECT_EQ(uhash_geti(h, k), 1) << k;
    uhash_close(h);
}

TEST(Hash, HashFunctionsAreDeterministicAndAgree) {
    // Fixed values: no seed, the same in every run and build.
    const struct {
        const char* key;
        int32_t hash;
    } golden[] = {{"", 825508371}, {"a", 548199767}, {"collation", 1515745082}};
    // Changing the hash algorithm breaks these numbers on purpose, so they should change only
    // together with a deliberate change of the function.
    for (const auto& g : golden) EXPECT_EQ(uhash_hashChars(P(g.key)), g.hash) << g.key;
    // An accented letter followed by a surrogate pair (U+1F600). The pair is hashed as two units,
    // hence the explicit length 3 below gives the same result as reading up to the terminator.
    static const UChar astral[] = {0x00E9, 0xD83D, 0xDE00, 0};
    EXPECT_EQ(uhash_hashUCharsN(astral, -1), 833464961);
    EXPECT_EQ(uhash_hashUCharsN(astral, 3), uhash_hashUChars(P(astral)));

    const struct {
        const char* a;
        const char* b;
        bool equal, iequal;
    } pairs[] = {
        {"abc", "abc", true, true},   {"abc", "ABC", false, true}, {"abc", "abd", false, false},
        {"abc", "ab", false, false},  {"", "", true, true},        {"\xC3\xA9", "\xC3\x89", false, false},
        {"[a]", "[A]", false, true},  {"@", "`", false, false},  // only letters fold
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        // Zero-filled, so the copies below stay terminated. The pairs hold at most three bytes,
        // and a text of eight or more would overrun these arrays.
        UChar ua[8] = {}, ub[8] = {};
        for (size_t i = 0; p.a[i]; ++i) ua[i] = uint8_t(p.a[i]);
        for (size_t i = 0; p.b[i]; ++i) ub[i] = uint8_t(p.b[i]);
        EXPECT_EQ(bool(uhash_compareChars(P(p.a), P(p.b))), p.equal);
        EXPECT_EQ(bool(uhash_compareUChars(P(ua), P(ub))), p.equal);
        EXPECT_EQ(bool(uhash_compareIChars(P(p.a), P(p.b))), p.iequal);
        // Stricter than a hash has to be, since unequal keys may collide. It holds for these fixed
        // texts; a newly added pair could fail here without any error in the hash function.
        EXPECT_EQ(uhash_hashChars(P(p.a)) == uhash_hashChars(P(p.b)), p.equal);
        // Only one direction is required for the caseless hash: equal keys must hash alike.
        if (p.iequal) {
            EXPECT_EQ(uhash_hashIChars(P(p.a)), uhash_hashIChars(P(p.b)));
        }
        // Bytes read unsigned hash like the same unit values in UTF-16.
        EXPECT_EQ(uhash_hashChars(P(p.a)), uhash_hashUChars(P(ua)));
        EXPECT_EQ(uhash_hashCharsN(p.a, int32_t(std::strlen(p.a))), uhash_hashChars(P(p.a)));
    }
    // Null is a permitted key: it hashes to 0, equals another null and differs from any text it is
    // compared with here.
    EXPECT_EQ(uhash_hashChars(P(nullptr)), 0);
    EXPECT_TRUE(uhash_compareChars(P(nullptr), P(nullptr)));
    EXPECT_FALSE(uhash_compareUChars(P(nullptr), P(astral)));
    EXPECT_FALSE(uhash_compareIChars(P("a"), P(nullptr)));
    EXPECT_EQ(uhash_hashLong(I(-77)), -77);
    EXPECT_TRUE(uhash_compareLong(I(-77), I(-77)));
}

// Gives the caseless tests an independent reference, folding by a direct call to u_strFoldCase.
// Inputs must be short, because the folded text has to fit into 64 units.
UnicodeString folded(const UnicodeString& s) {
    UErrorCode status = U_OK;
    UChar buffer[64];
    int32_t n = u_strFoldCase(buffer, 64, s.getBuffer(), s.length(), U_FOLD_CASE_DEFAULT, &status);
    EXPECT_EQ(status, U_OK);
    return UnicodeString(buffer, n);
}

TEST(Hash, UnicodeStringKeysWithAndWithoutCase) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool equal, caselessEqual;
    } pairs[] = {
        {u"Latin-Greek", u"Latin-Greek", true, true},
        {u"Latin-Greek", u"LATIN-greek", false, true},
        {u"Stra\xdf" u"e", u"STRASSE", false, true},               // full folding: one unit to two
        {u"\x3a3\x391\x3a3", u"\x3c3\x3b1\x3c2", false, true},      // final sigma folds to sigma
        {u"\x212a", u"k", false, true},                             // KELVIN SIGN
        {u"\xd801\xdc1c", u"\xd801\xdc44", false, true},            // Deseret, outside the BMP
        {u"\xd800x", u"\xd800X", false, true},                      // an unpaired surrogate stays
        {u"abc", u"abd", false, false},
        {u"", u"", true, true},
        {u"ss", u"s", false, false},
    };
    for (const auto& p : pairs) {
        UnicodeString a(p.a), b(p.b);
        // The strings are UTF-16, so they are converted to UTF-8 to be readable in a failure
        // message.
        std::string trace;
        a.toUTF8String(trace);
        trace += " / ";
        b.toUTF8String(trace);
        SCOPED_TRACE(trace);
        EXPECT_EQ(bool(uhash_compareUnicodeString(P(&a), P(&b))), p.equal);
        EXPECT_EQ(bool(uhash_compareCaselessUnicodeString(P(&a), P(&b))), p.caselessEqual);
        // Keys that compare equal must share a hash, or the table would look in the wrong place.
        // "Stra\xdfe" and "STRASSE" test this with different lengths, 6 and 7 units.
        if (p.caselessEqual) {
            EXPECT_EQ(uhash_hashCaselessUnicodeString(P(&a)), uhash_hashCaselessUnicodeString(P(&b)));
        }
        // The caseless hash is the hash of the folded text; the plain one that of the units.
        UnicodeString f = folded(a);
        EXPECT_EQ(uhash_hashCaselessUnicodeString(P(&a)), uhash_hashUnicodeString(P(&f)));
        EXPECT_EQ(uhash_hashUnicodeString(P(&a)), uhash_hashUCharsN(a.getBuffer(), a.length()));
    }
    // Read-only aliases and owned copies are the same key.
    UErrorCode status = U_OK;
    UHashtable* h = uhash_open(uhash_hashCaselessUnicodeString, uhash_compareCaselessUnicodeString,
                               nullptr, &status);
    uhash_setKeyDeleter(h, uhash_deleteUnicodeString);
    uhash_setValueDeleter(h, uhash_deleteUnicodeString);
    uhash_put(h, new UnicodeString(u"Any-Latin"), new UnicodeString(u"first"), &status);
    uhash_put(h, new UnicodeString(u"ANY-LATIN"), new UnicodeString(u"second"), &status);  // replaces
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(uhash_count(h), 1);
    // An alias that refers to the literal without copying it. It lives on the stack and is passed
    // for lookup only, so the key deleter does not get to see it.
    UnicodeString alias(TRUE, u"any-latin", -1);
    EXPECT_EQ(*static_cast<UnicodeString*>(uhash_get(h, &alias)), UnicodeString(u"second"));
    // Bogus strings hash to 0 and equal only each other.
    UnicodeString bogus, other;
    bogus.setToBogus();
    other.setToBogus();
    UnicodeString empty;
    EXPECT_EQ(uhash_hashUnicodeString(P(&bogus)), 0);
    EXPECT_EQ(uhash_hashCaselessUnicodeString(P(&bogus)), 0);
    EXPECT_TRUE(uhash_compareCaselessUnicodeString(P(&bogus), P(&other)));
    // A bogus string also has no characters, but it must not match a valid empty one.
    EXPECT_FALSE(uhash_compareCaselessUnicodeString(P(&bogus), P(&empty)));
    EXPECT_FALSE(uhash_compareUnicodeString(P(&bogus), P(&empty)));
    EXPECT_FALSE(uhash_compareUnicodeString(P(nullptr), P(&empty)));
    uhash_close(h);
}

TEST(Hash, NestedTablesCloseThroughTheirDeleter) {
    UErrorCode status = U_OK;
    UHashtable* outer = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
    // Closing the outer table, or dropping one of its values, closes the inner table held there,
    // which in turn frees its own keys.
    uhash_setValueDeleter(outer, uhash_deleteHashtable);
    for (const char* k : {"x", "y"}) {
        UHashtable* inner = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
        uhash_setKeyDeleter(inner, uhash_freeBlock);
        uhash_puti(inner, newChars(std::string(k) + "1"), 1, &status);
        // Outer keys are literals, so the outer table has no key deleter. Inner keys are heap
        // blocks and need one.
        uhash_put(outer, const_cast<char*>(k), inner, &status);
    }
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(uhash_geti(static_cast<UHashtable*>(uhash_get(outer, "y")), "y1"), 1);
    uhash_close(outer);  // the sanitizer build checks that nothing leaks
}

}  // namespace
