#include "dwg/ImportConversion.h"

#include "connectivity/PinRules.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageMetrics.h"
#include "document/PageReference.h"
#include "dwg/ACadMap.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "model/tests/LineTestSupport.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using linetest::MakeLine;

namespace {

// A drawing with one page and the map of the given mapping-file text, as an import leaves them.
struct TImportFixture {
    explicit TImportFixture(const QByteArray& AMapText)
    {
        // Text areas are measured with the stroke font.
        modeltest::StrokeFont();
        Dir.Write(QStringLiteral("import.map"), AMapText);
        Map = std::make_unique<TACadMap>(Dir.File(QStringLiteral("import.map")));
        Page = AddPage("1");
    }
    TDocPage* AddPage(const char* ANumber)
    {
        auto* P = new TDocPage(QString::fromLatin1(ANumber), "A3|ISOT", pt_Schematic, 1.0, 0, 10000,
                               0, 0, nullptr);
        Drawing.AddPage(P);
        return P;
    }
    // A library type with pins at the given offsets, of the given kind.
    TGdrLibType* Type(const char* AName, TSymbolType AKind,
                      std::initializer_list<std::pair<Integer, Integer>> APins = {})
    {
        auto* T = new TGdrLibType(QString::fromLatin1(AName));
        T->SetSymbolType1(AKind);
        T->InsertLine(MakeLine({{0, 0}, {0, 5000}}, ls_Solid));
        for (const auto& [X, Y] : APins) {
            auto* C = new TConnection({X, Y, 0}, 0);
            C->InitPinTexts(Drawing.DefTexts());
            T->InsertConnection(C);
        }
        return Drawing.LibTypes()->InsertLibType(T, false);
    }
    TGdrSymbol* Place(TGdrLibType* AType, Integer AX, Integer AY, TDocPage* APage = nullptr)
    {
        auto* S = new TGdrSymbol(AType, true, false);
        S->SetPosition({AX, AY, 0});
        (APage ? APage : Page)->InsertSymbol(S);
        return S;
    }
    TGdrText* Text(const char* AString, Integer AX, Integer AY, TDocPage* APage = nullptr)
    {
        auto* T = new TGdrText(QString::fromUtf8(AString), 0, 25, 0, to_LB, 0, {AX, AY, 0});
        T->SetTextType(tt_FreeText);
        (APage ? APage : Page)->InsertText(T);
        return T;
    }
    QStringList TextsOf(const TDocPage& APage) const
    {
        QStringList R;
        for (int I = 0; APage.Texts() && I < APage.Texts()->Count(); ++I)
            R << APage.Texts()->Items(I)->TheText();
        return R;
    }

    modeltest::TTestSettings Settings;
    mrltest::TempDir Dir;
    TDrawing Drawing{nullptr, nullptr, nullptr, nullptr, false, nullptr};
    std::unique_ptr<TACadMap> Map;
    TDocPage* Page = nullptr;
};

String NameOf(const TGdrSymbol& S)
{
    return S.SymbolTexts()->StringName();
}

} // namespace

TEST(ImportConversion, TextKinds)
{
    struct TCase {
        const char* Text;
        bool Pin, Component;
    };
    for (const TCase& C : std::initializer_list<TCase>{{"1", true, false},
                                                       {"13", true, false},
                                                       {"A1", true, false},
                                                       {"PE", true, false},
                                                       {"+", true, false},
                                                       {"S", true, false},
                                                       {"123", false, false},
                                                       {"B1", false, true},
                                                       {" ", false, false},
                                                       {"K1", false, true},
                                                       {"X12", false, true},
                                                       {"-F3", false, true},
                                                       {"-F123456", false, true},
                                                       {"12", true, false},
                                                       {"K/1", false, false},
                                                       {"K-1", false, false},
                                                       {"KM", false, false}}) {
        EXPECT_EQ(IsPinNameText(QString::fromLatin1(C.Text)), C.Pin) << C.Text;
        EXPECT_EQ(IsComponentNameText(QString::fromLatin1(C.Text)), C.Component) << C.Text;
    }
    EXPECT_TRUE(IsVeksSwitchName(QStringLiteral("WÖL")));
    EXPECT_FALSE(IsVeksSwitchName(QStringLiteral("S1")));
}

TEST(ImportConversion, FreeTextsBecomeNamesAndPinNamesOfTheNearestSymbols)
{
    TImportFixture F("[System]\nTextToSymbolName=1\nTextToPinName=1\n");
    TGdrLibType* Relay = F.Type("COIL", st_Relay, {{0, 0}, {0, 10000}});
    TGdrSymbol* K = F.Place(Relay, 50000, 50000);
    TGdrSymbol* Far = F.Place(Relay, 150000, 50000);
    F.Text("k1", 53000, 55000);
    F.Text("13", 51000, 60500);
    F.Text("12", 100000, 100000);
    TextsToPinNames(*F.Page, *F.Map, true);
    TextsToSymbolNames(*F.Page, false, *F.Map, true);

    EXPECT_EQ(NameOf(*K), QStringLiteral("K1")) << "upper-cased";
    EXPECT_TRUE(NameOf(*Far).isEmpty());
    const TConnection* Pin = K->Connections()->GetItem(1);
    ASSERT_NE(Pin->PinTexts()->PinNameText(), nullptr);
    EXPECT_EQ(Pin->PinTexts()->PinNameText()->TheText(), QStringLiteral("13"));
    EXPECT_EQ(F.TextsOf(*F.Page), QStringList{QStringLiteral("12")})
        << "a number beyond every pin is no name and stays";
}

