// Data items: lookup (override directory, then the embedded package), the data header, and
// the byte-order swapper. The override directory is the only place where the libraries read
// files; files are mapped read-only and private, so the mapping never changes under a reader.
#include "udata.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cmemory.h"
#include "orvpkg.h"

// Opens named binary data items, exposes their payload and header record, and converts headers and
// unit arrays between byte orders. udata_openChoice builds the item name, has a DataSource look
// for it in up to two places, checks the header and then moves any file mapping into this heap
// record. From then on the record owns the mapping, and udata_close ends both, so payload pointers
// into a mapped file must not outlive it. The swapper is separate: udata_openSwapper picks
// function pointers for a pair of byte orders, and udata_swapDataHeader reads and writes through
// them.
struct UDataMemory {
    const uint8_t* item;
    int32_t itemLength;
    int32_t headerSize;
    // Null for an embedded item, whose bytes this record does not own; unmap then does nothing on
    // close.
    void* map;
    size_t mapLength;
};

namespace {
const uint8_t kMagic0 = 'o', kMagic1 = 'v';
// Four bytes of size and magic plus the 20-byte UDataInfo: 24 bytes, the least an item needs
// before its fixed header fields may be read.
const int32_t kMinHeader = 4 + 20;
}  // namespace

ORV_NAMESPACE_BEGIN

