// C interface of the break iterators (brkiter.h): a UBreakIterator is a BreakIterator.
//
// Text given to ubrk_open and ubrk_setText is aliased, not copied: the caller keeps it alive
// and unchanged while the iterator uses it. Positions are UTF-16 offsets (native indexes for a
// UText). Every function accepts a null iterator: the navigation functions then return
// UBRK_DONE, the predicates FALSE, and those taking a status report U_ERR_ILLEGAL_ARGUMENT.
#ifndef UBRK_H
#define UBRK_H

#include "utext.h"
#include "utypes.h"

typedef struct UBreakIterator UBreakIterator;

/** The kinds of boundaries. Line boundaries are not provided. */
typedef enum UBreakIteratorType {
    UBRK_CHARACTER = 0,  /* extended grapheme clusters */
    UBRK_WORD = 1,
    UBRK_LINE = 2,       /* not provided: ubrk_open reports U_ERR_UNSUPPORTED */
    UBRK_SENTENCE = 3,
    UBRK_TITLE = 4,      /* word boundaries, for titlecasing */
    UBRK_COUNT = 5
} UBreakIteratorType;

/** What navigation returns when there is no further boundary. */
#define UBRK_DONE ((int32_t)-1)

/** Rule statuses of word boundaries: each kind of segment has a range of 100 values. */
typedef enum UWordBreak {
    UBRK_WORD_NONE = 0,          /* spaces, punctuation, symbols */
    UBRK_WORD_NONE_LIMIT = 100,
    UBRK_WORD_NUMBER = 100,      /* numbers */
    UBRK_WORD_NUMBER_LIMIT = 200,
    UBRK_WORD_LETTER = 200,      /* words of letters (digits may join them) */
    UBRK_WORD_LETTER_LIMIT = 300,
    UBRK_WORD_KANA = 300,        /* hiragana and katakana */
    UBRK_WORD_KANA_LIMIT = 400,
    UBRK_WORD_IDEO = 400,        /* ideographs */
    UBRK_WORD_IDEO_LIMIT = 500
} UWordBreak;

/**
 * Opens an iterator of the given type (locale: any, null for the default) over text[0,
 * textLength) (-1: NUL-terminated; null text with length 0: no text yet). An unknown type is
 * U_ERR_ILLEGAL_ARGUMENT, line U_ERR_UNSUPPORTED.
 */
ORV_CAPI UBreakIterator* ubrk_open(UBreakIteratorType type, const char* locale, const UChar* text,
                                   int32_t textLength, UErrorCode* status);
/** Closes an iterator, one in a caller's buffer included; null is ignored. */
ORV_CAPI void ubrk_close(UBreakIterator* bi);
/**
 * A clone, in stackBuffer when *pBufferSize bytes suffice there (see
 * BreakIterator::createBufferClone), else on the heap with U_WARN_SAFECLONE_ALLOCATED. A
 * *pBufferSize <= 0 asks for the size: it is stored and null returned. Null status: null; a
 * buffer without pBufferSize, or a null bi: U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI UBreakIterator* ubrk_safeClone(const UBreakIterator* bi, void* stackBuffer, int32_t* pBufferSize,
                                        UErrorCode* status);

/** Sets a new text (aliased; -1: NUL-terminated) and moves to its start. */
ORV_CAPI void ubrk_setText(UBreakIterator* bi, const UChar* text, int32_t textLength, UErrorCode* status);
/** Iterates over a shallow clone of text; null text is U_ERR_ILLEGAL_ARGUMENT. */
ORV_CAPI void ubrk_setUText(UBreakIterator* bi, UText* text, UErrorCode* status);

ORV_CAPI int32_t ubrk_current(const UBreakIterator* bi);
ORV_CAPI int32_t ubrk_first(UBreakIterator* bi);
ORV_CAPI int32_t ubrk_last(UBreakIterator* bi);
ORV_CAPI int32_t ubrk_next(UBreakIterator* bi);
ORV_CAPI int32_t ubrk_previous(UBreakIterator* bi);
/** The first boundary after offset (see BreakIterator::following). */
ORV_CAPI int32_t ubrk_following(UBreakIterator* bi, int32_t offset);
/** The last boundary before offset (see BreakIterator::preceding). */
ORV_CAPI int32_t ubrk_preceding(UBreakIterator* bi, int32_t offset);
/** Whether offset is a boundary; moves there or to the next boundary (BreakIterator::isBoundary). */
ORV_CAPI UBool ubrk_isBoundary(UBreakIterator* bi, int32_t offset);

/** The rule status of the segment ending at the current position (UWordBreak for words). */
ORV_CAPI int32_t ubrk_getRuleStatus(UBreakIterator* bi);
/** All rule statuses of that segment: the count (1), with U_ERR_BUFFER_OVERFLOW when capacity < 1. */
ORV_CAPI int32_t ubrk_getRuleStatusVec(UBreakIterator* bi, int32_t* fillInVec, int32_t capacity,
                                       UErrorCode* status);

/** The locales for which iterators open: every installed locale. */
ORV_CAPI int32_t ubrk_countAvailable(void);
ORV_CAPI const char* ubrk_getAvailable(int32_t index);

#endif
