#include "docwindow/commands/SymbolCommands.h"
#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// A type with one pin at its origin, as the figure maker of a test makes it.
TGdrLibType* MakeFigureType(const String& AName, TSymbolType AType)
{
    auto* L = new TGdrLibType(AName);
    L->InsertConnection(new TConnection({0, 0, 0}, 0));
    L->SetSymbolType1(AType);
    L->CalculateSymbolRect();
    return L;
}

class SymbolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TDocWindow>();
        SetDialogAnswerer([this](TDialogRequest& R) { Messages << R.Text; });
        SetCommandHandler(hk_Symbol, [this](TDocWindow&, const std::optional<T3DLongPoint>& P,
                                            TCommFunc F, TMouseButton) {
            if (!P && F == cf_Get)
                ++Gets;
        });
        TSymbolSourceServices Sources;
        Sources.MakeFigure = [this](const String& AName, TDrawing&, int AUnit, bool AMech,
                                    Integer ASnap) -> TGdrLibType* {
            Made.push_back({AName, AUnit, AMech, ASnap});
            if (AName == QLatin1String("#NONE"))
                return nullptr;
            TGdrLibType* L = MakeFigureType(
                AName, AName.startsWith(QLatin1String("#SIG")) ? st_Signal : st_Normal);
            L->SetMultiSymbol(AName == QLatin1String("#MULTI"));
            return L;
        };
        Sources.ShowMultiSymbolPick = [this](TDocWindow&, int, int, TGdrLibType* T, const String&,
                                             int AGroup) {
            MultiPicks.push_back({T, AGroup});
        };
        Sources.ShowDBPickMenu = [this](TDocWindow&, int, int, const String& S, const String&,
                                        const String&, const String&) {
            DBPicks << S;
            return -1;
        };
        SetSymbolSourceServices(Sources);
        TComponentDatabaseBinding DB;
        DB.AssignedFieldName = [](int AKind) { return String::number(AKind); };
        DB.FieldValue = [this](const String& AColumn) { return Record[AColumn.toInt()]; };
        DB.ExpandFileReferences = [](const String& A) { return A; };
        SetComponentDatabaseBinding(DB);
    }
    void TearDown() override
    {
        Window.reset();
        SetComponentDatabaseBinding({});
        SetSymbolSourceServices({});
        SetSymbolCommandDialogs({});
        SetCommandHandler(hk_Symbol, {});
        SetDialogAnswerer({});
    }
    int TypeCount() const { return Window->Drawing()->LibTypes()->Count(); }

    struct TMade {
        String Name;
        int Unit;
        bool Mechanical;
        Integer Snap;
    };
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    std::unique_ptr<TDocWindow> Window;
    QStringList Messages, DBPicks;
    std::vector<TMade> Made;
    std::vector<std::pair<TGdrLibType*, int>> MultiPicks;
    std::map<int, String> Record;
    int Gets = 0;
};

TEST_F(SymbolCommandsTest, ADatabaseStringLoadsItsFileWithSubNameTypesStateAndReference)
{
    modeltest::StrokeFont();
    const String File = mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_COIL.SYM");
    Record[dfArt] = QString();
    Record[dfAltArt] = QStringLiteral("ALT-1");
    Record[dfType] = QStringLiteral("RX 24V");
    Record[dfPinName] = QStringLiteral("A1,A2");
    Window->SelectCurSymbol(-1, 0, false, false, true, 0, nullptr,
                            QStringLiteral("K1(") + File + QStringLiteral("=R,W§2*M)"));
    TGdrSymbol* S = Window->CurrentSymbol();
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(Gets, 1);
    EXPECT_EQ(S->LibType()->LibName().toUpper(), QStringLiteral("IEC_COIL.SYM"));
    EXPECT_EQ(S->SymbolTexts()->StringSubName(), QStringLiteral("K1"));
    // A relay keeps its own reference kind and no second type (the symbol's rules).
    EXPECT_EQ(S->SymbolType1(), st_Relay);
    EXPECT_EQ(S->State(), 2);
    TGdrLibType* Type = S->LibType();
    // Database values fill the texts; an empty article takes the alternative one.
    EXPECT_EQ(S->SymbolTexts()->Article(), QStringLiteral("ALT-1"));
    EXPECT_EQ(S->SymbolTexts()->SymbType(), QStringLiteral("RX 24V"));
    EXPECT_EQ(Window->NewGroupIndex(), 1);
    EXPECT_FALSE(Window->FromPickMenu());

    // A state passed in is kept; the same file again adds no second library type.
    const int Types = TypeCount();
    Window->SelectCurSymbol(-1, 0, false, false, true, 1, nullptr,
                            QStringLiteral("K2(") + File + QStringLiteral("=N§2*M)"));
    ASSERT_NE(Window->CurrentSymbol(), nullptr);
    EXPECT_EQ(Window->CurrentSymbol()->State(), 1);
    EXPECT_EQ(Window->CurrentSymbol()->SymbolType1(), st_Normal);
    ASSERT_NE(Window->CurrentSymbol()->Reference(), nullptr);
    EXPECT_EQ(Window->CurrentSymbol()->Reference()->RefType(), rt_MasterRef);
    EXPECT_EQ(TypeCount(), Types);
    EXPECT_EQ(Window->CurrentSymbol()->LibType(), Type);
}

