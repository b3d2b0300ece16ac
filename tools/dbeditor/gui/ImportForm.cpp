/*
 * Runs one import and shows its progress. Import() takes the record and the table and waits in the
 * modal loop; StartBtnClick, called by the button or queued for an automatic run, does the whole
 * import in one call on the window's own thread. During that call FRun points to the local run,
 * whose progress callback keeps the counters and Cancel alive. FRun and FFinish together tell
 * whether the window is waiting, running or done, and the closing methods go by them.
 */
#include "tools/dbeditor/gui/ImportForm.h"

#include "tools/dbeditor/core/BatchTurn.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/core/ImportRun.h"
#include "tools/dbeditor/gui/EditorForms.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace kvndb {

namespace {

// Counter captions in the window's order: added, updated, total, skipped, deleted.
constexpr Word CounterTexts[5] = {115, 116, 117, 118, 119};
// Same order as CounterTexts, the captions in the constructor and the values in ShowCounts; a
// counter has one index in all of them.
const char* const CounterNames[5] = {"AddNrLabel", "UpdateNrLabel", "TotalNrLabel", "SkipNrLabel",
                                     "DeleteNrLabel"};

TFormPlace GImportPlace;

} // namespace

QLabel* TImportForm::Label(const char* Name)
{
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
}

TImportForm::TImportForm(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Import"));
    auto* layout = new QVBoxLayout(this);
    FFromFileLabel = Label("FromFileLabel");
    FToFileLabel = Label("ToFileLabel");
    FSearchLabel = Label("SearchLabel");
    for (QLabel* l : {FFromFileLabel, FToFileLabel, FSearchLabel})
        layout->addWidget(l);
    auto* grid = new QGridLayout;
    const char* const captions[5] = {"ADDLabel", "UpDateLabel", "TotalLabel", "SkipLabel",
                                     "DelLabel"};
    // Three pairs of caption and number go in a row: index 4 lands in row 1, columns 2 and 3.
    for (int i = 0; i < 5; ++i) {
        QLabel* caption = Label(captions[i]);
        caption->setText(GetDBLangString(CounterTexts[i]));
        FNumbers[i] = Label(CounterNames[i]);
        FNumbers[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FNumbers[i]->setText(QStringLiteral("0"));
        grid->addWidget(caption, i / 3, (i % 3) * 2);
        grid->addWidget(FNumbers[i], i / 3, (i % 3) * 2 + 1);
    }
    layout->addLayout(grid);
    FLogMemo = new QPlainTextEdit(this);
    FLogMemo->setObjectName(QStringLiteral("LogMemo"));
    FLogMemo->setReadOnly(true);
    // Stays hidden until the button is clicked with Ctrl held after a finished run.
    FLogMemo->hide();
    layout->addWidget(FLogMemo, 1);
    auto* bottom = new QHBoxLayout;
    FStartLabel = Label("StartLabel");
    FSlutLabel = Label("SlutLabel");
    auto* times = new QVBoxLayout;
    times->addWidget(FStartLabel);
    times->addWidget(FSlutLabel);
    bottom->addLayout(times, 1);
    FStartBtn = new QPushButton(GetDBLangString(37), this);
    FStartBtn->setObjectName(QStringLiteral("StartBtn"));
    FStartBtn->setDefault(true);
    FCancelBtn = new QPushButton(GetDBLangString(223), this);
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    bottom->addWidget(FStartBtn);
    bottom->addWidget(FCancelBtn);
    layout->addLayout(bottom);
    resize(430, 209);
    connect(FStartBtn, &QPushButton::clicked, this, &TImportForm::StartBtnClick);
    connect(FCancelBtn, &QPushButton::clicked, this, &TImportForm::CancelBtnClick);
    RestoreFormPlace(this, GImportPlace);
}

// Closes the file whether or not a run took place, so the record has to outlive the window.
TImportForm::~TImportForm()
{
    SaveFormPlace(this, GImportPlace);
    if (FImpRec)
        FImpRec->CloseImportFile();
}

void TImportForm::ShowPaths()
{
    if (!FImpRec || !FImpTable)
        return;
    ShowShortenedPath(FFromFileLabel, GetDBLangString(112), FImpRec->ImportSourceName());
    ShowShortenedPath(FToFileLabel, GetDBLangString(113), FImpTable->GetDBAndTableName());
}

void TImportForm::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    ShowPaths();
}

