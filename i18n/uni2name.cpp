// Characters to names (see uni2name.h).
#include "uni2name.h"

#include "cmemory.h"
#include "uchar.h"
#include "utf16.h"

// Walks the range from offsets.start to offsets.limit code point by code point and replaces each
// one that yields a name with that name between \N{ and }, leaving others as they are. One name
// buffer and one string serve the whole loop, and the offsets are corrected for the growth only
// after it.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(UnicodeNameTransliterator)

UnicodeNameTransliterator::UnicodeNameTransliterator(UnicodeFilter* adoptedFilter)
    : Transliterator(UnicodeString(u"Any-Name"), adoptedFilter) {}

UnicodeNameTransliterator::~UnicodeNameTransliterator() = default;

UnicodeNameTransliterator* UnicodeNameTransliterator::clone() const { return new UnicodeNameTransliterator(*this); }

void UnicodeNameTransliterator::handleTransliterate(Replaceable& text, UTransPosition& offsets, UBool) const {
    const int32_t maxLen = uprv_getMaxCharNameLength();
    char* buf = maxLen > 0 ? static_cast<char*>(uprv_malloc(size_t(maxLen) + 1)) : nullptr;
    if (buf == nullptr) {
        // Without a buffer the text stays unchanged, yet the range is marked as done.
        offsets.start = offsets.limit;
        return;
    }
    int32_t cursor = offsets.start;
    int32_t limit = offsets.limit;
    UnicodeString str(u"\\N{");
    while (cursor < limit) {
        const UChar32 c = text.char32At(cursor);
        const int32_t clen = U16_LENGTH(c);
        UErrorCode status = U_OK;
        const int32_t len = u_charName(c, U_EXTENDED_CHAR_NAME, buf, maxLen + 1, &status);
        if (len > 0 && U_SUCCESS(status)) {
            str.truncate(3);
            str.append(UnicodeString(buf, len, UnicodeString::kInvariant)).append(UChar(0x7D));
            text.handleReplaceBetween(cursor, cursor + clen, str);
            cursor += str.length();
            // "A" becomes \N{LATIN CAPITAL LETTER A}, 26 units for 1, so limit grows by 25.
            limit += str.length() - clen;
        } else {
            cursor += clen;
        }
    }
    uprv_free(buf);
    offsets.contextLimit += limit - offsets.limit;
    offsets.limit = limit;
    offsets.start = cursor;
}

ORV_NAMESPACE_END
