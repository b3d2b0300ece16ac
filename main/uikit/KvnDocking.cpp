/*
 * Hosts windows in slide-out tool panels and passes on what happens to a panel or its floating
 * frame through handlers. DockIntoToolPanel builds the panel, moves the window in, floats it and
 * then stores the handlers; the event overrides call them after the base class has done its part.
 * The handlers reach into the hosted window, so they must be gone when it is: WatchHostedWindow
 * ties ClearHandlers to its destruction.
 */
#include "uikit/KvnDocking.h"

#include <QCloseEvent>

namespace {

void Notify(const TPanelEvent& AEvent, QObject* ASender)
{
    if (AEvent)
        AEvent(ASender);
}

} // namespace

TKvnDockForm::TKvnDockForm(QWidget* AOwner) : TCustomDockForm(AOwner) {}

void TKvnDockForm::closeEvent(QCloseEvent* AEvent)
{
    TCustomDockForm::closeEvent(AEvent);
    // A closed frame must not call into a window that may be freed next.
    const TPanelEvent Close = std::move(OnClose);
    // Moving does not promise an empty source, so the member is cleared outright. A second close
    // event then finds nothing to call, while the local keeps the handler alive during its own
    // call.
    OnClose = nullptr;
    OnSizeMove = nullptr;
    Notify(Close, this);
}

void TKvnDockForm::moveEvent(QMoveEvent* AEvent)
{
    TCustomDockForm::moveEvent(AEvent);
    Notify(OnSizeMove, this);
}

TKvnAdvToolPanel::TKvnAdvToolPanel(QWidget* AOwner) : TAdvToolPanel(AOwner) {}

TKvnAdvToolPanel::~TKvnAdvToolPanel()
{
    // The hosted window goes with the panel's children: its end must not reach this panel.
    QObject::disconnect(FWindowWatch);
    ClearHandlers();
}

void TKvnAdvToolPanel::ClearHandlers()
{
    OnHide = nullptr;
    OnDockedOrUndocked = nullptr;
    OnSizeMove = nullptr;
    // The cast gives null both without a frame and for a frame of another class.
    if (auto* Form = qobject_cast<TKvnDockForm*>(DockForm())) {
        Form->OnClose = nullptr;
        Form->OnSizeMove = nullptr;
    }
}

void TKvnAdvToolPanel::WatchHostedWindow(QWidget* AWindow)
{
    // One window is watched at a time; an earlier watch ends here.
    QObject::disconnect(FWindowWatch);
    FWindowWatch = connect(AWindow, &QObject::destroyed, this, [this] { ClearHandlers(); });
}

TCustomDockForm* TKvnAdvToolPanel::CreateDockForm()
{
    return new TKvnDockForm(window());
}

bool TKvnAdvToolPanel::DockStarting()
{
    // An index of -1 means the panel is in no tab's list, and such a panel does not start docking.
    return PanelIndex() != -1 && TAdvToolPanel::DockStarting();
}

void TKvnAdvToolPanel::DockEnded()
{
    TAdvToolPanel::DockEnded();
    Notify(OnDockedOrUndocked, this);
}

void TKvnAdvToolPanel::SizeMoved()
{
    TAdvToolPanel::SizeMoved();
    Notify(OnSizeMove, this);
}

void TKvnAdvToolPanel::ExitSizeMove()
{
    TAdvToolPanel::ExitSizeMove();
    Notify(OnSizeMove, this);
    // The width the user gave is the one the next roll-out uses.
    OpenWidth = width();
}

void TKvnAdvToolPanel::AboutToHide()
{
    TAdvToolPanel::AboutToHide();
    Notify(OnHide, this);
}

void TKvnAdvToolPanel::RollInInstant()
{
    TAdvToolPanelTab* Tab = this->Tab();
    TToolPanel* Item = GetToolPanelItem(this);
    if (!Tab || !Item || Item->State != psOpened)
        return;
    const TSlideSpeed Speed = Tab->SlideSpeed;
    // The speed belongs to the tab and so to its other panels too; it is put back on both ways
    // out.
    Tab->SlideSpeed = ssInstant;
    try {
        Tab->RollIn(*Item);
    } catch (...) {
        Tab->SlideSpeed = Speed;
        throw;
    }
    Tab->SlideSpeed = Speed;
}

