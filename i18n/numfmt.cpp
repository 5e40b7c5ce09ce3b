// NumberFormat: the shared settings and entry points, the factory (makeInstance) and the
// registry of application factories. The registry service is built on the first registration
// or enumeration; until then createInstance goes straight to makeInstance. Numbering systems
// are cached per locale ID, since each factory call needs one and loading it reads bundles.
#include "numfmt.h"

#include <atomic>

#include "cbuffer.h"
#include "curramt.h"
#include "decimfmt.h"
#include "locutil.h"
#include "numsys.h"
#include "putil.h"
#include "servloc.h"
#include "ucln_in.h"
#include "ucurr.h"
#include "uhash.h"
#include "umutex.h"
#include "ures.h"
#include "ustring.h"

ORV_NAMESPACE_BEGIN

NumberFormat::NumberFormat()
    : fGroupingUsed(TRUE), fMaxIntegerDigits(kMaxDigitsSetting), fMinIntegerDigits(1), fMaxFractionDigits(3),
      fMinFractionDigits(0), fParseIntegerOnly(FALSE), fLenient(FALSE) {
    fCurrency[0] = 0;
}

// Assignment does the copying, so a new setting needs adding there and in operator==, not here.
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

// Returns a copy of this format set to iso, owned by the caller, or null with status set. Both
// format methods for Formattable use it, so that a const format keeps its own currency. status
// must not be a failure on entry: setCurrency would then do nothing, and the copy would be
// deleted.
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
    // An object other than a CurrencyAmount gives null, which the callers turn into
    // U_ERR_INVALID_FORMAT. The returned number is obj itself or lies inside it, so it lives no
    // longer than obj.
    if (obj.getType() == Formattable::kObject) {
        const CurrencyAmount* amount = dynamic_cast<const CurrencyAmount*>(obj.getObject());
        if (amount == nullptr) return nullptr;
        *currency = amount->getISOCurrency();
        return &amount->getNumber();
    }
    return &obj;
}

}  // namespace

// Formats a number, or an amount in its own currency. The order is: unwrap, switch currency if it
// differs, use the digit list if there is one, then go by type. A value that is not a number ends
// in U_ERR_INVALID_FORMAT with appendTo unchanged.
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
        // The unwrapped number goes in, not obj, so the copy does not look at the currency again.
        if (copy != nullptr) copy->format(*n, appendTo, pos, status);
        delete copy;
        return appendTo;
    }
    // The digit list is handed on first, since a subclass can use its exact digits; the typed
    // getters could round.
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

// The same steps with an iterator for the field positions. Here the typed overloads take a status,
// and their defaults in this class answer U_ERR_UNSUPPORTED, so a subclass has to override them
// for this path to yield text.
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

// Succeeds once something was read from index 0; text left over after the number is not an error.
// With "12abc" a parse that stops at index 2 leaves status alone, and one that stays at 0 sets
// U_ERR_INVALID_FORMAT.
void NumberFormat::parse(const UnicodeString& text, Formattable& result, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    ParsePosition pos(0);
    parse(text, result, pos);
    if (pos.getIndex() == 0) status = U_ERR_INVALID_FORMAT;
}

// Parses a plain number and wraps it with this format's effective currency; this method itself
// looks for no currency sign in the text. result is written at the very end, so a failure leaves
// it as it was.
void NumberFormat::parseCurrency(const UnicodeString& text, Formattable& result, ParsePosition& pos) const {
    const int32_t start = pos.getIndex();
    Formattable number;
    parse(text, number, pos);
    if (pos.getIndex() == start) return;
    UErrorCode status = U_OK;
    UChar currency[4] = {0, 0, 0, 0};
    getEffectiveCurrency(currency, status);
    CurrencyAmount* amount = U_SUCCESS(status) ? new CurrencyAmount(number, currency, status) : nullptr;
    if (amount == nullptr || U_FAILURE(status)) {
        // The constructor can fail after the object exists, so it is deleted here, and pos is
        // rewound to undo the successful number parse.
        delete amount;
        pos.setIndex(start);
        pos.setErrorIndex(start);
        return;
    }
    result.adoptObject(amount);
}

// The iterator overloads for double, int32_t, int64_t and text are not offered by the base class:
// each sets U_ERR_UNSUPPORTED, unless an earlier failure is there to keep, and appends nothing.
UnicodeString& NumberFormat::format(double, UnicodeString& appendTo, FieldPositionIterator*, UErrorCode& status) const {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return appendTo;
}

