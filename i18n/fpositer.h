// FieldPositionIterator: every field of one formatted result, as consecutive triples
// (field identifier, begin index, end index) in a vector that the iterator owns. A formatter
// fills it through a FieldPositionIteratorHandler, which hands over its vector when the
// formatting call ends; setData validates the triples before taking them.
#ifndef FPOSITER_H
#define FPOSITER_H

#include "fieldpos.h"
#include "uvector.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API FieldPositionIterator : public UObject {
public:
    /** No data: the first next() returns false. */
    FieldPositionIterator();
    /** Copies the data and the read position; when copying fails the copy has no data. */
    FieldPositionIterator(const FieldPositionIterator& other);
    FieldPositionIterator& operator=(const FieldPositionIterator&) = delete;
    ~FieldPositionIterator() override;

    /** Same read position and the same triples (or both without data). */
    UBool operator==(const FieldPositionIterator& other) const;
    UBool operator!=(const FieldPositionIterator& other) const { return !operator==(other); }

    /** Copies the next triple into fp and returns true; false (fp untouched) at the end. */
    UBool next(FieldPosition& fp);

    /**
     * Replaces the data (used by FieldPositionIteratorHandler): takes `adopt` (which may be
     * null: no data) when the status is a success and every triple is well formed (a size that
     * is a multiple of 3, begin < end), and starts reading from its first triple. Otherwise
     * sets U_ERR_ILLEGAL_ARGUMENT (over a success), deletes `adopt` and keeps the old data.
     */
    void setData(UVector32* adopt, UErrorCode& status);

    ORV_DECLARE_RTTI

private:
    UVector32* fData;
    int32_t fPos;  // index of the next triple; -1 when there is nothing (more) to read
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
