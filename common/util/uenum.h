// String enumerations for C: a UEnumeration is a record of function pointers over an
// implementation's context. Any family can make one by filling the record (allocated with
// uprv_malloc); the open functions below make the common kinds.
//
// Strings come in two forms: UTF-16 (uenum_unext) and invariant characters (uenum_next, see
// uinvchar.h). An implementation provides one natively and takes the other from the default
// adapters, which convert through a buffer that the record owns (baseContext): a string
// returned by either call is valid until the next call on the same enumeration or its close.
// Converting to chars a string that holds a character outside the invariant set reports
// U_ERR_INVARIANT_CONVERSION and returns null (the enumeration has moved past that string). An enumeration whose source changed under it
// may report U_ERR_ENUM_OUT_OF_SYNC; reset makes it usable again.
//
// At the end, the next functions return null with *resultLength 0 and no change to the status.
// Every function accepts a null resultLength. A null enumeration is U_ERR_ILLEGAL_ARGUMENT,
// a missing function in the record U_ERR_UNSUPPORTED.
#ifndef UENUM_H
#define UENUM_H

#include "utypes.h"

typedef struct UEnumeration UEnumeration;

typedef void (*UEnumClose)(UEnumeration* en);
typedef int32_t (*UEnumCount)(UEnumeration* en, UErrorCode* status);
typedef const UChar* (*UEnumUNext)(UEnumeration* en, int32_t* resultLength, UErrorCode* status);
typedef const char* (*UEnumNext)(UEnumeration* en, int32_t* resultLength, UErrorCode* status);
typedef void (*UEnumReset)(UEnumeration* en, UErrorCode* status);

struct UEnumeration {
    /** The conversion buffer of the default adapters: start it null; uenum_close frees it. */
    void* baseContext;
    /** The implementation's state. */
    void* context;
    /** Frees the context and the record itself; null: the record is uprv_free'd. */
    UEnumClose close;
    UEnumCount count;
    UEnumUNext uNext;
    UEnumNext next;
    UEnumReset reset;
};

/** Closes (frees) the enumeration; null is ignored. */
ORV_CAPI void uenum_close(UEnumeration* en);
/** Number of strings in all (not only those still ahead); 0 on failure. */
ORV_CAPI int32_t uenum_count(UEnumeration* en, UErrorCode* status);
/** The next string in UTF-16, NUL-terminated, or null at the end or on failure. */
ORV_CAPI const UChar* uenum_unext(UEnumeration* en, int32_t* resultLength, UErrorCode* status);
/** The next string as invariant characters, NUL-terminated, or null at the end or on failure. */
ORV_CAPI const char* uenum_next(UEnumeration* en, int32_t* resultLength, UErrorCode* status);
/** Back to the first string. */
ORV_CAPI void uenum_reset(UEnumeration* en, UErrorCode* status);

/** The default adapters, for records that implement only the other form. */
ORV_CAPI const UChar* uenum_unextDefault(UEnumeration* en, int32_t* resultLength, UErrorCode* status);
ORV_CAPI const char* uenum_nextDefault(UEnumeration* en, int32_t* resultLength, UErrorCode* status);

/**
 * An enumeration over count strings of a caller's array, which must stay alive and unchanged
 * while the enumeration is used (a null element reads as the empty string). A negative count,
 * or a null array with a positive count, is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI UEnumeration* uenum_openCharStringsEnumeration(const char* const strings[], int32_t count,
                                                        UErrorCode* status);
ORV_CAPI UEnumeration* uenum_openUCharStringsEnumeration(const UChar* const strings[], int32_t count,
                                                         UErrorCode* status);

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN
class StringEnumeration;
ORV_NAMESPACE_END

/**
 * A C enumeration over a C++ one, which it adopts: it is deleted when the result is closed, or
 * at once when no result can be made (null argument, failure status, no memory).
 */
ORV_CAPI UEnumeration* uenum_openFromStringEnumeration(orv::StringEnumeration* adopted,
                                                       UErrorCode* status);
#endif

#endif