UnicodeString& NumberFormat::format(int32_t, UnicodeString& appendTo, FieldPositionIterator*,
                                    UErrorCode& status) const {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return appendTo;
}

// Values that fit 32 bits take the integer path; wider ones go through double, which is exact up
// to 2^53. 9007199254740993 would be formatted as 9007199254740992, so a subclass that needs all
// 64 bits must override this.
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
// Negative counts become 0 and large ones the limit.
int32_t clampDigits(int32_t value, int32_t limit) { return value < 0 ? 0 : (value > limit ? limit : value); }
}  // namespace

// The four digit setters keep each minimum at or below its maximum, and the value set last wins:
// the other end of the pair is moved. Setting the maximum to 0 while the minimum is 1 lowers the
// minimum to 0.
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

// With the constructor's maximum of 3, a minimum of 5 raises the maximum to 5 as well.
void NumberFormat::setMinimumFractionDigits(int32_t newValue) {
    fMinFractionDigits = clampDigits(newValue, kMaxMinimumDigits);
    if (fMaxFractionDigits < fMinFractionDigits) fMaxFractionDigits = fMinFractionDigits;
}

// Null or an empty string clears the currency. Otherwise up to three units are copied and
// terminated; "USDX" is stored as "USD". The letters are not checked or put in upper case.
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

// result must have room for four units. The format's own code comes first, then the currency of
// its valid locale, then that of the default locale when no locale ID was recorded.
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
    // n can be 4 or more if the code does not fit; only a shorter one has a place for the
    // terminator.
    if (U_SUCCESS(ec) && n < 4) result[n] = 0;
}

// ---------------------------------------------------------------------------------------------
// The factory

namespace {

// Keep in sync with UNumberFormatStyle: the pattern key and the last-resort pattern of each
// style the factory makes (null: none).
struct StyleData {
    const char* key;
    const char16_t* lastResort;
};
const StyleData kStyles[UNUM_FORMAT_STYLE_COUNT] = {
    {nullptr, nullptr},                                       // pattern decimal
    {"decimalFormat", u"#0.###;-#0.###"},                     // decimal
    {"currencyFormat", u"$#0.00;($#0.00)"},                   // currency
    {"percentFormat", u"#0%"},                                // percent
    {"scientificFormat", u"#E0"},                             // scientific
    {nullptr, nullptr},                                       // spellout
    {nullptr, nullptr},                                       // ordinal
    {nullptr, nullptr},                                       // duration
    {nullptr, nullptr},                                       // numbering system
    {nullptr, nullptr},                                       // rule-based pattern
    {"currencyFormat", u"\u00A4\u00A4#0.00;(\u00A4\u00A4#0.00)"},  // currency ISO
    {"currencyFormat", u"#0.00\u00A0\u00A4\u00A4\u00A4"},          // currency plural
};

// The currency styles need the currency data's patterns and names, and the rule-based ones the
// rule-based formatter; neither is part of this build yet.
UBool isBuiltStyle(int32_t style) {
    // Gates makeInstance only: an application factory can still supply a style refused here,
    // because createInstance asks the registry first.
    return style == UNUM_DECIMAL || style == UNUM_PERCENT || style == UNUM_SCIENTIFIC;
}

// ---- numbering systems by locale ID ----

// Keyed by the full locale ID (keywords included): two locales never share an entry.
UHashtable* gNumberingSystems = nullptr;
UMutex gNumberingSystemsLock;

void deleteNumberingSystem(void* obj) { delete static_cast<NumberingSystem*>(obj); }

// Declared early: numberingSystemFor registers it, but its body needs gService, which comes later.
UBool numfmt_cleanup();

// The cached system (owned by the cache), or a new one in *owned when the cache cannot take it.
const NumberingSystem* numberingSystemFor(const Locale& locale, NumberingSystem** owned, UErrorCode& status) {
    *owned = nullptr;
    if (U_FAILURE(status)) return nullptr;
    {
        // The pointer found stays good after the lock is gone, as entries leave the table only in
        // numfmt_cleanup.
        Mutex lock(&gNumberingSystemsLock);
        if (gNumberingSystems != nullptr) {
            const NumberingSystem* ns =
                static_cast<const NumberingSystem*>(uhash_get(gNumberingSystems, locale.getName()));
            if (ns != nullptr) return ns;
        }
    }
    // Load outside the lock: loading reads bundles.
    UErrorCode local = U_OK;
    // Two threads may load the same system at once; the one that comes second below drops its
    // copy.
    NumberingSystem* created = NumberingSystem::createInstance(locale, local);
    if (U_FAILURE(local)) {
        delete created;
        status = local;
        return nullptr;
    }
    if (created == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The table needs a key of its own, as locale may be gone long before the entry. Without
    // memory for it the system is handed to the caller uncached.
    char* key = uprv_strdup(locale.getName());
    if (key != nullptr) {
        // Only on a miss, and outside the cache lock: registration takes the global mutex.
        ucln_i18n_registerCleanup(UCLN_I18N_NUMFMT, numfmt_cleanup);
        Mutex lock(&gNumberingSystemsLock);
        UErrorCode hashStatus = U_OK;
        if (gNumberingSystems == nullptr) {
            gNumberingSystems = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &hashStatus);
            if (U_SUCCESS(hashStatus)) {
                // The deleters make the table own keys and values, so the put below hands over
                // both.
                uhash_setKeyDeleter(gNumberingSystems, uprv_free);
                uhash_setValueDeleter(gNumberingSystems, deleteNumberingSystem);
            } else {
                uhash_close(gNumberingSystems);
                gNumberingSystems = nullptr;
            }
        }
        if (gNumberingSystems != nullptr) {
            const NumberingSystem* existing =
                static_cast<const NumberingSystem*>(uhash_get(gNumberingSystems, key));
            if (existing != nullptr) {  // another thread won the race
                uprv_free(key);
                delete created;
                return existing;
            }
            uhash_put(gNumberingSystems, key, created, &hashStatus);
            if (U_SUCCESS(hashStatus)) return created;  // the table owns both now
            // A failed put deletes what it was given: load a private copy.
            *owned = NumberingSystem::createInstance(locale, status);
            return *owned;
        }
        // There is no table, so created goes to the caller through *owned.
        uprv_free(key);
    }
    *owned = created;
    return created;
}

}  // namespace

