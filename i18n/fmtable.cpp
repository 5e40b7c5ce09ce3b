/*
 * Keeps one tagged value with the heap data it owns, and converts it between kinds on request. The
 * type tag tells which union member is live, so tag and value must change together. Constructors
 * run init first; setters go through dispose, which frees the old content and leaves kLong 0.
 * Decimal text passes from setDecimalNumber to adoptDigitList, which picks the narrowest type and
 * keeps the digits, and getDecimalNumber turns them back into cached text. A string or array that
 * could not be allocated is stored as a null pointer or a count of -1, and reported when read.
 */
#include "fmtable.h"

#include <math.h>

#include "cbuffer.h"
#include "measure.h"

ORV_NAMESPACE_BEGIN

namespace {

// Up to 2^53 a double holds every integer exactly; above it neighbouring doubles are at least 2
// apart.
constexpr double kTwoTo53 = 9007199254740992.0;
// INT64_MAX is 2^63 - 1, which no double can hold, so range tests on doubles use 2^63 itself.
constexpr double kTwoTo63 = 9223372036854775808.0;

// A heap copy of a string; null when memory runs out (a copy that came out bogus from a
// string that was not counts as that too).
UnicodeString* copyString(const UnicodeString& source) {
    UnicodeString* copy = new UnicodeString(source);
    if (copy != nullptr && copy->isBogus() && !source.isBogus()) {
        delete copy;
        copy = nullptr;
    }
    return copy;
}

// A deep copy of array[0, count); null for an empty array and when memory runs out
// (`lost` tells the two apart).
Formattable* copyArray(const Formattable* array, int32_t count, bool& lost) {
    lost = false;
    if (array == nullptr || count <= 0) return nullptr;
    Formattable* copy = new Formattable[count];
    if (copy == nullptr) {
        lost = true;
        return nullptr;
    }
    // Assignment copies deeply, so nested arrays recurse through here. An element that loses its
    // own string or array records that in itself; `lost` speaks for the outer array alone.
    for (int32_t i = 0; i < count; ++i) copy[i] = array[i];
    return copy;
}

// Objects are copied as Measures; any other object cannot be.
UObject* copyObject(const UObject* object) {
    const Measure* measure = dynamic_cast<const Measure*>(object);
    return measure == nullptr ? nullptr : measure->clone();
}

}  // namespace

ORV_DEFINE_RTTI(Formattable)

// ---- construction ----

void Formattable::init() {
    // Must run before anything that may call dispose, which deletes the decimal pointers and
    // switches on the type; the constructors that delegate to setArray or setDecimalNumber rely on
    // this.
    fValue.fInt64 = 0;
    fDecimalStr = nullptr;
    fDecimalNum = nullptr;
    fType = kLong;
    fBogus.setToBogus();
}

Formattable::Formattable() { init(); }

Formattable::Formattable(UDate d, ISDATE) {
    init();
    fType = kDate;
    fValue.fDouble = d;
}

Formattable::Formattable(double d) {
    init();
    fType = kDouble;
    fValue.fDouble = d;
}

Formattable::Formattable(int32_t l) {
    init();
    // The type stays kLong from init; the value is widened with its sign, so that getInt64 and
    // comparison can read fInt64 for both integer kinds.
    fValue.fInt64 = l;
}

Formattable::Formattable(int64_t ll) {
    init();
    fType = kInt64;
    fValue.fInt64 = ll;
}

Formattable::Formattable(const StringPiece& number, UErrorCode& status) {
    init();
    setDecimalNumber(number, status);
}

Formattable::Formattable(const UnicodeString& strToCopy) {
    init();
    fType = kString;
    // On a failed copy the kind is still kString with a null pointer, which the string getters
    // report as U_ERR_MEMORY_ALLOCATION.
    fValue.fString = copyString(strToCopy);
}

Formattable::Formattable(UnicodeString* strToAdopt) {
    init();
    fType = kString;
    fValue.fString = strToAdopt;
}

Formattable::Formattable(UObject* objectToAdopt) {
    init();
    fType = kObject;
    fValue.fObject = objectToAdopt;
}

