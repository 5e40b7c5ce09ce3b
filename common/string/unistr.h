// UnicodeString: a mutable UTF-16 string.
//
// Storage is one of four kinds, switched only by the string itself:
//  - the inline buffer (kStackCapacity units inside the object) for short strings;
//  - an owned heap buffer, copied on copy (no sharing: copies are independent, which keeps
//    the class free of atomics and makes threads safe by construction; short strings never
//    touch the heap, which is where most copies are);
//  - a read-only alias of caller text (UnicodeString(isTerminated, text, length)): the
//    caller keeps the text alive and unchanged; the first modification copies it;
//  - a writable alias of a caller buffer (UnicodeString(buffer, length, capacity)): edits
//    happen in the caller's buffer while they fit; growing beyond its capacity moves the
//    string to the heap and the caller's buffer is left as it was at that moment.
//
// The bogus state marks a string that could not be made (failed allocation, invalid
// arguments) or was set so on purpose (setToBogus). A bogus string reads as empty, stays
// bogus through append/insert/replace-type edits (so a failure is not lost), and becomes a
// normal string again by any assignment: operator=, setTo, fastCopyFrom, remove(),
// truncate(0), getBuffer(n). Two bogus strings are equal; a bogus string sorts before any
// other one.
//
// Indexes and lengths are UTF-16 offsets. Every index argument is pinned to the string
// (start to [0, length], a length to what remains), never used raw. An open buffer (from
// getBuffer(minCapacity)) makes every edit a no-op until releaseBuffer.
#ifndef UNISTR_H
#define UNISTR_H

#include <cstddef>
#include <string>

#include "rep.h"
#include "utf.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class BreakIterator;
class Locale;

class ORV_COMMON_API UnicodeString : public Replaceable {
public:
    /** Tag for constructors and extract forms that use invariant characters (uinvchar.h). */
    enum EInvariant { kInvariant };

    /** The unit charAt and operator[] give outside the string. */
    static constexpr UChar kInvalidUChar = 0xffff;

    // ---- construction ----
    UnicodeString();
    /** Room for capacity units, holding count copies of c (nothing for an invalid c). */
    UnicodeString(int32_t capacity, UChar32 c, int32_t count);
    explicit UnicodeString(UChar ch);
    /** One code point; an invalid value (negative, above U+10FFFF) gives the empty string. */
    explicit UnicodeString(UChar32 ch);
    /** Copies NUL-terminated text. */
    UnicodeString(const UChar* text);
    UnicodeString(const char16_t* text) : UnicodeString(reinterpret_cast<const UChar*>(text)) {}
    /** Copies text[0, textLength); -1: NUL-terminated. */
    UnicodeString(const UChar* text, int32_t textLength);
    UnicodeString(const char16_t* text, int32_t textLength)
        : UnicodeString(reinterpret_cast<const UChar*>(text), textLength) {}
    UnicodeString(std::nullptr_t) : UnicodeString() {}
    /**
     * Read-only alias of text[0, textLength). With textLength -1 the text must be
     * NUL-terminated (isTerminated true); isTerminated also says that text[textLength] is a
     * NUL, so that getTerminatedBuffer needs no copy. NULL text gives the empty string;
     * textLength < -1, or -1 without isTerminated, gives a bogus string.
     */
    UnicodeString(UBool isTerminated, const UChar* text, int32_t textLength);
    UnicodeString(UBool isTerminated, const char16_t* text, int32_t textLength)
        : UnicodeString(isTerminated, reinterpret_cast<const UChar*>(text), textLength) {}
    /**
     * Writable alias of buffer, holding buffLength units (-1: up to a NUL, or the whole
     * capacity) in buffCapacity. NULL buffer gives the empty string; inconsistent lengths a
     * bogus string.
     */
    UnicodeString(UChar* buffer, int32_t buffLength, int32_t buffCapacity);
    /** From NUL-terminated UTF-8; ill-formed subparts become U+FFFD. */
    UnicodeString(const char* utf8);
    /** From UTF-8 bytes utf8[0, length) (-1: NUL-terminated); ill-formed become U+FFFD. */
    UnicodeString(const char* utf8, int32_t length);
    /** From invariant characters (uinvchar.h); other bytes become U+FFFD. length -1: NUL-terminated. */
    UnicodeString(const char* src, int32_t length, EInvariant);
    UnicodeString(const UnicodeString& that);
    UnicodeString(UnicodeString&& that) noexcept;
    UnicodeString(const UnicodeString& that, int32_t srcStart);
    UnicodeString(const UnicodeString& that, int32_t srcStart, int32_t srcLength);
    ~UnicodeString() override;

