// The tailoring rule parser (see ucol_tok.h).
//
// Preparing reads the options that change the text or need a set pattern ([import] is replaced
// by the imported rules, [optimize] and [suppressContractions] fill sets), then normalises to
// NFD. The tokenizer reads one relation or reset at a time, accumulating its characters,
// prefix and expansion and storing them behind the rules. Assembly threads the tokens into one
// list per reset in the order the rules ask for (a string tailored again moves to its new
// place, and a later relation to the same reset goes in front of the earlier ones), and finds
// each new list's position in the root order. All syntax errors go through one reporter that
// fills the UParseError with the text around the position.
#include "ucol_tok.h"

#include <string.h>

#include <new>

#include "cmemory.h"
#include "parsepos.h"
#include "patternprops.h"
#include "uchar.h"
#include "uloc.h"
#include "unorm.h"
#include "ures.h"
#include "ustring.h"
#include "utf16.h"

namespace {

// The limit counts UTF-16 units of the decomposed rules. parseNextToken applies it to the prefix
// and characters together and, separately, to the expansion, so a token with a 28-unit prefix can
// have at most 100 units after it.
constexpr int32_t kMaxTokenUnits = 128;
// Multiplied by 64 where prepareRawText applies it, so the bound is on the total number of
// replacements in one rule string, 1024, whether they are nested or follow one another.
constexpr int32_t kMaxImportDepth = 16;

// Records a syntax error at `position` of the parser's rules.
void syntaxError(const UColTokenParser* src, int32_t position, UParseError* parseError, UErrorCode* status) {
    // An error already in the status is kept, while the position and context below are filled in
    // either way. parseNextToken relies on this to attach a position to an error code of another
    // kind.
    if (U_SUCCESS(*status)) *status = U_ERR_INVALID_FORMAT;
    if (parseError == nullptr) return;
    const UChar* text = (const UChar*)src->buffer.data();
    // Beyond rulesEnd the buffer holds token strings appended by storeString, so the context is
    // cut there and shows rule text alone.
    int32_t end = src->rulesEnd;
    if (position < 0) position = 0;
    if (position > end) position = end;
    parseError->line = 0;
    parseError->offset = position;
    // One unit fewer than the context length is copied on either side, leaving room for the
    // terminating zero. Near the start the range shrinks: at position 3 the three units 0 to 2 are
    // copied.
    int32_t start = position - (U_PARSE_CONTEXT_LEN - 1);
    if (start < 0) start = 0;
    int32_t n = position - start;
    u_memcpy(parseError->preContext, text + start, n);
    parseError->preContext[n] = 0;
    int32_t stop = position + U_PARSE_CONTEXT_LEN - 1;
    if (stop > end) stop = end;
    n = stop - position;
    if (n < 0) n = 0;
    u_memcpy(parseError->postContext, text + position, n);
    parseError->postContext[n] = 0;
}

// ASCII punctuation that has to be quoted or escaped to stand for itself. Signs with a meaning are
// taken by earlier cases of parseNextToken's switch, and the default case uses this test to reject
// the rest, such as "(" or "%".
inline bool isSpecialChar(UChar c) {
    return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x3F) || (c >= 0x5B && c <= 0x60) || c == 0x7B ||
           c == 0x7D || c == 0x7E;
}

