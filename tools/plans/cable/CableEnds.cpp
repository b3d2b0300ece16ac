/*
 * Fills both ends of the requested wires with the data of the symbols they point to. A first pass
 * gathers the distinct symbol handles, a second reads each symbol into one template end, and a
 * third copies the templates into the ends through the handle-to-index map. Detaching the ends on
 * cable symbols and marking terminal output pins come last, since both need the symbol data.
 */
#include "CableEnds.h"

#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbols.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/SysUtils.h"

#include <unordered_map>

namespace plan {

namespace {

constexpr int TextCableMismatch = 15114;
constexpr int32_t PinIsOutputBit = 0x10;

} // namespace

void ReadCableEnds(TPlanHost& AHost, TKvnCablewireList& AList,
                   const std::function<void(const String&)>& AErrorLog, bool ADetachCables)
{
    std::vector<int32_t> Handles;
    std::unordered_map<int32_t, size_t> Seen;
    for (int i = 0; i < AList.Count(); ++i) {
        for (const bool FromSide : {false, true}) {
            const int32_t H = AList.GetItem(i)->CableEnd(FromSide).SymbolHandle;
            // The map keeps the handle's place in Handles, which is also its template's place in
            // Filled: handles 7, 9, 7 give the list 7, 9, and both ends on 7 use template 0.
            // Handle 0 is an end without a symbol and stays as requested.
            if (H != 0 && Seen.emplace(H, Handles.size()).second)
                Handles.push_back(H);
        }
    }
    if (Handles.empty())
        return;
    AHost.PrefetchSymbols(Handles);
    // One filled end per symbol, copied into the ends that show it.
    std::vector<TKvnCableEnd> Filled(Handles.size());
    for (size_t s = 0; s < Handles.size(); ++s) {
        const TPlanSymbolRead& R = AHost.ReadSymbol(Handles[s]);
        TKvnCableEnd& E = Filled[s];
        E.SymbolFilename = R.Filename;
        E.FunctionText = R.Texts.FunctionText;
        E.TypeText = R.Texts.TypeText;
        E.ArticleText = R.Texts.Article;
        E.RefDes = R.RefDes;
        E.FullName = R.FullRefID;
        E.SymbolIsTerm = R.SymbolType == SymbolTypeTerminal;
        E.SymbolIsPowerrail = R.SymbolType == SymbolTypePowerrail;
        E.KvnSymConns = std::make_unique<TKvnSymConnList>();
        for (size_t p = 0; p < R.PinNames.size(); ++p) {
            TKvnSymConn C;
            C.NameText = R.PinNames[p];
            if (p < R.PinTexts.size()) {
                C.FunctionText = R.PinTexts[p].FunctionText;
                C.LabelText = R.PinTexts[p].Label;
                C.Description = R.PinTexts[p].Description;
            }
            C.IOStatus = p < R.PinIOStatus.size() ? R.PinIOStatus[p] : 0;
            if (E.SymbolIsPowerrail && p > 0)
                C.NameText = R.PinNames.front();
            E.KvnSymConns->Add(C);
        }
    }

    for (int i = 0; i < AList.Count(); ++i) {
        for (const bool FromSide : {false, true}) {
            TKvnCableEnd& E = AList.GetItem(i)->CableEnd(FromSide);
            if (E.SymbolHandle == 0)
                continue;
            const size_t s = Seen.at(E.SymbolHandle);
            const TKvnCableEnd& F = Filled[s];
            E.SymbolFilename = F.SymbolFilename;
            E.FunctionText = F.FunctionText;
            E.TypeText = F.TypeText;
            E.ArticleText = F.ArticleText;
            E.RefDes = F.RefDes;
            E.FullName = F.FullName;
            E.SymbolIsTerm = F.SymbolIsTerm;
            E.SymbolIsPowerrail = F.SymbolIsPowerrail;
            // Each end owns its connection list, so it gets a clone; handing over the template's
            // own list would leave nothing for the next end on that symbol.
            E.KvnSymConns = F.KvnSymConns->Clone();
            if (ADetachCables && AHost.ReadSymbol(E.SymbolHandle).SymbolType == SymbolTypeCable) {
                if (AErrorLog)
                    AErrorLog(Format(GetToolString(TextCableMismatch), {E.NameText()}));
                // The end keeps the texts just copied; handle 0 makes MakeOutputList count this
                // side of the wire as unconnected.
                E.SymbolHandle = 0;
                E.SymbolPinIndex = -1;
                continue;
            }
            // The index is checked against both bounds before GetItem, so an end without a pin
            // (-1) is simply not marked.
            E.SymbolIsTermAndPinIsOutput =
                E.SymbolIsTerm && E.SymbolPinIndex >= 0 && E.SymbolPinIndex < E.PinCount() &&
                (E.KvnSymConns->GetItem(E.SymbolPinIndex).IOStatus & PinIsOutputBit) != 0;
        }
    }
}

} // namespace plan