TEST(ImportConversion, VeksPinTextsBesideAnEqualsSignStay)
{
    for (const bool Veks : {true, false}) {
        TImportFixture F(Veks ? "[System]\nTextToPinName=1\nApplication=veks\n"
                              : "[System]\nTextToPinName=1\n");
        TGdrSymbol* S = F.Place(F.Type("SWITCH", st_Normal, {{0, 0}, {0, 5000}}), 50000, 50000);
        F.Text("1", 50500, 50500);
        F.Text("=", 52000, 51000);
        F.Text("0", 50500, 55500);
        TextsToPinNames(*F.Page, *F.Map, false);
        EXPECT_EQ(F.TextsOf(*F.Page).size(), Veks ? 3 : 1) << Veks;
        EXPECT_EQ(S->Connections()->GetItem(0)->PinTexts()->StringPinName(),
                  Veks ? String() : QStringLiteral("1"));
        EXPECT_EQ(S->Connections()->GetItem(1)->PinTexts()->StringPinName(),
                  Veks ? String() : QStringLiteral("0"));
    }
}

TEST(ImportConversion, TerminalPinNamesGoToEveryPin)
{
    TImportFixture F("[System]\nTextToPinName=1\n");
    TGdrSymbol* S = F.Place(F.Type("TERM", st_Terminal, {{0, 0}, {0, 5000}}), 50000, 50000);
    F.Text("7", 50500, 50500);
    TextsToPinNames(*F.Page, *F.Map, true);
    const TPinTexts* Other = S->Connections()->GetItem(1)->PinTexts();
    EXPECT_EQ(Other->StringPinName(), QStringLiteral("7"));
    ASSERT_NE(Other->PinNameText(), nullptr);
    EXPECT_FALSE(Other->PinNameText()->Visible());
    EXPECT_TRUE(F.TextsOf(*F.Page).isEmpty());
}

TEST(ImportConversion, WireNumbersNearLinesOnlyAndOneLibraryType)
{
    TImportFixture F("");
    F.Page->InsertLine(MakeLine({{0, 100000}, {200000, 100000}}));
    TGdrText* Near = F.Text("101", 50000, 102000);
    TGdrText* Also = F.Text("102", 150000, 98000);
    TGdrText* Far = F.Text("103", 50000, 125000);
    for (TGdrText* T : {Near, Also, Far})
        TextToWireNumber(F.Drawing, *F.Page, *F.Map, T);
    EXPECT_EQ(F.TextsOf(*F.Page), QStringList{QStringLiteral("103")});
    ASSERT_EQ(F.Page->Symbols()->Count(), 2);
    int WireTypes = 0;
    for (int I = 0; I < F.Drawing.LibTypes()->Count(); ++I)
        WireTypes += F.Drawing.LibTypes()->LibType(I)->LibName() == QStringLiteral("$WireNo");
    EXPECT_EQ(WireTypes, 1);
    const TGdrSymbol* W = F.Page->Symbols()->Symbol(0);
    EXPECT_EQ(W->LibType()->SymbolType1(), st_WireNumber);
    EXPECT_EQ(W->Lay(), 1);
    EXPECT_EQ(W->Position(), (T3DLongPoint{50000, 102000, 0}));
    EXPECT_EQ(NameOf(*W), QStringLiteral("101"));
}

TEST(ImportConversion, ListEntriesMatchAtTheirEndWhenExploding)
{
    TImportFixture F("[SymbolTypes]\nEXPLODE=XA\n");
    F.Place(F.Type("A", st_Normal), 20000, 20000);
    F.Place(F.Type("B", st_Normal), 60000, 20000);
    ExplodeSymbols(*F.Page, *F.Map);
    ASSERT_EQ(F.Page->Symbols()->Count(), 1);
    EXPECT_EQ(F.Page->Symbols()->Symbol(0)->LibType()->LibName(), QStringLiteral("B"));
    ASSERT_EQ(F.Page->Lines()->Count(), 1) << "A's line stands on the page";
    EXPECT_EQ(linetest::Positions(F.Page->Lines()->Line(0)),
              linetest::XY({{20000, 20000}, {20000, 25000}}));
}

TEST(ImportConversion, LinesByPointCount)
{
    TImportFixture F("");
    auto Points = [](int N) {
        auto* L = new TGdrLine(N, ls_Solid, 250, 0, 0);
        for (int I = 0; I < N; ++I)
            L->AddLinePoint({I * 1000, (I % 2) * 1000, 0});
        return L;
    };
    TGdrLine* Box = Points(30);
    Box->SetLineStyle(ls_SolidBox);
    F.Page->InsertLine(Box);
    F.Page->InsertLine(Points(25));
    TGdrLine* Kept = Points(24);
    F.Page->InsertLine(Kept);
    DeleteLinesByPointCount(F.Drawing, 0);
    EXPECT_EQ(F.Page->Lines()->Count(), 3);
    DeleteLinesByPointCount(F.Drawing, 25);
    ASSERT_EQ(F.Page->Lines()->Count(), 1);
    EXPECT_EQ(F.Page->Lines()->Line(0), Kept);
}

TEST(ImportConversion, PageTitleAndPageData)
{
    TImportFixture F("");
    TDocPage* Second = F.AddPage("2");
    for (TDocPage* P : {F.Page, Second})
        for (int I = 0; I < 3; ++I)
            P->LocalUserData()->Add(QString());
    F.Text("#PAGETITLE#Motor control", 1000, 1000);
    F.Text("#PAGEDATA2#ABC", 1000, 2000);
    F.Text("#PAGEDATA7#too far", 1000, 3000);
    F.Text("#PAGEDATA1", 1000, 4000, Second);
    F.Text("plain", 1000, 5000, Second);
    ApplyPageTitles(F.Drawing);
    ApplyPageData(F.Drawing);
    EXPECT_EQ(F.Page->Title(), QStringLiteral("Motor control"));
    EXPECT_EQ(F.Page->LocalUserData()->Strings(2), QStringLiteral("ABC"));
    EXPECT_TRUE(F.TextsOf(*F.Page).isEmpty()) << "removed whatever they set";
    EXPECT_EQ(Second->LocalUserData()->Strings(1), String()) << "no value without a second #";
    EXPECT_EQ(F.TextsOf(*Second), QStringList{QStringLiteral("plain")});
}

