// UText and UCharIterator over arbitrary bytes read as UTF-8: the input lies in an exact-size
// buffer, so that a read past it shows under the sanitizers. Forward and backward walks,
// seeks to every kind of byte (chosen by a generator seeded from the input), extraction and
// iterator states must all agree with u_strFromUTF8Lenient, which decodes the same bytes by
// other code. Limits: inputs above 64 KiB are skipped.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "uiter.h"
#include "ustring.h"
#include "utext.h"
#include "utf16.h"

#include <cstdio>
namespace {
void checkAt(bool ok, int line) {
    if (!ok) {
        fprintf(stderr, "utext_utf8: check at line %d failed\n", line);
        abort();
    }
}
}  // namespace
#define check(ok) checkAt((ok), __LINE__)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    int32_t n = int32_t(size);
    std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    if (size > 0) memcpy(bytes.get(), data, size);
    const char* s = bytes.get();

    // The reference: the UTF-16 of the text, each ill-formed subpart one U+FFFD.
    UErrorCode status = U_OK;
    int32_t refLength = 0;
    u_strFromUTF8Lenient(nullptr, 0, &refLength, s, n, &status);
    std::vector<UChar> ref(size_t(refLength) + 1);
    status = U_OK;
    u_strFromUTF8Lenient(ref.data(), refLength + 1, nullptr, s, n, &status);
    check(U_SUCCESS(status));

    UText* ut = utext_openUTF8(nullptr, s, n, &status);
    check(U_SUCCESS(status) && utext_nativeLength(ut) == n);

    // Forwards: code points and their native starts.
    std::vector<UChar32> points;
    std::vector<int64_t> starts;
    std::vector<UChar> units;
    for (;;) {
        int64_t at = UTEXT_GETNATIVEINDEX(ut);
        UChar32 c = UTEXT_NEXT32(ut);
        if (c < 0) break;
        check(starts.empty() || at > starts.back());
        points.push_back(c);
        starts.push_back(at);
        if (c > 0xffff) {
            units.push_back(U16_LEAD(c));
            units.push_back(U16_TRAIL(c));
        } else {
            units.push_back(UChar(c));
        }
    }
    check(UTEXT_GETNATIVEINDEX(ut) == n);
    check(units == std::vector<UChar>(ref.begin(), ref.begin() + refLength));

    // Backwards: the same code points at the same places.
    for (size_t k = points.size(); k-- > 0;) {
        check(UTEXT_PREVIOUS32(ut) == points[k]);
        check(UTEXT_GETNATIVEINDEX(ut) == starts[k]);
    }
    check(UTEXT_PREVIOUS32(ut) == U_SENTINEL);

    // Seeks land on the start of the code point that holds the byte.
    uint32_t seed = 2166136261u;
    for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
    for (int i = 0; i < 64 && n > 0; ++i) {
        seed = seed * 1103515245u + 12345u;
        int64_t ix = int64_t(seed >> 8) % (n + 2) - 1;
        size_t k = 0;
        while (k + 1 < starts.size() && starts[k + 1] <= ix) ++k;
        int64_t want = ix < 0 ? 0 : (ix >= n ? n : starts[k]);
        utext_setNativeIndex(ut, ix);
        check(utext_getNativeIndex(ut) == want);
        UChar32 c = utext_next32(ut);
        check(ix >= n ? c == U_SENTINEL : c == points[ix < 0 ? 0 : k]);
        check(utext_previous32From(ut, ix) == (want > 0 ? points[(ix >= n ? starts.size() : k) - 1] : U_SENTINEL));
    }

    // Extraction of the whole text, and of a prefix into a short buffer.
    std::vector<UChar> out(size_t(refLength) + 1);
    status = U_OK;
    check(utext_extract(ut, 0, n, out.data(), refLength + 1, &status) == refLength);
    check(U_SUCCESS(status) && memcmp(out.data(), ref.data(), sizeof(UChar) * size_t(refLength)) == 0);
    UChar small[3];
    status = U_OK;
    check(utext_extract(ut, 0, n, small, 3, &status) == refLength);
    check(refLength <= 3 ? U_SUCCESS(status) : status == U_ERR_BUFFER_OVERFLOW);
    status = U_OK;

    // A shallow clone reads the same after the original is gone.
    UText* clone = utext_clone(nullptr, ut, FALSE, TRUE, &status);
    check(U_SUCCESS(status));
    utext_close(ut);
    utext_setNativeIndex(clone, 0);
    for (UChar32 c : points) check(UTEXT_NEXT32(clone) == c);
    utext_close(clone);

    // The UTF-8 UCharIterator shows the same units, and its states restore positions.
    UCharIterator iter;
    uiter_setUTF8(&iter, s, n);
    std::vector<uint32_t> states;
    for (int32_t k = 0; k < refLength; ++k) {
        states.push_back(uiter_getState(&iter));
        check(iter.next(&iter) == ref[size_t(k)]);
    }
    check(iter.next(&iter) == U_SENTINEL && iter.getIndex(&iter, UITER_LENGTH) == refLength);
    for (int32_t k = refLength; k-- > 0;) check(iter.previous(&iter) == ref[size_t(k)]);
    for (size_t k = 0; k < states.size(); k += 1 + states.size() / 16) {
        status = U_OK;
        uiter_setState(&iter, states[k], &status);
        check(U_SUCCESS(status) && iter.current(&iter) == ref[k]);
        check(iter.getIndex(&iter, UITER_CURRENT) == int32_t(k));
    }
    return 0;
}
