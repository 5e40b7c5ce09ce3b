// The list of ulist.h: nodes from uprv_malloc, a head and a tail for O(1) adds at both ends,
// and the cursor as the last node returned (null = before the first node).
#include "ulist.h"

#include <string.h>

#include "cmemory.h"

// Keeps caller pointers in order and hands them out one at a time, either directly or behind a
// UEnumeration. Both add calls go through newNode, which allocates the node, records ownership and
// counts it; the caller then links it in. Reading moves the single cursor stored in the list, so
// two readers of one list, or an enumeration and a direct caller, disturb each other. The
// enumeration callbacks find the list through the enumeration's context, and closing the
// enumeration deletes the list too.
struct UListNode {
    void* data;
    UListNode* next;
    bool owned;
};

struct UList {
    UListNode* head;
    UListNode* tail;
    UListNode* cursor;
    int32_t size;
};

namespace {

// The size is raised here, before the node is linked, so a caller that receives a node must link
// it. A null list is reported as an illegal argument, but a failure already in status is kept.
UListNode* newNode(UList* list, const void* data, UBool forceDelete, UErrorCode* status) {
    if (status == nullptr) return nullptr;
    if (U_SUCCESS(*status) && list == nullptr) *status = U_ERR_ILLEGAL_ARGUMENT;
    UListNode* node = nullptr;
    if (U_SUCCESS(*status)) {
        node = static_cast<UListNode*>(uprv_malloc(sizeof(UListNode)));
        if (node == nullptr) *status = U_ERR_MEMORY_ALLOCATION;
    }
    if (node == nullptr) {
        if (forceDelete) uprv_free(const_cast<void*>(data));  // adopted even when not added
        return nullptr;
    }
    node->data = const_cast<void*>(data);
    node->next = nullptr;
    node->owned = forceDelete != 0;
    ++list->size;
    return node;
}

}  // namespace

ORV_CAPI UList* ulist_createEmptyList(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    UList* list = static_cast<UList*>(uprv_malloc(sizeof(UList)));
    if (list == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    list->head = list->tail = list->cursor = nullptr;
    list->size = 0;
    return list;
}

ORV_CAPI void ulist_addItemEndList(UList* list, const void* data, UBool forceDelete,
                                   UErrorCode* status) {
    UListNode* node = newNode(list, data, forceDelete, status);
    if (node == nullptr) return;
    if (list->tail == nullptr) {
        list->head = node;
    } else {
        list->tail->next = node;
    }
    list->tail = node;
}

ORV_CAPI void ulist_addItemBeginList(UList* list, const void* data, UBool forceDelete,
                                     UErrorCode* status) {
    UListNode* node = newNode(list, data, forceDelete, status);
    if (node == nullptr) return;
    node->next = list->head;
    list->head = node;
    // In an empty list the new node is also the last one. Without this, the next add at the end
    // would see a null tail and overwrite head, losing the node.
    if (list->tail == nullptr) list->tail = node;
}

ORV_CAPI UBool ulist_containsString(const UList* list, const char* data, int32_t length) {
    if (list == nullptr || data == nullptr) return false;
    size_t n = length < 0 ? strlen(data) : size_t(length);
    for (const UListNode* node = list->head; node != nullptr; node = node->next) {
        const char* item = static_cast<const char*>(node->data);
        // Comparing lengths first keeps memcmp inside the item and stops prefixes from matching:
        // with data "de" and n = 2, the item "deu" has length 3 and is skipped.
        if (item != nullptr && strlen(item) == n && memcmp(item, data, n) == 0) {
            return true;
        }
    }
    return false;
}

ORV_CAPI void* ulist_getNext(UList* list) {
    if (list == nullptr) return nullptr;
    UListNode* next = list->cursor == nullptr ? list->head : list->cursor->next;
    // The cursor stays on the last node instead of becoming null, which would restart the list. A
    // later call therefore finds a node appended in the meantime.
    if (next == nullptr) return nullptr;
    list->cursor = next;
    return next->data;
}

ORV_CAPI int32_t ulist_getListSize(const UList* list) { return list == nullptr ? 0 : list->size; }

ORV_CAPI void ulist_resetList(UList* list) {
    if (list != nullptr) list->cursor = nullptr;
}

namespace {

void listClose(UEnumeration* en) {
    ulist_deleteList(static_cast<UList*>(en->context));
    uprv_free(en);
}

int32_t listCount(UEnumeration* en, UErrorCode* status) {
    return U_FAILURE(*status) ? 0 : ulist_getListSize(static_cast<UList*>(en->context));
}

const char* listNext(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    const char* s = U_FAILURE(*status) ? nullptr
                                       : static_cast<const char*>(ulist_getNext(static_cast<UList*>(en->context)));
    if (resultLength != nullptr) *resultLength = s == nullptr ? 0 : int32_t(strlen(s));
    return s;
}

void listReset(UEnumeration* en, UErrorCode* status) {
    if (U_SUCCESS(*status)) ulist_resetList(static_cast<UList*>(en->context));
}

}  // namespace

ORV_CAPI UEnumeration* ulist_openStringEnumeration(UList* adoptedList, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        ulist_deleteList(adoptedList);
        return nullptr;
    }
    if (adoptedList == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UEnumeration* en = static_cast<UEnumeration*>(uprv_malloc(sizeof(UEnumeration)));
    if (en == nullptr) {
        ulist_deleteList(adoptedList);
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    *en = UEnumeration{nullptr, adoptedList, listClose, listCount, uenum_unextDefault, listNext,
                       listReset};
    // A list that was already partly read would otherwise start the enumeration in the middle.
    ulist_resetList(adoptedList);
    return en;
}

ORV_CAPI UList* ulist_getListFromEnum(UEnumeration* en) {
    // The address of the close function serves as the type tag: listClose has internal linkage, so
    // a match shows that context holds a UList.
    return (en != nullptr && en->close == listClose) ? static_cast<UList*>(en->context) : nullptr;
}

ORV_CAPI void ulist_deleteList(UList* list) {
    if (list == nullptr) return;
    for (UListNode* node = list->head; node != nullptr;) {
        // The link must be read before the node that holds it is freed.
        UListNode* next = node->next;
        if (node->owned) uprv_free(node->data);
        uprv_free(node);
        node = next;
    }
    uprv_free(list);
}