TEST(ImportConversion, ObjectsOutsideTheArea)
{
    TImportFixture F("[System]\nDeleteTextLeft=0\nDeleteTextRight=100000\n");
    F.Text("left", -10, 5000);
    F.Text("inside", 50000, 5000);
    F.Text("right", 100001, 5000);
    F.Text("below", 50000, -1);
    F.Page->InsertArc(new TArc({-5000, -5000, 0}, 1000, 0, 3600, 0, 0));
    DeleteObjectsOutsideArea(F.Drawing, *F.Map);
    EXPECT_EQ(F.TextsOf(*F.Page), QStringList{QStringLiteral("inside")});
    EXPECT_EQ(F.Page->Arcs()->Count(), 1) << "arcs have limits of their own";
}

TEST(ImportConversion, TheWholeImportOfABlockDrawing)
{
    struct TCase {
        TAppId App;
        const char* Lines;
        bool LineKept, Converted;
    };
    for (const TCase& C : {TCase{ap_Acad, "", true, true},
                           TCase{ap_Acad, "ElectricalLines=1\nDelDodCount=25\n", false, true},
                           TCase{ap_Korvane, "", false, false}}) {
        TImportFixture F(QByteArray("[SymbolTypes]\nRELAY=COIL\n[System]\nTextToSymbolName=1\n"
                                    "[Lines]\n") +
                         C.Lines);
        TDocPage* Drawn = F.AddPage("2");
        TGdrSymbol* K = F.Place(F.Type("COIL", st_Relay, {{0, 0}}), 50000, 50000, Drawn);
        F.Text("k1", 53000, 55000, Drawn);
        F.Text("#PAGETITLE#Motor control", 10000, 10000, Drawn);
        auto* Long = new TGdrLine(25, ls_Solid, 250, 0, 0);
        for (int I = 0; I < 25; ++I)
            Long->AddLinePoint({100000 + I * 1000, 20000 + (I % 2) * 1000, 0});
        Drawn->InsertLine(Long);
        F.Drawing.SetPageIndex(2);
        TDocPage* Page = F.Page;
        TBorrowedList<TSymbols> Akia(new TSymbols);
        ConvertImportedDrawing(F.Drawing, *F.Map, Page, C.App, *Akia, nullptr);

        ASSERT_EQ(F.Drawing.Pages()->Count(), 1) << C.App << ": the empty first page went";
        EXPECT_EQ(Page, Drawn);
        EXPECT_EQ(F.Drawing.PageIndex(), 1);
        EXPECT_EQ(Drawn->Title(), QStringLiteral("Motor control"));
        EXPECT_EQ(Drawn->Lines()->Count(), C.LineKept ? 1 : 0) << C.App << C.Lines;
        EXPECT_EQ(NameOf(*K), C.Converted ? QStringLiteral("K1") : String()) << C.App;
        EXPECT_EQ(F.TextsOf(*Drawn), C.Converted ? QStringList() : QStringList{"k1"});
    }
}

TEST(ImportConversion, EplanLayersAndTheReusedHeader)
{
    TImportFixture F("[System]\nApplication=EPLAN\n[Layer]\nHeaderLayer=FRAME\nDeleteLayer=JUNK\n"
                     "SymbolNameLayer=NAMES\nWireNoLayer=WIRENO\nElLineLayer=WIRES\n");
    auto Name = [&](Byte ALayer, const char* AName) {
        while (F.Drawing.LayNames()->Count() <= ALayer)
            F.Drawing.LayNames()->Add(String());
        F.Drawing.LayNames()->SetStrings(ALayer, QString::fromLatin1(AName));
    };
    Name(2, "FRAME");
    Name(3, "JUNK");
    Name(4, "NAMES");
    Name(5, "WIRENO");
    Name(6, "WIRES");
    auto* Frame = new TGdrLibType(QStringLiteral("A3 frame"));
    Frame->InsertLine(MakeLine({{0, 0}, {420000, 0}}));
    Frame->InsertLine(MakeLine({{0, 0}, {0, 297000}}));
    auto* Title = new TGdrText(QStringLiteral("Title"), 0, 25, 0, to_LB, 0, {1000, 1000, 0});
    Title->SetTextType(tt_FreeText);
    Frame->InsertText(Title);
    TGdrLibType* FrameType = F.Drawing.LibTypes()->InsertLibType(Frame, false);
    for (auto [A, B] : {std::pair{std::pair{0, 0}, std::pair{420000, 0}},
                        std::pair{std::pair{0, 0}, std::pair{0, 297000}}}) {
        TGdrLine* L = MakeLine({A, B});
        L->SetLay(2);
        F.Page->InsertLine(L);
    }
    F.Text("Project title", 1000, 1000)->SetLay(2);
    F.Text("rubbish", 5000, 5000)->SetLay(3);
    TGdrLine* Wire = MakeLine({{50000, 100000}, {250000, 100000}});
    Wire->SetLay(6);
    F.Page->InsertLine(Wire);
    F.Text("101", 80000, 102000)->SetLay(5);
    TGdrSymbol* M = F.Place(F.Type("MOTOR", st_Normal), 150000, 50000);
    F.Text("-M1", 153000, 52000)->SetLay(4);
    const int Types = F.Drawing.LibTypes()->Count();

    ConvertEplanPage(F.Drawing, *F.Page, *F.Map);

    ASSERT_NE(F.Page->GetPageHeaders(1), nullptr);
    EXPECT_EQ(F.Page->GetPageHeaders(1)->LibType(), FrameType) << "as many lines and texts";
    EXPECT_EQ(F.Drawing.LibTypes()->Count(), Types + 1) << "only $WireNo was added";
    EXPECT_EQ(F.Page->Lines()->Count(), 1);
    EXPECT_TRUE(Wire->Electrical());
    EXPECT_EQ(Wire->Lay(), 1);
    EXPECT_EQ(NameOf(*M), QStringLiteral("-M1"));
    EXPECT_TRUE(F.TextsOf(*F.Page).isEmpty()) << F.TextsOf(*F.Page).join('|').toStdString();
    ASSERT_EQ(F.Page->Symbols()->Count(), 2);
    EXPECT_EQ(NameOf(*F.Page->Symbols()->Symbol(1)), QStringLiteral("101"));
}

