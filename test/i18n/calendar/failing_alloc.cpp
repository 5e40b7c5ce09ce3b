// This program refuses allocations on demand (see support/failing_alloc.h).
#include "support/failing_alloc.cpp"
