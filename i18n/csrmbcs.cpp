// Multi-byte recognizers. Confidence grows with the logarithm of the common characters found,
// scaled so that a text whose two-byte characters are all common reaches 100; malformed
// characters disqualify quickly (two of them, once they reach a fifth of the two-byte ones).
// A character cut off by the end of the input reads -1 for its missing bytes, which every
// charset's trail-byte rule treats as malformed (or, for EUC's loose two-byte range, as a
// character of its own).
#include "csrmbcs.h"

#include <cmath>

#include "csdetdata.h"

// Cuts the raw bytes into characters and turns the counts of multi-byte, common and malformed ones
// into a confidence. The shared match fetches the charset's table through commonChars, then
// match_mbcs calls nextChar until it returns false, reading the value and error flag from the
// cursor after each call. The cursor is local to that call, so recognizers keep no state between
// texts. A charset adds only its names, byte rules and table; the two EUC charsets share one
// splitter.
ORV_NAMESPACE_BEGIN

namespace {
// Accepts only a real array, so the length passed along is that of the table itself.
template <size_t N>
constexpr int32_t countOf(const uint16_t (&)[N]) {
    return static_cast<int32_t>(N);
}

// Finds the first entry not below the value, so the table must be in ascending order. A value
// above every entry leaves low at length, which the last test catches before reading. Well-formed
// three- and four-byte characters exceed 16 bits and so never match.
UBool isCommon(const uint16_t table[], int32_t length, uint32_t value) {
    int32_t low = 0, high = length;
    while (low < high) {
        const int32_t mid = (low + high) / 2;
        if (table[mid] < value) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low < length && table[low] == value;
}

/** Appends a byte read by nextByte (-1 past the end) to the character's value. */
inline void join(IteratedChar* it, int32_t b) { it->charValue = it->charValue << 8 | static_cast<uint8_t>(b); }
}  // namespace

IteratedChar::IteratedChar() : charValue(0), index(-1), nextIndex(0), error(FALSE), done(FALSE) {}

// At the end nextIndex stays put, so further calls keep returning -1.
int32_t IteratedChar::nextByte(const InputText* input) {
    if (nextIndex >= input->rawLength) {
        done = TRUE;
        return -1;
    }
    return input->rawInput[nextIndex++];
}

CharsetRecog_mbcs::~CharsetRecog_mbcs() {}

int32_t CharsetRecog_mbcs::match(const InputText* input) const {
    int32_t length = 0;
    const uint16_t* table = commonChars(length);
    return match_mbcs(input, table, length);
}

int32_t CharsetRecog_mbcs::match_mbcs(const InputText* input, const uint16_t table[], int32_t tableLength) const {
    int32_t singleCount = 0, doubleCount = 0, commonCount = 0, badCount = 0, totalCount = 0;
    IteratedChar it;
    while (nextChar(&it, input)) {
        ++totalCount;
        if (it.error) {
            ++badCount;
        } else if (it.charValue <= 0xFF) {
            ++singleCount;
        } else {
            // Every well-formed character longer than one byte counts here, three- and four-byte
            // ones included.
            ++doubleCount;
            if (table != nullptr && isCommon(table, tableLength, it.charValue)) ++commonCount;
        }
        // Gives up early: 2 malformed with 10 multi-byte characters end the scan, with 11 it goes
        // on.
        if (badCount >= 2 && badCount * 5 >= doubleCount) return 0;
    }
    if (doubleCount <= 10 && badCount == 0) {
        // Too few multi-byte characters to judge: plain ASCII gets a token vote.
        return doubleCount == 0 && totalCount < 10 ? 0 : 10;
    }
    // One malformed character needs at least 20 good multi-byte ones, so short texts with a single
    // error end here.
    if (doubleCount < 20 * badCount) return 0;
    // With 40 multi-byte characters, 4 of them common, the table formula gives ln 5 times 90 over
    // ln 10, plus 10: about 72.9, returned as 72. With none common it gives 10.
    double confidence;
    if (table == nullptr) {
        confidence = 30.0 + doubleCount - 20.0 * badCount;
    } else {
        // doubleCount > 10 here, so the logarithm below is positive.
        confidence = std::log(commonCount + 1.0) * (90.0 / std::log(doubleCount / 4.0)) + 10.0;
    }
    if (confidence > 100.0) confidence = 100.0;
    if (confidence < 0.0) confidence = 0.0;
    return static_cast<int32_t>(confidence);
}

// ---- Shift_JIS ----

const char* CharsetRecog_sjis::getName() const { return "Shift_JIS"; }
const char* CharsetRecog_sjis::getLanguage() const { return "ja"; }
CharsetRecog_sjis::~CharsetRecog_sjis() {}

UBool CharsetRecog_sjis::nextChar(IteratedChar* it, const InputText* input) const {
    it->index = it->nextIndex;
    it->error = FALSE;
    const int32_t first = it->nextByte(input);
    if (first < 0) return FALSE;
    it->charValue = static_cast<uint32_t>(first);
    // Bytes A1 to DF stand alone like ASCII; any other byte above 7F takes the next one as its
    // trail.
    if (first <= 0x7F || (first >= 0xA1 && first <= 0xDF)) return TRUE;
    const int32_t second = it->nextByte(input);
    join(it, second);
    if (second < 0x40 || second > 0xFE) it->error = TRUE;
    return TRUE;
}

const uint16_t* CharsetRecog_sjis::commonChars(int32_t& length) const {
    length = countOf(gCommonChars_sjis);
    return gCommonChars_sjis;
}

// ---- EUC ----

CharsetRecog_euc::~CharsetRecog_euc() {}

UBool CharsetRecog_euc::nextChar(IteratedChar* it, const InputText* input) const {
    it->index = it->nextIndex;
    it->error = FALSE;
    const int32_t first = it->nextByte(input);
    if (first < 0) return FALSE;
    it->charValue = static_cast<uint32_t>(first);
    // Of the bytes above this limit, 90 to A0 and FF also take a second byte, but it is not
    // checked.
    if (first <= 0x8D) return TRUE;
    const int32_t second = it->nextByte(input);
    join(it, second);
    // 8F starts a three-byte character, and only its last byte is checked. If the text ends right
    // after 8F, both reads give -1 and the error is set.
    if (first == 0x8F) {
        const int32_t third = it->nextByte(input);
        join(it, third);
        if (third < 0xA1) it->error = TRUE;
    } else if (((first >= 0xA1 && first <= 0xFE) || first == 0x8E) && second < 0xA1) {
        it->error = TRUE;
    }
    return TRUE;
}

const char* CharsetRecog_euc_jp::getName() const { return "EUC-JP"; }
const char* CharsetRecog_euc_jp::getLanguage() const { return "ja"; }
CharsetRecog_euc_jp::~CharsetRecog_euc_jp() {}
const uint16_t* CharsetRecog_euc_jp::commonChars(int32_t& length) const {
    length = countOf(gCommonChars_euc_jp);
    return gCommonChars_euc_jp;
}

const char* CharsetRecog_euc_kr::getName() const { return "EUC-KR"; }
const char* CharsetRecog_euc_kr::getLanguage() const { return "ko"; }
CharsetRecog_euc_kr::~CharsetRecog_euc_kr() {}
const uint16_t* CharsetRecog_euc_kr::commonChars(int32_t& length) const {
    length = countOf(gCommonChars_euc_kr);
    return gCommonChars_euc_kr;
}

// ---- Big5 ----

const char* CharsetRecog_big5::getName() const { return "Big5"; }
const char* CharsetRecog_big5::getLanguage() const { return "zh"; }
CharsetRecog_big5::~CharsetRecog_big5() {}

UBool CharsetRecog_big5::nextChar(IteratedChar* it, const InputText* input) const {
    it->index = it->nextIndex;
    it->error = FALSE;
    const int32_t first = it->nextByte(input);
    if (first < 0) return FALSE;
    it->charValue = static_cast<uint32_t>(first);
    if (first <= 0x7F || first == 0xFF) return TRUE;
    const int32_t second = it->nextByte(input);
    join(it, second);
    // 7F splits the accepted trail bytes into 40 to 7E and 80 to FE.
    if (second < 0x40 || second == 0x7F || second == 0xFF) it->error = TRUE;
    return TRUE;
}

const uint16_t* CharsetRecog_big5::commonChars(int32_t& length) const {
    length = countOf(gCommonChars_big5);
    return gCommonChars_big5;
}

// ---- GB18030 ----

const char* CharsetRecog_gb_18030::getName() const { return "GB18030"; }
const char* CharsetRecog_gb_18030::getLanguage() const { return "zh"; }
CharsetRecog_gb_18030::~CharsetRecog_gb_18030() {}

UBool CharsetRecog_gb_18030::nextChar(IteratedChar* it, const InputText* input) const {
    it->index = it->nextIndex;
    it->error = FALSE;
    const int32_t first = it->nextByte(input);
    if (first < 0) return FALSE;
    it->charValue = static_cast<uint32_t>(first);
    if (first <= 0x80) return TRUE;
    const int32_t second = it->nextByte(input);
    join(it, second);
    if (first == 0xFF || (second >= 0x40 && second <= 0xFE)) return TRUE;
    // An ASCII digit here opens the four-byte form, such as 81 30 81 30, whose value becomes
    // 81308130 hex.
    if (second >= 0x30 && second <= 0x39) {
        const int32_t third = it->nextByte(input);
        if (third >= 0x81 && third <= 0xFE) {
            const int32_t fourth = it->nextByte(input);
            if (fourth >= 0x30 && fourth <= 0x39) {
                // Joined only once both bytes pass, so a malformed character keeps its two-byte
                // value.
                join(it, third);
                join(it, fourth);
                return TRUE;
            }
        }
    }
    // Bytes already read are not handed back: the next character starts after them.
    it->error = TRUE;
    return TRUE;
}

const uint16_t* CharsetRecog_gb_18030::commonChars(int32_t& length) const {
    length = countOf(gCommonChars_gb_18030);
    return gCommonChars_gb_18030;
}

ORV_NAMESPACE_END
