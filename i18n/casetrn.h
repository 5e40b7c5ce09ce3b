// Case-mapping transliterators: full lower and upper case (and, in titletrn.h, title case)
// through the common case-mapping functions, which look at the neighbouring characters through
// a context iterator bounded by [contextStart, contextLimit). In incremental mode a mapping
// that needed to look past the limit waits for more text.
#ifndef CASETRN_H
#define CASETRN_H

#include "translit.h"
#include "ucase.h"

/** The walk the case-mapping functions make over the text around one code point. */
typedef struct UCaseContext {
    void* p;  // the Replaceable
    int32_t start, index, limit;
    int32_t cpStart, cpLimit;
    int8_t dir;
    int8_t hitLimit;
} UCaseContext;

/** The UCaseContextIterator over a UCaseContext whose p is a Replaceable. */
ORV_CAPI UChar32 utrans_rep_caseContextIterator(void* context, int8_t dir);

ORV_NAMESPACE_BEGIN

typedef int32_t UCaseMapFull(const UCaseProps* csp, UChar32 c, UCaseContextIterator* iter, void* context,
                             const UChar** pString, const char* locale, int32_t* locCache);

class ORV_I18N_API CaseMapTransliterator : public Transliterator {
public:
    ~CaseMapTransliterator() override;
    CaseMapTransliterator* clone() const override = 0;
    UClassID getDynamicClassID() const override = 0;

protected:
    CaseMapTransliterator(const UnicodeString& id, UCaseMapFull* map);
    CaseMapTransliterator(const CaseMapTransliterator&) = default;
    void handleTransliterate(Replaceable& text, UTransPosition& offsets, UBool isIncremental) const override;

    const UCaseProps* fCsp;
    UCaseMapFull* fMap;
};

class ORV_I18N_API LowercaseTransliterator : public CaseMapTransliterator {
public:
    LowercaseTransliterator();
    LowercaseTransliterator* clone() const override;
    ORV_DECLARE_RTTI
};

class ORV_I18N_API UppercaseTransliterator : public CaseMapTransliterator {
public:
    UppercaseTransliterator();
    UppercaseTransliterator* clone() const override;
    ORV_DECLARE_RTTI
};

ORV_NAMESPACE_END

#endif
