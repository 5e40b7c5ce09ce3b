// The set pattern parser: pattern text → UnicodeSet, with the pattern rebuilt as it goes.
//
// Reading happens in two layers. The cursor layer walks the pattern, and for "$name" (with a
// symbol table) the variable's value text instead, one level deep; it skips white space under
// USET_IGNORE_SPACE and decodes backslash escapes, so that the grammar layer sees tokens
// (a code point, and whether it was escaped). The grammar layer is recursive descent over
// nested sets, with the depth bounded.
//
// Grammar of one bracketed set, items left to right, each combined into the set built so far:
//   char            a literal; "a-b" a range (b >= a); "-" first or last is literal
//   "{" chars "}"   a string
//   set             a nested "[...]", a property, or a variable that stands for a set;
//                   "-" or "&" between a set and a following nested set is difference or
//                   intersection with everything before it
//   "$" "]"         U+FFFF, the end anchor of transliteration rules
// A leading "^" complements the result (and drops its strings).
//
// The rebuilt pattern keeps property expressions as written and writes literals in a form
// that reads back under any options; it becomes the set's remembered pattern unless case
// options changed the contents or it would hold lone surrogates (which an escape of a lead
// followed by one of a trail would merge on reading).
#include "orvutility.h"
#include "parsepos.h"
#include "patternprops.h"
#include "symtable.h"
#include "ucase.h"
#include "unisetimpl.h"
#include "utf16.h"

ORV_NAMESPACE_BEGIN

namespace {

constexpr int32_t kMaxDepth = 100;

}  // namespace

class SetPatternParser {
public:
    SetPatternParser(const UnicodeString& pattern, uint32_t options, const SymbolTable* symbols,
                     UErrorCode& status)
        : pattern_(pattern), options_(options), symbols_(symbols), status_(status) {}

    /** Parses one set at index into result; on success index is moved past it. */
    bool parse(UnicodeSet& result, int32_t& index, int32_t& errorIndex) {
        cursor_.pos = index;
        cursor_.var = nullptr;
        cursor_.varPos = 0;
        cursor_.varRef = -1;
        UnicodeString rebuilt;
        skipIgnorable();
        if (U_SUCCESS(status_)) parseSet(result, rebuilt, 0);
        if (U_SUCCESS(status_) && result.isBogus()) fail(U_ERR_MEMORY_ALLOCATION, cursor_.pos);
        if (U_FAILURE(status_)) {
            errorIndex = errorPos_;
            return false;
        }
        index = cursor_.pos;
        if (!patternUnsafe_ && (options_ & (USET_CASE_INSENSITIVE | USET_ADD_CASE_MAPPINGS)) == 0) {
            result.setPattern(rebuilt);
        } else {
            result.releasePattern();
        }
        return true;
    }

private:
    struct Cursor {
        int32_t pos;                // in the pattern
        const UnicodeString* var;   // value text being read, or null
        int32_t varPos;             // in var
        int32_t varRef;             // pattern offset of the "$" that led to var
    };
    struct Token {
        UChar32 c;
        bool escaped;
        bool end;
        int32_t where;  // pattern offset, for errors
    };
    enum Last { kNone, kChar, kSet };

    void fail(UErrorCode code, int32_t where) {
        if (U_SUCCESS(status_)) {
            status_ = code;
            errorPos_ = where;
        }
    }

    const UnicodeString& text() const { return cursor_.var != nullptr ? *cursor_.var : pattern_; }
    int32_t textPos() const { return cursor_.var != nullptr ? cursor_.varPos : cursor_.pos; }
    int32_t here() const { return cursor_.var != nullptr ? cursor_.varRef : cursor_.pos; }
    void advance(int32_t n) {
        if (cursor_.var != nullptr) cursor_.varPos += n; else cursor_.pos += n;
    }

    // Moves over white space (when ignored), finished variable text and variable references,
    // so that the cursor rests on the next significant unit (or the end).
    void skipIgnorable() {
        while (U_SUCCESS(status_)) {
            if (cursor_.var != nullptr && cursor_.varPos >= cursor_.var->length()) {
                cursor_.var = nullptr;
                continue;
            }
            const UnicodeString& t = text();
            int32_t p = textPos();
            if (p >= t.length()) return;
            UChar32 c = t.char32At(p);
            if ((options_ & USET_IGNORE_SPACE) != 0 && PatternProps::isWhiteSpace(c)) {
                advance(U16_LENGTH(c));
                continue;
            }
            if (c == SymbolTable::SYMBOL_REF && cursor_.var == nullptr && symbols_ != nullptr) {
                if (expandVariable()) continue;
            }
            return;
        }
    }

