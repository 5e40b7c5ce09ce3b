// The canonical iterator (see caniter.h for the method).
#include "caniter.h"

#include <algorithm>

#include "normimpl.h"
#include "utf16.h"

// Lists the strings canonically equivalent to a source and hands them out one by one. setSource
// decomposes the source, cuts the NFD into segments and has a SegmentBuilder fill each segment's
// StringList by recursive search, then sorts the list. next() joins one string from every segment
// and steps the per-segment indexes, which are the only iteration state besides done_. The
// segments are installed only once all lists are complete, so a failed setSource leaves an
// iterator that yields only bogus strings.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(CanonicalIterator)

namespace {

// A growing list of strings (the library's allocator reports failure instead of throwing).
class StringList {
public:
    StringList() = default;
    ~StringList() { delete[] items_; }
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    int32_t size() const { return size_; }
    UnicodeString& operator[](int32_t i) { return items_[i]; }
    bool add(const UnicodeString& s) {
        // Capacity goes 8, 16, 32 and so on. The old strings are swapped into the new array, so
        // growing does not copy their text.
        if (size_ == capacity_) {
            int32_t capacity = capacity_ == 0 ? 8 : capacity_ * 2;
            UnicodeString* items = new UnicodeString[capacity];
            if (items == nullptr) return false;
            for (int32_t i = 0; i < size_; ++i) items[i].swap(items_[i]);
            delete[] items_;
            items_ = items;
            capacity_ = capacity;
        }
        items_[size_++] = s;
        // A copy that could not get its memory shows up as a bogus string. The entry is already
        // counted by then, so a caller that gets false has to discard the list.
        return !items_[size_ - 1].isBogus();
    }
    void sort() {
        std::sort(items_, items_ + size_, [](const UnicodeString& a, const UnicodeString& b) { return a < b; });
    }
    void swap(StringList& other) {
        std::swap(items_, other.items_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    UnicodeString* items_ = nullptr;
    int32_t size_ = 0;
    int32_t capacity_ = 0;
};

// Depth-first search over the ways to spell one NFD segment. build() picks the first character,
// tryCandidate() removes its decomposition from the segment, finish() checks the order and calls
// build() again on what is left. All levels share one prefix string and one output list.
class SegmentBuilder {
public:
    SegmentBuilder(const Normalizer2Impl& impl, StringList& out) : impl_(impl), out_(out) {}

    // Adds prefix + every string whose NFD is s[0, n) (s in NFD) to the list.
    void build(const UChar32* s, int32_t n, UnicodeString& prefix, UErrorCode& status) {
        if (U_FAILURE(status)) return;
        // Nothing is left to spell, so prefix is a complete equivalent. The limit is tested before
        // adding, so a list may hold exactly kMaxSegmentStrings entries and the next one fails.
        if (n == 0) {
            if (out_.size() >= CanonicalIterator::kMaxSegmentStrings) {
                status = U_ERR_INDEX_OUT_OF_BOUNDS;
            } else if (!out_.add(prefix)) {
                status = U_ERR_MEMORY_ALLOCATION;
            }
            return;
        }
        // The remainder after a candidate (at most n - 1); only read by the recursion.
        UChar32* rest = static_cast<UChar32*>(uprv_malloc(sizeof(UChar32) * (size_t)n));
        if (rest == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        for (int32_t i = 0; i < n && U_SUCCESS(status); ++i) {
            UChar32 x = s[i];
            if (std::find(s, s + i, x) != s + i) continue;  // the same candidates as before
            // For 0041 030A, the candidate 0041 leaves 030A to be spelled, while 00C5 uses up both
            // code points and completes a string at once. At the second position 030A is tried as
            // well, but finish() rejects it because 030A 0041 is not the segment.
            tryCandidate(x, s, n, rest, prefix, status);
            const uint32_t* first = gCanonStartFirst;
            const uint32_t* limit = gCanonStartFirst + gCanonStartCount;
            // gCanonStartFirst is sorted and may repeat a value. The two arrays run in parallel,
            // so p - first is also the index of the composite in gCanonStartChar.
            for (const uint32_t* p = std::lower_bound(first, limit, (uint32_t)x); p < limit && *p == (uint32_t)x;
                 ++p) {
                tryCandidate((UChar32)gCanonStartChar[p - first], s, n, rest, prefix, status);
            }
            // Hangul syllables are tried as well: 1100 1161 11A8 gives AC00, which leaves 11A8,
            // and AC01, which leaves nothing.
            if (hangul::isL(x) && i + 1 < n && hangul::isV(s[i + 1])) {
                UChar32 lv = impl_.composePair(x, s[i + 1]);
                tryCandidate(lv, s, n, rest, prefix, status);
                if (i + 2 < n && hangul::isT(s[i + 2])) tryCandidate(impl_.composePair(lv, s[i + 2]), s, n, rest, prefix, status);
            }
        }
        uprv_free(rest);
    }

private:
    // Tests c as the next character and, if its decomposition can be taken out of s, leaves the
    // remaining code points in rest in their old order. A negative c is skipped, so callers can
    // pass a composePair result without checking it.
    void tryCandidate(UChar32 c, const UChar32* s, int32_t n, UChar32* rest, UnicodeString& prefix,
                      UErrorCode& status) {
        if (U_FAILURE(status) || c < 0) return;
        UChar32 d[32];
        int32_t dn = 0;
        UChar buffer[4];
        int32_t length = 0;
        const UChar* m = impl_.getMapping(c, buffer, length);
        if (m == nullptr) {
            d[dn++] = c;
        } else {
            for (int32_t i = 0; i < length && dn < 32;) {
                UChar32 x;
                U16_NEXT(m, i, length, x);
                d[dn++] = x;
            }
        }
        if (dn > n) return;
        // Take c's decomposition out of s, each code point at its first unused occurrence.
        bool inlineUsed[64];
        bool* used = n <= 64 ? inlineUsed : static_cast<bool*>(uprv_malloc((size_t)n));
        if (used == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        std::fill(used, used + n, false);
        bool found = true;
        // In 0041 0323 0301 the candidate 00C1 (0041 0301) takes positions 0 and 2 and leaves
        // 0323. The gap is allowed here; whether the marks may really be reordered that way is
        // decided in finish().
        for (int32_t k = 0; k < dn && found; ++k) {
            int32_t j = 0;
            while (j < n && (used[j] || s[j] != d[k])) ++j;
            if (j == n) {
                found = false;
            } else {
                used[j] = true;
            }
        }
        int32_t rn = 0;
        for (int32_t j = 0; j < n && found; ++j) {
            if (!used[j]) rest[rn++] = s[j];
        }
        if (used != inlineUsed) uprv_free(used);
        if (found) finish(c, d, dn, s, n, rest, rn, prefix, status);
    }

    // c fits when its decomposition followed by the rest reorders to s exactly.
    void finish(UChar32 c, const UChar32* d, int32_t dn, const UChar32* s, int32_t n, const UChar32* rest,
                int32_t rn, UnicodeString& prefix, UErrorCode& status) {
        NormSegment check;
        for (int32_t k = 0; k < dn; ++k) {
            if (!check.insert(d[k], impl_.getCC(d[k]))) {
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
        }
        for (int32_t k = 0; k < rn; ++k) {
            if (!check.insert(rest[k], impl_.getCC(rest[k]))) {
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
        }
        // dn + rn equals n, so both sequences have n entries. With 0041 0301 followed by 0323, the
        // mark of class 220 sorts before the one of class 230, which restores 0041 0323 0301, and
        // the candidate fits.
        for (int32_t k = 0; k < n; ++k) {
            if (check.at(k) != s[k]) return;
        }
        // prefix is shared by the whole search, so it must be restored before the next candidate
        // is tried. The length is saved because c may take one or two UTF-16 units.
        int32_t mark = prefix.length();
        prefix.append(c);
        build(rest, rn, prefix, status);
        prefix.truncate(mark);
    }

    const Normalizer2Impl& impl_;
    StringList& out_;
};

}  // namespace

struct CanonicalIterator::Segment : public UMemory {
    StringList strings;
    int32_t current = 0;
};

CanonicalIterator::CanonicalIterator(const UnicodeString& source, UErrorCode& status) {
    setSource(source, status);
}

CanonicalIterator::~CanonicalIterator() { clearSegments(); }

void CanonicalIterator::clearSegments() {
    delete[] segments_;
    segments_ = nullptr;
    segmentCount_ = 0;
    done_ = true;
}

UnicodeString CanonicalIterator::getSource() const { return source_; }

void CanonicalIterator::reset() {
    for (int32_t i = 0; i < segmentCount_; ++i) segments_[i].current = 0;
    // Without segments the iterator stays exhausted, so reset() after a failed setSource does not
    // make next() read a missing list.
    done_ = segments_ == nullptr;
}

UnicodeString CanonicalIterator::next() {
    UnicodeString result;
    if (done_) {
        result.setToBogus();
        return result;
    }
    for (int32_t i = 0; i < segmentCount_; ++i) result.append(segments_[i].strings[segments_[i].current]);
    // Advance the odometer, last segment fastest.
    int32_t i = segmentCount_ - 1;
    // With lists of 2 and 3 strings the indexes run 00, 01, 02, 10, 11, 12. After the last one
    // every index wraps to 0 and i reaches -1, which ends the iteration.
    for (; i >= 0; --i) {
        if (++segments_[i].current < segments_[i].strings.size()) break;
        segments_[i].current = 0;
    }
    if (i < 0) done_ = true;
    return result;
}

void CanonicalIterator::setSource(const UnicodeString& newSource, UErrorCode& status) {
    clearSegments();
    if (U_FAILURE(status)) return;
    if (newSource.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    source_ = newSource;
    const Normalizer2Impl& impl = gNormImplNfc;
    NormSegment nfd;
    if (!impl.decomposeInto(newSource.getBuffer(), newSource.getBuffer() + newSource.length(), nfd)) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    // This count must use the same test as the loop that fills the segments, since it sizes the
    // array. The first code point opens a segment whatever its properties, and an empty NFD still
    // gets one.
    int32_t count = 1;
    for (int32_t i = 1; i < nfd.length(); ++i) {
        if ((impl.word(nfd.at(i)) & NORM_NOT_SEGMENT_STARTER) == 0) ++count;
    }
    Segment* segments = new Segment[count];
    UChar32* cps = static_cast<UChar32*>(uprv_malloc(sizeof(UChar32) * (size_t)(nfd.length() + 1)));
    if (segments == nullptr || cps == nullptr) {
        delete[] segments;
        uprv_free(cps);
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    for (int32_t i = 0; i < nfd.length(); ++i) cps[i] = nfd.at(i);
    int32_t start = 0, k = 0;
    // i runs up to the length itself so that the last segment, which no following starter closes,
    // is built too.
    for (int32_t i = 1; i <= nfd.length() && U_SUCCESS(status); ++i) {
        if (i < nfd.length() && (impl.word(cps[i]) & NORM_NOT_SEGMENT_STARTER) != 0) continue;
        UnicodeString prefix;
        SegmentBuilder(impl, segments[k].strings).build(cps + start, i - start, prefix, status);
        segments[k].strings.sort();
        ++k;
        start = i;
    }
    // The loop above does not run for an empty NFD. One empty string in the only segment makes
    // next() return the empty string once before it reports the end.
    if (nfd.length() == 0) {
        UnicodeString empty;
        if (!segments[0].strings.add(empty)) status = U_ERR_MEMORY_ALLOCATION;
    }
    uprv_free(cps);
    if (U_FAILURE(status)) {
        delete[] segments;
        return;
    }
    segments_ = segments;
    segmentCount_ = count;
    done_ = false;
}

ORV_NAMESPACE_END
