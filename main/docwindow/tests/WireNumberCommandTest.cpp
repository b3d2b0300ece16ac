// The window's wire-number command: which run the dialog's choice starts, and that the follow-up
// of a run over all pages comes only after a run that went through.

#include "DocWindowTestHost.h"
#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "main/model/tests/ModelTestSettings.h"

#include <gtest/gtest.h>

namespace {

struct WireNumberCommand : ::testing::Test {
    void SetUp() override
    {
        SetDocWindowHost(&Host);
        RegisterWireNumberPlcCommands();
        Window = std::make_unique<TDocWindow>();
        TWireNumberPlcServices S;
        S.GenerateWireNumbers = [this](TDocWindow&, const std::vector<TDocPage*>* APages) {
            Runs.push_back(APages ? int(APages->size()) : -1);
            return Succeeds;
        };
        SetWireNumberPlcServices(std::move(S));
    }
    void TearDown() override
    {
        SetWireNumberDialog({});
        SetWireNumberPlcServices({});
        Window.reset();
        SetDocWindowHost(nullptr);
    }
    void Run(TWireNumberChoice::TButton AButton)
    {
        SetWireNumberDialog([this, AButton](TDocWindow&) {
            TWireNumberChoice C;
            C.Button = AButton;
            C.AfterAllPages = [this] { ++FollowUps; };
            return C;
        });
        CallDocHandler(Window.get(), QStringLiteral("FunctionsWireNumbersClick"), nullptr);
    }
    modeltest::TEnglishTexts Texts;
    doctest::TSpyHost Host;
    std::unique_ptr<TDocWindow> Window;
    std::vector<int> Runs;
    bool Succeeds = true;
    int FollowUps = 0;
};

} // namespace

TEST_F(WireNumberCommand, AllPagesIsFollowedUpOnlyAfterARunThatWentThrough)
{
    Run(TWireNumberChoice::All);
    EXPECT_EQ(Runs, std::vector<int>{-1});
    EXPECT_EQ(FollowUps, 1);
    Succeeds = false;
    Run(TWireNumberChoice::All);
    EXPECT_EQ(FollowUps, 1) << "a stopped run has no follow-up";
    // Close and Cancel number nothing; the current page is numbered without the follow-up.
    Run(TWireNumberChoice::Close);
    Run(TWireNumberChoice::Cancel);
    EXPECT_EQ(Runs.size(), 2u);
    Succeeds = true;
    if (Window->CurPage()) {
        Run(TWireNumberChoice::Page);
        EXPECT_EQ(Runs.back(), 1);
    }
    EXPECT_EQ(FollowUps, 1);
}
