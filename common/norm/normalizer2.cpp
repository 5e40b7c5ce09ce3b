// The Normalizer2 instances: one class, an algorithm set (Normalizer2Impl) with a mode, twelve
// constant objects (three data sets by four modes) and a no-op one. They are constant-initialised
// and never destroyed, so they exist before any static constructor runs and after every static
// destructor, and need no lock or clean-up.
#include "normalizer2.h"

#include <cstring>

#include "normimpl.h"

// Provides the normalisation forms as shared constant objects and the getters that select them. A
// getter checks the status and picks an object by data set and mode; that object forwards each
// call to its Normalizer2Impl, adding the mode where the result depends on it. Text operations
// validate their strings first and turn a failure of the algorithm into an error code, while
// per-code-point queries go straight through. The no-op class answers the same interface without
// consulting any data.
ORV_NAMESPACE_BEGIN

Normalizer2::~Normalizer2() {}

// Delegates to the virtual overload. The local result can never be the same object as src, so that
// overload's aliasing check does not apply here.
UnicodeString Normalizer2::normalize(const UnicodeString& src, UErrorCode& status) const {
    UnicodeString result;
    normalize(src, result, status);
    return result;
}

namespace {

inline const UChar* limitOf(const UnicodeString& s) { return s.getBuffer() + s.length(); }

// A bogus input, or an output that is the input, is an illegal argument.
bool checkText(const UnicodeString& s, const UnicodeString* other, UErrorCode& status) {
    // An earlier failure stops the operation and keeps its original code.
    if (U_FAILURE(status)) return false;
    // other is null when only one string is involved. For the appending operations s is the
    // destination and other the text to add, so the address comparison catches a string appended
    // to itself.
    if (s.isBogus() || &s == other || (other != nullptr && other->isBogus())) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return true;
}

// Binds one data set to one mode. It holds no mutable state, which lets one instance serve all
// threads, and its constexpr constructor allows the instances to be built without running code at
// start-up.
class Normalizer2WithImpl : public Normalizer2 {
public:
    constexpr Normalizer2WithImpl(const Normalizer2Impl& impl, NormMode mode) : impl_(impl), mode_(mode) {}

    UnicodeString& normalize(const UnicodeString& src, UnicodeString& dest, UErrorCode& status) const override {
        // dest is left alone in both cases: after an earlier failure nothing may be touched, and
        // when dest is src, making it bogus would destroy the caller's input.
        if (U_FAILURE(status) || &src == &dest) {
            if (U_SUCCESS(status)) status = U_ERR_ILLEGAL_ARGUMENT;
            return dest;
        }
        if (src.isBogus()) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            dest.setToBogus();
            return dest;
        }
        const UChar* s = src.getBuffer();
        const UChar* limit = limitOf(src);
        // Only the part after the normalised prefix goes through the algorithm. For abce followed
        // by 0301 in compose mode the prefix is abc, because e still combines with the mark; the
        // rest is then appended as 00E9.
        const UChar* yes = impl_.spanYes(s, limit, mode_);
        if (yes == limit) {
            dest = src;
        } else {
            dest.setTo(s, (int32_t)(yes - s));
            if (!impl_.normalizeAppend(yes, limit, mode_, dest)) {
                status = U_ERR_MEMORY_ALLOCATION;
                dest.setToBogus();
            }
        }
        // Catches a plain copy of src that ran out of memory, which the branch above does not
        // report itself. The status test keeps an error that is already set.
        if (dest.isBogus() && U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
        return dest;
    }

    UnicodeString& normalizeSecondAndAppend(UnicodeString& first, const UnicodeString& second,
                                            UErrorCode& status) const override {
        return join(first, second, true, status);
    }

    UnicodeString& append(UnicodeString& first, const UnicodeString& second, UErrorCode& status) const override {
        return join(first, second, false, status);
    }

    // mode_ plays no part in the mappings, composePair or the combining class, so instances over
    // the same data, such as NFC and NFD, give the same answers.
    UBool getDecomposition(UChar32 c, UnicodeString& decomposition) const override {
        UChar buffer[4];
        int32_t length = 0;
        const UChar* m = impl_.getMapping(c, buffer, length);
        if (m == nullptr) return FALSE;
        decomposition.setTo(m, length);
        return TRUE;
    }

