#include "PinTestSupport.h"

#include "model/Line.h"
#include "model/Lines.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;
using namespace pintest;

TEST(Connections, AlfaSortInNaturalOrderPinsWithoutTextsFirst)
{
    TTestSymbol S(st_Normal);
    S.AddPin({}, "10");
    S.AddPin({}, "9");
    S.AddPin({});
    S.AddPin({}, "1A");
    S.Pins.SetOnSort(TObjectList::SortX);
    S.Pins.AlfaSort();
    EXPECT_EQ(PinNames(&S.Pins), (QStringList{"-", "1A", "9", "10"}));
    EXPECT_TRUE(bool(S.Pins.OnSort())); // the list's own method is back

    EXPECT_EQ(ComparePinTexts(tt_PinName, S.Pins[2], S.Pins[3]), -1);
    EXPECT_EQ(ComparePinTexts(tt_PinName, S.Pins[3], S.Pins[2]), 1);
    EXPECT_EQ(ComparePinTexts(tt_PinName, S.Pins[2], S.Pins[2]), 0);
    EXPECT_EQ(ComparePinTexts(tt_PinName, S.Pins[0], S.Pins[0]), 0);
    EXPECT_TRUE(SamePinText(tt_PinName, S.Pins[0], S.Pins[0]));
    EXPECT_FALSE(SamePinText(tt_PinName, S.Pins[0], S.Pins[1]));
    EXPECT_FALSE(SamePinText(tt_PinName, S.Pins[1], S.Pins[2]));
}

TEST(Connections, PositionSorts)
{
    TTestSymbol S(st_Normal);
    S.AddPin({0, 10, 0}, "a");
    S.AddPin({0, 20, 0}, "b");
    S.AddPin({-5, 0, 0}, "c");
    S.AddPin({0, 10, -1}, "d");
    S.Pins.LBPosSort();
    EXPECT_EQ(PinNames(&S.Pins), (QStringList{"c", "d", "a", "b"}));
    S.Pins.LTPosSort();
    EXPECT_EQ(PinNames(&S.Pins), (QStringList{"c", "b", "d", "a"}));
}

TEST(Connections, Doubles)
{
    TTestSymbol S(st_Normal);
    S.AddPin({1, 1, 0}, "A");
    S.AddPin({1, 1, 0}, "B");
    TConnection* C = S.AddPin({1, 1, 0}, "C");
    S.AddPin({2, 1, 0}, "D");
    TBorrowedList<TConnections> D(S.Pins.GetDoubles());
    EXPECT_EQ(PinNames(D.get()), (QStringList{"B", "C"}));
    C->SetLay(2);
    D.reset(S.Pins.GetDoubles());
    EXPECT_EQ(PinNames(D.get()), QStringList{"B"});
    TTestSymbol Single(st_Normal);
    Single.AddPin({}, "A");
    EXPECT_EQ(Single.Pins.GetDoubles(), nullptr);
}

TEST(Connections, PinRowMask)
{
    struct Case {
        QStringList Names;
        const char* Mask;
        Integer Len;
    };
    const Case Cases[] = {
        {{"1", "X??", "Y*"}, "?##", 2},
        {{"X*", "X??"}, "?\u00A4", 20},
        {{"A?B?"}, "?#?#", 2},
        {{"1", "2"}, "", -1}, // no wildcard: the length stays
    };
    for (const Case& K : Cases) {
        TTestSymbol S(st_Normal);
        S.AddPin({}); // without pin texts: passed over
        for (const QString& N : K.Names)
            S.AddPin({}, N);
        String Mask = "old";
        Integer Len = -1;
        S.Pins.GetPinRowMask(Mask, Len);
        EXPECT_EQ(Mask, QString::fromUtf8(K.Mask)) << qPrintable(K.Names.join(','));
        EXPECT_EQ(Len, K.Len) << qPrintable(K.Names.join(','));
    }
}

