/*
 * Puts counting functions in front of the C allocator, the POSIX locks and waits, and the global
 * operator new and delete. Each one notes the call in counters of the calling thread, then hands
 * over to the real function. Arming zeroes the counters and sets the flag the notes look at;
 * disarming clears the flag and returns the totals. The operators go straight to the real
 * allocator, so that one new or delete is not counted a second time by the malloc and free
 * wrappers.
 */
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

// With the linker's --wrap=name, __real_name is the original function and calls to name go to
// __wrap_name. C linkage keeps these names unmangled, and each pair needs its own option in the
// link.
extern "C"
{
void* __real_malloc (std::size_t size);
void* __real_calloc (std::size_t count, std::size_t size);
void* __real_realloc (void* p, std::size_t size);
void __real_free (void* p);
int __real_pthread_mutex_lock (pthread_mutex_t* m);
int __real_pthread_mutex_trylock (pthread_mutex_t* m);
int __real_pthread_rwlock_rdlock (pthread_rwlock_t* l);
int __real_pthread_rwlock_wrlock (pthread_rwlock_t* l);
int __real_pthread_rwlock_tryrdlock (pthread_rwlock_t* l);
int __real_pthread_rwlock_trywrlock (pthread_rwlock_t* l);
int __real_pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m);
int __real_pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* t);
int __real_sem_wait (sem_t* s);
int __real_sem_timedwait (sem_t* s, const struct timespec* t);
int __real_nanosleep (const struct timespec* t, struct timespec* left);
int __real_clock_nanosleep (clockid_t clock, int flags, const struct timespec* t, struct timespec* left);
int __real_usleep (useconds_t us);
}

namespace
{
// One set per thread, so work on other threads does not disturb a measurement. The constant
// initialisers matter: these are read inside malloc, where no constructor should have to run
// first.
thread_local bool armed = false;
thread_local long allocations = 0;
thread_local long frees = 0;
thread_local long locks = 0;

void noteLock()
{
    if (armed)
        ++locks;
}

// Called before the allocation is tried, so a request that fails counts too.
void noteAllocation()
{
    if (armed)
        ++allocations;
}

// Freeing null does nothing, so it is left out of the count.
void noteFree (void* p)
{
    if (armed && p != nullptr)
        ++frees;
}

void* allocate (std::size_t size)
{
    noteAllocation();
    // operator new must give a non-null pointer even for size 0, while malloc (0) may return null,
    // which the callers here would take for a failure. Hence one byte at least.
    return __real_malloc (size != 0 ? size : 1);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    void* p = nullptr;
    // posix_memalign refuses an alignment below the size of a pointer: with 8-byte pointers, a
    // request for 4 is raised to 8.
    const auto a = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    return posix_memalign (&p, a, size != 0 ? size : 1) == 0 ? p : nullptr;
}

// Serves plain and aligned blocks alike, since memory from posix_memalign is also given back with
// free.
void release (void* p)
{
    noteFree (p);
    __real_free (p);
}
} // namespace

namespace tarvo::test
{
// Arming a thread that is already armed starts its totals again; measurements do not nest.
void armAllocationCounter()
{
    allocations = 0;
    frees = 0;
    locks = 0;
    armed = true;
}

AllocationCounts disarmAllocationCounter()
{
    armed = false;
    return { allocations, frees, locks };
}

// Reads the thread's counters, not the object's own, so it must be called on the thread that made
// the object.
AllocationCounts ScopedAllocationCounter::counts() const
{
    return { allocations, frees, locks };
}
} // namespace tarvo::test

// ---------------------------------------------------------------------------- C allocator (linker --wrap)

extern "C"
{
void* __wrap_malloc (std::size_t size)
{
    noteAllocation();
    return __real_malloc (size);
}

void* __wrap_calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __real_calloc (count, size);
}

// Counts as one allocation whether the block grows in place, moves or is new; the old block's
// release is not counted as a free.
void* __wrap_realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __real_realloc (p, size);
}

void __wrap_free (void* p)
{
    release (p);
}
}

// ---------------------------------------------------------------------------- locks and waits (linker --wrap)

extern "C"
{
// The comma operator notes the call first, then returns the real function's result unchanged. A
// try that finds the lock taken therefore counts as well.
int __wrap_pthread_mutex_lock (pthread_mutex_t* m) { return noteLock(), __real_pthread_mutex_lock (m); }
int __wrap_pthread_mutex_trylock (pthread_mutex_t* m) { return noteLock(), __real_pthread_mutex_trylock (m); }
int __wrap_pthread_rwlock_rdlock (pthread_rwlock_t* l) { return noteLock(), __real_pthread_rwlock_rdlock (l); }
int __wrap_pthread_rwlock_wrlock (pthread_rwlock_t* l) { return noteLock(), __real_pthread_rwlock_wrlock (l); }
int __wrap_pthread_rwlock_tryrdlock (pthread_rwlock_t* l) { return noteLock(), __real_pthread_rwlock_tryrdlock (l); }
int __wrap_pthread_rwlock_trywrlock (pthread_rwlock_t* l) { return noteLock(), __real_pthread_rwlock_trywrlock (l); }
int __wrap_pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m) { return noteLock(), __real_pthread_cond_wait (c, m); }
int __wrap_pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* t)
{
    return noteLock(), __real_pthread_cond_timedwait (c, m, t);
}
int __wrap_sem_wait (sem_t* s) { return noteLock(), __real_sem_wait (s); }
int __wrap_sem_timedwait (sem_t* s, const struct timespec* t) { return noteLock(), __real_sem_timedwait (s, t); }
int __wrap_nanosleep (const struct timespec* t, struct timespec* left) { return noteLock(), __real_nanosleep (t, left); }
int __wrap_clock_nanosleep (clockid_t clock, int flags, const struct timespec* t, struct timespec* left)
{
    return noteLock(), __real_clock_nanosleep (clock, flags, t, left);
}
int __wrap_usleep (useconds_t us) { return noteLock(), __real_usleep (us); }
}

// ---------------------------------------------------------------------------- global operator new and delete

void* operator new (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}

// Forwards to the single-object form, which does the counting and throws on failure.
void* operator new[] (std::size_t size)
{
    return operator new (size);
}

// The nothrow forms hand a null back to the caller instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    if (void* p = allocateAligned (size, alignment))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return operator new (size, alignment);
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}

// Each form of delete ends in the same release: free needs neither the size nor the alignment.
// They are replaced together with the forms of new, so that a block is given back to the allocator
// it came from.
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
