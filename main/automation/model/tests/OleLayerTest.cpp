// The layers of a project and the enumerator every collection hands out.

#include "automation/model/OleLayer.h"
#include "automation/model/tests/ModelTransport.h"
#include "document/Drawing.h"

using namespace kvn;
using namespace modeltest;

namespace {

// Checks the layer collection of a drawing, its layer objects and its enumerator against a drawing
// held by the fixture. NewDrawing fills just the name list, while the collection spans layers 0 to
// 255 whatever the number of names. The Layers tests send calls by interface and member name
// through the transport; the Enumerator tests call the interfaces directly. Both fixtures declare
// Drawing before the wrappers, because these are built from its raw pointer and must be destroyed
// first.
std::unique_ptr<TDrawing> NewDrawing(const QStringList& ALayerNames)
{
    auto Drawing = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    auto Names = std::make_unique<TStringList>();
    for (const QString& Name : ALayerNames)
        Names->Add(Name);
    (void)Drawing->SetLayNames(std::move(Names));
    return Drawing;
}

struct Layers : ModelTransportTest {
    std::unique_ptr<TDrawing> Drawing =
        NewDrawing({QStringLiteral("Base"), QStringLiteral("Wiring"), QStringLiteral("Texts")});
    TRef Collection = Share(TKvnLayers::GetOleWrapper(nullptr, Drawing.get(), {}));

