// UText: the generic operations over the chunk protocol, and the providers.
//
// The generic code (next32, previous32, seeking, extract and replace entry points) knows only
// the chunk fields and the provider table; every provider keeps the contract of utext.h, in
// particular that no chunk splits a surrogate pair, which lets the generic code pair
// surrogates inside one chunk only.
//
// Providers:
//  - UTF-16 buffers: the whole text is one chunk pointing at the caller's units. A
//    NUL-terminated buffer is measured lazily: the chunk covers the part scanned so far and
//    grows (at least doubling) when an access reaches past it.
//  - UnicodeString (const and writable): one chunk over the string's buffer, re-read at every
//    access so that edits made through this UText are always seen.
//  - Replaceable and CharacterIterator: no buffer to point at, so a chunk of up to
//    kCopiedChunk units is copied into the UText's scratch memory around the access point.
//  - UTF-8: a chunk of up to kUTF8ChunkUnits units is decoded into scratch memory with two
//    maps, unit offset -> byte offset and byte offset -> unit offset; its leading ASCII run is
//    natively indexed. Backward steps use utf8seg.h, so that every direction and every seek
//    sees the same segmentation of ill-formed input as a forward decode from the start.
#include "utext.h"

#include <string.h>

#include <algorithm>

#include "chariter.h"
#include "cmemory.h"
#include "rep.h"
#include "unistr.h"
#include "ustring.h"
#include "utf16.h"
#include "utf8seg.h"

// Lets one set of reading, seeking and editing functions work over texts stored in different
// forms, by keeping a window of UTF-16 units (the chunk) in the UText and calling the provider's
// function table when the window does not cover a request. An open function checks its arguments,
// has utext_setup close the old text and reset the fields, and then installs a table, a context
// pointer and a first chunk. The position is chunkOffset within that chunk; reading calls share
// it, and extract and successful edits move it too. A closed UText gets the table of the empty
// text, so later calls still find valid functions.
ORV_NAMESPACE_BEGIN

