// Generates the root collation items from CLDR's FractionalUCA.txt:
//     orvdt48l-coll/ucadata.orv   the root table image (data format "UCol" 3.0)
//     orvdt48l-coll/invuca.orv    the inverse root table ("InvC" 2.1)
// with the data version of the character data (the common layer's Unicode version) and the
// file's UCA version as the image's root version.
//
// Usage: gen_ucadata FractionalUCA.txt OUT_DIR
//
// The mappings go through the library's own table construction (ucol_elm.h); fracuca.h says
// how the file's weights become CEs. The root table maps what the file lists (less its
// homeless entries, which only the inverse table keeps); every other
// code point reads the implicit tag (its weight is computed from the code point), lead
// surrogates the lead-surrogate tag, Hangul syllables the Hangul tag (decomposed into jamo at
// run time) and lone trail surrogates the trail-surrogate tag. Appended to the assembled image:
//   - the root constants from the [first ...]/[last ...] lines (ucol_imp.h, UColRootConstant);
//     "first regular"/"last regular" are the first and last non-variable CEs; the next top
//     value is the first implicit CE; the single primaries are lead bytes: top minimum = lead
//     byte of the first regular CE, implicit and trailing ranges from [top_byte] (IMPLICIT,
//     TRAILING), special range F0..FF;
//   - the root contraction list: entries of three units (c0, c1, c2), c2 = 0 for two units,
//     (c0, 0, p) for a character c0 with a one-unit prefix p, ended by a zero entry; the
//     count includes that entry. Longer strings do not fit and are left out;
//   - the script tables from [reorderingTokens] (reorder code -> lead bytes) and [top_byte]
//     (lead byte -> reorder codes). The groups SPACE, PUNCTUATION, SYMBOL, CURRENCY and DIGIT
//     are reorder codes 0x1000-0x1004; script names go through uscript_getCode. Han takes the
//     implicit lead bytes E0-E4, where this table's Han primaries are, instead of the file's
//     lead bytes; reserved and internal bytes belong to no code. Each table's data area starts
//     with a zero count, so that the value 0 means "none".
// The inverse table has one row per distinct (CE, continuation) pair of the mappings, sorted
// by primary, secondary and tertiary weight; its third word is the offset (in UTF-16 units) in
// the continuation area of the NUL-terminated string of the first mapping that has the pair.
//
// The Unified_Ideograph ranges that the file states must be Han for the implicit weights too
// (which take them from the character data); the generator stops when they are not.
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fracuca.h"
#include "putil.h"
#include "uchar.h"
#include "ucol_elm.h"
#include "ucol_imp.h"
#include "udata.h"
#include "uscript.h"

extern "C" ORV_EXPORT const uint8_t* orvdata_getPackage(int32_t* length);

// The generator runs before the data library exists; the common layer it links sees an empty
// package.
ORV_CAPI const uint8_t* orvdata_getPackage(int32_t* length) {
    static const uint8_t kEmpty[16] = {0};
    if (length != nullptr) *length = 0;
    return kEmpty;
}

namespace {

[[noreturn]] void fail(const std::string& message) {
    fprintf(stderr, "gen_ucadata: %s\n", message.c_str());
    exit(1);
}

void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) fail(std::string(what) + ": " + u_errorName(status));
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

int32_t reorderCode(const std::string& name) {
    static const std::map<std::string, int32_t> kGroups = {
        {"SPACE", COLL_REORDER_CODE_SPACE}, {"PUNCTUATION", COLL_REORDER_CODE_PUNCTUATION},
        {"SYMBOL", COLL_REORDER_CODE_SYMBOL}, {"CURRENCY", COLL_REORDER_CODE_CURRENCY},
        {"DIGIT", COLL_REORDER_CODE_DIGIT}};
    auto g = kGroups.find(name);
    if (g != kGroups.end()) return g->second;
    // Upper-case tokens are internal ranges (TERMINATOR, IMPLICIT, SPECIAL, ...).
    if (name.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) return -1;
    // Simplified and traditional Han have no script code of their own here; Han stands for both.
    if (name == "Hans" || name == "Hant") return -1;
    UScriptCode code = USCRIPT_INVALID_CODE;
    UErrorCode status = U_OK;
    if (uscript_getCode(name.c_str(), &code, 1, &status) != 1 || U_FAILURE(status) || code < 0) {
        fail("unknown script " + name);
    }
    return code;
}

bool isHan(int32_t code) { return code == USCRIPT_HAN; }

