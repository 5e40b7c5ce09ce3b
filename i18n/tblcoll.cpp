// RuleBasedCollator: thin methods over the collator record (see tblcoll.h for ownership).
#include "tblcoll.h"

#include "uhash.h"
#include "ucol_imp.h"

// Wraps a UCollator record in a C++ object: the constructors open or clone a record, setUCollator
// installs it, and the compare, key and attribute methods pass their arguments to the ucol_
// functions on it. setUCollator also brings the ownership flags and the rule text into line with
// the new record, so these change together. Methods that change the record call checkOwned first,
// which swaps a plain alias for a private clone. A constructor that fails leaves the record null,
// a state that clone, operator== and the UChar compare test for.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(RuleBasedCollator)

RuleBasedCollator::RuleBasedCollator(const Locale& desiredLocale, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    UErrorCode local = U_OK;
    // A bogus locale skips this open and goes straight to the root below. When the open itself
    // fails, only a lack of memory is reported to the caller; other failures fall back to the
    // root.
    UCollator* c = desiredLocale.isBogus() ? nullptr : ucol_open_internal(desiredLocale.getName(), &local);
    if (c == nullptr) {
        if (local == U_ERR_MEMORY_ALLOCATION) {
            status = local;
            return;
        }
        local = U_OK;
        c = ucol_open_internal("root", &local);
        if (c == nullptr) {
            status = local;
            return;
        }
        // Tells the caller that the root stands in for the requested locale, unless opening the
        // root gave a warning of its own.
        if (local == U_OK) local = U_WARN_USING_DEFAULT;
    }
    // Only a plain U_OK is replaced, so a warning that the caller already had in status survives.
    if (status == U_OK) status = local;
    setUCollator(c, TRUE, FALSE);
}

RuleBasedCollator::RuleBasedCollator(const UnicodeString& rules, UErrorCode& status) {
    construct(rules, COLL_TERTIARY, COLL_DEFAULT, status);
}

RuleBasedCollator::RuleBasedCollator(const UnicodeString& rules, ECollationStrength collationStrength,
                                     UErrorCode& status) {
    // The cast relies on the strengths having the same numbers in both enums; getStrength casts
    // back on the same footing.
    construct(rules, (UColAttributeValue)collationStrength, COLL_DEFAULT, status);
}

RuleBasedCollator::RuleBasedCollator(const UnicodeString& rules, UColAttributeValue decompositionMode,
                                     UErrorCode& status) {
    construct(rules, COLL_TERTIARY, decompositionMode, status);
}

RuleBasedCollator::RuleBasedCollator(const UnicodeString& rules, ECollationStrength collationStrength,
                                     UColAttributeValue decompositionMode, UErrorCode& status) {
    construct(rules, (UColAttributeValue)collationStrength, decompositionMode, status);
}

