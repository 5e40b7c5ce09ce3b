// The element and function types shared by the containers. A container stores UElement
// values: either a pointer or a 32-bit integer in the same slot. Stores of an integer clear
// the whole slot first, so comparing the pointer member is a valid identity test for either
// kind. Every callback type is a plain function pointer usable from C.
#ifndef UELEMENT_H
#define UELEMENT_H

#include "umachine.h"

/** One stored element or key: a pointer or an integer. */
typedef union UElement {
    void* pointer;
    int32_t integer;
} UElement;

/** Frees an object owned by a container. */
typedef void (*UObjectDeleter)(void* obj);

/** True when two elements are equal. */
typedef UBool (*UElementsAreEqual)(const UElement e1, const UElement e2);

/** Orders two elements: negative, 0 or positive as e1 sorts before, with or after e2. */
typedef int8_t (*UElementComparator)(UElement e1, UElement e2);

/** Copies `source` into `destination` (a deep copy for containers that own their elements). */
typedef void (*UElementAssigner)(UElement* destination, UElement* source);

/** Key and value equality of hash tables. */
typedef UElementsAreEqual UKeyComparator;
typedef UElementsAreEqual UValueComparator;

/** Hash code of a key; any 32-bit value (tables use the low 31 bits, spread further). */
typedef int32_t (*UHashFunction)(const UElement key);

#endif
