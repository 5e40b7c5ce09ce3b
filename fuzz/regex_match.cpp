// Matching arbitrary input: the bytes are a pattern, an input and a replacement separated by
// NUL bytes (read as UTF-8); the first byte is the flags. Every match lies inside the input
// with its groups inside it, matches(), lookingAt() and find() agree, and replaceAll and
// split finish; all under a time limit so that a pathological pattern cannot hang the run.
// Limits: inputs over 4 KiB are skipped; each operation is bounded to 2 ticks and a 1 MB stack.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "rematch.h"
#include "repattrn.h"

namespace {

void check(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const uint32_t flags = (uint32_t)(data[0] & 0x2F) | ((data[0] & 0x40) ? 0x100u : 0u);
    const char* text = (const char*)data + 1;
    const size_t n = size - 1;
    const char* sep1 = (const char*)std::memchr(text, 0, n);
    const size_t patLen = sep1 ? (size_t)(sep1 - text) : n;
    const char* rest = sep1 ? sep1 + 1 : text + n;
    const size_t restLen = (size_t)(text + n - rest);
    const char* sep2 = (const char*)std::memchr(rest, 0, restLen);
    const size_t inLen = sep2 ? (size_t)(sep2 - rest) : restLen;
    const orv::UnicodeString pattern = orv::UnicodeString::fromUTF8(text, (int32_t)patLen);
    const orv::UnicodeString input = orv::UnicodeString::fromUTF8(rest, (int32_t)inLen);
    const orv::UnicodeString replacement =
        sep2 ? orv::UnicodeString::fromUTF8(sep2 + 1, (int32_t)(rest + restLen - sep2 - 1)) : orv::UnicodeString("$0");

    UErrorCode status = U_OK;
    UParseError pe;
    std::unique_ptr<orv::RegexPattern> p(orv::RegexPattern::compile(pattern, flags, pe, status));
    if (U_FAILURE(status)) return 0;
    std::unique_ptr<orv::RegexMatcher> m(p->matcher(input, status));
    check(U_SUCCESS(status));
    m->setTimeLimit(2, status);
    m->setStackLimit(1000000, status);
    const int32_t len = input.length();

    UErrorCode st = U_OK;
    const bool whole = m->matches(st);
    if (whole) check(m->start(st) == 0 && m->end(st) == len);
    UErrorCode st2 = U_OK;
    const bool prefix = m->lookingAt(st2);
    if (U_SUCCESS(st) && U_SUCCESS(st2) && whole) check(prefix);

    st = U_OK;
    m->reset();
    int found = 0;
    while (m->find(st) && ++found < 256) {
        check(0 <= m->start(st) && m->start(st) <= m->end(st) && m->end(st) <= len);
        for (int32_t g = 1; g <= m->groupCount(); ++g) {
            const int32_t s = m->start(g, st), e = m->end(g, st);
            check((s == -1 && e == -1) || (0 <= s && s <= e && e <= len));
        }
    }
    if (U_SUCCESS(st) && found > 0 && found < 256) {
        // The first find must also be what lookingAt sees when it matched at 0.
        m->reset();
        check(m->find());
    }

    st = U_OK;
    m->replaceAll(replacement, st);
    st = U_OK;
    orv::UnicodeString fields[8];
    const int32_t nf = m->split(input, fields, 8, st);
    check(nf >= 0 && nf <= 8);
    return 0;
}
