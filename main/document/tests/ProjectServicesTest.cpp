/*
 * Checks the smaller services of a project object: time stamps and change marks, page indexes,
 * captions, replacing of owned parts, event relays and the last wire number. Times are packed
 * integers made by PackedTime, and they must be compared with FileTimeLater or by the project
 * itself, because late years turn negative as a signed number. Each test works on its own drawing.
 */
#include "DocumentTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "document/ProjectGenerator.h"
#include "foundation/Language.h"
#include "model/ApplicationData.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/ContactRef.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// A packed file date: year, month, day, hour, minute.
Integer PackedTime(int Y, int Mo, int D, int H, int Mi)
{
    // The fields sit at bits 25, 21, 16, 11 and 5, leaving the low five bits zero, so one minute
    // is a step of 32. Y must be 1980 or later. The shifts are done unsigned because 2044 gives 64
    // shifted by 25, which is the top bit.
    return Integer((Cardinal(Y - 1980) << 25) | (Cardinal(Mo) << 21) | (Cardinal(D) << 16) |
                   (Cardinal(H) << 11) | (Cardinal(Mi) << 5));
}

} // namespace

TEST(ProjectServices, SavedMarksExactlyThePagesChangedSinceTheFileTime)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2", "3", "4"});
    const Integer Saved = PackedTime(2026, 12, 18, 10, 30);
    // The times lie one minute before the saved time, exactly on it, one minute after it and far
    // beyond it. Only the last two count as changed; equal does not. As a signed number the 2050
    // value is negative, so a plain comparison would take it for the oldest.
    const Integer Times[] = {PackedTime(2026, 12, 18, 10, 29), Saved,
                             PackedTime(2026, 12, 18, 10, 31),
                             // past 2043 the packed date has its top bit set
                             PackedTime(2050, 1, 1, 0, 0)};
    for (int I = 0; I < 4; ++I)
        D->Pages()->Page(I)->SetPageTime(Times[I]);
    D->SetPagesSaved(Saved);
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(D->Pages()->Page(I)->ChangedInSeccion(), I >= 2) << "page " << I;

    D->SetFileTime(Saved);
    EXPECT_EQ(D->Pages()->Page(3)->ChangeStatus(), pc_SeccionAndSave);
    EXPECT_EQ(D->Pages()->Page(1)->ChangeStatus(), pc_NotChanged);
}

TEST(ProjectServices, ProjectAndPageTimes)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2"});
    const Integer T = PackedTime(2001, 2, 3, 4, 5);
    // One call sets four times: the start and file time of the project, and the start and page
    // time of every page. SetPagesTime below renews only the last of these.
    D->SetProjectInitTime(T);
    EXPECT_EQ(D->InitTime(), T);
    EXPECT_EQ(D->FileTime(), T);
    for (int I = 0; I < 2; ++I) {
        EXPECT_EQ(D->Pages()->Page(I)->InitTime(), T) << "page " << I;
        EXPECT_EQ(D->Pages()->Page(I)->PageTime(), T) << "page " << I;
    }

    const Integer Before = CurrentPackedTime();
    D->SetPagesTime();
    for (int I = 0; I < 2; ++I) {
        EXPECT_FALSE(FileTimeLater(Before, D->Pages()->Page(I)->PageTime())) << "page " << I;
        EXPECT_EQ(D->Pages()->Page(I)->InitTime(), T) << "page " << I;
    }

    EXPECT_EQ(D->RevisionTime(), 0);
    D->SetRevisionStart(T);
    EXPECT_EQ(D->RevisionTime(), T);
    D->SetRevisionStop(T + 1);
    EXPECT_EQ(D->RevisionTime(), T + 1);
}

TEST(ProjectServices, PageIndexesFromAFirstPage)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2", "3", "4"});
    // The 9 is a marker that fits none of the four pages, so it shows which pages SetPageIndexes
    // has rewritten.
    for (int I = 0; I < 4; ++I)
        D->Pages()->Page(I)->SetPageIndex(9);
    D->SetPageIndexes(2);
    EXPECT_EQ(D->Pages()->Page(1)->PageIndex(), 9);
    EXPECT_EQ(D->Pages()->Page(2)->PageIndex(), 2);
    EXPECT_EQ(D->Pages()->Page(3)->PageIndex(), 3);
    // A first page below 0 starts the numbering at the first page, which also repairs the two
    // markers left over.
    D->SetPageIndexes(-1);
    EXPECT_TRUE(IndexesInStep(*D));
}