TEST(Connections, PinTextListsGoOutAndComeBack)
{
    TTestSymbol S(st_Normal);
    S.AddPin({}, "1");
    S.AddPin({});
    TConnection* Two = S.AddPin({}, "2");
    Two->PinTexts()->SetPinFunction("F2");
    Two->PinTexts()->PinNameText()->SetInvisible(true);
    TNameStringList* L = nullptr;
    S.Pins.GetPinTextList(L, &S);
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->Count(), 8);
    EXPECT_EQ(L->Strings(4), "2");
    EXPECT_EQ(L->Objects(4), Two);
    EXPECT_EQ(L->Strings(5), "F2");
    EXPECT_EQ(L->Objects(5), &S);
    EXPECT_EQ(L->Objects(6), nullptr);
    delete L;

    // Four entries a pin; the index starts again at 0 once the list is used up.
    TStringList In;
    for (const char* T : {"n", "f", "l", "d"})
        In.Add(T);
    S.Pins.SetPinTextList(&In);
    EXPECT_EQ(PinNames(&S.Pins), (QStringList{"n", "-", "n"}));
    EXPECT_EQ(Two->PinTexts()->PinDescription(), "d");
    EXPECT_FALSE(Two->PinTexts()->PinNameText()->Invisible());

    // A list that runs out inside a pin's four: the pins before keep their new texts.
    TStringList Short;
    for (const char* T : {"a", "b", "c", "d", "e", "f"})
        Short.Add(T);
    EXPECT_THROW(S.Pins.SetPinTextList(&Short), EStringListError);
    EXPECT_EQ(PinNames(&S.Pins), (QStringList{"a", "-", "n"}));

    S.Pins.GetMaskList(L);
    EXPECT_EQ(L->Count(), 3);
    EXPECT_EQ(L->Strings(1), "");
    delete L;
}

TEST(Connections, TypedAccessAndEmptyLists)
{
    TConnections L;
    EXPECT_EQ(L.First(), nullptr);
    EXPECT_EQ(L.Last(), nullptr);
    EXPECT_THROW(L.GetItem(0), EListError);
    auto* Foreign = new TStatusPoint({}, 0);
    L.Add(Foreign);
    EXPECT_THROW(L.GetItem(0), EInvalidCast);
    L.Dispose(Foreign);
    // With the entry gone the list answers its pins again.
    auto* Pin = new TConnection({}, 0);
    L.Add(Pin);
    EXPECT_EQ(L.GetItem(0), Pin);

    TTestSymbol S(st_Normal);
    TConnection* A = S.AddPin({}, "A");
    S.AddPin({}, "B")->SetLay(3);
    EXPECT_EQ(S.Pins.First(), A);
    EXPECT_EQ(A->Symbol(), &S);
    std::unique_ptr<TConnections> Copy(S.Pins.Copy());
    EXPECT_EQ(PinNames(Copy.get()), (QStringList{"A", "B"}));
    EXPECT_NE(Copy->First(), A);
    S.Pins.RemoveLay(3);
    EXPECT_EQ(PinNames(&S.Pins), QStringList{"A"});
    S.Pins.SetElectrical(true);
    EXPECT_TRUE(A->Electrical());
    S.Pins.SetDirection(-900);
    EXPECT_EQ(A->Direction(), 2700);
}

TEST(Connections, FindingPinsAndTheirTexts)
{
    StrokeFont();
    TTestSettings Settings;
    TTestSymbol S(st_Normal);
    TConnection* A = S.AddPin({0, 0, 0}, "A");
    TConnection* B = S.AddPin({5000, 0, 0}, "B");
    B->PinTexts()->SetPinLabel("LBL");
    B->PinTexts()->PinLabelText()->SetPosition({9000, 9000, 0});
    TSnap Snap;
    Snap.Snap = 100;

    Integer FindLay = 0;
    EXPECT_EQ(S.Pins.PosFindConnection({5050, 40, 0}, false, false, 0, Snap, FindLay), B);
    EXPECT_EQ(S.Pins.PointFindConnection({5000, 0, 0}), B);
    EXPECT_EQ(S.Pins.PointFindConnection({5000, 0, 1}), nullptr);
    // The abort answer ends the search at the first pin that is not hit.
    int Asked = 0;
    EXPECT_EQ(S.Pins.PosFindConnection({5050, 40, 0}, false, false, 0, Snap, FindLay,
                                       [&] { return ++Asked > 0; }),
              nullptr);
    EXPECT_EQ(Asked, 1);
    B->SetInvisible(true);
    EXPECT_EQ(S.Pins.PosFindConnection({5050, 40, 0}, false, false, 0, Snap, FindLay), nullptr);
    B->SetInvisible(false);

    // The label of the pin under the cursor, though the cursor is not on the label.
    TMainObject* Ref = nullptr;
    TTexts* Owner = nullptr;
    FindLay = 0;
    EXPECT_EQ(S.Pins.PosFindPinTextType(tt_PinLabel, false, {5020, 0, 0}, false, false, 0, Snap,
                                        FindLay, Ref, Owner),
              B->PinTexts()->PinLabelText());
    EXPECT_EQ(Ref, B);
    EXPECT_EQ(Owner, B->PinTexts());
    EXPECT_EQ(S.Pins.PosFindPinTextType(tt_SymbolName, false, {5020, 0, 0}, false, false, 0, Snap,
                                        FindLay, Ref, Owner),
              nullptr);
    // A hit on the label text itself.
    EXPECT_EQ(S.Pins.PosFindPinText({9000, 9000, 0}, false, 0, Snap, Ref, Owner),
              B->PinTexts()->PinLabelText());
    EXPECT_EQ(Ref, B);

    EXPECT_EQ(S.Pins.TextPointerFindConnection(tt_PinLabel, B->PinTexts()->PinLabelText()), B);
    EXPECT_EQ(S.Pins.TextPointerFindConnection(tt_PinName, B->PinTexts()->PinLabelText()), nullptr);
    A->ActivateReference(true);
    EXPECT_EQ(S.Pins.TextPointerFindConnection(tt_SingleRef, A->Reference()->RefTextObject()), A);
    EXPECT_EQ(S.Pins.ReferenceCount(), 1);
    EXPECT_TRUE(S.Pins.HasReference());

    Integer Index = 0;
    EXPECT_EQ(S.Pins.TextFindNextConnection(Index, true, tt_PinName, "B"), B);
    EXPECT_EQ(Index, 1);
    Index = S.Pins.Count();
    EXPECT_EQ(S.Pins.TextFindNextConnection(Index, true, tt_PinName, "B"), nullptr);
    EXPECT_EQ(Index, S.Pins.Count());
    Index = 0;
    EXPECT_EQ(S.Pins.TextFindNextConnection(Index, true, tt_PinName, " "), nullptr);

    TFindTextRec Rec;
    Rec.FindText = "LBL";
    Rec.AllText = true;
    EXPECT_EQ(S.Pins.FindConnectionText(Rec), B->PinTexts()->PinLabelText());
    EXPECT_EQ(Rec.ConnIndex, 1);

    TBorrowedList<TConnections> InBox(
        S.Pins.AreaFindConnections({4000, 6000, -10, 10, -10, 10}, -1, false));
    EXPECT_EQ(PinNames(InBox.get()), QStringList{"B"});
    EXPECT_EQ(S.Pins.AreaFindConnections({4000, 6000, -10, 10, -10, 10}, 2, false), nullptr);
    InBox.reset(S.Pins.AreaFindConnections({-10, 6000, -10, 10, -10, 10}, 2, true));
    EXPECT_EQ(PinNames(InBox.get()), (QStringList{"A", "B"}));
}

