// DigitList: the exact decimal number that number formatting and parsing go through.
//
// A DigitList owns one decNumber and the decContext its arithmetic runs under. The number lives
// inside the object while it has at most 40 digits and moves to a heap block sized to its digit
// count beyond that; the context's precision always equals the storage capacity, so that every
// operation result fits in place and integers, doubles and parsed text up to 40 digits never
// allocate. The context has no traps, exponents of +-999999999 and half-even rounding until
// setRoundingMode changes it.
//
// Formatters read the number through the digit view: getCount() digits, most significant first
// (getDigit(0)), with the decimal point getDecimalAt() places from the left, so that
// value = 0.d0 d1 d2 ... x 10^decimalAt.
//
// Doubles: set(double) keeps 15 significant digits, so every double that reaches formatting
// carries at most 15 (0.1 + 0.2 formats as 0.3); setShortest(double) keeps the shortest digit
// string that reads back as the same double (at most 17 digits) for callers that need the
// exact value; getDouble() rounds the exact decimal value correctly. A cached double spares the conversion when the value came from a double or
// an integer.
#ifndef DIGITLST_H
#define DIGITLST_H

#include <string.h>

#include "charstr.h"
#include "cmemory.h"
#include "decNumber.h"

ORV_NAMESPACE_BEGIN

/**
 * A header H followed by an array of T, held inline while the array fits stackCapacity
 * elements and in one heap block (sized by resize) beyond. H and T must be trivially copyable.
 */
template <typename H, typename T, int32_t stackCapacity>
class MaybeStackHeaderAndArray : public UMemory {
public:
    MaybeStackHeaderAndArray() : ptr_(reinterpret_cast<H*>(stack_)), capacity_(stackCapacity) {}
    ~MaybeStackHeaderAndArray() { release(); }
    MaybeStackHeaderAndArray(const MaybeStackHeaderAndArray&) = delete;
    MaybeStackHeaderAndArray& operator=(const MaybeStackHeaderAndArray&) = delete;

    H* getAlias() const { return ptr_; }
    T* getArrayStart() const { return reinterpret_cast<T*>(reinterpret_cast<char*>(ptr_) + sizeof(H)); }
    int32_t getCapacity() const { return capacity_; }
    bool isOnHeap() const { return ptr_ != reinterpret_cast<const H*>(stack_); }

    /**
     * Moves to a heap block for newCapacity elements, copying the header and the first `length`
     * elements. Returns the new header, or null (the old block kept) when newCapacity is not
     * positive or the allocation fails.
     */
    H* resize(int32_t newCapacity, int32_t length) {
        if (newCapacity <= 0) return nullptr;
        size_t bytes = sizeof(H) + size_t(newCapacity) * sizeof(T);
        H* block = static_cast<H*>(uprv_malloc(bytes));
        if (block == nullptr) return nullptr;
        if (length > newCapacity) length = newCapacity;
        if (length > capacity_) length = capacity_;
        memcpy(block, ptr_, sizeof(H) + size_t(length > 0 ? length : 0) * sizeof(T));
        release();
        ptr_ = block;
        capacity_ = newCapacity;
        return block;
    }

private:
    void release() {
        if (isOnHeap()) uprv_free(ptr_);
    }
    alignas(H) char stack_[sizeof(H) + stackCapacity * sizeof(T)];
    H* ptr_;
    int32_t capacity_;
};

class ORV_I18N_API DigitList : public UMemory {
public:
    /** Digits held inside the object. */
    static constexpr int32_t kDefaultDigits = 40;

    /** Zero, half-even rounding, cached double 0.0. */
    DigitList();
    ~DigitList();
    /** Copies the value, the context and the cached double; precision = this capacity. */
    DigitList(const DigitList& other);
    DigitList& operator=(const DigitList& other);

    /** Zero, rounding back to half-even, cached double 0.0. */
    void clear();

    // ---- Setting the value ----

    /** Exact; the cached double is the integer's value. */
    void set(int32_t source);
    void set(int64_t source);
    /** `source` rounded to 15 significant digits: set(source, 15). */
    void set(double source);
    /**
     * The shortest decimal that reads back as `source` (17 digits at most; -0.0, infinities
     * and NaN kept); an integer below 10^17 keeps exponent 0. Cached double = source.
     */
    void setShortest(double source);
    /**
     * `source` rounded to `significantDigits` (1 to 17) by the C library's conversion
     * (0.1 + 0.2 becomes 0.3 with 15), fractional trailing zeros trimmed. Cached double = source.
     */
    void set(double source, int32_t significantDigits);
    /**
     * Reads decimal text (see decNumberFromChars; `length` -1 for NUL-terminated). The precision
     * grows to the text's length first, so every digit is kept. Bad text:
     * U_ERR_DECIMAL_NUMBER_SYNTAX with a NaN; failed growth: U_ERR_MEMORY_ALLOCATION with the
     * number unchanged.
     */
    void set(const char* text, int32_t length, UErrorCode& status);
    void set(const CharString& text, UErrorCode& status) { set(text.data(), text.length(), status); }