TEST_F(SymbolCommandsTest, TextsTheRecordFillsFirstStandUnderTheSymbolOneBelowTheOther)
{
    // The library's cable leaves its type, article and function texts at its insertion point:
    // filled from the record they lay on each other there.
    modeltest::StrokeFont();
    Record[dfArt] = QStringLiteral("DEL-W1045");
    Record[dfType] = QStringLiteral("4G1.5");
    Record[dfFunction] = QStringLiteral("Motor feed");
    Record[dfPinName] = QStringLiteral("1,2,3,PE");
    Window->SelectCurSymbol(-1, 0, false, false, true, 0, nullptr,
                            QStringLiteral("W1(") + mrltest::SourceDir() +
                                QStringLiteral("/data/Symbols/IEC_W.SYM)"));
    TGdrSymbol* S = Window->CurrentSymbol();
    ASSERT_NE(S, nullptr);
    const TSymbolTexts* T = S->SymbolTexts();
    ASSERT_NE(T, nullptr);
    ASSERT_EQ(T->Article(), QStringLiteral("DEL-W1045"));
    S->UpdateSymbolBox();
    const Integer Under = S->Position().Y + std::min(S->SymbolBox().Bottom, S->SymbolBox().Top);
    // The shown ones one below the other (a text the project hides takes no room).
    std::vector<const TGdrText*> Shown;
    for (const TGdrText* Text : {T->TypeText(), T->ArticleText(), T->FunctionText()}) {
        ASSERT_NE(Text, nullptr);
        EXPECT_LT(Text->Position().Y, Under) << qPrintable(Text->TheText()) << " under the symbol";
        if (Text->Visible())
            Shown.push_back(Text);
    }
    ASSERT_GE(Shown.size(), 2u);
    for (std::size_t I = 1; I < Shown.size(); ++I)
        EXPECT_GE(Shown[I - 1]->Position().Y - Shown[I]->Position().Y, Shown[I - 1]->Height() * 100)
            << qPrintable(Shown[I]->TheText()) << " below " << qPrintable(Shown[I - 1]->TheText());
}

