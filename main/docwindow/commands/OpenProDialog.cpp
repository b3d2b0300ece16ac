/*
 * Extends Qt's file dialog with a side panel that shows either text details or a drawn preview of
 * the highlighted file, and with optional buttons for a project search. RunOpenProDialog sets the
 * dialog up, Execute runs it, and ChosenFile or ChosenFiles give the result, where a file found by
 * the search takes precedence over the one picked in the list. FCaption holds the plain window
 * title, to which the panel code appends the details of the current file.
 */
#include "docwindow/commands/OpenProDialog.h"

#include "cadfile/SelectAreaFiles.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/commands/ProjectSearchLibrary.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "symbols/SelectArea.h"
#include "uikit/FileDialogFilters.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const String Separator = QStringLiteral("-");

// A file's page drawn into a picture of the panel's size; a null picture when it gave none.
QPixmap PagePicture(const String& AFileName, QSize ASize)
{
    TLoadAreaOptions Options;
    Options.SizeLimit = 100000;
    TLoadedArea Loaded = LoadFileAsSelectArea(AFileName, Options);
    if (!Loaded.Area)
        return {};
    // The label can still be very small, so each side is held at 16 or more: 0 by 150 becomes 16
    // by 150.
    const int W = std::max(ASize.width(), 16);
    const int H = std::max(ASize.height(), 16);
    TBitmap Buffer(W, H);
    TCanvas& C = Buffer.Canvas();
    // The background is filled first, as the area's drawing need not cover the whole bitmap.
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(clWhite);
    C.FillRect(TRect{0, 0, W, H});
    TDrawControl DCt(nullptr, &C);
    DCt.GetReferenceIDs(nullptr, nullptr);
    Loaded.Area->ImageDraw(&DCt, W, H, true, false);
    return QPixmap::fromImage(Buffer.Image());
}

} // namespace

TOpenProDialog::TOpenProDialog(QWidget* AOwner) : QFileDialog(AOwner)
{
    // The panel is inserted into the dialog's own layout, which only Qt's widget dialog has; a
    // native one would not show it.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ReadOnly, true);
    setFileMode(QFileDialog::ExistingFile);
    SetViewMode(3);
    FInfoPanel = new QWidget(this);
    FInfoPanel->setObjectName(QStringLiteral("FInfoPanel"));
    FInfoPanel->setMinimumWidth(200);
    auto* Column = new QVBoxLayout(FInfoPanel);
    Column->setContentsMargins(4, 4, 4, 12);
    // The buttons are created only when the search library is present, so other code has to test
    // their pointers before use.
    if (ProjectSearchLibraryPresent()) {
        auto* Buttons = new QHBoxLayout;
        FFindButton = new QToolButton(FInfoPanel);
        FFindButton->setObjectName(QStringLiteral("FFindButton"));
        FFindButton->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
        FFindButton->setToolTip(GetLanguageText(378));
        FFoundButton = new QToolButton(FInfoPanel);
        FFoundButton->setObjectName(QStringLiteral("FFoundButton"));
        FFoundButton->setIcon(QIcon::fromTheme(QStringLiteral("view-list-details")));
        FFoundButton->setToolTip(GetLanguageText(1850));
        FFoundButton->setVisible(ProjectSearchListPresent());
        Buttons->addWidget(FFindButton);
        Buttons->addSpacing(4);
        Buttons->addWidget(FFoundButton);
        Buttons->addStretch();
        Column->addLayout(Buttons);
        connect(FFindButton, &QToolButton::clicked, this, [this] { FindClick(false); });
        connect(FFoundButton, &QToolButton::clicked, this, [this] { FindClick(true); });
    }
    auto* Paint = new QFrame(FInfoPanel);
    Paint->setFrameShape(QFrame::StyledPanel);
    Paint->setFrameShadow(QFrame::Sunken);
    auto* PaintLayout = new QVBoxLayout(Paint);
    PaintLayout->setContentsMargins(1, 1, 1, 1);
    FInfoList = new QListWidget(Paint);
    FInfoList->setObjectName(QStringLiteral("FInfoList"));
    FImageCtrl = new QLabel(Paint);
    FImageCtrl->setObjectName(QStringLiteral("FImageCtrl"));
    FImageCtrl->setAlignment(Qt::AlignCenter);
    FImageCtrl->setMinimumSize(192, 150);
    FImageCtrl->hide();
    PaintLayout->addWidget(FInfoList);
    PaintLayout->addWidget(FImageCtrl);
    Column->addWidget(Paint, 1);
    // The panel goes into a new column to the right of the existing ones, over all rows: in a grid
    // of three columns it lands in column 3, counted from 0.
    if (auto* Grid = qobject_cast<QGridLayout*>(layout()))
        Grid->addWidget(FInfoPanel, 0, Grid->columnCount(), Grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& AFile) { FileSelectionChange(AFile); });
    // The title follows the current line of the list. Separator rows carry an empty text, as does
    // a cleared list, and both bring back the plain caption.
    connect(FInfoList, &QListWidget::currentTextChanged, this, [this](const QString& ALine) {
        setWindowTitle(ALine == Separator || ALine.isEmpty()
                           ? FCaption
                           : FCaption + QStringLiteral(" - ") + ALine);
    });
}

