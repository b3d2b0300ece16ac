#pragma once
// Searches for the arrangement of the layout symbols with the shortest routed wiring. A
// placement is a permutation of the symbols; its fitness is the wire length the router gives
// it. The exhaustive search ends with the optimum; the genetic one runs until it is stopped.

#include "plugins/router/core/PlacementTypes.h"

#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

namespace router {

using TPermutation = std::vector<Integer>;

struct TChromosome {
    TPermutation Permutation;
    double Fitness = 0; // routed wire length in 1/1000 mm, lower is better
    Integer DateOfBirth = 0;
    // Lineage: "?" new, "R" random, "P" exhaustive, "C(b,a)" crossover, "M(a)" mutation.
    String Description;
};
using TChromosomePool = std::vector<TChromosome>;

// What the algorithms need of the placement problem.
class IPlacementModel {
public:
    virtual ~IPlacementModel() = default;
    // The symbols as read, sorted by X then Y: their positions are the places handed out.
    virtual const TLayoutSymbols& InitialSymbols() const = 0;
    virtual TPlacementMode PlacementMode() const = 0;
    // Routes every included link for the placement, moving no host symbol; the wire length.
    virtual double EvaluatePlacement(const TLayoutSymbols& symbols) = 0;
};

// The run-time generator: seeded from the clock once per load; tests seed it themselves.
void SeedRandom(unsigned seed);
// Uniform in [0, m); 0 for m <= 0.
Integer Random(Integer m);

// The lexicographic successor; false, P unchanged, when P is descending.
bool NextPermutation(TPermutation& p);
// S itself, or its first max - 3 characters and "..." when longer than max.
String Abbreviate(const String& s, int max);

class TPlacementAlgorithm {
public:
    TPlacementAlgorithm(IPlacementModel& aPlacementProblem, Integer aChromosomeLength);
    virtual ~TPlacementAlgorithm() = default;
    // One generation; sets FreshBSF and Finished.
    virtual void Step() {}

    IPlacementModel& PlacementProblem() const { return FPlacementProblem; }
    Integer ChromosomeLength() const { return FChromosomeLength; }
    Integer PoolSize() const { return FPoolSize; }
    Integer Generation() const { return FGeneration; }
    bool FreshBSF() const { return FFreshBSF; }
    bool Finished() const { return FFinished; }
    const TChromosome& BestSoFar() const { return FBestSoFar; }
    const TChromosomePool& Pool() const { return FChromosomePool; }
    Integer BSFAge() const { return FGeneration - FBestSoFar.DateOfBirth; }
    double AvgAge() const;
    double AvgFitness() const;
    Integer DuplicateCount() const { return FDuplicateCount; }
    Integer ExtinctionCount() const { return FExtinctionCount; }

    TLayoutSymbols DecodeChromosome(const TChromosome& c) const;
    void EvaluateChromosome(TChromosome& c);
    TChromosome NewChromosome() const;
    TChromosome IdentityChromosome() const;
    TChromosome RandomChromosome() const;

protected:
    IPlacementModel& FPlacementProblem;
    Integer FChromosomeLength;
    TChromosomePool FChromosomePool;
    Integer FPoolSize = 0;
    TChromosome FBestSoFar;
    Integer FGeneration = 0;
    bool FFreshBSF = false;
    bool FFinished = false;
    Integer FDuplicateCount = 0;
    Integer FExtinctionCount = 0;
};

// Every permutation in lexicographic order, the identity first.
class TPermutationsAlgorithm : public TPlacementAlgorithm {
public:
    TPermutationsAlgorithm(IPlacementModel& aPlacementProblem, Integer aChromosomeLength);
    void Step() override;
};

class TGeneticAlgorithm : public TPlacementAlgorithm {
public:
    static constexpr Integer Survivors = 30;
    static constexpr Integer Children = 30;

    // Refuses fewer than two symbols: a mutation needs two different positions.
    TGeneticAlgorithm(IPlacementModel& aPlacementProblem, Integer aChromosomeLength);
    void Step() override;

    // Percent, rising with the age of the best.
    Integer MutationRate() const;
    // Linear ranking among the survivors: entry k has weight 5900 - 100 k of 133,500.
    static Integer SelectParentFor(Integer r);
    Integer SelectParent() const { return SelectParentFor(Random(133500)); }
    void Crossover(Integer a, Integer b);
    void Mutate(Integer a);
    void RemoveDuplicates();
    void Extinction();
    void SortPool(Integer lo, Integer hi);

    // The child keeps base outside [s, s + len) and takes donor[lo .. lo + len) inside it; the
    // values pushed out fill, in their order, the places of the values brought in twice.
    static void CrossoverSegment(TPermutation& child, const TPermutation& donor, Integer lo,
                                 Integer len, Integer s);
    // Reverses the values from position i to j (either order).
    static void ReverseBetween(TPermutation& p, Integer i, Integer j);
};

} // namespace router
