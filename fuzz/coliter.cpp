// CE iteration over arbitrary UTF-16 with the root, plain and with normalisation and numeric
// collation on: reading backwards must give the forward CEs in reverse, and offsets must lie
// in the text. The first byte chooses the attributes. Limits: 4096 code units.
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "ucol_imp.h"
#include "ucoleitr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 8193) return 0;
    UErrorCode status = U_OK;
    const UCollator* root = ucol_initUCA(&status);
    if (root == nullptr) return 0;
    static UCollator* own = ucol_openBinary((const uint8_t*)root->image, root->image->size, nullptr, &status);
    if (own == nullptr) return 0;
    ucol_setAttribute(own, COLL_NORMALIZATION_MODE, (data[0] & 1) ? COLL_ON : COLL_OFF, &status);
    ucol_setAttribute(own, COLL_NUMERIC_COLLATION, (data[0] & 2) ? COLL_ON : COLL_OFF, &status);
    std::vector<UChar> text((size - 1) / 2);
    if (!text.empty()) memcpy(text.data(), data + 1, 2 * text.size());
    const UChar* p = text.empty() ? nullptr : text.data();
    int32_t n = (int32_t)text.size();
    std::vector<uint32_t> forward, backward;
    UCollationElements* e = ucol_openElements(own, p, n, &status);
    for (int32_t ce; (ce = ucol_next(e, &status)) != COLL_NULLORDER;) {
        forward.push_back((uint32_t)ce);
        int32_t offset = ucol_getOffset(e);
        if (offset < 0 || offset > n) abort();
    }
    ucol_reset(e);
    for (int32_t ce; (ce = ucol_previous(e, &status)) != COLL_NULLORDER;) {
        backward.push_back((uint32_t)ce);
        int32_t offset = ucol_getOffset(e);
        if (offset < 0 || offset > n) abort();
    }
    ucol_closeElements(e);
    if (U_FAILURE(status)) abort();
    if (forward.size() != backward.size()) abort();
    for (size_t i = 0; i < forward.size(); ++i) {
        if (forward[i] != backward[backward.size() - 1 - i]) abort();
    }
    return 0;
}
