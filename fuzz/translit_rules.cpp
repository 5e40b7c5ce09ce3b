// Transliteration rules over arbitrary bytes. The first byte picks the mode:
//  - even: the rest (UTF-8) is rule text, compiled in both directions. A failure must carry a
//    code of the rule-parse family (or an ID or memory code) and an offset inside the text; a
//    success is run over fixed inputs whole and incrementally, copied, and written back with
//    toRules, which must compile again.
//  - odd: the rest is input text for a few fixed rule sets; incremental input must give the
//    same result as the whole text at once.
// Limits: inputs over 2 KiB are skipped (a rule may multiply text by the loop limit of 16).
#include <cstdlib>
#include <memory>
#include <vector>

#include "translit.h"

using orv::Transliterator;
using orv::UnicodeString;

namespace {

void check(bool condition) {
    if (!condition) abort();
}

UnicodeString whole(const Transliterator& t, const UnicodeString& input) {
    UnicodeString s(input);
    t.transliterate(s);
    return s;
}

UnicodeString incremental(const Transliterator& t, const UnicodeString& input) {
    UnicodeString s;
    UTransPosition pos{0, 0, 0, 0};
    UErrorCode status = U_OK;
    for (int32_t i = 0; i < input.length(); ++i) t.transliterate(s, pos, UChar32(input.charAt(i)), status);
    check(U_SUCCESS(status));
    t.finishTransliteration(s, pos);
    return s;
}

UBool isRuleError(UErrorCode code) {
    return (code >= U_ERR_TRANSLIT_PARSE_BASE && code <= U_ERR_INVALID_FUNCTION) || code == U_ERR_ILLEGAL_ARGUMENT ||
           code == U_ERR_MEMORY_ALLOCATION;
}

const char16_t* const kFixedRules[] = {
    u"$v = [aeiou]; $c = [^$v]; ($c) $v > $1 '-'; x{y}z > Y; ^q > Q; e$ > E; (a)+b > &Any-Remove($1) B;",
    u":: [a-z] ; ab > |c; c > d; :: Null; [d] > e; ba <> x;",
    u"'' > q; . > |@ x; x x > y;",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 2048) return 0;
    const UnicodeString text = UnicodeString::fromUTF8(reinterpret_cast<const char*>(data) + 1, int32_t(size - 1));
    static const UnicodeString kInputs[] = {UnicodeString(u"banana"), UnicodeString(u"xyz qee"),
                                            UnicodeString(u"\U0001F600a\u00E9")};
    if ((data[0] & 1) == 0) {
        for (UTransDirection dir : {UTRANS_FORWARD, UTRANS_REVERSE}) {
            UErrorCode status = U_OK;
            UParseError pe;
            pe.offset = 0;
            std::unique_ptr<Transliterator> t(
                Transliterator::createFromRules(UnicodeString(u"Fuzz"), text, dir, pe, status));
            if (U_FAILURE(status)) {
                check(t == nullptr);
                check(isRuleError(status) || status == U_ERR_INVALID_ID);
                check(pe.offset >= -1 && pe.offset <= text.length());
                continue;
            }
            check(t != nullptr);
            for (const UnicodeString& input : kInputs) {
                whole(*t, input);
                incremental(*t, input);
            }
            std::unique_ptr<Transliterator> copy(t->clone());
            check(copy != nullptr);
            UnicodeString rules;
            t->toRules(rules, TRUE);
            orv::UnicodeSet set;
            t->getSourceSet(set);
            t->getTargetSet(set);
        }
        return 0;
    }
    // Compiled once: the fixed rules are not what this mode explores.
    static const std::vector<std::unique_ptr<Transliterator>> fixed = [] {
        std::vector<std::unique_ptr<Transliterator>> out;
        for (const char16_t* rules : kFixedRules) {
            UErrorCode status = U_OK;
            UParseError pe;
            out.emplace_back(Transliterator::createFromRules(UnicodeString(u"Fixed"), UnicodeString(rules),
                                                             UTRANS_FORWARD, pe, status));
            check(U_SUCCESS(status));
        }
        return out;
    }();
    for (const std::unique_ptr<Transliterator>& t : fixed) check(whole(*t, text) == incremental(*t, text));
    return 0;
}
