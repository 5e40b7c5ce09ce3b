// The frame of the orv tool: the command registry, the one argument parser all commands share,
// input reading and output helpers. Each command lives in its own file and registers itself
// with ORV_CLI_COMMAND.
#ifndef ORV_CLI_H
#define ORV_CLI_H

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvcli {

enum ExitStatus { kExitOk = 0, kExitBadInput = 1, kExitUsage = 2 };

struct OptionDef {
    const char* longName;   // without the leading "--"
    char shortName;         // 0 for none
    const char* valueName;  // null for a flag; otherwise the placeholder shown in usage
    const char* help;
};

/** Parsed command line of one command: options by long name, then the positional arguments. */
class Args {
public:
    /**
     * Parses argv against `options` (plus the common --help and --json). Accepts "--name value",
     * "--name=value", "-x value", "-xvalue", bundled short flags ("-ic") and "--" to end the
     * options. Returns false with a one-line message naming the offending argument.
     */
    bool parse(const std::vector<std::string>& argv, const std::vector<OptionDef>& options,
               std::string& error);

    bool has(const std::string& name) const { return options_.count(name) != 0; }
    /** The last value given for an option, or `fallback`. */
    const std::string& value(const std::string& name, const std::string& fallback = empty_) const;
    /** Every value given for an option, in order. */
    std::vector<std::string> values(const std::string& name) const;
    const std::vector<std::string>& positional() const { return positional_; }
    bool json() const { return has("json"); }

private:
    static const std::string empty_;
    std::map<std::string, std::vector<std::string>> options_;
    std::vector<std::string> positional_;
};

struct Command {
    const char* name;
    const char* summary;   // one line for the command list
    const char* synopsis;  // "COMMAND [OPTIONS] ARGS", shown by --help
    std::vector<OptionDef> options;
    std::function<int(const Args&)> run;
};

/** The registered commands, sorted by name. */
std::map<std::string, Command>& commands();

struct CommandRegistrar {
    explicit CommandRegistrar(Command command);
};

#define ORV_CLI_CONCAT_(a, b) a##b
#define ORV_CLI_CONCAT(a, b) ORV_CLI_CONCAT_(a, b)
/** Registers a command at start-up: ORV_CLI_COMMAND({"name", "summary", ...}); */
#define ORV_CLI_COMMAND(...) \
    static ::orvcli::CommandRegistrar ORV_CLI_CONCAT(orvCliRegistrar, __LINE__)(::orvcli::Command __VA_ARGS__)

/** Prints a command's usage and options to `out`. */
void printUsage(const Command& command, std::FILE* out);

/** "orv: MESSAGE" on stderr; returns kExitBadInput. */
int reportBadInput(const std::string& message);
/** "orv COMMAND: MESSAGE" plus a pointer to --help on stderr; returns kExitUsage. */
int reportUsage(const std::string& command, const std::string& message);

/**
 * Makes `text` well-formed UTF-8: each maximal ill-formed subsequence becomes U+FFFD.
 * Returns true when the text was already well-formed.
 */
bool sanitizeUtf8(std::string& text);

/**
 * The items a text command works on: the positional arguments from `first` on, or, when there
 * are none, the lines of standard input. Invalid UTF-8 is replaced with U+FFFD and reported on
 * stderr with its line number; `hadInvalid` tells the caller.
 */
std::vector<std::string> inputItems(const Args& args, size_t first, bool& hadInvalid);

/**
 * Reads a TIME: milliseconds since 1970, "now", or an ISO-8601 instant
 * (YYYY-MM-DDTHH:MM[:SS[.fff]] with Z or an offset +HH:MM, -HH:MM, +HHMM, -HHMM). On failure
 * `error` names what is wrong and where.
 */
bool parseTime(const std::string& text, double& millis, std::string& error);

/** Writes `text` as a JSON string literal (with quotes) to `out`. */
std::string jsonString(const std::string& text);

}  // namespace orvcli

#endif
