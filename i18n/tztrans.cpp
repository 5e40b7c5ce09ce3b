// TimeZoneTransition; see tztrans.h.
#include "tztrans.h"

// Holds a time and two heap-allocated rules, either of which may be null, and manages the lifetime
// of those rules. Copying, assigning and the set calls clone what they are given, while the adopt
// calls store the caller's own pointer, which the destructor later deletes. Equality compares the
// time and then the rules by value, not by address.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(TimeZoneTransition)

TimeZoneTransition::TimeZoneTransition(UDate time, const TimeZoneRule& from, const TimeZoneRule& to)
    : fTime(time), fFrom(from.clone()), fTo(to.clone()) {}

TimeZoneTransition::TimeZoneTransition() : fTime(0), fFrom(nullptr), fTo(nullptr) {}

TimeZoneTransition::TimeZoneTransition(const TimeZoneTransition& source)
    : UObject(source), fTime(source.fTime), fFrom(source.fFrom != nullptr ? source.fFrom->clone() : nullptr),
      fTo(source.fTo != nullptr ? source.fTo->clone() : nullptr) {}

TimeZoneTransition::~TimeZoneTransition() {
    delete fFrom;
    delete fTo;
}

TimeZoneTransition* TimeZoneTransition::clone() const { return new TimeZoneTransition(*this); }

TimeZoneTransition& TimeZoneTransition::operator=(const TimeZoneTransition& right) {
    if (this != &right) {
        fTime = right.fTime;
        delete fFrom;
        fFrom = right.fFrom != nullptr ? right.fFrom->clone() : nullptr;
        delete fTo;
        fTo = right.fTo != nullptr ? right.fTo->clone() : nullptr;
    }
    return *this;
}

static UBool sameRule(const TimeZoneRule* a, const TimeZoneRule* b) {
    // Two absent rules match, an absent and a present one do not, and the comparison below needs
    // both pointers.
    if (a == nullptr || b == nullptr) return a == b;
    return *a == *b;
}

UBool TimeZoneTransition::operator==(const TimeZoneTransition& that) const {
    if (this == &that) return TRUE;
    return getDynamicClassID() == that.getDynamicClassID() && fTime == that.fTime && sameRule(fFrom, that.fFrom) &&
           sameRule(fTo, that.fTo);
}

void TimeZoneTransition::setFrom(const TimeZoneRule& from) {
    TimeZoneRule* copy = from.clone();  // before deleting: `from` may be the held rule
    delete fFrom;
    fFrom = copy;
}

void TimeZoneTransition::setTo(const TimeZoneRule& to) {
    // Cloned first here as well, since `to` may be the rule that fTo holds.
    TimeZoneRule* copy = to.clone();
    delete fTo;
    fTo = copy;
}

void TimeZoneTransition::adoptFrom(TimeZoneRule* from) {
    // Adopting the pointer already held must not delete it, or fFrom would dangle. A null argument
    // just drops the held rule.
    if (from != fFrom) delete fFrom;
    fFrom = from;
}

void TimeZoneTransition::adoptTo(TimeZoneRule* to) {
    if (to != fTo) delete fTo;
    fTo = to;
}

ORV_NAMESPACE_END
