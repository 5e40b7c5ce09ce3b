// The C interface of transliteration (see utrans.h): argument checks, then the Transliterator.
// Caller text behind callbacks is reached through ReplaceableGlue.
#include "utrans.h"

#include "cbuffer.h"
#include "strenum.h"
#include "translit.h"
#include "uinvchar.h"

using namespace orv;

namespace {

// A Replaceable over caller text and its callbacks; never owns the text.
class ReplaceableGlue : public Replaceable {
public:
    // Both pointers are stored as given and nothing is copied, so the caller's text and callback
    // table must outlive the glue. The entry points below build it on the stack for a single call.
    ReplaceableGlue(UReplaceable* replaceable, const UReplaceableCallbacks* funcCallback)
        : rep_(replaceable), func_(funcCallback) {}

    // The range is clamped to the text before the callback sees it: with five units of text, [-2,
    // 9) becomes [0, 5). A range that is empty after that gives an empty target and does not reach
    // the extract callback.
    void extractBetween(int32_t start, int32_t limit, UnicodeString& target) const override {
        const int32_t length = rep_length();
        if (start < 0) start = 0;
        if (limit > length) limit = length;
        if (limit <= start) {
            target.remove();
            return;
        }
        // The extract callback writes units without a NUL, so the length cannot be found from the
        // buffer and is passed to releaseBuffer, which has to follow a successful getBuffer before
        // the string is used again.
        UChar* buffer = target.getBuffer(limit - start);
        if (buffer == nullptr) return;
        func_->extract(rep_, start, limit, buffer);
        target.releaseBuffer(limit - start);
    }
    void handleReplaceBetween(int32_t start, int32_t limit, const UnicodeString& text) override {
        // The replacement goes out as pointer and length, so the callback must not look for a
        // terminator; an empty text makes this a deletion.
        func_->replace(rep_, start, limit, text.getBuffer(), text.length());
    }
    void copy(int32_t start, int32_t limit, int32_t dest) override { func_->copy(rep_, start, limit, dest); }
    ORV_DECLARE_RTTI

protected:
    int32_t getLength() const override { return rep_length(); }
    UChar getCharAt(int32_t offset) const override { return func_->charAt(rep_, offset); }
    UChar32 getChar32At(int32_t offset) const override { return func_->char32At(rep_, offset); }

private:
    // Asked from the callback each time rather than kept, because replace and copy change the
    // length of the text during a transliteration.
    int32_t rep_length() const { return func_->length(rep_); }
    UReplaceable* rep_;
    const UReplaceableCallbacks* func_;
};

ORV_DEFINE_RTTI(ReplaceableGlue)

Transliterator* asTrans(UTransliterator* t) { return reinterpret_cast<Transliterator*>(t); }
// A handle is the object's own address under another type, with no wrapper around it. asTrans is
// therefore valid only for pointers that asHandle gave out; NULL passes through unchanged.
const Transliterator* asTrans(const UTransliterator* t) { return reinterpret_cast<const Transliterator*>(t); }
UTransliterator* asHandle(Transliterator* t) { return reinterpret_cast<UTransliterator*>(t); }

// The captured list of available IDs as a C enumeration.
struct IDEnumeration {
    // Has to stay the first member: callers hold &ids->base, the callbacks cast that pointer back
    // to IDEnumeration, and idsClose frees it as the start of the allocated block.
    UEnumeration base;
    int32_t index;
    // Taken when the enumeration is opened or reset, so IDs registered in between are not counted
    // until the next reset.
    int32_t count;
};

int32_t idsCount(UEnumeration* en, UErrorCode* status) {
    if (!isUsableStatus(status)) return 0;
    return reinterpret_cast<IDEnumeration*>(en)->count;
}

// The returned units belong to the string that getAvailableID refers to, so the caller must not
// free them. At the end, and on a failing status, the result is null and the length 0.
const UChar* idsNext(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    if (!isUsableStatus(status)) {
        if (resultLength != nullptr) *resultLength = 0;
        return nullptr;
    }
    IDEnumeration* ids = reinterpret_cast<IDEnumeration*>(en);
    if (ids->index >= ids->count) {
        if (resultLength != nullptr) *resultLength = 0;
        return nullptr;
    }
    const UnicodeString& id = Transliterator::getAvailableID(ids->index++);
    if (resultLength != nullptr) *resultLength = id.length();
    return id.getBuffer();
}

void idsReset(UEnumeration* en, UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    IDEnumeration* ids = reinterpret_cast<IDEnumeration*>(en);
    ids->index = 0;
    ids->count = Transliterator::countAvailableIDs();
}

void idsClose(UEnumeration* en) { uprv_free(en); }

}  // namespace

