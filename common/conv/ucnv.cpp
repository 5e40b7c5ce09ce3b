// Converters: the name table, the C interface, and the iconv path.
//
// The iconv path converts between the charset and UCS-4LE, whose units are whole code points
// in a fixed byte order on every host (and which the C library converts faster than UTF-32LE;
// what comes back is checked for scalar values all the same). Both directions keep their own iconv descriptor, reset
// before and after each call. Errors are handled per unit so that one bad byte or one
// unmappable character costs one substitute: to UTF-16 an EILSEQ skips one byte, from UTF-16 it
// skips the character, and the substitute is itself sent through iconv, so that a stateful
// charset (ISO-2022) switches back to a mode in which it can write it.
#include "ucnv.h"

#include <errno.h>
#include <iconv.h>
#include <string.h>

#include "cmemory.h"
#include "ucnvimp.h"
#include "ustring.h"

namespace {

using orv::ByteSink;
using orv::UnitSink;

enum Kind : uint8_t { kUTF8, kUTF16BE, kUTF16LE, kUTF16, kUTF32BE, kUTF32LE, kUTF32, kIconv };

struct Charset {
    const char* name;       // canonical: what ucnv_getName reports
    Kind kind;
    const char* iconvName;  // for kIconv
    const char* aliases[7];
};

// Canonical names first; aliases are compared the same way (case and "-", "_", " " ignored).
// Keep the names that charset detection reports, exactly as it reports them.
const Charset kCharsets[] = {
    {"UTF-8", kUTF8, nullptr, {"cp65001", "unicode-1-1-utf-8"}},
    {"UTF-16", kUTF16, nullptr, {}},
    {"UTF-16BE", kUTF16BE, nullptr, {"UnicodeBigUnmarked", "x-utf-16be"}},
    {"UTF-16LE", kUTF16LE, nullptr, {"UnicodeLittleUnmarked", "x-utf-16le"}},
    {"UTF-32", kUTF32, nullptr, {}},
    {"UTF-32BE", kUTF32BE, nullptr, {}},
    {"UTF-32LE", kUTF32LE, nullptr, {}},
    {"US-ASCII", kIconv, "ASCII", {"ascii", "us", "iso646-us", "ANSI_X3.4-1968", "cp367", "ibm367"}},
    {"ISO-8859-1", kIconv, "ISO-8859-1", {"latin1", "l1", "cp819", "ibm819", "iso-ir-100", "8859_1"}},
    {"ISO-8859-2", kIconv, "ISO-8859-2", {"latin2", "l2", "iso-ir-101", "8859_2"}},
    {"ISO-8859-3", kIconv, "ISO-8859-3", {"latin3", "l3", "iso-ir-109"}},
    {"ISO-8859-4", kIconv, "ISO-8859-4", {"latin4", "l4", "iso-ir-110"}},
    {"ISO-8859-5", kIconv, "ISO-8859-5", {"cyrillic", "iso-ir-144", "8859_5"}},
    {"ISO-8859-6", kIconv, "ISO-8859-6", {"arabic", "asmo-708", "ecma-114", "iso-ir-127", "8859_6"}},
    {"ISO-8859-7", kIconv, "ISO-8859-7", {"greek", "greek8", "elot_928", "ecma-118", "iso-ir-126", "8859_7"}},
    {"ISO-8859-8", kIconv, "ISO-8859-8", {"hebrew", "iso-ir-138", "8859_8"}},
    // Logical-order Hebrew: the same bytes as ISO-8859-8.
    {"ISO-8859-8-I", kIconv, "ISO-8859-8", {}},
    {"ISO-8859-9", kIconv, "ISO-8859-9", {"latin5", "l5", "iso-ir-148", "8859_9"}},
    {"ISO-8859-10", kIconv, "ISO-8859-10", {"latin6", "l6", "iso-ir-157"}},
    {"ISO-8859-11", kIconv, "ISO-8859-11", {}},
    {"ISO-8859-13", kIconv, "ISO-8859-13", {"latin7", "l7"}},
    {"ISO-8859-14", kIconv, "ISO-8859-14", {"latin8", "l8"}},
    {"ISO-8859-15", kIconv, "ISO-8859-15", {"latin9", "l9"}},
    {"ISO-8859-16", kIconv, "ISO-8859-16", {"latin10", "l10"}},
    {"windows-874", kIconv, "WINDOWS-874", {"cp874"}},
    {"windows-1250", kIconv, "WINDOWS-1250", {"cp1250", "x-cp1250"}},
    {"windows-1251", kIconv, "WINDOWS-1251", {"cp1251", "x-cp1251"}},
    {"windows-1252", kIconv, "WINDOWS-1252", {"cp1252", "x-cp1252"}},
    {"windows-1253", kIconv, "WINDOWS-1253", {"cp1253"}},
    {"windows-1254", kIconv, "WINDOWS-1254", {"cp1254"}},
    {"windows-1255", kIconv, "WINDOWS-1255", {"cp1255"}},
    {"windows-1256", kIconv, "WINDOWS-1256", {"cp1256"}},
    {"windows-1257", kIconv, "WINDOWS-1257", {"cp1257"}},
    {"windows-1258", kIconv, "WINDOWS-1258", {"cp1258"}},
    {"KOI8-R", kIconv, "KOI8-R", {"koi8", "csKOI8R"}},
    {"KOI8-U", kIconv, "KOI8-U", {}},
    {"IBM437", kIconv, "IBM437", {"cp437", "437"}},
    {"IBM850", kIconv, "IBM850", {"cp850", "850"}},
    {"IBM866", kIconv, "IBM866", {"cp866", "866"}},
    {"IBM037", kIconv, "IBM037", {"cp037", "ebcdic-cp-us"}},
    // The detector's "_rtl" and "_ltr" tell the order the text is stored in; the bytes map
    // to characters one by one either way, and nothing is reordered here.
    {"IBM420", kIconv, "IBM420", {"cp420", "IBM420_rtl", "IBM420_ltr", "ebcdic-cp-ar1"}},
    {"IBM424", kIconv, "IBM424", {"cp424", "IBM424_rtl", "IBM424_ltr", "ebcdic-cp-he"}},
    {"macintosh", kIconv, "MACINTOSH", {"mac", "macroman", "x-mac-roman"}},
    {"TIS-620", kIconv, "TIS-620", {}},
    {"Shift_JIS", kIconv, "SHIFT_JIS", {"sjis", "ms_kanji", "csShiftJIS", "x-sjis"}},
    {"windows-31j", kIconv, "CP932", {"cp932", "ms932"}},
    {"EUC-JP", kIconv, "EUC-JP", {"x-euc-jp", "ujis", "csEUCPkdFmtJapanese"}},
    {"EUC-KR", kIconv, "EUC-KR", {"csEUCKR", "ks_c_5601-1987"}},
    {"windows-949", kIconv, "CP949", {"cp949", "uhc"}},
    {"EUC-TW", kIconv, "EUC-TW", {}},
    {"GB18030", kIconv, "GB18030", {}},
    {"GBK", kIconv, "GBK", {"cp936", "windows-936", "ms936"}},
    {"GB2312", kIconv, "GB2312", {"euc-cn", "x-euc-cn", "csGB2312"}},
    {"Big5", kIconv, "BIG5", {"csBig5", "cn-big5", "x-x-big5"}},
    {"Big5-HKSCS", kIconv, "BIG5-HKSCS", {}},
    {"ISO-2022-JP", kIconv, "ISO-2022-JP", {"csISO2022JP"}},
    {"ISO-2022-JP-2", kIconv, "ISO-2022-JP-2", {"csISO2022JP2"}},
    {"ISO-2022-KR", kIconv, "ISO-2022-KR", {"csISO2022KR"}},
    {"ISO-2022-CN", kIconv, "ISO-2022-CN", {"csISO2022CN"}},
    {"ISO-2022-CN-EXT", kIconv, "ISO-2022-CN-EXT", {}},
};

const int32_t kCharsetCount = int32_t(sizeof(kCharsets) / sizeof(kCharsets[0]));
const char kDefaultCharset[] = "UTF-8";
const UChar32 kReplacement = 0xFFFD;
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// The next byte of a name that takes part in comparisons, lower-cased; 0 at the end.
inline int nameByte(const char*& p) {
    for (;;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0) return 0;
        ++p;
        if (c == '-' || c == '_' || c == ' ') continue;
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    }
}

