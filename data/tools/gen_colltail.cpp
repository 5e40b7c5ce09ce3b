// Builds the tailoring images of the collation bundles: reads the rules that
// cldr_collation.py writes (imports already resolved) and writes each collation's image as
// ucol_cloneBinary gives it, for the bundles' "%%CollationBin".
//
// Usage: ORV_DATA_DIR=DIR gen_colltail RULES IMAGES
//   DIR     holds orvdt48l-coll/ucadata.orv and invuca.orv (the root the images are made for)
//   RULES   records of: u32 key length, key ("locale/type", UTF-8), u32 unit count, UTF-16LE units
//   IMAGES  records of: u32 key length, key, u32 image length, the image (0: no image)
// All numbers little-endian. A collation whose rules do not build gets no image (its bundle
// then builds from the rules when opened, and fails the same way); each is reported on stderr.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ucol_imp.h"

extern "C" ORV_EXPORT const uint8_t* orvdata_getPackage(int32_t* length);

// The tool runs before the data library exists: its own package is empty, the root comes from
// ORV_DATA_DIR.
ORV_CAPI const uint8_t* orvdata_getPackage(int32_t* length) {
    static const uint8_t kEmpty[16] = {0};
    if (length != nullptr) *length = 0;
    return kEmpty;
}

namespace {

bool readAll(const char* path, std::vector<uint8_t>* out) {
    FILE* f = fopen(path, "rb");
    if (f == nullptr) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + n);
    bool ok = ferror(f) == 0;
    fclose(f);
    return ok;
}

bool readU32(const std::vector<uint8_t>& in, size_t* at, uint32_t* value) {
    if (in.size() - *at < 4) return false;
    *value = (uint32_t)in[*at] | (uint32_t)in[*at + 1] << 8 | (uint32_t)in[*at + 2] << 16 | (uint32_t)in[*at + 3] << 24;
    *at += 4;
    return true;
}

void writeU32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back((uint8_t)(v >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gen_colltail RULES IMAGES\n");
        return 2;
    }
    std::vector<uint8_t> in;
    if (!readAll(argv[1], &in)) {
        fprintf(stderr, "gen_colltail: cannot read %s\n", argv[1]);
        return 1;
    }
    UErrorCode status = U_OK;
    ucol_initUCA(&status);
    if (U_FAILURE(status)) {
        fprintf(stderr, "gen_colltail: no root collation data (%s)\n", u_errorName(status));
        return 1;
    }
    std::vector<uint8_t> out;
    size_t at = 0;
    int built = 0, failed = 0;
    while (at < in.size()) {
        uint32_t keyLength, units;
        if (!readU32(in, &at, &keyLength) || in.size() - at < keyLength) break;
        std::string key((const char*)in.data() + at, keyLength);
        at += keyLength;
        if (!readU32(in, &at, &units) || (in.size() - at) / 2 < units) break;
        std::vector<UChar> rules(units + 1, 0);
        for (uint32_t i = 0; i < units; ++i) rules[i] = (UChar)(in[at + 2 * i] | in[at + 2 * i + 1] << 8);
        at += 2 * (size_t)units;
        UErrorCode s = U_OK;
        UParseError error;
        UCollator* coll = ucol_openRules(rules.data(), (int32_t)units, COLL_DEFAULT, COLL_DEFAULT, &error, &s);
        std::vector<uint8_t> image;
        if (U_SUCCESS(s)) {
            int32_t n = ucol_cloneBinary(coll, nullptr, 0, &s);
            s = U_OK;
            image.resize((size_t)n);
            ucol_cloneBinary(coll, image.data(), n, &s);
        }
        ucol_close(coll);
        if (U_FAILURE(s)) {
            fprintf(stderr, "gen_colltail: %s: %s at offset %d; no image\n", key.c_str(), u_errorName(s), error.offset);
            image.clear();
            ++failed;
        } else {
            ++built;
        }
        writeU32(&out, keyLength);
        out.insert(out.end(), key.begin(), key.end());
        writeU32(&out, (uint32_t)image.size());
        out.insert(out.end(), image.begin(), image.end());
    }
    if (at != in.size()) {
        fprintf(stderr, "gen_colltail: %s is truncated\n", argv[1]);
        return 1;
    }
    FILE* f = fopen(argv[2], "wb");
    if (f == nullptr || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
        fprintf(stderr, "gen_colltail: cannot write %s\n", argv[2]);
        return 1;
    }
    printf("gen_colltail: %d images, %d without (%zu bytes)\n", built, failed, out.size());
    return 0;
}