    UBool getRawDecomposition(UChar32 c, UnicodeString& decomposition) const override {
        UChar buffer[4];
        int32_t length = 0;
        const UChar* m = impl_.getRawMapping(c, buffer, length);
        if (m == nullptr) return FALSE;
        decomposition.setTo(m, length);
        return TRUE;
    }

    UChar32 composePair(UChar32 a, UChar32 b) const override { return impl_.composePair(a, b); }
    uint8_t getCombiningClass(UChar32 c) const override { return impl_.getCC(c); }

    UBool isNormalized(const UnicodeString& s, UErrorCode& status) const override {
        // A failed check also gives FALSE, so the result says something about s only while status
        // is a success. The same holds for UNORM_MAYBE and 0 in the next two methods.
        if (!checkText(s, nullptr, status)) return FALSE;
        return impl_.isNormalized(s.getBuffer(), limitOf(s), mode_, status);
    }

    UNormalizationCheckResult quickCheck(const UnicodeString& s, UErrorCode& status) const override {
        if (!checkText(s, nullptr, status)) return UNORM_MAYBE;
        return impl_.quickCheck(s.getBuffer(), limitOf(s), mode_);
    }

    int32_t spanQuickCheckYes(const UnicodeString& s, UErrorCode& status) const override {
        if (!checkText(s, nullptr, status)) return 0;
        // The pointer difference counts UTF-16 units, so it can be used directly as an index into
        // s.
        return (int32_t)(impl_.spanYes(s.getBuffer(), limitOf(s), mode_) - s.getBuffer());
    }

    // These three depend on the mode: e can compose with a following 0301 when composing, but
    // stays a separate code point when decomposing.
    UBool hasBoundaryBefore(UChar32 c) const override { return impl_.hasBoundaryBefore(c, mode_); }
    UBool hasBoundaryAfter(UChar32 c) const override { return impl_.hasBoundaryAfter(c, mode_); }
    UBool isInert(UChar32 c) const override { return impl_.isInert(c, mode_); }

    ORV_DECLARE_RTTI

private:
    // Common path of both appending operations. doNormalize tells whether second still has to be
    // normalised or is already in this form, in which case only the junction needs work. When the
    // argument check fails, first comes back unchanged.
    UnicodeString& join(UnicodeString& first, const UnicodeString& second, bool doNormalize,
                        UErrorCode& status) const {
        if (!checkText(first, &second, status)) return first;
        if (!impl_.appendNormalized(first, second.getBuffer(), limitOf(second), mode_, doNormalize) &&
            U_SUCCESS(status)) {
            status = U_ERR_MEMORY_ALLOCATION;
        }
        return first;
    }

    // Kept as a reference, so the algorithm object must live at least as long as this one. The
    // instances below refer to the global gNormImpl objects.
    const Normalizer2Impl& impl_;
    NormMode mode_;
};

ORV_DEFINE_RTTI(Normalizer2WithImpl)

class NoopNormalizer2 : public Normalizer2 {
public:
    constexpr NoopNormalizer2() {}

    UnicodeString& normalize(const UnicodeString& src, UnicodeString& dest, UErrorCode& status) const override {
        if (U_FAILURE(status)) return dest;
        // Here dest keeps its content when src is bogus, whereas Normalizer2WithImpl sets it to
        // bogus.
        if (&src == &dest || src.isBogus()) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return dest;
        }
        dest = src;
        if (dest.isBogus()) status = U_ERR_MEMORY_ALLOCATION;
        return dest;
    }
    UnicodeString& normalizeSecondAndAppend(UnicodeString& first, const UnicodeString& second,
                                            UErrorCode& status) const override {
        // With no normalisation to do, both appending operations are the same plain concatenation.
        return append(first, second, status);
    }
    UnicodeString& append(UnicodeString& first, const UnicodeString& second, UErrorCode& status) const override {
        if (!checkText(first, &second, status)) return first;
        first.append(second);
        if (first.isBogus()) status = U_ERR_MEMORY_ALLOCATION;
        return first;
    }
    UBool getDecomposition(UChar32, UnicodeString&) const override { return FALSE; }
    UBool getRawDecomposition(UChar32, UnicodeString&) const override { return FALSE; }
    UChar32 composePair(UChar32, UChar32) const override { return U_SENTINEL; }
    uint8_t getCombiningClass(UChar32) const override { return 0; }
    UBool isNormalized(const UnicodeString& s, UErrorCode& status) const override {
        // Any string that is not bogus counts as normalised, so the argument check is the whole
        // answer.
        return checkText(s, nullptr, status);
    }
    UNormalizationCheckResult quickCheck(const UnicodeString& s, UErrorCode& status) const override {
        return checkText(s, nullptr, status) ? UNORM_YES : UNORM_MAYBE;
    }
    int32_t spanQuickCheckYes(const UnicodeString& s, UErrorCode& status) const override {
        return checkText(s, nullptr, status) ? s.length() : 0;
    }
    // No characters interact when nothing is changed, so every position is a boundary and every
    // code point is inert.
    UBool hasBoundaryBefore(UChar32) const override { return TRUE; }
    UBool hasBoundaryAfter(UChar32) const override { return TRUE; }
    UBool isInert(UChar32) const override { return TRUE; }

