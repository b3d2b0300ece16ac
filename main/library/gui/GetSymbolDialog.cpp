#include "library/gui/GetSymbolDialog.h"

#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "library/LibraryThreads.h"
#include "library/gui/CachingDirsDialog.h"
#include "library/gui/PreviewItems.h"
#include "platform/ui/ShellTree.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QListView>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QUrl>

Q_LOGGING_CATEGORY(lcGetSymbol, "mrl.library")

namespace {

constexpr int PictureSize = 64;

TFormBounds& GetSymbolBounds()
{
    static TFormBounds bounds;
    return bounds;
}

// Drags carry the files as URLs; the receiving list may also ask the source for its selection.
class TGetSymbolModel : public TLibraryListModel {
public:
    TGetSymbolModel(TGetSymbolDialog* ADialog) : TLibraryListModel(ADialog), FDialog(ADialog) {}

    QStringList mimeTypes() const override
    {
        return {QStringLiteral("text/uri-list"), QLatin1String(GetSymbolRowsMimeType)};
    }
    QMimeData* mimeData(const QModelIndexList& AIndexes) const override
    {
        QList<QUrl> urls;
        for (const QModelIndex& index : AIndexes)
            if (index.column() == 0 && index.row() < Count())
                urls.append(QUrl::fromLocalFile(FDialog->Dir() + Row(index.row()).Caption));
        auto* data = new QMimeData;
        data->setUrls(urls);
        data->setData(QLatin1String(GetSymbolRowsMimeType), QByteArray::number(urls.size()));
        return data;
    }

private:
    TGetSymbolDialog* FDialog;
};

// Icon view: only the rows being painted get a preview.
class TGetSymbolDelegate : public TLibTipDelegate {
public:
    explicit TGetSymbolDelegate(TGetSymbolDialog* ADialog)
        : TLibTipDelegate(ADialog, [ADialog](int ARow) { return ADialog->RowTip(ARow); }),
          FDialog(ADialog)
    {}

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        const bool selected = AOption.state & QStyle::State_Selected;
        const bool hot = AOption.state & QStyle::State_MouseOver;
        const QRect r = AOption.rect;
        const QImage picture = FDialog->RowPicture(AIndex.row(), selected);
        const int x = r.left() + (r.width() - PictureSize) / 2;
        APainter->drawImage(x, r.top(), picture);
        const QRect text(r.left(), r.top() + PictureSize + 2, r.width(),
                         r.height() - PictureSize - 2);
        if (selected)
            APainter->fillRect(text, AOption.palette.highlight());
        APainter->setPen(selected || hot ? AOption.palette.highlightedText().color()
                                         : AOption.palette.text().color());
        APainter->drawText(
            text, Qt::AlignHCenter | Qt::AlignTop,
            AOption.fontMetrics.elidedText(FDialog->Model()->Row(AIndex.row()).Caption,
                                           Qt::ElideMiddle, r.width() - 2));
    }

    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex&) const override
    {
        return QSize(PictureSize + 24, PictureSize + AOption.fontMetrics.height() + 6);
    }

private:
    TGetSymbolDialog* FDialog;
};

} // namespace

TGetSymbolDialog* TGetSymbolDialog::ShowGetSymbolDialog(const String& AFolder)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* dialog = new TGetSymbolDialog();
    dialog->SetDir(AFolder);
    dialog->show();
    QApplication::restoreOverrideCursor();
    return dialog;
}

