#include "crew.h"

#include <utility>

namespace {

std::thread startThread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

} // namespace

HelperStart startHelper = startThread;

void Doorbell::ring()
{
    // Either a waiter sees the change before it sleeps, or this sees the waiter.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (sleepers.load(std::memory_order_seq_cst) > 0) {
        std::lock_guard<std::mutex> lock(mutex);
        condition.notify_all();
    }
}

void Doorbell::pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

void Crew::start(int helpers, std::function<void(int)> work)
{
    threads.reserve(threads.size() + std::size_t(std::max(helpers, 0)));
    try {
        for (int share = 1; share <= helpers; ++share)
            threads.push_back(startHelper([this, share, work] { serve(share, work); }));
    } catch (...) {
        stop();
        throw;
    }
}

// A helper's life: one call of work(share) per round until stop().
void Crew::serve(int share, const std::function<void(int)>& work)
{
    for (std::uint64_t seen = 0;;) {
        doorbell.wait([&] {
            return round.load(std::memory_order_acquire) != seen
                || over.load(std::memory_order_acquire);
        });
        if (over.load(std::memory_order_acquire))
            return;
        seen = round.load(std::memory_order_acquire);
        try {
            work(share);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure)
                failure = std::current_exception();
        }
        finished.fetch_add(1, std::memory_order_acq_rel);
        doorbell.ring();
    }
}

void Crew::stop()
{
    over.store(true, std::memory_order_release);
    doorbell.ring();
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
}
