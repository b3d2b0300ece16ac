// The placement searches: the exhaustive order, the genetic operators and their bookkeeping.

#include "plugins/router/core/PlacementAlgorithms.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace router;

namespace {

// Places 1 mm apart on one row; the fitness is a function of which symbol stands where.
class TRowModel : public IPlacementModel {
public:
    // Symbol k starts at x = k * 1000, so the starting layout is the identity permutation.
    explicit TRowModel(int n, std::function<double(const TPermutation&)> fitness = {})
        : FFitness(std::move(fitness))
    {
        for (int k = 0; k < n; ++k) {
            TLayoutSymbol s;
            s.Coords.X = k * 1000;
            s.Coords.Y = 500;
            s.Left = -100;
            s.Right = 100;
            FSymbols.push_back(s);
        }
    }
    const TLayoutSymbols& InitialSymbols() const override { return FSymbols; }
    TPlacementMode PlacementMode() const override { return Mode; }
    // Inverts the decoding: a symbol at x = 2000 stands at place 2. This works only while symbols
    // are moved between the original places, and a place without a symbol keeps -1.
    double EvaluatePlacement(const TLayoutSymbols& symbols) override
    {
        // The symbol standing at each place, from where the decoding put them.
        TPermutation atPlace(symbols.size(), -1);
        for (std::size_t s = 0; s < symbols.size(); ++s) {
            const std::size_t place = std::size_t(symbols[s].Coords.X / 1000);
            if (place < atPlace.size())
                atPlace[place] = Integer(s);
        }
        // Recorded before the fitness is computed, so the list holds each evaluation in order and
        // its size counts them.
        Evaluated.push_back(atPlace);
        // Without a fitness function each placement is equally long, which the tests use to keep
        // the best from ever improving.
        return FFitness ? FFitness(atPlace) : 1000.0;
    }

    // Public, so a test can change the mode and the symbols between calls on an algorithm that
    // already holds the model.
    TPlacementMode Mode = TPlacementMode::pmSwapSymbols;
    TLayoutSymbols FSymbols;
    std::vector<TPermutation> Evaluated;

private:
    std::function<double(const TPermutation&)> FFitness;
};

bool IsPermutation(const TPermutation& p)
{
    std::vector<bool> seen(p.size());
    for (Integer v : p) {
        // The range is tested before seen is indexed. With as many values as slots, no repeat and
        // none out of range, no value can be missing.
        if (v < 0 || std::size_t(v) >= p.size() || seen[std::size_t(v)])
            return false;
        seen[std::size_t(v)] = true;
    }
    return true;
}

} // namespace

