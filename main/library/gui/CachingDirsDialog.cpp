/*
 * Renders the .SYM files of a folder, and on request of the folders below it, as 64 pixel BMP
 * pictures in the cache folder. Everything runs in the GUI thread: Start lists the folders and
 * files and calls CacheOneFile for each, and its processEvents calls let a click or a close
 * request through while it works. Such a request ends in Stop, which just sets FStopProcess for
 * the loops to notice. FRunning ties the parts together: it turns the start button into a stop
 * button, keeps the tree from changing the path and holds off closing.
 */
#include "library/gui/CachingDirsDialog.h"

#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "library/LibraryThreads.h"
#include "library/PreviewCacheNames.h"
#include "library/gui/PreviewItems.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ShellTree.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDirIterator>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcCaching, "mrl.library")

QImage DrawPreviewPicture(TDrawSymbol* APreview, int ASize)
{
    // The bitmap is declared outside the try block, so a symbol that throws while drawing still
    // yields a picture with what was painted up to then.
    TBitmap bitmap(ASize, ASize);
    try {
        // A preview object without a library type counts as not loaded, just like null. The colour
        // value keeps red in its lowest byte, so 0x0000FF is red and not blue.
        const bool loaded = APreview && APreview->LibType();
        const TColor back = loaded ? clWhite : TColor(0x0000FF);
        bitmap.Canvas().Brush().SetColor(back);
        bitmap.Canvas().FillRect(TRect{0, 0, ASize, ASize});
        TDrawControl dc(&bitmap.Canvas(), &bitmap.Canvas());
        dc.SetBackColor(back);
        dc.InitDrawingTools();
        if (APreview)
            APreview->Draw(&dc, TRect{0, 0, ASize - 1, ASize - 1}, 2);
    } catch (const std::exception& e) {
        qCWarning(lcCaching, "drawing the preview of %s: %s",
                  qUtf8Printable(APreview ? APreview->LibName() : String()), e.what());
    }
    return bitmap.Image();
}

TFormCachingDirs::TFormCachingDirs(QWidget* AOwner, const String& AOpenInThisDir,
                                   const String& ACachedDir)
    : TMrlDialog(AOwner), FCachedDir(ACachedDir)
{
    setObjectName(QStringLiteral("FormCachingDirs"));
    SetCaptionText(4690);
    setMinimumSize(512, 353);
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    FTree = new TShellTree(this);
    FTree->SetFilter(QStringLiteral("*.__no_files__"));
    FTree->RootAtDesktop();
    body->addWidget(FTree, 1);
    auto* side = new QVBoxLayout;
    body->addLayout(side);
    FPath = new QLineEdit(this);
    FPath->setMinimumWidth(220);
    side->addWidget(FPath);
    FDefaultButton = new QPushButton(GetLanguageText(4282), this);
    side->addWidget(FDefaultButton);
    FIncludeSubFolders = new QCheckBox(GetLanguageText(4280), this);
    FIncludeSubFolders->setChecked(true);
    side->addWidget(FIncludeSubFolders);
    FStartButton = new QPushButton(GetLanguageText(4281), this);
    side->addWidget(FStartButton);
    FImage = new QLabel(this);
    FImage->setFixedSize(66, 66);
    FImage->setFrameShape(QFrame::Box);
    side->addWidget(FImage, 0, Qt::AlignHCenter);
    side->addStretch(1);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // These are minimum widths; the last panel alone has a stretch factor and takes the remaining
    // width.
    const int widths[3] = {270, 100, 50};
    for (int i = 0; i < 3; ++i) {
        FStatus[i] = new QLabel(status);
        FStatus[i]->setMinimumWidth(widths[i]);
        status->addWidget(FStatus[i], i == 2 ? 1 : 0);
    }
    layout->addWidget(status);

    // The tree acts only through the path edit, which is what Start reads. An empty selection
    // leaves a typed path alone.
    connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!FRunning && !FTree->SelectedFolder().isEmpty())
            FPath->setText(FTree->SelectedFolder());
    });
    connect(FDefaultButton, &QPushButton::clicked, this, [this] {
        if (Defs())
            FPath->setText(Defs()->GetLibraries(lt_Symbol));
    });
    // While a run is going, this click arrives through processEvents inside Start, so Start is
    // still on the call stack. Stop therefore just sets a flag and Start unwinds by itself.
    connect(FStartButton, &QPushButton::clicked, this, [this] {
        if (FRunning)
            Stop();
        else
            Start();
    });
    // A blank folder falls back to the symbol library folder. Without settings the edit stays
    // blank, and Start returns 0 for that.
    String start = AOpenInThisDir;
    if (start.trimmed().isEmpty() && Defs())
        start = Defs()->GetLibraries(lt_Symbol);
    FPath->setText(start);
    // Trailing separators are cut for the tree only, so "/lib/sym//" is selected as "/lib/sym".
    // The length test keeps a lone "/" whole.
    String shown = start;
    while (shown.size() > 1 && (shown.endsWith(u'/') || shown.endsWith(u'\\')))
        shown.chop(1);
    FTree->SetSelectedFolder(shown);
    resize(640, 420);
}

