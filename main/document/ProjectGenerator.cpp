/*
 * Lays out symbols, wires, texts and arcs in numbered cells and so turns a shape of plain counts
 * into a drawing. MakeGeneratedProject adds and fills the pages one by one, and then spreads the
 * cross-page symbols over them by page index modulo the page count, so the pages have to exist
 * first. The drawing's library type list is the shared state: types are looked up there by name,
 * and a missing one is built and inserted. FillGeneratedPage uses the cells from 0 up to
 * SymbolsPerPage, and TCells goes on from there.
 */
#include "document/ProjectGenerator.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <vector>

namespace {

// The project's three generated types, made on first use.
TGdrLibType* GeneratedType(TDrawing& ADrawing, int APins)
{
    // The name is the lookup key, so the pin count has to be part of it: three pins give P3.SYM,
    // and a second call with 3 finds that type again.
    const String Name = QStringLiteral("C:\\GEN\\P%1.SYM").arg(APins);
    if (TGdrLibType* L = ADrawing.LibTypes()->FindType(Name, 0, true, false))
        return L;
    return ADrawing.LibTypes()->InsertLibType(
        MakeGeneratedLibType(*ADrawing.DefTexts(), Name, APins), false);
}

T3DLongPoint CellPosition(const TGeneratedProjectShape& AShape, int AIndex)
{
    // Cells run along a row first. With 20 columns and a pitch of 10000, index 21 is column 1 of
    // row 1, so X and Y are both 30000. Columns must not be 0, and rows have no upper limit.
    return {20000 + (AIndex % AShape.Columns) * AShape.Pitch,
            20000 + (AIndex / AShape.Columns) * AShape.Pitch, 0};
}

// A PLC figure of four pins with the addresses I0.0, I0.1, Q0.0 and Q0.1.
TGdrLibType* PlcType(TDrawing& ADrawing)
{
    const String Name = QStringLiteral("C:\\GEN\\PLC4.SYM");
    if (TGdrLibType* L = ADrawing.LibTypes()->FindType(Name, 0, true, false))
        return L;
    TGdrLibType* L = ADrawing.LibTypes()->InsertLibType(
        MakeGeneratedLibType(*ADrawing.DefTexts(), Name, 4), false);
    static const char* const Addresses[4] = {"I0.0", "I0.1", "Q0.0", "Q0.1"};
    for (int I = 0; I < 4; ++I) {
        // Pins 0 and 1 get EI, pins 2 and 3 get EO. This is done once, when the type is made; a
        // later call returns the found type above.
        TConnection* C = L->Connections()->GetItem(I);
        C->PinTexts()->SetPinFunction(QLatin1String(Addresses[I]));
        C->SetIOStatusIndex(
            IOStatusFromString(I < 2 ? QStringLiteral("EI") : QStringLiteral("EO")));
    }
    return L;
}

// The next free cell of each page, after the page's generated symbols.
class TCells {
public:
    // One counter per page that exists now; a page added later has none. The shape is held by
    // reference and must outlive this object.
    TCells(TDrawing& ADrawing, const TGeneratedProjectShape& AShape)
        : FDrawing(ADrawing), FShape(AShape),
          FNext(ADrawing.Pages()->Count(), AShape.SymbolsPerPage)
    {}
    TGdrSymbol* Place(int APage, TGdrLibType* AType, TSymbolType ASymbolType, const String& AName,
                      TRefType ARef)
    {
        TDocPage* Page = FDrawing.Pages()->Page(APage);
        auto* S = new TGdrSymbol(AType, true, true);
        S->SetSymbolType(ASymbolType, st_None);
        S->SymbolTexts()->SetName(AName);
        S->SetLay(1);
        // The counter moves on after use: with 160 symbols per page the first one placed here gets
        // cell 160, the next 161.
        S->SetPosition(CellPosition(FShape, FNext[size_t(APage)]++));
        if (ARef != rt_None) {
            // A symbol that already has a reference keeps it and just gets the type set.
            if (!S->Reference())
                S->SetReference(new TReference(S));
            S->Reference()->SetRefType(ARef);
        }
        Page->InsertSymbol(S);
        return S;
    }

private:
    TDrawing& FDrawing;
    const TGeneratedProjectShape& FShape;
    std::vector<int> FNext;
};

void GivePinReferences(TGdrSymbol& S)
{
    for (int I = 0; I < S.Connections()->Count(); ++I) {
        auto* R = new TReference(nullptr);
        R->SetRefType(rt_SingleRef);
        S.Connections()->GetItem(I)->SetReference(R);
    }
    S.SetConnsWithRef(true);
}

} // namespace

