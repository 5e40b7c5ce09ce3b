// Defaults of the recognizer interface.
#include "csrecog.h"

// Supplies the fallbacks for recognizers that have no language or whose name ignores the text.
ORV_NAMESPACE_BEGIN

const char* CharsetRecognizer::getLanguage() const { return ""; }

CharsetRecognizer::~CharsetRecognizer() {}

const char* CharsetRecognizer::getName(const InputText&) const { return getName(); }

ORV_NAMESPACE_END