// Ends a "#" comment both in prepareRawText and in parseNextToken. The two passes must agree, or
// an option inside a comment would be acted on by one and skipped by the other.
inline bool isLineEnd(UChar c) {
    return c == 0x0A || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

inline UChar asciiLower(UChar c) { return c >= 'A' && c <= 'Z' ? (UChar)(c + 0x20) : c; }

// Case-insensitive comparison of units with an ASCII word.
bool equalsWord(const UChar* s, int32_t length, const char* word) {
    int32_t n = (int32_t)strlen(word);
    // The units are not zero-terminated, so the length is compared first; this also keeps "top"
    // from matching the start of a longer word.
    if (n != length) return false;
    for (int32_t i = 0; i < n; ++i) {
        if (asciiLower(s[i]) != asciiLower((UChar)word[i])) return false;
    }
    return true;
}

// The end of a bracketed option starting at text[start] == '[': the index after its matching
// "]", honouring nested brackets (set patterns), quotes and backslash escapes; -1 when open.
int32_t matchingBracket(const UChar* text, int32_t start, int32_t end) {
    // For "[optimize [a-c]]" the depth runs 1, 2, 1, 0 and the result is the index after the
    // second "]". Brackets inside quotes or after a backslash do not change the depth.
    int32_t depth = 0;
    bool quoted = false;
    for (int32_t i = start; i < end; ++i) {
        UChar c = text[i];
        if (quoted) {
            if (c == 0x27) quoted = false;
        } else if (c == 0x5C) {
            ++i;
        } else if (c == 0x27) {
            quoted = true;
        } else if (c == 0x5B) {
            ++depth;
        } else if (c == 0x5D) {
            if (--depth == 0) return i + 1;
        }
    }
    return -1;
}

// The result may equal `end`, so a caller has to test it before reading the unit there.
int32_t skipWhiteSpace(const UChar* text, int32_t i, int32_t end) {
    while (i < end && orv::PatternProps::isWhiteSpace(text[i])) ++i;
    return i;
}

// The option's name: letters (and "variable top" / "first ..." keep their words apart).
int32_t wordEnd(const UChar* text, int32_t i, int32_t end) {
    while (i < end && !orv::PatternProps::isWhiteSpace(text[i]) && text[i] != 0x5D && text[i] != 0x5B) ++i;
    return i;
}

// Reads the languages tag of an [import] and fetches its rules into `out`.
bool fetchImport(const std::u16string& tag, UColImportRulesFn* importFn, void* context, std::u16string* out,
                 UErrorCode* status) {
    // 49 characters and the terminating zero fill bcp[50] exactly.
    if (tag.size() > 49 || tag.empty()) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    char bcp[50];
    for (size_t i = 0; i < tag.size(); ++i) {
        // The cast below keeps the low byte alone, so without this test U+0141 would turn into "A"
        // and name a different locale.
        if (tag[i] > 0x7E) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return false;
        }
        bcp[i] = (char)tag[i];
    }
    bcp[tag.size()] = 0;
    char localeID[ULOC_FULLNAME_CAPACITY];
    UErrorCode local = U_OK;
    int32_t parsed = 0;
    int32_t n = uloc_forLanguageTag(bcp, localeID, (int32_t)sizeof localeID, &parsed, &local);
    // The conversion can stop at an ill-formed subtag and still succeed. Requiring the parsed
    // length to equal the tag's length rejects a tag with a good start and a bad tail.
    if (U_FAILURE(local) || n <= 0 || n >= (int32_t)sizeof localeID || parsed != (int32_t)tag.size()) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    char base[ULOC_FULLNAME_CAPACITY];
    char type[ULOC_KEYWORDS_CAPACITY];
    uloc_getBaseName(localeID, base, (int32_t)sizeof base, &local);
    int32_t typeLength = uloc_getKeywordValue(localeID, "collation", type, (int32_t)sizeof type, &local);
    if (U_FAILURE(local)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    // "de-u-co-phonebk" yields the base "de" and the type "phonebook"; a plain "de" has no
    // collation keyword and asks for "standard".
    if (typeLength <= 0) strcpy(type, "standard");
    if (importFn == nullptr) importFn = ucol_tok_getRulesFromBundle;
    int32_t length = 0;
    UErrorCode fetch = U_OK;
    // The fetch has a status of its own. When it fails or finds nothing, `out` stays empty and the
    // function still succeeds, so the option disappears from the rules and parsing goes on.
    const UChar* rules = importFn((const char*)context, base, type, &length, &fetch);
    out->clear();
    if (U_SUCCESS(fetch) && rules != nullptr && length > 0) out->assign((const char16_t*)rules, (size_t)length);
    return true;
}

// Reads a set pattern "[...]" at text[i]; returns the index after it, or -1.
int32_t readSet(const std::u16string& text, int32_t i, orv::UnicodeSet** set, UErrorCode* status) {
    // The pattern runs from its "[" to the matching "]", both included. Parsed sets are added to
    // *set, so several options of one kind accumulate. The set is created at the first good
    // pattern and belongs to the parser until ucol_tok_closeTokenList deletes it.
    int32_t end = matchingBracket((const UChar*)text.data(), i, (int32_t)text.size());
    if (end < 0) return -1;
    orv::UnicodeString pattern((const UChar*)text.data() + i, end - i);
    orv::UnicodeSet parsed(pattern, *status);
    if (U_FAILURE(*status)) return -1;
    if (*set == nullptr) {
        *set = new orv::UnicodeSet();
        if (*set == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return -1;
        }
    }
    (*set)->addAll(parsed);
    return end;
}

// Reads the options that work on the raw text. Imported rules replace their option and are
// scanned in turn (bounded, so that a cycle of imports ends).
bool prepareRawText(UColTokenParser* src, std::u16string* text, UColImportRulesFn* importFn, void* context,
                    UErrorCode* status) {
    int32_t imports = 0;
    for (int32_t i = 0; i < (int32_t)text->size(); ++i) {
        UChar c = (*text)[i];
        if (c == 0x27) {  // quoted text holds no options
            // A doubled quote is seen here as an empty quoted run, which is enough for finding
            // options. With an open quote j reaches the end of the text and the scan stops.
            int32_t j = i + 1;
            while (j < (int32_t)text->size() && (*text)[j] != 0x27) ++j;
            i = j;
            continue;
        }
        if (c == 0x5C) {
            // Steps over the escaped unit, so that "\[" does not open an option.
            ++i;
            continue;
        }
        if (c == 0x23) {
            while (i < (int32_t)text->size() && !isLineEnd((*text)[i])) ++i;
            continue;
        }
        if (c != 0x5B) continue;
        // Taken anew for each bracket, because the replace() further down can move the text and
        // change its length.
        const UChar* t = (const UChar*)text->data();
        int32_t size = (int32_t)text->size();
        int32_t nameStart = skipWhiteSpace(t, i + 1, size);
        int32_t nameEnd = wordEnd(t, nameStart, size);
        if (equalsWord(t + nameStart, nameEnd - nameStart, "optimize") ||
            equalsWord(t + nameStart, nameEnd - nameStart, "suppressContractions")) {
            bool optimize = equalsWord(t + nameStart, nameEnd - nameStart, "optimize");
            int32_t setStart = skipWhiteSpace(t, nameEnd, size);
            if (setStart >= size || t[setStart] != 0x5B) continue;  // the tokenizer reports it
            UErrorCode setStatus = U_OK;
            int32_t after = readSet(*text, setStart, optimize ? &src->copySet : &src->removeSet, &setStatus);
            if (setStatus == U_ERR_MEMORY_ALLOCATION) {
                *status = setStatus;
                return false;
            }
            if (after < 0 || U_FAILURE(setStatus)) continue;  // reported as a syntax error later
            // Resumes after the set pattern, so that its inner brackets are not looked at as
            // options. The option's text stays in place, and the tokenizer later passes over it.
            i = after - 1;
        } else if (equalsWord(t + nameStart, nameEnd - nameStart, "import")) {
            int32_t close = matchingBracket(t, i, size);
            if (close < 0) continue;
            int32_t tagStart = skipWhiteSpace(t, nameEnd, size);
            int32_t tagEnd = tagStart;
            while (tagEnd < close - 1 && !orv::PatternProps::isWhiteSpace(t[tagEnd])) ++tagEnd;
            // Just white space may stand between the tag and the closing bracket, so "[import de
            // fr]" is an illegal argument.
            if (skipWhiteSpace(t, tagEnd, size) != close - 1) {
                *status = U_ERR_ILLEGAL_ARGUMENT;
                return false;
            }
            if (++imports > kMaxImportDepth * 64) {
                *status = U_ERR_ILLEGAL_ARGUMENT;
                return false;
            }
            std::u16string imported;
            if (!fetchImport(text->substr((size_t)tagStart, (size_t)(tagEnd - tagStart)), importFn, context,
                             &imported, status)) {
                return false;
            }
            // The whole option, brackets included, gives way to the imported text; an empty import
            // simply deletes it. The loop's ++i undoes the decrement, so i may be -1 for a moment
            // when the option stands at the very start.
            text->replace((size_t)i, (size_t)(close - i), imported);
            --i;  // scan the imported rules from their start
        }
    }
    return true;
}

// The root constants as reset positions.
void fillBoundaries(UColTokenParser* src) {
    const UCAConstants* k = ucol_getRootConstants(src->UCA);
    if (k == nullptr) return;
    // Copies a CE and its continuation for the start of a position and, when a limit index is
    // given, for its end. With a limit of -1 the limit fields are left untouched.
    auto pair = [&](int32_t index, int32_t start, int32_t limit) {
        src->boundaries[index].startCE = k->pairs[start][0];
        src->boundaries[index].startContCE = k->pairs[start][1];
        if (limit >= 0) {
            src->boundaries[index].limitCE = k->pairs[limit][0];
            src->boundaries[index].limitContCE = k->pairs[limit][1];
        }
    };
    // "top" and "last regular" describe the same gap, from the last non-variable root CE up to the
    // next top value.
    pair(UCOL_TOK_POS_TOP, UCOL_LAST_NON_VARIABLE, UCOL_NEXT_TOP_VALUE);
    pair(UCOL_TOK_POS_FIRST_PRIMARY_IGNORABLE, UCOL_FIRST_PRIMARY_IGNORABLE, -1);
    pair(UCOL_TOK_POS_LAST_PRIMARY_IGNORABLE, UCOL_LAST_PRIMARY_IGNORABLE, -1);
    pair(UCOL_TOK_POS_FIRST_SECONDARY_IGNORABLE, UCOL_FIRST_SECONDARY_IGNORABLE, -1);
    pair(UCOL_TOK_POS_LAST_SECONDARY_IGNORABLE, UCOL_LAST_SECONDARY_IGNORABLE, -1);
    pair(UCOL_TOK_POS_FIRST_TERTIARY_IGNORABLE, UCOL_FIRST_TERTIARY_IGNORABLE, -1);
    pair(UCOL_TOK_POS_LAST_TERTIARY_IGNORABLE, UCOL_LAST_TERTIARY_IGNORABLE, -1);
    pair(UCOL_TOK_POS_FIRST_VARIABLE, UCOL_FIRST_VARIABLE, -1);
    pair(UCOL_TOK_POS_LAST_VARIABLE, UCOL_LAST_VARIABLE, -1);
    pair(UCOL_TOK_POS_FIRST_REGULAR, UCOL_FIRST_NON_VARIABLE, -1);
    pair(UCOL_TOK_POS_LAST_REGULAR, UCOL_LAST_NON_VARIABLE, UCOL_NEXT_TOP_VALUE);
    pair(UCOL_TOK_POS_FIRST_IMPLICIT, UCOL_FIRST_IMPLICIT, -1);
    pair(UCOL_TOK_POS_LAST_IMPLICIT, UCOL_LAST_IMPLICIT, UCOL_FIRST_TRAILING);
    pair(UCOL_TOK_POS_FIRST_TRAILING, UCOL_FIRST_TRAILING, -1);
    pair(UCOL_TOK_POS_LAST_TRAILING, UCOL_LAST_TRAILING, -1);
    // No pair of root constants serves as the limit of this last position, so the limit is built
    // by putting the special lead byte into the top byte of a CE.
    src->boundaries[UCOL_TOK_POS_LAST_TRAILING].limitCE = k->primarySpecialMin << 24;
}

// Strings are held as offset and length because append() can move the buffer. For the same reason
// a raw pointer into the buffer, such as the tokenizer's `t`, must not be used after this call.
// Appending leaves the rules in front, up to rulesEnd, unchanged.
UColTokString storeString(UColTokenParser* src, const std::u16string& s) {
    UColTokString r{(int32_t)src->buffer.size(), (int32_t)s.size()};
    src->buffer.append(s);
    return r;
}

// The key a token is found by: its source, and how many of its units are the prefix.
std::u16string tokenKey(const UColTokenParser* src, UColTokString source, int32_t prefixLength) {
    // The leading count keeps a string in context apart from the plain one: "a|b" has the key {1,
    // a, b} and "ab" the key {0, a, b}, so they are separate tokens.
    std::u16string key;
    key.reserve((size_t)source.length + 1);
    key.push_back((char16_t)prefixLength);
    key.append(src->buffer, (size_t)source.offset, (size_t)source.length);
    return key;
}

struct OptionValue {
    const char* name;
    int32_t value;
};

// Options that set an attribute of the options block.
struct AttributeOption {
    // `field` gives the address of one field in an options block: readOption writes through it and
    // ucol_tok_getNextArgument reads back through it. The value list ends with a null name, and
    // the strength entry already fills the six places, so a longer list needs a larger array.
    const char* name;
    int32_t* (*field)(UColOptionSet*);
    OptionValue values[6];
};

const AttributeOption kAttributeOptions[] = {
    {"alternate", [](UColOptionSet* o) { return &o->alternateHandling; },
     {{"non-ignorable", COLL_NON_IGNORABLE}, {"shifted", COLL_SHIFTED}, {nullptr, 0}}},
    {"backwards", [](UColOptionSet* o) { return &o->frenchCollation; }, {{"2", COLL_ON}, {nullptr, 0}}},
    {"caseLevel", [](UColOptionSet* o) { return &o->caseLevel; }, {{"off", COLL_OFF}, {"on", COLL_ON}, {nullptr, 0}}},
    {"caseFirst", [](UColOptionSet* o) { return &o->caseFirst; },
     {{"lower", COLL_LOWER_FIRST}, {"upper", COLL_UPPER_FIRST}, {"off", COLL_OFF}, {nullptr, 0}}},
    {"normalization", [](UColOptionSet* o) { return &o->normalizationMode; },
     {{"off", COLL_OFF}, {"on", COLL_ON}, {nullptr, 0}}},
    {"hiraganaQ", [](UColOptionSet* o) { return &o->hiraganaQ; }, {{"off", COLL_OFF}, {"on", COLL_ON}, {nullptr, 0}}},
    {"strength", [](UColOptionSet* o) { return &o->strength; },
     {{"1", COLL_PRIMARY}, {"2", COLL_SECONDARY}, {"3", COLL_TERTIARY}, {"4", COLL_QUATERNARY}, {"I", COLL_IDENTICAL},
      {nullptr, 0}}},
    {"numericOrdering", [](UColOptionSet* o) { return &o->numericCollation; },
     {{"off", COLL_OFF}, {"on", COLL_ON}, {nullptr, 0}}},
};

// Parallel to kAttributeOptions: the entry at an index names the public attribute of the option at
// the same index, so the two tables have to be changed together.
const UColAttribute kAttributeOf[] = {COLL_ALTERNATE_HANDLING, COLL_FRENCH_SECONDARY, COLL_CASE_LEVEL,
                                      COLL_CASE_FIRST,         COLL_NORMALIZATION_MODE, COLL_HIRAGANA_QUATERNARY,
                                      COLL_STRENGTH,           COLL_NUMERIC_COLLATION};

// The order must follow the UCOL_TOK_POS_ constants, because readOption computes the position from
// the index as 1 + 2 * k, plus 1 for "last". "[last secondary ignorable]" has k = 1 and gives 1 +
// 2 + 1 = 4; position 0 is "top".
const char* const kPositionKinds[] = {"primary", "secondary", "tertiary", "variable",
                                      "regular", "implicit",  "trailing"};

// What an option asks of the tokenizer.
enum OptionKind { OPTION_SET, OPTION_SKIP, OPTION_VARIABLE_TOP, OPTION_BEFORE, OPTION_POSITION };

struct ParsedOption {
    OptionKind kind;
    int32_t value;  // before strength 1-3, or the indirect position
};

// Splits the inside of "[ ... ]" into white-space separated words.
std::vector<std::pair<int32_t, int32_t>> optionWords(const UChar* t, int32_t start, int32_t end) {
    // Words are pairs of start index and length. Brackets have no special role here, so a set
    // pattern containing spaces is split into several words.
    std::vector<std::pair<int32_t, int32_t>> words;
    int32_t i = skipWhiteSpace(t, start, end);
    while (i < end) {
        int32_t j = i;
        while (j < end && !orv::PatternProps::isWhiteSpace(t[j])) ++j;
        words.emplace_back(i, j - i);
        i = skipWhiteSpace(t, j, end);
    }
    return words;
}

bool readReorderCodes(UColTokenParser* src, const UChar* t, const std::vector<std::pair<int32_t, int32_t>>& words,
                      UErrorCode* status) {
    // Cleared first, so a later [reorder] replaces an earlier one, and reading the same option
    // twice, as happens when parseNextToken goes back to the start of the rules, does not double
    // the list. "[reorder]" with no names leaves it empty.
    src->reorderCodes.clear();
    for (size_t w = 1; w < words.size(); ++w) {
        // 31 characters and the terminating zero fill name[32].
        if (words[w].second < 4 || words[w].second > 31) return false;
        char name[32];
        for (int32_t k = 0; k < words[w].second; ++k) {
            UChar c = t[words[w].first + k];
            if (c > 0x7E) return false;
            name[k] = (char)c;
        }
        name[words[w].second] = 0;
        // Reordering group names are tried before script names. A name found in neither sets an
        // error status, which lets parseNextToken tell it from a plain syntax error, where the
        // status stays untouched.
        int32_t code = ucol_findReorderingEntry(name);
        if (code < 0) code = u_getPropertyValueEnum(UCHAR_SCRIPT, name);
        if (code < 0) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return false;
        }
        src->reorderCodes.push_back(code);
    }
    return true;
}

