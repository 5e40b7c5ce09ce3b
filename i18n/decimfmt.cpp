// DecimalFormat: settings and construction, the pattern parser and printer, affix expansion,
// and the formatting pipeline (number -> DigitList -> multiply and round -> digits, affixes,
// padding). Parsing is in decimfmt_parse.cpp.
#include "decimfmt.h"

#include <math.h>
#include <string.h>

#include "cbuffer.h"
#include "uchar.h"
#include "ucurr.h"
#include "ures.h"
#include "ustring.h"

// Turns numbers into localized text under a format described by a pattern string, and reads and
// prints such patterns. A pattern is parsed into digit limits, grouping, padding, a rounding
// increment and affix patterns; the affixes are then expanded into plain text from the symbols and
// the currency, so formatting just copies them. Formatting takes a digit list through multiplier,
// increment and digit rounding, writes prefix, digits and suffix, and inserts the padding last. A
// change of symbols has to expand the affixes again, because the expanded texts, their field
// offsets and the localized digits are cached in the object.
ORV_NAMESPACE_BEGIN

namespace {

// In a stored affix pattern this mark has a second job: it announces that the next character is an
// item to expand. Mark plus percent stands for the percent symbol, mark plus one to three currency
// signs for a currency name, and two marks for one literal quote. Text without a mark is copied as
// it is.
constexpr UChar kQuote = 0x27;
constexpr UChar kCurrencySign = 0xA4;
constexpr UChar kPatternPercent = 0x25;
constexpr UChar kPatternPerMill = 0x2030;
constexpr UChar kPatternMinus = 0x2D;
constexpr UChar kPatternPlus = 0x2B;
constexpr UChar kPatternDigit = 0x23;
constexpr UChar kPatternZeroDigit = 0x30;
constexpr UChar kPatternSignificantDigit = 0x40;
constexpr UChar kPatternGroupingSeparator = 0x2C;
constexpr UChar kPatternDecimalSeparator = 0x2E;
constexpr UChar kPatternExponent = 0x45;
constexpr UChar kPatternSeparator = 0x3B;
constexpr UChar kPatternPadEscape = 0x2A;
constexpr UChar32 kDefaultPad = 0x20;

// Used when the locale's decimal pattern cannot be loaded, so that a default-constructed format
// still works.
const char16_t kLastResortDecimalPattern[] = u"#0.###;-#0.###";

// Whether `symbol` (non-empty) occurs in `text` at `pos`.
inline bool matchesAt(const UnicodeString& text, int32_t pos, const UnicodeString& symbol) {
    // The test for an empty symbol matters: a localized symbol may be empty, and a match of length
    // 0 would let the pattern parser loop without moving forward. The length check comes before
    // the comparison so that a symbol cut off by the end of the text does not match.
    int32_t n = symbol.length();
    return n > 0 && pos + n <= text.length() && text.compare(pos, n, symbol) == 0;
}

// An empty symbol gives U+FFFF, a noncharacter, so callers have a value to store without reading
// past the end of the string.
inline UChar32 firstCodePoint(const UnicodeString& s) { return s.isEmpty() ? UChar32(0xFFFF) : s.char32At(0); }

// Collects the fields of one formatting call, then hands them on in text order and shifted
// past any padding inserted in front of them. (The base handler model can move only the last
// field, which would leave the others of an iterator, and a prefix field after prefix padding,
// at the wrong place.)
class FieldCollector : public FieldPositionHandler {
public:
    explicit FieldCollector(FieldPositionHandler& target) : target_(target) {}
    // Only a block made by grow() is on the heap; the inline array must not be passed to
    // uprv_free.
    ~FieldCollector() override {
        if (fields_ != inline_) uprv_free(fields_);
    }
    void addAttribute(int32_t id, int32_t start, int32_t limit) override {
        // When the array cannot grow the field is dropped and the failure remembered. The text is
        // still completed, and formatAdjusted turns the flag into a memory error at the end.
        if (count_ == capacity_ && !grow()) {
            failed_ = true;
            return;
        }
        fields_[count_++] = {id, start, limit};
    }
    void shiftLast(int32_t delta) override {
        if (count_ > 0) {
            fields_[count_ - 1].start += delta;
            fields_[count_ - 1].limit += delta;
        }
    }
    // Recording follows the real target, so code that asks before doing extra work gets the same
    // answer through the collector.
    UBool isRecording() const override { return target_.isRecording(); }
    bool failed() const { return failed_; }
    // Moves every field that starts at or after `at` by `delta`, then reports all of them in
    // text order (a field before the ones it contains).
    void flush(int32_t at, int32_t delta) {
        // An insertion sort, cheap for the few fields of one number and stable for equal ones.
        // Fields arrive in the order they are finished: for "1,234" the separator (1..2) is added
        // before the integer (0..5), and sorting puts the integer first. With equal starts the
        // longer field goes first, so a container precedes its content.
        for (int32_t i = 1; i < count_; ++i) {
            Field f = fields_[i];
            int32_t j = i;
            for (; j > 0 && (fields_[j - 1].start > f.start ||
                             (fields_[j - 1].start == f.start && fields_[j - 1].limit < f.limit));
                 --j) {
                fields_[j] = fields_[j - 1];
            }
            fields_[j] = f;
        }
        for (int32_t i = 0; i < count_; ++i) {
            Field f = fields_[i];
            // Fields in front of the insertion point keep their place. With "$5" padded after the
            // prefix to "$xx5", `at` is 1 and `delta` is 2: a currency field at 0..1 stays, and
            // the integer field moves from 1..2 to 3..4.
            if (delta != 0 && f.start >= at) {
                f.start += delta;
                f.limit += delta;
            }
            target_.addAttribute(f.id, f.start, f.limit);
        }
        count_ = 0;
    }

private:
    struct Field {
        int32_t id, start, limit;
    };
    // Doubles the capacity. The old block is released only after the copy, and on failure nothing
    // has changed, so the fields collected so far remain usable.
    bool grow() {
        int32_t n = capacity_ * 2;
        Field* block = static_cast<Field*>(uprv_malloc(sizeof(Field) * size_t(n)));
        if (block == nullptr) return false;
        memcpy(block, fields_, sizeof(Field) * size_t(count_));
        if (fields_ != inline_) uprv_free(fields_);
        fields_ = block;
        capacity_ = n;
        return true;
    }
    FieldPositionHandler& target_;
    // Enough room for ordinary numbers without touching the heap; long grouped numbers, with one
    // field per separator, are what spills over.
    Field inline_[32];
    Field* fields_ = inline_;
    int32_t count_ = 0;
    int32_t capacity_ = 32;
    bool failed_ = false;
};

// 10^k for k = 0..27, each exact in a long double (5^27 < 2^64).
long double exactPowerOfTen(int32_t k) {
    // Multiplying up from 1 stays exact for as long as each power fits the 64-bit mantissa the
    // caller counts on, so no rounding error builds up within the stated range.
    long double p = 1.0L;
    for (int32_t i = 0; i < k; ++i) p *= 10.0L;
    return p;
}

// DigitList::set(double) (15 significant digits, fractional trailing zeros dropped) without the
// C library's conversion, which is most of the cost of formatting a double. The value is
// scaled by an exact power of ten in 64-bit-mantissa arithmetic: the product is off by at most
// 2^-14 for a 15-digit scaled value, so away from a rounding tie it rounds exactly as the
// correctly rounded conversion does. Returns false (nothing set) for values out of the fast
// range and near ties, where the caller takes the general path. Measured: "#,##0.00" of a
// double took 1130 ns through the C library's conversion and takes 290 ns this way (snprintf
// "%.2f" of the same doubles: 240 ns).
bool setFifteenDigits(DigitList& digits, double x) {
    double a = fabs(x);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // Zero and negative zero are below the lower bound and also go to the general path.
    if (!(a >= 1e-13 && a < 1e15)) return false;
    int32_t e10 = int32_t(floor(log10(a)));
    int32_t k = 14 - e10;  // digits after the point that leave 15 significant ones
    // The range check on the value does not make this one redundant: log10 can round up just below
    // 1e15 and give an exponent of 15, hence k = -1, and a slip at the lower end would give k =
    // 28, beyond the exact powers.
    if (k < 0 || k > 27) return false;
    long double scaled = (long double)a * exactPowerOfTen(k);
    long double whole = floorl(scaled);
    long double fraction = scaled - whole;
    // Within a thousandth of a half, the small error of the scaled product could decide the
    // rounding wrongly, so such values are left to the caller's exact conversion.
    if (fabsl(fraction - 0.5L) < 1e-3L) return false;
    int64_t c = int64_t(whole) + (fraction > 0.5L ? 1 : 0);
    if (c < 100000000000000LL || c >= 1000000000000000LL) return false;  // log10 was off by one
    // Only zeros after the decimal point are dropped, which is why the loop also stops at k = 0.
    // For 1234.5, k is 11 and c is 123450000000000; ten zeros go, leaving c = 12345 and k = 1. For
    // 100 the loop stops at c = 100 with k = 0.
    while (k > 0 && c % 10 == 0) {
        c /= 10;
        --k;
    }
    int32_t count = 1;
    for (int64_t t = c; t >= 10; t /= 10) ++count;
    digits.set(c);
    // The decimal point position counts the digits in front of the point: 12345 with k = 1 has
    // five digits, so it is 4 and the value reads 1234.5. It can be negative: 0.00123 gives -2.
    digits.setDecimalAt(count - k);
    // The coefficient was made from the absolute value, so the sign has to be put back after
    // set().
    if (x < 0) digits.setPositive(FALSE);
    return true;
}

// Appends to a string through a small buffer: formatting writes one code point at a time,
// and a string append per digit costs more than the digit itself.
class Sink {
public:
    explicit Sink(UnicodeString& target) : target_(target) {}
    // Flushing on destruction keeps buffered text from being lost. Code that writes to the target
    // directly while a sink is alive has to call flush() first, or the two texts end up in the
    // wrong order.
    ~Sink() { flush(); }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    // Includes the units still in the buffer. Field positions have to be taken from here; the
    // target's own length lags behind until the next flush.
    int32_t length() const { return target_.length() + used_; }
    void append(UChar32 c) {
        // Room for two units is kept free because a code point above U+FFFF takes a surrogate
        // pair, and the pair must not be split over the end of the buffer.
        if (used_ + 2 > kCapacity) flush();
        if (c <= 0xFFFF) {
            buffer_[used_++] = UChar(c);
        } else {
            buffer_[used_++] = U16_LEAD(c);
            buffer_[used_++] = U16_TRAIL(c);
        }
    }
    void append(const UnicodeString& s) {
        // Separators are usually one unit long and go through the buffer like digits. Longer
        // strings are appended straight to the target, after a flush that keeps the order.
        if (s.length() == 1) return append(UChar32(s.charAt(0)));
        flush();
        target_.append(s);
    }
    void flush() {
        if (used_ > 0) target_.append(buffer_, used_);
        used_ = 0;
    }

private:
    static constexpr int32_t kCapacity = 64;
    UnicodeString& target_;
    UChar buffer_[kCapacity];
    int32_t used_ = 0;
};

}  // namespace

ORV_DEFINE_RTTI(DecimalFormat)

// ---------------------------------------------------------------------------------------------
// Construction and settings

void DecimalFormat::init() {
    // Every constructor calls init() first. The owned pointers must be null before construct(),
    // copyFrom() or the destructor runs, because those delete or test them without knowing whether
    // anything was ever stored.
    fPosPrefixPattern = fPosSuffixPattern = fNegPrefixPattern = fNegSuffixPattern = nullptr;
    fMultiplier = nullptr;
    fSymbols = nullptr;
    fUseSignificantDigits = FALSE;
    fMinSignificantDigits = 1;
    fMaxSignificantDigits = 6;
    fUseExponentialNotation = FALSE;
    fMinExponentDigits = 0;
    fExponentSignAlwaysShown = FALSE;
    fDecimalSeparatorAlwaysShown = FALSE;
    fRoundingIncrement = nullptr;
    fRoundingMode = kRoundHalfEven;
    fPad = kPatternPadEscape;
    fFormatWidth = 0;
    fPadPosition = kPadBeforePrefix;
    fGroupingSize = 3;
    fGroupingSize2 = 0;
    fStyle = UNUM_DECIMAL;
    fCurrencySignCount = 0;
    // ASCII digits serve until expandAffixes() replaces them with the digits of the symbols.
    for (int32_t d = 0; d < 10; ++d) fDigits[d] = UChar32('0' + d);
}

DecimalFormat::DecimalFormat(UErrorCode& status) {
    init();
    // The parse error details are dropped here; a caller who wants them uses the constructor that
    // takes a UParseError.
    UParseError parseError;
    construct(status, parseError, nullptr, nullptr);
}

DecimalFormat::DecimalFormat(const UnicodeString& pattern, UErrorCode& status) {
    init();
    UParseError parseError;
    construct(status, parseError, &pattern, nullptr);
}

