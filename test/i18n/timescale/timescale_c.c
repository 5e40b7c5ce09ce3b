/* The time scale functions called from C: the header must compile as C, and the enumerations
   and 64-bit results must cross the interface unchanged. Returns the number of failed checks. */
#include <stddef.h>

#include "utmscale.h"

int timescale_c_checks(void);

int timescale_c_checks(void) {
    int failures = 0;
    UErrorCode status = U_OK;
    int64_t universal = utmscale_fromInt64(0, TIMESCALE_MS_1970, &status);
    if (universal != INT64_C(621355968000000000) || status != U_OK) ++failures;
    if (utmscale_toInt64(universal, TIMESCALE_SECONDS_1970, &status) != 0 || status != U_OK) ++failures;
    if (utmscale_getTimeScaleValue(TIMESCALE_DAYS_1899_DB, TIMESCALE_VALUE_UNITS_ROUND, &status) !=
        INT64_C(432000000000)) {
        ++failures;
    }
    if (utmscale_fromInt64(0, TIMESCALE_MAX_SCALE, &status) != 0 || status != U_ERR_ILLEGAL_ARGUMENT) ++failures;
    /* C may pass any int as an enumeration: negative ones must not index the table. */
    status = U_OK;
    if (utmscale_toInt64(0, (UDateTimeScale)-1, &status) != 0 || status != U_ERR_ILLEGAL_ARGUMENT) ++failures;
    status = U_OK;
    if (utmscale_getTimeScaleValue(TIMESCALE_MS_1970, (UTimeScaleValue)-1, &status) != 0 ||
        status != U_ERR_ILLEGAL_ARGUMENT) {
        ++failures;
    }
    status = U_OK;
    if (utmscale_fromInt64(0, (UDateTimeScale)1000, &status) != 0 || status != U_ERR_ILLEGAL_ARGUMENT) ++failures;
    /* A NULL status is "do nothing", not a crash. */
    if (utmscale_toInt64(universal, TIMESCALE_MS_1970, NULL) != 0) ++failures;
    return failures;
}
