// The n-gram walk: bytes pass through the charset's map (0 = ignored, so apostrophes and
// combining marks do not split words), a run of spaces counts once, and a final space closes
// the last word. The confidence is the share of sequences found in the language's table:
// above a third the text is taken to be in that language.
#include "csrsbcs.h"

#include "csdetdata.h"

ORV_NAMESPACE_BEGIN

namespace {
constexpr double kSureRate = 0.33;
constexpr int32_t kSureConfidence = 98;
constexpr int32_t kRateScale = 300;

}  // namespace

NGramGroup::NGramGroup(const uint8_t* charMap, uint8_t spaceByte)
    : charMap_(charMap), spaceByte_(spaceByte), tableCount_(0) {
    for (int32_t i = 0; i < kSlots; ++i) {
        keys_[i] = 0;
        masks_[i] = 0;
    }
}

int32_t NGramGroup::addTable(const int32_t* ngrams) {
    if (tableCount_ == kMaxTables) return -1;
    const int32_t index = tableCount_++;
    for (int32_t i = 0; i < kNGramTableSize; ++i) {
        const uint32_t key = static_cast<uint32_t>(ngrams[i]);
        uint32_t slot = slotOf(key);
        while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & (kSlots - 1);
        keys_[slot] = key;
        masks_[slot] = static_cast<uint16_t>(masks_[slot] | (1u << index));
    }
    return index;
}

inline uint32_t NGramGroup::tablesWith(uint32_t ngram) const {
    for (uint32_t slot = slotOf(ngram);; slot = (slot + 1) & (kSlots - 1)) {
        if (keys_[slot] == ngram) return masks_[slot];
        if (keys_[slot] == 0) return 0;
    }
}

void NGramParser::parse(const InputText* input) const {
    InputText::NGramCounts& counts = input->ngramCounts;
    for (int32_t& h : counts.hits) h = 0;
    const uint8_t* charMap = group_->charMap();
    const uint8_t space = group_->spaceByte();
    uint32_t ngram = 0;
    int32_t lookups = 0;
    auto add = [&](uint8_t m) {
        ngram = ((ngram << 8) + m) & 0xFFFFFF;
        ++lookups;
        for (uint32_t mask = group_->tablesWith(ngram); mask != 0; mask &= mask - 1) {
            ++counts.hits[__builtin_ctz(mask)];
        }
    };
    UBool ignoreSpace = FALSE;
    const uint8_t* bytes = input->examinedBytes;
    for (int32_t i = 0; i < input->examinedLength; ++i) {
        const uint8_t m = charMap[bytes[i]];
        if (m != 0) {
            if (!(m == space && ignoreSpace)) add(m);
            ignoreSpace = m == space;
        }
    }
    add(space);
    counts.lookups = lookups;
    counts.group = group_;
}

CharsetRecog_sbcs::CharsetRecog_sbcs(const char* name, const char* nameWithC1, const char* language,
                                     const NGramGroup* group, int32_t table)
    : name_(name), nameWithC1_(nameWithC1), language_(language), group_(group), table_(table) {}

CharsetRecog_sbcs::~CharsetRecog_sbcs() {}

const char* CharsetRecog_sbcs::getName() const { return name_; }

const char* CharsetRecog_sbcs::getName(const InputText& input) const {
    return nameWithC1_ != nullptr && input.hasC1Bytes ? nameWithC1_ : name_;
}

const char* CharsetRecog_sbcs::getLanguage() const { return language_; }

int32_t CharsetRecog_sbcs::match(const InputText* input) const { return match_sbcs(input, group_, table_); }

int32_t CharsetRecog_sbcs::match_sbcs(const InputText* input, const NGramGroup* group, int32_t table) const {
    if (input->ngramCounts.group != group) NGramParser(group).parse(input);
    const double rate = static_cast<double>(input->ngramCounts.hits[table]) / input->ngramCounts.lookups;
    if (rate > kSureRate) return kSureConfidence;
    return static_cast<int32_t>(rate * kRateScale);
}

ORV_NAMESPACE_END
