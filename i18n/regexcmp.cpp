// The regex compiler; see regexcmp.h for the design.
#include "regexcmp.h"

#include <climits>
#include <cstring>
#include <memory>

#include "regexst.h"
#include "ucase.h"
#include "ucasemap.h"
#include "uchar.h"
#include "ustrcase.h"
#include "ustring.h"
#include "utf16.h"

// Turns the text of a regular expression into a program of 64-bit words for the pattern object to
// hold. compile() reads characters through nextChar(), looks up the current state in a row table,
// and hands the row's action to doParseAction(), which appends or patches words in fCompiledPat.
// Open groups wait on fParenStack as locations still to be patched, and bracket sets are worked
// out on a stack of operands and a stack of operators. Program locations are absolute indexes, so
// code inserted before existing words has to go through insertOp(), which renumbers them. When the
// parse has succeeded, placeholders are stripped first, and the length, loop and match-start
// analyses then run on the final program.
ORV_NAMESPACE_BEGIN

namespace {

// ---- the state table ----

enum State : uint8_t {
    // S_start has the value 0, which is also NONE, so it cannot serve as a pushed return state.
    // S_count sizes the index table, and the values have to stay below POP.
    S_start, S_term, S_afterTerm, S_afterQuant, S_parenAfterTerm, S_parenAfterTermQuery, S_paren,
    S_parenQuery, S_lookbehindParen, S_comment, S_modeFlags, S_star, S_plus, S_query,
    S_intervalStart, S_intervalMin, S_intervalMax, S_intervalSuffix, S_escape, S_setBracket,
    S_setBracketBody, S_setColonClass, S_setFirstItem, S_setLeadingDash, S_setLeadingAmp,
    S_setAfterChar, S_setAfterSubset, S_setAfterSpan, S_setAfterOperator, S_setAmpAfterSubset,
    S_setAmpAfterChar, S_setDashAfterSubset, S_setDashAfterSpan, S_setAmpAfterSpan,
    S_setDashAfterChar, S_setEscapeAfterDash, S_setBackslash, S_setDone, S_error, S_count
};

// doParseAction() holds the code for these. A value without a case there ends in its default
// branch as U_ERR_REGEX_INTERNAL, so a new action needs both an entry here and a case.
enum Action : uint8_t {
    A_none, A_patternStart, A_patternFinish, A_literal, A_escapedLiteral, A_dot, A_caret, A_dollar,
    A_escA, A_escB, A_escb, A_escd, A_escD, A_escG, A_escS, A_escs, A_escW, A_escw, A_escX,
    A_escZ, A_escz, A_namedChar, A_property, A_backRef, A_openCapture, A_openGroup,
    A_openModeGroup, A_openAtomic, A_openLookahead, A_openNegLookahead, A_openLookbehind,
    A_openNegLookbehind, A_closeParen, A_alternation, A_beginMode, A_modeFlag, A_setMode,
    A_suppressComments, A_star, A_lazyStar, A_possessiveStar, A_plus, A_lazyPlus,
    A_possessivePlus, A_optional, A_lazyOptional, A_possessiveOptional, A_intervalInit,
    A_intervalMinDigit, A_intervalMaxDigit, A_intervalSame, A_interval, A_lazyInterval,
    A_possessiveInterval, A_intervalError, A_unsupported, A_syntaxError, A_badModeFlag,
    A_escapeError, A_mismatchedParen, A_setUnclosed, A_setBegin, A_setNestedUnion,
    A_setNestedDifference, A_setNestedIntersection, A_setDoubleDash, A_setDoubleAmp,
    A_setNegate, A_setLiteral, A_setLiteralEscaped, A_setNamedChar, A_setAddDash, A_setAddAmp,
    A_setRange, A_setNamedRange, A_setEscs, A_setEscS, A_setEscw, A_setEscW, A_setEscd,
    A_setEscD, A_setProperty, A_setPosixProp, A_setEnd, A_setFinish, A_quoteMode, A_exit
};

// Character classes of a row: an ASCII literal (unquoted only), or one of these.
enum : uint8_t { C_DIGIT = 128, C_RULE = 129, C_END = 253, C_QUOTED = 254, C_ANY = 255 };
// As a row's next state: take the state from the top of fStack instead. Closing parens and
// brackets use it to return to whatever the opening row pushed.
constexpr uint8_t POP = 255;
// As a row's push value: leave fStack alone.
constexpr uint8_t NONE = 0;

// One transition. compile() applies the parts in a fixed order: the action first, with fC still on
// the character that matched, then the push, then reading the next character, and last the change
// of state. An action therefore sees the matched character, and a row with advance false leaves
// that character for the next state to look at.
struct Row {
    uint8_t state;
    uint8_t cls;
    uint8_t action;
    uint8_t next;
    uint8_t push;
    bool advance;
};

// Each state's rows are tried in order; every state ends with a C_ANY row.
const Row kRows[] = {
    {S_start, C_ANY, A_patternStart, S_term, NONE, false},

    {S_term, C_QUOTED, A_literal, S_afterTerm, NONE, true},
    {S_term, C_RULE, A_literal, S_afterTerm, NONE, true},
    {S_term, '[', A_setBegin, S_setBracket, S_setDone, true},
    {S_term, '(', A_none, S_paren, NONE, true},
    {S_term, '.', A_dot, S_afterTerm, NONE, true},
    {S_term, '^', A_caret, S_afterTerm, NONE, true},
    {S_term, '$', A_dollar, S_afterTerm, NONE, true},
    {S_term, '\\', A_none, S_escape, NONE, true},
    {S_term, '|', A_alternation, S_term, NONE, true},
    {S_term, ')', A_closeParen, POP, NONE, true},
    {S_term, C_END, A_patternFinish, S_term, NONE, false},
    {S_term, C_ANY, A_syntaxError, S_error, NONE, false},

    {S_afterTerm, '*', A_none, S_star, NONE, true},
    {S_afterTerm, '+', A_none, S_plus, NONE, true},
    {S_afterTerm, '?', A_none, S_query, NONE, true},
    {S_afterTerm, '{', A_intervalInit, S_intervalStart, NONE, true},
    {S_afterTerm, '(', A_none, S_parenAfterTerm, NONE, true},
    {S_afterTerm, C_ANY, A_none, S_afterQuant, NONE, false},

    {S_afterQuant, '|', A_alternation, S_term, NONE, true},
    {S_afterQuant, ')', A_closeParen, POP, NONE, true},
    {S_afterQuant, C_ANY, A_none, S_term, NONE, false},

    {S_parenAfterTerm, '?', A_suppressComments, S_parenAfterTermQuery, NONE, true},
    {S_parenAfterTerm, C_ANY, A_none, S_paren, NONE, false},

    {S_parenAfterTermQuery, '#', A_none, S_comment, S_afterTerm, true},
    {S_parenAfterTermQuery, C_ANY, A_none, S_parenQuery, NONE, false},

    {S_paren, '?', A_suppressComments, S_parenQuery, NONE, true},
    {S_paren, C_ANY, A_openCapture, S_term, S_afterTerm, false},

    {S_parenQuery, ':', A_openGroup, S_term, S_afterTerm, true},
    {S_parenQuery, '>', A_openAtomic, S_term, S_afterTerm, true},
    {S_parenQuery, '=', A_openLookahead, S_term, S_afterQuant, true},
    {S_parenQuery, '!', A_openNegLookahead, S_term, S_afterQuant, true},
    {S_parenQuery, '<', A_none, S_lookbehindParen, NONE, true},
    {S_parenQuery, '#', A_none, S_comment, S_term, true},
    {S_parenQuery, 'i', A_beginMode, S_modeFlags, NONE, false},
    {S_parenQuery, 'd', A_beginMode, S_modeFlags, NONE, false},
    {S_parenQuery, 'm', A_beginMode, S_modeFlags, NONE, false},
    {S_parenQuery, 's', A_beginMode, S_modeFlags, NONE, false},
    {S_parenQuery, 'u', A_beginMode, S_modeFlags, NONE, false},
    {S_parenQuery, 'w', A_beginMode, S_modeFlags, NONE, false},
    {S_parenQuery, 'x', A_beginMode, S_modeFlags, NONE, false},
    {S_parenQuery, '-', A_beginMode, S_modeFlags, NONE, false},
    {S_parenQuery, '(', A_unsupported, S_error, NONE, true},
    {S_parenQuery, '{', A_unsupported, S_error, NONE, true},
    {S_parenQuery, C_ANY, A_syntaxError, S_error, NONE, false},

    {S_lookbehindParen, '=', A_openLookbehind, S_term, S_afterQuant, true},
    {S_lookbehindParen, '!', A_openNegLookbehind, S_term, S_afterQuant, true},
    {S_lookbehindParen, C_ANY, A_syntaxError, S_error, NONE, false},

    {S_comment, ')', A_none, POP, NONE, true},
    {S_comment, C_END, A_mismatchedParen, S_error, NONE, false},
    {S_comment, C_ANY, A_none, S_comment, NONE, true},

    {S_modeFlags, 'i', A_modeFlag, S_modeFlags, NONE, true},
    {S_modeFlags, 'd', A_modeFlag, S_modeFlags, NONE, true},
    {S_modeFlags, 'm', A_modeFlag, S_modeFlags, NONE, true},
    {S_modeFlags, 's', A_modeFlag, S_modeFlags, NONE, true},
    {S_modeFlags, 'u', A_modeFlag, S_modeFlags, NONE, true},
    {S_modeFlags, 'w', A_modeFlag, S_modeFlags, NONE, true},
    {S_modeFlags, 'x', A_modeFlag, S_modeFlags, NONE, true},
    {S_modeFlags, '-', A_modeFlag, S_modeFlags, NONE, true},
    {S_modeFlags, ')', A_setMode, S_term, NONE, true},
    {S_modeFlags, ':', A_openModeGroup, S_term, S_afterTerm, true},
    {S_modeFlags, C_ANY, A_badModeFlag, S_error, NONE, false},

    {S_star, '?', A_lazyStar, S_afterQuant, NONE, true},
    {S_star, '+', A_possessiveStar, S_afterQuant, NONE, true},
    {S_star, C_ANY, A_star, S_afterQuant, NONE, false},

    {S_plus, '?', A_lazyPlus, S_afterQuant, NONE, true},
    {S_plus, '+', A_possessivePlus, S_afterQuant, NONE, true},
    {S_plus, C_ANY, A_plus, S_afterQuant, NONE, false},

    {S_query, '?', A_lazyOptional, S_afterQuant, NONE, true},
    {S_query, '+', A_possessiveOptional, S_afterQuant, NONE, true},
    {S_query, C_ANY, A_optional, S_afterQuant, NONE, false},

    {S_intervalStart, C_DIGIT, A_none, S_intervalMin, NONE, false},
    {S_intervalStart, C_ANY, A_intervalError, S_error, NONE, false},

    {S_intervalMin, C_DIGIT, A_intervalMinDigit, S_intervalMin, NONE, true},
    {S_intervalMin, ',', A_none, S_intervalMax, NONE, true},
    {S_intervalMin, '}', A_intervalSame, S_intervalSuffix, NONE, true},
    {S_intervalMin, C_ANY, A_intervalError, S_error, NONE, false},

    {S_intervalMax, C_DIGIT, A_intervalMaxDigit, S_intervalMax, NONE, true},
    {S_intervalMax, '}', A_none, S_intervalSuffix, NONE, true},
    {S_intervalMax, C_ANY, A_intervalError, S_error, NONE, false},

    {S_intervalSuffix, '?', A_lazyInterval, S_afterQuant, NONE, true},
    {S_intervalSuffix, '+', A_possessiveInterval, S_afterQuant, NONE, true},
    {S_intervalSuffix, C_ANY, A_interval, S_afterQuant, NONE, false},

    {S_escape, 'A', A_escA, S_term, NONE, true},
    {S_escape, 'B', A_escB, S_term, NONE, true},
    {S_escape, 'b', A_escb, S_term, NONE, true},
    {S_escape, 'd', A_escd, S_afterTerm, NONE, true},
    {S_escape, 'D', A_escD, S_afterTerm, NONE, true},
    {S_escape, 'G', A_escG, S_term, NONE, true},
    {S_escape, 'N', A_namedChar, S_afterTerm, NONE, false},
    {S_escape, 'p', A_property, S_afterTerm, NONE, false},
    {S_escape, 'P', A_property, S_afterTerm, NONE, false},
    {S_escape, 'Q', A_quoteMode, S_term, NONE, true},
    {S_escape, 'S', A_escS, S_afterTerm, NONE, true},
    {S_escape, 's', A_escs, S_afterTerm, NONE, true},
    {S_escape, 'W', A_escW, S_afterTerm, NONE, true},
    {S_escape, 'w', A_escw, S_afterTerm, NONE, true},
    {S_escape, 'X', A_escX, S_afterTerm, NONE, true},
    {S_escape, 'Z', A_escZ, S_term, NONE, true},
    {S_escape, 'z', A_escz, S_term, NONE, true},
    {S_escape, C_DIGIT, A_backRef, S_afterTerm, NONE, true},
    {S_escape, C_END, A_escapeError, S_error, NONE, false},
    {S_escape, C_ANY, A_escapedLiteral, S_afterTerm, NONE, true},

    {S_setBracket, '^', A_setNegate, S_setBracketBody, NONE, true},
    {S_setBracket, ':', A_setPosixProp, S_setColonClass, NONE, false},
    {S_setBracket, C_ANY, A_none, S_setBracketBody, NONE, false},

    {S_setBracketBody, ']', A_setLiteral, S_setAfterChar, NONE, true},
    {S_setBracketBody, C_ANY, A_none, S_setFirstItem, NONE, false},

    {S_setColonClass, ']', A_setEnd, POP, NONE, true},
    {S_setColonClass, ':', A_none, S_setFirstItem, NONE, false},
    {S_setColonClass, C_ANY, A_syntaxError, S_error, NONE, false},

    {S_setFirstItem, ']', A_setEnd, POP, NONE, true},
    {S_setFirstItem, '[', A_setNestedUnion, S_setBracket, S_setAfterSubset, true},
    {S_setFirstItem, '\\', A_none, S_setBackslash, NONE, true},
    {S_setFirstItem, '-', A_none, S_setLeadingDash, NONE, true},
    {S_setFirstItem, '&', A_none, S_setLeadingAmp, NONE, true},
    {S_setFirstItem, C_ANY, A_setLiteral, S_setAfterChar, NONE, true},

    {S_setLeadingDash, '-', A_syntaxError, S_error, NONE, false},
    {S_setLeadingDash, C_ANY, A_setAddDash, S_setAfterChar, NONE, false},

    {S_setLeadingAmp, '&', A_syntaxError, S_error, NONE, false},
    {S_setLeadingAmp, C_ANY, A_setAddAmp, S_setAfterChar, NONE, false},

#define ORV_SET_AFTER(st, dashState, ampState)                                   \
    {st, ']', A_setEnd, POP, NONE, true},                                        \
    {st, '[', A_setNestedUnion, S_setBracket, S_setAfterSubset, true},           \
    {st, '-', A_none, dashState, NONE, true},                                    \
    {st, '&', A_none, ampState, NONE, true},                                     \
    {st, '\\', A_none, S_setBackslash, NONE, true},                              \
    {st, C_END, A_setUnclosed, S_error, NONE, false},                            \
    {st, C_ANY, A_setLiteral, S_setAfterChar, NONE, true},
    ORV_SET_AFTER(S_setAfterChar, S_setDashAfterChar, S_setAmpAfterChar)
    ORV_SET_AFTER(S_setAfterSubset, S_setDashAfterSubset, S_setAmpAfterSubset)
    ORV_SET_AFTER(S_setAfterSpan, S_setDashAfterSpan, S_setAmpAfterSpan)
#undef ORV_SET_AFTER

    {S_setAfterOperator, '[', A_setNestedUnion, S_setBracket, S_setAfterSubset, true},
    {S_setAfterOperator, ']', A_syntaxError, S_error, NONE, false},
    {S_setAfterOperator, '\\', A_none, S_setBackslash, NONE, true},
    {S_setAfterOperator, C_ANY, A_setLiteral, S_setAfterChar, NONE, true},

    {S_setAmpAfterSubset, '[', A_setNestedIntersection, S_setBracket, S_setAfterSubset, true},
    {S_setAmpAfterSubset, '&', A_setDoubleAmp, S_setAfterOperator, NONE, true},
    {S_setAmpAfterSubset, C_ANY, A_setAddAmp, S_setAfterChar, NONE, false},

    {S_setAmpAfterChar, '&', A_setDoubleAmp, S_setAfterOperator, NONE, true},
    {S_setAmpAfterChar, C_ANY, A_setAddAmp, S_setAfterChar, NONE, false},

    {S_setDashAfterSubset, '[', A_setNestedDifference, S_setBracket, S_setAfterSubset, true},
    {S_setDashAfterSubset, '-', A_setDoubleDash, S_setAfterOperator, NONE, true},
    {S_setDashAfterSubset, C_ANY, A_setAddDash, S_setAfterChar, NONE, false},

    {S_setDashAfterSpan, '-', A_setDoubleDash, S_setAfterOperator, NONE, true},
    {S_setDashAfterSpan, C_ANY, A_setAddDash, S_setAfterChar, NONE, false},

    {S_setAmpAfterSpan, '&', A_setDoubleAmp, S_setAfterOperator, NONE, true},
    {S_setAmpAfterSpan, C_ANY, A_setAddAmp, S_setAfterChar, NONE, false},

    {S_setDashAfterChar, '-', A_setDoubleDash, S_setAfterOperator, NONE, true},
    {S_setDashAfterChar, '[', A_setAddDash, S_setAfterChar, NONE, false},
    {S_setDashAfterChar, ']', A_setAddDash, S_setAfterChar, NONE, false},
    {S_setDashAfterChar, '\\', A_none, S_setEscapeAfterDash, NONE, true},
    {S_setDashAfterChar, C_ANY, A_setRange, S_setAfterSpan, NONE, true},

    {S_setEscapeAfterDash, 's', A_syntaxError, S_error, NONE, false},
    {S_setEscapeAfterDash, 'S', A_syntaxError, S_error, NONE, false},
    {S_setEscapeAfterDash, 'w', A_syntaxError, S_error, NONE, false},
    {S_setEscapeAfterDash, 'W', A_syntaxError, S_error, NONE, false},
    {S_setEscapeAfterDash, 'd', A_syntaxError, S_error, NONE, false},
    {S_setEscapeAfterDash, 'D', A_syntaxError, S_error, NONE, false},
    {S_setEscapeAfterDash, 'N', A_setNamedRange, S_setAfterSpan, NONE, false},
    {S_setEscapeAfterDash, C_ANY, A_setRange, S_setAfterSpan, NONE, true},

    {S_setBackslash, 'p', A_setProperty, S_setAfterSubset, NONE, false},
    {S_setBackslash, 'P', A_setProperty, S_setAfterSubset, NONE, false},
    {S_setBackslash, 'N', A_setNamedChar, S_setAfterChar, NONE, false},
    {S_setBackslash, 's', A_setEscs, S_setAfterSpan, NONE, true},
    {S_setBackslash, 'S', A_setEscS, S_setAfterSpan, NONE, true},
    {S_setBackslash, 'w', A_setEscw, S_setAfterSpan, NONE, true},
    {S_setBackslash, 'W', A_setEscW, S_setAfterSpan, NONE, true},
    {S_setBackslash, 'd', A_setEscd, S_setAfterSpan, NONE, true},
    {S_setBackslash, 'D', A_setEscD, S_setAfterSpan, NONE, true},
    {S_setBackslash, C_ANY, A_setLiteralEscaped, S_setAfterChar, NONE, true},

    {S_setDone, C_ANY, A_setFinish, S_afterTerm, NONE, false},

    {S_error, C_ANY, A_exit, S_error, NONE, true},
};

// Maps a state to its first row. compile() walks upward from there until a row matches and does
// not check the state again, so the rows of one state must lie together and close with a C_ANY
// row.
struct StateIndex {
    uint16_t first[S_count];
    StateIndex() {
        // 0xFFFF marks a state whose first row has not been met yet, so later rows of the same
        // state do not overwrite the index.
        for (auto& f : first) f = 0xFFFF;
        for (uint16_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i)
            if (first[kRows[i].state] == 0xFFFF) first[kRows[i].state] = i;
    }
};
const StateIndex kStateIndex;

// Tells a plain literal from an operator where a term may start. The closing square bracket is
// absent from the list and so stands for itself outside a set, while an unescaped "}" or a "*"
// with nothing before it falls through to the syntax error row of S_term.
bool isRuleChar(UChar32 c) {
    // The end of the pattern is -1 and must reach the C_END row.
    if (c < 0) return false;
    switch (c) {
    case '*': case '?': case '+': case '[': case '(': case ')': case '{': case '}':
    case '^': case '$': case '|': case '\\': case '.':
        return false;
    default:
        return true;
    }
}

// A quoted character can match only C_QUOTED or C_ANY rows, which is what makes an escaped or
// \Q-quoted "*" a literal. The order of the tests matters: both of those classes are settled
// before the quoted flag rules out the operator rows.
bool rowMatches(uint8_t cls, UChar32 ch, bool quoted) {
    if (cls == C_ANY) return true;
    if (cls == C_QUOTED) return quoted;
    if (quoted) return false;
    if (cls == C_END) return ch == -1;
    if (cls == C_DIGIT) return ch >= '0' && ch <= '9';
    if (cls == C_RULE) return isRuleChar(ch);
    // What is left is an ASCII code below 128, compared directly; the class codes start at 128 so
    // the two cannot collide.
    return ch == (UChar32)cls;
}

// The characters nextChar() drops when UREGEX_COMMENTS is on. It includes the line ends below, so
// the line end that closes a "#" comment is itself skipped afterwards.
bool isPatternWhiteSpace(UChar32 c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0x200E || c == 0x200F ||
           c == 0x2028 || c == 0x2029;
}

// Ends a "#" comment in nextChar(). The test is narrower than the white space test: 0x0B, 0x0C and
// 0x2029 do not end a comment.
bool isLineEnd(UChar32 c) { return c == 0x0A || c == 0x0D || c == 0x85 || c == 0x2028; }

// Set operators: precedence in the high half.
enum : int32_t {
    // setEval() compares only the high halves. The doubled operators (3) bind less tightly than
    // union (4), so [ab&&bc] intersects {a,b} with {b,c} and leaves {b}. Negation and case closing
    // (2) wait until the operators of their bracket are done, kSetEnd (1) runs everything down to
    // the bracket's own start, and kSetStart (0) stops the evaluation.
    kSetStart = 0x00001, kSetEnd = 0x10002, kSetNegation = 0x20003, kSetCaseClose = 0x20009,
    kSetDifference2 = 0x30004, kSetIntersection2 = 0x30005, kSetUnion = 0x40006,
    kSetDifference1 = 0x40007, kSetIntersection1 = 0x40008
};

// Group kinds on the paren stack.
enum : int32_t {
    // The kinds are negative so that handleCloseParen(), popping locations (zero or more), can
    // tell where the group's entries end. Beneath the kind lies the mode flag word that was in
    // force when the group opened.
    kParenPlain = -1, kParenCapturing = -2, kParenAtomic = -3, kParenLookahead = -4,
    kParenNegLookahead = -5, kParenFlags = -6, kParenLookbehind = -7, kParenNegLookbehind = -8
};

// Returned by maxMatchLength() when no limit is known. Finite results are capped one below it, so
// a huge but bounded length is not mistaken for an unbounded one.
constexpr int32_t kUnbounded = INT32_MAX;

// Words that follow an operation and are no operations themselves.
int32_t rawWordsAfter(int32_t type) {
    // Anything that walks the program has to skip this many words, because raw operands such as a
    // repeat count can carry bits that look like an operation. The length word after a string is
    // not counted here: it has an operation type of its own and the string cases step over it
    // themselves.
    switch (type) {
    case RXOP_COUNTER_INIT:
    case RXOP_COUNTER_INIT_LAZY: return 3;  // location, min, max (the location is op-shaped)
    // The shortest and longest length of the look-behind's body.
    case RXOP_LOOKBEHIND_NEXT: return 2;
    // The two lengths, then a location word telling where to go on.
    case RXOP_NEG_LOOKBEHIND_NEXT: return 3;
    case RXOP_JUMP_IF_ADVANCED: return 1;
    default: return 0;
    }
}

// Operations whose operand is an index into the program. A new operation that names a location
// must be added here, or insertOp() will leave its target pointing one word too low. Counter
// starts are missing on purpose: their operand is a frame slot, and their location sits in the
// word that follows.
bool hasLocationOperand(int32_t type) {
    switch (type) {
    case RXOP_SAVE_STATE: case RXOP_JUMP: case RXOP_JUMP_SAVE: case RXOP_JUMP_SAVE_IF_ADVANCED:
    case RXOP_COUNTER_LOOP: case RXOP_COUNTER_LOOP_LAZY: case RXOP_LOCATION_OPERAND:
    case RXOP_JUMP_IF_ADVANCED:
        return true;
    default:
        return false;
    }
}

// Calls f(location) for every word of pat[0, size) that holds a program location, skipping raw
// operand words.
template <typename F>
void forEachLocationWord(const std::vector<int64_t>& pat, F f) {
    // The size is read once, so f may rewrite words but must not add or remove any.
    const int32_t n = (int32_t)pat.size();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t type = rxType(pat[i]);
        if (hasLocationOperand(type)) f(i);
        const int32_t raw = rawWordsAfter(type);
        // The walk is about to jump over these operand words, so the location among them has to be
        // visited by hand: the first one after a counter start, the third after a negative
        // look-behind.
        if (type == RXOP_COUNTER_INIT || type == RXOP_COUNTER_INIT_LAZY) {
            if (i + 1 < n) f(i + 1);
        } else if (type == RXOP_NEG_LOOKBEHIND_NEXT) {
            if (i + 3 < n) f(i + 3);
        }
        // Steps over raw operands so that they are not read as operations.
        i += raw;
    }
}