void RuleBasedCollator::construct(const UnicodeString& rules, UColAttributeValue strength, UColAttributeValue mode,
                                  UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // Rejected here because a bogus string has no text to parse. An empty string is not bogus and
    // goes on to ucol_openRules.
    if (rules.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // The position of a syntax error stays in this local; the caller learns of the error through
    // status alone.
    UParseError error;
    UCollator* c = ucol_openRules(rules.getBuffer(), rules.length(), mode, strength, &error, &status);
    if (c != nullptr && U_SUCCESS(status)) setUCollator(c, TRUE, FALSE);
}

RuleBasedCollator::RuleBasedCollator(const uint8_t* bin, int32_t length, const RuleBasedCollator* base,
                                     UErrorCode& status) {
    if (U_FAILURE(status)) return;
    UCollator* c = ucol_openBinary(bin, length, base != nullptr ? base->ucollator_ : nullptr, &status);
    if (c != nullptr) setUCollator(c, TRUE, FALSE);
}

// The member initialisers have already made the record null and the flags FALSE, so operator=
// finds nothing to close here.
RuleBasedCollator::RuleBasedCollator(const RuleBasedCollator& other) : Collator(other) { *this = other; }

RuleBasedCollator::~RuleBasedCollator() {
    if (dataIsOwned_) ucol_close(ucollator_);
}

// The clone is taken before the old record is closed, because other may be an alias of this
// object's own record. The result owns its clone even when other only borrowed. There is no status
// to report a failed clone: the object is then left with a null record and a bogus rule text.
RuleBasedCollator& RuleBasedCollator::operator=(const RuleBasedCollator& other) {
    if (this == &other) return *this;
    UCollator* copy = nullptr;
    if (other.ucollator_ != nullptr) {
        UErrorCode status = U_OK;
        copy = ucol_safeClone(other.ucollator_, nullptr, nullptr, &status);
        if (U_FAILURE(status)) copy = nullptr;
    }
    if (dataIsOwned_) ucol_close(ucollator_);
    ucollator_ = nullptr;
    dataIsOwned_ = FALSE;
    isWriteThroughAlias_ = FALSE;
    urulestring_.setToBogus();
    if (copy != nullptr) setUCollator(copy, TRUE, FALSE);
    return *this;
}

void RuleBasedCollator::setUCollator(UCollator* collator, UBool owned, UBool writeThrough) {
    // Installing the record already held, for example with other flags, must not free it, hence
    // the comparison.
    if (dataIsOwned_ && ucollator_ != collator) ucol_close(ucollator_);
    ucollator_ = collator;
    dataIsOwned_ = owned;
    isWriteThroughAlias_ = writeThrough;
    // Comes last because it reads the rules from the record just installed.
    setRuleStringFromCollator();
}

void RuleBasedCollator::setRuleStringFromCollator() {
    int32_t length = 0;
    const UChar* rules = ucol_getRules(ucollator_, &length);
    // The string points at the record's own characters and copies nothing, so it is usable only
    // while that record lives. FALSE says that the length alone bounds the text.
    urulestring_.setTo(FALSE, rules, length);
}

void RuleBasedCollator::checkOwned() {
    // A write-through alias is left alone on purpose, since its changes are meant to reach the
    // shared record.
    if (dataIsOwned_ || isWriteThroughAlias_ || ucollator_ == nullptr) return;
    UErrorCode status = U_OK;
    UCollator* own = ucol_safeClone(ucollator_, nullptr, nullptr, &status);
    if (own == nullptr || U_FAILURE(status)) return;
    // dataIsOwned_ is still FALSE at this point, so setUCollator leaves the borrowed record open
    // for its owner.
    setUCollator(own, TRUE, FALSE);
}

// After this call the destructor closes nothing and the caller has to close the record. The rule
// text is made bogus because it points into the record that is leaving.
UCollator* RuleBasedCollator::detachUCollator() {
    UCollator* c = ucollator_;
    ucollator_ = nullptr;
    dataIsOwned_ = FALSE;
    urulestring_.setToBogus();
    return c;
}

UBool RuleBasedCollator::operator==(const Collator& other) const {
    if (this == &other) return TRUE;
    // The class test is what makes the static_cast below valid.
    if (getDynamicClassID() != other.getDynamicClassID()) return FALSE;
    const RuleBasedCollator& that = static_cast<const RuleBasedCollator&>(other);
    // Two collators without a record are equal; one with and one without are not.
    if (ucollator_ == nullptr || that.ucollator_ == nullptr) return ucollator_ == that.ucollator_;
    return ucol_equals(ucollator_, that.ucollator_);
}

Collator* RuleBasedCollator::clone() const {
    RuleBasedCollator* copy = new RuleBasedCollator(*this);
    // The copy constructor cannot report a failed clone, so it is detected here: the source has a
    // record and the copy has none. A source without a record is copied as it is.
    if (copy != nullptr && copy->ucollator_ == nullptr && ucollator_ != nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

Collator* RuleBasedCollator::safeClone() { return clone(); }

UnicodeSet* RuleBasedCollator::getTailoredSet(UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    return reinterpret_cast<UnicodeSet*>(ucol_getTailoredSet(ucollator_, &status));
}

UCollationResult RuleBasedCollator::compare(const UnicodeString& source, const UnicodeString& target,
                                            UErrorCode& status) const {
    return compare(source.getBuffer(), source.length(), target.getBuffer(), target.length(), status);
}

// Compares at most the first length code units of both strings. With length 2, "abcd" and "abxy"
// are compared as "ab" and "ab" and come out equal; a shorter string is used whole, and a negative
// length counts as 0.
UCollationResult RuleBasedCollator::compare(const UnicodeString& source, const UnicodeString& target,
                                            int32_t length, UErrorCode& status) const {
    if (U_FAILURE(status)) return COLL_EQUAL;
    if (length < 0) length = 0;
    int32_t sLength = source.length() < length ? source.length() : length;
    int32_t tLength = target.length() < length ? target.length() : length;
    return compare(source.getBuffer(), sLength, target.getBuffer(), tLength, status);
}

UCollationResult RuleBasedCollator::compare(const UChar* source, int32_t sourceLength, const UChar* target,
                                            int32_t targetLength, UErrorCode& status) const {
    if (U_FAILURE(status)) return COLL_EQUAL;
    // Catches an object whose constructor or assignment left it without a record. The
    // UnicodeString overloads end up here too.
    if (ucollator_ == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return COLL_EQUAL;
    }
    return ucol_strcoll(ucollator_, source, sourceLength, target, targetLength);
}

UCollationResult RuleBasedCollator::compare(UCharIterator& sIter, UCharIterator& tIter, UErrorCode& status) const {
    return ucol_strcollIter(ucollator_, &sIter, &tIter, &status);
}

UCollationResult RuleBasedCollator::compareUTF8(const StringPiece& source, const StringPiece& target,
                                                UErrorCode& status) const {
    return ucol_strcollUTF8(ucollator_, source.data(), source.length(), target.data(), target.length(), &status);
}

CollationKey& RuleBasedCollator::getCollationKey(const UnicodeString& source, CollationKey& key,
                                                 UErrorCode& status) const {
    return ucol_getCollationKey(ucollator_, source.getBuffer(), source.length(), key, status);
}

CollationKey& RuleBasedCollator::getCollationKey(const UChar* source, int32_t sourceLength, CollationKey& key,
                                                 UErrorCode& status) const {
    return ucol_getCollationKey(ucollator_, source, sourceLength, key, status);
}

// With no status parameter, a failure shows only as a null result. The caller deletes the
// iterator.
CollationElementIterator* RuleBasedCollator::createCollationElementIterator(const UnicodeString& source) const {
    UErrorCode status = U_OK;
    CollationElementIterator* it = new CollationElementIterator(source, ucollator_, status);
    if (it != nullptr && U_FAILURE(status)) {
        delete it;
        return nullptr;
    }
    return it;
}

CollationElementIterator* RuleBasedCollator::createCollationElementIterator(const CharacterIterator& source) const {
    UErrorCode status = U_OK;
    CollationElementIterator* it = new CollationElementIterator(source, ucollator_, status);
    if (it != nullptr && U_FAILURE(status)) {
        delete it;
        return nullptr;
    }
    return it;
}

// Takes in the rule text alone, so collators that differ only in an attribute such as strength are
// not told apart by the hash.
int32_t RuleBasedCollator::hashCode() const {
    int32_t length = 0;
    const UChar* rules = ucol_getRules(ucollator_, &length);
    return uhash_hashUCharsN(rules, length);
}

Locale RuleBasedCollator::getLocale(ULocDataLocaleType type, UErrorCode& status) const {
    const char* name = ucol_getLocaleByType(ucollator_, type, &status);
    // A failure and a missing name both give the root locale; only status tells them apart.
    if (U_FAILURE(status)) return Locale::getRoot();
    return name != nullptr ? Locale(name) : Locale::getRoot();
}

namespace {

// The block comes from uprv_malloc and includes the terminating NUL; the result is null when
// memory runs out.
char* copyLocaleName(const Locale& locale) {
    const char* name = locale.getName();
    size_t n = strlen(name) + 1;
    char* copy = (char*)uprv_malloc(n);
    if (copy != nullptr) memcpy(copy, name, n);
    return copy;
}

}  // namespace

void RuleBasedCollator::setLocales(const Locale& requestedLocale, const Locale& validLocale,
                                   const Locale& actualLocale) {
    checkOwned();
    // The three copies are handed to the record and are not freed here.
    ucol_setReqValidLocales(ucollator_, copyLocaleName(requestedLocale), copyLocaleName(validLocale),
                            copyLocaleName(actualLocale));
}

const UnicodeString& RuleBasedCollator::getRules() const { return urulestring_; }

void RuleBasedCollator::getRules(UColRuleOption delta, UnicodeString& buffer) {
    // The first call has no buffer and only measures; the second fills. One unit more than the
    // length is requested for the terminator, and releaseBuffer then sets the length without it.
    int32_t length = ucol_getRulesEx(ucollator_, delta, nullptr, 0);
    UChar* dest = buffer.getBuffer(length + 1);
    if (dest == nullptr) {
        // There is no status parameter, so a failed allocation is shown by a bogus buffer.
        buffer.setToBogus();
        return;
    }
    ucol_getRulesEx(ucollator_, delta, dest, length + 1);
    buffer.releaseBuffer(length);
}

uint8_t* RuleBasedCollator::cloneRuleData(int32_t& length, UErrorCode& status) {
    return ucol_cloneRuleData(ucollator_, &length, &status);
}

int32_t RuleBasedCollator::cloneBinary(uint8_t* buffer, int32_t capacity, UErrorCode& status) {
    return ucol_cloneBinary(ucollator_, buffer, capacity, &status);
}

int32_t RuleBasedCollator::getMaxExpansion(int32_t order) const {
    UErrorCode status = U_OK;
    // The iterator has no text to walk; it is built only for its expansion lookup. If it cannot be
    // built the answer is 1, an element standing by itself.
    CollationElementIterator it(UnicodeString(), ucollator_, status);
    return U_SUCCESS(status) ? it.getMaxExpansion(order) : 1;
}

void RuleBasedCollator::getVersion(UVersionInfo info) const { ucol_getVersion(ucollator_, info); }

Collator::ECollationStrength RuleBasedCollator::getStrength() const {
    UColAttributeValue s = ucol_getStrength(ucollator_);
    // A strength outside the range from primary to quaternary is reported as IDENTICAL.
    return s >= COLL_PRIMARY && s <= COLL_QUATERNARY ? (ECollationStrength)s : IDENTICAL;
}

void RuleBasedCollator::setStrength(ECollationStrength newStrength) {
    checkOwned();
    ucol_setStrength(ucollator_, (UCollationStrength)newStrength);
}

void RuleBasedCollator::setAttribute(UColAttribute attr, UColAttributeValue value, UErrorCode& status) {
    // Tested before checkOwned, so that a call that has already failed does not replace an alias
    // with a clone.
    if (U_FAILURE(status)) return;
    checkOwned();
    ucol_setAttribute(ucollator_, attr, value, &status);
}

UColAttributeValue RuleBasedCollator::getAttribute(UColAttribute attr, UErrorCode& status) const {
    return ucol_getAttribute(ucollator_, attr, &status);
}

uint32_t RuleBasedCollator::setVariableTop(const UChar* varTop, int32_t len, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    checkOwned();
    return ucol_setVariableTop(ucollator_, varTop, len, &status);
}

uint32_t RuleBasedCollator::setVariableTop(const UnicodeString& varTop, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    checkOwned();
    return ucol_setVariableTop(ucollator_, varTop.getBuffer(), varTop.length(), &status);
}

void RuleBasedCollator::setVariableTop(uint32_t varTop, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    checkOwned();
    ucol_restoreVariableTop(ucollator_, varTop, &status);
}

uint32_t RuleBasedCollator::getVariableTop(UErrorCode& status) const {
    return ucol_getVariableTop(ucollator_, &status);
}

int32_t RuleBasedCollator::getReorderCodes(int32_t* dest, int32_t destCapacity, UErrorCode& status) const {
    return ucol_getReorderCodes(ucollator_, dest, destCapacity, &status);
}

void RuleBasedCollator::setReorderCodes(const int32_t* reorderCodes, int32_t reorderCodesLength,
                                        UErrorCode& status) {
    if (U_FAILURE(status)) return;
    checkOwned();
    ucol_setReorderCodes(ucollator_, reorderCodes, reorderCodesLength, &status);
}

// Static: the answer depends on the reorder code alone and not on a collator's settings.
int32_t RuleBasedCollator::getEquivalentReorderCodes(int32_t reorderCode, int32_t* dest, int32_t destCapacity,
                                                     UErrorCode& status) {
    return ucol_getEquivalentReorderCodes(reorderCode, dest, destCapacity, &status);
}

int32_t RuleBasedCollator::getSortKey(const UnicodeString& source, uint8_t* result, int32_t resultLength) const {
    return ucol_getSortKey(ucollator_, source.getBuffer(), source.length(), result, resultLength);
}

int32_t RuleBasedCollator::getSortKey(const UChar* source, int32_t sourceLength, uint8_t* result,
                                      int32_t resultLength) const {
    return ucol_getSortKey(ucollator_, source, sourceLength, result, resultLength);
}

ORV_NAMESPACE_END
