// The tools' client wrapper sets and reads designations of pages and symbols through the object
// model's drawing, pages, symbols and symbol texts, in process.

#include "automation/model/OleDrawing.h"
#include "connectivity/tests/NetFixture.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"
#include "model/tests/ModelTestSettings.h"
#include "plugins/base/KvnOle.h"
#include "plugins/base/RecordingApp.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

namespace {

struct KvnOleDesignations : ::testing::Test {
    modeltest::TTestSettings Settings;
    conntest::TNetFixture Net{2};
    kvn::KvnPtr<kvn::IKvnDrawing> D =
        kvn::TKvnDrawing::GetOleWrapper(Net.Drawing.get(), nullptr, nullptr);
    TRecordingApp App;
    TKvnOle Ole{&App};

    static int32_t HandleOf(TGdrSymbol* ASymbol) { return int32_t(ASymbol->AutomationHandle()); }
    // The page's three aspects as the page wrapper answers them.
    QStringList Aspects(int APage)
    {
        const kvn::safe::IKvnPages Pages(kvn::safe::IKvnDrawing(D).Get_Pages());
        const kvn::safe::IKvnPage4 Page(Pages.Get_Item(APage).Query<kvn::IKvnPage4>());
        return {Page.Get_RefID(0), Page.Get_RefID(1), Page.Get_RefID(2)};
    }
};

TEST_F(KvnOleDesignations, APagesDesignationIsSetOnThatPageOnly)
{
    ASSERT_TRUE(D);
    const QStringList None = Aspects(0);
    Ole.SetPageReferenceID(
        D.Get(), 1,
        TRefDes{{}, {}, QStringLiteral("=A1"), QStringLiteral("+L2"), QStringLiteral("-P3")});
    EXPECT_EQ(Aspects(1), QStringList({"=A1", "+L2", "-P3"}));
    EXPECT_EQ(Aspects(0), None);
    // Empty aspects clear what was set.
    Ole.SetPageReferenceID(D.Get(), 1, TRefDes{{}, {}, QStringLiteral("=A1"), {}, {}});
    EXPECT_EQ(Aspects(1), QStringList({"=A1", "", ""}));
    // The page operation goes through the object model, not the old interface.
    EXPECT_TRUE(App.Calls.empty());
}

TEST_F(KvnOleDesignations, ASymbolsNameAndDesignationGoThroughItsNameText)
{
    TGdrSymbol* Symbol = Net.Place(1, st_Normal, 2, {0, 0, 0}, QStringLiteral("K1"));
    const int32_t Handle = HandleOf(Symbol);
    Ole.SetReferenceID(D.Get(), Handle,
                       TRefDes{QStringLiteral("K7"), QStringLiteral("a"), QStringLiteral("=A1"),
                               QStringLiteral("+L2"), QStringLiteral("-P3")});
    EXPECT_EQ(Symbol->SymbolTexts()->Name(), QStringLiteral("K7"));
    EXPECT_EQ(Symbol->SymbolTexts()->StringSubName(), QStringLiteral("a"));
    EXPECT_EQ(Symbol->SymbolTexts()->GetStringIDAspect(asProduct), QStringLiteral("-P3"));
    EXPECT_TRUE(App.Calls.empty());

    // The sub name is the old interface's answer for any page and that handle.
    const TRefDes Read = Ole.GetReferenceID(D.Get(), Handle);
    EXPECT_EQ(Read, (TRefDes{QStringLiteral("K7"), QStringLiteral("out"), QStringLiteral("=A1"),
                             QStringLiteral("+L2"), QStringLiteral("-P3")}));
    ASSERT_EQ(App.Calls.size(), 1u);
    EXPECT_EQ(App.Calls[0].Arguments.mid(0, 2), (QVariantList{-1, Handle}));
}

TEST_F(KvnOleDesignations, ASymbolOnNoPageIsLeftAlone)
{
    TGdrSymbol* Placed = Net.Place(0, st_Normal, 2, {0, 0, 0}, QStringLiteral("K1"));
    auto Loose = std::make_unique<TGdrSymbol>(Placed->LibType(), true, true);
    Loose->SymbolTexts()->SetName(QStringLiteral("K9"));
    Ole.SetReferenceID(D.Get(), HandleOf(Loose.get()),
                       TRefDes{QStringLiteral("K2"), {}, QStringLiteral("=A1"), {}, {}});
    EXPECT_EQ(Loose->SymbolTexts()->Name(), QStringLiteral("K9"));
    EXPECT_TRUE(Loose->SymbolTexts()->GetStringIDAspect(asFunction).isEmpty());
    // Neither a symbol on no page nor a handle that is no symbol's reads anything.
    EXPECT_EQ(Ole.GetReferenceID(D.Get(), HandleOf(Loose.get())), TRefDes{});
    EXPECT_EQ(Ole.GetReferenceID(D.Get(), int32_t(Net.Page(0)->AutomationHandle())), TRefDes{});
    EXPECT_TRUE(App.Calls.empty());
}

} // namespace
