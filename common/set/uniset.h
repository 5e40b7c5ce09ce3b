// UnicodeSet: a mutable set of code points and strings with a pattern language.
//
// Code points are kept as an inversion list: a sorted array of boundaries where membership
// flips, starting outside the set and ending with the sentinel 0x110000, so that range i is
// [list[2i], list[2i+1]). Strings (anything that is not exactly one code point, the empty
// string included) are kept sorted in code-unit order beside it. Set algebra is one linear
// merge of two such lists.
//
// Patterns (applyPattern): "[" ["^"] items "]" or a property on its own. Items are
// characters (escapes by the rules of UnicodeString::unescapeAt), ranges "a-z", strings in
// braces "{ch}", nested sets, properties "[:Lu:]", "[:^Lu:]", "\p{Lu}", "\P{Lu}",
// "\p{Script=Greek}", "\p{gc≠L}", names "\N{LATIN SMALL LETTER A}", variables "$name"
// (through a SymbolTable) and a final "$" before "]" for U+FFFF, the end-of-text anchor of
// transliteration rules. A nested set may be combined with what precedes it by "-"
// (difference) or "&" (intersection). "-" is literal first in the set and last before "]".
// Syntax errors are U_ERR_MALFORMED_SET, unknown properties and values
// U_ERR_ILLEGAL_ARGUMENT, undefined variables U_ERR_UNDEFINED_VARIABLE; the ParsePosition
// forms report the offset of the error in the error index. Nesting is bounded (100 levels).
//
// A frozen set (freeze) is immutable, answers contains() from bit tables for the BMP and a
// binary search above it, and may be shared between threads; modifications are ignored. A set
// that ran out of memory is bogus: empty, and modifications are ignored until clear().
#ifndef UNISET_H
#define UNISET_H

#include "uchar.h"
#include "unifilt.h"
#include "unistr.h"
#include "uset.h"
#include "usetadder.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ParsePosition;
class SymbolTable;
class UVector;
struct FrozenSetData;
struct SetSpanData;

class ORV_COMMON_API UnicodeSet : public UnicodeFilter {
public:
    static constexpr UChar32 MIN_VALUE = 0;
    static constexpr UChar32 MAX_VALUE = 0x10ffff;

    UnicodeSet();
    /** start..end, pinned to 0..U+10FFFF (empty when start > end). */
    UnicodeSet(UChar32 start, UChar32 end);
    explicit UnicodeSet(const UnicodeString& pattern, UErrorCode& status);
    UnicodeSet(const UnicodeString& pattern, uint32_t options, const SymbolTable* symbols,
               UErrorCode& status);
    UnicodeSet(const UnicodeString& pattern, ParsePosition& pos, uint32_t options,
               const SymbolTable* symbols, UErrorCode& status);
    /** A copy, frozen when o is frozen. */
    UnicodeSet(const UnicodeSet& o);
    ~UnicodeSet() override;

    /** Copies o's contents (not its frozen state); ignored when this set is frozen. */
    UnicodeSet& operator=(const UnicodeSet& o);
    /** Same code points and strings. */
    bool operator==(const UnicodeSet& o) const;
    bool operator!=(const UnicodeSet& o) const { return !operator==(o); }
    int32_t hashCode() const;

    /** A heap copy (frozen when this is), or null on memory failure. */
    UnicodeSet* clone() const override;
    /** A modifiable heap copy, or null on memory failure. */
    UnicodeSet* cloneAsThawed() const;

    UBool isBogus() const { return bogus_; }
    /** Empties the set and marks it bogus. */
    void setToBogus();
    UBool isFrozen() const { return frozen_ != nullptr; }
    /** Builds the lookup tables and makes the set immutable; returns this. */
    UnicodeSet* freeze();

    // ---- patterns ----
    /** True when pattern at pos starts with "[" or a property ("\p", "\P", "\N"). */
    static UBool resemblesPattern(const UnicodeString& pattern, int32_t pos);
    /** The whole pattern must be one set; trailing white space is allowed with USET_IGNORE_SPACE. */
    UnicodeSet& applyPattern(const UnicodeString& pattern, UErrorCode& status);
    UnicodeSet& applyPattern(const UnicodeString& pattern, uint32_t options,
                             const SymbolTable* symbols, UErrorCode& status);
    /**
     * Parses one set starting at pos (after white space with USET_IGNORE_SPACE) and moves pos
     * past it. On failure the set and the index are unchanged and the error index is set.
     */
    UnicodeSet& applyPattern(const UnicodeString& pattern, ParsePosition& pos, uint32_t options,
                             const SymbolTable* symbols, UErrorCode& status);
    /**
     * Appends the pattern the set was built from when it is unchanged since, else a generated
     * one; either parses back to an equal set. With escapeUnprintable every code point outside
     * U+0020..U+007E is written as an escape.
     */
    UnicodeString& toPattern(UnicodeString& result, UBool escapeUnprintable = FALSE) const override;
    /** Appends a pattern generated from the contents (ranges, then strings). */
    UnicodeString& _generatePattern(UnicodeString& result, UBool escapeUnprintable) const;

