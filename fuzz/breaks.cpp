// Break iteration over arbitrary UTF-16 (the input's bytes in pairs, little-endian; unpaired
// surrogates included) for grapheme clusters, words and sentences: forward and backward boundaries must
// agree, and so must following, preceding and isBoundary at offsets taken from the input.
// Limits: inputs above 64 KiB are skipped (random access over long runs without a certain
// boundary costs time in proportion to the run).
#include <cstdlib>
#include <memory>
#include <vector>

#include "brkiter.h"
#include "locid.h"

using orv::BreakIterator;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void run(BreakIterator& bi, const orv::UnicodeString& text, const uint8_t* data, size_t size) {
    bi.setText(text);
    std::vector<int32_t> forward{bi.first()};
    for (int32_t b = bi.next(); b != BreakIterator::DONE; b = bi.next()) {
        check(b > forward.back());
        forward.push_back(b);
        bi.getRuleStatus();
    }
    check(forward.back() == text.length());
    bi.setText(text);
    size_t k = forward.size() - 1;
    check(bi.last() == forward[k]);
    for (int32_t b = bi.previous(); b != BreakIterator::DONE; b = bi.previous()) check(k > 0 && b == forward[--k]);
    check(k == 0);
    // Offsets from the input bytes, in input order (the cache sees jumps both ways).
    for (size_t i = 0; i < size && i < 256; ++i) {
        int32_t offset = int32_t(data[i]) * text.length() / 255 - (i % 3 == 0 ? 1 : 0);
        size_t j = 0;
        while (j < forward.size() && forward[j] <= offset) ++j;  // forward[j] is the first > offset
        int32_t following = j < forward.size() ? forward[j] : BreakIterator::DONE;
        check(bi.following(offset) == following);
        size_t m = 0;
        while (m < forward.size() && forward[m] < offset) ++m;
        int32_t preceding = m > 0 ? forward[m - 1] : BreakIterator::DONE;
        check(bi.preceding(offset) == preceding);
        bool boundary = m < forward.size() && forward[m] == offset;
        check(bi.isBoundary(offset) == boundary);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    orv::UnicodeString text;
    for (size_t i = 0; i + 1 < size; i += 2) text.append(static_cast<UChar>(data[i] | (data[i + 1] << 8)));
    UErrorCode status = U_OK;
    std::unique_ptr<BreakIterator> characters(BreakIterator::createCharacterInstance(orv::Locale::getRoot(), status));
    std::unique_ptr<BreakIterator> words(BreakIterator::createWordInstance(orv::Locale::getRoot(), status));
    std::unique_ptr<BreakIterator> sentences(BreakIterator::createSentenceInstance(orv::Locale::getRoot(), status));
    if (U_FAILURE(status)) return 0;
    run(*characters, text, data, size);
    run(*words, text, data, size);
    run(*sentences, text, data, size);
    return 0;
}