// A script table: n keys with a single value or an offset into the data area.
std::vector<uint16_t> scriptTable(const std::map<int32_t, std::set<int32_t>>& entries, bool pairs, int32_t keys) {
    std::vector<uint16_t> head, data{0};
    if (pairs) {
        for (const auto& e : entries) {
            head.push_back((uint16_t)e.first);
            if (e.second.size() == 1) {
                head.push_back((uint16_t)(0x8000 | *e.second.begin()));
            } else {
                head.push_back((uint16_t)data.size());
                data.push_back((uint16_t)e.second.size());
                for (int32_t v : e.second) data.push_back((uint16_t)v);
            }
        }
    } else {
        for (int32_t key = 0; key < keys; ++key) {
            auto e = entries.find(key);
            if (e == entries.end() || e->second.empty()) {
                head.push_back(0);
            } else if (e->second.size() == 1) {
                head.push_back((uint16_t)(0x8000 | *e->second.begin()));
            } else {
                head.push_back((uint16_t)data.size());
                data.push_back((uint16_t)e->second.size());
                for (int32_t v : e->second) data.push_back((uint16_t)v);
            }
        }
    }
    std::vector<uint16_t> table;
    table.push_back((uint16_t)(pairs ? entries.size() : (size_t)keys));
    table.push_back((uint16_t)data.size());
    table.insert(table.end(), head.begin(), head.end());
    table.insert(table.end(), data.begin(), data.end());
    return table;
}

void writeItem(const std::string& path, const char* format, const UVersionInfo formatVersion,
               const UVersionInfo dataVersion, const std::vector<uint8_t>& payload) {
    UDataInfo info;
    memset(&info, 0, sizeof info);
    info.size = sizeof info;
    memcpy(info.dataFormat, format, 4);
    memcpy(info.formatVersion, formatVersion, 4);
    memcpy(info.dataVersion, dataVersion, 4);
    uint8_t header[UDATA_HEADER_SIZE];
    UErrorCode status = U_OK;
    udata_writeDataHeader(&info, header, sizeof header, &status);
    check(status, "data header");
    std::string tmp = path + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (f == nullptr) fail("cannot write " + tmp);
    bool ok = fwrite(header, 1, sizeof header, f) == sizeof header &&
              fwrite(payload.data(), 1, payload.size(), f) == payload.size();
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) fail("cannot write " + path);
}

// The merged weights of a (CE, continuation) pair, in sort order.
struct RowKey {
    uint32_t primary, secondary, tertiary, ce, cont;
    bool operator<(const RowKey& o) const {
        if (primary != o.primary) return primary < o.primary;
        if (secondary != o.secondary) return secondary < o.secondary;
        if (tertiary != o.tertiary) return tertiary < o.tertiary;
        if (ce != o.ce) return ce < o.ce;
        return cont < o.cont;
    }
};

