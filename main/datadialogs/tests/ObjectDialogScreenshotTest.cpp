/*
 * Opens the object dialogs one after another with sample data, grabs the screen area they cover
 * and optionally saves it as a picture. Shoot queues one scripted answer, and the dialog call
 * after it consumes that answer, so the two must stay paired and in order. The answer shows the
 * form, lets an optional callback open a list or fill a field, takes the picture and ends the
 * dialog with result 0.
 */
#include "datadialogs/CodePageDialogs.h"
#include "datadialogs/InfoDialog.h"
#include "datadialogs/MeasureDialog.h"
#include "datadialogs/PasswordDialog.h"
#include "datadialogs/PlacePotentialDialog.h"
#include "datadialogs/ScreenColorsDialog.h"
#include "datadialogs/SignalDialog.h"
#include "datadialogs/TextDialog.h"
#include "foundation/ColorLists.h"
#include "links/TextLink.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uikit/ColorPicker.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Shows the form, lets AOpen do what a user would, and saves the screen as objectdialogs_<name>
// when MRL_SCREENSHOT_DIR is set (under the real X platform); the form is then cancelled.
class ObjectDialogScreenshotTest : public testing::Test {
protected:
    // AOpen is copied into the queued answer because it runs later, inside the dialog call. AName
    // is kept as a bare pointer, so it has to be a string literal or otherwise stay valid until
    // then.
    void Shoot(const char* AName, std::function<void(QDialog&)> AOpen = {})
    {
        Answerer.Then(TDialogKind::Form, 0, [AName, AOpen](TDialogRequest& R) {
            auto* F = qobject_cast<QDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            F->move(40, 40);
            F->show();
            // Runs after show, since a drop-down list needs its form on the screen.
            if (AOpen)
                AOpen(*F);
            // Until the window system has shown it: events, not time.
            for (int i = 0; i < 200 && !(F->windowHandle() && F->windowHandle()->isExposed()); ++i)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            // Handles what is still queued after the exposure, such as painting. The loop above is
            // bounded, so a window that is never exposed does not hang the test.
            QApplication::processEvents();
            // Open lists are top-level windows of their own, so the area is the union of all
            // visible ones. A form whose frame starts at 40 gives an area starting at 36, still on
            // the screen, which is why the form was moved away from the corner.
            QRect Area;
            for (QWidget* W : QApplication::topLevelWidgets())
                if (W->isVisible())
                    Area |= W->frameGeometry();
            Area.adjust(-4, -4, 4, 4);
            const QPixmap Shot = QApplication::primaryScreen()->grabWindow(
                0, Area.x(), Area.y(), Area.width(), Area.height());
            // Checked without a folder too, so the grab is tested even when nothing is saved.
            EXPECT_FALSE(Shot.isNull());
            const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
            if (!Folder.isEmpty()) {
                EXPECT_TRUE(Shot.save(Folder + QStringLiteral("/objectdialogs_") +
                                      QString::fromLatin1(AName) + QStringLiteral(".png")));
            }
            // A form left visible would be counted in the area of the next picture.
            F->hide();
        });
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

TEST_F(ObjectDialogScreenshotTest, EachObjectDialog)
{
    // Remembered before the text dialog opens, so that the colours are known when its colour list
    // drops down.
    RememberOtherColor(0x3080C0);
    RememberOtherColor(0x806040);
    TTextLink Link;
    Link.DFontNo = 0;
    Link.DPenIndex = 0x0000FF;
    Link.DOrigin = 0;
    Link.DOutLine = 0;
    Link.DHeight = QStringLiteral("3.5");
    Link.DWidth = QStringLiteral("AUTO");
    Link.DVisible = Link.DVisibleEnabled = true;
    Link.DItalicEnabled = Link.DUnderlineEnabled = Link.DFixedEnabled = true;
    // The callbacks cast the form without a check. This relies on the next dialog opened being the
    // text dialog.
    Shoot("text", [](QDialog& F) {
        static_cast<TTextDialog&>(F).AdvDropDownColorTextColorBox->DropDown();
    });
    TStringList Fonts;
    Fonts.Add(QStringLiteral("Stroke font"));
    Fonts.Add(QStringLiteral("DejaVu Sans"));
    ShowTextDialog(nullptr, &Link, &Fonts, false, 2, true);

    Shoot("codepage");
    int CodePage = 1250;
    ShowCodepageDialog(nullptr, QStringLiteral("POLISH"), false, true, CodePage);
    Shoot("ansisettings");
    ShowAnsiConvertSettings(nullptr);

    // Chooses one colour entry so that the picture shows the dialog with a selection.
    Shoot("screencolors",
          [](QDialog& F) { static_cast<TUserColorDialog&>(F).Choose(sc_HighLight); });
    TColor C[9] = {0xC0C0C0, 0xE0E0E0, 0x404040, 0xFFFFFF, 0x0000FF, 0xFFFF00, 0xFF0000, 0, 0};
    ShowUserColorDialog(C[0], C[1], C[2], C[3], C[4], C[5], C[6], C[7], C[8], false);

    Shoot("password", [](QDialog& F) {
        static_cast<TKvnPassWordDialog&>(F).OldPwEdit->setText(QStringLiteral("xxxx"));
    });
    String Pw = QStringLiteral("old");
    ShowPasswordChangeDialog(nullptr, QStringLiteral("Save password"), Pw);

    Shoot("measure");
    // The default record with a size of 52500 micrometres, that is 52.5 mm.
    TMeasureData Data;
    ShowMeasureDialog(false, 52500, Data);

    Shoot("potentials", [](QDialog& F) {
        auto& P = static_cast<TPlacePotentialDialog&>(F);
        P.Upper.CountBox->setCurrentIndex(2);
    });
    // The drawing is shared by the potential, signal and information dialogs below, so it has to
    // live to the end of the test.
    auto Drawing = doctest::NewDrawing();
    doctest::AddNamedPage(*Drawing, {"K1"});
    Drawing->SetPageIndex(1);
    TStringList Upper, Lower;
    for (const char* N : {"L1", "L2", "L3"})
        Upper.Add(QString::fromLatin1(N));
    Lower.Add(QStringLiteral("N"));
    Lower.Add(QStringLiteral("PE"));
    // LowerPos starts as a copy of the UpperPos initialised just before it, so both groups begin
    // with the same positions.
    TPotentialPositions UpperPos{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, LowerPos = UpperPos;
    TPotUpperLower Group = po_Upper;
    String UpperName = QStringLiteral("L1"), LowerName;
    int Ui = 0, Li = 0, Uc = 0, Lc = 0;
    TSignalRefData Signal;
    bool Changed = false;
    ShowPlacePotentialDialog(Drawing.get(), Group, UpperPos, LowerPos, UpperName, LowerName, Ui, Li,
                             Uc, Lc, &Upper, &Lower, Signal, Changed, false);

    // The signal dialog has no command in the program yet (the line tool brings it).
    Shoot("signal");
    TStringList Names, Files;
    for (const char* N : {"+24V", "0V", "L1"})
        Names.Add(QString::fromLatin1(N));
    Files.Add(QStringLiteral("IEC_POT.SYM"));
    TWindowSignalData Record;
    // The record holds pointers to the local lists, so Names and Files must outlive the dialog
    // call.
    Record.SignalNames = &Names;
    Record.SignalSymbols = &Files;
    Record.SignalName = QStringLiteral("+24V");
    Record.ConnFunction = QStringLiteral("-G1:+");
    ShowSignalDialog(Drawing.get(), ns10, 1, false, false, Record);

    // The information of a symbol: the symbol tool's object comes with the document window's
    // commands, which see the selection.
    Shoot("symbol_info");
    // Created with new because the symbol built from it releases it. The connections go in before
    // the rectangle is calculated.
    auto* Type = new TGdrLibType(QStringLiteral("IEC_COIL.SYM"));
    Type->InsertConnection(new TConnection({0, 5000, 0}, 0));
    Type->InsertConnection(new TConnection({0, -5000, 0}, 0));
    Type->SetSymbolType1(st_Relay);
    Type->AddTitle(QStringLiteral("Relay coil"), 1033);
    Type->CalculateSymbolRect();
    TGdrSymbol Coil(Type, true, true);
    Coil.SymbolTexts()->SetStringName(QStringLiteral("-K1"));
    Coil.SymbolTexts()->SetArticle(QStringLiteral("RL-24DC"));
    Coil.SetPosition({120000, 150000, 0});
    ShowInfoDialog(Drawing.get(), &Coil, false, {0, 0, 0});
    // An answer left over would mean that one of the dialogs above never opened, and its picture
    // would be missing without any other failure.
    EXPECT_EQ(Answerer.Pending(), 0);
}

} // namespace