    TAnswer Item(int AIndex)
    {
        return Call(Collection, QStringLiteral("IKvnLayers"), QStringLiteral("Item"), {AIndex});
    }
    TAnswer OfLayer(const TRef& ALayer, const char* AMember, const QVariantList& AIn = {})
    {
        return Call(ALayer, QStringLiteral("IKvnLayer"), QString::fromLatin1(AMember), AIn);
    }
};

TEST_P(Layers, AllTwoHundredFiftySixLayersAreCountedAndReached)
{
    EXPECT_EQ(
        Call(Collection, QStringLiteral("IKvnLayers"), QStringLiteral("Get_Count")).Value().toInt(),
        256);
    EXPECT_EQ(
        Call(Collection, QStringLiteral("Collection"), QStringLiteral("Count")).Value().toInt(),
        256);
    const TAnswer Last = Item(255);
    ASSERT_EQ(Last.Code, S_OK) << Last;
    EXPECT_EQ(OfLayer(Last.Object(), "Get_Index").Value().toInt(), 255);
    // Both ends are probed, one past the last layer and one below zero, and the error text has to
    // carry the refused index.
    for (int Bad : {256, -1}) {
        const TAnswer A = Item(Bad);
        EXPECT_EQ(A.Code, E_FAIL) << Bad;
        EXPECT_EQ(A.Description, QStringLiteral("List index out of bounds (%1)").arg(Bad));
    }
    // Paging reaches the last layer and stops there.
    const TAnswer Page =
        Call(Collection, QStringLiteral("Collection"), QStringLiteral("Range"), {250, 10});
    ASSERT_EQ(Page.Code, S_OK) << Page;
    const QList<TRef> Items = Page.Objects();
    // Ten layers are asked for from 250 on, but the last is 255, so six come back and the call
    // still succeeds.
    ASSERT_EQ(Items.size(), 6);
    EXPECT_EQ(OfLayer(Items.last(), "Get_Index").Value().toInt(), 255);
}

TEST_P(Layers, NamesGrowTheListAndReadEmptyBeyondIt)
{
    const TRef Layer40 = Item(40).Object();
    EXPECT_EQ(OfLayer(Layer40, "Get_Name").Value().toString(), QString());
    ASSERT_EQ(OfLayer(Layer40, "Set_Name", {QStringLiteral("Cables")}).Code, S_OK);
    // Naming layer 40 stretches the list to 41 entries: 0 to 2 keep their names and 3 to 39 are
    // filled with empty strings.
    ASSERT_EQ(Drawing->LayNames()->Count(), 41);
    EXPECT_EQ(Drawing->LayNames()->Strings(2), QStringLiteral("Texts"));
    for (int K = 3; K < 40; ++K)
        EXPECT_TRUE(Drawing->LayNames()->Strings(K).isEmpty()) << K;
    EXPECT_EQ(OfLayer(Layer40, "Get_Name").Value().toString(), QStringLiteral("Cables"));

    // The search ignores case. A miss is not an error: it answers S_OK with a null object, so a
    // caller has to test the object and not the code.
    const TAnswer Found = Call(Collection, QStringLiteral("IKvnLayers"),
                               QStringLiteral("ItemByName"), {QStringLiteral("wIRING")});
    ASSERT_EQ(Found.Code, S_OK) << Found;
    EXPECT_EQ(OfLayer(Found.Object(), "Get_Index").Value().toInt(), 1);
    const TAnswer None = Call(Collection, QStringLiteral("IKvnLayers"),
                              QStringLiteral("ItemByName"), {QStringLiteral("Nowhere")});
    EXPECT_EQ(None.Code, S_OK);
    EXPECT_TRUE(None.Object().IsNull());
}

TEST_P(Layers, VisibleWritesTheProjectsModeAndUsedReadsIt)
{
    // The mode starts at 130. Hiding the layer takes away the 2 and must leave the 128 standing,
    // so the setter may not overwrite the whole byte.
    Drawing->LayControl.LaysModes[7] = 2 | 128;
    const TRef Layer = Item(7).Object();
    EXPECT_TRUE(OfLayer(Layer, "Get_Visible").Value().toBool());
    EXPECT_TRUE(OfLayer(Layer, "Get_Used").Value().toBool());
    ASSERT_EQ(OfLayer(Layer, "Set_Visible", {false}).Code, S_OK);
    EXPECT_EQ(Drawing->LayControl.LaysModes[7], 128);
    EXPECT_FALSE(OfLayer(Layer, "Get_Visible").Value().toBool());
}

TEST_P(Layers, ModeFlagsAnswerTheWholeModeByteByName)
{
    Drawing->LayControl.LaysModes[9] = 2 | 128 | 1;
    const TRef Layer = Item(9).Object();
    // In the answer, Value(0) is the result and Value(1) tells whether the name was recognised; an
    // unknown name is to be seen in that flag.
    const auto ByName = [&](const char* AName) {
        return Call(Layer, QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"),
                    {QString::fromLatin1(AName), QVariant()});
    };
    const TAnswer Flags = ByName("getmodeflags");
    ASSERT_EQ(Flags.Code, S_OK) << Flags;
    // 2 + 128 + 1 = 131: the byte comes back whole, with no bit masked out.
    EXPECT_EQ(Flags.Value(0).toInt(), 131);
    EXPECT_TRUE(Flags.Value(1).toBool());
    EXPECT_FALSE(ByName("SomethingElse").Value(1).toBool());
}

TEST_P(Layers, ALayerWithoutDrawingKeepsItsNumberAndHasNoName)
{
    // 999 lies outside 0 to 255 and is still reported unchanged, as the number needs no drawing;
    // the name does, and reading it fails.
    const TRef Layer = Share(TKvnLayer::GetOleWrapper(999, nullptr, {}, nullptr));
    EXPECT_EQ(OfLayer(Layer, "Get_Index").Value().toInt(), 999);
    const TAnswer Name = OfLayer(Layer, "Get_Name");
    EXPECT_EQ(Name.Code, E_UNEXPECTED);
    EXPECT_EQ(Name.Description, QStringLiteral("Layer has no owner drawing"));
    // Layer objects wrap no model object: no identity, no handle.
    const TRef Same = Item(3).Object();
    // Layer 3 is fetched twice, so even two wrappers of the same layer compare as different; the
    // index is what tells layers apart.
    EXPECT_FALSE(Call(Same, QStringLiteral("IKvnBase"), QStringLiteral("IsSameObject"),
                      {Arg(Item(3).Object())})
                     .Value()
                     .toBool());
    EXPECT_EQ(Call(Same, QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle")).Value().toUInt(),
              0u);
}

TEST_P(Layers, ARangeOfMoreThanAThousandIsRefused)
{
    // A count of 1000 is accepted and cut to the 256 layers there are, whereas 1001 is refused
    // outright instead of being shortened.
    EXPECT_EQ(Call(Collection, QStringLiteral("Collection"), QStringLiteral("Range"), {0, 1000})
                  .Objects()
                  .size(),
              256);
    // The refusal is expected only when the call leaves the process; for the in-process case
    // nothing is asserted about 1001.
    if (!InProcess()) {
        const TAnswer TooMany =
            Call(Collection, QStringLiteral("Collection"), QStringLiteral("Range"), {0, 1001});
        EXPECT_EQ(TooMany.Code, E_INVALIDARG);
    }
}

MODEL_TRANSPORTS(Layers);

// The enumerator, in process only: it hands out interfaces.
struct Enumerator : ::testing::Test {
    std::unique_ptr<TDrawing> Drawing = NewDrawing({});
    KvnPtr<IEnumVARIANT> Enum = NewEnum();

    // The local collection wrapper goes away on return, so the enumerator has to work without the
    // caller holding the collection. Adopt takes over the reference that _NewEnum handed out,
    // which would leak if it were counted a second time.
    KvnPtr<IEnumVARIANT> NewEnum()
    {
        auto Layers = TKvnLayers::GetOleWrapper(nullptr, Drawing.get(), {});
        IUnknownK* Raw = nullptr;
        EXPECT_EQ(Layers.Query<IOleCollection>()->_NewEnum(&Raw), S_OK);
        return KvnPtr<IUnknownK>::Adopt(Raw).Query<IEnumVARIANT>();
    }
    // The layer numbers of the next ACount elements, and the answer.
    static std::pair<HResult, QList<int>> Next(IEnumVARIANT& AEnum, std::uint32_t ACount)
    {
        std::vector<KvnVariant> Items(ACount);
        // 99 is more than any test here asks for, so a Next that leaves the count unwritten yields
        // too many numbers or a bad element. The second bound in the loop keeps the index inside
        // Items even then.
        std::uint32_t Fetched = 99;
        const HResult Code = AEnum.Next(ACount, Items.data(), &Fetched);
        QList<int> Numbers;
        for (std::uint32_t K = 0; K < Fetched && K < ACount; ++K) {
            EXPECT_EQ(Items[K].Vt, VT_DISPATCH);
            auto Layer = KvnPtr<IUnknownK>(Items[K].Unknown).Query<IKvnLayer>();
            std::int32_t Index = -1;
            Layer->Get_Index(&Index);
            Numbers << Index;
            // Each element carries its own reference to a layer object, and the vector does not
            // give it back by itself.
            KvnVariantClear(&Items[K]);
        }
        return {Code, Numbers};
    }
};

TEST_F(Enumerator, NextFetchesInOrderAndSaysWhenItRanShort)
{
    ASSERT_TRUE(Enum);
    ASSERT_EQ(Enum->Skip(253), S_OK);
    // From 253 three layers remain, so a request for ten delivers three and answers S_FALSE. S_OK
    // means that the full number was delivered.
    EXPECT_EQ(Next(*Enum.Get(), 10), std::make_pair(S_FALSE, QList<int>{253, 254, 255}));
    EXPECT_EQ(Next(*Enum.Get(), 10), std::make_pair(S_FALSE, QList<int>{}));
    ASSERT_EQ(Enum->Reset(), S_OK);
    EXPECT_EQ(Next(*Enum.Get(), 2), std::make_pair(S_OK, QList<int>{0, 1}));
}

TEST_F(Enumerator, SkipPastTheEndStaysAtTheEnd)
{
    ASSERT_EQ(Enum->Skip(250), S_OK);
    EXPECT_EQ(Enum->Skip(6), S_OK); // exactly the rest
    EXPECT_EQ(Enum->Skip(1), S_FALSE);
    EXPECT_EQ(Next(*Enum.Get(), 1), std::make_pair(S_FALSE, QList<int>{}));
    ASSERT_EQ(Enum->Reset(), S_OK);
    // The largest 32-bit count would be -1 if taken as signed; it must neither move backwards nor
    // wrap, but stop at the end.
    EXPECT_EQ(Enum->Skip(0xFFFFFFFFu), S_FALSE);
    EXPECT_EQ(Next(*Enum.Get(), 1).second, QList<int>{});
}

TEST_F(Enumerator, ACloneGoesOnByItself)
{
    Next(*Enum.Get(), 2);
    IEnumVARIANT* Raw = nullptr;
    ASSERT_EQ(Enum->Clone(&Raw), S_OK);
    KvnPtr<IEnumVARIANT> Clone = KvnPtr<IEnumVARIANT>::Adopt(Raw);
    // The clone starts at the position of its source, here 2. Its two steps must not move the
    // source, which then still delivers 2.
    EXPECT_EQ(Next(*Clone.Get(), 1).second, QList<int>{2});
    EXPECT_EQ(Next(*Clone.Get(), 1).second, QList<int>{3});
    EXPECT_EQ(Next(*Enum.Get(), 1).second, QList<int>{2});
}

} // namespace
