/*
 * Places small tool buttons at the right end of the status bar, gives them one shared right-click
 * menu and runs the update check whose result can add a further button. FWatch holds the buttons
 * by position, and adding, removing or resizing shifts them by hand, since no layout manages them.
 * The check's progress lives in the update component's Tag: 0 before it starts, 1 while it runs,
 * -1 when it is over or switched off, -3 once the patch notice was given. Its result sets menu
 * texts, first-seen times and the count that later opens the information viewer, whose library is
 * bound at run time.
 */
#include "mainwindow/bars/StatusButtons.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"
#include "foundation/WebUpdate.h"
#include "foundation/gui/Gui.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/system/SharedLibrary.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int ButtonWidth = 18;

// Right clicks open the watch menu; the click itself stays the button's.
class TWatchButton : public QToolButton {
public:
    TWatchButton(QWidget* AParent, std::function<void(QToolButton*)> ARight)
        : QToolButton(AParent), FRight(std::move(ARight))
    {}

protected:
    void mousePressEvent(QMouseEvent* AEvent) override
    {
        // The right press stays accepted and ends here; the base class would ignore it, and it
        // would travel on to the status bar.
        if (AEvent->button() == Qt::RightButton) {
            FRight(this);
            return;
        }
        QToolButton::mousePressEvent(AEvent);
    }

private:
    std::function<void(QToolButton*)> FRight;
};

// Gives an invalid time when there are no settings or the stored text is no ISO date, so callers
// test isValid() instead of a separate flag.
QDateTime ReadTime(TKvnKey AKey)
{
    return Defs() ? QDateTime::fromString(Defs()->GetStr(AKey), Qt::ISODate) : QDateTime();
}

void WriteTime(TKvnKey AKey, const QDateTime& ATime)
{
    // An invalid time is stored as an empty text, which ReadTime turns back into an invalid one;
    // this is how a first-seen time is cleared.
    if (Defs())
        Defs()->SetStr(AKey, ATime.isValid() ? ATime.toString(Qt::ISODate) : String());
}

} // namespace

TStatusButtons::TStatusButtons(QStatusBar* ABar, TmrlWebUpdate& AUpdate, THost AHost)
    : QObject(ABar), FBar(ABar), FHost(std::move(AHost)), FUpdate(&AUpdate)
{
    // Now is the one host function that always gets a default, so the code below calls it
    // untested; the others may be empty and are checked before each call.
    if (!FHost.Now)
        FHost.Now = [] { return QDateTime::currentDateTime(); };
    FBarWidth = ABar->width();
    ABar->installEventFilter(this);
    FPopup = new QMenu(ABar);
    FPopup->setObjectName(QStringLiteral("WatchPopupMenu"));
    auto Item = [this](const char* AName, std::function<void()> AClick) {
        QAction* A = FPopup->addAction(String());
        A->setObjectName(QLatin1String(AName));
        connect(A, &QAction::triggered, this, std::move(AClick));
        return A;
    };
    // Passes the choice on as a left click on the button the menu was last opened for, so the menu
    // needs no action of its own for each button.
    Item("WatchPopupShow", [this] {
        if (FPopupButton)
            FPopupButton->click();
    });
    Item("WatchPopupSetup", [this] {
        if (FHost.WebUpdateClick)
            FHost.WebUpdateClick();
    })->setText(GetLanguageText(63710));
    Item("WatchPopupAuto", [this] { AutoClick(); })->setCheckable(true);
    PopupItem("WatchPopupAuto")->setText(GetLanguageText(63711));
    Item("WatchPopupPatch", [this] { FUpdate->OpenPatchURL(); });
    Item("WatchPopupVersion", [this] { FUpdate->OpenReleaseURL(); });
}

TStatusButtons::~TStatusButtons() = default;

// Finds the item by the object name given in the constructor. The callers use the result without a
// null check, so a name must be changed in both places.
QAction* TStatusButtons::PopupItem(const char* AName) const
{
    return FPopup->findChild<QAction*>(QLatin1String(AName));
}

