/*
 * Shows the dialog for the export's version, code page, save mode, layer and map file, and hands
 * the choice to the caller. ShowACADoutput calls SetUpFromProject, InitCodePageList and
 * LoadACADData in this order, because the last one needs the one-page flag and the code page list
 * that the others set. Inside the form a change of save mode leads to SaveModeClick, which shows
 * the parts that fit the mode and renews the file labels. The code page is kept outside the form
 * and outlives it. A silent run builds the form but does not open it, and takes the loaded
 * settings as the choice.
 */
#include "dwg/gui/ACADoutput.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "dwg/ExchangeHelpers.h"
#include "files/FileUtils.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char* const AcadIni = "Acad.ini";
// In pixels, and used twice: as the labels' minimum width and as the width SetShortText shortens
// to. If the two differed, a long path could widen the form.
constexpr int LabelWidth = 440;

String Text(Word AId)
{
    return GetLanguageText(AId);
}

// A drop-down that opens no further than the screen below it.
class TScreenFitComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Fitted at each opening, since the room below changes when the form is moved.
    void showPopup() override
    {
        FitDropDownCountToScreen(this);
        QComboBox::showPopup();
    }
};

// Empty until SetMapFileChooser is called, and as long as it is, the browse button uses Qt's own
// file dialog. The local static is created at first use, so it can be set early in the program's
// start.
TMapFileChooser& MapFileChooser()
{
    static TMapFileChooser Chooser;
    return Chooser;
}

// Compares the paths as text, without looking at the disk: "/a/./x.MAP" and "/a/x.map" are the
// same file, but a link and its target are not.
bool SameFile(const String& A, const String& B)
{
    return QDir::cleanPath(A).compare(QDir::cleanPath(B), Qt::CaseInsensitive) == 0;
}

// A label at least as wide as the texts it is shortened to, so the fixed form keeps its shape.
QLabel* FixedLabel(QWidget* AParent, Qt::Alignment AAlign)
{
    auto* L = new QLabel(AParent);
    L->setAlignment(AAlign);
    L->setMinimumWidth(LabelWidth);
    return L;
}

} // namespace

// One value for the whole program, handed out by reference so that it can be assigned.
// LoadACADData and the drop-down write it, ShowACADoutput reads it.
String& CurrentExportCodePage()
{
    static String CodePage;
    return CodePage;
}

void SetMapFileChooser(TMapFileChooser AChooser)
{
    MapFileChooser() = std::move(AChooser);
}

