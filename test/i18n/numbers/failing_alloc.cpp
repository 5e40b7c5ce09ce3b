// This program's allocator with failure injection: the containers suite's, shared as is.
#include "common/containers/failing_alloc.cpp"
