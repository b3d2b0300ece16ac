/*
 * Opens the data dialogs on the shipped sample project and grabs a picture of each form. The usual
 * round is to find a symbol by name, gather it into the links, queue a Cancel with a lambda that
 * shows and saves the form, and then call the dialog. Page, TextLink, SymbolLink and LineLink are
 * shared by the helpers, so a gather must come before the shot that uses it. The pictures are
 * written just when a folder is set; otherwise the tests still prove that the forms open and draw.
 */
#include "cadfile/tests/CadFileTestSupport.h"
#include "connectivity/PinRules.h"
#include "datadialogs/AccessoryDialog.h"
#include "datadialogs/CableWireDialog.h"
#include "datadialogs/DBUpdateDialog.h"
#include "datadialogs/PipeClassDialog.h"
#include "datadialogs/SelectWindow.h"
#include "datadialogs/ShowDataDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/ProgramState.h"
#include "links/LineLink.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/Accessory.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/DialogBase.h"

#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

class DataDialogScreenshotTest : public cadtest::ProjectFileTest {
protected:
    DataDialogScreenshotTest()
    {
        // The symbol link is built on the drawing, so the sample has to be loaded first.
        Drawing = LoadShippedSample();
        Page = Drawing->Pages()->Page(1);
        SymbolLink = std::make_unique<TSymbolLink>(Drawing.get());
    }

    // Opens the dialog on the sheet and saves what it shows as datadialogs_<AName>.png when
    // MRL_SCREENSHOT_DIR is set (under the real X platform).
    void Shoot(TObjectType AKind, bool ASingle, QWidget* TDataDialog::*ASheet, const char* AName,
               TConnectionLink* AConn = nullptr)
    {
        // The form is answered with 0, so nothing shown for a picture is applied to the sample.
        Answerer.Then(TDialogKind::Form, 0, [ASheet, AName](TDialogRequest& R) {
            auto* F = qobject_cast<TDataDialog*>(R.Form);
            F->show();
            // A sheet that is not shown for this object is skipped, and the picture then has
            // whichever sheet the dialog opened on.
            if (ASheet && F->TabShown(F->*ASheet))
                F->OptionsPgCtrl->setCurrentWidget(F->*ASheet);
            Save(F, AName);
            F->hide();
        });
        bool FromDatabase = false;
        // Lines go in through LineLink and pins through AConn; symbols, signals and pages pass the
        // symbol link.
        const bool Symbolic = AKind != ot_Line && !AConn;
        ShowDataDialog(false, false, false, ASingle, false, dm_Change, ns10, 1, Drawing.get(), Page,
                       &TextLink, Symbolic ? SymbolLink.get() : nullptr, AConn,
                       AKind == ot_Line ? &LineLink : nullptr, nullptr, AKind, FromDatabase);
    }

    // Shows the next form and saves it.
    static std::function<void(TDialogRequest&)> ShotForm(const char* AName)
    {
        // The lambda keeps the bare pointer and runs later, so AName must outlive this call; the
        // callers pass literals.
        return [AName](TDialogRequest& R) {
            auto* F = qobject_cast<QWidget*>(R.Form);
            ASSERT_TRUE(F);
            F->show();
            Save(F, AName);
            F->hide();
        };
    }
    static void Save(QWidget* AForm, const char* AName)
    {
        const QPixmap Shot = AForm->grab();
        // Checked even when no folder is set, so an ordinary run still tests the drawing.
        EXPECT_FALSE(Shot.isNull());
        const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
        if (!Folder.isEmpty()) {
            EXPECT_TRUE(Shot.save(Folder + QStringLiteral("/datadialogs_") +
                                  QString::fromLatin1(AName) + QStringLiteral(".png")));
        }
    }

    // The symbol of that name on any page; its page becomes the current one.
    TGdrSymbol* Named(const String& AName)
    {
        // Stops at the first match and moves Page to it, which later calls rely on. If no symbol
        // has the name, the test is marked as failed and the first symbol of the current page is
        // returned, so that the caller can go on.
        for (int P = 0; P < Drawing->Pages()->Count(); ++P) {
            TDocPage* Each = Drawing->Pages()->Page(P);
            for (int I = 0; Each->Symbols() && I < Each->Symbols()->Count(); ++I)
                if (Each->Symbols()->Symbol(I)->SymbolTexts()->StringName() == AName) {
                    Page = Each;
                    return Each->Symbols()->Symbol(I);
                }
        }
        ADD_FAILURE() << AName.toStdString();
        return Page->Symbols()->Symbol(0);
    }

