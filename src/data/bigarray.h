// An allocator for large arrays that are filled right after they are made (the values
// of a read-out). Fresh memory costs a page fault per 4 KiB when it is first written,
// which can cost more than the decoding itself; blocks of half a MiB and more are
// therefore aligned to 2 MiB and advised for huge pages (one fault per 2 MiB).
#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Allocates and frees large blocks; small ones come from operator new.
void* BigArrayAlloc(std::size_t bytes);
void BigArrayFree(void* p, std::size_t bytes) noexcept;

template <class T>
struct TBigArrayAllocator {
    using value_type = T;

    TBigArrayAllocator() = default;
    template <class U>
    TBigArrayAllocator(const TBigArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(BigArrayAlloc(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BigArrayFree(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const TBigArrayAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const TBigArrayAllocator<U>&) const noexcept { return false; }
};

template <class T>
using TBigArray = std::vector<T, TBigArrayAllocator<T>>;
