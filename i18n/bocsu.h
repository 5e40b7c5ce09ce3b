/*
 * Identical-level encoding: code points written as differences from a moving anchor, so that
 * text in one script costs about a byte per character while byte order stays code point order.
 * Every byte is 0x03 or above, so the run never contains a key's separators or terminator.
 * Each length class owns its own range of lead bytes (the differences are taken relative to the
 * start of their class), which keeps the classes from overlapping.
 */
#ifndef BOCSU_H
#define BOCSU_H

#include "utypes.h"

/** Most bytes one UTF-16 unit can take in an identical-level run. */
#define BOCSU_MAX_BYTES_PER_UNIT 4

/** Writes the difference `diff` at `p`; returns the position after it (at most 4 bytes). */
ORV_CAPI uint8_t* u_writeDiff(int32_t diff, uint8_t* p);

/**
 * Writes the run of `length` units of `s` (surrogate pairs combined) at `p`, which must have
 * room for BOCSU_MAX_BYTES_PER_UNIT × length bytes; returns the number of bytes written.
 */
ORV_CAPI int32_t u_writeIdenticalLevelRun(const UChar* s, int32_t length, uint8_t* p);

/** Writes code point `c` as it follows `prev` in a run; returns its length (1 to 4 bytes). */
ORV_CAPI int32_t u_writeIdenticalLevelRunTwoChars(UChar32 prev, UChar32 c, uint8_t* p);

#endif