// Reads the option text[start, end) (between the brackets). False: a syntax error.
bool readOption(UColTokenParser* src, const UChar* t, int32_t start, int32_t end, ParsedOption* result,
                UErrorCode* status) {
    std::vector<std::pair<int32_t, int32_t>> words = optionWords(t, start, end);
    if (words.empty()) return false;
    const UChar* name = t + words[0].first;
    int32_t nameLength = words[0].second;
    // Compares word i with a keyword; false as well when the option has fewer words.
    auto value = [&](size_t i, const char* v) {
        return words.size() > i && equalsWord(t + words[i].first, words[i].second, v);
    };
    result->kind = OPTION_SET;
    result->value = 0;
    for (const AttributeOption& option : kAttributeOptions) {
        if (!equalsWord(name, nameLength, option.name)) continue;
        // Once the name matches, the option is decided here: a missing, extra or unknown value is
        // a syntax error and no other option name is tried.
        if (words.size() != 2) return false;
        for (const OptionValue* v = option.values; v->name != nullptr; ++v) {
            if (value(1, v->name)) {
                *option.field(&src->opts) = v->value;
                return true;
            }
        }
        return false;
    }
    if (equalsWord(name, nameLength, "variable")) {
        result->kind = OPTION_VARIABLE_TOP;
        return words.size() == 2 && value(1, "top");
    }
    if (equalsWord(name, nameLength, "rearrange")) {
        result->kind = OPTION_SKIP;
        return words.size() == 1;
    }
    if (equalsWord(name, nameLength, "before")) {
        result->kind = OPTION_BEFORE;
        if (words.size() != 2) return false;
        for (int32_t n = 1; n <= 3; ++n) {
            // Turns n into a one-digit word. "[before 2]" yields the value 2, which is one more
            // than the matching strength constant; the assembly subtracts the 1 again.
            const char digit[2] = {(char)('0' + n), 0};
            if (value(1, digit)) {
                result->value = n;
                return true;
            }
        }
        return false;
    }
    if (equalsWord(name, nameLength, "top")) {
        result->kind = OPTION_POSITION;
        result->value = UCOL_TOK_POS_TOP;
        return words.size() == 1;
    }
    bool first = equalsWord(name, nameLength, "first");
    if (first || equalsWord(name, nameLength, "last")) {
        result->kind = OPTION_POSITION;
        // Words after the second are not examined, so "first secondary" and "first secondary
        // ignorable" give the same position.
        if (words.size() < 2) return false;
        for (int32_t k = 0; k < 7; ++k) {
            if (value(1, kPositionKinds[k])) {
                // primary, secondary, tertiary name the ignorables; the others their own ranges
                result->value = 1 + 2 * k + (first ? 0 : 1);
                return true;
            }
        }
        return false;
    }
    if (equalsWord(name, nameLength, "optimize") || equalsWord(name, nameLength, "suppressContractions") ||
        equalsWord(name, nameLength, "import")) {
        result->kind = OPTION_SKIP;
        // Checks the form alone, since prepareRawText has already acted on these options. The test
        // is "at least two" because a set pattern with spaces counts as several words.
        return words.size() >= 2;
    }
    if (equalsWord(name, nameLength, "reorder")) {
        result->kind = OPTION_SKIP;
        return readReorderCodes(src, t, words, status);
    }
    return false;  // unknown, or one of the unsupported ones (undefined, scriptOrder, charset...)
}

