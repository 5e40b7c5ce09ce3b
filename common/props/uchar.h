// Character properties from the Unicode Character Database: general category, combining
// classes, scripts, blocks, break and bidi classes, binary properties, numeric values, ages,
// character names, and the names of properties and their values.
//
// The numbers of every enumeration here are fixed API: the generator of the property tables
// (data/tools/gen_uprops.py) reads them from this header and uscript.h and stops the build when
// the UCD has a value without a constant, so a new Unicode version adds constants at the end.
// Value enumerations put the property's default value (the UCD's @missing value) at 0 and the
// other values in the order of PropertyValueAliases.txt.
//
// Lookups take any UChar32; a value outside 0..0x10FFFF behaves as an unassigned code point.
#ifndef UCHAR_H
#define UCHAR_H

#include "utypes.h"
#include "uscript.h"

#ifndef U_MAX_VERSION_LENGTH
#define U_MAX_VERSION_LENGTH 4
/** A version as four numbers: major, minor, milli, micro. */
typedef uint8_t UVersionInfo[U_MAX_VERSION_LENGTH];
#endif

#ifndef UCHAR_MIN_VALUE
#define UCHAR_MIN_VALUE 0
#endif
#ifndef UCHAR_MAX_VALUE
#define UCHAR_MAX_VALUE 0x10ffff
#endif

/** The bit for a general category (or any small number) in a mask. */
#define U_MASK(x) ((uint32_t)1 << (x))

/** What u_getNumericValue returns for a code point without a numeric value. */
#define U_NO_NUMERIC_VALUE ((double)-123456789.)

/** General_Category values (u_charType). Keep in sync with GC_CONSTANTS in gen_uprops.py. */
typedef enum UCharCategory {
    U_UNASSIGNED = 0,              /* Cn */
    U_UPPERCASE_LETTER = 1,        /* Lu */
    U_LOWERCASE_LETTER = 2,        /* Ll */
    U_TITLECASE_LETTER = 3,        /* Lt */
    U_MODIFIER_LETTER = 4,         /* Lm */
    U_OTHER_LETTER = 5,            /* Lo */
    U_NON_SPACING_MARK = 6,        /* Mn */
    U_ENCLOSING_MARK = 7,          /* Me */
    U_COMBINING_SPACING_MARK = 8,  /* Mc */
    U_DECIMAL_DIGIT_NUMBER = 9,    /* Nd */
    U_LETTER_NUMBER = 10,          /* Nl */
    U_OTHER_NUMBER = 11,           /* No */
    U_SPACE_SEPARATOR = 12,        /* Zs */
    U_LINE_SEPARATOR = 13,         /* Zl */
    U_PARAGRAPH_SEPARATOR = 14,    /* Zp */
    U_CONTROL_CHAR = 15,           /* Cc */
    U_FORMAT_CHAR = 16,            /* Cf */
    U_PRIVATE_USE_CHAR = 17,       /* Co */
    U_SURROGATE = 18,              /* Cs */
    U_DASH_PUNCTUATION = 19,       /* Pd */
    U_START_PUNCTUATION = 20,      /* Ps */
    U_END_PUNCTUATION = 21,        /* Pe */
    U_CONNECTOR_PUNCTUATION = 22,  /* Pc */
    U_OTHER_PUNCTUATION = 23,      /* Po */
    U_MATH_SYMBOL = 24,            /* Sm */
    U_CURRENCY_SYMBOL = 25,        /* Sc */
    U_MODIFIER_SYMBOL = 26,        /* Sk */
    U_OTHER_SYMBOL = 27,           /* So */
    U_INITIAL_PUNCTUATION = 28,    /* Pi */
    U_FINAL_PUNCTUATION = 29,      /* Pf */
    U_CHAR_CATEGORY_COUNT = 30
} UCharCategory;

#define U_GC_CN_MASK U_MASK(U_UNASSIGNED)
#define U_GC_LU_MASK U_MASK(U_UPPERCASE_LETTER)
#define U_GC_LL_MASK U_MASK(U_LOWERCASE_LETTER)
#define U_GC_LT_MASK U_MASK(U_TITLECASE_LETTER)
#define U_GC_LM_MASK U_MASK(U_MODIFIER_LETTER)
#define U_GC_LO_MASK U_MASK(U_OTHER_LETTER)
#define U_GC_MN_MASK U_MASK(U_NON_SPACING_MARK)
#define U_GC_ME_MASK U_MASK(U_ENCLOSING_MARK)
#define U_GC_MC_MASK U_MASK(U_COMBINING_SPACING_MARK)
#define U_GC_ND_MASK U_MASK(U_DECIMAL_DIGIT_NUMBER)
#define U_GC_NL_MASK U_MASK(U_LETTER_NUMBER)
#define U_GC_NO_MASK U_MASK(U_OTHER_NUMBER)
#define U_GC_ZS_MASK U_MASK(U_SPACE_SEPARATOR)
#define U_GC_ZL_MASK U_MASK(U_LINE_SEPARATOR)
#define U_GC_ZP_MASK U_MASK(U_PARAGRAPH_SEPARATOR)
#define U_GC_CC_MASK U_MASK(U_CONTROL_CHAR)
#define U_GC_CF_MASK U_MASK(U_FORMAT_CHAR)
#define U_GC_CO_MASK U_MASK(U_PRIVATE_USE_CHAR)
#define U_GC_CS_MASK U_MASK(U_SURROGATE)
#define U_GC_PD_MASK U_MASK(U_DASH_PUNCTUATION)
#define U_GC_PS_MASK U_MASK(U_START_PUNCTUATION)
#define U_GC_PE_MASK U_MASK(U_END_PUNCTUATION)
#define U_GC_PC_MASK U_MASK(U_CONNECTOR_PUNCTUATION)
#define U_GC_PO_MASK U_MASK(U_OTHER_PUNCTUATION)
#define U_GC_SM_MASK U_MASK(U_MATH_SYMBOL)
#define U_GC_SC_MASK U_MASK(U_CURRENCY_SYMBOL)
#define U_GC_SK_MASK U_MASK(U_MODIFIER_SYMBOL)
#define U_GC_SO_MASK U_MASK(U_OTHER_SYMBOL)
#define U_GC_PI_MASK U_MASK(U_INITIAL_PUNCTUATION)
#define U_GC_PF_MASK U_MASK(U_FINAL_PUNCTUATION)
#define U_GC_L_MASK (U_GC_LU_MASK | U_GC_LL_MASK | U_GC_LT_MASK | U_GC_LM_MASK | U_GC_LO_MASK)
#define U_GC_LC_MASK (U_GC_LU_MASK | U_GC_LL_MASK | U_GC_LT_MASK)
#define U_GC_M_MASK (U_GC_MN_MASK | U_GC_ME_MASK | U_GC_MC_MASK)
#define U_GC_N_MASK (U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)
#define U_GC_Z_MASK (U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)
#define U_GC_C_MASK (U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_CO_MASK | U_GC_CN_MASK)
#define U_GC_P_MASK (U_GC_PD_MASK | U_GC_PS_MASK | U_GC_PE_MASK | U_GC_PC_MASK | U_GC_PO_MASK | \
                     U_GC_PI_MASK | U_GC_PF_MASK)
#define U_GC_S_MASK (U_GC_SM_MASK | U_GC_SC_MASK | U_GC_SK_MASK | U_GC_SO_MASK)

/**
 * Properties. Binary properties count from 0: first those of Unicode 3.2 in alphabetical order,
 * then Case_Sensitive (34), then the later ones alphabetically. Enumerated (integer) properties
 * count from 0x1000, the mask property General_Category_Mask is 0x2000, the double property
 * Numeric_Value 0x3000, string properties 0x4000 and Script_Extensions 0x7000.
 */
