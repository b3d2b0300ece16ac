#include "symbols/ContactRef.h"

#include "main/symbols/tests/ReferenceTestHelpers.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/ObjectLists.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;
using namespace reftest;

namespace {

TGdrLine* Line(std::initializer_list<T3DLongPoint> APoints)
{
    auto* L = new TGdrLine(5, ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P : APoints)
        L->AddLinePoint(P);
    return L;
}

// A contact 5 mm high (its visible box 4 x 5 mm) with its pins at the ends: a make contact, a
// break contact or, with three pins, a change-over contact.
TGdrLibType* Contact(const QString& AName, const QStringList& APins)
{
    std::vector<symtest::TPinSpec> Pins{{{0, 2500, 0}, APins.value(0)},
                                        {{0, -2500, 0}, APins.value(1)}};
    if (APins.size() > 2)
        Pins.push_back({{-1500, 2500, 0}, APins.value(2)});
    TGdrLibType* L = symtest::MakeLibType(AName, st_Open, Pins, false);
    L->InsertLine(Line({{0, 2500, 0}, {0, 1000, 0}}));
    L->InsertLine(Line({{0, -2500, 0}, {0, -1000, 0}}));
    if (APins.size() > 2)
        L->InsertLine(Line({{-1500, 2500, 0}, {-1500, 1000, 0}, {-300, 1000, 0}}));
    L->InsertLine(Line(
        {{0, -1000, 0}, {APins.size() == 2 && AName.startsWith("NC") ? 1500 : -1500, 1200, 0}}));
    L->CalculateSymbolRect();
    return L;
}

// Keeps a library type alive for the test; the entries hold it too.
struct THeld {
    explicit THeld(TGdrLibType* L) : Lib(L) { Lib->AddRefCount(); }
    ~THeld() { Lib->ReleaseRefCount(true); }
    THeld(const THeld&) = delete;
    THeld& operator=(const THeld&) = delete;
    TGdrLibType* Lib;
};

struct ContactFigure : ::testing::Test {
    ContactFigure() { SetCurrentContactRef(&Data); }
    ~ContactFigure() override { SetCurrentContactRef(nullptr); }
    TTestSettings Settings{
        QStringLiteral("[SystemData]\nRefSymbols=fixed.sym\nMultiRefSymbols=multi.sym\n")};
    TContactRefData Data;
    THeld NO{Contact("NO.sym", {"13", "14"})};
    THeld NC{Contact("NC.sym", {"21", "22"})};
    THeld CO{Contact("CO.sym", {"11", "12", "14"})};
};

// A reference whose page has a reference frame, in an active project.
struct ContactReference : ContactFigure {
    ContactReference()
    {
        Project.Page = &Page;
        Page.XRef = 20000;
        SetActiveSymbolProjectProvider([this] { return &Project; });
    }
    ~ContactReference() override { SetActiveSymbolProjectProvider(nullptr); }
    TFramePage Page;
    TTestProject Project;
};

// The free texts of a library type by their strings.
const TGdrText* TextOf(const TGdrLibType& L, const QString& S)
{
    for (int I = 0; L.Texts() && I < L.Texts()->Count(); ++I)
        if (L.Texts()->Items(I)->TheText() == S)
            return L.Texts()->Items(I);
    return nullptr;
}

} // namespace

