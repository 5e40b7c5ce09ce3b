// Character iterators: a position in a range [begin, end) of UTF-16 text, moved by code unit
// or by code point.
//
// ForwardCharacterIterator is the forward-only view; CharacterIterator adds random access
// and backward motion. UCharCharacterIterator reads a caller's buffer (not copied: the caller
// keeps it alive); StringCharacterIterator owns a copy of a UnicodeString and reads that.
//
// Conventions of every iterator here:
//  - the position lies in [begin, end]; setIndex and move pin their target to that range;
//  - reading at the end (or with an empty range) gives DONE (U+FFFF), which cannot be told
//    apart from a real U+FFFF: use hasNext/hasPrevious where the text may hold one;
//  - next() and previous() move first and then read; nextPostInc() reads and then moves;
//  - the 32-bit forms treat a surrogate pair inside [begin, end) as one code point and an
//    unpaired surrogate as itself; setIndex32 snaps to the start of a pair.
#ifndef CHARITER_H
#define CHARITER_H

#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API ForwardCharacterIterator : public UObject {
public:
    enum { DONE = 0xffff };

    ~ForwardCharacterIterator() override;

    /** Same class, same text and same positions. */
    virtual UBool operator==(const ForwardCharacterIterator& that) const = 0;
    UBool operator!=(const ForwardCharacterIterator& that) const { return !operator==(that); }
    /** Consistent with operator==. */
    virtual int32_t hashCode() const = 0;

    /** The unit at the position, then moves past it; DONE at the end. */
    virtual UChar nextPostInc() = 0;
    /** The code point at the position, then moves past it; DONE at the end. */
    virtual UChar32 next32PostInc() = 0;
    virtual UBool hasNext() = 0;

protected:
    ForwardCharacterIterator() {}
    ForwardCharacterIterator(const ForwardCharacterIterator&) : UObject() {}
    ForwardCharacterIterator& operator=(const ForwardCharacterIterator&) { return *this; }
};

class ORV_COMMON_API CharacterIterator : public ForwardCharacterIterator {
public:
    enum EOrigin { kStart, kCurrent, kEnd };

    ~CharacterIterator() override;

    /** A heap copy at the same position, or NULL when memory runs out. */
    virtual CharacterIterator* clone() const = 0;

    /** Moves to begin and reads the unit there. */
    virtual UChar first() = 0;
    /** Moves to begin, reads the unit there and moves past it. */
    virtual UChar firstPostInc();
    virtual UChar32 first32() = 0;
    virtual UChar32 first32PostInc();
    /** Moves to begin; returns the position. */
    int32_t setToStart() { return move(0, kStart); }

    /** Moves to the last unit (end - 1) and reads it; DONE for an empty range. */
    virtual UChar last() = 0;
    /** Moves to the start of the last code point and reads it. */
    virtual UChar32 last32() = 0;
    /** Moves to end; returns the position. */
    int32_t setToEnd() { return move(0, kEnd); }

    /** Moves to position (pinned to [begin, end]) and reads the unit there. */
    virtual UChar setIndex(int32_t position) = 0;
    /** As setIndex, then snaps back to the start of a surrogate pair, and reads the code point. */
    virtual UChar32 setIndex32(int32_t position) = 0;

    virtual UChar current() const = 0;
    virtual UChar32 current32() const = 0;
    /** Moves forward one unit and reads the unit there; DONE (at end) when it cannot. */
    virtual UChar next() = 0;
    /** Moves past the current code point and reads the one there. */
    virtual UChar32 next32() = 0;
    /** Moves back one unit and reads it; DONE (not moving) at begin. */
    virtual UChar previous() = 0;
    /** Moves back one code point and reads it. */
    virtual UChar32 previous32() = 0;
    virtual UBool hasPrevious() = 0;

    int32_t startIndex() const { return begin; }
    int32_t endIndex() const { return end; }
    int32_t getIndex() const { return pos; }
    /** The length of the whole text, of which [begin, end) is the iterated part. */
    int32_t getLength() const { return textLength; }

