// Both trie readers over arbitrary bytes: a form that utrie_unserialize or
// utrie2_openFromSerialized accepts must answer every lookup and the enumeration from inside
// the input. Limits: inputs up to 1 MiB; each accepted form is enumerated over all code points.
#include <cstring>
#include <memory>

#include "utrie.h"
#include "utrie2.h"

namespace {

volatile uint32_t gSink;

UBool countRange(const void* context, UChar32, UChar32, uint32_t value) {
    gSink = gSink + value;
    return TRUE;
}

UBool countRange2(const void* context, UChar32, UChar32, uint32_t value) {
    gSink = gSink + value;
    return TRUE;
}

void probeTrie(const uint8_t* p, int32_t length) {
    UTrie trie;
    UErrorCode status = U_OK;
    if (utrie_unserialize(&trie, p, length, &status) == 0) return;
    uint32_t sum = 0;
    for (uint32_t c = 0; c < 0x10000; ++c) {
        sum += trie.data32 != nullptr ? UTRIE_GET32_FROM_LEAD(&trie, c) : UTRIE_GET16_FROM_LEAD(&trie, c);
    }
    for (UChar32 c = 0x10000; c < 0x110000; c += 0x3F) {
        sum += trie.data32 != nullptr ? UTRIE_GET32(&trie, c) : UTRIE_GET16(&trie, c);
    }
    gSink = sum;
    utrie_enum(&trie, nullptr, countRange, nullptr);
}

void probeTrie2(const uint8_t* p, int32_t length, UTrie2ValueBits bits) {
    UErrorCode status = U_OK;
    UTrie2* trie = utrie2_openFromSerialized(bits, p, length, nullptr, &status);
    if (trie == nullptr) return;
    uint32_t sum = 0;
    for (UChar32 c = 0; c < 0x110000; c += c < 0x10000 ? 1 : 0x3F) {
        sum += bits == UTRIE2_32_VALUE_BITS ? UTRIE2_GET32(trie, c) : UTRIE2_GET16(trie, c);
    }
    gSink = sum;
    utrie2_enum(trie, nullptr, countRange2, nullptr);
    utrie2_close(trie);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // An aligned private copy of exactly `size` bytes, so that the sanitizer sees the bounds.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size == 0 ? 1 : size]);
    if (size > 0) memcpy(bytes.get(), data, size);
    probeTrie(bytes.get(), int32_t(size));
    probeTrie2(bytes.get(), int32_t(size), UTRIE2_16_VALUE_BITS);
    probeTrie2(bytes.get(), int32_t(size), UTRIE2_32_VALUE_BITS);
    return 0;
}
