// UnicodeSet::span and spanBack over UTF-16 and UTF-8.
//
// Without strings a span is a walk over code points while contains() gives the wanted answer.
// With strings the three conditions differ:
//   NOT_CONTAINED stops before the first code point of the set or the first place where one of
//                 its strings starts (forwards) or ends (backwards);
//   SIMPLE        takes, at each position, the longest element (code point or string) that
//                 matches there and stops where none does;
//   CONTAINED     finds the farthest position reachable by any sequence of elements: a
//                 breadth-first walk over positions, with a window of flags as wide as the
//                 longest element, so it is linear in the text length.
// Matches never start or end between the two units of a surrogate pair. In UTF-8, an
// ill-formed sequence is one U+FFFD.
#include <string.h>

#include "unisetimpl.h"
#include "ustring.h"
#include "utf16.h"
#include "utf8.h"

ORV_NAMESPACE_BEGIN

namespace {

// The pool is untyped because one table layout serves both encodings. Unit has to match the
// encoding the table was built for: UChar when build() was given utf8 == false, uint8_t when it
// was given true.
template <typename Unit>
const Unit* poolOf(const SetSpanData* d) {
    return static_cast<const Unit*>(d->pool);
}

// Callers must keep unit below 0x100. The upper bits choose a 32-bit word and the low five a bit
// in it: 0x61 (97) is bit 1 of word 3.
void setBit(uint32_t* bits, uint32_t unit) { bits[unit >> 5] |= uint32_t(1) << (unit & 31); }
bool hasBit(const uint32_t* bits, uint32_t unit) { return (bits[unit >> 5] >> (unit & 31)) & 1; }

// ---- text access per encoding ----

struct Utf16 {
    typedef UChar Unit;
    // The code point at s[i] (i < n) and its length.
    static UChar32 next(const UChar* s, int32_t i, int32_t n, int32_t& length) {
        UChar32 c = s[i];
        length = 1;
        // A lead surrogate at the end of the text, or one without a trail after it, stays a code
        // point of its own with length 1. For D83D DE00 the pair gives U+1F600 and length 2.
        if (U16_IS_LEAD(c) && i + 1 < n && U16_IS_TRAIL(s[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, s[i + 1]);
            length = 2;
        }
        return c;
    }
    // The code point that ends at s[i - 1] (i > 0) and its length.
    static UChar32 prev(const UChar* s, int32_t i, int32_t& length) {
        UChar32 c = s[i - 1];
        length = 1;
        if (U16_IS_TRAIL(c) && i >= 2 && U16_IS_LEAD(s[i - 2])) {
            c = U16_GET_SUPPLEMENTARY(s[i - 2], c);
            length = 2;
        }
        return c;
    }
    // True when position i lies between the two units of a pair.
    static bool splitsPair(const UChar* s, int32_t i, int32_t n) {
        // Both ends of the text count as boundaries, so neither neighbour is read out of range.
        return i > 0 && i < n && U16_IS_LEAD(s[i - 1]) && U16_IS_TRAIL(s[i]);
    }
};

struct Utf8 {
    typedef uint8_t Unit;
    static UChar32 next(const uint8_t* s, int32_t i, int32_t n, int32_t& length) {
        int32_t j = i;
        // The decoder moves j past what it consumed, so the length is the distance moved.
        // Ill-formed input yields U+FFFD here, and the set is then asked about that code point.
        UChar32 c = u8_decodeNext_(s, &j, n, 0xfffd);
        length = j - i;
        return c;
    }
    static UChar32 prev(const uint8_t* s, int32_t i, int32_t& length) {
        // Back over at most three trail bytes to a lead whose sequence ends exactly at i.
        length = 1;
        if (s[i - 1] < 0x80) return s[i - 1];
        // Each round first checks that the byte after the candidate is a trail byte, then looks at
        // the candidate itself. For E2 82 AC with i = 3, back = 2 finds 82, another trail byte,
        // and goes on; back = 3 finds E2 and decodes from there.
        for (int32_t back = 2; back <= 4 && i - back >= 0; ++back) {
            uint8_t b = s[i - back + 1];
            if (b < 0x80 || b > 0xbf) break;  // s[i-back+1] must be a trail byte
            int32_t j = i - back;
            if (s[j] >= 0x80 && s[j] <= 0xbf) continue;
            // The limit is i, so bytes after the position cannot complete the sequence. The
            // negative error value keeps a failed decode apart from a real U+FFFD in the text.
            UChar32 c = u8_decodeNext_(s, &j, i, U_SENTINEL);
            // Requiring j == i rejects a shorter sequence that ends before i and is followed by
            // stray trail bytes.
            if (c >= 0 && j == i) {
                length = back;
                return c;
            }
            break;
        }
        return 0xfffd;
    }
    // UTF-8 has no surrogate pairs to split; this exists so that Spanner can make the same call
    // for both encodings.
    static bool splitsPair(const uint8_t*, int32_t, int32_t) { return false; }
};

// ---- the walks ----

template <typename Enc>
class Spanner {
public:
    typedef typename Enc::Unit Unit;

