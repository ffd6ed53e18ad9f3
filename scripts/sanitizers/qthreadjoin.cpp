// Preloaded into the programs of the ThreadSanitizer pass (scripts/sanitizers.sh).
//
// Qt is not built with the sanitizer and orders a finished QThread before the return of
// QThread::wait() with its own futex-based mutex, which the sanitizer cannot see: everything a
// worker thread wrote would then look like a race with the thread that waited for it. Here every
// thread is created joinable and a successful wait() called from our code joins the finished
// thread, which the sanitizer does understand. Nothing is silenced: our own accesses stay
// checked, only the ordering that Qt really provides becomes visible.

#include <QDeadlineTimer>
#include <QThread>

#include <dlfcn.h>
#include <pthread.h>

#include <map>
#include <mutex>

namespace {

std::mutex threadsLock;
// The argument each thread was started with (a QThread's is the QThread) and the thread.
std::map<void*, pthread_t> threads;

template<class Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void joinFinished(QThread* thread)
{
    pthread_t id;
    {
        std::lock_guard<std::mutex> guard(threadsLock);
        const auto found = threads.find(thread);
        if (found == threads.end() || pthread_equal(found->second, pthread_self()))
            return;
        id = found->second;
        threads.erase(found);
    }
    pthread_join(id, nullptr);
}

} // namespace

extern "C" int pthread_attr_setdetachstate(pthread_attr_t* attributes, int)
{
    static const auto real = next<int (*)(pthread_attr_t*, int)>("pthread_attr_setdetachstate");
    return real(attributes, PTHREAD_CREATE_JOINABLE);
}

extern "C" int pthread_create(pthread_t* id, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument)
{
    static const auto real = next<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*),
                                          void*)>("pthread_create");
    const int result = real(id, attributes, start, argument);
    if (result == 0) {
        std::lock_guard<std::mutex> guard(threadsLock);
        threads[argument] = *id;
    }
    return result;
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static const auto real =
            next<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool finished = real(this, deadline);
    if (finished)
        joinFinished(this);
    return finished;
}

bool QThread::wait(unsigned long time)
{
    static const auto real = next<bool (*)(QThread*, unsigned long)>("_ZN7QThread4waitEm");
    const bool finished = real(this, time);
    if (finished)
        joinFinished(this);
    return finished;
}