    // At a "$" in the pattern: reads a variable name and switches to its value text. False
    // when no name follows (the "$" stays a token).
    bool expandVariable() {
        int32_t afterName = cursor_.pos + 1;
        UnicodeString name = readReference(afterName);
        if (name.isEmpty()) return false;
        const UnicodeString* value = symbols_->lookup(name);
        if (value == nullptr) {
            fail(U_ERR_UNDEFINED_VARIABLE, cursor_.pos);
            return false;
        }
        cursor_.varRef = cursor_.pos;
        cursor_.pos = afterName;
        if (!value->isEmpty()) {
            cursor_.var = value;
            cursor_.varPos = 0;
        }
        return true;
    }

    UnicodeString readReference(int32_t& pos);

    Token next() {
        Token t = {U_SENTINEL, false, false, 0};
        skipIgnorable();
        t.where = here();
        const UnicodeString& s = text();
        int32_t p = textPos();
        if (U_FAILURE(status_) || p >= s.length()) {
            t.end = true;
            return t;
        }
        UChar32 c = s.char32At(p);
        if (c == '\\') {
            int32_t offset = p + 1;
            c = s.unescapeAt(offset);
            if (c < 0) {
                fail(U_ERR_MALFORMED_SET, t.where);
                t.end = true;
                return t;
            }
            advance(offset - p);
            t.escaped = true;
        } else {
            advance(U16_LENGTH(c));
        }
        t.c = c;
        return t;
    }

    Token peek() {
        Cursor saved = cursor_;
        Token t = next();
        cursor_ = saved;
        return t;
    }

    static bool is(const Token& t, UChar32 c) { return !t.end && !t.escaped && t.c == c; }

    // True when the cursor rests on a nested set: "[" or a property expression.
    bool atNestedSet() {
        skipIgnorable();
        const UnicodeString& t = text();
        int32_t p = textPos();
        if (p >= t.length()) return false;
        return t.charAt(p) == '[' || atProperty();
    }

    bool atProperty() const {
        const UnicodeString& t = text();
        int32_t p = textPos();
        if (p + 1 >= t.length()) return false;
        UChar a = t.charAt(p), b = t.charAt(p + 1);
        return (a == '[' && b == ':') || (a == '\\' && (b == 'p' || b == 'P' || b == 'N'));
    }

    bool caseOptions() const { return (options_ & (USET_CASE_INSENSITIVE | USET_ADD_CASE_MAPPINGS)) != 0; }
    int32_t caseAttribute() const {
        return (options_ & USET_CASE_INSENSITIVE) != 0 ? USET_CASE_INSENSITIVE : USET_ADD_CASE_MAPPINGS;
    }

    // Items join the set with their case variants under the case options.
    void addChar(UnicodeSet& set, UChar32 c, UnicodeString& pat) {
        if (U_IS_SURROGATE(c)) patternUnsafe_ = true;
        appendSetLiteralForPattern(pat, c, false);
        if (!caseOptions()) {
            set.add(c);
            return;
        }
        UnicodeSet item(c, c);
        item.closeOver(caseAttribute());
        set.addAll(item);
    }

    void addRange(UnicodeSet& set, UChar32 a, UChar32 b, UnicodeString& pat) {
        if (U_IS_SURROGATE(a) || U_IS_SURROGATE(b)) patternUnsafe_ = true;
        appendSetLiteralForPattern(pat, a, false);
        pat.append(UChar('-'));
        appendSetLiteralForPattern(pat, b, false);
        if (!caseOptions()) {
            set.add(a, b);
            return;
        }
        UnicodeSet item(a, b);
        item.closeOver(caseAttribute());
        set.addAll(item);
    }

    void addString(UnicodeSet& set, const UnicodeString& s, UnicodeString& pat) {
        for (int32_t i = 0; i < s.length(); ++i) {
            if (U16_IS_SURROGATE(s.charAt(i))) patternUnsafe_ = true;
        }
        appendSetString(pat, s, false);
        if (!caseOptions()) {
            set.add(s);
            return;
        }
        UnicodeSet item;
        item.add(s);
        item.closeOver(caseAttribute());
        set.addAll(item);
    }

