// One rule: matching in three parts and the replacement with cursor clamping.
#include "rbt_rule.h"

#include "cmemory.h"
#include "orvutility.h"
#include "rbt_data.h"
#include "rep.h"
#include "strmatch.h"
#include "strrepl.h"
#include "uniset.h"
#include "utf16.h"

// Tries one rule at a text position and, if it fits, rewrites the key and moves the position. The
// constructor cuts one pattern string into ante context, key and post context, with a matcher for
// each part that is not empty and a replacer for the output. matchAndReplace matches the ante
// context backwards, then key and post context forwards, and changes the text only after these
// tests and the anchors have passed. Placeholders are resolved through the shared data pointer, so
// a copied rule needs setData before its source data goes away.
ORV_NAMESPACE_BEGIN

namespace {

// Steps back one code point, so a surrogate pair counts as two units. At 0 the result is -1, the
// position before the text that serves as an exclusive limit for backward matching.
int32_t posBefore(const Replaceable& str, int32_t pos) {
    return pos > 0 ? pos - U16_LENGTH(str.char32At(pos - 1)) : pos - 1;
}

// Undoes posBefore at the edge too: -1 gives 0. At or past the end the position just grows by one,
// and no character is read.
int32_t posAfter(const Replaceable& str, int32_t pos) {
    return (pos >= 0 && pos < str.length()) ? pos + U16_LENGTH(str.char32At(pos)) : pos + 1;
}

}  // namespace

