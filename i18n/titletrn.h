// TitlecaseTransliterator: the first cased letter of each word in title case, the rest in
// lower case; a word starts after an uncased, non-ignorable character. Looks back up to two
// units before start to decide how the span begins.
#ifndef TITLETRN_H
#define TITLETRN_H

#include "casetrn.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API TitlecaseTransliterator : public CaseMapTransliterator {
public:
    TitlecaseTransliterator();
    TitlecaseTransliterator* clone() const override;
    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offsets, UBool isIncremental) const override;
};

ORV_NAMESPACE_END

#endif
