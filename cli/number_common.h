// What orv number and orv parse-number share: reading the locale option and making the
// decimal format for a style or a pattern.
#ifndef ORV_CLI_NUMBER_COMMON_H
#define ORV_CLI_NUMBER_COMMON_H

#include <memory>
#include <string>

#include "cli.h"
#include "decimfmt.h"

namespace orvcli {

std::string utf8(const orv::UnicodeString& s);

/** A locale ID or a BCP 47 tag into a locale ID; false when it is neither. */
bool localeFrom(const std::string& text, std::string& id);

/**
 * The format for `style` in the locale (decimal, percent and scientific from the factory,
 * currency from the locale's currency pattern), or for `pattern` when `usePattern`. Null with
 * a one-line message (a pattern error with the pattern and a caret) in `problem`.
 */
orv::DecimalFormat* numberFormatFor(const std::string& locale, UNumberFormatStyle style, bool usePattern,
                                    const orv::UnicodeString& pattern, std::string& problem);

/**
 * The format the command's --locale, --style and --pattern options ask for. On failure prints
 * the problem (`verb` names what a rule-based style would need: "formatting", "parsing") and
 * returns the exit status with `format` empty; 0 on success.
 */
int openNumberFormat(const char* command, const char* verb, const Args& args,
                     std::unique_ptr<orv::DecimalFormat>& format);

}  // namespace orvcli

#endif