namespace {

static_assert(sizeof(UText) % 8 == 0, "scratch memory placed after a UText must stay aligned");

// Gives zero-length texts a real address: chunkContents and the UTF-16 context point here instead
// of being null. It is not owned by a UText; the close functions free a context only when
// UTEXT_PROVIDER_OWNS_TEXT is set.
const UChar kEmptyUnits[1] = {0};

// Initialised and opened at least once (UTEXT_INITIALIZER leaves no provider table).
bool usable(const UText* ut) {
    return ut != nullptr && ut->magic == UTEXT_MAGIC && ut->pFuncs != nullptr;
}

// Both ends are inclusive, so the result may be length itself, the position after the last unit.
// Requires length >= 0.
int64_t pinIndex(int64_t index, int64_t length) {
    return index < 0 ? 0 : (index > length ? length : index);
}

// Leaves chunkOffset alone, so the caller must bring it in line with the new chunk. Offsets up to
// nativeIndexingLimit equal the native index minus nativeStart; beyond it the provider's map
// functions are asked. The UTF-16 providers pass their length for both, so the maps are not needed
// there.
void setChunk(UText* ut, const UChar* contents, int64_t nativeStart, int64_t nativeLimit,
              int32_t length, int32_t nativeIndexingLimit) {
    ut->chunkContents = contents;
    ut->chunkNativeStart = nativeStart;
    ut->chunkNativeLimit = nativeLimit;
    ut->chunkLength = length;
    ut->nativeIndexingLimit = nativeIndexingLimit;
}

// Moves a chunk offset off the trail unit of a pair (pairs are never split by chunks).
void snapChunkOffset(UText* ut) {
    int32_t off = ut->chunkOffset;
    // With the units D83D DE00 and offset 1 the result is 0. A trail at offset 0 stays where it
    // is: as chunks do not split pairs, its lead cannot be in the chunk before.
    if (off > 0 && off < ut->chunkLength && U16_IS_TRAIL(ut->chunkContents[off]) &&
        U16_IS_LEAD(ut->chunkContents[off - 1])) {
        ut->chunkOffset = off - 1;
    }
}

// Native index -> the adjusted index utext_setNativeIndex would move to.
int64_t adjustedIndex(UText* ut, int64_t index) {
    // Works through the real position, so it moves ut and may replace its chunk. The extract
    // functions adjust start first and limit last, which leaves the position at limit.
    utext_setNativeIndex(ut, index);
    return UTEXT_GETNATIVEINDEX(ut);
}

// Rebases a pointer into src's scratch memory onto dest's copy of it.
template <typename T>
void rebase(T*& pointer, const UText* src, const UText* dest) {
    const char* from = static_cast<const char*>(src->pExtra);
    const char* p = reinterpret_cast<const char*>(pointer);
    // Pointers outside src's scratch memory, such as those to the caller's text, stay as copied,
    // so both UTexts share that text. A pointer to byte 40 of src's block becomes one to byte 40
    // of dest's.
    if (from != nullptr && p >= from && p < from + src->extraSize) {
        pointer = reinterpret_cast<T*>(static_cast<char*>(dest->pExtra) + (p - from));
    }
}

// Shallow copy: the same text, the same chunk (scratch memory copied), the same position.
UText* shallowClone(UText* dest, const UText* src, UErrorCode* status) {
    // Closes what dest had open and gives it at least as much scratch memory as src has. This must
    // precede the struct copy, which overwrites the fields that closing needs.
    dest = utext_setup(dest, src->extraSize, status);
    if (U_FAILURE(*status)) return dest;
    // The struct assignment also copies src's allocation flags and scratch block. dest's own are
    // saved here and put back, otherwise dest would later free memory of src and lose its own.
    UText keep = *dest;
    *dest = *src;
    dest->magic = keep.magic;
    dest->flags = keep.flags;
    dest->sizeOfStruct = keep.sizeOfStruct;
    dest->pExtra = keep.pExtra;
    dest->extraSize = keep.extraSize;
    if (src->extraSize > 0) memcpy(dest->pExtra, src->pExtra, size_t(src->extraSize));
    // The copied pointers still lead into src's scratch memory. Without rebasing, dest would read
    // a chunk that src overwrites at a later access or frees when it closes.
    rebase(dest->chunkContents, src, dest);
    rebase(dest->context, src, dest);
    rebase(dest->p, src, dest);
    rebase(dest->q, src, dest);
    rebase(dest->r, src, dest);
    rebase(dest->privP, src, dest);
    // A shallow clone borrows the text even when src owns it; with the flag kept, both would free
    // it. The deep clone functions set the flag again once they have installed their own copy.
    dest->providerProperties &= ~UTEXT_PROVIDER_OWNS_TEXT;
    return dest;
}

int64_t identityOffsetToNative(const UText* ut) { return ut->chunkNativeStart + ut->chunkOffset; }

int32_t identityNativeToOffset(const UText* ut, int64_t index) {
    return int32_t(index - ut->chunkNativeStart);
}

// Writes src[start, limit) under the output-buffer rules.
int32_t extractUnits(const UChar* src, int64_t start, int64_t limit, UChar* dest,
                     int32_t destCapacity, UErrorCode* status) {
    int64_t length = limit - start;
    if (length > INT32_MAX) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    int32_t n = int32_t(length);
    // Stores what fits, while the full length goes to u_terminateUChars: for 10 units and a
    // capacity of 4, four are stored and 10 is passed on.
    if (destCapacity > 0) u_memcpy(dest, src + start, n < destCapacity ? n : destCapacity);
    return u_terminateUChars(dest, destCapacity, n, status);
}

// ---- the empty text: a closed or failed UText reads as this ----

UBool emptyAccess(UText* ut, int64_t, UBool) {
    // Reports failure in both directions, which makes utext_next32 and utext_previous32 return
    // U_SENTINEL.
    setChunk(ut, kEmptyUnits, 0, 0, 0, 0);
    ut->chunkOffset = 0;
    return FALSE;
}

int64_t emptyLength(UText*) { return 0; }

int32_t emptyExtract(UText* ut, int64_t, int64_t, UChar* dest, int32_t destCapacity,
                     UErrorCode* status) {
    return u_terminateUChars(dest, destCapacity, 0, status);
}

UText* emptyClone(UText* dest, const UText* src, UBool, UErrorCode* status) {
    return shallowClone(dest, src, status);
}

const UTextFuncs kEmptyFuncs = {
    sizeof(UTextFuncs), emptyClone, emptyLength, emptyAccess, emptyExtract, nullptr, nullptr,
    identityOffsetToNative, identityNativeToOffset, nullptr,
};

// Puts the UText on the empty text but leaves its allocation state (magic, flags, pExtra,
// extraSize) alone, so the struct can be opened again. It frees nothing: the provider's close must
// run before it, since context and the ownership flag are lost here.
void resetFields(UText* ut) {
    ut->providerProperties = 0;
    setChunk(ut, kEmptyUnits, 0, 0, 0, 0);
    ut->chunkOffset = 0;
    ut->pFuncs = &kEmptyFuncs;
    ut->context = ut->p = ut->q = ut->r = nullptr;
    ut->privP = nullptr;
    ut->a = ut->b = ut->c = ut->privA = ut->privB = ut->privC = 0;
}

// ---- UTF-16 buffers ----
// context: the units; a: the length, or -1 while a NUL-terminated text is not yet measured.
// The chunk is [0, scanned) of the text, so chunkNativeLimit is how far it has been scanned.

const UChar* unitsOf(const UText* ut) { return static_cast<const UChar*>(ut->context); }

// Scans a NUL-terminated text until more than `index` units are known or its end is found.
void ucharsScanPast(UText* ut, int64_t index) {
    // The chunk starts at unit 0 and grows in place, so an index below chunkNativeLimit has been
    // scanned already. Once a is 0 or more, the chunk is the whole text.
    if (ut->a >= 0 || index < ut->chunkNativeLimit) return;
    const UChar* s = unitsOf(ut);
    int64_t limit = ut->chunkNativeLimit;
    int64_t target = index + 1;
    if (target < 2 * limit) target = 2 * limit;  // grow geometrically: linear total work
    // The target is the largest of index + 1, twice the scanned length and 256 more units. From an
    // empty chunk, index 0 gives 256; with 512 units scanned, index 512 gives 1024 and index 5000
    // gives 5001.
    if (target < limit + 256) target = limit + 256;
    if (target > INT32_MAX) target = INT32_MAX;
    while (limit < target && s[limit] != 0) ++limit;
    // A non-zero unit here means that the loop stopped at target, which is above 0, so s[limit -
    // 1] can be read.
    if (s[limit] != 0 && limit < INT32_MAX && U16_IS_LEAD(s[limit - 1]) && U16_IS_TRAIL(s[limit])) {
        ++limit;  // keep the pair together
    }
    // Storing the length ends further scanning, and utext_isLengthExpensive answers differently
    // from here on. A text without a terminator below INT32_MAX is cut there, because chunk
    // offsets are 32-bit.
    if (s[limit] == 0 || limit >= INT32_MAX) {
        ut->a = limit;
        ut->providerProperties &= ~UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE;
    }
    setChunk(ut, s, 0, limit, int32_t(limit), int32_t(limit));
}

// Each pass asks for the unit after the scanned part, which adds at least 256 units unless the end
// comes first, so the loop terminates.
int64_t ucharsLength(UText* ut) {
    while (ut->a < 0) ucharsScanPast(ut, ut->chunkNativeLimit);
    return ut->a;
}

// The result says whether a unit can be read in the given direction: backward at 0 and forward at
// the end give false, yet the offset is still set to the pinned index.
UBool ucharsAccess(UText* ut, int64_t index, UBool forward) {
    if (index < 0) index = 0;
    ucharsScanPast(ut, index);
    int64_t known = ut->chunkNativeLimit;
    if (index > known) index = known;  // only when the length is known
    ut->chunkOffset = int32_t(index);
    return forward ? index < known : index > 0;
}

int32_t ucharsExtract(UText* ut, int64_t start, int64_t limit, UChar* dest, int32_t destCapacity,
                      UErrorCode* status) {
    ucharsScanPast(ut, limit < 0 ? 0 : limit);
    start = adjustedIndex(ut, start);
    limit = adjustedIndex(ut, limit);  // leaves the position there, as promised
    return extractUnits(unitsOf(ut), start, limit, dest, destCapacity, status);
}

UText* ucharsClone(UText* dest, const UText* src, UBool deep, UErrorCode* status) {
    if (!deep) return shallowClone(dest, src, status);
    // Measuring casts away const and can change src: its chunk grows and its length becomes known.
    // Done before shallowClone, it lets dest inherit the measured length and the cleared expensive
    // flag.
    int64_t length = ucharsLength(const_cast<UText*>(src));
    UChar* copy = static_cast<UChar*>(uprv_malloc(sizeof(UChar) * size_t(length + 1)));
    if (copy == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return dest;
    }
    u_memcpy(copy, unitsOf(src), int32_t(length));
    copy[length] = 0;
    // Comes after the allocation because it closes whatever dest had open; when the allocation
    // fails, dest is still as it was.
    dest = shallowClone(dest, src, status);
    if (U_FAILURE(*status)) {
        uprv_free(copy);
        return dest;
    }
    dest->context = copy;
    dest->providerProperties |= UTEXT_PROVIDER_OWNS_TEXT;
    // The inherited chunk points at src's units, so it is redirected to the copy. The inherited
    // chunkOffset still fits, as both texts have the same indexes.
    setChunk(dest, copy, 0, length, int32_t(length), int32_t(length));
    return dest;
}

// Runs from utext_setup and utext_close before the fields are reset. A buffer without the
// ownership flag belongs to the caller and is left alone.
void ucharsClose(UText* ut) {
    if (ut->providerProperties & UTEXT_PROVIDER_OWNS_TEXT) {
        uprv_free(const_cast<void*>(ut->context));
        ut->context = nullptr;
    }
}

// The two null entries are replace and copy. utext_isWritable returns false for a table without
// replace, so edits are refused before the table is used. Native indexes count units here, hence
// the identity maps.
const UTextFuncs kUCharsFuncs = {
    sizeof(UTextFuncs), ucharsClone, ucharsLength, ucharsAccess, ucharsExtract, nullptr, nullptr,
    identityOffsetToNative, identityNativeToOffset, ucharsClose,
};

// ---- edits over a Replaceable (shared by the UnicodeString and Replaceable providers) ----

// Index pinned to [0, length] and moved off the trail unit of a pair.
int32_t repAdjust(const Replaceable* rep, int64_t index) {
    // Applies the rule of snapChunkOffset to the stored text instead of a chunk, so an edit cannot
    // cut a pair in half: an index between D83D and DE00 moves back by one.
    int32_t length = rep->length();
    int32_t i = int32_t(pinIndex(index, length));
    if (i > 0 && i < length && U16_IS_TRAIL(rep->charAt(i)) && U16_IS_LEAD(rep->charAt(i - 1))) --i;
    return i;
}

// A UnicodeString that failed to grow is left bogus: the edit is lost, and so is the text.
bool editFailed(const Replaceable* rep) {
    // The class ID is checked before the cast because rep may be another kind of Replaceable. For
    // those the result is false and the edit counts as done.
    return rep->getDynamicClassID() == UnicodeString::getStaticClassID() &&
           static_cast<const UnicodeString*>(rep)->isBogus();
}

int32_t repReplace(Replaceable* rep, int64_t start, int64_t limit, const UChar* text,
                   int32_t textLength, int64_t* newPosition, UErrorCode* status) {
    // Kept for the result, which is the change in length. Replacing [2, 5) of a 10-unit text by
    // one unit returns -2 and sets the new position to 3, the end of the inserted text.
    int32_t oldLength = rep->length();
    int32_t s = repAdjust(rep, start), l = repAdjust(rep, limit);
    if (textLength == -1) textLength = u_strlen(text);
    // A copy, so that text may point into the string being edited.
    UnicodeString replacement(text, textLength);
    // Tested before the edit, so that a failed allocation of the replacement leaves the text
    // intact.
    if (replacement.isBogus()) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    rep->handleReplaceBetween(s, l, replacement);
    if (editFailed(rep)) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    *newPosition = s + int64_t(textLength);
    return rep->length() - oldLength;
}

void repCopy(Replaceable* rep, int64_t start, int64_t limit, int64_t dest, UBool move,
             int64_t* newPosition, UErrorCode* status) {
    int32_t s = repAdjust(rep, start), l = repAdjust(rep, limit), d = repAdjust(rep, dest);
    // Copying to either edge of the range is allowed; only a destination strictly inside it is
    // refused.
    if (d > s && d < l) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return;
    }
    int32_t n = l - s;
    rep->copy(s, l, d);
    if (editFailed(rep)) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    if (move && n > 0) {
        // A move is an insertion followed by a removal. In "abcdef" with s = 1, l = 3, d = 5,
        // copying gives "abcdebcf" and removing [1, 3) gives "adebcf", position 5. With d = 0,
        // copying gives "bcabcdef", the original now sits at 3, and removing [3, 5) gives
        // "bcadef", position 2.
        int32_t removeAt = d <= s ? s + n : s;  // the original shifted when inserted before it
        rep->handleReplaceBetween(removeAt, removeAt + n, UnicodeString());
        if (editFailed(rep)) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        *newPosition = d <= s ? d + n : d;
    } else {
        *newPosition = d + n;
    }
}

