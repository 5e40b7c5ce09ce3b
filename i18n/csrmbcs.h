// Multi-byte charset recognition: split the raw input into characters by the charset's byte
// rules, count malformed ones, and compare the two-byte characters with the charset's most
// common characters.
#ifndef CSRMBCS_H
#define CSRMBCS_H

#include "csrecog.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/** The character-splitting cursor over the raw input. */
class IteratedChar : public UMemory {
public:
    IteratedChar();
    /** The next byte, or -1 past the end (which also marks the cursor done). */
    int32_t nextByte(const InputText* input);

    uint32_t charValue;  // the character's bytes joined big-endian
    int32_t index;       // where the character starts
    int32_t nextIndex;   // where the next one starts
    UBool error;         // malformed
    UBool done;          // a read went past the end
};

class ORV_I18N_API CharsetRecog_mbcs : public CharsetRecognizer {
public:
    ~CharsetRecog_mbcs() override;
    int32_t match(const InputText* input) const override;

protected:
    /** Reads the next character into `it`; false when no byte was left to start one. */
    virtual UBool nextChar(IteratedChar* it, const InputText* input) const = 0;
    /** Rates the input with this charset's splitting and a sorted common-character table (or null). */
    int32_t match_mbcs(const InputText* input, const uint16_t commonChars[], int32_t commonCharsLen) const;
    virtual const uint16_t* commonChars(int32_t& length) const = 0;
};

class ORV_I18N_API CharsetRecog_sjis : public CharsetRecog_mbcs {
public:
    const char* getName() const override;
    const char* getLanguage() const override;
    ~CharsetRecog_sjis() override;

protected:
    UBool nextChar(IteratedChar* it, const InputText* input) const override;
    const uint16_t* commonChars(int32_t& length) const override;
};

class ORV_I18N_API CharsetRecog_euc : public CharsetRecog_mbcs {
public:
    ~CharsetRecog_euc() override;

protected:
    UBool nextChar(IteratedChar* it, const InputText* input) const override;
};

class ORV_I18N_API CharsetRecog_euc_jp : public CharsetRecog_euc {
public:
    const char* getName() const override;
    const char* getLanguage() const override;
    ~CharsetRecog_euc_jp() override;

protected:
    const uint16_t* commonChars(int32_t& length) const override;
};

class ORV_I18N_API CharsetRecog_euc_kr : public CharsetRecog_euc {
public:
    const char* getName() const override;
    const char* getLanguage() const override;
    ~CharsetRecog_euc_kr() override;

protected:
    const uint16_t* commonChars(int32_t& length) const override;
};

class ORV_I18N_API CharsetRecog_big5 : public CharsetRecog_mbcs {
public:
    const char* getName() const override;
    const char* getLanguage() const override;
    ~CharsetRecog_big5() override;

protected:
    UBool nextChar(IteratedChar* it, const InputText* input) const override;
    const uint16_t* commonChars(int32_t& length) const override;
};

class ORV_I18N_API CharsetRecog_gb_18030 : public CharsetRecog_mbcs {
public:
    const char* getName() const override;
    const char* getLanguage() const override;
    ~CharsetRecog_gb_18030() override;

protected:
    UBool nextChar(IteratedChar* it, const InputText* input) const override;
    const uint16_t* commonChars(int32_t& length) const override;
};

ORV_NAMESPACE_END
#endif

#endif