TEST_F(ContactFigure, DataDefaultsScaleAndSettings)
{
    const TContactRefData D;
    EXPECT_FALSE(D.ContactRefOn());
    EXPECT_EQ(D.PinTextPos(), to_LT);
    EXPECT_EQ(D.PinNameHeight(), 12);
    EXPECT_EQ(D.RefTextPos(), to_LC);
    EXPECT_EQ(D.RefSymbolWidth(), 10000);
    EXPECT_EQ(D.RefSymbolDist(), 1000);

    TContactRefData S;
    S.SetRefScale(2);
    S.Calculate();
    EXPECT_EQ(S.PinNameHeight(), 24);
    EXPECT_EQ(S.RefSymbolWidth(), 20000);
    EXPECT_EQ(S.RefSymbolDist(), 2000);
    std::unique_ptr<TContactRefData> C(S.Copy());
    EXPECT_EQ(C->RefSymbolWidth(), 20000);
    EXPECT_EQ(C->RefScale(), 2);
    // A value beyond 65535 changes nothing.
    S.SetRefScale(4);
    EXPECT_THROW(S.Calculate(), ERangeError);
    EXPECT_EQ(S.PinNameHeight(), 24);
    EXPECT_EQ(S.RefSymbolWidth(), 20000);

    // The settings object's slot, from its section, scaled after reading.
    TTestSettings Own(QStringLiteral("[ContactRef]\nContactRefOn=Yes\nPinTextPos=0\n"
                                     "PinNameHeight=10\nRefTextPos=4\nRefScale=2\n"));
    ContactRefSettingsHook().Created(*Own);
    const TContactRefData* R = Own->ContactRef();
    ASSERT_NE(R, nullptr);
    EXPECT_TRUE(R->ContactRefOn());
    EXPECT_EQ(R->PinTextPos(), to_LB);
    EXPECT_EQ(R->RefTextPos(), to_CC);
    EXPECT_EQ(R->PinNameHeight(), 20);
    EXPECT_EQ(R->RefSymbolWidth(), 20000);

    // The placed symbols ask whether data is in force and whether the figures are on.
    EXPECT_TRUE(CurrentContactRefState().InForce);
    EXPECT_FALSE(CurrentContactRefState().ContactRefOn);
    {
        TCurrentContactRefSwitch Temporary(Own->ContactRef());
        EXPECT_TRUE(CurrentContactRefState().ContactRefOn);
    }
    EXPECT_EQ(CurrentContactRef(), &Data);
    SetCurrentContactRef(nullptr);
    EXPECT_FALSE(CurrentContactRefState().InForce);
}

TEST_F(ContactFigure, EntriesPinsAndGroups)
{
    // Pins from the component data: ranges expanded, the bracket part dropped.
    std::unique_ptr<TNameStringList> Pins(TRefContactList::GetPinList("13[/I:Q],14,A1"));
    ASSERT_NE(Pins, nullptr);
    ASSERT_EQ(Pins->Count(), 3);
    EXPECT_EQ(Pins->Strings(0), "13");
    EXPECT_EQ(Pins->Strings(2), "A1");
    EXPECT_EQ(TRefContactList::GetPinList("  "), nullptr);

    TRefContactObj E(nullptr, NO.Lib, nullptr, "", 0x00020001, Integer(0xFFFF0003));
    ASSERT_NE(E.Pins(), nullptr); // the type's own pin names
    EXPECT_EQ(E.Pins()->Strings(1), "14");
    EXPECT_EQ(E.OrSection(), 1);
    EXPECT_EQ(E.OrSubIndex(), 2);
    EXPECT_EQ(E.MainGroupIndex(), 3);
    EXPECT_EQ(E.SubGroupIndex(), -1);
    EXPECT_THROW(E.SetOrSubIndex(65536), ERangeError);
    EXPECT_EQ(E.OrSubIndex(), 2);
    E.SetOrSubIndex(1);
    EXPECT_EQ(E.OrSection(), 1);
    EXPECT_EQ(NO.Lib->RefCount(), 2);
    E.SetPinList("");
    EXPECT_EQ(E.Pins(), nullptr);

    TRefContactList L;
    L.AddRefList(nullptr, NO.Lib, "", "", 0, 1);
    L.AddRefList(nullptr, NC.Lib, "21,22", "", 1, 1);
    L.AddRefList(nullptr, CO.Lib, "", "", 1 | (2 << 16), 1);
    L.AddRefList(nullptr, NO.Lib, "", "", 0, 2);
    String Symbols, PinNames;
    TGdrSymbol Sentinel(NO.Lib, false, false);
    TGdrSymbol* DataRef = &Sentinel;
    L.GetOrContactList(1, 1, Symbols, PinNames, DataRef);
    EXPECT_EQ(Symbols, "NC.sym;CO.sym");
    EXPECT_EQ(PinNames, "21,22;11,12,14");
    EXPECT_EQ(DataRef, nullptr);

    std::vector<TMainObject*> Found;
    L.FindLibTypeUsed(NO.Lib, Found);
    EXPECT_EQ(Found.size(), 2u);
    L.SetLibTypesUsed();
    EXPECT_TRUE(CO.Lib->IsUsed());

    // A placed contact the component data does not list goes with FreeRefList.
    std::unique_ptr<TGdrSymbol> Placed(new TGdrSymbol(NO.Lib, true, false));
    TObject Page;
    L.AddRefToList(&Page, Placed.get(), nullptr, "", "3.1", 0, 1);
    ASSERT_EQ(L.RefList().size(), 5u);
    L.GetDataRefSymbol(1, DataRef);
    EXPECT_EQ(DataRef, Placed.get());
    std::unique_ptr<TRefContactList> Copy(L.Copy());
    EXPECT_TRUE(Copy->ObjCompare(&L));
    L.FreeRefList();
    EXPECT_EQ(L.RefList().size(), 4u);
    EXPECT_FALSE(Copy->ObjCompare(&L));
}

