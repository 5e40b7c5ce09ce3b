/* The trie and platform headers from C: build, serialise and read back through the lookup
   macros. Returns 0 on success, else the number of the first failed check. */
#include <stdlib.h>

#include "putil.h"
#include "utrie.h"
#include "utrie2.h"

int trie_c_round_trip(void);

int trie_c_round_trip(void) {
    UErrorCode status = U_OK;
    /* The final TRUE asks for linear Latin-1 data, which the direct table read at 0xE9 depends on. */
    UNewTrie* trie = utrie_open(NULL, NULL, 0x1000, 0, 0, TRUE);
    if (trie == NULL) return 1;
    utrie_set32(trie, 0xE9, 5);
    utrie_setRange32(trie, 0x1F600, 0x1F650, 7, TRUE);
    /* With no buffer the call returns the size needed and leaves an overflow error in status,
       which must be cleared before the call that writes. */
    int32_t size = utrie_serialize(trie, NULL, 0, NULL, FALSE, &status);
    uint32_t* bytes = (uint32_t*)malloc((size_t)size);
    status = U_OK;
    utrie_serialize(trie, bytes, size, NULL, FALSE, &status);
    utrie_close(trie);
    UTrie read;
    int failed = 0;
    /* 0xD83D 0xDE01 is 0x1F601, inside the range; 0x1F650 is its exclusive limit and still reads
       0. */
    if (utrie_unserialize(&read, bytes, size, &status) != size || U_FAILURE(status)) failed = 2;
    else if (UTRIE_GET32_FROM_LEAD(&read, 0xE9) != 5 || utrie_getLatin1Data32(&read)[0xE9] != 5) failed = 3;
    else if (UTRIE_GET32_FROM_PAIR(&read, 0xD83D, 0xDE01) != 7 || UTRIE_GET32(&read, 0x1F650) != 0) failed = 4;
    free(bytes);
    if (failed) return failed;

    UTrie2* trie2 = utrie2_open(0, 9, &status);
    /* The end is inclusive here, unlike the limit of utrie_setRange32. */
    utrie2_setRange32(trie2, 0x1F600, 0x1F64F, 3, TRUE, &status);
    utrie2_freeze(trie2, UTRIE2_16_VALUE_BITS, &status);
    if (U_FAILURE(status)) return 5;
    static const UChar text[] = {0x41, 0xD83D, 0xDE00};
    const UChar* src = text;
    UChar32 c;
    uint16_t v;
    UTRIE2_U16_NEXT16(trie2, src, text + 3, c, v);
    if (c != 0x41 || v != 0) failed = 6;
    UTRIE2_U16_NEXT16(trie2, src, text + 3, c, v);
    /* The surrogate pair took two units, so src is now at the end. Code point -1 reads the error
       value 9. */
    if (c != 0x1F600 || v != 3 || src != text + 3 || UTRIE2_GET16(trie2, -1) != 9) failed = 7;
    utrie2_close(trie2);
    if (failed) return failed;
    /* Rounding toward zero would give 0 for -0.5; floor must give -1. */
    return uprv_isNaN(uprv_getNaN()) && uprv_floor(-0.5) == -1 ? 0 : 8;
}
