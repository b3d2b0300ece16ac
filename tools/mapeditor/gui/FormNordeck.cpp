/*
 * Builds the main window of the map editor and carries values between its controls, the option
 * data in FData and the document that reads and writes the map file. DataToForm fills the controls
 * and FormToData collects them, so the latter has to run before a save or a change between import
 * and export. The list and value pages work on FData directly and report changes through one
 * callback, which FLoading silences while the program itself fills in values. Files are opened and
 * saved through FDocument, and afterwards the form, the enabled state and the caption are brought
 * up to date. A drawing is read on a worker thread, and its names then go to the pages as
 * candidates for mapping.
 */
#include "FormNordeck.h"

#include "tools/mapeditor/core/EditorTexts.h"
#include "tools/mapeditor/core/HostNames.h"
#include "tools/mapeditor/core/MapFileAnswer.h"

#include "foundation/ProcessServices.h"
#include "foundation/UnicodeFile.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/dxfimport/core/MapFile.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mapeditor {

namespace {

// Stays in the window caption for good. The application's display name starts with the same text,
// but LoadLanguageCaptions replaces it with a text in the user's language.
const String AppTitle = QStringLiteral("Korvane DXF/DWG map options");

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
// The names are not mere labels: ShowModePages decides by page name which tabs a mode shows, and
// LoadLanguageCaptions finds several labels by theirs.
template <class T> T* Named(T* AWidget, const char* AName)
{
    AWidget->setObjectName(QLatin1String(AName));
    return AWidget;
}

// A modal list window of plain lines; AWaiting shows "Please wait..." with Close disabled.
QDialog* NewListWindow(QWidget* AParent, const String& ACaption, QSize ASize,
                       QPlainTextEdit*& AText, QPushButton*& AClose)
{
    // The parent owns the window, but each caller decides how long it lives and how it blocks:
    // LoadDrawing keeps its summary until the next load, while ShowDrawingInfo lets the window
    // delete itself on closing.
    auto* D = new QDialog(AParent);
    D->setWindowTitle(ACaption);
    D->resize(ASize);
    auto* L = new QVBoxLayout(D);
    AText = Named(new QPlainTextEdit(D), "Memo");
    AText->setReadOnly(true);
    AText->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont F = AText->font();
    F.setBold(true);
    AText->setFont(F);
    L->addWidget(AText);
    AClose = Named(new QPushButton(ToolText(6), D), "ButtonClose");
    QObject::connect(AClose, &QPushButton::clicked, D, &QDialog::accept);
    L->addWidget(AClose, 0, Qt::AlignRight);
    return D;
}

} // namespace

