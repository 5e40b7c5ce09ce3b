// Unescapes (see unesctrn.h).
#include "unesctrn.h"

#include <cstring>

#include "cmemory.h"
#include "transreg.h"
#include "uchar.h"
#include "utf16.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(UnescapeTransliterator)

namespace {

// The matcher looks for this mark at the start of a record, but specLength looks at every unit, so
// no count, prefix or suffix unit may have this value.
constexpr UChar END = 0xFFFF;

// Keep in sync with the escape forms of esctrn.cpp.
const UChar SPEC_Unicode[] = {2, 0, 16, 4, 6, 0x55, 0x2B, END};
const UChar SPEC_Java[] = {2, 0, 16, 4, 4, 0x5C, 0x75, END};
const UChar SPEC_C[] = {2, 0, 16, 4, 4, 0x5C, 0x75, 2, 0, 16, 8, 8, 0x5C, 0x55, END};
// Prefix and suffix lie back to back after the five numbers; the lengths 3 and 1 split them into
// &#x and the semicolon.
const UChar SPEC_XML[] = {3, 1, 16, 1, 6, 0x26, 0x23, 0x78, 0x3B, END};
// Seven decimal digits suffice for 1114111, the highest code point, U+10FFFF.
const UChar SPEC_XML10[] = {2, 1, 10, 1, 7, 0x26, 0x23, 0x3B, END};
const UChar SPEC_Perl[] = {3, 1, 16, 1, 6, 0x5C, 0x78, 0x7B, 0x7D, END};
const UChar SPEC_Any[] = {2, 0, 16, 4, 6, 0x55, 0x2B,                // U+
                          2, 0, 16, 4, 4, 0x5C, 0x75,                // \u
                          2, 0, 16, 8, 8, 0x5C, 0x55,                // \U
                          3, 1, 16, 1, 6, 0x26, 0x23, 0x78, 0x3B,    // &#x;
                          2, 1, 10, 1, 7, 0x26, 0x23, 0x3B,          // &#;
                          3, 1, 16, 1, 6, 0x5C, 0x78, 0x7B, 0x7D,    // \x{}
                          END};

int32_t specLength(const UChar* spec) {
    int32_t i = 0;
    while (spec[i] != END) ++i;
    // Counts the terminator, so that copySpec carries it along; without it the matcher would run
    // past the end of the copy.
    return i + 1;
}

UChar* copySpec(const UChar* spec) {
    const int32_t n = specLength(spec);
    UChar* copy = static_cast<UChar*>(uprv_malloc(sizeof(UChar) * size_t(n)));
    if (copy != nullptr) memcpy(copy, spec, sizeof(UChar) * size_t(n));
    return copy;
}

Transliterator* createUnicode(const UnicodeString& ID, Transliterator::Token) {
    return new UnescapeTransliterator(ID, SPEC_Unicode);
}
Transliterator* createJava(const UnicodeString& ID, Transliterator::Token) {
    return new UnescapeTransliterator(ID, SPEC_Java);
}
Transliterator* createC(const UnicodeString& ID, Transliterator::Token) { return new UnescapeTransliterator(ID, SPEC_C); }
Transliterator* createXML(const UnicodeString& ID, Transliterator::Token) {
    return new UnescapeTransliterator(ID, SPEC_XML);
}
Transliterator* createXML10(const UnicodeString& ID, Transliterator::Token) {
    return new UnescapeTransliterator(ID, SPEC_XML10);
}
Transliterator* createPerl(const UnicodeString& ID, Transliterator::Token) {
    return new UnescapeTransliterator(ID, SPEC_Perl);
}
Transliterator* createAny(const UnicodeString& ID, Transliterator::Token) {
    return new UnescapeTransliterator(ID, SPEC_Any);
}

}  // namespace

void UnescapeTransliterator::registerIDs(TransliteratorRegistry& registry, UErrorCode& status) {
    const Transliterator::Token t = integerToken(0);
    registry.put(UnicodeString(u"Hex-Any/Unicode"), createUnicode, t, TRUE, status);
    registry.put(UnicodeString(u"Hex-Any/Java"), createJava, t, TRUE, status);
    registry.put(UnicodeString(u"Hex-Any/C"), createC, t, TRUE, status);
    registry.put(UnicodeString(u"Hex-Any/XML"), createXML, t, TRUE, status);
    registry.put(UnicodeString(u"Hex-Any/XML10"), createXML10, t, TRUE, status);
    registry.put(UnicodeString(u"Hex-Any/Perl"), createPerl, t, TRUE, status);
    registry.put(UnicodeString(u"Hex-Any"), createAny, t, TRUE, status);
}