RowKey rowKey(uint32_t ce, uint32_t cont) {
    return {(ce & UCOL_PRIMARYMASK) | (cont >> 16), ((ce & 0xFF00) << 16) | ((cont & 0xFF00) << 8),
            ((ce & 0x3F) << 24) | ((cont & 0x3F) << 16), ce, cont};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gen_ucadata FractionalUCA.txt OUT_DIR\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) fail(std::string("cannot read ") + argv[1]);
    const std::string outDir = std::string(argv[2]) + "/" + UCOL_DATA_PACKAGE;
    mkdir(argv[2], 0755);
    mkdir(outDir.c_str(), 0755);

    UErrorCode status = U_OK;
    uprv_uca_initImplicitConstants(&status);
    check(status, "implicit weights");

    std::vector<fracuca::Mapping> mappings;
    UVersionInfo rootVersion = {0, 0, 0, 0};
    bool haveVersion = false;
    std::map<std::string, std::string> constants;  // "first variable" -> "[03 04, 05, 05]"
    uint32_t variableTop = 0;
    std::map<int32_t, std::set<int32_t>> codeToBytes, byteToCodes;
    std::set<int32_t> implicitBytes, trailingBytes;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string text = fracuca::stripComment(line);
        if (text.empty()) continue;
        auto where = [&](const std::string& what) {
            fail(std::string(argv[1]) + ":" + std::to_string(lineNumber) + ": " + what);
        };
        if (text[0] != '[') {
            fracuca::Mapping m;
            std::string error;
            if (!fracuca::parseMapping(text, m, error)) where(error);
            m.line = lineNumber;
            mappings.push_back(m);
            continue;
        }
        if (text.back() != ']') where("unterminated option");
        std::string body = fracuca::trim(text.substr(1, text.size() - 2));
        if (body.compare(0, 11, "UCA version") == 0) {
            size_t eq = body.find('=');
            if (eq == std::string::npos) where("bad UCA version");
            u_versionFromString(rootVersion, fracuca::trim(body.substr(eq + 1)).c_str());
            haveVersion = true;
        } else if (body.compare(0, 17, "Unified_Ideograph") == 0) {
            for (const std::string& range : split(body.substr(17))) {
                size_t dots = range.find("..");
                UChar32 start = (UChar32)std::stoul(range.substr(0, dots), nullptr, 16);
                UChar32 end = dots == std::string::npos ? start : (UChar32)std::stoul(range.substr(dots + 2), nullptr, 16);
                for (UChar32 c = start; c <= end; ++c) {
                    if (!u_hasBinaryProperty(c, UCHAR_UNIFIED_IDEOGRAPH)) {
                        char hex[16];
                        snprintf(hex, sizeof hex, "%04X", (unsigned)c);
                        where(std::string("U+") + hex + " is a Unified_Ideograph here but not in the character data");
                    }
                }
            }
        } else if (body.compare(0, 8, "top_byte") == 0) {
            std::vector<std::string> f = split(body.substr(8));
            if (f.empty()) where("bad top_byte");
            int32_t byte = (int32_t)std::stoul(f[0], nullptr, 16);
            for (size_t i = 1; i < f.size(); ++i) {
                if (f[i] == "COMPRESS") continue;
                if (f[i] == "IMPLICIT") implicitBytes.insert(byte);
                if (f[i] == "TRAILING") trailingBytes.insert(byte);
                int32_t code = reorderCode(f[i]);
                if (code >= 0 && !isHan(code)) byteToCodes[byte].insert(code);
            }
        } else if (body.compare(0, 16, "reorderingTokens") == 0) {
            std::vector<std::string> f = split(body.substr(16));
            if (f.empty()) where("bad reorderingTokens");
            int32_t code = reorderCode(f[0]);
            if (code < 0 || isHan(code)) continue;
            for (size_t i = 1; i < f.size(); ++i) {
                codeToBytes[code].insert((int32_t)std::stoul(f[i].substr(0, f[i].find('=')), nullptr, 16));
            }
        } else if (body.compare(0, 12, "variable top") == 0) {
            std::vector<uint32_t> bytes;
            std::string error;
            if (!fracuca::parseBytes(body.substr(body.find('=') + 1), bytes, error) || bytes.size() < 2) where(error);
            variableTop = (bytes[0] << 8) | bytes[1];
        } else if (body.compare(0, 5, "first") == 0 || body.compare(0, 4, "last") == 0) {
            size_t open = body.find('[');
            if (open == std::string::npos) where("bad boundary line");
            constants[fracuca::trim(body.substr(0, open))] = body.substr(open);
        }
        // [radical ...] and anything else: not needed for the table.
    }
    if (!haveVersion) fail("no [UCA version] line");
    if (mappings.empty()) fail("no mappings");
    fracuca::SecondaryMap secondaries;
    for (const fracuca::Mapping& m : mappings) secondaries.note(m.ces);
    {
        std::string error;
        if (!secondaries.finish(error)) fail(error);
    }
    for (fracuca::Mapping& m : mappings) secondaries.apply(m.ces);
    // Han: the implicit lead bytes.
    for (int32_t byte : implicitBytes) {
        codeToBytes[USCRIPT_HAN].insert(byte);
        byteToCodes[byte].insert(USCRIPT_HAN);
    }

    // The header and options block that the table is built for.
    UCATableHeader header;
    memset(&header, 0, sizeof header);
    UColOptionSet options;
    memset(&options, 0, sizeof options);
    options.variableTopValue = variableTop;
    options.frenchCollation = COLL_OFF;
    options.alternateHandling = COLL_NON_IGNORABLE;
    options.caseFirst = COLL_OFF;
    options.caseLevel = COLL_OFF;
    options.normalizationMode = COLL_OFF;
    options.strength = COLL_TERTIARY;
    options.hiraganaQ = COLL_OFF;
    options.numericCollation = COLL_OFF;

    tempUCATable* table = uprv_uca_initTempTable(&header, &options, nullptr, IMPLICIT_TAG, LEAD_SURROGATE_TAG, &status);
    check(status, "working table");
    if (!utrie_setRange32(table->mapping, 0xAC00, 0xD7A4, makeSpecialCE(HANGUL_SYLLABLE_TAG, 0), TRUE) ||
        !utrie_setRange32(table->mapping, 0xDC00, 0xE000, makeSpecialCE(TRAIL_SURROGATE_TAG, 0), TRUE)) {
        fail("trie full");
    }
    for (const fracuca::Mapping& m : mappings) {
        if (fracuca::isHomeless(m)) continue;
        UCAElements el;
        memset(&el, 0, sizeof el);
        if (m.chars.size() > UCOL_ELM_MAX_UNITS || m.prefix.size() > UCOL_ELM_MAX_UNITS || m.ces.size() > UCOL_ELM_MAX_UNITS) {
            fail("line " + std::to_string(m.line) + ": mapping too long");
        }
        memcpy(el.uchars, m.chars.data(), 2 * m.chars.size());
        el.cPoints = el.uchars;
        el.cSize = (uint32_t)m.chars.size();
        memcpy(el.prefixChars, m.prefix.data(), 2 * m.prefix.size());
        el.prefix = el.prefixChars;
        el.prefixSize = (uint32_t)m.prefix.size();
        memcpy(el.CEs, m.ces.data(), 4 * m.ces.size());
        el.noOfCEs = (uint32_t)m.ces.size();
        uprv_uca_addAnElement(table, &el, &status);
        check(status, ("line " + std::to_string(m.line)).c_str());
    }
    UCATableHeader* assembled = uprv_uca_assembleTable(table, &status);
    check(status, "assembling the table");
    uprv_uca_closeTempTable(table);

    // The root's own regions after the assembled image.
    std::vector<uint8_t> image((const uint8_t*)assembled, (const uint8_t*)assembled + assembled->size);
    uprv_free(assembled);
    auto append = [&](const void* bytes, size_t n) {
        uint32_t at = (uint32_t)image.size();
        image.insert(image.end(), (const uint8_t*)bytes, (const uint8_t*)bytes + n);
        while (image.size() % 4 != 0) image.push_back(0);
        return at;
    };

    UCAConstants rootConstants;
    memset(&rootConstants, 0, sizeof rootConstants);
    static const char* const kPairs[UCOL_ROOT_CE_PAIR_COUNT] = {
        "first tertiary ignorable", "last tertiary ignorable", "first primary ignorable", "first secondary ignorable",
        "last secondary ignorable", "last primary ignorable",  "first variable",          "last variable",
        "first regular",            "last regular",            "first implicit",          "first implicit",
        "last implicit",            "first trailing",          "last trailing"};
    for (int32_t i = 0; i < UCOL_ROOT_CE_PAIR_COUNT; ++i) {
        auto c = constants.find(kPairs[i]);
        std::vector<uint32_t> ces;
        std::string error;
        if (c == constants.end() || !fracuca::parseCEList(c->second, ces, error) || ces.size() > 2) {
            fail(std::string("missing or malformed boundary: ") + kPairs[i] + " " + error);
        }
        secondaries.apply(ces);
        rootConstants.pairs[i][0] = ces[0];
        rootConstants.pairs[i][1] = ces.size() > 1 ? ces[1] : 0;
    }
    if (implicitBytes.empty() || trailingBytes.empty()) fail("no IMPLICIT or TRAILING lead bytes");
    rootConstants.primaryTopMin = rootConstants.pairs[UCOL_FIRST_NON_VARIABLE][0] >> 24;
    rootConstants.primaryImplicitMin = (uint32_t)*implicitBytes.begin();
    rootConstants.primaryImplicitMax = (uint32_t)*implicitBytes.rbegin();
    rootConstants.primaryTrailingMin = (uint32_t)*trailingBytes.begin();
    rootConstants.primaryTrailingMax = (uint32_t)*trailingBytes.rbegin();
    rootConstants.primarySpecialMin = UCOL_SPECIAL_FLAG >> 24;
    rootConstants.primarySpecialMax = 0xFF;

    std::vector<uint16_t> contractions;
    int32_t contractionCount = 0;
    for (const fracuca::Mapping& m : mappings) {
        if (fracuca::isHomeless(m)) continue;
        if (!m.prefix.empty()) {
            if (m.prefix.size() != 1 || m.chars.size() != 1) continue;
            contractions.insert(contractions.end(), {m.chars[0], 0, m.prefix[0]});
        } else if (m.chars.size() == 2 || m.chars.size() == 3) {
            if (std::any_of(m.chars.begin(), m.chars.end(), [](char16_t u) { return U16_IS_SURROGATE(u); })) continue;
            contractions.insert(contractions.end(), {m.chars[0], m.chars[1], (uint16_t)(m.chars.size() == 3 ? m.chars[2] : 0)});
        } else {
            continue;
        }
        ++contractionCount;
    }
    contractions.insert(contractions.end(), {0, 0, 0});
    ++contractionCount;

    std::vector<uint16_t> scriptToLeadByte = scriptTable(codeToBytes, true, 0);
    std::vector<uint16_t> leadByteToScript = scriptTable(byteToCodes, false, 256);

    uint32_t constantsOffset = append(&rootConstants, sizeof rootConstants);
    uint32_t contractionsOffset = append(contractions.data(), 2 * contractions.size());
    uint32_t stlbOffset = append(scriptToLeadByte.data(), 2 * scriptToLeadByte.size());
    uint32_t lbtsOffset = append(leadByteToScript.data(), 2 * leadByteToScript.size());
    UCATableHeader* h = (UCATableHeader*)image.data();
    h->rootConstantsOffset = constantsOffset;
    h->rootContractionsOffset = contractionsOffset;
    h->rootContractionsCount = contractionCount;
    h->rootContractionsWidth = 3;
    h->scriptToLeadByteOffset = stlbOffset;
    h->leadByteToScriptOffset = lbtsOffset;
    h->size = (int32_t)image.size();
    h->version[0] = UCOL_BUILDER_VERSION;
    memcpy(h->rootVersion, rootVersion, 4);
    UVersionInfo unicode;
    u_getUnicodeVersion(unicode);
    memcpy(h->unicodeVersion, unicode, 4);
    h->formatVersion[0] = 3;

    // The image must read back as a collator.
    UCollator* reread = ucol_openBinary(image.data(), (int32_t)image.size(), nullptr, &status);
    check(status, "reading the image back");
    ucol_close(reread);

    const UVersionInfo ucaFormat = {3, 0, 0, 0};
    writeItem(outDir + "/" + UCA_DATA_NAME + "." + UCA_DATA_TYPE, "UCol", ucaFormat, unicode, image);

    // The inverse table.
    std::map<RowKey, uint32_t> rows;
    std::vector<uint16_t> conts;
    for (const fracuca::Mapping& m : mappings) {
        for (size_t i = 0; i < m.ces.size(); ++i) {
            uint32_t ce = m.ces[i];
            uint32_t cont = i + 1 < m.ces.size() && isContinuation(m.ces[i + 1]) ? m.ces[++i] : 0;
            RowKey key = rowKey(ce, cont);
            if (rows.count(key) != 0) continue;
            rows[key] = (uint32_t)conts.size();
            conts.insert(conts.end(), m.chars.begin(), m.chars.end());
            conts.push_back(0);
        }
    }
    while (conts.size() % 2 != 0) conts.push_back(0);
    InverseUCATableHeader inverse;
    memset(&inverse, 0, sizeof inverse);
    const uint32_t headerSize = (sizeof inverse + 3) & ~3u;
    inverse.tableSize = (uint32_t)rows.size();
    inverse.contsSize = (uint32_t)conts.size();
    inverse.table = headerSize;
    inverse.conts = headerSize + 12 * inverse.tableSize;
    inverse.byteSize = inverse.conts + 2 * inverse.contsSize;
    memcpy(inverse.rootVersion, rootVersion, 4);
    std::vector<uint8_t> inv(inverse.byteSize, 0);
    memcpy(inv.data(), &inverse, sizeof inverse);
    uint32_t* row = (uint32_t*)(inv.data() + inverse.table);
    for (const auto& r : rows) {
        *row++ = r.first.ce;
        *row++ = r.first.cont;
        *row++ = r.second;
    }
    memcpy(inv.data() + inverse.conts, conts.data(), 2 * conts.size());
    const UVersionInfo invFormat = {2, 1, 0, 0};
    writeItem(outDir + "/" + INVC_DATA_NAME + "." + UCA_DATA_TYPE, "InvC", invFormat, unicode, inv);

    printf("gen_ucadata: %zu mappings, image %zu bytes (%u contraction units), inverse table %u rows\n",
           mappings.size(), image.size(), h->contractionSize, inverse.tableSize);
    return 0;
}
