// Lower and upper case in context (see casetrn.h).
#include "casetrn.h"

#include "utf16.h"

using orv::Replaceable;

// A negative dir restarts the walk backward from cpStart, a positive one restarts it forward from
// cpLimit, and 0 takes one more step in the direction stored by the last restart. The code point
// being mapped is thus never returned itself. U_SENTINEL means that side has run out.
ORV_CAPI UChar32 utrans_rep_caseContextIterator(void* context, int8_t dir) {
    UCaseContext* csc = static_cast<UCaseContext*>(context);
    const Replaceable* rep = static_cast<const Replaceable*>(csc->p);
    if (dir < 0) {
        csc->index = csc->cpStart;
        csc->dir = dir;
    } else if (dir > 0) {
        csc->index = csc->cpLimit;
        csc->dir = dir;
    } else {
        dir = csc->dir;
    }
    UChar32 c;
    if (dir < 0) {
        if (csc->start < csc->index) {
            // index is a boundary between code points, so index - 1 may be the trail unit of a
            // surrogate pair. Stepping back by U16_LENGTH(c) relies on char32At giving the whole
            // code point there.
            c = rep->char32At(csc->index - 1);
            if (c < 0) {
                csc->start = csc->index;
            } else {
                csc->index -= U16_LENGTH(c);
                return c;
            }
        }
    } else {
        if (csc->index < csc->limit) {
            c = rep->char32At(csc->index);
            if (c < 0) {
                // Pulling limit in to index makes later forward steps stop here without reading
                // the text again.
                csc->limit = csc->index;
                csc->hitLimit = TRUE;
            } else {
                csc->index += U16_LENGTH(c);
                return c;
            }
        } else {
            // Only the forward side records that it ran out, because text still to come can change
            // what follows but not what precedes.
            csc->hitLimit = TRUE;
        }
    }
    return U_SENTINEL;
}

ORV_NAMESPACE_BEGIN

CaseMapTransliterator::CaseMapTransliterator(const UnicodeString& id, UCaseMapFull* map)
    : Transliterator(id, nullptr), fCsp(ucase_getSingleton()), fMap(map) {}

CaseMapTransliterator::~CaseMapTransliterator() = default;

void CaseMapTransliterator::handleTransliterate(Replaceable& text, UTransPosition& offsets,
                                                UBool isIncremental) const {
    if (offsets.start >= offsets.limit) return;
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
        int32_t result = fMap(fCsp, c, utrans_rep_caseContextIterator, &csc, &s, "", nullptr);
        // Replacements made earlier in the loop stay, and the limits already include their deltas,
        // so a later call can resume at this code point.
        if (csc.hitLimit && isIncremental) {
            // The mapping looked past the known text: wait for more.
            offsets.start = csc.cpStart;
            return;
        }
        // A negative result leaves the text as it is. Up to UCASE_MAX_STRING_LENGTH the result is
        // the length of the string at s, and above that it is the mapped code point itself.
        if (result >= 0) {
            if (result <= UCASE_MAX_STRING_LENGTH) {
                tmp.setTo(FALSE, s, result);
            } else {
                tmp.setTo(result);
            }
            const int32_t delta = tmp.length() - (csc.cpLimit - csc.cpStart);
            text.handleReplaceBetween(csc.cpStart, csc.cpLimit, tmp);
            if (delta != 0) {
                // Moving textPos by delta keeps the replacement from being mapped again.
                // Uppercasing U+00DF at 0 gives "SS": delta is 2 - 1 = 1, textPos goes from 1 to
                // 2, and both limits grow by 1.
                textPos += delta;
                csc.limit = offsets.contextLimit += delta;
                offsets.limit += delta;
            }
        }
    }
    offsets.start = textPos;
}

ORV_DEFINE_RTTI(LowercaseTransliterator)
LowercaseTransliterator::LowercaseTransliterator()
    : CaseMapTransliterator(UnicodeString(u"Any-Lower"), ucase_toFullLower) {}
LowercaseTransliterator* LowercaseTransliterator::clone() const { return new LowercaseTransliterator(*this); }

ORV_DEFINE_RTTI(UppercaseTransliterator)
UppercaseTransliterator::UppercaseTransliterator()
    : CaseMapTransliterator(UnicodeString(u"Any-Upper"), ucase_toFullUpper) {}
UppercaseTransliterator* UppercaseTransliterator::clone() const { return new UppercaseTransliterator(*this); }

ORV_NAMESPACE_END
