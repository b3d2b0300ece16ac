#pragma once

// The connection lines of a generation in the program: the wanted lines collected from the
// distribution tree and the placed symbols, the routes drawn, the supply snapped onto them, the
// loose ends joined, and every tree net checked against the net the program traces. When a
// step fails or a net differs, straight lines are drawn instead.

#include "PanelLines.h"

namespace panel {

class TConnectionLines {
public:
    explicit TConnectionLines(TPanelGeneration& generation);

    // The whole line step of the layout.
    void Run();

    bool GetLinesBetweenSymbols();
    bool AddLineBetweenSymbols(const kvn::KvnPtr<kvn::IKvnSymbol>& feeder,
                               const kvn::KvnPtr<kvn::IKvnSymbol>& module, int feederIndex,
                               int supplySide);
    unsigned FindModuleSymbolHandle(int itemHandle) const;
    bool NeedsConnectionLine(const String& article) const;
    bool CheckIfEachNetIsConnected();
    void DrawLines();
    void SnapSupplySymbol();
    void JoinLooseLineEnds();
    void ConnectLines();
    void DrawSimpleLines();
    void DeleteDrawnLines();

    TLineRouter Router;

private:
    kvn::KvnPtr<kvn::IKvnPage> LayoutPage() const;
    kvn::KvnPtr<kvn::IKvnSymbol> LayoutSymbol(unsigned handle) const;
    void AddHostLine(const TPoint3D& a, const TPoint3D& b, int pen) const;
    std::vector<std::vector<TPoint3D>> PageLinePoints(std::vector<int>* pens = nullptr) const;
    String Text(int id) const;
    void Message(const String& text) const;

    TPanelGeneration& G;
};

// The generation's step: TConnectionLines(generation).Run().
void DrawConnectionLines(TPanelGeneration& generation);

} // namespace panel
