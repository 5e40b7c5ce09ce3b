// UCharIterator kinds. The array-like kinds (UTF-16, UTF-16BE, Replaceable) share one set of
// index functions over the fields start = 0, index, limit = length, and differ only in how
// they fetch unit i; a template instantiates the reading functions per kind.
//
// The UTF-8 kind keeps the byte offset of the position in `start` and, between the two
// units of a supplementary character, the pending trail unit in `reservedField` (the byte
// offset is then past the whole 4-byte sequence). `index` and `length` are -1 until known:
// knowing them needs a scan of the text, which only getIndex (or a move relative to the
// end) pays for.
#include "uiter.h"

#include <string.h>

#include "chariter.h"
#include "rep.h"
#include "ustring.h"
#include "utf16.h"
#include "utf8seg.h"

// Presents text held in several forms as one stream of UTF-16 units, through a struct of data
// fields and function pointers. One of the uiter_set functions has to run first: it stores a
// pointer to the text without copying the text, sets the fields and installs the functions that
// understand them. The functions for reading code points and for states then work through those
// pointers and need not know the kind. Reading past either end gives U_SENTINEL and leaves the
// position alone. A state packs a position into 32 bits, and setting one checks it before the
// position changes.
ORV_NAMESPACE_BEGIN

namespace {

int32_t pinIndex(int64_t value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : int32_t(value));
}

// ---- array-like kinds ----

int32_t arrayGetIndex(UCharIterator* iter, UCharIteratorOrigin origin) {
    switch (origin) {
    case UITER_ZERO: return 0;
    case UITER_START: return iter->start;
    case UITER_CURRENT: return iter->index;
    case UITER_LIMIT: return iter->limit;
    case UITER_LENGTH: return iter->length;
    }
    // Reached for an origin outside the enumeration.
    return -1;
}

int32_t arrayMove(UCharIterator* iter, int32_t delta, UCharIteratorOrigin origin) {
    int64_t base;
    switch (origin) {
    case UITER_ZERO: base = 0; break;
    case UITER_START: base = iter->start; break;
    case UITER_CURRENT: base = iter->index; break;
    case UITER_LIMIT: base = iter->limit; break;
    case UITER_LENGTH: base = iter->length; break;
    default: return -1;
    }
    // The sum is made in 64 bits, so an extreme delta cannot wrap round. With limit 10 and index
    // 8, a delta of 5 gives 13, which is pinned to 10.
    iter->index = pinIndex(base + delta, iter->start, iter->limit);
    return iter->index;
}

UBool arrayHasNext(UCharIterator* iter) { return iter->index < iter->limit; }
UBool arrayHasPrevious(UCharIterator* iter) { return iter->index > iter->start; }

uint32_t arrayGetState(const UCharIterator* iter) { return uint32_t(iter->index); }

void arraySetState(UCharIterator* iter, uint32_t state, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return;
    if (iter == nullptr) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
    } else if (state < uint32_t(iter->start) || state > uint32_t(iter->limit)) {
        *pErrorCode = U_ERR_INDEX_OUT_OF_BOUNDS;
    } else {
        // The check above bounds state by limit, so the conversion cannot turn negative. The value
        // limit itself is accepted, being the position after the last unit.
        iter->index = int32_t(state);
    }
}

// Fetch(iter, i) gives unit i, for start <= i < limit.
template <UChar Fetch(const UCharIterator*, int32_t)>
struct ArrayReader {
    // The unit is widened to UChar32, so a real U+FFFF comes back as 65535 and cannot be confused
    // with the negative U_SENTINEL. As static members, these functions have the plain signatures
    // that the struct's pointers need.
    static UChar32 current(UCharIterator* iter) {
        return iter->index < iter->limit ? Fetch(iter, iter->index) : U_SENTINEL;
    }
    static UChar32 next(UCharIterator* iter) {
        return iter->index < iter->limit ? Fetch(iter, iter->index++) : U_SENTINEL;
    }
    static UChar32 previous(UCharIterator* iter) {
        return iter->index > iter->start ? Fetch(iter, --iter->index) : U_SENTINEL;
    }
};

