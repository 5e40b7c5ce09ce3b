// MeasureUnit: the unit half of a Measure (a currency, a time unit). Abstract: each kind of
// unit supplies its clone and its equality, which compares the dynamic class first so that
// units of different kinds are never equal.
#ifndef MEASUNIT_H
#define MEASUNIT_H

#include "cmemory.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API MeasureUnit : public UObject {
public:
    ~MeasureUnit() override;
    /** A new copy, or null when memory runs out. */
    virtual MeasureUnit* clone() const = 0;
    /** Same dynamic class and the same unit. */
    virtual UBool operator==(const MeasureUnit& other) const = 0;
    UBool operator!=(const MeasureUnit& other) const { return !operator==(other); }

protected:
    MeasureUnit() = default;
    MeasureUnit(const MeasureUnit& other) = default;
    MeasureUnit& operator=(const MeasureUnit& other) = default;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
