// Normalization forms as transliterators (see nortrans.h).
#include "nortrans.h"

#include <cstring>

#include "transreg.h"
#include "tridpars.h"
#include "utf16.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(NormalizationTransliterator)

namespace {

// The token names the data ("nfc", "nfkc"), a NUL, then the mode byte.
Transliterator* createNormalizer(const UnicodeString& ID, Transliterator::Token context) {
    // For "nfkc\0\1" strlen is 4, so the mode is the byte at index 5, which is 1. A token without
    // that second part would be read past its end.
    const char* name = static_cast<const char*>(context.pointer);
    const UNormalization2Mode mode = UNormalization2Mode(uint8_t(name[strlen(name) + 1]));
    UErrorCode status = U_OK;
    const Normalizer2* norm2 = Normalizer2::getInstance(nullptr, name, mode, status);
    if (U_FAILURE(status) || norm2 == nullptr) return nullptr;
    return new NormalizationTransliterator(ID, *norm2);
}

}  // namespace

void NormalizationTransliterator::registerIDs(TransliteratorRegistry& registry, UErrorCode& status) {
    // Static, as the tokens hold pointers to these arrays. The byte after the NUL picks the mode:
    // NFC and NFD share the "nfc" data and differ by 0 and 1.
    static const char kNFC[] = "nfc\0\0";
    static const char kNFKC[] = "nfkc\0\0";
    static const char kNFD[] = "nfc\0\1";
    static const char kNFKD[] = "nfkc\0\1";
    static const char kFCD[] = "nfc\0\2";
    static const char kFCC[] = "nfc\0\3";
    registry.put(UnicodeString(u"Any-NFC"), createNormalizer, pointerToken(const_cast<char*>(kNFC)), TRUE, status);
    registry.put(UnicodeString(u"Any-NFKC"), createNormalizer, pointerToken(const_cast<char*>(kNFKC)), TRUE, status);
    registry.put(UnicodeString(u"Any-NFD"), createNormalizer, pointerToken(const_cast<char*>(kNFD)), TRUE, status);
    registry.put(UnicodeString(u"Any-NFKD"), createNormalizer, pointerToken(const_cast<char*>(kNFKD)), TRUE, status);
    registry.put(UnicodeString(u"Any-FCD"), createNormalizer, pointerToken(const_cast<char*>(kFCD)), TRUE, status);
    registry.put(UnicodeString(u"Any-FCC"), createNormalizer, pointerToken(const_cast<char*>(kFCC)), TRUE, status);
    TransliteratorIDParser::registerSpecialInverse(UnicodeString(u"NFC"), UnicodeString(u"NFD"), TRUE, status);
    TransliteratorIDParser::registerSpecialInverse(UnicodeString(u"NFKC"), UnicodeString(u"NFKD"), TRUE, status);
    // FALSE here and for FCD: NFD is already paired with NFC above, and FCD is its own inverse.
    TransliteratorIDParser::registerSpecialInverse(UnicodeString(u"FCC"), UnicodeString(u"NFD"), FALSE, status);
    TransliteratorIDParser::registerSpecialInverse(UnicodeString(u"FCD"), UnicodeString(u"FCD"), FALSE, status);
}

// Keeps a reference, so norm2 must outlive this object and its clones.
NormalizationTransliterator::NormalizationTransliterator(const UnicodeString& id, const Normalizer2& norm2)
    : Transliterator(id, nullptr), fNorm2(norm2) {}

NormalizationTransliterator::~NormalizationTransliterator() = default;

NormalizationTransliterator* NormalizationTransliterator::clone() const {
    return new NormalizationTransliterator(*this);
}

// Takes the text one segment at a time, so a change shifts only what follows it, and start ends
// after the last finished segment.
void NormalizationTransliterator::handleTransliterate(Replaceable& text, UTransPosition& offsets,
                                                      UBool isIncremental) const {
    int32_t start = offsets.start;
    int32_t limit = offsets.limit;
    if (start >= limit) return;
    UErrorCode errorCode = U_OK;
    UnicodeString segment;
    UnicodeString normalized;
    UChar32 c = text.char32At(start);
    do {
        const int32_t prev = start;
        // A segment: one code point, then everything up to the next boundary before a character.
        segment.remove();
        // c is appended before the test, so the loop moves on even if the range opens in
        // mid-segment. The test loads the next c; at the limit it stops short and leaves c as the
        // last one.
        do {
            segment.append(c);
            start += U16_LENGTH(c);
        } while (start < limit && !fNorm2.hasBoundaryBefore(c = text.char32At(start)));
        // c is here the segment's last code point. An "e" at the end may still get a combining
        // accent, so start goes back and the segment is read again next time.
        if (start == limit && isIncremental && !fNorm2.hasBoundaryAfter(c)) {
            // More text could still change this segment.
            start = prev;
            break;
        }
        fNorm2.normalize(segment, normalized, errorCode);
        if (U_FAILURE(errorCode)) break;
        if (segment != normalized) {
            text.handleReplaceBetween(prev, start, normalized);
            // An "e" plus U+0301 composed to U+00E9 gives 1 - 2 = -1, so start and limit both move
            // back by one.
            const int32_t delta = normalized.length() - (start - prev);
            start += delta;
            limit += delta;
        }
    } while (start < limit);
    offsets.start = start;
    offsets.contextLimit += limit - offsets.limit;
    offsets.limit = limit;
}

ORV_NAMESPACE_END
