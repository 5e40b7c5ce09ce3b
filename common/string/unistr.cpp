// UnicodeString storage, construction, assignment, buffers and editing. The storage model
// is described in unistr.h; every edit funnels through doReplace, which is the only place
// that moves units, and ensureCapacity, the only place that allocates.
#include "unistr.h"

#include <string.h>

#include "uinvchar.h"
#include "ustr_imp.h"
#include "ustring.h"

// Stores UTF-16 text in an inline array, an owned heap block or a caller's array, as fFlags says,
// and implements construction, editing, comparison and search on top of that. Public overloads
// mostly pin their indexes and pass on to a few workers such as doReplace, doCompare and
// doIndexOf. A failed allocation turns the string bogus instead of reporting a status, so callers
// test for that after an edit. Between getBuffer(minCapacity) and releaseBuffer the string is open
// and the edits leave it alone.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(UnicodeString)

Replaceable::~Replaceable() {}
UBool Replaceable::hasMetaData() const { return TRUE; }
Replaceable* Replaceable::clone() const { return nullptr; }

namespace {

// For ranges that do not overlap. The test on n keeps a null src with no units away from memcpy.
inline void copyUnits(UChar* dst, const UChar* src, int32_t n) {
    if (n > 0) memcpy(dst, src, size_t(n) * sizeof(UChar));
}
// Unlike copyUnits, this one allows overlap, which shifting text inside one buffer needs.
inline void moveUnits(UChar* dst, const UChar* src, int32_t n) {
    if (n > 0 && dst != src) memmove(dst, src, size_t(n) * sizeof(UChar));
}

// White_Space (PropList.txt) plus the C0 controls; keep in sync with the trim test, which
// re-reads PropList.txt.
inline bool isTrimmable(UChar c) {
    // The characters accepted here are all single units outside the surrogate range, so trim can
    // test unit by unit without splitting a pair. The first two tests settle ASCII quickly.
    if (c <= 0x20) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 ||
           c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// The units of code point c, or 0 when c is not one.
inline int32_t encode(UChar32 c, UChar units[2]) {
    // The unsigned comparison sends negative values to the final return 0. A surrogate code point
    // passes as one unit; U+1F600 gives the two units D83D DE00.
    if (uint32_t(c) <= 0xffff) {
        units[0] = UChar(c);
        return 1;
    }
    if (uint32_t(c) <= 0x10ffff) {
        units[0] = U16_LEAD(c);
        units[1] = U16_TRAIL(c);
        return 2;
    }
    return 0;
}

}  // namespace

// ---- storage ----

void UnicodeString::releaseStorage() {
    // Only heap storage belongs to the string; inline and aliased arrays are left alone. fArray
    // and the flags are stale afterwards, so a caller that keeps the object alive has to set them
    // again.
    if (fFlags & kOwnsHeap) {
        uprv_free(fArray);
    }
}

// Drops the text and enters the failure state. kUsingStack stays set along with kBogus so that
// moveFrom points the receiving object at its own inline array and not at this one's.
void UnicodeString::setToBogus() {
    releaseStorage();
    fArray = fStack;
    fLength = 0;
    fCapacity = 0;
    fFlags = kUsingStack | kBogus;
}

// Makes fArray writable with room for minCapacity units, carrying over the first keep units;
// fLength is left to the caller. A bogus or open string is refused unchanged, while a bad size or
// a failed allocation makes the string bogus. After success fArray may have moved, so pointers
// taken earlier must not be used.
UBool UnicodeString::ensureCapacity(int32_t minCapacity, int32_t keep, UBool grow) {
    if (!isWritable()) {
        return FALSE;
    }
    if (minCapacity < 0 || minCapacity > kMaxCapacity) {
        setToBogus();
        return FALSE;
    }
    // A read-only alias fails this test whatever its capacity, which is what makes the first write
    // copy the text. A writable alias with enough room stays in the caller's array.
    if ((fFlags & kReadonlyAlias) == 0 && fCapacity >= minCapacity) {
        return TRUE;
    }
    int32_t newCapacity = minCapacity;
    if (grow) {
        // Adds a quarter plus 16 units so that repeated appends do not allocate each time: a
        // request for 100 becomes 100 + 25 + 16 = 141. The sum is made in 64 bits and then capped.
        int64_t wanted = int64_t(minCapacity) + minCapacity / 4 + 16;
        newCapacity = wanted > kMaxCapacity ? kMaxCapacity : int32_t(wanted);
    }
    if (newCapacity <= kStackCapacity) {
        // Only reached from an alias (own storage of this size would have been enough).
        moveUnits(fStack, fArray, keep);
        releaseStorage();
        fArray = fStack;
        fCapacity = kStackCapacity;
        fFlags = kUsingStack;
        return TRUE;
    }
    UChar* p;
    // Only an owned block may go to realloc, which carries the old units over by itself. Inline
    // and aliased text needs a new block and an explicit copy.
    if (fFlags & kOwnsHeap) {
        p = static_cast<UChar*>(uprv_realloc(fArray, size_t(newCapacity) * sizeof(UChar)));
    } else {
        p = static_cast<UChar*>(uprv_malloc(size_t(newCapacity) * sizeof(UChar)));
        if (p != nullptr) copyUnits(p, fArray, keep);
    }
    if (p == nullptr) {
        setToBogus();  // frees the old heap buffer, which realloc left in place
        return FALSE;
    }
    fArray = p;
    fCapacity = newCapacity;
    // Plain assignment, so alias and terminated flags from the old storage disappear.
    fFlags = kOwnsHeap;
    return TRUE;
}

void UnicodeString::pinIndex(int32_t& start) const {
    if (start < 0) start = 0;
    else if (start > fLength) start = fLength;
}

// Start is pinned first, so fLength - start cannot overflow, and INT32_MAX can stand for the rest
// of the text: with 10 units and start 7, it becomes 3.
void UnicodeString::pinIndices(int32_t& start, int32_t& length) const {
    pinIndex(start);
    if (length < 0) length = 0;
    else if (length > fLength - start) length = fLength - start;
}

// Replaces length units at start by srcLength units of src. A null src means plain deletion and a
// negative srcLength means NUL-terminated. The source may lie in this string.
UnicodeString& UnicodeString::doReplace(int32_t start, int32_t length, const UChar* src,
                                        int32_t srcLength) {
    if (!isWritable()) {
        return *this;
    }
    pinIndices(start, length);
    if (src == nullptr) srcLength = 0;
    else if (srcLength < 0) srcLength = u_strlen(src);
    // Tested against the whole capacity, not just the text, because growing may free the full
    // block.
    if (ustr_overlaps(src, srcLength, fArray, fCapacity)) {
        // The source is (part of) this string: take a copy before moving anything.
        UnicodeString copy(src, srcLength);
        if (copy.isBogus()) {
            setToBogus();
            return *this;
        }
        // The copy lies in other storage, so this recursion goes one level deep.
        return doReplace(start, length, copy.fArray, copy.fLength);
    }
    const int32_t oldLength = fLength;
    const int64_t newLength = int64_t(oldLength) - length + srcLength;
    if (newLength > kMaxCapacity) {
        setToBogus();
        return *this;
    }
    // Leaving before ensureCapacity keeps a read-only alias an alias when there is nothing to
    // change.
    if (length == 0 && srcLength == 0) {
        return *this;
    }
    // The whole old text is kept first and then shifted in place, so the buffer must hold
    // both the old and the new length.
    const int32_t needed = newLength > oldLength ? int32_t(newLength) : oldLength;
    // Spare room is requested only when the text gets longer; a deletion from an alias gets no
    // more than it needs.
    if (!ensureCapacity(needed, oldLength, newLength > oldLength)) {
        return *this;
    }
    // The tail has to move before the new units are written, or a longer replacement would
    // overwrite it. Replacing 2 units at 1 in abcdef by XYZ moves def from index 3 to index 4 and
    // then fills 1 to 3, giving aXYZdef.
    moveUnits(fArray + start + srcLength, fArray + start + length, oldLength - start - length);
    copyUnits(fArray + start, src, srcLength);
    fLength = int32_t(newLength);
    return *this;
}

// ---- construction ----

UnicodeString::UnicodeString() { initEmpty(); }

// Gives count copies of c and reserves capacity. With a count of 0 or less, or an invalid code
// point, the string is empty and only the reservation is made, as operator+ uses it.
UnicodeString::UnicodeString(int32_t capacity, UChar32 c, int32_t count) {
    initEmpty();
    UChar units[2];
    int32_t n = encode(c, units);
    if (count <= 0 || n == 0) {
        if (capacity > kStackCapacity) ensureCapacity(capacity, 0, FALSE);
        return;
    }
    // Counted in units, so a supplementary code point takes two for each repetition: count 3 gives
    // 6.
    int64_t total = int64_t(count) * n;
    if (total > kMaxCapacity) {
        setToBogus();
        return;
    }
    if (!ensureCapacity(capacity > total ? capacity : int32_t(total), 0, FALSE)) return;
    for (int32_t i = 0; i < total; i += n) {
        fArray[i] = units[0];
        if (n == 2) fArray[i + 1] = units[1];
    }
    fLength = int32_t(total);
}

UnicodeString::UnicodeString(UChar ch) {
    initEmpty();
    fStack[0] = ch;
    fLength = 1;
}

// A value that is not a code point gives an empty string, not a bogus one.
UnicodeString::UnicodeString(UChar32 ch) {
    initEmpty();
    fLength = encode(ch, fStack);
}

UnicodeString::UnicodeString(const UChar* text) {
    initEmpty();
    doReplace(0, 0, text, -1);
}

UnicodeString::UnicodeString(const UChar* text, int32_t textLength) {
    initEmpty();
    // Only -1 has a meaning as a negative length; anything lower is an error and makes the string
    // bogus.
    if (textLength < -1) {
        setToBogus();
        return;
    }
    doReplace(0, 0, text, textLength);
}

UnicodeString::UnicodeString(UBool isTerminated, const UChar* text, int32_t textLength) {
    initEmpty();
    setTo(isTerminated, text, textLength);
}

UnicodeString::UnicodeString(UChar* buffer, int32_t buffLength, int32_t buffCapacity) {
    initEmpty();
    setTo(buffer, buffLength, buffCapacity);
}

UnicodeString::UnicodeString(const char* utf8) {
    initEmpty();
    setToUTF8(utf8, -1);
}

UnicodeString::UnicodeString(const char* utf8, int32_t length) {
    initEmpty();
    setToUTF8(utf8, length);
}

UnicodeString::UnicodeString(const char* src, int32_t length, EInvariant) {
    initEmpty();
    if (src == nullptr) return;
    if (length < -1) {
        setToBogus();
        return;
    }
    if (length < 0) length = int32_t(strlen(src));
    // One unit for each byte, so the byte count is the exact size.
    if (!ensureCapacity(length, 0, FALSE)) return;
    u_charsToUChars(src, fArray, length);
    fLength = length;
}

UnicodeString::UnicodeString(const UnicodeString& that) {
    initEmpty();
    // The alias flag is not tested here, so a short read-only alias is copied too and the new
    // string does not depend on the caller's array. Bogus and open sources go to copyFrom, which
    // makes the new string bogus.
    if (that.fLength <= kStackCapacity && (that.fFlags & (kBogus | kBufferOpen)) == 0) {
        // Most copies are short: straight into the inline buffer.
        copyUnits(fStack, that.fArray, that.fLength);
        fLength = that.fLength;
        return;
    }
    copyFrom(that, FALSE);
}

// No initEmpty is needed, since moveFrom sets every storage field and does not look at the old
// ones.
UnicodeString::UnicodeString(UnicodeString&& that) noexcept { moveFrom(that); }

UnicodeString::UnicodeString(const UnicodeString& that, int32_t srcStart) {
    initEmpty();
    setTo(that, srcStart);
}

UnicodeString::UnicodeString(const UnicodeString& that, int32_t srcStart, int32_t srcLength) {
    initEmpty();
    setTo(that, srcStart, srcLength);
}

UnicodeString::~UnicodeString() { releaseStorage(); }

UnicodeString* UnicodeString::clone() const {
    UnicodeString* c = new UnicodeString(*this);
    // A bogus copy of a string that is not bogus means that copying failed, so null is returned. A
    // bogus original does give a bogus clone.
    if (c != nullptr && c->isBogus() && !isBogus()) {
        delete c;
        return nullptr;
    }
    return c;
}

// Expects a string that is empty and writable, as its callers provide; null input leaves it so.
void UnicodeString::setToUTF8(const char* utf8, int32_t length) {
    if (utf8 == nullptr) return;
    if (length < -1) {
        setToBogus();
        return;
    }
    if (length < 0) length = int32_t(strlen(utf8));
    // UTF-16 never needs more units than UTF-8 has bytes.
    if (!ensureCapacity(length, 0, FALSE)) return;
    int32_t n = 0;
    UErrorCode status = U_OK;
    // Malformed bytes come out as U+FFFD. If the conversion still reports an error, the result is
    // empty, not bogus.
    u_strFromUTF8WithSub(fArray, fCapacity, &n, utf8, length, 0xfffd, nullptr, &status);
    fLength = U_SUCCESS(status) ? n : 0;
}

UnicodeString UnicodeString::fromUTF8(const char* utf8, int32_t length) {
    UnicodeString s;
    s.setToUTF8(utf8, length);
    return s;
}

UnicodeString UnicodeString::fromUTF32(const UChar32* utf32, int32_t length) {
    UnicodeString s;
    // Null with an acceptable length gives an empty string; a length below -1 gives a bogus one.
    if (utf32 == nullptr || length < -1) {
        if (length < -1) s.setToBogus();
        return s;
    }
    UErrorCode status = U_OK;
    int32_t n = 0;
    // Counting pass with no buffer. It can end with an overflow status although n is right, so the
    // status is cleared before the real pass.
    u_strFromUTF32WithSub(nullptr, 0, &n, utf32, length, 0xfffd, nullptr, &status);
    status = U_OK;
    UChar* buffer = s.getBuffer(n);
    if (buffer == nullptr) return s;
    u_strFromUTF32WithSub(buffer, s.getCapacity(), &n, utf32, length, 0xfffd, nullptr, &status);
    // Must follow the successful getBuffer, otherwise the returned string would stay open and
    // refuse edits.
    s.releaseBuffer(U_SUCCESS(status) ? n : 0);
    return s;
}

// ---- assignment ----

void UnicodeString::copyFrom(const UnicodeString& that, UBool fastCopy) {
    if (this == &that || (fFlags & kBufferOpen)) {
        return;
    }
    // The length and content of an open string are not settled, so it is treated like a bogus
    // source.
    if (that.fFlags & (kBogus | kBufferOpen)) {
        setToBogus();
        return;
    }
    if (fastCopy && (that.fFlags & kReadonlyAlias)) {
        releaseStorage();
        fArray = that.fArray;
        fLength = that.fLength;
        fCapacity = that.fCapacity;
        fFlags = that.fFlags;
        return;
    }
    setTo(that.fArray, that.fLength);
}

// Takes over the storage without freeing what this string held, so the caller must have released
// it or know that there is nothing to release. Inline text has to be copied, because its pointer
// leads into the other object. The source ends up empty and no longer owns the block.
void UnicodeString::moveFrom(UnicodeString& that) noexcept {
    if (that.fFlags & kUsingStack) {
        copyUnits(fStack, that.fStack, that.fLength);
        fArray = fStack;
    } else {
        fArray = that.fArray;
    }
    fLength = that.fLength;
    fCapacity = that.fCapacity;
    fFlags = that.fFlags;
    that.initEmpty();
}

UnicodeString& UnicodeString::operator=(const UnicodeString& that) {
    copyFrom(that, FALSE);
    return *this;
}

UnicodeString& UnicodeString::operator=(UnicodeString&& that) noexcept {
    if (this != &that && !(fFlags & kBufferOpen)) {
        releaseStorage();
        moveFrom(that);
    }
    return *this;
}

// When the source is a read-only alias, both strings then refer to the same caller text, which
// must outlive them both. Other sources are copied as in ordinary assignment.
UnicodeString& UnicodeString::fastCopyFrom(const UnicodeString& that) {
    copyFrom(that, TRUE);
    return *this;
}

void UnicodeString::swap(UnicodeString& other) noexcept {
    if (this == &other) return;
    UnicodeString tmp(std::move(other));
    // At this point other has been emptied by the move into tmp, so moveFrom loses no block; the
    // same holds for this string in the next step.
    other.moveFrom(*this);
    moveFrom(tmp);
}

UnicodeString& UnicodeString::setTo(const UnicodeString& srcText, int32_t srcStart) {
    return setTo(srcText, srcStart, INT32_MAX);
}

UnicodeString& UnicodeString::setTo(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength) {
    if (fFlags & kBufferOpen) return *this;
    if (srcText.isBogus()) {
        setToBogus();
        return *this;
    }
    // The pinned range may lie in this very string; the overload called below checks for overlap.
    srcText.pinIndices(srcStart, srcLength);
    return setTo(srcText.fArray + srcStart, srcLength);
}

UnicodeString& UnicodeString::setTo(const UChar* srcChars, int32_t srcLength) {
    if (fFlags & kBufferOpen) return *this;
    if (srcLength < -1) {
        setToBogus();
        return *this;
    }
    if (srcChars == nullptr) srcLength = 0;
    else if (srcLength < 0) srcLength = u_strlen(srcChars);
    // Growing could free or move the source units, so they are copied out first and the copy is
    // then moved in.
    if (ustr_overlaps(srcChars, srcLength, fArray, fCapacity)) {
        UnicodeString copy(srcChars, srcLength);
        return *this = std::move(copy);
    }
    // A bogus string has to become an empty writable one first, or ensureCapacity would refuse it.
    if (fFlags & (kBogus | kReadonlyAlias)) {
        initEmpty();  // neither owns storage
    }
    // Nothing is kept, since the old text is about to be overwritten in full. A writable alias
    // with enough room receives the new text in the caller's array.
    if (!ensureCapacity(srcLength, 0, FALSE)) return *this;
    copyUnits(fArray, srcChars, srcLength);
    fLength = srcLength;
    return *this;
}

UnicodeString& UnicodeString::setTo(UChar srcChar) { return setTo(&srcChar, 1); }

UnicodeString& UnicodeString::setTo(UChar32 srcChar) {
    UChar units[2];
    // An invalid code point encodes to no units and therefore empties the string.
    return setTo(units, encode(srcChar, units));
}

// Makes the string a read-only view of text, without copying. The caller must keep the array alive
// and unchanged while the string, or a fast copy of it, refers to it; the first edit of content
// moves the text to own storage.
UnicodeString& UnicodeString::setTo(UBool isTerminated, const UChar* text, int32_t textLength) {
    if (fFlags & kBufferOpen) return *this;
    if (text == nullptr) {
        releaseStorage();
        initEmpty();
        return *this;
    }
    // Without a terminator there is no way to find the length, so -1 is accepted only together
    // with isTerminated.
    if (textLength < -1 || (textLength == -1 && !isTerminated)) {
        setToBogus();
        return *this;
    }
    if (textLength == -1) textLength = u_strlen(text);
    // The terminator counts as part of the source, because the alias will rely on it too.
    if (ustr_overlaps(text, textLength + (isTerminated ? 1 : 0), fArray, fCapacity)) {
        // Aliasing our own storage would leave the alias dangling once it is released.
        return setTo(text, textLength);
    }
    releaseStorage();
    // The const is cast away only to fit the field; kReadonlyAlias makes ensureCapacity copy
    // before a write.
    fArray = const_cast<UChar*>(text);
    fLength = textLength;
    fCapacity = textLength;
    fFlags = uint16_t(kReadonlyAlias | (isTerminated ? kTerminated : 0));
    return *this;
}

// Lets the string work directly in the caller's array. Edits show up there as long as they fit;
// once the text outgrows buffCapacity it moves to other storage and the array is no longer
// updated.
UnicodeString& UnicodeString::setTo(UChar* buffer, int32_t buffLength, int32_t buffCapacity) {
    if (fFlags & kBufferOpen) return *this;
    if (buffer == nullptr) {
        releaseStorage();
        initEmpty();
        return *this;
    }
    if (buffCapacity < 0 || buffLength < -1 || buffLength > buffCapacity) {
        setToBogus();
        return *this;
    }
    if (buffLength == -1) {
        // The search for the NUL stops at the capacity, so an array without one counts as full.
        buffLength = 0;
        while (buffLength < buffCapacity && buffer[buffLength] != 0) ++buffLength;
    }
    if (ustr_overlaps(buffer, buffCapacity, fArray, fCapacity)) {
        setToBogus();  // a string cannot live in its own storage
        return *this;
    }
    releaseStorage();
    fArray = buffer;
    fLength = buffLength;
    fCapacity = buffCapacity;
    fFlags = kWritableAlias;
    return *this;
}

// ---- buffers ----

const UChar* UnicodeString::getBuffer() const { return isWritable() ? fArray : nullptr; }

// Opens the string for direct writing and returns its array, or null if it is already open, the
// argument is below -1 or memory runs out. The existing text is kept at the front. Each success
// needs a matching releaseBuffer, which sets the new length.
UChar* UnicodeString::getBuffer(int32_t minCapacity) {
    if (minCapacity < -1 || (fFlags & kBufferOpen)) {
        return nullptr;
    }
    // Opening a bogus string revives it as an empty one.
    if (fFlags & kBogus) {
        initEmpty();
    }
    if (minCapacity == -1) minCapacity = fCapacity;
    // At least fLength units are requested, so a small minCapacity does not cut the text. A
    // read-only alias is copied here, because the caller is going to write.
    if (!ensureCapacity(minCapacity > fLength ? minCapacity : fLength, fLength, FALSE)) {
        return nullptr;
    }
    // The terminated flag goes too, since the caller may overwrite what follows the text.
    fFlags = uint16_t((fFlags | kBufferOpen) & ~kTerminated);
    return fArray;
}

// Closes the string opened by getBuffer(minCapacity). Length -1 means up to the first NUL, or the
// full capacity if there is none; a length beyond the capacity is cut to it. On a string that is
// not open, or with a length below -1, nothing happens.
void UnicodeString::releaseBuffer(int32_t newLength) {
    if (!(fFlags & kBufferOpen) || newLength < -1) {
        return;
    }
    if (newLength == -1) {
        newLength = 0;
        while (newLength < fCapacity && fArray[newLength] != 0) ++newLength;
    } else if (newLength > fCapacity) {
        newLength = fCapacity;
    }
    fLength = newLength;
    fFlags = uint16_t(fFlags & ~kBufferOpen);
}

const UChar* UnicodeString::getTerminatedBuffer() {
    if (!isWritable()) {
        return nullptr;
    }
    if (fFlags & kReadonlyAlias) {
        // The caller vouched for the NUL, so the aliased array can be returned as it is. Without
        // that flag the text is copied, because a read-only array may not be written to.
        if (fFlags & kTerminated) return fArray;
        if (!ensureCapacity(fLength + 1, fLength, FALSE)) return nullptr;
    } else if (fLength >= fCapacity) {
        if (!ensureCapacity(fLength + 1, fLength, FALSE)) return nullptr;
    }
    // The NUL lies just beyond fLength and is not part of the text, so a later edit may overwrite
    // it.
    fArray[fLength] = 0;
    return fArray;
}

// ---- extraction ----

int32_t UnicodeString::extract(UChar* dest, int32_t destCapacity, UErrorCode& status) const {
    if (U_FAILURE(status)) {
        return 0;
    }
    if (!isWritable()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return fLength;
    }
    if (!u_checkOutputBuffer(dest, destCapacity, &status)) {
        return fLength;
    }
    // When the text does not fit, nothing is copied, but the full length is still returned, so a
    // caller can ask for the size first and allocate afterwards.
    if (fLength <= destCapacity) {
        moveUnits(dest, fArray, fLength);  // dest may be our own writable-alias buffer
    }
    return u_terminateUChars(dest, destCapacity, fLength, &status);
}

// There is no capacity argument: the caller must have room for the pinned length at dst +
// dstStart.
void UnicodeString::extract(int32_t start, int32_t length, UChar* dst, int32_t dstStart) const {
    pinIndices(start, length);
    if (dst != nullptr) moveUnits(dst + dstStart, fArray + start, length);
}

void UnicodeString::extract(int32_t start, int32_t length, UnicodeString& target) const {
    pinIndices(start, length);
    // target may be this string, as setTo copies an overlapping source before changing anything.
    target.setTo(fArray + start, length);
}

int32_t UnicodeString::extract(int32_t start, int32_t length, char* target, int32_t targetCapacity,
                               EInvariant) const {
    pinIndices(start, length);
    // Writes all or nothing, and returns the length needed in either case. Five units into a
    // capacity of 5 are written without a NUL; a capacity of 6 adds one.
    if (target != nullptr && length <= targetCapacity) {
        u_UCharsToChars(fArray + start, target, length);
        if (length < targetCapacity) target[length] = 0;
    }
    return length;
}

void UnicodeString::extractBetween(int32_t start, int32_t limit, UChar* dst, int32_t dstStart) const {
    pinIndex(start);
    pinIndex(limit);
    // A limit before start gives a negative length here, which the called overload pins to an
    // empty range.
    extract(start, limit - start, dst, dstStart);
}

void UnicodeString::extractBetween(int32_t start, int32_t limit, UnicodeString& target) const {
    pinIndex(start);
    pinIndex(limit);
    extract(start, limit - start, target);
}

int32_t UnicodeString::toUTF8(int32_t start, int32_t length, char* target, int32_t capacity) const {
    pinIndices(start, length);
    UErrorCode status = U_OK;
    int32_t n = 0;
    // An unusable target turns the call into a pure count. The result is the number of bytes
    // needed even when they did not fit, which CharString::appendUTF8 uses to size its buffer.
    if (capacity < 0 || (target == nullptr && capacity > 0)) capacity = 0, target = nullptr;
    u_strToUTF8WithSub(target, capacity, &n, fArray + start, length, 0xfffd, nullptr, &status);
    return n;
}

void UnicodeString::appendUTF8(std::string& out) const {
    const size_t old = out.size();
    // Reserves for the worst case and cuts back at the end. A single unit takes up to three bytes,
    // and a pair takes four for its two units, so three for each unit is enough.
    out.resize(old + size_t(fLength) * 3);  // at most three bytes per unit
    uint8_t* p = reinterpret_cast<uint8_t*>(&out[0] + old);
    int32_t j = 0;
    for (int32_t i = 0; i < fLength;) {
        UChar32 c;
        U16_NEXT(fArray, i, fLength, c);
        // U16_NEXT has already joined proper pairs, so a surrogate that arrives here is unpaired.
        if (U_IS_SURROGATE(c)) c = 0xfffd;
        U8_APPEND_UNSAFE(p, j, c);
    }
    out.resize(old + size_t(j));
}

int32_t UnicodeString::toUTF32(UChar32* utf32, int32_t capacity, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    int32_t n = 0;
    u_strToUTF32WithSub(utf32, capacity, &n, fArray, fLength, 0xfffd, nullptr, &status);
    return n;
}

// Returns a view into this string's storage without copying, so it is valid only while this string
// lives and its text is neither changed nor moved. Use an ordinary copy to keep the result for
// longer.
UnicodeString UnicodeString::tempSubString(int32_t start, int32_t length) const {
    if (!isWritable()) {
        UnicodeString bogus;
        bogus.setToBogus();
        return bogus;
    }
    pinIndices(start, length);
    // FALSE because the unit after the range is usually more text, not a NUL.
    return UnicodeString(FALSE, fArray + start, length);
}

UnicodeString UnicodeString::tempSubStringBetween(int32_t start, int32_t limit) const {
    pinIndex(start);
    pinIndex(limit);
    return tempSubString(start, limit - start);
}

// ---- code points ----

UChar32 UnicodeString::char32At(int32_t offset) const {
    // The unsigned comparison rejects negative offsets as well as those at or past the end.
    if (uint32_t(offset) >= uint32_t(fLength)) {
        return U_SENTINEL;
    }
    UChar32 c;
    U16_GET(fArray, 0, offset, fLength, c);
    return c;
}

int32_t UnicodeString::getChar32Start(int32_t offset) const {
    if (uint32_t(offset) < uint32_t(fLength)) {
        // Steps back one unit if offset is on the trail of a pair. For D83D DE00 and offset 1 this
        // gives 0, while getChar32Limit gives 2.
        U16_SET_CP_START(fArray, 0, offset);
        return offset;
    }
    return offset < 0 ? 0 : fLength;
}

int32_t UnicodeString::getChar32Limit(int32_t offset) const {
    pinIndex(offset);
    // The two ends are boundaries already, and testing them would mean reading outside the text.
    if (offset > 0 && offset < fLength) {
        U16_SET_CP_LIMIT(fArray, 0, offset, fLength);
    }
    return offset;
}

// Moves by code points, not units, and stops at either end of the text when delta asks for more.
int32_t UnicodeString::moveIndex32(int32_t index, int32_t delta) const {
    pinIndex(index);
    if (delta > 0) {
        U16_FWD_N(fArray, index, fLength, delta);
    } else if (delta < 0) {
        // -INT32_MIN overflows; any count beyond the length goes to the start anyway.
        int32_t n = delta == INT32_MIN ? INT32_MAX : -delta;
        U16_BACK_N(fArray, 0, index, n);
    }
    return index;
}

int32_t UnicodeString::countChar32(int32_t start, int32_t length) const {
    pinIndices(start, length);
    return u_countChar32(fArray + start, length);
}

// Answers whether the range holds more than number code points, reading only as much text as it
// needs for that.
UBool UnicodeString::hasMoreChar32Than(int32_t start, int32_t length, int32_t number) const {
    pinIndices(start, length);
    if (number < 0) return TRUE;
    // Every code point takes one or two units: decide without counting where possible.
    if (length <= number) return FALSE;
    // For example 5 units hold at least 3 code points, so with number 2 the answer is known
    // without reading the text.
    if ((length - number) > number) return TRUE;  // even all pairs leave more than number
    const UChar* s = fArray + start;
    const UChar* limit = s + length;
    // Each round takes one code point off the text and off number. With abcd and number 2, after
    // the a there are 3 units left against 2 * 1, so the answer is true; with two pairs the text
    // and number run out together and the answer is false.
    for (;;) {
        if (s == limit) return FALSE;
        if (number == 0) return TRUE;
        if (U16_IS_LEAD(*s++) && s != limit && U16_IS_TRAIL(*s)) ++s;
        --number;
        // The units left cannot all fall into pairs beyond what number allows.
        if (limit - s > 2 * int64_t(number)) return TRUE;
    }
}

int32_t UnicodeString::hashCode() const {
    if (isBogus()) return 1;
    // FNV-1a over the units: cheap, spreads short keys well, depends on nothing but content.
    uint32_t h = 0x811c9dc5u;
    for (int32_t i = 0; i < fLength; ++i) {
        // The multiplication is meant to wrap, which is well defined for unsigned values. Only the
        // text goes in, so equal strings hash alike whatever storage they use.
        h = (h ^ fArray[i]) * 0x01000193u;
    }
    return int32_t(h);
}

// ---- comparison ----

int8_t UnicodeString::doCompare(int32_t start, int32_t length, const UChar* srcChars,
                                int32_t srcStart, int32_t srcLength) const {
    if (isBogus()) return -1;
    pinIndices(start, length);
    if (srcChars == nullptr) {
        srcLength = 0;
    } else {
        if (srcStart < 0) srcStart = 0;
        srcChars += srcStart;
        if (srcLength < 0) srcLength = u_strlen(srcChars);
    }
    return ustr_compare(fArray + start, length, srcChars, srcLength, false);
}

// Differs from doCompare only in the last argument to ustr_compare. The orders disagree above the
// surrogates: U+10000 begins with unit D800 and so precedes U+FF5E by units, but follows it by
// code points.
int8_t UnicodeString::doCompareCodePointOrder(int32_t start, int32_t length, const UChar* srcChars,
                                              int32_t srcStart, int32_t srcLength) const {
    if (isBogus()) return -1;
    pinIndices(start, length);
    if (srcChars == nullptr) {
        srcLength = 0;
    } else {
        if (srcStart < 0) srcStart = 0;
        srcChars += srcStart;
        if (srcLength < 0) srcLength = u_strlen(srcChars);
    }
    return ustr_compare(fArray + start, length, srcChars, srcLength, true);
}

namespace {
// Bogus operands order first; both bogus are equal. Returns 2 when neither is bogus.
inline int8_t bogusOrder(const UnicodeString& a, const UnicodeString& b) {
    if (a.isBogus()) return b.isBogus() ? 0 : -1;
    return b.isBogus() ? 1 : 2;
}
}  // namespace

int8_t UnicodeString::compare(const UnicodeString& text) const {
    return compare(0, fLength, text, 0, text.fLength);
}

int8_t UnicodeString::compare(int32_t start, int32_t length, const UnicodeString& text) const {
    return compare(start, length, text, 0, text.fLength);
}

int8_t UnicodeString::compare(int32_t start, int32_t length, const UnicodeString& srcText,
                              int32_t srcStart, int32_t srcLength) const {
    int8_t b = bogusOrder(*this, srcText);
    // 2 is not a comparison result; it says that neither side is bogus and the text has to be
    // looked at.
    if (b != 2) return b;
    srcText.pinIndices(srcStart, srcLength);
    return doCompare(start, length, srcText.fArray, srcStart, srcLength);
}

int8_t UnicodeString::compare(const UChar* srcChars, int32_t srcLength) const {
    return doCompare(0, fLength, srcChars, 0, srcLength);
}

int8_t UnicodeString::compare(int32_t start, int32_t length, const UChar* srcChars) const {
    pinIndices(start, length);  // srcChars holds as many units as the pinned range
    return doCompare(start, length, srcChars, 0, length);
}

int8_t UnicodeString::compare(int32_t start, int32_t length, const UChar* srcChars,
                              int32_t srcStart, int32_t srcLength) const {
    return doCompare(start, length, srcChars, srcStart, srcLength);
}

int8_t UnicodeString::compareBetween(int32_t start, int32_t limit, const UnicodeString& srcText,
                                     int32_t srcStart, int32_t srcLimit) const {
    // Both ends are pinned before the subtraction, so it cannot overflow and a reversed range
    // becomes an empty one further down.
    pinIndex(start);
    pinIndex(limit);
    srcText.pinIndex(srcStart);
    srcText.pinIndex(srcLimit);
    return compare(start, limit - start, srcText, srcStart, srcLimit - srcStart);
}

int8_t UnicodeString::compareCodePointOrder(const UnicodeString& text) const {
    return compareCodePointOrder(0, fLength, text, 0, text.fLength);
}

int8_t UnicodeString::compareCodePointOrder(int32_t start, int32_t length,
                                            const UnicodeString& srcText) const {
    return compareCodePointOrder(start, length, srcText, 0, srcText.fLength);
}

int8_t UnicodeString::compareCodePointOrder(int32_t start, int32_t length, const UnicodeString& srcText,
                                            int32_t srcStart, int32_t srcLength) const {
    int8_t b = bogusOrder(*this, srcText);
    if (b != 2) return b;
    srcText.pinIndices(srcStart, srcLength);
    return doCompareCodePointOrder(start, length, srcText.fArray, srcStart, srcLength);
}

int8_t UnicodeString::compareCodePointOrder(const UChar* srcChars, int32_t srcLength) const {
    return doCompareCodePointOrder(0, fLength, srcChars, 0, srcLength);
}

int8_t UnicodeString::compareCodePointOrder(int32_t start, int32_t length, const UChar* srcChars,
                                            int32_t srcStart, int32_t srcLength) const {
    return doCompareCodePointOrder(start, length, srcChars, srcStart, srcLength);
}

int8_t UnicodeString::compareCodePointOrderBetween(int32_t start, int32_t limit,
                                                   const UnicodeString& srcText, int32_t srcStart,
                                                   int32_t srcLimit) const {
    pinIndex(start);
    pinIndex(limit);
    srcText.pinIndex(srcStart);
    srcText.pinIndex(srcLimit);
    return compareCodePointOrder(start, limit - start, srcText, srcStart, srcLimit - srcStart);
}

UBool UnicodeString::operator==(const UnicodeString& text) const {
    // Bogus strings equal each other and nothing else, so a bogus string differs from an empty
    // one.
    if (isBogus() || text.isBogus()) return isBogus() && text.isBogus();
    return fLength == text.fLength &&
           (fLength == 0 || memcmp(fArray, text.fArray, size_t(fLength) * sizeof(UChar)) == 0);
}

UBool UnicodeString::startsWith(const UnicodeString& text) const {
    return startsWith(text, 0, text.fLength);
}

UBool UnicodeString::startsWith(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength) const {
    if (isBogus() || srcText.isBogus()) return FALSE;
    srcText.pinIndices(srcStart, srcLength);
    // If the prefix is longer than this string, doCompare pins the range to the shorter text, the
    // lengths differ and the answer is false.
    return doCompare(0, srcLength, srcText.fArray, srcStart, srcLength) == 0;
}

UBool UnicodeString::startsWith(const UChar* srcChars, int32_t srcLength) const {
    return startsWith(srcChars, 0, srcLength);
}

UBool UnicodeString::startsWith(const UChar* srcChars, int32_t srcStart, int32_t srcLength) const {
    if (isBogus()) return FALSE;
    // Null counts as an empty prefix, which every string that is not bogus starts with; endsWith
    // does the same.
    if (srcChars == nullptr) return TRUE;
    if (srcStart < 0) srcStart = 0;
    if (srcLength < 0) srcLength = u_strlen(srcChars + srcStart);
    return doCompare(0, srcLength, srcChars, srcStart, srcLength) == 0;
}

UBool UnicodeString::endsWith(const UnicodeString& text) const { return endsWith(text, 0, text.fLength); }

UBool UnicodeString::endsWith(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength) const {
    if (isBogus() || srcText.isBogus()) return FALSE;
    srcText.pinIndices(srcStart, srcLength);
    return endsWith(srcText.fArray, srcStart, srcLength);
}

UBool UnicodeString::endsWith(const UChar* srcChars, int32_t srcLength) const {
    return endsWith(srcChars, 0, srcLength);
}

UBool UnicodeString::endsWith(const UChar* srcChars, int32_t srcStart, int32_t srcLength) const {
    if (isBogus()) return FALSE;
    if (srcChars == nullptr) return TRUE;
    if (srcStart < 0) srcStart = 0;
    if (srcLength < 0) srcLength = u_strlen(srcChars + srcStart);
    // Keeps the start index computed below from going negative.
    if (srcLength > fLength) return FALSE;
    return doCompare(fLength - srcLength, srcLength, srcChars, srcStart, srcLength) == 0;
}

// ---- search ----

int32_t UnicodeString::doIndexOf(const UChar* src, int32_t srcLength, int32_t start, int32_t length,
                                 UBool last) const {
    if (isBogus() || src == nullptr) return -1;
    if (srcLength < 0) srcLength = u_strlen(src);
    // An empty pattern is reported as not found, not as a match at start.
    if (srcLength == 0) return -1;
    pinIndices(start, length);
    // Besides the end of the search range the full text length is passed, so ustr_find knows what
    // lies beyond the range.
    return ustr_find(fArray, start, start + length, fLength, src, srcLength, last != 0);
}

int32_t UnicodeString::doIndexOfCodePoint(UChar32 c, int32_t start, int32_t length, UBool last) const {
    UChar units[2];
    int32_t n = encode(c, units);
    if (n == 0 || isBogus()) return -1;
    // Such a unit can never be half of a pair, so a plain scan gives exact answers. Surrogates and
    // supplementary code points go through the general search.
    if (n == 1 && !U16_IS_SURROGATE(units[0])) {
        pinIndices(start, length);
        const UChar u = units[0];
        if (!last) {
            for (int32_t i = start, limit = start + length; i < limit; ++i) {
                if (fArray[i] == u) return i;
            }
        } else {
            // The index is lowered before the read, so the limit itself is not touched and start
            // is the last unit tried.
            for (int32_t i = start + length; i > start;) {
                if (fArray[--i] == u) return i;
            }
        }
        return -1;
    }
    return doIndexOf(units, n, start, length, last);
}

int32_t UnicodeString::indexOf(const UnicodeString& text) const { return indexOf(text, 0, text.fLength, 0, fLength); }
int32_t UnicodeString::indexOf(const UnicodeString& text, int32_t start) const {
    // Pinned before the remaining length is computed; a negative start would otherwise make
    // fLength - start too large.
    pinIndex(start);
    return indexOf(text, 0, text.fLength, start, fLength - start);
}
int32_t UnicodeString::indexOf(const UnicodeString& text, int32_t start, int32_t length) const {
    return indexOf(text, 0, text.fLength, start, length);
}
int32_t UnicodeString::indexOf(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength,
                               int32_t start, int32_t length) const {
    if (srcText.isBogus()) return -1;
    srcText.pinIndices(srcStart, srcLength);
    return doIndexOf(srcText.fArray + srcStart, srcLength, start, length, FALSE);
}
int32_t UnicodeString::indexOf(const UChar* srcChars, int32_t srcLength, int32_t start) const {
    pinIndex(start);
    return doIndexOf(srcChars, srcLength, start, fLength - start, FALSE);
}
int32_t UnicodeString::indexOf(const UChar* srcChars, int32_t srcLength, int32_t start, int32_t length) const {
    return doIndexOf(srcChars, srcLength, start, length, FALSE);
}
int32_t UnicodeString::indexOf(const UChar* srcChars, int32_t srcStart, int32_t srcLength,
                               int32_t start, int32_t length) const {
    // Tested here because the offset is added to the pointer before doIndexOf can look for null.
    if (srcChars == nullptr) return -1;
    return doIndexOf(srcChars + (srcStart < 0 ? 0 : srcStart), srcLength, start, length, FALSE);
}
int32_t UnicodeString::indexOf(UChar c) const { return doIndexOfCodePoint(c, 0, fLength, FALSE); }
int32_t UnicodeString::indexOf(UChar32 c) const { return doIndexOfCodePoint(c, 0, fLength, FALSE); }
int32_t UnicodeString::indexOf(UChar c, int32_t start) const {
    pinIndex(start);
    return doIndexOfCodePoint(c, start, fLength - start, FALSE);
}
int32_t UnicodeString::indexOf(UChar32 c, int32_t start) const {
    pinIndex(start);
    return doIndexOfCodePoint(c, start, fLength - start, FALSE);
}
int32_t UnicodeString::indexOf(UChar c, int32_t start, int32_t length) const {
    return doIndexOfCodePoint(c, start, length, FALSE);
}
int32_t UnicodeString::indexOf(UChar32 c, int32_t start, int32_t length) const {
    return doIndexOfCodePoint(c, start, length, FALSE);
}

int32_t UnicodeString::lastIndexOf(const UnicodeString& text) const {
    return lastIndexOf(text, 0, text.fLength, 0, fLength);
}
int32_t UnicodeString::lastIndexOf(const UnicodeString& text, int32_t start) const {
    pinIndex(start);
    return lastIndexOf(text, 0, text.fLength, start, fLength - start);
}
int32_t UnicodeString::lastIndexOf(const UnicodeString& text, int32_t start, int32_t length) const {
    return lastIndexOf(text, 0, text.fLength, start, length);
}
int32_t UnicodeString::lastIndexOf(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength,
                                   int32_t start, int32_t length) const {
    if (srcText.isBogus()) return -1;
    srcText.pinIndices(srcStart, srcLength);
    // TRUE asks for the last match inside the range; apart from that the path is the same as for
    // indexOf.
    return doIndexOf(srcText.fArray + srcStart, srcLength, start, length, TRUE);
}
int32_t UnicodeString::lastIndexOf(const UChar* srcChars, int32_t srcLength, int32_t start) const {
    pinIndex(start);
    return doIndexOf(srcChars, srcLength, start, fLength - start, TRUE);
}
int32_t UnicodeString::lastIndexOf(const UChar* srcChars, int32_t srcLength, int32_t start,
                                   int32_t length) const {
    return doIndexOf(srcChars, srcLength, start, length, TRUE);
}
int32_t UnicodeString::lastIndexOf(const UChar* srcChars, int32_t srcStart, int32_t srcLength,
                                   int32_t start, int32_t length) const {
    if (srcChars == nullptr) return -1;
    return doIndexOf(srcChars + (srcStart < 0 ? 0 : srcStart), srcLength, start, length, TRUE);
}
int32_t UnicodeString::lastIndexOf(UChar c) const { return doIndexOfCodePoint(c, 0, fLength, TRUE); }
int32_t UnicodeString::lastIndexOf(UChar32 c) const { return doIndexOfCodePoint(c, 0, fLength, TRUE); }
int32_t UnicodeString::lastIndexOf(UChar c, int32_t start) const {
    pinIndex(start);
    return doIndexOfCodePoint(c, start, fLength - start, TRUE);
}
int32_t UnicodeString::lastIndexOf(UChar32 c, int32_t start) const {
    pinIndex(start);
    return doIndexOfCodePoint(c, start, fLength - start, TRUE);
}
int32_t UnicodeString::lastIndexOf(UChar c, int32_t start, int32_t length) const {
    return doIndexOfCodePoint(c, start, length, TRUE);
}
int32_t UnicodeString::lastIndexOf(UChar32 c, int32_t start, int32_t length) const {
    return doIndexOfCodePoint(c, start, length, TRUE);
}

// ---- editing ----

UnicodeString& UnicodeString::setCharAt(int32_t offset, UChar ch) {
    if (!isWritable() || fLength == 0) return *this;
    if (offset < 0) offset = 0;
    else if (offset >= fLength) offset = fLength - 1;
    // No more room is needed, but this call gives a read-only alias its own copy before the write.
    if (ensureCapacity(fLength, fLength, FALSE)) fArray[offset] = ch;
    return *this;
}

UnicodeString& UnicodeString::append(UChar ch) {
    // Fast path for a string that is writable as it stands and has a free unit. Everything else,
    // including growth and refusal, is left to doReplace.
    if ((fFlags & (kBogus | kBufferOpen | kReadonlyAlias)) == 0 && fLength < fCapacity) {
        fArray[fLength++] = ch;
        return *this;
    }
    return doReplace(fLength, 0, &ch, 1);
}

UnicodeString& UnicodeString::append(UChar32 ch) {
    UChar units[2];
    int32_t n = encode(ch, units);
    // An invalid code point appends nothing.
    return n == 0 ? *this : doReplace(fLength, 0, units, n);
}

UnicodeString& UnicodeString::append(const UnicodeString& srcText) {
    return append(srcText, 0, srcText.fLength);
}

UnicodeString& UnicodeString::append(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength) {
    // A bogus source is ignored and does not make this string bogus. Appending a string to itself
    // works, because doReplace copies an overlapping source.
    if (srcText.isBogus()) return *this;
    srcText.pinIndices(srcStart, srcLength);
    return doReplace(fLength, 0, srcText.fArray + srcStart, srcLength);
}

UnicodeString& UnicodeString::append(const UChar* srcChars, int32_t srcStart, int32_t srcLength) {
    if (srcChars == nullptr) return *this;
    return doReplace(fLength, 0, srcChars + (srcStart < 0 ? 0 : srcStart), srcLength);
}

UnicodeString& UnicodeString::append(const UChar* srcChars, int32_t srcLength) {
    return doReplace(fLength, 0, srcChars, srcLength);
}

UnicodeString& UnicodeString::insert(int32_t start, const UnicodeString& srcText) {
    return replace(start, 0, srcText, 0, srcText.fLength);
}
UnicodeString& UnicodeString::insert(int32_t start, const UnicodeString& srcText, int32_t srcStart,
                                     int32_t srcLength) {
    return replace(start, 0, srcText, srcStart, srcLength);
}
UnicodeString& UnicodeString::insert(int32_t start, const UChar* srcChars, int32_t srcStart,
                                     int32_t srcLength) {
    return replace(start, 0, srcChars, srcStart, srcLength);
}
UnicodeString& UnicodeString::insert(int32_t start, const UChar* srcChars, int32_t srcLength) {
    return doReplace(start, 0, srcChars, srcLength);
}
UnicodeString& UnicodeString::insert(int32_t start, UChar ch) { return doReplace(start, 0, &ch, 1); }
// Goes through replace, so an invalid code point inserts nothing.
UnicodeString& UnicodeString::insert(int32_t start, UChar32 ch) { return replace(start, 0, ch); }

UnicodeString& UnicodeString::replace(int32_t start, int32_t length, const UnicodeString& srcText) {
    return replace(start, length, srcText, 0, srcText.fLength);
}
UnicodeString& UnicodeString::replace(int32_t start, int32_t length, const UnicodeString& srcText,
                                      int32_t srcStart, int32_t srcLength) {
    if (srcText.isBogus()) return *this;
    srcText.pinIndices(srcStart, srcLength);
    return doReplace(start, length, srcText.fArray + srcStart, srcLength);
}
UnicodeString& UnicodeString::replace(int32_t start, int32_t length, const UChar* srcChars,
                                      int32_t srcLength) {
    return doReplace(start, length, srcChars, srcLength);
}
UnicodeString& UnicodeString::replace(int32_t start, int32_t length, const UChar* srcChars,
                                      int32_t srcStart, int32_t srcLength) {
    // A null source still deletes the range; the early exit only avoids adding an offset to a null
    // pointer.
    if (srcChars == nullptr) return doReplace(start, length, nullptr, 0);
    return doReplace(start, length, srcChars + (srcStart < 0 ? 0 : srcStart), srcLength);
}
UnicodeString& UnicodeString::replace(int32_t start, int32_t length, UChar srcChar) {
    return doReplace(start, length, &srcChar, 1);
}
UnicodeString& UnicodeString::replace(int32_t start, int32_t length, UChar32 srcChar) {
    UChar units[2];
    int32_t n = encode(srcChar, units);
    // An invalid code point replaces the range by nothing rather than being ignored, so the
    // range is consistently gone afterwards.
    return doReplace(start, length, units, n);
}
UnicodeString& UnicodeString::replaceBetween(int32_t start, int32_t limit, const UnicodeString& srcText) {
    return replaceBetween(start, limit, srcText, 0, srcText.fLength);
}
UnicodeString& UnicodeString::replaceBetween(int32_t start, int32_t limit, const UnicodeString& srcText,
                                             int32_t srcStart, int32_t srcLimit) {
    pinIndex(start);
    pinIndex(limit);
    srcText.pinIndex(srcStart);
    srcText.pinIndex(srcLimit);
    // If limit lies before start the length becomes negative and is pinned to 0, so the text is
    // inserted at start and nothing is removed.
    return replace(start, limit - start, srcText, srcStart, srcLimit - srcStart);
}

void UnicodeString::handleReplaceBetween(int32_t start, int32_t limit, const UnicodeString& text) {
    replaceBetween(start, limit, text);
}

// Inserts and does not overwrite: on abc, copying 0 to 2 at 3 gives abcab. The text from dest
// onwards moves up.
void UnicodeString::copy(int32_t start, int32_t limit, int32_t dest) {
    pinIndex(start);
    pinIndex(limit);
    if (limit <= start) return;
    // doReplace copies a source that lies in this string before moving units.
    doReplace(dest, 0, fArray + start, limit - start);
}

UnicodeString& UnicodeString::findAndReplace(const UnicodeString& oldText, const UnicodeString& newText) {
    return findAndReplace(0, fLength, oldText, 0, oldText.fLength, newText, 0, newText.fLength);
}

UnicodeString& UnicodeString::findAndReplace(int32_t start, int32_t length, const UnicodeString& oldText,
                                             const UnicodeString& newText) {
    return findAndReplace(start, length, oldText, 0, oldText.fLength, newText, 0, newText.fLength);
}

UnicodeString& UnicodeString::findAndReplace(int32_t start, int32_t length, const UnicodeString& oldText,
                                             int32_t oldStart, int32_t oldLength,
                                             const UnicodeString& newText, int32_t newStart,
                                             int32_t newLength) {
    if (!isWritable() || oldText.isBogus() || newText.isBogus()) return *this;
    oldText.pinIndices(oldStart, oldLength);
    newText.pinIndices(newStart, newLength);
    // An empty pattern has nothing to replace, so the text stays as it is.
    if (oldLength == 0) return *this;
    // Either argument may be this string, which the loop changes: work from copies then.
    UnicodeString oldCopy, newCopy;
    const UChar* oldChars = oldText.fArray + oldStart;
    const UChar* newChars = newText.fArray + newStart;
    if (&oldText == this) {
        oldCopy.setTo(oldChars, oldLength);
        oldChars = oldCopy.fArray;
    }
    if (&newText == this) {
        newCopy.setTo(newChars, newLength);
        newChars = newCopy.fArray;
    }
    pinIndices(start, length);
    int32_t limit = start + length;
    while (start < limit) {
        // fArray is read again in each round, because the replacement before may have moved the
        // text to another buffer.
        int32_t pos = ustr_find(fArray, start, limit, fLength, oldChars, oldLength, false);
        if (pos < 0) break;
        doReplace(pos, oldLength, newChars, newLength);
        if (!isWritable()) break;  // allocation failed
        // The end of the range moves with the text, and the search resumes after the inserted
        // units, so they are not searched again. Replacing a by aa in aaa goes through start 0, 2,
        // 4 and limit 3, 4, 5, and ends with both at 6 and six units of text.
        limit += newLength - oldLength;
        start = pos + newLength;
    }
    return *this;
}

UnicodeString& UnicodeString::remove() {
    if (fFlags & kBufferOpen) return *this;
    // Leaves the bogus state or the alias behind and starts empty in own storage. Other strings
    // keep their buffer and capacity for reuse.
    if (fFlags & (kBogus | kReadonlyAlias)) {
        initEmpty();
    } else {
        fLength = 0;
    }
    return *this;
}

UnicodeString& UnicodeString::remove(int32_t start, int32_t length) {
    // Removing the whole text takes the short way, which also revives a bogus string; the general
    // path would refuse it.
    if (start <= 0 && length == INT32_MAX) return remove();
    return doReplace(start, length, nullptr, 0);
}

UnicodeString& UnicodeString::removeBetween(int32_t start, int32_t limit) {
    pinIndex(start);
    pinIndex(limit);
    return doReplace(start, limit - start, nullptr, 0);
}

UnicodeString& UnicodeString::retainBetween(int32_t start, int32_t limit) {
    if (!isWritable()) return *this;
    pinIndex(start);
    pinIndex(limit);
    // A reversed range keeps nothing.
    if (limit < start) limit = start;
    // The tail goes first, while start still counts from the old beginning. Keeping 2 to 4 of
    // abcdef gives abcd and then cd. With start 0 the second step does nothing, so a read-only
    // alias is shortened without a copy.
    truncate(limit);
    return doReplace(0, start, nullptr, 0);
}

UBool UnicodeString::truncate(int32_t targetLength) {
    // Truncating a bogus string to 0 makes it a usable empty string, yet the result is FALSE, as
    // no text was cut.
    if (isBogus() && targetLength == 0) {
        initEmpty();
        return FALSE;
    }
    if (!isWritable()) return FALSE;
    if (targetLength < 0) targetLength = 0;
    if (targetLength >= fLength) return FALSE;
    // An alias just shows less of the text, which stays untouched; it is no longer terminated.
    fLength = targetLength;
    fFlags = uint16_t(fFlags & ~kTerminated);
    return TRUE;
}

// Returns false, leaving the text alone, when it is already long enough. Padding 42 to 5 with the
// digit 0 shifts it by 3 and gives 00042.
UBool UnicodeString::padLeading(int32_t targetLength, UChar padChar) {
    if (!isWritable() || targetLength <= fLength) return FALSE;
    const int32_t oldLength = fLength;
    if (!ensureCapacity(targetLength, oldLength, FALSE)) return FALSE;
    const int32_t pad = targetLength - oldLength;
    // The text must be out of the way before the fill; the two ranges may overlap, so this needs
    // moveUnits.
    moveUnits(fArray + pad, fArray, oldLength);
    for (int32_t i = 0; i < pad; ++i) fArray[i] = padChar;
    fLength = targetLength;
    return TRUE;
}

UBool UnicodeString::padTrailing(int32_t targetLength, UChar padChar) {
    if (!isWritable() || targetLength <= fLength) return FALSE;
    // After this call there is room for the whole target length, so the loop can write without
    // further checks.
    if (!ensureCapacity(targetLength, fLength, FALSE)) return FALSE;
    for (int32_t i = fLength; i < targetLength; ++i) fArray[i] = padChar;
    fLength = targetLength;
    return TRUE;
}

UnicodeString& UnicodeString::trim() {
    if (!isWritable()) return *this;
    int32_t start = 0, limit = fLength;
    while (start < limit && isTrimmable(fArray[start])) ++start;
    while (limit > start && isTrimmable(fArray[limit - 1])) --limit;
    // Nothing to trim, so no edit is made. A text of blanks alone has start equal to limit here
    // and ends up empty.
    if (start == 0 && limit == fLength) return *this;
    return retainBetween(start, limit);
}

UnicodeString& UnicodeString::reverse() { return reverse(0, fLength); }

UnicodeString& UnicodeString::reverse(int32_t start, int32_t length) {
    if (!isWritable()) return *this;
    pinIndices(start, length);
    // A read-only alias gets its own copy here, because the swaps below write in place.
    if (length <= 1 || !ensureCapacity(fLength, fLength, FALSE)) return *this;
    UChar* left = fArray + start;
    UChar* right = left + length - 1;
    bool sawSurrogate = false;
    while (left < right) {
        UChar a = *left, b = *right;
        // Remembered so that text without surrogates can skip the second pass.
        sawSurrogate = sawSurrogate || U16_IS_SURROGATE(a) || U16_IS_SURROGATE(b);
        *left++ = b;
        *right-- = a;
    }
    if (left == right) sawSurrogate = sawSurrogate || U16_IS_SURROGATE(*left);
    if (sawSurrogate) {
        // A pair now reads trail, lead: put its units back in order. A trail followed by a
        // lead after reversal was always a pair before it.
        UChar* p = fArray + start;
        UChar* last = p + length - 1;
        // For example 61 D83D DE00 is reversed to DE00 D83D 61, and this loop turns it into D83D
        // DE00 61. A repaired pair is skipped as a whole, so its units are not tested again.
        while (p < last) {
            if (U16_IS_TRAIL(p[0]) && U16_IS_LEAD(p[1])) {
                UChar t = p[0];
                p[0] = p[1];
                p[1] = t;
                p += 2;
            } else {
                ++p;
            }
        }
    }
    return *this;
}

// ---- escapes ----

namespace {
// Lets u_unescapeAt read the string through a callback, so the text needs no copy or terminator.
// The context is only read.
UChar stringCharAt(int32_t offset, void* context) {
    return static_cast<const UnicodeString*>(context)->charAt(offset);
}
}  // namespace

// offset is that of the unit after the backslash and is moved past the escape when it is valid.
UChar32 UnicodeString::unescapeAt(int32_t& offset) const {
    return u_unescapeAt(stringCharAt, &offset, fLength, const_cast<UnicodeString*>(this));
}

UnicodeString UnicodeString::unescape() const {
    UnicodeString result;
    if (isBogus()) {
        result.setToBogus();
        return result;
    }
    int32_t i = 0;
    while (i < fLength) {
        // Copy the run up to the next backslash in one step.
        int32_t next = i;
        while (next < fLength && fArray[next] != '\\') ++next;
        // The run is empty when two escapes follow each other, and then this appends nothing.
        result.append(fArray, i, next - i);
        if (next == fLength) break;
        i = next + 1;
        UChar32 c = unescapeAt(i);
        // One bad escape makes the whole result bogus, so a caller does not mistake a partly
        // converted text for a good one.
        if (c < 0) {
            result.setToBogus();
            return result;
        }
        result.append(c);
    }
    return result;
}

UnicodeString operator+(const UnicodeString& s1, const UnicodeString& s2) {
    // A count of 0 makes this a mere reservation, so neither append has to grow the buffer. A
    // bogus operand adds nothing to the result.
    UnicodeString result(s1.length() + s2.length(), 0, 0);
    return result.append(s1).append(s2);
}

ORV_NAMESPACE_END
