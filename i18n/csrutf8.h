// UTF-8 recognition by the structure of its multi-byte sequences and the byte-order mark.
#ifndef CSRUTF8_H
#define CSRUTF8_H

#include "csrecog.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CharsetRecog_UTF8 : public CharsetRecognizer {
public:
    const char* getName() const override;
    int32_t match(const InputText* input) const override;
    ~CharsetRecog_UTF8() override;
};

ORV_NAMESPACE_END
#endif

#endif
