// Set patterns over arbitrary text. The first byte picks the options and whether a symbol
// table with two variables takes part; the rest is the pattern in UTF-8. A pattern that
// parses must give a pattern (plain and escaped) that parses back to an equal set, a frozen
// copy must answer like the set, and span must stay inside the text. A failure must leave
// the set unchanged and report an error index inside the pattern.
// Limits: patterns above 2 KiB are skipped (case closure of huge sets is slow, not wrong).
#include <cstdlib>
#include <string>

#include "parsepos.h"
#include "symtable.h"
#include "uniset.h"

namespace {

void check(bool ok) {
    if (!ok) abort();
}

class Variables : public orv::SymbolTable {
public:
    Variables() : set_(0x61, 0x63), placeholder_(UChar(0xF000)), text_(u"x-z") {}
    const orv::UnicodeString* lookup(const orv::UnicodeString& s) const override {
        if (s == orv::UnicodeString(u"s")) return &placeholder_;
        if (s == orv::UnicodeString(u"t")) return &text_;
        return nullptr;
    }
    const orv::UnicodeFunctor* lookupMatcher(UChar32 ch) const override {
        return ch == 0xF000 ? &set_ : nullptr;
    }
    orv::UnicodeString parseReference(const orv::UnicodeString& text, orv::ParsePosition& pos,
                                      int32_t limit) const override {
        int32_t i = pos.getIndex(), start = i;
        while (i < limit && text.charAt(i) >= 'a' && text.charAt(i) <= 'z') ++i;
        pos.setIndex(i);
        return orv::UnicodeString(text, start, i - start);
    }

private:
    orv::UnicodeSet set_;
    orv::UnicodeString placeholder_, text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 2048) return 0;
    const uint32_t options = data[0] & 7;
    const bool withVariables = (data[0] & 8) != 0;
    Variables variables;
    const orv::SymbolTable* symbols = withVariables ? &variables : nullptr;
    orv::UnicodeString pattern(reinterpret_cast<const char*>(data + 1), int32_t(size - 1));

    orv::UnicodeSet set(0x30, 0x39);
    orv::ParsePosition pos(0);
    UErrorCode status = U_OK;
    set.applyPattern(pattern, pos, options, symbols, status);
    if (U_FAILURE(status)) {
        check(set == orv::UnicodeSet(0x30, 0x39));
        check(pos.getIndex() == 0);
        check(pos.getErrorIndex() >= 0 && pos.getErrorIndex() <= pattern.length());
        return 0;
    }
    check(pos.getIndex() > 0 && pos.getIndex() <= pattern.length());

    for (int escape = 0; escape < 2; ++escape) {
        orv::UnicodeString text;
        set.toPattern(text, UBool(escape));
        UErrorCode again = U_OK;
        orv::UnicodeSet back(text, again);
        check(U_SUCCESS(again) && back == set);
    }

    orv::UnicodeSet frozen(set);
    frozen.freeze();
    std::string utf8;
    pattern.toUTF8String(utf8);
    for (int32_t i = 0; i < pattern.length(); ++i) {
        UChar32 c = pattern.char32At(i);
        check(frozen.contains(c) == set.contains(c));
    }
    for (USetSpanCondition cond : {USET_SPAN_NOT_CONTAINED, USET_SPAN_CONTAINED, USET_SPAN_SIMPLE}) {
        int32_t n = pattern.length();
        int32_t a = set.span(pattern.getBuffer(), n, cond), b = set.spanBack(pattern.getBuffer(), n, cond);
        check(a >= 0 && a <= n && b >= 0 && b <= n);
        check(a == frozen.span(pattern.getBuffer(), n, cond));
        check(b == frozen.spanBack(pattern.getBuffer(), n, cond));
        int32_t m = int32_t(utf8.size());
        int32_t c = set.spanUTF8(utf8.data(), m, cond), d = set.spanBackUTF8(utf8.data(), m, cond);
        check(c >= 0 && c <= m && d >= 0 && d <= m);
        check(c == frozen.spanUTF8(utf8.data(), m, cond));
    }
    int32_t offset = 0;
    set.matches(pattern, offset, pattern.length(), TRUE);
    check(offset >= 0 && offset <= pattern.length());
    return 0;
}
