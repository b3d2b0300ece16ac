#include "SymbolTestHelpers.h"

#include "platform/rtl/Exceptions.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace symtest;

namespace {

TGdrLibType* Named(const QString& AName, Integer AFileTime)
{
    auto* L = new TGdrLibType(AName);
    L->SetFileTime(AFileTime);
    return L;
}

} // namespace

TEST(LibType, CreateHasFourDefaultSymbolTexts)
{
    TGdrLibType L("C:\\S\\A.SYM");
    ASSERT_NE(L.SymbolTexts(), nullptr);
    ASSERT_EQ(L.SymbolTexts()->Count(), 4);
    EXPECT_NE(dynamic_cast<TNameText*>(L.SymbolTexts()->NameText()), nullptr);
    for (Integer T = tt_SymbolName; T <= tt_SymbolFunction; ++T) {
        SCOPED_TRACE(T);
        const TGdrText* Text = L.SymbolTexts()->GetSymbText(T);
        ASSERT_NE(Text, nullptr);
        EXPECT_EQ(Text->TextType(), T);
        EXPECT_EQ(Text->Height(), 50);
        EXPECT_EQ(Text->Origin(), to_LB);
    }
    EXPECT_EQ(L.RefCount(), 0);
    EXPECT_EQ(L.Owner(), nullptr);
}

TEST(LibType, Boxes)
{
    // An empty type gets the minimum box around a 1 mm true box.
    TGdrLibType Empty("E");
    Empty.CalculateSymbolRect();
    EXPECT_EQ(Empty.PMSymbolBox, (TLongRect{500, -500, -500, 500}));
    EXPECT_EQ(Empty.SymbolBox, (TLongRect{2000, -2000, -2000, 2000}));

    // 3 mm wide and 10 mm high: the widening to 4 mm leaves the height at 8 mm or more, so the
    // true box stays.
    TGdrLibType Tall("T");
    Tall.InsertLine(RectLine(-1500, -5000, 1500, 5000));
    Tall.CalculateSymbolRect();
    EXPECT_EQ(Tall.SymbolBox, (TLongRect{5000, -1500, -5000, 1500}));
    EXPECT_EQ(Tall.PMSymbolBox, Tall.SymbolBox);
}

TEST(LibType, SizeScale)
{
    TGdrLibType L("L");
    double Scale = 0;
    Integer Dir = -5;
    L.SymbolBox = TLongRect{2000, 1000, -2000, 1000}; // W = 0
    L.GetSizeScale(Scale, Dir, 5000, 5000, 0);
    EXPECT_EQ(Scale, 1.0);
    EXPECT_EQ(Dir, 0);

    // A tall symbol fitted into a wide box is turned; the scale follows the box width.
    L.SymbolBox = TLongRect{4000, -1000, -4000, 1000}; // W 2000, H 8000
    L.GetSizeScale(Scale, Dir, 16000, 4000, -1);
    EXPECT_EQ(Dir, 900);
    EXPECT_DOUBLE_EQ(Scale, 2.0);
    L.GetSizeScale(Scale, Dir, 4000, 16000, -1);
    EXPECT_EQ(Dir, 0);
    EXPECT_DOUBLE_EQ(Scale, 2.0);
    L.GetSizeScale(Scale, Dir, 8000, 1, 2700);
    EXPECT_EQ(Dir, 2700);
    EXPECT_DOUBLE_EQ(Scale, 1.0);
}

