#pragma once

// The move dialog: moves a module among its siblings in the distribution tree while the
// preview shows the result. The preview's redraw and its frame around the moved module are
// the caller's (Redraw with the node's present index).

#include "plugins/panel/core/PanelModel.h"

#include <QDialog>

#include <functional>

class QToolButton;

namespace panel {

class TFormMoveComponent : public QDialog {
public:
    TFormMoveComponent(QWidget* owner, TModuleTree& tree, int nodeIndex, const String& compFunc,
                       const String& typeDesc, std::function<void(int node)> redraw,
                       const std::function<String(int)>& text, String positionsFile);
    ~TFormMoveComponent() override;

    // The node's index differs from the one it had when the dialog opened.
    bool ModificationMade = false;
    int NodeIndex() const { return FNode; }

    void SpeedButtonMoveLeftClick() { SwapItems(-1); }
    void SpeedButtonMoveRightClick() { SwapItems(+1); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void SwapItems(int direction);
    void UpdateSpeedButtons();

    TModuleTree& FTree;
    const int FBornIndex;
    int FNode;
    std::function<void(int)> FRedraw;
    QToolButton* FLeft = nullptr;
    QToolButton* FRight = nullptr;
    String FPositionsFile;
};

} // namespace panel