typedef enum UProperty {
    UCHAR_BINARY_START = 0,
    UCHAR_ALPHABETIC = 0,
    UCHAR_ASCII_HEX_DIGIT = 1,
    UCHAR_BIDI_CONTROL = 2,
    UCHAR_BIDI_MIRRORED = 3,
    UCHAR_DASH = 4,
    UCHAR_DEFAULT_IGNORABLE_CODE_POINT = 5,
    UCHAR_DEPRECATED = 6,
    UCHAR_DIACRITIC = 7,
    UCHAR_EXTENDER = 8,
    UCHAR_FULL_COMPOSITION_EXCLUSION = 9,
    UCHAR_GRAPHEME_BASE = 10,
    UCHAR_GRAPHEME_EXTEND = 11,
    UCHAR_GRAPHEME_LINK = 12,
    UCHAR_HEX_DIGIT = 13,
    UCHAR_HYPHEN = 14,
    UCHAR_ID_CONTINUE = 15,
    UCHAR_ID_START = 16,
    UCHAR_IDEOGRAPHIC = 17,
    UCHAR_IDS_BINARY_OPERATOR = 18,
    UCHAR_IDS_TRINARY_OPERATOR = 19,
    UCHAR_JOIN_CONTROL = 20,
    UCHAR_LOGICAL_ORDER_EXCEPTION = 21,
    UCHAR_LOWERCASE = 22,
    UCHAR_MATH = 23,
    UCHAR_NONCHARACTER_CODE_POINT = 24,
    UCHAR_QUOTATION_MARK = 25,
    UCHAR_RADICAL = 26,
    UCHAR_SOFT_DOTTED = 27,
    UCHAR_TERMINAL_PUNCTUATION = 28,
    UCHAR_UNIFIED_IDEOGRAPH = 29,
    UCHAR_UPPERCASE = 30,
    UCHAR_WHITE_SPACE = 31,
    UCHAR_XID_CONTINUE = 32,
    UCHAR_XID_START = 33,
    /** Changed by some case mapping or folding, or part of another character's mapping. */
    UCHAR_CASE_SENSITIVE = 34,
    UCHAR_CASE_IGNORABLE = 35,
    UCHAR_CASED = 36,
    UCHAR_CHANGES_WHEN_CASEFOLDED = 37,
    UCHAR_CHANGES_WHEN_CASEMAPPED = 38,
    UCHAR_CHANGES_WHEN_LOWERCASED = 39,
    UCHAR_CHANGES_WHEN_NFKC_CASEFOLDED = 40,
    UCHAR_CHANGES_WHEN_TITLECASED = 41,
    UCHAR_CHANGES_WHEN_UPPERCASED = 42,
    UCHAR_COMPOSITION_EXCLUSION = 43,
    UCHAR_EMOJI = 44,
    UCHAR_EMOJI_COMPONENT = 45,
    UCHAR_EMOJI_MODIFIER = 46,
    UCHAR_EMOJI_MODIFIER_BASE = 47,
    UCHAR_EMOJI_PRESENTATION = 48,
    UCHAR_EXPANDS_ON_NFC = 49,
    UCHAR_EXPANDS_ON_NFD = 50,
    UCHAR_EXPANDS_ON_NFKC = 51,
    UCHAR_EXPANDS_ON_NFKD = 52,
    UCHAR_EXTENDED_PICTOGRAPHIC = 53,
    UCHAR_OTHER_ALPHABETIC = 54,
    UCHAR_OTHER_DEFAULT_IGNORABLE_CODE_POINT = 55,
    UCHAR_OTHER_GRAPHEME_EXTEND = 56,
    UCHAR_OTHER_ID_CONTINUE = 57,
    UCHAR_OTHER_ID_START = 58,
    UCHAR_OTHER_LOWERCASE = 59,
    UCHAR_OTHER_MATH = 60,
    UCHAR_OTHER_UPPERCASE = 61,
    UCHAR_PATTERN_SYNTAX = 62,
    UCHAR_PATTERN_WHITE_SPACE = 63,
    UCHAR_PREPENDED_CONCATENATION_MARK = 64,
    UCHAR_REGIONAL_INDICATOR = 65,
    UCHAR_SENTENCE_TERMINAL = 66,
    UCHAR_VARIATION_SELECTOR = 67,
    UCHAR_BINARY_LIMIT = 68,

    UCHAR_INT_START = 0x1000,
    UCHAR_BIDI_CLASS = 0x1000,                      /* UCharDirection */
    UCHAR_BLOCK = 0x1001,                           /* UBlockCode */
    UCHAR_CANONICAL_COMBINING_CLASS = 0x1002,       /* 0..254 */
    UCHAR_DECOMPOSITION_TYPE = 0x1003,              /* UDecompositionType */
    UCHAR_EAST_ASIAN_WIDTH = 0x1004,                /* UEastAsianWidth */
    UCHAR_GENERAL_CATEGORY = 0x1005,                /* UCharCategory */
    UCHAR_JOINING_GROUP = 0x1006,                   /* UJoiningGroup */
    UCHAR_JOINING_TYPE = 0x1007,                    /* UJoiningType */
    UCHAR_LINE_BREAK = 0x1008,                      /* ULineBreak */
    UCHAR_NUMERIC_TYPE = 0x1009,                    /* UNumericType */
    UCHAR_SCRIPT = 0x100A,                          /* UScriptCode */
    UCHAR_HANGUL_SYLLABLE_TYPE = 0x100B,            /* UHangulSyllableType */
    /* The quick-check properties give 0 for No, 1 for Yes and 2 for Maybe, the numbers of the
       normaliser's check results. */
    UCHAR_NFD_QUICK_CHECK = 0x100C,
    UCHAR_NFKD_QUICK_CHECK = 0x100D,
    UCHAR_NFC_QUICK_CHECK = 0x100E,
    UCHAR_NFKC_QUICK_CHECK = 0x100F,
    /** Combining class of the first code point of the canonical decomposition ("lccc"). */
    UCHAR_LEAD_CANONICAL_COMBINING_CLASS = 0x1010,
    /** Combining class of the last code point of the canonical decomposition ("tccc"). */
    UCHAR_TRAIL_CANONICAL_COMBINING_CLASS = 0x1011,
    UCHAR_GRAPHEME_CLUSTER_BREAK = 0x1012,          /* UGraphemeClusterBreak */
    UCHAR_SENTENCE_BREAK = 0x1013,                  /* USentenceBreak */
    UCHAR_WORD_BREAK = 0x1014,                      /* UWordBreakValues */
    UCHAR_BIDI_PAIRED_BRACKET_TYPE = 0x1015,        /* UBidiPairedBracketType */
    UCHAR_INDIC_POSITIONAL_CATEGORY = 0x1016,       /* UIndicPositionalCategory */
    UCHAR_INDIC_SYLLABIC_CATEGORY = 0x1017,         /* UIndicSyllabicCategory */
    UCHAR_VERTICAL_ORIENTATION = 0x1018,            /* UVerticalOrientation */
    UCHAR_INT_LIMIT = 0x1019,

    /** U_MASK(general category): one bit per category, so that values can name groups. */
    UCHAR_MASK_START = 0x2000,
    UCHAR_GENERAL_CATEGORY_MASK = 0x2000,
    UCHAR_MASK_LIMIT = 0x2001,

    UCHAR_DOUBLE_START = 0x3000,
    UCHAR_NUMERIC_VALUE = 0x3000,
    UCHAR_DOUBLE_LIMIT = 0x3001,

    /* String properties: named here so that they can be looked up; their values come from
       the functions that produce them (u_charAge, u_charMirror, u_charName, the case
       mapping functions). */
    UCHAR_STRING_START = 0x4000,
    UCHAR_AGE = 0x4000,
    UCHAR_BIDI_MIRRORING_GLYPH = 0x4001,
    UCHAR_CASE_FOLDING = 0x4002,
    UCHAR_LOWERCASE_MAPPING = 0x4003,
    UCHAR_NAME = 0x4004,
    UCHAR_SIMPLE_CASE_FOLDING = 0x4005,
    UCHAR_SIMPLE_LOWERCASE_MAPPING = 0x4006,
    UCHAR_SIMPLE_TITLECASE_MAPPING = 0x4007,
    UCHAR_SIMPLE_UPPERCASE_MAPPING = 0x4008,
    UCHAR_TITLECASE_MAPPING = 0x4009,
    UCHAR_UPPERCASE_MAPPING = 0x400A,
    UCHAR_BIDI_PAIRED_BRACKET = 0x400B,
    UCHAR_NAME_ALIAS = 0x400C,
    UCHAR_STRING_LIMIT = 0x400D,

    UCHAR_OTHER_PROPERTY_START = 0x7000,
    UCHAR_SCRIPT_EXTENSIONS = 0x7000,
    UCHAR_OTHER_PROPERTY_LIMIT = 0x7001,

    UCHAR_INVALID_CODE = -1
} UProperty;

/** Which name of a property or value: short, long, then further aliases from 2 on. */
typedef enum UPropertyNameChoice {
    U_SHORT_PROPERTY_NAME = 0,
    U_LONG_PROPERTY_NAME = 1,
    U_PROPERTY_NAME_CHOICE_COUNT = 2
} UPropertyNameChoice;

/** Which name of a character. */
typedef enum UCharNameChoice {
    /** The Unicode name (algorithmic names included); empty for code points without one. */
    U_UNICODE_CHAR_NAME = 0,
    /** The Unicode 1.0 name: no longer kept, always empty. */
    U_UNICODE_10_CHAR_NAME = 1,
    /** The Unicode name, or a label such as "<control-0009>" for code points without one. */
    U_EXTENDED_CHAR_NAME = 2,
    /** A formal alias from NameAliases.txt (a correction first, then control, alternate,
        figment and abbreviation aliases). */
    U_CHAR_NAME_ALIAS = 3,
    U_CHAR_NAME_CHOICE_COUNT = 4
} UCharNameChoice;

/** Bidi_Class values. */
typedef enum UCharDirection {
    U_BC_LEFT_TO_RIGHT           = 0,  /* L */
    U_BC_ARABIC_LETTER           = 1,  /* AL */
    U_BC_ARABIC_NUMBER           = 2,  /* AN */
    U_BC_PARAGRAPH_SEPARATOR     = 3,  /* B */
    U_BC_BOUNDARY_NEUTRAL        = 4,  /* BN */
    U_BC_COMMON_SEPARATOR        = 5,  /* CS */
    U_BC_EUROPEAN_NUMBER         = 6,  /* EN */
    U_BC_EUROPEAN_SEPARATOR      = 7,  /* ES */
    U_BC_EUROPEAN_TERMINATOR     = 8,  /* ET */
    U_BC_FIRST_STRONG_ISOLATE    = 9,  /* FSI */
    U_BC_LEFT_TO_RIGHT_EMBEDDING = 10,  /* LRE */
    U_BC_LEFT_TO_RIGHT_ISOLATE   = 11,  /* LRI */
    U_BC_LEFT_TO_RIGHT_OVERRIDE  = 12,  /* LRO */
    U_BC_NONSPACING_MARK         = 13,  /* NSM */
    U_BC_OTHER_NEUTRAL           = 14,  /* ON */
    U_BC_POP_DIRECTIONAL_FORMAT  = 15,  /* PDF */
    U_BC_POP_DIRECTIONAL_ISOLATE = 16,  /* PDI */
    U_BC_RIGHT_TO_LEFT           = 17,  /* R */
    U_BC_RIGHT_TO_LEFT_EMBEDDING = 18,  /* RLE */
    U_BC_RIGHT_TO_LEFT_ISOLATE   = 19,  /* RLI */
    U_BC_RIGHT_TO_LEFT_OVERRIDE  = 20,  /* RLO */
    U_BC_SEGMENT_SEPARATOR       = 21,  /* S */
    U_BC_WHITE_SPACE             = 22,  /* WS */
    U_BC_COUNT = 23
} UCharDirection;

