// decNumber over arbitrary bytes: the first byte picks the precision (1 to 32) and the rounding
// mode, the rest is one or two numeric strings split at the first ';'. Whatever parses must
// read back identically from its scientific string and to the same value from its engineering
// string, and every operation result must be a well-formed number within the context.
// Limits: inputs over 4 KiB are skipped (long digit strings only exercise the same rounding).
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "decNumber.h"

using namespace orv;

namespace {

typedef decNumberBuffer<40> Number;

void check(bool condition) {
    if (!condition) abort();
}

// Finite results: no leading zero, at most the precision, exponent inside the range.
void checkWellFormed(const decNumber* dn, const decContext& set) {
    check(dn->digits >= 1 && dn->digits <= set.digits);
    for (int32_t i = 0; i < dn->digits; ++i) check(dn->lsu()[i] <= 9);
    if (decNumberIsSpecial(dn)) return;
    check(dn->digits == 1 || dn->lsu()[dn->digits - 1] != 0);
    int64_t etiny = int64_t(set.emin) - (set.digits - 1);
    check(dn->exponent >= etiny);
    if (!decNumberIsZero(dn)) check(int64_t(dn->exponent) + dn->digits - 1 <= set.emax);
}

bool identical(const decNumber* a, const decNumber* b) {
    return a->digits == b->digits && a->exponent == b->exponent && a->bits == b->bits &&
           memcmp(a->lsu(), b->lsu(), size_t(a->digits)) == 0;
}

void roundTrip(const decNumber* dn, const decContext& base) {
    char text[decNumberStringSize(40)];
    decContext set = base;
    Number back;
    decNumberToString(dn, text);
    decNumberFromString(back.get(), text, &set);
    check(identical(dn, back.get()));
    if (decNumberIsSpecial(dn)) return;
    decNumberToEngString(dn, text);
    decNumberFromString(back.get(), text, &set);
    Number cmp;
    decNumberCompare(cmp.get(), dn, back.get(), &set);
    check(decNumberIsZero(cmp.get()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    decContext base;
    decContextDefault(&base, DEC_INIT_BASE);
    base.traps = 0;
    base.digits = 1 + (data[0] & 31);
    base.round = decRounding((data[0] >> 5) % DEC_ROUND_MAX);
    // A private copy so that the sanitizer sees exactly the bytes given.
    std::vector<char> bytes(data + 1, data + size);
    size_t split = 0;
    while (split < bytes.size() && bytes[split] != ';') ++split;
    const char* first = bytes.data();
    size_t firstLength = split;
    const char* second = split < bytes.size() ? bytes.data() + split + 1 : nullptr;
    size_t secondLength = second ? bytes.size() - split - 1 : 0;

    decContext set = base;
    Number a, b, r;
    decNumberFromChars(a.get(), first, firstLength, &set);
    checkWellFormed(a.get(), base);
    if (!(set.status & DEC_Conversion_syntax)) roundTrip(a.get(), base);
    if (second == nullptr) return 0;
    set = base;
    decNumberFromChars(b.get(), second, secondLength, &set);
    checkWellFormed(b.get(), base);
    if (!(set.status & DEC_Conversion_syntax)) roundTrip(b.get(), base);

    typedef decNumber* Binary(decNumber*, const decNumber*, const decNumber*, decContext*);
    typedef decNumber* Unary(decNumber*, const decNumber*, decContext*);
    Binary* binaries[] = {decNumberAdd, decNumberSubtract, decNumberMultiply, decNumberDivide,
                          decNumberCompare, decNumberQuantize, decNumberRescale};
    Unary* unaries[] = {decNumberPlus, decNumberMinus, decNumberAbs, decNumberReduce,
                        decNumberToIntegralValue, decNumberToIntegralExact};
    for (Binary* op : binaries) {
        set = base;
        op(r.get(), a.get(), b.get(), &set);
        checkWellFormed(r.get(), base);
        roundTrip(r.get(), base);
        // In place gives the same result.
        Number in;
        decNumberCopy(in.get(), a.get());
        set = base;
        op(in.get(), in.get(), b.get(), &set);
        check(identical(in.get(), r.get()));
    }
    for (Unary* op : unaries) {
        set = base;
        op(r.get(), a.get(), &set);
        checkWellFormed(r.get(), base);
    }
    set = base;
    decNumberToInt32(a.get(), &set);
    decNumberToUInt32(a.get(), &set);
    decNumberTrim(a.get());
    checkWellFormed(a.get(), base);
    return 0;
}
