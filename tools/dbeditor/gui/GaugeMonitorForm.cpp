/*
 * Shows a progress bar while an import record opens its file, and ends accepted if that returned
 * 0, otherwise rejected. SetImprec queues the work, StartUnZip does it synchronously, and the
 * progress callback processes events so that a click on Cancel can get through.
 */
#include "tools/dbeditor/gui/GaugeMonitorForm.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/core/ImportEngine.h"

#include "main/files/KvnFiles.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvndb {

TGaugeMonitorForm::TGaugeMonitorForm(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("GaugeMonitorForm"));
    resize(399, 100);
    auto* layout = new QVBoxLayout(this);
    FInfo = new QLabel(this);
    FInfo->setObjectName(QStringLiteral("InfoLabel"));
    FBar = new QProgressBar(this);
    FBar->setObjectName(QStringLiteral("ProgressBar"));
    FBar->setRange(0, 100);
    FCancel = new QPushButton(GetDBLangString(27), this);
    FCancel->setObjectName(QStringLiteral("CancelBtn"));
    FCancel->setDefault(true);
    layout->addWidget(FInfo);
    layout->addWidget(FBar);
    layout->addWidget(FCancel, 0, Qt::AlignHCenter);
    connect(FCancel, &QPushButton::clicked, this, &TGaugeMonitorForm::CancelBtnClick);
}

void TGaugeMonitorForm::SetImprec(TDBImpRecord* AValue)
{
    fimprec = AValue;
    FInfo->setText(AValue ? AValue->ImportFileName() : QString());
    setWindowTitle(GetDBLangString(107));
    // The first idle moment after the window is shown unpacks.
    QMetaObject::invokeMethod(this, &TGaugeMonitorForm::StartUnZip, Qt::QueuedConnection);
}

void TGaugeMonitorForm::StartUnZip()
{
    // Runs once per form, even if SetImprec is called again; without a record nothing starts.
    if (FStarted || !fimprec)
        return;
    FStarted = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fimprec->SetUnpackProgress([this](int Percent) {
        FBar->setValue(Percent);
        QApplication::processEvents();
    });
    const int rc = fimprec->OpenImportFile();
    // Clears the callback, so the record keeps no reference to this form after it closes.
    fimprec->SetUnpackProgress({});
    QApplication::restoreOverrideCursor();
    if (rc == 0)
        accept();
    else
        reject();
}

void TGaugeMonitorForm::CancelBtnClick()
{
    // While unpacking runs, this only requests the abort; StartUnZip closes the form once
    // OpenImportFile returns. Before the start there is nothing to wait for, so the form is
    // rejected at once.
    if (fimprec && fimprec->ImpFile())
        fimprec->ImpFile()->UserAbort();
    setWindowTitle(GetDBLangString(108));
    FCancel->setEnabled(false);
    if (!FStarted)
        reject();
}

} // namespace kvndb