// Positions count code units of input. With input "abcd", anteContextPos 1 and postContextPos 3,
// the ante context is "a", the key "bc" (3 - 1 = 2 units) and the post context "d". A position out
// of order or beyond its string gives U_ERR_ILLEGAL_ARGUMENT and leaves matchers and replacer
// null.
TransliterationRule::TransliterationRule(const UnicodeString& input, int32_t anteContextPos, int32_t postContextPos,
                                         const UnicodeString& outputStr, int32_t cursorPosition,
                                         int32_t cursorOffset, UnicodeFunctor** segs, int32_t segsCount,
                                         UBool anchorStart, UBool anchorEnd, const TransliterationRuleData* theData,
                                         UErrorCode& status)
    : anteContext(nullptr),
      key(nullptr),
      postContext(nullptr),
      output(nullptr),
      segments(nullptr),
      segmentsCount(0),
      anteContextLength(0),
      keyLength(0),
      flags(0),
      data(theData) {
    // The array is adopted even when the call arrives with a failed status, so it is freed here,
    // without the functors in it.
    if (U_FAILURE(status)) {
        uprv_free(segs);
        return;
    }
    // The segment array is ours from here on, whatever happens.
    segments = segs;
    segmentsCount = segsCount;
    if (anteContextPos < 0) {
        anteContextLength = 0;
    } else if (anteContextPos > input.length()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    } else {
        anteContextLength = anteContextPos;
    }
    if (postContextPos < 0) {
        keyLength = input.length() - anteContextLength;
    } else if (postContextPos < anteContextLength || postContextPos > input.length()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    } else {
        keyLength = postContextPos - anteContextLength;
    }
    if (cursorPosition < 0) {
        cursorPosition = outputStr.length();
    } else if (cursorPosition > outputStr.length()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    pattern = input;
    if (anchorStart) flags |= ANCHOR_START;
    if (anchorEnd) flags |= ANCHOR_END;

    if (anteContextLength > 0) {
        anteContext = new StringMatcher(pattern, 0, anteContextLength, 0, *data);
        if (anteContext == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
    if (keyLength > 0 && U_SUCCESS(status)) {
        key = new StringMatcher(pattern, anteContextLength, anteContextLength + keyLength, 0, *data);
        if (key == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
    const int32_t postContextLength = pattern.length() - keyLength - anteContextLength;
    if (postContextLength > 0 && U_SUCCESS(status)) {
        postContext = new StringMatcher(pattern, anteContextLength + keyLength, pattern.length(), 0, *data);
        if (postContext == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
    if (U_SUCCESS(status)) {
        // Position and offset merge into one number, for example 2 + 1 = 3 for a two-unit output,
        // which lies past that output. matchAndReplace clamps where the cursor finally lands.
        output = new StringReplacer(outputStr, cursorPosition + cursorOffset, data);
        if (output == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
}

// Copies the segment array but not its functors, which stay those of the source's data until
// setData swaps them.
TransliterationRule::TransliterationRule(TransliterationRule& other)
    : UMemory(other),
      anteContext(nullptr),
      key(nullptr),
      postContext(nullptr),
      output(nullptr),
      pattern(other.pattern),
      segments(nullptr),
      segmentsCount(0),
      anteContextLength(other.anteContextLength),
      keyLength(other.keyLength),
      flags(other.flags),
      data(other.data) {
    if (other.segmentsCount > 0) {
        segments = static_cast<UnicodeFunctor**>(uprv_malloc(size_t(other.segmentsCount) * sizeof(UnicodeFunctor*)));
        if (segments != nullptr) {
            for (int32_t i = 0; i < other.segmentsCount; ++i) segments[i] = other.segments[i];
            segmentsCount = other.segmentsCount;
        }
    }
    if (other.anteContext != nullptr) anteContext = other.anteContext->clone();
    if (other.key != nullptr) key = other.key->clone();
    if (other.postContext != nullptr) postContext = other.postContext->clone();
    if (other.output != nullptr) output = other.output->clone();
}

TransliterationRule::~TransliterationRule() {
    uprv_free(segments);
    delete anteContext;
    delete key;
    delete postContext;
    delete output;
}

// The copy constructor cannot report failure, so the parts are compared afterwards: one that is
// null only in the copy, or a different segment count, means an allocation failed.
TransliterationRule* TransliterationRule::clone() {
    TransliterationRule* copy = new TransliterationRule(*this);
    if (copy != nullptr && ((copy->output == nullptr && output != nullptr) ||
                            (copy->key == nullptr && key != nullptr) ||
                            (copy->anteContext == nullptr && anteContext != nullptr) ||
                            (copy->postContext == nullptr && postContext != nullptr) ||
                            copy->segmentsCount != segmentsCount)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// The start anchor adds one because its test looks at the position before the ante context: two
// units of context plus the anchor give 3.
int32_t TransliterationRule::getContextLength() const {
    return anteContextLength + ((flags & ANCHOR_START) ? 1 : 0);
}

int16_t TransliterationRule::getIndexValue() const {
    if (anteContextLength == pattern.length()) return -1;
    const UChar32 c = pattern.char32At(anteContextLength);
    // Only the low byte counts, so U+0161 yields 0x61 just as U+0061 does.
    return int16_t(data->lookupMatcher(c) == nullptr ? (c & 0xFF) : -1);
}

UBool TransliterationRule::matchesIndexValue(uint8_t v) const {
    const UnicodeMatcher* m = key != nullptr ? key : postContext;
    // With neither key nor post context there is no first character to restrict the rule, so it
    // fits every byte.
    return m != nullptr ? m->matchesIndexValue(v) : TRUE;
}

// Aligns both patterns at the key start and asks whether this one lies wholly inside r2's. Key "a"
// masks key "ab": left and left2 are 0, right 1 is below right2 2, and the text agrees. The other
// way round nothing is masked.
UBool TransliterationRule::masks(const TransliterationRule& r2) const {
    const int32_t len = pattern.length();
    const int32_t left = anteContextLength;
    const int32_t left2 = r2.anteContextLength;
    const int32_t right = len - left;
    const int32_t right2 = r2.pattern.length() - left2;
    // The patterns aligned at the key start; sets compare as their placeholders.
    const UBool sameText = left2 - left >= 0 && left2 - left + len <= r2.pattern.length() &&
                           r2.pattern.compare(left2 - left, len, pattern) == 0;
    // For patterns of equal extent the anchors decide: a rule without anchors masks the other, and
    // an anchored one masks only a rule with the same flags or with both anchors.
    if (left == left2 && right == right2 && keyLength <= r2.keyLength && sameText) {
        return flags == r2.flags || (!(flags & ANCHOR_START) && !(flags & ANCHOR_END)) ||
               ((r2.flags & ANCHOR_START) && (r2.flags & ANCHOR_END));
    }
    // At equal extent a longer key does not mask a shorter one: the key must end by pos.limit,
    // while post context may run on to pos.contextLimit.
    return left <= left2 && (right < right2 || (right == right2 && keyLength <= r2.keyLength)) && sameText;
}

UMatchDegree TransliterationRule::matchAndReplace(Replaceable& text, UTransPosition& pos, UBool incremental) const {
    for (int32_t i = 0; i < segmentsCount; ++i) static_cast<StringMatcher*>(segments[i])->resetMatch();

    // Backward limits are exclusive. With contextStart 0 and start 2 in text without surrogates,
    // anteLimit is -1 and oText begins at 1.
    const int32_t anteLimit = posBefore(text, pos.contextStart);
    int32_t oText = posBefore(text, pos.start);
    UMatchDegree match;
    if (anteContext != nullptr) {
        match = anteContext->matches(text, oText, anteLimit, FALSE);
        if (match != U_MATCH) return U_MISMATCH;
    }
    // oText now sits just before the matched ante context, so minOText is the first character of
    // that context, or pos.start if there is none.
    const int32_t minOText = posAfter(text, oText);
    if ((flags & ANCHOR_START) != 0 && oText != anteLimit) return U_MISMATCH;

    oText = pos.start;
    if (key != nullptr) {
        match = key->matches(text, oText, pos.limit, incremental);
        if (match != U_MATCH) return match;
    }
    const int32_t keyLimit = oText;
    if (postContext != nullptr) {
        // A key that reaches pos.limit may still be followed by text that has yet to arrive, so
        // the decision waits.
        if (incremental && keyLimit == pos.limit) return U_PARTIAL_MATCH;
        match = postContext->matches(text, oText, pos.contextLimit, incremental);
        if (match != U_MATCH) return match;
    }
    if ((flags & ANCHOR_END) != 0) {
        if (oText != pos.contextLimit) return U_MISMATCH;
        // More text could still move the end, so an end anchor cannot be confirmed in incremental
        // mode.
        if (incremental) return U_PARTIAL_MATCH;
    }

    int32_t newStart = 0;
    // The replacer works on pos.start up to keyLimit and reports the cursor in newStart. Replacing
    // 3 units by 5 gives lenDelta 2, and the positions to the right shift by 2.
    const int32_t newLength = output->toReplacer()->replace(text, pos.start, keyLimit, newStart);
    const int32_t lenDelta = newLength - (keyLimit - pos.start);
    oText += lenDelta;
    pos.limit += lenDelta;
    pos.contextLimit += lenDelta;
    // The cursor may go back into the output, never into the ante context.
    int32_t upper = oText < pos.limit ? oText : pos.limit;
    if (newStart < upper) upper = newStart;
    // With oText 7 and limit 8, newStart 9 is cut to 7; with minOText 2, newStart 1 is raised to
    // 2.
    pos.start = upper > minOText ? upper : minOText;
    return U_MATCH;
}

UnicodeString& TransliterationRule::toRule(UnicodeString& rule, UBool escapeUnprintable) const {
    UnicodeString str, quoteBuf;
    // Braces are needed only to separate the key from a context.
    const UBool emitBraces = anteContext != nullptr || postContext != nullptr;
    if ((flags & ANCHOR_START) != 0) rule.append(UChar(0x5E));
    if (anteContext != nullptr) {
        ORV_Utility::appendToRule(rule, anteContext->toPattern(str, escapeUnprintable), FALSE, escapeUnprintable,
                                  quoteBuf);
    }
    if (emitBraces) ORV_Utility::appendToRule(rule, UChar32(0x7B), FALSE, escapeUnprintable, quoteBuf);
    if (key != nullptr) {
        ORV_Utility::appendToRule(rule, key->toPattern(str, escapeUnprintable), FALSE, escapeUnprintable, quoteBuf);
    }
    if (emitBraces) ORV_Utility::appendToRule(rule, UChar32(0x7D), FALSE, escapeUnprintable, quoteBuf);
    if (postContext != nullptr) {
        ORV_Utility::appendToRule(rule, postContext->toPattern(str, escapeUnprintable), FALSE, escapeUnprintable,
                                  quoteBuf);
    }
    if ((flags & ANCHOR_END) != 0) rule.append(UChar(0x24));
    ORV_Utility::appendToRule(rule, UnicodeString(u" > "), FALSE, escapeUnprintable, quoteBuf);
    ORV_Utility::appendToRule(rule, output->toReplacer()->toReplacerPattern(str, escapeUnprintable), FALSE,
                              escapeUnprintable, quoteBuf);
    ORV_Utility::appendToRule(rule, UChar32(0x3B), FALSE, escapeUnprintable, quoteBuf);
    return rule;
}

// Visits the key alone, since contexts are tested but not replaced. A placeholder contributes the
// set its matcher can match.
void TransliterationRule::addSourceSetTo(UnicodeSet& toUnionTo) const {
    const int32_t limit = anteContextLength + keyLength;
    for (int32_t i = anteContextLength; i < limit;) {
        const UChar32 ch = pattern.char32At(i);
        i += U16_LENGTH(ch);
        const UnicodeMatcher* matcher = data->lookupMatcher(ch);
        if (matcher == nullptr) {
            toUnionTo.add(ch);
        } else {
            matcher->addMatchSetTo(toUnionTo);
        }
    }
}

void TransliterationRule::addTargetSetTo(UnicodeSet& toUnionTo) const {
    output->toReplacer()->addReplacementSetTo(toUnionTo);
}

void TransliterationRule::setData(const TransliterationRuleData* d) {
    // A copied rule still points at the segments of the data it was copied from: find each in
    // the old functor table and take the one at the same place in the new.
    if (data != nullptr && data != d && d != nullptr) {
        for (int32_t i = 0; i < segmentsCount; ++i) {
            for (int32_t j = 0; j < data->placeholderCount && j < d->placeholderCount; ++j) {
                if (data->functors[j] == segments[i]) {
                    segments[i] = d->functors[j];
                    break;
                }
            }
        }
    }
    // Switched only after the loop, which still reads the old table; the old data must therefore
    // be alive during this call.
    data = d;
    if (anteContext != nullptr) anteContext->setData(d);
    if (postContext != nullptr) postContext->setData(d);
    if (key != nullptr) key->setData(d);
    output->setData(d);
}

ORV_NAMESPACE_END
