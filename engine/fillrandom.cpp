/*
 * Hands out the random numbers of one fill, all from state kept in the object, so the order of
 * calls decides each result. cv::RNG seeds are the fixed seed plus a running target count, or the
 * tick count when there is no fixed seed. Shuffle draws come from a 32-bit linear congruential
 * state.
 */
#include "fillrandom.h"

#include <opencv2/core.hpp>

FillRandom::FillRandom(std::optional<std::uint64_t> seed)
    : fixedSeed(seed)
{
}

std::uint64_t FillRandom::perturbationSeed()
{
    if (fixedSeed)
        return *fixedSeed;
    return static_cast<std::uint64_t>(cv::getTickCount());
}

std::uint64_t FillRandom::candidateSeed()
{
    return candidateSeedFor(takeCandidateTargets(1));
}

std::uint64_t FillRandom::takeCandidateTargets(std::uint64_t count)
{
    // Numbering starts at 1. On a fresh object, takeCandidateTargets(3) returns 1 and leaves the
    // count at 3, so with seed S the three targets get S+1, S+2 and S+3.
    const std::uint64_t first = candidateTargets + 1;
    candidateTargets += count;
    return first;
}

std::uint64_t FillRandom::candidateSeedFor(std::uint64_t target) const
{
    if (fixedSeed)
        return *fixedSeed + target;
    return static_cast<std::uint64_t>(cv::getTickCount());
}

std::uint32_t FillRandom::shuffleOutput()
{
    shuffleState = shuffleState * 214013u + 2531011u;
    return (shuffleState >> 16) & 0x7FFFu;
}

std::uint64_t FillRandom::shuffleDraw(std::uint64_t m)
{
    std::uint64_t r = 0;
    std::uint64_t range = 0;
    do {
        r = 0;
        range = 0;
        while (range < m - 1) {
            r = (r << 15) | shuffleOutput();
            range = (range << 15) | 0x7FFFu;
        }
    } while (!(r / m < range / m || range % m == m - 1));
    return r % m;
}
