// The rule parser (see rbt_pars.h) and utrans_stripRules.
#include "rbt_pars.h"

#include "cmemory.h"
#include "funcrepl.h"
#include "orvutility.h"
#include "parsepos.h"
#include "patternprops.h"
#include "quant.h"
#include "rbt_data.h"
#include "rbt_rule.h"
#include "strmatch.h"
#include "strrepl.h"
#include "symtable.h"
#include "tridpars.h"
#include "uchar.h"
#include "uniset.h"
#include "ustring.h"
#include "utf16.h"

// Turns rule text into rule blocks, ID lists and an optional global filter, and holds a C function
// that strips rule text. parseRules splits the text into statements; a rule goes to parseRule,
// which reads each side with a RuleHalf and builds a TransliterationRule. What a plain character
// can't express, such as a set, segment, repetition or function call, becomes a functor in
// variablesVector and is written into the text as a placeholder character, whose distance from
// variableBase is the functor's index. A failed status stops the loops.
ORV_NAMESPACE_BEGIN

namespace {

constexpr char16_t kIDToken[] = u"::";
constexpr int32_t kIDTokenLength = 2;

constexpr UChar VARIABLE_DEF_OP = 0x3D;      // =
constexpr UChar FORWARD_RULE_OP = 0x3E;      // >
constexpr UChar REVERSE_RULE_OP = 0x3C;      // <
constexpr UChar FWDREV_RULE_OP = 0x7E;       // internal form of <>
constexpr UChar ALT_FORWARD_RULE_OP = 0x2192;
constexpr UChar ALT_REVERSE_RULE_OP = 0x2190;
constexpr UChar ALT_FWDREV_RULE_OP = 0x2194;
constexpr UChar RULE_COMMENT_CHAR = 0x23;    // #
constexpr UChar END_OF_RULE = 0x3B;          // ;
constexpr UChar ESCAPE = 0x5C;               // backslash
constexpr UChar QUOTE = 0x27;                // '
constexpr UChar ANCHOR_START = 0x5E;         // ^
constexpr UChar SEGMENT_OPEN = 0x28;         // (
constexpr UChar SEGMENT_CLOSE = 0x29;        // )
constexpr UChar CONTEXT_ANTE = 0x7B;         // {
constexpr UChar CONTEXT_POST = 0x7D;         // }
constexpr UChar CURSOR_POS = 0x7C;           // |
constexpr UChar CURSOR_OFFSET = 0x40;        // @
constexpr UChar DOT = 0x2E;                  // .
constexpr UChar KLEENE_STAR = 0x2A;          // *
constexpr UChar ONE_OR_MORE = 0x2B;          // +
constexpr UChar ZERO_OR_ONE = 0x3F;          // ?
constexpr UChar FUNCTION = 0x26;             // &
constexpr UChar ALT_FUNCTION = 0x2206;       // increment sign

constexpr char16_t kOperators[] = u"=><\u2190\u2192\u2194";
// Unquoted, these end a side of a rule: parseSection stops just after one of them, and parseRule
// steps back to see which it was.
constexpr char16_t kHalfEnders[] = u"=><\u2190\u2192\u2194;";
constexpr char16_t kIllegalTop[] = u")";
constexpr char16_t kIllegalSeg[] = u"{}|@";
constexpr char16_t kIllegalFunc[] = u"^(.*+?{}|@";
constexpr char16_t kDotSet[] = u"[^[:Zp:][:Zl:]\\r\\n$]";

// Segments and function arguments nest by recursion; deeper input is refused rather than
// allowed to exhaust the stack.
constexpr int32_t kMaxNesting = 100;

UBool contains(const char16_t* list, UChar c) {
    for (; *list != 0; ++list) {
        if (*list == c) return TRUE;
    }
    return FALSE;
}

UBool isPlainSyntax(UChar c) {
    return c >= 0x21 && c <= 0x7E &&
           !((c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A));
}

// Skips white space and consumes ch. pos moves only when ch is found, so after a failed test the
// caller can try another reading from the same place.
UBool parseChar(const UnicodeString& s, int32_t& pos, UChar ch) {
    int32_t p = pos;
    while (p < s.length() && PatternProps::isWhiteSpace(s.charAt(p))) ++p;
    if (p < s.length() && s.charAt(p) == ch) {
        pos = p + 1;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// The symbol table that set patterns see: variables by name and placeholders as sets.
class ParseData : public SymbolTable {
public:
    ParseData(const TransliterationRuleData* d, const std::vector<UnicodeFunctor*>* sets,
              const std::map<UnicodeString, UnicodeString>* vNames, const int32_t* base)
        : data(d), variablesVector(sets), variableNames(vNames), base_(base) {}

    const UnicodeString* lookup(const UnicodeString& name) const override {
        auto it = variableNames->find(name);
        return it == variableNames->end() ? nullptr : &it->second;
    }

    const UnicodeFunctor* lookupMatcher(UChar32 ch) const override {
        const int32_t i = ch - *base_;
        if (i >= 0 && i < int32_t(variablesVector->size())) return (*variablesVector)[size_t(i)];
        return nullptr;
    }

    // Reads a variable name at pos, after the $. The first character has to be an identifier start
    // and the others identifier parts. Without a name pos stays put and an empty string comes
    // back, from which parseSection concludes that the $ was an anchor.
    UnicodeString parseReference(const UnicodeString& text, ParsePosition& pos, int32_t limit) const override {
        const int32_t start = pos.getIndex();
        int32_t i = start;
        while (i < limit && i < text.length()) {
            const UChar32 c = text.char32At(i);
            if ((i == start && !u_isIDStart(c)) || !u_isIDPart(c)) break;
            i += U16_LENGTH(c);
        }
        if (i == start) return UnicodeString();
        pos.setIndex(i);
        return UnicodeString(text, start, i - start);
    }

    // A character outside the placeholders handed out stands for itself and counts as a matcher. A
    // placeholder whose slot is still null, as for a segment referred to but not defined, doesn't.
    UBool isMatcher(UChar32 ch) const {
        const int32_t i = ch - *base_;
        if (i >= 0 && i < int32_t(variablesVector->size())) {
            const UnicodeFunctor* f = (*variablesVector)[size_t(i)];
            return f != nullptr && f->toMatcher() != nullptr;
        }
        return TRUE;
    }

    UBool isReplacer(UChar32 ch) const {
        const int32_t i = ch - *base_;
        if (i >= 0 && i < int32_t(variablesVector->size())) {
            const UnicodeFunctor* f = (*variablesVector)[size_t(i)];
            return f != nullptr && f->toReplacer() != nullptr;
        }
        return TRUE;
    }

    const TransliterationRuleData* data;

private:
    const std::vector<UnicodeFunctor*>* variablesVector;
    const std::map<UnicodeString, UnicodeString>* variableNames;
    const int32_t* base_;
};

// One side of a rule.
class RuleHalf : public UMemory {
public:
    explicit RuleHalf(TransliteratorParser& p) : parser(p) {}

    int32_t parse(const UnicodeString& rule, int32_t pos, int32_t limit, UErrorCode& status);
    int32_t parseSection(const UnicodeString& rule, int32_t pos, int32_t limit, UnicodeString& buf,
                         const char16_t* illegal, UBool isSegment, UErrorCode& status);
    void removeContext();
    UBool isValidOutput() const;
    UBool isValidInput() const;

    UnicodeString text;
    // For cursor, ante and post, -1 means absent. They count code units of text, in which a set or
    // a segment takes one unit: a{b}c gives ante 1 and post 2.
    int32_t cursor = -1;
    int32_t ante = -1;
    int32_t post = -1;
    // The number of @ signs, negative after a leading cursor and positive before a cursor: |@@ab
    // gives -2, and ab@@| gives 2 with cursorOffsetPos 2.
    int32_t cursorOffset = 0;
    int32_t cursorOffsetPos = 0;
    UBool anchorStart = FALSE;
    UBool anchorEnd = FALSE;
    // Segments are numbered from 1 in the order of their opening parentheses.
    int32_t nextSegment = 1;

private:
    int32_t syntaxError(UErrorCode code, const UnicodeString& rule, int32_t start, UErrorCode& status) {
        return parser.syntaxError(code, rule, start, status);
    }
    TransliteratorParser& parser;
};

int32_t RuleHalf::parse(const UnicodeString& rule, int32_t pos, int32_t limit, UErrorCode& status) {
    const int32_t start = pos;
    text.remove();
    pos = parseSection(rule, pos, limit, text, kIllegalTop, FALSE, status);
    if (U_FAILURE(status)) return pos;
    // A positive offset needs the cursor directly after its @ signs: ab@|c passes with both
    // positions at 2, while ab@c| has 2 against 3 and fails. This can be tested only now because
    // the cursor is read after the signs.
    if (cursorOffset > 0 && cursor != cursorOffsetPos) {
        return syntaxError(U_ERR_MISPLACED_CURSOR_OFFSET, rule, start, status);
    }
    return pos;
}

// Appends the parsed text of a side, a segment or a function argument to buf and returns the
// position after the character that ended it. Nested calls share buf: the caller notes the length,
// lets the nested call append, moves the new tail into a functor, truncates and appends one
// placeholder. illegal lists the characters refused at this level; isSegment makes an operator or
// semicolon before the closing parenthesis an error.
int32_t RuleHalf::parseSection(const UnicodeString& rule, int32_t pos, int32_t limit, UnicodeString& buf,
                               const char16_t* illegal, UBool isSegment, UErrorCode& status) {
    const int32_t start = pos;
    ParsePosition pp;
    int32_t quoteStart = -1;  // the last 'quoted run' in buf
    int32_t quoteLimit = -1;
    int32_t varStart = -1;  // the last $variable in buf
    int32_t varLimit = -1;
    const int32_t bufStart = buf.length();
    UBool done = FALSE;

    while (pos < limit && !done && U_SUCCESS(status)) {
        // Syntax characters are all in the BMP: code units suffice.
        UChar c = rule.charAt(pos++);
        if (PatternProps::isWhiteSpace(c)) continue;
        if (contains(kHalfEnders, c)) {
            if (isSegment) return syntaxError(U_ERR_UNCLOSED_SEGMENT, rule, start, status);
            break;
        }
        if (anchorEnd) return syntaxError(U_ERR_MALFORMED_VARIABLE_REFERENCE, rule, start, status);
        if (UnicodeSet::resemblesPattern(rule, pos - 1)) {
            pp.setIndex(pos - 1);
            const UChar placeholder = parser.parseSet(rule, pp, status);
            if (U_FAILURE(status)) {
                // Apart from a full range or a lack of memory, a failure inside the set is
                // reported as a malformed set. status has to go back to U_OK first, since
                // syntaxError keeps an earlier, different error.
                if (status != U_ERR_VARIABLE_RANGE_EXHAUSTED && status != U_ERR_MEMORY_ALLOCATION) {
                    status = U_OK;
                    return syntaxError(U_ERR_MALFORMED_SET, rule, start, status);
                }
                return syntaxError(status, rule, start, status);
            }
            buf.append(placeholder);
            pos = pp.getIndex();
            continue;
        }
        if (c == ESCAPE) {
            if (pos == limit) return syntaxError(U_ERR_TRAILING_BACKSLASH, rule, start, status);
            // unescapeAt moves pos past the escape. The result is appended as plain text without
            // passing through the syntax switch, but it still has to lie outside the placeholder
            // range.
            const UChar32 escaped = rule.unescapeAt(pos);
            if (escaped == U_SENTINEL) return syntaxError(U_ERR_MALFORMED_UNICODE_ESCAPE, rule, start, status);
            if (!parser.checkVariableRange(escaped)) {
                return syntaxError(U_ERR_VARIABLE_RANGE_OVERLAP, rule, start, status);
            }
            buf.append(escaped);
            continue;
        }
        if (c == QUOTE) {
            int32_t iq = rule.indexOf(QUOTE, pos);
            if (iq == pos) {
                buf.append(c);  // '' outside quotes is one apostrophe
                ++pos;
            } else {
                quoteStart = buf.length();
                // Each round appends the text up to the next apostrophe. In 'a''b' the first round
                // adds a; the apostrophe right after the closing one reopens the run, and the
                // second round starts on it and adds 'b, which gives a'b.
                for (;;) {
                    if (iq < 0 || iq >= limit) return syntaxError(U_ERR_UNTERMINATED_QUOTE, rule, start, status);
                    buf.append(rule, pos, iq - pos);
                    pos = iq + 1;
                    if (pos < limit && rule.charAt(pos) == QUOTE) {
                        iq = rule.indexOf(QUOTE, pos + 1);  // '' inside quotes: one apostrophe
                    } else {
                        break;
                    }
                }
                quoteLimit = buf.length();
                // Quoting doesn't exempt text from the range check: once in buf, a quoted
                // character inside the range would look just like a placeholder.
                for (iq = quoteStart; iq < quoteLimit; ++iq) {
                    if (!parser.checkVariableRange(buf.charAt(iq))) {
                        return syntaxError(U_ERR_VARIABLE_RANGE_OVERLAP, rule, start, status);
                    }
                }
            }
            continue;
        }
        if (!parser.checkVariableRange(c)) return syntaxError(U_ERR_VARIABLE_RANGE_OVERLAP, rule, start, status);
        if (contains(illegal, c)) syntaxError(U_ERR_ILLEGAL_CHARACTER, rule, start, status);

        switch (c) {
            case ANCHOR_START:
                // Allowed only while the side has no text yet; a segment that opens the side may
                // therefore begin with ^ too.
                if (buf.isEmpty() && !anchorStart) {
                    anchorStart = TRUE;
                } else {
                    return syntaxError(U_ERR_MISPLACED_ANCHOR_START, rule, start, status);
                }
                break;
            case SEGMENT_OPEN: {
                if (parser.depth >= kMaxNesting) return syntaxError(U_ERR_MALFORMED_RULE, rule, start, status);
                const int32_t bufSegStart = buf.length();
                // Numbered now: nested segments inside take the following numbers.
                const int32_t segmentNumber = nextSegment++;
                ++parser.depth;
                pos = parseSection(rule, pos, limit, buf, kIllegalSeg, TRUE, status);
                --parser.depth;
                if (U_FAILURE(status)) return pos;
                StringMatcher* m = new StringMatcher(buf, bufSegStart, buf.length(), segmentNumber, *parser.curData);
                if (m == nullptr) return syntaxError(U_ERR_MEMORY_ALLOCATION, rule, start, status);
                parser.setSegmentObject(segmentNumber, m, status);
                // The text now lives in the matcher, so the tail can go. For ((a)b) one
                // placeholder remains in the end, and the matcher of segment 1 holds the
                // placeholder of segment 2 followed by b.
                buf.truncate(bufSegStart);
                const UChar standin = parser.getSegmentStandin(segmentNumber, status);
                if (U_FAILURE(status)) return syntaxError(status, rule, start, status);
                buf.append(standin);
                break;
            }
            case FUNCTION:
            case ALT_FUNCTION: {
                if (parser.depth >= kMaxNesting) return syntaxError(U_ERR_MALFORMED_RULE, rule, start, status);
                int32_t iref = pos;
                // A function is written as an ID with its argument in parentheses. The ID is
                // turned into a transliterator during parsing, so one that yields no instance
                // fails here and not when the rule runs.
                TransliteratorIDParser::Specs* specs = TransliteratorIDParser::parseFilterID(rule, iref, TRUE);
                if (specs == nullptr || !parseChar(rule, iref, SEGMENT_OPEN)) {
                    delete specs;
                    return syntaxError(U_ERR_INVALID_FUNCTION, rule, start, status);
                }
                TransliteratorIDParser::SingleID* single = TransliteratorIDParser::specsToID(specs, UTRANS_FORWARD);
                delete specs;
                Transliterator* t = single != nullptr ? single->createInstance() : nullptr;
                delete single;
                if (t == nullptr) return syntaxError(U_ERR_INVALID_FUNCTION, rule, start, status);
                const int32_t bufSegStart = buf.length();
                ++parser.depth;
                // The argument is parsed like output text: kIllegalFunc refuses contexts, cursors,
                // repetitions and new segments, while references such as $1 and nested functions
                // pass.
                pos = parseSection(rule, iref, limit, buf, kIllegalFunc, TRUE, status);
                --parser.depth;
                if (U_FAILURE(status)) {
                    delete t;
                    return pos;
                }
                UnicodeString output;
                buf.extractBetween(bufSegStart, buf.length(), output);
                StringReplacer* inner = new StringReplacer(output, parser.curData);
                FunctionReplacer* r = inner != nullptr ? new FunctionReplacer(t, inner) : nullptr;
                if (r == nullptr) {
                    delete inner;
                    delete t;
                    return syntaxError(U_ERR_MEMORY_ALLOCATION, rule, start, status);
                }
                buf.truncate(bufSegStart);
                // From here t and inner belong to the replacer, and the replacer belongs to
                // generateStandInFor, which deletes it when the range is full.
                const UChar standin = parser.generateStandInFor(r, status);
                if (U_FAILURE(status)) return syntaxError(status, rule, start, status);
                buf.append(standin);
                break;
            }
            case SymbolTable::SYMBOL_REF: {
                if (pos == limit) {
                    anchorEnd = TRUE;  // "$" at the end anchors to the context limit
                    break;
                }
                c = rule.charAt(pos);
                // A number that starts with 1 to 9 refers to a segment. $0 goes to the name
                // branch, where it isn't a name either: the $ counts as an end anchor and the 0
                // after it is an error.
                const int32_t r = u_digit(c, 10);
                if (r >= 1 && r <= 9) {
                    const int32_t n = ORV_Utility::parseNumber(rule, pos, 10);
                    // No rule can have more segments than there are placeholders.
                    if (n < 0 || n > 0xFFFF) return syntaxError(U_ERR_UNDEFINED_SEGMENT_REFERENCE, rule, start, status);
                    // The segment may not exist yet, as in $1 < (a), so the reference reserves a
                    // placeholder and setSegmentObject supplies the matcher later.
                    const UChar standin = parser.getSegmentStandin(n, status);
                    if (U_FAILURE(status)) return syntaxError(status, rule, start, status);
                    buf.append(standin);
                } else {
                    pp.setIndex(pos);
                    const UnicodeString name = parser.parseData->parseReference(rule, pp, limit);
                    if (name.isEmpty()) {
                        // Not a name: an end anchor, which nothing may follow.
                        anchorEnd = TRUE;
                        break;
                    }
                    pos = pp.getIndex();
                    // The limits of the inserted value are kept so that a repetition right after
                    // it takes the whole value: with $v = ab, $v+ repeats ab.
                    varStart = buf.length();
                    parser.appendVariableDef(name, buf, status);
                    if (U_FAILURE(status)) return syntaxError(status, rule, start, status);
                    varLimit = buf.length();
                }
                break;
            }
            case DOT: {
                const UChar standin = parser.getDotStandIn(status);
                if (U_FAILURE(status)) return syntaxError(status, rule, start, status);
                buf.append(standin);
                break;
            }
            case KLEENE_STAR:
            case ONE_OR_MORE:
            case ZERO_OR_ONE: {
                if (isSegment && buf.length() == bufStart) {
                    return syntaxError(U_ERR_MISPLACED_QUANTIFIER, rule, start, status);
                }
                if (buf.isEmpty()) return syntaxError(U_ERR_MISPLACED_QUANTIFIER, rule, start, status);
                int32_t qstart, qlimit;
                // A repetition right after a quoted run or a variable takes all of it, otherwise
                // the last code unit: 'ab'* repeats ab, but ab* repeats only b. A segment or a set
                // is a single placeholder and is therefore repeated whole.
                if (buf.length() == quoteLimit) {
                    qstart = quoteStart;
                    qlimit = quoteLimit;
                } else if (buf.length() == varLimit) {
                    qstart = varStart;
                    qlimit = varLimit;
                } else {
                    qstart = buf.length() - 1;
                    qlimit = qstart + 1;
                }
                // A variable with an empty value leaves nothing to repeat.
                if (qstart == qlimit) return syntaxError(U_ERR_MISPLACED_QUANTIFIER, rule, start, status);
                UnicodeFunctor* m = new StringMatcher(buf, qstart, qlimit, 0, *parser.curData);
                uint32_t min = 0;
                uint32_t max = Quantifier::MAX;
                if (c == ONE_OR_MORE) min = 1;
                if (c == ZERO_OR_ONE) max = 1;
                UnicodeFunctor* q = m != nullptr ? new Quantifier(m, min, max) : nullptr;
                if (q == nullptr) {
                    delete m;
                    return syntaxError(U_ERR_MEMORY_ALLOCATION, rule, start, status);
                }
                buf.truncate(qstart);
                const UChar standin = parser.generateStandInFor(q, status);
                if (U_FAILURE(status)) return syntaxError(status, rule, start, status);
                buf.append(standin);
                break;
            }
            case SEGMENT_CLOSE:
                done = TRUE;
                break;
            case CONTEXT_ANTE:
                if (ante >= 0) return syntaxError(U_ERR_MULTIPLE_ANTE_CONTEXTS, rule, start, status);
                ante = buf.length();
                break;
            case CONTEXT_POST:
                if (post >= 0) return syntaxError(U_ERR_MULTIPLE_POST_CONTEXTS, rule, start, status);
                post = buf.length();
                break;
            case CURSOR_POS:
                if (cursor >= 0) return syntaxError(U_ERR_MULTIPLE_CURSORS, rule, start, status);
                cursor = buf.length();
                break;
            case CURSOR_OFFSET:
                // The sign tells which form was begun. Signs after a leading cursor may go on only
                // while the side is still empty, so |@a@ is refused; signs before a cursor must
                // stand together, so a@b@| is refused as well.
                if (cursorOffset < 0) {
                    if (buf.length() > 0) return syntaxError(U_ERR_MISPLACED_CURSOR_OFFSET, rule, start, status);
                    --cursorOffset;
                } else if (cursorOffset > 0) {
                    if (buf.length() != cursorOffsetPos || cursor >= 0) {
                        return syntaxError(U_ERR_MISPLACED_CURSOR_OFFSET, rule, start, status);
                    }
                    ++cursorOffset;
                } else if (cursor == 0 && buf.isEmpty()) {
                    cursorOffset = -1;
                } else if (cursor < 0) {
                    cursorOffsetPos = buf.length();
                    cursorOffset = 1;
                } else {
                    return syntaxError(U_ERR_MISPLACED_CURSOR_OFFSET, rule, start, status);
                }
                break;
            default:
                // Printable ASCII other than letters and digits is reserved syntax.
                if (isPlainSyntax(c)) return syntaxError(U_ERR_UNQUOTED_SPECIAL, rule, start, status);
                buf.append(c);
                break;
        }
    }
    return pos;
}

// Reduces a side that serves as output to its key. The trailing context is cut first because post
// counts from the start of the full text: abcd with ante 1 and post 3 becomes abc and then bc, and
// a cursor at 2 moves to 1.
void RuleHalf::removeContext() {
    if (post >= 0) text.truncate(post);
    if (ante >= 0) {
        text.removeBetween(0, ante);
        // The cursor counted from the start of the side; keep it on the same character.
        if (cursor >= 0) cursor = cursor > ante ? cursor - ante : 0;
        if (cursorOffsetPos > 0) cursorOffsetPos = cursorOffsetPos > ante ? cursorOffsetPos - ante : 0;
    }
    // A cursor that stood in the trailing context ends up after the last character kept.
    if (cursor > text.length()) cursor = text.length();
    ante = post = -1;
    anchorStart = anchorEnd = FALSE;
}

// Walks by code point, so that a supplementary character is tested as a whole. Ordinary characters
// pass; a placeholder needs a functor that can act as a replacer.
UBool RuleHalf::isValidOutput() const {
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (!parser.parseData->isReplacer(c)) return FALSE;
    }
    return TRUE;
}

UBool RuleHalf::isValidInput() const {
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (!parser.parseData->isMatcher(c)) return FALSE;
    }
    return TRUE;
}

// ---- the parser ----

TransliteratorParser::TransliteratorParser()
    : compoundFilter_(nullptr),
      curData(nullptr),
      direction(UTRANS_FORWARD),
      parseData(nullptr),
      variableBase(0xF000),
      variableNext(0xF000),
      variableLimit(0xF900),
      dotStandIn(-1),
      depth(0) {
    parseError.line = parseError.offset = -1;
    parseError.preContext[0] = parseError.postContext[0] = 0;
}

TransliteratorParser::~TransliteratorParser() { clear(); }

// Frees what the last parse left behind. After a parse that completed its blocks, the first block
// owns the functors and variablesVector is empty; when parsing stopped earlier, the vector still
// holds them and they are deleted from there.
void TransliteratorParser::clear() {
    for (TransliterationRuleData* d : dataVector) delete d;
    dataVector.clear();
    idBlockVector.clear();
    delete curData;
    curData = nullptr;
    for (UnicodeFunctor* f : variablesVector) delete f;
    variablesVector.clear();
    variableNames.clear();
    delete compoundFilter_;
    compoundFilter_ = nullptr;
    delete parseData;
    parseData = nullptr;
}

// Hands the filter to the caller, who must delete it; a second call returns null.
UnicodeSet* TransliteratorParser::orphanCompoundFilter() {
    UnicodeSet* f = compoundFilter_;
    compoundFilter_ = nullptr;
    return f;
}

// pe is filled after success as well as failure, with offset -1 when no position was recorded, as
// for a misplaced filter. If status has already failed on entry, pe is left alone.
void TransliteratorParser::parse(const UnicodeString& rules, UTransDirection transDirection, UParseError& pe,
                                 UErrorCode& status) {
    if (U_FAILURE(status)) return;
    parseRules(rules, transDirection, status);
    pe = parseError;
}

// Moves the current block into dataVector or, after a failure, deletes it. In reverse, the last
// block of the text has to run first, so each block goes in front of the earlier ones.
void TransliteratorParser::closeDataBlock(UErrorCode& status) {
    if (curData == nullptr) return;
    if (U_SUCCESS(status)) {
        if (direction == UTRANS_FORWARD) {
            dataVector.push_back(curData);
        } else {
            dataVector.insert(dataVector.begin(), curData);
        }
    } else {
        delete curData;
    }
    curData = nullptr;
}

// The text alternates between runs of :: statements and blocks of rules, and parsingIDs says which
// of the two is open. Forward, ::A; a>b; ::B; gives two ID entries, one for A and one for B, with
// one data block between them. A text that starts with rules gets an empty first ID entry, which
// keeps the two lists in step.
void TransliteratorParser::parseRules(const UnicodeString& rule, UTransDirection theDirection, UErrorCode& status) {
    clear();
    parseError.line = parseError.offset = -1;
    parseError.preContext[0] = parseError.postContext[0] = 0;
    direction = theDirection;
    variableBase = variableNext = 0xF000;
    variableLimit = 0xF900;
    parseData = new ParseData(nullptr, &variablesVector, &variableNames, &variableBase);
    if (parseData == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    dotStandIn = -1;
    depth = 0;

    UBool parsingIDs = TRUE;
    int32_t ruleCount = 0;
    int32_t compoundFilterOffset = -1;
    UnicodeString idBlockResult;
    int32_t pos = 0;
    const int32_t limit = rule.length();

    while (pos < limit && U_SUCCESS(status)) {
        UChar c = rule.charAt(pos++);
        if (PatternProps::isWhiteSpace(c)) continue;
        if (c == RULE_COMMENT_CHAR) {
            pos = rule.indexOf(UChar(0x0A), pos) + 1;
            if (pos == 0) break;  // the comment runs to the end
            continue;
        }
        if (c == END_OF_RULE) continue;
        ++ruleCount;
        --pos;
        // Besides the two colons, at least one more character has to be left in the text.
        if (pos + kIDTokenLength + 1 <= limit && rule.compare(pos, kIDTokenLength, UnicodeString(kIDToken)) == 0) {
            pos += kIDTokenLength;
            while (pos < limit && PatternProps::isWhiteSpace(rule.charAt(pos))) ++pos;
            int32_t p = pos;
            if (!parsingIDs) {
                // An ID after rules ends their block; the next rule opens a new one.
                closeDataBlock(status);
                parsingIDs = TRUE;
            }
            TransliteratorIDParser::SingleID* id = TransliteratorIDParser::parseSingleID(rule, p, direction, status);
            if (id != nullptr && p != pos && parseChar(rule, p, END_OF_RULE)) {
                if (direction == UTRANS_FORWARD) {
                    idBlockResult.append(id->canonID).append(END_OF_RULE);
                } else {
                    // In reverse each ID is put in front, the semicolon first and then the ID
                    // before it, so that ::A; ::B; lists the entry for B ahead of the one for A.
                    idBlockResult.insert(0, END_OF_RULE);
                    idBlockResult.insert(0, id->canonID);
                }
            } else {
                if (U_FAILURE(status)) {
                    delete id;
                    break;
                }
                // No complete ID was found, so the same text is read again from its start as a
                // global filter, such as ::[a-z];.
                p = pos;
                int32_t withParens = -1;
                UnicodeSet* f = TransliteratorIDParser::parseGlobalFilter(rule, p, direction, withParens, nullptr);
                if (f != nullptr) {
                    // A filter without parentheses belongs to the forward direction, one in
                    // parentheses to the reverse.
                    if (parseChar(rule, p, END_OF_RULE) && (direction == UTRANS_FORWARD) == (withParens == 0)) {
                        if (compoundFilter_ != nullptr) {
                            syntaxError(U_ERR_MULTIPLE_COMPOUND_FILTERS, rule, pos, status);
                            delete f;
                        } else {
                            compoundFilter_ = f;
                            // Kept as a statement number, since in reverse the filter's place can
                            // be tested only when the total is known.
                            compoundFilterOffset = ruleCount;
                        }
                    } else {
                        delete f;  // the other direction's filter: parsed and ignored
                    }
                } else {
                    syntaxError(U_ERR_INVALID_ID, rule, pos, status);
                }
            }
            delete id;
            pos = p;
        } else {
            if (parsingIDs) {
                if (direction == UTRANS_FORWARD) {
                    idBlockVector.push_back(idBlockResult);
                } else {
                    idBlockVector.insert(idBlockVector.begin(), idBlockResult);
                }
                idBlockResult.remove();
                parsingIDs = FALSE;
                curData = new TransliterationRuleData(status);
                if (curData == nullptr) {
                    status = U_ERR_MEMORY_ALLOCATION;
                    break;
                }
                parseData->data = curData;
                if (variablesVector.empty()) {
                    setVariableRange(0xF000, 0xF8FF, status);
                } else {
                    // Placeholders are shared by every block of the text: keep their base.
                    curData->placeholderBase = UChar(variableBase);
                }
            }
            if (resemblesPragma(rule, pos, limit)) {
                const int32_t ppp = parsePragma(rule, pos, limit, status);
                if (ppp < 0 || U_FAILURE(status)) {
                    status = U_OK;
                    syntaxError(U_ERR_MALFORMED_PRAGMA, rule, pos, status);
                    break;
                }
                pos = ppp;
            } else {
                pos = parseRule(rule, pos, limit, status);
            }
        }
    }

    if (parsingIDs && !idBlockResult.isEmpty()) {
        if (direction == UTRANS_FORWARD) {
            idBlockVector.push_back(idBlockResult);
        } else {
            idBlockVector.insert(idBlockVector.begin(), idBlockResult);
        }
    } else if (!parsingIDs) {
        closeDataBlock(status);
    }
    if (U_FAILURE(status)) return;

    // Each block gets a table of its own, but all tables point to the same functors, as a variable
    // whose value contains placeholders can be used in several blocks. Entry j answers lookups for
    // the character placeholderBase + j.
    const int32_t count = int32_t(variablesVector.size());
    for (size_t i = 0; i < dataVector.size(); ++i) {
        TransliterationRuleData* data = dataVector[i];
        data->placeholderCount = count;
        data->functors = nullptr;
        if (count > 0) {
            data->functors = static_cast<UnicodeFunctor**>(uprv_malloc(sizeof(UnicodeFunctor*) * size_t(count)));
            if (data->functors == nullptr) {
                data->placeholderCount = 0;
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            for (int32_t j = 0; j < count; ++j) data->functors[j] = variablesVector[size_t(j)];
        }
        data->ownsFunctors = i == 0;
        data->variableNames = variableNames;
    }
    // The functors now belong to the first block, so the vector must let go of them. If no block
    // was made, it keeps them until clear.
    if (!dataVector.empty()) variablesVector.clear();

    if (compoundFilter_ != nullptr) {
        if ((direction == UTRANS_FORWARD && compoundFilterOffset != 1) ||
            (direction == UTRANS_REVERSE && compoundFilterOffset != ruleCount)) {
            status = U_ERR_MISPLACED_COMPOUND_FILTER;
            return;
        }
    }
    for (TransliterationRuleData* data : dataVector) {
        data->ruleSet.freeze(parseError, status);
        if (U_FAILURE(status)) return;
    }
    // A text of rules alone has left one empty ID entry, which is dropped so that an empty list
    // means no IDs.
    if (idBlockVector.size() == 1 && idBlockVector[0].isEmpty()) idBlockVector.clear();
}

// Parses one statement and returns the position after its semicolon, or start on failure. Both
// sides are parsed whatever the direction; only then is it decided whether this is a variable
// definition, a rule to drop or a rule to build. Errors are therefore reported for rules of the
// other direction too, and functors made for a dropped rule keep their placeholders.
int32_t TransliteratorParser::parseRule(const UnicodeString& rule, int32_t pos, int32_t limit, UErrorCode& status) {
    const int32_t start = pos;
    UChar op = 0;
    // Segment numbers hold within one rule only. The matchers belong to variablesVector, so
    // clearing this list frees nothing.
    segmentStandins.remove();
    segmentObjects.clear();
    RuleHalf leftHalf(*this), rightHalf(*this);
    RuleHalf* left = &leftHalf;
    RuleHalf* right = &rightHalf;
    undefinedVariableName.remove();

    pos = left->parse(rule, pos, limit, status);
    if (U_FAILURE(status)) return start;
    // The side's parse has already passed the character that ended it, hence the step back. A
    // semicolon found there means that the rule has no operator.
    if (pos == limit || !contains(kOperators, (op = rule.charAt(--pos)))) {
        return syntaxError(U_ERR_MISSING_OPERATOR, rule, start, status);
    }
    ++pos;
    // The two-way operator <> arrives as two characters, of which the left side has consumed only
    // the first.
    if (op == REVERSE_RULE_OP && pos < limit && rule.charAt(pos) == FORWARD_RULE_OP) {
        ++pos;
        op = FWDREV_RULE_OP;
    }
    // The arrow characters are turned into the ASCII forms, so that the tests below need to know
    // just one form of each operator.
    switch (op) {
        case ALT_FORWARD_RULE_OP: op = FORWARD_RULE_OP; break;
        case ALT_REVERSE_RULE_OP: op = REVERSE_RULE_OP; break;
        case ALT_FWDREV_RULE_OP: op = FWDREV_RULE_OP; break;
        default: break;
    }

    pos = right->parse(rule, pos, limit, status);
    if (U_FAILURE(status)) return start;
    if (pos < limit) {
        // In a > b > c; the right side stops at the second operator, which isn't a semicolon and
        // is refused.
        if (rule.charAt(--pos) == END_OF_RULE) {
            ++pos;
        } else {
            return syntaxError(U_ERR_UNQUOTED_SPECIAL, rule, start, status);
        }
    }

    if (op == VARIABLE_DEF_OP) {
        // The name is empty when the statement contains no variable or only known ones, so a
        // variable can't be defined a second time.
        if (undefinedVariableName.isEmpty()) return syntaxError(U_ERR_BAD_VARIABLE_DEFINITION, rule, start, status);
        // The left side must be the borrowed placeholder and nothing else. With the default range,
        // reading a new $v lowers variableLimit from 0xF900 to 0xF8FF, and the text has to be that
        // one character.
        if (left->text.length() != 1 || left->text.charAt(0) != variableLimit) {
            return syntaxError(U_ERR_MALFORMED_VARIABLE_DEFINITION, rule, start, status);
        }
        if (left->anchorStart || left->anchorEnd || right->anchorStart || right->anchorEnd) {
            return syntaxError(U_ERR_MALFORMED_VARIABLE_DEFINITION, rule, start, status);
        }
        // Variables inside the value are already expanded and sets already replaced by
        // placeholders, so later uses of the name share the same functors.
        variableNames[undefinedVariableName] = right->text;
        // Gives the borrowed placeholder back, so that the next definition can use it.
        ++variableLimit;
        return pos;
    }

    if (!undefinedVariableName.isEmpty()) return syntaxError(U_ERR_UNDEFINED_VARIABLE, rule, start, status);
    // (a) > $2; has two entries in segmentStandins but only one matcher, so $2 refers to a segment
    // that doesn't exist.
    if (segmentStandins.length() > int32_t(segmentObjects.size())) {
        return syntaxError(U_ERR_UNDEFINED_SEGMENT_REFERENCE, rule, start, status);
    }
    for (int32_t i = 0; i < segmentStandins.length(); ++i) {
        if (segmentStandins.charAt(i) == UChar(curData->placeholderBase - 1)) {
            return syntaxError(U_ERR_INTERNAL_TRANSLITERATOR, rule, start, status);
        }
    }
    for (StringMatcher* m : segmentObjects) {
        if (m == nullptr) return syntaxError(U_ERR_INTERNAL_TRANSLITERATOR, rule, start, status);
    }

    // A one-way rule of the other direction is dropped.
    if (op != FWDREV_RULE_OP && ((direction == UTRANS_FORWARD) != (op == FORWARD_RULE_OP))) return pos;
    // From here on left is the input side and right the output side, whatever the direction.
    if (direction == UTRANS_REVERSE) {
        left = &rightHalf;
        right = &leftHalf;
    }
    // Each side of a two-way rule may carry marks that matter only in the other direction. In
    // reverse, x{a}y <> b| takes b as input without its cursor and writes a without the context x
    // and y.
    if (op == FWDREV_RULE_OP) {
        right->removeContext();
        left->cursor = -1;
        left->cursorOffset = 0;
    }
    // Without context marks the key is the whole text of the side.
    if (left->ante < 0) left->ante = 0;
    if (left->post < 0) left->post = left->text.length();

    // After the adjustments above, the output may have no context or anchor, the input no cursor,
    // and an offset needs a cursor. The input must consist of matchers and the output of
    // replacers, and the contexts may not cross: }a{ has post 0 and ante 1 and is refused.
    if (right->ante >= 0 || right->post >= 0 || left->cursor >= 0 || (right->cursorOffset != 0 && right->cursor < 0) ||
        right->anchorStart || right->anchorEnd || !left->isValidInput() || !right->isValidOutput() ||
        left->ante > left->post) {
        return syntaxError(U_ERR_MALFORMED_RULE, rule, start, status);
    }

    // The array holds borrowed pointers, since the matchers stay in variablesVector. It is handed
    // to the rule and freed here only when the rule itself could not be allocated.
    UnicodeFunctor** segmentsArray = nullptr;
    const int32_t segmentCount = int32_t(segmentObjects.size());
    if (segmentCount > 0) {
        segmentsArray = static_cast<UnicodeFunctor**>(uprv_malloc(size_t(segmentCount) * sizeof(UnicodeFunctor*)));
        if (segmentsArray == nullptr) return syntaxError(U_ERR_MEMORY_ALLOCATION, rule, start, status);
        for (int32_t i = 0; i < segmentCount; ++i) segmentsArray[i] = segmentObjects[size_t(i)];
    }
    TransliterationRule* r = new TransliterationRule(left->text, left->ante, left->post, right->text, right->cursor,
                                                     right->cursorOffset, segmentsArray, segmentCount,
                                                     left->anchorStart, left->anchorEnd, curData, status);
    if (r == nullptr) {
        uprv_free(segmentsArray);
        return syntaxError(U_ERR_MEMORY_ALLOCATION, rule, start, status);
    }
    curData->ruleSet.addRule(r, status);
    if (U_FAILURE(status)) return syntaxError(status, rule, start, status);
    return pos;
}

// end is included, so the default 0xF000 to 0xF8FF makes variableLimit 0xF900. The pool of
// placeholders moves only while none is in use, because those already written into texts and
// variable values are read relative to variableBase.
void TransliteratorParser::setVariableRange(int32_t start, int32_t end, UErrorCode& status) {
    if (start > end || start < 0 || end > 0xFFFF) {
        status = U_ERR_MALFORMED_PRAGMA;
        return;
    }
    curData->placeholderBase = UChar(start);
    if (variablesVector.empty()) {
        variableBase = start;
        variableNext = start;
        variableLimit = end + 1;
    }
}

// True when ch may appear as plain text. Placeholders not yet handed out are refused as well,
// since a literal there could be mistaken for one assigned later.
UBool TransliteratorParser::checkVariableRange(UChar32 ch) const {
    return !(ch >= variableBase && ch < variableLimit);
}

UBool TransliteratorParser::resemblesPragma(const UnicodeString& rule, int32_t pos, int32_t limit) {
    return ORV_Utility::parsePattern(rule, pos, limit, UnicodeString(u"use "), nullptr) >= 0;
}

int32_t TransliteratorParser::parsePragma(const UnicodeString& rule, int32_t pos, int32_t limit,
                                          UErrorCode& status) {
    int32_t array[4];
    pos += 4;  // "use" and the white space after it, already matched
    int32_t p = ORV_Utility::parsePattern(rule, pos, limit, UnicodeString(u"~variable range # #~;"), array);
    if (p >= 0) {
        setVariableRange(array[0], array[1], status);
        return p;
    }
    p = ORV_Utility::parsePattern(rule, pos, limit, UnicodeString(u"~maximum backup #~;"), array);
    if (p >= 0) return p;
    p = ORV_Utility::parsePattern(rule, pos, limit, UnicodeString(u"~nfd rules~;"), nullptr);
    if (p >= 0) return p;
    p = ORV_Utility::parsePattern(rule, pos, limit, UnicodeString(u"~nfc rules~;"), nullptr);
    return p;
}

// Returns pos so that callers can report and return in one statement. An earlier, different error
// keeps its code and position; a caller that passes the current status as the code adds a position
// to an error set elsewhere. For rules, pos is where the rule, side or segment begins, not the
// exact character at fault.
int32_t TransliteratorParser::syntaxError(UErrorCode parseErrorCode, const UnicodeString& rule, int32_t pos,
                                          UErrorCode& status) {
    // The first error stands.
    if (U_FAILURE(status) && status != parseErrorCode) return pos;
    constexpr int32_t kLen = U_PARSE_CONTEXT_LEN - 1;
    parseError.offset = pos;
    parseError.line = 0;
    // Up to kLen units are taken before and after pos, fewer near the ends of the text, which
    // leaves one place for the closing null.
    int32_t start = pos - kLen > 0 ? pos - kLen : 0;
    rule.extract(start, pos - start, parseError.preContext);
    parseError.preContext[pos - start] = 0;
    const int32_t stop = pos + kLen < rule.length() ? pos + kLen : rule.length();
    rule.extract(pos, stop - pos, parseError.postContext);
    parseError.postContext[stop - pos] = 0;
    status = parseErrorCode;
    return pos;
}

// Parses the set at pos, moves pos past it and returns its placeholder, or 0 on failure. Through
// parseData the pattern can use variables, also ones whose values contain placeholders of other
// sets.
UChar TransliteratorParser::parseSet(const UnicodeString& rule, ParsePosition& pos, UErrorCode& status) {
    UnicodeSet* set = new UnicodeSet(rule, pos, USET_IGNORE_SPACE, parseData, status);
    if (set == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    if (U_FAILURE(status)) {
        delete set;
        return 0;
    }
    set->compact();
    return generateStandInFor(set, status);
}

// Takes ownership in every case: when the range is full, the functor is deleted and 0 returned.
// The same object passed twice gets the same placeholder, compared by address and not by content.
// variableNext stays equal to variableBase plus the size of the vector, and the index arithmetic
// depends on this.
UChar TransliteratorParser::generateStandInFor(UnicodeFunctor* adopted, UErrorCode& status) {
    for (size_t i = 0; i < variablesVector.size(); ++i) {
        if (variablesVector[i] == adopted) return UChar(variableBase + int32_t(i));
    }
    if (variableNext >= variableLimit) {
        delete adopted;
        status = U_ERR_VARIABLE_RANGE_EXHAUSTED;
        return 0;
    }
    variablesVector.push_back(adopted);
    return UChar(variableNext++);
}

// Finds or reserves the placeholder of segment seg, counted from 1. Gaps are filled with the
// character just below the range, which is never handed out: if $2 comes first in an unused
// default range, the string becomes 0xEFFF, 0xF000, and a later call for segment 1 replaces the
// first entry with 0xF001.
UChar TransliteratorParser::getSegmentStandin(int32_t seg, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    const UChar empty = UChar(variableBase - 1);
    while (segmentStandins.length() < seg) segmentStandins.append(empty);
    UChar c = segmentStandins.charAt(seg - 1);
    if (c == empty) {
        if (variableNext >= variableLimit) {
            status = U_ERR_VARIABLE_RANGE_EXHAUSTED;
            return 0;
        }
        c = UChar(variableNext++);
        // Filled in by setSegmentObject once the segment's matcher exists.
        variablesVector.push_back(nullptr);
        segmentStandins.setCharAt(seg - 1, c);
    }
    return c;
}

// Adopts the matcher and deletes it on failure. Of nested segments the inner one is finished
// first, so segment 2 may arrive before 1; the list is then widened and the first entry stays null
// until its turn. An entry that is already filled, as when both sides of a rule define segment 1,
// sets U_ERR_INTERNAL_TRANSLITERATOR.
void TransliteratorParser::setSegmentObject(int32_t seg, StringMatcher* adopted, UErrorCode& status) {
    if (segmentObjects.size() < size_t(seg)) segmentObjects.resize(size_t(seg), nullptr);
    const UChar standin = getSegmentStandin(seg, status);
    if (U_FAILURE(status)) {
        delete adopted;
        return;
    }
    const int32_t index = standin - variableBase;
    if (segmentObjects[size_t(seg - 1)] != nullptr || index < 0 || index >= int32_t(variablesVector.size()) ||
        variablesVector[size_t(index)] != nullptr) {
        delete adopted;
        status = U_ERR_INTERNAL_TRANSLITERATOR;
        return;
    }
    segmentObjects[size_t(seg - 1)] = adopted;
    variablesVector[size_t(index)] = adopted;
}

// The set is made at the first dot and shared by later ones in the same text. parseRules forgets
// the placeholder before each parse, as the set behind it no longer belongs to the parser by then.
UChar TransliteratorParser::getDotStandIn(UErrorCode& status) {
    if (dotStandIn < 0) {
        UnicodeSet* dot = new UnicodeSet(UnicodeString(kDotSet), status);
        if (dot == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return 0;
        }
        if (U_FAILURE(status)) {
            delete dot;
            return 0;
        }
        dot->freeze();
        const UChar c = generateStandInFor(dot, status);
        if (U_FAILURE(status)) return 0;
        dotStandIn = c;
    }
    return UChar(dotStandIn);
}

void TransliteratorParser::appendVariableDef(const UnicodeString& name, UnicodeString& buf, UErrorCode& status) {
    auto it = variableNames.find(name);
    if (it != variableNames.end()) {
        buf.append(it->second);
        return;
    }
    // One undefined name is allowed per rule: the one a definition defines. It borrows the
    // placeholder at the top of the range.
    if (undefinedVariableName.isEmpty()) {
        undefinedVariableName = name;
        if (variableNext >= variableLimit) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return;
        }
        // Borrowed from the top because ordinary placeholders grow from the bottom; handing it
        // back after the definition then takes a single increment.
        buf.append(UChar(--variableLimit));
    } else {
        status = U_ERR_ILLEGAL_ARGUMENT;
    }
}

ORV_NAMESPACE_END

// ---- utrans_stripRules ----

using namespace orv;

ORV_CAPI int32_t utrans_stripRules(const UChar* source, int32_t sourceLength, UChar* target, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (source == nullptr || target == nullptr || sourceLength < 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // The result is never longer than the source: every step copies or drops input.
    UnicodeString out;
    UBool quoted = FALSE;
    int32_t i = 0;
    while (i < sourceLength) {
        const int32_t charStart = i;
        UChar32 c;
        U16_NEXT(source, i, sourceLength, c);
        if (c == 0x27) {
            // Between apostrophes, comment signs and backslashes are ordinary text. A doubled
            // apostrophe toggles twice and so leaves the state as it was.
            quoted = !quoted;
        } else if (!quoted) {
            if (c == 0x23) {
                while (out.length() > 0 && out.charAt(out.length() - 1) == 0x20) out.truncate(out.length() - 1);
                while (i < sourceLength && source[i] != 0x0D && source[i] != 0x0A) ++i;
                if (i >= sourceLength) break;
                // The line break that ended the comment becomes the current character, so the line
                // break test further down removes it as well.
                c = source[i++];
            } else if (c == 0x5C) {
                if (i < sourceLength && (source[i] == 0x0D || source[i] == 0x0A)) {
                    // Of a CR LF pair only the CR is taken here; the LF is removed in the next
                    // round by the line break test.
                    ++i;
                    continue;
                }
                if (i < sourceLength && source[i] == 0x75 && sourceLength - i > 5) {
                    const UnicodeString escape(source + i, 5);
                    int32_t offset = 0;
                    const UChar32 unescaped = escape.unescapeAt(offset);
                    if (unescaped == U_SENTINEL) {
                        *status = U_ERR_PARSE;
                        return 0;
                    }
                    // Escapes of white space, controls and punctuation protect syntax: kept.
                    if (!PatternProps::isWhiteSpace(unescaped) && !u_iscntrl(unescaped) && !u_ispunct(unescaped)) {
                        out.append(unescaped);
                        i += 5;
                        continue;
                    }
                } else if (i < sourceLength && source[i] == 0x27) {
                    quoted = TRUE;  // the escaped apostrophe below toggles it back
                }
            }
        }
        if (c == 0x0D || c == 0x0A) {
            while (i < sourceLength && (source[i] == 0x0D || source[i] == 0x0A || source[i] == 0x20)) ++i;
            // A line break also ends quoting, so an unclosed apostrophe affects only the rest of
            // its own line.
            quoted = FALSE;
            continue;
        }
        // Copies the source units and not c, so that a surrogate pair goes over whole.
        out.append(source + charStart, i - charStart);
    }
    const int32_t length = out.length();
    // The rest of target is filled with zeros. When nothing was dropped there is no zero at the
    // end, so callers have to rely on the returned length.
    for (int32_t k = 0; k < sourceLength; ++k) target[k] = k < length ? out.charAt(k) : 0;
    return length;
}
