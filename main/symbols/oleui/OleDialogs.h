#pragma once

// The four dialogs of embedded objects and links as the program's own forms: Insert Object (a
// picture file, embedded or linked), Paste Special (the clipboard's entries, pasted or linked),
// Object Properties (general, view and link pages) and Edit Links (every link of a document).
// They answer the dialog callbacks of files/OleLinks.h once InstallOleDialogs() has run.

#include "files/OleLinks.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class TMrlListBox;

// The dialogs' place: centred across the screen, a third of the free height down.
QPoint OleDialogPosition(const QSize& AScreen, const QSize& ADialog);

// What the four forms share: the place above, taken when first shown.
class TOleDialog : public QDialog {
    Q_OBJECT
public:
    explicit TOleDialog(QWidget* AParent);

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    bool FPlaced = false;
};

class TInsertObjectForm : public TOleDialog {
    Q_OBJECT
public:
    explicit TInsertObjectForm(const TInsertObjectChoice& AChoice, QWidget* AParent = nullptr);
    // The choice as the form holds it.
    TInsertObjectChoice Choice() const;
    void accept() override;

    QRadioButton* CreateNewButton;
    QRadioButton* CreateFromFileButton;
    QLineEdit* FileEdit;
    QPushButton* BrowseButton;
    QCheckBox* LinkCheck;
    QLabel* ResultLabel;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    void UpdateState();
};

class TPasteSpecialForm : public TOleDialog {
    Q_OBJECT
public:
    explicit TPasteSpecialForm(const TPasteSpecialChoice& AChoice, QWidget* AParent = nullptr);
    // The chosen entry (its index in the choice's entries, -1 none) and whether to link.
    TPasteSpecialChoice Choice() const;

    QRadioButton* PasteButton;
    QRadioButton* PasteLinkButton;
    TMrlListBox* AsList;
    QLabel* ResultLabel;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    void FillList();
    void UpdateResult();

    QStringList FEntries;
};

class TObjectPropertiesForm : public TOleDialog {
    Q_OBJECT
public:
    explicit TObjectPropertiesForm(const TObjectPropertiesInfo& AInfo, QWidget* AParent = nullptr);

    QTabWidget* Pages;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

// The source a link is changed to: a file name, typed or browsed for.
class TChangeSourceForm : public TOleDialog {
    Q_OBJECT
public:
    explicit TChangeSourceForm(const String& ASource, QWidget* AParent = nullptr);
    String Source() const;

    QLineEdit* SourceEdit;
    QPushButton* BrowseButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

class TEditLinksForm : public TOleDialog {
    Q_OBJECT
public:
    TEditLinksForm(TOleUILinksInfo& ALinks, const String& ACaption, QWidget* AParent = nullptr);

    // The link numbers of the selected rows, in list order.
    QList<quint32> SelectedLinks() const;
    void UpdateNow();
    void OpenSource();
    void ChangeSource();

    QTreeWidget* LinkList;
    QLabel* SourceLabel;
    QLabel* TypeLabel;
    QRadioButton* AutomaticButton;
    QRadioButton* ManualButton;
    QPushButton* CloseButton;
    QPushButton* UpdateNowButton;
    QPushButton* OpenSourceButton;
    QPushButton* ChangeSourceButton;
    QPushButton* BreakLinkButton;

private:
    void FillList();
    void RefreshRow(int ARow);
    void ShowCurrent();
    void SetUpdateOption(quint32 AOption);

    TOleUILinksInfo& FLinks;
};

// Each dialog shown modally over the active window; true when confirmed.
bool ShowInsertObjectDialog(TInsertObjectChoice& AChoice);
bool ShowPasteSpecialDialog(TPasteSpecialChoice& AChoice);
bool ShowObjectPropertiesDialog(const TObjectPropertiesInfo& AInfo);
void ShowEditLinksDialog(TOleUILinksInfo& ALinks, const String& ACaption);

// Makes the forms the file layer's dialog callbacks, and ARepaint its repaint after a link was
// updated (without one, every top-level window is repainted). Called by the program's start-up,
// never by RegisterAll(), so test programs open no modal window; calling it again replaces them.
void InstallOleDialogs(std::function<void()> ARepaint = {});
