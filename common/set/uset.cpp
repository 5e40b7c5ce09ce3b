// The uset_ C functions: each checks its arguments and forwards to the UnicodeSet behind the
// handle. Output buffers follow the library's rules through UnicodeString::extract.
#include "uset.h"

#include <string.h>

#include "uniset.h"
#include "ustring.h"
#include "utf16.h"

using orv::UnicodeSet;
using orv::UnicodeString;

namespace {

// A handle is simply the address of a UnicodeSet under another type, so a USet* passed in must
// point to a real UnicodeSet object. The casts check nothing and a null pointer comes through as
// null, so each function has to test for null before it dereferences.
UnicodeSet* toSet(USet* set) { return reinterpret_cast<UnicodeSet*>(set); }
const UnicodeSet* toSet(const USet* set) { return reinterpret_cast<const UnicodeSet*>(set); }
USet* toUSet(UnicodeSet* set) { return reinterpret_cast<USet*>(set); }

// Lets the span functions run their normal path for a NULL set, so that the span condition still
// decides the result. The static is built on the first call and then shared by later ones, which
// works because it is const.
const UnicodeSet& orEmpty(const USet* set) {
    static const UnicodeSet empty;
    return set == nullptr ? empty : *toSet(set);
}

// A read-only view of (s, length); a NULL pointer or a length below -1 gives a bogus string.
UnicodeString view(const UChar* s, int32_t length) {
    UnicodeString result;
    // A NULL pointer is accepted with length 0 and gives a plain empty string. NULL with length -1
    // or 5 is bogus, and so is a non-null pointer with length -2. Callers must test isBogus()
    // before they use the result.
    if (s == nullptr || length < -1) {
        if (s == nullptr && length == 0) return result;
        result.setToBogus();
        return result;
    }
    // The first argument says whether the text is NUL-terminated, so -1 is the one negative length
    // that gets this far.
    result.setTo(length == -1, s, length);
    return result;
}

}  // namespace

ORV_CAPI USet* uset_openEmpty(void) { return toUSet(new UnicodeSet()); }

ORV_CAPI USet* uset_open(UChar32 start, UChar32 end) { return toUSet(new UnicodeSet(start, end)); }

ORV_CAPI USet* uset_openPattern(const UChar* pattern, int32_t patternLength, UErrorCode* ec) {
    return uset_openPatternOptions(pattern, patternLength, 0, ec);
}

