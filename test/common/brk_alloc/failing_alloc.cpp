// This program refuses allocations on demand (see support/failing_alloc.h).
// (A program of its own: the injector counts without locks, and the break tests run threads.)
#include "support/failing_alloc.cpp"
