// ucol_openBinary over arbitrary bytes, with and without the root as base, then iteration of a
// few strings through whatever collator it accepts: no read may leave the input. Inputs that
// start with "mutate:" instead damage a copy of a real image (a tailoring of the root) at the
// positions and values that follow, so that the deeper checks are reached. Limits: 1 MiB.
#include <string.h>

#include <vector>

#include "ucol_elm.h"
#include "ucol_imp.h"
#include "ucoleitr.h"

namespace {

std::vector<uint32_t> tailoringImage(const UCollator* root) {
    UErrorCode status = U_OK;
    UCATableHeader header;
    memcpy(&header, root->image, sizeof header);
    UColOptionSet options;
    memcpy(&options, root->options, sizeof options);
    tempUCATable* t = uprv_uca_initTempTable(&header, &options, root, NOT_FOUND_TAG, NOT_FOUND_TAG, &status);
    const struct {
        const char16_t* chars;
        uint32_t ces[3];
        uint32_t n;
    } kMappings[] = {{u"ch", {0x2C800505}, 1}, {u"a\u0301", {0x2D800505}, 1}, {u"x", {0x2A000505, 0x8A05, 0x9205}, 3}};
    for (const auto& m : kMappings) {
        UCAElements el;
        memset(&el, 0, sizeof el);
        el.cSize = (uint32_t)std::char_traits<char16_t>::length(m.chars);
        memcpy(el.uchars, m.chars, 2 * el.cSize);
        el.cPoints = el.uchars;
        el.prefix = el.prefixChars;
        memcpy(el.CEs, m.ces, 4 * m.n);
        el.noOfCEs = m.n;
        uprv_uca_addAnElement(t, &el, &status);
    }
    UCATableHeader* image = uprv_uca_assembleTable(t, &status);
    uprv_uca_closeTempTable(t);
    std::vector<uint32_t> words;
    if (image == nullptr) return words;
    image->version[0] = UCOL_BUILDER_VERSION;
    memcpy(image->rootVersion, root->image->rootVersion, 4);
    memcpy(image->unicodeVersion, root->image->unicodeVersion, 4);
    words.resize((size_t)image->size / 4);
    memcpy(words.data(), image, (size_t)image->size);
    uprv_free(image);
    return words;
}

void exercise(const UCollator* coll) {
    static const UChar kTexts[][8] = {{u'c', u'h', u'a', 0x0301, 0x0323, u'x', 0}, {0xAC00, 0xD800, 0xDC00, u'5', u'0', 0},
                                      {0x4E00, 0x00C5, 0x0E40, 0x0E01, u'L', 0x00B7, 0}};
    for (const UChar* text : kTexts) {
        UErrorCode status = U_OK;
        UCollationElements* e = ucol_openElements(coll, text, -1, &status);
        for (int i = 0; i < 64 && ucol_next(e, &status) != COLL_NULLORDER; ++i) {
        }
        status = U_OK;
        ucol_reset(e);
        for (int i = 0; i < 64 && ucol_previous(e, &status) != COLL_NULLORDER; ++i) {
        }
        ucol_closeElements(e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    UErrorCode status = U_OK;
    const UCollator* root = ucol_initUCA(&status);
    if (root == nullptr) return 0;
    std::vector<uint32_t> words;
    int32_t length;
    static const char kMutate[] = "mutate:";
    if (size >= 7 && memcmp(data, kMutate, 7) == 0) {
        static const std::vector<uint32_t> kImage = tailoringImage(root);
        words = kImage;
        length = (int32_t)(4 * words.size());
        // Pairs of (position, byte), position as 3 bytes.
        for (size_t i = 7; i + 4 <= size; i += 4) {
            uint32_t at = ((uint32_t)data[i] << 16 | (uint32_t)data[i + 1] << 8 | data[i + 2]) % (uint32_t)length;
            ((uint8_t*)words.data())[at] = data[i + 3];
        }
    } else {
        // A private copy, aligned, so that the sanitizer sees exactly `size` readable bytes.
        words.resize((size + 3) / 4);
        if (size > 0) memcpy(words.data(), data, size);
        length = (int32_t)size;
    }
    const UCollator* bases[] = {nullptr, root};
    for (const UCollator* base : bases) {
        status = U_OK;
        UCollator* coll = ucol_openBinary((const uint8_t*)words.data(), length, base, &status);
        if (coll != nullptr) {
            exercise(coll);
            uint8_t out[UCOL_OPTIONS_IMAGE_SIZE];
            status = U_OK;
            ucol_cloneBinary(coll, out, sizeof out, &status);
            ucol_close(coll);
        }
    }
    return 0;
}
