// Formattable: the one value type that every formatter takes and every parser returns. It holds
// exactly one of seven kinds of value (Type) and owns whatever that value points to: a string,
// an array of Formattables, or an object (a Measure such as a CurrencyAmount).
//
// Numbers may also carry a decimal number (a DigitList) with more precision than the double or
// integer that stands for them: one set from decimal text or handed over by a parser keeps
// every digit, so that a 23-digit parse result is a double for arithmetic and still its exact
// digits for formatting. getDecimalNumber gives the value as decimal text and caches that text
// until the next setter.
//
// Every setter first makes the new value and then disposes of the old content (string, object,
// array, decimal number, decimal text), so a setter never leaves stale precision behind and
// may be given a part of the object's own current value.
//
// Conversions (getDouble, getLong, getInt64, getString, ...) report a value of the wrong kind as
// U_ERR_INVALID_FORMAT, and a number out of the target's range as U_ERR_INVALID_FORMAT with the
// value saturated to the nearest bound; a NaN converts to 0 without error.
#ifndef FMTABLE_H
#define FMTABLE_H

#include "charstr.h"
#include "digitlst.h"
#include "stringpiece.h"
#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class Measure;

class ORV_I18N_API Formattable : public UObject {
public:
    /** Tag that makes a double a date. */
    enum ISDATE { kIsDate };

    /** The kinds of value; keep the numbers, the C interface and formatters store them. */
    enum Type {
        kDate = 0,    // double: milliseconds since 1970-01-01 00:00 UTC
        kDouble = 1,  // double
        kLong = 2,    // 32-bit integer
        kString = 3,  // owned UnicodeString
        kArray = 4,   // owned array of Formattable
        kInt64 = 5,   // 64-bit integer
        kObject = 6   // owned object, a Measure
    };

    /** kLong 0. */
    Formattable();
    Formattable(UDate d, ISDATE);
    Formattable(double d);
    Formattable(int32_t l);
    Formattable(int64_t ll);
    /** A copy of UTF-8 text (NULL: the empty string). */
    Formattable(const char* strToCopy);
    /** Decimal text, as setDecimalNumber. */
    Formattable(const StringPiece& number, UErrorCode& status);
    Formattable(const UnicodeString& strToCopy);
    /** Takes ownership of the string. */
    Formattable(UnicodeString* strToAdopt);
    /** Takes ownership of the object. */
    Formattable(UObject* objectToAdopt);
    /** A copy of arrayToCopy[0, count). */
    Formattable(const Formattable* arrayToCopy, int32_t count);
    /** A deep copy (see operator=). */
    Formattable(const Formattable& source);
    ~Formattable() override;

    /**
     * A deep copy: strings, arrays, the decimal number and the decimal text are copied, a
     * Measure is cloned. An object that is not a Measure cannot be copied: the copy holds none.
     * If memory runs out, the part concerned is missing (a string or array reports
     * U_ERR_MEMORY_ALLOCATION when read; missing decimal text is simply rebuilt on demand).
     */
    Formattable& operator=(const Formattable& source);
    /** A new deep copy, or null when memory runs out. */
    Formattable* clone() const;

    /**
     * Same kind and same value: doubles by ==, strings by content (two bogus strings are
     * equal), arrays element by element, objects as Measures. Decimal numbers take no part.
     */
    UBool operator==(const Formattable& other) const;
    UBool operator!=(const Formattable& other) const { return !operator==(other); }

    Type getType() const { return fType; }
    /** kDouble, kLong or kInt64 (a date is not a number). */
    UBool isNumeric() const;

    // ---- conversions (each returns 0, or the bogus string, at once on a failed status) ----

