// The keys of a locale's keywords as a StringEnumeration (C++) or UEnumeration (C): a private
// copy of the keys, each NUL-terminated, walked by an index. Keys are invariant characters,
// so next() is native and snext() converts.
#include <string.h>

#include "locid.h"
#include "locparse.h"
#include "strenum.h"
#include "uenum.h"

ORV_NAMESPACE_BEGIN

namespace {

// Holds its own copy of the keys, so the pointers next() hands out stay valid until the
// enumeration is destroyed, whatever happens to the locale they came from.
class KeywordEnumeration : public StringEnumeration {
public:
    // `keys`: count NUL-terminated keys in `length` bytes, copied.
    KeywordEnumeration(const char* keys, int32_t length, int32_t count, UErrorCode& status)
        : keys_(nullptr), length_(length), count_(count), current_(0), position_(0) {
        // The extra byte holds the NUL written after the copy; it also keeps the request above
        // zero bytes when length is 0.
        keys_ = static_cast<char*>(uprv_malloc(size_t(length) + 1));
        if (keys_ == nullptr) {
            // The object is then unusable: keys_ is null while count_ keeps its value. Both places
            // that construct one test the status and delete it.
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        memcpy(keys_, keys, size_t(length));
        keys_[length] = 0;
    }
    ~KeywordEnumeration() override { uprv_free(keys_); }

    // The signature has no status, so a failed allocation shows up as a null result.
    StringEnumeration* clone() const override {
        UErrorCode status = U_OK;
        KeywordEnumeration* copy = new KeywordEnumeration(keys_, length_, count_, status);
        if (copy == nullptr || U_FAILURE(status)) {
            delete copy;
            return nullptr;
        }
        // The two cursors travel together: position_ is the byte offset of key number current_.
        // Copying both lets the clone carry on from the same key.
        copy->current_ = current_;
        copy->position_ = position_;
        return copy;
    }

    int32_t count(UErrorCode& status) const override { return U_FAILURE(status) ? 0 : count_; }

    // For "a\0b\0" with count 2, the first call returns "a" and moves position_ to 2, the second
    // returns "b" and moves it to 4, and the third returns null because current_ has reached
    // count_.
    const char* next(int32_t* resultLength, UErrorCode& status) override {
        if (resultLength != nullptr) *resultLength = 0;
        if (U_FAILURE(status) || current_ >= count_) return nullptr;
        const char* key = keys_ + position_;
        const int32_t n = int32_t(strlen(key));
        position_ += n + 1;
        ++current_;
        if (resultLength != nullptr) *resultLength = n;
        return key;
    }

    // Shares the cursor with next(), so mixed calls to the two walk one sequence.
    const UnicodeString* snext(UErrorCode& status) override {
        int32_t length = 0;
        const char* key = next(&length, status);
        return key == nullptr ? nullptr : setChars(key, length, status);
    }

    void reset(UErrorCode& status) override {
        if (U_FAILURE(status)) return;
        current_ = position_ = 0;
    }

    ORV_DECLARE_RTTI

private:
    char* keys_;
    int32_t length_;
    int32_t count_;
    int32_t current_;
    int32_t position_;
};

ORV_DEFINE_RTTI(KeywordEnumeration)

}  // namespace

// Expects the composed form, in which every entry has its '='; the search for '=' does not stop at
// a semicolon.
StringEnumeration* createKeywordEnumeration(const char* keywords, int32_t length, UErrorCode& status) {
    // An empty list gives null with the status untouched, so null together with success means that
    // there are no keywords.
    if (U_FAILURE(status) || keywords == nullptr || length <= 0) return nullptr;
    // "a=1;b=2" -> "a\0b\0"
    LocaleBuffer keys;
    int32_t count = 0;
    // For "a=1;b=2" the first round has start 0, eq 1 and end 3; the second has start 4, eq 5 and
    // end 7; start then becomes 8 and the loop ends.
    for (int32_t start = 0; start < length;) {
        int32_t eq = start;
        while (eq < length && keywords[eq] != '=') ++eq;
        int32_t end = eq;
        while (end < length && keywords[end] != ';') ++end;
        keys.append(keywords + start, eq - start, status).append('\0', status);
        ++count;
        start = end + 1;
    }
    if (U_FAILURE(status)) return nullptr;
    KeywordEnumeration* e = new KeywordEnumeration(keys.data(), keys.length(), count, status);
    if (e == nullptr && U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
    if (U_FAILURE(status)) {
        delete e;
        return nullptr;
    }
    return e;
}

StringEnumeration* Locale::createKeywords(UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    const char* at = strchr(fullName_, '@');
    if (at == nullptr) return nullptr;
    return createKeywordEnumeration(at + 1, int32_t(strlen(at + 1)), status);
}

ORV_NAMESPACE_END

ORV_CAPI UEnumeration* uloc_openKeywords(const char* localeID, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (localeID == nullptr) localeID = uloc_getDefault();
    orv::LocaleID id;
    if (!id.parse(localeID, -1, nullptr, *status)) return nullptr;
    // The enumeration copies the keys, so the parsed ID may go away on return.
    orv::StringEnumeration* e = orv::createKeywordEnumeration(id.keywords.data(), id.keywords.length(), *status);
    return e == nullptr ? nullptr : uenum_openFromStringEnumeration(e, status);
}