/** Decomposition_Type values. */
typedef enum UDecompositionType {
    U_DT_NONE      = 0,  /* None */
    U_DT_CANONICAL = 1,  /* Can */
    U_DT_COMPAT    = 2,  /* Com */
    U_DT_CIRCLE    = 3,  /* Enc */
    U_DT_FINAL     = 4,  /* Fin */
    U_DT_FONT      = 5,  /* Font */
    U_DT_FRACTION  = 6,  /* Fra */
    U_DT_INITIAL   = 7,  /* Init */
    U_DT_ISOLATED  = 8,  /* Iso */
    U_DT_MEDIAL    = 9,  /* Med */
    U_DT_NARROW    = 10,  /* Nar */
    U_DT_NOBREAK   = 11,  /* Nb */
    U_DT_SMALL     = 12,  /* Sml */
    U_DT_SQUARE    = 13,  /* Sqr */
    U_DT_SUB       = 14,  /* Sub */
    U_DT_SUPER     = 15,  /* Sup */
    U_DT_VERTICAL  = 16,  /* Vert */
    U_DT_WIDE      = 17,  /* Wide */
    U_DT_COUNT = 18
} UDecompositionType;

/** East_Asian_Width values. */
typedef enum UEastAsianWidth {
    U_EA_NEUTRAL   = 0,  /* N */
    U_EA_AMBIGUOUS = 1,  /* A */
    U_EA_FULLWIDTH = 2,  /* F */
    U_EA_HALFWIDTH = 3,  /* H */
    U_EA_NARROW    = 4,  /* Na */
    U_EA_WIDE      = 5,  /* W */
    U_EA_COUNT = 6
} UEastAsianWidth;

/** Joining_Group values. */
typedef enum UJoiningGroup {
    U_JG_NO_JOINING_GROUP         = 0,  /* No_Joining_Group */
    U_JG_AFRICAN_FEH              = 1,  /* African_Feh */
    U_JG_AFRICAN_NOON             = 2,  /* African_Noon */
    U_JG_AFRICAN_QAF              = 3,  /* African_Qaf */
    U_JG_AIN                      = 4,  /* Ain */
    U_JG_ALAPH                    = 5,  /* Alaph */
    U_JG_ALEF                     = 6,  /* Alef */
    U_JG_BEH                      = 7,  /* Beh */
    U_JG_BETH                     = 8,  /* Beth */
    U_JG_BURUSHASKI_YEH_BARREE    = 9,  /* Burushaski_Yeh_Barree */
    U_JG_DAL                      = 10,  /* Dal */
    U_JG_DALATH_RISH              = 11,  /* Dalath_Rish */
    U_JG_E                        = 12,  /* E */
    U_JG_FARSI_YEH                = 13,  /* Farsi_Yeh */
    U_JG_FE                       = 14,  /* Fe */
    U_JG_FEH                      = 15,  /* Feh */
    U_JG_FINAL_SEMKATH            = 16,  /* Final_Semkath */
    U_JG_GAF                      = 17,  /* Gaf */
    U_JG_GAMAL                    = 18,  /* Gamal */
    U_JG_HAH                      = 19,  /* Hah */
    U_JG_HANIFI_ROHINGYA_KINNA_YA = 20,  /* Hanifi_Rohingya_Kinna_Ya */
    U_JG_HANIFI_ROHINGYA_PA       = 21,  /* Hanifi_Rohingya_Pa */
    U_JG_HE                       = 22,  /* He */
    U_JG_HEH                      = 23,  /* Heh */
    U_JG_HEH_GOAL                 = 24,  /* Heh_Goal */
    U_JG_HETH                     = 25,  /* Heth */
    U_JG_KAF                      = 26,  /* Kaf */
    U_JG_KAPH                     = 27,  /* Kaph */
    U_JG_KHAPH                    = 28,  /* Khaph */
    U_JG_KNOTTED_HEH              = 29,  /* Knotted_Heh */
    U_JG_LAM                      = 30,  /* Lam */
    U_JG_LAMADH                   = 31,  /* Lamadh */
    U_JG_MALAYALAM_BHA            = 32,  /* Malayalam_Bha */
    U_JG_MALAYALAM_JA             = 33,  /* Malayalam_Ja */
    U_JG_MALAYALAM_LLA            = 34,  /* Malayalam_Lla */
    U_JG_MALAYALAM_LLLA           = 35,  /* Malayalam_Llla */
    U_JG_MALAYALAM_NGA            = 36,  /* Malayalam_Nga */
    U_JG_MALAYALAM_NNA            = 37,  /* Malayalam_Nna */
    U_JG_MALAYALAM_NNNA           = 38,  /* Malayalam_Nnna */
    U_JG_MALAYALAM_NYA            = 39,  /* Malayalam_Nya */
    U_JG_MALAYALAM_RA             = 40,  /* Malayalam_Ra */
    U_JG_MALAYALAM_SSA            = 41,  /* Malayalam_Ssa */
    U_JG_MALAYALAM_TTA            = 42,  /* Malayalam_Tta */
    U_JG_MANICHAEAN_ALEPH         = 43,  /* Manichaean_Aleph */
    U_JG_MANICHAEAN_AYIN          = 44,  /* Manichaean_Ayin */
    U_JG_MANICHAEAN_BETH          = 45,  /* Manichaean_Beth */
    U_JG_MANICHAEAN_DALETH        = 46,  /* Manichaean_Daleth */
    U_JG_MANICHAEAN_DHAMEDH       = 47,  /* Manichaean_Dhamedh */
    U_JG_MANICHAEAN_FIVE          = 48,  /* Manichaean_Five */
    U_JG_MANICHAEAN_GIMEL         = 49,  /* Manichaean_Gimel */
    U_JG_MANICHAEAN_HETH          = 50,  /* Manichaean_Heth */
    U_JG_MANICHAEAN_HUNDRED       = 51,  /* Manichaean_Hundred */
    U_JG_MANICHAEAN_KAPH          = 52,  /* Manichaean_Kaph */
    U_JG_MANICHAEAN_LAMEDH        = 53,  /* Manichaean_Lamedh */
    U_JG_MANICHAEAN_MEM           = 54,  /* Manichaean_Mem */
    U_JG_MANICHAEAN_NUN           = 55,  /* Manichaean_Nun */
    U_JG_MANICHAEAN_ONE           = 56,  /* Manichaean_One */
    U_JG_MANICHAEAN_PE            = 57,  /* Manichaean_Pe */
    U_JG_MANICHAEAN_QOPH          = 58,  /* Manichaean_Qoph */
    U_JG_MANICHAEAN_RESH          = 59,  /* Manichaean_Resh */
    U_JG_MANICHAEAN_SADHE         = 60,  /* Manichaean_Sadhe */
    U_JG_MANICHAEAN_SAMEKH        = 61,  /* Manichaean_Samekh */
    U_JG_MANICHAEAN_TAW           = 62,  /* Manichaean_Taw */
    U_JG_MANICHAEAN_TEN           = 63,  /* Manichaean_Ten */
    U_JG_MANICHAEAN_TETH          = 64,  /* Manichaean_Teth */
    U_JG_MANICHAEAN_THAMEDH       = 65,  /* Manichaean_Thamedh */
    U_JG_MANICHAEAN_TWENTY        = 66,  /* Manichaean_Twenty */
    U_JG_MANICHAEAN_WAW           = 67,  /* Manichaean_Waw */
    U_JG_MANICHAEAN_YODH          = 68,  /* Manichaean_Yodh */
    U_JG_MANICHAEAN_ZAYIN         = 69,  /* Manichaean_Zayin */
    U_JG_MEEM                     = 70,  /* Meem */
    U_JG_MIM                      = 71,  /* Mim */
    U_JG_NOON                     = 72,  /* Noon */
    U_JG_NUN                      = 73,  /* Nun */
    U_JG_NYA                      = 74,  /* Nya */
    U_JG_PE                       = 75,  /* Pe */
    U_JG_QAF                      = 76,  /* Qaf */
    U_JG_QAPH                     = 77,  /* Qaph */
    U_JG_REH                      = 78,  /* Reh */
    U_JG_REVERSED_PE              = 79,  /* Reversed_Pe */
    U_JG_ROHINGYA_YEH             = 80,  /* Rohingya_Yeh */
    U_JG_SAD                      = 81,  /* Sad */
    U_JG_SADHE                    = 82,  /* Sadhe */
    U_JG_SEEN                     = 83,  /* Seen */
    U_JG_SEMKATH                  = 84,  /* Semkath */
    U_JG_SHIN                     = 85,  /* Shin */
    U_JG_STRAIGHT_WAW             = 86,  /* Straight_Waw */
    U_JG_SWASH_KAF                = 87,  /* Swash_Kaf */
    U_JG_SYRIAC_WAW               = 88,  /* Syriac_Waw */
    U_JG_TAH                      = 89,  /* Tah */
    U_JG_TAW                      = 90,  /* Taw */
    U_JG_TEH_MARBUTA              = 91,  /* Teh_Marbuta */
    U_JG_HAMZA_ON_HEH_GOAL        = 92,  /* Teh_Marbuta_Goal */
    U_JG_TETH                     = 93,  /* Teth */
    U_JG_THIN_YEH                 = 94,  /* Thin_Yeh */
    U_JG_VERTICAL_TAIL            = 95,  /* Vertical_Tail */
    U_JG_WAW                      = 96,  /* Waw */
    U_JG_YEH                      = 97,  /* Yeh */
    U_JG_YEH_BARREE               = 98,  /* Yeh_Barree */
    U_JG_YEH_WITH_TAIL            = 99,  /* Yeh_With_Tail */
    U_JG_YUDH                     = 100,  /* Yudh */
    U_JG_YUDH_HE                  = 101,  /* Yudh_He */
    U_JG_ZAIN                     = 102,  /* Zain */
    U_JG_ZHAIN                    = 103,  /* Zhain */
    U_JG_COUNT = 104
} UJoiningGroup;

