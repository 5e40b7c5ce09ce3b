// StringEnumeration: the C++ base of every string enumeration, and UStringEnumeration, the C++
// view of a C UEnumeration.
//
// A subclass implements count, snext and reset (and clone when it can). The char and UChar
// forms default to conversions of snext: unext hands out a NUL-terminated copy, next the
// invariant characters (U_ERR_INVARIANT_CONVERSION, null, for any other character). A subclass
// whose strings are natively chars implements next and builds snext with setChars. Results of
// next, unext and snext stay valid until the next call or the destruction of the enumeration.
// At the end each returns null with *resultLength 0; a null resultLength is accepted.
#ifndef STRENUM_H
#define STRENUM_H

#include "uenum.h"
#include "unistr.h"

#ifdef __cplusplus

ORV_NAMESPACE_BEGIN

class ORV_COMMON_API StringEnumeration : public UObject {
public:
    virtual ~StringEnumeration() override;

    /** An independent copy at the same position, or null when this kind cannot be copied. */
    virtual StringEnumeration* clone() const;
    /** The number of strings in all. */
    virtual int32_t count(UErrorCode& status) const = 0;
    virtual const char* next(int32_t* resultLength, UErrorCode& status);
    virtual const UChar* unext(int32_t* resultLength, UErrorCode& status);
    virtual const UnicodeString* snext(UErrorCode& status) = 0;
    virtual void reset(UErrorCode& status) = 0;

    /** The base test: the same object, or objects of the same class. Subclasses refine it. */
    virtual UBool operator==(const StringEnumeration& that) const;
    virtual UBool operator!=(const StringEnumeration& that) const;

protected:
    StringEnumeration();

    /** Room for capacity chars in `chars` (for next implementations); failure status if not. */
    void ensureCharsCapacity(int32_t capacity, UErrorCode& status);
    /**
     * Sets unistr to the invariant chars s[0, length) (-1: NUL-terminated) and returns it, for
     * snext built on a native next; null (with U_ERR_MEMORY_ALLOCATION) when it cannot.
     */
    UnicodeString* setChars(const char* s, int32_t length, UErrorCode& status);

    /** Scratch string for snext implementations and the default unext. */
    UnicodeString unistr;
    /** Scratch chars of capacity charsCapacity, for the default next and for subclasses. */
    char* chars;
    int32_t charsCapacity;

private:
    StringEnumeration(const StringEnumeration&) = delete;
    StringEnumeration& operator=(const StringEnumeration&) = delete;

    enum { kCharsBufferCapacity = 32 };
    char charsBuffer[kCharsBufferCapacity];
};

/** A StringEnumeration over a C UEnumeration, which it owns (closes when destroyed). */
class ORV_COMMON_API UStringEnumeration : public StringEnumeration {
public:
    /** Wraps uenumToAdopt; null when it is null or the status is a failure (it is closed then). */
    static UStringEnumeration* fromUEnumeration(UEnumeration* uenumToAdopt, UErrorCode& status);

    explicit UStringEnumeration(UEnumeration* uenumToAdopt);
    virtual ~UStringEnumeration() override;

    virtual int32_t count(UErrorCode& status) const override;
    virtual const char* next(int32_t* resultLength, UErrorCode& status) override;
    virtual const UChar* unext(int32_t* resultLength, UErrorCode& status) override;
    virtual const UnicodeString* snext(UErrorCode& status) override;
    virtual void reset(UErrorCode& status) override;
    /** Equal when both wrap the same C enumeration. */
    virtual UBool operator==(const StringEnumeration& that) const override;

    ORV_DECLARE_RTTI

private:
    UEnumeration* uenum_;
};

ORV_NAMESPACE_END

#endif /* __cplusplus */

#endif
