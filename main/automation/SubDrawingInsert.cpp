/*
 * Copies an area, fits the copy to the page and hands its contents over. Between insertion
 * symbols, it takes one symbol out of each pair and shifts the target so that their places
 * coincide. Designations, library types and names are settled while the symbols are still in the
 * copy; placing, joining and the transfer to the page follow, then a second naming pass and the
 * wire numbers. The caller's area is only the source, apart from the insertion pair it remembers.
 */
#include "automation/SubDrawingInsert.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cstdlib>
#include <vector>

namespace kvn {

namespace {

bool InsertDownUp()
{
    // Without a defaults object the answer is false, which selects the second page point for
    // vertical pairs.
    TDefsObject* D = Defs();
    return D && D->InsertDownUp();
}

T3DLongPoint Minus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}

} // namespace

// The early false returns all come before the first symbol is removed from the page. APage is
// expected to be a page of AWindow's drawing, as its index is looked up there.
bool InsertSubDrawingCopy(TDocWindow& AWindow, TDocPage& APage, TSelectArea& AArea,
                          const T3DLongPoint& AAt, int ALayer, int ATagGroup, int AOptions)
{
    TDrawing* D = AWindow.Drawing();
    const bool InsertMode = (AOptions & 4) != 0;
    T3DLongPoint At = AAt;
    TGdrSymbol* PageFirst = nullptr;
    TGdrSymbol* PageSecond = nullptr;
    bool Horizontal = false;
    if (InsertMode) {
        if (!AArea.InsertValid()) {
            if (!AArea.Symbols())
                return false;
            TGdrSymbol* Left = AArea.LeftInsert();
            TGdrSymbol* Right = AArea.RightInsert();
            bool Horiz = AArea.HorizontalInsert();
            const bool Found = AArea.Symbols()->GetInsertionPoints(0, Left, Right, Horiz) == 2;
            AArea.SetLeftInsert(Left);
            AArea.SetRightInsert(Right);
            AArea.SetHorizontalInsert(Horiz);
            // A failed search is stored too, which leaves the pair invalid, so the next call
            // searches again.
            AArea.SetInsertValid(Found);
            if (!Found)
                return false;
        }
        Horizontal = AArea.HorizontalInsert();
        const TGdrSymbol* Left = AArea.LeftInsert();
        const TGdrSymbol* Right = AArea.RightInsert();
        // Only the axis of the pair counts: a horizontal pair at X 100 and 340 gives 240, whatever
        // the Y values are. The page search receives this distance.
        const Integer Dist =
            Horizontal ? std::abs(Right->X - Left->X) : std::abs(Right->Y - Left->Y);
        bool PageHorizontal = false;
        if (!APage.Symbols() ||
            APage.Symbols()->GetInsertionPoints(Dist, PageFirst, PageSecond, PageHorizontal) != 2)
            return false;
        // This is the position of the page symbol that is dropped further down, read while that
        // symbol is still on the page. The condition is the exact opposite of TakeLeft, and the
        // two must be changed together.
        At = (!Horizontal && !InsertDownUp() ? PageSecond : PageFirst)->Position();
    }
    // The area is freed also when a step fails; the name format comes back in every case. The
    // copy carries the insertion pair over to its own symbols.
    std::unique_ptr<TSelectArea> Area(AArea.Copy());
    TGdrSymbol* Remaining = nullptr;
    TGdrSymbol* PageRemaining = nullptr;
    if (InsertMode) {
        // The same end is dropped on both sides. For a vertical pair with InsertDownUp() false,
        // the area loses its right symbol and the page its second, leaving the left and the first
        // as the remaining ones.
        const bool TakeLeft = Horizontal || InsertDownUp();
        TGdrSymbol* Drop = TakeLeft ? Area->LeftInsert() : Area->RightInsert();
        Remaining = TakeLeft ? Area->RightInsert() : Area->LeftInsert();
        TGdrSymbol* PageDrop = TakeLeft ? PageFirst : PageSecond;
        PageRemaining = TakeLeft ? PageSecond : PageFirst;
        // Whether there was a symbol and where it stood are saved now, because Drop is deleted
        // before both are used.
        const bool Anchored = Drop != nullptr;
        const T3DLongPoint DropAt = Anchored ? Drop->Position() : T3DLongPoint{};
        if (Drop) {
            Area->Symbols()->DeleteSymbol(Drop);
            delete Drop;
        }
        APage.Symbols()->RemoveSymbol(nullptr, PageDrop, APage.Joins(), true);
        if (!Area->AreaValid())
            Area->AreaBox(AWindow.MouseSnap());
        // The dropped symbol's place lands on the page's point it replaces: the block's other
        // symbol becomes the page's next point, so further blocks line up behind this one
        // while the room between the page's points lasts.
        const TLongBox& Box = Area->Area();
        // With the page point at X 500, the dropped symbol at 120 and the box starting at 100, the
        // offset is 20 and At becomes 480; a box placed there has the dropped spot at 500.
        if (Anchored)
            At = Minus(At, Minus(DropAt, {Box.Xlo, Box.Ylo, Box.Zlo}));
    }
    if (ATagGroup > 0)
        Area->SetDataTagGroup(ATagGroup, false);
    const int PageIndex = D->Pages()->IndexOf(&APage);
    std::vector<TGdrSymbol*> WireNumbers;
    TBorrowedList<TSymbols> Placed;
    // Filled by the naming pass on the copy and passed on to the pass after insertion; PathNames
    // records that the first one ran.
    TCPRenameData PathRename;
    bool PathNames = false;
    if (Area->HasSymbols()) {
        if ((AOptions & 8) && APage.ReferenceID() && !APage.ReferenceID()->Empty() &&
            D->ReferenceIDs())
            // The copies are merged into the project's designations just below, so no marked
            // designation of the paste is left behind.
            Area->SetReferenceID(APage.ReferenceID(), D->ReferenceIDs()->RefGenerelOption());
        Area->Symbols()->CheckAndInsertReferenceIDs(D->ReferenceIDs());
        Area->Symbols()->CheckAndInsertLibTypes(D->LibTypes(), nullptr);
        Area->ClearObjGrps();
        // The symbols are noted while the area still lists them, since the second naming pass and
        // the wire numbering run after InsertArea.
        Placed.reset(new TSymbols(Area->Symbols()->Count()));
        for (int I = 0; I < Area->Symbols()->Count(); ++I) {
            TGdrSymbol* Sym = Area->Symbols()->Symbol(I);
            Placed->Add(Sym);
            if (Sym->SymbolType1() == st_WireNumber)
                WireNumbers.push_back(Sym);
        }
        if (AOptions & 2) {
            if (AWindow.CurPageCurrentPathNaming()) {
                // The format the path names of a block are counted in, back in every case.
                struct TKeepFormat {
                    TDrawing* D;
                    String Kept;
                    ~TKeepFormat() { D->SetNameFormat(Kept); }
                } Keep{D, D->NameFormat()};
                // Keep has already saved the old format and restores it when this branch ends,
                // also on an exception, so the second naming pass runs with the drawing's own
                // format.
                D->SetNameFormat(QStringLiteral("4"));
                D->UpdateCurrentPathNames(AWindow.DrawControl(), false, false, true, true,
                                          PageIndex, &APage, Area->Symbols(), false, PathRename,
                                          nullptr, false);
                PathNames = true;
            } else {
                D->RenameSymbols(Area->Symbols(), Word(AWindow.SymbRenameStatus()), 0, ns10, false,
                                 false);
            }
        }
    }
    // Each placed block's linked texts link among themselves only.
    Area->CreateNewTextLinkIDs(D->MaxTextLinkId);
    if (!Area->AreaValid())
        Area->AreaBox(AWindow.MouseSnap());
    const TSnap Exact{d_XY, 1, false, {}};
    Area->Place(nullptr, At, ALayer, Exact);
    Area->CreateJoins();
    Area->SetSubSecNo(ATagGroup);
    if (ProgramType() == 1 && Area->Lines())
        D->SetInternalPIDIDsOnPageLines(&APage, Area->Lines());
    // Position and emptiness are read after placing but before InsertArea hands the contents to
    // the page.
    const T3DLongPoint RemainingAt = Remaining ? Remaining->Position() : T3DLongPoint{};
    const bool Any = !Area->Empty();
    APage.InsertArea(Area.get(), nullptr);
    APage.JoinParkedLines(true, D->MountingMode(), D->BranchSymbol());
    // Meeting points mean the gap is used up, so both symbols go. With page points at 500 and 740
    // a block 240 wide ends at 740 and closes it; with 500 and 980 the symbols at 740 and 980 stay
    // as the next pair. Remaining leaves Placed first, so the second naming pass does not meet a
    // removed symbol.
    if (Remaining && PageRemaining && RemainingAt == PageRemaining->Position()) {
        if (Placed)
            Placed->DeleteSymbol(Remaining);
        APage.Symbols()->RemoveSymbol(nullptr, Remaining, APage.Joins(), true);
        APage.Symbols()->RemoveSymbol(nullptr, PageRemaining, APage.Joins(), true);
    }
    if (PathNames)
        D->UpdateCurrentPathNames(AWindow.DrawControl(), true, false, false, true, PageIndex,
                                  &APage, Placed.get(), false, PathRename, nullptr, false);
    // A missing renumbering service is only logged; the insertion stands and the answer is
    // unchanged.
    if ((AOptions & 2) && !WireNumbers.empty()) {
        if (const auto& Renumber = PageOperationServices().RenumberWireNumbers)
            Renumber(AWindow, APage, WireNumbers);
        else
            LogMessage(QStringLiteral("Sub-drawing placement: no wire-number renumbering"));
    }
    // The copy is emptied before its unique_ptr destroys it, as its contents now belong to the
    // page.
    Area->Clear(false);
    return Any;
}

} // namespace kvn
