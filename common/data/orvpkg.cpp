/*
 * Looks items up by name in a byte package made of a 16-byte header and a table of 12-byte
 * entries, which hold a name offset, a data offset and a data length, with offsets counted from
 * the package start. validate must succeed before lookup runs, because the binary search there
 * uses the offsets without checking them again. find, count and itemAt validate afresh, while
 * findEmbedded keeps a flag so that the built-in package is checked until it first passes. Results
 * point into the package bytes and live no longer than they do. orv_getDataVersion scans the
 * embedded "versions" item for a key.
 */
#include "orvpkg.h"

#include <string.h>

#include <atomic>

#include "orvdata.h"
#include "ustring.h"

ORV_NAMESPACE_BEGIN

namespace {

const char kMagic[8] = {'O', 'R', 'V', 'P', 'K', 'G', 0, 0};
const uint32_t kHeaderSize = 16;
const uint32_t kEntrySize = 12;

// Assembling the value byte by byte works at any alignment and on either host byte order.
uint32_t readLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The name at `offset`, or null when it is not NUL-terminated inside the package.
const char* nameAt(const uint8_t* bytes, uint32_t length, uint32_t offset) {
    // Tested first so that length - offset cannot wrap and memchr gets at least one byte to
    // search.
    if (offset >= length) {
        return nullptr;
    }
    const void* nul = memchr(bytes + offset, 0, length - offset);
    return nul == nullptr ? nullptr : reinterpret_cast<const char*>(bytes + offset);
}

}  // namespace

UBool DataPackage::validate(const uint8_t* bytes, int32_t length, UErrorCode& status) {
    if (U_FAILURE(status)) {
        return false;
    }
    // The signed comparison also rejects a negative length, and it comes before the reads of the
    // first 16 bytes and the conversion to unsigned.
    if (bytes == nullptr || length < int32_t(kHeaderSize) || memcmp(bytes, kMagic, 8) != 0 ||
        readLE32(bytes + 8) != 1) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    const uint32_t len = uint32_t(length);
    const uint32_t count = readLE32(bytes + 12);
    // Dividing avoids the overflow that count * 12 could cause. With 40 bytes, (40 - 16) / 12
    // allows two entries.
    if (count > (len - kHeaderSize) / kEntrySize) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    const char* previous = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + kHeaderSize + i * kEntrySize;
        // The offset is compared with len first, so len - dataOffset below cannot wrap; an empty
        // item may start exactly at the end.
        const uint32_t dataOffset = readLE32(e + 4), dataLength = readLE32(e + 8);
        const char* name = nameAt(bytes, len, readLE32(e));
        // Names must be strictly ascending: lookups rely on it and duplicates would hide items.
        if (name == nullptr || dataOffset > len || dataLength > len - dataOffset ||
            (previous != nullptr && strcmp(previous, name) >= 0)) {
            status = U_ERR_INVALID_FORMAT;
            return false;
        }
        previous = name;
    }
    return true;
}

UBool DataPackage::find(const uint8_t* bytes, int32_t length, const char* name,
                        const uint8_t** item, int32_t* itemLength, UErrorCode& status) {
    if (U_FAILURE(status)) {
        return false;
    }
    if (name == nullptr || item == nullptr || itemLength == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    if (!validate(bytes, length, status)) {
        return false;
    }
    return lookup(bytes, length, name, item, itemLength, status);
}

UBool DataPackage::lookup(const uint8_t* bytes, int32_t length, const char* name,
                          const uint8_t** item, int32_t* itemLength, UErrorCode& status) {
    // The candidates are [lo, hi), and strcmp gives the same order that validate enforced. nameAt
    // cannot return null here for a validated package.
    uint32_t lo = 0, hi = readLE32(bytes + 12);
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const uint8_t* e = bytes + kHeaderSize + mid * kEntrySize;
        const int cmp = strcmp(nameAt(bytes, uint32_t(length), readLE32(e)), name);
        if (cmp < 0) {
            lo = mid + 1;
        } else if (cmp > 0) {
            hi = mid;
        } else {
            *item = bytes + readLE32(e + 4);
            *itemLength = int32_t(readLE32(e + 8));
            return true;
        }
    }
    status = U_ERR_MISSING_RESOURCE;
    return false;
}

int32_t DataPackage::count(const uint8_t* bytes, int32_t length, UErrorCode& status) {
    return validate(bytes, length, status) ? int32_t(readLE32(bytes + 12)) : 0;
}

UBool DataPackage::itemAt(const uint8_t* bytes, int32_t length, int32_t index, const char** name,
                          const uint8_t** item, int32_t* itemLength, UErrorCode& status) {
    if (U_FAILURE(status)) {
        return false;
    }
    if (name == nullptr || item == nullptr || itemLength == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    const int32_t n = count(bytes, length, status);
    // count gives 0 both for an empty package and for a failure, so the status has to tell them
    // apart before the index is judged.
    if (U_FAILURE(status)) {
        return false;
    }
    if (index < 0 || index >= n) {
        status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return false;
    }
    const uint8_t* e = bytes + kHeaderSize + uint32_t(index) * kEntrySize;
    *name = nameAt(bytes, uint32_t(length), readLE32(e));
    *item = bytes + readLE32(e + 4);
    *itemLength = int32_t(readLE32(e + 8));
    return true;
}

UBool DataPackage::findEmbedded(const char* name, const uint8_t** item, int32_t* itemLength,
                                UErrorCode& status) {
    if (U_FAILURE(status)) {
        return false;
    }
    if (name == nullptr || item == nullptr || itemLength == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    int32_t length = 0;
    const uint8_t* bytes = orvdata_getPackage(&length);
    // The embedded package never changes, so one successful check serves every lookup; a
    // failure is not remembered and is reported again on the next call.
    static std::atomic<bool> validated{false};
    // Threads that arrive together may each run the check, which just reads the package and gives
    // them the same answer.
    if (!validated.load(std::memory_order_acquire)) {
        if (!validate(bytes, length, status)) {
            return false;
        }
        validated.store(true, std::memory_order_release);
    }
    return lookup(bytes, length, name, item, itemLength, status);
}

ORV_NAMESPACE_END

ORV_CAPI int32_t orv_getDataVersion(const char* key, char* dest, int32_t capacity, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    // A null dest with capacity 0 is allowed, which lets a caller ask for the length alone.
    if (key == nullptr || capacity < 0 || (dest == nullptr && capacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    const uint8_t* item = nullptr;
    int32_t itemLength = 0;
    if (!orv::DataPackage::findEmbedded("versions", &item, &itemLength, *status)) {
        return 0;
    }
    // The item is lines of "key=value".
    const char* p = reinterpret_cast<const char*>(item);
    const char* end = p + itemLength;
    const size_t keyLength = strlen(key);
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (eol == nullptr) {
            eol = end;
        }
        // The length test keeps p[keyLength] inside the line, and the '=' test stops a key from
        // matching a longer one. For key "tz" and line "tz=1a", 5 > 2 and p[2] is '=', leaving a
        // value of length 2.
        if (size_t(eol - p) > keyLength && memcmp(p, key, keyLength) == 0 && p[keyLength] == '=') {
            const char* value = p + keyLength + 1;
            const int32_t length = int32_t(eol - value);
            if (length > 0 && length <= capacity) memcpy(dest, value, size_t(length));  // an overflow writes nothing
            return u_terminateChars(dest, capacity, length, status);
        }
        p = eol + 1;
    }
    *status = U_ERR_MISSING_RESOURCE;
    return 0;
}