TEST(LibTypes, InsertWithOptimize)
{
    TLibTypes List;
    TGdrLibType* A = Named("C:\\S\\A.SYM", 10);
    EXPECT_EQ(List.InsertLibType(A, true), A);
    EXPECT_EQ(A->Owner(), &List);
    // Same name and time: the given type is handed back and not listed.
    std::unique_ptr<TGdrLibType> Same(Named("C:\\S\\A.SYM", 10));
    EXPECT_EQ(List.InsertLibType(Same.get(), true), Same.get());
    EXPECT_EQ(List.Count(), 1);
    // An equal figure of a newer file: the listed one takes the time, the new one is freed.
    TGdrLibType* Newer = Named("C:\\S\\A.SYM", 20);
    EXPECT_EQ(List.InsertLibType(Newer, true), A);
    EXPECT_EQ(A->FileTime(), 20);
    EXPECT_EQ(List.Count(), 1);
    // A different figure: the listed one gets a generation name.
    TGdrLibType* Changed = Named("C:\\S\\A.SYM", 30);
    Changed->InsertLine(RectLine(0, 0, 9000, 9000));
    EXPECT_EQ(List.InsertLibType(Changed, true), Changed);
    EXPECT_EQ(A->LibName(), "C:\\S\\A?1.SYM");
    EXPECT_EQ(List.Count(), 2);
}

TEST(LibTypes, GenerationNames)
{
    TLibTypes List;
    TGdrLibType* A = Named("C:\\S\\A.SYM", 1);
    TGdrLibType* A1 = Named("C:\\S\\A?1.SYM", 1);
    List.DoAdd(A);
    List.DoAdd(A1);
    // A changed version of the file: the listed type moves to the next free generation.
    TGdrLibType* New = Named("C:\\S\\A.SYM", 2);
    EXPECT_EQ(List.InsertLibType(New, false), New);
    EXPECT_EQ(A->LibName(), "C:\\S\\A?2.SYM");
    EXPECT_EQ(New->LibName(), "C:\\S\\A.SYM");
    EXPECT_EQ(List.FindType("C:\\S\\A.SYM", 0, true, false), New);
    EXPECT_EQ(List.FindType("c:\\s\\a?2.sym", 0, true, false), A);
}

TEST(LibTypes, FindType)
{
    TLibTypes List;
    TGdrLibType* A = Named("C:\\S\\A.SYM", 5);
    TGdrLibType* A1 = Named("C:\\S\\A?1.SYM", 7);
    List.DoAdd(A);
    List.DoAdd(A1);
    struct TRow {
        const char* Name;
        Integer Time;
        bool FullPath, Generations;
        TGdrLibType* Expected;
    };
    const TRow Rows[] = {
        {"D:\\X\\A?1.SYM", 0, false, false, A}, // by file name, first match
        {"c:\\s\\a.sym", 0, true, false, A},
        {"C:\\S\\A.SYM", 7, true, true, A1}, // the generation with that time
        {"C:\\S\\A.SYM", 9, true, true, nullptr},
        {"C:\\S\\A.SYM", 7, true, false, nullptr}, // found by name, other time
        {"C:\\S\\B.SYM", 0, false, false, nullptr},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(List.FindType(R.Name, R.Time, R.FullPath, R.Generations), R.Expected);
    }
    // Renaming a listed type is seen by the next lookup.
    A->SetLibName("C:\\S\\Z.SYM");
    EXPECT_EQ(List.FindType("C:\\S\\Z.SYM", 0, true, false), A);
    EXPECT_EQ(List.FindType("D:\\A.SYM", 0, false, false), A1);
}

TEST(LibTypes, ForeignEntryRaises)
{
    TLibTypes List;
    List.DoAdd(Named("A", 0));
    List.Add(new TStatusObject);
    EXPECT_THROW(List.FindType("A", 0, true, false), Exception);
}

