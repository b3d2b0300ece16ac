// The potentials command with the settings of a first start and the program folder as built: the
// default end symbol must be there, or the command places nothing.

#include "datadialogs/PlacePotentialDialog.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/SymbolCommands.h"
#include "editing/MainUndoList.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(ShippedPotentials, TheDefaultEndSymbolIsShippedAndPlacesARail)
{
    modeltest::TTestSettings Settings;
    // The program folder as built: its definition file, texts and symbol library.
    modeltest::TEnglishTexts Texts;
    modeltest::StrokeFont();
    // The symbol folder of a first start: the program folder.
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + QLatin1Char('/'));
    Settings->SetLibraries(lt_Symbol, ProgramFolder());
    TDocWindow Window;
    const String Size = Window.CurPage()->SizeName();
    ASSERT_EQ(Settings->GetSGUpperLeft(Size), QStringLiteral("SGSIGNAL"));
    QStringList Messages;
    SetDialogAnswerer([&Messages](TDialogRequest& R) {
        if (auto* F = qobject_cast<TPlacePotentialDialog*>(R.Form)) {
            F->Upper.NameBox->setEditText(QStringLiteral("L1"));
            F->UpperBtn->click();
            R.Result = F->result();
            return;
        }
        Messages << R.Text;
    });
    FunctionsPotentialClick(Window, nullptr);
    SetDialogAnswerer(nullptr);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();

    const TSymbols* Symbols = Window.CurPage()->Symbols();
    ASSERT_TRUE(Symbols);
    ASSERT_EQ(Symbols->Count(), 2);
    const TGdrSymbol* Left = Symbols->Symbol(0);
    const TGdrSymbol* Right = Symbols->Symbol(1);
    if (Left->Position().X > Right->Position().X)
        std::swap(Left, Right);
    for (const TGdrSymbol* S : {Left, Right}) {
        EXPECT_EQ(S->SymbolType1(), st_Signal);
        EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("L1"));
        EXPECT_EQ(S->Position().Y, Settings->GetYUpper(Size));
    }
    // The outer edges of the end symbols lie on the rail's X ends; the right one is mirrored.
    EXPECT_FALSE(Left->VMirrored());
    EXPECT_TRUE(Right->VMirrored());
    EXPECT_EQ(Left->Position().X + Left->LibType()->SymbolBox.Left, Settings->GetXUpperLeft(Size));
    EXPECT_EQ(Right->Position().X - Right->LibType()->SymbolBox.Left,
              Settings->GetXUpperRight(Size));
    ASSERT_TRUE(Window.CurPage()->Lines());
    ASSERT_EQ(Window.CurPage()->Lines()->Count(), 1);
    const TGdrLine* Rail = Window.CurPage()->Lines()->Line(0);
    EXPECT_EQ(Rail->FirstPoint()->Position(), Left->Connections()->GetItem(0)->Position());
    EXPECT_EQ(Window.MainUndoList()->Count(), 1);
}
