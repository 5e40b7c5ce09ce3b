/*
 * Turns an argument vector into options and operands, holds the table of commands, and supplies
 * the text, JSON and time helpers that commands share. A CommandRegistrar stores its Command in
 * the map owned by commands(), normally during static initialisation. Args::parse fills the option
 * map and the operand list, and the lookups and inputItems read them afterwards, so parsing has to
 * come first. Failures travel as a false result with a message, which reportUsage or
 * reportBadInput can print and turn into an exit status.
 */
#include "cli.h"

#include <cctype>
#include <iostream>

#include "gregoimp.h"
#include "putil.h"

namespace orvcli {

// Default fallback of value(), which returns a reference; static storage keeps that reference
// valid after the call.
const std::string Args::empty_;

namespace {

const OptionDef kCommonOptions[] = {
    {"help", 'h', nullptr, "show this help"},
    {"json", 0, nullptr, "print one JSON object per result"},
};

// `count` decimal digits at `pos` of `text`.
bool digits(const std::string& text, size_t pos, size_t count, int32_t& value) {
    // Checking the length first keeps the loop inside the text. On a non-digit, value holds the
    // digits read so far, so callers use it only after a true result.
    if (pos + count > text.size()) return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (!isdigit((unsigned char)text[i])) return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Common options are searched first, so a command's own option named "help" or "json" would not be
// reached. The result points into the table or the caller's vector and lives only as long as that
// does.
const OptionDef* findLong(const std::vector<OptionDef>& options, const std::string& name) {
    for (const OptionDef& s : kCommonOptions) {
        if (name == s.longName) return &s;
    }
    for (const OptionDef& s : options) {
        if (name == s.longName) return &s;
    }
    return nullptr;
}

const OptionDef* findShort(const std::vector<OptionDef>& options, char c) {
    for (const OptionDef& s : kCommonOptions) {
        if (s.shortName == c) return &s;
    }
    for (const OptionDef& s : options) {
        if (s.shortName != 0 && s.shortName == c) return &s;
    }
    return nullptr;
}

}  // namespace

bool Args::parse(const std::vector<std::string>& argv, const std::vector<OptionDef>& options,
                 std::string& error) {
    // Clearing first lets one Args be parsed again. After a failure, the options and operands
    // stored before the offending argument remain.
    options_.clear();
    positional_.clear();
    bool optionsEnded = false;
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        // A lone "-" is an operand (standard input by convention), and so is a negative number.
        const bool isNumber = arg.size() > 1 && arg[0] == '-' && (isdigit((unsigned char)arg[1]) || arg[1] == '.');
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || isNumber) {
            positional_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] == '-') {
            std::string name = arg.substr(2), value;
            // Only the first '=' splits, so "--name=a=b" gives the value "a=b". "--name=" counts
            // as an explicit empty value and does not consume the next argument.
            const size_t eq = name.find('=');
            const bool inlineValue = eq != std::string::npos;
            if (inlineValue) {
                value = name.substr(eq + 1);
                name.resize(eq);
            }
            const OptionDef* option = findLong(options, name);
            if (option == nullptr) {
                error = "unknown option '--" + name + "'";
                return false;
            }
            if (option->valueName == nullptr) {
                if (inlineValue) {
                    error = "option '--" + name + "' takes no value";
                    return false;
                }
                // A flag is recorded as an empty string: has() sees the key, values() yields one
                // entry per occurrence, and value() returns "" and not the fallback.
                options_[name].push_back("");
            } else if (inlineValue) {
                options_[name].push_back(value);
            } else if (i + 1 < argv.size()) {
                // The next argument is taken whatever it looks like, even with a leading dash, and
                // the increment stops the outer loop from parsing it again.
                options_[name].push_back(argv[++i]);
            } else {
                error = "option '--" + name + "' needs a value (" + option->valueName + ")";
                return false;
            }
            continue;
        }
        // Short options, possibly bundled; one that takes a value ends the bundle.
        for (size_t k = 1; k < arg.size(); ++k) {
            const OptionDef* option = findShort(options, arg[k]);
            if (option == nullptr) {
                error = std::string("unknown option '-") + arg[k] + "'";
                return false;
            }
            if (option->valueName == nullptr) {
                // Stored under the long name, so "-h" and "--help" share one key.
                options_[option->longName].push_back("");
                continue;
            }
            // The rest of the argument is the value: with an option 's' that takes one,
            // "-sprimary" stores "primary".
            if (k + 1 < arg.size()) {
                options_[option->longName].push_back(arg.substr(k + 1));
            } else if (i + 1 < argv.size()) {
                options_[option->longName].push_back(argv[++i]);
            } else {
                error = std::string("option '-") + arg[k] + "' needs a value (" + option->valueName + ")";
                return false;
            }
            break;
        }
    }
    return true;
}

