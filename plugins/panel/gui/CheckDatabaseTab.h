#pragma once

// The settings dialog's "Check database" tab: the importance levels to check, the run over the
// module table with its status every tenth record, the report grid and its copy menu.

#include "plugins/panel/core/DatabaseCheck.h"
#include "plugins/panel/core/ModuleDatabase.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace panel {

struct TCheckDatabaseArgs {
    TDataModule1* DM = nullptr;
    TConfigOption* Options = nullptr;
    std::function<String(int)> Text;
    std::function<String(const String&)> ResolveSymbol;
    std::function<void(const String&)> Say;
    // For editing a finding: the editor's texts and choices, and what a written value does.
    String LanguageStr;
    QStringList ShowingTexts;
    String Caption;
    String PositionsFile;
    std::function<void()> ValueWritten;
};

class TCheckDatabaseTab : public QWidget {
public:
    TCheckDatabaseTab(TCheckDatabaseArgs args, QWidget* parent);

    // ctrl: the Ctrl key held at the click (shows the separator edit; an empty one stops).
    void ButtonRunCheckClick(bool ctrl);
    const std::vector<TMyStrGridItem>& Findings() const { return FFindings; }
    // The text the copy menu offers for a cell, empty when there is nothing to copy.
    String CopyText(int row, int column) const;
    void CopyCell(int row, int column) const;
    // The double click on a finding: its value edited and written to the module table.
    void EditFinding(int row);

private:
    String T(int id) const { return FArgs.Text ? FArgs.Text(id) : String(); }
    void UpdateRunButton();
    void SetRunning(bool running);
    void ShowFindings();

    TCheckDatabaseArgs FArgs;
    QListWidget* FImportance = nullptr;
    QPushButton* FRun = nullptr;
    QWidget* FBadSepPanel = nullptr;
    QLineEdit* FBadSep = nullptr;
    QTableWidget* FGrid = nullptr;
    QLabel* FStatus[3] = {nullptr, nullptr, nullptr};
    std::vector<TMyStrGridItem> FFindings;
};

} // namespace panel