bool TStatusButtons::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == FBar && AEvent->type() == QEvent::Resize) {
        // Moving by the difference keeps the distance to the right end: when the bar grows from
        // 400 to 460, a button at 370 goes to 430, again 30 from the end.
        const int Shift = FBar->width() - FBarWidth;
        FBarWidth = FBar->width();
        for (QToolButton* B : FWatch) {
            B->setFixedHeight(qMax(8, FBar->height() - 4));
            B->move(B->x() + Shift, B->y());
        }
    }
    return QObject::eventFilter(AObject, AEvent);
}

QToolButton* TStatusButtons::AddWatchButton(bool AAtFront)
{
    // The new button is placed for the present width, so the next resize must be measured from it.
    FBarWidth = FBar->width();
    auto* Btn = new TWatchButton(FBar, [this](QToolButton* B) { PopupFor(B); });
    Btn->setAutoRaise(true);
    Btn->setFixedSize(ButtonWidth, qMax(8, FBar->height() - 4));
    const int Right = FBar->width() - 30;
    int Left = Right;
    // In a bar 400 wide the rightmost place is 370. A new rightmost button pushes the others 18 to
    // the left and becomes item 0; one at the front goes left of them all, with two present at 370
    // - 36 = 334, and becomes the last item. In an empty list both ways give 370.
    if (!AAtFront && !FWatch.empty()) {
        for (QToolButton* B : FWatch)
            B->move(B->x() - Btn->width(), B->y());
        FWatch.insert(FWatch.begin(), Btn);
    } else {
        for (QToolButton* B : FWatch)
            Left -= B->width();
        FWatch.push_back(Btn);
    }
    Btn->move(Left, 3);
    Btn->show();
    FBar->update();
    return Btn;
}

void TStatusButtons::RemoveWatchButton(QPointer<QToolButton>& AButton)
{
    // A null reference or an unlisted button is not found, and nothing changes.
    const auto It = std::find(FWatch.begin(), FWatch.end(), AButton.data());
    if (It == FWatch.end())
        return;
    const int Width = AButton->width();
    // Later items stand further left, so only they close the gap: with buttons at 370, 352 and
    // 334, removing the one at 352 moves the last from 334 to 352.
    for (auto After = It + 1; After != FWatch.end(); ++After)
        (*After)->move((*After)->x() + Width, (*After)->y());
    FWatch.erase(It);
    delete AButton.data();
    AButton = nullptr;
    FBar->update();
}

QToolButton* TStatusButtons::MakeButton(QPointer<QToolButton>& ATarget, int AImage, Word AHint,
                                        std::function<void()> AClick, bool AAtFront)
{
    // A second insert returns the existing button, so no duplicate appears and the click is not
    // connected twice.
    if (ATarget)
        return ATarget;
    ATarget = AddWatchButton(AAtFront);
    if (Gui())
        ATarget->setIcon(Gui()->Icon(AImage, false));
    ATarget->setToolTip(GetLanguageText(AHint));
    connect(ATarget, &QToolButton::clicked, this, std::move(AClick));
    return ATarget;
}

void TStatusButtons::InsertSaveStatusBtn()
{
    MakeButton(
        FSaveStatus, 2, 2146,
        [this] {
            if (FHost.SaveStatusClick)
                FHost.SaveStatusClick();
        },
        true)
        ->setObjectName(QStringLiteral("SaveStatusBtn"));
    // Sets the enabled state at once, as a new button would otherwise stay enabled even with no
    // document open.
    UpdateState();
}

void TStatusButtons::InsertLocalSwitchBtn()
{
    MakeButton(
        FLocalSwitch, 75, 2412,
        [this] {
            if (FHost.LocalSwitchClick)
                FHost.LocalSwitchClick();
        },
        false)
        ->setObjectName(QStringLiteral("LocalSwitchBtn"));
}

void TStatusButtons::InsertTechInfoBtn()
{
    MakeButton(
        FTechInfo, 67, 2421, [this] { DoShowTechInfo(0); }, false)
        ->setObjectName(QStringLiteral("TechInfoBtn"));
}

void TStatusButtons::InsertWebUpdateBtn()
{
    MakeButton(
        FWebUpdate, 66, 2422,
        [this] {
            if (FHost.WebUpdateClick)
                FHost.WebUpdateClick();
        },
        false)
        ->setObjectName(QStringLiteral("WebUpdateBtn"));
}