// Does no checking: the callers have already turned a null text or a negative length into a length
// of 0. Here length counts UTF-16 units, whatever the storage form.
void setArray(UCharIterator* iter, const void* context, int32_t length, UCharIteratorCurrent* current,
              UCharIteratorNext* next, UCharIteratorPrevious* previous) {
    iter->context = context;
    iter->length = length;
    iter->start = 0;
    iter->index = 0;
    iter->limit = length;
    iter->reservedField = 0;
    iter->getIndex = arrayGetIndex;
    iter->move = arrayMove;
    iter->hasNext = arrayHasNext;
    iter->hasPrevious = arrayHasPrevious;
    iter->current = current;
    iter->next = next;
    iter->previous = previous;
    iter->getState = arrayGetState;
    iter->setState = arraySetState;
}

UChar fetchUTF16(const UCharIterator* iter, int32_t i) {
    return static_cast<const UChar*>(iter->context)[i];
}

UChar fetchUTF16BE(const UCharIterator* iter, int32_t i) {
    // The offset is doubled in 64 bits because a large unit index would overflow int32_t. Reading
    // byte by byte works at any alignment and on any byte order: 20 AC gives 0x20AC.
    const uint8_t* p = static_cast<const uint8_t*>(iter->context) + 2 * int64_t(i);
    return UChar((p[0] << 8) | p[1]);
}

UChar fetchReplaceable(const UCharIterator* iter, int32_t i) {
    return static_cast<const Replaceable*>(iter->context)->charAt(i);
}

// ---- UTF-8 ----

const uint8_t* bytesOf(const UCharIterator* iter) {
    return static_cast<const uint8_t*>(iter->context);
}

// UTF-16 units of the bytes [from, to), from being a segment boundary.
int32_t utf8Units(const uint8_t* s, int32_t from, int32_t to, int32_t limit) {
    // An ill-formed subpart counts as one unit, since it decodes to U+FFFD. For 'a', E2 82 AC and
    // F0 9F 98 80 the sum is 1 + 1 + 2 = 4. The end of the text is passed separately from the end
    // of the count, so decoding is bounded by the text itself.
    int32_t units = 0;
    for (int32_t i = from; i < to;) {
        if (s[i] < 0x80) {
            ++i;
            ++units;
            continue;
        }
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, limit, c);
        units += U16_LENGTH(c);
    }
    return units;
}

int32_t utf8Length(UCharIterator* iter) {
    // The scan covers the whole text once; the result is kept in length for later calls.
    if (iter->length < 0) iter->length = utf8Units(bytesOf(iter), 0, iter->limit, iter->limit);
    return iter->length;
}

int32_t utf8Index(UCharIterator* iter) {
    if (iter->index < 0) {
        // With a trail pending, start is already past both units of the character, so one is taken
        // off. For 'a' and F0 9F 98 80 with start at 5, three units are counted and the index is
        // 2.
        iter->index = utf8Units(bytesOf(iter), 0, iter->start, iter->limit) -
                      (iter->reservedField != 0 ? 1 : 0);
    }
    return iter->index;
}

int32_t utf8GetIndex(UCharIterator* iter, UCharIteratorOrigin origin) {
    switch (origin) {
    case UITER_ZERO:
    // The start field is a byte offset in this kind, so it must not be returned as the start of
    // the range.
    case UITER_START: return 0;
    case UITER_CURRENT: return utf8Index(iter);
    case UITER_LIMIT:
    case UITER_LENGTH: return utf8Length(iter);
    }
    return -1;
}

// A pending trail is still to be read even when start has reached limit, so the byte offset alone
// cannot decide this.
UBool utf8HasNext(UCharIterator* iter) { return iter->reservedField != 0 || iter->start < iter->limit; }
// While a trail is pending, its lead unit is the one before the position.
UBool utf8HasPrevious(UCharIterator* iter) { return iter->reservedField != 0 || iter->start > 0; }

