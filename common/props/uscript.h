// Scripts: the Script and Script_Extensions properties, script codes and their names, and the
// scripts a locale is written in.
//
// Script codes: Common 0, Inherited 1, then the scripts of PropertyValueAliases.txt in order of
// their ISO 15924 code, with Unknown (Zzzz) fixed at 103, the code that collation reordering
// uses for "all other scripts". New scripts are appended; numbers never change.
#ifndef USCRIPT_H
#define USCRIPT_H

#include "utypes.h"

typedef enum UScriptCode {
    USCRIPT_INVALID_CODE = -1,
    USCRIPT_COMMON                 = 0,  /* Zyyy */
    USCRIPT_INHERITED              = 1,  /* Zinh */
    USCRIPT_ADLAM                  = 2,  /* Adlm */
    USCRIPT_CAUCASIAN_ALBANIAN     = 3,  /* Aghb */
    USCRIPT_AHOM                   = 4,  /* Ahom */
    USCRIPT_ARABIC                 = 5,  /* Arab */
    USCRIPT_IMPERIAL_ARAMAIC       = 6,  /* Armi */
    USCRIPT_ARMENIAN               = 7,  /* Armn */
    USCRIPT_AVESTAN                = 8,  /* Avst */
    USCRIPT_BALINESE               = 9,  /* Bali */
    USCRIPT_BAMUM                  = 10,  /* Bamu */
    USCRIPT_BASSA_VAH              = 11,  /* Bass */
    USCRIPT_BATAK                  = 12,  /* Batk */
    USCRIPT_BENGALI                = 13,  /* Beng */
    USCRIPT_BHAIKSUKI              = 14,  /* Bhks */
    USCRIPT_BOPOMOFO               = 15,  /* Bopo */
    USCRIPT_BRAHMI                 = 16,  /* Brah */
    USCRIPT_BRAILLE                = 17,  /* Brai */
    USCRIPT_BUGINESE               = 18,  /* Bugi */
    USCRIPT_BUHID                  = 19,  /* Buhd */
    USCRIPT_CHAKMA                 = 20,  /* Cakm */
    USCRIPT_CANADIAN_ABORIGINAL    = 21,  /* Cans */
    USCRIPT_CARIAN                 = 22,  /* Cari */
    USCRIPT_CHAM                   = 23,  /* Cham */
    USCRIPT_CHEROKEE               = 24,  /* Cher */
    USCRIPT_CHORASMIAN             = 25,  /* Chrs */
    USCRIPT_COPTIC                 = 26,  /* Copt */
    USCRIPT_CYPRO_MINOAN           = 27,  /* Cpmn */
    USCRIPT_CYPRIOT                = 28,  /* Cprt */
    USCRIPT_CYRILLIC               = 29,  /* Cyrl */
    USCRIPT_DEVANAGARI             = 30,  /* Deva */
    USCRIPT_DIVES_AKURU            = 31,  /* Diak */
    USCRIPT_DOGRA                  = 32,  /* Dogr */
    USCRIPT_DESERET                = 33,  /* Dsrt */
    USCRIPT_DUPLOYAN               = 34,  /* Dupl */
    USCRIPT_EGYPTIAN_HIEROGLYPHS   = 35,  /* Egyp */
    USCRIPT_ELBASAN                = 36,  /* Elba */
    USCRIPT_ELYMAIC                = 37,  /* Elym */
    USCRIPT_ETHIOPIC               = 38,  /* Ethi */
    USCRIPT_GEORGIAN               = 39,  /* Geor */
    USCRIPT_GLAGOLITIC             = 40,  /* Glag */
    USCRIPT_GUNJALA_GONDI          = 41,  /* Gong */
    USCRIPT_MASARAM_GONDI          = 42,  /* Gonm */
    USCRIPT_GOTHIC                 = 43,  /* Goth */
    USCRIPT_GRANTHA                = 44,  /* Gran */
    USCRIPT_GREEK                  = 45,  /* Grek */
    USCRIPT_GUJARATI               = 46,  /* Gujr */
    USCRIPT_GURMUKHI               = 47,  /* Guru */
    USCRIPT_HANGUL                 = 48,  /* Hang */
    USCRIPT_HAN                    = 49,  /* Hani */
    USCRIPT_HANUNOO                = 50,  /* Hano */
    USCRIPT_HATRAN                 = 51,  /* Hatr */
    USCRIPT_HEBREW                 = 52,  /* Hebr */
    USCRIPT_HIRAGANA               = 53,  /* Hira */
    USCRIPT_ANATOLIAN_HIEROGLYPHS  = 54,  /* Hluw */
    USCRIPT_PAHAWH_HMONG           = 55,  /* Hmng */
    USCRIPT_NYIAKENG_PUACHUE_HMONG = 56,  /* Hmnp */
    USCRIPT_KATAKANA_OR_HIRAGANA   = 57,  /* Hrkt */
    USCRIPT_OLD_HUNGARIAN          = 58,  /* Hung */
    USCRIPT_OLD_ITALIC             = 59,  /* Ital */
    USCRIPT_JAVANESE               = 60,  /* Java */
    USCRIPT_KAYAH_LI               = 61,  /* Kali */
    USCRIPT_KATAKANA               = 62,  /* Kana */
    USCRIPT_KAWI                   = 63,  /* Kawi */
    USCRIPT_KHAROSHTHI             = 64,  /* Khar */
    USCRIPT_KHMER                  = 65,  /* Khmr */
    USCRIPT_KHOJKI                 = 66,  /* Khoj */
    USCRIPT_KHITAN_SMALL_SCRIPT    = 67,  /* Kits */
    USCRIPT_KANNADA                = 68,  /* Knda */
    USCRIPT_KAITHI                 = 69,  /* Kthi */
    USCRIPT_TAI_THAM               = 70,  /* Lana */
    USCRIPT_LAO                    = 71,  /* Laoo */
    USCRIPT_LATIN                  = 72,  /* Latn */
    USCRIPT_LEPCHA                 = 73,  /* Lepc */
    USCRIPT_LIMBU                  = 74,  /* Limb */
    USCRIPT_LINEAR_A               = 75,  /* Lina */
    USCRIPT_LINEAR_B               = 76,  /* Linb */
    USCRIPT_LISU                   = 77,  /* Lisu */
    USCRIPT_LYCIAN                 = 78,  /* Lyci */
    USCRIPT_LYDIAN                 = 79,  /* Lydi */
    USCRIPT_MAHAJANI               = 80,  /* Mahj */
    USCRIPT_MAKASAR                = 81,  /* Maka */
    USCRIPT_MANDAIC                = 82,  /* Mand */
    USCRIPT_MANICHAEAN             = 83,  /* Mani */
    USCRIPT_MARCHEN                = 84,  /* Marc */
    USCRIPT_MEDEFAIDRIN            = 85,  /* Medf */
    USCRIPT_MENDE_KIKAKUI          = 86,  /* Mend */
    USCRIPT_MEROITIC_CURSIVE       = 87,  /* Merc */
    USCRIPT_MEROITIC_HIEROGLYPHS   = 88,  /* Mero */
    USCRIPT_MALAYALAM              = 89,  /* Mlym */
    USCRIPT_MODI                   = 90,  /* Modi */
    USCRIPT_MONGOLIAN              = 91,  /* Mong */
    USCRIPT_MRO                    = 92,  /* Mroo */
    USCRIPT_MEETEI_MAYEK           = 93,  /* Mtei */
    USCRIPT_MULTANI                = 94,  /* Mult */
    USCRIPT_MYANMAR                = 95,  /* Mymr */
    USCRIPT_NAG_MUNDARI            = 96,  /* Nagm */
    USCRIPT_NANDINAGARI            = 97,  /* Nand */
    USCRIPT_OLD_NORTH_ARABIAN      = 98,  /* Narb */
    USCRIPT_NABATAEAN              = 99,  /* Nbat */
    USCRIPT_NEWA                   = 100,  /* Newa */
    USCRIPT_NKO                    = 101,  /* Nkoo */
    USCRIPT_NUSHU                  = 102,  /* Nshu */
    USCRIPT_UNKNOWN                = 103,  /* Zzzz */
    USCRIPT_OGHAM                  = 104,  /* Ogam */
    USCRIPT_OL_CHIKI               = 105,  /* Olck */
    USCRIPT_OLD_TURKIC             = 106,  /* Orkh */
    USCRIPT_ORIYA                  = 107,  /* Orya */
    USCRIPT_OSAGE                  = 108,  /* Osge */
    USCRIPT_OSMANYA                = 109,  /* Osma */
    USCRIPT_OLD_UYGHUR             = 110,  /* Ougr */
    USCRIPT_PALMYRENE              = 111,  /* Palm */
    USCRIPT_PAU_CIN_HAU            = 112,  /* Pauc */
    USCRIPT_OLD_PERMIC             = 113,  /* Perm */
    USCRIPT_PHAGS_PA               = 114,  /* Phag */
    USCRIPT_INSCRIPTIONAL_PAHLAVI  = 115,  /* Phli */
    USCRIPT_PSALTER_PAHLAVI        = 116,  /* Phlp */
    USCRIPT_PHOENICIAN             = 117,  /* Phnx */
    USCRIPT_MIAO                   = 118,  /* Plrd */
    USCRIPT_INSCRIPTIONAL_PARTHIAN = 119,  /* Prti */
    USCRIPT_REJANG                 = 120,  /* Rjng */
    USCRIPT_HANIFI_ROHINGYA        = 121,  /* Rohg */
    USCRIPT_RUNIC                  = 122,  /* Runr */
    USCRIPT_SAMARITAN              = 123,  /* Samr */
    USCRIPT_OLD_SOUTH_ARABIAN      = 124,  /* Sarb */
    USCRIPT_SAURASHTRA             = 125,  /* Saur */
    USCRIPT_SIGNWRITING            = 126,  /* Sgnw */
    USCRIPT_SHAVIAN                = 127,  /* Shaw */
    USCRIPT_SHARADA                = 128,  /* Shrd */
    USCRIPT_SIDDHAM                = 129,  /* Sidd */
    USCRIPT_KHUDAWADI              = 130,  /* Sind */
    USCRIPT_SINHALA                = 131,  /* Sinh */
    USCRIPT_SOGDIAN                = 132,  /* Sogd */
    USCRIPT_OLD_SOGDIAN            = 133,  /* Sogo */
    USCRIPT_SORA_SOMPENG           = 134,  /* Sora */
    USCRIPT_SOYOMBO                = 135,  /* Soyo */
    USCRIPT_SUNDANESE              = 136,  /* Sund */
    USCRIPT_SYLOTI_NAGRI           = 137,  /* Sylo */
    USCRIPT_SYRIAC                 = 138,  /* Syrc */
    USCRIPT_TAGBANWA               = 139,  /* Tagb */
    USCRIPT_TAKRI                  = 140,  /* Takr */
    USCRIPT_TAI_LE                 = 141,  /* Tale */
    USCRIPT_NEW_TAI_LUE            = 142,  /* Talu */
    USCRIPT_TAMIL                  = 143,  /* Taml */
    USCRIPT_TANGUT                 = 144,  /* Tang */
    USCRIPT_TAI_VIET               = 145,  /* Tavt */
    USCRIPT_TELUGU                 = 146,  /* Telu */
    USCRIPT_TIFINAGH               = 147,  /* Tfng */
    USCRIPT_TAGALOG                = 148,  /* Tglg */
    USCRIPT_THAANA                 = 149,  /* Thaa */
    USCRIPT_THAI                   = 150,  /* Thai */
    USCRIPT_TIBETAN                = 151,  /* Tibt */
    USCRIPT_TIRHUTA                = 152,  /* Tirh */
    USCRIPT_TANGSA                 = 153,  /* Tnsa */
    USCRIPT_TOTO                   = 154,  /* Toto */
    USCRIPT_UGARITIC               = 155,  /* Ugar */
    USCRIPT_VAI                    = 156,  /* Vaii */
    USCRIPT_VITHKUQI               = 157,  /* Vith */
    USCRIPT_WARANG_CITI            = 158,  /* Wara */
    USCRIPT_WANCHO                 = 159,  /* Wcho */
    USCRIPT_OLD_PERSIAN            = 160,  /* Xpeo */
    USCRIPT_CUNEIFORM              = 161,  /* Xsux */
    USCRIPT_YEZIDI                 = 162,  /* Yezi */
    USCRIPT_YI                     = 163,  /* Yiii */
    USCRIPT_ZANABAZAR_SQUARE       = 164,  /* Zanb */
    USCRIPT_CODE_LIMIT = 165
} UScriptCode;
/**
 * The scripts of nameOrAbbrOrLocale, written into fillIn (at most capacity codes); returns
 * their number. The argument may be a locale ID (its script subtag, else a small built-in table
 * of languages: "ja" gives Katakana, Hiragana and Han) or a script's long or short name
 * (matched loosely). When nothing matches: 0 and U_WARN_USING_DEFAULT. More scripts than
 * capacity: U_ERR_BUFFER_OVERFLOW (the count is still returned).
 */
ORV_CAPI int32_t uscript_getCode(const char* nameOrAbbrOrLocale, UScriptCode* fillIn,
                                 int32_t capacity, UErrorCode* err);
/** The long name of a script ("Latin"); NULL for an invalid code. */
ORV_CAPI const char* uscript_getName(UScriptCode scriptCode);
/** The ISO 15924 code of a script ("Latn"); NULL for an invalid code. */
ORV_CAPI const char* uscript_getShortName(UScriptCode scriptCode);
/** The Script property of c (USCRIPT_UNKNOWN when unassigned). */
ORV_CAPI UScriptCode uscript_getScript(UChar32 c, UErrorCode* err);
/** Whether sc is among the Script_Extensions of c (which are {Script} when none are listed). */
ORV_CAPI UBool uscript_hasScript(UChar32 c, UScriptCode sc);
/**
 * Writes the Script_Extensions of c, in increasing code order, into scripts (capacity codes)
 * and returns their number; more than capacity is U_ERR_BUFFER_OVERFLOW.
 */
ORV_CAPI int32_t uscript_getScriptExtensions(UChar32 c, UScriptCode* scripts, int32_t capacity,
                                             UErrorCode* errorCode);

#endif
