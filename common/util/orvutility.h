// Small text helpers shared by the rule and pattern languages: number formatting and parsing
// in a radix, escapes for unprintable characters, white-space skipping, a tiny pattern matcher
// for pragma-like statements, and the quoting that makes rule text parse back to the same rule.
#ifndef ORVUTILITY_H
#define ORVUTILITY_H

#include "rep.h"
#include "unistr.h"

ORV_NAMESPACE_BEGIN

class ORV_COMMON_API ORV_Utility {
public:
    /**
     * Appends n in radix (2..36, digits 0-9 then A-Z), zero-padded to at least minDigits digits,
     * with a leading "-" when negative. A radix outside 2..36 appends nothing. Returns result.
     */
    static UnicodeString& appendNumber(UnicodeString& result, int32_t n, int32_t radix = 10,
                                       int32_t minDigits = 1);

    /** True for code points outside U+0020..U+007E. */
    static UBool isUnprintable(UChar32 c);
    /**
     * Appends c as \uXXXX (BMP) or \UXXXXXXXX (upper-case hex) when it is unprintable and
     * returns TRUE; otherwise appends nothing and returns FALSE.
     */
    static UBool escapeUnprintable(UnicodeString& result, UChar32 c);
    /** A copy of src in which every unprintable code point is escaped as above. */
    static UnicodeString escape(const UnicodeString& src);

    /**
     * The position after the Pattern_White_Space that starts at pos (pos itself when there is
     * none); with advance, pos is moved there too. pos is pinned to the string first.
     */
    static int32_t skipWhitespace(const UnicodeString& str, int32_t& pos, UBool advance = FALSE);

    /**
     * Matches pattern against text[pos, limit). In the pattern "~" matches zero or more and
     * " " one or more Pattern_White_Space characters, "#" an integer (parseInteger) stored in
     * parsedInts in order, and any other unit itself. Returns the position after the match,
     * or -1. parsedInts needs one slot per "#" (it may be NULL when there is none).
     */
    static int32_t parsePattern(const Replaceable& text, int32_t pos, int32_t limit,
                                const UnicodeString& pattern, int32_t* parsedInts);

    /**
     * A non-negative integer at pos, before limit: decimal digits, or "0x"/"0X" and hex digits.
     * Returns it and moves pos after it; -1 when there is none (pos unchanged) or when it does
     * not fit in 31 bits (pos after the digits).
     */
    static int32_t parseInteger(const Replaceable& text, int32_t& pos, int32_t limit);

    /**
     * The number whose ASCII digits in radix (2..36; letters either case) start at pos. Moves pos
     * after them and returns the value; -1 when there is no digit or the value does not fit in
     * 31 bits (pos unchanged).
     */
    static int32_t parseNumber(const UnicodeString& text, int32_t& pos, int8_t radix);

    /**
     * Appends c to rule text, quoting and escaping so that the rule parser reads back what was
     * meant. Literals that would read as syntax (printable ASCII other than letters and digits,
     * Pattern_Syntax, Pattern_White_Space) are collected in quoteBuf and written as one quoted
     * run; "'" becomes "''". With escapeUnprintable, unprintable literals are written as
     * \u escapes. A non-literal (isLiteral FALSE) is syntax and written as it is, after the
     * pending quoted run. c = U_SENTINEL (-1) only flushes quoteBuf; call it at the end.
     */
    static void appendToRule(UnicodeString& rule, UChar32 c, UBool isLiteral, UBool escapeUnprintable,
                             UnicodeString& quoteBuf);
    /** appendToRule for each code point of text. */
    static void appendToRule(UnicodeString& rule, const UnicodeString& text, UBool isLiteral,
                             UBool escapeUnprintable, UnicodeString& quoteBuf);

    /**
     * The index of source in array (NUL-terminated UTF-16 strings, ending with a NULL
     * pointer), or -1.
     */
    static int32_t lookup(const UnicodeString& source, const UChar* const array[]);

    ORV_Utility() = delete;
};

ORV_NAMESPACE_END

#endif