// The order of the steps matters. The receivers are set before the frames are built on those
// lists, the captions need the finished controls, and DataToForm needs the settings from the ini
// file. At the end only the name of the map is known; ProcessCommandLine opens the file itself.
TFormNordeck::TFormNordeck(const String& AHomeFolder, QWidget* AParent)
    : QMainWindow(AParent), FHomeFolder(AHomeFolder), FDocument(FData)
{
    setObjectName(QStringLiteral("FormNordeck"));
    QApplication::setApplicationDisplayName(AppTitle);
    ChooseSaveAsName = [this] {
        QFileDialog D(this, String(), QFileInfo(FDocument.MapFilename()).path(),
                      ToolText(53033) + QStringLiteral(" (*.MAP *.map)"));
        D.setAcceptMode(QFileDialog::AcceptSave);
        D.setDefaultSuffix(QStringLiteral("MAP"));
        // A refused name brings the dialog up again, so the loop ends only with an acceptable name
        // or with Cancel. An empty result tells the caller that no name was chosen.
        while (D.exec() == QDialog::Accepted && !D.selectedFiles().isEmpty()) {
            const String Name = D.selectedFiles().first();
            const String Refusal = TMapDocument::SaveAsRefusal(Name);
            if (Refusal.isEmpty())
                return Name;
            QMessageBox::critical(this, String(), Refusal);
        }
        return String();
    };
    AskSaveChanges = [this](const String& T) {
        return QMessageBox::question(this, String(), T,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    };
    ShowWarning = [this](const String& T) { QMessageBox::warning(this, String(), T); };
    // The document gets a lambda that looks up the form's own hook at each call, not a copy of it.
    // If ChooseSaveAsName is replaced later, the new one is used at once; if it is empty, the
    // answer is "no name".
    FDocument.ChooseSaveAsName = [this] {
        return ChooseSaveAsName ? ChooseSaveAsName() : String();
    };
    // WindowHandle is read at the time of the save. It has to be, because ProcessCommandLine sets
    // it only after the constructor is done.
    FDocument.OnSaved = [this](const String& AFile) { SendMapFileAnswer(WindowHandle, AFile); };
    try {
        FDocument.ProductVersion = GetProductVersionText();
        FDocument.FileVersion = GetFileVersionText();
    } catch (const std::exception&) {
        // A build without version values writes empty ones.
    }
    FData.Blocks.SetReceivers(ReceiverNames(TListPage::Blocks),
                              ReceiverCaptions(TListPage::Blocks));
    FData.Attributes.SetReceivers(ReceiverNames(TListPage::Attributes),
                                  ReceiverCaptions(TListPage::Attributes));
    FData.LayerDefs.SetReceivers(ReceiverNames(TListPage::Layers),
                                 ReceiverCaptions(TListPage::Layers));
    // All pages report through the form's SetModified and not straight to the document, so that
    // FLoading can hold the reports back.
    FData.SetOnModified([this] { SetModified(); });
    BuildWindow();
    LoadLanguageCaptions();
    LoadInifile();
    // The map the import uses, unless the command line names another.
    TKvnIniFile Acad(QDir(FHomeFolder).filePath(QStringLiteral("ACAD.ini")));
    // Runs after LoadInifile, so a map named in ACAD.ini replaces the one remembered in
    // Nordeck.ini. A relative name is taken from the home folder and not from the current
    // directory: "maps/a.map" becomes that path below FHomeFolder.
    String ImportMap =
        Acad.ReadString(QStringLiteral("LoadData"), QStringLiteral("MapFilename"), String());
    if (!ImportMap.isEmpty())
        FDocument.SetMapFilename(
            QDir::isAbsolutePath(ImportMap) ? ImportMap : QDir(FHomeFolder).filePath(ImportMap));
    SetDrawingPanelText(String());
    // UpdateEnable reads the line checkbox and the conversion path from the controls, so they have
    // to be filled before it is called.
    DataToForm();
    UpdateCaption();
    UpdateEnable();
}

TFormNordeck::~TFormNordeck() = default;

// ---- building -----------------------------------------------------------------------------

void TFormNordeck::BuildWindow()
{
    auto* Central = new QWidget(this);
    auto* Outer = new QVBoxLayout(Central);
    auto* Top = new QHBoxLayout;
    BtnNew = Named(new QPushButton(Central), "BtnNew");
    BtnOpen = Named(new QPushButton(Central), "BtnOpen");
    BtnSave = Named(new QPushButton(Central), "BtnSave");
    BtnSaveAs = Named(new QPushButton(Central), "BtnSaveAs");
    BtnLoadDrawing = Named(new QPushButton(Central), "BtnLoadDrawing");
    BtnClose = Named(new QPushButton(Central), "BtnClose");
    RadioBtnImport = Named(new QRadioButton(Central), "RadioBtnImport");
    RadioBtnExport = Named(new QRadioButton(Central), "RadioBtnExport");
    RadioBtnImport->setChecked(true);
    for (QWidget* W : std::initializer_list<QWidget*>{
             BtnNew, BtnOpen, BtnSave, BtnSaveAs, BtnLoadDrawing, RadioBtnImport, RadioBtnExport})
        Top->addWidget(W);
    Top->addStretch();
    Top->addWidget(BtnClose);
    Outer->addLayout(Top);

    // The tabs are added without captions. Their order here is the order of the caption numbers in
    // LoadLanguageCaptions, so a page added or moved must be added or moved there too.
    PageControl = Named(new QTabWidget(Central), "PageControl");
    PageControl->addTab(Named(BuildApplicationPage(), "TabApplication"), String());
    MapColor = Named(new TOne2oneMapFrame(FData.Page(TOneToOnePage::Color)), "MapColor");
    MapLinestyle =
        Named(new TOne2oneMapFrame(FData.Page(TOneToOnePage::LineStyle)), "MapLinestyle");
    MapLayer = Named(new TOne2oneMapFrame(FData.Page(TOneToOnePage::Layer)), "MapLayer");
    MapTheText = Named(new TOne2oneMapFrame(FData.Page(TOneToOnePage::TheText)), "MapTheText");
    MapTheText->GroupImport()->setMaximumHeight(1);
    for (auto [Frame, Name] :
         {std::pair{MapColor, "TabColor"}, std::pair{MapLinestyle, "TabLinestyle"},
          std::pair{MapLayer, "TabLayer"}, std::pair{MapTheText, "TabTheText"}}) {
        // These four frames keep names like "MapColor" as their object name and carry the tab's
        // name in a property. ShowModePages goes by the object name, finds no match for them and
        // so shows them in both modes.
        Frame->setProperty("tabName", QLatin1String(Name));
        PageControl->addTab(Frame, String());
    }
    auto* Blocks = Named(new QWidget, "TabBlockDefs");
    auto* BlocksLayout = new QVBoxLayout(Blocks);
    MapFrameBlocks = Named(new TFrameMapping(FData.Blocks, 3, Blocks), "MapFrameBlocks");
    MemoBlockDefInfo = Named(new QTreeWidget(Blocks), "MemoBlockDefInfo");
    MemoBlockDefInfo->setColumnCount(2);
    MemoBlockDefInfo->setRootIsDecorated(false);
    MemoBlockDefInfo->setHeaderHidden(true);
    MemoBlockDefInfo->setMaximumHeight(110);
    BlocksLayout->addWidget(MapFrameBlocks, 1);
    BlocksLayout->addWidget(MemoBlockDefInfo);
    // The tree below the frame follows the clicked drawing name, and the number handed over is its
    // row in the drawing list.
    MapFrameBlocks->OnFromClicked = [this](int R) { ShowBlockInfo(R); };
    PageControl->addTab(Blocks, String());
    auto* Atts = Named(new QWidget, "TabAttDefs");
    auto* AttsLayout = new QVBoxLayout(Atts);
    MapFrameAttDefs = Named(new TFrameMapping(FData.Attributes, 3, Atts), "MapFrameAttDefs");
    AttsLayout->addWidget(MapFrameAttDefs);
    PageControl->addTab(Atts, String());
    auto* Layers = Named(new QWidget, "TabLayerDef");
    auto* LayersLayout = new QVBoxLayout(Layers);
    MapFrameLayer = Named(new TFrameMapping(FData.LayerDefs, 3, Layers), "MapFrameLayer");
    ChkNoTextInHeader = Named(new QCheckBox(Layers), "ChkNoTextInHeader");
    LayersLayout->addWidget(MapFrameLayer, 1);
    LayersLayout->addWidget(ChkNoTextInHeader);
    PageControl->addTab(Layers, String());
    PageControl->addTab(Named(BuildAdvancedPage(), "TabAdvanced"), String());
    auto* AdvExport = Named(new QWidget, "TabAdvancedExport");
    auto* AdvExportLayout = new QVBoxLayout(AdvExport);
    ChkExportSymbolTextsAsAttributes =
        Named(new QCheckBox(AdvExport), "ChkExportSymbolTextsAsAttributes");
    AdvExportLayout->addWidget(ChkExportSymbolTextsAsAttributes);
    AdvExportLayout->addStretch();
    PageControl->addTab(AdvExport, String());
    // Notes every page in its full order while all of them are still in the tab widget.
    // ShowModePages later takes tabs out and needs this list to find them again and to put them
    // back in the right place.
    for (int I = 0; I < PageControl->count(); ++I)
        FPages.emplace_back(PageControl->widget(I), String());
    Outer->addWidget(PageControl, 1);
    setCentralWidget(Central);

    DrawingPanel = Named(new QLabel(this), "DrawingPanel");
    BtnDrawingInfo = Named(new QPushButton(QStringLiteral("i"), this), "BtnDrawingInfo");
    BtnDrawingInfo->setMaximumWidth(24);
    // There is nothing to show until a drawing is loaded; LoadDrawing enables the button and
    // NewFile disables it again.
    BtnDrawingInfo->setEnabled(false);
    statusBar()->addPermanentWidget(DrawingPanel, 1);
    statusBar()->addPermanentWidget(BtnDrawingInfo);
    setMinimumSize(610, 423);

    connect(BtnNew, &QPushButton::clicked, this, [this] {
        if (QuerySaveChanges())
            NewFile();
    });
    connect(BtnOpen, &QPushButton::clicked, this, [this] {
        // Opening replaces the current map, so the question about unsaved changes comes before the
        // file dialog. Cancel leaves everything as it is.
        if (!QuerySaveChanges())
            return;
        const String Name =
            QFileDialog::getOpenFileName(this, String(), QFileInfo(FDocument.MapFilename()).path(),
                                         ToolText(53033) + QStringLiteral(" (*.MAP *.map);;Akia") +
                                             ToolText(53033) + QStringLiteral(" (akia.ini)"));
        if (!Name.isEmpty())
            OpenFile(Name);
    });
    connect(BtnSave, &QPushButton::clicked, this, [this] {
        FormToData();
        SaveFile(FDocument.MapFilename(), false);
    });
    connect(BtnSaveAs, &QPushButton::clicked, this, [this] { SaveFileAs(); });
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnLoadDrawing, &QPushButton::clicked, this, [this] {
        const String Name =
            QFileDialog::getOpenFileName(this, String(), QFileInfo(FDrawingFile).path(),
                                         ToolText(53034) + QStringLiteral(" (*.dxf *.DXF)"));
        if (Name.isEmpty())
            return;
        try {
            LoadDrawing(Name);
        } catch (const std::exception& E) {
            QMessageBox::critical(this, String(), String::fromUtf8(E.what()));
        }
        FDrawingFile = Name;
        UpdateAppDefData();
    });
    connect(BtnDrawingInfo, &QPushButton::clicked, this, [this] { ShowDrawingInfo(); });
    for (QRadioButton* R : {RadioBtnImport, RadioBtnExport})
        connect(R, &QRadioButton::clicked, this, [this] {
            // The controls are read before the mode changes, so that nothing typed so far is lost.
            // Then the tabs and the application list follow the new mode, and the frames show that
            // mode's rows. The signal is clicked and not toggled, so setChecked in DataToForm does
            // not start this again.
            FormToData();
            FData.SetExportMode(RadioBtnExport->isChecked());
            UpdateEnable();
            RefreshFrames();
        });
    // Controls whose change marks the map modified.
    for (QCheckBox* C :
         {ChkElectricalLines, ChkElectricalLinesOnlyConnected, ChkExternalLines, ChkFreeTextToRefID,
          ChkCharToPageNo, ChkUnmappedAttributesAsDataFields, ChkImportHatchesAsLines,
          ChkPageNoInFilename, ChkTurnSymbolWithSameGraphicsIntoOne, ChkOptimizeLibTypes,
          ChkExplodeAllBlocks, ChkNoTextInHeader})
        connect(C, &QCheckBox::clicked, this, [this] {
            SetModified();
            UpdateEnable();
        });
    // textEdited comes from typing alone and not from setText. Filling the form from a map
    // therefore does not mark it modified, and code that sets a text for the user, like the browse
    // button, has to call SetModified itself.
    for (QLineEdit* E : {EditSymbolConvPath, EditSignalRefText, EditTextWidthHeightRelation,
                         EditImportScale, EditDoughbotCount})
        connect(E, &QLineEdit::textEdited, this, [this] {
            SetModified();
            UpdateEnable();
        });
    // activated is sent for a choice made by the user and not for setCurrentIndex, so loading a
    // map does not count as a change.
    connect(CmbSymbolConvKind, &QComboBox::activated, this, [this] { SetModified(); });
    for (QLineEdit* E : {EditImportScale, EditTextWidthHeightRelation})
        connect(E, &QLineEdit::editingFinished, this, [this, E] {
            double V = 0;
            // Checked when the user leaves the field or presses Return, not at every key, since a
            // number being typed may be unreadable for a moment. The text is left as typed, and
            // the focus goes back so that it can be corrected.
            if (!TMapFormData::ParseNumber(E->text(), V)) {
                ShowWarning(ToolText(1000));
                E->setFocus();
            }
        });
}

