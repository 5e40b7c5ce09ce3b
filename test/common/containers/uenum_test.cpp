/*
 * Reads a shared word list through string enumerations of several origins and checks that the C
 * functions and the C++ class give the same strings, lengths and statuses. Two small
 * StringEnumeration subclasses supply one string form each, so the other forms must come from the
 * base class, and wrappers are stacked in both directions between C and C++. The char and UChar
 * forms advance one common position, so a test has to reset an enumeration before reading it
 * again. Opening a wrapper hands over what it wraps: tests close or delete just the outermost
 * object, and they check that the inner one also dies when opening fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cmemory.h"
#include "support/failing_alloc.h"
#include "strenum.h"
#include "uenum.h"
#include "ulist.h"
#include "unistr.h"

using orv::StringEnumeration;
using orv::UnicodeString;
using orv::UStringEnumeration;

namespace {

// The empty word shows that an empty string is not taken for the end, which is a null pointer. The
// 200-character word makes CharsEnumeration ask for 201 bytes of scratch space. The words are
// plain ASCII, which widen needs, and contain nothing that the char form would reject.
const std::vector<std::string> kWords = {"de", "en_GB", "", "zh_Hant_TW", std::string(200, 'x')};

// Turns each byte into one UTF-16 unit, so it is right for ASCII only: where char is signed, a
// byte above 0x7F would be sign-extended.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Raised by each VectorEnumeration destructor, in other tests as well, so a test that reads it has
// to set it to 0 first.
int gDestroyed = 0;

// A C++ enumeration that implements only snext, over a vector it does not own. It reports
// U_ERR_ENUM_OUT_OF_SYNC when the vector changed size since the last reset.
class VectorEnumeration : public StringEnumeration {
public:
    // Keeps the pointer, so the vector must outlive the enumeration and its clones. The size noted
    // here is what snext later compares with.
    explicit VectorEnumeration(const std::vector<std::string>* words)
        : words_(words), size_(words->size()) {}
    ~VectorEnumeration() override { ++gDestroyed; }
    // The copy reads the same vector from the same position, but its size snapshot is taken anew
    // by the constructor. The caller deletes it.
    StringEnumeration* clone() const override {
        auto* copy = new VectorEnumeration(words_);
        copy->index_ = index_;
        return copy;
    }
    // Reports the current size without comparing it with the snapshot, so a changed vector is
    // noticed by snext and not here.
    int32_t count(UErrorCode& status) const override {
        return U_FAILURE(status) ? 0 : int32_t(words_->size());
    }
    // A null result with a good status is the end; a null result with a failure is an error. The
    // string returned is the inherited unistr, which the next call overwrites.
    const UnicodeString* snext(UErrorCode& status) override {
        if (U_FAILURE(status)) return nullptr;
        // Tested before the end check, so a changed vector is reported even when all its words had
        // been read.
        if (words_->size() != size_) {
            status = U_ERR_ENUM_OUT_OF_SYNC;
            return nullptr;
        }
        if (index_ >= words_->size()) return nullptr;
        std::u16string w = widen((*words_)[index_++]);
        unistr.setTo(reinterpret_cast<const UChar*>(w.data()), int32_t(w.size()));
        return &unistr;
    }
    // Taking the size again is what ends the out-of-sync state: after two words grew to three,
    // size_ goes from 2 to 3 and snext works from the first word.
    void reset(UErrorCode& status) override {
        if (U_FAILURE(status)) return;
        index_ = 0;
        size_ = words_->size();
    }
    ORV_DECLARE_RTTI

private:
    const std::vector<std::string>* words_;
    size_t size_;
    size_t index_ = 0;
};
ORV_DEFINE_RTTI(VectorEnumeration)

// One whose strings are natively chars: next is its own, snext comes from setChars.
class CharsEnumeration : public StringEnumeration {
public:
    int32_t count(UErrorCode&) const override { return int32_t(kWords.size()); }
    // Sets the length to 0 both at the end and when entered with a failure, as expectWords demands
    // at the end. The result lies in the inherited chars buffer, so a later call overwrites it.
    const char* next(int32_t* resultLength, UErrorCode& status) override {
        if (U_FAILURE(status) || index_ >= kWords.size()) {
            if (resultLength) *resultLength = 0;
            return nullptr;
        }
        const std::string& w = kWords[index_++];
        // Exercise the protected scratch space the way a subclass would.
        ensureCharsCapacity(int32_t(w.size()) + 1, status);
        if (U_FAILURE(status)) return nullptr;
        // The extra byte is the terminating NUL: "de" copies 3 bytes and the empty word 1.
        std::memcpy(chars, w.c_str(), w.size() + 1);
        if (resultLength) *resultLength = int32_t(w.size());
        return chars;
    }
    // Goes through next, so both forms move the same index_. The test is on the pointer and not on
    // the length, because the empty word has length 0 but is not the end.
    const UnicodeString* snext(UErrorCode& status) override {
        int32_t length = 0;
        const char* s = next(&length, status);
        return s == nullptr ? nullptr : setChars(s, length, status);
    }
    void reset(UErrorCode&) override { index_ = 0; }
    ORV_DECLARE_RTTI

private:
    size_t index_ = 0;
};
ORV_DEFINE_RTTI(CharsEnumeration)

std::vector<const char*> charPointers() {
    // The pointers lead into the strings of kWords, which stay valid because that vector is const
    // and lives as long as the program.
    std::vector<const char*> p;
    for (const std::string& w : kWords) p.push_back(w.c_str());
    return p;
}

// Keeps UTF-16 strings together with pointers into them. A copy of the struct would still point
// into the storage of the original.
struct UCharArray {
    std::vector<std::u16string> storage;
    std::vector<const UChar*> pointers;
    explicit UCharArray(const std::vector<std::string>& words) {
        // Storage is filled completely before the first pointer is taken: push_back may move the
        // strings, and a short string can hold its characters inside the object, so earlier
        // pointers would dangle.
        for (const std::string& w : words) storage.push_back(widen(w));
        for (const std::u16string& w : storage) pointers.push_back(reinterpret_cast<const UChar*>(w.c_str()));
    }
};

// Must stay below kWords, as must kUChars: globals of one file are initialized in the order of
// their definitions.
const std::vector<const char*> kCharPointers = charPointers();
const UCharArray kUChars(kWords);

// Reads the whole enumeration, alternating the char and UChar forms when `mixed`.
void expectWords(UEnumeration* en, bool mixed) {
    // Needs an enumeration at its start and leaves it at its end, so callers reset between two
    // calls. A failing ASSERT leaves this helper but not the test that called it.
    UErrorCode status = U_OK;
    ASSERT_EQ(uenum_count(en, &status), int32_t(kWords.size()));
    for (size_t i = 0; i < kWords.size(); ++i) {
        // No word has this length, so a function that forgets to set it is caught, also for the
        // empty word, which must give 0.
        int32_t length = -5;
        // With mixed set, "de" is read as chars, "en_GB" as UChars, the empty word as chars again,
        // and so on. This works only if both forms advance the same position.
        if (!mixed || i % 2 == 0) {
            const char* s = uenum_next(en, &length, &status);
            ASSERT_NE(s, nullptr) << i;
            EXPECT_EQ(std::string(s), kWords[i]);
            EXPECT_EQ(length, int32_t(kWords[i].size()));
        } else {
            const UChar* s = uenum_unext(en, &length, &status);
            ASSERT_NE(s, nullptr) << i;
            // Built without a length, so the comparison also depends on the terminating NUL; the
            // reported length is checked separately.
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(s)), widen(kWords[i]));
            EXPECT_EQ(length, int32_t(kWords[i].size()));
        }
    }
    for (int i = 0; i < 2; ++i) {  // the end stays the end
        int32_t length = -5;
        EXPECT_EQ(uenum_next(en, &length, &status), nullptr);
        EXPECT_EQ(length, 0);
        // Passing null for the length is allowed and means that the caller does not want it.
        EXPECT_EQ(uenum_unext(en, nullptr, &status), nullptr);
    }
    EXPECT_EQ(status, U_OK);
}

TEST(Enumeration, EveryKindReadsTheSameStringsInBothForms) {
    const struct {
        const char* name;
        std::function<UEnumeration*(UErrorCode&)> open;
    } kinds[] = {
        {"char array", [](UErrorCode& s) {
             return uenum_openCharStringsEnumeration(kCharPointers.data(), int32_t(kCharPointers.size()), &s);
         }},
        {"UChar array", [](UErrorCode& s) {
             return uenum_openUCharStringsEnumeration(kUChars.pointers.data(), int32_t(kUChars.pointers.size()), &s);
         }},
        {"list", [](UErrorCode& s) {
             // The list passes to the enumeration, so closing that is enough. The items are added
             // with false because their characters belong to kWords and must not be freed with the
             // list.
             UList* list = ulist_createEmptyList(&s);
             for (const std::string& w : kWords) ulist_addItemEndList(list, w.c_str(), false, &s);
             return ulist_openStringEnumeration(list, &s);
         }},
        {"snext-only C++", [](UErrorCode& s) {
             return uenum_openFromStringEnumeration(new VectorEnumeration(&kWords), &s);
         }},
        {"next-only C++", [](UErrorCode& s) { return uenum_openFromStringEnumeration(new CharsEnumeration, &s); }},
        {"C over C++ over C", [](UErrorCode& s) {
             // Three layers: a C enumeration inside a C++ object inside another C enumeration.
             // Closing the outermost one has to release all three.
             UEnumeration* inner = uenum_openUCharStringsEnumeration(
                 kUChars.pointers.data(), int32_t(kUChars.pointers.size()), &s);
             return uenum_openFromStringEnumeration(UStringEnumeration::fromUEnumeration(inner, s), &s);
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        UErrorCode status = U_OK;
        UEnumeration* en = kind.open(status);
        ASSERT_EQ(status, U_OK);
        ASSERT_NE(en, nullptr);
        // The rounds read chars only, then both forms in turn, then chars only again, so the last
        // one shows that mixed reading leaves nothing behind that reset does not clear.
        expectWords(en, false);
        uenum_reset(en, &status);
        expectWords(en, true);
        uenum_reset(en, &status);
        ASSERT_EQ(status, U_OK);
        expectWords(en, false);
        uenum_close(en);
    }
}

TEST(Enumeration, CppFormsAgree) {
    const struct {
        const char* name;
        std::function<StringEnumeration*()> make;
    } kinds[] = {
        {"snext-only", [] { return new VectorEnumeration(&kWords); }},
        {"next-only", [] { return new CharsEnumeration; }},
        {"over C", [] {
             UErrorCode s = U_OK;
             return UStringEnumeration::fromUEnumeration(
                 uenum_openCharStringsEnumeration(kCharPointers.data(), int32_t(kCharPointers.size()), &s), s);
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        StringEnumeration* e = kind.make();
        UErrorCode status = U_OK;
        EXPECT_EQ(e->count(status), int32_t(kWords.size()));
        // One pass per form: 0 uses snext, 1 uses next and 2 uses unext. The reset at the end of a
        // pass takes the next one back to "de".
        for (int form = 0; form < 3; ++form) {
            for (size_t i = 0; i < kWords.size(); ++i) {
                int32_t length = -1;
                if (form == 0) {
                    const UnicodeString* s = e->snext(status);
                    ASSERT_NE(s, nullptr);
                    EXPECT_EQ(*s, UnicodeString(kWords[i].c_str(), -1, US_INV));
                } else if (form == 1) {
                    const char* s = e->next(&length, status);
                    ASSERT_NE(s, nullptr);
                    EXPECT_EQ(std::string(s), kWords[i]);
                    EXPECT_EQ(length, int32_t(kWords[i].size()));
                } else {
                    const UChar* s = e->unext(&length, status);
                    ASSERT_NE(s, nullptr);
                    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(s)), widen(kWords[i]));
                    EXPECT_EQ(length, int32_t(kWords[i].size()));
                }
            }
            // After all words were read, the end must show in snext and next alike, whichever form
            // did the reading.
            int32_t length = -1;
            EXPECT_EQ(e->snext(status), nullptr);
            EXPECT_EQ(e->next(&length, status), nullptr);
            EXPECT_EQ(length, 0);
            e->reset(status);
        }
        EXPECT_EQ(status, U_OK);
        // Deleting through the base class also has to close the C enumeration held by the "over C"
        // kind.
        delete e;
    }
}

TEST(Enumeration, CharFormOnlyForInvariantCharacters) {
    // '@' and U+00E9 have no invariant char; the UTF-16 form still works.
    const std::u16string words[] = {u"ok", u"a@b", u"caf\u00e9", u"fine"};
    // Points into words, which has to stay in scope until the enumeration is closed.
    const UChar* pointers[4];
    for (int i = 0; i < 4; ++i) pointers[i] = reinterpret_cast<const UChar*>(words[i].c_str());
    UErrorCode status = U_OK;
    UEnumeration* en = uenum_openUCharStringsEnumeration(pointers, 4, &status);
    const struct {
        bool asChars;
        const char* chars;
        UErrorCode expected;
    } steps[] = {
        {true, "ok", U_OK},
        {true, nullptr, U_ERR_INVARIANT_CONVERSION},
        {false, nullptr, U_OK},  // unext of "café"
        {true, "fine", U_OK},
    };
    // Four steps read four words. The failed next on "a@b" still uses that word up, so the unext
    // that follows gets "café" and the last step gets "fine".
    for (const auto& step : steps) {
        // Cleared for each step, because a call entered with the failure of the step before would
        // do nothing.
        status = U_OK;
        int32_t length = -1;
        if (step.asChars) {
            const char* s = uenum_next(en, &length, &status);
            EXPECT_EQ(status, step.expected);
            if (step.chars == nullptr) {
                EXPECT_EQ(s, nullptr);
                EXPECT_EQ(length, 0);
            } else {
                EXPECT_STREQ(s, step.chars);
            }
        } else {
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(uenum_unext(en, &length, &status))),
                      u"caf\u00e9");
            EXPECT_EQ(status, step.expected);
        }
    }
    uenum_close(en);

    // The C++ default conversion follows the same rule.
    const std::vector<std::string> odd = {"x{y}"};
    // Lives on the stack, so it must not be passed to an open function, which would take
    // ownership. Its class defines no next, so the call below runs the inherited one, which
    // converts what snext returns.
    VectorEnumeration e(&odd);
    status = U_OK;
    EXPECT_EQ(e.next(nullptr, status), nullptr);
    EXPECT_EQ(status, U_ERR_INVARIANT_CONVERSION);

    // Bytes that are not invariant become U+FFFD on the way to UTF-16.
    const char* bytes[] = {"a\xC3\xA9", nullptr};
    status = U_OK;
    en = uenum_openCharStringsEnumeration(bytes, 2, &status);
    int32_t length = 0;
    const UChar* u = uenum_unext(en, &length, &status);
    // Bytes are converted one at a time and not decoded as UTF-8: 'a', 0xC3 and 0xA9 give three
    // units, two of them U+FFFD.
    ASSERT_EQ(length, 3);
    EXPECT_EQ(u[0], u'a');
    EXPECT_EQ(u[1], 0xFFFD);
    EXPECT_EQ(u[2], 0xFFFD);
    EXPECT_STREQ(uenum_next(en, &length, &status), "");  // a null element reads as empty
    EXPECT_EQ(status, U_OK);
    uenum_close(en);
}

// Records with missing functions.
int32_t noCount(UEnumeration*, UErrorCode*) { return 0; }

// Each table entry makes its calls with a fresh status and states how that must end. The part
// after the table checks that a status which already holds a failure is left alone.
TEST(Enumeration, ArgumentsStatusAndMissingFunctions) {
    const char* words[] = {"a"};
    const struct {
        const char* name;
        std::function<void(UErrorCode&)> call;
        UErrorCode expected;
    } cases[] = {
        {"count of null", [](UErrorCode& s) { EXPECT_EQ(uenum_count(nullptr, &s), 0); }, U_ERR_ILLEGAL_ARGUMENT},
        {"next of null", [](UErrorCode& s) { EXPECT_EQ(uenum_next(nullptr, nullptr, &s), nullptr); }, U_ERR_ILLEGAL_ARGUMENT},
        {"unext of null", [](UErrorCode& s) { EXPECT_EQ(uenum_unext(nullptr, nullptr, &s), nullptr); }, U_ERR_ILLEGAL_ARGUMENT},
        {"reset of null", [](UErrorCode& s) { uenum_reset(nullptr, &s); }, U_ERR_ILLEGAL_ARGUMENT},
        {"negative count", [&](UErrorCode& s) { EXPECT_EQ(uenum_openCharStringsEnumeration(words, -1, &s), nullptr); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"null array", [](UErrorCode& s) { EXPECT_EQ(uenum_openUCharStringsEnumeration(nullptr, 2, &s), nullptr); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"null array, no strings", [](UErrorCode& s) {
             // A null array is accepted when the count is 0; with a count of 2, as in the entry
             // before, it is an illegal argument.
             UEnumeration* en = uenum_openCharStringsEnumeration(nullptr, 0, &s);
             EXPECT_EQ(uenum_next(en, nullptr, &s), nullptr);
             uenum_close(en);
         }, U_OK},
        {"null StringEnumeration", [](UErrorCode& s) { EXPECT_EQ(uenum_openFromStringEnumeration(nullptr, &s), nullptr); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"null UEnumeration", [](UErrorCode& s) { EXPECT_EQ(UStringEnumeration::fromUEnumeration(nullptr, s), nullptr); },
         U_ERR_ILLEGAL_ARGUMENT},
        {"no count, no reset", [](UErrorCode& s) {
             // Allocated with uprv_malloc because the record is handed to uenum_close at the end,
             // just like one from an open function. None of its members is set.
             UEnumeration* en = static_cast<UEnumeration*>(uprv_malloc(sizeof(UEnumeration)));
             *en = UEnumeration{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
             EXPECT_EQ(uenum_count(en, &s), 0);
             // Needs its own status: s already holds the failure from uenum_count, and with that
             // uenum_reset would return before looking for its function.
             UErrorCode again = U_OK;
             uenum_reset(en, &again);
             EXPECT_EQ(again, U_ERR_UNSUPPORTED);
             uenum_close(en);
         }, U_ERR_UNSUPPORTED},
        {"no string function at all", [](UErrorCode& s) {
             // Both string functions are the default adapters, each of which derives its form from
             // the other. With no real source behind them, the call must report U_ERR_UNSUPPORTED
             // instead of recursing.
             UEnumeration* en = static_cast<UEnumeration*>(uprv_malloc(sizeof(UEnumeration)));
             *en = UEnumeration{nullptr, nullptr, nullptr, noCount, uenum_unextDefault, uenum_nextDefault, nullptr};
             EXPECT_EQ(uenum_next(en, nullptr, &s), nullptr);  // the adapters do not call each other
             uenum_close(en);
         }, U_ERR_UNSUPPORTED},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        c.call(status);
        EXPECT_EQ(status, c.expected) << c.name;
    }
    // Entered with a failure: neutral results, status untouched.
    UErrorCode status = U_OK;
    UEnumeration* en = uenum_openCharStringsEnumeration(words, 1, &status);
    // No table entry produces this code, so a call that overwrote the status would be noticed.
    status = U_ERR_PARSE;
    int32_t length = 7;
    EXPECT_EQ(uenum_count(en, &status), 0);
    EXPECT_EQ(uenum_next(en, &length, &status), nullptr);
    EXPECT_EQ(uenum_unext(en, &length, &status), nullptr);
    uenum_reset(en, &status);
    EXPECT_EQ(uenum_openCharStringsEnumeration(words, 1, &status), nullptr);
    EXPECT_EQ(status, U_ERR_PARSE);
    status = U_OK;
    EXPECT_STREQ(uenum_next(en, &length, &status), "a");  // the failed calls did not advance it
    uenum_close(en);
    // Closing null is allowed and does nothing, unlike the other calls on null, which report an
    // illegal argument.
    uenum_close(nullptr);
}

TEST(Enumeration, OutOfSyncReachesTheCallerThroughEveryWrapper) {
    std::vector<std::string> source = {"one", "two"};
    UErrorCode status = U_OK;
    // Builds the chain VectorEnumeration, C enumeration, UStringEnumeration. A status set at the
    // bottom has to pass through both wrappers.
    UEnumeration* c = uenum_openFromStringEnumeration(new VectorEnumeration(&source), &status);
    UStringEnumeration* cpp = UStringEnumeration::fromUEnumeration(c, status);
    ASSERT_EQ(status, U_OK);
    EXPECT_NE(cpp->snext(status), nullptr);
    // The vector now has 3 words while the snapshot says 2, so the next read must fail although
    // "two" has not been returned yet.
    source.push_back("three");
    int32_t length = 9;
    EXPECT_EQ(cpp->next(&length, status), nullptr);
    EXPECT_EQ(status, U_ERR_ENUM_OUT_OF_SYNC);
    EXPECT_EQ(length, 0);
    // Clearing the status does not repair the enumeration: the snapshot is still 2, so unext fails
    // in the same way until reset.
    status = U_OK;
    EXPECT_EQ(cpp->unext(&length, status), nullptr);
    EXPECT_EQ(status, U_ERR_ENUM_OUT_OF_SYNC);
    status = U_OK;
    // Has to reach the VectorEnumeration at the bottom, which then takes the new size and starts
    // over, so that all 3 words are read and not just the remaining ones.
    cpp->reset(status);
    EXPECT_EQ(cpp->count(status), 3);
    int n = 0;
    while (cpp->snext(status) != nullptr) ++n;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(status, U_OK);
    // Closes c as well, so c must not be closed separately.
    delete cpp;
}

TEST(Enumeration, AdoptedObjectsDieOnEveryPath) {
    gDestroyed = 0;
    UErrorCode status = U_ERR_INVALID_STATE;
    // The object is created before the call sees the bad status, so the function must delete it
    // although it opens nothing.
    EXPECT_EQ(uenum_openFromStringEnumeration(new VectorEnumeration(&kWords), &status), nullptr);
    EXPECT_EQ(gDestroyed, 1);
    status = U_OK;
    // Created outside the block, so that the injected failure hits the allocation made by the open
    // function and not this one.
    VectorEnumeration* e = new VectorEnumeration(&kWords);
    {
        testalloc::FailingAllocations fail(1);
        EXPECT_EQ(uenum_openFromStringEnumeration(e, &status), nullptr);
    }
    EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
    EXPECT_EQ(gDestroyed, 2);
    status = U_OK;
    UEnumeration* en = uenum_openFromStringEnumeration(new VectorEnumeration(&kWords), &status);
    // Set after en was opened successfully, so the failure meets fromUEnumeration alone. Closing
    // en there destroys the wrapped object, the third one counted.
    status = U_ERR_INVALID_STATE;
    EXPECT_EQ(UStringEnumeration::fromUEnumeration(en, status), nullptr);  // closes en
    EXPECT_EQ(gDestroyed, 3);
    // Lists are deleted too; the sanitizer build would report a leak otherwise.
    status = U_OK;
    UList* list = ulist_createEmptyList(&status);
    // The flag true gives the allocated item to the list, so a failed open has to release the item
    // along with the list.
    ulist_addItemEndList(list, uprv_malloc(8), true, &status);
    {
        testalloc::FailingAllocations fail(1);
        EXPECT_EQ(ulist_openStringEnumeration(list, &status), nullptr);
    }
    EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
}

TEST(Enumeration, EqualityCloneAndListAccess) {
    VectorEnumeration a(&kWords), b(&kWords);
    CharsEnumeration c;
    EXPECT_TRUE(a == b);  // the base test: same class
    EXPECT_TRUE(a != c);
    EXPECT_EQ(c.clone(), nullptr);  // the default: cannot copy
    UErrorCode status = U_OK;
    // Moves a past "de", so a clone that started from the beginning would return "de" and not
    // "en_GB".
    a.snext(status);
    StringEnumeration* copy = a.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(*copy->snext(status), UnicodeString(u"en_GB"));  // same position
    delete copy;

    // Passes to u1 below, so deleting u1 closes it.
    UEnumeration* raw = uenum_openCharStringsEnumeration(kCharPointers.data(), 1, &status);
    UStringEnumeration* u1 = UStringEnumeration::fromUEnumeration(raw, status);
    UStringEnumeration* u2 = UStringEnumeration::fromUEnumeration(
        uenum_openCharStringsEnumeration(kCharPointers.data(), 1, &status), status);
    EXPECT_TRUE(*u1 == *u1);
    // Both read the same single word, so equality depends on which C enumeration is wrapped and
    // not on the strings.
    EXPECT_FALSE(*u1 == *u2);  // different C enumerations
    EXPECT_TRUE(*u1 != a);
    delete u1;
    delete u2;

    UList* list = ulist_createEmptyList(&status);
    ulist_addItemEndList(list, "p", false, &status);
    UEnumeration* en = ulist_openStringEnumeration(list, &status);
    ASSERT_EQ(ulist_getListFromEnum(en), list);
    // The function returns the enumeration's own list and no copy: the added "q" raises the count
    // to 2 and is read after "p". The list is still owned by en and must not be deleted here.
    ulist_addItemEndList(ulist_getListFromEnum(en), "q", false, &status);
    EXPECT_EQ(uenum_count(en, &status), 2);
    EXPECT_STREQ(uenum_next(en, nullptr, &status), "p");
    EXPECT_STREQ(uenum_next(en, nullptr, &status), "q");
    UEnumeration* other = uenum_openCharStringsEnumeration(kCharPointers.data(), 1, &status);
    // An enumeration over an array has no list behind it, so the result is null, as it is for a
    // null enumeration.
    EXPECT_EQ(ulist_getListFromEnum(other), nullptr);
    EXPECT_EQ(ulist_getListFromEnum(nullptr), nullptr);
    EXPECT_EQ(status, U_OK);
    uenum_close(other);
    uenum_close(en);
}

}  // namespace