/** Joining_Type values. */
typedef enum UJoiningType {
    U_JT_NON_JOINING   = 0,  /* U */
    U_JT_JOIN_CAUSING  = 1,  /* C */
    U_JT_DUAL_JOINING  = 2,  /* D */
    U_JT_LEFT_JOINING  = 3,  /* L */
    U_JT_RIGHT_JOINING = 4,  /* R */
    U_JT_TRANSPARENT   = 5,  /* T */
    U_JT_COUNT = 6
} UJoiningType;

/** Line_Break values. */
typedef enum ULineBreak {
    U_LB_UNKNOWN                      = 0,  /* XX */
    U_LB_AMBIGUOUS                    = 1,  /* AI */
    U_LB_ALPHABETIC                   = 2,  /* AL */
    U_LB_BREAK_BOTH                   = 3,  /* B2 */
    U_LB_BREAK_AFTER                  = 4,  /* BA */
    U_LB_BREAK_BEFORE                 = 5,  /* BB */
    U_LB_MANDATORY_BREAK              = 6,  /* BK */
    U_LB_CONTINGENT_BREAK             = 7,  /* CB */
    U_LB_CONDITIONAL_JAPANESE_STARTER = 8,  /* CJ */
    U_LB_CLOSE_PUNCTUATION            = 9,  /* CL */
    U_LB_COMBINING_MARK               = 10,  /* CM */
    U_LB_CLOSE_PARENTHESIS            = 11,  /* CP */
    U_LB_CARRIAGE_RETURN              = 12,  /* CR */
    U_LB_E_BASE                       = 13,  /* EB */
    U_LB_E_MODIFIER                   = 14,  /* EM */
    U_LB_EXCLAMATION                  = 15,  /* EX */
    U_LB_GLUE                         = 16,  /* GL */
    U_LB_H2                           = 17,  /* H2 */
    U_LB_H3                           = 18,  /* H3 */
    U_LB_HEBREW_LETTER                = 19,  /* HL */
    U_LB_HYPHEN                       = 20,  /* HY */
    U_LB_IDEOGRAPHIC                  = 21,  /* ID */
    U_LB_INSEPARABLE                  = 22,  /* IN */
    U_LB_INFIX_NUMERIC                = 23,  /* IS */
    U_LB_JL                           = 24,  /* JL */
    U_LB_JT                           = 25,  /* JT */
    U_LB_JV                           = 26,  /* JV */
    U_LB_LINE_FEED                    = 27,  /* LF */
    U_LB_NEXT_LINE                    = 28,  /* NL */
    U_LB_NONSTARTER                   = 29,  /* NS */
    U_LB_NUMERIC                      = 30,  /* NU */
    U_LB_OPEN_PUNCTUATION             = 31,  /* OP */
    U_LB_POSTFIX_NUMERIC              = 32,  /* PO */
    U_LB_PREFIX_NUMERIC               = 33,  /* PR */
    U_LB_QUOTATION                    = 34,  /* QU */
    U_LB_REGIONAL_INDICATOR           = 35,  /* RI */
    U_LB_COMPLEX_CONTEXT              = 36,  /* SA */
    U_LB_SURROGATE                    = 37,  /* SG */
    U_LB_SPACE                        = 38,  /* SP */
    U_LB_BREAK_SYMBOLS                = 39,  /* SY */
    U_LB_WORD_JOINER                  = 40,  /* WJ */
    U_LB_ZWSPACE                      = 41,  /* ZW */
    U_LB_ZWJ                          = 42,  /* ZWJ */
    U_LB_COUNT = 43
} ULineBreak;

/** Numeric_Type values. */
typedef enum UNumericType {
    U_NT_NONE    = 0,  /* None */
    U_NT_DECIMAL = 1,  /* De */
    U_NT_DIGIT   = 2,  /* Di */
    U_NT_NUMERIC = 3,  /* Nu */
    U_NT_COUNT = 4
} UNumericType;

/** Hangul_Syllable_Type values. */
typedef enum UHangulSyllableType {
    U_HST_NOT_APPLICABLE = 0,  /* NA */
    U_HST_LEADING_JAMO   = 1,  /* L */
    U_HST_LV_SYLLABLE    = 2,  /* LV */
    U_HST_LVT_SYLLABLE   = 3,  /* LVT */
    U_HST_TRAILING_JAMO  = 4,  /* T */
    U_HST_VOWEL_JAMO     = 5,  /* V */
    U_HST_COUNT = 6
} UHangulSyllableType;

/** Grapheme_Cluster_Break values. */
typedef enum UGraphemeClusterBreak {
    U_GCB_OTHER              = 0,  /* XX */
    U_GCB_CONTROL            = 1,  /* CN */
    U_GCB_CR                 = 2,  /* CR */
    U_GCB_E_BASE             = 3,  /* EB */
    U_GCB_E_BASE_GAZ         = 4,  /* EBG */
    U_GCB_E_MODIFIER         = 5,  /* EM */
    U_GCB_EXTEND             = 6,  /* EX */
    U_GCB_GLUE_AFTER_ZWJ     = 7,  /* GAZ */
    U_GCB_L                  = 8,  /* L */
    U_GCB_LF                 = 9,  /* LF */
    U_GCB_LV                 = 10,  /* LV */
    U_GCB_LVT                = 11,  /* LVT */
    U_GCB_PREPEND            = 12,  /* PP */
    U_GCB_REGIONAL_INDICATOR = 13,  /* RI */
    U_GCB_SPACINGMARK        = 14,  /* SM */
    U_GCB_T                  = 15,  /* T */
    U_GCB_V                  = 16,  /* V */
    U_GCB_ZWJ                = 17,  /* ZWJ */
    U_GCB_COUNT = 18
} UGraphemeClusterBreak;

/** Sentence_Break values. */
typedef enum USentenceBreak {
    U_SB_OTHER     = 0,  /* XX */
    U_SB_ATERM     = 1,  /* AT */
    U_SB_CLOSE     = 2,  /* CL */
    U_SB_CR        = 3,  /* CR */
    U_SB_EXTEND    = 4,  /* EX */
    U_SB_FORMAT    = 5,  /* FO */
    U_SB_OLETTER   = 6,  /* LE */
    U_SB_LF        = 7,  /* LF */
    U_SB_LOWER     = 8,  /* LO */
    U_SB_NUMERIC   = 9,  /* NU */
    U_SB_SCONTINUE = 10,  /* SC */
    U_SB_SEP       = 11,  /* SE */
    U_SB_SP        = 12,  /* SP */
    U_SB_STERM     = 13,  /* ST */
    U_SB_UPPER     = 14,  /* UP */
    U_SB_COUNT = 15
} USentenceBreak;

/** Word_Break values. */
typedef enum UWordBreakValues {
    U_WB_OTHER              = 0,  /* XX */
    U_WB_CR                 = 1,  /* CR */
    U_WB_DOUBLE_QUOTE       = 2,  /* DQ */
    U_WB_E_BASE             = 3,  /* EB */
    U_WB_E_BASE_GAZ         = 4,  /* EBG */
    U_WB_E_MODIFIER         = 5,  /* EM */
    U_WB_EXTENDNUMLET       = 6,  /* EX */
    U_WB_EXTEND             = 7,  /* Extend */
    U_WB_FORMAT             = 8,  /* FO */
    U_WB_GLUE_AFTER_ZWJ     = 9,  /* GAZ */
    U_WB_HEBREW_LETTER      = 10,  /* HL */
    U_WB_KATAKANA           = 11,  /* KA */
    U_WB_ALETTER            = 12,  /* LE */
    U_WB_LF                 = 13,  /* LF */
    U_WB_MIDNUMLET          = 14,  /* MB */
    U_WB_MIDLETTER          = 15,  /* ML */
    U_WB_MIDNUM             = 16,  /* MN */
    U_WB_NEWLINE            = 17,  /* NL */
    U_WB_NUMERIC            = 18,  /* NU */
    U_WB_REGIONAL_INDICATOR = 19,  /* RI */
    U_WB_SINGLE_QUOTE       = 20,  /* SQ */
    U_WB_WSEGSPACE          = 21,  /* WSegSpace */
    U_WB_ZWJ                = 22,  /* ZWJ */
    U_WB_COUNT = 23
} UWordBreakValues;

/** Bidi_Paired_Bracket_Type values. */
typedef enum UBidiPairedBracketType {
    U_BPT_NONE  = 0,  /* n */
    U_BPT_CLOSE = 1,  /* c */
    U_BPT_OPEN  = 2,  /* o */
    U_BPT_COUNT = 3
} UBidiPairedBracketType;

