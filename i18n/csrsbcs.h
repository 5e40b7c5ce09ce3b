// Single-byte charset recognition by frequent three-letter sequences. Each recognizer pairs a
// charset's byte map (letters folded to lower case, everything else to its space byte) with one
// language's table of its 64 most frequent sequences.
#ifndef CSRSBCS_H
#define CSRSBCS_H

#include "csrecog.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/** The n-gram walk over the examined bytes: the share of sequences found in a table. */
class NGramParser : public UMemory {
public:
    /** `ngrams` holds kNGramTableSize sorted values; `spaceByte` is the byte map's space. */
    NGramParser(const int32_t* ngrams, const uint8_t* charMap, uint8_t spaceByte);
    /** Confidence 0..100 for the examined bytes of `input`. */
    int32_t parse(const InputText* input);

private:
    void addByte(uint8_t b);

    const int32_t* ngrams_;
    const uint8_t* charMap_;
    uint8_t spaceByte_;
    uint32_t ngram_;
    int32_t hits_;
    int32_t lookups_;
};

/**
 * One single-byte recognizer, configured by its names, language and tables. The name with C1
 * bytes (a Windows code page) is used for texts that contain bytes 0x80..0x9F; null when the
 * charset has no such variant.
 */
class ORV_I18N_API CharsetRecog_sbcs : public CharsetRecognizer {
public:
    CharsetRecog_sbcs(const char* name, const char* nameWithC1, const char* language, const int32_t* ngrams,
                      const uint8_t* charMap, uint8_t spaceByte);
    ~CharsetRecog_sbcs() override;
    const char* getName() const override;
    const char* getName(const InputText& input) const override;
    const char* getLanguage() const override;
    int32_t match(const InputText* input) const override;

protected:
    int32_t match_sbcs(const InputText* input, const int32_t ngrams[], const uint8_t charMap[]) const;

private:
    const char* name_;
    const char* nameWithC1_;
    const char* language_;
    const int32_t* ngrams_;
    const uint8_t* charMap_;
    uint8_t spaceByte_;
};

ORV_NAMESPACE_END
#endif

#endif
