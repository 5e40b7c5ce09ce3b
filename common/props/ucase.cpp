// Case mapping of single code points over the generated tables (layout in ucaseimpl.h).
// A code point in the delta form is answered from its trie word alone; the others read their
// exception record, and the full mappings first try the record's conditional mappings
// (language-specific ones first, in SpecialCasing.txt order), checking each condition by walking
// the caller's context iterator.
#include "ucase.h"

#include "ucaseimpl.h"

// Answers case queries, from simple one-to-one mappings to full mappings and case closures, by
// looking up a code point's packed word and then either adding its delta or reading its exception
// record. The lower, upper and title full mappings share one routine, which alone uses the
// caller's iterator and locale; folding needs neither. String closure folds its input first, then
// looks the result up in a sorted table and reuses the code point closure for each hit. The tables
// are only read, so what changes between calls belongs to the caller: the iterator's context, the
// language cache and the receiving set.
ORV_NAMESPACE_BEGIN
namespace {

using namespace casebits;

// The table lookups dereference csp, so entry points must pass it through here before using it;
// the internal helpers below expect a non-null pointer.
inline const UCaseProps* props(const UCaseProps* csp) { return csp != nullptr ? csp : &gCaseProps; }

// A mapping word of an exception as a full-mapping result.
int32_t mappingResult(const UCaseProps* csp, UChar32 c, uint32_t mapping, const UChar** pString) {
    // Bit 31 marks a string, bits 5-30 hold its offset and bits 0-4 its length, hence the limit of
    // 31 units. For example, 0x80000142 is offset 10, length 2. *pString is written only on this
    // path.
    if (mapping & STRING_FLAG) {
        *pString = csp->strings + ((mapping >> 5) & 0x3FFFFFF);
        return static_cast<int32_t>(mapping & 31);
    }
    UChar32 m = static_cast<UChar32>(mapping);
    // A mapping to c itself is reported as ~c, so callers can tell "unchanged" from a real result
    // by the sign alone.
    return m == c ? ~c : m;
}

}  // namespace

// 0 for none of the languages of the conditional mappings, k for languages[k - 1]. Only the
// first subtag counts, compared without regard to ASCII case.
int32_t caseLanguage(const UCaseProps* csp, const char* locale) {
    if (locale == nullptr) return 0;
    char lang[5];
    int32_t n = 0;
    // Copies the subtag up to the first separator, lowercasing ASCII by hand so that the process
    // locale has no influence. "LT-lt" leaves "lt" with n = 2.
    for (; locale[n] != 0 && locale[n] != '_' && locale[n] != '-' && locale[n] != '@' && locale[n] != '.'; ++n) {
        if (n == 4) return 0;  // longer than any language subtag we know
        char ch = locale[n];
        lang[n] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch;
    }
    if (n < 2) return 0;
    lang[n] = 0;
    for (int32_t i = 0; i < csp->languageCount; ++i) {
        const UCaseLanguage& l = csp->languages[i];
        bool same = true, same3 = l.alpha3[0] != 0;
        // k runs through n so that the terminator is compared too; otherwise "tr" would also match
        // a longer code that starts with it.
        for (int32_t k = 0; k <= n; ++k) {
            if (k >= 4 || l.code[k] != lang[k]) same = false;
            if (k >= 4 || l.alpha3[k] != lang[k]) same3 = false;
        }
        if (same || same3) return i + 1;
    }
    return 0;
}