// ---- UnicodeString ----
// context: the string.

UnicodeString* stringOf(const UText* ut) {
    return static_cast<UnicodeString*>(const_cast<void*>(ut->context));
}

void stringRefresh(UText* ut) {
    const UnicodeString* s = stringOf(ut);
    // Fetched anew each time because an edit may reallocate the string's buffer. A string that
    // yields no buffer reads as empty text.
    const UChar* units = s->getBuffer();
    int32_t length = units != nullptr ? s->length() : 0;
    setChunk(ut, units != nullptr ? units : kEmptyUnits, 0, length, length, length);
}

// Follows the same null-buffer rule as stringRefresh, so that the length and the chunk agree.
int64_t stringLength(UText* ut) {
    const UnicodeString* s = stringOf(ut);
    return s->getBuffer() != nullptr ? s->length() : 0;
}

UBool stringAccess(UText* ut, int64_t index, UBool forward) {
    stringRefresh(ut);
    int64_t length = ut->chunkLength;
    index = pinIndex(index, length);
    ut->chunkOffset = int32_t(index);
    return forward ? index < length : index > 0;
}

int32_t stringExtract(UText* ut, int64_t start, int64_t limit, UChar* dest, int32_t destCapacity,
                      UErrorCode* status) {
    stringRefresh(ut);
    start = adjustedIndex(ut, start);
    limit = adjustedIndex(ut, limit);
    return extractUnits(ut->chunkContents, start, limit, dest, destCapacity, status);
}

int32_t stringReplace(UText* ut, int64_t start, int64_t limit, const UChar* text, int32_t length,
                      UErrorCode* status) {
    int64_t position = 0;
    int32_t delta = repReplace(stringOf(ut), start, limit, text, length, &position, status);
    // Must come before the seek: utext_setNativeIndex compares with the chunk limits and would
    // otherwise use those of the text before the edit. After a failure the position goes to 0.
    stringRefresh(ut);
    utext_setNativeIndex(ut, U_SUCCESS(*status) ? position : 0);
    return delta;
}

void stringCopy(UText* ut, int64_t start, int64_t limit, int64_t dest, UBool move, UErrorCode* status) {
    int64_t position = 0;
    repCopy(stringOf(ut), start, limit, dest, move, &position, status);
    stringRefresh(ut);
    if (U_SUCCESS(*status)) utext_setNativeIndex(ut, position);
}

UText* stringClone(UText* dest, const UText* src, UBool deep, UErrorCode* status) {
    if (!deep) return shallowClone(dest, src, status);
    UnicodeString* copy = new UnicodeString(*stringOf(src));
    // A bogus copy of a string that is not bogus means that memory ran out. A bogus source gives a
    // bogus copy without error.
    if (copy == nullptr || (copy->isBogus() && !stringOf(src)->isBogus())) {
        delete copy;
        *status = U_ERR_MEMORY_ALLOCATION;
        return dest;
    }
    dest = shallowClone(dest, src, status);
    if (U_FAILURE(*status)) {
        delete copy;
        return dest;
    }
    dest->context = copy;
    dest->providerProperties |= UTEXT_PROVIDER_OWNS_TEXT;
    int32_t offset = src->chunkOffset;
    // Moves the chunk from the source string's buffer to that of the copy. The units are the same,
    // so the source's offset still applies.
    stringRefresh(dest);
    dest->chunkOffset = offset;
    return dest;
}

void stringClose(UText* ut) {
    if (ut->providerProperties & UTEXT_PROVIDER_OWNS_TEXT) {
        delete stringOf(ut);
        ut->context = nullptr;
    }
}

const UTextFuncs kStringFuncs = {
    sizeof(UTextFuncs), stringClone, stringLength, stringAccess, stringExtract, stringReplace,
    stringCopy, identityOffsetToNative, identityNativeToOffset, stringClose,
};

// ---- providers that build their chunks ----

// Whether the current (non-empty) chunk already serves an access: it holds index in the
// direction asked, or index is the end of the text that the chunk reaches.
bool holds(const UText* ut, int64_t index, UBool forward, int64_t length) {
    // An empty chunk holds nothing, which is how invalidateCopiedChunk forces a new copy. For the
    // chunk [64, 128) of a 200-unit text, index 128 is held backward, where unit 127 is wanted,
    // but not forward; index 64 is held forward but not backward.
    if (ut->chunkLength <= 0) return false;
    if (forward) {
        return ut->chunkNativeStart <= index &&
               (index < ut->chunkNativeLimit || (index == length && ut->chunkNativeLimit == length));
    }
    return ut->chunkNativeLimit >= index &&
           (ut->chunkNativeStart < index || (index == 0 && ut->chunkNativeStart == 0));
}