// The last location of the look-around whose data word is d, starting the search at from.
int32_t lookaroundEnd(const std::vector<int64_t>& pat, int32_t from, int32_t end, int32_t d) {
    // A nested look-around has a different data word, so its end operations are passed over. The
    // last match is wanted because one look-around can hold two such ends: a negative look-ahead
    // closes with END, BACKTRACK, END. If none is found the result is from itself.
    int32_t last = from;
    for (int32_t i = from + 1; i <= end; ++i) {
        const int32_t t = rxType(pat[i]);
        if ((t == RXOP_LOOKAROUND_END || t == RXOP_NEG_LOOKBEHIND_END) && rxOperand(pat[i]) == d)
            last = i;
        i += rawWordsAfter(t);
    }
    return last;
}

}  // namespace

// The status passed here serves until compile() installs its own. fParseErr stays null until then,
// so an error raised earlier would be reported without a position.
RegexCompile::RegexCompile(RegexPattern* rxp, UErrorCode& status)
    : fRXPat(rxp), fStatus(&status), fParseErr(nullptr), fNextIndex(0), fScanIndex(0),
      fLineNum(1), fCharNum(0), fLastChar(-1), fPeekChar(-1), fQuoteMode(false),
      fInBackslashQuote(false), fEOLComments(true), fC{-1, false}, fStackPtr(0),
      fModeFlags(0), fNewModeFlags(0), fSetModeFlag(true), fLiteralStart(-1),
      fMatchOpenParen(-1), fMatchCloseParen(-1), fIntervalLow(0), fIntervalUpper(-1),
      fLastSetLiteral(-1) {
    fStack[0] = 0;
    if (rxp != nullptr) fModeFlags = rxp->fFlags;
}

RegexCompile::~RegexCompile() {
    // Sets are still here only if the parse stopped inside a bracket expression; finished ones
    // have moved on to compileSet().
    for (UnicodeSet* s : fSetStack) delete s;
}

// Records the first error and its position. Later calls change nothing, so follow-up errors cannot
// hide the cause; the main loop stops because it tests the status.
void RegexCompile::error(UErrorCode e) {
    if (U_FAILURE(*fStatus)) return;
    *fStatus = e;
    if (fParseErr == nullptr) return;
    if (fLineNum > INT32_MAX) {
        fParseErr->line = 0;
        fParseErr->offset = -1;
    } else {
        fParseErr->line = (int32_t)fLineNum;
        fParseErr->offset = fCharNum > INT32_MAX ? -1 : (int32_t)fCharNum;
    }
    // One unit of each context buffer is kept for the terminating zero.
    const int32_t len = U_PARSE_CONTEXT_LEN - 1;
    // fScanIndex is where the character read last begins, so the offending character opens
    // postContext. The clamp keeps both extracts inside the pattern.
    int32_t scan = fScanIndex < 0 ? 0 : (fScanIndex > fPat.length() ? fPat.length() : fScanIndex);
    int32_t preStart = scan - len < 0 ? 0 : scan - len;
    // If the cut falls in the middle of a surrogate pair, the context starts one unit later, so it
    // does not begin with half a character.
    if (preStart > 0 && preStart < scan && U16_IS_TRAIL(fPat.charAt(preStart))) ++preStart;
    fPat.extract(preStart, scan - preStart, fParseErr->preContext, 0);
    fParseErr->preContext[scan - preStart] = 0;
    int32_t postLen = fPat.length() - scan < len ? fPat.length() - scan : len;
    // The mirror case at the far end: a lead surrogate is dropped if its trail was cut off. When
    // the pattern really ends there, the unit is kept.
    if (postLen > 0 && postLen < fPat.length() - scan && U16_IS_LEAD(fPat.charAt(scan + postLen - 1))) --postLen;
    fPat.extract(scan, postLen, fParseErr->postContext, 0);
    fParseErr->postContext[postLen] = 0;
}

// Looks one character ahead without consuming it. The line and column counters have already moved
// past a peeked character, since it is read through nextCharLL(). At the end of the pattern -1 is
// stored, which also means "nothing peeked", so the next call simply finds the end again.
UChar32 RegexCompile::peekCharLL() {
    if (fPeekChar == -1) fPeekChar = nextCharLL();
    return fPeekChar;
}

// The lowest reading layer: no quoting, no comments, only code points and position counting. A
// peeked character is handed out first, without being counted a second time.
UChar32 RegexCompile::nextCharLL() {
    if (fPeekChar != -1) {
        UChar32 c = fPeekChar;
        fPeekChar = -1;
        return c;
    }
    if (fNextIndex >= fPat.length()) return -1;
    UChar32 c = fPat.char32At(fNextIndex);
    fNextIndex += U16_LENGTH(c);
    // CR followed by LF counts as one line: for "a", CR, LF, "b" the CR moves to the next line
    // with column 0, the LF changes neither counter because fLastChar is CR, and "b" gets column
    // 1.
    if (c == 0x0D || c == 0x85 || c == 0x2028 || (c == 0x0A && fLastChar != 0x0D)) {
        ++fLineNum;
        fCharNum = 0;
    } else if (c != 0x0A) {
        ++fCharNum;
    }
    fLastChar = c;
    return c;
}

// The index of the next unit to scan, accounting for a peeked character.
#define ORV_RX_SCAN_POS() (fPeekChar == -1 ? fNextIndex : fNextIndex - U16_LENGTH(fPeekChar))

