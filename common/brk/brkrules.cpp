// The boundary rules of extended grapheme clusters, words and sentences (Unicode 15.0) as
// table automata, and the class table they read.
//
// The automata are written as step functions over named states and classes; constexpr loops
// turn them into the transition tables at compile time, so the run-time loop is one table
// read per code point. The class table is derived on first use from the property API and
// published once under the global mutex.
#include "brkrules.h"

#include <array>
#include <atomic>
#include <cstring>

#include "cmemory.h"
#include "uchar.h"
#include "ucln.h"
#include "umutex.h"
#include "uscript.h"

ORV_NAMESPACE_BEGIN
namespace brk {
namespace {

template <size_t N>
using Table = std::array<uint8_t, N>;

constexpr uint8_t entry(uint8_t action, uint8_t state) { return static_cast<uint8_t>(action | state); }

// ---- extended grapheme clusters -------------------------------------------------------------

// Grapheme classes: Grapheme_Cluster_Break, with Extended_Pictographic split out of Other.
enum GraphemeClass : uint8_t {
    G_OTHER, G_CR, G_LF, G_CONTROL, G_EXTEND, G_ZWJ, G_RI, G_PREPEND, G_SPACING_MARK,
    G_L, G_V, G_T, G_LV, G_LVT, G_PICTO,
    G_COUNT
};

// States name what the code points consumed so far allow next.
enum GraphemeState : uint8_t {
    GS_START,     // nothing consumed yet
    GS_CR,        // after CR: only LF joins
    GS_CLOSED,    // after LF, a control, or CR LF: everything breaks
    GS_BASE,      // after anything without further joining rules
    GS_L,         // Hangul L
    GS_LV_V,      // Hangul LV or V
    GS_LVT_T,     // Hangul LVT or T
    GS_PREPEND,   // after a prepended concatenation mark
    GS_PICTO,     // Extended_Pictographic Extend*
    GS_PICTO_ZWJ, // Extended_Pictographic Extend* ZWJ
    GS_RI_ODD,    // an odd number of regional indicators: the next one pairs
    GS_COUNT
};

constexpr uint8_t graphemeEnter(uint8_t c) {
    switch (c) {
        case G_CR: return GS_CR;
        case G_LF: case G_CONTROL: return GS_CLOSED;
        case G_L: return GS_L;
        case G_V: case G_LV: return GS_LV_V;
        case G_T: case G_LVT: return GS_LVT_T;
        case G_PREPEND: return GS_PREPEND;
        case G_PICTO: return GS_PICTO;
        case G_RI: return GS_RI_ODD;
        default: return GS_BASE;
    }
}

constexpr uint8_t graphemeStep(uint8_t s, uint8_t c) {
    if (s == GS_START) return entry(kContinue, graphemeEnter(c));
    if (s == GS_CR) return c == G_LF ? entry(kContinue, GS_CLOSED) : kBreak;    // GB3, GB4
    if (s == GS_CLOSED) return kBreak;                                           // GB4
    if (c == G_CR || c == G_LF || c == G_CONTROL) return kBreak;                 // GB5
    if (s == GS_L && (c == G_L || c == G_V || c == G_LV || c == G_LVT)) {        // GB6
        return entry(kContinue, graphemeEnter(c));
    }
    if (s == GS_LV_V && (c == G_V || c == G_T)) return entry(kContinue, graphemeEnter(c));  // GB7
    if (s == GS_LVT_T && c == G_T) return entry(kContinue, GS_LVT_T);           // GB8
    if (c == G_EXTEND) return entry(kContinue, s == GS_PICTO ? GS_PICTO : GS_BASE);  // GB9
    if (c == G_ZWJ) return entry(kContinue, s == GS_PICTO ? GS_PICTO_ZWJ : GS_BASE);
    if (c == G_SPACING_MARK) return entry(kContinue, GS_BASE);                   // GB9a
    if (s == GS_PREPEND) return entry(kContinue, graphemeEnter(c));              // GB9b
    if (s == GS_PICTO_ZWJ && c == G_PICTO) return entry(kContinue, GS_PICTO);   // GB11
    if (s == GS_RI_ODD && c == G_RI) return entry(kContinue, GS_BASE);           // GB12, GB13
    return kBreak;                                                               // GB999
}

// Whether a boundary lies between adjacent code points of classes l and r in any context:
// every pair that the pairwise rules break, except those that GB11 and GB12/13 may join.
constexpr bool graphemeSafe(uint8_t l, uint8_t r) {
    if ((l == G_ZWJ && r == G_PICTO) || (l == G_RI && r == G_RI)) return false;
    return (graphemeStep(graphemeEnter(l), r) & kActionMask) == kBreak;
}

// ---- words ----------------------------------------------------------------------------------

// Word classes: Word_Break, with Extended_Pictographic split out of Other and ALetter, and the
// letters, kana and ideographs of Other told apart for the rule status.
enum WordClass : uint8_t {
    W_OTHER, W_OTHER_LETTER, W_OTHER_KANA, W_OTHER_IDEO, W_OTHER_PICTO,
    W_CR, W_LF, W_NEWLINE, W_EXTEND, W_FORMAT, W_ZWJ, W_RI, W_KATAKANA, W_HEBREW,
    W_ALETTER, W_ALETTER_PICTO, W_SINGLE_QUOTE, W_DOUBLE_QUOTE, W_MIDNUMLET, W_MIDLETTER,
    W_MIDNUM, W_NUMERIC, W_EXTENDNUMLET, W_WSEGSPACE,
    W_COUNT
};

// States: the class that the rules see on the left (Extend, Format and ZWJ do not change it,
// WB4), with a _Z twin when the last code point was a ZWJ (WB3c looks at it directly); three
// lookahead states that wait for the character confirming a mid-word mark.
enum WordState : uint8_t {
    WS_START, WS_CR, WS_CLOSED,
    WS_LETTER_MID,   // AHLetter (MidLetter | MidNumLetQ), waiting for AHLetter (WB6, WB7)
    WS_HEBREW_DQ,    // Hebrew_Letter Double_Quote, waiting for Hebrew_Letter (WB7b, WB7c)
    WS_NUMBER_MID,   // Numeric (MidNum | MidNumLetQ), waiting for Numeric (WB11, WB12)
    WS_SPACE,        // directly after WSegSpace (WB3d)
    WS_OTHER, WS_OTHER_Z, WS_LETTER, WS_LETTER_Z, WS_HEBREW, WS_HEBREW_Z, WS_NUMBER, WS_NUMBER_Z,
    WS_KATAKANA, WS_KATAKANA_Z, WS_EXTENDNUMLET, WS_EXTENDNUMLET_Z, WS_RI_ODD, WS_RI_ODD_Z,
    WS_HEBREW_SQ, WS_HEBREW_SQ_Z,  // Hebrew_Letter Single_Quote (WB7a), which WB7 may extend
    WS_COUNT
};
static_assert(WS_COUNT <= kStateMask + 1, "word states must fit the entry");

constexpr bool isIgnorable(uint8_t c) { return c == W_EXTEND || c == W_FORMAT || c == W_ZWJ; }
constexpr bool isAHLetter(uint8_t c) { return c == W_ALETTER || c == W_ALETTER_PICTO || c == W_HEBREW; }
constexpr bool isPicto(uint8_t c) { return c == W_OTHER_PICTO || c == W_ALETTER_PICTO; }
constexpr bool isMidNumLetQ(uint8_t c) { return c == W_MIDNUMLET || c == W_SINGLE_QUOTE; }
constexpr bool isNewline(uint8_t c) { return c == W_CR || c == W_LF || c == W_NEWLINE; }

constexpr uint8_t wordEnter(uint8_t c) {
    switch (c) {
        case W_CR: return WS_CR;
        case W_LF: case W_NEWLINE: return WS_CLOSED;
        case W_ALETTER: case W_ALETTER_PICTO: return WS_LETTER;
        case W_HEBREW: return WS_HEBREW;
        case W_NUMERIC: return WS_NUMBER;
        case W_KATAKANA: return WS_KATAKANA;
        case W_EXTENDNUMLET: return WS_EXTENDNUMLET;
        case W_RI: return WS_RI_ODD;
        case W_WSEGSPACE: return WS_SPACE;
        case W_ZWJ: return WS_OTHER_Z;
        default: return WS_OTHER;
    }
}

// The left class of a state, and the state with the ZWJ flag set or cleared.
constexpr uint8_t plain(uint8_t s) {
    return (s >= WS_OTHER && ((s - WS_OTHER) & 1)) ? static_cast<uint8_t>(s - 1) : s;
}
constexpr uint8_t withZwj(uint8_t s, bool zwj) {
    if (s == WS_SPACE) s = WS_OTHER;  // WB3d needs the spaces adjacent
    s = plain(s);
    return zwj ? static_cast<uint8_t>(s + 1) : s;
}
constexpr bool hasZwj(uint8_t s) { return s >= WS_OTHER && ((s - WS_OTHER) & 1); }

constexpr uint8_t wordStep(uint8_t s, uint8_t c) {
    switch (s) {
        case WS_START: return entry(kContinue, wordEnter(c));               // WB4 not after sot
        case WS_CR: return c == W_LF ? entry(kContinue, WS_CLOSED) : kBreak; // WB3, WB3a
        case WS_CLOSED: return kBreak;                                       // WB3a
        case WS_LETTER_MID:
            if (isIgnorable(c)) return entry(kContinue, s);
            return isAHLetter(c) ? entry(kConfirm, wordEnter(c)) : kFail;
        case WS_HEBREW_DQ:
            if (isIgnorable(c)) return entry(kContinue, s);
            return c == W_HEBREW ? entry(kConfirm, WS_HEBREW) : kFail;
        case WS_NUMBER_MID:
            if (isIgnorable(c)) return entry(kContinue, s);
            return c == W_NUMERIC ? entry(kConfirm, WS_NUMBER) : kFail;
        default: break;
    }
    if (isNewline(c)) return kBreak;                                         // WB3b
    if (hasZwj(s) && isPicto(c)) return entry(kContinue, wordEnter(c));      // WB3c
    if (s == WS_SPACE && c == W_WSEGSPACE) return entry(kContinue, WS_SPACE); // WB3d
    if (isIgnorable(c)) return entry(kContinue, withZwj(s, c == W_ZWJ));     // WB4
    switch (plain(s)) {
        case WS_LETTER:
        case WS_HEBREW:
            if (isAHLetter(c) || c == W_NUMERIC || c == W_EXTENDNUMLET) {    // WB5, WB9, WB13a
                return entry(kContinue, wordEnter(c));
            }
            if (plain(s) == WS_HEBREW && c == W_SINGLE_QUOTE) return entry(kContinue, WS_HEBREW_SQ);  // WB7a
            if (plain(s) == WS_HEBREW && c == W_DOUBLE_QUOTE) return entry(kLookahead, WS_HEBREW_DQ);  // WB7b
            if (c == W_MIDLETTER || isMidNumLetQ(c)) return entry(kLookahead, WS_LETTER_MID);  // WB6
            return kBreak;
        case WS_HEBREW_SQ:
            return isAHLetter(c) ? entry(kContinue, wordEnter(c)) : kBreak;  // WB7
        case WS_NUMBER:
            if (c == W_NUMERIC || isAHLetter(c) || c == W_EXTENDNUMLET) {    // WB8, WB10, WB13a
                return entry(kContinue, wordEnter(c));
            }
            if (c == W_MIDNUM || isMidNumLetQ(c)) return entry(kLookahead, WS_NUMBER_MID);  // WB12
            return kBreak;
        case WS_KATAKANA:
            return (c == W_KATAKANA || c == W_EXTENDNUMLET) ? entry(kContinue, wordEnter(c)) : kBreak;  // WB13, WB13a
        case WS_EXTENDNUMLET:
            if (isAHLetter(c) || c == W_NUMERIC || c == W_KATAKANA || c == W_EXTENDNUMLET) {  // WB13a, WB13b
                return entry(kContinue, wordEnter(c));
            }
            return kBreak;
        case WS_RI_ODD:
            return c == W_RI ? entry(kContinue, WS_OTHER) : kBreak;          // WB15, WB16
        default:
            return kBreak;                                                   // WB999
    }
}

// A boundary is certain between l and r when the rules break there on the pair alone and no
// rule can join it from further context: l and r are no WB4-ignorables (those take their left
// context from further back), and the pair is none of the mid-word and regional-indicator
// pairs whose outcome depends on a third character.
constexpr bool wordSafe(uint8_t l, uint8_t r) {
    if (l == W_CR) return r != W_LF;
    if (l == W_LF || l == W_NEWLINE) return true;
    if (isNewline(r)) return true;
    if (isIgnorable(l) || isIgnorable(r)) return false;
    if (l == W_RI && r == W_RI) return false;
    bool lMid = l == W_MIDLETTER || l == W_MIDNUM || l == W_DOUBLE_QUOTE || isMidNumLetQ(l);
    bool rMid = r == W_MIDLETTER || r == W_MIDNUM || r == W_DOUBLE_QUOTE || isMidNumLetQ(r);
    bool lJoins = isAHLetter(l) || l == W_NUMERIC;
    bool rJoins = isAHLetter(r) || r == W_NUMERIC;
    if ((lJoins && rMid) || (lMid && rJoins)) return false;
    return (wordStep(wordEnter(l), r) & kActionMask) == kBreak;
}

constexpr uint8_t wordStatusKind(uint8_t c) {
    switch (c) {
        case W_NUMERIC: return 1;
        case W_ALETTER: case W_ALETTER_PICTO: case W_HEBREW: case W_OTHER_LETTER: return 2;
        case W_KATAKANA: case W_OTHER_KANA: return 3;
        case W_OTHER_IDEO: return 4;
        default: return 0;
    }
}

// ---- sentences ------------------------------------------------------------------------------

// Sentence classes: Sentence_Break.
enum SentenceClass : uint8_t {
    S_OTHER, S_ATERM, S_CLOSE, S_CR, S_EXTEND, S_FORMAT, S_OLETTER, S_LF, S_LOWER, S_NUMERIC,
    S_SCONTINUE, S_SEP, S_SP, S_STERM, S_UPPER,
    S_COUNT
};

// States: what the rules see on the left (Extend and Format do not change it, SB5). A
// terminator run is SATerm Close* Sp*; the ATerm runs keep apart whether a letter came before
// the full stop (SB7) and wait, when anything but a letter or terminator follows, for a
// lowercase letter that continues the sentence (SB8).
enum SentenceState : uint8_t {
    SS_START, SS_CR, SS_CLOSED, SS_OTHER, SS_CASED,
    SS_ATERM, SS_ATERM_CASED, SS_ATERM_CLOSE, SS_ATERM_SP, SS_STERM, SS_STERM_CLOSE, SS_STERM_SP,
    SS_ATERM_WAIT,  // ATerm Close* Sp* followed by neither letter nor terminator nor separator
    SS_COUNT
};

constexpr bool isParaSep(uint8_t c) { return c == S_SEP || c == S_CR || c == S_LF; }

constexpr uint8_t sentenceEnter(uint8_t c, bool cased) {
    switch (c) {
        case S_CR: return SS_CR;
        case S_LF: case S_SEP: return SS_CLOSED;
        case S_UPPER: case S_LOWER: return SS_CASED;
        case S_ATERM: return cased ? SS_ATERM_CASED : SS_ATERM;
        case S_STERM: return SS_STERM;
        default: return SS_OTHER;
    }
}

constexpr uint8_t sentenceStep(uint8_t s, uint8_t c) {
    switch (s) {
        case SS_START: return entry(kContinue, sentenceEnter(c, false));
        case SS_CR: return c == S_LF ? entry(kContinue, SS_CLOSED) : kBreak;  // SB3, SB4
        case SS_CLOSED: return kBreak;                                         // SB4
        default: break;
    }
    if (c == S_EXTEND || c == S_FORMAT) return entry(kContinue, s);            // SB5
    if (s == SS_ATERM_WAIT) {
        if (c == S_LOWER) return entry(kConfirm, SS_CASED);                    // SB8
        if (c == S_OLETTER || c == S_UPPER || isParaSep(c) || c == S_ATERM || c == S_STERM) return kFail;
        return entry(kContinue, s);
    }
    if (s == SS_OTHER || s == SS_CASED) return entry(kContinue, sentenceEnter(c, s == SS_CASED));  // SB998
    const bool aterm = s >= SS_ATERM && s <= SS_ATERM_SP;
    const bool closeOk = s == SS_ATERM || s == SS_ATERM_CASED || s == SS_ATERM_CLOSE || s == SS_STERM ||
                         s == SS_STERM_CLOSE;
    const bool justTerm = s == SS_ATERM || s == SS_ATERM_CASED || s == SS_STERM;
    if (aterm && justTerm && c == S_NUMERIC) return entry(kContinue, SS_OTHER);          // SB6
    if (s == SS_ATERM_CASED && c == S_UPPER) return entry(kContinue, SS_CASED);          // SB7
    if (aterm && c == S_LOWER) return entry(kContinue, SS_CASED);                        // SB8
    if (c == S_SCONTINUE) return entry(kContinue, SS_OTHER);                             // SB8a
    if (c == S_ATERM || c == S_STERM) return entry(kContinue, sentenceEnter(c, false));
    if (closeOk && c == S_CLOSE) return entry(kContinue, aterm ? SS_ATERM_CLOSE : SS_STERM_CLOSE);  // SB9
    if (c == S_SP) return entry(kContinue, aterm ? SS_ATERM_SP : SS_STERM_SP);          // SB9, SB10
    if (isParaSep(c)) return entry(kContinue, sentenceEnter(c, false));                  // SB9, SB10
    if (aterm && c != S_OLETTER && c != S_UPPER) return entry(kLookahead, SS_ATERM_WAIT);  // SB8
    return kBreak;                                                                       // SB11
}

// Certain boundaries: after a paragraph separator (SB4), and after a terminator that a letter
// or a plain character follows, which no rule joins whatever came before (SB11); a full stop
// only before OLetter, since SB7 and SB8 may join it to the rest.
constexpr bool sentenceSafe(uint8_t l, uint8_t r) {
    if (l == S_CR) return r != S_LF;
    if (l == S_LF || l == S_SEP) return true;
    if (l == S_STERM) {
        return r == S_OTHER || r == S_OLETTER || r == S_UPPER || r == S_LOWER || r == S_NUMERIC;
    }
    return l == S_ATERM && r == S_OLETTER;
}

// ---- tables ---------------------------------------------------------------------------------

template <size_t States, size_t Classes, typename Step>
constexpr Table<States * Classes> makeTransitions(Step step) {
    Table<States * Classes> t{};
    for (size_t s = 0; s < States; ++s) {
        for (size_t c = 0; c < Classes; ++c) t[s * Classes + c] = step(uint8_t(s), uint8_t(c));
    }
    return t;
}

template <size_t Classes, typename Safe>
constexpr Table<Classes * Classes> makeSafePairs(Safe safe) {
    Table<Classes * Classes> t{};
    for (size_t l = 0; l < Classes; ++l) {
        for (size_t r = 0; r < Classes; ++r) t[l * Classes + r] = safe(uint8_t(l), uint8_t(r)) ? 1 : 0;
    }
    return t;
}

constexpr auto kGraphemeTransitions = makeTransitions<GS_COUNT, G_COUNT>(graphemeStep);
constexpr auto kGraphemeSafe = makeSafePairs<G_COUNT>(graphemeSafe);
constexpr Table<G_COUNT> kGraphemeStatus{};

constexpr auto kWordTransitions = makeTransitions<WS_COUNT, W_COUNT>(wordStep);
constexpr auto kWordSafe = makeSafePairs<W_COUNT>(wordSafe);
constexpr Table<W_COUNT> makeWordStatus() {
    Table<W_COUNT> t{};
    for (size_t c = 0; c < W_COUNT; ++c) t[c] = wordStatusKind(uint8_t(c));
    return t;
}
constexpr auto kWordStatus = makeWordStatus();

constexpr auto kSentenceTransitions = makeTransitions<SS_COUNT, S_COUNT>(sentenceStep);
constexpr auto kSentenceSafe = makeSafePairs<S_COUNT>(sentenceSafe);
constexpr Table<S_COUNT> kSentenceStatus{};

// The runner carries the code point at a boundary into the next segment: every start state
// must take every class without a boundary.
template <size_t N>
constexpr bool startTakesAll(const Table<N>& transitions, size_t classes, uint8_t start) {
    for (size_t c = 0; c < classes; ++c) {
        if ((transitions[start * classes + c] & kActionMask) != kContinue) return false;
    }
    return true;
}
static_assert(startTakesAll(kGraphemeTransitions, G_COUNT, GS_START), "grapheme start state");
static_assert(startTakesAll(kWordTransitions, W_COUNT, WS_START), "word start state");
static_assert(startTakesAll(kSentenceTransitions, S_COUNT, SS_START), "sentence start state");

// Where the classes sit in the per-code-point word.
constexpr uint8_t kWordShift = 0, kWordMask = 0x1F;
constexpr uint8_t kGraphemeShift = 5, kGraphemeMask = 0x0F;
constexpr uint8_t kSentenceShift = 9, kSentenceMask = 0x0F;
static_assert(W_COUNT <= kWordMask + 1 && G_COUNT <= kGraphemeMask + 1 && S_COUNT <= kSentenceMask + 1,
              "classes must fit their bits");

const RuleSet kRuleSets[kKindCount] = {
    {kGraphemeTransitions.data(), kGraphemeSafe.data(), kGraphemeStatus.data(), G_COUNT, kGraphemeShift,
     kGraphemeMask, GS_START},
    {kWordTransitions.data(), kWordSafe.data(), kWordStatus.data(), W_COUNT, kWordShift, kWordMask, WS_START},
    {kSentenceTransitions.data(), kSentenceSafe.data(), kSentenceStatus.data(), S_COUNT, kSentenceShift,
     kSentenceMask, SS_START},
};

// ---- class table ----------------------------------------------------------------------------

constexpr UChar32 kCodePoints = 0x110000;
constexpr int32_t kBlockShift = 6;
constexpr int32_t kBlockSize = 1 << kBlockShift;
constexpr int32_t kBlockCount = kCodePoints >> kBlockShift;

struct BuiltTable {
    ClassTable table;
    uint16_t* index;
    uint16_t* data;
};

std::atomic<BuiltTable*> gClassTable{nullptr};

uint8_t wordClassOf(int32_t wb) {
    switch (wb) {
        case U_WB_CR: return W_CR;
        case U_WB_LF: return W_LF;
        case U_WB_NEWLINE: return W_NEWLINE;
        case U_WB_EXTEND: return W_EXTEND;
        case U_WB_FORMAT: return W_FORMAT;
        case U_WB_ZWJ: return W_ZWJ;
        case U_WB_REGIONAL_INDICATOR: return W_RI;
        case U_WB_KATAKANA: return W_KATAKANA;
        case U_WB_HEBREW_LETTER: return W_HEBREW;
        case U_WB_ALETTER: return W_ALETTER;
        case U_WB_SINGLE_QUOTE: return W_SINGLE_QUOTE;
        case U_WB_DOUBLE_QUOTE: return W_DOUBLE_QUOTE;
        case U_WB_MIDNUMLET: return W_MIDNUMLET;
        case U_WB_MIDLETTER: return W_MIDLETTER;
        case U_WB_MIDNUM: return W_MIDNUM;
        case U_WB_NUMERIC: return W_NUMERIC;
        case U_WB_EXTENDNUMLET: return W_EXTENDNUMLET;
        case U_WB_WSEGSPACE: return W_WSEGSPACE;
        // E_Base, E_Modifier, Glue_After_Zwj and E_Base_GAZ have no code points since
        // Unicode 11; the rules that used them are gone, so they count as Other.
        default: return W_OTHER;
    }
}

uint8_t graphemeClassOf(int32_t gcb) {
    switch (gcb) {
        case U_GCB_CR: return G_CR;
        case U_GCB_LF: return G_LF;
        case U_GCB_CONTROL: return G_CONTROL;
        case U_GCB_EXTEND: case U_GCB_E_MODIFIER: return G_EXTEND;
        case U_GCB_ZWJ: return G_ZWJ;
        case U_GCB_REGIONAL_INDICATOR: return G_RI;
        case U_GCB_PREPEND: return G_PREPEND;
        case U_GCB_SPACINGMARK: return G_SPACING_MARK;
        case U_GCB_L: return G_L;
        case U_GCB_V: return G_V;
        case U_GCB_T: return G_T;
        case U_GCB_LV: return G_LV;
        case U_GCB_LVT: return G_LVT;
        default: return G_OTHER;
    }
}

uint8_t sentenceClassOf(int32_t sb) {
    switch (sb) {
        case U_SB_ATERM: return S_ATERM;
        case U_SB_CLOSE: return S_CLOSE;
        case U_SB_CR: return S_CR;
        case U_SB_EXTEND: return S_EXTEND;
        case U_SB_FORMAT: return S_FORMAT;
        case U_SB_OLETTER: return S_OLETTER;
        case U_SB_LF: return S_LF;
        case U_SB_LOWER: return S_LOWER;
        case U_SB_NUMERIC: return S_NUMERIC;
        case U_SB_SCONTINUE: return S_SCONTINUE;
        case U_SB_SEP: return S_SEP;
        case U_SB_SP: return S_SP;
        case U_SB_STERM: return S_STERM;
        case U_SB_UPPER: return S_UPPER;
        default: return S_OTHER;
    }
}

// Per-code-point scratch while building: the class of each kind.
struct Scratch {
    uint8_t* word;
    uint8_t* grapheme;
    uint8_t* sentence;
};

UBool fillWord(const void* context, UChar32 start, UChar32 limit, int32_t value) {
    auto* s = static_cast<const Scratch*>(context);
    std::memset(s->word + start, wordClassOf(value), size_t(limit - start));
    return TRUE;
}

UBool fillSentence(const void* context, UChar32 start, UChar32 limit, int32_t value) {
    auto* s = static_cast<const Scratch*>(context);
    std::memset(s->sentence + start, sentenceClassOf(value), size_t(limit - start));
    return TRUE;
}

UBool fillGrapheme(const void* context, UChar32 start, UChar32 limit, int32_t value) {
    auto* s = static_cast<const Scratch*>(context);
    std::memset(s->grapheme + start, graphemeClassOf(value), size_t(limit - start));
    return TRUE;
}

// Refinements of Other: each applies to the code points that are still Other-like.
template <uint8_t To>
UBool refineOther(const void* context, UChar32 start, UChar32 limit, int32_t value) {
    auto* s = static_cast<const Scratch*>(context);
    for (UChar32 c = start; c < limit; ++c) {
        uint8_t w = s->word[c];
        if (w == W_OTHER || w == W_OTHER_LETTER || (To == W_OTHER_IDEO && w == W_OTHER_KANA)) s->word[c] = To;
    }
    return TRUE;
}

UBool markLetters(const void* context, UChar32 start, UChar32 limit, int32_t value) {
    if (!(U_MASK(value) & U_GC_L_MASK)) return TRUE;
    return refineOther<W_OTHER_LETTER>(context, start, limit, value);
}

UBool markPictographic(const void* context, UChar32 start, UChar32 limit, int32_t value) {
    auto* s = static_cast<const Scratch*>(context);
    for (UChar32 c = start; c < limit; ++c) {
        uint8_t w = s->word[c];
        if (w == W_ALETTER) {
            s->word[c] = W_ALETTER_PICTO;
        } else if (w == W_OTHER || w == W_OTHER_LETTER || w == W_OTHER_KANA || w == W_OTHER_IDEO) {
            s->word[c] = W_OTHER_PICTO;
        }
        if (s->grapheme[c] == G_OTHER) s->grapheme[c] = G_PICTO;
    }
    return TRUE;
}

void freeTable(BuiltTable* t) {
    if (t == nullptr) return;
    uprv_free(t->index);
    uprv_free(t->data);
    uprv_free(t);
}

UBool cleanupClassTable() {
    freeTable(gClassTable.exchange(nullptr));
    return TRUE;
}

// Folds the scratch arrays into index + deduplicated 64-entry blocks. Returns null on a
// failed allocation (or, never with today's data, more distinct blocks than an index can name).
BuiltTable* compress(const Scratch& s) {
    auto* t = static_cast<BuiltTable*>(uprv_malloc(sizeof(BuiltTable)));
    if (t == nullptr) return nullptr;
    t->index = static_cast<uint16_t*>(uprv_malloc(sizeof(uint16_t) * kBlockCount));
    int32_t capacity = 256 * kBlockSize;
    t->data = static_cast<uint16_t*>(uprv_malloc(sizeof(uint16_t) * size_t(capacity)));
    // Hash of block contents -> first block with them (open addressing over block numbers).
    constexpr int32_t kSlots = 4096;
    auto* slots = static_cast<int32_t*>(uprv_malloc(sizeof(int32_t) * kSlots));
    if (t->index == nullptr || t->data == nullptr || slots == nullptr) {
        uprv_free(slots);
        freeTable(t);
        return nullptr;
    }
    for (int32_t i = 0; i < kSlots; ++i) slots[i] = -1;
    int32_t length = 0;
    uint16_t block[kBlockSize];
    for (int32_t b = 0; b < kBlockCount; ++b) {
        for (int32_t i = 0; i < kBlockSize; ++i) {
            UChar32 c = (b << kBlockShift) + i;
            block[i] = static_cast<uint16_t>((s.word[c] << kWordShift) | (s.grapheme[c] << kGraphemeShift) |
                                             (s.sentence[c] << kSentenceShift));
        }
        // Long runs of equal blocks (unassigned planes, ideographs) skip the hash.
        if (b > 0 && std::memcmp(t->data + t->index[b - 1], block, sizeof block) == 0) {
            t->index[b] = t->index[b - 1];
            continue;
        }
        uint32_t h = 2166136261u;
        for (int32_t i = 0; i < kBlockSize; ++i) h = (h ^ block[i]) * 16777619u;
        int32_t slot = int32_t(h & (kSlots - 1));
        int32_t found = -1;
        for (; slots[slot] >= 0; slot = (slot + 1) & (kSlots - 1)) {
            if (std::memcmp(t->data + slots[slot], block, sizeof block) == 0) {
                found = slots[slot];
                break;
            }
        }
        if (found < 0) {
            if (length + kBlockSize > 0x10000 || length / kBlockSize >= kSlots / 2) {
                uprv_free(slots);
                freeTable(t);
                return nullptr;
            }
            if (length + kBlockSize > capacity) {
                capacity *= 2;
                auto* grown = static_cast<uint16_t*>(uprv_realloc(t->data, sizeof(uint16_t) * size_t(capacity)));
                if (grown == nullptr) {
                    uprv_free(slots);
                    freeTable(t);
                    return nullptr;
                }
                t->data = grown;
            }
            std::memcpy(t->data + length, block, sizeof block);
            found = length;
            slots[slot] = length;
            length += kBlockSize;
        }
        t->index[b] = static_cast<uint16_t>(found);
    }
    uprv_free(slots);
    t->table.index = t->index;
    t->table.data = t->data;
    return t;
}

BuiltTable* buildClassTable() {
    Scratch s{static_cast<uint8_t*>(uprv_malloc(kCodePoints)), static_cast<uint8_t*>(uprv_malloc(kCodePoints)),
              static_cast<uint8_t*>(uprv_malloc(kCodePoints))};
    BuiltTable* t = nullptr;
    if (s.word != nullptr && s.grapheme != nullptr && s.sentence != nullptr) {
        UErrorCode status = U_OK;
        uprv_enumPropertyRanges(UCHAR_WORD_BREAK, fillWord, &s, &status);
        uprv_enumPropertyRanges(UCHAR_GRAPHEME_CLUSTER_BREAK, fillGrapheme, &s, &status);
        uprv_enumPropertyRanges(UCHAR_SENTENCE_BREAK, fillSentence, &s, &status);
        uprv_enumPropertyRanges(UCHAR_GENERAL_CATEGORY, markLetters, &s, &status);
        uprv_enumPropertyValueRanges(UCHAR_SCRIPT, USCRIPT_HIRAGANA, refineOther<W_OTHER_KANA>, &s, &status);
        uprv_enumPropertyValueRanges(UCHAR_IDEOGRAPHIC, 1, refineOther<W_OTHER_IDEO>, &s, &status);
        uprv_enumPropertyValueRanges(UCHAR_EXTENDED_PICTOGRAPHIC, 1, markPictographic, &s, &status);
        if (U_SUCCESS(status)) t = compress(s);
    }
    uprv_free(s.word);
    uprv_free(s.grapheme);
    uprv_free(s.sentence);
    return t;
}

}  // namespace

const RuleSet& ruleSet(Kind kind) { return kRuleSets[kind]; }

const ClassTable* classTable() {
    BuiltTable* t = gClassTable.load(std::memory_order_acquire);
    if (t != nullptr) return &t->table;
    BuiltTable* built = buildClassTable();
    if (built == nullptr) return nullptr;  // not cached: the next call tries again
    {
        Mutex lock;
        t = gClassTable.load(std::memory_order_relaxed);
        if (t == nullptr) gClassTable.store(built, std::memory_order_release);
    }
    if (t == nullptr) {
        ucln_common_registerCleanup(UCLN_COMMON_BREAKITERATOR, cleanupClassTable);
        return &built->table;
    }
    freeTable(built);
    return &t->table;
}

}  // namespace brk
ORV_NAMESPACE_END