    /** From UTF-8, ill-formed subparts as U+FFFD. */
    static UnicodeString fromUTF8(const char* utf8, int32_t length = -1);
    static UnicodeString fromUTF8(const std::string& utf8) {
        return fromUTF8(utf8.data(), int32_t(utf8.size()));
    }
    /** From UTF-32; invalid values become U+FFFD. */
    static UnicodeString fromUTF32(const UChar32* utf32, int32_t length);

    UnicodeString* clone() const override;

    // ---- assignment ----
    UnicodeString& operator=(const UnicodeString& that);
    UnicodeString& operator=(UnicodeString&& that) noexcept;
    /** Copies that; a read-only alias stays an alias of the same text (no copy). */
    UnicodeString& fastCopyFrom(const UnicodeString& that);
    UnicodeString& operator=(UChar ch) { return setTo(ch); }
    UnicodeString& operator=(UChar32 ch) { return setTo(ch); }
    void swap(UnicodeString& other) noexcept;
    friend inline void swap(UnicodeString& a, UnicodeString& b) noexcept { a.swap(b); }

    UnicodeString& setTo(const UnicodeString& srcText) { return *this = srcText; }
    UnicodeString& setTo(const UnicodeString& srcText, int32_t srcStart);
    UnicodeString& setTo(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength);
    /** Copies srcChars[0, srcLength) (-1: NUL-terminated). */
    UnicodeString& setTo(const UChar* srcChars, int32_t srcLength);
    UnicodeString& setTo(UChar srcChar);
    UnicodeString& setTo(UChar32 srcChar);
    /** Becomes a read-only alias (as the constructor). */
    UnicodeString& setTo(UBool isTerminated, const UChar* text, int32_t textLength);
    /** Becomes a writable alias (as the constructor). */
    UnicodeString& setTo(UChar* buffer, int32_t buffLength, int32_t buffCapacity);
    /** Empty and bogus: see the file comment. */
    void setToBogus();
    UBool isBogus() const { return (fFlags & kBogus) != 0; }

    // ---- size and access ----
    int32_t length() const { return fLength; }
    UBool isEmpty() const { return fLength == 0; }
    /** Units the string can hold without reallocating (0 for a bogus string). */
    int32_t getCapacity() const { return fCapacity; }
    UChar charAt(int32_t offset) const {
        return uint32_t(offset) < uint32_t(fLength) ? fArray[offset] : kInvalidUChar;
    }
    UChar operator[](int32_t offset) const { return charAt(offset); }
    /** Code point containing offset; U_SENTINEL (-1) outside the string. */
    UChar32 char32At(int32_t offset) const;
    /** Start of the code point containing offset (pinned). */
    int32_t getChar32Start(int32_t offset) const;
    /** Limit of the code point containing offset, or offset when it is on a boundary (pinned). */
    int32_t getChar32Limit(int32_t offset) const;
    /** index moved by delta code points (negative: backwards), pinned to the string. */
    int32_t moveIndex32(int32_t index, int32_t delta) const;
    int32_t countChar32(int32_t start = 0, int32_t length = INT32_MAX) const;
    /** True when [start, start+length) holds more than number code points (fast for long text). */
    UBool hasMoreChar32Than(int32_t start, int32_t length, int32_t number) const;
    /** Independent of capacity and storage; a bogus string hashes to 1. */
    int32_t hashCode() const;

