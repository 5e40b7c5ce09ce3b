// The bundle reader over arbitrary bytes: validation, then a walk over every resource that a
// valid item holds (strings, ints, vectors, binaries, alias paths, keyed and indexed lookups),
// which must stay inside the input. Limits: inputs over 16 MiB are skipped.
#include <cstring>
#include <vector>

#include "resdata.h"

namespace {

volatile uint32_t gSink;

void walk(const orv::ResourceData& data, orv::Resource r, int depth) {
    int32_t n = 0;
    switch (orv::ResourceData::kind(r)) {
        case orv::RES_KIND_STRING: {
            const UChar* s = data.getString(r, &n);
            for (int32_t i = 0; i <= n; ++i) gSink = gSink + s[i];  // the NUL too
            break;
        }
        case orv::RES_KIND_INT:
        case orv::RES_KIND_INT32:
            gSink = gSink + uint32_t(data.getInt(r));
            break;
        case orv::RES_KIND_INT_VECTOR: {
            const int32_t* v = data.getIntVector(r, &n);
            for (int32_t i = 0; i < n; ++i) gSink = gSink + uint32_t(v[i]);
            break;
        }
        case orv::RES_KIND_BINARY: {
            const uint8_t* b = data.getBinary(r, &n);
            for (int32_t i = 0; i < n; ++i) gSink = gSink + b[i];
            break;
        }
        case orv::RES_KIND_ALIAS: {
            orv::AliasTarget target;
            gSink = gSink + orv::parseAliasPath(data.getAliasPath(r), &target);
            break;
        }
        default: {
            if (depth > orv::ResourceData::kMaxDepth) return;
            const int32_t count = data.count(r);
            for (int32_t i = 0; i < count; ++i) {
                const char* key = nullptr;
                const orv::Resource item = data.itemAt(r, i, &key);
                if (key != nullptr) {
                    int32_t index = -1;
                    gSink = gSink + (data.findInTable(r, key, &index) == item) + uint32_t(index);
                }
                walk(data, item, depth + 1);
            }
            gSink = gSink + data.findInTable(r, "a", nullptr) + uint32_t(data.itemAt(r, count, nullptr));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size > (1u << 24)) return 0;
    // A private, aligned copy so that the sanitizer sees exactly `size` readable bytes.
    std::vector<uint8_t> bytes(input, input + size);
    orv::ResourceData data;
    UErrorCode status = U_OK;
    if (data.init(bytes.empty() ? nullptr : bytes.data(), int32_t(size), status)) {
        gSink = gSink + uint32_t(strlen(data.locale()));
        walk(data, data.root(), 0);
    }
    return 0;
}
