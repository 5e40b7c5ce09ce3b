/*
 * Fills the table of strings used for writing numbers, in layers where later steps overwrite
 * earlier ones: built-in defaults, the digits of the numbering system, symbols from the locale
 * data, then currency names and separators. Constructors load it once; setters change single
 * entries afterwards. Optional data is looked up with a status of its own, so its absence leaves
 * the earlier layer in place. The symbol enumeration is the table index, and the key and default
 * arrays must follow its order.
 */
#include "dcfmtsym.h"

#include <stdio.h>
#include <string.h>

#include "cbuffer.h"
#include "locbased.h"
#include "numsys.h"
#include "uchar.h"
#include "ucurr.h"
#include "ures.h"
#include "ustring.h"

ORV_NAMESPACE_BEGIN

namespace {

const char kCurrencyPackage[] = "orvdt48l-curr";

// Data key of each symbol under NumberElements/SYSTEM/symbols; null where the symbol has none.
const char* const kSymbolKeys[DecimalFormatSymbols::kFormatSymbolCount] = {
    "decimal", "group", "list", "percentSign", nullptr, nullptr, "minusSign", "plusSign",
    nullptr, nullptr, "currencyDecimal", "exponential", "perMille", nullptr, "infinity", "nan",
    nullptr, "currencyGroup", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr};

const char* const kSpacingKeys[UNUM_CURRENCY_SPACING_COUNT] = {"currencyMatch", "surroundingMatch",
                                                               "insertBetween"};

}  // namespace

ORV_DEFINE_RTTI(DecimalFormatSymbols)

DecimalFormatSymbols::DecimalFormatSymbols(const Locale& locale, UErrorCode& status)
    : fLocale(locale), fCurrPattern(nullptr) {
    initialize(locale, status, FALSE);
}

DecimalFormatSymbols::DecimalFormatSymbols(UErrorCode& status)
    : fLocale(Locale::getDefault()), fCurrPattern(nullptr) {
    initialize(fLocale, status, TRUE);
}

DecimalFormatSymbols::DecimalFormatSymbols(const DecimalFormatSymbols& other)
    : UObject(other), fCurrPattern(nullptr) {
    *this = other;
}

DecimalFormatSymbols& DecimalFormatSymbols::operator=(const DecimalFormatSymbols& other) {
    if (this != &other) {
        for (int32_t i = 0; i < kFormatSymbolCount; ++i) fSymbols[i].fastCopyFrom(other.fSymbols[i]);
        for (int32_t i = 0; i < UNUM_CURRENCY_SPACING_COUNT; ++i) {
            fCurrencySpcBeforeSym[i].fastCopyFrom(other.fCurrencySpcBeforeSym[i]);
            fCurrencySpcAfterSym[i].fastCopyFrom(other.fCurrencySpcAfterSym[i]);
        }
        fLocale = other.fLocale;
        memcpy(actualLocale, other.actualLocale, sizeof actualLocale);
        memcpy(validLocale, other.validLocale, sizeof validLocale);
        // The pattern is dropped even when the source has one, so getCurrencyPattern gives null on
        // a copy. Self-assignment skips this and keeps it.
        fCurrPattern = nullptr;
    }
    return *this;
}

DecimalFormatSymbols::~DecimalFormatSymbols() {}

UBool DecimalFormatSymbols::operator==(const DecimalFormatSymbols& other) const {
    if (this == &other) return TRUE;
    for (int32_t i = 0; i < kFormatSymbolCount; ++i) {
        if (fSymbols[i] != other.fSymbols[i]) return FALSE;
    }
    for (int32_t i = 0; i < UNUM_CURRENCY_SPACING_COUNT; ++i) {
        if (fCurrencySpcBeforeSym[i] != other.fCurrencySpcBeforeSym[i] ||
            fCurrencySpcAfterSym[i] != other.fCurrencySpcAfterSym[i]) {
            return FALSE;
        }
    }
    // fCurrPattern takes no part in the comparison, so a copy that has lost its pattern still
    // equals its source.
    return fLocale == other.fLocale && strcmp(validLocale, other.validLocale) == 0 &&
           strcmp(actualLocale, other.actualLocale) == 0;
}

