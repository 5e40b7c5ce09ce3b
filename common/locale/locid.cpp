// Locale objects. Every constructor funnels into init(): parse (or canonicalise) with LocaleID,
// then setFrom() copies the parts and composes the names.
#include "locid.h"

#include <string.h>

#include "loccanon.h"
#include "locparse.h"
#include "ustring.h"

// Keeps three views of one ID in step: the full name, the base name without keywords, and the
// language, script and country arrays with the variant's offset. Text is parsed into a LocaleID,
// from which setFrom replaces all of them together; operator= copies them from another object
// instead. Both release the old names through freeNames first, which relies on the two name
// pointers being consistent, so a failed allocation repoints its null pointer before setToBogus
// runs. A keyword change takes the same road again: parse the name, edit the LocaleID, rebuild.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(Locale)

Locale::Locale() : variantBegin_(0), fullName_(fullNameBuffer_), baseName_(fullNameBuffer_), bogus_(false) {
    language_[0] = script_[0] = country_[0] = fullNameBuffer_[0] = 0;
    *this = getDefault();
}

// Joins the parts into one ID text and lets init parse it, so the parts get the same checks as a
// whole ID.
Locale::Locale(const char* language, const char* country, const char* variant, const char* keywordsAndValues)
    : variantBegin_(0), fullName_(fullNameBuffer_), baseName_(fullNameBuffer_), bogus_(false) {
    language_[0] = script_[0] = country_[0] = fullNameBuffer_[0] = 0;
    // With keywords alone, the default locale is copied in first and its name then serves as the
    // text to which the keywords are added.
    if (language == nullptr && country == nullptr && variant == nullptr) {
        *this = getDefault();
        if (keywordsAndValues == nullptr) return;
    }
    UErrorCode status = U_OK;
    LocaleBuffer id;
    if (language != nullptr || country != nullptr || variant != nullptr) {
        if (language != nullptr) id.append(language, status);
        const bool hasCountry = country != nullptr && *country != 0;
        while (variant != nullptr && (*variant == '_' || *variant == '-')) ++variant;
        const bool hasVariant = variant != nullptr && *variant != 0;
        // The country's separator is written even when only a variant follows, which keeps the
        // variant in its own position: "en", "" and "POSIX" give "en__POSIX".
        if (hasCountry || hasVariant) id.append('_', status).append(country, status);
        if (hasVariant) id.append('_', status).append(variant, status);
    } else {
        id.append(fullName_, status);
    }
    if (keywordsAndValues != nullptr) {
        while (*keywordsAndValues == '@') ++keywordsAndValues;
        if (*keywordsAndValues != 0) {
            // Keywords given here join those already in `language`.
            id.append(memchr(id.data(), '@', size_t(id.length())) ? ';' : '@', status).append(keywordsAndValues, status);
        }
    }
    if (U_FAILURE(status)) {
        setToBogus();
        return;
    }
    init(id.data(), PLAIN);
}

// The name pointers must be valid before the assignment, because operator= starts by releasing
// whatever they refer to.
Locale::Locale(const Locale& other)
    : UObject(other), variantBegin_(0), fullName_(fullNameBuffer_), baseName_(fullNameBuffer_), bogus_(false) {
    language_[0] = script_[0] = country_[0] = fullNameBuffer_[0] = 0;
    *this = other;
}

Locale& Locale::operator=(const Locale& other) {
    // Without this test, freeNames would release the very names about to be copied.
    if (this == &other) return *this;
    if (other.bogus_) {
        setToBogus();
        return *this;
    }
    freeNames();
    const size_t fullLength = strlen(other.fullName_);
    // A name that fits the other object's buffer fits this one too, so only a heap name needs an
    // allocation.
    if (other.fullName_ != other.fullNameBuffer_) {
        fullName_ = static_cast<char*>(uprv_malloc(fullLength + 1));
        if (fullName_ == nullptr) {
            fullName_ = fullNameBuffer_;
            setToBogus();
            return *this;
        }
    }
    memcpy(fullName_, other.fullName_, fullLength + 1);
    baseName_ = fullName_;
    if (other.baseName_ != other.fullName_) {
        const size_t baseLength = strlen(other.baseName_);
        baseName_ = static_cast<char*>(uprv_malloc(baseLength + 1));
        if (baseName_ == nullptr) {
            // Makes the base name an alias again, so that freeNames, called by setToBogus, has
            // only the full name to consider.
            baseName_ = fullName_;
            setToBogus();
            return *this;
        }
        memcpy(baseName_, other.baseName_, baseLength + 1);
    }
    memcpy(language_, other.language_, sizeof language_);
    memcpy(script_, other.script_, sizeof script_);
    memcpy(country_, other.country_, sizeof country_);
    variantBegin_ = other.variantBegin_;
    bogus_ = false;
    return *this;
}