TEST_F(ContactFigure, MatchingPlacedContactsAndAlternatives)
{
    TRefContactList L;
    // An or section of two alternatives: the first in use.
    L.AddRefList(nullptr, NO.Lib, "", "", 1 | (1 << 16), 1);
    L.AddRefList(nullptr, NC.Lib, "", "", 1 | (2 << 16), 1);
    L.AddRefList(nullptr, CO.Lib, "", "", 2 | (1 << 16), 1);
    L.SetPosition({0, 0, 0});
    L.CreateGraphics(nullptr, std::make_unique<TGdrLibType>("X").get(), {0, 0, 0}, 0);
    EXPECT_NE(L.RefList()[0]->Rect, TLongRect{});
    EXPECT_EQ(L.RefList()[1]->Rect, TLongRect{}); // not in use: not laid out

    // A generation name ("?" on) matches in any case; pin names must agree.
    std::unique_ptr<TGdrLibType> Gen(Contact("nc?2.sym", {"21", "22"}));
    std::unique_ptr<TGdrLibType> Other(Contact("NC.sym", {"31", "32"}));
    TGdrSymbol Wrong(Other.get(), true, false);
    Other.release();
    TObject Page;
    EXPECT_FALSE(L.UpdateRef(&Page, &Wrong, "9.9"));
    TGdrSymbol Placed(Gen.get(), true, false);
    Gen.release();
    ASSERT_TRUE(L.UpdateRef(&Page, &Placed, "4.2"));
    EXPECT_EQ(L.RefList()[1]->Symbol(), &Placed);
    EXPECT_EQ(L.RefList()[1]->RefText(), "4.2");
    // The placed alternative is now in use; the other one steps back.
    EXPECT_EQ(L.RefList()[1]->OrSubIndex(), 1);
    EXPECT_EQ(L.RefList()[0]->OrSubIndex(), 2);
    EXPECT_EQ(L.RefList()[2]->OrSubIndex(), 1);
    // A second contact of that kind finds no free entry.
    EXPECT_FALSE(L.UpdateRef(&Page, &Placed, "4.3"));

    std::unique_ptr<TGdrLibType> Into(new TGdrLibType("X"));
    L.CreateGraphics(nullptr, Into.get(), {0, 0, 0}, 0);
    EXPECT_NE(TextOf(*Into, "4.2"), nullptr);
    EXPECT_NE(TextOf(*Into, "21"), nullptr);
    EXPECT_EQ(TextOf(*Into, "13"), nullptr); // the stepped-back alternative

    TRefContactObj* Entry;
    TObject *DestPage, *Dest;
    bool OrInUsed = true;
    const TLongRect R = L.RefList()[1]->Rect;
    ASSERT_TRUE(L.PosFind({R.Left, R.Top, 0}, Entry, DestPage, Dest, OrInUsed)); // on the border
    EXPECT_EQ(Entry, L.RefList()[1]);
    EXPECT_EQ(DestPage, &Page);
    EXPECT_EQ(Dest, &Placed);
    EXPECT_FALSE(OrInUsed);
    EXPECT_FALSE(L.PosFind({R.Left - 1, R.Top, 0}, Entry, DestPage, Dest, OrInUsed));
    L.FreeRefList();
}

