/*
 * Steps through the fields of one formatted result, stored as a flat vector of triples. setData
 * checks and takes over a vector and puts the read position at its start; next() then copies out
 * one triple per call and advances by 3. The position is -1 whenever there is nothing to read, and
 * equality compares it along with the data.
 */
#include "fpositer.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(FieldPositionIterator)

FieldPositionIterator::FieldPositionIterator() : fData(nullptr), fPos(-1) {}

FieldPositionIterator::FieldPositionIterator(const FieldPositionIterator& other)
    : UObject(other), fData(nullptr), fPos(-1) {
    if (other.fData == nullptr) {
        fPos = other.fPos;
        return;
    }
    UErrorCode status = U_OK;
    UVector32* copy = new UVector32(status);
    if (copy != nullptr) copy->assign(*other.fData, status);
    // fPos is still -1 from the initializer list, so a failed copy has no position pointing into
    // missing data.
    if (copy == nullptr || U_FAILURE(status)) {
        delete copy;
        return;
    }
    fData = copy;
    fPos = other.fPos;
}

FieldPositionIterator::~FieldPositionIterator() { delete fData; }

UBool FieldPositionIterator::operator==(const FieldPositionIterator& other) const {
    if (this == &other) return TRUE;
    if (fPos != other.fPos) return FALSE;
    if (fData == nullptr || other.fData == nullptr) return fData == other.fData;
    return *fData == *other.fData;
}

UBool FieldPositionIterator::next(FieldPosition& fp) {
    if (fPos == -1 || fData == nullptr) return FALSE;
    fp.setField(fData->elementAti(fPos));
    fp.setBeginIndex(fData->elementAti(fPos + 1));
    fp.setEndIndex(fData->elementAti(fPos + 2));
    fPos += 3;
    // With two triples (size 6) the position goes 0, 3, then -1 instead of 6, which stops the
    // following call.
    if (fPos >= fData->size()) fPos = -1;
    return TRUE;
}

void FieldPositionIterator::setData(UVector32* adopt, UErrorCode& status) {
    if (U_SUCCESS(status) && adopt != nullptr) {
        int32_t size = adopt->size();
        if (size % 3 != 0) {
            status = U_ERR_ILLEGAL_ARGUMENT;
        } else {
            for (int32_t i = 0; i < size; i += 3) {
                if (adopt->elementAti(i + 1) >= adopt->elementAti(i + 2)) {
                    status = U_ERR_ILLEGAL_ARGUMENT;
                    break;
                }
            }
        }
    }
    // Ownership passed with the call, so a rejected vector is freed here.
    if (U_FAILURE(status)) {
        delete adopt;
        return;
    }
    delete fData;
    fData = adopt;
    fPos = (adopt != nullptr && adopt->size() > 0) ? 0 : -1;
}

ORV_NAMESPACE_END
