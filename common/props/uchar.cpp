// Character properties over the generated tables: one trie lookup gives a code point's row,
// whose packed fields answer every enumerated and binary property (uprops_impl.h describes the
// layout). Range enumeration walks the trie block by block and steps over uniform blocks, so
// that building a set for a property touches only the blocks where values change.
#include "uchar.h"

#include "uprops_layout.h"

// Point queries fetch one row of packed words for a code point and decode a field from it, while
// range queries hand a row-decoding function to walk(), which merges neighbours with equal results
// and calls back once per range. Both routes share the same field decoders, so a lookup and an
// enumeration of one property agree. Filtering enumerations turn each row into 0 or 1 and pass
// through a small forwarder that drops the 0 ranges. The functions hold no mutable state of their
// own and need no particular call order; their data is the generated tables, whose layout and
// indexes must match the constants used here.
ORV_NAMESPACE_BEGIN
namespace uprops {

namespace {

// The trie yields a row number, not a word offset, hence the multiplication. Code points with the
// same row number share one row.
inline const uint32_t* row(UChar32 c) { return kRows + kRowTrie.get(c) * kRowWords; }

// Shifts before masking, so f.mask is the right-aligned mask: with shift 4 and mask 0xF, the word
// 0x5A3 gives 0xA.
inline uint32_t field(const uint32_t* row, const FieldSpec& f) {
    return (row[f.word] >> f.shift) & f.mask;
}

// Skips field() and masks word 0 directly, which holds only while kGc sits in word 0 with shift 0.
// The other uses of row[0] & kGc.mask in this file depend on the same placement.
inline uint32_t category(UChar32 c) { return row(c)[0] & kGc.mask; }

inline bool isCategory(UChar32 c, uint32_t mask) { return (U_MASK(category(c)) & mask) != 0; }

// Binary properties take two steps: the row holds only the number of a bit set, and the property's
// bit is read from that set. Rows with the same combination can thus share a set. The caller must
// have checked which with isBinary(), since it indexes kBinaryFields directly.
inline bool rowHasBinary(const uint32_t* row, int32_t which) {
    const uint32_t* set = kBinarySets + field(row, kBinarySet) * kBinaryWords;
    const FieldSpec& f = kBinaryFields[which];
    return ((set[f.word] >> f.shift) & 1) != 0;
}

inline bool hasBinary(UChar32 c, int32_t which) { return rowHasBinary(row(c), which); }

/** An enumerated property: its field and its largest value. */
struct IntProperty {
    // Points at the field's layout description, so that the generic functions can decode any
    // property of the table.
    const FieldSpec* field;
    // Inclusive, hence COUNT - 1 in the table; u_getIntPropertyMaxValue returns it unchanged.
    int32_t maxValue;
};

// Indexed by property - UCHAR_INT_START; keep in sync with UProperty.
const IntProperty kIntProperties[UCHAR_INT_LIMIT - UCHAR_INT_START] = {
    {&kBc, U_BC_COUNT - 1},
    {&kBlk, UBLOCK_COUNT - 1},
    {&kCcc, 254},
    {&kDt, U_DT_COUNT - 1},
    {&kEa, U_EA_COUNT - 1},
    {&kGc, U_CHAR_CATEGORY_COUNT - 1},
    {&kJg, U_JG_COUNT - 1},
    {&kJt, U_JT_COUNT - 1},
    {&kLb, U_LB_COUNT - 1},
    {&kNt, U_NT_COUNT - 1},
    {&kSc, USCRIPT_CODE_LIMIT - 1},
    {&kHst, U_HST_COUNT - 1},
    {&kNfdQc, 1},
    {&kNfkdQc, 1},
    {&kNfcQc, 2},
    {&kNfkcQc, 2},
    {&kLccc, 254},
    {&kTccc, 254},
    {&kGcb, U_GCB_COUNT - 1},
    {&kSb, U_SB_COUNT - 1},
    {&kWb, U_WB_COUNT - 1},
    {&kBpt, U_BPT_COUNT - 1},
    {&kInpc, U_INPC_COUNT - 1},
    {&kInsc, U_INSC_COUNT - 1},
    {&kVo, U_VO_COUNT - 1},
};

inline bool isBinary(int32_t which) { return which >= 0 && which < UCHAR_BINARY_LIMIT; }
// Guards indexing of kIntProperties: UCHAR_SCRIPT, 0x100A, becomes index 10, the kSc entry.
inline bool isInt(int32_t which) { return which >= UCHAR_INT_START && which < UCHAR_INT_LIMIT; }

int32_t ageValue(const uint32_t* row) {
    uint32_t i = field(row, kAge);
    return (kAges[2 * i] << 8) | kAges[2 * i + 1];
}

/** Finds c among n sorted (code, value) pairs; returns the value or -1. */
UChar32 findPair(const uint32_t* pairs, int32_t n, UChar32 c) {
    int32_t lo = 0, hi = n;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        UChar32 key = static_cast<UChar32>(pairs[2 * mid]);
        if (key == c) return static_cast<UChar32>(pairs[2 * mid + 1]);
        if (key < c) lo = mid + 1; else hi = mid;
    }
    return -1;
}

/**
 * Calls fn with the maximal ranges of equal value(row). The value of a uniform data block is
 * read once; a uniform stage-2 block covers 2048 code points with one read.
 */
template <typename ValueFn>
void walk(ValueFn value, UPropertyRangeFn* fn, const void* context) {
    // Seeds current with the value of U+0000, so the first step() finds no change and no empty
    // range [0, 0) is reported.
    const Trie<uint16_t>& t = kRowTrie;
    UChar32 start = 0;
    int32_t current = value(kRows + t.data[t.index[0] << 5] * kRowWords);
    // Reports the pending range only once a different value turns up at c, which becomes its
    // exclusive limit. Comparing values and not row numbers keeps a range whole when rows differ
    // only in other properties. A false result means the callback asked to stop.
    auto step = [&](UChar32 c, uint16_t rowIndex) -> bool {
        int32_t v = value(kRows + rowIndex * kRowWords);
        if (v == current) return true;
        if (!fn(context, start, c, current)) return false;
        start = c;
        current = v;
        return true;
    };
    // Blocks numbered below uniformBlocks hold one row number throughout, so their first entry
    // stands for all 32 code points.
    auto dataBlock = [&](UChar32 c0, uint32_t block) -> bool {
        const uint16_t* d = t.data + (block << 5);
        if (block < static_cast<uint32_t>(t.uniformBlocks)) return step(c0, d[0]);
        for (int32_t i = 0; i < 32; ++i) {
            if (!step(c0 + i, d[i])) return false;
        }
        return true;
    };
    // The start of the index maps BMP blocks directly: entry b covers 32 code points from b << 5,
    // so b = 2 starts at U+0040.
    for (int32_t b = 0; b < kBmpIndexLength; ++b) {
        if (!dataBlock(b << 5, t.index[b])) return;
    }
    // Supplementary code points need one more level. Each stage-1 entry covers 2048 of them (k = 1
    // starts at U+10800) and gives the position, in the same index array, of 64 entries for blocks
    // of 32.
    for (int32_t k = 0; k < kStage1Length; ++k) {
        UChar32 c0 = 0x10000 + (k << 11);
        int32_t s2 = t.index[kBmpIndexLength + k];
        // A stage-2 position below this limit marks a uniform stretch, so the first row of its
        // first data block decides for all 2048 code points.
        if (s2 < t.uniformStage2Limit) {
            if (!step(c0, t.data[t.index[s2] << 5])) return;
            continue;
        }
        for (int32_t j = 0; j < 64; ++j) {
            if (!dataBlock(c0 + (j << 5), t.index[s2 + j])) return;
        }
    }
    // The last range has no following change to trigger it, so it is reported here. Its result can
    // be ignored as nothing is left to stop; the early returns above skip this call.
    fn(context, start, 0x110000, current);
}

/** Forwards only the ranges of walk(match) whose value is 1, reporting `reported`. */
struct MatchForwarder {
    UPropertyRangeFn* fn;
    const void* context;
    int32_t reported;
};

// Returning TRUE for a non-matching range keeps the walk going; FALSE would end it. Since walk()
// sees only 0 and 1, neighbouring matches with different underlying values arrive as one range.
UBool forwardMatches(const void* context, UChar32 start, UChar32 limit, int32_t value) {
    auto* f = static_cast<const MatchForwarder*>(context);
    if (value == 0) return TRUE;
    return f->fn(f->context, start, limit, f->reported);
}

// Adapts the category callback, which takes a UCharCategory, to the int32_t signature walk()
// calls. It can live on the caller's stack because walk() finishes before returning.
struct CharTypeForwarder {
    UCharEnumTypeRange* fn;
    const void* context;
};

UBool forwardCharTypes(const void* context, UChar32 start, UChar32 limit, int32_t value) {
    auto* f = static_cast<const CharTypeForwarder*>(context);
    return f->fn(f->context, start, limit, static_cast<UCharCategory>(value));
}

}  // namespace

