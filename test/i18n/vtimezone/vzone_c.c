/* The vzone_ functions as a C program calls them: reading text, the URL into a short and a
   long buffer, writing into allocated buffers, offsets and transitions, and null handles.
   Each function returns 0 when every check holds, else the number of the first failed one. */
#include <string.h>

#include "cmemory.h"
#include "ustring.h"
#include "vzone.h"
#include "ztrans.h"

/* Exercises the vzone C interface on one small VTIMEZONE text with a yearly daylight rule and a
   yearly standard rule. The text is widened to UChar, parsed into a zone handle, and that handle
   is then queried, changed, written out and cloned. Order matters: the expected results depend on
   earlier steps, such as the modification time being unset until it is set, and the URL buffer
   filled early being reused on the clone. The argument checks likewise carry one status variable
   from call to call. */
int vzone_c_readAndWrite(void);
int vzone_c_arguments(void);

static const char kText[] =
    "BEGIN:VTIMEZONE\r\nTZID:Test/C\r\nTZURL:http://example.com/c\r\nBEGIN:DAYLIGHT\r\n"
    "DTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZOFFSETFROM:-0500\r\n"
    "TZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nDTSTART:20071104T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

/* Widens by way of unsigned char so that no byte is sign-extended. The capacity counts the
   terminator and must be at least 1; longer input is cut to capacity - 1 units. The result
   excludes the terminator, so "Asia/Tokyo" gives 10. */
static int32_t toUnits(const char* s, UChar* out, int32_t capacity) {
    int32_t n = 0;
    while (s[n] != 0 && n < capacity - 1) {
        out[n] = (UChar)(unsigned char)s[n];
        ++n;
    }
    out[n] = 0;
    return n;
}

int vzone_c_readAndWrite(void) {
    UChar text[1024], url[64], shortUrl[4];
    UChar* urlp = url;
    UChar* written = NULL;
    int32_t length = toUnits(kText, text, 1024), urlLength, writtenLength = 0;
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_OK;
    UDate modified = 0;
    ZTrans* tr;
    VZone* copy;
    VZone* zone = vzone_openData(text, length, &status);
    if (zone == NULL || U_FAILURE(status)) return 1;

    urlLength = 64;
    if (!vzone_getTZURL(zone, &urlp, &urlLength) || urlLength != 20 || url[0] != 'h' || url[19] != 'c') return 2;
    /* A short buffer receives the start of the URL and the full length, nothing more. */
    urlp = shortUrl;
    /* Marker just past the three units offered: it must survive, which shows that no terminator is
       written beyond the capacity. */
    shortUrl[3] = 0xFFFF;
    urlLength = 3;
    if (!vzone_getTZURL(zone, &urlp, &urlLength) || urlLength != 20 || shortUrl[2] != 't' || shortUrl[3] != 0xFFFF) {
        return 3;
    }
    /* The text has no LAST-MODIFIED line, so this must fail until a time is set below. */
    if (vzone_getLastModified(zone, &modified)) return 4;
    vzone_setLastModified(zone, 1.0e12);
    if (!vzone_getLastModified(zone, &modified) || modified != 1.0e12) return 5;

    vzone_getOffset3(zone, 1.3e12, 0, &raw, &dst, &status); /* 2011-03-13 07:06Z: daylight */
    if (U_FAILURE(status) || raw != -18000000 || dst != 3600000) return 6;
    /* Raw and daylight parts are summed here: -18000000 + 3600000 = -14400000. */
    if (vzone_getOffset(zone, 1, 2011, 6, 1, 6, 0, &status) != -14400000) return 7;
    if (!vzone_inDaylightTime(zone, 1.3e12, &status) || vzone_countTransitionRules(zone, &status) != 2) return 8;

    tr = ztrans_openEmpty();
    /* Second Sunday, 13 March 2011, 02:00 at -0500 is 07:00Z, 400 seconds before 1.3e12. The next
       change is 6 November, 02:00 at -0400, or 06:00Z. */
    if (!vzone_getNextTransition(zone, 1.3e12, 0, tr) || ztrans_getTime(tr) != 1320559200000.0) return 9;
    if (!vzone_getPreviousTransition(zone, 1.3e12, 0, tr) || ztrans_getTime(tr) != 1299999600000.0) return 10;
    ztrans_close(tr);

    vzone_write(zone, &written, &writtenLength, &status);
    /* memcmp counts bytes: 30 bytes are the 15 two-byte units of "BEGIN:VTIMEZONE". */
    if (U_FAILURE(status) || written == NULL || writtenLength < length || memcmp(written, text, 30) != 0) return 11;
    /* The caller owns each written buffer, so it is freed before the next writer replaces the
       pointer. */
    uprv_free(written);
    vzone_writeSimple(zone, 1.3e12, &written, &writtenLength, &status);
    if (U_FAILURE(status) || writtenLength == 0) return 12;
    uprv_free(written);
    vzone_writeFromStart(zone, 1.3e12, &written, &writtenLength, &status);
    if (U_FAILURE(status) || writtenLength == 0) return 13;
    uprv_free(written);

    copy = vzone_clone(zone);
    if (!vzone_equals(zone, copy) || !vzone_hasSameRules(zone, copy)) return 14;
    /* Shortens the clone's URL to "http", so equality must now fail. */
    vzone_setTZURL(copy, url, 4);
    if (vzone_equals(zone, copy)) return 15;
    if (vzone_getDynamicClassID(zone) != vzone_getStaticClassID(NULL)) return 16;
    vzone_close(copy);
    vzone_close(zone);

    {
        UChar id[32];
        int32_t idLength = toUnits("Asia/Tokyo", id, 32);
        zone = vzone_openID(id, idLength);
        if (zone == NULL || vzone_getRawOffset(zone) != 32400000 || vzone_useDaylightTime(zone)) return 17;
        vzone_close(zone);
    }
    return 0;
}

int vzone_c_arguments(void) {
    UChar text[16];
    UErrorCode status = U_OK;
    UChar* written = NULL;
    /* A nonzero start value shows whether a refused write touches the length. */
    int32_t writtenLength = 5;
    int32_t length = toUnits("BEGIN:VTIME", text, 16);
    if (vzone_openData(text, length, &status) != NULL || status != U_ERR_INVALID_STATE) return 1;
    /* Reset is needed because a failure left in status would stop the next call before it checks
       its arguments. */
    status = U_OK;
    if (vzone_openData(NULL, 3, &status) != NULL || status != U_ERR_ILLEGAL_ARGUMENT) return 2;
    /* An incoming failure is kept and nothing is done. */
    status = U_ERR_INVALID_FORMAT;
    if (vzone_openData(text, length, &status) != NULL || status != U_ERR_INVALID_FORMAT) return 3;
    vzone_write(NULL, &written, &writtenLength, &status);
    if (status != U_ERR_INVALID_FORMAT || writtenLength != 5) return 4;
    status = U_OK;
    /* Same call as before, but with a clean status the null handle itself is now reported. */
    vzone_write(NULL, &written, &writtenLength, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 5;
    vzone_close(NULL);
    if (vzone_clone(NULL) != NULL || vzone_equals(NULL, NULL) != 1 || vzone_getRawOffset(NULL) != 0) return 6;
    if (vzone_openID(NULL, -1) != NULL) return 7;
    return 0;
}
