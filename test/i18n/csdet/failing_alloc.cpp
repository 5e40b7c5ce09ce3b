// This program's allocator with failure injection: the containers suite's, shared as is.
#include "support/failing_alloc.cpp"
