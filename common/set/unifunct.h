// UnicodeFunctor: the common base of the objects that rule-based text engines keep in their
// placeholder tables. A functor is cloneable and may show a matcher face (UnicodeMatcher), a
// replacer face (UnicodeReplacer), or both; asking for a face it lacks gives null. Rule data
// that owns functors re-points them at a copy of itself through setData.
#ifndef UNIFUNCT_H
#define UNIFUNCT_H

#include "cmemory.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class UnicodeMatcher;
class UnicodeReplacer;
class TransliterationRuleData;

class ORV_COMMON_API UnicodeFunctor : public UObject {
public:
    ~UnicodeFunctor() override;

    /** A deep copy, or null when memory runs out. */
    virtual UnicodeFunctor* clone() const = 0;
    /** This functor as a matcher, or null when it cannot match. */
    virtual UnicodeMatcher* toMatcher() const;
    /** This functor as a replacer, or null when it cannot replace. */
    virtual UnicodeReplacer* toReplacer() const;
    /** Tells the functor which rule data its placeholders refer to (not owned). */
    virtual void setData(const TransliterationRuleData* data) = 0;

    static UClassID getStaticClassID();
    UClassID getDynamicClassID() const override = 0;

protected:
    UnicodeFunctor() = default;
    UnicodeFunctor(const UnicodeFunctor&) = default;
    UnicodeFunctor& operator=(const UnicodeFunctor&) = default;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
