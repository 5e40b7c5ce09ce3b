// Character names. Stored names are word-token sequences in groups of 32 code points, each name
// sharing its leading words with the previous code point's (gen_uprops.py describes the
// encoding); algorithmic names are computed from their ranges, Hangul syllables from the jamo
// short names. Looking a name up goes through a hash index over the stored names, built on
// first use and published under the global mutex; algorithmic names, aliases and extended
// labels are parsed directly.
#include <atomic>
#include <cstring>

#include "cmemory.h"
#include "ucln.h"
#include "uchar.h"
#include "ustring.h"
#include "umutex.h"
#include "uprops_layout.h"

// Converts between code points and character names in both directions. u_charName passes through
// nameOf to one helper per kind of name, each writing unterminated text into a local buffer that
// is copied out if it fits. u_charFromName upper-cases its input, then tries the reverse parsers
// and the hash index in an order set by the requested choice. The index holds code points but no
// text, so findStored regenerates each candidate with storedName, the same decoder that filled the
// table. The built index is shared between threads through gNameIndex, and cleanupNames releases
// it.
ORV_NAMESPACE_BEGIN
namespace uprops {
namespace {

constexpr int32_t kNameBufferSize = 256;  // more than any name (kMaxNameLength is checked)
constexpr int32_t kMaxWords = 32;

/** A word of the dictionary: its bytes and length. */
const uint8_t* dictionaryWord(int32_t i, int32_t* length) {
    // Offsets are kept for every 16th word, and the words between are reached by hopping over
    // length-prefixed entries. Word 35 starts from offset entry 2 and skips 3 words.
    const uint8_t* p = kNameWords + kNameWordOffsets[i >> 4];
    for (int32_t k = i & 15; k > 0; --k) p += 1 + p[0];
    *length = p[0];
    return p + 1;
}

// Binary search, so kNameGroups must be in ascending order. The result is an index into
// kNameGroupOffsets, not a group number.
int32_t findGroup(int32_t group) {
    int32_t lo = 0, hi = kNameGroupCount;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        if (kNameGroups[mid] == group) return mid;
        if (kNameGroups[mid] < group) lo = mid + 1; else hi = mid;
    }
    return -1;
}

/** Appends text to out (capacity kNameBufferSize); returns the new length. */
int32_t append(char* out, int32_t length, const char* text, int32_t n) {
    // Text that does not fit is cut so that the length never passes kNameBufferSize - 1. No
    // terminating zero is written; callers carry the length.
    if (length + n >= kNameBufferSize) n = kNameBufferSize - 1 - length;
    std::memcpy(out + length, text, static_cast<size_t>(n));
    return length + n;
}

int32_t appendHex(char* out, int32_t length, UChar32 c) {
    char hex[8];
    int32_t n = 0;
    for (int32_t shift = 20; shift >= 0; shift -= 4) {
        int32_t d = (c >> shift) & 15;
        // Only the top two digits can be dropped, and only while nothing has been written. 0x41
        // gives "0041", 0x1F600 gives "1F600", and a zero after the first written digit is kept.
        if (n == 0 && d == 0 && shift >= 16) continue;  // at least four digits
        hex[n++] = "0123456789ABCDEF"[d];
    }
    return append(out, length, hex, n);
}

/**
 * Decodes the names of a group up to code point c; writes c's name and returns its length
 * (0 when c has no stored name).
 */
int32_t storedName(UChar32 c, char* out) {
    // A group is 32 consecutive code points: c >> 5 selects it and c & 31 is the position inside
    // it.
    int32_t g = findGroup(c >> 5);
    if (g < 0) return 0;
    const uint8_t* p = kNameBody + kNameGroupOffsets[g];
    const uint8_t* end = kNameBody + kNameBodyLength;
    int32_t words[kMaxWords];
    int32_t count = 0;
    // Entries have variable length and build on their predecessor, so every entry before c has to
    // be decoded to reach it.
    for (int32_t i = 0; i <= (c & 31); ++i) {
        if (p >= end) return 0;
        uint8_t head = *p++;
        // A zero head marks a code point without a name. It also clears the word list, so the next
        // entry has nothing to share. If c itself is this entry, the loop runs out and 0 is
        // returned.
        if (head == 0) {
            count = 0;
            continue;
        }
        // The high four bits count the leading words kept from the previous name, the low four the
        // new words that follow. A head of 0x32 keeps 3 words and reads 2 more.
        int32_t shared = head >> 4, fresh = head & 15;
        if (shared > count) shared = count;
        count = shared;
        for (int32_t k = 0; k < fresh && p < end; ++k) {
            int32_t t = *p++;
            // Token bytes below kOneByteWords are word numbers themselves. A larger one is the
            // first of two bytes: kOneByteWords + 1 followed by 5 means word kOneByteWords + 261.
            if (t >= kOneByteWords && p < end) t = kOneByteWords + (t - kOneByteWords) * 256 + *p++;
            // Tokens beyond kMaxWords are still consumed, which keeps p aligned with the next
            // entry.
            if (count < kMaxWords) words[count++] = t;
        }
        if (i == (c & 31)) {
            int32_t length = 0;
            for (int32_t k = 0; k < count; ++k) {
                if (k > 0) length = append(out, length, " ", 1);
                int32_t n = 0;
                const uint8_t* w = dictionaryWord(words[k], &n);
                length = append(out, length, reinterpret_cast<const char*>(w), n);
            }
            return length;
        }
    }
    return 0;
}

const AlgorithmicNameRange* algorithmicRange(UChar32 c) {
    for (int32_t i = 0; i < kAlgorithmicNameCount; ++i) {
        if (c >= kAlgorithmicNames[i].first && c <= kAlgorithmicNames[i].last) return &kAlgorithmicNames[i];
    }
    return nullptr;
}

int32_t hangulName(UChar32 c, char* out) {
    int32_t s = c - 0xAC00;
    int32_t length = append(out, 0, "HANGUL SYLLABLE ", 16);
    // Each lead covers 21 * 28 = 588 syllables and each vowel 28. For U+D55C, s is 10588, giving
    // lead 18, vowel 0 and trail 4. findHangul does the inverse calculation.
    const char* parts[3] = {kJamoLead[s / 588], kJamoVowel[(s % 588) / 28], kJamoTrail[s % 28]};
    for (const char* part : parts) {
        length = append(out, length, part, static_cast<int32_t>(std::strlen(part)));
    }
    return length;
}

/** The Unicode name of c (stored or algorithmic); 0 when it has none. */
int32_t unicodeName(UChar32 c, char* out) {
    if (c < 0 || c > 0x10FFFF) return 0;
    // Algorithmic ranges take precedence over the stored names. A null prefix marks the Hangul
    // range, whose names are not a prefix plus hex digits.
    if (const AlgorithmicNameRange* r = algorithmicRange(c)) {
        if (r->prefix == nullptr) return hangulName(c, out);
        int32_t length = append(out, 0, r->prefix, static_cast<int32_t>(std::strlen(r->prefix)));
        return appendHex(out, length, c);
    }
    return storedName(c, out);
}

int32_t aliasName(UChar32 c, char* out) {
    // Sorted by code point, then kind: the first entry is the preferred alias.
    int32_t lo = 0, hi = kNameAliasCount;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        // An equal code point moves hi, not lo, so the search ends on the first of several entries
        // for c, the preferred one.
        if (kNameAliases[mid].code < c) lo = mid + 1; else hi = mid;
    }
    if (lo == kNameAliasCount || kNameAliases[lo].code != c) return 0;
    const char* name = kNameAliases[lo].name;
    return append(out, 0, name, static_cast<int32_t>(std::strlen(name)));
}