TEST(ProjectServices, NamesOfPageKinds)
{
    modeltest::TEnglishTexts English;
    EXPECT_EQ(TDrawing::PageTypeCaption(pf_Divider), GetLanguageText(1700));
    // Without loaded texts both sides of the check above could be empty and still agree, so the
    // caption must also hold something.
    EXPECT_FALSE(TDrawing::PageTypeCaption(pf_Divider).isEmpty());
    EXPECT_EQ(TDrawing::PageTypeCaption(pf_Standard), GetLanguageText(741));
    for (TPageFunction Nameless : {pf_Net, pf_Conns, TPageFunction(pf_Standard + 1)})
        EXPECT_EQ(TDrawing::PageTypeCaption(Nameless), String()) << int(Nameless);

    // Box positions 0 to 7 stand for page functions; a position on either side of that range gives
    // an empty caption.
    EXPECT_EQ(TDrawing::PageFunctionBoxCaption(0), TDrawing::PageTypeCaption(pf_Normal));
    EXPECT_EQ(TDrawing::PageFunctionBoxCaption(5), TDrawing::PageTypeCaption(pf_Comp));
    EXPECT_EQ(TDrawing::PageFunctionBoxCaption(7), TDrawing::PageTypeCaption(pf_SymbolDoc));
    EXPECT_EQ(TDrawing::PageFunctionBoxCaption(8), String());
    EXPECT_EQ(TDrawing::PageFunctionBoxCaption(-1), String());
}

TEST(ProjectServices, WritersHandTheReplacedPartBack)
{
    auto D = NewDrawing();
    TStringList* Comments = D->Comments();
    auto Mine = std::make_unique<TStringList>();
    Mine->Add(QStringLiteral("remark"));
    TStringList* MinePtr = Mine.get();
    // The project takes the new list over and hands the old one back. Mine is empty after the
    // move, which is why its address was noted before.
    std::unique_ptr<TStringList> Old = D->SetComments(std::move(Mine));
    EXPECT_EQ(Old.get(), Comments);
    EXPECT_EQ(D->Comments(), MinePtr);

    // Nil installs an empty part, so the project never dereferences nothing.
    Old = D->SetSignalSymbols(nullptr);
    ASSERT_NE(D->SignalSymbols(), nullptr);
    // Old still holds the replaced part, so the new one cannot have got the same address by
    // chance.
    EXPECT_NE(D->SignalSymbols(), Old.get());
    TReferenceIDs* Store = D->ReferenceIDs();
    std::unique_ptr<TReferenceIDs> OldStore = D->SetReferenceIDs(nullptr);
    EXPECT_EQ(OldStore.get(), Store);
    EXPECT_NE(D->ReferenceIDs(), nullptr);
    EXPECT_NE(D->SetApplicationData(std::make_unique<TApplicationData>()), nullptr);
    EXPECT_NE(D->SetLibTypes(nullptr), nullptr);
    EXPECT_NE(D->SetContactRef(nullptr), nullptr);

    D->SetLastInternalPIDID(41);
    EXPECT_EQ(D->GetNextInternalPIDID(), 42);
    EXPECT_EQ(D->LastInternalPIDID(), 42);
}

TEST(ProjectServices, RelaysFireWithTheDocumentObjectAndPage)
{
    auto D = NewDrawing();
    TEventRecorder Removed;
    D->OnLineRemovedMC().Include(Removed.Handler());
    TDocPage* P = NewPage("1");
    D->AddPage(P);
    // The line lives on the stack and is never inserted in the page: the relay only passes the
    // pointers on, and the checks compare addresses.
    TGdrLine L(2, ls_Solid, 250, 0, 0);
    D->LineRemoved(&L, P);
    ASSERT_EQ(Removed.Calls.size(), 1u);
    EXPECT_EQ(Removed.Calls[0].Sender, D.get());
    EXPECT_EQ(Removed.Calls[0].Object, reinterpret_cast<TObject*>(&L));
    EXPECT_EQ(Removed.Calls[0].Page, P);
}

TEST(ProjectServices, LastUsedWireNumberInNaturalOrder)
{
    auto D = NewDrawing();
    EXPECT_EQ(D->GetLastUsedWireNo(), String());
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 3;
    Shape.WiresPerPage = Shape.TextsPerPage = 0;
    // Digits compare as numbers: W10 comes after W9, although as plain text it would come before.
    // W10 occurs on both pages, which does no harm, and X99 would win if plain symbols counted.
    const QStringList Names[] = {{"W9", "W10", "X99"}, {"W2", "W10", "W3"}};
    for (const QStringList& PageNames : Names) {
        TDocPage* P = NewPage(QString::number(D->Pages()->Count() + 1));
        D->AddPage(P);
        FillGeneratedPage(*D, *P, Shape);
        for (int I = 0; I < 3; ++I) {
            TGdrSymbol* S = P->Symbols()->Symbol(I);
            S->SymbolTexts()->SetName(PageNames[I]);
            // "X99" is a plain symbol: only wire-number symbols count
            if (PageNames[I] != QStringLiteral("X99"))
                S->SetSymbolType(st_WireNumber, st_None);
        }
    }
    EXPECT_EQ(D->GetLastUsedWireNo(), QStringLiteral("W10"));
}
