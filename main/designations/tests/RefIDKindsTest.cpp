/*
 * Checks the aspect enumeration and the dictionaries keyed by it: their enumeration orders, what
 * an absent entry reads as, predicates over keys and values, and who frees stored objects. The
 * array and set helpers run function, location, product, while the dictionaries run location,
 * function, product whatever the order of writing. TCounted serves the ownership test: its
 * destructor adds one to a counter held by the test, so the count after each step tells which call
 * freed something.
 */
#include "designations/RefIDKinds.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts its own destruction, so ownership mistakes show as wrong counts (and ASan reports).
class TCounted : public TObject {
public:
    explicit TCounted(int& AFreed) : FFreed(AFreed) {}
    ~TCounted() override { ++FFreed; }

private:
    // Refers to the test's local counter, which must outlive the object because the destructor
    // still writes to it.
    int& FFreed;
};

using TCountedDictionary = TAspectObjectDictionary<TCounted>;

} // namespace

TEST(AspectsTest, AllAspectKindsAndArrays)
{
    EXPECT_EQ(TAspect::AllAspectKinds(), (TAspectKindArray{asFunction, asLocation, asProduct}));
    EXPECT_EQ(TAspect::AllAspectKindsSet().Count(), 3);
    // ArrayOf keeps order and duplicates, which a set would lose.
    EXPECT_EQ(TAspect::ArrayOf({asProduct, asFunction, asProduct}),
              (TAspectKindArray{asProduct, asFunction, asProduct}));
    EXPECT_EQ(AspectIdentity(asLocation), asLocation);

    std::vector<TAspectKind> visited;
    // Answers false at the location, so that AspectSetAll has a reason to stop; visited shows how
    // far it got.
    const auto record = [&](TAspectKind a) {
        visited.push_back(a);
        return a != asLocation;
    };
    // An empty set gives true without a single call.
    EXPECT_TRUE(AspectSetAll(TAspectKindSet(), record));
    EXPECT_TRUE(visited.empty());
    EXPECT_FALSE(AspectSetAll(TAspect::AllAspectKindsSet(), record));
    EXPECT_EQ(visited, (std::vector<TAspectKind>{asFunction, asLocation})); // stops at the failure
    EXPECT_TRUE(AspectSetAll(TAspectKindSet{asFunction, asProduct}, record));
}

TEST(AspectsTest, DictionariesEnumerateLocationFunctionProduct)
{
    TAspectStringDictionary d;
    d.SetItems(asProduct, QStringLiteral("-K1"));
    d.SetItems(asFunction, QStringLiteral("=G1"));
    d.SetItems(asLocation, QStringLiteral("+A1"));
    EXPECT_EQ(d.Keys(), (TAspectKindArray{asLocation, asFunction, asProduct}));
    EXPECT_EQ(d.Values(), (std::vector<String>{QStringLiteral("+A1"), QStringLiteral("=G1"),
                                               QStringLiteral("-K1")}));

    d.Remove(asLocation);
    EXPECT_EQ(d.Keys(), (TAspectKindArray{asFunction, asProduct}));
    // Preset, so that a failed look-up which wrote to its out value would show.
    String value = QStringLiteral("kept");
    EXPECT_FALSE(d.TryGetValue(asLocation, value));
    EXPECT_EQ(value, QStringLiteral("kept"));
    EXPECT_EQ(d.Items(asLocation), String()); // absent reads as empty

    TAspectObjectDictionary<TObject> objects;
    std::vector<TAspectKind> order;
    // Null values still make entries, so all three keys are enumerated.
    objects.SetItems(asProduct, nullptr);
    objects.SetItems(asLocation, nullptr);
    objects.SetItems(asFunction, nullptr);
    objects.ForEach(
        TAspectEnumProc<TObject*>([&](TAspectKind a, TObject*) { order.push_back(a); }));
    EXPECT_EQ(order, (std::vector<TAspectKind>{asLocation, asFunction, asProduct}));
}