/** Indic_Positional_Category values. */
typedef enum UIndicPositionalCategory {
    U_INPC_NA                       = 0,  /* NA */
    U_INPC_BOTTOM                   = 1,  /* Bottom */
    U_INPC_BOTTOM_AND_LEFT          = 2,  /* Bottom_And_Left */
    U_INPC_BOTTOM_AND_RIGHT         = 3,  /* Bottom_And_Right */
    U_INPC_LEFT                     = 4,  /* Left */
    U_INPC_LEFT_AND_RIGHT           = 5,  /* Left_And_Right */
    U_INPC_OVERSTRUCK               = 6,  /* Overstruck */
    U_INPC_RIGHT                    = 7,  /* Right */
    U_INPC_TOP                      = 8,  /* Top */
    U_INPC_TOP_AND_BOTTOM           = 9,  /* Top_And_Bottom */
    U_INPC_TOP_AND_BOTTOM_AND_LEFT  = 10,  /* Top_And_Bottom_And_Left */
    U_INPC_TOP_AND_BOTTOM_AND_RIGHT = 11,  /* Top_And_Bottom_And_Right */
    U_INPC_TOP_AND_LEFT             = 12,  /* Top_And_Left */
    U_INPC_TOP_AND_LEFT_AND_RIGHT   = 13,  /* Top_And_Left_And_Right */
    U_INPC_TOP_AND_RIGHT            = 14,  /* Top_And_Right */
    U_INPC_VISUAL_ORDER_LEFT        = 15,  /* Visual_Order_Left */
    U_INPC_COUNT = 16
} UIndicPositionalCategory;

/** Indic_Syllabic_Category values. */
typedef enum UIndicSyllabicCategory {
    U_INSC_OTHER                       = 0,  /* Other */
    U_INSC_AVAGRAHA                    = 1,  /* Avagraha */
    U_INSC_BINDU                       = 2,  /* Bindu */
    U_INSC_BRAHMI_JOINING_NUMBER       = 3,  /* Brahmi_Joining_Number */
    U_INSC_CANTILLATION_MARK           = 4,  /* Cantillation_Mark */
    U_INSC_CONSONANT                   = 5,  /* Consonant */
    U_INSC_CONSONANT_DEAD              = 6,  /* Consonant_Dead */
    U_INSC_CONSONANT_FINAL             = 7,  /* Consonant_Final */
    U_INSC_CONSONANT_HEAD_LETTER       = 8,  /* Consonant_Head_Letter */
    U_INSC_CONSONANT_INITIAL_POSTFIXED = 9,  /* Consonant_Initial_Postfixed */
    U_INSC_CONSONANT_KILLER            = 10,  /* Consonant_Killer */
    U_INSC_CONSONANT_MEDIAL            = 11,  /* Consonant_Medial */
    U_INSC_CONSONANT_PLACEHOLDER       = 12,  /* Consonant_Placeholder */
    U_INSC_CONSONANT_PRECEDING_REPHA   = 13,  /* Consonant_Preceding_Repha */
    U_INSC_CONSONANT_PREFIXED          = 14,  /* Consonant_Prefixed */
    U_INSC_CONSONANT_SUBJOINED         = 15,  /* Consonant_Subjoined */
    U_INSC_CONSONANT_SUCCEEDING_REPHA  = 16,  /* Consonant_Succeeding_Repha */
    U_INSC_CONSONANT_WITH_STACKER      = 17,  /* Consonant_With_Stacker */
    U_INSC_GEMINATION_MARK             = 18,  /* Gemination_Mark */
    U_INSC_INVISIBLE_STACKER           = 19,  /* Invisible_Stacker */
    U_INSC_JOINER                      = 20,  /* Joiner */
    U_INSC_MODIFYING_LETTER            = 21,  /* Modifying_Letter */
    U_INSC_NON_JOINER                  = 22,  /* Non_Joiner */
    U_INSC_NUKTA                       = 23,  /* Nukta */
    U_INSC_NUMBER                      = 24,  /* Number */
    U_INSC_NUMBER_JOINER               = 25,  /* Number_Joiner */
    U_INSC_PURE_KILLER                 = 26,  /* Pure_Killer */
    U_INSC_REGISTER_SHIFTER            = 27,  /* Register_Shifter */
    U_INSC_SYLLABLE_MODIFIER           = 28,  /* Syllable_Modifier */
    U_INSC_TONE_LETTER                 = 29,  /* Tone_Letter */
    U_INSC_TONE_MARK                   = 30,  /* Tone_Mark */
    U_INSC_VIRAMA                      = 31,  /* Virama */
    U_INSC_VISARGA                     = 32,  /* Visarga */
    U_INSC_VOWEL                       = 33,  /* Vowel */
    U_INSC_VOWEL_DEPENDENT             = 34,  /* Vowel_Dependent */
    U_INSC_VOWEL_INDEPENDENT           = 35,  /* Vowel_Independent */
    U_INSC_COUNT = 36
} UIndicSyllabicCategory;

