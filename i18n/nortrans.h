// NormalizationTransliterator: NFC, NFD, NFKC, NFKD, FCD and FCC, segment by segment between
// normalization boundaries; only segments that change are rewritten. In incremental mode the
// last segment waits unless it ends at a boundary.
#ifndef NORTRANS_H
#define NORTRANS_H

#include "normalizer2.h"
#include "translit.h"

ORV_NAMESPACE_BEGIN

class TransliteratorRegistry;

class ORV_I18N_API NormalizationTransliterator : public Transliterator {
public:
    NormalizationTransliterator(const UnicodeString& id, const Normalizer2& norm2);
    ~NormalizationTransliterator() override;
    NormalizationTransliterator* clone() const override;

    static void registerIDs(TransliteratorRegistry& registry, UErrorCode& status);

    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offset, UBool isIncremental) const override;

private:
    const Normalizer2& fNorm2;
};

ORV_NAMESPACE_END

#endif