    // ---- buffers ----
    /** The units, or NULL for a bogus string (or while a buffer is open); not terminated. */
    const UChar* getBuffer() const;
    /**
     * Opens the buffer for writing with room for at least minCapacity units (-1: the
     * current capacity); the content is kept. Until releaseBuffer every edit is a no-op and
     * getBuffer returns NULL. Returns NULL when a buffer is already open, minCapacity < -1,
     * or memory runs out (the string is then bogus).
     */
    UChar* getBuffer(int32_t minCapacity);
    /** Closes the buffer: newLength -1 means up to the first NUL (or the whole capacity). */
    void releaseBuffer(int32_t newLength = -1);
    /** The units with a NUL after them (a copy is made only when there is no room); NULL if bogus. */
    const UChar* getTerminatedBuffer();

    // ---- extraction ----
    /** Copies the string into dest under the output-buffer rules (ustring.h); bogus: U_ERR_ILLEGAL_ARGUMENT. */
    int32_t extract(UChar* dest, int32_t destCapacity, UErrorCode& status) const;
    int32_t extract(char16_t* dest, int32_t destCapacity, UErrorCode& status) const {
        return extract(reinterpret_cast<UChar*>(dest), destCapacity, status);
    }
    /** Copies [start, start+length) (pinned) to dst + dstStart, without termination. */
    void extract(int32_t start, int32_t length, UChar* dst, int32_t dstStart = 0) const;
    void extract(int32_t start, int32_t length, UnicodeString& target) const;
    /**
     * Converts [start, start+length) (pinned) to invariant characters; units that are not
     * invariant become 0x1A (uinvchar.h). Returns the length; NUL-terminates when there is
     * room; writes nothing when it does not fit (target may be NULL with capacity 0).
     */
    int32_t extract(int32_t start, int32_t length, char* target, int32_t targetCapacity,
                    EInvariant) const;
    void extractBetween(int32_t start, int32_t limit, UChar* dst, int32_t dstStart = 0) const;
    void extractBetween(int32_t start, int32_t limit, UnicodeString& target) const override;
    /**
     * UTF-8 of [start, start+length) (pinned) into target, NUL-terminated when there is room;
     * unpaired surrogates become U+FFFD. Returns the full length (writes nothing useful when
     * it does not fit; target may be NULL with capacity 0 to measure).
     */
    int32_t toUTF8(int32_t start, int32_t length, char* target, int32_t capacity) const;
    /** Appends the UTF-8 form (unpaired surrogates as U+FFFD) to result. */
    template <typename StringClass>
    StringClass& toUTF8String(StringClass& result) const {
        std::string utf8;
        appendUTF8(utf8);
        result.append(utf8.data(), utf8.size());
        return result;
    }
    std::string& toUTF8String(std::string& result) const { appendUTF8(result); return result; }
    /** UTF-32 into (utf32, capacity) under the output-buffer rules; unpaired surrogates as U+FFFD. */
    int32_t toUTF32(UChar32* utf32, int32_t capacity, UErrorCode& status) const;
    /** A read-only alias of [start, start+length) of this string, valid while it is unchanged. */
    UnicodeString tempSubString(int32_t start = 0, int32_t length = INT32_MAX) const;
    UnicodeString tempSubStringBetween(int32_t start, int32_t limit = INT32_MAX) const;

