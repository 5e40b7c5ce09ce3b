// CanonicalIterator: every string canonically equivalent to a source string (same NFD), each
// once, the source's own form among them.
//
// The source's NFD is cut before every canonical segment starter (a starter that no canonical
// decomposition has in other than first place), so that each equivalent string is a
// concatenation of equivalents of the segments. A segment's equivalents are built first
// character first: a candidate is any code point whose decomposition starts with one of the
// segment's code points; it fits when its decomposition followed by the rest of the segment
// reorders to the segment, and the equivalents of that rest follow it. The product of the
// segments' lists (each sorted) is then walked like an odometer, so only the segments' lists are
// held in memory, not the product.
//
// A segment with more than kMaxSegmentStrings equivalents (many marks of distinct classes grow
// factorially) is refused with U_ERR_INDEX_OUT_OF_BOUNDS rather than exhaust memory.
#ifndef CANITER_H
#define CANITER_H

#include "cmemory.h"
#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API CanonicalIterator : public UObject {
public:
    static constexpr int32_t kMaxSegmentStrings = 100000;

    CanonicalIterator(const UnicodeString& source, UErrorCode& status);
    ~CanonicalIterator() override;
    CanonicalIterator(const CanonicalIterator&) = delete;
    CanonicalIterator& operator=(const CanonicalIterator&) = delete;

    /** The source as given. */
    UnicodeString getSource() const;
    /** Back to the first string. */
    void reset();
    /** The next equivalent string, or a bogus string when all have been returned. */
    UnicodeString next();
    /** Starts over with another source; on failure the iterator returns nothing. */
    void setSource(const UnicodeString& newSource, UErrorCode& status);

    ORV_DECLARE_RTTI

private:
    struct Segment;
    void clearSegments();

    UnicodeString source_;
    Segment* segments_ = nullptr;
    int32_t segmentCount_ = 0;
    bool done_ = true;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
