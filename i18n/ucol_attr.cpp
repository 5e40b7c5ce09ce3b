// The collator record's own operations beyond opening and comparing: attribute shortcuts, the
// variable top, script reordering (the lead-byte permutation that sort keys and comparison
// apply), rules, locales, versions and safe clones.
//
// A safe clone is one block: the record, then copies of what the source owns (options block,
// reorder codes, lead-byte table, rule text), none of them owned by the clone on their own;
// the block itself is freed on close only when it came from the heap. An owned image is the
// exception: it is copied to a heap block that the clone owns, since images can be large.
#include <string.h>

#include "cbuffer.h"
#include "cmemory.h"
#include "ucol_imp.h"
#include "ustring.h"

using orv::SafeClone;
using orv::SafeCloneMemory;

namespace {

// Handed out by ucol_getRules when there is no rule text, so its callers get a readable,
// terminated string and never a null pointer.
const UChar kNoRules[1] = {0};

// Codes at or above this are the special groups; below, script codes.
constexpr int32_t kGroupFirst = COLL_REORDER_CODE_FIRST;
// Exclusive: the loops and tests here use code < kGroupLimit, and the difference to kGroupFirst
// sizes the groupListed array.
constexpr int32_t kGroupLimit = COLL_REORDER_CODE_LIMIT;
constexpr int32_t kMaxLeadBytes = 256;

// Frees the table only when the record owns it on its own. A safe clone's table lies inside the
// clone's block, so passing that pointer to uprv_free would corrupt the heap. A null table
// afterwards means that lead bytes are not reordered.
void removePermutation(UCollator* coll) {
    if (coll->freeLeadBytePermutationTableOnClose) uprv_free(coll->leadBytePermutationTable);
    coll->leadBytePermutationTable = nullptr;
    coll->freeLeadBytePermutationTableOnClose = FALSE;
}

// The same ownership rule as for the table: codes inside a clone's block are merely forgotten.
// Pointer, length and flag change together, so a later call can't free the array twice or read it
// with an old length.
void freeReorderCodes(UCollator* coll) {
    if (coll->freeReorderCodesOnClose) uprv_free(coll->reorderCodes);
    coll->reorderCodes = nullptr;
    coll->reorderCodesLength = 0;
    coll->freeReorderCodesOnClose = FALSE;
}

// Maps the root's lead bytes of one code to consecutive targets, upwards from *next or (top)
// downwards from it. False when a lead byte is mapped twice.
bool placeCode(const UCollator* coll, int32_t code, bool top, uint8_t* table, bool* mapped, bool* taken,
               int32_t* next) {
    // For example, leads 0x60, 0x61, 0x62 with *next at 0x10 go to 0x10, 0x11, 0x12, and *next
    // ends at 0x13. With top set and *next at 0xE4 the list is read backwards: 0x62 goes to 0xE4,
    // 0x61 to 0xE3, 0x60 to 0xE2. Either way the lead bytes of one code keep their order among
    // themselves.
    uint16_t leads[kMaxLeadBytes];
    int32_t n = ucol_getLeadBytesForReorderCode(coll, code, leads, kMaxLeadBytes);
    for (int32_t k = 0; k < n; ++k) {
        int32_t lead = leads[top ? n - 1 - k : k];
        // The leads arrive as 16-bit values but index 256-entry arrays, so a larger one has to
        // stop here.
        if (lead > 0xFF) return false;
        if (lead <= 0x02 || lead >= 0xE5) continue;  // fixed: they keep their place
        if (mapped[lead]) {
            // Lead bytes that several codes share (space and punctuation, Hiragana and
            // Katakana...) go with the first code placed; only a lead byte of this code alone
            // placed twice (the code listed twice) is an error.
            int16_t owners[2];
            // Room for two owners is enough, since the test only asks whether there is more than
            // one.
            if (ucol_getReorderCodesForLeadByte(coll, lead, owners, 2) > 1) continue;
            return false;
        }
        // Skip targets that are fixed (0x00-0x02, 0xE5-0xFF) or already given out.
        while (*next >= 0 && *next <= 0xFF && taken[*next]) *next += top ? -1 : 1;
        // The free targets ran out in this direction. The check must come before the store,
        // because *next is used as an index and narrowed to a byte.
        if (*next < 0 || *next > 0xFF) return false;
        table[lead] = (uint8_t)*next;
        mapped[lead] = true;
        taken[*next] = true;
        *next += top ? -1 : 1;
    }
    return true;
}

}  // namespace

