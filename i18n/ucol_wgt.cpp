// Weight allocation (see ucol_wgt.h). Byte i (1-4) of a weight sits at bits 31-24 down to
// 7-0; each byte position offers countBytes = maxByte - 3 tailored values (0x04..maxByte).
#include "ucol_wgt.h"

#include <stdlib.h>
#include <string.h>

namespace {

// The position of the last non-zero byte: 0x20500000 has length 2. A weight of 0 counts as length
// 1.
inline int32_t lengthOfWeight(uint32_t w) {
    if ((w & 0xFFFFFF) == 0) return 1;
    if ((w & 0xFFFF) == 0) return 2;
    if ((w & 0xFF) == 0) return 3;
    return 4;
}

// Zeroes the bytes after position `length`, which must be at least 1, since length 0 would shift
// by 32 bits.
inline uint32_t truncateWeight(uint32_t w, int32_t length) {
    return length >= 4 ? w : w & (0xFFFFFFFFu << (8 * (4 - length)));
}

inline uint32_t getWeightByte(uint32_t w, int32_t i) { return (w >> (8 * (4 - i))) & 0xFF; }

inline uint32_t setWeightByte(uint32_t w, int32_t i, uint32_t b) {
    uint32_t shift = 8 * (4 - i);
    return (w & ~(0xFFu << shift)) | (b << shift);
}

// Writes `trail` at position `length` and zeroes what follows; the bytes before it stay.
inline uint32_t setWeightTrail(uint32_t w, int32_t length, uint32_t trail) {
    uint32_t shift = 8 * (4 - length);
    return (w & (0xFFFFFF00u << shift)) | (trail << shift);
}

// The next weight of the same length, carrying leftwards: with maxByte 0xFF, 0x20FF0000 at length
// 2 becomes 0x21040000.
inline uint32_t incWeight(uint32_t w, int32_t length, uint32_t maxByte) {
    for (;;) {
        uint32_t b = getWeightByte(w, length);
        if (b < maxByte) return setWeightByte(w, length, b + 1);
        // Roll over: this byte restarts at the lowest tailored byte and the one before grows.
        w = setWeightByte(w, length, 0x04);
        --length;
        if (length == 0) return w;  // cannot happen for limits below the maximum
    }
}

// Keeps byte positions 1..length-1 and sets the trail byte, then the bytes after it to maxByte.
void lengthenRange(WeightRange* r, uint32_t maxByte, uint32_t countBytes) {
    // Only length2 and count2 change; `length` and `count` keep describing the range before
    // lengthening. With maxByte 0xFF, 0x20050000..0x20070000 (3 weights) becomes
    // 0x20050400..0x2007FF00 (3 * 252 = 756).
    int32_t length = r->length2 + 1;
    r->start = setWeightTrail(r->start, length, 0x04);
    r->end = setWeightTrail(r->end, length, maxByte);
    r->count2 *= countBytes;
    r->length2 = length;
}

// Compares instead of subtracting, because the difference of two unsigned 32-bit weights may not
// fit an int.
int compareRanges(const void* left, const void* right) {
    uint32_t l = ((const WeightRange*)left)->start, r = ((const WeightRange*)right)->start;
    return l < r ? -1 : l > r ? 1 : 0;
}

uint32_t powerOf(uint32_t base, int32_t exponent) {
    uint32_t p = 1;
    while (exponent-- > 0) p *= base;
    return p;
}

}  // namespace

