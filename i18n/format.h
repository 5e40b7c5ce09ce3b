// Format: the base of every formatter (numbers, dates, messages, plurals, intervals, time
// units). A formatter turns a Formattable into text appended to the caller's string, reporting
// field positions through a FieldPosition or a FieldPositionIterator, and parses text back into
// a Formattable from a ParsePosition.
//
// The base keeps the two locale IDs of the data the formatter was built from (actual and
// valid, through LocaleBased) and supplies the status-taking convenience entry points and the
// UParseError filler that pattern parsers share. Subclasses append their own virtual
// operations after the ones declared here, in this order.
#ifndef FORMAT_H
#define FORMAT_H

#include "fieldpos.h"
#include "fmtable.h"
#include "fpositer.h"
#include "locid.h"
#include "parseerr.h"
#include "parsepos.h"
#include "uloc.h"
#include "ulocdatatype.h"
#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API Format : public UObject {
public:
    ~Format() override;

    /**
     * Subclasses compare their own settings after calling this base, which is true when both
     * objects are of the same class.
     */
    virtual UBool operator==(const Format& other) const = 0;
    UBool operator!=(const Format& other) const { return !operator==(other); }

    /** A new copy of the same class, or null when memory runs out. */
    virtual Format* clone() const = 0;

    /** Appends `obj` formatted; fills `pos` for its field. */
    virtual UnicodeString& format(const Formattable& obj, UnicodeString& appendTo, FieldPosition& pos,
                                  UErrorCode& status) const = 0;
    /**
     * Appends `obj` formatted and hands every field to `posIter`. This base supports no
     * iterator: U_ERR_UNSUPPORTED, appendTo unchanged.
     */
    virtual UnicodeString& format(const Formattable& obj, UnicodeString& appendTo,
                                  FieldPositionIterator* posIter, UErrorCode& status) const;
    /**
     * Parses from pos.getIndex(). Success moves the index past the text consumed and sets
     * `result`; failure leaves the index and sets the error index.
     */
    virtual void parseObject(const UnicodeString& source, Formattable& result, ParsePosition& pos) const = 0;

    /** format() with a position that asks for no field. */
    UnicodeString& format(const Formattable& obj, UnicodeString& appendTo, UErrorCode& status) const;
    /** parseObject() from the start of `source`; nothing consumed is U_ERR_INVALID_FORMAT. */
    void parseObject(const UnicodeString& source, Formattable& result, UErrorCode& status) const;

    /**
     * The locale whose data was used (ULOC_ACTUAL_LOCALE) or the most specific one the data
     * supports (ULOC_VALID_LOCALE); another type is U_ERR_ILLEGAL_ARGUMENT.
     */
    Locale getLocale(ULocDataLocaleType type, UErrorCode& status) const;
    /** The same as an ID owned by the formatter; null on failure. */
    const char* getLocaleID(ULocDataLocaleType type, UErrorCode& status) const;

protected:
    /** Both locale IDs empty. */
    Format();
    Format(const Format& other);
    Format& operator=(const Format& other);

    /** Stores both IDs (a null ID leaves its value as it was). */
    void setLocaleIDs(const char* validID, const char* actualID);

    /**
     * Fills `parseError` for a failure at `pos` of `pattern`: offset pos, line 0, up to 15
     * units before pos as pre-context and up to 15 units after it (the unit at pos in neither)
     * as post-context, both NUL-terminated. A position outside the pattern gives the contexts
     * of the nearest end.
     */
    static void syntaxError(const UnicodeString& pattern, int32_t pos, UParseError& parseError);

private:
    char actualLocale[ULOC_FULLNAME_CAPACITY];
    char validLocale[ULOC_FULLNAME_CAPACITY];
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
