#pragma once

// Two small modal choices: the database fields whose values are not saved into the project, and
// one of several choices by radio buttons under a message, with an optional check box.

#include "options/DatabasePage.h"
#include "uikit/DialogBase.h"

#include <QList>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TMrlPanel;

class TDBFieldSaveForm : public TMrlDialog {
    Q_OBJECT
public:
    explicit TDBFieldSaveForm(const QList<TDBFieldChoice>& AChoices, QWidget* AParent = nullptr);
    // The ticked names in list order.
    QStringList Checked() const;

    QTreeWidget* ListView = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// True on OK with AChoices' flags 1 for a ticked field and 0 for the others; unchanged on Cancel.
bool ExecuteDBFieldSaveDialog(QList<TDBFieldChoice>& AChoices);

class TRadioselectDialog : public TMrlDialog {
    Q_OBJECT
public:
    TRadioselectDialog(const String& ACaption, const String& AMessage, const String& AGroupCaption,
                       const QStringList& AChoices, const String& ACheckCaption, bool AChecked,
                       QWidget* AParent = nullptr);
    int Choice() const;
    bool Checked() const;
    // One label height: 16 pixels at the screen's scale.
    int LineHeight() const;
    // Where the radio group stands when there is no message.
    static constexpr int GroupTop = 8;

    TMrlPanel* MrlPanel = nullptr;
    QGroupBox* RadioGroup = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    int LineCount = 0;
    int LongestLine = 0;
    int TextTop = 0;

private:
    QButtonGroup* FButtons = nullptr;
};

// The index of the chosen button (0 preselected), -1 when cancelled; on OK AChecked is the check
// box's state (also while the box is hidden).
int ExecuteRadioSelectDialog(const String& ACaption, const String& AMessage,
                             const String& AGroupCaption, const QStringList& AChoices,
                             const String& ACheckCaption, bool& AChecked);
