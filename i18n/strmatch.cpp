// Literal-and-placeholder matching (see strmatch.h). Patterns are walked in code units:
// placeholders are single BMP units, and literal surrogates match unit by unit.
#include "strmatch.h"

#include "orvutility.h"
#include "rbt_data.h"
#include "uniset.h"

// Compares a pattern of literals and placeholders with text and can later write the matched
// stretch back as replacement output. Each pattern unit is looked up in the rule data: one without
// a matcher is compared directly, otherwise the text position is handed to that matcher to move
// on. matches() leaves its range in matchStart and matchLimit and replace() reads it later, so
// resetMatch() has to run before each rule attempt and no edit may shift that range in between.
// The rule data is only pointed to and must outlive the matcher.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(StringMatcher)

StringMatcher::StringMatcher(const UnicodeString& theString, int32_t start, int32_t limit, int32_t segmentNum,
                             const TransliterationRuleData& theData)
    : data(&theData), segmentNumber(segmentNum), matchStart(-1), matchLimit(-1) {
    theString.extractBetween(start, limit, pattern);
}

// The copy shares the rule data and inherits the recorded match; a copy meant for other data needs
// a setData() call.
StringMatcher::StringMatcher(const StringMatcher& o)
    : UnicodeFunctor(o),
      UnicodeMatcher(o),
      UnicodeReplacer(o),
      pattern(o.pattern),
      data(o.data),
      segmentNumber(o.segmentNumber),
      matchStart(o.matchStart),
      matchLimit(o.matchLimit) {}

StringMatcher::~StringMatcher() = default;

StringMatcher* StringMatcher::clone() const { return new StringMatcher(*this); }

UnicodeMatcher* StringMatcher::toMatcher() const { return const_cast<StringMatcher*>(this); }

UnicodeReplacer* StringMatcher::toReplacer() const { return const_cast<StringMatcher*>(this); }

// Placeholders are looked up in the new data and told to switch too, so nested functors end up on
// the same data.
void StringMatcher::setData(const TransliterationRuleData* d) {
    data = d;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        UnicodeFunctor* f = data->lookup(pattern.charAt(i));
        if (f != nullptr) f->setData(data);
    }
}

UMatchDegree StringMatcher::matches(const Replaceable& text, int32_t& offset, int32_t limit, UBool incremental) {
    // A limit below offset means backwards, with offset on the first unit to test and limit one
    // below the last allowed. The work is done on cursor, so offset stays as it was on a mismatch
    // or partial match.
    int32_t cursor = offset;
    if (limit < cursor) {
        for (int32_t i = pattern.length() - 1; i >= 0; --i) {
            const UChar keyChar = pattern.charAt(i);
            UnicodeMatcher* subm = data->lookupMatcher(keyChar);
            if (subm == nullptr) {
                if (cursor > limit && keyChar == text.charAt(cursor)) {
                    --cursor;
                } else {
                    return U_MISMATCH;
                }
            } else {
                const UMatchDegree m = subm->matches(text, cursor, limit, incremental);
                if (m != U_MATCH) return m;
            }
        }
        // The rightmost match of a backwards segment wins: keep an earlier record.
        if (matchStart < 0) {
            // Going backwards, cursor ends one below the match and offset was its last unit, so
            // both get 1 added. With pattern ab, text xab, offset 2 and limit -1, cursor ends at 0
            // and the record is [1, 3).
            matchStart = cursor + 1;
            matchLimit = offset + 1;
        }
    } else {
        for (int32_t i = 0; i < pattern.length(); ++i) {
            // Running out of text with pattern left over is a partial match only in incremental
            // mode: abc against ab gives U_PARTIAL_MATCH there and U_MISMATCH otherwise.
            if (incremental && cursor == limit) return U_PARTIAL_MATCH;
            const UChar keyChar = pattern.charAt(i);
            UnicodeMatcher* subm = data->lookupMatcher(keyChar);
            if (subm == nullptr) {
                if (cursor < limit && keyChar == text.charAt(cursor)) {
                    ++cursor;
                } else {
                    return U_MISMATCH;
                }
            } else {
                const UMatchDegree m = subm->matches(text, cursor, limit, incremental);
                if (m != U_MATCH) return m;
            }
        }
        matchStart = offset;
        matchLimit = cursor;
    }
    offset = cursor;
    return U_MATCH;
}

