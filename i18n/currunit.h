// CurrencyUnit: a currency as a unit of measure, named by its ISO 4217 code (three UTF-16
// units, kept NUL-terminated). The code is taken as given, in the case given; whether a
// currency of that code exists is the currency module's question.
#ifndef CURRUNIT_H
#define CURRUNIT_H

#include "measunit.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CurrencyUnit : public MeasureUnit {
public:
    /**
     * From a NUL-terminated code of exactly three units; anything else (NULL included) is
     * U_ERR_ILLEGAL_ARGUMENT and leaves the code empty. At most four units are read.
     */
    CurrencyUnit(const UChar* isoCode, UErrorCode& status);
    CurrencyUnit(const CurrencyUnit& other);
    CurrencyUnit& operator=(const CurrencyUnit& other);
    ~CurrencyUnit() override;

    CurrencyUnit* clone() const override;
    /** Same dynamic class and the same code. */
    UBool operator==(const MeasureUnit& other) const override;

    /** The code, NUL-terminated (empty after a failed construction). */
    const UChar* getISOCurrency() const { return fIsoCode; }

    ORV_DECLARE_RTTI

private:
    UChar fIsoCode[4];
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