DecimalFormat::DecimalFormat(const UnicodeString& pattern, DecimalFormatSymbols* symbolsToAdopt,
                             UErrorCode& status) {
    init();
    UParseError parseError;
    // Unlike the constructor with a style, this one treats missing symbols as an error.
    // construct() is still called: it takes ownership of the symbols before it looks at the
    // status, so symbols passed in along with a failed status are freed by the destructor.
    if (symbolsToAdopt == nullptr) setFailure(status, U_ERR_ILLEGAL_ARGUMENT);
    construct(status, parseError, &pattern, symbolsToAdopt);
}

DecimalFormat::DecimalFormat(const UnicodeString& pattern, DecimalFormatSymbols* symbolsToAdopt,
                             UParseError& parseError, UErrorCode& status) {
    init();
    if (symbolsToAdopt == nullptr) setFailure(status, U_ERR_ILLEGAL_ARGUMENT);
    construct(status, parseError, &pattern, symbolsToAdopt);
}

DecimalFormat::DecimalFormat(const UnicodeString& pattern, const DecimalFormatSymbols& symbols,
                             UErrorCode& status) {
    init();
    UParseError parseError;
    // The caller keeps its own symbols; the format owns this copy like adopted ones.
    DecimalFormatSymbols* copy = new DecimalFormatSymbols(symbols);
    if (copy == nullptr) setFailure(status, U_ERR_MEMORY_ALLOCATION);
    construct(status, parseError, &pattern, copy);
}

DecimalFormat::DecimalFormat(const UnicodeString& pattern, DecimalFormatSymbols* symbolsToAdopt,
                             UNumberFormatStyle style, UErrorCode& status) {
    init();
    // Must be set before construct(), which reads the style to decide about the currency. Null
    // symbols are allowed here and mean those of the default locale.
    fStyle = style;
    UParseError parseError;
    construct(status, parseError, &pattern, symbolsToAdopt);
}

