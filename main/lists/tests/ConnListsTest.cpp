// Terminal, cable, PLC, net and connection lists filled from drawn and joined schematics, and the
// entry routines that update every list of a project.
#include "ListPagesFixture.h"

#include "connectivity/tests/NetFixture.h"
#include "document/ListCriteria.h"
#include "docwindow/DocWindowFileServices.h"
#include "foundation/Language.h"
#include "lists/ConnHandlers.h"
#include "lists/ListUpdates.h"
#include "printing/PrintingServices.h"
#include "selection/SelectStatus.h"
#include "symbols/IOStatus.h"

#include <QFile>
#include <QTemporaryDir>

using conntest::TNetFixture;
using liststest::ListPagesTest;

namespace {

constexpr Byte External = 0x12; // ET
constexpr Byte Internal = 0x22; // IT

class ConnListsTest : public ListPagesTest {
protected:
    // A terminal: pin 1 external, pin 2 internal.
    TGdrSymbol* Terminal(T3DLongPoint APos, const String& AName, const String& ASub, int APage = 0)
    {
        TGdrSymbol* T = Net.Place(APage, st_Terminal, 2, APos, AName, ASub);
        TNetFixture::Conn(T, 0)->SetIOStatusIndex(External);
        TNetFixture::Conn(T, 1)->SetIOStatusIndex(Internal);
        return T;
    }
    // The drawn pages become the window's project; list pages follow them.
    void Adopt()
    {
        Net.Join();
        Window->SetDrawing(std::move(Net.Drawing));
        Window->ChangePage(1, false, false);
    }
    // The fields of column AColumn (from 0) of APage get the options.
    static void ColumnOptions(TDocPage* APage, int AColumn, Byte AOptions)
    {
        for (int I = 0; I < APage->DataFields()->Count(); ++I)
            if (TDataField* F = APage->DataFields()->GetItem(I); F->Position().X == AColumn * 3000)
                F->SetOptions(AOptions);
    }
    // Every row of APage as its values joined by "|", top row first.
    static QStringList Rows(const TDocPage* APage)
    {
        std::map<Integer, std::map<Integer, QString>, std::greater<>> ByY;
        for (int I = 0; I < APage->DataFields()->Count(); ++I) {
            const TDataField* F = APage->DataFields()->GetItem(I);
            ByY[F->Position().Y][F->Position().X] = F->DataStr();
        }
        QStringList R;
        for (const auto& [Y, Row] : ByY) {
            QStringList Cells;
            for (const auto& [X, V] : Row)
                Cells << V;
            R << Cells.join(u'|');
        }
        return R;
    }
    TConnMaster* ConnMaster(TDocPage* APage) const
    {
        return dynamic_cast<TConnMaster*>(APage->MasterData());
    }

    TNetFixture Net{2};
};

} // namespace

TEST_F(ConnListsTest, TheSidesOfTheListPageChooseTheTerminalStatus)
{
    Adopt();
    struct TCase {
        std::vector<std::pair<Integer, Byte>> Fields; // number, options
        Byte Status;
    };
    const TCase Cases[] = {
        {{{100, 0}, {110, 1}, {121, 1}}, 2},
        {{{100, 0}, {110, 1}, {110, 0}}, 1},
        {{{100, 0}, {115, 0}}, 3},
        // Pin fields and the name tell no side.
        {{{100, 0}, {105, 1}, {132, 0}}, 0},
    };
    for (const TCase& C : Cases) {
        TDocPage* P = AddListPage(pf_Term, 2, {});
        for (size_t K = 0; K < C.Fields.size(); ++K)
            AddField(*P, C.Fields[K].first, Integer(K) * 3000, 20000, K == 0)
                ->SetOptions(C.Fields[K].second);
        Link().LinkPageDataFields(P);
        TTermListHandler H(*Window, IsTermListField);
        ASSERT_TRUE(H.FindPagesAndFields(PageOf(P)));
        EXPECT_EQ(H.GetInternalExternalStatus(), C.Status) << int(C.Status);
    }
    // Rows loaded for a list file have no fields: both sides.
    TTermListHandler Loader(*Window, {});
    EXPECT_EQ(Loader.GetInternalExternalStatus(), 1);
}