const char* label(UChar32 c) {
    // Tested before the general category, because noncharacters have the category of unassigned
    // code points and would otherwise get that label.
    if (u_hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT)) return "noncharacter";
    switch (u_charType(c)) {
    case U_CONTROL_CHAR: return "control";
    case U_PRIVATE_USE_CHAR: return "private-use";
    case U_SURROGATE: return "surrogate";
    default: return "unassigned";
    }
}

int32_t extendedName(UChar32 c, char* out) {
    int32_t length = unicodeName(c, out);
    // Named code points keep their name, and values outside the Unicode range get no label. The
    // rest are labelled, so U+0009 without a name becomes "<control-0009>".
    if (length > 0 || c < 0 || c > 0x10FFFF) return length;
    const char* l = label(c);
    length = append(out, 0, "<", 1);
    length = append(out, length, l, static_cast<int32_t>(std::strlen(l)));
    length = append(out, length, "-", 1);
    length = appendHex(out, length, c);
    return append(out, length, ">", 1);
}

int32_t nameOf(UChar32 c, UCharNameChoice choice, char* out) {
    switch (choice) {
    case U_UNICODE_CHAR_NAME: return unicodeName(c, out);
    case U_EXTENDED_CHAR_NAME: return extendedName(c, out);
    case U_CHAR_NAME_ALIAS: return c >= 0 && c <= 0x10FFFF ? aliasName(c, out) : 0;
    default: return 0;
    }
}

