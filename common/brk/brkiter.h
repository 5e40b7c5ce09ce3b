// BreakIterator: boundaries of extended grapheme clusters (user-perceived characters), words
// and sentences in a text, by the default rules of Unicode 15.0 (UAX #29). The rules are the
// same for every locale (no dictionaries, no suppressions after abbreviations); the locale
// arguments are accepted for the callers' sake. Line breaking is not provided.
//
// An iterator has a text and a current position, always a boundary. The text is a copy of a
// UnicodeString, an alias of caller text (ubrk_setText), or a shallow clone of a UText, whose
// native indexes are then the positions. Boundaries are found by running the rules forward
// from a known boundary; random access (following, preceding, isBoundary) first steps back to
// a place where a boundary is certain. The boundaries found last are cached, so iterating
// backwards costs about as much as forwards.
//
// Word boundaries carry a rule status telling what the segment before them is (UBRK_WORD_*
// in ubrk.h): 0 for spaces and punctuation, 100 numbers, 200 letters, 300 kana, 400
// ideographs. Character and sentence boundaries always have status 0.
//
// An iterator is used by one thread at a time; clones serve other threads.
#ifndef BRKITER_H
#define BRKITER_H

#include "unistr.h"
#include "utext.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class Locale;

class ORV_COMMON_API BreakIterator : public UObject {
public:
    /** The value that next, previous, following and preceding return when there is none. */
    static constexpr int32_t DONE = -1;

    /** Boundaries of extended grapheme clusters. Null with U_ERR_MEMORY_ALLOCATION on failure. */
    static BreakIterator* createCharacterInstance(const Locale& where, UErrorCode& status);
    /** Word boundaries, with rule status. */
    static BreakIterator* createWordInstance(const Locale& where, UErrorCode& status);
    /** Sentence boundaries. */
    static BreakIterator* createSentenceInstance(const Locale& where, UErrorCode& status);
    /**
     * Boundaries for titlecasing: where words start and end, so the word boundaries; what
     * u_strToTitle uses when given no iterator.
     */
    static BreakIterator* createTitleInstance(const Locale& where, UErrorCode& status);

    /** The locales that have break iterators: every installed locale (see uloc_getAvailable). */
    static int32_t countAvailable();
    static const Locale* getAvailableLocales(int32_t& count);

    /** A copy; when memory runs out it has an empty text (clone reports that as null). */
    BreakIterator(const BreakIterator& other);
    BreakIterator& operator=(const BreakIterator& other);
    ~BreakIterator() override;

    /** A copy with the same rules, text and position; null when memory ran out. */
    BreakIterator* clone() const;
    /**
     * A clone placed in the caller's buffer when it fits (8-byte aligned; the start is moved
     * up to alignment), else on the heap with U_WARN_SAFECLONE_ALLOCATED. bufferSize <= 0
     * asks for the size needed: it is stored and null returned. A clone in the caller's buffer
     * must be released with release (or ubrk_close), never with delete.
     */
    BreakIterator* createBufferClone(void* buffer, int32_t& bufferSize, UErrorCode& status) const;

    /** Deletes bi, or only destroys it when it lives in a caller's buffer; null is ignored. */
    static void release(BreakIterator* bi);

    /** Copies text and moves to its start. */
    void setText(const UnicodeString& text);
    /**
     * Iterates over a shallow clone of text (the caller keeps the text's storage alive and
     * unchanged); positions are its native indexes. Null text is U_ERR_ILLEGAL_ARGUMENT.
     */
    void setText(UText* text, UErrorCode& status);
    /**
     * Aliases text[0, length) (-1: NUL-terminated) without copying; the caller keeps it alive
     * and unchanged while the iterator uses it.
     */
    void setTextAlias(const UChar* text, int32_t length, UErrorCode& status);
    /** The text as set by setText(UnicodeString) or setTextAlias; empty for a UText text. */
    const UnicodeString& getText() const { return text_; }
    /**
     * The text as a read-only UText in fillIn (or a new one when fillIn is null): a shallow
     * clone of a UText text, else a UText over the iterator's string, valid while the
     * iterator keeps that text.
     */
    UText* getUText(UText* fillIn, UErrorCode& status) const;

    /** Moves to the start of the text and returns 0. */
    int32_t first();
    /** Moves to the end of the text and returns its length. */
    int32_t last();
    /** The boundary after the current one (DONE at the end, staying there). */
    int32_t next();
    /** n boundaries forwards (n > 0) or backwards (n < 0); DONE when the text ends first. */
    int32_t next(int32_t n);
    /** The boundary before the current one (DONE at the start, staying there). */
    int32_t previous();
    /**
     * The first boundary after offset: 0 for a negative offset; DONE (current at the end)
     * from the end of the text on.
     */
    int32_t following(int32_t offset);
    /**
     * The last boundary before offset: the end of the text for an offset past it; DONE
     * (current at the start) for an offset at or before the start.
     */
    int32_t preceding(int32_t offset);
    /**
     * Whether offset is a boundary. Moves to it when it is, else to the next boundary after
     * it; an offset outside the text moves to the nearer end and is no boundary.
     */
    UBool isBoundary(int32_t offset);
    /** The current position. */
    int32_t current() const;

    /** The rule status of the segment that ends at the current position (0 at the start). */
    int32_t getRuleStatus() const;
    /**
     * All rule statuses of that segment (there is one): writes what fits into fillIn and
     * returns the count; a capacity below the count is U_ERR_BUFFER_OVERFLOW.
     */
    int32_t getRuleStatusVec(int32_t* fillIn, int32_t capacity, UErrorCode& status) const;

    /** Which boundaries: 0 characters, 1 words, 3 sentences, 4 title (UBreakIteratorType). */
    int32_t getKind() const { return kind_; }

    ORV_DECLARE_RTTI

private:
    friend struct BreakIteratorAccess;
    static constexpr int32_t kCacheSize = 64;
    static constexpr int32_t kUnknownStatus = -1;

    BreakIterator(int32_t kind, int32_t rules);
    bool copyFrom(const BreakIterator& other);
    void releaseText();
    void resetCache(int32_t position, int32_t status) const;
    int32_t textLength() const { return length_; }

    // The cache and its refills, over the text's source (brkiter.cpp).
    template <typename Source> int32_t extendForward(const Source& src) const;
    template <typename Source> void fillBackward(const Source& src) const;
    template <typename Source> void seek(const Source& src, int32_t offset, bool strictlyBefore) const;
    template <typename Source> int32_t statusAt(const Source& src, int32_t position) const;
    template <typename Fn> auto withSource(Fn&& fn) const;

    int32_t kind_;    // what getKind reports
    int32_t rules_;   // brk::Kind of the rule set
    UnicodeString text_;
    UText* utext_ = nullptr;  // owned shallow clone, or null for the string text
    int32_t length_ = 0;      // of the text, in its indexes
    bool inCallerBuffer_ = false;
    bool copied_ = true;      // false when copying the text ran out of memory

    // Consecutive boundaries positions_[0 .. count_) with the status of the segment ending at
    // each (kUnknownStatus when not known yet); current_ indexes the current position.
    mutable int32_t positions_[kCacheSize];
    mutable int32_t statuses_[kCacheSize];
    mutable int32_t count_ = 0;
    mutable int32_t current_ = 0;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
