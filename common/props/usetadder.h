// The interface through which property and name code adds characters to a set without
// depending on the set class: the set passes itself and its operations as C callbacks.
#ifndef USETADDER_H
#define USETADDER_H

#include "umachine.h"

typedef struct USetAdder {
    void* set;
    void (*add)(void* set, UChar32 c);
    void (*addRange)(void* set, UChar32 start, UChar32 end);
    void (*addString)(void* set, const UChar* str, int32_t length);
    void (*remove)(void* set, UChar32 c);
    void (*removeRange)(void* set, UChar32 start, UChar32 end);
} USetAdder;

#endif
