// Decimal parsing: text -> affix match (sign) -> digits, separators and exponent gathered as
// decimal text -> DigitList (exact) -> Formattable.
//
// The digit loop accepts the symbols' digits, any Unicode decimal digit, and for the separators
// the locale's own character or one of its look-alikes (the equivalence sets below). Strict
// parsing also checks that grouping separators stand at the pattern's grouping positions;
// lenient parsing skips white space and makes the affixes optional. The equivalence sets are
// built once per process; when that fails, separators and dashes match only as themselves.
//
// Readings of currency amounts by any currency name of the locale need the currency-name
// matcher; a currency format reads its own expanded affixes (its own currency) here.
#include <math.h>
#include <string.h>

#include <atomic>

#include "cmemory.h"
#include "decimfmt.h"
#include "patternprops.h"
#include "ucasemap.h"
#include "ucln_in.h"
#include "uchar.h"
#include "umutex.h"
#include "uniset.h"

ORV_NAMESPACE_BEGIN

namespace {

// The look-alike sets, frozen; immutable once published.
struct DecimalFormatStaticSets : public UMemory {
    // The order matters: everything before kDefaultGrouping is built from kSetPatterns by index,
    // and the two default grouping sets are unions made afterwards. A new pattern-based set must
    // go before kDefaultGrouping, with its pattern at the same index.
    enum {
        kDots,
        kCommas,
        kOtherGrouping,
        kDashes,
        kStrictDots,
        kStrictCommas,
        kStrictOtherGrouping,
        kStrictDashes,
        kDefaultGrouping,
        kStrictDefaultGrouping,
        kCount
    };
    // Null entries let the destructor run on a partly built object, which happens when
    // staticSets() gives up halfway.
    UnicodeSet* sets[kCount] = {};