namespace {

// Assembles the value from single bytes, so it needs no alignment and gives the same result on any
// host: bytes 0x20 0x00 read as 32.
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

// Walks the name one slash-separated component at a time. Slashes themselves are allowed, so a
// caller that wants a single component must check for them, as itemName does for name and type.
UBool DataSource::isSafeName(const char* item) {
    if (item == nullptr || *item == 0) {
        return false;
    }
    const char* p = item;
    for (;;) {
        const char* end = strchr(p, '/');
        const size_t n = end == nullptr ? strlen(p) : size_t(end - p);
        // An empty component covers a leading, doubled or trailing slash: "a//b" passes "a", then
        // finds length 0 and is refused. Only the exact names "." and ".." are refused, so "..."
        // or ".x" passes.
        if (n == 0 || (n == 1 && p[0] == '.') || (n == 2 && p[0] == '.' && p[1] == '.')) {
            return false;
        }
        if (end == nullptr) {
            return true;
        }
        p = end + 1;
    }
}

UBool DataSource::find(const char* item, UBool fromOverride, UErrorCode& status) {
    if (U_FAILURE(status)) {
        return false;
    }
    // Drops what an earlier find left behind, so an object can be reused without leaking a
    // mapping. Pointers taken from bytes() into an earlier mapping are invalid from here on.
    release();
    if (!fromOverride) {
        return DataPackage::findEmbedded(item, &bytes_, &length_, status);
    }
    const char* dir = getenv("ORV_DATA_DIR");
    // An unset or empty variable means there is no override directory. It is reported as a missing
    // item, so udata_openChoice quietly goes on to the embedded package.
    if (dir == nullptr || *dir == 0) {
        status = U_ERR_MISSING_RESOURCE;
        return false;
    }
    const size_t dirLength = strlen(dir), itemLength = strlen(item);
    // The two extra bytes hold the slash and the terminating NUL; the NUL arrives with the item,
    // which is copied with itemLength + 1 bytes.
    char* path = static_cast<char*>(uprv_malloc(dirLength + itemLength + 2));
    if (path == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    memcpy(path, dir, dirLength);
    path[dirLength] = '/';
    memcpy(path + dirLength + 1, item, itemLength + 1);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    uprv_free(path);
    if (fd < 0) {
        status = U_ERR_MISSING_RESOURCE;
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        status = U_ERR_MISSING_RESOURCE;  // a directory of that name is no item
        return false;
    }
    // Lengths are int32_t throughout, so a larger file could not be described by length_ and is
    // refused before the cast below.
    if (st.st_size > INT32_MAX) {
        close(fd);
        status = U_ERR_FILE_ACCESS;
        return false;
    }
    // mmap refuses a length of zero, so an empty file gets a static buffer instead. It counts as
    // found with length 0, and parseDataHeader then rejects it as malformed rather than missing.
    static const uint8_t kEmpty[16] = {0};
    if (st.st_size == 0) {
        close(fd);
        bytes_ = kEmpty;
        length_ = 0;
        return true;
    }
    void* map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after its descriptor is closed, so nothing but the mapping has to be
    // kept and released.
    close(fd);
    if (map == MAP_FAILED) {
        status = U_ERR_FILE_ACCESS;
        return false;
    }
    map_ = map;
    mapLength_ = size_t(st.st_size);
    bytes_ = static_cast<const uint8_t*>(map);
    length_ = int32_t(st.st_size);
    return true;
}

// Clears only the mapping fields, so the destructor no longer unmaps the bytes. bytes_ and length_
// stay set, but they are valid only as long as the new owner keeps the mapping.
void DataSource::detach(void** map, size_t* mapLength) {
    *map = map_;
    *mapLength = mapLength_;
    map_ = nullptr;
    mapLength_ = 0;
}

void DataSource::unmap(void* map, size_t mapLength) {
    if (map != nullptr) {
        munmap(map, mapLength);
    }
}

// Returns the object to its freshly constructed state, which makes a second call, or the
// destructor after an explicit call, harmless.
void DataSource::release() {
    unmap(map_, mapLength_);
    map_ = nullptr;
    mapLength_ = 0;
    bytes_ = nullptr;
    length_ = 0;
}

// Writes the two outputs only on success. The returned info points into the item, so it lives no
// longer than the item's bytes.
UBool parseDataHeader(const uint8_t* item, int32_t length, const UDataInfo** info, int32_t* headerSize,
                      UErrorCode& status) {
    if (U_FAILURE(status)) {
        return false;
    }
    // The UDataInfo is read in place, so its 16-bit fields need an even address.
    if (item == nullptr || length < kMinHeader || (reinterpret_cast<uintptr_t>(item) & 3) != 0 ||
        item[2] != kMagic0 || item[3] != kMagic1) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    const int32_t size = le16(item), infoSize = le16(item + 4);
    // The sizes must nest: the record fits in the header and the header in the item. With size 32
    // and infoSize 20, 4 + 20 = 24 fits in 32, and the item needs at least 32 bytes. A multiple of
    // 4 keeps the payload as aligned as the item, and a record above 20 bytes is accepted.
    if (size < kMinHeader || size > length || (size & 3) != 0 || infoSize < 20 || 4 + infoSize > size) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    *info = reinterpret_cast<const UDataInfo*>(item + 4);
    *headerSize = size;
    return true;
}

ORV_NAMESPACE_END

namespace {

// "PACKAGE/NAME.TYPE" (or "NAME.TYPE" for the default package) into a new buffer.
char* itemName(const char* path, const char* type, const char* name, UErrorCode& status) {
    if (name == nullptr || *name == 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // Naming the default package explicitly gives the same item name as leaving it out, so no
    // package directory is put in front.
    const bool defaultPackage = path == nullptr || *path == 0 || strcmp(path, ORV_DATA_PACKAGE_NAME) == 0;
    const size_t p = defaultPackage ? 0 : strlen(path), n = strlen(name);
    const size_t t = type == nullptr ? 0 : strlen(type);
    // Room for a slash, a dot and the NUL. Package "abc", name "x" and type "orv" give 3 + 1 + 3 +
    // 3 = 10 bytes, exactly "abc/x.orv" and its NUL.
    char* out = static_cast<char*>(uprv_malloc(p + n + t + 3));
    if (out == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    char* q = out;
    if (p != 0) {
        memcpy(q, path, p);
        q += p;
        *q++ = '/';
    }
    memcpy(q, name, n);
    q += n;
    if (t != 0) {
        *q++ = '.';
        memcpy(q, type, t);
        q += t;
    }
    *q = 0;
    // isSafeName judges the joined string, which covers the package part too. The extra slash
    // checks keep name and type within the last component; only the package may contain slashes.
    if (!orv::DataSource::isSafeName(out) || strchr(name, '/') != nullptr || (t != 0 && strchr(type, '/') != nullptr)) {
        uprv_free(out);
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return out;
}

// The default filter of udata_open. Payloads are used in place without conversion, so byte order,
// charset family and UChar size must all equal this library's own.
UBool nativeOnly(void*, const char*, const char*, const UDataInfo* info) {
    return info->isBigEndian == U_IS_BIG_ENDIAN && info->charsetFamily == U_CHARSET_FAMILY &&
           info->sizeofUChar == U_SIZEOF_UCHAR;
}

}  // namespace

ORV_CAPI UDataMemory* udata_openChoice(const char* path, const char* type, const char* name,
                                       UDataMemoryIsAcceptable* isAcceptable, void* context,
                                       UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (isAcceptable == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // The name is checked here, before any lookup, so a refused name never reaches the file
    // system. The buffer is freed after the loop on success and failure alike.
    char* item = itemName(path, type, name, *status);
    if (item == nullptr) {
        return nullptr;
    }
    bool rejected = false;
    UErrorCode failure = U_ERR_MISSING_RESOURCE;
    UDataMemory* result = nullptr;
    // Pass 0 tries the override file and pass 1 the embedded item. The source lives inside the
    // loop body, so each continue or break unmaps a candidate that was not taken over.
    for (int pass = 0; pass < 2 && result == nullptr; ++pass) {
        orv::DataSource source;
        UErrorCode local = U_OK;
        if (!source.find(item, pass == 0, local)) {
            // A plain miss is not recorded, but a harder error such as U_ERR_FILE_ACCESS is kept.
            // It is reported only if the other pass does not produce an item either.
            if (local != U_ERR_MISSING_RESOURCE) {
                failure = local;
            }
            continue;
        }
        const UDataInfo* info = nullptr;
        int32_t headerSize = 0;
        // The order matters: the callback is given info only after the header check has set it to
        // a record that lies within the item.
        if (!orv::parseDataHeader(source.bytes(), source.length(), &info, &headerSize, local) ||
            !isAcceptable(context, type, name, info)) {
            rejected = true;  // a bad override falls back to the embedded item
            continue;
        }
        result = static_cast<UDataMemory*>(uprv_malloc(sizeof(UDataMemory)));
        if (result == nullptr) {
            failure = U_ERR_MEMORY_ALLOCATION;
            break;
        }
        result->item = source.bytes();
        result->itemLength = source.length();
        result->headerSize = headerSize;
        // Last step, once the record exists to take the mapping. Before this point the source
        // still owns it, so a failed allocation leaks nothing.
        source.detach(&result->map, &result->mapLength);
    }
    uprv_free(item);
    if (result == nullptr) {
        *status = rejected && failure == U_ERR_MISSING_RESOURCE ? U_ERR_INVALID_FORMAT : failure;
    }
    return result;
}

ORV_CAPI UDataMemory* udata_open(const char* path, const char* type, const char* name, UErrorCode* status) {
    return udata_openChoice(path, type, name, nativeOnly, nullptr, status);
}

ORV_CAPI void udata_close(UDataMemory* memory) {
    if (memory != nullptr) {
        orv::DataSource::unmap(memory->map, memory->mapLength);
        uprv_free(memory);
    }
}

// The pointer is borrowed from the item and must not be used after udata_close.
ORV_CAPI const void* udata_getMemory(UDataMemory* memory) {
    return memory == nullptr ? nullptr : memory->item + memory->headerSize;
}

ORV_CAPI int32_t udata_getLength(const UDataMemory* memory) {
    return memory == nullptr ? 0 : memory->itemLength - memory->headerSize;
}

ORV_CAPI void udata_getInfo(UDataMemory* memory, UDataInfo* info) {
    if (info == nullptr) {
        return;
    }
    if (memory == nullptr) {
        info->size = 0;
        return;
    }
    // The size is read from the stored bytes in little-endian order. It may exceed 20, so the
    // count is capped by both the caller's record and the struct: a stored 24 with a caller size
    // of 8 copies 8 bytes.
    const uint8_t* stored = memory->item + 4;
    size_t n = size_t(stored[0] | stored[1] << 8);
    if (n > info->size) {
        n = info->size;
    }
    if (n > sizeof(UDataInfo)) {
        n = sizeof(UDataInfo);
    }
    memcpy(info, stored, n);
    // Must follow the memcpy, which overwrites info->size with the stored size whenever at least
    // two bytes are copied.
    info->size = uint16_t(n);
}

ORV_CAPI int32_t udata_writeDataHeader(const UDataInfo* info, uint8_t* dest, int32_t capacity, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    if (info == nullptr || capacity < 0 || (dest == nullptr && capacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Allows a sizing call: a null dest with capacity 0 passes the argument check and gets the
    // required size back along with the overflow status.
    if (capacity < UDATA_HEADER_SIZE) {
        *status = U_ERR_BUFFER_OVERFLOW;
        return UDATA_HEADER_SIZE;
    }
    memset(dest, 0, UDATA_HEADER_SIZE);
    // Sets the low byte only; the high byte is already zero from the memset, giving a
    // little-endian 32. Bytes 24 to 31 likewise remain as zero padding.
    dest[0] = UDATA_HEADER_SIZE;
    dest[2] = 'o';
    dest[3] = 'v';
    // Edits a local copy, so the caller's record is left alone and dest needs no particular
    // alignment. Only the format and the two version fields come from the caller.
    UDataInfo out = *info;
    out.size = sizeof(UDataInfo);
    out.reservedWord = 0;
    out.isBigEndian = U_IS_BIG_ENDIAN;
    out.charsetFamily = U_CHARSET_FAMILY;
    out.sizeofUChar = U_SIZEOF_UCHAR;
    out.reservedByte = 0;
    memcpy(dest + 4, &out, sizeof out);
    return UDATA_HEADER_SIZE;
}

/* ---- swapper ---- */

namespace {

uint16_t same16(uint16_t x) { return x; }
uint32_t same32(uint32_t x) { return x; }
// The shift works on a promoted int and the cast drops the surplus: 0x1234 becomes 0x123412, then
// 0x3412.
uint16_t flip16(uint16_t x) { return uint16_t(x << 8 | x >> 8); }
uint32_t flip32(uint32_t x) { return __builtin_bswap32(x); }
void put16(uint16_t* p, uint16_t x) { *p = x; }
void put32(uint32_t* p, uint32_t x) { *p = x; }
void putFlipped16(uint16_t* p, uint16_t x) { *p = flip16(x); }
void putFlipped32(uint32_t* p, uint32_t x) { *p = flip32(x); }

// Shared guard of the array swappers. A length of 0 is accepted even with null buffers, while 6
// bytes of 4-byte units are refused rather than partly swapped.
bool checkSwapArgs(const void* in, int32_t length, const void* out, int32_t unit, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return false;
    }
    if (length < 0 || length % unit != 0 || (length > 0 && (in == nullptr || out == nullptr))) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return true;
}

// Units are copied through memcpy so that unaligned buffers and in == out both work.
template <typename T, T (*F)(T)>
int32_t swapUnits(const UDataSwapper*, const void* in, int32_t length, void* out, UErrorCode* status) {
    if (!checkSwapArgs(in, length, out, int32_t(sizeof(T)), status)) {
        return 0;
    }
    const uint8_t* src = static_cast<const uint8_t*>(in);
    uint8_t* dst = static_cast<uint8_t*>(out);
    for (int32_t i = 0; i < length; i += int32_t(sizeof(T))) {
        T v;
        memcpy(&v, src + i, sizeof v);
        v = F(v);
        memcpy(dst + i, &v, sizeof v);
    }
    return length;
}

uint64_t flip64(uint64_t x) { return __builtin_bswap64(x); }
template <typename T>
T identity(T x) { return x; }

void printToStderr(void*, const char* fmt, va_list args) { vfprintf(stderr, fmt, args); }

}  // namespace

ORV_CAPI UDataSwapper* udata_openSwapper(UBool inIsBigEndian, uint8_t inCharset, UBool outIsBigEndian,
                                         uint8_t outCharset, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    // Values that name no known family are an argument error and must be caught first; the next
    // test would otherwise report them as merely unsupported.
    if (inCharset > U_EBCDIC_FAMILY || outCharset > U_EBCDIC_FAMILY) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (inCharset != U_ASCII_FAMILY || outCharset != U_ASCII_FAMILY) {
        *status = U_ERR_UNSUPPORTED;  // no invariant-character conversion here
        return nullptr;
    }
    UDataSwapper* ds = static_cast<UDataSwapper*>(uprv_malloc(sizeof(UDataSwapper)));
    if (ds == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    const bool inNative = (inIsBigEndian != 0) == (U_IS_BIG_ENDIAN != 0);
    const bool outNative = (outIsBigEndian != 0) == (U_IS_BIG_ENDIAN != 0);
    // Arrays depend on whether the two orders differ, single values on how each order compares
    // with the host. From big-endian to big-endian, the read and write functions both flip, yet
    // arrays are copied unchanged.
    const bool flip = (inIsBigEndian != 0) != (outIsBigEndian != 0);
    // Normalized to 0 or 1 because udata_swapDataHeader compares this with the byte stored in the
    // header and writes the output flag from its counterpart.
    ds->inIsBigEndian = inIsBigEndian != 0;
    ds->inCharset = inCharset;
    ds->outIsBigEndian = outIsBigEndian != 0;
    ds->outCharset = outCharset;
    ds->readUInt16 = inNative ? same16 : flip16;
    ds->readUInt32 = inNative ? same32 : flip32;
    ds->writeUInt16 = outNative ? put16 : putFlipped16;
    ds->writeUInt32 = outNative ? put32 : putFlipped32;
    ds->swapArray16 = flip ? swapUnits<uint16_t, flip16> : swapUnits<uint16_t, identity<uint16_t>>;
    ds->swapArray32 = flip ? swapUnits<uint32_t, flip32> : swapUnits<uint32_t, identity<uint32_t>>;
    ds->swapArray64 = flip ? swapUnits<uint64_t, flip64> : swapUnits<uint64_t, identity<uint64_t>>;
    ds->printError = printToStderr;
    ds->printErrorContext = nullptr;
    return ds;
}

ORV_CAPI void udata_closeSwapper(UDataSwapper* ds) { uprv_free(ds); }

ORV_CAPI void udata_printError(const UDataSwapper* ds, const char* fmt, ...) {
    if (ds == nullptr || ds->printError == nullptr || fmt == nullptr) {
        return;
    }
    va_list args;
    va_start(args, fmt);
    ds->printError(ds->printErrorContext, fmt, args);
    va_end(args);
}

ORV_CAPI int32_t udata_swapDataHeader(const UDataSwapper* ds, const void* inData, int32_t length, void* outData,
                                      UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    if (ds == nullptr || inData == nullptr || length < -1 || (length > 0 && outData == nullptr)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    const uint8_t* in = static_cast<const uint8_t*>(inData);
    // The header is only read once its first bytes are known to be there.
    if (length >= 0 && length < kMinHeader) {
        udata_printError(ds, "udata_swapDataHeader(): too few bytes (%d) for a data header\n", int(length));
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    // Values go through memcpy because the input may be unaligned, then through the swapper
    // because they are still in the input's byte order.
    uint16_t raw;
    memcpy(&raw, in, 2);
    const uint16_t headerSize = ds->readUInt16(raw);
    memcpy(&raw, in + 4, 2);
    const uint16_t infoSize = ds->readUInt16(raw);
    // Offsets 8 and 9 are the isBigEndian and charsetFamily fields of the record that starts at
    // offset 4. Being single bytes, they can be read before the byte order is confirmed.
    const uint8_t isBigEndian = in[8], charset = in[9];
    if (in[2] != kMagic0 || in[3] != kMagic1 || headerSize < kMinHeader || infoSize < 20 ||
        4 + infoSize > headerSize || isBigEndian != ds->inIsBigEndian || charset != ds->inCharset) {
        udata_printError(ds,
                         "udata_swapDataHeader(): not a data header of this byte order and charset "
                         "(magic %02x %02x, size %u, info size %u, big-endian %u, charset %u)\n",
                         in[2], in[3], unsigned(headerSize), unsigned(infoSize), unsigned(isBigEndian),
                         unsigned(charset));
        *status = U_ERR_UNSUPPORTED;
        return 0;
    }
    if (length >= 0 && length < headerSize) {
        udata_printError(ds, "udata_swapDataHeader(): too few bytes (%d) for the data header (%u)\n",
                         int(length), unsigned(headerSize));
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    // Measuring stops here, after the header has been validated and before outData is touched, so
    // outData may be null.
    if (length < 0) {
        return headerSize;
    }
    uint8_t* out = static_cast<uint8_t*>(outData);
    if (out != in) {
        // Copies the whole header, so the magic, format, versions and padding carry over as bytes;
        // only the three 16-bit fields and the two order and charset bytes are rewritten below.
        memmove(out, in, headerSize);
    }
    uint16_t v;
    ds->writeUInt16(&v, headerSize);
    memcpy(out, &v, 2);
    ds->writeUInt16(&v, infoSize);
    memcpy(out + 4, &v, 2);
    // When swapping in place, bytes 6 and 7 are still in input order here, since the writes so far
    // touched only offsets 0 to 1 and 4 to 5.
    memcpy(&raw, in + 6, 2);
    ds->writeUInt16(&v, ds->readUInt16(raw));
    memcpy(out + 6, &v, 2);
    out[8] = ds->outIsBigEndian;
    out[9] = ds->outCharset;
    return headerSize;
}