Formattable::Formattable(const Formattable* arrayToCopy, int32_t count) {
    init();
    setArray(arrayToCopy, count);
}

Formattable::Formattable(const Formattable& source) : UObject(source) {
    init();
    fType = source.fType;
    switch (fType) {
        case kString:
            fValue.fString = source.fValue.fString == nullptr ? nullptr : copyString(*source.fValue.fString);
            break;
        case kArray: {
            bool lost = false;
            int32_t count = source.fValue.fArrayAndCount.fCount;
            fValue.fArrayAndCount.fArray = copyArray(source.fValue.fArrayAndCount.fArray, count, lost);
            // A source array that was itself lost has a null pointer and count -1; copyArray then
            // reports nothing lost, and the -1 is carried over, so the copy reports the same
            // failure.
            fValue.fArrayAndCount.fCount = lost ? -1 : count;
            break;
        }
        case kObject:
            fValue.fObject = copyObject(source.fValue.fObject);
            break;
        default:
            fValue = source.fValue;
            break;
    }
    if (source.fDecimalNum != nullptr) fDecimalNum = new DigitList(*source.fDecimalNum);
    if (source.fDecimalStr != nullptr) {
        UErrorCode status = U_OK;
        fDecimalStr = new CharString(*source.fDecimalStr, status);
        // Text that could not be copied in full is dropped rather than kept truncated;
        // getDecimalNumber rebuilds it from the number or the value.
        if (fDecimalStr != nullptr && U_FAILURE(status)) {
            delete fDecimalStr;
            fDecimalStr = nullptr;
        }
    }
}

Formattable::~Formattable() { dispose(); }

Formattable& Formattable::operator=(const Formattable& source) {
    if (this != &source) {
        // Copy first: the source may be a part of this object (an element of its array).
        Formattable copy(source);
        // The old content moves into the local copy and is freed when that goes out of scope,
        // after the source has been read for the last time.
        swapContent(copy);
    }
    return *this;
}

Formattable* Formattable::clone() const { return new Formattable(*this); }

void Formattable::swapContent(Formattable& other) {
    // Only pointers and plain numbers change hands, so nothing is allocated and each heap object
    // keeps exactly one owner. fBogus stays behind, since it serves as the error result of its own
    // object.
    auto value = fValue;
    fValue = other.fValue;
    other.fValue = value;
    CharString* text = fDecimalStr;
    fDecimalStr = other.fDecimalStr;
    other.fDecimalStr = text;
    DigitList* number = fDecimalNum;
    fDecimalNum = other.fDecimalNum;
    other.fDecimalNum = number;
    Type type = fType;
    fType = other.fType;
    other.fType = type;
}

void Formattable::dispose() {
    // The type must still be the old one here, as it selects what to delete. Deleting an array
    // runs the destructor of each element, which disposes of nested content in turn. Null pointers
    // left by failed allocations or by the adopt methods are harmless to delete.
    switch (fType) {
        case kString: delete fValue.fString; break;
        case kArray: delete[] fValue.fArrayAndCount.fArray; break;
        case kObject: delete fValue.fObject; break;
        default: break;
    }
    // Resetting everything to kLong 0 keeps the object valid when a setter stops after this call,
    // as setDecimalNumber does on bad text, and prevents a second delete.
    fType = kLong;
    fValue.fInt64 = 0;
    delete fDecimalStr;
    fDecimalStr = nullptr;
    delete fDecimalNum;
    fDecimalNum = nullptr;
}

// ---- comparison ----