void setToken(UColTokenParser* src, uint32_t strength, const std::u16string& prefix, const std::u16string& chars,
              const std::u16string& expansion) {
    // Prefix and characters are stored as one string with the prefix in front, so parsedPrefix
    // begins at the same offset as parsedSource. For "a|b" the source is "ab" with length 2 and
    // the prefix has length 1.
    src->parsedStrength = strength;
    src->parsedSource = storeString(src, prefix + chars);
    src->parsedPrefix = {src->parsedSource.offset, (int32_t)prefix.size()};
    src->parsedExpansion = expansion.empty() ? UColTokString{0, 0} : storeString(src, expansion);
}

// The reset string of an indirect position: 0xFFFE and the start CEs, and the before strength.
void setIndirectReset(UColTokenParser* src, int32_t index, int32_t before) {
    // Each CE is split into two units. A start CE of 0x12340505 without continuation and with
    // before strength 2 becomes FFFE 1234 0505 002D 0002. As the string also serves as the lookup
    // key, the suffix keeps a "before" reset apart from a plain reset to the same position.
    const IndirectBoundaries& b = src->boundaries[index];
    std::u16string s;
    s.push_back(0xFFFE);
    s.push_back((char16_t)(b.startCE >> 16));
    s.push_back((char16_t)(b.startCE & 0xFFFF));
    if (b.startContCE != 0) {
        s.push_back((char16_t)(b.startContCE >> 16));
        s.push_back((char16_t)(b.startContCE & 0xFFFF));
    }
    if (before > 0) {
        s.push_back(0x2D);
        s.push_back((char16_t)before);
    }
    src->parsedSource = storeString(src, s);
    src->parsedPrefix = {src->parsedSource.offset, 0};
    src->parsedExpansion = {0, 0};
}

/**
 * The next token of the rules, or false at the end or on a syntax error. Fills the parser's
 * parsed* fields.
 */
