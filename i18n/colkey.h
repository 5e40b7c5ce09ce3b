/*
 * CollationKey: an owned sort key (bytes with their terminating 0) whose byte order is the
 * collation order of the texts they were made from. The bytes live in an inline buffer for
 * short keys and on the heap otherwise; a key that could not be made is bogus. The hash is
 * computed on first use and cached.
 */
#ifndef COLKEY_H
#define COLKEY_H

#include "cmemory.h"
#include "ucol.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API CollationKey : public UObject {
public:
    /** The empty key. */
    CollationKey();
    /** A copy of `count` bytes (a negative count or NULL bytes with a positive count: bogus). */
    CollationKey(const uint8_t* values, int32_t count);
    CollationKey(const CollationKey& other);
    ~CollationKey() override;
    CollationKey& operator=(const CollationKey& other);

    /** Same length and bytes (two bogus keys are equal). */
    bool operator==(const CollationKey& other) const;
    bool operator!=(const CollationKey& other) const { return !operator==(other); }

    /** Byte order over the common length, then the shorter key first. */
    UCollationResult compareTo(const CollationKey& target) const;
    /** As above; a failure status gives COLL_EQUAL. */
    UCollationResult compareTo(const CollationKey& target, UErrorCode& status) const;

    /** ucol_keyHashCode of the bytes (an empty or bogus key: 1). */
    int32_t hashCode() const;

    /** The bytes and their count (terminator included); NULL and 0 for a bogus key. */
    const uint8_t* getByteArray(int32_t& count) const;
    int32_t getLength() const { return bogus_ ? 0 : length_; }
    bool isBogus() const { return bogus_; }

    CollationKey& setToBogus();
    /** Makes the key empty (and not bogus). */
    CollationKey& reset();

    /**
     * Room for `capacity` bytes, keeping none of the old ones; NULL (and the key bogus) when
     * that cannot be had. Then setLength says how many bytes the key has.
     */
    uint8_t* reallocate(int32_t capacity);
    int32_t getCapacity() const { return capacity_; }
    void setLength(int32_t length);
    /** Takes over `bytes` (from uprv_malloc) holding `length` bytes in `capacity`. */
    void adopt(uint8_t* bytes, int32_t capacity, int32_t length);

    ORV_DECLARE_RTTI

private:
    static const int32_t kInline = 32;
    uint8_t* bytes() { return heap_ != nullptr ? heap_ : inline_; }
    const uint8_t* bytes() const { return heap_ != nullptr ? heap_ : inline_; }
    void freeHeap();

    bool bogus_;
    int32_t length_;
    int32_t capacity_;
    mutable int32_t hash_;
    uint8_t* heap_;
    uint8_t inline_[kInline];
};

/**
 * Makes `key` the sort key of `source` (`length` units, -1: NUL-terminated). A failure status,
 * a length below -1 or a NULL source with a non-zero length make the key bogus (the arguments
 * U_ERR_ILLEGAL_ARGUMENT); so does a failure while making it (U_ERR_MEMORY_ALLOCATION).
 */
ORV_I18N_API CollationKey& ucol_getCollationKey(const UCollator* coll, const UChar* source, int32_t length,
                                                CollationKey& key, UErrorCode& status);

ORV_NAMESPACE_END

#endif
