// Short definition strings. Reading fills a ParsedDefinition: the locale parts, the attributes and
// the variable top, and where each letter's element stood in the input, so that normalising
// can write the elements back in letter order and opening can point a failed attribute at
// its element.
#include "ucol_sit.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "ucol_imp.h"
#include "uinvchar.h"
#include "uloc.h"
#include "ures.h"
#include "parsepos.h"
#include "uniset.h"
#include "utf16.h"
#include "utrie.h"
#include "ustring.h"

namespace {

// The option letters in the order elements are normalised.
const char kLetters[] = "ABCDEFHKLNRSTVXZ";
// This must equal the number of letters in kLetters: it sizes the `entries` array and bounds the
// loops that index kLetters.
constexpr int32_t kLetterCount = 16;
// Includes the terminating NUL, so a single locale part holds at most 31 characters.
constexpr int32_t kElementCapacity = 32;
constexpr int32_t kLocaleCapacity = 256;
constexpr int32_t kMaxVariableTopUnits = 32;

enum LocalePart { kLanguage, kScript, kRegion, kVariant, kKeyword, kPartCount };

// The `entries` point into the caller's definition string, so that string has to outlive this
// struct. A null `start` means the letter did not occur. When a letter occurs twice, the later
// element replaces the earlier one in every field it sets.
struct ParsedDefinition {
    char parts[kPartCount][kElementCapacity];
    // The complete ID taken from an X element. It is used in place of `parts`, not merged with
    // them.
    char locale[kLocaleCapacity];
    UColAttributeValue options[COLL_ATTRIBUTE_COUNT];
    // Tells an attribute that was written with the value D, which stores COLL_DEFAULT, from one
    // that was not written at all. Both look the same in `options`.
    bool given[COLL_ATTRIBUTE_COUNT];
    uint32_t variableTopValue;
    // Counted by variableTopStringLength and not NUL-terminated, so all 32 units can be used.
    UChar variableTopString[kMaxVariableTopUnits];
    int32_t variableTopStringLength;
    bool variableTopSet;
    // Indexed by position in kLetters. `length` covers the letter and its value but not the '_'
    // after them.
    struct {
        const char* start;
        int32_t length;
    } entries[kLetterCount];
};

void initDefinition(ParsedDefinition* def) {
    // Zeroing leaves every part an empty string and every entry absent, which buildLocale and the
    // normaliser rely on.
    memset(def, 0, sizeof(*def));
    for (auto& o : def->options) o = COLL_DEFAULT;
}

int32_t letterIndex(char c) {
    // strchr also matches the terminating NUL, so without the test for 0 a NUL would give index
    // 16, one past the end of `entries`.
    const char* p = c != 0 ? strchr(kLetters, c) : nullptr;
    return p != nullptr ? (int32_t)(p - kLetters) : -1;
}

// Attribute letters and the attribute each sets (-1: not an attribute).
int32_t attributeOf(char letter) {
    // Several of these letters double as value letters in kValues with another meaning: in "DO"
    // the D selects the attribute and the O its value, while in "SD" the D is the value.
    switch (letter) {
        case 'A': return COLL_ALTERNATE_HANDLING;
        case 'C': return COLL_CASE_FIRST;
        case 'D': return COLL_NUMERIC_COLLATION;
        case 'E': return COLL_CASE_LEVEL;
        case 'F': return COLL_FRENCH_SECONDARY;
        case 'H': return COLL_HIRAGANA_QUATERNARY;
        case 'N': return COLL_NORMALIZATION_MODE;
        case 'S': return COLL_STRENGTH;
        default: return -1;
    }
}

struct ValueLetter {
    char letter;
    UColAttributeValue value;
};
// No letter and no value appears twice, so the table can be searched in both directions, by
// valueOf when reading and by letterOf when writing. It does not record which values suit which
// attribute: "A1" reads without error, and it is left to ucol_setAttribute to accept or refuse it.
const ValueLetter kValues[] = {
    {'1', COLL_PRIMARY},     {'2', COLL_SECONDARY},      {'3', COLL_TERTIARY},        {'4', COLL_QUATERNARY},
    {'I', COLL_IDENTICAL},   {'D', COLL_DEFAULT},        {'L', COLL_LOWER_FIRST},     {'U', COLL_UPPER_FIRST},
    {'N', COLL_NON_IGNORABLE}, {'S', COLL_SHIFTED},      {'O', COLL_ON},              {'X', COLL_OFF},
};

bool valueOf(char c, UColAttributeValue* value) {
    for (const ValueLetter& v : kValues)
        if (v.letter == c) {
            *value = v.value;
            return true;
        }
    return false;
}

char letterOf(UColAttributeValue value) {
    for (const ValueLetter& v : kValues)
        if (v.value == value) return v.letter;
    return 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at p, or -1.
int32_t readHex4(const char* p) {
    // For "00E9" v goes 0, 0, 14, then 14 << 4 | 9 = 233 (0xE9). Four digits reach at most 0xFFFF,
    // so a valid result is never negative and -1 is free to mean failure.
    int32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        int d = hexValue(p[i]);  // stops at the NUL: hexValue(0) is -1
        if (d < 0) return -1;
        v = v << 4 | d;
    }
    return v;
}

bool atElementEnd(char c) { return c == 0 || c == '_'; }

// Reads one element's value after its letter; returns the position after it.
const char* readValue(char letter, const char* p, ParsedDefinition* def, UErrorCode* status) {
    // `p` is the first character after the letter. On failure the returned position does not
    // matter, because readDefinition goes back to the start of the element.
    int32_t attribute = attributeOf(letter);
    if (attribute >= 0) {
        UColAttributeValue value;
        // valueOf fails on a NUL, since no table letter is 0, so p[1] is only looked at when *p is
        // a real character.
        if (!valueOf(*p, &value) || !atElementEnd(p[1])) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return p;
        }
        def->options[attribute] = value;
        def->given[attribute] = true;
        return p + 1;
    }
    switch (letter) {
        case 'K': case 'L': case 'R': case 'V': case 'Z': {
            LocalePart part = letter == 'K' ? kKeyword : letter == 'L' ? kLanguage : letter == 'R' ? kRegion
                              : letter == 'V' ? kVariant : kScript;
            // Language and keyword are folded to lower case here, and the normaliser writes them
            // in upper case. The other parts keep the case they were given, and canonicalising the
            // finished ID deals with it.
            bool lower = letter == 'K' || letter == 'L';
            int32_t n = 0;
            for (; !atElementEnd(*p); ++p, ++n) {
                // Checked before the store, so index 31 stays free for the NUL. An empty value is
                // accepted and leaves the part empty.
                if (n == kElementCapacity - 1) {
                    *status = U_ERR_BUFFER_OVERFLOW;
                    return p;
                }
                def->parts[part][n] = lower ? (char)tolower((unsigned char)*p) : *p;
            }
            def->parts[part][n] = 0;
            return p;
        }
        case 'X': {
            // The first character after X is the delimiter and the ID runs to its next occurrence,
            // which lets the ID contain '_'. "X/de_AT/" stores "de_AT" and continues after the
            // second slash.
            char delimiter = *p;
            // The search below starts at p + 1, which would lie beyond the end of the string if
            // the delimiter were the NUL.
            if (delimiter == 0) {
                *status = U_ERR_BUFFER_OVERFLOW;
                return p;
            }
            const char* end = strchr(p + 1, delimiter);
            // An ID of 255 characters is the longest that fits together with its NUL.
            if (end == nullptr || end - (p + 1) >= kLocaleCapacity) {
                *status = U_ERR_BUFFER_OVERFLOW;
                return p;
            }
            memcpy(def->locale, p + 1, end - (p + 1));
            def->locale[end - (p + 1)] = 0;
            return end + 1;
        }
        case 'B': {
            // Exactly four digits are consumed and no '_' is required after them; whatever follows
            // is read as the next element's letter.
            int32_t v = readHex4(p);
            if (v < 0) {
                *status = U_ERR_ILLEGAL_ARGUMENT;
                return p;
            }
            def->variableTopValue = (uint32_t)v;
            def->variableTopSet = true;
            return p + 4;
        }
        case 'T': {
            int32_t n = 0;
            // Each group of four digits is one UTF-16 unit, so "T00410042" gives the two units
            // 0x0041 and 0x0042. An incomplete group such as "T00410" fails, because readHex4
            // meets the end of the element before its fourth digit.
            while (!atElementEnd(*p)) {
                if (n == kMaxVariableTopUnits) {
                    *status = U_ERR_BUFFER_OVERFLOW;
                    return p;
                }
                int32_t v = readHex4(p);
                if (v < 0) {
                    *status = U_ERR_ILLEGAL_ARGUMENT;
                    return p;
                }
                def->variableTopString[n++] = (UChar)v;
                p += 4;
            }
            // A bare T is an error. Accepting it would leave a length of 0, which
            // ucol_openFromShortString takes to mean that the value came from a B element.
            if (n == 0) {
                *status = U_ERR_ILLEGAL_ARGUMENT;
                return p;
            }
            def->variableTopStringLength = n;
            def->variableTopSet = true;
            return p;
        }
    }
    *status = U_ERR_ILLEGAL_ARGUMENT;
    return p;
}

