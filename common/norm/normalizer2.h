// Normalizer2: one normalisation form as an object. The instances are process-wide, immutable
// and shared by all threads; getters return them and callers never delete them.
//
// A data set ("nfc": canonical mappings, "nfkc": compatibility mappings, "nfkc_cf": NFKC_Casefold)
// combines with a mode (UNormalization2Mode) into a form:
//
//   | form   | data    | mode               |
//   | NFC    | nfc     | compose            |
//   | NFD    | nfc     | decompose          |
//   | NFKC   | nfkc    | compose            |
//   | NFKD   | nfkc    | decompose          |
//   | FCD    | nfc     | FCD                |
//   | FCC    | nfc     | compose contiguous |
//   | NFKC_Casefold | nfkc_cf | compose     |
//
// Text operations take UnicodeStrings; a bogus input, or an output that is the input itself, is
// U_ERR_ILLEGAL_ARGUMENT. The per-code-point operations never fail.
#ifndef NORMALIZER2_H
#define NORMALIZER2_H

#include "cmemory.h"
#include "unistr.h"
#include "unorm.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class Normalizer2Impl;

class ORV_COMMON_API Normalizer2 : public UObject {
public:
    ~Normalizer2() override;

    static const Normalizer2* getNFCInstance(UErrorCode& status);
    static const Normalizer2* getNFDInstance(UErrorCode& status);
    static const Normalizer2* getNFKCInstance(UErrorCode& status);
    static const Normalizer2* getNFKDInstance(UErrorCode& status);
    static const Normalizer2* getNFKCCasefoldInstance(UErrorCode& status);
    /**
     * The instance of a data set in a mode. packageName must be NULL (the data built into the
     * library); name is "nfc", "nfkc" or "nfkc_cf". Another package or name is
     * U_ERR_MISSING_RESOURCE, a NULL name or a mode out of range U_ERR_ILLEGAL_ARGUMENT.
     */
    static const Normalizer2* getInstance(const char* packageName, const char* name, UNormalization2Mode mode,
                                          UErrorCode& status);

    /** The normalised form of src (bogus on failure). */
    UnicodeString normalize(const UnicodeString& src, UErrorCode& status) const;
    /** dest := the normalised form of src; returns dest. */
    virtual UnicodeString& normalize(const UnicodeString& src, UnicodeString& dest, UErrorCode& status) const = 0;
    /** first += normalised second, across the junction; first must be normalised. */
    virtual UnicodeString& normalizeSecondAndAppend(UnicodeString& first, const UnicodeString& second,
                                                    UErrorCode& status) const = 0;
    /** first += second, both already normalised, normalising only across the junction. */
    virtual UnicodeString& append(UnicodeString& first, const UnicodeString& second, UErrorCode& status) const = 0;

    /**
     * The full decomposition of c in this data set (the NFD or NFKD of c, or NFKC_Casefold's
     * mapping decomposed): TRUE with the mapping in decomposition, or FALSE (decomposition
     * untouched) when c has none.
     */
    virtual UBool getDecomposition(UChar32 c, UnicodeString& decomposition) const = 0;
    /** The one-level mapping of the data (UnicodeData's field for nfc and nfkc). */
    virtual UBool getRawDecomposition(UChar32 c, UnicodeString& decomposition) const = 0;
    /** The primary composite of a followed by b (Hangul included), or U_SENTINEL. */
    virtual UChar32 composePair(UChar32 a, UChar32 b) const = 0;
    /** The canonical combining class of c (0 for values outside the code space). */
    virtual uint8_t getCombiningClass(UChar32 c) const = 0;

    /** Whether s is normalised (exact). */
    virtual UBool isNormalized(const UnicodeString& s, UErrorCode& status) const = 0;
    /** Yes, no, or for the compose mode maybe (then isNormalized gives the answer). */
    virtual UNormalizationCheckResult quickCheck(const UnicodeString& s, UErrorCode& status) const = 0;
    /**
     * The length of the longest prefix of s that is normalised and ends at a boundary, so that
     * the prefix followed by the normalised rest equals the normalised s.
     */
    virtual int32_t spanQuickCheckYes(const UnicodeString& s, UErrorCode& status) const = 0;

    /** Text before c never interacts with c and what follows it. */
    virtual UBool hasBoundaryBefore(UChar32 c) const = 0;
    /** Text after c never interacts with c and what precedes it. */
    virtual UBool hasBoundaryAfter(UChar32 c) const = 0;
    /** c is unchanged by normalisation in any context (both boundaries, maps to itself). */
    virtual UBool isInert(UChar32 c) const = 0;
};

/** The built-in instances by form, for code that names the form rather than data and mode. */
class ORV_COMMON_API Normalizer2Factory {
public:
    Normalizer2Factory() = delete;
    static const Normalizer2* getNFCInstance(UErrorCode& status);
    static const Normalizer2* getNFDInstance(UErrorCode& status);
    static const Normalizer2* getNFKCInstance(UErrorCode& status);
    static const Normalizer2* getNFKDInstance(UErrorCode& status);
    static const Normalizer2* getFCDInstance(UErrorCode& status);
    static const Normalizer2* getFCCInstance(UErrorCode& status);
    static const Normalizer2* getNFKCCasefoldInstance(UErrorCode& status);
    /** A normaliser that changes nothing (UNORM_NONE). */
    static const Normalizer2* getNoopInstance(UErrorCode& status);
    /** The instance for an older mode (UNORM_NONE..UNORM_FCD); another is U_ERR_ILLEGAL_ARGUMENT. */
    static const Normalizer2* getInstance(UNormalizationMode mode, UErrorCode& status);
    /** The algorithms over the canonical data, for code that reads the tables directly. */
    static const Normalizer2Impl* getNFCImpl(UErrorCode& status);
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
