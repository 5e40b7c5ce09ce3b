/*
 * Defines the destructor of the abstract unit, out of line.
 */
#include "measunit.h"

ORV_NAMESPACE_BEGIN

MeasureUnit::~MeasureUnit() {}

ORV_NAMESPACE_END
