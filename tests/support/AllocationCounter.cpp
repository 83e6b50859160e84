#include "support/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

extern "C"
{
void* __real_malloc (std::size_t size);
void* __real_calloc (std::size_t count, std::size_t size);
void* __real_realloc (void* p, std::size_t size);
void __real_free (void* p);
}

namespace
{
thread_local bool armed = false;
thread_local long allocations = 0;
thread_local long frees = 0;

void noteAllocation()
{
    if (armed)
        ++allocations;
}

void noteFree (void* p)
{
    if (armed && p != nullptr)
        ++frees;
}

void* allocate (std::size_t size)
{
    noteAllocation();
    return __real_malloc (size != 0 ? size : 1);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    void* p = nullptr;
    const auto a = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    return posix_memalign (&p, a, size != 0 ? size : 1) == 0 ? p : nullptr;
}

void release (void* p)
{
    noteFree (p);
    __real_free (p);
}
} // namespace

namespace tarvo::test
{
void armAllocationCounter()
{
    allocations = 0;
    frees = 0;
    armed = true;
}

AllocationCounts disarmAllocationCounter()
{
    armed = false;
    return { allocations, frees };
}

AllocationCounts ScopedAllocationCounter::counts() const
{
    return { allocations, frees };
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

// ---------------------------------------------------------------------------- global operator new and delete

void* operator new (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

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
