// UnicodeSetIterator: walks a UnicodeSet by code point (next) or by range (nextRange), then
// over its strings. The set must not change while it is walked; reset() starts over and picks
// up changes.
#ifndef USETITER_H
#define USETITER_H

#include "uniset.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API UnicodeSetIterator : public UObject {
public:
    /** The code point value of a string item. */
    enum { IS_STRING = -1 };

    /** Over set (not copied: it must outlive the iterator). */
    explicit UnicodeSetIterator(const UnicodeSet& set);
    /** Over an empty set. */
    UnicodeSetIterator();
    ~UnicodeSetIterator() override;

    /** True when the current item is a string. */
    UBool isString() const { return codepoint_ == IS_STRING; }
    /** The current code point (the range start after nextRange), or IS_STRING. */
    UChar32 getCodepoint() const { return codepoint_; }
    /** The last code point of the current range (after next, the code point itself). */
    UChar32 getCodepointEnd() const { return codepointEnd_; }
    /** The current item as text: the string, or the current code point. */
    const UnicodeString& getString();
    /** Steps to the next code point or string; false at the end. */
    UBool next();
    /** Steps to the next range or string; false at the end. */
    UBool nextRange();
    /** Starts over on set. */
    void reset(const UnicodeSet& set);
    /** Starts over on the same set. */
    void reset();
    /** Skips the remaining code points: the next step gives the first string. */
    UnicodeSetIterator& skipToStrings();

    ORV_DECLARE_RTTI

private:
    UnicodeSetIterator(const UnicodeSetIterator&) = delete;
    UnicodeSetIterator& operator=(const UnicodeSetIterator&) = delete;
    void loadRange(int32_t range);

    const UnicodeSet* set_;
    int32_t endRange_;   // last range index
    int32_t range_;      // current range index
    UChar32 nextElement_;
    UChar32 endElement_;
    int32_t stringCount_;
    int32_t nextString_;
    UChar32 codepoint_;
    UChar32 codepointEnd_;
    const UnicodeString* string_;
    UnicodeString cpString_;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