TToolPanel* GetToolPanelItem(TAdvToolPanel* APanel)
{
    if (!APanel || !APanel->Tab())
        return nullptr;
    const int Index = APanel->PanelIndex();
    // The pointer leads into the tab's own list, so use it at once and do not keep it.
    return Index < 0 ? nullptr : &APanel->Tab()->Panels(Index);
}

TKvnAdvToolPanel* DockIntoToolPanel(QWidget* AWindow, TAdvToolPanelTab* ATab, TPanelEvent AOnClose,
                                    TPanelEvent AOnDockedOrUndocked, TPanelEvent AOnSizeMove)
{
    // Only the direct parent counts. A window already in a TKvnAdvToolPanel gets that panel back
    // and the new handlers are dropped; in another kind of tool panel the result is null, which
    // callers must expect.
    if (auto* Host = qobject_cast<TKvnAdvToolPanel*>(AWindow->parentWidget()))
        return Host;
    if (qobject_cast<TAdvToolPanel*>(AWindow->parentWidget()))
        return nullptr;
    // Where the window stands on the screen now; the panel floats there.
    const QRect Screen(AWindow->mapToGlobal(QPoint(0, 0)), AWindow->size());
    auto* Panel = new TKvnAdvToolPanel(ATab->parentWidget());
    // All panels of one tab look and behave alike.
    if (ATab->PanelCount() > 0) {
        const TAdvToolPanel* First = ATab->Panels(0).Panel;
        Panel->Color = First->Color;
        Panel->ColorTo = First->ColorTo;
        Panel->CaptionFocused = First->CaptionFocused;
        Panel->CaptionUnfocused = First->CaptionUnfocused;
        Panel->setFont(First->font());
        Panel->resize(First->width(), Panel->height());
        Panel->OpenWidth = First->OpenWidth;
        Panel->OnResize = First->OnResize;
        Panel->OnCanResize = First->OnCanResize;
        Panel->OnLock = First->OnLock;
        Panel->OnUnlock = First->OnUnlock;
        Panel->OnDockOver = First->OnDockOver;
        Panel->OnDockDrop = First->OnDockDrop;
        Panel->OnGetSiteInfo = First->OnGetSiteInfo;
        Panel->LockHint = First->LockHint;
        Panel->UnlockHint = First->UnlockHint;
        Panel->CloseHint = First->CloseHint;
    }
    Panel->hide();
    ATab->InsertPanel(Panel);
    Panel->SetCaption(AWindow->windowTitle());
    Panel->DockWindow(AWindow);
    Panel->ManualFloat(Screen);
    // Stored only after docking and floating, so the moves made while setting up do not reach the
    // window.
    Panel->OnSizeMove = std::move(AOnSizeMove);
    Panel->OnDockedOrUndocked = std::move(AOnDockedOrUndocked);
    if (auto* Form = qobject_cast<TKvnDockForm*>(Panel->DockForm())) {
        // Copied from the panel because AOnSizeMove was moved from above.
        Form->OnSizeMove = Panel->OnSizeMove;
        Form->OnClose = std::move(AOnClose);
    }
    Panel->WatchHostedWindow(AWindow);
    ATab->UpdatePanels(-1);
    return Panel;
}

void RollOutHostToolPanel(QWidget* AForm)
{
    TAdvToolPanel* Panel = nullptr;
    for (QWidget* W = AForm; W && !Panel; W = W->parentWidget())
        Panel = qobject_cast<TAdvToolPanel*>(W);
    if (!Panel || Panel->Floating() || Panel->Locked() || !Panel->Tab())
        return;
    // Ten pixels of slack count as out: with OpenWidth 200 a width of 190 is left alone and 189 is
    // rolled out.
    if (Panel->width() + 10 < Panel->OpenWidth) {
        Panel->Tab()->UpdatePanels(-1);
        if (TToolPanel* Item = GetToolPanelItem(Panel))
            Panel->Tab()->RollOut(*Item);
    }
}
