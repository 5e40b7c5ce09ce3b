// CurrencyAmount: a number of a currency, the value that currency formatting takes and currency
// parsing returns (inside a Formattable, as kObject).
#ifndef CURRAMT_H
#define CURRAMT_H

#include "currunit.h"
#include "measure.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CurrencyAmount : public Measure {
public:
    /**
     * `amount` (numeric, else U_ERR_ILLEGAL_ARGUMENT) of the currency `isoCode` (three units,
     * NUL-terminated, else U_ERR_ILLEGAL_ARGUMENT).
     */
    CurrencyAmount(const Formattable& amount, const UChar* isoCode, UErrorCode& status);
    CurrencyAmount(double amount, const UChar* isoCode, UErrorCode& status);
    CurrencyAmount(const CurrencyAmount& other);
    CurrencyAmount& operator=(const CurrencyAmount& other);
    ~CurrencyAmount() override;

    CurrencyAmount* clone() const override;

    const CurrencyUnit& getCurrency() const { return static_cast<const CurrencyUnit&>(getUnit()); }
    /** The currency's code, NUL-terminated. */
    const UChar* getISOCurrency() const { return getCurrency().getISOCurrency(); }

    ORV_DECLARE_RTTI
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
