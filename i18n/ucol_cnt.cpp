// Contraction and prefix blocks of a table being built (see ucol_cnt.h).
#include "ucol_cnt.h"

#include <string.h>

#include "cmemory.h"
#include "uchar.h"

namespace {

// Collects contraction and prefix entries in numbered, separately growing blocks, then flattens
// them into one pair of parallel arrays. Entries arrive through the add, insert, set and change
// calls, which find a block by the low 24 bits of a CE; add, insert and set hand back a CE built
// from that number and the table's current tag. Blocks refer to each other by number, so longer
// sequences form chains that the find calls and the tailoring check walk unit by unit.
// Construction comes last: it turns the numbers into offsets, both in the flattened CEs and in the
// trie's data.
constexpr int32_t kInitialBlocks = 1024;
// Most blocks hold a handful of entries (own CE, one follow-up, end); they double when full.
constexpr int32_t kInitialEntries = 8;

// Drops the marker and tag bits, so a full block CE and a bare block number select the same block.
inline uint32_t blockNumber(uint32_t element) { return element & 0x00FFFFFF; }

// A null result means "no such block": the add, insert and set calls then create one, the change
// and find calls report a miss. The tag is not checked, so an ordinary CE whose low 24 bits fall
// below the block count would select an unrelated block.
ContractionTable* getBlock(CntTable* table, uint32_t element) {
    uint32_t n = blockNumber(element);
    if (n == UPRV_CNTTAB_NEWELEMENT || n >= (uint32_t)table->position) return nullptr;
    return table->elements[n];
}

// Both arrays get the same capacity because one size field covers them. If any of the three
// allocations fails, the others are released and the status is set, so a caller never receives a
// half-built block.
ContractionTable* newBlock(UErrorCode* status) {
    ContractionTable* b = (ContractionTable*)uprv_malloc(sizeof(ContractionTable));
    if (b != nullptr) {
        b->codePoints = (UChar*)uprv_malloc(sizeof(UChar) * kInitialEntries);
        b->CEs = (uint32_t*)uprv_malloc(sizeof(uint32_t) * kInitialEntries);
        b->position = 0;
        b->size = kInitialEntries;
        if (b->codePoints != nullptr && b->CEs != nullptr) return b;
        uprv_free(b->codePoints);
        uprv_free(b->CEs);
        uprv_free(b);
    }
    *status = U_ERR_MEMORY_ALLOCATION;
    return nullptr;
}

void closeBlock(ContractionTable* b) {
    if (b == nullptr) return;
    uprv_free(b->codePoints);
    uprv_free(b->CEs);
    uprv_free(b);
}

// Adds a new block; returns its number, or -1.
int32_t addBlock(CntTable* table, UErrorCode* status) {
    // Room is made before the block is allocated, so a failure in either step leaves the block
    // count unchanged. Moving the pointer array is harmless to blocks already handed out, since
    // each is its own allocation.
    if (table->position == table->size) {
        int32_t size = table->size * 2;
        auto** bigger = (ContractionTable**)uprv_realloc(table->elements, sizeof(ContractionTable*) * (size_t)size);
        if (bigger == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return -1;
        }
        table->elements = bigger;
        table->size = size;
    }
    ContractionTable* b = newBlock(status);
    if (b == nullptr) return -1;
    table->elements[table->position] = b;
    // The count rises only after the slot is filled, so every slot below it holds a block. The
    // index serves as the block's number and must stay fixed, because CEs in other blocks and in
    // the trie refer to it.
    return table->position++;
}

bool growBlock(ContractionTable* b, UErrorCode* status) {
    int32_t size = b->size * 2;
    UChar* units = (UChar*)uprv_realloc(b->codePoints, sizeof(UChar) * (size_t)size);
    if (units == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    // Stored at once, because the old pointer is dead after a successful realloc. If the second
    // realloc then fails, the size still has its old value, which both arrays satisfy, and the
    // block stays usable.
    b->codePoints = units;
    uint32_t* ces = (uint32_t*)uprv_realloc(b->CEs, sizeof(uint32_t) * (size_t)size);
    if (ces == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    b->CEs = ces;
    b->size = size;
    return true;
}

// The tag comes from the table at the time of the call, not from the block, which does not record
// one. Callers therefore set currentTag before the call whose returned CE they keep.
inline uint32_t blockCE(const CntTable* table, uint32_t number) {
    return makeSpecialCE(table->currentTag, number);
}

}  // namespace

ORV_CAPI CntTable* uprv_cnttab_open(UNewTrie* mapping, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    CntTable* table = (CntTable*)uprv_malloc(sizeof(CntTable));
    if (table == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // Zeroing gives null layout arrays and a block count of 0, which close, clone and construction
    // rely on before anything has been added.
    memset(table, 0, sizeof(CntTable));
    table->mapping = mapping;
    table->elements = (ContractionTable**)uprv_malloc(sizeof(ContractionTable*) * kInitialBlocks);
    if (table->elements == nullptr) {
        uprv_free(table);
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    table->size = kInitialBlocks;
    table->currentTag = NOT_FOUND_TAG;
    return table;
}

ORV_CAPI CntTable* uprv_cnttab_clone(CntTable* t, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || t == nullptr) return nullptr;
    CntTable* r = (CntTable*)uprv_malloc(sizeof(CntTable));
    if (r == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    memset(r, 0, sizeof(CntTable));
    // The trie pointer is shared, not copied: constructing the clone would rewrite the same trie
    // data unless the caller gives it another mapping first.
    r->mapping = t->mapping;
    r->currentTag = t->currentTag;
    r->size = t->size;
    r->elements = (ContractionTable**)uprv_malloc(sizeof(ContractionTable*) * (size_t)t->size);
    if (r->elements == nullptr) {
        uprv_free(r);
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    for (int32_t i = 0; i < t->position; ++i) {
        const ContractionTable* from = t->elements[i];
        ContractionTable* to = (ContractionTable*)uprv_malloc(sizeof(ContractionTable));
        if (to != nullptr) {
            // Capacity is copied along with the contents, so a later set call accepts the same
            // offsets in the clone as in the source. Only the entries in use are copied below.
            to->codePoints = (UChar*)uprv_malloc(sizeof(UChar) * (size_t)from->size);
            to->CEs = (uint32_t*)uprv_malloc(sizeof(uint32_t) * (size_t)from->size);
            to->position = from->position;
            to->size = from->size;
        }
        if (to == nullptr || to->codePoints == nullptr || to->CEs == nullptr) {
            closeBlock(to);
            *status = U_ERR_MEMORY_ALLOCATION;
            // The clone's count covers just the blocks finished so far, so close releases exactly
            // those; the incomplete one was released separately.
            uprv_cnttab_close(r);
            return nullptr;
        }
        memcpy(to->codePoints, from->codePoints, sizeof(UChar) * (size_t)from->position);
        memcpy(to->CEs, from->CEs, sizeof(uint32_t) * (size_t)from->position);
        // Blocks are appended in source order and keep their numbers, so block CEs inside the
        // copied entries need no translation.
        r->elements[r->position++] = to;
    }
    auto copyArray = [&](const void* from, size_t bytes) -> void* {
        // Skips arrays that don't exist before construction, and stops further copying once one
        // allocation has failed; the status is checked once after the three calls.
        if (from == nullptr || U_FAILURE(*status)) return nullptr;
        void* to = uprv_malloc(bytes);
        if (to == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        memcpy(to, from, bytes);
        return to;
    };
    // The laid-out arrays (present after construction) hold as many entries as all blocks.
    int32_t units = 0;
    for (int32_t i = 0; i < t->position; ++i) units += t->elements[i]->position;
    r->codePoints = (UChar*)copyArray(t->codePoints, sizeof(UChar) * (size_t)units);
    r->CEs = (uint32_t*)copyArray(t->CEs, sizeof(uint32_t) * (size_t)units);
    r->offsets = (int32_t*)copyArray(t->offsets, sizeof(int32_t) * (size_t)t->position);
    if (U_FAILURE(*status)) {
        uprv_cnttab_close(r);
        return nullptr;
    }
    return r;
}

// Releases the blocks and the laid-out arrays but not the trie, which stays with the caller.
ORV_CAPI void uprv_cnttab_close(CntTable* table) {
    if (table == nullptr) return;
    for (int32_t i = 0; i < table->position; ++i) closeBlock(table->elements[i]);
    uprv_free(table->elements);
    uprv_free(table->codePoints);
    uprv_free(table->CEs);
    uprv_free(table->offsets);
    uprv_free(table);
}

// Works in two passes: the first fixes each block's offset, the second copies entries and
// translates references. The split is needed because a block may name one with a higher number,
// whose offset must already be known.
ORV_CAPI int32_t uprv_cnttab_constructTable(CntTable* table, uint32_t mainOffset, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || table == nullptr) return 0;
    if (table->position == 0) return 0;
    uprv_free(table->codePoints);
    uprv_free(table->CEs);
    uprv_free(table->offsets);
    table->codePoints = nullptr;
    table->CEs = nullptr;
    table->offsets = (int32_t*)uprv_malloc(sizeof(int32_t) * (size_t)table->position);
    if (table->offsets == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    int64_t total = 0;
    for (int32_t i = 0; i < table->position; ++i) {
        // With mainOffset 100 and blocks of 3 and 4 entries, the offsets are 100 and 103 and the
        // total is 7. The sum is kept in 64 bits so that the limit check below sees the true
        // value.
        table->offsets[i] = (int32_t)(mainOffset + total);
        total += table->elements[i]->position;
    }
    if (mainOffset + total > 0x00FFFFFF) {  // block payloads have 24 bits
        *status = U_ERR_INTERNAL;
        return 0;
    }
    table->codePoints = (UChar*)uprv_malloc(sizeof(UChar) * (size_t)total);
    table->CEs = (uint32_t*)uprv_malloc(sizeof(uint32_t) * (size_t)total);
    if (table->codePoints == nullptr || table->CEs == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    // Swaps the 24-bit payload and keeps the top byte: in the example above, payload 1 becomes
    // 103. Ordinary CEs pass through. A number with no block sets the status but lets the loops
    // run on; the check at the end turns it into a 0 result.
    auto relocate = [&](uint32_t ce) -> uint32_t {
        if (!isCntTableElement(ce)) return ce;
        uint32_t n = blockNumber(ce);
        if (n >= (uint32_t)table->position) {
            *status = U_ERR_INTERNAL;
            return ce;
        }
        return (ce & 0xFF000000u) | (uint32_t)table->offsets[n];
    };
    UChar* units = table->codePoints;
    uint32_t* ces = table->CEs;
    for (int32_t i = 0; i < table->position; ++i) {
        const ContractionTable* b = table->elements[i];
        // The header: the highest combining class of the follow-up units (the end unit counts
        // with class 0), high byte 1 when all of them have that class.
        uint8_t maxCC = 0, minCC = 0xFF;
        // For a block whose follow-ups are U+0301 (class 230) and the end unit 0xFFFF, the minimum
        // is 0 and the maximum 230, giving 0x00E6. If the follow-ups all have class 0, the header
        // is 0x0100.
        for (int32_t j = 1; j < b->position; ++j) {
            uint8_t cc = u_getCombiningClass(b->codePoints[j]);
            if (cc > maxCC) maxCC = cc;
            if (cc < minCC) minCC = cc;
        }
        *units++ = (UChar)((minCC == maxCC ? 0x100 : 0) | maxCC);
        // The header has taken the place of entry 0's unit, so copying starts at entry 1. Each
        // block thus fills as many units as CEs, and one offset serves both arrays.
        memcpy(units, b->codePoints + 1, sizeof(UChar) * (size_t)(b->position - 1));
        units += b->position - 1;
        // Translated values go to the flat array only; the blocks themselves keep their numbers.
        // The trie values below, by contrast, are overwritten in place.
        for (int32_t j = 0; j < b->position; ++j) *ces++ = relocate(b->CEs[j]);
    }
    // Every trie value that names a block; rewriting the data array rewrites all code points
    // that share an entry.
    int32_t length = 0;
    uint32_t* data = utrie_getData(table->mapping, &length);
    for (int32_t i = 0; i < length; ++i) data[i] = relocate(data[i]);
    if (U_FAILURE(*status)) return 0;
    return (int32_t)total;
}

// Appends without looking at the order of units, so the caller has to add them ascending; the
// searches stop at the first larger unit and would miss anything behind it.
ORV_CAPI uint32_t uprv_cnttab_addContraction(CntTable* table, uint32_t element, UChar codePoint, uint32_t value,
                                             UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    uint32_t n = blockNumber(element);
    ContractionTable* b = getBlock(table, element);
    if (b == nullptr) {
        int32_t added = addBlock(table, status);
        if (added < 0) return 0;
        n = (uint32_t)added;
        b = table->elements[n];
    }
    // Growing doubles the room, from 8 to 16 the first time, so one more entry fits afterwards.
    if (b->position == b->size && !growBlock(b, status)) return 0;
    b->codePoints[b->position] = codePoint;
    b->CEs[b->position] = value;
    ++b->position;
    return blockCE(table, n);
}

ORV_CAPI uint32_t uprv_cnttab_insertContraction(CntTable* table, uint32_t element, UChar codePoint, uint32_t value,
                                                UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    uint32_t n = blockNumber(element);
    ContractionTable* b = getBlock(table, element);
    if (b == nullptr) {
        int32_t added = addBlock(table, status);
        if (added < 0) return 0;
        n = (uint32_t)added;
        b = table->elements[n];
    }
    if (b->position == b->size && !growBlock(b, status)) return 0;
    int32_t at = 0;
    while (at < b->position && b->codePoints[at] < codePoint) ++at;
    // Inserting 0x62 into units 0, 0x61, 0x63, 0xFFFF stops at index 2 and shifts two entries up.
    // An equal unit also stops the scan, so a duplicate lands in front of the old entry and is the
    // one later searches find. The ranges overlap, hence memmove, and both arrays must shift
    // alike.
    memmove(b->codePoints + at + 1, b->codePoints + at, sizeof(UChar) * (size_t)(b->position - at));
    memmove(b->CEs + at + 1, b->CEs + at, sizeof(uint32_t) * (size_t)(b->position - at));
    b->codePoints[at] = codePoint;
    b->CEs[at] = value;
    ++b->position;
    return blockCE(table, n);
}

ORV_CAPI uint32_t uprv_cnttab_setContraction(CntTable* table, uint32_t element, uint32_t offset, UChar codePoint,
                                             uint32_t value, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    uint32_t n = blockNumber(element);
    ContractionTable* b = getBlock(table, element);
    if (b == nullptr) {
        int32_t added = addBlock(table, status);
        if (added < 0) return 0;
        n = (uint32_t)added;
        b = table->elements[n];
    }
    // The limit is the block's capacity, not its entry count, and this call never grows the block:
    // a fresh one accepts offsets 0 to 7.
    if (offset >= (uint32_t)b->size) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    b->codePoints[offset] = codePoint;
    b->CEs[offset] = value;
    // Writing past the last used entry extends the count to include it; overwriting an earlier one
    // leaves the count alone.
    if ((int32_t)offset >= b->position) b->position = (int32_t)offset + 1;
    return blockCE(table, n);
}

ORV_CAPI uint32_t uprv_cnttab_changeContraction(CntTable* table, uint32_t element, UChar codePoint, uint32_t newCE,
                                                UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    ContractionTable* b = getBlock(table, element);
    // A missing block yields 0, while a missing unit in an existing block yields UCOL_NOT_FOUND,
    // so callers can tell the two apart.
    if (b == nullptr) return 0;
    for (int32_t i = 0; i < b->position; ++i) {
        if (b->codePoints[i] == codePoint) {
            b->CEs[i] = newCE;
            return blockNumber(element);
        }
        // Units ascend, so a larger one proves that the wanted unit is absent.
        if (b->codePoints[i] > codePoint) break;
    }
    return UCOL_NOT_FOUND;
}

ORV_CAPI uint32_t uprv_cnttab_changeLastCE(CntTable* table, uint32_t element, uint32_t value, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    ContractionTable* b = getBlock(table, element);
    if (b == nullptr || b->position == 0) return 0;
    // Changes just the end entry; entry 0, which holds a CE for the same sequence, has to be
    // updated separately.
    b->CEs[b->position - 1] = value;
    return blockCE(table, blockNumber(element));
}

// A failed status gives 0, which is also a valid index, so callers must check the status before
// using the result.
ORV_CAPI int32_t uprv_cnttab_findCP(CntTable* table, uint32_t element, UChar codePoint, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    ContractionTable* b = getBlock(table, element);
    if (b == nullptr) return -1;
    for (int32_t i = 0; i < b->position; ++i) {
        if (b->codePoints[i] == codePoint) return i;
        if (b->codePoints[i] > codePoint) break;
    }
    return -1;
}

ORV_CAPI uint32_t uprv_cnttab_getCE(CntTable* table, uint32_t element, uint32_t position, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return UCOL_NOT_FOUND;
    ContractionTable* b = getBlock(table, element);
    if (b == nullptr || position == (uint32_t)-1 || position >= (uint32_t)b->position) return UCOL_NOT_FOUND;
    return b->CEs[position];
}

ORV_CAPI uint32_t uprv_cnttab_findCE(CntTable* table, uint32_t element, UChar codePoint, UErrorCode* status) {
    // A miss travels as -1 cast to unsigned, which getCE turns into UCOL_NOT_FOUND. getCE also
    // tests the status again, so the 0 that findCP returns on failure is never used as an index.
    return uprv_cnttab_getCE(table, element, (uint32_t)uprv_cnttab_findCP(table, element, codePoint, status), status);
}

ORV_CAPI UBool uprv_cnttab_isTailored(CntTable* table, uint32_t element, UChar* ztString, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || ztString == nullptr) return FALSE;
    while (*ztString != 0) {
        // Each found CE becomes the block searched for the next unit: for a string x, y, the CE of
        // x must name a block before y is looked up in it.
        element = uprv_cnttab_findCE(table, element, *ztString, status);
        if (element == UCOL_NOT_FOUND) return FALSE;
        // An ordinary CE ends the chain, so the answer is TRUE even if units remain in the string.
        if (!isCntTableElement(element)) return TRUE;
        ++ztString;
    }
    // The string ended while still inside a block, so its entry 0 decides. An empty string comes
    // straight here and tests the starting element's block.
    return uprv_cnttab_getCE(table, element, 0, status) != UCOL_NOT_FOUND;
}
