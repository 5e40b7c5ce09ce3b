// String case mapping over the single-code-point functions of ucase.cpp. One loop per
// operation walks the source by code point; code points in the delta form of the tables are
// mapped inline from their trie word (most text never reaches the full-mapping functions), the
// others go through ucase_toFull* with a context iterator over the whole source string, so that
// Final_Sigma and the dot conditions see the neighbours. Output goes through a sink that keeps
// counting past the capacity, which gives preflighting for free.
//
// Comparison folds both strings lazily, one code point at a time, and compares the folded
// UTF-16 units; code-point order only changes how the first differing pair of units compares.
#include "ustrcase.h"

#include "ustring.h"

#include "ucase.h"
#include "ucaseimpl.h"

ORV_NAMESPACE_BEGIN
namespace {

using namespace casebits;

struct Sink {
    UChar* dest;
    int32_t capacity;
    int64_t length;  // may pass INT32_MAX, which finish() reports

    void put(UChar u) {
        if (length < capacity) dest[length] = u;
        ++length;
    }
    void putCodePoint(UChar32 c) {
        if (c < 0x10000) {
            put(static_cast<UChar>(c));
        } else {
            put(static_cast<UChar>(0xD7C0 + (c >> 10)));
            put(static_cast<UChar>(0xDC00 | (c & 0x3FF)));
        }
    }
    void putUnits(const UChar* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i) put(s[i]);
    }
    // A full-mapping result of the code point that occupies src[start, limit).
    void putResult(int32_t r, const UChar* mapping, const UChar* src, int32_t start, int32_t limit) {
        if (r < 0) {
            putUnits(src + start, limit - start);
        } else if (r <= UCASE_MAX_STRING_LENGTH) {
            putUnits(mapping, r);
        } else {
            putCodePoint(r);
        }
    }
};

// The context of the code point src[cpStart, cpLimit) within src[0, length).
struct StringContext {
    const UChar* src;
    int32_t length;
    int32_t cpStart, cpLimit;
    int32_t index;
    int8_t dir;
};

UChar32 stringContextIterator(void* context, int8_t dir) {
    StringContext* ctx = static_cast<StringContext*>(context);
    if (dir < 0) {
        ctx->index = ctx->cpStart;
        ctx->dir = -1;
    } else if (dir > 0) {
        ctx->index = ctx->cpLimit;
        ctx->dir = 1;
    }
    if (ctx->dir < 0) {
        if (ctx->index <= 0) return -1;
        UChar32 c = ctx->src[--ctx->index];
        if (isTrailSurrogate(c) && ctx->index > 0 && isLeadSurrogate(ctx->src[ctx->index - 1])) {
            c = surrogatePairValue(ctx->src[--ctx->index], c);
        }
        return c;
    }
    if (ctx->dir > 0) {
        if (ctx->index >= ctx->length) return -1;
        UChar32 c = ctx->src[ctx->index++];
        if (isLeadSurrogate(c) && ctx->index < ctx->length && isTrailSurrogate(ctx->src[ctx->index])) {
            c = surrogatePairValue(c, ctx->src[ctx->index++]);
        }
        return c;
    }
    return -1;
}

// Reads the code point at src[i] (i < length) and moves i past it.
inline UChar32 nextCodePoint(const UChar* src, int32_t length, int32_t& i) {
    UChar32 c = src[i++];
    if (isLeadSurrogate(c) && i < length && isTrailSurrogate(src[i])) c = surrogatePairValue(c, src[i++]);
    return c;
}

