// Heap allocations made since the program began (see allocation_count.cpp).
#pragma once
long long allocationCount();
