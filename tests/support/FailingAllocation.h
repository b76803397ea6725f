#pragma once

// For a test program that links qorn-test-failing-allocation, which replaces the global operator new.

/// Makes the next allocation of the calling thread throw std::bad_alloc, also one made inside a loaded library.
void FailNextAllocation();
/// Disarms that again; true when no allocation came in the meantime.
bool NoAllocationFailed();