void DecimalFormatSymbols::setSymbol(ENumberFormatSymbol symbol, const UnicodeString& value) {
    if (symbol < 0 || symbol >= kFormatSymbolCount) return;
    fSymbols[symbol] = value;
    // Digits one to nine sit apart from zero, at 18 to 26 against 4. Setting zero to U+0660 puts
    // U+0661 at 18 (d = 1) and U+0669 at 26 (d = 9). A zero of several code points, or one whose
    // digit value is not 0, changes its own entry only.
    if (symbol == kZeroDigitSymbol && value.countChar32() == 1) {
        UChar32 zero = value.char32At(0);
        if (u_charDigitValue(zero) == 0) {
            for (int32_t d = 1; d <= 9; ++d) {
                fSymbols[kOneDigitSymbol + d - 1].setTo(UChar32(zero + d));
            }
        }
    }
}

const UnicodeString& DecimalFormatSymbols::getPatternForCurrencySpacing(UCurrencySpacing type,
                                                                        UBool beforeCurrency,
                                                                        UErrorCode& status) const {
    if (U_FAILURE(status) || type < 0 || type >= UNUM_CURRENCY_SPACING_COUNT) return fNoSymbol;
    return beforeCurrency ? fCurrencySpcBeforeSym[type] : fCurrencySpcAfterSym[type];
}

void DecimalFormatSymbols::setPatternForCurrencySpacing(UCurrencySpacing type, UBool beforeCurrency,
                                                        const UnicodeString& pattern) {
    if (type < 0 || type >= UNUM_CURRENCY_SPACING_COUNT) return;
    (beforeCurrency ? fCurrencySpcBeforeSym : fCurrencySpcAfterSym)[type] = pattern;
}

Locale DecimalFormatSymbols::getLocale(ULocDataLocaleType type, UErrorCode& status) const {
    return LocaleBased(validLocale, actualLocale).getLocale(type, status);
}

void DecimalFormatSymbols::initialize() {
    // Rows follow the symbol enumeration: row 4 is the zero digit, rows 18 to 26 are one to nine.
    // Length -1 has each text measured up to its terminator, so a row holds at most two units of
    // text, and the {0} rows give empty grouping separators.
    static const UChar kDefaults[kFormatSymbolCount][3] = {
        {'.'}, {0}, {';'}, {'%'}, {'0'}, {'#'}, {'-'}, {'+'}, {0xA4}, {0xA4, 0xA4}, {'.'}, {'E'},
        {0x2030}, {'*'}, {0x221E}, {0xFFFD}, {'@'}, {0}, {'1'}, {'2'}, {'3'}, {'4'}, {'5'}, {'6'},
        {'7'}, {'8'}, {'9'}};
    for (int32_t i = 0; i < kFormatSymbolCount; ++i) fSymbols[i].setTo(TRUE, kDefaults[i], -1);
}