    // ---- comparison (results -1, 0, 1; code-unit order unless named otherwise) ----
    int8_t compare(const UnicodeString& text) const;
    int8_t compare(int32_t start, int32_t length, const UnicodeString& text) const;
    int8_t compare(int32_t start, int32_t length, const UnicodeString& srcText,
                   int32_t srcStart, int32_t srcLength) const;
    int8_t compare(const UChar* srcChars, int32_t srcLength) const;
    /** this[start, start+length) against as many units of srcChars (after pinning). */
    int8_t compare(int32_t start, int32_t length, const UChar* srcChars) const;
    int8_t compare(int32_t start, int32_t length, const UChar* srcChars, int32_t srcStart,
                   int32_t srcLength) const;
    int8_t compareBetween(int32_t start, int32_t limit, const UnicodeString& srcText,
                          int32_t srcStart, int32_t srcLimit) const;
    /** Code-point order: supplementary characters after U+E000..U+FFFF. */
    int8_t compareCodePointOrder(const UnicodeString& text) const;
    int8_t compareCodePointOrder(int32_t start, int32_t length, const UnicodeString& srcText) const;
    int8_t compareCodePointOrder(int32_t start, int32_t length, const UnicodeString& srcText,
                                 int32_t srcStart, int32_t srcLength) const;
    int8_t compareCodePointOrder(const UChar* srcChars, int32_t srcLength) const;
    int8_t compareCodePointOrder(int32_t start, int32_t length, const UChar* srcChars,
                                 int32_t srcStart, int32_t srcLength) const;
    int8_t compareCodePointOrderBetween(int32_t start, int32_t limit, const UnicodeString& srcText,
                                        int32_t srcStart, int32_t srcLimit) const;
    /**
     * The core of the comparisons: this[start, start+length) (pinned) against
     * srcChars[srcStart, srcStart+srcLength) (srcLength -1: NUL-terminated). A bogus string
     * sorts before everything else; NULL srcChars is the empty string.
     */
    int8_t doCompare(int32_t start, int32_t length, const UChar* srcChars, int32_t srcStart,
                     int32_t srcLength) const;
    int8_t doCompareCodePointOrder(int32_t start, int32_t length, const UChar* srcChars,
                                   int32_t srcStart, int32_t srcLength) const;

    /**
     * Case-insensitive comparison: the full case foldings compared (ustrcase.h). options: a
     * folding option (U_FOLD_CASE_DEFAULT, U_FOLD_CASE_EXCLUDE_SPECIAL_I), optionally with
     * U_COMPARE_CODE_POINT_ORDER. Bogus strings order as in compare.
     */
    int8_t caseCompare(const UnicodeString& text, uint32_t options) const;
    int8_t caseCompare(int32_t start, int32_t length, const UnicodeString& srcText,
                       uint32_t options) const;
    int8_t caseCompare(int32_t start, int32_t length, const UnicodeString& srcText,
                       int32_t srcStart, int32_t srcLength, uint32_t options) const;
    int8_t caseCompare(const UChar* srcChars, int32_t srcLength, uint32_t options) const;
    int8_t caseCompare(int32_t start, int32_t length, const UChar* srcChars, uint32_t options) const;
    int8_t caseCompare(int32_t start, int32_t length, const UChar* srcChars, int32_t srcStart,
                       int32_t srcLength, uint32_t options) const;
    int8_t caseCompareBetween(int32_t start, int32_t limit, const UnicodeString& srcText,
                              int32_t srcStart, int32_t srcLimit, uint32_t options) const;
    int8_t doCaseCompare(int32_t start, int32_t length, const UChar* srcChars, int32_t srcStart,
                         int32_t srcLength, uint32_t options) const;

    UBool operator==(const UnicodeString& text) const;
    UBool operator!=(const UnicodeString& text) const { return !operator==(text); }
    UBool operator<(const UnicodeString& text) const { return compare(text) < 0; }
    UBool operator<=(const UnicodeString& text) const { return compare(text) <= 0; }
    UBool operator>(const UnicodeString& text) const { return compare(text) > 0; }
    UBool operator>=(const UnicodeString& text) const { return compare(text) >= 0; }

