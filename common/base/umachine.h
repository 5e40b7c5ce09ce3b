// Basic machine types, the namespace and export macros. Every header of the libraries includes
// this one first, directly or through utypes.h.
#ifndef UMACHINE_H
#define UMACHINE_H

#include "orvconfig.h"
#include "orvrename.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ORV_EXTERN_C extern "C"
#define ORV_NAMESPACE_BEGIN namespace ORV_NAMESPACE {
#define ORV_NAMESPACE_END }
namespace ORV_NAMESPACE {}
namespace orv = ORV_NAMESPACE;
#else
#define ORV_EXTERN_C extern
#endif

#define ORV_EXPORT __attribute__((visibility("default")))

/* Exported C function. The renaming header turns its name into name + build suffix. */
#define ORV_CAPI ORV_EXTERN_C ORV_EXPORT
/* Exported C++ classes and functions of each library (all inside the namespace). */
#define ORV_COMMON_API ORV_EXPORT
#define ORV_I18N_API ORV_EXPORT
#define ORV_DATA_API ORV_EXPORT

/** A UTF-16 code unit. */
typedef uint16_t UChar;
/** A code point, or -1 for none. */
typedef int32_t UChar32;
/** Boolean: 0 or 1, signed 8-bit. */
typedef int8_t UBool;
/** Milliseconds since 1970-01-01T00:00:00 UTC. */
typedef double UDate;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define U_SENTINEL (-1)

#endif