// Delivers the next character the state table should see, with quoted set when it must be taken
// literally. \Q...\E, comment mode and character escapes are resolved here, so the table does not
// meet them; other backslashes are passed on as they are for S_escape or S_setBackslash to handle.
void RegexCompile::nextChar(PatChar& c) {
    fScanIndex = ORV_RX_SCAN_POS();
    c.ch = nextCharLL();
    c.quoted = false;
    if (fQuoteMode) {
        c.quoted = true;
        // \E, or the end of the pattern, closes the quotation. The recursive call then fetches
        // what follows with quoted false, which is needed at the end too: a quoted -1 would not
        // match the C_END rows.
        if ((c.ch == '\\' && peekCharLL() == 'E') || c.ch == -1) {
            fQuoteMode = false;
            if (c.ch != -1) nextCharLL();  // the E
            nextChar(c);
            return;
        }
    } else if (fInBackslashQuote) {
        // The character right after a passed-on backslash comes through untouched. That makes
        // backslash-space a literal space in comment mode, and keeps the second of two backslashes
        // from starting a new escape.
        fInBackslashQuote = false;
    } else {
        // White space and comments may alternate for any length, so the loop runs until it holds a
        // character that is neither, or the end.
        if (fModeFlags & UREGEX_COMMENTS) {
            for (;;) {
                if (c.ch == -1) break;
                if (isPatternWhiteSpace(c.ch)) {
                    // Moves the error position along, so that it points at the character delivered
                    // and not at skipped space.
                    fScanIndex = ORV_RX_SCAN_POS();
                    c.ch = nextCharLL();
                    continue;
                }
                // fEOLComments is false for exactly one character after "(?", so that the "#" of
                // "(?#" reaches the table and opens an inline comment instead of swallowing the
                // rest of the line.
                if (c.ch == '#' && fEOLComments) {
                    do {
                        c.ch = nextCharLL();
                    } while (c.ch != -1 && !isLineEnd(c.ch));
                    continue;
                }
                break;
            }
        }
        if (c.ch == '\\') {
            const UChar32 n = peekCharLL();
            // These escapes stand for one character and are decoded at once. The result is marked
            // quoted, so an escape whose value is "+" is a literal plus and not a quantifier.
            if (n == 'a' || n == 'c' || n == 'e' || n == 'f' || n == 'n' || n == 'r' || n == 't' ||
                n == 'u' || n == 'U' || n == 'x') {
                // u_unescapeAt reads from the escape letter on.
                const int32_t letterAt = ORV_RX_SCAN_POS();
                // The letter is consumed to empty the peek buffer. The decoder works on the
                // pattern text by index, and a leftover peek would be delivered again after
                // fNextIndex has moved.
                nextCharLL();
                fPeekChar = -1;
                int32_t offset = letterAt;
                UChar32 v = fPat.unescapeAt(offset);
                if (v < 0) {
                    error(U_ERR_REGEX_BAD_ESCAPE_SEQUENCE);
                    c.ch = -1;
                    return;
                }
                // The letter was already counted as one column; this adds the rest. For \x41 at
                // index 0 the letter is at 1 and the decoder stops at 4, so 4 - 2 = 2 more columns
                // are added for the digits.
                fCharNum += offset - (letterAt + 1);
                fNextIndex = offset;
                c.ch = v;
                // A backslash and 0 start an octal escape of one to three digits.
                c.quoted = true;
            } else if (n == '0') {
                nextCharLL();
                UChar32 v = 0;
                int digits = 0;
                while (digits < 3) {
                    const UChar32 d = peekCharLL();
                    // A digit that would push the value above 255 is left in the text. \0377 gives
                    // 255, but \0400 stops after "40" with the value 32, because 32 * 8 is 256,
                    // and the last "0" becomes an ordinary character.
                    if (d < '0' || d > '7' || v * 8 + (d - '0') > 255) break;
                    nextCharLL();
                    v = v * 8 + (d - '0');
                    ++digits;
                }
                // A bare \0 with no octal digit behind it is an error, not a zero character.
                if (digits == 0) {
                    error(U_ERR_REGEX_BAD_ESCAPE_SEQUENCE);
                    c.ch = -1;
                    return;
                }
                c.ch = v;
                c.quoted = true;
            } else if (n == 'Q') {
                // The Q is consumed and the first character of the quotation is returned straight
                // away, so neither the backslash nor the Q is seen by the table.
                nextCharLL();
                fQuoteMode = true;
                nextChar(c);
                return;
            } else {
                // Leaves the backslash in c for the table and makes the next call deliver the
                // following character raw.
                fInBackslashQuote = true;
            }
        }
    }
    // Ends the one-character suspension of "#" comments that A_suppressComments asked for.
    fEOLComments = true;
}

// Runs the state machine over the pattern, then the finishing passes. On failure status and pe
// describe the first error, and the pattern object keeps whatever had been built up to that point.
void RegexCompile::compile(const UnicodeString& pattern, UParseError& pe, UErrorCode& status) {
    fStatus = &status;
    fParseErr = &pe;
    pe.line = 0;
    pe.offset = -1;
    pe.preContext[0] = 0;
    pe.postContext[0] = 0;
    if (U_FAILURE(status)) return;
    RegexStaticSets::initGlobals(&status);
    if (U_FAILURE(status)) return;
    // The static sets belong to the shared globals. The pattern object only points to them, which
    // is why code that needs to change one clones it first.
    fRXPat->fStaticSets = RegexStaticSets::gStaticSets->propertySets;
    fRXPat->fStaticSets8 = RegexStaticSets::gStaticSets->propertySetTables;
    fPat = pattern;
    // A bogus copy is how the string class reports that memory ran out.
    if (fPat.isBogus()) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    fModeFlags = fRXPat->fFlags;

    // The machine works on a character already in hand, so the first one is read before the loop
    // starts.
    nextChar(fC);
    int32_t state = S_start;
    while (U_SUCCESS(status)) {
        // The walk needs no bounds check, because the C_ANY row that closes a state matches
        // whatever is in fC.
        const Row* row = &kRows[kStateIndex.first[state]];
        while (!rowMatches(row->cls, fC.ch, fC.quoted)) ++row;
        // False means stop, either because the pattern is finished or because an error was
        // recorded; the status test after the loop tells the two apart.
        if (!doParseAction(row->action)) break;
        if (row->push != NONE) {
            // Groups and nested sets share this stack, and slots 1 to 99 can be used. At the limit
            // the pointer is moved back before the store, so the write stays inside the array
            // while the error ends the loop.
            if (++fStackPtr >= 100) {
                error(U_ERR_REGEX_INTERNAL);
                --fStackPtr;
            }
            fStack[fStackPtr] = row->push;
        }
        if (row->advance) nextChar(fC);
        if (row->next != POP) {
            state = row->next;
        } else {
            // Slot 0 holds no return state. In "a)" the stray paren first closes the implicit
            // group around the whole pattern, and it is this test that then reports the mismatch.
            if (fStackPtr == 0) {
                error(U_ERR_REGEX_MISMATCHED_PAREN);
                break;
            }
            state = fStack[fStackPtr--];
        }
    }
    if (U_FAILURE(status)) return;

    // Finish: placeholders out, lengths and start analysis in.
    int32_t groups = (int32_t)fRXPat->fGroupMap.size();
    // The number of decimal digits in the group count, at least 1: 9 groups give 1, 12 groups give
    // 2.
    int32_t digits = 1;
    for (int32_t g = groups; g >= 10; g /= 10) ++digits;
    fRXPat->fMaxCaptureDigits = digits;
    // Two words on top of those handed out by allocateFrame(). No more frame words may be
    // allocated after the parse without keeping this in step.
    fRXPat->fFrameSize += 2;
    // Must come first. It resolves back references, folds literals and settles the final
    // locations, all of which the passes below rely on.
    stripNOPs();
    if (U_FAILURE(status)) return;
    possessifyLoops();
    // Starts at 3 to leave out the three-word prologue written by A_patternStart. matchStartType()
    // reads the result, so it has to be stored before that call.
    fRXPat->fMinMatchLen = minMatchLength(fRXPat->fCompiledPat, 3, (int32_t)fRXPat->fCompiledPat.size() - 1);
    matchStartType();
    if (U_FAILURE(status)) return;
    // A match that begins with a loop over a set: an attempt that failed from p has tried
    // every continuation an attempt from inside the same run of members could try.
    {
        const auto& pat = fRXPat->fCompiledPat;
        // Group starts before the loop only matter to back references.
        size_t at = 3;
        while (!fRXPat->fNeedsAltInput && at < pat.size() && rxType(pat[at]) == RXOP_CAPTURE_START) ++at;
        // Two more words must exist beyond at, because the second form below looks at three in a
        // row.
        if (pat.size() > at + 2) {
            const int64_t a = pat[at], b = pat[at + 1];
            // The form S*. The mask removes bit 23, which possessifyLoops() may have set as a
            // marker, and leaves the index of the set.
            if (rxType(a) == RXOP_SET_LOOP && rxType(b) == RXOP_LOOP_CONTINUE) {
                fRXPat->fLeadLoopSet = rxOperand(a) & 0x7FFFFF;
                fRXPat->fLeadLoopLoc = (int32_t)at;
            } else if (rxType(a) == RXOP_SET && rxType(b) == RXOP_SET_LOOP &&
                       (rxOperand(b) & 0x7FFFFF) == rxOperand(a) && rxType(pat[at + 2]) == RXOP_LOOP_CONTINUE) {
                fRXPat->fLeadLoopSet = rxOperand(a);
                fRXPat->fLeadLoopLoc = (int32_t)at + 1;
                // S+ then a literal: no match begins before the run of S ahead of the
                // literal's next occurrence, so find() can search for the literal.
                if (pat.size() > at + 3) {
                    const int64_t lit = pat[at + 3];
                    // Plain literals only: a case-folded one has more than one spelling, so it is
                    // not offered for a direct search.
                    if (rxType(lit) == RXOP_CHAR) {
                        fRXPat->fLeadLiteral.append((UChar32)rxOperand(lit));
                    } else if (rxType(lit) == RXOP_STRING && pat.size() > at + 4) {
                        fRXPat->fLeadLiteral.append(fRXPat->fLiteralText, rxOperand(lit), rxOperand(pat[at + 4]));
                    }
                    // Candidates must stay on code point boundaries.
                    if (!fRXPat->fLeadLiteral.isEmpty() && U16_IS_TRAIL(fRXPat->fLeadLiteral.charAt(0)))
                        fRXPat->fLeadLiteral.remove();
                }
            }
        }
    }
    // One table of the first 256 code points per set, so that membership of such characters can be
    // tested without consulting the full set. The tables are cleared before being filled.
    fRXPat->fSets8.assign(fRXPat->fSets.size(), Regex8BitSet());
    for (size_t i = 0; i < fRXPat->fSets.size(); ++i) {
        fRXPat->fSets8[i].clear();
        UnicodeSet* s = fRXPat->fSets[i];
        if (s == nullptr) continue;
        for (UChar32 c = 0; c < 0x100; ++c)
            if (s->contains(c)) fRXPat->fSets8[i].add(c);
        // Freezing makes a set immutable, so it comes after the last step that builds or reads the
        // sets here.
        s->freeze();
    }
}

// ---- program building ----

int32_t RegexCompile::lastOpType() const {
    // Returns 0 for an empty program, so literalChar() can ask before anything has been emitted.
    const auto& p = fRXPat->fCompiledPat;
    return p.empty() ? 0 : rxType(p.back());
}

// Appends a word as it is, with no range check. Raw operands such as the look-behind lengths go
// through here too.
void RegexCompile::appendOp(int64_t word) { fRXPat->fCompiledPat.push_back(word); }

void RegexCompile::appendOp(int32_t type, int32_t operand) {
    // An operand has 24 bits. One that does not fit is recorded as an error and replaced by 0, so
    // that it cannot spill into the bits of the type.
    if (operand < 0 || operand > 0xFFFFFF) {
        error(U_ERR_REGEX_INTERNAL);
        operand = 0;
    }
    appendOp(rxBuild(type, operand));
}

// Hands out n consecutive data words and returns the index of the first. The index becomes an
// operand, hence the 24-bit limit. On failure 0 is returned and callers carry on, since the
// recorded error ends the parse after the current action.
int32_t RegexCompile::allocateData(int32_t n) {
    int32_t d = fRXPat->fDataSize;
    if (d + n > 0xFFFFFF) {
        error(U_ERR_REGEX_INTERNAL);
        return 0;
    }
    fRXPat->fDataSize += n;
    return d;
}

// The counterpart of allocateData() for words in the frame: capture groups take three, counted
// loops two, and set loops and empty-match guards one.
int32_t RegexCompile::allocateFrame(int32_t n) {
    int32_t w = fRXPat->fFrameSize;
    if (w + n > 0xFFFFFF) {
        error(U_ERR_REGEX_INTERNAL);
        return 0;
    }
    fRXPat->fFrameSize += n;
    return w;
}

// Inserts a NOP at `where`. Locations after it move up by one; a location equal to it moves
// only when named from inside the moved code (a jump from before the insertion that targets
// `where` now reaches the new operation, which is what the quantifier code wants).
void RegexCompile::insertOp(int32_t where) {
    auto& pat = fRXPat->fCompiledPat;
    // Targets are corrected before the insertion, while i and where still refer to the same
    // numbering. Example with where = 5: a target of 7 becomes 8; a target of 5 becomes 6 if the
    // jump sits at 5 or later, and stays 5 if it sits before.
    forEachLocationWord(pat, [&](int32_t i) {
        const int32_t target = rxOperand(pat[i]);
        if (target > where || (target == where && i >= where))
            pat[i] = rxBuild(rxType(pat[i]), target + 1);
    });
    pat.insert(pat.begin() + where, rxBuild(RXOP_NOP, 0));
    for (int32_t& loc : fParenStack)
        if (loc > where) ++loc;
    // The remembered group bounds have to move too, or blockTopLoc() would no longer recognise a
    // group that has just been closed. An opening equal to where stays put, so the inserted word
    // becomes the first word of the group.
    if (fMatchCloseParen > where) ++fMatchCloseParen;
    if (fMatchOpenParen > where) ++fMatchOpenParen;
}

// Whether case folding can make a difference for c. Digits and punctuation, for example, can then
// be compiled as plain characters even in case-insensitive mode.
bool RegexCompile::isCaseSensitive(UChar32 c) const {
    return u_hasBinaryProperty(c, UCHAR_CASE_SENSITIVE);
}

void RegexCompile::emitSingleChar(UChar32 c, bool folded) {
    appendOp(folded && isCaseSensitive(c) ? RXOP_CHAR_FOLDED : RXOP_CHAR, c);
}

// Gathers neighbouring literals into one string. For "abc" the "a" is emitted as a CHAR; "b" turns
// it into STRING with length 2 and moves both letters to fLiteralText; "c" just raises the length
// to 3. fLiteralStart is the text index of the current run, or -1 if there is none.
void RegexCompile::literalChar(UChar32 c) {
    auto& pat = fRXPat->fCompiledPat;
    const int32_t t = lastOpType();
    // Some other operation has come in between, so the earlier run cannot be extended.
    if (t != RXOP_CHAR && t != RXOP_CHAR_FOLDED && t != RXOP_STRING_LENGTH) fixLiterals(false);
    const bool folded = (fModeFlags & UREGEX_CASE_INSENSITIVE) != 0;
    if (fLiteralStart < 0) {
        emitSingleChar(c, folded);
        // Nothing is stored in the text yet; this is where the run will begin if a second
        // character turns up.
        fLiteralStart = fRXPat->fLiteralText.length();
        return;
    }
    if (t == RXOP_CHAR || t == RXOP_CHAR_FOLDED) {
        const UChar32 prev = rxOperand(pat.back());
        // The two halves of a surrogate pair can arrive as separate characters. They are joined
        // into one code point here so that they match as one character.
        if (U16_IS_LEAD(prev) && U16_IS_TRAIL(c)) {
            pat.back() = rxBuild(folded ? RXOP_CHAR_FOLDED : RXOP_CHAR, U16_GET_SUPPLEMENTARY(prev, c));
            // Folding is decided again for the joined character, because the answer for the lone
            // lead says nothing about the pair.
            if (!(folded && isCaseSensitive(rxOperand(pat.back()))))
                pat.back() = rxBuild(RXOP_CHAR, rxOperand(pat.back()));
            return;
        }
        // The first character lives in the operand until now; both have to be in the text before
        // the word is turned into a string.
        fRXPat->fLiteralText.append(prev);
        pat.back() = rxBuild(folded ? RXOP_STRING_FOLDED : RXOP_STRING, fLiteralStart);
        fRXPat->fLiteralText.append(c);
        // The length counts UTF-16 units, not characters.
        appendOp(RXOP_STRING_LENGTH, fRXPat->fLiteralText.length() - fLiteralStart);
        return;
    }
    // RXOP_STRING_LENGTH: extend the string.
    fRXPat->fLiteralText.append(c);
    const int32_t len = fRXPat->fLiteralText.length() - fLiteralStart;
    // The length must fit the operand, so one enormous literal run is an error.
    if (len > 0xFFFFFF) {
        error(U_ERR_REGEX_INTERNAL);
        return;
    }
    pat.back() = rxBuild(RXOP_STRING_LENGTH, len);
}

// Ends the current literal run. With split set, the last character is also cut off into an
// operation of its own, because a quantifier applies to that character alone: "abc*" becomes
// STRING "ab" and CHAR "c" before the loop is built around "c".
void RegexCompile::fixLiterals(bool split) {
    fLiteralStart = -1;
    if (!split) return;
    auto& pat = fRXPat->fCompiledPat;
    // A single character already stands alone, so there is nothing to cut.
    if (lastOpType() != RXOP_STRING_LENGTH || pat.size() < 2) return;
    const int32_t len = rxOperand(pat.back());
    const int64_t strOp = pat[pat.size() - 2];
    const int32_t idx = rxOperand(strOp);
    const bool folded = rxType(strOp) == RXOP_STRING_FOLDED;
    const UnicodeString& lit = fRXPat->fLiteralText;
    int32_t lastStart = idx + len - 1;
    // A pair of surrogates is one character and must not be cut in half.
    if (lastStart > idx && U16_IS_TRAIL(lit.charAt(lastStart)) && U16_IS_LEAD(lit.charAt(lastStart - 1))) --lastStart;
    const UChar32 last = lit.char32At(lastStart);
    const int32_t restLen = lastStart - idx;
    // Both words are dropped and written again. The text of the cut-off character stays behind in
    // fLiteralText; stripNOPs() copies only the parts still referred to.
    pat.resize(pat.size() - 2);
    const UChar32 first = lit.char32At(idx);
    // If one character remains in front, it goes back to the single form: "ab*" ends up as CHAR
    // "a", CHAR "b". For "abc*" lastStart is 2, so restLen is 2 and the string form is kept.
    if (restLen == U16_LENGTH(first)) {
        emitSingleChar(first, folded);
    } else {
        appendOp(rxBuild(rxType(strOp), idx));
        appendOp(RXOP_STRING_LENGTH, restLen);
    }
    emitSingleChar(last, folded);
}

