/*
 * Tests the tag, symbol design, font design, pick menu, sweep and active list commands of a
 * document window. A fixture installs a spying host and a dialog answerer before it creates the
 * window, and the tests then call handlers by name through Run or call the window directly.
 * Dialogs and menus are global service hooks that a test fills with lambdas; what these record,
 * together with the page, the undo list and the written files, is what gets checked. The window
 * has to be destroyed before the hooks are cleared, and files are worked on as copies in a
 * temporary folder.
 */
#include "cadfile/CadFileServices.h"
#include "cadfile/RegisterCadFile.h"
#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DesignModeServices.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/DataTagCommands.h"
#include "docwindow/commands/DesignCommands.h"
#include "docwindow/commands/EditCommands.h"
#include "docwindow/commands/ListCommands.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/DrawControl.h"
#include "model/FontEdit.h"
#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "selection/SelectByName.h"
#include "selection/SelectStatus.h"
#include "selection/WindowSelection.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Answers the question for a file from Chosen and keeps each title in Asked. An empty Chosen plays
// the user who cancels: the call returns false and AFileName stays as it was.
class THost : public doctest::TSpyHost {
public:
    bool GetListFileName(const String& ATitle, const String&, const String&,
                         String& AFileName) override
    {
        Asked << ATitle;
        if (Chosen.isEmpty())
            return false;
        AFileName = Chosen;
        return true;
    }
    QStringList Asked;
    String Chosen;
};

// The window is made last in SetUp, when host, answerer and program folder are in place, and goes
// first in TearDown, so nothing it calls on its way out has been removed yet.
class DesignTagCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modeltest::StrokeFont();
        // The slash is appended here, so the environment variable is to name the folder without
        // one.
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        FreeProgramCadFile();
        SetDocWindowHost(&Host);
        // The program's own font reader is registered at start-up; each test sets its own.
        SetEditFontLoader({});
        // Every message box is answered at once with Reply and its text kept in Messages, so no
        // test waits for a user and a test can check that nothing was reported.
        SetDialogAnswerer([this](TDialogRequest& R) {
            Messages << R.Text;
            R.Result = Reply;
        });
        W = std::make_unique<TDocWindow>();
        W->resize(800, 600);
    }
    void TearDown() override
    {
        W.reset();
        SetDialogAnswerer({});
        SetDocWindowHost(nullptr);
        SetEditorDialogs2Services({});
        SetPickMenuServices({});
        SetEditFontLoader({});
        SetMissingMechSymbolsFinder({});
        SetDataInputServices({});
        SetSaveClock(nullptr);
        FreeProgramCadFile();
    }
    // Calls a handler by its name with a null sender, so a handler tested this way cannot read its
    // state from the menu item or button that was clicked.
    void Run(const char* AName, QVariantList AArgs = {})
    {
        CallDocHandler(W.get(), QString::fromLatin1(AName), nullptr, AArgs);
    }
    TDocPage& Page() { return *W->CurPage(); }
    int Steps() const { return W->MainUndoList()->Count(); }
    // Puts a copy of a shipped data file in the temporary folder and returns the path of the copy,
    // so that saving never touches the original. Only the last part of the name is kept:
    // "Symbols/IEC_COIL_ON.SYM" becomes "IEC_COIL_ON.SYM" directly in the folder.
    String Copy(const char* AName)
    {
        QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") + QStringLiteral("/data/") +
                      QString::fromLatin1(AName));
        EXPECT_TRUE(Shipped.open(QIODevice::ReadOnly));
        const QByteArray Bytes = Shipped.readAll();
        const String Base = QString::fromLatin1(AName).section(u'/', -1);
        Dir.Write(Base, Bytes);
        return Dir.File(Base);
    }
    // The tag dialog: each "key=value" of Edits replaces that tag's value.
    void TagDialog(QStringList AEdits, bool AConfirm = true)
    {
        TEditorDialogs2Services S;
        // The edits and the answer are captured by value because the lambda runs long after
        // TagDialog has returned. Calling TagDialog again replaces the whole service set, and with
        // it the earlier edits.
        S.ShowTagDialog = [this, AEdits, AConfirm](TDocWindow&, TTagStringsList& ALists,
                                                   TStringList*, String&, bool, int) {
            ++TagDialogs;
            for (int I = 0; I < ALists.Count(); ++I)
                for (const QString& E : AEdits) {
                    TTagStrings* L = ALists.Items(I);
                    // For "1=Pumps" the key is "1" and the value "Pumps". The value runs from the
                    // first equals sign to the end, so further equals signs stay part of it. A key
                    // that a list does not hold gives no index above 0 and is passed over.
                    const Integer At = FindDataListKey(L, E.section(u'=', 0, 0));
                    if (At > 0)
                        L->SetStrings(At, E.section(u'=', 1));
                }
            // The lists have been edited even when the answer is false, so a cancelled run also
            // checks that the command throws the edited lists away.
            return AConfirm;
        };
        SetEditorDialogs2Services(std::move(S));
    }

    // Members are destroyed in reverse order, so the settings, texts, folder and host declared
    // before the window outlive it even without TearDown.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Dir;
    THost Host;
    std::unique_ptr<TDocWindow> W;
    QStringList Messages;
    int TagDialogs = 0;
    int Reply = 1;
};

