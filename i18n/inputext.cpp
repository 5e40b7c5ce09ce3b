// Input preparation for detection: markup stripping with its give-up rules, byte counts and
// the C1 flag that chooses between ISO-8859 and Windows names.
#include "inputext.h"

#include <cstring>

// Keeps a pointer to the caller's bytes and, on request, fills a bounded work buffer from them for
// the recognizers. setText records just the pointer and length; MungeInput must follow it, because
// the buffer, the byte counts and the C1 flag stay as they were until then.
ORV_NAMESPACE_BEGIN

namespace {
// Stripping is abandoned for text that does not look like markup: too few tags, too many
// tags opened inside tags, or almost nothing left of a longer text.
constexpr int32_t kMinTags = 5;
constexpr int32_t kMinKept = 100;
constexpr int32_t kLongRaw = 600;
}  // namespace

InputText::InputText(UErrorCode& status)
    : examinedBytes(static_cast<uint8_t*>(uprv_malloc(kBufferSize))),
      examinedLength(0),
      byteCounts(static_cast<uint16_t*>(uprv_malloc(256 * sizeof(uint16_t)))),
      hasC1Bytes(FALSE),
      declaredEncoding(nullptr),
      rawInput(nullptr),
      rawLength(0),
      textSet(FALSE) {
    if (U_SUCCESS(status) && (examinedBytes == nullptr || byteCounts == nullptr)) {
        status = U_ERR_MEMORY_ALLOCATION;
    }
}

InputText::~InputText() {
    uprv_free(declaredEncoding);
    uprv_free(byteCounts);
    uprv_free(examinedBytes);
}

void InputText::setText(const char* in, int32_t length) {
    if (in == nullptr || length < -1) {
        in = "";
        length = 0;
    } else if (length == -1) {
        length = static_cast<int32_t>(std::strlen(in));
    }
    rawInput = reinterpret_cast<const uint8_t*>(in);
    rawLength = length;
    textSet = TRUE;
}

void InputText::setDeclaredEncoding(const char* encoding, int32_t length, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (encoding == nullptr || length < -1) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (length == -1) length = static_cast<int32_t>(std::strlen(encoding));
    char* copy = static_cast<char*>(uprv_malloc(static_cast<size_t>(length) + 1));
    if (copy == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    std::memcpy(copy, encoding, static_cast<size_t>(length));
    copy[length] = 0;
    // Freed after the copy has succeeded, so a failed allocation keeps the former name, and
    // encoding may even point into it.
    uprv_free(declaredEncoding);
    declaredEncoding = copy;
}

void InputText::MungeInput(UBool stripTags) {
    int32_t kept = 0;
    UBool stripped = FALSE;
    if (stripTags) {
        int32_t openTags = 0, badTags = 0;
        UBool inMarkup = FALSE;
        for (int32_t i = 0; i < rawLength && kept < kBufferSize; ++i) {
            uint8_t b = rawInput[i];
            if (b == '<') {
                if (inMarkup) ++badTags;
                inMarkup = TRUE;
                ++openTags;
            }
            // Storing before the '>' test drops the closing bracket with its tag, while a '>'
            // outside markup is kept.
            if (!inMarkup) examinedBytes[kept++] = b;
            if (b == '>') inMarkup = FALSE;
        }
        // kMinTags serves two tests: 20 opened tags allow 20 / 5 = 4 opened inside another, and a
        // fifth gives up. The last test needs more than 600 raw bytes, so a short page may strip
        // down to nothing.
        stripped = !(openTags < kMinTags || openTags / kMinTags < badTags || (kept < kMinKept && rawLength > kLongRaw));
    }
    if (!stripped) {
        kept = rawLength < kBufferSize ? rawLength : kBufferSize;
        // Overwrites what an abandoned stripping left in the buffer. The guard keeps a null
        // rawInput out of memcpy when no text was given.
        if (kept > 0) std::memcpy(examinedBytes, rawInput, static_cast<size_t>(kept));
    }
    examinedLength = kept;

    std::memset(byteCounts, 0, 256 * sizeof(uint16_t));
    // At most 8192 bytes are counted, so a uint16_t cannot overflow.
    for (int32_t i = 0; i < examinedLength; ++i) ++byteCounts[examinedBytes[i]];
    hasC1Bytes = FALSE;
    for (int32_t b = 0x80; b <= 0x9F; ++b) {
        if (byteCounts[b] != 0) {
            hasC1Bytes = TRUE;
            break;
        }
    }
}

ORV_NAMESPACE_END
