/*
 * Checks a linked list that has a built-in read cursor and can own its items one by one. The flag
 * passed with an item decides whether the list frees it, so literals go in with false and heap
 * copies with true. The tests follow how insertions at either end interact with the cursor, and
 * what becomes of owned items when an insertion fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cmemory.h"
#include "support/failing_alloc.h"
#include "ulist.h"

namespace {

// Allocated with uprv_malloc, as the list must be able to free the items it owns.
char* dup(const char* s) {
    char* p = static_cast<char*>(uprv_malloc(std::strlen(s) + 1));
    std::strcpy(p, s);
    return p;
}

// Reads from the current cursor position to the end and leaves the cursor there. A second call
// returns only what was appended since, unless the list is reset.
std::vector<std::string> drain(UList* list) {
    std::vector<std::string> out;
    for (void* p; (p = ulist_getNext(list)) != nullptr;) out.push_back(static_cast<char*>(p));
    return out;
}

TEST(List, OrderCursorAndLookup) {
    UErrorCode status = U_OK;
    UList* list = ulist_createEmptyList(&status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(ulist_getNext(list), nullptr);
    ulist_addItemEndList(list, "b", false, &status);
    ulist_addItemEndList(list, dup("c"), true, &status);
    ulist_addItemBeginList(list, dup("a"), true, &status);  // cursor before the start: reached
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(ulist_getListSize(list), 3);
    EXPECT_STREQ(static_cast<char*>(ulist_getNext(list)), "a");
    ulist_addItemBeginList(list, "z", false, &status);  // behind the cursor: not reached
    ulist_addItemEndList(list, "d", false, &status);    // ahead of it: reached
    EXPECT_EQ(drain(list), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(ulist_getNext(list), nullptr);
    ulist_addItemEndList(list, "e", false, &status);  // appended after the end: still reached
    EXPECT_EQ(drain(list), (std::vector<std::string>{"e"}));
    ulist_resetList(list);
    EXPECT_EQ(drain(list), (std::vector<std::string>{"z", "a", "b", "c", "d", "e"}));

    const struct {
        const char* data;
        int32_t length;
        bool found;
    } lookups[] = {
        {"c", -1, true}, {"cat", 1, true}, {"ca", -1, false}, {"", -1, false},
        {"e\0x", 3, false}, {"q", -1, false}, {"a", 0, false},
    };
    for (const auto& l : lookups) {
        // A length of -1 means up to the terminator. "cat" with length 1 matches "c", while "e\0x"
        // with length 3 counts the bytes after the NUL and does not match "e".
        EXPECT_EQ(bool(ulist_containsString(list, l.data, l.length)), l.found) << l.data << " " << l.length;
    }
    ulist_deleteList(list);  // frees "a" and "c"; the sanitizer build checks for leaks
    ulist_deleteList(nullptr);
}

TEST(List, OwnedItemsAreFreedWhenTheyCannotBeAdded) {
    UErrorCode status = U_OK;
    UList* list = ulist_createEmptyList(&status);
    ulist_addItemEndList(list, "kept", false, &status);
    char* item = dup("x");
    {
        testalloc::FailingAllocations fail(1);
        ulist_addItemEndList(list, item, true, &status);  // freed (a leak would show under ASan)
        // Proves that an allocation really was refused, so the error does not come from elsewhere.
        EXPECT_EQ(fail.refused(), 1);
    }
    EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
    EXPECT_EQ(ulist_getListSize(list), 1);
    ulist_addItemBeginList(list, dup("y"), true, &status);  // entered failed: freed too
    EXPECT_EQ(ulist_getListSize(list), 1);
    status = U_OK;
    ulist_addItemEndList(nullptr, "x", false, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(drain(list), (std::vector<std::string>{"kept"}));
    ulist_deleteList(list);
    status = U_OK;
    {
        testalloc::FailingAllocations fail(1);
        EXPECT_EQ(ulist_createEmptyList(&status), nullptr);
    }
    EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
}

}  // namespace
