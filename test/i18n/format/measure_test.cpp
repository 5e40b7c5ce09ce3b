/*
 * Checks the rules for building, comparing and copying currency units and amounts, and the class
 * IDs of formatting objects. The constructors report failure through a UErrorCode, so table cases
 * feed them good and bad input and compare the status left behind. Later tests copy through clone,
 * assignment and Formattable, then compare the copy with its source by value and, where ownership
 * matters, by address. A clone is a raw pointer that the caller must delete or hand to an owner.
 */
#include <gtest/gtest.h>

#include <set>

#include "curramt.h"
#include "fpositer.h"

namespace {

using orv::CurrencyAmount;
using orv::CurrencyUnit;
using orv::Formattable;
using orv::UnicodeString;

// The closing zero matters: codes are passed as bare pointers without a length. It also lets a
// test use kUSD + 1 as the two-unit code "SD".
const UChar kUSD[] = {'U', 'S', 'D', 0};
const UChar kEUR[] = {'E', 'U', 'R', 0};

TEST(CurrencyUnit, CodesOfExactlyThreeUnits) {
    const UChar two[] = {'U', 'S', 0};
    const UChar four[] = {'U', 'S', 'D', 'X', 'Y', 0};
    const UChar empty[] = {0};
    const UChar lower[] = {'u', 's', 'd', 0};
    struct {
        const char* name;
        const UChar* code;
        UErrorCode status;
    } const cases[] = {
        {"USD", kUSD, U_OK}, {"lower case kept", lower, U_OK}, {"two units", two, U_ERR_ILLEGAL_ARGUMENT},
        {"five units", four, U_ERR_ILLEGAL_ARGUMENT}, {"empty", empty, U_ERR_ILLEGAL_ARGUMENT},
        {"null", nullptr, U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UErrorCode status = U_OK;
        CurrencyUnit unit(c.code, status);
        EXPECT_EQ(status, c.status);
        UnicodeString got(unit.getISOCurrency());
        // A refused code must leave an empty string, not a truncated or partial one.
        EXPECT_EQ(got, c.status == U_OK ? UnicodeString(c.code) : UnicodeString());
    }
    // A failed status is kept and the code stays empty.
    UErrorCode status = U_ERR_PARSE;
    CurrencyUnit unit(kUSD, status);
    EXPECT_EQ(status, U_ERR_PARSE);
    EXPECT_EQ(unit.getISOCurrency()[0], 0);
}

TEST(CurrencyUnit, EqualityAndCopies) {
    UErrorCode status = U_OK;
    CurrencyUnit usd(kUSD, status), usd2(kUSD, status), eur(kEUR, status);
    EXPECT_TRUE(usd == usd2);
    EXPECT_TRUE(usd != eur);
    // The clone comes back as a base pointer, so the equality and class ID checks below show that
    // the full currency type survived the copy.
    orv::MeasureUnit* copy = eur.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*copy == eur);
    EXPECT_EQ(copy->getDynamicClassID(), CurrencyUnit::getStaticClassID());
    delete copy;
    eur = usd;
    EXPECT_TRUE(eur == usd);
    EXPECT_EQ(status, U_OK);
}

TEST(CurrencyAmount, ConstructionRules) {
    // Numeric kinds are accepted, while a string is refused even when its text reads as a number,
    // and so is a date although it holds a double. The value 1 << 40 does not fit 32 bits, so it
    // needs the int64 kind.
    struct {
        const char* name;
        Formattable number;
        const UChar* code;
        UErrorCode status;
    } const cases[] = {
        {"double", Formattable(12.5), kUSD, U_OK},
        {"long", Formattable(int32_t(3)), kEUR, U_OK},
        {"int64", Formattable(int64_t(1) << 40), kEUR, U_OK},
        {"string number", Formattable("12"), kUSD, U_ERR_ILLEGAL_ARGUMENT},
        {"date", Formattable(1.0, Formattable::kIsDate), kUSD, U_ERR_ILLEGAL_ARGUMENT},
        {"bad code", Formattable(1.0), kUSD + 1, U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UErrorCode status = U_OK;
        CurrencyAmount amount(c.number, c.code, status);
        EXPECT_EQ(status, c.status);
        // After a failure only the status is checked; the amount's contents are compared for
        // accepted input alone.
        if (U_SUCCESS(status)) {
            EXPECT_EQ(UnicodeString(amount.getISOCurrency()), UnicodeString(c.code));
            EXPECT_EQ(amount.getNumber(), c.number);
        }
    }
}

TEST(CurrencyAmount, EqualityClonesAndFormattables) {
    UErrorCode status = U_OK;
    // One amount takes a plain double and its twin a Formattable, so the equality below covers
    // both constructors.
    CurrencyAmount a(2.5, kUSD, status), same(Formattable(2.5), kUSD, status), other(2.5, kEUR, status),
        more(3.0, kUSD, status), asLong(Formattable(int32_t(2)), kUSD, status), asDouble(2.0, kUSD, status);
    ASSERT_EQ(status, U_OK);
    EXPECT_TRUE(a == same);
    EXPECT_TRUE(a != other);
    EXPECT_TRUE(a != more);
    EXPECT_TRUE(asLong != asDouble);  // numbers compare as Formattables: the kinds differ

    CurrencyAmount* copy = a.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*copy == a);
    EXPECT_EQ(copy->getDynamicClassID(), CurrencyAmount::getStaticClassID());
    // The clone must hold its own currency object, since sharing one would leave a dangling
    // reference once either amount is deleted.
    EXPECT_NE(&copy->getCurrency(), &a.getCurrency());
    delete copy;

    // Starts with a different number and currency, so the assignment has to replace both to
    // compare equal.
    CurrencyAmount assigned(1.0, kEUR, status);
    assigned = a;
    EXPECT_TRUE(assigned == a);

    // The Formattable takes over the clone, which is why nothing here deletes it. Reading it as a
    // double reaches through the object to its number, 2.5.
    Formattable f(a.clone());
    EXPECT_EQ(f.getType(), Formattable::kObject);
    EXPECT_EQ(f.getDouble(status), 2.5);
    Formattable g(f);
    EXPECT_EQ(g, f);
    // Copying a Formattable copies the object it holds; equal values at different addresses show
    // that each owns its own.
    EXPECT_NE(g.getObject(), f.getObject());
    EXPECT_EQ(status, U_OK);
}

TEST(ClassIdentity, DistinctPerClassAndKeptByClones) {
    UErrorCode status = U_OK;
    CurrencyUnit unit(kUSD, status);
    CurrencyAmount amount(1.0, kUSD, status);
    Formattable value(1.0);
    orv::FieldPosition position;
    orv::FieldPositionIterator iterator;

    // Base pointers force the virtual call, so each object must report the ID of its real class.
    // Both arrays must keep the same order.
    const orv::UObject* objects[] = {&unit, &amount, &value, &position, &iterator};
    const orv::UClassID statics[] = {CurrencyUnit::getStaticClassID(), CurrencyAmount::getStaticClassID(),
                                     Formattable::getStaticClassID(), orv::FieldPosition::getStaticClassID(),
                                     orv::FieldPositionIterator::getStaticClassID()};
    std::set<orv::UClassID> seen;
    for (size_t i = 0; i < sizeof objects / sizeof objects[0]; ++i) {
        EXPECT_EQ(objects[i]->getDynamicClassID(), statics[i]);
        seen.insert(statics[i]);
    }
    // A set drops duplicates, so its size matches the array only if no two classes share an ID.
    EXPECT_EQ(seen.size(), sizeof statics / sizeof statics[0]);

    std::unique_ptr<orv::MeasureUnit> unitCopy(unit.clone());
    std::unique_ptr<orv::Measure> amountCopy(amount.clone());
    std::unique_ptr<Formattable> valueCopy(value.clone());
    std::unique_ptr<orv::FieldPosition> positionCopy(position.clone());
    // The iterator is copied by its copy constructor, the others through clone.
    orv::FieldPositionIterator iteratorCopy(iterator);
    EXPECT_EQ(unitCopy->getDynamicClassID(), unit.getDynamicClassID());
    EXPECT_EQ(amountCopy->getDynamicClassID(), amount.getDynamicClassID());
    EXPECT_EQ(valueCopy->getDynamicClassID(), value.getDynamicClassID());
    EXPECT_EQ(positionCopy->getDynamicClassID(), position.getDynamicClassID());
    EXPECT_EQ(iteratorCopy.getDynamicClassID(), iterator.getDynamicClassID());
    EXPECT_EQ(status, U_OK);
}

}  // namespace
