#pragma once

// Counts heap allocations and frees, and locks taken or waits begun, on the
// calling thread while armed: the test binary replaces the global operator new
// and delete and wraps the C allocator (malloc, calloc, realloc, free) and the
// POSIX locks, condition and semaphore waits and sleeps at link time.
namespace tarvo::test
{
struct AllocationCounts
{
    long allocations = 0;
    long frees = 0;
    long locks = 0; // mutex and rwlock takes (tries too), condition and semaphore waits, sleeps
};

// Starts counting on this thread from zero.
void armAllocationCounter();
// Stops counting on this thread and returns what was counted since arming.
AllocationCounts disarmAllocationCounter();

// Counts for the lifetime of the scope; `counts()` reads the running totals.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() { armAllocationCounter(); }
    ~ScopedAllocationCounter() { disarmAllocationCounter(); }
    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    AllocationCounts counts() const;
};
} // namespace tarvo::test
