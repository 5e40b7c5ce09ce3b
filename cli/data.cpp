// orv data list | orv data dump ITEM [KEY-PATH]: the data package's items, and one bundle as
// indented text. The dump shows the item as stored (aliases as aliases, not followed), which
// is what someone checking a converter's output wants; with --json it prints the JSON tree
// that bundle.py compiles back into the same bundle.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli.h"
#include "orvdata.h"
#include "orvpkg.h"
#include "resdata.h"
#include "udata.h"

namespace {

// Binaries longer than this are shown by their first bytes and their length.
const int32_t kBinaryShown = 64;

// Encodes n UTF-16 units by hand. The loop first settles one code point c, then picks the byte
// count by its size, one byte below 0x80 up to four from 0x10000. The length alone ends the loop,
// so a zero unit inside the string is encoded like any other character.
std::string utf8(const UChar* s, int32_t n) {
    std::string out;
    for (int32_t i = 0; i < n; ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            // The ++i consumes the second half of the pair, which the loop would otherwise meet
            // again as a lone surrogate. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
            // written below as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Two digits per byte, high half first, so 0x0A becomes "0a" and the result is always 2 * n
// characters long.
std::string hex(const uint8_t* b, int32_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int32_t i = 0; i < n; ++i) {
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    return out;
}

// Walks a resource tree recursively in two forms. text() is for reading and cuts long binaries
// short, while json() keeps every byte and marks the kinds JSON lacks, so a new resource kind
// needs a case in both.
class Dumper {
public:
    explicit Dumper(const orv::ResourceData& data) : data_(data) {}

    // Prints r and everything under it at two spaces per indent level. A null key leaves the
    // heading as bare padding.
    void text(orv::Resource r, const char* key, int indent) {
        const std::string pad(size_t(indent) * 2, ' ');
        const std::string head = pad + (key != nullptr ? std::string(key) + " " : std::string());
        int32_t n = 0;
        switch (orv::ResourceData::kind(r)) {
            case orv::RES_KIND_STRING: {
                const UChar* s = data_.getString(r, &n);
                std::printf("%s%s\n", head.c_str(), orvcli::jsonString(utf8(s, n)).c_str());
                break;
            }
            case orv::RES_KIND_INT:
            case orv::RES_KIND_INT32:
                std::printf("%s%d\n", head.c_str(), data_.getInt(r));
                break;
            case orv::RES_KIND_INT_VECTOR: {
                const int32_t* v = data_.getIntVector(r, &n);
                std::string line = head + "intvector";
                for (int32_t i = 0; i < n; ++i) line += " " + std::to_string(v[i]);
                std::printf("%s\n", line.c_str());
                break;
            }
            case orv::RES_KIND_BINARY: {
                const uint8_t* b = data_.getBinary(r, &n);
                // At most kBinaryShown bytes reach hex(), so a 100-byte item prints 128 digits and
                // then "... (100 bytes)". The temporary strings behind the c_str() calls live
                // until printf returns.
                std::printf("%sbinary %s%s\n", head.c_str(), hex(b, n < kBinaryShown ? n : kBinaryShown).c_str(),
                            n > kBinaryShown ? ("... (" + std::to_string(n) + " bytes)").c_str() : "");
                break;
            }
            case orv::RES_KIND_ALIAS:
                std::printf("%salias %s\n", head.c_str(), orvcli::jsonString(data_.getAliasPath(r)).c_str());
                break;
            // Any kind not handled above is treated as a container: a table gets braces,
            // everything else gets square brackets.
            default: {
                const bool table = orv::ResourceData::kind(r) == orv::RES_KIND_TABLE;
                std::printf("%s%s\n", head.c_str(), table ? "{" : "[");
                for (int32_t i = 0, count = data_.count(r); i < count; ++i) {
                    const char* itemKey = nullptr;
                    const orv::Resource item = data_.itemAt(r, i, &itemKey);
                    text(item, itemKey, indent + 1);
                }
                // The closing bracket uses pad rather than head, so the key is not printed a
                // second time.
                std::printf("%s%s\n", pad.c_str(), table ? "}" : "]");
            }
        }
    }

    // Builds the whole subtree as one string without line breaks. Integer vectors, binaries and
    // aliases become objects with a single "$" key, which keeps them apart from plain arrays and
    // strings.
    std::string json(orv::Resource r) {
        int32_t n = 0;
        switch (orv::ResourceData::kind(r)) {
            case orv::RES_KIND_STRING: {
                const UChar* s = data_.getString(r, &n);
                return orvcli::jsonString(utf8(s, n));
            }
            case orv::RES_KIND_INT:
            case orv::RES_KIND_INT32:
                return std::to_string(data_.getInt(r));
            case orv::RES_KIND_INT_VECTOR: {
                const int32_t* v = data_.getIntVector(r, &n);
                // The wrapper tells a vector from an ordinary array: values 1 and 2 give
                // {"$intvector":[1,2]}, where an array of two integers gives [1,2].
                std::string out = "{\"$intvector\":[";
                for (int32_t i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(v[i]);
                return out + "]}";
            }
            case orv::RES_KIND_BINARY: {
                const uint8_t* b = data_.getBinary(r, &n);
                // Unlike text(), this writes the full length, since shortened bytes could not be
                // compiled back.
                return "{\"$binary\":\"" + hex(b, n) + "\"}";
            }
            case orv::RES_KIND_ALIAS:
                return "{\"$alias\":" + orvcli::jsonString(data_.getAliasPath(r)) + "}";
            default: {
                const bool table = orv::ResourceData::kind(r) == orv::RES_KIND_TABLE;
                std::string out = table ? "{" : "[";
                for (int32_t i = 0, count = data_.count(r); i < count; ++i) {
                    const char* key = nullptr;
                    const orv::Resource item = data_.itemAt(r, i, &key);
                    if (i) out += ",";
                    if (table) out += orvcli::jsonString(key) + ":";
                    out += json(item);
                }
                return out + (table ? "}" : "]");
            }
        }
    }

private:
    // Held by reference, so the ResourceData must outlive the Dumper.
    const orv::ResourceData& data_;
};

// Follows KEY-PATH through tables (exact key first, since keys may hold "/") and arrays
// (decimal indexes). Returns false with a message naming the component that fails.
bool descend(const orv::ResourceData& data, const std::string& path, orv::Resource& r, const char*& key,
             std::string& error) {
    // at is the offset of the first unread character. Each round resolves one component, moves r
    // to it and steps past the slash. An empty path skips the loop and leaves r where it was.
    size_t at = 0;
    while (at < path.size()) {
        const int32_t kind = orv::ResourceData::kind(r);
        std::string rest = path.substr(at);
        size_t slash = rest.find('/');
        // The entire remaining path is tried as one key, and a hit drops the slash so that part
        // becomes all of rest. With path "x/a/b", "x" is taken first, and then "a/b" matches if
        // the table under x has that key.
        if (kind == orv::RES_KIND_TABLE && data.findInTable(r, rest.c_str(), nullptr) != orv::RES_NONE) {
            slash = std::string::npos;
        }
        const std::string part = rest.substr(0, slash);
        orv::Resource next = orv::RES_NONE;
        if (kind == orv::RES_KIND_TABLE) {
            int32_t index = -1;
            next = data.findInTable(r, part.c_str(), &index);
            // Looks the item up again by index only to set key to the key the table stores. The
            // caller uses key after this function returns, when part no longer exists.
            if (next != orv::RES_NONE) data.itemAt(r, index, &key);
        } else if (kind == orv::RES_KIND_ARRAY && !part.empty() && part.size() < 10 &&
                   part.find_first_not_of("0123456789") == std::string::npos) {
            // The conditions above limit part to one to nine digits, at most 999999999, so stoi
            // can neither throw nor overflow int32_t.
            next = data.itemAt(r, std::stoi(part), nullptr);
            // Array items have no key. Without this reset the key of an enclosing table would be
            // printed as the item's heading.
            key = nullptr;
        } else if (kind == orv::RES_KIND_ALIAS) {
            error = "the path reaches an alias to " + std::string(data.getAliasPath(r)) + " before '" + part + "'";
            return false;
        }
        // Also reached when r is a string, number or other leaf, because no branch above sets next
        // for those kinds.
        if (next == orv::RES_NONE) {
            error = "no '" + part + "' at offset " + std::to_string(at) + " of the key path";
            return false;
        }
        r = next;
        at += part.size() + (slash == std::string::npos ? 0 : 1);
        // A path such as "a/" would otherwise end the loop normally and be accepted as "a".
        if (slash != std::string::npos && at == path.size()) {
            error = "the key path ends with '/'";
            return false;
        }
    }
    return true;
}

// Flattens the "versions" item to one line for the list header: "a 1\nb 2\n" becomes "a 1 b 2".
// The result is empty when the item is not found.
std::string versionLine() {
    const uint8_t* item = nullptr;
    int32_t length = 0;
    UErrorCode status = U_OK;
    if (!orv::DataPackage::findEmbedded("versions", &item, &length, status)) return std::string();
    std::string text(reinterpret_cast<const char*>(item), size_t(length));
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Prints a header for the package and then one line per item. With --json each line is an object
// of its own, not an element of one array.
int runList(const orvcli::Args& args) {
    int32_t length = 0;
    const uint8_t* package = orvdata_getPackage(&length);
    UErrorCode status = U_OK;
    const int32_t n = orv::DataPackage::count(package, length, status);
    if (U_FAILURE(status)) {
        return orvcli::reportBadInput(std::string("the embedded package is unreadable: ") + u_errorName(status));
    }
    const std::string versions = versionLine();
    if (args.json()) {
        std::printf("{\"package\":%s,\"items\":%d,\"bytes\":%d,\"versions\":%s}\n",
                    orvcli::jsonString(ORV_DATA_PACKAGE_NAME).c_str(), n, length, orvcli::jsonString(versions).c_str());
    } else {
        std::printf("package %s: %d items, %d bytes; %s\n", ORV_DATA_PACKAGE_NAME, n, length, versions.c_str());
    }
    for (int32_t i = 0; i < n; ++i) {
        const char* name = nullptr;
        const uint8_t* item = nullptr;
        int32_t size = 0;
        orv::DataPackage::itemAt(package, length, i, &name, &item, &size, status);
        orv::ResourceData data;
        // A separate status keeps one unreadable bundle from affecting the rest of the listing.
        // Such an item is printed with its size but no locale.
        UErrorCode local = U_OK;
        // The length test comes first because the suffix comparison steps back four characters
        // from the end of the name. Only names that end in ".res" get as far as init().
        const bool bundle = strlen(name) > 4 && strcmp(name + strlen(name) - 4, ".res") == 0 &&
                            data.init(item, size, local);
        if (args.json()) {
            std::printf("{\"item\":%s,\"size\":%d%s}\n", orvcli::jsonString(name).c_str(), size,
                        bundle ? (",\"locale\":" + orvcli::jsonString(data.locale())).c_str() : "");
        } else if (bundle) {
            std::printf("%s\t%d\t%s\n", name, size, data.locale());
        } else {
            std::printf("%s\t%d\n", name, size);
        }
    }
    return orvcli::kExitOk;
}

int runDump(const orvcli::Args& args, const std::vector<std::string>& rest) {
    if (rest.empty() || rest.size() > 2) {
        return orvcli::reportUsage("data", "dump takes ITEM [KEY-PATH]");
    }
    const std::string& name = rest[0];
    // fileBytes and source are declared outside the branches because bytes points at data they
    // hold, and that data is read until the dump is finished.
    std::vector<uint8_t> fileBytes;
    orv::DataSource source;
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    if (args.has("file")) {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            return orvcli::reportBadInput("cannot read '" + name + "'");
        }
        fileBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Checked before the cast below, since lengths are int32_t and a larger size would not
        // fit.
        if (fileBytes.size() > size_t(INT32_MAX)) {
            return orvcli::reportBadInput("'" + name + "' is too large");
        }
        bytes = fileBytes.data();
        length = int32_t(fileBytes.size());
    } else {
        if (!orv::DataSource::isSafeName(name.c_str())) {
            return orvcli::reportBadInput("'" + name + "' is not an item name");
        }
        UErrorCode status = U_OK;
        // The override directory first, as every reader of the data does.
        if (!source.find(name.c_str(), true, status)) {
            // Clears the first lookup's failure, so the check below judges the second lookup
            // alone.
            status = U_OK;
            source.find(name.c_str(), false, status);
        }
        if (U_FAILURE(status)) {
            return orvcli::reportBadInput("no item '" + name + "' (" + u_errorName(status) + ")");
        }
        bytes = source.bytes();
        length = source.length();
    }
    orv::ResourceData data;
    UErrorCode status = U_OK;
    if (!data.init(bytes, length, status)) {
        return orvcli::reportBadInput("'" + name + "' is not a valid bundle (" + u_errorName(status) + ")");
    }
    // Without a KEY-PATH, r stays at the root and key stays null. Otherwise descend() moves both.
    orv::Resource r = data.root();
    const char* key = nullptr;
    if (rest.size() == 2) {
        std::string error;
        if (!descend(data, rest[1], r, key, error)) {
            return orvcli::reportBadInput(name + ": " + error);
        }
    }
    Dumper dumper(data);
    // The JSON form prints just the selected resource, without its key or the locale line, so
    // standard output is a single JSON value.
    if (args.json()) {
        std::printf("%s\n", dumper.json(r).c_str());
    } else {
        std::printf("locale %s\n", data.locale());
        if (rest.size() == 2) {
            dumper.text(r, key, 0);
        } else {
            // The root's items are printed one by one at indent 0, which leaves out the braces
            // that text() would put around the root itself.
            for (int32_t i = 0, n = data.count(r); i < n; ++i) {
                const char* itemKey = nullptr;
                const orv::Resource item = data.itemAt(r, i, &itemKey);
                dumper.text(item, itemKey, 0);
            }
        }
    }
    return orvcli::kExitOk;
}

// Takes the subcommand from the first positional argument and passes on the remainder, so rest[0]
// in runDump() is ITEM.
int runData(const orvcli::Args& args) {
    const auto& pos = args.positional();
    if (pos.empty()) {
        return orvcli::reportUsage("data", "expected 'list' or 'dump ITEM [KEY-PATH]'");
    }
    const std::vector<std::string> rest(pos.begin() + 1, pos.end());
    if (pos[0] == "list") {
        if (!rest.empty()) return orvcli::reportUsage("data", "unexpected argument '" + rest[0] + "'");
        // Options are declared for the command as a whole, so the parser accepts --file with
        // either subcommand and list has to refuse it here.
        if (args.has("file")) return orvcli::reportUsage("data", "--file applies to dump");
        return runList(args);
    }
    if (pos[0] == "dump") {
        return runDump(args, rest);
    }
    return orvcli::reportUsage("data", "unknown subcommand '" + pos[0] + "'");
}

}  // namespace

// Registers the command under the name main() looks up. The option list goes to Args::parse(), and
// runData is called with the result.
ORV_CLI_COMMAND({"data", "the data package's items; a bundle as text", "data list | data dump [--file] ITEM [KEY-PATH]",
                 {{"file", 0, nullptr, "ITEM is a bundle file on disk rather than an item of the data"}},
                 runData});