// Argument checks shared by the mapping functions; resolves srcLength -1. False: return 0.
bool checkArguments(UChar* dest, int32_t capacity, const UChar* src, int32_t& srcLength, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return false;
    if (capacity < 0 || (dest == nullptr && capacity > 0) || srcLength < -1 || (src == nullptr && srcLength != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    if (srcLength < 0) {
        srcLength = 0;
        while (src[srcLength] != 0) ++srcLength;
    }
    if (capacity > 0 && srcLength > 0) {
        uintptr_t d = reinterpret_cast<uintptr_t>(dest), s = reinterpret_cast<uintptr_t>(src);
        if (d < s + uintptr_t(srcLength) * sizeof(UChar) && s < d + uintptr_t(capacity) * sizeof(UChar)) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return false;
        }
    }
    return true;
}

// The buffer rules for a result of sink.length units.
int32_t finish(const Sink& sink, UErrorCode* status) {
    if (sink.length > INT32_MAX) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    return u_terminateUChars(sink.dest, sink.capacity, static_cast<int32_t>(sink.length), status);
}

enum Which { LOWER, UPPER };

int32_t mapString(UChar* dest, int32_t capacity, const UChar* src, int32_t srcLength, const char* locale,
                  UErrorCode* status, Which which) {
    if (!checkArguments(dest, capacity, src, srcLength, status)) return 0;
    const UCaseProps* csp = &gCaseProps;
    Sink sink{dest, capacity, 0};
    StringContext ctx{src, srcLength, 0, 0, 0, 0};
    int32_t language = caseLanguage(csp, locale);
    int32_t locCache = language + 1;  // the language is known: spare the per-call check
    const uint8_t* ascii = which == LOWER ? csp->asciiLower : csp->asciiUpper;
    for (int32_t i = 0; i < srcLength;) {
        int32_t start = i;
        UChar32 c = src[i];
        // ASCII without a language rule: one table read. Measured: about three times the
        // throughput of the trie path on English text, where i, k and s have exception records.
        if (c < 0x80 && (ascii[c] < 0x80 || language == 0)) {
            sink.put(ascii[c] & 0x7F);
            ++i;
            continue;
        }
        c = nextCodePoint(src, srcLength, i);
        uint32_t word = caseWord(csp, c);
        if (!(word & EXCEPTION)) {
            // Delta form: lowercasing moves upper and title case, uppercasing the rest.
            if ((which == LOWER) == caseIsUpperOrTitle(word) && caseDelta(word) != 0) {
                sink.putCodePoint(c + caseDelta(word));
            } else {
                sink.putUnits(src + start, i - start);
            }
            continue;
        }
        ctx.cpStart = start;
        ctx.cpLimit = i;
        const UChar* mapping = nullptr;
        int32_t r = which == LOWER
                        ? ucase_toFullLower(csp, c, stringContextIterator, &ctx, &mapping, locale, &locCache)
                        : ucase_toFullUpper(csp, c, stringContextIterator, &ctx, &mapping, locale, &locCache);
        sink.putResult(r, mapping, src, start, i);
    }
    return finish(sink, status);
}

// Folded UTF-16 units of a string, produced one code point at a time.
class FoldedUnits {
public:
    // length < 0: up to the NUL.
    FoldedUnits(const UChar* s, int32_t length, uint32_t options)
        : s_(s), length_(length), i_(0), options_(options), chunk_(nullptr), chunkLength_(0), chunkIndex_(0) {}

    // The next source unit when no folded units are pending, else -1 (also at the end).
    int32_t peekSource() const {
        if (chunkIndex_ != chunkLength_ || (length_ < 0 ? s_[i_] == 0 : i_ >= length_)) return -1;
        return s_[i_];
    }
    void skipSource() { ++i_; }

    // The next unit, or -1 at the end. paired tells whether a surrogate unit is half of a pair.
    int32_t next(bool& paired) {
        if (chunkIndex_ == chunkLength_ && !refill()) return -1;
        int32_t k = chunkIndex_++;
        UChar u = chunk_[k];
        paired = (isLeadSurrogate(u) && k + 1 < chunkLength_ && isTrailSurrogate(chunk_[k + 1])) ||
                 (isTrailSurrogate(u) && k > 0 && isLeadSurrogate(chunk_[k - 1]));
        return u;
    }

private:
    bool refill() {
        for (;;) {
            if (length_ < 0 ? s_[i_] == 0 : i_ >= length_) return false;
            int32_t start = i_;
            UChar32 c = s_[i_++];
            if (isLeadSurrogate(c) && (length_ < 0 || i_ < length_) && isTrailSurrogate(s_[i_])) {
                c = surrogatePairValue(c, s_[i_++]);
            }
            chunkIndex_ = 0;
            uint32_t word = caseWord(&gCaseProps, c);
            int32_t r;
            const UChar* mapping = nullptr;
            if (!(word & EXCEPTION)) {
                UChar32 f = caseDeltaFold(c, word);
                r = f == c ? -1 : f;
            } else {
                r = ucase_toFullFolding(&gCaseProps, c, &mapping, options_);
            }
            if (r < 0) {
                chunk_ = s_ + start;
                chunkLength_ = i_ - start;
            } else if (r <= UCASE_MAX_STRING_LENGTH) {
                chunk_ = mapping;
                chunkLength_ = r;
            } else {
                chunkLength_ = 0;
                if (r < 0x10000) {
                    buffer_[chunkLength_++] = static_cast<UChar>(r);
                } else {
                    buffer_[chunkLength_++] = static_cast<UChar>(0xD7C0 + (r >> 10));
                    buffer_[chunkLength_++] = static_cast<UChar>(0xDC00 | (r & 0x3FF));
                }
                chunk_ = buffer_;
            }
            // An empty folding (none exists today) leaves nothing to read: go on.
            if (chunkLength_ > 0) return true;
        }
    }

    const UChar* s_;
    int32_t length_, i_;
    uint32_t options_;
    const UChar* chunk_;
    int32_t chunkLength_, chunkIndex_;
    UChar buffer_[2];
};

int32_t compareFolded(const UChar* s1, int32_t length1, const UChar* s2, int32_t length2, uint32_t options) {
    FoldedUnits a(s1, length1, options), b(s2, length2, options);
    const uint8_t* ascii = gCaseProps.asciiFold;
    uint8_t sensitive = (options & U_FOLD_CASE_EXCLUDE_SPECIAL_I) ? 0x80 : 0;
    for (;;) {
        // Both sides at ASCII code points: compare their table foldings. ASCII units order the
        // same by code unit and by code point.
        int32_t c1 = a.peekSource(), c2 = b.peekSource();
        if (c1 >= 0 && c1 < 0x80 && c2 >= 0 && c2 < 0x80 && !((ascii[c1] | ascii[c2]) & sensitive)) {
            int32_t f1 = ascii[c1] & 0x7F, f2 = ascii[c2] & 0x7F;
            if (f1 != f2) return f1 < f2 ? -1 : 1;
            a.skipSource();
            b.skipSource();
            continue;
        }
        bool paired1 = false, paired2 = false;
        int32_t u1 = a.next(paired1), u2 = b.next(paired2);
        if (u1 != u2) {
            if (u1 < 0) return -1;
            if (u2 < 0) return 1;
            if (options & U_COMPARE_CODE_POINT_ORDER) {
                // Surrogate pairs stand for code points above every BMP unit; unpaired
                // surrogates keep their own values.
                if (paired1) u1 += 0x10000;
                if (paired2) u2 += 0x10000;
            }
            return u1 < u2 ? -1 : 1;
        }
        if (u1 < 0) return 0;
    }
}

// Whether a locale ID names Dutch: language "nl", in any case, alone or with subtags.
bool isDutch(const char* locale) {
    return locale != nullptr && (locale[0] | 0x20) == 'n' && (locale[1] | 0x20) == 'l' &&
           (locale[2] == 0 || locale[2] == '_' || locale[2] == '-');
}

// Moves a boundary that falls inside a surrogate pair behind the pair.
inline int32_t adjustBoundary(const UChar* src, int32_t length, int32_t b) {
    if (b > 0 && b < length && isTrailSurrogate(src[b]) && isLeadSurrogate(src[b - 1])) ++b;
    return b;
}

}  // namespace
ORV_NAMESPACE_END