void TStatusButtons::InsertStartButtons()
{
    TDefsObject* D = Defs();
    if (!D)
        return;
    // The order of the inserts fixes the places: save status goes to the front, and each later
    // button takes the right end. With all three, they read save status, local switch, technical
    // information from left to right.
    if (D->GetInt(kk_SaveWarnTime) > 0)
        InsertSaveStatusBtn();
    if (D->LocalSwitchList()->Count() > 0)
        InsertLocalSwitchBtn();
    if (D->GetBool(kk_TechInfoOn))
        InsertTechInfoBtn();
}

void TStatusButtons::UpdateState()
{
    // Without a HasDocuments function the button is disabled. A disabled button gets no mouse
    // presses, so its right-click menu does not open either.
    if (FSaveStatus)
        FSaveStatus->setEnabled(FHost.HasDocuments && FHost.HasDocuments());
}

void TStatusButtons::PopupFor(QToolButton* AButton)
{
    QAction* Show = PopupItem("WatchPopupShow");
    QAction* Setup = PopupItem("WatchPopupSetup");
    QAction* Auto = PopupItem("WatchPopupAuto");
    QAction* Patch = PopupItem("WatchPopupPatch");
    QAction* Version = PopupItem("WatchPopupVersion");
    Show->setText(GetLanguageText(2362));
    // The menu is shared, so each opening first undoes what the previous button hid or renamed.
    for (QAction* A : {Show, Setup, Auto})
        A->setVisible(true);
    Patch->setVisible(false);
    Version->setVisible(false);
    FPopupButton = AButton;
    // Counts the visible items for the position only; each branch must keep it in step with what
    // it hides.
    int Items = 3;
    TDefsObject* D = Defs();
    if (AButton == FSaveStatus) {
        Setup->setVisible(false);
        Auto->setChecked(D && D->GetBool(kk_ShowSaveStatus));
        Items = 2;
    } else if (AButton == FLocalSwitch) {
        Auto->setVisible(false);
        Items = 2;
    } else if (AButton == FTechInfo) {
        Show->setText(GetLanguageText(2426));
        Auto->setChecked(D && D->GetBool(kk_ShowTechInfo));
    } else if (AButton == FWebUpdate) {
        Auto->setVisible(false);
        Show->setVisible(false);
        Patch->setVisible(D && D->GetBool(kk_PatchUpdate) && FUpdate->NewPatchReady());
        Version->setVisible(D && D->GetBool(kk_VersionUpdate) && FUpdate->NewReleaseReady());
        // The settings item is always shown here, so the count runs from 1 to 3.
        Items = 1 + int(Patch->isVisible()) + int(Version->isVisible());
    }
    // Opens above the button.
    const int ItemHeight = FBar->style()->pixelMetric(QStyle::PM_IndicatorHeight);
    // One extra item height leaves room for the menu's border: with a height of 13 and two items,
    // the menu opens 39 pixels above the button's top.
    const QPoint At = AButton->mapToGlobal(QPoint(0, 0)) - QPoint(0, ItemHeight * (Items + 1));
    FPopup->popup(At);
}

void TStatusButtons::AutoClick()
{
    TDefsObject* D = Defs();
    if (!D || !FPopupButton)
        return;
    // A checkable action toggles before it emits triggered, so this is already the new state.
    const bool Checked = PopupItem("WatchPopupAuto")->isChecked();
    if (FPopupButton == FSaveStatus) {
        D->SetBool(kk_ShowSaveStatus, Checked);
    } else if (FPopupButton == FTechInfo) {
        D->SetBool(kk_ShowTechInfo, Checked);
        // Switching the automatic display on while unseen information is waiting shows it
        // immediately.
        if (Checked && D->GetInt(kk_NotSeenInfo) != 0)
            DoShowTechInfo(0);
    }
}