TEST(AspectsTest, AllAnyAndEmpty)
{
    TAspectStringDictionary d;
    const TAspectItemPredicate<String> isEmpty = [](String s) { return s.isEmpty(); };
    const TAspectPredicate isFunction = [](TAspectKind a) { return a == asFunction; };
    // With no entries All holds and Any fails, for predicates on values and on keys alike.
    EXPECT_TRUE(d.All(isEmpty));
    EXPECT_FALSE(d.Any(isEmpty));
    EXPECT_TRUE(d.All(isFunction));
    EXPECT_FALSE(d.Any(isFunction));
    EXPECT_TRUE(d.Empty());

    // Writing the array gives all three entries, here empty ones.
    d.SetAsArray({String(), String(), String()});
    EXPECT_EQ(d.Count(), 3);
    // Empty looks at the values, not the count: three entries with empty strings are still empty.
    EXPECT_TRUE(d.Empty());
    TAspectArray<String> arr{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    d.GetAsArray(arr);
    EXPECT_EQ(arr, (TAspectArray<String>{}));
    EXPECT_TRUE(d.Any(isFunction));
    EXPECT_FALSE(d.All(isFunction));

    // Reading from a dictionary with only the product entry changes only that element.
    TAspectStringDictionary product;
    product.SetItems(asProduct, QStringLiteral("-K1"));
    EXPECT_FALSE(product.Empty());
    TAspectArray<String> partial{QStringLiteral("=G1"), QStringLiteral("+A1"), QStringLiteral("x")};
    // The array runs function, location, product, so the product entry replaces the last element,
    // x.
    product.GetAsArray(partial);
    EXPECT_EQ(partial, (TAspectArray<String>{QStringLiteral("=G1"), QStringLiteral("+A1"),
                                             QStringLiteral("-K1")}));

    TAspectObjectDictionary<TObject> objects;
    EXPECT_TRUE(objects.Empty());
    for (TAspectKind a : TAspect::AllAspectKinds())
        objects.SetItems(a, nullptr);
    // Null objects count as empty values, yet Exists finds them when asked for null.
    EXPECT_TRUE(objects.Empty());
    EXPECT_TRUE(objects.Exists(nullptr));
    TObject o;
    EXPECT_FALSE(objects.Exists(&o));
    objects.SetItems(asLocation, &o);
    EXPECT_FALSE(objects.Empty());
    EXPECT_TRUE(objects.Exists(&o));
}

TEST(AspectsTest, OwningDictionaryFreesEachValueOnce)
{
    int freed = 0;
    {
        TCountedDictionary d(doOwnsValues);
        auto* first = new TCounted(freed);
        d.SetItems(asFunction, first);
        d.SetItems(asFunction, first); // replaced by itself: kept
        EXPECT_EQ(freed, 0);
        d.SetItems(asFunction, new TCounted(freed));
        EXPECT_EQ(freed, 1);
        d.SetItems(asLocation, new TCounted(freed));
        d.Remove(asLocation);
        EXPECT_EQ(freed, 2);
        auto* kept = new TCounted(freed);
        d.SetItems(asProduct, kept);
        // ExtractPair hands the object over without freeing it, so the test has to delete it,
        // which makes the count 3.
        const std::optional<TCounted*> extracted = d.ExtractPair(asProduct);
        ASSERT_TRUE(extracted.has_value());
        EXPECT_EQ(*extracted, kept);
        EXPECT_EQ(freed, 2);
        delete kept;
        d.SetItems(asLocation, new TCounted(freed));
        d.Clear();
        EXPECT_EQ(d.Count(), 0);
        // Five are gone: the replaced function object, the removed location, the extracted one
        // deleted by hand, and the two that Clear found under function and location.
        EXPECT_EQ(freed, 5);
        d.SetItems(asProduct, new TCounted(freed));
    }
    EXPECT_EQ(freed, 6); // the last one with the dictionary

    // A dictionary that does not own frees nothing.
    TCounted value(freed);
    {
        TCountedDictionary d;
        d.SetItems(asFunction, &value);
        d.SetItems(asFunction, nullptr);
        d.SetItems(asLocation, &value);
    }
    // Read while value is still alive; its own destructor adds one more when the test ends.
    EXPECT_EQ(freed, 6);
}

TEST(AspectsTest, ValuesOutsideTheThreeAspectsRaise)
{
    TAspectStringDictionary d;
    const auto bad = TAspectKind(3);
    EXPECT_THROW(d.SetItems(bad, QStringLiteral("x")), EAspects);
    EXPECT_THROW(d.Items(bad), EAspects);
    // ContainsKey answers false for a bad key where reading and writing raise, and the failed
    // write leaves no entry behind.
    EXPECT_FALSE(d.ContainsKey(bad));
    EXPECT_EQ(d.Count(), 0);
    try {
        CheckAspect(bad);
        FAIL();
    } catch (const EAspects& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Aspect not supported"));
    }
    // Add raises for a key that is already there, where SetItems replaces the value.
    EXPECT_THROW(d.Add(asFunction, QString()); d.Add(asFunction, QString()), EListError);
}
