// Which locale a data-carrying object reports: the one whose data it really uses (actual),
// the most specific one its data supports for the request (valid), or the one asked for.
#ifndef ULOCDATATYPE_H
#define ULOCDATATYPE_H

typedef enum ULocDataLocaleType {
    ULOC_ACTUAL_LOCALE = 0,
    ULOC_VALID_LOCALE = 1,
    ULOC_REQUESTED_LOCALE = 2,
    ULOC_DATA_LOCALE_TYPE_LIMIT = 3
} ULocDataLocaleType;

#endif