TEST_F(ContactFigure, UnplacedAlternativeReportsItsPlacedSibling)
{
    // As read from a file: the alternative in use has no placed contact, its sibling has.
    TRefContactList L;
    TGdrSymbol Placed(NC.Lib, true, false);
    TObject Page;
    L.AddRefToList(nullptr, nullptr, NO.Lib, "", "", 1 | (1 << 16), 1);
    L.AddRefToList(&Page, &Placed, NC.Lib, "", "5.1", 1 | (2 << 16), 1);
    L.AddRefToList(nullptr, nullptr, NO.Lib, "", "", 2 | (1 << 16), 1);
    L.CreateGraphics(nullptr, std::make_unique<TGdrLibType>("X").get(), {0, 0, 0}, 0);
    TRefContactObj* Entry;
    TObject *DestPage, *Dest;
    bool OrInUsed = false;
    const TLongRect R = L.RefList()[0]->Rect;
    ASSERT_TRUE(L.PosFind({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, 0}, Entry, DestPage,
                          Dest, OrInUsed));
    EXPECT_EQ(Dest, L.RefList()[0]); // the entry itself
    EXPECT_EQ(DestPage, nullptr);
    EXPECT_TRUE(OrInUsed);
    L.FreeRefList();
}

TEST_F(ContactFigure, LayoutSteps)
{
    // Defaults: q 300, step 2500, half 1250; the 5 mm contacts scale by 2 to 10 mm.
    TRefContactList L;
    L.AddRefList(nullptr, NO.Lib, "", "1.2", 0, 1);
    L.AddRefList(nullptr, NC.Lib, "", "", 0, 1);
    std::unique_ptr<TGdrLibType> Into(new TGdrLibType("X"));
    L.CreateGraphics(nullptr, Into.get(), {0, 0, 0}, 0);
    // Direction 0: the row grows downwards, each drawing turned by 900.
    EXPECT_EQ(L.RefList()[0]->Rect, (TLongRect{1250, -5000, -9250, 5000}));
    EXPECT_EQ(L.RefList()[1]->Rect, (TLongRect{-9250, -5000, -19750, 5000}));

    // Pin names in the top row: upper pin left-top, lower pin right-top, q towards the row.
    const TGdrText* Upper = TextOf(*Into, "13");
    const TGdrText* Lower = TextOf(*Into, "14");
    ASSERT_TRUE(Upper && Lower);
    EXPECT_EQ(Upper->Position(), (T3DLongPoint{-5000, -4300, 0}));
    EXPECT_EQ(Upper->Origin(), to_LT);
    EXPECT_EQ(Lower->Position(), (T3DLongPoint{5000, -4300, 0}));
    EXPECT_EQ(Lower->Origin(), to_RT);
    EXPECT_EQ(Upper->Height(), 12);
    EXPECT_EQ(Upper->StoredWidth(), 8);
    EXPECT_EQ(Upper->Direction(), 0);
    // The address beside the drawing's bottom side.
    const Integer W = ReferenceDefaultText(tt_MultiRef)->Width() * 100;
    const TGdrText* Address = TextOf(*Into, "1.2");
    ASSERT_NE(Address, nullptr);
    EXPECT_EQ(Address->Position(), (T3DLongPoint{5000 + W, -4000, 0}));
    EXPECT_EQ(Address->Origin(), to_LC);
    // The drawings' lines came along.
    EXPECT_GT(Into->Lines()->Count(), 0);

    // A centred address is written from its left end.
    Data.SetRefTextPos(to_CC);
    Data.SetRefSymbolWidth(5000); // scale 1
    std::unique_ptr<TGdrLibType> Turned(new TGdrLibType("Y"));
    L.CreateGraphics(nullptr, Turned.get(), {0, 0, 0}, 900);
    const TGdrText* Centred = TextOf(*Turned, "1.2");
    ASSERT_NE(Centred, nullptr);
    EXPECT_EQ(Centred->Origin(), to_LC);
    EXPECT_EQ(Centred->Position(), (T3DLongPoint{4500 + W, 0, 0}));
    EXPECT_EQ(Centred->Direction(), 900);
    // Direction 900: the row grows to the right, drawings turned by 1800.
    EXPECT_EQ(L.RefList()[0]->Rect, (TLongRect{2500, -1250, -2500, 5250}));

    // Without data in force nothing is laid out.
    SetCurrentContactRef(nullptr);
    std::unique_ptr<TGdrLibType> None(new TGdrLibType("Z"));
    L.CreateGraphics(nullptr, None.get(), {0, 0, 0}, 0);
    EXPECT_FALSE(None->HasTexts());
}