UnicodeString& StringMatcher::toPattern(UnicodeString& result, UBool escapeUnprintable) const {
    result.remove();
    UnicodeString str, quoteBuf;
    if (segmentNumber > 0) result.append(UChar(0x28));
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const UChar keyChar = pattern.charAt(i);
        const UnicodeMatcher* m = data->lookupMatcher(keyChar);
        if (m == nullptr) {
            // Surrogates go out as the pair they form.
            if (U16_IS_LEAD(keyChar) && i + 1 < pattern.length() && U16_IS_TRAIL(pattern.charAt(i + 1)) &&
                data->lookupMatcher(pattern.charAt(i + 1)) == nullptr) {
                ORV_Utility::appendToRule(result, U16_GET_SUPPLEMENTARY(keyChar, pattern.charAt(i + 1)), TRUE,
                                          escapeUnprintable, quoteBuf);
                ++i;
            } else {
                ORV_Utility::appendToRule(result, UChar32(keyChar), TRUE, escapeUnprintable, quoteBuf);
            }
        } else {
            ORV_Utility::appendToRule(result, m->toPattern(str, escapeUnprintable), FALSE, escapeUnprintable,
                                      quoteBuf);
        }
    }
    ORV_Utility::appendToRule(result, U_SENTINEL, FALSE, escapeUnprintable, quoteBuf);
    if (segmentNumber > 0) result.append(UChar(0x29));
    return result;
}

UBool StringMatcher::isLiteralRun() const {
    // Counted in code points, so a single supplementary character, though two units long, is not a
    // run.
    if (segmentNumber != 0 || pattern.countChar32() < 2) return FALSE;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        if (data->lookup(pattern.charAt(i)) != nullptr) return FALSE;
    }
    return TRUE;
}

UBool StringMatcher::matchesIndexValue(uint8_t v) const {
    // An empty pattern puts no condition on the text, so it accepts every value. Otherwise the low
    // byte of the first code point decides: a literal U+0915 fits index value 0x15.
    if (pattern.isEmpty()) return TRUE;
    const UChar32 c = pattern.char32At(0);
    const UnicodeMatcher* m = data->lookupMatcher(c);
    return m == nullptr ? (c & 0xFF) == v : m->matchesIndexValue(v);
}

void StringMatcher::addMatchSetTo(UnicodeSet& toUnionTo) const {
    for (int32_t i = 0; i < pattern.length();) {
        const UChar32 ch = pattern.char32At(i);
        const UnicodeMatcher* matcher = data->lookupMatcher(ch);
        if (matcher == nullptr) {
            toUnionTo.add(ch);
        } else {
            matcher->addMatchSetTo(toUnionTo);
        }
        i += U16_LENGTH(ch);
    }
}

int32_t StringMatcher::replace(Replaceable& text, int32_t start, int32_t limit, int32_t&) {
    int32_t outLen = 0;
    // Copy the matched text to limit first (copy keeps styles), then delete [start, limit).
    int32_t dest = limit;
    if (matchStart >= 0 && matchStart != matchLimit) {
        // StringReplacer passes start equal to limit, so the deletion below removes nothing. For a
        // match at [2, 4) and both arguments 9, two units are copied to 9 and 2 is returned.
        text.copy(matchStart, matchLimit, dest);
        outLen = matchLimit - matchStart;
    }
    text.handleReplaceBetween(start, limit, UnicodeString());
    return outLen;
}

UnicodeString& StringMatcher::toReplacerPattern(UnicodeString& result, UBool) const {
    result.remove().append(UChar(0x24));
    return ORV_Utility::appendNumber(result, segmentNumber, 10, 1);
}

void StringMatcher::addReplacementSetTo(UnicodeSet&) const {}

ORV_NAMESPACE_END
