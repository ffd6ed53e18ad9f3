#ifndef ADDRESSLIMIT_H
#define ADDRESSLIMIT_H

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

// Lets this process map only `room` bytes more than it has mapped now, as ulimit -v would: the
// next large allocation fails. False when the system cannot tell or set it. A sanitizer maps far
// more address space than any such limit leaves: tests skip it under one.
inline bool limitAddressSpace(rlim_t room)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return false;
    const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
    rlimit limit;
    if (pages == 0 || ::getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = pages * rlim_t(::sysconf(_SC_PAGESIZE)) + room;
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

inline void liftAddressSpaceLimit()
{
    rlimit limit;
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_AS, &limit);
}

#endif
