// Likely subtags (CLDR likelySubtags.xml, read from the bundle likelySubtags.res).
//
// Adding: the first of language_script_region, language_region, language_script, language and
// und_script that the data knows (an empty language, "root" and "und" count as "und"; the
// script "Zzzz" and the region "ZZ" as absent) supplies whatever the ID lacks; the result
// never carries "Zzzz" or "ZZ", which only say that nothing is known. Removing: of language,
// language_region and language_script (in that order) the first that adds back to the same
// result. Variants and keywords are kept as they are.
#ifndef LOCLIKELY_H
#define LOCLIKELY_H

#include "locparse.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/** Maximises `in` into `out`; returns whether the data knew anything (else `out` = `in`). */
UBool addLikelySubtags(const LocaleID& in, LocaleID& out, UErrorCode& status);
/** Minimises `in` into `out` (`out` = `in` when the data knows nothing). */
UBool minimizeSubtags(const LocaleID& in, LocaleID& out, UErrorCode& status);

ORV_NAMESPACE_END
#endif

#endif
