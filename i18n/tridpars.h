// TransliteratorIDParser: the ID grammar. A single ID is [filter] source-target/variant, with
// an optional inverse in parentheses, A(B); a compound ID is single IDs joined by ";", with an
// optional global filter first (forward) or last in parentheses (reverse). Parsing gives the
// canonical text of each element and the basic ID the registry is asked for. In reverse
// direction every element is replaced by its inverse: target-source, or a registered special
// inverse such as Upper for Lower.
#ifndef TRIDPARS_H
#define TRIDPARS_H

#include <vector>

#include "translit.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API TransliteratorIDParser {
public:
    /** One parsed filter ID. */
    struct Specs : public UMemory {
        UnicodeString source, target, variant, filter;
        UBool sawSource = FALSE;
    };
    /** One parsed single ID. */
    struct SingleID : public UMemory {
        UnicodeString canonID;  // with filter and inverse part, as written back
        UnicodeString basicID;  // source-target/variant to look up; empty: nothing here
        UnicodeString filter;   // set pattern, may be empty
        /** The transliterator named basicID (null when it cannot be made). */
        Transliterator* createInstance() const;
    };

    /** A filter ID at pos (moved past it); null, pos unchanged, when none parses. */
    static Specs* parseFilterID(const UnicodeString& id, int32_t& pos, UBool allowFilter);
    /** A single ID at pos; null, pos unchanged, when none parses. */
    static SingleID* parseSingleID(const UnicodeString& id, int32_t& pos, UTransDirection dir, UErrorCode& status);
    /**
     * A whole compound ID: the canonical text, the elements in application order and the
     * global filter of this direction (caller owns both). False when the ID does not parse.
     */
    static UBool parseCompoundID(const UnicodeString& id, UTransDirection dir, UnicodeString& canonID,
                                 std::vector<SingleID*>& list, UnicodeSet*& globalFilter);
    /**
     * A global filter set at pos. withParens: -1 either (set to what was found), 0 none allowed,
     * 1 required. canonID, when given, receives the filter's canonical text for dir.
     */
    static UnicodeSet* parseGlobalFilter(const UnicodeString& id, int32_t& pos, UTransDirection dir,
                                         int32_t& withParens, UnicodeString* canonID);
    /**
     * Replaces the elements by the transliterators they name (deleting the elements). Nothing
     * named: the single Any-Null. A missing one is U_ERR_INVALID_ID and leaves result empty.
     */
    static void instantiateList(std::vector<SingleID*>& ids, std::vector<Transliterator*>& result,
                                UErrorCode& status);
    static void IDtoSTV(const UnicodeString& id, UnicodeString& source, UnicodeString& target,
                        UnicodeString& variant, UBool& isSourcePresent);
    static void STVtoID(const UnicodeString& source, const UnicodeString& target, const UnicodeString& variant,
                        UnicodeString& id);
    /** The inverse of target is inverseTarget (and the other way round when bidirectional). */
    static void registerSpecialInverse(const UnicodeString& target, const UnicodeString& inverseTarget,
                                       UBool bidirectional, UErrorCode& status);
    static void cleanup();
    /** The single ID of specs read in dir (an empty one for null specs). */
    static SingleID* specsToID(const Specs* specs, UTransDirection dir);

    TransliteratorIDParser() = delete;

private:
    static SingleID* specsToSpecialInverse(const Specs& specs, UErrorCode& status);
};

ORV_NAMESPACE_END

#endif
