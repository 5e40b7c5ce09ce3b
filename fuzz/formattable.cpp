// Formattable over arbitrary decimal text, and the field-position handler over arbitrary call
// sequences. The first byte picks the mode (even: decimal text, odd: handler calls).
// Checked beyond "no crash": accepted text converts back to text that reads as the same value,
// copies compare equal, and an iterator only ever yields well-formed triples.
// Limits: inputs above 4096 bytes are skipped (long texts only grow the digit storage).
#include <math.h>

#include <vector>

#include "fphdlimp.h"
#include "fmtable.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void decimalText(const char* text, int32_t length) {
    UErrorCode status = U_OK;
    orv::Formattable f(orv::StringPiece(text, length), status);
    if (U_FAILURE(status)) {
        check(f.getType() == orv::Formattable::kLong);
        return;
    }
    UErrorCode ignored = U_OK;
    double d = f.getDouble(ignored);
    ignored = U_OK;
    f.getLong(ignored);
    ignored = U_OK;
    f.getInt64(ignored);

    orv::StringPiece back = f.getDecimalNumber(status);
    check(U_SUCCESS(status) && !back.empty());
    std::vector<char> saved(back.data(), back.data() + back.length());
    orv::Formattable again(orv::StringPiece(saved.data(), int32_t(saved.size())), status);
    check(U_SUCCESS(status));
    check(again.getType() == f.getType());
    check(isnan(d) || again == f);
    orv::StringPiece backAgain = again.getDecimalNumber(status);
    check(backAgain == orv::StringPiece(saved.data(), int32_t(saved.size())));

    orv::Formattable copy(f);
    check(isnan(d) || copy == f);
}

void handlerCalls(const uint8_t* data, size_t size) {
    orv::FieldPositionIterator it;
    UErrorCode status = U_OK;
    {
        orv::FieldPositionIteratorHandler handler(&it, status);
        for (size_t i = 0; i + 3 < size; i += 4) {
            int32_t a = int8_t(data[i + 1]), b = int8_t(data[i + 2]), c = int8_t(data[i + 3]);
            if (data[i] & 1) {
                handler.shiftLast(a);
            } else {
                handler.addAttribute(a, b, c);
            }
        }
    }
    check(U_SUCCESS(status));
    orv::FieldPositionIterator copy(it);
    check(copy == it);
    orv::FieldPosition fp;
    while (it.next(fp)) check(fp.getBeginIndex() < fp.getEndIndex());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    if ((data[0] & 1) == 0) {
        std::vector<char> text(data + 1, data + size);  // exactly the bytes, for the sanitizer
        decimalText(text.empty() ? "" : text.data(), int32_t(text.size()));
    } else {
        handlerCalls(data + 1, size - 1);
    }
    return 0;
}
