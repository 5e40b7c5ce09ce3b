// RegexPattern: construction, copies, compilation entry points and the pattern's own
// operations. The compiled form is built by RegexCompile and only read afterwards.
#include "repattrn.h"

#include <memory>

#include "regexcmp.h"
#include "regexst.h"
#include "rematch.h"

// Builds, copies, compares and frees compiled patterns, and offers one-call matching and splitting
// on top of them. The compile overloads funnel into compileImpl, which checks the flags, stores
// the pattern text, flattens it to UTF-16 and has RegexCompile fill in the new object. Failures
// inside constructors and assignment cannot be returned, so they are kept in fDeferredStatus,
// which matcher() hands to its caller before building anything. The matches and split helpers
// create a temporary matcher, which refers back to the pattern and therefore must not outlive it.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(RegexPattern)

RegexPattern::RegexPattern() { init(); }

// init() has to run before the assignment, because operator= begins with zap(), which deletes and
// closes whatever the pointer members hold.
RegexPattern::RegexPattern(const RegexPattern& other) : UObject(other) {
    init();
    *this = other;
}

// Puts the fields into the state of a pattern with nothing compiled. Old pointers are overwritten
// without being freed, so on a used object zap() must come first. fCompiledPat, fLiteralText and
// fGroupMap are not touched here; operator= overwrites them itself.
void RegexPattern::init() {
    fPattern = nullptr;
    fPatternString = nullptr;
    fFlags = 0;
    fDeferredStatus = U_OK;
    fMinMatchLen = 0;
    fFrameSize = 0;
    fDataSize = 0;
    fMaxCaptureDigits = 1;
    fStaticSets = nullptr;
    fStaticSets8 = nullptr;
    fStartType = RX_START_NONE;
    fInitialStringIdx = 0;
    fInitialStringLen = 0;
    fInitialChar = 0;
    fInitialChars8.clear();
    fNeedsAltInput = false;
    fLeadLoopSet = -1;
    fLeadLoopLoc = -1;
    fPairFilter.clear();
    fFoldedStartIdx = fFoldedStartLen = 0;
    fLeadLiteral.remove();
    // Index 0 is a placeholder in both vectors, so real sets start at 1 and the two stay parallel.
    fSets.assign(1, nullptr);
    fSets8.assign(1, Regex8BitSet());
    fSets8[0].clear();
    fInitialChars = new UnicodeSet();
    if (fInitialChars == nullptr) fDeferredStatus = U_ERR_MEMORY_ALLOCATION;
}

// Frees what the pattern owns and nulls the pointers, so a second call does no harm. fStaticSets
// and fStaticSets8 are left alone because they are shared between patterns. The placeholder at
// index 0 goes too, so init() must follow before the object is used again.
void RegexPattern::zap() {
    for (UnicodeSet* s : fSets) delete s;
    fSets.clear();
    fSets8.clear();
    delete fInitialChars;
    fInitialChars = nullptr;
    // The UText may read directly from fPatternString, so it is closed before that string is
    // deleted.
    if (fPattern != nullptr) utext_close(fPattern);
    fPattern = nullptr;
    delete fPatternString;
    fPatternString = nullptr;
}

RegexPattern::~RegexPattern() { zap(); }

