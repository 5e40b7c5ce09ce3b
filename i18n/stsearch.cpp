// StringSearch: SearchIterator over a UStringSearch. The search reads the object's own copies
// of the text and the pattern; the RuleBasedCollator handed out by getCollator() is a
// write-through alias of the search's collator (owned by the search when it was opened for a
// locale, else the caller's).
#include "stsearch.h"

#include <new>

#include "ucol_imp.h"
#include "ucoleitr.h"
#include "usrchimp.h"
#include "utf16.h"

// Ties the C string search to the SearchIterator interface. init() opens the search on the
// object's own pattern and text buffers and points m_search_ at the state inside it, so both
// layers work on the same match position and length. setText() and setPattern() replace the stored
// string first and then hand its buffer to the search. handleNext() and handlePrev() place the
// text's collation iterator and run the exact search from there, except for a pattern with no
// collation elements, which they answer themselves.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(StringSearch)

void StringSearch::init(const UCollator* coll, const char* locale, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // m_pattern_, m_text_ and m_breakiterator_ must be in place by now, as the search is opened on
    // them. The locale counts only when coll is null.
    UBreakIterator* breaks = reinterpret_cast<UBreakIterator*>(m_breakiterator_);
    if (coll != nullptr) {
        m_strsrch_ = usearch_openFromCollator(m_pattern_.getBuffer(), m_pattern_.length(), m_text_.getBuffer(),
                                              m_text_.length(), coll, breaks, &status);
    } else {
        m_strsrch_ = usearch_open(m_pattern_.getBuffer(), m_pattern_.length(), m_text_.getBuffer(), m_text_.length(),
                                  locale, breaks, &status);
    }
    if (U_FAILURE(status)) return;
    m_search_ = &m_strsrch_->search;
    m_collator_ = new RuleBasedCollator();
    if (m_collator_ == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    // The alias is taken from the search and not from coll, so it also works for a locale, where
    // coll is null.
    m_collator_->setUCollator(usearch_getCollator(m_strsrch_), FALSE, TRUE);
}

StringSearch::StringSearch(const UnicodeString& pattern, const UnicodeString& text, const Locale& locale,
                           BreakIterator* breakiter, UErrorCode& status)
    : m_pattern_(pattern) {
    m_text_ = text;
    m_breakiterator_ = breakiter;
    init(nullptr, locale.getName(), status);
}

StringSearch::StringSearch(const UnicodeString& pattern, const UnicodeString& text, RuleBasedCollator* coll,
                           BreakIterator* breakiter, UErrorCode& status)
    : m_pattern_(pattern) {
    m_text_ = text;
    m_breakiterator_ = breakiter;
    // coll is dereferenced on the next line, so null has to become an error first; a failure
    // already in status is kept.
    if (U_SUCCESS(status) && coll == nullptr) status = U_ERR_ILLEGAL_ARGUMENT;
    if (U_SUCCESS(status)) init(coll->getUCollator(), nullptr, status);
}

StringSearch::StringSearch(const UnicodeString& pattern, CharacterIterator& text, const Locale& locale,
                           BreakIterator* breakiter, UErrorCode& status)
    : m_pattern_(pattern) {
    text.getText(m_text_);
    m_breakiterator_ = breakiter;
    init(nullptr, locale.getName(), status);
}

StringSearch::StringSearch(const UnicodeString& pattern, CharacterIterator& text, RuleBasedCollator* coll,
                           BreakIterator* breakiter, UErrorCode& status)
    : m_pattern_(pattern) {
    text.getText(m_text_);
    m_breakiterator_ = breakiter;
    if (U_SUCCESS(status) && coll == nullptr) status = U_ERR_ILLEGAL_ARGUMENT;
    if (U_SUCCESS(status)) init(coll->getUCollator(), nullptr, status);
}

StringSearch::StringSearch(const StringSearch& that) : SearchIterator(that), m_pattern_(that.m_pattern_) {
    // This status is local and lost on return, so clone() judges the copy by whether m_strsrch_
    // was set.
    UErrorCode status = U_OK;
    if (that.m_strsrch_ == nullptr) return;
    // The copy shares the collator with the original (it owns none).
    init(usearch_getCollator(that.m_strsrch_), nullptr, status);
    if (U_FAILURE(status)) return;
    // init() opened a fresh search, so these three settings are carried over by hand. The current
    // match is not.
    m_strsrch_->search.isOverlap = that.m_strsrch_->search.isOverlap;
    m_strsrch_->search.isCanonicalMatch = that.m_strsrch_->search.isCanonicalMatch;
    m_strsrch_->search.elementComparisonType = that.m_strsrch_->search.elementComparisonType;
}

StringSearch::~StringSearch() {
    // The alias goes first, while the collator behind it still exists; the search may own that
    // collator.
    delete m_collator_;
    usearch_close(m_strsrch_);
}

StringSearch* StringSearch::clone() const {
    StringSearch* copy = new StringSearch(*this);
    // A copy without a search is given up only if the original has one; otherwise it reflects the
    // original.
    if (copy != nullptr && copy->m_strsrch_ == nullptr && m_strsrch_ != nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

SearchIterator* StringSearch::safeClone() const { return clone(); }

UBool StringSearch::operator==(const SearchIterator& that) const {
    if (this == &that) return TRUE;
    if (!SearchIterator::operator==(that)) return FALSE;
    const StringSearch& other = static_cast<const StringSearch&>(that);
    // Collators are compared by pointer: a clone shares its original's and can be equal, while two
    // separate collators with the same rules differ.
    return m_pattern_ == other.m_pattern_ &&
           usearch_getCollator(m_strsrch_) == usearch_getCollator(other.m_strsrch_);
}

void StringSearch::setOffset(int32_t position, UErrorCode& status) { usearch_setOffset(m_strsrch_, position, &status); }

int32_t StringSearch::getOffset() const { return usearch_getOffset(m_strsrch_); }

void StringSearch::setText(const UnicodeString& text, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (text.isEmpty() || text.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    m_text_ = text;
    // Assigning to m_text_ may move its buffer, so the search must get the new pointer before it
    // is used again.
    usearch_setText(m_strsrch_, m_text_.getBuffer(), m_text_.length(), &status);
}

void StringSearch::setText(CharacterIterator& text, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // Goes through a local string, since the other overload rejects an empty text before m_text_
    // is touched.
    UnicodeString copy;
    text.getText(copy);
    setText(copy, status);
}

void StringSearch::reset() { usearch_reset(m_strsrch_); }

RuleBasedCollator* StringSearch::getCollator() const { return m_collator_; }

void StringSearch::setCollator(RuleBasedCollator* coll, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (coll == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    usearch_setCollator(m_strsrch_, coll->getUCollator(), &status);
    // The same wrapper is pointed at the new collator, so pointers from earlier getCollator()
    // calls stay usable and now show the new one.
    if (U_SUCCESS(status)) m_collator_->setUCollator(usearch_getCollator(m_strsrch_), FALSE, TRUE);
}

void StringSearch::setPattern(const UnicodeString& pattern, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (pattern.isEmpty() || pattern.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    m_pattern_ = pattern;
    usearch_setPattern(m_strsrch_, m_pattern_.getBuffer(), m_pattern_.length(), &status);
}

const UnicodeString& StringSearch::getPattern() const { return m_pattern_; }

int32_t StringSearch::handleNext(int32_t position, UErrorCode& status) {
    if (U_FAILURE(status)) return USEARCH_DONE;
    USearch& search = m_strsrch_->search;
    if (m_strsrch_->ces.length == 0) {
        // A pattern without collation elements matches, with length 0, at each code unit.
        if (position >= search.textLength) {
            // The end itself is no match: in a text of 3 units, positions 0, 1 and 2 match and 3
            // ends the search.
            setMatchNotFound();
            return USEARCH_DONE;
        }
        search.matchedIndex = position;
        search.matchedLength = 0;
        ucol_setOffset(m_strsrch_->textIter, position, &status);
        return position;
    }
    ucol_setOffset(m_strsrch_->textIter, position, &status);
    usearch_handleNextExact(m_strsrch_, &status);
    return U_SUCCESS(status) ? search.matchedIndex : USEARCH_DONE;
}

int32_t StringSearch::handlePrev(int32_t position, UErrorCode& status) {
    if (U_FAILURE(status)) return USEARCH_DONE;
    USearch& search = m_strsrch_->search;
    if (m_strsrch_->ces.length == 0) {
        // Steps down from the last match, or from position if there is none: in a text of 3 units
        // entered at 3, the matches are 2, 1 and 0, and at 0 the search ends.
        int32_t at = search.matchedIndex == USEARCH_DONE ? position : search.matchedIndex;
        if (at <= 0) {
            setMatchNotFound();
            return USEARCH_DONE;
        }
        --at;
        search.matchedIndex = at;
        search.matchedLength = 0;
        ucol_setOffset(m_strsrch_->textIter, at, &status);
        return at;
    }
    // The backward search starts from an end worked out from position, which need not be position
    // itself.
    int32_t end = usearch_previousSearchEnd(m_strsrch_, position, &status);
    ucol_setOffset(m_strsrch_->textIter, end, &status);
    usearch_handlePreviousExact(m_strsrch_, &status);
    return U_SUCCESS(status) ? search.matchedIndex : USEARCH_DONE;
}

ORV_NAMESPACE_END
