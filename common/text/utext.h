/* UText: one C interface over text in any storage, read as UTF-16 a chunk at a time.
 *
 * A UText shows its text through "native" indexes: the offsets of the underlying storage
 * (UTF-16 units for UTF-16 texts, bytes for UTF-8). Whatever the storage, the text is read
 * as UTF-16 through the current chunk, a run of UTF-16 units that the provider fills in:
 *
 *   chunkContents[0, chunkLength)   the units of the native range
 *                                   [chunkNativeStart, chunkNativeLimit);
 *   chunkOffset                     the iteration position, an offset into the chunk, always
 *                                   on a code point boundary (0 <= chunkOffset <= chunkLength);
 *   nativeIndexingLimit             for chunk offsets in [0, nativeIndexingLimit] the native
 *                                   index is chunkNativeStart + offset (all of a UTF-16
 *                                   chunk; the leading ASCII of a UTF-8 chunk); beyond it the
 *                                   provider's mapOffsetToNative gives it.
 *
 * Because these fields are public, the hot loops of callers (UTEXT_NEXT32 and friends below)
 * read the chunk inline and call into the library only at chunk edges and for surrogates.
 * A text that is one UTF-16 chunk whose native indexes are UTF-16 offsets shows it after
 * utext_setNativeIndex(ut, 0): chunkNativeStart == 0, chunkNativeLimit == utext_nativeLength
 * and nativeIndexingLimit == chunkLength; such callers may then index chunkContents directly.
 *
 * Provider contract (the UTextFuncs table): access(ut, index, forward) pins index to
 * [0, length] and makes the chunk hold it, with chunkOffset on the code point that contains
 * it: forward, chunkNativeStart <= index < chunkNativeLimit, returning false (with the chunk
 * ending at the text's end and chunkOffset == chunkLength) only when index is the length;
 * backward, chunkNativeStart < index <= chunkNativeLimit, returning false (chunk starting
 * at 0, chunkOffset 0) only when index is 0. A chunk never ends between the two units of a
 * surrogate pair, so a lead unit at a chunk's end or a trail at its start is unpaired.
 *
 * Rules common to every operation:
 *  - native indexes are pinned to [0, length] and then moved back to the start of the code
 *    point that holds them (as utext_setNativeIndex does), never used raw;
 *  - the text must not be changed behind the UText's back while it is open (except through
 *    utext_replace/utext_copy on that same UText);
 *  - a UText is either heap-allocated by an open function (ut == NULL) or the caller's own,
 *    initialised with UTEXT_INITIALIZER; utext_close frees what the UText allocated and
 *    returns NULL for a heap UText, the UText itself otherwise; an open UText may be opened
 *    again over other text (the old one is closed first);
 *  - functions taking a status return at once on a failure; an unusable UText (NULL, or not
 *    initialised) is U_ERR_ILLEGAL_ARGUMENT.
 *
 * UTF-8 texts (utext_openUTF8): each ill-formed subpart (as defined in utf8.h) reads as one
 * U+FFFD, the same forwards, backwards and from any seek; its native indexes are the byte
 * offsets of the subpart. Well-formed characters map to their bytes; a native index inside
 * a character belongs to that character.
 */
#ifndef UTEXT_H
#define UTEXT_H

#include "utypes.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN
class CharacterIterator;
class Replaceable;
class UnicodeString;
ORV_NAMESPACE_END
#endif

typedef struct UText UText;

/* ---- provider interface ---- */

/** Makes a copy of src in dest (NULL: allocate); deep copies the text itself too. */
typedef UText* UTextClone(UText* dest, const UText* src, UBool deep, UErrorCode* status);
typedef int64_t UTextNativeLength(UText* ut);
/** See the provider contract above. */
typedef UBool UTextAccess(UText* ut, int64_t nativeIndex, UBool forward);
/** Writes the UTF-16 of [nativeStart, nativeLimit) under the output-buffer rules; leaves the
    position at nativeLimit; returns the full length. Indexes are pinned and adjusted. */
typedef int32_t UTextExtract(UText* ut, int64_t nativeStart, int64_t nativeLimit, UChar* dest,
                             int32_t destCapacity, UErrorCode* status);
