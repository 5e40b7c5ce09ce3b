// Validation and lookups of the bundle format (layout in resdata.h). Validation walks the
// resource graph once, depth first, with one state byte per 4-byte unit of the payload:
// containers already checked are skipped (so shared subtrees cost nothing and a crafted
// graph cannot blow up exponentially) and a container met again while it is being checked is
// a cycle.
#include "resdata.h"

#include <string.h>

#include "cmemory.h"

ORV_NAMESPACE_BEGIN

namespace {

const uint8_t kFormat[4] = {'B', 'n', 'd', 'l'};
const uint32_t kPayloadHeader = 32;
const uint8_t kUnchecked = 0, kChecking = 1, kChecked = 2;
const char kPackagePrefix[] = ORV_DATA_PACKAGE_NAME;
const UChar kEmptyString[1] = {0};

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

}  // namespace

// The results point into alias, so package and locale end by their lengths and not by a NUL.
// Without a leading slash both stay null and the whole text is the path. "/de/a/b" gives locale
// "de" with length 2 and path "a/b", provided its first component does not begin with the package
// prefix.
UBool parseAliasPath(const char* alias, AliasTarget* target) {
    if (alias == nullptr || *alias == 0) {
        return false;
    }
    // Every component must be non-empty.
    for (const char* p = alias + (*alias == '/'); *p != 0; ++p) {
        if (*p == '/' && (p[1] == '/' || p[1] == 0)) {
            return false;
        }
    }
    if (alias[1] == '/') {
        return false;
    }
    target->package = nullptr;
    target->packageLength = 0;
    target->locale = nullptr;
    target->localeLength = 0;
    if (*alias != '/') {
        target->path = alias;
        return true;
    }
    const char* first = alias + 1;
    const char* slash = strchr(first, '/');
    const size_t firstLength = slash == nullptr ? strlen(first) : size_t(slash - first);
    const size_t prefixLength = sizeof kPackagePrefix - 1;
    if (firstLength >= prefixLength && memcmp(first, kPackagePrefix, prefixLength) == 0) {
        if (slash == nullptr) {
            return false;  // a package but no locale
        }
        target->package = first;
        // Length 0 with a non-null package means that the bare prefix was named; a null package
        // means that none was given.
        target->packageLength = firstLength == prefixLength ? 0 : firstLength;
        first = slash + 1;
        slash = strchr(first, '/');
    }
    target->locale = first;
    target->localeLength = slash == nullptr ? strlen(first) : size_t(slash - first);
    // Without a further slash, path points at the terminating NUL, so it is empty but not null.
    target->path = slash == nullptr ? first + target->localeLength : slash + 1;
    return true;
}

