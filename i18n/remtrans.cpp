// The transliterator that deletes everything in its span.
#include "remtrans.h"

// Removes the characters from index.start up to index.limit in one replacement, then shortens the
// two limits that lie at or beyond the deleted span.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(RemoveTransliterator)

RemoveTransliterator::RemoveTransliterator() : Transliterator(UnicodeString(u"Any-Remove"), nullptr) {}
RemoveTransliterator::~RemoveTransliterator() = default;

RemoveTransliterator* RemoveTransliterator::clone() const { return new RemoveTransliterator(*this); }

Transliterator* RemoveTransliterator::create(const UnicodeString&, Token) { return new RemoveTransliterator(); }

void RemoveTransliterator::handleTransliterate(Replaceable& text, UTransPosition& index, UBool) const {
    text.handleReplaceBetween(index.start, index.limit, UnicodeString());
    // start stays where it is, so start 2, limit 5, contextLimit 9 become 2, 2 and 6.
    const int32_t length = index.limit - index.start;
    index.contextLimit -= length;
    index.limit -= length;
}

ORV_NAMESPACE_END
