// UnicodeSet: contains() on frozen and thawed sets over mixed text, span over UTF-16 and
// UTF-8 (with and without strings), and parsing typical regular-expression classes (the
// property sets come from the cache after the first parse).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "uniset.h"

using orv::UnicodeSet;
using orv::UnicodeString;

namespace {

// One piece is 30 UTF-16 units but 29 code points, because the emoji is a surrogate pair; 200 of
// them give 6000 units and 5800 code points.
UnicodeString mixedText() {
    // ASCII words, Latin-1, Greek, CJK, Arabic, emoji, digits and punctuation.
    UnicodeString piece(u"Hello w\u00F6rld \u03B1\u03B2\u03B3 \u4E2D\u6587 \u0627\u0644 \U0001F600 123, ");
    UnicodeString text;
    for (int i = 0; i < 200; ++i) text.append(piece);
    return text;
}

UnicodeString asciiText() {
    UnicodeString text;
    // Every seventh character is a space, so the text is runs of six lowercase letters.
    for (int i = 0; i < 5000; ++i) text.append(UChar(i % 7 == 6 ? ' ' : 'a' + i % 26));
    return text;
}

// The flag is the only difference between the frozen and thawed contains() benchmarks: freezing
// makes the set immutable and prepares it for faster lookups.
UnicodeSet letters(bool frozen) {
    UErrorCode status = U_OK;
    UnicodeSet set(UnicodeString(u"[\\p{L}\\p{Nd}_]"), status);
    if (frozen) set.freeze();
    return set;
}

void containsOver(benchmark::State& state, const UnicodeSet& set, const UnicodeString& text) {
    // Code points are decoded up front, so the loop times contains() without the UTF-16 decoding.
    std::vector<UChar32> cps;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        cps.push_back(c);
        // Moves two units past a surrogate pair, one otherwise, so that a trail surrogate is not
        // read again as a character of its own.
        i += U16_LENGTH(c);
    }
    for (auto _ : state) {
        int32_t n = 0;
        for (UChar32 c : cps) n += set.contains(c);
        benchmark::DoNotOptimize(n);
    }
    // Items are code points here, but UTF-16 units in the span benchmarks.
    state.SetItemsProcessed(state.iterations() * int64_t(cps.size()));
}

void BM_ContainsFrozenMixed(benchmark::State& state) { containsOver(state, letters(true), mixedText()); }
BENCHMARK(BM_ContainsFrozenMixed);

void BM_ContainsThawedMixed(benchmark::State& state) { containsOver(state, letters(false), mixedText()); }
BENCHMARK(BM_ContainsThawedMixed);

void BM_ContainsFrozenAscii(benchmark::State& state) { containsOver(state, letters(true), asciiText()); }
BENCHMARK(BM_ContainsFrozenAscii);

void spanOver(benchmark::State& state, const UnicodeSet& set, const UnicodeString& text,
              USetSpanCondition condition) {
    for (auto _ : state) {
        // Alternate spans of members and of non-members over the whole text.
        int32_t pos = 0;
        USetSpanCondition c = condition;
        while (pos < text.length()) {
            // This overload returns the index where the span ends, not its length, so it is
            // compared with pos directly.
            int32_t next = set.span(text, pos, c);
            // An empty span returns pos itself; stepping one unit then guarantees progress. With
            // [a-z...] over "Hello ", the first span stops at 0 and pos becomes 1, the opposite
            // span stops at once on the member e and pos becomes 2, and the next one covers "llo"
            // up to 5.
            pos = next > pos ? next : pos + 1;
            c = c == USET_SPAN_NOT_CONTAINED ? condition : USET_SPAN_NOT_CONTAINED;
        }
        benchmark::DoNotOptimize(pos);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(text.length()));
}

void BM_SpanFrozenMixed(benchmark::State& state) {
    spanOver(state, letters(true), mixedText(), USET_SPAN_CONTAINED);
}
BENCHMARK(BM_SpanFrozenMixed);

void BM_SpanFrozenAscii(benchmark::State& state) {
    spanOver(state, letters(true), asciiText(), USET_SPAN_CONTAINED);
}
BENCHMARK(BM_SpanFrozenAscii);