TEST_F(SymbolCommandsTest, ADatabaseLoadShowsTheRecordInTheSymbolsDatabaseFields)
{
    modeltest::StrokeFont();
    QFile Coil(mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_COIL.SYM"));
    ASSERT_TRUE(Coil.open(QIODevice::ReadOnly));
    QByteArray Bytes = Coil.readAll();
    // Two fields of the record's columns 44 and 45 and a plain field beside them.
    const QByteArray Fields = ".DField 'DB[44]' 0 -3000 0 25 0 0 3 0 0 0 0 0 0 0 0 0 0\r\n"
                              ".FData \"\" ' ' 0 \"\" 301 \"\" 0\r\n"
                              ".DField 'DB[45]' 0 -6000 0 25 0 0 3 0 0 0 0 0 0 0 0 0 0\r\n"
                              ".FData \"\" ' ' 0 \"\" 301 \"\" 0\r\n"
                              ".DField 'Rating' 0 -9000 0 25 0 0 3 0 0 0 0 0 0 0 0 0 0\r\n"
                              ".FData \"\" ' ' 0 \"\" 300 \"\" 0\r\n";
    Bytes.replace(".EndType", Fields + ".EndType");
    mrltest::TempDir Dir;
    Dir.Write(QStringLiteral("DBCOIL.SYM"), Bytes);
    Record[44] = QStringLiteral("24 V DC");
    Record[45] = QString();
    Window->SelectCurSymbol(-1, 0, false, false, true, 0, nullptr,
                            QStringLiteral("K1(") + Dir.File(QStringLiteral("DBCOIL.SYM")) +
                                QStringLiteral(")"));
    TGdrSymbol* S = Window->CurrentSymbol();
    ASSERT_NE(S, nullptr);
    ASSERT_NE(S->DataFields(), nullptr);
    ASSERT_EQ(S->DataFields()->Count(), 3);
    EXPECT_EQ(S->DataFields()->GetItem(0)->DataStr(), QStringLiteral("24 V DC"));
    // An empty value leaves the field as it was; other fields never read the record.
    EXPECT_EQ(S->DataFields()->GetItem(1)->DataStr(), String());
    EXPECT_EQ(S->DataFields()->GetItem(2)->DataStr(), String());
}

TEST_F(SymbolCommandsTest, WhereADatabaseStringLeads)
{
    // Several symbols: the database pick window, nothing loaded.
    Window->SelectCurSymbol(-1, 0, false, false, true, 0, nullptr, QStringLiteral("A;B"));
    EXPECT_EQ(DBPicks, QStringList{QStringLiteral("A;B")});
    EXPECT_EQ(Window->CurrentSymbol(), nullptr);
    // A built-in figure is made once, with the page's kind, the unit and the snap.
    const int Types = TypeCount();
    Window->SelectCurSymbol(-1, 0, false, false, true, 0, nullptr, QStringLiteral("#BOX"));
    ASSERT_EQ(Made.size(), 1u);
    EXPECT_EQ(Made[0].Name, QStringLiteral("#BOX"));
    EXPECT_FALSE(Made[0].Mechanical);
    EXPECT_EQ(Made[0].Snap, Window->NormalSnap());
    ASSERT_NE(Window->CurrentSymbol(), nullptr);
    EXPECT_EQ(TypeCount(), Types + 1);
    Window->SelectCurSymbol(-1, 0, false, false, true, 0, nullptr, QStringLiteral("#BOX"));
    EXPECT_EQ(Made.size(), 1u) << "the project's figure is used";
    EXPECT_EQ(TypeCount(), Types + 1);
    // A multi-symbol type without pin names goes to the multi-symbol pick; with them it loads.
    Window->SetCurrentSymbol(nullptr);
    Window->SelectCurSymbol(-1, 0, false, false, true, 0, nullptr, QStringLiteral("#MULTI"));
    ASSERT_EQ(MultiPicks.size(), 1u);
    EXPECT_EQ(MultiPicks[0].second, 0);
    EXPECT_TRUE(Window->FromPickMenu());
    EXPECT_EQ(Window->CurrentSymbol(), nullptr);
    Record[dfPinName] = QStringLiteral("1,2");
    Window->SelectCurSymbol(-1, 0, false, false, true, 0, nullptr, QStringLiteral("#MULTI"));
    EXPECT_EQ(MultiPicks.size(), 1u);
    EXPECT_NE(Window->CurrentSymbol(), nullptr);
}

TEST_F(SymbolCommandsTest, AListRowLoadsItsArticlesSymbolNamedByTheRow)
{
    TComponentDatabaseBinding DB = ComponentDatabaseBinding();
    DB.FindArticle = [](const String& A) { return A == QLatin1String("ART-7") ? 1 : 0; };
    SetComponentDatabaseBinding(DB);
    Record[dfSymbol] = QStringLiteral("#BOX");
    Record[dfFunction] = QStringLiteral("Pump");
    ASSERT_TRUE(Window->GetLoadListWinSymbol(QStringLiteral("=P1+C2-K5"), QStringLiteral("ART-7"),
                                             QStringLiteral("Drive"), QStringLiteral("T-1")));
    TGdrSymbol* S = Window->CurrentSymbol();
    ASSERT_NE(S, nullptr);
    // The designation string gives the component name (its last product level); blank texts
    // take the row's values.
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("-K5"));
    EXPECT_EQ(S->SymbolTexts()->Article(), QStringLiteral("ART-7"));
    EXPECT_EQ(S->SymbolTexts()->SymbType(), QStringLiteral("T-1"));
    EXPECT_EQ(S->SymbolTexts()->SymbFunction(), QStringLiteral("Pump")) << "the record's stays";
    EXPECT_TRUE(Window->FromPickMenu());
    // An article the database does not know loads nothing.
    Window->SetCurrentSymbol(nullptr);
    EXPECT_FALSE(
        Window->GetLoadListWinSymbol(QString(), QStringLiteral("NONE"), QString(), QString()));
}

