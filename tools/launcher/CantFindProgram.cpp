#include "tools/launcher/CantFindProgram.h"

#include "tools/launcher/ProgramSearchThread.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

TFormCantfindProgram::TFormCantfindProgram(QWidget* owner, const QStringList& strList)
    : QDialog(owner), GlobalStrList(strList)
{
    // The window is laid out by position, with two fixed sizes measured from the markers.
    LabelCantFindProgram = new QLabel(this);
    LabelCantFindProgram->setGeometry(12, 12, 468, 36);
    LabelCantFindProgram->setWordWrap(true);
    ButtonBrowseForFile = new QPushButton(this);
    ButtonBrowseForFile->setGeometry(12, 56, 150, 28);
    ButtonBrowseForFile->setDefault(true);
    ButtonAutoSearch = new QPushButton(this);
    ButtonAutoSearch->setGeometry(170, 56, 150, 28);
    ButtonAutoSearch->setAutoDefault(false);
    LabelSearchFor = new QLabel(this);
    LabelSearchFor->setGeometry(12, 94, 468, 20);
    LabelDobbleClickToSetPath = new QLabel(this);
    LabelDobbleClickToSetPath->setGeometry(12, 118, 468, 20);
    SearchResultList = new QListWidget(this);
    SearchResultList->setGeometry(12, 142, 640, 260);
    SearchResultList->setSelectionMode(QAbstractItemView::SingleSelection);
    SearchResultList->setSelectionBehavior(QAbstractItemView::SelectRows);
    SearchResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SearchResultList->setAlternatingRowColors(true);
    SearchResultList->viewport()->installEventFilter(this);
    SearchResultList->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(12, 410, 640, 16);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    Label1 = new QLabel(this);
    Label1->setGeometry(12, 428, 8, 4);
    Label2 = new QLabel(this);
    Label2->setGeometry(12, 4, 472, 4);
    Label3 = new QLabel(this);
    Label3->setGeometry(0, 0, 40, 4);
    for (QLabel* marker : {Label1, Label2, Label3})
        marker->hide();
    OpenDialog = new QFileDialog(this);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    connect(ButtonBrowseForFile, &QPushButton::clicked, this,
            &TFormCantfindProgram::ButtonBrowseForFileClick);
    connect(ButtonAutoSearch, &QPushButton::clicked, this,
            &TFormCantfindProgram::ButtonAutoSearchClick);
    connect(Timer1, &QTimer::timeout, this, &TFormCantfindProgram::Timer1Timer);

    LabelCantFindProgram->setText(Entry(1));
    ButtonBrowseForFile->setText(Entry(2));
    ButtonAutoSearch->setText(Entry(3));
    setWindowTitle(Entry(4));
    OpenDialog->setWindowTitle(Entry(4));
    LabelDobbleClickToSetPath->setText(Entry(6) + QStringLiteral(" (") + Entry(5) + u')');
    LabelSearchFor->setText(Entry(7) + u' ' + Entry(5));
    SmallView();
}

std::unique_ptr<TFormCantfindProgram> TFormCantfindProgram::Extracreate(QWidget* owner,
                                                                        const QStringList& strList)
{
    return std::make_unique<TFormCantfindProgram>(owner, strList);
}

TFormCantfindProgram::~TFormCantfindProgram()
{
    StopSearch();
}

void TFormCantfindProgram::SmallView()
{
    SearchResultList->hide();
    setFixedSize(Label2->geometry().right() + 1 + 16,
                 SearchResultList->y() + LabelDobbleClickToSetPath->height());
}

void TFormCantfindProgram::LargeView()
{
    SearchResultList->show();
    setFixedSize(SearchResultList->geometry().right() + 1 + 6 + Label3->width() / 5 * 3,
                 Label1->geometry().bottom() + 1 + 16);
}

void TFormCantfindProgram::ButtonBrowseForFileClick()
{
    SmallView();
    if (OpenDialog->exec() != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog->selectedFiles();
    if (files.isEmpty())
        return;
    FTheNewPath = files.first();
    accept();
}

void TFormCantfindProgram::ButtonAutoSearchClick()
{
    if (FSearch)
        return;
    ProgressBar1->show();
    LabelCantFindProgram->setText(Entry(8));
    LabelSearchFor->setText(Entry(5));
    ButtonBrowseForFile->setEnabled(false);
    ButtonAutoSearch->setEnabled(false);
    Timer1->start();
    LargeView();
    ProgressBar1->setRange(0, ProgressBar1->width());
    ProgressBar1->setValue(0);
    SearchResultList->clear();
    SearchResultList->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    FCursorSet = true;

    const int number = ++FSearchNumber;
    FSearch = std::make_unique<TProgramSearchThread>(Entry(5), FSearchRoots, FSearchLimits);
    connect(FSearch.get(), &TProgramSearchThread::MatchesFound, this,
            [this, number](const QStringList& paths) {
                if (number == FSearchNumber)
                    SearchFound(paths);
            });
    connect(FSearch.get(), &TProgramSearchThread::SearchEnded, this,
            [this, number](TSearchEnd end, qint64 entries) {
                if (number == FSearchNumber)
                    SearchEnded(end, entries);
            });
    FSearch->start();
}

void TFormCantfindProgram::Timer1Timer()
{
    const int next = ProgressBar1->value() + 1;
    ProgressBar1->setValue(next > ProgressBar1->maximum() ? 0 : next);
}

void TFormCantfindProgram::SearchResultListDblClick()
{
    const QList<QListWidgetItem*> selected = SearchResultList->selectedItems();
    if (selected.isEmpty())
        return;
    FTheNewPath = selected.first()->data(Qt::UserRole).toString();
    if (FTheNewPath.isEmpty())
        return;
    accept();
}

void TFormCantfindProgram::SearchFound(const QStringList& paths)
{
    for (const String& path : paths) {
        auto* item = new QListWidgetItem(QDir::toNativeSeparators(path));
        item->setData(Qt::UserRole, path);
        SearchResultList->addItem(item);
    }
}

void TFormCantfindProgram::SearchEnded(TSearchEnd end, qint64 entries)
{
    if (end == TSearchEnd::EntryLimit) {
        auto* notice = new QListWidgetItem(Entry(9) + QStringLiteral(" (%1)").arg(entries));
        notice->setFlags(Qt::NoItemFlags);
        SearchResultList->addItem(notice);
    }
    FSearch.reset();
    Timer1->stop();
    RestoreCursor();
    ButtonBrowseForFile->setEnabled(true);
    ButtonAutoSearch->setEnabled(true);
}

void TFormCantfindProgram::StopSearch()
{
    ++FSearchNumber; // what the stopped search still reports is dropped
    if (FSearch) {
        FSearch->StopAndWait();
        FSearch.reset();
        ButtonBrowseForFile->setEnabled(true);
        ButtonAutoSearch->setEnabled(true);
    }
    RestoreCursor();
    Timer1->stop();
}

void TFormCantfindProgram::RestoreCursor()
{
    if (FCursorSet)
        QApplication::restoreOverrideCursor();
    FCursorSet = false;
}

void TFormCantfindProgram::done(int result)
{
    StopSearch();
    QDialog::done(result);
}

bool TFormCantfindProgram::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SearchResultList->viewport() && event->type() == QEvent::MouseButtonDblClick)
        SearchResultListDblClick();
    return QDialog::eventFilter(watched, event);
}