QWidget* TFormNordeck::BuildApplicationPage()
{
    auto* Page = new QWidget;
    auto* L = new QVBoxLayout(Page);
    GroupApplication = Named(new QGroupBox(Page), "GroupApplication");
    // The layout attaches itself to the group box, so no pointer is kept. RebuildApplicationGroup
    // fetches it with layout() and adds the radio buttons there.
    new QVBoxLayout(GroupApplication);
    FAppButtons = new QButtonGroup(this);
    connect(FAppButtons, &QButtonGroup::idClicked, this, [this](int AId) {
        // AId is the index in the application list of the current mode, as RebuildApplicationGroup
        // assigned it. Import and export each remember their own choice.
        if (FData.ExportMode)
            FData.ExportAppIndex = AId;
        else
            FData.ImportAppIndex = AId;
        SetModified();
        UpdateAppDefData();
        UpdateEnable();
    });
    L->addWidget(GroupApplication);
    TextAppDefInfo = Named(new QLabel(Page), "TextAppDefInfo");
    TextPages = Named(new QLabel(Page), "TextPages");
    auto* Info = new QHBoxLayout;
    Info->addWidget(TextAppDefInfo);
    Info->addWidget(TextPages);
    Info->addStretch();
    L->addLayout(Info);
    GroupDiv = Named(new QGroupBox(Page), "GroupDiv");
    auto* Div = new QVBoxLayout(GroupDiv);
    ChkOneFileOnPage = Named(new QCheckBox(GroupDiv), "ChkOneFileOnPage");
    ChkDirectoryIsProject = Named(new QCheckBox(GroupDiv), "ChkDirectoryIsProject");
    ChkPageNoInFilename = Named(new QCheckBox(GroupDiv), "ChkPageNoInFilename");
    for (QCheckBox* C : {ChkOneFileOnPage, ChkDirectoryIsProject, ChkPageNoInFilename})
        Div->addWidget(C);
    L->addWidget(GroupDiv);
    GroupLines = Named(new QGroupBox(Page), "GroupLines");
    auto* Lines = new QVBoxLayout(GroupLines);
    ChkElectricalLines = Named(new QCheckBox(GroupLines), "ChkElectricalLines");
    ChkElectricalLinesOnlyConnected =
        Named(new QCheckBox(GroupLines), "ChkElectricalLinesOnlyConnected");
    Lines->addWidget(ChkElectricalLines);
    Lines->addWidget(ChkElectricalLinesOnlyConnected);
    L->addWidget(GroupLines);
    GroupSymbolConv = Named(new QGroupBox(Page), "GroupSymbolConv");
    auto* Conv = new QHBoxLayout(GroupSymbolConv);
    EditSymbolConvPath = Named(new QLineEdit(GroupSymbolConv), "EditSymbolConvPath");
    auto* Browse = Named(new QPushButton(QStringLiteral("..."), GroupSymbolConv), "BtnBrowse");
    Browse->setMaximumWidth(30);
    connect(Browse, &QPushButton::clicked, this, [this] {
        // The dialog starts in the folder already entered if it exists, and otherwise in the
        // current directory, for instance when the field is empty or names a folder that is gone.
        const String Start = QFileInfo(EditSymbolConvPath->text()).isDir()
                                 ? EditSymbolConvPath->text()
                                 : QDir::currentPath();
        const String Dir = QFileDialog::getExistingDirectory(this, ToolText(53059), Start);
        if (!Dir.isEmpty()) {
            EditSymbolConvPath->setText(Dir);
            SetModified();
            UpdateEnable();
        }
    });
    LabelRecognition = Named(new QLabel(GroupSymbolConv), "LabelRecognition");
    CmbSymbolConvKind = Named(new QComboBox(GroupSymbolConv), "CmbSymbolConvKind");
    for (QWidget* W : std::initializer_list<QWidget*>{EditSymbolConvPath, Browse, LabelRecognition,
                                                      CmbSymbolConvKind})
        Conv->addWidget(W);
    L->addWidget(GroupSymbolConv);
    L->addStretch();
    return Page;
}