// Finds where the item before a quantifier begins. With reserve, the returned location is a word
// the caller may overwrite to steer into or around the item.
int32_t RegexCompile::blockTopLoc(bool reserve) {
    auto& pat = fRXPat->fCompiledPat;
    // A group closed just now ends exactly at the end of the program. It opens with a NOP kept for
    // this purpose, so nothing has to be inserted even when reserve is set.
    if (fMatchCloseParen == (int32_t)pat.size() && fMatchOpenParen >= 0) return fMatchOpenParen;
    fixLiterals(true);
    int32_t top = (int32_t)pat.size() - 1;
    // A string (two words) is one block.
    if (top > 0 && rxType(pat[top]) == RXOP_STRING_LENGTH) --top;
    // For a single item the free word is made here and the item moves up to top + 1.
    if (reserve) insertOp(top);
    return top;
}

// Closes the innermost open group: patches the jumps of its alternatives, restores the mode flags
// and writes whatever the kind of group needs at its end. Locations relative to firstSlot mirror
// the layout written by the matching A_open... action, so the two must be changed together.
void RegexCompile::handleCloseParen() {
    auto& pat = fRXPat->fCompiledPat;
    if (fParenStack.empty()) {
        error(U_ERR_REGEX_MISMATCHED_PAREN);
        return;
    }
    fixLiterals(false);
    int32_t kind = 0;
    int32_t firstSlot = -1;
    // Entries come off newest first, down to the negative kind. The last location popped is the
    // first word of the group.
    for (;;) {
        const int32_t loc = fParenStack.back();
        fParenStack.pop_back();
        if (loc < 0) {
            kind = loc;
            break;
        }
        // The jump that ends an alternative is sent to the current end, ahead of the closing
        // operation, so every branch passes through it. Slots that still hold a NOP or already
        // hold a SAVE_STATE are left as they are.
        if (rxType(pat[loc]) == RXOP_JUMP) pat[loc] = rxBuild(RXOP_JUMP, (int32_t)pat.size());
        firstSlot = loc;
    }
    // Undoes mode changes made inside the group, so (?i) lasts no longer than the group around it.
    fModeFlags = (uint32_t)fParenStack.back();
    fParenStack.pop_back();
    fMatchOpenParen = firstSlot;

    switch (kind) {
    case kParenPlain:
    case kParenFlags:
        break;
    case kParenCapturing: {
        // CAPTURE_START sits right behind the group's first NOP, and its operand is the frame
        // index that the end needs as well.
        const int64_t captureOp = pat[firstSlot + 1];
        appendOp(RXOP_CAPTURE_END, rxOperand(captureOp));
        break;
    }
    case kParenAtomic:
        appendOp(RXOP_RESTORE_STACK_SIZE, rxOperand(pat[firstSlot + 1]));
        break;
    case kParenLookahead:
        // The opening wrote START, SAVE_STATE, JUMP, END and BACKTRACK ahead of the first slot, so
        // the START with the data index is five words back.
        appendOp(RXOP_LOOKAROUND_END, rxOperand(pat[firstSlot - 5]));
        break;
    // If the body matches, control runs into the first END and then BACKTRACK, and the look-ahead
    // fails. If the body fails, the saved state leads to the last END, from where matching goes
    // on. That target was not known at the opening and is filled in here.
    case kParenNegLookahead: {
        const int32_t d = rxOperand(pat[firstSlot - 2]);
        appendOp(RXOP_LOOKAROUND_END, d);
        appendOp(RXOP_BACKTRACK, 0);
        appendOp(RXOP_LOOKAROUND_END, d);
        pat[firstSlot - 1] = rxBuild(RXOP_SAVE_STATE, (int32_t)pat.size() - 1);
        break;
    }
    case kParenLookbehind:
    case kParenNegLookbehind: {
        const bool neg = kind == kParenNegLookbehind;
        // NEXT is followed by its two lengths, and in the negative form by a location word as
        // well, before the first slot.
        const int32_t nextLoc = firstSlot - (neg ? 4 : 3);
        const int32_t d = rxOperand(pat[nextLoc]);
        const int32_t minLen = minMatchLength(pat, firstSlot, (int32_t)pat.size() - 1);
        const int32_t maxLen = maxMatchLength(pat, firstSlot, (int32_t)pat.size() - 1);
        // The body's length must have a limit. (?<=a{1,3}) is unrolled and gives 1 and 3, but
        // (?<=a{1,20}) becomes a counted loop, which maxMatchLength() regards as unbounded, and is
        // refused just like (?<=a*).
        if (maxLen == kUnbounded) {
            error(U_ERR_REGEX_LOOK_BEHIND_LIMIT);
            return;
        }
        // The minimum is unbounded when no path through the body can match. The maximum is stored
        // in its place, so the pair stays finite.
        pat[nextLoc + 1] = minLen == kUnbounded ? maxLen : minLen;
        pat[nextLoc + 2] = maxLen;
        if (neg) {
            appendOp(RXOP_NEG_LOOKBEHIND_END, d);
            // The word after END: the place to continue once no position has matched.
            pat[nextLoc + 3] = rxBuild(RXOP_LOCATION_OPERAND, (int32_t)pat.size());
        } else {
            appendOp(RXOP_LOOKBEHIND_END, d);
            appendOp(RXOP_LOOKAROUND_END, d);
        }
        break;
    }
    default:
        error(U_ERR_REGEX_INTERNAL);
        return;
    }
    // Has to be set after the closing operation is written: blockTopLoc() compares it with the end
    // of the program to see that a quantifier follows the group directly.
    fMatchCloseParen = (int32_t)pat.size();
}

// ---- actions ----

