/*
 * Collation data for Boyer-Moore search over collation elements, and the search itself.
 *
 * CollData maps each collation element (CE) back to the strings whose CEs start with it, so that
 * the search can tell the fewest characters that can produce a run of CEs: those lengths become
 * its skip distances. CollData objects are shared through a process-wide cache keyed by the
 * collator's short definition string (ucd_open, ucd_close); they stay cached until flushed.
 *
 * BoyerMooreSearch finds a pattern's CEs in a text, skipping ahead by the bad-character and
 * good-suffix rules measured in characters, and accepts a match only on character boundaries.
 */
#ifndef COLLDATA_H
#define COLLDATA_H

#include "ucol.h"

typedef struct UCD UCD;
typedef struct BMS BMS;

/** The shared collation data of `coll` (a reference; release it with ucd_close). */
ORV_CAPI UCD* ucd_open(UCollator* coll, UErrorCode* status);
ORV_CAPI void ucd_close(UCD* ucd);
/** The data's own copy of the collator. */
ORV_CAPI UCollator* ucd_getCollator(UCD* ucd);
/** Drops the cached data nobody holds. */
ORV_CAPI void ucd_flushCache(void);
/** Deletes the whole cache (all references become invalid). */
ORV_CAPI void ucd_freeCache(void);

/** A search for `pattern` in a copy of `target` (NULL: none yet) over `ucd`, which must outlive it. */
ORV_CAPI BMS* bms_open(UCD* ucd, const UChar* pattern, int32_t patternLength, const UChar* target,
                       int32_t targetLength, UErrorCode* status);
ORV_CAPI void bms_close(BMS* bms);
/** True when the pattern has no collation elements (nothing can match). */
ORV_CAPI UBool bms_empty(BMS* bms);
ORV_CAPI UCD* bms_getData(BMS* bms);
/** The first match at or after `offset`: TRUE with [*start, *end), else FALSE with both -1. */
ORV_CAPI UBool bms_search(BMS* bms, int32_t offset, int32_t* start, int32_t* end);
ORV_CAPI void bms_setTargetString(BMS* bms, const UChar* target, int32_t length, UErrorCode* status);

#ifdef __cplusplus
#include <map>
#include <memory>
#include <vector>

#include "unistr.h"

ORV_NAMESPACE_BEGIN

/** The masked, non-ignorable CEs of a string under a collator's strength and shifting. */
class ORV_I18N_API CEList : public UMemory {
public:
    CEList(UCollator* coll, const UnicodeString& string, UErrorCode& status);
    int32_t size() const { return (int32_t)ces_.size(); }
    uint32_t get(int32_t index) const { return index >= 0 && index < size() ? ces_[index] : UCOL_NULLORDER_CE; }
    /** True when `other` occurs in this list at `offset`. */
    UBool matchesAt(int32_t offset, const CEList* other) const;
    static constexpr uint32_t UCOL_NULLORDER_CE = 0xFFFFFFFFu;

private:
    std::vector<uint32_t> ces_;
};

/** Strings with their CE lists. */
struct StringList {
    std::vector<UnicodeString> strings;
    std::vector<std::unique_ptr<CEList>> lists;
};

class ORV_I18N_API CollData : public UMemory {
public:
    /** The cached data of `collator` (built on a miss); release it with close(). */
    static CollData* open(UCollator* collator, UErrorCode& status);
    static void close(CollData* collData);
    static void flushCollDataCache();
    static void freeCollDataCache();

    UCollator* getCollator() const { return coll_; }
    /** A new list (delete it with freeCEList). */
    CEList* getCEList(const UnicodeString* string) const;
    void freeCEList(CEList* list) const { delete list; }
    /** The strings whose CEs start with `ce`, or NULL. */
    const StringList* getStringList(uint32_t ce) const;
    /**
     * The fewest UTF-16 units that produce the CEs of `ces` from `offset` on; -1 when no text
     * does. `history` (ces->size() entries, -1 at first) memoises the result per offset.
     */
    int32_t minLengthInChars(const CEList* ces, int32_t offset, int32_t* history) const;

    ~CollData();

private:
    CollData(UCollator* collator, const char* key, UErrorCode& status);
    void addString(const UnicodeString& string, UErrorCode& status);

    UCollator* coll_ = nullptr;
    char* key_ = nullptr;
    std::map<uint32_t, StringList> map_;
    uint32_t minHan_ = 0, maxHan_ = 0;
    uint32_t jamoLimits_[4] = {0, 0, 0, 0};
};

ORV_NAMESPACE_END
#endif

#endif
