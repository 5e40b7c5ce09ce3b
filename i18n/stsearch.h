// StringSearch: the collation-based search (usearch.h) as a SearchIterator. It owns its
// UStringSearch and a copy of the pattern; its RuleBasedCollator aliases the search's
// collator, so attribute changes made through getCollator() act on the search (after reset).
#ifndef STSEARCH_H
#define STSEARCH_H

#include "search.h"
#include "tblcoll.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API StringSearch : public SearchIterator {
public:
    StringSearch(const UnicodeString& pattern, const UnicodeString& text, const Locale& locale,
                 BreakIterator* breakiter, UErrorCode& status);
    StringSearch(const UnicodeString& pattern, const UnicodeString& text, RuleBasedCollator* coll,
                 BreakIterator* breakiter, UErrorCode& status);
    StringSearch(const UnicodeString& pattern, CharacterIterator& text, const Locale& locale,
                 BreakIterator* breakiter, UErrorCode& status);
    StringSearch(const UnicodeString& pattern, CharacterIterator& text, RuleBasedCollator* coll,
                 BreakIterator* breakiter, UErrorCode& status);
    StringSearch(const StringSearch& that);
    virtual ~StringSearch() override;

    StringSearch* clone() const;
    virtual SearchIterator* safeClone() const override;
    virtual UBool operator==(const SearchIterator& that) const override;

    virtual void setOffset(int32_t position, UErrorCode& status) override;
    virtual int32_t getOffset() const override;
    virtual void setText(const UnicodeString& text, UErrorCode& status) override;
    virtual void setText(CharacterIterator& text, UErrorCode& status) override;
    virtual void reset() override;

    RuleBasedCollator* getCollator() const;
    void setCollator(RuleBasedCollator* coll, UErrorCode& status);
    void setPattern(const UnicodeString& pattern, UErrorCode& status);
    const UnicodeString& getPattern() const;
    UStringSearch* getUStringSearch() const { return m_strsrch_; }

    ORV_DECLARE_RTTI

protected:
    virtual int32_t handleNext(int32_t position, UErrorCode& status) override;
    virtual int32_t handlePrev(int32_t position, UErrorCode& status) override;

private:
    void init(const UCollator* coll, const char* locale, UErrorCode& status);

    UnicodeString m_pattern_;
    RuleBasedCollator* m_collator_ = nullptr;  // a write-through alias of the search's collator
    UStringSearch* m_strsrch_ = nullptr;
};

ORV_NAMESPACE_END

#endif