UBool Formattable::operator==(const Formattable& that) const {
    // The identity test also decides cases that the value tests would deny: a NaN, or an object
    // that is not a Measure, equals itself only through this line.
    if (this == &that) return TRUE;
    // Kinds are not converted for comparison: a kLong 5 and a kInt64 5 are unequal.
    if (fType != that.fType) return FALSE;
    switch (fType) {
        case kDate:
        case kDouble: return fValue.fDouble == that.fValue.fDouble;
        case kLong:
        case kInt64: return fValue.fInt64 == that.fValue.fInt64;
        case kString: {
            const UnicodeString* a = fValue.fString;
            const UnicodeString* b = that.fValue.fString;
            if (a == nullptr || b == nullptr) return a == b;
            return *a == *b;
        }
        case kArray: {
            int32_t count = fValue.fArrayAndCount.fCount;
            if (count != that.fValue.fArrayAndCount.fCount) return FALSE;
            // Two arrays lost to allocation failure both have count -1, so the loop is skipped and
            // they compare equal without touching their null pointers.
            for (int32_t i = 0; i < count; ++i) {
                if (fValue.fArrayAndCount.fArray[i] != that.fValue.fArrayAndCount.fArray[i]) return FALSE;
            }
            return TRUE;
        }
        case kObject: {
            const Measure* a = dynamic_cast<const Measure*>(fValue.fObject);
            const Measure* b = dynamic_cast<const Measure*>(that.fValue.fObject);
            return a != nullptr && b != nullptr && *a == *b;
        }
    }
    return FALSE;
}

// ---- conversions ----

UBool Formattable::isNumeric() const { return fType == kDouble || fType == kLong || fType == kInt64; }

const Measure* Formattable::getMeasure(UErrorCode& status) const {
    if (fValue.fObject == nullptr) {
        setFailure(status, U_ERR_MEMORY_ALLOCATION);
        return nullptr;
    }
    const Measure* measure = dynamic_cast<const Measure*>(fValue.fObject);
    if (measure == nullptr) setFailure(status, U_ERR_INVALID_FORMAT);
    return measure;
}

double Formattable::getDouble(UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    switch (fType) {
        case kDouble: return fValue.fDouble;
        case kLong:
        // Integers beyond 2^53 may be rounded to the nearest double, without an error.
        case kInt64: return double(fValue.fInt64);
        case kObject: {
            const Measure* measure = getMeasure(status);
            return measure == nullptr ? 0 : measure->getNumber().getDouble(status);
        }
        default: status = U_ERR_INVALID_FORMAT; return 0;
    }
}

int32_t Formattable::getLong(UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    switch (fType) {
        // The narrowing loses nothing: a kLong is only ever set from an int32_t or from a decimal
        // number that passed fitsIntoLong.
        case kLong: return int32_t(fValue.fInt64);
        case kInt64:
            if (fValue.fInt64 > INT32_MAX) {
                status = U_ERR_INVALID_FORMAT;
                return INT32_MAX;
            }
            if (fValue.fInt64 < INT32_MIN) {
                status = U_ERR_INVALID_FORMAT;
                return INT32_MIN;
            }
            return int32_t(fValue.fInt64);
        case kDouble: {
            double d = fValue.fDouble;
            if (d > 2147483647.0) {
                status = U_ERR_INVALID_FORMAT;
                return INT32_MAX;
            }
            if (d < -2147483648.0) {
                status = U_ERR_INVALID_FORMAT;
                return INT32_MIN;
            }
            // A NaN fails both comparisons above and so arrives here; it has to be caught before
            // the cast, whose result would be undefined.
            return isnan(d) ? 0 : int32_t(d);  // truncates toward zero; a NaN is no number
        }
        case kObject: {
            const Measure* measure = getMeasure(status);
            return measure == nullptr ? 0 : measure->getNumber().getLong(status);
        }
        default: status = U_ERR_INVALID_FORMAT; return 0;
    }
}