TEST(ImportConversion, AkiaLibraryTypesBecomePages)
{
    TImportFixture F("[Lines]\n");
    for (const char* Name : {"25", "10", "20", "MOTOR"})
        F.Place(F.Type(Name, st_Normal), 50000, 50000);
    F.Page->Symbols()->Symbol(0)->SymbolTexts()->SetStringName(QStringLiteral("25#K5"));
    TBorrowedList<TSymbols> Akia(new TSymbols);
    Akia->Add(F.Page->Symbols()->Symbol(0));
    TDocPage* Page = F.Page;
    ConvertImportedDrawing(F.Drawing, *F.Map, Page, ap_Akia, *Akia, nullptr);

    QStringList Numbers;
    for (int I = 0; I < F.Drawing.Pages()->Count(); ++I)
        Numbers << F.Drawing.Pages()->Page(I)->PageNumber();
    EXPECT_EQ(Numbers, (QStringList{"1", "2", "2.5"})) << "the import page went";
    EXPECT_EQ(Page, F.Drawing.Pages()->Page(0));
    EXPECT_EQ(F.Drawing.PageIndex(), 1);
    const TDocPage* Last = F.Drawing.Pages()->Page(2);
    ASSERT_EQ(Last->Lines()->Count(), 1) << "the type's objects";
    ASSERT_EQ(Last->Symbols()->Count(), 1) << "the symbol of its prefix";
    EXPECT_EQ(NameOf(*Last->Symbols()->Symbol(0)), QStringLiteral("K5"));
}

TEST(ImportConversion, ElprocadLayersBecomePages)
{
    for (const bool OnePage : {false, true}) {
        TImportFixture F(OnePage ? "[System]\nOneFileOnePage=1\n" : "[System]\n");
        while (F.Drawing.LayNames()->Count() < 6)
            F.Drawing.LayNames()->Add(String());
        F.Drawing.LayNames()->SetStrings(2, QStringLiteral("1"));
        F.Drawing.LayNames()->SetStrings(5, QStringLiteral("3"));
        TGdrLine* One = MakeLine({{0, 0}, {10000, 0}});
        One->SetLay(2);
        F.Page->InsertLine(One);
        F.Text("on three", 1000, 1000)->SetLay(5);
        TDocPage* Page = F.Page;
        TBorrowedList<TSymbols> Akia(new TSymbols);
        if (OnePage) {
            ConvertImportedDrawing(F.Drawing, *F.Map, Page, ap_Elprocad, *Akia, nullptr);
            ASSERT_EQ(F.Drawing.Pages()->Count(), 1);
            EXPECT_EQ(F.TextsOf(*Page), QStringList{"on three"});
            EXPECT_EQ(Page->Lines()->Count(), 1);
            continue;
        }
        SplitLayersIntoPages(F.Drawing, *F.Page);
        ASSERT_EQ(F.Drawing.Pages()->Count(), 4);
        TDocPage* Three = F.Drawing.Pages()->Page(3);
        EXPECT_EQ(Three->PageNumber(), QStringLiteral("3"));
        EXPECT_EQ(F.TextsOf(*Three), QStringList{"on three"});
        EXPECT_EQ(Three->Texts()->Items(0)->Lay(), 1);
        EXPECT_EQ(F.Drawing.Pages()->Page(1)->Lines()->Count(), 1);
        EXPECT_TRUE(F.Drawing.LayControl.LaysModes[5] & 0x80);
        EXPECT_TRUE(F.Page->Empty());
        // The rest of the conversion: the empty pages go, the first one too.
        ConvertImportedDrawing(F.Drawing, *F.Map, Page, ap_Elprocad, *Akia, nullptr);
        QStringList Numbers;
        for (int I = 0; I < F.Drawing.Pages()->Count(); ++I)
            Numbers << F.Drawing.Pages()->Page(I)->PageNumber();
        EXPECT_EQ(Numbers, (QStringList{"1", "3"}));
    }
}

TEST(ImportConversion, NamesHiddenSplitAndSymbolsBelowTheReferenceRow)
{
    TImportFixture F("[System]\nPinNameInSymbolName=1\n[TextTypes]\nSetNameInvisible=XTERM\n"
                     "[SymbolTypes]\nDELETEBELOWREFPOS=LOGO\n");
    TGdrSymbol* Term = F.Place(F.Type("TERM", st_Terminal, {{0, 0}, {0, 5000}}), 50000, 80000);
    Term->SymbolTexts()->SetStringName(QStringLiteral("X1:4"));
    F.Page->PageReference()->XRef()->SetRefPosition(30000);
    F.Place(F.Type("LOGO", st_Normal), 10000, 20000);
    TGdrSymbol* High =
        F.Place(F.Drawing.LibTypes()->FindType("LOGO", 0, false, false), 10000, 40000);
    DeleteSymbolsBelowRefPos(F.Drawing, *F.Map);
    HideSymbolNames(F.Drawing, *F.Map);
    SplitPinNamesFromSymbolNames(F.Drawing, *F.Map);
    ASSERT_EQ(F.Page->Symbols()->Count(), 2);
    EXPECT_EQ(F.Page->Symbols()->Symbol(1), High);
    EXPECT_EQ(NameOf(*Term), QStringLiteral("X1"));
    EXPECT_FALSE(Term->SymbolTexts()->NameText()->Visible()) << "TERM ends the entry XTERM";
    for (int K = 0; K < 2; ++K)
        EXPECT_EQ(Term->Connections()->GetItem(K)->PinTexts()->StringPinName(),
                  QStringLiteral("4"));
}

