/*
 * Searches the orders in which symbols can take the places on a page, either by walking through
 * the permutations or by breeding a pool of them. A constructor fills and evaluates the pool and
 * sets the best so far, so results can be read before the first Step. Each Step raises the
 * generation, changes permutations, evaluates them through DecodeChromosome and the placement
 * model, and then compares with the best. Entries from FPoolSize on in the pool vector are spare
 * slots, not members. All random choices draw from one shared generator, so the order of the draws
 * decides how a seeded run goes.
 */
#include "plugins/router/core/PlacementAlgorithms.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace router {

namespace {

std::mt19937& Generator()
{
    static std::mt19937 generator(
        unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

// Caps the n * n swaps of a random chromosome; the cap takes effect above 100 symbols.
constexpr Integer MaxRandomSwaps = 10000;

// Pool order: fitness, then the permutations at their first difference, then the birth.
int Compare(const TChromosome& a, const TChromosome& b)
{
    if (a.Fitness != b.Fitness)
        return a.Fitness > b.Fitness ? 1 : -1;
    const auto [ia, ib] = std::mismatch(a.Permutation.begin(), a.Permutation.end(),
                                        b.Permutation.begin(), b.Permutation.end());
    // When one permutation is the beginning of the other there is no differing pair, and the birth
    // decides.
    if (ia != a.Permutation.end() && ib != b.Permutation.end())
        return *ia > *ib ? 1 : -1;
    if (a.DateOfBirth != b.DateOfBirth)
        return a.DateOfBirth > b.DateOfBirth ? 1 : -1;
    return 0;
}

// Ignores birth and lineage, so the same arrangement reached in two ways counts as a duplicate.
bool SameChromosome(const TChromosome& a, const TChromosome& b)
{
    return a.Fitness == b.Fitness && a.Permutation == b.Permutation;
}

} // namespace

void SeedRandom(unsigned seed)
{
    Generator().seed(seed);
}

Integer Random(Integer m)
{
    // The distribution below requires its lower bound not to exceed its upper one, which m <= 0
    // would break.
    if (m <= 0)
        return 0;
    return std::uniform_int_distribution<Integer>(0, m - 1)(Generator());
}

// Finds the last position whose value is smaller than its right neighbour, swaps it with the last
// larger value behind it and reverses the rest. With {0,2,1}, i is 0 and j is 2; the swap gives
// {1,2,0} and the reversal {1,0,2}. Fewer than two values make i negative at once, so the result
// is false.
bool NextPermutation(TPermutation& p)
{
    const Integer n = Integer(p.size());
    Integer i = n - 2;
    while (i >= 0 && !(p[std::size_t(i)] < p[std::size_t(i + 1)]))
        --i;
    if (i < 0)
        return false;
    Integer j = n - 1;
    while (!(p[std::size_t(j)] > p[std::size_t(i)]))
        --j;
    std::swap(p[std::size_t(i)], p[std::size_t(j)]);
    // The tail is still descending after the swap, so reversing it yields its smallest order.
    std::reverse(p.begin() + i + 1, p.end());
    return true;
}

String Abbreviate(const String& s, int max)
{
    if (s.length() > max)
        return s.left(max - 3) + QStringLiteral("...");
    return s;
}

TPlacementAlgorithm::TPlacementAlgorithm(IPlacementModel& aPlacementProblem,
                                         Integer aChromosomeLength)
    : FPlacementProblem(aPlacementProblem), FChromosomeLength(aChromosomeLength)
{}

double TPlacementAlgorithm::AvgAge() const
{
    if (FPoolSize <= 0)
        return 0;
    double births = 0;
    for (Integer k = 0; k < FPoolSize; ++k)
        births += FChromosomePool[std::size_t(k)].DateOfBirth;
    // The generation less the mean birth is the mean age: births 4 and 8 in generation 10 give 4.
    return FGeneration - births / FPoolSize;
}

double TPlacementAlgorithm::AvgFitness() const
{
    if (FPoolSize <= 0)
        return 0;
    double sum = 0;
    for (Integer k = 0; k < FPoolSize; ++k)
        sum += FChromosomePool[std::size_t(k)].Fitness;
    return sum / FPoolSize;
}

// Position i of the permutation is a place and its value is the index of the symbol put there, so
// {2,0,1} gives the first place to symbol 2. The values index the symbols directly and must be
// below their number; n limits only the positions.
TLayoutSymbols TPlacementAlgorithm::DecodeChromosome(const TChromosome& c) const
{
    const TLayoutSymbols& places = FPlacementProblem.InitialSymbols();
    TLayoutSymbols result = places;
    const std::size_t n = std::min(c.Permutation.size(), places.size());
    if (n == 0)
        return result;
    if (FPlacementProblem.PlacementMode() == TPlacementMode::pmSwapSymbols) {
        for (std::size_t i = 0; i < n; ++i)
            result[std::size_t(c.Permutation[i])].Coords = places[i].Coords;
        return result;
    }
    // Outside swap mode the symbols are packed edge to edge from the left edge of the first place,
    // each keeping its own Y. With x = 90, a symbol with Left -20 and Right 30 gets X = 110, and
    // the next one starts at 140.
    Integer x = places[0].Coords.X + places[0].Left;
    for (std::size_t i = 0; i < n; ++i) {
        TLayoutSymbol& symbol = result[std::size_t(c.Permutation[i])];
        symbol.Coords.X = x - symbol.Left;
        x = symbol.Coords.X + symbol.Right;
    }
    return result;
}

// Has to run again after each change to the permutation, as the stored fitness does not follow by
// itself.
void TPlacementAlgorithm::EvaluateChromosome(TChromosome& c)
{
    c.Fitness = FPlacementProblem.EvaluatePlacement(DecodeChromosome(c));
}

TChromosome TPlacementAlgorithm::NewChromosome() const
{
    TChromosome c;
    // All zeros is only a filler; the permutation becomes valid once a caller writes distinct
    // indices.
    c.Permutation.assign(std::size_t(std::max(FChromosomeLength, 0)), 0);
    c.DateOfBirth = FGeneration;
    c.Description = QStringLiteral("?");
    return c;
}

TChromosome TPlacementAlgorithm::IdentityChromosome() const
{
    TChromosome c = NewChromosome();
    for (std::size_t i = 0; i < c.Permutation.size(); ++i)
        c.Permutation[i] = Integer(i);
    return c;
}

TChromosome TPlacementAlgorithm::RandomChromosome() const
{
    TChromosome c = IdentityChromosome();
    const Integer n = FChromosomeLength;
    // The product is formed in 64 bits so that it cannot overflow before the cap applies. Five
    // symbols get 25 swaps, none get zero.
    const Integer swaps = Integer(std::min<std::int64_t>(std::int64_t(n) * n, MaxRandomSwaps));
    for (Integer k = 0; k < swaps; ++k) {
        const Integer a = Random(n);
        const Integer b = Random(n);
        std::swap(c.Permutation[std::size_t(a)], c.Permutation[std::size_t(b)]);
    }
    c.Description = QStringLiteral("R");
    return c;
}

TPermutationsAlgorithm::TPermutationsAlgorithm(IPlacementModel& aPlacementProblem,
                                               Integer aChromosomeLength)
    : TPlacementAlgorithm(aPlacementProblem, aChromosomeLength)
{
    // The single entry is advanced in place from step to step, so the best has to be kept as a
    // copy.
    FPoolSize = 1;
    FChromosomePool.push_back(IdentityChromosome());
    EvaluateChromosome(FChromosomePool[0]);
    FBestSoFar = FChromosomePool[0];
}

void TPermutationsAlgorithm::Step()
{
    FFreshBSF = false;
    FFinished = false;
    ++FGeneration;
    TChromosome& c = FChromosomePool[0];
    // For three symbols, five steps evaluate a new order and the sixth finishes. Later calls
    // finish again, because the descending order is left unchanged.
    if (!NextPermutation(c.Permutation)) {
        FFinished = true;
        return;
    }
    c.DateOfBirth = FGeneration;
    c.Description = QStringLiteral("P");
    EvaluateChromosome(c);
    if (c.Fitness < FBestSoFar.Fitness) {
        FBestSoFar = c;
        FFreshBSF = true;
    }
}

TGeneticAlgorithm::TGeneticAlgorithm(IPlacementModel& aPlacementProblem, Integer aChromosomeLength)
    : TPlacementAlgorithm(aPlacementProblem, aChromosomeLength)
{
    if (aChromosomeLength < 2)
        throw EPlacement(
            QStringLiteral("The genetic placement needs at least two symbols on the page"));
    // Room for survivors and children is made once; Crossover and Mutate then write into the slot
    // at FPoolSize without growing the vector.
    FChromosomePool.resize(std::size_t(Survivors + Children));
    FPoolSize = Survivors;
    for (Integer k = 0; k < Survivors; ++k) {
        FChromosomePool[std::size_t(k)] = RandomChromosome();
        EvaluateChromosome(FChromosomePool[std::size_t(k)]);
    }
    // Parents are chosen by rank, so the pool must be sorted before the first Step.
    SortPool(0, Survivors - 1);
    FBestSoFar = FChromosomePool[0];
}

void TGeneticAlgorithm::Step()
{
    FFreshBSF = false;
    FFinished = false;
    ++FGeneration;
    for (Integer k = 0; k < Children; ++k) {
        if (Random(100) < MutationRate()) {
            Mutate(SelectParent());
        } else {
            // The two draws are separate statements because the evaluation order of function
            // arguments is unspecified, and a seed should give a repeatable run.
            const Integer b = SelectParent();
            const Integer a = SelectParent();
            Crossover(a, b);
        }
    }
    SortPool(0, FPoolSize - 1);
    // Only a strictly better fitness replaces the best; a tie lets its age go on rising, and with
    // it the mutation rate.
    if (FChromosomePool[0].Fitness < FBestSoFar.Fitness) {
        FBestSoFar = FChromosomePool[0];
        FFreshBSF = true;
    }
    // Runs while the children are still in the pool, so that they can move up into the places of
    // removed duplicates. It needs the sort above, which puts equal chromosomes side by side.
    RemoveDuplicates();
    FPoolSize = Survivors;
    const Integer age = BSFAge();
    // Age 0 is excluded since 0 % 100 is 0 too, and a fresh best would wipe out the pool.
    // Extinction comes at ages 100, 200 and so on.
    if (age > 0 && age % 100 == 0)
        Extinction();
}

Integer TGeneticAlgorithm::MutationRate() const
{
    const Integer age = BSFAge();
    if (age <= 10)
        return 10;
    if (age <= 30)
        return 20;
    if (age <= 60)
        return 40;
    return 80;
}

// Adds up the weights until they exceed r: 0 to 5899 gives entry 0, 5900 to 11699 entry 1, and
// 133499 entry 29. r must stay below 133500, or the index leaves the survivors.
Integer TGeneticAlgorithm::SelectParentFor(Integer r)
{
    Integer bound = 5900;
    Integer k = 0;
    while (r >= bound) {
        bound += 5800 - 100 * k;
        ++k;
    }
    return k;
}

// Both permutations must hold the same n values. Child {0,1,2,3,4} and donor {4,3,2,1,0} with lo
// 0, len 2, s 1 first give {0,4,3,3,4}; the pushed out 1 and 2 then replace the second 3 and 4,
// giving {0,4,3,1,2}.
void TGeneticAlgorithm::CrossoverSegment(TPermutation& child, const TPermutation& donor, Integer lo,
                                         Integer len, Integer s)
{
    const std::size_t n = child.size();
    // Sets of n values, so any number of symbols crosses over.
    std::vector<bool> removed(n), inserted(n);
    TPermutation pushedOut(static_cast<std::size_t>(len));
    for (Integer k = 0; k < len; ++k) {
        Integer& value = child[std::size_t(s + k)];
        pushedOut[std::size_t(k)] = value;
        removed[std::size_t(value)] = true;
        value = donor[std::size_t(lo + k)];
        inserted[std::size_t(value)] = true;
    }
    const auto missing = [&](Integer v) {
        return removed[std::size_t(v)] && !inserted[std::size_t(v)];
    };
    const auto duplicate = [&](Integer v) {
        return inserted[std::size_t(v)] && !removed[std::size_t(v)];
    };
    Integer cursor = 0;
    for (std::size_t pos = 0; pos < n; ++pos) {
        if (Integer(pos) >= s && Integer(pos) < s + len)
            continue;
        if (!duplicate(child[pos]))
            continue;
        Integer m = cursor;
        // Needs no bound: as many values are missing as are duplicated, so one is left for each
        // duplicate found.
        while (!missing(pushedOut[std::size_t(m)]))
            ++m;
        child[pos] = pushedOut[std::size_t(m)];
        cursor = m + 1;
    }
}

void TGeneticAlgorithm::ReverseBetween(TPermutation& p, Integer i, Integer j)
{
    const Integer lo = std::min(i, j);
    const Integer hi = std::max(i, j);
    std::reverse(p.begin() + lo, p.begin() + hi + 1);
}

void TGeneticAlgorithm::Crossover(Integer a, Integer b)
{
    const Integer n = FChromosomeLength;
    TChromosome& child = FChromosomePool[std::size_t(FPoolSize)];
    child = FChromosomePool[std::size_t(b)];
    ++FPoolSize;
    const Integer i = Random(n);
    const Integer j = Random(n);
    const Integer lo = std::min(i, j);
    const Integer hi = std::max(i, j);
    // Limits the start so that the segment fits: with n = 5, lo = 1 and hi = 3, s is 0 to 2.
    const Integer s = Random(n - (hi - lo));
    const TChromosome& donor = FChromosomePool[std::size_t(a)];
    CrossoverSegment(child.Permutation, donor.Permutation, lo, hi - lo + 1, s);
    child.DateOfBirth = FGeneration;
    // Shortening the parents' lineage keeps the text from growing with each generation.
    child.Description = QStringLiteral("C(%1,%2)")
                            .arg(Abbreviate(FChromosomePool[std::size_t(b)].Description, 20),
                                 Abbreviate(donor.Description, 20));
    EvaluateChromosome(child);
}

void TGeneticAlgorithm::Mutate(Integer a)
{
    const Integer n = FChromosomeLength;
    TChromosome& child = FChromosomePool[std::size_t(FPoolSize)];
    child = FChromosomePool[std::size_t(a)];
    ++FPoolSize;
    const Integer i = Random(n);
    Integer j = Random(n);
    // Equal positions would only copy the parent. The loop can end because the constructor demands
    // at least two symbols.
    while (j == i)
        j = Random(n);
    ReverseBetween(child.Permutation, i, j);
    child.DateOfBirth = FGeneration;
    child.Description =
        QStringLiteral("M(%1)").arg(Abbreviate(FChromosomePool[std::size_t(a)].Description, 40));
    EvaluateChromosome(child);
}

void TGeneticAlgorithm::RemoveDuplicates()
{
    // i stays put after a removal, as the entry that moved up may equal it as well. Of two equals
    // the older is kept, because it sorts first. Removal stops at Survivors entries, so duplicates
    // may remain.
    Integer i = 0;
    while (i <= Survivors - 2 && FPoolSize > Survivors) {
        if (SameChromosome(FChromosomePool[std::size_t(i)], FChromosomePool[std::size_t(i + 1)])) {
            // The later entries move up; the freed entry goes to the end of the array.
            std::rotate(FChromosomePool.begin() + i + 1, FChromosomePool.begin() + i + 2,
                        FChromosomePool.begin() + FPoolSize);
            --FPoolSize;
            ++FDuplicateCount;
        } else {
            ++i;
        }
    }
}

void TGeneticAlgorithm::Extinction()
{
    // Entry 0, the fittest of the sorted pool, is spared. A newcomer that beats the best so far is
    // recorded by the next Step.
    for (Integer k = 1; k < FPoolSize; ++k) {
        FChromosomePool[std::size_t(k)] = RandomChromosome();
        EvaluateChromosome(FChromosomePool[std::size_t(k)]);
    }
    SortPool(0, FPoolSize - 1);
    ++FExtinctionCount;
}

void TGeneticAlgorithm::SortPool(Integer lo, Integer hi)
{
    // Quicksort on the middle entry, as the pool order of equal chromosomes depends on it.
    Integer left = lo;
    while (left < hi) {
        Integer i = left;
        Integer j = hi;
        Integer p = (left + hi) / 2;
        while (i <= j) {
            while (Compare(FChromosomePool[std::size_t(i)], FChromosomePool[std::size_t(p)]) < 0)
                ++i;
            while (Compare(FChromosomePool[std::size_t(j)], FChromosomePool[std::size_t(p)]) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(FChromosomePool[std::size_t(i)], FChromosomePool[std::size_t(j)]);
                // The pivot is known by its index, so p must follow it when a swap moves it.
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        }
        if (left < j)
            SortPool(left, j);
        // The right part is handled by the loop and only the left one by recursion.
        left = i;
    }
}

} // namespace router