QString TImportForm::CounterText(int Index) const
{
    return FNumbers[Index]->text();
}

int TImportForm::Import(TDBImpRecord* AImpRecord, TmrlTable* ATable)
{
    FImpRec = AImpRecord;
    FImpTable = ATable;
    ShowPaths();
    // The key field is named just when the table is open and the index lies within its fields; -1,
    // for example, gives an empty name.
    const int key = AImpRecord->SearchField();
    FSearchLabel->setText(
        DBLangFormat(114, {ATable->Active() && key >= 0 && key < ATable->FieldCount()
                               ? ATable->Fields(key)->FieldName()
                               : String()}));
    // The revision data stands in these two labels until the run starts and StartBtnClick writes
    // the times over it.
    if (AImpRecord->RevisionControl) {
        FStartLabel->setText(QStringLiteral("Revision: ") + AImpRecord->Revision);
        FSlutLabel->setText(QStringLiteral("Revisionfields: ") + AImpRecord->AddRevField + u' ' +
                            AImpRecord->UpdateRevField + u' ' + AImpRecord->TimeStampField);
    }
    // The first idle moment after the window is shown starts an automatic run.
    if (AutoImport)
        QMetaObject::invokeMethod(this, &TImportForm::StartBtnClick, Qt::QueuedConnection);
    return exec();
}

// Does nothing without a run, so the last numbers stay on show once FRun is cleared.
void TImportForm::ShowCounts()
{
    if (!FRun)
        return;
    const TImportCounts& n = FRun->Counts();
    const int values[5] = {n.AddNr, n.UpDateNr, n.TotalNr, n.SkipNr, n.DeleteNr};
    for (int i = 0; i < 5; ++i)
        FNumbers[i]->setText(QString::number(values[i]));
}

// Turns an import error into a question and the reply into the code handed back to the import: 0,
// impSkip or the unchanged Code. Each branch leaves by break, so that the arrow cursor set over
// the hourglass is taken off again at the end.
int TImportForm::ImportErrorProc(int Code, const String& Msg, TErrorTypes Type)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    int answer = Code;
    switch (Type) {
    case ETable:
        answer = MessageBoxYesNo(GetDBLangString(21),
                                 DBLangFormat(127, {QString::number(Code), Msg}), 1) == 1
                     ? 0
                     : Code;
        break;
    case EList:
        if (Code == impNoSourcePosition)
            answer = MessageBoxYesNo(GetDBLangString(65), DBLangFormat(126, {Msg}), 0) == 1
                         ? impSkip
                         : Code;
        break;
    case EimpRec:
        if (Code == impValueTooLong) {
            if (FIgnoreDataLengthError) {
                answer = impSkip;
                break;
            }
            // "field;size;length"
            const QStringList parts = Msg.split(u';');
            // The text takes the parts in another order: NAME;20;35 is passed on as 35, NAME, 20.
            // Button 1 skips this value, 2 skips it and later ones without asking again, and
            // another reply returns Code.
            const int button = MessageBoxYesNoCancel(
                GetDBLangString(65),
                DBLangFormat(243, {parts.value(2), parts.value(0), parts.value(1)}), 0);
            if (button == 1 || button == 2)
                answer = impSkip;
            if (button == 2)
                FIgnoreDataLengthError = true;
        } else if (Code == impTooManyValues || Code == impTooFewValues)
            MessageBoxOk(GetDBLangString(21), Msg, 1);
        break;
    case EADODB:
        // Reply 1 keeps Code and the others give 0, the reverse of ETable above.
        answer = MessageBoxYesNo(GetDBLangString(21),
                                 DBLangFormat(481, {QString::number(Code), Msg}), 1) == 1
                     ? Code
                     : 0;
        break;
    case ESQLimp:
        answer = MessageBoxYesNo(GetDBLangString(21), DBLangFormat(580, {Msg}), 1) == 1 ? Code : 0;
        break;
    default:
        break;
    }
    QApplication::restoreOverrideCursor();
    return answer;
}

