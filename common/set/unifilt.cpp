// The functor, matcher, replacer, filter and symbol-table interfaces: their out-of-line
// destructors and defaults, and the one-code-point matching every filter inherits.
#include "rep.h"
#include "symtable.h"
#include "unifilt.h"
#include "unirepl.h"
#include "utf16.h"

ORV_NAMESPACE_BEGIN

UnicodeFunctor::~UnicodeFunctor() {}
UnicodeMatcher* UnicodeFunctor::toMatcher() const { return nullptr; }
UnicodeReplacer* UnicodeFunctor::toReplacer() const { return nullptr; }

UClassID UnicodeFunctor::getStaticClassID() {
    static char classID = 0;
    return static_cast<UClassID>(&classID);
}

UnicodeMatcher::~UnicodeMatcher() {}
UnicodeReplacer::~UnicodeReplacer() {}
SymbolTable::~SymbolTable() {}

UnicodeFilter::~UnicodeFilter() {}

UClassID UnicodeFilter::getStaticClassID() {
    static char classID = 0;
    return static_cast<UClassID>(&classID);
}

UnicodeMatcher* UnicodeFilter::toMatcher() const {
    return const_cast<UnicodeMatcher*>(static_cast<const UnicodeMatcher*>(this));
}

void UnicodeFilter::setData(const TransliterationRuleData*) {}

UMatchDegree UnicodeFilter::matches(const Replaceable& text, int32_t& offset, int32_t limit,
                                    UBool incremental) {
    if (offset < limit) {
        // A pair counts as one code point only when both units lie before the limit.
        UChar32 c = text.charAt(offset);
        int32_t length = 1;
        if (U16_IS_LEAD(c) && offset + 1 < limit && U16_IS_TRAIL(text.charAt(offset + 1))) {
            c = U16_GET_SUPPLEMENTARY(c, text.charAt(offset + 1));
            length = 2;
        }
        if (contains(c)) {
            offset += length;
            return U_MATCH;
        }
    } else if (offset > limit) {
        // Backwards the code point ends at offset; its lead must lie above the limit.
        UChar32 c = text.charAt(offset);
        int32_t length = 1;
        if (U16_IS_TRAIL(c) && offset - 1 > limit && U16_IS_LEAD(text.charAt(offset - 1))) {
            c = U16_GET_SUPPLEMENTARY(text.charAt(offset - 1), c);
            length = 2;
        }
        if (contains(c)) {
            offset -= length;
            return U_MATCH;
        }
    }
    if (incremental && offset == limit) return U_PARTIAL_MATCH;
    return U_MISMATCH;
}

ORV_NAMESPACE_END