    void GatherSymbols(std::initializer_list<TGdrSymbol*> ASymbols)
    {
        // Compare mode is turned off once, ahead of the loop and not inside it. The second symbol
        // is therefore compared with the first, and differing names give the grey label.
        TextLink.SetCompareData(false);
        // Every gather clears this bit, so a caller that wants it has to set it afterwards.
        TextLink.SetExtBit(6, false);
        SymbolLink->SetCompareData(false);
        for (TGdrSymbol* S : ASymbols) {
            TextLink.GetSymbol(S, Page);
            SymbolLink->GetSymbol(S);
            TextLink.GetSymbolDataFields(S);
            TextLink.GetConnTexts(S);
        }
    }

    TScriptedAnswerer Answerer;
    // Declared before SymbolLink, so the link is destroyed first and never outlives the drawing it
    // was built on.
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* Page = nullptr;
    TSymbTextLink TextLink;
    std::unique_ptr<TSymbolLink> SymbolLink;
    TLineLink LineLink;
};

} // namespace

// The dialog of the sample project's symbols, a line and a page, each on its sheets; the grey
// label shows for two symbols of different names.
TEST_F(DataDialogScreenshotTest, SymbolLineAndPage)
{
    GatherSymbols({Named(QStringLiteral("-K1"))});
    Shoot(ot_Symbol, true, &TDataDialog::General, "symbol_general");
    GatherSymbols({Named(QStringLiteral("-K1"))});
    Shoot(ot_Symbol, true, &TDataDialog::RefID, "symbol_refid");
    GatherSymbols({Named(QStringLiteral("-K1"))});
    // Set after gathering, which clears it; the PLC sheet is asked for with this bit on.
    TextLink.SetExtBit(6, true);
    Shoot(ot_Symbol, true, &TDataDialog::PLCData, "symbol_plc");
    GatherSymbols({Named(QStringLiteral("-K1"))});
    Shoot(ot_Symbol, true, &TDataDialog::TabSymbolDataFields, "symbol_datafields");
    // The braced list is evaluated from left to right, so Page ends up as the page of -Q1, and the
    // line shot below takes its line from there.
    GatherSymbols({Named(QStringLiteral("-K1")), Named(QStringLiteral("-Q1"))});
    Shoot(ot_Symbol, false, &TDataDialog::General, "symbols_grey");

    ASSERT_TRUE(Page->Lines() && Page->Lines()->Count() > 0);
    // Both links must be reset, or the line would be compared with the two symbols gathered before
    // it.
    TextLink.SetCompareData(false);
    LineLink.SetCompareData(false);
    TextLink.GetLine(Page->Lines()->Line(0));
    LineLink.GetLine(Page->Lines()->Line(0));
    Shoot(ot_Line, true, &TDataDialog::General, "line");

    TextLink.SetCompareData(false);
    TextLink.GetPage(Page);
    // No sheet is named, so the page is shown as the dialog opens it.
    Shoot(ot_Page, true, nullptr, "page");
}

// The pin grid of -K1, the I/O status of one of its pins and the reference sheet of a signal,
// then the accessory window with two rows of its own.
TEST_F(DataDialogScreenshotTest, PinsStatusReferencesAndAccessories)
{
    // The type is global and is put back at the end of the body, so a return added in between
    // would leak it into later tests.
    const int OldType = ProgramType();
    SetProgramType(2);
    TPinRulesRead Rules =
        ReadPinRules(qEnvironmentVariable("MRL_SOURCE_DIR") + QStringLiteral("/data/pinrule.txt"));
    // The rules stay owned by the local Rules; the global just points to them. If the file cannot
    // be read, no rules are set and the pictures are still taken.
    if (Rules.Rules)
        SetPinRules(Rules.Rules.get());
    TGdrSymbol* K1 = Named(QStringLiteral("-K1"));
    GatherSymbols({K1});
    Shoot(ot_Symbol, true, &TDataDialog::Conns, "symbol_pins");

    TConnectionLink Conn;
    Conn.SetCompareData(false);
    Conn.GetConnection(K1->Connections()->GetItem(0), K1);
    // Starts the text link anew for the single pin, so it is not compared with the symbol gathered
    // above.
    TextLink.SetCompareData(false);
    TextLink.GetConnection(K1->Connections()->GetItem(0), Page);
    Shoot(ot_Connection, true, nullptr, "pin_status", &Conn);

    for (int P = 0; P < Drawing->Pages()->Count(); ++P) {
        TDocPage* Each = Drawing->Pages()->Page(P);
        for (int I = 0; Each->Symbols() && I < Each->Symbols()->Count(); ++I)
            if (Each->Symbols()->Symbol(I)->SymbolObjectType() == ot_Signal) {
                Page = Each;
                GatherSymbols({Each->Symbols()->Symbol(I)});
                Shoot(ot_Signal, true, &TDataDialog::SignalRef, "signal_reference");
                // The break leaves just the inner loop; moving P to the page count ends the outer
                // one too, so a single signal is shot.
                P = Drawing->Pages()->Count();
                break;
            }
    }

    GatherSymbols({K1});
    auto* Own = new TAccessoryList;
    Own->AddAccessory(2, QStringLiteral("ARK-X1007"), QStringLiteral("End plate"),
                      QStringLiteral("Terminal X07"));
    Own->AddAccessory(1, QStringLiteral("BRA-KA1002"), QString(), QStringLiteral("Relay KA02"));
    // The list goes in after gathering K1, so the window shows these two rows instead of what the
    // symbol brought. The valid flag is set with it by hand.
    SymbolLink->SetAccessoryList(Own);
    SymbolLink->fAccessoryListValid = true;
    Answerer.Then(TDialogKind::Form, 0, ShotForm("accessories"));
    TAccessoryLabels Labels{"Name", "Type", "Article", "Description", "Function"};
    ShowAccessoryWindowForLink(nullptr, Labels, *SymbolLink, TextLink, String());
    // Cleared before the local Rules ends, as the global would otherwise point to freed rules.
    SetPinRules(nullptr);
    SetProgramType(OldType);
}

