// The collator options shared by the collation commands (sort, key, compare, search): a locale
// and attributes, or a short definition string, turned into an open collator.
#ifndef ORV_CLI_COLLATOR_OPTIONS_H
#define ORV_CLI_COLLATOR_OPTIONS_H

#include <memory>
#include <string>
#include <vector>

#include "cli.h"
#include "ucol.h"

namespace orvcli {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using Coll = std::unique_ptr<UCollator, CollatorCloser>;

/** The command's own options after the collator options. */
std::vector<OptionDef> withCollatorOptions(std::vector<OptionDef> own);

/** Opens the collator the options describe; prints the problem, sets exitStatus and returns null otherwise. */
Coll openCollator(const char* command, const Args& args, int& exitStatus);

/** UTF-8 to UTF-16, ill-formed sequences as U+FFFD; false when there were any. */
bool toUTF16(const char* s, int32_t length, std::u16string& out);

}  // namespace orvcli

#endif