/** Vertical_Orientation values. */
typedef enum UVerticalOrientation {
    U_VO_ROTATED             = 0,  /* R */
    U_VO_TRANSFORMED_ROTATED = 1,  /* Tr */
    U_VO_TRANSFORMED_UPRIGHT = 2,  /* Tu */
    U_VO_UPRIGHT             = 3,  /* U */
    U_VO_COUNT = 4
} UVerticalOrientation;
/** Block values: No_Block, then the blocks in code point order. */
typedef enum UBlockCode {
    UBLOCK_NO_BLOCK                                         = 0,
    UBLOCK_BASIC_LATIN                                      = 1,
    UBLOCK_LATIN_1_SUPPLEMENT                               = 2,
    UBLOCK_LATIN_EXTENDED_A                                 = 3,
    UBLOCK_LATIN_EXTENDED_B                                 = 4,
    UBLOCK_IPA_EXTENSIONS                                   = 5,
    UBLOCK_SPACING_MODIFIER_LETTERS                         = 6,
    UBLOCK_COMBINING_DIACRITICAL_MARKS                      = 7,
    UBLOCK_GREEK_AND_COPTIC                                 = 8,
    UBLOCK_CYRILLIC                                         = 9,
    UBLOCK_CYRILLIC_SUPPLEMENT                              = 10,
    UBLOCK_ARMENIAN                                         = 11,
    UBLOCK_HEBREW                                           = 12,
    UBLOCK_ARABIC                                           = 13,
    UBLOCK_SYRIAC                                           = 14,
    UBLOCK_ARABIC_SUPPLEMENT                                = 15,
    UBLOCK_THAANA                                           = 16,
    UBLOCK_NKO                                              = 17,
    UBLOCK_SAMARITAN                                        = 18,
    UBLOCK_MANDAIC                                          = 19,
    UBLOCK_SYRIAC_SUPPLEMENT                                = 20,
    UBLOCK_ARABIC_EXTENDED_B                                = 21,
    UBLOCK_ARABIC_EXTENDED_A                                = 22,
    UBLOCK_DEVANAGARI                                       = 23,
    UBLOCK_BENGALI                                          = 24,
    UBLOCK_GURMUKHI                                         = 25,
    UBLOCK_GUJARATI                                         = 26,
    UBLOCK_ORIYA                                            = 27,
    UBLOCK_TAMIL                                            = 28,
    UBLOCK_TELUGU                                           = 29,
    UBLOCK_KANNADA                                          = 30,
    UBLOCK_MALAYALAM                                        = 31,
    UBLOCK_SINHALA                                          = 32,
    UBLOCK_THAI                                             = 33,
    UBLOCK_LAO                                              = 34,
    UBLOCK_TIBETAN                                          = 35,
    UBLOCK_MYANMAR                                          = 36,
    UBLOCK_GEORGIAN                                         = 37,
    UBLOCK_HANGUL_JAMO                                      = 38,
    UBLOCK_ETHIOPIC                                         = 39,
    UBLOCK_ETHIOPIC_SUPPLEMENT                              = 40,
    UBLOCK_CHEROKEE                                         = 41,
    UBLOCK_UNIFIED_CANADIAN_ABORIGINAL_SYLLABICS            = 42,
    UBLOCK_OGHAM                                            = 43,
    UBLOCK_RUNIC                                            = 44,
    UBLOCK_TAGALOG                                          = 45,
    UBLOCK_HANUNOO                                          = 46,
    UBLOCK_BUHID                                            = 47,
    UBLOCK_TAGBANWA                                         = 48,
    UBLOCK_KHMER                                            = 49,
    UBLOCK_MONGOLIAN                                        = 50,
    UBLOCK_UNIFIED_CANADIAN_ABORIGINAL_SYLLABICS_EXTENDED   = 51,
    UBLOCK_LIMBU                                            = 52,
    UBLOCK_TAI_LE                                           = 53,
    UBLOCK_NEW_TAI_LUE                                      = 54,
    UBLOCK_KHMER_SYMBOLS                                    = 55,
    UBLOCK_BUGINESE                                         = 56,
    UBLOCK_TAI_THAM                                         = 57,
    UBLOCK_COMBINING_DIACRITICAL_MARKS_EXTENDED             = 58,
    UBLOCK_BALINESE                                         = 59,
    UBLOCK_SUNDANESE                                        = 60,
    UBLOCK_BATAK                                            = 61,
    UBLOCK_LEPCHA                                           = 62,
    UBLOCK_OL_CHIKI                                         = 63,
    UBLOCK_CYRILLIC_EXTENDED_C                              = 64,
    UBLOCK_GEORGIAN_EXTENDED                                = 65,
    UBLOCK_SUNDANESE_SUPPLEMENT                             = 66,
    UBLOCK_VEDIC_EXTENSIONS                                 = 67,
    UBLOCK_PHONETIC_EXTENSIONS                              = 68,
    UBLOCK_PHONETIC_EXTENSIONS_SUPPLEMENT                   = 69,
    UBLOCK_COMBINING_DIACRITICAL_MARKS_SUPPLEMENT           = 70,
    UBLOCK_LATIN_EXTENDED_ADDITIONAL                        = 71,
    UBLOCK_GREEK_EXTENDED                                   = 72,
    UBLOCK_GENERAL_PUNCTUATION                              = 73,
    UBLOCK_SUPERSCRIPTS_AND_SUBSCRIPTS                      = 74,
    UBLOCK_CURRENCY_SYMBOLS                                 = 75,
    UBLOCK_COMBINING_DIACRITICAL_MARKS_FOR_SYMBOLS          = 76,
    UBLOCK_LETTERLIKE_SYMBOLS                               = 77,
    UBLOCK_NUMBER_FORMS                                     = 78,
    UBLOCK_ARROWS                                           = 79,
    UBLOCK_MATHEMATICAL_OPERATORS                           = 80,
    UBLOCK_MISCELLANEOUS_TECHNICAL                          = 81,
    UBLOCK_CONTROL_PICTURES                                 = 82,
    UBLOCK_OPTICAL_CHARACTER_RECOGNITION                    = 83,
    UBLOCK_ENCLOSED_ALPHANUMERICS                           = 84,
    UBLOCK_BOX_DRAWING                                      = 85,
    UBLOCK_BLOCK_ELEMENTS                                   = 86,
    UBLOCK_GEOMETRIC_SHAPES                                 = 87,
    UBLOCK_MISCELLANEOUS_SYMBOLS                            = 88,
    UBLOCK_DINGBATS                                         = 89,
    UBLOCK_MISCELLANEOUS_MATHEMATICAL_SYMBOLS_A             = 90,
    UBLOCK_SUPPLEMENTAL_ARROWS_A                            = 91,
    UBLOCK_BRAILLE_PATTERNS                                 = 92,
    UBLOCK_SUPPLEMENTAL_ARROWS_B                            = 93,
    UBLOCK_MISCELLANEOUS_MATHEMATICAL_SYMBOLS_B             = 94,
    UBLOCK_SUPPLEMENTAL_MATHEMATICAL_OPERATORS              = 95,
    UBLOCK_MISCELLANEOUS_SYMBOLS_AND_ARROWS                 = 96,
    UBLOCK_GLAGOLITIC                                       = 97,
    UBLOCK_LATIN_EXTENDED_C                                 = 98,
    UBLOCK_COPTIC                                           = 99,
    UBLOCK_GEORGIAN_SUPPLEMENT                              = 100,
    UBLOCK_TIFINAGH                                         = 101,
    UBLOCK_ETHIOPIC_EXTENDED                                = 102,
    UBLOCK_CYRILLIC_EXTENDED_A                              = 103,
    UBLOCK_SUPPLEMENTAL_PUNCTUATION                         = 104,
    UBLOCK_CJK_RADICALS_SUPPLEMENT                          = 105,
    UBLOCK_KANGXI_RADICALS                                  = 106,
    UBLOCK_IDEOGRAPHIC_DESCRIPTION_CHARACTERS               = 107,
    UBLOCK_CJK_SYMBOLS_AND_PUNCTUATION                      = 108,
    UBLOCK_HIRAGANA                                         = 109,
    UBLOCK_KATAKANA                                         = 110,
    UBLOCK_BOPOMOFO                                         = 111,
    UBLOCK_HANGUL_COMPATIBILITY_JAMO                        = 112,
    UBLOCK_KANBUN                                           = 113,
    UBLOCK_BOPOMOFO_EXTENDED                                = 114,
    UBLOCK_CJK_STROKES                                      = 115,
    UBLOCK_KATAKANA_PHONETIC_EXTENSIONS                     = 116,
    UBLOCK_ENCLOSED_CJK_LETTERS_AND_MONTHS                  = 117,
    UBLOCK_CJK_COMPATIBILITY                                = 118,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_A               = 119,
    UBLOCK_YIJING_HEXAGRAM_SYMBOLS                          = 120,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS                           = 121,
    UBLOCK_YI_SYLLABLES                                     = 122,
    UBLOCK_YI_RADICALS                                      = 123,
    UBLOCK_LISU                                             = 124,
    UBLOCK_VAI                                              = 125,
    UBLOCK_CYRILLIC_EXTENDED_B                              = 126,
    UBLOCK_BAMUM                                            = 127,
    UBLOCK_MODIFIER_TONE_LETTERS                            = 128,
    UBLOCK_LATIN_EXTENDED_D                                 = 129,
    UBLOCK_SYLOTI_NAGRI                                     = 130,
    UBLOCK_COMMON_INDIC_NUMBER_FORMS                        = 131,
    UBLOCK_PHAGS_PA                                         = 132,
    UBLOCK_SAURASHTRA                                       = 133,
    UBLOCK_DEVANAGARI_EXTENDED                              = 134,
    UBLOCK_KAYAH_LI                                         = 135,
    UBLOCK_REJANG                                           = 136,
    UBLOCK_HANGUL_JAMO_EXTENDED_A                           = 137,
    UBLOCK_JAVANESE                                         = 138,
    UBLOCK_MYANMAR_EXTENDED_B                               = 139,
    UBLOCK_CHAM                                             = 140,
    UBLOCK_MYANMAR_EXTENDED_A                               = 141,
    UBLOCK_TAI_VIET                                         = 142,
    UBLOCK_MEETEI_MAYEK_EXTENSIONS                          = 143,
    UBLOCK_ETHIOPIC_EXTENDED_A                              = 144,
    UBLOCK_LATIN_EXTENDED_E                                 = 145,
    UBLOCK_CHEROKEE_SUPPLEMENT                              = 146,
    UBLOCK_MEETEI_MAYEK                                     = 147,
    UBLOCK_HANGUL_SYLLABLES                                 = 148,
    UBLOCK_HANGUL_JAMO_EXTENDED_B                           = 149,
    UBLOCK_HIGH_SURROGATES                                  = 150,
    UBLOCK_HIGH_PRIVATE_USE_SURROGATES                      = 151,
    UBLOCK_LOW_SURROGATES                                   = 152,
    UBLOCK_PRIVATE_USE_AREA                                 = 153,
    UBLOCK_CJK_COMPATIBILITY_IDEOGRAPHS                     = 154,
    UBLOCK_ALPHABETIC_PRESENTATION_FORMS                    = 155,
    UBLOCK_ARABIC_PRESENTATION_FORMS_A                      = 156,
    UBLOCK_VARIATION_SELECTORS                              = 157,
    UBLOCK_VERTICAL_FORMS                                   = 158,
    UBLOCK_COMBINING_HALF_MARKS                             = 159,
    UBLOCK_CJK_COMPATIBILITY_FORMS                          = 160,
    UBLOCK_SMALL_FORM_VARIANTS                              = 161,
    UBLOCK_ARABIC_PRESENTATION_FORMS_B                      = 162,
    UBLOCK_HALFWIDTH_AND_FULLWIDTH_FORMS                    = 163,
    UBLOCK_SPECIALS                                         = 164,
    UBLOCK_LINEAR_B_SYLLABARY                               = 165,
    UBLOCK_LINEAR_B_IDEOGRAMS                               = 166,
    UBLOCK_AEGEAN_NUMBERS                                   = 167,
    UBLOCK_ANCIENT_GREEK_NUMBERS                            = 168,
    UBLOCK_ANCIENT_SYMBOLS                                  = 169,
    UBLOCK_PHAISTOS_DISC                                    = 170,
    UBLOCK_LYCIAN                                           = 171,
    UBLOCK_CARIAN                                           = 172,
    UBLOCK_COPTIC_EPACT_NUMBERS                             = 173,
    UBLOCK_OLD_ITALIC                                       = 174,
    UBLOCK_GOTHIC                                           = 175,
    UBLOCK_OLD_PERMIC                                       = 176,
    UBLOCK_UGARITIC                                         = 177,
    UBLOCK_OLD_PERSIAN                                      = 178,
    UBLOCK_DESERET                                          = 179,
    UBLOCK_SHAVIAN                                          = 180,
    UBLOCK_OSMANYA                                          = 181,
    UBLOCK_OSAGE                                            = 182,
    UBLOCK_ELBASAN                                          = 183,
    UBLOCK_CAUCASIAN_ALBANIAN                               = 184,
    UBLOCK_VITHKUQI                                         = 185,
    UBLOCK_LINEAR_A                                         = 186,
    UBLOCK_LATIN_EXTENDED_F                                 = 187,
    UBLOCK_CYPRIOT_SYLLABARY                                = 188,
    UBLOCK_IMPERIAL_ARAMAIC                                 = 189,
    UBLOCK_PALMYRENE                                        = 190,
    UBLOCK_NABATAEAN                                        = 191,
    UBLOCK_HATRAN                                           = 192,
    UBLOCK_PHOENICIAN                                       = 193,
    UBLOCK_LYDIAN                                           = 194,
    UBLOCK_MEROITIC_HIEROGLYPHS                             = 195,
    UBLOCK_MEROITIC_CURSIVE                                 = 196,
    UBLOCK_KHAROSHTHI                                       = 197,
    UBLOCK_OLD_SOUTH_ARABIAN                                = 198,
    UBLOCK_OLD_NORTH_ARABIAN                                = 199,
    UBLOCK_MANICHAEAN                                       = 200,
    UBLOCK_AVESTAN                                          = 201,
    UBLOCK_INSCRIPTIONAL_PARTHIAN                           = 202,
    UBLOCK_INSCRIPTIONAL_PAHLAVI                            = 203,
    UBLOCK_PSALTER_PAHLAVI                                  = 204,
    UBLOCK_OLD_TURKIC                                       = 205,
    UBLOCK_OLD_HUNGARIAN                                    = 206,
    UBLOCK_HANIFI_ROHINGYA                                  = 207,
    UBLOCK_RUMI_NUMERAL_SYMBOLS                             = 208,
    UBLOCK_YEZIDI                                           = 209,
    UBLOCK_ARABIC_EXTENDED_C                                = 210,
    UBLOCK_OLD_SOGDIAN                                      = 211,
    UBLOCK_SOGDIAN                                          = 212,
    UBLOCK_OLD_UYGHUR                                       = 213,
    UBLOCK_CHORASMIAN                                       = 214,
    UBLOCK_ELYMAIC                                          = 215,
    UBLOCK_BRAHMI                                           = 216,
    UBLOCK_KAITHI                                           = 217,
    UBLOCK_SORA_SOMPENG                                     = 218,
    UBLOCK_CHAKMA                                           = 219,
    UBLOCK_MAHAJANI                                         = 220,
    UBLOCK_SHARADA                                          = 221,
    UBLOCK_SINHALA_ARCHAIC_NUMBERS                          = 222,
    UBLOCK_KHOJKI                                           = 223,
    UBLOCK_MULTANI                                          = 224,
    UBLOCK_KHUDAWADI                                        = 225,
    UBLOCK_GRANTHA                                          = 226,
    UBLOCK_NEWA                                             = 227,
    UBLOCK_TIRHUTA                                          = 228,
    UBLOCK_SIDDHAM                                          = 229,
    UBLOCK_MODI                                             = 230,
    UBLOCK_MONGOLIAN_SUPPLEMENT                             = 231,
    UBLOCK_TAKRI                                            = 232,
    UBLOCK_AHOM                                             = 233,
    UBLOCK_DOGRA                                            = 234,
    UBLOCK_WARANG_CITI                                      = 235,
    UBLOCK_DIVES_AKURU                                      = 236,
    UBLOCK_NANDINAGARI                                      = 237,
    UBLOCK_ZANABAZAR_SQUARE                                 = 238,
    UBLOCK_SOYOMBO                                          = 239,
    UBLOCK_UNIFIED_CANADIAN_ABORIGINAL_SYLLABICS_EXTENDED_A = 240,
    UBLOCK_PAU_CIN_HAU                                      = 241,
    UBLOCK_DEVANAGARI_EXTENDED_A                            = 242,
    UBLOCK_BHAIKSUKI                                        = 243,
    UBLOCK_MARCHEN                                          = 244,
    UBLOCK_MASARAM_GONDI                                    = 245,
    UBLOCK_GUNJALA_GONDI                                    = 246,
    UBLOCK_MAKASAR                                          = 247,
    UBLOCK_KAWI                                             = 248,
    UBLOCK_LISU_SUPPLEMENT                                  = 249,
    UBLOCK_TAMIL_SUPPLEMENT                                 = 250,
    UBLOCK_CUNEIFORM                                        = 251,
    UBLOCK_CUNEIFORM_NUMBERS_AND_PUNCTUATION                = 252,
    UBLOCK_EARLY_DYNASTIC_CUNEIFORM                         = 253,
    UBLOCK_CYPRO_MINOAN                                     = 254,
    UBLOCK_EGYPTIAN_HIEROGLYPHS                             = 255,
    UBLOCK_EGYPTIAN_HIEROGLYPH_FORMAT_CONTROLS              = 256,
    UBLOCK_ANATOLIAN_HIEROGLYPHS                            = 257,
    UBLOCK_BAMUM_SUPPLEMENT                                 = 258,
    UBLOCK_MRO                                              = 259,
    UBLOCK_TANGSA                                           = 260,
    UBLOCK_BASSA_VAH                                        = 261,
    UBLOCK_PAHAWH_HMONG                                     = 262,
    UBLOCK_MEDEFAIDRIN                                      = 263,
    UBLOCK_MIAO                                             = 264,
    UBLOCK_IDEOGRAPHIC_SYMBOLS_AND_PUNCTUATION              = 265,
    UBLOCK_TANGUT                                           = 266,
    UBLOCK_TANGUT_COMPONENTS                                = 267,
    UBLOCK_KHITAN_SMALL_SCRIPT                              = 268,
    UBLOCK_TANGUT_SUPPLEMENT                                = 269,
    UBLOCK_KANA_EXTENDED_B                                  = 270,
    UBLOCK_KANA_SUPPLEMENT                                  = 271,
    UBLOCK_KANA_EXTENDED_A                                  = 272,
    UBLOCK_SMALL_KANA_EXTENSION                             = 273,
    UBLOCK_NUSHU                                            = 274,
    UBLOCK_DUPLOYAN                                         = 275,
    UBLOCK_SHORTHAND_FORMAT_CONTROLS                        = 276,
    UBLOCK_ZNAMENNY_MUSICAL_NOTATION                        = 277,
    UBLOCK_BYZANTINE_MUSICAL_SYMBOLS                        = 278,
    UBLOCK_MUSICAL_SYMBOLS                                  = 279,
    UBLOCK_ANCIENT_GREEK_MUSICAL_NOTATION                   = 280,
    UBLOCK_KAKTOVIK_NUMERALS                                = 281,
    UBLOCK_MAYAN_NUMERALS                                   = 282,
    UBLOCK_TAI_XUAN_JING_SYMBOLS                            = 283,
    UBLOCK_COUNTING_ROD_NUMERALS                            = 284,
    UBLOCK_MATHEMATICAL_ALPHANUMERIC_SYMBOLS                = 285,
    UBLOCK_SUTTON_SIGNWRITING                               = 286,
    UBLOCK_LATIN_EXTENDED_G                                 = 287,
    UBLOCK_GLAGOLITIC_SUPPLEMENT                            = 288,
    UBLOCK_CYRILLIC_EXTENDED_D                              = 289,
    UBLOCK_NYIAKENG_PUACHUE_HMONG                           = 290,
    UBLOCK_TOTO                                             = 291,
    UBLOCK_WANCHO                                           = 292,
    UBLOCK_NAG_MUNDARI                                      = 293,
    UBLOCK_ETHIOPIC_EXTENDED_B                              = 294,
    UBLOCK_MENDE_KIKAKUI                                    = 295,
    UBLOCK_ADLAM                                            = 296,
    UBLOCK_INDIC_SIYAQ_NUMBERS                              = 297,
    UBLOCK_OTTOMAN_SIYAQ_NUMBERS                            = 298,
    UBLOCK_ARABIC_MATHEMATICAL_ALPHABETIC_SYMBOLS           = 299,
    UBLOCK_MAHJONG_TILES                                    = 300,
    UBLOCK_DOMINO_TILES                                     = 301,
    UBLOCK_PLAYING_CARDS                                    = 302,
    UBLOCK_ENCLOSED_ALPHANUMERIC_SUPPLEMENT                 = 303,
    UBLOCK_ENCLOSED_IDEOGRAPHIC_SUPPLEMENT                  = 304,
    UBLOCK_MISCELLANEOUS_SYMBOLS_AND_PICTOGRAPHS            = 305,
    UBLOCK_EMOTICONS                                        = 306,
    UBLOCK_ORNAMENTAL_DINGBATS                              = 307,
    UBLOCK_TRANSPORT_AND_MAP_SYMBOLS                        = 308,
    UBLOCK_ALCHEMICAL_SYMBOLS                               = 309,
    UBLOCK_GEOMETRIC_SHAPES_EXTENDED                        = 310,
    UBLOCK_SUPPLEMENTAL_ARROWS_C                            = 311,
    UBLOCK_SUPPLEMENTAL_SYMBOLS_AND_PICTOGRAPHS             = 312,
    UBLOCK_CHESS_SYMBOLS                                    = 313,
    UBLOCK_SYMBOLS_AND_PICTOGRAPHS_EXTENDED_A               = 314,
    UBLOCK_SYMBOLS_FOR_LEGACY_COMPUTING                     = 315,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_B               = 316,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_C               = 317,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_D               = 318,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_E               = 319,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_F               = 320,
    UBLOCK_CJK_COMPATIBILITY_IDEOGRAPHS_SUPPLEMENT          = 321,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_G               = 322,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_H               = 323,
    UBLOCK_TAGS                                             = 324,
    UBLOCK_VARIATION_SELECTORS_SUPPLEMENT                   = 325,
    UBLOCK_SUPPLEMENTARY_PRIVATE_USE_AREA_A                 = 326,
    UBLOCK_SUPPLEMENTARY_PRIVATE_USE_AREA_B                 = 327,
    UBLOCK_COUNT = 328,
    UBLOCK_INVALID_CODE = -1
} UBlockCode;
/** Callback of u_enumCharTypes: [start, limit) all have the category type; FALSE stops. */
typedef UBool UCharEnumTypeRange(const void* context, UChar32 start, UChar32 limit,
                                 UCharCategory type);

