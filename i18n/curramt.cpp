#include "curramt.h"

#include "cbuffer.h"

ORV_NAMESPACE_BEGIN

namespace {

// The unit for Measure's constructor; running out of memory is reported as such, not as the
// missing unit it leaves behind.
CurrencyUnit* makeUnit(const UChar* isoCode, UErrorCode& status) {
    CurrencyUnit* unit = new CurrencyUnit(isoCode, status);
    if (unit == nullptr) setFailure(status, U_ERR_MEMORY_ALLOCATION);
    return unit;
}

}  // namespace

ORV_DEFINE_RTTI(CurrencyAmount)

CurrencyAmount::CurrencyAmount(const Formattable& amount, const UChar* isoCode, UErrorCode& status)
    : Measure(amount, makeUnit(isoCode, status), status) {}

CurrencyAmount::CurrencyAmount(double amount, const UChar* isoCode, UErrorCode& status)
    : Measure(Formattable(amount), makeUnit(isoCode, status), status) {}

CurrencyAmount::CurrencyAmount(const CurrencyAmount& other) : Measure(other) {}

CurrencyAmount& CurrencyAmount::operator=(const CurrencyAmount& other) {
    Measure::operator=(other);
    return *this;
}

CurrencyAmount::~CurrencyAmount() {}

CurrencyAmount* CurrencyAmount::clone() const { return completeCopy(new CurrencyAmount(*this), *this); }

ORV_NAMESPACE_END