int compareNames(const char* a, const char* b) {
    for (;;) {
        const int x = nameByte(a), y = nameByte(b);
        if (x != y || x == 0) return x - y;
    }
}

const Charset* findCharset(const char* name) {
    for (const Charset& c : kCharsets) {
        if (compareNames(name, c.name) == 0) return &c;
        for (const char* alias : c.aliases) {
            if (alias == nullptr) break;
            if (compareNames(name, alias) == 0) return &c;
        }
    }
    return nullptr;
}

bool isUTF(Kind kind) { return kind != kIconv; }

orv::UTFForm formOf(Kind kind) {
    switch (kind) {
        case kUTF16BE: return orv::UTF_16BE;
        case kUTF16LE: return orv::UTF_16LE;
        case kUTF16: return orv::UTF_16;
        case kUTF32BE: return orv::UTF_32BE;
        case kUTF32LE: return orv::UTF_32LE;
        default: return orv::UTF_32;
    }
}

void putLE32(char* p, UChar32 c) {
    for (int k = 0; k < 4; ++k) p[k] = char(uint32_t(c) >> (8 * k));
}

}  // namespace

struct UConverter {
    const Charset* charset;
    iconv_t toU;
    iconv_t fromU;
    UChar32 substitute;  // sent through iconv for what the charset cannot write; -1: a raw '?'
};

