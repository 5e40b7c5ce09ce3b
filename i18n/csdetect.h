// The charset detector: runs every recognizer over a text and returns their verdicts, best
// first, one per charset name. The 40 recognizers form one process-wide list, built on first
// use and freed by the library's clean-up. A detector is used by one thread at a time.
#ifndef CSDETECT_H
#define CSDETECT_H

#include "csmatch.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CharsetDetector : public UMemory {
public:
    /** Number of recognizers, and so the most verdicts a detection can give. */
    static constexpr int32_t kRecognizerCount = 40;

    /** U_ERR_MEMORY_ALLOCATION when the detector or the recognizer list cannot be made. */
    explicit CharsetDetector(UErrorCode& status);
    ~CharsetDetector();
    CharsetDetector(const CharsetDetector&) = delete;
    CharsetDetector& operator=(const CharsetDetector&) = delete;

    /** The text to examine, not copied (length -1: NUL-terminated); the next detection is fresh. */
    void setText(const char* in, int32_t length);
    /** Records a charset name the caller declares; the recognizers do not consult it. */
    void setDeclaredEncoding(const char* encoding, int32_t length, UErrorCode& status);
    /** Whether markup is stripped before the n-gram and escape analysis; returns the previous flag. */
    UBool setStripTagsFlag(UBool flag);
    UBool getStripTagsFlag() const { return stripTags_; }

    /** The best verdict, or null when no recognizer matched. No text: U_ERR_MISSING_RESOURCE. */
    const CharsetMatch* detect(UErrorCode& status);
    /**
     * Every verdict with a positive confidence, best first (equal confidences in list order),
     * one per name with its best confidence. No text: U_ERR_MISSING_RESOURCE and null.
     */
    const CharsetMatch* const* detectAll(int32_t& matchesFound, UErrorCode& status);

    static int32_t getDetectableCount() { return kRecognizerCount; }
    /**
     * The recognizers' names in list order (duplicates included), valid until the library's
     * clean-up; null with U_ERR_MEMORY_ALLOCATION when the list cannot be built.
     */
    static const char* const* getAllDetectableCharsets(UErrorCode& status);

private:
    InputText* textIn_;
    CharsetMatch** resultArray_;
    int32_t resultCount_;
    UBool fFreshTextSet_;
    UBool stripTags_;
};

ORV_NAMESPACE_END
#endif

#endif