    void setPositive(UBool positive);
    /** Exponent = d - getCount(). */
    void setDecimalAt(int32_t d);
    /** Sets the digit count (the storage grows as needed; new digits are 0); 0 makes the number 0. */
    void setCount(int32_t count);
    /** Digit i (0 = most significant) = the low four bits of ch; ignored outside 0..count-1. */
    void setDigit(int32_t i, char ch);
    /**
     * Adds a digit after the existing ones (the value gains one decimal place); a digit beyond
     * the precision is dropped.
     */
    void append(char ch);

    // ---- Reading the value ----

    UBool isZero() const;
    UBool isPositive() const { return !decNumberIsNegative(fDecNumber); }
    UBool isNaN() const { return decNumberIsNaN(fDecNumber); }
    UBool isInfinite() const { return decNumberIsInfinite(fDecNumber); }
    /** Coefficient digits; 0 for a zero with exponent 0. */
    int32_t getCount() const;
    /** Position of the decimal point from the left of the digits (the exponent for 0 and specials). */
    int32_t getDecimalAt() const;
    /** Digit i as '0'..'9' / 0..9 ('0' / 0 outside 0..count-1). */
    char getDigit(int32_t i) const;
    uint8_t getDigitValue(int32_t i) const;

    /** The nearest double (correctly rounded; cached). */
    double getDouble() const;
    /** Rounded to an integer by the rounding mode; 0 when that does not fit 32 bits. */
    int32_t getLong() const;
    /** Truncated toward zero; 0 when that does not fit 64 bits. */
    int64_t getInt64() const;
    /**
     * Whether the value is an integer in the 32-bit (64-bit) range; a negative zero fits only
     * when ignoreNegativeZero. Trims the number (its value is unchanged).
     */
    UBool fitsIntoLong(UBool ignoreNegativeZero);
    UBool fitsIntoInt64(UBool ignoreNegativeZero);

    /**
     * The scientific string form ("1.25", "-1.2E+30", "NaN") into a caller buffer with the
     * usual rules (full length returned; preflight with capacity 0; U_ERR_BUFFER_OVERFLOW or
     * U_WARN_STRING_NOT_TERMINATED as the capacity requires).
     */
    int32_t getDecimal(char* buffer, int32_t capacity, UErrorCode& status) const;
    /** The same text, replacing the content of `text` (kept empty on allocation failure). */
    void getDecimal(CharString& text, UErrorCode& status) const;

    /** -1, 0 or 1 by value; -2 when either is a NaN. */
    int32_t compare(const DigitList& other) const;
    /** Numeric equality; a NaN equals nothing. */
    UBool operator==(const DigitList& other) const { return compare(other) == 0; }
    UBool operator!=(const DigitList& other) const { return !operator==(other); }

    // ---- Arithmetic and rounding ----

    /**
     * Rounding mode by number: 0 ceiling, 1 floor, 2 down, 3 up, 4 half-even, 5 half-down,
     * 6 half-up, 7 (exact result required) half-even; other values leave it unchanged.
     */
    void setRoundingMode(int32_t mode);
    decRounding getRoundingMode() const { return fContext.round; }
    /** To `maximumDigits` significant digits (by the rounding mode), then trimmed. */
    void round(int32_t maximumDigits);
    /** To at most `maximumFractionDigits` places after the point, then trimmed. */
    void roundFixedPoint(int32_t maximumFractionDigits);
    /** Rounded to an integer by the rounding mode. */
    void toIntegralValue();
    /** Trailing zeros after the point (all of them when the exponent is positive) removed. */
    void trim();
    /** Every trailing zero removed. */
    void reduce();
    /** this *= other, exactly (the precision grows to the digits of the product). */
    void mult(const DigitList& other, UErrorCode& status);
    /** this /= other under the current precision. */
    void div(const DigitList& other, UErrorCode& status);
    /** Room for n digits (n <= 0: U_ERR_ILLEGAL_ARGUMENT; capped at 999999999). */
    void ensureCapacity(int32_t n, UErrorCode& status);

    /** Whether an operation since clearInexact discarded non-zero digits. */
    UBool isInexact() const { return (fContext.status & DEC_Inexact) != 0; }
    void clearInexact() { fContext.status &= ~DEC_Inexact; }

    /** The number itself, for code that works with decNumber directly. */
    const decNumber* getDecNumber() const { return fDecNumber; }
    int32_t getCapacity() const { return fStorage.getCapacity(); }

private:
    void initContext();
    // Removes leading zeros left by setDigit/setCount before arithmetic reads the number.
    void normalize();
    void setFromDigits(bool negative, const char* digits, int32_t count, int32_t decimalAt);
    UBool fitsInto(int32_t integerDigits, const char* upperBound, UBool ignoreNegativeZero);
    void invalidateDouble() { fHaveDouble = FALSE; }

    decContext fContext;
    decNumber* fDecNumber;
    MaybeStackHeaderAndArray<decNumber, uint8_t, kDefaultDigits> fStorage;
    mutable double fDouble;
    mutable UBool fHaveDouble;
};

ORV_NAMESPACE_END

#endif