QWidget* TFormNordeck::BuildAdvancedPage()
{
    auto* Page = new QWidget;
    auto* L = new QFormLayout(Page);
    EditImportScale = Named(new QLineEdit(QStringLiteral("1"), Page), "EditImportScale");
    CmbUnits = Named(new QComboBox(Page), "CmbUnits");
    L->addRow(Named(new QLabel(Page), "LabelImportScale"), EditImportScale);
    L->addRow(Named(new QLabel(Page), "LabelUnits"), CmbUnits);
    EditDoughbotCount = Named(new QLineEdit(Page), "EditDoughbotCount");
    L->addRow(Named(new QLabel(Page), "LabelDoughnutCount"), EditDoughbotCount);
    ChkExternalLines = Named(new QCheckBox(Page), "ChkExternalLines");
    ChkImportHatchesAsLines = Named(new QCheckBox(Page), "ChkImportHatchesAsLines");
    L->addRow(ChkExternalLines);
    L->addRow(ChkImportHatchesAsLines);
    EditSignalRefText = Named(new QLineEdit(Page), "EditSignalRefText");
    L->addRow(Named(new QLabel(Page), "LabelSignalRefText"), EditSignalRefText);
    ChkFreeTextToRefID = Named(new QCheckBox(Page), "ChkFreeTextToRefID");
    ChkCharToPageNo = Named(new QCheckBox(Page), "ChkCharToPageNo");
    ChkUnmappedAttributesAsDataFields =
        Named(new QCheckBox(Page), "ChkUnmappedAttributesAsDataFields");
    L->addRow(ChkFreeTextToRefID);
    L->addRow(ChkCharToPageNo);
    L->addRow(ChkUnmappedAttributesAsDataFields);
    EditTextWidthHeightRelation = Named(new QLineEdit(Page), "EditTextWidthHeightRelation");
    L->addRow(Named(new QLabel(Page), "LabelTextWidthHeight"), EditTextWidthHeightRelation);
    ChkOptimizeLibTypes = Named(new QCheckBox(Page), "ChkOptimizeLibTypes");
    ChkExplodeAllBlocks = Named(new QCheckBox(Page), "ChkExplodeAllBlocks");
    ChkTurnSymbolWithSameGraphicsIntoOne =
        Named(new QCheckBox(Page), "ChkTurnSymbolWithSameGraphicsIntoOne");
    ChkConvertToR12 = Named(new QCheckBox(Page), "ChkConvertToR12");
    for (QCheckBox* C : {ChkOptimizeLibTypes, ChkExplodeAllBlocks,
                         ChkTurnSymbolWithSameGraphicsIntoOne, ChkConvertToR12})
        L->addRow(C);
    // The units can be chosen only while the scale is exactly 1 in the user's locale; "2" locks
    // the box, and so does text that is no number, because Ok is then false. textChanged is used
    // here because it also fires when DataToForm sets the scale, so the box follows a loaded map
    // as well.
    connect(EditImportScale, &QLineEdit::textChanged, this, [this](const String& T) {
        bool Ok = false;
        CmbUnits->setEnabled(QLocale().toDouble(T, &Ok) == 1.0 && Ok);
    });
    return Page;
}

void TFormNordeck::LoadLanguageCaptions()
{
    QApplication::setApplicationDisplayName(ToolText(53016));
    // One caption number per page, in the order BuildWindow adds the tabs: ten pages, ten numbers.
    // The loop runs over FPages, so a page without a number here would read past the end of the
    // array. The last two are the import and export forms of the advanced page, which share a
    // caption and are not shown together once ShowModePages has run.
    const int Tabs[] = {53018, 53048, 53049, 53050, 53026, 53052, 53053, 53051, 53023, 53023};
    for (size_t I = 0; I < FPages.size(); ++I) {
        FPages[I].second = ToolText(Tabs[I]);
        // A page that the current mode has taken out has no tab and gives -1. Its caption is still
        // kept in FPages, from where ShowModePages takes it when the tab comes back.
        if (const int At = PageControl->indexOf(FPages[I].first); At >= 0)
            PageControl->setTabText(At, FPages[I].second);
    }
    BtnClose->setText(MainText(218));
    BtnNew->setText(ToolText(15));
    BtnOpen->setText(MainText(1245));
    BtnSave->setText(MainText(1246));
    BtnSaveAs->setText(MainText(1247));
    BtnLoadDrawing->setText(ToolText(53017));
    RadioBtnExport->setText(ToolText(53037));
    RadioBtnImport->setText(ToolText(53038));
    GroupApplication->setTitle(ToolText(53018));
    TextAppDefInfo->setText(ToolText(53019) + u':');
    ChkOneFileOnPage->setText(ToolText(53020));
    ChkDirectoryIsProject->setText(ToolText(53021));
    ChkPageNoInFilename->setText(ToolText(53057));
    ChkElectricalLines->setText(ToolText(53056));
    ChkElectricalLinesOnlyConnected->setText(
        ToolTextOr(53065, QStringLiteral("Only connected lines")));
    GroupSymbolConv->setTitle(ToolText(53022));
    // These labels were made without a member to hold them, so they are found by object name. A
    // name that matches no label is passed over silently, so a rename in BuildAdvancedPage must be
    // repeated here.
    for (auto [Label, Text] :
         {std::pair{"LabelImportScale", 53058}, std::pair{"LabelUnits", 53066},
          std::pair{"LabelDoughnutCount", 53024}, std::pair{"LabelSignalRefText", 53029},
          std::pair{"LabelTextWidthHeight", 53055}})
        if (auto* L = findChild<QLabel*>(QLatin1String(Label)))
            L->setText(ToolText(Text));
    ChkExternalLines->setText(ToolText(53028));
    ChkImportHatchesAsLines->setText(ToolText(53064));
    ChkFreeTextToRefID->setText(ToolText(53030));
    ChkCharToPageNo->setText(ToolText(53031));
    ChkUnmappedAttributesAsDataFields->setText(MainText(65502));
    ChkOptimizeLibTypes->setText(ToolText(53060));
    ChkExplodeAllBlocks->setText(ToolText(53061));
    ChkNoTextInHeader->setText(ToolText(53063));
    ChkExportSymbolTextsAsAttributes->setText(ToolText(53075));
    // Where the language texts lack number 53076, the controls that depend on this group of texts
    // are hidden rather than shown without a caption. They still take part in DataToForm and
    // FormToData, so their values in the map pass through unchanged.
    if (ToolTextExists(53076)) {
        ChkTurnSymbolWithSameGraphicsIntoOne->setText(ToolText(53076));
        LabelRecognition->setText(ToolText(53077));
        ChkConvertToR12->setText(ToolText(53080));
    } else {
        for (QWidget* W :
             std::initializer_list<QWidget*>{ChkTurnSymbolWithSameGraphicsIntoOne, LabelRecognition,
                                             CmbSymbolConvKind, ChkConvertToR12})
            W->hide();
    }
    // Emptied first, so that calling the function again does not double the entries. The index is
    // stored as SymbolConvKind, so the order of the two texts is part of the data.
    CmbSymbolConvKind->clear();
    CmbSymbolConvKind->addItems({ToolText(53078), ToolText(53079)});
    CmbUnits->clear();
    // The position in the box is the value of FData.Units, so this order must not change, although
    // it does not follow the text numbers. A map with AcadUnits=Inch, for example, loads as 2 and
    // selects the third entry.
    CmbUnits->addItems({ToolText(53067), ToolText(53069), ToolText(53068)});
    // Filling an empty box selects its first entry. This takes the selection away again until
    // DataToForm sets the one from the data.
    CmbUnits->setCurrentIndex(-1);
    for (auto [Frame, Item] : {std::pair{MapLayer, 53000}, std::pair{MapLinestyle, 53049},
                               std::pair{MapTheText, 53026}, std::pair{MapColor, 53048}}) {
        // The name of the page's subject goes into both force captions, so one pair of texts
        // serves all four frames.
        const String Name = ToolText(Item).toUpper();
        Frame->BtnRemove->setText(ToolText(51078));
        Frame->BtnAdd->setText(ToolText(15));
        Frame->BtnEdit->setText(MainText(1402));
        Frame->PanelLeft->setText(ToolText(53054));
        Frame->LangTextPleaseEnterAValue = ToolText(53041);
        Frame->SetForceItemName(Format(ToolText(53046), {Name}), Format(ToolText(53047), {Name}));
    }
}