void clearParseError(UParseError* parseError) {
    if (parseError == nullptr) return;
    parseError->line = 0;
    parseError->offset = 0;
    parseError->preContext[0] = 0;
    parseError->postContext[0] = 0;
}

// Fills `def` from `definition`; the parse error's offset is where reading stopped (the
// start of the element that failed).
void readDefinition(ParsedDefinition* def, const char* definition, UParseError* parseError, UErrorCode* status) {
    clearParseError(parseError);
    const char* p = definition;
    // An empty definition is valid: the loop does not run and the offset stays 0. A leading '_' is
    // not, because separators are skipped only after an element.
    while (U_SUCCESS(*status) && *p != 0) {
        const char* start = p;
        int32_t index = letterIndex(*p);
        if (index < 0) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            break;
        }
        p = readValue(*p, p + 1, def, status);
        if (U_FAILURE(*status)) {
            p = start;
            break;
        }
        // Recorded only once the value has been read, so an entry always describes a complete
        // element. For "LDE_AS" the entries are "LDE" with length 3 and "AS" with length 2.
        def->entries[index].start = start;
        def->entries[index].length = (int32_t)(p - start);
        while (*p == '_') ++p;
    }
    // After a successful read this is the length of the definition.
    if (parseError != nullptr) parseError->offset = (int32_t)(p - definition);
}

