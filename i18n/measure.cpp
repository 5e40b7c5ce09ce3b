/*
 * Holds a number with an owned unit; copying clones the unit, and equality goes from class to
 * number to unit.
 */
#include "measure.h"

#include "cbuffer.h"

ORV_NAMESPACE_BEGIN

Measure::Measure(const Formattable& number, MeasureUnit* adoptedUnit, UErrorCode& status)
    : fNumber(number), fUnit(adoptedUnit) {
    // The unit is stored before this check, so the destructor frees it after a failure too.
    if (!number.isNumeric() || adoptedUnit == nullptr) setFailure(status, U_ERR_ILLEGAL_ARGUMENT);
}

Measure::Measure(const Measure& other)
    : UObject(other), fNumber(other.fNumber), fUnit(other.fUnit == nullptr ? nullptr : other.fUnit->clone()) {}

Measure& Measure::operator=(const Measure& other) {
    if (this != &other) {
        // Cloned before the old unit is deleted. A failed clone leaves fUnit null, which
        // completeCopy and operator== check for.
        MeasureUnit* unit = other.fUnit == nullptr ? nullptr : other.fUnit->clone();
        delete fUnit;
        fUnit = unit;
        fNumber = other.fNumber;
    }
    return *this;
}

Measure::~Measure() { delete fUnit; }

UBool Measure::operator==(const Measure& other) const {
    if (this == &other) return TRUE;
    if (getDynamicClassID() != other.getDynamicClassID()) return FALSE;
    if (fNumber != other.fNumber) return FALSE;
    if (fUnit == nullptr || other.fUnit == nullptr) return fUnit == other.fUnit;
    return *fUnit == *other.fUnit;
}

ORV_NAMESPACE_END
