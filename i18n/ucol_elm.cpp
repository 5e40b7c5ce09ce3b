// The working table of collation table construction (see ucol_elm.h).
//
// Mappings go into a build trie keyed by code point. A mapping of several CEs goes into the
// expansion area (or becomes one long-primary CE when it is a three-byte primary with common
// secondary and tertiary); multi-unit strings and prefixes are threaded through contraction
// and prefix blocks (ucol_cnt.h) hanging off the trie value of their first unit. Every unit that
// continues a contraction or a prefix is marked unsafe, and every unit that ends one is marked
// as a contraction end, so that iterators and comparisons know where text may not be split.
// Contractions are added in every canonically equivalent spelling that is in FCD order, and
// units that carry combining classes are unsafe.
//
// Canonical closure works on an assembled copy of the table: every precomposed character
// that the copy orders differently from its decomposition gets the decomposition's CEs, and
// the tail closure adds the composed forms of tailored strings that end with a mark (a base
// letter tailored with a mark, composed with another mark of lower class, must follow it).
#include "ucol_elm.h"

#include <algorithm>
#include <vector>

#include <string.h>

#include "caniter.h"
#include "ucol_tok.h"
#include "cmemory.h"
#include "normlzr.h"
#include "unorm.h"
#include "uchar.h"
#include "ustring.h"
#include "utf16.h"

