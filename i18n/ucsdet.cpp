// The C interface of charset detection: a detector handle is the CharsetDetector, a match
// handle a CharsetMatch owned by it. Each function checks the status and its arguments, then
// calls the object.
#include "ucsdet.h"

#include "cbuffer.h"
#include "csdetect.h"

ORV_NAMESPACE_BEGIN
namespace {
// Handles are the object pointers themselves under another type, with no wrapper or lookup. A
// detector handle must therefore come from ucsdet_open, and a match handle from a detect call. The
// two detector overloads keep constness intact.
CharsetDetector* asDetector(UCharsetDetector* d) { return reinterpret_cast<CharsetDetector*>(d); }
const CharsetDetector* asDetector(const UCharsetDetector* d) { return reinterpret_cast<const CharsetDetector*>(d); }
const CharsetMatch* asMatch(const UCharsetMatch* m) { return reinterpret_cast<const CharsetMatch*>(m); }
}  // namespace
ORV_NAMESPACE_END

using namespace orv;

// The caller owns the returned detector and releases it with ucsdet_close.
ORV_CAPI UCharsetDetector* ucsdet_open(UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    CharsetDetector* detector = new CharsetDetector(*status);
    if (detector == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The constructor reports trouble through the status, so an object can exist although set-up
    // failed. It is deleted here and the caller gets NULL.
    if (U_FAILURE(*status)) {
        delete detector;
        return nullptr;
    }
    return reinterpret_cast<UCharsetDetector*>(detector);
}

// NULL is accepted, since deleting a null pointer does nothing. Match handles belong to the
// detector and must not be used after this call.
ORV_CAPI void ucsdet_close(UCharsetDetector* ucsd) { delete asDetector(ucsd); }

ORV_CAPI void ucsdet_setText(UCharsetDetector* ucsd, const char* textIn, int32_t len, UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    // A length of -1 is let through to the detector, which receives it unchanged. NULL text is
    // accepted only with length 0; NULL with -1 is an error.
    if (ucsd == nullptr || len < -1 || (textIn == nullptr && len != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    asDetector(ucsd)->setText(textIn, len);
}

ORV_CAPI void ucsdet_setDeclaredEncoding(UCharsetDetector* ucsd, const char* encoding, int32_t length,
                                         UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    if (ucsd == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // Only the handle is checked here; the encoding name and its length reach the detector as
    // given.
    asDetector(ucsd)->setDeclaredEncoding(encoding, length, *status);
}

ORV_CAPI const UCharsetMatch* ucsdet_detect(UCharsetDetector* ucsd, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (ucsd == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // The match stays the detector's property, so the caller must not free it.
    return reinterpret_cast<const UCharsetMatch*>(asDetector(ucsd)->detect(*status));
}

ORV_CAPI const UCharsetMatch** ucsdet_detectAll(UCharsetDetector* ucsd, int32_t* matchesFound,
                                                UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    // The count is passed on by reference below, so a NULL pointer has to be refused first. On
    // this path nothing is written to it.
    if (ucsd == nullptr || matchesFound == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const CharsetMatch* const* matches = asDetector(ucsd)->detectAll(*matchesFound, *status);
    // The array of match pointers doubles as the C array of handles.
    return const_cast<const UCharsetMatch**>(reinterpret_cast<const UCharsetMatch* const*>(matches));
}

ORV_CAPI const char* ucsdet_getName(const UCharsetMatch* ucsm, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (ucsm == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return asMatch(ucsm)->getName();
}

// Returns 0 on failure, so a caller has to look at the status to tell an error from a confidence
// of 0.
ORV_CAPI int32_t ucsdet_getConfidence(const UCharsetMatch* ucsm, UErrorCode* status) {
    if (!isUsableStatus(status)) return 0;
    if (ucsm == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return asMatch(ucsm)->getConfidence();
}

ORV_CAPI const char* ucsdet_getLanguage(const UCharsetMatch* ucsm, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (ucsm == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return asMatch(ucsm)->getLanguage();
}

ORV_CAPI int32_t ucsdet_getUChars(const UCharsetMatch* ucsm, UChar* buf, int32_t cap, UErrorCode* status) {
    if (!isUsableStatus(status)) return 0;
    if (ucsm == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // The buffer and its capacity are not checked here, and the status goes on as a pointer, not
    // as a reference.
    return asMatch(ucsm)->getUChars(buf, cap, status);
}

ORV_CAPI UEnumeration* ucsdet_getAllDetectableCharsets(const UCharsetDetector* ucsd, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    // The handle is only checked for NULL. The names and their count come from class-level
    // functions, so the list does not depend on the detector passed.
    if (ucsd == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const char* const* names = CharsetDetector::getAllDetectableCharsets(*status);
    // Stops before the names are used, since the call above may have failed.
    if (U_FAILURE(*status)) return nullptr;
    return uenum_openCharStringsEnumeration(names, CharsetDetector::getDetectableCount(), status);
}

ORV_CAPI UBool ucsdet_isInputFilterEnabled(const UCharsetDetector* ucsd) {
    // Without a status to report through, a NULL detector simply reads as FALSE; the && keeps it
    // from being dereferenced.
    return ucsd != nullptr && asDetector(ucsd)->getStripTagsFlag();
}

ORV_CAPI UBool ucsdet_enableInputFilter(UCharsetDetector* ucsd, UBool filter) {
    // As in the query above, NULL gives FALSE, and here no setting is changed.
    if (ucsd == nullptr) return FALSE;
    return asDetector(ucsd)->setStripTagsFlag(filter);
}