TEST_F(ContactReference, KindPositionsAndFallback)
{
    TReference R(nullptr);
    R.SetRefType(rt_FixedContactRef);
    ASSERT_NE(R.RefContactListObject(), nullptr);
    EXPECT_FALSE(R.RefOff());
    EXPECT_EQ(R.Position(), (T3DLongPoint{0, 20000, 0})); // on the frame line
    R.SetPosition({5000, 3000, 0});
    EXPECT_EQ(R.Position(), (T3DLongPoint{5000, 20000, 0}));
    R.OffsetText({700, 900, 0});
    EXPECT_EQ(R.Position(), (T3DLongPoint{5700, 20000, 0}));
    R.OffsetRotate(d_XY, 900, {0, 0, 0}); // the figure does not turn
    EXPECT_EQ(R.Position(), (T3DLongPoint{5700, 20000, 0}));
    R.SetMovedPosition({1, 2, 0});
    EXPECT_EQ(R.Position(), (T3DLongPoint{1, 2, 0}));
    R.SetIOPosition({3, 4, 0});
    EXPECT_EQ(R.Position(), (T3DLongPoint{3, 4, 0}));
    EXPECT_TRUE(R.Validate());

    // Without a document window the kind stays without object until Validate.
    SetActiveSymbolProjectProvider(nullptr);
    TReference Lone(nullptr);
    Lone.SetRefType(rt_FixedContactRef);
    EXPECT_EQ(Lone.RefType(), rt_FixedContactRef);
    EXPECT_EQ(Lone.RefObject(), nullptr);
    EXPECT_EQ(Lone.VirtualAsSymbol(), nullptr);
    EXPECT_FALSE(Lone.Validate());
    EXPECT_EQ(Lone.RefType(), rt_None);
}

