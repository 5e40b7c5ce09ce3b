// UnicodeFilter: a functor that answers, for each code point, whether it belongs. It matches
// text one code point at a time, which is what transliterator filters and simple rule sets
// need; UnicodeSet refines the matching with its strings.
#ifndef UNIFILT_H
#define UNIFILT_H

#include "unifunct.h"
#include "unimatch.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API UnicodeFilter : public UnicodeFunctor, public UnicodeMatcher {
public:
    ~UnicodeFilter() override;

    /** Whether c belongs to the filter. */
    virtual UBool contains(UChar32 c) const = 0;

    UnicodeFilter* clone() const override = 0;
    /** The filter itself. */
    UnicodeMatcher* toMatcher() const override;
    /** Filters do not refer to rule data. */
    void setData(const TransliterationRuleData* data) override;
    /**
     * One code point: forwards the one at offset, backwards the one that ends at offset (a
     * whole surrogate pair when offset is on its trail).
     */
    UMatchDegree matches(const Replaceable& text, int32_t& offset, int32_t limit,
                         UBool incremental) override;

    static UClassID getStaticClassID();

protected:
    UnicodeFilter() = default;
    UnicodeFilter(const UnicodeFilter&) = default;
    UnicodeFilter& operator=(const UnicodeFilter&) = default;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
