/*
 * Tests a value holder that can contain a date, a number, a string, an array or an object, and how
 * it converts between them. Tables drive many of the tests: kValues builds the samples,
 * kConversions says what a getter must return for them, and kDecimals covers numbers given as
 * text. Later tests check that copies are independent, that equality looks at kind and content,
 * and that a setter drops what the holder had before, including its cached decimal text. Strings,
 * objects, arrays and digit lists that are adopted belong to the holder from then on.
 */
#include <gtest/gtest.h>

#include <math.h>

#include <string>

#include "curramt.h"
#include "fieldpos.h"
#include "fmtable.h"

namespace {

using orv::CurrencyAmount;
using orv::FieldPosition;
using orv::Formattable;
using orv::StringPiece;
using orv::UnicodeString;

const UChar kUSD[] = {'U', 'S', 'D', 0};
const UChar kEUR[] = {'E', 'U', 'R', 0};

// The Formattable takes ownership of the CurrencyAmount, so the caller has only the returned
// Formattable to delete.
Formattable* makeAmount(double amount, const UChar* code) {
    UErrorCode status = U_OK;
    CurrencyAmount* a = new CurrencyAmount(amount, code, status);
    EXPECT_EQ(status, U_OK);
    return new Formattable(a);
}

// Returns by value for use in table rows. The copy must be made before the heap original is
// deleted, and it stays good only because copying a Formattable also copies the amount in it.
Formattable amount(double value, const UChar* code) {
    Formattable* f = makeAmount(value, code);
    Formattable copy(*f);
    delete f;
    return copy;
}

UnicodeString* bogusString() {
    UnicodeString* s = new UnicodeString();
    s->setToBogus();
    return s;
}

// ---- conversions: each kind of value through each getter ----

enum Getter { kGetDouble, kGetLong, kGetInt64, kGetDate };

// Values are made by a function rather than stored, so each case gets a fresh object with no text
// cached by an earlier getter. The caller deletes it.
struct Value {
    const char* name;
    Formattable* (*make)();
};

// Many of the numbers sit at the edges of the integer ranges: 2^31 is one more than INT32_MAX,
// -2^31-1 is one less than INT32_MIN, and 2^63 is the smallest double above INT64_MAX. The last
// two decimals cannot be held exactly by a double, so their integer conversions depend on the kept
// digits.
const Value kValues[] = {
    {"date 1.0", [] { return new Formattable(1.0, Formattable::kIsDate); }},
    {"double 3.0", [] { return new Formattable(3.0); }},
    {"double -2.9", [] { return new Formattable(-2.9); }},
    {"double 2^31", [] { return new Formattable(2147483648.0); }},
    {"double -2^31-1", [] { return new Formattable(-2147483649.0); }},
    {"double 2^62", [] { return new Formattable(4611686018427387904.0); }},
    {"double 2^63", [] { return new Formattable(9223372036854775808.0); }},
    {"double 1e19", [] { return new Formattable(1e19); }},
    {"double -1e19", [] { return new Formattable(-1e19); }},
    {"double NaN", [] { return new Formattable(NAN); }},
    {"double -inf", [] { return new Formattable(-INFINITY); }},
    {"long -7", [] { return new Formattable(int32_t(-7)); }},
    {"int64 5e9", [] { return new Formattable(int64_t(5000000000LL)); }},
    {"int64 -5e9", [] { return new Formattable(int64_t(-5000000000LL)); }},
    {"int64 min", [] { return new Formattable(INT64_MIN); }},
    {"string", [] { return new Formattable(UnicodeString(u"12")); }},
    {"array", [] {
         // This array is gone when the lambda returns, so the Formattable must hold its own copy
         // of the elements.
         Formattable one[] = {Formattable(1.0)};
         return new Formattable(one, 1);
     }},
    {"amount 12.5", [] { return makeAmount(12.5, kUSD); }},
    {"amount 1e10", [] { return makeAmount(1e10, kUSD); }},
    {"null object", [] { return new Formattable(static_cast<orv::UObject*>(nullptr)); }},
    {"other object", [] { return new Formattable(static_cast<orv::UObject*>(new FieldPosition(3))); }},
    {"decimal 23 digits", [] {
         UErrorCode status = U_OK;
         return new Formattable(StringPiece("12345678901234567890123"), status);
     }},
    {"decimal 2^63-0.5", [] {
         UErrorCode status = U_OK;
         return new Formattable(StringPiece("9223372036854775807.5"), status);
     }},
    {"decimal -(2^63+1)", [] {
         UErrorCode status = U_OK;
         return new Formattable(StringPiece("-9223372036854775809"), status);
     }},
};

const Value& valueNamed(const char* name) {
    for (const Value& v : kValues) {
        if (std::string(v.name) == name) return v;
    }
    // An unknown name fails the test here, and the first value is returned so that the caller
    // still has an object to work with.
    ADD_FAILURE() << "no value " << name;
    return kValues[0];
}

struct ConversionCase {
    const char* value;
    Getter getter;
    double expected;  // every expected result is exact as a double except the int64 bounds,
    int64_t expectedInt;  // which are given here (used for kGetInt64 and kGetLong)
    UErrorCode status;
};

constexpr int64_t kI64Max = INT64_MAX;
constexpr int64_t kI64Min = INT64_MIN;

// Fractions are cut toward zero, so -2.9 gives -2. A value out of range gives the nearest bound
// together with U_ERR_INVALID_FORMAT: 5e9 as a long is INT32_MAX, and only the status shows that
// it is not the real value. NaN gives 0 without an error. A null object counts as a lost
// allocation and reports U_ERR_MEMORY_ALLOCATION, unlike an object of a wrong type. As a double,
// -(2^63+1) rounds to -2^63, which would fit; the digits show that it does not.
const ConversionCase kConversions[] = {
    {"date 1.0", kGetDouble, 0, 0, U_ERR_INVALID_FORMAT},
    {"date 1.0", kGetLong, 0, 0, U_ERR_INVALID_FORMAT},
    {"date 1.0", kGetInt64, 0, 0, U_ERR_INVALID_FORMAT},
    {"date 1.0", kGetDate, 1.0, 0, U_OK},
    {"double 3.0", kGetDouble, 3.0, 0, U_OK},
    {"double 3.0", kGetLong, 0, 3, U_OK},
    {"double 3.0", kGetInt64, 0, 3, U_OK},
    {"double 3.0", kGetDate, 0, 0, U_ERR_INVALID_FORMAT},
    {"double -2.9", kGetLong, 0, -2, U_OK},
    {"double -2.9", kGetInt64, 0, -2, U_OK},
    {"double 2^31", kGetLong, 0, INT32_MAX, U_ERR_INVALID_FORMAT},
    {"double 2^31", kGetInt64, 0, 2147483648LL, U_OK},
    {"double -2^31-1", kGetLong, 0, INT32_MIN, U_ERR_INVALID_FORMAT},
    {"double 2^62", kGetInt64, 0, 4611686018427387904LL, U_OK},
    {"double 2^63", kGetInt64, 0, kI64Max, U_ERR_INVALID_FORMAT},
    {"double 1e19", kGetInt64, 0, kI64Max, U_ERR_INVALID_FORMAT},
    {"double -1e19", kGetInt64, 0, kI64Min, U_ERR_INVALID_FORMAT},
    {"double NaN", kGetLong, 0, 0, U_OK},
    {"double NaN", kGetInt64, 0, 0, U_OK},
    {"double -inf", kGetLong, 0, INT32_MIN, U_ERR_INVALID_FORMAT},
    {"double -inf", kGetInt64, 0, kI64Min, U_ERR_INVALID_FORMAT},
    {"long -7", kGetDouble, -7.0, 0, U_OK},
    {"long -7", kGetLong, 0, -7, U_OK},
    {"long -7", kGetInt64, 0, -7, U_OK},
    {"long -7", kGetDate, 0, 0, U_ERR_INVALID_FORMAT},
    {"int64 5e9", kGetDouble, 5e9, 0, U_OK},
    {"int64 5e9", kGetLong, 0, INT32_MAX, U_ERR_INVALID_FORMAT},
    {"int64 -5e9", kGetLong, 0, INT32_MIN, U_ERR_INVALID_FORMAT},
    {"int64 min", kGetInt64, 0, kI64Min, U_OK},
    {"string", kGetDouble, 0, 0, U_ERR_INVALID_FORMAT},
    {"string", kGetLong, 0, 0, U_ERR_INVALID_FORMAT},
    {"string", kGetInt64, 0, 0, U_ERR_INVALID_FORMAT},
    {"array", kGetDouble, 0, 0, U_ERR_INVALID_FORMAT},
    {"array", kGetLong, 0, 0, U_ERR_INVALID_FORMAT},
    {"amount 12.5", kGetDouble, 12.5, 0, U_OK},
    {"amount 12.5", kGetLong, 0, 12, U_OK},
    {"amount 12.5", kGetInt64, 0, 12, U_OK},
    {"amount 12.5", kGetDate, 0, 0, U_ERR_INVALID_FORMAT},
    {"amount 1e10", kGetLong, 0, INT32_MAX, U_ERR_INVALID_FORMAT},
    {"null object", kGetDouble, 0, 0, U_ERR_MEMORY_ALLOCATION},
    {"null object", kGetLong, 0, 0, U_ERR_MEMORY_ALLOCATION},
    {"null object", kGetInt64, 0, 0, U_ERR_MEMORY_ALLOCATION},
    {"other object", kGetDouble, 0, 0, U_ERR_INVALID_FORMAT},
    {"other object", kGetInt64, 0, 0, U_ERR_INVALID_FORMAT},
    {"decimal 23 digits", kGetDouble, 1.2345678901234568e22, 0, U_OK},
    {"decimal 23 digits", kGetInt64, 0, kI64Max, U_ERR_INVALID_FORMAT},
    {"decimal 23 digits", kGetLong, 0, INT32_MAX, U_ERR_INVALID_FORMAT},
    // The double is 2^63 exactly; the digits say the integer part fits.
    {"decimal 2^63-0.5", kGetInt64, 0, kI64Max, U_OK},
    {"decimal -(2^63+1)", kGetInt64, 0, kI64Min, U_ERR_INVALID_FORMAT},
};

TEST(FormattableConversion, EveryKindThroughEveryGetter) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(std::string(c.value) + " getter " + std::to_string(c.getter));
        Formattable* f = valueNamed(c.value).make();
        UErrorCode status = U_OK;
        switch (c.getter) {
            case kGetDouble: EXPECT_EQ(f->getDouble(status), c.expected); break;
            case kGetDate: EXPECT_EQ(f->getDate(status), c.expected); break;
            case kGetLong: EXPECT_EQ(f->getLong(status), c.expectedInt); break;
            case kGetInt64: EXPECT_EQ(f->getInt64(status), c.expectedInt); break;
        }
        EXPECT_EQ(status, c.status) << u_errorName(status);
        delete f;
    }
}