namespace {

// A cache hit never looks at locale or csp, so a caller that changes either must reset the cache
// to 0 first.
int32_t cachedLanguage(const UCaseProps* csp, const char* locale, int32_t* locCache) {
    // The cache holds the language + 1, so that 0 keeps meaning "not checked yet".
    if (locCache != nullptr && *locCache > 0) return *locCache - 1;
    int32_t lang = caseLanguage(csp, locale);
    if (locCache != nullptr) *locCache = lang + 1;
    return lang;
}

// Final_Sigma, before and after: a cased letter, with only case-ignorable code points between.
bool cased(const UCaseProps* csp, UCaseContextIterator* iter, void* context, int8_t dir) {
    if (iter == nullptr) return false;
    // The first call passes dir to start a new walk, and later calls pass 0 to continue it.
    // Passing dir again would restart at the same neighbour.
    for (UChar32 c = iter(context, dir); c >= 0; c = iter(context, 0)) {
        uint32_t word = caseWord(csp, c);
        // The type is tested before IGNORABLE so that a code point with both properties ends the
        // walk as cased instead of being skipped.
        if (word & TYPE_MASK) return true;
        if (!(word & IGNORABLE)) return false;
    }
    return false;
}

// The dot conditions walk over combining marks that are neither of class 0 nor of class 230
// (Above), and look at the first code point that is.
enum DotTarget { SOFT_DOTTED, ABOVE, DOT_ABOVE_307, CAPITAL_I };

bool dotContext(const UCaseProps* csp, UCaseContextIterator* iter, void* context, int8_t dir, DotTarget target) {
    if (iter == nullptr) return false;
    for (UChar32 c = iter(context, dir); c >= 0; c = iter(context, 0)) {
        // The two code point targets are compared before the dot class is used: U+0307 is itself
        // of class 230 and would otherwise stop the walk below as a failure.
        if (target == DOT_ABOVE_307 && c == 0x307) return true;
        if (target == CAPITAL_I && c == 0x49) return true;
        uint32_t dot = caseWord(csp, c) & DOT_MASK;
        if (target == SOFT_DOTTED && dot == DOT_SOFT_DOTTED) return true;
        if (target == ABOVE && dot == DOT_ABOVE) return true;
        // Only marks of other non-zero classes are stepped over. Going back from U+0307 in i,
        // U+0323, U+0307, the walk passes U+0323 (class 220) and finds the soft-dotted i.
        if (dot != DOT_OTHER_ACCENT) return false;
    }
    return false;
}

bool conditionHolds(const UCaseProps* csp, uint8_t condition, UCaseContextIterator* iter, void* context) {
    bool holds;
    // The negation bit is masked off here and applied once at the end, so each case computes only
    // the positive form.
    switch (condition & ~CONDITION_NEGATED) {
    case 0:
        holds = true;
        break;
    case CONDITION_FINAL_SIGMA:
        // Two separate walks, backward then forward, over the same context. A sigma at the end of
        // a word passes both tests; a sigma standing alone fails the first.
        holds = cased(csp, iter, context, -1) && !cased(csp, iter, context, 1);
        break;
    case CONDITION_AFTER_SOFT_DOTTED:
        holds = dotContext(csp, iter, context, -1, SOFT_DOTTED);
        break;
    case CONDITION_MORE_ABOVE:
        holds = dotContext(csp, iter, context, 1, ABOVE);
        break;
    case CONDITION_BEFORE_DOT:
        holds = dotContext(csp, iter, context, 1, DOT_ABOVE_307);
        break;
    case CONDITION_AFTER_I:
        holds = dotContext(csp, iter, context, -1, CAPITAL_I);
        break;
    default:
        holds = false;  // a condition this code does not know never applies
        break;
    }
    // Without an iterator the context walks return false, so a negated context condition holds
    // when there is no context.
    return (condition & CONDITION_NEGATED) ? !holds : holds;
}

enum Which { LOWER, UPPER, TITLE };

int32_t toFull(const UCaseProps* csp, UChar32 c, UCaseContextIterator* iter, void* context,
               const UChar** pString, const char* locale, int32_t* locCache, Which which) {
    csp = props(csp);
    // Must come before the mapping: a negative c has an all-zero word and would reach the ~c
    // below, and ~(-1) is 0, which callers read as "removed".
    if (c < 0) return -1;
    uint32_t word = caseWord(csp, c);
    if (!(word & EXCEPTION)) {
        UChar32 m;
        if (which == LOWER) {
            // Only upper and title case code points move here: an uppercase 0x41 with delta 32
            // gives 0x61, while a lowercase one stays as it is.
            m = caseDeltaLower(c, word);
        } else if (caseIsUpperOrTitle(word) || (which == TITLE && (word & TITLE_SELF))) {
            // The delta of an upper or title case code point leads to its lowercase, so it must
            // not be applied here.
            m = c;
        } else {
            m = c + caseDelta(word);
        }
        return m == c ? ~c : m;
    }
    const UCaseException& e = caseException(csp, word);
    if (e.conditionCount != 0) {
        const UCaseCondition* cond = csp->conditions + e.conditionStart;
        // -1 means not resolved yet, since 0 is a valid answer (none of the languages). The locale
        // is parsed only if a language-specific condition turns up, and at most once per call.
        int32_t lang = -1;
        for (int32_t i = 0; i < e.conditionCount; ++i, ++cond) {
            if (cond->language != 0) {
                if (lang < 0) lang = cachedLanguage(csp, locale, locCache);
                if (cond->language != lang) continue;
            }
            // The first condition that holds decides the result, even if its mapping leaves c
            // unchanged, so the table order matters.
            if (conditionHolds(csp, cond->condition, iter, context)) {
                uint32_t m = which == LOWER ? cond->lower : which == UPPER ? cond->upper : cond->title;
                return mappingResult(csp, c, m, pString);
            }
        }
    }
    // Reached when there are no conditions or none applied; the record's unconditional mappings
    // are the fallback.
    uint32_t m = which == LOWER ? e.fullLower : which == UPPER ? e.fullUpper : e.fullTitle;
    return mappingResult(csp, c, m, pString);
}

// Appends the UTF-16 form of c to buffer at length; returns false when it does not fit.
bool appendUnits(UChar* buffer, int32_t capacity, int32_t& length, UChar32 c) {
    if (c < 0x10000) {
        if (length >= capacity) return false;
        buffer[length++] = static_cast<UChar>(c);
    } else {
        // Room for both surrogates is checked before either is written, so a failure never leaves
        // half a pair.
        if (length + 2 > capacity) return false;
        // 0xD7C0 is 0xD800 less 0x10000 >> 10, which saves a subtraction: U+10400 gives 0xD7C0 +
        // 0x41 = 0xD801, then 0xDC00.
        buffer[length++] = static_cast<UChar>(0xD7C0 + (c >> 10));
        buffer[length++] = static_cast<UChar>(0xDC00 | (c & 0x3FF));
    }
    return true;
}

// Orders by UTF-16 unit, not by code point, with a prefix before the longer string. foldStrings
// must be sorted the same way for the binary search to work.
int32_t compareUnits(const UChar* a, int32_t aLength, const UChar* b, int32_t bLength) {
    int32_t n = aLength < bLength ? aLength : bLength;
    for (int32_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

}  // namespace
ORV_NAMESPACE_END

using namespace orv;
using namespace orv::casebits;

ORV_CAPI const UCaseProps* ucase_getSingleton(void) { return &gCaseProps; }

ORV_CAPI int32_t ucase_getType(const UCaseProps* csp, UChar32 c) {
    // Values outside the Unicode range, negative ones included, get a zero word and so come out as
    // UCASE_NONE.
    return static_cast<int32_t>(caseWord(props(csp), c) & TYPE_MASK);
}

ORV_CAPI int32_t ucase_getTypeOrIgnorable(const UCaseProps* csp, UChar32 c) {
    uint32_t word = caseWord(props(csp), c);
    if (word & TYPE_MASK) return static_cast<int32_t>(word & TYPE_MASK);
    return (word & IGNORABLE) ? -1 : 0;
}

ORV_CAPI UBool ucase_isSoftDotted(const UCaseProps* csp, UChar32 c) {
    return (caseWord(props(csp), c) & DOT_MASK) == DOT_SOFT_DOTTED;
}

ORV_CAPI UBool ucase_isCaseSensitive(const UCaseProps* csp, UChar32 c) {
    return (caseWord(props(csp), c) & SENSITIVE) != 0;
}

ORV_CAPI UChar32 ucase_tolower(const UCaseProps* csp, UChar32 c) {
    csp = props(csp);
    uint32_t word = caseWord(csp, c);
    if (!(word & EXCEPTION)) return caseDeltaLower(c, word);
    return caseException(csp, word).lower;
}

ORV_CAPI UChar32 ucase_toupper(const UCaseProps* csp, UChar32 c) {
    csp = props(csp);
    uint32_t word = caseWord(csp, c);
    if (!(word & EXCEPTION)) return caseIsUpperOrTitle(word) ? c : c + caseDelta(word);
    return caseException(csp, word).upper;
}

ORV_CAPI UChar32 ucase_totitle(const UCaseProps* csp, UChar32 c) {
    csp = props(csp);
    uint32_t word = caseWord(csp, c);
    if (!(word & EXCEPTION)) {
        return caseIsUpperOrTitle(word) || (word & TITLE_SELF) ? c : c + caseDelta(word);
    }
    return caseException(csp, word).title;
}

ORV_CAPI UChar32 ucase_fold(const UCaseProps* csp, UChar32 c, uint32_t options) {
    csp = props(csp);
    uint32_t word = caseWord(csp, c);
    // The delta form ignores options, so a code point whose Turkic folding differs needs an
    // exception record.
    if (!(word & EXCEPTION)) return caseDeltaFold(c, word);
    const UCaseException& e = caseException(csp, word);
    return (options & U_FOLD_CASE_EXCLUDE_SPECIAL_I) ? e.turkicFold : e.fold;
}

ORV_CAPI int32_t ucase_toFullLower(const UCaseProps* csp, UChar32 c, UCaseContextIterator* iter, void* context,
                                   const UChar** pString, const char* locale, int32_t* locCache) {
    return toFull(csp, c, iter, context, pString, locale, locCache, LOWER);
}

ORV_CAPI int32_t ucase_toFullUpper(const UCaseProps* csp, UChar32 c, UCaseContextIterator* iter, void* context,
                                   const UChar** pString, const char* locale, int32_t* locCache) {
    return toFull(csp, c, iter, context, pString, locale, locCache, UPPER);
}

ORV_CAPI int32_t ucase_toFullTitle(const UCaseProps* csp, UChar32 c, UCaseContextIterator* iter, void* context,
                                   const UChar** pString, const char* locale, int32_t* locCache) {
    return toFull(csp, c, iter, context, pString, locale, locCache, TITLE);
}

ORV_CAPI int32_t ucase_toFullFolding(const UCaseProps* csp, UChar32 c, const UChar** pString, uint32_t options) {
    csp = props(csp);
    // As in toFull, a negative c must not reach the ~c encoding, where it would turn non-negative.
    if (c < 0) return -1;
    uint32_t word = caseWord(csp, c);
    if (!(word & EXCEPTION)) {
        UChar32 m = caseDeltaFold(c, word);
        return m == c ? ~c : m;
    }
    const UCaseException& e = caseException(csp, word);
    return mappingResult(csp, c, (options & U_FOLD_CASE_EXCLUDE_SPECIAL_I) ? e.fullTurkicFold : e.fullFold,
                         pString);
}

ORV_CAPI void ucase_addCaseClosure(const UCaseProps* csp, UChar32 c, const USetAdder* sa) {
    csp = props(csp);
    if (sa == nullptr) return;
    uint32_t word = caseWord(csp, c);
    if (!(word & EXCEPTION)) {
        // The delta links the two members of a case pair in both directions: 0x41 with delta 32
        // adds 0x61, and 0x61 with delta -32 adds 0x41. A zero delta means there is no partner.
        if (caseDelta(word) != 0) sa->add(sa->set, c + caseDelta(word));
        return;
    }
    const UCaseException& e = caseException(csp, word);
    const uint32_t* item = csp->closure + e.closureStart;
    // The record lists its whole closure in advance, so nothing is followed recursively. String
    // items are passed with their length because the pool is not terminated.
    for (int32_t i = 0; i < e.closureLength; ++i, ++item) {
        if (*item & STRING_FLAG) {
            sa->addString(sa->set, csp->strings + ((*item >> 5) & 0x3FFFFFF), static_cast<int32_t>(*item & 31));
        } else {
            sa->add(sa->set, static_cast<UChar32>(*item));
        }
    }
}

ORV_CAPI UBool ucase_addStringCaseClosure(const UCaseProps* csp, const UChar* s, int32_t length,
                                          const USetAdder* sa) {
    csp = props(csp);
    if (sa == nullptr || s == nullptr || length < -1) return FALSE;
    // Fold s; no folding in the tables is longer than a mapping string, so a longer result
    // cannot match and ends the work early.
    UChar folded[UCASE_MAX_STRING_LENGTH + 2];
    int32_t foldedLength = 0, codePoints = 0;
    UChar32 first = -1;
    for (int32_t i = 0; length < 0 ? s[i] != 0 : i < length;) {
        UChar32 c = s[i++];
        // With an explicit length, the bound is checked before s[i] is read. With a terminated
        // string, s[i] is at worst the terminator, which is no trail surrogate. An unpaired
        // surrogate is folded as a code point of its own.
        if (isLeadSurrogate(c) && (length < 0 || i < length) && isTrailSurrogate(s[i])) {
            c = surrogatePairValue(c, s[i++]);
        }
        const UChar* p = nullptr;
        int32_t r = ucase_toFullFolding(csp, c, &p, U_FOLD_CASE_DEFAULT);
        if (r < 0 || r > UCASE_MAX_STRING_LENGTH) {
            // A negative result means c folds to itself; a result above the length range is the
            // folded code point.
            UChar32 f = r < 0 ? c : r;
            if (!appendUnits(folded, UCASE_MAX_STRING_LENGTH + 1, foldedLength, f)) return FALSE;
            if (codePoints++ == 0) first = f;
        } else {
            if (foldedLength + r > UCASE_MAX_STRING_LENGTH + 1) return FALSE;
            for (int32_t k = 0; k < r; ++k) folded[foldedLength++] = p[k];
            codePoints += r > 0 ? 2 : 0;  // a folding string holds more than one code point
        }
    }
    // Either s is empty or all of it folded away, so there is nothing to look up.
    if (codePoints == 0) return FALSE;
    if (codePoints == 1) {
        // Everything that folds to a single code point is its own closure plus itself: folding
        // is idempotent, so the folded code point folds to itself.
        sa->add(sa->set, first);
        // The closure leaves out its own argument, hence the separate add before it. For s = "A",
        // first is 0x61 and the closure brings in 0x41.
        ucase_addCaseClosure(csp, first, sa);
        return TRUE;
    }
    // Binary search for the first entry with this folding string.
    int32_t lo = 0, hi = csp->foldStringCount;
    // Entries below lo sort before folded, and those from hi on do not. An equal entry moves hi
    // down, so the search ends at the first of several equal strings.
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        uint32_t ref = csp->foldStrings[mid].string;
        if (compareUnits(csp->strings + ((ref >> 5) & 0x3FFFFFF), static_cast<int32_t>(ref & 31), folded,
                         foldedLength) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    UBool found = FALSE;
    for (; lo < csp->foldStringCount; ++lo) {
        uint32_t ref = csp->foldStrings[lo].string;
        if (compareUnits(csp->strings + ((ref >> 5) & 0x3FFFFFF), static_cast<int32_t>(ref & 31), folded,
                         foldedLength) != 0) {
            break;
        }
        UChar32 c = csp->foldStrings[lo].c;
        sa->add(sa->set, c);
        // Closures in one run can overlap: for "ss", that of U+00DF already holds U+1E9E, which
        // this loop also adds, so the adder sees repeats.
        ucase_addCaseClosure(csp, c, sa);
        found = TRUE;
    }
    return found;
}

// These are the simple mappings, one code point to one, with no context or locale: u_toupper
// leaves U+00DF unchanged, while the full mapping gives "SS".
ORV_CAPI UChar32 u_tolower(UChar32 c) { return ucase_tolower(&gCaseProps, c); }
ORV_CAPI UChar32 u_toupper(UChar32 c) { return ucase_toupper(&gCaseProps, c); }
ORV_CAPI UChar32 u_totitle(UChar32 c) { return ucase_totitle(&gCaseProps, c); }
ORV_CAPI UChar32 u_foldCase(UChar32 c, uint32_t options) { return ucase_fold(&gCaseProps, c, options); }
