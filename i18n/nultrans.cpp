// The transliterator that changes nothing.
#include "nultrans.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(NullTransliterator)

NullTransliterator::NullTransliterator() : Transliterator(UnicodeString(u"Any-Null"), nullptr) {}
NullTransliterator::~NullTransliterator() = default;

NullTransliterator* NullTransliterator::clone() const { return new NullTransliterator(*this); }

void NullTransliterator::handleTransliterate(Replaceable&, UTransPosition& offset, UBool) const {
    // Moving start to limit reports the whole range as done. Were start left alone, the range
    // would look as if it still waited to be transliterated.
    offset.start = offset.limit;
}

ORV_NAMESPACE_END