TEST_F(SymbolCommandsTest, AnUnknownAliasEndsTheLoadWithoutChangingTheProject)
{
    TSymbolSourceServices Sources = SymbolSourceServices();
    int Asked = 0;
    Sources.SetPathInFileName = [&Asked](String&) {
        ++Asked;
        return false;
    };
    SetSymbolSourceServices(Sources);
    const int Types = TypeCount();
    Window->SelectCurSymbol(-1, 0, false, false, true, 0, nullptr,
                            QStringLiteral("K1(NOALIAS\\RELAY=R)"));
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Window->CurrentSymbol(), nullptr);
    EXPECT_EQ(TypeCount(), Types);
    EXPECT_EQ(Gets, 0);
    EXPECT_TRUE(Messages.isEmpty()) << "the resolver reports, nobody else";
}

TEST_F(SymbolCommandsTest, APickMenuTypeIsCopiedIntoTheProjectNeverShared)
{
    std::unique_ptr<TGdrLibType> Menu(MakeFigureType(QStringLiteral("C:\\MENU\\X.SYM"), st_Normal));
    const int Types = TypeCount();
    Window->SelectCurSymbol(-1, 0, false, false, false, 0, Menu.get(), Menu->LibName());
    ASSERT_NE(Window->CurrentSymbol(), nullptr);
    EXPECT_NE(Window->CurrentSymbol()->LibType(), Menu.get());
    EXPECT_EQ(TypeCount(), Types + 1);
    EXPECT_EQ(Window->Drawing()->LibTypes()->IndexOf(Menu.get()), -1);
    // Picked again: the project's copy serves.
    Window->SelectCurSymbol(-1, 0, false, false, false, 0, Menu.get(), Menu->LibName());
    EXPECT_EQ(TypeCount(), Types + 1);
    EXPECT_EQ(Window->GetOrigo(), T3DLongPoint(0, 0, 0)) << "a 2-D drawing";
}

TEST_F(SymbolCommandsTest, AMissingBranchSymbolSwitchesMountingModeOffWithItsFileName)
{
    Window->Drawing()->SetMountingMode(true);
    EXPECT_FALSE(Window->LoadBranchSymbol());
    EXPECT_FALSE(Window->Drawing()->MountingMode());
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages.last(), Format(GetLanguageText(192), {ProgramFolder() + "BranchFig.sym"}));
}

TEST_F(SymbolCommandsTest, TheShippedBranchSymbolLoadsWithItsThreePins)
{
    const String Kept = ProgramFolder();
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    Window->Drawing()->SetMountingMode(true);
    const bool Loaded = Window->LoadBranchSymbol();
    SetProgramFolder(Kept);
    ASSERT_TRUE(Loaded) << Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Window->Drawing()->MountingMode());
    TGdrSymbol* B = Window->Drawing()->BranchSymbol();
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->SymbolType1(), st_Branch);
    ASSERT_EQ(B->Connections()->Count(), 3);
    // Open side up: the wires join on the left, below and on the right.
    const T3DLongPoint At = B->Position();
    const T3DLongPoint Left = B->Connections()->GetItem(0)->Position();
    const T3DLongPoint Below = B->Connections()->GetItem(1)->Position();
    const T3DLongPoint Right = B->Connections()->GetItem(2)->Position();
    EXPECT_TRUE(Left.X < At.X && Left.Y == At.Y);
    EXPECT_TRUE(Below.X == At.X && Below.Y < At.Y);
    EXPECT_TRUE(Right.X > At.X && Right.Y == At.Y);
}

// Potentials: the end symbols are "#SIG" figures; the rows are searched on the current page.
class PotentialTest : public SymbolCommandsTest {
protected:
    void SetUp() override
    {
        SymbolCommandsTest::SetUp();
        modeltest::StrokeFont();
        Size = Window->CurPage()->SizeName();
        Settings->SaveSGUpperLeft(Size, QStringLiteral("#SIG"));
        Settings->SaveSGUpperRight(Size, QStringLiteral("#SIG"));
        TSymbolCommandDialogs Dialogs;
        Dialogs.ShowPlacePotentialDialog = [this](TDocWindow&, TPlacePotentialRequest& R) {
            Offered = R;
            R.UpperLower = Answer.UpperLower;
            R.UpperName = Answer.UpperName;
            R.UpperIndex = Answer.UpperIndex;
            R.UpperCount = Answer.UpperCount;
            R.UpperRows[0] = Answer.UpperRows[0];
            return true;
        };
        SetSymbolCommandDialogs(Dialogs);
        Answer.UpperRows[0] = 1;
    }
    // The rails' left ends by Y, top first: (Y, name).
    std::vector<std::pair<Integer, String>> Rails() const
    {
        std::vector<std::pair<Integer, String>> R;
        const TSymbols* Symbols = Window->CurPage()->Symbols();
        for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
            const TGdrSymbol* S = Symbols->Symbol(I);
            if (S->Position().X < 100000)
                R.emplace_back(S->Position().Y, S->SymbolTexts()->StringName());
        }
        std::sort(R.begin(), R.end(), [](auto& A, auto& B) { return A.first > B.first; });
        return R;
    }
    void OccupyRow(Integer AY, const String& AName)
    {
        auto* S = new TGdrSymbol(
            Window->Drawing()->LibTypes()->InsertLibType(MakeFigureType("#OLD", st_Signal), false),
            true, true);
        S->SymbolTexts()->SetStringName(AName);
        S->SetPosition({150000, AY, 0});
        S->SetLay(1);
        Window->CurPage()->InsertSymbol(S);
    }
    String Size;
    TPlacePotentialRequest Answer, Offered;
};

