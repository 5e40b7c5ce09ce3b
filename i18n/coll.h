/*
 * Collator: the abstract C++ collator, its factory functions and the registry through which
 * applications add collators of their own.
 *
 * Collator::createInstance asks the registry when one exists (it is made on the first
 * registration) and otherwise opens the locale's data through RuleBasedCollator. The registry
 * holds, below whatever applications register, one factory over the installed collation
 * locales; objects come out of it as clones, so each caller owns what it gets.
 */
#ifndef COLL_H
#define COLL_H

#include "colkey.h"
#include "locid.h"
#include "sortkey.h"
#include "strenum.h"
#include "stringpiece.h"
#include "ucol.h"
#include "uiter.h"
#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class UnicodeSet;
class CollatorFactory;

/** The registry's handle of one registration. */
typedef const void* URegistryKey;

class ORV_I18N_API Collator : public UObject {
public:
    enum ECollationStrength { PRIMARY = 0, SECONDARY = 1, TERTIARY = 2, QUATERNARY = 3, IDENTICAL = 15 };
    enum EComparisonResult { LESS = -1, EQUAL = 0, GREATER = 1 };

    virtual ~Collator() override;

    /** Identity here; subclasses compare their settings. */
    virtual UBool operator==(const Collator& other) const;
    virtual UBool operator!=(const Collator& other) const;
    /** A copy, or null when memory runs out. */
    virtual Collator* clone() const = 0;

    virtual EComparisonResult compare(const UnicodeString& source, const UnicodeString& target) const;
    virtual UCollationResult compare(const UnicodeString& source, const UnicodeString& target,
                                     UErrorCode& status) const = 0;
    /** The first `length` units of each (all when shorter). */
    virtual EComparisonResult compare(const UnicodeString& source, const UnicodeString& target,
                                      int32_t length) const;
    virtual UCollationResult compare(const UnicodeString& source, const UnicodeString& target, int32_t length,
                                     UErrorCode& status) const = 0;
    virtual EComparisonResult compare(const UChar* source, int32_t sourceLength, const UChar* target,
                                      int32_t targetLength) const;
    virtual UCollationResult compare(const UChar* source, int32_t sourceLength, const UChar* target,
                                     int32_t targetLength, UErrorCode& status) const = 0;
    /** U_ERR_UNSUPPORTED here. */
    virtual UCollationResult compare(UCharIterator& sIter, UCharIterator& tIter, UErrorCode& status) const;
    /** UTF-8 texts (ill-formed sequences read as U+FFFD), through the UTF-16 comparison. */
    virtual UCollationResult compareUTF8(const StringPiece& source, const StringPiece& target,
                                         UErrorCode& status) const;
    /** The sort key of a text as an object (bogus on failure). */
    virtual CollationKey& getCollationKey(const UnicodeString& source, CollationKey& key,
                                          UErrorCode& status) const = 0;
    virtual CollationKey& getCollationKey(const UChar* source, int32_t sourceLength, CollationKey& key,
                                          UErrorCode& status) const = 0;

    virtual int32_t hashCode() const = 0;
    virtual Locale getLocale(ULocDataLocaleType type, UErrorCode& status) const = 0;
    virtual ECollationStrength getStrength() const = 0;
    virtual void setStrength(ECollationStrength newStrength) = 0;
    /** U_ERR_UNSUPPORTED here. */
    virtual int32_t getReorderCodes(int32_t* dest, int32_t destCapacity, UErrorCode& status) const;
    virtual void setReorderCodes(const int32_t* reorderCodes, int32_t reorderCodesLength, UErrorCode& status);
    virtual void getVersion(UVersionInfo info) const = 0;
    virtual void setAttribute(UColAttribute attr, UColAttributeValue value, UErrorCode& status) = 0;
    virtual UColAttributeValue getAttribute(UColAttribute attr, UErrorCode& status) const = 0;
    virtual uint32_t setVariableTop(const UChar* varTop, int32_t len, UErrorCode& status) = 0;
    virtual uint32_t setVariableTop(const UnicodeString& varTop, UErrorCode& status) = 0;
    virtual void setVariableTop(uint32_t varTop, UErrorCode& status) = 0;
    virtual uint32_t getVariableTop(UErrorCode& status) const = 0;
    /** The characters the collator orders otherwise than the root; all code points here. */
    virtual UnicodeSet* getTailoredSet(UErrorCode& status) const;
    /** A copy for another thread, or null. */
    virtual Collator* safeClone() = 0;
    /** The sort key's full length; writes what fits (never an overflow). */
    virtual int32_t getSortKey(const UnicodeString& source, uint8_t* result, int32_t resultLength) const = 0;
    virtual int32_t getSortKey(const UChar* source, int32_t sourceLength, uint8_t* result,
                               int32_t resultLength) const = 0;
    /** Nothing here; RuleBasedCollator records the three locales. */
    virtual void setLocales(const Locale& requestedLocale, const Locale& validLocale, const Locale& actualLocale);

