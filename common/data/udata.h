/*
 * Binary data items. Every binary item of the data library (and every bundle) starts with a
 * data header, then its payload:
 *
 *     0   u16  header size in bytes (32 as written; a multiple of 4, at least 24)
 *     2   u8   magic 'o', u8 magic 'v'
 *     4   UDataInfo (20 bytes, the fields below in order)
 *     24  zero padding up to the header size
 *
 * An item is found by name: first the file ORV_DATA_DIR/ITEM when that environment variable
 * names a directory (mapped read-only, unmapped on close), then the package embedded in the
 * data library. ITEM is "NAME.TYPE" in the default package and "PACKAGE/NAME.TYPE" in a named
 * one ("orvdt48l-coll/ucadata.orv"). Item names never leave the data directory: a component
 * that is empty, "." or ".." is refused.
 */
#ifndef UDATA_H
#define UDATA_H

#include <stdarg.h>

#include "utypes.h"

/** The description of a data item, as stored in its header. */
typedef struct UDataInfo {
    uint16_t size;          /* bytes of this record (20) */
    uint16_t reservedWord;  /* 0 */
    uint8_t isBigEndian;    /* 0: little-endian */
    uint8_t charsetFamily;  /* U_ASCII_FAMILY */
    uint8_t sizeofUChar;    /* 2 */
    uint8_t reservedByte;   /* 0 */
    uint8_t dataFormat[4];  /* four bytes naming the format, e.g. "UCol" */
    uint8_t formatVersion[4];
    uint8_t dataVersion[4];
} UDataInfo;

#define U_ASCII_FAMILY 0
#define U_EBCDIC_FAMILY 1
/** This library's own charset family and byte order (x86-64 Linux). */
#define U_CHARSET_FAMILY U_ASCII_FAMILY
#define U_IS_BIG_ENDIAN 0
#define U_SIZEOF_UCHAR 2

/** The size of the header that udata_writeDataHeader writes and the bundle compiler uses. */
#define UDATA_HEADER_SIZE 32

/** An opened item. */
typedef struct UDataMemory UDataMemory;

/** Decides whether an item found under the requested name is usable. */
typedef UBool UDataMemoryIsAcceptable(void* context, const char* type, const char* name,
                                      const UDataInfo* pInfo);

/**
 * Opens the item `name`.`type` of package `path` (NULL, "" or "orvdt48l" for the default
 * package; `type` NULL or "" for none). The header must be well formed and describe
 * little-endian ASCII data. Missing: U_ERR_MISSING_RESOURCE; malformed: U_ERR_INVALID_FORMAT;
 * a name that would leave the data directory: U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI UDataMemory* udata_open(const char* path, const char* type, const char* name, UErrorCode* status);

/**
 * Like udata_open, but each candidate (the ORV_DATA_DIR file, then the embedded item) is
 * offered to `isAcceptable`; the first one it accepts is opened. When candidates exist but
 * none is accepted the status is U_ERR_INVALID_FORMAT.
 */
ORV_CAPI UDataMemory* udata_openChoice(const char* path, const char* type, const char* name,
                                       UDataMemoryIsAcceptable* isAcceptable, void* context,
                                       UErrorCode* status);

/** Closes an item (unmapping a file); NULL is ignored. */
ORV_CAPI void udata_close(UDataMemory* memory);

/** The payload: the bytes after the data header, aligned to 4 bytes (16 in the package). */
ORV_CAPI const void* udata_getMemory(UDataMemory* memory);

/** The payload's length in bytes (the header excluded); 0 for NULL. */
ORV_CAPI int32_t udata_getLength(const UDataMemory* memory);

/**
 * Copies the item's UDataInfo into `info`. The caller sets info->size to the size of its
 * record; at most that many bytes are copied, and info->size is set to the number copied.
 */
ORV_CAPI void udata_getInfo(UDataMemory* memory, UDataInfo* info);

/**
 * Writes a data header of UDATA_HEADER_SIZE bytes describing `info` (its size, reserved,
 * byte-order, charset and UChar-size fields are set to this library's values) into `dest`.
 * Returns the header size; a capacity below it is U_ERR_BUFFER_OVERFLOW (nothing written).
 */
ORV_CAPI int32_t udata_writeDataHeader(const UDataInfo* info, uint8_t* dest, int32_t capacity,
                                       UErrorCode* status);