// -- lookup ---------------------------------------------------------------------------------------

uint32_t hashName(const char* s, int32_t n) {
    // This is 32-bit FNV-1a. The cast to uint8_t keeps bytes above 0x7F from being sign-extended,
    // so the hash does not depend on whether char is signed.
    uint32_t h = 2166136261u;
    for (int32_t i = 0; i < n; ++i) h = (h ^ static_cast<uint8_t>(s[i])) * 16777619u;
    return h;
}

/** Open-addressing table of the code points with stored names, keyed by name hash. */
struct NameIndex {
    // Each slot holds a code point, or -1 when empty.
    int32_t* slots;
    // Table size minus one; the size is a power of two, so masking replaces a modulo.
    uint32_t mask;
};

std::atomic<NameIndex*> gNameIndex{nullptr};

UBool cleanupNames() {
    // Resetting the pointer lets a later lookup build the index again. Lookups use the index
    // without holding a lock, so none may be running when this is called.
    NameIndex* index = gNameIndex.exchange(nullptr);
    if (index != nullptr) {
        uprv_free(index->slots);
        uprv_free(index);
    }
    return TRUE;
}

NameIndex* buildIndex() {
    // The size is the smallest power of two at least twice the name count; 3 names give 8 slots.
    // The spare slots matter: probing, here and in findStored, stops only at an empty one.
    uint32_t size = 1;
    while (size < static_cast<uint32_t>(kStoredNameCount) * 2) size <<= 1;
    auto* index = static_cast<NameIndex*>(uprv_malloc(sizeof(NameIndex)));
    int32_t* slots = static_cast<int32_t*>(uprv_malloc(sizeof(int32_t) * size));
    if (index == nullptr || slots == nullptr) {
        uprv_free(index);
        uprv_free(slots);
        return nullptr;
    }
    for (uint32_t i = 0; i < size; ++i) slots[i] = -1;
    index->slots = slots;
    index->mask = size - 1;
    char name[kNameBufferSize];
    for (int32_t g = 0; g < kNameGroupCount; ++g) {
        for (UChar32 c = kNameGroups[g] << 5, end = c + 32; c < end; ++c) {
            int32_t n = storedName(c, name);
            if (n == 0) continue;
            // Collisions move to the next slot, wrapping at the end. findStored must probe with
            // the same hash and step to find what is placed here.
            uint32_t h = hashName(name, n) & index->mask;
            while (slots[h] >= 0) h = (h + 1) & index->mask;
            slots[h] = c;
        }
    }
    return index;
}

const NameIndex* nameIndex() {
    // Acquire pairs with the release store below, so a thread that sees the pointer also sees the
    // filled slots.
    NameIndex* index = gNameIndex.load(std::memory_order_acquire);
    if (index != nullptr) return index;
    // Built outside the mutex, so several threads may each build an index at the same time. The
    // recheck under the lock lets one be published, and the others free their own copy and use the
    // published one.
    NameIndex* built = buildIndex();
    if (built == nullptr) return nullptr;  // allocation failed: not cached, tried again later
    {
        Mutex lock;
        index = gNameIndex.load(std::memory_order_relaxed);
        if (index == nullptr) gNameIndex.store(built, std::memory_order_release);
    }
    if (index == nullptr) {
        // Registration takes the global mutex itself.
        ucln_common_registerCleanup(UCLN_COMMON_UCHAR_NAMES, cleanupNames);
        return built;
    }
    uprv_free(built->slots);
    uprv_free(built);
    return index;
}

/** Looks up an upper-cased name among the stored names; -1 when absent. */
UChar32 findStored(const char* name, int32_t n, UErrorCode* status) {
    const NameIndex* index = nameIndex();
    if (index == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return -1;
    }
    char candidate[kNameBufferSize];
    for (uint32_t h = hashName(name, n) & index->mask; index->slots[h] >= 0; h = (h + 1) & index->mask) {
        UChar32 c = index->slots[h];
        // Different names can share a hash or a probe run, so the candidate's full name is
        // compared, length first. An empty slot ends the search.
        if (storedName(c, candidate) == n && std::memcmp(candidate, name, static_cast<size_t>(n)) == 0) {
            return c;
        }
    }
    return -1;
}