/** Replaces [nativeStart, nativeLimit) by the replacement units; leaves the position after
    them; returns the change of the native length. */
typedef int32_t UTextReplace(UText* ut, int64_t nativeStart, int64_t nativeLimit,
                             const UChar* replacementText, int32_t replacementLength,
                             UErrorCode* status);
/** Copies (or moves) [nativeStart, nativeLimit) to nativeDest, which is outside the range. */
typedef void UTextCopy(UText* ut, int64_t nativeStart, int64_t nativeLimit, int64_t nativeDest,
                       UBool move, UErrorCode* status);
/** The native index of chunkOffset (called only beyond nativeIndexingLimit). */
typedef int64_t UTextMapOffsetToNative(const UText* ut);
/** The chunk offset of a native index inside the current chunk. */
typedef int32_t UTextMapNativeIndexToUTF16(const UText* ut, int64_t nativeIndex);
/** Releases what the provider owns (a deep-cloned text); the UText itself is not freed. */
typedef void UTextClose(UText* ut);

typedef struct UTextFuncs {
    int32_t tableSize; /* sizeof(UTextFuncs) */
    UTextClone* clone;
    UTextNativeLength* nativeLength;
    UTextAccess* access;
    UTextExtract* extract;
    UTextReplace* replace;   /* NULL when read-only */
    UTextCopy* copy;         /* NULL when read-only */
    UTextMapOffsetToNative* mapOffsetToNative;
    UTextMapNativeIndexToUTF16* mapNativeIndexToUTF16;
    UTextClose* close;
} UTextFuncs;

/** Bits of providerProperties. */
enum {
    UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE = 1 << 1, /* the length needs a scan (NUL-terminated text) */
    UTEXT_PROVIDER_STABLE_CHUNKS = 1 << 2,       /* chunk pointers stay valid until the text changes */
    UTEXT_PROVIDER_WRITABLE = 1 << 3,            /* replace and copy work */
    UTEXT_PROVIDER_HAS_META_DATA = 1 << 4,       /* copy keeps metadata (styles) */
    UTEXT_PROVIDER_OWNS_TEXT = 1 << 5,           /* the text is the UText's own (deep clone) */
    UTEXT_PROVIDER_FROZEN = 1 << 6               /* utext_freeze: writing refused for good */
};

/** Bits of flags (the UText's own bookkeeping). */
enum {
    UTEXT_HEAP_ALLOCATED = 1,       /* the struct came from utext_setup */
    UTEXT_EXTRA_HEAP_ALLOCATED = 2, /* pExtra is a separate allocation */
    UTEXT_OPEN = 4                  /* a provider is attached */
};

#define UTEXT_MAGIC 0x345ad82cu

struct UText {
    uint32_t magic;              /* UTEXT_MAGIC once initialised */
    int32_t flags;               /* UTEXT_HEAP_ALLOCATED, ... */
    int32_t providerProperties;  /* UTEXT_PROVIDER_... */
    int32_t sizeOfStruct;        /* sizeof(UText) */

    /* the current chunk, see the file comment */
    int64_t chunkNativeLimit;
    int32_t extraSize;           /* bytes at pExtra */
    int32_t nativeIndexingLimit;
    int64_t chunkNativeStart;
    int32_t chunkOffset;
    int32_t chunkLength;
    const UChar* chunkContents;

    const UTextFuncs* pFuncs;
    void* pExtra;                /* provider scratch memory (chunk buffers, maps) */

    /* for the provider */
    const void* context;         /* the text */
    const void* p;
    const void* q;
    const void* r;
    void* privP;
    int64_t a;
    int64_t b;
    int64_t c;
    int64_t privA;
    int64_t privB;
    int64_t privC;
};

/** Initialiser of a caller-owned UText: UText ut = UTEXT_INITIALIZER; */
#define UTEXT_INITIALIZER                                                                     \
    {UTEXT_MAGIC, 0, 0, (int32_t)sizeof(UText), 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL,     \
     NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0}

/* ---- inline fast paths ---- */