/* ---- byte-order swapping ---- */

typedef struct UDataSwapper UDataSwapper;

/** Swaps `length` bytes of 16/32/64-bit units from `inData` to `outData` (may be the same);
 *  returns `length`. A negative length or one that is not a multiple of the unit size, or a
 *  NULL pointer with a positive length, is U_ERR_ILLEGAL_ARGUMENT. */
typedef int32_t UDataSwapFn(const UDataSwapper* ds, const void* inData, int32_t length,
                            void* outData, UErrorCode* status);

/** The data-error printer: receives every diagnostic of the swapping code. */
typedef void UDataPrintError(void* context, const char* fmt, va_list args);

struct UDataSwapper {
    UBool inIsBigEndian;
    uint8_t inCharset;
    UBool outIsBigEndian;
    uint8_t outCharset;
    /* Read a value stored in the input's byte order. */
    uint16_t (*readUInt16)(uint16_t x);
    uint32_t (*readUInt32)(uint32_t x);
    /* Store a value in the output's byte order. */
    void (*writeUInt16)(uint16_t* p, uint16_t x);
    void (*writeUInt32)(uint32_t* p, uint32_t x);
    UDataSwapFn* swapArray16;
    UDataSwapFn* swapArray32;
    UDataSwapFn* swapArray64;
    /* Set by udata_openSwapper to a printer that writes to standard error; callers may replace
     * it (or set it to NULL to silence the diagnostics). */
    UDataPrintError* printError;
    void* printErrorContext;
};

/**
 * A swapper between two byte orders. Only the ASCII family is supported as input and output
 * charset (other values: U_ERR_UNSUPPORTED); charset values other than the two families are
 * U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI UDataSwapper* udata_openSwapper(UBool inIsBigEndian, uint8_t inCharset, UBool outIsBigEndian,
                                         uint8_t outCharset, UErrorCode* status);
ORV_CAPI void udata_closeSwapper(UDataSwapper* ds);

/**
 * Swaps the data header at `inData` (in the swapper's input order) into `outData` (the
 * output order; it may be `inData`). `length` -1 only measures (the input must then hold at
 * least the header's first 24 bytes). Returns the header size.
 * A header that is not a data header or does not match the swapper's input order and charset
 * is U_ERR_UNSUPPORTED; a length shorter than the header is U_ERR_INDEX_OUT_OF_BOUNDS; both
 * are also reported through the data-error printer.
 */
ORV_CAPI int32_t udata_swapDataHeader(const UDataSwapper* ds, const void* inData, int32_t length,
                                      void* outData, UErrorCode* status);

/** Sends a diagnostic to the swapper's data-error printer (nothing when it has none). */
ORV_CAPI void udata_printError(const UDataSwapper* ds, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/**
 * Where an item's bytes come from: a mapped override file or the embedded package. The
 * bundle loader uses this directly so that it shares udata's lookup order.
 */
class ORV_COMMON_API DataSource {
public:
    DataSource() = default;
    ~DataSource() { release(); }
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    /** True when `item` is a safe item name (no empty, "." or ".." component). */
    static UBool isSafeName(const char* item);

    /**
     * Finds `item` in ORV_DATA_DIR (when `fromOverride`) or in the embedded package. Returns
     * false with U_ERR_MISSING_RESOURCE when it is not there; a file that exists but cannot be
     * mapped is U_ERR_FILE_ACCESS.
     */
    UBool find(const char* item, UBool fromOverride, UErrorCode& status);

    const uint8_t* bytes() const { return bytes_; }
    int32_t length() const { return length_; }
    UBool isFile() const { return map_ != nullptr; }

    /** Hands the mapping over to the caller (who must later call unmap). */
    void detach(void** map, size_t* mapLength);
    static void unmap(void* map, size_t mapLength);
    void release();

private:
    const uint8_t* bytes_ = nullptr;
    int32_t length_ = 0;
    void* map_ = nullptr;
    size_t mapLength_ = 0;
};

/**
 * Checks the data header of an item of `length` bytes. On success returns true with the
 * header's UDataInfo and size; otherwise U_ERR_INVALID_FORMAT.
 */
ORV_COMMON_API UBool parseDataHeader(const uint8_t* item, int32_t length, const UDataInfo** info,
                                     int32_t* headerSize, UErrorCode& status);

ORV_NAMESPACE_END
#endif

#endif
