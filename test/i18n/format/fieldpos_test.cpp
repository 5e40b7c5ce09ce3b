/*
 * Tests how the fields of a formatted text, each a field number with a begin and an end index, are
 * held, collected and read back. Handlers take the reports a formatter makes: one kind keeps a
 * single wanted field in a caller's FieldPosition, another gathers the non-empty fields for a
 * FieldPositionIterator, and the base kind ignores them. formatInto stands in for one formatting
 * call, and drain reads an iterator to its end for comparison with the expected triples. Reading
 * uses the iterator up, so a second drain gives nothing.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "fphdlimp.h"

namespace {

using orv::FieldPosition;
using orv::FieldPositionHandler;
using orv::FieldPositionIterator;
using orv::FieldPositionIteratorHandler;
using orv::FieldPositionOnlyHandler;
using orv::UVector32;

typedef std::vector<std::tuple<int32_t, int32_t, int32_t>> Triples;

Triples drain(FieldPositionIterator& it) {
    Triples out;
    FieldPosition fp;
    while (it.next(fp)) out.emplace_back(fp.getField(), fp.getBeginIndex(), fp.getEndIndex());
    return out;
}

// The vector is meant for setData, which takes ownership even when it refuses the data, so the
// callers below do not delete it.
UVector32* vectorOf(const std::vector<int32_t>& values) {
    UErrorCode status = U_OK;
    UVector32* v = new UVector32(status);
    for (int32_t x : values) v->addElement(x, status);
    EXPECT_EQ(status, U_OK);
    return v;
}

// One formatting call that reports `fields` through an iterator handler, as formatters do.
UErrorCode formatInto(FieldPositionIterator* it, const Triples& fields, int32_t shift = 0,
                      UErrorCode incoming = U_OK) {
    UErrorCode status = incoming;
    {
        // The inner block ends the handler's life before the status is returned, so callers see
        // the iterator and the status only after the handler's destructor has run.
        FieldPositionIteratorHandler handler(it, status);
        for (const auto& t : fields) handler.addAttribute(std::get<0>(t), std::get<1>(t), std::get<2>(t));
        handler.shiftLast(shift);
    }
    return status;
}

TEST(FieldPosition, ValuesCopiesAndTheCRecord) {
    FieldPosition fp;
    EXPECT_EQ(fp, FieldPosition(FieldPosition::DONT_CARE));
    EXPECT_EQ(fp.getBeginIndex(), 0);
    EXPECT_EQ(fp.getEndIndex(), 0);
    fp.setField(4);
    fp.setBeginIndex(1);
    fp.setEndIndex(3);
    FieldPosition* copy = fp.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(*copy, fp);
    EXPECT_EQ(copy->getDynamicClassID(), FieldPosition::getStaticClassID());
    copy->setEndIndex(4);
    EXPECT_NE(*copy, fp);
    delete copy;

    // The record's -1 indices are not taken over: the result equals a fresh FieldPosition(9),
    // whose indices are 0. Going back, toUFieldPosition writes only the indices, so c keeps field
    // 9 although fp has field 4.
    UFieldPosition c = {9, -1, -1};
    EXPECT_EQ(FieldPosition::fromUFieldPosition(&c), FieldPosition(9));
    EXPECT_EQ(FieldPosition::fromUFieldPosition(nullptr).getField(), FieldPosition::DONT_CARE);
    fp.toUFieldPosition(&c);
    EXPECT_EQ(c.field, 9);
    EXPECT_EQ(c.beginIndex, 1);
    EXPECT_EQ(c.endIndex, 3);
}

TEST(FieldPositionIterator, SetDataTakesOnlyWellFormedTriples) {
    struct {
        const char* name;
        std::vector<int32_t> data;
        bool absent;
        UErrorCode status;
        Triples yields;  // after a refusal the earlier data, (9, 0, 1), is still there
    } const cases[] = {
        {"two triples", {1, 0, 3, 2, 4, 6}, false, U_OK, {{1, 0, 3}, {2, 4, 6}}},
        {"size 4", {1, 0, 3, 2}, false, U_ERR_ILLEGAL_ARGUMENT, {{9, 0, 1}}},
        {"empty field", {1, 5, 5}, false, U_ERR_ILLEGAL_ARGUMENT, {{9, 0, 1}}},
        {"backwards second field", {1, 0, 3, 2, 6, 4}, false, U_ERR_ILLEGAL_ARGUMENT, {{9, 0, 1}}},
        {"empty data", {}, false, U_OK, {}},
        {"no data", {}, true, U_OK, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldPositionIterator it;
        EXPECT_EQ(drain(it), Triples());
        UErrorCode status = U_OK;
        // Puts known data in place first, so that a refusal can be told from accepted empty data:
        // the first still yields (9, 0, 1), the second nothing. The backwards row has a good first
        // triple, (1, 0, 3), that must not appear either, so data is taken whole or not at all.
        it.setData(vectorOf({9, 0, 1}), status);
        it.setData(c.absent ? nullptr : vectorOf(c.data), status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(drain(it), c.yields);
        EXPECT_EQ(drain(it), Triples());  // exhausted
    }
    // A failed status refuses any data (and frees it).
    FieldPositionIterator it;
    UErrorCode status = U_ERR_PARSE;
    it.setData(vectorOf({1, 0, 1}), status);
    EXPECT_EQ(status, U_ERR_PARSE);
    EXPECT_EQ(drain(it), Triples());
}

TEST(FieldPositionIterator, CopiesAndEquality) {
    FieldPositionIterator a;
    FieldPositionIterator empty;
    EXPECT_EQ(a, empty);
    ASSERT_EQ(formatInto(&a, {{1, 0, 2}, {3, 2, 5}}), U_OK);
    FieldPositionIterator b(a);
    EXPECT_EQ(b, a);
    EXPECT_NE(a, empty);
    FieldPosition fp;
    ASSERT_TRUE(b.next(fp));
    EXPECT_NE(b, a);  // read positions differ
    // The copy takes over the read position too, so c starts at the second triple while a still
    // starts at the first.
    FieldPositionIterator c(b);
    EXPECT_EQ(c, b);
    EXPECT_EQ(drain(c), Triples({{3, 2, 5}}));
    EXPECT_EQ(drain(a), Triples({{1, 0, 2}, {3, 2, 5}}));  // copies read independently
}

TEST(FieldPositionOnlyHandler, KeepsTheLastMatchAndShiftsIt) {
    struct {
        const char* name;
        int32_t field;
        Triples reports;
        int32_t shift;
        int32_t begin, end;
        bool recording;
    } const cases[] = {
        {"later match wins", 5, {{5, 0, 2}, {5, 7, 9}}, 0, 7, 9, true},
        {"then shifted", 5, {{5, 0, 2}, {5, 7, 9}}, 3, 10, 12, true},
        {"other fields ignored", 5, {{4, 0, 2}, {6, 3, 4}}, 0, 0, 0, true},
        {"no field wanted", FieldPosition::DONT_CARE, {{-2, 0, 2}}, 3, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldPosition fp(c.field);
        // The handler works on fp itself, not on a copy, which is why the results are read from fp
        // below. In the shifted row the last match, (5, 7, 9), moves by 3 to 10 and 12.
        FieldPositionOnlyHandler handler(fp);
        EXPECT_EQ(handler.isRecording(), c.recording);
        for (const auto& t : c.reports) handler.addAttribute(std::get<0>(t), std::get<1>(t), std::get<2>(t));
        handler.shiftLast(c.shift);
        EXPECT_EQ(fp.getBeginIndex(), c.begin);
        EXPECT_EQ(fp.getEndIndex(), c.end);
    }
    // A field marked not found (begin -1) is not moved.
    FieldPosition notFound(5);
    notFound.setBeginIndex(-1);
    notFound.setEndIndex(-1);
    FieldPositionOnlyHandler handler(notFound);
    handler.shiftLast(4);
    EXPECT_EQ(notFound.getBeginIndex(), -1);
    EXPECT_EQ(notFound.getEndIndex(), -1);

    FieldPositionHandler nothing;
    EXPECT_FALSE(nothing.isRecording());
    nothing.addAttribute(1, 0, 1);
    nothing.shiftLast(1);
}

// A field whose end is not past its begin is dropped: (1, 2, 2) is empty and (2, 3, 1) runs
// backwards, so only (3, 0, 1) is left. The shift touches the last field alone: 2 turns (2, 4, 6)
// into (2, 6, 8) and leaves (1, 0, 3). With nothing reported the shift has no field to move, and
// the earlier call's data is still replaced.
TEST(FieldPositionIteratorHandler, CollectsEveryFieldForOneCall) {
    struct {
        const char* name;
        Triples reports;
        int32_t shift;
        Triples yields;
    } const cases[] = {
        {"in order", {{1, 0, 3}, {2, 4, 6}}, 0, {{1, 0, 3}, {2, 4, 6}}},
        {"empty fields skipped", {{1, 2, 2}, {2, 3, 1}, {3, 0, 1}}, 0, {{3, 0, 1}}},
        {"shift moves the last", {{1, 0, 3}, {2, 4, 6}}, 2, {{1, 0, 3}, {2, 6, 8}}},
        {"nothing reported", {}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldPositionIterator it;
        ASSERT_EQ(formatInto(&it, {{9, 0, 1}}), U_OK);  // an earlier call's fields are replaced
        EXPECT_EQ(formatInto(&it, c.reports, c.shift), U_OK);
        EXPECT_EQ(drain(it), c.yields);
    }

    // No iterator: the call goes on, nothing is kept.
    EXPECT_EQ(formatInto(nullptr, {{1, 0, 3}}), U_OK);

    // Entered with a failure: nothing recorded and the iterator left as it was.
    FieldPositionIterator it;
    ASSERT_EQ(formatInto(&it, {{9, 0, 1}}), U_OK);
    UErrorCode status = U_ERR_INVALID_FORMAT;
    {
        FieldPositionIteratorHandler handler(&it, status);
        EXPECT_FALSE(handler.isRecording());
        handler.addAttribute(1, 0, 3);
    }
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    EXPECT_EQ(drain(it), Triples({{9, 0, 1}}));
}

}  // namespace
