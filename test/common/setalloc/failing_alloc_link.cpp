// This program shares the allocation-failure injection of the container tests.
#include "support/failing_alloc.cpp"