// ---- copied chunks: Replaceable and CharacterIterator ----
// The chunk is a copy in scratch memory of the units [chunkNativeStart, chunkNativeLimit),
// widened by one unit where it would split a pair.

constexpr int64_t kCopiedChunk = 64;
constexpr int64_t kCopiedSlack = 8;  // units kept on the far side of an access point
// The two spare places take the units that fill may add, one at each end.
struct CopiedChunk {
    UChar units[kCopiedChunk + 2];
};

// The Source parameter of Copied: it supplies the length and single units by native index, so that
// one chunk logic serves both kinds of object.
struct ReplaceableSource {
    static Replaceable* of(const UText* ut) {
        return static_cast<Replaceable*>(const_cast<void*>(ut->context));
    }
    static int64_t length(const UText* ut) { return of(ut)->length(); }
    static UChar unit(const UText* ut, int64_t i) { return of(ut)->charAt(int32_t(i)); }
};

// Native index 0 is the iterator's startIndex.
struct CharIterSource {
    static CharacterIterator* of(const UText* ut) {
        return static_cast<CharacterIterator*>(const_cast<void*>(ut->context));
    }
    static int64_t length(const UText* ut) { return of(ut)->endIndex() - of(ut)->startIndex(); }
    static UChar unit(const UText* ut, int64_t i) {
        // Reading moves the iterator, so a position the caller had set in it is lost. Each read
        // sets its own index first and chunks are copies, so UTexts sharing an iterator do not
        // depend on where it stands.
        CharacterIterator* ci = of(ut);
        return ci->setIndex(int32_t(ci->startIndex() + i));
    }
};

// access chooses the range to copy, and fill copies it and publishes it as the chunk. extract uses
// the chunk just to adjust its two ends and then reads the units from the source.
template <typename Source>
struct Copied {
    static void fill(UText* ut, int64_t start, int64_t limit, int64_t length) {
        if (start > 0 && U16_IS_TRAIL(Source::unit(ut, start)) &&
            U16_IS_LEAD(Source::unit(ut, start - 1))) {
            --start;
        }
        // The limit > start test keeps an empty range at 0 from reading unit -1.
        if (limit > start && limit < length && U16_IS_LEAD(Source::unit(ut, limit - 1)) &&
            U16_IS_TRAIL(Source::unit(ut, limit))) {
            ++limit;
        }
        CopiedChunk* chunk = static_cast<CopiedChunk*>(ut->pExtra);
        int32_t n = int32_t(limit - start);
        for (int32_t i = 0; i < n; ++i) chunk->units[i] = Source::unit(ut, start + i);
        setChunk(ut, chunk->units, start, limit, n, n);
    }

    static UBool access(UText* ut, int64_t index, UBool forward) {
        int64_t length = Source::length(ut);
        index = pinIndex(index, length);
        if (!holds(ut, index, forward, length)) {
            // Some room on the far side of the access point: a step back is likely to follow.
            int64_t start, limit;
            // In a text of 1000 units without pairs at the edges, a forward access at 100 copies
            // [92, 156).
            if (forward && index < length) {
                start = std::max<int64_t>(0, index - kCopiedSlack);
                limit = std::min(length, start + kCopiedChunk);
            } else if (index == 0) {
                start = 0;
                limit = std::min(length, kCopiedChunk);
            } else {
                // A backward access at 100 copies [44, 108). A forward access at the end comes
                // here too, as nothing follows it: at 1000 it copies [936, 1000).
                limit = std::min(length, index + kCopiedSlack);
                start = std::max<int64_t>(0, limit - kCopiedChunk);
            }
            fill(ut, start, limit, length);
        }
        ut->chunkOffset = int32_t(index - ut->chunkNativeStart);
        return forward ? index < length : index > 0;
    }

    static int64_t nativeLength(UText* ut) { return Source::length(ut); }

    static int32_t extract(UText* ut, int64_t start, int64_t limit, UChar* dest,
                           int32_t destCapacity, UErrorCode* status) {
        start = adjustedIndex(ut, start);
        limit = adjustedIndex(ut, limit);
        int32_t n = int32_t(limit - start);
        // Only the units that fit are read; n, the full length, is what u_terminateUChars
        // receives.
        int32_t stored = n < destCapacity ? n : destCapacity;
        for (int32_t i = 0; i < stored; ++i) dest[i] = Source::unit(ut, start + i);
        // Reading through the source may have moved it (CharacterIterator); the chunk is a
        // copy and stays valid.
        return u_terminateUChars(dest, destCapacity, n, status);
    }
};

typedef Copied<ReplaceableSource> CopiedReplaceable;
typedef Copied<CharIterSource> CopiedCharIter;

// Needed after each edit of a Replaceable, because the chunk is a copy that the edit does not
// reach. The range becomes [0, 0), which contains no index, so the next seek or read calls access
// and copies again. Requires pExtra to hold a CopiedChunk.
void invalidateCopiedChunk(UText* ut) {
    setChunk(ut, static_cast<CopiedChunk*>(ut->pExtra)->units, 0, 0, 0, 0);
    ut->chunkOffset = 0;
}

int32_t replaceableReplace(UText* ut, int64_t start, int64_t limit, const UChar* text,
                           int32_t length, UErrorCode* status) {
    int64_t position = 0;
    int32_t delta = repReplace(ReplaceableSource::of(ut), start, limit, text, length,
                               &position, status);
    invalidateCopiedChunk(ut);
    utext_setNativeIndex(ut, U_SUCCESS(*status) ? position : 0);
    return delta;
}

void replaceableCopy(UText* ut, int64_t start, int64_t limit, int64_t dest, UBool move,
                     UErrorCode* status) {
    int64_t position = 0;
    repCopy(ReplaceableSource::of(ut), start, limit, dest, move, &position, status);
    invalidateCopiedChunk(ut);
    utext_setNativeIndex(ut, U_SUCCESS(*status) ? position : 0);
}

UText* replaceableClone(UText* dest, const UText* src, UBool deep, UErrorCode* status) {
    if (!deep) return shallowClone(dest, src, status);
    Replaceable* copy = ReplaceableSource::of(src)->clone();
    // A null clone is reported as unsupported here, whereas charIterClone reports it as a lack of
    // memory.
    if (copy == nullptr) {
        *status = U_ERR_UNSUPPORTED;
        return dest;
    }
    dest = shallowClone(dest, src, status);
    if (U_FAILURE(*status)) {
        delete copy;
        return dest;
    }
    dest->context = copy;
    dest->providerProperties |= UTEXT_PROVIDER_OWNS_TEXT;
    return dest;  // the copied chunk holds the same units as the copy
}

void replaceableClose(UText* ut) {
    if (ut->providerProperties & UTEXT_PROVIDER_OWNS_TEXT) {
        delete ReplaceableSource::of(ut);
        ut->context = nullptr;
    }
}

const UTextFuncs kReplaceableFuncs = {
    sizeof(UTextFuncs), replaceableClone, CopiedReplaceable::nativeLength, CopiedReplaceable::access,
    CopiedReplaceable::extract, replaceableReplace, replaceableCopy, identityOffsetToNative,
    identityNativeToOffset, replaceableClose,
};

