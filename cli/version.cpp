// orv version: the library version, the build suffix and the versions of the data.
#include <cstdio>

#include "cli.h"
#include "orvpkg.h"
#include "orvversion.h"

namespace {

// Prints the versions of the library and of its data. Each data version is looked up separately,
// and a failed lookup yields a placeholder and clears a flag shared by all three, so everything is
// printed before the command reports failure.
std::string dataVersion(const char* key, bool& ok) {
    char buffer[64];
    UErrorCode status = U_OK;
    const int32_t length = orv_getDataVersion(key, buffer, sizeof buffer, &status);
    // A version that fills all 64 bytes leaves no room for the terminating zero; that is only a
    // warning to the library but counts as a failure here.
    if (U_FAILURE(status) || status == U_WARN_STRING_NOT_TERMINATED) {
        ok = false;
        return std::string("unknown (") + u_errorName(status) + ")";
    }
    return std::string(buffer, size_t(length));
}

int runVersion(const orvcli::Args& args) {
    if (!args.positional().empty()) {
        return orvcli::reportUsage("version", "unexpected argument '" + args.positional()[0] + "'");
    }
    // Lookups only ever clear this, so one failure among the three is enough.
    bool ok = true;
    const std::string unicode = dataVersion("unicode", ok), cldr = dataVersion("cldr", ok),
                      tz = dataVersion("tz", ok);
    if (args.json()) {
        std::printf("{\"version\":%s,\"suffix\":%s,\"unicode\":%s,\"cldr\":%s,\"tz\":%s}\n",
                    orvcli::jsonString(orv_getLibraryVersion()).c_str(),
                    orvcli::jsonString(orv_getBuildSuffix()).c_str(), orvcli::jsonString(unicode).c_str(),
                    orvcli::jsonString(cldr).c_str(), orvcli::jsonString(tz).c_str());
    } else {
        std::printf("orv %s (%s)\nUnicode %s\nCLDR %s\ntz %s\n", orv_getLibraryVersion(), orv_getBuildSuffix(),
                    unicode.c_str(), cldr.c_str(), tz.c_str());
    }
    if (!ok) {
        return orvcli::reportBadInput("the data package does not record its versions");
    }
    return orvcli::kExitOk;
}

}  // namespace

ORV_CLI_COMMAND({"version", "library, Unicode, CLDR and tz versions", "version", {}, runVersion});