UBool ResourceData::init(const uint8_t* item, int32_t length, UErrorCode& status) {
    if (U_FAILURE(status)) {
        return false;
    }
    int32_t headerSize = 0;
    const UDataInfo* info = nullptr;
    if (!parseDataHeader(item, length, &info, &headerSize, status)) {
        return false;
    }
    if (memcmp(info->dataFormat, kFormat, 4) != 0 || info->formatVersion[0] != 1 || info->isBigEndian != 0 ||
        info->charsetFamily != 0 || info->sizeofUChar != 2) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    const uint8_t* payload = item + headerSize;
    const uint32_t n = uint32_t(length - headerSize);
    // A whole number of 4-byte words lets n / 4 state bytes cover the payload, and the minimum
    // size keeps the header loads below in bounds.
    if (n < kPayloadHeader || (n & 3) != 0) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    const uint32_t keysOffset = load32(payload + 4), keysLength = load32(payload + 8);
    const uint32_t localeOffset = load32(payload + 12);
    // keysOffset is compared with n before n - keysOffset is formed, so nothing wraps. The final
    // NUL ends a string that starts anywhere in the pool, so checking its offset is enough. For n
    // = 64 and keysOffset = 32, keysLength may be up to 32, and then byte 63 must be 0.
    if (keysOffset < kPayloadHeader || keysOffset > n || keysLength == 0 || keysLength > n - keysOffset ||
        payload[keysOffset + keysLength - 1] != 0 || localeOffset >= keysLength) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    // These members must be set before check runs, because it reads the payload, the pool and both
    // lengths through them.
    payload_ = payload;
    payloadLength_ = n;
    pool_ = reinterpret_cast<const char*>(payload + keysOffset);
    poolLength_ = keysLength;
    locale_ = pool_ + localeOffset;
    root_ = load32(payload);
    info_ = info;
    if (kind(root_) != RES_KIND_TABLE) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    uint8_t* state = static_cast<uint8_t*>(uprv_malloc(n / 4));
    if (state == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    memset(state, kUnchecked, n / 4);
    const UBool ok = check(root_, 0, state);
    uprv_free(state);
    if (!ok) {
        status = U_ERR_INVALID_FORMAT;
        payload_ = nullptr;
        return false;
    }
    return true;
}

// Checks one resource and, for containers, everything below it.
UBool ResourceData::check(Resource r, int32_t depth, uint8_t* state) {
    // The low 28 bits hold a small integer, a pool offset for an alias, or otherwise an offset in
    // 4-byte words from the payload start.
    const uint32_t value = r & 0x0FFFFFFFu;
    const int32_t k = kind(r);
    if (k == RES_KIND_INT) {
        return true;
    }
    if (k == RES_KIND_ALIAS) {
        AliasTarget target;
        return value < poolLength_ && parseAliasPath(pool_ + value, &target);
    }
    if (k > RES_KIND_INT32) {
        return false;
    }
    if (value == 0) {
        return k != RES_KIND_INT32;  // the empty form of every other kind
    }
    // 64-bit arithmetic: counts from the data may be anything up to 2^32-1.
    const uint64_t at = uint64_t(value) * 4, end = payloadLength_;
    // Offsets inside the 32-byte header are refused. Value 7 gives byte 28 and fails; value 8
    // gives byte 32 and passes if the payload has at least 36 bytes.
    if (at < kPayloadHeader || at + 4 > end) {
        return false;
    }
    const uint64_t count = load32(payload_ + at);
    switch (k) {
        case RES_KIND_STRING: {
            // The count, two bytes per unit and the NUL must fit: three units at byte 32 need 32 +
            // 4 + 6 + 2 = 44 bytes. The NUL matters because getString can hand out the pointer
            // without a length.
            if (at + 4 + 2 * count + 2 > end) {
                return false;
            }
            const uint8_t* nul = payload_ + at + 4 + 2 * count;
            return nul[0] == 0 && nul[1] == 0;
        }
        case RES_KIND_INT32:
            return true;
        case RES_KIND_INT_VECTOR:
            return at + 4 + 4 * count <= end;
        case RES_KIND_BINARY:
            // The bytes after the count must start at a multiple of 16 within the payload: a count
            // at byte 44 puts them at 48.
            return at + 4 + count <= end && (at + 4) % 16 == 0;
        default:
            break;
    }
    // Tables and arrays.
    const uint64_t itemsAt = at + 4 + (k == RES_KIND_TABLE ? 4 * count : 0);
    // A table stores its count, the key offsets, then the items; an array has no keys. A table of
    // two entries at byte 32 has keys at 36, items at 44 and its end at 52.
    if (itemsAt + 4 * count > end) {
        return false;
    }
    uint8_t& mark = state[value];
    if (mark == kChecked) {
        return true;
    }
    // Depth is 0 for the root and limits the recursion, so deeply nested data cannot exhaust the
    // stack.
    if (mark == kChecking || depth >= kMaxDepth) {
        return false;
    }
    mark = kChecking;
    const char* previous = nullptr;
    for (uint64_t i = 0; i < count; ++i) {
        if (k == RES_KIND_TABLE) {
            const uint32_t key = load32(payload_ + at + 4 + 4 * i);
            if (key >= poolLength_) {
                return false;
            }
            const char* name = pool_ + key;
            // Strictly ascending: lookups are binary searches and duplicates would hide items.
            if (*name == 0 || (previous != nullptr && strcmp(previous, name) >= 0)) {
                return false;
            }
            previous = name;
        }
        if (!check(load32(payload_ + itemsAt + 4 * i), depth + 1, state)) {
            // A false result ends the whole walk and init discards the state array, so marks left
            // at kChecking do no harm.
            return false;
        }
    }
    mark = kChecked;
    return true;
}

const UChar* ResourceData::getString(Resource r, int32_t* length) const {
    if (kind(r) != RES_KIND_STRING || r == RES_NONE) {
        return nullptr;
    }
    if ((r & 0x0FFFFFFFu) == 0) {
        if (length != nullptr) *length = 0;
        return kEmptyString;
    }
    // No bounds are tested here; the getters rely on init having succeeded. The first word is the
    // count and the data follows it.
    const uint32_t* w = words(r);
    if (length != nullptr) *length = int32_t(w[0]);
    return reinterpret_cast<const UChar*>(w + 1);
}

const char* ResourceData::getAliasPath(Resource r) const {
    return kind(r) == RES_KIND_ALIAS ? pool_ + (r & 0x0FFFFFFFu) : nullptr;
}

// Kinds other than INT32 take the inline path without a test, so the caller has to know that r is
// an integer. Shifting left drops the kind bits: value 0x0FFFFFFF becomes 0xFFFFFFF0 and then -1.
int32_t ResourceData::getInt(Resource r) const {
    if (kind(r) == RES_KIND_INT32) {
        return int32_t(words(r)[0]);
    }
    // Sign-extend the 28-bit value.
    return int32_t(r << 4) >> 4;
}

// Unlike getString, this needs a non-null length, and it leaves *length unset when it returns null
// for a wrong kind.
const int32_t* ResourceData::getIntVector(Resource r, int32_t* length) const {
    static const int32_t kEmpty[1] = {0};
    if (kind(r) != RES_KIND_INT_VECTOR) {
        return nullptr;
    }
    if ((r & 0x0FFFFFFFu) == 0) {
        *length = 0;
        return kEmpty;
    }
    const uint32_t* w = words(r);
    *length = int32_t(w[0]);
    return reinterpret_cast<const int32_t*>(w + 1);
}

const uint8_t* ResourceData::getBinary(Resource r, int32_t* length) const {
    // Matches the 16-byte placement that check demands of stored data.
    alignas(16) static const uint8_t kEmpty[16] = {0};
    if (kind(r) != RES_KIND_BINARY) {
        return nullptr;
    }
    if ((r & 0x0FFFFFFFu) == 0) {
        *length = 0;
        return kEmpty;
    }
    const uint32_t* w = words(r);
    *length = int32_t(w[0]);
    return reinterpret_cast<const uint8_t*>(w + 1);
}

int32_t ResourceData::count(Resource r) const {
    const int32_t k = kind(r);
    if (k != RES_KIND_TABLE && k != RES_KIND_ARRAY) {
        return 1;
    }
    return (r & 0x0FFFFFFFu) == 0 ? 0 : int32_t(words(r)[0]);
}

Resource ResourceData::findInTable(Resource table, const char* key, int32_t* index) const {
    if (kind(table) != RES_KIND_TABLE || (table & 0x0FFFFFFFu) == 0 || key == nullptr) {
        return RES_NONE;
    }
    const uint32_t* w = words(table);
    const uint32_t n = w[0];
    const uint32_t* keys = w + 1;
    uint32_t lo = 0, hi = n;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const int cmp = strcmp(pool_ + keys[mid], key);
        if (cmp < 0) {
            lo = mid + 1;
        } else if (cmp > 0) {
            hi = mid;
        } else {
            if (index != nullptr) *index = int32_t(mid);
            // keys also reaches the items, which start n words later. With n = 3 and mid = 1,
            // keys[4] is w[5], the second of the items w[4] to w[6].
            return keys[n + mid];
        }
    }
    return RES_NONE;
}

Resource ResourceData::itemAt(Resource container, int32_t index, const char** key) const {
    const int32_t k = kind(container);
    // count is 0 for an empty container, so the range test also keeps words from being called on a
    // value of 0.
    if ((k != RES_KIND_TABLE && k != RES_KIND_ARRAY) || index < 0 || index >= count(container)) {
        return RES_NONE;
    }
    const uint32_t* w = words(container);
    if (k == RES_KIND_ARRAY) {
        if (key != nullptr) *key = nullptr;
        return w[1 + index];
    }
    if (key != nullptr) *key = pool_ + w[1 + index];
    return w[1 + w[0] + uint32_t(index)];
}

ORV_NAMESPACE_END
