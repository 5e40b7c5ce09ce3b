// RemoveTransliterator: deletes the text it is given (Any-Remove); its inverse is Any-Null.
#ifndef REMTRANS_H
#define REMTRANS_H

#include "translit.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API RemoveTransliterator : public Transliterator {
public:
    RemoveTransliterator();
    ~RemoveTransliterator() override;
    RemoveTransliterator* clone() const override;
    /** The registry's factory for Any-Remove. */
    static Transliterator* create(const UnicodeString& ID, Token context);
    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offset, UBool incremental) const override;
};

ORV_NAMESPACE_END

#endif
