// StringMatcher: a run of literal units and placeholders matched against text, forwards for
// keys and post contexts, backwards for ante contexts. With a segment number it is a capture
// segment: it remembers where it matched and, as a replacer, reproduces that text ($n).
#ifndef STRMATCH_H
#define STRMATCH_H

#include "unifunct.h"
#include "unimatch.h"
#include "unirepl.h"
#include "unistr.h"

ORV_NAMESPACE_BEGIN

class TransliterationRuleData;

class StringMatcher : public UnicodeFunctor, public UnicodeMatcher, public UnicodeReplacer {
public:
    /** Matches theString[start, limit); segmentNum 0 for a plain matcher, n for segment n. */
    StringMatcher(const UnicodeString& theString, int32_t start, int32_t limit, int32_t segmentNum,
                  const TransliterationRuleData& data);
    StringMatcher(const StringMatcher& o);
    ~StringMatcher() override;

    StringMatcher* clone() const override;
    UnicodeMatcher* toMatcher() const override;
    UnicodeReplacer* toReplacer() const override;
    void setData(const TransliterationRuleData* d) override;

    UMatchDegree matches(const Replaceable& text, int32_t& offset, int32_t limit, UBool incremental) override;
    UnicodeString& toPattern(UnicodeString& result, UBool escapeUnprintable = FALSE) const override;
    UBool matchesIndexValue(uint8_t v) const override;
    void addMatchSetTo(UnicodeSet& toUnionTo) const override;

    int32_t replace(Replaceable& text, int32_t start, int32_t limit, int32_t& cursor) override;
    UnicodeString& toReplacerPattern(UnicodeString& result, UBool escapeUnprintable) const override;
    void addReplacementSetTo(UnicodeSet& toUnionTo) const override;

    /** True for a plain matcher of two or more literal code points (written back quoted). */
    UBool isLiteralRun() const;
    const UnicodeString& literalText() const { return pattern; }

    /** Forgets the last match (before each rule attempt). */
    void resetMatch() { matchStart = matchLimit = -1; }

    ORV_DECLARE_RTTI

private:
    UnicodeString pattern;
    const TransliterationRuleData* data;
    int32_t segmentNumber;
    int32_t matchStart;
    int32_t matchLimit;
};

ORV_NAMESPACE_END

#endif
