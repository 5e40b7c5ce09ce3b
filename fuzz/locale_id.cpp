// Locale IDs from arbitrary bytes: parsing with an explicit length, the C functions over the
// NUL-terminated text (canonicalisation and likely subtags with the package's data), the
// Locale class and keyword editing must never read outside the input or crash.
// Limits: inputs above 4 KiB are skipped (IDs are short; longer ones only repeat).
#include <cstring>
#include <vector>

#include "locid.h"
#include "locparse.h"
#include "uloc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    // The exact bytes, unterminated, for the length-bounded parser.
    std::vector<char> exact(data, data + size);
    orv::LocaleID id;
    UErrorCode status = U_OK;
    int32_t errorIndex = 0;
    id.parse(exact.data(), int32_t(size), &errorIndex, status);
    if (U_FAILURE(status) && (errorIndex < 0 || size_t(errorIndex) > size)) __builtin_trap();

    std::vector<char> text(data, data + size);
    text.push_back(0);
    const char* s = text.data();
    char buffer[ULOC_FULLNAME_CAPACITY];
    typedef int32_t (*Part)(const char*, char*, int32_t, UErrorCode*);
    const Part parts[] = {uloc_getName,   uloc_getBaseName, uloc_getLanguage,      uloc_getScript,
                          uloc_getCountry, uloc_getVariant, uloc_getParent,        uloc_canonicalize,
                          uloc_addLikelySubtags, uloc_minimizeSubtags};
    for (Part part : parts) {
        for (int32_t capacity : {0, 4, int32_t(sizeof buffer)}) {
            status = U_OK;
            part(s, buffer, capacity, &status);
        }
    }
    status = U_OK;
    uloc_getKeywordValue(s, "collation", buffer, int32_t(sizeof buffer), &status);
    status = U_OK;
    uloc_toLanguageTag(s, buffer, int32_t(sizeof buffer), false, &status);

    orv::Locale l(s);
    orv::Locale canonical = orv::Locale::createCanonical(s);
    status = U_OK;
    l.setKeywordValue("calendar", "gregorian", status);
    for (int32_t i = 0; i < l.countKeywords(); ++i) {
        status = U_OK;
        l.getKeywordAt(i, buffer, int32_t(sizeof buffer), status);
    }
    // Editing an ID in place within a small buffer.
    char edit[32];
    const size_t n = size < sizeof edit - 1 ? size : sizeof edit - 1;
    memcpy(edit, data, n);
    edit[n] = 0;
    status = U_OK;
    uloc_setKeywordValue("currency", "EUR", edit, int32_t(sizeof edit), &status);
    return 0;
}