/**
 * Callback of the property range enumerations: the code points [start, limit) all have
 * value (for the value enumerations: all match the value asked for). FALSE stops.
 */
typedef UBool UPropertyRangeFn(const void* context, UChar32 start, UChar32 limit, int32_t value);

/* -- categories, classes and enumerated properties ------------------------------------------ */

/** The general category (UCharCategory) of c. */
ORV_CAPI int8_t u_charType(UChar32 c);
/** Calls enumRange for the maximal ranges of equal general category, 0 to 0x10FFFF. */
ORV_CAPI void u_enumCharTypes(UCharEnumTypeRange* enumRange, const void* context);
/** The Canonical_Combining_Class of c (0..254). */
ORV_CAPI uint8_t u_getCombiningClass(UChar32 c);
/** The Bidi_Class of c. */
ORV_CAPI UCharDirection u_charDirection(UChar32 c);
/** The Block of c (UBLOCK_NO_BLOCK outside every block). */
ORV_CAPI UBlockCode ublock_getCode(UChar32 c);

/** Whether c has a binary property; FALSE for a property that is not binary. */
ORV_CAPI UBool u_hasBinaryProperty(UChar32 c, UProperty which);
/**
 * The value of a binary (0/1), enumerated or mask property (General_Category_Mask gives
 * U_MASK(category)); 0 for any other property.
 */
