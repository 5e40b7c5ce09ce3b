// The C interface of collation element iteration: a thin handle over collIterate.
#include "ucoleitr.h"

#include <new>

#include "cmemory.h"
#include "ucol_imp.h"
#include "ustring.h"

namespace {

// The end of a NUL-terminated text, once it is needed. While the iterator reads its side
// buffer, `flags` describe that buffer and `origFlags` the main text, whose end is wanted here.
void computeEnd(collIterate* s) {
    // A reference, so that the flag set below lands in whichever field describes the main text.
    uint8_t& mainFlags = (s->flags & UCOL_ITER_INNORMBUF) != 0 ? s->origFlags : s->flags;
    // Once the flag is set, the length is not measured again.
    if ((mainFlags & UCOL_ITER_HASLEN) != 0) return;
    mainFlags |= UCOL_ITER_HASLEN;
    s->endp = s->string + u_strlen(s->string);
}

int32_t textLength(const collIterate* s) {
    return s->endp != nullptr ? (int32_t)(s->endp - s->string) : u_strlen(s->string);
}

}  // namespace

ORV_CAPI UCollationElements* ucol_openElements(const UCollator* coll, const UChar* text, int32_t textLength,
                                               UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (coll == nullptr || textLength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // Raw memory plus placement new, so ucol_closeElements has to run the destructor and the free
    // as separate steps.
    void* memory = uprv_malloc(sizeof(UCollationElements));
    if (memory == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    UCollationElements* result = new (memory) UCollationElements();
    if (text == nullptr) textLength = 0;
    uprv_init_collIterate(coll, text, textLength, &result->iteratordata_, status);
    if (U_FAILURE(*status)) {
        // A failed set-up goes through ucol_closeElements, so the object is destroyed and freed
        // like a finished one.
        ucol_closeElements(result);
        return nullptr;
    }
    return result;
}

ORV_CAPI void ucol_closeElements(UCollationElements* elems) {
    if (elems == nullptr) return;
    // The string is freed only when isWritable marks it as the iterator's own; otherwise it is the
    // caller's text. This has to happen before the destructor ends the life of the fields read
    // here.
    if (elems->isWritable) uprv_free(const_cast<UChar*>(elems->iteratordata_.string));
    uprv_delete_pce(elems->pce);
    elems->~UCollationElements();
    uprv_free(elems);
}

ORV_CAPI void ucol_reset(UCollationElements* elems) {
    if (elems == nullptr) return;
    collIterate* s = &elems->iteratordata_;
    elems->reset_ = TRUE;
    s->pos = s->string;
    // Must run before the flags are rewritten: it needs the old ones to find the main text's
    // flags, and UCOL_ITER_HASLEN set below is only true once endp is known.
    computeEnd(s);
    const UCollator* coll = s->coll;
    // A choice made with ucol_forceHanImplicit outlives the reset. The normalization and Hiragana
    // flags are instead derived again from the collator's present settings.
    uint8_t keep = s->flags & UCOL_FORCE_HAN_IMPLICIT;
    s->flags = UCOL_ITER_HASLEN | keep;
    if (coll->normalizationMode == COLL_ON) s->flags |= UCOL_ITER_NORM;
    if (coll->hiraQ == COLL_ON && coll->strength >= COLL_QUATERNARY) s->flags |= UCOL_HIRAGANA_Q;
    s->origFlags = 0;
    // Drops CEs still waiting in the buffer, which belong to the old position.
    s->CEpos = s->toReturn = s->CEs;
    s->writableBuffer.remove();
    s->fcdPosition = nullptr;
    s->sideBackResume = nullptr;
    s->offsetReturn = nullptr;
    s->offsetStore = nullptr;
}

ORV_CAPI int32_t ucol_next(UCollationElements* elems, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || elems == nullptr) return COLL_NULLORDER;
    // From now on ucol_previous steps back from the current position instead of jumping to the
    // end.
    elems->reset_ = FALSE;
    uint32_t ce = ucol_getNextCE(elems->iteratordata_.coll, &elems->iteratordata_, status);
    return ce == UCOL_NO_MORE_CES ? COLL_NULLORDER : (int32_t)ce;
}

ORV_CAPI int32_t ucol_previous(UCollationElements* elems, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || elems == nullptr) return COLL_NULLORDER;
    collIterate* s = &elems->iteratordata_;
    // All three conditions matter: a fresh iterator stands at the start of the main text, and only
    // then does going backwards mean starting at the end. After ucol_setOffset to 0, reset_ is
    // FALSE, so no jump happens.
    if (elems->reset_ && s->pos == s->string && (s->flags & UCOL_ITER_INNORMBUF) == 0) {
        computeEnd(s);
        s->pos = s->endp;
    }
    computeEnd(s);
    elems->reset_ = FALSE;
    uint32_t ce = ucol_getPrevCE(s->coll, s, status);
    return ce == UCOL_NO_MORE_CES ? COLL_NULLORDER : (int32_t)ce;
}