UBool NumberFormat::isStyleSupported(UNumberFormatStyle style) { return isBuiltStyle(style); }

// Builds a decimal format straight from the locale data, without the registry; the caller owns the
// result. It returns null exactly when status is a failure. On success status can be
// U_WARN_USING_FALLBACK, so callers must test it with U_FAILURE and not against U_OK.
NumberFormat* NumberFormat::makeInstance(const Locale& desiredLocale, UNumberFormatStyle style, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (style < 0 || style >= UNUM_FORMAT_STYLE_COUNT) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (!isStyleSupported(style)) {
        status = U_ERR_UNSUPPORTED;
        return nullptr;
    }

    // The pattern and the symbols: the locale's, or the last-resort ones without data.
    UErrorCode bundleStatus = U_OK;
    // bundleStatus is separate from status, because missing locale data leads to the last-resort
    // pattern and not to an error.
    UResourceBundle* bundle = ures_open(nullptr, desiredLocale.getName(), &bundleStatus);
    UResourceBundle* patterns = nullptr;
    DecimalFormatSymbols* symbols = nullptr;
    UnicodeString pattern;
    if (U_SUCCESS(bundleStatus)) {
        patterns = ures_getByKeyWithFallback(bundle, "NumberElements/latn/patterns", nullptr, &bundleStatus);
        int32_t length = 0;
        const UChar* p = ures_getStringByKeyWithFallback(patterns, kStyles[style].key, &length, &bundleStatus);
        if (U_SUCCESS(bundleStatus)) pattern.setTo(p, length);
    }
    if (U_SUCCESS(bundleStatus)) {
        symbols = new DecimalFormatSymbols(desiredLocale, status);
        if (symbols == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    } else if (bundleStatus == U_ERR_MEMORY_ALLOCATION) {
        // Running out of memory is not missing data and must not pass for it: the locale would get
        // last-resort output instead of an error.
        status = bundleStatus;
    } else {
        // patterns is set to null as well as closed, since the code below takes a non-null one to
        // mean that locale IDs can be read from it.
        ures_close(patterns);
        patterns = nullptr;
        setWarning(status, U_WARN_USING_FALLBACK);
        symbols = new DecimalFormatSymbols(status);
        if (symbols == nullptr) status = U_ERR_MEMORY_ALLOCATION;
        pattern = UnicodeString(kStyles[style].lastResort).unescape();
    }
    NumberingSystem* ownedSystem = nullptr;
    // The system is needed only for the algorithmic test. ns may be ownedSystem itself, so
    // ownedSystem is deleted after that test and ns is not used later.
    const NumberingSystem* ns = numberingSystemFor(desiredLocale, &ownedSystem, status);
    if (U_SUCCESS(status) && ns->isAlgorithmic()) {
        // Algorithmic systems (Roman numerals, Hebrew letters...) are written by rule-based
        // formats, which this build does not have.
        status = U_ERR_UNSUPPORTED;
    }
    delete ownedSystem;
    if (U_SUCCESS(status) && pattern.isBogus()) status = U_ERR_MEMORY_ALLOCATION;
    if (U_FAILURE(status)) {
        delete symbols;
        ures_close(patterns);
        ures_close(bundle);
        return nullptr;
    }

    if (style == UNUM_CURRENCY_ISO) {
        // One currency sign (the symbol) becomes two (the ISO code).
        UnicodeString doubled;
        for (int32_t i = 0; i < pattern.length(); ++i) {
            doubled.append(pattern.charAt(i));
            if (pattern.charAt(i) == 0xA4) doubled.append(UChar(0xA4));
        }
        pattern = doubled;
    }
    // A fallback warning is set aside so that the constructor starts from U_OK; it comes back at
    // the end if nothing else was reported.
    const UErrorCode warning = status;
    status = U_OK;
    DecimalFormat* f = new DecimalFormat(pattern, symbols, style, status);
    if (f == nullptr) {
        delete symbols;
        status = U_ERR_MEMORY_ALLOCATION;
    } else if (U_FAILURE(status)) {
        delete f;
        f = nullptr;
    }
    if (f != nullptr && patterns != nullptr) {
        UErrorCode localeStatus = U_OK;
        // The two IDs come from the pattern bundle, so they are handed to the format before it
        // closes.
        const char* valid = ures_getLocaleByType(patterns, ULOC_VALID_LOCALE, &localeStatus);
        const char* actual = ures_getLocaleByType(patterns, ULOC_ACTUAL_LOCALE, &localeStatus);
        if (U_FAILURE(localeStatus)) {
            status = localeStatus;
            delete f;
            f = nullptr;
        } else {
            f->setLocaleIDs(valid, actual);
        }
    }
    ures_close(patterns);
    ures_close(bundle);
    if (f != nullptr && status == U_OK) status = warning;
    return f;
}

// ---- the registry ----

namespace {

// The data's factory: every locale of the default package, any kind (style).
class ORVNumberFormatFactory : public ORVResourceBundleFactory {
public:
    ORVNumberFormatFactory() {}
    ~ORVNumberFormatFactory() override;
    ORV_DECLARE_RTTI

protected:
    UObject* handleCreate(const Locale& loc, int32_t kind, const ORVService*, UErrorCode& status) const override {
        return NumberFormat::makeInstance(loc, UNumberFormatStyle(kind), status);
    }
};
ORVNumberFormatFactory::~ORVNumberFormatFactory() {}

// An application factory as a service factory. Its IDs are read once into a hash set.
class NFFactory : public LocaleKeyFactory {
public:
    // Takes over delegate. Its visibility is asked once, here, while its IDs wait until they are
    // first needed.
    explicit NFFactory(NumberFormatFactory* delegate)
        : LocaleKeyFactory(delegate->visible() ? VISIBLE : INVISIBLE), _delegate(delegate), _ids(nullptr) {}
    ~NFFactory() override;
    ORV_DECLARE_RTTI

    UObject* create(const ORVServiceKey& key, const ORVService* service, UErrorCode& status) const override {
        if (!handlesKey(key, status)) return nullptr;
        const LocaleKey& lkey = static_cast<const LocaleKey&>(key);
        Locale loc;
        lkey.currentLocale(loc);
        NumberFormat* result = _delegate->createFormat(loc, UNumberFormatStyle(lkey.kind()));
        if (result == nullptr && service != nullptr) {
            // Declined: ask the factories behind this one.
            return service->createFromFactoriesAfter(key, this, status);
        }
        return result;
    }

protected:
    // Builds the ID set on first use and keeps it for the factory's life. Keys are canonical
    // locale strings; the values only mark presence. Two spellings with one canonical form become
    // one entry.
    const UHashtable* getSupportedIDs(UErrorCode& status) const override {
        if (U_FAILURE(status)) return nullptr;
        UHashtable* table = _ids.load(std::memory_order_acquire);
        if (table != nullptr) return table;
        int32_t count = 0;
        const UnicodeString* ids = _delegate->getSupportedIDs(count, status);
        if (U_FAILURE(status) || ids == nullptr) return nullptr;
        table = uhash_open(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, &status);
        if (U_FAILURE(status)) return nullptr;
        uhash_setKeyDeleter(table, uhash_deleteUnicodeString);
        for (int32_t i = 0; i < count && U_SUCCESS(status); ++i) {
            UnicodeString* id = new UnicodeString();
            if (id == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                break;
            }
            LocaleUtility::canonicalLocaleString(&ids[i], *id);
            if (id->isBogus()) {
                delete id;
                continue;
            }
            // The value is this factory, non-null and not owned: no value deleter is set, so
            // closing the table leaves it alone.
            uhash_put(table, id, const_cast<NFFactory*>(this), &status);
        }
        if (U_FAILURE(status)) {
            uhash_close(table);
            return nullptr;
        }
        UHashtable* expected = nullptr;
        // If two threads built the set, the first to store it wins. The other closes its own and
        // returns the stored one, which expected now holds.
        if (!_ids.compare_exchange_strong(expected, table, std::memory_order_acq_rel)) {
            uhash_close(table);
            table = expected;
        }
        return table;
    }

private:
    NumberFormatFactory* _delegate;
    mutable std::atomic<UHashtable*> _ids;
};
// The table goes with the factory, so a set from getSupportedIDs must not be kept beyond it.
NFFactory::~NFFactory() {
    delete _delegate;
    uhash_close(_ids.load(std::memory_order_acquire));
}

// The registry. It starts with the data's factory alone; application factories registered later
// add to it.
class ORVNumberFormatService : public ORVLocaleService {
public:
    ORVNumberFormatService() : ORVLocaleService(UnicodeString(u"Number Format")) { reInitializeFactories(); }
    ~ORVNumberFormatService() override;
    ORV_DECLARE_RTTI

    UObject* cloneInstance(const UObject* instance) const override {
        return static_cast<const NumberFormat*>(instance)->clone();
    }
    // One factory is taken to mean that just the data's own is registered; createInstance then
    // skips the service.
    UBool isDefault() const override { return countFactories() == 1; }

protected:
    void reInitializeFactories() override {
        // The status is local and dropped; getService notices a failure by the factory count.
        UErrorCode status = U_OK;
        registerFactory(new ORVNumberFormatFactory(), status);
    }
    UObject* handleDefault(const ORVServiceKey& key, UnicodeString*, UErrorCode& status) const override {
        const LocaleKey& lkey = static_cast<const LocaleKey&>(key);
        Locale loc;
        lkey.canonicalLocale(loc);
        return NumberFormat::makeInstance(loc, UNumberFormatStyle(lkey.kind()), status);
    }
};
ORVNumberFormatService::~ORVNumberFormatService() {}

ORV_DEFINE_RTTI(ORVNumberFormatFactory)
ORV_DEFINE_RTTI(NFFactory)
ORV_DEFINE_RTTI(ORVNumberFormatService)

std::atomic<ORVNumberFormatService*> gService(nullptr);

// Undoes both lazily built states, the service and the cache. Nothing they own may be in use by
// then. The pointers are set to null, so a later call can build them anew.
UBool numfmt_cleanup() {
    delete gService.exchange(nullptr);
    Mutex lock(&gNumberingSystemsLock);
    uhash_close(gNumberingSystems);
    gNumberingSystems = nullptr;
    return TRUE;
}

// Builds the service on first need. Construction runs outside the global mutex, so several threads
// may each build one; the first to store it wins and the others delete theirs.
ORVNumberFormatService* getService(UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    ORVNumberFormatService* service = gService.load(std::memory_order_acquire);
    if (service != nullptr) return service;
    ORVNumberFormatService* created = new ORVNumberFormatService();
    // A count other than 1 means that the data's factory did not get registered.
    if (created == nullptr || created->countFactories() != 1) {
        delete created;
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    ucln_i18n_registerCleanup(UCLN_I18N_NUMFMT, numfmt_cleanup);  // takes the global mutex itself
    {
        Mutex lock;
        service = gService.load(std::memory_order_acquire);
        if (service == nullptr) {
            gService.store(created, std::memory_order_release);
            return created;
        }
    }
    delete created;
    return service;
}

}  // namespace

// While no application factory is registered this goes straight to makeInstance, and a mere load
// of gService keeps a plain call from building the service. Once one is registered, the service
// picks the factory. The caller owns the result either way.
NumberFormat* NumberFormat::createInstance(const Locale& loc, UNumberFormatStyle style, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    ORVNumberFormatService* service = gService.load(std::memory_order_acquire);
    if (service == nullptr || service->isDefault()) return makeInstance(loc, style, status);
    // makeInstance makes this check itself, but an application factory would be handed the bad
    // style.
    if (style < 0 || style >= UNUM_FORMAT_STYLE_COUNT) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UObject* found = service->get(loc, style, status);
    if (U_FAILURE(status)) {
        delete found;
        return nullptr;
    }
    // Null without a failure is reported as one, so callers see null only along with a failure.
    if (found == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return static_cast<NumberFormat*>(found);
}

NumberFormat* NumberFormat::createInstance(UErrorCode& status) {
    return createInstance(Locale::getDefault(), UNUM_DECIMAL, status);
}
NumberFormat* NumberFormat::createInstance(const Locale& loc, UErrorCode& status) {
    return createInstance(loc, UNUM_DECIMAL, status);
}
// makeInstance refuses the currency style with U_ERR_UNSUPPORTED, so this and the next method work
// only where a registered factory supplies it.
NumberFormat* NumberFormat::createCurrencyInstance(UErrorCode& status) {
    return createInstance(Locale::getDefault(), UNUM_CURRENCY, status);
}
NumberFormat* NumberFormat::createCurrencyInstance(const Locale& loc, UErrorCode& status) {
    return createInstance(loc, UNUM_CURRENCY, status);
}
NumberFormat* NumberFormat::createPercentInstance(UErrorCode& status) {
    return createInstance(Locale::getDefault(), UNUM_PERCENT, status);
}
NumberFormat* NumberFormat::createPercentInstance(const Locale& loc, UErrorCode& status) {
    return createInstance(loc, UNUM_PERCENT, status);
}
NumberFormat* NumberFormat::createScientificInstance(UErrorCode& status) {
    return createInstance(Locale::getDefault(), UNUM_SCIENTIFIC, status);
}
NumberFormat* NumberFormat::createScientificInstance(const Locale& loc, UErrorCode& status) {
    return createInstance(loc, UNUM_SCIENTIFIC, status);
}

// Owns toAdopt from the call on: it is deleted on each failure path here, or passes to the wrapper
// and with it to the service. The returned key is what unregister takes. The first registration
// builds the service if nothing else has.
URegistryKey NumberFormat::registerFactory(NumberFormatFactory* toAdopt, UErrorCode& status) {
    if (U_FAILURE(status)) {
        delete toAdopt;
        return nullptr;
    }
    if (toAdopt == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    ORVNumberFormatService* service = getService(status);
    if (service == nullptr) {
        delete toAdopt;
        return nullptr;
    }
    NFFactory* wrapper = new NFFactory(toAdopt);
    if (wrapper == nullptr) {
        delete toAdopt;
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return service->registerFactory(wrapper, status);
}

// Does not build the service: without one no key can have been given out, so the key is an illegal
// argument.
UBool NumberFormat::unregister(URegistryKey key, UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    ORVNumberFormatService* service = gService.load(std::memory_order_acquire);
    if (service == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return FALSE;
    }
    return service->unregister(key, status);
}

// Asks the registry, so the service is built if need be; null if that fails. Later createInstance
// calls still take the short way as long as the service counts one factory.
StringEnumeration* NumberFormat::getAvailableLocales() {
    UErrorCode status = U_OK;
    ORVNumberFormatService* service = getService(status);
    return service != nullptr ? service->getAvailableLocales() : nullptr;
}

const Locale* NumberFormat::getAvailableLocales(int32_t& count) { return Locale::getAvailableLocales(count); }

NumberFormatFactory::~NumberFormatFactory() {}

SimpleNumberFormatFactory::SimpleNumberFormatFactory(const Locale& locale, UBool visible) : _visible(visible) {
    LocaleUtility::initNameFromLocale(locale, _id);
}

SimpleNumberFormatFactory::~SimpleNumberFormatFactory() {}

// The array is the single member _id, so it lives as long as the factory; a failure on entry gives
// 0 and null.
const UnicodeString* SimpleNumberFormatFactory::getSupportedIDs(int32_t& count, UErrorCode& status) const {
    if (U_FAILURE(status)) {
        count = 0;
        return nullptr;
    }
    count = 1;
    return &_id;
}

ORV_NAMESPACE_END
