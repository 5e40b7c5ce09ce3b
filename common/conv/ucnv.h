/*
 * Charset converters: bytes in a named charset to UTF-16 and back.
 *
 * Names are matched case-insensitively, ignoring "-", "_" and spaces, against a fixed table of
 * charsets and their aliases ("UTF-8", "utf8", "latin1", "cp1252", "Shift_JIS", "sjis", ...);
 * the names charset detection reports ("ISO-8859-8-I", "IBM424_rtl", "IBM420_ltr", ...) are
 * all there. Only names from the table are ever handed to the C library, so a name coming from
 * outside cannot choose what iconv loads or how (no "//TRANSLIT" suffixes, no module paths).
 *
 * UTF-8, UTF-16 and UTF-32 (each in BE, LE and the byte-order-mark form) are converted here;
 * every other charset through the C library's iconv. A charset that iconv cannot open on this
 * system fails like an unknown name.
 *
 * Ill-formed input, to UTF-16: every ill-formed part becomes U+FFFD, and conversion goes on.
 *   UTF-8: one U+FFFD per maximal ill-formed subpart (see utf8.h).
 *   UTF-16: an unpaired surrogate, or a single byte left at the end, is one U+FFFD.
 *   UTF-32: a unit above U+10FFFF or in the surrogate range, or 1 to 3 bytes left at the end,
 *   is one U+FFFD.
 *   iconv charsets: a byte at which no character can be read is one U+FFFD (conversion goes on
 *   with the next byte); an incomplete character at the end is one U+FFFD.
 * A byte-order mark is read and dropped only by the "UTF-16" and "UTF-32" forms (without one
 * they read big-endian); "UTF-16BE" and the like, and UTF-8, keep U+FEFF as a character.
 *
 * From UTF-16: an unpaired surrogate becomes U+FFFD in the UTF charsets and the substitute in
 * the others; a character the charset cannot represent becomes the substitute, the charset's
 * SUB control (U+001A: 0x1A in ASCII-based charsets, 0x3F in EBCDIC), or "?" where it has
 * none. "UTF-16" and "UTF-32" write a big-endian byte-order mark before non-empty output.
 *
 * Each ucnv_toUChars and ucnv_fromUChars call converts its whole input as one text: the
 * converter is reset before and after (a shift state or a partial character never carries
 * over into the next call). A converter is used by one thread at a time.
 *
 * Status: a name not in the table, or one that iconv cannot open, is U_ERR_FILE_ACCESS; a name
 * longer than UCNV_MAX_CONVERTER_NAME_LENGTH - 1 characters, a NULL converter, a source NULL
 * with a non-zero length or a length below -1 are U_ERR_ILLEGAL_ARGUMENT; output buffers
 * follow the library's rules (see ustring.h); a result longer than INT32_MAX units is
 * U_ERR_INDEX_OUT_OF_BOUNDS. Entered with a failure, every function returns at once (0 or NULL).
 */
#ifndef UCNV_H
#define UCNV_H

#include "utypes.h"

typedef struct UConverter UConverter;

/** Room for any charset name, terminating NUL included. */
#define UCNV_MAX_CONVERTER_NAME_LENGTH 60

/**
 * Opens a converter for a charset name. NULL or "" opens the default charset, UTF-8. Returns
 * NULL on failure.
 */
ORV_CAPI UConverter* ucnv_open(const char* converterName, UErrorCode* err);

/** Closes a converter; NULL is ignored. */
ORV_CAPI void ucnv_close(UConverter* converter);

/** The charset's canonical name ("windows-1252" for "cp1252"); valid while the converter is open. */
ORV_CAPI const char* ucnv_getName(const UConverter* converter, UErrorCode* err);

/** Puts the converter back in its initial state; NULL is ignored. */
ORV_CAPI void ucnv_reset(UConverter* converter);

/**
 * Converts src[0, srcLength) (-1: NUL-terminated) to UTF-16 in dest under the output-buffer
 * rules and returns the full length of the result.
 */
ORV_CAPI int32_t ucnv_toUChars(UConverter* cnv, UChar* dest, int32_t destCapacity, const char* src,
                               int32_t srcLength, UErrorCode* pErrorCode);

/**
 * Converts the UTF-16 text src[0, srcLength) (-1: NUL-terminated) to the charset in dest under
 * the output-buffer rules and returns the full length of the result in bytes.
 */
ORV_CAPI int32_t ucnv_fromUChars(UConverter* cnv, char* dest, int32_t destCapacity, const UChar* src,
                                 int32_t srcLength, UErrorCode* pErrorCode);

/**
 * Compares two charset names as ucnv_open matches them: negative, 0 or positive. Equal names
 * need not be aliases of each other ("latin1" and "ISO-8859-1" compare unequal).
 */
ORV_CAPI int ucnv_compareNames(const char* name1, const char* name2);

/**
 * The number of charsets in the name table, and their canonical names (NULL out of range).
 * A listed charset may still fail to open where the C library lacks it.
 */
ORV_CAPI int32_t ucnv_countAvailable(void);
ORV_CAPI const char* ucnv_getAvailableName(int32_t n);

#endif
