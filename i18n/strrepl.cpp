// Rule output (see strrepl.h).
#include "strrepl.h"

#include "orvutility.h"
#include "rbt_data.h"
#include "uniset.h"
#include "utf16.h"

// Writes a rule's output over the matched range of a text and works out where the cursor goes
// next. replace() either writes the output in one step or walks it, collecting literals in a
// buffer and letting each placeholder's replacer insert its own text. isComplex picks the path and
// is changed by replace() itself, so the first call on a new object takes the long way even for
// plain literals. The other walks over the output turn it back into rule source or collect the
// characters it can produce.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(StringReplacer)

StringReplacer::StringReplacer(const UnicodeString& theOutput, int32_t theCursorPos,
                               const TransliterationRuleData* theData)
    : output(theOutput), cursorPos(theCursorPos), hasCursor(TRUE), isComplex(TRUE), data(theData) {}

StringReplacer::StringReplacer(const UnicodeString& theOutput, const TransliterationRuleData* theData)
    : output(theOutput), cursorPos(0), hasCursor(FALSE), isComplex(TRUE), data(theData) {}

StringReplacer::StringReplacer(const StringReplacer& other)
    : UnicodeFunctor(other),
      UnicodeReplacer(other),
      output(other.output),
      cursorPos(other.cursorPos),
      hasCursor(other.hasCursor),
      isComplex(other.isComplex),
      data(other.data) {}

StringReplacer::~StringReplacer() = default;

StringReplacer* StringReplacer::clone() const { return new StringReplacer(*this); }

UnicodeReplacer* StringReplacer::toReplacer() const { return const_cast<StringReplacer*>(this); }

void StringReplacer::setData(const TransliterationRuleData* d) {
    data = d;
    for (int32_t i = 0; i < output.length(); ++i) {
        UnicodeFunctor* f = data->lookup(output.charAt(i));
        if (f != nullptr) f->setData(data);
    }
}

int32_t StringReplacer::replace(Replaceable& text, int32_t start, int32_t limit, int32_t& cursor) {
    int32_t outLen;
    int32_t newStart = 0;
    if (!isComplex) {
        text.handleReplaceBetween(start, limit, output);
        outLen = output.length();
        newStart = cursorPos;
    } else {
        // Cleared on trial: the walk below sets it again if a replacer turns up, so a literal-only
        // output takes the short path from the next call on.
        isComplex = FALSE;
        // Build the output past the end of the text, behind a copy of the character before
        // start (or U+FFFF), so that inserted text takes that character's style.
        const int32_t tempStart = text.length();
        // Text before tempStart does not change while the output is built, so the ranges recorded
        // by segment matchers still point at what they matched.
        int32_t destStart = tempStart;
        if (start > 0) {
            const int32_t len = U16_LENGTH(text.char32At(start - 1));
            text.copy(start - len, start, tempStart);
            destStart += len;
        } else {
            text.handleReplaceBetween(tempStart, tempStart, UnicodeString(UChar(0xFFFF)));
            ++destStart;
        }
        int32_t destLimit = destStart;
        UnicodeString buf;
        int32_t oOutput = 0;
        while (oOutput < output.length()) {
            if (oOutput == cursorPos) newStart = destLimit - destStart;
            const UChar32 c = output.char32At(oOutput);
            UnicodeReplacer* r = data->lookupReplacer(c);
            if (r == nullptr) {
                buf.append(c);
            } else {
                isComplex = TRUE;
                // Pending literals go in before the replacer runs, or its text would land ahead of
                // them.
                if (!buf.isEmpty()) {
                    text.handleReplaceBetween(destLimit, destLimit, buf);
                    destLimit += buf.length();
                    buf.remove();
                }
                destLimit += r->replace(text, destLimit, destLimit, cursor);
            }
            oOutput += U16_LENGTH(c);
        }
        if (!buf.isEmpty()) {
            text.handleReplaceBetween(destLimit, destLimit, buf);
            destLimit += buf.length();
        }
        if (oOutput == cursorPos) newStart = destLimit - destStart;
        outLen = destLimit - destStart;
        // The copy pushes later text up by outLen, so both deletions add it. The scratch area goes
        // first, as removing the old range would shift it. For abXc with start 2, limit 3 and
        // output pq, the scratch stage is abXcbpq, the copy gives abpqXcbpq, and the deletions
        // leave abpqXc and then abpqc.
        text.copy(destStart, destLimit, start);
        text.handleReplaceBetween(tempStart + outLen, destLimit + outLen, UnicodeString());
        text.handleReplaceBetween(start + outLen, limit + outLen, UnicodeString());
    }
    if (hasCursor) {
        // Outside the output the offset counts code points of the text around it.
        if (cursorPos < 0) {
            newStart = start;
            // With start 5 in BMP text, cursorPos -2 gives 3. Steps left when the text runs out
            // are added as plain units, so start 1 gives -1.
            int32_t n = cursorPos;
            while (n < 0 && newStart > 0) {
                newStart -= U16_LENGTH(text.char32At(newStart - 1));
                ++n;
            }
            newStart += n;
        } else if (cursorPos > output.length()) {
            // Counted from the end of what was really written, since outLen can differ from
            // output.length() once placeholders are expanded.
            newStart = start + outLen;
            int32_t n = cursorPos - output.length();
            while (n > 0 && newStart < text.length()) {
                newStart += U16_LENGTH(text.char32At(newStart));
                --n;
            }
            newStart += n;
        } else {
            newStart += start;
        }
        cursor = newStart;
    }
    return outLen;
}