void TImportForm::StartBtnClick()
{
    // Events are handled during the run, so a second start could arrive in the middle of the
    // first; FRun turns it away, and FFinish does so after a finished run.
    if (!FImpRec || !FImpTable || FRun || FFinish)
        return;
    if (FImpRec->OpenImportFileEx() != 0) {
        MessageBoxOk(GetDBLangString(21), DBLangFormat(31, {FImpRec->ImportSourceName()}), 1);
        QDialog::reject();
        return;
    }
    FStartBtn->setEnabled(false);
    FStartBtn->hide();
    FImpRec->SetErrorProc([this](int Code, const String& Msg, TErrorTypes Type) {
        return ImportErrorProc(Code, Msg, Type);
    });
    const bool multi = FImpRec->ImportFilterType() == ftMultiRecord && !AutoImport;
    if (multi && impFilter) {
        FImpRec->SetDelimit(impFilter->delimit);
        FImpRec->SetIDLength(impFilter->idlength);
    }
    // Declared before run and so destroyed after it, which holds the turn for the whole import.
    std::optional<TBatchTurn> turn;
    if (ImportRunsTakeTurns())
        turn.emplace();
    TImportRun run(*FImpRec, *FImpTable);
    // Without processEvents a click on Cancel would wait until the import is over.
    run.OnProgress = [this] {
        ShowCounts();
        QApplication::processEvents();
    };
    run.OnKeyChanged = [this](const String& Key) {
        FSearchLabel->setText(DBLangFormat(114, {Key}));
    };
    run.OnUpdateFailed = [] { MessageBoxOk(GetDBLangString(21), GetDBLangString(30), 1); };
    // Points to a local object, so it is cleared below before the method ends.
    FRun = &run;
    const QTime started = QTime::currentTime();
    FStartLabel->setText(DBLangFormat(402, {started.toString()}));
    // The hourglass over the window, the arrow over Cancel, which stays clickable.
    setCursor(Qt::WaitCursor);
    FCancelBtn->setCursor(Qt::ArrowCursor);
    // Caught here so that the cursor, the error procedure and FRun are also put back after a
    // failed run.
    try {
        run.Run(multi);
    } catch (const Exception& E) {
        MessageBoxOk(GetDBLangString(21), E.Message(), 1);
    }
    unsetCursor();
    FCancelBtn->unsetCursor();
    ShowCounts();
    FImpRec->RestoreErrorProc();
    // A difference below zero, as after midnight, is shown as zero; 75000 ms appears as 00:01:15.
    const int ms = started.msecsTo(QTime::currentTime());
    FSlutLabel->setText(DBLangFormat(
        403, {QTime::currentTime().toString(), QTime(0, 0).addMSecs(std::max(0, ms)).toString()}));
    FLogMemo->setPlainText(run.Log().join(u'\n'));
    FFinish = run.Finished();
    FStopCode = run.StopCode();
    FOutcome = run.Outcome();
    FRun = nullptr;
    FCancelBtn->setText(GetDBLangString(26));
    // A run that ended with a stop code keeps the window open, so its counts and log can still be
    // read.
    if (CloseWhenFinished && FFinish && FStopCode == 0)
        accept();
}

// After a finished run this accepts directly, because CancelBtnClick would take a held Ctrl as the
// wish to see the log.
void TImportForm::reject()
{
    // Escape and the close box act as the Cancel button, which reads Close after a run.
    if (FRun)
        CancelBtnClick();
    else if (FFinish)
        accept();
    else
        QDialog::reject();
}

void TImportForm::CancelBtnClick()
{
    // The click arrives from within OnProgress, so the import stands still while the question is
    // open. The window is not closed here, because StartBtnClick is still at work with the run.
    if (FRun) {
        if (MessageBoxYesNo(GetDBLangString(24), GetDBLangString(29), 2) == 1) {
            FRun->Stop();
            FFinish = false;
        }
        return;
    }
    if (!FFinish) {
        QDialog::reject();
        return;
    }
    if (QApplication::keyboardModifiers() & Qt::ControlModifier)
        FLogMemo->setVisible(!FLogMemo->isVisible());
    else
        accept();
}

} // namespace kvndb
