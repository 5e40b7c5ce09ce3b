// The parsed form of plural rules and the parser that builds it (plurrule.cpp).
//
// A RuleChain per rule, in description order; its condition is a list of OrConstraints
// (alternatives), each a list of AndConstraints that must all hold. Lists are singly linked
// and freed and copied iteratively, so that a description of any length never recurses.
//
// An AndConstraint is one relation "OPERAND [mod M] OPERATOR RANGES". The first range lives in
// rangeLow/rangeHigh, exactly as the classic dialect fills them (-1 when absent; rangeHigh -1
// for "is", INT32_MAX after "in"/"within" until a second number replaces it); ranges after a
// comma go to moreRanges as (low, high) pairs.
#ifndef PLURRULE_IMPL_H
#define PLURRULE_IMPL_H

#include "plurrule.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

enum PluralOperand : int8_t {
    PLURAL_OPERAND_N,
    PLURAL_OPERAND_I,
    PLURAL_OPERAND_F,
    PLURAL_OPERAND_T,
    PLURAL_OPERAND_V,
    PLURAL_OPERAND_W,
    PLURAL_OPERAND_E
};

class AndConstraint : public UMemory {
public:
    enum RuleOp { NONE, MOD };

    AndConstraint();
    ~AndConstraint();  // frees moreRanges only; the list owner frees `next`
    AndConstraint(const AndConstraint&) = delete;
    AndConstraint& operator=(const AndConstraint&) = delete;

    /** A copy of this node alone (next = null); null when memory runs out. */
    AndConstraint* copyNode() const;
    /** Adds a (low, high) pair after the first range; false when memory runs out. */
    UBool addRange(int64_t low, int64_t high);

    UBool isFulfilled(const PluralOperands& number) const;
    /**
     * Whether the relation alone allows only finitely many values of its operand: a positive
     * relation without modulus that names a value ("n is 1", "n in 2..4", "i = 0,1").
     */
    UBool bounds() const;
    /** The largest value bounds() allows; meaningful only when bounds(). */
    int64_t largestValue() const;
    /** The repeat limit: max(limit, the modulus or else the largest value named). */
    int64_t updateRepeatLimit(int64_t limit) const;

    RuleOp op;
    int64_t opNum;
    int64_t rangeLow;
    int64_t rangeHigh;
    UBool notIn;
    UBool integerOnly;
    AndConstraint* next;

    PluralOperand operand;
    /** Classic relations on n see the signed number; CLDR's see its absolute value. */
    UBool signedValue;
    int64_t* moreRanges;
    int32_t moreRangeCount;
};

class OrConstraint : public UMemory {
public:
    OrConstraint() : childNode(nullptr), next(nullptr) {}
    ~OrConstraint();  // frees its AndConstraints; the list owner frees `next`
    OrConstraint(const OrConstraint&) = delete;
    OrConstraint& operator=(const OrConstraint&) = delete;

    /** A copy of this alternative (its AndConstraints, next = null); null when memory runs out. */
    OrConstraint* copyNode() const;
    /** Appends an empty AndConstraint; null when memory runs out. */
    AndConstraint* add();
    UBool isFulfilled(const PluralOperands& number) const;
    /** Whether the alternative allows only finitely many numbers; *largest gets a bound of n. */
    UBool isLimited(double* largest) const;

    AndConstraint* childNode;
    OrConstraint* next;
};

class RuleChain : public UMemory {
public:
    RuleChain();
    ~RuleChain();  // frees its condition and samples; the list owner frees `next`
    RuleChain(const RuleChain&) = delete;
    RuleChain& operator=(const RuleChain&) = delete;

    /** A deep copy of the whole list from this node on; null when memory runs out. */
    RuleChain* copyList() const;
    /** Frees the list from `head` on. */
    static void deleteList(RuleChain* head);
    /** Computes repeatLimit of every node, from the end of the list back. */
    static void setRepeatLimits(RuleChain* head);

    UBool isFulfilled(const PluralOperands& number) const;
    /** Every alternative is limited; *largest gets a bound of the values of n. */
    UBool isLimited(double* largest) const;
    /** Appends a sample; false when memory runs out. */
    UBool addSample(const PluralOperands& value);

    UnicodeString keyword;
    OrConstraint* ruleHeader;
    RuleChain* next;
    int64_t repeatLimit;

    /** Sample lists of the rule ("@integer", then "@decimal"), expanded. */
    PluralOperands* samples;
    int32_t sampleCount;
    int32_t sampleCapacity;
    UBool hasSampleList;
    /** The lists end in "…", or were cut at the expansion limit: not every value is listed. */
    UBool samplesOpen;
};

/** The description parser. Not reentrant; one parse per object. */
class RuleParser : public UMemory {
public:
    /** Values of a sample list expanded per rule, at most; the rest make the list open. */
    static constexpr int32_t kMaxSamplesPerRule = 512;

    /**
     * Parses `description` (already lower-cased) into a new rule list (*result; null for an
     * empty description). On failure *result stays null, and parseError (when given) gets the
     * offset of the offending token and its context.
     */
    static void parse(const UnicodeString& description, RuleChain** result, UParseError* parseError,
                      UErrorCode& status);
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