    // Set, table and text are borrowed for the duration of one walk. The table must be of the same
    // encoding as Enc, and null means that only code points are matched. n is a length in units
    // and must already be resolved, not negative.
    Spanner(const UnicodeSet& set, const SetSpanData* strings, const Unit* s, int32_t n)
        : in_(SetSpanData::lookupOf(set)), d_(strings), s_(s), n_(n) {}

    // Calls found(length) for each string that matches at i (forwards).
    template <typename F>
    void stringsAt(int32_t i, F&& found) const {
        if (d_ == nullptr || d_->count == 0 || i >= n_) return;
        uint32_t u = s_[i];
        // Cheap filter before the search: units below 0x100 have a bit each, while all higher
        // units share one flag. Most positions where no string can start are meant to leave here,
        // and a set flag only means that the search is worth doing.
        if (u < 0x100 ? !hasBit(d_->firstBits, u) : !d_->highFirst) return;
        if (Enc::splitsPair(s_, i, n_)) return;
        const Unit* pool = poolOf<Unit>(d_);
        // Entries are ordered by first unit: binary search for the first with this unit.
        int32_t lo = 0, hi = d_->count;
        // Finds the lower bound, so the loop below begins at the first entry of the group with
        // this unit, or at an entry with a greater unit if there is no such group.
        while (lo < hi) {
            int32_t mid = (lo + hi) >> 1;
            if (pool[d_->byFirst[mid].offset] < u) lo = mid + 1; else hi = mid;
        }
        for (int32_t k = lo; k < d_->count; ++k) {
            const SetSpanData::Entry& e = d_->byFirst[k];
            const Unit* p = pool + e.offset;
            // Entries with equal first units are adjacent, so the first different unit ends the
            // group.
            if (p[0] != u) break;
            if (e.length > n_ - i) continue;
            if (memcmp(p, s_ + i, size_t(e.length) * sizeof(Unit)) != 0) continue;
            // The start was checked above; this checks the end. A set string that is just the lead
            // D83D must not match the first half of D83D DE00.
            if (Enc::splitsPair(s_, i + e.length, n_)) continue;
            found(e.length);
        }
    }

