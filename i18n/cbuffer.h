// The conventions every C function of the system follows, in code form, so that each family
// stays a thin layer: check the status and the arguments, call the C++ object, finish through
// one helper.
//
//  - Status: setFailure/setWarning write a code only where the rules allow (a failure only over
//    a success, a warning only over a non-failure); isUsableStatus guards C entry points, for
//    which a NULL status simply means "do nothing".
//  - UTF-16 output: UCharOutput wraps the caller's buffer as a writable alias of length 0, so
//    that a formatter appending to it produces a result that fits directly in place; a longer
//    result moves the string to the heap and leaves the buffer alone. finish() applies the
//    termination rules through UnicodeString::extract and returns the full length. Every C
//    function that fills a UTF-16 buffer goes through it; fillCharOutput is the same for bytes.
//  - Safe clones: SafeClone decides where a clone is placed (the caller's buffer, aligned to 8
//    bytes, or the heap with U_WARN_SAFECLONE_ALLOCATED) and frees heap placements on close.
#ifndef CBUFFER_H
#define CBUFFER_H

#include "unistr.h"
#include "ustring.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

// ---- status ----

/** Writes `failure` over a success code (a warning included); an existing failure stays. */
inline void setFailure(UErrorCode& status, UErrorCode failure) {
    if (U_SUCCESS(status)) status = failure;
}

/** Writes `warning` while status holds no failure (it replaces an earlier warning). */
inline void setWarning(UErrorCode& status, UErrorCode warning) {
    if (U_SUCCESS(status)) status = warning;
}

/** The entry test of a C function: a non-NULL status that holds no failure. */
inline UBool isUsableStatus(const UErrorCode* status) { return status != nullptr && U_SUCCESS(*status); }

// ---- UTF-16 output buffers ----

/**
 * The output buffer of a C function that returns UTF-16 text:
 *
 *     UCharOutput out(result, capacity, status, UCharOutput::kFormattedText);
 *     if (!out.isUsable()) return out.neutral();
 *     if (fmt == nullptr) return out.fail(U_ERR_ILLEGAL_ARGUMENT);
 *     asFormat(fmt)->format(number, out.string(), pos, *status);
 *     return out.finish();
 *
 * The status pointer must outlive the object.
 */
class ORV_I18N_API UCharOutput : public UMemory {
public:
    /** What a function that formats text returns on failure. */
    static constexpr int32_t kFormattedText = -1;
    /** What other length-returning functions return on failure. */
    static constexpr int32_t kOtherText = 0;

    /**
     * Checks the status and the buffer: a NULL status or an incoming failure leaves the object
     * unusable without a change; a negative capacity, or a NULL dest with a positive capacity,
     * sets U_ERR_ILLEGAL_ARGUMENT. `neutralLength` is what the function returns on failure.
     */
    UCharOutput(UChar* dest, int32_t capacity, UErrorCode* status, int32_t neutralLength);
    UCharOutput(const UCharOutput&) = delete;
    UCharOutput& operator=(const UCharOutput&) = delete;

    /** True when the status and the buffer passed the entry checks. */
    UBool isUsable() const { return usable_; }
    /** The length to return on failure. */
    int32_t neutral() const { return neutral_; }
    /** Sets `failure` (over a success) and returns the neutral length. */
    int32_t fail(UErrorCode failure);

    /** The string to append the result to: empty, over the caller's buffer when there is one. */
    UnicodeString& string() { return text_; }

    /**
     * Copies the result into the buffer under the termination rules and returns its full
     * length (with U_ERR_BUFFER_OVERFLOW when it did not fit). Returns the neutral length when
     * the object is unusable or the status has become a failure meanwhile; a result that could
     * not be built (a bogus string) is U_ERR_MEMORY_ALLOCATION.
     */
    int32_t finish();

    /** The whole job for text that already exists: text[0, length) (-1: NUL-terminated). */
    static int32_t fill(const UChar* text, int32_t length, UChar* dest, int32_t capacity,
                        UErrorCode* status, int32_t neutralLength = kOtherText);
    static int32_t fill(const UnicodeString& text, UChar* dest, int32_t capacity, UErrorCode* status,
                        int32_t neutralLength = kOtherText);

private:
    UnicodeString text_;
    UChar* dest_;
    int32_t capacity_;
    UErrorCode* status_;
    int32_t neutral_;
    UBool usable_;
};

/**
 * Byte output under the same rules (an invariant-character result such as a decimal number or
 * a locale ID): copies text[0, length) (-1: NUL-terminated) into dest and returns the full
 * length, or `neutralLength` on failure. NULL text with a non-zero length is
 * U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_I18N_API int32_t fillCharOutput(const char* text, int32_t length, char* dest, int32_t capacity,
                                    UErrorCode* status, int32_t neutralLength = 0);

// ---- safe clones ----

/** Where a safe clone lives. */
struct SafeCloneMemory {
    /** Start of the clone (8-byte aligned); null when there is none. */
    void* memory = nullptr;
    /** Bytes usable from `memory`, at least the needed size; extra data may follow the object. */
    int32_t capacity = 0;
    /** True when `memory` came from the heap; the close function frees it only then. */
    UBool allocated = FALSE;
};

class ORV_I18N_API SafeClone {
public:
    /** Alignment of every placement: enough for any member of the cloned objects. */
    static constexpr int32_t kAlignment = 8;

    /**
     * The argument rules, checked before the needed size is computed: false for a NULL status
     * or an incoming failure (unchanged), and for a buffer without a size pointer or a NULL
     * source (U_ERR_ILLEGAL_ARGUMENT).
     */
    static UBool checkArguments(const void* source, const void* buffer, const int32_t* pBufferSize,
                                UErrorCode* status);

    /**
     * Places a clone of `neededSize` bytes (> 0). A size pointer holding 0 or less is a size
     * query: the needed size is stored there and no memory is returned, the status unchanged.
     * Otherwise the buffer is moved up to the next multiple of 8 (its size reduced by as much)
     * and used when it still holds the needed size; else the clone goes to the heap and the
     * status becomes U_WARN_SAFECLONE_ALLOCATED (U_ERR_MEMORY_ALLOCATION when that fails).
     * Expects checkArguments to have passed.
     */
    static SafeCloneMemory place(void* buffer, int32_t* pBufferSize, int32_t neededSize, UErrorCode* status);

    /** Frees a heap placement; caller memory is left alone. */
    static void release(void* memory, UBool allocated);
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
