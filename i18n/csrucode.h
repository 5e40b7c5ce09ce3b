// UTF-16 recognition by byte-order mark; UTF-32 by the validity of every 4-byte unit.
#ifndef CSRUCODE_H
#define CSRUCODE_H

#include "csrecog.h"

#ifdef __cplusplus
// Declares recognizers without data members of their own, so one instance of each can rate any
// number of texts. The UTF-16 ones each bring their own match. The UTF-32 ones inherit a common
// match and supply only a name and the byte order in which a unit is read.
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CharsetRecog_Unicode : public CharsetRecognizer {
public:
    ~CharsetRecog_Unicode() override;
};

class ORV_I18N_API CharsetRecog_UTF_16_BE : public CharsetRecog_Unicode {
public:
    const char* getName() const override;
    int32_t match(const InputText* input) const override;
    ~CharsetRecog_UTF_16_BE() override;
};

class ORV_I18N_API CharsetRecog_UTF_16_LE : public CharsetRecog_Unicode {
public:
    const char* getName() const override;
    int32_t match(const InputText* input) const override;
    ~CharsetRecog_UTF_16_LE() override;
};

// Stays abstract: a subclass must give both getName and getChar before it can be created.
class ORV_I18N_API CharsetRecog_UTF_32 : public CharsetRecog_Unicode {
public:
    int32_t match(const InputText* input) const override;
    ~CharsetRecog_UTF_32() override;

protected:
    /** The 4-byte unit at `p`, in the recognizer's byte order. */
    virtual uint32_t getChar(const uint8_t* p) const = 0;
};

class ORV_I18N_API CharsetRecog_UTF_32_BE : public CharsetRecog_UTF_32 {
public:
    const char* getName() const override;
    ~CharsetRecog_UTF_32_BE() override;

protected:
    // Reads four bytes from p without a bounds check, so the caller must have them available.
    uint32_t getChar(const uint8_t* p) const override;
};

class ORV_I18N_API CharsetRecog_UTF_32_LE : public CharsetRecog_UTF_32 {
public:
    const char* getName() const override;
    ~CharsetRecog_UTF_32_LE() override;

protected:
    uint32_t getChar(const uint8_t* p) const override;
};

ORV_NAMESPACE_END
#endif

#endif