// ---- form and data ------------------------------------------------------------------------

void TFormNordeck::RebuildApplicationGroup()
{
    for (QAbstractButton* B : FAppButtons->buttons()) {
        FAppButtons->removeButton(B);
        delete B;
    }
    // The two modes have separate lists, and a loaded map can append an application to the import
    // list. The buttons are therefore made anew from the current list instead of being kept from
    // the start.
    const TAppList& List = FData.ExportMode ? FData.ExportApplications : FData.ImportApplications;
    const int Selected = FData.ExportMode ? FData.ExportAppIndex : FData.ImportAppIndex;
    for (int I = 0; I < List.Count(); ++I) {
        auto* B = new QRadioButton(List.Display(I), GroupApplication);
        B->setObjectName(QStringLiteral("App") + List.Id(I));
        B->setChecked(I == Selected);
        // The button's id is its index in the list, which the click handler stores directly as the
        // selected application.
        FAppButtons->addButton(B, I);
        GroupApplication->layout()->addWidget(B);
    }
}

void TFormNordeck::DataToForm()
{
    // Whatever reports a change while the controls are being filled is ignored by SetModified, so
    // showing a map does not make it count as edited. Each option set here has its counterpart in
    // FormToData; an option added to only one of the two would be lost or never shown.
    FLoading = true;
    ChkOneFileOnPage->setChecked(FData.OneFileOnPage);
    ChkDirectoryIsProject->setChecked(FData.DirectoryIsProject);
    ChkPageNoInFilename->setChecked(FData.PageNoInFilename);
    ChkElectricalLines->setChecked(FData.ElectricalLines);
    ChkElectricalLinesOnlyConnected->setChecked(FData.ElectricalLinesOnlyConnected);
    EditSymbolConvPath->setText(FData.SymbolConvPath);
    CmbSymbolConvKind->setCurrentIndex(FData.SymbolConvKind);
    EditImportScale->setText(FData.ImportScale);
    CmbUnits->setCurrentIndex(FData.Units);
    EditDoughbotCount->setText(FData.DoughnutCount);
    ChkExternalLines->setChecked(FData.ExternalLines);
    ChkImportHatchesAsLines->setChecked(FData.ImportHatchesAsLines);
    EditSignalRefText->setText(FData.SignalRefText);
    ChkFreeTextToRefID->setChecked(FData.FreeTextToRefID);
    ChkCharToPageNo->setChecked(FData.CharToPageNo);
    ChkUnmappedAttributesAsDataFields->setChecked(FData.UnmappedAttributesAsDataFields);
    EditTextWidthHeightRelation->setText(FData.TextWidthHeightRelation);
    ChkOptimizeLibTypes->setChecked(FData.OptimizeLibTypes);
    ChkExplodeAllBlocks->setChecked(FData.ExplodeAllBlocks);
    ChkTurnSymbolWithSameGraphicsIntoOne->setChecked(FData.TurnSymbolWithSameGraphicsIntoOne);
    ChkConvertToR12->setChecked(FData.ConvertToR12);
    ChkNoTextInHeader->setChecked(FData.NoTextInHeader);
    ChkExportSymbolTextsAsAttributes->setChecked(FData.ExportSymbolTextsAsAttributes);
    RadioBtnExport->setChecked(FData.ExportMode);
    RadioBtnImport->setChecked(!FData.ExportMode);
    RefreshFrames();
    FLoading = false;
}

void TFormNordeck::FormToData()
{
    // Collects only the plain controls. The rows of the list and value pages are already in FData,
    // because the frames edit them there, and the mode and the chosen application are stored by
    // their click handlers.
    FData.OneFileOnPage = ChkOneFileOnPage->isChecked();
    FData.DirectoryIsProject = ChkDirectoryIsProject->isChecked();
    FData.PageNoInFilename = ChkPageNoInFilename->isChecked();
    FData.ElectricalLines = ChkElectricalLines->isChecked();
    FData.ElectricalLinesOnlyConnected = ChkElectricalLinesOnlyConnected->isChecked();
    FData.SymbolConvPath = EditSymbolConvPath->text();
    FData.SymbolConvKind = CmbSymbolConvKind->currentIndex();
    FData.ImportScale = EditImportScale->text();
    // currentIndex is -1 when nothing is selected, so Units can carry that value too.
    FData.Units = CmbUnits->currentIndex();
    FData.DoughnutCount = EditDoughbotCount->text();
    FData.ExternalLines = ChkExternalLines->isChecked();
    FData.ImportHatchesAsLines = ChkImportHatchesAsLines->isChecked();
    FData.SignalRefText = EditSignalRefText->text();
    FData.FreeTextToRefID = ChkFreeTextToRefID->isChecked();
    FData.CharToPageNo = ChkCharToPageNo->isChecked();
    FData.UnmappedAttributesAsDataFields = ChkUnmappedAttributesAsDataFields->isChecked();
    FData.TextWidthHeightRelation = EditTextWidthHeightRelation->text();
    FData.OptimizeLibTypes = ChkOptimizeLibTypes->isChecked();
    FData.ExplodeAllBlocks = ChkExplodeAllBlocks->isChecked();
    FData.TurnSymbolWithSameGraphicsIntoOne = ChkTurnSymbolWithSameGraphicsIntoOne->isChecked();
    FData.ConvertToR12 = ChkConvertToR12->isChecked();
    FData.NoTextInHeader = ChkNoTextInHeader->isChecked();
    FData.ExportSymbolTextsAsAttributes = ChkExportSymbolTextsAsAttributes->isChecked();
}

