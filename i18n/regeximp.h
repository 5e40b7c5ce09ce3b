// Internal vocabulary shared by the regex compiler and matcher: the operation codes of the
// backtracking program and the small helpers that build and take apart operation words.
// An operation word holds its type in the top 8 bits and its operand in the low 24; a few
// operations are followed by raw operand words.
#ifndef REGEXIMP_H
#define REGEXIMP_H

#include "umachine.h"

ORV_NAMESPACE_BEGIN

enum RegexOp {
    RXOP_BACKTRACK = 1,
    RXOP_END = 2,
    RXOP_CHAR = 3,
    RXOP_STRING = 4,
    RXOP_STRING_LENGTH = 5,
    RXOP_SAVE_STATE = 6,
    RXOP_NOP = 7,
    RXOP_CAPTURE_START = 8,
    RXOP_CAPTURE_END = 9,
    RXOP_STATIC_SET = 10,
    RXOP_SET = 11,
    RXOP_DOT = 12,
    RXOP_JUMP = 13,
    RXOP_FAIL = 14,
    RXOP_JUMP_SAVE = 15,
    RXOP_WORD_BOUNDARY = 16,
    RXOP_PREVIOUS_MATCH_END = 17,
    RXOP_JUMP_SAVE_IF_ADVANCED = 18,
    RXOP_GRAPHEME_CLUSTER = 19,
    RXOP_INPUT_END = 20,
    RXOP_DOT_ALL = 21,
    RXOP_DIGIT = 22,
    RXOP_START_ANCHOR = 23,
    RXOP_END_ANCHOR = 24,
    RXOP_COUNTER_INIT = 25,
    RXOP_COUNTER_INIT_LAZY = 26,
    RXOP_DOT_UNIX = 27,
    RXOP_COUNTER_LOOP = 28,
    RXOP_COUNTER_LOOP_LAZY = 29,
    RXOP_LINE_START_UNIX = 30,
    RXOP_LOCATION_OPERAND = 31,
    RXOP_SAVE_STACK_SIZE = 32,
    RXOP_RESTORE_STACK_SIZE = 33,
    RXOP_BACKREF = 34,
    RXOP_SAVE_INPUT_POSITION = 35,
    RXOP_JUMP_IF_ADVANCED = 36,
    RXOP_LOOKAHEAD_START = 37,
    RXOP_LOOKAROUND_END = 38,
    RXOP_CHAR_FOLDED = 39,
    RXOP_STRING_FOLDED = 40,
    RXOP_BACKREF_FOLDED = 41,
    RXOP_LINE_END = 42,
    RXOP_LINE_START = 43,
    RXOP_LOOKBEHIND_START = 44,
    RXOP_LOOKBEHIND_NEXT = 45,
    RXOP_LOOKBEHIND_END = 46,
    RXOP_NEG_LOOKBEHIND_NEXT = 47,
    RXOP_NEG_LOOKBEHIND_END = 48,
    RXOP_STATIC_SET_NEGATED = 49,
    RXOP_SET_LOOP = 50,
    RXOP_LOOP_CONTINUE = 51,
    RXOP_DOT_LOOP = 52,
    RXOP_WORD_BOUNDARY_UNICODE = 53,
    RXOP_END_ANCHOR_UNIX = 54,
    RXOP_LINE_END_UNIX = 55
};

inline int64_t rxBuild(int32_t type, int32_t operand) {
    return (int64_t)(((uint32_t)type << 24) | ((uint32_t)operand & 0xFFFFFF));
}
inline int32_t rxType(int64_t op) { return (int32_t)(((uint32_t)op) >> 24); }
inline int32_t rxOperand(int64_t op) { return (int32_t)((uint32_t)op & 0xFFFFFF); }

// Start types: how find() picks candidate positions.
enum { RX_START_NONE = 0, RX_START_CHAR = 1, RX_START_SET = 2, RX_START_INPUT = 3,
       RX_START_LINE = 4, RX_START_STRING = 5 };

// Static set numbers.
enum { RX_SET_WORD = 1, RX_SET_SPACE = 4, RX_SET_GC_NORMAL = 5, RX_SET_GC_EXTEND = 6,
       RX_SET_GC_CONTROL = 7, RX_SET_GC_L = 8, RX_SET_GC_LV = 9, RX_SET_GC_LVT = 10,
       RX_SET_GC_V = 11, RX_SET_GC_T = 12, RX_SET_COUNT = 13 };

// Which of U+0000..U+00FF a set holds.
struct Regex8BitSet {
    uint32_t bits[8];
    void clear() { for (uint32_t& w : bits) w = 0; }
    void add(UChar32 c) { bits[c >> 5] |= 1u << (c & 31); }
    bool contains(UChar32 c) const { return (bits[c >> 5] >> (c & 31)) & 1u; }
};

ORV_NAMESPACE_END

#endif