Locale::~Locale() { freeNames(); }

// Leaves both pointers at the internal buffer, so a second call frees nothing. The base name is
// compared with the full name before either pointer is reset, since an alias must not be freed
// twice.
void Locale::freeNames() {
    if (baseName_ != fullName_) uprv_free(baseName_);
    if (fullName_ != fullNameBuffer_) uprv_free(fullName_);
    fullName_ = baseName_ = fullNameBuffer_;
}

void Locale::setToBogus() {
    freeNames();
    language_[0] = script_[0] = country_[0] = fullNameBuffer_[0] = 0;
    variantBegin_ = 0;
    bogus_ = true;
}

void Locale::init(const char* name, Init how) {
    UErrorCode status = U_OK;
    LocaleID id;
    if (how == CANONICAL) {
        canonicalizeLocaleID(name, -1, id, status);
    } else {
        id.parse(name, -1, nullptr, status);
    }
    if (U_FAILURE(status)) {
        setToBogus();
        return;
    }
    setFrom(id);
}

void Locale::setFrom(const LocaleID& id) {
    UErrorCode status = U_OK;
    LocaleBuffer full;
    id.appendName(full, status);
    // Without keywords this is the whole length. For "de_DE@collation=phonebook" it is 5 of 25
    // characters, so a separate base name "de_DE" is allocated below.
    const int32_t baseLength = int32_t(strcspn(full.data(), "@"));
    if (U_FAILURE(status)) {
        setToBogus();
        return;
    }
    freeNames();
    bogus_ = false;
    // A name of exactly the capacity already goes to the heap, as the buffer must also hold the
    // NUL.
    if (full.length() >= ULOC_FULLNAME_CAPACITY) {
        fullName_ = static_cast<char*>(uprv_malloc(size_t(full.length()) + 1));
        if (fullName_ == nullptr) {
            fullName_ = fullNameBuffer_;
            setToBogus();
            return;
        }
    }
    memcpy(fullName_, full.data(), size_t(full.length()) + 1);
    baseName_ = fullName_;
    if (baseLength < full.length()) {
        baseName_ = static_cast<char*>(uprv_malloc(size_t(baseLength) + 1));
        if (baseName_ == nullptr) {
            baseName_ = fullName_;
            setToBogus();
            return;
        }
        memcpy(baseName_, full.data(), size_t(baseLength));
        baseName_[baseLength] = 0;
    }
    memcpy(language_, id.language, sizeof language_);
    memcpy(script_, id.script, sizeof script_);
    memcpy(country_, id.country, sizeof country_);
    // The variants end the base name, so their start is counted back from its end: 11 - 5 = 6 for
    // "en_US_POSIX". With no variant the offset is that of the NUL, and getVariant returns an
    // empty string.
    variantBegin_ = baseLength - id.variants.length();
}

// The flag is compared as well because a bogus locale and the root locale both have the empty
// name.
bool Locale::operator==(const Locale& other) const {
    return bogus_ == other.bogus_ && strcmp(fullName_, other.fullName_) == 0;
}

Locale* Locale::clone() const {
    Locale* copy = new Locale(*this);
    // A copy that is bogus when its source is not means that an allocation inside the copy failed.
    // A bogus source still clones to a bogus copy.
    if (copy != nullptr && copy->bogus_ != bogus_) {
        delete copy;
        return nullptr;
    }
    return copy;
}

Locale Locale::createFromName(const char* name) {
    if (name == nullptr) return getDefault();
    Locale l("");
    l.init(name, PLAIN);
    return l;
}

// Starts from the empty ID rather than the default constructor, which calls getDefault. That
// function may itself be here, building the default from the environment, and would recurse
// without end.
Locale Locale::createCanonical(const char* name) {
    Locale l("");
    l.init(name == nullptr ? getDefault().getName() : name, CANONICAL);
    return l;
}

