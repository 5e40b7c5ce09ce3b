// Helpers of the collation element tests: the root collator, CE lists of a text in both
// directions, and small tailorings built with the table construction over the root.
#ifndef COLL_TEST_UTIL_H
#define COLL_TEST_UTIL_H

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "ucol_elm.h"
#include "ucol_imp.h"
#include "ucoleitr.h"

namespace colltest {

// The shared root collator. Callers do not own it and must not close it or change its attributes;
// a test that sets attributes opens a collator of its own.
inline const UCollator* root() {
    UErrorCode status = U_OK;
    const UCollator* r = ucol_initUCA(&status);
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    return r;
}

struct CE {
    uint32_t ce;
    int32_t offset;
};

// Steps through the text with ucol_next and collects the elements in order. If offsets is given,
// it receives the iterator's position after each element, index for index with the result. A
// caller that cares about errors must pass status, since the local one is not reported.
inline std::vector<uint32_t> forward(const UCollator* coll, const std::u16string& text, UErrorCode* status = nullptr,
                                     std::vector<int32_t>* offsets = nullptr) {
    UErrorCode local = U_OK;
    UErrorCode* st = status != nullptr ? status : &local;
    std::vector<uint32_t> out;
    UCollationElements* e = ucol_openElements(coll, (const UChar*)text.data(), (int32_t)text.size(), st);
    if (e == nullptr) return out;
    // The bound ends the loop even if the iterator never returns COLL_NULLORDER, so such an error
    // shows as a wrong list and not as a hang.
    for (int32_t i = 0; i < 100000; ++i) {
        int32_t ce = ucol_next(e, st);
        if (ce == COLL_NULLORDER) break;
        out.push_back((uint32_t)ce);
        if (offsets != nullptr) offsets->push_back(ucol_getOffset(e));
    }
    ucol_closeElements(e);
    return out;
}

// Backwards, returned in text order (so that it compares with forward()).
inline std::vector<uint32_t> backward(const UCollator* coll, const std::u16string& text, UErrorCode* status = nullptr,
                                      std::vector<int32_t>* offsets = nullptr) {
    UErrorCode local = U_OK;
    UErrorCode* st = status != nullptr ? status : &local;
    std::vector<uint32_t> out;
    UCollationElements* e = ucol_openElements(coll, (const UChar*)text.data(), (int32_t)text.size(), st);
    if (e == nullptr) return out;
    for (int32_t i = 0; i < 100000; ++i) {
        int32_t ce = ucol_previous(e, st);
        if (ce == COLL_NULLORDER) break;
        // Elements arrive last first, so inserting at the front restores text order. The offsets
        // are inserted the same way to stay aligned with them.
        out.insert(out.begin(), (uint32_t)ce);
        if (offsets != nullptr) offsets->insert(offsets->begin(), ucol_getOffset(e));
    }
    ucol_closeElements(e);
    return out;
}

// Eight digits and a space per element, the last one included, so an expected literal must also
// end in a space: "2A000505 ".
inline std::string hex(const std::vector<uint32_t>& ces) {
    std::string s;
    char buf[16];
    for (uint32_t ce : ces) {
        snprintf(buf, sizeof buf, "%08X ", ce);
        s += buf;
    }
    return s;
}

// Prints UTF-16 units, not code points: U+20000 appears as "D840 DC00 ".
inline std::string hex(const std::u16string& text) {
    std::string s;
    char buf[16];
    for (char16_t u : text) {
        snprintf(buf, sizeof buf, "%04X ", (unsigned)u);
        s += buf;
    }
    return s;
}

/** One mapping of a test tailoring. */
struct Mapping {
    std::u16string chars;
    std::vector<uint32_t> ces;
    // Text that must stand before chars for the mapping to apply, in text order; empty for a
    // mapping without context.
    std::u16string prefix;
};

// Copies the mapping into the arrays inside el and points cPoints and prefix at them, so a plain
// copy of el would still point into the original. Sizes count units or elements, while the copies
// count bytes. The mapping must fit the arrays.
inline void fillElement(UCAElements* el, const Mapping& m) {
    memset(el, 0, sizeof *el);
    memcpy(el->uchars, m.chars.data(), 2 * m.chars.size());
    el->cPoints = el->uchars;
    el->cSize = (uint32_t)m.chars.size();
    memcpy(el->prefixChars, m.prefix.data(), 2 * m.prefix.size());
    el->prefix = el->prefixChars;
    el->prefixSize = (uint32_t)m.prefix.size();
    memcpy(el->CEs, m.ces.data(), 4 * m.ces.size());
    el->noOfCEs = (uint32_t)m.ces.size();
}

/** A tailoring image over `base` that maps what `mappings` lists and nothing else. */
inline std::vector<uint8_t> buildImage(const UCollator* base, const std::vector<Mapping>& mappings) {
    UErrorCode status = U_OK;
    UCATableHeader header;
    memcpy(&header, base->image, sizeof header);
    UColOptionSet options;
    memcpy(&options, base->options, sizeof options);
    // NOT_FOUND_TAG as the default marks characters that the list leaves out, so their elements
    // come from base.
    tempUCATable* t = uprv_uca_initTempTable(&header, &options, base, NOT_FOUND_TAG, NOT_FOUND_TAG, &status);
    EXPECT_EQ(status, U_OK);
    for (const Mapping& m : mappings) {
        UCAElements el;
        fillElement(&el, m);
        uprv_uca_addAnElement(t, &el, &status);
    }
    UCATableHeader* image = uprv_uca_assembleTable(t, &status);
    // The image is a separate allocation: it is still read after the table is closed, and is
    // released with uprv_free.
    uprv_uca_closeTempTable(t);
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    std::vector<uint8_t> bytes;
    if (image == nullptr) return bytes;
    // ucol_openBinary refuses an image whose builder, root or Unicode version differs from what it
    // expects, so the three are filled in before the bytes are copied.
    image->version[0] = UCOL_BUILDER_VERSION;
    memcpy(image->rootVersion, base->image->rootVersion, 4);
    memcpy(image->unicodeVersion, base->image->unicodeVersion, 4);
    bytes.assign((const uint8_t*)image, (const uint8_t*)image + image->size);
    uprv_free(image);
    return bytes;
}

/** A collator over an image (kept alive by the caller's vector, which must be 4-byte aligned data). */
struct Tailoring {
    std::vector<uint32_t> storage;
    UCollator* coll = nullptr;
    Tailoring(const UCollator* base, const std::vector<Mapping>& mappings) {
        std::vector<uint8_t> bytes = buildImage(base, mappings);
        // Whole words give the 4-byte alignment, rounded up: 265 bytes would take 67 words. The
        // exact byte count, not the padded one, is passed on to ucol_openBinary.
        storage.resize((bytes.size() + 3) / 4);
        memcpy(storage.data(), bytes.data(), bytes.size());
        UErrorCode status = U_OK;
        coll = ucol_openBinary((const uint8_t*)storage.data(), (int32_t)bytes.size(), base, &status);
        EXPECT_EQ(status, U_OK) << u_errorName(status);
    }
    // The destructor body runs before the members are destroyed, so coll is closed while storage
    // still holds its image.
    ~Tailoring() { ucol_close(coll); }
    // A copy would close the same collator twice and leave coll pointing into the other object's
    // storage.
    Tailoring(const Tailoring&) = delete;
    Tailoring& operator=(const Tailoring&) = delete;
};

}  // namespace colltest

#endif