    // Each string that ends at i (backwards).
    template <typename F>
    void stringsBefore(int32_t i, F&& found) const {
        if (d_ == nullptr || d_->count == 0 || i <= 0) return;
        uint32_t u = s_[i - 1];
        // Mirror image of stringsAt: the filter, the search and the group are keyed by the last
        // unit of each string, which has to equal the unit just before i.
        if (u < 0x100 ? !hasBit(d_->lastBits, u) : !d_->highLast) return;
        if (Enc::splitsPair(s_, i, n_)) return;
        const Unit* pool = poolOf<Unit>(d_);
        int32_t lo = 0, hi = d_->count;
        while (lo < hi) {
            int32_t mid = (lo + hi) >> 1;
            const SetSpanData::Entry& e = d_->byLast[mid];
            if (pool[e.offset + e.length - 1] < u) lo = mid + 1; else hi = mid;
        }
        for (int32_t k = lo; k < d_->count; ++k) {
            const SetSpanData::Entry& e = d_->byLast[k];
            const Unit* p = pool + e.offset;
            if (p[e.length - 1] != u) break;
            if (e.length > i) continue;
            if (memcmp(p, s_ + i - e.length, size_t(e.length) * sizeof(Unit)) != 0) continue;
            if (Enc::splitsPair(s_, i - e.length, n_)) continue;
            found(e.length);
        }
    }

    int32_t forward(USetSpanCondition condition) const {
        const bool strings = d_ != nullptr && d_->count > 0;
        int32_t i = 0, length = 0;
        // Without strings SIMPLE and CONTAINED mean the same, so one loop serves all conditions,
        // with want telling which answer of the set lets the walk go on.
        if (!strings || condition == USET_SPAN_NOT_CONTAINED) {
            const bool want = condition != USET_SPAN_NOT_CONTAINED;
            while (i < n_) {
                UChar32 c = Enc::next(s_, i, n_, length);
                if (in_(c) != want) break;
                // Reached with strings only for NOT_CONTAINED. The test comes before i advances,
                // so the result is the position where the string starts, even if its first code
                // point is not in the set.
                if (strings) {
                    bool starts = false;
                    stringsAt(i, [&](int32_t) { starts = true; });
                    if (starts) break;
                }
                i += length;
            }
            return i;
        }
        if (condition == USET_SPAN_SIMPLE) {
            while (i < n_) {
                UChar32 c = Enc::next(s_, i, n_, length);
                // Zero stands for "nothing matches". Strings in the table are not empty, so a
                // match makes best positive and the loop moves forward.
                int32_t best = in_(c) ? length : 0;
                stringsAt(i, [&](int32_t len) {
                    if (len > best) best = len;
                });
                if (best == 0) break;
                i += best;
            }
            return i;
        }
        // Taking the longest element can miss a longer span. With a, "ab" and "bc" in the set and
        // the text "abc", SIMPLE takes "ab" and stops at 2, but a followed by "bc" reaches 3.
        return reachForward();
    }

    int32_t backward(USetSpanCondition condition) const {
        const bool strings = d_ != nullptr && d_->count > 0;
        int32_t i = n_, length = 0;
        if (!strings || condition == USET_SPAN_NOT_CONTAINED) {
            const bool want = condition != USET_SPAN_NOT_CONTAINED;
            while (i > 0) {
                UChar32 c = Enc::prev(s_, i, length);
                if (in_(c) != want) break;
                if (strings) {
                    bool ends = false;
                    // Looks for strings that end at i, before i moves back, so the span stops just
                    // after such a string.
                    stringsBefore(i, [&](int32_t) { ends = true; });
                    if (ends) break;
                }
                i -= length;
            }
            return i;
        }
        if (condition == USET_SPAN_SIMPLE) {
            while (i > 0) {
                UChar32 c = Enc::prev(s_, i, length);
                int32_t best = in_(c) ? length : 0;
                stringsBefore(i, [&](int32_t len) {
                    if (len > best) best = len;
                });
                if (best == 0) break;
                i -= best;
            }
            return i;
        }
        return reachBackward();
    }

private:
    // Flags for the positions i .. i + window - 1, kept in a ring.
    class Window {
    public:
        explicit Window(int32_t size) : size_(size) {
            // Small windows use the array inside the object; larger ones go to the heap, which can
            // fail, so callers must check ok() before marking. Only the first size_ bytes are
            // cleared and used.
            flags_ = size <= int32_t(sizeof stack_) ? stack_ : static_cast<uint8_t*>(uprv_malloc(size_t(size)));
            if (flags_ != nullptr) memset(flags_, 0, size_t(size));
        }
        ~Window() {
            if (flags_ != stack_) uprv_free(flags_);
        }
        bool ok() const { return flags_ != nullptr; }
        void mark(int32_t pos) { flags_[pos % size_] = 1; }
        // Reading a flag also clears it, because the slot is reused for pos + size_. With five
        // slots, positions 2 and 7 share slot 2. The walks therefore take each position in turn,
        // whether marked or not.
        bool take(int32_t pos) {
            uint8_t& f = flags_[pos % size_];
            bool was = f != 0;
            f = 0;
            return was;
        }

