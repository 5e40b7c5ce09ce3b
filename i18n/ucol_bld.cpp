// The inverse root table ("invuca"): the root's CEs sorted by weight, which the tailoring
// builder searches for the gaps it places tailored CEs into. Loaded and checked once, shared.
#include <string.h>

#include <atomic>

#include "cmemory.h"
#include "ucln_in.h"
#include "ucol_imp.h"
#include "uchar.h"
#include "udata.h"
#include "umutex.h"

namespace {

std::atomic<const InverseUCATableHeader*> gInverse{nullptr};
UDataMemory* gInverseData = nullptr;

UBool isAcceptableInvUCA(void*, const char*, const char*, const UDataInfo* info) {
    UVersionInfo unicode;
    u_getUnicodeVersion(unicode);
    return info->size >= 20 && info->isBigEndian == U_IS_BIG_ENDIAN && info->charsetFamily == U_CHARSET_FAMILY &&
           memcmp(info->dataFormat, "InvC", 4) == 0 && info->formatVersion[0] == 2 && info->formatVersion[1] >= 1 &&
           info->dataVersion[0] == unicode[0] && info->dataVersion[1] == unicode[1];
}

UBool ucol_bld_cleanup() {
    gInverse.store(nullptr);
    udata_close(gInverseData);
    gInverseData = nullptr;
    return TRUE;
}

// The table lies within `length` bytes: rows of three words, and the continuation area.
bool inverseTableFits(const InverseUCATableHeader* h, int32_t length) {
    if (length < (int32_t)sizeof(InverseUCATableHeader) || h->byteSize > (uint32_t)length) return false;
    auto fits = [&](uint32_t offset, uint64_t bytes) {
        return offset >= sizeof(InverseUCATableHeader) && offset % 4 == 0 && offset + bytes <= h->byteSize;
    };
    return fits(h->table, 12ull * h->tableSize) && fits(h->conts, 2ull * h->contsSize);
}

}  // namespace

ORV_CAPI const InverseUCATableHeader* ucol_initInverseUCA(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    const InverseUCATableHeader* inverse = gInverse.load(std::memory_order_acquire);
    if (inverse != nullptr) return inverse;
    UCollator* root = ucol_initUCA(status);
    UDataMemory* data = udata_openChoice(UCOL_DATA_PACKAGE, UCA_DATA_TYPE, INVC_DATA_NAME, isAcceptableInvUCA,
                                         nullptr, status);
    if (U_FAILURE(*status)) {
        udata_close(data);
        return nullptr;
    }
    const InverseUCATableHeader* table = (const InverseUCATableHeader*)udata_getMemory(data);
    if (!inverseTableFits(table, udata_getLength(data)) ||
        memcmp(table->rootVersion, root->image->rootVersion, sizeof(UVersionInfo)) != 0) {
        *status = U_ERR_INVALID_FORMAT;
        udata_close(data);
        return nullptr;
    }
    // The clean-up registry takes the global mutex itself.
    ucln_i18n_registerCleanup(UCLN_I18N_UCOL_BLD, ucol_bld_cleanup);
    {
        orv::Mutex lock;
        inverse = gInverse.load(std::memory_order_relaxed);
        if (inverse == nullptr) {
            gInverseData = data;
            gInverse.store(table, std::memory_order_release);
            inverse = table;
            data = nullptr;
        }
    }
    udata_close(data);
    return inverse;
}
