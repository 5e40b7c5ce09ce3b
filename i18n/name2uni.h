// NameUnicodeTransliterator (Name-Any): \N{name} becomes the character it names; white space
// inside the braces is loose (runs collapse, ends are dropped). Unknown names stay as text.
#ifndef NAME2UNI_H
#define NAME2UNI_H

#include "translit.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API NameUnicodeTransliterator : public Transliterator {
public:
    explicit NameUnicodeTransliterator(UnicodeFilter* adoptedFilter = nullptr);
    NameUnicodeTransliterator(const NameUnicodeTransliterator& o);
    ~NameUnicodeTransliterator() override;
    NameUnicodeTransliterator* clone() const override;
    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offset, UBool isIncremental) const override;

private:
    UnicodeSet legal;
};

ORV_NAMESPACE_END

#endif
