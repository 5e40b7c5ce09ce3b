/*
 * Short definition strings: a collator named by a compact ASCII string of "_"-separated
 * elements, each an option letter and its value -- "LDE_KPHONEBOOK_S1" is German phonebook
 * order at primary strength. Letters: A alternate, B variable top as a 4-digit hex primary,
 * C case first, D numeric, E case level, F French secondary, H Hiragana quaternary, K collation
 * keyword, L language, N normalisation, R region, S strength, T variable top as hex code units,
 * V variant, X a whole locale ID between two copies of a delimiter, Z script. Attribute values
 * are one letter: 1 2 3 4 I (strengths), D default, L/U lower/upper first, N non-ignorable,
 * S shifted, O on, X off.
 *
 * Also the sets of strings a collator treats specially: contractions and expansions, and the
 * characters at which a comparison may not restart (unsafe).
 */
#ifndef UCOL_SIT_H
#define UCOL_SIT_H

#include "parseerr.h"
#include "ucol.h"
#include "uset.h"

/** Opens the collator the string names; given attributes are set where they differ (or always, with forceDefaults). */
ORV_CAPI UCollator* ucol_openFromShortString(const char* definition, UBool forceDefaults, UParseError* parseError,
                                             UErrorCode* status);
/** Loads the data ucol_openFromShortString would need, without opening a collator. */
ORV_CAPI void ucol_prepareShortStringOpen(const char* definition, UBool forceDefaults, UParseError* parseError,
                                          UErrorCode* status);
/** The normalised short definition of `coll` (for `locale`, or its valid locale when NULL); the full length. */
ORV_CAPI int32_t ucol_getShortDefinitionString(const UCollator* coll, const char* locale, char* buffer,
                                               int32_t capacity, UErrorCode* status);
/**
 * The elements of `source` in letter order, joined by single "_", with K, L, R and V upper-cased.
 * Returns the full length (characters beyond `capacity` are not written); 0 on failure.
 */
ORV_CAPI int32_t ucol_normalizeShortDefinitionString(const char* source, char* destination, int32_t capacity,
                                                     UParseError* parseError, UErrorCode* status);

/** Fills either set (NULL: not wanted) with the collator's contraction and expansion strings. */
ORV_CAPI void ucol_getContractionsAndExpansions(const UCollator* coll, USet* contractions, USet* expansions,
                                                UBool addPrefixes, UErrorCode* status);
/** The contractions alone; returns their number. */
ORV_CAPI int32_t ucol_getContractions(const UCollator* coll, USet* contractions, UErrorCode* status);
/** The characters at which comparison cannot restart; returns the set's size. */
ORV_CAPI int32_t ucol_getUnsafeSet(const UCollator* coll, USet* unsafe, UErrorCode* status);

#endif
