// ParsePosition: out-of-line members (the destructor anchors the vtable in this library).
#include "parsepos.h"

ORV_NAMESPACE_BEGIN

ParsePosition::~ParsePosition() {}

ParsePosition* ParsePosition::clone() const { return new ParsePosition(*this); }

ORV_DEFINE_RTTI(ParsePosition)

ORV_NAMESPACE_END
