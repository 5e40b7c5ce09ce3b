/*
 * Builds a small package in memory, damages it in one place at a time and checks which error the
 * lookup reports. The lookup helper starts from U_OK on every call, so no table row depends on the
 * one before. The last test leaves the hand-made bytes and asks for the recorded source versions,
 * together with the rules for the caller's buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvpkg.h"

namespace {

// Writes the low byte first whatever the host's byte order, so 40 becomes 28 00 00 00 in hex. The
// caller must leave room for four bytes from at.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A package of two items, "a" = "xy" and "b" = "z", laid out as the packer writes it.
std::vector<uint8_t> twoItems() {
    std::vector<uint8_t> b(64, 0);
    memcpy(b.data(), "ORVPKG\0\0", 8);
    put32(b, 8, 1);
    put32(b, 12, 2);
    // An entry takes 12 bytes: name offset, data offset and data length, with offsets counted from
    // the start of the package. After the 16-byte header two entries end at 40, where the first
    // name begins.
    put32(b, 16, 40), put32(b, 20, 48), put32(b, 24, 2);  // "a"
    put32(b, 28, 42), put32(b, 32, 56), put32(b, 36, 1);  // "b"
    b[40] = 'a', b[42] = 'b';
    b[48] = 'x', b[49] = 'y', b[56] = 'z';
    return b;
}

UErrorCode lookup(const std::vector<uint8_t>& b, const char* name, std::string* out = nullptr) {
    UErrorCode status = U_OK;
    const uint8_t* item = nullptr;
    int32_t length = -1;
    if (orv::DataPackage::find(b.data(), int32_t(b.size()), name, &item, &length, status) && out) {
        out->assign(reinterpret_cast<const char*>(item), size_t(length));
    }
    return status;
}

TEST(DataPackage, FindsItems) {
    auto b = twoItems();
    std::string s;
    EXPECT_EQ(lookup(b, "a", &s), U_OK);
    EXPECT_EQ(s, "xy");
    EXPECT_EQ(lookup(b, "b", &s), U_OK);
    EXPECT_EQ(s, "z");
    EXPECT_EQ(lookup(b, "c"), U_ERR_MISSING_RESOURCE);
    EXPECT_EQ(lookup(b, ""), U_ERR_MISSING_RESOURCE);
}

TEST(DataPackage, RejectsMalformedPackages) {
    const struct {
        const char* what;
        size_t at;       // where to write
        uint32_t value;  // what to write (32-bit little-endian)
        size_t truncate; // nonzero: cut the package to this size instead
    } cases[] = {
        {"bad magic", 0, 0x4B505644, 0},
        {"unknown format version", 8, 2, 0},
        {"count past the end", 12, 1000, 0},
        {"huge count (overflow)", 12, 0xFFFFFFFF, 0},
        {"name offset outside", 16, 64, 0},
        {"data offset outside", 20, 65, 0},
        {"data length past the end", 24, 17, 0},
        {"length wraps around", 24, 0xFFFFFFF0, 0},
        {"names out of order", 16, 42, 0},
        {"name runs to the end unterminated", 28, 63, 0},
        {"shorter than a header", 0, 0, 15},
    };
    // The lookup asks for "a" even when the damaged entry is that of "b", so a fault anywhere in
    // the entries must be reported. 48 + 17 gives 65, one past the 64 bytes; 48 + 0xFFFFFFF0 wraps
    // to 32 in 32 bits and would seem to fit.
    for (const auto& c : cases) {
        auto b = twoItems();
        if (c.truncate != 0) {
            b.resize(c.truncate);
        } else {
            put32(b, c.at, c.value);
            b[63] = 'q';  // so that a name read from offset 63 has no NUL before the end
        }
        EXPECT_EQ(lookup(b, "a"), U_ERR_INVALID_FORMAT) << c.what;
    }
}

TEST(DataPackage, StatusAndArguments) {
    auto b = twoItems();
    UErrorCode status = U_ERR_PARSE;
    const uint8_t* item = nullptr;
    int32_t length = 0;
    EXPECT_FALSE(orv::DataPackage::find(b.data(), int32_t(b.size()), "a", &item, &length, status));
    EXPECT_EQ(status, U_ERR_PARSE);  // an incoming failure is kept
    status = U_OK;
    EXPECT_FALSE(orv::DataPackage::find(b.data(), int32_t(b.size()), nullptr, &item, &length, status));
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST(DataVersion, EmbeddedPackageRecordsItsSources) {
    char buf[32];
    UErrorCode status = U_OK;
    int32_t n = orv_getDataVersion("unicode", buf, sizeof buf, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(std::string(buf, size_t(n)), "15.0");
    EXPECT_GT(orv_getDataVersion("cldr", buf, sizeof buf, &status), 0);
    EXPECT_GT(orv_getDataVersion("tz", buf, sizeof buf, &status), 0);
    EXPECT_EQ(status, U_OK);

    // The buffer rules: preflight, exact fit, negative capacity, unknown key.
    status = U_OK;
    EXPECT_EQ(orv_getDataVersion("unicode", nullptr, 0, &status), 4);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    // The filler exposes a write past the capacity: "15.0" fills bytes 0 to 3, and byte 4 must
    // still be '#', not a NUL.
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(orv_getDataVersion("unicode", buf, 4, &status), 4);
    EXPECT_EQ(status, U_WARN_STRING_NOT_TERMINATED);
    EXPECT_EQ(buf[4], '#');
    status = U_OK;
    EXPECT_EQ(orv_getDataVersion("unicode", buf, -1, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // A prefix of a real key must not match it.
    orv_getDataVersion("uni", buf, sizeof buf, &status);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);
}

}  // namespace
