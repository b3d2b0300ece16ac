#pragma once

// The program's message box form, built per call from a request of the message-box family, and
// the presenter that shows the kit's dialogs for the family.

#include "uicore/Dialogs.h"

#include <QDialog>
#include <QList>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class TMrlPanel;

class TMessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMessageDialog(QWidget* AParent = nullptr);

    // Builds the box of a message request: caption, lines, icon, size, check box, buttons.
    void Build(const TDialogRequest& ARequest);
    // Builds the borderless pop-up above the request's point.
    void BuildPopup(const TDialogRequest& ARequest);
    // The result once the box ended: the button number, 0 (Esc, close icon, timer) or 100.
    int Result() const;
    // The text line labels "Line1", "Line2", ...
    QList<QLabel*> LineLabels() const;
    // The control that has the focus when the box opens.
    QWidget* FocusTarget() const { return FFocusTarget; }

    TMrlPanel* MrlPanel;
    QCheckBox* CheckBox1;
    std::array<QPushButton*, 4> Buttons;
    QTimer* Timer1;
    QLabel* Image = nullptr;

    int LineCount = 0;
    bool LeftAlign = false;
    bool ButtonClicked = false;
    bool AllowESC = true;
    int TextTop = 0;
    int LongestLine = 0;
    int ShowTime = 0;

public slots:
    // The close message: ends the box with 100.
    void CloseFromOutside();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void reject() override;

private:
    void GetLines(const String& AText);
    int TextWidth(const String& AText) const;
    void ButtonClick(int AButton);
    void TimerFired();

    QWidget* FFocusTarget = nullptr;
};

// Shows a message request modally and fills its result and check box.
void PresentMessageBox(TDialogRequest& ARequest);
// Shows a one-line request with hidden echo modally; Result 1 with the value on OK.
void PresentPasswordInput(TDialogRequest& ARequest);

// Makes the kit's forms the presenter of the message-box family and the small dialogs. The
// program calls it at start-up; tests answer through an answerer instead.
void InstallDialogPresenter();