    /** Moves delta units from the origin, pinned to [begin, end]; returns the new position. */
    virtual int32_t move(int32_t delta, EOrigin origin) = 0;
    /** Moves delta code points from the origin, stopping at begin or end. */
    virtual int32_t move32(int32_t delta, EOrigin origin) = 0;

    /** Replaces result's content by the whole text (not only [begin, end)). */
    virtual void getText(UnicodeString& result) = 0;

protected:
    CharacterIterator() : textLength(0), pos(0), begin(0), end(0) {}
    explicit CharacterIterator(int32_t length);
    CharacterIterator(int32_t length, int32_t position);
    /** Lengths and positions are pinned: 0 <= begin <= end <= length, begin <= position <= end. */
    CharacterIterator(int32_t length, int32_t textBegin, int32_t textEnd, int32_t position);
    CharacterIterator(const CharacterIterator& that) = default;
    CharacterIterator& operator=(const CharacterIterator& that) = default;

    int32_t textLength;
    int32_t pos;
    int32_t begin;
    int32_t end;
};

/** Iterates a caller's UTF-16 buffer; a length of -1 means NUL-terminated. */
class ORV_COMMON_API UCharCharacterIterator : public CharacterIterator {
public:
    UCharCharacterIterator(const UChar* textPtr, int32_t length);
    UCharCharacterIterator(const UChar* textPtr, int32_t length, int32_t position);
    UCharCharacterIterator(const UChar* textPtr, int32_t length, int32_t textBegin, int32_t textEnd,
                           int32_t position);
    UCharCharacterIterator(const UCharCharacterIterator& that) = default;
    UCharCharacterIterator& operator=(const UCharCharacterIterator& that) = default;
    ~UCharCharacterIterator() override;

    /** Same class, the same buffer (by address) and the same positions. */
    UBool operator==(const ForwardCharacterIterator& that) const override;
    int32_t hashCode() const override;
    UCharCharacterIterator* clone() const override;

    UChar first() override;
    UChar firstPostInc() override;
    UChar32 first32() override;
    UChar32 first32PostInc() override;
    UChar last() override;
    UChar32 last32() override;
    UChar setIndex(int32_t position) override;
    UChar32 setIndex32(int32_t position) override;
    UChar current() const override;
    UChar32 current32() const override;
    UChar next() override;
    UChar nextPostInc() override;
    UChar32 next32() override;
    UChar32 next32PostInc() override;
    UBool hasNext() override;
    UChar previous() override;
    UChar32 previous32() override;
    UBool hasPrevious() override;
    int32_t move(int32_t delta, EOrigin origin) override;
    int32_t move32(int32_t delta, EOrigin origin) override;
    void getText(UnicodeString& result) override;

    /** Iterates newText[0, newTextLength) (-1: NUL-terminated) from its start. */
    void setText(const UChar* newText, int32_t newTextLength);

    ORV_DECLARE_RTTI

protected:
    UCharCharacterIterator() : text(nullptr) {}

    const UChar* text;
};

/** Iterates its own copy of a UnicodeString. */
class ORV_COMMON_API StringCharacterIterator : public UCharCharacterIterator {
public:
    explicit StringCharacterIterator(const UnicodeString& textStr);
    StringCharacterIterator(const UnicodeString& textStr, int32_t position);
    StringCharacterIterator(const UnicodeString& textStr, int32_t textBegin, int32_t textEnd,
                            int32_t position);
    StringCharacterIterator(const StringCharacterIterator& that);
    StringCharacterIterator& operator=(const StringCharacterIterator& that);
    ~StringCharacterIterator() override;

    /** Same class, equal text contents and the same positions. */
    UBool operator==(const ForwardCharacterIterator& that) const override;
    StringCharacterIterator* clone() const override;
    void getText(UnicodeString& result) override;

    /** Iterates a copy of newText from its start. */
    void setText(const UnicodeString& newText);

    ORV_DECLARE_RTTI

private:
    // Points the base class at the copy (after any change of fString).
    void attach();

    UnicodeString fString;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
