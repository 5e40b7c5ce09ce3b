// The ID grammar (see tridpars.h). Parsing never reads past the ID and restores the position
// on failure; elements are plain heap objects owned by the caller's vectors.
#include "tridpars.h"

#include <map>

#include "parsepos.h"
#include "patternprops.h"
#include "uchar.h"
#include "ucasemap.h"
#include "umutex.h"
#include "utf16.h"

// Turns the text of a transliterator ID into elements that can be instantiated, and splits or
// rebuilds plain source-target/variant IDs. A compound parse tries a global filter, then reads one
// element after another, then tries a filter in parentheses. Each element is read into Specs and
// from there into a SingleID for the asked direction; instantiateList later swaps the SingleIDs
// for transliterators and frees them. The parsers share the cursor pos and depend on it being put
// back to try another reading from the same place. The table of special inverses outlives the
// calls and is guarded by gInverseMutex.
ORV_NAMESPACE_BEGIN

namespace {

constexpr UChar kTargetSep = 0x2D;   // -
constexpr UChar kVariantSep = 0x2F;  // /
constexpr UChar kOpenRev = 0x28;     // (
constexpr UChar kCloseRev = 0x29;    // )
constexpr UChar kIDDelim = 0x3B;     // ;

const UnicodeString& anyName() {
    static const UnicodeString any(u"Any");
    return any;
}

void skipWhitespace(const UnicodeString& s, int32_t& pos) {
    while (pos < s.length()) {
        const UChar32 c = s.char32At(pos);
        if (!PatternProps::isWhiteSpace(c)) break;
        pos += U16_LENGTH(c);
    }
}

// Skips white space, then consumes ch if it is next.
UBool parseChar(const UnicodeString& s, int32_t& pos, UChar ch) {
    // Works on a copy, so a missing ch leaves pos in front of the white space and the caller can
    // try something else from there.
    int32_t p = pos;
    skipWhitespace(s, p);
    if (p < s.length() && s.charAt(p) == ch) {
        pos = p + 1;
        return TRUE;
    }
    return FALSE;
}

// For "Latin-Greek" at 0 this returns "Latin" and leaves pos at 5, on the hyphen. If the first
// character cannot start an identifier, the result is empty and pos stays put, which parseFilterID
// takes as its stop signal.
UnicodeString parseUnicodeIdentifier(const UnicodeString& s, int32_t& pos) {
    int32_t p = pos;
    while (p < s.length()) {
        const UChar32 c = s.char32At(p);
        if (p == pos ? !u_isIDStart(c) : !u_isIDPart(c)) break;
        p += U16_LENGTH(c);
    }
    UnicodeString result(s, pos, p - pos);
    pos = p;
    return result;
}

// Special inverses, keyed by the case-folded target name.
UMutex gInverseMutex;
// Built on first use and freed by cleanup(). Values keep the spelling they were registered with,
// because they are written into canonical IDs.
std::map<UnicodeString, UnicodeString>* gSpecialInverses = nullptr;

UnicodeString folded(const UnicodeString& s) {
    UnicodeString f(s);
    f.foldCase(U_FOLD_CASE_DEFAULT);
    return f;
}

// Null is entered as its own inverse, so that reversing "Null" gives "Null" and not the swapped
// "Null-Any".
void ensureSpecialInverses() {
    // Called with gInverseMutex held.
    if (gSpecialInverses == nullptr) {
        gSpecialInverses = new std::map<UnicodeString, UnicodeString>();
        (*gSpecialInverses)[folded(UnicodeString(u"Null"))] = UnicodeString(u"Null");
    }
}

}  // namespace

