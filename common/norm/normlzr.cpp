// The older static normalisation interface: each call picks the Normalizer2 of its mode. Results
// are built in a temporary so that the result may be one of the inputs.
#include "normlzr.h"

ORV_NAMESPACE_BEGIN

namespace {

// Any non-zero options value is refused with U_ERR_UNSUPPORTED, but only after the mode lookup has
// succeeded, so a failed lookup keeps its own error code. Callers test the returned pointer rather
// than the status.
const Normalizer2* instanceFor(UNormalizationMode mode, int32_t options, UErrorCode& status) {
    const Normalizer2* n2 = Normalizer2Factory::getInstance(mode, status);
    if (n2 != nullptr && options != 0) {
        status = U_ERR_UNSUPPORTED;
        return nullptr;
    }
    return n2;
}

}  // namespace

void Normalizer::normalize(const UnicodeString& source, UNormalizationMode mode, int32_t options,
                           UnicodeString& result, UErrorCode& status) {
    const Normalizer2* n2 = instanceFor(mode, options, status);
    if (n2 == nullptr) {
        result.setToBogus();
        return;
    }
    UnicodeString out;
    n2->normalize(source, out, status);
    // Whatever out holds after a failure is dropped: result becomes bogus, so its earlier text
    // can't be mistaken for an answer.
    if (U_FAILURE(status)) {
        result.setToBogus();
    } else {
        result = std::move(out);
    }
}

void Normalizer::compose(const UnicodeString& source, UBool compat, int32_t options, UnicodeString& result,
                         UErrorCode& status) {
    normalize(source, compat ? UNORM_NFKC : UNORM_NFC, options, result, status);
}

void Normalizer::decompose(const UnicodeString& source, UBool compat, int32_t options, UnicodeString& result,
                           UErrorCode& status) {
    normalize(source, compat ? UNORM_NFKD : UNORM_NFD, options, result, status);
}

UNormalizationCheckResult Normalizer::quickCheck(const UnicodeString& source, UNormalizationMode mode,
                                                 UErrorCode& status) {
    // Options of 0 pass the check in instanceFor, so this overload can't fail with
    // U_ERR_UNSUPPORTED there.
    return quickCheck(source, mode, 0, status);
}

UNormalizationCheckResult Normalizer::quickCheck(const UnicodeString& source, UNormalizationMode mode,
                                                 int32_t options, UErrorCode& status) {
    const Normalizer2* n2 = instanceFor(mode, options, status);
    // UNORM_MAYBE also stands for "no instance"; only status tells that apart from a real maybe.
    return n2 == nullptr ? UNORM_MAYBE : n2->quickCheck(source, status);
}

UBool Normalizer::isNormalized(const UnicodeString& source, UNormalizationMode mode, UErrorCode& status) {
    return isNormalized(source, mode, 0, status);
}

UBool Normalizer::isNormalized(const UnicodeString& source, UNormalizationMode mode, int32_t options,
                               UErrorCode& status) {
    const Normalizer2* n2 = instanceFor(mode, options, status);
    // False covers both text that isn't normalised and a failed lookup, so read status before
    // trusting it.
    return n2 != nullptr && n2->isNormalized(source, status);
}

UnicodeString& Normalizer::concatenate(const UnicodeString& left, const UnicodeString& right, UnicodeString& result,
                                       UNormalizationMode mode, int32_t options, UErrorCode& status) {
    const Normalizer2* n2 = instanceFor(mode, options, status);
    if (n2 == nullptr || left.isBogus() || right.isBogus()) {
        // An error from instanceFor is kept; a bogus left or right with no earlier error becomes
        // an illegal argument.
        if (U_SUCCESS(status)) status = U_ERR_ILLEGAL_ARGUMENT;
        result.setToBogus();
        return result;
    }
    // left is copied as it stands, with no normalising pass here, so it should already be in the
    // mode's form. Joining can change its end: in NFC, "e" followed by a right of U+0301 gives the
    // single U+00E9.
    UnicodeString out(left);
    n2->normalizeSecondAndAppend(out, right, status);
    if (U_FAILURE(status)) {
        result.setToBogus();
    } else {
        result = std::move(out);
    }
    return result;
}

ORV_NAMESPACE_END
