/*
 * Charset detection for C: guesses the charset (and for some charsets the language) of a byte
 * sequence. A detector examines the text given with ucsdet_setText, which is not copied and
 * must stay alive while the detector or its matches use it. A match belongs to its detector and
 * is valid until the next detection over a new text, or until the detector is closed.
 *
 * Names of the charsets reported: UTF-8, UTF-16BE, UTF-16LE, UTF-32BE, UTF-32LE, ISO-8859-1,
 * windows-1252, ISO-8859-2, windows-1250, ISO-8859-5, ISO-8859-6, ISO-8859-7, windows-1253,
 * ISO-8859-8-I, ISO-8859-8, windows-1255, windows-1251, windows-1256, KOI8-R, ISO-8859-9,
 * windows-1254, Shift_JIS, GB18030, EUC-JP, EUC-KR, Big5, ISO-2022-JP, ISO-2022-KR,
 * ISO-2022-CN, IBM424_rtl, IBM424_ltr, IBM420_rtl, IBM420_ltr. The Windows names stand in for
 * the ISO ones when the text holds bytes 0x80..0x9F.
 *
 * Status: every function returns at once (0, NULL or nothing) when entered with a failure; a
 * NULL detector or match is U_ERR_ILLEGAL_ARGUMENT; detection before a text was set is
 * U_ERR_MISSING_RESOURCE.
 */
#ifndef UCSDET_H
#define UCSDET_H

#include "uenum.h"
#include "utypes.h"

typedef struct UCharsetDetector UCharsetDetector;
typedef struct UCharsetMatch UCharsetMatch;

/** A new detector, markup filtering off; NULL and the status on failure. */
ORV_CAPI UCharsetDetector* ucsdet_open(UErrorCode* status);

/** Deletes the detector and its matches; NULL is ignored. */
ORV_CAPI void ucsdet_close(UCharsetDetector* ucsd);

/**
 * The text to examine: textIn[0, len), len -1 for NUL-terminated. A NULL text with a non-zero
 * length, or a length below -1, is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI void ucsdet_setText(UCharsetDetector* ucsd, const char* textIn, int32_t len, UErrorCode* status);

/** Records the charset the text declares (len -1: NUL-terminated); detection does not use it. */
ORV_CAPI void ucsdet_setDeclaredEncoding(UCharsetDetector* ucsd, const char* encoding, int32_t length,
                                         UErrorCode* status);

/** The best match, or NULL when no charset matched (the status then unchanged). */
ORV_CAPI const UCharsetMatch* ucsdet_detect(UCharsetDetector* ucsd, UErrorCode* status);

/**
 * Every match, best first, one per charset name; their number in *matchesFound (a NULL
 * matchesFound is U_ERR_ILLEGAL_ARGUMENT). NULL on failure.
 */
ORV_CAPI const UCharsetMatch** ucsdet_detectAll(UCharsetDetector* ucsd, int32_t* matchesFound,
                                                UErrorCode* status);

/** The charset name of a match. */
ORV_CAPI const char* ucsdet_getName(const UCharsetMatch* ucsm, UErrorCode* status);

/** The confidence of a match, 0 to 100. */
ORV_CAPI int32_t ucsdet_getConfidence(const UCharsetMatch* ucsm, UErrorCode* status);

/** The language code of a match, "" when the charset says nothing about the language. */
ORV_CAPI const char* ucsdet_getLanguage(const UCharsetMatch* ucsm, UErrorCode* status);

/**
 * The text converted from the match's charset to UTF-16, under the output-buffer rules;
 * returns its full length. Conversion failures come from the converters (ucnv.h).
 */
ORV_CAPI int32_t ucsdet_getUChars(const UCharsetMatch* ucsm, UChar* buf, int32_t cap, UErrorCode* status);

/**
 * The names of all 40 recognizers in their fixed order, duplicates included (each ISO-8859-1
 * language has its own recognizer); close with uenum_close.
 */
ORV_CAPI UEnumeration* ucsdet_getAllDetectableCharsets(const UCharsetDetector* ucsd, UErrorCode* status);

/** Whether markup is stripped before analysis; FALSE for a NULL detector. */
ORV_CAPI UBool ucsdet_isInputFilterEnabled(const UCharsetDetector* ucsd);

/** Turns markup stripping on or off; returns the previous setting (FALSE for a NULL detector). */
ORV_CAPI UBool ucsdet_enableInputFilter(UCharsetDetector* ucsd, UBool filter);

#endif