// Builds the lead-byte permutation for the current reorder codes (see ucol_setReorderCodes).
ORV_CAPI void ucol_buildPermutationTable(UCollator* coll, UErrorCode* status) {
    // Works on coll->reorderCodes, which the caller must have set already. Placement runs in a
    // fixed order: unlisted special groups, the codes before OTHERS from the bottom up, the codes
    // after OTHERS from the top down, then all remaining lead bytes in the gaps.
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return;
    // An empty list, or OTHERS alone, asks for the root order. Codes and table are both dropped,
    // so ucol_getReorderCodes then reports a length of 0.
    if (coll->reorderCodesLength == 0 ||
        (coll->reorderCodesLength == 1 && coll->reorderCodes[0] == COLL_REORDER_CODE_OTHERS)) {
        removePermutation(coll);
        freeReorderCodes(coll);
        return;
    }
    // DEFAULT stands for the collator's own default list and is accepted only as the sole code. It
    // is replaced by a copy of that list, so the stored codes no longer contain DEFAULT itself.
    if (coll->reorderCodes[0] == COLL_REORDER_CODE_DEFAULT) {
        if (coll->reorderCodesLength != 1) {
            removePermutation(coll);
            freeReorderCodes(coll);
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return;
        }
        freeReorderCodes(coll);
        if (coll->defaultReorderCodesLength == 0) {
            removePermutation(coll);
            return;
        }
        // A separate copy is needed because freeReorderCodes releases the current codes on the
        // next change, while the default list has to survive for later requests.
        int32_t* copy = (int32_t*)uprv_malloc(sizeof(int32_t) * (size_t)coll->defaultReorderCodesLength);
        if (copy == nullptr) {
            removePermutation(coll);
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        memcpy(copy, coll->defaultReorderCodes, sizeof(int32_t) * (size_t)coll->defaultReorderCodesLength);
        coll->reorderCodes = copy;
        coll->reorderCodesLength = coll->defaultReorderCodesLength;
        coll->freeReorderCodesOnClose = TRUE;
    }
    // A table already owned is reused and overwritten in full below. One that isn't owned is left
    // untouched and replaced by a heap table, since its memory belongs to something else.
    if (coll->leadBytePermutationTable == nullptr || !coll->freeLeadBytePermutationTableOnClose) {
        uint8_t* t = (uint8_t*)uprv_malloc(256);
        if (t == nullptr) {
            removePermutation(coll);
            freeReorderCodes(coll);
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        coll->leadBytePermutationTable = t;
        coll->freeLeadBytePermutationTableOnClose = TRUE;
    }
    uint8_t* table = coll->leadBytePermutationTable;
    bool mapped[256], taken[256];
    // Starts from the identity. The fixed bytes are marked both mapped and taken, so no later step
    // moves them or gives their places away; that leaves 0x03 to 0xE4, 226 lead bytes, to
    // distribute.
    for (int32_t b = 0; b < 256; ++b) {
        bool fixed = b <= 0x02 || b >= 0xE5;
        mapped[b] = taken[b] = fixed;
        table[b] = (uint8_t)b;
    }
    // The special groups come first in their own order unless the list places them.
    bool groupListed[kGroupLimit - kGroupFirst] = {};
    // -1 means that OTHERS is not in the list; otherwise this is its index, which splits the list
    // into a bottom and a top part.
    int32_t othersAt = -1;
    bool ok = true;
    for (int32_t i = 0; i < coll->reorderCodesLength && ok; ++i) {
        int32_t code = coll->reorderCodes[i];
        if (code >= kGroupFirst && code < kGroupLimit) groupListed[code - kGroupFirst] = true;
        // A second OTHERS would make the split ambiguous, and DEFAULT can't be mixed with other
        // codes, so both end the scan with an error.
        if (code == COLL_REORDER_CODE_OTHERS) {
            if (othersAt >= 0) ok = false;
            othersAt = i;
        } else if (code == COLL_REORDER_CODE_DEFAULT) {
            ok = false;
        }
    }
    // The lowest target that isn't fixed. The same counter runs on through the groups and the
    // bottom codes, so the listed codes start right after the unlisted groups.
    int32_t next = 0x03;
    for (int32_t g = kGroupFirst; g < kGroupLimit && ok; ++g) {
        if (!groupListed[g - kGroupFirst]) ok = placeCode(coll, g, false, table, mapped, taken, &next);
    }
    // Without OTHERS the whole list is placed from the bottom. With a list of A, OTHERS, B, only A
    // is placed here, B is placed down from 0xE4 below, and everything unlisted ends up between
    // them.
    int32_t bottomEnd = othersAt >= 0 ? othersAt : coll->reorderCodesLength;
    for (int32_t i = 0; i < bottomEnd && ok; ++i) {
        ok = placeCode(coll, coll->reorderCodes[i], false, table, mapped, taken, &next);
    }
    if (othersAt >= 0) {
        // From the top down: the last code ends highest, so the list keeps its order.
        int32_t top = 0xE4;
        for (int32_t i = coll->reorderCodesLength - 1; i > othersAt && ok; --i) {
            ok = placeCode(coll, coll->reorderCodes[i], true, table, mapped, taken, &top);
        }
    }
    // The table may be half filled at this point, so it is discarded together with the codes.
    // After an error the collator has no reordering at all; the earlier one is not brought back.
    if (!ok) {
        removePermutation(coll);
        freeReorderCodes(coll);
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // The remaining leads are visited in ascending order and each takes the lowest free target, so
    // they keep their relative order. If, of leads 0x03 to 0x05, only 0x05 was placed, at 0x03,
    // then 0x03 goes to 0x04 and 0x04 to 0x05. No target is given out twice, so the table is a
    // true permutation.
    int32_t lowest = 0;
    for (int32_t lead = 0; lead < 256; ++lead) {
        if (mapped[lead]) continue;
        while (lowest < 256 && taken[lowest]) ++lowest;
        // 256 lead bytes and 256 targets: every unmapped lead has a free target left.
        table[lead] = (uint8_t)lowest;
        taken[lowest] = true;
        mapped[lead] = true;
    }
}

// Stores a private copy of the codes and lets ucol_buildPermutationTable check them, so the caller
// keeps its array. A length of 0 removes the reordering, and null is accepted as the array only
// then.
ORV_CAPI void ucol_setReorderCodes(UCollator* coll, const int32_t* reorderCodes, int32_t reorderCodesLength,
                                   UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return;
    if (reorderCodesLength < 0 || (reorderCodes == nullptr && reorderCodesLength > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    freeReorderCodes(coll);
    if (reorderCodesLength == 0) {
        removePermutation(coll);
    } else {
        int32_t* copy = (int32_t*)uprv_malloc(sizeof(int32_t) * (size_t)reorderCodesLength);
        if (copy == nullptr) {
            removePermutation(coll);
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        memcpy(copy, reorderCodes, sizeof(int32_t) * (size_t)reorderCodesLength);
        coll->reorderCodes = copy;
        coll->reorderCodesLength = reorderCodesLength;
        coll->freeReorderCodesOnClose = TRUE;
        ucol_buildPermutationTable(coll, status);
    }
    // Set even when building the table failed, because a failure changes the order too, by
    // removing the reordering. The internal state is brought up to date only on success.
    coll->latinOneRegenTable = TRUE;
    if (U_SUCCESS(*status)) ucol_updateInternalState(coll, status);
}

ORV_CAPI int32_t ucol_getReorderCodes(const UCollator* coll, int32_t* dest, int32_t destCapacity,
                                      UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (coll == nullptr || destCapacity < 0 || (dest == nullptr && destCapacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    int32_t n = coll->reorderCodesLength;
    // A capacity of 0 with a null dest asks for the size: the needed length is returned along with
    // the overflow error. Nothing is copied unless the whole list fits.
    if (n > destCapacity) {
        *status = U_ERR_BUFFER_OVERFLOW;
        return n;
    }
    if (n > 0) memcpy(dest, coll->reorderCodes, sizeof(int32_t) * (size_t)n);
    return n;
}

ORV_CAPI int32_t ucol_getEquivalentReorderCodes(int32_t reorderCode, int32_t* dest, int32_t destCapacity,
                                                UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Answers from the root collator, so the result is the same whatever tailoring the caller
    // works with. Two codes are equivalent here when they share a lead byte, which means they
    // can't be moved apart.
    const UCollator* root = ucol_initUCA(status);
    if (U_FAILURE(*status)) return 0;
    uint16_t leads[kMaxLeadBytes];
    int32_t nLeads = ucol_getLeadBytesForReorderCode(root, reorderCode, leads, kMaxLeadBytes);
    // Codes are small (scripts below 256, groups 0x1000-0x1004): collect them in a sorted
    // array without duplicates.
    int32_t found[512];
    int32_t count = 0;
    for (int32_t i = 0; i < nLeads; ++i) {
        int16_t codes[512];
        int32_t n = ucol_getReorderCodesForLeadByte(root, leads[i], codes, 512);
        for (int32_t k = 0; k < n; ++k) {
            int32_t c = codes[k];
            int32_t at = 0;
            while (at < count && found[at] < c) ++at;
            // A code that owns several of these lead bytes turns up once for each of them; only
            // the first is kept.
            if (at < count && found[at] == c) continue;
            if (count == 512) break;
            // Shifts the larger codes up by one to keep the array sorted. The test for a full
            // array has to come first, or the move would write past its end.
            memmove(found + at + 1, found + at, sizeof(int32_t) * (size_t)(count - at));
            found[at] = c;
            ++count;
        }
    }
    if (count > destCapacity) {
        *status = U_ERR_BUFFER_OVERFLOW;
        return count;
    }
    if (count > 0) memcpy(dest, found, sizeof(int32_t) * (size_t)count);
    return count;
}

/* ---- attributes ------------------------------------------------------------------------------ */

ORV_CAPI UColAttributeValue ucol_getAttributeOrDefault(const UCollator* coll, UColAttribute attr,
                                                       UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return COLL_DEFAULT;
    UBool isDefault;
    switch (attr) {
        case COLL_FRENCH_SECONDARY: isDefault = coll->frenchCollationisDefault; break;
        case COLL_ALTERNATE_HANDLING: isDefault = coll->alternateHandlingisDefault; break;
        case COLL_CASE_FIRST: isDefault = coll->caseFirstisDefault; break;
        case COLL_CASE_LEVEL: isDefault = coll->caseLevelisDefault; break;
        case COLL_NORMALIZATION_MODE: isDefault = coll->normalizationModeisDefault; break;
        case COLL_STRENGTH: isDefault = coll->strengthisDefault; break;
        case COLL_HIRAGANA_QUATERNARY: isDefault = coll->hiraQisDefault; break;
        case COLL_NUMERIC_COLLATION: isDefault = coll->numericCollationisDefault; break;
        default: *status = U_ERR_ILLEGAL_ARGUMENT; return COLL_DEFAULT;
    }
    // Returns COLL_DEFAULT instead of the value in force, so a caller can tell an attribute left
    // alone from one set explicitly; ucol_getAttribute alone doesn't show that difference.
    return isDefault ? COLL_DEFAULT : ucol_getAttribute(coll, attr, status);
}

ORV_CAPI UCollationStrength ucol_getStrength(const UCollator* coll) {
    UErrorCode status = U_OK;
    return ucol_getAttribute(coll, COLL_STRENGTH, &status);
}

// An error, such as a strength that ucol_setAttribute refuses, stays in the local status and the
// caller isn't told. Code that needs to know should call ucol_setAttribute itself.
ORV_CAPI void ucol_setStrength(UCollator* coll, UCollationStrength strength) {
    UErrorCode status = U_OK;
    ucol_setAttribute(coll, COLL_STRENGTH, strength, &status);
}

/* ---- variable top ---------------------------------------------------------------------------- */

namespace {

// True when the iteration has read all of its text (buffered CEs aside).
bool textConsumed(const collIterate& s) {
    // While the iteration reads from the normalization buffer, pos points into that buffer and not
    // into the text. Both have to be finished: the buffer, whose last unit is not counted, and the
    // text at fcdPosition. Whether the text has a length or ends with a zero is then taken from
    // origFlags.
    if ((s.flags & UCOL_ITER_INNORMBUF) != 0) {
        if (s.pos < s.writableBuffer.getBuffer() + s.writableBuffer.length() - 1) return false;
        return (s.origFlags & UCOL_ITER_HASLEN) != 0 ? s.fcdPosition >= s.endp : *s.fcdPosition == 0;
    }
    return (s.flags & UCOL_ITER_HASLEN) != 0 ? s.pos >= s.endp : *s.pos == 0;
}

}  // namespace

// Takes the variable top from the primary of a string's first collation element. The string has to
// be used up by that element, so a contraction is accepted but two independent characters are not.
ORV_CAPI uint32_t ucol_setVariableTop(UCollator* coll, const UChar* varTop, int32_t len, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return 0;
    if (varTop == nullptr && len != 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Only -1 means a zero-terminated string; other negative lengths and empty strings are refused
    // next. A null varTop with -1 was already turned away above, so u_strlen never gets null.
    if (len == -1) len = u_strlen(varTop);
    if (len <= 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    collIterate s;
    uprv_init_collIterate(coll, varTop, len, &s, status);
    uint32_t ce = ucol_getNextCE(coll, &s, status);
    if (U_FAILURE(*status)) return 0;
    // Text left over after the first element means that the string is more than one unit of the
    // collation order, and its first element would not stand for all of it.
    if (ce == UCOL_NO_MORE_CES || !textConsumed(s)) {
        *status = U_ERR_CE_NOT_FOUND;
        return 0;
    }
    uint32_t next = ucol_getNextCE(coll, &s, status);
    if (U_FAILURE(*status)) return 0;
    // variableTopValue has room for 16 bits of primary. A continuation that carries primary bits
    // means the primary is longer than that, and cutting it would put the boundary in the wrong
    // place.
    if (isContinuation(next) && (next & UCOL_PRIMARYMASK) != 0) {
        *status = U_ERR_PRIMARY_TOO_LONG;
        return 0;
    }
    // Keeps the upper half: an element 0x2A100505 gives 0x2A10. The default flag is cleared only
    // when the value really changes, so setting the current value again leaves it as it was.
    uint32_t top = ce >> 16;
    if (coll->variableTopValue != top) {
        coll->variableTopValue = top;
        coll->variableTopValueisDefault = FALSE;
    }
    return ce & UCOL_PRIMARYMASK;
}

ORV_CAPI uint32_t ucol_getVariableTop(const UCollator* coll, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return 0;
    // Shifted back to the position of a primary within an element, so a stored 0x2A10 is returned
    // as 0x2A100000, the form that ucol_restoreVariableTop takes.
    return coll->variableTopValue << 16;
}

ORV_CAPI void ucol_restoreVariableTop(UCollator* coll, const uint32_t varTop, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return;
    // The lower 16 bits are ignored. No text is iterated here, so a saved value can be put back
    // without the string it came from.
    uint32_t top = varTop >> 16;
    if (coll->variableTopValue != top) {
        coll->variableTopValue = top;
        coll->variableTopValueisDefault = FALSE;
    }
}

/* ---- rules, locales, versions ---------------------------------------------------------------- */

ORV_CAPI const UChar* ucol_getRules(const UCollator* coll, int32_t* length) {
    // The returned text remains the collator's or is the static empty string, so callers must not
    // free it.
    if (coll == nullptr || coll->rules == nullptr) {
        if (length != nullptr) *length = 0;
        return kNoRules;
    }
    if (length != nullptr) *length = coll->rulesLength;
    return coll->rules;
}

ORV_CAPI int32_t ucol_getRulesEx(const UCollator* coll, UColRuleOption delta, UChar* buffer, int32_t bufferLen) {
    UErrorCode status = U_OK;
    if (coll == nullptr || bufferLen < 0 || (buffer == nullptr && bufferLen > 0)) return 0;
    int32_t tailoringLength = 0;
    const UChar* tailoring = ucol_getRules(coll, &tailoringLength);
    const UChar* root = nullptr;
    int32_t rootLength = 0;
    if (delta == COLL_FULL_RULES && coll->ucaRules != nullptr) {
        root = coll->ucaRules;
        rootLength = u_strlen(root);
    }
    // The full length, root rules first and then the tailoring, is returned even if the buffer is
    // too small. With 6 root units, 8 tailoring units and a buffer of 10, n is 6, m is 4 and the
    // result is 14.
    int32_t total = rootLength + tailoringLength;
    if (buffer != nullptr && bufferLen > 0) {
        int32_t n = rootLength < bufferLen ? rootLength : bufferLen;
        if (n > 0) u_memcpy(buffer, root, n);
        int32_t m = tailoringLength < bufferLen - n ? tailoringLength : bufferLen - n;
        if (m > 0) u_memcpy(buffer + n, tailoring, m);
    }
    // Adds the terminating zero only if there is room for it. The status is local, so a caller
    // detects cut-off text only by a result greater than bufferLen.
    return u_terminateUChars(buffer, bufferLen, total, &status);
}

ORV_CAPI const char* ucol_getLocaleByType(const UCollator* coll, ULocDataLocaleType type, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (coll == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // The strings still belong to the record: ucol_setReqValidLocales frees them, so a caller that
    // needs one for longer has to copy it. They are null in a fresh safe clone.
    switch (type) {
        case ULOC_ACTUAL_LOCALE: return coll->actualLocale;
        case ULOC_VALID_LOCALE: return coll->validLocale;
        case ULOC_REQUESTED_LOCALE: return coll->requestedLocale;
        default: *status = U_ERR_ILLEGAL_ARGUMENT; return nullptr;
    }
}

ORV_CAPI const char* ucol_getLocale(const UCollator* coll, ULocDataLocaleType type, UErrorCode* status) {
    return ucol_getLocaleByType(coll, type, status);
}

ORV_CAPI void ucol_setReqValidLocales(UCollator* coll, char* requestedLocaleToAdopt, char* validLocaleToAdopt,
                                      char* actualLocaleToAdopt) {
    // Ownership passes to this call in every case, so without a collator the strings are freed
    // here; otherwise they would leak.
    if (coll == nullptr) {
        uprv_free(requestedLocaleToAdopt);
        uprv_free(validLocaleToAdopt);
        uprv_free(actualLocaleToAdopt);
        return;
    }
    uprv_free(coll->requestedLocale);
    uprv_free(coll->validLocale);
    uprv_free(coll->actualLocale);
    coll->requestedLocale = requestedLocaleToAdopt;
    coll->validLocale = validLocaleToAdopt;
    coll->actualLocale = actualLocaleToAdopt;
}

ORV_CAPI void ucol_getVersion(const UCollator* coll, UVersionInfo info) {
    if (coll == nullptr || info == nullptr) return;
    uint8_t builder = UCOL_BUILDER_VERSION;
    // The builder version is split over two bytes: everything above its two lowest bits goes here,
    // and those two bits go to the top of info[1]. A builder version of 9 would give 58 here and
    // 0x40 in the next byte.
    info[0] = (uint8_t)((7 << 3) | (builder >> 2));
    info[1] = (uint8_t)((builder << 6) & 0xFF);
    info[2] = coll->dataVersion[1];
    if (coll->UCA != nullptr) {
        const uint8_t* root = coll->UCA->image->rootVersion;
        // Packs the root's first two version numbers into one byte, the second in the low three
        // bits: 6 and 2 give 50. A different root therefore shows in the version of each collator
        // built on it.
        info[3] = (uint8_t)((root[0] << 3) | (root[1] & 7));
    } else {
        info[3] = 0;
    }
}

ORV_CAPI void ucol_getUCAVersion(const UCollator* coll, UVersionInfo info) {
    if (coll == nullptr || info == nullptr || coll->UCA == nullptr) return;
    memcpy(info, coll->UCA->image->rootVersion, sizeof(UVersionInfo));
}

ORV_CAPI UBool ucol_isTailored(const UCollator* coll, const UChar u, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return FALSE;
    // The root itself, and collators that only change options over the root's tables.
    if (coll->UCA == nullptr || coll->image == coll->UCA->image) return FALSE;
    // Latin-1 characters have a direct table in both collators, so comparing the two entries is
    // enough.
    if (u < 0x100) return coll->latinOneMapping[u] != coll->UCA->latinOneMapping[u];
    uint32_t ce = UTRIE_GET32_FROM_LEAD(&coll->mapping, u);
    if (isContractionCE(ce) && coll->contractionIndex != nullptr) {
        // Contraction offsets count 16-bit units from the start of the image, while
        // contractionIndexOffset counts bytes. With an offset of 0x200 bytes, first is 0x100, and
        // a contraction at 0x105 has index 5 in contractionCEs.
        uint32_t first = coll->image->contractionIndexOffset / 2;
        uint32_t at = getContractOffset(ce);
        // at < first must be tested before the subtraction, which is unsigned and would wrap to a
        // huge index.
        if (at < first || at - first >= coll->image->contractionSize) {
            *status = U_ERR_INVALID_FORMAT;
            return FALSE;
        }
        ce = coll->contractionCEs[at - first];
    }
    // UCOL_NOT_FOUND in a tailoring's table means that it has no element of its own for the
    // character and leaves it to the root.
    return ce != UCOL_NOT_FOUND;
}

ORV_CAPI uint8_t* ucol_cloneRuleData(const UCollator* coll, int32_t* length, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (coll == nullptr || length == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // The first call only measures, so its overflow error is expected. A status of its own keeps
    // that error out of the caller's status, where it would make the second call fail. The caller
    // frees the result with uprv_free.
    UErrorCode sizeStatus = U_OK;
    int32_t size = ucol_cloneBinary(coll, nullptr, 0, &sizeStatus);
    if (sizeStatus != U_ERR_BUFFER_OVERFLOW && U_FAILURE(sizeStatus)) {
        *status = sizeStatus;
        return nullptr;
    }
    uint8_t* image = (uint8_t*)uprv_malloc((size_t)size);
    if (image == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    ucol_cloneBinary(coll, image, size, status);
    if (U_FAILURE(*status)) {
        uprv_free(image);
        return nullptr;
    }
    *length = size;
    return image;
}

/* ---- safe clone ------------------------------------------------------------------------------ */

namespace {

// Rounded up to a multiple of 8, so that what follows the record starts aligned: a record of 1001
// bytes would take 1008.
constexpr int32_t kObjectSize = (int32_t)((sizeof(UCollator) + 7) & ~(size_t)7);

// Has to count the same parts, under the same conditions, as ucol_safeClone copies; a part missing
// here would be written past the end of the block. Three reorder codes with a table add 12 + 256
// bytes, and an owned rule text of 10 units adds 22, its terminator included.
int32_t cloneSize(const UCollator* coll) {
    int32_t size = kObjectSize;
    if (coll->freeOptionsOnClose) size += UCOL_OPTIONS_SIZE;
    size += 4 * (coll->defaultReorderCodesLength + coll->reorderCodesLength);
    if (coll->leadBytePermutationTable != nullptr) size += 256;
    if (coll->freeRulesOnClose && coll->rules != nullptr) size += 2 * (coll->rulesLength + 1);
    return size;
}

}  // namespace

ORV_CAPI UCollator* ucol_safeClone(const UCollator* coll, void* stackBuffer, int32_t* pBufferSize,
                                   UErrorCode* status) {
    if (!SafeClone::checkArguments(coll, stackBuffer, pBufferSize, status)) return nullptr;
    int32_t needed = cloneSize(coll);
    // Without a buffer there is nothing to size: the clone goes to the heap.
    int32_t* sizeArg = stackBuffer != nullptr ? pBufferSize : nullptr;
    SafeCloneMemory placed = SafeClone::place(stackBuffer, sizeArg, needed, status);
    if (placed.memory == nullptr) return nullptr;
    uint8_t* block = (uint8_t*)placed.memory;
    memset(block, 0, (size_t)needed);

    UCollator* clone = (UCollator*)block;
    bool copiedRecord = false;
    if (coll->freeImageOnClose) {
        // An owned image is copied and read again, since the record points into it.
        int32_t length = 0;
        uint8_t* ownImage = ucol_cloneRuleData(coll, &length, status);
        UErrorCode local = U_OK;
        // The record's pointers are set up for the new image, and the root is shared with the
        // source.
        if (ownImage != nullptr) ucol_initCollator((const UCATableHeader*)ownImage, clone, coll->UCA, &local);
        if (ownImage == nullptr || U_FAILURE(local)) {
            uprv_free(ownImage);
            SafeClone::release(block, placed.allocated);
            // If copying the image failed, status already holds that error and is kept. Only a
            // success or the allocation notice is replaced by the error from reading the image.
            if (U_SUCCESS(*status) || *status == U_WARN_SAFECLONE_ALLOCATED) *status = local;
            return nullptr;
        }
        clone->freeImageOnClose = TRUE;
    } else {
        // A borrowed image (the data's, the root's) is shared: the source's view of it, already
        // checked, is copied as it is.
        memcpy(clone, coll, sizeof(UCollator));
        clone->freeImageOnClose = FALSE;
        copiedRecord = true;
    }
    // The record may be a plain copy of the source's, flags and pointers included. They are reset
    // before anything else happens, since closing the clone would otherwise free memory that the
    // source still uses.
    clone->freeOnClose = placed.allocated;
    clone->freeOptionsOnClose = FALSE;
    clone->freeRulesOnClose = FALSE;
    clone->freeDefaultReorderCodesOnClose = FALSE;
    clone->freeReorderCodesOnClose = FALSE;
    clone->freeLeadBytePermutationTableOnClose = FALSE;
    // These strings are owned by the source and have no place in the block, so the clone starts
    // without locales until ucol_setReqValidLocales gives it some.
    clone->actualLocale = clone->validLocale = clone->requestedLocale = nullptr;
    clone->latinOneCEs = nullptr;
    clone->latinOneTableLen = 0;
    clone->latinOneUse = FALSE;
    clone->latinOneFailed = FALSE;
    clone->defaultReorderCodes = clone->reorderCodes = nullptr;
    clone->defaultReorderCodesLength = clone->reorderCodesLength = 0;
    clone->leadBytePermutationTable = nullptr;
    clone->hasRealData = coll->hasRealData;
    memcpy(clone->dataVersion, coll->dataVersion, sizeof(UVersionInfo));

    // Walks through the block in the order in which cloneSize counted it. The 4-byte codes come
    // before the byte table and the 2-byte rule text, so the casts below stay aligned.
    uint8_t* extra = block + kObjectSize;
    if (coll->freeOptionsOnClose) {
        memcpy(extra, coll->options, UCOL_OPTIONS_SIZE);
        clone->options = (const UColOptionSet*)extra;
        extra += UCOL_OPTIONS_SIZE;
    } else {
        // Borrowed options are shared, so whatever holds them has to outlive the clone as well as
        // the source.
        clone->options = coll->options;
    }
    if (coll->defaultReorderCodesLength > 0) {
        memcpy(extra, coll->defaultReorderCodes, 4 * (size_t)coll->defaultReorderCodesLength);
        clone->defaultReorderCodes = (int32_t*)extra;
        clone->defaultReorderCodesLength = coll->defaultReorderCodesLength;
        extra += 4 * coll->defaultReorderCodesLength;
    }
    if (coll->reorderCodesLength > 0) {
        memcpy(extra, coll->reorderCodes, 4 * (size_t)coll->reorderCodesLength);
        clone->reorderCodes = (int32_t*)extra;
        clone->reorderCodesLength = coll->reorderCodesLength;
        extra += 4 * coll->reorderCodesLength;
    }
    if (coll->leadBytePermutationTable != nullptr) {
        memcpy(extra, coll->leadBytePermutationTable, 256);
        clone->leadBytePermutationTable = extra;
        extra += 256;
    }
    if (coll->freeRulesOnClose && coll->rules != nullptr) {
        memcpy(extra, coll->rules, 2 * (size_t)coll->rulesLength);
        ((UChar*)extra)[coll->rulesLength] = 0;
        clone->rules = (const UChar*)extra;
    } else {
        clone->rules = coll->rules;
    }
    clone->rulesLength = coll->rulesLength;
    clone->ucaRules = coll->ucaRules;

    // These settings matter when the record was read from its own image, which knows nothing of
    // changes made to the source since it was opened. The default flags go along, so
    // ucol_getAttributeOrDefault gives the same answers for both.
    clone->variableTopValue = coll->variableTopValue;
    clone->variableTopValueisDefault = coll->variableTopValueisDefault;
    clone->frenchCollation = coll->frenchCollation;
    clone->frenchCollationisDefault = coll->frenchCollationisDefault;
    clone->alternateHandling = coll->alternateHandling;
    clone->alternateHandlingisDefault = coll->alternateHandlingisDefault;
    clone->caseFirst = coll->caseFirst;
    clone->caseFirstisDefault = coll->caseFirstisDefault;
    clone->caseLevel = coll->caseLevel;
    clone->caseLevelisDefault = coll->caseLevelisDefault;
    clone->normalizationMode = coll->normalizationMode;
    clone->normalizationModeisDefault = coll->normalizationModeisDefault;
    clone->strength = coll->strength;
    clone->strengthisDefault = coll->strengthisDefault;
    clone->hiraQ = coll->hiraQ;
    clone->hiraQisDefault = coll->hiraQisDefault;
    clone->numericCollation = coll->numericCollation;
    clone->numericCollationisDefault = coll->numericCollationisDefault;
    if (copiedRecord) {
        // Same attributes, same derived state: the Latin-1 table is copied rather than built
        // again (which costs far more than the rest of the clone).
        if (coll->latinOneCEs != nullptr) {
            size_t bytes = sizeof(uint32_t) * (3 + UCOL_LATIN_ONE_CES_PER_UNIT) * (size_t)coll->latinOneTableLen;
            // This table is a heap block of its own, outside the clone's block. If the allocation
            // fails the clone is still returned without an error: latinOneUse stays FALSE from the
            // reset above.
            clone->latinOneCEs = (uint32_t*)uprv_malloc(bytes);
            if (clone->latinOneCEs != nullptr) {
                memcpy(clone->latinOneCEs, coll->latinOneCEs, bytes);
                clone->latinOneTableLen = coll->latinOneTableLen;
                clone->latinOneUse = coll->latinOneUse;
                clone->latinOneRegenTable = coll->latinOneRegenTable;
                clone->latinOneFailed = coll->latinOneFailed;
            }
        }
        return clone;
    }
    // The attributes have just been set directly, so the state derived from them has to be
    // computed now, after the last assignment.
    clone->latinOneRegenTable = TRUE;
    ucol_updateInternalState(clone, status);
    return clone;
}

/* ---- equality -------------------------------------------------------------------------------- */

// Two collators are equal when they order every text alike: the same attributes and reordering,
// and either the same rule text or the same tables (the same image, or images with the same
// bytes). Comparing tables rather than re-reading both rule texts also settles rules that differ
// only in spelling.
ORV_CAPI UBool ucol_equals(const UCollator* source, const UCollator* target) {
    if (source == target) return TRUE;
    if (source == nullptr || target == nullptr) return FALSE;
    for (int32_t a = 0; a < COLL_ATTRIBUTE_COUNT; ++a) {
        UErrorCode s = U_OK, t = U_OK;
        // Compares the values in force, not the default flags: a strength set explicitly to its
        // default equals one never set.
        if (ucol_getAttribute(source, (UColAttribute)a, &s) != ucol_getAttribute(target, (UColAttribute)a, &t)) {
            return FALSE;
        }
    }
    if (source->variableTopValue != target->variableTopValue) return FALSE;
    // Compares the lists and not the permutation tables, so two different lists that lead to the
    // same table count as unequal. A list taken over through DEFAULT equals the same list given
    // explicitly, as both are stored as plain codes.
    if (source->reorderCodesLength != target->reorderCodesLength ||
        (source->reorderCodesLength > 0 &&
         memcmp(source->reorderCodes, target->reorderCodes, 4 * (size_t)source->reorderCodesLength) != 0)) {
        return FALSE;
    }
    int32_t sLength = 0, tLength = 0;
    const UChar* sRules = ucol_getRules(source, &sLength);
    const UChar* tRules = ucol_getRules(target, &tLength);
    // The same rule text gives the same order only on top of the same root, hence the test of UCA
    // along with it.
    if (sLength == tLength && u_memcmp(sRules, tRules, sLength) == 0 && source->UCA == target->UCA) return TRUE;
    if (source->UCA != target->UCA) return FALSE;
    if (source->image == target->image) return TRUE;
    if (!source->hasRealData || !target->hasRealData) return FALSE;
    // The sizes are compared first, so memcmp reads no further than the end of either image.
    return source->image->size == target->image->size &&
           memcmp(source->image, target->image, (size_t)source->image->size) == 0;
}
