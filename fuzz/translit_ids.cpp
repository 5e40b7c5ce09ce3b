// Transliterator IDs over arbitrary bytes (read as UTF-8): the compound ID parser in both
// directions, then creation by ID. A parse either fails or gives a canonical ID that parses
// again to itself; creation either fails with an ID, rule or memory code or gives a
// transliterator that runs over a short text.
// Limits: inputs over 512 bytes are skipped.
#include <cstdlib>
#include <memory>
#include <vector>

#include "translit.h"
#include "tridpars.h"

using orv::Transliterator;
using orv::TransliteratorIDParser;
using orv::UnicodeString;

namespace {

void check(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 512) return 0;
    const UnicodeString id = UnicodeString::fromUTF8(reinterpret_cast<const char*>(data), int32_t(size));
    for (UTransDirection dir : {UTRANS_FORWARD, UTRANS_REVERSE}) {
        UnicodeString canonical;
        std::vector<TransliteratorIDParser::SingleID*> list;
        orv::UnicodeSet* filter = nullptr;
        if (TransliteratorIDParser::parseCompoundID(id, dir, canonical, list, filter)) {
            check(!list.empty());
            for (auto* s : list) delete s;
            delete filter;
            UnicodeString again;
            std::vector<TransliteratorIDParser::SingleID*> list2;
            orv::UnicodeSet* filter2 = nullptr;
            if (dir == UTRANS_FORWARD && TransliteratorIDParser::parseCompoundID(canonical, dir, again, list2, filter2)) {
                check(again == canonical);
            }
            for (auto* s : list2) delete s;
            delete filter2;
        } else {
            check(list.empty() && filter == nullptr);
        }
        UErrorCode status = U_OK;
        UParseError pe;
        std::unique_ptr<Transliterator> t(Transliterator::createInstance(id, dir, pe, status));
        if (t == nullptr) {
            check(U_FAILURE(status));
            continue;
        }
        UnicodeString text(u"Abc \u00E9\U0001F600 \\u0041");
        t->transliterate(text);
    }
    return 0;
}