TEST(ImportConversion, PageStepsOfTheLayerSources)
{
    TImportFixture F("[Symbols]\nRemoveSBRefSymbols=1\nWireNoCheck=1\n[TextTypes]\n"
                     "DeleteFirstWireNoChar=1\nFirstWireNoChar=W\n");
    TGdrLine* Wire = MakeLine({{50000, 40000}, {50000, 90000}});
    Wire->SetLay(1);
    F.Page->InsertLine(Wire);
    F.Place(F.Type("COIL", st_Relay), 60000, 60000);
    TGdrSymbol* Below = F.Place(F.Type("SIDE", st_Normal), 60000, 30000);
    (void)Below;
    F.Text("hidden", 1000, 1000)->SetVisible(false);
    F.Text("shown", 1000, 2000);
    auto* WireNo = new TGdrLibType(QStringLiteral("$WireNo"));
    WireNo->SetSymbolType1(st_WireNumber);
    TGdrSymbol* W = F.Place(F.Drawing.LibTypes()->InsertLibType(WireNo, false), 50000, 60000);
    W->SymbolTexts()->SetStringName(QStringLiteral("W17"));
    DeleteInvisibleTexts(*F.Page);
    RemoveRelaySideSymbols(*F.Page, *F.Map);
    CheckWireNumbers(*F.Page, *F.Map);
    EXPECT_EQ(F.TextsOf(*F.Page), QStringList{"shown"});
    EXPECT_EQ(F.Page->Symbols()->Count(), 2) << "the symbol below every line went";
    EXPECT_EQ(W->Direction(), 900) << "on a vertical wire";
    EXPECT_EQ(NameOf(*W), QStringLiteral("17"));
}

TEST(ImportConversion, DogsLibraryTypesOnPagesOfTheirOwn)
{
    TImportFixture F("[System]\nApplication=Dogs\n");
    F.Type("Plan A", st_Normal);
    F.Type("Plan B", st_Normal);
    TDocPage* Page = F.Page;
    TBorrowedList<TSymbols> Akia(new TSymbols);
    ConvertImportedDrawing(F.Drawing, *F.Map, Page, ap_Acad, *Akia, nullptr);
    QStringList Numbers;
    for (int I = 0; I < F.Drawing.Pages()->Count(); ++I) {
        Numbers << F.Drawing.Pages()->Page(I)->PageNumber();
        EXPECT_EQ(F.Drawing.Pages()->Page(I)->Lines()->Count(), 1);
    }
    EXPECT_EQ(Numbers, (QStringList{"Plan A", "Plan B"})) << "the empty import page went";
}

TEST(ImportConversion, VeksSignalTexts)
{
    struct TCase {
        const char* Text;
        bool Signal, Prefixed;
    };
    for (const TCase& C : std::initializer_list<TCase>{{"+24V", true, true},
                                                       {"N", true, true},
                                                       {"2C", true, false},
                                                       {"2A", false, false},
                                                       {" ", false, false},
                                                       {"X1", false, false}}) {
        bool Prefixed = !C.Prefixed;
        EXPECT_EQ(IsSignalText(QString::fromLatin1(C.Text), Prefixed), C.Signal) << C.Text;
        EXPECT_EQ(Prefixed, C.Prefixed) << C.Text;
    }
    TImportFixture F("[System]\nApplication=VEKS\nPlaceSignals=1\n");
    TGdrSymbol* Signal = F.Place(F.Type("SIG", st_Signal), 50000, 50000);
    Signal->SymbolTexts()->SetStringName(QStringLiteral("1"));
    F.Text("+L1", 50500, 50500);
    F.Text("2C", 52000, 49000);
    ConvertVeksPage(F.Drawing, *F.Page, *F.Map);
    EXPECT_EQ(NameOf(*Signal), QStringLiteral("+L11 2C"))
        << "a prefix goes in front, a 2..C text after a blank";
    EXPECT_TRUE(F.TextsOf(*F.Page).isEmpty());
}

namespace {

QStringList LibNamesOf(const TDocPage& APage)
{
    QStringList R;
    for (int I = 0; APage.Symbols() && I < APage.Symbols()->Count(); ++I)
        R << APage.Symbols()->Symbol(I)->LibType()->LibName();
    R.sort();
    return R;
}

} // namespace

TEST(ImportConversion, VeksCirclesBecomeDotsTerminalsAndCableCircles)
{
    TImportFixture F("[System]\nApplication=VEKS\nCirclesToTerminals=1\n"
                     "[SymbolTypes]\nDELETEAFTER=DOT;\n");
    for (const char* Name : {"Circle1mm", "Circle1mmFilled", "Circle1mmHalfFilled", "Circle075mm"})
        F.Type(Name, st_Normal);
    // No "KabelCirkel" in the drawing or the symbol folder: nothing placed, the arc still goes.
    F.Place(F.Type("DOT", st_Normal), 10000, 10000);
    TGdrSymbol* Terminal = F.Place(F.Type("X", st_Terminal), 80000, 10000);
    auto Arc = [&](Integer X, Integer Y, Integer R) {
        F.Page->InsertArc(new TArc({X, Y, 0}, R, 0, 3600, 0, 0));
    };
    Arc(10000, 10000, 1000); // alone on a listed symbol
    Arc(30000, 10000, 1000); // alone, nothing there
    Arc(50000, 10000, 1000); // two on one centre
    Arc(50000, 10000, 1000);
    Arc(60000, 10000, 750);
    Arc(70000, 10000, 750); // shares its centre: stays
    Arc(70000, 10000, 400);
    Arc(90000, 10000, 3500);
    Arc(80000, 10000, 400); // on the terminal
    ConvertVeksPage(F.Drawing, *F.Page, *F.Map);

    std::vector<std::pair<Integer, Integer>> Left;
    for (int I = 0; I < F.Page->Arcs()->Count(); ++I)
        Left.emplace_back(F.Page->Arcs()->Arc(I)->X, F.Page->Arcs()->Arc(I)->Radius());
    std::sort(Left.begin(), Left.end());
    EXPECT_EQ(Left, (std::vector<std::pair<Integer, Integer>>{{70000, 400}, {70000, 750}}));
    std::map<Integer, QStringList> At;
    for (int I = 0; I < F.Page->Symbols()->Count(); ++I) {
        const TGdrSymbol* S = F.Page->Symbols()->Symbol(I);
        At[S->X] << S->LibType()->LibName();
    }
    EXPECT_EQ(At[10000], QStringList{"Circle1mmFilled"}) << "the listed symbol went";
    EXPECT_EQ(At[30000], QStringList{"Circle1mm"});
    // The second circle, alone once the first went, lies on the half-filled dot just placed.
    EXPECT_EQ(At[50000], (QStringList{"Circle1mmHalfFilled", "Circle1mmFilled"}));
    EXPECT_EQ(At[60000], QStringList{"Circle075mm"});
    EXPECT_EQ(At[80000], QStringList{"X"});
    EXPECT_EQ(At.count(90000), 0u);
    EXPECT_EQ(F.Page->Symbols()->IndexOf(Terminal) >= 0, true);
}

