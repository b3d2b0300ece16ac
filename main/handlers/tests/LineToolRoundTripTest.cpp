// A session with the line tool through the window's own dispatch, undone and redone whole, then
// saved: the file is the one of the same session without the undo round.

#include "LineToolTestWindow.h"

#include "document/Drawing.h"
#include "docwindow/DocWindowFileServices.h"
#include "editing/WindowUndo.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "model/Joins.h"
#include "symbols/LibType.h"
#include "tests/testmain/TestSupport.h"

#include <QRegularExpression>
#include <map>

namespace {

using namespace handlertest;

class LineToolRoundTripTest : public LineToolTest {
protected:
    // The same drawing in a window of its own: two symbols, a wire across, the branch and
    // signal types the tool places.
    std::unique_ptr<TDocWindow> Prepared()
    {
        auto Win = std::make_unique<TDocWindow>();
        Win->resize(800, 600);
        TDrawing& D = *Win->Drawing();
        TDocPage& P = *Win->CurPage();
        TGdrLibType* Part = D.LibTypes()->InsertLibType(
            symtest::MakeLibType("PART", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}),
            false);
        D.LibTypes()->InsertLibType(
            symtest::MakeLibType("#SIG", st_Signal, {{{0, 0, 0}, "1"}}, false), false);
        TGdrLibType* BranchType = D.LibTypes()->InsertLibType(
            symtest::MakeLibType("BR", st_Branch,
                                 {{{-1000, 0, 0}, "1"}, {{0, -1000, 0}, "2"}, {{1000, 0, 0}, "3"}},
                                 false),
            false);
        auto Branch = std::make_unique<TGdrSymbol>(BranchType, true, true);
        Branch->SetIOSymbolType(st_Branch);
        D.SetBranchSymbol(std::move(Branch));
        D.SetMountingMode(true);
        for (const T3DLongPoint& At :
             {T3DLongPoint{20000, 20000, 0}, T3DLongPoint{80000, 60000, 0}}) {
            auto* S = new TGdrSymbol(Part, true, true);
            S->SetPosition(At);
            S->SetLay(1);
            P.InsertSymbol(S);
        }
        TGdrLine* Across = undotest::AddWire(P, {{50000, 0, 0}, {50000, 100000, 0}});
        Across->SetLay(1);
        Win->SignalData().SignalSymbol = QStringLiteral("#SIG");
        Win->SignalData().SignalName = QStringLiteral("S1");
        Win->ChangeCommand(c_Line, true);
        Win->SetLineMode(lm_Straight);
        return Win;
    }
    static void ClickIn(TDocWindow& AWin, const T3DLongPoint& P, TMouseButton AButton = mbLeft)
    {
        AWin.HandlePointInput(P.X, P.Y, AButton, true, true, P.Z);
    }
    // The session: two wires onto the wire across (branches), an open one (a signal), a moved
    // point, a trim and a delete.
    void Session(TDocWindow& AWin)
    {
        AWin.SetDrawActive(true);
        AWin.HandleCommand(cf_Draw, mbLeft);
        ClickIn(AWin, {22000, 20000, 0});
        ClickIn(AWin, {50000, 20000, 0});
        ClickIn(AWin, {50000, 60000, 0});
        ClickIn(AWin, {78000, 60000, 0});
        SignalAnswer = 1;
        ClickIn(AWin, {18000, 20000, 0});
        ClickIn(AWin, {18000, 40000, 0});
        ClickIn(AWin, {18000, 40000, 0});
        SignalAnswer = 2;
        // A free wire, its end moved, then trimmed to the wire across.
        ClickIn(AWin, {30000, 80000, 0});
        ClickIn(AWin, {40000, 80000, 0});
        ClickIn(AWin, {40000, 80000, 0});
        AWin.HandleCommand(cf_Draw, mbLeft);
        AWin.SetDrawActive(false);
        AWin.ClearCommandStatus(dm_NoAct);
        AWin.SetLastLine(nullptr);
        TSelectStatus& S = *AWin.SelectStatus();
        auto Select = [&](const T3DLongPoint& At) {
            AWin.ClearSelectStatus(true);
            CallCommandHandler(hk_Line, AWin, At, cf_Point, mbLeft);
            CallCommandHandler(hk_Line, AWin, At, cf_Click, mbLeft);
        };
        Select({40000, 80000, 0});
        ASSERT_NE(S.CurLine, nullptr);
        AWin.HandleCommand(S.CurLinePoint->Position(), cf_Move, mbLeft);
        ClickIn(AWin, {44000, 80000, 0});
        Select({44000, 80000, 0});
        ASSERT_NE(S.CurLine, nullptr);
        S.AllSegments = false;
        S.StartOfSeg = false;
        AWin.HandleCommand(cf_Trim, mbLeft);
        ClickIn(AWin, {50000, 90000, 0});
        Select({30000, 80000, 0});
        ASSERT_NE(S.CurLine, nullptr);
        AWin.HandleCommand(cf_Delete, mbLeft);
    }
    // The file names the folder it was written to: both go by the same name. The numbers of
    // the join groups follow the order of the page's group list, which an undo round does not
    // keep: they are renumbered in the order the file first names them.
    static QByteArray Saved(TDocWindow& AWin, const mrltest::TempDir& ADir)
    {
        String Name = ADir.File(QStringLiteral("session.pro"));
        EXPECT_TRUE(ProjectFileServices().Save(Name, *AWin.Drawing(), AWin.CurPage(), true));
        QByteArray Bytes = ADir.Read(QStringLiteral("session.pro"));
        Bytes.replace(ADir.Path().toUtf8(), "<folder>");
        // The two drawings were made and saved at different moments: their time stamps are not
        // what the undo round is about.
        QString Text = QString::fromUtf8(Bytes);
        Text.replace(QRegularExpression(QStringLiteral("^\\.Born (\\S+) \\d+"),
                                        QRegularExpression::MultilineOption),
                     QStringLiteral(".Born \\1 <born>"));
        Text.replace(
            QRegularExpression(QStringLiteral("'\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d'")),
            QStringLiteral("'<time>'"));
        Bytes = Text.toUtf8();
        QList<QByteArray> Lines = Bytes.split('\n');
        std::map<QByteArray, int> Numbers;
        auto Renumber = [&](QByteArray& AField) {
            if (AField == "0")
                return;
            auto It = Numbers.try_emplace(AField, int(Numbers.size()) + 1).first;
            AField = QByteArray::number(It->second);
        };
        for (QByteArray& Line : Lines) {
            QList<QByteArray> F = Line.split(' ');
            if (F.value(0) == ".pt" && F.size() > 5)
                Renumber(F[5]);
            else if (F.value(0) == ".con" && F.size() > 6)
                Renumber(F[6]);
            else
                continue;
            Line = F.join(' ');
        }
        return Lines.join('\n');
    }
    mrltest::TempDir Dir, OtherDir;
};

