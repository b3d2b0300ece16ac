#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/commands/PageCommands.h"
#include "editing/MainUndoList.h"
#include "foundation/ProgramState.h"
#include "foundation/SharedTypes.h"
#include "main/model/tests/ModelTestSupport.h"
#include "main/options/tests/OptionsTestSupport.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "options/BasicSettingsPage.h"
#include "options/RadioGroup.h"
#include "options/TextStandardsPage.h"
#include "tests/testmain/TestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QResizeEvent>

namespace {

using opttest::OptionsTest;
using opttest::PageOf;

// The shipped sample in a window of 900 x 640 pixels, on its page with the most wires. Each
// apply-to-project of the dialog is one undo step, and its Undo gives back the page as it was,
// pixel for pixel.
class ApplyToProjectTest : public OptionsTest {
protected:
    void TearDown() override { SetProgramType(FOldType); }
    void SetUp() override
    {
        FOldType = ProgramType();
        // The title block shows today's date; compared pages show a fixed one.
        Settings->SetVisualCompareMode(true);
        ASSERT_TRUE(OpenSampleProject(Dir));
        TDocWindow& W = *Window;
        TDocPages& Pages = *W.Drawing()->Pages();
        TDocPage* Busiest = Pages.Page(0);
        for (int I = 1; I < Pages.Count(); ++I)
            if (Pages.Page(I)->Lines()->Count() > Busiest->Lines()->Count())
                Busiest = Pages.Page(I);
        W.SetCurPage(Busiest);
        const QSize Old = W.size();
        W.resize(900, 640);
        QResizeEvent E(W.size(), Old);
        QCoreApplication::sendEvent(&W, &E);
        W.RepaintFormAndCursor();
        QCoreApplication::sendPostedEvents(&W, DocWindowEventType(wm_RepaintAfterResize));
        W.SetDrawingLoaded(true);
        W.ViewZoomAllClick(nullptr);
    }
    QImage Shot()
    {
        Window->FullScreenRedraw();
        return Window->BackBuffer().Image().copy();
    }
    // Undoes the last step and shows the page again.
    void UndoLast()
    {
        TDocPage* Page = Window->CurPage();
        TDrawing* Drawing = Window->Drawing();
        T3DLongPoint At{};
        Window->MainUndoList()->Undo(nullptr, 1, Page, Drawing, At);
    }
    static void ExpectGolden(const QImage& AImage, const char* AName)
    {
        modeltest::ExpectGolden(AImage, QString::fromLatin1(AName),
                                QStringLiteral("main/options/tests/golden"));
    }

    mrltest::TempDir Dir;
    int FOldType = 0;
};

TEST_F(ApplyToProjectTest, TextStandardOnTheSampleIsOneStepAndUndoRestoresThePage)
{
    SetProgramType(2); // every text group
    const QImage Before = Shot();
    ExpectGolden(Before, "sample_before_apply");
    TMainUndoList& Undo = *Window->MainUndoList();
    const int Steps = Undo.Count();
    // The project's symbol-name standard: twice as high, turned a quarter.
    TGdrText* Standard = Window->Drawing()->DefTexts()->GetText(tt_SymbolName);
    ASSERT_NE(Standard, nullptr);
    Standard->SetHeight(Standard->Height() * 2);
    Standard->SetDirection(900);
    int Changed = 0;
    AnswerDialog(0, [&](TOptionsDialog& D) {
        auto* P = PageOf<TTextStandardsPage>(D, 8);
        P->DefTextType->Item(1)->click();  // symbol texts
        P->DefTextTypes->Item(0)->click(); // names
        ASSERT_EQ(P->GetSelectedTextType(), tt_SymbolName);
        // The objects' chooser as offered (symbols, cables and lines on every page), then
        // the count.
        Answerer.Then(TDialogKind::Form, 1);
        Answerer.ThenMessage(1);
        Changed = P->SetProTxtBtnClick();
    });
    ShowOptionsDialog(Window.get(), 8, {8});
    EXPECT_GT(Changed, 0);
    ASSERT_EQ(Undo.Count(), Steps + 1);
    const QImage After = Shot();
    EXPECT_NE(After, Before);
    ExpectGolden(After, "sample_after_text_standard");
    UndoLast();
    EXPECT_EQ(Shot(), Before);
}

TEST_F(ApplyToProjectTest, LineKindOnTheSampleIsOneStepAndUndoRestoresThePage)
{
    const QImage Before = Shot();
    ExpectGolden(Before, "sample_before_apply");
    TMainUndoList& Undo = *Window->MainUndoList();
    const int Steps = Undo.Count();
    int Changed = 0;
    AnswerDialog(0, [&](TOptionsDialog& D) {
        auto* P = PageOf<TBasicSettingsPage>(D, 10);
        P->BasicLineSettings->Item(0)->click(); // wires
        P->SetLineColor(0x0000FF);
        P->LineWidthBox->setEditText("0,7");
        P->LineStyleBox->setCurrentIndex(2);
        Answerer.ThenMessage(1);
        Changed = P->BasicSettingToProjectClick();
    });
    ShowOptionsDialog(Window.get(), 10, {10});
    EXPECT_GT(Changed, 0);
    ASSERT_EQ(Undo.Count(), Steps + 1);
    const QImage After = Shot();
    EXPECT_NE(After, Before);
    ExpectGolden(After, "sample_after_line_kind");
    UndoLast();
    EXPECT_EQ(Shot(), Before);
}

} // namespace
