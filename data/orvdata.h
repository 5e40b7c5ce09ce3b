// The data library: one package of data items, embedded in the shared object.
#ifndef ORVDATA_H
#define ORVDATA_H

#include "umachine.h"

/**
 * The embedded package (layout written by data/tools/mkpkg.py) and its length in bytes.
 * The bytes are read-only and live as long as the library is loaded.
 */
ORV_CAPI const uint8_t* orvdata_getPackage(int32_t* length);

#endif