TEST_F(ConnListsTest, TerminalListsOfBothAlgorithmsShowTheWiredComponents)
{
    TGdrSymbol* T1 = Terminal({100000, 100000, 0}, "-X1", "");
    TGdrSymbol* T2 = Terminal({100000, 140000, 0}, "-X2", "");
    TGdrSymbol* M1 = Net.Place(0, st_Normal, 2, {40000, 100000, 0}, "-M1");
    TGdrSymbol* K1 = Net.Place(0, st_Normal, 2, {160000, 140000, 0}, "-K1");
    Net.Wire(0, {Net.Pin(T1, 0), Net.Pin(M1, 1)});
    Net.Wire(0, {Net.Pin(T2, 1), Net.Pin(K1, 0)});
    Adopt();
    // Name, outer component, inner component.
    TDocPage* P = AddListPage(pf_Term, 3, {100, 110, 110});
    ColumnOptions(P, 2, 1);
    for (const bool New : {true, false}) {
        Settings->SetUseNewTermListAlg13(New);
        bool Silent = true;
        UpdateTermLists(*Window, -1, Silent, &Errors);
        EXPECT_EQ(Rows(P), (QStringList{"-X1|-M1|", "-X2||-K1", "||"})) << New;
    }
    EXPECT_TRUE(Errors.Empty());
}

TEST_F(ConnListsTest, JumperedTerminalsOfTheOldAlgorithmShareOneLink)
{
    std::vector<TGdrSymbol*> T;
    for (int I = 0; I < 3; ++I) {
        T.push_back(
            Terminal({100000 + I * 20000, 100000, 0}, QStringLiteral("-X%1").arg(I + 1), ""));
    }
    for (size_t I = 0; I < 2; ++I)
        Net.Wire(0, {Net.Pin(T[I], 0), Net.Pin(T[I + 1], 0)})->SetJumperLink(true);
    Adopt();
    Settings->SetUseNewTermListAlg13(false);
    TDocPage* P = AddListPage(pf_Term, 4, {100, 132});
    ColumnOptions(P, 1, 2); // the outer side's link
    bool Silent = true;
    UpdateTermLists(*Window, -1, Silent, &Errors);
    EXPECT_EQ(Rows(P), (QStringList{"-X1|1P1", "-X2|2P1", "-X3|3P1", "|"}));
    // Each net cleared what it marked: later nets of the project find every point.
    EXPECT_TRUE(TNetFixture::AllMarksClear(D()));
}

TEST_F(ConnListsTest, ASelectionCountsOnlyOnASchematicPageAndListOneKeepsANameOnce)
{
    TGdrSymbol* T1 = Terminal({100000, 100000, 0}, "-X1", "");
    TGdrSymbol* M1 = Net.Place(0, st_Normal, 2, {40000, 60000, 0}, "-M1");
    TGdrSymbol* M2 = Net.Place(0, st_Normal, 2, {40000, 160000, 0}, "-M2");
    Net.Wire(0, {Net.Pin(T1, 0), Net.Pin(M1, 1)});
    Net.Wire(0, {Net.Pin(T1, 0), Net.Pin(M2, 1)});
    Adopt();
    TDocPage* P = AddListPage(pf_Term, 4, {100, 110});
    TSelectStatus& Sel = *Window->SelectStatus();
    for (const bool New : {true, false}) {
        Settings->SetUseNewTermListAlg13(New);
        Sel.CurSymbol = T1;
        Sel.HiLiSymbol = true;
        for (const int Page : {0, PageOf(P)}) {
            Window->ChangePage(Page + 1, true, false);
            TTermListHandler H(*Window, {});
            H.LoadTermList(nullptr, &Sel);
            EXPECT_EQ(H.ItemCount(), Page == 0 ? 2 : 0) << New << Page;
        }
        // The window's current symbol alone restricts nothing: the file lists the project.
        Sel.HiLiSymbol = false;
        for (const bool One : {false, true}) {
            ConnMaster(P)->SetListOne(One);
            bool Silent = true;
            UpdateTermLists(*Window, -1, Silent, &Errors);
            EXPECT_EQ(Column(P, 100).count(QStringLiteral("-X1")), One ? 1 : 2) << New << One;
        }
    }
}