namespace {

void resetDescriptors(UConverter* cnv) {
    if (cnv->toU != kNoDescriptor) iconv(cnv->toU, nullptr, nullptr, nullptr, nullptr);
    if (cnv->fromU != kNoDescriptor) iconv(cnv->fromU, nullptr, nullptr, nullptr, nullptr);
}

// Appends the UCS-4LE units in buffer[0, length) to sink.
void putUTF32LE(const char* buffer, size_t length, UnitSink& sink) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer);
    for (size_t i = 0; i + 4 <= length; i += 4) {
        const uint32_t c = uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 24;
        orv::putCodePoint(sink, (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ? kReplacement : UChar32(c));
    }
}

void iconvToUnicode(UConverter* cnv, const char* src, int32_t length, UnitSink& sink, UErrorCode& status) {
    char buffer[4096];
    // No byte makes more than one code point, so a chunk of this size always fits the buffer:
    // the C library redoes work when a call runs out of output room, so calls never do.
    const size_t kChunk = sizeof buffer / 4;
    char* in = const_cast<char*>(src);
    size_t inLeft = size_t(length);
    while (inLeft > 0) {
        size_t chunk = inLeft < kChunk ? inLeft : kChunk;
        const size_t rest = inLeft - chunk;
        const char* start = in;
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cnv->toU, &in, &chunk, &out, &outLeft);
        const int error = errno;
        inLeft = rest + chunk;
        putUTF32LE(buffer, size_t(out - buffer), sink);
        if (r != size_t(-1) || error == E2BIG) continue;
        if (error == EINVAL && rest > 0 && in != start) continue;  // the character goes on in the next chunk
        if (error == EINVAL && rest == 0) {
            sink.put(UChar(kReplacement));  // a character cut off by the end of the input
            inLeft = 0;
        } else if (error == EILSEQ || error == EINVAL) {
            sink.put(UChar(kReplacement));  // no character starts at this byte
            ++in;
            --inLeft;
        } else {
            status = U_ERR_INTERNAL;
            return;
        }
    }
    // Anything the descriptor still holds (nothing for most charsets).
    for (;;) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cnv->toU, nullptr, nullptr, &out, &outLeft);
        const int error = errno;
        putUTF32LE(buffer, size_t(out - buffer), sink);
        if (r != size_t(-1) || error != E2BIG) break;
    }
}

// Sends UCS-4LE units through the from-Unicode descriptor into sink. An unmappable unit is
// skipped and replaced (substituting = the call writes a substitute, which may not fail again).
bool iconvWrite(UConverter* cnv, char* in, size_t inLeft, ByteSink& sink, bool substituting, UErrorCode& status);

void writeSubstitute(UConverter* cnv, ByteSink& sink, UErrorCode& status) {
    if (cnv->substitute >= 0) {
        char unit[4];
        putLE32(unit, cnv->substitute);
        if (iconvWrite(cnv, unit, sizeof unit, sink, true, status) || U_FAILURE(status)) return;
    }
    sink.put('?');
}