    void parseSet(UnicodeSet& set, UnicodeString& pat, int32_t depth);
    void parseProperty(UnicodeSet& set, UnicodeString& pat);

    const UnicodeString& pattern_;
    const uint32_t options_;
    const SymbolTable* symbols_;
    UErrorCode& status_;
    Cursor cursor_ = {0, nullptr, 0, -1};
    int32_t errorPos_ = -1;
    bool patternUnsafe_ = false;
};

void SetPatternParser::parseSet(UnicodeSet& set, UnicodeString& pat, int32_t depth) {
    if (depth > kMaxDepth) {
        fail(U_ERR_MALFORMED_SET, here());
        return;
    }
    skipIgnorable();
    if (U_FAILURE(status_)) return;
    if (atProperty()) {
        parseProperty(set, pat);
        return;
    }
    Token open = next();
    if (!is(open, '[')) {
        fail(U_ERR_MALFORMED_SET, open.where);
        return;
    }
    pat.append(UChar('['));
    bool negate = false;
    if (is(peek(), '^')) {
        next();
        negate = true;
        pat.append(UChar('^'));
    }
    Last last = kNone;
    UChar32 lastChar = 0;
    UChar op = 0;
    // A leading "-" is a literal.
    if (is(peek(), '-')) {
        next();
        last = kChar;
        lastChar = '-';
    }
    for (;;) {
        if (U_FAILURE(status_)) return;
        const UnicodeSet* nestedSet = nullptr;
        UnicodeSet parsed;
        UnicodeString nestedPat;
        int32_t itemPos = here();
        if (atNestedSet()) {
            if (last == kChar) {
                if (op != 0) {
                    // "a-[...]" and "a&[...]" mean nothing.
                    fail(U_ERR_MALFORMED_SET, here());
                    return;
                }
                addChar(set, lastChar, pat);
            }
            parseSet(parsed, nestedPat, depth + 1);
            if (U_FAILURE(status_)) return;
            nestedSet = &parsed;
        }
        Token t = {U_SENTINEL, false, false, itemPos};
        if (nestedSet == nullptr) {
            t = next();
            if (U_FAILURE(status_)) return;
            if (t.end) {
                fail(U_ERR_MALFORMED_SET, t.where);  // no closing "]"
                return;
            }
            if (!t.escaped && symbols_ != nullptr) {
                // A placeholder of the rule parser that stands for a whole set.
                const UnicodeFunctor* functor = symbols_->lookupMatcher(t.c);
                if (functor != nullptr) {
                    const UnicodeSet* stored = dynamic_cast<const UnicodeSet*>(functor);
                    if (stored == nullptr) {
                        fail(U_ERR_MALFORMED_SET, t.where);
                        return;
                    }
                    if (last == kChar) {
                        if (op != 0) {
                            fail(U_ERR_MALFORMED_SET, t.where);
                            return;
                        }
                        addChar(set, lastChar, pat);
                    }
                    parsed = *stored;
                    if (caseOptions()) parsed.closeOver(caseAttribute());
                    stored->toPattern(nestedPat, FALSE);
                    nestedSet = &parsed;
                }
            }
        }
        if (nestedSet != nullptr) {
            if (op != 0) pat.append(op);
            pat.append(nestedPat);
            if (op == '-') {
                set.removeAll(*nestedSet);
            } else if (op == '&') {
                set.retainAll(*nestedSet);
            } else {
                set.addAll(*nestedSet);
            }
            op = 0;
            last = kSet;
            continue;
        }
        UChar32 c = t.c;
        if (!t.escaped) {
            switch (c) {
            case ']':
                if (last == kChar) addChar(set, lastChar, pat);
                if (op == '-') {
                    // "[a-]" and "[[a]-]": the "-" is a literal.
                    addChar(set, '-', pat);
                } else if (op == '&') {
                    fail(U_ERR_MALFORMED_SET, t.where);
                    return;
                }
                pat.append(UChar(']'));
                if (negate) {
                    set.complement();
                    set.removeAllStrings();
                }
                return;
            case '-':
                if (op == 0 && (last == kChar || last == kSet)) {
                    op = '-';
                    continue;
                }
                if (op == 0 && last == kNone && is(peek(), ']')) {
                    last = kChar;  // "[a-z-]": a final literal "-"
                    lastChar = '-';
                    continue;
                }
                fail(U_ERR_MALFORMED_SET, t.where);
                return;
            case '&':
                if (op == 0 && last == kSet) {
                    op = '&';
                    continue;
                }
                fail(U_ERR_MALFORMED_SET, t.where);
                return;
            case '^':
                fail(U_ERR_MALFORMED_SET, t.where);
                return;
            case '{': {
                if (op != 0) {
                    fail(U_ERR_MALFORMED_SET, t.where);
                    return;
                }
                if (last == kChar) addChar(set, lastChar, pat);
                last = kNone;
                UnicodeString s;
                for (;;) {
                    Token u = next();
                    if (U_FAILURE(status_)) return;
                    if (u.end) {
                        fail(U_ERR_MALFORMED_SET, t.where);  // no closing "}"
                        return;
                    }
                    if (is(u, '}')) break;
                    s.append(u.c);
                }
                addString(set, s, pat);
                continue;
            }
            case SymbolTable::SYMBOL_REF: {
                Token after = peek();
                if (is(after, ']')) {
                    // The end anchor, U+FFFF.
                    if (op != 0) {
                        fail(U_ERR_MALFORMED_SET, t.where);
                        return;
                    }
                    if (last == kChar) addChar(set, lastChar, pat);
                    set.add(0xffff);
                    pat.append(UChar('$'));
                    last = kNone;
                    continue;
                }
                if (symbols_ != nullptr) {
                    // With variables, a "$" that names none is an error.
                    fail(U_ERR_MALFORMED_SET, t.where);
                    return;
                }
                break;  // a literal "$"
            }
            default:
                break;
            }
        }
        // A literal code point.
        switch (last) {
        case kNone:
            last = kChar;
            lastChar = c;
            break;
        case kChar:
            if (op == '-') {
                if (c < lastChar) {
                    fail(U_ERR_MALFORMED_SET, t.where);  // a range backwards
                    return;
                }
                addRange(set, lastChar, c, pat);
                last = kNone;
                op = 0;
            } else {
                addChar(set, lastChar, pat);
                lastChar = c;
            }
            break;
        case kSet:
            if (op != 0) {
                // "[[a]-b]": an operator needs a set on its right.
                fail(U_ERR_MALFORMED_SET, t.where);
                return;
            }
            last = kChar;
            lastChar = c;
            break;
        }
    }
}

