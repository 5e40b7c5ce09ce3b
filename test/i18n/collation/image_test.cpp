// Table images: the root item and its tables, options-only images, images written and read
// back, and images that are malformed or of another version.
#include "coll_test_util.h"

#include "uchar.h"
#include "ucln_in.h"
#include "uscript.h"

using namespace colltest;

namespace {

// 4-byte aligned storage for an image.
struct Bytes {
    // Holding the bytes as 32-bit words provides the alignment that reading the header in place
    // needs.
    std::vector<uint32_t> words;
    int32_t length = 0;
    // Rounds up to whole words but keeps the exact byte count in length. The data is copied, so a
    // test can damage this image and leave its source intact.
    explicit Bytes(const void* data, int32_t n) : words((size_t)(n + 3) / 4), length(n) { memcpy(words.data(), data, (size_t)n); }
    uint8_t* data() { return (uint8_t*)words.data(); }
    UCATableHeader* header() { return (UCATableHeader*)words.data(); }
};

// Builds the smallest usable image: a header and an option block with the given strength, and no
// tables. The remaining header fields stay zero, and the expansion offset equals the total size,
// since nothing follows the options.
std::vector<uint8_t> optionsOnly(int32_t strength) {
    std::vector<uint8_t> image(UCOL_OPTIONS_IMAGE_SIZE, 0);
    UCATableHeader* h = (UCATableHeader*)image.data();
    const UCollator* r = root();
    h->size = UCOL_OPTIONS_IMAGE_SIZE;
    h->optionsOffset = UCOL_HEADER_SIZE;
    h->expansionOffset = UCOL_OPTIONS_IMAGE_SIZE;
    h->magic = UCOL_HEADER_MAGIC;
    // The three versions are taken from the root, because a differing one would make
    // ucol_openBinary refuse the image.
    memcpy(h->version, r->image->version, 4);
    memcpy(h->rootVersion, r->image->rootVersion, 4);
    memcpy(h->unicodeVersion, r->image->unicodeVersion, 4);
    memcpy(image.data() + UCOL_HEADER_SIZE, r->options, UCOL_OPTIONS_SIZE);
    ((UColOptionSet*)(image.data() + UCOL_HEADER_SIZE))->strength = strength;
    return image;
}

TEST(Image, RootItem) {
    const UCollator* r = root();
    ASSERT_NE(r, nullptr);
    UVersionInfo unicode;
    u_getUnicodeVersion(unicode);
    EXPECT_EQ(memcmp(r->image->unicodeVersion, unicode, 4), 0);
    EXPECT_EQ(r->image->rootVersion[0], 14);
    EXPECT_EQ(r->image->version[0], UCOL_BUILDER_VERSION);
    // The root is the base of the other collators and has none itself.
    EXPECT_EQ(r->UCA, nullptr);
    UErrorCode status = U_OK;
    EXPECT_EQ(ucol_getAttribute(r, COLL_STRENGTH, &status), COLL_TERTIARY);
    EXPECT_EQ(ucol_getAttribute(r, COLL_NORMALIZATION_MODE, &status), COLL_OFF);
    EXPECT_EQ(r->variableTopValue, 0x0BFFu);
    const UCAConstants* k = ucol_getRootConstants(r);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->pairs[UCOL_FIRST_VARIABLE][0], 0x03040505u);
    EXPECT_EQ(k->primaryImplicitMin, 0xE0u);
    EXPECT_EQ(k->primaryImplicitMax, 0xE4u);
    EXPECT_EQ(k->primarySpecialMin, 0xF0u);
    // The root's contraction list ends with a zero entry.
    ASSERT_GT(r->image->rootContractionsCount, 1);
    const UChar* list = (const UChar*)((const uint8_t*)r->image + r->image->rootContractionsOffset);
    // An entry is three units wide, so this is the first unit of the last entry. The count
    // includes that closing entry, so a count above 1 means that there is at least one real
    // contraction.
    EXPECT_EQ(list[3 * (r->image->rootContractionsCount - 1)], 0);
    EXPECT_EQ(status, U_OK);
}

