#ifndef FILLRANDOM_H
#define FILLRANDOM_H

#include <cstdint>
#include <optional>

// The random numbers of one fill.
//
// Two generators are involved. The visiting order of the finer levels is shuffled with a 15-bit
// linear congruential generator whose state is 1 when the fill starts and then carries on from level
// to level, so identical inputs are visited in the same order. The coarsest level's perturbation and
// the random candidates draw from cv::RNG, seeded afresh each time: with the tick count normally,
// or, when a seed S is given, with S for the perturbation and S + k at the k-th target (counted over
// all finer levels) that draws random candidates, which makes a whole fill repeatable.
class FillRandom
{
public:
    explicit FillRandom(std::optional<std::uint64_t> seed = std::nullopt);

    // Seed for the cv::RNG of the coarsest level's perturbation.
    std::uint64_t perturbationSeed();
    // Seed for the cv::RNG of the next target that draws random candidates.
    std::uint64_t candidateSeed();
    // Counts `count` targets that draw random candidates as drawn; returns the number of the
    // first of them. candidateSeedFor(first + k) is then the seed of the k-th of them, as if
    // candidateSeed() had been called for each in turn. Lets several threads seed the targets of
    // one level.
    std::uint64_t takeCandidateTargets(std::uint64_t count);
    std::uint64_t candidateSeedFor(std::uint64_t target) const;

    // Next 15-bit output of the shuffling generator.
    std::uint32_t shuffleOutput();
    // Uniform draw in [0, m) from the shuffling generator, m >= 1. Several outputs are joined when
    // m needs more than 15 bits; draws from the uneven tail of the range are rejected and repeated.
    std::uint64_t shuffleDraw(std::uint64_t m);

private:
    std::optional<std::uint64_t> fixedSeed;
    std::uint64_t candidateTargets = 0;
    std::uint32_t shuffleState = 1;
};

#endif