UText* charIterClone(UText* dest, const UText* src, UBool deep, UErrorCode* status) {
    if (!deep) return shallowClone(dest, src, status);
    CharacterIterator* copy = CharIterSource::of(src)->clone();
    if (copy == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return dest;
    }
    dest = shallowClone(dest, src, status);
    if (U_FAILURE(*status)) {
        delete copy;
        return dest;
    }
    // Only the context changes. The chunk came over with the scratch memory and holds units of the
    // same text, so it needs no new copy.
    dest->context = copy;
    dest->providerProperties |= UTEXT_PROVIDER_OWNS_TEXT;
    return dest;
}

void charIterClose(UText* ut) {
    if (ut->providerProperties & UTEXT_PROVIDER_OWNS_TEXT) {
        delete CharIterSource::of(ut);
        ut->context = nullptr;
    }
}

const UTextFuncs kCharIterFuncs = {
    sizeof(UTextFuncs), charIterClone, CopiedCharIter::nativeLength, CopiedCharIter::access,
    CopiedCharIter::extract, nullptr, nullptr, identityOffsetToNative, identityNativeToOffset,
    charIterClose,
};

// ---- UTF-8 ----
// context: the bytes; a: their length. A chunk holds at most kUTF8ChunkUnits units (plus
// one when it ends with a pair); a segment yields at most one unit per 3 bytes, except the
// last, so the byte span of a chunk stays below kUTF8ChunkBytes. Reading on from one end of
// the chunk builds a full chunk; a jump elsewhere builds a short one (kUTF8JumpUnits), since
// a seek is often followed by a short read only (random seeks in bench_utext went from 1.3
// to 3.2 million a second so).

enum {
    kUTF8ChunkUnits = 128,
    kUTF8ChunkBytes = 3 * kUTF8ChunkUnits + 4,
    kUTF8JumpUnits = 32,
    kUTF8Slack = 8  // units kept on the far side of an access point
};
// Lives in the scratch memory of a UTF-8 UText. units has one spare place for a pair that begins
// at the last allowed unit, and each map has a further entry for the end of the chunk.
struct UTF8Chunk {
    UChar units[kUTF8ChunkUnits + 1];
    uint16_t unitToByte[kUTF8ChunkUnits + 2];  // relative to chunkNativeStart
    uint8_t byteToUnit[kUTF8ChunkBytes + 1];   // for every byte offset of the span
};
static_assert(kUTF8ChunkUnits + 1 <= 0xff, "unit offsets must fit byteToUnit");
static_assert(kUTF8ChunkBytes <= 0xffff, "byte offsets must fit unitToByte");

const uint8_t* bytesOf(const UText* ut) { return static_cast<const uint8_t*>(ut->context); }
UTF8Chunk* utf8ChunkOf(const UText* ut) { return static_cast<UTF8Chunk*>(ut->pExtra); }

// Decodes the chunk that begins at the segment boundary start.
void utf8Build(UText* ut, int32_t start, int32_t maxUnits) {
    const uint8_t* s = bytesOf(ut);
    int32_t length = int32_t(ut->a);
    UTF8Chunk* chunk = utf8ChunkOf(ut);
    int32_t i = start, u = 0;
    // The leading ASCII run is natively indexed: the maps are not consulted there.
    while (i < length && u < maxUnits && s[i] < 0x80) chunk->units[u++] = s[i++];
    // Up to and including this offset, byte and unit offsets are equal. After it even ASCII needs
    // map entries, since the two counts may have drifted apart.
    int32_t natural = u;
    while (i < length && u < maxUnits) {
        uint8_t b = s[i];
        if (b < 0x80) {
            chunk->units[u] = b;
            chunk->unitToByte[u] = uint16_t(i - start);
            chunk->byteToUnit[i - start] = uint8_t(u);
            ++u;
            ++i;
            continue;
        }
        int32_t first = i;
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        // Each byte of a character maps to its first unit, so an index inside a character lands on
        // its start. For the bytes 61 C3 A9 F0 9F 98 80, natural is 1, byte offsets 1 and 2 map to
        // unit 1, offsets 3 to 6 to unit 2, and the end offset 7 to unit 4.
        for (int32_t k = first; k < i; ++k) chunk->byteToUnit[k - start] = uint8_t(u);
        chunk->unitToByte[u] = uint16_t(first - start);
        if (c <= 0xffff) {
            chunk->units[u++] = UChar(c);
        } else {
            chunk->units[u] = U16_LEAD(c);
            chunk->units[u + 1] = U16_TRAIL(c);
            // Both units of a pair get the byte offset of the character, as no native index lies
            // between them. A pair read at u = 127 brings u to 129, one more than a maxUnits of
            // 128.
            chunk->unitToByte[u + 1] = uint16_t(first - start);
            u += 2;
        }
    }
    // End entries, so that an offset of chunkLength and an index of chunkNativeLimit can be mapped
    // as well.
    chunk->unitToByte[u] = uint16_t(i - start);
    chunk->byteToUnit[i - start] = uint8_t(u);
    setChunk(ut, chunk->units, start, i, u, natural);
}

// Steps back from the boundary `from` over segments worth at most `units` UTF-16 units, so
// that a chunk built from the result reaches past `from`.
int32_t utf8Back(const uint8_t* s, int32_t from, int32_t length, int32_t units) {
    // Stops before the segment that would exceed the allowance. With units = 3 and two
    // supplementary characters before from, the first uses 2 and the second would lead to -1, so
    // the result lies one character back.
    while (from > 0) {
        if (s[from - 1] < 0x80) {
            if (--units < 0) break;
            --from;
            continue;
        }
        int32_t start;
        UChar32 c = utf8seg_previous(s, from, length, &start);
        units -= U16_LENGTH(c);
        if (units < 0) break;
        from = start;
    }
    return from;
}

int64_t utf8OffsetToNative(const UText* ut) {
    int32_t off = ut->chunkOffset;
    // The map must not be read for the ASCII run: utf8Build does not write those entries, and
    // values of an earlier chunk may remain there.
    return ut->chunkNativeStart + (off <= ut->nativeIndexingLimit ? off : utf8ChunkOf(ut)->unitToByte[off]);
}

// Requires index to lie within the chunk's native range, both ends included.
int32_t utf8NativeToOffset(const UText* ut, int64_t index) {
    int32_t off = int32_t(index - ut->chunkNativeStart);
    return off <= ut->nativeIndexingLimit ? off : utf8ChunkOf(ut)->byteToUnit[off];
}