    private:
        uint8_t stack_[256];
        uint8_t* flags_;
        int32_t size_;
    };

    // The longest step is the longest string or one code point, which is up to 4 units in UTF-8.
    // One more slot makes room for the current position: a longest string of 7 units gives 8
    // slots.
    int32_t windowSize() const { return (d_->maxLength > 4 ? d_->maxLength : 4) + 1; }

    int32_t reachForward() const {
        Window w(windowSize());
        // Without a window the result is the empty span.
        if (!w.ok()) return 0;
        int32_t best = 0, farthest = 0, length = 0;
        w.mark(0);
        // farthest grows as elements match, so the loop ends once it has passed the last marked
        // position. For the "abc" example, 0 marks 1 and 2, then 1 marks 3; position 2 matches
        // nothing, and 3 is the end of the text.
        for (int32_t i = 0; i <= farthest && i <= n_; ++i) {
            if (!w.take(i)) continue;
            // Positions are taken in ascending order, so the last one found marked is the farthest
            // reachable.
            best = i;
            if (i == n_) break;
            auto reach = [&](int32_t len) {
                w.mark(i + len);
                if (i + len > farthest) farthest = i + len;
            };
            UChar32 c = Enc::next(s_, i, n_, length);
            if (in_(c)) reach(length);
            stringsAt(i, reach);
        }
        return best;
    }

    int32_t reachBackward() const {
        Window w(windowSize());
        if (!w.ok()) return n_;
        int32_t best = n_, nearest = n_, length = 0;
        // Ring indexes count from the end of the text.
        w.mark(0);
        // Counting from the end keeps the ring index from going negative as i falls. With n_ = 10,
        // a match of length 3 at i = 7 marks 10 - 4 = 6, and i = 4 later takes that same index.
        for (int32_t i = n_; i >= nearest && i >= 0; --i) {
            if (!w.take(n_ - i)) continue;
            best = i;
            if (i == 0) break;
            auto reach = [&](int32_t len) {
                w.mark(n_ - (i - len));
                if (i - len < nearest) nearest = i - len;
            };
            UChar32 c = Enc::prev(s_, i, length);
            if (in_(c)) reach(length);
            stringsBefore(i, reach);
        }
        return best;
    }

