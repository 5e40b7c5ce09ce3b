// Allocation-failure injection shared by the test programs. A program that uses it has one
// source that includes support/failing_alloc.cpp, and so defines its own uprv_malloc,
// uprv_realloc and uprv_free; the executable's definitions take precedence over the library's
// in dynamic symbol lookup, so the code inside the libraries allocates through them too. A test arms a failure with FailingAllocations(n): the n-th allocation from then on
// and every later one fail, until the guard is destroyed.
#ifndef FAILING_ALLOC_H
#define FAILING_ALLOC_H

#include <cstdint>

namespace testalloc {

/** Allocations (malloc and growing realloc) counted since the program started. */
int64_t allocationCount();

class FailingAllocations {
public:
    /** failFrom = 1 fails the very next allocation. */
    explicit FailingAllocations(int64_t failFrom);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    /** How many allocations were refused while armed. */
    int64_t refused() const;
};

}  // namespace testalloc

#endif