void TStatusButtons::CheckWebUpdate()
{
    TDefsObject* D = Defs();
    // A Tag other than 0 means the check was started or ruled out, which makes repeated calls
    // harmless.
    if (FUpdate->Tag() != 0)
        return;
    if (!D || !D->GetBool(kk_WebUpdateOn)) {
        FUpdate->SetTag(-1);
        return;
    }
    // Set before the check begins, so a completion arriving within the calls below is not
    // overwritten by the running state.
    FUpdate->SetTag(1);
    FUpdate->SetOutputPath(HomeFolder());
    FUpdate->SetLangCode(String::number(D->GetInt(kk_LanguageCode)));
    FUpdate->SetVersion(ProgramVersionText());
    FUpdate->SetProgId(D->GetStr(kk_WebUpdateProgId));
    FUpdate->SetMaxInfoMessages(int(D->GetInt(kk_MaxInfos)));
    FUpdate->SetOnCheckCompleted(TWupCheckResultEvent(this, &TStatusButtons::Completed));
    FUpdate->Check(false);
    FUpdate->WebCheck(TWupChecks{wup_update, wup_info}, false);
}

void TStatusButtons::Completed(TObject*, TWupChecks AChecks)
{
    FUpdate->SetTag(-1);
    if (AChecks.Contains(wup_update) || AChecks.Contains(wup_info))
        WebUpdateCheckCompleted();
}

void TStatusButtons::WebUpdateCheckCompleted()
{
    FUpdate->SetTag(-1);
    TDefsObject* D = Defs();
    // Without settings or a positive result the stored times and the buttons stay as they are.
    if (!D || FUpdate->CheckResult() <= 0)
        return;
    const QDateTime Now = FHost.Now();
    if (FUpdate->NewPatchReady()) {
        PopupItem("WatchPopupPatch")
            ->setText(Format(GetLanguageText(2427), {FUpdate->PatchVersion()}));
        // Only the first sighting is stored; later checks keep it, so ShowPatchStatus can tell how
        // long the patch has been waiting.
        if (!ReadTime(kk_FirstPatchTime).isValid())
            WriteTime(kk_FirstPatchTime, Now);
    } else {
        // With no patch waiting the time is cleared, so the next patch starts its own period.
        WriteTime(kk_FirstPatchTime, {});
    }
    if (FUpdate->NewReleaseReady()) {
        PopupItem("WatchPopupVersion")
            ->setText(Format(GetLanguageText(2428), {FUpdate->ReleaseVersion()}));
        if (!ReadTime(kk_FirstVersionTime).isValid())
            WriteTime(kk_FirstVersionTime, Now);
    } else {
        WriteTime(kk_FirstVersionTime, {});
    }
    if ((D->GetBool(kk_VersionUpdate) && FUpdate->NewReleaseReady()) ||
        (D->GetBool(kk_PatchUpdate) && FUpdate->NewPatchReady()))
        InsertWebUpdateBtn();
    // The count serves CheckShowTechInfo in this run, while the setting is what AutoClick looks
    // at.
    if (FUpdate->InfoCount() > 0) {
        FNewTechInfoCount = FUpdate->InfoCount();
        D->SetInt(kk_NotSeenInfo, 1);
    }
}

QPoint TStatusButtons::Above(const QToolButton* AButton) const
{
    // A point 24 pixels above the button's top left corner; without a button the host's corner
    // serves, or (0, 0) if it supplies none.
    if (AButton)
        return AButton->mapToGlobal(QPoint(0, -24));
    return FHost.ClientBottomRight ? FHost.ClientBottomRight() : QPoint();
}

void TStatusButtons::ShowPatchStatus(bool AAutoPopup)
{
    TDefsObject* D = Defs();
    const QDateTime First = ReadTime(kk_FirstPatchTime);
    // The notice needs a patch version not yet ticked off, a first-seen time and a finished check.
    // The -3 set below fails this test, so a second call shows nothing.
    if (!D || D->GetStr(kk_PatchChecked) == FUpdate->PatchVersion() || !First.isValid() ||
        (FUpdate->Tag() != -1 && FUpdate->Tag() != -2))
        return;
    FUpdate->SetTag(-3);
    // A patch first seen on 10 January gets the additional line once 10 February has passed at the
    // same time of day.
    const String Prefix =
        First.addMonths(1) < FHost.Now() ? GetLanguageText(2424) + u'\n' : String();
    const String Text = Format(GetLanguageText(2423), {Prefix, FUpdate->PatchVersion()}) + u'\n' +
                        GetLanguageText(2425);
    const String Version = FUpdate->PatchVersion();
    std::function<void()> Checked;
    // The callback may run long after this method has returned, so it holds its own copy of the
    // version and asks for the settings again.
    if (AAutoPopup)
        Checked = [Version] {
            if (Defs())
                Defs()->SetStr(kk_PatchChecked, Version);
        };
    if (FHost.ShowNotice)
        FHost.ShowNotice(Above(FWebUpdate), Text, true, Checked);
}

