/*
 * Takes a picture of each small dialog as it opens, filled with sample data. Each Shoot queues one
 * capture that is answered Cancel, and the dialog call after it uses that capture up, so the two
 * have to stay in pairs. No result is checked; the test fails if a capture is empty, cannot be
 * saved or is left over.
 */
#include "dialogs/EditorSmallDialogs.h"
#include "dialogs/TextInputDialog.h"

#include "document/DocPages.h"
#include "main/dialogs/tests/DialogShot.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/CompTexts.h"
#include "platform/rtl/SysUtils.h"

#include <QDialog>
#include <QPixmap>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Each dialog as it opens, saved as editordialogs_<name>.png when MRL_SCREENSHOT_DIR is set
// (scripts/editordialogs_screenshots.sh runs these under the real X platform).
class EditorDialogsScreenshotTest : public ::testing::Test {
protected:
    void Shoot(const char* AName, std::function<void(QDialog&)> APrepare = {})
    {
        // The default adjustment stays on, so each form is fitted to its content.
        dlgtest::ShootNextForm(Answerer, QStringLiteral("editordialogs_"), AName, APrepare);
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

TEST_F(EditorDialogsScreenshotTest, TheSmallDialogs)
{
    TTextCountRec Count;
    Count.TextCountInc = 1;
    Count.TextNoSys = ns10;
    TTextInputDialogArgs Args;
    Args.Caption = "Text";
    Args.Prompt = "Texts of the new terminals:";
    Args.CheckText = "Number the copies too";
    Args.MemoMode = 1;
    Args.CountRec = &Count;
    Args.Value = "X1:1^X1:2";
    Shoot("text_input");
    ShowTextInputForm(Args);

    Integer Start = DateTimeToFileDate(EncodeDate(2024, 5, 1) + EncodeTime(9, 30, 0, 0));
    Integer Stop = 0;
    Shoot("revision");
    ShowRevisionDialog(Start, Stop);

    QStringList Selected = {"Contactors"};
    TSelectListItems List;
    Shoot("list_selection");
    List.Execute({"Contactors", "Relays", "Motor protection", "Terminals"}, Selected);

    auto D = doctest::NewDrawing();
    for (const char* No : {"U1", "U2"}) {
        // The units dialog lists pages of this kind and leaves ordinary ones out.
        TDocPage* P = doctest::NewPage(No, pf_Unit);
        D->AddPage(P);
        P->InitPageCompTexts();
        P->CompTexts()->SetArticle(QStringLiteral("MS-%1").arg(No));
    }
    Shoot("units", [](QDialog& F) {
        // Row 0 is the header, so row 1 is the first unit, U1.
        if (auto* Grid = F.findChild<QTableWidget*>())
            Grid->setCurrentCell(1, 0);
    });
    ShowUnitsDialog(D.get());

    D->AddPage(doctest::NewPage("IX", pf_Index));
    // Counted from 1: the index page follows the two unit pages added above.
    D->SetPageIndex(3);
    int Master = -1;
    bool Changed = false;
    Shoot("index_setup");
    ShowIndexSetupDialog(*D, Master, Changed);
    // Nothing pending means that every dialog really opened.
    EXPECT_EQ(Answerer.Pending(), 0);
}

} // namespace