/** utext_next32, without a call while the next unit in the chunk is not a surrogate. */
#define UTEXT_NEXT32(ut)                                                        \
    ((ut)->chunkOffset < (ut)->chunkLength &&                                   \
             ((ut)->chunkContents[(ut)->chunkOffset] & 0xf800) != 0xd800        \
         ? (UChar32)(ut)->chunkContents[(ut)->chunkOffset++]                    \
         : utext_next32(ut))

/** utext_previous32, without a call while the previous unit is not a surrogate. */
#define UTEXT_PREVIOUS32(ut)                                                    \
    ((ut)->chunkOffset > 0 &&                                                   \
             ((ut)->chunkContents[(ut)->chunkOffset - 1] & 0xf800) != 0xd800    \
         ? (UChar32)(ut)->chunkContents[--(ut)->chunkOffset]                    \
         : utext_previous32(ut))

/** utext_getNativeIndex, inline inside the natively indexed part of the chunk. */
#define UTEXT_GETNATIVEINDEX(ut)                                                \
    ((ut)->chunkOffset <= (ut)->nativeIndexingLimit                             \
         ? (ut)->chunkNativeStart + (ut)->chunkOffset                           \
         : (ut)->pFuncs->mapOffsetToNative(ut))

/** utext_setNativeIndex, inline for a natively indexed chunk offset not on a trail unit. */
#define UTEXT_SETNATIVEINDEX(ut, ix)                                                       \
    do {                                                                                   \
        int64_t utsni_index_ = (int64_t)(ix);                                              \
        int64_t utsni_offset_ = utsni_index_ - (ut)->chunkNativeStart;                     \
        if (utsni_offset_ >= 0 && utsni_offset_ < (int64_t)(ut)->nativeIndexingLimit &&    \
            ((ut)->chunkContents[utsni_offset_] & 0xfc00) != 0xdc00) {                     \
            (ut)->chunkOffset = (int32_t)utsni_offset_;                                    \
        } else {                                                                           \
            utext_setNativeIndex((ut), utsni_index_);                                      \
        }                                                                                  \
    } while (0)

/* ---- opening and closing ---- */

/**
 * Prepares ut (NULL: a new heap UText) for a provider, with at least extraSpace bytes of
 * scratch memory at pExtra (zeroed), closing whatever ut held. Returns the UText (NULL when
 * a heap UText could not be allocated) with U_ERR_MEMORY_ALLOCATION on failure.
 */
ORV_CAPI UText* utext_setup(UText* ut, int32_t extraSpace, UErrorCode* status);
/** Closes ut; returns NULL when ut was heap-allocated (now freed), else ut. */
ORV_CAPI UText* utext_close(UText* ut);

/** Read-only text over s[0, length) (-1: NUL-terminated, measured as it is read). NULL s is
    allowed with length 0. */
ORV_CAPI UText* utext_openUChars(UText* ut, const UChar* s, int64_t length, UErrorCode* status);
/** Read-only text over UTF-8 bytes s[0, length) (-1: NUL-terminated); see the file comment. */
ORV_CAPI UText* utext_openUTF8(UText* ut, const char* s, int64_t length, UErrorCode* status);

#ifdef __cplusplus
/** Writable text over s (replace and copy edit the string). */
ORV_CAPI UText* utext_openUnicodeString(UText* ut, orv::UnicodeString* s, UErrorCode* status);
ORV_CAPI UText* utext_openConstUnicodeString(UText* ut, const orv::UnicodeString* s,
                                             UErrorCode* status);
/** Writable text over rep, read through charAt a chunk at a time. */
ORV_CAPI UText* utext_openReplaceable(UText* ut, orv::Replaceable* rep, UErrorCode* status);
/** Read-only text over ci's range [startIndex, endIndex): native index 0 is its startIndex.
    The UText moves ci's position as it reads. */
ORV_CAPI UText* utext_openCharacterIterator(UText* ut, orv::CharacterIterator* ci,
                                            UErrorCode* status);
#endif

/**
 * A copy of src in dest (NULL: a new heap UText), at the same position. A shallow clone reads
 * the same text (which must outlive it, also when src owns it); a deep one owns a copy of it
 * (and, when src is writable, edits only that copy). readOnly makes the clone read-only. A shallow clone of a writable text must be
 * read-only (else U_ERR_ILLEGAL_ARGUMENT): two UTexts that could both edit one text would
 * leave each other's chunk pointing at replaced storage. A deep clone of a Replaceable that
 * cannot clone itself is U_ERR_UNSUPPORTED.
 */
