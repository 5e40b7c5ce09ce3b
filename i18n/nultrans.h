// NullTransliterator: leaves text as it is (Any-Null). Also what an empty rule text compiles to.
#ifndef NULTRANS_H
#define NULTRANS_H

#include "translit.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API NullTransliterator : public Transliterator {
public:
    NullTransliterator();
    ~NullTransliterator() override;
    NullTransliterator* clone() const override;
    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offset, UBool incremental) const override;
};

ORV_NAMESPACE_END

#endif