    UBool startsWith(const UnicodeString& text) const;
    UBool startsWith(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength) const;
    UBool startsWith(const UChar* srcChars, int32_t srcLength) const;
    UBool startsWith(const UChar* srcChars, int32_t srcStart, int32_t srcLength) const;
    UBool endsWith(const UnicodeString& text) const;
    UBool endsWith(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength) const;
    UBool endsWith(const UChar* srcChars, int32_t srcLength) const;
    UBool endsWith(const UChar* srcChars, int32_t srcStart, int32_t srcLength) const;

    // ---- search (results are indexes, -1 when not found; matches never split a pair) ----
    int32_t indexOf(const UnicodeString& text) const;
    int32_t indexOf(const UnicodeString& text, int32_t start) const;
    int32_t indexOf(const UnicodeString& text, int32_t start, int32_t length) const;
    int32_t indexOf(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength,
                    int32_t start, int32_t length) const;
    int32_t indexOf(const UChar* srcChars, int32_t srcLength, int32_t start) const;
    int32_t indexOf(const UChar* srcChars, int32_t srcLength, int32_t start, int32_t length) const;
    int32_t indexOf(const UChar* srcChars, int32_t srcStart, int32_t srcLength, int32_t start,
                    int32_t length) const;
    int32_t indexOf(UChar c) const;
    int32_t indexOf(UChar32 c) const;
    int32_t indexOf(UChar c, int32_t start) const;
    int32_t indexOf(UChar32 c, int32_t start) const;
    int32_t indexOf(UChar c, int32_t start, int32_t length) const;
    int32_t indexOf(UChar32 c, int32_t start, int32_t length) const;
    int32_t lastIndexOf(const UnicodeString& text) const;
    int32_t lastIndexOf(const UnicodeString& text, int32_t start) const;
    int32_t lastIndexOf(const UnicodeString& text, int32_t start, int32_t length) const;
    int32_t lastIndexOf(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength,
                        int32_t start, int32_t length) const;
    int32_t lastIndexOf(const UChar* srcChars, int32_t srcLength, int32_t start) const;
    int32_t lastIndexOf(const UChar* srcChars, int32_t srcLength, int32_t start, int32_t length) const;
    int32_t lastIndexOf(const UChar* srcChars, int32_t srcStart, int32_t srcLength,
                        int32_t start, int32_t length) const;
    int32_t lastIndexOf(UChar c) const;
    int32_t lastIndexOf(UChar32 c) const;
    int32_t lastIndexOf(UChar c, int32_t start) const;
    int32_t lastIndexOf(UChar32 c, int32_t start) const;
    int32_t lastIndexOf(UChar c, int32_t start, int32_t length) const;
    int32_t lastIndexOf(UChar32 c, int32_t start, int32_t length) const;

    // ---- editing (each returns *this) ----
    UnicodeString& setCharAt(int32_t offset, UChar ch);
    UnicodeString& append(UChar ch);
    /** Appends a code point; an invalid value (negative, above U+10FFFF) appends nothing. */
    UnicodeString& append(UChar32 ch);
    UnicodeString& append(const UnicodeString& srcText);
    UnicodeString& append(const UnicodeString& srcText, int32_t srcStart, int32_t srcLength);
    UnicodeString& append(const UChar* srcChars, int32_t srcStart, int32_t srcLength);
    UnicodeString& append(const UChar* srcChars, int32_t srcLength);
    UnicodeString& operator+=(UChar ch) { return append(ch); }
    UnicodeString& operator+=(UChar32 ch) { return append(ch); }
    UnicodeString& operator+=(const UnicodeString& srcText) { return append(srcText); }

    UnicodeString& insert(int32_t start, const UnicodeString& srcText);
    UnicodeString& insert(int32_t start, const UnicodeString& srcText, int32_t srcStart, int32_t srcLength);
    UnicodeString& insert(int32_t start, const UChar* srcChars, int32_t srcStart, int32_t srcLength);
    UnicodeString& insert(int32_t start, const UChar* srcChars, int32_t srcLength);
    UnicodeString& insert(int32_t start, UChar ch);
    UnicodeString& insert(int32_t start, UChar32 ch);