TFormCachingDirs::~TFormCachingDirs() = default;

QString TFormCachingDirs::StatusText(int APanel) const
{
    return APanel >= 0 && APanel < 3 ? FStatus[APanel]->text() : QString();
}

// The start button is left out on purpose of use: during a run it is the stop button and must stay
// clickable.
void TFormCachingDirs::SetInputsEnabled(bool AOn)
{
    for (QWidget* input :
         {static_cast<QWidget*>(FTree), static_cast<QWidget*>(FPath),
          static_cast<QWidget*>(FIncludeSubFolders), static_cast<QWidget*>(FDefaultButton)})
        input->setEnabled(AOn);
}

// Returns the number of files that were loaded and saved, also after a stop. A blank path, a path
// that is no folder or an empty cache folder returns 0 before any state is changed.
int TFormCachingDirs::Start()
{
    const String root = IncludeTrailingBackslashIfNotBlank(FPath->text().trimmed());
    if (root.isEmpty() || !QFileInfo(root).isDir() || FCachedDir.isEmpty())
        return 0;
    SetInputsEnabled(false);
    FStopProcess = false;
    FRunning = true;
    FStartButton->setText(GetLanguageText(4283));
    FAllSymbolsCounter = 0;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Depth first, in the order of the search.
    QStringList folders{root};
    if (FIncludeSubFolders->isChecked()) {
        // The lambda calls itself and so needs the std::function name. Each folder is appended
        // before its own subfolders: a root holding A (with A1) and B gives root, A, A1, B.
        std::function<void(const String&)> below = [&](const String& AFolder) {
            QDirIterator it(AFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
            while (it.hasNext()) {
                const String sub = IncludeTrailingBackslashIfNotBlank(it.next());
                folders << sub;
                below(sub);
            }
        };
        below(root);
    }
    for (int f = 0; f < folders.size(); ++f) {
        FStatus[0]->setText(
            QStringLiteral("%1 %2/%3").arg(GetLanguageText(562)).arg(f + 1).arg(folders.size()));
        if (FStopProcess)
            continue; // the remaining folders are only counted
        FStatus[1]->setText(GetLanguageText(4285));
        struct TFileInfo {
            String Name;
            Int64 Size;
            Integer Time;
        };
        // The files are collected before the first one is rendered, since the progress text needs
        // their total.
        std::vector<TFileInfo> files;
        QDirIterator it(folders[f], QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.fileName().endsWith(QStringLiteral(".SYM"), Qt::CaseInsensitive))
                files.push_back({info.filePath(), info.size(), DosFileTime(info)});
        }
        for (size_t i = 0; i < files.size() && !FStopProcess; ++i) {
            // A failing file is reported and ends its own folder only: the break leaves the file
            // loop, the failing file is not counted, and the next folder is still processed.
            if (!CacheOneFile(files[i].Name, files[i].Time, files[i].Size)) {
                String text = GetLanguageText(2010);
                // "&&" marks a line break in the language text. A final full stop is dropped
                // because one is added again before the file name.
                text.replace(QStringLiteral("&&"), QStringLiteral("\n"));
                if (text.endsWith(u'.'))
                    text.chop(1);
                ErrorMessageBox(text + QStringLiteral(".\n\n") + files[i].Name);
                break;
            }
            FStatus[1]->setText(
                QStringLiteral("%1 %2/%3").arg(GetLanguageText(4286)).arg(i + 1).arg(files.size()));
            ++FAllSymbolsCounter;
            FStatus[2]->setText(GetLanguageText(171) + QStringLiteral(" = ") +
                                QString::number(FAllSymbolsCounter));
            if (OnFileCached)
                OnFileCached(files[i].Name);
            // Events are handled after files 1, 6, 11 and so on of a folder, so a stop request can
            // wait for up to five files.
            if (i % 5 == 0)
                QApplication::processEvents();
        }
    }
    FStatus[0]->setText(GetLanguageText(4284));
    FStatus[1]->clear();
    FStatus[2]->setText(GetLanguageText(171) + QStringLiteral(" = ") +
                        QString::number(FAllSymbolsCounter));
    FRunning = false;
    FStartButton->setText(GetLanguageText(4281));
    SetInputsEnabled(true);
    QApplication::restoreOverrideCursor();
    return FAllSymbolsCounter;
}

