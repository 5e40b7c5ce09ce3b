// Text helpers for rule and pattern languages (see orvutility.h). Rule text is written so that
// the transliteration rule parser reads it back unchanged: syntax-looking literals go into one
// quoted run per stretch, and a quoted run never starts with an apostrophe or directly after
// another quote, because "''" reads as a literal apostrophe there.
#include "orvutility.h"

#include "patternprops.h"
#include "utf16.h"

namespace {

// Indexed by digit value, so its 36 entries are what allow radixes up to 36; appendHex uses only
// the first 16.
const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The value of an ASCII digit or letter in radix, or -1.
int32_t digitValue(UChar32 c, int32_t radix) {
    // Letters continue from 10 in either case, and the final comparison applies the radix: in
    // radix 16, 'f' gives 15, while 'g' gives 16 and so -1.
    int32_t v;
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'A' && c <= 'Z') {
        v = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'z') {
        v = c - 'a' + 10;
    } else {
        return -1;
    }
    return v < radix ? v : -1;
}

// Emits exactly the requested number of nibbles, highest first, so leading zeros are kept: 0xE9
// with 4 digits starts at shift 12 and gives 00E9.
void appendHex(orv::UnicodeString& s, uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) s.append(UChar(kDigits[(value >> shift) & 0xF]));
}

bool needsQuoting(UChar32 c) {
    // Radix 36 accepts every ASCII letter and digit, so what remains is punctuation. This adds
    // '_', which the Pattern_Syntax table lacks; the space is caught by the white-space half of
    // the test below.
    bool asciiPunctuation = c >= 0x21 && c <= 0x7E && digitValue(c, 36) < 0;
    return asciiPunctuation || orv::PatternProps::isSyntaxOrWhiteSpace(c);
}

void appendEscapedApostrophe(orv::UnicodeString& rule) { rule.append(UChar(u'\'')).append(UChar(u'\'')); }

// Writes the pending literals to rule and empties quoteBuf. An empty buffer changes nothing, so
// callers may flush before every other kind of output. For example, a buffer holding '{'} becomes
// two apostrophes, a space, then '{''}'.
void flushQuotes(orv::UnicodeString& rule, orv::UnicodeString& quoteBuf) {
    const int32_t n = quoteBuf.length();
    if (n == 0) return;
    // If the buffer holds nothing but apostrophes, the first loop consumes them all and end stays
    // at n, so the closing loop does not write them a second time.
    int32_t start = 0, end = n;
    // Apostrophes at either end are written as "''" outside the quotes.
    while (start < n && quoteBuf.charAt(start) == u'\'') {
        appendEscapedApostrophe(rule);
        ++start;
    }
    while (end > start && quoteBuf.charAt(end - 1) == u'\'') --end;
    if (start < end) {
        // The space keeps the opening quote from pairing with an apostrophe already at the end of
        // rule, whether from the loop above or from an earlier quoted run.
        if (rule.length() > 0 && rule.charAt(rule.length() - 1) == u'\'') rule.append(UChar(u' '));
        rule.append(UChar(u'\''));
        for (int32_t i = start; i < end; ++i) {
            UChar c = quoteBuf.charAt(i);
            rule.append(c);
            // Inside the quotes an apostrophe has to be doubled, or it would end the run early.
            if (c == u'\'') rule.append(c);
        }
        rule.append(UChar(u'\''));
    }
    for (int32_t i = end; i < n; ++i) appendEscapedApostrophe(rule);
    quoteBuf.remove();
}

}  // namespace

ORV_NAMESPACE_BEGIN

UnicodeString& ORV_Utility::appendNumber(UnicodeString& result, int32_t n, int32_t radix, int32_t minDigits) {
    if (radix < 2 || radix > 36) return result;
    // Widened to 64 bits because the negation of INT32_MIN does not fit in int32_t.
    int64_t value = n;
    if (value < 0) {
        result.append(UChar(u'-'));
        value = -value;
    }
    // The longest result is INT32_MIN in radix 2, which takes 32 digits; the sign is not stored
    // here.
    char digits[33];
    int32_t count = 0;
    // Digits come out lowest first and are read back in reverse below. The do-while gives zero its
    // single digit.
    do {
        digits[count++] = kDigits[value % radix];
        value /= radix;
    } while (value != 0);
    // The sign is already written and does not count towards minDigits: -5 with minDigits 3 gives
    // -005.
    for (int32_t i = count; i < minDigits; ++i) result.append(UChar(u'0'));
    while (count > 0) result.append(UChar(digits[--count]));
    return result;
}

UBool ORV_Utility::isUnprintable(UChar32 c) { return c < 0x20 || c > 0x7E; }

UBool ORV_Utility::escapeUnprintable(UnicodeString& result, UChar32 c) {
    if (!isUnprintable(c)) return FALSE;
    result.append(UChar(u'\\'));
    if (uint32_t(c) <= 0xFFFF) {
        result.append(UChar(u'u'));
        appendHex(result, uint32_t(c), 4);
    } else {
        result.append(UChar(u'U'));
        appendHex(result, uint32_t(c), 8);
    }
    return TRUE;
}

UnicodeString ORV_Utility::escape(const UnicodeString& src) {
    UnicodeString result;
    for (int32_t i = 0; i < src.length();) {
        UChar32 c = src.char32At(i);
        // Advances by whole code points, so a surrogate pair becomes one eight-digit escape:
        // U+1F600 gives \U0001F600.
        i += U16_LENGTH(c);
        if (!escapeUnprintable(result, c)) result.append(c);
    }
    return result;
}

