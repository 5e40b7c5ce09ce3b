// CollationElementIterator: the collation elements of a text (a private copy), forwards and
// backwards, over one collator. A thin C++ face of UCollationElements (ucoleitr.h).
#ifndef COLEITR_H
#define COLEITR_H

#include "chariter.h"
#include "cmemory.h"
#include "ucoleitr.h"
#include "unistr.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API CollationElementIterator : public UObject {
public:
    enum { NULLORDER = (int32_t)0xFFFFFFFF };

    /**
     * Iterates over a copy of `text` with `collator`, which must outlive the iterator. (The
     * RuleBasedCollator forms of Collator objects build on this one.)
     */
    CollationElementIterator(const UnicodeString& text, const UCollator* collator, UErrorCode& status);
    /** Iterates over a copy of the character iterator's whole text (not only its range). */
    CollationElementIterator(const CharacterIterator& text, const UCollator* collator, UErrorCode& status);
    CollationElementIterator(const CollationElementIterator& other);
    virtual ~CollationElementIterator();

    virtual UBool operator==(const CollationElementIterator& that) const;
    virtual UBool operator!=(const CollationElementIterator& that) const { return !operator==(that); }
    const CollationElementIterator& operator=(const CollationElementIterator& other);

    void reset();
    /** The next CE, or NULLORDER at the end (or on failure). */
    int32_t next(UErrorCode& status);
    /** The previous CE, or NULLORDER at the start (or on failure). */
    int32_t previous(UErrorCode& status);

    static int32_t primaryOrder(int32_t order) { return ucol_primaryOrder(order); }
    static int32_t secondaryOrder(int32_t order) { return ucol_secondaryOrder(order); }
    static int32_t tertiaryOrder(int32_t order) { return ucol_tertiaryOrder(order); }
    static UBool isIgnorable(int32_t order) { return primaryOrder(order) == 0; }

    int32_t getMaxExpansion(int32_t order) const;
    /** `order` masked to the collator's strength. */
    int32_t strengthOrder(int32_t order) const;
    void setText(const UnicodeString& text, UErrorCode& status);
    void setText(const CharacterIterator& text, UErrorCode& status);
    int32_t getOffset() const;
    void setOffset(int32_t newOffset, UErrorCode& status);

    ORV_DECLARE_RTTI

private:
    UCollationElements* elements_ = nullptr;
    // A private copy of a text: NUL-terminated, one unit (a NUL) for an empty text.
    static UChar* copyText(const UnicodeString& text, int32_t* length, UErrorCode& status);
    void copyFrom(const CollationElementIterator& other);
};

ORV_NAMESPACE_END

#endif