// The locale ID the definition names, canonicalised.
void buildLocale(ParsedDefinition* def, char* out, int32_t capacity, UErrorCode* status) {
    // The unchecked strcpy and strcat calls below depend on this size. An X locale needs at most
    // 256 bytes with its NUL, and five parts of up to 31 characters plus separators and
    // "@collation=" stay well below the 576 available.
    char id[kLocaleCapacity + 2 * kPartCount * kElementCapacity];
    // An X element wins: any L, Z, R, V or K elements in the same definition are then ignored for
    // the locale.
    if (def->entries[letterIndex('X')].start != nullptr) {
        strcpy(id, def->locale);
    } else {
        strcpy(id, def->parts[kLanguage]);
        if (def->parts[kScript][0] != 0) {
            strcat(id, "_");
            strcat(id, def->parts[kScript]);
        }
        if (def->parts[kRegion][0] != 0) {
            strcat(id, "_");
            // A variant without a region still needs the empty region field. With language "de"
            // and variant "POSIX", this '_' and the one below give "de__POSIX"; with a single '_'
            // the variant would be taken for a region.
            strcat(id, def->parts[kRegion]);
        } else if (def->parts[kVariant][0] != 0) {
            strcat(id, "_");
        }
        if (def->parts[kVariant][0] != 0) {
            strcat(id, "_");
            strcat(id, def->parts[kVariant]);
        }
        if (def->parts[kKeyword][0] != 0) {
            strcat(id, "@collation=");
            strcat(id, def->parts[kKeyword]);
        }
    }
    uloc_canonicalize(id, out, capacity, status);
    // This warning means the ID filled the buffer exactly and has no NUL. The callers use the
    // result as a C string, so it has to count as a failure.
    if (*status == U_WARN_STRING_NOT_TERMINATED) *status = U_ERR_BUFFER_OVERFLOW;
}

constexpr int32_t kIdCapacity = 512;

// Reads `definition` and builds its locale ID: the shared first half of opening and preparing.
bool readAndLocate(const char* definition, ParsedDefinition* def, char* locale, UParseError* parseError,
                   UErrorCode* status) {
    // `locale` must have room for kIdCapacity characters. With a null definition neither `def` nor
    // the parse error is touched.
    if (definition == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    initDefinition(def);
    readDefinition(def, definition, parseError, status);
    if (U_FAILURE(*status)) return false;
    buildLocale(def, locale, kIdCapacity, status);
    return U_SUCCESS(*status);
}

void appendElement(char* out, char letter, const char* value) {
    size_t length = strlen(out);
    // length + 2 + strlen(value) is the new length including the separator, and it must stay below
    // the capacity to leave room for the NUL. Appending 'A' and "S" to "LDE" gives 3 + 2 + 1 = 6,
    // the length of "LDE_AS".
    if (length + 2 + strlen(value) >= (size_t)kIdCapacity) return;  // cannot happen: parts are short
    if (length > 0) out[length++] = '_';
    out[length++] = letter;
    strcpy(out + length, value);
}

}  // namespace

