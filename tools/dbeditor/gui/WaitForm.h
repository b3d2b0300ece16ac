#pragma once

// The wait window for long database work: up to four lines of text and a progress bar. The work
// is a callback object whose Execute the window calls once it is on screen; the base Execute
// posts the window's finish, so an overriding Execute calls it at its end, also when it fails.

#include "platform/rtl/Types.h"

#include <QDialog>

#include <array>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kvndb {

class TWaitForm;

class TCallBackObj {
public:
    virtual ~TCallBackObj() = default;
    // Posts the finish of the wait window in use; true.
    virtual bool Execute(TWaitForm* Sender);
};

class TWaitForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* AParent = nullptr);
    ~TWaitForm() override;

    // Shows the window modally, runs the callback once it is shown; true when it closed through
    // the finish.
    bool Execute(TCallBackObj* ACallBack);
    void Info(const String& ALine1, const String& ALine2, const String& ALine3,
              const String& ALine4);
    QProgressBar* ProgressBar() const { return FProgress; }
    QPushButton* CancelButton() const { return FCancel; }
    QLabel* Line(int AIndex) const { return FLines[size_t(AIndex)]; }
    // Set by Cancel after the user confirmed; false for every new window.
    static bool CancelRequested();

    // Posted by the base callback: closes the window with OK once the work has returned.
    void PostFinish();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;

private:
    void Start();
    void CancelClick();

    TCallBackObj* FCallBack = nullptr;
    bool FAutoStart = false;
    bool FStartPending = false;
    bool FFinished = false;
    std::array<QLabel*, 4> FLines{};
    QProgressBar* FProgress = nullptr;
    QPushButton* FCancel = nullptr;
};

} // namespace kvndb
