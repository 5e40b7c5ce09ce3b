// Backslash escapes over arbitrary text: the bytes are read as Latin-1 UTF-16 text and also
// as a NUL-terminated char string. Every escape is decoded through a callback that traps any
// read outside the text; a success must advance the offset inside the text and give a code
// point, a failure must leave the offset where it was. Limits: inputs above 16 KiB skipped.
#include <cstdlib>
#include <string>
#include <vector>

#include "unistr.h"
#include "ustring.h"

namespace {
void check(bool ok) {
    if (!ok) abort();
}

struct Text {
    const UChar* units;
    int32_t length;
};

UChar charAt(int32_t offset, void* context) {
    const Text* t = static_cast<const Text*>(context);
    check(offset >= 0 && offset < t->length);
    return t->units[offset];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    std::vector<UChar> units(data, data + size);
    Text text{units.data(), int32_t(size)};
    for (int32_t i = 0; i < text.length; ++i) {
        if (units[size_t(i)] != '\\') continue;
        int32_t offset = i + 1;
        UChar32 c = u_unescapeAt(charAt, &offset, text.length, &text);
        if (c < 0) {
            check(c == U_SENTINEL && offset == i + 1);
        } else {
            check(c <= 0x10ffff && offset > i + 1 && offset <= text.length);
        }
    }
    orv::UnicodeString s(units.data(), int32_t(size));
    orv::UnicodeString out = s.unescape();
    check(out.isBogus() || out.length() <= s.length());

    std::string chars(reinterpret_cast<const char*>(data), size);
    int32_t need = u_unescape(chars.c_str(), nullptr, 0);
    std::vector<UChar> dest(size_t(need) + 1);
    check(u_unescape(chars.c_str(), dest.data(), need + 1) == need);
    check(dest[size_t(need)] == 0);
    return 0;
}