UBool utf8Access(UText* ut, int64_t index64, UBool forward) {
    const uint8_t* s = bytesOf(ut);
    int32_t length = int32_t(ut->a);
    // The 32-bit casts hold because utext_openUTF8 refuses lengths above INT32_MAX.
    int32_t index = int32_t(pinIndex(index64, length));
    if (!holds(ut, index, forward, length)) {
        bool readingOn = ut->chunkLength > 0 &&
                         index == (forward ? ut->chunkNativeLimit : ut->chunkNativeStart);
        int32_t units = readingOn ? int32_t(kUTF8ChunkUnits) : int32_t(kUTF8JumpUnits);
        if (forward && index < length) {
            int32_t at = utf8seg_start(s, index, length);
            // utf8seg_start gives the segment boundary that utf8Build requires. The chunk starts
            // at most 8 units before it, so a jump of 32 units leaves at least 24 from there on,
            // if the text has them, and reading on with 128 leaves at least 120.
            utf8Build(ut, utf8Back(s, at, length, kUTF8Slack), units);
        } else if (index == 0) {
            utf8Build(ut, 0, units);
        } else {
            // The chunk ends at or after the character that holds index.
            int32_t at = index < length ? utf8seg_start(s, index, length) : length;
            // Steps back at most 24 units for a jump, or 120 when reading on. The other 8 or more
            // units of the chunk run past at, so it covers both the text before index and the
            // character holding it.
            utf8Build(ut, utf8Back(s, at, length, units - kUTF8Slack), units);
        }
    }
    ut->chunkOffset = utf8NativeToOffset(ut, index);
    return forward ? index < length : index > 0;
}

int64_t utf8Length(UText* ut) { return ut->a; }


int32_t utf8Extract(UText* ut, int64_t start, int64_t limit, UChar* dest, int32_t destCapacity,
                    UErrorCode* status) {
    const uint8_t* s = bytesOf(ut);
    int32_t length = int32_t(ut->a);
    // Adjusting through the chunk puts both ends at character starts, so the loop below decodes
    // whole characters and i meets end exactly.
    int32_t i = int32_t(adjustedIndex(ut, start));
    int32_t end = int32_t(adjustedIndex(ut, limit));
    int64_t n = 0;
    while (i < end) {
        UChar32 c = s[i];
        if (c < 0x80) ++i;
        else U8_NEXT_OR_FFFD(s, i, length, c);
        if (c <= 0xffff) {
            if (n < destCapacity) dest[n] = UChar(c);
            ++n;
        } else {
            // n keeps counting after dest is full, which gives the length needed. With one place
            // left, a pair stores just its lead, but both units are counted.
            if (n < destCapacity) dest[n] = U16_LEAD(c);
            if (n + 1 < destCapacity) dest[n + 1] = U16_TRAIL(c);
            n += 2;
        }
    }
    if (n > INT32_MAX) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    return u_terminateUChars(dest, destCapacity, int32_t(n), status);
}

UText* utf8Clone(UText* dest, const UText* src, UBool deep, UErrorCode* status) {
    if (!deep) return shallowClone(dest, src, status);
    size_t length = size_t(src->a);
    char* copy = static_cast<char*>(uprv_malloc(length + 1));
    if (copy == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return dest;
    }
    // Copies by the stored length, so bytes after an embedded NUL are included.
    memcpy(copy, src->context, length);
    copy[length] = 0;
    dest = shallowClone(dest, src, status);
    if (U_FAILURE(*status)) {
        uprv_free(copy);
        return dest;
    }
    // The chunk and its maps hold decoded units and relative offsets, not pointers to the bytes,
    // so they stay valid when the context changes.
    dest->context = copy;
    dest->providerProperties |= UTEXT_PROVIDER_OWNS_TEXT;
    return dest;
}

void utf8Close(UText* ut) {
    if (ut->providerProperties & UTEXT_PROVIDER_OWNS_TEXT) {
        uprv_free(const_cast<void*>(ut->context));
        ut->context = nullptr;
    }
}

const UTextFuncs kUTF8Funcs = {
    sizeof(UTextFuncs), utf8Clone, utf8Length, utf8Access, utf8Extract, nullptr, nullptr,
    utf8OffsetToNative, utf8NativeToOffset, utf8Close,
};

}  // namespace

ORV_NAMESPACE_END

using namespace orv;

// ---- setup and close ----

UText* utext_setup(UText* ut, int32_t extraSpace, UErrorCode* status) {
    // Closes what ut had open, provides at least extraSpace bytes of zeroed scratch memory and
    // leaves ut on the empty text, marked open, for the caller to install a provider. After an
    // argument error ut is returned unchanged, with its old text still open.
    if (status == nullptr || U_FAILURE(*status)) return ut;
    if (extraSpace < 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return ut;
    }
    if (ut == nullptr) {
        // Struct and scratch memory share one allocation here. UTEXT_EXTRA_HEAP_ALLOCATED stays
        // clear, so that the scratch part is not freed on its own.
        ut = static_cast<UText*>(uprv_malloc(sizeof(UText) + size_t(extraSpace)));
        if (ut == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        memset(ut, 0, sizeof(UText));
        ut->magic = UTEXT_MAGIC;
        ut->sizeOfStruct = int32_t(sizeof(UText));
        ut->flags = UTEXT_HEAP_ALLOCATED;
        ut->extraSize = extraSpace;
        ut->pExtra = extraSpace > 0 ? reinterpret_cast<char*>(ut) + sizeof(UText) : nullptr;
    } else {
        if (ut->magic != UTEXT_MAGIC) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return ut;
        }
        // A UText fresh from UTEXT_INITIALIZER has no table, and a closed one has UTEXT_OPEN
        // cleared, so neither is closed here.
        if ((ut->flags & UTEXT_OPEN) && ut->pFuncs != nullptr && ut->pFuncs->close != nullptr) {
            ut->pFuncs->close(ut);
        }
        ut->flags &= ~UTEXT_OPEN;
        // A block that is large enough is kept, so extraSize may exceed what the current provider
        // uses. Growing drops the old contents, and a heap UText then leaves its built-in block
        // unused until it is freed.
        if (extraSpace > ut->extraSize) {
            if (ut->flags & UTEXT_EXTRA_HEAP_ALLOCATED) uprv_free(ut->pExtra);
            ut->pExtra = uprv_malloc(size_t(extraSpace));
            if (ut->pExtra == nullptr) {
                // The old block is gone, so the size and the flag must say so; otherwise a later
                // setup would take the old size as available.
                ut->extraSize = 0;
                ut->flags &= ~UTEXT_EXTRA_HEAP_ALLOCATED;
                resetFields(ut);
                *status = U_ERR_MEMORY_ALLOCATION;
                return ut;
            }
            ut->extraSize = extraSpace;
            ut->flags |= UTEXT_EXTRA_HEAP_ALLOCATED;
        }
    }
    resetFields(ut);
    if (ut->extraSize > 0) memset(ut->pExtra, 0, size_t(ut->extraSize));
    ut->flags |= UTEXT_OPEN;
    return ut;
}

UText* utext_close(UText* ut) {
    // Returns null for a heap UText, which is freed, and ut itself for a struct the caller
    // supplied, which can be opened again.
    if (!usable(ut)) return ut;
    if ((ut->flags & UTEXT_OPEN) && ut->pFuncs != nullptr && ut->pFuncs->close != nullptr) {
        ut->pFuncs->close(ut);
    }
    ut->flags &= ~UTEXT_OPEN;
    if (ut->flags & UTEXT_EXTRA_HEAP_ALLOCATED) {
        uprv_free(ut->pExtra);
        ut->pExtra = nullptr;
        ut->extraSize = 0;
        ut->flags &= ~UTEXT_EXTRA_HEAP_ALLOCATED;
    }
    resetFields(ut);  // a closed UText reads as empty text
    if (ut->flags & UTEXT_HEAP_ALLOCATED) {
        ut->magic = 0;
        uprv_free(ut);
        return nullptr;
    }
    return ut;
}

// ---- opening ----