    UBool greater(const UnicodeString& source, const UnicodeString& target) const;
    UBool greaterOrEqual(const UnicodeString& source, const UnicodeString& target) const;
    UBool equals(const UnicodeString& source, const UnicodeString& target) const;

    /** The collator of the default locale, or of `locale` (see the file comment). */
    static Collator* createInstance(UErrorCode& status);
    static Collator* createInstance(const Locale& locale, UErrorCode& status);
    /** Opens the locale's data (no registry); null on failure. */
    static Collator* makeInstance(const Locale& locale, UErrorCode& status);

    /** The installed collation locales (owned by the library; valid until u_cleanup). */
    static const Locale* getAvailableLocales(int32_t& count);
    /** The registry's locales when it exists, else the installed ones; owned by the caller. */
    static StringEnumeration* getAvailableLocales();

    static UnicodeString& getDisplayName(const Locale& objectLocale, const Locale& displayLocale, UnicodeString& name);
    static UnicodeString& getDisplayName(const Locale& objectLocale, UnicodeString& name);

    static StringEnumeration* getKeywords(UErrorCode& status);
    static StringEnumeration* getKeywordValues(const char* keyword, UErrorCode& status);
    static StringEnumeration* getKeywordValuesForLocale(const char* keyword, const Locale& locale,
                                                        UBool commonlyUsed, UErrorCode& status);
    /** The locale whose collation `locale` really uses; the empty locale on failure. */
    static Locale getFunctionalEquivalent(const char* keyword, const Locale& locale, UBool& isAvailable,
                                          UErrorCode& status);
    static int32_t getBound(const uint8_t* source, int32_t sourceLength, UColBoundMode boundType,
                            uint32_t noOfLevels, uint8_t* result, int32_t resultLength, UErrorCode& status);
    /** U_ERR_UNSUPPORTED here; see RuleBasedCollator. */
    static int32_t getEquivalentReorderCodes(int32_t reorderCode, int32_t* dest, int32_t destCapacity,
                                             UErrorCode& status);

    /**
     * Registers a collator (adopted; deleted on failure) for a locale, or an application
     * factory (adopted likewise). Returns the registration, null on failure.
     */
    static URegistryKey registerInstance(Collator* toAdopt, const Locale& locale, UErrorCode& status);
    static URegistryKey registerFactory(CollatorFactory* toAdopt, UErrorCode& status);
    /** Removes a registration; false with U_ERR_ILLEGAL_ARGUMENT when nothing was ever registered. */
    static UBool unregister(URegistryKey key, UErrorCode& status);

    /**
     * For ucol_open: a collator record from the registry, or null when there is none (the C
     * interface then opens the data itself). The caller closes it with ucol_close.
     */
    static UCollator* createUCollator(const char* loc, UErrorCode* status);

protected:
    Collator();
    Collator(const Collator& other);
    Collator& operator=(const Collator& other);
};

/** An application's source of collators, registered through Collator::registerFactory. */
class ORV_I18N_API CollatorFactory : public UObject {
public:
    virtual ~CollatorFactory() override;
    /** True when the factory's locales are listed among the available ones. */
    virtual UBool visible() const;
    /** A new collator for the locale, or null. */
    virtual Collator* newCollator(const Locale& loc) = 0;
    /** The name of objectLocale in displayLocale. */
    virtual UnicodeString& getDisplayName(const Locale& objectLocale, const Locale& displayLocale,
                                          UnicodeString& result);
    /** The locale IDs served (owned by the factory, alive as long as it). */
    virtual const UnicodeString* getSupportedIDs(int32_t& count, UErrorCode& status) = 0;
};

ORV_NAMESPACE_END
#endif

#endif
