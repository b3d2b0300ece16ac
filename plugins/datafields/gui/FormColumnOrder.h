#pragma once

// The column-order dialog: the [ColOrder] names of a settings file in a list, moved by two
// arrows or by dragging, saved by "Ok". The first name stays first.

#include "platform/rtl/Types.h"

#include <QDialog>
#include <QListWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace datafields {

enum class TSaveChanges {
    sc_NotDesided,
    sc_Yes,
    sc_No
};

// The list that refuses drags from or onto its first item.
class TOrderList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    static bool AcceptsDrag(int start, int over) { return start > 0 && over > 0; }
    // Moves the item at start to target when the drag is accepted.
    bool DropAt(int start, int target);

signals:
    void Moved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int FStartPosition = -1;
};

class TFormColumnOrder : public QDialog {
    Q_OBJECT
public:
    // The plug-in's text by number.
    using TTexts = std::function<String(int)>;
    // A Yes/No question; no value when it was closed without either.
    using TAsk = std::function<std::optional<bool>(const String& text)>;
    using TTell = std::function<void(const String& text)>;

    TFormColumnOrder(QWidget* owner, const String& iniFilePath, TTexts texts, TAsk ask, TTell tell);

    // After closing: the new order was saved.
    bool ChangeHappened = false;

    TOrderList* List() const { return FList; }
    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }
    QStringList Order() const;
    void ButtonOKClick();
    void ButtonCancelClick();
    void MoveSelected(int step);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateButtons();
    void Save();

    TSaveChanges FDoSaveChanges = TSaveChanges::sc_NotDesided;
    String FPathToIni;
    QStringList FOldOrder;
    TTexts FTexts;
    TAsk FAsk;
    TTell FTell;
    TOrderList* FList = nullptr;
    QToolButton* FUp = nullptr;
    QToolButton* FDown = nullptr;
};

} // namespace datafields