TEST(Connections, LinesBetweenPins)
{
    TTestSymbol S(st_Normal);
    TConnection* A = S.AddPin({0, 0, 0}, "A");
    TConnection* B = S.AddPin({1000, 0, 0}, "B");
    TGdrLine Line(2, ls_Solid, 100, 0, 0);
    TJoinPoint* P1 = Line.AddLinePoint({0, 0, 0});
    TJoinPoint* P2 = Line.AddLinePoint({1000, 0, 0});
    TJoin J1, J2;
    J1.ConnectPoint(A);
    J1.ConnectPoint(P1);
    // Both ends at one single pin: not between two pins.
    J1.ConnectPoint(P2);
    EXPECT_FALSE(S.Pins.LineBetween(&Line));
    TConnection* C1 = nullptr;
    TConnection* C2 = nullptr;
    EXPECT_FALSE(S.Pins.LineBetweenConns(&Line, C1, C2));
    J1.Remove(P2);
    J2.ConnectPoint(B);
    J2.ConnectPoint(P2);
    EXPECT_TRUE(S.Pins.LineBetween(&Line));
    EXPECT_TRUE(S.Pins.LineBetweenConns(&Line, C1, C2));
    EXPECT_EQ(C1, A);
    EXPECT_EQ(C2, B);
    for (TJoinPoint* P : {static_cast<TJoinPoint*>(A), static_cast<TJoinPoint*>(B), P1, P2})
        P->SetJointTo(nullptr);
}

TEST(Connections, BulkChanges)
{
    StrokeFont();
    TTestSymbol S(st_Normal);
    TConnection* A = S.AddPin({100, 0, 0}, "A");
    A->PinTexts()->PinNameText()->SetPosition({200, 0, 0});
    A->ActivateReference(true);
    const T3DLongPoint Ref = A->Reference()->Position();
    S.Pins.OffsetConnections({10, 20, 0});
    EXPECT_EQ(A->Position(), (T3DLongPoint{110, 20, 0}));
    EXPECT_EQ(A->PinTexts()->PinNameText()->Position(), (T3DLongPoint{210, 20, 0}));
    S.Pins.ScaleConnections(2, {0, 0, 0});
    EXPECT_EQ(A->Position(), (T3DLongPoint{220, 40, 0}));
    EXPECT_EQ(A->PinTexts()->PinNameText()->Position(), (T3DLongPoint{420, 40, 0}));
    EXPECT_EQ(A->Reference()->Position(), (T3DLongPoint{2 * (Ref.X + 10), 2 * (Ref.Y + 20), 0}));
    EXPECT_EQ(A->PinTexts()->PinNameText()->Height(), 25); // sizes stay
    S.Pins.ReferenceSetBlank();
    EXPECT_EQ(A->Reference()->RefText(), "");
    S.Pins.SetPinTexts(tt_PinLabel, "all");
    EXPECT_EQ(A->PinTexts()->PinLabel(), "all");
    S.Pins.MoveLay(0, 4);
    EXPECT_EQ(A->Lay(), 4);
    EXPECT_EQ(A->PinTexts()->PinNameText()->Lay(), 4);
    A->SetProcessed(true);
    S.Pins.ClearProcessed();
    EXPECT_FALSE(A->Processed());
}

