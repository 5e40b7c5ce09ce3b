// Weight allocation between two neighbouring weights of the root order.
//
// A weight is a 32-bit value of up to four bytes, left-aligned; its length is the position
// (1-4) of its last non-zero byte. Tailored bytes run from 0x04 to a level's maximum byte, so
// the weights strictly between two limits form at most seven ranges: the tails above the lower
// limit, one middle range of single-byte-prefix weights, and the heads below the upper limit.
// ucol_allocWeights picks the shortest ranges that hold n weights (lengthening ranges only
// when the shorter ones are too small), and ucol_nextWeight hands them out in order.
#ifndef UCOL_WGT_H
#define UCOL_WGT_H

#include "utypes.h"

typedef struct WeightRange {
    uint32_t start, end;
    int32_t length, count;
    int32_t length2;
    uint32_t count2;
} WeightRange;

/**
 * Fills `ranges` (room for 7) with ranges holding at least n weights strictly between the
 * limits, sorted ascending; returns their number, 0 when there is no room.
 */
ORV_CAPI int32_t ucol_allocWeights(uint32_t lowerLimit, uint32_t upperLimit, uint32_t n, uint32_t maxByte,
                                   WeightRange ranges[7]);

/** The next weight of the ranges (consuming it), 0xFFFFFFFF when none is left. */
ORV_CAPI uint32_t ucol_nextWeight(WeightRange ranges[], int32_t* rangeCount);

#endif