bool iconvWrite(UConverter* cnv, char* in, size_t inLeft, ByteSink& sink, bool substituting, UErrorCode& status) {
    char buffer[4096];  // room for the longest writing of a whole batch (16 bytes a character)
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cnv->fromU, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        for (char* p = buffer; p < out; ++p) sink.put(*p);
        if (r != size_t(-1) || error == E2BIG) continue;
        if (error != EILSEQ && error != EINVAL) {
            status = U_ERR_INTERNAL;
            return false;
        }
        if (substituting) return false;
        const size_t skip = inLeft < 4 ? inLeft : 4;
        in += skip;
        inLeft -= skip;
        writeSubstitute(cnv, sink, status);
        if (U_FAILURE(status)) return false;
    }
    return true;
}

void iconvFromUnicode(UConverter* cnv, const UChar* src, int32_t length, ByteSink& sink, UErrorCode& status) {
    char batch[1024];
    size_t batchLength = 0;
    int32_t i = 0;
    while (i < length && U_SUCCESS(status)) {
        const UChar32 c = orv::nextCodePoint(src, &i, length);
        if (c < 0) {
            iconvWrite(cnv, batch, batchLength, sink, false, status);
            batchLength = 0;
            if (U_SUCCESS(status)) writeSubstitute(cnv, sink, status);
            continue;
        }
        putLE32(batch + batchLength, c);
        batchLength += 4;
        if (batchLength == sizeof batch) {
            iconvWrite(cnv, batch, batchLength, sink, false, status);
            batchLength = 0;
        }
    }
    if (U_SUCCESS(status)) iconvWrite(cnv, batch, batchLength, sink, false, status);
    // The sequence that returns a stateful charset to its initial state.
    char buffer[64];
    for (;;) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cnv->fromU, nullptr, nullptr, &out, &outLeft);
        const int error = errno;
        for (char* p = buffer; p < out; ++p) sink.put(*p);
        if (r != size_t(-1) || error != E2BIG) break;
    }
}

// Which substitute the charset can write: SUB, else '?', else none (-1).
UChar32 chooseSubstitute(UConverter* cnv) {
    const UChar32 candidates[] = {0x1A, 0x3F};
    for (UChar32 c : candidates) {
        char unit[4];
        putLE32(unit, c);
        char* in = unit;
        size_t inLeft = sizeof unit;
        char buffer[64];
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const bool ok = iconv(cnv->fromU, &in, &inLeft, &out, &outLeft) != size_t(-1) && inLeft == 0;
        iconv(cnv->fromU, nullptr, nullptr, nullptr, nullptr);
        if (ok) return c;
    }
    return -1;
}

// The common argument checks; false when the call must return 0 at once.
bool checkCall(const UConverter* cnv, const void* dest, int32_t destCapacity, const void* src, int32_t srcLength,
               UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return false;
    if (cnv == nullptr || (src == nullptr && srcLength != 0) || srcLength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return u_checkOutputBuffer(dest, destCapacity, status);
}

bool checkLength(int64_t length, UErrorCode* status) {
    if (length > INT32_MAX) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return false;
    }
    return true;
}

}  // namespace