ORV_CAPI USet* uset_openPatternOptions(const UChar* pattern, int32_t patternLength,
                                       uint32_t options, UErrorCode* ec) {
    // Comes before any work because later steps write to *ec; a failure that is already stored
    // there is kept and nothing is allocated.
    if (ec == nullptr || U_FAILURE(*ec)) return nullptr;
    UnicodeString p = view(pattern, patternLength);
    if (p.isBogus()) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UnicodeSet* set = new UnicodeSet();
    if (set == nullptr) {
        *ec = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    set->applyPattern(p, options, nullptr, *ec);
    // The caller receives only NULL on failure and could not free the set, so it has to be deleted
    // here.
    if (U_FAILURE(*ec)) {
        delete set;
        return nullptr;
    }
    // From here the caller owns the set and releases it with uset_close.
    return toUSet(set);
}

// Deleting a null pointer does nothing, so a NULL handle needs no test.
ORV_CAPI void uset_close(USet* set) { delete toSet(set); }

ORV_CAPI USet* uset_clone(const USet* set) {
    return set == nullptr ? nullptr : toUSet(toSet(set)->clone());
}

ORV_CAPI UBool uset_isFrozen(const USet* set) { return set != nullptr && toSet(set)->isFrozen(); }

ORV_CAPI void uset_freeze(USet* set) {
    if (set != nullptr) toSet(set)->freeze();
}

ORV_CAPI USet* uset_cloneAsThawed(const USet* set) {
    return set == nullptr ? nullptr : toUSet(toSet(set)->cloneAsThawed());
}

ORV_CAPI void uset_set(USet* set, UChar32 start, UChar32 end) {
    if (set != nullptr) toSet(set)->set(start, end);
}

ORV_CAPI int32_t uset_applyPattern(USet* set, const UChar* pattern, int32_t patternLength,
                                   uint32_t options, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    UnicodeString p = view(pattern, patternLength);
    // With a status to report through, a NULL set is an error here, whereas the modifiers that
    // take no status ignore it.
    if (set == nullptr || p.isBogus()) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    toSet(set)->applyPattern(p, options, nullptr, *status);
    // The result is the length of the whole pattern, not a position reported by the parser. For
    // "[a-z]" passed with length -1 it is 5.
    return U_SUCCESS(*status) ? p.length() : 0;
}

ORV_CAPI void uset_applyIntPropertyValue(USet* set, UProperty prop, int32_t value, UErrorCode* ec) {
    if (ec == nullptr || U_FAILURE(*ec)) return;
    if (set == nullptr) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    toSet(set)->applyIntPropertyValue(prop, value, *ec);
}

ORV_CAPI void uset_applyPropertyAlias(USet* set, const UChar* prop, int32_t propLength,
                                      const UChar* value, int32_t valueLength, UErrorCode* ec) {
    if (ec == nullptr || U_FAILURE(*ec)) return;
    UnicodeString p = view(prop, propLength), v = view(value, valueLength);
    // One test covers all three arguments before the set is touched. A NULL value with length 0 is
    // not bogus and goes on as an empty value.
    if (set == nullptr || p.isBogus() || v.isBogus()) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    toSet(set)->applyPropertyAlias(p, v, *ec);
}

ORV_CAPI UBool uset_resemblesPattern(const UChar* pattern, int32_t patternLength, int32_t pos) {
    UnicodeString p = view(pattern, patternLength);
    // The bogus test must come first, so that the position is looked at only in a usable string.
    // pos itself is passed on unchecked.
    return !p.isBogus() && UnicodeSet::resemblesPattern(p, pos);
}

ORV_CAPI int32_t uset_toPattern(const USet* set, UChar* result, int32_t resultCapacity,
                                UBool escapeUnprintable, UErrorCode* ec) {
    if (ec == nullptr || U_FAILURE(*ec)) return 0;
    if (set == nullptr) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UnicodeString pattern;
    // The pattern is built in full in a local string before extract copies it, so result is not
    // written while the set is being walked.
    toSet(set)->toPattern(pattern, escapeUnprintable);
    return pattern.extract(result, resultCapacity, *ec);
}

ORV_CAPI void uset_add(USet* set, UChar32 c) {
    if (set != nullptr) toSet(set)->add(c);
}

ORV_CAPI void uset_addAll(USet* set, const USet* additionalSet) {
    if (set != nullptr && additionalSet != nullptr) toSet(set)->addAll(*toSet(additionalSet));
}

ORV_CAPI void uset_addRange(USet* set, UChar32 start, UChar32 end) {
    if (set != nullptr) toSet(set)->add(start, end);
}

ORV_CAPI void uset_addString(USet* set, const UChar* str, int32_t strLen) {
    UnicodeString s = view(str, strLen);
    // The whole text becomes one element: "ab" adds the string "ab", not a and b. With no status
    // to set, a bogus string is dropped silently.
    if (set != nullptr && !s.isBogus()) toSet(set)->add(s);
}

ORV_CAPI void uset_addAllCodePoints(USet* set, const UChar* str, int32_t strLen) {
    UnicodeString s = view(str, strLen);
    // The addAll overload for strings splits the text, so "ab" adds the two code points a and b.
    if (set != nullptr && !s.isBogus()) toSet(set)->addAll(s);
}

ORV_CAPI void uset_remove(USet* set, UChar32 c) {
    if (set != nullptr) toSet(set)->remove(c);
}

ORV_CAPI void uset_removeRange(USet* set, UChar32 start, UChar32 end) {
    if (set != nullptr) toSet(set)->remove(start, end);
}

ORV_CAPI void uset_removeString(USet* set, const UChar* str, int32_t strLen) {
    UnicodeString s = view(str, strLen);
    if (set != nullptr && !s.isBogus()) toSet(set)->remove(s);
}

ORV_CAPI void uset_removeAll(USet* set, const USet* removeSet) {
    if (set != nullptr && removeSet != nullptr) toSet(set)->removeAll(*toSet(removeSet));
}

ORV_CAPI void uset_retain(USet* set, UChar32 start, UChar32 end) {
    if (set != nullptr) toSet(set)->retain(start, end);
}

ORV_CAPI void uset_retainAll(USet* set, const USet* retain) {
    // A NULL operand is not taken as an empty set here: the call does nothing, while retaining a
    // real empty set would keep no code points.
    if (set != nullptr && retain != nullptr) toSet(set)->retainAll(*toSet(retain));
}

ORV_CAPI void uset_compact(USet* set) {
    if (set != nullptr) toSet(set)->compact();
}

ORV_CAPI void uset_complement(USet* set) {
    if (set != nullptr) toSet(set)->complement();
}

ORV_CAPI void uset_complementAll(USet* set, const USet* complement) {
    if (set != nullptr && complement != nullptr) toSet(set)->complementAll(*toSet(complement));
}

ORV_CAPI void uset_clear(USet* set) {
    if (set != nullptr) toSet(set)->clear();
}

ORV_CAPI void uset_closeOver(USet* set, int32_t attributes) {
    if (set != nullptr) toSet(set)->closeOver(attributes);
}

ORV_CAPI void uset_removeAllStrings(USet* set) {
    if (set != nullptr) toSet(set)->removeAllStrings();
}

ORV_CAPI UBool uset_isEmpty(const USet* set) { return set == nullptr || toSet(set)->isEmpty(); }

ORV_CAPI UBool uset_contains(const USet* set, UChar32 c) {
    return set != nullptr && toSet(set)->contains(c);
}

ORV_CAPI UBool uset_containsRange(const USet* set, UChar32 start, UChar32 end) {
    return set != nullptr && toSet(set)->contains(start, end);
}

ORV_CAPI UBool uset_containsString(const USet* set, const UChar* str, int32_t strLen) {
    UnicodeString s = view(str, strLen);
    return set != nullptr && !s.isBogus() && toSet(set)->contains(s);
}

ORV_CAPI int32_t uset_indexOf(const USet* set, UChar32 c) {
    return set == nullptr ? -1 : toSet(set)->indexOf(c);
}

ORV_CAPI UChar32 uset_charAt(const USet* set, int32_t charIndex) {
    return set == nullptr ? -1 : toSet(set)->charAt(charIndex);
}

ORV_CAPI int32_t uset_size(const USet* set) { return set == nullptr ? 0 : toSet(set)->size(); }

ORV_CAPI int32_t uset_getRangeCount(const USet* set) {
    return set == nullptr ? 0 : toSet(set)->getRangeCount();
}

ORV_CAPI int32_t uset_getItemCount(const USet* set) {
    if (set == nullptr) return 0;
    // This sum must match the numbering in uset_getItem, ranges first and then strings. A set of
    // a-c, x and the string "ab" has 2 + 1 = 3 items, though its size is 5.
    return toSet(set)->getRangeCount() + toSet(set)->getStringCount();
}

ORV_CAPI int32_t uset_getItem(const USet* set, int32_t itemIndex, UChar32* start, UChar32* end,
                              UChar* str, int32_t strCapacity, UErrorCode* ec) {
    if (ec == nullptr || U_FAILURE(*ec)) return 0;
    if (set == nullptr) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    const UnicodeSet& s = *toSet(set);
    int32_t ranges = s.getRangeCount();
    if (itemIndex >= 0 && itemIndex < ranges) {
        // start and end are needed only for a range, so a caller that asks for a string item may
        // pass NULL for both.
        if (start == nullptr || end == nullptr) {
            *ec = U_ERR_ILLEGAL_ARGUMENT;
            return 0;
        }
        *start = s.getRangeStart(itemIndex);
        *end = s.getRangeEnd(itemIndex);
        // A bad argument also returns 0, so the caller has to look at ec to tell the two apart.
        return 0;
    }
    // Turns the item index into a string index. With 2 ranges and 1 string, item 2 becomes string
    // 0, item 3 becomes 1 and is rejected, and item -1 becomes -3 and is rejected by the lower
    // bound.
    itemIndex -= ranges;
    if (itemIndex < 0 || itemIndex >= s.getStringCount()) {
        *ec = U_ERR_INDEX_OUT_OF_BOUNDS;
        return -1;
    }
    return s.getString(itemIndex)->extract(str, strCapacity, *ec);
}

ORV_CAPI UBool uset_containsAll(const USet* set1, const USet* set2) {
    // The order of these tests matters: every set contains the empty one, so a NULL set2 gives
    // true even when set1 is NULL too. A NULL set1 then contains set2 only if set2 is empty.
    if (set2 == nullptr) return TRUE;
    if (set1 == nullptr) return toSet(set2)->isEmpty();
    return toSet(set1)->containsAll(*toSet(set2));
}

ORV_CAPI UBool uset_containsAllCodePoints(const USet* set, const UChar* str, int32_t strLen) {
    UnicodeString s = view(str, strLen);
    if (s.isBogus()) return FALSE;
    // A NULL set holds no code points, so only empty text passes.
    if (set == nullptr) return s.isEmpty();
    return toSet(set)->containsAll(s);
}

ORV_CAPI UBool uset_containsNone(const USet* set1, const USet* set2) {
    // An empty set shares nothing with any other, hence true here and false in uset_containsSome.
    if (set1 == nullptr || set2 == nullptr) return TRUE;
    return toSet(set1)->containsNone(*toSet(set2));
}

ORV_CAPI UBool uset_containsSome(const USet* set1, const USet* set2) {
    if (set1 == nullptr || set2 == nullptr) return FALSE;
    return toSet(set1)->containsSome(*toSet(set2));
}

ORV_CAPI UBool uset_equals(const USet* set1, const USet* set2) {
    if (set1 == nullptr || set2 == nullptr) {
        // At least one handle is NULL here. uset_isEmpty accepts NULL and calls it empty, so NULL
        // equals NULL and equals any empty set.
        return uset_isEmpty(set1) && uset_isEmpty(set2);
    }
    return *toSet(set1) == *toSet(set2);
}

ORV_CAPI int32_t uset_span(const USet* set, const UChar* s, int32_t length,
                           USetSpanCondition spanCondition) {
    if (s == nullptr || length < -1) return 0;
    // A length of -1 is passed on for span to resolve. For a NULL set and "abc",
    // USET_SPAN_NOT_CONTAINED gives 3 and USET_SPAN_CONTAINED gives 0.
    return orEmpty(set).span(s, length, spanCondition);
}

ORV_CAPI int32_t uset_spanBack(const USet* set, const UChar* s, int32_t length,
                               USetSpanCondition spanCondition) {
    if (s == nullptr || length < -1) return 0;
    // The result is a start index, so the values run the other way from uset_span: for a NULL set
    // and "abc", USET_SPAN_NOT_CONTAINED gives 0 and USET_SPAN_CONTAINED gives 3.
    return orEmpty(set).spanBack(s, length, spanCondition);
}

ORV_CAPI int32_t uset_spanUTF8(const USet* set, const char* s, int32_t length,
                               USetSpanCondition spanCondition) {
    if (s == nullptr || length < -1) return 0;
    // Length and result count bytes here, not UTF-16 units, so results cannot be exchanged with
    // those of uset_span once the text goes beyond ASCII.
    return orEmpty(set).spanUTF8(s, length, spanCondition);
}

ORV_CAPI int32_t uset_spanBackUTF8(const USet* set, const char* s, int32_t length,
                                   USetSpanCondition spanCondition) {
    if (s == nullptr || length < -1) return 0;
    return orEmpty(set).spanBackUTF8(s, length, spanCondition);
}