ORV_CAPI UText* utext_clone(UText* dest, const UText* src, UBool deep, UBool readOnly,
                            UErrorCode* status);
/** Same provider, same text and same position. */
ORV_CAPI UBool utext_equals(const UText* a, const UText* b);

/* ---- reading ---- */

ORV_CAPI int64_t utext_nativeLength(UText* ut);
/** True while knowing the length needs a scan of the text. */
ORV_CAPI UBool utext_isLengthExpensive(const UText* ut);
/** Moves to nativeIndex (adjusted) and returns the code point there; U_SENTINEL at the end
    or for a negative index (the position then is 0). */
ORV_CAPI UChar32 utext_char32At(UText* ut, int64_t nativeIndex);
/** The code point at the position, not moving; U_SENTINEL at the end. */
ORV_CAPI UChar32 utext_current32(UText* ut);
/** The code point at the position, moving past it; U_SENTINEL (not moving) at the end. */
ORV_CAPI UChar32 utext_next32(UText* ut);
/** Moves back one code point and returns it; U_SENTINEL (not moving) at the start. */
ORV_CAPI UChar32 utext_previous32(UText* ut);
/** utext_setNativeIndex then utext_next32. */
ORV_CAPI UChar32 utext_next32From(UText* ut, int64_t nativeIndex);
/** utext_setNativeIndex then utext_previous32. */
ORV_CAPI UChar32 utext_previous32From(UText* ut, int64_t nativeIndex);
ORV_CAPI int64_t utext_getNativeIndex(const UText* ut);
/** Moves to nativeIndex, pinned to [0, length] and moved back to a code point start. */
ORV_CAPI void utext_setNativeIndex(UText* ut, int64_t nativeIndex);
/** Moves delta code points; false when the start or end stopped it first (it stays there). */
ORV_CAPI UBool utext_moveIndex32(UText* ut, int32_t delta);
/** The native index of the code point before the position (0 at the start); not moving. */
ORV_CAPI int64_t utext_getPreviousNativeIndex(UText* ut);
/**
 * Writes the UTF-16 of [nativeStart, nativeLimit) into dest under the output-buffer rules
 * (ustring.h) and returns its full length; nativeStart > nativeLimit is
 * U_ERR_INDEX_OUT_OF_BOUNDS. Afterwards the position is nativeLimit (adjusted).
 */
ORV_CAPI int32_t utext_extract(UText* ut, int64_t nativeStart, int64_t nativeLimit, UChar* dest,
                               int32_t destCapacity, UErrorCode* status);

/* ---- writing ---- */

ORV_CAPI UBool utext_isWritable(const UText* ut);
ORV_CAPI UBool utext_hasMetaData(const UText* ut);
/**
 * Replaces [nativeStart, nativeLimit) by replacementText[0, replacementLength) (-1:
 * NUL-terminated) and returns the change in native length; the position is then after the
 * inserted text. Read-only or frozen: U_ERR_NO_WRITE_PERMISSION; nativeStart > nativeLimit:
 * U_ERR_INDEX_OUT_OF_BOUNDS; NULL text with a non-zero length or a length below -1:
 * U_ERR_ILLEGAL_ARGUMENT. The replacement may point into the text itself.
 */
ORV_CAPI int32_t utext_replace(UText* ut, int64_t nativeStart, int64_t nativeLimit,
                               const UChar* replacementText, int32_t replacementLength,
                               UErrorCode* status);
/**
 * Copies [nativeStart, nativeLimit) to nativeDest (with move, the source range is removed);
 * the position is then after the copied text. nativeDest strictly inside the range, or
 * nativeStart > nativeLimit: U_ERR_INDEX_OUT_OF_BOUNDS; read-only: U_ERR_NO_WRITE_PERMISSION.
 */
ORV_CAPI void utext_copy(UText* ut, int64_t nativeStart, int64_t nativeLimit, int64_t nativeDest,
                         UBool move, UErrorCode* status);
/** Makes ut read-only for good (clones made from it later are read-only too). */
ORV_CAPI void utext_freeze(UText* ut);

#endif