void DecimalFormatSymbols::initialize(const Locale& locale, UErrorCode& status, UBool useLastResortData) {
    // The IDs and the pattern are reset before the status check, because comparison runs strcmp on
    // both IDs even for an object whose construction failed.
    actualLocale[0] = 0;
    validLocale[0] = 0;
    fCurrPattern = nullptr;
    if (U_FAILURE(status)) return;

    const char* localeID = locale.getName();
    UResourceBundle* bundle = ures_open(nullptr, localeID, &status);
    UResourceBundle* elements = ures_getByKeyWithFallback(bundle, "NumberElements", nullptr, &status);
    if (U_FAILURE(status)) {
        ures_close(elements);
        ures_close(bundle);
        if (useLastResortData) {
            // The failure is replaced by a warning, so the caller sees success with built-in
            // symbols; the locale IDs and spacing strings stay empty.
            status = U_WARN_USING_FALLBACK;
            initialize();
        }
        return;
    }
    // Defaults go in before any locale data, because symbols with a null key, such as the pad
    // escape, are not loaded below, and a key found in neither table keeps its default.
    initialize();

    // The digits of a decimal system; any other keeps latn's digits and keys.
    char system[NumberingSystem::kMaxNameLength + 1] = "latn";
    // A separate status keeps a failed numbering system lookup from failing the load; the name
    // then stays latn and the digits stay the default ones.
    UErrorCode nsStatus = U_OK;
    NumberingSystem* ns = NumberingSystem::createInstance(locale, nsStatus);
    if (ns != nullptr && U_SUCCESS(nsStatus) && ns->getRadix() == 10 && !ns->isAlgorithmic()) {
        strcpy(system, ns->getName());
        UnicodeString digits = ns->getDescription();
        int32_t index = 0;
        // The description is read by code point, not by UTF-16 unit: digits outside the BMP take
        // two units each, so index runs 0, 2, 4 and so on. If the text has fewer than ten digits,
        // the remaining entries get U+FFFF.
        for (int32_t d = 0; d < 10; ++d) {
            ENumberFormatSymbol symbol = d == 0 ? kZeroDigitSymbol : ENumberFormatSymbol(kOneDigitSymbol + d - 1);
            if (index < digits.length()) {
                UChar32 c = digits.char32At(index);
                fSymbols[symbol].setTo(c);
                index = digits.moveIndex32(index, 1);
            } else {
                fSymbols[symbol].setTo(UChar(0xFFFF));
            }
        }
    }
    delete ns;
    bool isLatn = strcmp(system, "latn") == 0;

    UResourceBundle* systemSymbols = nullptr;
    if (!isLatn) {
        char path[64];
        // For a system named thai the path is thai/symbols. When that table is not found,
        // systemSymbols is null and the loop below takes its keys from latn alone.
        snprintf(path, sizeof path, "%s/symbols", system);
        UErrorCode systemStatus = U_OK;
        systemSymbols = ures_getByKeyWithFallback(elements, path, nullptr, &systemStatus);
        if (U_FAILURE(systemStatus)) {
            ures_close(systemSymbols);
            systemSymbols = nullptr;
        }
    }
    UResourceBundle* latnSymbols = ures_getByKeyWithFallback(elements, "latn/symbols", nullptr, &status);

    bool haveMonetaryDecimal = false, haveMonetaryGroup = false;
    for (int32_t i = 0; i < kFormatSymbolCount && U_SUCCESS(status); ++i) {
        if (kSymbolKeys[i] == nullptr) continue;
        int32_t length = 0;
        const UChar* value = nullptr;
        // The locale's own system is asked first, then latn; each try has a fresh status, so a
        // missing key does not end the loop.
        if (systemSymbols != nullptr) {
            UErrorCode local = U_OK;
            value = ures_getStringByKeyWithFallback(systemSymbols, kSymbolKeys[i], &length, &local);
            if (U_FAILURE(local)) value = nullptr;
        }
        if (value == nullptr) {
            UErrorCode local = U_OK;
            value = ures_getStringByKeyWithFallback(latnSymbols, kSymbolKeys[i], &length, &local);
            if (U_FAILURE(local)) value = nullptr;
        }
        if (value != nullptr) {
            fSymbols[i].setTo(value, length);
            if (i == kMonetarySeparatorSymbol) haveMonetaryDecimal = true;
            if (i == kMonetaryGroupingSeparatorSymbol) haveMonetaryGroup = true;
        }
    }
    ures_close(systemSymbols);
    ures_close(latnSymbols);
    // Done after the loop so that the copy takes the loaded separators: a locale with a decimal
    // comma and no currencyDecimal gets a comma here, not the default point.
    if (!haveMonetaryDecimal) fSymbols[kMonetarySeparatorSymbol] = fSymbols[kDecimalSeparatorSymbol];
    if (!haveMonetaryGroup) fSymbols[kMonetaryGroupingSeparatorSymbol] = fSymbols[kGroupingSeparatorSymbol];

    // The locale's currency and its symbol.
    UChar iso[4] = {0};
    UErrorCode currencyStatus = U_OK;
    // The capacity of 4 covers three units and the terminator. Without a currency or a name for
    // it, both currency symbols keep their U+00A4 defaults.
    ucurr_forLocale(localeID, iso, 4, &currencyStatus);
    if (U_SUCCESS(currencyStatus) && iso[0] != 0) {
        int32_t length = 0;
        const UChar* name = ucurr_getName(iso, localeID, UCURR_SYMBOL_NAME, nullptr, &length, &currencyStatus);
        if (U_SUCCESS(currencyStatus) && name != nullptr) {
            fSymbols[kIntlCurrencySymbol].setTo(iso, u_strlen(iso));
            fSymbols[kCurrencySymbol].setTo(name, length);
        }
    }

    UErrorCode idStatus = U_OK;
    // The IDs are read from elements, so this has to run before that bundle is closed.
    LocaleBased(validLocale, actualLocale)
        .setLocaleIDs(ures_getLocaleByType(elements, ULOC_VALID_LOCALE, &idStatus),
                      ures_getLocaleByType(elements, ULOC_ACTUAL_LOCALE, &idStatus));
    ures_close(elements);
    ures_close(bundle);

    // A currency's own pattern and monetary separators (pt_CV's escudo: "$" as the decimal).
    currencyStatus = U_OK;
    // Status and code are reset so that nothing left over from the first lookup can pass the test
    // below.
    iso[0] = 0;
    ucurr_forLocale(localeID, iso, 4, &currencyStatus);
    // iso[3] must be 0 because the loop copies four units and the last of them terminates key. A
    // unit beyond ASCII becomes '?' rather than being cut down to a char.
    if (U_SUCCESS(currencyStatus) && iso[0] != 0 && iso[3] == 0) {
        char key[16];
        for (int32_t i = 0; i < 4; ++i) key[i] = char(iso[i] < 0x80 ? iso[i] : '?');
        UErrorCode local = U_OK;
        UResourceBundle* curr = ures_open(kCurrencyPackage, localeID, &local);
        UResourceBundle* table = ures_getByKeyWithFallback(curr, "Currencies", nullptr, &local);
        UResourceBundle* entry = ures_getByKeyWithFallback(table, key, nullptr, &local);
        if (U_SUCCESS(local) && ures_getSize(entry) > 2) {
            UResourceBundle* extra = ures_getByIndex(entry, 2, nullptr, &local);
            int32_t patternLength = 0, decimalLength = 0, groupLength = 0;
            const UChar* pattern = ures_getStringByIndex(extra, 0, &patternLength, &local);
            const UChar* decimal = ures_getStringByIndex(extra, 1, &decimalLength, &local);
            const UChar* group = ures_getStringByIndex(extra, 2, &groupLength, &local);
            // All three strings must have been read before one is applied. They replace the
            // monetary separators chosen above, so this block has to follow that fallback. The
            // pattern is kept as a pointer that outlives the closing of the bundles, so it depends
            // on the data staying loaded.
            if (U_SUCCESS(local)) {
                fCurrPattern = pattern;
                fSymbols[kMonetarySeparatorSymbol].setTo(decimal, decimalLength);
                fSymbols[kMonetaryGroupingSeparatorSymbol].setTo(group, groupLength);
                status = local;
            }
            ures_close(extra);
        }
        ures_close(entry);
        ures_close(table);
        ures_close(curr);
    }

    // Spacing around currency symbols; a failure only leaves the strings empty.
    UErrorCode local = U_OK;
    UResourceBundle* curr = ures_open(kCurrencyPackage, localeID, &local);
    UResourceBundle* spacing = ures_getByKeyWithFallback(curr, "currencySpacing", nullptr, &local);
    if (U_SUCCESS(local)) {
        const char* sides[2] = {"beforeCurrency", "afterCurrency"};
        // Pass 0 fills the strings before the symbol, pass 1 those after it. Each side and each
        // key has its own status, so one missing key does not stop the other strings from loading.
        for (int32_t s = 0; s < 2; ++s) {
            UErrorCode sideStatus = U_OK;
            UResourceBundle* side = ures_getByKeyWithFallback(spacing, sides[s], nullptr, &sideStatus);
            for (int32_t k = 0; k < UNUM_CURRENCY_SPACING_COUNT && U_SUCCESS(sideStatus); ++k) {
                UErrorCode keyStatus = U_OK;
                int32_t length = 0;
                const UChar* value = ures_getStringByKey(side, kSpacingKeys[k], &length, &keyStatus);
                if (U_SUCCESS(keyStatus)) {
                    (s == 0 ? fCurrencySpcBeforeSym : fCurrencySpcAfterSym)[k].setTo(value, length);
                }
            }
            ures_close(side);
        }
    }
    ures_close(spacing);
    ures_close(curr);
}

ORV_NAMESPACE_END
