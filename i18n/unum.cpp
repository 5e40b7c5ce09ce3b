// The unum_ functions: each checks the status and its arguments, calls the NumberFormat behind
// the handle and finishes through the output-buffer helpers of cbuffer.h. Settings that only a
// DecimalFormat has are reached through a checked downcast; other formats answer as the
// function's contract says (-1, nothing set, or U_ERR_UNSUPPORTED).
#include "unum.h"

#include <string.h>

#include "cbuffer.h"
#include "curramt.h"
#include "decimfmt.h"
#include "uloc.h"

using namespace orv;

namespace {

// The value of an enumeration argument as C passed it. A C caller may pass any int; reading
// one outside the enumeration's range through the enum type is undefined in C++, so the
// value is taken from the argument's bytes and checked as an integer.
template <typename E>
int32_t rawValue(const E& e) {
    // The copy below takes exactly four bytes from the argument, so an enumeration of another size
    // must stop the build instead of yielding a wrong number.
    static_assert(sizeof(E) == sizeof(int32_t), "enumerations are int-sized");
    int32_t value;
    memcpy(&value, &e, sizeof value);
    return value;
}

// A handle is the address of the NumberFormat base object itself. Every function that hands one
// out must convert to NumberFormat* before the reinterpret_cast, or this cast back would give a
// wrong address.
const NumberFormat* asFormat(const UNumberFormat* fmt) { return reinterpret_cast<const NumberFormat*>(fmt); }
NumberFormat* asFormat(UNumberFormat* fmt) { return reinterpret_cast<NumberFormat*>(fmt); }
// The result is null both for a format of another class and for a null handle. Callers that report
// the two cases differently therefore test fmt before they call this.
const DecimalFormat* asDecimal(const UNumberFormat* fmt) { return dynamic_cast<const DecimalFormat*>(asFormat(fmt)); }
DecimalFormat* asDecimal(UNumberFormat* fmt) { return dynamic_cast<DecimalFormat*>(asFormat(fmt)); }

// The shared end of the formatting functions: format through `run` into the caller's buffer.
template <typename Run>
int32_t formatInto(const UNumberFormat* fmt, UChar* result, int32_t capacity, UFieldPosition* pos,
                   UErrorCode* status, Run run) {
    // The output object is built first because it judges the status and the buffer. Its neutral()
    // and fail() then supply the return value that fits kFormattedText, so the callers need no
    // error values of their own.
    UCharOutput out(result, capacity, status, UCharOutput::kFormattedText);
    if (!out.isUsable()) return out.neutral();
    if (fmt == nullptr) return out.fail(U_ERR_ILLEGAL_ARGUMENT);
    FieldPosition fp = FieldPosition::fromUFieldPosition(pos);
    // The number is formatted into the string held by out, not straight into the caller's buffer.
    // The full length is therefore known even when the buffer is too small or the call only
    // preflights.
    run(*asFormat(fmt), out.string(), fp, *status);
    // The field indices are handed back only on success; after a failed run *pos keeps what the
    // caller put there. This happens before finish(), so an overflow found there does not hold the
    // indices back.
    if (U_SUCCESS(*status)) fp.toUFieldPosition(pos);
    return out.finish();
}

// Parses text from *parsePos (0 when null) into res; the status and *parsePos as unum.h says.
void parseInto(const UNumberFormat* fmt, const UChar* text, int32_t textLength, int32_t* parsePos, UBool currency,
               Formattable& res, UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    // Null text is accepted only with length 0 and is then parsed as an empty string. A length of
    // -1 needs real text, since the end is found by its terminator.
    if (fmt == nullptr || (text == nullptr && textLength != 0) || textLength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UnicodeString source;
    // Since the string only refers to the caller's text, that text must stay unchanged until the
    // parse below has returned.
    if (text != nullptr) source.setTo(textLength == -1, text, textLength);  // read-only alias
    ParsePosition pp(parsePos != nullptr ? *parsePos : 0);
    if (currency) {
        asFormat(fmt)->parseCurrency(source, res, pp);
    } else {
        asFormat(fmt)->parse(source, res, pp);
    }
    // An error index of -1 means that the parse succeeded. Otherwise the position given back is
    // where parsing failed, not where it began, so a caller who wants to retry has to keep the
    // start index.
    if (pp.getErrorIndex() != -1) {
        *status = U_ERR_PARSE;
        if (parsePos != nullptr) *parsePos = pp.getErrorIndex();
    } else if (parsePos != nullptr) {
        *parsePos = pp.getIndex();
    }
}

// A text argument as a string (NULL with a length other than 0, or a length below -1, is
// U_ERR_ILLEGAL_ARGUMENT). The string aliases the caller's text.
UBool textArgument(const UChar* text, int32_t length, UnicodeString& result, UErrorCode* status) {
    // The callers have already found the status usable, so it can be written here without another
    // test. Null text with length 0 passes and leaves result as it came in, which is empty for the
    // callers here.
    if ((text == nullptr && length != 0) || length < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return FALSE;
    }
    if (text != nullptr) result.setTo(length == -1, text, length);
    return TRUE;
}

}  // namespace

ORV_CAPI UNumberFormat* unum_open(UNumberFormatStyle style, const UChar* pattern, int32_t patternLength,
                                  const char* locale, UParseError* parseErr, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    // The style is checked as a plain integer from here on; it is turned back into the enumeration
    // only in the cases where its value is known to be valid.
    const int32_t styleValue = rawValue(style);
    if (styleValue < 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // The bound is 9, so the enumeration's own styles 10 and 11 are refused here as well as
    // numbers beyond it. Styles 5 to 9 pass this test and are refused by the default case of the
    // switch.
    if (styleValue > UNUM_PATTERN_RULEBASED) {
        *status = U_ERR_UNSUPPORTED;
        return nullptr;
    }
    const Locale loc = locale != nullptr ? Locale(locale) : Locale::getDefault();
    NumberFormat* result = nullptr;
    switch (styleValue) {
    case UNUM_PATTERN_DECIMAL: {
        UnicodeString pat;
        if (!textArgument(pattern, patternLength, pat, status)) return nullptr;
        // The constructor takes the parse error by reference, so a local one stands in when the
        // caller passed none.
        UParseError localError;
        DecimalFormatSymbols* symbols = new DecimalFormatSymbols(loc, *status);
        if (symbols == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        // No format exists yet to own the symbols, so they have to be freed here.
        if (U_FAILURE(*status)) {
            delete symbols;
            return nullptr;
        }
        result = new DecimalFormat(pat, symbols, parseErr != nullptr ? *parseErr : localError, *status);
        // The format takes over the symbols once it is constructed, even if it reports a bad
        // pattern. They are deleted here only when there is no format; deleting them in other
        // cases would free them twice.
        if (result == nullptr) delete symbols;
        break;
    }
    case UNUM_DECIMAL:
    case UNUM_CURRENCY:
    case UNUM_PERCENT:
    case UNUM_SCIENTIFIC:
        result = NumberFormat::createInstance(loc, UNumberFormatStyle(styleValue), *status);
        break;
    default:
        // Spelled-out, ordinal, duration, numbering-system and rule-text formats are
        // rule-based formats, which this build does not have.
        *status = U_ERR_UNSUPPORTED;
        return nullptr;
    }
    // A format may have been created although the status reports an error, for example with a
    // pattern that does not parse. It is deleted so that the caller never gets a half-built
    // handle; deleting null does nothing.
    if (U_FAILURE(*status)) {
        delete result;
        return nullptr;
    }
    // Null with a successful status can only mean that no object could be allocated, so the status
    // is made to say so before null is returned.
    if (result == nullptr) *status = U_ERR_MEMORY_ALLOCATION;
    return reinterpret_cast<UNumberFormat*>(result);
}

// The handle must come from unum_open or unum_clone and must not be used afterwards. Deleting null
// does nothing.
ORV_CAPI void unum_close(UNumberFormat* fmt) { delete asFormat(fmt); }

ORV_CAPI UNumberFormat* unum_clone(const UNumberFormat* fmt, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (fmt == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    Format* copy = asFormat(fmt)->clone();
    if (copy == nullptr) *status = U_ERR_MEMORY_ALLOCATION;
    // clone() returns a Format*, so the pointer is first brought to NumberFormat*, the type that
    // asFormat expects behind a handle. A null copy stays null through both casts. The caller owns
    // the copy and closes it with unum_close.
    return reinterpret_cast<UNumberFormat*>(static_cast<NumberFormat*>(copy));
}

ORV_CAPI const char* unum_getLocaleByType(const UNumberFormat* fmt, ULocDataLocaleType type, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    const int32_t typeValue = rawValue(type);
    // The test relies on the actual and requested types being the lowest and highest accepted
    // values; anything outside them is refused before it is cast back to the enumeration.
    if (fmt == nullptr || typeValue < ULOC_ACTUAL_LOCALE || typeValue > ULOC_REQUESTED_LOCALE) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return asFormat(fmt)->getLocaleID(ULocDataLocaleType(typeValue), *status);
}

// The count and the names both come from the general locale list, so indices for unum_getAvailable
// run from 0 to this count minus 1.
ORV_CAPI int32_t unum_countAvailable(void) { return uloc_countAvailable(); }

ORV_CAPI const char* unum_getAvailable(int32_t localeIndex) { return uloc_getAvailable(localeIndex); }

ORV_CAPI int32_t unum_format(const UNumberFormat* fmt, int32_t number, UChar* result, int32_t resultLength,
                             UFieldPosition* pos, UErrorCode* status) {
    // Each 32-bit value fits into 64 bits unchanged, so all checks and the result are those of the
    // 64-bit function.
    return unum_formatInt64(fmt, number, result, resultLength, pos, status);
}

ORV_CAPI int32_t unum_formatInt64(const UNumberFormat* fmt, int64_t number, UChar* result, int32_t resultLength,
                                  UFieldPosition* pos, UErrorCode* status) {
    // The lambda leaves its status parameter unnamed because this format overload takes none;
    // errors of the buffer and the handle are dealt with by formatInto.
    return formatInto(fmt, result, resultLength, pos, status,
                      [number](const NumberFormat& f, UnicodeString& out, FieldPosition& fp, UErrorCode&) {
                          f.format(number, out, fp);
                      });
}

ORV_CAPI int32_t unum_formatDouble(const UNumberFormat* fmt, double number, UChar* result, int32_t resultLength,
                                   UFieldPosition* pos, UErrorCode* status) {
    return formatInto(fmt, result, resultLength, pos, status,
                      [number](const NumberFormat& f, UnicodeString& out, FieldPosition& fp, UErrorCode&) {
                          f.format(number, out, fp);
                      });
}

ORV_CAPI int32_t unum_formatDecimal(const UNumberFormat* fmt, const char* number, int32_t length, UChar* result,
                                    int32_t resultLength, UFieldPosition* pos, UErrorCode* status) {
    // These tests come before formatInto's own because the length has to be measured first, and
    // strlen may run only on text that is known to exist. The value -1 matches what the formatting
    // functions return on failure.
    if (!isUsableStatus(status)) return -1;
    if ((result == nullptr && resultLength != 0) || resultLength < 0 || (number == nullptr && length != 0) ||
        length < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return -1;
    }
    const int32_t n = length == -1 ? (number != nullptr ? int32_t(strlen(number)) : 0) : length;
    return formatInto(fmt, result, resultLength, pos, status,
                      [number, n](const NumberFormat& f, UnicodeString& out, FieldPosition& fp, UErrorCode& ec) {
                          // The number is built from its text instead of going through a double,
                          // which would keep only about 17 significant digits. Text that is no
                          // number sets ec here, and formatting is then skipped.
                          Formattable value(StringPiece(number != nullptr ? number : "", n), ec);
                          if (U_SUCCESS(ec)) f.format(value, out, fp, ec);
                      });
}

ORV_CAPI int32_t unum_formatDoubleCurrency(const UNumberFormat* fmt, double number, UChar* currency, UChar* result,
                                           int32_t resultLength, UFieldPosition* pos, UErrorCode* status) {
    // Only a usable status may be written to. With any other one the call goes on to formatInto,
    // which stops at its first test, so the null currency is not read there.
    if (isUsableStatus(status) && currency == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return -1;
    }
    return formatInto(fmt, result, resultLength, pos, status,
                      [number, currency](const NumberFormat& f, UnicodeString& out, FieldPosition& fp,
                                         UErrorCode& ec) {
                          CurrencyAmount* amount = new CurrencyAmount(number, currency, ec);
                          if (amount == nullptr) {
                              ec = U_ERR_MEMORY_ALLOCATION;
                              return;
                          }
                          // Until the amount is given to the Formattable it belongs to this
                          // lambda, so each early return after its creation has to delete it.
                          if (U_FAILURE(ec)) {
                              delete amount;
                              return;
                          }
                          // The Formattable takes over the amount and frees it at the end of the
                          // lambda, so no delete may follow.
                          Formattable value(amount);
                          f.format(value, out, fp, ec);
                      });
}

ORV_CAPI int32_t unum_parse(const UNumberFormat* fmt, const UChar* text, int32_t textLength, int32_t* parsePos,
                            UErrorCode* status) {
    Formattable res;
    parseInto(fmt, text, textLength, parsePos, FALSE, res, status);
    // After a failed parse res holds no number, so it is not read and 0 is returned. The
    // conversion itself can still fail: text "3000000000" parses, moves *parsePos to 10 and only
    // then turns out not to fit into 32 bits.
    return isUsableStatus(status) ? res.getLong(*status) : 0;
}

ORV_CAPI int64_t unum_parseInt64(const UNumberFormat* fmt, const UChar* text, int32_t textLength,
                                 int32_t* parsePos, UErrorCode* status) {
    Formattable res;
    parseInto(fmt, text, textLength, parsePos, FALSE, res, status);
    // As in unum_parse, *parsePos is already behind the number when the conversion to 64 bits
    // reports an error.
    return isUsableStatus(status) ? res.getInt64(*status) : 0;
}

ORV_CAPI double unum_parseDouble(const UNumberFormat* fmt, const UChar* text, int32_t textLength, int32_t* parsePos,
                                 UErrorCode* status) {
    Formattable res;
    parseInto(fmt, text, textLength, parsePos, FALSE, res, status);
    return isUsableStatus(status) ? res.getDouble(*status) : 0.0;
}

ORV_CAPI int32_t unum_parseDecimal(const UNumberFormat* fmt, const UChar* text, int32_t textLength,
                                   int32_t* parsePos, char* outBuf, int32_t outBufLength, UErrorCode* status) {
    if (!isUsableStatus(status)) return 0;
    // The buffer is checked before the parse, so a bad one leaves *parsePos as it was.
    if ((outBuf == nullptr && outBufLength != 0) || outBufLength < 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    Formattable res;
    // A successful parse moves *parsePos even if the buffer then proves too small. A caller who
    // preflights with capacity 0 must set the start index again before the second call.
    parseInto(fmt, text, textLength, parsePos, FALSE, res, status);
    if (U_FAILURE(*status)) return 0;
    // A StringPiece does not own its characters, so res has to live until they have been copied
    // into outBuf.
    StringPiece number = res.getDecimalNumber(*status);
    if (U_FAILURE(*status)) return 0;
    return fillCharOutput(number.data(), number.size(), outBuf, outBufLength, status, 0);
}

ORV_CAPI double unum_parseDoubleCurrency(const UNumberFormat* fmt, const UChar* text, int32_t textLength,
                                         int32_t* parsePos, UChar* currency, UErrorCode* status) {
    if (!isUsableStatus(status)) return 0.0;
    if (currency == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0.0;
    }
    // The code is emptied before the parse, so every later return that reads no currency leaves a
    // valid empty string.
    currency[0] = 0;
    Formattable res;
    parseInto(fmt, text, textLength, parsePos, TRUE, res, status);
    if (U_FAILURE(*status)) return 0.0;
    const CurrencyAmount* amount = dynamic_cast<const CurrencyAmount*>(res.getObject());
    if (amount == nullptr) {
        // Nothing was read: parseCurrency reported that through the error index already.
        return 0.0;
    }
    // u_strncpy writes no terminator when the source has three or more units, so the fourth unit
    // is set separately. The caller's array must hold four units.
    u_strncpy(currency, amount->getISOCurrency(), 3);
    currency[3] = 0;
    return amount->getNumber().getDouble(*status);
}

ORV_CAPI void unum_applyPattern(UNumberFormat* fmt, UBool localized, const UChar* pattern, int32_t patternLength,
                                UParseError* parseError, UErrorCode* status) {
    UErrorCode localStatus = U_OK;
    UParseError localError;
    // With null pointers replaced by local objects, the rest can write errors without testing for
    // null. A caller who passes no status gets no sign of failure.
    if (status == nullptr) status = &localStatus;
    if (parseError == nullptr) parseError = &localError;
    if (U_FAILURE(*status)) return;
    UnicodeString pat;
    // This test must come before asDecimal, which also gives null for a null handle; the error
    // would otherwise be U_ERR_UNSUPPORTED.
    if (fmt == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (!textArgument(pattern, patternLength, pat, status)) return;
    DecimalFormat* df = asDecimal(fmt);
    if (df == nullptr) {
        *status = U_ERR_UNSUPPORTED;
        return;
    }
    if (localized) {
        df->applyLocalizedPattern(pat, *parseError, *status);
    } else {
        df->applyPattern(pat, *parseError, *status);
    }
}

ORV_CAPI int32_t unum_toPattern(const UNumberFormat* fmt, UBool isPatternLocalized, UChar* result,
                                int32_t resultLength, UErrorCode* status) {
    // With kOtherText a failure returns 0, where the formatting functions return -1.
    UCharOutput out(result, resultLength, status, UCharOutput::kOtherText);
    if (!out.isUsable()) return out.neutral();
    if (fmt == nullptr) return out.fail(U_ERR_ILLEGAL_ARGUMENT);
    const DecimalFormat* df = asDecimal(fmt);
    if (df == nullptr) return out.fail(U_ERR_UNSUPPORTED);
    if (isPatternLocalized) {
        df->toLocalizedPattern(out.string());
    } else {
        df->toPattern(out.string());
    }
    return out.finish();
}

ORV_CAPI int32_t unum_getSymbol(const UNumberFormat* fmt, UNumberFormatSymbol symbol, UChar* buffer, int32_t size,
                                UErrorCode* status) {
    if (!isUsableStatus(status)) return 0;
    const int32_t symbolValue = rawValue(symbol);
    // UNUM_FORMAT_SYMBOL_COUNT is 27, so 26 is the last symbol accepted and 27 is refused.
    if (fmt == nullptr || symbolValue < 0 || symbolValue >= UNUM_FORMAT_SYMBOL_COUNT) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    const DecimalFormat* df = asDecimal(fmt);
    if (df == nullptr || df->getDecimalFormatSymbols() == nullptr) {
        *status = U_ERR_UNSUPPORTED;
        return 0;
    }
    // The selector is cast without a table, so the C symbols and those of DecimalFormatSymbols
    // must keep the same numbers. The symbol goes straight to the buffer helper, which applies the
    // capacity rules.
    return UCharOutput::fill(
        df->getDecimalFormatSymbols()->getConstSymbol(DecimalFormatSymbols::ENumberFormatSymbol(symbolValue)), buffer,
        size, status);
}

ORV_CAPI void unum_setSymbol(UNumberFormat* fmt, UNumberFormatSymbol symbol, const UChar* value, int32_t length,
                             UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    const int32_t symbolValue = rawValue(symbol);
    // Null is refused here even with length 0, unlike in textArgument. To set an empty symbol,
    // pass a valid pointer and length 0.
    if (fmt == nullptr || symbolValue < 0 || symbolValue >= UNUM_FORMAT_SYMBOL_COUNT || value == nullptr ||
        length < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    DecimalFormat* df = asDecimal(fmt);
    if (df == nullptr || df->getDecimalFormatSymbols() == nullptr) {
        *status = U_ERR_UNSUPPORTED;
        return;
    }
    // The symbol is changed in a copy, which then replaces the format's symbols through the
    // setter. The other symbols keep their values because the copy starts from the current set.
    DecimalFormatSymbols symbols(*df->getDecimalFormatSymbols());
    symbols.setSymbol(DecimalFormatSymbols::ENumberFormatSymbol(symbolValue),
                      length == -1 ? UnicodeString(value) : UnicodeString(value, length));
    df->setDecimalFormatSymbols(symbols);
}

ORV_CAPI int32_t unum_getAttribute(const UNumberFormat* fmt, UNumberFormatAttribute attribute) {
    const int32_t attr = rawValue(attribute);
    // There is no status parameter, so -1 is the answer for a null handle as well as for an
    // attribute that cannot be read.
    if (fmt == nullptr) return -1;
    const NumberFormat* nf = asFormat(fmt);
    // Leniency belongs to NumberFormat, so it is answered before the downcast; below it, a format
    // that is not decimal would get -1.
    if (attr == UNUM_LENIENT_PARSE) return nf->isLenient();
    const DecimalFormat* df = asDecimal(fmt);
    if (df == nullptr) return -1;
    switch (attr) {
    case UNUM_PARSE_INT_ONLY: return df->isParseIntegerOnly();
    case UNUM_GROUPING_USED: return df->isGroupingUsed();
    case UNUM_DECIMAL_ALWAYS_SHOWN: return df->isDecimalSeparatorAlwaysShown();
    case UNUM_MAX_INTEGER_DIGITS: return df->getMaximumIntegerDigits();
    case UNUM_MIN_INTEGER_DIGITS:
    // The paired attribute reads only the lower bound: with a minimum of 1 and a maximum of 3 it
    // gives 1, although setting it changes both.
    case UNUM_INTEGER_DIGITS: return df->getMinimumIntegerDigits();
    case UNUM_MAX_FRACTION_DIGITS: return df->getMaximumFractionDigits();
    case UNUM_MIN_FRACTION_DIGITS:
    case UNUM_FRACTION_DIGITS: return df->getMinimumFractionDigits();
    case UNUM_MULTIPLIER: return df->getMultiplier();
    case UNUM_GROUPING_SIZE: return df->getGroupingSize();
    case UNUM_ROUNDING_MODE: return df->getRoundingMode();
    case UNUM_FORMAT_WIDTH: return df->getFormatWidth();
    case UNUM_PADDING_POSITION: return df->getPadPosition();
    case UNUM_SECONDARY_GROUPING_SIZE: return df->getSecondaryGroupingSize();
    case UNUM_SIGNIFICANT_DIGITS_USED: return df->areSignificantDigitsUsed();
    case UNUM_MIN_SIGNIFICANT_DIGITS: return df->getMinimumSignificantDigits();
    case UNUM_MAX_SIGNIFICANT_DIGITS: return df->getMaximumSignificantDigits();
    default: return -1;  // the rounding increment is a double attribute
    }
}

ORV_CAPI void unum_setAttribute(UNumberFormat* fmt, UNumberFormatAttribute attribute, int32_t newValue) {
    const int32_t attr = rawValue(attribute);
    if (fmt == nullptr) return;
    // This is handled before the downcast so that it also reaches formats that are not decimal.
    // Any value other than 0 switches leniency on, as with the other yes-or-no attributes below.
    if (attr == UNUM_LENIENT_PARSE) {
        asFormat(fmt)->setLenient(newValue != 0);
        return;
    }
    DecimalFormat* df = asDecimal(fmt);
    if (df == nullptr) return;
    switch (attr) {
    case UNUM_PARSE_INT_ONLY: df->setParseIntegerOnly(newValue != 0); break;
    case UNUM_GROUPING_USED: df->setGroupingUsed(newValue != 0); break;
    case UNUM_DECIMAL_ALWAYS_SHOWN: df->setDecimalSeparatorAlwaysShown(newValue != 0); break;
    case UNUM_MAX_INTEGER_DIGITS: df->setMaximumIntegerDigits(newValue); break;
    case UNUM_MIN_INTEGER_DIGITS: df->setMinimumIntegerDigits(newValue); break;
    case UNUM_INTEGER_DIGITS:
        // Both bounds get the same value, so 2 asks for exactly two integer digits.
        df->setMinimumIntegerDigits(newValue);
        df->setMaximumIntegerDigits(newValue);
        break;
    case UNUM_MAX_FRACTION_DIGITS: df->setMaximumFractionDigits(newValue); break;
    case UNUM_MIN_FRACTION_DIGITS: df->setMinimumFractionDigits(newValue); break;
    case UNUM_FRACTION_DIGITS:
        // Both bounds are set here too: 2 asks for exactly two fraction digits, where the minimum
        // alone would still allow more.
        df->setMinimumFractionDigits(newValue);
        df->setMaximumFractionDigits(newValue);
        break;
    case UNUM_MULTIPLIER: df->setMultiplier(newValue); break;
    case UNUM_GROUPING_SIZE: df->setGroupingSize(newValue); break;
    case UNUM_ROUNDING_MODE:
        // A value outside the modes would leave the format rounding by no defined rule.
        if (newValue >= UNUM_ROUND_CEILING && newValue <= UNUM_ROUND_UNNECESSARY) {
            // The number is cast as it is, so DecimalFormat's modes must have the same values as
            // the C ones, 0 to 7. For -1 or 8 the mode set earlier stays in force.
            df->setRoundingMode(DecimalFormat::ERoundingMode(newValue));
        }
        break;
    case UNUM_FORMAT_WIDTH: df->setFormatWidth(newValue); break;
    case UNUM_PADDING_POSITION:
        // Positions run from 0 to 3; 4 or -1 leaves the current position unchanged.
        if (newValue >= UNUM_PAD_BEFORE_PREFIX && newValue <= UNUM_PAD_AFTER_SUFFIX) {
            df->setPadPosition(DecimalFormat::EPadPosition(newValue));
        }
        break;
    case UNUM_SECONDARY_GROUPING_SIZE: df->setSecondaryGroupingSize(newValue); break;
    case UNUM_SIGNIFICANT_DIGITS_USED: df->setSignificantDigitsUsed(newValue != 0); break;
    case UNUM_MIN_SIGNIFICANT_DIGITS: df->setMinimumSignificantDigits(newValue); break;
    case UNUM_MAX_SIGNIFICANT_DIGITS: df->setMaximumSignificantDigits(newValue); break;
    // The rounding increment also ends here and is ignored, since it is set through
    // unum_setDoubleAttribute.
    default: break;
    }
}

ORV_CAPI double unum_getDoubleAttribute(const UNumberFormat* fmt, UNumberFormatAttribute attr) {
    const DecimalFormat* df = fmt != nullptr ? asDecimal(fmt) : nullptr;
    // One answer covers a null handle, a format that is not decimal and every other attribute,
    // because no status is available to tell them apart.
    if (df == nullptr || rawValue(attr) != UNUM_ROUNDING_INCREMENT) return -1.0;
    return df->getRoundingIncrement();
}

ORV_CAPI void unum_setDoubleAttribute(UNumberFormat* fmt, UNumberFormatAttribute attr, double newValue) {
    DecimalFormat* df = fmt != nullptr ? asDecimal(fmt) : nullptr;
    // All other cases leave the format unchanged without notice.
    if (df != nullptr && rawValue(attr) == UNUM_ROUNDING_INCREMENT) df->setRoundingIncrement(newValue);
}

ORV_CAPI int32_t unum_getTextAttribute(const UNumberFormat* fmt, UNumberFormatTextAttribute tag, UChar* result,
                                       int32_t resultLength, UErrorCode* status) {
    UCharOutput out(result, resultLength, status, UCharOutput::kOtherText);
    if (!out.isUsable()) return out.neutral();
    if (fmt == nullptr) return out.fail(U_ERR_ILLEGAL_ARGUMENT);
    const DecimalFormat* df = asDecimal(fmt);
    if (df == nullptr) return out.fail(U_ERR_UNSUPPORTED);  // rule-based text attributes
    // Each case puts its text into the string of out, and finish() then applies the buffer rules
    // once for them all. An unknown tag leaves through fail(), so nothing is finished for it.
    switch (rawValue(tag)) {
    case UNUM_POSITIVE_PREFIX: df->getPositivePrefix(out.string()); break;
    case UNUM_POSITIVE_SUFFIX: df->getPositiveSuffix(out.string()); break;
    case UNUM_NEGATIVE_PREFIX: df->getNegativePrefix(out.string()); break;
    case UNUM_NEGATIVE_SUFFIX: df->getNegativeSuffix(out.string()); break;
    case UNUM_PADDING_CHARACTER: out.string().append(df->getPadCharacterString()); break;
    // The length -1 makes append read up to the terminator of the currency code.
    case UNUM_CURRENCY_CODE: out.string().append(df->getCurrency(), -1); break;
    default: return out.fail(U_ERR_UNSUPPORTED);
    }
    return out.finish();
}

ORV_CAPI void unum_setTextAttribute(UNumberFormat* fmt, UNumberFormatTextAttribute tag, const UChar* newValue,
                                    int32_t newValueLength, UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    if (fmt == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UnicodeString value;
    // Null with length 0 passes and gives an empty value, so a prefix or suffix can be cleared
    // that way.
    if (!textArgument(newValue, newValueLength, value, status)) return;
    DecimalFormat* df = asDecimal(fmt);
    if (df == nullptr) {
        *status = U_ERR_UNSUPPORTED;
        return;
    }
    switch (rawValue(tag)) {
    case UNUM_POSITIVE_PREFIX: df->setPositivePrefix(value); break;
    case UNUM_POSITIVE_SUFFIX: df->setPositiveSuffix(value); break;
    case UNUM_NEGATIVE_PREFIX: df->setNegativePrefix(value); break;
    case UNUM_NEGATIVE_SUFFIX: df->setNegativeSuffix(value); break;
    // Only the first code unit is used, so "*x" pads with "*". An empty value is passed on as it
    // is, because it has no first unit to take.
    case UNUM_PADDING_CHARACTER: df->setPadCharacter(value.isEmpty() ? value : UnicodeString(value.charAt(0))); break;
    case UNUM_CURRENCY_CODE: {
        // The currency code needs its own terminated copy: the setter reads up to three units.
        UChar iso[4] = {0, 0, 0, 0};
        // At most three units are copied, so iso[3] stays 0 and ends the code: "EURO" gives "EUR",
        // while "US" is followed by two zeros.
        value.extract(0, value.length() < 3 ? value.length() : 3, iso, 0);
        df->setCurrency(iso, *status);
        break;
    }
    // The rule set tags of the enumeration end here like unknown numbers, and the format stays
    // unchanged.
    default: *status = U_ERR_UNSUPPORTED; break;
    }
}
