// TimeZoneTransition: one instant at which a zone passes from one rule to another. The
// transition owns clones of both rules (either may be absent).
#ifndef TZTRANS_H
#define TZTRANS_H

#include "tzrule.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API TimeZoneTransition : public UObject {
public:
    /** Clones both rules. */
    TimeZoneTransition(UDate time, const TimeZoneRule& from, const TimeZoneRule& to);
    /** Time 0, no rules. */
    TimeZoneTransition();
    TimeZoneTransition(const TimeZoneTransition& source);
    virtual ~TimeZoneTransition() override;
    TimeZoneTransition* clone() const;
    TimeZoneTransition& operator=(const TimeZoneTransition& right);
    UBool operator==(const TimeZoneTransition& that) const;
    UBool operator!=(const TimeZoneTransition& that) const { return !operator==(that); }

    UDate getTime() const { return fTime; }
    void setTime(UDate time) { fTime = time; }
    /** The owned rules (null when absent). */
    const TimeZoneRule* getFrom() const { return fFrom; }
    const TimeZoneRule* getTo() const { return fTo; }
    /** Hold a clone of the rule. */
    void setFrom(const TimeZoneRule& from);
    void setTo(const TimeZoneRule& to);
    /** Take the rule. */
    void adoptFrom(TimeZoneRule* from);
    void adoptTo(TimeZoneRule* to);

    ORV_DECLARE_RTTI

private:
    UDate fTime;
    TimeZoneRule* fFrom;
    TimeZoneRule* fTo;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
