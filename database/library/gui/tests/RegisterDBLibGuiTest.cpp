#include "database/library/gui/RegisterDBLibGui.h"
#include "database/library/core/DBLinks.h"
#include "database/library/core/DBLogin.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

// Before the host shows the library's windows, its hooks ask through the UI kit's family.
TEST(RegisterDBLibGuiTest, HooksGoThroughTheDialogFamilyWithoutWindows)
{
    UseEnglishDBTexts();
    RegisterDBLibGui();
    ASSERT_FALSE(DBWindowsShown());
    std::vector<TDialogRequest> Seen;
    SetDialogAnswerer([&Seen](TDialogRequest& R) {
        Seen.push_back(R);
        R.Result = 1;
        if (R.Kind == TDialogKind::TextInput)
            R.Value = "typed";
    });
    ReportMessage("Caption", "Something happened", mtDBWarning);
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back().Caption, "Caption");
    EXPECT_EQ(Seen.back().Text, "Something happened");
    EXPECT_EQ(Seen.back().DialogType, mtWarning);

    EXPECT_TRUE(HasDBLoginPrompt());
    EXPECT_TRUE(HasDBLinkConfirm());
    SetDialogAnswerer({});
    UnloadDBLanguage();
}
