/*
 * RuleBasedCollator: the C++ collator over a collator record (UCollator).
 *
 * The object either owns its record or aliases one it was given. Every setter first makes sure
 * the record is its own (checkOwned: an alias is replaced by a safe clone it owns), so that an
 * alias never changes the record it borrowed. The rule text is a read-only alias of the
 * record's rules, re-aimed whenever the record changes.
 */
#ifndef TBLCOLL_H
#define TBLCOLL_H

#include "coleitr.h"
#include "coll.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API RuleBasedCollator : public Collator {
public:
    /** The collator of a locale's data (the root, with U_WARN_USING_DEFAULT, when it cannot be opened). */
    RuleBasedCollator(const Locale& desiredLocale, UErrorCode& status);
    /**
     * From tailoring rules. The strength is tertiary unless given (a strength option in the
     * rules is overridden) and the normalisation mode the rules' unless given (COLL_ON,
     * COLL_OFF, or COLL_DEFAULT for the rules' own). A syntax error is U_ERR_INVALID_FORMAT.
     */
    RuleBasedCollator(const UnicodeString& rules, UErrorCode& status);
    RuleBasedCollator(const UnicodeString& rules, ECollationStrength collationStrength, UErrorCode& status);
    RuleBasedCollator(const UnicodeString& rules, UColAttributeValue decompositionMode, UErrorCode& status);
    RuleBasedCollator(const UnicodeString& rules, ECollationStrength collationStrength,
                      UColAttributeValue decompositionMode, UErrorCode& status);
    /** Over a binary image (as cloneBinary writes it; kept, not copied) and a base collator. */
    RuleBasedCollator(const uint8_t* bin, int32_t length, const RuleBasedCollator* base, UErrorCode& status);
    RuleBasedCollator(const RuleBasedCollator& other);
    virtual ~RuleBasedCollator() override;
    RuleBasedCollator& operator=(const RuleBasedCollator& other);

    /** Same object, or the same class and ucol_equals. */
    virtual UBool operator==(const Collator& other) const override;
    virtual Collator* clone() const override;

    using Collator::compare;
    virtual UCollationResult compare(const UnicodeString& source, const UnicodeString& target,
                                     UErrorCode& status) const override;
    virtual UCollationResult compare(const UnicodeString& source, const UnicodeString& target, int32_t length,
                                     UErrorCode& status) const override;
    virtual UCollationResult compare(const UChar* source, int32_t sourceLength, const UChar* target,
                                     int32_t targetLength, UErrorCode& status) const override;
    virtual UCollationResult compare(UCharIterator& sIter, UCharIterator& tIter, UErrorCode& status) const override;
    virtual UCollationResult compareUTF8(const StringPiece& source, const StringPiece& target,
                                         UErrorCode& status) const override;
    virtual CollationKey& getCollationKey(const UnicodeString& source, CollationKey& key,
                                          UErrorCode& status) const override;
    virtual CollationKey& getCollationKey(const UChar* source, int32_t sourceLength, CollationKey& key,
                                          UErrorCode& status) const override;

    /** Element iterators over a text, for this collator (which must outlive them). */
    CollationElementIterator* createCollationElementIterator(const UnicodeString& source) const;
    CollationElementIterator* createCollationElementIterator(const CharacterIterator& source) const;

    virtual int32_t hashCode() const override;
    virtual Locale getLocale(ULocDataLocaleType type, UErrorCode& status) const override;
    virtual void setLocales(const Locale& requestedLocale, const Locale& validLocale,
                            const Locale& actualLocale) override;

    /** The tailoring rules (aliasing the record; empty when there are none). */
    const UnicodeString& getRules() const;
    /** The tailoring rules, or with COLL_FULL_RULES the root rules followed by them. */
    void getRules(UColRuleOption delta, UnicodeString& buffer);
    /** The image (ucol_cloneRuleData) in a new heap block the caller frees with uprv_free. */
    uint8_t* cloneRuleData(int32_t& length, UErrorCode& status);
    int32_t cloneBinary(uint8_t* buffer, int32_t capacity, UErrorCode& status);
    /** The longest expansion that ends with the element `order`. */
    int32_t getMaxExpansion(int32_t order) const;
    virtual void getVersion(UVersionInfo info) const override;

    virtual ECollationStrength getStrength() const override;
    virtual void setStrength(ECollationStrength newStrength) override;
    virtual void setAttribute(UColAttribute attr, UColAttributeValue value, UErrorCode& status) override;
    virtual UColAttributeValue getAttribute(UColAttribute attr, UErrorCode& status) const override;
    virtual uint32_t setVariableTop(const UChar* varTop, int32_t len, UErrorCode& status) override;
    virtual uint32_t setVariableTop(const UnicodeString& varTop, UErrorCode& status) override;
    virtual void setVariableTop(uint32_t varTop, UErrorCode& status) override;
    virtual uint32_t getVariableTop(UErrorCode& status) const override;
    virtual int32_t getReorderCodes(int32_t* dest, int32_t destCapacity, UErrorCode& status) const override;
    virtual void setReorderCodes(const int32_t* reorderCodes, int32_t reorderCodesLength,
                                 UErrorCode& status) override;
    static int32_t getEquivalentReorderCodes(int32_t reorderCode, int32_t* dest, int32_t destCapacity,
                                             UErrorCode& status);

    /** The characters and strings the rules tailor (owned by the caller). */
    virtual UnicodeSet* getTailoredSet(UErrorCode& status) const override;
    virtual Collator* safeClone() override;
    virtual int32_t getSortKey(const UnicodeString& source, uint8_t* result, int32_t resultLength) const override;
    virtual int32_t getSortKey(const UChar* source, int32_t sourceLength, uint8_t* result,
                               int32_t resultLength) const override;

    /** The record (still the object's). */
    const UCollator* getUCollator() const { return ucollator_; }

    ORV_DECLARE_RTTI

private:
    friend class Collator;
    friend class StringSearch;  // keeps a write-through alias of its search's collator

    RuleBasedCollator() {}

    // Adopts (or, for a write-through alias, borrows) a record and aims the rule text at it.
    void setUCollator(UCollator* collator, UBool owned, UBool writeThrough);
    void setRuleStringFromCollator();
    void construct(const UnicodeString& rules, UColAttributeValue strength, UColAttributeValue mode,
                   UErrorCode& status);
    void checkOwned();
    // Hands the record to the caller (ucol_open through the registry): it stops being ours.
    UCollator* detachUCollator();

    UBool dataIsOwned_ = FALSE;
    UBool isWriteThroughAlias_ = FALSE;
    UCollator* ucollator_ = nullptr;
    UnicodeString urulestring_;
};

ORV_NAMESPACE_END
#endif

#endif
