// Verdicts ask their recognizer for names, with the match's own text for names that depend
// on C1 bytes; conversion goes through the common layer's converters by that name.
#include "csmatch.h"

#include "cbuffer.h"
#include "ucnv.h"

ORV_NAMESPACE_BEGIN

CharsetMatch::CharsetMatch() : textIn_(nullptr), csr_(nullptr), confidence_(0) {}

void CharsetMatch::set(const InputText* input, const CharsetRecognizer* recognizer, int32_t confidence) {
    textIn_ = recognizer != nullptr ? input : nullptr;
    csr_ = recognizer;
    confidence_ = recognizer != nullptr ? confidence : 0;
}

const char* CharsetMatch::getName() const {
    if (csr_ == nullptr) return "";
    return csr_->getName(*textIn_);
}

const char* CharsetMatch::getLanguage() const { return csr_ != nullptr ? csr_->getLanguage() : ""; }

int32_t CharsetMatch::getUChars(UChar* buf, int32_t capacity, UErrorCode* status) const {
    if (!isUsableStatus(status)) return 0;
    if (capacity < 0 || (buf == nullptr && capacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (csr_ == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UConverter* cnv = ucnv_open(getName(), status);
    if (U_FAILURE(*status)) return 0;
    const char* src = textIn_->rawInput != nullptr ? reinterpret_cast<const char*>(textIn_->rawInput) : "";
    const int32_t length = ucnv_toUChars(cnv, buf, capacity, src, textIn_->rawLength, status);
    ucnv_close(cnv);
    return length;
}

ORV_NAMESPACE_END