UChar32 utf8Current(UCharIterator* iter) {
    if (iter->reservedField != 0) return UChar(iter->reservedField);
    if (iter->start >= iter->limit) return U_SENTINEL;
    // Decodes through a copy of the offset, so peeking does not move the iterator.
    int32_t i = iter->start;
    UChar32 c;
    U8_NEXT_OR_FFFD(bytesOf(iter), i, iter->limit, c);
    return c <= 0xffff ? c : U16_LEAD(c);
}

UChar32 utf8Next(UCharIterator* iter) {
    UChar32 unit;
    if (iter->reservedField != 0) {
        unit = UChar(iter->reservedField);
        // The trail was decoded together with its lead, so start is already past the character and
        // does not move here.
        iter->reservedField = 0;
    } else if (iter->start < iter->limit) {
        UChar32 c;
        // Advances start itself past the whole sequence, even if just the lead unit is handed out
        // by this call.
        U8_NEXT_OR_FFFD(bytesOf(iter), iter->start, iter->limit, c);
        if (c <= 0xffff) {
            unit = c;
        } else {
            unit = U16_LEAD(c);
            iter->reservedField = U16_TRAIL(c);
        }
    } else {
        return U_SENTINEL;
    }
    // An unknown index stays -1; counting up from it would produce a wrong position that looks
    // known.
    if (iter->index >= 0) ++iter->index;
    return unit;
}

UChar32 utf8Previous(UCharIterator* iter) {
    const uint8_t* s = bytesOf(iter);
    UChar32 unit;
    if (iter->reservedField != 0) {
        iter->reservedField = 0;
        iter->start -= 4;  // the pending trail belongs to the 4-byte sequence just before
        // Start now rests on the first byte of the character, and the decode uses a copy so that
        // it stays there. Going back over F0 9F 98 80 from offset 4, the first call returns DE00
        // with start still 4, and the second returns D83D with start 0.
        int32_t i = iter->start;
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, iter->limit, c);
        unit = U16_LEAD(c);
    } else if (iter->start > 0) {
        int32_t segmentStart;
        UChar32 c = utf8seg_previous(s, iter->start, iter->limit, &segmentStart);
        if (c <= 0xffff) {
            unit = c;
            iter->start = segmentStart;
        } else {
            unit = U16_TRAIL(c);
            iter->reservedField = unit;  // now between lead and trail: bytes stay past the pair
        }
    } else {
        return U_SENTINEL;
    }
    // The test leaves an unknown index of -1 as it is.
    if (iter->index > 0) --iter->index;
    return unit;
}

int32_t utf8Move(UCharIterator* iter, int32_t delta, UCharIteratorOrigin origin) {
    switch (origin) {
    case UITER_ZERO:
    case UITER_START:
        // The start of the text is a place where the index is known without a scan, so this also
        // ends an unknown index.
        iter->start = 0;
        iter->reservedField = 0;
        iter->index = 0;
        break;
    case UITER_CURRENT: break;
    case UITER_LIMIT:
    case UITER_LENGTH:
        // Moving relative to the end needs the length in units, which may cost a full scan the
        // first time.
        iter->index = utf8Length(iter);
        iter->start = iter->limit;
        iter->reservedField = 0;
        break;
    default: return -1;
    }
    if (delta > 0) {
        // Steps unit by unit, so the cost grows with the distance, and the negative U_SENTINEL
        // ends the loop at either end of the text. Counting a negative delta up to zero avoids
        // negating it, which would overflow for INT32_MIN.
        while (delta-- > 0 && utf8Next(iter) >= 0) {}
    } else {
        while (delta++ < 0 && utf8Previous(iter) >= 0) {}
    }
    // The index can be unknown here after utf8SetState and a relative move. A caller that needs
    // the number asks getIndex, which does the scan.
    return iter->index >= 0 ? iter->index : UITER_UNKNOWN_INDEX;
}

uint32_t utf8GetState(const UCharIterator* iter) {
    // The low bit records whether a trail is pending, and the byte offset sits above it. Offset 5
    // gives 10 at a character boundary and 11 between the two units. An offset below 2^31 still
    // fits after the shift.
    return (uint32_t(iter->start) << 1) | (iter->reservedField != 0 ? 1u : 0u);
}

