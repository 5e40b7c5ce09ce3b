/* UParseError: where a pattern or rule text failed. Parsers fill it when the caller passes
   one (NULL is always allowed). The contexts hold at most U_PARSE_CONTEXT_LEN - 1 UTF-16
   units and are always NUL-terminated, so that callers can print them directly. */
#ifndef PARSEERR_H
#define PARSEERR_H

#include "umachine.h"

enum { U_PARSE_CONTEXT_LEN = 16 };

typedef struct UParseError {
    /** Line of the failure, 0 when the text has no lines. */
    int32_t line;
    /** UTF-16 offset of the failure (within the line). */
    int32_t offset;
    /** Text just before the failure. */
    UChar preContext[U_PARSE_CONTEXT_LEN];
    /** Text just after the failure. */
    UChar postContext[U_PARSE_CONTEXT_LEN];
} UParseError;

#endif