TACADoutput::TACADoutput(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("ACADoutput"));
    SetCaptionText(1786);
    auto* Outer = new QVBoxLayout(this);
    // The form takes its size from its contents and cannot be resized by the user, which is why
    // long texts and hidden parts need the care taken below.
    Outer->setSizeConstraint(QLayout::SetFixedSize);

    ACADSavePanel = new QFrame(this);
    ACADSavePanel->setObjectName(QStringLiteral("ACADSavePanel"));
    ACADSavePanel->setFrameShape(QFrame::StyledPanel);
    auto* Panel = new QVBoxLayout(ACADSavePanel);
    Outer->addWidget(ACADSavePanel);

    FileNameLabel = FixedLabel(ACADSavePanel, Qt::AlignHCenter);
    FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
    FileListLabel = FixedLabel(ACADSavePanel, Qt::AlignHCenter);
    FileListLabel->setObjectName(QStringLiteral("FileListLabel"));
    Panel->addWidget(FileNameLabel);
    Panel->addWidget(FileListLabel);

    auto* Choices = new QGridLayout;
    CodePageLabel = new QLabel(QStringLiteral("Codepage"), ACADSavePanel);
    CodePageSelect = new TScreenFitComboBox(ACADSavePanel);
    CodePageSelect->setObjectName(QStringLiteral("CodePageSelect"));
    VersionLabel = new QLabel(Text(1787), ACADSavePanel);
    VersionSelect = new TScreenFitComboBox(ACADSavePanel);
    VersionSelect->setObjectName(QStringLiteral("VersionSelect"));
    // Only the two versions the writer produces; the row's data is the code the driver gets.
    VersionSelect->addItem(QStringLiteral("DXF R12"), 4);
    VersionSelect->addItem(QStringLiteral("DXF R2000"), 7);
    Choices->addWidget(CodePageLabel, 0, 0);
    Choices->addWidget(CodePageSelect, 0, 1);
    Choices->addWidget(VersionLabel, 1, 0);
    Choices->addWidget(VersionSelect, 1, 1);
    Choices->setColumnStretch(1, 1);
    Panel->addLayout(Choices);

    SaveMode = new QGroupBox(Text(1788), ACADSavePanel);
    SaveMode->setObjectName(QStringLiteral("SaveMode"));
    SaveModeItems = new QButtonGroup(this);
    auto* Modes = new QVBoxLayout(SaveMode);
    // The button's id is the save mode itself, so the checked id can be used directly. The
    // captions hold page and layer names and are set later, by SetUpFromProject and
    // SetLayerSelect.
    for (int I = 0; I < 6; ++I) {
        auto* Item = new QRadioButton(SaveMode);
        Item->setObjectName(QStringLiteral("SaveMode%1").arg(I));
        SaveModeItems->addButton(Item, I);
        Modes->addWidget(Item);
    }
    Panel->addWidget(SaveMode);

    LayerSelectPanel = new QFrame(ACADSavePanel);
    LayerSelectPanel->setObjectName(QStringLiteral("LayerSelectPanel"));
    auto* Layers = new QGridLayout(LayerSelectPanel);
    LayerSelectLabel = new QLabel(Text(1789), LayerSelectPanel);
    LayerSelect = new TScreenFitComboBox(LayerSelectPanel);
    LayerSelect->setObjectName(QStringLiteral("LayerSelect"));
    SaveInfo = new QLabel(LayerSelectPanel);
    SaveInfo->setObjectName(QStringLiteral("SaveInfo"));
    SaveInfo->setAlignment(Qt::AlignHCenter);
    SaveInfo->setText(Text(1794) + u'\n' + Text(1795) + u'\n' + Text(1796));
    Layers->addWidget(LayerSelectLabel, 0, 0);
    Layers->addWidget(LayerSelect, 0, 1);
    Layers->addWidget(SaveInfo, 1, 0, 1, 2);
    Layers->setColumnStretch(1, 1);
    // Hidden parts keep their room: the form does not jump between the save modes.
    for (QWidget* W : {static_cast<QWidget*>(LayerSelectPanel), static_cast<QWidget*>(SaveInfo)}) {
        QSizePolicy P = W->sizePolicy();
        P.setRetainSizeWhenHidden(true);
        W->setSizePolicy(P);
    }
    Panel->addWidget(LayerSelectPanel);

    auto* Map = new QHBoxLayout;
    LabelMapFilename = new QLabel(QStringLiteral("Map file"), ACADSavePanel);
    CmbMapFilename = new QComboBox(ACADSavePanel);
    CmbMapFilename->setObjectName(QStringLiteral("CmbMapFilename"));
    // Keeps a long map path from widening the drop-down and with it the form.
    CmbMapFilename->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BtnBrowseMapFile = new QPushButton(QStringLiteral("..."), ACADSavePanel);
    BtnBrowseMapFile->setObjectName(QStringLiteral("BtnBrowseMapFile"));
    QFont Bold = BtnBrowseMapFile->font();
    Bold.setBold(true);
    BtnBrowseMapFile->setFont(Bold);
    BtnBrowseMapFile->setFixedWidth(28);
    Map->addWidget(LabelMapFilename);
    Map->addWidget(CmbMapFilename, 1);
    Map->addWidget(BtnBrowseMapFile);
    Panel->addLayout(Map);

    auto* Buttons = new QHBoxLayout;
    ACADoutOk = new QPushButton(Text(119), this);
    ACADoutOk->setObjectName(QStringLiteral("ACADoutOk"));
    ACADoutOk->setDefault(true);
    ACADoutCancel = new QPushButton(Text(56), this);
    ACADoutCancel->setObjectName(QStringLiteral("ACADoutCancel"));
    Buttons->addStretch(1);
    Buttons->addWidget(ACADoutOk);
    Buttons->addWidget(ACADoutCancel);
    Outer->addLayout(Buttons);

    connect(ACADoutOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ACADoutCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A change of mode signals twice, once for the button going off and once for the one going on;
    // only the second is acted on.
    connect(SaveModeItems, &QButtonGroup::idToggled, this, [this](int, bool AOn) {
        if (AOn)
            SaveModeClick();
    });
    connect(LayerSelect, &QComboBox::currentIndexChanged, this, [this] { SetLayerSelect(); });
    // Index -1 is passed over, so a drop-down without a selected row does not wipe the remembered
    // code page.
    connect(CodePageSelect, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            CurrentExportCodePage() = CodePageSelect->itemText(AIndex);
    });
    connect(CmbMapFilename, &QComboBox::currentIndexChanged, this, [this] { MapFileChanged(); });
    connect(BtnBrowseMapFile, &QPushButton::clicked, this, &TACADoutput::BtnBrowseMapFileClick);
}