// True only when the symbol was loaded and its picture written. A broken file still gets its
// picture saved but returns false, which makes Start show the error.
bool TFormCachingDirs::CacheOneFile(const String& AFileName, Integer ADosTime, Int64 ASize)
{
    TDrawSymbol symbol;
    symbol.SetShowRef(true);
    symbol.SetLoadEmidiate(true);
    symbol.SetShowDataFields(false);
    symbol.SetDefIndex(0);
    bool loaded = false;
    // An exception while loading is logged and leaves loaded false, so it takes the same path as a
    // file that yields no library type.
    try {
        symbol.SetLibName(AFileName);
        symbol.LoadLibType(true);
        loaded = symbol.LibType() != nullptr;
    } catch (const std::exception& e) {
        qCWarning(lcCaching, "loading %s: %s", qUtf8Printable(AFileName), e.what());
    }
    // A file that cannot be loaded gets a red picture, so the browser shows it as broken.
    const QImage picture = DrawPreviewPicture(loaded ? &symbol : nullptr, 64);
    FImage->setPixmap(QPixmap::fromImage(picture));
    // Time and size are those read when the folder was listed, and enter the cache name together
    // with the path.
    FCachedFileName = EncodeDecodeName(FCachedDir, AFileName, ADosTime, ASize, true);
    // The format is named here so that it does not depend on the extension of the cache name.
    const bool saved = picture.save(FCachedFileName, "BMP");
    return loaded && saved;
}

void TFormCachingDirs::closeEvent(QCloseEvent* AEvent)
{
    // The close request came in through processEvents, with Start still using this dialog's
    // widgets further up the stack, so the dialog has to outlast it.
    if (FRunning) {
        // Stopped first; the user closes again once it has.
        Stop();
        AEvent->ignore();
        return;
    }
    TMrlDialog::closeEvent(AEvent);
}

void ShowCachingDialog(QWidget* AOwner, const String& AFolder, const String& ACachedDir)
{
    // The dialog is a local object and lives exactly until RunForm has returned.
    TFormCachingDirs dialog(AOwner, AFolder, ACachedDir);
    RunForm(&dialog, QStringLiteral("TFormCachingDirs"));
}