void TFormNordeck::RefreshFrames()
{
    for (TFrameMapping* F : {MapFrameBlocks, MapFrameAttDefs, MapFrameLayer})
        F->Refresh();
    // The choices for the right column come from comma lists: "0|Black,1|Red" gives the two
    // entries "0|Black" and "1|Red". Empty parts are skipped, so a trailing comma in the ini file
    // adds no blank choice. MapTheText gets no such list.
    MapColor->ComboBoxRightValues = FColors.split(u',', Qt::SkipEmptyParts);
    MapLinestyle->ComboBoxRightValues = FLineStyles.split(u',', Qt::SkipEmptyParts);
    MapLayer->ComboBoxRightValues = FLayers.split(u',', Qt::SkipEmptyParts);
    for (TOne2oneMapFrame* F : {MapColor, MapLinestyle, MapLayer, MapTheText})
        F->Refresh();
}

void TFormNordeck::UpdateAllDimming()
{
    // The marks show which drawing names are already mapped, so they have to be worked out again
    // whenever the drawing lists are replaced. The frames are refreshed last, once all marks are
    // up to date.
    for (TFrameMapping* F : {MapFrameBlocks, MapFrameAttDefs, MapFrameLayer})
        F->UpdateDimming();
    for (TOneToOneMapping& P : FData.Pages)
        P.UpdateDimming();
    RefreshFrames();
}

void TFormNordeck::SetModified()
{
    // Every change passes this check. Changes made while FLoading is set come from the program and
    // not from the user, and they leave the document unmodified.
    if (!FLoading)
        FDocument.SetModified();
}

void TFormNordeck::ShowModePages(bool AExport)
{
    // Counts only the pages the mode wants, so it is the place where a missing tab belongs. Going
    // from import to export, the first five pages stay, the four import pages are taken out and
    // TabAdvancedExport ends up at 5. On the way back TabBlockDefs goes in at 5 and the other
    // three at 6 to 8.
    int At = 0;
    for (const auto& [Page, Caption] : FPages) {
        const String Name = Page->objectName();
        const bool ImportOnly =
            Name == QLatin1String("TabBlockDefs") || Name == QLatin1String("TabAttDefs") ||
            Name == QLatin1String("TabLayerDef") || Name == QLatin1String("TabAdvanced");
        const bool ExportOnly = Name == QLatin1String("TabAdvancedExport");
        const bool Wanted = ImportOnly ? !AExport : ExportOnly ? AExport : true;
        const int Index = PageControl->indexOf(Page);
        if (!Wanted) {
            // The stack keeps the page as its child: it is not deleted.
            if (Index >= 0)
                PageControl->removeTab(Index);
            continue;
        }
        if (Index < 0)
            PageControl->insertTab(At, Page, Caption);
        ++At;
    }
}

void TFormNordeck::UpdateEnable()
{
    const bool Export = FData.ExportMode;
    // These groups concern the import alone. They are hidden and not cleared, so their values are
    // still there when the user goes back.
    for (QWidget* G : std::initializer_list<QWidget*>{GroupSymbolConv, GroupLines, GroupDiv})
        G->setVisible(!Export);
    RebuildApplicationGroup();
    ShowModePages(Export);
    // This and the next checks ask the controls and not FData, because a click or keystroke calls
    // this function before FormToData has run. A path of blanks counts as empty, and the
    // recognition kind is then locked.
    ChkElectricalLinesOnlyConnected->setVisible(ChkElectricalLines->isChecked());
    const bool Conv = !EditSymbolConvPath->text().trimmed().isEmpty();
    LabelRecognition->setEnabled(Conv);
    CmbSymbolConvKind->setEnabled(Conv);
}

void TFormNordeck::UpdateAppDefData()
{
    // Without a drawing there is no page count, so the heading is greyed and the value hidden.
    if (!FLoadedDrawingData) {
        TextAppDefInfo->setEnabled(false);
        TextPages->hide();
        return;
    }
    String Pages;
    const String Id = FData.ImportApplicationId();
    // A page count is shown only when importing from ELPROCAD; for all other applications Pages
    // stays empty, and that alone greys the heading and hides the value below.
    if (!FData.ExportMode && Id.toUpper() == QLatin1String("ELPROCAD"))
        Pages = String::number(FLoadedDrawingData->PageCountELPROCAD) + ToolText(53013);
    TextPages->setText(Pages);
    TextAppDefInfo->setEnabled(!Pages.isEmpty());
    TextPages->setVisible(!Pages.isEmpty());
}

void TFormNordeck::UpdateCaption()
{
    String Caption = AppTitle;
    if (!FDocument.MapFilename().isEmpty()) {
        String Name = FDocument.MapFilename();
        const QFontMetrics M(font());
        // The pixels left for the name after the fixed text, a reserve of 180 and, if shown, the
        // read-only mark. With a width of 800 and 250 for the fixed text, 370 remain and a longer
        // name is cut in the middle, so that its start and its file name stay readable. At 200 or
        // less the name is not shortened.
        const int Room =
            width() - M.horizontalAdvance(AppTitle + QStringLiteral(" - []")) - 180 -
            (FDocument.ReadOnly() ? M.horizontalAdvance(QStringLiteral(" (Read-only)")) : 0);
        if (Room > 200)
            Name = M.elidedText(Name, Qt::ElideMiddle, Room);
        Caption += QStringLiteral(" - [") + Name + u']';
        if (FDocument.ReadOnly())
            Caption += QStringLiteral(" (Read-only)");
    }
    setWindowTitle(Caption);
}

void TFormNordeck::SetDrawingPanelText(const String& AName)
{
    const String Prefix = ToolText(53012) + QStringLiteral(": ");
    if (AName.isEmpty()) {
        DrawingPanel->setText(Prefix + u'(' + ToolText(53015) + u')');
        return;
    }
    const QFontMetrics M(DrawingPanel->font());
    // At least 60 pixels are granted, so that a part of the name is still shown when the panel is
    // narrow or has not been laid out yet.
    const int Room = std::max(60, DrawingPanel->width() - M.horizontalAdvance(Prefix) - 12);
    DrawingPanel->setText(Prefix + M.elidedText(AName, Qt::ElideMiddle, Room));
}

void TFormNordeck::ShowBlockInfo(int ARow)
{
    MemoBlockDefInfo->clear();
    // The row comes from a click in the drawing list; anything outside the list leaves the tree
    // empty.
    if (ARow < 0 || ARow >= FData.Blocks.FromItems().size())
        return;
    const String Name = FData.Blocks.FromItems()[ARow];
    // The block is found by name and not by row, because the two lists can differ: a typed name
    // that is deleted from a receiver joins the drawing list but has no definition in
    // FBlockDefData. For such a name the tree just stays empty.
    for (const TBlockDef& B : FBlockDefData)
        if (B.first.compare(Name, Qt::CaseInsensitive) == 0)
            for (const String& Tag : B.second)
                MemoBlockDefInfo->addTopLevelItem(new QTreeWidgetItem(
                    QStringList{GetBarPart(Tag, false), GetBarPart(Tag, true)}));
}

