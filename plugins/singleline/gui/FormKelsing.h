#pragma once
// The single-line diagram window: the start and end symbols picked in the open project, how the
// diagram is drawn and where its pages go, and "Create diagram". A tool window beside the
// program; everything it asks of the program goes through the automation interfaces in process.

#include "plugins/singleline/gui/SLDCreateRun.h"
#include "plugins/singleline/gui/SLDFormLogic.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace sld {

struct TKelsingFolders {
    String Settings; // the program's settings folder
    String Program;  // the program folder
};

// Where the window's boxes go; by default message boxes over the window. Tests answer them.
struct TKelsingBoxes {
    std::function<void(const String&)> Message;
    std::function<bool(const String&)> Confirm; // Yes and No
};

class TFormKelsing : public QWidget {
    Q_OBJECT
public:
    TFormKelsing(QWidget* parent, kvn::IKvnApplication* application, TKelsingFolders folders,
                 TSLDTextOf texts);
    ~TFormKelsing() override;

    static void SetBoxes(TKelsingBoxes boxes);

    // The program's selection changed (its message 1025).
    void SelectionChangedMessage();
    // Registers the window for the program's selection messages (after the shell linked it).
    void RegisterForSelection();
    // "Make Kelsing" of the hidden page: the walk alone; its result.
    int RunProjectWalk();
    void ButtonMakeDiagramClick();

    String SettingsFile() const;
    const TPickState& Pick() const { return FPick; }
    TKelsingSettings CurrentSettings() const;
    // The working switches of the hidden page with their design values.
    bool SplitByCabinets = true, SplitByPage = true, ShowIDNumbers = false, ShowWarnings = false,
         MoveInSymbols = false, VisualShowCabinets = false, ShowCabiInfo = false,
         OneAtATime = false;
    QStringList MemoData, MemoConnections;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void HandBackDrawCommand();

    // The program's user interface locked for the window (nested calls keep the outer lock).
    void LockHost(bool lock);
    void ShowStep(int done, int queued);

private:
    class TBusy {
    public:
        explicit TBusy(TFormKelsing* form);
        ~TBusy();
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;

    private:
        TFormKelsing* FForm;
    };
    void BuildControls();
    void SetFormTexts();
    void ShowSettings(const TKelsingSettings& s);
    void ReadStartSymbol(const TStoredStart& stored);
    void FillPageHeaders(QComboBox* box);
    void BrowsePageHeader(QComboBox* box);
    void UpdateCreateButton();
    void UpdateFunctionOptions();
    void ShowPick();
    String Text(Word id) const;
    void Message(const String& text);

    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    kvn::KvnPtr<kvn::IApp> FOld;
    TKelsingFolders FFolders;
    TSLDTextOf FTexts;
    TPickState FPick;
    bool FRegistered = false;
    // The document whose window the tool switched to the symbol command, and the command it had.
    kvn::KvnPtr<kvn::IKvnDocument> FCommandDocument;
    int FCommandFound = -1;
    int FHostLocks = 0;
    QPointer<QProgressDialog> FNote;

    QTabWidget* FTabs = nullptr;
    QLineEdit *FEditStartSymbol = nullptr, *FEditConnectionPoint = nullptr,
              *FEditSymbolEnd = nullptr;
    QRadioButton *FRadioButtonStart = nullptr, *FRadioButtonEnd = nullptr;
    QCheckBox* FCheckBoxNoEnd = nullptr;
    QComboBox *FCmbPageheader1 = nullptr, *FCmbPageheader2 = nullptr;
    QCheckBox *FChkWithPageHeader = nullptr, *FChkSetPageRefDes = nullptr;
    QRadioButton *FAsNewProject = nullptr, *FAsFirstPages = nullptr, *FAsLastPages = nullptr;
    QSpinBox *FHorMargin = nullptr, *FTopMargin = nullptr, *FBottomMargin = nullptr,
             *FRightMargin = nullptr, *FSpaceWidth = nullptr, *FWrapLength = nullptr;
    QCheckBox *FNameVisible = nullptr, *FTypeVisible = nullptr, *FFuncVisible = nullptr,
              *FWithCables = nullptr, *FWithTerminals = nullptr, *FShowPhase = nullptr,
              *FWordWrap = nullptr;
    QRadioButton *FFunctionAll = nullptr, *FFunctionLast = nullptr,
                 *FFunctionCollectAndLast = nullptr;
    QComboBox* FTextOrientation = nullptr;
    QLabel *FLabelTextOrientation = nullptr, *FLabelLength = nullptr;
    QPushButton* FButtonMakeDiagram = nullptr;
    std::vector<std::pair<QWidget*, Word>> FCaptions;
};

// Whether the program's component database maps the article and the single-line symbol fields;
// false with the message when not.
bool CheckDatabaseFieldMapping(kvn::IKvnApplication* application, const TSLDTextOf& text,
                               String& message);

} // namespace sld
