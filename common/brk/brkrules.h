// Internal: the boundary rules of the break iterators (grapheme clusters, words, sentences) as
// small deterministic automata.
//
// Every code point has a break class per kind of boundary (the Unicode break properties,
// refined where the rules or the rule status need more: Extended_Pictographic, and for words
// the letters, kana and ideographs that the Word_Break property leaves in Other). The classes
// come from one two-stage table built on first use from the character properties, so the rules
// always see the same data as u_getIntPropertyValue.
//
// A rule set is a table automaton that runs forward from a known boundary. Each step looks up
// (state, class of the next code point) and gets an action and the next state:
//   kContinue  no boundary before the code point; consume it;
//   kBreak     a boundary before the code point;
//   kLookahead no boundary yet, but only if what follows confirms it: remember the position
//              before the code point, consume it;
//   kConfirm   the remembered position is no boundary after all; consume the code point;
//   kFail      the boundary is at the remembered position.
// Lookahead covers the word rules that need the character after next (a letter, a mid-word
// punctuation mark, a letter) and the sentence rule that lets a full stop continue a sentence
// when a lowercase letter follows later. The automaton restarts in its start state at any boundary: no
// rule looks back across a boundary, because every rule with left context joins its whole
// context into one segment.
//
// For random access the iterator needs a boundary at or before an arbitrary offset. A pair of
// adjacent classes is "safe" when the rules put a boundary between them whatever surrounds
// them; the iterator steps backwards until it finds such a pair (or the start of the text) and
// runs the automaton forward from there.
//
// The word automaton also yields the rule status of each segment: the highest kind among its
// code points (number < letter < kana < ideograph), in hundreds.
#ifndef BRKRULES_H
#define BRKRULES_H

#include "utypes.h"

ORV_NAMESPACE_BEGIN
namespace brk {

/** What a table entry tells the runner: the action in the top three bits, the next state below. */
constexpr uint8_t kContinue = 0x00;
constexpr uint8_t kBreak = 0x20;
constexpr uint8_t kLookahead = 0x40;
constexpr uint8_t kConfirm = 0x60;
constexpr uint8_t kFail = 0x80;
constexpr uint8_t kActionMask = 0xE0;
constexpr uint8_t kStateMask = 0x1F;

/** A rule set: an automaton over break classes, a safe-pair table and the status per class. */
struct RuleSet {
    const uint8_t* transitions;  // [state * classCount + class]: Action | next state
    const uint8_t* safePairs;    // [left * classCount + right]: 1 when a boundary is certain
    const uint8_t* statusKinds;  // per class: 0 none, 1 number, 2 letter, 3 kana, 4 ideograph
    int32_t classCount;
    uint8_t classShift;          // where the class sits in the per-code-point word
    uint8_t classMask;           // its bits there, after the shift
    uint8_t startState;
};

/** The rule sets, by boundary kind. */
enum Kind { kCharacter = 0, kWord = 1, kSentence = 2, kKindCount = 3 };

/** The rules of a kind (static, immutable). */
ORV_COMMON_API const RuleSet& ruleSet(Kind kind);

/**
 * The class table: one 16-bit word per code point holding its word, grapheme and sentence
 * classes (RuleSet::classShift and classMask say where). Null only when its construction
 * failed for lack of memory (the next call tries again).
 */
struct ClassTable {
    const uint16_t* index;  // per 64 code points: offset into data
    const uint16_t* data;
};
ORV_COMMON_API const ClassTable* classTable();

/** Looks up the class word of c (any value; outside 0..0x10FFFF reads as unassigned). */
inline uint16_t classWord(const ClassTable* t, UChar32 c) {
    if (static_cast<uint32_t>(c) > 0x10FFFF) c = 0x10FFFF;  // a noncharacter: class Other
    return t->data[t->index[c >> 6] + (c & 63)];
}

/** Rule status of a segment from its highest status kind. */
inline int32_t statusOfKind(int32_t kind) { return kind * 100; }

}  // namespace brk
ORV_NAMESPACE_END

#endif