// Makes the row lookup reachable outside the unnamed namespace, so that several fields can be read
// from one trie lookup.
const uint32_t* rowOf(UChar32 c) { return row(c); }

// Set 0 means there is no separate extension list, and the Script value alone decides. Otherwise
// the scripts of a set lie between its offset and the next one, so kScxOffsets needs a closing
// entry after the last set.
bool scxContains(const uint32_t* row, int32_t script) {
    uint32_t set = field(row, kScx);
    if (set == 0) return static_cast<int32_t>(field(row, kSc)) == script;
    for (int32_t i = kScxOffsets[set]; i < kScxOffsets[set + 1]; ++i) {
        if (kScxScripts[i] == script) return true;
    }
    return false;
}

}  // namespace uprops
ORV_NAMESPACE_END

using namespace orv::uprops;

ORV_CAPI int8_t u_charType(UChar32 c) { return static_cast<int8_t>(category(c)); }

ORV_CAPI void u_enumCharTypes(UCharEnumTypeRange* enumRange, const void* context) {
    if (enumRange == nullptr) return;
    CharTypeForwarder f = {enumRange, context};
    walk([](const uint32_t* row) { return static_cast<int32_t>(row[0] & kGc.mask); },
         forwardCharTypes, &f);
}

ORV_CAPI uint8_t u_getCombiningClass(UChar32 c) {
    return static_cast<uint8_t>(field(row(c), kCcc));
}