void utf8SetState(UCharIterator* iter, uint32_t state, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return;
    if (iter == nullptr) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    const uint8_t* s = bytesOf(iter);
    // Dropping the low bit leaves at most 2^31 - 1, so the later conversion to int32_t cannot
    // overflow.
    uint32_t offset = state >> 1;
    if (offset > uint32_t(iter->limit)) {
        *pErrorCode = U_ERR_INDEX_OUT_OF_BOUNDS;
        return;
    }
    int32_t bytePos = int32_t(offset);
    // The limit is a valid position but has no byte to examine, so the boundary check is skipped
    // there.
    if (bytePos < iter->limit && utf8seg_start(s, bytePos, iter->limit) != bytePos) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;  // inside a character
        return;
    }
    UChar trail = 0;
    if (state & 1) {
        // Only valid right after a 4-byte character, between its two UTF-16 units.
        UChar32 c = -1;
        if (bytePos >= 4) {
            int32_t i = bytePos - 4;
            // The four bytes before the offset have to decode to one character that ends exactly
            // there. An error gives a negative c, so the single comparison below rejects both
            // errors and characters without a trail unit.
            U8_NEXT(s, i, iter->limit, c);
            if (i != bytePos) c = -1;
        }
        if (c <= 0xffff) {
            *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
            return;
        }
        trail = U16_TRAIL(c);
    }
    // The fields are written after the last check, so a refused state leaves the old position
    // intact.
    iter->start = bytePos;
    iter->reservedField = trail;
    // The index is known without a scan at the start, and at the end if the length was counted
    // before. A pending trail rules out the second case, as the position is then one unit short of
    // the length. Elsewhere -1 makes utf8Index count when asked.
    if (bytePos == 0) iter->index = 0;
    else if (bytePos == iter->limit && trail == 0 && iter->length >= 0) iter->index = iter->length;
    else iter->index = -1;
}

// ---- CharacterIterator ----

CharacterIterator* charIterOf(UCharIterator* iter) {
    // The struct holds a pointer to const, but moving changes the wrapped iterator, so const is
    // removed. The pointer was stored as a CharacterIterator*, and it has to be that type for the
    // cast back from void* to be valid.
    return static_cast<CharacterIterator*>(const_cast<void*>(iter->context));
}

int32_t charIterGetIndex(UCharIterator* iter, UCharIteratorOrigin origin) {
    // Positions come from the wrapped object, not from the struct's fields, so moves made directly
    // on that object are seen here too.
    CharacterIterator* ci = charIterOf(iter);
    switch (origin) {
    case UITER_ZERO: return 0;
    case UITER_START: return ci->startIndex();
    case UITER_CURRENT: return ci->getIndex();
    case UITER_LIMIT: return ci->endIndex();
    case UITER_LENGTH: return ci->getLength();
    }
    return -1;
}

int32_t charIterMove(UCharIterator* iter, int32_t delta, UCharIteratorOrigin origin) {
    CharacterIterator* ci = charIterOf(iter);
    switch (origin) {
    case UITER_ZERO:
        // setIndex pins the target to the iterated range but returns the unit there, so the
        // position has to be asked for separately.
        ci->setIndex(delta);
        return ci->getIndex();
    case UITER_START: return ci->move(delta, CharacterIterator::kStart);
    case UITER_CURRENT: return ci->move(delta, CharacterIterator::kCurrent);
    case UITER_LIMIT: return ci->move(delta, CharacterIterator::kEnd);
    case UITER_LENGTH:
        // Counts from the end of the whole text, then setIndex narrows the result to the iterated
        // range. With length 20 and range 5..15, a delta of -2 gives 18 and ends at 15, while
        // UITER_LIMIT would give 13.
        ci->setIndex(pinIndex(int64_t(ci->getLength()) + delta, 0, ci->getLength()));
        return ci->getIndex();
    }
    return -1;
}