int64_t Formattable::getInt64(UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    switch (fType) {
        case kLong:
        case kInt64: return fValue.fInt64;
        case kDouble: {
            double d = fValue.fDouble;
            if (isnan(d)) return 0;
            // Exactly 2^63 is let through for now, because the double may have been rounded up to
            // it and the attached digits can still decide.
            if (d > kTwoTo63) {
                status = U_ERR_INVALID_FORMAT;
                return INT64_MAX;
            }
            // No later test is needed at this end, as -2^63 is INT64_MIN and fits.
            if (d < -kTwoTo63) {
                status = U_ERR_INVALID_FORMAT;
                return INT64_MIN;
            }
            // Beyond 2^53 the double has lost digits that an attached decimal number still has.
            if (fabs(d) > kTwoTo53 && fDecimalNum != nullptr) {
                // For example, 9007199254740993.5 is stored as the double 9007199254740994, so
                // truncating the double would be off by one while the digits still begin with
                // ...993.
                int64_t exact = fDecimalNum->getInt64();
                // With a magnitude above 2^53 the true result cannot be 0, so a 0 is read as "does
                // not fit" and the value saturates by its sign.
                if (exact != 0) return exact;
                status = U_ERR_INVALID_FORMAT;
                return d > 0 ? INT64_MAX : INT64_MIN;
            }
            // 2^63 itself passes the range test above but does not fit.
            if (d >= kTwoTo63) {
                status = U_ERR_INVALID_FORMAT;
                return INT64_MAX;
            }
            return int64_t(d);
        }
        case kObject: {
            const Measure* measure = getMeasure(status);
            return measure == nullptr ? 0 : measure->getNumber().getInt64(status);
        }
        default: status = U_ERR_INVALID_FORMAT; return 0;
    }
}

UDate Formattable::getDate(UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    // A plain kDouble is refused too, though it is stored in the same union member.
    if (fType != kDate) {
        status = U_ERR_INVALID_FORMAT;
        return 0;
    }
    return fValue.fDouble;
}

UnicodeString& Formattable::getString(UnicodeString& result, UErrorCode& status) const {
    if (U_FAILURE(status)) return result;
    if (fType != kString) {
        status = U_ERR_INVALID_FORMAT;
        result.setToBogus();
    } else if (fValue.fString == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
    } else {
        result = *fValue.fString;
    }
    return result;
}

const UnicodeString& Formattable::getString(UErrorCode& status) const {
    if (U_FAILURE(status)) return fBogus;
    if (fType != kString) {
        status = U_ERR_INVALID_FORMAT;
        return fBogus;
    }
    if (fValue.fString == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return fBogus;
    }
    return *fValue.fString;
}

UnicodeString& Formattable::getString(UErrorCode& status) {
    const UnicodeString& s = static_cast<const Formattable*>(this)->getString(status);
    // The const getter returns fBogus on each of its failure paths, so comparing addresses detects
    // failure; comparing contents would not do, as the stored string may itself be bogus.
    if (&s == &fBogus) {
        fBogus.setToBogus();  // a caller may have written into it through an earlier reference
        return fBogus;
    }
    return *fValue.fString;
}

const Formattable* Formattable::getArray(int32_t& count, UErrorCode& status) const {
    // Cleared first so that every failing path leaves 0. An empty array can also give a null
    // pointer, with a successful status, so callers must tell failure by the status.
    count = 0;
    if (U_FAILURE(status)) return nullptr;
    if (fType != kArray) {
        status = U_ERR_INVALID_FORMAT;
        return nullptr;
    }
    if (fValue.fArrayAndCount.fCount < 0) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    count = fValue.fArrayAndCount.fCount;
    return fValue.fArrayAndCount.fArray;
}

const UObject* Formattable::getObject() const { return fType == kObject ? fValue.fObject : nullptr; }

StringPiece Formattable::getDecimalNumber(UErrorCode& status) {
    if (U_FAILURE(status)) return StringPiece();
    // The cache needs no check for staleness, because each setter drops it through dispose.
    if (fDecimalStr != nullptr) return StringPiece(fDecimalStr->data(), fDecimalStr->length());

    // A number without decimal digits of its own is converted on the spot and not attached:
    // its value stays the authority, so that the conversions give the same results whether
    // or not the text was ever asked for.
    DigitList derived;
    const DigitList* number = fDecimalNum;
    if (number == nullptr) {
        switch (fType) {
            case kLong: derived.set(int32_t(fValue.fInt64)); break;
            case kInt64: derived.set(fValue.fInt64); break;
            case kDouble: derived.set(fValue.fDouble); break;
            default: status = U_ERR_INVALID_STATE; return StringPiece();
        }
        // Points at a local, which is enough because the text is extracted before this method
        // returns.
        number = &derived;
    }

    CharString* text = new CharString();
    if (text == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return StringPiece();
    }
    number->getDecimal(*text, status);
    if (U_FAILURE(status)) {
        delete text;
        return StringPiece();
    }
    // Cached only after the conversion succeeded, so a failed call leaves no partial text behind.
    // The returned piece points into this cache.
    fDecimalStr = text;
    return StringPiece(fDecimalStr->data(), fDecimalStr->length());
}