// The separators say which part follows, so "Latin/BGN-Greek" gives the same parts as
// "Latin-Greek/BGN". A name without a separator goes to first, and its role is settled after the
// loop: target if it stands alone, otherwise source. A set with no name beside it yields null.
TransliteratorIDParser::Specs* TransliteratorIDParser::parseFilterID(const UnicodeString& id, int32_t& pos,
                                                                     UBool allowFilter) {
    UnicodeString first, source, target, variant, filter;
    UChar delimiter = 0;
    int32_t specCount = 0;
    const int32_t start = pos;
    for (;;) {
        skipWhitespace(id, pos);
        if (pos >= id.length()) break;
        if (allowFilter && filter.isEmpty() && UnicodeSet::resemblesPattern(id, pos)) {
            ParsePosition ppos(pos);
            UErrorCode status = U_OK;
            UnicodeSet set(id, ppos, USET_IGNORE_SPACE, nullptr, status);
            if (U_FAILURE(status) || ppos.getIndex() <= pos) {
                pos = start;
                return nullptr;
            }
            id.extractBetween(pos, ppos.getIndex(), filter);
            pos = ppos.getIndex();
            continue;
        }
        if (delimiter == 0) {
            const UChar c = id.charAt(pos);
            // A separator is taken while its part is still empty. In "A-B-C" the second hyphen
            // therefore ends the element and is left for the caller.
            if ((c == kTargetSep && target.isEmpty()) || (c == kVariantSep && variant.isEmpty())) {
                delimiter = c;
                ++pos;
                continue;
            }
        }
        if (delimiter == 0 && specCount > 0) break;
        const UnicodeString spec = parseUnicodeIdentifier(id, pos);
        if (spec.isEmpty()) break;
        switch (delimiter) {
            case 0: first = spec; break;
            case kTargetSep: target = spec; break;
            default: variant = spec; break;
        }
        ++specCount;
        delimiter = 0;
    }
    if (!first.isEmpty()) {
        if (target.isEmpty()) {
            target = first;
        } else {
            source = first;
        }
    }
    if (source.isEmpty() && target.isEmpty()) {
        pos = start;
        return nullptr;
    }
    Specs* specs = new Specs();
    if (specs == nullptr) {
        pos = start;
        return nullptr;
    }
    specs->sawSource = !source.isEmpty();
    specs->source = source.isEmpty() ? anyName() : source;
    specs->target = target.isEmpty() ? anyName() : target;
    specs->variant = variant;
    specs->filter = filter;
    return specs;
}

// Builds the text to write back and the key to look up. Forward, "Upper" gives canonID "Upper" and
// basicID "Any-Upper". Reverse swaps the names and keeps the variant, so "Latin-Greek/UNGEGN"
// becomes "Greek-Latin/UNGEGN" and "Foo" becomes "Foo-Any". Null specs give empty strings, which
// stand for an empty side of A(B).
TransliteratorIDParser::SingleID* TransliteratorIDParser::specsToID(const Specs* specs, UTransDirection dir) {
    SingleID* single = new SingleID();
    if (single == nullptr || specs == nullptr) return single;
    UnicodeString canon, basic;
    if (dir == UTRANS_FORWARD) {
        if (specs->sawSource) canon.append(specs->source).append(kTargetSep);
        canon.append(specs->target);
        basic.append(specs->source).append(kTargetSep).append(specs->target);
    } else {
        canon.append(specs->target).append(kTargetSep).append(specs->source);
        basic = canon;
    }
    if (!specs->variant.isEmpty()) {
        canon.append(kVariantSep).append(specs->variant);
        basic.append(kVariantSep).append(specs->variant);
    }
    single->canonID = specs->filter;
    single->canonID.append(canon);
    single->basicID = basic;
    single->filter = specs->filter;
    return single;
}