ORV_CAPI int32_t ucol_getMaxExpansion(const UCollationElements* elems, int32_t order) {
    if (elems == nullptr) return 1;
    const UCollator* coll = elems->iteratordata_.coll;
    // Levels the collator ignores are masked out of both sides of the comparison: at primary
    // strength 0x12345678 is looked up as 0x12340000.
    uint32_t mask = coll->strength == COLL_PRIMARY ? 0xFFFF0000u : coll->strength == COLL_SECONDARY ? 0xFFFFFF00u : 0xFFFFFFFFu;
    uint32_t o = (uint32_t)order & mask;
    int32_t count = coll->image->endExpansionCECount;
    if (count > 0) {
        const uint32_t* ces = coll->endExpansionCE;
        // Binary search over an ascending table. It stops with start and limit adjacent, or equal
        // for a single entry, so both are tested afterwards. The index found also selects the size
        // in the parallel expansionCESize array.
        int32_t start = 0, limit = count - 1;
        while (start < limit - 1) {
            int32_t mid = start + (limit - start) / 2;
            if (o <= (ces[mid] & mask)) {
                limit = mid;
            } else {
                start = mid;
            }
        }
        if ((ces[start] & mask) == o) return coll->expansionCESize[start];
        if ((ces[limit] & mask) == o) return coll->expansionCESize[limit];
    }
    // Without a table match the answer depends on the unmasked order: 2 if its low half is 0x00C0,
    // else 1.
    return ((uint32_t)order & 0xFFFF) == 0x00C0 ? 2 : 1;
}

ORV_CAPI void ucol_setText(UCollationElements* elems, const UChar* text, int32_t textLength, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || elems == nullptr) return;
    if (textLength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    collIterate* s = &elems->iteratordata_;
    if (elems->isWritable) uprv_free(const_cast<UChar*>(s->string));
    // Cleared because the new text is the caller's; ucol_closeElements would otherwise free it.
    elems->isWritable = FALSE;
    if (text == nullptr) textLength = 0;
    // Carries the forced Han setting over the new initialisation.
    uint8_t keep = s->flags & UCOL_FORCE_HAN_IMPLICIT;
    uprv_init_collIterate(s->coll, text, textLength, s, status);
    s->flags |= keep;
    elems->reset_ = TRUE;
}

ORV_CAPI int32_t ucol_getOffset(const UCollationElements* elems) {
    if (elems == nullptr) return 0;
    const collIterate* s = &elems->iteratordata_;
    // An offset recorded for the CE takes precedence over the read position.
    if (s->offsetReturn != nullptr) return *s->offsetReturn;
    if ((s->flags & UCOL_ITER_INNORMBUF) != 0) {
        // Here pos points into the side buffer, so subtracting the text start from it would mean
        // nothing. The place where reading resumes in the main text is used, which depends on the
        // direction.
        const UChar* p = s->backwards ? s->sideBackResume : s->fcdPosition;
        return p != nullptr ? (int32_t)(p - s->string) : 0;
    }
    return (int32_t)(s->pos - s->string);
}

ORV_CAPI void ucol_setOffset(UCollationElements* elems, int32_t offset, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || elems == nullptr) return;
    collIterate* s = &elems->iteratordata_;
    // Leaves the side buffer first, so that the flags describe the main text again before its end
    // is computed.
    if ((s->flags & UCOL_ITER_INNORMBUF) != 0) s->flags = s->origFlags;
    computeEnd(s);
    int32_t length = textLength(s);
    // Clamps to both ends: in a text of 5 units, -2 becomes 0 and 9 becomes 5.
    if (offset < 0) offset = 0;
    if (offset > length) offset = length;
    s->pos = s->string + offset;
    s->flags |= UCOL_ITER_HASLEN;
    s->flags &= (uint8_t)~UCOL_ITER_INNORMBUF;
    s->fcdPosition = nullptr;
    s->sideBackResume = nullptr;
    s->CEpos = s->toReturn = s->CEs;
    s->offsetReturn = nullptr;
    s->offsetStore = nullptr;
    elems->reset_ = FALSE;
}

// The three order functions split a CE by level: 0x12345678 gives 0x1234, 0x56 and 0x78.
ORV_CAPI int32_t ucol_primaryOrder(int32_t order) { return order >> 16; }

ORV_CAPI int32_t ucol_secondaryOrder(int32_t order) { return (order >> 8) & 0xFF; }

ORV_CAPI int32_t ucol_tertiaryOrder(int32_t order) { return order & 0xFF; }

ORV_CAPI void ucol_forceHanImplicit(UCollationElements* elems, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    // Unlike the other functions here, a NULL iterator is reported as an error, not ignored.
    if (elems == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    elems->iteratordata_.flags |= UCOL_FORCE_HAN_IMPLICIT;
}
