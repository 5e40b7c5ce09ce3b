#include "numfmt.h"

#include "curramt.h"
#include "ucurr.h"
#include "ustring.h"

ORV_NAMESPACE_BEGIN

NumberFormat::NumberFormat()
    : fGroupingUsed(TRUE), fMaxIntegerDigits(kMaxDigitsSetting), fMinIntegerDigits(1), fMaxFractionDigits(3),
      fMinFractionDigits(0), fParseIntegerOnly(FALSE), fLenient(FALSE) {
    fCurrency[0] = 0;
}

NumberFormat::NumberFormat(const NumberFormat& other) : Format(other) { *this = other; }

NumberFormat& NumberFormat::operator=(const NumberFormat& other) {
    if (this != &other) {
        Format::operator=(other);
        fGroupingUsed = other.fGroupingUsed;
        fMaxIntegerDigits = other.fMaxIntegerDigits;
        fMinIntegerDigits = other.fMinIntegerDigits;
        fMaxFractionDigits = other.fMaxFractionDigits;
        fMinFractionDigits = other.fMinFractionDigits;
        fParseIntegerOnly = other.fParseIntegerOnly;
        fLenient = other.fLenient;
        u_memcpy(fCurrency, other.fCurrency, 4);
    }
    return *this;
}

NumberFormat::~NumberFormat() {}

UBool NumberFormat::operator==(const Format& that) const {
    if (this == &that) return TRUE;
    if (!Format::operator==(that)) return FALSE;
    const NumberFormat& other = static_cast<const NumberFormat&>(that);
    return fGroupingUsed == other.fGroupingUsed && fMaxIntegerDigits == other.fMaxIntegerDigits &&
           fMinIntegerDigits == other.fMinIntegerDigits && fMaxFractionDigits == other.fMaxFractionDigits &&
           fMinFractionDigits == other.fMinFractionDigits && fParseIntegerOnly == other.fParseIntegerOnly &&
           fLenient == other.fLenient && u_strcmp(fCurrency, other.fCurrency) == 0;
}