// Deep copy: sets and pattern string are duplicated, while the static set tables are shared by
// pointer. The self-assignment test is essential, since zap() would otherwise destroy the source.
RegexPattern& RegexPattern::operator=(const RegexPattern& other) {
    if (this == &other) return *this;
    zap();
    init();
    fFlags = other.fFlags;
    fCompiledPat = other.fCompiledPat;
    fLiteralText = other.fLiteralText;
    fDeferredStatus = other.fDeferredStatus;
    fMinMatchLen = other.fMinMatchLen;
    fFrameSize = other.fFrameSize;
    fDataSize = other.fDataSize;
    fGroupMap = other.fGroupMap;
    fMaxCaptureDigits = other.fMaxCaptureDigits;
    fStaticSets = other.fStaticSets;
    fStaticSets8 = other.fStaticSets8;
    fStartType = other.fStartType;
    fInitialStringIdx = other.fInitialStringIdx;
    fInitialStringLen = other.fInitialStringLen;
    fInitialChar = other.fInitialChar;
    fInitialChars8 = other.fInitialChars8;
    fNeedsAltInput = other.fNeedsAltInput;
    fLeadLoopSet = other.fLeadLoopSet;
    fLeadLoopLoc = other.fLeadLoopLoc;
    fPairFilter = other.fPairFilter;
    fFoldedStartIdx = other.fFoldedStartIdx;
    fFoldedStartLen = other.fFoldedStartLen;
    fLeadLiteral = other.fLeadLiteral;
    // A pattern that failed to build passes on its status and plain fields only; its sets and text
    // are not cloned.
    if (U_FAILURE(fDeferredStatus)) return *this;
    // Copying the other pattern's status above replaced whatever init() had recorded, so a failed
    // allocation of fInitialChars has to be detected again here.
    if (fInitialChars == nullptr || other.fInitialChars == nullptr) {
        fDeferredStatus = U_ERR_MEMORY_ALLOCATION;
        return *this;
    }
    *fInitialChars = *other.fInitialChars;
    if (other.fInitialChars->isFrozen()) fInitialChars->freeze();
    fSets8 = other.fSets8;
    // Starts at 1 because init() already supplied the null placeholder, which cannot be cloned.
    for (size_t i = 1; i < other.fSets.size(); ++i) {
        UnicodeSet* s = other.fSets[i]->clone();
        fSets.push_back(s);
        if (s == nullptr) fDeferredStatus = U_ERR_MEMORY_ALLOCATION;
    }
    if (other.fPatternString != nullptr) {
        fPatternString = new UnicodeString(*other.fPatternString);
        if (fPatternString == nullptr || fPatternString->isBogus()) {
            fDeferredStatus = U_ERR_MEMORY_ALLOCATION;
            return *this;
        }
        UErrorCode st = U_OK;
        // Opened over this object's own string, not the other pattern's, so the copy stays valid
        // after the source is destroyed.
        fPattern = utext_openConstUnicodeString(nullptr, fPatternString, &st);
        if (U_FAILURE(st)) fDeferredStatus = st;
    } else if (other.fPattern != nullptr) {
        UErrorCode st = U_OK;
        // A shallow, read-only clone: the UText is new but the characters beneath it are not
        // copied, so their storage must outlive this pattern as well.
        fPattern = utext_clone(nullptr, other.fPattern, FALSE, TRUE, &st);
        if (U_FAILURE(st)) fDeferredStatus = st;
    }
    if (fLiteralText.isBogus() || fLeadLiteral.isBogus()) fDeferredStatus = U_ERR_MEMORY_ALLOCATION;
    return *this;
}

RegexPattern* RegexPattern::clone() const {
    RegexPattern* p = new RegexPattern(*this);
    return p;
}

// Compares the source text, flags and status, not the compiled program. Two strings are compared
// directly; if either side came from a UText, both are extracted through pattern(), so the same
// regex compiled from a string and from a UText compares equal.
bool RegexPattern::operator==(const RegexPattern& other) const {
    if (fFlags != other.fFlags || fDeferredStatus != other.fDeferredStatus) return false;
    if (fPatternString != nullptr && other.fPatternString != nullptr)
        return *fPatternString == *other.fPatternString;
    if (fPattern == nullptr || other.fPattern == nullptr) return fPattern == nullptr && other.fPattern == nullptr;
    return pattern() == other.pattern();
}

// ---- compiling ----

