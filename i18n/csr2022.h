// ISO-2022 recognition by the escape sequences that switch character sets, and shift bytes.
#ifndef CSR2022_H
#define CSR2022_H

#include "csrecog.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CharsetRecog_2022 : public CharsetRecognizer {
public:
    ~CharsetRecog_2022() override;

protected:
    /**
     * Rates text[0, length) against escape sequences (each given without its ESC, `count` of
     * them, tried in order).
     */
    static int32_t match_2022(const uint8_t* text, int32_t length, const char* const escapes[], int32_t count);
};

class ORV_I18N_API CharsetRecog_2022JP : public CharsetRecog_2022 {
public:
    const char* getName() const override;
    int32_t match(const InputText* input) const override;
    ~CharsetRecog_2022JP() override;
};

class ORV_I18N_API CharsetRecog_2022KR : public CharsetRecog_2022 {
public:
    const char* getName() const override;
    int32_t match(const InputText* input) const override;
    ~CharsetRecog_2022KR() override;
};

class ORV_I18N_API CharsetRecog_2022CN : public CharsetRecog_2022 {
public:
    const char* getName() const override;
    int32_t match(const InputText* input) const override;
    ~CharsetRecog_2022CN() override;
};

ORV_NAMESPACE_END
#endif

#endif