// The cable-wire dialog of a cable with wires of its own and a core it does not know, and the
// database update options.
TEST_F(DataDialogScreenshotTest, CableWiresAndUpdateOptions)
{
    TGdrSymbol* K1 = Named(QStringLiteral("-K1"));
    // Turns the loaded symbol into a cable in memory; the test does not write the drawing back.
    K1->SetSymbolType(st_Cable, st_None);
    TStringList Wires;
    for (const char* W : {"BK", "BN", "BU", "GNYE"})
        Wires.Add(QString::fromLatin1(W));
    // A symbol without pins skips this step, and the dialog is still shown.
    if (K1->Connections() && K1->Connections()->Count() > 0)
        K1->Connections()->GetItem(0)->PinTexts()->SetPinName(QStringLiteral("BN"));
    Answerer.Then(TDialogKind::Form, 0, ShotForm("cable_wires"));
    String Wire;
    bool OnlyOne = false;
    ShowCableWireDialog(QStringLiteral("-K1"), *Drawing, &Wires, Wire, OnlyOne);
    Answerer.Then(TDialogKind::Form, 0, ShotForm("database_update"));
    // 32818 is 32768 + 32 + 16 + 2, so several options start out checked in the picture.
    Word Options = 32818;
    ShowDBUpdateDialog(true, true, true, Options, true, true, true);
}

// The select window on the sample project's symbols, page by page, and the pipe-class dialog
// over the test provider with a preselected combination.
TEST_F(DataDialogScreenshotTest, SelectWindowAndPipeClasses)
{
    // The list borrows its entries: pages and symbols remain owned by the drawing.
    TBorrowedList<TSymbols> Found{new TSymbols};
    for (int P = 0; P < Drawing->Pages()->Count(); ++P) {
        TDocPage* Each = Drawing->Pages()->Page(P);
        if (!Each->Symbols() || Each->Symbols()->Count() == 0)
            continue;
        // The page goes in ahead of its symbols and serves as their heading. At most four symbols
        // follow, so a page with six adds five entries, and pages without symbols add none.
        Found->TKvnObjectList::Add(Each);
        for (int I = 0; I < std::min(4, Each->Symbols()->Count()); ++I)
            Found->TKvnObjectList::Add(Each->Symbols()->Symbol(I));
    }
    TSelectWindow Select;
    Select.ShowSymbols(QStringLiteral("Select all of a name"), Found.get(), Page, nullptr);
    Select.SortByColumn(0);
    // Entry 0 is the first page, so entry 1 is the first symbol on it.
    Select.SetItemIndex(Found->GetItemAsPointer(1));
    // The window is grabbed directly, without a queued answer, because ShowSymbols returns while
    // it is still open; DoHide then closes it.
    Save(&Select, "select_window");
    Select.DoHide();

    Answerer.Then(TDialogKind::Form, 0, ShotForm("pipe_classes"));
    TPipeClassDialog Pipes(nullptr, QStringLiteral(PIPE_STUB_FILE));
    Pipes.SetStyle(2);
    // The first text presets the class and its properties, parted by semicolons, and the second
    // presets the size, so the picture shows a combination already chosen.
    Pipes.Execute(QStringLiteral("PN16; Material=Steel; Seal=EPDM"), QStringLiteral("DN25"));
}
