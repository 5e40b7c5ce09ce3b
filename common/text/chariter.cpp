// Character iterators over UTF-16 buffers and strings. Positions are pinned, never trusted:
// every move computes its target in 64 bits and clamps it to [begin, end], so no argument
// can make a read fall outside the iterated range.
#include "chariter.h"

#include "ustring.h"
#include "utf16.h"

// Walks a position over UTF-16 text, by code unit or by code point. The base class holds four
// numbers: the text length, the range inside it and the current position. The buffer subclass adds
// a pointer and does the reading, and the string subclass reuses that reading code by pointing it
// at a string it owns. Callers construct an iterator, place it with a call such as first, setIndex
// or move, then step it. Whatever changes the owned string has to run attach() before the next
// read, because the pointer, the length and the positions depend on that string.
ORV_NAMESPACE_BEGIN

namespace {
int32_t pin(int64_t value, int32_t low, int32_t high) {
    // The conversion is reached with a value already between two int32_t bounds, so it cannot
    // truncate.
    return value < low ? low : (value > high ? high : int32_t(value));
}

// A hash of the units and the positions, so that equal iterators hash alike.
int32_t hashUnits(const UChar* text, int32_t length, int32_t begin, int32_t end, int32_t pos) {
    // The whole text is hashed by content, not by address. That lets StringCharacterIterator,
    // whose operator== compares contents, inherit hashCode unchanged. The position is mixed in
    // too, so an iterator's hash changes as it moves.
    uint32_t h = 0x811c9dc5u;
    for (int32_t i = 0; i < length; ++i) h = (h ^ text[i]) * 0x01000193u;
    h ^= uint32_t(begin) * 0x9e3779b1u;
    h ^= uint32_t(end) * 0x85ebca77u;
    h ^= uint32_t(pos) * 0xc2b2ae3du;
    return int32_t(h);
}

// Stands in for a null buffer. The text length is 0 in that case, so the zero unit is not part of
// the iterated range.
const UChar kEmpty[1] = {0};
}  // namespace

ForwardCharacterIterator::~ForwardCharacterIterator() {}

// ---- CharacterIterator ----

CharacterIterator::CharacterIterator(int32_t length)
    : textLength(length < 0 ? 0 : length), pos(0), begin(0), end(textLength) {}

CharacterIterator::CharacterIterator(int32_t length, int32_t position)
    : textLength(length < 0 ? 0 : length), pos(0), begin(0), end(textLength) {
    // Pinned in the body because pos is declared before begin and end: an initializer would read
    // them before they are set.
    pos = pin(position, begin, end);
}

CharacterIterator::CharacterIterator(int32_t length, int32_t textBegin, int32_t textEnd,
                                     int32_t position)
    : textLength(length < 0 ? 0 : length), pos(0), begin(0), end(0) {
    // The order matters, as each bound rests on the one before. With length 10, textBegin 7,
    // textEnd 3 and position 5, begin becomes 7, end is raised to 7 and pos to 7: an empty range,
    // not a reversed one.
    begin = pin(textBegin, 0, textLength);
    end = pin(textEnd, begin, textLength);
    pos = pin(position, begin, end);
}

CharacterIterator::~CharacterIterator() {}

// Built from the virtual move and nextPostInc, so a subclass that implements those gets this for
// free.
UChar CharacterIterator::firstPostInc() {
    setToStart();
    return nextPostInc();
}

UChar32 CharacterIterator::first32PostInc() {
    setToStart();
    return next32PostInc();
}

// ---- UCharCharacterIterator ----

namespace {
int32_t measure(const UChar* text, int32_t length) {
    if (text == nullptr) return 0;
    // Exactly -1 asks for a scan to the NUL; any other negative length counts as empty text.
    return length == -1 ? u_strlen(text) : (length < 0 ? 0 : length);
}
}  // namespace

UCharCharacterIterator::UCharCharacterIterator(const UChar* textPtr, int32_t length)
    : CharacterIterator(measure(textPtr, length)), text(textPtr != nullptr ? textPtr : kEmpty) {}

UCharCharacterIterator::UCharCharacterIterator(const UChar* textPtr, int32_t length, int32_t position)
    : CharacterIterator(measure(textPtr, length), position),
      text(textPtr != nullptr ? textPtr : kEmpty) {}

UCharCharacterIterator::UCharCharacterIterator(const UChar* textPtr, int32_t length,
                                               int32_t textBegin, int32_t textEnd, int32_t position)
    : CharacterIterator(measure(textPtr, length), textBegin, textEnd, position),
      text(textPtr != nullptr ? textPtr : kEmpty) {}