using namespace orv;

ORV_CAPI int32_t u_strToLower(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                              const char* locale, UErrorCode* pErrorCode) {
    return mapString(dest, destCapacity, src, srcLength, locale, pErrorCode, LOWER);
}

ORV_CAPI int32_t u_strToUpper(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                              const char* locale, UErrorCode* pErrorCode) {
    return mapString(dest, destCapacity, src, srcLength, locale, pErrorCode, UPPER);
}

ORV_CAPI int32_t u_strFoldCase(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                               uint32_t options, UErrorCode* pErrorCode) {
    if (!checkArguments(dest, destCapacity, src, srcLength, pErrorCode)) return 0;
    const UCaseProps* csp = &gCaseProps;
    Sink sink{dest, destCapacity, 0};
    bool turkic = (options & U_FOLD_CASE_EXCLUDE_SPECIAL_I) != 0;
    for (int32_t i = 0; i < srcLength;) {
        int32_t start = i;
        UChar32 c = src[i];
        if (c < 0x80 && (csp->asciiFold[c] < 0x80 || !turkic)) {
            sink.put(csp->asciiFold[c] & 0x7F);
            ++i;
            continue;
        }
        c = nextCodePoint(src, srcLength, i);
        uint32_t word = caseWord(csp, c);
        if (!(word & casebits::EXCEPTION)) {
            UChar32 f = caseDeltaFold(c, word);
            if (f != c) {
                sink.putCodePoint(f);
            } else {
                sink.putUnits(src + start, i - start);
            }
            continue;
        }
        const UChar* mapping = nullptr;
        int32_t r = ucase_toFullFolding(csp, c, &mapping, options);
        sink.putResult(r, mapping, src, start, i);
    }
    return finish(sink, pErrorCode);
}