void AddGeneratedReferenceSymbols(TDrawing& ADrawing, const TGeneratedProjectShape& AShape)
{
    const int Pages = ADrawing.Pages()->Count();
    // The page count is the divisor below, so a project without pages has to leave here.
    if (Pages == 0)
        return;
    TCells Cells(ADrawing, AShape);
    TGdrLibType* Two = GeneratedType(ADrawing, 2);
    // With six pages, group 4 puts its coil on page index 4 and its contacts on 5, 0 and 1. The
    // second contact is the st_Close one. With fewer than four pages, members of a group share
    // pages.
    for (int G = 0; G < AShape.RelayGroups; ++G) {
        const String Name = QStringLiteral("K%1").arg(G + 1);
        Cells.Place(G % Pages, Two, st_Relay, Name, rt_MasterRef);
        for (int C = 1; C <= 3; ++C)
            Cells.Place((G + C) % Pages, Two, C == 2 ? st_Close : st_Open, Name, rt_SingleRef);
    }
    // Two consecutive numbers make a pair: N = 4 and N = 5 are both S3, on page indexes 2 and 3.
    // An odd count leaves the last signal without a partner.
    for (int N = 0; N < AShape.Signals; ++N)
        Cells.Place((N / 2 + N % 2) % Pages, Two, st_Signal, QStringLiteral("S%1").arg(N / 2 + 1),
                    rt_SignalRef);
    TGdrLibType* Plc = AShape.PlcModules > 0 ? PlcType(ADrawing) : nullptr;
    for (int M = 0; M < AShape.PlcModules; ++M) {
        const String Name = QStringLiteral("A%1").arg(M + 1);
        for (const TSymbolType T : {st_Plc, st_PlcRef}) {
            // The st_PlcRef symbol carries the same name as its module and wraps to page index 0
            // when the module is on the last page.
            TGdrSymbol* S =
                Cells.Place((M + (T == st_PlcRef ? 1 : 0)) % Pages, Plc, T, Name, rt_None);
            GivePinReferences(*S);
        }
    }
}

void FillGeneratedPage(TDrawing& ADrawing, TDocPage& APage, const TGeneratedProjectShape& AShape)
{
    TGdrLibType* Types[3] = {GeneratedType(ADrawing, 2), GeneratedType(ADrawing, 3),
                             GeneratedType(ADrawing, 4)};
    std::vector<TGdrSymbol*> Symbols;
    Symbols.reserve(size_t(AShape.SymbolsPerPage));
    for (int I = 0; I < AShape.SymbolsPerPage; ++I) {
        auto* S = new TGdrSymbol(Types[I % 3], true, true);
        S->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(I + 1));
        S->SetLay(1);
        S->SetPosition(CellPosition(AShape, I));
        APage.InsertSymbol(S);
        Symbols.push_back(S);
    }
    for (int I = 0; I < AShape.WiresPerPage; ++I) {
        const T3DLongPoint P = CellPosition(AShape, I);
        // The wire stays 2000 units clear of both cell edges: in cell 0 with a pitch of 10000 it
        // runs from X 22000 to X 28000 at Y 22000.
        auto* W = new TGdrLine(2, ls_Solid, 250, 0, 0);
        W->AddLinePoint({P.X + 2000, P.Y + 2000, 0});
        W->AddLinePoint({P.X + AShape.Pitch - 2000, P.Y + 2000, 0});
        W->SetLay(1);
        W->SetElectrical(true);
        APage.InsertLine(W);
        // The number of joins is the smallest of the wire, joined and symbol counts; a larger
        // SignalJoinedPerPage has no further effect.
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
        auto* A = new TArc({P.X + AShape.Pitch / 2, P.Y + AShape.Pitch / 2, 0}, AShape.Pitch / 4, 0,
                           2700, 0, 250);
        A->SetLay(1);
        APage.InsertArc(A);
    }
}

TDocPage* MakeGeneratedPage(TDrawing& ADrawing, const TGeneratedProjectShape& AShape,
                            const String& APageNumber)
{
    // The page is owned here while it is filled, so an exception frees it; afterwards the caller
    // owns it.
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
    AddGeneratedReferenceSymbols(*D, AShape);
    return D;
}
