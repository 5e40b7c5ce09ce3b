// VTimeZone: a zone read from or written as iCalendar VTIMEZONE text.
//
// A VTimeZone wraps another zone that answers every offset and transition query: a
// RuleBasedTimeZone built from the text when it was read, or a zone of the compiled data (or a
// clone of any BasicTimeZone) otherwise. Reading goes in two passes: the text is unfolded into
// lines (only the lines from BEGIN:VTIMEZONE to END:VTIMEZONE are kept), then the lines are
// parsed into rules -- an RRULE component becomes an annual rule (UNTIL or COUNT bound its
// years), DTSTART with its RDATE list a time-array rule -- and the rules into the wrapped zone.
// Property parameters ("TZNAME;LANGUAGE=en:") are not read: such a line is skipped as another
// property would be. A zone read from text keeps its lines
// and writes them back as they were; other zones are written from their transitions, grouping
// the changes that repeat every year into RRULE components.
//
// Every malformed text fails with a status and no object: numbers, offsets, dates and RRULE
// attributes U_ERR_INVALID_FORMAT; structural faults (a missing BEGIN:VTIMEZONE or END:VTIMEZONE
// U_ERR_INVALID_STATE; a component other than STANDARD or DAYLIGHT, a component before TZID,
// one without DTSTART, TZOFFSETFROM or TZOFFSETTO, RDATE mixed with RRULE, no component at all
// U_ERR_INVALID_FORMAT); recurrences this reader cannot represent U_ERR_INVALID_STATE.
#ifndef VTZONE_H
#define VTZONE_H

#include "basictz.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class UVector;
class VTZWriter;
class VTZReader;

class ORV_I18N_API VTimeZone : public BasicTimeZone {
public:
    VTimeZone(const VTimeZone& source);
    virtual ~VTimeZone() override;
    VTimeZone& operator=(const VTimeZone& right);
    /** Same class and ID, equal wrapped zones, TZURL and last-modified time. */
    virtual UBool operator==(const TimeZone& that) const override;
    virtual UBool operator!=(const TimeZone& that) const;

    /** The zone of a system or custom ID (an unknown ID gives "Etc/Unknown"); null only on allocation failure. */
    static VTimeZone* createVTimeZoneByID(const UnicodeString& ID);
    /** Wraps a clone of zone. */
    static VTimeZone* createVTimeZoneFromBasicTimeZone(const BasicTimeZone& zone, UErrorCode& status);
    /** Reads VTIMEZONE text; null with the status on any fault (see the file comment). */
    static VTimeZone* createVTimeZone(const UnicodeString& vtzdata, UErrorCode& status);

    /** False when there is no TZURL. */
    UBool getTZURL(UnicodeString& url) const;
    void setTZURL(const UnicodeString& url);
    /** False when no last-modified time is set. */
    UBool getLastModified(UDate& lastModified) const;
    void setLastModified(UDate lastModified);

    /** The whole history: the source lines when read from text, else the zone's transitions. */
    void write(UnicodeString& result, UErrorCode& status) const;
    /** Only what holds from start on. */
    void write(UDate start, UnicodeString& result, UErrorCode& status) const;
    /** At most one standard and one daylight annual rule, as in force near time. */
    void writeSimple(UDate time, UnicodeString& result, UErrorCode& status) const;

    virtual VTimeZone* clone() const override;
    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, UErrorCode& status) const override;
    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, int32_t monthLength, UErrorCode& status) const override;
    virtual void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                           UErrorCode& status) const override;
    virtual void setRawOffset(int32_t offsetMillis) override;
    virtual int32_t getRawOffset() const override;
    virtual UBool useDaylightTime() const override;
    virtual UBool inDaylightTime(UDate date, UErrorCode& status) const override;
    /** The wrapped zone's answer; another VTimeZone is compared by the zone it wraps. */
    virtual UBool hasSameRules(const TimeZone& other) const override;
    virtual UBool getNextTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const override;
    virtual UBool getPreviousTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const override;
    virtual int32_t countTransitionRules(UErrorCode& status) const override;
    virtual void getTimeZoneRules(const InitialTimeZoneRule*& initial, const TimeZoneRule* trsrules[],
                                  int32_t& trscount, UErrorCode& status) const override;

    ORV_DECLARE_RTTI

private:
    VTimeZone();
    void load(VTZReader& reader, UErrorCode& status);
    void parse(UErrorCode& status);
    void write(VTZWriter& writer, UErrorCode& status) const;
    void write(UDate start, VTZWriter& writer, UErrorCode& status) const;
    void writeSimple(UDate time, VTZWriter& writer, UErrorCode& status) const;
    void writeZone(VTZWriter& writer, const BasicTimeZone& zone, const UnicodeString* customProps,
                   UErrorCode& status) const;
    void writeHeaders(VTZWriter& writer, UErrorCode& status) const;
    UBool setSourceInfo(const UnicodeString& sourceID, UErrorCode& status);

    BasicTimeZone* tz;
    UVector* vtzlines;  // UnicodeString*, owned; null unless read from text
    UnicodeString tzurl;
    UDate lastmod;
    UnicodeString sourceZoneID;
    UnicodeString zoneDataVersion;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