TEST(LibTypes, HoldsAndCleanUp)
{
    auto* List = new TLibTypes;
    TGdrLibType* Held = Named("H", 0);
    TGdrLibType* Free = Named("F", 0);
    TGdrLibType* Used = Named("U", 0);
    for (TGdrLibType* L : {Held, Free, Used})
        List->DoAdd(L);
    Held->AddRefCount();
    List->ResetUsed();
    Used->SetUsed(true);
    // An unmarked type that is still held stays listed and alive.
    List->RemoveNotUsed();
    ASSERT_EQ(List->Count(), 2);
    EXPECT_EQ(List->LibType(0), Held);
    EXPECT_EQ(List->LibType(1), Used);
    EXPECT_EQ(List->GetDebugString(), "[1]U(0), [0]H(1)");
    // Freeing the list frees the unheld; the held one lives on without owner.
    delete List;
    EXPECT_EQ(Held->Owner(), nullptr);
    EXPECT_EQ(Held->RefCount(), 1);
    Held->ReleaseRefCount(true); // frees it (the sanitizer sees a leak otherwise)

    // Releasing at 0 stays at 0 and, with FreeOnNoRef, frees the type.
    TGdrLibType* Zero = Named("Z", 0);
    Zero->ReleaseRefCount(false);
    EXPECT_EQ(Zero->RefCount(), 0);
    Zero->ReleaseRefCount(true);

    TLibTypes Other;
    TGdrLibType* Listed = Named("L", 0);
    Other.DoAdd(Listed);
    EXPECT_FALSE(Other.CanDispose(Listed));
    // The last symbol of a listed type going leaves the type listed for the next one.
    Listed->AddRefCount();
    Listed->ReleaseRefCount(true);
    ASSERT_EQ(Other.Count(), 1);
    EXPECT_EQ(Other.LibType(0), Listed);
    EXPECT_TRUE(Other.CanDispose(Named("N", 0)));
    Other.DoDelete(7);
    EXPECT_EQ(Other.Count(), 1);
    delete Listed; // leaves its list first
    EXPECT_EQ(Other.Count(), 0);
}

TEST(LibTypes, ATypeTakenOutOfItsListIsFreedByItsLastHolder)
{
    // Every way out of the list, also the plain list calls a load uses, drops the owner link; a
    // type still linked to a list it is not in would never be freed (or report to a freed list).
    TLibTypes List;
    const std::vector<std::function<void(TGdrLibType*)>> Ways = {
        [&](TGdrLibType* L) { List.Extract(L); },
        [&](TGdrLibType* L) { List.Remove(L); },
        [&](TGdrLibType* L) { List.DoRemove(L); },
        [&](TGdrLibType* L) { List.Delete(List.IndexOf(L)); },
    };
    for (std::size_t K = 0; K < Ways.size(); ++K) {
        SCOPED_TRACE(K);
        TGdrLibType* L = Named("T", 0);
        List.DoAdd(L);
        L->AddRefCount();
        Ways[K](L);
        EXPECT_EQ(List.Count(), 0);
        EXPECT_EQ(L->Owner(), nullptr);
        L->ReleaseRefCount(true); // frees it (the sanitizer sees a leak otherwise)
    }
}

TEST(LibType, SymbolAndPinStrings)
{
    struct TRow {
        std::vector<QString> Pins;
        QString Symbol, PinString;
    };
    const TRow Rows[] = {
        {{"1,5", "2,6"}, "A#2", "1,2;5,6"},
        {{"1", "2"}, "A", "1,2"},
        {{"#2", "3"}, "A", "#2,3"},
        {{"1,5", ""}, "A#2", "1,;5,"},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.PinString.toStdString());
        std::vector<TPinSpec> Pins;
        for (const QString& N : R.Pins)
            Pins.push_back({{0, 0, 0}, N});
        std::unique_ptr<TGdrLibType> L(MakeLibType("C:\\S\\A.SYM", st_Normal, Pins));
        String Symbol, PinString;
        L->GetSymbolAndPinStrings(Symbol, PinString);
        EXPECT_EQ(Symbol, R.Symbol);
        EXPECT_EQ(PinString, R.PinString);
    }
}