    ~DecimalFormatStaticSets() {
        for (UnicodeSet* s : sets) delete s;
    }
    const UnicodeSet& get(int which) const { return *sets[which]; }
};

// Keep in sync with the enumeration above (the first eight; the last two are unions).
const char16_t* const kSetPatterns[] = {
    u"[.\\u2024\\u3002\\uFE12\\uFE52\\uFF0E\\uFF61]",
    u"[,\\u060C\\u066B\\u3001\\uFE10\\uFE11\\uFE50\\uFE51\\uFF0C\\uFF64]",
    u"[\\u0020\\u0027\\u00A0\\u066C\\u2000-\\u200A\\u2018\\u2019\\u202F\\u205F\\u3000\\uFF07]",
    u"[\\u002D\\u2010\\u2012\\u2013\\u2212]",
    u"[.\\u2024\\uFE52\\uFF0E\\uFF61]",
    u"[,\\u066B\\uFE10\\uFE50\\uFF0C]",
    u"[\\u0020\\u0027\\u00A0\\u066C\\u2000-\\u200A\\u2018\\u2019\\u202F\\u205F\\u3000\\uFF07]",
    u"[\\u002D\\u2212]",
};

std::atomic<DecimalFormatStaticSets*> gStaticSets(nullptr);

// Pointers handed out by staticSets() dangle after this, so no parse may still be running. The
// exchange leaves null behind, so a second cleanup deletes nothing and a later staticSets() call
// builds the sets again.
UBool decimfmt_cleanup() {
    delete gStaticSets.exchange(nullptr);
    return TRUE;
}

// The sets, or null when they cannot be built (not remembered: the next call tries again).
const DecimalFormatStaticSets* staticSets() {
    // The acquire load pairs with the release store below: a thread that sees the pointer also
    // sees the finished, frozen sets without taking the lock.
    DecimalFormatStaticSets* sets = gStaticSets.load(std::memory_order_acquire);
    if (sets != nullptr) return sets;
    DecimalFormatStaticSets* built = new DecimalFormatStaticSets();
    if (built == nullptr) return nullptr;
    UErrorCode status = U_OK;
    typedef DecimalFormatStaticSets S;
    // The loop stops at the first failure and leaves the remaining entries null. The steps that
    // follow dereference the sets only while status is still a success.
    for (int i = 0; i < S::kDefaultGrouping && U_SUCCESS(status); ++i) {
        built->sets[i] = new UnicodeSet(UnicodeString(kSetPatterns[i]), status);
        if (built->sets[i] == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
    if (U_SUCCESS(status)) {
        built->sets[S::kDefaultGrouping] = new UnicodeSet();
        built->sets[S::kStrictDefaultGrouping] = new UnicodeSet();
        if (built->sets[S::kDefaultGrouping] == nullptr || built->sets[S::kStrictDefaultGrouping] == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
        } else {
            built->sets[S::kDefaultGrouping]
                ->addAll(built->get(S::kDots))
                .addAll(built->get(S::kCommas))
                .addAll(built->get(S::kOtherGrouping));
            built->sets[S::kStrictDefaultGrouping]
                ->addAll(built->get(S::kStrictDots))
                .addAll(built->get(S::kStrictCommas))
                .addAll(built->get(S::kStrictOtherGrouping));
        }
    }
    // Running out of memory inside a set shows up as a bogus set, not through status, so it is
    // checked here. Freezing must come before publication, because threads then read the sets
    // without a lock.
    for (int i = 0; i < S::kCount && U_SUCCESS(status); ++i) {
        if (built->sets[i]->isBogus()) status = U_ERR_MEMORY_ALLOCATION;
        built->sets[i]->freeze();
    }
    if (U_FAILURE(status)) {
        delete built;
        return nullptr;
    }
    // Registration takes the global mutex itself.
    ucln_i18n_registerCleanup(UCLN_I18N_DECFMT, decimfmt_cleanup);
    {
        // Several threads can get here with their own copy. The pointer is read again under the
        // lock: the first one in publishes its copy, the others delete theirs and return the
        // published one.
        Mutex lock;
        sets = gStaticSets.load(std::memory_order_acquire);
        if (sets == nullptr) {
            gStaticSets.store(built, std::memory_order_release);
            return built;
        }
    }
    delete built;
    return sets;
}

// Past the end this gives U_SENTINEL (-1), which equals no real code point, so callers can compare
// without a separate length test.
inline UChar32 codePointAt(const UnicodeString& s, int32_t i) { return i < s.length() ? s.char32At(i) : U_SENTINEL; }

// Counts code points, not units: a supplementary character has length 2 and still qualifies. Only
// such separators and dashes can take part in look-alike matching.
inline UBool isSingleCodePoint(const UnicodeString& s) {
    return !s.isEmpty() && s.length() == U16_LENGTH(s.char32At(0));
}

// Uses the Unicode White_Space property, which includes the no-break space U+00A0. The pattern
// version below uses Pattern_White_Space, which leaves U+00A0 out, so the two are not
// interchangeable.
int32_t skipUWhiteSpace(const UnicodeString& s, int32_t i) {
    while (i < s.length()) {
        UChar32 c = s.char32At(i);
        if (!u_isUWhiteSpace(c)) break;
        i += U16_LENGTH(c);
    }
    return i;
}

int32_t skipPatternWhiteSpace(const UnicodeString& s, int32_t i) {
    while (i < s.length()) {
        UChar32 c = s.char32At(i);
        if (!PatternProps::isWhiteSpace(c)) break;
        i += U16_LENGTH(c);
    }
    return i;
}

// Whether `symbol` (non-empty) occurs in `text` at `pos`.
inline UBool matchesAt(const UnicodeString& text, int32_t pos, const UnicodeString& symbol) {
    // An empty symbol matches nowhere. Otherwise an empty NaN or infinity symbol would match every
    // text.
    int32_t n = symbol.length();
    return n > 0 && pos + n <= text.length() && text.compare(pos, n, symbol) == 0;
}

// The length of `affix` matched in `text` at `pos`, or -1.
int32_t compareSimpleAffix(const UnicodeString& affix, const UnicodeString& text, int32_t pos, UBool lenient,
                           const DecimalFormatStaticSets* sets) {
    typedef DecimalFormatStaticSets S;
    const int32_t start = pos;
    if (!lenient) {
        // A lone dash affix matches any strict dash, so "-" also accepts U+2212. The members of
        // the strict set are all one unit long, hence the fixed result 1. A text without such a
        // dash falls through to the loop, which then returns -1.
        if (sets != nullptr && isSingleCodePoint(affix) && sets->get(S::kStrictDashes).contains(affix.char32At(0)) &&
            pos < text.length() && sets->get(S::kStrictDashes).contains(text.char32At(pos))) {
            return 1;
        }
        for (int32_t i = 0; i < affix.length();) {
            UChar32 c = affix.char32At(i);
            if (PatternProps::isWhiteSpace(c)) {
                // The affix's white space matches the same characters literally, or else any
                // run of white space in the text (but not none).
                UBool literal = FALSE;
                // Consumes equal white space in step; whatever is left on either side is skipped
                // afterwards. With the affix " kg", the texts " kg", "   kg" and U+00A0 followed
                // by "kg" all match, while "kg" alone gives -1. A U+00A0 that starts a stretch of
                // affix white space does not come here, since it is not pattern white space, and
                // must match exactly.
                while (pos < text.length() && codePointAt(text, pos) == c) {
                    literal = TRUE;
                    i += U16_LENGTH(c);
                    pos += U16_LENGTH(c);
                    c = codePointAt(affix, i);
                    if (c < 0 || !PatternProps::isWhiteSpace(c)) break;
                }
                i = skipPatternWhiteSpace(affix, i);
                int32_t before = pos;
                pos = skipUWhiteSpace(text, pos);
                if (pos == before && !literal) return -1;
                i = skipUWhiteSpace(affix, i);
            } else {
                if (codePointAt(text, pos) != c) return -1;
                i += U16_LENGTH(c);
                pos += U16_LENGTH(c);
            }
        }
        return pos - start;
    }

    // The returned length includes the white space before the dash, because the caller advances by
    // it from the original position. There is no partial match here: without a dash the result is
    // -1.
    if (sets != nullptr && isSingleCodePoint(affix) && sets->get(S::kDashes).contains(affix.char32At(0))) {
        int32_t p = skipUWhiteSpace(text, pos);
        if (p < text.length() && sets->get(S::kDashes).contains(text.char32At(p))) {
            return p + U16_LENGTH(text.char32At(p)) - start;
        }
        return -1;
    }
    // A partial match counts: the affix "US$" against "US 5" matches "US" and returns 2. White
    // space is skipped on both sides before each comparison, but end moves only past matched
    // characters, so trailing white space is not counted unless the text runs out there.
    UBool matched = FALSE;
    int32_t end = pos;  // after the last matched code point
    for (int32_t i = 0;;) {
        i = skipUWhiteSpace(affix, i);
        pos = skipUWhiteSpace(text, pos);
        if (i >= affix.length()) break;
        if (pos >= text.length()) {
            end = pos;  // the text ran out: what matched so far counts
            matched = TRUE;
            break;
        }
        UChar32 c = affix.char32At(i);
        if (text.char32At(pos) != c) break;
        i += U16_LENGTH(c);
        pos += U16_LENGTH(c);
        end = pos;
        matched = TRUE;
    }
    // An empty affix gives 0, not -1, so a format without a prefix or suffix still counts as
    // matched.
    if (!matched && !affix.isEmpty()) return -1;
    return end - start;
}

// The decimal set that stands for `decimal`: its look-alikes, or null (only itself).
const UnicodeSet* similarDecimals(UChar32 decimal, UBool strict, const DecimalFormatStaticSets* sets) {
    typedef DecimalFormatStaticSets S;
    if (sets == nullptr) return nullptr;
    // Membership is tested in the wide set even for strict parsing. A decimal symbol such as
    // U+3002 then gets the strict set, which does not contain it; it is still recognized because
    // inDecimalSet compares with the symbol itself first.
    if (sets->get(S::kDots).contains(decimal)) return &sets->get(strict ? S::kStrictDots : S::kDots);
    if (sets->get(S::kCommas).contains(decimal)) return &sets->get(strict ? S::kStrictCommas : S::kCommas);
    return nullptr;
}

const char kInfinityText[] = "Infinity";

// The decimal text being gathered, in place for the usual lengths. (Appending one character
// at a time to a CharString costs a call across libraries per digit: a tenth of a parse.)
class DecimalText {
public:
    DecimalText() : chars_(inline_), length_(0), capacity_(kInline) {}
    ~DecimalText() {
        if (chars_ != inline_) uprv_free(chars_);
    }
    // Copying is ruled out because chars_ may point into the object's own inline_ array or own a
    // heap block; a member-wise copy would share either one.
    DecimalText(const DecimalText&) = delete;
    DecimalText& operator=(const DecimalText&) = delete;

    // When the buffer cannot grow, the character is dropped and status carries the failure.
    // Callers may therefore append freely and check status once, before the text is used.
    void append(char c, UErrorCode& status) {
        if (length_ == capacity_ && !grow(status)) return;
        chars_[length_++] = c;
    }
    void append(const char* s, int32_t n, UErrorCode& status) {
        for (int32_t i = 0; i < n && U_SUCCESS(status); ++i) append(s[i], status);
    }
    // The text has no terminating NUL; always pass length() along with it.
    const char* data() const { return chars_; }
    int32_t length() const { return length_; }
    UBool isEmpty() const { return length_ == 0; }
    char* at(int32_t i) { return chars_ + i; }

private:
    static constexpr int32_t kInline = 72;

    UBool grow(UErrorCode& status) {
        if (U_FAILURE(status)) return FALSE;
        // Keeps the doubling below from overflowing int32_t. Capacities run 72, 144, 288 and so
        // on.
        if (capacity_ > INT32_MAX / 2) {
            status = U_ERR_MEMORY_ALLOCATION;
            return FALSE;
        }
        char* bigger = static_cast<char*>(uprv_malloc(size_t(capacity_) * 2));
        if (bigger == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return FALSE;
        }
        memcpy(bigger, chars_, size_t(length_));
        if (chars_ != inline_) uprv_free(chars_);
        chars_ = bigger;
        capacity_ *= 2;
        return TRUE;
    }

    char* chars_;
    int32_t length_;
    int32_t capacity_;
    char inline_[kInline];
};

}  // namespace

// Returns the position after a run of pad characters, or the position unchanged when the format
// has no width. Each of the four pad positions has its own call in subparse(), so padding is
// accepted only where this format would write it.
int32_t DecimalFormat::skipPadding(const UnicodeString& text, int32_t position) const {
    if (fFormatWidth <= 0) return position;
    const int32_t padLength = U16_LENGTH(fPad);
    while (position < text.length() && text.char32At(position) == fPad) position += padLength;
    return position;
}

void DecimalFormat::parse(const UnicodeString& text, Formattable& result, ParsePosition& parsePosition) const {
    const int32_t origin = parsePosition.getIndex();
    // Set before anything can fail, so every failing return leaves the result as the integer 0;
    // callers must look at the parse position to tell failure from a real zero.
    result.setLong(0);
    if (fSymbols == nullptr || origin < 0 || origin > text.length()) {
        parsePosition.setErrorIndex(origin < 0 ? 0 : origin);
        return;
    }
    int32_t start = origin;
    int32_t pos = start;
    // This look past the padding serves the NaN test. In strict parsing start stays at the origin,
    // and subparse() skips the padding again at its proper place around the prefix.
    if (fPadPosition == kPadBeforePrefix || fPadPosition == kPadAfterPrefix) pos = skipPadding(text, pos);
    if (isLenient()) {
        pos = skipUWhiteSpace(text, pos);
        // Lenient parsing really starts here, after padding and white space. If it fails, the
        // index still goes back to origin, not to start.
        start = pos;
    }

    const UnicodeString& nan = fSymbols->getConstSymbol(DecimalFormatSymbols::kNaNSymbol);
    // NaN is tried first and without affixes, so neither a sign nor a prefix may stand before it.
    if (matchesAt(text, pos, nan)) {
        pos += nan.length();
        if (fPadPosition == kPadBeforeSuffix || fPadPosition == kPadAfterSuffix) pos = skipPadding(text, pos);
        parsePosition.setIndex(pos);
        result.setDouble(NAN);
        return;
    }

    parsePosition.setIndex(start);
    DigitList* digits = new DigitList();
    if (digits == nullptr) {
        parsePosition.setIndex(origin);
        parsePosition.setErrorIndex(start);
        return;
    }
    UBool infinity = FALSE;
    UBool ok = fCurrencySignCount > 0
                   ? parseForCurrency(text, parsePosition, *digits, infinity)
                   : subparse(text, fNegativePrefix, fNegativeSuffix, fPositivePrefix, fPositiveSuffix, parsePosition,
                              *digits, infinity);
    // subparse() has already set the error index; only the index has to be put back, since start
    // may lie beyond origin.
    if (!ok) {
        delete digits;
        parsePosition.setIndex(origin);
        return;
    }
    // Infinity returns before the multiplier is applied; digits serves only to carry its sign.
    if (infinity) {
        result.setDouble(digits->isPositive() ? INFINITY : -INFINITY);
        delete digits;
        return;
    }
    // With a multiplier of 100, "50%" is read as 50 and becomes 0.5 here.
    if (fMultiplier != nullptr) {
        UErrorCode ignored = U_OK;
        digits->div(*fMultiplier, ignored);
    }
    // In integer-only parsing "-0.5" stops at the separator and leaves a negative zero, which is
    // turned into plain 0. Without that setting "-0" keeps its sign.
    if (isParseIntegerOnly() && digits->isZero()) digits->setPositive(TRUE);
    // Ownership of digits passes to the result, so it is not deleted on this path as it is on the
    // others.
    result.adoptDigitList(digits);
}

UBool DecimalFormat::parseForCurrency(const UnicodeString& text, ParsePosition& parsePosition, DigitList& digits,
                                      UBool& infinity) const {
    // The format's own currency, as its affixes spell it out.
    return subparse(text, fNegativePrefix, fNegativeSuffix, fPositivePrefix, fPositiveSuffix, parsePosition, digits,
                    infinity);
}

// Works from left to right: prefix, number, suffix, with padding allowed at the configured place.
// The number is collected as plain ASCII text and converted once at the end, so no digit is lost
// to binary rounding. On FALSE the index is back at start and the error index is set, and digits
// and infinity must not be used; on TRUE the index is past the suffix and trailing padding.
// fSymbols must not be null, which parse() checks.
UBool DecimalFormat::subparse(const UnicodeString& text, const UnicodeString& negPrefix,
                              const UnicodeString& negSuffix, const UnicodeString& posPrefix,
                              const UnicodeString& posSuffix, ParsePosition& parsePosition, DigitList& digits,
                              UBool& infinity) const {
    typedef DecimalFormatSymbols Sym;
    typedef DecimalFormatStaticSets S;
    const DecimalFormatSymbols& sym = *fSymbols;
    const DecimalFormatStaticSets* sets = staticSets();
    const UBool lenient = isLenient();
    const UBool strict = !lenient;
    const int32_t start = parsePosition.getIndex();
    int32_t position = start;
    infinity = FALSE;
    digits.set(int32_t(0));

    if (fPadPosition == kPadBeforePrefix) position = skipPadding(text, position);

    // Prefixes decide the sign; the longer match wins, a tie goes to the positive one.
    int32_t posMatch = compareSimpleAffix(posPrefix, text, position, lenient, sets);
    int32_t negMatch = compareSimpleAffix(negPrefix, text, position, lenient, sets);
    // With an empty positive prefix and "-" as the negative one, "-5" matches 0 and 1 units, so
    // only the negative reading survives. On equal lengths both stay alive and the suffixes
    // decide, as for a format that writes negatives as "5-".
    if (posMatch >= 0 && negMatch >= 0) {
        if (posMatch > negMatch) {
            negMatch = -1;
        } else if (negMatch > posMatch) {
            posMatch = -1;
        }
    }
    if (posMatch >= 0) {
        position += posMatch;
    } else if (negMatch >= 0) {
        position += negMatch;
    } else if (strict) {
        parsePosition.setErrorIndex(position);
        return FALSE;
    }

    if (fPadPosition == kPadAfterPrefix) position = skipPadding(text, position);
    if (lenient) position = skipUWhiteSpace(text, position);

    UErrorCode status = U_OK;
    DecimalText number;  // the sign placeholder, digits, ".", "E" and the exponent
    // The sign is not known until the suffix has been read, so one character is reserved here and
    // overwritten at the end.
    number.append('+', status);
    const UnicodeString& infinitySymbol = sym.getConstSymbol(Sym::kInfinitySymbol);
    if (matchesAt(text, position, infinitySymbol)) {
        position += infinitySymbol.length();
        infinity = TRUE;
        number.append(kInfinityText, int32_t(sizeof kInfinityText - 1), status);
    } else {
        const UChar32 zero = sym.getConstSymbol(Sym::kZeroDigitSymbol).isEmpty()
                                 ? UChar32(0x30)
                                 : sym.getConstSymbol(Sym::kZeroDigitSymbol).char32At(0);
        // False when the symbols' zero is not a Unicode decimal digit. The other digits then need
        // not follow it in code point order and are looked up one by one in fDigits.
        const UBool zeroIsDigit = u_charDigitValue(zero) == 0;
        const int32_t groupingSize = fGroupingSize;
        // Without a secondary size all groups have the primary size. The pattern "#,##,##0" gives
        // 3 and 2, which fits "12,34,567".
        const int32_t groupingSize2 = fGroupingSize2 > 0 ? fGroupingSize2 : fGroupingSize;
        const UnicodeString& decimal =
            sym.getConstSymbol(fCurrencySignCount > 0 ? Sym::kMonetarySeparatorSymbol : Sym::kDecimalSeparatorSymbol);
        const UnicodeString& grouping = sym.getConstSymbol(Sym::kGroupingSeparatorSymbol);
        const UnicodeString& exponent = sym.getConstSymbol(Sym::kExponentialSymbol);

        // The separator sets: look-alikes until the first separator is seen, then exactly the
        // character that was used (the "narrowed" code point).
        const UnicodeSet* decimalSet = nullptr;
        UChar32 decimalChar = U_SENTINEL;
        // A separator of several characters leaves decimalChar negative, which later selects
        // matching by exact text without look-alikes. Grouping uses groupingBySet for the same
        // choice.
        if (isSingleCodePoint(decimal)) {
            decimalChar = decimal.char32At(0);
            decimalSet = similarDecimals(decimalChar, strict, sets);
        }
        const UnicodeSet* groupingSet = nullptr;
        UChar32 groupingChar = U_SENTINEL;
        UBool groupingBySet = FALSE;
        if (isSingleCodePoint(grouping)) {
            groupingChar = grouping.char32At(0);
            groupingBySet = TRUE;
            if (sets != nullptr) groupingSet = &sets->get(strict ? S::kStrictDefaultGrouping : S::kDefaultGrouping);
        }
        auto inDecimalSet = [&](UChar32 c) {
            return c == decimalChar || (decimalSet != nullptr && decimalSet->contains(c));
        };
        // Decimal wins where the sets overlap. The grouping set contains both dots and commas, so
        // without this exclusion the decimal separator itself would be taken for a grouping
        // separator.
        auto inGroupingSet = [&](UChar32 c) {
            return (c == groupingChar || (groupingSet != nullptr && groupingSet->contains(c))) && !inDecimalSet(c);
        };

        int32_t backup = -1;            // a grouping separator that still needs a digit after it
        UBool sawGrouping = FALSE;      // a separator was confirmed by a digit after it
        int32_t digitsInGroup = 0;      // digits since the last confirmed separator (or the start)
        UBool sawDigit = FALSE;
        UBool sawDecimal = FALSE;
        UBool strictFail = FALSE;

        const UChar* chars = text.getBuffer();
        const int32_t textLength = text.length();
        while (position < textLength) {
            UChar32 ch;
            int32_t next = position;
            U16_NEXT(chars, next, textLength, ch);
            const int32_t chLength = next - position;
            int32_t digit = ch - zero;
            if (digit < 0 || digit > 9) {
                // No decimal digit lies below U+0660 but the ASCII ones: separators and signs
                // skip the property look-up.
                digit = ch < 0x660 ? ((ch >= 0x30 && ch <= 0x39) ? ch - 0x30 : -1) : u_charDigitValue(ch);
                if ((digit < 0 || digit > 9) && !zeroIsDigit) {
                    digit = -1;
                    for (int32_t d = 1; d <= 9; ++d) {
                        if (fDigits[d] == ch) {
                            digit = d;
                            break;
                        }
                    }
                }
            }
            if (digit >= 0 && digit <= 9) {
                // A separator is judged only when a digit follows it, using the digits before it.
                // The first group may be shorter than the secondary size but not longer; later
                // ones must match it exactly. For "1,234,567" with size 3 the counts are 1, then
                // 3. "1234,567" fails at the 5 because 4 > 3.
                if (strict && backup >= 0) {
                    if ((sawGrouping && digitsInGroup != groupingSize2) ||
                        (!sawGrouping && digitsInGroup > groupingSize2)) {
                        strictFail = TRUE;
                        break;
                    }
                }
                if (backup >= 0) {
                    sawGrouping = TRUE;
                    digitsInGroup = 0;
                    backup = -1;
                }
                sawDigit = TRUE;
                number.append(char('0' + digit), status);
                // Fraction digits are not counted, so digitsInGroup keeps describing the last
                // integer group.
                if (!sawDecimal) ++digitsInGroup;
                position += chLength;
                continue;
            }
            const UBool groupingHere = !grouping.isEmpty() &&
                                       (groupingBySet ? inGroupingSet(ch) : matchesAt(text, position, grouping));
            if (groupingHere && isGroupingUsed()) {
                // A grouping separator in the fraction ends the number instead of failing it:
                // "1.5,3" reads as 1.5 and leaves ",3" for the suffix.
                if (sawDecimal) break;
                // Strict parsing refuses a leading separator and two in a row.
                if (strict && (!sawDigit || backup >= 0)) {
                    strictFail = TRUE;
                    break;
                }
                backup = position;
                position += groupingBySet ? chLength : grouping.length();
                if (groupingBySet) {
                    // From now on only this character groups. In "1'234,567" with "." as the
                    // decimal separator, the apostrophe is accepted first, so the comma ends the
                    // number at 1234.
                    groupingChar = ch;
                    groupingSet = nullptr;
                }
                continue;
            }
            const UBool decimalHere =
                !decimal.isEmpty() && (decimalChar >= 0 ? inDecimalSet(ch) : matchesAt(text, position, decimal));
            if (decimalHere) {
                // The group next to the decimal separator must have the primary size: "1,234.5"
                // passes and "1,23.5" fails. Ungrouped "1234.5" passes because no separator was
                // seen. This runs before the integer-only test, so bad grouping fails in that mode
                // too.
                if (strict && (backup >= 0 || (sawGrouping && digitsInGroup != groupingSize))) {
                    strictFail = TRUE;
                    break;
                }
                // The separator is left unread: "1.2.3" reads as 1.2, and integer-only parsing of
                // "12.7" stops after 12.
                if (isParseIntegerOnly() || sawDecimal) break;
                number.append('.', status);
                position += decimalChar >= 0 ? chLength : decimal.length();
                sawDecimal = TRUE;
                if (decimalChar >= 0) {
                    decimalChar = ch;
                    decimalSet = nullptr;
                }
                continue;
            }
            // An exponent is accepted whether or not the format itself writes scientific notation,
            // and in either case, so "1e3" and "1E3" read alike.
            if (!exponent.isEmpty() && position + exponent.length() <= text.length() &&
                text.caseCompare(position, exponent.length(), exponent, U_FOLD_CASE_DEFAULT) == 0) {
                int32_t p = position + exponent.length();
                char sign = 0;
                const UnicodeString& plus = sym.getConstSymbol(Sym::kPlusSignSymbol);
                const UnicodeString& minus = sym.getConstSymbol(Sym::kMinusSignSymbol);
                if (matchesAt(text, p, plus)) {
                    p += plus.length();
                    sign = '+';
                } else if (matchesAt(text, p, minus)) {
                    p += minus.length();
                    sign = '-';
                }
                DecimalText exponentDigits;
                while (p < text.length()) {
                    const UChar c = text.charAt(p);
                    int32_t d = c - zero;
                    if (d < 0 || d > 9) d = u_charDigitValue(c);
                    if (d < 0 || d > 9) break;
                    exponentDigits.append(char('0' + d), status);
                    ++p;
                }
                // Position moves only when at least one digit follows the exponent symbol. In
                // "12E" or "12E+" the number ends at 12 and the rest is left for the suffix.
                if (!exponentDigits.isEmpty()) {
                    number.append('E', status);
                    if (sign != 0) number.append(sign, status);
                    number.append(exponentDigits.data(), exponentDigits.length(), status);
                    position = p;
                }
            }
            break;
        }

        if (backup >= 0) position = backup;  // the separator was not followed by a digit
        // Checks the last integer group when no decimal separator did so: "12,34" fails with size
        // 3. A trailing separator is no failure: "1,234," reads as 1234 and stops before the last
        // comma.
        if (!strictFail && strict && !sawDecimal && sawGrouping && digitsInGroup != groupingSize) strictFail = TRUE;
        if (strictFail) {
            parsePosition.setIndex(start);
            parsePosition.setErrorIndex(position);
            return FALSE;
        }
        // A lone separator or exponent is not a number, while ".5" is, since one digit on either
        // side is enough.
        if (!sawDigit) {
            parsePosition.setIndex(start);
            parsePosition.setErrorIndex(start);
            return FALSE;
        }
    }

    if (fPadPosition == kPadBeforeSuffix) position = skipPadding(text, position);

    // Suffixes: the one that belongs to the matched prefix (in lenient parsing the positive
    // one when no negative prefix was seen).
    int32_t posSuffixMatch = -1, negSuffixMatch = -1;
    // When the prefixes tied, both suffixes are tried. If both prefixes are empty and the negative
    // suffix is "-", then "5-" matches 0 and 1 units, and the longer one makes the number
    // negative.
    if (posMatch >= 0 || (lenient && negMatch < 0)) {
        posSuffixMatch = compareSimpleAffix(posSuffix, text, position, lenient, sets);
    }
    if (negMatch >= 0) negSuffixMatch = compareSimpleAffix(negSuffix, text, position, lenient, sets);
    if (posSuffixMatch >= 0 && negSuffixMatch >= 0) {
        if (posSuffixMatch > negSuffixMatch) {
            negSuffixMatch = -1;
        } else if (negSuffixMatch > posSuffixMatch) {
            posSuffixMatch = -1;
        }
    }
    // Exactly one reading must survive. Strict parsing fails when neither suffix matches, and also
    // when both match equally after tied prefixes, because the sign would be undecided.
    if (strict && ((posSuffixMatch >= 0) == (negSuffixMatch >= 0))) {
        parsePosition.setIndex(start);
        parsePosition.setErrorIndex(position);
        return FALSE;
    }
    if (posSuffixMatch >= 0) {
        position += posSuffixMatch;
    } else if (negSuffixMatch >= 0) {
        position += negSuffixMatch;
    }
    if (fPadPosition == kPadAfterSuffix) position = skipPadding(text, position);

    // Negative only when a negative affix decided it: a lenient reading whose positive suffix
    // is missing is still positive.
    const UBool negative = posSuffixMatch < 0 && (negSuffixMatch >= 0 || negMatch >= 0);

    if (position == start) {
        parsePosition.setErrorIndex(position);
        return FALSE;
    }
    // The text now looks like "-1234.5E3" or "+Infinity", with ASCII digits and "." whatever the
    // symbols were, and is converted in one step.
    if (U_SUCCESS(status)) {
        *number.at(0) = negative ? '-' : '+';
        digits.set(number.data(), number.length(), status);
    }
    // Covers a text buffer that could not grow as well as text that the conversion refuses; both
    // count as a failed parse at the position reached.
    if (U_FAILURE(status)) {
        parsePosition.setIndex(start);
        parsePosition.setErrorIndex(position);
        return FALSE;
    }
    parsePosition.setIndex(position);
    return TRUE;
}

ORV_NAMESPACE_END