ORV_CAPI UConverter* ucnv_open(const char* converterName, UErrorCode* err) {
    if (err == nullptr || U_FAILURE(*err)) return nullptr;
    const char* name = (converterName == nullptr || *converterName == 0) ? kDefaultCharset : converterName;
    if (strlen(name) >= UCNV_MAX_CONVERTER_NAME_LENGTH) {
        *err = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const Charset* charset = findCharset(name);
    if (charset == nullptr) {
        *err = U_ERR_FILE_ACCESS;
        return nullptr;
    }
    UConverter* cnv = static_cast<UConverter*>(uprv_malloc(sizeof(UConverter)));
    if (cnv == nullptr) {
        *err = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    cnv->charset = charset;
    cnv->toU = kNoDescriptor;
    cnv->fromU = kNoDescriptor;
    cnv->substitute = kReplacement;
    if (charset->kind == kIconv) {
        cnv->toU = iconv_open("UCS-4LE", charset->iconvName);
        cnv->fromU = iconv_open(charset->iconvName, "UCS-4LE");
        if (cnv->toU == kNoDescriptor || cnv->fromU == kNoDescriptor) {
            // ENOMEM aside, this means the C library does not have the charset.
            *err = errno == ENOMEM ? U_ERR_MEMORY_ALLOCATION : U_ERR_FILE_ACCESS;
            ucnv_close(cnv);
            return nullptr;
        }
        cnv->substitute = chooseSubstitute(cnv);
    }
    return cnv;
}

ORV_CAPI void ucnv_close(UConverter* converter) {
    if (converter == nullptr) return;
    if (converter->toU != kNoDescriptor) iconv_close(converter->toU);
    if (converter->fromU != kNoDescriptor) iconv_close(converter->fromU);
    uprv_free(converter);
}

ORV_CAPI const char* ucnv_getName(const UConverter* converter, UErrorCode* err) {
    if (err == nullptr || U_FAILURE(*err)) return nullptr;
    if (converter == nullptr) {
        *err = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return converter->charset->name;
}

ORV_CAPI void ucnv_reset(UConverter* converter) {
    if (converter != nullptr) resetDescriptors(converter);
}

ORV_CAPI int32_t ucnv_toUChars(UConverter* cnv, UChar* dest, int32_t destCapacity, const char* src,
                               int32_t srcLength, UErrorCode* pErrorCode) {
    if (!checkCall(cnv, dest, destCapacity, src, srcLength, pErrorCode)) return 0;
    if (srcLength < 0) srcLength = int32_t(strlen(src));
    const Kind kind = cnv->charset->kind;
    if (kind == kUTF8) {
        int32_t length = 0;
        u_strFromUTF8WithSub(dest, destCapacity, &length, src, srcLength, kReplacement, nullptr, pErrorCode);
        return length;
    }
    UnitSink sink(dest, destCapacity);
    if (isUTF(kind)) {
        orv::utfToUnicode(formOf(kind), reinterpret_cast<const uint8_t*>(src), srcLength, sink);
    } else {
        resetDescriptors(cnv);
        iconvToUnicode(cnv, src, srcLength, sink, *pErrorCode);
        resetDescriptors(cnv);
        if (U_FAILURE(*pErrorCode)) return 0;
    }
    if (!checkLength(sink.length(), pErrorCode)) return 0;
    return u_terminateUChars(dest, destCapacity, int32_t(sink.length()), pErrorCode);
}

ORV_CAPI int32_t ucnv_fromUChars(UConverter* cnv, char* dest, int32_t destCapacity, const UChar* src,
                                 int32_t srcLength, UErrorCode* pErrorCode) {
    if (!checkCall(cnv, dest, destCapacity, src, srcLength, pErrorCode)) return 0;
    if (srcLength < 0) srcLength = u_strlen(src);
    const Kind kind = cnv->charset->kind;
    if (kind == kUTF8) {
        int32_t length = 0;
        u_strToUTF8WithSub(dest, destCapacity, &length, src, srcLength, kReplacement, nullptr, pErrorCode);
        return length;
    }
    ByteSink sink(dest, destCapacity);
    if (isUTF(kind)) {
        orv::utfFromUnicode(formOf(kind), src, srcLength, sink);
    } else {
        resetDescriptors(cnv);
        iconvFromUnicode(cnv, src, srcLength, sink, *pErrorCode);
        resetDescriptors(cnv);
        if (U_FAILURE(*pErrorCode)) return 0;
    }
    if (!checkLength(sink.length(), pErrorCode)) return 0;
    return u_terminateChars(dest, destCapacity, int32_t(sink.length()), pErrorCode);
}

ORV_CAPI int ucnv_compareNames(const char* name1, const char* name2) {
    if (name1 == nullptr || name2 == nullptr) return (name1 != nullptr) - (name2 != nullptr);
    return compareNames(name1, name2);
}

ORV_CAPI int32_t ucnv_countAvailable(void) { return kCharsetCount; }

ORV_CAPI const char* ucnv_getAvailableName(int32_t n) {
    return (n >= 0 && n < kCharsetCount) ? kCharsets[n].name : nullptr;
}
