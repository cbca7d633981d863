#include "bigarray.h"

#include <cstdlib>
#include <sys/mman.h>

namespace {

// A huge page is worth its waste from a quarter of its size on.
constexpr std::size_t BigMin = std::size_t(512) << 10;
constexpr std::size_t HugePage = std::size_t(2) << 20;

bool IsBig(std::size_t bytes)
{
    return bytes >= BigMin;
}

std::size_t Rounded(std::size_t bytes)
{
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

} // namespace

void* BigArrayAlloc(std::size_t bytes)
{
    if (!IsBig(bytes))
        return ::operator new(bytes);
    const std::size_t size = Rounded(bytes);
    void* p = std::aligned_alloc(HugePage, size);
    if (!p)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Only advice: where huge pages are off the block is filled page by page.
    madvise(p, size, MADV_HUGEPAGE);
#endif
    return p;
}

void BigArrayFree(void* p, std::size_t bytes) noexcept
{
    if (!p)
        return;
    if (IsBig(bytes))
        std::free(p);
    else
        ::operator delete(p);
}
