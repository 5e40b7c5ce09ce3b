// Names to characters (see name2uni.h).
#include "name2uni.h"

#include "cmemory.h"
#include "orvutility.h"
#include "patternprops.h"
#include "uchar.h"
#include "uinvchar.h"
#include "utf16.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(NameUnicodeTransliterator)

NameUnicodeTransliterator::NameUnicodeTransliterator(UnicodeFilter* adoptedFilter)
    : Transliterator(UnicodeString(u"Name-Any"), adoptedFilter) {
    // legal is filled with the characters that occur in names; another one ends a name early in
    // handleTransliterate.
    USetAdder sa;
    legal.getAdder(sa);
    uprv_getCharNameCharacters(&sa);
}

NameUnicodeTransliterator::NameUnicodeTransliterator(const NameUnicodeTransliterator& o)
    : Transliterator(o), legal(o.legal) {}

NameUnicodeTransliterator::~NameUnicodeTransliterator() = default;

NameUnicodeTransliterator* NameUnicodeTransliterator::clone() const { return new NameUnicodeTransliterator(*this); }

// Walks the text with a two-state scan: find the opening, then collect a name up to the closing
// brace and swap the whole for its character.
void NameUnicodeTransliterator::handleTransliterate(Replaceable& text, UTransPosition& offsets,
                                                    UBool isIncremental) const {
    const int32_t maxLen = uprv_getMaxCharNameLength() + 1;  // room for a trailing space
    char* cbuf = maxLen > 1 ? static_cast<char*>(uprv_malloc(size_t(maxLen) + 1)) : nullptr;
    if (cbuf == nullptr) {
        // Without a buffer the range is passed over unchanged, so the caller sees it as done.
        offsets.start = offsets.limit;
        return;
    }
    static const UnicodeString kOpen(u"\\N~{~");
    UnicodeString name;
    int32_t cursor = offsets.start;
    int32_t limit = offsets.limit;
    int mode = 0;  // 0: looking for "\N{", 1: inside a name
    int32_t openPos = -1;
    while (cursor < limit) {
        const UChar32 c = text.char32At(cursor);
        if (mode == 0) {
            if (c == 0x5C) {
                // Recorded before the opening is checked, so that in incremental mode a text
                // ending in "\N" waits here for its brace.
                openPos = cursor;
                const int32_t i = ORV_Utility::parsePattern(text, cursor, limit, kOpen, nullptr);
                if (i >= 0 && i < limit) {
                    mode = 1;
                    name.remove();
                    cursor = i;
                    continue;
                }
            }
        } else {
            if (PatternProps::isWhiteSpace(c)) {
                // A space is kept only after a non-space, so leading space is dropped and a run
                // becomes one.
                if (name.length() > 0 && name.charAt(name.length() - 1) != 0x20) {
                    name.append(UChar(0x20));
                    if (name.length() > maxLen) mode = 0;
                }
            } else if (c == 0x7D) {
                // At most one trailing space can be there, and it is no part of the name.
                const int32_t len = name.length();
                if (len > 0 && name.charAt(len - 1) == 0x20) name.truncate(len - 1);
                // The lookup takes a char string, and only invariant characters can be narrowed to
                // it.
                if (uprv_isInvariantUString(name.getBuffer(), name.length())) {
                    name.extract(0, name.length(), cbuf, maxLen + 1, UnicodeString::kInvariant);
                    UErrorCode status = U_OK;
                    const UChar32 ch = u_charFromName(U_EXTENDED_CHAR_NAME, cbuf, &status);
                    if (U_SUCCESS(status)) {
                        ++cursor;  // past the "}"
                        const UnicodeString str(ch);
                        text.handleReplaceBetween(openPos, cursor, str);
                        // For "\N{DIGIT ONE}" openPos is 0 and cursor 13; "1" has length 1, so
                        // delta is 12, cursor becomes 1 and limit drops by 12. The new character
                        // is not scanned again.
                        const int32_t delta = cursor - openPos - str.length();
                        cursor -= delta;
                        limit -= delta;
                        mode = 0;
                        openPos = -1;
                        continue;
                    }
                }
                // Not a name: look at the "}" again as ordinary text.
                mode = 0;
                openPos = -1;
                continue;
            } else if (legal.contains(c)) {
                name.append(c);
                if (name.length() >= maxLen) mode = 0;
            } else {
                mode = 0;
                continue;  // look at c again as ordinary text
            }
        }
        cursor += U16_LENGTH(c);
    }
    uprv_free(cbuf);
    // The context end moves by as much as the limit did.
    offsets.contextLimit += limit - offsets.limit;
    offsets.limit = limit;
    // An unfinished name holds start at its backslash until more text arrives; with no opening on
    // record, the text up to cursor is done.
    offsets.start = (isIncremental && openPos >= 0) ? openPos : cursor;
}

ORV_NAMESPACE_END
