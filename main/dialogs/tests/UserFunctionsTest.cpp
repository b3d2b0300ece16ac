// The project-wide corrections and the special connection list: signal paths from terminal
// outputs through contacts (pin pairs, rules file), stops, loops, and the workbook read back.

#include "dialogs/UserFunctions.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "library/DatabaseData.h"
#include "library/RegisterLibrary.h"
#include "lists/ExcelIO.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/dialogs/tests/PageWindowFixture.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The status that Terminal() gives to pin 2, the pin at which the listed paths start.
constexpr Byte TerminalOutput = 0x12;

// A base class and not a member, because bases are built in the order they are named: the library
// is registered before PageWindowTest creates its window and drawing.
struct TRegisterProjectDatabase {
    TRegisterProjectDatabase() { RegisterLibrary(); }
};

class SpecialHelpTest : public TRegisterProjectDatabase, public dlgtest::PageWindowTest {
protected:
    SpecialHelpTest() { MakePages({"1"}); }
    TDocPage& Page() const { return *Pages().Page(0); }
    // A symbol of that name with its pins at 1 mm steps right of APos.
    TGdrSymbol* Put(const char* AName, TSymbolType AType, const QStringList& APins, Integer AX,
                    const char* ALibType = "S")
    {
        std::vector<symtest::TPinSpec> Pins;
        for (int I = 0; I < APins.size(); ++I)
            Pins.push_back({{1000 * I, 0, 0}, APins[I]});
        // The type is given both to the library type and, below, to the symbol itself. ALibType is
        // the name that the stop rules are compared with.
        auto* S = new TGdrSymbol(symtest::MakeLibType(QString::fromLatin1(ALibType), AType, Pins),
                                 true, true);
        S->SetIOSymbolType(AType);
        S->SetPosition({AX, 0, 0});
        S->SymbolTexts()->SetName(QString::fromLatin1(AName));
        Page().InsertSymbol(S);
        return S;
    }
    // The name must match exactly, including case. An unknown one records a failure with the name
    // and returns null, which Wire and Join do not expect for their first pin.
    static TConnection* Pin(TGdrSymbol* S, const char* AName)
    {
        for (int I = 0; I < S->Connections()->Count(); ++I)
            if (S->Connections()->GetItem(I)->PinName() == QString::fromLatin1(AName))
                return S->Connections()->GetItem(I);
        ADD_FAILURE() << AName;
        return nullptr;
    }
    // A wire from pin A to pin B (B may be none: the wire ends in the open).
    void Wire(TConnection* A, TConnection* B)
    {
        // Each wire gets a height of its own, so no two of them lie on each other. The pins are at
        // height 0; what connects a wire to them is the join made below, not its position.
        static Integer Y = 100000;
        Y += 1000;
        TGdrLine* L = undotest::AddWire(Page(), {{0, Y, 0}, {5000, Y, 0}});
        Join(A, L->FirstPoint());
        if (B)
            Join(B, L->LastPoint());
    }
    // A pin that already has a join takes the new point into it, otherwise a new join is made. Pin
    // 2 of X1 needs the first way: it gets the wire to K1 and later the one coming back from K2.
    void Join(TConnection* C, TJoinPoint* P)
    {
        if (C->JointTo())
            C->JointTo()->ConnectPoint(P);
        else
            undotest::JoinAll(Page(), {P, C});
    }
    TGdrSymbol* Terminal(const char* AName, Integer AX)
    {
        TGdrSymbol* X = Put(AName, st_Terminal, {"1", "2"}, AX);
        Pin(X, "2")->SetIOStatusIndex(TerminalOutput);
        return X;
    }
    // Puts each row into one string for comparison. The label brings its own colon and blank, so
    // "0: " and two entries give "0: X1:2 K1:13".
    static QStringList Rows(const std::vector<TSpecialRow>& ARows)
    {
        QStringList L;
        for (const TSpecialRow& R : ARows) {
            QStringList E;
            for (const TSpecialEntry& Entry : R.Entries)
                E << Entry.Text;
            L << R.Label + E.join(u' ');
        }
        return L;
    }
    // Builds the list anew from the drawing on each call, so a test can change the rules and
    // compare the results over the same wiring.
    std::vector<TSpecialRow> List(const TSignalRules& ARules = {}, bool ASingle = false)
    {
        return BuildSpecialConnectionList(D(), ARules, ASingle);
    }
};

