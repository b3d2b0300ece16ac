#pragma once
// The preview of a generation, update or merge: a grid with one line per page or variable of the
// project definition file (the file's columns, a split column, the project's columns) drawn from
// a row cache, and under it the warnings, remarks and errors pointing into the grid. Update
// confirms the run, Cancel stops it; an error disables Update.

#include "plugins/generator/core/PreviewWindow.h"

#include "platform/rtl/Types.h"

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class TPreviewModel;

class TFormPreview : public QDialog, public IPreviewWindow {
    Q_OBJECT
public:
    explicit TFormPreview(QWidget* owner = nullptr);
    ~TFormPreview() override;

    // IPreviewWindow
    void SetCaption(const String& caption) override { setWindowTitle(caption); }
    void SetButtonCaptions(const String& confirm, const String& cancel) override;
    void HideConfirmButton() override;
    void SetWarningLabel(const String& text) override;
    void SetGenerateConfig(const TConfigGeneration* config) override { FGenerateConfig = config; }
    void SetFilename(const String& fileName) override { FFilename = fileName; }
    void SetHeader(const QStringList& items) override;
    void AddItems(const QStringList& items, bool mark) override;
    void ShowError(int row, const String& msg, TErrorLevel level) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void UpdateSize() override;
    bool IsVisible() const override { return isVisible(); }
    void Show() override { show(); }
    void Hide() override { hide(); }
    void Close() override { close(); }
    bool ShowModal() override;

    const String& Filename() const { return FFilename; }
    // The position of the last error line in the message list; -1 when none.
    int FindLastErrorIndex() const;
    // Selects and centres a grid row; one outside the grid selects row 0 with the first data row
    // at the top.
    void GotoRow(int row);
    // The input row of a grid row: the first row upwards whose first cell is a number; -1.
    int InputRowAt(int gridRow) const;
    // Opens the definition file (at the input row of the current grid row); Update is disabled.
    void OpenDocAtRow();

    // What the grid shows.
    int GridRowCount() const;
    int SplitCol() const { return FSplitCol; }
    const std::vector<QStringList>& Cache() const { return FCache; }
    bool IsMarked(int cacheRow) const;
    // Grid row and level of a message line (line 0 is the heading).
    int MessageGridRow(int line) const { return FErrorRows.at(size_t(line)); }
    TErrorLevel MessageLevel(int line) const { return TErrorLevel(FErrorLevels.at(size_t(line))); }
    // Rows that have an error line.
    bool RowHasError(int gridRow) const;

    QTableView* StringGrid = nullptr;
    QListWidget* ListBox = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* PanelRemarks = nullptr;
    QToolButton* BtnOpenDoc = nullptr;
    QPushButton* BtnUpdate = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetGridRowCount();
    void MessageClicked(int line);
    void GridClicked(int gridRow);

    friend class TPreviewModel;
    std::vector<QStringList> FCache;
    bool FUpdating = false;
    String FFilename;
    std::vector<int> FMarkedRows;
    std::vector<int> FErrorRows;
    std::vector<int> FErrorLevels;
    int FSplitCol = -1;
    int FGridRows = 3;
    const TConfigGeneration* FGenerateConfig = nullptr;
    TPreviewModel* FModel = nullptr;
    QSplitter* FSplitter = nullptr;
};