namespace {

// Starting capacities, in entries; the expansion list and the tables of final CEs double when they
// fill up. kMaxTrieData is a ceiling instead: utrie_open gets it as the maximum data length of the
// build trie.
constexpr int32_t kInitialExpansions = 1024;
constexpr int32_t kInitialMaxExpansions = 1024;
constexpr int32_t kMaxTrieData = 0x40000;
/** The header and options block, counted in 32-bit units: expansion offsets count from the image start. */
constexpr uint32_t kExpansionBase = UCOL_OPTIONS_IMAGE_SIZE / 4;

// The conjoining jamo that make up modern Hangul syllables: 19 leading consonants, 21 vowels and
// 27 trailing consonants. The older jamo between and after these ranges are left out.
inline bool isJamo(UChar c) {
    return (c >= 0x1100 && c <= 0x1112) || (c >= 0x1161 && c <= 0x1175) || (c >= 0x11A8 && c <= 0x11C2);
}

// Bit 0 is the lowest bit of byte 0. For U+0301 the bit number is 769, so byte 96 gets the mask
// 0x02.
inline void setBit(uint8_t* table, uint32_t bit) { table[bit >> 3] |= (uint8_t)(1 << (bit & 7)); }

// Units below 0x2100 have a bit of their own. Higher ones are folded by the mask onto bits from
// 256 upwards, so one bit may stand for several units. A reader of the table has to take a set bit
// as "possibly unsafe", while a clear bit is definite.
void markUnsafe(uint8_t* table, UChar c) {
    if (c < 0x2100) {
        setBit(table, c);
    } else if (c < 0xD800 || c > 0xF8FF) {  // surrogates and private use count as unsafe anyway
        setBit(table, (uint32_t)(c & UCOL_UNSAFECP_TABLE_MASK) + 256);
    }
}

// Uses the same bit layout as markUnsafe, so both tables can be read with the same folding, but it
// does not skip surrogates and private use units.
void markContractionEnd(uint8_t* table, UChar c) {
    setBit(table, c < 0x2100 ? c : (uint32_t)(c & UCOL_UNSAFECP_TABLE_MASK) + 256);
}

// Appends a CE to the expansion area; returns its index, or -1.
int32_t addExpansion(ExpansionTable* e, uint32_t ce, UErrorCode* status) {
    // With a failure already in status the list stays untouched, which lets callers add several
    // CEs in a loop and check once at the end.
    if (U_FAILURE(*status)) return -1;
    if (e->position == e->size) {
        int32_t size = e->size * 2;
        // The result goes into a separate variable because a failed realloc leaves the old block
        // allocated: e->CEs must keep pointing at it so that closing the table can free it.
        uint32_t* bigger = (uint32_t*)uprv_realloc(e->CEs, sizeof(uint32_t) * (size_t)size);
        if (bigger == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return -1;
        }
        e->CEs = bigger;
        e->size = size;
    }
    e->CEs[e->position] = ce;
    return e->position++;
}

// Records that an expansion of `size` CEs ends with `endCE`.
void setMaxExpansion(uint32_t endCE, uint8_t size, MaxExpansionTable* m, UErrorCode* status) {
    // The table holds one entry per final CE, with the longest expansion seen for it. Recording
    // size 2 and then 3 for the same CE leaves 3, and a later 2 changes nothing. The binary search
    // depends on the ascending order, so entries may be added only through the insertion below or,
    // as at table creation, from a list that is already sorted.
    if (U_FAILURE(*status)) return;
    // Entries stand at 1..position, ascending; find the first that is not smaller.
    int32_t lo = 1, hi = m->position + 1;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        if (m->endExpansionCE[mid] < endCE) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo <= m->position && m->endExpansionCE[lo] == endCE) {
        if (m->expansionCESize[lo] < size) m->expansionCESize[lo] = size;
        return;
    }
    // Slot 0 is not a real entry, so the new last entry lands at position + 1 and that index must
    // lie inside the arrays. With size 1024 the table grows when position is 1023.
    if (m->position + 1 >= m->size) {
        int32_t bigger = m->size * 2;
        uint32_t* ces = (uint32_t*)uprv_realloc(m->endExpansionCE, sizeof(uint32_t) * (size_t)bigger);
        if (ces == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        // The pointer is stored before the second realloc is tried: the first may have moved the
        // block, and the old address is then gone. The size is raised last, when both arrays have
        // the new room, so a failure in between leaves a table that is still consistent.
        m->endExpansionCE = ces;
        uint8_t* sizes = (uint8_t*)uprv_realloc(m->expansionCESize, (size_t)bigger);
        if (sizes == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        m->expansionCESize = sizes;
        m->size = bigger;
    }
    // Moves the entries from lo to position up by one slot in both arrays, which have to stay
    // parallel. When the new CE is the largest, lo is position + 1 and nothing moves.
    int32_t move = m->position + 1 - lo;
    memmove(m->endExpansionCE + lo + 1, m->endExpansionCE + lo, sizeof(uint32_t) * (size_t)move);
    memmove(m->expansionCESize + lo + 1, m->expansionCESize + lo, (size_t)move);
    m->endExpansionCE[lo] = endCE;
    m->expansionCESize[lo] = size;
    ++m->position;
}

// The jamo expansion record: the longest expansions of each jamo kind, and the final CEs of
// vowel and trailing consonant expansions.
void setMaxJamoExpansion(UChar ch, uint32_t endCE, uint8_t size, MaxJamoExpansionTable* m, UErrorCode* status) {
    // Leading consonants add just their length, because an L never ends a syllable; vowels and
    // trailing consonants also leave their final CE. The entries are in order of arrival and
    // searched linearly, and assembly later merges them into the sorted table with sizes worked
    // out from the three maxima.
    if (U_FAILURE(*status)) return;
    bool isV = true;
    if (ch >= 0x1100 && ch <= 0x1112) {
        if (m->maxLSize < size) m->maxLSize = size;
        return;
    }
    if (ch >= 0x1161 && ch <= 0x1175) {
        if (m->maxVSize < size) m->maxVSize = size;
    } else if (ch >= 0x11A8 && ch <= 0x11C2) {
        isV = false;
        if (m->maxTSize < size) m->maxTSize = size;
    }
    // A final CE is kept once, with the vowel or trailing flag of the jamo that brought it first.
    // Its size needs no update here, since the maxima above carry it.
    for (int32_t i = 0; i < m->position; ++i) {
        if (m->endExpansionCE[i] == endCE) return;
    }
    if (m->position + 1 >= m->size) {
        int32_t bigger = m->size * 2;
        uint32_t* ces = (uint32_t*)uprv_realloc(m->endExpansionCE, sizeof(uint32_t) * (size_t)bigger);
        if (ces == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        m->endExpansionCE = ces;
        UBool* flags = (UBool*)uprv_realloc(m->isV, sizeof(UBool) * (size_t)bigger);
        if (flags == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        m->isV = flags;
        m->size = bigger;
    }
    m->endExpansionCE[m->position] = endCE;
    m->isV[m->position] = isV;
    ++m->position;
}

// Builds the chain of blocks for the element's characters from the unit already placed on,
// starting from `existingCE` (the CE that the sequence so far maps to).
uint32_t processContraction(CntTable* contractions, UCAElements* element, uint32_t existingCE, UErrorCode* status) {
    // On entry cPoints[0] is a unit that the caller is placing and cSize counts it. The return
    // value is the CE to store for that unit: the mapping CE if the string ends there, otherwise a
    // block for what follows. Adding "abc" when "a" has a plain CE gives a block for "a" with the
    // entries 0 = CE of "a", b = second block, 0xFFFF = CE of "a"; the second block holds 0 = not
    // found, c = mapCE, 0xFFFF = not found.
    if (U_FAILURE(*status)) return UCOL_NOT_FOUND;
    // Only a block of the kind now being built may be extended. While contractions are added, a
    // prefix block counts as an ordinary CE: it becomes the own CE of a new contraction block and
    // is not itself changed.
    bool isBlock = isCntTableElement(existingCE) && getCETag(existingCE) == contractions->currentTag;
    if (element->cSize == 1) {
        if (isBlock) {
            // The string ends where longer ones already continue. Entry 0 and the closing 0xFFFF
            // entry both hold the CE for the string so far, so they are replaced together and the
            // longer strings stay reachable.
            uprv_cnttab_changeContraction(contractions, existingCE, 0, element->mapCE, status);
            uprv_cnttab_changeContraction(contractions, existingCE, 0xFFFF, element->mapCE, status);
            return existingCE;
        }
        return element->mapCE;
    }
    ++element->cPoints;
    --element->cSize;
    if (!isBlock) {
        // The entries are appended in the order 0, unit, 0xFFFF, which gives the block its shape:
        // the CE for the string so far at the start, the CE for "no continuation matches" at the
        // end. The recursive call may open further blocks in between, so the number of this block
        // is kept and used for the later appends.
        uint32_t block = uprv_cnttab_addContraction(contractions, UPRV_CNTTAB_NEWELEMENT, 0, existingCE, status);
        uint32_t newCE = processContraction(contractions, element, UCOL_NOT_FOUND, status);
        uprv_cnttab_addContraction(contractions, block, *element->cPoints, newCE, status);
        uprv_cnttab_addContraction(contractions, block, 0xFFFF, existingCE, status);
        existingCE = block;
    } else {
        int32_t position = uprv_cnttab_findCP(contractions, existingCE, *element->cPoints, status);
        // Position 0 is the entry for the string so far, so a real match is always above it. A
        // matched unit keeps its place and gets a CE extended by the rest of the string, while an
        // unknown unit is inserted with a fresh chain.
        if (position > 0) {
            uint32_t entryCE = uprv_cnttab_getCE(contractions, existingCE, (uint32_t)position, status);
            uint32_t newCE = processContraction(contractions, element, entryCE, status);
            uprv_cnttab_setContraction(contractions, existingCE, (uint32_t)position, *element->cPoints, newCE, status);
        } else {
            uint32_t newCE = processContraction(contractions, element, UCOL_NOT_FOUND, status);
            uprv_cnttab_insertContraction(contractions, existingCE, *element->cPoints, newCE, status);
        }
    }
    // Undoes the step forward, so the element leaves each level of the recursion as it came in.
    // Callers go on using cPoints and cSize afterwards.
    --element->cPoints;
    ++element->cSize;
    return existingCE;
}

// Threads the element's prefix (stored reversed, since prefixes are matched backwards) into the
// prefix block that CE is or becomes.
uint32_t addPrefix(tempUCATable* t, uint32_t CE, UCAElements* element, UErrorCode* status) {
    if (U_FAILURE(*status)) return UCOL_NOT_FOUND;
    CntTable* contractions = t->contractions;
    // The tag has to be set before any processContraction call, because that method compares it
    // with the tag of the blocks it meets to decide between extending and nesting.
    contractions->currentTag = SPEC_PROC_TAG;
    // This runs before the reversal, so it marks each prefix unit but the first in text order. The
    // first one starts the sequence and can be split off from what stands before it.
    for (uint32_t j = 1; j < element->prefixSize; ++j) {
        if (!U16_IS_TRAIL(element->prefix[j])) markUnsafe(t->unsafeCP, element->prefix[j]);
    }
    // The reversal happens in place and is not undone: after this call element->prefix holds the
    // units last to first. A caller that needs the spelling in text order has to copy it
    // beforehand.
    for (uint32_t i = 0, j = element->prefixSize - 1; i < j; ++i, --j) {
        UChar u = element->prefix[i];
        element->prefix[i] = element->prefix[j];
        element->prefix[j] = u;
    }
    if (!U16_IS_TRAIL(element->cPoints[0])) markUnsafe(t->unsafeCP, element->cPoints[0]);
    // The prefix takes the place of the characters for a while, so that processContraction can
    // thread it like a contraction tail. The chain ends in element->mapCE, the CE for the
    // character after this prefix.
    UChar* oldCP = element->cPoints;
    uint32_t oldCSize = element->cSize;
    element->cPoints = element->prefix;
    element->cSize = element->prefixSize;
    // After the reversal the last unit is the first one in text order, which is where a backward
    // match of the prefix ends.
    markContractionEnd(t->contrEndCP, element->cPoints[element->cSize - 1]);
    if (isJamo(element->prefix[0])) t->image->jamoSpecial = TRUE;
    if (isPrefixCE(CE)) {
        int32_t position = uprv_cnttab_findCP(contractions, CE, *element->cPoints, status);
        if (position > 0) {
            uint32_t entryCE = uprv_cnttab_getCE(contractions, CE, (uint32_t)position, status);
            uint32_t newCE = processContraction(contractions, element, entryCE, status);
            uprv_cnttab_setContraction(contractions, CE, (uint32_t)position, *element->cPoints, newCE, status);
        } else {
            uint32_t newCE = processContraction(contractions, element, UCOL_NOT_FOUND, status);
            uprv_cnttab_insertContraction(contractions, CE, *element->cPoints, newCE, status);
        }
    } else {
        // The first prefix of this character: what it mapped to without one, or UCOL_NOT_FOUND,
        // becomes both the first and the closing entry, and is what a lookup gets when no prefix
        // matches.
        uint32_t block = uprv_cnttab_addContraction(contractions, UPRV_CNTTAB_NEWELEMENT, 0, CE, status);
        uint32_t newCE = processContraction(contractions, element, UCOL_NOT_FOUND, status);
        uprv_cnttab_addContraction(contractions, block, *element->cPoints, newCE, status);
        uprv_cnttab_addContraction(contractions, block, 0xFFFF, CE, status);
        CE = block;
    }
    element->cPoints = oldCP;
    element->cSize = oldCSize;
    return CE;
}

uint32_t finalizeAddition(tempUCATable* t, UCAElements* element, UErrorCode* status) {
    // Puts element->mapCE into the trie under the characters of the element. The value returned is
    // the new or extended block for a contraction, but the previous mapping for a single
    // character, so it does not serve as the CE just stored.
    if (U_FAILURE(*status)) return UCOL_NOT_FOUND;
    uint32_t CE = UCOL_NOT_FOUND;
    // A completely ignorable mapping leaves no CE behind, so its units are marked unsafe,
    // including the first one, which contractions leave alone.
    if (element->mapCE == 0) {
        for (uint32_t i = 0; i < element->cSize; ++i) {
            if (!U16_IS_TRAIL(element->cPoints[i])) markUnsafe(t->unsafeCP, element->cPoints[i]);
        }
    }
    if (element->cSize > 1) {
        // The trie is keyed by code point, so a leading surrogate pair counts as one key of two
        // units. The contraction chain below starts after it and works on 16-bit units.
        UChar32 cp = element->cPoints[0];
        uint32_t firstLength = 1;
        if (U16_IS_LEAD(element->cPoints[0]) && U16_IS_TRAIL(element->cPoints[1])) {
            cp = U16_GET_SUPPLEMENTARY(element->cPoints[0], element->cPoints[1]);
            firstLength = 2;
        }
        CE = utrie_get32(t->mapping, cp, nullptr);
        t->contractions->currentTag = CONTRACTION_TAG;
        // False for a lone supplementary character, where the pair is the whole string; that case
        // is handled by the branches after this one.
        if (firstLength < element->cSize) {
            for (uint32_t i = 1; i < element->cSize; ++i) {
                if (!U16_IS_TRAIL(element->cPoints[i])) markUnsafe(t->unsafeCP, element->cPoints[i]);
            }
            UChar last = element->cPoints[element->cSize - 1];
            if (!U16_IS_TRAIL(last)) markContractionEnd(t->contrEndCP, last);
            if (isJamo(element->cPoints[0])) t->image->jamoSpecial = TRUE;
            // Steps past the trie key so that cPoints[0] is the first unit of the tail, as
            // processContraction expects. The same firstLength is taken back below, since the
            // caller still owns the element.
            element->cPoints += firstLength;
            element->cSize -= firstLength;
            CntTable* contractions = t->contractions;
            if (isContractionCE(CE)) {
                int32_t position = uprv_cnttab_findCP(contractions, CE, *element->cPoints, status);
                if (position > 0) {
                    uint32_t entryCE = uprv_cnttab_getCE(contractions, CE, (uint32_t)position, status);
                    uint32_t newCE = processContraction(contractions, element, entryCE, status);
                    uprv_cnttab_setContraction(contractions, CE, (uint32_t)position, *element->cPoints, newCE, status);
                } else {
                    uint32_t newCE = processContraction(contractions, element, UCOL_NOT_FOUND, status);
                    uprv_cnttab_insertContraction(contractions, CE, *element->cPoints, newCE, status);
                }
            } else {
                // The character's former mapping is kept as the own CE of the new block, so the
                // character alone goes on sorting as before. This also holds for UCOL_NOT_FOUND.
                uint32_t block = uprv_cnttab_addContraction(contractions, UPRV_CNTTAB_NEWELEMENT, 0, CE, status);
                uint32_t newCE = processContraction(contractions, element, UCOL_NOT_FOUND, status);
                uprv_cnttab_addContraction(contractions, block, *element->cPoints, newCE, status);
                uprv_cnttab_addContraction(contractions, block, 0xFFFF, CE, status);
                CE = block;
            }
            element->cPoints -= firstLength;
            element->cSize += firstLength;
            // Storing the block again is needed when CE has just been created; for an extended
            // block it rewrites the same value.
            if (U_SUCCESS(*status) && !utrie_set32(t->mapping, cp, CE)) *status = U_ERR_MEMORY_ALLOCATION;
        } else if (isContractionCE(CE)) {  // exactly one surrogate pair that starts contractions
            uprv_cnttab_changeContraction(t->contractions, CE, 0, element->mapCE, status);
            uprv_cnttab_changeLastCE(t->contractions, CE, element->mapCE, status);
        } else if (!utrie_set32(t->mapping, cp, element->mapCE)) {
            *status = U_ERR_MEMORY_ALLOCATION;
        }
        return CE;
    }
    UChar c = element->cPoints[0];
    CE = utrie_get32(t->mapping, c, nullptr);
    if (CE == UCOL_NOT_FOUND) {
        if (!utrie_set32(t->mapping, c, element->mapCE)) *status = U_ERR_MEMORY_ALLOCATION;
    } else if (isCntTableElement(CE)) {
        // A character that already starts a block keeps it, and a new plain mapping goes into the
        // first and closing entries. A prefix CE is held back: written into the block that it
        // itself names, it would make a lookup run in circles.
        if (!isPrefixCE(element->mapCE)) {
            uprv_cnttab_setContraction(t->contractions, CE, 0, 0, element->mapCE, status);
            uprv_cnttab_changeLastCE(t->contractions, CE, element->mapCE, status);
        }
    } else {
        if (!utrie_set32(t->mapping, c, element->mapCE)) *status = U_ERR_MEMORY_ALLOCATION;
        // The character's mapping without the prefix becomes the prefix block's own CE.
        if (element->prefixSize > 0 && !(isSpecial(CE) && getCETag(CE) == IMPLICIT_TAG)) {
            UCAElements original;
            original.prefixSize = 0;
            original.prefix = nullptr;
            original.cPoints = original.uchars;
            original.cPoints[0] = c;
            original.cSize = 1;
            original.CEs[0] = CE;
            original.mapCE = CE;
            original.noOfCEs = 1;
            finalizeAddition(t, &original, status);
        }
    }
    return CE;
}

// Chooses the mapping CE of a list of CEs that is not a single plain CE: a long primary, or
// an expansion (appended to the expansion area, with its size recorded for its last CE).
uint32_t expansionCE(tempUCATable* t, const UCAElements* element, UErrorCode* status) {
    // The element must have at least one CE, as the last one is read for the maximum expansion
    // record. A single CE is accepted and becomes an expansion of length one.
    const uint32_t* ces = element->CEs;
    uint32_t n = element->noOfCEs;
    // Both CEs together carry just a three-byte primary, which fits into one special CE. With
    // ces[0] = 0x12340505 and a continuation whose top byte is 0x56, the payload is 0x123400 |
    // 0x56 = 0x123456, and nothing goes into the expansion area.
    if (n == 2 && isContinuation(ces[1]) && (ces[1] & 0x00FFFFFF) == UCOL_CONTINUATION_MARKER &&
        (ces[0] & 0xFFFF) == 0x0505 && !isSpecial(ces[0])) {
        return makeSpecialCE(LONG_PRIMARY_TAG, ((ces[0] >> 8) & 0xFFFF00) | (ces[1] >> 24));
    }
    int32_t first = -1;
    for (uint32_t i = 0; i < n; ++i) {
        // The CEs of one list land next to each other because nothing else appends in between; the
        // index of the first is enough to find them again.
        int32_t at = addExpansion(t->expansions, ces[i], status);
        if (i == 0) first = at;
    }
    if (U_FAILURE(*status)) return 0;
    uint32_t index = (uint32_t)first + kExpansionBase;
    // The CE has 24 bits below the tag byte: 20 for the index and 4 for the count. A larger index
    // would run into the tag, so the build fails instead.
    if (index > 0xFFFFF) {
        *status = U_ERR_INTERNAL;
        return 0;
    }
    uint32_t mapCE;
    // Up to 15 CEs the count is stored in the low four bits. A longer list has count 0 and is
    // closed by a zero CE: 16 CEs take 17 places in the expansion area.
    if (n <= 0xF) {
        mapCE = makeSpecialCE(EXPANSION_TAG, (index << 4) | n);
    } else {
        addExpansion(t->expansions, 0, status);
        mapCE = makeSpecialCE(EXPANSION_TAG, index << 4);
    }
    // The size is held in a byte, so longer lists are recorded as 255.
    setMaxExpansion(ces[n - 1], (uint8_t)(n > 0xFF ? 0xFF : n), t->maxExpansions, status);
    return mapCE;
}

// The folding callback: a lead surrogate whose supplementary code points carry mappings gets
// the surrogate tag with the folding offset; otherwise it keeps its lead-unit value.
uint32_t getFoldedValue(UNewTrie* trie, UChar32 start, int32_t offset) {
    // A lead surrogate covers 0x400 code points, and start is the first of them. One real mapping
    // among them is enough; not-found and implicit values do not count.
    UChar32 limit = start + 0x400;
    while (start < limit) {
        UBool inBlockZero = FALSE;
        uint32_t value = utrie_get32(trie, start, &inBlockZero);
        // The shared empty block holds initial values only, so the scan can jump over a whole data
        // block at once.
        if (inBlockZero) {
            start += UTRIE_DATA_BLOCK_LENGTH;
        } else {
            if (!isSpecial(value) || (getCETag(value) != NOT_FOUND_TAG && getCETag(value) != IMPLICIT_TAG)) {
                return makeSpecialCE(SURROGATE_TAG, (uint32_t)offset);
            }
            ++start;
        }
    }
    return 0;
}

// Rounds up to a multiple of four: 5 becomes 8 and 8 stays 8.
int32_t pad4(int32_t n) { return (n + 3) & ~3; }

}  // namespace

ORV_CAPI tempUCATable* uprv_uca_initTempTable(UCATableHeader* image, UColOptionSet* opts, const UCollator* UCA,
                                              UColCETag initTag, UColCETag supplementaryInitTag,
                                              UErrorCode* status) {
    // The header, the options and the root collator are borrowed, not copied, so they have to
    // outlive the table. The rest is allocated here and released by uprv_uca_closeTempTable.
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    tempUCATable* t = (tempUCATable*)uprv_malloc(sizeof(tempUCATable));
    if (t == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The zero fill has to come before the first allocation: on a failure the half-built table
    // goes to uprv_uca_closeTempTable, which looks at the pointers to see what exists.
    memset(t, 0, sizeof(tempUCATable));
    t->image = image;
    t->options = opts;
    t->UCA = UCA;
    t->mapping = utrie_open(nullptr, nullptr, kMaxTrieData, makeSpecialCE(initTag, 0),
                            makeSpecialCE(supplementaryInitTag, 0), TRUE);
    t->expansions = (ExpansionTable*)uprv_malloc(sizeof(ExpansionTable));
    t->maxExpansions = (MaxExpansionTable*)uprv_malloc(sizeof(MaxExpansionTable));
    t->maxJamoExpansions = (MaxJamoExpansionTable*)uprv_malloc(sizeof(MaxJamoExpansionTable));
    t->unsafeCP = (uint8_t*)uprv_malloc(UCOL_UNSAFECP_TABLE_SIZE);
    t->contrEndCP = (uint8_t*)uprv_malloc(UCOL_UNSAFECP_TABLE_SIZE);
    // The inner structures are cleared before the null check for the same reason: closing the
    // table reads their array pointers, which must not be leftovers in fresh memory.
    if (t->expansions != nullptr) memset(t->expansions, 0, sizeof(ExpansionTable));
    if (t->maxExpansions != nullptr) memset(t->maxExpansions, 0, sizeof(MaxExpansionTable));
    if (t->maxJamoExpansions != nullptr) memset(t->maxJamoExpansions, 0, sizeof(MaxJamoExpansionTable));
    if (t->mapping == nullptr || t->expansions == nullptr || t->maxExpansions == nullptr ||
        t->maxJamoExpansions == nullptr || t->unsafeCP == nullptr || t->contrEndCP == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        uprv_uca_closeTempTable(t);
        return nullptr;
    }
    memset(t->unsafeCP, 0, UCOL_UNSAFECP_TABLE_SIZE);
    memset(t->contrEndCP, 0, UCOL_UNSAFECP_TABLE_SIZE);
    t->expansions->CEs = (uint32_t*)uprv_malloc(sizeof(uint32_t) * kInitialExpansions);
    t->expansions->size = kInitialExpansions;
    // Room for the root's expansion-final CEs, which the table starts with.
    int32_t rootCount = UCA != nullptr ? UCA->image->endExpansionCECount : 0;
    // Slot 0 and one further entry must fit besides the root's. With 1022 root entries 1024 places
    // are enough; with 1023 the room doubles to 2048.
    int32_t room = kInitialMaxExpansions;
    while (room <= rootCount + 1) room *= 2;
    MaxExpansionTable* m = t->maxExpansions;
    m->endExpansionCE = (uint32_t*)uprv_malloc(sizeof(uint32_t) * (size_t)room);
    m->expansionCESize = (uint8_t*)uprv_malloc((size_t)room);
    m->size = room;
    MaxJamoExpansionTable* j = t->maxJamoExpansions;
    j->endExpansionCE = (uint32_t*)uprv_malloc(sizeof(uint32_t) * kInitialMaxExpansions);
    j->isV = (UBool*)uprv_malloc(sizeof(UBool) * kInitialMaxExpansions);
    j->size = kInitialMaxExpansions;
    // Each jamo gives at least one CE, so the maxima start at 1 even when no jamo is ever
    // tailored.
    j->maxLSize = j->maxVSize = j->maxTSize = 1;
    t->contractions = uprv_cnttab_open(t->mapping, status);
    t->prefixLookup = uhash_open(uhash_hashUChars, uhash_compareUChars, nullptr, status);
    if (t->expansions->CEs == nullptr || m->endExpansionCE == nullptr || m->expansionCESize == nullptr ||
        j->endExpansionCE == nullptr || j->isV == nullptr || t->contractions == nullptr ||
        t->prefixLookup == nullptr || U_FAILURE(*status)) {
        if (U_SUCCESS(*status)) *status = U_ERR_MEMORY_ALLOCATION;
        uprv_uca_closeTempTable(t);
        return nullptr;
    }
    // The values own their keys: a key is the uchars array inside the stored element. A value
    // deleter alone is therefore enough, and a key deleter would free memory inside that block.
    uhash_setValueDeleter(t->prefixLookup, uprv_free);
    // Fills the unused slot 0. The root's list is copied behind it in one piece, which relies on
    // that list being ascending already.
    m->endExpansionCE[0] = 0;
    m->expansionCESize[0] = 0;
    if (rootCount > 0) {
        memcpy(m->endExpansionCE + 1, UCA->endExpansionCE, sizeof(uint32_t) * (size_t)rootCount);
        memcpy(m->expansionCESize + 1, UCA->expansionCESize, (size_t)rootCount);
        m->position = rootCount;
    }
    return t;
}

ORV_CAPI void uprv_uca_closeTempTable(tempUCATable* t) {
    // Releases what the table owns and accepts one whose construction stopped half way. The inner
    // arrays go before the structures that point to them; image, options and UCA belong to the
    // caller and are left alone.
    if (t == nullptr) return;
    if (t->expansions != nullptr) uprv_free(t->expansions->CEs);
    uprv_free(t->expansions);
    uprv_cnttab_close(t->contractions);
    utrie_close(t->mapping);
    if (t->prefixLookup != nullptr) uhash_close(t->prefixLookup);
    if (t->maxExpansions != nullptr) {
        uprv_free(t->maxExpansions->endExpansionCE);
        uprv_free(t->maxExpansions->expansionCESize);
    }
    uprv_free(t->maxExpansions);
    if (t->maxJamoExpansions != nullptr) {
        uprv_free(t->maxJamoExpansions->endExpansionCE);
        uprv_free(t->maxJamoExpansions->isV);
    }
    uprv_free(t->maxJamoExpansions);
    uprv_free(t->unsafeCP);
    uprv_free(t->contrEndCP);
    if (t->cmLookup != nullptr) {
        uprv_free(t->cmLookup->cPoints);
        uprv_free(t->cmLookup->index);
        uprv_free(t->cmLookup);
    }
    uprv_free(t);
}

ORV_CAPI uint32_t uprv_uca_setMapCE(tempUCATable* t, UCAElements* element, UErrorCode* status) {
    // Unlike uprv_uca_addAnElement this turns even a single CE into an expansion and does not
    // touch the trie. The caller has to see to it that noOfCEs is not zero.
    if (status == nullptr || U_FAILURE(*status)) return 0;
    element->mapCE = expansionCE(t, element, status);
    return element->mapCE;
}

// The canonical spellings of a string multiply with every character that decomposes or
// reorders and every neighbour pair that composes (a jamo pair or syllable: two or three
// spellings; n marks of distinct classes: n!); up to six such places they stay in the hundreds.
ORV_CAPI UBool uprv_uca_hasFewSpellings(const UChar* s, int32_t length) {
    // An estimate that avoids the enumeration itself. "A" followed by U+030A scores 2: one for the
    // mark, which is not inert, and one because the pair composes. Seven acute accents in a row
    // score 7 and give FALSE. A failure to load the normalizers also gives FALSE, which sends the
    // caller to its short list of spellings.
    UErrorCode status = U_OK;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return FALSE;
    int32_t variable = 0;
    UChar32 previous = -1;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(s, i, length, c);
        if (!unorm2_isInert(nfd, c)) ++variable;
        if (previous >= 0 && unorm2_composePair(nfc, previous, c) >= 0) ++variable;
        if (variable > 6) return FALSE;
        previous = c;
    }
    return TRUE;
}

ORV_CAPI uint32_t uprv_uca_addAnElement(tempUCATable* t, UCAElements* element, UErrorCode* status) {
    // The steps below depend on their order: each wraps the mapping CE of the one before it. An
    // expansion can be stored behind a digit CE, that behind a prefix block, and the result is
    // what the characters finally map to. The element's prefix and mapCE are changed on the way,
    // while cPoints and cSize come back as they were.
    if (status == nullptr || U_FAILURE(*status)) return 0xFFFF;
    if (element->cSize == 0 || element->cSize > UCOL_ELM_MAX_UNITS || element->noOfCEs > UCOL_ELM_MAX_UNITS ||
        element->prefixSize > UCOL_ELM_MAX_UNITS) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // No CEs means completely ignorable, which the table expresses as one zero CE.
    if (element->noOfCEs == 0) {
        element->CEs[0] = 0;
        element->noOfCEs = 1;
    }
    // 1. The mapping CE.
    if (element->noOfCEs == 1) {
        element->mapCE = element->CEs[0];
    } else {
        element->mapCE = expansionCE(t, element, status);
        if (U_FAILURE(*status)) return 0;
        UChar first = element->cPoints[0];
        // Only a true expansion makes the jamo special here. A long primary still counts as one CE
        // and leaves the syllable lengths as they are.
        if (isSpecial(element->mapCE) && getCETag(element->mapCE) == EXPANSION_TAG && isJamo(first)) {
            t->image->jamoSpecial = TRUE;
            setMaxJamoExpansion(first, element->CEs[element->noOfCEs - 1], (uint8_t)element->noOfCEs,
                                t->maxJamoExpansions, status);
        }
    }
    // 2. A decimal digit keeps its CE in a one-CE list for numeric collation to fall back on.
    UChar32 single = -1;
    if (element->cSize == 1) {
        single = element->cPoints[0];
    } else if (element->cSize == 2 && U16_IS_LEAD(element->cPoints[0]) && U16_IS_TRAIL(element->cPoints[1])) {
        single = U16_GET_SUPPLEMENTARY(element->cPoints[0], element->cPoints[1]);
    }
    if (single >= 0 && u_isdigit(single)) {
        // The CE is stored in its finished form, which for a digit with several CEs is itself an
        // expansion CE. Hence the digit's own list is one entry long in each case, and the count
        // in the low four bits is 1.
        uint32_t stored = element->mapCE != 0 ? element->mapCE : element->CEs[0];
        int32_t at = addExpansion(t->expansions, stored, status);
        if (U_FAILURE(*status)) return 0;
        uint32_t index = (uint32_t)at + kExpansionBase;
        element->mapCE = makeSpecialCE(DIGIT_TAG, (index << 4) | 1);
        if (single <= 0xFFFF) markUnsafe(t->unsafeCP, (UChar)single);
    }
    // 3. A prefix: the element is threaded into the prefix block of its characters. The prefix
    // is matched in NFC; when that differs, the prefix as given is added too.
    if (element->prefixSize > 0) {
        // The NFC form is worked out in a copy, so a failed or oversized normalization leaves the
        // element alone; differs then stays false and the prefix is used as given.
        UCAElements nfcCopy;
        memcpy(&nfcCopy, element, sizeof nfcCopy);
        nfcCopy.cPoints = nfcCopy.uchars;
        memcpy(nfcCopy.uchars, element->cPoints, sizeof(UChar) * element->cSize);
        nfcCopy.prefix = nfcCopy.prefixChars;
        UErrorCode nfcStatus = U_OK;
        int32_t nfcLength = unorm_normalize(element->prefix, (int32_t)element->prefixSize, UNORM_NFC, 0,
                                            nfcCopy.prefixChars, UCOL_ELM_MAX_UNITS, &nfcStatus);
        bool differs = false;
        if (U_SUCCESS(nfcStatus) && nfcLength > 0 && nfcLength <= UCOL_ELM_MAX_UNITS) {
            nfcCopy.prefixSize = (uint32_t)nfcLength;
            differs = nfcCopy.prefixSize != element->prefixSize ||
                      memcmp(nfcCopy.prefixChars, element->prefix, sizeof(UChar) * element->prefixSize) != 0;
        } else {
            memcpy(nfcCopy.prefixChars, element->prefix, sizeof(UChar) * element->prefixSize);
        }
        // The element continues with the NFC prefix; the original spelling is the copy.
        UCAElements original;
        memcpy(&original, element, sizeof original);
        original.cPoints = original.uchars;
        memcpy(original.uchars, element->cPoints, sizeof(UChar) * element->cSize);
        original.prefix = original.prefixChars;
        memcpy(original.prefixChars, element->prefix, sizeof(UChar) * element->prefixSize);
        if (differs) {
            // The prefix is overwritten in the caller's storage, which must be writable and have
            // room for the NFC form.
            memcpy(element->prefix, nfcCopy.prefixChars, sizeof(UChar) * nfcCopy.prefixSize);
            element->prefixSize = nfcCopy.prefixSize;
        }
        // The lookup compares zero-terminated strings and is keyed by the characters without the
        // prefix, so elements that differ only in their prefix meet in one block.
        UChar key[UCOL_ELM_MAX_UNITS + 1];
        memcpy(key, element->cPoints, sizeof(UChar) * element->cSize);
        key[element->cSize] = 0;
        UCAElements* entry = (UCAElements*)uhash_get(t->prefixLookup, key);
        if (entry != nullptr) {
            // The stored mapCE is the block itself. Adding to the block does not change its CE, so
            // the entry in the lookup stays valid without an update.
            element->mapCE = addPrefix(t, entry->mapCE, element, status);
        } else {
            element->mapCE = addPrefix(t, UCOL_NOT_FOUND, element, status);
            if (U_FAILURE(*status)) return 0;
            // The lookup keeps its own copy: the element's strings live in caller storage.
            UCAElements* copy = (UCAElements*)uprv_malloc(sizeof(UCAElements));
            if (copy == nullptr) {
                *status = U_ERR_MEMORY_ALLOCATION;
                return 0;
            }
            // A plain memcpy leaves the copy's cPoints and prefix pointing into the source
            // element. Both are redirected to the copy's own arrays before it is stored, because
            // the hash key has to live as long as the value.
            memcpy(copy, element, sizeof(UCAElements));
            memcpy(copy->uchars, element->cPoints, sizeof(UChar) * element->cSize);
            copy->uchars[element->cSize] = 0;
            copy->cPoints = copy->uchars;
            memcpy(copy->prefixChars, element->prefix, sizeof(UChar) * element->prefixSize);
            copy->prefix = copy->prefixChars;
            uhash_put(t->prefixLookup, copy->cPoints, copy, status);
            if (U_FAILURE(*status)) return 0;
        }
        // Both spellings end up in the same block. A prefix given as e + U+0301 is entered first
        // as U+00E9 and then, reversed, as U+0301 followed by e.
        if (differs) original.mapCE = addPrefix(t, element->mapCE, &original, status);
        if (U_FAILURE(*status)) return 0;
    }
    // 4. The characters: a contraction in each canonically equivalent spelling that is in FCD
    // order, anything else once.
    bool multiple = element->cSize > 2 ||
                    (element->cSize == 2 && !(U16_IS_LEAD(element->cPoints[0]) && U16_IS_TRAIL(element->cPoints[1])));
    if (!multiple) return finalizeAddition(t, element, status);
    // The spellings are added by pointing the element at a local buffer. The saved values must be
    // put back before returning, or the caller would be left with a pointer into this stack frame.
    UChar* savedPoints = element->cPoints;
    uint32_t savedSize = element->cSize;
    uint32_t result = UCOL_NOT_FOUND;
    bool addedSource = false;
    UChar spelling[UCOL_ELM_MAX_UNITS];
    // Enumerated while there are few; past kMaxSpellings (singleton decompositions such as the
    // CJK compatibility ideographs double them too) the given spelling, its NFD and its NFC.
    constexpr int32_t kMaxSpellings = 1024;
    int32_t spellings = 0;
    if (uprv_uca_hasFewSpellings(element->cPoints, (int32_t)element->cSize)) {
        orv::UnicodeString source(element->cPoints, (int32_t)element->cSize);
        orv::CanonicalIterator it(source, *status);
        if (U_FAILURE(*status)) return 0;
        // Stops one past the limit, so that spellings > kMaxSpellings tells an aborted enumeration
        // from one that ended by itself. Spellings added by then stay in the table.
        for (orv::UnicodeString s = it.next(); !s.isBogus() && U_SUCCESS(*status) && spellings <= kMaxSpellings;
             s = it.next()) {
            ++spellings;
            if (s.length() > UCOL_ELM_MAX_UNITS) continue;
            UErrorCode checkStatus = U_OK;
            UNormalizationCheckResult fcd = orv::Normalizer::quickCheck(s, UNORM_FCD, checkStatus);
            // Spellings not in FCD order are passed over. For a + U+0301 + U+0323 the order with
            // U+0323 first is taken, because its class 220 is below 230.
            if (U_FAILURE(checkStatus) || fcd == UNORM_NO) continue;
            s.extract(0, s.length(), spelling);
            element->cPoints = spelling;
            element->cSize = (uint32_t)s.length();
            if (s == source) addedSource = true;
            result = finalizeAddition(t, element, status);
        }
        element->cPoints = savedPoints;
        element->cSize = savedSize;
    } else {
        // Counts as "too many" without enumerating, which leads to the normalized forms below.
        spellings = kMaxSpellings + 1;
    }
    if (spellings > kMaxSpellings) {
        const UNormalizationMode modes[2] = {UNORM_NFD, UNORM_NFC};
        for (UNormalizationMode mode : modes) {
            UErrorCode local = U_OK;
            int32_t n = unorm_normalize(savedPoints, (int32_t)savedSize, mode, 0, spelling, UCOL_ELM_MAX_UNITS, &local);
            if (U_FAILURE(local) || n <= 0 || n > UCOL_ELM_MAX_UNITS) continue;
            element->cPoints = spelling;
            element->cSize = (uint32_t)n;
            finalizeAddition(t, element, status);
            element->cPoints = savedPoints;
            element->cSize = savedSize;
        }
    }
    // The spelling given is added even when it is not in FCD order itself.
    if (!addedSource && U_SUCCESS(*status)) result = finalizeAddition(t, element, status);
    return result;
}

ORV_CAPI UCATableHeader* uprv_uca_assembleTable(tempUCATable* t, UErrorCode* status) {
    // Builds the image that a collator is opened on. The steps are ordered by dependence: the
    // contraction table is constructed first, then the maximum expansions are completed, then the
    // parts are measured, allocated and written. The working table is changed in the process,
    // which is why canonical closure assembles a clone. The caller owns the block returned.
    if (status == nullptr || U_FAILURE(*status) || t == nullptr) return nullptr;
    const int32_t E = t->expansions->position;
    // The second argument is where the contraction data will begin in the image, counted in 16-bit
    // units: behind the header, the options and E expansion CEs of four bytes. E must not change
    // after this call.
    int32_t C = uprv_cnttab_constructTable(t->contractions, (UCOL_OPTIONS_IMAGE_SIZE + 4 * (uint32_t)E) / 2, status);
    if (U_FAILURE(*status)) return nullptr;
    // Hangul syllables expand into their jamo: vowels end expansions of two CEs, trailing
    // consonants of three.
    MaxExpansionTable* maxExp = t->maxExpansions;
    for (UChar32 u = 0x1175; u >= 0x1161; --u) {
        uint32_t ce = utrie_get32(t->mapping, u, nullptr);
        // Only plain CEs are recorded. A special one has no final CE to show here, and jamo that
        // expand were recorded when they were added.
        if (ce <= 0xEFFFFFFF) setMaxExpansion(ce, 2, maxExp, status);
    }
    for (UChar32 u = 0x11C3; u >= 0x11A8; --u) {
        uint32_t ce = utrie_get32(t->mapping, u, nullptr);
        if (ce <= 0xEFFFFFFF) setMaxExpansion(ce, 3, maxExp, status);
    }
    if (t->image->jamoSpecial) {
        const MaxJamoExpansionTable* j = t->maxJamoExpansions;
        for (int32_t i = j->position - 1; i >= 0; --i) {
            // The longest syllable that can end with this CE. With maxima of 1, 2 and 1 for the
            // three kinds, a vowel's final CE gets 1 + 2 = 3 and a trailing consonant's 1 + 2 + 1
            // = 4.
            int32_t size = j->maxLSize + j->maxVSize + (j->isV[i] ? 0 : j->maxTSize);
            setMaxExpansion(j->endExpansionCE[i], (uint8_t)size, maxExp, status);
        }
    }
    if (U_FAILURE(*status)) return nullptr;
    UErrorCode preflight = U_OK;
    // A call without a buffer just asks for the size, so the buffer overflow status is the
    // expected answer and not a failure.
    int32_t trieSize = utrie_serialize(t->mapping, nullptr, 0, getFoldedValue, FALSE, &preflight);
    if (preflight != U_ERR_BUFFER_OVERFLOW && U_FAILURE(preflight)) {
        *status = preflight;
        return nullptr;
    }
    const int32_t T = pad4(trieSize);
    const int32_t M = maxExp->position;
    // Summed in 64 bits so that the check against INT32_MAX sees the true size. The units and the
    // size bytes are padded so that the 32-bit data after them stays aligned: C = 3 takes 6 bytes,
    // 2 of padding and 12 for the CEs.
    const int64_t total = (int64_t)UCOL_OPTIONS_IMAGE_SIZE + 4 * (int64_t)E + 2 * (int64_t)C + (pad4(2 * C) - 2 * C) +
                          4 * (int64_t)C + T + 4 * (int64_t)M + M + (pad4(M) - M) + 2 * UCOL_UNSAFECP_TABLE_SIZE;
    if (total > INT32_MAX) {
        *status = U_ERR_INTERNAL;
        return nullptr;
    }
    uint8_t* data = (uint8_t*)uprv_malloc((size_t)total);
    if (data == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // Zeroing keeps the padding bytes defined and leaves the header fields not set below at 0,
    // among them both contraction offsets when there are no contractions.
    memset(data, 0, (size_t)total);
    UCATableHeader* h = (UCATableHeader*)data;
    h->magic = UCOL_HEADER_MAGIC;
    h->isBigEndian = 0;
    h->charsetFamily = 0;
    h->formatVersion[0] = 3;
    h->jamoSpecial = t->image->jamoSpecial;
    h->contractionSize = (uint32_t)C;
    // From here on "at" is the write position, and each offset is taken before its part is copied.
    // The order of the parts must match the formats assumed above: kExpansionBase expects the
    // expansions right behind the options, and uprv_cnttab_constructTable was told that
    // contractions follow them.
    int32_t at = UCOL_HEADER_SIZE;
    h->optionsOffset = (uint32_t)at;
    memcpy(data + at, t->options, UCOL_OPTIONS_SIZE);
    at += UCOL_OPTIONS_SIZE;
    h->expansionOffset = (uint32_t)at;
    memcpy(data + at, t->expansions->CEs, 4 * (size_t)E);
    at += 4 * E;
    if (C > 0) {
        h->contractionIndexOffset = (uint32_t)at;
        memcpy(data + at, t->contractions->codePoints, 2 * (size_t)C);
        at += pad4(2 * C);
        h->contractionCEsOffset = (uint32_t)at;
        memcpy(data + at, t->contractions->CEs, 4 * (size_t)C);
        at += 4 * C;
    }
    h->trieOffset = (uint32_t)at;
    utrie_serialize(t->mapping, data + at, T, getFoldedValue, FALSE, status);
    if (U_FAILURE(*status)) {
        uprv_free(data);
        return nullptr;
    }
    at += T;
    h->endExpansionCEOffset = (uint32_t)at;
    h->endExpansionCECount = M;
    // Skips slot 0, so in the image the first entry is a real one. This is also the form in which
    // uprv_uca_initTempTable reads the root's list.
    memcpy(data + at, maxExp->endExpansionCE + 1, 4 * (size_t)M);
    at += 4 * M;
    h->expansionCESizeOffset = (uint32_t)at;
    memcpy(data + at, maxExp->expansionCESize + 1, (size_t)M);
    at += pad4(M);
    // Units that may not start a comparison or a search on their own: those with a leading
    // combining class, lead surrogates of such characters, and the first units of characters
    // that have prefixes. The units with a trailing class are recorded by that class the first
    // time (the tail closure of tailorings reads the record).
    const uint16_t* fcd = unorm_getFCDTrieIndex(status);
    if (U_FAILURE(*status)) {
        uprv_free(data);
        return nullptr;
    }
    // The record is made once and kept in the table, so a later assembly of the same table skips
    // this work.
    bool record = t->cmLookup == nullptr;
    UChar* byClass = record ? (UChar*)uprv_malloc(sizeof(UChar) * 256 * 256) : nullptr;
    int32_t classCount[256] = {0};
    if (record && byClass == nullptr) {
        uprv_free(data);
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    for (UChar32 c = 0; c < 0xFFFF; ++c) {
        uint16_t v = unorm_getFCD16(fcd, (UChar)c);
        bool lead = U16_IS_LEAD(c);
        // The high byte is the leading class and the low byte the trailing one. U+0301 has 0xE6E6
        // and qualifies; U+00E9 has 0x00E6, begins with a base letter and is left out.
        if (v > 0xFF || (lead && v != 0)) {
            markUnsafe(t->unsafeCP, (UChar)c);
            uint8_t cls = (uint8_t)(v & 0xFF);
            // Each class has 256 places in byClass, and units beyond that are not recorded. Since
            // c ascends, the units of a class are in code point order.
            if (record && !lead && classCount[cls] < 256) byClass[cls * 256 + classCount[cls]++] = (UChar)c;
        }
    }
    if (record) {
        CombinClassTable* cm = (CombinClassTable*)uprv_malloc(sizeof(CombinClassTable));
        int32_t total = 0;
        for (int32_t c = 0; c < 256; ++c) total += classCount[c];
        if (cm != nullptr) {
            memset(cm, 0, sizeof *cm);
            cm->cPoints = (UChar*)uprv_malloc(sizeof(UChar) * (size_t)(total > 0 ? total : 1));
            cm->index = (int32_t*)uprv_malloc(sizeof(int32_t) * 256);
        }
        if (cm == nullptr || cm->cPoints == nullptr || cm->index == nullptr) {
            if (cm != nullptr) {
                uprv_free(cm->cPoints);
                uprv_free(cm->index);
            }
            uprv_free(cm);
            uprv_free(byClass);
            uprv_free(data);
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        // Packs the classes one after another. pos[c] is the start of class c and index[c] the
        // end, so index[c] is also the number of units with a class up to c. If class 1 is the
        // first to have units and has three, pos[1] is 0, index[1] is 3 and pos[2] is 3.
        int32_t n = 0;
        for (int32_t c = 0; c < 256; ++c) {
            cm->pos[c] = n;
            memcpy(cm->cPoints + n, byClass + c * 256, sizeof(UChar) * (size_t)classCount[c]);
            n += classCount[c];
            cm->index[c] = n;
        }
        cm->size = n;
        cm->curClass = cm->cPoints;
        t->cmLookup = cm;
    }
    uprv_free(byClass);
    // The characters are normalized first because text in NFC begins with the composed unit, which
    // may differ from the one that was tailored.
    int32_t position = UHASH_FIRST;
    while (const UHashElement* e = uhash_nextElement(t->prefixLookup, &position)) {
        const UCAElements* el = (const UCAElements*)e->value.pointer;
        UChar nfc[2 * UCOL_ELM_MAX_UNITS];
        UErrorCode nfcStatus = U_OK;
        int32_t n = unorm_normalize(el->cPoints, (int32_t)el->cSize, UNORM_NFC, 0, nfc, 2 * UCOL_ELM_MAX_UNITS, &nfcStatus);
        if (U_SUCCESS(nfcStatus) && n > 0) markUnsafe(t->unsafeCP, nfc[0]);
    }
    // Text that the tailoring does not map is read from the root, so the image must carry the
    // root's bits as well as its own.
    if (t->UCA != nullptr) {
        for (int32_t i = 0; i < UCOL_UNSAFECP_TABLE_SIZE; ++i) {
            t->unsafeCP[i] |= t->UCA->unsafeCP[i];
            t->contrEndCP[i] |= t->UCA->contrEndCP[i];
        }
    }
    h->unsafeOffset = (uint32_t)at;
    memcpy(data + at, t->unsafeCP, UCOL_UNSAFECP_TABLE_SIZE);
    at += UCOL_UNSAFECP_TABLE_SIZE;
    h->contractionEndOffset = (uint32_t)at;
    memcpy(data + at, t->contrEndCP, UCOL_UNSAFECP_TABLE_SIZE);
    at += UCOL_UNSAFECP_TABLE_SIZE;
    h->size = at;
    // Cross-checks the written length against the size computed in advance. It fails when a part
    // is added or its padding changed in one place and not in the other.
    if (at != total) {
        uprv_free(data);
        *status = U_ERR_INTERNAL;
        return nullptr;
    }
    return h;
}

namespace {

template <typename T>
T* copyArray(const T* from, int32_t count, UErrorCode* status) {
    // Runs even if status already holds a failure, and returns either an independent copy or null.
    // cloneTempTable depends on this. An empty array still gets one element, so null always means
    // that memory ran out.
    T* to = (T*)uprv_malloc(sizeof(T) * (size_t)(count > 0 ? count : 1));
    if (to == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (count > 0) memcpy(to, from, sizeof(T) * (size_t)count);
    return to;
}

// A copy of the working table that assembling may consume: everything that assembly changes
// is copied; root, header and options are shared.
tempUCATable* cloneTempTable(const tempUCATable* t, UErrorCode* status) {
    if (U_FAILURE(*status)) return nullptr;
    tempUCATable* r = (tempUCATable*)uprv_malloc(sizeof(tempUCATable));
    if (r == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    memset(r, 0, sizeof *r);
    r->image = t->image;
    r->options = t->options;
    r->UCA = t->UCA;
    r->mapping = utrie_clone(nullptr, t->mapping, nullptr, 0);
    r->expansions = (ExpansionTable*)uprv_malloc(sizeof(ExpansionTable));
    r->maxExpansions = (MaxExpansionTable*)uprv_malloc(sizeof(MaxExpansionTable));
    r->maxJamoExpansions = (MaxJamoExpansionTable*)uprv_malloc(sizeof(MaxJamoExpansionTable));
    if (r->mapping == nullptr || r->expansions == nullptr || r->maxExpansions == nullptr ||
        r->maxJamoExpansions == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        // The structures came from malloc and have not been filled, so closing the table would
        // free whatever their array pointers happen to contain. They are released here and set to
        // null first.
        uprv_free(r->expansions);
        uprv_free(r->maxExpansions);
        uprv_free(r->maxJamoExpansions);
        r->expansions = nullptr;
        r->maxExpansions = nullptr;
        r->maxJamoExpansions = nullptr;
        uprv_uca_closeTempTable(r);
        return nullptr;
    }
    *r->expansions = *t->expansions;
    // The struct assignment above leaves the arrays shared with t for a moment. Each copyArray
    // call replaces such a pointer by a copy or by null, and there is no early return in between,
    // so a close after a failure cannot free the arrays of t. The full capacity is copied, not
    // just the used part, to match the copied size field.
    r->expansions->CEs = copyArray(t->expansions->CEs, t->expansions->size, status);
    *r->maxExpansions = *t->maxExpansions;
    r->maxExpansions->endExpansionCE = copyArray(t->maxExpansions->endExpansionCE, t->maxExpansions->size, status);
    r->maxExpansions->expansionCESize = copyArray(t->maxExpansions->expansionCESize, t->maxExpansions->size, status);
    *r->maxJamoExpansions = *t->maxJamoExpansions;
    r->maxJamoExpansions->endExpansionCE =
        copyArray(t->maxJamoExpansions->endExpansionCE, t->maxJamoExpansions->size, status);
    r->maxJamoExpansions->isV = copyArray(t->maxJamoExpansions->isV, t->maxJamoExpansions->size, status);
    r->unsafeCP = copyArray(t->unsafeCP, UCOL_UNSAFECP_TABLE_SIZE, status);
    r->contrEndCP = copyArray(t->contrEndCP, UCOL_UNSAFECP_TABLE_SIZE, status);
    r->contractions = uprv_cnttab_clone(t->contractions, status);
    // The contraction table works on a trie through this pointer. It must be the copy's own trie,
    // or assembling the copy would reach into that of t.
    if (r->contractions != nullptr) r->contractions->mapping = r->mapping;
    // Assembly walks the prefix lookup; the copy gets an empty one of its own.
    r->prefixLookup = uhash_open(uhash_hashUChars, uhash_compareUChars, nullptr, status);
    if (U_FAILURE(*status)) {
        uprv_uca_closeTempTable(r);
        return nullptr;
    }
    return r;
}

// The CEs a collator gives a string.
bool collectCEs(const UCollator* coll, const UChar* s, int32_t length, UCAElements* el, UErrorCode* status) {
    // Returns false when the string has more than UCOL_ELM_MAX_UNITS CEs or the iteration fails;
    // the CEs collected so far are then incomplete and must not be used. The iterator's buffers
    // are released on each path. A string that is ignorable as a whole gives true with noOfCEs 0.
    collIterate it;
    uprv_init_collIterate(coll, s, length, &it, status);
    el->noOfCEs = 0;
    bool fits = true;
    while (U_SUCCESS(*status)) {
        uint32_t ce = ucol_getNextCE(coll, &it, status);
        if (ce == UCOL_NO_MORE_CES) break;
        if (el->noOfCEs == UCOL_ELM_MAX_UNITS) {
            fits = false;
            break;
        }
        el->CEs[el->noOfCEs++] = ce;
    }
    uprv_free_collIterate_buffers(&it);
    return fits && U_SUCCESS(*status);
}

bool setElementChars(UCAElements* el, const UChar* s, int32_t length) {
    // Fills an element with its own copy of the string. cPoints and prefix then point into the
    // element itself, so a bytewise copy has to have them redirected.
    if (length <= 0 || length > UCOL_ELM_MAX_UNITS) return false;
    memset(el, 0, sizeof *el);
    u_memcpy(el->uchars, s, length);
    el->cPoints = el->uchars;
    el->cSize = (uint32_t)length;
    el->prefix = el->prefixChars;
    el->prefixSize = 0;
    return true;
}

bool inPrefixLookup(const tempUCATable* t, const UChar* s, int32_t length) {
    // Asks whether exactly these characters were added with a prefix. Such strings depend on what
    // stands before them, which a CE list taken from the isolated string could not express, so the
    // tail closure skips them.
    if (length <= 0 || length > UCOL_ELM_MAX_UNITS) return false;
    UChar key[UCOL_ELM_MAX_UNITS + 1];
    u_memcpy(key, s, length);
    key[length] = 0;
    return uhash_get(t->prefixLookup, key) != nullptr;
}

int32_t normalizeInto(const UChar* s, int32_t length, UNormalizationMode mode, UChar* out, int32_t capacity) {
    // Gives the length, or -1 on failure or when the result does not fit, so callers need no
    // status of their own.
    UErrorCode status = U_OK;
    int32_t n = unorm_normalize(s, length, mode, 0, out, capacity, &status);
    return U_SUCCESS(status) && n <= capacity ? n : -1;
}

// Adds `chars` with the CEs the temporary collator gives `ces` (mapping CE as an expansion).
void addClosureElement(tempUCATable* t, const UCollator* coll, const UChar* chars, int32_t length, const UChar* ces,
                       int32_t cesLength, bool viaAddAnElement, UErrorCode* status) {
    // Reads the CEs of one string from the collator and stores them for another in the working
    // table. The two routes differ in reach: uprv_uca_addAnElement adds the canonically equivalent
    // spellings too, while finalizeAddition enters just the spelling given.
    UCAElements el;
    if (!setElementChars(&el, chars, length)) return;
    if (!collectCEs(coll, ces, cesLength, &el, status)) return;
    if (el.noOfCEs == 0) {
        el.CEs[0] = 0;
        el.noOfCEs = 1;
    }
    if (viaAddAnElement) {
        uprv_uca_addAnElement(t, &el, status);
    } else {
        uprv_uca_setMapCE(t, &el, status);
        finalizeAddition(t, &el, status);
    }
}

// Composed forms of tailored strings that end with a mark: base + other mark composes, and
// must sort like the decomposed string does with the tailored mark kept.
void tailClosure(tempUCATable* t, UColTokenParser* src, const UCollator* tempColl, UErrorCode* status) {
    // The table of marks is made by assembly, so this needs an assembly to have run and its record
    // to have been handed to t.
    const CombinClassTable* cm = t->cmLookup;
    if (cm == nullptr) return;
    const uint16_t* fcd = unorm_getFCDTrieIndex(status);
    if (U_FAILURE(*status)) return;
    const int32_t kBuffer = 256;
    for (const auto& lh : src->lists) {
        UChar base = 0, mark = 0;
        for (UColToken* tok = lh->first; tok != nullptr && U_SUCCESS(*status); tok = tok->next) {
            // A token's source starts with its prefix, if it has one; the closure works on the
            // characters behind it.
            const UChar* chars = ucol_tok_chars(src, tok->source) + tok->prefix.length;
            int32_t length = tok->source.length - tok->prefix.length;
            for (int32_t i = 0; i < length; ++i) {
                UChar c = chars[i];
                // A unit with trailing class 0 becomes the base and clears the mark, so base and
                // mark describe the end of the string: the last such unit and the first mark after
                // it.
                if ((unorm_getFCD16(fcd, c) & 0xFF) == 0) {
                    base = c;
                    mark = 0;
                } else if (base != 0 && mark == 0) {
                    mark = c;
                }
            }
            if (base == 0 || mark == 0 || length + 2 > kBuffer / 2) continue;
            int32_t K = unorm_getFCD16(fcd, mark) & 0xFF;
            if (K == 0) continue;
            // Marks are grouped by ascending class, so the first index[K - 1] units are those with
            // a class below K. For a mark of class 230 this includes U+0323 with class 220. Such a
            // mark comes before the tailored one in canonical order and can compose with the base
            // although the string was tailored without it.
            int32_t n = K > 0 ? cm->index[K - 1] : 0;
            std::vector<UChar> composed;  // P
            for (int32_t k = 0; k < n && U_SUCCESS(*status); ++k) {
                UChar m = cm->cPoints[k];
                UChar pair[2] = {base, m};
                UChar x[kBuffer];
                int32_t xl = normalizeInto(pair, 2, UNORM_NFC, x, kBuffer);
                // Only a pair that composes into one unit matters. For the tailored string a +
                // U+0301 and m = U+0323 this gives U+1EA1; S is a + U+0323, D is a + U+0323 +
                // U+0301 and C is U+1EA1 + U+0301, which gets the CEs of D.
                if (xl == 1 && std::find(composed.begin(), composed.end(), x[0]) == composed.end()) {
                    composed.push_back(x[0]);
                    // S: the characters with the last mark replaced by m; D = S + mark; C = NFC(S) + mark.
                    UChar S[kBuffer];
                    u_memcpy(S, chars, length);
                    int32_t sl = length;
                    for (int32_t j = length - 1; j > 0; --j) {
                        if (S[j] == mark) {
                            S[j] = m;
                            break;
                        }
                    }
                    UChar D[kBuffer], C[kBuffer];
                    u_memcpy(D, S, sl);
                    D[sl] = mark;
                    int32_t dl = sl + 1;
                    int32_t cl = normalizeInto(S, sl, UNORM_NFC, C, kBuffer - 1);
                    if (cl < 0) continue;
                    C[cl++] = mark;
                    if (!inPrefixLookup(t, D, dl)) addClosureElement(t, tempColl, C, cl, D, dl, false, status);
                    // With more than one unit before the mark, the composed spelling is added as
                    // well. For x + e + U+0302 and m = U+0323, C is x + U+1EB9 + U+0302, F is x +
                    // U+1EC7 and N is x + e + U+0323 + U+0302, whose CEs F receives.
                    if (cl > 2 && unorm_getFCD16(fcd, C[cl - 2]) < 0x100) {
                        UChar N[kBuffer], F[kBuffer];
                        int32_t nl = normalizeInto(C, cl, UNORM_NFD, N, kBuffer);
                        int32_t fl = normalizeInto(C, cl, UNORM_NFC, F, kBuffer);
                        if (nl > 0 && fl > 0 && !inPrefixLookup(t, N, nl)) {
                            addClosureElement(t, tempColl, F, fl, N, nl, true, status);
                        }
                    }
                }
                if (composed.size() >= 2) {
                    // The size is fixed before the loop, since composites found for this m are
                    // appended to the same vector. They take part from the next mark on. Elements
                    // are reached by index because push_back may move the storage.
                    size_t held = composed.size();
                    for (size_t q = 0; q < held && U_SUCCESS(*status); ++q) {
                        UChar D2[kBuffer];
                        int32_t d2l = normalizeInto(&composed[q], 1, UNORM_NFD, D2, kBuffer - 2);
                        if (d2l < 0) continue;
                        // Looks for bases with two lower marks. For u tailored with U+0301, U+01B0
                        // from the horn and m = U+0323 give u + U+031B + U+0323, which composes to
                        // U+1EF1; then U+1EF1 + U+0301 gets the CEs of the fully decomposed
                        // string.
                        D2[d2l++] = m;
                        UChar Y[kBuffer];
                        int32_t yl = normalizeInto(D2, d2l, UNORM_NFC, Y, kBuffer - 1);
                        // Each composite once: P would otherwise double with every mark.
                        if (yl != 1 || std::find(composed.begin(), composed.end(), Y[0]) != composed.end()) continue;
                        D2[d2l++] = mark;
                        if (inPrefixLookup(t, D2, d2l)) continue;
                        UChar YM[2] = {Y[0], mark};
                        addClosureElement(t, tempColl, YM, 2, D2, d2l, false, status);
                        composed.push_back(Y[0]);
                    }
                }
            }
        }
    }
}

}  // namespace

ORV_CAPI int32_t uprv_uca_canonicalClosure(tempUCATable* t, UColTokenParser* src, orv::UnicodeSet* closed,
                                           UErrorCode* status) {
    // Comparisons run against a collator opened on a snapshot, while additions go into t. Thus
    // each decision rests on the mappings from before the closure and does not depend on the order
    // of the characters. The count covers the precomposed characters found to differ, not the
    // strings added by the tail closure.
    if (status == nullptr || U_FAILURE(*status) || t == nullptr) return 0;
    tempUCATable* copy = cloneTempTable(t, status);
    UCATableHeader* image = uprv_uca_assembleTable(copy, status);
    // The clone starts without a mark table, so its assembly makes one. It is handed to t, and the
    // clone's pointer is cleared so that closing the clone does not free it.
    if (copy != nullptr && t->cmLookup == nullptr) {
        t->cmLookup = copy->cmLookup;
        copy->cmLookup = nullptr;
    }
    uprv_uca_closeTempTable(copy);
    if (U_FAILURE(*status)) {
        uprv_free(image);
        return 0;
    }
    // The copy has no versions of its own: it is read with the root's.
    memcpy(image->rootVersion, t->UCA != nullptr ? t->UCA->image->rootVersion : image->rootVersion, 4);
    image->version[0] = UCOL_BUILDER_VERSION;
    // Until this succeeds the image belongs to this method and is freed by hand. Afterwards
    // freeImageOnClose passes it to the collator, and ucol_close releases both.
    UCollator* tempColl = ucol_initCollator(image, nullptr, t->UCA, status);
    if (U_FAILURE(*status)) {
        uprv_free(image);
        return 0;
    }
    tempColl->freeImageOnClose = TRUE;
    tempColl->hasRealData = TRUE;
    const UNormalizer2* nfc = unorm2_getNFCInstance(status);
    int32_t count = 0;
    UChar decomposition[256];
    int32_t candidates = 0;
    const UChar32* decomposables = uprv_uca_getDecomposables(&candidates, status);
    for (int32_t i = 0; i < candidates && U_SUCCESS(*status); ++i) {
        UChar32 c = decomposables[i];
        UErrorCode local = U_OK;
        int32_t dl = unorm2_getDecomposition(nfc, c, decomposition, 256, &local);
        if (dl <= 0 || U_FAILURE(local)) continue;
        // Where neither the character nor any unit of its decomposition is mapped, both read the
        // root, which is canonically closed already (this skips the Hangul syllables).
        bool mapped = utrie_get32(t->mapping, c, nullptr) != UCOL_NOT_FOUND;
        for (int32_t k = 0; k < dl && !mapped; ++k) {
            mapped = utrie_get32(t->mapping, decomposition[k], nullptr) != UCOL_NOT_FOUND;
        }
        if (!mapped) continue;
        UChar u[2];
        int32_t ul = 0;
        U16_APPEND_UNSAFE(u, ul, c);
        // Equal strings need nothing. A letter like U+00E9 differs, for example, when e has been
        // tailored and the composed letter still has the root's CEs.
        if (ucol_strcoll(tempColl, u, ul, decomposition, dl) == COLL_EQUAL) continue;
        if (closed != nullptr) closed->add(c);
        ++count;
        UCAElements el;
        if (!setElementChars(&el, u, ul)) continue;
        // One unit longer than the decomposition buffer, for the terminating zero that the hash
        // lookup needs.
        UChar key[257];
        u_memcpy(key, decomposition, dl);
        key[dl] = 0;
        // A decomposition that was tailored with a prefix has its whole prefix block as its
        // mapping. The composed character is given the same block CE, so it reacts to the same
        // prefixes; CEs read from the collator would hold only the result without one.
        const UCAElements* prefixed = (const UCAElements*)uhash_get(t->prefixLookup, key);
        if (prefixed != nullptr) {
            el.CEs[0] = prefixed->mapCE;
            el.noOfCEs = 1;
        } else if (!collectCEs(tempColl, decomposition, dl, &el, status)) {
            continue;
        }
        uprv_uca_addAnElement(t, &el, status);
    }
    // Runs last and needs the parser, whose token lists name the tailored strings; without one,
    // the closure ends with the precomposed characters. It reads the same snapshot collator, so
    // that must still be open here.
    if (src != nullptr && src->buildCCTabFlag && U_SUCCESS(*status)) tailClosure(t, src, tempColl, status);
    ucol_close(tempColl);
    return count;
}
