// This program shares the allocation-failure injection of the container tests.
#include "common/containers/failing_alloc.cpp"