TEST(Image, ScriptTables) {
    const UCollator* r = root();
    uint16_t bytes[256];
    int32_t n = ucol_getLeadBytesForReorderCode(r, USCRIPT_LATIN, bytes, 256);
    // The range is inclusive at both ends: 0x29 to 0x5D makes 53 lead bytes.
    ASSERT_EQ(n, 0x5D - 0x29 + 1);
    EXPECT_EQ(bytes[0], 0x29);
    EXPECT_EQ(bytes[n - 1], 0x5D);
    // With room for three the call fills three entries and returns 3, not the full count.
    EXPECT_EQ(ucol_getLeadBytesForReorderCode(r, USCRIPT_LATIN, bytes, 3), 3);
    n = ucol_getLeadBytesForReorderCode(r, USCRIPT_HAN, bytes, 256);
    // Five lead bytes from 0xE0 on, which matches the implicit range 0xE0 to 0xE4 in the root
    // constants.
    ASSERT_EQ(n, 5);
    EXPECT_EQ(bytes[0], 0xE0);
    EXPECT_EQ(ucol_getLeadBytesForReorderCode(r, COLL_REORDER_CODE_DIGIT, bytes, 256), 0x28 - 0x0E + 1);
    EXPECT_EQ(ucol_getLeadBytesForReorderCode(r, 0x7FFF, bytes, 256), 0);
    int16_t codes[16];
    ASSERT_EQ(ucol_getReorderCodesForLeadByte(r, 0x2A, codes, 16), 1);
    EXPECT_EQ(codes[0], USCRIPT_LATIN);
    EXPECT_EQ(ucol_getReorderCodesForLeadByte(r, 0x60, codes, 16), 2);  // Greek and Coptic
    EXPECT_EQ(ucol_getReorderCodesForLeadByte(r, 0x00, codes, 16), 0);
    // The lead byte is passed as a wider number, so a value above 0xFF has to be turned away and
    // must not be cut down to a byte.
    EXPECT_EQ(ucol_getReorderCodesForLeadByte(r, 0x300, codes, 16), 0);
    // Names are matched without regard to case. Script codes such as "Latn" are not among them,
    // and an empty or overlong name gives -1.
    const struct {
        const char* name;
        int32_t code;
    } kNames[] = {{"space", 0x1000}, {"PUNCT", 0x1001}, {"Symbol", 0x1002}, {"currency", 0x1003},
                  {"DIGIT", 0x1004}, {"Latn", -1},      {"", -1},           {"DIGITDIGITDIGITDIGITDIGITDIGITDIGIT", -1}};
    for (const auto& k : kNames) EXPECT_EQ(ucol_findReorderingEntry(k.name), k.code) << k.name;
}

TEST(Image, InverseTable) {
    UErrorCode status = U_OK;
    const InverseUCATableHeader* inv = ucol_initInverseUCA(&status);
    ASSERT_EQ(status, U_OK) << u_errorName(status);
    EXPECT_EQ(memcmp(inv->rootVersion, root()->image->rootVersion, 4), 0);
    ASSERT_GT(inv->tableSize, 30000u);
    const uint32_t* rows = (const uint32_t*)((const uint8_t*)inv + inv->table);
    for (uint32_t i = 1; i < inv->tableSize; ++i) {
        // A row is three words. The upper halves of the first two join into one 32-bit primary:
        // 0x30400505 and 0x500000C0 give 0x30405000. Row i starts at word 3 * i, so the row before
        // it starts at 3 * i - 3.
        uint32_t p0 = (rows[3 * i - 3] & 0xFFFF0000) | (rows[3 * i - 2] >> 16);
        uint32_t p1 = (rows[3 * i] & 0xFFFF0000) | (rows[3 * i + 1] >> 16);
        // Neighbours may share a primary, so the order checked is non-descending, not strict.
        ASSERT_LE(p0, p1) << i;
    }
}

