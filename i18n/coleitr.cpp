// CollationElementIterator over UCollationElements; see coleitr.h.
#include "coleitr.h"

#include <string.h>

#include "ucol_imp.h"
#include "ustring.h"

// Steps through the collation elements of a text by forwarding to the C functions on one
// UCollationElements, elements_, which is opened on a private copy of the caller's text.
// Construction from text and setText make that copy through copyText and then hand it to
// elements_. Copy construction and assignment go through copyFrom, which opens a second iterator
// and rebuilds the position, pending elements and offsets inside it. Construction can leave
// elements_ null, so several methods test for it before looking inside.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(CollationElementIterator)

UChar* CollationElementIterator::copyText(const UnicodeString& text, int32_t* length, UErrorCode& status) {
    // Returns a NUL-terminated buffer that the caller must free or hand on. On null, *length is
    // left untouched and status holds the failure.
    if (U_FAILURE(status)) return nullptr;
    int32_t n = text.length();
    UChar* copy = (UChar*)uprv_malloc(sizeof(UChar) * (size_t)(n + 1));
    if (copy == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    text.extract(0, n, copy);
    copy[n] = 0;
    *length = n == 0 ? 1 : n;
    return copy;
}

CollationElementIterator::CollationElementIterator(const UnicodeString& text, const UCollator* collator,
                                                   UErrorCode& status) {
    int32_t length = 0;
    UChar* copy = copyText(text, &length, status);
    elements_ = ucol_openElements(collator, copy, length, &status);
    // A failed open never took over the copy, so it is freed here.
    if (elements_ == nullptr) {
        uprv_free(copy);
        return;
    }
    // From here the copy goes with elements_; the destructor only closes elements_ and does not
    // free the text itself.
    elements_->isWritable = TRUE;
}

namespace {

// getText only reads, but it is declared for any kind of iterator, so it is not const.
UnicodeString textOf(const CharacterIterator& it) {
    UnicodeString text;
    const_cast<CharacterIterator&>(it).getText(text);
    return text;
}

}  // namespace

CollationElementIterator::CollationElementIterator(const CharacterIterator& text, const UCollator* collator,
                                                   UErrorCode& status)
    : CollationElementIterator(textOf(text), collator, status) {}

CollationElementIterator::CollationElementIterator(const CollationElementIterator& other) : UObject(other) {
    copyFrom(other);
}

CollationElementIterator::~CollationElementIterator() { ucol_closeElements(elements_); }

const CollationElementIterator& CollationElementIterator::operator=(const CollationElementIterator& other) {
    // Without this test, self-assignment would close the very elements_ that copyFrom is about to
    // read.
    if (this != &other) {
        ucol_closeElements(elements_);
        // copyFrom can return early, and a stale pointer left here would be closed again by the
        // destructor.
        elements_ = nullptr;
        copyFrom(other);
    }
    return *this;
}

// Copies the text and the whole iteration state, translating positions into the copies.
void CollationElementIterator::copyFrom(const CollationElementIterator& other) {
    if (other.elements_ == nullptr) return;
    const collIterate& from = other.elements_->iteratordata_;
    // A null endp means the source text is NUL-terminated and has to be measured.
    int32_t length = from.endp != nullptr ? (int32_t)(from.endp - from.string) : u_strlen(from.string);
    UChar* copy = (UChar*)uprv_malloc(sizeof(UChar) * (size_t)(length + 1));
    UErrorCode status = U_OK;
    // There is no status parameter to report through, so a failed allocation simply returns with
    // elements_ not set.
    if (copy == nullptr) return;
    memcpy(copy, from.string, sizeof(UChar) * (size_t)length);
    copy[length] = 0;
    // The length mode is kept as well as the text: -1 reopens a NUL-terminated source as such.
    // Either flag word may carry UCOL_ITER_HASLEN, and operator== compares this mode.
    elements_ = ucol_openElements(from.coll, copy, (from.flags & UCOL_ITER_HASLEN) != 0 ||
                                                           (from.origFlags & UCOL_ITER_HASLEN) != 0
                                                       ? length
                                                       : -1,
                                  &status);
    if (elements_ == nullptr) {
        uprv_free(copy);
        return;
    }
    elements_->isWritable = TRUE;
    elements_->reset_ = other.elements_->reset_;
    collIterate& to = elements_->iteratordata_;
    // Keeps the index and swaps the base: a pointer to from.string + 3 becomes to.string + 3, and
    // null stays null.
    auto mainPointer = [&](const UChar* p) { return p == nullptr ? nullptr : to.string + (p - from.string); };
    to.flags = from.flags;
    to.origFlags = from.origFlags;
    to.backwards = from.backwards;
    to.fcdPosition = mainPointer(from.fcdPosition);
    to.sideBackResume = mainPointer(from.sideBackResume);
    to.writableBuffer = from.writableBuffer;
    to.sideGeneration = from.sideGeneration;
    to.sideGenerationCounter = from.sideGenerationCounter;
    // In this state pos points into the side buffer, not the main text, so its index is applied to
    // the copy's own buffer. writableBuffer must therefore be assigned first.
    if ((from.flags & UCOL_ITER_INNORMBUF) != 0) {
        to.pos = to.writableBuffer.getBuffer() + (from.pos - from.writableBuffer.getBuffer());
    } else {
        to.pos = mainPointer(from.pos);
    }
    // Pending CEs and their offsets.
    int32_t used = (int32_t)(from.CEpos - from.CEs);
    int32_t read = (int32_t)(from.toReturn - from.CEs);
    for (int32_t i = 0; i < used && U_SUCCESS(status); ++i) {
        // Grows the array before a write would pass its end. The capacity is the fixed internal
        // size until the first growth and extendCEsSize afterwards; each growth doubles it.
        if (to.CEpos - to.CEs >= (to.CEs == to.CEsInternal ? UCOL_EXPAND_CE_BUFFER_SIZE : to.extendCEsSize)) {
            int32_t capacity = 2 * (int32_t)(to.CEpos - to.CEs);
            uint32_t* bigger = (uint32_t*)uprv_malloc(sizeof(uint32_t) * (size_t)capacity);
            if (bigger == nullptr) break;
            memcpy(bigger, to.CEs, sizeof(uint32_t) * (size_t)(to.CEpos - to.CEs));
            int32_t n = (int32_t)(to.CEpos - to.CEs);
            // The internal array is part of the iterator itself, so only an earlier heap array may
            // be freed.
            if (to.CEs != to.CEsInternal) uprv_free(to.CEs);
            to.CEs = to.extendCEs = bigger;
            to.extendCEsSize = capacity;
            // CEpos must be rebased by index, since it still points into the old array.
            to.CEpos = bigger + n;
        }
        *to.CEpos++ = from.CEs[i];
    }
    // Restores how many elements were already returned: with 5 stored and 2 read, toReturn is CEs
    // + 2. If a failed growth left fewer than `read` elements, it falls back to the start.
    to.toReturn = to.CEs + (read <= (int32_t)(to.CEpos - to.CEs) ? read : 0);
    // The offsets get their own allocation so that the two iterators never share it; offsetReturn
    // keeps its index within the buffer.
    if (from.offsetBuffer != nullptr && from.offsetBufferSize > 0) {
        to.offsetBuffer = (int32_t*)uprv_malloc(sizeof(int32_t) * (size_t)from.offsetBufferSize);
        if (to.offsetBuffer != nullptr) {
            memcpy(to.offsetBuffer, from.offsetBuffer, sizeof(int32_t) * (size_t)from.offsetBufferSize);
            to.offsetBufferSize = from.offsetBufferSize;
            if (from.offsetStore != nullptr) to.offsetStore = to.offsetBuffer;
            if (from.offsetReturn != nullptr) to.offsetReturn = to.offsetBuffer + (from.offsetReturn - from.offsetBuffer);
        }
    }
}

UBool CollationElementIterator::operator==(const CollationElementIterator& that) const {
    if (this == &that) return TRUE;
    // If either side has no elements_, the two are equal only when both are null.
    if (elements_ == nullptr || that.elements_ == nullptr) return elements_ == that.elements_;
    const collIterate& a = elements_->iteratordata_;
    const collIterate& b = that.elements_->iteratordata_;
    if (a.coll != b.coll) return FALSE;
    int32_t la = a.endp != nullptr ? (int32_t)(a.endp - a.string) : u_strlen(a.string);
    int32_t lb = b.endp != nullptr ? (int32_t)(b.endp - b.string) : u_strlen(b.string);
    // Texts are compared by content, since each iterator holds its own copy. The length test comes
    // first so that memcmp stays within both buffers.
    if (la != lb || memcmp(a.string, b.string, sizeof(UChar) * (size_t)la) != 0) return FALSE;
    if (getOffset() != that.getOffset()) return FALSE;
    bool aLength = ((a.flags | a.origFlags) & UCOL_ITER_HASLEN) != 0;
    bool bLength = ((b.flags | b.origFlags) & UCOL_ITER_HASLEN) != 0;
    if (aLength != bLength) return FALSE;
    bool aSide = (a.flags & UCOL_ITER_INNORMBUF) != 0, bSide = (b.flags & UCOL_ITER_INNORMBUF) != 0;
    if (aSide != bSide) return FALSE;
    // Two iterators can report the same offset while standing at different places in their side
    // buffers, so that index is compared too.
    if (aSide && (a.pos - a.writableBuffer.getBuffer()) != (b.pos - b.writableBuffer.getBuffer())) return FALSE;
    // Compares how many elements are still pending, not their values: 3 stored with 1 returned
    // matches 2 stored with none returned.
    return (a.CEpos - a.toReturn) == (b.CEpos - b.toReturn);
}

void CollationElementIterator::reset() { ucol_reset(elements_); }

int32_t CollationElementIterator::next(UErrorCode& status) { return ucol_next(elements_, &status); }

int32_t CollationElementIterator::previous(UErrorCode& status) { return ucol_previous(elements_, &status); }

int32_t CollationElementIterator::getMaxExpansion(int32_t order) const { return ucol_getMaxExpansion(elements_, order); }

int32_t CollationElementIterator::strengthOrder(int32_t order) const {
    // With no collator to ask for a strength, the order is returned unchanged.
    if (elements_ == nullptr) return order;
    UColAttributeValue s = elements_->iteratordata_.coll->strength;
    // Keeps the upper 16 bits for primary strength and the upper 24 for secondary: 0x12345678
    // becomes 0x12340000 or 0x12345600. Other strengths keep the whole value.
    if (s == COLL_PRIMARY) return (int32_t)((uint32_t)order & 0xFFFF0000u);
    if (s == COLL_SECONDARY) return (int32_t)((uint32_t)order & 0xFFFFFF00u);
    return order;
}

void CollationElementIterator::setText(const UnicodeString& text, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (elements_ == nullptr) {
        status = U_ERR_INVALID_STATE;
        return;
    }
    int32_t length = 0;
    UChar* copy = copyText(text, &length, status);
    // copyText has already set status, and the iterator still has its previous text.
    if (copy == nullptr) return;
    ucol_setText(elements_, copy, length, &status);
    if (U_FAILURE(status)) {
        uprv_free(copy);
        return;
    }
    // Set only after ucol_setText succeeds, because on failure the copy was freed above and must
    // not be taken as belonging to elements_.
    elements_->isWritable = TRUE;
}

void CollationElementIterator::setText(const CharacterIterator& text, UErrorCode& status) {
    // Checked here as well so that a failed status avoids extracting the iterator's text.
    if (U_FAILURE(status)) return;
    setText(textOf(text), status);
}

int32_t CollationElementIterator::getOffset() const { return ucol_getOffset(elements_); }

void CollationElementIterator::setOffset(int32_t newOffset, UErrorCode& status) {
    ucol_setOffset(elements_, newOffset, &status);
}

ORV_NAMESPACE_END