UBool charIterHasNext(UCharIterator* iter) { return charIterOf(iter)->hasNext(); }
UBool charIterHasPrevious(UCharIterator* iter) { return charIterOf(iter)->hasPrevious(); }

UChar32 charIterCurrent(UCharIterator* iter) {
    CharacterIterator* ci = charIterOf(iter);
    // current() gives DONE (U+FFFF) at the end, which may also be a real unit.
    return ci->getIndex() < ci->endIndex() ? UChar32(ci->current()) : U_SENTINEL;
}

UChar32 charIterNext(UCharIterator* iter) {
    CharacterIterator* ci = charIterOf(iter);
    return ci->hasNext() ? UChar32(ci->nextPostInc()) : U_SENTINEL;
}

UChar32 charIterPrevious(UCharIterator* iter) {
    CharacterIterator* ci = charIterOf(iter);
    return ci->hasPrevious() ? UChar32(ci->previous()) : U_SENTINEL;
}

uint32_t charIterGetState(const UCharIterator* iter) {
    return uint32_t(static_cast<const CharacterIterator*>(iter->context)->getIndex());
}

void charIterSetState(UCharIterator* iter, uint32_t state, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return;
    if (iter == nullptr) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    CharacterIterator* ci = charIterOf(iter);
    // setIndex would quietly pin a bad value, so it is refused here first. The range may begin
    // above 0: for 5..15, a state of 3 is an error.
    if (state < uint32_t(ci->startIndex()) || state > uint32_t(ci->endIndex())) {
        *pErrorCode = U_ERR_INDEX_OUT_OF_BOUNDS;
    } else {
        ci->setIndex(int32_t(state));
    }
}

}  // namespace

ORV_NAMESPACE_END

using namespace orv;

// ---- 32-bit reading ----

UChar32 uiter_current32(UCharIterator* iter) {
    if (iter == nullptr) return U_SENTINEL;
    UChar32 c = iter->current(iter);
    if (U16_IS_LEAD(c)) {
        // Step with next/previous rather than move: they never need the index.
        iter->next(iter);
        // A lead that ends the text gives U_SENTINEL here, which is not a trail. The step back
        // still undoes the step forward, so the position is restored in either case. A trail at
        // the position is returned alone, without looking behind it.
        UChar32 trail = iter->current(iter);
        iter->previous(iter);
        if (U16_IS_TRAIL(trail)) c = U16_GET_SUPPLEMENTARY(c, trail);
    }
    return c;
}

UChar32 uiter_next32(UCharIterator* iter) {
    if (iter == nullptr) return U_SENTINEL;
    UChar32 c = iter->next(iter);
    if (U16_IS_LEAD(c)) {
        // At the end of the text this gives U_SENTINEL and does not move. The test for a
        // non-negative value below therefore matters: stepping back then would return to the lead
        // just consumed.
        UChar32 trail = iter->next(iter);
        if (U16_IS_TRAIL(trail)) c = U16_GET_SUPPLEMENTARY(c, trail);
        else if (trail >= 0) iter->previous(iter);  // not a pair: give the unit back
    }
    return c;
}

UChar32 uiter_previous32(UCharIterator* iter) {
    if (iter == nullptr) return U_SENTINEL;
    UChar32 c = iter->previous(iter);
    if (U16_IS_TRAIL(c)) {
        // Mirrors uiter_next32, with the lead read second. At the start of the text nothing was
        // consumed, so nothing is given back.
        UChar32 lead = iter->previous(iter);
        if (U16_IS_LEAD(lead)) c = U16_GET_SUPPLEMENTARY(lead, c);
        else if (lead >= 0) iter->next(iter);
    }
    return c;
}

// ---- states ----

uint32_t uiter_getState(const UCharIterator* iter) {
    // An iterator without a getState function cannot save its position, and the caller gets the
    // same value as for a null iterator.
    if (iter == nullptr || iter->getState == nullptr) return UITER_NO_STATE;
    return iter->getState(iter);
}