ORV_CAPI int32_t u_getIntPropertyValue(UChar32 c, UProperty which);
/** The smallest value of a property (0; 0 for unknown properties too). */
ORV_CAPI int32_t u_getIntPropertyMinValue(UProperty which);
/** The largest value a property takes in these tables (1 for binary, -1 for unknown). */
ORV_CAPI int32_t u_getIntPropertyMaxValue(UProperty which);

/* -- property and value names ----------------------------------------------------------------- */

/**
 * The property named alias (a short, long or other name from PropertyAliases.txt), matched
 * loosely: case, spaces, '-' and '_' are ignored, and a leading "is" may be left out.
 * UCHAR_INVALID_CODE when there is none.
 */
ORV_CAPI UProperty u_getPropertyEnum(const char* alias);
/** A name of a property (NULL when it has no name of that choice). */
ORV_CAPI const char* u_getPropertyName(UProperty property, UPropertyNameChoice nameChoice);
/**
 * The value of property that alias names (loosely, as above); numbers are names too for the
 * combining classes ("230"). UCHAR_INVALID_CODE (-1) when none matches.
 */
ORV_CAPI int32_t u_getPropertyValueEnum(UProperty property, const char* alias);
/** A name of a value of a property (NULL when there is none of that choice). */
ORV_CAPI const char* u_getPropertyValueName(UProperty property, int32_t value,
                                            UPropertyNameChoice nameChoice);

/* -- range enumeration (what building a set from a property needs) ---------------------------- */

/**
 * Calls fn for the maximal ranges of code points with equal value, in order, from 0 to
 * 0x10FFFF, for a binary, enumerated or mask property, or for UCHAR_AGE (value: major << 8 |
 * minor, 0 when unassigned). Any other property is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI void uprv_enumPropertyRanges(UProperty which, UPropertyRangeFn* fn, const void* context,
                                      UErrorCode* status);
/**
 * Calls fn for the maximal ranges of code points that match value: equal to it for binary and
 * enumerated properties; in the mask for General_Category_Mask; having the script in their
 * Script_Extensions for UCHAR_SCRIPT_EXTENSIONS; assigned in that version or earlier for
 * UCHAR_AGE (value as above). fn receives the value asked for.
 */
ORV_CAPI void uprv_enumPropertyValueRanges(UProperty which, int32_t value, UPropertyRangeFn* fn,
                                           const void* context, UErrorCode* status);
/** Calls fn for the maximal ranges of code points whose numeric value equals value. */
ORV_CAPI void uprv_enumNumericValueRanges(double value, UPropertyRangeFn* fn, const void* context,
                                          UErrorCode* status);

/* -- predicates ------------------------------------------------------------------------------ */

/** General category L (a letter). */
ORV_CAPI UBool u_isalpha(UChar32 c);
/** General category Nd (a decimal digit). */
ORV_CAPI UBool u_isdigit(UChar32 c);
/** Nd or Hex_Digit (ASCII and fullwidth a-f, A-F). */
ORV_CAPI UBool u_isxdigit(UChar32 c);
/** u_isalpha or u_isdigit. */
ORV_CAPI UBool u_isalnum(UChar32 c);
/** General category P. */
ORV_CAPI UBool u_ispunct(UChar32 c);
/** Visible: not White_Space and not of category Cc, Cs or Cn. */
ORV_CAPI UBool u_isgraph(UChar32 c);
/** u_isgraph or u_isblank, and not Cc. */
ORV_CAPI UBool u_isprint(UChar32 c);
/** Horizontal space: category Zs or TAB. */
ORV_CAPI UBool u_isblank(UChar32 c);
/** Category Cc. */
ORV_CAPI UBool u_iscntrl(UChar32 c);
/** White_Space, or one of the information separators U+001C..U+001F. */
ORV_CAPI UBool u_isspace(UChar32 c);
/** Java's white space: Z without the no-break spaces U+00A0, U+2007, U+202F, plus U+0009..U+000D
    and U+001C..U+001F. */
ORV_CAPI UBool u_isWhitespace(UChar32 c);
/** The White_Space property. */
ORV_CAPI UBool u_isUWhiteSpace(UChar32 c);
/** May start an identifier: L or Nl. */
ORV_CAPI UBool u_isIDStart(UChar32 c);
/** May continue an identifier: L, Nl, Mn, Mc, Nd, Pc, or u_isIDIgnorable. */
ORV_CAPI UBool u_isIDPart(UChar32 c);
/** Ignorable in identifiers: U+0000..U+0008, U+000E..U+001B, U+007F..U+009F and category Cf. */
ORV_CAPI UBool u_isIDIgnorable(UChar32 c);
/** May start a Java identifier: L, Nl, Sc or Pc. */
ORV_CAPI UBool u_isJavaIDStart(UChar32 c);
/** May continue a Java identifier: L, Sc, Pc, Nd, Nl, Mc, Mn, or u_isIDIgnorable. */
ORV_CAPI UBool u_isJavaIDPart(UChar32 c);
/** Category Lu. */
ORV_CAPI UBool u_isupper(UChar32 c);
/** Category Ll. */
ORV_CAPI UBool u_islower(UChar32 c);
/** Category Lt. */
ORV_CAPI UBool u_istitle(UChar32 c);
/** Assigned: any category but Cn. */
ORV_CAPI UBool u_isdefined(UChar32 c);
/** Can carry combining marks: categories L, N, Mc and Me. */
ORV_CAPI UBool u_isbase(UChar32 c);
/** The Bidi_Mirrored property. */
ORV_CAPI UBool u_isMirrored(UChar32 c);
/** The Alphabetic property. */
ORV_CAPI UBool u_isUAlphabetic(UChar32 c);
/** The Lowercase property. */
ORV_CAPI UBool u_isULowercase(UChar32 c);
/** The Uppercase property. */
ORV_CAPI UBool u_isUUppercase(UChar32 c);

/* -- digits and numbers ---------------------------------------------------------------------- */

/** The decimal digit value of c (Numeric_Type Decimal: 0..9), or -1. */
ORV_CAPI int32_t u_charDigitValue(UChar32 c);
/**
 * The value of c as a digit in radix 2..36: a decimal digit, or an ASCII or fullwidth Latin
 * letter counting 10 for a/A upwards. -1 when c is no digit below radix or radix is out of range.
 */
ORV_CAPI int32_t u_digit(UChar32 c, int8_t radix);
/** The lower-case ASCII character for digit in radix (2..36); 0 when either is out of range. */
ORV_CAPI UChar32 u_forDigit(int32_t digit, int8_t radix);
/** The Numeric_Value of c (including Unihan values), or U_NO_NUMERIC_VALUE. */
ORV_CAPI double u_getNumericValue(UChar32 c);

/* -- bidi, age, version ---------------------------------------------------------------------- */

/** The Bidi_Mirroring_Glyph of c, or c itself when it has none. */
ORV_CAPI UChar32 u_charMirror(UChar32 c);
/** The Bidi_Paired_Bracket of c, or c itself when it is no paired bracket. */
ORV_CAPI UChar32 u_getBidiPairedBracket(UChar32 c);
/** The Unicode version in which c was assigned; all zero for unassigned code points. */
ORV_CAPI void u_charAge(UChar32 c, UVersionInfo versionArray);
/** The Unicode version of the property data. */
ORV_CAPI void u_getUnicodeVersion(UVersionInfo versionArray);

/* -- character names ------------------------------------------------------------------------- */

/**
 * Writes the name of code point (nameChoice) into buffer, with the library's output buffer
 * rules, and returns its length. A code point without a name of that choice gives the empty
 * string. Names are ASCII.
 */
ORV_CAPI int32_t u_charName(UChar32 code, UCharNameChoice nameChoice, char* buffer,
                            int32_t bufferLength, UErrorCode* pErrorCode);
/**
 * The code point named name, matched ignoring ASCII case. U_UNICODE_CHAR_NAME finds Unicode
 * names (algorithmic ones included), U_CHAR_NAME_ALIAS name aliases, U_EXTENDED_CHAR_NAME all of
 * these and the labels "<control-0009>" that u_charName gives (a label only for the code point
 * it describes). Without a match: -1 and U_ERR_INVALID_CHAR.
 */
ORV_CAPI UChar32 u_charFromName(UCharNameChoice nameChoice, const char* name,
                                UErrorCode* pErrorCode);

#include "usetadder.h"

/** The length of the longest name of any choice (0 if names were unavailable). */
ORV_CAPI int32_t uprv_getMaxCharNameLength(void);
/** Adds every character that occurs in a name of any choice to the set. */
ORV_CAPI void uprv_getCharNameCharacters(const USetAdder* sa);

#endif
