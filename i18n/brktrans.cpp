// Separators at word boundaries (see brktrans.h).
#include "brktrans.h"

#include "uchar.h"
#include "utf16.h"

// Inserts a separator string at word boundaries that have a letter or mark on both sides. A word
// iterator, created on first use and kept in the object, finds the boundaries in a snapshot of the
// text; the insertions follow once all are known. The iterator and the boundary list are state of
// the object, so calls on one object must not overlap.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(BreakTransliterator)

BreakTransliterator::BreakTransliterator(UnicodeFilter* adoptedFilter)
    : Transliterator(UnicodeString(u"Any-BreakInternal"), adoptedFilter), fInsertion(UChar(0x20)) {}

// The iterator carries a position and a text, so the copy gets a clone of its own. The boundary
// list is left out because each run clears it first.
BreakTransliterator::BreakTransliterator(const BreakTransliterator& o)
    : Transliterator(o), fInsertion(o.fInsertion) {
    if (o.cachedBI != nullptr) cachedBI.reset(o.cachedBI->clone());
}

BreakTransliterator::~BreakTransliterator() = default;

BreakTransliterator* BreakTransliterator::clone() const { return new BreakTransliterator(*this); }

const UnicodeString& BreakTransliterator::getInsertion() const { return fInsertion; }

void BreakTransliterator::setInsertion(const UnicodeString& insertion) { fInsertion = insertion; }

// Returns null if creation fails; the next call then tries again.
BreakIterator* BreakTransliterator::getBreakIterator() {
    if (cachedBI == nullptr) {
        UErrorCode status = U_OK;
        cachedBI.reset(BreakIterator::createWordInstance(Locale::getEnglish(), status));
        if (U_FAILURE(status)) cachedBI.reset();
    }
    return cachedBI.get();
}

UnicodeString BreakTransliterator::replaceableAsString(Replaceable& r) {
    const UnicodeString* rs = dynamic_cast<const UnicodeString*>(&r);
    if (rs != nullptr) return *rs;
    UnicodeString s;
    r.extractBetween(0, r.length(), s);
    return s;
}

namespace {

constexpr uint32_t kLetterOrMark = U_GC_L_MASK | U_GC_M_MASK;

// U_MASK turns the category number into a bit. Marks count so that a word ending in a combining
// accent still qualifies.
UBool isLetterOrMark(UChar32 c) { return (U_MASK(u_charType(c)) & kLetterOrMark) != 0; }

}  // namespace

void BreakTransliterator::handleTransliterate(Replaceable& text, UTransPosition& offsets,
                                              UBool isIncremental) const {
    cachedBoundaries.clear();
    // The iterator is state of this object that a const call keeps between uses.
    BreakIterator* bi = const_cast<BreakTransliterator*>(this)->getBreakIterator();
    int32_t boundaryCount = 0;
    int32_t lastBoundary = 0;
    if (bi != nullptr) {
        const UnicodeString sText = replaceableAsString(text);
        bi->setText(sText);
        // Steps back first so that next() yields the first boundary at or after start: with
        // boundaries 3, 5 and 8 and start 5, it goes to 3, then 5.
        bi->preceding(offsets.start);
        for (int32_t boundary = bi->next(); boundary != BreakIterator::DONE && boundary < offsets.limit;
             boundary = bi->next()) {
            if (boundary == 0) continue;
            // Moves back by a code point, so a surrogate pair before the boundary is read whole.
            const UChar32 cp = sText.char32At(sText.moveIndex32(boundary, -1));
            if (!isLetterOrMark(cp)) continue;
            if (!isLetterOrMark(sText.char32At(boundary))) continue;
            cachedBoundaries.push_back(boundary);
        }
    }
    int32_t delta = 0;
    if (!cachedBoundaries.empty()) {
        boundaryCount = int32_t(cachedBoundaries.size());
        delta = boundaryCount * fInsertion.length();
        lastBoundary = cachedBoundaries.back();
        // Working from the last boundary to the first keeps the earlier indexes valid as the text
        // grows.
        for (auto it = cachedBoundaries.rbegin(); it != cachedBoundaries.rend(); ++it) {
            text.handleReplaceBetween(*it, *it, fInsertion);
        }
    }
    offsets.contextLimit += delta;
    offsets.limit += delta;
    // With boundaries 3 and 6, a one-unit separator and limit 9, delta is 2 and limit becomes 11.
    // An incremental run resumes at 8, just after the last separator, or keeps start if nothing
    // was inserted; a final run ends at 11.
    offsets.start = isIncremental ? (boundaryCount > 0 ? lastBoundary + delta : offsets.start) : offsets.limit;
}

ORV_NAMESPACE_END