UText* utext_openUChars(UText* ut, const UChar* s, int64_t length, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return ut;
    // Checked before utext_setup, so that a bad argument leaves the text that ut had open.
    if (length < -1 || length > INT32_MAX || (s == nullptr && length != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return ut;
    }
    ut = utext_setup(ut, 0, status);
    if (U_FAILURE(*status)) return ut;
    ut->pFuncs = &kUCharsFuncs;
    ut->context = s != nullptr ? s : kEmptyUnits;
    ut->providerProperties = UTEXT_PROVIDER_STABLE_CHUNKS;
    if (length == -1) {
        // Scans nothing yet. The chunk is empty, so the first read or seek calls ucharsAccess,
        // which measures as far as it needs.
        ut->a = -1;
        ut->providerProperties |= UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE;
        setChunk(ut, unitsOf(ut), 0, 0, 0, 0);
    } else {
        ut->a = length;
        setChunk(ut, unitsOf(ut), 0, length, int32_t(length), int32_t(length));
    }
    return ut;
}

UText* utext_openUTF8(UText* ut, const char* s, int64_t length, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return ut;
    if (length < -1 || (s == nullptr && length != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return ut;
    }
    // Measured at once, unlike a UTF-16 text, so the length is known from the start and is not
    // marked expensive.
    if (length == -1) length = int64_t(strlen(s));
    if (length > INT32_MAX) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return ut;
    }
    ut = utext_setup(ut, int32_t(sizeof(UTF8Chunk)), status);
    if (U_FAILURE(*status)) return ut;
    ut->pFuncs = &kUTF8Funcs;
    ut->context = s != nullptr ? s : "";
    ut->a = length;
    // The first chunk has the full size, so reading from the start needs no access call for the
    // first 128 units, or for the whole text if it is shorter.
    utf8Build(ut, 0, kUTF8ChunkUnits);
    ut->chunkOffset = 0;
    return ut;
}

UText* utext_openUnicodeString(UText* ut, UnicodeString* s, UErrorCode* status) {
    ut = utext_openConstUnicodeString(ut, s, status);
    // This flag is all that differs from the const opening. Both use kStringFuncs, which has a
    // replace entry, and without the flag utext_isWritable keeps a const string from being edited.
    if (status != nullptr && U_SUCCESS(*status)) ut->providerProperties |= UTEXT_PROVIDER_WRITABLE;
    return ut;
}

UText* utext_openConstUnicodeString(UText* ut, const UnicodeString* s, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return ut;
    if (s == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return ut;
    }
    ut = utext_setup(ut, 0, status);
    if (U_FAILURE(*status)) return ut;
    ut->pFuncs = &kStringFuncs;
    ut->context = s;
    ut->providerProperties = UTEXT_PROVIDER_STABLE_CHUNKS;
    stringRefresh(ut);
    return ut;
}

UText* utext_openReplaceable(UText* ut, Replaceable* rep, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return ut;
    if (rep == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return ut;
    }
    ut = utext_setup(ut, int32_t(sizeof(CopiedChunk)), status);
    if (U_FAILURE(*status)) return ut;
    ut->pFuncs = &kReplaceableFuncs;
    ut->context = rep;
    ut->providerProperties = UTEXT_PROVIDER_WRITABLE;
    if (rep->hasMetaData()) ut->providerProperties |= UTEXT_PROVIDER_HAS_META_DATA;
    // The chunk starts out empty, so no unit of rep is copied before the first access.
    invalidateCopiedChunk(ut);
    return ut;
}

UText* utext_openCharacterIterator(UText* ut, CharacterIterator* ci, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return ut;
    if (ci == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return ut;
    }
    ut = utext_setup(ut, int32_t(sizeof(CopiedChunk)), status);
    if (U_FAILURE(*status)) return ut;
    ut->pFuncs = &kCharIterFuncs;
    ut->context = ci;
    invalidateCopiedChunk(ut);
    return ut;
}

UText* utext_clone(UText* dest, const UText* src, UBool deep, UBool readOnly, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return dest;
    // Cloning onto itself is refused because utext_setup would close the very text that is to be
    // copied.
    if (!usable(src) || dest == src || (dest != nullptr && dest->magic != UTEXT_MAGIC)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return dest;
    }
    // After an edit through one of two UTexts over the same text, the other could hold an outdated
    // chunk. A shallow clone of a writable text must therefore be requested as read-only.
    if (!deep && !readOnly && utext_isWritable(src)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return dest;
    }
    UText* result = src->pFuncs->clone(dest, src, deep, status);
    if (U_SUCCESS(*status) && readOnly && result != nullptr) {
        result->providerProperties &= ~UTEXT_PROVIDER_WRITABLE;
    }
    return result;
}

UBool utext_equals(const UText* a, const UText* b) {
    if (!usable(a) || !usable(b)) return FALSE;
    // Compares identity, not contents: two buffers with equal units are unequal, and so is a deep
    // clone, which has its own context. The chunks may differ as long as the positions agree.
    return a->pFuncs == b->pFuncs && a->context == b->context &&
           utext_getNativeIndex(a) == utext_getNativeIndex(b);
}

// ---- reading ----

int64_t utext_nativeLength(UText* ut) { return usable(ut) ? ut->pFuncs->nativeLength(ut) : 0; }

UBool utext_isLengthExpensive(const UText* ut) {
    return usable(ut) && (ut->providerProperties & UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE) != 0;
}

int64_t utext_getNativeIndex(const UText* ut) {
    return usable(ut) ? UTEXT_GETNATIVEINDEX(ut) : 0;
}

void utext_setNativeIndex(UText* ut, int64_t index) {
    if (!usable(ut)) return;
    // An index equal to chunkNativeLimit also goes to the provider, because the unit after it lies
    // in another chunk unless the text ends there. The providers pin indexes outside the text.
    if (index < ut->chunkNativeStart || index >= ut->chunkNativeLimit) {
        ut->pFuncs->access(ut, index, TRUE);
    } else if (index - ut->chunkNativeStart <= ut->nativeIndexingLimit) {
        ut->chunkOffset = int32_t(index - ut->chunkNativeStart);
    } else {
        ut->chunkOffset = ut->pFuncs->mapNativeIndexToUTF16(ut, index);
    }
    // An index computed by subtraction, or set by a UTF-16 provider, can point at the trail of a
    // pair, so all three ways above end here.
    snapChunkOffset(ut);
}

UChar32 utext_current32(UText* ut) {
    if (!usable(ut)) return U_SENTINEL;
    if (ut->chunkOffset >= ut->chunkLength) {
        // access changes the chunk but not the position. The second test is needed because the
        // read below does not check the offset.
        if (!ut->pFuncs->access(ut, ut->chunkNativeLimit, TRUE) || ut->chunkOffset >= ut->chunkLength) {
            return U_SENTINEL;
        }
    }
    int32_t off = ut->chunkOffset;
    UChar32 c = ut->chunkContents[off];
    if (U16_IS_LEAD(c) && off + 1 < ut->chunkLength && U16_IS_TRAIL(ut->chunkContents[off + 1])) {
        c = U16_GET_SUPPLEMENTARY(c, ut->chunkContents[off + 1]);
    }
    return c;
}

UChar32 utext_next32(UText* ut) {
    if (!usable(ut)) return U_SENTINEL;
    // An offset equal to chunkLength is normal after the last unit of a chunk has been read; the
    // following chunk is fetched on the next call.
    if (ut->chunkOffset >= ut->chunkLength) {
        if (!ut->pFuncs->access(ut, ut->chunkNativeLimit, TRUE) || ut->chunkOffset >= ut->chunkLength) {
            return U_SENTINEL;
        }
    }
    int32_t off = ut->chunkOffset;
    UChar32 c = ut->chunkContents[off++];
    if (U16_IS_LEAD(c) && off < ut->chunkLength && U16_IS_TRAIL(ut->chunkContents[off])) {
        c = U16_GET_SUPPLEMENTARY(c, ut->chunkContents[off]);
        ++off;
    }
    ut->chunkOffset = off;
    return c;
}

UChar32 utext_previous32(UText* ut) {
    if (!usable(ut)) return U_SENTINEL;
    // At the start of the chunk the backward access asks for one that also holds text before
    // chunkNativeStart. At the start of the text there is none, and the position stays.
    if (ut->chunkOffset <= 0) {
        if (!ut->pFuncs->access(ut, ut->chunkNativeStart, FALSE) || ut->chunkOffset <= 0) {
            return U_SENTINEL;
        }
    }
    int32_t off = ut->chunkOffset;
    UChar32 c = ut->chunkContents[--off];
    if (U16_IS_TRAIL(c) && off > 0 && U16_IS_LEAD(ut->chunkContents[off - 1])) {
        --off;
        c = U16_GET_SUPPLEMENTARY(ut->chunkContents[off], c);
    }
    ut->chunkOffset = off;
    return c;
}

UChar32 utext_next32From(UText* ut, int64_t index) {
    if (!usable(ut)) return U_SENTINEL;
    int64_t off = index - ut->chunkNativeStart;
    // Below nativeIndexingLimit the unit is found by subtraction, and if it is no surrogate it is
    // the whole code point. Other cases, a negative index among them, take the seek, which first
    // moves to a character start.
    if (off >= 0 && off < ut->nativeIndexingLimit && !U16_IS_SURROGATE(ut->chunkContents[off])) {
        ut->chunkOffset = int32_t(off) + 1;
        return ut->chunkContents[off];
    }
    utext_setNativeIndex(ut, index);
    return utext_next32(ut);
}

UChar32 utext_previous32From(UText* ut, int64_t index) {
    if (!usable(ut)) return U_SENTINEL;
    int64_t off = index - ut->chunkNativeStart;
    // off may equal nativeIndexingLimit here, as the unit read is the one before it. With
    // chunkNativeStart 100 and index 105, this reads offset 4 and leaves the position at 104.
    if (off > 0 && off <= ut->nativeIndexingLimit && !U16_IS_SURROGATE(ut->chunkContents[off - 1])) {
        ut->chunkOffset = int32_t(off) - 1;
        return ut->chunkContents[off - 1];
    }
    utext_setNativeIndex(ut, index);
    return utext_previous32(ut);
}

UChar32 utext_char32At(UText* ut, int64_t index) {
    if (!usable(ut)) return U_SENTINEL;
    // A negative index moves to the start but gives no character, whereas utext_next32From pins it
    // to 0 and returns the first one.
    if (index < 0) {
        utext_setNativeIndex(ut, 0);
        return U_SENTINEL;
    }
    int64_t off = index - ut->chunkNativeStart;
    if (off >= 0 && off < ut->nativeIndexingLimit && !U16_IS_SURROGATE(ut->chunkContents[off])) {
        ut->chunkOffset = int32_t(off);
        return ut->chunkContents[off];
    }
    utext_setNativeIndex(ut, index);
    return utext_current32(ut);
}

UBool utext_moveIndex32(UText* ut, int32_t delta) {
    // Moves by code points, one at a time. When an end is reached too early the result is FALSE
    // and the position stays at that end, so part of the move has been made.
    if (!usable(ut)) return FALSE;
    for (; delta > 0; --delta) {
        if (UTEXT_NEXT32(ut) < 0) return FALSE;
    }
    for (; delta < 0; ++delta) {
        if (UTEXT_PREVIOUS32(ut) < 0) return FALSE;
    }
    return TRUE;
}

int64_t utext_getPreviousNativeIndex(UText* ut) {
    if (!usable(ut)) return 0;
    int32_t off = ut->chunkOffset;
    // Answers without moving when one native unit before the position is a whole code point.
    // Otherwise the code steps back and forward again, which restores the position but may replace
    // the chunk.
    if (off > 0 && off <= ut->nativeIndexingLimit && !U16_IS_TRAIL(ut->chunkContents[off - 1])) {
        return ut->chunkNativeStart + off - 1;
    }
    if (utext_previous32(ut) < 0) return UTEXT_GETNATIVEINDEX(ut);
    int64_t previous = UTEXT_GETNATIVEINDEX(ut);
    utext_next32(ut);
    return previous;
}

int32_t utext_extract(UText* ut, int64_t start, int64_t limit, UChar* dest, int32_t destCapacity,
                      UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (!usable(ut) || !u_checkOutputBuffer(dest, destCapacity, status)) {
        // The status is still a success when ut was unusable, since the buffer check was then
        // skipped; an error set by that check is kept.
        if (U_SUCCESS(*status)) *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (start > limit) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    return ut->pFuncs->extract(ut, start, limit, dest, destCapacity, status);
}

// ---- writing ----

UBool utext_isWritable(const UText* ut) {
    return usable(ut) && (ut->providerProperties & UTEXT_PROVIDER_WRITABLE) != 0 &&
           (ut->providerProperties & UTEXT_PROVIDER_FROZEN) == 0 && ut->pFuncs->replace != nullptr;
}

UBool utext_hasMetaData(const UText* ut) {
    return usable(ut) && (ut->providerProperties & UTEXT_PROVIDER_HAS_META_DATA) != 0;
}

int32_t utext_replace(UText* ut, int64_t start, int64_t limit, const UChar* text, int32_t length,
                      UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (!usable(ut) || length < -1 || (text == nullptr && length != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (start > limit) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    if (!utext_isWritable(ut)) {
        *status = U_ERR_NO_WRITE_PERMISSION;
        return 0;
    }
    // A null text gets here only with length 0, a plain deletion, and the provider still receives
    // a real pointer.
    return ut->pFuncs->replace(ut, start, limit, text != nullptr ? text : kEmptyUnits, length, status);
}

void utext_copy(UText* ut, int64_t start, int64_t limit, int64_t dest, UBool move, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (!usable(ut)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // dest may equal start or limit. This tests the indexes as given; repCopy tests again after
    // pinning them and moving them off trail units.
    if (start > limit || (dest > start && dest < limit)) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return;
    }
    if (!utext_isWritable(ut) || ut->pFuncs->copy == nullptr) {
        *status = U_ERR_NO_WRITE_PERMISSION;
        return;
    }
    ut->pFuncs->copy(ut, start, limit, dest, move, status);
}

void utext_freeze(UText* ut) {
    if (!usable(ut)) return;
    // utext_isWritable refuses a frozen text even if the writable flag is set. The frozen bit
    // lasts until the UText is closed or set up again, when resetFields clears the properties, and
    // clones take it over.
    ut->providerProperties &= ~UTEXT_PROVIDER_WRITABLE;
    ut->providerProperties |= UTEXT_PROVIDER_FROZEN;
}
