// Detection: the process-wide recognizer list, and per detector a prepared input and one match
// slot per recognizer. A detection fills the slots of the recognizers that matched, sorts them
// by confidence (stable, so ties keep list order) and then keeps only the first slot of each
// name, moving the others behind the live results.
#include "csdetect.h"

#include <atomic>
#include <cstring>

#include "csdetdata.h"
#include "csr2022.h"
#include "csrmbcs.h"
#include "csrsbcs.h"
#include "csrucode.h"
#include "csrutf8.h"
#include "ucln_in.h"
#include "umutex.h"

// Guesses the charset of a byte buffer by letting a shared set of recognizers score it. The set is
// built on first use, published through an atomic pointer and deleted by the library clean-up. A
// detector must be constructed successfully and given text before detectAll can run. Its results
// are kept until the text or the tag-stripping flag is set again, and the match objects belong to
// the detector and are reused by the next detection.
ORV_NAMESPACE_BEGIN

namespace {

// Owns the recognizers; names[i] is the name reported by recognizers[i]. Both arrays start out
// null, so a partly built list can be deleted.
struct RecognizerList : public UMemory {
    CharsetRecognizer* recognizers[CharsetDetector::kRecognizerCount];
    const char* names[CharsetDetector::kRecognizerCount];

    RecognizerList() {
        for (auto& r : recognizers) r = nullptr;
        for (auto& n : names) n = nullptr;
    }
    ~RecognizerList() {
        for (auto* r : recognizers) delete r;
    }
};

std::atomic<RecognizerList*> gRecognizers{nullptr};

UBool csdet_cleanup() {
    // The exchange leaves null behind, so a later call to recognizers() builds a new list instead
    // of using the deleted one.
    delete gRecognizers.exchange(nullptr);
    return TRUE;
}

// The space argument is the byte the charset uses for a blank. The EBCDIC charsets IBM424 and
// IBM420 pass 0x40 in place of the ASCII default.
CharsetRecognizer* sbcs(const char* name, const char* nameWithC1, const char* language, const int32_t* ngrams,
                        const uint8_t* charMap, uint8_t space = 0x20) {
    return new CharsetRecog_sbcs(name, nameWithC1, language, ngrams, charMap, space);
}

// Keep in list order: the order decides ties and the enumeration of names.
RecognizerList* buildList() {
    RecognizerList* list = new RecognizerList();
    if (list == nullptr) return nullptr;
    CharsetRecognizer** r = list->recognizers;
    // The entries below must number exactly kRecognizerCount. With fewer, a slot stays null and
    // the build fails; with more, the writes run past the array.
    int32_t n = 0;
    r[n++] = new CharsetRecog_UTF8();
    r[n++] = new CharsetRecog_UTF_16_BE();
    r[n++] = new CharsetRecog_UTF_16_LE();
    r[n++] = new CharsetRecog_UTF_32_BE();
    r[n++] = new CharsetRecog_UTF_32_LE();
    const char* const latin1 = "ISO-8859-1";
    const char* const cp1252 = "windows-1252";
    // These entries share a charset name and differ in language and n-gram table. When several of
    // them match under one name, detectAll keeps the one that scored highest.
    r[n++] = sbcs(latin1, cp1252, "en", gNGrams_8859_1_en, gCharMap_8859_1);
    r[n++] = sbcs(latin1, cp1252, "da", gNGrams_8859_1_da, gCharMap_8859_1);
    r[n++] = sbcs(latin1, cp1252, "de", gNGrams_8859_1_de, gCharMap_8859_1);
    r[n++] = sbcs(latin1, cp1252, "es", gNGrams_8859_1_es, gCharMap_8859_1);
    r[n++] = sbcs(latin1, cp1252, "fr", gNGrams_8859_1_fr, gCharMap_8859_1);
    r[n++] = sbcs(latin1, cp1252, "it", gNGrams_8859_1_it, gCharMap_8859_1);
    r[n++] = sbcs(latin1, cp1252, "nl", gNGrams_8859_1_nl, gCharMap_8859_1);
    r[n++] = sbcs(latin1, cp1252, "no", gNGrams_8859_1_no, gCharMap_8859_1);
    r[n++] = sbcs(latin1, cp1252, "pt", gNGrams_8859_1_pt, gCharMap_8859_1);
    r[n++] = sbcs(latin1, cp1252, "sv", gNGrams_8859_1_sv, gCharMap_8859_1);
    const char* const latin2 = "ISO-8859-2";
    const char* const cp1250 = "windows-1250";
    r[n++] = sbcs(latin2, cp1250, "cs", gNGrams_8859_2_cs, gCharMap_8859_2);
    r[n++] = sbcs(latin2, cp1250, "hu", gNGrams_8859_2_hu, gCharMap_8859_2);
    r[n++] = sbcs(latin2, cp1250, "pl", gNGrams_8859_2_pl, gCharMap_8859_2);
    r[n++] = sbcs(latin2, cp1250, "ro", gNGrams_8859_2_ro, gCharMap_8859_2);
    r[n++] = sbcs("ISO-8859-5", nullptr, "ru", gNGrams_8859_5_ru, gCharMap_8859_5);
    r[n++] = sbcs("ISO-8859-6", nullptr, "ar", gNGrams_8859_6_ar, gCharMap_8859_6);
    r[n++] = sbcs("ISO-8859-7", "windows-1253", "el", gNGrams_8859_7_el, gCharMap_8859_7);
    r[n++] = sbcs("ISO-8859-8-I", "windows-1255", "he", gNGrams_8859_8_I_he, gCharMap_8859_8);
    r[n++] = sbcs("ISO-8859-8", "windows-1255", "he", gNGrams_8859_8_he, gCharMap_8859_8);
    r[n++] = sbcs("windows-1251", nullptr, "ru", gNGrams_windows_1251, gCharMap_windows_1251);
    r[n++] = sbcs("windows-1256", nullptr, "ar", gNGrams_windows_1256, gCharMap_windows_1256);
    r[n++] = sbcs("KOI8-R", nullptr, "ru", gNGrams_KOI8_R, gCharMap_KOI8_R);
    r[n++] = sbcs("ISO-8859-9", "windows-1254", "tr", gNGrams_8859_9_tr, gCharMap_8859_9);
    r[n++] = new CharsetRecog_sjis();
    r[n++] = new CharsetRecog_gb_18030();
    r[n++] = new CharsetRecog_euc_jp();
    r[n++] = new CharsetRecog_euc_kr();
    r[n++] = new CharsetRecog_big5();
    r[n++] = new CharsetRecog_2022JP();
    r[n++] = new CharsetRecog_2022KR();
    r[n++] = new CharsetRecog_2022CN();
    r[n++] = sbcs("IBM424_rtl", nullptr, "he", gNGrams_IBM424_he_rtl, gCharMap_IBM424, 0x40);
    r[n++] = sbcs("IBM424_ltr", nullptr, "he", gNGrams_IBM424_he_ltr, gCharMap_IBM424, 0x40);
    r[n++] = sbcs("IBM420_rtl", nullptr, "ar", gNGrams_IBM420_ar_rtl, gCharMap_IBM420, 0x40);
    r[n++] = sbcs("IBM420_ltr", nullptr, "ar", gNGrams_IBM420_ar_ltr, gCharMap_IBM420, 0x40);
    for (int32_t i = 0; i < CharsetDetector::kRecognizerCount; ++i) {
        // One missing recognizer discards the whole list, so a published list has no null entries
        // and detectAll can call each one without a test.
        if (r[i] == nullptr) {
            delete list;
            return nullptr;
        }
        list->names[i] = r[i]->getName();
    }
    return list;
}

/** The published list, built outside the lock on first use; null when memory ran out (not cached). */
const RecognizerList* recognizers() {
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished list behind it.
    RecognizerList* list = gRecognizers.load(std::memory_order_acquire);
    if (list != nullptr) return list;
    RecognizerList* built = buildList();
    if (built == nullptr) return nullptr;
    {
        Mutex lock;
        // Another thread may have published while this one was building, so the pointer is read
        // again under the lock. The mutex already provides the ordering, which is why a relaxed
        // load is enough.
        list = gRecognizers.load(std::memory_order_relaxed);
        if (list == nullptr) gRecognizers.store(built, std::memory_order_release);
    }
    if (list != nullptr) {
        delete built;  // another thread published first
        return list;
    }
    // Registration takes the global mutex itself.
    ucln_i18n_registerCleanup(UCLN_I18N_CSDET, csdet_cleanup);
    return built;
}

}  // namespace