TOpenProDialog::~TOpenProDialog() = default;

void TOpenProDialog::SetShowPictures(bool AValue)
{
    // The list and the picture share one frame, and exactly one of them is set visible.
    FShowPictures = AValue;
    FImageCtrl->setVisible(AValue);
    FInfoList->setVisible(!AValue);
}

void TOpenProDialog::FileSelectionChange(const String& AFileName)
{
    FInfoList->clear();
    FProData.Clear();
    const QFileInfo Info(AFileName);
    // A folder or a name without a file behind it leaves the panel empty, since the old details
    // are already cleared.
    if (!Info.isFile()) {
        FImageCtrl->clear();
        return;
    }
    if (FShowPictures)
        ShowPicture(AFileName);
    else
        ShowInfo(AFileName);
}

void TOpenProDialog::ShowPicture(const String& AFileName)
{
    const String Ext = QFileInfo(AFileName).suffix().toLower();
    QPixmap Picture;
    // Only these kinds are drawn; other files get the blank picture below, as does a file that
    // fails to load.
    if (Ext == u"pro" || Ext == u"std" || Ext == u"~pr" || Ext == u"~st")
        Picture = PagePicture(AFileName, FImageCtrl->size());
    if (Picture.isNull()) {
        Picture = QPixmap(FImageCtrl->size());
        Picture.fill(palette().color(QPalette::Window));
        setWindowTitle(FCaption);
    } else {
        // A local TProjectData reads just the title, so FProData stays cleared while pictures are
        // shown.
        TProjectData Title;
        Title.SetLoadTitle(true);
        const String Name = Title.LoadFromFile(AFileName) ? Title.Title() : String();
        setWindowTitle(IsBlank(Name) ? FCaption : FCaption + QStringLiteral(" - ") + Name);
    }
    FImageCtrl->setPixmap(Picture);
}

void TOpenProDialog::ShowInfo(const String& AFileName)
{
    const String Ext = QFileInfo(AFileName).suffix().toLower();
    QStringList Lines;
    if (Ext == u"pro" || Ext == u"std" || Ext == u"~pr" || Ext == u"~st" || Ext == u"sym" ||
        Ext == u"~sy") {
        FProData.SetLoadHeader(true);
        FProData.SetLoadTitle(true);
        FProData.SetMaxComment(1);
        FProData.SetMaxData(-1);
        if (TDefsObject* D = Defs())
            FProData.SetLanguageCode(D->TitleLanguageCode());
        // When loading fails no lines are added and the list stays empty.
        if (FProData.LoadFromFile(AFileName)) {
            Lines << GetLanguageText(1591) + FProData.Title();
            if (FProData.Comments().Count() > 0) {
                Lines << Separator << GetLanguageText(1592);
                for (int I = 0; I < FProData.Comments().Count(); ++I)
                    Lines << FProData.Comments().Strings(I);
            }
            if (FProData.DataNames().Count() > 0) {
                Lines << Separator;
                // Names and values are matched by index, and the values may be fewer: with three
                // names and two values the third line ends after its colon.
                for (int I = 0; I < FProData.DataNames().Count(); ++I)
                    Lines << FProData.DataNames().Strings(I) + u':' +
                                 (I < FProData.DataValues().Count()
                                      ? FProData.DataValues().Strings(I)
                                      : String());
            }
            // A negative type means that there is none, and the second type is looked at only when
            // the first exists.
            const int T1 = FProData.SymbolType1();
            if ((Ext == u"sym" || Ext == u"~sy") && T1 >= 0) {
                String Types = GetLanguageText(1887) + GetSymbolTypeName(TSymbolType(T1));
                if (const int T2 = FProData.SymbolType2(); T2 >= 0)
                    Types += u',' + GetSymbolTypeName(TSymbolType(T2));
                Lines << Separator << Types;
            }
        }
    } else if (Ext == u"sch") {
        // For this kind the first line of the file serves as the title; nothing after it is shown.
        QFile F(AFileName);
        if (F.open(QIODevice::ReadOnly | QIODevice::Text))
            Lines << GetLanguageText(1591) + QTextStream(&F).readLine().trimmed();
    }
    for (const QString& L : Lines) {
        auto* Item = new QListWidgetItem(L == Separator ? String() : L, FInfoList);
        Item->setToolTip(L == Separator ? String() : L);
        // A separator becomes a low row that cannot be selected, with a horizontal line laid over
        // it. The list takes ownership of that frame.
        if (L == Separator) {
            Item->setFlags(Qt::NoItemFlags);
            Item->setSizeHint(QSize(10, 6));
            auto* Line = new QFrame;
            Line->setFrameShape(QFrame::HLine);
            Line->setFrameShadow(QFrame::Sunken);
            FInfoList->setItemWidget(Item, Line);
        }
    }
    // Making the first row current also fires currentTextChanged, which puts the title line into
    // the window caption.
    if (FInfoList->count() > 0)
        FInfoList->setCurrentRow(0);
}