UCharCharacterIterator::~UCharCharacterIterator() {}

UBool UCharCharacterIterator::operator==(const ForwardCharacterIterator& that) const {
    if (this == &that) return TRUE;
    // The class check has to come before the cast below, which does no checking of its own.
    if (getDynamicClassID() != that.getDynamicClassID()) return FALSE;
    const UCharCharacterIterator& other = static_cast<const UCharCharacterIterator&>(that);
    return text == other.text && textLength == other.textLength && begin == other.begin &&
           end == other.end && pos == other.pos;
}

int32_t UCharCharacterIterator::hashCode() const {
    return hashUnits(text, textLength, begin, end, pos);
}

UCharCharacterIterator* UCharCharacterIterator::clone() const {
    // The copy shares the caller's buffer, which therefore has to outlive the clone as well.
    return new UCharCharacterIterator(*this);
}

UChar UCharCharacterIterator::first() {
    pos = begin;
    return current();
}

UChar UCharCharacterIterator::firstPostInc() {
    pos = begin;
    return nextPostInc();
}

UChar32 UCharCharacterIterator::first32() {
    pos = begin;
    return current32();
}

UChar32 UCharCharacterIterator::first32PostInc() {
    pos = begin;
    return next32PostInc();
}

UChar UCharCharacterIterator::last() {
    pos = end;
    // The decrement leaves pos on the unit returned, at end - 1. In an empty range pos stays at
    // end, which equals begin.
    return pos > begin ? text[--pos] : UChar(DONE);
}

UChar32 UCharCharacterIterator::last32() {
    pos = end;
    if (pos <= begin) return DONE;
    UChar32 c;
    // Passing begin as the limit keeps a lead surrogate just before the range from being joined to
    // a trail at its start.
    U16_PREV(text, begin, pos, c);
    return c;
}

UChar UCharCharacterIterator::setIndex(int32_t position) {
    pos = pin(position, begin, end);
    return current();
}

UChar32 UCharCharacterIterator::setIndex32(int32_t position) {
    pos = pin(position, begin, end);
    // At end there is no unit in the range to inspect, so no snapping is done. For D83D DE00 at 0
    // and 1, setIndex32(1) moves pos to 0 and returns U+1F600.
    if (pos < end) U16_SET_CP_START(text, begin, pos);
    return current32();
}

UChar UCharCharacterIterator::current() const {
    return pos >= begin && pos < end ? text[pos] : UChar(DONE);
}

UChar32 UCharCharacterIterator::current32() const {
    if (pos < begin || pos >= end) return DONE;
    UChar32 c;
    // Both bounds are passed because the other half of a pair may lie on either side of pos. The
    // position itself does not change.
    U16_GET(text, begin, pos, end, c);
    return c;
}

UChar UCharCharacterIterator::next() {
    // In a range ending at 3, a call at 1 moves to 2 and reads there, while a call at 2 falls
    // through, parks pos at 3 and gives DONE.
    if (pos + 1 < end) return text[++pos];
    pos = end;
    return DONE;
}

UChar UCharCharacterIterator::nextPostInc() {
    return pos < end ? text[pos++] : UChar(DONE);
}

UChar32 UCharCharacterIterator::next32() {
    if (pos < end) U16_FWD_1(text, pos, end);
    if (pos >= end) return DONE;
    // Reading advances a copy, so pos stays at the start of the code point returned.
    int32_t i = pos;
    UChar32 c;
    U16_NEXT(text, i, end, c);
    return c;
}

UChar32 UCharCharacterIterator::next32PostInc() {
    if (pos >= end) return DONE;
    UChar32 c;
    U16_NEXT(text, pos, end, c);
    return c;
}

UBool UCharCharacterIterator::hasNext() { return pos < end; }

UChar UCharCharacterIterator::previous() {
    return pos > begin ? text[--pos] : UChar(DONE);
}

UChar32 UCharCharacterIterator::previous32() {
    if (pos <= begin) return DONE;
    UChar32 c;
    U16_PREV(text, begin, pos, c);
    return c;
}

UBool UCharCharacterIterator::hasPrevious() { return pos > begin; }

int32_t UCharCharacterIterator::move(int32_t delta, EOrigin origin) {
    // Any origin other than kStart and kEnd counts from the current position.
    int64_t base = origin == kStart ? begin : (origin == kEnd ? end : pos);
    pos = pin(base + delta, begin, end);
    return pos;
}