    UnicodeString& replace(int32_t start, int32_t length, const UnicodeString& srcText);
    UnicodeString& replace(int32_t start, int32_t length, const UnicodeString& srcText,
                           int32_t srcStart, int32_t srcLength);
    UnicodeString& replace(int32_t start, int32_t length, const UChar* srcChars, int32_t srcLength);
    UnicodeString& replace(int32_t start, int32_t length, const UChar* srcChars,
                           int32_t srcStart, int32_t srcLength);
    UnicodeString& replace(int32_t start, int32_t length, UChar srcChar);
    UnicodeString& replace(int32_t start, int32_t length, UChar32 srcChar);
    UnicodeString& replaceBetween(int32_t start, int32_t limit, const UnicodeString& srcText);
    UnicodeString& replaceBetween(int32_t start, int32_t limit, const UnicodeString& srcText,
                                  int32_t srcStart, int32_t srcLimit);
    void handleReplaceBetween(int32_t start, int32_t limit, const UnicodeString& text) override;
    void copy(int32_t start, int32_t limit, int32_t dest) override;

    /** Replaces every non-overlapping occurrence, left to right; an empty oldText does nothing. */
    UnicodeString& findAndReplace(const UnicodeString& oldText, const UnicodeString& newText);
    UnicodeString& findAndReplace(int32_t start, int32_t length, const UnicodeString& oldText,
                                  const UnicodeString& newText);
    UnicodeString& findAndReplace(int32_t start, int32_t length, const UnicodeString& oldText,
                                  int32_t oldStart, int32_t oldLength, const UnicodeString& newText,
                                  int32_t newStart, int32_t newLength);

    /** Empties the string (and clears the bogus state). */
    UnicodeString& remove();
    UnicodeString& remove(int32_t start, int32_t length = INT32_MAX);
    UnicodeString& removeBetween(int32_t start, int32_t limit = INT32_MAX);
    /** Keeps only [start, limit). */
    UnicodeString& retainBetween(int32_t start, int32_t limit = INT32_MAX);
    /** Shortens to targetLength; returns true when it cut something. truncate(0) clears bogus. */
    UBool truncate(int32_t targetLength);
    /** Pads at the start up to targetLength units; returns true when it added any. */
    UBool padLeading(int32_t targetLength, UChar padChar = 0x20);
    UBool padTrailing(int32_t targetLength, UChar padChar = 0x20);
    /** Removes White_Space characters and controls up to U+0020 from both ends. */
    UnicodeString& trim();
    /** Reverses by code point (surrogate pairs stay in order). */
    UnicodeString& reverse();
    UnicodeString& reverse(int32_t start, int32_t length);

    // ---- case mapping (full mappings in context, ustrcase.h) ----
    // A failed allocation leaves the string bogus. Titlecasing takes its word boundaries from a
    // break iterator (brkiter.h).
    /** Lowercases with the rules of locale ("" or NULL: root; "tr", "az", "lt" differ). */
    UnicodeString& toLower(const char* locale = "");
    UnicodeString& toLower(const Locale& locale);
    UnicodeString& toUpper(const char* locale = "");
    UnicodeString& toUpper(const Locale& locale);
    /** Full case folding; options U_FOLD_CASE_DEFAULT (0) or U_FOLD_CASE_EXCLUDE_SPECIAL_I. */
    UnicodeString& foldCase(uint32_t options = 0);
    /**
     * Titlecases at the word boundaries of titleIter (brkiter.h; null: word boundaries of its
     * own), as u_strToTitle does; titleIter's text is left empty. The default locale when none
     * is given.
     */
    UnicodeString& toTitle(BreakIterator* titleIter);
    UnicodeString& toTitle(BreakIterator* titleIter, const Locale& locale);

