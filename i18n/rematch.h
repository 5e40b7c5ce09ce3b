// RegexMatcher: runs a RegexPattern's program over an input by backtracking. The interpreter
// always reads UTF-16: an input that is one UTF-16 chunk indexed by UTF-16 offsets (a
// UnicodeString, UChar text) is read in place; any other UText (UTF-8, a character iterator)
// is copied once into UTF-16 with a table back to its native indexes, and every index the
// matcher takes or returns is translated at the interface. The backtracking stack of frames
// lives on the heap and is bounded by the stack limit, so deep patterns end with
// U_ERR_REGEX_STACK_OVERFLOW, never a machine stack overflow; a tick counter over state saves
// gives the time limit and the match callback.
#ifndef REMATCH_H
#define REMATCH_H

#include <vector>

#include "repattrn.h"

ORV_NAMESPACE_BEGIN

class BreakIterator;


class ORV_I18N_API RegexMatcher : public UObject {
public:
    /** A matcher over pat, which must outlive it; a pattern that failed to build passes its status on. */
    explicit RegexMatcher(const RegexPattern* pat);
    RegexMatcher(const UnicodeString& regex, uint32_t flags, UErrorCode& status);
    RegexMatcher(UText* regex, uint32_t flags, UErrorCode& status);
    RegexMatcher(const UnicodeString& regex, const UnicodeString& input, uint32_t flags, UErrorCode& status);
    RegexMatcher(UText* regex, UText* input, uint32_t flags, UErrorCode& status);
    ~RegexMatcher() override;

    virtual UBool matches(UErrorCode& status);
    virtual UBool matches(int64_t start, UErrorCode& status);
    virtual UBool lookingAt(UErrorCode& status);
    virtual UBool lookingAt(int64_t start, UErrorCode& status);
    virtual UBool find();
    virtual UBool find(int64_t start, UErrorCode& status);
    /** find() that reports a limit or callback failure through status. */
    UBool find(UErrorCode& status);

    virtual UnicodeString group(UErrorCode& status) const;
    virtual UnicodeString group(int32_t groupNum, UErrorCode& status) const;
    virtual int32_t groupCount() const;
    virtual UText* group(UText* dest, int64_t& groupLength, UErrorCode& status) const;
    virtual UText* group(int32_t groupNum, UText* dest, int64_t& groupLength, UErrorCode& status) const;
    /** A deep copy of the group text into dest (or a new UText). */
    virtual UText* group(int32_t groupNum, UText* dest, UErrorCode& status) const;

    virtual int32_t start(UErrorCode& status) const;
    virtual int64_t start64(UErrorCode& status) const;
    virtual int32_t start(int32_t group, UErrorCode& status) const;
    virtual int64_t start64(int32_t group, UErrorCode& status) const;
    virtual int32_t end(UErrorCode& status) const;
    virtual int64_t end64(UErrorCode& status) const;
    virtual int32_t end(int32_t group, UErrorCode& status) const;
    virtual int64_t end64(int32_t group, UErrorCode& status) const;

    virtual RegexMatcher& reset();
    virtual RegexMatcher& reset(int64_t index, UErrorCode& status);
    virtual RegexMatcher& reset(const UnicodeString& input);
    virtual RegexMatcher& reset(UText* input);
    virtual RegexMatcher& refreshInputText(UText* input, UErrorCode& status);
    virtual const UnicodeString& input() const;
    virtual UText* inputText() const;
    virtual UText* getInput(UText* dest, UErrorCode& status) const;

    virtual RegexMatcher& region(int64_t start, int64_t limit, UErrorCode& status);
    virtual RegexMatcher& region(int64_t regionStart, int64_t regionLimit, int64_t startIndex, UErrorCode& status);
    virtual int32_t regionStart() const;
    virtual int64_t regionStart64() const;
    virtual int32_t regionEnd() const;
    virtual int64_t regionEnd64() const;
    virtual UBool hasTransparentBounds() const;
    virtual RegexMatcher& useTransparentBounds(UBool b);
    virtual UBool hasAnchoringBounds() const;
    virtual RegexMatcher& useAnchoringBounds(UBool b);
    virtual UBool hitEnd() const;
    virtual UBool requireEnd() const;
    virtual const RegexPattern& pattern() const;

    virtual UnicodeString replaceAll(const UnicodeString& replacement, UErrorCode& status);
    virtual UText* replaceAll(UText* replacement, UText* dest, UErrorCode& status);
    virtual UnicodeString replaceFirst(const UnicodeString& replacement, UErrorCode& status);
    virtual UText* replaceFirst(UText* replacement, UText* dest, UErrorCode& status);
    virtual RegexMatcher& appendReplacement(UnicodeString& dest, const UnicodeString& replacement, UErrorCode& status);
    virtual RegexMatcher& appendReplacement(UText* dest, UText* replacement, UErrorCode& status);
    virtual UnicodeString& appendTail(UnicodeString& dest);
    virtual UText* appendTail(UText* dest, UErrorCode& status);

