#pragma once

// The import window: runs one prepared import into one table and shows where the records come
// from and go to, the key, the counters, the start and end times and a log of skipped records.

#include "tools/dbeditor/core/ImportEngine.h"
#include "tools/dbeditor/core/ImportRun.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TmrlTable;

namespace kvndb {

class TImportRun;

class TImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TImportForm(QWidget* AParent = nullptr);
    ~TImportForm() override;

    // Shows the window modally for this import; the result is the window's.
    int Import(TDBImpRecord* AImpRecord, TmrlTable* ATable);

    // Start at the first idle moment without the Start button.
    bool AutoImport = false;
    // Unattended runs: close after a finished run (a stopped one keeps the window).
    bool CloseWhenFinished = false;
    // The text format of a multi-record import (not owned).
    const TImpFilterRec* impFilter = nullptr;

    void StartBtnClick();
    void CancelBtnClick();
    bool Finish() const { return FFinish; }
    bool IsImporting() const { return FRun != nullptr; }
    QPushButton* StartBtn() const { return FStartBtn; }
    QPushButton* CancelBtn() const { return FCancelBtn; }
    QPlainTextEdit* LogMemo() const { return FLogMemo; }
    // The counters as shown: added, updated, total, skipped, deleted.
    QString CounterText(int Index) const;
    int StopCode() const { return FStopCode; }
    // The last run's counters and log.
    const TImportOutcome& Outcome() const { return FOutcome; }

    void reject() override;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    // The source and target lines, their paths shortened to the labels.
    void ShowPaths();
    int ImportErrorProc(int Code, const String& Msg, TErrorTypes Type);
    void ShowCounts();
    QLabel* Label(const char* Name);

    TDBImpRecord* FImpRec = nullptr;
    TmrlTable* FImpTable = nullptr;
    TImportRun* FRun = nullptr;
    bool FFinish = false;
    bool FIgnoreDataLengthError = false;
    int FStopCode = 0;
    TImportOutcome FOutcome;
    QLabel* FFromFileLabel;
    QLabel* FToFileLabel;
    QLabel* FSearchLabel;
    QLabel* FNumbers[5];
    QLabel* FStartLabel;
    QLabel* FSlutLabel;
    QPushButton* FStartBtn;
    QPushButton* FCancelBtn;
    QPlainTextEdit* FLogMemo;
};

} // namespace kvndb
