// Single-byte charset recognition by frequent three-letter sequences. Each recognizer pairs a
// charset's byte map (letters folded to lower case, everything else to its space byte) with one
// language's table of its 64 most frequent sequences. The recognizers of one byte map share a
// group, so that the bytes are walked once per map rather than once per language.
#ifndef CSRSBCS_H
#define CSRSBCS_H

#include "csrecog.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/**
 * The n-gram tables of the recognizers that share one byte map, with an index over all of
 * them: one walk over the examined bytes counts the hits of every table at once (the ten
 * ISO-8859-1 languages differ only in their tables).
 */
class NGramGroup : public UMemory {
public:
    static constexpr int32_t kMaxTables = 16;

    NGramGroup(const uint8_t* charMap, uint8_t spaceByte);
    /** Adds a table of kNGramTableSize sorted values; returns its index, -1 when full. */
    int32_t addTable(const int32_t* ngrams);
    const uint8_t* charMap() const { return charMap_; }
    uint8_t spaceByte() const { return spaceByte_; }
    int32_t tableCount() const { return tableCount_; }
    /** Bit i set: the value is in table i. */
    uint32_t tablesWith(uint32_t ngram) const;

private:
    static constexpr int32_t kSlots = 1024;  // a power of two above kMaxTables * 64 / 1.5
    static uint32_t slotOf(uint32_t ngram) { return (ngram * 0x9E3779B1u) >> 22; }

    const uint8_t* charMap_;
    uint8_t spaceByte_;
    int32_t tableCount_;
    uint32_t keys_[kSlots];    // 0: empty (a table value always has three non-zero bytes)
    uint16_t masks_[kSlots];
};

/**
 * The n-gram walk over the examined bytes: bytes pass through the byte map, a run of spaces
 * counts once, a final space closes the last word; each three-byte value is looked up in every
 * table of the group. The results are kept in the input for the other recognizers of the group.
 */
class NGramParser : public UMemory {
public:
    explicit NGramParser(const NGramGroup* group) : group_(group) {}
    /** Hits per table and the number of lookups, into the input's cache. */
    void parse(const InputText* input) const;

private:
    const NGramGroup* group_;
};

/**
 * One single-byte recognizer, configured by its names, language and tables. The name with C1
 * bytes (a Windows code page) is used for texts that contain bytes 0x80..0x9F; null when the
 * charset has no such variant.
 */
class ORV_I18N_API CharsetRecog_sbcs : public CharsetRecognizer {
public:
    /** `table` is the index of the recognizer's n-gram table in `group` (which it does not own). */
    CharsetRecog_sbcs(const char* name, const char* nameWithC1, const char* language, const NGramGroup* group,
                      int32_t table);
    ~CharsetRecog_sbcs() override;
    const char* getName() const override;
    const char* getName(const InputText& input) const override;
    const char* getLanguage() const override;
    int32_t match(const InputText* input) const override;

protected:
    int32_t match_sbcs(const InputText* input, const NGramGroup* group, int32_t table) const;

private:
    const char* name_;
    const char* nameWithC1_;
    const char* language_;
    const NGramGroup* group_;
    int32_t table_;
};

ORV_NAMESPACE_END
#endif

#endif
