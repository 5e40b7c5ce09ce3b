// Name and alias parsers over arbitrary text: character names of every choice, property and
// value aliases, and script names or locale IDs. Nothing may read past the text, and every
// code point found must be a valid one that names back to a non-empty name. Limits: inputs
// longer than 4 KB are skipped (names are far shorter).
#include <string>

#include "uchar.h"
#include "uscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated copy
    const char* s = text.c_str();
    for (int choice = 0; choice < U_CHAR_NAME_CHOICE_COUNT + 1; ++choice) {
        UErrorCode status = U_OK;
        UChar32 c = u_charFromName(static_cast<UCharNameChoice>(choice), s, &status);
        if (U_SUCCESS(status)) {
            if (c < 0 || c > 0x10FFFF) __builtin_trap();
            char name[256];
            status = U_OK;
            if (u_charName(c, U_EXTENDED_CHAR_NAME, name, sizeof name, &status) <= 0) __builtin_trap();
        }
    }
    UProperty p = u_getPropertyEnum(s);
    if (p != UCHAR_INVALID_CODE && u_getPropertyName(p, U_LONG_PROPERTY_NAME) == nullptr) __builtin_trap();
    const UProperty props[] = {UCHAR_GENERAL_CATEGORY_MASK, UCHAR_SCRIPT, UCHAR_BLOCK,
                               UCHAR_CANONICAL_COMBINING_CLASS, UCHAR_ALPHABETIC, p};
    for (UProperty q : props) (void)u_getPropertyValueEnum(q, s);
    UScriptCode codes[8];
    UErrorCode status = U_OK;
    int32_t n = uscript_getCode(s, codes, 8, &status);
    for (int32_t i = 0; U_SUCCESS(status) && i < n && i < 8; ++i) {
        if (uscript_getShortName(codes[i]) == nullptr) __builtin_trap();
    }
    return 0;
}
