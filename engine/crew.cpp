#include "crew.h"

#include <utility>

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#endif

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

bool Doorbell::machineBusy()
{
#if defined(RUSAGE_THREAD)
    using Clock = std::chrono::steady_clock;
    // Asking the system takes some microseconds, a round of a level a few hundred: the answer
    // is kept for a while.
    constexpr auto AskEvery = std::chrono::milliseconds(1);
    // On a busy machine the system takes the processor from a running thread every few
    // milliseconds; on an idle one a thread is put aside now and then for a moment (a system
    // task), which says nothing. So two switches at most this far apart make the machine
    // busy, for as long again after the last one.
    constexpr auto BusyFor = std::chrono::milliseconds(20);
    struct Seen {
        long switches = -1;   // involuntary context switches of the thread when last asked
        Clock::time_point asked;
        Clock::time_point last, before;   // when the last two new switches were seen
    };
    thread_local Seen seen;
    const Clock::time_point now = Clock::now();
    if (seen.switches < 0 || now - seen.asked >= AskEvery) {
        rusage usage;
        if (getrusage(RUSAGE_THREAD, &usage) == 0) {
            const long fresh = seen.switches < 0 ? 0 : usage.ru_nivcsw - seen.switches;
            if (fresh > 0) {
                seen.before = fresh > 1 ? now : seen.last;
                seen.last = now;
            }
            seen.switches = usage.ru_nivcsw;
        }
        seen.asked = now;
    }
    return now - seen.last < BusyFor && seen.last - seen.before < BusyFor;
#else
    return false;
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