RegexPattern* RegexPattern::compileImpl(UText* regex, const UnicodeString* regexString, uint32_t flags,
                                        UParseError* pe, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    const uint32_t allFlags = UREGEX_UNIX_LINES | UREGEX_CASE_INSENSITIVE | UREGEX_COMMENTS |
                              UREGEX_MULTILINE | UREGEX_LITERAL | UREGEX_DOTALL | UREGEX_CANON_EQ |
                              UREGEX_UWORD | UREGEX_ERROR_ON_UNKNOWN_ESCAPES;
    // allFlags includes UREGEX_LITERAL and UREGEX_CANON_EQ so that they get past this test and are
    // reported below as unimplemented, while an unknown bit is reported as invalid.
    if ((flags & ~allFlags) != 0) {
        status = U_ERR_REGEX_INVALID_FLAG;
        return nullptr;
    }
    if (flags & (UREGEX_LITERAL | UREGEX_CANON_EQ)) {
        status = U_ERR_REGEX_UNIMPLEMENTED;
        return nullptr;
    }
    if (regexString == nullptr && regex == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // Held by a unique_ptr so that each early return frees the half-built pattern; release() at
    // the end passes ownership to the caller.
    std::unique_ptr<RegexPattern> p(new RegexPattern());
    if (p == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (U_FAILURE(p->fDeferredStatus)) {
        status = p->fDeferredStatus;
        return nullptr;
    }
    p->fFlags = flags;
    UnicodeString text;
    if (regexString != nullptr) {
        p->fPatternString = new UnicodeString(*regexString);
        if (p->fPatternString == nullptr || p->fPatternString->isBogus()) {
            status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        p->fPattern = utext_openConstUnicodeString(nullptr, p->fPatternString, &status);
        text.fastCopyFrom(*p->fPatternString);
    } else {
        p->fPattern = utext_clone(nullptr, regex, FALSE, TRUE, &status);
        if (U_SUCCESS(status)) {
            const int64_t n = utext_nativeLength(regex);
            // The first call only measures: with no buffer it returns the length in UTF-16 units
            // and reports an overflow, which is expected and cleared. That length can differ from
            // n, which counts native units: é in UTF-8 has n = 2 but len = 1.
            const int32_t len = utext_extract(regex, 0, n, nullptr, 0, &status);
            if (status == U_ERR_BUFFER_OVERFLOW) status = U_OK;
            // The extra unit leaves room for the terminating NUL that utext_extract writes;
            // releaseBuffer(len) then sets the length without it.
            UChar* buf = text.getBuffer(len + 1);
            if (buf == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                return nullptr;
            }
            utext_extract(regex, 0, n, buf, len + 1, &status);
            text.releaseBuffer(len);
        }
    }
    if (U_FAILURE(status)) return nullptr;
    // Receives the error position when the caller did not ask for one, since the compiler needs a
    // UParseError either way.
    UParseError local;
    RegexCompile compiler(p.get(), status);
    compiler.compile(text, pe != nullptr ? *pe : local, status);
    if (U_FAILURE(status)) return nullptr;
    return p.release();
}

// The overloads differ only in what they pass on: exactly one of text and string is given, missing
// flags become 0, and a missing parse error becomes null.
RegexPattern* RegexPattern::compile(const UnicodeString& regex, uint32_t flags, UParseError& pe, UErrorCode& status) {
    return compileImpl(nullptr, &regex, flags, &pe, status);
}
RegexPattern* RegexPattern::compile(const UnicodeString& regex, UParseError& pe, UErrorCode& status) {
    return compileImpl(nullptr, &regex, 0, &pe, status);
}
RegexPattern* RegexPattern::compile(const UnicodeString& regex, uint32_t flags, UErrorCode& status) {
    return compileImpl(nullptr, &regex, flags, nullptr, status);
}
RegexPattern* RegexPattern::compile(const UnicodeString& regex, UErrorCode& status) {
    return compileImpl(nullptr, &regex, 0, nullptr, status);
}
RegexPattern* RegexPattern::compile(UText* regex, uint32_t flags, UParseError& pe, UErrorCode& status) {
    return compileImpl(regex, nullptr, flags, &pe, status);
}
RegexPattern* RegexPattern::compile(UText* regex, UParseError& pe, UErrorCode& status) {
    return compileImpl(regex, nullptr, 0, &pe, status);
}
RegexPattern* RegexPattern::compile(UText* regex, uint32_t flags, UErrorCode& status) {
    return compileImpl(regex, nullptr, flags, nullptr, status);
}
RegexPattern* RegexPattern::compile(UText* regex, UErrorCode& status) {
    return compileImpl(regex, nullptr, 0, nullptr, status);
}

UBool RegexPattern::matches(const UnicodeString& regex, const UnicodeString& input, UParseError& pe,
                            UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    std::unique_ptr<RegexPattern> p(compile(regex, 0, pe, status));
    if (U_FAILURE(status)) return FALSE;
    // Declared after p, so it is destroyed before the pattern it points to.
    std::unique_ptr<RegexMatcher> m(p->matcher(input, status));
    if (U_FAILURE(status)) return FALSE;
    return m->matches(status);
}

UBool RegexPattern::matches(UText* regex, UText* input, UParseError& pe, UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    std::unique_ptr<RegexPattern> p(compile(regex, 0, pe, status));
    if (U_FAILURE(status)) return FALSE;
    std::unique_ptr<RegexMatcher> m(p->matcher(status));
    if (U_FAILURE(status)) return FALSE;
    m->reset(input);
    return m->matches(status);
}

// ---- operations ----

RegexMatcher* RegexPattern::matcher(UErrorCode& status) const {
    // The caller owns the returned matcher and must keep this pattern alive as long as it is in
    // use.
    if (U_FAILURE(status)) return nullptr;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return nullptr;
    }
    RegexMatcher* m = new RegexMatcher(this);
    if (m == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The matcher's constructor takes no status, so its failure is read from its deferred status
    // and the unusable object is deleted.
    if (U_FAILURE(m->fDeferredStatus)) {
        status = m->fDeferredStatus;
        delete m;
        return nullptr;
    }
    return m;
}

RegexMatcher* RegexPattern::matcher(const UnicodeString& input, UErrorCode& status) const {
    RegexMatcher* m = matcher(status);
    if (m != nullptr) m->reset(input);
    return m;
}

// Returns the stored string if there is one, otherwise extracts the UText with the same
// measure-then-copy steps as compileImpl. A failed extraction gives an empty string, as there is
// no status to report it.
UnicodeString RegexPattern::pattern() const {
    if (fPatternString != nullptr) return *fPatternString;
    if (fPattern == nullptr) return UnicodeString();
    UErrorCode st = U_OK;
    const int64_t n = utext_nativeLength(fPattern);
    const int32_t len = utext_extract(fPattern, 0, n, nullptr, 0, &st);
    UnicodeString s;
    UChar* buf = s.getBuffer(len + 1);
    if (buf == nullptr) return s;
    // Clears the overflow left by the measuring call; otherwise the real extraction would see a
    // failure and do nothing.
    st = U_OK;
    utext_extract(fPattern, 0, n, buf, len + 1, &st);
    s.releaseBuffer(U_SUCCESS(st) ? len : 0);
    return s;
}

// The returned UText still belongs to the pattern, or is the shared empty one, so the caller must
// not close it.
UText* RegexPattern::patternText(UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    if (fPattern != nullptr) return fPattern;
    // One shared empty text, opened once.
    static UText* const empty = [] {
        // Both are static because the returned pointer, and the text it reads, must remain valid
        // after the lambda ends.
        static UText text = UTEXT_INITIALIZER;
        static const UChar nothing[1] = {0};
        UErrorCode st = U_OK;
        utext_openUChars(&text, nothing, 0, &st);
        return &text;
    }();
    return empty;
}

int32_t RegexPattern::split(const UnicodeString& input, UnicodeString dest[], int32_t destCapacity,
                            UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    // The matcher lives only for this call, so no match state is left in the pattern and the
    // limits and bounds are a new matcher's defaults.
    std::unique_ptr<RegexMatcher> m(matcher(status));
    if (U_FAILURE(status)) return 0;
    return m->split(input, dest, destCapacity, status);
}

int32_t RegexPattern::split(UText* input, UText* dest[], int32_t destCapacity, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    std::unique_ptr<RegexMatcher> m(matcher(status));
    if (U_FAILURE(status)) return 0;
    return m->split(input, dest, destCapacity, status);
}

ORV_NAMESPACE_END