TEST(PlacementAlgorithmsTest, PermutationsRunInLexicographicOrderThenFinish)
{
    // 120 and 201 are equally short: the first of them stays best.
    TRowModel model(3, [](const TPermutation& p) {
        return p == TPermutation{1, 2, 0} || p == TPermutation{2, 0, 1} ? 10.0 : 50.0;
    });
    // The constructor evaluates {0, 1, 2} itself, so the five steps below cover the other five
    // orders.
    TPermutationsAlgorithm algorithm(model, 3);
    std::vector<bool> fresh;
    for (int step = 0; step < 5; ++step) {
        algorithm.Step();
        EXPECT_FALSE(algorithm.Finished());
        fresh.push_back(algorithm.FreshBSF());
    }
    const std::vector<TPermutation> expected{{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                             {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    EXPECT_EQ(model.Evaluated, expected);
    // The third step reaches {1, 2, 0}. The fourth, {2, 0, 1}, is only equal and not shorter, so
    // it does not count as a new best.
    EXPECT_EQ(fresh, (std::vector<bool>{false, false, true, false, false}));
    // The step that finds no further order sets Finished and evaluates nothing, so the count stays
    // at 6.
    algorithm.Step();
    EXPECT_TRUE(algorithm.Finished());
    EXPECT_EQ(model.Evaluated.size(), 6u);
    EXPECT_EQ(algorithm.BestSoFar().Permutation, (TPermutation{1, 2, 0}));
    EXPECT_EQ(algorithm.BestSoFar().Description, QStringLiteral("P"));
    EXPECT_EQ(algorithm.BestSoFar().DateOfBirth, 3);

    TRowModel one(1);
    TPermutationsAlgorithm single(one, 1);
    single.Step();
    EXPECT_TRUE(single.Finished());
}

TEST(PlacementAlgorithmsTest, RankingSelectionBounds)
{
    // The bounds agree with thirty ranges that shrink by 100 from 5900 to 3000: their sum is 30 *
    // (5900 + 3000) / 2 = 133500, so 133499 is the last draw and still gives 29.
    const std::pair<Integer, Integer> cases[] = {{0, 0},       {5899, 0},    {5900, 1},
                                                 {130499, 28}, {130500, 29}, {133499, 29}};
    for (const auto& [r, k] : cases)
        EXPECT_EQ(TGeneticAlgorithm::SelectParentFor(r), k) << r;
}

TEST(PlacementAlgorithmsTest, CrossoverAndMutationExamples)
{
    const TPermutation base{0, 1, 2, 3, 4, 5};
    const TPermutation donor{5, 4, 3, 2, 1, 0};
    struct TCase {
        Integer S;
        TPermutation Child;
    };
    // The donor's 4 and 3 are written from position S, and the values they push out move, in
    // order, to the positions 3 and 4 came from. For S = 0, the displaced 0 and 1 go to positions
    // 3 and 4. For S = 3, the two values only trade places.
    for (const TCase& c : {TCase{3, {0, 1, 2, 4, 3, 5}}, TCase{0, {4, 3, 2, 0, 1, 5}}}) {
        TPermutation child = base;
        TGeneticAlgorithm::CrossoverSegment(child, donor, 1, 2, c.S);
        EXPECT_EQ(child, c.Child) << c.S;
    }
    TPermutation mutated = base;
    // Both ends are included and may come in either order: 4 and 1 reverse positions 1 to 4.
    TGeneticAlgorithm::ReverseBetween(mutated, 4, 1);
    EXPECT_EQ(mutated, (TPermutation{0, 4, 3, 2, 1, 5}));
    mutated = base;
    TGeneticAlgorithm::ReverseBetween(mutated, 2, 3);
    EXPECT_EQ(mutated, (TPermutation{0, 1, 3, 2, 4, 5}));
}

TEST(PlacementAlgorithmsTest, CrossoverKeepsPermutationsBeyondTwoHundredFiftySixSymbols)
{
    SeedRandom(7);
    // 300 symbols need values above 255. Held in a byte, 299 would become 43 and repeat a value,
    // which IsPermutation would catch.
    TPermutation child(300), donor(300);
    for (Integer k = 0; k < 300; ++k) {
        child[std::size_t(k)] = k;
        donor[std::size_t(k)] = 299 - k;
    }
    TGeneticAlgorithm::CrossoverSegment(child, donor, 10, 280, 5);
    EXPECT_TRUE(IsPermutation(child));

    TRowModel model(300);
    TGeneticAlgorithm algorithm(model, 300);
    algorithm.Step();
    for (Integer k = 0; k < algorithm.PoolSize(); ++k)
        EXPECT_TRUE(IsPermutation(algorithm.Pool()[std::size_t(k)].Permutation)) << k;
}

TEST(PlacementAlgorithmsTest, GeneticSearchNeedsTwoSymbols)
{
    TRowModel model(1);
    // The refusal comes from the constructor, before any step.
    EXPECT_THROW(TGeneticAlgorithm(model, 1), EPlacement);
    TRowModel none(0);
    EXPECT_THROW(TGeneticAlgorithm(none, 0), EPlacement);
}

TEST(PlacementAlgorithmsTest, AgeOfTheBestDrivesMutationAndExtinction)
{
    // Every placement equally long: the best never improves, so its age is the generation.
    SeedRandom(3);
    // The seed is set first because the constructor already creates and evaluates the 30 starting
    // chromosomes.
    TRowModel model(5);
    TGeneticAlgorithm algorithm(model, 5);
    EXPECT_EQ(model.Evaluated.size(), 30u);
    std::map<Integer, Integer> rates;
    std::map<Integer, Integer> extinctions;
    for (Integer g = 1; g <= 200; ++g) {
        algorithm.Step();
        rates[algorithm.BSFAge()] = algorithm.MutationRate();
        extinctions[g] = algorithm.ExtinctionCount();
    }
    const std::pair<Integer, Integer> expectedRates[] = {{10, 10}, {11, 20}, {30, 20},
                                                         {31, 40}, {60, 40}, {61, 80}};
    // The rate is 10 up to age 10, 20 up to 30, 40 up to 60 and 80 from 61 on, and the pairs sit
    // on both sides of each change. An age that never occurred would read as 0 from the map and
    // fail.
    for (const auto& [age, rate] : expectedRates)
        EXPECT_EQ(rates[age], rate) << age;
    EXPECT_EQ(extinctions[99], 0);
    EXPECT_EQ(extinctions[100], 1);
    EXPECT_EQ(extinctions[199], 1);
    EXPECT_EQ(extinctions[200], 2);
    EXPECT_EQ(algorithm.PoolSize(), 30);
    // 30 at creation, 30 children a step, 29 new ones at each extinction.
    EXPECT_EQ(model.Evaluated.size(), std::size_t(30 + 200 * 30 + 2 * 29));
}

TEST(PlacementAlgorithmsTest, DuplicatesGoAndTheOlderCopyStays)
{
    // Two symbols have two placements only: nearly every child repeats one of them.
    SeedRandom(11);
    TRowModel model(2);
    TGeneticAlgorithm algorithm(model, 2);
    algorithm.Step();
    // Thirty children can share only {0, 1} and {1, 0}, so repeats are certain whatever the seed.
    EXPECT_GT(algorithm.DuplicateCount(), 0);
    const TChromosomePool& pool = algorithm.Pool();
    // Sorted by permutation, then birth: the first of each permutation is born at creation.
    EXPECT_EQ(pool[0].Permutation, (TPermutation{0, 1}));
    EXPECT_EQ(pool[0].DateOfBirth, 0);
    EXPECT_EQ(pool[1].Permutation, (TPermutation{1, 0}));
    EXPECT_EQ(pool[1].DateOfBirth, 0);
    for (Integer k = 0; k < algorithm.PoolSize(); ++k) {
        const String& d = pool[std::size_t(k)].Description;
        EXPECT_TRUE(d == QStringLiteral("R") || d.startsWith(QStringLiteral("C(")) ||
                    d.startsWith(QStringLiteral("M(")))
            << d.toStdString();
    }
}

TEST(PlacementAlgorithmsTest, ShorterPlacementBecomesBest)
{
    // The fitness counts symbols away from their own place: the identity is the optimum.
    SeedRandom(5);
    // The fitness falls in units of 1000 for each symbol out of place. It cannot be exactly 1000,
    // since a single symbol cannot be misplaced alone, so the last improvement goes from at least
    // 2000 to 0.
    TRowModel model(6, [](const TPermutation& p) {
        double misplaced = 0;
        for (std::size_t k = 0; k < p.size(); ++k)
            misplaced += p[k] != Integer(k) ? 1000.0 : 0.0;
        return misplaced;
    });
    TGeneticAlgorithm algorithm(model, 6);
    for (int g = 0; g < 300 && algorithm.BestSoFar().Fitness > 0; ++g)
        algorithm.Step();
    EXPECT_EQ(algorithm.BestSoFar().Fitness, 0.0);
    EXPECT_EQ(algorithm.BestSoFar().Permutation, (TPermutation{0, 1, 2, 3, 4, 5}));
}

TEST(PlacementAlgorithmsTest, AbbreviationKeepsSeventeenCharactersAndDots)
{
    const String twenty(20, QChar(u'x'));
    // The limit counts the dots: 20 characters fit unchanged, while 21 are cut to 17 plus three
    // dots, 20 again.
    EXPECT_EQ(Abbreviate(twenty, 20), twenty);
    EXPECT_EQ(Abbreviate(twenty + QStringLiteral("y"), 20),
              String(17, QChar(u'x')) + QStringLiteral("..."));
}

TEST(PlacementAlgorithmsTest, DecodingHandsOutPlacesOrARow)
{
    TRowModel model(3);
    model.FSymbols[0].Coords = {100000, 7000, 0, 3, 2};
    model.FSymbols[0].Left = -5000;
    model.FSymbols[0].Right = 5000;
    model.FSymbols[1].Coords = {150000, 8000, 0, 4, 2};
    model.FSymbols[1].Left = -2000;
    model.FSymbols[1].Right = 3000;
    model.FSymbols[2].Coords = {200000, 9000, 0, 5, 2};
    model.FSymbols[2].Left = -1000;
    model.FSymbols[2].Right = 1000;
    TPermutationsAlgorithm algorithm(model, 3);
    TChromosome c = algorithm.NewChromosome();
    // Entry k names the symbol for place k, so symbol 2 takes the first place, symbol 0 the second
    // and symbol 1 the third.
    c.Permutation = {2, 0, 1};

    const TLayoutSymbols swapped = algorithm.DecodeChromosome(c);
    EXPECT_EQ(swapped[2].Coords, model.FSymbols[0].Coords);
    EXPECT_EQ(swapped[0].Coords, model.FSymbols[1].Coords);
    EXPECT_EQ(swapped[1].Coords, model.FSymbols[2].Coords);

    // The algorithm reads the mode from the model when decoding, so the same chromosome is now
    // laid out as a row.
    model.Mode = TPlacementMode::pmOneSymbolRow;
    const TLayoutSymbols row = algorithm.DecodeChromosome(c);
    // The row begins at the first symbol's old left edge, 100000 - 5000 = 95000, and the symbols
    // stand edge to edge: symbol 2 at 96000, symbol 0 at 102000 and symbol 1 at 109000.
    EXPECT_EQ(row[2].Coords.X, 95000 - (-1000));
    EXPECT_EQ(row[0].Coords.X, 95000 + 1000 + 1000 + 5000);
    EXPECT_EQ(row[1].Coords.X, row[0].Coords.X + 5000 + 2000);
    // In a row a symbol keeps its own y, whereas swapping gave symbol 1 the 9000 of the place it
    // took over.
    EXPECT_EQ(row[1].Coords.Y, 8000);
}
