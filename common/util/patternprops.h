// Pattern_White_Space and Pattern_Syntax: the characters that pattern and rule languages
// (messages, transliteration rules, number patterns) treat as white space and as syntax. Both
// properties are immutable in Unicode, so they are fixed tables here rather than character data.
#ifndef PATTERNPROPS_H
#define PATTERNPROPS_H

#include "utypes.h"

ORV_NAMESPACE_BEGIN

class ORV_COMMON_API PatternProps {
public:
    /** Pattern_Syntax. */
    static UBool isSyntax(UChar32 c);
    /** Pattern_Syntax or Pattern_White_Space. */
    static UBool isSyntaxOrWhiteSpace(UChar32 c);
    /** Pattern_White_Space: U+0009..U+000D, U+0020, U+0085, U+200E, U+200F, U+2028, U+2029. */
    static UBool isWhiteSpace(UChar32 c);

    /**
     * A pattern identifier: at least one code unit and no Pattern_Syntax or Pattern_White_Space
     * character. length < 0 means NUL-terminated; NULL is no identifier.
     */
    static UBool isIdentifier(const UChar* s, int32_t length);
    /** The first unit of s[0, length) that is not Pattern_White_Space (s + length if none). */
    static const UChar* skipWhiteSpace(const UChar* s, int32_t length);
    /** The first unit from s that is Pattern_Syntax or Pattern_White_Space (s + length if none). */
    static const UChar* skipIdentifier(const UChar* s, int32_t length);
    /** Drops Pattern_White_Space from both ends: returns the new start and sets length. */
    static const UChar* trimWhiteSpace(const UChar* s, int32_t& length);

    PatternProps() = delete;
};

ORV_NAMESPACE_END

#endif
