// Escapes (see esctrn.h).
#include "esctrn.h"

#include "orvutility.h"
#include "transreg.h"
#include "utf16.h"

// Replaces the text between start and limit in place with numeric escapes, one per code point or
// one per UTF-16 unit. The factory functions fix the prefix, suffix, radix and minimum digits of
// each form, and registerIDs ties them to their IDs. A transliterator may own a second one, whose
// settings are used for code points above U+FFFF. Its own transliteration method is not called for
// that; the outer loop reads its fields directly.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(EscapeTransliterator)

namespace {

Transliterator* createEscUnicode(const UnicodeString& ID, Transliterator::Token) {
    return new EscapeTransliterator(ID, UnicodeString(u"U+"), UnicodeString(), 16, 4, TRUE, nullptr);
}
// Works on UTF-16 units, so a code point above U+FFFF comes out as two escapes, one for each
// surrogate.
Transliterator* createEscJava(const UnicodeString& ID, Transliterator::Token) {
    return new EscapeTransliterator(ID, UnicodeString(u"\\u"), UnicodeString(), 16, 4, FALSE, nullptr);
}
// Uses four digits up to U+FFFF and eight above: U+0041 ends in 0041, while U+10400 ends in
// 00010400. The outer object adopts the supplemental handler and deletes it.
Transliterator* createEscC(const UnicodeString& ID, Transliterator::Token) {
    EscapeTransliterator* supplementals =
        new EscapeTransliterator(UnicodeString(), UnicodeString(u"\\U"), UnicodeString(), 16, 8, TRUE, nullptr);
    if (supplementals == nullptr) return nullptr;
    return new EscapeTransliterator(ID, UnicodeString(u"\\u"), UnicodeString(), 16, 4, TRUE, supplementals);
}
Transliterator* createEscXML(const UnicodeString& ID, Transliterator::Token) {
    // A minimum of one digit means no padding: U+0041 becomes &#x41; and the suffix marks where
    // the number ends.
    return new EscapeTransliterator(ID, UnicodeString(u"&#x"), UnicodeString(u";"), 16, 1, TRUE, nullptr);
}
Transliterator* createEscXML10(const UnicodeString& ID, Transliterator::Token) {
    return new EscapeTransliterator(ID, UnicodeString(u"&#"), UnicodeString(u";"), 10, 1, TRUE, nullptr);
}
Transliterator* createEscPerl(const UnicodeString& ID, Transliterator::Token) {
    return new EscapeTransliterator(ID, UnicodeString(u"\\x{"), UnicodeString(u"}"), 16, 1, TRUE, nullptr);
}

}  // namespace

void EscapeTransliterator::registerIDs(TransliteratorRegistry& registry, UErrorCode& status) {
    const Transliterator::Token t = integerToken(0);
    registry.put(UnicodeString(u"Any-Hex/Unicode"), createEscUnicode, t, TRUE, status);
    registry.put(UnicodeString(u"Any-Hex/Java"), createEscJava, t, TRUE, status);
    registry.put(UnicodeString(u"Any-Hex/C"), createEscC, t, TRUE, status);
    registry.put(UnicodeString(u"Any-Hex/XML"), createEscXML, t, TRUE, status);
    registry.put(UnicodeString(u"Any-Hex/XML10"), createEscXML10, t, TRUE, status);
    registry.put(UnicodeString(u"Any-Hex/Perl"), createEscPerl, t, TRUE, status);
    // The plain ID gives the same output as the Java form.
    registry.put(UnicodeString(u"Any-Hex"), createEscJava, t, TRUE, status);
}

EscapeTransliterator::EscapeTransliterator(const UnicodeString& newID, const UnicodeString& _prefix,
                                           const UnicodeString& _suffix, int32_t _radix, int32_t _minDigits,
                                           UBool _grokSupplementals, EscapeTransliterator* adoptedSupplementalHandler)
    : Transliterator(newID, nullptr),
      prefix(_prefix),
      suffix(_suffix),
      radix(_radix),
      minDigits(_minDigits),
      grokSupplementals(_grokSupplementals),
      supplementalHandler(adoptedSupplementalHandler) {}

// The handler is copied deeply because each object deletes its own in the destructor; a shared
// pointer would be freed twice.
EscapeTransliterator::EscapeTransliterator(const EscapeTransliterator& o)
    : Transliterator(o),
      prefix(o.prefix),
      suffix(o.suffix),
      radix(o.radix),
      minDigits(o.minDigits),
      grokSupplementals(o.grokSupplementals),
      supplementalHandler(o.supplementalHandler != nullptr ? new EscapeTransliterator(*o.supplementalHandler)
                                                           : nullptr) {}

EscapeTransliterator::~EscapeTransliterator() { delete supplementalHandler; }

EscapeTransliterator* EscapeTransliterator::clone() const {
    EscapeTransliterator* copy = new EscapeTransliterator(*this);
    // The copy constructor cannot report a failed handler allocation, so a copy lacking a handler
    // that this object has is discarded. Otherwise it would write supplementary code points in the
    // wrong form.
    if (copy != nullptr && supplementalHandler != nullptr && copy->supplementalHandler == nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// The incremental flag is ignored because each character is converted without looking at its
// neighbours, so the whole range is always finished.
void EscapeTransliterator::handleTransliterate(Replaceable& text, UTransPosition& pos, UBool) const {
    int32_t start = pos.start;
    int32_t limit = pos.limit;
    UnicodeString buf(prefix);
    const int32_t prefixLen = prefix.length();
    UBool redoPrefix = FALSE;
    while (start < limit) {
        const int32_t c = grokSupplementals ? text.char32At(start) : text.charAt(start);
        const int32_t charLen = grokSupplementals ? U16_LENGTH(c) : 1;
        if ((c & 0xFFFF0000) != 0 && supplementalHandler != nullptr) {
            buf.remove();
            buf.append(supplementalHandler->prefix);
            ORV_Utility::appendNumber(buf, c, supplementalHandler->radix, supplementalHandler->minDigits);
            buf.append(supplementalHandler->suffix);
            redoPrefix = TRUE;
        } else {
            // The buffer normally still begins with this object's prefix and is only cut back to
            // it. After a supplemental escape it holds the other prefix and must be rebuilt.
            if (redoPrefix) {
                buf.remove();
                buf.append(prefix);
                redoPrefix = FALSE;
            } else {
                buf.truncate(prefixLen);
            }
            ORV_Utility::appendNumber(buf, c, radix, minDigits);
            buf.append(suffix);
        }
        text.handleReplaceBetween(start, start + charLen, buf);
        // Steps over the escape just written so that its own characters are not escaped again. The
        // limit moves by the growth: U+10400 in the XML form takes 9 units instead of 2, so it
        // rises by 7.
        start += buf.length();
        limit += buf.length() - charLen;
    }
    // Must come before pos.limit is overwritten, since the difference between the two limits is
    // the total growth.
    pos.contextLimit += limit - pos.limit;
    pos.limit = limit;
    pos.start = start;
}

ORV_NAMESPACE_END