ORV_CAPI UTransliterator* utrans_openU(const UChar* id, int32_t idLength, UTransDirection dir, const UChar* rules,
                                       int32_t rulesLength, UParseError* parseError, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (id == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UParseError localError;
    if (parseError == nullptr) parseError = &localError;
    const UnicodeString ID(idLength < 0, id, idLength);
    Transliterator* t;
    // Without rules the ID is looked up by createInstance; with rules the ID names the
    // transliterator that the rule text builds.
    if (rules == nullptr) {
        t = Transliterator::createInstance(ID, dir, *parseError, *status);
    } else {
        const UnicodeString ruleText(rulesLength < 0, rules, rulesLength);
        t = Transliterator::createFromRules(ID, ruleText, dir, *parseError, *status);
    }
    // An object returned together with a failure is deleted, so a handle comes back only with a
    // good status. Deleting null is harmless when the factory made nothing.
    if (U_FAILURE(*status)) {
        delete t;
        return nullptr;
    }
    return asHandle(t);
}

ORV_CAPI UTransliterator* utrans_open(const char* id, UTransDirection dir, const UChar* rules, int32_t rulesLength,
                                      UParseError* parseError, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (id == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const UnicodeString ID(id, -1, UnicodeString::kInvariant);
    // ID is a local, but it lives until utrans_openU returns, so its buffer may be passed on
    // without a copy.
    return utrans_openU(ID.getBuffer(), ID.length(), dir, rules, rulesLength, parseError, status);
}

ORV_CAPI UTransliterator* utrans_openInverse(const UTransliterator* trans, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (trans == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return asHandle(asTrans(trans)->createInverse(*status));
}

ORV_CAPI UTransliterator* utrans_clone(const UTransliterator* trans, UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    if (trans == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    Transliterator* t = asTrans(trans)->clone();
    if (t == nullptr) *status = U_ERR_MEMORY_ALLOCATION;
    return asHandle(t);
}

ORV_CAPI void utrans_close(UTransliterator* trans) { delete asTrans(trans); }

ORV_CAPI const UChar* utrans_getUnicodeID(const UTransliterator* trans, int32_t* resultLength) {
    if (trans == nullptr) {
        if (resultLength != nullptr) *resultLength = 0;
        return nullptr;
    }
    const UnicodeString& id = asTrans(trans)->getID();
    if (resultLength != nullptr) *resultLength = id.length();
    return id.getBuffer();
}

ORV_CAPI int32_t utrans_getID(const UTransliterator* trans, char* buf, int32_t bufCapacity) {
    if (trans == nullptr) return 0;
    const UnicodeString& id = asTrans(trans)->getID();
    // Without a usable buffer the call only measures, so a caller can ask for the length first and
    // then bring a buffer with one more unit for the NUL.
    if (buf == nullptr || bufCapacity <= 0) return id.length();
    return id.extract(0, id.length(), buf, bufCapacity, UnicodeString::kInvariant);
}

ORV_CAPI void utrans_register(UTransliterator* adoptedTrans, UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    if (adoptedTrans == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    Transliterator::registerInstance(asTrans(adoptedTrans));
}

ORV_CAPI void utrans_unregisterID(const UChar* id, int32_t idLength) {
    if (id == nullptr) return;
    Transliterator::unregister(UnicodeString(idLength < 0, id, idLength));
}

ORV_CAPI void utrans_unregister(const char* id) {
    if (id == nullptr) return;
    Transliterator::unregister(UnicodeString(id, -1, UnicodeString::kInvariant));
}

ORV_CAPI void utrans_setFilter(UTransliterator* trans, const UChar* filterPattern, int32_t filterPatternLen,
                               UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    if (trans == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UnicodeFilter* filter = nullptr;
    // The first unit decides: NULL or a leading NUL skips the parsing, and the null filter that
    // reaches adoptFilter takes the old one away.
    if (filterPattern != nullptr && *filterPattern != 0) {
        const UnicodeString pattern(filterPatternLen < 0, filterPattern, filterPatternLen);
        UnicodeSet* set = new UnicodeSet(pattern, *status);
        // Out of memory returns before adoptFilter and so keeps the filter already set, while a
        // pattern error below goes on with a null filter and removes it.
        if (set == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        if (U_FAILURE(*status)) {
            delete set;
            set = nullptr;
        }
        filter = set;
    }
    asTrans(trans)->adoptFilter(filter);
}

ORV_CAPI int32_t utrans_countAvailableIDs(void) { return Transliterator::countAvailableIDs(); }

ORV_CAPI int32_t utrans_getAvailableID(int32_t index, char* buf, int32_t bufCapacity) {
    const UnicodeString& id = Transliterator::getAvailableID(index);
    if (buf == nullptr || bufCapacity <= 0) return id.length();
    return id.extract(0, id.length(), buf, bufCapacity, UnicodeString::kInvariant);
}

ORV_CAPI UEnumeration* utrans_openIDs(UErrorCode* status) {
    if (!isUsableStatus(status)) return nullptr;
    IDEnumeration* ids = static_cast<IDEnumeration*>(uprv_malloc(sizeof(IDEnumeration)));
    if (ids == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The block comes from uprv_malloc, which runs no constructors, so each field has to be set by
    // hand here.
    ids->base.baseContext = nullptr;
    ids->base.context = nullptr;
    ids->base.close = idsClose;
    ids->base.count = idsCount;
    ids->base.uNext = idsNext;
    ids->base.next = uenum_nextDefault;
    ids->base.reset = idsReset;
    ids->index = 0;
    ids->count = Transliterator::countAvailableIDs();
    return &ids->base;
}

ORV_CAPI void utrans_trans(const UTransliterator* trans, UReplaceable* rep, const UReplaceableCallbacks* repFunc,
                           int32_t start, int32_t* limit, UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    if (trans == nullptr || rep == nullptr || repFunc == nullptr || limit == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // Lives on the stack for this call only; edits go through it straight into the caller's text,
    // with nothing to copy back afterwards.
    ReplaceableGlue r(rep, repFunc);
    *limit = asTrans(trans)->transliterate(r, start, *limit);
}

ORV_CAPI void utrans_transIncremental(const UTransliterator* trans, UReplaceable* rep,
                                      const UReplaceableCallbacks* repFunc, UTransPosition* pos,
                                      UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    if (trans == nullptr || rep == nullptr || repFunc == nullptr || pos == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    ReplaceableGlue r(rep, repFunc);
    asTrans(trans)->transliterate(r, *pos, *status);
}

namespace {

// Runs op over text[0, length) as a string of the buffer's capacity, then writes the result
// back under the buffer rules.
template <typename Op>
void transInPlace(UChar* text, int32_t* textLength, int32_t textCapacity, UErrorCode* status, Op op) {
    const int32_t length = (textLength == nullptr || *textLength < 0) ? u_strlen(text) : *textLength;
    // Checked before the string is built, because str is given text, length and capacity together
    // and a length beyond the capacity would describe units outside the buffer.
    if (textCapacity < length) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UnicodeString str(text, length, textCapacity);
    op(str);
    // A result that outgrew textCapacity shows up here as a failing status; *textLength is
    // assigned all the same.
    const int32_t newLength = str.extract(text, textCapacity, *status);
    if (textLength != nullptr) *textLength = newLength;
}

}  // namespace

ORV_CAPI void utrans_transUChars(const UTransliterator* trans, UChar* text, int32_t* textLength, int32_t textCapacity,
                                 int32_t start, int32_t* limit, UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    if (trans == nullptr || text == nullptr || limit == nullptr || textCapacity < 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // The lambda captures by reference, which is valid because transInPlace runs it before
    // returning. Through it *limit is both read as the old end and overwritten with the new one.
    transInPlace(text, textLength, textCapacity, status,
                 [&](UnicodeString& str) { *limit = asTrans(trans)->transliterate(str, start, *limit); });
}

ORV_CAPI void utrans_transIncrementalUChars(const UTransliterator* trans, UChar* text, int32_t* textLength,
                                            int32_t textCapacity, UTransPosition* pos, UErrorCode* status) {
    if (!isUsableStatus(status)) return;
    if (trans == nullptr || text == nullptr || pos == nullptr || textCapacity < 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    transInPlace(text, textLength, textCapacity, status,
                 [&](UnicodeString& str) { asTrans(trans)->transliterate(str, *pos, *status); });
}
