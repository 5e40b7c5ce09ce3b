// The default century of two-digit years, one per calendar class: computed once per process
// with a calendar of that class set to now and moved back 80 years, and published under the
// global mutex. The start holds the smallest positive normal double until it is computed.
#ifndef CALCENTURY_H
#define CALCENTURY_H

#include <float.h>

#include "calendar.h"
#include "umutex.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

struct CalendarCentury {
    UDate start;
    int32_t year;
};
#define ORV_CALENDAR_CENTURY_INIT {DBL_MIN, -1}

/** Computes the century with the calendar `make` builds (null: nothing stored), once. */
inline void calendarCenturyEnsure(CalendarCentury& century, Calendar* (*make)(UErrorCode&)) {
    {
        Mutex lock;
        if (century.start != DBL_MIN) return;
    }
    UErrorCode status = U_OK;
    Calendar* cal = make(status);
    if (cal == nullptr || U_FAILURE(status)) {
        delete cal;
        return;
    }
    cal->setTime(Calendar::getNow(), status);
    cal->add(UCAL_YEAR, -80, status);
    const UDate start = cal->getTime(status);
    const int32_t year = cal->get(UCAL_YEAR, status);
    delete cal;
    if (U_FAILURE(status)) return;
    Mutex lock;
    if (century.start == DBL_MIN) {
        century.year = year;
        century.start = start;
    }
}

inline UDate calendarCenturyStart(CalendarCentury& century, Calendar* (*make)(UErrorCode&)) {
    calendarCenturyEnsure(century, make);
    Mutex lock;
    return century.start;
}

inline int32_t calendarCenturyStartYear(CalendarCentury& century, Calendar* (*make)(UErrorCode&)) {
    calendarCenturyEnsure(century, make);
    Mutex lock;
    return century.year;
}

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
