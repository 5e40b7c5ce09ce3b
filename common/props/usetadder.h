// The callbacks through which the property and case code add code points and strings to a set
// without knowing the set class: the set implements them and passes itself as `set`.
#ifndef USETADDER_H
#define USETADDER_H

#include "utypes.h"

typedef struct USetAdder { void* set; void (*add)(void* set, UChar32 c); void (*addRange)(void* set, UChar32 start, UChar32 end); void (*addString)(void* set, const UChar* str, int32_t length); void (*remove)(void* set, UChar32 c); void (*removeRange)(void* set, UChar32 start, UChar32 end); } USetAdder;

#endif
