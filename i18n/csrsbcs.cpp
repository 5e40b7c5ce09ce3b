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

// Bisection over the 64 sorted values, unrolled: 6 halvings leave one candidate.
inline UBool inTable(const int32_t* table, int32_t value) {
    int32_t index = 0;
    for (int32_t step = kNGramTableSize / 2; step > 0; step /= 2) {
        if (table[index + step] <= value) index += step;
    }
    return table[index] == value;
}
}  // namespace

NGramParser::NGramParser(const int32_t* ngrams, const uint8_t* charMap, uint8_t spaceByte)
    : ngrams_(ngrams), charMap_(charMap), spaceByte_(spaceByte), ngram_(0), hits_(0), lookups_(0) {}

inline void NGramParser::addByte(uint8_t b) {
    ngram_ = ((ngram_ << 8) + b) & 0xFFFFFF;
    ++lookups_;
    if (inTable(ngrams_, static_cast<int32_t>(ngram_))) ++hits_;
}

int32_t NGramParser::parse(const InputText* input) {
    UBool ignoreSpace = FALSE;
    const uint8_t* bytes = input->examinedBytes;
    for (int32_t i = 0; i < input->examinedLength; ++i) {
        const uint8_t m = charMap_[bytes[i]];
        if (m != 0) {
            if (!(m == spaceByte_ && ignoreSpace)) addByte(m);
            ignoreSpace = m == spaceByte_;
        }
    }
    addByte(spaceByte_);
    const double rate = static_cast<double>(hits_) / lookups_;
    if (rate > kSureRate) return kSureConfidence;
    return static_cast<int32_t>(rate * kRateScale);
}

CharsetRecog_sbcs::CharsetRecog_sbcs(const char* name, const char* nameWithC1, const char* language,
                                     const int32_t* ngrams, const uint8_t* charMap, uint8_t spaceByte)
    : name_(name), nameWithC1_(nameWithC1), language_(language), ngrams_(ngrams), charMap_(charMap),
      spaceByte_(spaceByte) {}

CharsetRecog_sbcs::~CharsetRecog_sbcs() {}

const char* CharsetRecog_sbcs::getName() const { return name_; }

const char* CharsetRecog_sbcs::getName(const InputText& input) const {
    return nameWithC1_ != nullptr && input.hasC1Bytes ? nameWithC1_ : name_;
}

const char* CharsetRecog_sbcs::getLanguage() const { return language_; }

int32_t CharsetRecog_sbcs::match(const InputText* input) const { return match_sbcs(input, ngrams_, charMap_); }

int32_t CharsetRecog_sbcs::match_sbcs(const InputText* input, const int32_t ngrams[], const uint8_t charMap[]) const {
    NGramParser parser(ngrams, charMap, spaceByte_);
    return parser.parse(input);
}

ORV_NAMESPACE_END