TEST(FormattableConversion, FailedStatusGivesNeutralResultsAndStays) {
    for (const Value& v : kValues) {
        SCOPED_TRACE(v.name);
        Formattable* f = v.make();
        UErrorCode status = U_ERR_PARSE;
        EXPECT_EQ(f->getDouble(status), 0);
        EXPECT_EQ(f->getLong(status), 0);
        EXPECT_EQ(f->getInt64(status), 0);
        EXPECT_EQ(f->getDate(status), 0);
        EXPECT_TRUE(f->getString(status).isBogus());
        // Starts at 5 so that the 0 checked below must have been written by getArray, even though
        // the status had already failed.
        int32_t count = 5;
        EXPECT_EQ(f->getArray(count, status), nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(f->getDecimalNumber(status).empty());
        EXPECT_EQ(status, U_ERR_PARSE);
        delete f;
    }
}

TEST(FormattableConversion, StringsAndArrays) {
    Formattable s(UnicodeString(u"abc"));
    UErrorCode status = U_OK;
    EXPECT_EQ(s.getString(status), UnicodeString(u"abc"));
    UnicodeString copy(u"old");
    EXPECT_EQ(s.getString(copy, status), UnicodeString(u"abc"));
    int32_t count = 7;
    EXPECT_EQ(s.getArray(count, status), nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    EXPECT_EQ(count, 0);

    Formattable n(2.5);
    status = U_OK;
    // Asking a number for its string overwrites the caller's old text with a bogus string, so
    // stale text cannot be taken for a result.
    UnicodeString result(u"old");
    n.getString(result, status);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    EXPECT_TRUE(result.isBogus());
    status = U_OK;
    // The getter hands out a reference that can be written to. The next call must answer bogus
    // again, whatever the caller left in the string.
    UnicodeString& bogus = n.getString(status);
    EXPECT_TRUE(bogus.isBogus());
    bogus = UnicodeString(u"scribbled");  // a caller writing through the reference
    status = U_OK;
    EXPECT_TRUE(n.getString(status).isBogus());
    EXPECT_EQ(n.getObject(), nullptr);

    Formattable items[] = {Formattable(int32_t(1)), Formattable("two")};
    Formattable a(items, 2);
    status = U_OK;
    const Formattable* got = a.getArray(count, status);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(got[0], items[0]);
    EXPECT_EQ(got[1].getString(status), UnicodeString(u"two"));
    EXPECT_EQ(status, U_OK);

    Formattable none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.getString(status), UnicodeString());
    // The text is read as UTF-8: the bytes C3 A9 form the single unit U+00E9, so five bytes become
    // three units.
    Formattable utf8("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(utf8.getString(status), UnicodeString(u"\u00E9t\u00E9"));
}

// A default Formattable is a long with value 0. A date is not numeric although it is made from a
// double, just as the number getters refuse it.
TEST(FormattableConversion, Types) {
    EXPECT_EQ(Formattable().getType(), Formattable::kLong);
    EXPECT_EQ(Formattable(1.0, Formattable::kIsDate).getType(), Formattable::kDate);
    EXPECT_EQ(Formattable(int64_t(1)).getType(), Formattable::kInt64);
    EXPECT_TRUE(Formattable(int64_t(1)).isNumeric());
    EXPECT_TRUE(Formattable(1.0).isNumeric());
    EXPECT_FALSE(Formattable(1.0, Formattable::kIsDate).isNumeric());
    EXPECT_FALSE(Formattable("1").isNumeric());
    Formattable f;
    UErrorCode status = U_OK;
    EXPECT_EQ(f.getLong(status), 0);
    EXPECT_EQ(status, U_OK);
}

// ---- decimal numbers ----

struct DecimalCase {
    const char* text;
    Formattable::Type type;
    double value;        // the double the value converts to
    const char* back;    // getDecimalNumber
    UErrorCode status;
};

// Integers take the narrowest type that holds them: -2147483648 is a long, 2147483648 an int64 and
// 9223372036854775808 a double. The value decides, not the notation, so 1E+3 is a long and still
// gives its text back as 1E+3. -0 becomes a double because the integer types have no negative
// zero. Text that cannot be read leaves a long 0, not the previous value.
const DecimalCase kDecimals[] = {
    {"42", Formattable::kLong, 42, "42", U_OK},
    {"-2147483648", Formattable::kLong, -2147483648.0, "-2147483648", U_OK},
    {"2147483648", Formattable::kInt64, 2147483648.0, "2147483648", U_OK},
    {"9223372036854775807", Formattable::kInt64, 9223372036854775807.0, "9223372036854775807", U_OK},
    {"9223372036854775808", Formattable::kDouble, 9223372036854775808.0, "9223372036854775808", U_OK},
    {"1.5", Formattable::kDouble, 1.5, "1.5", U_OK},
    {"1.50", Formattable::kDouble, 1.5, "1.5", U_OK},  // sorting out the type trims it
    {"1E+3", Formattable::kLong, 1000, "1E+3", U_OK},
    {"-0", Formattable::kDouble, -0.0, "-0", U_OK},
    {"12345678901234567890123", Formattable::kDouble, 1.2345678901234568e22, "12345678901234567890123", U_OK},
    {"abc", Formattable::kLong, 0, "0", U_ERR_DECIMAL_NUMBER_SYNTAX},
    {"", Formattable::kLong, 0, "0", U_ERR_DECIMAL_NUMBER_SYNTAX},
    {"1.2.3", Formattable::kLong, 0, "0", U_ERR_DECIMAL_NUMBER_SYNTAX},
};

TEST(FormattableDecimal, SetFromTextAndBack) {
    for (const DecimalCase& c : kDecimals) {
        SCOPED_TRACE(c.text);
        Formattable f(UnicodeString(u"previous"));
        UErrorCode status = U_OK;
        f.setDecimalNumber(StringPiece(c.text), status);
        EXPECT_EQ(status, c.status) << u_errorName(status);
        EXPECT_EQ(f.getType(), c.type);
        status = U_OK;
        double d = f.getDouble(status);
        EXPECT_EQ(d, c.value);
        // -0.0 == 0.0 is true, so the sign needs its own check for the "-0" row.
        EXPECT_EQ(signbit(d), signbit(c.value));
        EXPECT_EQ(std::string(f.getDecimalNumber(status).data(), size_t(f.getDecimalNumber(status).length())),
                  c.back);
        EXPECT_EQ(status, U_OK);
        // A digit list is there only when the text was accepted; fetching the text of the fallback
        // 0 above has not created one.
        EXPECT_EQ(f.getDigitList() != nullptr, c.status == U_OK);
    }
}

TEST(FormattableDecimal, TextOfPlainNumbers) {
    struct {
        Formattable value;
        const char* text;
        UErrorCode status;
    } const cases[] = {
        {Formattable(int32_t(-17)), "-17", U_OK},
        {Formattable(INT64_MIN), "-9223372036854775808", U_OK},
        {Formattable(0.1 + 0.2), "0.3", U_OK},  // doubles carry 15 significant digits
        {Formattable(1e20), "1E+20", U_OK},
        {Formattable(UnicodeString(u"1")), "", U_ERR_INVALID_STATE},
        {Formattable(1.0, Formattable::kIsDate), "", U_ERR_INVALID_STATE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Formattable f(c.value);
        UErrorCode status = U_OK;
        StringPiece p = f.getDecimalNumber(status);
        // On failure the piece may have no data, and a null pointer must not reach the std::string
        // constructor.
        EXPECT_EQ(std::string(p.data() == nullptr ? "" : p.data(), size_t(p.length())), c.text);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(f.getDigitList(), nullptr);
    }
}

TEST(FormattableDecimal, CacheDiesWithTheNextSetterAndNeverChangesConversions) {
    // 2^60 as a double: its own value, not the 15 digits of its decimal text, is the integer.
    Formattable f(1152921504606846976.0);
    // The 15-digit text stands for 1152921504606850000, which is 3024 more than 2^60. getInt64 is
    // therefore asked again once the text has been built, to show that it still reads the double.
    UErrorCode status = U_OK;
    EXPECT_EQ(f.getInt64(status), 1152921504606846976LL);
    StringPiece text = f.getDecimalNumber(status);
    EXPECT_EQ(std::string(text.data(), size_t(text.length())), "1.15292150460685E+18");
    EXPECT_EQ(f.getInt64(status), 1152921504606846976LL);
    EXPECT_EQ(status, U_OK);

    // The setter drops the cached text, and a StringPiece does not own its characters, so text
    // must be fetched again before it is read.
    f.setLong(5);
    text = f.getDecimalNumber(status);
    EXPECT_EQ(std::string(text.data(), size_t(text.length())), "5");

    // The object's own text may be handed back to it.
    f.setDecimalNumber(StringPiece("98765432109876543210.5"), status);
    // The argument points into f's own text, so the setter has to read it before that text is
    // freed or replaced. The 21 digits are more than a double can carry, so getting them all back
    // shows that the digits themselves survived.
    f.setDecimalNumber(f.getDecimalNumber(status), status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(f.getType(), Formattable::kDouble);
    text = f.getDecimalNumber(status);
    EXPECT_EQ(std::string(text.data(), size_t(text.length())), "98765432109876543210.5");

    // A failed status changes nothing.
    status = U_ERR_PARSE;
    f.setDecimalNumber(StringPiece("1"), status);
    EXPECT_EQ(f.getType(), Formattable::kDouble);
}

TEST(FormattableDecimal, AdoptedDigitLists) {
    struct {
        const char* text;
        Formattable::Type type;
    } const cases[] = {{"7", Formattable::kLong}, {"-0", Formattable::kDouble},
                       {"4294967296", Formattable::kInt64}, {"0.25", Formattable::kDouble}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The list belongs to f after adoptDigitList, so nothing here deletes it, and getDigitList
        // must return this very pointer, not a copy.
        orv::DigitList* list = new orv::DigitList();
        UErrorCode status = U_OK;
        list->set(c.text, -1, status);
        ASSERT_EQ(status, U_OK);
        Formattable f(UnicodeString(u"previous"));
        f.adoptDigitList(list);
        EXPECT_EQ(f.getType(), c.type);
        EXPECT_EQ(f.getDigitList(), list);
        f.adoptDigitList(list);  // already ours: kept, not freed
        EXPECT_EQ(f.getDigitList(), list);
    }
}

// ---- copying and equality ----

TEST(FormattableEquality, Pairs) {
    Formattable arr12[] = {Formattable(int32_t(1)), Formattable(UnicodeString(u"2"))};
    Formattable arr12b[] = {Formattable(int32_t(1)), Formattable(UnicodeString(u"2"))};
    Formattable arr1[] = {Formattable(int32_t(1))};
    Formattable arr13[] = {Formattable(int32_t(1)), Formattable(UnicodeString(u"3"))};
    UErrorCode status = U_OK;
    // Kind is part of equality: a long 1 differs from an int64 1, and a date from a double. Bogus
    // strings equal each other but not an empty string, and arrays with a count of 0 are equal
    // even if one was made from a null pointer. The digits behind a number are ignored: "42" read
    // as decimal text becomes a long and equals a plain 42.
    struct {
        const char* name;
        Formattable a, b;
        bool equal;
    } const cases[] = {
        {"date vs double", Formattable(1.0, Formattable::kIsDate), Formattable(1.0), false},
        {"long vs int64", Formattable(int32_t(1)), Formattable(int64_t(1)), false},
        {"doubles", Formattable(1.5), Formattable(1.5), true},
        {"NaN", Formattable(NAN), Formattable(NAN), false},
        {"strings", Formattable("ab"), Formattable(UnicodeString(u"ab")), true},
        {"different strings", Formattable("ab"), Formattable("abc"), false},
        {"bogus strings", Formattable(bogusString()), Formattable(bogusString()), true},
        {"bogus and empty", Formattable(bogusString()), Formattable(""), false},
        {"arrays", Formattable(arr12, 2), Formattable(arr12b, 2), true},
        {"array counts", Formattable(arr12, 2), Formattable(arr1, 1), false},
        {"array elements", Formattable(arr12, 2), Formattable(arr13, 2), false},
        {"empty arrays", Formattable(arr1, 0), Formattable(static_cast<const Formattable*>(nullptr), 0), true},
        {"amounts", amount(2, kUSD), amount(2, kUSD), true},
        {"amount currencies", amount(2, kUSD), amount(2, kEUR), false},
        {"amount numbers", amount(2, kUSD), amount(3, kUSD), false},
        {"decimal number takes no part", Formattable(StringPiece("42"), status), Formattable(int32_t(42)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_TRUE(c.a == c.a);  // the same object, even a NaN
    }
}

TEST(FormattableCopy, DeepAndIndependent) {
    // Nests a string and an amount in an array, so a copy has to duplicate owned parts on two
    // levels. The pointer checks below show that these are not shared, and the read after deleting
    // the copy shows that the original still has its own.
    Formattable inner[] = {Formattable(UnicodeString(u"x")), amount(4, kEUR)};
    Formattable original(inner, 2);
    Formattable* copy = original.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(*copy, original);
    EXPECT_EQ(copy->getDynamicClassID(), Formattable::getStaticClassID());
    int32_t n1 = 0, n2 = 0;
    UErrorCode status = U_OK;
    const Formattable* a1 = original.getArray(n1, status);
    const Formattable* a2 = copy->getArray(n2, status);
    EXPECT_NE(a1, a2);
    EXPECT_NE(a1[1].getObject(), a2[1].getObject());
    EXPECT_NE(&a1[0].getString(status), &a2[0].getString(status));
    delete copy;
    EXPECT_EQ(a1[0].getString(status), UnicodeString(u"x"));  // the original survives

    // An object that is not a Measure is not copied (and is still freed by its owner).
    Formattable other(static_cast<orv::UObject*>(new FieldPosition(1)));
    // The copy stays an object but holds null. getDouble on such a value reports
    // U_ERR_MEMORY_ALLOCATION, as the "null object" row shows.
    Formattable otherCopy(other);
    EXPECT_EQ(otherCopy.getType(), Formattable::kObject);
    EXPECT_EQ(otherCopy.getObject(), nullptr);

    // The decimal number travels with the copy.
    Formattable big(StringPiece("123456789012345678901234567890"), status);
    Formattable bigCopy;
    bigCopy = big;
    StringPiece text = bigCopy.getDecimalNumber(status);
    EXPECT_EQ(std::string(text.data(), size_t(text.length())), "123456789012345678901234567890");
}

TEST(FormattableCopy, AssigningAPartOfItself) {
    Formattable items[] = {Formattable(UnicodeString(u"first")), Formattable(int32_t(2))};
    Formattable f(items, 2);
    int32_t count = 0;
    UErrorCode status = U_OK;
    // The source lives in the array that this assignment discards. It must be copied before the
    // array is freed, or f would read freed memory.
    f = f.getArray(count, status)[0];
    EXPECT_EQ(f.getType(), Formattable::kString);
    EXPECT_EQ(f.getString(status), UnicodeString(u"first"));

    f.setString(f.getString(status));
    EXPECT_EQ(f.getString(status), UnicodeString(u"first"));

    Formattable g(items, 2);
    // count already holds 2 from the call on f above, so it does not matter whether it is read
    // before or after getArray runs, an order C++ leaves open.
    g.setArray(g.getArray(count, status), count);
    EXPECT_EQ(g, Formattable(items, 2));

    UnicodeString* own = new UnicodeString(u"own");
    Formattable h(own);
    h.adoptString(own);  // already ours: kept, not freed
    EXPECT_EQ(h.getString(status), UnicodeString(u"own"));
    EXPECT_EQ(status, U_OK);
}

TEST(FormattableCopy, SettersReplaceEverything) {
    UErrorCode status = U_OK;
    Formattable f(StringPiece("12345678901234567890123"), status);
    f.getDecimalNumber(status);
    // The setter must drop both the 23 digits and the text fetched from them; the "2" below can
    // only come from the new value.
    f.setDouble(2.0);
    EXPECT_EQ(f.getDigitList(), nullptr);
    StringPiece text = f.getDecimalNumber(status);
    EXPECT_EQ(std::string(text.data(), size_t(text.length())), "2");

    Formattable* array = new Formattable[2];
    array[0].setLong(1);
    array[1].setDate(5.0);
    // f owns the array now, and getArray returns the same pointer. adoptObject below replaces it,
    // so array must not be used after that.
    f.adoptArray(array, 2);
    int32_t count = 0;
    EXPECT_EQ(f.getArray(count, status), array);
    EXPECT_EQ(count, 2);
    f.adoptObject(new CurrencyAmount(1.0, kUSD, status));
    EXPECT_EQ(f.getType(), Formattable::kObject);
    f.setInt64(9);
    EXPECT_EQ(f.getType(), Formattable::kInt64);
    EXPECT_EQ(status, U_OK);
}

}  // namespace