TEST(LibType, CopyAndCopyAsBox)
{
    std::unique_ptr<TGdrLibType> L(
        MakeLibType("C:\\S\\K.SYM", st_Relay, {{{-2000, 0, 0}, "A1"}, {{2000, 0, 0}, "A2"}}));
    L->SymbolTexts()->SetName("K1");
    L->SetFileTime(77);
    L->AddRefCount();
    std::unique_ptr<TGdrLibType> C(L->Copy());
    EXPECT_TRUE(C->ObjCompare(L.get()));
    EXPECT_EQ(C->RefCount(), 0);
    EXPECT_EQ(C->FileTime(), 77);
    EXPECT_EQ(C->Connections()->GetItem(1)->Symbol(), C.get());
    EXPECT_EQ(C->SymbolTexts()->Name(), "K1");
    L->ReleaseRefCount(false);

    std::unique_ptr<TGdrLibType> Box(L->CopyAsBox(&Defaults(), st_Normal));
    ASSERT_EQ(Box->Lines()->Count(), 1);
    EXPECT_EQ(Box->Lines()->Line(0)->Count(), 5);
    EXPECT_EQ(Box->Lines()->Line(0)->PenWidth(), 250);
    const TGdrText* Name = Box->SymbolTexts()->NameText();
    EXPECT_EQ(Name->Origin(), to_CC);
    EXPECT_EQ(Name->Position(), (T3DLongPoint{0, 0, 0}));
    EXPECT_EQ(Name->Height(), 2 * Defaults().GetText(tt_SymbolName)->Height());
    ASSERT_EQ(Box->Connections()->Count(), 2);
    EXPECT_FALSE(Box->Connections()->GetItem(0)->PinTexts()->PinNameVisible());
    EXPECT_EQ(Box->SymbolType1(), st_Relay);
}

// The used mark is kept beside the status word (symbols made on several threads mark a type
// while others read its other bits), yet reads and writes of the word still carry it.
TEST(LibType, TheUsedMarkTravelsWithTheStatusWord)
{
    TGdrLibType L("U");
    L.SetStatus(fo_ConnsWithRef | lt_Used | 0x1000000);
    EXPECT_TRUE(L.IsUsed());
    EXPECT_TRUE(L.ConnsWithRef());
    EXPECT_EQ(L.Status(), fo_ConnsWithRef | lt_Used);
    EXPECT_EQ(L.LStatus, fo_ConnsWithRef) << "the word itself never holds the mark";
    L.SetUsed(false);
    EXPECT_EQ(L.Status(), fo_ConnsWithRef);
    L.SetUsed(true);
    EXPECT_TRUE(L.ConnsWithRef());

    std::unique_ptr<TGdrLibType> C(L.Copy());
    std::unique_ptr<TGdrLibType> Box(L.CopyAsBox(&Defaults(), st_Normal));
    for (const TGdrLibType* T : {C.get(), Box.get()}) {
        EXPECT_TRUE(T->IsUsed());
        EXPECT_EQ(T->LStatus, fo_ConnsWithRef);
    }
    L.SetStatus(fo_NotMechanic);
    EXPECT_FALSE(L.IsUsed());

    // Parameters copied from a type take its mark; from another object, its bit 0x80.
    TGdrLibType Target("T");
    Target.CopyParms(C.get());
    EXPECT_EQ(Target.Status(), fo_ConnsWithRef | lt_Used);
    EXPECT_EQ(Target.LStatus, fo_ConnsWithRef);
    Target.CopyParms(&L);
    EXPECT_EQ(Target.Status(), fo_NotMechanic);
    TStatusObject Plain(lt_Used | fo_UseAltPen);
    Target.CopyParms(&Plain);
    EXPECT_TRUE(Target.IsUsed());
    EXPECT_EQ(Target.LStatus, fo_UseAltPen);
}

TEST(LibType, DoubleTextSizeRefusesOverflow)
{
    TGdrText T("x", 40000, 100, 0, to_LB, 0, {0, 0, 0});
    EXPECT_THROW(DoubleTextSize(&T), ERangeError);
    EXPECT_EQ(T.Height(), 100);
    T.SetWidth(0);
    DoubleTextSize(&T);
    EXPECT_EQ(T.Height(), 200);
    EXPECT_EQ(T.StoredWidth(), 0);
}