void TStatusButtons::ShowSaveStatus(bool AAutomatic, const String& AMsg)
{
    if (FHost.ShowNotice)
        FHost.ShowNotice(Above(FSaveStatus), AMsg, AAutomatic, {});
}

void TStatusButtons::CheckShowTechInfo()
{
    // Waits while a modal dialog is open; the count is kept, so a later call can still show the
    // information.
    if (FTechInfo && Defs() && Defs()->GetBool(kk_TechInfoOn) && FNewTechInfoCount > 0 &&
        !QApplication::activeModalWidget())
        DoShowTechInfo(FNewTechInfoCount);
}

void TStatusButtons::DoShowTechInfo(int ACount)
{
    // The viewer is created at the first use, so the library is not loaded before it is needed.
    if (!FViewer)
        FViewer = std::make_unique<TInfoViewer>(HomeFolder());
    FViewer->ShowInfo(GetLanguageText(2421), ACount);
    if (FTechInfo && Gui())
        FTechInfo->setIcon(Gui()->Icon(67, false));
    FNewTechInfoCount = 0;
    if (Defs())
        Defs()->SetInt(kk_NotSeenInfo, 0);
}

// ---- the information viewer

extern "C" {
using TShowInfoMessagesW = void(const char16_t* ATitle, const char16_t* AFile, int32_t AMax,
                                void* AWindow, uint32_t AMessage);
using TFreeInfoMessages = void();
using TSetInfoViewerApplication = void(void* AWindow);
using TSetHomeDirW = void(const char16_t* AFolder);
}

// Keeps the library together with the functions taken from it, as the pointers hold only while it
// is loaded. One missing function makes the whole binding unusable.
struct TInfoViewer::TBinding {
    TSharedLibrary Lib;
    TShowInfoMessagesW* Show = nullptr;
    TFreeInfoMessages* Free = nullptr;
    TSetInfoViewerApplication* SetApplication = nullptr;
    TSetHomeDirW* SetHome = nullptr;
    bool Usable() const { return Show && Free && SetApplication && SetHome; }
};

TInfoViewer::TInfoViewer(const String& AHomeDir) : FBinding(std::make_unique<TBinding>())
{
    // If the file is missing or does not load, the pointers stay null and Usable() remains false.
    const String Path = FindFileNoCase(ProgramFolder(), QStringLiteral("mrlwup.so"));
    if (Path.isEmpty() || !FBinding->Lib.Load(Path))
        return;
    FBinding->Show =
        reinterpret_cast<TShowInfoMessagesW*>(FBinding->Lib.Procedure("ShowInfoMessagesW"));
    FBinding->Free =
        reinterpret_cast<TFreeInfoMessages*>(FBinding->Lib.Procedure("FreeInfoMessages"));
    FBinding->SetApplication = reinterpret_cast<TSetInfoViewerApplication*>(
        FBinding->Lib.Procedure("SetInfoViewerApplication"));
    FBinding->SetHome = reinterpret_cast<TSetHomeDirW*>(FBinding->Lib.Procedure("SetHomeDirW"));
    if (!Usable())
        return;
    FBinding->SetApplication(QApplication::activeWindow());
    FBinding->SetHome(reinterpret_cast<const char16_t*>(AHomeDir.utf16()));
}

TInfoViewer::~TInfoViewer()
{
    // Runs before FBinding is destroyed, so the library is still loaded when its function is
    // called.
    CloseInfoWindow();
}

bool TInfoViewer::Usable() const
{
    return FBinding->Usable();
}

void TInfoViewer::ShowInfo(const String& ATitle, int AMaxMessages)
{
    if (!Usable())
        return;
    const String File = QStringLiteral("wup_info.xml");
    FBinding->Show(reinterpret_cast<const char16_t*>(ATitle.utf16()),
                   reinterpret_cast<const char16_t*>(File.utf16()), AMaxMessages, nullptr, 0);
}

void TInfoViewer::CloseInfoWindow()
{
    if (Usable())
        FBinding->Free();
}
