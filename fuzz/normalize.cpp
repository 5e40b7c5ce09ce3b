// Normalisation over arbitrary text. The input's first byte chooses how the rest becomes UTF-16:
// even, as little-endian unit pairs (any units, lone surrogates included); odd, one code point
// per byte from an alphabet of letters, marks of many classes, Hangul, supplementary characters
// and compatibility characters, so that interactions are dense. Asserts, for every form, that
// the result is normalised and stable, that the checks agree with it, that the prefix which
// passes the quick check joins with the normalised rest into the result, that composition and
// decomposition commute as the definitions say, that the normalising iterators read the same
// text, and that canonical iteration of short inputs stays equivalent. Limits: inputs above
// 4 KiB are skipped; canonical iteration only for at most 8 units.
#include <cstdlib>

#include "caniter.h"
#include "normalizer2.h"
#include "unorm.h"

using orv::CanonicalIterator;
using orv::Normalizer2;
using orv::Normalizer2Factory;
using orv::UnicodeString;

namespace {

void check(bool ok) {
    if (!ok) abort();
}

const UChar32 kAlphabet[] = {
    0x61,    0x65,    0x41,    0x20,    0x300,   0x301,   0x302,   0x308,   0x316,   0x323,  0x327,   0x334,
    0x345,   0x3B1,   0x3B9,   0x1100,  0x1161,  0x11A8,  0xAC00,  0xAC01,  0xB47,   0xB3E,  0xB57,   0x958,
    0x93C,   0x915,   0xCC6,   0xCC2,   0xCD5,   0x1D157, 0x1D165, 0x1D15E, 0xC5,    0x212B, 0xFB01,  0xE9,
    0x1EA1,  0x344,   0xF73,   0xF71,   0xF72,   0xD800,  0xDC00,  0x3099,  0x304B,  0x304C, 0x2126,  0xFF21,
    0x1E9B,  0x1109A, 0x110BA, 0x11099, 0xAD,    0x34F,   0x1E0A,  0x1E0C,  0x307,   0x5B0,  0x5B1,   0x10FFFF,
};

UnicodeString textFrom(const uint8_t* data, size_t size) {
    UnicodeString s;
    if (size == 0) return s;
    if (data[0] % 2 == 0) {
        for (size_t i = 1; i + 1 < size; i += 2) s.append((UChar)(data[i] | data[i + 1] << 8));
    } else {
        for (size_t i = 1; i < size; ++i) s.append(kAlphabet[data[i] % (sizeof kAlphabet / sizeof kAlphabet[0])]);
    }
    return s;
}

UnicodeString throughIterator(const UnicodeString& s, UNormalizationMode mode) {
    UErrorCode status = U_OK;
    char memory[UNORM_ITER_SIZE];
    UCharIterator source;
    uiter_setString(&source, s.getBuffer(), s.length());
    UNormIterator* uni = unorm_openIter(memory, sizeof memory, &status);
    UCharIterator* it = unorm_setIter(uni, &source, mode, &status);
    check(status == U_OK);
    UnicodeString out;
    for (UChar32 c; (c = it->next(it)) >= 0;) out.append((UChar)c);
    UnicodeString back;
    for (UChar32 c; (c = it->previous(it)) >= 0;) back.append((UChar)c);
    check(back.length() == out.length());
    for (int32_t i = 0; i < out.length(); ++i) check(back.charAt(out.length() - 1 - i) == out.charAt(i));
    unorm_closeIter(uni);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    UnicodeString x = textFrom(data, size);
    UErrorCode status = U_OK;
    const Normalizer2* forms[] = {
        Normalizer2::getNFCInstance(status),         Normalizer2::getNFDInstance(status),
        Normalizer2::getNFKCInstance(status),        Normalizer2::getNFKDInstance(status),
        Normalizer2Factory::getFCDInstance(status),  Normalizer2Factory::getFCCInstance(status),
        Normalizer2::getNFKCCasefoldInstance(status),
        Normalizer2::getInstance(nullptr, "nfkc", UNORM2_FCD, status),
        Normalizer2::getInstance(nullptr, "nfkc_cf", UNORM2_DECOMPOSE, status),
        Normalizer2::getInstance(nullptr, "nfkc", UNORM2_COMPOSE_CONTIGUOUS, status),
    };
    check(status == U_OK);
    UnicodeString results[10];
    for (int f = 0; f < 10; ++f) {
        const Normalizer2* n = forms[f];
        UnicodeString y = n->normalize(x, status);
        check(status == U_OK);
        check(n->normalize(y, status) == y);
        check(n->isNormalized(y, status));
        check(n->quickCheck(y, status) != UNORM_NO);
        check(n->isNormalized(x, status) == (x == y));
        int32_t span = n->spanQuickCheckYes(x, status);
        check(0 <= span && span <= x.length());
        UnicodeString joined(x, 0, span);
        check(n->normalizeSecondAndAppend(joined, UnicodeString(x, span), status) == y);
        check(status == U_OK);
        results[f] = y;
    }
    enum { NFC, NFD, NFKC, NFKD, FCD, FCC, CF };
    check(forms[NFC]->normalize(results[NFD], status) == results[NFC]);
    check(forms[NFD]->normalize(results[NFC], status) == results[NFD]);
    check(forms[NFKC]->normalize(results[NFKD], status) == results[NFKC]);
    check(forms[NFD]->normalize(results[FCD], status) == results[NFD]);
    check(forms[NFD]->normalize(results[FCC], status) == results[NFD]);
    check(forms[CF]->normalize(results[CF], status) == results[CF]);
    check(throughIterator(x, UNORM_NFD) == results[NFD]);
    check(throughIterator(x, UNORM_NFC) == results[NFC]);
    check(throughIterator(x, UNORM_FCD) == results[FCD]);

    if (x.length() <= 8) {
        CanonicalIterator it(x, status);
        if (status == U_OK) {
            int count = 0;
            for (UnicodeString s = it.next(); !s.isBogus() && count < 5000; s = it.next(), ++count) {
                check(forms[NFD]->normalize(s, status) == results[NFD]);
            }
        } else {
            check(status == U_ERR_INDEX_OUT_OF_BOUNDS);
        }
    }
    return 0;
}