bool RegexCompile::doParseAction(int32_t action) {
    // Carries out one action of the table. Returns false to stop the machine, which happens at the
    // end of the pattern and after any error.
    auto& pat = fRXPat->fCompiledPat;
    // A copy of the flags from before the action. Actions that change the mode write fModeFlags
    // itself.
    const uint32_t m = fModeFlags;
    switch (action) {
    case A_none:
        break;
    case A_patternStart:
        // The prologue, locations 0 to 2: a state leading to FAIL is saved, then the pattern
        // starts at 3. When the saved alternatives of the pattern are used up, that first state
        // sends the match to FAIL. The whole pattern is then opened as a plain group, so "|" works
        // at the top level as it does in parentheses.
        appendOp(RXOP_SAVE_STATE, 2);
        appendOp(RXOP_JUMP, 3);
        appendOp(RXOP_FAIL, 0);
        [[fallthrough]];
    case A_openGroup:
        fixLiterals(false);
        // Two free words: the first for a quantifier that may follow the group, the second for the
        // SAVE_STATE of an alternation.
        appendOp(RXOP_NOP, 0);
        appendOp(RXOP_NOP, 0);
        fParenStack.push_back((int32_t)fModeFlags);
        fParenStack.push_back(kParenPlain);
        fParenStack.push_back((int32_t)pat.size() - 2);
        fParenStack.push_back((int32_t)pat.size() - 1);
        break;
    case A_patternFinish:
        handleCloseParen();
        // At the end one group, the implicit one, should have been open. In "(a" the close above
        // ended the inner group instead, and the entries left over reveal the missing paren.
        if (!fParenStack.empty()) error(U_ERR_REGEX_MISMATCHED_PAREN);
        appendOp(RXOP_END, 0);
        return false;
    case A_escapedLiteral:
        // The flag concerns ASCII letters only: \y is then an error, while an escaped hyphen stays
        // a literal hyphen.
        if ((m & UREGEX_ERROR_ON_UNKNOWN_ESCAPES) &&
            ((fC.ch >= 'a' && fC.ch <= 'z') || (fC.ch >= 'A' && fC.ch <= 'Z'))) {
            error(U_ERR_REGEX_BAD_ESCAPE_SEQUENCE);
            break;
        }
        literalChar(fC.ch);
        break;
    case A_literal:
        literalChar(fC.ch);
        break;
    case A_dot:
        fixLiterals(false);
        // DOTALL wins over UNIX_LINES when both are on.
        appendOp((m & UREGEX_DOTALL) ? RXOP_DOT_ALL : (m & UREGEX_UNIX_LINES) ? RXOP_DOT_UNIX : RXOP_DOT, 0);
        break;
    case A_caret:
        fixLiterals(false);
        // Without MULTILINE the caret is the same as \A. The line variants depend on UNIX_LINES.
        if (!(m & UREGEX_MULTILINE)) appendOp(RXOP_START_ANCHOR, 0);
        else appendOp((m & UREGEX_UNIX_LINES) ? RXOP_LINE_START_UNIX : RXOP_LINE_START, 0);
        break;
    case A_dollar: {
        fixLiterals(false);
        const bool ml = (m & UREGEX_MULTILINE) != 0, unix = (m & UREGEX_UNIX_LINES) != 0;
        appendOp(ml ? (unix ? RXOP_LINE_END_UNIX : RXOP_LINE_END) : (unix ? RXOP_END_ANCHOR_UNIX : RXOP_END_ANCHOR), 0);
        break;
    }
    case A_escA: fixLiterals(false); appendOp(RXOP_START_ANCHOR, 0); break;
    // The same operation that "$" gives with MULTILINE and UNIX_LINES off; neither flag affects
    // \Z.
    case A_escZ: fixLiterals(false); appendOp(RXOP_END_ANCHOR, 0); break;
    case A_escz: fixLiterals(false); appendOp(RXOP_INPUT_END, 0); break;
    case A_escb:
    case A_escB:
        fixLiterals(false);
        // Operand 1 asks for the opposite test, as it does for \D below.
        appendOp((m & UREGEX_UWORD) ? RXOP_WORD_BOUNDARY_UNICODE : RXOP_WORD_BOUNDARY, action == A_escB ? 1 : 0);
        break;
    case A_escG: fixLiterals(false); appendOp(RXOP_PREVIOUS_MATCH_END, 0); break;
    case A_escX: fixLiterals(false); appendOp(RXOP_GRAPHEME_CLUSTER, 0); break;
    case A_escd: fixLiterals(false); appendOp(RXOP_DIGIT, 0); break;
    case A_escD: fixLiterals(false); appendOp(RXOP_DIGIT, 1); break;
    case A_escw: fixLiterals(false); appendOp(RXOP_STATIC_SET, RX_SET_WORD); break;
    case A_escW: fixLiterals(false); appendOp(RXOP_STATIC_SET_NEGATED, RX_SET_WORD); break;
    case A_escs: fixLiterals(false); appendOp(RXOP_STATIC_SET, RX_SET_SPACE); break;
    case A_escS: fixLiterals(false); appendOp(RXOP_STATIC_SET_NEGATED, RX_SET_SPACE); break;
    case A_namedChar: {
        const UChar32 c = scanNamedChar();
        if (U_SUCCESS(*fStatus)) literalChar(c);
        break;
    }
    case A_property: {
        UnicodeSet* s = scanProp();
        // compileSet() takes over the set. A null result means the error has already been
        // recorded.
        if (s != nullptr) compileSet(s);
        break;
    }
    // Reads the number as far as the groups opened so far make sense. With 12 groups open \12 is
    // group 12; with one group open the loop stops at once and \12 is group 1 followed by a
    // literal "2". A number without a group is found later, in stripNOPs().
    case A_backRef: {
        const int32_t groupsSoFar = (int32_t)fRXPat->fGroupMap.size();
        int32_t n = fC.ch - '0';
        for (;;) {
            const UChar32 d = peekCharLL();
            if (d < '0' || d > '9' || n >= groupsSoFar) break;
            nextCharLL();
            n = n * 10 + (d - '0');
            if (n > 0xFFFFFF) {
                error(U_ERR_REGEX_INVALID_BACK_REF);
                return true;
            }
        }
        fixLiterals(false);
        // The operand is still the group number. It is replaced by the group's frame index once
        // the parse is over and the full group map is known.
        appendOp((m & UREGEX_CASE_INSENSITIVE) ? RXOP_BACKREF_FOLDED : RXOP_BACKREF, n);
        break;
    }
    case A_openCapture: {
        fixLiterals(false);
        appendOp(RXOP_NOP, 0);
        const int32_t w = allocateFrame(3);
        appendOp(RXOP_CAPTURE_START, w);
        appendOp(RXOP_NOP, 0);
        fParenStack.push_back((int32_t)fModeFlags);
        fParenStack.push_back(kParenCapturing);
        // The first slot is the NOP ahead of CAPTURE_START, so a loop around the group enters at
        // CAPTURE_START and sets the group anew on each pass. The second, behind it, keeps
        // alternation inside the capture.
        fParenStack.push_back((int32_t)pat.size() - 3);
        fParenStack.push_back((int32_t)pat.size() - 1);
        // Groups are numbered in the order of their opening parens, so the position in the map
        // plus 1 is the group number.
        fRXPat->fGroupMap.push_back(w);
        break;
    }
    case A_openModeGroup:
        fixLiterals(false);
        appendOp(RXOP_NOP, 0);
        appendOp(RXOP_NOP, 0);
        fParenStack.push_back((int32_t)fModeFlags);
        fParenStack.push_back(kParenFlags);
        fParenStack.push_back((int32_t)pat.size() - 2);
        fParenStack.push_back((int32_t)pat.size() - 1);
        // Set after the old flags were pushed, since the closing paren restores what is on the
        // stack.
        fModeFlags = fNewModeFlags;
        break;
    case A_openAtomic: {
        fixLiterals(false);
        appendOp(RXOP_NOP, 0);
        // One data word holds the size of the backtrack stack, which the matching RESTORE at the
        // closing paren puts back. That discards the states saved inside the group.
        appendOp(RXOP_SAVE_STACK_SIZE, allocateData(1));
        appendOp(RXOP_NOP, 0);
        fParenStack.push_back((int32_t)fModeFlags);
        fParenStack.push_back(kParenAtomic);
        fParenStack.push_back((int32_t)pat.size() - 3);
        fParenStack.push_back((int32_t)pat.size() - 1);
        break;
    }
    // The seven words are START, SAVE_STATE, JUMP, END, BACKTRACK and two slots. The body begins
    // behind them, and the JUMP at here + 2 leads over the failure exit to the slot at here + 5.
    // If the body fails, the saved state continues at here + 3, where END and BACKTRACK make the
    // whole look-ahead fail.
    case A_openLookahead: {
        fixLiterals(false);
        const int32_t d = allocateData(4);
        const int32_t here = (int32_t)pat.size();
        appendOp(RXOP_LOOKAHEAD_START, d);
        appendOp(RXOP_SAVE_STATE, here + 3);
        appendOp(RXOP_JUMP, here + 5);
        appendOp(RXOP_LOOKAROUND_END, d);
        appendOp(RXOP_BACKTRACK, 0);
        appendOp(RXOP_NOP, 0);
        appendOp(RXOP_NOP, 0);
        fParenStack.push_back((int32_t)fModeFlags);
        fParenStack.push_back(kParenLookahead);
        fParenStack.push_back((int32_t)pat.size() - 2);
        fParenStack.push_back((int32_t)pat.size() - 1);
        break;
    }
    case A_openNegLookahead: {
        fixLiterals(false);
        const int32_t d = allocateData(4);
        appendOp(RXOP_LOOKAHEAD_START, d);
        // The target is filled in by handleCloseParen(), once the end of the body is known.
        appendOp(RXOP_SAVE_STATE, 0);
        appendOp(RXOP_NOP, 0);
        appendOp(RXOP_NOP, 0);
        fParenStack.push_back((int32_t)fModeFlags);
        fParenStack.push_back(kParenNegLookahead);
        fParenStack.push_back((int32_t)pat.size() - 2);
        fParenStack.push_back((int32_t)pat.size() - 1);
        break;
    }
    case A_openLookbehind:
    case A_openNegLookbehind: {
        fixLiterals(false);
        const bool neg = action == A_openNegLookbehind;
        const int32_t d = allocateData(5);
        appendOp(RXOP_LOOKBEHIND_START, d);
        appendOp(neg ? RXOP_NEG_LOOKBEHIND_NEXT : RXOP_LOOKBEHIND_NEXT, d);
        // Room for the shortest and longest length of the body, which cannot be measured before it
        // has been compiled.
        appendOp((int64_t)0);
        appendOp((int64_t)0);
        if (neg) appendOp(RXOP_LOCATION_OPERAND, 0);
        appendOp(RXOP_NOP, 0);
        appendOp(RXOP_NOP, 0);
        fParenStack.push_back((int32_t)fModeFlags);
        fParenStack.push_back(neg ? kParenNegLookbehind : kParenLookbehind);
        fParenStack.push_back((int32_t)pat.size() - 2);
        fParenStack.push_back((int32_t)pat.size() - 1);
        break;
    }
    case A_closeParen:
        handleCloseParen();
        break;
    // Example "a|b": the implicit group has slots 3 and 4, and "a" is at 5. Here slot 4 becomes
    // SAVE_STATE 7, the JUMP goes to 6, and 7 is the free slot for the next alternative. The
    // group's end later points the JUMP at 9, behind "b".
    case A_alternation: {
        fixLiterals(false);
        if (fParenStack.empty()) {
            error(U_ERR_REGEX_INTERNAL);
            break;
        }
        const int32_t slot = fParenStack.back();
        fParenStack.pop_back();
        pat[slot] = rxBuild(RXOP_SAVE_STATE, (int32_t)pat.size() + 1);
        appendOp(RXOP_JUMP, 0);
        fParenStack.push_back((int32_t)pat.size() - 1);
        appendOp(RXOP_NOP, 0);
        fParenStack.push_back((int32_t)pat.size() - 1);
        break;
    }
    case A_beginMode:
        // Changes are collected in a copy, because it is not yet clear whether ")" or ":" follows:
        // the first changes the current group, the second opens a new one.
        fNewModeFlags = fModeFlags;
        fSetModeFlag = true;
        break;
    case A_modeFlag: {
        uint32_t bit = 0;
        switch (fC.ch) {
        case 'd': bit = UREGEX_UNIX_LINES; break;
        case 'i': bit = UREGEX_CASE_INSENSITIVE; break;
        case 'm': bit = UREGEX_MULTILINE; break;
        case 's': bit = UREGEX_DOTALL; break;
        case 'w': bit = UREGEX_UWORD; break;
        case 'x': bit = UREGEX_COMMENTS; break;
        // Accepted, but with no bit of its own it changes nothing.
        case 'u': break;
        case '-': fSetModeFlag = false; break;
        default: error(U_ERR_REGEX_INTERNAL); break;
        }
        // Flags are switched on until a "-" is met and off after it, so (?i-x) sets one and clears
        // the other.
        if (fSetModeFlag) fNewModeFlags |= bit;
        else fNewModeFlags &= ~bit;
        break;
    }
    case A_setMode:
        // A literal run is either folded or not as a whole, so it has to end where the mode
        // changes.
        fixLiterals(false);
        fModeFlags = fNewModeFlags;
        break;
    case A_suppressComments:
        fEOLComments = false;
        break;
    case A_star: genStar(false); break;
    case A_plus: genPlus(); break;
    case A_optional: {
        const int32_t top = blockTopLoc(true);
        // Enters the item first and saves the way around it for later, which makes the quantifier
        // greedy.
        pat[top] = rxBuild(RXOP_SAVE_STATE, (int32_t)pat.size());
        break;
    }
    case A_lazyStar: genLazyLoop(0); break;
    case A_lazyPlus: genLazyLoop(1); break;
    case A_lazyOptional: {
        // JUMP L; x; JUMP end; L: SAVE_STATE x
        const int32_t top = blockTopLoc(true);
        // The JUMP lands behind the SAVE_STATE appended below, hence the size plus 2.
        appendOp(RXOP_JUMP, (int32_t)pat.size() + 2);
        pat[top] = rxBuild(RXOP_JUMP, (int32_t)pat.size());
        appendOp(RXOP_SAVE_STATE, top + 1);
        break;
    }
    case A_possessiveStar: wrapPossessive(genStar(false)); break;
    case A_possessivePlus: wrapPossessive(genPlus()); break;
    case A_possessiveOptional: {
        const int32_t top = blockTopLoc(true);
        pat[top] = rxBuild(RXOP_SAVE_STATE, (int32_t)pat.size());
        wrapPossessive(top);
        break;
    }
    case A_intervalInit:
        fIntervalLow = 0;
        // An upper limit of -1 means none, as in {2,}. It stays that way if no digit follows the
        // comma.
        fIntervalUpper = -1;
        break;
    case A_intervalMinDigit:
    case A_intervalMaxDigit: {
        int32_t& v = action == A_intervalMinDigit ? fIntervalLow : fIntervalUpper;
        // The first digit of the maximum replaces the "no limit" mark.
        if (v < 0) v = 0;
        const int32_t d = fC.ch - '0';
        // Tested before multiplying, so v * 10 + d cannot overflow.
        if (v > (INT32_MAX - d) / 10) {
            error(U_ERR_REGEX_NUMBER_TOO_BIG);
            break;
        }
        v = v * 10 + d;
        break;
    }
    case A_intervalSame:
        fIntervalUpper = fIntervalLow;
        break;
    case A_interval:
        // Short repeats are written out as plain code; the rest get a counter. The lazy and
        // possessive forms go to the counted loop directly.
        if (!compileInlineInterval()) compileInterval(RXOP_COUNTER_INIT, RXOP_COUNTER_LOOP);
        break;
    case A_lazyInterval:
        compileInterval(RXOP_COUNTER_INIT_LAZY, RXOP_COUNTER_LOOP_LAZY);
        break;
    case A_possessiveInterval: {
        const int32_t top = compileInterval(RXOP_COUNTER_INIT, RXOP_COUNTER_LOOP);
        if (top >= 0) wrapPossessive(top);
        break;
    }
    case A_intervalError: error(U_ERR_REGEX_BAD_INTERVAL); break;
    case A_unsupported: error(U_ERR_REGEX_UNIMPLEMENTED); break;
    case A_syntaxError: error(U_ERR_REGEX_SYNTAX); break;
    case A_badModeFlag: error(U_ERR_REGEX_INVALID_FLAG); break;
    case A_escapeError: error(U_ERR_REGEX_BAD_ESCAPE_SEQUENCE); break;
    case A_mismatchedParen: error(U_ERR_REGEX_MISMATCHED_PAREN); break;
    case A_setUnclosed: error(U_ERR_REGEX_MISSING_CLOSE_BRACKET); break;
    case A_quoteMode: fQuoteMode = true; break;

    // ---- sets ----
    case A_setBegin:
        setBegin();
        break;
    case A_setNestedUnion:
        // The bracket inside is evaluated as the right operand. Its own start mark keeps setEval()
        // from reaching the outer operators before the inner bracket closes.
        setPushOp(kSetUnion);
        fSetOpStack.push_back(kSetStart);
        if (m & UREGEX_CASE_INSENSITIVE) fSetOpStack.push_back(kSetCaseClose);
        break;
    case A_setNestedDifference:
        setPushOp(kSetDifference1);
        fSetOpStack.push_back(kSetStart);
        if (m & UREGEX_CASE_INSENSITIVE) fSetOpStack.push_back(kSetCaseClose);
        break;
    case A_setNestedIntersection:
        setPushOp(kSetIntersection1);
        fSetOpStack.push_back(kSetStart);
        if (m & UREGEX_CASE_INSENSITIVE) fSetOpStack.push_back(kSetCaseClose);
        break;
    case A_setDoubleDash: setPushOp(kSetDifference2); break;
    case A_setDoubleAmp: setPushOp(kSetIntersection2); break;
    case A_setNegate:
        // The negation is slipped in beneath the case closing, because the top of the stack is
        // applied first. (?i)[^k] thus closes {k} to all its case variants and only then
        // complements, so "K" is excluded too.
        if (!fSetOpStack.empty() && fSetOpStack.back() == kSetCaseClose) {
            fSetOpStack.back() = kSetNegation;
            fSetOpStack.push_back(kSetCaseClose);
        } else {
            fSetOpStack.push_back(kSetNegation);
        }
        break;
    case A_setLiteralEscaped:
        if ((m & UREGEX_ERROR_ON_UNKNOWN_ESCAPES) &&
            ((fC.ch >= 'a' && fC.ch <= 'z') || (fC.ch >= 'A' && fC.ch <= 'Z'))) {
            error(U_ERR_REGEX_BAD_ESCAPE_SEQUENCE);
            break;
        }
        [[fallthrough]];
    case A_setLiteral:
        // The end of the pattern can arrive here through the C_ANY rows of states that have no
        // C_END row of their own.
        if (fC.ch < 0) {
            error(U_ERR_REGEX_MISSING_CLOSE_BRACKET);
            break;
        }
        // Finishes operators that bind at least as tightly as union, so the character joins the
        // result so far and not the right operand. In [[a-c]-[b]d] the difference is taken before
        // "d" is added.
        setEval(kSetUnion);
        topSet()->add(fC.ch);
        // Remembered because a "-" may follow and make this character the start of a range.
        fLastSetLiteral = fC.ch;
        break;
    case A_setNamedChar: {
        const UChar32 c = scanNamedChar();
        if (U_FAILURE(*fStatus)) break;
        setEval(kSetUnion);
        topSet()->add(c);
        fLastSetLiteral = c;
        break;
    }
    case A_setAddDash: setEval(kSetUnion); topSet()->add('-'); fLastSetLiteral = '-'; break;
    case A_setAddAmp: setEval(kSetUnion); topSet()->add('&'); fLastSetLiteral = '&'; break;
    case A_setRange:
    case A_setNamedRange: {
        UChar32 c = fC.ch;
        if (action == A_setNamedRange) {
            c = scanNamedChar();
            if (U_FAILURE(*fStatus)) break;
        }
        if (c < 0) {
            error(U_ERR_REGEX_MISSING_CLOSE_BRACKET);
            break;
        }
        // The range must not run backwards; equal ends are fine.
        if (fLastSetLiteral < 0 || c < fLastSetLiteral) {
            error(U_ERR_REGEX_INVALID_RANGE);
            break;
        }
        // The lower end is already in the set as a literal, so adding it again does no harm. After
        // the range the table moves to S_setAfterSpan, where a "-" no longer starts another range.
        topSet()->add(fLastSetLiteral, c);
        fLastSetLiteral = c;
        break;
    }
    case A_setEscs:
    case A_setEscS:
    case A_setEscw:
    case A_setEscW: {
        // A thawed clone, since the shared set is frozen and may have to be complemented.
        std::unique_ptr<UnicodeSet> s(
            fRXPat->fStaticSets[(action == A_setEscs || action == A_setEscS) ? RX_SET_SPACE : RX_SET_WORD]->cloneAsThawed());
        if (s == nullptr) {
            error(U_ERR_MEMORY_ALLOCATION);
            break;
        }
        // Complemented on its own before it joins the bracket, so [\Sa] means everything but white
        // space, together with "a".
        if (action == A_setEscS || action == A_setEscW) s->complement();
        setEval(kSetUnion);
        addToTopSet(*s);
        break;
    }
    case A_setEscd:
    case A_setEscD: {
        UnicodeSet s;
        UErrorCode st = U_OK;
        // Any character of category Nd counts as a digit, not just 0 to 9.
        s.applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, U_GC_ND_MASK, st);
        if (U_FAILURE(st)) {
            error(st);
            break;
        }
        if (action == A_setEscD) s.complement();
        setEval(kSetUnion);
        addToTopSet(s);
        break;
    }
    case A_setProperty: {
        UnicodeSet* s = scanProp();
        if (s == nullptr) break;
        setEval(kSetUnion);
        addToTopSet(*s);
        delete s;
        break;
    }
    case A_setPosixProp: {
        UnicodeSet* s = scanPosixProp();
        // Null covers two cases: an error, which stops the machine, or text that is no [:name:]
        // after all. In the second case the scanner is back on the ":" and S_setColonClass treats
        // it as an ordinary member.
        if (s == nullptr) break;
        addToTopSet(*s);
        delete s;
        break;
    }
    case A_setEnd:
        // Runs the pending operators down to the start mark of this bracket. The result stays on
        // fSetStack, as the operand of an enclosing bracket or for A_setFinish.
        setEval(kSetEnd);
        if (fSetOpStack.empty() || fSetOpStack.back() != kSetStart) {
            error(U_ERR_REGEX_INTERNAL);
            break;
        }
        fSetOpStack.pop_back();
        break;
    case A_setFinish: {
        if (fSetStack.empty()) {
            error(U_ERR_REGEX_INTERNAL);
            break;
        }
        // The outermost bracket is complete. Ownership passes from the stack to compileSet().
        UnicodeSet* s = fSetStack.back();
        fSetStack.pop_back();
        compileSet(s);
        break;
    }
    case A_exit:
        return false;
    default:
        error(U_ERR_REGEX_INTERNAL);
        return false;
    }
    return U_SUCCESS(*fStatus);
}

// ---- quantifiers ----

// Turns the class test at loc (\\w, \\s, \\d and their complements) into a pattern set, so
// that a loop over it runs as a fast set loop. Returns false when the operation is no class.
bool RegexCompile::classOpToSet(int32_t loc) {
    auto& pat = fRXPat->fCompiledPat;
    const int32_t t = rxType(pat[loc]);
    const int32_t v = rxOperand(pat[loc]);
    UnicodeSet* s = nullptr;
    // Bit 23 of the operand asks for the complement as well; the bits below it are the index of
    // the static set.
    if (t == RXOP_STATIC_SET || t == RXOP_STATIC_SET_NEGATED) {
        s = fRXPat->fStaticSets[v & 0x7FFFFF]->cloneAsThawed();
        if (s != nullptr && (t == RXOP_STATIC_SET_NEGATED || (v & 0x800000))) s->complement();
    } else if (t == RXOP_DIGIT) {
        s = new UnicodeSet();
        UErrorCode st = U_OK;
        if (s != nullptr) s->applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, U_GC_ND_MASK, st);
        if (s != nullptr && v != 0) s->complement();
    } else {
        // A SET is already what the caller needs; anything else is left unchanged.
        return t == RXOP_SET;
    }
    if (s == nullptr || s->isBogus()) {
        delete s;
        error(U_ERR_MEMORY_ALLOCATION);
        return false;
    }
    s->compact();
    fRXPat->fSets.push_back(s);
    // Rewritten in place, so the program keeps its length and no location has to move.
    pat[loc] = rxBuild(RXOP_SET, (int32_t)fRXPat->fSets.size() - 1);
    return true;
}

// x*: returns the location of the first operation of the loop.
int32_t RegexCompile::genStar(bool) {
    // The general form is SAVE_STATE end, body, JUMP_SAVE body. A single set or dot gets a
    // two-word loop instead.
    auto& pat = fRXPat->fCompiledPat;
    // Has to be noted before blockTopLoc() runs, because that may insert a word and change the
    // size compared here.
    const bool afterGroup = fMatchCloseParen == (int32_t)pat.size();
    const int32_t top = blockTopLoc(true);
    const int32_t x = top + 1;
    // The item is one word and was not a group, so it may be replaced without losing slots or
    // captures.
    if (!afterGroup && x == (int32_t)pat.size() - 1) {
        classOpToSet(x);
        const int32_t t = rxType(pat[x]);
        if (t == RXOP_SET || t == RXOP_DOT || t == RXOP_DOT_ALL || t == RXOP_DOT_UNIX) {
            if (t == RXOP_SET) {
                // The reserved word becomes the loop and the item itself becomes LOOP_CONTINUE,
                // which takes one frame word. In the dot form, bit 0 of the operand stands for
                // DOTALL and bit 1 for UNIX_LINES.
                pat[top] = rxBuild(RXOP_SET_LOOP, rxOperand(pat[x]));
            } else {
                pat[top] = rxBuild(RXOP_DOT_LOOP, (t == RXOP_DOT_ALL ? 1 : 0) | (t == RXOP_DOT_UNIX ? 2 : 0));
            }
            pat[x] = rxBuild(RXOP_LOOP_CONTINUE, allocateFrame(1));
            return top;
        }
    }
    // A body such as (a?) can succeed without consuming anything, and a plain loop around it would
    // not end. The position is noted at the start of a pass, and the jump back is taken only if it
    // has moved.
    if (minMatchLength(pat, x, (int32_t)pat.size() - 1) == 0) {
        // Guard against looping on empty matches.
        insertOp(x);
        pat[x] = rxBuild(RXOP_SAVE_INPUT_POSITION, allocateFrame(1));
        // The target is the word right behind SAVE_INPUT_POSITION, in genPlus() too; the two must
        // stay next to each other.
        appendOp(RXOP_JUMP_SAVE_IF_ADVANCED, x + 1);
        // Patched after the append, so that the size is the location behind the loop.
        pat[top] = rxBuild(RXOP_SAVE_STATE, (int32_t)pat.size());
    } else {
        appendOp(RXOP_JUMP_SAVE, x);
        pat[top] = rxBuild(RXOP_SAVE_STATE, (int32_t)pat.size());
    }
    return top;
}