// Shared end of the constructors that take a pattern or use the default one. Null means "use the
// default locale" for both pattern and symbols. The order is fixed: symbols first, then a
// currency, then the pattern, which needs the symbols, and last the affixes, which need all three.
void DecimalFormat::construct(UErrorCode& status, UParseError& parseErr, const UnicodeString* pattern,
                              DecimalFormatSymbols* symbolsToAdopt) {
    fSymbols = symbolsToAdopt;  // owned from here on, whatever happens
    if (U_FAILURE(status)) return;
    if (fSymbols == nullptr) {
        fSymbols = new DecimalFormatSymbols(Locale::getDefault(), status);
        if (fSymbols == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        if (U_FAILURE(status)) return;
    }

    UnicodeString str;
    if (pattern == nullptr) {
        // A separate status keeps a missing resource from failing the constructor; the built-in
        // pattern is used instead.
        UErrorCode local = U_OK;
        UResourceBundle* bundle = ures_open(nullptr, Locale::getDefault().getName(), &local);
        int32_t length = 0;
        const UChar* resource =
            ures_getStringByKeyWithFallback(bundle, "NumberElements/latn/patterns/decimalFormat", &length, &local);
        if (U_SUCCESS(local)) {
            str.setTo(resource, length);
        } else {
            str = UnicodeString(kLastResortDecimalPattern);
        }
        ures_close(bundle);
        pattern = &str;
    }

    // The currency sign count is still 0 from init(), so this step only records a currency and
    // does not touch digits or rounding. A pattern without a currency sign starts with no
    // currency; one with a sign takes the currency that the symbols imply.
    if (pattern->indexOf(kCurrencySign) < 0) {
        setCurrencyInternally(nullptr, status);
    } else {
        setCurrencyForSymbols();
    }
    if (fStyle == UNUM_CURRENCY_PLURAL) {
        // Plural currency patterns come with the locale's plural rules; until then the format
        // shows the locale's currency by its symbol through this pattern.
        setCurrencyForSymbols();
    }

    applyPatternWithoutExpandAffix(*pattern, FALSE, parseErr, status);
    if (U_FAILURE(status)) return;
    // Now that the sign count is known, the currency is set a second time so that its own fraction
    // digits and rounding replace the pattern's: with a currency that has 0 fraction digits, the
    // ".00" of a pattern gives way. In the three-sign case the affixes are expanded inside
    // setCurrencyInternally().
    if (fCurrencySignCount == 3) {
        setCurrencyInternally(getCurrency(), status);
    } else {
        expandAffixAdjustWidth(nullptr);
        if (fCurrencySignCount > 0) setCurrencyInternally(getCurrency(), status);
    }
}

UnicodeString* DecimalFormat::copyAffixPattern(const UnicodeString* pattern) {
    // A null affix pattern is meaningful, not just absent: it marks an affix that was set as
    // literal text. Copies have to keep it null.
    return pattern == nullptr ? nullptr : new UnicodeString(*pattern);
}

// Takes the pointer by reference so that the member is null afterwards and can be neither used nor
// deleted again.
void DecimalFormat::deleteAffixPattern(UnicodeString*& pattern) {
    delete pattern;
    pattern = nullptr;
}

// Replaces the whole state with deep copies. The object's pointers must be null or owned when this
// is called, and rhs must be another object: the old parts are deleted before the new ones are
// made, so copying from itself would read freed memory.
void DecimalFormat::copyFrom(const DecimalFormat& rhs) {
    NumberFormat::operator=(rhs);
    for (int32_t i = 0; i < 4; ++i) fAffixFields[i] = rhs.fAffixFields[i];
    // The cached digits and affix field offsets are copied along with the expanded affixes, so no
    // new expansion is needed after a copy.
    memcpy(fDigits, rhs.fDigits, sizeof fDigits);
    fPositivePrefix = rhs.fPositivePrefix;
    fPositiveSuffix = rhs.fPositiveSuffix;
    fNegativePrefix = rhs.fNegativePrefix;
    fNegativeSuffix = rhs.fNegativeSuffix;
    deleteAffixPattern(fPosPrefixPattern);
    deleteAffixPattern(fPosSuffixPattern);
    deleteAffixPattern(fNegPrefixPattern);
    deleteAffixPattern(fNegSuffixPattern);
    fPosPrefixPattern = copyAffixPattern(rhs.fPosPrefixPattern);
    fPosSuffixPattern = copyAffixPattern(rhs.fPosSuffixPattern);
    fNegPrefixPattern = copyAffixPattern(rhs.fNegPrefixPattern);
    fNegSuffixPattern = copyAffixPattern(rhs.fNegSuffixPattern);
    delete fMultiplier;
    fMultiplier = rhs.fMultiplier != nullptr ? new DigitList(*rhs.fMultiplier) : nullptr;
    delete fRoundingIncrement;
    fRoundingIncrement = rhs.fRoundingIncrement != nullptr ? new DigitList(*rhs.fRoundingIncrement) : nullptr;
    delete fSymbols;
    fSymbols = rhs.fSymbols != nullptr ? new DecimalFormatSymbols(*rhs.fSymbols) : nullptr;
    fUseSignificantDigits = rhs.fUseSignificantDigits;
    fMinSignificantDigits = rhs.fMinSignificantDigits;
    fMaxSignificantDigits = rhs.fMaxSignificantDigits;
    fUseExponentialNotation = rhs.fUseExponentialNotation;
    fMinExponentDigits = rhs.fMinExponentDigits;
    fExponentSignAlwaysShown = rhs.fExponentSignAlwaysShown;
    fDecimalSeparatorAlwaysShown = rhs.fDecimalSeparatorAlwaysShown;
    fRoundingMode = rhs.fRoundingMode;
    fPad = rhs.fPad;
    fFormatWidth = rhs.fFormatWidth;
    fPadPosition = rhs.fPadPosition;
    fGroupingSize = rhs.fGroupingSize;
    fGroupingSize2 = rhs.fGroupingSize2;
    fFormatPattern = rhs.fFormatPattern;
    fStyle = rhs.fStyle;
    fCurrencySignCount = rhs.fCurrencySignCount;
}

DecimalFormat::DecimalFormat(const DecimalFormat& source) : NumberFormat(source) {
    // The pointers of a new object hold nothing usable yet, and copyFrom() deletes what they point
    // to, so init() has to come first.
    init();
    copyFrom(source);
}

DecimalFormat& DecimalFormat::operator=(const DecimalFormat& rhs) {
    // The check for self-assignment is required by copyFrom(), not just a shortcut.
    if (this != &rhs) copyFrom(rhs);
    return *this;
}

DecimalFormat::~DecimalFormat() {
    delete fPosPrefixPattern;
    delete fPosSuffixPattern;
    delete fNegPrefixPattern;
    delete fNegSuffixPattern;
    delete fMultiplier;
    delete fRoundingIncrement;
    delete fSymbols;
}

Format* DecimalFormat::clone() const {
    DecimalFormat* copy = new DecimalFormat(*this);
    if (copy == nullptr) return nullptr;
    // A part lost to an allocation failure would make the clone format differently: no clone.
    auto lost = [](const void* mine, const void* theirs) { return mine != nullptr && theirs == nullptr; };
    // The check is needed because copyFrom() has no status to report through. Each owned part that
    // exists here must exist in the copy, and a bogus affix string counts as lost too.
    if (lost(fSymbols, copy->fSymbols) || lost(fMultiplier, copy->fMultiplier) ||
        lost(fRoundingIncrement, copy->fRoundingIncrement) || lost(fPosPrefixPattern, copy->fPosPrefixPattern) ||
        lost(fPosSuffixPattern, copy->fPosSuffixPattern) || lost(fNegPrefixPattern, copy->fNegPrefixPattern) ||
        lost(fNegSuffixPattern, copy->fNegSuffixPattern) || copy->fPositivePrefix.isBogus() ||
        copy->fNegativePrefix.isBogus() || copy->fPositiveSuffix.isBogus() || copy->fNegativeSuffix.isBogus()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

namespace {

bool affixPatternsEqual(const UnicodeString* a, const UnicodeString* b) {
    return a == nullptr ? b == nullptr : (b != nullptr && *a == *b);
}

// Compares two affixes by how they were made. Two literal affixes are compared by text, two
// patterned ones by pattern, since their text follows from symbols and currency. A literal and a
// patterned affix differ even when they show the same text, because they react differently to a
// later change of symbols.
bool affixEqual(const UnicodeString* patA, const UnicodeString& strA, const UnicodeString* patB,
                const UnicodeString& strB) {
    if (patA == nullptr && patB == nullptr) return strA == strB;
    return patA != nullptr && patB != nullptr && *patA == *patB;
}

bool digitListsEqual(const DigitList* a, const DigitList* b) {
    return a == nullptr ? b == nullptr : (b != nullptr && *a == *b);
}

}  // namespace

UBool DecimalFormat::operator==(const Format& that) const {
    if (this == &that) return TRUE;
    // The cast below relies on the base comparison having turned away objects of another class.
    if (!NumberFormat::operator==(that)) return FALSE;
    const DecimalFormat& other = static_cast<const DecimalFormat&>(that);
    // With three currency signs the text of an affix may depend on the amount, so only the
    // patterns are compared.
    if (fCurrencySignCount == 3) {
        if (!affixPatternsEqual(fPosPrefixPattern, other.fPosPrefixPattern) ||
            !affixPatternsEqual(fPosSuffixPattern, other.fPosSuffixPattern) ||
            !affixPatternsEqual(fNegPrefixPattern, other.fNegPrefixPattern) ||
            !affixPatternsEqual(fNegSuffixPattern, other.fNegSuffixPattern)) {
            return FALSE;
        }
    } else if (!affixEqual(fPosPrefixPattern, fPositivePrefix, other.fPosPrefixPattern, other.fPositivePrefix) ||
               !affixEqual(fPosSuffixPattern, fPositiveSuffix, other.fPosSuffixPattern, other.fPositiveSuffix) ||
               !affixEqual(fNegPrefixPattern, fNegativePrefix, other.fNegPrefixPattern, other.fNegativePrefix) ||
               !affixEqual(fNegSuffixPattern, fNegativeSuffix, other.fNegSuffixPattern, other.fNegativeSuffix)) {
        return FALSE;
    }
    if (!digitListsEqual(fRoundingIncrement, other.fRoundingIncrement)) return FALSE;
    if (getMultiplier() != other.getMultiplier() || fGroupingSize != other.fGroupingSize ||
        fGroupingSize2 != other.fGroupingSize2 || fDecimalSeparatorAlwaysShown != other.fDecimalSeparatorAlwaysShown ||
        fUseExponentialNotation != other.fUseExponentialNotation) {
        return FALSE;
    }
    // Settings that have no effect in the current mode are not compared: exponent digits count
    // only in exponential notation, and the significant digit limits only when significant digits
    // are in use.
    if (fUseExponentialNotation && fMinExponentDigits != other.fMinExponentDigits) return FALSE;
    if ((fSymbols == nullptr) != (other.fSymbols == nullptr)) return FALSE;
    if (fSymbols != nullptr && *fSymbols != *other.fSymbols) return FALSE;
    if (fUseSignificantDigits != other.fUseSignificantDigits) return FALSE;
    if (fUseSignificantDigits && (fMinSignificantDigits != other.fMinSignificantDigits ||
                                  fMaxSignificantDigits != other.fMaxSignificantDigits)) {
        return FALSE;
    }
    return fCurrencySignCount == other.fCurrencySignCount;
}

void DecimalFormat::setPositivePrefix(const UnicodeString& newValue) {
    fPositivePrefix = newValue;
    // Dropping the pattern makes the literal text permanent: expandAffixes() skips an affix
    // without a pattern, so later changes of symbols or currency leave it alone. appendAffix()
    // then finds its fields by searching the text. The other three affix setters work the same
    // way.
    deleteAffixPattern(fPosPrefixPattern);
}

void DecimalFormat::setPositiveSuffix(const UnicodeString& newValue) {
    fPositiveSuffix = newValue;
    deleteAffixPattern(fPosSuffixPattern);
}

void DecimalFormat::setNegativePrefix(const UnicodeString& newValue) {
    fNegativePrefix = newValue;
    deleteAffixPattern(fNegPrefixPattern);
}

void DecimalFormat::setNegativeSuffix(const UnicodeString& newValue) {
    fNegativeSuffix = newValue;
    deleteAffixPattern(fNegSuffixPattern);
}

int32_t DecimalFormat::getMultiplier() const { return fMultiplier != nullptr ? fMultiplier->getLong() : 1; }

void DecimalFormat::setMultiplier(int32_t newValue) {
    // No multiplier is stored as a null pointer, which lets formatAdjusted() skip the
    // multiplication. 0 is treated like 1, so it switches the multiplier off and does not turn
    // every number into zero.
    if (newValue == 0 || newValue == 1) {
        delete fMultiplier;
        fMultiplier = nullptr;
        return;
    }
    if (fMultiplier == nullptr) fMultiplier = new DigitList();
    if (fMultiplier != nullptr) fMultiplier->set(newValue);
}

double DecimalFormat::getRoundingIncrement() const {
    return fRoundingIncrement != nullptr ? fRoundingIncrement->getDouble() : 0.0;
}

void DecimalFormat::setRoundingIncrement(double newValue) {
    // Zero, negative values and NaN all fail this test and remove the increment. A stored
    // increment is therefore greater than zero when it comes from here, which matters because
    // formatAdjusted() divides by it.
    if (newValue > 0.0) {
        if (fRoundingIncrement == nullptr) fRoundingIncrement = new DigitList();
        if (fRoundingIncrement != nullptr) fRoundingIncrement->set(newValue);
        return;
    }
    delete fRoundingIncrement;
    fRoundingIncrement = nullptr;
}

void DecimalFormat::setPadCharacter(const UnicodeString& padChar) {
    // Only the first code point is used; an empty string gives a space.
    fPad = padChar.isEmpty() ? kDefaultPad : padChar.char32At(0);
}

void DecimalFormat::setMinimumSignificantDigits(int32_t min) {
    if (min < 1) min = 1;
    // Keeps 1 <= minimum <= maximum by moving the other limit: with a maximum of 6, asking for a
    // minimum of 8 raises the maximum to 8. setMaximumSignificantDigits() does the same downwards,
    // so whichever limit was set last wins.
    if (fMaxSignificantDigits < min) fMaxSignificantDigits = min;
    fMinSignificantDigits = min;
}

void DecimalFormat::setMaximumSignificantDigits(int32_t max) {
    if (max < 1) max = 1;
    if (fMinSignificantDigits > max) fMinSignificantDigits = max;
    fMaxSignificantDigits = max;
}

void DecimalFormat::setMaximumIntegerDigits(int32_t newValue) {
    // Only the upper bound is applied here; the base class stores the value. The four integer and
    // fraction setters all cap their argument in this way.
    NumberFormat::setMaximumIntegerDigits(newValue < kDoubleIntegerDigits ? newValue : kDoubleIntegerDigits);
}

void DecimalFormat::setMinimumIntegerDigits(int32_t newValue) {
    NumberFormat::setMinimumIntegerDigits(newValue < kDoubleIntegerDigits ? newValue : kDoubleIntegerDigits);
}

void DecimalFormat::setMaximumFractionDigits(int32_t newValue) {
    NumberFormat::setMaximumFractionDigits(newValue < kDoubleFractionDigits ? newValue : kDoubleFractionDigits);
}

void DecimalFormat::setMinimumFractionDigits(int32_t newValue) {
    NumberFormat::setMinimumFractionDigits(newValue < kDoubleFractionDigits ? newValue : kDoubleFractionDigits);
}

// Takes ownership of the symbols; null is ignored and changes nothing.
void DecimalFormat::adoptDecimalFormatSymbols(DecimalFormatSymbols* symbolsToAdopt) {
    if (symbolsToAdopt == nullptr) return;
    bool sameSymbols = false;
    if (fSymbols != nullptr) {
        // The old symbols must be compared before they are deleted. When both currency symbols are
        // unchanged the format keeps its currency, which may have been set by setCurrency();
        // otherwise the currency is derived again from the new symbols.
        sameSymbols = fSymbols->getConstSymbol(DecimalFormatSymbols::kCurrencySymbol) ==
                          symbolsToAdopt->getConstSymbol(DecimalFormatSymbols::kCurrencySymbol) &&
                      fSymbols->getConstSymbol(DecimalFormatSymbols::kIntlCurrencySymbol) ==
                          symbolsToAdopt->getConstSymbol(DecimalFormatSymbols::kIntlCurrencySymbol);
        delete fSymbols;
    }
    fSymbols = symbolsToAdopt;
    // setCurrencyForSymbols() reads fSymbols, so it must run after the assignment. The expansion
    // that follows is needed in either case, because signs, percent symbols and digits may have
    // changed even if the currency did not.
    if (!sameSymbols) setCurrencyForSymbols();
    expandAffixes(nullptr);
}

void DecimalFormat::setDecimalFormatSymbols(const DecimalFormatSymbols& symbols) {
    // If the copy cannot be allocated, adoptDecimalFormatSymbols() gets null and the old symbols
    // stay in use.
    adoptDecimalFormatSymbols(new DecimalFormatSymbols(symbols));
}

// ---------------------------------------------------------------------------------------------
// Currency

void DecimalFormat::setCurrencyInternally(const UChar* theCurrency, UErrorCode& ec) {
    // Both a null pointer and an empty code mean "no currency".
    UBool isCurr = theCurrency != nullptr && theCurrency[0] != 0;
    double rounding = 0.0;
    int32_t fractionDigits = 0;
    if (fCurrencySignCount > 0 && isCurr) {
        // The currency's data is read before anything is changed, so when a lookup or the base
        // class reports an error, the digits, rounding and affixes keep their old state.
        rounding = ucurr_getRoundingIncrement(theCurrency, &ec);
        fractionDigits = ucurr_getDefaultFractionDigits(theCurrency, &ec);
    }
    NumberFormat::setCurrency(theCurrency, ec);
    if (U_FAILURE(ec)) return;
    if (fCurrencySignCount > 0) {
        if (isCurr) {
            // Applies just to formats whose pattern has a currency sign; a plain number format can
            // carry a currency code without having its digits changed. The minimum and maximum are
            // set to the same value, so amounts show a fixed number of decimals.
            setRoundingIncrement(rounding);
            setMinimumFractionDigits(fractionDigits);
            setMaximumFractionDigits(fractionDigits);
        }
        // The expanded affixes contain the currency's name, so they are out of date as soon as the
        // code changes.
        expandAffixes(nullptr);
    }
}

// Finds the currency that the symbols stand for. The code of the locale's currency is accepted
// only if both currency symbols are exactly what that locale shows for it. Customized symbols
// therefore lead to no currency, and expandAffix() then shows the symbols' own text and not a
// looked-up name.
void DecimalFormat::setCurrencyForSymbols() {
    UErrorCode ec = U_OK;
    UChar intlCurrencySymbol[4] = {0};
    const UChar* currency = nullptr;
    if (fSymbols != nullptr) {
        const char* loc = fSymbols->getLocale().getName();
        int32_t n = ucurr_forLocale(loc, intlCurrencySymbol, 4, &ec);
        // A usable code has three letters, which with the terminator fill the four units of the
        // buffer.
        if (U_SUCCESS(ec) && n == 3) {
            int32_t length = 0;
            const UChar* name = ucurr_getName(intlCurrencySymbol, loc, UCURR_SYMBOL_NAME, nullptr, &length, &ec);
            if (U_SUCCESS(ec) && name != nullptr &&
                fSymbols->getConstSymbol(DecimalFormatSymbols::kIntlCurrencySymbol) == UnicodeString(intlCurrencySymbol) &&
                fSymbols->getConstSymbol(DecimalFormatSymbols::kCurrencySymbol) == UnicodeString(name, length)) {
                currency = intlCurrencySymbol;
            }
        }
    }
    // A failed lookup just means that no currency was found; the error must not stop the call that
    // clears the old one.
    ec = U_OK;
    setCurrencyInternally(currency, ec);
}

void DecimalFormat::setCurrency(const UChar* theCurrency, UErrorCode& ec) {
    if (U_FAILURE(ec)) return;
    NumberFormat::setCurrency(theCurrency, ec);
    setCurrencyInternally(theCurrency, ec);
}

void DecimalFormat::setCurrency(const UChar* theCurrency) {
    UErrorCode ec = U_OK;
    setCurrency(theCurrency, ec);
}

// `result` needs room for four units. A format without a currency falls back to the international
// symbol, cut to three units; a short symbol is copied at its own length.
void DecimalFormat::getEffectiveCurrency(UChar* result, UErrorCode& ec) const {
    if (U_FAILURE(ec)) return;
    if (fSymbols == nullptr) {
        ec = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    ec = U_OK;
    const UChar* c = getCurrency();
    if (c[0] == 0) {
        const UnicodeString& intl = fSymbols->getConstSymbol(DecimalFormatSymbols::kIntlCurrencySymbol);
        int32_t n = intl.length() < 3 ? intl.length() : 3;
        intl.extract(0, n, result, 0);
        result[n] = 0;
        return;
    }
    // Four units are the three letters of the code and its terminator.
    u_memcpy(result, c, 4);
}

// ---------------------------------------------------------------------------------------------
// Affixes

namespace {

// Keeps the fields of one affix expansion (the few marked items an affix can hold).
class AffixFieldRecorder : public FieldPositionHandler {
public:
    // Writes into arrays owned by the caller, which must outlive the recorder. The offsets count
    // from the start of the affix, because expandAffix() empties it before filling it;
    // appendAffix() later adds the position of the affix in the output.
    AffixFieldRecorder(int32_t capacity, int32_t* id, int32_t* start, int32_t* limit)
        : capacity_(capacity), id_(id), start_(start), limit_(limit) {}
    void addAttribute(int32_t id, int32_t start, int32_t limit) override {
        // An item whose symbol is empty covers no text and is not recorded. Items beyond the
        // capacity are left out too, which affects the reported fields but not the text.
        if (count < capacity_ && start < limit) {
            id_[count] = id;
            start_[count] = start;
            limit_[count] = limit;
            ++count;
        }
    }
    UBool isRecording() const override { return TRUE; }
    int32_t count = 0;

private:
    int32_t capacity_;
    int32_t* id_;
    int32_t* start_;
    int32_t* limit_;
};

}  // namespace

void DecimalFormat::expandAffix(const UnicodeString* pattern, UnicodeString& affix, AffixFields& fields,
                                const UnicodeString* pluralKeyword) {
    // No pattern means literal text, so both the affix and its recorded fields are left as they
    // are.
    if (pattern == nullptr) return;
    AffixFieldRecorder recorder(AffixFields::kCapacity, fields.id, fields.start, fields.limit);
    expandAffix(*pattern, affix, 0, recorder, FALSE, pluralKeyword);
    fields.count = recorder.count;
}

void DecimalFormat::expandAffixes(const UnicodeString* pluralKeyword) {
    if (fSymbols == nullptr) return;
    // The digits too follow the symbols: every change of symbols comes through here.
    fDigits[0] = firstCodePoint(fSymbols->getConstSymbol(DecimalFormatSymbols::kZeroDigitSymbol));
    for (int32_t d = 1; d <= 9; ++d) {
        fDigits[d] = firstCodePoint(fSymbols->getConstSymbol(
            DecimalFormatSymbols::ENumberFormatSymbol(DecimalFormatSymbols::kOneDigitSymbol + d - 1)));
    }
    expandAffix(fPosPrefixPattern, fPositivePrefix, fAffixFields[kPosPrefix], pluralKeyword);
    expandAffix(fPosSuffixPattern, fPositiveSuffix, fAffixFields[kPosSuffix], pluralKeyword);
    expandAffix(fNegPrefixPattern, fNegativePrefix, fAffixFields[kNegPrefix], pluralKeyword);
    expandAffix(fNegSuffixPattern, fNegativeSuffix, fAffixFields[kNegSuffix], pluralKeyword);
}

void DecimalFormat::expandAffixAdjustWidth(const UnicodeString* pluralKeyword) {
    expandAffixes(pluralKeyword);
    // The pattern gives a width for the number part only, and the positive affixes are added here
    // once their text is known. For "*x$#,##0.00" the number part is 8 wide and the prefix 1, so
    // the width becomes 9. Because this adds to the field, it may run only once after a pattern
    // has set the width; later refreshes use expandAffixes().
    if (fFormatWidth > 0) fFormatWidth += fPositivePrefix.length() + fPositiveSuffix.length();
}

void DecimalFormat::expandAffix(const UnicodeString& pattern, UnicodeString& affix, double /*number*/,
                                FieldPositionHandler& handler, UBool /*doFormat*/,
                                const UnicodeString* pluralKeyword) const {
    // Starting from an empty string makes the offsets passed to the handler relative to the affix.
    affix.remove();
    const DecimalFormatSymbols& sym = *fSymbols;
    for (int32_t i = 0; i < pattern.length();) {
        UChar32 c = pattern.char32At(i);
        i += U16_LENGTH(c);
        // Unmarked code points are literal. This is how a quoted percent sign in a pattern stays a
        // plain character while an unquoted one, stored with a mark, becomes the locale's symbol.
        if (c != kQuote) {
            affix.append(c);
            continue;
        }
        if (i >= pattern.length()) break;  // a lone mark at the end stands for nothing
        c = pattern.char32At(i);
        i += U16_LENGTH(c);
        int32_t beginIdx = affix.length();
        switch (c) {
        case kCurrencySign: {
            // The number of signs picks the form: one gives the symbol, two the ISO code, three
            // the plural name. For three signs `intl` is cleared again, so without a plural
            // keyword the text falls through to the currency symbol.
            UBool intl = i < pattern.length() && pattern.charAt(i) == kCurrencySign;
            UBool plural = FALSE;
            if (intl) {
                ++i;
                if (i < pattern.length() && pattern.charAt(i) == kCurrencySign) {
                    plural = TRUE;
                    intl = FALSE;
                    ++i;
                }
            }
            const UChar* currency = getCurrency();
            if (currency[0] != 0) {
                UErrorCode ec = U_OK;
                const char* loc = sym.getLocale().getName();
                if (plural && pluralKeyword != nullptr) {
                    // A keyword longer than any plural category gives nothing.
                    if (pluralKeyword->length() <= 9) {
                        // Nine characters and a terminator, which is the length the test above
                        // lets through.
                        char keyword[10];
                        pluralKeyword->extract(0, pluralKeyword->length(), keyword, sizeof keyword, UnicodeString::kInvariant);
                        int32_t len = 0;
                        const UChar* name = ucurr_getPluralName(currency, loc, nullptr, keyword, &len, &ec);
                        if (name != nullptr) affix.append(name, len);
                    }
                } else if (intl) {
                    affix.append(currency, -1);
                } else {
                    UBool isChoiceFormat = FALSE;
                    int32_t len = 0;
                    const UChar* name = ucurr_getName(currency, loc, UCURR_SYMBOL_NAME, &isChoiceFormat, &len, &ec);
                    if (name != nullptr && !isChoiceFormat) {
                        affix.append(name, len);
                    } else {
                        // A symbol chosen by amount needs a choice format, which this format
                        // cannot build: the ISO code stands in, as when building one fails.
                        affix.append(currency, -1);
                    }
                }
            } else {
                // Without a currency the text comes from the symbols object: the international
                // symbol for two or three signs, the ordinary one for a single sign.
                affix.append(sym.getConstSymbol(intl || plural ? DecimalFormatSymbols::kIntlCurrencySymbol
                                                               : DecimalFormatSymbols::kCurrencySymbol));
            }
            handler.addAttribute(kCurrencyField, beginIdx, affix.length());
            break;
        }
        case kPatternPercent:
            affix.append(sym.getConstSymbol(DecimalFormatSymbols::kPercentSymbol));
            handler.addAttribute(kPercentField, beginIdx, affix.length());
            break;
        case kPatternPerMill:
            affix.append(sym.getConstSymbol(DecimalFormatSymbols::kPerMillSymbol));
            handler.addAttribute(kPermillField, beginIdx, affix.length());
            break;
        case kPatternPlus:
            affix.append(sym.getConstSymbol(DecimalFormatSymbols::kPlusSignSymbol));
            handler.addAttribute(kSignField, beginIdx, affix.length());
            break;
        case kPatternMinus:
            affix.append(sym.getConstSymbol(DecimalFormatSymbols::kMinusSignSymbol));
            handler.addAttribute(kSignField, beginIdx, affix.length());
            break;
        // A doubled quote ends here and leaves one literal quote in the affix.
        default:
            affix.append(c);
            break;
        }
    }
}

// Appends one of the four expanded affixes, reports its fields and returns its length, which
// addPadding() needs to find the edge between affix and digits.
int32_t DecimalFormat::appendAffix(UnicodeString& appendTo, double /*number*/, FieldPositionHandler& handler,
                                   UBool isNegative, UBool isPrefix) const {
    // Plural currency affixes (three signs) and amount-dependent currency symbols are
    // prepared per value once plural rules and choice formats exist; until then every affix
    // is the one expanded in advance.
    const UnicodeString& affix = isPrefix ? (isNegative ? fNegativePrefix : fPositivePrefix)
                                          : (isNegative ? fNegativeSuffix : fPositiveSuffix);
    const UnicodeString* pattern = isPrefix ? (isNegative ? fNegPrefixPattern : fPosPrefixPattern)
                                            : (isNegative ? fNegSuffixPattern : fPosSuffixPattern);
    if (affix.isEmpty()) return 0;
    int32_t begin = appendTo.length();
    appendTo.append(affix);
    if (handler.isRecording() && pattern != nullptr) {
        // Made from a pattern: the expansion knows where each item is, even a currency symbol
        // that is not the symbols' own (an amount in another currency).
        const AffixFields& fields = fAffixFields[isPrefix ? (isNegative ? kNegPrefix : kPosPrefix)
                                                          : (isNegative ? kNegSuffix : kPosSuffix)];
        // The offsets were recorded within the affix, so they are shifted by the place where it
        // was appended.
        for (int32_t i = 0; i < fields.count; ++i) {
            handler.addAttribute(fields.id[i], begin + fields.start[i], begin + fields.limit[i]);
        }
    } else if (handler.isRecording() && !affix.isEmpty()) {
        const DecimalFormatSymbols& sym = *fSymbols;
        struct {
            DecimalFormatSymbols::ENumberFormatSymbol symbol;
            int32_t field;
        } const kMarked[] = {
            {DecimalFormatSymbols::kCurrencySymbol, kCurrencyField},
            {DecimalFormatSymbols::kIntlCurrencySymbol, kCurrencyField},
            {DecimalFormatSymbols::kMinusSignSymbol, kSignField},
            {DecimalFormatSymbols::kPercentSymbol, kPercentField},
            {DecimalFormatSymbols::kPerMillSymbol, kPermillField},
        };
        // A literal affix has no recorded items, so the symbols are searched for in its text. With
        // "-$" as a literal prefix, and "-" and "$" as the symbols, the sign is reported at 0..1
        // and the currency at 1..2. Only the first occurrence of each symbol is reported.
        for (const auto& m : kMarked) {
            const UnicodeString& s = sym.getConstSymbol(m.symbol);
            if (s.isEmpty()) continue;
            int32_t at = affix.indexOf(s);
            if (at >= 0) handler.addAttribute(m.field, begin + at, begin + at + s.length());
        }
    }
    return affix.length();
}

// ---------------------------------------------------------------------------------------------
// Formatting

UnicodeString& DecimalFormat::format(double number, UnicodeString& appendTo, FieldPosition& pos) const {
    // This form has no status to return, so an error stays in the local variable, and a number
    // that fails before any text is written adds nothing to the string.
    UErrorCode status = U_OK;
    FieldPositionOnlyHandler handler(pos);
    return formatDouble(number, appendTo, handler, status);
}

UnicodeString& DecimalFormat::format(double number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                                     UErrorCode& status) const {
    FieldPositionIteratorHandler handler(posIter, status);
    return formatDouble(number, appendTo, handler, status);
}

UnicodeString& DecimalFormat::format(int32_t number, UnicodeString& appendTo, FieldPosition& pos) const {
    // One path serves both integer sizes; widening to 64 bits loses nothing.
    return format(int64_t(number), appendTo, pos);
}

UnicodeString& DecimalFormat::format(int32_t number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                                     UErrorCode& status) const {
    return format(int64_t(number), appendTo, posIter, status);
}

UnicodeString& DecimalFormat::format(int64_t number, UnicodeString& appendTo, FieldPosition& pos) const {
    UErrorCode status = U_OK;
    FieldPositionOnlyHandler handler(pos);
    return formatInt64(number, appendTo, handler, status);
}

UnicodeString& DecimalFormat::format(int64_t number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                                     UErrorCode& status) const {
    FieldPositionIteratorHandler handler(posIter, status);
    return formatInt64(number, appendTo, handler, status);
}

UnicodeString& DecimalFormat::format(const StringPiece& number, UnicodeString& appendTo,
                                     FieldPositionIterator* posIter, UErrorCode& status) const {
    FieldPositionIteratorHandler handler(posIter, status);
    if (U_FAILURE(status)) return appendTo;
    DigitList digits;
    // The text is converted to decimal digits without passing through a double, so long numbers
    // keep their digits. Text that is not a number sets the status and appends nothing.
    digits.set(number.data(), number.length(), status);
    if (U_FAILURE(status)) return appendTo;
    return formatDigits(digits, appendTo, handler, status);
}

UnicodeString& DecimalFormat::format(const DigitList& number, UnicodeString& appendTo,
                                     FieldPositionIterator* posIter, UErrorCode& status) const {
    FieldPositionIteratorHandler handler(posIter, status);
    return formatDigits(number, appendTo, handler, status);
}

UnicodeString& DecimalFormat::format(const DigitList& number, UnicodeString& appendTo, FieldPosition& pos,
                                     UErrorCode& status) const {
    FieldPositionOnlyHandler handler(pos);
    return formatDigits(number, appendTo, handler, status);
}

// NaN is written without prefix, suffix, multiplier or rounding, so just the symbol and possible
// padding remain. That is why both affix lengths passed to addPadding() are 0.
UnicodeString& DecimalFormat::formatNaN(UnicodeString& appendTo, FieldPositionHandler& handler) const {
    int32_t start = appendTo.length();
    FieldCollector collector(handler);
    // Without a width nothing can be inserted in front of the field, so it goes straight to the
    // handler. With one, the collector holds it back until the padding has been placed.
    FieldPositionHandler& h = fFormatWidth > 0 ? static_cast<FieldPositionHandler&>(collector) : handler;
    appendTo.append(fSymbols->getConstSymbol(DecimalFormatSymbols::kNaNSymbol));
    h.addAttribute(kIntegerField, start, appendTo.length());
    if (fFormatWidth > 0) {
        int32_t insertAt = -1;
        int32_t before = appendTo.length();
        addPadding(appendTo, start, 0, 0, insertAt);
        collector.flush(insertAt, appendTo.length() - before);
    }
    return appendTo;
}

UnicodeString& DecimalFormat::formatDouble(double number, UnicodeString& appendTo, FieldPositionHandler& handler,
                                           UErrorCode& status) const {
    if (U_FAILURE(status)) return appendTo;
    if (isnan(number)) return formatNaN(appendTo, handler);
    DigitList digits;
    // The fast conversion leaves the list untouched when it declines, so the general one can start
    // from the same empty list.
    if (!setFifteenDigits(digits, number)) digits.set(number);
    return formatAdjusted(digits, appendTo, handler, status);
}

UnicodeString& DecimalFormat::formatInt64(int64_t number, UnicodeString& appendTo, FieldPositionHandler& handler,
                                          UErrorCode& status) const {
    if (U_FAILURE(status)) return appendTo;
    DigitList digits;
    digits.set(number);
    return formatAdjusted(digits, appendTo, handler, status);
}

// The number means different things by mode: a count of all digits for round(), or of digits after
// the point for roundFixedPoint(). "##0.##E0" has one required integer digit and two fraction
// digits, so numbers are rounded to 3 significant digits; "0.00" gives 2, the decimals.
int32_t DecimalFormat::precision() const {
    if (fUseSignificantDigits) return fMaxSignificantDigits;
    if (!fUseExponentialNotation) return getMaximumFractionDigits();
    return getMinimumIntegerDigits() + getMaximumFractionDigits();
}

// `pos` is the number of integer digits still to come on the right. With a primary size of 3 and a
// secondary size of 2 it is true for 3, 5 and 7, which gives "1,23,45,678". Position 0 is refused
// so that no separator follows the last digit.
UBool DecimalFormat::isGroupingPosition(int32_t pos) const {
    if (!isGroupingUsed() || pos <= 0 || fGroupingSize <= 0) return FALSE;
    if (fGroupingSize2 > 0 && pos > fGroupingSize) return ((pos - fGroupingSize) % fGroupingSize2) == 0;
    return (pos % fGroupingSize) == 0;
}

UnicodeString& DecimalFormat::formatDigits(const DigitList& number, UnicodeString& appendTo,
                                           FieldPositionHandler& handler, UErrorCode& status) const {
    if (U_FAILURE(status)) return appendTo;
    // formatAdjusted() changes the list it is given, so a caller's number has to be copied first.
    DigitList adjusted(number);
    return formatAdjusted(adjusted, appendTo, handler, status);
}

// Common path of the formatting calls. It changes `adjusted` in place, in a fixed order: multiply,
// round to the increment, round to the digit limits, and only then write text, so that errors in
// those steps leave the string as it was.
UnicodeString& DecimalFormat::formatAdjusted(DigitList& adjusted, UnicodeString& appendTo,
                                             FieldPositionHandler& handler, UErrorCode& status) const {
    if (U_FAILURE(status)) return appendTo;
    if (fSymbols == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return appendTo;
    }
    if (adjusted.isNaN()) return formatNaN(appendTo, handler);

    adjusted.setRoundingMode(fRoundingMode);
    if (fMultiplier != nullptr) {
        // The multiplier comes before any rounding, because the digit limits apply to what is
        // shown: under "0%", 0.256 becomes 25.6 and then 26.
        adjusted.mult(*fMultiplier, status);
        if (U_FAILURE(status)) return appendTo;
    }
    // Read after the multiplier, which may flip the sign, and before rounding, which may leave
    // zero. -0.001 under "0.00" is therefore shown with the negative affixes, as "-0.00".
    UBool isNegative = !adjusted.isPositive();

    // Only the rounding from here on counts for the "rounding unnecessary" check; what the
    // multiplication did is forgotten.
    adjusted.clearInexact();
    if (fRoundingIncrement != nullptr && !adjusted.isInfinite()) {
        // Rounds to a multiple by dividing, rounding to an integer and multiplying back. With an
        // increment of 0.25, 1.37 becomes 5.48, then 5, then 1.25. Infinity is kept out, as it has
        // no digits to round.
        adjusted.div(*fRoundingIncrement, status);
        adjusted.toIntegralValue();
        adjusted.mult(*fRoundingIncrement, status);
        adjusted.trim();
        if (U_FAILURE(status)) return appendTo;
    }
    if (fRoundingMode == kRoundUnnecessary && adjusted.isInexact()) {
        status = U_ERR_FORMAT_INEXACT;
        return appendTo;
    }

    // The caller's string may already hold text; the width and the padding position count from
    // here.
    int32_t start = appendTo.length();
    // Fields are collected until padding is known, and sorted into text order.
    FieldCollector collector(handler);
    bool collect = handler.isRecording();
    FieldPositionHandler& h = collect ? static_cast<FieldPositionHandler&>(collector) : handler;

    // Infinity has affixes and padding like other numbers, but no digits, so it must leave before
    // digit rounding and subformat(). Its symbol is reported as the integer field.
    if (adjusted.isInfinite()) {
        int32_t prefixLen = appendAffix(appendTo, adjusted.getDouble(), h, isNegative, TRUE);
        int32_t begin = appendTo.length();
        appendTo.append(fSymbols->getConstSymbol(DecimalFormatSymbols::kInfinitySymbol));
        h.addAttribute(kIntegerField, begin, appendTo.length());
        int32_t suffixLen = appendAffix(appendTo, adjusted.getDouble(), h, isNegative, FALSE);
        int32_t insertAt = -1, before = appendTo.length();
        addPadding(appendTo, start, prefixLen, suffixLen, insertAt);
        if (collect) collector.flush(insertAt, appendTo.length() - before);
        if (collector.failed()) setFailure(status, U_ERR_MEMORY_ALLOCATION);
        return appendTo;
    }

    if (fUseExponentialNotation || fUseSignificantDigits) {
        int32_t p = precision();
        // With a precision of 0 the number is left unrounded in these modes.
        if (p > 0) adjusted.round(p);
    } else {
        // Here 0 is a real limit: the number is rounded to an integer.
        adjusted.roundFixedPoint(precision());
    }
    if (fRoundingMode == kRoundUnnecessary && adjusted.isInexact()) {
        status = U_ERR_FORMAT_INEXACT;
        return appendTo;
    }

    int32_t prefixLen = 0, suffixLen = 0;
    subformat(appendTo, h, adjusted, FALSE, isNegative, prefixLen, suffixLen);
    int32_t insertAt = -1, before = appendTo.length();
    // Padding goes in last, since its amount depends on the finished text. The growth in length is
    // then the distance by which the fields behind the insertion point move; without padding it is
    // 0.
    addPadding(appendTo, start, prefixLen, suffixLen, insertAt);
    if (collect) collector.flush(insertAt, appendTo.length() - before);
    if (collector.failed()) setFailure(status, U_ERR_MEMORY_ALLOCATION);
    return appendTo;
}

void DecimalFormat::subformat(UnicodeString& appendTo, FieldPositionHandler& handler, DigitList& digits,
                              UBool isInteger, UBool isNegative, int32_t& prefixLen, int32_t& suffixLen) const {
    const DecimalFormatSymbols& sym = *fSymbols;
    const UChar32* localDigits = fDigits;
    const UChar32 zero = localDigits[0];
    // A pattern with a currency sign uses the symbols' monetary separators, which may differ from
    // the ordinary ones.
    const UnicodeString& grouping =
        sym.getConstSymbol(fCurrencySignCount > 0 ? DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol
                                                  : DecimalFormatSymbols::kGroupingSeparatorSymbol);
    const UnicodeString& decimal =
        sym.getConstSymbol(fCurrencySignCount > 0 ? DecimalFormatSymbols::kMonetarySeparatorSymbol
                                                  : DecimalFormatSymbols::kDecimalSeparatorSymbol);
    int32_t maxIntDig = getMaximumIntegerDigits();
    int32_t minIntDig = getMinimumIntegerDigits();
    const int32_t digitCount = digits.getCount();
    // Affixes do not depend on the value until plural and choice currency names exist.
    const double value = 0.0;

    // Written straight into the string, so it must come before the sink starts buffering.
    prefixLen = appendAffix(appendTo, value, handler, isNegative, TRUE);
    Sink out(appendTo);

    if (fUseExponentialNotation) {
        int32_t intBegin = out.length();
        int32_t intEnd = -1;
        int32_t fracBegin = -1;
        int32_t minFracDig = 0;
        if (fUseSignificantDigits) {
            // With significant digits the mantissa has one digit in front of the point, and the
            // rest of the required digits become fraction digits: a minimum of 3 means one plus
            // two.
            maxIntDig = minIntDig = 1;
            minFracDig = fMinSignificantDigits - 1;
        } else {
            minFracDig = getMinimumFractionDigits();
            // A maximum this large does not come from a sensible exponential pattern but from the
            // general integer limit, so it is replaced by one digit, or by the minimum if that is
            // larger.
            if (maxIntDig > kMaxScientificIntegerDigits) {
                maxIntDig = 1;
                if (maxIntDig < minIntDig) maxIntDig = minIntDig;
            }
            // When the pattern allows a range of integer digits, the exponent steps by the maximum
            // and the number of integer digits varies, so just one is required.
            if (maxIntDig > minIntDig) minIntDig = 1;
        }
        digits.reduce();
        const int32_t count = digits.getCount();
        // Exponents stay within the decimal context's range (|e| < 10^9), so int64 keeps every
        // intermediate exact.
        int64_t exponent = digits.getDecimalAt();
        if (maxIntDig > 1 && maxIntDig != minIntDig) {
            // Makes the exponent a multiple of the maximum. With 3, 12345 has its point at 5: (5 -
            // 1) / 3 = 1, exponent 3, "12.345E3". 0.00123 has it at -2: -2 / 3 - 1 = -1, exponent
            // -3, "1.23E-3". Division truncates towards zero, so values up to zero need their own
            // formula.
            exponent = exponent > 0 ? (exponent - 1) / maxIntDig : (exponent / maxIntDig) - 1;
            exponent *= maxIntDig;
        } else {
            // A fixed number of integer digits: with two, 1234 has its point at 4 and gets
            // exponent 2, "12.34E2". If the pattern asks for no integer and no fraction digits,
            // one digit is still put in front.
            exponent -= (minIntDig > 0 || minFracDig > 0) ? minIntDig : 1;
        }
        int64_t minimumDigits = int64_t(minIntDig) + minFracDig;
        // Zero has no leading digit from which a width could follow, so it shows the required
        // number of integer digits.
        int64_t integerDigits = digits.isZero() ? minIntDig : digits.getDecimalAt() - exponent;
        if (minimumDigits < integerDigits) minimumDigits = integerDigits;
        int64_t totalDigits = count;
        if (minimumDigits > totalDigits) totalDigits = minimumDigits;
        for (int64_t i = 0; i < totalDigits; ++i) {
            // The point is written just before the first fraction digit, so a number whose digits
            // end with the integer part gets none. Once the stored digits run out, zeros fill up:
            // 100000 with steps of three is stored as the digit 1 and written "100E3".
            if (i == integerDigits) {
                intEnd = out.length();
                out.append(decimal);
                handler.addAttribute(kDecimalSeparatorField, intEnd, out.length());
                fracBegin = out.length();
            }
            out.append(i < count ? localDigits[digits.getDigitValue(int32_t(i))] : zero);
        }
        // No point was written, so everything so far is the integer field and there is no fraction
        // field.
        if (intEnd < 0) {
            handler.addAttribute(kIntegerField, intBegin, out.length());
        } else {
            handler.addAttribute(kIntegerField, intBegin, intEnd);
            handler.addAttribute(kFractionField, fracBegin, out.length());
        }
        int32_t expBegin = out.length();
        out.append(sym.getConstSymbol(DecimalFormatSymbols::kExponentialSymbol));
        handler.addAttribute(kExponentSymbolField, expBegin, out.length());
        // The exponent computed for a zero has no meaning; it is shown as 0.
        if (digits.isZero()) exponent = 0;
        expBegin = out.length();
        if (exponent < 0) {
            exponent = -exponent;
            out.append(sym.getConstSymbol(DecimalFormatSymbols::kMinusSignSymbol));
            handler.addAttribute(kExponentSignField, expBegin, out.length());
        } else if (fExponentSignAlwaysShown) {
            out.append(sym.getConstSymbol(DecimalFormatSymbols::kPlusSignSymbol));
            handler.addAttribute(kExponentSignField, expBegin, out.length());
        }
        expBegin = out.length();
        // Filled from the last digit to the first and then written backwards. 24 places hold any
        // 64-bit value, and the do loop makes sure that an exponent of 0 still gives one digit.
        char expDigits[24];
        int32_t n = 0;
        do {
            expDigits[n++] = char(exponent % 10);
            exponent /= 10;
        } while (exponent > 0);
        int32_t minExp = fMinExponentDigits > 0 ? fMinExponentDigits : 1;
        // Leading zeros up to the pattern's minimum: exponent 5 under "E00" becomes "05".
        for (int32_t i = n; i < minExp; ++i) out.append(zero);
        while (n > 0) out.append(localDigits[int32_t(expDigits[--n])]);
        handler.addAttribute(kExponentField, expBegin, out.length());
    } else {
        const int32_t decimalAt = digits.getDecimalAt();
        int32_t count;
        int32_t minSig = fMinSignificantDigits, maxSig = fMaxSignificantDigits;
        if (fUseSignificantDigits) {
            // With significant digits the integer part is as wide as the number itself, with at
            // least one place, and the minimum integer digits play no part.
            count = decimalAt > 1 ? decimalAt : 1;
        } else {
            count = minIntDig;
            minSig = 0;
            // Without significant digits these two values switch the limits in the loops below
            // off: no minimum to reach and a maximum that is never met.
            maxSig = INT32_MAX;
        }
        if (decimalAt > count) count = decimalAt;
        int32_t digitIndex = 0;
        // When there are more integer digits than allowed, the leading ones are dropped: 1997 with
        // a maximum of 2 has its point at 4, so output starts at digit index 2 and shows "97".
        if (count > maxIntDig) {
            count = maxIntDig;
            digitIndex = decimalAt - count;
        }
        int32_t sizeBeforeIntegerPart = out.length();
        int32_t sigCount = 0;
        for (int32_t i = count - 1; i >= 0; --i) {
            // `i` counts the integer places to the right of the current one. Places in front of
            // the number, as in 5 under "000", get a zero and leave `sigCount` at 0. Zeros behind
            // the first digit do count, for example where 12345 was rounded to three digits and is
            // written "12300".
            if (i < decimalAt && digitIndex < digitCount && sigCount < maxSig) {
                out.append(localDigits[digits.getDigitValue(digitIndex++)]);
                ++sigCount;
            } else {
                out.append(zero);
                if (sigCount > 0) ++sigCount;
            }
            if (isGroupingPosition(i)) {
                int32_t at = out.length();
                out.append(grouping);
                handler.addAttribute(kGroupingSeparatorField, at, out.length());
            }
        }
        // A fraction is due when digits are left over, or when the minimum, in fraction digits or
        // in significant ones, is not yet met.
        UBool fractionPresent = (!isInteger && digitIndex < digitCount) ||
                                (fUseSignificantDigits ? sigCount < minSig : getMinimumFractionDigits() > 0);
        // Keeps the result from having no digits at all: 0 with no required integer digits and no
        // fraction would otherwise be empty.
        if (!fractionPresent && out.length() == sizeBeforeIntegerPart) out.append(zero);
        handler.addAttribute(kIntegerField, sizeBeforeIntegerPart, out.length());
        if (fDecimalSeparatorAlwaysShown || fractionPresent) {
            int32_t at = out.length();
            out.append(decimal);
            handler.addAttribute(kDecimalSeparatorField, at, out.length());
        }
        int32_t fractionBegin = out.length();
        // With significant digits no fixed number of decimals applies; the break at the end of the
        // loop is what stops it.
        int32_t maxFracDigits = fUseSignificantDigits ? INT32_MAX : getMaximumFractionDigits();
        // Either the limit has been reached, or enough digits are out and none are left, so there
        // is nothing to add behind the point.
        if (fUseSignificantDigits && (sigCount == maxSig || (sigCount >= minSig && digitIndex == digitCount))) {
            maxFracDigits = 0;
        }
        const int32_t minFracDigits = getMinimumFractionDigits();
        for (int32_t i = 0; i < maxFracDigits; ++i) {
            // Past the minimum, decimals are written only while the number still has digits, which
            // avoids trailing zeros.
            if (!fUseSignificantDigits && i >= minFracDigits && (isInteger || digitIndex >= digitCount)) break;
            // Zeros between the point and the first digit. 0.00123 has its point at -2, so the
            // first two places are zeros and the digits start at the third. These zeros skip the
            // count below because they are not significant. The 64-bit arithmetic keeps extreme
            // positions from overflowing.
            if (-1 - int64_t(i) > int64_t(decimalAt) - 1) {
                out.append(zero);
                continue;
            }
            if (!isInteger && digitIndex < digitCount) {
                out.append(localDigits[digits.getDigitValue(digitIndex++)]);
            } else {
                out.append(zero);
            }
            ++sigCount;
            if (fUseSignificantDigits && (sigCount == maxSig || (digitIndex == digitCount && sigCount >= minSig))) {
                break;
            }
        }
        handler.addAttribute(kFractionField, fractionBegin, out.length());
    }

    // The suffix goes directly into the string, so the buffered digits must be there first.
    out.flush();
    suffixLen = appendAffix(appendTo, value, handler, isNegative, FALSE);
}

void DecimalFormat::addPadding(UnicodeString& appendTo, int32_t start, int32_t prefixLen, int32_t suffixLen,
                               int32_t& insertAt) const {
    // Set even when no padding is added, so that callers can use it in either case.
    insertAt = appendTo.length();
    if (fFormatWidth <= 0) return;
    // The width counts this number's text only, not what the caller's string held before.
    int32_t len = fFormatWidth - (appendTo.length() - start);
    if (len <= 0) return;
    UnicodeString padding;
    for (int32_t i = 0; i < len; ++i) padding.append(fPad);
    // The affix lengths give the inner positions: "$5.00" with a width of 9 and padding after the
    // prefix gets four characters at start + 1, "$xxxx5.00". The end of the text is the fallback
    // for an unknown position.
    switch (fPadPosition) {
    case kPadBeforePrefix:
        insertAt = start;
        break;
    case kPadAfterPrefix:
        insertAt = start + prefixLen;
        break;
    case kPadBeforeSuffix:
        insertAt = appendTo.length() - suffixLen;
        break;
    case kPadAfterSuffix:
    default:
        insertAt = appendTo.length();
        break;
    }
    appendTo.insert(insertAt, padding);
}

// ---------------------------------------------------------------------------------------------
// Pattern application

void DecimalFormat::applyPattern(const UnicodeString& pattern, UErrorCode& status) {
    UParseError parseError;
    applyPattern(pattern, FALSE, parseError, status);
}

void DecimalFormat::applyPattern(const UnicodeString& pattern, UParseError& parseError, UErrorCode& status) {
    applyPattern(pattern, FALSE, parseError, status);
}

void DecimalFormat::applyLocalizedPattern(const UnicodeString& pattern, UParseError& parseError,
                                          UErrorCode& status) {
    applyPattern(pattern, TRUE, parseError, status);
}

void DecimalFormat::applyLocalizedPattern(const UnicodeString& pattern, UErrorCode& status) {
    UParseError parseError;
    applyPattern(pattern, TRUE, parseError, status);
}

void DecimalFormat::applyPattern(const UnicodeString& pattern, UBool localized, UParseError& parseError,
                                 UErrorCode& status) {
    if (U_FAILURE(status)) return;
    applyPatternWithoutExpandAffix(pattern, localized, parseError, status);
    // The affixes are expanded only for a pattern that was accepted, and the width is widened once
    // for it.
    if (U_FAILURE(status)) return;
    expandAffixAdjustWidth(nullptr);
}

// Parses one or two halves divided by the pattern separator. The settings all come from the first
// half and are stored as soon as it has been read; the second supplies just the negative affix
// patterns. The caller has to expand the affixes afterwards, as this method only stores their
// patterns.
void DecimalFormat::applyPatternWithoutExpandAffix(const UnicodeString& pattern, UBool localized,
                                                   UParseError& parseError, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    parseError.offset = -1;
    parseError.line = 0;
    parseError.preContext[0] = parseError.postContext[0] = 0;
    if (fSymbols == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }

    // The pattern's special characters: fixed, or the symbols' for a localized pattern.
    typedef DecimalFormatSymbols S;
    const DecimalFormatSymbols& sym = *fSymbols;
    UChar32 zeroDigit = kPatternZeroDigit;
    UChar32 sigDigit = kPatternSignificantDigit;
    // Held as strings, since a localized symbol can be longer than one unit. The quote and the
    // currency sign are not in this list: they are the same in both kinds of pattern.
    UnicodeString group(kPatternGroupingSeparator), decimal(kPatternDecimalSeparator),
        percent(kPatternPercent), perMill(kPatternPerMill), digit(kPatternDigit), separator(kPatternSeparator),
        exponent(kPatternExponent), plus(kPatternPlus), minus(kPatternMinus), padEscape(kPatternPadEscape);
    if (localized) {
        zeroDigit = firstCodePoint(sym.getConstSymbol(S::kZeroDigitSymbol));
        sigDigit = firstCodePoint(sym.getConstSymbol(S::kSignificantDigitSymbol));
        group = sym.getConstSymbol(S::kGroupingSeparatorSymbol);
        decimal = sym.getConstSymbol(S::kDecimalSeparatorSymbol);
        percent = sym.getConstSymbol(S::kPercentSymbol);
        perMill = sym.getConstSymbol(S::kPerMillSymbol);
        digit = sym.getConstSymbol(S::kDigitSymbol);
        separator = sym.getConstSymbol(S::kPatternSeparatorSymbol);
        exponent = sym.getConstSymbol(S::kExponentialSymbol);
        plus = sym.getConstSymbol(S::kPlusSignSymbol);
        minus = sym.getConstSymbol(S::kMinusSignSymbol);
        padEscape = sym.getConstSymbol(S::kPadEscapeSymbol);
    }
    // Digits in a pattern are recognized as ten consecutive code points from the zero, in contrast
    // to formatting, which looks up each digit.
    const UChar32 nineDigit = zeroDigit + 9;
    const int32_t patLen = pattern.length();

    UBool gotNegative = FALSE;
    int32_t pos = 0;
    for (int32_t part = 0; part < 2 && pos < patLen; ++part) {
        // Phases: 1 prefix, 0 number, 2 suffix, 3 quoted in prefix, 4 quoted in suffix.
        int32_t subpart = 1, sub0Start = 0, sub0Limit = 0, sub2Limit = 0;
        UnicodeString prefix, suffix;
        // Counted in digit places, not in characters, so grouping separators in front of the point
        // do not disturb it: in "#,##0.00" it is 4. -1 means that no point was seen.
        int32_t decimalPos = -1;
        int32_t multiplier = 1;
        int32_t digitLeftCount = 0, zeroDigitCount = 0, digitRightCount = 0, sigDigitCount = 0;
        // -1 stands for "no separator seen". That differs from 0, which means a separator with no
        // digit after it and is rejected later.
        int8_t groupingCount = -1, groupingCount2 = -1;
        int32_t padPos = -1, padSpecLength = 0;
        UChar32 padChar = 0;
        int32_t roundingPos = -1;
        DigitList roundingInc;
        int8_t expDigits = -1;
        int32_t expDigitCount = 0;
        UBool expSignAlways = FALSE;
        UnicodeString* affix = &prefix;
        int32_t start = pos;
        UBool isPartDone = FALSE;

        // The signed 8-bit grouping count: a group longer than 127 digits wraps to negative,
        // which leaves grouping unused.
        auto countGroupDigit = [&]() {
            // Counts integer places after the latest separator; places behind the decimal point
            // belong to no group.
            if (groupingCount >= 0 && decimalPos < 0) groupingCount = groupingCount == 127 ? int8_t(-128) : int8_t(groupingCount + 1);
        };
        auto fail = [&](UErrorCode code, int32_t at) {
            status = code;
            syntaxError(pattern, at, parseError);
        };

        for (; !isPartDone && pos < patLen;) {
            UChar32 ch = pattern.char32At(pos);
            int32_t chLen = U16_LENGTH(ch);
            switch (subpart) {
            case 0:  // number part
                if (matchesAt(pattern, pos, digit)) {
                    // A "#" counts as left until the first required digit and as right after it.
                    // In "##.###" no required digit appears, so all five count as left at first;
                    // this is sorted out after the loop.
                    if (zeroDigitCount > 0 || sigDigitCount > 0) {
                        ++digitRightCount;
                    } else {
                        ++digitLeftCount;
                    }
                    countGroupDigit();
                    pos += digit.length();
                } else if ((ch >= zeroDigit && ch <= nineDigit) || ch == sigDigit) {
                    // A required digit cannot follow an optional one on the right, as in "0.#0".
                    if (digitRightCount > 0) return fail(U_ERR_UNEXPECTED_TOKEN, pos);
                    if (ch == sigDigit) {
                        ++sigDigitCount;
                    } else {
                        // A digit from 1 to 9 starts a rounding increment, and all digits after it
                        // belong to it, zeros included. `roundingPos` is its place among the
                        // digits: in "0.25" the 2 is at place 1 and the increment's digits are 25.
                        if (ch != zeroDigit && roundingPos < 0) roundingPos = digitLeftCount + zeroDigitCount;
                        if (roundingPos >= 0) roundingInc.append(char(ch - zeroDigit + '0'));
                        ++zeroDigitCount;
                    }
                    countGroupDigit();
                    pos += chLen;
                } else if (matchesAt(pattern, pos, group)) {
                    if (decimalPos >= 0) return fail(U_ERR_UNEXPECTED_TOKEN, pos);
                    // Only the last two group sizes are kept. In "#,##,##0" the second separator
                    // moves the 2 to the secondary size, and the three places after it become the
                    // primary size.
                    groupingCount2 = groupingCount;
                    groupingCount = 0;
                    pos += group.length();
                } else if (matchesAt(pattern, pos, decimal)) {
                    if (decimalPos >= 0) return fail(U_ERR_MULTIPLE_DECIMAL_SEPARATORS, pos);
                    decimalPos = digitLeftCount + zeroDigitCount + digitRightCount;
                    pos += decimal.length();
                } else {
                    if (matchesAt(pattern, pos, exponent)) {
                        if (expDigits >= 0) return fail(U_ERR_MULTIPLE_EXPONENTIAL_SYMBOLS, pos);
                        // Grouping separators and an exponent exclude each other.
                        if (groupingCount >= 0) return fail(U_ERR_MALFORMED_EXPONENTIAL_PATTERN, pos);
                        pos += exponent.length();
                        if (matchesAt(pattern, pos, plus)) {
                            expSignAlways = TRUE;
                            pos += plus.length();
                        }
                        expDigitCount = 0;
                        while (pos < patLen && pattern.char32At(pos) == zeroDigit) {
                            ++expDigitCount;
                            pos += U16_LENGTH(zeroDigit);
                        }
                        if ((digitLeftCount + zeroDigitCount) < 1 && (sigDigitCount + digitRightCount) < 1) {
                            return fail(U_ERR_MALFORMED_EXPONENTIAL_PATTERN, pos);
                        }
                        // An exponent needs at least one zero, and a "#" may not stand in front of
                        // significant digits here.
                        if ((sigDigitCount > 0 && digitLeftCount > 0) || expDigitCount < 1) {
                            return fail(U_ERR_MALFORMED_EXPONENTIAL_PATTERN, pos);
                        }
                        // The minimum exponent digits are a signed 8-bit setting.
                        expDigits = int8_t(expDigitCount > 127 ? 127 : expDigitCount);
                    }
                    // Any other character ends the number part. It is not consumed, so the next
                    // round reads it again as the start of the suffix.
                    subpart = 2;
                    affix = &suffix;
                    sub0Limit = pos;
                }
                break;
            case 1:
            case 2:  // prefix and suffix
                // In the prefix this starts the number part, again without consuming the
                // character. In the suffix it is an error, since a second number could not be told
                // from literal text; it has to be quoted there.
                if (matchesAt(pattern, pos, digit) || matchesAt(pattern, pos, group) ||
                    matchesAt(pattern, pos, decimal) || (ch >= zeroDigit && ch <= nineDigit) || ch == sigDigit) {
                    if (subpart == 1) {
                        subpart = 0;
                        sub0Start = pos;
                        break;
                    }
                    return fail(U_ERR_UNQUOTED_SPECIAL, pos);
                }
                if (ch == kCurrencySign) {
                    // The run of one to three signs is stored behind a single mark, the form that
                    // expandAffix() reads back.
                    affix->append(kQuote);
                    int32_t signs = 1;
                    while (signs < 3 && pos + signs < patLen && pattern.charAt(pos + signs) == kCurrencySign) ++signs;
                    for (int32_t i = 0; i < signs; ++i) affix->append(kCurrencySign);
                    fCurrencySignCount = signs;
                    pos += signs;
                    break;
                }
                if (ch == kQuote) {
                    if (pos + 1 < patLen && pattern.charAt(pos + 1) == kQuote) {
                        affix->append(kQuote).append(kQuote);
                        pos += 2;
                    } else {
                        // Adding 2 leads from prefix or suffix to its quoted phase, and the
                        // closing quote subtracts it again, so `affix` keeps pointing at the right
                        // string.
                        subpart += 2;
                        pos += 1;
                    }
                    break;
                }
                if (matchesAt(pattern, pos, separator)) {
                    // The separator is valid only after the first half's number part; in a prefix
                    // or in the second half it is an error.
                    if (subpart == 1 || part == 1) return fail(U_ERR_UNEXPECTED_TOKEN, pos);
                    sub2Limit = pos;
                    pos += separator.length();
                    isPartDone = TRUE;
                    break;
                }
                if (matchesAt(pattern, pos, percent) || matchesAt(pattern, pos, perMill)) {
                    bool isPercent = matchesAt(pattern, pos, percent);
                    // Percent and per mille share one multiplier, so a second sign of either kind
                    // within a half is refused.
                    if (multiplier != 1) {
                        return fail(isPercent ? U_ERR_MULTIPLE_PERCENT_SYMBOLS : U_ERR_MULTIPLE_PERMILL_SYMBOLS, pos);
                    }
                    affix->append(kQuote).append(isPercent ? kPatternPercent : kPatternPerMill);
                    multiplier = isPercent ? 100 : 1000;
                    pos += isPercent ? percent.length() : perMill.length();
                    break;
                }
                if (matchesAt(pattern, pos, padEscape)) {
                    // One pad specification is allowed in each half, and a character must follow
                    // the escape. That character is taken as it is, even if it is special
                    // elsewhere.
                    if (padPos >= 0 || pos + padEscape.length() >= patLen) {
                        return fail(U_ERR_MULTIPLE_PAD_SPECIFIERS, pos);
                    }
                    padPos = pos;
                    pos += padEscape.length();
                    padChar = pattern.char32At(pos);
                    pos += U16_LENGTH(padChar);
                    padSpecLength = pos - padPos;
                    break;
                }
                if (matchesAt(pattern, pos, minus)) {
                    affix->append(kQuote).append(kPatternMinus);
                    pos += minus.length();
                    break;
                }
                if (matchesAt(pattern, pos, plus)) {
                    affix->append(kQuote).append(kPatternPlus);
                    pos += plus.length();
                    break;
                }
                affix->append(ch);
                pos += chLen;
                break;
            case 3:
            case 4:  // quoted
                if (ch == kQuote) {
                    if (pos + 1 < patLen && pattern.charAt(pos + 1) == kQuote) {
                        affix->append(kQuote).append(kQuote);
                        pos += 2;
                    } else {
                        subpart -= 2;
                        pos += 1;
                    }
                    break;
                }
                // Quoted characters are stored without a mark, so they stay literal whatever they
                // are.
                affix->append(ch);
                pos += chLen;
                break;
            }
        }

        // 0 means the phase was never left, so it reaches to the end of the pattern.
        if (sub0Limit == 0) sub0Limit = patLen;
        if (sub2Limit == 0) sub2Limit = patLen;

        // "##.###" reads as "#0.###": the last integer "#" becomes a required digit.
        if (zeroDigitCount == 0 && sigDigitCount == 0 && digitLeftCount > 0 && decimalPos >= 0) {
            // For "##.###" the left count is 5 and the point is at 2: n = 2, so 3 places become
            // right ones, 1 stays left and 1 is required. With the point at the very start n is
            // raised to 1, and the first decimal becomes the required digit: ".###" reads as
            // ".0##".
            int32_t n = decimalPos;
            if (n == 0) ++n;
            digitRightCount = digitLeftCount - n;
            digitLeftCount = n - 1;
            zeroDigitCount = 1;
        }

        // Rejects what the loop could not judge place by place: "0#" without a point, a point that
        // does not touch the required digits as in "0#.#", a separator with no digits after it,
        // significant digits mixed with required ones or with a point, and a quote left open.
        if ((decimalPos < 0 && digitRightCount > 0 && sigDigitCount == 0) ||
            (decimalPos >= 0 &&
             (sigDigitCount > 0 || decimalPos < digitLeftCount || decimalPos > (digitLeftCount + zeroDigitCount))) ||
            groupingCount == 0 || groupingCount2 == 0 || (sigDigitCount > 0 && zeroDigitCount > 0) || subpart > 2) {
            return fail(U_ERR_PATTERN_SYNTAX, pos);
        }

        if (padPos >= 0) {
            // Turns the text position of the pad specification into one of four places: "*x$0" is
            // before the prefix, "$*x0" after it, "0*x$" before the suffix and "0$*x" after it.
            // Anywhere else, as in "a*xb0", it is an error.
            if (padPos == start) {
                padPos = kPadBeforePrefix;
            } else if (padPos + padSpecLength == sub0Start) {
                padPos = kPadAfterPrefix;
            } else if (padPos == sub0Limit) {
                padPos = kPadBeforeSuffix;
            } else if (padPos + padSpecLength == sub2Limit) {
                padPos = kPadAfterSuffix;
            } else {
                return fail(U_ERR_ILLEGAL_PAD_POSITION, padPos);
            }
        }

        if (part == 0) {
            delete fPosPrefixPattern;
            delete fPosSuffixPattern;
            // The old negative patterns go away now; they are set again by a second half or by the
            // default at the end.
            deleteAffixPattern(fNegPrefixPattern);
            deleteAffixPattern(fNegSuffixPattern);
            fPosPrefixPattern = new UnicodeString(prefix);
            fPosSuffixPattern = new UnicodeString(suffix);
            if (fPosPrefixPattern == nullptr || fPosSuffixPattern == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            fUseExponentialNotation = expDigits >= 0;
            if (fUseExponentialNotation) fMinExponentDigits = expDigits;
            fExponentSignAlwaysShown = expSignAlways;
            int32_t digitTotalCount = digitLeftCount + zeroDigitCount + digitRightCount;
            int32_t effectiveDecimalPos = decimalPos >= 0 ? decimalPos : digitTotalCount;
            if (sigDigitCount > 0) {
                fUseSignificantDigits = TRUE;
                setMinimumSignificantDigits(sigDigitCount);
                setMaximumSignificantDigits(sigDigitCount + digitRightCount);
            } else {
                fUseSignificantDigits = FALSE;
                // For "#,##0.00" the counts are 3 left, 3 required and the point at 4: one integer
                // digit is the minimum, and 6 - 4 = 2 is both the minimum and the maximum of
                // decimals.
                int32_t minInt = effectiveDecimalPos - digitLeftCount;
                setMinimumIntegerDigits(minInt);
                // In an exponential pattern the "#" places matter: "##0.###E0" allows 2 + 1 = 3
                // integer digits, and subformat() then uses exponents that are multiples of three.
                // A fixed-point pattern sets no such limit.
                setMaximumIntegerDigits(fUseExponentialNotation ? digitLeftCount + getMinimumIntegerDigits()
                                                                : kDoubleIntegerDigits);
                setMaximumFractionDigits(decimalPos >= 0 ? (digitTotalCount - decimalPos) : 0);
                setMinimumFractionDigits(decimalPos >= 0 ? (digitLeftCount + zeroDigitCount - decimalPos) : 0);
            }
            setGroupingUsed(groupingCount > 0);
            fGroupingSize = groupingCount > 0 ? groupingCount : 0;
            // A secondary size equal to the primary one says nothing new and is stored as 0, which
            // means "none".
            fGroupingSize2 = (groupingCount2 > 0 && groupingCount2 != groupingCount) ? groupingCount2 : 0;
            setMultiplier(multiplier);
            // True for a pattern whose point stands at either edge of its digits, such as "0." or
            // ".00". A pattern without a point has -1 here and gives false.
            setDecimalSeparatorAlwaysShown(decimalPos == 0 || decimalPos == digitTotalCount);
            if (padPos >= 0) {
                fPadPosition = EPadPosition(padPos);
                // The length of the number part as text, with separators and exponent; the affixes
                // are added when they are expanded.
                fFormatWidth = sub0Limit - sub0Start;
                fPad = padChar;
            } else {
                fFormatWidth = 0;
            }
            if (roundingPos >= 0) {
                delete fRoundingIncrement;
                fRoundingIncrement = new DigitList(roundingInc);
                if (fRoundingIncrement == nullptr) {
                    status = U_ERR_MEMORY_ALLOCATION;
                    return;
                }
                // Puts the point back into the increment. For "0.25" it is 1 - 1 = 0, so the
                // digits 25 mean 0.25; for "#50" it is 3 - 1 = 2, which gives 50. An increment in
                // the pattern also sets the rounding mode back to half-even.
                fRoundingIncrement->setDecimalAt(effectiveDecimalPos - roundingPos);
                fRoundingMode = kRoundHalfEven;
            } else {
                setRoundingIncrement(0.0);
            }
        } else {
            // The digits of the negative half are checked for syntax but have no effect; only its
            // affixes are kept.
            delete fNegPrefixPattern;
            delete fNegSuffixPattern;
            fNegPrefixPattern = new UnicodeString(prefix);
            fNegSuffixPattern = new UnicodeString(suffix);
            if (fNegPrefixPattern == nullptr || fNegSuffixPattern == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            gotNegative = TRUE;
        }
    }

    // The loop did not run for an empty pattern, so the settings are made here: no affixes, no
    // grouping and as many digits as the limits allow. The negative prefix still follows below.
    if (patLen == 0) {
        deleteAffixPattern(fNegPrefixPattern);
        deleteAffixPattern(fNegSuffixPattern);
        delete fPosPrefixPattern;
        delete fPosSuffixPattern;
        fPosPrefixPattern = new UnicodeString();
        fPosSuffixPattern = new UnicodeString();
        if (fPosPrefixPattern == nullptr || fPosSuffixPattern == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        setMinimumIntegerDigits(0);
        setMaximumIntegerDigits(kDoubleIntegerDigits);
        setMinimumFractionDigits(0);
        setMaximumFractionDigits(kDoubleFractionDigits);
        fUseExponentialNotation = FALSE;
        fCurrencySignCount = 0;
        setGroupingUsed(FALSE);
        fGroupingSize = 0;
        fGroupingSize2 = 0;
        setMultiplier(1);
        setDecimalSeparatorAlwaysShown(FALSE);
        fFormatWidth = 0;
        setRoundingIncrement(0.0);
    }

    // Without a negative half, or with one equal to the positive, negative numbers would look like
    // positive ones. They get a marked minus sign in front of the positive prefix: "$0" shows them
    // with "-$". The mark makes the sign follow the symbols.
    if (!gotNegative || (fNegPrefixPattern != nullptr && *fNegPrefixPattern == *fPosPrefixPattern &&
                         fNegSuffixPattern != nullptr && *fNegSuffixPattern == *fPosSuffixPattern)) {
        delete fNegSuffixPattern;
        delete fNegPrefixPattern;
        fNegSuffixPattern = new UnicodeString(*fPosSuffixPattern);
        fNegPrefixPattern = new UnicodeString();
        if (fNegSuffixPattern == nullptr || fNegPrefixPattern == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        fNegPrefixPattern->append(kQuote).append(kPatternMinus).append(*fPosPrefixPattern);
    }
    // Stored last, so it holds only a pattern that was accepted in full.
    fFormatPattern = pattern;
}

// ---------------------------------------------------------------------------------------------
// Pattern printing

UnicodeString& DecimalFormat::toPattern(UnicodeString& result) const { return toPattern(result, FALSE); }

UnicodeString& DecimalFormat::toLocalizedPattern(UnicodeString& result) const { return toPattern(result, TRUE); }

void DecimalFormat::appendAffixLiteral(UnicodeString& appendTo, const UnicodeString& text, UBool localized) const {
    // Quoted when any character would read as pattern syntax (digits, separators, signs, the
    // pad escape, the currency sign, the quote itself) so that the pattern reads back the same.
    bool needQuote = false;
    if (localized && fSymbols != nullptr) {
        typedef DecimalFormatSymbols S;
        const S::ENumberFormatSymbol specials[] = {
            S::kZeroDigitSymbol, S::kGroupingSeparatorSymbol, S::kDecimalSeparatorSymbol, S::kPercentSymbol,
            S::kPerMillSymbol, S::kDigitSymbol, S::kPatternSeparatorSymbol, S::kPlusSignSymbol, S::kMinusSignSymbol,
            S::kSignificantDigitSymbol, S::kPadEscapeSymbol, S::kExponentialSymbol};
        for (S::ENumberFormatSymbol s : specials) {
            const UnicodeString& v = fSymbols->getConstSymbol(s);
            if (!v.isEmpty() && text.indexOf(v) >= 0) needQuote = true;
        }
        UChar32 zero = firstCodePoint(fSymbols->getConstSymbol(S::kZeroDigitSymbol));
        for (int32_t i = 0; i < text.length() && !needQuote;) {
            UChar32 c = text.char32At(i);
            // The symbol list contains just the zero, so the other nine digits are tested as a
            // range. The currency sign and the quote are special in localized patterns too.
            if ((c >= zero && c <= zero + 9) || c == kCurrencySign || c == kQuote) needQuote = true;
            i += U16_LENGTH(c);
        }
    } else {
        static const char16_t kSpecials[] = u"0123456789,.%\u2030#;E+-\u00A4@*'";
        for (int32_t i = 0; i < text.length() && !needQuote; ++i) {
            for (const char16_t* p = kSpecials; *p != 0; ++p) {
                if (text.charAt(i) == *p) needQuote = true;
            }
        }
    }
    if (!needQuote) {
        appendTo.append(text);
        return;
    }
    // The whole text goes into one pair of quotes, with quotes inside it doubled: o'c becomes
    // 'o''c'.
    appendTo.append(kQuote);
    for (int32_t i = 0; i < text.length(); ++i) {
        UChar c = text.charAt(i);
        if (c == kQuote) appendTo.append(kQuote);
        appendTo.append(c);
    }
    appendTo.append(kQuote);
}

// Converts a stored affix pattern back to pattern syntax, the reverse of what the parser does with
// affixes. Literal stretches are quoted where needed, and marked items are written as their bare
// symbol. An affix without a pattern is written as literal text.
void DecimalFormat::appendAffixPattern(UnicodeString& appendTo, const UnicodeString* affixPattern,
                                       const UnicodeString& expAffix, UBool localized) const {
    if (affixPattern == nullptr) {
        appendAffixLiteral(appendTo, expAffix, localized);
        return;
    }
    const UnicodeString& pattern = *affixPattern;
    int32_t i = 0;
    while (i < pattern.length()) {
        int32_t j = pattern.indexOf(kQuote, i);
        if (j < 0) {
            appendAffixLiteral(appendTo, pattern.tempSubString(i), localized);
            break;
        }
        if (j > i) appendAffixLiteral(appendTo, pattern.tempSubString(i, j - i), localized);
        i = j + 1;
        if (i >= pattern.length()) break;
        UChar32 c = pattern.char32At(i);
        i += U16_LENGTH(c);
        if (c == kQuote) {
            appendTo.append(kQuote).append(kQuote);
        } else if (c == kCurrencySign) {
            appendTo.append(kCurrencySign);
            while (i < pattern.length() && pattern.charAt(i) == kCurrencySign) {
                appendTo.append(kCurrencySign);
                ++i;
            }
        } else if (localized && fSymbols != nullptr) {
            typedef DecimalFormatSymbols S;
            switch (c) {
            case kPatternPercent:
                appendTo.append(fSymbols->getConstSymbol(S::kPercentSymbol));
                break;
            case kPatternPerMill:
                appendTo.append(fSymbols->getConstSymbol(S::kPerMillSymbol));
                break;
            case kPatternPlus:
                appendTo.append(fSymbols->getConstSymbol(S::kPlusSignSymbol));
                break;
            case kPatternMinus:
                appendTo.append(fSymbols->getConstSymbol(S::kMinusSignSymbol));
                break;
            default:
                appendTo.append(c);
                break;
            }
        } else {
            appendTo.append(c);
        }
    }
}

UnicodeString& DecimalFormat::toPattern(UnicodeString& result, UBool localized) const {
    // For this style the original text is returned, and the settings are not consulted.
    if (fStyle == UNUM_CURRENCY_PLURAL) return result = fFormatPattern;
    result.remove();
    typedef DecimalFormatSymbols S;
    const DecimalFormatSymbols* sym = fSymbols;
    const bool loc = localized && sym != nullptr;
    const UChar32 zero = loc ? firstCodePoint(sym->getConstSymbol(S::kZeroDigitSymbol)) : UChar32(kPatternZeroDigit);
    const UnicodeString digit = loc ? sym->getConstSymbol(S::kDigitSymbol) : UnicodeString(kPatternDigit);
    const UnicodeString sigDigit =
        loc ? sym->getConstSymbol(S::kSignificantDigitSymbol) : UnicodeString(kPatternSignificantDigit);
    const UnicodeString group =
        loc ? sym->getConstSymbol(S::kGroupingSeparatorSymbol) : UnicodeString(kPatternGroupingSeparator);

    UnicodeString padSpec;
    if (fFormatWidth > 0) {
        padSpec.append(loc ? sym->getConstSymbol(S::kPadEscapeSymbol) : UnicodeString(kPatternPadEscape));
        padSpec.append(fPad);
    }
    int32_t roundingDecimalPos = 0;
    UnicodeString roundingDigits;  // digit values 0..9
    if (fRoundingIncrement != nullptr) {
        for (int32_t i = 0; i < fRoundingIncrement->getCount(); ++i) {
            // Stored as values, not characters, so that any script's zero can be added later.
            roundingDigits.append(UChar(fRoundingIncrement->getDigitValue(i)));
        }
        roundingDecimalPos = fRoundingIncrement->getDecimalAt();
    }

    for (int32_t part = 0; part < 2; ++part) {
        const bool negative = part == 1;
        if (!padSpec.isEmpty() && fPadPosition == kPadBeforePrefix) result.append(padSpec);
        appendAffixPattern(result, negative ? fNegPrefixPattern : fPosPrefixPattern,
                           negative ? fNegativePrefix : fPositivePrefix, localized);
        if (!padSpec.isEmpty() && fPadPosition == kPadAfterPrefix) result.append(padSpec);
        int32_t sub0Start = result.length();

        int32_t g = isGroupingUsed() ? (fGroupingSize > 0 ? fGroupingSize : 0) : 0;
        // The number part is made long enough for the group sizes to be visible: sizes 3 and 2
        // need five places plus one in front, which gives "#,##,##0".
        if (g > 0 && fGroupingSize2 > 0 && fGroupingSize2 != fGroupingSize) g += fGroupingSize2;
        int32_t count;
        if (fUseExponentialNotation) {
            count = fUseSignificantDigits ? fMaxSignificantDigits : getMaximumIntegerDigits();
            if (count > kMaxScientificIntegerDigits) count = 1;
        } else if (fUseSignificantDigits) {
            count = fMaxSignificantDigits > g + 1 ? fMaxSignificantDigits : g + 1;
        } else {
            count = g > getMinimumIntegerDigits() ? g : getMinimumIntegerDigits();
            if (roundingDecimalPos > count) count = roundingDecimalPos;
            // One extra "#" in front, so that the leftmost separator has a place before it: a size
            // of 3 gives four places, "#,##0".
            ++count;
        }
        for (int32_t i = count; i > 0; --i) {
            if (!fUseExponentialNotation && i < count && isGroupingPosition(i)) result.append(group);
            if (fUseSignificantDigits) {
                // The leading places are required ones: with a minimum of 2 and a maximum of 3,
                // places 3 and 2 get "@" and place 1 gets "#", so the result is "@@#".
                result.append((fMaxSignificantDigits >= i && i > fMaxSignificantDigits - fMinSignificantDigits)
                                  ? sigDigit
                                  : digit);
            } else {
                // Index of this place within the increment's digits: an increment of 50 has its
                // point at 2, so place 2 shows the 5 and place 1 the 0.
                int32_t at = roundingDecimalPos - i;
                if (!roundingDigits.isEmpty() && at >= 0 && at < roundingDigits.length()) {
                    result.append(UChar32(zero + roundingDigits.charAt(at)));
                } else if (i <= getMinimumIntegerDigits()) {
                    result.append(zero);
                } else {
                    result.append(digit);
                }
            }
        }
        if (!fUseSignificantDigits) {
            if (getMaximumFractionDigits() > 0 || fDecimalSeparatorAlwaysShown) {
                result.append(loc ? sym->getConstSymbol(S::kDecimalSeparatorSymbol)
                                  : UnicodeString(kPatternDecimalSeparator));
            }
            int32_t at = roundingDecimalPos;
            for (int32_t i = 0; i < getMaximumFractionDigits(); ++i) {
                if (!roundingDigits.isEmpty() && at < roundingDigits.length()) {
                    // A negative index is a zero between the point and the increment's first
                    // digit: 0.05 has its point at -1, so the first decimal is a zero and the
                    // second the 5.
                    result.append(at < 0 ? zero : UChar32(zero + roundingDigits.charAt(at)));
                    ++at;
                    continue;
                }
                if (i < getMinimumFractionDigits()) {
                    result.append(zero);
                } else {
                    result.append(digit);
                }
            }
        }
        if (fUseExponentialNotation) {
            result.append(loc ? sym->getConstSymbol(S::kExponentialSymbol) : UnicodeString(kPatternExponent));
            if (fExponentSignAlwaysShown) {
                result.append(loc ? sym->getConstSymbol(S::kPlusSignSymbol) : UnicodeString(kPatternPlus));
            }
            for (int32_t i = 0; i < fMinExponentDigits; ++i) result.append(zero);
        }
        if (!padSpec.isEmpty() && !fUseExponentialNotation) {
            const UnicodeString& p = negative ? fNegativePrefix : fPositivePrefix;
            const UnicodeString& s = negative ? fNegativeSuffix : fPositiveSuffix;
            // The width is read back from the length of the number part, so missing places are
            // filled with "#" until number part and affixes together reach it. Exponential
            // patterns are left out, because there each extra "#" would raise the maximum number
            // of integer digits.
            int32_t add = fFormatWidth - (result.length() - sub0Start) - p.length() - s.length();
            int32_t positions = count;
            while (add > 0) {
                result.insert(sub0Start, digit);
                ++positions;
                --add;
                // A separator takes one place of the width too. It is added only while more than
                // one place is left, so that a "#" can still follow in front of it.
                if (add > 1 && isGroupingPosition(positions)) {
                    result.insert(sub0Start, group);
                    --add;
                }
            }
        }
        if (!padSpec.isEmpty() && fPadPosition == kPadBeforeSuffix) result.append(padSpec);
        appendAffixPattern(result, negative ? fNegSuffixPattern : fPosSuffixPattern,
                           negative ? fNegativeSuffix : fPositiveSuffix, localized);
        if (!padSpec.isEmpty() && fPadPosition == kPadAfterSuffix) result.append(padSpec);

        if (part == 0) {
            // The negative half is left out when it is what applyPattern() would produce by
            // itself: the same suffix and a minus sign in front of the positive prefix. If any
            // affix is literal, the comparison uses the expanded texts and the minus symbol
            // instead.
            bool implied;
            if (fNegSuffixPattern != nullptr && fPosSuffixPattern != nullptr && fNegPrefixPattern != nullptr &&
                fPosPrefixPattern != nullptr) {
                UnicodeString expected;
                expected.append(kQuote).append(kPatternMinus).append(*fPosPrefixPattern);
                implied = *fNegSuffixPattern == *fPosSuffixPattern && *fNegPrefixPattern == expected;
            } else {
                UnicodeString expected = sym != nullptr ? sym->getConstSymbol(S::kMinusSignSymbol) : UnicodeString();
                expected.append(fPositivePrefix);
                implied = fNegativeSuffix == fPositiveSuffix && fNegativePrefix == expected;
            }
            if (implied) break;
            result.append(loc ? sym->getConstSymbol(S::kPatternSeparatorSymbol) : UnicodeString(kPatternSeparator));
        }
    }
    return result;
}

ORV_NAMESPACE_END
