// SymbolTable: how a rule parser lends its variables to the set pattern parser. A "$name"
// reference inside a set pattern is read with parseReference and replaced by the text that
// lookup returns; a character of that text for which lookupMatcher returns a UnicodeSet stands
// for that whole set (rule parsers store compiled sets behind private-use placeholders).
#ifndef SYMTABLE_H
#define SYMTABLE_H

#include "cmemory.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ParsePosition;
class UnicodeFunctor;
class UnicodeString;

class ORV_COMMON_API SymbolTable : public UMemory {
public:
    /** The character that introduces a variable reference. */
    enum { SYMBOL_REF = 0x0024 };

    virtual ~SymbolTable();

    /** The value text of the variable named s, or null when it is not defined. */
    virtual const UnicodeString* lookup(const UnicodeString& s) const = 0;
    /** The functor that the placeholder ch stands for, or null when ch is no placeholder. */
    virtual const UnicodeFunctor* lookupMatcher(UChar32 ch) const = 0;
    /**
     * Reads a variable name from text at pos (just after the "$"), before limit. Returns the
     * name and moves pos past it, or returns an empty string and leaves pos alone when no
     * name starts there.
     */
    virtual UnicodeString parseReference(const UnicodeString& text, ParsePosition& pos,
                                         int32_t limit) const = 0;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