TGetSymbolDialog::TGetSymbolDialog()
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), FModel(new TGetSymbolModel(this)),
      FListView(new QListView(this)), FTree(new TShellTree(this))
{
    setObjectName(QStringLiteral("GetSymbolDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(GetLanguageText(2578));
    resize(560, 380);
    // Centred on the screen until bounds of its own are stored.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FModel->SetColumnCaptions({GetLanguageText(114), GetLanguageText(115), GetLanguageText(116),
                               GetLanguageText(117), GetLanguageText(118), GetLanguageText(120)});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    layout->addWidget(splitter);
    FTree->setObjectName(QStringLiteral("JamShellTree"));
    FTree->SetFilter(QStringLiteral("*.__no_files__"));
    FTree->RootAtDesktop();
    FTree->setContextMenuPolicy(Qt::NoContextMenu);
    splitter->addWidget(FTree);
    FListView->setObjectName(QStringLiteral("ListView"));
    FListView->setModel(FModel);
    FListView->setViewMode(QListView::IconMode);
    FListView->setResizeMode(QListView::Adjust);
    FListView->setMovement(QListView::Static);
    FListView->setUniformItemSizes(true);
    FListView->setMouseTracking(true);
    FListView->setSelectionMode(QAbstractItemView::SingleSelection);
    FListView->setDragEnabled(true);
    FListView->setDragDropMode(QAbstractItemView::DragOnly);
    FListView->setItemDelegate(new TGetSymbolDelegate(this));
    splitter->addWidget(FListView);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({160, 400});
    connect(FListView, &QListView::doubleClicked, this, [this] { ChooseSelected(); });
    connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!isVisible())
            return;
        try {
            const String folder = FTree->SelectedFolder();
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                return;
            FDir = IncludeTrailingBackslashIfNotBlank(folder);
            LoadFolder();
        } catch (const std::exception& e) {
            qCWarning(lcGetSymbol, "folder tree selection: %s", e.what());
        }
    });
    RememberFormBounds(this, GetSymbolBounds());
}

TGetSymbolDialog::~TGetSymbolDialog() = default;

void TGetSymbolDialog::SetDir(const String& AFolder)
{
    FDir = IncludeTrailingBackslashIfNotBlank(AFolder);
    {
        const QSignalBlocker blocker(FTree->selectionModel());
        FTree->SetSelectedFolder(WithoutTrailingSeparator(FDir));
    }
    LoadFolder();
}

void TGetSymbolDialog::LoadFolder()
{
    FListView->setUpdatesEnabled(false);
    FModel->Clear();
    const String program = IncludeTrailingBackslashIfNotBlank(ProgramFolder());
    if (!FDir.isEmpty() && FDir.compare(program, Qt::CaseInsensitive) != 0) {
        const QFileInfoList files =
            QDir(FDir).entryInfoList({QStringLiteral("*.SYM")}, QDir::Files);
        for (const QFileInfo& info : files) {
            TLibRow row;
            row.Caption = info.fileName();
            row.SetSub(si_Title, String());
            row.SetSub(si_Name, String(), 0);
            row.SetSub(si_Type, String());
            row.SetSub(si_Size, LibSizeText(info.size()), info.size());
            const Integer time = DosFileTime(info);
            row.SetSub(si_Date, LibDateText(time), time);
            FModel->Append(std::move(row));
        }
    }
    if (FModel->Count() > 0) {
        FModel->SortBy(0, true);
        SelectRow(0);
    }
    FListView->setUpdatesEnabled(true);
}

int TGetSymbolDialog::SelectedRow() const
{
    const QModelIndex current = FListView->selectionModel()->currentIndex();
    if (!current.isValid() || !FListView->selectionModel()->isSelected(current))
        return -1;
    return current.row();
}

void TGetSymbolDialog::SelectRow(int ARow)
{
    if (ARow < 0 || ARow >= FModel->Count())
        return;
    const QModelIndex index = FModel->index(ARow, 0);
    FListView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    FListView->scrollTo(index);
}

QImage TGetSymbolDialog::RowPicture(int ARow, bool ASelected)
{
    if (ARow < 0 || ARow >= FModel->Count())
        return QImage();
    TLibRow& row = FModel->Row(ARow);
    if (row.Picture.isNull())
        row.Picture = DrawPreviewPicture(LoadRowPreview(row, FDir + row.Caption), PictureSize);
    if (!ASelected)
        return row.Picture;
    QImage selected = row.Picture;
    QPainter painter(&selected);
    painter.fillRect(selected.rect(), QColor(192, 192, 192, 110));
    return selected;
}

String TGetSymbolDialog::RowTip(int ARow) const
{
    if (ARow < 0 || ARow >= FModel->Count())
        return String();
    const TLibRow& row = FModel->Row(ARow);
    if (row.Sub(si_Type).trimmed().isEmpty())
        return String();
    return LibRowTip(row, row.Preview.get());
}

void TGetSymbolDialog::ChooseSelected()
{
    const int row = SelectedRow();
    if (FOnGetSymbol && row >= 0)
        FOnGetSymbol(FDir + FModel->Row(row).Caption);
}

void TGetSymbolDialog::closeEvent(QCloseEvent* AEvent)
{
    if (!FClosed) {
        FClosed = true;
        if (FOnMenuClose)
            FOnMenuClose(this);
    }
    QDialog::closeEvent(AEvent);
}
