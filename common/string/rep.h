// Replaceable: editable UTF-16 text as transliteration sees it. UnicodeString is one; the
// C interface wraps caller callbacks as another. Indexes are UTF-16 offsets.
#ifndef REP_H
#define REP_H

#include "cmemory.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class UnicodeString;

class ORV_COMMON_API Replaceable : public UObject {
public:
    ~Replaceable() override;

    /** Number of UTF-16 units. */
    inline int32_t length() const { return getLength(); }
    /** The unit at offset; 0xFFFF outside [0, length). */
    inline UChar charAt(int32_t offset) const { return getCharAt(offset); }
    /**
     * The code point at offset (the whole pair when offset is on either unit of one; an
     * unpaired surrogate as itself); a negative value outside [0, length).
     */
    inline UChar32 char32At(int32_t offset) const { return getChar32At(offset); }

    /** Replaces target's content by the units in [start, limit) (pinned to the text). */
    virtual void extractBetween(int32_t start, int32_t limit, UnicodeString& target) const = 0;
    /**
     * Replaces the units in [start, limit) by text; metadata (styles) of the replaced units
     * are the implementation's concern.
     */
    virtual void handleReplaceBetween(int32_t start, int32_t limit, const UnicodeString& text) = 0;
    /**
     * Inserts a copy of [start, limit) at dest (keeping metadata where the text has it);
     * dest must not lie strictly inside [start, limit).
     */
    virtual void copy(int32_t start, int32_t limit, int32_t dest) = 0;
    /**
     * True when the text carries metadata that copy preserves, so that editors must move
     * text with copy rather than by extracting and re-inserting it. The default is true, the
     * safe answer for a text that does not say; UnicodeString answers false.
     */
    virtual UBool hasMetaData() const;
    /** A heap copy, or NULL when the class cannot be cloned or memory runs out. */
    virtual Replaceable* clone() const;

protected:
    Replaceable() {}
    virtual int32_t getLength() const = 0;
    virtual UChar getCharAt(int32_t offset) const = 0;
    virtual UChar32 getChar32At(int32_t offset) const = 0;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