// The caller owns the returned collator and closes it with ucol_close. Each failure after it is
// opened closes it here and returns null, so a partly configured collator is never handed out.
ORV_CAPI UCollator* ucol_openFromShortString(const char* definition, UBool forceDefaults, UParseError* parseError,
                                             UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    UParseError local;
    // The attribute loop can then write the offset without testing for null.
    if (parseError == nullptr) parseError = &local;
    ParsedDefinition def;
    char locale[kIdCapacity];
    if (!readAndLocate(definition, &def, locale, parseError, status)) return nullptr;
    UCollator* coll = ucol_open(locale, status);
    if (U_FAILURE(*status)) {
        ucol_close(coll);
        return nullptr;
    }
    for (int32_t a = 0; a < COLL_ATTRIBUTE_COUNT; ++a) {
        if (!def.given[a]) continue;
        UColAttribute attribute = (UColAttribute)a;
        // With forceDefaults each attribute named in the definition is set, even to the value it
        // already has. Otherwise only a differing value is set, so the collator does not record an
        // explicit choice where it already agrees.
        if (forceDefaults || ucol_getAttribute(coll, attribute, status) != def.options[a])
            ucol_setAttribute(coll, attribute, def.options[a], status);
        if (U_FAILURE(*status)) {
            // Point at the element whose attribute could not be set.
            for (int32_t i = 0; i < kLetterCount; ++i)
                if (attributeOf(kLetters[i]) == a && def.entries[i].start != nullptr)
                    parseError->offset = (int32_t)(def.entries[i].start - definition);
            ucol_close(coll);
            return nullptr;
        }
    }
    // A T string takes precedence when the definition has both T and B.
    if (def.variableTopSet) {
        if (def.variableTopStringLength > 0) {
            ucol_setVariableTop(coll, def.variableTopString, def.variableTopStringLength, status);
        } else {
            // A B element carries only the upper 16 bits of the value, so B1234 is restored as
            // 0x12340000. ucol_getShortDefinitionString writes its B element from those same 16
            // bits.
            ucol_restoreVariableTop(coll, def.variableTopValue << 16, status);
        }
        if (U_FAILURE(*status)) {
            ucol_close(coll);
            return nullptr;
        }
    }
    return coll;
}

// Opens no collator. It reads the definition as opening does, then looks up the collation data for
// the resulting locale and type, and closes it again. The outcome is reported through `status`
// alone.
ORV_CAPI void ucol_prepareShortStringOpen(const char* definition, UBool forceDefaults, UParseError* parseError,
                                          UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    ParsedDefinition def;
    char locale[kIdCapacity];
    if (!readAndLocate(definition, &def, locale, parseError, status)) return;
    UResourceBundle* bundle = ures_open("orvdt48l-coll", locale, status);
    UResourceBundle* collations = ures_getByKey(bundle, "collations", nullptr, status);
    char type[64];
    // A locale without a collation keyword is normal, so this lookup has its own status and a miss
    // moves on to the default type.
    UErrorCode keywordStatus = U_OK;
    int32_t typeLength = uloc_getKeywordValue(locale, "collation", type, (int32_t)sizeof type, &keywordStatus);
    // A length equal to the buffer size is refused too, since `type` is used as a C string and
    // would lack its NUL.
    if (U_FAILURE(keywordStatus) || typeLength <= 0 || typeLength >= (int32_t)sizeof type) {
        UErrorCode defaultStatus = U_OK;
        int32_t length = 0;
        const UChar* name = ures_getStringByKey(collations, "default", &length, &defaultStatus);
        if (U_FAILURE(defaultStatus) || length <= 0 || length >= (int32_t)sizeof type) {
            // An error already in *status, such as a bundle that could not be opened, is more
            // specific and is kept.
            if (U_SUCCESS(*status)) *status = U_ERR_INTERNAL;
        } else {
            // Converts exactly `length` characters and writes no NUL, so the next line has to add
            // it.
            u_UCharsToChars(name, type, length);
            type[length] = 0;
        }
    }
    // Opened only to find out whether the type exists, counting fallback through parent locales.
    UResourceBundle* element = ures_getByKeyWithFallback(collations, type, nullptr, status);
    ures_close(element);
    ures_close(collations);
    ures_close(bundle);
}