// ---- settings -----------------------------------------------------------------------------

void TFormNordeck::LoadInifile()
{
    const String Name = QDir(FHomeFolder).filePath(QStringLiteral("Nordeck.ini"));
    TKvnIniFile Ini(Name);
    const String SSystem = QStringLiteral("System");
    FDrawingFile = Ini.ReadString(SSystem, QStringLiteral("Drawing"), QDir::currentPath());
    FDocument.SetMapFilename(
        Ini.ReadString(SSystem, QStringLiteral("MapFile"), TMapDocument::NoName));
    // The default of ReadString covers a missing key. SaveInifile writes an empty value when no
    // map was open, so that case needs its own step back to NoName.
    if (FDocument.MapFilename().isEmpty())
        FDocument.SetMapFilename(TMapDocument::NoName);
    FData.LoadApplications(Ini);
    // These defaults have the form the frames offer as choices, number and name with a bar between
    // them and commas between the entries; RefreshFrames splits them.
    FLineStyles = Ini.ReadString(SSystem, QStringLiteral("Linestyles"),
                                 QStringLiteral("0|Solid,1|Dash,2|Dot,3|DashDot,4|DashDotDot,"
                                                "5|DashDotDotDot"));
    FLayers =
        Ini.ReadString(SSystem, QStringLiteral("Layers"), QStringLiteral("0,1,2,3,4,5,6,7,8,9,10"));
    FColors = Ini.ReadString(
        SSystem, QStringLiteral("Colors"),
        QStringLiteral("0|Black,1|Red,2|Green,3|Yellow,4|Blue,5|Magenta,6|Cyan,7|White,8|LightRed,"
                       "9|LightGreen,10|Brown,11|LightBlue,12|LightMagenta,13|LightCyan,"
                       "14|NoPrint"));
}

void TFormNordeck::SaveInifile()
{
    const String Name = QDir(FHomeFolder).filePath(QStringLiteral("Nordeck.ini"));
    // Written as UTF-16 once an older file was kept as ".bak".
    EnsureUnicodeFile(Name);
    TKvnIniFile Ini(Name);
    const String SSystem = QStringLiteral("System");
    // Saved from the same lists that LoadInifile filled, so an application that a map appended in
    // between is in them too.
    FData.SaveApplications(Ini);
    Ini.WriteString(SSystem, QStringLiteral("Drawing"), FDrawingFile);
    // An unnamed map is stored as an empty value, which LoadInifile turns back into NoName at the
    // next start.
    Ini.WriteString(SSystem, QStringLiteral("MapFile"),
                    FDocument.HasFile() ? FDocument.MapFilename() : String());
    Ini.WriteString(SSystem, QStringLiteral("Colors"), FColors);
    Ini.WriteString(SSystem, QStringLiteral("LineStyles"), FLineStyles);
    Ini.UpdateFile();
}

// ---- file commands ------------------------------------------------------------------------

bool TFormNordeck::QuerySaveChanges()
{
    // True tells the caller that it may replace or close the current map, either because there is
    // nothing to lose or because the user agreed.
    if (!FDocument.Modified())
        return true;
    const String Text = Format(MainText(9) + QStringLiteral(" ?"), {FDocument.MapFilename()});
    // Without a hook to ask, the answer counts as Cancel, so changes are not thrown away unasked.
    switch (AskSaveChanges ? AskSaveChanges(Text) : QMessageBox::Cancel) {
    case QMessageBox::Yes:
        FormToData();
        try {
            SaveFile(FDocument.MapFilename(), false);
        } catch (const std::exception& E) {
            QMessageBox::critical(this, String(), String::fromUtf8(E.what()));
        }
        // What counts is whether the document is still modified, not whether the save raised an
        // error. If the save failed or did not take place, the flag remains and the caller stops,
        // so the changes stay in the editor.
        return !FDocument.Modified();
    case QMessageBox::No:
        return true;
    default:
        break;
    }
    return false;
}

void TFormNordeck::NewFile()
{
    FDocument.NewFile(QDir::currentPath());
    // The info belongs to the drawing loaded before; the button comes back with the next
    // LoadDrawing.
    BtnDrawingInfo->setEnabled(false);
    DataToForm();
    UpdateEnable();
    UpdateCaption();
}

bool TFormNordeck::OpenFile(const String& AFileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FDocument.OpenFile(AFileName);
    } catch (const std::exception& E) {
        // The wait cursor is taken off before the message appears, because an override cursor
        // would otherwise cover the message box too.
        QApplication::restoreOverrideCursor();
        // The failed attempt may have changed the data or the name, so the form and caption are
        // filled again to show what FData and the document hold now. The false result lets
        // ProcessCommandLine drop the name of the map.
        DataToForm();
        UpdateCaption();
        QMessageBox::critical(this, String(), String::fromUtf8(E.what()));
        return false;
    }
    QApplication::restoreOverrideCursor();
    DataToForm();
    UpdateEnable();
    UpdateCaption();
    return true;
}