TEST_F(ConnListsTest, ACableOnTwoPagesIsListedOnceAndAForeignCoreIsAMismatch)
{
    const auto Refer = &TNetFixture::Refer;
    // -W1 core 1 runs from -K1 on page 1 to -K2 on page 2; -W2's core meets -W3's.
    TGdrSymbol* Here = Net.At(0, st_Cable, 1, 0, {100000, 100000, 0}, "-W1");
    TGdrSymbol* There = Net.At(1, st_Cable, 1, 0, {100000, 100000, 0}, "-W1");
    Refer(TNetFixture::Conn(Here, 0));
    Refer(TNetFixture::Conn(There, 0));
    Net.At(0, st_Normal, 2, 0, {100000, 110000, 0}, "-K1");
    Net.At(1, st_Normal, 2, 0, {110000, 100000, 0}, "-K2");
    Net.Wire(0, {{100000, 100000, 0}, {100000, 110000, 0}});
    Net.Wire(1, {{100000, 100000, 0}, {110000, 100000, 0}});
    Net.At(0, st_Cable, 2, 0, {200000, 100000, 0}, "-W2");
    Net.At(0, st_Cable, 2, 0, {200000, 120000, 0}, "-W3");
    Net.Wire(0, {{200000, 100000, 0}, {200000, 120000, 0}});
    Adopt();
    // Cable name, core, from and to component.
    TDocPage* P = AddListPage(pf_Cable, 8, {150, 155, 160, 160});
    ColumnOptions(P, 3, 1);
    bool Silent = false;
    UpdateCableLists(*Window, -1, Silent, &Errors);
    const QStringList R = Rows(P);
    EXPECT_EQ(R.count(QStringLiteral("-W1|1|-K1|-K2")) + R.count(QStringLiteral("-W1|1|-K2|-K1")),
              1)
        << R.join(u' ').toStdString();
    // Each core once: two of -W1, and -W2 and -W3 with one core merged.
    EXPECT_EQ(R.filter(QStringLiteral("-W1|")).size(), 1);
    EXPECT_EQ(R.filter(QStringLiteral("-W2|")).size() + R.filter(QStringLiteral("-W3|")).size(), 3);
    ASSERT_EQ(Errors.Count(), 1);
    EXPECT_TRUE(Errors.Lines()[0].Text.contains(QStringLiteral("-W2:1")));
    EXPECT_TRUE(Errors.Lines()[0].Text.contains(QStringLiteral("-W3:1")));
    EXPECT_EQ(Errors.Lines()[0].PageIndex, PageOf(P));
    EXPECT_TRUE(TNetFixture::AllMarksClear(D()));

    // One row per cable; an order outside 0 to 5 sorts as 2 does.
    TCableListHandler One(*Window, {});
    ConnMaster(P)->SetListOne(true);
    One.LoadCableList(ConnMaster(P), nullptr);
    EXPECT_EQ(One.ItemCount(), 3);
    QStringList Orders[2];
    for (int K = 0; K < 2; ++K) {
        ConnMaster(P)->SetListOne(false);
        ConnMaster(P)->SetDataNo(K == 0 ? 2 : 7);
        TCableListHandler H(*Window, {});
        H.LoadCableList(ConnMaster(P), nullptr);
        for (int I = 0; I < H.Sorter()->Count(); ++I)
            Orders[K] << H.Sorter()->Row(I)->StringFullName();
    }
    EXPECT_EQ(Orders[0], Orders[1]);
}

TEST_F(ConnListsTest, APLCPointFollowsItsPathThroughATwoPinComponent)
{
    // -A1 output -> -K1 (two pins) -> -M1 and -M2; -A2 is a reference only.
    TNetFixture::Conn(Net.At(0, st_Plc, 2, 0, {100000, 100000, 0}, "-A1"), 0)
        ->SetIOStatusIndex(0x13);
    TGdrSymbol* K1 = Net.At(0, st_Normal, 2, 0, {120000, 100000, 0}, "-K1");
    Net.At(0, st_Normal, 2, 0, {160000, 80000, 0}, "-M1");
    Net.At(0, st_Normal, 2, 0, {160000, 120000, 0}, "-M2");
    Net.Wire(0, {{100000, 100000, 0}, {120000, 100000, 0}});
    const T3DLongPoint Out = Net.Pin(K1, 1);
    Net.Wire(0, {Out, {160000, 80000, 0}});
    Net.Wire(0, {Out, {160000, 120000, 0}});
    TNetFixture::Conn(Net.At(0, st_PlcRef, 2, 0, {300000, 100000, 0}, "-A2"), 0)
        ->SetIOStatusIndex(0x13);
    Adopt();
    TPLCListHandler H(*Window, {});
    H.LoadPLCList(nullptr, nullptr);
    std::map<String, TPLCData*> ByName;
    for (int I = 0; I < H.Sorter()->Count(); ++I)
        if (auto* R = dynamic_cast<TPLCData*>(H.Sorter()->Row(I)); R && R->MainPoint())
            ByName[R->MainPoint()->StringSymbolFullName()] = R;
    ASSERT_TRUE(ByName.count("-A1"));
    TPLCData* Row = ByName["-A1"];
    QStringList Path;
    for (int I = 0; Row->Path() && I < Row->Path()->Count(); ++I)
        Path << static_cast<TPageNetPoint*>(Row->Path()->GetItem(I))->StringSymbolFullName();
    EXPECT_EQ(Path, (QStringList{"-K1", "-M1"})) << Path.join(u' ').toStdString();
    auto* To = dynamic_cast<TPageNetPoint*>(Row->GetPLCData(pd_ToComp));
    ASSERT_NE(To, nullptr);
    EXPECT_EQ(To->StringSymbolFullName(), "-M2");
    EXPECT_TRUE(TNetFixture::AllMarksClear(D()));
    ASSERT_TRUE(ByName.count("-A2"));
    EXPECT_TRUE(!ByName["-A2"]->Path() || ByName["-A2"]->Path()->Count() == 0);
    EXPECT_EQ(ByName["-A2"]->WireNo(), nullptr);
}