int32_t RegexCompile::genPlus() {
    auto& pat = fRXPat->fCompiledPat;
    const bool afterGroup = fMatchCloseParen == (int32_t)pat.size();
    // No word is reserved: the item runs once without any choice, and the decision to repeat comes
    // behind it.
    const int32_t top = blockTopLoc(false);
    if (!afterGroup && top == (int32_t)pat.size() - 1) {
        classOpToSet(top);
        const int32_t t = rxType(pat[top]);
        if (t == RXOP_SET || t == RXOP_DOT || t == RXOP_DOT_ALL || t == RXOP_DOT_UNIX) {
            // The item stays as the mandatory first match, and a loop over the same set index
            // follows. compile() recognises S+ by exactly this sequence.
            if (t == RXOP_SET) appendOp(RXOP_SET_LOOP, rxOperand(pat[top]));
            else appendOp(RXOP_DOT_LOOP, (t == RXOP_DOT_ALL ? 1 : 0) | (t == RXOP_DOT_UNIX ? 2 : 0));
            appendOp(RXOP_LOOP_CONTINUE, allocateFrame(1));
            return top;
        }
    }
    if (minMatchLength(pat, top, (int32_t)pat.size() - 1) == 0) {
        insertOp(top);
        pat[top] = rxBuild(RXOP_SAVE_INPUT_POSITION, allocateFrame(1));
        appendOp(RXOP_JUMP_SAVE_IF_ADVANCED, top + 1);
    } else {
        appendOp(RXOP_JUMP_SAVE, top);
    }
    return top;
}

// x*? and x+?. A body that can match the empty string becomes a lazy counted loop, whose
// progress check stops it from looping forever without consuming input.
void RegexCompile::genLazyLoop(int32_t min) {
    // Looks at the item before reserving anything, since compileInterval() makes its own room if
    // the counted form is needed.
    auto& pat = fRXPat->fCompiledPat;
    const bool afterGroup = fMatchCloseParen == (int32_t)pat.size();
    int32_t top = afterGroup ? fMatchOpenParen : -1;
    if (top < 0) {
        fixLiterals(true);
        top = (int32_t)pat.size() - 1;
        if (top > 0 && rxType(pat[top]) == RXOP_STRING_LENGTH) --top;
    }
    if (minMatchLength(pat, top, (int32_t)pat.size() - 1) == 0) {
        // The counted loop takes its bounds from these members: at least min passes, with no upper
        // limit.
        fIntervalLow = min;
        fIntervalUpper = -1;
        compileInterval(RXOP_COUNTER_INIT_LAZY, RXOP_COUNTER_LOOP_LAZY);
        return;
    }
    if (min == 0) {
        top = blockTopLoc(true);
        // For x*? control first jumps over the body to the SAVE_STATE behind it, which saves "run
        // the body" and goes on. Only when the rest fails is the body run, after which it falls
        // into the same SAVE_STATE again.
        pat[top] = rxBuild(RXOP_JUMP, (int32_t)pat.size());
        appendOp(RXOP_SAVE_STATE, top + 1);
    } else {
        top = blockTopLoc(false);
        // For x+? the body runs once before the same choice is offered.
        appendOp(RXOP_SAVE_STATE, top);
    }
}

// Wraps the code from top to the end in SAVE_STACK_SIZE / RESTORE_STACK_SIZE, so that once
// it has matched no state saved inside it survives.
void RegexCompile::wrapPossessive(int32_t top) {
    // The insertion moves the loop up by one word and corrects its inner jumps, so top must be the
    // location of the first word of the loop, as genStar(), genPlus() and compileInterval() return
    // it.
    auto& pat = fRXPat->fCompiledPat;
    const int32_t d = allocateData(1);
    insertOp(top);
    pat[top] = rxBuild(RXOP_SAVE_STACK_SIZE, d);
    appendOp(RXOP_RESTORE_STACK_SIZE, d);
}

// Writes a short repeat without a counter. Returns false when it does not apply, and the caller
// then builds the counted loop; at most a literal has been split by then, which that loop needs
// anyway.
bool RegexCompile::compileInlineInterval() {
    auto& pat = fRXPat->fCompiledPat;
    const int32_t lo = fIntervalLow, hi = fIntervalUpper;
    // Limits above 10, open ones (-1) and reversed ones are passed on. Reversed bounds are
    // reported by compileInterval().
    if (hi > 10 || hi < lo || hi < 0) return false;
    if (lo > 0xFFFFFF) return false;
    const bool afterGroup = fMatchCloseParen == (int32_t)pat.size();
    const int32_t top = blockTopLoc(false);
    // A maximum of zero removes the item from the program altogether.
    if (hi == 0) {
        pat.resize(top);
        fLiteralStart = -1;
        return true;
    }
    // Only a one-word item can be repeated by copying that word. A group holds locations and slots
    // that would need renumbering.
    const bool single = !afterGroup && top == (int32_t)pat.size() - 1 && rawWordsAfter(rxType(pat[top])) == 0;
    if (!single && hi != 1) return false;
    if (hi == 1) {
        if (lo == 0) {
            // {0,1} is the same as "?". A group already has a free first word; other items need
            // one inserted.
            const int32_t slot = afterGroup ? top : (insertOp(top), top);
            pat[slot] = rxBuild(RXOP_SAVE_STATE, (int32_t)pat.size());
        }
        return true;
    }
    const int64_t op = pat[top];
    pat.resize(top);
    // hi copies plus one SAVE_STATE for each optional copy. For a{2,4} that is a, a, SAVE, a,
    // SAVE, a: 4 + 2 = 6 words, and both saved states lead to top + 6.
    const int32_t end = top + hi + (hi - lo);
    for (int32_t i = 0; i < hi; ++i) {
        if (i >= lo) appendOp(RXOP_SAVE_STATE, end);
        appendOp(op);
    }
    return true;
}

// A counted loop; returns its first location, or -1 on error.
int32_t RegexCompile::compileInterval(int32_t initOp, int32_t loopOp) {
    auto& pat = fRXPat->fCompiledPat;
    if (fIntervalLow > 0xFFFFFF || fIntervalUpper > 0xFFFFFF) {
        error(U_ERR_REGEX_NUMBER_TOO_BIG);
        return -1;
    }
    // Here {3,2} is refused, while an upper limit of -1 is let through as "none".
    if (fIntervalUpper != -1 && fIntervalUpper < fIntervalLow) {
        error(U_ERR_REGEX_MAX_LT_MIN);
        return -1;
    }
    // Four words are needed ahead of the body: the counter start, the loop's end, the minimum and
    // the maximum. The first comes from blockTopLoc() and the others from the three insertions.
    const int32_t top = blockTopLoc(true);
    insertOp(top);
    insertOp(top);
    insertOp(top);
    const int32_t counter = allocateFrame(2);  // count, position at the iteration's start
    pat[top] = rxBuild(initOp, counter);
    // The current size is where the loop operation is about to be appended, so this names that
    // operation itself; readers of the word add 1 to get behind the loop.
    pat[top + 1] = rxBuild(RXOP_LOCATION_OPERAND, (int32_t)pat.size());
    pat[top + 2] = fIntervalLow;
    pat[top + 3] = fIntervalUpper;
    // The loop points back to the counter start, where it can find the counter and both bounds.
    appendOp(loopOp, top);
    return top;
}

// ---- sets ----

void RegexCompile::setBegin() {
    UnicodeSet* s = new UnicodeSet();
    if (s == nullptr) {
        error(U_ERR_MEMORY_ALLOCATION);
        return;
    }
    // Each bracket adds a start mark, but only the outermost adds its first operand here; for
    // nested ones setPushOp() has already supplied the set.
    fSetStack.push_back(s);
    fSetOpStack.push_back(kSetStart);
    if (fModeFlags & UREGEX_CASE_INSENSITIVE) fSetOpStack.push_back(kSetCaseClose);
}

void RegexCompile::setPushOp(int32_t op) {
    // Operators already waiting with the same or higher precedence are applied first, so equal
    // ones work from left to right. The new empty set then becomes the right operand, which keeps
    // one more set on the stack than there are two-operand operators.
    setEval(op);
    fSetOpStack.push_back(op);
    UnicodeSet* s = new UnicodeSet();
    if (s == nullptr) {
        error(U_ERR_MEMORY_ALLOCATION);
        return;
    }
    fSetStack.push_back(s);
}

void RegexCompile::addToTopSet(const UnicodeSet& s) {
    if (fSetStack.empty()) {
        error(U_ERR_REGEX_INTERNAL);
        return;
    }
    topSet()->addAll(s);
}

// Applies waiting operators until one binds less tightly than nextOp. Example [a-c&&b]: at the
// closing bracket the sets are {a,b,c} and {b}. The intersection has precedence 3 against 1 for
// the end, so it runs and leaves {b}; the start mark with 0 stops the loop.
void RegexCompile::setEval(int32_t nextOp) {
    while (!fSetOpStack.empty() && U_SUCCESS(*fStatus)) {
        const int32_t op = fSetOpStack.back();
        if ((op & 0xFFFF0000) < (nextOp & 0xFFFF0000)) break;
        fSetOpStack.pop_back();
        if (fSetStack.empty()) {
            error(U_ERR_REGEX_INTERNAL);
            return;
        }
        UnicodeSet* right = fSetStack.back();
        switch (op) {
        case kSetNegation:
            // One-operand steps change the top set in place and leave the set stack as it is.
            right->complement();
            continue;
        case kSetCaseClose:
            right->closeOver(USET_CASE_INSENSITIVE);
            // Closing over case can add strings such as "ss", but a set in the program matches a
            // single character.
            right->removeAllStrings();
            continue;
        default:
            break;
        }
        if (fSetStack.size() < 2) {
            error(U_ERR_REGEX_INTERNAL);
            return;
        }
        fSetStack.pop_back();
        UnicodeSet* left = fSetStack.back();
        switch (op) {
        case kSetDifference1:
        case kSetDifference2: left->removeAll(*right); break;
        case kSetIntersection1:
        case kSetIntersection2: left->retainAll(*right); break;
        case kSetUnion: left->addAll(*right); break;
        default: error(U_ERR_REGEX_INTERNAL); break;
        }
        // The right operand was owned by the stack and has been popped, so it is freed here; the
        // left one stays as the result.
        delete right;
    }
}

// Takes ownership of set: it is either handed to fSets or deleted, on every path.
void RegexCompile::compileSet(UnicodeSet* set) {
    if (set == nullptr) return;
    if (set->isBogus()) {
        delete set;
        error(U_ERR_MEMORY_ALLOCATION);
        return;
    }
    set->removeAllStrings();
    const int32_t size = set->size();
    // An empty set can match nothing, so the program simply backtracks there.
    if (size == 0) {
        fixLiterals(false);
        appendOp(RXOP_BACKTRACK, 0);
        delete set;
        return;
    }
    // A set with one member is treated as a literal and can join its neighbours: a[b]c compiles to
    // the string "abc".
    if (size == 1) {
        literalChar(set->charAt(0));
        delete set;
        return;
    }
    fixLiterals(false);
    set->compact();
    fRXPat->fSets.push_back(set);
    appendOp(RXOP_SET, (int32_t)fRXPat->fSets.size() - 1);
}

// ---- properties and names ----

// \p{...} or \P{...}, with fC on the p; leaves fC on the character after the "}".
UnicodeSet* RegexCompile::scanProp() {
    if (U_FAILURE(*fStatus)) return nullptr;
    const bool negated = fC.ch == 'P';
    nextChar(fC);
    // The quoted test keeps an escaped brace from being taken as the opening one.
    if (fC.ch != '{' || fC.quoted) {
        error(U_ERR_REGEX_PROPERTY_SYNTAX);
        return nullptr;
    }
    UnicodeString name;
    for (;;) {
        nextChar(fC);
        if (U_FAILURE(*fStatus)) return nullptr;
        if (fC.ch == -1) {
            error(U_ERR_REGEX_PROPERTY_SYNTAX);
            return nullptr;
        }
        if (fC.ch == '}' && !fC.quoted) break;
        name.append(fC.ch);
    }
    UnicodeSet* s = createSetForProperty(name, negated);
    // The table rows for properties do not advance, so the step past the closing brace is taken
    // here.
    nextChar(fC);
    return s;
}

// [:name:] or [:^name:], with fC on the first ":". On success leaves fC on the closing "]";
// otherwise restores the scanner and returns null (the text is then ordinary set syntax).
UnicodeSet* RegexCompile::scanPosixProp() {
    // Whether the text is a [:name:] shows only at its end, so the whole state of the scanner is
    // saved before reading ahead. A new scanner field must be added to both the saving and the
    // restoring part. Example: [:a] at the end of a pattern has no ":]", so everything is restored
    // and the set holds ":" and "a".
    if (U_FAILURE(*fStatus)) return nullptr;
    const int32_t savedNext = fNextIndex, savedScan = fScanIndex;
    const int64_t savedLine = fLineNum, savedCol = fCharNum;
    const UChar32 savedLast = fLastChar, savedPeek = fPeekChar;
    const bool savedQuote = fQuoteMode, savedBs = fInBackslashQuote, savedEol = fEOLComments;
    const PatChar savedC = fC;

    bool negated = false;
    UnicodeString name;
    bool ok = false;
    nextChar(fC);
    if (fC.ch == '^' && !fC.quoted) {
        negated = true;
        nextChar(fC);
    }
    for (;;) {
        // An escaped character or the end of the pattern rules out the class syntax.
        if (U_FAILURE(*fStatus) || fC.quoted || fC.ch == -1) break;
        if (fC.ch == ':') {
            nextChar(fC);
            if (fC.ch == ']' && !fC.quoted) ok = true;
            break;
        }
        name.append(fC.ch);
        nextChar(fC);
    }
    if (ok && U_SUCCESS(*fStatus)) return createSetForProperty(name, negated);
    // With an error recorded, compilation ends, so there is no need to go back.
    if (U_FAILURE(*fStatus)) return nullptr;
    fNextIndex = savedNext;
    fScanIndex = savedScan;
    fLineNum = savedLine;
    fCharNum = savedCol;
    fLastChar = savedLast;
    fPeekChar = savedPeek;
    fQuoteMode = savedQuote;
    fInBackslashQuote = savedBs;
    fEOLComments = savedEol;
    fC = savedC;
    return nullptr;
}

// \N{NAME}, with fC on the N; leaves fC on the character after the "}".
UChar32 RegexCompile::scanNamedChar() {
    if (U_FAILURE(*fStatus)) return 0;
    nextChar(fC);
    if (fC.ch != '{' || fC.quoted) {
        error(U_ERR_REGEX_PROPERTY_SYNTAX);
        return 0;
    }
    // Room for 99 characters and the terminating zero; longer names are refused in the loop, as is
    // anything outside printable ASCII.
    char name[100];
    int32_t len = 0;
    for (;;) {
        nextChar(fC);
        if (U_FAILURE(*fStatus)) return 0;
        if (fC.ch == -1) {
            error(U_ERR_REGEX_PROPERTY_SYNTAX);
            return 0;
        }
        if (fC.ch == '}' && !fC.quoted) break;
        if (fC.ch < 0x20 || fC.ch > 0x7E || len >= 99) {
            error(U_ERR_REGEX_PROPERTY_SYNTAX);
            return 0;
        }
        name[len++] = (char)fC.ch;
    }
    name[len] = 0;
    UErrorCode st = U_OK;
    const UChar32 c = u_charFromName(U_UNICODE_CHAR_NAME, name, &st);
    if (U_FAILURE(st) || c < 0) {
        error(U_ERR_REGEX_PROPERTY_SYNTAX);
        return 0;
    }
    // As with properties, the row does not advance, so the character behind the brace is fetched
    // here.
    nextChar(fC);
    return c;
}

namespace {

// Lets the set parser judge a property name by wrapping it in brackets. Null means the name was
// not accepted; the failure stays in a local status, so the caller can go on to try another
// spelling.
UnicodeSet* tryPropertyPattern(const UnicodeString& body, bool negated, uint32_t options) {
    UnicodeString pattern(negated ? u"[\\P{" : u"[\\p{");
    pattern.append(body).append(u"}]");
    UErrorCode st = U_OK;
    UnicodeSet* s = new UnicodeSet(pattern, options, nullptr, st);
    if (s != nullptr && (U_FAILURE(st) || s->isBogus())) {
        delete s;
        return nullptr;
    }
    return s;
}

// mask may combine several general categories, which are added to s together.
void addCategory(UnicodeSet& s, uint32_t mask) {
    UnicodeSet t;
    UErrorCode st = U_OK;
    t.applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, (int32_t)mask, st);
    s.addAll(t);
}

