// Processed collation elements for string search. A reader belongs to one UCollationElements
// and turns its CEs into 64-bit elements holding every compared level, so that the search
// compares one value per element. Backwards, CEs are gathered up to the previous element with a
// primary weight and then processed in text order, because whether an element is shifted
// depends on the elements before it.
#include <string.h>

#include <new>

#include "cmemory.h"
#include "ucol_imp.h"
#include "ucoleitr.h"

namespace {

// A stack of elements with their source ranges: 16 inside, then on the heap growing by 8.
template <typename T>
class RangeStack {
public:
    struct Item {
        T ce;
        int32_t low, high;
    };
    RangeStack() = default;
    RangeStack(const RangeStack&) = delete;
    RangeStack& operator=(const RangeStack&) = delete;
    ~RangeStack() {
        if (items_ != inside_) uprv_free(items_);
    }
    bool empty() const { return count_ == 0; }
    void clear() { count_ = 0; }
    bool push(T ce, int32_t low, int32_t high) {
        if (count_ == capacity_) {
            int32_t capacity = capacity_ + 8;
            Item* grown = (Item*)uprv_malloc(sizeof(Item) * capacity);
            if (grown == nullptr) return false;
            memcpy(grown, items_, sizeof(Item) * count_);
            if (items_ != inside_) uprv_free(items_);
            items_ = grown;
            capacity_ = capacity;
        }
        items_[count_++] = Item{ce, low, high};
        return true;
    }
    Item pop() { return items_[--count_]; }
    int32_t size() const { return count_; }
    Item* items() { return items_; }

private:
    Item inside_[16];
    Item* items_ = inside_;
    int32_t count_ = 0;
    int32_t capacity_ = 16;
};

struct PCEReader {
    explicit PCEReader(const UCollationElements* elems) { init(elems); }
    void init(const UCollationElements* elems) {
        const UCollator* coll = elems->iteratordata_.coll;
        strength = coll->strength;
        toShift = coll->alternateHandling == COLL_SHIFTED;
        variableTop = coll->variableTopValue << 16;
        isShifted = false;
        pces.clear();
        raw.clear();
        hasPending = false;
    }

    // 0 means the element carries nothing at the compared levels and is skipped.
    uint64_t process(uint32_t ce) {
        uint64_t primary = ce >> 16, secondary = 0, tertiary = 0, quaternary = 0;
        if (strength >= COLL_SECONDARY) secondary = (ce >> 8) & 0xFF;
        if (strength >= COLL_TERTIARY) tertiary = ce & 0xFF;
        if ((toShift && variableTop > ce && primary != 0) || (isShifted && primary == 0)) {
            if (primary == 0) return 0;
            if (strength >= COLL_QUATERNARY) quaternary = primary;
            primary = secondary = tertiary = 0;
            isShifted = true;
        } else {
            if (strength >= COLL_QUATERNARY) quaternary = 0xFFFF;
            isShifted = false;
        }
        return primary << 48 | secondary << 32 | tertiary << 16 | quaternary;
    }

    int32_t strength = COLL_TERTIARY;
    bool toShift = false;
    uint32_t variableTop = 0;
    bool isShifted = false;
    RangeStack<uint64_t> pces;
    RangeStack<uint32_t> raw;
    // A CE read backwards that belongs to the next round.
    RangeStack<uint32_t>::Item pending{};
    bool hasPending = false;
};

PCEReader* readerOf(const UCollationElements* elems, UErrorCode* status) {
    auto* self = const_cast<UCollationElements*>(elems);
    if (self->pce == nullptr) {
        void* memory = uprv_malloc(sizeof(PCEReader));
        if (memory == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        self->pce = new (memory) PCEReader(elems);
    }
    return static_cast<PCEReader*>(self->pce);
}

int64_t finish(int64_t result, int32_t low, int32_t high, int32_t* ixLow, int32_t* ixHigh) {
    if (ixLow != nullptr) *ixLow = low;
    if (ixHigh != nullptr) *ixHigh = high;
    return result;
}

}  // namespace

ORV_CAPI void uprv_delete_pce(void* pce) {
    if (pce == nullptr) return;
    static_cast<PCEReader*>(pce)->~PCEReader();
    uprv_free(pce);
}

ORV_CAPI void uprv_init_pce(const UCollationElements* elems) {
    if (elems == nullptr) return;
    if (elems->pce != nullptr) {
        static_cast<PCEReader*>(elems->pce)->init(elems);
        return;
    }
    UErrorCode status = U_OK;
    readerOf(elems, &status);
}

ORV_CAPI int64_t ucol_nextProcessed(UCollationElements* elems, int32_t* ixLow, int32_t* ixHigh,
                                    UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || elems == nullptr)
        return finish(COLL_PROCESSED_NULLORDER, -1, -1, ixLow, ixHigh);
    PCEReader* reader = readerOf(elems, status);
    if (reader == nullptr) return finish(COLL_PROCESSED_NULLORDER, -1, -1, ixLow, ixHigh);
    reader->pces.clear();
    elems->reset_ = FALSE;
    for (;;) {
        int32_t low = ucol_getOffset(elems);
        int32_t ce = ucol_next(elems, status);
        int32_t high = ucol_getOffset(elems);
        if (ce == COLL_NULLORDER || U_FAILURE(*status)) return finish(COLL_PROCESSED_NULLORDER, low, high, ixLow, ixHigh);
        uint64_t pce = reader->process((uint32_t)ce);
        if (pce != 0) return finish((int64_t)pce, low, high, ixLow, ixHigh);
    }
}