    const SetLookup in_;
    const SetSpanData* d_;
    const Unit* s_;
    int32_t n_;
};

}  // namespace

// ---- string tables ----------------------------------------------------------------------------

SetSpanData* SetSpanData::build(const UnicodeSet& set, bool utf8) {
    // Builds a table for one encoding, or returns null if memory runs out. n includes strings that
    // are skipped below, so it is an upper bound for count.
    const int32_t n = set.getStringCount();
    const size_t unitSize = utf8 ? 1 : sizeof(UChar);
    // Sizes first: UTF-8 needs at most 3 bytes per UTF-16 unit.
    size_t poolUnits = 0;
    for (int32_t i = 0; i < n; ++i) poolUnits += size_t(set.getString(i)->length()) * (utf8 ? 3 : 1);
    // Header, both entry lists and the pool share one block, so a single free releases them.
    // Entries come before the pool because they need the stricter alignment.
    size_t bytes = sizeof(SetSpanData) + 2 * size_t(n) * sizeof(Entry) + poolUnits * unitSize + 1;
    void* memory = uprv_malloc(bytes);
    if (memory == nullptr) return nullptr;
    SetSpanData* d = static_cast<SetSpanData*>(memory);
    memset(d, 0, sizeof *d);
    d->utf8 = utf8;
    d->byFirst = reinterpret_cast<Entry*>(d + 1);
    d->byLast = d->byFirst + n;
    d->pool = d->byLast + n;
    int32_t used = 0;
    for (int32_t i = 0; i < n; ++i) {
        const UnicodeString& s = *set.getString(i);
        // An empty string has no first or last unit to sort by, and a match of length 0 would not
        // advance a walk.
        if (s.isEmpty()) continue;
        int32_t length = s.length();
        if (utf8) {
            uint8_t* out = static_cast<uint8_t*>(d->pool) + used;
            int32_t written = 0;
            bool wellFormed = true;
            for (int32_t k = 0; k < s.length();) {
                UChar32 c = s.char32At(k);
                k += U16_LENGTH(c);
                // An unpaired surrogate has no well-formed UTF-8 form, so the string is left out
                // of this table. Bytes already written are overwritten by the next string, since
                // used has not moved.
                if (U_IS_SURROGATE(c)) {
                    wellFormed = false;
                    break;
                }
                U8_APPEND_UNSAFE(out, written, c);
            }
            if (!wellFormed) continue;
            length = written;
        } else {
            s.extract(0, length, static_cast<UChar*>(d->pool) + used);
        }
        // Offsets and lengths are in units of the table's encoding, not in those of the original
        // string.
        Entry e = {used, length};
        d->byFirst[d->count] = e;
        d->byLast[d->count] = e;
        ++d->count;
        used += length;
        if (length > d->maxLength) d->maxLength = length;
    }
    // Order both lists; insertion sort keeps this dependency-free and sets hold few strings.
    auto unitAt = [d](const Entry& e, int32_t k) -> uint32_t {
        return d->utf8 ? static_cast<const uint8_t*>(d->pool)[e.offset + k]
                       : static_cast<const UChar*>(d->pool)[e.offset + k];
    };
    // The first pass orders byFirst by first unit, the second byLast by last unit. Binary search
    // in stringsAt and stringsBefore depends on these orders. Strings with the same key may stand
    // in any order, as the whole group is visited.
    for (int pass = 0; pass < 2; ++pass) {
        Entry* list = pass == 0 ? d->byFirst : d->byLast;
        for (int32_t i = 1; i < d->count; ++i) {
            Entry e = list[i];
            uint32_t key = pass == 0 ? unitAt(e, 0) : unitAt(e, e.length - 1);
            int32_t j = i - 1;
            while (j >= 0) {
                uint32_t other = pass == 0 ? unitAt(list[j], 0) : unitAt(list[j], list[j].length - 1);
                if (other <= key) break;
                list[j + 1] = list[j];
                --j;
            }
            list[j + 1] = e;
        }
    }
    // Fills the filters from the strings actually stored, so they agree with the lists that they
    // guard.
    for (int32_t i = 0; i < d->count; ++i) {
        const Entry& e = d->byFirst[i];
        uint32_t first = unitAt(e, 0), last = unitAt(e, e.length - 1);
        if (first < 0x100) setBit(d->firstBits, first); else d->highFirst = true;
        if (last < 0x100) setBit(d->lastBits, last); else d->highLast = true;
    }
    return d;
}

void SetSpanData::destroy(SetSpanData* data) { uprv_free(data); }

// Bundles the set's list, its length and its frozen data into the object that Spanner calls as
// in_(c) for each code point.
SetLookup SetSpanData::lookupOf(const UnicodeSet& set) {
    return SetLookup{set.list_, set.length_, set.frozen_};
}

// ---- UnicodeSet entry points ------------------------------------------------------------------

namespace {

// The string table for one call: the frozen one, or a temporary.
class SpanStrings {
public:
    // frozen must be the table for the same encoding as utf8. A temporary is built only when there
    // is no frozen table and the set has strings, so its cost is paid on each such call.
    SpanStrings(const SetSpanData* frozen, const UnicodeSet& set, bool utf8) : data_(frozen) {
        if (data_ == nullptr && set.hasStrings()) data_ = owned_ = SetSpanData::build(set, utf8);
    }
    // owned_ stays null when the frozen table is used, so that table, which belongs to the set, is
    // not freed here.
    ~SpanStrings() { SetSpanData::destroy(owned_); }
    const SetSpanData* get() const { return data_; }

private:
    const SetSpanData* data_;
    SetSpanData* owned_ = nullptr;
};

}  // namespace

// A negative length means NUL-terminated text. The result is a length in UTF-16 units from s.
int32_t UnicodeSet::span(const UChar* s, int32_t length, USetSpanCondition spanCondition) const {
    if (s == nullptr) return 0;
    if (length < 0) length = u_strlen(s);
    if (length == 0) return 0;
    if (!hasStrings()) return Spanner<Utf16>(*this, nullptr, s, length).forward(spanCondition);
    SpanStrings strings(frozen_ != nullptr ? frozen_->span16 : nullptr, *this, false);
    return Spanner<Utf16>(*this, strings.get(), s, length).forward(spanCondition);
}

// Returns the index where the trailing span starts: 0 when it covers the whole text, length when
// it is empty.
int32_t UnicodeSet::spanBack(const UChar* s, int32_t length, USetSpanCondition spanCondition) const {
    if (s == nullptr) return 0;
    if (length < 0) length = u_strlen(s);
    if (length == 0) return 0;
    if (!hasStrings()) return Spanner<Utf16>(*this, nullptr, s, length).backward(spanCondition);
    SpanStrings strings(frozen_ != nullptr ? frozen_->span16 : nullptr, *this, false);
    return Spanner<Utf16>(*this, strings.get(), s, length).backward(spanCondition);
}

int32_t UnicodeSet::span(const UnicodeString& s, int32_t start, USetSpanCondition spanCondition) const {
    int32_t length = s.length();
    if (start < 0) start = 0;
    if (start >= length) return length;
    // The inner span counts from start, so start is added back: a span of 2 units from start 3
    // gives 5.
    return start + span(s.getBuffer() + start, length - start, spanCondition);
}

int32_t UnicodeSet::spanBack(const UnicodeString& s, int32_t limit, USetSpanCondition spanCondition) const {
    if (limit <= 0) return 0;
    if (limit > s.length()) limit = s.length();
    // The text is cut at limit, so units after it play no part. The result is already an index
    // into s, with nothing to add.
    return spanBack(s.getBuffer(), limit, spanCondition);
}

int32_t UnicodeSet::spanUTF8(const char* s, int32_t length, USetSpanCondition spanCondition) const {
    if (s == nullptr) return 0;
    if (length < 0) length = int32_t(strlen(s));
    if (length == 0) return 0;
    // Lengths and results are in bytes here. No separate branch is needed for sets without
    // strings, as SpanStrings then builds nothing.
    SpanStrings strings(frozen_ != nullptr ? frozen_->span8 : nullptr, *this, true);
    return Spanner<Utf8>(*this, strings.get(), reinterpret_cast<const uint8_t*>(s), length)
        .forward(spanCondition);
}

int32_t UnicodeSet::spanBackUTF8(const char* s, int32_t length, USetSpanCondition spanCondition) const {
    if (s == nullptr) return 0;
    if (length < 0) length = int32_t(strlen(s));
    if (length == 0) return 0;
    SpanStrings strings(frozen_ != nullptr ? frozen_->span8 : nullptr, *this, true);
    return Spanner<Utf8>(*this, strings.get(), reinterpret_cast<const uint8_t*>(s), length)
        .backward(spanCondition);
}

ORV_NAMESPACE_END