void addJavaIdentifierIgnorable(UnicodeSet& s) {
    s.add(0x00, 0x08).add(0x0E, 0x1B).add(0x7F, 0x9F);
    addCategory(s, U_GC_CF_MASK);
}

}  // namespace

// Tries the set parser first, then "word", then block names with the prefix "In", and last a list
// of names starting with "java". The caller owns the result. Null comes with an error recorded.
UnicodeSet* RegexCompile::createSetForProperty(const UnicodeString& name, bool negated) {
    if (U_FAILURE(*fStatus)) return nullptr;
    const bool fold = (fModeFlags & UREGEX_CASE_INSENSITIVE) != 0;
    const uint32_t options = fold ? USET_CASE_INSENSITIVE : 0;
    UnicodeSet* s = tryPropertyPattern(name, negated, options);
    if (s != nullptr) return s;

    // Compared without regard to case, and served from the same static set that \w uses.
    if (name.caseCompare(UnicodeString(u"word"), 0) == 0) {
        UnicodeSet* thawed = fRXPat->fStaticSets[RX_SET_WORD]->cloneAsThawed();
        if (thawed == nullptr) {
            error(U_ERR_MEMORY_ALLOCATION);
            return nullptr;
        }
        if (negated) thawed->complement();
        return thawed;
    }

    UnicodeString mName(name);
    // Spellings that differ from the block's Unicode name are translated before the lookup.
    if (mName.caseCompare(UnicodeString(u"InGreek"), 0) == 0) {
        mName = u"InGreek and Coptic";
    } else if (mName.caseCompare(UnicodeString(u"InCombining Marks for Symbols"), 0) == 0 ||
               mName.caseCompare(UnicodeString(u"InCombiningMarksforSymbols"), 0) == 0) {
        mName = u"InCombining Diacritical Marks for Symbols";
    } else if (mName == UnicodeString(u"all")) {
        // Handled by the last branch but one below, which covers the full code point range.
        mName = u"javaValidCodePoint";
    }
    if (name.length() >= 3 && mName.startsWith(UnicodeString(u"In"))) {
        UnicodeString block(u"Block=");
        // The prefix is cut off and the rest is looked up as a block, so InGreek ends up as
        // "Block=Greek and Coptic".
        block.append(mName, 2, mName.length() - 2);
        s = tryPropertyPattern(block, negated, options);
        if (s != nullptr) return s;
    }
    if (mName.startsWith(UnicodeString(u"java"))) {
        UnicodeSet set;
        const UnicodeString& n = mName;
        if (n == UnicodeString(u"javaDefined")) {
            // Defined means not unassigned, so the set is the complement of category Cn.
            addCategory(set, U_GC_CN_MASK);
            set.complement();
        } else if (n == UnicodeString(u"javaDigit")) {
            addCategory(set, U_GC_ND_MASK);
        } else if (n == UnicodeString(u"javaIdentifierIgnorable")) {
            addJavaIdentifierIgnorable(set);
        } else if (n == UnicodeString(u"javaISOControl")) {
            set.add(0x00, 0x1F).add(0x7F, 0x9F);
        } else if (n == UnicodeString(u"javaJavaIdentifierPart")) {
            addCategory(set, U_GC_L_MASK | U_GC_SC_MASK | U_GC_PC_MASK | U_GC_ND_MASK | U_GC_NL_MASK |
                                 U_GC_MC_MASK | U_GC_MN_MASK);
            addJavaIdentifierIgnorable(set);
        } else if (n == UnicodeString(u"javaJavaIdentifierStart")) {
            addCategory(set, U_GC_L_MASK | U_GC_NL_MASK | U_GC_SC_MASK | U_GC_PC_MASK);
        } else if (n == UnicodeString(u"javaLetter")) {
            addCategory(set, U_GC_L_MASK);
        } else if (n == UnicodeString(u"javaLetterOrDigit")) {
            addCategory(set, U_GC_L_MASK | U_GC_ND_MASK);
        } else if (n == UnicodeString(u"javaLowerCase")) {
            addCategory(set, U_GC_LL_MASK);
        } else if (n == UnicodeString(u"javaMirrored")) {
            UErrorCode st = U_OK;
            set.applyIntPropertyValue(UCHAR_BIDI_MIRRORED, 1, st);
        } else if (n == UnicodeString(u"javaSpaceChar")) {
            addCategory(set, U_GC_Z_MASK);
        } else if (n == UnicodeString(u"javaSupplementaryCodePoint")) {
            set.add(0x10000, 0x10FFFF);
        } else if (n == UnicodeString(u"javaTitleCase")) {
            addCategory(set, U_GC_LT_MASK);
        } else if (n == UnicodeString(u"javaUnicodeIdentifierStart")) {
            addCategory(set, U_GC_L_MASK | U_GC_NL_MASK);
        } else if (n == UnicodeString(u"javaUnicodeIdentifierPart")) {
            addCategory(set, U_GC_L_MASK | U_GC_PC_MASK | U_GC_ND_MASK | U_GC_NL_MASK | U_GC_MC_MASK | U_GC_MN_MASK);
            addJavaIdentifierIgnorable(set);
        } else if (n == UnicodeString(u"javaUpperCase")) {
            addCategory(set, U_GC_LU_MASK);
        } else if (n == UnicodeString(u"javaValidCodePoint")) {
            set.add(0, 0x10FFFF);
        } else if (n == UnicodeString(u"javaWhitespace")) {
            addCategory(set, U_GC_Z_MASK);
            // The separators without the three no-break spaces, then tab to CR and 0x1C to 0x1F,
            // which are controls and not in category Z.
            set.remove(0xA0).remove(0x2007).remove(0x202F);
            set.add(0x09, 0x0D).add(0x1C, 0x1F);
        }
        // The set is still empty if no name matched, and the function goes on to the error report.
        if (!set.isEmpty()) {
            // Case closing comes before negation here too; the other way round would bring
            // excluded letters back in.
            if (fold) {
                set.closeOver(USET_CASE_INSENSITIVE);
                set.removeAllStrings();
            }
            if (negated) set.complement();
            s = new UnicodeSet(set);
            if (s == nullptr) error(U_ERR_MEMORY_ALLOCATION);
            return s;
        }
    }
    // None accepted it: report what the set parser says.
    UnicodeString pattern(negated ? u"[\\P{" : u"[\\p{");
    pattern.append(name).append(u"}]");
    UErrorCode st = U_OK;
    // The parse is repeated only for its error code, which is more telling than a general property
    // error.
    UnicodeSet probe(pattern, options, nullptr, st);
    error(U_FAILURE(st) ? st : U_ERR_REGEX_PROPERTY_SYNTAX);
    return nullptr;
}

// ---- finishing ----

void RegexCompile::stripNOPs() {
    RegexPattern* rxp = fRXPat;
    // A copy, because the new program is written while the old one is still being read.
    const std::vector<int64_t> old = rxp->fCompiledPat;
    const int32_t n = (int32_t)old.size();
    // One entry more than there are words, as a location may point just behind the program.
    std::vector<int32_t> newLoc(n + 1);
    int32_t removed = 0;
    for (int32_t i = 0; i < n; ++i) {
        // A placeholder maps to the next word that is kept. With NOPs at 3 and 4 and a character
        // at 5, all three old locations become 3, so a jump to a placeholder still arrives at the
        // right operation.
        newLoc[i] = i - removed;
        const int32_t t = rxType(old[i]);
        if (t == RXOP_NOP) {
            ++removed;
            continue;
        }
        // Raw operands are mapped but not looked at; a length or count must not be taken for a
        // NOP.
        for (int32_t k = rawWordsAfter(t); k > 0 && i + 1 < n; --k) {
            ++i;
            newLoc[i] = i - removed;
        }
    }
    newLoc[n] = n - removed;

    // The literal text is rebuilt from the strings still in use, which drops what fixLiterals()
    // left behind.
    const UnicodeString oldLiterals = rxp->fLiteralText;
    UnicodeString literals;
    std::vector<int64_t> out;
    out.reserve(n - removed);
    // Keeps the type of the word and replaces its target by the new location.
    auto relocated = [&](int64_t word) {
        int32_t target = rxOperand(word);
        if (target > n) target = n;
        return rxBuild(rxType(word), newLoc[target]);
    };
    const int32_t groups = (int32_t)rxp->fGroupMap.size();
    for (int32_t i = 0; i < n; ++i) {
        const int64_t word = old[i];
        const int32_t t = rxType(word);
        const int32_t v = rxOperand(word);
        // Catches words that are no known operation before they can reach the matcher.
        if (t < RXOP_BACKTRACK || t > RXOP_LINE_END_UNIX) {
            error(U_ERR_REGEX_INTERNAL);
            return;
        }
        switch (t) {
        case RXOP_NOP:
            break;
        case RXOP_SAVE_STATE: case RXOP_JUMP: case RXOP_JUMP_SAVE: case RXOP_JUMP_SAVE_IF_ADVANCED:
        case RXOP_COUNTER_LOOP: case RXOP_COUNTER_LOOP_LAZY: case RXOP_LOCATION_OPERAND:
            out.push_back(relocated(word));
            break;
        case RXOP_JUMP_IF_ADVANCED:
            out.push_back(relocated(word));
            if (i + 1 < n) out.push_back(old[++i]);
            break;
        case RXOP_COUNTER_INIT: case RXOP_COUNTER_INIT_LAZY:
            out.push_back(word);
            if (i + 3 < n) {
                // The first word behind a counter start is a location and has to move; the two
                // bounds are copied as they are.
                out.push_back(relocated(old[i + 1]));
                out.push_back(old[i + 2]);
                out.push_back(old[i + 3]);
                i += 3;
            }
            break;
        case RXOP_LOOKBEHIND_NEXT:
            out.push_back(word);
            for (int k = 0; k < 2 && i + 1 < n; ++k) out.push_back(old[++i]);
            break;
        case RXOP_NEG_LOOKBEHIND_NEXT:
            out.push_back(word);
            if (i + 3 < n) {
                out.push_back(old[i + 1]);
                out.push_back(old[i + 2]);
                // Of the three operands only the last is a location.
                out.push_back(relocated(old[i + 3]));
                i += 3;
            }
            break;
        case RXOP_BACKREF: case RXOP_BACKREF_FOLDED:
            // Group numbers start at 1. This is checked now because a pattern may refer to a group
            // that opens further on.
            if (v < 1 || v > groups) {
                error(U_ERR_REGEX_INVALID_BACK_REF);
                return;
            }
            out.push_back(rxBuild(t, rxp->fGroupMap[v - 1]));
            // compile() reads this too: with back references present it does not look past leading
            // group starts.
            rxp->fNeedsAltInput = true;
            break;
        case RXOP_CHAR_FOLDED:
            // The pattern side is folded once here, so only the input remains to be folded while
            // matching.
            out.push_back(rxBuild(t, u_foldCase(v, 0)));
            break;
        case RXOP_STRING: case RXOP_STRING_FOLDED: {
            if (i + 1 >= n || rxType(old[i + 1]) != RXOP_STRING_LENGTH) {
                error(U_ERR_REGEX_INTERNAL);
                return;
            }
            UnicodeString text(oldLiterals, v, rxOperand(old[i + 1]));
            // Full folding can change the length ("ß" becomes "ss"), so the length word is built
            // from the folded text and not copied.
            if (t == RXOP_STRING_FOLDED) text.foldCase(0);
            const int32_t at = literals.length();
            literals.append(text);
            if (at > 0xFFFFFF || text.length() > 0xFFFFFF) {
                error(U_ERR_REGEX_INTERNAL);
                return;
            }
            out.push_back(rxBuild(t, at));
            out.push_back(rxBuild(RXOP_STRING_LENGTH, text.length()));
            // The old length word has been dealt with together with its string.
            ++i;
            break;
        }
        default:
            out.push_back(word);
            break;
        }
    }
    if (literals.isBogus()) {
        error(U_ERR_MEMORY_ALLOCATION);
        return;
    }
    rxp->fCompiledPat.swap(out);
    rxp->fLiteralText = literals;
}

// A set loop followed by something that cannot begin with a member of the set never gains by
// giving characters back: such loops are marked (operand bit 23) to run without saving states.
void RegexCompile::possessifyLoops() {
    // Example [a-z]+1: the loop stops at the first character that is no letter, and giving back
    // letters cannot help, since "1" is not a letter. For [a-z]+e the set contains "e", so the
    // loop stays able to give back.
    auto& pat = fRXPat->fCompiledPat;
    const int32_t n = (int32_t)pat.size();
    for (int32_t i = 0; i + 2 < n; ++i) {
        const int32_t t = rxType(pat[i]);
        if (t != RXOP_SET_LOOP || rxType(pat[i + 1]) != RXOP_LOOP_CONTINUE) {
            // Raw operands are skipped so that none is mistaken for a loop.
            i += rawWordsAfter(t);
            continue;
        }
        const UnicodeSet& set = *fRXPat->fSets[rxOperand(pat[i]) & 0x7FFFFF];
        // Group boundaries consume nothing: look past them.
        int32_t j = i + 2;
        while (j < n && (rxType(pat[j]) == RXOP_CAPTURE_START || rxType(pat[j]) == RXOP_CAPTURE_END)) ++j;
        if (j >= n) continue;
        const int64_t next = pat[j];
        const int32_t nt = rxType(next);
        const int32_t nv = rxOperand(next);
        bool disjoint = false;
        switch (nt) {
        // Only operations known to consume a character are judged. Folded literals, dots, anchors
        // and jumps leave the loop unmarked, which costs speed but not correctness.
        case RXOP_CHAR: disjoint = !set.contains(nv); break;
        case RXOP_STRING: disjoint = !set.contains(fRXPat->fLiteralText.char32At(nv)); break;
        case RXOP_SET: disjoint = set.containsNone(*fRXPat->fSets[nv]); break;
        case RXOP_STATIC_SET: disjoint = set.containsNone(*fRXPat->fStaticSets[nv]); break;
        // The next operation matches what is outside its static set, so the two are disjoint when
        // the loop's set lies wholly inside it.
        case RXOP_STATIC_SET_NEGATED: disjoint = fRXPat->fStaticSets[nv]->containsAll(set); break;
        // Nothing follows that could need characters back.
        case RXOP_END: disjoint = true; break;
        default: break;
        }
        // Bit 23 is free because set indexes are masked with 0x7FFFFF wherever a loop is read.
        if (disjoint) pat[i] = rxBuild(RXOP_SET_LOOP, rxOperand(pat[i]) | 0x800000);
    }
}

// Adds to set the characters an input may begin with where the pattern has the folded character c.
// fullFold is set for strings, where one input character can stand for several pattern characters.
void RegexCompile::addCaseStart(UnicodeSet& set, UChar32 c, bool fullFold) {
    UnicodeSet closure(c, c);
    closure.closeOver(USET_CASE_INSENSITIVE);
    closure.removeAllStrings();
    set.addAll(closure);
    if (!fullFold) return;
    // Characters whose full folding is several characters starting with c's folding ("ß"
    // for "ss") can start a match too.
    const UChar32 f = u_foldCase(c, 0);
    UErrorCode st = U_OK;
    UnicodeSet changing(UnicodeString(u"[:Changes_When_Casefolded:]"), st);
    // Without the helper set every character is allowed: the start filter then rejects nothing,
    // but no match is lost.
    if (U_FAILURE(st)) {
        set.add(0, 0x10FFFF);
        return;
    }
    const int32_t ranges = changing.getRangeCount();
    for (int32_t r = 0; r < ranges; ++r) {
        for (UChar32 x = changing.getRangeStart(r); x <= changing.getRangeEnd(r); ++x) {
            const UChar* s = nullptr;
            const int32_t len = ucase_toFullFolding(nullptr, x, &s, 0);
            // Results above 0x1F are single code points and not string lengths, and a short result
            // is no expansion; only real multi-character foldings are examined.
            if (len > 0x1F || s == nullptr || len <= U16_LENGTH(f)) continue;
            UChar32 first;
            U16_GET(s, 0, 0, len, first);
            if (first == f) set.add(x);
        }
    }
}

