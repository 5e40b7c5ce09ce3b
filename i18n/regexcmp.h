// RegexCompile: one pass over the pattern. A scanner turns the text into characters (marking
// those produced by escapes or \Q...\E as quoted, so they never act as syntax); a table-driven
// state machine matches each character against the rows of its state and runs the row's
// action, which appends operations to the program, patches earlier ones, or builds sets.
// After the pass the placeholder operations are removed and the program is analysed for its
// minimum match length and the cheapest way to find candidate start positions.
#ifndef REGEXCMP_H
#define REGEXCMP_H

#include <vector>

#include "repattrn.h"

ORV_NAMESPACE_BEGIN

class RegexCompile : public UMemory {
public:
    RegexCompile(RegexPattern* rxp, UErrorCode& status);
    ~RegexCompile();

    /** Compiles pattern into the RegexPattern given at construction. */
    void compile(const UnicodeString& pattern, UParseError& pe, UErrorCode& status);

    // Length analysis over program locations [start, end]; also used by the matcher's tests.
    static int32_t minMatchLength(const std::vector<int64_t>& pat, int32_t start, int32_t end);
    static int32_t maxMatchLength(const std::vector<int64_t>& pat, int32_t start, int32_t end);

private:
    struct PatChar {
        UChar32 ch;
        bool quoted;
    };
    struct ScanState;

    bool doParseAction(int32_t action);
    void error(UErrorCode e);
    UChar32 nextCharLL();
    UChar32 peekCharLL();
    void nextChar(PatChar& c);

    void appendOp(int32_t type, int32_t operand);
    void appendOp(int64_t word);
    void insertOp(int32_t where);
    int32_t lastOpType() const;
    int32_t allocateData(int32_t n);
    int32_t allocateFrame(int32_t n);
    void literalChar(UChar32 c);
    void emitSingleChar(UChar32 c, bool folded);
    void fixLiterals(bool split);
    int32_t blockTopLoc(bool reserve);
    void handleCloseParen();
    bool isCaseSensitive(UChar32 c) const;

    bool classOpToSet(int32_t loc);
    int32_t genStar(bool greedyOnly);
    int32_t genPlus();
    void genLazyLoop(int32_t min);
    bool compileInlineInterval();
    int32_t compileInterval(int32_t initOp, int32_t loopOp);
    void wrapPossessive(int32_t top);

    void compileSet(UnicodeSet* set);
    void setEval(int32_t nextOp);
    void setPushOp(int32_t op);
    void setBegin();
    UnicodeSet* topSet() { return fSetStack.back(); }
    void addToTopSet(const UnicodeSet& s);

    UnicodeSet* scanProp();
    UnicodeSet* scanPosixProp();
    UChar32 scanNamedChar();
    UnicodeSet* createSetForProperty(const UnicodeString& name, bool negated);

    void stripNOPs();
    void possessifyLoops();
    void matchStartType();
    void addCaseStart(UnicodeSet& set, UChar32 c, bool fullFold);

    RegexPattern* fRXPat;
    UErrorCode* fStatus;
    UParseError* fParseErr;

    UnicodeString fPat;
    int32_t fNextIndex;   // next unit of fPat to read
    int32_t fScanIndex;   // start of the character being scanned
    int64_t fLineNum;
    int64_t fCharNum;
    UChar32 fLastChar;
    UChar32 fPeekChar;
    bool fQuoteMode;
    bool fInBackslashQuote;
    bool fEOLComments;
    PatChar fC;

    uint16_t fStack[100];
    int32_t fStackPtr;

    uint32_t fModeFlags;
    uint32_t fNewModeFlags;
    bool fSetModeFlag;

    int32_t fLiteralStart;
    int32_t fMatchOpenParen;   // slot above the last closed group
    int32_t fMatchCloseParen;  // program size right after it closed
    int32_t fIntervalLow;
    int32_t fIntervalUpper;

    std::vector<int32_t> fParenStack;
    std::vector<UnicodeSet*> fSetStack;
    std::vector<int32_t> fSetOpStack;
    UChar32 fLastSetLiteral;
};

ORV_NAMESPACE_END

#endif
