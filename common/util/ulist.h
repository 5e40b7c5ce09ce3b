// A singly linked list of caller data (mostly char strings), with one built-in cursor, for
// collecting short lists such as keyword values in order without duplicates.
//
// The cursor sits between items: ulist_getNext returns the item after it and moves past it;
// ulist_resetList moves it before the first item. Items added after the cursor (at the end, or
// at the beginning while the cursor is before the first item) are still reached. An item added
// with forceDelete is the list's: it is freed with uprv_free when the list is deleted, or at
// once if it cannot be added (including when the call is entered with a failure).
#ifndef ULIST_H
#define ULIST_H

#include "uenum.h"
#include "utypes.h"

typedef struct UList UList;

/** An empty list, or null with U_ERR_MEMORY_ALLOCATION. */
ORV_CAPI UList* ulist_createEmptyList(UErrorCode* status);
ORV_CAPI void ulist_addItemEndList(UList* list, const void* data, UBool forceDelete,
                                   UErrorCode* status);
ORV_CAPI void ulist_addItemBeginList(UList* list, const void* data, UBool forceDelete,
                                     UErrorCode* status);
/** True when an item is the char string of `length` bytes at data (-1: NUL-terminated). */
ORV_CAPI UBool ulist_containsString(const UList* list, const char* data, int32_t length);
/** The item after the cursor, moving the cursor past it; null at the end. */
ORV_CAPI void* ulist_getNext(UList* list);
ORV_CAPI int32_t ulist_getListSize(const UList* list);
ORV_CAPI void ulist_resetList(UList* list);
/** Frees the list and the items it owns; null is ignored. */
ORV_CAPI void ulist_deleteList(UList* list);

/**
 * An enumeration of the items as NUL-terminated char strings, in list order (it moves the
 * list's cursor; count is the list size). It adopts the list: closing it deletes the list, and
 * so does a failure to make it.
 */
ORV_CAPI UEnumeration* ulist_openStringEnumeration(UList* adoptedList, UErrorCode* status);
/** The list under an enumeration from ulist_openStringEnumeration; null for any other. */
ORV_CAPI UList* ulist_getListFromEnum(UEnumeration* en);

#endif