TEST_F(ContactReference, RelayGetsContactFigureWhenOn)
{
    auto Relay = std::make_unique<TGdrSymbol>(
        symtest::MakeLibType("K.sym", st_Relay, {{{0, 2000, 0}, "A1"}, {{0, -2000, 0}, "A2"}}),
        true, true);
    Relay->SetSymbolType(st_Relay, st_None);
    Data.SetContactRefOn(true);
    Relay->ReCreateRelayReference();
    ASSERT_EQ(Relay->Reference()->RefType(), rt_FixedContactRef);
    EXPECT_NE(Relay->Reference()->RefContactListObject(), nullptr);
    // The figure is the relay's virtual symbol, on the relay's layer.
    Relay->SetLay(3);
    TObjectList Virtuals;
    Relay->GetVirtualsAsSymbols(&Virtuals);
    ASSERT_EQ(Virtuals.Count(), 1);
    auto* Figure = dynamic_cast<TGdrSymbol*>(Virtuals.Items(0));
    ASSERT_NE(Figure, nullptr);
    EXPECT_TRUE(Figure->LibType()->LibName().startsWith("CONTACTREF"));
    EXPECT_EQ(Figure->Lay(), 3);
    Data.SetContactRefOn(false);
    Relay->ReCreateRelayReference();
    EXPECT_EQ(Relay->Reference()->RefType(), rt_FixedMultiRef);
    EXPECT_NE(Relay->Reference()->RefTextListObject(), nullptr);
}

TEST_F(ContactReference, MasterReferenceOfPlcIsMultiReferenceBelowItsBox)
{
    TGdrLibType* L = symtest::MakeLibType("PLC.sym", st_Plc, {{{0, 2000, 0}, "I0.0"}}, false);
    L->InsertLine(symtest::RectLine(-2000, -3000, 2000, 2000));
    L->CalculateSymbolRect();
    auto Plc = std::make_unique<TGdrSymbol>(L, true, true);
    Plc->SetSymbolType(st_Plc, st_None);
    Plc->SetPosition({10000, 20000, 0});
    ASSERT_EQ(Plc->SymbolBox().Bottom, -3000);
    Plc->SetReferenceType(rt_MasterRef, false);
    ASSERT_NE(Plc->Reference(), nullptr);
    EXPECT_EQ(Plc->Reference()->RefType(), rt_Multiref);
    EXPECT_EQ(Plc->Reference()->Position(), (T3DLongPoint{10000, 12000, 0}));
}

