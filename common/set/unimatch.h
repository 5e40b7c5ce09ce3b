// UnicodeMatcher: something that can match text at an offset, forwards towards a limit or
// (when the limit lies before the offset) backwards. It is an interface, mixed into functors;
// UnicodeSet is one, and the transliteration engine builds others from it.
#ifndef UNIMATCH_H
#define UNIMATCH_H

#include "utypes.h"

/** How far a matcher got. The numbers are fixed. */
typedef enum UMatchDegree {
    /** The text at the offset does not match. */
    U_MISMATCH = 0,
    /**
     * Incremental mode only: the text matched up to the limit, and more text could decide
     * either way.
     */
    U_PARTIAL_MATCH = 1,
    /** A complete match; the offset was moved past it. */
    U_MATCH = 2
} UMatchDegree;

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class Replaceable;
class UnicodeString;
class UnicodeSet;

class ORV_COMMON_API UnicodeMatcher {
public:
    virtual ~UnicodeMatcher();

    /**
     * Matches text at offset. Forwards (offset < limit, or offset == limit) the match runs over
     * [offset, limit) and on U_MATCH offset moves past it. Backwards (offset > limit) the
     * match ends at offset inclusive and runs down to limit exclusive; on U_MATCH offset moves
     * to the unit before the match (possibly limit). In incremental mode reaching limit
     * before the matcher can decide gives U_PARTIAL_MATCH. offset is unchanged otherwise.
     */
    virtual UMatchDegree matches(const Replaceable& text, int32_t& offset, int32_t limit,
                                 UBool incremental) = 0;
    /** Appends the pattern that describes this matcher. */
    virtual UnicodeString& toPattern(UnicodeString& result, UBool escapeUnprintable = FALSE) const = 0;
    /** True when the matcher could match text whose first code point has the low byte v. */
    virtual UBool matchesIndexValue(uint8_t v) const = 0;
    /** Adds every code point (and string) this matcher can match to toUnionTo. */
    virtual void addMatchSetTo(UnicodeSet& toUnionTo) const = 0;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