TEST(Connections, PLCAddressOrderOfNameLists)
{
    TTestSymbol S(st_Plc);
    const struct {
        const char* Name;
        const char* Address;
        T3DLongPoint Pos;
    } Pins[] = {{"a", "Q10.0", {0, 0, 0}},
                {"b", "Q9.7", {0, 0, 0}},
                {"c", "I0.1", {500, 0, 0}},
                {"d", "I0.1", {100, 900, 0}},
                {"e", "I0.1", {100, 100, 0}}};
    TNameStringList L;
    for (const auto& P : Pins) {
        TConnection* C = S.AddPin(P.Pos, P.Name);
        C->PinTexts()->SetPinFunction(P.Address);
        L.AddObject(P.Name, C);
    }
    TConnection Bare({}, 0);
    EXPECT_EQ(SortPLCAddrOrder(&Bare, S.Pins[0]), 0);
    EXPECT_EQ(SortPLCAddrOrder(S.Pins[0], nullptr), 0);
    L.ObjectSort(SortPLCAddrOrder);
    QStringList Order;
    for (int I = 0; I < L.Count(); ++I)
        Order << L.Strings(I);
    EXPECT_EQ(Order, (QStringList{"d", "e", "c", "b", "a"}));
}

TEST(Connections, LinkedPinsAlongTheWires)
{
    TTestSymbol S1(st_Terminal), S2(st_Relay), S3(st_Relay), S4(st_Relay), S5(st_Relay);
    S1.Name = "X1";
    S2.Name = "K1";
    S3.Name = "K2";
    S4.Name = "K3";
    S5.Name = "X2";
    TConnection* A = S1.AddPin({0, 0, 0}, "1");
    TConnection* E = S5.AddPin({0, 0, 0}, "7"); // a second pin at the same spot
    TConnection* B = S2.AddPin({10000, 0, 0}, "A1");
    TConnection* C = S3.AddPin({5000, 5000, 0}, "13");
    TConnection* D = S4.AddPin({20000, 0, 0}, "A2");
    TJoin JA, JB, JBranch, JC, JD;
    TLines Lines;
    auto Wire = [&](T3DLongPoint P1, T3DLongPoint P2, TJoin& J1, TJoin& J2, bool Electrical) {
        auto* L = new TGdrLine(2, ls_Solid, 100, 0, 0);
        J1.ConnectPoint(L->AddLinePoint(P1));
        J2.ConnectPoint(L->AddLinePoint(P2));
        L->SetElectrical(Electrical);
        Lines.InsertLine(L);
    };
    JA.ConnectPoint(A);
    JA.ConnectPoint(E);
    JB.ConnectPoint(B);
    JC.ConnectPoint(C);
    JD.ConnectPoint(D);
    Wire({0, 0, 0}, {5000, 0, 0}, JA, JBranch, true);
    Wire({5000, 0, 0}, {10000, 0, 0}, JBranch, JB, true);
    Wire({5000, 0, 0}, {5000, 5000, 0}, JBranch, JC, true);
    Wire({10000, 0, 0}, {20000, 0, 0}, JB, JD, false); // a drawing line, no wire

    TNameStringList* Links = nullptr;
    GetConnectionLinkText(A, &Lines, Links);
    ASSERT_NE(Links, nullptr);
    QStringList Names;
    for (int I = 0; I < Links->Count(); ++I)
        Names << Links->Strings(I);
    // The pin at the start first; the others as the walk reaches them.
    ASSERT_EQ(Names.size(), 3);
    EXPECT_EQ(Names.first(), "X2:7");
    Names.sort();
    EXPECT_EQ(Names, (QStringList{"K1:A1", "K2:13", "X2:7"}));
    EXPECT_EQ(Links->Objects(Links->IndexOf("K1:A1")), B);
    delete Links;

    TConnection Loose({}, 0);
    GetConnectionLinkText(&Loose, &Lines, Links);
    EXPECT_EQ(Links->Count(), 0);
    delete Links;
    for (TConnection* P : {A, E, B, C, D})
        P->SetJointTo(nullptr);
}