    // ---- properties ----
    /**
     * The code points with value for prop: a binary property (value 0 or 1), an enumerated
     * property, UCHAR_GENERAL_CATEGORY_MASK (value a mask of categories),
     * UCHAR_SCRIPT_EXTENSIONS (value a script) or UCHAR_AGE (major << 8 | minor). Any other
     * property is U_ERR_ILLEGAL_ARGUMENT.
     */
    UnicodeSet& applyIntPropertyValue(UProperty prop, int32_t value, UErrorCode& status);
    /**
     * The set of a property named by its alias and a value alias (both loosely matched). An
     * empty value names a general category group, a script, a binary property or one of Any,
     * Assigned, ASCII. Numeric_Value takes a number, Age a version ("3.2", meaning assigned
     * by then), Name and Name_Alias a character name.
     */
    UnicodeSet& applyPropertyAlias(const UnicodeString& prop, const UnicodeString& value,
                                   UErrorCode& status);

    // ---- size and contents ----
    /** Code points plus strings. */
    int32_t size() const;
    UBool isEmpty() const;
    UBool hasStrings() const;
    UBool contains(UChar32 c) const override;
    UBool contains(UChar32 start, UChar32 end) const;
    /** A single code point is looked up as such, anything else among the strings. */
    UBool contains(const UnicodeString& s) const;
    UBool containsAll(const UnicodeSet& c) const;
    /** True when every code point of s is in the set. */
    UBool containsAll(const UnicodeString& s) const;
    UBool containsNone(UChar32 start, UChar32 end) const;
    UBool containsNone(const UnicodeSet& c) const;
    /** True when no code point of s is in the set. */
    UBool containsNone(const UnicodeString& s) const;
    UBool containsSome(UChar32 start, UChar32 end) const { return !containsNone(start, end); }
    UBool containsSome(const UnicodeSet& s) const { return !containsNone(s); }
    UBool containsSome(const UnicodeString& s) const { return !containsNone(s); }

    /** The index of c among the code points in order, or -1. */
    int32_t indexOf(UChar32 c) const;
    /** The code point at index among the code points in order, or -1. */
    UChar32 charAt(int32_t index) const;
    int32_t getRangeCount() const;
    UChar32 getRangeStart(int32_t index) const;
    UChar32 getRangeEnd(int32_t index) const;
    int32_t getStringCount() const;
    /** String index in code-unit order, or null. */
    const UnicodeString* getString(int32_t index) const;

    // ---- span ----
    /** The length of the prefix of s[0, length) (length -1: NUL-terminated) that is spanned. */
    int32_t span(const UChar* s, int32_t length, USetSpanCondition spanCondition) const;
    /** The end of the span of s from start (pinned). */
    int32_t span(const UnicodeString& s, int32_t start, USetSpanCondition spanCondition) const;
    /** The start of the suffix of s[0, length) that is spanned. */
    int32_t spanBack(const UChar* s, int32_t length, USetSpanCondition spanCondition) const;
    /** The start of the span of s[0, limit) that ends at limit (pinned). */
    int32_t spanBack(const UnicodeString& s, int32_t limit, USetSpanCondition spanCondition) const;
    /** span over UTF-8 bytes; an ill-formed sequence counts as U+FFFD. */
    int32_t spanUTF8(const char* s, int32_t length, USetSpanCondition spanCondition) const;
    int32_t spanBackUTF8(const char* s, int32_t length, USetSpanCondition spanCondition) const;

    // ---- matcher ----
    /**
     * Forwards: the longest string of the set that matches at offset, else the code point at
     * offset. At offset == limit only U+FFFF (the "$" anchor) matches, as a partial match in
     * incremental mode. In incremental mode a string that the text matches as far as limit
     * but that goes on beyond it is a partial match. Backwards the same with strings matched
     * from their ends.
     */
    UMatchDegree matches(const Replaceable& text, int32_t& offset, int32_t limit,
                         UBool incremental) override;
    UBool matchesIndexValue(uint8_t v) const override;
    void addMatchSetTo(UnicodeSet& toUnionTo) const override;