TEST_F(DesignTagCommandsTest, EditedTagValuesAreOneStepThatUndoesAndEqualValuesRecordNothing)
{
    Page().SetTitle(QStringLiteral("<Title/@1>"));
    // Only the tag is replaced and the text around it stays: with "2=7" the text K<Nr/@2> becomes
    // K7, while the title consists of its tag alone and becomes just Pumps.
    auto* Free = new TGdrText(QStringLiteral("K<Nr/@2>"), 0, 250, 0, to_LB, 0, {1000, 1000, 0});
    Free->SetTextType(tt_FreeText);
    Page().InsertText(Free);
    ASSERT_TRUE(Page().SetDataTagNos(W->Drawing()->LocalAskData()));
    // Read after SetDataTagNos, so whatever that call does to the texts belongs to the state that
    // undo has to bring back.
    const String TitleBefore = Page().Title(), TextBefore = Free->TheText();
    const int Before = Steps();

    TagDialog({QStringLiteral("1=Pumps"), QStringLiteral("2=7")});
    Run("EditDataTagsClick");
    EXPECT_EQ(TagDialogs, 1);
    EXPECT_EQ(Page().Title(), QStringLiteral("Pumps"));
    EXPECT_EQ(Free->TheText(), QStringLiteral("K7"));
    ASSERT_EQ(Steps(), Before + 1) << "title and text are one step";
    WindowUndo(*W, 1);
    EXPECT_EQ(Page().Title(), TitleBefore);
    EXPECT_EQ(Free->TheText(), TextBefore);
    WindowRedo(*W);
    EXPECT_EQ(Page().Title(), QStringLiteral("Pumps"));
    EXPECT_EQ(Free->TheText(), QStringLiteral("K7"));

    // The same values again, and a cancelled dialog: nothing recorded, nothing changed.
    const int Applied = Steps();
    Run("EditDataTagsClick");
    // The value 8 differs from the current 7, so K7 can only survive if the cancelled answer is
    // respected. The run before it confirmed 1=Pumps and 2=7 once more, which are the values
    // already there.
    TagDialog({QStringLiteral("2=8")}, false);
    Run("EditDataTagsClick");
    EXPECT_EQ(Steps(), Applied);
    EXPECT_EQ(Free->TheText(), QStringLiteral("K7"));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(DesignTagCommandsTest, WithoutTagsNothingIsAskedAndWithoutTheDialogItIsNamed)
{
    TagDialog({});
    Run("EditDataTagsClick");
    EXPECT_EQ(TagDialogs, 0) << "a page without tags asks nothing";
    Page().SetTitle(QStringLiteral("<Title/@1>"));
    ASSERT_TRUE(Page().SetDataTagNos(W->Drawing()->LocalAskData()));
    // Now there is a tag to ask about but no dialog to ask with. The command then reports the name
    // of the service function it needed instead of doing nothing silently.
    SetEditorDialogs2Services({});
    Run("EditDataTagsClick");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("ShowTagDialog")));
}