ORV_CAPI UCharDirection u_charDirection(UChar32 c) {
    return static_cast<UCharDirection>(field(row(c), kBc));
}

ORV_CAPI UBlockCode ublock_getCode(UChar32 c) {
    return static_cast<UBlockCode>(field(row(c), kBlk));
}

ORV_CAPI UBool u_hasBinaryProperty(UChar32 c, UProperty which) {
    // The range check must come first: it keeps a non-binary property number from indexing
    // kBinaryFields.
    return isBinary(which) && hasBinary(c, which);
}

ORV_CAPI int32_t u_getIntPropertyValue(UChar32 c, UProperty which) {
    if (isBinary(which)) return hasBinary(c, which) ? 1 : 0;
    if (isInt(which)) {
        return static_cast<int32_t>(field(row(c), *kIntProperties[which - UCHAR_INT_START].field));
    }
    if (which == UCHAR_GENERAL_CATEGORY_MASK) return static_cast<int32_t>(U_MASK(category(c)));
    // Unsupported properties share the result 0 with real values, so callers can't tell them apart
    // by this result.
    return 0;
}

ORV_CAPI int32_t u_getIntPropertyMinValue(UProperty which) { return 0; }

ORV_CAPI int32_t u_getIntPropertyMaxValue(UProperty which) {
    if (isBinary(which)) return 1;
    if (isInt(which)) return kIntProperties[which - UCHAR_INT_START].maxValue;
    return -1;
}