// Works in three stages: build the candidate ranges between the limits, reject the request if even
// four-byte weights cannot hold n, then choose or lengthen ranges until they do. The result may
// hold more than n weights.
ORV_CAPI int32_t ucol_allocWeights(uint32_t lowerLimit, uint32_t upperLimit, uint32_t n, uint32_t maxByte,
                                   WeightRange ranges[7]) {
    if (ranges == nullptr || n == 0 || maxByte < 0x05 || maxByte > 0xFF) return 0;
    const uint32_t countBytes = maxByte - 3;
    const int32_t lowerLength = lengthOfWeight(lowerLimit);
    const int32_t upperLength = lengthOfWeight(upperLimit);
    if (lowerLimit >= upperLimit) return 0;
    // A lower limit that is a prefix of the upper one leaves no room: between 0x20000000 and
    // 0x20500000, a weight such as 0x20400000 would itself extend the lower limit.
    if (lowerLength < upperLength && lowerLimit == truncateWeight(upperLimit, lowerLength)) return 0;

    // The arrays are indexed by weight length; entries 0 and 1 stay unused.
    WeightRange lower[5], upper[5], middle;
    memset(lower, 0, sizeof lower);
    memset(upper, 0, sizeof upper);
    memset(&middle, 0, sizeof middle);

    // Collects the tails above the lower limit, longest first. For 0x20500000 and maxByte 0xFF,
    // length 2 gives 0x20510000..0x20FF0000 (175 weights), and w ends as 0x20000000, so the middle
    // starts at 0x21000000.
    uint32_t w = lowerLimit;
    for (int32_t length = lowerLength; length >= 2; --length) {
        uint32_t b = getWeightByte(w, length);
        if (b < maxByte) {
            lower[length].start = incWeight(w, length, maxByte);
            lower[length].end = setWeightByte(w, length, maxByte);
            lower[length].length = length;
            lower[length].count = (int32_t)(maxByte - b);
        }
        w = truncateWeight(w, length - 1);
    }
    middle.start = w + 0x01000000;

    // The mirror image for the upper limit: 0x23060000 gives the head 0x23040000..0x23050000 (2
    // weights) and a middle end of 0x22000000. A byte of 0x04 has no tailored value below it, so
    // it adds no head.
    w = upperLimit;
    for (int32_t length = upperLength; length >= 2; --length) {
        uint32_t b = getWeightByte(w, length);
        if (b > 0x04) {
            upper[length].start = setWeightByte(w, length, 0x04);
            upper[length].end = setWeightByte(w, length, b - 1);
            upper[length].length = length;
            upper[length].count = (int32_t)(b - 0x04);
        }
        w = truncateWeight(w, length - 1);
    }
    middle.end = w - 0x01000000;
    middle.length = 1;

    // The middle range may be empty; then neighbouring tails and heads of one length may meet.
    if (middle.end >= middle.start && w >= 0x01000000 && (middle.start & 0xFF000000) != 0) {
        middle.count = (int32_t)((middle.end - middle.start) >> 24) + 1;
    } else {
        middle.count = 0;
        // Tries the longest length first. Limits 0x20500000 and 0x20600000 give the tail
        // 0x2051..0x20FF and the head 0x2004..0x205F, which overlap; their common part
        // 0x2051..0x205F (15 weights) is kept in `lower`. After a merge the shorter ranges are
        // dropped, as they would lie outside the limits.
        for (int32_t length = 4; length >= 2; --length) {
            if (lower[length].count > 0 && upper[length].count > 0) {
                uint32_t start = upper[length].start;
                uint32_t end = lower[length].end;
                if (end >= start || incWeight(end, length, maxByte) == start) {
                    start = lower[length].start;
                    end = lower[length].end = upper[length].end;
                    // Counts across a lead byte too: 0x2051..0x2105 with maxByte 0xFF is 5 - 0x51
                    // + 1 + 252 = 177 weights.
                    lower[length].count = (int32_t)(getWeightByte(end, length) - getWeightByte(start, length) + 1 +
                                                    countBytes * (getWeightByte(end, length - 1) -
                                                                  getWeightByte(start, length - 1)));
                    upper[length].count = 0;
                    while (--length >= 2) lower[length].count = upper[length].count = 0;
                    break;
                }
            }
        }
    }

    // Shortest ranges go first. The selection loop relies on this order: ranges[0] gives the
    // minimum length, and equal lengths are neighbours.
    int32_t rangeCount = 0;
    if (middle.count > 0) ranges[rangeCount++] = middle;
    for (int32_t length = 2; length <= 4; ++length) {
        if (upper[length].count > 0) ranges[rangeCount++] = upper[length];
        if (lower[length].count > 0) ranges[rangeCount++] = lower[length];
    }
    if (rangeCount == 0) return 0;

    // Counts what each range would hold at four bytes. Checking this first guarantees that the
    // loop below ends without lengthening past four bytes.
    uint64_t capacity = 0;
    for (int32_t i = 0; i < rangeCount; ++i) {
        capacity += (uint64_t)ranges[i].count * powerOf(countBytes, 4 - ranges[i].length);
    }
    if (capacity < n) return 0;

    for (int32_t i = 0; i < rangeCount; ++i) {
        ranges[i].length2 = ranges[i].length;
        ranges[i].count2 = (uint32_t)ranges[i].count;
    }
    for (;;) {
        int32_t minLength = ranges[0].length2;
        uint64_t count = 0;
        for (int32_t i = 0; i < rangeCount; ++i) {
            if (ranges[i].length2 <= minLength + 1) count += ranges[i].count2;
        }
        if (n <= count) {
            // Enough in the two shortest lengths: keep the leading ranges up to n weights.
            uint64_t sum = 0;
            int32_t i = 0;
            while (i < rangeCount && sum < n) sum += ranges[i++].count2;
            rangeCount = i;
            break;
        }
        // Reached when the two shortest lengths are too small but the first range alone suffices
        // with one more byte. For 0x21..0x22, n = 100 and maxByte 0xFF, count2 = 1 and count1 = 1:
        // 0x21 stays short and 0x22 becomes 0x2204..0x22FF.
        if ((uint64_t)n <= (uint64_t)ranges[0].count2 * countBytes) {
            // Split the first range: its first count1 weights stay short, the rest lengthen.
            uint32_t power = powerOf(countBytes, minLength - ranges[0].length);
            uint32_t count2 = (n + power * countBytes - 1) / (power * countBytes);
            uint32_t count1 = (uint32_t)ranges[0].count - count2;
            if (count1 == 0) {
                rangeCount = 1;
                lengthenRange(&ranges[0], maxByte, countBytes);
            } else {
                rangeCount = 2;
                // The old end must be copied before ranges[0].end is overwritten. Any other
                // candidate ranges are discarded here.
                ranges[1].end = ranges[0].end;
                ranges[1].length = ranges[0].length;
                ranges[1].length2 = minLength;
                int32_t i = ranges[0].length;
                uint32_t b = getWeightByte(ranges[0].start, i) + count1 - 1;
                if (b <= maxByte) {
                    ranges[0].end = setWeightByte(ranges[0].start, i, b);
                } else {
                    // A merged range can cross a lead byte, so the excess carries: start 0x2051
                    // with count1 = 176 and maxByte 0xFF gives b = 0x100, hence 0x2104.
                    ranges[0].end = setWeightByte(incWeight(ranges[0].start, i - 1, maxByte), i, b - countBytes);
                }
                // The short part's end covers every weight below it.
                uint32_t end = ranges[0].end;
                for (int32_t j = i + 1; j <= minLength; ++j) {
                    end |= maxByte << (8 * (4 - j));
                }
                ranges[0].end = end;
                ranges[1].start = incWeight(ranges[0].end, minLength, maxByte);
                ranges[0].count = (int32_t)count1;
                ranges[1].count = (int32_t)count2;
                ranges[0].count2 = count1 * power;
                ranges[1].count2 = count2 * power;
                lengthenRange(&ranges[1], maxByte, countBytes);
            }
            break;
        }
        // Neither choice was enough, so every range of the shortest length gains a byte and the
        // choice is made again.
        for (int32_t i = 0; i < rangeCount && ranges[i].length2 == minLength; ++i) {
            lengthenRange(&ranges[i], maxByte, countBytes);
        }
    }
    // Selection went by length, but ucol_nextWeight reads front to back and needs ascending
    // starts. The sort must come before maxByte is stored in the first range.
    if (rangeCount > 1) qsort(ranges, (size_t)rangeCount, sizeof(WeightRange), compareRanges);
    // The first range carries maxByte for ucol_nextWeight.
    ranges[0].count = (int32_t)maxByte;
    return rangeCount;
}

// Consumes the ranges in place, so pass the same array and count that ucol_allocWeights produced.
ORV_CAPI uint32_t ucol_nextWeight(WeightRange ranges[], int32_t* rangeCount) {
    if (ranges == nullptr || rangeCount == nullptr || *rangeCount <= 0) return 0xFFFFFFFF;
    uint32_t maxByte = (uint32_t)ranges[0].count;
    uint32_t weight = ranges[0].start;
    // The last weight of a range removes that range. maxByte was read beforehand and is stored
    // again, because the move overwrites the first entry.
    if (weight == ranges[0].end) {
        if (--*rangeCount > 0) {
            memmove(ranges, ranges + 1, sizeof(WeightRange) * (size_t)*rangeCount);
            ranges[0].count = (int32_t)maxByte;
        }
    } else {
        ranges[0].start = incWeight(weight, ranges[0].length2, maxByte);
    }
    return weight;
}