bool parseNextToken(UColTokenParser* src, UParseError* parseError, UErrorCode* status) {
    if (U_FAILURE(*status)) return false;
    // A starred list read earlier is handed out first, one code point per call and with the
    // strength of its relation: "<*abc" is returned as "<a", "<b", "<c". The rule text is not
    // touched again until the list is used up.
    if (src->starredNext < src->starred.size()) {
        std::u16string chars;
        UChar32 c = src->starred[src->starredNext++];
        if (c <= 0xFFFF) {
            chars.push_back((char16_t)c);
        } else {
            chars.push_back((char16_t)U16_LEAD(c));
            chars.push_back((char16_t)U16_TRAIL(c));
        }
        setToken(src, src->starredStrength, std::u16string(), chars, std::u16string());
        src->parsedFlags = 0;
        src->indirectIndex = -1;
        return true;
    }
    src->starred.clear();
    src->starredNext = 0;

    uint32_t strength = UCOL_TOK_UNSET;
    uint8_t flags = 0;
    int32_t indirect = -1;
    bool inChars = true, inQuote = false, starred = false, hasPrefix = false, rangePending = false;
    bool lastWasRangeEnd = false;
    // Kept so that the scan can be taken back when a reset has to be supplied before the first
    // relation, and so that an error can be placed inside this token.
    int32_t tokenStart = src->current;
    std::u16string chars, prefix, expansion;
    const UChar* t = (const UChar*)src->buffer.data();
    const int32_t end = src->rulesEnd;
    int32_t i = src->current;

    // Takes one literal unit to where the state sends it: the starred list, the characters or,
    // after "/", the expansion. It returns false just for a range whose end does not lie above its
    // start.
    auto literal = [&](UChar c) {
        if (starred && inChars && !hasPrefix) {
            // Starred lists hand out code points; a range x-y adds x+1..y.
            UChar32 cp = c;
            // A surrogate pair counts as one code point here. The captured index i moves onto the
            // trail unit, so the main loop does not see that unit again.
            if (U16_IS_LEAD(c) && i + 1 < end && U16_IS_TRAIL(t[i + 1])) {
                cp = U16_GET_SUPPLEMENTARY(c, t[i + 1]);
                ++i;
            }
            if (rangePending) {
                rangePending = false;
                // The start of the range is already in the list, so filling begins one above it:
                // "a-d" adds b, c and d to the a that is there. The flag set afterwards makes
                // "a-c-e" a syntax error.
                UChar32 from = src->starred.empty() ? -1 : src->starred.back();
                if (from < 0 || cp <= from) return false;
                for (UChar32 x = from + 1; x <= cp; ++x) src->starred.push_back(x);
                lastWasRangeEnd = true;
            } else {
                src->starred.push_back(cp);
                lastWasRangeEnd = false;
            }
            return true;
        }
        (inChars ? chars : expansion).push_back(c);
        return true;
    };

    for (; i < end; ++i) {
        UChar c = t[i];
        // Between quotes white space and syntax signs are literal text, and two quotes in a row
        // stand for one apostrophe.
        if (inQuote) {
            if (c == 0x27) {
                if (i + 1 < end && t[i + 1] == 0x27) {
                    ++i;
                    literal(0x27);
                } else {
                    inQuote = false;
                }
            } else if (!literal(c)) {
                syntaxError(src, i, parseError, status);
                return false;
            }
            continue;
        }
        if (orv::PatternProps::isWhiteSpace(c)) continue;
        bool relation = c == 0x3D || c == 0x2C || c == 0x3B || c == 0x3C || c == 0x26;
        // i stays on this sign and is saved in src->current, so the next call starts by reading
        // it.
        if (relation && strength != UCOL_TOK_UNSET) break;  // the next token begins
        switch (c) {
            case 0x3D:  // =
                strength = COLL_IDENTICAL;
                break;
            case 0x2C:  // ,
                strength = COLL_TERTIARY;
                break;
            case 0x3B:  // ;
                strength = COLL_SECONDARY;
                break;
            case 0x26:  // &
                strength = UCOL_TOK_RESET;
                break;
            case 0x3C: {  // < << <<<
                int32_t n = 1;
                // Takes at most three signs. A fourth "<" is seen as the start of the next token,
                // which leaves this one without characters and therefore a syntax error.
                while (n < 3 && i + 1 < end && t[i + 1] == 0x3C) {
                    ++n;
                    ++i;
                }
                strength = n == 1 ? COLL_PRIMARY : n == 2 ? COLL_SECONDARY : COLL_TERTIARY;
                break;
            }
            case 0x5B: {  // [ option ]
                int32_t close = matchingBracket(t, i, end);
                if (close < 0) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                ParsedOption option;
                // A status of its own, so that a syntax error, reported by the return value, can
                // be told from an error such as an unknown reorder name.
                UErrorCode optionStatus = U_OK;
                if (!readOption(src, t, i + 1, close - 1, &option, &optionStatus)) {
                    if (U_FAILURE(optionStatus) && optionStatus != U_ERR_INVALID_FORMAT) {
                        *status = optionStatus;
                        syntaxError(src, i, parseError, &optionStatus);
                        return false;
                    }
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                if (option.kind == OPTION_VARIABLE_TOP) {
                    // The option stands for the characters of a relation, so it needs a relation
                    // before it and no characters yet. U+FFFF takes their place, since a token
                    // must have at least one unit.
                    if (strength == UCOL_TOK_UNSET || strength == UCOL_TOK_RESET || !chars.empty() || starred) {
                        syntaxError(src, i, parseError, status);
                        return false;
                    }
                    flags |= UCOL_TOK_VARIABLE_TOP;
                    chars.assign(1, 0xFFFF);
                } else if (option.kind == OPTION_BEFORE) {
                    // [before n] has to come directly in the reset, ahead of characters or a
                    // position: "&[before 1][first regular]" is accepted, the reverse order is
                    // not.
                    if (strength != UCOL_TOK_RESET || !chars.empty() || indirect >= 0) {
                        syntaxError(src, i, parseError, status);
                        return false;
                    }
                    // The low bits of the flags hold n; a second [before] in the same reset
                    // replaces the first.
                    flags = (uint8_t)((flags & ~UCOL_TOK_BEFORE) | option.value);
                } else if (option.kind == OPTION_POSITION) {
                    if (strength != UCOL_TOK_RESET || !chars.empty() || indirect >= 0) {
                        syntaxError(src, i, parseError, status);
                        return false;
                    }
                    indirect = option.value;
                    flags |= UCOL_TOK_TOP;
                }
                // Leaves i on the closing bracket, which the loop then steps over.
                i = close - 1;
                break;
            }
            case 0x2F:  // / expansion
                // An expansion needs a relation and can be opened once per token: after the first
                // "/" inChars is false, so a second one is an error. From here on literal units go
                // to the expansion.
                if (strength == UCOL_TOK_UNSET || strength == UCOL_TOK_RESET || !inChars || starred) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                inChars = false;
                break;
            case 0x7C:  // | prefix
                if (strength == UCOL_TOK_UNSET || strength == UCOL_TOK_RESET || !inChars || hasPrefix || starred ||
                    chars.empty()) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                // What was read so far turns out to be the prefix, and the characters start again
                // from empty. If nothing follows the "|", the check for empty characters at the
                // end rejects the token.
                prefix.swap(chars);
                hasPrefix = true;
                break;
            case 0x5C:  // \ escape
                if (strength == UCOL_TOK_UNSET || i + 1 >= end || indirect >= 0) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                ++i;
                if (!literal(t[i])) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                break;
            case 0x27:  // ' quote
                if (strength == UCOL_TOK_UNSET || indirect >= 0) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                if (i + 1 < end && t[i + 1] == 0x27) {
                    ++i;
                    if (!literal(0x27)) {
                        syntaxError(src, i, parseError, status);
                        return false;
                    }
                } else {
                    inQuote = true;
                }
                break;
            case 0x40:  // @
                // The same effect as "[backwards 2]".
                src->opts.frenchCollation = COLL_ON;
                break;
            case 0x21:  // !
                break;
            case 0x23:  // # comment
                while (i + 1 < end && !isLineEnd(t[i + 1])) ++i;
                break;
            case 0x2A:  // * after a relation: a starred list
                // The star must touch the relation sign: "<*abc" is a list, while "< *abc" is a
                // syntax error. It is not allowed after "&".
                if (strength == UCOL_TOK_UNSET || strength == UCOL_TOK_RESET || starred || !chars.empty() ||
                    i == 0 || (t[i - 1] != 0x3C && t[i - 1] != 0x3D && t[i - 1] != 0x3B && t[i - 1] != 0x2C)) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                starred = true;
                break;
            case 0x2D:  // - a range inside a starred list
                // A range needs a code point in front of it in the list, and the end of one range
                // cannot be the start of another.
                if (!starred || rangePending || src->starred.empty() || lastWasRangeEnd) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                rangePending = true;
                break;
            default:
                if (strength == UCOL_TOK_UNSET || isSpecialChar(c) || indirect >= 0) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                if (!literal(c)) {
                    syntaxError(src, i, parseError, status);
                    return false;
                }
                break;
        }
        if (relation && src->startOfRules && strength != UCOL_TOK_RESET) {
            // A relation at the very start: reset to the first tertiary ignorable first.
            src->startOfRules = FALSE;
            // The next call reads the relation again from here, together with the options in front
            // of it; those then set the same values a second time. With startOfRules already
            // cleared, the relation is returned normally that time.
            src->current = tokenStart;
            src->parsedStrength = UCOL_TOK_RESET;
            src->parsedFlags = UCOL_TOK_TOP;
            src->indirectIndex = UCOL_TOK_POS_FIRST_TERTIARY_IGNORABLE;
            setIndirectReset(src, UCOL_TOK_POS_FIRST_TERTIARY_IGNORABLE, 0);
            return true;
        }
        if (relation) src->startOfRules = FALSE;
    }
    // The status is left as it is, which is how the assembly loop tells the end of the rules from
    // an error.
    if (strength == UCOL_TOK_UNSET) {
        src->current = i;
        return false;  // only options, white space and comments were left
    }
    if (rangePending) {
        syntaxError(src, i, parseError, status);
        return false;
    }
    src->current = i;
    src->parsedFlags = flags;
    src->indirectIndex = indirect;
    if (starred) {
        if (src->starred.empty()) {
            syntaxError(src, i, parseError, status);
            return false;
        }
        src->starredStrength = strength;
        src->starredNext = 0;
        // Goes one level deep at most: the list is known not to be empty, so the branch at the top
        // of the function returns its first code point.
        return parseNextToken(src, parseError, status);
    }
    if (indirect >= 0) {
        setIndirectReset(src, indirect, flags & UCOL_TOK_BEFORE);
        src->parsedStrength = strength;
        return true;
    }
    // Rejects a relation or reset without characters, as in "&a < < b", strings over the limit,
    // and a "/" with nothing after it. The error is placed on the last unit read, still inside the
    // token.
    if (chars.empty() || (int32_t)(prefix.size() + chars.size()) > kMaxTokenUnits ||
        (int32_t)expansion.size() > kMaxTokenUnits || (!inChars && expansion.empty())) {
        syntaxError(src, i > tokenStart ? i - 1 : i, parseError, status);
        return false;
    }
    setToken(src, strength, prefix, chars, expansion);
    return true;
}

// Joins one level of a CE and its continuation into a single number that can be compared unsigned.
// The CE 0x12340505 with the continuation 0x567800C0 gives the primary 0x12345678; the secondary
// and tertiary below are packed into the top bytes in the same way.
inline uint32_t mergedPrimary(uint32_t ce, uint32_t cont) { return (ce & 0xFFFF0000) | (cont >> 16); }
inline uint32_t mergedSecondary(uint32_t ce, uint32_t cont) { return ((ce & 0xFF00) << 16) | ((cont & 0xFF00) << 8); }
// The mask drops the two top bits of the tertiary byte, so CEs that differ just in those bits
// compare as equal.
inline uint32_t mergedTertiary(uint32_t ce, uint32_t cont) { return ((ce & 0x3F) << 24) | ((cont & 0x3F) << 16); }

// `table` is a byte offset from the header. The rows have three 32-bit words: the CE, its
// continuation, and a third one that the searches here do not read.
inline const uint32_t* inverseRows(const InverseUCATableHeader* inv) {
    return (const uint32_t*)((const uint8_t*)inv + inv->table);
}

// -1, 0, 1 as (a, aCont) orders before, with or after (b, bCont), level by level.
int compareMerged(uint32_t a, uint32_t aCont, uint32_t b, uint32_t bCont) {
    uint32_t x = mergedPrimary(a, aCont), y = mergedPrimary(b, bCont);
    if (x != y) return x < y ? -1 : 1;
    x = mergedSecondary(a, aCont);
    y = mergedSecondary(b, bCont);
    if (x != y) return x < y ? -1 : 1;
    x = mergedTertiary(a, aCont);
    y = mergedTertiary(b, bCont);
    if (x != y) return x < y ? -1 : 1;
    return 0;
}

// Whether two CE pairs differ at `strength` or a stronger level.
bool differsAt(uint32_t a, uint32_t aCont, uint32_t b, uint32_t bCont, uint32_t strength) {
    if (mergedPrimary(a, aCont) != mergedPrimary(b, bCont)) return true;
    // Levels weaker than the one asked are ignored: strength 0 looks at the primaries alone.
    // Strengths beyond tertiary behave like tertiary, as there is no further level to compare.
    if (strength >= 1 && mergedSecondary(a, aCont) != mergedSecondary(b, bCont)) return true;
    if (strength >= 2 && mergedTertiary(a, aCont) != mergedTertiary(b, bCont)) return true;
    return false;
}

// The first (up to two) root CEs of a string, and how many of its units the first CE covers.
void rootCEs(const UColTokenParser* src, const UChar* s, int32_t length, uint32_t* CE, uint32_t* contCE,
             int32_t* consumed, UErrorCode* status) {
    collIterate it;
    uprv_init_collIterate(src->UCA, s, length, &it, status);
    *CE = ucol_getNextCE(src->UCA, &it, status);
    *contCE = 0;
    // A string that yields no CE is treated as completely ignorable, with a CE of 0.
    if (*CE == UCOL_NO_MORE_CES) *CE = 0;
    *consumed = (it.flags & UCOL_ITER_INNORMBUF) != 0 || it.pos == nullptr ? length : (int32_t)(it.pos - s);
    // Taken before the next CE is fetched, so it covers the first CE alone. Where the iterator's
    // position does not translate into an index of s, the whole string counts as consumed and
    // nothing is left over to expand.
    if (*consumed < 1 || *consumed > length) *consumed = length;
    // The second CE is kept when it continues the first; a CE of its own right is not part of the
    // reset position.
    uint32_t next = ucol_getNextCE(src->UCA, &it, status);
    if (next != UCOL_NO_MORE_CES && isContinuation(next)) *contCE = next;
    uprv_free_collIterate_buffers(&it);
}

UColTokListHeader* newList(UColTokenParser* src) {
    // The parser owns the headers through separate allocations, so the raw pointers held by tokens
    // stay good while the vector grows. They end when the list is popped, which is why the
    // assembly clears the reset's listHeader at that point.
    src->lists.push_back(std::unique_ptr<UColTokListHeader>(new UColTokListHeader()));
    UColTokListHeader* lh = src->lists.back().get();
    memset(lh, 0, sizeof *lh);
    for (int32_t s = 0; s < 3; ++s) lh->pos[s] = -1;
    return lh;
}

UColToken* newToken(UColTokenParser* src) {
    // Owned by src->tokens until the parser is closed, so lists and the map can link tokens by raw
    // pointer. A token starts with reset strength, which the assembly overwrites when the token is
    // placed by a relation.
    src->tokens.push_back(std::unique_ptr<UColToken>(new UColToken()));
    UColToken* t = src->tokens.back().get();
    t->source = t->expansion = t->prefix = UColTokString{0, 0};
    t->strength = UCOL_TOK_RESET;
    t->toInsert = 0;
    t->flags = 0;
    t->listHeader = nullptr;
    t->previous = t->next = nullptr;
    return t;
}

// The virgin "before" position of a reset string not yet tailored: the gap between the root
// CE before it at `strength` and its own CE (a list between two neighbours of the inverse
// table; when the CE before differs more strongly than asked, the gap is made just below the
// reset's own CE at the asked level).
void initBefore(UColTokenParser* src, UColTokListHeader* lh, uint32_t CE, uint32_t contCE, uint32_t strength,
                UErrorCode* status) {
    const UCAConstants* k = ucol_getRootConstants(src->UCA);
    uint32_t lead = CE >> 24;
    // Primaries in the implicit range are computed, so the neighbour comes from arithmetic on the
    // raw value instead of a table search. A previous implicit primary of 0xE0123456 is split into
    // the CE 0xE0120505 and a continuation whose upper half is 0x3456.
    if (k != nullptr && lead >= k->primaryImplicitMin && lead <= k->primaryImplicitMax && strength == COLL_PRIMARY) {
        int32_t raw = uprv_uca_getRawFromImplicit(mergedPrimary(CE, contCE));
        if (raw > 0) {
            uint32_t prev = uprv_uca_getImplicitFromRaw(raw - 1);
            lh->baseCE = (prev & 0xFFFF0000) | 0x0505;
            lh->baseContCE = ((prev & 0x0000FFFF) << 16) | UCOL_CONTINUATION_MARKER;
            lh->indirect = FALSE;
            return;
        }
    }
    uint32_t prevCE = 0, prevContCE = 0;
    if (ucol_inv_getPrevCE(src, CE, contCE, &prevCE, &prevContCE, strength) < 0) {
        // Nothing before it in the table: below its own CE at the level asked.
        prevCE = CE;
        prevContCE = contCE;
    }
    // Tells whether the neighbour really differs at the level asked. With [before 2] and a
    // neighbour that differs in the primary, the difference 0 is less than 1, so the base is made
    // from the reset's own CE instead.
    uint32_t difference = ucol_getCEStrengthDifference(CE, contCE, prevCE, prevContCE);
    if (difference < strength || difference == COLL_IDENTICAL) {
        prevCE = CE;
        prevContCE = contCE;
        if (strength == COLL_SECONDARY) {
            uint32_t secondary = (CE >> 8) & 0xFF;
            // Two below the reset's weight, so that a value lies free between the two: 0x12340505
            // at the secondary level gives the base 0x12340305. Weights of 3 or less go to 1.
            prevCE = (CE & 0xFFFF00FF) | ((secondary > 3 ? secondary - 2 : 1) << 8);
        } else if (strength == COLL_TERTIARY) {
            uint32_t tertiary = CE & 0x3F;
            prevCE = (CE & 0xFFFFFFC0) | (tertiary > 3 ? tertiary - 2 : 1);
        }
    }
    lh->indirect = TRUE;
    // The mask clears the two top bits of the tertiary byte in both ends of the gap, the same bits
    // the comparisons ignore.
    lh->baseCE = prevCE & 0xFFFFFF3F;
    lh->baseContCE = prevContCE;
    lh->nextCE = CE & 0xFFFFFF3F;
    lh->nextContCE = contCE;
    (void)status;
}

}  // namespace

