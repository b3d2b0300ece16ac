// The tools' client wrapper sets a page's designation through the object model's drawing, pages
// and page wrappers, in process.

#include "automation/model/OleDrawing.h"
#include "connectivity/tests/NetFixture.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"
#include "model/tests/ModelTestSettings.h"
#include "plugins/generator/base/KvnOle.h"
#include "plugins/generator/base/RecordingApp.h"

#include <gtest/gtest.h>

namespace {

struct KvnOleDesignations : ::testing::Test {
    modeltest::TTestSettings Settings;
    conntest::TNetFixture Net{2};
    kvn::KvnPtr<kvn::IKvnDrawing> D =
        kvn::TKvnDrawing::GetOleWrapper(Net.Drawing.get(), nullptr, nullptr);
    TRecordingApp App;
    TKvnOle Ole{&App};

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

} // namespace
