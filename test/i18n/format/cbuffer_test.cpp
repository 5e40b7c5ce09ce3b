/*
 * Tests the rules by which a status code may change, and a C-style clone helper that puts an
 * object either in the caller's buffer or on the heap. safeCloneOf plays the part of a C clone
 * function: check the arguments, ask for a place, build the copy there. closeClone undoes it,
 * guided by the allocated flag that the clone carries. A table then drives the pair through buffer
 * addresses, sizes and incoming statuses, and checks both the clone and what was written back.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <new>

#include "cbuffer.h"

namespace {

using orv::SafeClone;
using orv::SafeCloneMemory;

// Each row gives a starting status and the one expected after a failure or a warning is set. A
// success or an earlier warning gives way to either, while a failure keeps its first cause:
// U_ERR_INVALID_FORMAT stays even when U_ERR_PARSE follows.
TEST(StatusRules, FailuresAreNeverReplaced) {
    struct {
        UErrorCode before;
        bool failure;  // set a failure, else a warning
        UErrorCode after;
    } const cases[] = {
        {U_OK, true, U_ERR_PARSE},
        {U_WARN_USING_FALLBACK, true, U_ERR_PARSE},
        {U_ERR_INVALID_FORMAT, true, U_ERR_INVALID_FORMAT},
        {U_OK, false, U_WARN_USING_DEFAULT},
        {U_WARN_USING_FALLBACK, false, U_WARN_USING_DEFAULT},
        {U_ERR_INVALID_FORMAT, false, U_ERR_INVALID_FORMAT},
    };
    for (const auto& c : cases) {
        UErrorCode status = c.before;
        if (c.failure) {
            orv::setFailure(status, U_ERR_PARSE);
        } else {
            orv::setWarning(status, U_WARN_USING_DEFAULT);
        }
        EXPECT_EQ(status, c.after) << u_errorName(c.before);
    }
    UErrorCode ok = U_WARN_USING_FALLBACK, bad = U_ERR_PARSE;
    EXPECT_TRUE(orv::isUsableStatus(&ok));
    EXPECT_FALSE(orv::isUsableStatus(&bad));
    EXPECT_FALSE(orv::isUsableStatus(nullptr));
}

// What a C safeClone function does with the helper, for an object of kObjectSize bytes
// followed by kExtraSize bytes of data that it copies into the same memory.
struct Cloned {
    int64_t value;
    double scale;
    UBool allocated;
    char* extra;  // inside the same placement
};
constexpr int32_t kExtraSize = 11;
constexpr int32_t kNeeded = int32_t(sizeof(Cloned)) + kExtraSize;

// A null return can mean a failure or a size query that succeeded and wrote kNeeded to
// *pBufferSize; the caller has to look at the status to tell them apart.
Cloned* safeCloneOf(const Cloned* source, void* buffer, int32_t* pBufferSize, UErrorCode* status) {
    if (!SafeClone::checkArguments(source, buffer, pBufferSize, status)) return nullptr;
    SafeCloneMemory placed = SafeClone::place(buffer, pBufferSize, kNeeded, status);
    if (placed.memory == nullptr) return nullptr;
    EXPECT_GE(placed.capacity, kNeeded);
    Cloned* clone = new (placed.memory) Cloned(*source);
    // The copy constructor has just copied the source's flag and extra pointer, so both must be
    // set anew; otherwise the clone would point at the source's bytes and report the wrong
    // placement.
    clone->allocated = placed.allocated;
    clone->extra = static_cast<char*>(placed.memory) + sizeof(Cloned);
    memcpy(clone->extra, source->extra, kExtraSize);
    return clone;
}

void closeClone(Cloned* clone) {
    if (clone == nullptr) return;
    // The flag lives inside the object, so it is read before the destructor ends that object's
    // life.
    UBool allocated = clone->allocated;
    clone->~Cloned();
    SafeClone::release(clone, allocated);
}

TEST(SafeClone, PlacementRules) {
    char data[kExtraSize] = "0123456789";
    Cloned source = {42, 1.5, FALSE, data};
    alignas(8) char buffer[256];
    enum Outcome { kNone, kInBuffer, kOnHeap };
    // In the shift rows, buffer + 1 must move up 7 bytes to offset 8. With kNeeded + 7 bytes
    // exactly kNeeded remain and the clone fits; with kNeeded + 6 one byte is lacking and it goes
    // to the heap. With 5 bytes the remainder is negative (5 - 7 = -2), which must not be taken
    // for a large size.
    struct {
        const char* name;
        bool useBuffer;
        int32_t offset;   // the buffer passed is buffer + offset
        bool sizePointer;
        int32_t size;
        bool nullSource;
        UErrorCode incoming;
        Outcome outcome;
        int32_t placedAt;  // offset of the clone in buffer (kInBuffer)
        int32_t sizeAfter;
        UErrorCode status;
    } const cases[] = {
        {"size query", true, 0, true, 0, false, U_OK, kNone, 0, kNeeded, U_OK},
        {"negative size queries", true, 0, true, -3, false, U_OK, kNone, 0, kNeeded, U_OK},
        {"query without buffer", false, 0, true, 0, false, U_WARN_USING_FALLBACK, kNone, 0, kNeeded,
         U_WARN_USING_FALLBACK},
        {"aligned, big enough", true, 0, true, 256, false, U_OK, kInBuffer, 0, 256, U_OK},
        {"exact size", true, 8, true, kNeeded, false, U_OK, kInBuffer, 8, kNeeded, U_OK},
        {"one byte off, room for the shift", true, 1, true, kNeeded + 7, false, U_OK, kInBuffer, 8,
         kNeeded + 7, U_OK},
        {"one byte off, no room for the shift", true, 1, true, kNeeded + 6, false, U_OK, kOnHeap, 0,
         kNeeded + 6, U_WARN_SAFECLONE_ALLOCATED},
        {"shift larger than the buffer", true, 1, true, 5, false, U_OK, kOnHeap, 0, 5,
         U_WARN_SAFECLONE_ALLOCATED},
        {"too small", true, 0, true, kNeeded - 1, false, U_OK, kOnHeap, 0, kNeeded - 1,
         U_WARN_SAFECLONE_ALLOCATED},
        {"no buffer, positive size", false, 0, true, 64, false, U_OK, kOnHeap, 0, 64, U_WARN_SAFECLONE_ALLOCATED},
        {"no buffer, no size", false, 0, false, 0, false, U_OK, kOnHeap, 0, 0, U_WARN_SAFECLONE_ALLOCATED},
        {"buffer without size", true, 0, false, 0, false, U_OK, kNone, 0, 0, U_ERR_ILLEGAL_ARGUMENT},
        {"no source", true, 0, true, 256, true, U_OK, kNone, 0, 256, U_ERR_ILLEGAL_ARGUMENT},
        {"entered with a failure", true, 0, true, 0, false, U_ERR_PARSE, kNone, 0, 0, U_ERR_PARSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes out the clone an earlier row may have left, so that its bytes cannot pass for this
        // row's.
        memset(buffer, 0x55, sizeof buffer);
        int32_t size = c.size;
        UErrorCode status = c.incoming;
        void* given = c.useBuffer ? buffer + c.offset : nullptr;
        Cloned* clone = safeCloneOf(c.nullSource ? nullptr : &source, given, c.sizePointer ? &size : nullptr, &status);
        EXPECT_EQ(status, c.status) << u_errorName(status);
        if (c.sizePointer) {
            // Only a size query changes the size; when the status had already failed on entry,
            // even a query leaves the 0 in place.
            EXPECT_EQ(size, c.sizeAfter);
        }
        switch (c.outcome) {
            case kNone: EXPECT_EQ(clone, nullptr); break;
            case kInBuffer:
                ASSERT_EQ(reinterpret_cast<char*>(clone), buffer + c.placedAt);
                EXPECT_FALSE(clone->allocated);
                break;
            case kOnHeap:
                ASSERT_NE(clone, nullptr);
                EXPECT_TRUE(clone->allocated);
                EXPECT_TRUE(reinterpret_cast<char*>(clone) < buffer || reinterpret_cast<char*>(clone) >= buffer + 256);
                break;
        }
        if (clone != nullptr) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(clone) % SafeClone::kAlignment, 0u);
            EXPECT_EQ(clone->value, 42);
            EXPECT_STREQ(clone->extra, "0123456789");
        }
        closeClone(clone);  // frees only heap placements (ASan/leak checks see the difference)
    }
    // A NULL status is not an error to report: nothing happens.
    int32_t size = 256;
    EXPECT_EQ(safeCloneOf(&source, buffer, &size, nullptr), nullptr);
}

}  // namespace
