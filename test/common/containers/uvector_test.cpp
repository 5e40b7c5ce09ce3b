/*
 * Tests the pointer vector and the stack built on it, the 32-bit and 64-bit integer vectors, and
 * the array sort function. Expected contents mostly come from running the same steps on
 * std::vector or std::stable_sort with fixed random seeds. Ownership is checked through a global
 * map in which the deleter counts deletions by item id, so a leak shows as a missing id and a
 * double deletion as a count above one. Failure tests fill a vector to capacity, refuse the next
 * allocation and then compare the contents with a copy taken before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/failing_alloc.h"
#include "uvector.h"

using orv::UStack;
using orv::UVector;
using orv::UVector32;
using orv::UVector64;

namespace {

// Owned test objects: the deleter records every deletion so that a test can check that each
// object dies exactly once.
struct Item {
    int id;
    // Records the order of insertion. Comparisons look at id alone, so the tag shows whether items
    // with equal ids kept their order.
    int tag;
};
std::map<int, int> gDeleted;  // id -> times deleted

// The id is read before the item is deleted. Tests also call this directly for items they still
// own, so that those are counted like the rest.
void deleteItem(void* p) {
    Item* item = static_cast<Item*>(p);
    ++gDeleted[item->id];
    delete item;
}

// Ignores the tag and the address, which lets a temporary probe on the stack match an owned item.
UBool sameId(const UElement a, const UElement b) {
    return static_cast<Item*>(a.pointer)->id == static_cast<Item*>(b.pointer)->id;
}

// Compares instead of subtracting, because the result is only 8 bits wide: a difference of 256
// would be cut to 0 and look equal.
int8_t compareIds(UElement a, UElement b) {
    int l = static_cast<Item*>(a.pointer)->id, r = static_cast<Item*>(b.pointer)->id;
    return l < r ? -1 : (l > r ? 1 : 0);
}

std::vector<int> ids(const UVector& v) {
    std::vector<int> out;
    for (int32_t i = 0; i < v.size(); ++i) out.push_back(static_cast<Item*>(v.elementAt(i))->id);
    return out;
}

class OwningVector : public ::testing::Test {
protected:
    // The map is global and outlives a test, so counts left by an earlier one have to be dropped
    // first.
    void SetUp() override { gDeleted.clear(); }
    // Five owned items 0..4.
    static void fill(UVector& v) {
        // The items get the ids 0 to 4 and belong to the vector, provided it was built with a
        // deleter.
        UErrorCode status = U_OK;
        for (int i = 0; i < 5; ++i) v.addElement(new Item{i, 0}, status);
        ASSERT_EQ(status, U_OK);
    }
};

// Each case changes a fresh vector of five owned items, then checks three things: what is left,
// what the operation itself deleted, and that the destructor deleted the rest once.
TEST_F(OwningVector, OperationsDeleteExactlyWhatTheyDrop) {
    const struct {
        const char* name;
        std::function<void(UVector&)> op;
        std::vector<int> remaining;
        std::vector<int> deleted;  // by the operation itself
    } cases[] = {
        {"removeElementAt", [](UVector& v) { v.removeElementAt(1); }, {0, 2, 3, 4}, {1}},
        {"removeElementAt out of range", [](UVector& v) { v.removeElementAt(5); v.removeElementAt(-1); },
         {0, 1, 2, 3, 4}, {}},
        {"orphanElementAt", [](UVector& v) { deleteItem(v.orphanElementAt(1)); }, {0, 2, 3, 4}, {1}},
        {"setElementAt replaces", [](UVector& v) { v.setElementAt(new Item{9, 0}, 2); }, {0, 1, 9, 3, 4}, {2}},
        {"setElementAt same object", [](UVector& v) { v.setElementAt(v.elementAt(2), 2); }, {0, 1, 2, 3, 4}, {}},
        {"setElementAt out of range keeps caller's object",
         [](UVector& v) {
             // An index equal to the size is out of range. The vector then does not take the item,
             // so the lambda deletes it, which puts id 7 into the expected deletions.
             Item* mine = new Item{7, 0};
             v.setElementAt(mine, 5);
             deleteItem(mine);
         },
         {0, 1, 2, 3, 4}, {7}},
        {"setSize truncates", [](UVector& v) { UErrorCode s = U_OK; v.setSize(2, s); }, {0, 1}, {2, 3, 4}},
        {"removeAllElements", [](UVector& v) { v.removeAllElements(); }, {}, {0, 1, 2, 3, 4}},
        {"removeElement by comparer",
         [](UVector& v) {
             // The probe lives on the stack. It is only compared by id: the vector deletes its own
             // item 3, and must leave the probe alone.
             Item probe{3, 0};
             EXPECT_TRUE(v.removeElement(&probe));
             Item absent{8, 0};
             EXPECT_FALSE(v.removeElement(&absent));
         },
         {0, 1, 2, 4}, {3}},
        {"removeAll",
         [](UVector& v) {
             UErrorCode s = U_OK;
             Item a{1, 0}, b{3, 0}, c{8, 0};
             // Built without a deleter because it holds pointers to local items.
             UVector other(nullptr, sameId, s);
             other.addElement(&a, s);
             other.addElement(&b, s);
             other.addElement(&c, s);
             EXPECT_TRUE(v.removeAll(other));
             // The result tells whether anything was removed; the second call finds no match and
             // returns false.
             EXPECT_FALSE(v.removeAll(other));
         },
         {0, 2, 4}, {1, 3}},
        {"retainAll",
         [](UVector& v) {
             UErrorCode s = U_OK;
             Item a{1, 0}, b{3, 0};
             UVector other(nullptr, sameId, s);
             other.addElement(&a, s);
             other.addElement(&b, s);
             EXPECT_TRUE(v.retainAll(other));
         },
         {1, 3}, {0, 2, 4}},
        {"pop hands back", [](UVector& v) { deleteItem(static_cast<UStack&>(v).pop()); }, {0, 1, 2, 3}, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gDeleted.clear();
        {
            UErrorCode status = U_OK;
            // A UStack even for the plain vector cases, because the pop case casts the reference
            // down to UStack. The enclosing block runs the destructor before the final counts are
            // checked.
            UStack v(deleteItem, sameId, status);
            fill(v);
            c.op(v);
            EXPECT_EQ(ids(v), c.remaining);
            std::vector<int> deleted;
            // std::map iterates in ascending order, so the deleted ids in the table above must be
            // listed in ascending order as well.
            for (const auto& d : gDeleted) {
                EXPECT_EQ(d.second, 1) << "item " << d.first;
                deleted.push_back(d.first);
            }
            EXPECT_EQ(deleted, c.deleted);
        }
        // The destructor deleted the rest: every object exactly once overall.
        for (int id : c.remaining) EXPECT_EQ(gDeleted[id], 1) << "item " << id;
        for (const auto& d : gDeleted) EXPECT_EQ(d.second, 1) << "item " << d.first;
    }
}

TEST_F(OwningVector, AssignCopiesThroughTheAssigner) {
    UErrorCode status = U_OK;
    UVector source(deleteItem, sameId, status);
    fill(source);
    UVector copy(deleteItem, sameId, status);
    copy.addElement(new Item{42, 0}, status);
    // Makes a new item for each element, since both vectors have a deleter and may not share
    // pointers. Adding 10 to the id shows that the result came through this function.
    copy.assign(source, [](UElement* dst, UElement* src) {
        dst->pointer = new Item{static_cast<Item*>(src->pointer)->id + 10, 0};
    }, status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(gDeleted[42], 1);  // the old contents were dropped
    EXPECT_EQ(ids(copy), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_FALSE(copy == source);
    // Holds the same pointers as copy, so it gets no deleter; with one, the items would be deleted
    // twice.
    UVector same(nullptr, sameId, status);
    same.assign(copy, nullptr, status);  // shallow: `same` does not own
    EXPECT_TRUE(same == copy);
    EXPECT_TRUE(copy.containsAll(same));
    // The ids 0 to 4 and 10 to 14 do not overlap, so no element of one is found in the other.
    EXPECT_TRUE(source.containsNone(copy));
}

// The same words go into two vectors, one with a text comparer and one without. Only the first can
// find a key that has equal text at another address.
TEST(Vector, IndexOfUsesTheComparerOrIdentity) {
    static const char* const words[] = {"pear", "fig", "plum", "fig", "kiwi"};
    UErrorCode status = U_OK;
    UVector byText(nullptr, [](const UElement a, const UElement b) -> UBool {
        return std::strcmp(static_cast<const char*>(a.pointer), static_cast<const char*>(b.pointer)) == 0;
    }, status);
    UVector byIdentity(status);
    for (const char* w : words) {
        byText.addElement(const_cast<char*>(w), status);
        byIdentity.addElement(const_cast<char*>(w), status);
    }
    ASSERT_EQ(status, U_OK);
    char fig[] = "fig";  // same text, another address
    const struct {
        const char* key;
        int32_t start;
        int32_t byText, byIdentity;
    } cases[] = {
        {fig, 0, 1, -1},
        {fig, 2, 3, -1},
        {fig, 4, -1, -1},
        {words[3], 0, 1, 1},  // identical pointer literal: the first "fig" is the same literal
        {words[4], -7, 4, 4},  // a negative start is pinned to 0
        {"none", 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.start));
        // With start 2 the search skips the "fig" at index 1 and finds the one at index 3; with
        // start 4 none is left.
        EXPECT_EQ(byText.indexOf(const_cast<char*>(c.key), c.start), c.byText);
        EXPECT_EQ(byIdentity.indexOf(const_cast<char*>(c.key), c.start), c.byIdentity);
    }
    EXPECT_TRUE(byText.contains(fig));
    EXPECT_FALSE(byIdentity.contains(fig));
    // Integer elements compare by value.
    UVector ints(status);
    for (int32_t i : {5, -3, 5, 0}) ints.addElement(i, status);
    // Starting at 1 passes over the 5 at index 0, so the answer is 2.
    EXPECT_EQ(ints.indexOf(int32_t(5), 1), 2);
    EXPECT_EQ(ints.indexOf(int32_t(0)), 3);
    EXPECT_EQ(ints.indexOf(int32_t(7)), -1);
    EXPECT_EQ(ints.lastElementi(), 0);
    // Reading out of range yields 0 or null without an error, so the result alone cannot tell a
    // missing element from a stored zero.
    EXPECT_EQ(ints.elementAti(9), 0);
    EXPECT_EQ(ints.elementAt(-1), nullptr);
}

TEST_F(OwningVector, SortedInsertKeepsOrderAndInsertionOrderOfEquals) {
    std::mt19937 rng(20240613);
    UErrorCode status = U_OK;
    UVector v(deleteItem, nullptr, status);
    std::vector<std::pair<int, int>> expected;
    for (int tag = 0; tag < 300; ++tag) {
        int id = int(rng() % 20);  // many duplicates
        // The comparison function is passed with the call, so the vector itself needs no comparer.
        // It also takes ownership of the new item.
        v.sortedInsert(new Item{id, tag}, compareIds, status);
        expected.emplace_back(id, tag);
    }
    ASSERT_EQ(status, U_OK);
    // A stable sort keeps equal ids in tag order. Matching it means that sortedInsert must place a
    // new item after the existing ones with the same id.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(v.size(), 300);
    for (int32_t i = 0; i < v.size(); ++i) {
        const Item* item = static_cast<Item*>(v.elementAt(i));
        ASSERT_EQ(std::make_pair(item->id, item->tag), expected[size_t(i)]) << i;
    }
}

TEST(Vector, SortIsStableAndSortiOrdersIntegers) {
    std::mt19937 rng(7);
    std::vector<Item> items;
    for (int tag = 0; tag < 1000; ++tag) items.push_back({int(rng() % 50), tag});
    UErrorCode status = U_OK;
    UVector v(status);
    // The vector stores addresses inside items, so items must not grow or be reordered from here
    // on.
    for (Item& item : items) v.addElement(&item, status);
    v.sort(compareIds, status);
    ASSERT_EQ(status, U_OK);
    // Sorting v moved only the pointers, so items is still in its original order and can serve as
    // input for the reference.
    std::vector<Item> want = items;
    std::stable_sort(want.begin(), want.end(), [](const Item& a, const Item& b) { return a.id < b.id; });
    for (int32_t i = 0; i < v.size(); ++i) {
        const Item* item = static_cast<Item*>(v.elementAt(i));
        ASSERT_EQ(item->id, want[size_t(i)].id);
        ASSERT_EQ(item->tag, want[size_t(i)].tag);
    }
    UVector ints(status);
    // Includes both int32_t extremes, for which a comparison by subtraction would overflow.
    for (int32_t i : {3, -1, INT32_MIN, 7, 3, INT32_MAX, 0}) ints.addElement(i, status);
    ints.sorti(status);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < ints.size(); ++i) got.push_back(ints.elementAti(i));
    EXPECT_EQ(got, (std::vector<int32_t>{INT32_MIN, -1, 0, 3, 3, 7, INT32_MAX}));
    // A missing comparison function is reported as an error and not treated as "leave unsorted".
    v.sort(nullptr, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST(SortArray, StableForAnyItemSizeAndLength) {
    struct Wide {  // 12 bytes: not a power of two
        int32_t key, tag, pad;
    };
    // The first parameter is the context, unused here. Subtraction cannot overflow because the
    // keys lie between 0 and 12.
    UComparator byKey = [](const void*, const void* l, const void* r) -> int32_t {
        return static_cast<const Wide*>(l)->key - static_cast<const Wide*>(r)->key;
    };
    std::mt19937 rng(99);
    for (int32_t length : {0, 1, 2, 7, 8, 9, 17, 85, 86, 1000, 4099}) {
        std::vector<Wide> a;
        // The tag is the original index; with only 13 different keys, the longer arrays contain
        // many equal ones.
        for (int32_t i = 0; i < length; ++i) a.push_back({int32_t(rng() % 13), i, 0});
        std::vector<Wide> want = a;
        std::stable_sort(want.begin(), want.end(), [](const Wide& l, const Wide& r) { return l.key < r.key; });
        UErrorCode status = U_OK;
        // The flag before the status is false here and true in the next test. The order of equal
        // items is checked with it false, so stability is expected without asking for it.
        uprv_sortArray(a.data(), length, int32_t(sizeof(Wide)), byKey, nullptr, false, &status);
        ASSERT_EQ(status, U_OK) << length;
        for (int32_t i = 0; i < length; ++i) {
            ASSERT_EQ(a[size_t(i)].key, want[size_t(i)].key) << length << " at " << i;
            ASSERT_EQ(a[size_t(i)].tag, want[size_t(i)].tag) << length << " at " << i;
        }
    }
}

TEST(SortArray, ArgumentsAndInconsistentComparators) {
    // Negative lengths and item sizes are errors. Null pointers are errors only when there is
    // something to sort: with length 0, a null array and a null comparator together are accepted.
    const struct {
        bool nullArray;
        int32_t length, itemSize;
        bool nullComparator;
        UErrorCode expected;
    } cases[] = {
        {false, -1, 4, false, U_ERR_ILLEGAL_ARGUMENT},
        {false, 3, -4, false, U_ERR_ILLEGAL_ARGUMENT},
        {true, 3, 4, false, U_ERR_ILLEGAL_ARGUMENT},
        {false, 3, 4, true, U_ERR_ILLEGAL_ARGUMENT},
        {true, 0, 4, true, U_OK},
        {false, 3, 0, false, U_OK},
    };
    int32_t data[3] = {3, 1, 2};
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        uprv_sortArray(c.nullArray ? nullptr : data, c.length, c.itemSize,
                       c.nullComparator ? nullptr : uprv_int32Comparator, nullptr, true, &status);
        EXPECT_EQ(status, c.expected) << c.length << " " << c.itemSize;
    }
    UErrorCode status = U_ERR_PARSE;  // incoming failure: nothing happens
    uprv_sortArray(data, 3, 4, uprv_int32Comparator, nullptr, true, &status);
    EXPECT_EQ(status, U_ERR_PARSE);
    // The first element is still 3, which also shows that none of the rows above moved any data,
    // including the accepted row with item size 0.
    EXPECT_EQ(data[0], 3);

    // A comparator that answers at random still yields a permutation of the input.
    std::mt19937 rng(5);
    std::vector<int32_t> values(2000);
    // Each value equals its index, so after the final sort position i holds i only if no element
    // was lost or duplicated.
    for (size_t i = 0; i < values.size(); ++i) values[i] = int32_t(i);
    status = U_OK;
    uprv_sortArray(values.data(), int32_t(values.size()), 4,
                   [](const void* ctx, const void*, const void*) -> int32_t {
                       // Answers -1, 0 or 1 at random. The context arrives as const, but drawing a
                       // number changes the generator, hence the const_cast.
                       return int32_t((*static_cast<std::mt19937*>(const_cast<void*>(ctx)))() % 3) - 1;
                   },
                   &rng, true, &status);
    ASSERT_EQ(status, U_OK);
    std::sort(values.begin(), values.end());
    for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], int32_t(i));
}

TEST_F(OwningVector, FailedGrowthLeavesTheVectorUnchanged) {
    UErrorCode ok = U_OK;
    // Source for the assign case. Its 50 elements must exceed the capacity of the vector under
    // test, or assigning would need no allocation and could not fail.
    UVector big(ok);
    big.setSize(50, ok);
    ASSERT_EQ(ok, U_OK);
    const struct {
        const char* name;
        // Receives the vector, a new item and the status. Some cases do not use the item, and it
        // is then deleted by the test.
        std::function<void(UVector&, Item*, UErrorCode&)> op;
        bool adopts;  // the vector deletes the new item when the operation fails
    } cases[] = {
        {"addElement", [](UVector& v, Item* it, UErrorCode& s) { v.addElement(it, s); }, false},
        {"insertElementAt", [](UVector& v, Item* it, UErrorCode& s) { v.insertElementAt(it, 0, s); }, false},
        {"adoptElement", [](UVector& v, Item* it, UErrorCode& s) { v.adoptElement(it, s); }, true},
        {"sortedInsert", [](UVector& v, Item* it, UErrorCode& s) { v.sortedInsert(it, compareIds, s); }, true},
        {"push", [](UVector& v, Item* it, UErrorCode& s) {
             EXPECT_EQ(static_cast<UStack&>(v).push(it, s), nullptr);
         }, false},
        {"ensureCapacity", [](UVector& v, Item*, UErrorCode& s) { EXPECT_FALSE(v.ensureCapacity(100, s)); }, false},
        {"setSize", [](UVector& v, Item*, UErrorCode& s) { v.setSize(100, s); }, false},
        {"assign", [&big](UVector& v, Item*, UErrorCode& s) { v.assign(big, nullptr, s); }, false},
    };
    for (const auto& c : cases) {
        // Each operation runs twice, once hitting the refused allocation and once with an error
        // already set. The ownership rule must be the same both times.
        for (bool incomingFailure : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (incomingFailure ? " entered failed" : ""));
            gDeleted.clear();
            UErrorCode status = U_OK;
            // A UStack so that the push case can cast the reference down; it owns its items, so a
            // stray deletion shows up in the map.
            UStack v(deleteItem, sameId, status);
            fill(v);
            // Full, so that the next element needs a new block.
            for (int i = 5; v.size() < v.capacity(); ++i) v.addElement(new Item{i, 0}, status);
            ASSERT_EQ(status, U_OK);
            std::vector<int> before = ids(v);
            // Created before allocations start to fail. Its id 100 keeps it apart from the items
            // that fill the vector.
            Item* extra = new Item{100, 0};
            status = incomingFailure ? U_ERR_INVALID_STATE : U_OK;
            {
                testalloc::FailingAllocations fail(1);
                c.op(v, extra, status);
            }
            // An error set beforehand must not be overwritten by the memory error.
            EXPECT_EQ(status, incomingFailure ? U_ERR_INVALID_STATE : U_ERR_MEMORY_ALLOCATION);
            EXPECT_EQ(ids(v), before);
            // Summed while v is still alive, so its destructor does not add to the number.
            int deletions = 0;
            for (const auto& d : gDeleted) deletions += d.second;
            EXPECT_EQ(deletions, c.adopts ? 1 : 0) << "only the new item may be deleted";
            if (c.adopts) {
                EXPECT_EQ(gDeleted[100], 1);
            } else {
                // Without adoption the failed operation leaves the item with the caller, who has
                // to delete it.
                deleteItem(extra);
            }
        }
    }
}

TEST(Vector, IndexAndSizeArguments) {
    UErrorCode status = U_OK;
    UVector v(status);
    // The vector is empty, so 0 is the only valid position; the highest valid insertion index
    // equals the size.
    v.insertElementAt(int32_t(1), 1, status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    status = U_OK;
    v.insertElementAt(int32_t(1), -1, status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    status = U_OK;
    v.setSize(-1, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    EXPECT_FALSE(v.ensureCapacity(-1, status));
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // Inserts 2, then 1 in front of it, then 3 at index 2, which is the end. The result is 1, 2,
    // 3.
    v.insertElementAt(int32_t(2), 0, status);
    v.insertElementAt(int32_t(1), 0, status);
    v.insertElementAt(int32_t(3), 2, status);
    v.setSize(5, status);  // grows with zeros
    ASSERT_EQ(status, U_OK);
    void* array[5];
    // The array must have room for all elements, five after the setSize call above.
    v.toArray(array);
    EXPECT_EQ(v.elementAti(0), 1);
    EXPECT_EQ(v.elementAti(2), 3);
    EXPECT_EQ(array[3], nullptr);
    EXPECT_EQ(array[4], nullptr);
}

TEST(Stack, PushPopPeekSearch) {
    UErrorCode status = U_OK;
    UStack s(status);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.pop(), nullptr);
    EXPECT_EQ(s.peek(), nullptr);
    int a = 1, b = 2, c = 3;
    s.push(&a, status);
    s.push(&b, status);
    // From bottom to top the stack is now a, b, a. Pushing &a twice lets search show which
    // occurrence it reports.
    s.push(&a, status);
    EXPECT_EQ(s.push(&c, status), &c);
    ASSERT_EQ(status, U_OK);
    // Positions count from 1 at the top and -1 means not found. With c on top, a is at 2 and b at
    // 3.
    EXPECT_EQ(s.search(&c), 1);
    EXPECT_EQ(s.search(&a), 2);  // the topmost occurrence
    EXPECT_EQ(s.search(&b), 3);
    int d = 4;
    EXPECT_EQ(s.search(&d), -1);
    EXPECT_EQ(s.peek(), &c);
    EXPECT_EQ(s.pop(), &c);
    EXPECT_EQ(s.pop(), &a);
    EXPECT_EQ(s.size(), 2);
    UStack ints(status);
    EXPECT_EQ(ints.push(int32_t(-5), status), -5);
    ints.push(int32_t(9), status);
    EXPECT_EQ(ints.peeki(), 9);
    EXPECT_EQ(ints.popi(), 9);
    EXPECT_EQ(ints.popi(), -5);
    // Popping an empty stack gives 0 and no error, so a caller that may store zeros has to test
    // empty() first.
    EXPECT_EQ(ints.popi(), 0);
    EXPECT_TRUE(ints.empty());
}

// The integer vectors against std::vector under a fixed-seed stream of operations.
template <typename V, typename T>
void checkAgainstStdVector(uint32_t seed) {
    std::mt19937 rng(seed);
    UErrorCode status = U_OK;
    V v(status);
    std::vector<T> model;
    for (int step = 0; step < 5000; ++step) {
        // Values run from -50 to 49. For 64-bit elements they are multiplied by 2^40, so any step
        // that cut them to 32 bits would turn them into 0.
        T value = T(int64_t(rng() % 100) - 50) * (sizeof(T) == 8 ? T(1) << 40 : T(1));
        switch (rng() % 9) {
        case 0:
        case 1:
            v.addElement(value, status);
            model.push_back(value);
            break;
        case 2: {
            // The position may equal the size, which inserts at the end.
            int32_t at = int32_t(rng() % (model.size() + 1));
            v.insertElementAt(value, at, status);
            model.insert(model.begin() + at, value);
            break;
        }
        case 3:
            // An empty model has no valid index, and the remainder by zero below would be
            // undefined.
            if (!model.empty()) {
                int32_t at = int32_t(rng() % model.size());
                v.removeElementAt(at);
                model.erase(model.begin() + at);
            }
            break;
        case 4: {
            // Sizes from 0 to 39 either cut the vector or extend it with zeros, as the resize of
            // the model does.
            int32_t n = int32_t(rng() % 40);
            v.setSize(n, status);
            model.resize(size_t(n), T(0));
            break;
        }
        case 5:
            if (!model.empty()) {
                int32_t at = int32_t(rng() % model.size());
                v.setElementAt(value, at);
                model[size_t(at)] = value;
            }
            break;
        case 6: {
            // Extends the vector by three elements and returns their address. They are filled at
            // once, because a later growth may move the storage.
            T* block = v.reserveBlock(3, status);
            ASSERT_NE(block, nullptr);
            for (int i = 0; i < 3; ++i) {
                block[i] = value + i;
                model.push_back(value + i);
            }
            break;
        }
        case 7:
            // Popping an empty vector returns 0 and leaves it empty, so the model is only
            // shortened when it has elements.
            EXPECT_EQ(v.popi(), model.empty() ? T(0) : model.back());
            if (!model.empty()) model.pop_back();
            break;
        case 8:
            EXPECT_EQ(v.indexOf(value), model.end() == std::find(model.begin(), model.end(), value)
                                            ? -1
                                            : int32_t(std::find(model.begin(), model.end(), value) - model.begin()));
            break;
        }
        ASSERT_EQ(status, U_OK);
        ASSERT_EQ(v.size(), int32_t(model.size())) << "step " << step;
    }
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(v.elementAti(int32_t(i)), model[i]);
    V copy(status);
    copy.assign(v, status);
    EXPECT_TRUE(copy == v);
    // One extra element makes the sizes differ, which has to be enough for inequality.
    copy.addElement(T(1), status);
    EXPECT_TRUE(copy != v);
}

TEST(IntVectors, MatchStdVector) {
    checkAgainstStdVector<UVector32, int32_t>(1);
    checkAgainstStdVector<UVector64, int64_t>(2);
}

// Runs one fixed sequence on either integer vector: fill up to a limit of 10, exceed it, pop
// frames, lower the limit and finally lift it.
template <typename V, typename T>
void checkMaxCapacity() {
    UErrorCode status = U_OK;
    V v(status);
    v.setMaxCapacity(10);
    T* block = v.reserveBlock(8, status);
    ASSERT_NE(block, nullptr);
    // reserveBlock hands out the space and counts it in the size, but the caller supplies the
    // values. They equal their index, which makes the frame checks below easy to follow.
    for (int i = 0; i < 8; ++i) block[i] = T(i);
    v.push(T(8), status);
    v.push(T(9), status);
    ASSERT_EQ(status, U_OK);
    v.push(T(10), status);  // over the limit
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    EXPECT_EQ(v.size(), 10);
    // Cleared so that the next error is known to come from reserveBlock, which must respect the
    // same limit as push.
    status = U_OK;
    EXPECT_EQ(v.reserveBlock(1, status), nullptr);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    EXPECT_EQ(v.size(), 10);
    // Frames of 4: dropping the top one exposes the one below.
    T* below = v.popFrame(4);
    ASSERT_NE(below, nullptr);
    // Elements 6 to 9 were dropped. The frame below covers indexes 2 to 5, so the returned pointer
    // is the buffer plus 2 and the first value there is 2.
    EXPECT_EQ(v.size(), 6);
    EXPECT_EQ(below[0], T(2));
    EXPECT_EQ(below, v.getBuffer() + 2);
    // The top frame is dropped even though null is returned: the size falls from 6 to 2, too few
    // for another frame of 4.
    EXPECT_EQ(v.popFrame(4), nullptr);  // fewer than 4 left below
    EXPECT_EQ(v.size(), 2);
    status = U_OK;
    // Grown back to the old limit, so that lowering the limit to 3 has elements to cut off.
    v.setSize(10, status);
    v.setMaxCapacity(3);  // truncates
    EXPECT_EQ(v.size(), 3);
    EXPECT_EQ(v.getMaxCapacity(), 3);
    v.setMaxCapacity(0);  // unlimited again
    for (int i = 0; i < 100; ++i) v.push(T(i), status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(v.peeki(), T(99));
}

TEST(IntVectors, MaxCapacityBoundsGrowth) {
    checkMaxCapacity<UVector32, int32_t>();
    checkMaxCapacity<UVector64, int64_t>();
}

TEST(IntVectors, SortedInsertAndSetOperations) {
    std::mt19937 rng(3);
    UErrorCode status = U_OK;
    UVector32 v(status);
    UVector64 w(status);
    std::vector<int64_t> model;
    for (int i = 0; i < 500; ++i) {
        int32_t x = int32_t(rng() % 64) - 32;
        v.sortedInsert(x, status);
        // Scaled by 2^33 so that the low 32 bits are zero. Comparing only those would make all
        // values equal and lose the order.
        w.sortedInsert(int64_t(x) * (int64_t(1) << 33), status);
        model.push_back(x);
    }
    ASSERT_EQ(status, U_OK);
    std::sort(model.begin(), model.end());
    for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(v.elementAti(int32_t(i)), model[i]);
        ASSERT_EQ(w.elementAti(int32_t(i)), model[i] * (int64_t(1) << 33));
    }
    UVector32 a(status), b(status);
    // The value 2 appears twice, to show that the set operations act on each occurrence and not
    // just on the first.
    for (int32_t x : {1, 2, 3, 2, 5}) a.addElement(x, status);
    for (int32_t x : {2, 5, 9}) b.addElement(x, status);
    // Sharing 2 and 5 but lacking 9 makes both answers false: a has neither all of b nor none of
    // it.
    EXPECT_FALSE(a.containsAll(b));
    EXPECT_FALSE(a.containsNone(b));
    UVector32 c(status);
    c.assign(a, status);
    EXPECT_TRUE(c.retainAll(b));
    EXPECT_EQ(c.size(), 3);  // 2, 2, 5
    // Duplicates in c do not matter here; each of its elements only has to occur in a.
    EXPECT_TRUE(a.containsAll(c));
    EXPECT_TRUE(a.removeAll(b));
    EXPECT_EQ(a.size(), 2);  // 1, 3
    EXPECT_TRUE(a.containsNone(b));
    EXPECT_FALSE(a.removeAll(b));
}

TEST(IntVectors, FailedGrowthLeavesThemUnchanged) {
    UErrorCode status = U_OK;
    UVector32 v(status);
    UVector64 w(status);
    while (v.size() < 8) v.addElement(v.size(), status);
    while (w.size() < 8) w.addElement(w.size(), status);
    // The test depends on both vectors being exactly full at 8 elements, since only then does the
    // next one need an allocation. A different initial capacity has to stop the test here.
    ASSERT_EQ(v.capacity(), v.size());
    ASSERT_EQ(w.capacity(), w.size());
    const struct {
        const char* name;
        // The lambdas work on v and w by reference. All of them share the same two vectors, so a
        // case that changed one would also upset those after it.
        std::function<void(UErrorCode&)> op;
    } cases[] = {
        {"addElement 32", [&](UErrorCode& s) { v.addElement(99, s); }},
        {"insertElementAt 32", [&](UErrorCode& s) { v.insertElementAt(99, 0, s); }},
        {"reserveBlock 32", [&](UErrorCode& s) { EXPECT_EQ(v.reserveBlock(2, s), nullptr); }},
        {"sortedInsert 32", [&](UErrorCode& s) { v.sortedInsert(3, s); }},
        {"setSize 32", [&](UErrorCode& s) { v.setSize(9, s); }},
        {"push 64", [&](UErrorCode& s) { w.push(99, s); }},
        {"reserveBlock 64", [&](UErrorCode& s) { EXPECT_EQ(w.reserveBlock(1, s), nullptr); }},
        {"insertElementAt 64", [&](UErrorCode& s) { w.insertElementAt(99, 8, s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UErrorCode s = U_OK;
        {
            testalloc::FailingAllocations fail(1);
            c.op(s);
        }
        EXPECT_EQ(s, U_ERR_MEMORY_ALLOCATION);
        ASSERT_EQ(v.size(), 8);
        ASSERT_EQ(w.size(), 8);
        for (int32_t i = 0; i < 8; ++i) {
            // Elements were added as their own index, so any shifted or overwritten element is
            // noticed, as after a half-finished insertion at index 0.
            EXPECT_EQ(v.elementAti(i), i);
            EXPECT_EQ(w.elementAti(i), i);
        }
    }
    // Cutting back needs no allocation and works after a failure.
    UErrorCode failed = U_ERR_MEMORY_ALLOCATION;
    v.setSize(2, failed);
    EXPECT_EQ(v.size(), 8);  // entered failed: nothing done
    // truncate takes no status, so it still works while an error is pending, unlike setSize above.
    v.truncate(2);
    EXPECT_EQ(v.size(), 2);
}

}  // namespace
