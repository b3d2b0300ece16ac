#pragma once

// The unzip window of the zip update: shows the archive while it is unpacked at the window's
// first idle moment, with a progress bar and Cancel, which aborts the unpacking.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kvndb {

class TDBImpRecord;

class TGaugeMonitorForm : public QDialog {
    Q_OBJECT
public:
    explicit TGaugeMonitorForm(QWidget* AParent = nullptr);
    // The definition whose archive is shown and unpacked.
    void SetImprec(TDBImpRecord* AValue);
    // Unpacks the archive and closes: OK when it is open.
    void StartUnZip();
    void CancelBtnClick();
    QLabel* InfoLabel() const { return FInfo; }

private:
    TDBImpRecord* fimprec = nullptr;
    bool FStarted = false;
    QLabel* FInfo;
    QProgressBar* FBar;
    QPushButton* FCancel;
};

} // namespace kvndb
