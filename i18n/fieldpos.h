// FieldPosition: where one field of a formatted result landed. The caller names the field it
// wants (a formatter's field identifier, or DONT_CARE); the formatter fills the begin index and
// the (exclusive) end index. UFieldPosition is the same three integers as a plain C record, and
// the C formatting functions convert between the two around each call.
#ifndef FIELDPOS_H
#define FIELDPOS_H

#include "utypes.h"

/** A field and its [beginIndex, endIndex) in formatted text, for the C interface. */
typedef struct UFieldPosition {
    int32_t field;
    int32_t beginIndex;
    int32_t endIndex;
} UFieldPosition;

#ifdef __cplusplus
#include "cmemory.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API FieldPosition : public UObject {
public:
    /** The field identifier that asks for no field. */
    enum { DONT_CARE = -1 };

    /** (DONT_CARE, 0, 0). */
    FieldPosition() : fField(DONT_CARE), fBeginIndex(0), fEndIndex(0) {}
    /** (field, 0, 0). */
    explicit FieldPosition(int32_t field) : fField(field), fBeginIndex(0), fEndIndex(0) {}
    FieldPosition(const FieldPosition& other) = default;
    FieldPosition& operator=(const FieldPosition& other) = default;
    ~FieldPosition() override;

    /** All three integers equal. */
    UBool operator==(const FieldPosition& other) const {
        return fField == other.fField && fBeginIndex == other.fBeginIndex && fEndIndex == other.fEndIndex;
    }
    UBool operator!=(const FieldPosition& other) const { return !operator==(other); }

    /** A plain copy (null when memory runs out). */
    FieldPosition* clone() const;

    int32_t getField() const { return fField; }
    int32_t getBeginIndex() const { return fBeginIndex; }
    int32_t getEndIndex() const { return fEndIndex; }
    void setField(int32_t field) { fField = field; }
    void setBeginIndex(int32_t index) { fBeginIndex = index; }
    void setEndIndex(int32_t index) { fEndIndex = index; }

    /**
     * The C record's field as a FieldPosition (DONT_CARE for NULL); toUFieldPosition copies the
     * begin and end indices back into a non-NULL record.
     */
    static FieldPosition fromUFieldPosition(const UFieldPosition* position);
    void toUFieldPosition(UFieldPosition* position) const;

    ORV_DECLARE_RTTI

private:
    int32_t fField;
    int32_t fBeginIndex;
    int32_t fEndIndex;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