// Builds the elements in whatever order is convenient and leaves sorting, case and the copy into
// `buffer` to ucol_normalizeShortDefinitionString. "Lde_Kphonebook_AS", for example, comes out as
// "AS_KPHONEBOOK_LDE".
ORV_CAPI int32_t ucol_getShortDefinitionString(const UCollator* coll, const char* locale, char* buffer,
                                               int32_t capacity, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (coll == nullptr || capacity < 0 || (buffer == nullptr && capacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // The valid locale names no collation type; the requested one does, and two collators that
    // differ only in type must not share a definition.
    char withType[kIdCapacity];
    if (locale == nullptr) {
        locale = ucol_getLocaleByType(coll, ULOC_VALID_LOCALE, status);
        const char* requested = ucol_getLocaleByType(coll, ULOC_REQUESTED_LOCALE, status);
        char type[kElementCapacity];
        UErrorCode local = U_OK;
        if (locale != nullptr && requested != nullptr && strlen(locale) < sizeof withType &&
            uloc_getKeywordValue(requested, "collation", type, kElementCapacity, &local) > 0 && U_SUCCESS(local) &&
            local != U_WARN_STRING_NOT_TERMINATED) {
            strcpy(withType, locale);
            uloc_setKeywordValue("collation", type, withType, kIdCapacity, &local);
            // `locale` may point into withType from here on, which is why that buffer is declared
            // outside this block. If the type cannot be added, the plain valid locale is used.
            if (U_SUCCESS(local)) locale = withType;
        }
    }
    if (U_FAILURE(*status)) return 0;
    char out[kIdCapacity] = "";
    char equivalent[kIdCapacity];
    UBool available = FALSE;
    // Failing to find an equivalent locale is not an error for the caller: the definition then has
    // no locale elements, only attributes and the variable top.
    UErrorCode local = U_OK;
    int32_t length = ucol_getFunctionalEquivalent(equivalent, kIdCapacity, "collation", locale != nullptr ? locale : "",
                                                  &available, &local);
    if (U_SUCCESS(local) && length > 0 && length < kIdCapacity) {
        char part[kIdCapacity];
        struct {
            char letter;
            int32_t (*get)(const char*, char*, int32_t, UErrorCode*);
        } const parts[] = {{'L', uloc_getLanguage}, {'R', uloc_getCountry}, {'Z', uloc_getScript}, {'V', uloc_getVariant}};
        for (const auto& p : parts) {
            UErrorCode st = U_OK;
            // A part that is empty, or that does not fit in 31 characters and a NUL, is left out.
            // The limit matches what readValue accepts, so the string can be read back by the
            // normaliser.
            if (p.get(equivalent, part, kElementCapacity, &st) > 0 && U_SUCCESS(st) && st != U_WARN_STRING_NOT_TERMINATED)
                appendElement(out, p.letter, part);
        }
        UErrorCode st = U_OK;
        if (uloc_getKeywordValue(equivalent, "collation", part, kElementCapacity, &st) > 0 && U_SUCCESS(st) &&
            st != U_WARN_STRING_NOT_TERMINATED)
            appendElement(out, 'K', part);
    }
    // Each of these letters must have a case in attributeOf, because its result is cast without a
    // check for -1.
    static const char kAttributeLetters[] = "ACDEFHNS";
    for (const char* l = kAttributeLetters; *l != 0; ++l) {
        UColAttribute attribute = (UColAttribute)attributeOf(*l);
        UColAttributeValue value = ucol_getAttributeOrDefault(coll, attribute, status);
        if (U_FAILURE(*status)) return 0;
        // Attributes still at their default are omitted, which keeps the definition down to what
        // was set explicitly.
        if (value == COLL_DEFAULT) continue;
        char letter = letterOf(value);
        if (letter == 0) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return 0;
        }
        char value2[2] = {letter, 0};
        appendElement(out, *l, value2);
    }
    if (!coll->variableTopValueisDefault) {
        char hex[8];
        snprintf(hex, sizeof hex, "%04X", (unsigned)(coll->variableTopValue & 0xFFFF));
        appendElement(out, 'B', hex);
    }
    return ucol_normalizeShortDefinitionString(out, buffer, capacity, nullptr, status);
}

// Returns the full length even when it exceeds `capacity`, so a call with a capacity of 0 and no
// destination measures the result. Only syntax is checked; no locale or attribute is looked up.
ORV_CAPI int32_t ucol_normalizeShortDefinitionString(const char* source, char* destination, int32_t capacity,
                                                     UParseError* parseError, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (source == nullptr || capacity < 0 || (destination == nullptr && capacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Supplies the NUL after a result shorter than `capacity`. It also runs before `source` is
    // read, so the two buffers must not overlap.
    if (destination != nullptr) memset(destination, 0, capacity);
    ParsedDefinition def;
    initDefinition(&def);
    readDefinition(&def, source, parseError, status);
    if (U_FAILURE(*status)) return 0;
    int32_t length = 0;
    for (int32_t i = 0; i < kLetterCount; ++i) {
        if (def.entries[i].start == nullptr) continue;
        // The whole element is put in upper case, letter and value alike. X and Z elements keep
        // their case, and so do the attribute, B and T elements.
        bool upper = kLetters[i] == 'K' || kLetters[i] == 'L' || kLetters[i] == 'R' || kLetters[i] == 'V';
        if (length > 0) {
            // Writes are guarded one by one while `length` keeps counting, so the part that fits
            // is stored and the total is still right.
            if (length < capacity) destination[length] = '_';
            ++length;
        }
        for (int32_t j = 0; j < def.entries[i].length; ++j, ++length) {
            char c = def.entries[i].start[j];
            if (length < capacity) destination[length] = upper ? (char)toupper((unsigned char)c) : c;
        }
    }
    return length;
}

// ---- content sets ----

namespace {

constexpr int32_t kMaxStringDepth = 256;

// Walks the contraction and prefix blocks of one collator, adding what they lead to.
class ContentWalker {
public:
    // Everything passed in is borrowed and must outlive the walk. Either output set may be null,
    // in which case that kind of string is not collected.
    ContentWalker(const UCollator* coll, USet* contractions, USet* expansions, UBool addPrefixes,
                  const USet* skip, UErrorCode* status)
        : coll_(coll), contractions_(contractions), expansions_(expansions), addPrefixes_(addPrefixes),
          skip_(skip), status_(status) {}

    void walk() {
        if (coll_->image == nullptr) return;
        // Without a value-mapping function the trie's stored values arrive unchanged in enumRange,
        // one call for each range of code points sharing a value.
        utrie_enum(&coll_->mapping, nullptr, enumRange, this);
    }

private:
    static UBool enumRange(const void* context, UChar32 start, UChar32 limit, uint32_t value) {
        auto* self = static_cast<ContentWalker*>(const_cast<void*>(context));
        // Returning TRUE moves on to the next range; returning FALSE, as the end of this function
        // does after a failure, stops the enumeration.
        if (!isSpecial(value) || value == UCOL_NOT_FOUND) return TRUE;
        int32_t tag = getCETag(value);
        if (tag != CONTRACTION_TAG && tag != SPEC_PROC_TAG && tag != EXPANSION_TAG) return TRUE;
        // The code points share one CE but spell different strings, so each is followed separately
        // with a fresh buffer, which `follow` then edits in place.
        for (UChar32 c = start; c < limit && U_SUCCESS(*self->status_); ++c) {
            if (self->skip_ != nullptr && uset_contains(self->skip_, c)) continue;
            if (U_IS_SURROGATE(c)) continue;  // lead-unit values, not characters
            UChar units[kMaxStringDepth + 2];
            int32_t length = 0;
            U16_APPEND_UNSAFE(units, length, c);
            self->follow(value, units, length, 0);
        }
        return U_SUCCESS(*self->status_);
    }

    // The block entries of a contraction or prefix CE: units[1..] up to the 0xFFFF end entry.
    bool block(uint32_t ce, const UChar** units, const uint32_t** ces, int32_t* count) {
        if (coll_->contractionIndex == nullptr) return false;
        // The index offset is halved to put it in the same 16-bit units as the offset in the CE.
        // With an index offset of 400, `first` is 200, and a CE offset of 210 means entry 10.
        uint32_t first = coll_->image->contractionIndexOffset / 2;
        uint32_t at = getContractOffset(ce);
        uint32_t size = coll_->image->contractionSize;
        // The values are unsigned, so `at < first` has to be tested before the subtraction, which
        // would otherwise wrap.
        if (at < first || at - first >= size) return false;
        uint32_t index = at - first;
        *units = coll_->contractionIndex + index;
        *ces = coll_->contractionCEs + index;
        // Starts at 1 because entry 0 belongs to the block itself. The `size` bound ends the scan
        // when no 0xFFFF entry is found.
        int32_t n = 1;
        while (index + n < size && (*units)[n] != 0xFFFF) ++n;
        *count = n;
        return true;
    }

    // `text` (`length` units, prefixes in front) maps to `ce`: add it to the sets and follow
    // nested blocks.
    void follow(uint32_t ce, UChar* text, int32_t length, int32_t depth) {
        if (U_FAILURE(*status_)) return;
        // The length check further down cannot stop every cycle: a block's own CE is followed
        // without adding a unit, so a block leading back to itself would recurse forever at the
        // same length. Depth grows on each call and ends it.
        if (depth > kMaxStringDepth) {
            *status_ = U_ERR_INTERNAL;
            return;
        }
        if (ce == UCOL_NOT_FOUND) return;  // an inner step of a longer contraction
        if (!isSpecial(ce)) {
            addContraction(text, length);
            return;
        }
        int32_t tag = getCETag(ce);
        if (tag == EXPANSION_TAG) {
            addContraction(text, length);
            // Single characters are added here as well, whereas addContraction drops them.
            if (expansions_ != nullptr) uset_addString(expansions_, text, length);
            return;
        }
        if (tag != CONTRACTION_TAG && tag != SPEC_PROC_TAG) {
            addContraction(text, length);
            return;
        }
        const UChar* units;
        const uint32_t* ces;
        int32_t count;
        if (!block(ce, &units, &ces, &count)) {
            *status_ = U_ERR_INVALID_FORMAT;
            return;
        }
        // The block's own CE: the text without a further unit (or without a prefix).
        follow(ces[0], text, length, depth + 1);
        // Without addPrefixes the text that depends on context is left out, and only the form
        // without a prefix, followed just above, counts.
        if (tag == SPEC_PROC_TAG && !addPrefixes_) return;
        if (length >= kMaxStringDepth) {
            *status_ = U_ERR_INTERNAL;
            return;
        }
        for (int32_t i = 1; i < count && U_SUCCESS(*status_); ++i) {
            if (tag == CONTRACTION_TAG) {
                // Overwritten on each pass, so nothing has to be restored between entries. With
                // "c" in `text` and units 'h' and 'k', the calls see "ch" and then "ck".
                text[length] = units[i];
                follow(ces[i], text, length + 1, depth + 1);
            } else {
                // A prefix unit goes in front of the text.
                memmove(text + 1, text, length * sizeof(UChar));
                // Nested prefix blocks each add one unit further to the front: "b" becomes "ab",
                // and an 'x' in the inner block makes it "xab". The memmove after the call
                // restores "b" for the next entry.
                text[0] = units[i];
                follow(ces[i], text, length + 1, depth + 1);
                memmove(text, text + 1, length * sizeof(UChar));
            }
        }
    }

    void addContraction(const UChar* text, int32_t length) {
        // A supplementary character takes two units but is still one character, so a lone
        // surrogate pair is not a contraction.
        if (contractions_ != nullptr && length >= 2 && !(length == 2 && U16_IS_LEAD(text[0]) && U16_IS_TRAIL(text[1])))
            uset_addString(contractions_, text, length);
    }

    const UCollator* coll_;
    USet* contractions_;
    USet* expansions_;
    UBool addPrefixes_;
    // Characters whose strings are left out when they are the first character looked up; null
    // skips nothing.
    const USet* skip_;
    UErrorCode* status_;
};

// The sets of the rules' [suppressContractions ...] options: the root's contractions starting
// with those characters do not apply to the collator.
void getSuppressedContractions(const UCollator* coll, USet* suppressed, UErrorCode* status) {
    if (coll->rules == nullptr || coll->rulesLength <= 0) return;
    // This constructor aliases the rule text instead of copying it, so the collator's rules must
    // stay in place while `rules` is in use.
    orv::UnicodeString rules(FALSE, coll->rules, coll->rulesLength);
    const UChar* kOption = (const UChar*)u"[suppressContractions";
    for (int32_t at = rules.indexOf(kOption, -1, 0); at >= 0 && U_SUCCESS(*status);
         at = rules.indexOf(kOption, -1, at + 1)) {
        int32_t i = at + u_strlen(kOption);
        while (i < rules.length() && (rules[i] == ' ' || rules[i] == '\t')) ++i;
        // applyPattern reads a single set starting at this position, so the rule text after the
        // set does no harm.
        orv::ParsePosition pos(i);
        orv::UnicodeSet set;
        UErrorCode local = U_OK;
        set.applyPattern(rules, pos, 0, nullptr, local);
        // A set that cannot be parsed is passed over without failing the caller. The cast relies
        // on USet being the C view of UnicodeSet.
        if (U_SUCCESS(local)) uset_addAll(suppressed, reinterpret_cast<const USet*>(&set));
    }
}

}  // namespace

ORV_CAPI void ucol_getContractionsAndExpansions(const UCollator* coll, USet* contractions, USet* expansions,
                                                UBool addPrefixes, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (coll == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (contractions != nullptr) uset_clear(contractions);
    if (expansions != nullptr) uset_clear(expansions);
    USet* suppressed = uset_openEmpty();
    if (suppressed == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    getSuppressedContractions(coll, suppressed, status);
    const UCollator* root = ucol_initUCA(status);
    // A collator that shares the root's image would only have the same data walked twice, and
    // nothing of the root is suppressed for it. The suppressed set applies to this walk alone; the
    // collator's own contractions below are taken in full.
    if (U_SUCCESS(*status) && root != nullptr && root != coll && coll->image != root->image)
        ContentWalker(root, contractions, expansions, addPrefixes, suppressed, status).walk();
    ContentWalker(coll, contractions, expansions, addPrefixes, nullptr, status).walk();
    uset_close(suppressed);
}

// Prefix strings are not included. The result counts the items in the set, and is 0 on failure or
// when `contractions` is null.
ORV_CAPI int32_t ucol_getContractions(const UCollator* coll, USet* contractions, UErrorCode* status) {
    ucol_getContractionsAndExpansions(coll, contractions, nullptr, FALSE, status);
    return status != nullptr && U_SUCCESS(*status) && contractions != nullptr ? uset_getItemCount(contractions) : 0;
}

ORV_CAPI int32_t ucol_getUnsafeSet(const UCollator* coll, USet* unsafe, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (coll == nullptr || unsafe == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Matches the characters whose leading or trailing canonical combining class is not zero, that
    // is, those that can take part in reordering during normalisation.
    const UChar* kPattern = (const UChar*)u"[[:^tccc=0:][:^lccc=0:]]";
    uset_clear(unsafe);
    uset_applyPattern(unsafe, kPattern, -1, 0, status);
    // These two ranges are the Thai and Lao vowels that are written before their consonant, so
    // their order depends on the character that follows.
    uset_addRange(unsafe, 0x0E40, 0x0E44);
    uset_addRange(unsafe, 0x0EC0, 0x0EC4);
    uset_addRange(unsafe, 0xD800, 0xDFFF);
    USet* contractions = uset_openEmpty();
    if (contractions == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    ucol_getContractions(coll, contractions, status);
    int32_t items = uset_getItemCount(contractions);
    UChar buffer[kMaxStringDepth + 2];
    for (int32_t i = 0; i < items && U_SUCCESS(*status); ++i) {
        UChar32 start, end;
        UErrorCode local = U_OK;
        int32_t length = uset_getItem(contractions, i, &start, &end, buffer, (int32_t)(sizeof buffer / sizeof buffer[0]), &local);
        // uset_getItem returns 0 for a range and the length for a string. A string that does not
        // fit in the buffer sets `local` to an error and is skipped.
        if (length <= 0 || U_FAILURE(local)) continue;
        // Every code point but the last.
        int32_t last = length;
        // Moves `last` back to the start of the final code point, treating a surrogate pair as
        // one. For "abc" it goes from 3 to 2, so the loop adds 'a' and 'b' but not 'c'.
        U16_BACK_1(buffer, 0, last);
        for (int32_t j = 0; j < last;) {
            UChar32 c;
            U16_NEXT(buffer, j, last, c);
            uset_add(unsafe, c);
        }
    }
    uset_close(contractions);
    return U_SUCCESS(*status) ? uset_size(unsafe) : 0;
}