TEST(Image, OptionsOnly) {
    std::vector<uint8_t> raw = optionsOnly(COLL_PRIMARY);
    Bytes image(raw.data(), (int32_t)raw.size());
    UErrorCode status = U_OK;
    UCollator* c = ucol_openBinary(image.data(), image.length, root(), &status);
    ASSERT_EQ(status, U_OK) << u_errorName(status);
    EXPECT_EQ(ucol_getAttribute(c, COLL_STRENGTH, &status), COLL_PRIMARY);
    // The image maps nothing itself, so the elements must come from the base and match the root's.
    EXPECT_EQ(hex(forward(c, u"ab\u00C5")), hex(forward(root(), u"ab\u00C5")));
    // Writing it back: 264 bytes.
    uint8_t out[UCOL_OPTIONS_IMAGE_SIZE + 8];
    // With one byte too few the call reports an overflow but still returns the full size needed.
    EXPECT_EQ(ucol_cloneBinary(c, out, UCOL_OPTIONS_IMAGE_SIZE - 1, &status), UCOL_OPTIONS_IMAGE_SIZE);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    // Changed after opening, to show that writing stores the current attributes and not those of
    // the image it was opened from.
    ucol_setAttribute(c, COLL_CASE_FIRST, COLL_UPPER_FIRST, &status);
    ASSERT_EQ(ucol_cloneBinary(c, out, UCOL_OPTIONS_IMAGE_SIZE, &status), UCOL_OPTIONS_IMAGE_SIZE);
    ASSERT_EQ(status, U_OK);
    Bytes again(out, UCOL_OPTIONS_IMAGE_SIZE);
    UCollator* d = ucol_openBinary(again.data(), again.length, root(), &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(ucol_getAttribute(d, COLL_CASE_FIRST, &status), COLL_UPPER_FIRST);
    EXPECT_EQ(ucol_getAttribute(d, COLL_STRENGTH, &status), COLL_PRIMARY);
    ucol_close(d);
    // Without a base it is useless.
    EXPECT_EQ(ucol_openBinary(again.data(), again.length, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_USELESS_COLLATOR);
    status = U_OK;
    // A negative capacity is an illegal argument, unlike one that is merely too small.
    EXPECT_EQ(ucol_cloneBinary(c, out, -1, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    ucol_close(c);
}

TEST(Image, FullImageRoundTrip) {
    Tailoring t(root(), {{u"ch", {0x2C800505}, u""}});
    UErrorCode status = U_OK;
    // Asking with no buffer returns the size, and the overflow status is the expected outcome, so
    // it is reset before the real call.
    int32_t size = ucol_cloneBinary(t.coll, nullptr, 0, &status);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    EXPECT_EQ(size, t.coll->image->size);
    status = U_OK;
    // The division relies on the size being a multiple of 4; otherwise the buffer would be short
    // of the capacity passed below.
    std::vector<uint32_t> out((size_t)size / 4);
    ASSERT_EQ(ucol_cloneBinary(t.coll, (uint8_t*)out.data(), size, &status), size);
    UCollator* c = ucol_openBinary((const uint8_t*)out.data(), size, root(), &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(hex(forward(c, u"xch")), hex(forward(t.coll, u"xch")));
    ucol_close(c);
}

TEST(Image, Versions) {
    std::vector<uint8_t> raw = optionsOnly(COLL_TERTIARY);
    const struct {
        int field;  // 0 builder version, 1 root version, 2 Unicode version
        UErrorCode expected;
    } kCases[] = {{0, U_ERR_COLLATOR_VERSION_MISMATCH}, {1, U_ERR_COLLATOR_VERSION_MISMATCH},
                  {2, U_ERR_COLLATOR_VERSION_MISMATCH}};
    for (const auto& k : kCases) {
        Bytes image(raw.data(), (int32_t)raw.size());
        uint8_t* field = k.field == 0 ? image.header()->version
                                      : k.field == 1 ? image.header()->rootVersion : image.header()->unicodeVersion;
        // Flipping the lowest bit is certain to make the version differ from the root's. The image
        // is copied anew for each case, so exactly one field is wrong at a time.
        field[0] ^= 1;
        UErrorCode status = U_OK;
        EXPECT_EQ(ucol_openBinary(image.data(), image.length, root(), &status), nullptr);
        EXPECT_EQ(status, k.expected) << k.field;
    }
}

// Damaged images are refused, never read.
TEST(Image, MalformedImages) {
    // One contraction and one expansion of three elements, so that the image has the tables whose
    // offsets and counts are damaged below.
    Tailoring t(root(), {{u"ch", {0x2C800505}, u""}, {u"\u00E4", {0x2A000505, 0x00008A05, 0x00009205}, u""}});
    const UCATableHeader* good = t.coll->image;
    const int32_t size = good->size;
    const struct {
        const char* what;
        // A case changes either the header or the stated length. The length is separate so that
        // truncation can be tested without touching the header's own size field.
        void (*damage)(UCATableHeader* h, int32_t* length);
    } kCases[] = {
        {"truncated", [](UCATableHeader*, int32_t* length) { *length -= 100; }},
        {"shorter than a header", [](UCATableHeader*, int32_t* length) { *length = 100; }},
        {"size past the end", [](UCATableHeader* h, int32_t*) { h->size += 4; }},
        {"bad magic", [](UCATableHeader* h, int32_t*) { h->magic ^= 1; }},
        {"big-endian", [](UCATableHeader* h, int32_t*) { h->isBigEndian = 1; }},
        {"options past the end", [](UCATableHeader* h, int32_t*) { h->optionsOffset = (uint32_t)h->size - 8; }},
        {"trie past the end", [](UCATableHeader* h, int32_t*) { h->trieOffset = (uint32_t)h->size + 64; }},
        {"trie end before its start", [](UCATableHeader* h, int32_t*) { h->endExpansionCEOffset = h->trieOffset - 4; }},
        {"contraction count too large", [](UCATableHeader* h, int32_t*) { h->contractionSize = 0x7FFFFFF; }},
        {"contraction index past the end", [](UCATableHeader* h, int32_t*) { h->contractionIndexOffset = (uint32_t)h->size; }},
        {"expansion sizes too many", [](UCATableHeader* h, int32_t*) { h->endExpansionCECount = 0x40000000; }},
        {"negative expansion count", [](UCATableHeader* h, int32_t*) { h->endExpansionCECount = -1; }},
        {"unsafe table past the end", [](UCATableHeader* h, int32_t*) { h->unsafeOffset = (uint32_t)h->size - 100; }},
        {"misaligned trie", [](UCATableHeader* h, int32_t*) { h->trieOffset += 2; }},
        {"root constants past the end", [](UCATableHeader* h, int32_t*) { h->rootConstantsOffset = (uint32_t)h->size - 4; }},
        {"script table past the end", [](UCATableHeader* h, int32_t*) { h->scriptToLeadByteOffset = (uint32_t)h->size - 2; }},
        {"bad option value", [](UCATableHeader* h, int32_t*) {
             ((UColOptionSet*)((uint8_t*)h + h->optionsOffset))->strength = 99;
         }},
    };
    for (const auto& k : kCases) {
        // Each case starts from the intact image, so the damage does not add up. The buffer keeps
        // its full size even when the stated length is reduced.
        Bytes image(good, size);
        int32_t length = size;
        k.damage(image.header(), &length);
        UErrorCode status = U_OK;
        UCollator* c = ucol_openBinary(image.data(), length, root(), &status);
        EXPECT_EQ(c, nullptr) << k.what;
        EXPECT_EQ(status, U_ERR_INVALID_FORMAT) << k.what << ": " << u_errorName(status);
        ucol_close(c);
    }
    UErrorCode status = U_OK;
    EXPECT_EQ(ucol_openBinary(nullptr, 0, root(), &status), nullptr);
    // No data at all is an error of the caller, and so is told apart from an image in the wrong
    // format.
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// CEs that point outside the image are reported when they are followed.
TEST(Image, CEsPointingOutside) {
    // Opening succeeds, because Tailoring expects U_OK: the offsets inside single elements come to
    // light when a text that uses them is iterated.
    Tailoring t(root(), {{u"x", {0xF1FFFFF3}, u""}, {u"y", {0xF2FFFFFF}, u""}, {u"z", {0xFB000001}, u""},
                         {u"w", {0xFDFFFFF1}, u""}});
    for (const char16_t* text : {u"x", u"y", u"z", u"w"}) {
        UErrorCode status = U_OK;
        forward(t.coll, text, &status);
        EXPECT_EQ(status, U_ERR_INVALID_FORMAT) << hex(std::u16string(text));
        // The status is reset so that the backward pass has to find the error by itself.
        status = U_OK;
        backward(t.coll, text, &status);
        EXPECT_EQ(status, U_ERR_INVALID_FORMAT) << hex(std::u16string(text));
    }
}

TEST(Image, CleanupAndReload) {
    const UCollator* before = root();
    ASSERT_NE(before, nullptr);
    UErrorCode status = U_OK;
    ASSERT_NE(ucol_initInverseUCA(&status), nullptr);
    // Releases the loaded root and inverse tables, so before must not be used from here on and the
    // root is fetched again.
    i18n_cleanup();
    const UCollator* after = root();
    ASSERT_NE(after, nullptr);
    // Known elements are compared, not just a non-null pointer, to show that the reloaded tables
    // can be read.
    EXPECT_EQ(hex(forward(after, u"abc")), "2A000505 2C000505 2E000505 ");
    EXPECT_NE(ucol_initInverseUCA(&status), nullptr);
}

}  // namespace
