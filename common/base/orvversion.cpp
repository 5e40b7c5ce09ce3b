/*
 * Hands out the version and suffix macros as C strings.
 */
#include "orvversion.h"

ORV_CAPI const char* orv_getLibraryVersion(void) { return ORV_VERSION_STRING; }
ORV_CAPI const char* orv_getBuildSuffix(void) { return ORV_SUFFIX_STRING; }