// Runs the save on a symbol with two pins on the same spot, once as a normal symbol and once as a
// bus bar, because the two types order their pins differently.
TEST_F(DesignTagCommandsTest, TheSaveTidyUpWarnsOfDoubledPinsSortsThemAndStillSaves)
{
    // The program's own hook is the one the save calls.
    ASSERT_TRUE(DocFileDialogs().CheckSaveSymbol);
    struct TCase {
        TSymbolType Type;
        QStringList Order;
    };
    // After the changes below, A2 stands 5000 to the left of both A1 pins. A normal symbol is
    // ordered by pin name, giving A1, A1, A2; the order expected of the bus bar follows the
    // position from left to right, giving A2, A1, A1.
    for (const TCase& C :
         {TCase{st_Normal, {"A1", "A1", "A2"}}, TCase{st_BusBar, {"A2", "A1", "A1"}}}) {
        SCOPED_TRACE(int(C.Type));
        Messages.clear();
        const String File = Copy("Symbols/IEC_COIL_ON.SYM");
        ASSERT_TRUE(W->DesignSymbol(true, File, String(), nullptr, false));
        TDocPage* P = W->DesignPage();
        TConnections* Pins = P->Connections();
        ASSERT_EQ(Pins->Count(), 2);
        // A2 to the left of A1, and a second A1 on the first.
        TConnection* A1 = Pins->GetItem(0);
        TConnection* A2 = Pins->GetItem(1);
        A2->SetPosition({A1->X - 5000, A1->Y, 0});
        // The copy keeps the name and position of A1, which is what makes the pair count as
        // doubled.
        P->InsertConnection(A1->Copy());
        P->SetSymbolType1(C.Type);
        // Marks the drawing as changed, so that Saved() being true further down is the work of the
        // save itself.
        W->FileHasChanged();
        W->FileSaveClick(ls_Symbol);
        // The doubled pair gives one warning for the symbol, not one for each of its two pins.
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages.front(), GetLanguageText(184));
        const TSelectArea& Area = *W->SelectStatus()->CurArea;
        ASSERT_NE(Area.Connections(), nullptr);
        EXPECT_EQ(Area.Connections()->Count(), 2) << "both doubled pins are shown";
        QStringList Order;
        for (int I = 0; I < Pins->Count(); ++I)
            Order << Pins->GetItem(I)->PinTexts()->GetPinStringText(tt_PinName);
        EXPECT_EQ(Order, C.Order);
        EXPECT_TRUE(W->Drawing()->Saved()) << "the warning does not stop the save";
        // Each pin is a record that starts a line with ".con ", so three of them show that the
        // doubled pin was written too and not dropped.
        EXPECT_EQ(
            QString::fromLatin1(Dir.Read(QStringLiteral("IEC_COIL_ON.SYM"))).count(u"\n.con "), 3);
        // Leaves design mode without a question, so the next case can open its own fresh copy
        // under the same file name.
        ASSERT_TRUE(
            W->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false));
    }
}

TEST_F(DesignTagCommandsTest, TheShippedCoilSavedUnchangedThroughTheTidyUpKeepsItsBytes)
{
    // With a fixed clock the result does not depend on when the test runs. TearDown gives the save
    // its normal clock back.
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 0, 0); });
    const String File = Copy("Symbols/IEC_COIL_ON.SYM");
    const QByteArray Original = Dir.Read(QStringLiteral("IEC_COIL_ON.SYM"));
    ASSERT_TRUE(W->DesignSymbol(true, File, String(), nullptr, false));
    // The save calls the tidy-up as well, so here it runs twice on the same symbol. It must leave
    // pins that are already in order alone, or the bytes would differ.
    CheckSaveSymbol(*W);
    W->FileSaveClick(ls_Symbol);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(Dir.Read(QStringLiteral("IEC_COIL_ON.SYM")), Original);
}

