#include "orvdata.h"

// The package bytes are linked in by orvdata_blob.S (.incbin of the built package).
extern "C" const uint8_t orvdata_blob_begin[];
extern "C" const uint8_t orvdata_blob_end[];

ORV_CAPI const uint8_t* orvdata_getPackage(int32_t* length) {
    if (length != nullptr) {
        *length = static_cast<int32_t>(orvdata_blob_end - orvdata_blob_begin);
    }
    return orvdata_blob_begin;
}
