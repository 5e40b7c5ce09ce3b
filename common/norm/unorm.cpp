// The C functions of normalisation: thin wrappers that check arguments, alias the caller's text as
// a read-only UnicodeString, call the Normalizer2 instance and finish through the buffer rules of
// UnicodeString::extract (ustring.h).
#include "unorm.h"

#include "normalizer2.h"
#include "normimpl.h"
#include "ustring.h"

using orv::Normalizer2;
using orv::Normalizer2Factory;
using orv::UnicodeString;

namespace {

// The C handle is the C++ object's own address under another type, with no wrapper in between. A
// null pointer converts to null, so the callers test for it before calling a member.
inline const Normalizer2* fromC(const UNormalizer2* n) { return reinterpret_cast<const Normalizer2*>(n); }
inline const UNormalizer2* toC(const Normalizer2* n) { return reinterpret_cast<const UNormalizer2*>(n); }

// Resolves the length of a text argument (-1: NUL-terminated); false with
// U_ERR_ILLEGAL_ARGUMENT for a NULL text with a non-zero length or a length below -1.
bool textLength(const UChar* s, int32_t& length, UErrorCode* status) {
    // The test runs before u_strlen, so NULL with -1 is rejected instead of being scanned. NULL
    // with 0 passes and stands for empty text.
    if (length < -1 || (s == nullptr && length != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    // The resolved length goes back through the reference. Callers need it afterwards for the
    // overlap test and for the alias they build.
    if (length == -1) length = u_strlen(s);
    return true;
}

// Compares the half-open ranges [a, a + aLength) and [b, b + bLength). With a at unit 0 of length
// 4 and b at unit 4, the test 4 < 4 fails, so touching ranges do not overlap. An empty range, such
// as a preflight capacity of 0, overlaps nothing.
bool overlaps(const UChar* a, int32_t aLength, const UChar* b, int32_t bLength) {
    if (a == nullptr || b == nullptr || aLength <= 0 || bLength <= 0) return false;
    return a < b + bLength && b < a + aLength;
}

int32_t normalizeToBuffer(const Normalizer2* n2, const UChar* src, int32_t length, UChar* dest, int32_t capacity,
                          UErrorCode* status) {
    if (!textLength(src, length, status) || !u_checkOutputBuffer(dest, capacity, status)) return 0;
    // This must follow textLength, because a length still at -1 would count as an empty range. The
    // whole capacity of dest is compared, not just the part the result will fill.
    if (overlaps(src, length, dest, capacity)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UnicodeString result;
    n2->normalize(UnicodeString(FALSE, src, length), result, *status);
    if (U_FAILURE(*status)) return 0;
    return result.extract(dest, capacity, *status);
}

// Finds the instance for a mode and refuses options. The mode is looked up first and options are
// tested only when that succeeded, so the status set by a bad mode is not overwritten. Callers
// need only test the result for null.
const Normalizer2* olderMode(UNormalizationMode mode, int32_t options, UErrorCode* status) {
    const Normalizer2* n2 = Normalizer2Factory::getInstance(mode, *status);
    if (n2 != nullptr && options != 0) {
        *status = U_ERR_UNSUPPORTED;
        return nullptr;
    }
    return n2;
}

// first (a buffer of capacity units holding firstLength of them) := first + second, normalised
// across the junction (second normalised too when doNormalize).
int32_t joinInBuffer(const Normalizer2* n2, UChar* first, int32_t firstLength, int32_t capacity, const UChar* second,
                     int32_t secondLength, bool doNormalize, UErrorCode* status) {
    // The capacity is checked first because the scan for a NUL below trusts it as the limit of
    // what may be read.
    if (!u_checkOutputBuffer(first, capacity, status)) return 0;
    if (firstLength == -1) {
        // The text must end inside the buffer; a buffer without a NUL is not text.
        firstLength = 0;
        while (firstLength < capacity && first[firstLength] != 0) ++firstLength;
        // With capacity 4 and the units a, b, NUL the scan stops at 2. Without a NUL it reaches 4
        // and fails. Capacity 0 with length -1 fails too, since 0 == 0. An explicit firstLength
        // equal to capacity is accepted, as no terminator is needed then.
        if (firstLength == capacity) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return 0;
        }
    } else if (firstLength < -1 || firstLength > capacity) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (!textLength(second, secondLength, status)) return 0;
    // The whole buffer counts, not only its firstLength units, because the joined text is written
    // back over it. A second text stored in the unused end of first is therefore refused.
    if (overlaps(first, capacity, second, secondLength)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UnicodeString result(first, firstLength);
    UnicodeString tail(FALSE, second, secondLength);
    if (doNormalize) {
        n2->normalizeSecondAndAppend(result, tail, *status);
    } else {
        // Only the junction is handled on this path, so the caller must pass a second text that is
        // already normalised.
        n2->append(result, tail, *status);
    }
    if (U_FAILURE(*status)) return 0;
    return result.extract(first, capacity, *status);
}

// Keeps "no decomposition" (-1, with dest and status left alone) apart from a found one, whose
// length comes from extract.
int32_t decompositionToBuffer(UBool found, const UnicodeString& d, UChar* dest, int32_t capacity,
                              UErrorCode* status) {
    if (!found) return -1;
    return d.extract(dest, capacity, *status);
}

}  // namespace

// ---- older functions ----------------------------------------------------------------------------

ORV_CAPI int32_t unorm_normalize(const UChar* src, int32_t length, UNormalizationMode mode, int32_t options,
                                 UChar* dest, int32_t capacity, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    const Normalizer2* n2 = olderMode(mode, options, status);
    if (n2 == nullptr) return 0;
    return normalizeToBuffer(n2, src, length, dest, capacity, status);
}

ORV_CAPI UNormalizationCheckResult unorm_quickCheckWithOptions(const UChar* src, int32_t length,
                                                               UNormalizationMode mode, int32_t options,
                                                               UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return UNORM_MAYBE;
    const Normalizer2* n2 = olderMode(mode, options, status);
    // The short circuit keeps the first error: when olderMode has failed, textLength does not run
    // and cannot replace its status.
    if (n2 == nullptr || !textLength(src, length, status)) return UNORM_MAYBE;
    return n2->quickCheck(UnicodeString(FALSE, src, length), *status);
}

ORV_CAPI UNormalizationCheckResult unorm_quickCheck(const UChar* src, int32_t length, UNormalizationMode mode,
                                                    UErrorCode* status) {
    // Status is not tested here because the function called tests it before doing anything else.
    return unorm_quickCheckWithOptions(src, length, mode, 0, status);
}

ORV_CAPI UBool unorm_isNormalizedWithOptions(const UChar* src, int32_t length, UNormalizationMode mode,
                                             int32_t options, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return FALSE;
    const Normalizer2* n2 = olderMode(mode, options, status);
    if (n2 == nullptr || !textLength(src, length, status)) return FALSE;
    return n2->isNormalized(UnicodeString(FALSE, src, length), *status);
}

ORV_CAPI UBool unorm_isNormalized(const UChar* src, int32_t length, UNormalizationMode mode, UErrorCode* status) {
    return unorm_isNormalizedWithOptions(src, length, mode, 0, status);
}

ORV_CAPI int32_t unorm_concatenate(const UChar* left, int32_t leftLength, const UChar* right, int32_t rightLength,
                                   UChar* dest, int32_t capacity, UNormalizationMode mode, int32_t options,
                                   UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    const Normalizer2* n2 = olderMode(mode, options, status);
    if (n2 == nullptr || !textLength(left, leftLength, status) || !textLength(right, rightLength, status) ||
        !u_checkOutputBuffer(dest, capacity, status)) {
        return 0;
    }
    // Only dest is compared with the two inputs. left and right are not compared with each other,
    // so the same text may be passed for both.
    if (overlaps(left, leftLength, dest, capacity) || overlaps(right, rightLength, dest, capacity)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // left enters the result as it stands, and the call below normalises only right and the
    // junction.
    UnicodeString result(left, leftLength);
    n2->normalizeSecondAndAppend(result, UnicodeString(FALSE, right, rightLength), *status);
    if (U_FAILURE(*status)) return 0;
    return result.extract(dest, capacity, *status);
}

// ---- Normalizer2 ------------------------------------------------------------------------------

ORV_CAPI const UNormalizer2* unorm2_getNFCInstance(UErrorCode* status) {
    // A null status cannot be bound to the C++ reference, so it is answered here. A status that
    // already holds a failure is passed on to the getter. The getters that follow work the same
    // way.
    return status == nullptr ? nullptr : toC(Normalizer2::getNFCInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getNFDInstance(UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getNFDInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getNFKCInstance(UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getNFKCInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getNFKDInstance(UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getNFKDInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getNFKCCasefoldInstance(UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getNFKCCasefoldInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getInstance(const char* packageName, const char* name, UNormalization2Mode mode,
                                                UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getInstance(packageName, name, mode, *status));
}

// Returns from the function that uses it, with neutral as that function's result. Status is tested
// before the handle because a null handle is reported through it. The expansion is a run of plain
// if statements, which is why its uses carry no semicolon.
#define CHECK_NORM2(n2, status, neutral)                         \
    if ((status) == nullptr || U_FAILURE(*(status))) return neutral; \
    if ((n2) == nullptr) {                                         \
        *(status) = U_ERR_ILLEGAL_ARGUMENT;                        \
        return neutral;                                            \
    }

ORV_CAPI int32_t unorm2_normalize(const UNormalizer2* norm2, const UChar* src, int32_t length, UChar* dest,
                                  int32_t capacity, UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    return normalizeToBuffer(fromC(norm2), src, length, dest, capacity, status);
}

ORV_CAPI int32_t unorm2_normalizeSecondAndAppend(const UNormalizer2* norm2, UChar* first, int32_t firstLength,
                                                 int32_t firstCapacity, const UChar* second, int32_t secondLength,
                                                 UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    return joinInBuffer(fromC(norm2), first, firstLength, firstCapacity, second, secondLength, true, status);
}

ORV_CAPI int32_t unorm2_append(const UNormalizer2* norm2, UChar* first, int32_t firstLength, int32_t firstCapacity,
                               const UChar* second, int32_t secondLength, UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    return joinInBuffer(fromC(norm2), first, firstLength, firstCapacity, second, secondLength, false, status);
}

ORV_CAPI int32_t unorm2_getDecomposition(const UNormalizer2* norm2, UChar32 c, UChar* dest, int32_t capacity,
                                         UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    if (!u_checkOutputBuffer(dest, capacity, status)) return 0;
    UnicodeString d;
    // d is passed by reference and filled by the call in the first argument, so the helper sees
    // the decomposition when its body runs. The buffer was checked before this, so a bad buffer is
    // reported even for a character without a decomposition.
    return decompositionToBuffer(fromC(norm2)->getDecomposition(c, d), d, dest, capacity, status);
}

ORV_CAPI int32_t unorm2_getRawDecomposition(const UNormalizer2* norm2, UChar32 c, UChar* dest, int32_t capacity,
                                            UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    if (!u_checkOutputBuffer(dest, capacity, status)) return 0;
    UnicodeString d;
    return decompositionToBuffer(fromC(norm2)->getRawDecomposition(c, d), d, dest, capacity, status);
}

ORV_CAPI UChar32 unorm2_composePair(const UNormalizer2* norm2, UChar32 a, UChar32 b) {
    // There is no status to report through, so a null handle gives the same answer as a pair that
    // does not compose.
    return norm2 == nullptr ? U_SENTINEL : fromC(norm2)->composePair(a, b);
}

ORV_CAPI uint8_t unorm2_getCombiningClass(const UNormalizer2* norm2, UChar32 c) {
    return norm2 == nullptr ? 0 : fromC(norm2)->getCombiningClass(c);
}

ORV_CAPI UBool unorm2_isNormalized(const UNormalizer2* norm2, const UChar* s, int32_t length, UErrorCode* status) {
    CHECK_NORM2(norm2, status, FALSE)
    if (!textLength(s, length, status)) return FALSE;
    return fromC(norm2)->isNormalized(UnicodeString(FALSE, s, length), *status);
}

ORV_CAPI UNormalizationCheckResult unorm2_quickCheck(const UNormalizer2* norm2, const UChar* s, int32_t length,
                                                     UErrorCode* status) {
    CHECK_NORM2(norm2, status, UNORM_MAYBE)
    if (!textLength(s, length, status)) return UNORM_MAYBE;
    return fromC(norm2)->quickCheck(UnicodeString(FALSE, s, length), *status);
}

ORV_CAPI int32_t unorm2_spanQuickCheckYes(const UNormalizer2* norm2, const UChar* s, int32_t length,
                                          UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    if (!textLength(s, length, status)) return 0;
    // A result of 0 can mean a failure or text whose very start is in doubt, so the caller has to
    // read status to tell them apart.
    return fromC(norm2)->spanQuickCheckYes(UnicodeString(FALSE, s, length), *status);
}

ORV_CAPI UBool unorm2_hasBoundaryBefore(const UNormalizer2* norm2, UChar32 c) {
    // A null handle gives false here and in the two functions below, since none of them has a
    // status.
    return norm2 != nullptr && fromC(norm2)->hasBoundaryBefore(c);
}
ORV_CAPI UBool unorm2_hasBoundaryAfter(const UNormalizer2* norm2, UChar32 c) {
    return norm2 != nullptr && fromC(norm2)->hasBoundaryAfter(c);
}
ORV_CAPI UBool unorm2_isInert(const UNormalizer2* norm2, UChar32 c) {
    return norm2 != nullptr && fromC(norm2)->isInert(c);
}

// ---- FCD table ------------------------------------------------------------------------------

ORV_CAPI const uint16_t* unorm_getFCDTrieIndex(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    // The caller gets the shared table itself, so there is nothing to release.
    return orv::gFCDTrie;
}

// ---- normalising iterators --------------------------------------------------------------------
//
// The iterator holds one chunk: the normalised form of a run of source units that starts and
// ends at normalisation boundaries, so that chunks normalise independently and their
// concatenation is the normalised text whatever the chunking. Reading forwards, source units are
// gathered a few hundred at a time into a pending buffer and carved into chunks: the longest
// prefix that normalisation leaves unchanged becomes one chunk, a segment that changes becomes a
// chunk of its own. Unchanged chunks correspond unit for unit to the source, so every position in
// them has a source state; a changed chunk has states only at its ends. Reading backwards, the
// gathered run becomes one chunk.
//
// The source iterator stands at the chunk's start, or after the chunk and the pending units.

struct UNormIterator {};

namespace {

// A threshold, not a maximum: once this many units are read, the next boundary ends the run, and
// text without boundaries makes a longer one. It also sizes the local array in gather.
const int32_t kChunkUnits = 256;

// Holds a window on the source: chunk_ is what the caller reads, pos_ is the place in it, and
// srcLength_ and pending_ say how far the source has moved past the chunk's start. The source's
// position must match srcAtLimit_ whenever a method returns, because later moves are relative.
// While srcAtLimit_ is false, pending_ is empty.
class NormIterator : public orv::UMemory {
public:
    // The callbacks get back to the object through this pointer, so the object must stay at the
    // address where it was constructed.
    explicit NormIterator(bool allocated) : allocated_(allocated) { api_.context = this; }

    UCharIterator* set(UCharIterator* src, const Normalizer2* n2) {
        src_ = src;
        n2_ = n2;
        // Needs src_ in place, since it moves the source. It also drops any chunk left from an
        // earlier source, and the cached length is reset next for the same reason.
        toStart();
        totalLength_ = -1;
        api_.length = api_.start = api_.index = api_.limit = api_.reservedField = 0;
        api_.getIndex = getIndexFn;
        api_.move = moveFn;
        api_.hasNext = hasNextFn;
        api_.hasPrevious = hasPreviousFn;
        api_.current = currentFn;
        api_.next = nextFn;
        api_.previous = previousFn;
        // State functions are offered only when the source has both of them. Otherwise both
        // pointers are null, as a state here is a state of the source.
        bool states = src->getState != nullptr && src->setState != nullptr;
        api_.getState = states ? getStateFn : nullptr;
        api_.setState = states ? setStateFn : nullptr;
        return &api_;
    }

    bool allocated() const { return allocated_; }

private:
    static NormIterator* self(const UCharIterator* iter) {
        return static_cast<NormIterator*>(const_cast<void*>(iter->context));
    }

    // Where the source stands relative to the chunk's start.
    int32_t sourceOffset() const { return srcAtLimit_ ? srcLength_ + pending_.length() : 0; }

    void sourceToStart() {
        if (srcAtLimit_) {
            // The distance has to be taken before pending_ is emptied, because it includes those
            // units. With srcLength_ 3 and 40 pending units the source goes back 43. The dropped
            // units are read again if reading turns forwards.
            src_->move(src_, -sourceOffset(), UITER_CURRENT);
            pending_.remove();
            srcAtLimit_ = false;
        }
    }
    void sourceToLimit() {
        if (!srcAtLimit_) {
            src_->move(src_, srcLength_, UITER_CURRENT);
            srcAtLimit_ = true;
        }
    }

    // Leaves an empty window where the source stands. Start and limit coincide there, so
    // srcAtLimit_ may be true without a move. chunkIndex_ is left to the caller, which knows
    // whether the new position is 0, the total length or unknown.
    void clearChunk() {
        chunk_.remove();
        pending_.remove();
        pos_ = srcLength_ = 0;
        srcAtLimit_ = passthrough_ = true;
    }

    // chunk_ := normalised units (delivered as they are when memory runs out).
    void setChunk(const UnicodeString& units) {
        // The reading functions have no status parameter, so the failure stays local.
        UErrorCode status = U_OK;
        n2_->normalize(units, chunk_, status);
        if (U_FAILURE(status)) chunk_ = units;
        // Equality of content decides this, so a segment that was only suspected of changing still
        // offers a state at each position. The two lengths can differ: in NFC, A followed by
        // U+030A gives one unit in chunk_ and a srcLength_ of 2.
        passthrough_ = chunk_ == units;
        srcLength_ = units.length();
    }

    // Reads source code points into pending_ up to a boundary after at least kChunkUnits units.
    // (Units go through a local array: appending them one by one to the string cost more than
    // everything else the iterator does.)
    void gather() {
        UChar units[kChunkUnits];
        int32_t n = 0, before = pending_.length();
        for (UChar32 c; (c = uiter_next32(src_)) >= 0;) {
            // c is put back because it begins the next run. The run thus ends at a boundary and
            // can be normalised without its neighbour.
            if (pending_.length() + n >= kChunkUnits && n2_->hasBoundaryBefore(c)) {
                uiter_previous32(src_);
                break;
            }
            // A code point may take two units. At n = 254 both still fit in the 256, while at 255
            // they would not, so the array is emptied into pending_ first.
            if (n > kChunkUnits - 2) {
                pending_.append(units, n);
                n = 0;
            }
            U16_APPEND_UNSAFE(units, n, c);
        }
        pending_.append(units, n);
        gathered_ += pending_.length() - before;
    }

    // The chunk after this one; false (nothing changed) at the end of the text.
    bool loadNext() {
        sourceToLimit();
        // Units left from the last run are used up before the source is read again.
        if (pending_.isEmpty()) gather();
        if (pending_.isEmpty()) return false;
        // Adds the length of the chunk being left, so it must come before chunk_ is replaced. It
        // also comes after the return at the end of the text, which keeps the last chunk and its
        // index intact. An unknown index stays -1.
        if (chunkIndex_ >= 0) chunkIndex_ += chunk_.length();
        UErrorCode status = U_OK;
        int32_t span = n2_->spanQuickCheckYes(pending_, status);
        if (span > 0) {
            chunk_.setTo(pending_, 0, span);
            passthrough_ = true;
            srcLength_ = span;
        } else {
            // One segment that normalisation changes (or may change).
            int32_t end = U16_LENGTH(pending_.char32At(0));
            // The first code point is taken without a test, so each pass consumes something. For
            // A, U+030A, B in NFC, end starts at 1, grows to 2 because U+030A has no boundary
            // before it, and stops at B, which stays pending.
            while (end < pending_.length() && !n2_->hasBoundaryBefore(pending_.char32At(end))) {
                end += U16_LENGTH(pending_.char32At(end));
            }
            setChunk(UnicodeString(pending_, 0, end));
        }
        // The source has not moved. The new srcLength_ plus what remains in pending_ is again its
        // distance from the new chunk's start.
        pending_.remove(0, srcLength_);
        pos_ = 0;
        return true;
    }

    // The chunk before this one; false (nothing changed) at the start of the text.
    bool loadPrevious() {
        sourceToStart();
        UnicodeString reversed;
        UChar32 c;
        while ((c = uiter_previous32(src_)) >= 0) {
            if (c > 0xFFFF) {
                // The trail goes in first because the string is later turned round unit by unit,
                // which puts the pair back in order.
                reversed.append(U16_TRAIL(c));
                reversed.append(U16_LEAD(c));
            } else {
                reversed.append((UChar)c);
            }
            // Unlike in gather, c belongs to this chunk, so the boundary before it is the chunk's
            // start and the source already stands there.
            if (reversed.length() >= kChunkUnits && n2_->hasBoundaryBefore(c)) break;
        }
        if (reversed.isEmpty()) return false;
        UnicodeString units;
        for (int32_t i = reversed.length(); i > 0;) units.append(reversed.charAt(--i));
        setChunk(units);
        // Subtracts the length of the new chunk, so it follows setChunk, whereas loadNext adds the
        // length of the old one. From index 300, a chunk of 256 units starts at 44.
        if (chunkIndex_ >= 0) chunkIndex_ -= chunk_.length();
        pos_ = chunk_.length();
        return true;
    }

    UChar32 current() {
        if (pos_ < chunk_.length()) return chunk_.charAt(pos_);
        // Loading does not change the reported index: the end of the old chunk and position 0 of
        // the new one are the same place.
        return loadNext() ? chunk_.charAt(0) : U_SENTINEL;
    }
    UChar32 next() {
        if (pos_ >= chunk_.length() && !loadNext()) return U_SENTINEL;
        return chunk_.charAt(pos_++);
    }
    UChar32 previous() {
        if (pos_ == 0 && !loadPrevious()) return U_SENTINEL;
        return chunk_.charAt(--pos_);
    }

    // Moves by normalised units, a chunk's share at a time. From position 250 in a chunk of 256, a
    // delta of 10 uses 6 here and 4 in the next chunk. At either end of the text it stops quietly,
    // so the caller learns the real position from the index.
    void step(int32_t delta) {
        while (delta > 0) {
            if (pos_ >= chunk_.length() && !loadNext()) return;
            int32_t n = chunk_.length() - pos_ < delta ? chunk_.length() - pos_ : delta;
            pos_ += n;
            delta -= n;
        }
        while (delta < 0) {
            if (pos_ == 0 && !loadPrevious()) return;
            int32_t n = pos_ < -delta ? pos_ : -delta;
            pos_ -= n;
            delta += n;
        }
    }

    void toStart() {
        src_->move(src_, 0, UITER_START);
        clearChunk();
        chunkIndex_ = 0;
    }

    // The normalised length, by reading to the end once and coming back; -1 while the
    // current index is unknown.
    int32_t totalLength() {
        // A length learnt once is kept until the next set, even while the current index is
        // unknown.
        if (totalLength_ >= 0 || chunkIndex_ < 0) return totalLength_;
        UnicodeString chunk(chunk_), pending;
        int32_t pos = pos_, srcLength = srcLength_;
        int64_t chunkIndex = chunkIndex_;
        bool passthrough = passthrough_;
        // Done before pending_ is saved, so the saved fields describe a source standing after the
        // chunk. That is why srcAtLimit_ is restored as true whatever it was on entry.
        sourceToLimit();
        pending = pending_;
        // Counts only the look ahead. Units already pending were passed by the source before this
        // point and must not be part of the move back.
        gathered_ = 0;
        while (loadNext()) {
        }
        // The failed loadNext left the last chunk in place, so its start plus its length is the
        // total.
        totalLength_ = (int32_t)(chunkIndex_ + chunk_.length());
        src_->move(src_, (int32_t)-gathered_, UITER_CURRENT);
        chunk_ = chunk;
        pending_ = pending;
        pos_ = pos;
        srcLength_ = srcLength;
        chunkIndex_ = chunkIndex;
        passthrough_ = passthrough;
        srcAtLimit_ = true;
        return totalLength_;
    }

    int32_t index(UCharIteratorOrigin origin) {
        switch (origin) {
        case UITER_ZERO:
        case UITER_START:
            return 0;
        case UITER_CURRENT:
            return chunkIndex_ >= 0 ? (int32_t)(chunkIndex_ + pos_) : UITER_UNKNOWN_INDEX;
        case UITER_LIMIT:
        case UITER_LENGTH: {
            int32_t total = totalLength();
            return total >= 0 ? total : UITER_UNKNOWN_INDEX;
        }
        }
        return -1;
    }

    int32_t move(int32_t delta, UCharIteratorOrigin origin) {
        switch (origin) {
        case UITER_ZERO:
        case UITER_START:
            toStart();
            break;
        case UITER_CURRENT:
            break;
        case UITER_LIMIT:
        case UITER_LENGTH: {
            // Taken before the source jumps to its limit, because the count starts from the
            // current chunk. If it is -1, the move still takes place but the index stays unknown.
            int32_t total = totalLength();
            src_->move(src_, 0, UITER_LIMIT);
            clearChunk();
            chunkIndex_ = total;
            break;
        }
        default:
            // An unknown origin leaves before step, so the position does not change.
            return -1;
        }
        step(delta);
        return index(UITER_CURRENT);
    }

    uint32_t state() {
        int32_t offset;  // of the position in the chunk's source units
        if (pos_ == 0) {
            offset = 0;
        } else if (pos_ == chunk_.length()) {
            // The ends are tested before passthrough_ because a changed chunk has a different
            // length from its source: for one unit made from two, position 1 corresponds to source
            // offset 2.
            offset = srcLength_;
        } else if (passthrough_) {
            offset = pos_;
        } else {
            return UITER_NO_STATE;
        }
        int32_t at = sourceOffset();
        // The source is moved only to ask for its state, then moved back by the same distance so
        // that srcAtLimit_ and pending_ stay true. With srcLength_ 10, 30 pending units and
        // position 4, it goes back 36 and forward 36.
        src_->move(src_, offset - at, UITER_CURRENT);
        uint32_t s = src_->getState(src_);
        src_->move(src_, at - offset, UITER_CURRENT);
        return s;
    }

    void setState(uint32_t state, UErrorCode* status) {
        if (status == nullptr || U_FAILURE(*status)) return;
        src_->setState(src_, state, status);
        if (U_FAILURE(*status)) return;
        // Cleared only after the source has accepted the state, so a refused one leaves the
        // current chunk in place. A source state does not tell how many normalised units come
        // before it, hence the unknown index.
        clearChunk();
        chunkIndex_ = -1;
    }

    static int32_t getIndexFn(UCharIterator* iter, UCharIteratorOrigin origin) { return self(iter)->index(origin); }
    static int32_t moveFn(UCharIterator* iter, int32_t delta, UCharIteratorOrigin origin) {
        return self(iter)->move(delta, origin);
    }
    static UBool hasNextFn(UCharIterator* iter) {
        NormIterator* n = self(iter);
        if (n->pos_ < n->chunk_.length() || !n->pending_.isEmpty()) return TRUE;
        // The source may stand at the chunk's start, where its own hasNext would answer for units
        // that have already been delivered.
        n->sourceToLimit();
        return n->src_->hasNext(n->src_);
    }
    static UBool hasPreviousFn(UCharIterator* iter) {
        NormIterator* n = self(iter);
        if (n->pos_ > 0) return TRUE;
        // Any units read ahead are given up here, since the question concerns what lies before the
        // chunk.
        n->sourceToStart();
        return n->src_->hasPrevious(n->src_);
    }
    static UChar32 currentFn(UCharIterator* iter) { return self(iter)->current(); }
    static UChar32 nextFn(UCharIterator* iter) { return self(iter)->next(); }
    static UChar32 previousFn(UCharIterator* iter) { return self(iter)->previous(); }
    static uint32_t getStateFn(const UCharIterator* iter) { return self(iter)->state(); }
    static void setStateFn(UCharIterator* iter, uint32_t state, UErrorCode* status) {
        self(iter)->setState(state, status);
    }

    // This is the iterator handed to the caller, so the pointer lives no longer than this object.
    UCharIterator api_ = {};
    UCharIterator* src_ = nullptr;
    const Normalizer2* n2_ = nullptr;
    UnicodeString chunk_;    // normalised form of the source units [chunk start, + srcLength_)
    UnicodeString pending_;  // source units read after the chunk (reading forwards)
    int32_t pos_ = 0;        // in chunk_
    // Counts source units, so it can differ from chunk_.length(). Moves of the source use this
    // value, and the normalised index uses the other.
    int32_t srcLength_ = 0;
    bool srcAtLimit_ = true;   // the source stands after the chunk and pending_, else at the chunk start
    bool passthrough_ = true;  // chunk_ equals its source units
    int64_t chunkIndex_ = 0;   // normalised index of chunk_[0]; -1 unknown
    int64_t gathered_ = 0;     // source units gathered, for coming back after a look ahead
    int32_t totalLength_ = -1;
    bool allocated_;
};

// Breaks the build if a new member makes the object outgrow the memory size promised to callers.
static_assert(sizeof(NormIterator) <= UNORM_ITER_SIZE, "UNORM_ITER_SIZE too small");

inline NormIterator* fromC(UNormIterator* uni) { return reinterpret_cast<NormIterator*>(uni); }

}  // namespace

ORV_CAPI UNormIterator* unorm_openIter(void* stackMem, int32_t stackMemSize, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    NormIterator* it;
    // Memory that is absent, too small or misaligned is not an error: the object goes on the heap
    // instead, and allocated_ records which way it must be released.
    if (stackMem != nullptr && stackMemSize >= (int32_t)sizeof(NormIterator) &&
        reinterpret_cast<uintptr_t>(stackMem) % alignof(NormIterator) == 0) {
        it = new (stackMem) NormIterator(false);
    } else {
        it = new NormIterator(true);
        if (it == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
    }
    return reinterpret_cast<UNormIterator*>(it);
}

ORV_CAPI void unorm_closeIter(UNormIterator* uni) {
    if (uni == nullptr) return;
    NormIterator* it = fromC(uni);
    if (it->allocated()) {
        delete it;
    } else {
        // The memory belongs to the caller, but the strings inside may own storage, so the
        // destructor still has to run.
        it->~NormIterator();
    }
}

ORV_CAPI UCharIterator* unorm_setIter(UNormIterator* uni, UCharIterator* iter, UNormalizationMode mode,
                                      UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (uni == nullptr || iter == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const Normalizer2* n2 = Normalizer2Factory::getInstance(mode, *status);
    // Nothing in the iterator has been touched yet, so after a failed call it still reads its
    // previous source.
    if (n2 == nullptr) return nullptr;
    return fromC(uni)->set(iter, n2);
}
