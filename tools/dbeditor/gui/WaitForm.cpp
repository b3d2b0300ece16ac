#include "tools/dbeditor/gui/WaitForm.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/EditorForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvndb {

namespace {

bool GCancelRequested = false;
TFormPlace GWaitPlace;

} // namespace

bool TCallBackObj::Execute(TWaitForm* Sender)
{
    if (Sender)
        Sender->PostFinish();
    return true;
}

TWaitForm::TWaitForm(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("WaitForm"));
    // No title-bar buttons: the window ends when its work ends.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(GetDBLangString(214));
    auto* layout = new QVBoxLayout(this);
    for (QLabel*& line : FLines) {
        line = new QLabel(this);
        line->setMinimumWidth(360);
        layout->addWidget(line);
    }
    FProgress = new QProgressBar(this);
    layout->addWidget(FProgress);
    FCancel = new QPushButton(GetDBLangString(223), this);
    FCancel->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(FCancel, 0, Qt::AlignHCenter);
    connect(FCancel, &QPushButton::clicked, this, &TWaitForm::CancelClick);
    GCancelRequested = false;
    RestoreDialogPlace(this, GWaitPlace);
}

TWaitForm::~TWaitForm()
{
    SaveDialogPlace(this, GWaitPlace);
}

bool TWaitForm::CancelRequested()
{
    return GCancelRequested;
}

bool TWaitForm::Execute(TCallBackObj* ACallBack)
{
    FCallBack = ACallBack;
    FAutoStart = true;
    FFinished = false;
    // The caller may have hidden the progress bar or the button: no gap for them.
    adjustSize();
    return exec() == QDialog::Accepted;
}

void TWaitForm::Info(const String& ALine1, const String& ALine2, const String& ALine3,
                     const String& ALine4)
{
    const String lines[] = {ALine1, ALine2, ALine3, ALine4};
    for (size_t i = 0; i < FLines.size(); ++i)
        FLines[i]->setText(lines[i]);
}

void TWaitForm::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    if (FAutoStart) {
        FAutoStart = false;
        // The work blocks the window's painting: it starts after the first paint (a shown
        // window is painted once the display exposes it, which comes after this event). A
        // display that never exposes it still gets the work done.
        FStartPending = true;
        QTimer::singleShot(250, this, &TWaitForm::Start);
    }
}

void TWaitForm::paintEvent(QPaintEvent* AEvent)
{
    QDialog::paintEvent(AEvent);
    if (FStartPending)
        QTimer::singleShot(0, this, &TWaitForm::Start);
}

void TWaitForm::Start()
{
    if (!FStartPending)
        return;
    FStartPending = false;
    // What the window lies over (a menu just closed) is drawn again before the work holds
    // the loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (FCallBack)
        FCallBack->Execute(this);
}

void TWaitForm::PostFinish()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            FFinished = true;
            accept();
        },
        Qt::QueuedConnection);
}

void TWaitForm::closeEvent(QCloseEvent* AEvent)
{
    if (!FFinished)
        AEvent->ignore();
    else
        QDialog::closeEvent(AEvent);
}

void TWaitForm::reject()
{
    // Escape does not end the work's window.
    if (FFinished)
        QDialog::reject();
}

void TWaitForm::CancelClick()
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    if (MessageBoxYesNo(GetDBLangString(65), GetDBLangString(224), 0) == 1)
        GCancelRequested = true;
    QApplication::restoreOverrideCursor();
}

} // namespace kvndb