TEST_F(ContactReference, DrawHitAtomsAndVirtualSymbol)
{
    StrokeFont();
    TReference R(nullptr);
    R.SetRefType(rt_FixedContactRef);
    R.SetPosition({10000, 0, 0});
    R.AddContactRef(NO.Lib, "", 0, 1);
    R.AddContactRef(NC.Lib, "", 0, 1);
    TGdrSymbol Placed(NC.Lib, true, false);
    TObject DestPage;
    R.AddRefList(&DestPage, &Placed, st_Close, "7.3");
    ASSERT_EQ(R.RefContactListObject()->RefList().size(), 2u);
    EXPECT_EQ(R.RefContactListObject()->RefList()[1]->Symbol(), &Placed);
    String Symbols, Pins;
    TGdrSymbol* DataRef = nullptr;
    R.GetOrContactList(1, 0, Symbols, Pins, DataRef);
    EXPECT_EQ(Symbols, "NO.sym;NC.sym");
    EXPECT_EQ(DataRef, &Placed);

    TDrawFixture Fix{300, 300, TLongPoint{30000, 30000}};
    R.Draw(Fix.DC.get());
    EXPECT_GT(InkCount(Fix.Bitmap.Image()), 0);
    const TLongRect Rect = R.RefContactListObject()->RefList()[1]->Rect;
    TObject *Entry, *HitPage, *Dest;
    bool OrInUsed = true;
    ASSERT_TRUE(R.PosFind(Fix.DC.get(), {(Rect.Left + Rect.Right) / 2, Rect.Bottom, 0}, 0, Entry,
                          HitPage, Dest, OrInUsed));
    EXPECT_EQ(Entry, R.RefContactListObject()->RefList()[1]);
    EXPECT_EQ(HitPage, &DestPage);
    EXPECT_EQ(Dest, &Placed);
    EXPECT_FALSE(OrInUsed);

    const TReferenceAtoms Atoms = R.GetAtomList(Fix.DC.get());
    ASSERT_EQ(Atoms.size(), 2u);
    EXPECT_EQ(Atoms[1].destPage, &DestPage);
    EXPECT_EQ(Atoms[1].destRefObj, &Placed);
    EXPECT_LT(Atoms[1].Rect.Top, Atoms[1].Rect.Bottom);
    EXPECT_LT(Atoms[0].Rect.Bottom, Atoms[1].Rect.Bottom); // the row grows downwards

    // A copy keeps its contacts and compares equal.
    std::unique_ptr<TReference> Copy(R.Copy());
    EXPECT_TRUE(Copy->ObjCompare(&R));
    std::vector<TMainObject*> Found;
    R.FindLibTypeUsed(NO.Lib, Found);
    EXPECT_EQ(Found.size(), 1u);

    // The export's symbol: a new library type holding the figure's lines and texts, placed at
    // the figure. Freeing the symbol frees its library type.
    std::unique_ptr<TMainObject> Virtual(R.VirtualAsSymbol());
    auto* S = dynamic_cast<TGdrSymbol*>(Virtual.get());
    ASSERT_NE(S, nullptr);
    EXPECT_TRUE(S->LibType()->LibName().startsWith("CONTACTREF"));
    EXPECT_EQ(S->LibType()->RefCount(), 1);
    EXPECT_EQ(S->Position(), R.Position());
    EXPECT_NE(TextOf(*S->LibType(), "7.3"), nullptr);
    EXPECT_NE(TextOf(*S->LibType(), "13"), nullptr);
    EXPECT_TRUE(S->LibType()->HasLines());

    // Off without a frame: neither drawn nor hit.
    Page.Main = mr_None;
    R.SetPosition({10000, 0, 0});
    EXPECT_TRUE(R.RefOff());
    TDrawFixture Off{300, 300, TLongPoint{30000, 30000}};
    R.Draw(Off.DC.get());
    EXPECT_EQ(InkCount(Off.Bitmap.Image()), 0);
    EXPECT_FALSE(R.PosFind(Off.DC.get(), {(Rect.Left + Rect.Right) / 2, Rect.Bottom, 0}, 0, Entry,
                           HitPage, Dest, OrInUsed));

    R.FreeRefList();
    EXPECT_EQ(R.RefContactListObject()->RefList()[1]->Symbol(), nullptr);
    R.SetBlank();
    EXPECT_TRUE(R.RefContactListObject()->RefList().empty());
}

TEST_F(ContactReference, GoldenRelayContactFigure)
{
    StrokeFont();
    TDrawFixture Fix{600, 400, TLongPoint{60000, 40000}};
    TObject DestPage;
    TGdrSymbol PlacedNO(NO.Lib, true, false);
    TGdrSymbol PlacedCO(CO.Lib, true, false);
    // Direction 0 below a horizontal frame line, 900 right of a vertical one.
    const struct {
        TMainRefDirection Main;
        T3DLongPoint Pos;
        bool Turned;
    } Figures[] = {{mr_Horizontal, {12000, 0, 0}, false}, {mr_Vertical, {0, 20000, 0}, true}};
    Page.XRef = 37000;
    Page.YRef = 24000;
    for (const auto& F : Figures) {
        Page.Main = F.Main;
        TReference R(nullptr);
        R.SetRefType(rt_FixedContactRef);
        R.SetPosition(F.Pos);
        if (F.Turned)
            R.SetRotate(true);
        R.AddContactRef(NO.Lib, "", 0, 1);
        R.AddContactRef(NC.Lib, "", 0, 1);
        R.AddContactRef(CO.Lib, "", 0, 1);
        R.AddRefList(&DestPage, &PlacedNO, st_Open, "3.4");
        R.AddRefList(&DestPage, &PlacedCO, st_Switch, "12.7");
        EXPECT_EQ(R.Direction(), F.Turned ? 900 : 0);
        R.Draw(Fix.DC.get());
        R.FreeRefList();
    }
    ExpectGolden(Fix.Bitmap.Image(), "reference_contact_figure", "main/symbols/tests/golden");
}