TACADoutput::~TACADoutput() = default;

void TACADoutput::SetUpFromProject(const String& AFileName, const TDrawing& ADrawing)
{
    ACADFileName = AFileName;
    FileListLabel->clear();
    VersionSelect->setCurrentIndex(VersionSelect->findData(OfferedExportVersion(5)));
    const TDocPages* Pages = ADrawing.Pages();
    const int Count = Pages ? Pages->Count() : 0;
    // Only pages with content are counted, as this number appears in the caption of mode 0 and in
    // the range of file names.
    NoOfPages = 0;
    for (int I = 0; I < Count; ++I)
        if (!Pages->Page(I)->Empty())
            ++NoOfPages;
    // PageIndex counts from 1 and Page() from 0, so index 3 reads Page(2). An index outside the
    // project gives an empty page number.
    const int Current = ADrawing.PageIndex();
    ThisPageNumber =
        Current >= 1 && Current <= Count ? Pages->Page(Current - 1)->PageNumber() : String();
    // Unlike NoOfPages this counts empty pages too: a project with one filled and one empty page
    // is not a one-page project.
    OnePageProject = Count == 1;

    // Silent while filling, or the first row added would already run SetLayerSelect on a
    // half-filled list. It is called once further down, when the page number and the list are
    // ready.
    LayerSelect->blockSignals(true);
    LayerSelect->clear();
    for (const auto& [Layer, Name] : ExportLayerChoices(ADrawing))
        LayerSelect->addItem(Name, Layer);
    LayerSelect->setCurrentIndex(LayerSelect->count() > 0 ? 0 : -1);
    LayerSelect->blockSignals(false);
    ThisLayerName = LayerSelect->currentIndex() >= 0 ? LayerSelect->currentText() : String();

    SaveModeItems->button(0)->setText(Format(Text(1790), {NoOfPages}));
    SaveModeItems->button(1)->setText(Text(1791));
    SaveModeItems->button(2)->setText(Format(Text(1792), {ThisPageNumber}));
    SaveModeItems->button(5)->setText(Text(4665));
    SetLayerSelect();
    SelectSaveMode(OnePageProject ? 2 : 0);
    // Called directly as well, because selecting a mode that is already checked sends no signal.
    SaveModeClick();
}

void TACADoutput::InitCodePageList()
{
    CodePageList = ExportCodePageList();
    // The first row added becomes the current one; with signals on it would overwrite the
    // remembered code page.
    CodePageSelect->blockSignals(true);
    CodePageSelect->clear();
    // The part after "=" is shown. In a line without "=" indexOf gives -1, and mid(0) takes the
    // whole line.
    for (const String& Line : CodePageList)
        CodePageSelect->addItem(Line.mid(Line.indexOf(u'=') + 1));
    CodePageSelect->blockSignals(false);
}