int32_t ORV_Utility::skipWhitespace(const UnicodeString& str, int32_t& pos, UBool advance) {
    // Pinning works on a copy, so without advance even an out-of-range pos is left as the caller
    // passed it.
    int32_t p = pos < 0 ? 0 : pos > str.length() ? str.length() : pos;
    while (p < str.length() && PatternProps::isWhiteSpace(str.charAt(p))) ++p;
    if (advance) pos = p;
    return p;
}

int32_t ORV_Utility::parseInteger(const Replaceable& text, int32_t& pos, int32_t limit) {
    if (limit > text.length()) limit = text.length();
    if (pos < 0 || pos >= limit) return -1;
    int32_t p = pos, radix = 10;
    // The prefix counts only when a hex digit follows it before limit. Otherwise "0x" is read as
    // the decimal number 0 and parsing stops at the x.
    if (limit - p >= 3 && text.charAt(p) == u'0' && (text.charAt(p + 1) == u'x' || text.charAt(p + 1) == u'X') &&
        digitValue(text.charAt(p + 2), 16) >= 0) {
        p += 2;
        radix = 16;
    }
    int64_t value = 0;
    int32_t digits = 0;
    for (int32_t d; p < limit && (d = digitValue(text.charAt(p), radix)) >= 0; ++p, ++digits) {
        // Once the value passes INT32_MAX it stops growing, which keeps the 64-bit arithmetic from
        // overflowing however many digits follow. The loop still consumes them, so pos ends up
        // after the whole number even when the result is -1.
        if (value <= INT32_MAX) value = value * radix + d;
    }
    if (digits == 0) return -1;
    pos = p;
    return value > INT32_MAX ? -1 : int32_t(value);
}

// Walks the pattern once without backtracking; text left over after the match is not an error. The
// pattern "~a #;" on "a  12;" moves pos through 0, 1, 3, 5 and 6, stores 12 and returns 6.
int32_t ORV_Utility::parsePattern(const Replaceable& text, int32_t pos, int32_t limit, const UnicodeString& pattern,
                                  int32_t* parsedInts) {
    if (limit > text.length()) limit = text.length();
    if (pos < 0 || pos > limit) return -1;
    int32_t ints = 0;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        UChar c = pattern.charAt(i);
        switch (c) {
            case u' ':
                // Requires the first white-space character, then falls through to share the
                // optional skipping of "~".
                if (pos >= limit || !PatternProps::isWhiteSpace(text.charAt(pos))) return -1;
                ++pos;
                [[fallthrough]];
            case u'~':
                while (pos < limit && PatternProps::isWhiteSpace(text.charAt(pos))) ++pos;
                break;
            case u'#': {
                int32_t p = pos;
                int32_t value = parseInteger(text, p, limit);
                // A number too large for 31 bits also arrives here as -1, so it fails the match
                // just as a missing number does.
                if (value < 0) return -1;
                if (parsedInts != nullptr) parsedInts[ints++] = value;
                pos = p;
                break;
            }
            default:
                if (pos >= limit || text.charAt(pos) != c) return -1;
                ++pos;
                break;
        }
    }
    return pos;
}

int32_t ORV_Utility::parseNumber(const UnicodeString& text, int32_t& pos, int8_t radix) {
    if (radix < 2 || radix > 36 || pos < 0) return -1;
    int64_t value = 0;
    int32_t p = pos;
    for (int32_t d; p < text.length() && (d = digitValue(text.charAt(p), radix)) >= 0; ++p) {
        value = value * radix + d;
        // Testing after each digit bounds the next multiplication as well. Returning before pos is
        // assigned leaves it unchanged on overflow, unlike parseInteger, which moves past the
        // digits.
        if (value > INT32_MAX) return -1;
    }
    if (p == pos) return -1;
    pos = p;
    return int32_t(value);
}

// Every branch except the quoting one flushes first, so buffered literals keep their place ahead
// of what follows. The literal text a{}b writes a, buffers the braces, and on b writes '{}' and
// then b.
void ORV_Utility::appendToRule(UnicodeString& rule, UChar32 c, UBool isLiteral, UBool escapeUnprintable,
                               UnicodeString& quoteBuf) {
    if (c == U_SENTINEL) {
        flushQuotes(rule, quoteBuf);
    } else if (!isLiteral) {
        flushQuotes(rule, quoteBuf);
        // Tested before needsQuoting's branch is reached, so syntax such as an operator is never
        // quoted, whatever character it is.
        rule.append(c);
    } else if (escapeUnprintable && isUnprintable(c)) {
        flushQuotes(rule, quoteBuf);
        ORV_Utility::escapeUnprintable(rule, c);
    } else if (needsQuoting(c)) {
        quoteBuf.append(c);
    } else {
        flushQuotes(rule, quoteBuf);
        rule.append(c);
    }
}

// Leaves quoteBuf unflushed at the end, so a quoted run can continue into the next call.
void ORV_Utility::appendToRule(UnicodeString& rule, const UnicodeString& text, UBool isLiteral,
                               UBool escapeUnprintable, UnicodeString& quoteBuf) {
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        appendToRule(rule, c, isLiteral, escapeUnprintable, quoteBuf);
    }
}

int32_t ORV_Utility::lookup(const UnicodeString& source, const UChar* const array[]) {
    if (array == nullptr) return -1;
    // A linear search in which the first of several equal entries wins; the terminating NULL
    // pointer is what ends it, so the array must have one.
    for (int32_t i = 0; array[i] != nullptr; ++i) {
        if (source == UnicodeString(TRUE, array[i], -1)) return i;
    }
    return -1;
}

ORV_NAMESPACE_END