bool startsWith(const char* s, int32_t n, const char* prefix, int32_t* prefixLength) {
    int32_t k = static_cast<int32_t>(std::strlen(prefix));
    *prefixLength = k;
    return k <= n && std::memcmp(s, prefix, static_cast<size_t>(k)) == 0;
}

/** Parses 4 to 6 upper-case hex digits filling s[0, n); -1 otherwise. */
UChar32 parseHex(const char* s, int32_t n) {
    // The length limit also keeps the shifts below within 24 bits.
    if (n < 4 || n > 6) return -1;
    UChar32 c = 0;
    for (int32_t i = 0; i < n; ++i) {
        char ch = s[i];
        int32_t d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (d < 0) return -1;
        c = (c << 4) | d;
    }
    return c <= 0x10FFFF ? c : -1;
}

UChar32 findHangul(const char* s, int32_t n) {
    int32_t k;
    if (!startsWith(s, n, "HANGUL SYLLABLE ", &k)) return -1;
    s += k;
    n -= k;
    for (int32_t l = 0; l < 19; ++l) {
        int32_t ln = static_cast<int32_t>(std::strlen(kJamoLead[l]));
        // A mismatch moves on to the next lead, and a match is not final: for "GGA" the lead "G"
        // fits but no vowel follows it, so the loop goes on to "GG". An empty jamo name matches
        // trivially.
        if (ln > n || std::memcmp(s, kJamoLead[l], static_cast<size_t>(ln)) != 0) continue;
        for (int32_t v = 0; v < 21; ++v) {
            int32_t vn = static_cast<int32_t>(std::strlen(kJamoVowel[v]));
            if (ln + vn > n || std::memcmp(s + ln, kJamoVowel[v], static_cast<size_t>(vn)) != 0) continue;
            for (int32_t t = 0; t < 28; ++t) {
                int32_t tn = static_cast<int32_t>(std::strlen(kJamoTrail[t]));
                // The trail must use up all the remaining text, so trailing characters make the
                // name fail.
                if (ln + vn + tn == n && std::memcmp(s + ln + vn, kJamoTrail[t], static_cast<size_t>(tn)) == 0) {
                    return 0xAC00 + (l * 21 + v) * 28 + t;
                }
            }
        }
    }
    return -1;
}

UChar32 findAlgorithmic(const char* s, int32_t n) {
    for (int32_t i = 0; i < kAlgorithmicNameCount; ++i) {
        const AlgorithmicNameRange& r = kAlgorithmicNames[i];
        int32_t k;
        if (r.prefix == nullptr || !startsWith(s, n, r.prefix, &k)) continue;
        UChar32 c = parseHex(s + k, n - k);
        // The -1 of a failed parse falls outside the range too. A miss continues the loop, since
        // another range may have the same prefix.
        if (c >= r.first && c <= r.last) {
            // Only the canonical spelling: as many digits as the name of c has.
            char check[kNameBufferSize];
            // For a range holding U+4E00, "4E00" is accepted, but "04E00" parses to the same value
            // with five digits against four and is refused.
            int32_t m = appendHex(check, 0, c);
            if (m == n - k) return c;
        }
    }
    return findHangul(s, n);
}

UChar32 findAlias(const char* s, int32_t n) {
    // A linear scan, because the table is ordered by code point and not by name.
    for (int32_t i = 0; i < kNameAliasCount; ++i) {
        const char* a = kNameAliases[i].name;
        if (static_cast<int32_t>(std::strlen(a)) == n && std::memcmp(a, s, static_cast<size_t>(n)) == 0) {
            return kNameAliases[i].code;
        }
    }
    return -1;
}

