// UnicodeNameTransliterator (Any-Name): each character becomes \N{ its extended name }.
#ifndef UNI2NAME_H
#define UNI2NAME_H

#include "translit.h"

// Declares a transliterator whose work is done in the handleTransliterate override, while the
// optional filter given to the constructor is passed on to the Transliterator base class.
ORV_NAMESPACE_BEGIN

class ORV_I18N_API UnicodeNameTransliterator : public Transliterator {
public:
    explicit UnicodeNameTransliterator(UnicodeFilter* adoptedFilter = nullptr);
    ~UnicodeNameTransliterator() override;
    UnicodeNameTransliterator* clone() const override;
    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offset, UBool isIncremental) const override;
};

ORV_NAMESPACE_END

#endif
