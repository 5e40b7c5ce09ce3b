// FieldPositionHandler: how a formatting routine records where its fields land, written once
// for both kinds of caller. The routine reports every field with addAttribute and moves the
// last one with shiftLast when it inserts text in front of it (padding); the handler decides
// what to keep:
//  - FieldPositionHandler itself keeps nothing (callers that want no positions);
//  - FieldPositionOnlyHandler fills the caller's one FieldPosition (the last matching field);
//  - FieldPositionIteratorHandler collects every field and hands the list to the caller's
//    FieldPositionIterator when the formatting call ends (at its destruction).
// isRecording lets a routine skip computing positions nobody will read.
#ifndef FPHDLIMP_H
#define FPHDLIMP_H

#include "fieldpos.h"
#include "fpositer.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API FieldPositionHandler : public UMemory {
public:
    FieldPositionHandler() = default;
    FieldPositionHandler(const FieldPositionHandler&) = delete;
    FieldPositionHandler& operator=(const FieldPositionHandler&) = delete;
    virtual ~FieldPositionHandler();
    /** Field `id` occupies [start, limit) of the output. */
    virtual void addAttribute(int32_t id, int32_t start, int32_t limit);
    /** The last field recorded moved by `delta` units. */
    virtual void shiftLast(int32_t delta);
    virtual UBool isRecording() const;
};

class ORV_I18N_API FieldPositionOnlyHandler : public FieldPositionHandler {
public:
    /** Writes into `pos`, which must outlive the handler. */
    explicit FieldPositionOnlyHandler(FieldPosition& pos) : fPos(pos) {}
    ~FieldPositionOnlyHandler() override;
    /** Keeps [start, limit) when `id` is the position's field (a later match overwrites it). */
    void addAttribute(int32_t id, int32_t start, int32_t limit) override;
    /** Moves a field already found. */
    void shiftLast(int32_t delta) override;
    /** True unless the position asks for no field. */
    UBool isRecording() const override;

private:
    FieldPosition& fPos;
};

class ORV_I18N_API FieldPositionIteratorHandler : public FieldPositionHandler {
public:
    /**
     * Collects fields for `posIter` (null: nothing is kept) during one formatting call that
     * reports to `status`; both must outlive the handler. A failure to store a field is
     * U_ERR_MEMORY_ALLOCATION in `status`, and the iterator then ends up empty rather than with
     * a partial or earlier list. Entered with a failure, the handler records nothing and
     * leaves the iterator as it was.
     */
    FieldPositionIteratorHandler(FieldPositionIterator* posIter, UErrorCode& status);
    /** Hands the collected triples to the iterator (replacing its data). */
    ~FieldPositionIteratorHandler() override;

    /** Appends (id, start, limit) when start < limit. */
    void addAttribute(int32_t id, int32_t start, int32_t limit) override;
    /** Moves the begin and end of the last triple. */
    void shiftLast(int32_t delta) override;
    /** True while no failure occurred. */
    UBool isRecording() const override;

private:
    void fail();

    FieldPositionIterator* fIter;
    UVector32* fVec;
    UErrorCode& fCallerStatus;
    UErrorCode fStatus;     // the handler's own view: the incoming status, then its failures
    UBool fEnteredFailed;   // the call did nothing: leave the iterator alone
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
