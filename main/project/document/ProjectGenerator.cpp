/*
 * Builds an artificial project from the counts in a shape, placing symbols, wires, texts and arcs
 * on one common grid. The drawing is made first because its pages take their symbol types and
 * default texts from it. Names and positions follow from the index alone, so the same shape gives
 * the same layout on every page.
 */
#include "project/document/ProjectGenerator.h"

#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "project/document/DocPage.h"
#include "project/document/Drawing.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

namespace {

// The project's three generated types, made on first use.
TGdrLibType* GeneratedType(TDrawing& ADrawing, int APins)
{
    const String Name = QStringLiteral("C:\\GEN\\P%1.SYM").arg(APins);
    // Looked up first so that later pages share the types the first page inserted.
    if (TGdrLibType* L = ADrawing.LibTypes()->FindType(Name, 0, true, false))
        return L;
    return ADrawing.LibTypes()->InsertLibType(
        MakeGeneratedLibType(*ADrawing.DefTexts(), Name, APins), false);
}

// Fills the grid row by row: with 10 columns and a pitch of 10000, index 12 is column 2 of row 1,
// at (40000, 30000). Columns must not be zero.
T3DLongPoint CellPosition(const TGeneratedProjectShape& AShape, int AIndex)
{
    return {20000 + (AIndex % AShape.Columns) * AShape.Pitch,
            20000 + (AIndex / AShape.Columns) * AShape.Pitch, 0};
}

} // namespace

void FillGeneratedPage(TDrawing& ADrawing, TDocPage& APage, const TGeneratedProjectShape& AShape)
{
    TGdrLibType* Types[3] = {GeneratedType(ADrawing, 2), GeneratedType(ADrawing, 3),
                             GeneratedType(ADrawing, 4)};
    // Remembers the symbols by index so that the wires below can join the symbol of the same cell.
    std::vector<TGdrSymbol*> Symbols;
    Symbols.reserve(size_t(AShape.SymbolsPerPage));
    for (int I = 0; I < AShape.SymbolsPerPage; ++I) {
        // The types alternate by index: symbols 0, 1 and 2 get 2, 3 and 4 pins, and symbol 3 has 2
        // again.
        auto* S = new TGdrSymbol(Types[I % 3], true, true);
        S->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(I + 1));
        S->SetLay(1);
        S->SetPosition(CellPosition(AShape, I));
        APage.InsertSymbol(S);
        Symbols.push_back(S);
    }
    for (int I = 0; I < AShape.WiresPerPage; ++I) {
        const T3DLongPoint P = CellPosition(AShape, I);
        auto* W = new TGdrLine(2, ls_Solid, 250, 0, 0);
        // The wire stays inside its cell: with a pitch of 10000 the first one runs from (22000,
        // 22000) to (28000, 22000). A pitch of 4000 or less would leave it no length to the right.
        W->AddLinePoint({P.X + 2000, P.Y + 2000, 0});
        W->AddLinePoint({P.X + AShape.Pitch - 2000, P.Y + 2000, 0});
        W->SetLay(1);
        W->SetElectrical(true);
        APage.InsertLine(W);
        // The second test matters when a page has more wires than symbols; the surplus wires stay
        // unjoined.
        if (I < AShape.SignalJoinedPerPage && I < int(Symbols.size()))
            Symbols[size_t(I)]->JoinSignal(W, W->Point(0));
    }
    for (int I = 0; I < AShape.TextsPerPage; ++I) {
        const T3DLongPoint P = CellPosition(AShape, I);
        auto* T = new TGdrText(QStringLiteral("Text %1").arg(I + 1), 0, 25, 0, to_LB, 0,
                               {P.X, P.Y + 4000, 0});
        T->SetTextType(tt_FreeText);
        APage.InsertText(T);
    }
    for (int I = 0; I < AShape.ArcsPerPage; ++I) {
        const T3DLongPoint P = CellPosition(AShape, I);
        // Centred in the cell: with a pitch of 10000 the first arc has its centre at (25000,
        // 25000).
        auto* A = new TArc({P.X + AShape.Pitch / 2, P.Y + AShape.Pitch / 2, 0}, AShape.Pitch / 4, 0,
                           2700, 0, 250);
        A->SetLay(1);
        APage.InsertArc(A);
    }
}

TDocPage* MakeGeneratedPage(TDrawing& ADrawing, const TGeneratedProjectShape& AShape,
                            const String& APageNumber)
{
    // Held by a smart pointer so that the page is freed if filling it throws; release() then hands
    // it to the caller.
    auto P = std::make_unique<TDocPage>(APageNumber, AShape.SizeName, pt_Schematic, 1.0, 0, 2500, 0,
                                        ADrawing.LocalAskData()->Count(), nullptr);
    FillGeneratedPage(ADrawing, *P, AShape);
    return P.release();
}

std::unique_ptr<TDrawing> MakeGeneratedProject(const TGeneratedProjectShape& AShape)
{
    auto D = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, AShape.ManageComponents,
                                        nullptr);
    for (int I = 0; I < AShape.Pages; ++I)
        D->AddPage(MakeGeneratedPage(*D, AShape, String::number(I + 1)));
    return D;
}