ORV_CAPI void ucol_tok_initTokenList(UColTokenParser* src, const UChar* rules, int32_t rulesLength,
                                     const UCollator* UCA, UColImportRulesFn* importFn, void* context,
                                     UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (src == nullptr || UCA == nullptr || (rules == nullptr && rulesLength != 0) || rulesLength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // A length of -1 means that the rules are zero-terminated.
    if (rulesLength == -1) rulesLength = u_strlen(rules);
    src->UCA = UCA;
    try {
        // Options are handled on this copy before normalisation, so that imported rules are
        // decomposed together with the text around them.
        std::u16string raw((const char16_t*)rules, (size_t)rulesLength);
        if (!prepareRawText(src, &raw, importFn, context, status)) return;
        // NFD; the builder and the token strings work on decomposed text.
        int32_t capacity = 2 * (int32_t)raw.size() + 4096;
        // A first guess at the decomposed size. If it is too small, the call reports the length it
        // needs and the second try below allocates for that.
        src->buffer.assign((size_t)capacity, 0);
        UErrorCode nfdStatus = U_OK;
        int32_t n = unorm_normalize((const UChar*)raw.data(), (int32_t)raw.size(), UNORM_NFD, 0,
                                    (UChar*)&src->buffer[0], capacity, &nfdStatus);
        if (nfdStatus == U_ERR_BUFFER_OVERFLOW) {
            src->buffer.assign((size_t)n + 4096, 0);
            nfdStatus = U_OK;
            n = unorm_normalize((const UChar*)raw.data(), (int32_t)raw.size(), UNORM_NFD, 0, (UChar*)&src->buffer[0],
                                n + 4096, &nfdStatus);
        }
        if (U_FAILURE(nfdStatus)) {
            *status = nfdStatus;
            return;
        }
        // From here on the buffer is the decomposed rules followed by stored token strings;
        // rulesEnd marks the border, and the tokenizer does not read past it.
        src->buffer.resize((size_t)n);
        src->rulesEnd = n;
        src->current = 0;
        src->invUCA = ucol_initInverseUCA(status);
        if (U_FAILURE(*status)) return;
        // The root's options are the starting values, and options in the rules then overwrite
        // single fields.
        memcpy(&src->opts, UCA->options, sizeof src->opts);
        fillBoundaries(src);
        src->lists.reserve(1024);
    } catch (const std::bad_alloc&) {
        *status = U_ERR_MEMORY_ALLOCATION;
    }
}

ORV_CAPI void ucol_tok_closeTokenList(UColTokenParser* src) {
    // Has to be called even when preparing the list failed, since the sets may have been created
    // by then. Token and list pointers taken from the parser end here.
    if (src == nullptr) return;
    delete src->copySet;
    delete src->removeSet;
    src->copySet = src->removeSet = nullptr;
    src->tailored.clear();
    src->lists.clear();
    src->tokens.clear();
    src->reorderCodes.clear();
    // Swapping with an empty string gives the storage back, which clear() need not do.
    std::u16string().swap(src->buffer);
}

ORV_CAPI int32_t ucol_tok_assembleTokenList(UColTokenParser* src, UParseError* parseError, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || src == nullptr) return 0;
    try {
        // lastToken is the place the next relation attaches to: a reset or the token stored last.
        // expandNext is the tail of a reset string that its position does not cover; it is passed
        // on as an expansion to the relations that follow.
        UColToken* lastToken = nullptr;
        UColTokString expandNext{0, 0};
        while (parseNextToken(src, parseError, status)) {
            UColTokString source = src->parsedSource;
            std::u16string key = tokenKey(src, source, src->parsedPrefix.length);
            auto found = src->tailored.find(key);
            UColToken* sourceToken = found == src->tailored.end() ? nullptr : found->second;
            uint32_t strength = src->parsedStrength;
            if (strength != UCOL_TOK_RESET) {
                if (lastToken == nullptr) {
                    syntaxError(src, 0, parseError, status);
                    return 0;
                }
                // The first relation after "[before n]" must have exactly that strength: "&[before
                // 2]a << b" is accepted and "&[before 2]a < b" is not. The flag bits hold n from 1
                // to 3, the strengths count from 0, hence the subtraction.
                if ((lastToken->flags & UCOL_TOK_BEFORE) != 0 && lastToken->strength == UCOL_TOK_RESET &&
                    strength != (uint32_t)((lastToken->flags & UCOL_TOK_BEFORE) - 1)) {
                    syntaxError(src, 0, parseError, status);
                    return 0;
                }
                if (sourceToken == nullptr) {
                    sourceToken = newToken(src);
                    sourceToken->source = source;
                    sourceToken->prefix = src->parsedPrefix;
                    sourceToken->flags = src->parsedFlags;
                    src->tailored[key] = sourceToken;
                } else if (sourceToken == lastToken) {
                    // Tailored relative to itself: it keeps the stronger strength and its place
                    // (a reset stays a reset: "&a<a" says nothing).
                    if (sourceToken->strength != UCOL_TOK_RESET && strength < sourceToken->strength) {
                        sourceToken->strength = strength;
                    }
                    continue;
                } else if (sourceToken->strength != UCOL_TOK_RESET && sourceToken->listHeader != nullptr) {
                    // Moves: out of its old list. What followed it keeps its place relative to
                    // what preceded it, at the stronger of the two strengths.
                    UColTokListHeader* old = sourceToken->listHeader;
                    if (sourceToken->next != nullptr) {
                        // A greater number is a weaker strength. With "&a < b <<< c", taking b
                        // away leaves c next to a, and c's tertiary strength becomes primary: "a <
                        // c".
                        if (sourceToken->next->strength > sourceToken->strength) {
                            sourceToken->next->strength = sourceToken->strength;
                        }
                        sourceToken->next->previous = sourceToken->previous;
                    } else {
                        old->last = sourceToken->previous;
                    }
                    if (sourceToken->previous != nullptr) {
                        sourceToken->previous->next = sourceToken->next;
                    } else {
                        old->first = sourceToken->next;
                    }
                    sourceToken->next = sourceToken->previous = nullptr;
                }
                sourceToken->strength = strength;
                sourceToken->listHeader = lastToken->listHeader;
                sourceToken->flags = (uint8_t)(sourceToken->flags | (src->parsedFlags & UCOL_TOK_VARIABLE_TOP));
                UColTokListHeader* lh = lastToken->listHeader;
                if (lastToken->strength == UCOL_TOK_RESET) {
                    if (lh->first == nullptr) {
                        lh->first = lh->last = sourceToken;
                    } else if (lh->first->strength <= sourceToken->strength) {
                        sourceToken->next = lh->first;
                        lh->first->previous = sourceToken;
                        lh->first = sourceToken;
                    } else {
                        // The list starts with weaker relations that belong to the reset itself,
                        // so the new token goes after them: "&a <<< b" followed by "&a < c" gives
                        // "a <<< b < c".
                        UColToken* after = lh->first;
                        while (after->next != nullptr && after->next->strength > sourceToken->strength) {
                            after = after->next;
                        }
                        sourceToken->next = after->next;
                        sourceToken->previous = after;
                        if (after->next != nullptr) {
                            after->next->previous = sourceToken;
                        } else {
                            lh->last = sourceToken;
                        }
                        after->next = sourceToken;
                    }
                } else {
                    // The same rule behind a tailored token: what hangs on it more weakly stays
                    // next to it. With "&a < b <<< c", adding "&b << d" gives "a < b <<< c << d".
                    UColToken* after = lastToken;
                    while (after->next != nullptr && after->next->strength > sourceToken->strength) {
                        after = after->next;
                    }
                    sourceToken->next = after->next;
                    sourceToken->previous = after;
                    if (after->next != nullptr) {
                        after->next->previous = sourceToken;
                    } else {
                        lh->last = sourceToken;
                    }
                    after->next = sourceToken;
                }
                // The first token marked [variable top] is kept; later ones do not replace it.
                if ((sourceToken->flags & UCOL_TOK_VARIABLE_TOP) != 0 && src->varTop == nullptr) {
                    src->varTop = sourceToken;
                }
                // The expansion: as written, after what the reset left over.
                sourceToken->expansion = src->parsedExpansion;
                // For "&ab << x", with b left over from the reset, x gets the expansion "b", and
                // "&ab << x / y" gives "by". Later relations get the tail too, until a primary
                // difference, after which it no longer applies, or the next reset.
                if (expandNext.length > 0) {
                    if (strength == COLL_PRIMARY) {
                        expandNext = UColTokString{0, 0};
                    } else if (sourceToken->expansion.length == 0) {
                        sourceToken->expansion = expandNext;
                    } else {
                        std::u16string both(src->buffer, (size_t)expandNext.offset, (size_t)expandNext.length);
                        both.append(src->buffer, (size_t)src->parsedExpansion.offset,
                                    (size_t)src->parsedExpansion.length);
                        sourceToken->expansion = storeString(src, both);
                    }
                }
                lastToken = sourceToken;
                continue;
            }

            // A reset.
            if (lastToken != nullptr && lastToken->strength == UCOL_TOK_RESET && lastToken->listHeader != nullptr &&
                lastToken->listHeader->first == nullptr && !src->lists.empty() &&
                src->lists.back().get() == lastToken->listHeader) {
                src->lists.pop_back();
                lastToken->listHeader = nullptr;
                for (auto it = src->tailored.begin(); it != src->tailored.end(); ++it) {
                    if (it->second == lastToken) {
                        src->tailored.erase(it);
                        break;
                    }
                }
                // The lookup made earlier may have found the token whose key was just erased, as
                // in "&a &a < b", so it is repeated.
                sourceToken = nullptr;
                found = src->tailored.find(key);
                if (found != src->tailored.end()) sourceToken = found->second;
            }
            expandNext = UColTokString{0, 0};
            uint32_t before = src->parsedFlags & UCOL_TOK_BEFORE;
            bool isIndirect = src->indirectIndex >= 0;
            if (sourceToken == nullptr && !isIndirect && source.length > 1) {
                // A tailored prefix of the reset string becomes the reset; the rest expands.
                for (int32_t n = source.length - 1; n > 0; --n) {
                    // Longest prefix first. If "ch" is tailored, "&chx" attaches to "ch" and
                    // leaves "x" in expandNext. The key is built with prefix length 0, so strings
                    // tailored in context do not match.
                    auto p = src->tailored.find(tokenKey(src, UColTokString{source.offset, n}, 0));
                    if (p != src->tailored.end() && p->second->strength != UCOL_TOK_RESET) {
                        sourceToken = p->second;
                        expandNext = UColTokString{source.offset + n, source.length - n};
                        break;
                    }
                }
            }
            if (sourceToken != nullptr && sourceToken->listHeader == nullptr) sourceToken = nullptr;
            if (sourceToken != nullptr && before != 0 && sourceToken->strength != UCOL_TOK_RESET) {
                // Before a tailored string: just after the nearest token before it of that strength.
                uint32_t s = before - 1;
                // With "&a < b < c", "&[before 1]c < x" stops at c at once and attaches to b,
                // giving "a < b < x < c". If the token found is the first of its list, the reset
                // takes that role and x goes to the front.
                UColToken* t = sourceToken;
                while (t->strength > s && t->previous != nullptr) t = t->previous;
                if (t->strength == s) {
                    sourceToken = t->previous != nullptr ? t->previous : t->listHeader->reset;
                } else {
                    sourceToken = nullptr;  // the list's reset is untailored: a virgin before
                    source = t->listHeader->reset->source;
                    isIndirect = false;
                }
            } else if (sourceToken != nullptr && before != 0) {
                sourceToken = nullptr;  // before an untailored reset string: a new list
            }
            if (sourceToken == nullptr) {
                UColTokListHeader* lh = newList(src);
                UColToken* reset = newToken(src);
                reset->source = source;
                reset->prefix = UColTokString{source.offset, 0};
                reset->flags = src->parsedFlags;
                reset->strength = UCOL_TOK_RESET;
                reset->listHeader = lh;
                lh->reset = reset;
                // An indirect position brings its own gap from the boundaries table, so no CEs are
                // looked up for its string.
                if (isIndirect) {
                    const IndirectBoundaries& b = src->boundaries[src->indirectIndex];
                    if (before != 0) {
                        initBefore(src, lh, b.startCE, b.startContCE, before - 1, status);
                    } else {
                        lh->indirect = TRUE;
                        lh->baseCE = b.startCE;
                        lh->baseContCE = b.startContCE;
                        lh->nextCE = b.limitCE;
                        lh->nextContCE = b.limitContCE;
                    }
                } else {
                    uint32_t CE, contCE;
                    int32_t consumed;
                    rootCEs(src, ucol_tok_chars(src, source), source.length, &CE, &contCE, &consumed, status);
                    if (U_FAILURE(*status)) return 0;
                    if (before != 0) {
                        initBefore(src, lh, CE, contCE, before - 1, status);
                    } else {
                        lh->baseCE = CE & 0xFFFFFF3F;
                        lh->baseContCE = contCE;
                        lh->indirect = FALSE;
                        // For "&ab", when the first CE covers just "a", the list is placed after a
                        // and "b" is kept as the expansion for the relations that follow.
                        if (consumed < source.length) {
                            expandNext = UColTokString{source.offset + consumed, source.length - consumed};
                        }
                    }
                }
                // A virgin before gets a key of its own: the list is not the one of the string.
                if (before == 0) src->tailored[key] = reset;
                sourceToken = reset;
            }
            lastToken = sourceToken;
        }
        if (U_FAILURE(*status)) return 0;
        // A reset at the end of the rules with no relation after it is dropped in the same way as
        // one followed by another reset. The header pointer is cleared before pop_back() destroys
        // the header.
        if (!src->lists.empty() && src->lists.back()->first == nullptr) {
            UColToken* reset = src->lists.back()->reset;
            for (auto it = src->tailored.begin(); it != src->tailored.end(); ++it) {
                if (it->second == reset) {
                    src->tailored.erase(it);
                    break;
                }
            }
            reset->listHeader = nullptr;
            src->lists.pop_back();
        }
        return (int32_t)src->lists.size();
    } catch (const std::bad_alloc&) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
}

