// RegexPattern: a compiled regular expression. The compiler (regexcmp) fills it with a program
// of 64-bit operation words for the backtracking interpreter in rematch, a pool of literal
// text, the character sets the program tests, and the frame and data sizes it needs. Once
// compiled a pattern is immutable, so any number of matchers on any threads may share it.
#ifndef REPATTRN_H
#define REPATTRN_H

#include <vector>

#include "parseerr.h"
#include "regeximp.h"
#include "uniset.h"
#include "unistr.h"
#include "uregex.h"
#include "utext.h"

ORV_NAMESPACE_BEGIN


class RegexMatcher;
class RegexCompile;

class ORV_I18N_API RegexPattern : public UObject {
public:
    RegexPattern();
    RegexPattern(const RegexPattern& other);
    RegexPattern& operator=(const RegexPattern& other);
    ~RegexPattern() override;

    bool operator==(const RegexPattern& other) const;
    bool operator!=(const RegexPattern& other) const { return !operator==(other); }

    static RegexPattern* compile(const UnicodeString& regex, UParseError& pe, UErrorCode& status);
    static RegexPattern* compile(const UnicodeString& regex, uint32_t flags, UParseError& pe,
                                 UErrorCode& status);
    static RegexPattern* compile(const UnicodeString& regex, uint32_t flags, UErrorCode& status);
    static RegexPattern* compile(const UnicodeString& regex, UErrorCode& status);
    static RegexPattern* compile(UText* regex, UParseError& pe, UErrorCode& status);
    static RegexPattern* compile(UText* regex, uint32_t flags, UParseError& pe, UErrorCode& status);
    static RegexPattern* compile(UText* regex, uint32_t flags, UErrorCode& status);
    static RegexPattern* compile(UText* regex, UErrorCode& status);

    /** Compiles regex, and tells whether it matches all of input. */
    static UBool matches(const UnicodeString& regex, const UnicodeString& input, UParseError& pe,
                         UErrorCode& status);
    static UBool matches(UText* regex, UText* input, UParseError& pe, UErrorCode& status);

    virtual RegexPattern* clone() const;
    virtual uint32_t flags() const { return fFlags; }
    virtual RegexMatcher* matcher(const UnicodeString& input, UErrorCode& status) const;
    virtual RegexMatcher* matcher(UErrorCode& status) const;
    virtual UnicodeString pattern() const;
    virtual UText* patternText(UErrorCode& status) const;
    virtual int32_t split(const UnicodeString& input, UnicodeString dest[], int32_t destCapacity,
                          UErrorCode& status) const;
    virtual int32_t split(UText* input, UText* dest[], int32_t destCapacity, UErrorCode& status) const;

    ORV_DECLARE_RTTI

    // ---- the compiled form, for the compiler and the matcher ----
    UText* fPattern;                  // the pattern text (a clone), or null
    UnicodeString* fPatternString;    // the pattern when compiled from a string, or null
    uint32_t fFlags;
    std::vector<int64_t> fCompiledPat;
    UnicodeString fLiteralText;
    std::vector<UnicodeSet*> fSets;   // [0] is a null placeholder
    std::vector<Regex8BitSet> fSets8; // parallel to fSets
    UErrorCode fDeferredStatus;
    int32_t fMinMatchLen;
    int32_t fFrameSize;
    int32_t fDataSize;
    std::vector<int32_t> fGroupMap;   // group n -> its first frame word, at n - 1
    int32_t fMaxCaptureDigits;
    UnicodeSet** fStaticSets;         // shared, by static set number
    const Regex8BitSet* fStaticSets8;
    int32_t fStartType;
    int32_t fInitialStringIdx;
    int32_t fInitialStringLen;
    UnicodeSet* fInitialChars;
    UChar32 fInitialChar;
    Regex8BitSet fInitialChars8;
    bool fNeedsAltInput;
    int32_t fLeadLoopSet;             // set of a loop that begins every match, or -1
    int32_t fLeadLoopLoc;             // that loop's SET_LOOP location
    UnicodeString fLeadLiteral;       // a literal right after a leading one-or-more loop, or empty
    // When every match begins with one of a few literal strings of two or more units: a
    // bitmap, by hash of a match's first two units, of the pairs that may begin one; else empty.
    std::vector<uint32_t> fPairFilter;
    // When every match begins with one case-folded literal: where it is in fLiteralText, and
    // its length (0 when not), so that find() can rule out candidates on their ASCII prefix.
    int32_t fFoldedStartIdx;
    int32_t fFoldedStartLen;
    static uint32_t pairHash(UChar a, UChar b) { return ((uint32_t)a * 0x9E5u ^ (uint32_t)b) & 0xFFFFu; }
    bool pairMayStart(UChar a, UChar b) const {
        const uint32_t h = pairHash(a, b);
        return (fPairFilter[h >> 5] >> (h & 31)) & 1u;
    }

private:
    friend class RegexCompile;
    void init();
    void zap();
    static RegexPattern* compileImpl(UText* regex, const UnicodeString* regexString, uint32_t flags,
                                     UParseError* pe, UErrorCode& status);
};

ORV_NAMESPACE_END

#endif
