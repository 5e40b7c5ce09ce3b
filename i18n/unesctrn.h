// UnescapeTransliterator: reads escapes back into characters, by a table of accepted forms
// (prefix, suffix, radix, minimum and maximum digits). In incremental mode an escape cut short
// by the end of the text waits for the rest.
#ifndef UNESCTRN_H
#define UNESCTRN_H

#include "translit.h"

ORV_NAMESPACE_BEGIN

class TransliteratorRegistry;

class ORV_I18N_API UnescapeTransliterator : public Transliterator {
public:
    /**
     * spec: records of (prefixLength, suffixLength, radix, minDigits, maxDigits, prefix units,
     * suffix units), ended by 0xFFFF; copied.
     */
    UnescapeTransliterator(const UnicodeString& ID, const UChar* spec);
    UnescapeTransliterator(const UnescapeTransliterator& o);
    ~UnescapeTransliterator() override;
    UnescapeTransliterator* clone() const override;

    static void registerIDs(TransliteratorRegistry& registry, UErrorCode& status);

    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offset, UBool isIncremental) const override;

private:
    UChar* spec;
};

ORV_NAMESPACE_END

#endif
