// Normalizer: the older static interface, by UNormalizationMode (UNORM_NONE .. UNORM_FCD), over the
// Normalizer2 instances. Options must be 0: the only option ever defined (UNORM_UNICODE_3_2)
// would need Unicode 3.2 data, so any other value is U_ERR_UNSUPPORTED.
#ifndef NORMLZR_H
#define NORMLZR_H

#include "normalizer2.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API Normalizer {
public:
    Normalizer() = delete;

    /** result := source in the mode (result may be source itself). Bogus on failure. */
    static void normalize(const UnicodeString& source, UNormalizationMode mode, int32_t options,
                          UnicodeString& result, UErrorCode& status);
    /** NFC, or NFKC when compat. */
    static void compose(const UnicodeString& source, UBool compat, int32_t options, UnicodeString& result,
                        UErrorCode& status);
    /** NFD, or NFKD when compat. */
    static void decompose(const UnicodeString& source, UBool compat, int32_t options, UnicodeString& result,
                          UErrorCode& status);
    static UNormalizationCheckResult quickCheck(const UnicodeString& source, UNormalizationMode mode,
                                                UErrorCode& status);
    static UNormalizationCheckResult quickCheck(const UnicodeString& source, UNormalizationMode mode,
                                                int32_t options, UErrorCode& status);
    static UBool isNormalized(const UnicodeString& source, UNormalizationMode mode, UErrorCode& status);
    static UBool isNormalized(const UnicodeString& source, UNormalizationMode mode, int32_t options,
                              UErrorCode& status);
    /**
     * result := left + right, normalised across the junction and in right (left must be
     * normalised). result may be left or right. Returns result.
     */
    static UnicodeString& concatenate(const UnicodeString& left, const UnicodeString& right, UnicodeString& result,
                                      UNormalizationMode mode, int32_t options, UErrorCode& status);
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
