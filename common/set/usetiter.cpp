// UnicodeSetIterator: a cursor over the ranges of the inversion list, then the strings.
#include "usetiter.h"

// Walks a set in two phases: first the code points, range by range, then the strings. The pair
// nextElement_ and endElement_ holds what is left of the current range, and loadRange refills it
// from the set. Both step methods consume that same pair, so calls to them can be mixed: with a
// range 41..43, next gives 41 and a following nextRange gives 42..43. The constructors and the
// reset methods all end in the same restart code.
ORV_NAMESPACE_BEGIN

namespace {
const UnicodeSet& emptySet() {
    static const UnicodeSet empty;
    return empty;
}
}  // namespace

UnicodeSetIterator::UnicodeSetIterator(const UnicodeSet& set) { reset(set); }

UnicodeSetIterator::UnicodeSetIterator() { reset(emptySet()); }

UnicodeSetIterator::~UnicodeSetIterator() {}

ORV_DEFINE_RTTI(UnicodeSetIterator)

void UnicodeSetIterator::reset(const UnicodeSet& set) {
    set_ = &set;
    reset();
}

void UnicodeSetIterator::reset() {
    // An empty set gives endRange_ -1, so loadRange(0) takes its empty branch and the first step
    // goes straight to the strings.
    endRange_ = set_->getRangeCount() - 1;
    stringCount_ = set_->getStringCount();
    nextString_ = 0;
    codepoint_ = codepointEnd_ = IS_STRING;
    string_ = nullptr;
    range_ = 0;
    loadRange(0);
}

void UnicodeSetIterator::loadRange(int32_t range) {
    if (range <= endRange_) {
        nextElement_ = set_->getRangeStart(range);
        endElement_ = set_->getRangeEnd(range);
    } else {
        // Nothing left among the code points.
        nextElement_ = 0;
        endElement_ = -1;
    }
}

UnicodeSetIterator& UnicodeSetIterator::skipToStrings() {
    range_ = endRange_ + 1;
    loadRange(range_);
    return *this;
}

UBool UnicodeSetIterator::next() {
    if (nextElement_ <= endElement_) {
        codepoint_ = codepointEnd_ = nextElement_++;
        string_ = nullptr;
        return TRUE;
    }
    // range_ equal to endRange_ means the last range is already loaded and used up.
    if (range_ < endRange_) {
        loadRange(++range_);
        codepoint_ = codepointEnd_ = nextElement_++;
        string_ = nullptr;
        return TRUE;
    }
    range_ = endRange_ + 1;
    if (nextString_ >= stringCount_) return FALSE;
    codepoint_ = codepointEnd_ = IS_STRING;
    string_ = set_->getString(nextString_++);
    return TRUE;
}

UBool UnicodeSetIterator::nextRange() {
    if (nextElement_ <= endElement_) {
        codepointEnd_ = endElement_;
        codepoint_ = nextElement_;
        // Marks the range as used up, so the next call of either step method moves on.
        nextElement_ = endElement_ + 1;
        string_ = nullptr;
        return TRUE;
    }
    if (range_ < endRange_) {
        loadRange(++range_);
        codepointEnd_ = endElement_;
        codepoint_ = nextElement_;
        nextElement_ = endElement_ + 1;
        string_ = nullptr;
        return TRUE;
    }
    range_ = endRange_ + 1;
    if (nextString_ >= stringCount_) return FALSE;
    codepoint_ = codepointEnd_ = IS_STRING;
    string_ = set_->getString(nextString_++);
    return TRUE;
}

const UnicodeString& UnicodeSetIterator::getString() {
    if (string_ != nullptr) return *string_;
    // The text is built in a member, so a later call for another code point overwrites what the
    // returned reference shows.
    cpString_.setTo(codepoint_);
    return cpString_;
}

ORV_NAMESPACE_END
