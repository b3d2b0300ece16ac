// Reorganising symbol connections: library types' pins in name order, placed symbols following.

#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "model/FigurObject.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

std::vector<TConnection*> Items(const TConnections& AList)
{
    std::vector<TConnection*> R;
    R.reserve(size_t(AList.Count()));
    for (int I = 0; I < AList.Count(); ++I)
        R.push_back(AList.GetItem(I));
    return R;
}

// Puts the list's entries into AOrder (the same entries) by exchanges, which leave every entry
// alive and owned.
void Arrange(TConnections& AList, const std::vector<TConnection*>& AOrder)
{
    for (int I = 0; I < int(AOrder.size()); ++I) {
        if (AList.GetItem(I) == AOrder[size_t(I)])
            continue;
        for (int J = I + 1; J < AList.Count(); ++J)
            if (AList.GetItem(J) == AOrder[size_t(I)]) {
                AList.Exchange(I, J);
                break;
            }
    }
}

String Trimmed(const TConnection* C)
{
    return C ? C->PinName().trimmed() : String();
}

} // namespace

void TDrawing::ReorgSymbolPins()
{
    QStringList Result;
    const auto Show = [&] {
        if (Result.isEmpty())
            return;
        TMemoWindowRequest R;
        R.Caption = QStringLiteral("Reorg. Result");
        R.Width = 450;
        R.Height = 200;
        R.Lines = Result;
        ShowMemoWindow(R);
    };
    for (int L = 0; L < FLibTypes->Count(); ++L) {
        TGdrLibType* Type = FLibTypes->LibType(L);
        TConnections* Conns = Type ? Type->Connections() : nullptr;
        if (!Conns || Conns->Count() < 2)
            continue;
        const std::vector<TConnection*> Old = Items(*Conns);
        // The new order is computed and checked before anything moves, so a damaged type
        // changes nothing.
        std::vector<TConnection*> Sorted = Old;
        // A stable sort keeps pins that compare equal in their present order, so a type that is
        // already sorted counts as unmoved on the next run.
        std::stable_sort(Sorted.begin(), Sorted.end(), [](TConnection* A, TConnection* B) {
            return TConnections::AlfaSortPins(A, B) < 0;
        });
        // NewPos[I] is the sorted position of the entry now at I: B, A, C gives 1, 0, 2. Placed
        // symbols are rearranged by these positions and not by their own pin names, which may
        // differ from the type's.
        std::vector<int> NewPos(Old.size(), -1);
        QSet<const TConnection*> Seen;
        bool Damaged = false;
        for (size_t I = 0; I < Old.size(); ++I) {
            // A null or repeated entry has no position of its own: two equal pointers would find
            // the same slot and leave another one empty in each placed symbol.
            if (!Old[I] || Seen.contains(Old[I])) {
                Damaged = true;
                break;
            }
            Seen.insert(Old[I]);
            NewPos[I] = int(std::find(Sorted.begin(), Sorted.end(), Old[I]) - Sorted.begin());
        }
        if (Damaged) {
            ErrorMessage(Format(
                QStringLiteral("Fatal error: Symbol connections reorg.&&Figur: %s&&DO NOT SAVE "
                               "PROJECT FILE!!"),
                {Type->LibName()}));
            // Ends the loop but not the method, so the types reorganized before this one are still
            // listed by Show.
            break;
        }
        bool Moved = false;
        for (size_t I = 0; I < NewPos.size(); ++I)
            Moved = Moved || NewPos[I] != int(I);
        if (!Moved)
            continue;

        TSymbols* Raw = nullptr;
        LibTypeFindSymbols(Type, true, false, Raw);
        const TBorrowedList<TSymbols> Placed(Raw);
        Arrange(*Conns, Sorted);
        SetSaved(false);
        Result << Format(QStringLiteral("%s Reorganized"), {Type->LibName()});
        for (int K = 0; Placed && K < Placed->Count(); ++K) {
            TGdrSymbol* S = Placed->Symbol(K);
            TConnections* SC = S ? S->Connections() : nullptr;
            if (!SC)
                continue;
            const TDocPage* Page = SymbolFindPage(S);
            const String Where =
                Format(QStringLiteral("%s page %s (%s)"),
                       {S->SymbolTexts() ? S->SymbolTexts()->StringName() : String(),
                        Page ? Page->PageNumber() : String(), FormatPoint2DText(S->X, S->Y, 0)});
            // A symbol that does not match its type is reported, never indexed past its list.
            if (SC->Count() != int(Old.size())) {
                Result << Where + QStringLiteral(" not reorganized: %1 connections, its figure %2")
                                      .arg(SC->Count())
                                      .arg(Old.size());
                continue;
            }
            // Before keeps the old order after the list itself is rearranged; the pin names are
            // read from it further down.
            const std::vector<TConnection*> Before = Items(*SC);
            std::vector<TConnection*> After(Before.size());
            for (size_t I = 0; I < Before.size(); ++I)
                After[size_t(NewPos[I])] = Before[I];
            Arrange(*SC, After);
            if (S->MainGroupIndex() == 0 || Type->MultiSymbol())
                continue;
            bool Differs = false;
            // Both lists are in the new order by now, so equal positions belong together. The
            // question is asked only where a symbol's pin names differ from its type's.
            for (int I = 0; I < SC->Count() && !Differs; ++I)
                Differs = Trimmed(SC->GetItem(I)) != Trimmed(Conns->GetItem(I));
            if (!Differs ||
                !AskYesNo(ProgramTitle(), Format(QStringLiteral("PinSwop %s"), {Where})))
                continue;
            Result << Where + QStringLiteral(" PinSwopped");
            // The names are copied before the first SetPinName, because Before points to the very
            // connections that are about to be overwritten. The effect is that each position gets
            // back the name it had: names 4, 3 became 3, 4 with the exchange, and a yes makes them
            // 4, 3 again on the exchanged connections.
            QStringList OldNames;
            for (TConnection* C : Before)
                OldNames << C->PinName();
            for (int I = 0; I < SC->Count(); ++I)
                if (TPinTexts* T = SC->GetItem(I)->PinTexts())
                    T->SetPinName(OldNames[I]);
        }
    }
    Show();
}