// Null with an unchanged status means that no inverse is registered, and parseSingleID then falls
// back to swapping source and target. Running out of memory is told apart by a failing status.
TransliteratorIDParser::SingleID* TransliteratorIDParser::specsToSpecialInverse(const Specs& specs,
                                                                               UErrorCode& status) {
    if (specs.source.caseCompare(anyName(), U_FOLD_CASE_DEFAULT) != 0) return nullptr;
    // The built-in inverses (Upper for Lower, NFD for NFC...) are registered with the registry:
    // make sure it exists, or an ID parsed before any other use would read them as missing.
    Transliterator::countAvailableIDs();
    UnicodeString inverse;
    {
        // Locked after the registry call above, not around it, since registerSpecialInverse takes
        // the same mutex. The value is copied out under the lock because another thread may
        // replace it or run cleanup().
        Mutex lock(&gInverseMutex);
        ensureSpecialInverses();
        if (gSpecialInverses == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        auto it = gSpecialInverses->find(folded(specs.target));
        if (it == gSpecialInverses->end()) return nullptr;
        inverse = it->second;
    }
    SingleID* single = new SingleID();
    if (single == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    single->canonID = specs.filter;
    // With Upper registered as the inverse of Lower, "Lower" gives canonID "Upper" and "Any-Lower"
    // gives "Any-Upper"; basicID is "Any-Upper" for both.
    if (specs.sawSource) single->canonID.append(anyName()).append(kTargetSep);
    single->canonID.append(inverse);
    single->basicID = anyName();
    single->basicID.append(kTargetSep).append(inverse);
    if (!specs.variant.isEmpty()) {
        single->canonID.append(kVariantSep).append(specs.variant);
        single->basicID.append(kVariantSep).append(specs.variant);
    }
    single->filter = specs.filter;
    return single;
}

// Reads one of the forms A, A(B), A() or (B). Null with status still good means that no element
// starts here, which parseCompoundID takes as the end of the list.
TransliteratorIDParser::SingleID* TransliteratorIDParser::parseSingleID(const UnicodeString& id, int32_t& pos,
                                                                       UTransDirection dir, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    const int32_t start = pos;
    Specs* specsA = nullptr;
    Specs* specsB = nullptr;
    UBool sawParen = FALSE;
    // The first pass looks for a parenthesis with nothing before it, the form (B), and leaves
    // specsA null. Otherwise the second pass reads A and looks again. Empty parentheses leave
    // specsB null.
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) {
            specsA = parseFilterID(id, pos, TRUE);
            if (specsA == nullptr) {
                pos = start;
                return nullptr;
            }
        }
        if (parseChar(id, pos, kOpenRev)) {
            sawParen = TRUE;
            if (!parseChar(id, pos, kCloseRev)) {
                specsB = parseFilterID(id, pos, TRUE);
                if (specsB == nullptr || !parseChar(id, pos, kCloseRev)) {
                    delete specsA;
                    delete specsB;
                    pos = start;
                    return nullptr;
                }
            }
            break;
        }
    }
    SingleID* single = nullptr;
    if (sawParen) {
        // An explicit inverse is already written the way it should run, so both sides are built as
        // forward IDs and dir just picks which one leads. Reversing "A(B)" gives canonID "B(A)"
        // with the basicID of B; reversing "A()" gives "(A)" with an empty basicID, which
        // instantiateList skips.
        const Specs* main = dir == UTRANS_FORWARD ? specsA : specsB;
        const Specs* other = dir == UTRANS_FORWARD ? specsB : specsA;
        single = specsToID(main, UTRANS_FORWARD);
        SingleID* b = specsToID(other, UTRANS_FORWARD);
        if (single != nullptr && b != nullptr) {
            single->canonID.append(kOpenRev).append(b->canonID).append(kCloseRev);
            if (main != nullptr) single->filter = main->filter;
        }
        delete b;
    } else if (dir == UTRANS_FORWARD) {
        single = specsToID(specsA, UTRANS_FORWARD);
    } else {
        single = specsToSpecialInverse(*specsA, status);
        if (single == nullptr && U_SUCCESS(status)) single = specsToID(specsA, UTRANS_REVERSE);
    }
    delete specsA;
    delete specsB;
    if (single == nullptr && U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
    if (U_FAILURE(status)) {
        delete single;
        pos = start;
        return nullptr;
    }
    return single;
}

UnicodeSet* TransliteratorIDParser::parseGlobalFilter(const UnicodeString& id, int32_t& pos, UTransDirection dir,
                                                      int32_t& withParens, UnicodeString* canonID) {
    const int32_t start = pos;
    if (withParens == -1) {
        withParens = parseChar(id, pos, kOpenRev) ? 1 : 0;
    } else if (withParens == 1) {
        if (!parseChar(id, pos, kOpenRev)) {
            pos = start;
            return nullptr;
        }
    }
    skipWhitespace(id, pos);
    if (!UnicodeSet::resemblesPattern(id, pos)) {
        pos = start;
        return nullptr;
    }
    ParsePosition ppos(pos);
    UErrorCode status = U_OK;
    UnicodeSet* filter = new UnicodeSet(id, ppos, USET_IGNORE_SPACE, nullptr, status);
    if (filter == nullptr || U_FAILURE(status)) {
        delete filter;
        pos = start;
        return nullptr;
    }
    UnicodeString pattern;
    id.extractBetween(pos, ppos.getIndex(), pattern);
    pos = ppos.getIndex();
    if (withParens == 1 && !parseChar(id, pos, kCloseRev)) {
        delete filter;
        pos = start;
        return nullptr;
    }
    if (canonID != nullptr) {
        // A global filter without parentheses applies forward and one in parentheses applies in
        // reverse. Turning the ID round therefore swaps the form: "[abc]" becomes "([abc])", and
        // "([abc])" loses its parentheses.
        if (dir == UTRANS_FORWARD) {
            if (withParens == 1) pattern.insert(0, kOpenRev).append(kCloseRev);
            canonID->append(pattern).append(kIDDelim);
        } else {
            if (withParens == 0) pattern.insert(0, kOpenRev).append(kCloseRev);
            canonID->insert(0, pattern);
            canonID->insert(pattern.length(), kIDDelim);
        }
    }
    return filter;
}

// Old elements of list are deleted, but globalFilter is simply overwritten, so it must not hold a
// filter the caller still owns. After a false result list and globalFilter are empty, while
// canonID may hold partial text.
UBool TransliteratorIDParser::parseCompoundID(const UnicodeString& id, UTransDirection dir, UnicodeString& canonID,
                                              std::vector<SingleID*>& list, UnicodeSet*& globalFilter) {
    UErrorCode status = U_OK;
    int32_t pos = 0;
    int32_t withParens = 0;
    canonID.remove();
    for (SingleID* s : list) delete s;
    list.clear();
    globalFilter = nullptr;

    UnicodeSet* filter = parseGlobalFilter(id, pos, dir, withParens, &canonID);
    if (filter != nullptr) {
        // The semicolon decides: "[abc]; Latin-Greek" filters the whole chain, while "[abc]
        // Latin-Greek" is rewound to 0 so that parseSingleID takes the set together with the name.
        if (!parseChar(id, pos, kIDDelim)) {
            // A filter of the first element, not a global one.
            canonID.remove();
            pos = 0;
            delete filter;
        } else if (dir == UTRANS_FORWARD) {
            globalFilter = filter;
        } else {
            delete filter;
        }
    }

    UBool sawDelimiter = TRUE;
    for (;;) {
        // At a trailing "([abc])" this finds a set but no name, returns null and puts pos back on
        // the parenthesis, where parseGlobalFilter can read it.
        SingleID* single = parseSingleID(id, pos, dir, status);
        if (single == nullptr) break;
        if (dir == UTRANS_FORWARD) {
            list.push_back(single);
        } else {
            // The inverse of a chain runs backwards: "A;B" in reverse lists the inverse of B, then
            // that of A.
            list.insert(list.begin(), single);
        }
        if (!parseChar(id, pos, kIDDelim)) {
            sawDelimiter = FALSE;
            break;
        }
    }
    if (list.empty() || U_FAILURE(status)) goto fail;

    {
        UnicodeString joined;
        for (size_t i = 0; i < list.size(); ++i) {
            joined.append(list[i]->canonID);
            if (i + 1 != list.size()) joined.append(kIDDelim);
        }
        // A leading global filter already wrote its part in front.
        canonID.append(joined);
    }

    if (sawDelimiter) {
        withParens = 1;
        filter = parseGlobalFilter(id, pos, dir, withParens, &canonID);
        if (filter != nullptr) {
            parseChar(id, pos, kIDDelim);
            if (dir == UTRANS_REVERSE) {
                delete globalFilter;
                globalFilter = filter;
            } else {
                delete filter;
            }
        }
    }
    skipWhitespace(id, pos);
    // Text left over is an error, so "A B" is refused although A parsed. A closing ";" as in "A;"
    // is accepted.
    if (pos != id.length()) goto fail;
    return TRUE;

fail:
    for (SingleID* s : list) delete s;
    list.clear();
    delete globalFilter;
    globalFilter = nullptr;
    return FALSE;
}

Transliterator* TransliteratorIDParser::SingleID::createInstance() const {
    Transliterator* t = Transliterator::createBasicInstance(basicID.isEmpty() ? UnicodeString(u"Any-Null") : basicID,
                                                            &canonID);
    if (t != nullptr && !filter.isEmpty()) {
        UErrorCode status = U_OK;
        UnicodeSet* set = new UnicodeSet(filter, USET_IGNORE_SPACE, nullptr, status);
        if (set != nullptr && U_SUCCESS(status)) {
            t->adoptFilter(set);
        } else {
            delete set;
        }
    }
    return t;
}

// The elements of ids are deleted and the list emptied even if status was already failing on
// entry. result is cleared without deleting what it held, so it must not own anything when passed
// in.
void TransliteratorIDParser::instantiateList(std::vector<SingleID*>& ids, std::vector<Transliterator*>& result,
                                             UErrorCode& status) {
    result.clear();
    if (U_SUCCESS(status)) {
        for (SingleID* single : ids) {
            if (single->basicID.isEmpty()) continue;
            Transliterator* t = single->createInstance();
            if (t == nullptr) {
                status = U_ERR_INVALID_ID;
                break;
            }
            result.push_back(t);
        }
        if (U_SUCCESS(status) && result.empty()) {
            Transliterator* t = Transliterator::createBasicInstance(UnicodeString(u"Any-Null"), nullptr);
            if (t == nullptr) {
                status = U_ERR_INTERNAL_TRANSLITERATOR;
            } else {
                result.push_back(t);
            }
        }
        // One missing transliterator discards those already made, so the caller never gets part of
        // a chain.
        if (U_FAILURE(status)) {
            for (Transliterator* t : result) delete t;
            result.clear();
        }
    }
    for (SingleID* single : ids) delete single;
    ids.clear();
}

// Splits at the separators without checking the names. "Latin-Greek/UNGEGN" and
// "Latin/UNGEGN-Greek" both give Latin, Greek and UNGEGN. "Greek" and "-Greek" give Any and Greek
// with isSourcePresent false.
void TransliteratorIDParser::IDtoSTV(const UnicodeString& id, UnicodeString& source, UnicodeString& target,
                                     UnicodeString& variant, UBool& isSourcePresent) {
    source = anyName();
    target.remove();
    variant.remove();
    isSourcePresent = FALSE;
    int32_t sep = id.indexOf(kTargetSep);
    int32_t var = id.indexOf(kVariantSep);
    if (var < 0) var = id.length();
    if (sep < 0) {
        id.extractBetween(0, var, target);
        id.extractBetween(var, id.length(), variant);
    } else if (sep < var) {
        if (sep > 0) {
            id.extractBetween(0, sep, source);
            isSourcePresent = TRUE;
        }
        id.extractBetween(++sep, var, target);
        id.extractBetween(var, id.length(), variant);
    } else {
        if (var > 0) {
            id.extractBetween(0, var, source);
            isSourcePresent = TRUE;
        }
        // The variant stands before the hyphen here: in "Latin/BGN-Greek" var is 5 and sep is 9,
        // so variant is "/BGN" until its slash is dropped below, and target starts at 10.
        id.extractBetween(var, sep++, variant);
        id.extractBetween(sep, id.length(), target);
    }
    if (variant.length() > 0) variant.remove(0, 1);
}

void TransliteratorIDParser::STVtoID(const UnicodeString& source, const UnicodeString& target,
                                     const UnicodeString& variant, UnicodeString& id) {
    id = source.isEmpty() ? anyName() : source;
    id.append(kTargetSep).append(target);
    if (!variant.isEmpty()) id.append(kVariantSep).append(variant);
}

void TransliteratorIDParser::registerSpecialInverse(const UnicodeString& target, const UnicodeString& inverseTarget,
                                                    UBool bidirectional, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // A target that is its own inverse needs one entry. A second write would go to the same key
    // and put the spelling of target over that of inverseTarget.
    if (bidirectional && target.caseCompare(inverseTarget, U_FOLD_CASE_DEFAULT) == 0) bidirectional = FALSE;
    Mutex lock(&gInverseMutex);
    ensureSpecialInverses();
    if (gSpecialInverses == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    (*gSpecialInverses)[folded(target)] = inverseTarget;
    if (bidirectional) (*gSpecialInverses)[folded(inverseTarget)] = target;
}

// Clearing the pointer lets ensureSpecialInverses build a new table later, which holds just Null
// until registerSpecialInverse is called again.
void TransliteratorIDParser::cleanup() {
    Mutex lock(&gInverseMutex);
    delete gSpecialInverses;
    gSpecialInverses = nullptr;
}

ORV_NAMESPACE_END
