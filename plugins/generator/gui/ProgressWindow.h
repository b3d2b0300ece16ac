#pragma once
// The small progress window of long generator runs: caption, label and one bar for the whole
// run, sections mapped into it; Cancel asks the run to stop.

#include "plugins/base/ProgressManager.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TProgressWindow : public QDialog, public IProgressManager {
    Q_OBJECT
public:
    TProgressWindow(const String& caption, const String& label, QWidget* owner = nullptr);

    bool GetAborted() const override { return FAborted; }
    void SetAborted(bool aborted) override { FAborted = aborted; }
    void Progress(double fraction, bool& abort, const String& caption) override;
    void Progress(double fraction, bool& abort) override;
    void Progress(double fraction) override;
    void ChangeCaption(const String& caption) override;
    void SectionsNext() override;
    void SectionsBegin(double fraction) override;
    void SectionsEnd() override;

    // The whole run's fraction done, 0 to 1.
    double Position() const;

    QLabel* Label = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    void SetPosition(double whole);

    bool FAborted = false;
    // Start of the current section within the whole and its share.
    double FSectionStart = 0;
    double FSectionSize = 1;
    double FNextSize = 1;
    double FPosition = 0;
};

// The window's progress manager for a run (the main window's GetProgressMan).
std::shared_ptr<IProgressManager> CreateProgressWindow(const String& caption, const String& label,
                                                       QWidget* owner);
