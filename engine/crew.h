#ifndef CREW_H
#define CREW_H

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Starts each helper thread of Crew and shareRows; a thread that cannot be started throws
// std::system_error, as std::thread does when the system has no thread or memory left. Tests put
// a starter here that fails on purpose; nothing else changes it.
using HelperStart = std::thread (*)(std::function<void()> body);
extern HelperStart startHelper;

// Where the threads of a level wait for each other. The partner a thread waits for is at work and
// usually about to finish, so the waiter may spin a while (spinTime) before it sleeps; then the
// processor goes to a busy machine's other threads. On a machine with more threads to run than
// processors it sleeps at once: there a spinning thread takes the processor from the others,
// its partner perhaps among them, and the system's fair share charges the spin to the fill.
// ring() wakes the sleepers after a change that they may be waiting for.
class Doorbell
{
public:
    explicit Doorbell(std::chrono::microseconds spinTime) : spinTime(spinTime) {}

    template <typename Ready>
    void wait(Ready ready)
    {
        if (spin(ready))
            return;
        std::unique_lock<std::mutex> lock(mutex);
        sleepers.fetch_add(1, std::memory_order_seq_cst);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        condition.wait(lock, ready);
        sleepers.fetch_sub(1, std::memory_order_relaxed);
    }

    void ring();

private:
    // The clock is read once every so many pause instructions.
    static constexpr int SpinsPerClockReading = 64;

    // Whether ready() came true within the spin time.
    template <typename Ready>
    bool spin(Ready ready)
    {
        if (spinTime.count() <= 0 || machineBusy())
            return ready();
        const auto until = std::chrono::steady_clock::now() + spinTime;
        for (int spins = 1;; ++spins) {
            if (ready())
                return true;
            pause();
            if (spins % SpinsPerClockReading == 0 && std::chrono::steady_clock::now() >= until)
                return ready();
        }
    }
    static void pause();
    // Whether the system has lately put the calling thread aside for another one.
    static bool machineBusy();

    const std::chrono::microseconds spinTime;
    std::atomic<int> sleepers{0};
    std::mutex mutex;
    std::condition_variable condition;
};

// Threads that help the calling thread with one level, in rounds: the calling thread starts a
// round, does its own share and waits until every helper has done its share. The first
// exception of a helper is thrown again in the calling thread at the end of the round.
class Crew
{
public:
    // How long a waiting thread spins before it sleeps. Between two rounds the calling thread
    // writes the round's results, some ten microseconds, and at the end of a round a thread
    // waits for its partners' last targets. A sleeping thread takes some tens of microseconds
    // to wake on a virtual machine: the fill at 9 MP took a fifth longer with threads that
    // slept at once (docs/performance.md).
    static constexpr std::chrono::microseconds DefaultSpinTime{100};

    explicit Crew(std::chrono::microseconds spinTime = DefaultSpinTime) : doorbell(spinTime) {}
    ~Crew() { stop(); }

    // Starts `helpers` threads; helper i (1 ... helpers) calls work(i) once every round. When a
    // thread cannot be started, those started are stopped and joined and the failure is thrown.
    void start(int helpers, std::function<void(int)> work);

    // Everything the calling thread wrote before is seen by the helpers' work, and everything
    // they wrote is seen after it.
    template <typename Work>
    void runRound(Work ownWork)
    {
        const int helpers = int(threads.size());
        finished.store(0, std::memory_order_relaxed);
        round.fetch_add(1, std::memory_order_acq_rel);
        doorbell.ring();
        ownWork();
        doorbell.wait([&] { return finished.load(std::memory_order_acquire) == helpers; });
        std::lock_guard<std::mutex> lock(mutex);
        if (failure)
            std::rethrow_exception(failure);
    }

    void stop();

private:
    void serve(int share, const std::function<void(int)>& work);

    std::vector<std::thread> threads;
    std::atomic<std::uint64_t> round{0};
    std::atomic<int> finished{0};
    std::atomic<bool> over{false};
    Doorbell doorbell;
    std::mutex mutex;
    std::exception_ptr failure;
};

// Calls rows(top, bottom) for consecutive bands of the rows 0 ... height - 1, one band per
// thread, on `threads` threads (the calling one included) when there are enough pixels (a
// million or more: smaller levels are got ready on one thread). The first exception is thrown
// again after every band is done. When a thread cannot be started, the bands of those started
// are finished and the failure is thrown.
template <typename Rows>
void shareRows(int height, std::size_t pixels, int threads, Rows rows)
{
    constexpr std::size_t ThreadedPixels = std::size_t(1) << 20;
    const int bands = pixels >= ThreadedPixels ? std::min(threads, height) : 1;
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(bands - 1));
    std::exception_ptr failure;
    std::mutex mutex;
    const auto guarded = [&](int top, int bottom) {
        try {
            rows(top, bottom);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            failure = std::current_exception();
        }
    };
    const auto joinHelpers = [&helpers] {
        for (std::thread& helper : helpers)
            helper.join();
    };
    try {
        for (int band = 1; band < bands; ++band) {
            const int top = int(std::int64_t(height) * band / bands);
            const int bottom = int(std::int64_t(height) * (band + 1) / bands);
            helpers.push_back(startHelper([&guarded, top, bottom] { guarded(top, bottom); }));
        }
    } catch (...) {
        joinHelpers();
        throw;
    }
    guarded(0, int(std::int64_t(height) / bands));
    joinHelpers();
    if (failure)
        std::rethrow_exception(failure);
}

#endif
