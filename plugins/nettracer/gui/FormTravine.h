#pragma once
// The net tracer's window: while it is open, a click in the program on a symbol, line or pin
// highlights its links or nets, the four buttons step through the pages holding them, and the
// expanded window lists them as a tree. The program's messages come through the shell's window
// link; a host failure shows its message and closes the window.

#include "plugins/nettracer/core/TracerSession.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// Not in a namespace: the program closes a window of this class name before it ends.
class TTravineForm : public QWidget {
    Q_OBJECT
public:
    using TLanguage = std::function<String(Word)>;
    TTravineForm(QWidget* parent, kvn::KvnPtr<kvn::IKvnApplication> application,
                 TLanguage language);
    ~TTravineForm() override;

    nettracer::TTracerSession& Session() { return *FSession; }
    bool Expanded() const { return FExpanded; }
    QTreeWidget* Tree() const { return FTree; }
    String SettingsFileName() const { return FIniFileName; }
    bool StatisticsVisible() const { return FSettings.MessagesVisible; }
    // The message handler of the program's messages (public for the window's own tests).
    void HostMessage(std::uint32_t msg, qint64 wParam, qint64 lParam);

    void MoreButtonClick();
    void StepClick(nettracer::TStep step);
    void ClearSelectionButtonClick();
    void SelectionModeClick(int mode);
    void ThroughMetapinsClick();
    // Writes the tree to a file; false with the reason shown.
    bool SaveTree(const String& fileName);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void BuildLayout();
    void ApplyLanguageTexts();
    void LoadSettings();
    void SaveSettings();
    void RegisterWithHost();
    void AddDocumentListeners(const kvn::KvnPtr<kvn::IKvnDocument>& document);
    void RemoveDocumentListeners();
    void UpdateStepButtons();
    void UpdateMetapinOptions();
    void UpdateStatistics();
    void AfterTrace();
    void DiscardNetlist();
    void BuildNetTree();
    void NetTreeViewClick(QTreeWidgetItem* item);
    void NetTreeViewDblClick();
    // Runs a handler; a failure shows its message and closes the window.
    void Guarded(const std::function<void()>& handler);
    std::uint32_t Token() const;

    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    kvn::KvnPtr<kvn::IApp> FOld;
    TLanguage FLanguage;
    std::unique_ptr<nettracer::TTracerSession> FSession;
    nettracer::TTravineSettings FSettings;
    String FIniFileName;
    bool FExpanded = false;
    bool FRegistered = false;
    bool FClosing = false;
    std::uint32_t FRegisteredToken = 0;
    double FTreeSeconds = 0;
    double FButtonSeconds = 0;
    QToolButton* FStep[4] = {};
    QRadioButton* FMode[3] = {};
    QCheckBox* FThroughTerminals = nullptr;
    QCheckBox* FThroughBusbars = nullptr;
    QCheckBox* FAdditive = nullptr;
    QCheckBox* FInvert = nullptr;
    QPushButton* FClear = nullptr;
    QPushButton* FExit = nullptr;
    QPushButton* FMore = nullptr;
    QTreeWidget* FTree = nullptr;
    QLabel* FStatistics = nullptr;
    QLabel* FCountLabel = nullptr;
    QLabel* FNetlistLabel = nullptr;
    QLabel* FPageMapLabel = nullptr;
};
