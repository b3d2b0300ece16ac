#pragma once

// The small dialogs built at run time: the list choice, the line order, the read-only list window
// and the built-in character picker. Each presents a request of the message-box family.

#include "uicore/Completion.h"
#include "uicore/Dialogs.h"
#include "uikit/MarkedControls.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// The list of the list choice: a double click ends its dialog with OK.
class TEventListBox : public TMrlListBox {
    Q_OBJECT
public:
    explicit TEventListBox(QWidget* AParent = nullptr);
};

class TSelectFromListForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectFromListForm(const TDialogRequest& ARequest, QWidget* AParent = nullptr);
    // The chosen item (-1 none) and, with multi-select, the selected items.
    void Collect(TDialogRequest& ARequest) const;
    QLabel* Label;
    TEventListBox* ListBox;
    QPushButton* OkButton;
    QPushButton* CancelButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    QSize FDesignSize;
    QSize FListSize;
    int FButtonTop = 0;
};

// The handlers of the line-order dialog's buttons. They work on the memo's lines through the
// model's line actions and only read and set its caret; the form owns the memo.
class THelperClass {
public:
    QPlainTextEdit* FMemo = nullptr;
    // The moved line keeps the caret, so that repeated clicks carry it on.
    void MoveUpClick(QObject* Sender);
    void MoveDownClick(QObject* Sender);
    void SortClick(QObject* Sender);
    // The line that holds the caret, or the start of the selection.
    int CaretLine() const;
    QStringList Lines() const;

private:
    void Move(int (*AAction)(QStringList&, int));
    // One undo step in the memo; the caret goes to ALine at its column (or the line's end).
    void SetLines(const QStringList& ALines, int ALine, int AColumn);
};

class TEditListOrderForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditListOrderForm(const TDialogRequest& ARequest, QWidget* AParent = nullptr);
    ~TEditListOrderForm() override;
    QStringList Lines() const { return Helper->Lines(); }
    std::unique_ptr<THelperClass> Helper;
    QLabel* Label;
    QPlainTextEdit* Memo;
    QToolButton* UpButton;
    QToolButton* DownButton;
    QPushButton* SortButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

// The read-only text window: non-modal, closed by its button.
class TListWindow : public QDialog {
    Q_OBJECT
public:
    TListWindow(int AWidth, int AHeight, QWidget* AParent = nullptr);
    QPlainTextEdit* Memo;
    QPushButton* CloseButton;
};
// Creates the window, shows it non-modally and returns it (deleted when closed).
TListWindow* ShowListWindow(const String& ACaption, int AWidth, int AHeight);

// The built-in character picker: 16 x 8 cells of the codes 128..255 in the ANSI code page; the
// euro sign is chosen until a cell is.
class TCharPickerForm : public QDialog {
    Q_OBJECT
public:
    explicit TCharPickerForm(QWidget* AParent = nullptr);
    QChar Character() const { return FCharacter; }
    void Choose(int AColumn, int ARow);
    QTableWidget* Grid;
    QListWidget* Preview;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    QChar FCharacter = CharacterMapDefault;
};
// The picker's caption and button texts (the shared edit menu sets them).
void SetCharPickerTexts(const String& ACaption, const String& AOk, const String& ACancel);

void PresentSelectFromList(TDialogRequest& ARequest);
void PresentEditListOrder(TDialogRequest& ARequest);
// ListWindow requests go to the registered presenter (the lists' list window) when there is one,
// else to TListWindow.
void SetListWindowPresenter(TDialogHandler APresenter);
void PresentListWindow(TDialogRequest& ARequest);
void PresentCharPicker(TDialogRequest& ARequest);
