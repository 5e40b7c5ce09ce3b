// Plural rule descriptions over arbitrary bytes (read as UTF-8), and the same bytes as decimal
// text for the operands. A description either fails with a parse code and an offset inside
// the (lower-cased) text, or gives rules whose every answer is one of their keywords, whose
// samples select their own keyword, and whose copy equals them.
// Limits: inputs over 4 KiB are skipped; equality (which scans the integers below the repeat
// limit) only runs for inputs up to 256 bytes.
#include <cstdlib>
#include <memory>
#include <vector>

#include "plurrule.h"

using orv::PluralOperands;
using orv::PluralRules;
using orv::UnicodeString;

namespace {

void check(bool condition) {
    if (!condition) abort();
}

void checkSelect(const PluralRules& rules, const PluralOperands& x) {
    const UnicodeString keyword = rules.select(x);
    check(rules.isKeyword(keyword));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::vector<char> bytes(data, data + size);
    const char* text = bytes.empty() ? "" : bytes.data();

    UErrorCode status = U_OK;
    PluralOperands operands(text, int32_t(size), status);
    if (U_SUCCESS(status)) {
        check(operands.getW() <= operands.getV() && operands.getE() >= 0);
        check(!(operands.getI() > operands.getN()) && !(operands.getN() < 0));
        check((operands.getT() == 0) == (operands.getW() == 0));
    } else {
        check(status == U_ERR_DECIMAL_NUMBER_SYNTAX);
    }

    const UnicodeString description = UnicodeString::fromUTF8(text, int32_t(size));
    status = U_OK;
    UParseError parseError;
    std::unique_ptr<PluralRules> rules(PluralRules::createRules(description, parseError, status));
    if (rules == nullptr) {
        check(status == U_ERR_ILLEGAL_CHARACTER || status == U_ERR_UNEXPECTED_TOKEN ||
              status == U_ERR_MEMORY_ALLOCATION);
        // Offsets are in the lower-cased text, at most three units per unit of the input.
        check(parseError.offset >= 0 && parseError.offset <= 3 * description.length());
        return 0;
    }
    check(U_SUCCESS(status));

    static const double kNumbers[] = {0, 1, 2, 3, 5, 11, 21, 100, 1e6, 0.5, 1.5, -1, -21, 1e300, 1e-20};
    for (double x : kNumbers) {
        checkSelect(*rules, PluralOperands(x));
        checkSelect(*rules, PluralOperands(x, 2));
    }
    static const char* const kTexts[] = {"1.0", "1.50", "0.01", "1c6", "1.1c6", "-1", "123456789012345678901.5"};
    for (const char* t : kTexts) {
        UErrorCode s = U_OK;
        checkSelect(*rules, PluralOperands(t, -1, s));
    }
    if (U_SUCCESS(status)) checkSelect(*rules, operands);

    std::unique_ptr<orv::StringEnumeration> keywords(rules->getKeywords(status));
    check(keywords != nullptr);
    int32_t count = 0;
    while (const UnicodeString* k = keywords->snext(status)) {
        ++count;
        double values[64];
        const int32_t n = rules->getSamples(*k, values, 64, status);
        check(U_SUCCESS(status) && n >= 0 && n <= 64);
        for (int32_t i = 0; i < n; ++i) check(rules->select(values[i]) == *k);
        const int32_t all = rules->getAllKeywordValues(*k, values, 64, status);
        check(all >= -1);
        status = U_OK;
    }
    check(count >= 1);

    std::unique_ptr<PluralRules> copy(rules->clone());
    check(copy != nullptr);
    if (size <= 256) check(*copy == *rules);
    return 0;
}