// The last occurrence wins. The reference points into the map or at fallback, so a temporary
// passed as fallback must not be used beyond the full expression that made the call.
const std::string& Args::value(const std::string& name, const std::string& fallback) const {
    auto it = options_.find(name);
    return it == options_.end() || it->second.empty() ? fallback : it->second.back();
}

std::vector<std::string> Args::values(const std::string& name) const {
    auto it = options_.find(name);
    return it == options_.end() ? std::vector<std::string>() : it->second;
}

std::map<std::string, Command>& commands() {
    // A function-local static is built on first use, so registrars in other source files can run
    // before this file's own statics are initialised.
    static std::map<std::string, Command> registry;
    return registry;
}

CommandRegistrar::CommandRegistrar(Command command) {
    // The name is copied out first because the move may happen before the other argument is read.
    // emplace keeps the existing entry if a name is registered twice.
    std::string name = command.name;
    commands().emplace(name, std::move(command));
}

void printUsage(const Command& command, std::FILE* out) {
    std::fprintf(out, "usage: orv %s\n  %s\n\noptions:\n", command.synopsis, command.summary);
    auto line = [out](const OptionDef& s) {
        // Four spaces stand in for "-x, ", so the long names line up whether or not there is a
        // short form.
        std::string left = s.shortName ? std::string("-") + s.shortName + ", " : "    ";
        left += std::string("--") + s.longName;
        if (s.valueName) left += std::string(" ") + s.valueName;
        std::fprintf(out, "  %-30s %s\n", left.c_str(), s.help);
    };
    for (const OptionDef& s : command.options) line(s);
    for (const OptionDef& s : kCommonOptions) line(s);
}

int reportBadInput(const std::string& message) {
    std::fprintf(stderr, "orv: %s\n", message.c_str());
    return kExitBadInput;
}

int reportUsage(const std::string& command, const std::string& message) {
    if (command.empty()) {
        std::fprintf(stderr, "orv: %s (see 'orv help')\n", message.c_str());
    } else {
        std::fprintf(stderr, "orv %s: %s (see 'orv %s --help')\n", command.c_str(), message.c_str(),
                     command.c_str());
    }
    return kExitUsage;
}

bool sanitizeUtf8(std::string& text) {
    // The result is built separately and swapped in only if something was replaced, so well-formed
    // text is left untouched.
    std::string out;
    bool valid = true;
    const size_t n = text.size();
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t i = 0;
    while (i < n) {
        const unsigned char b = byte(i);
        // Zero means the byte cannot start a character: a stray continuation byte, C0, C1, or F5
        // and above.
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b < 0x80) {
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            // The narrowed second-byte ranges for E0 and F0 exclude overlong forms; the one for F4
            // stops at U+10FFFF.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        // Accept the longest well-formed prefix; a maximal ill-formed part becomes one U+FFFD.
        size_t good = len == 0 ? 0 : 1;
        if (len > 1) {
            if (i + 1 < n && byte(i + 1) >= lo && byte(i + 1) <= hi) {
                good = 2;
                while (good < len && i + good < n && (byte(i + good) & 0xC0) == 0x80) ++good;
            }
        }
        if (len != 0 && good == len) {
            out.append(text, i, len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            valid = false;
            // E2 82 41 gives len 3 and good 2, so one U+FFFD replaces two bytes and 41 is read
            // next as 'A'. ED A0 80 fails at its second byte and becomes three U+FFFD, one per
            // byte. Advancing by at least one keeps the loop moving.
            i += good == 0 ? 1 : good;
        }
    }
    if (!valid) text.swap(out);
    return valid;
}

std::vector<std::string> inputItems(const Args& args, size_t first, bool& hadInvalid) {
    std::vector<std::string> items;
    hadInvalid = false;
    const auto& pos = args.positional();
    // Standard input is read only when no operand is left from `first` on.
    if (pos.size() > first) {
        for (size_t i = first; i < pos.size(); ++i) {
            std::string item = pos[i];
            if (!sanitizeUtf8(item)) {
                std::fprintf(stderr, "orv: argument %zu: invalid UTF-8 replaced with U+FFFD\n", i + 1);
                hadInvalid = true;
            }
            items.push_back(std::move(item));
        }
        return items;
    }
    std::string line;
    size_t lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        // getline removes just the '\n', so the '\r' of a CRLF line is dropped here. Empty lines
        // still become items.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!sanitizeUtf8(line)) {
            std::fprintf(stderr, "orv: line %zu: invalid UTF-8 replaced with U+FFFD\n", lineNumber);
            hadInvalid = true;
        }
        items.push_back(std::move(line));
    }
    return items;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