// One span over a long run of members: the cost per code point without the per-call part.
void BM_SpanFrozenLongRun(benchmark::State& state) {
    UnicodeSet set = letters(true);
    UnicodeString text;
    // Greek letters from 0x3B1 to 0x3C4 alternate with a to z, and all are in the set, so one call
    // runs through the whole text.
    for (int i = 0; i < 5000; ++i) text.append(UChar(i % 3 == 0 ? 0x3B1 + i % 20 : 'a' + i % 26));
    for (auto _ : state) benchmark::DoNotOptimize(set.span(text, 0, USET_SPAN_CONTAINED));
    state.SetItemsProcessed(state.iterations() * int64_t(text.length()));
}
BENCHMARK(BM_SpanFrozenLongRun);

void BM_SpanFrozenWithStrings(benchmark::State& state) {
    UErrorCode status = U_OK;
    // ch, ll and rr consist of letters already in a-z, but U+00F6 is in the set only as part of a
    // string: in the sample's second word the span gets past it only by matching that
    // two-character string.
    UnicodeSet set(UnicodeString(u"[a-z{ch}{ll}{rr}{\u00F6r}]"), status);
    set.freeze();
    spanOver(state, set, mixedText(), USET_SPAN_CONTAINED);
}
BENCHMARK(BM_SpanFrozenWithStrings);

void BM_SpanUTF8FrozenMixed(benchmark::State& state) {
    UnicodeSet set = letters(true);
    std::string text;
    // toUTF8String appends, so text has to start out empty.
    mixedText().toUTF8String(text);
    for (auto _ : state) {
        int32_t pos = 0;
        bool in = true;
        while (pos < int32_t(text.size())) {
            // Unlike the UTF-16 call in spanOver, this returns a length in bytes from the pointer
            // given, so it is added to pos. A length of 0 becomes a step of one byte to keep the
            // loop moving.
            int32_t n = set.spanUTF8(text.data() + pos, int32_t(text.size()) - pos,
                                     in ? USET_SPAN_CONTAINED : USET_SPAN_NOT_CONTAINED);
            pos += n > 0 ? n : 1;
            in = !in;
        }
        benchmark::DoNotOptimize(pos);
    }
    // Items are bytes: the mixed text is 8400 bytes in UTF-8 against 6000 UTF-16 units, so the
    // rate is not directly comparable with BM_SpanFrozenMixed.
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_SpanUTF8FrozenMixed);

// The pattern string is built once, while the set is constructed in each pass. Reading size()
// keeps the result in use.
void parse(benchmark::State& state, const char16_t* pattern, uint32_t options) {
    UnicodeString p(pattern);
    for (auto _ : state) {
        UErrorCode status = U_OK;
        UnicodeSet set(p, options, nullptr, status);
        benchmark::DoNotOptimize(set.size());
    }
}

void BM_ParseWordClass(benchmark::State& state) { parse(state, u"[\\p{L}\\p{Nd}_]", 0); }
BENCHMARK(BM_ParseWordClass);

void BM_ParseNotSpace(benchmark::State& state) { parse(state, u"[^\\p{WhiteSpace}]", 0); }
BENCHMARK(BM_ParseNotSpace);

void BM_ParseLiteralClass(benchmark::State& state) { parse(state, u"[a-zA-Z0-9_\\-.]", 0); }
BENCHMARK(BM_ParseLiteralClass);

void BM_ParseCaseInsensitive(benchmark::State& state) {
    // The option adds the case variants of the members after parsing, which is extra work over a
    // plain class. The doubled backslash leaves the escape for the pattern parser to decode.
    parse(state, u"[a-z\\u00DF]", USET_CASE_INSENSITIVE);
}
BENCHMARK(BM_ParseCaseInsensitive);

void BM_ParseNested(benchmark::State& state) {
    // Evaluated from left to right: uppercase letters, less the Greek uppercase ones, then digits
    // and the string ch are added.
    parse(state, u"[[:Lu:]-[\\p{Greek}&\\p{Lu}][:Nd:]{ch}]", 0);
}
BENCHMARK(BM_ParseNested);

void BM_Freeze(benchmark::State& state) {
    UnicodeSet source = letters(false);
    for (auto _ : state) {
        // Freezing cannot be undone, so each pass freezes a new copy; the copying is included in
        // the time.
        UnicodeSet set(source);
        set.freeze();
        benchmark::DoNotOptimize(set.contains(0x4E2D));
    }
}
BENCHMARK(BM_Freeze);

}  // namespace
