// BreakTransliterator (Any-BreakInternal): inserts a separator (a space by default) at each
// word boundary that lies between two letters or marks. Keeps a break iterator and a list of
// boundaries between calls, so one instance must not serve two threads at once.
#ifndef BRKTRANS_H
#define BRKTRANS_H

#include <memory>
#include <vector>

#include "brkiter.h"
#include "translit.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API BreakTransliterator : public Transliterator {
public:
    explicit BreakTransliterator(UnicodeFilter* adoptedFilter = nullptr);
    BreakTransliterator(const BreakTransliterator& o);
    ~BreakTransliterator() override;
    BreakTransliterator* clone() const override;

    virtual const UnicodeString& getInsertion() const;
    virtual void setInsertion(const UnicodeString& insertion);
    /** The word iterator, made on first use (null when it cannot be made). */
    virtual BreakIterator* getBreakIterator();

    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offset, UBool isIncremental) const override;

private:
    static UnicodeString replaceableAsString(Replaceable& r);

    std::unique_ptr<BreakIterator> cachedBI;
    mutable std::vector<int32_t> cachedBoundaries;
    UnicodeString fInsertion;
};

ORV_NAMESPACE_END

#endif
