/*
 * The bundle format, read side. A bundle is a data item (udata.h header, data format "Bndl",
 * format version 1) whose payload is used in place: lookups return pointers into it.
 *
 * Payload (little-endian; offsets count from the payload's start, which is 16-byte aligned in
 * the package and page aligned in a mapped file):
 *
 *     0   u32 root resource (a table)
 *     4   u32 key pool offset       8   u32 key pool length (bytes; the pool ends with a NUL)
 *     12  u32 locale name (offset into the key pool)
 *     16  16 reserved bytes, then the data area, then the key pool
 *
 * A resource is a 32-bit word: type in the top 4 bits, a 28-bit value below.
 *
 *     0 string      value*4 -> {u32 n, UTF-16 units[n], u16 0}      value 0: ""
 *     1 table       value*4 -> {u32 n, u32 key[n], u32 item[n]}     value 0: empty
 *                   keys are key-pool offsets, strictly ascending by their bytes
 *     2 array       value*4 -> {u32 n, u32 item[n]}                  value 0: empty
 *     3 int         the value itself, 28-bit two's complement
 *     4 int vector  value*4 -> {u32 n, i32 v[n]}                     value 0: empty
 *     5 binary      value*4 -> {u32 n, bytes[n]}, the bytes on a 16-byte boundary; 0: empty
 *     6 alias       value = key-pool offset of the target path (syntax in ures.h)
 *     7 int32       value*4 -> {i32 v}  (a full 32-bit int; read as an int)
 *
 * init() validates the whole item once: the header, every offset, count and length against
 * the item's size, key order, string terminators, alias syntax, and the absence of container
 * cycles and of nesting deeper than kMaxDepth. After that the accessors trust the offsets, so
 * no lookup can read outside the item. data/tools/bundle.py is the writer.
 */
#ifndef RESDATA_H
#define RESDATA_H

#include "udata.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

typedef uint32_t Resource;

enum ResourceKind {
    RES_KIND_STRING = 0,
    RES_KIND_TABLE = 1,
    RES_KIND_ARRAY = 2,
    RES_KIND_INT = 3,
    RES_KIND_INT_VECTOR = 4,
    RES_KIND_BINARY = 5,
    RES_KIND_ALIAS = 6,
    RES_KIND_INT32 = 7
};

/** The word returned by lookups that found nothing. */
const Resource RES_NONE = 0xFFFFFFFFu;

class ORV_COMMON_API ResourceData {
public:
    static const int32_t kMaxDepth = 512;

    /**
     * Validates the item (`length` bytes at `item`, 4-byte aligned) and makes it readable.
     * Any defect is U_ERR_INVALID_FORMAT; U_ERR_MEMORY_ALLOCATION when the check's bookkeeping
     * cannot be allocated.
     */
    UBool init(const uint8_t* item, int32_t length, UErrorCode& status);

    Resource root() const { return root_; }
    const char* locale() const { return locale_; }
    const UDataInfo* info() const { return info_; }

    static int32_t kind(Resource r) { return int32_t(r >> 28); }

    /** For a string resource: its units (NUL-terminated) and length; else null. */
    const UChar* getString(Resource r, int32_t* length) const;
    /** For an alias resource: its path; else null. */
    const char* getAliasPath(Resource r) const;
    /** For an int or int32 resource. */
    int32_t getInt(Resource r) const;
    const int32_t* getIntVector(Resource r, int32_t* length) const;
    const uint8_t* getBinary(Resource r, int32_t* length) const;

    /** The number of items of a table or array; 1 for any other resource. */
    int32_t count(Resource r) const;
    /** The item of a table with that key (binary search), or RES_NONE; *index gets its index. */
    Resource findInTable(Resource table, const char* key, int32_t* index) const;
    /** The item at `index` of a table (with its key) or array, or RES_NONE out of range. */
    Resource itemAt(Resource container, int32_t index, const char** key) const;

private:
    UBool check(Resource r, int32_t depth, uint8_t* state);
    const uint32_t* words(Resource r) const {
        return reinterpret_cast<const uint32_t*>(payload_ + size_t(r & 0x0FFFFFFFu) * 4);
    }

    const uint8_t* payload_ = nullptr;
    uint32_t payloadLength_ = 0;
    const char* pool_ = nullptr;
    uint32_t poolLength_ = 0;
    Resource root_ = 0;
    const char* locale_ = "";
    const UDataInfo* info_ = nullptr;
};

/**
 * Splits an alias path: "/PACKAGE/LOCALE/path" (PACKAGE starts with the package prefix; the
 * prefix alone is the default package, reported as ""), "/LOCALE/path" (package null: the
 * same package) or "path" (package and locale null: the locale of the lookup). `path` points
 * into the input (possibly at its end). Returns false for a malformed path.
 */
struct AliasTarget {
    const char* package;  // null: same package; "": default package
    size_t packageLength;
    const char* locale;   // null: the lookup's locale
    size_t localeLength;
    const char* path;
};
ORV_COMMON_API UBool parseAliasPath(const char* alias, AliasTarget* target);

ORV_NAMESPACE_END
#endif

#endif