NumberFormat* NumberFormat::cloneForCurrency(const UChar* iso, UErrorCode& status) const {
    NumberFormat* copy = static_cast<NumberFormat*>(clone());
    if (copy == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    copy->setCurrency(iso, status);
    if (U_FAILURE(status)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

namespace {

// What the Formattable entry points share: the number to format, or the amount inside a
// CurrencyAmount together with its currency.
const Formattable* numberOf(const Formattable& obj, const UChar** currency) {
    *currency = nullptr;
    if (obj.getType() == Formattable::kObject) {
        const CurrencyAmount* amount = dynamic_cast<const CurrencyAmount*>(obj.getObject());
        if (amount == nullptr) return nullptr;
        *currency = amount->getISOCurrency();
        return &amount->getNumber();
    }
    return &obj;
}

}  // namespace

UnicodeString& NumberFormat::format(const Formattable& obj, UnicodeString& appendTo, FieldPosition& pos,
                                    UErrorCode& status) const {
    if (U_FAILURE(status)) return appendTo;
    const UChar* currency = nullptr;
    const Formattable* n = numberOf(obj, &currency);
    if (n == nullptr) {
        status = U_ERR_INVALID_FORMAT;
        return appendTo;
    }
    if (currency != nullptr && u_strcmp(currency, fCurrency) != 0) {
        // A copy in the amount's currency: this format stays untouched (and usable by other
        // threads) while the amount is formatted.
        NumberFormat* copy = cloneForCurrency(currency, status);
        if (copy != nullptr) copy->format(*n, appendTo, pos, status);
        delete copy;
        return appendTo;
    }
    if (n->isNumeric() && n->getDigitList() != nullptr) return format(*n->getDigitList(), appendTo, pos, status);
    switch (n->getType()) {
    case Formattable::kLong:
        return format(n->getLong(status), appendTo, pos);
    case Formattable::kInt64:
        return format(n->getInt64(status), appendTo, pos);
    case Formattable::kDouble:
        return format(n->getDouble(status), appendTo, pos);
    default:
        status = U_ERR_INVALID_FORMAT;
        return appendTo;
    }
}

UnicodeString& NumberFormat::format(const Formattable& obj, UnicodeString& appendTo, FieldPositionIterator* posIter,
                                    UErrorCode& status) const {
    if (U_FAILURE(status)) return appendTo;
    const UChar* currency = nullptr;
    const Formattable* n = numberOf(obj, &currency);
    if (n == nullptr) {
        status = U_ERR_INVALID_FORMAT;
        return appendTo;
    }
    if (currency != nullptr && u_strcmp(currency, fCurrency) != 0) {
        NumberFormat* copy = cloneForCurrency(currency, status);
        if (copy != nullptr) copy->format(*n, appendTo, posIter, status);
        delete copy;
        return appendTo;
    }
    if (n->isNumeric() && n->getDigitList() != nullptr) return format(*n->getDigitList(), appendTo, posIter, status);
    switch (n->getType()) {
    case Formattable::kLong:
        return format(n->getLong(status), appendTo, posIter, status);
    case Formattable::kInt64:
        return format(n->getInt64(status), appendTo, posIter, status);
    case Formattable::kDouble:
        return format(n->getDouble(status), appendTo, posIter, status);
    default:
        status = U_ERR_INVALID_FORMAT;
        return appendTo;
    }
}

void NumberFormat::parseObject(const UnicodeString& source, Formattable& result, ParsePosition& pos) const {
    parse(source, result, pos);
}

void NumberFormat::parse(const UnicodeString& text, Formattable& result, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    ParsePosition pos(0);
    parse(text, result, pos);
    if (pos.getIndex() == 0) status = U_ERR_INVALID_FORMAT;
}

UnicodeString& NumberFormat::format(double, UnicodeString& appendTo, FieldPositionIterator*, UErrorCode& status) const {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return appendTo;
}

UnicodeString& NumberFormat::format(int32_t, UnicodeString& appendTo, FieldPositionIterator*,
                                    UErrorCode& status) const {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return appendTo;
}

UnicodeString& NumberFormat::format(int64_t number, UnicodeString& appendTo, FieldPosition& pos) const {
    if (number >= INT32_MIN && number <= INT32_MAX) return format(int32_t(number), appendTo, pos);
    return format(double(number), appendTo, pos);
}

UnicodeString& NumberFormat::format(int64_t, UnicodeString& appendTo, FieldPositionIterator*,
                                    UErrorCode& status) const {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return appendTo;
}

UnicodeString& NumberFormat::format(const StringPiece&, UnicodeString& appendTo, FieldPositionIterator*,
                                    UErrorCode& status) const {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return appendTo;
}

UnicodeString& NumberFormat::format(const DigitList& number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                                    UErrorCode& status) const {
    if (U_FAILURE(status)) return appendTo;
    return format(number.getDouble(), appendTo, posIter, status);
}

UnicodeString& NumberFormat::format(const DigitList& number, UnicodeString& appendTo, FieldPosition& pos,
                                    UErrorCode& status) const {
    if (U_FAILURE(status)) return appendTo;
    return format(number.getDouble(), appendTo, pos);
}

UnicodeString& NumberFormat::format(double number, UnicodeString& appendTo) const {
    FieldPosition pos(FieldPosition::DONT_CARE);
    return format(number, appendTo, pos);
}

UnicodeString& NumberFormat::format(int32_t number, UnicodeString& appendTo) const {
    FieldPosition pos(FieldPosition::DONT_CARE);
    return format(number, appendTo, pos);
}

UnicodeString& NumberFormat::format(int64_t number, UnicodeString& appendTo) const {
    FieldPosition pos(FieldPosition::DONT_CARE);
    return format(number, appendTo, pos);
}

void NumberFormat::setParseIntegerOnly(UBool value) { fParseIntegerOnly = value; }
void NumberFormat::setLenient(UBool enable) { fLenient = enable; }
UBool NumberFormat::isLenient() const { return fLenient; }
void NumberFormat::setGroupingUsed(UBool newValue) { fGroupingUsed = newValue; }

namespace {
int32_t clampDigits(int32_t value, int32_t limit) { return value < 0 ? 0 : (value > limit ? limit : value); }
}  // namespace

void NumberFormat::setMaximumIntegerDigits(int32_t newValue) {
    fMaxIntegerDigits = clampDigits(newValue, kMaxDigitsSetting);
    if (fMinIntegerDigits > fMaxIntegerDigits) fMinIntegerDigits = fMaxIntegerDigits;
}

void NumberFormat::setMinimumIntegerDigits(int32_t newValue) {
    fMinIntegerDigits = clampDigits(newValue, kMaxMinimumDigits);
    if (fMinIntegerDigits > fMaxIntegerDigits) fMaxIntegerDigits = fMinIntegerDigits;
}

void NumberFormat::setMaximumFractionDigits(int32_t newValue) {
    fMaxFractionDigits = clampDigits(newValue, kMaxDigitsSetting);
    if (fMaxFractionDigits < fMinFractionDigits) fMinFractionDigits = fMaxFractionDigits;
}

void NumberFormat::setMinimumFractionDigits(int32_t newValue) {
    fMinFractionDigits = clampDigits(newValue, kMaxMinimumDigits);
    if (fMaxFractionDigits < fMinFractionDigits) fMaxFractionDigits = fMinFractionDigits;
}

void NumberFormat::setCurrency(const UChar* theCurrency, UErrorCode& ec) {
    if (U_FAILURE(ec)) return;
    if (theCurrency == nullptr) {
        fCurrency[0] = 0;
        return;
    }
    int32_t n = 0;
    while (n < 3 && theCurrency[n] != 0) {
        fCurrency[n] = theCurrency[n];
        ++n;
    }
    fCurrency[n] = 0;
}

void NumberFormat::getEffectiveCurrency(UChar* result, UErrorCode& ec) const {
    if (U_FAILURE(ec)) return;
    if (fCurrency[0] != 0) {
        u_memcpy(result, fCurrency, 4);
        return;
    }
    const char* loc = getLocaleID(ULOC_VALID_LOCALE, ec);
    if (U_FAILURE(ec)) return;
    if (loc == nullptr || loc[0] == 0) loc = uloc_getDefault();
    result[0] = 0;
    int32_t n = ucurr_forLocale(loc, result, 4, &ec);
    if (U_SUCCESS(ec) && n < 4) result[n] = 0;
}

ORV_NAMESPACE_END