ORV_CAPI int64_t ucol_previousProcessed(UCollationElements* elems, int32_t* ixLow, int32_t* ixHigh,
                                        UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || elems == nullptr)
        return finish(COLL_PROCESSED_NULLORDER, -1, -1, ixLow, ixHigh);
    PCEReader* reader = readerOf(elems, status);
    if (reader == nullptr) return finish(COLL_PROCESSED_NULLORDER, -1, -1, ixLow, ixHigh);
    if (elems->reset_ && ucol_getOffset(elems) == 0) ucol_setOffset(elems, INT32_MAX, status);
    elems->reset_ = FALSE;
    while (reader->pces.empty()) {
        reader->raw.clear();
        bool atStart = false, sawPrimary = false;
        int32_t charStart = -1;
        for (;;) {
            RangeStack<uint32_t>::Item item;
            if (reader->hasPending) {
                item = reader->pending;
                reader->hasPending = false;
            } else {
                item.high = ucol_getOffset(elems);
                int32_t ce = ucol_previous(elems, status);
                item.low = ucol_getOffset(elems);
                if (U_FAILURE(*status)) return finish(COLL_PROCESSED_NULLORDER, -1, -1, ixLow, ixHigh);
                if (ce == COLL_NULLORDER) {
                    atStart = true;
                    break;
                }
                item.ce = (uint32_t)ce;
            }
            // Stop before the first CE of an earlier character once a primary was seen, so that
            // a character's CEs are never split between two rounds.
            if (sawPrimary && !(item.low == charStart && item.high == charStart)) {
                reader->pending = item;
                reader->hasPending = true;
                break;
            }
            if (!reader->raw.push(item.ce, item.low, item.high)) {
                *status = U_ERR_MEMORY_ALLOCATION;
                return finish(COLL_PROCESSED_NULLORDER, -1, -1, ixLow, ixHigh);
            }
            if ((item.ce >> 16) != 0 && !sawPrimary) {
                sawPrimary = true;
                charStart = item.low;
            }
        }
        // Shifting depends on what precedes: run the gathered CEs in text order. Backwards, the
        // CEs of one character's expansion arrive last first, so the empty ranges fall on the
        // first ones; give them the ranges they have forwards (the first element carries the
        // character, the rest are empty at its end).
        reader->isShifted = false;
        int32_t rawCount = reader->raw.size();
        auto* items = reader->raw.items();
        for (int32_t i = rawCount - 1; i >= 0; --i) {
            if (items[i].low != items[i].high) continue;
            int32_t j = i - 1;
            while (j >= 0 && items[j].low == items[i].low && items[j].high == items[j].low) --j;
            if (j < 0 || items[j].low != items[i].low) continue;
            int32_t end = items[j].high;
            items[i].high = end;
            for (int32_t k = j; k < i; ++k) items[k].low = items[k].high = end;
            i = j;
        }
        while (!reader->raw.empty()) {
            auto item = reader->raw.pop();
            uint64_t pce = reader->process(item.ce);
            if (pce != 0 && !reader->pces.push(pce, item.low, item.high)) {
                *status = U_ERR_MEMORY_ALLOCATION;
                return finish(COLL_PROCESSED_NULLORDER, -1, -1, ixLow, ixHigh);
            }
        }
        if (atStart) break;
    }
    if (reader->pces.empty()) return finish(COLL_PROCESSED_NULLORDER, -1, -1, ixLow, ixHigh);
    auto item = reader->pces.pop();
    return finish((int64_t)item.ce, item.low, item.high, ixLow, ixHigh);
}