void TACADoutput::LoadACADData(const String& AIniName)
{
    const TExportSettings S = LoadExportSettings(AIniName, OnePageProject, CodePageList);
    LayerLength = S.LayerLength;
    IllegalLayerChars = S.IllegalLayerChars;
    VersionSelect->setCurrentIndex(VersionSelect->findData(OfferedExportVersion(S.Version)));
    // The stored entry, else the system's; "undefined" selects no row.
    CodePageSelect->setCurrentIndex(CodePageSelect->findText(S.CodePage));
    // Set here too, because the drop-down's signal does not come when the row stays the same and
    // is ignored when no row matches.
    CurrentExportCodePage() = S.CodePage;
    // A stored mode outside 0 to 5 leaves the one SetUpFromProject chose.
    SelectSaveMode(S.SaveMode >= 0 && S.SaveMode <= 5 ? S.SaveMode : SelectedSaveMode());
    // The first layer is the fallback, and the stored row replaces it only if this project has
    // such a row and its name is not blank.
    LayerSelect->setCurrentIndex(LayerSelect->count() > 0 ? 0 : -1);
    if (S.LayerSelect >= 0 && S.LayerSelect < LayerSelect->count() &&
        !LayerSelect->itemText(S.LayerSelect).trimmed().isEmpty())
        LayerSelect->setCurrentIndex(S.LayerSelect);
    SetLayerSelect();

    // Each AddMapFile call makes its file the current one, so the signals stay blocked while the
    // list is built up.
    CmbMapFilename->blockSignals(true);
    CmbMapFilename->clear();
    const QDir Settings(HomeFolder());
    QStringList Found =
        Settings.entryList({QStringLiteral("*.map")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    const auto Acad = std::find_if(Found.begin(), Found.end(), [](const String& F) {
        return F.compare(QStringLiteral("acad.map"), Qt::CaseInsensitive) == 0;
    });
    // "acad.map" goes to the top in any spelling of its case; the other files keep their order by
    // name.
    if (Acad != Found.end())
        Found.move(int(Acad - Found.begin()), 0);
    for (const String& F : Found)
        AddMapFile(Settings.filePath(F), false);
    // An entry without a folder is looked for in the home folder, one with a folder is taken as it
    // stands. Files already listed from the folder are not added again.
    for (const String& Entry : S.MapFiles)
        AddMapFile(QFileInfo(Entry).fileName() == Entry ? Settings.filePath(Entry) : Entry, false);
    CmbMapFilename->blockSignals(false);
    // Has to be the last one added, as the file added last stays selected. An empty name changes
    // nothing.
    AddMapFile(ReadMapFileName(AIniName, true), true);
    SaveModeClick();
}

void TACADoutput::SaveACADData(const String& AIniName)
{
    TExportSettings S;
    S.Version = SelectedVersion();
    S.SaveMode = SelectedSaveMode();
    S.LayerSelect = LayerSelect->currentIndex();
    // The complete list is stored with the paths held as row data, not the shortened names on
    // show, so files picked by browsing are offered again next time.
    for (int I = 0; I < CmbMapFilename->count(); ++I)
        S.MapFiles << CmbMapFilename->itemData(I).toString();
    SaveExportSettings(AIniName, S, SelectedMapFile());
}

int TACADoutput::SelectedSaveMode() const
{
    // Gives -1 as long as no button is checked.
    return SaveModeItems->checkedId();
}

void TACADoutput::SelectSaveMode(int AMode)
{
    // A number without a button is ignored and the present choice stays.
    if (QAbstractButton* B = SaveModeItems->button(AMode))
        B->setChecked(true);
}

int TACADoutput::SelectedVersion() const
{
    return VersionSelect->currentData().toInt();
}

void TACADoutput::SaveModeClick()
{
    int Mode = SelectedSaveMode();
    if (OnePageProject && (Mode == 0 || Mode == 1)) {
        // Checking mode 2 runs this again.
        SelectSaveMode(2);
        // The nested call has already set up the form for mode 2. Going on would use the old value
        // of Mode and hide or show the wrong parts.
        return;
    }
    // Modes 3 and 4 work on a single layer and need the selection. SaveInfo lies inside this
    // panel, so it can only be seen together with it.
    LayerSelectPanel->setVisible(Mode == 3 || Mode == 4);
    SaveInfo->setVisible(Mode == 4);
    SetFileLabels();
}

void TACADoutput::SetFileLabels()
{
    SetShortText(FileNameLabel, Text(178) + QStringLiteral(": ") + ACADFileName);
    FileListLabel->clear();
    // Only mode 0 announces a series of files, so the list label stays empty in the others.
    if (SelectedSaveMode() != 0)
        return;
    const String Base = GetFileNamePart(0, ACADFileName);
    // The first number is padded to the width of the last: 12 pages with the base "plan" give
    // "plan01" to "plan12", 5 pages "plan1" to "plan5".
    const String First =
        Base + QStringLiteral("%1").arg(1, DecimalDigitCount(NoOfPages), 10, QLatin1Char('0'));
    const String Last = Base + String::number(NoOfPages);
    SetShortText(FileListLabel, Format(Text(1800), {First, Last}));
}

void TACADoutput::SetShortText(QLabel* ALabel, const String& AText)
{
    // Cut in the middle, so that the start of the path and the file name both stay readable; the
    // tooltip has the full text.
    ALabel->setText(ALabel->fontMetrics().elidedText(AText, Qt::ElideMiddle, LabelWidth));
    ALabel->setToolTip(AText);
}

void TACADoutput::SetLayerSelect()
{
    // Kept up to date in every mode, as ShowACADoutput passes this name on whichever mode is
    // chosen.
    ThisLayerName = LayerSelect->currentIndex() >= 0 ? LayerSelect->currentText() : String();
    SaveModeItems->button(3)->setText(Format(Text(1793), {ThisPageNumber, ThisLayerName}));
    // The two captions take layer and page in opposite order, which must match the placeholders in
    // the language texts.
    SaveModeItems->button(4)->setText(Format(Text(1801), {ThisLayerName, ThisPageNumber}));
}

String TACADoutput::MapFileShownText(const String& APath)
{
    const QFileInfo Info(APath);
    // A file in the home folder is shown by its name alone, any other with its path. This is for
    // display only; the row's data keeps the path.
    return SameFile(Info.absolutePath(), HomeFolder()) ? Info.fileName() : APath;
}

void TACADoutput::AddMapFile(const String& AFile, bool ASetHint)
{
    if (AFile.trimmed().isEmpty())
        return;
    // A file that is already listed is selected and not added a second time.
    int Index = -1;
    for (int I = 0; I < CmbMapFilename->count() && Index < 0; ++I)
        if (SameFile(CmbMapFilename->itemData(I).toString(), AFile))
            Index = I;
    const bool Quiet = !ASetHint;
    // The earlier setting is remembered and put back, so the calls from LoadACADData do not end
    // the blocking it has set up itself.
    const bool Was = CmbMapFilename->blockSignals(Quiet);
    if (Index < 0) {
        CmbMapFilename->addItem(MapFileShownText(AFile), AFile);
        Index = CmbMapFilename->count() - 1;
    }
    CmbMapFilename->setCurrentIndex(Index);
    CmbMapFilename->blockSignals(Was);
    // Called directly because selecting the row that is already current sends no signal, and the
    // tooltip would stay old.
    if (ASetHint)
        MapFileChanged();
}

String TACADoutput::SelectedMapFile() const
{
    // Reads the row's data, since the text on show may lack the folder.
    return CmbMapFilename->currentIndex() >= 0 ? CmbMapFilename->currentData().toString()
                                               : String();
}

void TACADoutput::MapFileChanged()
{
    const String Path = SelectedMapFile();
    String Hint;
    if (!Path.isEmpty()) {
        Hint = Path;
        const QFileInfo Info(Path);
        // A file that is gone still shows its path, just without the date.
        if (Info.exists())
            Hint += QStringLiteral("\r\n") +
                    QLocale().toString(Info.lastModified(), QLocale::ShortFormat);
    }
    CmbMapFilename->setToolTip(Hint);
}

void TACADoutput::BtnBrowseMapFileClick()
{
    String File = SelectedMapFile();
    bool Chosen = false;
    if (MapFileChooser()) {
        // File goes in as the present selection and comes back as the chosen one, so the chooser
        // can start from it.
        Chosen = MapFileChooser()(File);
    } else {
        File = QFileDialog::getOpenFileName(this, QStringLiteral("Map file"), File,
                                            QStringLiteral("Map files (*.map)"));
        Chosen = !File.isEmpty();
    }
    // A name that is not an existing file is dropped and the list stays as it was.
    if (Chosen && QFileInfo(File).isFile())
        AddMapFile(File, false);
}

// With both problems the two texts are joined by "&&"; without any the result is empty.
String LayerNameWarning(const TLayerNameProblems& AProblems, int ALayerLength)
{
    String Warning;
    if (AProblems.TooLong)
        Warning = Format(Text(1797), {ALayerLength});
    if (!AProblems.IllegalChars.isEmpty()) {
        if (!Warning.isEmpty())
            Warning += QStringLiteral("&&");
        Warning += Format(Text(65000), {AProblems.IllegalChars});
    }
    return Warning;
}

// Returns false if the user declines the layer warning or cancels the form. AChoice is filled only
// when the result is true.
bool ShowACADoutput(const String& AFileName, TDrawing& ADrawing, bool ASilent,
                    TDwgExportChoice& AChoice)
{
    bool Result = false;
    {
        TACADoutput Form(QApplication::activeWindow());
        Form.SetUpFromProject(AFileName, ADrawing);
        Form.InitCodePageList();
        Form.LoadACADData(QString::fromLatin1(AcadIni));
        // The permitted length and the illegal characters come from the settings, so the check
        // cannot run before LoadACADData.
        const TLayerNameProblems Problems =
            CheckExportLayerNames(ADrawing, Form.LayerLength, Form.IllegalLayerChars);
        bool GoOn = true;
        if (Problems.Any()) {
            const String Warning = Text(1799) + LayerNameWarning(Problems, Form.LayerLength);
            if (ASilent) {
                // A silent run asks nobody: the warning joins the export's one report.
                ExportState().Warn(Warning);
            } else {
                bool Checked = false;
                // Button 1 goes on to the form; any other answer ends the call without opening it.
                GoOn = MessageDialogEx(ProgramTitle(), Warning, mtWarning, 2, 1, Text(635),
                                       Text(56), {}, {}, true, false, {}, Checked) == 1;
            }
        }
        if (GoOn && (ASilent || RunForm(&Form, QStringLiteral("TACADoutput")))) {
            AChoice.Version = Form.SelectedVersion();
            AChoice.SaveMode = Form.SelectedSaveMode();
            // Taken from the shared value and not from the drop-down, which has no row selected
            // for a code page that is not in its list.
            AChoice.CodePage = ExportCodePageName(CurrentExportCodePage());
            AChoice.LayerName = Form.ThisLayerName;
            // A silent run leaves the stored settings as they are.
            if (!ASilent)
                Form.SaveACADData(QString::fromLatin1(AcadIni));
            Result = true;
        }
    }
    // The form is already destroyed here, as its block has ended, so pending events such as
    // repaints are handled before the caller goes on.
    QApplication::processEvents();
    return Result;
}