// The constants are short IDs that live inside their objects: nothing to free at clean-up.
#define ORV_LOCALE_CONSTANT(function, id) \
    const Locale& Locale::function() {    \
        static const Locale constant(id); \
        return constant;                  \
    }
// Each function owns its own object, built on the first call. getChina, getPRC and
// getSimplifiedChinese therefore return different addresses with equal names; compare with ==.
ORV_LOCALE_CONSTANT(getRoot, "")
ORV_LOCALE_CONSTANT(getEnglish, "en")
ORV_LOCALE_CONSTANT(getFrench, "fr")
ORV_LOCALE_CONSTANT(getGerman, "de")
ORV_LOCALE_CONSTANT(getItalian, "it")
ORV_LOCALE_CONSTANT(getJapanese, "ja")
ORV_LOCALE_CONSTANT(getKorean, "ko")
ORV_LOCALE_CONSTANT(getChinese, "zh")
ORV_LOCALE_CONSTANT(getSimplifiedChinese, "zh_CN")
ORV_LOCALE_CONSTANT(getTraditionalChinese, "zh_TW")
ORV_LOCALE_CONSTANT(getUS, "en_US")
ORV_LOCALE_CONSTANT(getUK, "en_GB")
ORV_LOCALE_CONSTANT(getCanada, "en_CA")
ORV_LOCALE_CONSTANT(getCanadaFrench, "fr_CA")
ORV_LOCALE_CONSTANT(getFrance, "fr_FR")
ORV_LOCALE_CONSTANT(getGermany, "de_DE")
ORV_LOCALE_CONSTANT(getItaly, "it_IT")
ORV_LOCALE_CONSTANT(getJapan, "ja_JP")
ORV_LOCALE_CONSTANT(getKorea, "ko_KR")
ORV_LOCALE_CONSTANT(getChina, "zh_CN")
ORV_LOCALE_CONSTANT(getPRC, "zh_CN")
ORV_LOCALE_CONSTANT(getTaiwan, "zh_TW")
#undef ORV_LOCALE_CONSTANT

int32_t Locale::getKeywordValue(const char* keywordName, char* buffer, int32_t capacity, UErrorCode& status) const {
    return uloc_getKeywordValue(fullName_, keywordName, buffer, capacity, &status);
}

// Edits a parsed copy of the name, so a keyword or value that is refused leaves this locale as it
// was.
void Locale::setKeywordValue(const char* keywordName, const char* keywordValue, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (bogus_) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    LocaleID id;
    if (!id.parse(fullName_, -1, nullptr, status)) return;
    id.setKeyword(keywordName, keywordValue, status);
    if (U_FAILURE(status)) return;
    setFrom(id);
    // setFrom has no status argument; the bogus flag is its only report of failure.
    if (bogus_) status = U_ERR_MEMORY_ALLOCATION;
}

int32_t Locale::countKeywords() const {
    const char* at = strchr(fullName_, '@');
    if (at == nullptr) return 0;
    int32_t n = 1;
    // Keywords are separated by semicolons, so there is one more keyword than semicolons:
    // "@a=1;b=2" counts 2.
    for (const char* p = at; *p != 0; ++p) n += *p == ';';
    return n;
}

int32_t Locale::getKeywordAt(int32_t index, char* buffer, int32_t capacity, UErrorCode& status) const {
    if (!u_checkOutputBuffer(buffer, capacity, &status)) return 0;
    const char* p = strchr(fullName_, '@');
    // p stands on the '@' or ';' before a key. A negative index matches no round and ends in the
    // out-of-bounds error, like one that is too large.
    for (int32_t i = 0; p != nullptr; ++i) {
        const char* key = p + 1;
        const char* eq = strchr(key, '=');
        if (eq == nullptr) break;
        if (i == index) return locFinishOutput(key, int32_t(eq - key), buffer, capacity, &status);
        p = strchr(eq, ';');
    }
    status = U_ERR_INDEX_OUT_OF_BOUNDS;
    return 0;
}

int32_t Locale::hashCode() const {
    // FNV-1a over the name.
    uint32_t h = 2166136261u;
    // The cast to uint8_t gives the same hash whether plain char is signed or not, and the
    // unsigned product wraps by definition. Equal locales have equal names and so equal hashes.
    for (const char* p = fullName_; *p != 0; ++p) h = (h ^ uint8_t(*p)) * 16777619u;
    return int32_t(h);
}

ORV_NAMESPACE_END
