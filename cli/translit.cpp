// orv translit ID [TEXT..]: transliterates each text (or each line of standard input) by a
// registered ID or compound ID; --rules FILE compiles a rule file instead (all arguments are
// then text), --reverse uses the inverse direction, --list prints the available IDs.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "cli.h"
#include "translit.h"

namespace {

// Transliterates texts with one transliterator, which is either looked up by ID or compiled from a
// rule file, or lists the available IDs. The transliterator is made first and then applied to each
// item in turn, so a bad ID or rule file ends the command before any text is read. Errors from
// both ways of making it share one report, which shows where parsing stopped when the parse error
// holds a position or context.
std::string utf8(const orv::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// A rule error as the tool reports parse errors: code, offset, then the text around the
// offset with a caret under it.
int reportRuleError(const std::string& what, UErrorCode status, const UParseError& pe) {
    std::string message = what + ": " + u_errorName(status);
    // A negative offset means that no position is known; runTranslit sets -1 before either call.
    if (pe.offset >= 0) message += " at offset " + std::to_string(pe.offset);
    const std::string before = utf8(orv::UnicodeString(pe.preContext));
    const std::string after = utf8(orv::UnicodeString(pe.postContext));
    orvcli::reportBadInput(message);
    if (!before.empty() || !after.empty()) {
        std::string context = before + after;
        orvcli::sanitizeUtf8(context);
        // Each line break or tab becomes exactly one space, which keeps the context on one line
        // and the caret in its column.
        for (char& c : context) {
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        }
        // Counts code points, not bytes, since the caret is placed by characters. With "é > "
        // before the error, 5 bytes but 4 code points, four spaces put the caret under the first
        // character after it.
        const size_t caret = orv::UnicodeString::fromUTF8(before).countChar32();
        std::fprintf(stderr, "  %s\n  %s^\n", context.c_str(), std::string(caret, ' ').c_str());
    }
    return orvcli::kExitBadInput;
}

int runTranslit(const orvcli::Args& args) {
    // Listing comes first and returns, so it needs neither an ID nor a text.
    if (args.has("list")) {
        const int32_t n = orv::Transliterator::countAvailableIDs();
        for (int32_t i = 0; i < n; ++i) {
            const std::string id = utf8(orv::Transliterator::getAvailableID(i));
            if (args.json()) {
                std::printf("{\"id\":%s}\n", orvcli::jsonString(id).c_str());
            } else {
                std::printf("%s\n", id.c_str());
            }
        }
        return orvcli::kExitOk;
    }
    const UTransDirection dir = args.has("reverse") ? UTRANS_REVERSE : UTRANS_FORWARD;
    std::unique_ptr<orv::Transliterator> t;
    // Index of the first argument that is text: 0 with --rules, 1 when argument 0 is the ID.
    size_t firstText = 0;
    UErrorCode status = U_OK;
    UParseError pe;
    // Gives reportRuleError defined values to read if the library fails without filling pe in; it
    // then prints the message alone.
    pe.offset = -1;
    pe.preContext[0] = pe.postContext[0] = 0;
    if (args.has("rules")) {
        const std::string path = args.value("rules");
        std::ifstream in(path, std::ios::binary);
        if (!in) return orvcli::reportBadInput("cannot read rules file " + orvcli::jsonString(path));
        std::ostringstream buffer;
        buffer << in.rdbuf();
        std::string rules = buffer.str();
        // Rules with invalid UTF-8 are refused, not repaired, because a replacement character
        // would become part of a rule and change its meaning.
        if (!orvcli::sanitizeUtf8(rules)) {
            return orvcli::reportBadInput("rules file " + orvcli::jsonString(path) + " is not valid UTF-8");
        }
        t.reset(orv::Transliterator::createFromRules(orv::UnicodeString(u"Rules"), orv::UnicodeString::fromUTF8(rules),
                                                     dir, pe, status));
        if (U_FAILURE(status)) return reportRuleError("rules file " + orvcli::jsonString(path), status, pe);
    } else {
        if (args.positional().empty()) return orvcli::reportUsage("translit", "an ID is needed (or --rules, --list)");
        const std::string id = args.positional()[0];
        firstText = 1;
        t.reset(orv::Transliterator::createInstance(orv::UnicodeString::fromUTF8(id), dir, pe, status));
        if (U_FAILURE(status) || t == nullptr) {
            // An unknown ID has no place to point at, so it gets a hint to --list instead of the
            // parse error report.
            if (status == U_ERR_INVALID_ID) {
                return orvcli::reportBadInput("no transliterator " + orvcli::jsonString(id) + " (see --list)");
            }
            return reportRuleError("transliterator " + orvcli::jsonString(id), status, pe);
        }
    }
    bool hadInvalid = false;
    const std::vector<std::string> items = orvcli::inputItems(args, firstText, hadInvalid);
    for (const std::string& item : items) {
        orv::UnicodeString text = orv::UnicodeString::fromUTF8(item);
        // Changes text in place, so the JSON output takes its input field from item.
        t->transliterate(text);
        const std::string out = utf8(text);
        if (args.json()) {
            std::printf("{\"input\":%s,\"output\":%s}\n", orvcli::jsonString(item).c_str(),
                        orvcli::jsonString(out).c_str());
        } else {
            std::printf("%s\n", out.c_str());
        }
    }
    return hadInvalid ? orvcli::kExitBadInput : orvcli::kExitOk;
}

}  // namespace

// The option names must match the strings runTranslit asks for. Only --rules takes an argument;
// the other two are flags.
ORV_CLI_COMMAND({"translit",
                 "transliterate text by ID or by rules",
                 "translit [--reverse] ID [TEXT..] | translit --rules FILE [TEXT..] | translit --list",
                 {{"list", 0, nullptr, "print the available IDs"},
                  {"rules", 0, "FILE", "compile the rules in FILE instead of looking up an ID"},
                  {"reverse", 0, nullptr, "use the inverse direction"}},
                 runTranslit});
