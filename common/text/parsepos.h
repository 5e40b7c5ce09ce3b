// ParsePosition: where a parser starts reading, where it stopped, and where it failed.
//
// A parser reads from getIndex(). On success it moves the index past what it consumed; on
// failure it leaves the index where it was and records the offending offset with
// setErrorIndex. The error index is -1 while no failure has been recorded.
#ifndef PARSEPOS_H
#define PARSEPOS_H

#include "cmemory.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API ParsePosition : public UObject {
public:
    ParsePosition() : index(0), errorIndex(-1) {}
    explicit ParsePosition(int32_t newIndex) : index(newIndex), errorIndex(-1) {}
    ParsePosition(const ParsePosition& that) : UObject(), index(that.index), errorIndex(that.errorIndex) {}
    ParsePosition& operator=(const ParsePosition& that) {
        index = that.index;
        errorIndex = that.errorIndex;
        return *this;
    }
    ~ParsePosition() override;

    /** Both the index and the error index are equal. */
    UBool operator==(const ParsePosition& that) const {
        return index == that.index && errorIndex == that.errorIndex;
    }
    UBool operator!=(const ParsePosition& that) const { return !operator==(that); }

    /** A heap copy, or NULL when memory runs out. */
    ParsePosition* clone() const;

    int32_t getIndex() const { return index; }
    void setIndex(int32_t newIndex) { index = newIndex; }
    /** The offset where parsing failed, or -1. */
    int32_t getErrorIndex() const { return errorIndex; }
    void setErrorIndex(int32_t newErrorIndex) { errorIndex = newErrorIndex; }

    ORV_DECLARE_RTTI

private:
    int32_t index;
    int32_t errorIndex;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
