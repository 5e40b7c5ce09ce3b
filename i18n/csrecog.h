// The recognizer interface of charset detection. A recognizer rates a text from 0 to 100
// for one charset (and language). Recognizers are shared by every detector of the process, so
// they hold no state: a name that depends on the text (ISO-8859 or Windows) is asked of the
// recognizer with that text.
#ifndef CSRECOG_H
#define CSRECOG_H

#include "inputext.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CharsetRecognizer : public UMemory {
public:
    /** The charset name, as for a text without C1 bytes. */
    virtual const char* getName() const = 0;
    /** The language code, "" when the recognizer has none. */
    virtual const char* getLanguage() const;
    /** Confidence 0..100 that the text is in this charset. */
    virtual int32_t match(const InputText* input) const = 0;
    virtual ~CharsetRecognizer();
    /** The charset name for this text (some names depend on its C1 bytes). */
    virtual const char* getName(const InputText& input) const;
};

ORV_NAMESPACE_END
#endif

#endif