bool TFormNordeck::SaveFile(const String& AFileName, bool AFromScratch)
{
    // Collected here so that every way into a save writes what the controls show at that moment.
    FormToData();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool Saved = false;
    try {
        Saved = FDocument.SaveFile(AFileName, AFromScratch);
    } catch (...) {
        // Override cursors are stacked, and one that is not taken off would leave the wait cursor
        // on for good. The error itself is passed on, so each caller decides how to report it.
        QApplication::restoreOverrideCursor();
        UpdateCaption();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // A save can change the name of the document, and the caption has to follow.
    UpdateCaption();
    return Saved;
}

bool TFormNordeck::SaveFileAs()
{
    FormToData();
    bool Saved = false;
    try {
        // The document asks for the name through its ChooseSaveAsName hook, which leads back to
        // the dialog set up in the constructor. An error is shown here, and the result is then
        // false.
        Saved = FDocument.SaveAs();
    } catch (const std::exception& E) {
        QMessageBox::critical(this, String(), String::fromUtf8(E.what()));
    }
    UpdateCaption();
    return Saved;
}

void TFormNordeck::closeEvent(QCloseEvent* AEvent)
{
    // Asked before anything is stored: if the user cancels, the window stays open and the settings
    // are not written.
    if (!QuerySaveChanges()) {
        AEvent->ignore();
        return;
    }
    SaveInifile();
    AEvent->accept();
}

void TFormNordeck::mousePressEvent(QMouseEvent* AEvent)
{
    // Ctrl with the left button opens the map file in the program the system has for it. This
    // works on any part of the window that does not handle the click itself, and only once the map
    // has a file.
    if (AEvent->button() == Qt::LeftButton && (AEvent->modifiers() & Qt::ControlModifier) &&
        FDocument.HasFile()) {
        const String Command = OpenCommandForFile(FDocument.MapFilename());
        if (!Command.isEmpty()) {
            // The command line is split with respect to quotes, so a path with blanks stays one
            // argument. The first part is the program. startDetached takes the list by reference,
            // so it sees Parts without the program whichever argument is evaluated first.
            QStringList Parts = QProcess::splitCommand(Command);
            if (!Parts.isEmpty())
                QProcess::startDetached(Parts.takeFirst(), Parts);
        }
    }
    QMainWindow::mousePressEvent(AEvent);
}

void TFormNordeck::ProcessCommandLine(const TNordeckCommandLine& ALine)
{
    if (ALine.Help)
        QMessageBox::information(
            this, String(),
            QStringLiteral("Syntax: ") + ToolText(53016) + QStringLiteral("\r\r") +
                QApplication::applicationName() +
                QStringLiteral("/MAP:[mapfilename] [/DRAWING:drawingfilename]"));
    // Set before any map is opened or saved, because the answer sent after a save goes to this
    // window.
    WindowHandle = ALine.WindowHandle;
    if (ALine.Export) {
        // The pages follow the mode at once, so the window is right even when no map and no
        // drawing are given.
        FData.SetExportMode(true);
        DataToForm();
        UpdateEnable();
    }
    if (!ALine.MapFile.isEmpty())
        FDocument.SetMapFilename(ALine.MapFile);
    // The map first: opening empties the drawing lists that the drawing then fills.
    if (FDocument.HasFile()) {
        // A map that does not open is not the editor's, nor remembered as its last one.
        const String Name = FDocument.MapFilename();
        // A file that does not exist is dropped without a message, because OpenFile is then not
        // called; one that cannot be read has already been reported by OpenFile.
        if (!QFileInfo::exists(Name) || !OpenFile(Name))
            FDocument.SetMapFilename(TMapDocument::NoName);
    }
    if (!ALine.Drawing.isEmpty()) {
        try {
            LoadDrawing(ALine.Drawing);
        } catch (const std::exception& E) {
            // A drawing that cannot be read only gives a warning with its name; the map opened
            // before stays loaded and can be edited without it.
            if (ShowWarning)
                ShowWarning(String::fromUtf8(E.what()) + QStringLiteral(" (") + ALine.Drawing +
                            u')');
        }
    }
    UpdateCaption();
}

// ---- drawings -----------------------------------------------------------------------------

void TFormNordeck::LoadDrawing(const String& AFileName)
{
    // The summary of the previous drawing stays open after its load until the user closes it. It
    // is removed here, so there is one such window at most.
    delete LoadSummary;
    QPlainTextEdit* Text = nullptr;
    QPushButton* Close = nullptr;
    LoadSummary = NewListWindow(this, AFileName, QSize(400, 220), Text, Close);
    LoadSummary->setObjectName(QStringLiteral("LoadSummary"));
    auto* Status = Named(new QLabel(ToolText(9014) + QStringLiteral("..."), LoadSummary), "Status");
    LoadSummary->layout()->addWidget(Status);
    Close->setEnabled(false);
    // The event loop below keeps the program responsive, and the modal window keeps the user from
    // editing or starting a second load meanwhile. Close is locked for the same time.
    LoadSummary->setWindowModality(Qt::ApplicationModal);
    LoadSummary->show();
    Text->setPlainText(ToolText(53012) + QStringLiteral(":\n") + AFileName);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The reading runs on a worker while the summary paints; the lists reach the pages here.
    TDrawingLists Lists;
    String Error;
    // Lists and Error are used by reference and live in this function, so it must not return
    // before the worker has ended. The file name is copied.
    QThread* Worker = QThread::create([&Lists, &Error, AFileName] {
        try {
            Lists = ReadDrawingLists(AFileName);
        } catch (const std::exception& E) {
            // An exception must not leave the thread's function, as that would end the program.
            // Its text is carried over and thrown again on this side.
            Error = String::fromUtf8(E.what());
        }
    });
    QEventLoop Loop;
    // Loop lives in this thread and the signal comes from the worker, so quit arrives as a queued
    // event. Even if the worker ends before exec is reached, the event waits there and the loop
    // still finishes.
    connect(Worker, &QThread::finished, &Loop, &QEventLoop::quit);
    Worker->start();
    Loop.exec();
    // The finished signal is sent shortly before the thread is really over. A QThread must not be
    // destroyed while it runs, so the end is awaited before the delete.
    Worker->wait();
    delete Worker;
    QApplication::restoreOverrideCursor();
    // Thrown before any member for the drawing is changed, so after a failure the lists, the panel
    // and the info of the previous drawing are still in place.
    if (!Error.isEmpty()) {
        LoadSummary->close();
        throw EMapEditorError(Error);
    }
    Text->setPlainText(Lists.Summary.join(u'\n'));
    FLoadedDrawingData = std::make_unique<TDrawingData>(Lists.Data);
    SetDrawingPanelText(AFileName);
    BtnDrawingInfo->setEnabled(true);
    FBlockDefData = Lists.Blocks;
    QStringList Blocks;
    for (const TBlockDef& B : Lists.Blocks)
        Blocks << B.first;
    // New drawing names are no change to the map, so reports from the pages are ignored while the
    // lists are filled.
    FLoading = true;
    FData.Blocks.SetFromItems(Blocks);
    FData.Attributes.SetFromItems(Lists.Attributes);
    FData.Page(TOneToOnePage::LineStyle).SetFromItems(Lists.LineStyles);
    // Layer names serve two pages: one assigns whole layers to receivers, the other gives them
    // values.
    FData.LayerDefs.SetFromItems(Lists.Layers);
    FData.Page(TOneToOnePage::Layer).SetFromItems(Lists.Layers);
    FLoading = false;
    // Runs only after every list is filled, so the marks are worked out from the new names and the
    // map's existing entries.
    UpdateAllDimming();
    MemoBlockDefInfo->clear();
    UpdateAppDefData();
    Status->clear();
    // Only now can the summary be closed. It stays open with the focus on the button, so the user
    // can read it and dismiss it with a key.
    Close->setEnabled(true);
    Close->setFocus();
}

void TFormNordeck::ShowDrawingInfo()
{
    if (!FLoadedDrawingData)
        return;
    QPlainTextEdit* Text = nullptr;
    QPushButton* Close = nullptr;
    QDialog* D =
        NewListWindow(this, FLoadedDrawingData->DrawingFilename, QSize(400, 200), Text, Close);
    D->setObjectName(QStringLiteral("DrawingInfo"));
    // Every click makes a new window, so each one deletes itself on closing instead of piling up
    // under the form.
    D->setAttribute(Qt::WA_DeleteOnClose);
    Text->setPlainText(DrawingInfoLines(*FLoadedDrawingData).join(u'\n'));
    // open returns at once and blocks only the parent window, so no local event loop is needed and
    // D must not be used after this line.
    D->open();
}

} // namespace mapeditor
