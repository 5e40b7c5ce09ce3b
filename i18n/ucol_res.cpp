// The shared root collator, loaded from the data item "ucadata", and the root's script tables
// (which reorder codes own which primary lead bytes).
#include <string.h>

#include <atomic>

#include "cmemory.h"
#include "ucln_in.h"
#include "ucol_imp.h"
#include "uchar.h"
#include "udata.h"
#include "umutex.h"

namespace {

std::atomic<UCollator*> gRoot{nullptr};
UDataMemory* gRootData = nullptr;

UBool isAcceptableUCA(void*, const char*, const char*, const UDataInfo* info) {
    UVersionInfo unicode;
    u_getUnicodeVersion(unicode);
    return info->size >= 20 && info->isBigEndian == U_IS_BIG_ENDIAN && info->charsetFamily == U_CHARSET_FAMILY &&
           memcmp(info->dataFormat, "UCol", 4) == 0 && info->formatVersion[0] == 3 &&
           info->dataVersion[0] == unicode[0] && info->dataVersion[1] == unicode[1];
}

UBool ucol_res_cleanup() {
    UCollator* root = gRoot.exchange(nullptr);
    ucol_close(root);
    udata_close(gRootData);
    gRootData = nullptr;
    return TRUE;
}

// The image that holds the script tables: the root's.
const UCATableHeader* scriptImage(const UCollator* coll) {
    if (coll == nullptr) return nullptr;
    while (coll->UCA != nullptr) coll = coll->UCA;
    return coll->image;
}

// Looks up `key` in a script table and copies the values found (a single one, or a counted
// list in the data area) into dest. `pairs`: the table is (key, value) pairs sorted by key;
// otherwise one value per key from 0 on.
template <typename T>
int32_t lookupScriptTable(const UCATableHeader* image, uint32_t offset, bool pairs, int32_t key, T* dest,
                          int32_t capacity) {
    if (image == nullptr || offset == 0 || capacity < 0 || (dest == nullptr && capacity > 0)) return 0;
    const uint16_t* t = (const uint16_t*)((const uint8_t*)image + offset);
    int32_t n = t[0];
    int32_t dataSize = t[1];
    const uint16_t* entries = t + 2;
    const uint16_t* data = entries + (pairs ? 2 * n : n);
    uint16_t value;
    if (pairs) {
        int32_t lo = 0, hi = n;
        while (lo < hi) {
            int32_t mid = (lo + hi) / 2;
            if (entries[2 * mid] < key) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (lo >= n || entries[2 * lo] != key) return 0;
        value = entries[2 * lo + 1];
    } else {
        if (key < 0 || key >= n) return 0;
        value = entries[key];
    }
    if ((value & 0x8000) != 0) {
        if (capacity < 1) return 0;
        dest[0] = (T)(value & 0x7FFF);
        return 1;
    }
    if (value >= dataSize) return 0;
    int32_t count = data[value];
    if (count > dataSize - value - 1) count = dataSize - value - 1;
    if (count > capacity) count = capacity;
    for (int32_t i = 0; i < count; ++i) dest[i] = (T)data[value + 1 + i];
    return count;
}

}  // namespace

ORV_CAPI UCollator* ucol_initUCA(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    UCollator* root = gRoot.load(std::memory_order_acquire);
    if (root != nullptr) return root;
    UDataMemory* data = udata_openChoice(UCOL_DATA_PACKAGE, UCA_DATA_TYPE, UCA_DATA_NAME, isAcceptableUCA, nullptr, status);
    if (U_FAILURE(*status)) {
        udata_close(data);
        return nullptr;
    }
    UCollator* result = ucol_initFromBinary((const uint8_t*)udata_getMemory(data), udata_getLength(data), nullptr,
                                            nullptr, status);
    uprv_uca_initImplicitConstants(status);
    if (U_FAILURE(*status)) {
        ucol_close(result);
        udata_close(data);
        return nullptr;
    }
    // The clean-up registry takes the global mutex itself.
    ucln_i18n_registerCleanup(UCLN_I18N_UCOL_RES, ucol_res_cleanup);
    {
        orv::Mutex lock;
        root = gRoot.load(std::memory_order_relaxed);
        if (root == nullptr) {
            gRootData = data;
            gRoot.store(result, std::memory_order_release);
            root = result;
            result = nullptr;
            data = nullptr;
        }
    }
    ucol_close(result);
    udata_close(data);
    return root;
}

ORV_CAPI void ucol_forgetUCA(void) {
    orv::Mutex lock;
    gRoot.store(nullptr, std::memory_order_release);
    gRootData = nullptr;
}

ORV_CAPI int32_t ucol_getLeadBytesForReorderCode(const UCollator* coll, int reorderCode, uint16_t* dest,
                                                 int32_t destCapacity) {
    const UCATableHeader* image = scriptImage(coll);
    if (image == nullptr) return 0;
    return lookupScriptTable(image, image->scriptToLeadByteOffset, true, reorderCode, dest, destCapacity);
}

ORV_CAPI int32_t ucol_getReorderCodesForLeadByte(const UCollator* coll, int leadByte, int16_t* dest,
                                                 int32_t destCapacity) {
    const UCATableHeader* image = scriptImage(coll);
    if (image == nullptr) return 0;
    return lookupScriptTable(image, image->leadByteToScriptOffset, false, leadByte, dest, destCapacity);
}

ORV_CAPI int32_t ucol_findReorderingEntry(const char* name) {
    static const char* const kGroups[] = {"SPACE", "PUNCT", "SYMBOL", "CURRENCY", "DIGIT"};
    if (name == nullptr) return -1;
    char upper[32];
    int32_t length = 0;
    for (; name[length] != 0; ++length) {
        if (length == 31) return -1;
        char c = name[length];
        upper[length] = c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
    }
    upper[length] = 0;
    for (int32_t i = 0; i < 5; ++i) {
        if (strcmp(upper, kGroups[i]) == 0) return COLL_REORDER_CODE_FIRST + i;
    }
    return -1;
}