TEST_F(LineToolRoundTripTest, UndoAllAndRedoAllSaveTheSameFileAsTheSessionItself)
{
    auto Plain = Prepared();
    Session(*Plain);
    const std::string PlainPrint = undotest::PageFingerprint(*Plain->CurPage());
    int Branches = 0, Signals = 0;
    for (int K = 0; K < Plain->CurPage()->Symbols()->Count(); ++K) {
        Branches += Plain->CurPage()->Symbols()->Symbol(K)->SymbolType1() == st_Branch;
        Signals += Plain->CurPage()->Symbols()->Symbol(K)->SymbolType1() == st_Signal;
    }
    EXPECT_EQ(Branches, 2) << PlainPrint;
    EXPECT_EQ(Signals, 1) << PlainPrint;
    const QByteArray Expected = Saved(*Plain, OtherDir);

    auto Round = Prepared();
    const std::string Start = undotest::PageFingerprint(*Round->CurPage());
    Session(*Round);
    ASSERT_EQ(undotest::PageFingerprint(*Round->CurPage()), PlainPrint);
    const int Steps = Round->MainUndoList()->Count();
    ASSERT_GT(Steps, 5);
    WindowUndo(*Round, Steps);
    EXPECT_EQ(undotest::PageFingerprint(*Round->CurPage()), Start);
    for (int K = 0; K < Steps; ++K)
        WindowRedo(*Round);
    ASSERT_EQ(undotest::PageFingerprint(*Round->CurPage()), PlainPrint);
    const QByteArray Got = Saved(*Round, Dir);
    EXPECT_TRUE(Got == Expected) << Got.toStdString() << "\n----\n" << Expected.toStdString();

    auto Reopened = doctest::NewDrawing();
    TDocPage* Current = nullptr;
    ASSERT_TRUE(ProjectFileServices().Load(Dir.File("session.pro"), *Reopened, Current, nullptr));
    EXPECT_EQ(undotest::PageFingerprint(*Reopened->Pages()->Page(0)), PlainPrint);
}

} // namespace
