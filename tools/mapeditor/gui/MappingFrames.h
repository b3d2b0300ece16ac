#pragma once

// The page frames over the core's models: a list page (drawing list, receiver lists on a scroll
// area, drag and drop, keys, context menu, typed names) and a value page (drawing list, the
// two-column grid with its row editor of two combo boxes, the forced values of an import).

#include "tools/mapeditor/core/ListMapping.h"
#include "tools/mapeditor/core/OneToOneMapping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>
#include <vector>

class QGroupBox;

namespace mapeditor {

// A list that drags its selection to the other lists of its frame.
class TMapListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TMapListBox(QWidget* AParent = nullptr);
    std::vector<int> SelectedRows() const;
    // The drop of another list of the frame (the source) on this one.
    std::function<void(TMapListBox* ASource)> OnDropped;
    // Whether a drag may start on the item (a marked drawing item may not).
    std::function<bool(int ARow)> CanDrag;

protected:
    void startDrag(Qt::DropActions AActions) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
};

// Drawing items: a marked one grey, "(" + part before "|" + ")"; columns at "|".
class TMarkedItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<bool(int ARow)> IsMarked;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override;
};

class TFrameMapping : public QWidget {
    Q_OBJECT
public:
    TFrameMapping(TListMapping& AModel, int AColumnCount, QWidget* AParent = nullptr);

    TListMapping& Model() { return FModel; }
    TMapListBox* ListBoxFrom() const { return FFrom; }
    QScrollArea* ScrollBox() const { return FScroll; }
    const std::vector<TMapListBox*>& ReceiverListBoxes() const { return FReceivers; }
    TMapListBox* Receiver(const String& AKey) const;
    // The widgets again from the model (after a load or a change there).
    void Refresh();
    void UpdateDimming();
    // The receiver lists placed as the owner's width gives.
    void JustifyListBoxWidthsToOwner();

    // Typed names go through this prompt (tests answer it); by default an input box.
    std::function<String()> AskUserDefinedName;
    // The refusal of a typed name; by default an information box.
    std::function<void(const String&)> ShowInformation;
    // A drawing item clicked: its row (the window shows a block's tags).
    std::function<void(int ARow)> OnFromClicked;

    void UserDefinedField(int AReceiver);
    void RemoveSelected(int AReceiver);

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void CreateListBoxes();
    void Dropped(TMapListBox* ASource, TMapListBox* ATarget);
    int IndexOf(const QObject* AList) const;
    void FromClicked(int ARow);

    TListMapping& FModel;
    int FColumnCount;
    TMapListBox* FFrom;
    QSplitter* FSplitter;
    QScrollArea* FScroll;
    QWidget* FBox;
    std::vector<TMapListBox*> FReceivers;
    std::vector<QLabel*> FLabels;
    TMarkedItemDelegate* FDelegate;
};

// The row editor: two combo boxes over a grid row.
class TFrameFromTo : public QWidget {
    Q_OBJECT
public:
    explicit TFrameFromTo(QWidget* AParent);
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    bool Canceled = false;
    int Row = -1;
    std::function<void()> OnExit;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
};

class TOne2oneMapFrame : public QWidget {
    Q_OBJECT
public:
    TOne2oneMapFrame(TOneToOneMapping& AModel, QWidget* AParent = nullptr);

    TOneToOneMapping& Model() { return FModel; }
    QListWidget* ListBoxFrom() const { return FFrom; }
    QTableWidget* Grid() const { return FGrid; }
    TFrameFromTo* RowEditor() const { return FFromTo; }
    QGroupBox* GroupImport() const { return FGroupImport; }
    QCheckBox *ChkForceSymbol, *ChkForceProject;
    QLineEdit *EditForceSymbol, *EditForceProject;
    QPushButton *BtnAdd, *BtnEdit, *BtnRemove;
    QLabel *PanelLeft, *PanelRight;

    QStringList ComboBoxLeftValues, ComboBoxRightValues;
    // "Please enter a value": true for OK (back to the editor); by default a box.
    std::function<bool()> AskForValue;
    String LangTextPleaseEnterAValue = QStringLiteral("Please enter a value");

    void Refresh();
    void UpdateEnabled();
    void EditRow(int ARow, bool ADragged);
    void EndEditRow();
    void AddFromListbox(int AFromRow);
    void SetForceItemName(const String& ASymbolText, const String& AProjectText);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void ForceEdited();

    TOneToOneMapping& FModel;
    QListWidget* FFrom;
    QTableWidget* FGrid;
    QGroupBox* FGroupImport;
    QPointer<TFrameFromTo> FFromTo;
    TMarkedItemDelegate* FDelegate;
    bool FEnding = false;
};

} // namespace mapeditor
