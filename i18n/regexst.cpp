// The process-wide regex sets; see regexst.h.
#include "regexst.h"

#include "ucln_in.h"
#include "umutex.h"

// Builds the process-wide character sets, each with a bit table for the code points below 0x100,
// and publishes them through one static pointer. The constructor fills an object completely or
// leaves its set pointers null and reports an error. initGlobals checks the pointer under the
// mutex, constructs with the mutex released, registers the clean-up callback, then takes the mutex
// again to publish its object or discard it. Clean-up deletes the object and clears the pointer,
// so a later initGlobals builds a new one.
ORV_NAMESPACE_BEGIN

RegexStaticSets* RegexStaticSets::gStaticSets = nullptr;

namespace {

UBool regex_cleanup() {
    delete RegexStaticSets::gStaticSets;
    RegexStaticSets::gStaticSets = nullptr;
    return true;
}

UnicodeSet* makeSet(const char* pattern, UErrorCode& status) {
    UnicodeSet* s = new UnicodeSet(UnicodeString(pattern), status);
    if (s == nullptr || U_FAILURE(status) || s->isBogus()) {
        delete s;
        if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return s;
}

}  // namespace

RegexStaticSets::RegexStaticSets(UErrorCode* status) {
    for (int i = 0; i < RX_SET_COUNT; ++i) {
        propertySets[i] = nullptr;
        propertySetTables[i].clear();
    }
    if (U_FAILURE(*status)) return;
    static const struct { int n; const char* pattern; } kSets[] = {
        {RX_SET_WORD, "[\\p{alphabetic}\\p{M}\\p{Nd}\\p{Pc}]"},
        {RX_SET_SPACE, "[\\p{WhiteSpace}]"},
        {RX_SET_GC_EXTEND, "[\\p{Grapheme_Extend}]"},
        {RX_SET_GC_CONTROL, "[[:Zl:][:Zp:][:Cc:][:Cf:]-[:Grapheme_Extend:]]"},
        {RX_SET_GC_L, "[\\p{Hangul_Syllable_Type=L}]"},
        {RX_SET_GC_V, "[\\p{Hangul_Syllable_Type=V}]"},
        {RX_SET_GC_T, "[\\p{Hangul_Syllable_Type=T}]"},
        {RX_SET_GC_LV, "[\\p{Hangul_Syllable_Type=LV}]"},
        {RX_SET_GC_LVT, "[\\p{Hangul_Syllable_Type=LVT}]"},
    };
    UErrorCode st = U_OK;
    // makeSet yields null once st holds a failure, so after the first bad pattern the remaining
    // entries stay null and one test after the loop is enough.
    for (const auto& k : kSets) propertySets[k.n] = makeSet(k.pattern, st);
    if (U_SUCCESS(st)) {
        UnicodeSet* normal = new UnicodeSet(0, 0x10FFFF);
        if (normal == nullptr) {
            st = U_ERR_MEMORY_ALLOCATION;
        } else {
            normal->remove(0xAC00, 0xD7A4);
            normal->removeAll(*propertySets[RX_SET_GC_CONTROL]);
            normal->removeAll(*propertySets[RX_SET_GC_L]);
            normal->removeAll(*propertySets[RX_SET_GC_V]);
            normal->removeAll(*propertySets[RX_SET_GC_T]);
            // Extending marks were not taken out, so the matcher treats one at the start of a
            // cluster like a normal character.
            propertySets[RX_SET_GC_NORMAL] = normal;
        }
    }
    if (U_FAILURE(st)) {
        for (UnicodeSet*& s : propertySets) {
            delete s;
            s = nullptr;
        }
        *status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    for (int i = 0; i < RX_SET_COUNT; ++i) {
        // Gaps in the numbering, such as 0, keep a null pointer and an empty table.
        if (propertySets[i] == nullptr) continue;
        propertySets[i]->compact();
        for (UChar32 c = 0; c < 0x100; ++c)
            if (propertySets[i]->contains(c)) propertySetTables[i].add(c);
        // Freezing comes last because compact() is a modification and a frozen set can no longer
        // be changed.
        propertySets[i]->freeze();
    }
}

RegexStaticSets::~RegexStaticSets() {
    for (UnicodeSet* s : propertySets) delete s;
}

void RegexStaticSets::initGlobals(UErrorCode* status) {
    if (U_FAILURE(*status)) return;
    {
        Mutex lock;
        if (gStaticSets != nullptr) return;
    }
    // Built outside the lock: the property data behind the set patterns is itself loaded
    // under the global mutex.
    RegexStaticSets* sets = new RegexStaticSets(status);
    if (sets == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    if (U_FAILURE(*status)) {
        delete sets;
        return;
    }
    // Registration takes the global mutex itself, so it happens before publication.
    ucln_i18n_registerCleanup(UCLN_I18N_REGEX, regex_cleanup);
    Mutex lock;
    if (gStaticSets == nullptr) {
        gStaticSets = sets;
    } else {
        delete sets;  // another thread won the race
    }
}

ORV_NAMESPACE_END