void TOpenProDialog::FindClick(bool AFound)
{
    const String Start = directory().absolutePath();
    // With AFound the name comes from the results of an earlier search; otherwise a new search
    // starts in the folder shown.
    const String Name = AFound ? ProjectSearchFound() : FindProjectText(Start);
    // No name means that nothing was chosen, and the dialog stays open. The search may have
    // changed whether there is a result list, so the button's visibility is set again.
    if (IsBlank(Name)) {
        if (FFoundButton)
            FFoundButton->setVisible(ProjectSearchListPresent());
        return;
    }
    // These fields are set before accept(), so whatever asks for the chosen file from then on gets
    // the found one.
    FFindClose = true;
    FFindDir = AFound ? directory().absolutePath() : Start;
    FFoundFile = Name;
    accept();
}

String TOpenProDialog::ChosenFile() const
{
    // The found file was not picked in the file list, so selectedFiles() cannot be relied on to
    // name it.
    if (FFindClose)
        return FFoundFile;
    const QStringList Files = selectedFiles();
    return Files.isEmpty() ? String() : Files.front();
}

bool TOpenProDialog::Execute()
{
    // The reset keeps a search hit of an earlier run from being returned again. The caption is
    // taken here, so the window title has to be set before Execute is called.
    FFindClose = false;
    FFindDir.clear();
    FCaption = windowTitle();
    const bool Chosen = exec() == QDialog::Accepted;
    // The library is released after every run, cancelled or not. After a search hit the process's
    // current directory moves to the remembered folder.
    FreeProjectSearchLibrary();
    if (FFindClose && !FFindDir.isEmpty())
        QDir::setCurrent(FFindDir);
    // An accepted dialog still counts as cancelled when it yields no file name.
    return Chosen && !IsBlank(ChosenFile());
}

QStringList TOpenProDialog::ChosenFiles() const
{
    return FFindClose ? QStringList{FFoundFile} : selectedFiles();
}

void TOpenProDialog::SetViewMode(int AMode)
{
    FViewMode = AMode;
    // The file list knows details and list; the other views show as a list.
    setViewMode(AMode == 1 ? QFileDialog::Detail : QFileDialog::List);
}

bool RunOpenProDialog(const String& ATitle, const String& AInitialDir, const String& AFilter,
                      const String& AFileName, bool AMultiSelect, int& AViewMode,
                      bool AShowPictures, QStringList& AFiles)
{
    TOpenProDialog Dialog;
    Dialog.setWindowTitle(ATitle);
    if (!AInitialDir.isEmpty())
        Dialog.setDirectory(AInitialDir);
    const QStringList Filters = QtNameFilters(AFilter);
    if (!Filters.isEmpty())
        Dialog.setNameFilters(Filters);
    // A name with an asterisk is a pattern and not a file, so it is not preselected.
    if (!AFileName.contains(u'*') && !AFileName.isEmpty())
        Dialog.selectFile(AFileName);
    Dialog.setFileMode(AMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    Dialog.SetViewMode(AViewMode);
    Dialog.SetShowPictures(AShowPictures);
    HideProjectLockFiles(Dialog);
    const bool Chosen = Dialog.Execute();
    // Qt reports only two views, so the number is worked out from the old one: details give 1, a
    // list that began as 1 gives 3, and a list that began as 2 stays 2. This happens on cancel
    // too, whereas AFiles is then left untouched.
    AViewMode = Dialog.viewMode() == QFileDialog::Detail ? 1 : AViewMode == 1 ? 3 : AViewMode;
    if (Chosen)
        AFiles = Dialog.ChosenFiles();
    return Chosen;
}