// If the copy cannot be allocated, spec stays null and handleTransliterate passes all text through
// unchanged.
UnescapeTransliterator::UnescapeTransliterator(const UnicodeString& newID, const UChar* newSpec)
    : Transliterator(newID, nullptr), spec(copySpec(newSpec)) {}

// The destructor frees spec, so two objects must not share one table.
UnescapeTransliterator::UnescapeTransliterator(const UnescapeTransliterator& o)
    : Transliterator(o), spec(o.spec != nullptr ? copySpec(o.spec) : nullptr) {}

UnescapeTransliterator::~UnescapeTransliterator() { uprv_free(spec); }

UnescapeTransliterator* UnescapeTransliterator::clone() const {
    UnescapeTransliterator* copy = new UnescapeTransliterator(*this);
    // A clone without a table would quietly convert nothing, so it is deleted and reported as
    // nullptr.
    if (copy != nullptr && copy->spec == nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void UnescapeTransliterator::handleTransliterate(Replaceable& text, UTransPosition& pos, UBool isIncremental) const {
    int32_t start = pos.start;
    int32_t limit = pos.limit;
    if (spec == nullptr) {
        pos.start = limit;
        return;
    }
    while (start < limit) {
        int32_t ipat = 0;
        for (; spec[ipat] != END;) {
            const int32_t prefixLen = spec[ipat++];
            const int32_t suffixLen = spec[ipat++];
            const int8_t radix = int8_t(spec[ipat++] & 0xFF);
            const int32_t minDigits = spec[ipat++];
            const int32_t maxDigits = spec[ipat++];

            int32_t s = start;
            UBool match = TRUE;
            for (int32_t i = 0; i < prefixLen; ++i) {
                if (s >= limit && i > 0) {
                    // A prefix cut short by the end of the text.
                    if (isIncremental) goto exit;
                    match = FALSE;
                    break;
                }
                if (text.charAt(s++) != spec[ipat + i]) {
                    match = FALSE;
                    break;
                }
            }
            if (match) {
                uint32_t u = 0;
                int32_t digitCount = 0;
                for (;;) {
                    if (s >= limit) {
                        if (s > start && isIncremental) goto exit;
                        break;
                    }
                    const UChar32 ch = text.char32At(s);
                    const int32_t digit = u_digit(ch, radix);
                    if (digit < 0) break;
                    s += U16_LENGTH(ch);
                    // The tables here allow at most eight hexadecimal digits, which just fill 32
                    // bits, so u cannot wrap before the range check.
                    u = u * uint32_t(radix) + uint32_t(digit);
                    if (++digitCount == maxDigits) break;
                }
                // A value past U+10FFFF names no character: the text stays as written.
                match = digitCount >= minDigits && u <= 0x10FFFF;
                if (match) {
                    for (int32_t i = 0; i < suffixLen; ++i) {
                        if (s >= limit) {
                            if (s > start && isIncremental) goto exit;
                            match = FALSE;
                            break;
                        }
                        if (text.charAt(s++) != spec[ipat + prefixLen + i]) {
                            match = FALSE;
                            break;
                        }
                    }
                    if (match) {
                        const UnicodeString str(static_cast<UChar32>(u));
                        text.handleReplaceBetween(start, s, str);
                        limit -= s - start - str.length();
                        // Past what was produced: one unit of a pair may have been made here,
                        // its partner by the escape before or after.
                        start += str.length();
                        goto next;
                    }
                }
            }
            // ipat still stands at the prefix, so adding both lengths leads to the next record or
            // to END.
            ipat += prefixLen + suffixLen;
        }
        if (start < limit) {
            // No record fits here. A surrogate pair is stepped over whole, so matching does not
            // resume in its middle.
            const UChar unit = text.charAt(start);
            start += (U16_IS_LEAD(unit) && start + 1 < limit && U16_IS_TRAIL(text.charAt(start + 1))) ? 2 : 1;
        }
    next:;
    }
exit:
    // Must come before pos.limit is overwritten, since it needs the old value: if limit fell from
    // 6 to 1, contextLimit falls by 5 too. After an incremental exit, start still marks the
    // beginning of the unfinished escape, so the next call can read it again in full.
    pos.contextLimit += limit - pos.limit;
    pos.limit = limit;
    pos.start = start;
}

ORV_NAMESPACE_END
