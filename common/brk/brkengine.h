// Internal: runs the boundary automata of brkrules.h over a text source.
//
// A source gives code points by index in both directions and snaps an index to the start of
// the code point containing it. Two sources exist: UTF-16 in memory (indexes are code-unit
// offsets) and UText (indexes are the text's native indexes). The runner is a template over
// the source so that the UTF-16 loop inlines completely.
#ifndef BRKENGINE_H
#define BRKENGINE_H

#include "brkrules.h"
#include "utext.h"
#include "utf16.h"

ORV_NAMESPACE_BEGIN
namespace brk {

/** UTF-16 text in memory; an unpaired surrogate is a code point of its own. */
struct Utf16Source {
    const UChar* s;
    int32_t length;

    UChar32 next(int32_t& i) const {
        UChar32 c = s[i++];
        if (U16_IS_LEAD(c) && i < length && U16_IS_TRAIL(s[i])) c = U16_GET_SUPPLEMENTARY(c, s[i++]);
        return c;
    }
    UChar32 previous(int32_t& i) const {
        UChar32 c = s[--i];
        if (U16_IS_TRAIL(c) && i > 0 && U16_IS_LEAD(s[i - 1])) c = U16_GET_SUPPLEMENTARY(s[--i], c);
        return c;
    }
    /** The start of the code point that contains unit i (0 <= i <= length). */
    int32_t snap(int32_t i) const {
        if (i > 0 && i < length && U16_IS_TRAIL(s[i]) && U16_IS_LEAD(s[i - 1])) --i;
        return i;
    }
};

/** A UText; indexes are its native indexes, the UText's own position moves as it reads. */
struct UTextSource {
    UText* ut;
    int32_t length;

    UChar32 next(int32_t& i) const {
        UChar32 c = utext_next32From(ut, i);
        i = static_cast<int32_t>(utext_getNativeIndex(ut));
        return c;
    }
    UChar32 previous(int32_t& i) const {
        UChar32 c = utext_previous32From(ut, i);
        i = static_cast<int32_t>(utext_getNativeIndex(ut));
        return c;
    }
    int32_t snap(int32_t i) const {
        utext_setNativeIndex(ut, i);
        return static_cast<int32_t>(utext_getNativeIndex(ut));
    }
};

inline uint8_t classAt(const RuleSet& rules, const ClassTable* table, UChar32 c) {
    return static_cast<uint8_t>((classWord(table, c) >> rules.classShift) & rules.classMask);
}

/**
 * The boundaries after start, which must be a boundary below src.length: up to max of them
 * (max >= 1) into positions, with the rule status of the segment that each one ends into
 * statuses. Returns how many were found (at least one).
 */
template <typename Source>
int32_t nextBoundaries(const RuleSet& rules, const ClassTable* table, const Source& src, int32_t start,
                       int32_t* positions, int32_t* statuses, int32_t max) {
    const int32_t classCount = rules.classCount;
    int32_t n = 0;
    int32_t i = start;
    int32_t carried = -1;  // class of the code point before i that starts the next segment
    while (n < max && i < src.length) {
        uint8_t state = rules.startState;
        int32_t kind = 0;
        if (carried >= 0) {
            // The start state takes every class without a boundary (checked in brkrules.cpp).
            state = rules.transitions[state * classCount + carried] & kStateMask;
            kind = rules.statusKinds[carried];
            carried = -1;
        }
        int32_t remembered = -1;
        int32_t end = -1;
        while (i < src.length) {
            int32_t before = i;
            uint8_t cls = classAt(rules, table, src.next(i));
            uint8_t e = rules.transitions[state * classCount + cls];
            uint8_t action = e & kActionMask;
            if (action == kBreak) {
                end = before;
                carried = cls;
                break;
            }
            if (action == kFail) {
                // Only marks and ignorables followed the remembered position: no status kind.
                end = i = remembered;
                break;
            }
            if (action == kLookahead) {
                remembered = before;
            } else if (action == kConfirm) {
                remembered = -1;
            }
            state = e & kStateMask;
            if (rules.statusKinds[cls] > kind) kind = rules.statusKinds[cls];
        }
        if (end < 0) end = i = remembered >= 0 ? remembered : src.length;
        positions[n] = end;
        statuses[n++] = statusOfKind(kind);
    }
    return n;
}

/** The first boundary after start (a boundary below src.length), its status in *status. */
template <typename Source>
int32_t nextBoundary(const RuleSet& rules, const ClassTable* table, const Source& src, int32_t start,
                     int32_t* status) {
    int32_t position = start;
    nextBoundaries(rules, table, src, start, &position, status, 1);
    return position;
}

/**
 * A boundary below pos (0 < pos <= src.length): the nearest position before pos where a safe
 * pair meets, or 0.
 */
template <typename Source>
int32_t safeBoundaryBefore(const RuleSet& rules, const ClassTable* table, const Source& src, int32_t pos) {
    int32_t q = src.snap(pos - 1);
    if (q <= 0) return 0;
    int32_t i = q;
    uint8_t right = classAt(rules, table, src.next(i));
    const int32_t classCount = rules.classCount;
    while (q > 0) {
        int32_t p = q;
        uint8_t left = classAt(rules, table, src.previous(p));
        if (rules.safePairs[left * classCount + right]) return q;
        q = p;
        right = left;
    }
    return 0;
}

}  // namespace brk
ORV_NAMESPACE_END

#endif