void SetPatternParser::parseProperty(UnicodeSet& set, UnicodeString& pat) {
    const UnicodeString& t = text();
    const int32_t start = textPos();
    const int32_t where = here();
    const int32_t n = t.length();
    bool negate = false;
    bool isName = false;
    int32_t bodyStart, bodyLimit, end;
    if (t.charAt(start) == '[') {
        // "[:" ["^"] body ":]"
        bodyStart = start + 2;
        if (bodyStart < n && t.charAt(bodyStart) == '^') {
            negate = true;
            ++bodyStart;
        }
        int32_t close = t.indexOf(UnicodeString(u":]"), bodyStart);
        if (close < 0) {
            fail(U_ERR_MALFORMED_SET, where);
            return;
        }
        bodyLimit = close;
        end = close + 2;
    } else {
        // "\p{" body "}", "\P{" body "}", "\N{" name "}"
        UChar kind = t.charAt(start + 1);
        negate = kind == 'P';
        isName = kind == 'N';
        if (start + 2 >= n || t.charAt(start + 2) != '{') {
            fail(U_ERR_MALFORMED_SET, where);
            return;
        }
        bodyStart = start + 3;
        int32_t close = t.indexOf(UChar('}'), bodyStart);
        if (close < 0) {
            fail(U_ERR_MALFORMED_SET, where);
            return;
        }
        bodyLimit = close;
        end = close + 1;
    }
    UnicodeString body(t, bodyStart, bodyLimit - bodyStart);
    // Escapes inside the braces (as toPattern writes unprintable characters) stand for
    // their characters.
    if (body.indexOf(UChar('\\')) >= 0) {
        body = body.unescape();
        if (body.isBogus()) {
            fail(U_ERR_MALFORMED_SET, where);
            return;
        }
    }
    UnicodeString prop, value;
    if (isName) {
        prop = UnicodeString(u"na");
        value = body;
    } else {
        int32_t eq = -1;
        for (int32_t i = 0; i < body.length(); ++i) {
            UChar u = body.charAt(i);
            if (u == '=' || u == 0x2260) {
                eq = i;
                if (u == 0x2260) negate = !negate;
                break;
            }
        }
        if (eq >= 0) {
            prop.setTo(body, 0, eq);
            value.setTo(body, eq + 1);
        } else {
            prop = body;
        }
    }
    UErrorCode status = U_OK;
    set.applyPropertyAlias(prop, value, status);
    if (U_FAILURE(status)) {
        fail(status, where);
        return;
    }
    if (caseOptions()) set.closeOver(caseAttribute());
    if (negate) {
        set.complement();
        set.removeAllStrings();
    }
    pat.append(t, start, end - start);
    advance(end - start);
}

