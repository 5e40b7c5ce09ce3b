// Services: locale keys and their fallback chains, registration and lookup with fallback (to
// the default locale and the root), kinds and exact registrations, unregistration, the result
// cache and its invalidation, visible IDs and their enumeration, display names, listeners,
// factories that pass requests on or change the registry while they work, the resource-bundle
// factory over a test package, and concurrent lookups during registration changes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "locutil.h"
#include "resbund.h"
#include "servloc.h"
#include "ucln.h"
#include "uhash.h"
#include "uvector.h"

using orv::Locale;
using orv::LocaleKey;
using orv::LocaleKeyFactory;
using orv::LocaleUtility;
using orv::ORVLocaleService;
using orv::ORVResourceBundleFactory;
using orv::ORVService;
using orv::ORVServiceFactory;
using orv::ORVServiceKey;
using orv::SimpleLocaleKeyFactory;
using orv::StringEnumeration;
using orv::UnicodeString;
using orv::UObject;
using orv::UVector;
using orv::URegistryKey;

namespace {

// Test classes need a class identity of their own.
#define TEST_RTTI                                                  \
    orv::UClassID getDynamicClassID() const override {             \
        static char id = 0;                                        \
        return &id;                                                \
    }

// Gives a bogus string a visible form of its own, so that expectations can tell it from an empty
// one, which is the name of the root locale.
std::string str(const UnicodeString& s) {
    if (s.isBogus()) return "<bogus>";
    std::string out;
    return s.toUTF8String(out);
}

UnicodeString u(const char* s) { return UnicodeString(s); }

// Objects of the test services are UnicodeStrings naming where they came from.
class StringService : public ORVLocaleService {
public:
    // The name only labels the service; the tests build many instances with the same one.
    StringService() : ORVLocaleService(u("Test")) {}
    TEST_RTTI
    UObject* cloneInstance(const UObject* instance) const override {
        // The count is atomic and mutable because this method is const and the thread test reaches
        // it from several threads at once.
        clones.fetch_add(1);
        return static_cast<const UnicodeString*>(instance)->clone();
    }
    // Returns the text of the object found, or "-" when there is none. When actual is given, it
    // receives the name of the locale that answered, "-" for no object, or "(unknown)" when an
    // object came back without a locale. The root shows up there as an empty name.
    std::string lookup(const char* locale, int32_t kind = LocaleKey::KIND_ANY, std::string* actual = nullptr) const {
        UErrorCode status = U_OK;
        Locale found;
        UObject* obj = get(Locale(locale), kind, actual != nullptr ? &found : nullptr, status);
        EXPECT_TRUE(U_SUCCESS(status)) << locale << ": " << u_errorName(status);
        if (actual != nullptr) *actual = obj == nullptr ? "-" : found.isBogus() ? "(unknown)" : found.getName();
        std::string result = obj != nullptr ? str(*static_cast<UnicodeString*>(obj)) : "-";
        // The object belongs to the caller, so it is freed once its text has been copied; deleting
        // null is harmless.
        delete obj;
        return result;
    }
    // Registers a string under a locale and returns the key that unregister needs later. The
    // service takes over the new string, so it is not deleted here, not even after a failure.
    URegistryKey add(const char* text, const char* locale, int32_t kind = LocaleKey::KIND_ANY,
                     int32_t coverage = LocaleKeyFactory::VISIBLE) {
        UErrorCode status = U_OK;
        URegistryKey key = registerInstance(new UnicodeString(text), Locale(locale), kind, coverage, status);
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        return key;
    }
    std::vector<std::string> visible(const char* match = nullptr) const {
        UErrorCode status = U_OK;
        UVector ids(status);
        UnicodeString m = match != nullptr ? u(match) : UnicodeString();
        // A null match asks for all visible IDs; otherwise only those that have the match on their
        // fallback chain are listed.
        getVisibleIDs(ids, match != nullptr ? &m : nullptr, status);
        EXPECT_TRUE(U_SUCCESS(status));
        std::vector<std::string> out;
        for (int32_t i = 0; i < ids.size(); ++i) out.push_back(str(*static_cast<UnicodeString*>(ids.elementAt(i))));
        return out;
    }
    mutable std::atomic<int> clones{0};
};

// A service with a last resort, as the collator and number-format services have.
class DefaultingService : public StringService {
protected:
    // Reached only after the whole fallback chain found nothing, so an object from a registered
    // factory takes precedence. Setting the actual ID is what lets the caller learn a locale; a
    // handler that skips it leaves the locale bogus.
    UObject* handleDefault(const ORVServiceKey& key, UnicodeString* actualIDReturn, UErrorCode& status) const override {
        if (U_FAILURE(status)) return nullptr;
        UnicodeString id;
        // The canonical ID is that of the original request, so the text says "fr_CA" even though
        // the key has fallen back to the root by now.
        key.canonicalID(id);
        if (actualIDReturn != nullptr) *actualIDReturn = id;
        return new UnicodeString(u("made for ") + id);
    }
};

// Serves a fixed set of IDs, counting the objects it is asked for.
class CountingFactory : public LocaleKeyFactory {
public:
    // Builds the table of supported IDs once. The factory's own address serves as the value of
    // each entry, since a lookup only needs something that is not null to tell that an ID is
    // present.
    explicit CountingFactory(std::vector<const char*> ids, int32_t coverage = VISIBLE) : LocaleKeyFactory(coverage) {
        UErrorCode status = U_OK;
        table_ = uhash_open(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, &status);
        // The keys are allocated for the table, so it must free them on close; the values are not
        // owned.
        uhash_setKeyDeleter(table_, uhash_deleteUnicodeString);
        for (const char* id : ids) uhash_put(table_, new UnicodeString(id), this, &status);
    }
    ~CountingFactory() override { uhash_close(table_); }
    TEST_RTTI
    const UHashtable* getSupportedIDs(UErrorCode& status) const override {
        return U_SUCCESS(status) ? table_ : nullptr;
    }
    // Counts calls of handleCreate, which lets the tests tell an object made afresh from one
    // copied out of the cache.
    mutable std::atomic<int> made{0};

protected:
    // The locale is the step of the chain at which the factory matched, not the one requested: a
    // lookup of de_CH that reaches "de" yields "counted de".
    UObject* handleCreate(const Locale& locale, int32_t, const ORVService*, UErrorCode&) const override {
        made.fetch_add(1);
        return new UnicodeString(u("counted ") + UnicodeString(locale.getName()));
    }

private:
    UHashtable* table_ = nullptr;
};

// Keeps the default locale for the lifetime of the object.
class DefaultLocale {
public:
    // The old default is copied before setDefault runs. Objects of this class may be nested,
    // because each one puts back what it found when its scope ends.
    explicit DefaultLocale(const char* id) : old_(Locale::getDefault()) {
        UErrorCode status = U_OK;
        Locale::setDefault(Locale(id), status);
    }
    ~DefaultLocale() {
        UErrorCode status = U_OK;
        Locale::setDefault(old_, status);
    }

private:
    Locale old_;
};

// Records the current ID first and falls back afterwards, so the starting ID is included. The key
// is used up when this returns, and callers rely on that to test the exhausted state.
std::vector<std::string> chain(LocaleKey& key) {
    std::vector<std::string> out;
    UnicodeString id;
    do {
        out.push_back(str(key.currentID(id)));
    } while (key.fallback());
    return out;
}

// ---- keys ----

TEST(LocaleKeyTest, FallbackChains) {
    const struct {
        const char* primary;
        const char* fallback;  // null: none
        // Keywords go first, then the subtags from the right, then the same for the fallback
        // locale, and the root comes last. A request for the root itself has just that one step
        // and ignores the fallback.
        std::vector<std::string> steps;
    } cases[] = {
        {"de_CH", nullptr, {"de_CH", "de", ""}},
        {"DE-ch", nullptr, {"de_CH", "de", ""}},
        {"de_CH", "en_US", {"de_CH", "de", "en_US", "en", ""}},
        {"de_CH", "de", {"de_CH", "de", ""}},  // a fallback on the chain anyway is not repeated
        {"de_CH", "", {"de_CH", "de", ""}},
        {"en_US_POSIX", "fr", {"en_US_POSIX", "en_US", "en", "fr", ""}},
        {"zh_Hant_TW", nullptr, {"zh_Hant_TW", "zh_Hant", "zh", ""}},
        {"de_CH@collation=phonebook", nullptr, {"de_CH@collation=phonebook", "de_CH", "de", ""}},
        {"@calendar=buddhist", "th", {"@calendar=buddhist", "th", ""}},
        {"root", "fr", {"", }},
        {"", "fr", {""}},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        UnicodeString primary(c.primary), fallback(c.fallback != nullptr ? c.fallback : "");
        LocaleKey* key = LocaleKey::createWithCanonicalFallback(&primary, c.fallback != nullptr ? &fallback : nullptr,
                                                                status);
        ASSERT_TRUE(U_SUCCESS(status) && key != nullptr) << c.primary;
        EXPECT_EQ(chain(*key), c.steps) << c.primary << " / " << (c.fallback ? c.fallback : "(none)");
        UnicodeString id;
        // The walk in chain() has gone past the root, so there is no current ID or locale left.
        EXPECT_TRUE(key->currentID(id).isBogus());
        EXPECT_FALSE(key->fallback()) << "an exhausted key stays exhausted";
        Locale current;
        EXPECT_TRUE(key->currentLocale(current).isBogus());
        // getID keeps the text as it was passed in, "DE-ch" for example, while the chain uses the
        // canonical "de_CH".
        EXPECT_STREQ(key->getID() == primary ? "ok" : "changed", "ok");
        delete key;
    }
}

TEST(LocaleKeyTest, DescriptorsLocalesAndErrors) {
    UErrorCode status = U_OK;
    UnicodeString id("de-ch");
    LocaleKey* key = LocaleKey::createWithCanonicalFallback(&id, nullptr, 7, status);
    ASSERT_NE(key, nullptr);
    UnicodeString s;
    EXPECT_EQ(str(key->prefix(s)), "7");
    // A descriptor is the kind, a slash and the current ID. Registrations for different kinds of
    // one locale therefore stay apart.
    EXPECT_EQ(str(key->currentDescriptor(s)), "7/de_CH");
    EXPECT_EQ(str(key->canonicalID(s)), "de_CH");
    EXPECT_EQ(key->kind(), 7);
    Locale loc;
    EXPECT_STREQ(key->canonicalLocale(loc).getName(), "de_CH");
    key->fallback();
    EXPECT_STREQ(key->currentLocale(loc).getName(), "de");
    // Falling back changes only the ID part; the kind stays in front.
    EXPECT_EQ(str(key->currentDescriptor(s)), "7/de");
    EXPECT_TRUE(key->isFallbackOf(u("de_CH_X")));
    EXPECT_TRUE(key->isFallbackOf(u("de_CH")));
    // The relation is judged from the canonical ID, not from the current step. The key stands at
    // "de" by now, yet "de" is refused, because de_CH is no parent of de.
    EXPECT_FALSE(key->isFallbackOf(u("de")));
    delete key;

    LocaleKey* any = LocaleKey::createWithCanonicalFallback(&id, nullptr, status);
    // KIND_ANY has an empty prefix, but the slash remains.
    EXPECT_EQ(str(any->currentDescriptor(s)), "/de_CH");
    delete any;
    LocaleKey* negative = LocaleKey::createWithCanonicalFallback(&id, nullptr, -12, status);
    EXPECT_EQ(str(negative->prefix(s)), "-12");
    delete negative;

    // A missing ID yields no key and no error, unlike a malformed one, which is an illegal
    // argument.
    EXPECT_EQ(LocaleKey::createWithCanonicalFallback(nullptr, nullptr, status), nullptr);
    EXPECT_EQ(status, U_OK);
    // A character that is not allowed, a space, and a keyword without a value.
    const char* bad[] = {"a!b", "x y", "de@x"};
    for (const char* b : bad) {
        UErrorCode st = U_OK;
        UnicodeString badID(b);
        EXPECT_EQ(LocaleKey::createWithCanonicalFallback(&badID, nullptr, st), nullptr) << b;
        EXPECT_EQ(st, U_ERR_ILLEGAL_ARGUMENT) << b;
    }
    UnicodeString nonASCII(u"d\u00E9");
    status = U_OK;
    EXPECT_EQ(LocaleKey::createWithCanonicalFallback(&nonASCII, nullptr, status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // A failure that is already set on entry prevents the work and is passed on unchanged.
    status = U_ERR_PARSE;
    EXPECT_EQ(LocaleKey::createWithCanonicalFallback(&id, nullptr, status), nullptr);
    EXPECT_EQ(status, U_ERR_PARSE);
}

TEST(LocaleKeyTest, PlainKeysAndDescriptors) {
    ORVServiceKey key(u("abc"));
    UnicodeString s;
    EXPECT_EQ(str(key.currentDescriptor(s)), "/abc");
    // A plain key knows nothing of locales: it has a single step, and it is a fallback only of an
    // identical ID.
    EXPECT_FALSE(key.fallback());
    EXPECT_TRUE(key.isFallbackOf(u("abc")));
    EXPECT_FALSE(key.isFallbackOf(u("abcd")));
    const struct {
        const char* descriptor;
        const char* prefix;
        const char* suffix;
    } cases[] = {{"3/de_CH", "3", "de_CH"}, {"/de", "", "de"}, {"de", "de", "de"}, {"a/b/c", "a", "b/c"}};
    // The split is at the first slash, so "a/b/c" gives "a" and "b/c". Without a slash both calls
    // return the whole text. Each call gets a string of its own, so neither result can depend on
    // the other.
    for (const auto& c : cases) {
        UnicodeString p(c.descriptor), q(c.descriptor);
        EXPECT_EQ(str(ORVServiceKey::parsePrefix(p)), c.prefix) << c.descriptor;
        EXPECT_EQ(str(ORVServiceKey::parseSuffix(q)), c.suffix) << c.descriptor;
    }
}

TEST(LocaleUtilityTest, NamesAndFallbackRelation) {
    const struct {
        const char* id;
        // Case and separators are normalised, keyword names are put in lower case, and "root"
        // becomes the empty name.
        const char* canonical;  // null: bogus
    } names[] = {{"DE-ch", "de_CH"}, {"root", ""}, {"", ""}, {"sr-latn", "sr_Latn"},
                 {"de_CH@Collation=phonebook", "de_CH@collation=phonebook"}, {"a!b", nullptr}};
    for (const auto& n : names) {
        UnicodeString in(n.id), out;
        LocaleUtility::canonicalLocaleString(&in, out);
        EXPECT_EQ(str(out), n.canonical != nullptr ? n.canonical : "<bogus>") << n.id;
    }
    UnicodeString out;
    EXPECT_TRUE(LocaleUtility::canonicalLocaleString(nullptr, out).isBogus());
    EXPECT_EQ(str(LocaleUtility::initNameFromLocale(Locale::getRoot(), out)), "");
    Locale loc;
    EXPECT_STREQ(LocaleUtility::initLocaleFromName(u(""), loc).getName(), "");
    // Letters outside ASCII cannot occur in a locale ID, so the result is bogus.
    EXPECT_TRUE(LocaleUtility::initLocaleFromName(u(u8"fr\u00E9"), loc).isBogus());

    const struct {
        const char* root;
        const char* child;
        // A common beginning is not enough: the child must go on with a separator or end there, so
        // "de" is related to "de_CH" but not to "dex". The empty root is a fallback of any locale.
        bool expected;
    } relations[] = {{"de", "de_CH", true}, {"de", "de", true},  {"de", "dex", false}, {"de_CH", "de", false},
                     {"", "fr", true},      {"de_CH", "de_CH@x=y", true}, {"de", "", false}};
    for (const auto& r : relations) {
        EXPECT_EQ(bool(LocaleUtility::isFallbackOf(u(r.root), u(r.child))), r.expected) << r.root << " " << r.child;
    }
}

// ---- registration and lookup ----

TEST(LocaleServiceTest, FallbackToParentsDefaultLocaleAndRoot) {
    // Pins the default locale, since lookups fall back through it and the results would otherwise
    // depend on the host.
    DefaultLocale english("en_US");
    StringService service;
    EXPECT_EQ(service.lookup("de_CH"), "-") << "nothing registered, no default";
    service.add("German", "de");
    service.add("English", "en");
    service.add("Swiss", "de_CH");
    const struct {
        const char* request;
        const char* object;
        // A request for fr_FR walks fr_FR, fr, en_US and en, where the English object is
        // registered.
        const char* actual;
    } cases[] = {
        {"de_CH", "Swiss", "de_CH"},
        {"de_AT", "German", "de"},
        {"de_CH@collation=phonebook", "Swiss", "de_CH"},
        {"de", "German", "de"},
        {"fr_FR", "English", "en"},  // through the default locale en_US
        {"en_GB", "English", "en"},
    };
    for (const auto& c : cases) {
        std::string actual;
        EXPECT_EQ(service.lookup(c.request, LocaleKey::KIND_ANY, &actual), c.object) << c.request;
        EXPECT_EQ(actual, c.actual) << c.request;
    }
    // The root comes after the default locale on the chain, so this object shows only when the
    // default does not lead to a registration.
    service.add("Root", "root");
    {
        DefaultLocale japanese("ja_JP");  // the cache must not answer with the old default's result
        std::string actual;
        // With ja_JP as default the chain is fr_FR, fr, ja_JP, ja and the root, and only the last
        // of these has an object.
        EXPECT_EQ(service.lookup("fr_FR", LocaleKey::KIND_ANY, &actual), "Root");
        EXPECT_EQ(actual, "");
    }
    // The former default is back, so "en" is found before the root again.
    EXPECT_EQ(service.lookup("fr_FR"), "English");
}

TEST(LocaleServiceTest, KindsExactRegistrationsAndOrder) {
    DefaultLocale english("en_US");
    StringService service;
    service.add("de any", "de");
    service.add("de style 2", "de", 2);
    service.add("de_CH exact", "de_CH", LocaleKey::KIND_ANY, LocaleKeyFactory::EXACT_ID);
    const struct {
        const char* request;
        int32_t kind;
        // A registration for KIND_ANY also serves requests for a specific kind, such as 3, but a
        // newer one for exactly that kind comes first. The exact registration answers only a
        // request for de_CH itself, so de_CH_X passes over it and ends at "de".
        const char* object;
    } cases[] = {
        {"de", 2, "de style 2"}, {"de_AT", 2, "de style 2"}, {"de", 3, "de any"}, {"de", LocaleKey::KIND_ANY, "de any"},
        {"de_CH", 5, "de_CH exact"}, {"de_CH_X", LocaleKey::KIND_ANY, "de any"},  // no exact match by fallback
    };
    for (const auto& c : cases) EXPECT_EQ(service.lookup(c.request, c.kind), c.object) << c.request << " " << c.kind;

    URegistryKey newer = service.add("de newer", "de");
    // The newest registration for the same locale is asked first; the older one is merely covered
    // and answers again once the newer is removed.
    EXPECT_EQ(service.lookup("de_AT"), "de newer");
    UErrorCode status = U_OK;
    EXPECT_TRUE(service.unregister(newer, status));
    EXPECT_EQ(service.lookup("de_AT"), "de any");
    EXPECT_EQ(service.countFactories(), 3);
    EXPECT_FALSE(service.isDefault());
}

TEST(LocaleServiceTest, UnregisterAndReset) {
    StringService service;
    UErrorCode status = U_OK;
    EXPECT_FALSE(service.unregister(nullptr, status));
    int notAKey = 0;
    // A pointer that is no key is simply not found: the result is false and the status stays a
    // success.
    EXPECT_FALSE(service.unregister(&notAKey, status)) << "no registrations at all";
    EXPECT_EQ(status, U_OK);
    URegistryKey key = service.add("German", "de");
    EXPECT_FALSE(service.unregister(&notAKey, status));
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(service.lookup("de"), "German");
    EXPECT_TRUE(service.unregister(key, status));
    EXPECT_FALSE(service.unregister(key, status)) << "a key is gone once unregistered";
    EXPECT_EQ(service.lookup("de"), "-");
    // A service without registrations counts as being in its default state.
    EXPECT_TRUE(service.isDefault());

    key = service.add("German", "de");
    status = U_ERR_INVALID_STATE;
    // The failed status blocks the removal, so the object is still registered until reset() below
    // drops it.
    EXPECT_FALSE(service.unregister(key, status)) << "entered with a failure";
    EXPECT_EQ(status, U_ERR_INVALID_STATE);
    service.reset();
    EXPECT_EQ(service.countFactories(), 0);
    status = U_OK;
    // A key from before the reset no longer refers to a registration.
    EXPECT_FALSE(service.unregister(key, status));
}

TEST(LocaleServiceTest, ArgumentAndStatusRules) {
    StringService service;
    const struct {
        UObject* obj;
        Locale locale;
        // The status on entry and the one expected afterwards. A success turns into an error for
        // bad arguments, while an earlier failure is kept as it is.
        UErrorCode in;
        UErrorCode out;
    } registrations[] = {
        {nullptr, Locale("de"), U_OK, U_ERR_ILLEGAL_ARGUMENT},
        {new UnicodeString("x"), Locale::createFromName("a!b"), U_OK, U_ERR_ILLEGAL_ARGUMENT},
        {new UnicodeString("x"), Locale("de"), U_ERR_PARSE, U_ERR_PARSE},  // adopted and deleted all the same
    };
    for (const auto& r : registrations) {
        UErrorCode status = r.in;
        EXPECT_EQ(service.registerInstance(r.obj, r.locale, status), nullptr);
        EXPECT_EQ(status, r.out);
    }
    UErrorCode status = U_OK;
    EXPECT_EQ(service.registerFactory(nullptr, status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // This overload takes the locale as text and has to reject a malformed ID just as the one
    // taking a Locale does.
    EXPECT_EQ(service.registerInstance(new UnicodeString("x"), u("a!b"), status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    service.add("German", "de");
    status = U_OK;
    EXPECT_EQ(service.get(Locale::createFromName("a!b"), status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_ERR_PARSE;
    EXPECT_EQ(service.get(Locale("de"), status), nullptr);
    EXPECT_EQ(status, U_ERR_PARSE);
    // Only the German object counts: none of the refused calls left a registration behind.
    EXPECT_EQ(service.countFactories(), 1);

    // The string form goes through createKey, so it is normalised too.
    status = U_OK;
    UnicodeString actual;
    // The qualified name is needed because the get overloads of the locale service hide those of
    // the base class.
    UObject* obj = service.ORVService::get(u("DE-at"), &actual, status);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(str(*static_cast<UnicodeString*>(obj)), "German");
    EXPECT_EQ(str(actual), "de");
    delete obj;
}

class SilentDefaultService : public StringService {
protected:
    UObject* handleDefault(const ORVServiceKey&, UnicodeString*, UErrorCode&) const override {
        // Leaves the actual ID unset on purpose, so that the caller's locale has to come back
        // bogus.
        return new UnicodeString("fallback");
    }
};

TEST(LocaleServiceTest, DefaultHandlerWhenNothingServes) {
    SilentDefaultService silent;
    std::string unknown;
    EXPECT_EQ(silent.lookup("fr", LocaleKey::KIND_ANY, &unknown), "fallback");
    EXPECT_EQ(unknown, "(unknown)");

    DefaultingService service;
    std::string actual;
    EXPECT_EQ(service.lookup("fr_CA", LocaleKey::KIND_ANY, &actual), "made for fr_CA") << "no factories at all";
    EXPECT_EQ(actual, "fr_CA");
    service.add("German", "de");
    EXPECT_EQ(service.lookup("de_CH"), "German");
    // The German registration does not lie on the chain of fr_CA, so the default handler is still
    // the one to answer.
    EXPECT_EQ(service.lookup("fr_CA"), "made for fr_CA");
}

// ---- the cache ----

TEST(LocaleServiceTest, CacheServesCopiesAndIsInvalidatedByRegistration) {
    DefaultLocale english("en_US");
    StringService service;
    // The service owns the factory once it is registered; the pointer is kept only to read the
    // counter.
    CountingFactory* counting = new CountingFactory({"de", "fr"});
    UErrorCode status = U_OK;
    service.registerFactory(counting, status);

    // The factory has no de_CH, so the object is made at the "de" step and then cached for the
    // request.
    EXPECT_EQ(service.lookup("de_CH"), "counted de");
    EXPECT_EQ(counting->made.load(), 1);
    UObject* first = service.get(Locale("de_CH"), status);
    UObject* second = service.get(Locale("de_CH"), status);
    EXPECT_EQ(counting->made.load(), 1) << "later lookups are served from the cache";
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // Two separate objects are needed here, because each caller deletes its own and may change it,
    // as the next step does.
    EXPECT_NE(first, second);
    static_cast<UnicodeString*>(first)->append(UnicodeString(" changed"));
    EXPECT_EQ(str(*static_cast<UnicodeString*>(second)), "counted de") << "each caller gets its own copy";
    delete first;
    delete second;
    EXPECT_EQ(service.lookup("de_CH"), "counted de");

    service.add("Swiss", "de_CH");
    EXPECT_EQ(service.lookup("de_CH"), "Swiss") << "a registration empties the cache";
    EXPECT_EQ(service.lookup("de_AT"), "counted de");
    // One object from before the registration and one for de_AT. The Swiss lookup added none, as
    // the newer registration answered at its first step.
    EXPECT_EQ(counting->made.load(), 2);
}

// A factory that registers another object while a lookup is running: what that lookup found
// must not be cached, since the registration may change the answer.
class RegisteringFactory : public CountingFactory {
public:
    explicit RegisteringFactory(StringService* service) : CountingFactory({"de"}), service_(service) {}

protected:
    UObject* handleCreate(const Locale& locale, int32_t kind, const ORVService* s, UErrorCode& status) const override {
        // The exchange lets only the first call register, so repeated creates do not keep adding
        // objects. The registration happens inside a lookup, so the service must not hold a lock
        // here that add() needs.
        if (!registered_.exchange(true)) service_->add("Austrian", "de_AT");
        return CountingFactory::handleCreate(locale, kind, s, status);
    }

private:
    StringService* service_;
    mutable std::atomic<bool> registered_{false};
};

TEST(LocaleServiceTest, ResultsOfLookupsOverlappingARegistrationAreNotCached) {
    StringService service;
    RegisteringFactory* factory = new RegisteringFactory(&service);
    UErrorCode status = U_OK;
    service.registerFactory(factory, status);
    // The lookup had already passed the de_AT step when the Austrian object was added, so it
    // finishes with the object for "de".
    EXPECT_EQ(service.lookup("de_AT"), "counted de");
    // Had the first answer been cached, it would come back here and hide the new registration.
    EXPECT_EQ(service.lookup("de_AT"), "Austrian");
    EXPECT_EQ(factory->made.load(), 1);
}

// Unregisters itself from inside create: the lookup must finish with the factory alive.
class SelfRemovingFactory : public CountingFactory {
public:
    SelfRemovingFactory(ORVService* service) : CountingFactory({"it"}), service_(service) {}

protected:
    UObject* handleCreate(const Locale& locale, int32_t kind, const ORVService* s, UErrorCode& status) const override {
        UErrorCode local = U_OK;
        // The address of the factory is also its registry key, so it can name itself without
        // having kept what registerFactory returned.
        EXPECT_TRUE(service_->unregister(this, local));
        // This still uses members of the factory after its removal, which works only if the
        // running lookup keeps the factory alive.
        return CountingFactory::handleCreate(locale, kind, s, status);
    }

private:
    ORVService* service_;
};

TEST(LocaleServiceTest, FactoryRemovedDuringItsOwnCreate) {
    StringService service;
    UErrorCode status = U_OK;
    service.registerFactory(new SelfRemovingFactory(&service), status);
    EXPECT_EQ(service.lookup("it_IT"), "counted it");
    EXPECT_EQ(service.countFactories(), 0);
    // The service has no other factory and no default handler, so nothing is left to answer.
    EXPECT_EQ(service.lookup("it_IT"), "-");
}

// Declines every second request and hands it to the factories behind it.
class PassingFactory : public CountingFactory {
public:
    PassingFactory() : CountingFactory({"de", "fr"}) {}
    // Works on the key rather than in handleCreate, because passing a request on needs the key as
    // a whole. A request standing at "fr" goes to the other factories; anything else is handled as
    // usual.
    UObject* create(const ORVServiceKey& key, const ORVService* service, UErrorCode& status) const override {
        UnicodeString id;
        // Only the factories that come after this one are asked, so the request cannot come back
        // here and recurse without end.
        if (key.currentID(id) == u("fr")) return service->createFromFactoriesAfter(key, this, status);
        return CountingFactory::create(key, service, status);
    }
};

TEST(LocaleServiceTest, FactoryPassesARequestOn) {
    StringService service;
    // Registered first and therefore placed behind the passing factory, since newer registrations
    // are asked earlier.
    service.add("French", "fr");
    service.add("German", "de");
    UErrorCode status = U_OK;
    PassingFactory* passing = new PassingFactory();
    service.registerFactory(passing, status);
    // The key falls back from fr_CA to "fr", where the factory hands it on to the French object.
    EXPECT_EQ(service.lookup("fr_CA"), "French");
    EXPECT_EQ(service.lookup("de_CH"), "counted de");

    StringService other;
    ORVServiceKey key(u("fr"));
    // The position of the factory is the starting point of the search, so one that is not
    // registered with this service is an error rather than an empty result.
    EXPECT_EQ(other.createFromFactoriesAfter(key, passing, status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT) << "a factory of another service";
}

// ---- visible IDs, enumeration, display names ----

TEST(LocaleServiceTest, VisibleIDs) {
    StringService service;
    service.add("German", "de");
    service.add("French", "fr_FR");
    service.add("Hidden", "it", LocaleKey::KIND_ANY, LocaleKeyFactory::INVISIBLE);
    UErrorCode status = U_OK;
    service.registerFactory(new CountingFactory({"pt", "de_CH"}), status);
    // The list is sorted by ID and merges instances with the IDs of factories, whatever the order
    // of registration.
    EXPECT_EQ(service.visible(), (std::vector<std::string>{"de", "de_CH", "fr_FR", "pt"}));
    EXPECT_EQ(service.visible("de"), (std::vector<std::string>{"de", "de_CH"}));
    // The match itself need not be registered: "fr" is not, but it is a parent of fr_FR.
    EXPECT_EQ(service.visible("fr"), (std::vector<std::string>{"fr_FR"}));
    EXPECT_EQ(service.visible("de_CH_X"), (std::vector<std::string>{}));

    // A newer invisible registration hides an older visible one, until it goes away.
    URegistryKey hide = service.add("Hides", "pt", LocaleKey::KIND_ANY, LocaleKeyFactory::INVISIBLE);
    EXPECT_EQ(service.visible(), (std::vector<std::string>{"de", "de_CH", "fr_FR"}));
    // Coverage affects the listing only. The hidden object still answers lookups, ahead of the
    // older one.
    EXPECT_EQ(service.lookup("pt"), "Hides");
    service.unregister(hide, status);
    EXPECT_EQ(service.visible(), (std::vector<std::string>{"de", "de_CH", "fr_FR", "pt"}));
}

TEST(LocaleServiceTest, AvailableLocalesEnumeration) {
    StringService service;
    service.add("German", "de");
    service.add("Buddhist", "th@calendar=buddhist");
    StringEnumeration* e = service.getAvailableLocales();
    ASSERT_NE(e, nullptr);
    UErrorCode status = U_OK;
    EXPECT_EQ(e->count(status), 2);
    // A value that next() cannot return, so the check below proves that the length was written.
    int32_t length = -1;
    EXPECT_STREQ(e->next(&length, status), "de");
    EXPECT_EQ(length, 2);
    StringEnumeration* copy = e->clone();
    EXPECT_STREQ(e->next(&length, status), "th@calendar=buddhist") << "keyword IDs are not invariant text";
    // The end is no error: the result is null, the length 0 and the status still a success.
    EXPECT_EQ(e->next(&length, status), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(status, U_OK);
    ASSERT_NE(copy, nullptr);
    // The copy was taken after "de" had been returned, so it continues with the second ID even
    // though the original has since reached its end.
    const UnicodeString* s = copy->snext(status);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(str(*s), "th@calendar=buddhist") << "a clone keeps its position";
    delete copy;

    service.add("French", "fr");
    // reset() takes in the registration made just before; without it the enumeration would be out
    // of step with the service.
    e->reset(status);
    EXPECT_STREQ(e->next(nullptr, status), "de");
    service.add("Italian", "it");
    // An enumeration does not follow later changes by itself but reports them, so a caller cannot
    // mistake an outdated list for the current one.
    EXPECT_EQ(e->next(nullptr, status), nullptr);
    EXPECT_EQ(status, U_ERR_ENUM_OUT_OF_SYNC) << "the registry changed under the enumeration";
    status = U_OK;
    EXPECT_EQ(e->count(status), 0);
    EXPECT_EQ(status, U_ERR_ENUM_OUT_OF_SYNC);
    status = U_OK;
    e->reset(status);
    // The IDs are read anew and now number four: de, fr, it and th@calendar=buddhist.
    EXPECT_EQ(e->count(status), 4);
    EXPECT_EQ(status, U_OK);
    delete e;
}

// Puts both locales into the name, so that the expectations show which ID was chosen and which
// display locale arrived.
UnicodeString& testNamer(const Locale& locale, const Locale& displayLocale, UnicodeString& result) {
    result = UnicodeString(locale.getName()) + u(" in ") + UnicodeString(displayLocale.getName());
    return result;
}

TEST(LocaleServiceTest, DisplayNames) {
    StringService service;
    service.add("German", "de");
    service.add("Hidden", "it", LocaleKey::KIND_ANY, LocaleKeyFactory::INVISIBLE);
    UnicodeString name;
    const struct {
        const char* id;
        // Without a naming function the visible ID itself is the name. An ID that is invisible or
        // not registered has no name, which shows as bogus rather than empty.
        const char* withoutNamer;
        const char* withNamer;
    } cases[] = {
        {"de", "de", "de in fr"},
        {"de_CH", "de", "de in fr"},  // the first visible ID on the fallback chain
        {"it", "<bogus>", "<bogus>"},
        {"ja", "<bogus>", "<bogus>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str(service.getDisplayName(u(c.id), name, Locale("fr"))), c.withoutNamer) << c.id;
    }
    // The function is held statically, not in the service, so it has to be taken away again below
    // or later tests would see it.
    LocaleUtility::setDisplayNameFunction(testNamer);
    for (const auto& c : cases) {
        EXPECT_EQ(str(service.getDisplayName(u(c.id), name, Locale("fr"))), c.withNamer) << c.id;
    }
    LocaleUtility::setDisplayNameFunction(nullptr);
    // The root has an empty ID, so it is named "root" instead of getting an empty name.
    EXPECT_EQ(str(LocaleUtility::getDisplayName(Locale::getRoot(), Locale("fr"), name)), "root");
}

class CountingListener : public orv::ServiceListener {
public:
    void serviceChanged(const ORVService& service) const override { calls.fetch_add(1); }
    TEST_RTTI
    mutable std::atomic<int> calls{0};
};

TEST(LocaleServiceTest, ListenersHearOfEveryChange) {
    StringService service;
    CountingListener listener;
    UErrorCode status = U_OK;
    service.addListener(&listener, status);
    service.addListener(&listener, status);  // once is enough
    URegistryKey key = service.add("German", "de");
    service.add("French", "fr");
    service.unregister(key, status);
    service.unregister(key, status);  // not a change
    service.reset();
    // Two registrations, one removal and the reset. The second addListener does not double the
    // calls, and the failed removal causes none.
    EXPECT_EQ(listener.calls.load(), 4);
    service.removeListener(&listener);
    service.add("German", "de");
    // The registration after removeListener went unnoticed.
    EXPECT_EQ(listener.calls.load(), 4);
    service.addListener(nullptr, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// ---- the resource-bundle factory ----

class BundleService : public ORVLocaleService {
public:
    TEST_RTTI
    UObject* cloneInstance(const UObject* instance) const override {
        return static_cast<const orv::ResourceBundle*>(instance)->clone();
    }
};

class ResourceBundleFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = getenv("ORV_DATA_DIR");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        // The build directory is a string literal macro, joined to the rest of the path by the
        // compiler. The variable must be set before the cleanup, so that whatever is loaded next
        // comes from the test package.
        setenv("ORV_DATA_DIR", ORV_BUILD_DIR "/test-data/bundle", 1);
        // Drops state the library set up under the former directory. TearDown does the same after
        // restoring the variable, by which time the test's own services and bundles are gone.
        u_cleanup();
    }
    void TearDown() override {
        if (hadOld_) {
            setenv("ORV_DATA_DIR", old_.c_str(), 1);
        } else {
            unsetenv("ORV_DATA_DIR");
        }
        u_cleanup();
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

TEST_F(ResourceBundleFactoryTest, ServesTheInstalledLocales) {
    DefaultLocale english("en_US");
    BundleService service;
    UErrorCode status = U_OK;
    ORVResourceBundleFactory* factory = new ORVResourceBundleFactory("orvdt48l-test");
    service.registerFactory(factory, status);
    const UHashtable* supported = factory->getSupportedIDs(status);
    ASSERT_NE(supported, nullptr);
    EXPECT_EQ(uhash_count(supported), 8);
    // The same pointer means that the table is kept by the factory and not built for each call.
    EXPECT_EQ(factory->getSupportedIDs(status), supported) << "read once";

    UVector ids(status);
    service.getVisibleIDs(ids, status);
    std::vector<std::string> visible;
    for (int32_t i = 0; i < ids.size(); ++i) visible.push_back(str(*static_cast<UnicodeString*>(ids.elementAt(i))));
    // The IDs appear as they are listed in the package, so "he" and "iw" stay separate entries.
    EXPECT_EQ(visible, (std::vector<std::string>{"de", "de_CH", "en", "en_001", "en_GB", "he", "iw", "missing_XX"}));

    const struct {
        const char* request;
        const char* actual;
        const char* greeting;  // "" when the bundle has none
    } cases[] = {
        {"de_CH", "de_CH", "Grüezi"},
        {"de_AT", "de", "Hallo"},
        {"fr", "en", "Hi"},  // not installed: by the default locale
    };
    for (const auto& c : cases) {
        Locale actual;
        status = U_OK;
        UObject* obj = service.get(Locale(c.request), &actual, status);
        ASSERT_NE(obj, nullptr) << c.request << " " << u_errorName(status);
        EXPECT_STREQ(actual.getName(), c.actual) << c.request;
        orv::ResourceBundle* bundle = static_cast<orv::ResourceBundle*>(obj);
        // A status of its own keeps a missing string apart from a failed lookup.
        UErrorCode s = U_OK;
        EXPECT_EQ(str(bundle->getStringEx("greeting", s)), c.greeting) << c.request << " " << u_errorName(s);
        delete obj;
    }
}

TEST_F(ResourceBundleFactoryTest, PackageFailuresAreReportedAndNotKept) {
    const struct {
        ORVResourceBundleFactory* factory;
        // The first name is well formed but has no package, which is a missing resource. The other
        // two, one with a letter outside ASCII and one of 100 characters, are refused as
        // arguments.
        UErrorCode expected;
    } cases[] = {
        {new ORVResourceBundleFactory("orvdt48l-nonesuch"), U_ERR_MISSING_RESOURCE},
        {new ORVResourceBundleFactory(u("orvdt48l-t\u00E9st")), U_ERR_ILLEGAL_ARGUMENT},
        {new ORVResourceBundleFactory(std::string(100, 'x').c_str()), U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : cases) {
        BundleService service;
        UErrorCode status = U_OK;
        // Each factory passes to the service of its own round and dies with it, so c.factory must
        // not be used after the round ends.
        service.registerFactory(c.factory, status);
        // The error of the factory reaches the caller of get() instead of being turned into a
        // plain "not found".
        EXPECT_EQ(service.get(Locale("de"), status), nullptr);
        EXPECT_EQ(status, c.expected);
        status = U_OK;
        EXPECT_EQ(c.factory->getSupportedIDs(status), nullptr);
        EXPECT_EQ(status, c.expected) << "tried again, not remembered";
    }
}

TEST(ResourceBundleFactoryDefaultPackage, ListsTheInstalledLocales) {
    ORVResourceBundleFactory factory;
    UErrorCode status = U_OK;
    const UHashtable* supported = factory.getSupportedIDs(status);
    ASSERT_NE(supported, nullptr) << u_errorName(status);
    UEnumeration* names = ures_openAvailableLocales(nullptr, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    int32_t listedCount = 0;
    for (const char* name; (name = uenum_next(names, nullptr, &status)) != nullptr; ++listedCount) {
        UnicodeString listed(name), id;
        // The table is keyed by canonical IDs, so the listed name is converted before it is looked
        // up.
        LocaleUtility::canonicalLocaleString(&listed, id);
        EXPECT_NE(uhash_get(supported, &id), nullptr) << name;
    }
    // Each listed name was found above, so equal counts show that the table holds no additional
    // IDs.
    EXPECT_EQ(uhash_count(supported), listedCount);
    uenum_close(names);
    UnicodeString root(""), swiss("de_CH");
    EXPECT_EQ(uhash_get(supported, &root), nullptr) << "the root is not an installed locale";
    ASSERT_NE(uhash_get(supported, &swiss), nullptr);

    BundleService service;
    service.registerFactory(new ORVResourceBundleFactory(), status);
    Locale actual;
    // No bundle is installed for the variant, so the chain steps back to de_CH, and the service
    // and the bundle must agree on that.
    UObject* obj = service.get(Locale("de_CH_1996"), &actual, status);
    ASSERT_NE(obj, nullptr) << u_errorName(status);
    EXPECT_STREQ(actual.getName(), "de_CH");
    EXPECT_STREQ(static_cast<orv::ResourceBundle*>(obj)->getLocale().getName(), "de_CH");
    delete obj;
}

// ---- threads ----

TEST(LocaleServiceThreads, LookupsDuringRegistrationChanges) {
    DefaultLocale english("en_US");
    StringService service;
    service.add("German", "de");
    service.add("English", "en");
    UErrorCode status = U_OK;
    service.registerFactory(new CountingFactory({"fr", "it"}), status);

    std::atomic<bool> stop{false};
    // The threads only count mistakes, and the main thread checks the total after joining them.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    const char* requests[][2] = {{"de_CH", "German"}, {"fr_BE", "counted fr"}, {"it", "counted it"},
                                 {"pt", "English"},   {"en_GB", "English"}};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 400; ++i) {
                // The offset t makes the threads ask for different locales at the same moment,
                // which mixes cached and fresh lookups.
                const auto& r = requests[(i + t) % 5];
                if (service.lookup(r[0]) != r[1]) wrong.fetch_add(1);
                std::string ja = service.lookup("ja_JP");
                // Both answers are right: "Japanese" while the registration below is in place,
                // otherwise "English" by way of the default locale. Other text would mean that a
                // lookup saw a half-made change.
                if (ja != "Japanese" && ja != "English") wrong.fetch_add(1);
                if (i % 50 == 0) {
                    // Collecting the visible IDs is a reader as well, and it has to cope with
                    // registrations that come and go.
                    StringEnumeration* e = service.getAvailableLocales();
                    delete e;
                }
            }
        });
    }
    // Registrations come and go meanwhile, each emptying the cache.
    for (int i = 0; i < 200; ++i) {
        URegistryKey key = service.add("Japanese", "ja");
        // ja_JP_X is not on the chain of ja_JP, so this factory changes the registry without
        // changing an expected answer. With the instance and both removals, a round makes four
        // changes.
        URegistryKey factory = service.registerFactory(new CountingFactory({"ja_JP_X"}), status);
        UnicodeString name;
        service.getDisplayName(u("de"), name);
        service.unregister(factory, status);
        service.unregister(key, status);
    }
    // The threads refer to locals of this test, so they must be finished before the checks and
    // before the service is destroyed.
    for (auto& th : threads) th.join();
    stop = true;
    EXPECT_EQ(wrong.load(), 0);
    // The German and English objects and the first counting factory remain; the registrations of
    // the loop have all been undone.
    EXPECT_EQ(service.countFactories(), 3);
}

}  // namespace