TEST_F(ConnListsTest, WireNumbersGiveNetRowsOnlyOnNetsOfThreePoints)
{
    // -K1 - 101 - -K2, and 102 on a net of three components on page 2.
    Net.At(0, st_Normal, 2, 0, {100000, 100000, 0}, "-K1");
    Net.At(0, st_Normal, 2, 0, {140000, 100000, 0}, "-K2");
    Net.At(0, st_WireNumber, 1, 0, {120000, 100000, 0}, "101");
    Net.Wire(0, {{100000, 100000, 0}, {120000, 100000, 0}});
    Net.Wire(0, {{120000, 100000, 0}, {140000, 100000, 0}});
    Net.At(1, st_WireNumber, 1, 0, {200000, 100000, 0}, "102");
    for (const T3DLongPoint& End :
         {T3DLongPoint{180000, 100000, 0}, {220000, 100000, 0}, {200000, 120000, 0}}) {
        Net.At(1, st_Normal, 2, 0, End, QStringLiteral("-K%1").arg(End.X / 10000));
        Net.Wire(1, {{200000, 100000, 0}, End});
    }
    Adopt();
    TDocPage* P = AddListPage(pf_Term, 2, {100});
    const QStringList Before = Rows(P);
    TNetListHandler H(*Window, {});
    H.SetUseWireNos(true);
    H.FindNets(nullptr);
    // The net of four points gives no wire-number row; its points are joined pairwise instead.
    QStringList Numbered;
    for (int I = 0; I < H.Sorter()->Count(); ++I)
        if (auto* Row = static_cast<TNetData*>(H.Sorter()->Row(I)); Row->WireNo())
            Numbered << Row->WireNo()->StringSymbolFullName();
    EXPECT_EQ(Numbered, QStringList{"101"});
    EXPECT_EQ(H.ItemCount(), 3);
    H.UpdateNetList(PageOf(P));
    TConnsListHandler C(*Window, {});
    C.UpdateConnsList(PageOf(P));
    EXPECT_EQ(Rows(P), Before);
}

TEST_F(ConnListsTest, UpdatingAllListsCarriesYesToAllAndShowsTheErrorsAtTheEnd)
{
    // Three terminals for two terminal lists of one row each, one after the other, and a cable
    // mismatch.
    for (int I = 0; I < 3; ++I)
        Terminal({100000, 100000 + I * 20000, 0}, QStringLiteral("-X%1").arg(I + 1), "");
    Net.At(0, st_Cable, 1, 0, {200000, 100000, 0}, "-W2");
    Net.At(0, st_Cable, 1, 0, {200000, 120000, 0}, "-W3");
    Net.Wire(0, {{200000, 100000, 0}, {200000, 120000, 0}});
    Adopt();
    TDocPage* First = AddListPage(pf_Term, 1, {100});
    TDocPage* Second = AddListPage(pf_Term, 1, {100});
    TDocPage* Cables = AddListPage(pf_Cable, 2, {150});
    std::vector<TListErrorLine> Shown;
    SetListErrorPresenter([&](const TListErrors& E) {
        Shown = E.Lines();
        return E.Lines().front().PageIndex; // the first line chosen by a double click
    });
    Answers = {2}; // Yes to all
    int Page = -2;
    UpdateAllLists(*Window, false, Page);
    SetListErrorPresenter({});
    // One question for both lists; each grew to three pages.
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Column(First, 100), QStringList{"-X1"});
    EXPECT_EQ(Column(Second, 100), QStringList{"-X1"});
    EXPECT_EQ(Pages().Page(PageOf(Second) + 1)->PageFunction(), pf_Term);
    // Yes to all made the run silent: no error window.
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Page, -1);

    // Without a question the cable mismatch is shown with the closing count line, and the
    // chosen line names its list's first page.
    Asked.clear();
    SetListErrorPresenter([&](const TListErrors& E) {
        Shown = E.Lines();
        return E.Lines().front().PageIndex;
    });
    UpdateAllLists(*Window, false, Page);
    SetListErrorPresenter({});
    EXPECT_TRUE(Asked.empty());
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown.back().PageIndex, -1);
    EXPECT_EQ(Shown.back().Text, Format(GetLanguageText(904), {1}));
    EXPECT_EQ(Page, PageOf(Cables));
}

