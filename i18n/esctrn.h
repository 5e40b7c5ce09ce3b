// EscapeTransliterator: writes each code point (or UTF-16 unit) as an escape — prefix, digits
// in a radix padded to a minimum, suffix — in the Unicode, Java, C, XML, XML10 and Perl forms.
#ifndef ESCTRN_H
#define ESCTRN_H

#include "translit.h"

ORV_NAMESPACE_BEGIN

class TransliteratorRegistry;

class ORV_I18N_API EscapeTransliterator : public Transliterator {
public:
    /** supplementalHandler (adopted, may be null) writes code points above U+FFFF. */
    EscapeTransliterator(const UnicodeString& ID, const UnicodeString& prefix, const UnicodeString& suffix,
                         int32_t radix, int32_t minDigits, UBool grokSupplementals,
                         EscapeTransliterator* adoptedSupplementalHandler);
    EscapeTransliterator(const EscapeTransliterator& o);
    ~EscapeTransliterator() override;
    EscapeTransliterator* clone() const override;

    /** Puts the seven Any-Hex IDs into the registry (called while it is being built). */
    static void registerIDs(TransliteratorRegistry& registry, UErrorCode& status);

    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offset, UBool isIncremental) const override;

private:
    UnicodeString prefix;
    UnicodeString suffix;
    int32_t radix;
    int32_t minDigits;
    UBool grokSupplementals;
    EscapeTransliterator* supplementalHandler;
};

ORV_NAMESPACE_END

#endif