UnicodeString& StringReplacer::toReplacerPattern(UnicodeString& rule, UBool escapeUnprintable) const {
    rule.remove();
    UnicodeString quoteBuf;
    int32_t cursor = cursorPos;
    // A cursor outside the output is written with one @ per step of distance: cursorPos -2 gives
    // |@@ ahead of the output, and two past the end gives @@| after it.
    if (hasCursor && cursor < 0) {
        ORV_Utility::appendToRule(rule, UChar32(0x7C), FALSE, escapeUnprintable, quoteBuf);
        while (cursor++ < 0) ORV_Utility::appendToRule(rule, UChar32(0x40), FALSE, escapeUnprintable, quoteBuf);
    }
    for (int32_t i = 0; i < output.length();) {
        if (hasCursor && i == cursorPos) {
            ORV_Utility::appendToRule(rule, UChar32(0x7C), FALSE, escapeUnprintable, quoteBuf);
        }
        const UChar32 c = output.char32At(i);
        const UnicodeReplacer* r = data->lookupReplacer(c);
        if (r == nullptr) {
            ORV_Utility::appendToRule(rule, c, TRUE, escapeUnprintable, quoteBuf);
        } else {
            UnicodeString buf;
            r->toReplacerPattern(buf, escapeUnprintable);
            // The spaces keep a reference such as $1 apart from a literal digit next to it.
            buf.insert(0, UChar(0x20));
            buf.append(UChar(0x20));
            ORV_Utility::appendToRule(rule, buf, FALSE, escapeUnprintable, quoteBuf);
        }
        i += U16_LENGTH(c);
    }
    if (hasCursor && cursorPos > output.length()) {
        for (int32_t n = cursorPos - output.length(); n > 0; --n) {
            ORV_Utility::appendToRule(rule, UChar32(0x40), FALSE, escapeUnprintable, quoteBuf);
        }
        ORV_Utility::appendToRule(rule, UChar32(0x7C), FALSE, escapeUnprintable, quoteBuf);
    }
    ORV_Utility::appendToRule(rule, U_SENTINEL, FALSE, escapeUnprintable, quoteBuf);
    return rule;
}

void StringReplacer::addReplacementSetTo(UnicodeSet& toUnionTo) const {
    for (int32_t i = 0; i < output.length();) {
        const UChar32 ch = output.char32At(i);
        UnicodeReplacer* r = data->lookupReplacer(ch);
        if (r == nullptr) {
            toUnionTo.add(ch);
        } else {
            // Segment references add nothing here, as StringMatcher's version is empty.
            r->addReplacementSetTo(toUnionTo);
        }
        i += U16_LENGTH(ch);
    }
}

ORV_NAMESPACE_END
