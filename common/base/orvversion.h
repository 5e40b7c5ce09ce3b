// The library's own version and build suffix.
#ifndef ORVVERSION_H
#define ORVVERSION_H

#include "umachine.h"

/** The library version, "4.8". */
ORV_CAPI const char* orv_getLibraryVersion(void);
/** The build suffix carried by the exported symbols, "_48_48_kel". */
ORV_CAPI const char* orv_getBuildSuffix(void);

#endif