    /** Numbers and the number of a Measure; everything else U_ERR_INVALID_FORMAT. */
    double getDouble(UErrorCode& status) const;
    /**
     * The value as a 32-bit integer: doubles truncated toward zero, out-of-range values
     * saturated with U_ERR_INVALID_FORMAT.
     */
    int32_t getLong(UErrorCode& status) const;
    /**
     * The value as a 64-bit integer: doubles truncated toward zero, and those beyond 2^53 taken
     * from the decimal number when there is one (exact); out-of-range values saturated with
     * U_ERR_INVALID_FORMAT.
     */
    int64_t getInt64(UErrorCode& status) const;
    /** A kDate's value; everything else U_ERR_INVALID_FORMAT. */
    UDate getDate(UErrorCode& status) const;
    /**
     * Copies a kString into result. A string lost to an allocation failure is
     * U_ERR_MEMORY_ALLOCATION (result unchanged); another kind is U_ERR_INVALID_FORMAT (result
     * made bogus).
     */
    UnicodeString& getString(UnicodeString& result, UErrorCode& status) const;
    /** The string itself, or the bogus string with the codes above. */
    const UnicodeString& getString(UErrorCode& status) const;
    UnicodeString& getString(UErrorCode& status);
    /**
     * A kArray's elements and their count; another kind is U_ERR_INVALID_FORMAT (count 0,
     * null), an array lost to an allocation failure U_ERR_MEMORY_ALLOCATION.
     */
    const Formattable* getArray(int32_t& count, UErrorCode& status) const;
    /** A kObject's object, else null. */
    const UObject* getObject() const;
    /** The bogus string that the failing string getters return. */
    const UnicodeString& getBogus() const { return fBogus; }

    /**
     * The value as decimal text ("12.5", "-1E+30"; the decimal number's own digits when there
     * is one, else the exact integer, or the double to 15 significant digits). Valid until the
     * next setter. A kind that is not a number is U_ERR_INVALID_STATE; allocation failure
     * U_ERR_MEMORY_ALLOCATION; both give an empty piece. Not const: it fills the text cache.
     */
    StringPiece getDecimalNumber(UErrorCode& status);
    /** The attached decimal number (set from text or a parser), or null. */
    const DigitList* getDigitList() const { return fDecimalNum; }

    // ---- setters (each disposes of the old content) ----

    void setDouble(double d);
    void setLong(int32_t l);
    void setInt64(int64_t ll);
    void setDate(UDate d);
    void setString(const UnicodeString& stringToCopy);
    void adoptString(UnicodeString* stringToAdopt);
    void adoptObject(UObject* objectToAdopt);
    /** A copy of array[0, count). */
    void setArray(const Formattable* array, int32_t count);
    /** Takes ownership of an array made by new Formattable[n]; count is its element count. */
    void adoptArray(Formattable* array, int32_t count);
    /**
     * Reads decimal text (General Decimal Arithmetic syntax) and keeps it as the decimal
     * number; the value becomes kLong when it is an integer that fits 32 bits, kInt64 when it
     * fits 64 bits, else kDouble (a negative zero stays a double). Bad text is
     * U_ERR_DECIMAL_NUMBER_SYNTAX and leaves kLong 0; on a failed status nothing changes.
     */
    void setDecimalNumber(const StringPiece& numberString, UErrorCode& status);
    /** Takes ownership of a parser's decimal number and sets the value from it as above. */
    void adoptDigitList(DigitList* number);

    ORV_DECLARE_RTTI

private:
    void init();
    // Deletes the owned value and the decimal parts; leaves kLong 0.
    void dispose();
    void swapContent(Formattable& other);
    // The object as a Measure: a lost object is U_ERR_MEMORY_ALLOCATION, another object
    // U_ERR_INVALID_FORMAT.
    const Measure* getMeasure(UErrorCode& status) const;

    union {
        double fDouble;
        int64_t fInt64;  // kLong is kept sign-extended here
        UnicodeString* fString;
        UObject* fObject;
        struct {
            Formattable* fArray;
            int32_t fCount;  // -1: the array was lost to an allocation failure
        } fArrayAndCount;
    } fValue;
    CharString* fDecimalStr;  // text cache of getDecimalNumber
    DigitList* fDecimalNum;
    Type fType;
    UnicodeString fBogus;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
