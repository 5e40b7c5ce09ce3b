/*
 * Copies a field position on the heap and carries it to and from the C record: the field goes in,
 * only the two indices come back.
 */
#include "fieldpos.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(FieldPosition)

FieldPosition::~FieldPosition() {}

FieldPosition* FieldPosition::clone() const { return new FieldPosition(*this); }

FieldPosition FieldPosition::fromUFieldPosition(const UFieldPosition* position) {
    return FieldPosition(position == nullptr ? int32_t(DONT_CARE) : position->field);
}

void FieldPosition::toUFieldPosition(UFieldPosition* position) const {
    if (position == nullptr) return;
    position->beginIndex = fBeginIndex;
    position->endIndex = fEndIndex;
}

ORV_NAMESPACE_END
