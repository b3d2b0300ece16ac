#pragma once
// The watch buttons at the right end of the status bar (save status, local switch, technical
// information, web update), their right-click menu and the checks behind them.

#include "foundation/WebUpdate.h"
#include "platform/rtl/Types.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QStatusBar;
class TInfoViewer;

class TStatusButtons : public QObject {
public:
    // What the buttons ask of the main window.
    struct THost {
        std::function<bool()> HasDocuments;
        std::function<void()> SaveStatusClick; // the active window's not-saved warning
        std::function<void()> LocalSwitchClick;
        std::function<void()> WebUpdateClick; // the options on the web-update page
        std::function<void(const QPoint& APos, const String& AText, bool AAutomatic,
                           std::function<void()> AOnChecked)>
            ShowNotice;
        std::function<QPoint()> ClientBottomRight; // screen position
        std::function<QDateTime()> Now;
    };
    // The web-update component is the main window's (not owned).
    TStatusButtons(QStatusBar* ABar, TmrlWebUpdate& AUpdate, THost AHost);
    ~TStatusButtons() override;

    // Placing: at the front (left end) or as the rightmost, pushing the others left.
    QToolButton* AddWatchButton(bool AAtFront);
    // Takes the button out (the ones left of it move right) and clears the reference.
    void RemoveWatchButton(QPointer<QToolButton>& AButton);
    const std::vector<QToolButton*>& WatchButtons() const { return FWatch; }

    // The buttons the settings ask for at start.
    void InsertStartButtons();
    void InsertSaveStatusBtn();
    void InsertLocalSwitchBtn();
    void InsertTechInfoBtn();
    void InsertWebUpdateBtn();
    QToolButton* SaveStatusBtn() const { return FSaveStatus; }
    QToolButton* LocalSwitchBtn() const { return FLocalSwitch; }
    QToolButton* TechInfoBtn() const { return FTechInfo; }
    QToolButton* WebUpdateBtn() const { return FWebUpdate; }
    // Enables the save-status button while documents exist.
    void UpdateState();

    // The right-click menu of a button; its items for tests.
    void PopupFor(QToolButton* AButton);
    QMenu* PopupMenu() const { return FPopup; }
    QAction* PopupItem(const char* AName) const;

    // The check (run once from idle while its state is 0), its result and the patch notice.
    TmrlWebUpdate& WebUpdate() const { return *FUpdate; }
    void CheckWebUpdate();
    void WebUpdateCheckCompleted();
    void ShowPatchStatus(bool AAutoPopup);
    void ShowSaveStatus(bool AAutomatic, const String& AMsg);
    // Technical information through the information viewer.
    void CheckShowTechInfo();
    void DoShowTechInfo(int ACount);
    int NewTechInfoCount() const { return FNewTechInfoCount; }

protected:
    // The buttons keep their distance from the bar's right end when it changes size.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    QToolButton* MakeButton(QPointer<QToolButton>& ATarget, int AImage, Word AHint,
                            std::function<void()> AClick, bool AAtFront);
    QPoint Above(const QToolButton* AButton) const;
    void AutoClick();
    void Completed(TObject* ASender, TWupChecks AChecks);

    QStatusBar* FBar;
    int FBarWidth = 0; // the width the buttons were placed for
    THost FHost;
    std::vector<QToolButton*> FWatch; // right to left: item 0 is the rightmost
    QPointer<QToolButton> FSaveStatus;
    QPointer<QToolButton> FLocalSwitch;
    QPointer<QToolButton> FTechInfo;
    QPointer<QToolButton> FWebUpdate;
    QMenu* FPopup = nullptr;
    QToolButton* FPopupButton = nullptr;
    TmrlWebUpdate* FUpdate;
    std::unique_ptr<TInfoViewer> FViewer;
    int FNewTechInfoCount = 0;
};

// The information viewer of the web-update library "mrlwup.so" of the program folder, bound by
// name; without the library (it is an outside one) every call does nothing.
class TInfoViewer {
public:
    explicit TInfoViewer(const String& AHomeDir);
    ~TInfoViewer();
    bool Usable() const;
    void ShowInfo(const String& ATitle, int AMaxMessages);
    void CloseInfoWindow();

private:
    struct TBinding;
    std::unique_ptr<TBinding> FBinding;
};
