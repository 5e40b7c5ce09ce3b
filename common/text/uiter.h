/* UCharIterator: a C iterator over UTF-16 code units, whatever the text is stored as.
 *
 * The struct is a small table of function pointers plus a few fields that each kind of
 * iterator uses its own way; callers go through the functions only (iter->next(iter), ...),
 * and anyone may fill in the table to iterate their own storage.
 *
 * Indexes count UTF-16 units from 0. current(), next() and previous() return a unit
 * (0..0xFFFF) or U_SENTINEL (-1) at the end; next() reads and then moves, previous() moves
 * and then reads. The 32-bit helpers uiter_current32/next32/previous32 pair surrogates.
 *
 * A state (getState/setState) is a 32-bit snapshot of the position that is cheaper to
 * restore than an index for texts whose index is expensive (UTF-8). UITER_NO_STATE means
 * the iterator cannot give one.
 *
 * Kinds provided here: UTF-16 strings (uiter_setString), big-endian UTF-16 bytes
 * (uiter_setUTF16BE), UTF-8 (uiter_setUTF8) and, from C++, Replaceable and CharacterIterator
 * objects. None of them copies the text: it must outlive the iterator and stay unchanged.
 */
#ifndef UITER_H
#define UITER_H

#include "utypes.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN
class CharacterIterator;
class Replaceable;
ORV_NAMESPACE_END
#endif

typedef struct UCharIterator UCharIterator;

/** Origins of getIndex and move. */
typedef enum UCharIteratorOrigin {
    UITER_START,   /* the start of the iterated range */
    UITER_CURRENT, /* the current position */
    UITER_LIMIT,   /* the end of the iterated range */
    UITER_ZERO,    /* index 0 of the text */
    UITER_LENGTH   /* the length of the text */
} UCharIteratorOrigin;

/** getIndex result of an iterator that does not know the index (and will not compute it). */
enum { UITER_UNKNOWN_INDEX = -2 };

/** getState result of an iterator that has no states. */
#define UITER_NO_STATE ((uint32_t)0xffffffff)

typedef int32_t UCharIteratorGetIndex(UCharIterator* iter, UCharIteratorOrigin origin);
/** Moves delta units from the origin, pinned to the range; returns the new index
    (UITER_UNKNOWN_INDEX when it is not known). */
typedef int32_t UCharIteratorMove(UCharIterator* iter, int32_t delta, UCharIteratorOrigin origin);
typedef UBool UCharIteratorHasNext(UCharIterator* iter);
typedef UBool UCharIteratorHasPrevious(UCharIterator* iter);
typedef UChar32 UCharIteratorCurrent(UCharIterator* iter);
typedef UChar32 UCharIteratorNext(UCharIterator* iter);
typedef UChar32 UCharIteratorPrevious(UCharIterator* iter);
typedef uint32_t UCharIteratorGetState(const UCharIterator* iter);
/** Restores a state from getState; an invalid one sets U_ERR_INDEX_OUT_OF_BOUNDS (beyond the
    text) or U_ERR_ILLEGAL_ARGUMENT (not a position of this text), leaving the iterator as it was. */
typedef void UCharIteratorSetState(UCharIterator* iter, uint32_t state, UErrorCode* pErrorCode);

struct UCharIterator {
    /* Fields for the implementation; their meaning depends on the kind of iterator. */
    const void* context;
    int32_t length;
    int32_t start;
    int32_t index;
    int32_t limit;
    int32_t reservedField;

    UCharIteratorGetIndex* getIndex;
    UCharIteratorMove* move;
    UCharIteratorHasNext* hasNext;
    UCharIteratorHasPrevious* hasPrevious;
    UCharIteratorCurrent* current;
    UCharIteratorNext* next;
    UCharIteratorPrevious* previous;
    UCharIteratorGetState* getState;   /* NULL: no states */
    UCharIteratorSetState* setState;   /* NULL: no states */
};

/** The code point at the position (a pair when a lead is followed by a trail), not moving;
    U_SENTINEL at the end. */
ORV_CAPI UChar32 uiter_current32(UCharIterator* iter);
/** The code point at the position, moving past it. */
ORV_CAPI UChar32 uiter_next32(UCharIterator* iter);
/** Moves back one code point and returns it. */
ORV_CAPI UChar32 uiter_previous32(UCharIterator* iter);

/** iter->getState(iter), or UITER_NO_STATE for a NULL iterator or one without states. */
ORV_CAPI uint32_t uiter_getState(const UCharIterator* iter);
/** iter->setState; a NULL iterator is U_ERR_ILLEGAL_ARGUMENT, one without states U_ERR_UNSUPPORTED. */
ORV_CAPI void uiter_setState(UCharIterator* iter, uint32_t state, UErrorCode* pErrorCode);

/* The set functions below do nothing for a NULL iter. An unusable text (NULL with a non-zero
   length, or a length below -1) gives an iterator over empty text. */

/** s[0, length) (-1: NUL-terminated). The state is the index. */
ORV_CAPI void uiter_setString(UCharIterator* iter, const UChar* s, int32_t length);
/** Big-endian UTF-16 bytes s[0, length) (an odd final byte is ignored); length -1 means
    terminated by two zero bytes at an even offset. The state is the index. */
ORV_CAPI void uiter_setUTF16BE(UCharIterator* iter, const char* s, int32_t length);
/**
 * UTF-8 bytes s[0, length) (-1: NUL-terminated). Indexes count the UTF-16 units of the
 * decoded text; each ill-formed subpart reads as one U+FFFD, the same in both directions.
 * The current index and the length are computed when first asked for (a scan of the text);
 * moves relative to UITER_START and UITER_CURRENT never scan beyond where they go. The state
 * is (byte offset << 1) | 1 when the position lies between the two units of a supplementary
 * character, else (byte offset << 1).
 */
ORV_CAPI void uiter_setUTF8(UCharIterator* iter, const char* s, int32_t length);

#ifdef __cplusplus
/** The units of rep, read through charAt; rep's length is taken now. The state is the index. */
ORV_CAPI void uiter_setReplaceable(UCharIterator* iter, const orv::Replaceable* rep);
/** Reads through charIter (whose position it moves): UITER_START and UITER_LIMIT are its
    startIndex and endIndex, UITER_LENGTH its getLength. The state is the index. */
ORV_CAPI void uiter_setCharacterIterator(UCharIterator* iter, orv::CharacterIterator* charIter);
#endif

#endif