TEST(ImportConversion, VeksSignalsAtOpenLineEndsOutsideTheReferenceRow)
{
    TImportFixture F("[System]\nApplication=VEKS\nPlaceSignals=1\n");
    TBasePageRef& Ref = *F.Page->PageReference()->XRef();
    Ref.SetPosition({20000, 50000}); // the row: signals go above it
    Ref.SetSpacing(10000);
    Ref.SetNumber(11); // columns 20000 .. 120000
    F.Map->RefPosFound = true;
    F.Page->InsertLine(MakeLine({{20000, 100000}, {60000, 100000}})); // start at Left
    F.Page->InsertLine(MakeLine({{70000, 90000}, {130000, 90000}}));  // end beyond Right
    F.Page->InsertLine(MakeLine({{50000, 80000}, {90000, 80000}}));   // both inside
    F.Page->InsertLine(MakeLine({{10000, 40000}, {15000, 40000}}));   // below the row
    // Without the library type nothing is placed.
    PlaceSignalsAtLineEnds(F.Drawing, *F.Page, *F.Map);
    EXPECT_TRUE(LibNamesOf(*F.Page).isEmpty());

    F.Type("Kvn-Signal", st_Signal);
    PlaceSignalsAtLineEnds(F.Drawing, *F.Page, *F.Map);
    std::map<std::pair<Integer, Integer>, bool> Placed; // position -> mirrored
    for (int I = 0; I < F.Page->Symbols()->Count(); ++I) {
        const TGdrSymbol* S = F.Page->Symbols()->Symbol(I);
        EXPECT_TRUE(NameOf(*S).isEmpty());
        Placed[{S->X, S->Y}] = S->VMirrored() || S->HMirrored();
    }
    EXPECT_EQ(Placed, (std::map<std::pair<Integer, Integer>, bool>{{{20000, 100000}, false},
                                                                   {{130000, 90000}, true}}));

    F.Map->RefPosFound = false;
    const int Before = F.Page->Symbols()->Count();
    PlaceSignalsAtLineEnds(F.Drawing, *F.Page, *F.Map);
    EXPECT_EQ(F.Page->Symbols()->Count(), Before) << "no reference row, no signals";
}

TEST(ImportConversion, VeksUnnamedSignalsInheritTheNameOfTheirRow)
{
    TImportFixture F("[System]\nApplication=VEKS\n");
    TGdrLibType* Sig = F.Type("SIG", st_Signal);
    TGdrSymbol* Named = F.Place(Sig, 10000, 50000);
    Named->SymbolTexts()->SetNameText(
        new TGdrText(QStringLiteral("+24V"), 0, 25, 0, to_LB, 0, {10000, 52000, 0}));
    TGdrSymbol* Unnamed = F.Place(Sig, 90000, 50000);
    Unnamed->SymbolTexts()->SetNameText(
        new TGdrText(QString(), 0, 25, 0, to_RB, 0, {91000, 53000, 0}));
    TGdrSymbol* OtherRow = F.Place(Sig, 90000, 40000);
    InheritSignalNames(*F.Page->Symbols());
    EXPECT_EQ(NameOf(*Unnamed), QStringLiteral("+24V"));
    ASSERT_NE(Unnamed->SymbolTexts()->NameText(), nullptr);
    EXPECT_EQ(Unnamed->SymbolTexts()->NameText()->Position(), (T3DLongPoint{91000, 53000, 0}));
    EXPECT_EQ(Unnamed->SymbolTexts()->NameText()->Origin(), to_RB);
    EXPECT_TRUE(NameOf(*OtherRow).trimmed().isEmpty());
}

TEST(ImportConversion, VeksSwitchSignalsBecomeFilledCirclesAndListedSymbolsGo)
{
    TImportFixture F("[System]\nApplication=VEKS\n[SymbolTypes]\nDELETEAFTER=SW;\n");
    F.Type("Circle1mmFilled-Line", st_Normal);
    TGdrLibType* Sw = F.Type("SW", st_Normal);
    TGdrSymbol* Plus = F.Place(Sw, 50000, 50000);
    Plus->SymbolTexts()->SetStringName(QStringLiteral("+S1"));
    TGdrSymbol* Minus = F.Place(Sw, 100000, 50000);
    Minus->SymbolTexts()->SetStringName(QStringLiteral("-S1"));
    F.Place(Sw, 150000, 50000)->SymbolTexts()->SetStringName(QStringLiteral("K1"));
    for (TGdrLine* L : {MakeLine({{49000, 49000}, {46000, 46000}}),    // slanted at +S1
                        MakeLine({{99000, 49000}, {99000, 40000}})}) { // upright at -S1
        L->SetLay(1);
        F.Page->InsertLine(L);
    }
    ReplaceSwitchSignals(F.Drawing, *F.Page, *F.Map);
    RemoveDeleteAfterSymbols(*F.Page->Symbols(), *F.Map);

    std::map<Integer, String> Circles;
    for (int I = 0; I < F.Page->Symbols()->Count(); ++I) {
        const TGdrSymbol* S = F.Page->Symbols()->Symbol(I);
        EXPECT_EQ(S->LibType()->LibName(), QStringLiteral("Circle1mmFilled-Line"));
        Circles[S->X] = NameOf(*S);
    }
    EXPECT_EQ(Circles, (std::map<Integer, String>{{50000, "+S1"}, {100000, "-S1"}}))
        << "the listed K1 went without a circle";
    ASSERT_EQ(F.Page->Lines()->Count(), 1) << "only the slanted stroke went";
    EXPECT_EQ(F.Page->Lines()->Line(0)->Point(0)->X, 99000);
}

