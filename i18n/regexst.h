// Sets shared by every compiled pattern: the word and space classes behind \w and \s, and the
// grapheme classes behind \X. Built once, on first use, under the global mutex; torn down by
// library clean-up.
#ifndef REGEXST_H
#define REGEXST_H

#include "regeximp.h"
#include "uniset.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API RegexStaticSets : public UMemory {
public:
    static RegexStaticSets* gStaticSets;
    static void initGlobals(UErrorCode* status);

    RegexStaticSets(UErrorCode* status);
    ~RegexStaticSets();

    UnicodeSet* propertySets[RX_SET_COUNT];
    Regex8BitSet propertySetTables[RX_SET_COUNT];
};

ORV_NAMESPACE_END

#endif