// Works out where a match can begin, so that searching can skip hopeless positions. It walks the
// program once and keeps in len the least number of units consumed before each word; whatever can
// consume while len is 0 can come first.
void RegexCompile::matchStartType() {
    RegexPattern* rxp = fRXPat;
    const std::vector<int64_t>& pat = rxp->fCompiledPat;
    const int32_t end = (int32_t)pat.size() - 1;
    // The smallest len with which a forward jump reaches a location. INT32_MAX means no jump has
    // led there.
    std::vector<int32_t> forwarded(pat.size() + 1, INT32_MAX);
    int32_t len = 0;
    // True until something consumes, branches or loops. An anchor counts only while it holds: in
    // ^a|b the SAVE_STATE of the alternation comes first, so the caret does not limit the start.
    bool atStart = true;
    // A plain string adds 1 and everything else 2, so a total of exactly 1 means that the match
    // can begin with one plain string and nothing else.
    int32_t numInitialStrings = 0;
    bool inputStart = false, lineStart = false;
    UnicodeSet& chars = *rxp->fInitialChars;
    auto addAll = [&]() { chars.add(0, 0x10FFFF); };
    // The first two units of each literal string a match can begin with. Anything else that
    // can begin a match, and any look-around (it may read ahead and note the end of input),
    // rules the pair filter out.
    std::vector<std::pair<UChar, UChar>> pairs;
    bool pairsUsable = true;
    bool lookaround = false;
    int32_t foldedStarts = 0, foldedIdx = 0, foldedLen = 0;

    for (int32_t loc = 3; loc <= end; ++loc) {
        const int64_t op = pat[loc];
        const int32_t t = rxType(op);
        const int32_t v = rxOperand(op);
        if (forwarded[loc] < len) len = forwarded[loc];
        switch (t) {
        case RXOP_CHAR:
            if (len == 0) {
                chars.add(v);
                numInitialStrings += 2;
                pairsUsable = false;
            }
            // INT32_MAX marks code that cannot be reached by falling through; adding to it would
            // overflow.
            if (len != INT32_MAX) ++len;
            atStart = false;
            break;
        case RXOP_CHAR_FOLDED:
            if (len == 0) {
                // A single folded character is compared by simple folding, so multi-character
                // expansions need not be considered.
                addCaseStart(chars, v, false);
                numInitialStrings += 2;
                pairsUsable = false;
            }
            if (len != INT32_MAX) ++len;
            atStart = false;
            break;
        case RXOP_SET:
        case RXOP_SET_LOOP:
            if (len == 0) {
                chars.addAll(*rxp->fSets[v & 0x7FFFFF]);
                numInitialStrings += 2;
                pairsUsable = false;
            }
            // A loop may match nothing, so what follows it can come first as well: for [a-z]*1
            // both the letters and "1" are recorded.
            if (t == RXOP_SET && len != INT32_MAX) ++len;
            atStart = false;
            break;
        case RXOP_STATIC_SET:
        case RXOP_STATIC_SET_NEGATED:
            if (len == 0) {
                std::unique_ptr<UnicodeSet> s(rxp->fStaticSets[v & 0x7FFFFF]->cloneAsThawed());
                if (s == nullptr) {
                    error(U_ERR_MEMORY_ALLOCATION);
                    return;
                }
                if (t == RXOP_STATIC_SET_NEGATED || (v & 0x800000)) s->complement();
                chars.addAll(*s);
                numInitialStrings += 2;
                pairsUsable = false;
            }
            if (len != INT32_MAX) ++len;
            atStart = false;
            break;
        case RXOP_DIGIT:
            if (len == 0) {
                UnicodeSet s;
                UErrorCode st = U_OK;
                s.applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, U_GC_ND_MASK, st);
                if (v != 0) s.complement();
                chars.addAll(s);
                numInitialStrings += 2;
                pairsUsable = false;
            }
            if (len != INT32_MAX) ++len;
            atStart = false;
            break;
        case RXOP_DOT: case RXOP_DOT_ALL: case RXOP_DOT_UNIX: case RXOP_GRAPHEME_CLUSTER:
        case RXOP_DOT_LOOP:
            if (len == 0) {
                addAll();
                numInitialStrings += 2;
                pairsUsable = false;
            }
            if (t != RXOP_DOT_LOOP && len != INT32_MAX) ++len;
            atStart = false;
            break;
        case RXOP_STRING:
        case RXOP_STRING_FOLDED: {
            const int32_t slen = rxOperand(pat[loc + 1]);
            const UChar32 first = rxp->fLiteralText.char32At(v);
            if (len == 0) {
                if (t == RXOP_STRING) {
                    chars.add(first);
                    // Only the first string is remembered. If a second one turns up, the count is
                    // no longer 1 and these fields are not used to choose the start type.
                    if (numInitialStrings == 0) {
                        rxp->fInitialStringIdx = v;
                        rxp->fInitialStringLen = slen;
                    }
                    numInitialStrings += 1;
                    if (slen >= 2) {
                        pairs.emplace_back(rxp->fLiteralText.charAt(v), rxp->fLiteralText.charAt(v + 1));
                    } else {
                        pairsUsable = false;
                    }
                } else {
                    addCaseStart(chars, first, true);
                    ++foldedStarts;
                    foldedIdx = v;
                    foldedLen = slen;
                    numInitialStrings += 2;
                pairsUsable = false;
                }
            }
            // One input character can fold to as many as three units, so a folded string of 4
            // units needs at least (4 + 2) / 3 = 2.
            if (len != INT32_MAX) len += t == RXOP_STRING ? slen : (slen + 2) / 3;
            ++loc;
            atStart = false;
            break;
        }
        case RXOP_BACKREF:
        case RXOP_BACKREF_FOLDED:
            // The group may have matched anything, or be empty, so every start is allowed and len
            // does not grow.
            if (len == 0) {
                addAll();
                numInitialStrings += 2;
                pairsUsable = false;
            }
            atStart = false;
            break;
        case RXOP_START_ANCHOR:
            if (atStart) inputStart = true;
            break;
        case RXOP_LINE_START:
        case RXOP_LINE_START_UNIX:
            if (atStart) lineStart = true;
            break;
        case RXOP_SAVE_STATE:
        case RXOP_JUMP:
        case RXOP_JUMP_IF_ADVANCED:
            if (v > loc && v <= end + 1 && len < forwarded[v]) forwarded[v] = len;
            // Code after a jump can still be reached by a later backward branch (x*? puts
            // its body there), so the length carries on rather than becoming unknown.
            atStart = false;
            if (t == RXOP_JUMP_IF_ADVANCED) ++loc;
            break;
        case RXOP_JUMP_SAVE:
        case RXOP_JUMP_SAVE_IF_ADVANCED:
        case RXOP_COUNTER_LOOP:
        case RXOP_COUNTER_LOOP_LAZY:
            atStart = false;
            break;
        case RXOP_COUNTER_INIT:
        case RXOP_COUNTER_INIT_LAZY: {
            const int32_t loopEnd = rxOperand(pat[loc + 1]);
            const int32_t min = (int32_t)pat[loc + 2];
            // With a minimum of 0 the loop can be skipped, so the code behind it may be reached
            // with the present len.
            if (min == 0 && loopEnd + 1 <= end + 1 && len < forwarded[loopEnd + 1]) forwarded[loopEnd + 1] = len;
            atStart = false;
            loc += 3;
            break;
        }
        case RXOP_LOOKAHEAD_START:
        case RXOP_LOOKBEHIND_START:
            pairsUsable = false;
            lookaround = true;
            // A look-around consumes nothing, so its whole body is passed over and adds no start
            // characters.
            loc = lookaroundEnd(pat, loc, end, v);
            break;
        case RXOP_BACKTRACK:
        case RXOP_END:
        case RXOP_FAIL:
            // Nothing falls through from here; a forwarded length can make the following code
            // reachable again.
            len = INT32_MAX;
            break;
        default:
            loc += rawWordsAfter(t);
            break;
        }
    }

    const int32_t minLen = rxp->fMinMatchLen;
    // The order of the tests is the order of preference, from the most restrictive start to none.
    // A start at the beginning of the input leaves one position to try.
    if (inputStart) {
        rxp->fStartType = RX_START_INPUT;
    } else if (numInitialStrings == 1 && minLen > 0) {
        rxp->fStartType = RX_START_STRING;
        rxp->fInitialChar = rxp->fLiteralText.char32At(rxp->fInitialStringIdx);
    } else if (lineStart) {
        rxp->fStartType = RX_START_LINE;
    } else if (minLen == 0) {
        // A match of length zero can begin anywhere, so no test of the first character is allowed.
        rxp->fStartType = RX_START_NONE;
    } else if (chars.size() == 1) {
        rxp->fStartType = RX_START_CHAR;
        rxp->fInitialChar = chars.charAt(0);
    } else if (!chars.contains(0, 0x10FFFF) && minLen > 0) {
        rxp->fStartType = RX_START_SET;
    } else {
        rxp->fStartType = RX_START_NONE;
    }
    rxp->fPairFilter.clear();
    // The filter reads two units, so each match must be at least that long and must begin with one
    // of the recorded strings.
    if (pairsUsable && !pairs.empty() && minLen >= 2 &&
        (rxp->fStartType == RX_START_SET || rxp->fStartType == RX_START_CHAR)) {
        // A bitmap of 65536 bits in 32-bit words: hash h is bit h & 31 of word h >> 5. Two pairs
        // may share a bit, so a set bit means "possible" while a clear one rules the position out.
        rxp->fPairFilter.assign(0x10000 / 32, 0);
        for (const auto& pr : pairs) {
            const uint32_t h = RegexPattern::pairHash(pr.first, pr.second);
            rxp->fPairFilter[h >> 5] |= 1u << (h & 31);
        }
    }
    rxp->fFoldedStartIdx = rxp->fFoldedStartLen = 0;
    // One folded string is the sole start: it adds 2 to the count, so a total of 2 leaves no room
    // for anything else.
    if (foldedStarts == 1 && numInitialStrings == 2 && !lookaround &&
        (rxp->fStartType == RX_START_SET || rxp->fStartType == RX_START_CHAR)) {
        rxp->fFoldedStartIdx = foldedIdx;
        rxp->fFoldedStartLen = foldedLen;
    }
    chars.compact();
    rxp->fInitialChars8.clear();
    for (UChar32 c = 0; c < 0x100; ++c)
        if (chars.contains(c)) rxp->fInitialChars8.add(c);
    // Frozen last, after the set has been filled, compacted and copied into the table.
    chars.freeze();
}

// The least number of units the words start to end (both included) can consume. Backward branches
// are ignored, since another pass cannot make a match shorter. For a|bc the first branch carries 1
// to the end and the second arrives with 2, so the result is 1.
int32_t RegexCompile::minMatchLength(const std::vector<int64_t>& pat, int32_t start, int32_t end) {
    if (start > end) return 0;
    // Covers start to end + 1, because a jump may lead just behind the range.
    std::vector<int32_t> forwarded(end + 2 - start, INT32_MAX);
    auto fwd = [&](int32_t loc) -> int32_t& { return forwarded[loc - start]; };
    int32_t len = 0;
    for (int32_t loc = start; loc <= end; ++loc) {
        const int64_t op = pat[loc];
        const int32_t t = rxType(op);
        const int32_t v = rxOperand(op);
        if (fwd(loc) < len) len = fwd(loc);
        // Stops at INT32_MAX - 1, so that a very long pattern is not confused with unreachable
        // code.
        auto add = [&](int32_t n) {
            if (len != INT32_MAX) len = (len > INT32_MAX - 1 - n) ? INT32_MAX - 1 : len + n;
        };
        switch (t) {
        case RXOP_CHAR: case RXOP_CHAR_FOLDED: case RXOP_SET: case RXOP_STATIC_SET:
        case RXOP_STATIC_SET_NEGATED: case RXOP_DIGIT: case RXOP_DOT: case RXOP_DOT_ALL:
        case RXOP_DOT_UNIX: case RXOP_GRAPHEME_CLUSTER:
            add(1);
            break;
        case RXOP_STRING:
            if (loc + 1 <= end) add(rxOperand(pat[loc + 1]));
            ++loc;
            break;
        case RXOP_STRING_FOLDED:
            // One input character can fold to up to three units.
            if (loc + 1 <= end) add((rxOperand(pat[loc + 1]) + 2) / 3);
            ++loc;
            break;
        case RXOP_SAVE_STATE:
        case RXOP_JUMP:
        case RXOP_JUMP_IF_ADVANCED:
            // Only forward jumps inside the range count, and the smaller length wins at the
            // target.
            if (v > loc && v <= end + 1 && len < fwd(v)) fwd(v) = len;
            // Behind an unconditional jump the code is unreachable until a jump leads there. That
            // is how x*? gets 0: its first JUMP passes over the body.
            if (t != RXOP_SAVE_STATE) len = INT32_MAX;
            if (t == RXOP_JUMP_IF_ADVANCED) ++loc;
            break;
        case RXOP_COUNTER_INIT:
        case RXOP_COUNTER_INIT_LAZY:
            if (loc + 3 <= end) {
                const int32_t loopEnd = rxOperand(pat[loc + 1]);
                // The location word names the loop operation, so the code behind the loop is one
                // further on.
                if ((int32_t)pat[loc + 2] == 0 && loopEnd + 1 > loc && loopEnd + 1 <= end + 1 && len < fwd(loopEnd + 1))
                    fwd(loopEnd + 1) = len;
            }
            loc += 3;
            break;
        case RXOP_LOOKAHEAD_START:
        case RXOP_LOOKBEHIND_START:
            loc = lookaroundEnd(pat, loc, end, v);
            break;
        case RXOP_BACKTRACK:
        case RXOP_FAIL:
            len = INT32_MAX;
            break;
        default:
            loc += rawWordsAfter(t);
            break;
        }
    }
    // Jumps that leave the range land at end + 1 and are merged here. The result is INT32_MAX if
    // no path gets through, a case handleCloseParen() provides for.
    if (fwd(end + 1) < len) len = fwd(end + 1);
    return len;
}

// The greatest number of UTF-16 units the range can consume, or kUnbounded. Here -1 stands for
// unreachable, and where paths meet the larger length wins; for a|bcd that gives 3.
int32_t RegexCompile::maxMatchLength(const std::vector<int64_t>& pat, int32_t start, int32_t end) {
    if (start > end) return 0;
    std::vector<int32_t> forwarded(end + 2 - start, -1);
    auto fwd = [&](int32_t loc) -> int32_t& { return forwarded[loc - start]; };
    int32_t len = 0;
    for (int32_t loc = start; loc <= end; ++loc) {
        const int64_t op = pat[loc];
        const int32_t t = rxType(op);
        const int32_t v = rxOperand(op);
        if (fwd(loc) > len) len = fwd(loc);
        auto add = [&](int32_t n) {
            if (len >= 0) len = (len > kUnbounded - 1 - n) ? kUnbounded - 1 : len + n;
        };
        switch (t) {
        case RXOP_CHAR:
            // A known character takes 1 or 2 units. For sets and dots the width depends on the
            // input, so 2 is assumed.
            add(U16_LENGTH(v));
            break;
        case RXOP_CHAR_FOLDED: case RXOP_SET: case RXOP_STATIC_SET: case RXOP_STATIC_SET_NEGATED:
        case RXOP_DIGIT: case RXOP_DOT: case RXOP_DOT_ALL: case RXOP_DOT_UNIX:
            add(2);
            break;
        case RXOP_STRING:
        case RXOP_STRING_FOLDED:
            if (loc + 1 <= end) add(rxOperand(pat[loc + 1]));
            ++loc;
            break;
        case RXOP_SAVE_STATE:
        case RXOP_JUMP:
            // A branch backwards is a loop, and its passes are not counted. This also catches lazy
            // loops, which close with a SAVE_STATE.
            if (v <= loc) return kUnbounded;
            if (v <= end + 1 && len > fwd(v)) fwd(v) = len;
            if (t == RXOP_JUMP) len = -1;
            break;
        case RXOP_JUMP_SAVE: case RXOP_JUMP_SAVE_IF_ADVANCED: case RXOP_JUMP_IF_ADVANCED:
        case RXOP_COUNTER_INIT: case RXOP_COUNTER_INIT_LAZY: case RXOP_COUNTER_LOOP:
        case RXOP_COUNTER_LOOP_LAZY: case RXOP_SET_LOOP: case RXOP_DOT_LOOP: case RXOP_LOOP_CONTINUE:
        case RXOP_BACKREF: case RXOP_BACKREF_FOLDED: case RXOP_GRAPHEME_CLUSTER:
            // Counted loops are in this list even if they have a maximum, so only repeats written
            // out by compileInlineInterval() have a finite length.
            return kUnbounded;
        case RXOP_LOOKAHEAD_START:
        case RXOP_LOOKBEHIND_START:
            loc = lookaroundEnd(pat, loc, end, v);
            break;
        case RXOP_BACKTRACK:
        case RXOP_FAIL:
            len = -1;
            break;
        default:
            loc += rawWordsAfter(t);
            break;
        }
    }
    if (fwd(end + 1) > len) len = fwd(end + 1);
    // If the end cannot be reached, 0 is returned and not the internal mark.
    return len < 0 ? 0 : len;
}

ORV_NAMESPACE_END
