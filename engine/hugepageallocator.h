#ifndef HUGEPAGEALLOCATOR_H
#define HUGEPAGEALLOCATOR_H

#include <cstddef>

#include <opencv2/core.hpp>

// Memory for the fill's large matrices. A fill touches tens of megabytes once, in scattered
// order; on Linux, blocks of a few megabytes and more ask for huge pages, which spares most of
// the page faults and address translation misses. Smaller blocks come from malloc.
//
// Give a matrix this allocator before it is created:
// `m.allocator = HugePageAllocator::instance();`.
// Failed allocations throw std::bad_alloc.
class HugePageAllocator : public cv::MatAllocator
{
public:
    static HugePageAllocator* instance();

    // Plain blocks of the same memory; release them with release().
    static void* allocateBlock(std::size_t bytes);
    // A block whose bytes are all 0. Fresh memory from the system is not written for it, so its
    // pages are taken only where it is written (or read, in huge pages) later.
    static void* allocateZeroedBlock(std::size_t bytes);
    static void release(void* block);

    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, std::size_t* step,
                           cv::AccessFlag flags, cv::UMatUsageFlags usage) const override;
    bool allocate(cv::UMatData* data, cv::AccessFlag flags,
                  cv::UMatUsageFlags usage) const override;
    void deallocate(cv::UMatData* data) const override;
};

#endif
