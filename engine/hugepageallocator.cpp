/*
 * Supplies raw blocks and OpenCV matrix storage through malloc, aligned_alloc or calloc, all freed
 * by release() with free. On Linux, requests of at least two 2 MiB pages are advised
 * MADV_HUGEPAGE. Smaller requests, failed aligned requests and other platforms fall back to
 * malloc. allocate() sizes a matrix, fills in its steps and wraps the block in a UMatData, which
 * deallocate() frees; the block itself is kept when the caller owns it.
 */
#include "hugepageallocator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

HugePageAllocator* HugePageAllocator::instance()
{
    static HugePageAllocator allocator;
    return &allocator;
}

void* HugePageAllocator::allocateBlock(std::size_t bytes)
{
    void* memory = nullptr;
#ifdef __linux__
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    if (bytes >= 2 * HugePage) {
        // aligned_alloc wants a size that is a multiple of the alignment, so 5 MiB is rounded up
        // to 6 MiB.
        const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        memory = std::aligned_alloc(HugePage, rounded);
        if (memory)
            madvise(memory, rounded, MADV_HUGEPAGE);
    }
#endif
    if (!memory)
        memory = std::malloc(std::max<std::size_t>(bytes, 1));
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void* HugePageAllocator::allocateZeroedBlock(std::size_t bytes)
{
    // calloc knows when its memory is fresh from the system and then leaves it alone; the
    // block is not aligned to a huge page, so only the huge pages wholly inside it are asked for.
    void* memory = std::calloc(std::max<std::size_t>(bytes, 1), 1);
    if (!memory)
        throw std::bad_alloc();
#ifdef __linux__
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    if (bytes >= 2 * HugePage) {
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(memory);
        // Example: start is 1 MiB past a page edge and bytes is 5 MiB. first is the next 2 MiB
        // edge and end is the last edge at or below start + 5 MiB, so 4 MiB is advised.
        const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
        const std::uintptr_t end = (start + bytes) & ~(HugePage - 1);
        if (end > first)
            madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#endif
    return memory;
}

void HugePageAllocator::release(void* block)
{
    std::free(block);
}

// As OpenCV's own allocator does it: densely packed rows unless the caller brings its own data
// and steps.
cv::UMatData* HugePageAllocator::allocate(int dims, const int* sizes, int type, void* data,
                                          std::size_t* step, cv::AccessFlag,
                                          cv::UMatUsageFlags) const
{
    std::size_t total = CV_ELEM_SIZE(type);
    // Goes innermost dimension first. Without caller steps, each step is the byte size of
    // everything inside that dimension. Caller steps must be at least that size.
    for (int i = dims - 1; i >= 0; --i) {
        if (step) {
            if (data && step[i] != cv::Mat::AUTO_STEP) {
                CV_Assert(total <= step[i]);
                total = step[i];
            } else {
                step[i] = total;
            }
        }
        total *= sizes[i];
    }
    auto* block = static_cast<uchar*>(data ? data : allocateBlock(total));
    auto* u = new cv::UMatData(this);
    u->data = u->origdata = block;
    u->size = total;
    if (data)
        u->flags |= cv::UMatData::USER_ALLOCATED;
    return u;
}

bool HugePageAllocator::allocate(cv::UMatData* data, cv::AccessFlag, cv::UMatUsageFlags) const
{
    return data != nullptr;
}

void HugePageAllocator::deallocate(cv::UMatData* data) const
{
    if (!data)
        return;
    CV_Assert(data->urefcount == 0 && data->refcount == 0);
    if (!(data->flags & cv::UMatData::USER_ALLOCATED)) {
        release(data->origdata);
        data->origdata = nullptr;
    }
    delete data;
}
