/*
 * Records where formatted fields land, as the formatting code reports them in output order. The
 * single-position handler writes straight into the caller's object, while the iterator handler
 * gathers triples in its own vector and passes that on in its destructor, so the iterator's
 * contents change only when the handler goes out of scope. Storage failures go through fail(),
 * which marks both the handler's own status and the caller's.
 */
#include "fphdlimp.h"

#include "cbuffer.h"

ORV_NAMESPACE_BEGIN

// ---- FieldPositionHandler ----

FieldPositionHandler::~FieldPositionHandler() {}
void FieldPositionHandler::addAttribute(int32_t, int32_t, int32_t) {}
void FieldPositionHandler::shiftLast(int32_t) {}
UBool FieldPositionHandler::isRecording() const { return FALSE; }

// ---- FieldPositionOnlyHandler ----

FieldPositionOnlyHandler::~FieldPositionOnlyHandler() {}

void FieldPositionOnlyHandler::addAttribute(int32_t id, int32_t start, int32_t limit) {
    if (id == fPos.getField()) {
        fPos.setBeginIndex(start);
        fPos.setEndIndex(limit);
    }
}

void FieldPositionOnlyHandler::shiftLast(int32_t delta) {
    // A begin index of -1 stands for a field not found yet; shifting it would turn it into a false
    // position.
    if (delta != 0 && fPos.getField() != FieldPosition::DONT_CARE && fPos.getBeginIndex() != -1) {
        fPos.setBeginIndex(fPos.getBeginIndex() + delta);
        fPos.setEndIndex(fPos.getEndIndex() + delta);
    }
}

UBool FieldPositionOnlyHandler::isRecording() const { return fPos.getField() != FieldPosition::DONT_CARE; }

// ---- FieldPositionIteratorHandler ----

FieldPositionIteratorHandler::FieldPositionIteratorHandler(FieldPositionIterator* posIter, UErrorCode& status)
    : fIter(posIter), fVec(nullptr), fCallerStatus(status), fStatus(status), fEnteredFailed(U_FAILURE(status)) {
    // fVec stays null here, which turns addAttribute and shiftLast into no-ops.
    if (fEnteredFailed || fIter == nullptr) return;
    fVec = new UVector32(fStatus);
    if (fVec == nullptr) {
        fail();
    } else if (U_FAILURE(fStatus)) {
        delete fVec;
        fVec = nullptr;
        fail();
    }
}

FieldPositionIteratorHandler::~FieldPositionIteratorHandler() {
    if (fIter == nullptr || fEnteredFailed) {
        delete fVec;
        return;
    }
    if (U_FAILURE(fStatus)) {
        // The list is incomplete: the caller learns of it through its status and must not
        // find the fields of an earlier call in its iterator.
        delete fVec;
        fVec = nullptr;
        // setData takes its argument only under a success status, so the reset lets the null list
        // replace the iterator's old data.
        fStatus = U_OK;
    }
    fIter->setData(fVec, fStatus);  // the iterator owns the vector from here on
    fVec = nullptr;
}

void FieldPositionIteratorHandler::fail() {
    fStatus = U_ERR_MEMORY_ALLOCATION;
    setFailure(fCallerStatus, U_ERR_MEMORY_ALLOCATION);
}

void FieldPositionIteratorHandler::addAttribute(int32_t id, int32_t start, int32_t limit) {
    if (fIter == nullptr || fVec == nullptr || U_FAILURE(fStatus) || start >= limit) return;
    // Remembered so that a triple stored halfway can be cut off again, keeping the size a multiple
    // of 3.
    int32_t size = fVec->size();
    UErrorCode growth = U_OK;
    fVec->addElement(id, growth);
    fVec->addElement(start, growth);
    fVec->addElement(limit, growth);
    if (U_FAILURE(growth)) {
        fVec->truncate(size);
        fail();
    }
}

void FieldPositionIteratorHandler::shiftLast(int32_t delta) {
    if (fVec == nullptr || U_FAILURE(fStatus) || delta == 0 || fVec->isEmpty()) return;
    // The last triple ends the vector: begin is at size - 2 and end at size - 1, the identifier
    // staying untouched.
    int32_t size = fVec->size();
    fVec->setElementAt(fVec->elementAti(size - 2) + delta, size - 2);
    fVec->setElementAt(fVec->elementAti(size - 1) + delta, size - 1);
}

UBool FieldPositionIteratorHandler::isRecording() const { return U_SUCCESS(fStatus); }

ORV_NAMESPACE_END