ORV_CAPI void uprv_enumPropertyRanges(UProperty which, UPropertyRangeFn* fn, const void* context,
                                      UErrorCode* status) {
    // A failure already in status makes the call do nothing, so calls can be chained and checked
    // once at the end.
    if (status == nullptr || U_FAILURE(*status)) return;
    if (fn == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (isBinary(which)) {
        walk([which](const uint32_t* row) { return rowHasBinary(row, which) ? 1 : 0; }, fn, context);
    } else if (isInt(which)) {
        const FieldSpec f = *kIntProperties[which - UCHAR_INT_START].field;
        walk([f](const uint32_t* row) { return static_cast<int32_t>(field(row, f)); }, fn, context);
    } else if (which == UCHAR_GENERAL_CATEGORY_MASK) {
        walk([](const uint32_t* row) { return static_cast<int32_t>(U_MASK(row[0] & kGc.mask)); },
             fn, context);
    } else if (which == UCHAR_AGE) {
        walk(ageValue, fn, context);
    } else {
        *status = U_ERR_ILLEGAL_ARGUMENT;
    }
}

ORV_CAPI void uprv_enumPropertyValueRanges(UProperty which, int32_t value, UPropertyRangeFn* fn,
                                           const void* context, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (fn == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    MatchForwarder f = {fn, context, value};
    if (isBinary(which)) {
        // Any non-zero value asks for code points that have the property, yet fn still receives
        // the original number: 5 matches like 1 and is reported as 5.
        const bool want = value != 0;
        walk([which, want](const uint32_t* row) { return rowHasBinary(row, which) == want ? 1 : 0; },
             forwardMatches, &f);
    } else if (isInt(which)) {
        const FieldSpec fs = *kIntProperties[which - UCHAR_INT_START].field;
        walk([fs, value](const uint32_t* row) {
            return static_cast<int32_t>(field(row, fs)) == value ? 1 : 0;
        }, forwardMatches, &f);
    } else if (which == UCHAR_GENERAL_CATEGORY_MASK) {
        // Here value is a set of category bits. U_GC_LU_MASK | U_GC_LL_MASK is 6 and matches both
        // cases of letters, with adjoining ones merged into one range.
        const uint32_t mask = static_cast<uint32_t>(value);
        walk([mask](const uint32_t* row) { return (U_MASK(row[0] & kGc.mask) & mask) ? 1 : 0; },
             forwardMatches, &f);
    } else if (which == UCHAR_SCRIPT_EXTENSIONS) {
        walk([value](const uint32_t* row) { return scxContains(row, value) ? 1 : 0; },
             forwardMatches, &f);
    } else if (which == UCHAR_AGE) {
        // Unassigned code points (age 0) are never "assigned by" a version.
        walk([value](const uint32_t* row) {
            int32_t a = ageValue(row);
            return a != 0 && a <= value ? 1 : 0;
        }, forwardMatches, &f);
    } else {
        *status = U_ERR_ILLEGAL_ARGUMENT;
    }
}

ORV_CAPI void uprv_enumNumericValueRanges(double value, UPropertyRangeFn* fn, const void* context,
                                          UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (fn == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    int32_t index = -1;
    // Starts at 1 because index 0 means "no numeric value". The comparison is exact double
    // equality, so a NaN matches nothing.
    for (int32_t i = 1; i < kNumericValueCount; ++i) {
        if (kNumericValues[i] == value) index = i;
    }
    // An unknown value is not an error: fn is not called and status stays as it was.
    if (index < 0) return;  // no code point has this value
    MatchForwarder f = {fn, context, 1};
    // Comparing table indexes avoids a floating-point comparison for each row.
    walk([index](const uint32_t* row) { return static_cast<int32_t>(field(row, kNv)) == index ? 1 : 0; },
         forwardMatches, &f);
}

// -- predicates ---------------------------------------------------------------------------------

ORV_CAPI UBool u_isalpha(UChar32 c) { return isCategory(c, U_GC_L_MASK); }
ORV_CAPI UBool u_isdigit(UChar32 c) { return category(c) == U_DECIMAL_DIGIT_NUMBER; }
// Accepts decimal digits of every script through u_isdigit, not just ASCII ones.
ORV_CAPI UBool u_isxdigit(UChar32 c) { return u_isdigit(c) || hasBinary(c, UCHAR_HEX_DIGIT); }
ORV_CAPI UBool u_isalnum(UChar32 c) { return isCategory(c, U_GC_L_MASK | U_GC_ND_MASK); }
ORV_CAPI UBool u_ispunct(UChar32 c) { return isCategory(c, U_GC_P_MASK); }

// Reads the row once for both tests. Format and private-use characters pass, as only Cc, Cs and Cn
// are excluded.
ORV_CAPI UBool u_isgraph(UChar32 c) {
    const uint32_t* r = row(c);
    return !rowHasBinary(r, UCHAR_WHITE_SPACE) &&
           (U_MASK(r[0] & kGc.mask) & (U_GC_CC_MASK | U_GC_CS_MASK | U_GC_CN_MASK)) == 0;
}

// TAB is tested by number because its category is Cc, not Zs.
ORV_CAPI UBool u_isblank(UChar32 c) { return c == 0x09 || category(c) == U_SPACE_SEPARATOR; }

ORV_CAPI UBool u_isprint(UChar32 c) {
    // The final category test rejects TAB, which u_isblank lets through.
    return (u_isgraph(c) || u_isblank(c)) && category(c) != U_CONTROL_CHAR;
}

ORV_CAPI UBool u_iscntrl(UChar32 c) { return category(c) == U_CONTROL_CHAR; }

ORV_CAPI UBool u_isspace(UChar32 c) {
    // These four separators lack the White_Space property, so they are added by number.
    return (c >= 0x1C && c <= 0x1F) || hasBinary(c, UCHAR_WHITE_SPACE);
}

ORV_CAPI UBool u_isWhitespace(UChar32 c) {
    // These controls have category Cc and would fail the Z test below. U+0085 is not listed, so it
    // gives FALSE here although it has White_Space.
    if ((c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F)) return TRUE;
    return isCategory(c, U_GC_Z_MASK) && c != 0xA0 && c != 0x2007 && c != 0x202F;
}

ORV_CAPI UBool u_isUWhiteSpace(UChar32 c) { return hasBinary(c, UCHAR_WHITE_SPACE); }

ORV_CAPI UBool u_isIDIgnorable(UChar32 c) {
    // Settles everything up to U+009F by number, without a table lookup; the whitespace controls
    // U+0009..U+000D and U+001C..U+001F are left out. Above that, only format characters count,
    // such as U+00AD.
    if (c <= 0x9F) return c <= 0x08 || (c >= 0x0E && c <= 0x1B) || c >= 0x7F;
    return category(c) == U_FORMAT_CHAR;
}

ORV_CAPI UBool u_isIDStart(UChar32 c) { return isCategory(c, U_GC_L_MASK | U_GC_NL_MASK); }

ORV_CAPI UBool u_isIDPart(UChar32 c) {
    return isCategory(c, U_GC_L_MASK | U_GC_NL_MASK | U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ND_MASK |
                             U_GC_PC_MASK) ||
           u_isIDIgnorable(c);
}

ORV_CAPI UBool u_isJavaIDStart(UChar32 c) {
    return isCategory(c, U_GC_L_MASK | U_GC_NL_MASK | U_GC_SC_MASK | U_GC_PC_MASK);
}

ORV_CAPI UBool u_isJavaIDPart(UChar32 c) {
    return isCategory(c, U_GC_L_MASK | U_GC_SC_MASK | U_GC_PC_MASK | U_GC_ND_MASK | U_GC_NL_MASK |
                             U_GC_MC_MASK | U_GC_MN_MASK) ||
           u_isIDIgnorable(c);
}

ORV_CAPI UBool u_isupper(UChar32 c) { return category(c) == U_UPPERCASE_LETTER; }
ORV_CAPI UBool u_islower(UChar32 c) { return category(c) == U_LOWERCASE_LETTER; }
ORV_CAPI UBool u_istitle(UChar32 c) { return category(c) == U_TITLECASE_LETTER; }
ORV_CAPI UBool u_isdefined(UChar32 c) { return category(c) != U_UNASSIGNED; }

ORV_CAPI UBool u_isbase(UChar32 c) {
    return isCategory(c, U_GC_L_MASK | U_GC_N_MASK | U_GC_MC_MASK | U_GC_ME_MASK);
}

ORV_CAPI UBool u_isMirrored(UChar32 c) { return hasBinary(c, UCHAR_BIDI_MIRRORED); }
ORV_CAPI UBool u_isUAlphabetic(UChar32 c) { return hasBinary(c, UCHAR_ALPHABETIC); }
ORV_CAPI UBool u_isULowercase(UChar32 c) { return hasBinary(c, UCHAR_LOWERCASE); }
ORV_CAPI UBool u_isUUppercase(UChar32 c) { return hasBinary(c, UCHAR_UPPERCASE); }

// -- digits and numbers -------------------------------------------------------------------------

ORV_CAPI double u_getNumericValue(UChar32 c) {
    uint32_t i = field(row(c), kNv);
    // Index 0 is the marker for "none", so kNumericValues[0] is not read as a value.
    return i == 0 ? U_NO_NUMERIC_VALUE : kNumericValues[i];
}

ORV_CAPI int32_t u_charDigitValue(UChar32 c) {
    const uint32_t* r = row(c);
    // The type test must precede the conversion, because other numeric types may hold fractions or
    // large numbers. U+0663 gives 3, while superscript two, of type Digit, gives -1.
    if (field(r, kNt) != U_NT_DECIMAL) return -1;
    return static_cast<int32_t>(kNumericValues[field(r, kNv)]);
}

ORV_CAPI int32_t u_digit(UChar32 c, int8_t radix) {
    // 36 is the most that ten digits and 26 letters can express.
    if (radix < 2 || radix > 36) return -1;
    int32_t v = u_charDigitValue(c);
    // Letters are tried only when c is no decimal digit. For f, 0x66 - 0x61 + 10 is 15, which the
    // final check accepts in radix 16 and turns into -1 in radix 10.
    if (v < 0) {
        if (c >= 0x61 && c <= 0x7A) v = c - 0x61 + 10;
        else if (c >= 0x41 && c <= 0x5A) v = c - 0x41 + 10;
        else if (c >= 0xFF41 && c <= 0xFF5A) v = c - 0xFF41 + 10;
        else if (c >= 0xFF21 && c <= 0xFF3A) v = c - 0xFF21 + 10;
    }
    return v >= 0 && v < radix ? v : -1;
}

ORV_CAPI UChar32 u_forDigit(int32_t digit, int8_t radix) {
    // The error result 0 can't be confused with digit zero, which gives 0x30.
    if (radix < 2 || radix > 36 || digit < 0 || digit >= radix) return 0;
    return digit < 10 ? 0x30 + digit : 0x61 + digit - 10;
}

// -- bidi, age, version -------------------------------------------------------------------------

ORV_CAPI UChar32 u_charMirror(UChar32 c) {
    // Skips the search for the many characters that are not mirrored. Some mirrored ones, such as
    // U+2211, have no counterpart in the pairs and come back unchanged.
    if (!hasBinary(c, UCHAR_BIDI_MIRRORED)) return c;
    UChar32 m = findPair(kMirrorPairs, kMirrorPairCount, c);
    return m < 0 ? c : m;
}

ORV_CAPI UChar32 u_getBidiPairedBracket(UChar32 c) {
    // The bracket type is the cheap first test; only opening and closing brackets reach the
    // search.
    if (field(row(c), kBpt) == U_BPT_NONE) return c;
    UChar32 m = findPair(kBracketPairs, kBracketPairCount, c);
    return m < 0 ? c : m;
}

// Writes four elements, the last two zero because the table keeps only major and minor. A null
// array is ignored.
ORV_CAPI void u_charAge(UChar32 c, UVersionInfo versionArray) {
    if (versionArray == nullptr) return;
    uint32_t i = field(row(c), kAge);
    versionArray[0] = kAges[2 * i];
    versionArray[1] = kAges[2 * i + 1];
    versionArray[2] = versionArray[3] = 0;
}

ORV_CAPI void u_getUnicodeVersion(UVersionInfo versionArray) {
    if (versionArray == nullptr) return;
    for (int i = 0; i < 4; ++i) versionArray[i] = kUnicodeVersion[i];
}
