// StringReplacer: the output side of a rule — literal text mixed with placeholders for
// segment references and function calls — and where it puts the cursor. Output without
// replacers is written with one replace call; otherwise it is built in a scratch area past
// the end of the text (so that copies keep the styles of the text) and moved into place.
#ifndef STRREPL_H
#define STRREPL_H

#include "unifunct.h"
#include "unirepl.h"
#include "unistr.h"

ORV_NAMESPACE_BEGIN

class TransliterationRuleData;

class StringReplacer : public UnicodeFunctor, public UnicodeReplacer {
public:
    /** With a cursor at cursorPos (negative: before the output; beyond its length: after it). */
    StringReplacer(const UnicodeString& theOutput, int32_t theCursorPos, const TransliterationRuleData* theData);
    /** Without a cursor. */
    StringReplacer(const UnicodeString& theOutput, const TransliterationRuleData* theData);
    StringReplacer(const StringReplacer& other);
    ~StringReplacer() override;

    StringReplacer* clone() const override;
    UnicodeReplacer* toReplacer() const override;
    void setData(const TransliterationRuleData* d) override;

    int32_t replace(Replaceable& text, int32_t start, int32_t limit, int32_t& cursor) override;
    UnicodeString& toReplacerPattern(UnicodeString& result, UBool escapeUnprintable) const override;
    void addReplacementSetTo(UnicodeSet& toUnionTo) const override;

    ORV_DECLARE_RTTI

private:
    UnicodeString output;
    int32_t cursorPos;
    UBool hasCursor;
    UBool isComplex;  // takes the scratch-area path; cleared once it finds no replacer
    const TransliterationRuleData* data;
};

ORV_NAMESPACE_END

#endif
