// TransliterationRule: one compiled rule — ante context, key and post context as one pattern
// string (matched by StringMatchers over its slices), anchors, the output replacer and the
// capture segments its output may refer to.
#ifndef RBT_RULE_H
#define RBT_RULE_H

#include "unifunct.h"
#include "unimatch.h"
#include "unistr.h"
#include "utrans.h"

ORV_NAMESPACE_BEGIN

class Replaceable;
class StringMatcher;
class TransliterationRuleData;
class UnicodeSet;

class TransliterationRule : public UMemory {
public:
    enum { ANCHOR_START = 1, ANCHOR_END = 2 };

    /**
     * input is ante + key + post; anteContextPos < 0: no ante context; postContextPos < 0: the
     * key runs to the end; cursorPosition < 0: after the output. segs (adopted array, elements
     * owned by the data) are the capture segments in number order.
     */
    TransliterationRule(const UnicodeString& input, int32_t anteContextPos, int32_t postContextPos,
                        const UnicodeString& outputStr, int32_t cursorPosition, int32_t cursorOffset,
                        UnicodeFunctor** segs, int32_t segsCount, UBool anchorStart, UBool anchorEnd,
                        const TransliterationRuleData* data, UErrorCode& status);
    TransliterationRule(TransliterationRule& other);
    ~TransliterationRule();

    TransliterationRule* clone();

    int32_t getContextLength() const;
    /** Low byte of the first key (or post-context) character, -1 when it is a set or absent. */
    int16_t getIndexValue() const;
    UBool matchesIndexValue(uint8_t v) const;
    /** True when this rule would always fire first wherever r2 could. */
    UBool masks(const TransliterationRule& r2) const;
    UMatchDegree matchAndReplace(Replaceable& text, UTransPosition& pos, UBool incremental) const;
    /** Appends the rule's text form. */
    UnicodeString& toRule(UnicodeString& pat, UBool escapeUnprintable) const;
    void addSourceSetTo(UnicodeSet& toUnionTo) const;
    void addTargetSetTo(UnicodeSet& toUnionTo) const;
    /** Re-points the rule at d (after the data was copied). */
    void setData(const TransliterationRuleData* d);

private:
    StringMatcher* anteContext;
    StringMatcher* key;
    StringMatcher* postContext;
    UnicodeFunctor* output;
    UnicodeString pattern;
    UnicodeFunctor** segments;
    int32_t segmentsCount;
    int32_t anteContextLength;
    int32_t keyLength;
    int8_t flags;
    const TransliterationRuleData* data;

    TransliterationRule& operator=(const TransliterationRule&) = delete;
};

ORV_NAMESPACE_END

#endif