TEST(LibType, GraphicsCompare)
{
    std::unique_ptr<TGdrLibType> A(MakeLibType("A", st_Normal, {{{0, 0, 0}, "1"}}));
    std::unique_ptr<TGdrLibType> B(
        MakeLibType("B", st_Normal, {{{0, 0, 0}, "1"}, {{1, 0, 0}, "2"}}));
    EXPECT_FALSE(A->GraphicsCompare(nullptr, 0));
    EXPECT_FALSE(A->GraphicsCompare(B.get(), 0));
    EXPECT_TRUE(A->GraphicsCompare(B.get(), 16));
    B->InsertLine(RectLine(0, 0, 10, 10));
    EXPECT_FALSE(A->GraphicsCompare(B.get(), 16));
    EXPECT_TRUE(A->GraphicsCompare(B.get(), 16 | 2));
}

TEST(LibType, ExplodeAndCopyIntoABox)
{
    modeltest::StrokeFont();
    std::unique_ptr<TGdrLibType> L(MakeLibType("X", st_Normal, {{{2000, 0, 0}, "1"}}));
    L->AddText("T", 0, 0, {1000, 0, 0}, to_LB, 0, 0, 25);
    L->Lines()->Line(0)->SetUseAltPen(true);

    TFigurObject Page;
    L->Explode(&Page, {10000, 20000, 0}, 3, 900, false, false, d_XY, 2.0, 1.0, {}, 350, 7);
    ASSERT_NE(Page.Lines(), nullptr);
    ASSERT_EQ(Page.Lines()->Count(), 1);
    const TGdrLine* Frame = Page.Lines()->Line(0);
    // (-2000, -2000) scaled by 2, turned by 90 degrees and moved.
    EXPECT_EQ(Frame->Point(0)->Position(), (T3DLongPoint{14000, 16000, 0}));
    EXPECT_EQ(Frame->PenWidth(), 350);
    EXPECT_EQ(Frame->PenIndex(), TColor(7));
    EXPECT_EQ(Frame->Lay(), 3);
    ASSERT_EQ(Page.Texts()->Count(), 1);
    EXPECT_EQ(Page.Texts()->Items(0)->Position(), (T3DLongPoint{10000, 22000, 0}));
    EXPECT_EQ(Page.Texts()->Items(0)->Height(), 50);
    EXPECT_FALSE(Page.HasConnections()); // pins are not exploded

    // A type's data field lands in a target that had no data-field list: the list is made.
    auto* Fields = new TDataFields;
    auto* F = new TDataField("Rating", 0, 25, 0, to_LB, 0, {0, 1000, 0});
    F->SetDataText("C 2 A");
    Fields->InsertText(F);
    L->SetDataFields(Fields);
    TFigurObject Target;
    L->Explode(&Target, {10000, 20000, 0}, 0, 0, false, false, d_XY, 0, 1.0, {}, 0, 0);
    ASSERT_NE(Target.DataFields(), nullptr);
    ASSERT_EQ(Target.DataFields()->Count(), 1);
    EXPECT_EQ(Target.DataFields()->Items(0)->Position(), (T3DLongPoint{10000, 21000, 0}));
    ASSERT_EQ(L->DataFields()->Count(), 1); // the type keeps its own

    // Fitted into a 8 mm wide box: scale 2 from the 4 mm symbol box.
    TGdrLibType Box("B");
    Box.SizeGetLibType(L.get(), {1000, 1000, 0}, 8000, 8000, 0);
    ASSERT_EQ(Box.Lines()->Count(), 1);
    EXPECT_EQ(Box.Lines()->Line(0)->Point(0)->Position(), (T3DLongPoint{-3000, -3000, 0}));
    EXPECT_EQ(Box.Texts()->Items(0)->Height(), 50);
}
