#pragma once

// The options dialog: one modal dialog, made once and reused, with a column of page buttons and
// the pages that registered themselves by index. Each opening loads every page, and OK runs the
// pages' steps in a fixed order; the caller acts on the result flags.

#include "docwindow/DocWindowTypes.h"
#include "foundation/DefsObject.h"
#include "platform/rtl/Types.h"

#include <QDialog>
#include <QList>
#include <QSet>

#include <array>
#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TDocWindow;
class TDrawing;
class TOptionsDialog;

// Page indices: 0..11 are pages, 12 is unused, 13 the shortcut dialog; 255 as a start page is
// the page used last.
constexpr int OptionsPageCount = 14;
constexpr int ShortCutPageIndex = 13;
constexpr int LastUsedPageIndex = 255;

// What the caller refreshes after the dialog.
struct TOptionsResult {
    bool AliasChanged = false;
    bool ReferenceChanged = false;
    bool ReplaceEqualHeaders1 = false;
    bool ReplaceEqualHeaders2 = false;
    THeaderCheck PageHeader1Check = hc_None;
    THeaderCheck PageHeader2Check = hc_None;
    int PageHeader1State = -1;
    int PageHeader2State = -1;
    bool RefFormatChanged = false;
    bool CursorUpdate = false;
    bool GlobalRedraw = false;
    bool LocalRedraw = false;
    bool LocalFullRedraw = false;
    bool LocalUpdate = false;
    // The black or white drawing background was switched.
    bool BackgroundChanged = false;
    bool Accepted = false;
};

// The OK steps, in the order OK runs them.
enum TOptionsOkStep {
    os_CheckBadUserSelection,
    os_Libs,
    os_Display,
    os_Page,
    os_PageRemarks,
    os_Tools,
    os_PageData,
    os_ProjectData,
    os_PageScale,
    os_System,
    os_PageHeader,
    os_FileBackUp,
    os_DataBase,
    os_RefPreTexts,
    os_Count
};

// One page of the dialog. Created once with the dialog; Init at every opening, Ok for each
// step it owns after OK.
class TOptionsPage {
public:
    virtual ~TOptionsPage() = default;
    // The page's widget; the dialog takes it over.
    virtual QWidget* Create(TOptionsDialog& ADialog) = 0;
    // Captions from the language texts; again after a language switch.
    virtual void LoadResourceStrings(TOptionsDialog& ADialog) {}
    virtual void Init(TOptionsDialog& ADialog) {}
    virtual void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) {}
    // Before the OK steps: false keeps the dialog open, the page having said which entry is
    // out of its range and put the focus there.
    virtual bool CheckEntries(TOptionsDialog& ADialog) { return true; }
    // After Cancel (OK steps have not run).
    virtual void Cancelled(TOptionsDialog& ADialog) {}
    // After every opening, OK or Cancel.
    virtual void Closed(TOptionsDialog& ADialog) {}
    // The library aliases changed while no project with objects is open: lists that hold file
    // names in alias form are filled again.
    virtual void AliasesChanged(TOptionsDialog& ADialog) {}
};

using TOptionsPageFactory = std::function<std::unique_ptr<TOptionsPage>()>;
// The page of the index (0..11) from the next dialog made on; a page not registered gets no
// button, and its steps are skipped.
void RegisterOptionsPage(int AIndex, TOptionsPageFactory AFactory);
bool HasOptionsPage(int AIndex);

// The page that owns each OK step; the order of loading the pages.
int OkStepOwner(TOptionsOkStep AStep);
const QList<int>& OptionsInitOrder();
// The button order of the offered pages.
const QList<int>& PageButtonOrder();

class TOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsDialog(QWidget* AParent);
    ~TOptionsDialog() override;

    // The opening's state.
    TDocWindow* DocWindow() const { return FDocWindow; }
    // The window's project; null without a window.
    TDrawing* Drawing() const;
    bool DesignSymbol() const { return FDesignSymbol; }
    // True while Init loads the controls: handlers that store a value return at once.
    bool InitControls() const { return FInitControls; }
    TOptionsResult& Result() { return FResult; }
    // A page's OK step changed project or page data: an unchanged project is marked changed.
    void SetProjectChanged() { FProjectChanged = true; }

    TOptionsPage* Page(int AIndex) const;
    // The page's widget, null for a page not made.
    QWidget* PageSheet(int AIndex) const;
    int ActivePage() const { return FActivePage; }
    // Shows the page (the shortcut index runs the shortcut dialog instead).
    void ExecutePageAction(int AIndex);
    // The button of an offered page, null otherwise.
    QAbstractButton* PageButton(int AIndex) const;
    QList<int> OfferedPages() const;

    void LoadResourceStrings(bool AChangeLang);
    // The shortcut dialog, and the tools saved when it changed them.
    void ShortCutBtnClick();
    // OK: closes the dialog when every page takes its entries.
    void SetupButtonClick();

    // One opening; false when the settings could not be loaded.
    void Show(TDocWindow* ADocWindow, int AStartPage, const QList<int>& AVisiblePages);

    QButtonGroup* PageButtonGroup = nullptr;
    QStackedWidget* OptionsNoteBook = nullptr;
    QPushButton* SetupButton = nullptr;
    QPushButton* OptionsNoteBookCancel = nullptr;
    QCheckBox* ProDataAtFileNewChk = nullptr;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    void Init();
    void BuildPageButtons(int AStartPage, const QSet<int>& AVisiblePages, int& ADefaultPage);
    void SelectActivePageButton();
    void RunOkSteps();

    std::array<std::unique_ptr<TOptionsPage>, OptionsPageCount> FPages;
    std::array<QWidget*, OptionsPageCount> FSheets{};
    QWidget* FButtonColumn = nullptr;
    QVBoxLayout* FButtonLayout = nullptr;
    TDocWindow* FDocWindow = nullptr;
    bool FDesignSymbol = false;
    bool FInitControls = false;
    int FActivePage = -1;
    bool FProjectChanged = false;
    TOptionsResult FResult;
};

// Opens the dialog for the window (or none) on the start page with the offered pages, as the
// main window's options commands do, and answers what the caller must refresh.
TOptionsResult ShowOptionsDialog(TDocWindow* ADocWindow, int AStartPage,
                                 const QList<int>& AVisiblePages);
// The one dialog, made on first use under the host's window; freed with it or here.
TOptionsDialog* OptionsDialog();
void FreeOptionsDialog();

// The page active when the dialog last closed under the rule of the show routine; for the run.
int LastOptionsPage();
void SetLastOptionsPage(int APage);

// True when the settings may be written; else, with AShowMessage, says so first.
bool CheckSettingsWritable(bool AShowMessage);

// A check box bound to a key: shown, disabled when the administrator locked the key.
void LoadKeyCheck(QCheckBox* ABox, TKvnKey AKey);
// Stores the box; true when the value changed.
bool StoreKeyCheck(QCheckBox* ABox, TKvnKey AKey);