TEST(ImportConversion, ForcedPaperSizes)
{
    struct TCase {
        Integer Size;
        const char* Name;
        bool Upright;
    };
    for (const TCase& C : std::initializer_list<TCase>{{0, "A0|ISOA", false},
                                                       {3, "A3|ISOA", false},
                                                       {5, "A4v|ISOA", true},
                                                       {-1, "A3|ISOT", false},
                                                       {6, "A3|ISOT", false}}) {
        TImportFixture F("");
        PageDimensionsTables().Clear();
        F.Settings.Folder.Write(
            QStringLiteral("ISOA.PDT"),
            "[PaperSizes]\nSize0=A0,1189000,841000,-25000,-10000,-10000,-10000\n"
            "Size1=A3,420000,297000,-25000,-10000,-10000,-10000\n"
            "Size2=A4,297000,210000,-25000,-10000,-10000,-10000\n");
        F.AddPage("2");
        ForcePagePaperSize(F.Drawing, C.Size);
        for (int I = 0; I < F.Drawing.Pages()->Count(); ++I) {
            const TDocPage& P = *F.Drawing.Pages()->Page(I);
            EXPECT_EQ(P.SizeName(), QString::fromLatin1(C.Name)) << C.Size;
            EXPECT_EQ(P.Vertical(), C.Upright) << C.Size;
        }
        if (C.Size == 5) {
            const TDocPage& P = *F.Page;
            EXPECT_LT(P.DisplayWidth(), P.DisplayHeight()) << "A4 upright";
            EXPECT_EQ(std::min(P.DisplayWidth(), P.DisplayHeight()), 210000);
        }
        PageDimensionsTables().Clear();
    }
}

TEST(ImportConversion, OffsetGraphicsKeepMirroredAndPlainSymbolsWhereTheyWereDrawn)
{
    TImportFixture F("[System]\nOffsetGraphics=Other#x5y5;Relay#x100y-200;\n");
    TGdrLibType* Type = F.Type("Relay", st_Relay, {{0, 5000}});
    TGdrLibType* Signal = F.Type("Sig", st_Signal);
    TGdrSymbol* Plain = F.Place(Type, 10000, 10000);
    TGdrSymbol* Mirrored = F.Place(Type, 30000, 10000);
    Mirrored->SetVMirrored(true);
    Mirrored->SetHMirrored(true);
    TGdrSymbol* Unlisted = F.Place(Signal, 50000, 10000);
    Plain->SymbolTexts()->SetNameText(
        new TNameText(ot_Symbol, QStringLiteral("K1"), 0, 25, 0, to_LB, 0, {12000, 11000, 0}));
    const T3DLongPoint NameAt = Plain->SymbolTexts()->NameText()->Position();
    const T3DLongPoint PinAt = Plain->Connections()->GetItem(0)->Position();
    // Where the library type's first line point lands on the page.
    auto Drawn = [&](const TGdrSymbol& S) {
        const T3DLongPoint L = S.LibType()->Lines()->Line(0)->Point(0)->Position();
        return T3DLongPoint{S.X + (S.VMirrored() ? -L.X : L.X), S.Y + (S.HMirrored() ? -L.Y : L.Y),
                            0};
    };
    const T3DLongPoint PlainDrawn = Drawn(*Plain), MirroredDrawn = Drawn(*Mirrored);
    OffsetLibTypeGraphics(F.Drawing, *F.Map);
    EXPECT_EQ(Type->Lines()->Line(0)->Point(0)->Position(), (T3DLongPoint{100, -200, 0}));
    EXPECT_EQ(Plain->Position(), (T3DLongPoint{9900, 10200, 0}));
    EXPECT_EQ(Mirrored->Position(), (T3DLongPoint{30100, 9800, 0}));
    EXPECT_EQ(Drawn(*Plain), PlainDrawn);
    EXPECT_EQ(Drawn(*Mirrored), MirroredDrawn);
    EXPECT_EQ(Plain->SymbolTexts()->NameText()->Position(), NameAt) << "texts stay";
    EXPECT_EQ(Plain->Connections()->GetItem(0)->Position(), PinAt) << "pins stay";
    EXPECT_EQ(Unlisted->Position(), (T3DLongPoint{50000, 10000, 0}));
    EXPECT_EQ(Unlisted->SymbolType1(), st_Signal);
}

TEST(ImportConversion, TerminalPinsGetInputOrOutputStatus)
{
    modeltest::TEnglishTexts English;
    TStringList Rules;
    for (const char* L : {"main input", "main output", "ext TERM"})
        Rules.Add(QString::fromLatin1(L));
    SetLoadedPinRules(ParsePinRules(Rules).Rules);
    Byte Input = 0, Output = 0;
    bool Failed = false;
    ParseConnectionStatusIndex(QStringLiteral("input.TERM"), Input, Failed);
    ParseConnectionStatusIndex(QStringLiteral("output.TERM"), Output, Failed);
    ASSERT_FALSE(Failed);

    auto Run = [&](const char* AMap, auto&& AConvert) {
        TImportFixture F(AMap);
        TGdrSymbol* Long = F.Place(F.Type("TerminalX", st_Terminal, {{0, 0}, {0, 5000}}), 0, 0);
        TGdrSymbol* Short = F.Place(F.Type("Term", st_Terminal, {{0, 0}}), 20000, 0);
        TGdrSymbol* Relay = F.Place(F.Type("RelayTypeK", st_Relay, {{0, 0}}), 40000, 0);
        // A dashed line runs through the long terminal's upper pin.
        F.Page->InsertLine(MakeLine({{0, 2000}, {0, 9000}}, ls_Dash));
        AConvert(F);
        return std::vector<Byte>{Long->Connections()->GetItem(0)->IOStatusIndex(),
                                 Long->Connections()->GetItem(1)->IOStatusIndex(),
                                 Short->Connections()->GetItem(0)->IOStatusIndex(),
                                 Relay->Connections()->GetItem(0)->IOStatusIndex()};
    };
    EXPECT_EQ(Run("", [](TImportFixture& F) { SetTerminalIOStatus(F.Drawing); }),
              (std::vector<Byte>{Input, Output, 0, 0}))
        << "only names longer than 7";
    EXPECT_EQ(Run("[Lines]\nExternalLines=1\n",
                  [](TImportFixture& F) { F.Map->CheckTerminalIos(F.Drawing); }),
              (std::vector<Byte>{Input, Output, Input, 0}));
    EXPECT_EQ(Run("", [](TImportFixture& F) { F.Map->CheckTerminalIos(F.Drawing); }),
              (std::vector<Byte>{0, 0, 0, 0}))
        << "without ExternalLines";
    SetLoadedPinRules(nullptr);
}