// Failures are reported through status only, so the destructor still runs on a half-built
// detector; the members start out null for that reason. After a failure textIn_ may be null, and
// the other methods must not be called.
CharsetDetector::CharsetDetector(UErrorCode& status)
    : textIn_(nullptr), resultArray_(nullptr), resultCount_(0), fFreshTextSet_(FALSE), stripTags_(FALSE) {
    if (U_FAILURE(status)) return;
    textIn_ = new InputText(status);
    if (textIn_ == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    if (U_FAILURE(status)) return;
    // Builds the shared list now, so that a lack of memory shows up here and not first in
    // detectAll.
    if (recognizers() == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    resultArray_ = static_cast<CharsetMatch**>(uprv_malloc(sizeof(CharsetMatch*) * kRecognizerCount));
    if (resultArray_ == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    // All slots are cleared before the first allocation. If one fails midway, the destructor finds
    // only real objects or nulls.
    for (int32_t i = 0; i < kRecognizerCount; ++i) resultArray_[i] = nullptr;
    for (int32_t i = 0; i < kRecognizerCount; ++i) {
        resultArray_[i] = new CharsetMatch();
        if (resultArray_[i] == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
    }
}

CharsetDetector::~CharsetDetector() {
    if (resultArray_ != nullptr) {
        for (int32_t i = 0; i < kRecognizerCount; ++i) delete resultArray_[i];
        uprv_free(resultArray_);
    }
    delete textIn_;
}

void CharsetDetector::setText(const char* in, int32_t length) {
    textIn_->setText(in, length);
    // Marks the stored results as out of date; the detection itself waits until detectAll is
    // called.
    fFreshTextSet_ = TRUE;
}

void CharsetDetector::setDeclaredEncoding(const char* encoding, int32_t length, UErrorCode& status) {
    textIn_->setDeclaredEncoding(encoding, length, status);
}

UBool CharsetDetector::setStripTagsFlag(UBool flag) {
    const UBool previous = stripTags_;
    stripTags_ = flag != 0;
    // Stripping tags changes what the recognizers see, so the next detectAll runs again on the
    // same text, even if the flag has kept its value.
    fFreshTextSet_ = TRUE;
    return previous;
}

// Returns the best match, or null. Null with a success status means that no recognizer matched.
// The match is one of the detector's own slots, so the caller must not delete it.
const CharsetMatch* CharsetDetector::detect(UErrorCode& status) {
    int32_t found = 0;
    const CharsetMatch* const* matches = detectAll(found, status);
    if (U_FAILURE(status) || found == 0) return nullptr;
    return matches[0];
}

const CharsetMatch* const* CharsetDetector::detectAll(int32_t& matchesFound, UErrorCode& status) {
    matchesFound = 0;
    if (U_FAILURE(status)) return nullptr;
    if (!textIn_->isSet()) {
        status = U_ERR_MISSING_RESOURCE;
        return nullptr;
    }
    // Repeated calls for the same text skip the work and return the stored results.
    if (fFreshTextSet_) {
        const RecognizerList* list = recognizers();
        if (list == nullptr) {  // freed by a clean-up since construction, and no memory now
            status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        // The input has to be prepared before the loop, because the recognizers all read from the
        // same textIn_.
        textIn_->MungeInput(stripTags_);
        int32_t count = 0;
        for (const CharsetRecognizer* csr : list->recognizers) {
            const int32_t confidence = csr->match(textIn_);
            // Only a confidence above zero takes a slot, so the first count slots are filled
            // without gaps. Slots are overwritten in place, which changes matches handed out by an
            // earlier detection.
            if (confidence > 0) resultArray_[count++]->set(textIn_, csr, confidence);
        }
        // Clears the unused slots so that they keep no match from an earlier text.
        for (int32_t i = count; i < kRecognizerCount; ++i) resultArray_[i]->set(nullptr, nullptr, 0);

        // Stable insertion sort, best first.
        for (int32_t i = 1; i < count; ++i) {
            CharsetMatch* m = resultArray_[i];
            int32_t j = i;
            // The strict comparison stops at an equal confidence, which is what keeps ties in list
            // order. Confidences 10, 30 and 30 become 30, 30 and 10, with the two 30s in their
            // original order.
            for (; j > 0 && resultArray_[j - 1]->getConfidence() < m->getConfidence(); --j) {
                resultArray_[j] = resultArray_[j - 1];
            }
            resultArray_[j] = m;
        }
        // One verdict per name: a later duplicate moves behind the live results.
        for (int32_t i = 0; i < count; ++i) {
            const char* name = resultArray_[i]->getName();
            // j stays put after a removal, because the next match has just moved into that
            // position and still has to be compared.
            for (int32_t j = i + 1; j < count;) {
                if (std::strcmp(name, resultArray_[j]->getName()) != 0) {
                    ++j;
                    continue;
                }
                CharsetMatch* duplicate = resultArray_[j];
                for (int32_t k = j; k + 1 < kRecognizerCount; ++k) resultArray_[k] = resultArray_[k + 1];
                // The duplicate goes to the very end and is not deleted, so the array still holds
                // each slot once for reuse and for the destructor.
                resultArray_[kRecognizerCount - 1] = duplicate;
                --count;
            }
        }
        resultCount_ = count;
        fFreshTextSet_ = FALSE;
    }
    // When nothing matched, the count is 0 but the returned array is not null, so callers must go
    // by matchesFound.
    matchesFound = resultCount_;
    return resultArray_;
}

// Returns the name array of the shared list, with kRecognizerCount entries in list order. It
// belongs to that list, so the caller must not free it, and it becomes invalid when the library
// clean-up runs.
const char* const* CharsetDetector::getAllDetectableCharsets(UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    const RecognizerList* list = recognizers();
    if (list == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return list->names;
}

ORV_NAMESPACE_END
