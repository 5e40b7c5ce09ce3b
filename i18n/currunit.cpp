/*
 * Keeps a three-unit currency code beside the state of the base unit. All four units of the array
 * are set at construction, so copying and comparing can treat it as raw memory.
 */
#include "currunit.h"

#include <string.h>

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(CurrencyUnit)

CurrencyUnit::CurrencyUnit(const UChar* isoCode, UErrorCode& status) {
    // Zeroing comes before the status check so that a failed construction still has a terminated,
    // empty code; it also supplies the terminator behind the three units copied below.
    memset(fIsoCode, 0, sizeof fIsoCode);
    if (U_FAILURE(status)) return;
    // Bounded scan: a longer code is rejected after its fourth unit, never read to its end.
    int32_t length = 0;
    if (isoCode != nullptr) {
        while (length < 4 && isoCode[length] != 0) ++length;
    }
    if (length != 3) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    memcpy(fIsoCode, isoCode, 3 * sizeof(UChar));
}

CurrencyUnit::CurrencyUnit(const CurrencyUnit& other) : MeasureUnit(other) {
    memcpy(fIsoCode, other.fIsoCode, sizeof fIsoCode);
}

CurrencyUnit& CurrencyUnit::operator=(const CurrencyUnit& other) {
    if (this != &other) {
        MeasureUnit::operator=(other);
        memcpy(fIsoCode, other.fIsoCode, sizeof fIsoCode);
    }
    return *this;
}

CurrencyUnit::~CurrencyUnit() {}

CurrencyUnit* CurrencyUnit::clone() const { return new CurrencyUnit(*this); }

UBool CurrencyUnit::operator==(const MeasureUnit& other) const {
    if (this == &other) return TRUE;
    // The class IDs must match before the downcast below is valid.
    if (getDynamicClassID() != other.getDynamicClassID()) return FALSE;
    const CurrencyUnit& that = static_cast<const CurrencyUnit&>(other);
    return memcmp(fIsoCode, that.fIsoCode, sizeof fIsoCode) == 0;
}

ORV_NAMESPACE_END
