// UnicodeReplacer: the output face of a rule element: it replaces a span of text and reports
// where the cursor should go. An interface, mixed into functors.
#ifndef UNIREPL_H
#define UNIREPL_H

#include "utypes.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class Replaceable;
class UnicodeString;
class UnicodeSet;

class ORV_COMMON_API UnicodeReplacer {
public:
    virtual ~UnicodeReplacer();

    /**
     * Replaces [start, limit) of text by this replacer's output and returns the output's length
     * in units. cursor receives the position the caller should continue from, when the replacer
     * has an opinion (it is left alone otherwise).
     */
    virtual int32_t replace(Replaceable& text, int32_t start, int32_t limit, int32_t& cursor) = 0;
    /** Appends the rule text of this replacer. */
    virtual UnicodeString& toReplacerPattern(UnicodeString& result, UBool escapeUnprintable) const = 0;
    /** Adds every code point this replacer can produce to toUnionTo. */
    virtual void addReplacementSetTo(UnicodeSet& toUnionTo) const = 0;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