TEST(SignalRules, PinsPairByRuleOrByOddAndEvenAndAMissingFileHasNoRules)
{
    QTemporaryDir Dir;
    QFile F(Dir.filePath("SignalRules.ini"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // Holds one rule with numbers, one with names in mixed case, a line without "=" that has to be
    // passed over, and two stop types on one line separated by a semicolon.
    F.write("[SignalWays]\r\nA=11;12\r\nB=NO;nc\r\nbroken line\r\n[StopAtLibtypes]\r\n"
            "1=PLC_CARD;motor\r\n");
    F.close();
    const TSignalRules Rules = TSignalRules::Load(Dir.filePath("SignalRules.ini"));
    const TSignalRules None = TSignalRules::Load(Dir.filePath("missing.ini"));
    // A rule works both ways and ignores case: "no" gives "nc" and "NC" gives "NO", in the
    // spelling of the file. Without a rule an odd number goes to the next and an even one to the
    // one before, so 13 gives 14 and 12 gives 11. A pin that is neither, such as "A1", maps to
    // itself.
    const struct {
        const char* Pin;
        const char* WithRules;
        const char* WithoutRules;
    } Cases[] = {{"13", "14", "14"}, {"14", "13", "13"}, {"1", "2", "2"},    {"12", "11", "11"},
                 {"11", "12", "12"}, {"no", "nc", "no"}, {"NC", "NO", "NC"}, {"A1", "A1", "A1"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Pin);
        EXPECT_EQ(Rules.MapPin(QString::fromLatin1(C.Pin)), QString::fromLatin1(C.WithRules));
        EXPECT_EQ(None.MapPin(QString::fromLatin1(C.Pin)), QString::fromLatin1(C.WithoutRules));
    }
    EXPECT_TRUE(Rules.Stops("Motor"));
    EXPECT_TRUE(Rules.Stops("plc_card"));
    EXPECT_FALSE(Rules.Stops("RELAY"));
    // A missing file gives empty rules rather than an error, so nothing stops a path.
    EXPECT_FALSE(None.Stops("Motor"));
}

// Four terminals with four kinds of ending on one page: a loop, an open wire behind a contact, a
// signal, and a wire with nothing behind it.
TEST_F(SpecialHelpTest, PathsPassContactsByPinPairsAndStopAtLoopsSignalsAndStopTypes)
{
    // X1:2 -> K1 (13 in, 14 out) -> K2 (two pins) -> back to X1:2: the loop ends there.
    TGdrSymbol* X1 = Terminal("X1", 0);
    TGdrSymbol* K1 = Put("K1", st_Normal, {"13", "14", "A1", "A2"}, 10000, "RELAY");
    TGdrSymbol* K2 = Put("K2", st_Normal, {"1", "2"}, 20000);
    Wire(Pin(X1, "2"), Pin(K1, "13"));
    Wire(Pin(K1, "14"), Pin(K2, "1"));
    // Closes the ring at the pin where the path began. The search has to end here, and the
    // starting pin is not listed a second time.
    Wire(Pin(K2, "2"), Pin(X1, "2"));
    // X2:2 -> K3 entering at 12, which the rules pair with 14 (else 11).
    TGdrSymbol* X2 = Terminal("X2", 30000);
    TGdrSymbol* K3 = Put("K3", st_Normal, {"11", "12", "14"}, 40000);
    Wire(Pin(X2, "2"), Pin(K3, "12"));
    // Both possible exits of K3 have a wire, so the pin chosen depends on the rules alone and not
    // on which one is connected.
    Wire(Pin(K3, "11"), nullptr);
    Wire(Pin(K3, "14"), nullptr);
    // X3:2 -> K4 -> a signal: not reported.
    TGdrSymbol* X3 = Terminal("X3", 50000);
    TGdrSymbol* K4 = Put("K4", st_Normal, {"1", "2"}, 60000);
    TGdrSymbol* S1 = Put("S1", st_Signal, {"1"}, 70000);
    Wire(Pin(X3, "2"), Pin(K4, "1"));
    // A signal's pin carries no pin name.
    Wire(Pin(K4, "2"), S1->Connections()->GetItem(0));
    // X4:2 with a wire that ends in the open: a single point.
    TGdrSymbol* X4 = Terminal("X4", 80000);
    Wire(Pin(X4, "2"), nullptr);

    TSignalRules Rules;
    // The pair sends a path entering at 12 out at 14. The path from X3 ends in a signal and gives
    // no row, so when single points are listed too, X4 follows directly as number 2.
    Rules.SignalWays = {{"12", "14"}};
    EXPECT_EQ(Rows(List(Rules)),
              QStringList({"0: X1:2 K1:13 K1:14 K2:1 K2:2", "1: X2:2 K3:12 K3:14"}));
    EXPECT_EQ(Rows(List(Rules, true)),
              QStringList({"0: X1:2 K1:13 K1:14 K2:1 K2:2", "1: X2:2 K3:12 K3:14", "2: X4:2"}));
    // Without the pair 12 leaves at 11 by the odd/even rule.
    EXPECT_EQ(Rows(List()).value(1), QStringLiteral("1: X2:2 K3:12 K3:11"));
    // A stop type ends the path on entering the relay.
    Rules.StopLines = {QStringLiteral("1=RELAY")};
    EXPECT_EQ(Rows(List(Rules)).value(0), QStringLiteral("0: X1:2 K1:13"));
}

TEST_F(SpecialHelpTest, ExportedListIsReadBackAndAFailedWriteNamesTheFile)
{
    TGdrSymbol* X1 = Terminal("X1", 0);
    TGdrSymbol* K1 = Put("K1", st_Normal, {"1", "2"}, 10000);
    Wire(Pin(X1, "2"), Pin(K1, "1"));
    Wire(Pin(K1, "2"), nullptr);
    QTemporaryDir Dir;
    // The save dialog takes its starting folder from this name, so it has to be set before the
    // button is pressed.
    D().FileName = Dir.filePath("Plant.pro");
    QStringList Opened;
    // Replaces the opening of the finished file by a note of its name, so that no spreadsheet
    // program starts during the test.
    SetListFileOpener([&Opened](const String& AFile) {
        Opened << AFile;
        return true;
    });
    // The form is never shown; its button is clicked directly, and only the save dialog and the
    // message need answers.
    TSpecialHelp Form(&D());
    Answerer.ThenMessage(1, [](TDialogRequest& R) {
        EXPECT_EQ(R.Text, QStringLiteral("1 signal connections exported"));
    });
    // The save dialog starts next to the project under its name.
    Answerer.Then(TDialogKind::Form, 1, [&Dir](TDialogRequest& R) {
        auto* Dialog = qobject_cast<QFileDialog*>(R.Form);
        ASSERT_NE(Dialog, nullptr);
        EXPECT_EQ(QDir(Dialog->directory()).absolutePath(), QDir(Dir.path()).absolutePath());
        Dialog->selectFile(Dir.filePath("Plant.xlsx"));
    });
    Form.SpecialListButton->click();
    // The opener refers to the local list Opened, so it is taken back at once, before an ASSERT
    // below can leave the test.
    SetListFileOpener({});
    EXPECT_EQ(Opened, QStringList({Dir.filePath("Plant.xlsx")}));
    // The workbook is read by openpyxl and not by the program's own code, so an error shared by
    // writing and reading cannot hide.
    const mrltest::TOpenpyxlBook Book = mrltest::ReadWithOpenpyxl(Dir.filePath("Plant.xlsx"));
    ASSERT_EQ(Book.Sheets.size(), 1u);
    EXPECT_EQ(Book.Sheets[0].Name, QStringLiteral("Connection List"));
    const auto Values = mrltest::OpenpyxlValues(Book.Sheets[0]);
    ASSERT_EQ(Values.size(), 1u);
    // The label has the first cell, with its blank at the end, and each pin of the path has a cell
    // of its own.
    EXPECT_EQ(Values[0], (std::vector<QString>{"0: ", "X1:2", "K1:1", "K1:2"}));

    // A folder in the target's place cannot be replaced: the message names it, it stays.
    const QString Blocked = Dir.filePath("Blocked.xlsx");
    // The folder is given contents, and these must still be there after the export has failed.
    ASSERT_TRUE(QDir().mkpath(Blocked + QStringLiteral("/inside")));
    Answerer.ThenMessage(1, [&Blocked](TDialogRequest& R) {
        EXPECT_EQ(R.Text, Format(GetLanguageText(1257), {Blocked}));
    });
    EXPECT_FALSE(ExportSpecialConnectionList(List(), Blocked));
    EXPECT_TRUE(QDir(Blocked + QStringLiteral("/inside")).exists());
    EXPECT_EQ(Answerer.Pending(), 0);
}

// Each correction returns the number of objects it changed. For each there is something to change,
// and for the first three also something to leave alone.
TEST_F(SpecialHelpTest, CorrectionsCountWhatTheyChangeAndMarkTheProject)
{
    TGdrLine* Dashed = undotest::AddWire(Page(), {{0, 0, 0}, {1000, 0, 0}});
    Dashed->SetLineStyle(ls_Dash);
    TGdrLine* Solid = undotest::AddWire(Page(), {{0, 500, 0}, {1000, 500, 0}});
    TGdrSymbol* K1 = Put("K1", st_Normal, {"1", "2"}, 0);
    TGdrSymbol* S1 = Put("S1", st_Signal, {"1"}, 5000);
    // Written in other case than the "Relay 24V" of the database row, so the article is found only
    // if the comparison ignores case.
    K1->SymbolTexts()->SetSymbType(QStringLiteral("relay 24v"));
    auto* Db = dynamic_cast<TDatabaseData*>(D().DatabaseData());
    ASSERT_NE(Db, nullptr);
    Db->SetColumnsText(QStringLiteral("ART;TYP"));
    // The assignment counts fields from 1 while the constants count from 0, hence the + 1. The
    // order follows the columns: ART is the article and TYP the type.
    Db->SetAssignedFieldsText(QStringLiteral("%1;%2").arg(dfArt + 1).arg(dfType + 1));
    Db->AddRowData(QStringLiteral("\"R-24\";\"Relay 24V\""));
    auto Remarks = std::make_unique<TStringList>();
    Remarks->Add(QStringLiteral("check wiring"));
    (void)Page().SetPageComments(std::move(Remarks));

    // Set by hand so that the false below can come only from the correction. It is set again
    // before the second round, where calls that change nothing must leave it true.
    D().SetSaved(true);
    EXPECT_EQ(SetDottedLinesWithoutWireNumber(D()), 1);
    EXPECT_TRUE(Dashed->WithOutWireNo());
    EXPECT_FALSE(Solid->WithOutWireNo());
    EXPECT_FALSE(D().Saved());
    EXPECT_EQ(ShowFullReferenceOnSymbols(D()), 1) << "the signal is left alone";
    EXPECT_TRUE(dynamic_cast<TNameText*>(K1->SymbolTexts()->NameText())->DispAllRef());
    EXPECT_EQ(UpdateArticlesFromType(D()), 1);
    EXPECT_EQ(K1->SymbolTexts()->Article(), QStringLiteral("R-24"));
    // The signal has no type text to look up, so it gets no article and is not in the count.
    EXPECT_TRUE(S1->SymbolTexts()->Article().isEmpty());
    EXPECT_EQ(ClearAllPageRemarks(D()), 1);
    EXPECT_EQ(Page().PageComments()->Count(), 0);
    // Nothing left to do: 0 and the project stays saved.
    D().SetSaved(true);
    // The article is already the one from the database, and an equal value does not count as a
    // change.
    EXPECT_EQ(UpdateArticlesFromType(D()), 0);
    EXPECT_EQ(ClearAllPageRemarks(D()), 0);
    EXPECT_TRUE(D().Saved());
}

} // namespace
