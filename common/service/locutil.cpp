// Locale ID helpers of the services. The namer hook is an atomic pointer: it is set once by the
// layer that knows display names and read by any thread.
#include "locutil.h"

#include <string.h>

#include <atomic>

#include "charstr.h"

// Converts between service IDs held as UnicodeStrings and Locale objects, tests whether one ID is
// a truncation of another, and names locales for display. Text goes in through a check that each
// unit is ASCII and comes out by widening bytes; the root is the empty string on the UnicodeString
// side. The conversions turn a bogus ID or locale into a bogus result instead of an error code.
// The namer pointer is the only shared state.
ORV_NAMESPACE_BEGIN

namespace {

std::atomic<LocaleUtility::DisplayNameFunction*> gDisplayNameFunction{nullptr};

// The ID as chars, or false when it holds a unit that no locale ID has (non-ASCII or NUL).
bool narrowID(const UnicodeString& id, CharString& out) {
    if (id.isBogus()) return false;
    UErrorCode status = U_OK;
    for (int32_t i = 0; i < id.length(); ++i) {
        const UChar c = id.charAt(i);
        if (c == 0 || c > 0x7F) return false;
        out.append(char(c), status);
    }
    return U_SUCCESS(status);
}

void widenName(const char* name, UnicodeString& result) {
    result.remove();
    // The cast through uint8_t prevents sign extension: where char is signed, byte 0xE9 would
    // otherwise become U+FFE9 instead of U+00E9.
    for (const char* p = name; *p != 0; ++p) result.append(UChar(uint8_t(*p)));
}

bool isRootName(const char* name) { return name[0] == 0 || strcmp(name, "root") == 0; }

}  // namespace

UnicodeString& LocaleUtility::canonicalLocaleString(const UnicodeString* id, UnicodeString& result) {
    if (id == nullptr) {
        result.setToBogus();
        return result;
    }
    Locale locale;
    initLocaleFromName(*id, locale);
    return initNameFromLocale(locale, result);
}

Locale& LocaleUtility::initLocaleFromName(const UnicodeString& id, Locale& result) {
    CharString chars;
    if (!narrowID(id, chars)) {
        result.setToBogus();
        return result;
    }
    result = isRootName(chars.data()) ? Locale::getRoot() : Locale::createFromName(chars.data());
    return result;
}

UnicodeString& LocaleUtility::initNameFromLocale(const Locale& locale, UnicodeString& result) {
    if (locale.isBogus()) {
        result.setToBogus();
    } else if (isRootName(locale.getName())) {
        result.remove();
    } else {
        widenName(locale.getName(), result);
    }
    return result;
}

UBool LocaleUtility::isFallbackOf(const UnicodeString& root, const UnicodeString& child) {
    if (root.isBogus() || child.isBogus()) return FALSE;
    // The empty root needs its own answer: below, next would be the first unit of child, and the
    // "d" of "de" is not a separator.
    if (root.isEmpty()) return TRUE;
    if (!child.startsWith(root)) return FALSE;
    const UChar next = child.charAt(root.length());  // kInvalidUChar at the end
    return child.length() == root.length() || next == 0x5F || next == 0x40;
}

void LocaleUtility::setDisplayNameFunction(DisplayNameFunction* function) {
    gDisplayNameFunction.store(function, std::memory_order_release);
}

UnicodeString& LocaleUtility::getDisplayName(const Locale& locale, const Locale& displayLocale,
                                             UnicodeString& result) {
    if (locale.isBogus()) {
        result.setToBogus();
        return result;
    }
    // Loaded once, so that the null test and the call use the same pointer even when another
    // thread installs a namer in between. The acquire pairs with the release store in
    // setDisplayNameFunction.
    DisplayNameFunction* function = gDisplayNameFunction.load(std::memory_order_acquire);
    if (function != nullptr) return function(locale, displayLocale, result);
    widenName(isRootName(locale.getName()) ? "root" : locale.getName(), result);
    return result;
}

ORV_NAMESPACE_END