    ORV_DECLARE_RTTI
};

ORV_DEFINE_RTTI(NoopNormalizer2)

// Holds an instance that is never destroyed: code running in static destructors (the
// application's or another library's) may still normalise.
template <typename T>
union Immortal {
    // Constructs value in place from the given arguments, which makes it the active member from
    // the start. Being constexpr, it permits constant initialisation of the objects below.
    template <typename... Args>
    constexpr explicit Immortal(Args&&... args) : value(static_cast<Args&&>(args)...) {}
    // The empty body is what keeps value alive: a union does not destroy its members by itself. It
    // must be written out, because T has a non-trivial destructor and the union's implicit one
    // would be deleted.
    ~Immortal() {}
    T value;
};

// Indexed by data set (nfc, nfkc, nfkc_cf), then by UNormalization2Mode.
const Immortal<Normalizer2WithImpl> gInstances[3][4] = {
    {Immortal<Normalizer2WithImpl>(gNormImplNfc, NORM_COMPOSE), Immortal<Normalizer2WithImpl>(gNormImplNfc, NORM_DECOMPOSE),
     Immortal<Normalizer2WithImpl>(gNormImplNfc, NORM_FCD),
     Immortal<Normalizer2WithImpl>(gNormImplNfc, NORM_COMPOSE_CONTIGUOUS)},
    {Immortal<Normalizer2WithImpl>(gNormImplNfkc, NORM_COMPOSE),
     Immortal<Normalizer2WithImpl>(gNormImplNfkc, NORM_DECOMPOSE), Immortal<Normalizer2WithImpl>(gNormImplNfkc, NORM_FCD),
     Immortal<Normalizer2WithImpl>(gNormImplNfkc, NORM_COMPOSE_CONTIGUOUS)},
    {Immortal<Normalizer2WithImpl>(gNormImplNfkcCf, NORM_COMPOSE),
     Immortal<Normalizer2WithImpl>(gNormImplNfkcCf, NORM_DECOMPOSE),
     Immortal<Normalizer2WithImpl>(gNormImplNfkcCf, NORM_FCD),
     Immortal<Normalizer2WithImpl>(gNormImplNfkcCf, NORM_COMPOSE_CONTIGUOUS)},
};
const Immortal<NoopNormalizer2> gNoop;

// Row numbers of gInstances; their order must match the order of its rows.
enum { kNfc, kNfkc, kNfkcCf };

// set and mode are used as indexes without a range check. Callers pass constants, except
// getInstance, which validates both beforehand.
const Normalizer2* instance(int set, UNormalization2Mode mode, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    return &gInstances[set][mode].value;
}

}  // namespace

const Normalizer2* Normalizer2::getNFCInstance(UErrorCode& status) { return instance(kNfc, UNORM2_COMPOSE, status); }
const Normalizer2* Normalizer2::getNFDInstance(UErrorCode& status) {
    return instance(kNfc, UNORM2_DECOMPOSE, status);
}
const Normalizer2* Normalizer2::getNFKCInstance(UErrorCode& status) {
    return instance(kNfkc, UNORM2_COMPOSE, status);
}
const Normalizer2* Normalizer2::getNFKDInstance(UErrorCode& status) {
    return instance(kNfkc, UNORM2_DECOMPOSE, status);
}
const Normalizer2* Normalizer2::getNFKCCasefoldInstance(UErrorCode& status) {
    return instance(kNfkcCf, UNORM2_COMPOSE, status);
}