/** "<LABEL-XXXX>" (already upper-cased): the code point whose extended label it is, or -1. */
UChar32 findLabel(const char* s, int32_t n) {
    if (n < 3 || s[0] != '<' || s[n - 1] != '>') return -1;
    // Searching from the end finds the dash before the digits even when the label has one itself,
    // as in "<PRIVATE-USE-E000>". For "<CONTROL-0009>", n is 14 and dash is 8, leaving 14 - 2 - 8
    // = 4 digits.
    int32_t dash = n - 2;
    while (dash > 0 && s[dash] != '-') --dash;
    if (dash <= 1) return -1;
    UChar32 c = parseHex(s + dash + 1, n - 2 - dash);
    if (c < 0) return -1;
    char expected[kNameBufferSize];
    // Rebuilding the label checks its word and digit count together. A code point that has a real
    // name yields that name here, so a label made up for it does not match.
    int32_t m = extendedName(c, expected);
    for (int32_t i = 0; i < m; ++i) {
        if (expected[i] >= 'a' && expected[i] <= 'z') expected[i] = static_cast<char>(expected[i] - 32);
    }
    return m == n && std::memcmp(expected, s, static_cast<size_t>(n)) == 0 ? c : -1;
}

}  // namespace
}  // namespace uprops
ORV_NAMESPACE_END

using namespace orv::uprops;

ORV_CAPI int32_t u_charName(UChar32 code, UCharNameChoice nameChoice, char* buffer,
                            int32_t bufferLength, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return 0;
    // A null buffer is accepted only with a zero length, in which case the copy below cannot run.
    if (bufferLength < 0 || (buffer == nullptr && bufferLength > 0) ||
        nameChoice < U_UNICODE_CHAR_NAME || nameChoice >= U_CHAR_NAME_CHOICE_COUNT) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    char name[kNameBufferSize];
    const int32_t length = nameOf(code, nameChoice, name);
    // An overflow leaves the caller's buffer as it was.
    if (length > 0 && length <= bufferLength) std::memcpy(buffer, name, static_cast<size_t>(length));
    return u_terminateChars(buffer, bufferLength, length, pErrorCode);
}

ORV_CAPI UChar32 u_charFromName(UCharNameChoice nameChoice, const char* name,
                                UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return -1;
    if (name == nullptr || nameChoice < U_UNICODE_CHAR_NAME ||
        nameChoice >= U_CHAR_NAME_CHOICE_COUNT) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return -1;
    }
    char upper[kNameBufferSize];
    int32_t n = 0;
    for (; name[n] != 0; ++n) {
        // The limit is checked before each write, so a name of exactly kMaxNameLength characters
        // still passes while upper stays within bounds.
        if (n >= kMaxNameLength || n >= kNameBufferSize - 1) {
            *pErrorCode = U_ERR_INVALID_CHAR;
            return -1;
        }
        char ch = name[n];
        // Only ASCII letters are changed, independent of locale; other bytes go through as they
        // are and take part in the comparisons.
        upper[n] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
    }
    UChar32 c = -1;
    if (n > 0 && upper[0] == '<') {
        // Only extended labels start with '<'.
        if (nameChoice == U_EXTENDED_CHAR_NAME) c = findLabel(upper, n);
    } else if (n > 0) {
        if (nameChoice == U_UNICODE_CHAR_NAME || nameChoice == U_EXTENDED_CHAR_NAME) {
            // Tried first because it needs no index: a name resolved here never triggers the build
            // or its allocation.
            c = findAlgorithmic(upper, n);
            if (c < 0) c = findStored(upper, n, pErrorCode);
            // Returns at once so that an allocation failure is not overwritten by
            // U_ERR_INVALID_CHAR below.
            if (U_FAILURE(*pErrorCode)) return -1;
        }
        if (c < 0 && (nameChoice == U_CHAR_NAME_ALIAS || nameChoice == U_EXTENDED_CHAR_NAME)) {
            c = findAlias(upper, n);
        }
        if (c < 0 && nameChoice == U_EXTENDED_CHAR_NAME) c = findLabel(upper, n);
    }
    if (c < 0) *pErrorCode = U_ERR_INVALID_CHAR;
    return c;
}

ORV_CAPI int32_t uprv_getMaxCharNameLength(void) { return kMaxNameLength; }

ORV_CAPI void uprv_getCharNameCharacters(const USetAdder* sa) {
    if (sa == nullptr || sa->addRange == nullptr) return;
    for (int32_t i = 0; i < kNameCharRangeCount; ++i) {
        // The table is a flat list of pairs: range i has its two bounds at 2 * i and 2 * i + 1.
        sa->addRange(sa->set, kNameCharRanges[2 * i], kNameCharRanges[2 * i + 1]);
    }
}