int32_t UCharCharacterIterator::move32(int32_t delta, EOrigin origin) {
    // A code point distance cannot be added as a number, so the move walks the text from the
    // chosen origin. For 'a', a surrogate pair and 'b', two code points from the start end at unit
    // 3.
    if (origin == kStart) pos = begin;
    else if (origin == kEnd) pos = end;
    if (delta > 0) {
        U16_FWD_N(text, pos, end, delta);
    } else if (delta < 0) {
        // -delta would overflow for INT32_MIN; one step fewer cannot matter for int32 text.
        U16_BACK_N(text, begin, pos, delta == INT32_MIN ? INT32_MAX : -delta);
    }
    return pos;
}

void UCharCharacterIterator::getText(UnicodeString& result) { result.setTo(text, textLength); }

void UCharCharacterIterator::setText(const UChar* newText, int32_t newTextLength) {
    text = newText != nullptr ? newText : kEmpty;
    textLength = measure(newText, newTextLength);
    begin = 0;
    end = textLength;
    pos = 0;
}

ORV_DEFINE_RTTI(UCharCharacterIterator)

// ---- StringCharacterIterator ----

StringCharacterIterator::StringCharacterIterator(const UnicodeString& textStr)
    : UCharCharacterIterator(), fString(textStr) {
    // The base constructor left the range at 0..0 and attach() keeps it there, so end can be
    // opened to the full length only afterwards, once textLength is known.
    attach();
    end = textLength;
}

StringCharacterIterator::StringCharacterIterator(const UnicodeString& textStr, int32_t position)
    : UCharCharacterIterator(), fString(textStr) {
    attach();
    end = textLength;
    pos = pin(position, begin, end);
}

StringCharacterIterator::StringCharacterIterator(const UnicodeString& textStr, int32_t textBegin,
                                                 int32_t textEnd, int32_t position)
    : UCharCharacterIterator(), fString(textStr) {
    attach();
    // These pins need the textLength that attach() has just set.
    begin = pin(textBegin, 0, textLength);
    end = pin(textEnd, begin, textLength);
    pos = pin(position, begin, end);
}

StringCharacterIterator::StringCharacterIterator(const StringCharacterIterator& that)
    : UCharCharacterIterator(that), fString(that.fString) {
    // The base copy took the other iterator's text pointer. Without this call the new object would
    // read a buffer it does not own, which may go away with the other iterator.
    attach();
}

StringCharacterIterator& StringCharacterIterator::operator=(const StringCharacterIterator& that) {
    if (this != &that) {
        // Brings over the positions along with the other object's pointer; attach() then replaces
        // the pointer once the string has been assigned.
        UCharCharacterIterator::operator=(that);
        fString = that.fString;
        attach();
    }
    return *this;
}

StringCharacterIterator::~StringCharacterIterator() {}

void StringCharacterIterator::attach() {
    // A bogus copy (out of memory) iterates as empty text rather than through a null pointer.
    const UChar* buffer = fString.getBuffer();
    text = buffer != nullptr ? buffer : kEmpty;
    textLength = buffer != nullptr ? fString.length() : 0;
    // These change nothing while the string matches the positions. They matter when a failed copy
    // has cut textLength to 0, since old positions would then point past the text.
    begin = pin(begin, 0, textLength);
    end = pin(end, begin, textLength);
    pos = pin(pos, begin, end);
}

UBool StringCharacterIterator::operator==(const ForwardCharacterIterator& that) const {
    if (this == &that) return TRUE;
    if (getDynamicClassID() != that.getDynamicClassID()) return FALSE;
    const StringCharacterIterator& other = static_cast<const StringCharacterIterator&>(that);
    // The text pointers are left out, because two iterators with equal strings may hold them in
    // different buffers.
    return fString == other.fString && begin == other.begin && end == other.end && pos == other.pos;
}

StringCharacterIterator* StringCharacterIterator::clone() const {
    return new StringCharacterIterator(*this);
}

void StringCharacterIterator::getText(UnicodeString& result) { result = fString; }

void StringCharacterIterator::setText(const UnicodeString& newText) {
    fString = newText;
    // Cleared first so that the old range cannot limit the new text; end is opened again after
    // attach() has found the length.
    begin = end = pos = 0;
    attach();
    end = textLength;
}

ORV_DEFINE_RTTI(StringCharacterIterator)

ORV_NAMESPACE_END
