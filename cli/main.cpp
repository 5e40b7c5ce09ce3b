// orv COMMAND [OPTIONS] [ARGS]: dispatches to the registered commands.
#include <cstdio>
#include <cstring>

#include "cli.h"

namespace {

// Returns 0 so that main() can use the call directly as its exit status for help.
int listCommands(std::FILE* out) {
    std::fprintf(out, "usage: orv COMMAND [OPTIONS] [ARGS]\n\ncommands:\n");
    for (const auto& entry : orvcli::commands()) {
        std::fprintf(out, "  %-14s %s\n", entry.first.c_str(), entry.second.summary);
    }
    // Added by hand because main() handles help itself and it is not in the registry.
    std::fprintf(out, "  %-14s %s\n", "help", "show the usage of a command");
    std::fprintf(out, "\n'orv COMMAND --help' describes a command.\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A bare "orv" prints the same list as help but exits with the usage status, so scripts can
    // tell them apart.
    if (argc < 2) {
        listCommands(stdout);
        return orvcli::kExitUsage;
    }
    std::string name = argv[1];
    std::vector<std::string> rest(argv + 2, argv + argc);
    if (name == "help" || name == "--help" || name == "-h") {
        if (rest.empty()) return listCommands(stdout);
        auto it = orvcli::commands().find(rest[0]);
        if (it == orvcli::commands().end()) {
            listCommands(stderr);
            return orvcli::reportUsage("", "unknown command '" + rest[0] + "'");
        }
        orvcli::printUsage(it->second, stdout);
        return orvcli::kExitOk;
    }
    auto it = orvcli::commands().find(name);
    if (it == orvcli::commands().end()) {
        listCommands(stderr);
        return orvcli::reportUsage("", "unknown command '" + name + "'");
    }
    const orvcli::Command& command = it->second;
    orvcli::Args args;
    std::string error;
    if (!args.parse(rest, command.options, error)) {
        return orvcli::reportUsage(name, error);
    }
    // Checked after parsing, so an argument error is reported even when --help is also given.
    if (args.has("help")) {
        orvcli::printUsage(command, stdout);
        return orvcli::kExitOk;
    }
    const int status = command.run(args);
    // Output is buffered, so a full disk or closed pipe may show only at this flush. A write error
    // replaces the status the command returned.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "orv: write error on standard output\n");
        return orvcli::kExitBadInput;
    }
    return status;
}