ORV_CAPI int32_t ustrcase_toTitle(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                              UTitleBoundaryIterator* nextBoundary, void* context, const char* locale,
                              uint32_t options, UErrorCode* pErrorCode) {
    if (!checkArguments(dest, destCapacity, src, srcLength, pErrorCode)) return 0;
    if (nextBoundary == nullptr) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    const UCaseProps* csp = &gCaseProps;
    Sink sink{dest, destCapacity, 0};
    StringContext ctx{src, srcLength, 0, 0, 0, 0};
    int32_t locCache = 0;
    const bool dutch = isDutch(locale);
    for (int32_t wordStart = 0; wordStart < srcLength;) {
        int32_t wordEnd = nextBoundary(context, wordStart);
        wordEnd = (wordEnd <= wordStart || wordEnd > srcLength) ? srcLength : adjustBoundary(src, srcLength, wordEnd);
        // The code point to titlecase: the first cased one, or the first of all.
        int32_t titleStart = wordStart, i = wordStart;
        if (!(options & U_TITLECASE_NO_BREAK_ADJUSTMENT)) {
            for (; titleStart < wordEnd; titleStart = i) {
                if (ucase_getType(csp, nextCodePoint(src, wordEnd, i)) != UCASE_NONE) break;
            }
        }
        sink.putUnits(src + wordStart, titleStart - wordStart);
        for (i = titleStart; i < wordEnd;) {
            int32_t start = i;
            UChar32 c = nextCodePoint(src, wordEnd, i);
            if (start != titleStart && (options & U_TITLECASE_NO_LOWERCASE)) {
                sink.putUnits(src + start, wordEnd - start);
                break;
            }
            ctx.cpStart = start;
            ctx.cpLimit = i;
            const UChar* mapping = nullptr;
            int32_t r = start == titleStart
                            ? ucase_toFullTitle(csp, c, stringContextIterator, &ctx, &mapping, locale, &locCache)
                            : ucase_toFullLower(csp, c, stringContextIterator, &ctx, &mapping, locale, &locCache);
            sink.putResult(r, mapping, src, start, i);
            if (start == titleStart && dutch && (c == u'i' || c == u'I') && i < wordEnd &&
                (src[i] == u'j' || src[i] == u'J')) {
                sink.put(u'J');  // the Dutch digraph IJ is titlecased as one letter
                ++i;
            }
        }
        wordStart = wordEnd;
    }
    return finish(sink, pErrorCode);
}

ORV_CAPI int32_t u_strCaseCompare(const UChar* s1, int32_t length1, const UChar* s2, int32_t length2,
                                  uint32_t options, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return 0;
    if (length1 < -1 || length2 < -1 || (s1 == nullptr && length1 != 0) || (s2 == nullptr && length2 != 0)) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return compareFolded(s1, s1 == nullptr ? 0 : length1, s2, s2 == nullptr ? 0 : length2, options);
}

ORV_CAPI int32_t u_strcasecmp(const UChar* s1, const UChar* s2, uint32_t options) {
    return compareFolded(s1, s1 == nullptr ? 0 : -1, s2, s2 == nullptr ? 0 : -1, options);
}

ORV_CAPI int32_t u_strncasecmp(const UChar* s1, const UChar* s2, int32_t n, uint32_t options) {
    if (n <= 0) return 0;
    int32_t length1 = 0, length2 = 0;
    if (s1 != nullptr) {
        while (length1 < n && s1[length1] != 0) ++length1;
    }
    if (s2 != nullptr) {
        while (length2 < n && s2[length2] != 0) ++length2;
    }
    return compareFolded(s1, length1, s2, length2, options);
}

ORV_CAPI int32_t u_memcasecmp(const UChar* s1, const UChar* s2, int32_t length, uint32_t options) {
    if (length <= 0 || s1 == nullptr || s2 == nullptr) {
        if (length <= 0 || s1 == s2) return 0;
        return s1 == nullptr ? -1 : 1;
    }
    return compareFolded(s1, length, s2, length, options);
}