UnicodeString SetPatternParser::readReference(int32_t& pos) {
    ParsePosition pp(pos);
    UnicodeString name = symbols_->parseReference(pattern_, pp, pattern_.length());
    // A table that claims a name must also have moved past it, inside the pattern.
    if (name.isEmpty() || pp.getIndex() <= pos || pp.getIndex() > pattern_.length()) {
        return UnicodeString();
    }
    pos = pp.getIndex();
    return name;
}

// ---- UnicodeSet entry points ------------------------------------------------------------------

UBool UnicodeSet::resemblesPattern(const UnicodeString& pattern, int32_t pos) {
    if (pos < 0 || pos + 1 >= pattern.length()) return FALSE;
    UChar a = pattern.charAt(pos), b = pattern.charAt(pos + 1);
    return a == '[' || (a == '\\' && (b == 'p' || b == 'P' || b == 'N'));
}

UnicodeSet& UnicodeSet::applyPatternInternal(const UnicodeString& pattern, int32_t& index,
                                             int32_t& errorIndex, uint32_t options,
                                             const SymbolTable* symbols, UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (isFrozen()) {
        status = U_ERR_NO_WRITE_PERMISSION;
        return *this;
    }
    if (pattern.isBogus() || index < 0 || index > pattern.length()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        errorIndex = index;
        return *this;
    }
    UnicodeSet result;
    SetPatternParser parser(pattern, options, symbols, status);
    int32_t at = index;
    if (!parser.parse(result, at, errorIndex)) return *this;
    // Only a complete success replaces the contents.
    swapList(result);
    index = at;
    return *this;
}

UnicodeSet::UnicodeSet(const UnicodeString& pattern, ParsePosition& pos, uint32_t options,
                       const SymbolTable* symbols, UErrorCode& status) {
    init();
    applyPattern(pattern, pos, options, symbols, status);
}

UnicodeSet& UnicodeSet::applyPattern(const UnicodeString& pattern, ParsePosition& pos,
                                     uint32_t options, const SymbolTable* symbols,
                                     UErrorCode& status) {
    int32_t index = pos.getIndex(), errorIndex = -1;
    applyPatternInternal(pattern, index, errorIndex, options, symbols, status);
    if (U_SUCCESS(status)) {
        pos.setIndex(index);
    } else if (errorIndex >= 0) {
        pos.setErrorIndex(errorIndex);
    }
    return *this;
}

UnicodeSet& UnicodeSet::applyPattern(const UnicodeString& pattern, UErrorCode& status) {
    return applyPattern(pattern, 0, nullptr, status);
}

UnicodeSet& UnicodeSet::applyPattern(const UnicodeString& pattern, uint32_t options,
                                     const SymbolTable* symbols, UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (isFrozen()) {
        status = U_ERR_NO_WRITE_PERMISSION;
        return *this;
    }
    UnicodeSet result;
    int32_t index = 0, errorIndex = -1;
    result.applyPatternInternal(pattern, index, errorIndex, options, symbols, status);
    if (U_FAILURE(status)) return *this;
    if ((options & USET_IGNORE_SPACE) != 0) ORV_Utility::skipWhitespace(pattern, index, TRUE);
    if (index != pattern.length()) {
        status = U_ERR_MALFORMED_SET;  // text after the set
        return *this;
    }
    swapList(result);
    return *this;
}

ORV_NAMESPACE_END
