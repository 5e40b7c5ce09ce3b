// Parsing arbitrary text with the formats of several locales and styles. The first byte picks
// the locale, the style, leniency and integer-only parsing; the rest is UTF-8 text (invalid
// sequences become U+FFFD). Every start position is tried: parsing must never crash, a success
// must move the index forward and no further than the text, and a failure must leave the index
// where it was with an error index inside the text. Limits: texts over 512 bytes are skipped.
#include <stdlib.h>

#include "decimfmt.h"

using orv::DecimalFormat;
using orv::Formattable;
using orv::Locale;
using orv::NumberFormat;
using orv::ParsePosition;
using orv::UnicodeString;

namespace {

void check(bool condition) {
    if (!condition) abort();
}

const char* const kLocales[] = {"en", "de", "fr", "ar-EG", "hi", "de-CH", "ja", "fa"};
const UNumberFormatStyle kStyles[] = {UNUM_DECIMAL, UNUM_PERCENT, UNUM_SCIENTIFIC, UNUM_DECIMAL};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 513) return 0;
    const uint8_t selector = data[0];
    UErrorCode status = U_OK;
    NumberFormat* f = NumberFormat::createInstance(Locale(kLocales[selector & 7]), kStyles[(selector >> 3) & 3], status);
    if (U_FAILURE(status)) {
        delete f;
        return 0;
    }
    f->setLenient((selector & 0x20) != 0);
    f->setParseIntegerOnly((selector & 0x40) != 0);
    if ((selector & 0x80) != 0) {
        // Padding and a multiplier take other paths through the parser.
        DecimalFormat* df = static_cast<DecimalFormat*>(f);
        df->setFormatWidth(12);
        df->setPadCharacter(UnicodeString(u"*"));
        df->setPadPosition(DecimalFormat::EPadPosition(selector & 3));
        df->setMultiplier(7);
    }
    const UnicodeString text = UnicodeString::fromUTF8(reinterpret_cast<const char*>(data + 1), int32_t(size - 1));
    for (int32_t start = 0; start <= text.length(); ++start) {
        Formattable result;
        ParsePosition pos(start);
        f->parse(text, result, pos);
        if (pos.getErrorIndex() < 0) {
            check(pos.getIndex() > start && pos.getIndex() <= text.length());
            check(result.isNumeric());
        } else {
            check(pos.getIndex() == start);
            check(pos.getErrorIndex() >= start && pos.getErrorIndex() <= text.length());
        }
    }
    delete f;
    return 0;
}
