// Regular-expression patterns over arbitrary bytes (read as UTF-8), with the first byte as
// the compile flags. A pattern either fails with a code of the regex family (or a set or
// memory code) and a position inside the pattern, or compiles into a pattern whose copy
// equals it and that runs over its own text within a time limit.
// Limits: inputs over 2 KiB are skipped; matching is bounded to 2 ticks (20,000 state saves)
// and a 1 MB stack.
#include <cstdlib>
#include <memory>

#include "rematch.h"
#include "repattrn.h"

namespace {

void check(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 2048) return 0;
    const uint32_t flags = (uint32_t)(data[0] & 0x2F) | ((data[0] & 0x40) ? 0x100u : 0u) |
                           ((data[0] & 0x80) ? 0x200u : 0u);
    const orv::UnicodeString pattern = orv::UnicodeString::fromUTF8((const char*)data + 1, (int32_t)size - 1);
    UErrorCode status = U_OK;
    UParseError pe;
    std::unique_ptr<orv::RegexPattern> p(orv::RegexPattern::compile(pattern, flags, pe, status));
    if (U_FAILURE(status)) {
        check(p == nullptr);
        check(pe.offset <= pattern.length() + 1);
        bool preEnds = false, postEnds = false;
        for (int i = 0; i < U_PARSE_CONTEXT_LEN; ++i) {
            preEnds = preEnds || pe.preContext[i] == 0;
            postEnds = postEnds || pe.postContext[i] == 0;
        }
        check(preEnds && postEnds);
        return 0;
    }
    check(p != nullptr);
    std::unique_ptr<orv::RegexPattern> copy(p->clone());
    check(*copy == *p);
    check(copy->pattern() == pattern);
    std::unique_ptr<orv::RegexMatcher> m(p->matcher(pattern, status));
    check(U_SUCCESS(status));
    m->setTimeLimit(2, status);
    m->setStackLimit(1000000, status);
    int found = 0;
    while (m->find(status) && ++found < 64) {
        check(m->start(status) <= m->end(status));
        check(m->end(status) <= pattern.length());
    }
    return 0;
}