// Run passes no sender, so the mode of the window is all a switch can start from. Clicking the
// mode that is on turns it off, and clicking another one replaces it; the checked state of the
// actions has to follow.
TEST_F(DesignTagCommandsTest, TheSymbolModeSwitchesFollowTheWindowNotTheAction)
{
    ASSERT_TRUE(W->DesignSymbol(true, String(), String(), nullptr, false));
    EXPECT_EQ(W->SymbolMode(), sm_Connection);
    Run("FunctionsConnectionsClick");
    EXPECT_EQ(W->SymbolMode(), sm_None);
    EXPECT_FALSE(Host.ActionChecked(ci_FunctionsConnections));
    Run("FunctionsReferenceClick");
    EXPECT_EQ(W->SymbolMode(), sm_Reference);
    EXPECT_TRUE(Host.ActionChecked(ci_FunctionsReference));
    Run("FunctionsConnectionsClick");
    EXPECT_EQ(W->SymbolMode(), sm_Connection);
    EXPECT_TRUE(Host.ActionChecked(ci_FunctionsConnections));
}

TEST_F(DesignTagCommandsTest, DesignModeSwapsThePickMenusAndRemembersEachModesMenu)
{
    TDefsObject& D = *Defs();
    // Both remembered menu numbers start at 1, so the 4 and the 7 found later can only come from
    // the index shown at the moment each mode was left.
    D.SetInt(kk_PickMenuNo, 1);
    D.SetInt(kk_PickMenuDSNo, 1);
    bool Exists = true;
    int Shown = 4;
    QStringList Calls;
    TPickMenuServices P;
    P.Exists = [&] { return Exists; };
    P.MenuIndex = [&] { return Shown; };
    P.Remove = [&] {
        Calls << QStringLiteral("remove");
        Exists = false;
    };
    P.Insert = [&] {
        // The key name is read during the call. The recorded "insert PickMenuDS" therefore also
        // proves that the mode had already switched when the new menu was put in, while the old
        // one was removed before that.
        Calls << QStringLiteral("insert ") + PickMenuKeyName();
        Exists = true;
    };
    P.ApplyVisibility = [&] { Calls << QStringLiteral("visibility"); };
    SetPickMenuServices(P);
    ASSERT_TRUE(W->DesignSymbol(true, String(), String(), nullptr, false));
    EXPECT_EQ(D.GetInt(kk_PickMenuNo), 4);
    EXPECT_EQ(PickMenuKeyName(), QStringLiteral("PickMenuDS"));
    // From here on the index belongs to the design menu. Leaving design mode has to store it under
    // the design key and not overwrite the 4 kept for the normal menu.
    Shown = 7;
    ASSERT_TRUE(W->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false));
    EXPECT_EQ(D.GetInt(kk_PickMenuDSNo), 7);
    EXPECT_EQ(PickMenuKeyName(), QStringLiteral("PickMenu"));
    EXPECT_EQ(Calls, QStringList({"remove", "insert PickMenuDS", "visibility", "remove",
                                  "insert PickMenu", "visibility"}));
}

