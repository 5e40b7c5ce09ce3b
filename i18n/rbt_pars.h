// TransliteratorParser: compiles rule text. Statements alternate between runs of "::ID"
// lines (ID blocks, kept as canonical ID text) and runs of rules (each run compiled into one
// TransliterationRuleData). Inside a rule every set, segment, quantifier, function call and
// segment reference becomes one private-use placeholder character whose functor the data
// looks up; variables are expanded as text where they stand. The parser owns everything it
// builds until the caller takes the blocks; the first error stops it at the next statement.
#ifndef RBT_PARS_H
#define RBT_PARS_H

#include <map>
#include <vector>

#include "parseerr.h"
#include "unistr.h"
#include "utrans.h"

ORV_NAMESPACE_BEGIN

class ParseData;
class RuleHalf;
class StringMatcher;
class TransliterationRuleData;
class UnicodeFunctor;
class UnicodeSet;
class ParsePosition;

class ORV_I18N_API TransliteratorParser : public UMemory {
public:
    TransliteratorParser();
    ~TransliteratorParser();

    /** Parses rules in direction; the error record is filled on failure. */
    void parse(const UnicodeString& rules, UTransDirection direction, UParseError& parseError, UErrorCode& status);

    /** The rule blocks in application order; a caller that takes one sets its slot to null. */
    std::vector<TransliterationRuleData*>& dataBlocks() { return dataVector; }
    /** The ID blocks, each canonical IDs followed by ";". */
    std::vector<UnicodeString>& idBlocks() { return idBlockVector; }
    const UnicodeSet* compoundFilter() const { return compoundFilter_; }
    UnicodeSet* orphanCompoundFilter();

private:
    friend class ParseData;
    friend class RuleHalf;

    void parseRules(const UnicodeString& rules, UTransDirection direction, UErrorCode& status);
    int32_t parseRule(const UnicodeString& rule, int32_t pos, int32_t limit, UErrorCode& status);
    void setVariableRange(int32_t start, int32_t end, UErrorCode& status);
    UBool checkVariableRange(UChar32 ch) const;
    UBool resemblesPragma(const UnicodeString& rule, int32_t pos, int32_t limit);
    int32_t parsePragma(const UnicodeString& rule, int32_t pos, int32_t limit, UErrorCode& status);
    int32_t syntaxError(UErrorCode parseErrorCode, const UnicodeString& rule, int32_t start, UErrorCode& status);
    UChar parseSet(const UnicodeString& rule, ParsePosition& pos, UErrorCode& status);
    UChar generateStandInFor(UnicodeFunctor* adopted, UErrorCode& status);
    UChar getSegmentStandin(int32_t seg, UErrorCode& status);
    void setSegmentObject(int32_t seg, StringMatcher* adopted, UErrorCode& status);
    UChar getDotStandIn(UErrorCode& status);
    void appendVariableDef(const UnicodeString& name, UnicodeString& buf, UErrorCode& status);
    void closeDataBlock(UErrorCode& status);
    void clear();

    std::vector<TransliterationRuleData*> dataVector;
    std::vector<UnicodeString> idBlockVector;
    std::vector<UnicodeFunctor*> variablesVector;  // owned until handed to the blocks
    std::map<UnicodeString, UnicodeString> variableNames;
    UnicodeSet* compoundFilter_;
    TransliterationRuleData* curData;
    UTransDirection direction;
    UParseError parseError;
    ParseData* parseData;
    UnicodeString segmentStandins;
    std::vector<StringMatcher*> segmentObjects;  // not owned
    int32_t variableBase;  // the base in use once placeholders exist
    int32_t variableNext;
    int32_t variableLimit;
    UnicodeString undefinedVariableName;
    int32_t dotStandIn;
    int32_t depth;  // nesting of segments and function arguments

    TransliteratorParser(const TransliteratorParser&) = delete;
    TransliteratorParser& operator=(const TransliteratorParser&) = delete;
};

ORV_NAMESPACE_END

#endif
