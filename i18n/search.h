// SearchIterator: the abstract iteration over the matches of a pattern in a text -- first, last,
// following, preceding, next and previous, the matched range and the attributes -- over a
// search record that a concrete search (StringSearch) fills through handleNext and handlePrev.
// A match found in one direction is returned once more when the direction changes.
#ifndef SEARCH_H
#define SEARCH_H

#include "brkiter.h"
#include "chariter.h"
#include "unistr.h"
#include "usearch.h"

struct USearch;

ORV_NAMESPACE_BEGIN

class ORV_I18N_API SearchIterator : public UObject {
public:
    virtual ~SearchIterator() override;

    virtual void setOffset(int32_t position, UErrorCode& status) = 0;
    virtual int32_t getOffset() const = 0;
    virtual void setText(const UnicodeString& text, UErrorCode& status);
    virtual void setText(CharacterIterator& text, UErrorCode& status);
    virtual UBool operator==(const SearchIterator& that) const;
    UBool operator!=(const SearchIterator& that) const { return !operator==(that); }
    virtual SearchIterator* safeClone() const = 0;
    /** Clears the match and the attributes; forward mode. */
    virtual void reset();

    int32_t first(UErrorCode& status);
    int32_t following(int32_t position, UErrorCode& status);
    int32_t last(UErrorCode& status);
    int32_t preceding(int32_t position, UErrorCode& status);
    int32_t next(UErrorCode& status);
    int32_t previous(UErrorCode& status);

    int32_t getMatchedStart() const;
    int32_t getMatchedLength() const;
    void getMatchedText(UnicodeString& result) const;
    void setAttribute(USearchAttribute attribute, USearchAttributeValue value, UErrorCode& status);
    USearchAttributeValue getAttribute(USearchAttribute attribute) const;
    void setBreakIterator(BreakIterator* breakiter, UErrorCode& status);
    const BreakIterator* getBreakIterator() const;
    const UnicodeString& getText() const;

    ORV_DECLARE_RTTI

protected:
    SearchIterator();
    SearchIterator(const SearchIterator& other);

    /** Finds the first match at or after `position`; returns its start or USEARCH_DONE. */
    virtual int32_t handleNext(int32_t position, UErrorCode& status) = 0;
    /** Finds the last match ending at or before `position`. */
    virtual int32_t handlePrev(int32_t position, UErrorCode& status) = 0;
    virtual void setMatchLength(int32_t length);
    virtual void setMatchStart(int32_t position);
    void setMatchNotFound();

    USearch* m_search_ = nullptr;  // the concrete search's record
    BreakIterator* m_breakiterator_ = nullptr;
    UnicodeString m_text_;
};

ORV_NAMESPACE_END

#endif