TEST_F(PotentialTest, CountingUpPlacesOnTheFreeRowsInOneUndoStep)
{
    OccupyRow(180000, QStringLiteral("L0"));
    Answer.UpperName = QStringLiteral("L1");
    Answer.UpperCount = -3;
    const int Steps = Window->MainUndoList()->Count();
    FunctionsPotentialClick(*Window, nullptr);
    // Row 1 is taken: rows 2 to 10 are offered, then 0; the name above the first free row.
    EXPECT_EQ(Offered.UpperRows[1], 2);
    EXPECT_EQ(Offered.UpperRows[9], 10);
    EXPECT_EQ(Offered.UpperRows[10], 0);
    EXPECT_EQ(Offered.UpperName, QStringLiteral("L0"));
    const std::vector<std::pair<Integer, String>> Want{
        {175000, "L1"}, {170000, "L2"}, {165000, "L3"}};
    EXPECT_EQ(Rails(), Want);
    EXPECT_EQ(Window->CurPage()->Symbols()->Count(), 7);
    ASSERT_EQ(Window->MainUndoList()->Count(), Steps + 1);
    EXPECT_TRUE(Window->MainUndoList()->StepTitle(Steps).contains(GetLanguageText(2155)));
    WindowUndo(*Window, 1);
    EXPECT_EQ(Window->CurPage()->Symbols()->Count(), 1);
}

// The dialog shows inch rows only for the inch units (6 and up); 3 is centimetres.
TEST_F(PotentialTest, TheDialogIsInInchModeOnlyForInchUnits)
{
    doctest::TSpyHost Host;
    SetDocWindowHost(&Host);
    struct TUninstall {
        ~TUninstall() { SetDocWindowHost(nullptr); }
    } Uninstall;
    Answer.UpperLower = 3; // places nothing
    for (const auto& [Unit, Inch] :
         std::vector<std::pair<int, bool>>{{1, false}, {3, false}, {5, false}, {6, true}}) {
        Host.Unit = Unit;
        Offered = {};
        FunctionsPotentialClick(*Window, nullptr);
        EXPECT_EQ(Offered.InchMode, Inch) << "unit " << Unit;
    }
}

TEST_F(PotentialTest, ListNamesAndRailsBeyondTheTenthEntry)
{
    TStringList Names;
    for (const char* N : {"L1", "L2", "L3", "N"})
        Names.Add(QString::fromLatin1(N));
    Settings->SetUpperPotentials(&Names);
    Answer.UpperName = QStringLiteral("L1");
    Answer.UpperIndex = 0;
    Answer.UpperCount = 4;
    Answer.UpperRows[0] = 9;
    FunctionsPotentialClick(*Window, nullptr);
    // Entries 9 and 10 are rows 9 and 10; after them one row distance at a time.
    const std::vector<std::pair<Integer, String>> Want{
        {140000, "L1"}, {135000, "L2"}, {130000, "L3"}, {125000, "N"}};
    EXPECT_EQ(Rails(), Want);
}

TEST_F(PotentialTest, AnEndThatIsNoSignalStopsTheRailWithItsMessage)
{
    Settings->SaveSGUpperLeft(Size, QStringLiteral("#PLAIN"));
    Answer.UpperName = QStringLiteral("L1");
    const int Steps = Window->MainUndoList()->Count();
    FunctionsPotentialClick(*Window, nullptr);
    EXPECT_TRUE(Rails().empty());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("#PLAIN")));
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps) << "nothing placed, no step";
}

} // namespace