const Normalizer2* Normalizer2::getInstance(const char* packageName, const char* name, UNormalization2Mode mode,
                                            UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    // The unsigned cast lets one comparison reject both ends: a mode of -1 becomes 4294967295. It
    // relies on UNORM2_COMPOSE_CONTIGUOUS being the highest mode.
    if (name == nullptr || (uint32_t)mode > (uint32_t)UNORM2_COMPOSE_CONTIGUOUS) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    int set;
    if (packageName != nullptr) {
        set = -1;  // only the built-in data exists
    } else if (std::strcmp(name, "nfc") == 0) {
        set = kNfc;
    } else if (std::strcmp(name, "nfkc") == 0) {
        set = kNfkc;
    } else if (std::strcmp(name, "nfkc_cf") == 0) {
        set = kNfkcCf;
    } else {
        set = -1;
    }
    // -1 stands for a named package as well as an unknown name, so both end in the same error. It
    // must be caught here, before set is used as an index.
    if (set < 0) {
        status = U_ERR_MISSING_RESOURCE;
        return nullptr;
    }
    return instance(set, mode, status);
}

const Normalizer2* Normalizer2Factory::getNFCInstance(UErrorCode& status) { return Normalizer2::getNFCInstance(status); }
const Normalizer2* Normalizer2Factory::getNFDInstance(UErrorCode& status) { return Normalizer2::getNFDInstance(status); }
const Normalizer2* Normalizer2Factory::getNFKCInstance(UErrorCode& status) {
    return Normalizer2::getNFKCInstance(status);
}
const Normalizer2* Normalizer2Factory::getNFKDInstance(UErrorCode& status) {
    return Normalizer2::getNFKDInstance(status);
}
// FCD and FCC have no getter in Normalizer2, so they are taken from the canonical row directly, as
// the other modes of the data behind NFC and NFD.
const Normalizer2* Normalizer2Factory::getFCDInstance(UErrorCode& status) { return instance(kNfc, UNORM2_FCD, status); }
const Normalizer2* Normalizer2Factory::getFCCInstance(UErrorCode& status) {
    return instance(kNfc, UNORM2_COMPOSE_CONTIGUOUS, status);
}
const Normalizer2* Normalizer2Factory::getNFKCCasefoldInstance(UErrorCode& status) {
    return Normalizer2::getNFKCCasefoldInstance(status);
}
const Normalizer2* Normalizer2Factory::getNoopInstance(UErrorCode& status) {
    return U_SUCCESS(status) ? &gNoop.value : nullptr;
}

// Maps the older modes onto the same shared objects, so UNORM_NFC here returns the very pointer
// that getNFCInstance does. UNORM_NONE yields the no-op object rather than null, so callers can
// use the result without a special case.
const Normalizer2* Normalizer2Factory::getInstance(UNormalizationMode mode, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    switch (mode) {
    case UNORM_NONE:
        return &gNoop.value;
    case UNORM_NFD:
        return &gInstances[kNfc][UNORM2_DECOMPOSE].value;
    case UNORM_NFKD:
        return &gInstances[kNfkc][UNORM2_DECOMPOSE].value;
    case UNORM_NFC:
        return &gInstances[kNfc][UNORM2_COMPOSE].value;
    case UNORM_NFKC:
        return &gInstances[kNfkc][UNORM2_COMPOSE].value;
    case UNORM_FCD:
        return &gInstances[kNfc][UNORM2_FCD].value;
    // Catches values outside the listed modes, so no separate range check is needed before the
    // switch.
    default:
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
}

// Gives out the same object that the canonical instances use, so results read from it agree with
// theirs. Like the getters, it returns null once status holds a failure.
const Normalizer2Impl* Normalizer2Factory::getNFCImpl(UErrorCode& status) {
    return U_SUCCESS(status) ? &gNormImplNfc : nullptr;
}

ORV_NAMESPACE_END
