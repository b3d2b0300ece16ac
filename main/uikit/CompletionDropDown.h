#pragma once

// The completion drop-down of the edit boxes: a frameless list under the box with the history's
// texts that begin with (or resemble) what the box holds. It never takes the focus: while it
// shows, the box hands it Down, Up, Enter, Esc and Delete. It follows the box's window by move
// events.

#include "platform/rtl/Types.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QListWidget;

class TCompletionDropDown : public QObject {
    Q_OBJECT
public:
    // AEdit is the box; ASearchText gives what it holds, ATake puts a chosen text into it.
    TCompletionDropDown(QWidget* AEdit, std::function<String()> ASearchText,
                        std::function<void(const String&)> ATake);
    ~TCompletionDropDown() override;

    bool AutoCom() const { return FAutoCom; }
    // Switching on needs a loaded history; without one the switch stays off.
    void SetAutoCom(bool AValue);
    bool ForceAutoCom() const { return FForceAutoCom; }
    void SetForceAutoCom(bool AValue);
    int DropDownCount = 7;
    QChar HiLine;
    QChar LowLine;

    // Completion is on for the box: always, or switched on by Ctrl+Space.
    bool Active() const { return FAutoCom || (FForceAutoCom && FIntShowAutoCom); }
    bool Shown() const;
    QListWidget* List() const { return FList; }
    QWidget* Window() const { return FForm; }
    int Rows() const { return Shown() ? FRows : 0; }

    // Fills the drop-down with prefix or similar candidates; true when it shows.
    bool Update(bool ASimilar);
    void Hide();
    // Takes the selected candidate.
    void Take();
    // A key in the box; true when the drop-down used it. AHasText: the box is not empty.
    bool KeyPress(QKeyEvent* AEvent, bool AHasText);
    // After the box's text changed: typed text refreshes the candidates.
    void TextChanged();
    void FocusOut();
    // Adds the text to the history while completion is active.
    void AddText(const String& AText);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void MakeReady();
    void Place();

    QWidget* FEdit;
    std::function<String()> FSearchText;
    std::function<void(const String&)> FTake;
    bool FAutoCom = false;
    bool FForceAutoCom = false;
    bool FIntShowAutoCom = false;
    bool FListActive = false; // the keys go to the list
    QPointer<QWidget> FForm;
    QPointer<QObject> FWatchedWindow;
    QListWidget* FList = nullptr;
    int FRows = 0;
};
