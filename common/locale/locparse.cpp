// The locale ID parser and composer. One pass over the text, fields copied into fixed-size
// arrays (their sizes follow from the syntax), variants and keywords into growable buffers.
// Keywords are collected as spans of the input, sorted by key (stable, so that the first of
// two equal keys wins) and written in the composed form.
#include "locparse.h"

#include <string.h>

#include "langtag.h"
#include "ustring.h"


ORV_NAMESPACE_BEGIN

namespace {

bool isSeparator(char c) { return c == '_' || c == '-'; }
bool isSpace(char c) { return c == ' ' || c == '\t'; }

// A keyword as two spans (key, value) of some text.
struct KeywordSpan {
    // The spans own nothing and are not NUL-terminated; the text they point into has to outlive
    // them.
    const char* key;
    int32_t keyLength;
    const char* value;
    int32_t valueLength;
};

// Case-insensitive comparison of two keys (keys are ASCII letters and digits).
int compareKeys(const char* a, int32_t aLength, const char* b, int32_t bLength) {
    const int32_t n = aLength < bLength ? aLength : bLength;
    for (int32_t i = 0; i < n; ++i) {
        const char x = locAsciiLower(a[i]), y = locAsciiLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When one key is a prefix of the other, the shorter sorts first: "ca" before "calendar".
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

// A growable array of spans: a few inline, the heap beyond.
class KeywordList {
public:
    KeywordList() : items_(inline_), count_(0), capacity_(8) {}
    ~KeywordList() {
        if (items_ != inline_) uprv_free(items_);
    }
    // items_ may point at the object's own inline_ array, so a member-wise copy would refer to, or
    // later free, storage of another list.
    KeywordList(const KeywordList&) = delete;
    KeywordList& operator=(const KeywordList&) = delete;

    void add(const KeywordSpan& k, UErrorCode& status) {
        if (U_FAILURE(status)) return;
        if (count_ == capacity_) {
            // Keeps the doubled capacity within int32_t.
            if (capacity_ > INT32_MAX / 4) {
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            KeywordSpan* grown = static_cast<KeywordSpan*>(uprv_malloc(sizeof(KeywordSpan) * size_t(capacity_) * 2));
            if (grown == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            // The old array is released only after its contents are copied, and a failed
            // allocation above leaves the list as it was.
            memcpy(grown, items_, sizeof(KeywordSpan) * size_t(count_));
            if (items_ != inline_) uprv_free(items_);
            items_ = grown;
            capacity_ *= 2;
        }
        // Insertion keeps the list sorted; an equal key already present wins.
        int32_t at = count_;
        // Searches from the end. Adding "co" to "ca", "nu" passes "nu", stops at "ca" and inserts
        // at index 1. Input that is already sorted needs one comparison per key.
        while (at > 0) {
            const int c = compareKeys(items_[at - 1].key, items_[at - 1].keyLength, k.key, k.keyLength);
            if (c == 0) return;
            if (c < 0) break;
            --at;
        }
        memmove(items_ + at + 1, items_ + at, sizeof(KeywordSpan) * size_t(count_ - at));
        items_[at] = k;
        ++count_;
    }

    // add() keeps keys unique, so the first match is the only one. An absent key is no error.
    void remove(const char* key, int32_t keyLength) {
        for (int32_t i = 0; i < count_; ++i) {
            if (compareKeys(items_[i].key, items_[i].keyLength, key, keyLength) == 0) {
                memmove(items_ + i, items_ + i + 1, sizeof(KeywordSpan) * size_t(count_ - i - 1));
                --count_;
                return;
            }
        }
    }

    // Keys are lower-cased here, while values are copied as written. The spans still point into
    // the source text, so `out` must not be the buffer they came from.
    void write(LocaleBuffer& out, UErrorCode& status) const {
        for (int32_t i = 0; i < count_ && U_SUCCESS(status); ++i) {
            if (i > 0) out.append(';', status);
            for (int32_t j = 0; j < items_[i].keyLength; ++j) out.append(locAsciiLower(items_[i].key[j]), status);
            out.append('=', status);
            out.append(items_[i].value, items_[i].valueLength, status);
        }
    }

    int32_t count() const { return count_; }

private:
    KeywordSpan* items_;
    int32_t count_;
    int32_t capacity_;
    // The size has to agree with the initial capacity_ set in the constructor.
    KeywordSpan inline_[8];
};

// Reads "key=value;key=value" from [start, limit) into `list`. Returns the index of the first
// character that does not fit, or -1.
int32_t readKeywords(const char* s, int32_t start, int32_t limit, KeywordList& list, UErrorCode& status) {
    int32_t p = start;
    while (p < limit && U_SUCCESS(status)) {
        while (p < limit && isSpace(s[p])) ++p;
        // Steps over the separator left by the previous entry, and equally over stray ones, so
        // "a=1;;b=2;" is accepted.
        if (p < limit && s[p] == ';') {
            ++p;
            continue;
        }
        if (p == limit) break;
        const int32_t keyStart = p;
        while (p < limit && LocaleID::isKeyChar(s[p])) ++p;
        const int32_t keyEnd = p;
        while (p < limit && isSpace(s[p])) ++p;
        // A missing key or a missing '=' is an error at the character where '=' was expected: "ca
        // 1" gives 3, and a bare "ca" gives 2, the end of the text.
        if (keyEnd == keyStart || p == limit || s[p] != '=') {
            return p;
        }
        ++p;
        while (p < limit && isSpace(s[p])) ++p;
        const int32_t valueStart = p;
        while (p < limit && LocaleID::isValueChar(s[p])) ++p;
        const int32_t valueEnd = p;
        while (p < limit && isSpace(s[p])) ++p;
        if (p < limit && s[p] != ';') {
            return p;
        }
        // An entry with an empty value is well-formed but dropped: "a=;b=2" stores only b.
        if (valueEnd > valueStart) {
            list.add(KeywordSpan{s + keyStart, keyEnd - keyStart, s + valueStart, valueEnd - valueStart}, status);
        }
    }
    // Also reached when the status failed and ended the loop, so callers have to check the status
    // as well as the index.
    return -1;
}

// `dest` needs room for length + 1 characters.
void copyLower(char* dest, const char* s, int32_t length) {
    for (int32_t i = 0; i < length; ++i) dest[i] = locAsciiLower(s[i]);
    dest[length] = 0;
}

bool isScriptShape(const char* s, int32_t length) {
    if (length != 4) return false;
    for (int32_t i = 0; i < 4; ++i) {
        if (!locIsAlpha(s[i])) return false;
    }
    return true;
}

bool isCountryShape(const char* s, int32_t length) {
    if (length == 2) return locIsAlpha(s[0]) && locIsAlpha(s[1]);
    if (length != 3) return false;
    // Three characters are either all digits, as in "419", or all letters; a mixture is refused.
    if (locIsDigit(s[0])) return locIsDigit(s[1]) && locIsDigit(s[2]);
    return locIsAlpha(s[0]) && locIsAlpha(s[1]) && locIsAlpha(s[2]);
}

}  // namespace

// Decides which of the two syntaxes parse() uses. "en-US-u-ca-buddhist" qualifies through its "u";
// "en-US" has no one-character subtag and is read as a legacy ID, which accepts hyphens too. An
// underscore or '@' rules a tag out at once.
bool LocaleID::looksLikeLanguageTag(const char* id, int32_t length) {
    bool hyphen = false;
    for (int32_t i = 0; i < length; ++i) {
        if (id[i] == '-') {
            hyphen = true;
        } else if (!locIsAlnum(id[i])) {
            return false;
        }
    }
    if (!hyphen) return false;
    // A one-character subtag: a singleton ("-u-", "-x-") or the "x-" / "i-" prefixes.
    int32_t start = 0;
    // Runs one step past the last character, so that the final subtag is measured like the others.
    for (int32_t i = 0; i <= length; ++i) {
        if (i == length || id[i] == '-') {
            if (i - start == 1) return true;
            start = i + 1;
        }
    }
    return false;
}

LocaleID::LocaleID() { language[0] = script[0] = country[0] = 0; }

void LocaleID::clear() {
    language[0] = script[0] = country[0] = 0;
    variants.clear();
    keywords.clear();
}

void LocaleID::copyFrom(const LocaleID& other, UErrorCode& status) {
    // Copying an object to itself is a no-op, which callers use when input and output are the same
    // ID.
    if (U_FAILURE(status) || &other == this) return;
    memcpy(language, other.language, sizeof language);
    memcpy(script, other.script, sizeof script);
    memcpy(country, other.country, sizeof country);
    variants.copyFrom(other.variants, status);
    keywords.copyFrom(other.keywords, status);
}

// Sends tag-shaped text through the converter and then through parseLegacy(), and other text to
// parseLegacy() directly, so both routes end in the same normalised fields.
UBool LocaleID::parse(const char* id, int32_t length, int32_t* errorIndex, UErrorCode& status) {
    if (U_FAILURE(status)) return false;
    if (id == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    if (length < 0) length = int32_t(strlen(id));
    // The length is cut here already, so that the choice of syntax and the converter see only the
    // text before the NUL.
    const void* nul = memchr(id, 0, size_t(length));
    if (nul != nullptr) length = int32_t(static_cast<const char*>(nul) - id);
    if (looksLikeLanguageTag(id, length)) {
        LocaleBuffer converted;
        int32_t parsed = 0;
        // A status of its own lets an ill-formed tag be told from a failure such as lack of
        // memory, which is passed on unchanged.
        UErrorCode tagStatus = U_OK;
        LanguageTag::toLocaleID(id, length, converted, &parsed, tagStatus);
        if (U_FAILURE(tagStatus) && tagStatus != U_ERR_ILLEGAL_ARGUMENT) {
            status = tagStatus;  // no memory, no data
            clear();
            return false;
        }
        if (U_SUCCESS(tagStatus)) {
            // The converter writes only IDs that the legacy syntax accepts.
            if (errorIndex != nullptr) *errorIndex = -1;
            // No error index is passed on, because it would count characters of the converted text
            // and not of the caller's.
            return parseLegacy(converted.data(), converted.length(), nullptr, status);
        }
        // Not a well-formed tag: report where it stopped being one.
        clear();
        if (errorIndex != nullptr) *errorIndex = parsed;
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return parseLegacy(id, length, errorIndex, status);
}

// Reads letters for the language, then separated subtags, then an optional '@' with keywords. On
// failure the object is left empty, never half filled.
UBool LocaleID::parseLegacy(const char* id, int32_t length, int32_t* errorIndex, UErrorCode& status) {
    if (errorIndex != nullptr) *errorIndex = -1;
    // Done before the status check, so that even a call that comes in with a failed status leaves
    // no old fields behind.
    clear();
    if (U_FAILURE(status)) return false;
    if (id == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    if (length < 0) length = int32_t(strlen(id));
    // A NUL inside the given length ends the ID.
    const void* nul = memchr(id, 0, size_t(length));
    if (nul != nullptr) length = int32_t(static_cast<const char*>(nul) - id);

    // `bad` stays -1 as long as the text fits and otherwise holds the index of the offending
    // character. Zero letters are accepted, so "_US" has an empty language.
    int32_t p = 0, bad = -1;
    while (p < length && locIsAlpha(id[p])) ++p;
    if (p > ULOC_LANG_CAPACITY - 4) {
        bad = ULOC_LANG_CAPACITY - 4;  // at most 8 letters
    } else {
        copyLower(language, id, p);
    }
    // The state only moves forward, and a subtag that does not fit one slot is tried in the next.
    // In "en_US", "US" is no script and falls through to the country; in "en_POSIX", "POSIX" fits
    // neither and becomes a variant.
    enum { SCRIPT, COUNTRY, VARIANT } state = SCRIPT;
    while (bad < 0 && p < length && isSeparator(id[p])) {
        const int32_t start = ++p;
        while (p < length && locIsAlnum(id[p])) ++p;
        const char* sub = id + start;
        const int32_t n = p - start;
        if (state == SCRIPT) {
            // Set before the shape is tested, so only the first subtag after the language can be a
            // script.
            state = COUNTRY;
            if (isScriptShape(sub, n)) {
                script[0] = locAsciiUpper(sub[0]);
                copyLower(script + 1, sub + 1, 3);
                continue;
            }
        }
        if (state == COUNTRY) {
            // The country slot is used up whether or not the subtag fits, so a later
            // country-shaped subtag counts as a variant.
            state = VARIANT;
            if (n == 0) continue;  // "en__POSIX": no country
            if (isCountryShape(sub, n)) {
                for (int32_t i = 0; i < n; ++i) country[i] = locAsciiUpper(sub[i]);
                country[n] = 0;
                continue;
            }
        }
        // Empty subtags among the variants vanish: "en_US__POSIX" has the single variant "POSIX".
        if (n == 0) continue;
        // Variants are stored in upper case, joined by single underscores. The variant methods
        // below rely on this form.
        if (!variants.isEmpty()) variants.append('_', status);
        for (int32_t i = 0; i < n; ++i) variants.append(locAsciiUpper(sub[i]), status);
    }
    if (bad < 0 && p < length) {
        if (id[p] == '@') {
            KeywordList list;
            // The spans in `list` point into `id`, so they are written out to `keywords` before
            // the list goes out of scope.
            bad = readKeywords(id, p + 1, length, list, status);
            if (bad < 0) list.write(keywords, status);
        } else {
            bad = p;
        }
    }
    // Tested before `bad`, so that a memory failure is not reported as a syntax error.
    if (U_FAILURE(status)) {
        clear();
        return false;
    }
    if (bad >= 0) {
        clear();
        if (errorIndex != nullptr) *errorIndex = bad;
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return true;
}

void LocaleID::appendBaseName(LocaleBuffer& out, UErrorCode& status) const {
    out.append(language, status);
    if (script[0] != 0) {
        out.append('_', status).append(script, status);
    }
    if (country[0] != 0) {
        out.append('_', status).append(country, status);
    } else if (!variants.isEmpty()) {
        // Holds the place of the missing country, giving "en__POSIX". With a single underscore, a
        // variant shaped like a country would be read back as the country.
        out.append('_', status);
    }
    if (!variants.isEmpty()) {
        out.append('_', status).append(variants.data(), variants.length(), status);
    }
}

void LocaleID::appendName(LocaleBuffer& out, UErrorCode& status) const {
    appendBaseName(out, status);
    if (!keywords.isEmpty()) {
        out.append('@', status).append(keywords.data(), keywords.length(), status);
    }
}

// The result points into `keywords` and runs on into the next entry, so the caller needs the
// length; a change to the keywords makes it stale. When the key is absent, `valueLength` is not
// written.
const char* LocaleID::findKeyword(const char* key, int32_t* valueLength) const {
    if (key == nullptr) return nullptr;
    const int32_t keyLength = int32_t(strlen(key));
    const char* s = keywords.data();
    const char* end = s + keywords.length();
    while (s < end) {
        const char* eq = static_cast<const char*>(memchr(s, '=', size_t(end - s)));
        if (eq == nullptr) break;
        const char* semi = static_cast<const char*>(memchr(eq, ';', size_t(end - eq)));
        if (semi == nullptr) semi = end;
        if (compareKeys(s, int32_t(eq - s), key, keyLength) == 0) {
            // In "ca=buddhist;nu=thai", eq is at 2 and semi at 11, so the length is 11 - 2 - 1 =
            // 8.
            if (valueLength != nullptr) *valueLength = int32_t(semi - eq - 1);
            return eq + 1;
        }
        s = semi + 1;
    }
    return nullptr;
}

// Replaces or adds one keyword; a null or empty value removes it. Key and value are checked before
// anything changes, so a refused argument leaves the keywords as they were.
void LocaleID::setKeyword(const char* key, const char* value, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (key == nullptr || *key == 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    const int32_t keyLength = int32_t(strlen(key));
    for (int32_t i = 0; i < keyLength; ++i) {
        if (!isKeyChar(key[i])) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return;
        }
    }
    int32_t valueLength = value == nullptr ? 0 : int32_t(strlen(value));
    for (int32_t i = 0; i < valueLength; ++i) {
        if (!isValueChar(value[i])) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return;
        }
    }
    // Rebuild from the current list (already normalised, so it cannot fail to parse).
    LocaleBuffer old;
    // The spans need a source that stays put while `keywords` is cleared and rewritten.
    old.copyFrom(keywords, status);
    if (U_FAILURE(status)) return;
    KeywordList list;
    readKeywords(old.data(), 0, old.length(), list, status);
    // Has to come before add(), which lets a key already present win and would otherwise ignore
    // the new value.
    list.remove(key, keyLength);
    if (valueLength > 0) list.add(KeywordSpan{key, keyLength, value, valueLength}, status);
    if (U_FAILURE(status)) return;
    keywords.clear();
    list.write(keywords, status);
}

// Replaces the whole list, and null empties it. A syntax error is reported by its index in `list`
// and leaves the old keywords alone.
UBool LocaleID::setKeywords(const char* list, int32_t length, int32_t* errorIndex, UErrorCode& status) {
    if (errorIndex != nullptr) *errorIndex = -1;
    if (U_FAILURE(status)) return false;
    if (list == nullptr) {
        keywords.clear();
        return true;
    }
    if (length < 0) length = int32_t(strlen(list));
    KeywordList items;
    const int32_t bad = readKeywords(list, 0, length, items, status);
    if (U_FAILURE(status)) return false;
    if (bad >= 0) {
        if (errorIndex != nullptr) *errorIndex = bad;
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    // Written to a separate buffer first, so `keywords` stays intact while the spans are still
    // being read.
    LocaleBuffer written;
    items.write(written, status);
    keywords.copyFrom(written, status);
    return U_SUCCESS(status);
}

int32_t LocaleID::countVariants() const {
    if (variants.isEmpty()) return 0;
    int32_t n = 1;
    // One more than the number of separators: "POSIX_1996" gives 2.
    for (int32_t i = 0; i < variants.length(); ++i) n += variants[i] == '_';
    return n;
}

// Compares whole subtags byte for byte: "POS" does not match "POSIX", and `v` has to be in upper
// case like the stored text.
bool LocaleID::hasVariant(const char* v, int32_t length) const {
    const char* s = variants.data();
    const int32_t total = variants.length();
    for (int32_t start = 0; start < total;) {
        int32_t end = start;
        while (end < total && s[end] != '_') ++end;
        if (end - start == length && memcmp(s + start, v, size_t(length)) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Removes the first occurrence only; a variant that is absent changes nothing.
void LocaleID::removeVariant(const char* v, int32_t length) {
    const char* s = variants.data();
    const int32_t total = variants.length();
    for (int32_t start = 0; start < total;) {
        int32_t end = start;
        while (end < total && s[end] != '_') ++end;
        if (end - start == length && memcmp(s + start, v, size_t(length)) == 0) {
            // Remove the subtag with one adjacent separator.
            UErrorCode status = U_OK;
            LocaleBuffer rest;
            // Taking B from "A_B_C" cuts bytes 1 to 3 and leaves "A_C"; taking A cuts 0 to 2 and
            // leaves "B_C". A lone variant leaves the empty string.
            const int32_t cutStart = start > 0 ? start - 1 : start;
            const int32_t cutEnd = start > 0 ? end : (end < total ? end + 1 : end);
            rest.append(s, cutStart, status).append(s + cutEnd, total - cutEnd, status);
            // Shrinking never allocates; the copy fits in what the buffer holds already.
            variants.clear();
            variants.append(rest.data(), rest.length(), status);
            // `s` and `total` describe the old text, so the scan cannot go on after the rewrite.
            return;
        }
        start = end + 1;
    }
}

// Puts the variants in byte order and drops repeats, so the same set gives the same text whatever
// order it was written in.
void LocaleID::sortVariants(UErrorCode& status) {
    if (U_FAILURE(status) || variants.isEmpty()) return;
    // Few variants: split into spans, insertion-sort, rewrite.
    const int32_t n = countVariants();
    struct Span {
        int32_t start, length;
    };
    Span inlineSpans[8];
    Span* spans = inlineSpans;
    if (n > 8) {
        spans = static_cast<Span*>(uprv_malloc(sizeof(Span) * size_t(n)));
        if (spans == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
    }
    // The spans are offsets into this text, so `variants` has to stay unchanged until the sorted
    // copy is complete.
    const char* s = variants.data();
    int32_t count = 0;
    // The `<=` makes a trailing underscore yield an empty last span, which keeps the number of
    // spans equal to countVariants(), the size of the array.
    for (int32_t start = 0; start <= variants.length();) {
        int32_t end = start;
        while (end < variants.length() && s[end] != '_') ++end;
        spans[count++] = Span{start, end - start};
        start = end + 1;
    }
    // Byte order, with a prefix before the longer variant.
    auto less = [s](const Span& a, const Span& b) {
        const int32_t m = a.length < b.length ? a.length : b.length;
        const int c = memcmp(s + a.start, s + b.start, size_t(m));
        return c < 0 || (c == 0 && a.length < b.length);
    };
    for (int32_t i = 1; i < count; ++i) {
        const Span x = spans[i];
        int32_t j = i;
        // Moves larger spans up one place until x fits. Equal ones end up side by side, which the
        // removal of repeats below depends on.
        while (j > 0 && less(x, spans[j - 1])) {
            spans[j] = spans[j - 1];
            --j;
        }
        spans[j] = x;
    }
    LocaleBuffer sorted;
    for (int32_t i = 0; i < count; ++i) {
        // "B_A_B" sorts to A, B, B; the second B equals its neighbour and is skipped, leaving
        // "A_B".
        if (i > 0 && spans[i].length == spans[i - 1].length &&
            memcmp(s + spans[i].start, s + spans[i - 1].start, size_t(spans[i].length)) == 0) {
            continue;
        }
        if (!sorted.isEmpty()) sorted.append('_', status);
        sorted.append(s + spans[i].start, spans[i].length, status);
    }
    if (spans != inlineSpans) uprv_free(spans);
    variants.copyFrom(sorted, status);
}

int32_t locFinishOutput(const char* src, int32_t length, char* dest, int32_t capacity, UErrorCode* status) {
    // Copies the whole result or nothing: 8 characters for a capacity of 5 leave this copy undone.
    // The full length is still handed to u_terminateChars, whose result is returned.
    if (length > 0 && length <= capacity) memcpy(dest, src, size_t(length));
    return u_terminateChars(dest, capacity, length, status);
}

ORV_NAMESPACE_END