ORV_CAPI const UChar* ucol_tok_getRulesFromBundle(const char*, const char* locale, const char* type,
                                                  int32_t* pLength, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (pLength != nullptr) *pLength = 0;
    if (locale == nullptr || type == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // The status runs through the whole chain of calls and is checked once, after the bundles are
    // closed, so they are closed on failure as well.
    UResourceBundle* bundle = ures_open(UCOL_DATA_PACKAGE, locale, status);
    UResourceBundle* collations = ures_getByKey(bundle, "collations", nullptr, status);
    UResourceBundle* element = ures_getByKeyWithFallback(collations, type, nullptr, status);
    int32_t length = 0;
    // Bundle strings stay mapped for the life of the data: the pointer outlives the bundles.
    const UChar* rules = ures_getStringByKey(element, "Sequence", &length, status);
    ures_close(element);
    ures_close(collations);
    ures_close(bundle);
    if (U_FAILURE(*status)) return nullptr;
    if (pLength != nullptr) *pLength = length;
    return rules;
}

ORV_CAPI const UChar* ucol_tok_getNextArgument(const UChar* start, const UChar* end, UColAttribute* attribute,
                                               UColAttributeValue* value, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (start == nullptr || end == nullptr || end < start || attribute == nullptr || value == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    *attribute = (UColAttribute)-1;
    *value = COLL_DEFAULT;
    int32_t length = (int32_t)(end - start);
    int32_t i = skipWhiteSpace(start, 0, length);
    // Null with a successful status means that no argument is left; the other null returns set an
    // error.
    if (i >= length) return nullptr;
    if (start[i] != 0x5B) {
        *status = U_ERR_INVALID_FORMAT;
        return nullptr;
    }
    int32_t close = matchingBracket(start, i, length);
    if (close < 0) {
        *status = U_ERR_INVALID_FORMAT;
        return nullptr;
    }
    UColTokenParser scratch;
    // Filling with 0xFF makes each 32-bit field -1, so after readOption the one field that is no
    // longer -1 tells which attribute the option set.
    memset(&scratch.opts, 0xFF, sizeof scratch.opts);
    ParsedOption option;
    if (!readOption(&scratch, start, i + 1, close - 1, &option, status)) {
        if (U_SUCCESS(*status)) *status = U_ERR_INVALID_FORMAT;
        return nullptr;
    }
    // For "[caseLevel on]" the third entry matches. An option that sets no attribute, such as
    // "[top]", leaves the attribute at -1, and the position after it is returned all the same.
    for (size_t k = 0; k < sizeof kAttributeOptions / sizeof kAttributeOptions[0]; ++k) {
        int32_t v = *kAttributeOptions[k].field(&scratch.opts);
        if (v != -1) {
            *attribute = kAttributeOf[k];
            *value = (UColAttributeValue)v;
        }
    }
    return start + close;
}

namespace {

// The first row that does not order before (CE, contCE).
int32_t lowerBound(const UColTokenParser* src, uint32_t CE, uint32_t contCE) {
    const uint32_t* rows = inverseRows(src->invUCA);
    // A binary search over the half-open range [lo, hi), which needs the rows to be sorted in
    // compareMerged order. If all rows order before the CE, the result is tableSize, so callers
    // test it before reading a row.
    int32_t lo = 0, hi = (int32_t)src->invUCA->tableSize;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        if (compareMerged(rows[3 * mid], rows[3 * mid + 1], CE, contCE) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

}  // namespace

ORV_CAPI int32_t ucol_inv_findCE(const UColTokenParser* src, uint32_t CE, uint32_t SecondCE) {
    if (src == nullptr || src->invUCA == nullptr) return -1;
    int32_t i = lowerBound(src, CE, SecondCE);
    const uint32_t* rows = inverseRows(src->invUCA);
    // The search gives the place the CE would take, so equality still has to be checked; -1 means
    // that the table does not hold it.
    if (i < (int32_t)src->invUCA->tableSize && compareMerged(rows[3 * i], rows[3 * i + 1], CE, SecondCE) == 0) {
        return i;
    }
    return -1;
}

// The neighbours of a CE that the table does not hold (a boundary such as the completely
// ignorable CE, or a weight made below a root CE) are those of the place it would take.
ORV_CAPI int32_t ucol_inv_getNextCE(const UColTokenParser* src, uint32_t CE, uint32_t contCE, uint32_t* nextCE,
                                    uint32_t* nextContCE, uint32_t strength) {
    *nextCE = UCOL_NOT_FOUND;
    *nextContCE = 0;
    if (src == nullptr || src->invUCA == nullptr) return -1;
    const uint32_t* rows = inverseRows(src->invUCA);
    int32_t n = (int32_t)src->invUCA->tableSize;
    // Rows equal to the CE down to `strength` are skipped, the CE's own row among them. The row
    // found is therefore the first of the next group at that level; past the end the result is -1
    // and *nextCE stays UCOL_NOT_FOUND.
    int32_t i = lowerBound(src, CE, contCE);
    while (i < n && !differsAt(rows[3 * i], rows[3 * i + 1], CE, contCE, strength)) ++i;
    if (i >= n) return -1;
    *nextCE = rows[3 * i];
    *nextContCE = rows[3 * i + 1];
    return i;
}

ORV_CAPI int32_t ucol_inv_getPrevCE(const UColTokenParser* src, uint32_t CE, uint32_t contCE, uint32_t* prevCE,
                                    uint32_t* prevContCE, uint32_t strength) {
    *prevCE = UCOL_NOT_FOUND;
    *prevContCE = 0;
    if (src == nullptr || src->invUCA == nullptr) return -1;
    const uint32_t* rows = inverseRows(src->invUCA);
    // Starts just below the CE's place and walks down, so the row found is the last one of the
    // preceding group at `strength`. For a CE at the very start i is -1 at once and the loop does
    // not run.
    int32_t i = lowerBound(src, CE, contCE) - 1;
    while (i >= 0 && !differsAt(rows[3 * i], rows[3 * i + 1], CE, contCE, strength)) --i;
    if (i < 0) return -1;
    *prevCE = rows[3 * i];
    *prevContCE = rows[3 * i + 1];
    return i;
}

ORV_CAPI uint32_t ucol_getCEStrengthDifference(uint32_t CE, uint32_t contCE, uint32_t prevCE, uint32_t prevContCE) {
    // Levels are tested from the strongest down, so the result is the strongest level at which the
    // two differ; smaller values mean a stronger difference, which initBefore relies on.
    if (mergedPrimary(CE, contCE) != mergedPrimary(prevCE, prevContCE)) return COLL_PRIMARY;
    if (mergedSecondary(CE, contCE) != mergedSecondary(prevCE, prevContCE)) return COLL_SECONDARY;
    if (mergedTertiary(CE, contCE) != mergedTertiary(prevCE, prevContCE)) return COLL_TERTIARY;
    return COLL_IDENTICAL;
}
