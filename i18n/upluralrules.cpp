// The uplrules_ functions: argument checks, the PluralRules call, the shared buffer helper.
#include "upluralrules.h"

#include "cbuffer.h"
#include "locid.h"
#include "plurrule.h"

using namespace orv;

namespace {

const PluralRules* asRules(const UPluralRules* rules) { return reinterpret_cast<const PluralRules*>(rules); }

// Shared by both select functions, which differ only in how they build the operands. The output
// object is made first, so buffer and status are settled before the handle is looked at. The
// keyword is then written into the object's own string, and finish() turns that into buffer
// contents, status and returned length.
int32_t fillKeyword(const UPluralRules* uplrules, const PluralOperands& number, UChar* keyword, int32_t capacity,
                    UErrorCode* status) {
    UCharOutput out(keyword, capacity, status, UCharOutput::kOtherText);
    if (!out.isUsable()) return out.neutral();
    if (uplrules == nullptr) return out.fail(U_ERR_ILLEGAL_ARGUMENT);
    out.string() = asRules(uplrules)->select(number);
    return out.finish();
}

}  // namespace

ORV_CAPI UPluralRules* uplrules_open(const char* locale, UErrorCode* status) {
    return uplrules_openForType(locale, UPLURAL_TYPE_CARDINAL, status);
}

ORV_CAPI UPluralRules* uplrules_openForType(const char* locale, UPluralType type, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    const Locale loc = locale != nullptr ? Locale(locale) : Locale::getDefault();
    // The type is not checked here: forLocale receives it together with the status and has to
    // report a bad one.
    return reinterpret_cast<UPluralRules*>(PluralRules::forLocale(loc, type, *status));
}

// Deleting a null pointer does nothing, so a null handle needs no check of its own.
ORV_CAPI void uplrules_close(UPluralRules* uplrules) { delete reinterpret_cast<PluralRules*>(uplrules); }

ORV_CAPI int32_t uplrules_select(const UPluralRules* uplrules, double number, UChar* keyword, int32_t capacity,
                                 UErrorCode* status) {
    return fillKeyword(uplrules, PluralOperands(number), keyword, capacity, status);
}

ORV_CAPI int32_t uplrules_selectWithFractionDigits(const UPluralRules* uplrules, double number,
                                                   int32_t visibleFractionDigits, UChar* keyword,
                                                   int32_t capacity, UErrorCode* status) {
    return fillKeyword(uplrules, PluralOperands(number, visibleFractionDigits), keyword, capacity, status);
}

ORV_CAPI UEnumeration* uplrules_getKeywords(const UPluralRules* uplrules, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (uplrules == nullptr) {
        setFailure(*status, U_ERR_ILLEGAL_ARGUMENT);
        return nullptr;
    }
    StringEnumeration* keywords = asRules(uplrules)->getKeywords(*status);
    // A null list ends the call here, with whatever getKeywords left in the status, so the wrapper
    // below is not given one.
    if (keywords == nullptr) return nullptr;
    return uenum_openFromStringEnumeration(keywords, status);
}