void uiter_setState(UCharIterator* iter, uint32_t state, UErrorCode* pErrorCode) {
    // A failure already recorded is kept and the iterator is left untouched, so calls can be
    // chained with one check at the end.
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return;
    if (iter == nullptr) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
    } else if (iter->setState == nullptr) {
        *pErrorCode = U_ERR_UNSUPPORTED;
    } else {
        iter->setState(iter, state, pErrorCode);
    }
}

// ---- set functions ----

void uiter_setString(UCharIterator* iter, const UChar* s, int32_t length) {
    if (iter == nullptr) return;
    // A null text gives an empty iterator whatever the length, and so does a length below -1.
    if (s == nullptr || length < -1) length = 0;
    else if (length == -1) length = u_strlen(s);
    typedef ArrayReader<fetchUTF16> Reader;
    setArray(iter, s, length, Reader::current, Reader::next, Reader::previous);
}

void uiter_setUTF16BE(UCharIterator* iter, const char* s, int32_t length) {
    if (iter == nullptr) return;
    int32_t units;
    if (s == nullptr || length < -1) {
        units = 0;
    } else if (length == -1) {
        // The terminator is a whole unit of two zero bytes. Testing both matters because a unit
        // such as 00 41 also starts with a zero byte.
        units = 0;
        while (s[2 * int64_t(units)] != 0 || s[2 * int64_t(units) + 1] != 0) ++units;
    } else {
        // The length is given in bytes, and an odd last byte is ignored: 5 bytes make 2 units.
        units = length / 2;
    }
    typedef ArrayReader<fetchUTF16BE> Reader;
    setArray(iter, s, units, Reader::current, Reader::next, Reader::previous);
}

void uiter_setUTF8(UCharIterator* iter, const char* s, int32_t length) {
    if (iter == nullptr) return;
    if (s == nullptr || length < -1) length = 0;
    else if (length == -1) length = int32_t(strlen(s));
    iter->context = s;
    // The limit is in bytes for this kind, while index and length count UTF-16 units.
    iter->limit = length;
    iter->start = 0;
    iter->index = 0;
    // The unit count of an empty text is known at once; otherwise -1 puts the scan off until
    // utf8Length is called.
    iter->length = length == 0 ? 0 : -1;
    iter->reservedField = 0;
    iter->getIndex = utf8GetIndex;
    iter->move = utf8Move;
    iter->hasNext = utf8HasNext;
    iter->hasPrevious = utf8HasPrevious;
    iter->current = utf8Current;
    iter->next = utf8Next;
    iter->previous = utf8Previous;
    iter->getState = utf8GetState;
    iter->setState = utf8SetState;
}

void uiter_setReplaceable(UCharIterator* iter, const Replaceable* rep) {
    if (iter == nullptr) return;
    if (rep == nullptr) {
        uiter_setString(iter, nullptr, 0);
        return;
    }
    typedef ArrayReader<fetchReplaceable> Reader;
    // The length is read once, here. If the text changes length afterwards, the iterator has to be
    // set again.
    setArray(iter, rep, rep->length(), Reader::current, Reader::next, Reader::previous);
}

void uiter_setCharacterIterator(UCharIterator* iter, CharacterIterator* charIter) {
    if (iter == nullptr) return;
    if (charIter == nullptr) {
        uiter_setString(iter, nullptr, 0);
        return;
    }
    // The wrapped object is used in place, so it has to outlive the iterator, and moving one moves
    // the other.
    iter->context = charIter;
    iter->length = charIter->getLength();
    iter->start = charIter->startIndex();
    // Iteration begins wherever charIter stands. The installed functions do not update these
    // fields, so after a move they no longer give the current position.
    iter->index = charIter->getIndex();
    iter->limit = charIter->endIndex();
    iter->reservedField = 0;
    iter->getIndex = charIterGetIndex;
    iter->move = charIterMove;
    iter->hasNext = charIterHasNext;
    iter->hasPrevious = charIterHasPrevious;
    iter->current = charIterCurrent;
    iter->next = charIterNext;
    iter->previous = charIterPrevious;
    iter->getState = charIterGetState;
    iter->setState = charIterSetState;
}
