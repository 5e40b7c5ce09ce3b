// CollationKey: see colkey.h. Keys up to 32 bytes stay inline; ucol_getCollationKey lets the
// key builder write straight into the key's buffer when it is likely to be big enough, and
// adopts the builder's own buffer otherwise.
#include "colkey.h"

#include <string.h>

#include "sortkey.h"
#include "ustring.h"

// Holds sort-key bytes and copies, compares, hashes and fills them. A write starts with
// reallocate, which drops the old content and yields a buffer; the caller fills it and then sets
// the length. A null heap_ selects the inline buffer, and capacity_ must describe whichever buffer
// is in use. A hash_ of 0 means "not computed yet", so code that changes the bytes clears or
// replaces it.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(CollationKey)

CollationKey::CollationKey() : bogus_(false), length_(0), capacity_(kInline), hash_(0), heap_(nullptr) {}

CollationKey::CollationKey(const uint8_t* values, int32_t count) : CollationKey() {
    if (count < 0 || (values == nullptr && count > 0)) {
        setToBogus();
        return;
    }
    uint8_t* p = reallocate(count);
    if (p == nullptr) return;
    if (count > 0) memcpy(p, values, (size_t)count);
    length_ = count;
}

CollationKey::CollationKey(const CollationKey& other) : CollationKey() { *this = other; }

CollationKey::~CollationKey() { freeHeap(); }

// capacity_ must fall back to kInline together with heap_: bytes() now returns the inline buffer,
// and a larger capacity_ would let reallocate promise room that is not there.
void CollationKey::freeHeap() {
    uprv_free(heap_);
    heap_ = nullptr;
    capacity_ = kInline;
}

CollationKey& CollationKey::operator=(const CollationKey& other) {
    // Without this test reallocate would set length_ to 0 before the copy, and a self-assignment
    // would empty the key.
    if (this == &other) return *this;
    if (other.bogus_) return setToBogus();
    uint8_t* p = reallocate(other.length_);
    if (p == nullptr) return *this;
    if (other.length_ > 0) memcpy(p, other.bytes(), (size_t)other.length_);
    length_ = other.length_;
    hash_ = other.hash_;
    return *this;
}

bool CollationKey::operator==(const CollationKey& other) const {
    if (this == &other) return true;
    // This precedes the length test because a bogus key also has length 0 and would otherwise
    // equal the empty key.
    if (bogus_ || other.bogus_) return bogus_ == other.bogus_;
    return length_ == other.length_ && memcmp(bytes(), other.bytes(), (size_t)length_) == 0;
}

// With a 3-byte key that is a prefix of a 5-byte one, n is 3, memcmp gives 0 and the shorter key
// is COLL_LESS. A bogus key takes part with length 0.
UCollationResult CollationKey::compareTo(const CollationKey& target) const {
    int32_t a = getLength(), b = target.getLength();
    int32_t n = a < b ? a : b;
    int r = n > 0 ? memcmp(bytes(), target.bytes(), (size_t)n) : 0;
    if (r != 0) return r < 0 ? COLL_LESS : COLL_GREATER;
    return a < b ? COLL_LESS : a > b ? COLL_GREATER : COLL_EQUAL;
}

UCollationResult CollationKey::compareTo(const CollationKey& target, UErrorCode& status) const {
    if (U_FAILURE(status)) return COLL_EQUAL;
    return compareTo(target);
}

int32_t CollationKey::hashCode() const {
    if (hash_ == 0) hash_ = ucol_keyHashCode(bogus_ ? nullptr : bytes(), getLength());
    return hash_;
}

const uint8_t* CollationKey::getByteArray(int32_t& count) const {
    if (bogus_) {
        count = 0;
        return nullptr;
    }
    count = length_;
    return bytes();
}

CollationKey& CollationKey::setToBogus() {
    freeHeap();
    bogus_ = true;
    length_ = 0;
    hash_ = 0;
    return *this;
}

CollationKey& CollationKey::reset() {
    bogus_ = false;
    length_ = 0;
    hash_ = 0;
    return *this;
}

uint8_t* CollationKey::reallocate(int32_t capacity) {
    bogus_ = false;
    length_ = 0;
    hash_ = 0;
    // A buffer that is large enough is kept, so a key reused for many texts allocates only when it
    // must grow.
    if (capacity <= capacity_) return bytes();
    uint8_t* p = (uint8_t*)uprv_malloc((size_t)capacity);
    if (p == nullptr) {
        setToBogus();
        return nullptr;
    }
    uprv_free(heap_);
    heap_ = p;
    capacity_ = capacity;
    return p;
}

void CollationKey::setLength(int32_t length) {
    // The length is clamped to the buffer: with a capacity of 32, a length of 40 becomes 32 and -1
    // becomes 0.
    length_ = length < 0 ? 0 : length > capacity_ ? capacity_ : length;
    hash_ = 0;
}

void CollationKey::adopt(uint8_t* bytes, int32_t capacity, int32_t length) {
    uprv_free(heap_);
    heap_ = bytes;
    capacity_ = capacity;
    bogus_ = false;
    setLength(length);
}

CollationKey& ucol_getCollationKey(const UCollator* coll, const UChar* source, int32_t length, CollationKey& key,
                                   UErrorCode& status) {
    if (U_FAILURE(status)) return key.setToBogus();
    if (coll == nullptr || length < -1 || (source == nullptr && length != 0)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return key.setToBogus();
    }
    if (length == 0) return key.reset();
    // Offer the key's own buffer when it is likely big enough (about three bytes a unit).
    int32_t units = length < 0 ? u_strlen(source) : length;
    uint8_t* buffer = nullptr;
    int32_t capacity = 0;
    // An inline key (32 bytes) is offered for 10 units, which need 30, but not for 11, which need
    // 33. The product is 64-bit because three times a large unit count can exceed int32_t.
    if (key.getCapacity() >= 3 * (int64_t)units) {
        buffer = key.reallocate(key.getCapacity());
        capacity = key.getCapacity();
    }
    uint8_t* offered = buffer;
    int32_t n = ucol_getSortKeyWithAllocation(coll, source, length, &buffer, &capacity, &status);
    if (U_FAILURE(status)) return key.setToBogus();
    // A changed pointer means that the builder used a buffer of its own, which the key must take
    // over; otherwise the bytes are already in the key and only the length is missing.
    if (buffer != offered) {
        key.adopt(buffer, capacity, n);
    } else {
        key.setLength(n);
    }
    return key;
}

ORV_NAMESPACE_END
