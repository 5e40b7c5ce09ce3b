// CompoundTransliterator: a chain of transliterators applied in order over the same span. In
// incremental mode each component sees only what the ones before it have made final.
// Components named "%Pass"n are anonymous rule blocks of one rule text; toRules writes them
// back as rules so that the whole text round-trips.
#ifndef CPDTRANS_H
#define CPDTRANS_H

#include <vector>

#include "translit.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API CompoundTransliterator : public Transliterator {
public:
    /** Clones each of the count components; the ID is their IDs joined by ";". */
    CompoundTransliterator(Transliterator* const transliterators[], int32_t count,
                           UnicodeFilter* adoptedFilter = nullptr);
    /** Parses a compound ID and makes its components (U_ERR_INVALID_ID when it does not parse). */
    CompoundTransliterator(const UnicodeString& id, UTransDirection dir, UnicodeFilter* adoptedFilter,
                           UParseError& parseError, UErrorCode& status);
    /** Takes the transliterators of list (which is emptied); the ID is left empty. */
    CompoundTransliterator(std::vector<Transliterator*>& list, UParseError& parseError, UErrorCode& status);
    CompoundTransliterator(std::vector<Transliterator*>& list, int32_t anonymousRBTs, UParseError& parseError,
                           UErrorCode& status);
    CompoundTransliterator(const CompoundTransliterator& other);
    CompoundTransliterator& operator=(const CompoundTransliterator& other);
    ~CompoundTransliterator() override;

    CompoundTransliterator* clone() const override;
    virtual int32_t getCount() const;
    virtual const Transliterator& getTransliterator(int32_t index) const;
    /** Replaces the components (taking ownership) and resets the ID to their joined IDs. */
    void adoptTransliterators(Transliterator* adoptedTransliterators[], int32_t count);

    UnicodeString& toRules(UnicodeString& result, UBool escapeUnprintable) const override;
    UnicodeSet& getTargetSet(UnicodeSet& result) const override;

    static const char16_t PASS_STRING[];

    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& index, UBool incremental) const override;
    void handleGetSourceSet(UnicodeSet& result) const override;

private:
    void init(std::vector<Transliterator*>& list, UTransDirection direction, UBool fixReverseID,
              UErrorCode& status);
    void freeTransliterators();
    void computeMaximumContextLength();
    static UnicodeString joinIDs(const std::vector<Transliterator*>& list);

    std::vector<Transliterator*> trans_;
    int32_t numAnonymousRBTs_;
};

ORV_NAMESPACE_END

#endif