    // ---- modification (ignored when frozen or bogus); each returns *this ----
    UnicodeSet& set(UChar32 start, UChar32 end);
    UnicodeSet& add(UChar32 start, UChar32 end);
    UnicodeSet& add(UChar32 c);
    /** A single code point is added as such, anything else as a string. */
    UnicodeSet& add(const UnicodeString& s);
    /** Adds each code point of s. */
    UnicodeSet& addAll(const UnicodeString& s);
    UnicodeSet& retainAll(const UnicodeString& s);
    UnicodeSet& complementAll(const UnicodeString& s);
    UnicodeSet& removeAll(const UnicodeString& s);
    /** The set of each code point of s, and the set of s. */
    static UnicodeSet* createFromAll(const UnicodeString& s);
    static UnicodeSet* createFrom(const UnicodeString& s);
    UnicodeSet& retain(UChar32 start, UChar32 end);
    UnicodeSet& retain(UChar32 c);
    /** Keeps only s (as a code point or a string) if present. */
    UnicodeSet& retain(const UnicodeString& s);
    UnicodeSet& remove(UChar32 start, UChar32 end);
    UnicodeSet& remove(UChar32 c);
    UnicodeSet& remove(const UnicodeString& s);
    /** Complements the code points; the strings are kept. */
    UnicodeSet& complement();
    UnicodeSet& complement(UChar32 start, UChar32 end);
    UnicodeSet& complement(UChar32 c);
    UnicodeSet& complement(const UnicodeString& s);
    UnicodeSet& addAll(const UnicodeSet& c);
    UnicodeSet& retainAll(const UnicodeSet& c);
    UnicodeSet& removeAll(const UnicodeSet& c);
    /** Symmetric difference, code points and strings. */
    UnicodeSet& complementAll(const UnicodeSet& c);
    /** Empties the set; also clears the bogus state (not the frozen one). */
    UnicodeSet& clear();
    /**
     * USET_CASE_INSENSITIVE: adds everything case-insensitively equal to an element (for a
     * string, its full folding too). USET_ADD_CASE_MAPPINGS: adds the full lower, title and
     * upper case mappings and the full folding of each element. The first wins when both are
     * given.
     */
    UnicodeSet& closeOver(int32_t attribute);
    UnicodeSet& removeAllStrings();
    /** Releases spare capacity. */
    UnicodeSet& compact();

    /** Fills sa so that code adding through a USetAdder adds into this set. */
    void getAdder(USetAdder& sa);

    ORV_DECLARE_RTTI

private:
    friend class UnicodeSetIterator;
    friend class SetPatternParser;
    friend struct SetSpanData;

    enum { kInlineCapacity = 17 };
    enum CombineOp { kUnion, kIntersect, kDifference, kXor };

    void init();
    bool ensureCapacity(int32_t newLength);
    void copyFrom(const UnicodeSet& o, bool withFrozen);
    void releasePattern();
    void setPattern(const UnicodeString& pattern);
    bool modifiable() const { return frozen_ == nullptr && !bogus_; }
    int32_t findCodePoint(UChar32 c) const;
    void combine(const UChar32* other, int32_t otherLength, CombineOp op);
    void combineStrings(const UnicodeSet& other, CombineOp op);
    bool addString(const UnicodeString& s);
    int32_t findString(const UnicodeString& s, bool& found) const;
    void swapList(UnicodeSet& other);
    UnicodeSet& applyPatternInternal(const UnicodeString& pattern, int32_t& index,
                                     int32_t& errorIndex, uint32_t options,
                                     const SymbolTable* symbols, UErrorCode& status);
    void applyPropertyInternal(UProperty prop, int32_t value, UErrorCode& status);
    void closeOverCaseInsensitive();
    void closeOverAddCaseMappings();

    UChar32* list_;          // boundaries, ending with 0x110000
    int32_t length_;         // used entries of list_, the sentinel included
    int32_t capacity_;
    UVector* strings_;       // sorted UnicodeString*, owned; null while there are none
    UnicodeString* pattern_; // the pattern the set was built from, null once changed
    FrozenSetData* frozen_;  // lookup tables of a frozen set, else null
    bool bogus_;
    UChar32 inline_[kInlineCapacity];
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
