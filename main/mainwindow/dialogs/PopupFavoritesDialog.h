#pragma once
// The favourites of the drawing's pop-up menu: one of its commands bound to each of Shift, Ctrl
// and Alt, which a right click with that key held runs at once.

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QMenu;

class TPopupFavoritesDialog : public QDialog {
public:
    // The three boxes show the items at the indexes (none for an index outside the menu).
    TPopupFavoritesDialog(QMenu* AMenu, int AShift, int ACtrl, int AAlt,
                          QWidget* AParent = nullptr);
    ~TPopupFavoritesDialog() override;
    QComboBox* ShiftBox() const { return FBoxes[0]; }
    QComboBox* CtrlBox() const { return FBoxes[1]; }
    QComboBox* AltBox() const { return FBoxes[2]; }
    // The index of the menu item a box names; -1 for none or no item of that caption.
    int IndexOf(const QComboBox* ABox) const;

private:
    QMenu* FMenu;
    QComboBox* FBoxes[3] = {};
    QLabel* FLabels[3] = {};
};

// Runs the dialog; on OK the three indexes are replaced and the result is true.
bool EditPopupFavorites(QMenu* AMenu, int& AShift, int& ACtrl, int& AAlt);
// The item at AIndex when it is visible, enabled and runs something; none otherwise.
QAction* GetFavoriteMenuItem(const QMenu* AMenu, int AIndex);
// A caption without its hot-key markers and "...", as entries and items are compared.
QString CleanMenuCaption(QString ACaption);
