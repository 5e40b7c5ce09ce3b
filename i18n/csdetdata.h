// The statistics of charset detection: byte maps, n-gram tables and common-character tables.
// Generated at build time by data/tools/gen_csdet.py from CLDR text (see that file for how
// each table is made); keep the names here in sync with its CHARSETS, NGRAMS and COMMON lists.
#ifndef CSDETDATA_H
#define CSDETDATA_H

#include "utypes.h"

ORV_NAMESPACE_BEGIN

/** Entries of every n-gram table: three-byte sequences, sorted ascending. */
constexpr int32_t kNGramTableSize = 64;

// 256-byte maps: a letter to its lower-case byte, an ignored byte to 0, the rest to the space.
extern const uint8_t gCharMap_8859_1[256];
extern const uint8_t gCharMap_8859_2[256];
extern const uint8_t gCharMap_8859_5[256];
extern const uint8_t gCharMap_8859_6[256];
extern const uint8_t gCharMap_8859_7[256];
extern const uint8_t gCharMap_8859_8[256];
extern const uint8_t gCharMap_windows_1251[256];
extern const uint8_t gCharMap_windows_1256[256];
extern const uint8_t gCharMap_KOI8_R[256];
extern const uint8_t gCharMap_8859_9[256];
extern const uint8_t gCharMap_IBM424[256];
extern const uint8_t gCharMap_IBM420[256];

extern const int32_t gNGrams_8859_1_en[kNGramTableSize];
extern const int32_t gNGrams_8859_1_da[kNGramTableSize];
extern const int32_t gNGrams_8859_1_de[kNGramTableSize];
extern const int32_t gNGrams_8859_1_es[kNGramTableSize];
extern const int32_t gNGrams_8859_1_fr[kNGramTableSize];
extern const int32_t gNGrams_8859_1_it[kNGramTableSize];
extern const int32_t gNGrams_8859_1_nl[kNGramTableSize];
extern const int32_t gNGrams_8859_1_no[kNGramTableSize];
extern const int32_t gNGrams_8859_1_pt[kNGramTableSize];
extern const int32_t gNGrams_8859_1_sv[kNGramTableSize];
extern const int32_t gNGrams_8859_2_cs[kNGramTableSize];
extern const int32_t gNGrams_8859_2_hu[kNGramTableSize];
extern const int32_t gNGrams_8859_2_pl[kNGramTableSize];
extern const int32_t gNGrams_8859_2_ro[kNGramTableSize];
extern const int32_t gNGrams_8859_5_ru[kNGramTableSize];
extern const int32_t gNGrams_8859_6_ar[kNGramTableSize];
extern const int32_t gNGrams_8859_7_el[kNGramTableSize];
extern const int32_t gNGrams_8859_8_I_he[kNGramTableSize];
extern const int32_t gNGrams_8859_8_he[kNGramTableSize];
extern const int32_t gNGrams_windows_1251[kNGramTableSize];
extern const int32_t gNGrams_windows_1256[kNGramTableSize];
extern const int32_t gNGrams_KOI8_R[kNGramTableSize];
extern const int32_t gNGrams_8859_9_tr[kNGramTableSize];
extern const int32_t gNGrams_IBM424_he_rtl[kNGramTableSize];
extern const int32_t gNGrams_IBM424_he_ltr[kNGramTableSize];
extern const int32_t gNGrams_IBM420_ar_rtl[kNGramTableSize];
extern const int32_t gNGrams_IBM420_ar_ltr[kNGramTableSize];

// Most frequent two-byte characters of each multi-byte charset, sorted ascending.
extern const uint16_t gCommonChars_sjis[57];
extern const uint16_t gCommonChars_gb_18030[100];
extern const uint16_t gCommonChars_euc_jp[100];
extern const uint16_t gCommonChars_euc_kr[100];
extern const uint16_t gCommonChars_big5[96];

ORV_NAMESPACE_END

#endif