bool parseTime(const std::string& text, double& millis, std::string& error) {
    if (text == "now") {
        millis = uprv_getUTCtime();
        return true;
    }
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t firstDigit = i;
    while (i < text.size() && isdigit((unsigned char)text[i])) ++i;
    // Only a text made wholly of digits after an optional sign counts as milliseconds: "2021" is
    // 2021 ms, not a year, while "2021-01-01T00:00Z" stops at the first '-' and goes on to the
    // date parser.
    if (i == text.size() && i > firstDigit) {
        // Seventeen digits, leading zeros included, always fit the 64-bit result of strtoll.
        if (i - firstDigit > 17) {
            error = "time '" + text + "' is out of range";
            return false;
        }
        millis = (double)std::strtoll(text.c_str(), nullptr, 10);
        return true;
    }
    // YYYY-MM-DDTHH:MM[:SS[.fff]](Z|+HH:MM|-HH:MM|+HHMM|-HHMM)
    int32_t y, mo, d, h, mi, s = 0, ms = 0;
    // Returns false so that each check can report and leave in one statement; `at` is a zero-based
    // byte offset.
    auto fail = [&](size_t at, const char* what) {
        error = "time '" + text + "' at offset " + std::to_string(at) + ": expected " + what;
        return false;
    };
    if (!digits(text, 0, 4, y)) return fail(0, "a four-digit year, milliseconds or 'now'");
    if (text.size() < 5 || text[4] != '-' || !digits(text, 5, 2, mo)) return fail(4, "-MM");
    if (text.size() < 8 || text[7] != '-' || !digits(text, 8, 2, d)) return fail(7, "-DD");
    if (text.size() < 11 || (text[10] != 'T' && text[10] != 't')) return fail(10, "'T'");
    if (!digits(text, 11, 2, h)) return fail(11, "HH");
    if (text.size() < 14 || text[13] != ':' || !digits(text, 14, 2, mi)) return fail(13, ":MM");
    // The fields up to the minutes have fixed positions and end at offset 15; from here on parts
    // are optional and pos tracks the place.
    size_t pos = 16;
    if (pos < text.size() && text[pos] == ':') {
        if (!digits(text, pos + 1, 2, s)) return fail(pos, ":SS");
        pos += 3;
        if (pos < text.size() && text[pos] == '.') {
            size_t start = ++pos;
            int32_t scale = 100;
            while (pos < text.size() && isdigit((unsigned char)text[pos])) {
                // ".25" gives 2 * 100 + 5 * 10 = 250 ms. After three digits scale is 0, so further
                // digits are accepted but dropped: ".1239" is 123 ms.
                ms += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start) return fail(start, "fraction digits");
        }
    }
    // The month is tested before monthLength uses it, as a zero-based number. Hour 24 and second
    // 60 are rejected.
    if (mo < 1 || mo > 12 || d < 1 || d > orv::Grego::monthLength(y, mo - 1) || h > 23 || mi > 59 || s > 59) {
        error = "time '" + text + "' is not a valid date and time";
        return false;
    }
    int32_t offsetMinutes = 0;
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        int32_t oh, om;
        if (!digits(text, pos + 1, 2, oh)) return fail(pos + 1, "offset hours");
        size_t at = pos + 3;
        if (at < text.size() && text[at] == ':') ++at;
        if (!digits(text, at, 2, om) || oh > 23 || om > 59) return fail(at, "offset minutes");
        // The sign covers hours and minutes together: "-05:30" is -(5 * 60 + 30) = -330.
        offsetMinutes = sign * (oh * 60 + om);
        pos = at + 2;
    } else {
        return fail(pos, "'Z' or an offset such as +02:00");
    }
    if (pos != text.size()) return fail(pos, "the end of the time");
    // The fields are local time, so the offset is subtracted: 02:00 with +02:00 gives 7200000 -
    // 7200000 = 0, midnight UTC of that day.
    millis = orv::Grego::fieldsToDay(y, mo - 1, d) * orv::kOneDay + h * 3600000.0 + mi * 60000.0 + s * 1000.0 + ms -
             offsetMinutes * 60000.0;
    return true;
}

}  // namespace orvcli
