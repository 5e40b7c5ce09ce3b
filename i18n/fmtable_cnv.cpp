// The Formattable constructor that converts bytes to UTF-16, kept apart from the rest of the
// class because it is the one place where Formattable depends on a character conversion
// (UTF-8, through UnicodeString).
#include "fmtable.h"

ORV_NAMESPACE_BEGIN

Formattable::Formattable(const char* strToCopy) {
    init();
    fType = kString;
    fValue.fString = new UnicodeString(strToCopy == nullptr ? "" : strToCopy);
    if (fValue.fString != nullptr && fValue.fString->isBogus()) {
        delete fValue.fString;  // the copy ran out of memory
        fValue.fString = nullptr;
    }
}

ORV_NAMESPACE_END
