// Measure: an amount with its unit (CurrencyAmount: a number of a currency). The amount is a
// numeric Formattable and the unit an owned MeasureUnit; both are fixed at construction.
// Measures travel inside Formattables (kObject), which clone and compare them as Measures.
#ifndef MEASURE_H
#define MEASURE_H

#include "fmtable.h"
#include "measunit.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API Measure : public UObject {
public:
    Measure(const Measure& other);
    Measure& operator=(const Measure& other);
    ~Measure() override;

    /** A new copy of the same class, or null when memory runs out. */
    virtual Measure* clone() const = 0;
    /** Same dynamic class, equal numbers and equal units. */
    virtual UBool operator==(const Measure& other) const;
    UBool operator!=(const Measure& other) const { return !operator==(other); }

    const Formattable& getNumber() const { return fNumber; }
    /** The unit; a Measure whose construction failed has none and must only be destroyed. */
    const MeasureUnit& getUnit() const { return *fUnit; }

protected:
    /**
     * Takes ownership of `adoptedUnit` in every case. A number that is not numeric, or a null
     * unit, is U_ERR_ILLEGAL_ARGUMENT.
     */
    Measure(const Formattable& number, MeasureUnit* adoptedUnit, UErrorCode& status);

    /**
     * For clone(): `copy` of `source`, or null (the copy deleted) when copying lost the unit
     * to an allocation failure, so that no clone without a unit escapes.
     */
    template <typename T>
    static T* completeCopy(T* copy, const Measure& source) {
        if (copy != nullptr && static_cast<const Measure*>(copy)->fUnit == nullptr && source.fUnit != nullptr) {
            delete copy;
            return nullptr;
        }
        return copy;
    }

private:
    Formattable fNumber;
    MeasureUnit* fUnit;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