TEST_F(DesignTagCommandsTest, FontDesignShowsTheCharacterAndWritesTheFontOnlyWhenChanged)
{
    // Without a reader font design is refused and symbol design goes on.
    W->SetInDesignFont(true);
    ASSERT_TRUE(W->DesignSymbol(true, String(), String(), nullptr, false));
    EXPECT_FALSE(W->InDesignFont());
    EXPECT_EQ(Messages, QStringList({GetLanguageText(63510)}));
    ASSERT_TRUE(W->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false));

    // A font whose "A" is one circle.
    TEditFontArray Font;
    TLines NoLines;
    TArcs Circle;
    // The arc runs from 0 to 3600, a full turn in tenths of a degree.
    Circle.Add(new TArc({70000, 90000, 0}, 10000, 0, 3600, 0, 1));
    // The number 65 is the character code of "A", the character that font design shows first.
    Font.SaveEditChar({200000, 10000, 10000, 380000}, 65, &NoLines, &Circle);
    const String File = Dir.File(QStringLiteral("DESIGN.chr"));
    ASSERT_TRUE(Font.SaveToFile(File));
    const QByteArray Bytes = Dir.Read(QStringLiteral("DESIGN.chr"));
    // The reader reports an unreadable file by returning null, and otherwise hands the font over
    // to the caller.
    SetEditFontLoader([](const String& AFile) {
        auto F = std::make_unique<TEditFontArray>();
        return F->LoadFromFile(AFile) ? std::move(F) : nullptr;
    });
    // Font design asks the host for the file to open; this answer also serves the second round
    // further down.
    Host.Chosen = File;
    W->SetInDesignFont(true);
    ASSERT_TRUE(W->DesignSymbol(true, String(), String(), nullptr, false));
    EXPECT_TRUE(W->InDesignFont());
    ASSERT_NE(W->DesignPage()->Arcs(), nullptr);
    EXPECT_EQ(W->DesignPage()->Arcs()->Count(), 1) << "the character A";
    // Left unchanged: the file keeps its bytes; then with a second circle it is written.
    W->Drawing()->SetSaved(true);
    ASSERT_TRUE(W->DesignSymbol(false, String(), String(), nullptr, false));
    EXPECT_FALSE(W->InDesignFont());
    EXPECT_EQ(Dir.Read(QStringLiteral("DESIGN.chr")), Bytes);

    W->SetInDesignFont(true);
    ASSERT_TRUE(W->DesignSymbol(true, String(), String(), nullptr, false));
    W->DesignPage()->InsertArc(new TArc({70000, 90000, 0}, 20000, 0, 3600, 0, 1));
    W->Drawing()->SetSaved(false);
    Reply = 2; // the close query: the symbol file is not saved
    ASSERT_TRUE(W->DesignSymbol(false, String(), String(), nullptr, false));
    // Declining to save the symbol file does not hold back the font. Both circles are cut into the
    // same number of strokes whatever their radius, so the character with two of them is exactly
    // twice as long as the one with a single circle.
    TEditFontArray Read;
    ASSERT_TRUE(Read.LoadFromFile(File));
    EXPECT_EQ(Read.Char(65).size(), Font.Char(65).size() * 2);
}

TEST_F(DesignTagCommandsTest, UnknownLayoutSymbolsAreListedOrReported)
{
    Page().SetPageType(pt_GroundPlane);
    String Caption;
    TDataInputServices Input;
    Input.ShowSelectionWindow = [&](TDocWindow&, const String& ACaption) { Caption = ACaption; };
    SetDataInputServices(Input);
    Run("PopupSelectUnknownClick");
    // TearDown leaves no finder registered, so the first run has nothing to list: it gives a
    // message and opens no selection window.
    EXPECT_EQ(Messages, QStringList({GetLanguageText(2394)}));
    EXPECT_TRUE(Caption.isEmpty());

    // An ordinary symbol of the page plays the unknown one, since the finder alone decides what
    // counts as unknown.
    TGdrSymbol* Lost = undotest::AddTwoPin(Page(), {10000, 10000, 0});
    SetMissingMechSymbolsFinder([&](TDrawing&, TDocPage&) {
        auto* L = new TSymbols(0);
        L->Add(Lost);
        return L;
    });
    Messages.clear();
    Run("PopupSelectUnknownClick");
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Caption, GetLanguageText(2393));
    EXPECT_EQ(W->CurCommand(), c_Symbol);
    // All three low bits have to be set, which a plain test for non-zero would not show.
    EXPECT_EQ(Host.LastEditStatus & 7u, 7u);
    ASSERT_NE(W->SelectStatus()->CurArea->Symbols(), nullptr);
    EXPECT_EQ(W->SelectStatus()->CurArea->Symbols()->Count(), 1);
}