    // ---- escapes (ustring.h lists the forms) ----
    /** A copy with every escape decoded; bogus when an escape is malformed. */
    UnicodeString unescape() const;
    /** Decodes the escape at offset (just after the backslash): see u_unescapeAt. */
    UChar32 unescapeAt(int32_t& offset) const;

    UBool hasMetaData() const override { return FALSE; }

    ORV_DECLARE_RTTI

protected:
    int32_t getLength() const override { return fLength; }
    UChar getCharAt(int32_t offset) const override { return charAt(offset); }
    UChar32 getChar32At(int32_t offset) const override { return char32At(offset); }

private:
    // Object size 64 bytes with the vtable pointer, buffer pointer, two lengths and flags.
    enum { kStackCapacity = 19 };
    enum : uint16_t {
        kUsingStack = 1,     // fArray == fStack
        kOwnsHeap = 2,       // fArray is ours, from uprv_malloc
        kReadonlyAlias = 4,  // fArray is caller text, not to be written
        kWritableAlias = 8,  // fArray is a caller buffer of fCapacity units
        kBogus = 16,
        kBufferOpen = 32,    // getBuffer(minCapacity) without releaseBuffer
        kTerminated = 64     // read-only alias with a NUL at fArray[fLength]
    };
    static constexpr int32_t kMaxCapacity = 0x3ffffff0;

    void initEmpty() {
        fArray = fStack;
        fLength = 0;
        fCapacity = kStackCapacity;
        fFlags = kUsingStack;
    }
    void releaseStorage();
    void copyFrom(const UnicodeString& that, UBool fastCopy);
    void moveFrom(UnicodeString& that) noexcept;
    UBool isWritable() const { return (fFlags & (kBogus | kBufferOpen)) == 0; }
    // Makes the buffer ours (or the writable alias) with room for minCapacity units,
    // keeping the first keep units; grow adds headroom. False (and bogus) on failure.
    UBool ensureCapacity(int32_t minCapacity, int32_t keep, UBool grow);
    void pinIndex(int32_t& start) const;
    void pinIndices(int32_t& start, int32_t& length) const;
    // The one editing primitive: this[start, start+length) := src[0, srcLength).
    UnicodeString& doReplace(int32_t start, int32_t length, const UChar* src, int32_t srcLength);
    UnicodeString& doAppendCodePoint(UChar32 c);
    int32_t doIndexOf(const UChar* src, int32_t srcLength, int32_t start, int32_t length,
                      UBool last) const;
    int32_t doIndexOfCodePoint(UChar32 c, int32_t start, int32_t length, UBool last) const;
    void setToUTF8(const char* utf8, int32_t length);
    // Replaces the content by map(content); the mapper has the u_strToLower shape.
    typedef int32_t CaseMapper(UChar* dest, int32_t capacity, const UChar* src, int32_t length,
                               const void* context, UErrorCode* status);
    UnicodeString& caseMap(CaseMapper* mapper, const void* context);
    void appendUTF8(std::string& out) const;

    UChar* fArray;
    int32_t fLength;
    int32_t fCapacity;
    uint16_t fFlags;
    UChar fStack[kStackCapacity];
};

ORV_COMMON_API UnicodeString operator+(const UnicodeString& s1, const UnicodeString& s2);

ORV_NAMESPACE_END

/** A read-only alias of a string literal: UNICODE_STRING_SIMPLE("abc"). */
#define UNICODE_STRING_SIMPLE(cs) orv::UnicodeString(TRUE, u"" cs, -1)
/** The same with an explicit length. */
#define UNICODE_STRING(cs, length) orv::UnicodeString(TRUE, u"" cs, (length))
/** The invariant-character tag: UnicodeString("abc", -1, US_INV). */
#define US_INV orv::UnicodeString::kInvariant

#endif /* __cplusplus */

#endif