TEST(ImportConversion, PagesTakeTheMostUsedDesignation)
{
    TImportFixture F("");
    TReferenceIDs& Ids = *F.Drawing.ReferenceIDs();
    TReferenceID* F1 = Ids.AddID(asFunction, QStringLiteral("F1"), String());
    TReferenceID* F2 = Ids.AddID(asFunction, QStringLiteral("F2"), String());
    TReferenceID* L1 = Ids.AddID(asLocation, QStringLiteral("L1"), String());
    TReferenceID* P1 = Ids.AddID(asProduct, QStringLiteral("P1"), String());
    TDocPage* Second = F.AddPage("2");
    TDocPage* Third = F.AddPage("3"); // no designated symbols: stays without
    TGdrLibType* Type = F.Type("K", st_Relay);
    auto Designated = [&](TDocPage* APage, TReferenceID* AFunction) {
        TGdrSymbol* S = F.Place(Type, 10000, 10000, APage);
        auto* Name =
            new TNameText(ot_Symbol, QStringLiteral("-K1"), 0, 25, 0, to_LB, 0, {12000, 11000, 0});
        S->SymbolTexts()->SetNameText(Name);
        TRefIDRec Rec;
        Rec.SetAspect(asFunction, AFunction);
        Rec.SetAspect(asLocation, L1);
        Rec.SetAspect(asProduct, P1);
        Name->SetReferenceID(Rec, false);
    };
    Designated(F.Page, F1);
    Designated(F.Page, F2);
    Designated(F.Page, F2);
    Designated(Second, F1);
    F.Text("x", 0, 0, Third);
    AssignPageReferenceIDs(F.Drawing);
    auto FunctionOf = [](const TDocPage& P) -> const TReferenceID* {
        TRefIDRec Rec;
        if (TObjectRefID::IsEmptyOrNil(P.ReferenceID()))
            return nullptr;
        P.ReferenceID()->AssignTo(Rec);
        return Rec.GetAspect(asFunction);
    };
    EXPECT_EQ(FunctionOf(*F.Page), F2);
    EXPECT_EQ(FunctionOf(*Second), F1);
    EXPECT_EQ(FunctionOf(*Third), nullptr);
}

TEST(ImportConversion, ElprocadDesignationTextBecomesThePageDesignation)
{
    modeltest::TEnglishTexts English;
    TImportFixture F("[TextTypes]\nFreeTextToRefId==+\n");
    F.Text("=F1+L1", 300000, 20000);
    F.Text("=F2", 300000, 10000); // no second character after the first: stays a text
    F.Text("K1", 10000, 10000);
    TGdrLibType* Type = F.Type("K", st_Relay);
    TGdrSymbol* Dash = F.Place(Type, 10000, 50000);
    Dash->SymbolTexts()->SetNameText(
        new TNameText(ot_Symbol, QStringLiteral("-K1"), 0, 25, 0, to_LB, 0, {12000, 51000, 0}));
    TGdrSymbol* Plain = F.Place(Type, 30000, 50000);
    Plain->SymbolTexts()->SetNameText(
        new TNameText(ot_Symbol, QStringLiteral("K2"), 0, 25, 0, to_LB, 0, {32000, 51000, 0}));
    ConvertElprocadPage(F.Drawing, *F.Page, *F.Map);

    EXPECT_EQ(F.TextsOf(*F.Page), (QStringList{"=F2", "K1"}));
    ASSERT_FALSE(TObjectRefID::IsEmptyOrNil(F.Page->ReferenceID()));
    TRefIDRec Rec;
    F.Page->ReferenceID()->AssignTo(Rec);
    EXPECT_EQ(Rec.GetStringID(asFunction), QStringLiteral("=F1"));
    EXPECT_EQ(Rec.GetStringID(asLocation), QStringLiteral("+L1"));
    ASSERT_NE(F.Page->DataFields(), nullptr);
    ASSERT_EQ(F.Page->DataFields()->Count(), 1);
    const TDataField* Field = F.Page->DataFields()->GetItem(0);
    EXPECT_EQ(Field->DataNo(), 35);
    EXPECT_EQ(Field->TheText(), QStringLiteral("Page designation"));
    EXPECT_EQ(Field->Position(), (T3DLongPoint{300000, 20000, 0}));
    EXPECT_EQ(Field->Lay(), 1);

    const auto* DashName = dynamic_cast<const TNameText*>(Dash->SymbolTexts()->NameText());
    const auto* PlainName = dynamic_cast<const TNameText*>(Plain->SymbolTexts()->NameText());
    ASSERT_TRUE(DashName && PlainName);
    EXPECT_FALSE(TObjectRefID::IsEmptyOrNil(DashName->ReferenceID())) << "a '-' name takes it";
    EXPECT_TRUE(TObjectRefID::IsEmptyOrNil(PlainName->ReferenceID()));
}