TEST_F(ConnListsTest, AListFileThatCannotBeReadIsNamedOnceAndChangesNothing)
{
    Terminal({100000, 100000, 0}, "-X1", "");
    Adopt();
    TDocPage* P = AddListPage(pf_Term, 2, {100, 105});
    P->MasterData()->SetExternalUpdated(true);
    QTemporaryDir Dir;
    const String Missing = Dir.filePath(QStringLiteral("terminals.csv"));
    P->MasterData()->SetFileName(Missing);
    const QStringList Before = Rows(P);
    Asked.clear();
    EXPECT_EQ(UpdateListFromFile(*Window, *P), nullptr);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(Asked.front().contains(Missing));
    EXPECT_EQ(Rows(P), Before);

    // A readable file fills the page by the columns its first row names.
    for (TDataField* F : P->GetDataFieldLine())
        F->SetTheText(F->DataNo() == 100 ? QStringLiteral("Name") : QStringLiteral("Pin"));
    QFile File(Missing);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("-X7;3\r\n");
    File.close();
    UpdateListFromFile(*Window, *P);
    EXPECT_EQ(Rows(P).front(), QStringLiteral("-X7|3"));
}

TEST_F(ConnListsTest, TheSaveAndPrintStepsUpdateTheLists)
{
    Terminal({100000, 100000, 0}, "-X1", "");
    Adopt();
    ASSERT_TRUE(DocFileDialogs().HasListPages && DocFileDialogs().UpdateAllLists);
    ASSERT_TRUE(PrintingServices().UpdateAllLists);
    EXPECT_FALSE(DocFileDialogs().HasListPages(*Window));
    TDocPage* P = AddListPage(pf_Term, 2, {100});
    EXPECT_TRUE(DocFileDialogs().HasListPages(*Window));
    DocFileDialogs().UpdateAllLists(*Window);
    EXPECT_EQ(Column(P, 100), (QStringList{"-X1", ""}));
    for (int I = 0; I < P->DataFields()->Count(); ++I)
        P->DataFields()->GetItem(I)->SetDataText(QStringLiteral("old"));
    PrintingServices().UpdateAllLists(*Window);
    EXPECT_EQ(Column(P, 100), (QStringList{"-X1", ""}));
}

TEST_F(ConnListsTest, EachTerminalStripStartsAPageWithPageSeparation)
{
    Terminal({100000, 100000, 0}, "-X1", "1");
    Terminal({100000, 120000, 0}, "-X1", "2");
    Terminal({100000, 140000, 0}, "-X2", "1");
    Adopt();
    TDocPage* P = AddListPage(pf_Term, 3, {100});
    ConnMaster(P)->SetListSeparation(ls_Page);
    int Page = -2;
    // A kind these routines do not fill changes nothing.
    UpdateListsOfType(*Window, pf_Power, -1, true, -1, Page);
    EXPECT_EQ(Column(P, 100), (QStringList{"", "", ""}));
    UpdateListsOfType(*Window, pf_Term, -1, true, PageOf(P), Page);
    EXPECT_EQ(Page, -1);
    EXPECT_EQ(Column(P, 100), (QStringList{"-X1", "-X1", ""}));
    ASSERT_LT(PageOf(P) + 1, Pages().Count());
    EXPECT_EQ(Column(Pages().Page(PageOf(P) + 1), 100), (QStringList{"-X2", "", ""}));
}
