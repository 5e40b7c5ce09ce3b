// Service lookups: a cached hit (the common case once warm), a miss that walks the fallback
// chain through 20 factories before the cache holds it, and visible-ID listing.
#include <benchmark/benchmark.h>

#include "servloc.h"
#include "uvector.h"

namespace {

// The service deals in UObject pointers, so this subclass supplies the one thing it cannot know:
// how to copy an instance. The cast is valid because only UnicodeString objects are registered in
// these benchmarks.
class StringService : public orv::ORVLocaleService {
public:
    orv::UObject* cloneInstance(const orv::UObject* instance) const override {
        return static_cast<const orv::UnicodeString*>(instance)->clone();
    }
    orv::UClassID getDynamicClassID() const override {
        // The address serves as the class ID, unique to this class; the value is not used.
        static char id = 0;
        return &id;
    }
};

void fill(StringService& service) {
    const char* locales[] = {"de", "fr", "it", "es", "pt", "nl", "sv", "da", "nb", "fi",
                             "pl", "cs", "sk", "hu", "ro", "bg", "el", "tr", "ja", "zh"};
    for (const char* id : locales) {
        UErrorCode status = U_OK;
        service.registerInstance(new orv::UnicodeString(id), orv::Locale(id), status);
    }
}

void BM_LookupCached(benchmark::State& state) {
    StringService service;
    fill(service);
    // Only "de" is registered, so the first lookup has to fall back to it; later ones can be
    // answered from the cache.
    const orv::Locale request("de_CH");
    for (auto _ : state) {
        UErrorCode status = U_OK;
        // The result belongs to the caller, so the time includes deleting it.
        delete service.get(request, status);
    }
}
BENCHMARK(BM_LookupCached);

void BM_LookupUncached(benchmark::State& state) {
    StringService service;
    fill(service);
    const orv::Locale request("de_CH_1996");
    int i = 0;
    for (auto _ : state) {
        // A registration empties the cache, so every lookup walks the chain.
        state.PauseTiming();
        UErrorCode status = U_OK;
        // "ko" is neither among the registered locales nor on the fallback path of the request, so
        // the answer stays the same.
        orv::URegistryKey key = service.registerInstance(new orv::UnicodeString("x"), orv::Locale("ko"), status);
        state.ResumeTiming();
        delete service.get(request, status);
        state.PauseTiming();
        // Takes the extra entry out again. Without this the service would grow by one entry per
        // iteration and lookups would get slower as the run went on.
        service.unregister(key, status);
        state.ResumeTiming();
        ++i;
    }
}
BENCHMARK(BM_LookupUncached);

void BM_VisibleIDs(benchmark::State& state) {
    StringService service;
    fill(service);
    for (auto _ : state) {
        UErrorCode status = U_OK;
        orv::UVector ids(status);
        service.getVisibleIDs(ids, status);
        benchmark::DoNotOptimize(ids.size());
    }
}
BENCHMARK(BM_VisibleIDs);

}  // namespace