TEST_F(DesignTagCommandsTest, TheSymbolWizardLoadsIntoTheDesignWhileDesigning)
{
    // Starts from the registered services, so only the wizard is replaced and the other symbol
    // sources keep working.
    TSymbolSourceServices Sources = SymbolSourceServices();
    const String File = Copy("Symbols/IEC_COIL_ON.SYM");
    Sources.SymbolWizard = [File](TDocWindow&) { return File; };
    SetSymbolSourceServices(Sources);
    ASSERT_TRUE(W->DesignSymbol(true, String(), String(), nullptr, false));
    Run("FunctionsSymbolGeneratorClick");
    SetSymbolSourceServices({});
    ASSERT_NE(W->DesignPage()->Connections(), nullptr);
    EXPECT_EQ(W->DesignPage()->Connections()->Count(), 2) << "loaded onto the empty design page";
    // Outside design mode a wizard symbol would become the current symbol waiting to be placed;
    // while designing it must not, as its contents have gone onto the design page.
    EXPECT_EQ(W->CurrentSymbol(), nullptr) << "not a symbol to place";
}

} // namespace

namespace {

TEST_F(DesignTagCommandsTest, ASweepOverOneSymbolSelectsItAloneAndOverTwoAnArea)
{
    TGdrSymbol* Left = undotest::AddTwoPin(Page(), {10000, 10000, 0});
    TGdrSymbol* Right = undotest::AddTwoPin(Page(), {30000, 10000, 0});
    // A sweep finds the objects of the active layer.
    for (TGdrSymbol* S : {Left, Right})
        S->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
    W->ChangeCommand(c_Symbol, false);
    struct TCase {
        T3DLongPoint Far;
        bool Single;
        int InArea;
    };
    // Both sweeps start at 5000,5000. The one to 15000,15000 takes in only the symbol at
    // 10000,10000; the one to 35000,15000 also reaches the symbol at 30000,10000.
    for (const TCase& C : {TCase{{15000, 15000, 0}, true, 0}, TCase{{35000, 15000, 0}, false, 2}}) {
        W->SetSweepStartPos({5000, 5000, 0});
        // Starts with the opposite of the expected answer, so the check fails if the call leaves
        // the variable untouched.
        bool Single = !C.Single;
        ObjectSelectArea(*W, C.Far, cf_Sweep, 0, Single, so_Symbols);
        const TSelectStatus& S = *W->SelectStatus();
        EXPECT_EQ(Single, C.Single);
        EXPECT_EQ(S.CurSymbol, C.Single ? Left : nullptr);
        const TSymbols* Area = S.CurArea->Symbols();
        // For a single hit the area is not looked at and counts as 0; there the selected symbol
        // and MultiSelect tell the result.
        EXPECT_EQ(Area && !C.Single ? Area->Count() : 0, C.InArea);
        EXPECT_EQ(S.MultiSelect, !C.Single);
    }
}

} // namespace

namespace {

TEST_F(DesignTagCommandsTest, TheActiveListKeepsWhatTheDialogLeftOrDropsEverything)
{
    TGdrSymbol* A = undotest::AddTwoPin(Page(), {10000, 10000, 0});
    TGdrSymbol* B = undotest::AddTwoPin(Page(), {30000, 10000, 0});
    int Result = 6;
    TEditorDialogs2Services S;
    S.ShowActiveListDialog = [&](TDocWindow&, const String& ACaption, const String&, const String&,
                                 const TStringList*, const TStringList*, TStringList& ANames,
                                 const String&) {
        EXPECT_EQ(ACaption, GetLanguageText(63));
        EXPECT_EQ(ANames.Count(), 2);
        // A name whose object is null counts as left out. The dialog does this for every reply, so
        // the cancelled case also shows that the caller's list is not changed by it.
        ANames.SetObjects(0, nullptr); // the user left the first one out
        return Result;
    };
    SetEditorDialogs2Services(S);
    struct TCase {
        int Reply;
        bool Result;
        std::vector<TGdrSymbol*> Left;
    };
    // Reply 6 keeps what is still marked, so A goes and B stays. Reply 7 empties the list and
    // still returns true, while reply 2 returns false and leaves both symbols in.
    for (const TCase& C : {TCase{6, true, {B}}, TCase{7, true, {}}, TCase{2, false, {A, B}}}) {
        Result = C.Reply;
        std::vector<TGdrSymbol*> List{A, B};
        EXPECT_EQ(ActListDialog(*W, "m", "c2", nullptr, nullptr, List, "c3"), C.Result) << C.Reply;
        EXPECT_EQ(List, C.Left) << C.Reply;
    }
}

} // namespace