// ---- setters ----

void Formattable::setDouble(double d) {
    dispose();
    fType = kDouble;
    fValue.fDouble = d;
}

void Formattable::setLong(int32_t l) {
    dispose();
    fValue.fInt64 = l;
}

void Formattable::setInt64(int64_t ll) {
    dispose();
    fType = kInt64;
    fValue.fInt64 = ll;
}

void Formattable::setDate(UDate d) {
    dispose();
    fType = kDate;
    fValue.fDouble = d;
}

void Formattable::setString(const UnicodeString& stringToCopy) {
    UnicodeString* copy = copyString(stringToCopy);  // before dispose: it may be our own string
    dispose();
    fType = kString;
    fValue.fString = copy;
}

void Formattable::adoptString(UnicodeString* stringToAdopt) {
    if (fType == kString && fValue.fString == stringToAdopt) {
        // Already ours: keep the string, drop the decimal parts as any setter does.
        fValue.fString = nullptr;
        dispose();
    } else {
        dispose();
    }
    fType = kString;
    fValue.fString = stringToAdopt;
}

void Formattable::adoptObject(UObject* objectToAdopt) {
    // An object that is already ours is detached first, or dispose would delete the very pointer
    // about to be stored.
    if (fType == kObject && fValue.fObject == objectToAdopt) fValue.fObject = nullptr;
    dispose();
    fType = kObject;
    fValue.fObject = objectToAdopt;
}

void Formattable::setArray(const Formattable* array, int32_t count) {
    bool lost = false;
    Formattable* copy = copyArray(array, count, lost);  // before dispose: it may be our own array
    dispose();
    fType = kArray;
    fValue.fArrayAndCount.fArray = copy;
    // A null or empty input, or a negative count, becomes an empty array with count 0; -1 is kept
    // for a failed allocation.
    fValue.fArrayAndCount.fCount = lost ? -1 : (copy == nullptr ? 0 : count);
}

void Formattable::adoptArray(Formattable* array, int32_t count) {
    if (fType == kArray && fValue.fArrayAndCount.fArray == array) fValue.fArrayAndCount.fArray = nullptr;
    dispose();
    fType = kArray;
    fValue.fArrayAndCount.fArray = array;
    // Negative counts become 0 because -1 would read as a lost array. The array is owned and later
    // deleted even then.
    fValue.fArrayAndCount.fCount = (array == nullptr || count < 0) ? 0 : count;
}

void Formattable::setDecimalNumber(const StringPiece& numberString, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // Parse before disposing: the text may be this object's own cached decimal text.
    DigitList* number = new DigitList();
    if (number == nullptr) {
        dispose();
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    number->set(numberString.data() == nullptr ? "" : numberString.data(), numberString.length(), status);
    if (U_FAILURE(status)) {
        delete number;
        dispose();
        return;
    }
    // Passes on ownership, so the number must not be deleted here afterwards.
    adoptDigitList(number);
}

void Formattable::adoptDigitList(DigitList* number) {
    if (number == fDecimalNum) fDecimalNum = nullptr;  // already ours: keep it
    dispose();
    if (number == nullptr) return;
    // Attached after dispose, which would otherwise delete it.
    fDecimalNum = number;
    // The narrowest kind is tried first: 5 becomes kLong, 3000000000 becomes kInt64 and 12.5
    // becomes kDouble, each with its digits still attached.
    if (number->fitsIntoLong(FALSE)) {
        fValue.fInt64 = number->getLong();
    } else if (number->fitsIntoInt64(FALSE)) {
        fType = kInt64;
        fValue.fInt64 = number->getInt64();
    } else {
        fType = kDouble;
        fValue.fDouble = number->getDouble();
    }
}

ORV_NAMESPACE_END
