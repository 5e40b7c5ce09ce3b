// SearchIterator: the iteration rules shared by the concrete searches. The concrete search
// owns the record (m_search_) and finds matches in handleNext/handlePrev; this class decides
// where each call starts and when the text is exhausted.
#include "search.h"

#include "usrchimp.h"

// Turns each request for a match into a direction and a starting offset, then leaves the
// comparison itself to the concrete search through handleNext or handlePrev. The match position,
// direction and options sit in the shared m_search_ record, which must exist before any method
// other than the constructors and plain accessors is used. first, last, following and preceding
// set the offset explicitly, whereas next and previous continue from the current match and offset.
// USEARCH_DONE as the matched index means there is no current match.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(SearchIterator)

SearchIterator::SearchIterator() = default;

// Copies only the text and the break iterator pointer; the record is left to the concrete search,
// which owns it.
SearchIterator::SearchIterator(const SearchIterator& other)
    : UObject(other), m_breakiterator_(other.m_breakiterator_), m_text_(other.m_text_) {}

SearchIterator::~SearchIterator() = default;

// Keeps its own copy of the text, so the caller's string may change or go away afterwards. Empty
// and bogus strings are refused and leave the current text in place.
void SearchIterator::setText(const UnicodeString& text, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (text.isEmpty() || text.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    m_text_ = text;
    // The record points into m_text_, so text and length must be updated together, and before
    // setMatchNotFound(), which may park the offset at the new textLength.
    m_search_->text = m_text_.getBuffer();
    m_search_->textLength = m_text_.length();
    setMatchNotFound();
    m_search_->reset = TRUE;
}

void SearchIterator::setText(CharacterIterator& text, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    UnicodeString copy;
    text.getText(copy);
    setText(copy, status);
}

// Iterators are equal only if they also stand on the same match. Break iterators are compared by
// address, and the search direction and current offset are not compared. The class check comes
// first so that different concrete searches never match.
UBool SearchIterator::operator==(const SearchIterator& that) const {
    if (this == &that) return TRUE;
    if (getDynamicClassID() != that.getDynamicClassID()) return FALSE;
    return m_breakiterator_ == that.m_breakiterator_ && m_search_->isCanonicalMatch == that.m_search_->isCanonicalMatch &&
           m_search_->isOverlap == that.m_search_->isOverlap &&
           m_search_->elementComparisonType == that.m_search_->elementComparisonType &&
           m_search_->matchedIndex == that.m_search_->matchedIndex &&
           m_search_->matchedLength == that.m_search_->matchedLength && m_search_->textLength == that.m_search_->textLength &&
           m_text_ == that.m_text_;
}

void SearchIterator::reset() {
    UErrorCode status = U_OK;
    // This may park the offset at the end of the text, so setOffset(0) has to come after it.
    setMatchNotFound();
    setOffset(0, status);
    m_search_->isOverlap = FALSE;
    m_search_->isCanonicalMatch = FALSE;
    m_search_->elementComparisonType = 0;
    m_search_->isForwardSearching = TRUE;
    m_search_->reset = TRUE;
}

// The four positioned searches work alike: fix the direction, move the offset, and search only if
// setOffset accepted the position.
int32_t SearchIterator::first(UErrorCode& status) {
    if (U_FAILURE(status)) return USEARCH_DONE;
    m_search_->isForwardSearching = TRUE;
    setOffset(0, status);
    return U_SUCCESS(status) ? handleNext(0, status) : USEARCH_DONE;
}

int32_t SearchIterator::following(int32_t position, UErrorCode& status) {
    if (U_FAILURE(status)) return USEARCH_DONE;
    m_search_->isForwardSearching = TRUE;
    setOffset(position, status);
    return U_SUCCESS(status) ? handleNext(position, status) : USEARCH_DONE;
}

int32_t SearchIterator::last(UErrorCode& status) {
    if (U_FAILURE(status)) return USEARCH_DONE;
    m_search_->isForwardSearching = FALSE;
    setOffset(m_search_->textLength, status);
    return U_SUCCESS(status) ? handlePrev(m_search_->textLength, status) : USEARCH_DONE;
}

int32_t SearchIterator::preceding(int32_t position, UErrorCode& status) {
    if (U_FAILURE(status)) return USEARCH_DONE;
    m_search_->isForwardSearching = FALSE;
    setOffset(position, status);
    return U_SUCCESS(status) ? handlePrev(position, status) : USEARCH_DONE;
}

int32_t SearchIterator::next(UErrorCode& status) {
    if (U_FAILURE(status)) {
        setMatchNotFound();
        return USEARCH_DONE;
    }
    int32_t offset = getOffset();
    const int32_t index = m_search_->matchedIndex, length = m_search_->matchedLength;
    // Once iteration has begun, previous() must continue from here instead of jumping to the end
    // of the text.
    m_search_->reset = FALSE;
    if (m_search_->isForwardSearching) {
        const int32_t textLength = m_search_->textLength;
        // Nothing is left once the offset or the match reaches the end: in a text of length 10, a
        // match at 7 of length 3 gives 7 + 3 >= 10 and ends the search.
        if (offset == textLength || index == textLength || (index != USEARCH_DONE && index + length >= textLength)) {
            setMatchNotFound();
            return USEARCH_DONE;
        }
    } else {
        // Changing direction returns the current match once more.
        m_search_->isForwardSearching = TRUE;
        if (index != USEARCH_DONE) return index;
    }
    // Steps past the current match. With offset and match both at 4 and length 3, the search
    // resumes at 7, or at 5 when overlaps are allowed. An empty match also moves by 1, or it would
    // be found again forever.
    if (index != USEARCH_DONE) offset += m_search_->isOverlap || length == 0 ? 1 : length;
    return handleNext(offset, status);
}

int32_t SearchIterator::previous(UErrorCode& status) {
    if (U_FAILURE(status)) {
        setMatchNotFound();
        return USEARCH_DONE;
    }
    int32_t offset;
    // After a reset, a backward search starts from the end of the text. The direction is switched
    // here, so the turn-around branch below is skipped and the search goes straight to handlePrev.
    if (m_search_->reset) {
        offset = m_search_->textLength;
        m_search_->isForwardSearching = FALSE;
        m_search_->reset = FALSE;
        setOffset(offset, status);
    } else {
        offset = getOffset();
    }
    const int32_t index = m_search_->matchedIndex;
    // Turning back from a forward search returns the current match again, mirroring next();
    // without a match it searches backward from the offset.
    if (m_search_->isForwardSearching) {
        m_search_->isForwardSearching = FALSE;
        if (index != USEARCH_DONE) return index;
    } else if (offset == 0 || index == 0) {
        setMatchNotFound();
        return USEARCH_DONE;
    }
    return handlePrev(offset, status);
}

int32_t SearchIterator::getMatchedStart() const { return m_search_->matchedIndex; }

int32_t SearchIterator::getMatchedLength() const { return m_search_->matchedLength; }

void SearchIterator::getMatchedText(UnicodeString& result) const {
    if (m_search_->matchedIndex == USEARCH_DONE) {
        result.remove();
        return;
    }
    result.setTo(m_search_->text + m_search_->matchedIndex, m_search_->matchedLength);
}

// For the two switches, any value but SEARCH_ON means off. An element comparison other than the
// two wildcard kinds is stored as 0, which getAttribute reports as the standard comparison.
void SearchIterator::setAttribute(USearchAttribute attribute, USearchAttributeValue value, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    switch (attribute) {
        case SEARCH_OVERLAP:
            m_search_->isOverlap = value == SEARCH_ON;
            break;
        case SEARCH_CANONICAL_MATCH:
            m_search_->isCanonicalMatch = value == SEARCH_ON;
            break;
        case SEARCH_ELEMENT_COMPARISON:
            m_search_->elementComparisonType =
                value == SEARCH_PATTERN_BASE_WEIGHT_IS_WILDCARD || value == SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD ? value : 0;
            break;
        default:
            status = U_ERR_ILLEGAL_ARGUMENT;
            return;
    }
    if (value == SEARCH_ATTRIBUTE_VALUE_COUNT) status = U_ERR_ILLEGAL_ARGUMENT;
}

USearchAttributeValue SearchIterator::getAttribute(USearchAttribute attribute) const {
    switch (attribute) {
        case SEARCH_OVERLAP:
            return m_search_->isOverlap ? SEARCH_ON : SEARCH_OFF;
        case SEARCH_CANONICAL_MATCH:
            return m_search_->isCanonicalMatch ? SEARCH_ON : SEARCH_OFF;
        case SEARCH_ELEMENT_COMPARISON: {
            int32_t type = m_search_->elementComparisonType;
            return type == SEARCH_PATTERN_BASE_WEIGHT_IS_WILDCARD || type == SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD
                       ? (USearchAttributeValue)type
                       : SEARCH_STANDARD_ELEMENT_COMPARISON;
        }
        default:
            return SEARCH_DEFAULT;
    }
}

// Only the pointer is kept and nothing here deletes it, so the iterator must outlive its use in
// this search. Null removes it; otherwise it is set to the text currently in the record.
void SearchIterator::setBreakIterator(BreakIterator* breakiter, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    m_breakiterator_ = breakiter;
    m_search_->breakIter = reinterpret_cast<UBreakIterator*>(breakiter);
    if (breakiter != nullptr)
        ubrk_setText(m_search_->breakIter, m_search_->text, m_search_->textLength, &status);
}

const BreakIterator* SearchIterator::getBreakIterator() const { return m_breakiterator_; }

const UnicodeString& SearchIterator::getText() const { return m_text_; }

void SearchIterator::setMatchLength(int32_t length) { m_search_->matchedLength = length; }

void SearchIterator::setMatchStart(int32_t position) { m_search_->matchedIndex = position; }

// Parking also makes exhaustion stick: after a failed forward search the offset equals textLength,
// so another next() stops at once, and after a backward one it is 0, which stops previous(). The
// local status keeps a setOffset failure from reaching the caller.
void SearchIterator::setMatchNotFound() {
    setMatchStart(USEARCH_DONE);
    setMatchLength(0);
    UErrorCode status = U_OK;
    // Park the iterator at the end of the direction searched, as the C functions do.
    if (m_search_->isForwardSearching) {
        setOffset(m_search_->textLength, status);
    } else {
        setOffset(0, status);
    }
}

ORV_NAMESPACE_END