    virtual int32_t split(const UnicodeString& input, UnicodeString dest[], int32_t destCapacity, UErrorCode& status);
    virtual int32_t split(UText* input, UText* dest[], int32_t destCapacity, UErrorCode& status);

    virtual void setTimeLimit(int32_t limit, UErrorCode& status);
    virtual int32_t getTimeLimit() const;
    virtual void setStackLimit(int32_t limit, UErrorCode& status);
    virtual int32_t getStackLimit() const;
    virtual void setMatchCallback(URegexMatchCallback* callback, const void* context, UErrorCode& status);
    virtual void getMatchCallback(URegexMatchCallback*& callback, const void*& context, UErrorCode& status);
    virtual void setFindProgressCallback(URegexFindProgressCallback* callback, const void* context, UErrorCode& status);
    virtual void getFindProgressCallback(URegexFindProgressCallback*& callback, const void*& context, UErrorCode& status);

    /**
     * The fields of splitting the current input (the same rules as split), as strings;
     * returns their number.
     */
    int32_t splitFields(std::vector<UnicodeString>& fields, int32_t destCapacity, UErrorCode& status);

    /** The status of the last match attempt's limits and callbacks (U_OK when none failed). */
    UErrorCode lastMatchStatus() const { return fLastStatus; }
    /** Appends the text from the end of the previous match (or the start) to the current match. */
    int64_t lastMatchEnd() const { return fLastMatchEnd < 0 ? -1 : toNative(fLastMatchEnd); }
    /** True when the input is a caller UTF-16 buffer read in place. */
    UBool isInputInPlace() const { return fNativeMap.empty(); }

    ORV_DECLARE_RTTI

private:
    friend class RegexPattern;
    RegexMatcher(const RegexMatcher&) = delete;
    RegexMatcher& operator=(const RegexMatcher&) = delete;

    void init(UErrorCode& status);
    void resetPreserveRegion();
    void setInput(UText* input, const UnicodeString* string, UErrorCode& status);
    void refreshString();
    int64_t toNative(int64_t i) const;
    int64_t fromNative(int64_t n) const;
    void MatchAt(int64_t startIdx, bool toEnd, UErrorCode& status);
    bool findImpl(UErrorCode& status);
    bool isWordBoundary(int64_t pos);
    bool isUWordBoundary(int64_t pos, UErrorCode& status);
    int64_t* stateSave(int64_t* fp, int64_t savePatIdx, UErrorCode& status);
    bool growStack(int64_t words);
    void incrementTime(UErrorCode& status);
    bool checkGroup(int32_t group, UErrorCode& status) const;
    void appendGroup(int32_t group, UnicodeString& dest, UErrorCode& status) const;
    void appendRange(int64_t start, int64_t limit, UnicodeString& dest) const;
    UChar32 charAt(int64_t i) const;

    const RegexPattern* fPattern;
    RegexPattern* fPatternOwned;

    UText* fInputText;                // the input as given (a clone), or null
    UnicodeString fInputString;       // alias of a string input, or the UTF-16 copy
    const UnicodeString* fInputSource; // the caller's string, re-read before matching
    std::vector<int64_t> fNativeMap;  // UTF-16 offset -> native index, empty when equal
    const UChar* fInput;              // the UTF-16 text the interpreter reads
    int64_t fInputLength;

    int64_t fRegionStart, fRegionLimit;
    int64_t fAnchorStart, fAnchorLimit;
    int64_t fLookStart, fLookLimit;
    int64_t fActiveStart, fActiveLimit;
    bool fTransparentBounds, fAnchoringBounds;

    bool fMatch;
    int64_t fMatchStart, fMatchEnd;
    int64_t fLastMatchEnd;
    int64_t fAppendPosition;
    bool fHitEnd, fRequireEnd;
    int64_t fLeadRunEnd;  // where the leading set loop of the last attempt stopped, or -1

    int64_t* fStack;
    int64_t fStackSize;      // words in use
    int64_t fStackCapacity;  // words allocated
    int64_t fStackMax;       // words allowed, 0 = unlimited
    std::vector<int64_t> fFrame;  // the frame of the last match
    std::vector<int64_t> fData;

    int32_t fTimeLimit;
    int32_t fTime;
    int32_t fTickCounter;
    int32_t fStackLimit;
    URegexMatchCallback* fCallbackFn;
    const void* fCallbackContext;
    URegexFindProgressCallback* fFindProgressCallbackFn;
    const void* fFindProgressCallbackContext;

    BreakIterator* fWordBreakItr;
    UErrorCode fDeferredStatus;
    UErrorCode fLastStatus;
};

ORV_NAMESPACE_END

#endif
