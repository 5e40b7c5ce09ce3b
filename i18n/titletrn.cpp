// Title case (see titletrn.h).
#include "titletrn.h"

#include "utf16.h"

// Maps the span one code point at a time and carries a single flag, doTitle, from each character
// to the next. The object keeps no state between calls: a scan back from start sets the flag
// afresh, so a span may begin in the middle of a word. Changes in length move the caller's limits
// along with the text, and start ends up at limit unless a character has to wait for more input.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(TitlecaseTransliterator)

TitlecaseTransliterator::TitlecaseTransliterator() : CaseMapTransliterator(UnicodeString(u"Any-Title"), nullptr) {
    setMaximumContextLength(2);
}

TitlecaseTransliterator* TitlecaseTransliterator::clone() const { return new TitlecaseTransliterator(*this); }

void TitlecaseTransliterator::handleTransliterate(Replaceable& text, UTransPosition& offsets,
                                                  UBool isIncremental) const {
    if (offsets.start >= offsets.limit) return;
    // Title mode unless the nearest non-ignorable character before start is cased.
    UBool doTitle = TRUE;
    for (int32_t start = offsets.start - 1; start >= offsets.contextStart;) {
        const UChar32 c = text.char32At(start);
        const int32_t type = ucase_getTypeOrIgnorable(fCsp, c);
        if (type > 0) {
            doTitle = FALSE;
            break;
        }
        if (type == 0) break;
        start -= U16_LENGTH(c);
    }

    UCaseContext csc{};
    csc.p = &text;
    csc.start = offsets.contextStart;
    csc.limit = offsets.contextLimit;
    UnicodeString tmp;
    const UChar* s;
    int32_t textPos = offsets.start;
    while (textPos < offsets.limit) {
        csc.cpStart = textPos;
        const UChar32 c = text.char32At(textPos);
        csc.cpLimit = textPos += U16_LENGTH(c);
        const int32_t type = ucase_getTypeOrIgnorable(fCsp, c);
        // Ignorable characters stay as they are and leave doTitle alone, so the apostrophe in
        // "can't" does not start a new word and the "t" stays small.
        if (type >= 0) {
            int32_t result = doTitle ? ucase_toFullTitle(fCsp, c, utrans_rep_caseContextIterator, &csc, &s, "", nullptr)
                                     : ucase_toFullLower(fCsp, c, utrans_rep_caseContextIterator, &csc, &s, "", nullptr);
            doTitle = type == 0;  // an uncased character starts a new word
            // The mapping looked as far as the context limit, so later input could change it, as
            // with a capital sigma whose small form depends on whether a letter follows. Leaving
            // start below limit tells the driver that this character is still pending.
            if (csc.hitLimit && isIncremental) {
                offsets.start = csc.cpStart;
                return;
            }
            if (result >= 0) {
                if (result <= UCASE_MAX_STRING_LENGTH) {
                    tmp.setTo(FALSE, s, result);
                } else {
                    tmp.setTo(result);
                }
                const int32_t delta = tmp.length() - (csc.cpLimit - csc.cpStart);
                text.handleReplaceBetween(csc.cpStart, csc.cpLimit, tmp);
                // A word-initial "ß" becomes "Ss": delta is 2 - 1 = 1, and the position and all
                // three limits move by one so that the next read meets the next original
                // character.
                if (delta != 0) {
                    textPos += delta;
                    csc.limit = offsets.contextLimit += delta;
                    offsets.limit += delta;
                }
            }
        }
    }
    offsets.start = textPos;
}

ORV_NAMESPACE_END
