/*
 * Holds the documentation window, the bridge between its controls and the settings, and the
 * collection of a project's symbol files. TUIC_Glimmar copies the settings into the controls and
 * back and keeps them in the ini file. TLibDocForm builds the controls, keeps their states and the
 * symbol count current, and on OK saves, collects the files and passes them to its Run hook. Both
 * work on one TConfigGlimmar held by reference. CollectProjectSymbolFiles serves the count with
 * one call and the run with a walk over the pages, by bus, object model or bulk calls depending on
 * the connection.
 */
#include "tools/symboldoc/app/LibDocForm.h"

#include "tools/symboldoc/app/GlimmarGenerator.h"
#include "tools/symboldoc/app/GlimmarPhases.h"
#include "tools/symboldoc/core/GlimmarStartup.h"
#include "tools/symboldoc/core/SymbolCollection.h"
#include "tools/symboldoc/core/SymbolMasks.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolclient/ListWindows.h"
#include "tools/toolkit/EditValid.h"

#include "foundation/Paths.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleLibTypeProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace symboldoc {

namespace {

// A combo box that tells before its list opens and after it closed.
class TNotifyingCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Either may be empty. BeforePopup runs while the list is still closed, so items it adds are
    // seen in that same opening.
    std::function<void()> BeforePopup, AfterPopup;
    void showPopup() override
    {
        if (BeforePopup)
            BeforePopup();
        QComboBox::showPopup();
    }
    // Qt also calls this when the combo box itself is hidden, so AfterPopup can come without a
    // list having been open.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (AfterPopup)
            AfterPopup();
    }
};

// Header entries shortened to the item's width in characters of "N", 2 pixels in.
class TShortPathDelegate : public QStyledItemDelegate {
public:
    // AMargin is the number of pixels taken off the item's width before the characters are
    // counted.
    TShortPathDelegate(int AMargin, QObject* AParent)
        : QStyledItemDelegate(AParent), FMargin(AMargin)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        // At least 1, so that a font reporting no width cannot cause a division by zero below.
        const int N = std::max(1, AOption->fontMetrics.horizontalAdvance(u'N'));
        // An item 204 pixels wide with a margin of 4 and an N of 10 pixels leaves (204 - 4) / 10 =
        // 20 characters.
        AOption->text = ShortenPathText(AOption->text, (AOption->rect.width() - FMargin) / N);
        AOption->rect.adjust(2, 0, 0, 0);
        // The text is already cut to length; Qt must not shorten it a second time with an ellipsis
        // of its own.
        AOption->textElideMode = Qt::ElideNone;
    }

private:
    int FMargin;
};

// A box of the program with its OK button.
void Box(const String& AText, TToolDialogType AType)
{
    ToolMessageBox(AText, QGuiApplication::applicationDisplayName(), AType, 0, QMessageBox::Ok);
}

// Shows the wait cursor for the length of a scope, so that an early return or an exception gives
// it back too. Qt stacks override cursors, so nested scopes pair up correctly.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

TKvn& Kvn()
{
    TKvn* K = GlobalKvn();
    if (!K)
        CreateGlobalKvn(QStringLiteral("6.00"));
    // Asked for again, because K is still null when the facade has just been made.
    return *GlobalKvn();
}

String Tool(int ANumber)
{
    // The number is narrowed to a Word. The largest one used here, 65120, still fits into 16 bits.
    return GetToolString(Word(ANumber));
}

String WithColon(int ANumber)
{
    return Tool(ANumber) + u':';
}

// The first letter made upper case when it is a to z.
String Capitalised(int ANumber)
{
    String S = Tool(ANumber);
    // Texts starting with a digit, an accented letter or a capital come back unchanged, as does an
    // empty one.
    if (!S.isEmpty() && S[0] >= u'a' && S[0] <= u'z')
        S[0] = S[0].toUpper();
    return S;
}

// Accepts both separators and returns the folder without a trailing one: "lib/sub/a.x" gives
// "lib/sub". A bare name gives an empty string, and so does a name directly below the root such as
// "/a.x", where the cut is at 0.
String FolderPart(const String& AText)
{
    String T = AText.trimmed();
    const qsizetype Cut = std::max(T.lastIndexOf(u'/'), T.lastIndexOf(u'\\'));
    return Cut < 0 ? String() : T.left(Cut);
}

String FileName(const String& APath)
{
    // Without a separator this is -1, and mid(0) below returns the whole text, so a bare name
    // needs no case of its own.
    const qsizetype Cut = std::max(APath.lastIndexOf(u'/'), APath.lastIndexOf(u'\\'));
    return APath.mid(Cut + 1);
}

QStringList ComboItems(const QComboBox* ACombo)
{
    QStringList Items;
    for (int K = 0; K < ACombo->count(); ++K)
        Items << ACombo->itemText(K);
    return Items;
}

void SetComboItems(QComboBox* ACombo, const QStringList& AItems)
{
    // Clearing and refilling an editable combo box changes its edit text, so the text is kept here
    // and put back at the end. The caret position is not kept.
    const String Text = ACombo->currentText();
    ACombo->clear();
    ACombo->addItems(AItems);
    if (ACombo->isEditable())
        ACombo->setEditText(Text);
}

// A length of micrometres as whole millimetres in the locale's notation (5500 shows 5.5).
String MillimetreText(int AMicrometres)
{
    return QLocale().toString(AMicrometres / 1000.0, 'g', QLocale::FloatingPointShortest);
}

int IntegerOf(const QLineEdit* AEdit)
{
    bool Ok = false;
    const int V = AEdit->text().trimmed().toInt(&Ok);
    // Raises instead of returning a default. ReadConfig relies on this to stop before it has
    // changed the settings; an empty edit raises as well.
    if (!Ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AEdit->text()));
    return V;
}

TEditValid* NewIntegerEdit(const char* AName, int AMax, QWidget* AParent)
{
    auto* E = new TEditValid(AParent);
    E->setObjectName(QLatin1String(AName));
    E->Validation().SetIsInteger(true);
    // The name picks the lower limit: the symbols per page start at 1, the lengths at 0. The
    // comparison is one of characters, not of pointers.
    E->Validation().SetMinValue(AName == QLatin1String("EditSymPerPage") ? 1 : 0);
    E->Validation().SetMaxValue(AMax);
    return E;
}

// Sets the object name and hands the widget back for use in the same expression. ReadCaptions
// looks several widgets up by these names and uses the result without a null test, so a name
// changed in BuildControls has to be changed there too.
template <class T> T* Named(T* AWidget, const char* AName)
{
    AWidget->setObjectName(QLatin1String(AName));
    return AWidget;
}

} // namespace

// ---- TUIC_Glimmar

TUIC_Glimmar::TUIC_Glimmar(TConfigGlimmar& AConfig, const String& AHomeDir, TLibDocForm* AForm)
    : FConfig(AConfig), FHomeDir(AHomeDir), FForm(AForm)
{}

String TUIC_Glimmar::GetInifileSectionName() const
{
    return QLatin1String(GlimmarSection);
}

String TUIC_Glimmar::GetInifileName() const
{
    // An empty home folder gives an empty name, not a file name relative to the current folder.
    return FHomeDir.isEmpty() ? String() : FileInFolder(FHomeDir, QStringLiteral("GLIMMAR.INI"));
}

void TUIC_Glimmar::ResetConfig(bool)
{
    // Replaces the settings as a whole. Controls already on screen keep their values until
    // UpdateUIFromConfig runs.
    FConfig = DefaultConfig(FSymbolDir);
}

void TUIC_Glimmar::ReadConfig()
{
    // Settings that were not initialized are refused before the form is looked at, so this raises
    // in a batch as well.
    if (!FConfig.Initialized)
        throw Exception(QStringLiteral("Config not initialized"));
    // Without a window, as in a batch run, the settings stand as they are.
    if (!FForm)
        return;
    TLibDocForm& F = *FForm;
    // Starts from the present settings, so that fields without a control, such as FieldsToOccupy,
    // keep their values.
    TConfigGlimmar C = FConfig;
    C.SymbolsPerPage = std::uint16_t(IntegerOf(F.EditSymPerPage));
    // The edits hold millimetres and the settings micrometres: an entry of 12 is stored as 12000.
    C.MinHorSpace = IntegerOf(F.EditSpaceSymHor) * 1000;
    C.MinVerSpace = IntegerOf(F.EditSpaceSymVer) * 1000;
    C.MinHorMargin = IntegerOf(F.EditMargHor) * 1000;
    C.MinVerMargin = IntegerOf(F.EditMargVer) * 1000;
    C.MinTextWidth = IntegerOf(F.EditTextWidth) * 1000;
    C.NeverBreakWords = F.CheckBoxHyphen->isChecked();
    C.SymbolsInProject = F.BtnDocOfProject->isChecked();
    C.SymbolLibrary = F.EditLibrary->text();
    // Fixed by the window whatever the ini file or a switch had set, as is ConnectionNo further
    // down. A batch run does not pass here and keeps its own value.
    C.SymbolLibrarySubDirs = false;
    C.ProjectSymbolMask = F.CmbSymbolPathMask->currentText();
    // The entries of the drop-down list travel as one encoded string, which UpdateUIFromConfig
    // decodes again; the current text is stored separately above.
    C.ProjectSymbolMaskList = EncodeItemList(ComboItems(F.CmbSymbolPathMask));
    C.ProjectIncludePageHeaders = F.ChkIncludePageHeaders->isChecked();
    C.ProjectOnlyDIApages = F.ChkOnlyDiaPages->isChecked();
    C.UseProjectSymbolMask = F.ChkUseSymbolPathMask->isChecked();
    C.HeaderFilename = F.ComboBoxPageheader->currentText();
    C.IncludePath = F.CheckBoxIncludePath->isChecked();
    C.SetSymbolName = F.EditFillSymbolName->text();
    C.SetSymbolFunction = F.EditFillSymbolFunction->text();
    C.SetSymbolType = F.EditFillSymbolType->text();
    C.SetSymbolArticle = F.EditFillSymbolArticle->text();
    C.SetConnectionName = F.EditFillConnName->text();
    C.ConnectionNo = true;
    C.ForceSymbolTextsVisible = F.CheckBoxForceSymbolTextsVisible->isChecked();
    C.ForceConnTextsVisible = F.CheckBoxForceConnTextsVisible->isChecked();
    C.MakeList = F.CheckBoxMakeList->isChecked();
    C.ListPageheader = F.ComboBoxPageheaderCompList->currentText();
    C.ListPageheaderList = EncodeItemList(ComboItems(F.ComboBoxPageheaderCompList));
    C.CriteriaLastModified = F.ChkLastModified->isChecked();
    // Midnight is a mere filler: the searches take just the date part.
    C.CriteriaLastModifiedDate = QDateTime(F.DateLastModified->date(), QTime(0, 0));
    C.ProjectTitle = F.EditProjectTitle->text();
    C.ScaleToFit = F.ChkScaleToFit->isChecked();
    C.ScaleToAvg = F.ChkScaleToAvg->isChecked();
    C.TextsOnTop = F.ChkTextsOnTop->isChecked();
    // Taken whole or not at all: a wrong edit leaves the settings as they were.
    FConfig = C;
}

void TUIC_Glimmar::SaveConfig(bool, TCustomIniFile* AInifile)
{
    CheckInitialized();
    // A file handed in is only written into, and flushing it is left to its owner. The tool's own
    // file is opened here and flushed with UpdateFile.
    if (AInifile) {
        // The namespace is spelled out because the plain name would find this member function
        // instead.
        symboldoc::SaveConfig(FConfig, *AInifile, GlimmarVersionLine());
        return;
    }
    TIniFile Ini(GetInifileName(), TIniEncoding::Utf16LE);
    symboldoc::SaveConfig(FConfig, Ini, GlimmarVersionLine());
    Ini.UpdateFile();
}

void TUIC_Glimmar::LoadConfig(const TUICConfig*, TCustomIniFile* AInifile)
{
    const auto Error = [](const String& AText) { ToolErrorBox(AText); };
    const TConfigGlimmar Defaults = DefaultConfig(FSymbolDir);
    if (AInifile) {
        // The settings are replaced as a whole and the controls are not touched. Whoever loads
        // with a window open has to call UpdateUIFromConfig afterwards.
        FConfig = symboldoc::LoadConfig(Defaults, *AInifile, Error);
        return;
    }
    TIniFile Ini(GetInifileName(), TIniEncoding::Utf16LE);
    FConfig = symboldoc::LoadConfig(Defaults, Ini, Error);
    Ini.UpdateFile();
}

void TUIC_Glimmar::UpdateUIFromConfig()
{
    if (!FForm)
        return;
    TLibDocForm& F = *FForm;
    const TConfigGlimmar& C = FConfig;
    F.EditSymPerPage->setText(String::number(C.SymbolsPerPage));
    F.EditSpaceSymHor->setText(MillimetreText(C.MinHorSpace));
    F.EditSpaceSymVer->setText(MillimetreText(C.MinVerSpace));
    F.EditMargHor->setText(MillimetreText(C.MinHorMargin));
    F.EditMargVer->setText(MillimetreText(C.MinVerMargin));
    F.EditTextWidth->setText(MillimetreText(C.MinTextWidth));
    F.CheckBoxHyphen->setChecked(C.NeverBreakWords);
    F.CheckBoxIncludePath->setChecked(C.IncludePath);
    F.CheckBoxForceSymbolTextsVisible->setChecked(C.ForceSymbolTextsVisible);
    F.CheckBoxForceConnTextsVisible->setChecked(C.ForceConnTextsVisible);
    F.CheckBoxMakeList->setChecked(C.MakeList);
    F.ChkIncludePageHeaders->setChecked(C.ProjectIncludePageHeaders);
    F.ChkOnlyDiaPages->setChecked(C.ProjectOnlyDIApages);
    F.ChkUseSymbolPathMask->setChecked(C.UseProjectSymbolMask);
    F.ChkLastModified->setChecked(C.CriteriaLastModified);
    F.ChkScaleToFit->setChecked(C.ScaleToFit);
    F.ChkScaleToAvg->setChecked(C.ScaleToAvg);
    F.ChkTextsOnTop->setChecked(C.TextsOnTop);
    F.DateLastModified->setDate(C.CriteriaLastModifiedDate.date());
    // Needed here because the handler that enables the date hangs on clicked, which setChecked
    // does not emit.
    F.DateLastModified->setEnabled(C.CriteriaLastModified);
    F.EditLibrary->setText(C.SymbolLibrary);
    F.EditFillSymbolName->setText(C.SetSymbolName);
    F.EditFillSymbolType->setText(C.SetSymbolType);
    F.EditFillSymbolFunction->setText(C.SetSymbolFunction);
    F.EditFillSymbolArticle->setText(C.SetSymbolArticle);
    F.EditFillConnName->setText(C.SetConnectionName);
    F.EditProjectTitle->setText(C.ProjectTitle);
    String Mask = C.ProjectSymbolMask;
    // Takes off one surrounding pair of quotes. The length test keeps a text consisting of a
    // single quote whole, since that both starts and ends with one.
    if (Mask.size() >= 2 && Mask.startsWith(u'"') && Mask.endsWith(u'"'))
        Mask = Mask.mid(1, Mask.size() - 2);
    F.CmbSymbolPathMask->clear();
    F.CmbSymbolPathMask->addItems(DecodeItemList(C.ProjectSymbolMaskList));
    // Set after the items, because filling an empty combo box makes the first item current and
    // overwrites the edit text.
    F.CmbSymbolPathMask->setEditText(Mask);
    F.ComboBoxPageheaderCompList->clear();
    F.ComboBoxPageheaderCompList->addItems(DecodeItemList(C.ListPageheaderList));
    // A header missing from the list gives index -1, which selects nothing. FormShow tries again
    // once it has the program's own paths.
    F.ComboBoxPageheaderCompList->setCurrentIndex(
        F.ComboBoxPageheaderCompList->findText(C.ListPageheader));
    // When the stored settings put the file name into the symbol name, the fill text for the name
    // cannot be edited.
    F.EditFillSymbolName->setEnabled(C.FieldsToOccupy.Filename != stName);
    F.BtnDocOfProject->setChecked(C.SymbolsInProject);
    // This line makes the change when the library is chosen: Qt does not let the checked button of
    // an exclusive group be switched off on its own, so the line before has no effect then.
    F.BtnDocOfSymLib->setChecked(!C.SymbolsInProject);
}

TUICConfig* TUIC_Glimmar::GetConfig()
{
    // FState carries nothing but this flag and is refreshed at each call. The pointer returned is
    // into this object and lives as long as it does.
    FState.Initialized = FConfig.Initialized;
    return &FState;
}

// ---- TLibDocForm

TLibDocForm::TLibDocForm(TUIC_Glimmar& AUIC, TConfigGlimmar& AConfig, const String& AAppIniPath,
                         TLibDocHooks AHooks, QWidget* AParent)
    : QDialog(AParent), FUIC(AUIC), FConfig(AConfig), FAppIniPath(AAppIniPath),
      FHooks(std::move(AHooks))
{
    setObjectName(QStringLiteral("LibDocForm"));
    // The controls must exist before SetForm makes them reachable for FUIC and before the updates
    // below read or write them.
    BuildControls();
    FUIC.SetForm(this);
    // Made before UpdateUIFromConfig: changing the radio buttons there can run UpdateStatusbar,
    // which asks this counter for a library count.
    FCounter = std::make_unique<TSymbolCounter>(this, [this](int ACount) { ShowCount(ACount); });
    FUIC.UpdateUIFromConfig();
    ReadCaptions();
    ReadApplicationConfigurations();
    UpdateMaskHint();
    UpdateControlStates();
}

TLibDocForm::~TLibDocForm()
{
    // The base class deletes the children after this part of the window is gone; a list that
    // closes then must not call back into it.
    for (QComboBox* Combo : findChildren<QComboBox*>())
        if (auto* Notifying = dynamic_cast<TNotifyingCombo*>(Combo))
            Notifying->BeforePopup = Notifying->AfterPopup = nullptr;
    // The counter's callback uses this window, so the counter goes while the status bar and the
    // other controls are still there.
    FCounter.reset();
    // FUIC belongs to the caller and may live on; with a null form its ReadConfig and
    // UpdateUIFromConfig leave the controls alone.
    FUIC.SetForm(nullptr);
}

void TLibDocForm::BuildControls()
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* Outer = new QVBoxLayout(this);
    auto* Row = new QHBoxLayout;
    Outer->addLayout(Row, 1);
    TabbedNotebook = Named(new QTabWidget(this), "TabbedNotebook");
    Row->addWidget(TabbedNotebook, 1);

    // Symbols.
    auto* TabSymbols = Named(new QWidget, "TabSymbols");
    auto* SymbolsLayout = new QVBoxLayout(TabSymbols);
    auto* RadioGroupProject = Named(new QGroupBox(TabSymbols), "RadioGroupProject");
    auto* RadioLayout = new QVBoxLayout(RadioGroupProject);
    BtnDocOfProject = Named(new QRadioButton(RadioGroupProject), "BtnDocOfProject");
    BtnDocOfSymLib = Named(new QRadioButton(RadioGroupProject), "BtnDocOfSymLib");
    // Set before the signals are connected, so no handler runs on a half-built window.
    BtnDocOfProject->setChecked(true);
    RadioLayout->addWidget(BtnDocOfProject);
    RadioLayout->addWidget(BtnDocOfSymLib);
    SymbolsLayout->addWidget(RadioGroupProject);
    PageControlDocType = Named(new QStackedWidget(TabSymbols), "PageControlDocType");
    SymbolsLayout->addWidget(PageControlDocType, 1);

    TabProject = Named(new QWidget, "TabProject");
    auto* ProjectLayout = new QGridLayout(TabProject);
    ChkOnlyDiaPages = Named(new QCheckBox(TabProject), "ChkOnlyDiaPages");
    ChkIncludePageHeaders = Named(new QCheckBox(TabProject), "ChkIncludePageHeaders");
    ChkUseSymbolPathMask = Named(new QCheckBox(TabProject), "ChkUseSymbolPathMask");
    LabelSymbolPathMask = Named(new QLabel(TabProject), "LabelSymbolPathMask");
    // Kept under its own type as well, because the popup callbacks set at the end of this method
    // are not members of QComboBox.
    auto* Mask = new TNotifyingCombo(TabProject);
    CmbSymbolPathMask = Named<QComboBox>(Mask, "CmbSymbolPathMask");
    CmbSymbolPathMask->setEditable(true);
    CmbSymbolPathMask->setInsertPolicy(QComboBox::NoInsert);
    CmbSymbolPathMask->setEditText(QStringLiteral("*"));
    BtnBrowseSymbolPathMask =
        Named(new QPushButton(QStringLiteral("..."), TabProject), "BtnBrowseSymbolPathMask");
    ProjectLayout->addWidget(ChkOnlyDiaPages, 0, 0, 1, 2);
    ProjectLayout->addWidget(ChkIncludePageHeaders, 1, 0, 1, 2);
    ProjectLayout->addWidget(ChkUseSymbolPathMask, 2, 0, 1, 2);
    ProjectLayout->addWidget(LabelSymbolPathMask, 3, 0, 1, 2);
    ProjectLayout->addWidget(CmbSymbolPathMask, 4, 0);
    ProjectLayout->addWidget(BtnBrowseSymbolPathMask, 4, 1);
    ProjectLayout->setRowStretch(5, 1);
    PageControlDocType->addWidget(TabProject);

    TabSymbolLib = Named(new QWidget, "TabSymbolLib");
    auto* LibLayout = new QGridLayout(TabSymbolLib);
    LabelLibrary = Named(new QLabel(TabSymbolLib), "LabelLibrary");
    EditLibrary = Named(new QLineEdit(TabSymbolLib), "EditLibrary");
    BtnLibraryBrowse =
        Named(new QPushButton(QStringLiteral("..."), TabSymbolLib), "BtnLibraryBrowse");
    ChkLastModified = Named(new QCheckBox(TabSymbolLib), "ChkLastModified");
    DateLastModified = Named(new QDateEdit(TabSymbolLib), "DateLastModified");
    DateLastModified->setDisplayFormat(ShortDateFormat());
    DateLastModified->setCalendarPopup(true);
    LibLayout->addWidget(LabelLibrary, 0, 0, 1, 2);
    LibLayout->addWidget(EditLibrary, 1, 0);
    LibLayout->addWidget(BtnLibraryBrowse, 1, 1);
    LibLayout->addWidget(ChkLastModified, 2, 0, 1, 2);
    LibLayout->addWidget(DateLastModified, 3, 0);
    LibLayout->setRowStretch(4, 1);
    PageControlDocType->addWidget(TabSymbolLib);
    TabbedNotebook->addTab(TabSymbols, String());

    // Texts.
    auto* TabTexts = Named(new QWidget, "TabTexts");
    auto* TextsLayout = new QVBoxLayout(TabTexts);
    GroupBoxProjTitle = Named(new QGroupBox(TabTexts), "GroupBoxProjTitle");
    auto* TitleLayout = new QGridLayout(GroupBoxProjTitle);
    EditProjectTitle = Named(new QLineEdit(GroupBoxProjTitle), "EditProjectTitle");
    EditProjectTitle->setMaxLength(70);
    EditProjectTitle->setAcceptDrops(true);
    // The drops of data fields onto the title are handled in eventFilter, not by the line edit.
    EditProjectTitle->installEventFilter(this);
    auto* LabelInsertDatafield = Named(new QLabel(GroupBoxProjTitle), "LabelInsertDatafield");
    ListBoxDatafield = Named(new QListWidget(GroupBoxProjTitle), "ListBoxDatafield");
    ListBoxDatafield->setDragEnabled(true);
    ListBoxDatafield->setDragDropMode(QAbstractItemView::DragOnly);
    ListBoxDatafield->installEventFilter(this);
    // Empty rows that ReadCaptions labels by index. The row number is also what
    // InsertDatafieldCode receives, so the number and order of rows must agree with the Items
    // array there.
    for (int K = 0; K < 7; ++K)
        ListBoxDatafield->addItem(String());
    TitleLayout->addWidget(EditProjectTitle, 0, 0, 1, 2);
    TitleLayout->addWidget(LabelInsertDatafield, 1, 0);
    TitleLayout->addWidget(ListBoxDatafield, 1, 1);
    TextsLayout->addWidget(GroupBoxProjTitle);
    CheckBoxIncludePath = Named(new QCheckBox(TabTexts), "CheckBoxIncludePath");
    CheckBoxHyphen = Named(new QCheckBox(TabTexts), "CheckBoxHyphen");
    CheckBoxForceSymbolTextsVisible =
        Named(new QCheckBox(TabTexts), "CheckBoxForceSymbolTextsVisible");
    CheckBoxForceConnTextsVisible = Named(new QCheckBox(TabTexts), "CheckBoxForceConnTextsVisible");
    for (QCheckBox* B : {CheckBoxIncludePath, CheckBoxHyphen, CheckBoxForceSymbolTextsVisible,
                         CheckBoxForceConnTextsVisible})
        TextsLayout->addWidget(B);
    auto* GroupBoxFillSymbolTexts = Named(new QGroupBox(TabTexts), "GroupBoxFillSymbolTexts");
    auto* FillLayout = new QGridLayout(GroupBoxFillSymbolTexts);
    // Each entry holds the address of the member to fill, so that one loop can create label and
    // edit and store the pointer. The order of entries is the order of rows.
    const struct {
        QLineEdit** Edit;
        const char *Name, *Label;
    } Fills[] = {{&EditFillSymbolName, "EditFillSymbolName", "LabelFillSymbolName"},
                 {&EditFillSymbolType, "EditFillSymbolType", "LabelFillSymbolType"},
                 {&EditFillSymbolFunction, "EditFillSymbolFunction", "LabelFillSymbolFunction"},
                 {&EditFillConnName, "EditFillConnName", "LabelFillConnName"},
                 {&EditFillSymbolArticle, "EditFillSymbolArticle", "LabelFillSymbolArticle"}};
    int FillRow = 0;
    for (const auto& F : Fills) {
        FillLayout->addWidget(Named(new QLabel(GroupBoxFillSymbolTexts), F.Label), FillRow, 0);
        *F.Edit = Named(new QLineEdit(GroupBoxFillSymbolTexts), F.Name);
        FillLayout->addWidget(*F.Edit, FillRow++, 1);
    }
    TextsLayout->addWidget(GroupBoxFillSymbolTexts);
    TextsLayout->addStretch(1);
    TabbedNotebook->addTab(TabTexts, String());

    // Pages.
    auto* TabPages = Named(new QWidget, "TabPages");
    auto* PagesLayout = new QVBoxLayout(TabPages);
    auto* GroupBoxSymbolView = Named(new QGroupBox(TabPages), "GroupBoxSymbolView");
    auto* ViewLayout = new QGridLayout(GroupBoxSymbolView);
    ViewLayout->addWidget(Named(new QLabel(GroupBoxSymbolView), "LabelPageHeader"), 0, 0, 1, 2);
    ComboBoxPageheader = Named(new QComboBox(GroupBoxSymbolView), "ComboBoxPageheader");
    // The combo box does not own its delegate by this call; as parent it deletes it.
    ComboBoxPageheader->setItemDelegate(new TShortPathDelegate(0, ComboBoxPageheader));
    BtnBrowsePageHeader =
        Named(new QPushButton(QStringLiteral("..."), GroupBoxSymbolView), "BtnBrowsePageHeader");
    ViewLayout->addWidget(ComboBoxPageheader, 1, 0);
    ViewLayout->addWidget(BtnBrowsePageHeader, 1, 1);
    PagesLayout->addWidget(GroupBoxSymbolView);
    auto* GroupBoxSymbolList = Named(new QGroupBox(TabPages), "GroupBoxSymbolList");
    auto* ListLayout = new QVBoxLayout(GroupBoxSymbolList);
    CheckBoxMakeList = Named(new QCheckBox(GroupBoxSymbolList), "CheckBoxMakeList");
    LabelPageheaderCompList = Named(new QLabel(GroupBoxSymbolList), "LabelPageheaderCompList");
    ComboBoxPageheaderCompList =
        Named(new QComboBox(GroupBoxSymbolList), "ComboBoxPageheaderCompList");
    ComboBoxPageheaderCompList->setItemDelegate(
        new TShortPathDelegate(4, ComboBoxPageheaderCompList));
    ComboBoxPageheaderCompList->setContextMenuPolicy(Qt::CustomContextMenu);
    ListLayout->addWidget(CheckBoxMakeList);
    ListLayout->addWidget(LabelPageheaderCompList);
    ListLayout->addWidget(ComboBoxPageheaderCompList);
    PagesLayout->addWidget(GroupBoxSymbolList);
    PagesLayout->addStretch(1);
    TabbedNotebook->addTab(TabPages, String());
    PopupMenuListpageheader = Named(new QMenu(this), "PopupMenuListpageheader");
    QAction* Add = PopupMenuListpageheader->addAction(String());
    Add->setObjectName(QStringLiteral("PopupListAddHeader"));
    QAction* Remove = PopupMenuListpageheader->addAction(String());
    Remove->setObjectName(QStringLiteral("PopupListRemoveHeader"));

    // Adjustments.
    auto* TabRefine = Named(new QWidget, "TabRefine");
    auto* RefineLayout = new QGridLayout(TabRefine);
    EditSpaceSymHor = NewIntegerEdit("EditSpaceSymHor", 100, TabRefine);
    EditSpaceSymVer = NewIntegerEdit("EditSpaceSymVer", 100, TabRefine);
    EditMargHor = NewIntegerEdit("EditMargHor", 100, TabRefine);
    EditMargVer = NewIntegerEdit("EditMargVer", 100, TabRefine);
    EditTextWidth = NewIntegerEdit("EditTextWidth", 500, TabRefine);
    EditSymPerPage = NewIntegerEdit("EditSymPerPage", 50, TabRefine);
    EditSymPerPage->setText(QStringLiteral("24"));
    RefineLayout->addWidget(Named(new QLabel(TabRefine), "LabelHor1"), 0, 1);
    RefineLayout->addWidget(Named(new QLabel(TabRefine), "LabelVer1"), 0, 2);
    RefineLayout->addWidget(Named(new QLabel(TabRefine), "LabelMinSpace"), 1, 0);
    RefineLayout->addWidget(EditSpaceSymHor, 1, 1);
    RefineLayout->addWidget(EditSpaceSymVer, 1, 2);
    RefineLayout->addWidget(Named(new QLabel(TabRefine), "LabelHor2"), 2, 1);
    RefineLayout->addWidget(Named(new QLabel(TabRefine), "LabelVer2"), 2, 2);
    RefineLayout->addWidget(Named(new QLabel(TabRefine), "LabelMinMargin"), 3, 0);
    RefineLayout->addWidget(EditMargHor, 3, 1);
    RefineLayout->addWidget(EditMargVer, 3, 2);
    RefineLayout->addWidget(Named(new QLabel(TabRefine), "LabelMinTextWidth"), 4, 0);
    RefineLayout->addWidget(EditTextWidth, 4, 1);
    RefineLayout->addWidget(Named(new QLabel(TabRefine), "LabelSymPerPage"), 5, 0);
    RefineLayout->addWidget(EditSymPerPage, 5, 1);
    ChkScaleToFit = Named(new QCheckBox(TabRefine), "ChkScaleToFit");
    ChkScaleToAvg = Named(new QCheckBox(TabRefine), "ChkScaleToAvg");
    ChkTextsOnTop = Named(new QCheckBox(TabRefine), "ChkTextsOnTop");
    RefineLayout->addWidget(ChkScaleToFit, 6, 0, 1, 3);
    RefineLayout->addWidget(ChkScaleToAvg, 7, 0, 1, 3);
    RefineLayout->addWidget(ChkTextsOnTop, 8, 0, 1, 3);
    RefineLayout->setRowStretch(9, 1);
    TabbedNotebook->addTab(TabRefine, String());

    auto* PanelButtons = Named(new QWidget(this), "PanelButtons");
    auto* ButtonsLayout = new QVBoxLayout(PanelButtons);
    BtnOk = Named(new QPushButton(PanelButtons), "BtnOk");
    BtnCancel = Named(new QPushButton(PanelButtons), "BtnCancel");
    BtnOk->setDefault(true);
    ButtonsLayout->addWidget(BtnOk);
    ButtonsLayout->addWidget(BtnCancel);
    ButtonsLayout->addStretch(1);
    Row->addWidget(PanelButtons);
    StatusBar = Named(new QStatusBar(this), "StatusBar");
    StatusBar->setSizeGripEnabled(false);
    Outer->addWidget(StatusBar);

    // The window's own size, never smaller than its controls need.
    ListBoxDatafield->setMaximumHeight(ListBoxDatafield->sizeHintForRow(0) * 5);
    setMinimumSize(minimumSizeHint().expandedTo(QSize(540, 430)));
    // A resize cannot go below the minimum just set, so the window is at least 540 wide in spite
    // of the 532 given here.
    resize(sizeHint().expandedTo(QSize(532, 442)));

    PopupMenuTest = Named(new QMenu(this), "PopupMenuTest");
    QAction* Show = PopupMenuTest->addAction(QStringLiteral("Show Page Config"));
    Show->setObjectName(QStringLiteral("ShowPageConfig1"));

    // Events.
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Show, &QAction::triggered, this, [this] { ShowPageConfig(); });
    connect(Add, &QAction::triggered, this, [this] { PopupListAddHeaderClick(); });
    connect(Remove, &QAction::triggered, this, [this] { PopupListRemoveHeaderClick(); });
    connect(ComboBoxPageheaderCompList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& AAt) {
                PopupMenuListpageheader->popup(ComboBoxPageheaderCompList->mapToGlobal(AAt));
            });
    // A change toggles both buttons. The one switched off returns at once, so the updates run once
    // per change.
    for (QRadioButton* B : {BtnDocOfProject, BtnDocOfSymLib})
        connect(B, &QRadioButton::toggled, this, [this](bool AOn) {
            if (!AOn)
                return;
            UpdateProjectTitleHint();
            UpdateControlStates();
            UpdateStatusbar();
        });
    // The check boxes are connected through clicked, which setChecked does not emit. Filling the
    // controls from the settings therefore starts no count, and the constructor calls
    // UpdateControlStates itself.
    connect(ChkUseSymbolPathMask, &QCheckBox::clicked, this, [this] {
        // An empty mask becomes "*", so that switching the mask on does not start from an empty
        // filter.
        if (CmbSymbolPathMask->currentText().isEmpty())
            CmbSymbolPathMask->setEditText(QStringLiteral("*"));
        UpdateControlStates();
        UpdateStatusbar();
    });
    for (QCheckBox* B : {ChkOnlyDiaPages, ChkIncludePageHeaders})
        connect(B, &QCheckBox::clicked, this, [this] { UpdateStatusbar(); });
    connect(CheckBoxMakeList, &QCheckBox::clicked, this, [this] { UpdateControlStates(); });
    connect(ChkLastModified, &QCheckBox::clicked, this, [this](bool AOn) {
        DateLastModified->setEnabled(AOn);
        UpdateStatusbar();
    });
    connect(DateLastModified, &QDateEdit::editingFinished, this, [this] { UpdateStatusbar(); });
    connect(CmbSymbolPathMask, &QComboBox::editTextChanged, this, [this] { UpdateMaskHint(); });
    // Keys and focus changes can arrive at the combo box or at its line edit; eventFilter treats
    // the two alike.
    CmbSymbolPathMask->installEventFilter(this);
    CmbSymbolPathMask->lineEdit()->installEventFilter(this);
    connect(CmbSymbolPathMask->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { UpdateStatusbar(); });
    // The list gains the project's folders when it first opens, and closing it starts a new count
    // for the mask chosen.
    Mask->BeforePopup = [this] { FillMaskListFromProject(); };
    Mask->AfterPopup = [this] { UpdateStatusbar(); };
    // Comes from typing but not from setText. While a path is being typed the old count no longer
    // fits and is removed; Enter counts again.
    connect(EditLibrary, &QLineEdit::textEdited, this, [this] { StatusBar->clearMessage(); });
    connect(EditLibrary, &QLineEdit::returnPressed, this, [this] { UpdateStatusbar(); });
    connect(BtnLibraryBrowse, &QPushButton::clicked, this, [this] { BtnLibraryBrowseClick(); });
    connect(BtnBrowseSymbolPathMask, &QPushButton::clicked, this,
            [this] { BtnBrowseSymbolPathMaskClick(); });
    connect(BtnBrowsePageHeader, &QPushButton::clicked, this,
            [this] { BtnBrowsePageHeaderClick(); });
    for (QComboBox* C : {ComboBoxPageheader, ComboBoxPageheaderCompList})
        connect(C, &QComboBox::currentTextChanged, this, [this] { UpdateHints(); });
    connect(EditProjectTitle, &QLineEdit::textChanged, this, [this] { UpdateProjectTitleHint(); });
    connect(ListBoxDatafield, &QListWidget::itemDoubleClicked, this, [this] {
        InsertDatafieldCode(ListBoxDatafield->currentRow());
        ListBoxDatafield->clearSelection();
        EditProjectTitle->deselect();
    });
    // The drop handler takes the row from this member, not from the dragged data.
    connect(ListBoxDatafield, &QListWidget::currentRowChanged, this,
            [this](int ARow) { ChosenDatafield = ARow; });
}

void TLibDocForm::ReadCaptions()
{
    setWindowTitle(Tool(4011));
    // The tab numbers follow the addTab calls in BuildControls: symbols, texts, pages,
    // adjustments.
    TabbedNotebook->setTabText(0, Tool(4020));
    TabbedNotebook->setTabText(1, Tool(4021));
    TabbedNotebook->setTabText(2, Tool(4044));
    TabbedNotebook->setTabText(3, Tool(4022));
    findChild<QGroupBox*>(QStringLiteral("RadioGroupProject"))
        ->setTitle(Tool(9013).trimmed() + u':');
    BtnDocOfProject->setText(Tool(4013));
    BtnDocOfSymLib->setText(Tool(4016));
    ChkOnlyDiaPages->setText(Tool(4055));
    ChkIncludePageHeaders->setText(Tool(4056));
    ChkUseSymbolPathMask->setText(Tool(4050));
    LabelSymbolPathMask->setText(Tool(4051));
    LabelLibrary->setText(WithColon(4010));
    ChkLastModified->setText(Tool(4032));
    GroupBoxProjTitle->setTitle(Tool(9034));
    findChild<QLabel*>(QStringLiteral("LabelInsertDatafield"))->setText(Tool(4034));
    // Position K is the label of row K and must match what InsertDatafieldCode makes of that row.
    // The text numbers are not in ascending order: row 3 shows 4042 and row 6 shows 4040.
    const int Items[] = {4037, 4038, 4039, 4042, 4041, 4043, 4040};
    for (int K = 0; K < 7; ++K)
        ListBoxDatafield->item(K)->setText(Tool(Items[K]));
    CheckBoxIncludePath->setText(Tool(4024));
    CheckBoxHyphen->setText(Tool(4025));
    CheckBoxForceSymbolTextsVisible->setText(Tool(4026));
    CheckBoxForceConnTextsVisible->setText(Tool(4033));
    findChild<QGroupBox*>(QStringLiteral("GroupBoxFillSymbolTexts"))->setTitle(Tool(5060));
    const struct {
        const char* Label;
        int Text;
    } Labels[] = {{"LabelFillSymbolName", 15093},
                  {"LabelFillSymbolType", 15096},
                  {"LabelFillSymbolFunction", 15094},
                  {"LabelFillConnName", 15097},
                  {"LabelFillSymbolArticle", 15095},
                  {"LabelMinSpace", 4005},
                  {"LabelMinMargin", 4006},
                  {"LabelMinTextWidth", 4007},
                  {"LabelSymPerPage", 4003},
                  {"LabelHor1", 4008},
                  {"LabelHor2", 4008},
                  {"LabelVer1", 4009},
                  {"LabelVer2", 4009},
                  {"LabelPageHeader", 4015}};
    // The five texts 15093 to 15097 are shown with a capital first letter, the others as they
    // come. Each label named in the table has to exist, as the result of findChild is not tested.
    for (const auto& L : Labels)
        findChild<QLabel*>(QLatin1String(L.Label))
            ->setText(L.Text >= 15093 && L.Text <= 15097 ? Capitalised(L.Text) : Tool(L.Text));
    findChild<QGroupBox*>(QStringLiteral("GroupBoxSymbolView"))->setTitle(WithColon(4046));
    findChild<QGroupBox*>(QStringLiteral("GroupBoxSymbolList"))->setTitle(WithColon(4045));
    CheckBoxMakeList->setText(Tool(4030));
    LabelPageheaderCompList->setText(WithColon(4015));
    findChild<QAction*>(QStringLiteral("PopupListAddHeader"))->setText(Tool(4036));
    findChild<QAction*>(QStringLiteral("PopupListRemoveHeader"))->setText(Tool(4035));
    ChkScaleToFit->setText(Tool(4047));
    ChkScaleToAvg->setText(Tool(4048));
    ChkTextsOnTop->setText(Tool(4049));
    BtnOk->setText(Tool(1));
    BtnCancel->setText(Tool(2));
    // Starts from the present strings, so that entries not replaced here keep their text. They are
    // set on the class and thus apply to edits outside this window too.
    TValidErrorStrings Errors = TValidation::GetErrorStrings();
    Errors.NotANumber = Tool(1000);
    Errors.NotAnInteger = Tool(1001);
    Errors.MustContainChar = Tool(1002);
    Errors.MustBeBetween = Tool(1003);
    TValidation::SetErrorStrings(Errors);
}

void TLibDocForm::ReadApplicationConfigurations()
{
    if (FAppIniPath.isEmpty())
        return;
    TIniFile Ini(FAppIniPath, TIniEncoding::Utf16LE);
    // A missing entry counts as true. The value is written back straight away, so a file without
    // the entry gains it and the switch can be found there.
    FAppCountSymbols =
        Ini.ReadBool(QStringLiteral("Application"), QStringLiteral("CountSymbols"), true);
    Ini.WriteBool(QStringLiteral("Application"), QStringLiteral("CountSymbols"), FAppCountSymbols);
    Ini.UpdateFile();
    FConfig.AppCountSymbols = FAppCountSymbols;
}

String TLibDocForm::SymbolDir()
{
    // Asked once and then kept, so a folder changed in the program while the window is open is not
    // noticed. When the call raises nothing is kept, and the next use asks again.
    if (!FSymbolDir)
        FSymbolDir = Kvn().GetProgramEnv(QStringLiteral("SymbolDir"));
    return *FSymbolDir;
}

void TLibDocForm::FormShow()
{
    // Lets the window appear before the calls to the program, which may take time.
    QCoreApplication::processEvents();
    TabbedNotebook->setCurrentIndex(0);
    try {
        TKvn& K = Kvn();
        // Without an open project the library is the only choice left. Checking the library button
        // is what switches the project button off.
        if (K.GetActiveProject() <= 0) {
            BtnDocOfProject->setChecked(false);
            BtnDocOfProject->setEnabled(false);
            BtnDocOfSymLib->setChecked(true);
        }
        std::unique_ptr<TStringList> Headers;
        K.GetPageHeaders(Headers);
        if (Headers) {
            for (int I = 0; I < Headers->Count(); ++I) {
                const String Entry = Headers->Strings(I);
                ComboBoxPageheader->addItem(Entry);
                // Settings may hold a bare file name while the program reports a path. On a match
                // the settings take over the path, so a later entry with the same file name in
                // another folder no longer matches and the first one stays selected.
                if (FileName(Entry).compare(FConfig.HeaderFilename, Qt::CaseInsensitive) == 0 ||
                    Entry == FConfig.HeaderFilename) {
                    FConfig.HeaderFilename = Entry;
                    ComboBoxPageheader->setCurrentIndex(ComboBoxPageheader->count() - 1);
                }
                // Stored list headers are brought up to the program's paths by file name. Here a
                // later entry with the same file name replaces the text again, so the last one
                // wins.
                for (int L = 0; L < ComboBoxPageheaderCompList->count(); ++L)
                    if (FileName(ComboBoxPageheaderCompList->itemText(L))
                            .compare(FileName(Entry), Qt::CaseInsensitive) == 0) {
                        // The chosen header moves along with its item; otherwise findText below
                        // would look for the old text and find nothing.
                        if (ComboBoxPageheaderCompList->itemText(L) == FConfig.ListPageheader ||
                            FileName(FConfig.ListPageheader)
                                    .compare(FileName(Entry), Qt::CaseInsensitive) == 0)
                            FConfig.ListPageheader = Entry;
                        ComboBoxPageheaderCompList->setItemText(L, Entry);
                    }
            }
            ComboBoxPageheaderCompList->setCurrentIndex(
                ComboBoxPageheaderCompList->findText(FConfig.ListPageheader));
            // With nothing selected the first entry is taken; an empty combo box stays without a
            // selection.
            for (QComboBox* C : {ComboBoxPageheader, ComboBoxPageheaderCompList})
                if (C->currentIndex() < 0 && C->count() > 0)
                    C->setCurrentIndex(0);
        }
        UpdateControlStates();
        UpdateHints();
        UpdateProjectTitleHint();
        UpdateStatusbar();
    } catch (const std::exception& E) {
        // A failure ends the filling where it happened. The window stays open with what it has so
        // far.
        Box(WithColon(5026) + u'\n' + String::fromUtf8(E.what()), TToolDialogType::Error);
    }
}

void TLibDocForm::UpdateControlStates()
{
    // The states follow from the check boxes and radio buttons alone, so this may be called at any
    // time and as often as needed.
    const bool Mask = ChkUseSymbolPathMask->isChecked();
    LabelSymbolPathMask->setEnabled(Mask);
    CmbSymbolPathMask->setEnabled(Mask);
    BtnBrowseSymbolPathMask->setVisible(Mask);
    PageControlDocType->setCurrentWidget(BtnDocOfSymLib->isChecked() ? TabSymbolLib : TabProject);
    ComboBoxPageheaderCompList->setEnabled(CheckBoxMakeList->isChecked());
    LabelPageheaderCompList->setEnabled(CheckBoxMakeList->isChecked());
}

void TLibDocForm::ShowCount(int ACount)
{
    // Reached from UpdateStatusbar and from the counter's callback. A negative count means
    // unknown: it shows as dashes but is kept and emitted like the others.
    FLastCount = ACount;
    StatusBar->showMessage(ACount < 0 ? QStringLiteral("- - -")
                                      : String::number(ACount) + u' ' + Tool(9019));
    emit Counted(ACount);
}

void TLibDocForm::UpdateStatusbar()
{
    if (!FAppCountSymbols) {
        StatusBar->clearMessage();
        return;
    }
    // Empty while a count is under way, which tells it apart from -1 for a count that failed.
    FLastCount.reset();
    StatusBar->showMessage(Tool(9022));
    try {
        if (BtnDocOfSymLib->isChecked()) {
            TLibrarySearch Search;
            Search.LastModifiedOnly = ChkLastModified->isChecked();
            Search.Date = DateLastModified->date();
            Search.Counting = true;
            // The library count comes back through ShowCount. The project count below is made
            // within this call from the program's ready list.
            FCounter->Request(EditLibrary->text(), Search, SymbolDir(), KvnDefs());
            return;
        }
        const std::optional<QStringList> Files = CollectSymbolFilesFromForm(true);
        ShowCount(Files ? int(Files->size()) : -1);
    } catch (const std::exception&) {
        // A count is a hint: a failing one shows as unknown.
        ShowCount(-1);
    }
}

void TLibDocForm::UpdateHints()
{
    // The controls may be too narrow for a path, so the tool tip carries all of it. Whatever is
    // not a combo box is cast to QLineEdit unchecked; a widget of another type added here needs a
    // branch of its own.
    for (QWidget* W :
         {static_cast<QWidget*>(ComboBoxPageheader),
          static_cast<QWidget*>(ComboBoxPageheaderCompList), static_cast<QWidget*>(EditLibrary)})
        if (auto* C = qobject_cast<QComboBox*>(W))
            C->setToolTip(C->currentText());
        else
            W->setToolTip(static_cast<QLineEdit*>(W)->text());
    UpdateMaskHint();
}

void TLibDocForm::UpdateMaskHint()
{
    // False while the library page lies on top of the stack. The test ignores whether the window
    // itself is shown.
    if (!CmbSymbolPathMask->isVisibleTo(this))
        return;
    try {
        // SymbolDir would make a connection when there is none, so without a facade the hint does
        // with an empty folder.
        String Hint = NormaliseSymbolMask(CmbSymbolPathMask->currentText(),
                                          GlobalKvn() ? SymbolDir() : String(), KvnDefs());
        // The parts of a mask are separated by a bar; the hint shows one to a line.
        Hint.replace(u'|', u'\n');
        CmbSymbolPathMask->setToolTip(Hint);
    } catch (const std::exception&) {
        // A mask that cannot be resolved is shown as typed.
        CmbSymbolPathMask->setToolTip(CmbSymbolPathMask->currentText());
    }
}

void TLibDocForm::UpdateProjectTitleHint()
{
    String Name, Title;
    try {
        // GlobalKvn instead of Kvn: a tool tip must not open a connection. Without one, name and
        // title stay empty.
        if (TKvn* K = GlobalKvn()) {
            Name = K->GetProjectName();
            // Guarded on its own, so that a failing title does not cost the name already read.
            try {
                Title = K->GetProjectTitle();
            } catch (const std::exception&) {
                Title.clear();
            }
        }
    } catch (const std::exception&) {
        Name.clear();
    }
    EditProjectTitle->setToolTip(Tool(9034) + QStringLiteral(" \"") +
                                 ExpandTitleCodes(FConfig, Name, Title) + u'"');
}

std::optional<QStringList> TLibDocForm::CollectSymbolFilesFromForm(bool ACounting)
{
    // The tidied mask goes back into the control, so the user sees the text that is really
    // searched for. This also happens when just counting.
    if (ChkUseSymbolPathMask->isChecked() && !CmbSymbolPathMask->currentText().isEmpty())
        CmbSymbolPathMask->setEditText(NormaliseMaskText(CmbSymbolPathMask->currentText()));
    // When counting, AMake is false, and the choices for diagram pages and page headers then play
    // no part.
    if (BtnDocOfProject->isChecked())
        return CollectProjectSymbolFiles(
            Kvn(), CmbSymbolPathMask->currentText(), ChkUseSymbolPathMask->isChecked(),
            ChkOnlyDiaPages->isChecked(), ChkIncludePageHeaders->isChecked(), !ACounting);
    TLibrarySearch Search;
    Search.LastModifiedOnly = ChkLastModified->isChecked();
    Search.Date = DateLastModified->date();
    Search.Counting = ACounting;
    return CollectLibrarySymbolFiles(EditLibrary->text(), Search, SymbolDir(), KvnDefs());
}

void TLibDocForm::BtnOkClick()
{
    // Checks the ranges first, so that ReadConfig below finds numbers it can convert.
    if (!ValidateEditFields(this))
        return;
    // Possible after PopupListRemoveHeaderClick, or when no page headers are known.
    if (CheckBoxMakeList->isChecked() && ComboBoxPageheaderCompList->currentIndex() < 0) {
        Box(Tool(9024), TToolDialogType::Warning);
        return;
    }
    try {
        // Lives inside the try block, so the normal cursor is back before the box in the handler
        // opens.
        TWaitCursor Wait;
        FUIC.ReadConfig();
        // Saved before anything is collected, so the entries are kept even when no symbol is found
        // or the run fails.
        FUIC.SaveConfig(false, nullptr);
    } catch (const std::exception&) {
        Box(Tool(5000), TToolDialogType::Warning);
        return;
    }
    std::optional<QStringList> Files;
    try {
        FUIC.ReadConfig();
        TWaitCursor Wait;
        Files = CollectSymbolFilesFromForm(false);
    } catch (const std::exception& E) {
        Box(String::fromUtf8(E.what()), TToolDialogType::Error);
        return;
    }
    QCoreApplication::processEvents();
    // No list and an empty list are treated alike. For a library the missing folders are named if
    // there are any, since they explain the empty result better than the general text.
    if (!Files || Files->isEmpty()) {
        const QStringList Missing =
            BtnDocOfProject->isChecked()
                ? QStringList()
                : MissingLibraryFolders(EditLibrary->text(), SymbolDir(), KvnDefs());
        if (!Missing.isEmpty())
            Box(Format(Tool(65120), {Missing.join(QStringLiteral(", "))}), TToolDialogType::Error);
        else
            Box(Tool(BtnDocOfProject->isChecked() ? 9010 : 9012), TToolDialogType::Warning);
        return;
    }
    StatusBar->showMessage(Tool(9013) + String::number(Files->size()) + u' ' + Tool(9019) + u' ' +
                           Tool(9014) + QStringLiteral("..."));
    // Makes way for the progress window of the run. Hiding emits no finished signal, so the
    // caller's loop goes on waiting.
    hide();
    // Without a Run hook the outcome is rcError, with its box below.
    const int Result = FHooks.Run ? FHooks.Run(*Files, FConfig) : int(rcError);
    if (Result == rcOk) {
        accept();
        QCoreApplication::processEvents();
        return;
    }
    // A result other than rcOk brings the window back for another try, but just rcError gets a
    // box.
    if (Result == rcError)
        Box(Tool(5001), TToolDialogType::Error);
    show();
    UpdateStatusbar();
    QCoreApplication::processEvents();
}

void TLibDocForm::BtnLibraryBrowseClick()
{
    String Start = FolderPart(EditLibrary->text());
    // A relative library path is taken from the symbol folder, not from the current folder.
    if (!Start.isEmpty() && QDir::isRelativePath(Start))
        Start = QDir(SymbolDir()).filePath(Start);
    // An empty or vanished folder gives the dialog an empty start path.
    if (!QFileInfo(Start).isDir())
        Start.clear();
    if (!FHooks.PickFolder)
        return;
    String Chosen = FHooks.PickFolder(Tool(4010), Start);
    if (Chosen.isEmpty())
        return;
    // FolderPart cuts at the last separator. With the slash, "lib/a/" leads back to "lib/a" at the
    // next browse; without it the start would be "lib".
    if (!Chosen.endsWith(u'/') && !Chosen.endsWith(u'\\'))
        Chosen += u'/';
    EditLibrary->setText(Chosen);
    // Called explicitly, since setText does not emit the textEdited signal that clears the old
    // count.
    UpdateStatusbar();
    UpdateHints();
}

void TLibDocForm::BtnBrowseSymbolPathMaskClick()
{
    String Start = FolderPart(CmbSymbolPathMask->currentText());
    if (!QFileInfo(Start).isDir())
        Start.clear();
    if (!FHooks.PickFolder)
        return;
    // Read before the dialog takes the focus. It tells MergeMaskText where in a mask of several
    // parts the choice belongs.
    const int Caret = CmbSymbolPathMask->lineEdit()->cursorPosition();
    const String Chosen = FHooks.PickFolder(Tool(4010), Start);
    if (Chosen.isEmpty())
        return;
    // The folder is turned into a mask for everything in it before it is merged.
    CmbSymbolPathMask->setEditText(MergeMaskText(CmbSymbolPathMask->currentText(), Caret,
                                                 JoinPath(Chosen, QStringLiteral("*"))));
    UpdateStatusbar();
    UpdateHints();
}

String TLibDocForm::PickHeader(const String& AFolder)
{
    String Folder = AFolder;
    // Last resort of the start folders: the callers pass an empty one when their combo box shows
    // no path.
    if (Folder.isEmpty())
        Folder = SymbolDir();
    // Remembered so that the user returns to the same tab after the window was hidden.
    const int Tab = TabbedNotebook->currentIndex();
    String Chosen;
    hide();
    // Shared by the normal and the failing way out, because a window left hidden could not be
    // reached any more.
    const auto Restore = [&] {
        show();
        raise();
        activateWindow();
        TabbedNotebook->setCurrentIndex(Tab);
        QCoreApplication::processEvents();
    };
    try {
        Chosen = FHooks.PickSymbol ? FHooks.PickSymbol(Folder) : String();
    } catch (...) {
        // The exception goes on to the caller, but not before the window is visible again.
        Restore();
        throw;
    }
    Restore();
    return Chosen;
}

void TLibDocForm::BtnBrowsePageHeaderClick()
{
    const String Chosen = PickHeader(FolderPart(ComboBoxPageheader->currentText()));
    if (Chosen.isEmpty())
        return;
    // Appended without a look for an equal entry, so the last index is certain to be the chosen
    // header.
    ComboBoxPageheader->addItem(Chosen);
    ComboBoxPageheader->setCurrentIndex(ComboBoxPageheader->count() - 1);
    UpdateHints();
}

void TLibDocForm::PopupListAddHeaderClick()
{
    String Folder = FolderPart(ComboBoxPageheaderCompList->currentText());
    // The start folder comes from the list header, else from the page header, else from the symbol
    // folder that PickHeader puts in.
    if (Folder.isEmpty())
        Folder = FolderPart(ComboBoxPageheader->currentText());
    const String Chosen = PickHeader(Folder);
    if (Chosen.isEmpty())
        return;
    ComboBoxPageheaderCompList->addItem(Chosen);
    ComboBoxPageheaderCompList->setCurrentIndex(ComboBoxPageheaderCompList->count() - 1);
    UpdateHints();
}

void TLibDocForm::PopupListRemoveHeaderClick()
{
    const int At = ComboBoxPageheaderCompList->findText(ComboBoxPageheaderCompList->currentText());
    if (At >= 0)
        ComboBoxPageheaderCompList->removeItem(At);
    // Removing an item makes Qt select a neighbour. Clearing the selection forces a deliberate
    // choice: BtnOkClick refuses to go on without one while the list is switched on.
    ComboBoxPageheaderCompList->setCurrentIndex(-1);
}

void TLibDocForm::ShowPageConfig()
{
    TKvn& K = Kvn();
    TStringList Lines;
    // A failed read ends quietly; a section read but empty gets its own message below.
    if (!K.ApplicationDataReadSection(K.GetCurrentPageIndex(), FUIC.GetInifileSectionName(), Lines))
        return;
    if (Lines.Count() == 0) {
        Box(QStringLiteral("No saved Config page"), TToolDialogType::Information);
        return;
    }
    // Shown in the list window: nothing is written into the current folder.
    QStringList Text;
    for (int I = 0; I < Lines.Count(); ++I)
        Text << Lines.Strings(I);
    ShowListWindowModal(FUIC.GetInifileSectionName(), Text, lwSave | lwPrint);
}

void TLibDocForm::MaskComboLeft()
{
    const QStringList Items =
        AddRecentMask(ComboItems(CmbSymbolPathMask), CmbSymbolPathMask->currentText());
    // Refilled just when the list differs, as SetComboItems rebuilds the items and sets the edit
    // text again.
    if (Items != ComboItems(CmbSymbolPathMask))
        SetComboItems(CmbSymbolPathMask, Items);
    UpdateStatusbar();
}

void TLibDocForm::FillMaskListFromProject()
{
    // Done once for the window. Items the user clears later are not collected again.
    if (FCmbSymbolPathListUpdated)
        return;
    TWaitCursor Wait;
    try {
        // With AMake false and no mask this is the program's ready list of file names, and the two
        // page choices have no effect on it.
        const std::optional<QStringList> Files = CollectProjectSymbolFiles(
            Kvn(), QStringLiteral("*"), false, ChkOnlyDiaPages->isChecked(),
            ChkIncludePageHeaders->isChecked(), false);
        QStringList Items = ComboItems(CmbSymbolPathMask);
        for (const String& F : Files.value_or(QStringList())) {
            if (F.trimmed().isEmpty())
                continue;
            // Each file becomes a mask for its folder, so files sharing a folder give one entry.
            // Entries already in the list are kept and not doubled.
            const String Entry = JoinPath(FolderPart(F), QStringLiteral("*"));
            if (!Items.contains(Entry))
                Items << Entry;
        }
        SetComboItems(CmbSymbolPathMask, Items);
    } catch (const std::exception&) {
        // Without a project the list keeps what it had.
    }
    // Set after a failure too, so that a missing project is not asked for at each opening of the
    // list.
    FCmbSymbolPathListUpdated = true;
}

void TLibDocForm::InsertDatafieldCode(int AItem)
{
    // Read first, because setText below puts the caret at the end of the line; it is placed again
    // as the last step.
    int Caret = EditProjectTitle->cursorPosition();
    const String Text = symboldoc::InsertDatafieldCode(EditProjectTitle->text(), Caret, AItem);
    EditProjectTitle->setFocus();
    EditProjectTitle->setText(Text);
    EditProjectTitle->setCursorPosition(Caret);
}

int TLibDocForm::CaretForDrop(int AX) const
{
    // An empty title has one place for the caret.
    if (EditProjectTitle->text().isEmpty())
        return 0;
    // The middle of the edit's height is used, so just the horizontal position of the mouse
    // decides.
    return EditProjectTitle->cursorPositionAt(QPoint(AX, EditProjectTitle->height() / 2));
}

void TLibDocForm::mousePressEvent(QMouseEvent* AEvent)
{
    const Qt::KeyboardModifiers Need = Qt::AltModifier | Qt::ControlModifier;
    // Both keys are required, and further ones such as Shift do no harm. Other clicks go to the
    // dialog as usual.
    if (AEvent->button() == Qt::RightButton && (AEvent->modifiers() & Need) == Need) {
        PopupMenuTest->popup(AEvent->globalPosition().toPoint());
        return;
    }
    QDialog::mousePressEvent(AEvent);
}

// Returning true ends the handling of an event here. Returning false or going on to the base class
// leaves it to the widget, which the focus branches do on purpose so that the widgets still see
// their focus changes.
bool TLibDocForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == EditProjectTitle) {
        if (AEvent->type() == QEvent::DragEnter || AEvent->type() == QEvent::DragMove) {
            auto* Drag = static_cast<QDragMoveEvent*>(AEvent);
            // Drags from anything but a list widget, such as text from another window, keep the
            // line edit's normal behaviour.
            if (!qobject_cast<QListWidget*>(Drag->source()))
                return false;
            EditProjectTitle->setFocus();
            // The caret follows the mouse and so shows where the code would be inserted.
            EditProjectTitle->setCursorPosition(CaretForDrop(Drag->position().toPoint().x()));
            Drag->acceptProposedAction();
            return true;
        }
        if (AEvent->type() == QEvent::Drop) {
            auto* Drop = static_cast<QDropEvent*>(AEvent);
            if (!qobject_cast<QListWidget*>(Drop->source()))
                return false;
            // Placed before the insertion, which takes the caret as its position.
            EditProjectTitle->setCursorPosition(CaretForDrop(Drop->position().toPoint().x()));
            InsertDatafieldCode(ChosenDatafield);
            Drop->acceptProposedAction();
            return true;
        }
    } else if (AWatched == ListBoxDatafield) {
        // Space does the same as a double click on the entry.
        if (AEvent->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Space) {
            InsertDatafieldCode(ListBoxDatafield->currentRow());
            ListBoxDatafield->clearSelection();
            EditProjectTitle->deselect();
            return true;
        }
        // Gaining the focus makes the first row current, so that Space has an entry to insert.
        if (AEvent->type() == QEvent::FocusIn && ListBoxDatafield->count() > 0)
            ListBoxDatafield->setCurrentRow(0);
        else if (AEvent->type() == QEvent::FocusOut)
            ListBoxDatafield->clearSelection();
    } else if (AWatched == CmbSymbolPathMask || AWatched == CmbSymbolPathMask->lineEdit()) {
        if (AEvent->type() == QEvent::KeyPress) {
            const auto* Key = static_cast<QKeyEvent*>(AEvent);
            // Ctrl+Delete empties the drop-down list; SetComboItems keeps the text in the edit.
            if (Key->key() == Qt::Key_Delete && (Key->modifiers() & Qt::ControlModifier)) {
                SetComboItems(CmbSymbolPathMask, {});
                return true;
            }
        } else if (AEvent->type() == QEvent::FocusOut &&
                   !CmbSymbolPathMask->isAncestorOf(QApplication::focusWidget()) &&
                   QApplication::focusWidget() != CmbSymbolPathMask) {
            // Reached when the focus has left the combo box altogether. Moving between the box and
            // its line edit does not count, or the list and the count would be renewed needlessly.
            MaskComboLeft();
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

namespace {

// Both page walks compare their symbol types with these two kinds and leave such symbols out.
constexpr int SymbolKindMeasure = 30;
constexpr int SymbolKindBranch = 32;

// The objects a run of calls answers, each call's result; a failed call raises.
std::vector<kvn::bus::TKvnBusObject> Objects(TKvn& AKvn, const std::vector<TPhaseCall>& ACalls)
{
    const std::vector<TPhaseAnswer> A = RunPhase(AKvn, ACalls, int(ACalls.size()));
    Check(A);
    std::vector<kvn::bus::TKvnBusObject> Result;
    // Answer K belongs to call K. A missing value gives a nil object and not a shorter list, so
    // callers can go on matching by index.
    for (const TPhaseAnswer& Answer : A)
        Result.push_back(Answer.Out.value(0).value<kvn::bus::TKvnBusObject>());
    return Result;
}

// One call of AMember on each object, all in one run.
std::vector<TPhaseCall> EachObject(const std::vector<kvn::bus::TKvnBusObject>& AObjects,
                                   const char* AMember, const char* AInterface)
{
    std::vector<TPhaseCall> Calls;
    // Keeps the order of the objects, which is how callers assign the answers. An empty list gives
    // no calls.
    for (const kvn::bus::TKvnBusObject& O : AObjects)
        Calls.push_back({AMember, {}, O, AInterface});
    return Calls;
}

// The active project's pages collection over the bus; none in process or without a project.
kvn::bus::TKvnBusObject BusPages(TKvn& AKvn)
{
    const kvn::bus::IKvnApplicationProxy* App = AKvn.ApplicationBus();
    const kvn::bus::TKvnBusObject Document =
        App ? App->Get_ActiveDocument() : kvn::bus::TKvnBusObject();
    // Nil both without a bus connection and without an active document; callers then take another
    // way.
    if (Document.IsNil())
        return {};
    return kvn::bus::IKvnDrawingProxy(kvn::bus::IKvnDocumentProxy(Document).Get_Drawing())
        .Get_Pages();
}

// The items of each remote collection through its paging: the counts in one run, then every
// page of items in another, however many collections.
std::vector<std::vector<kvn::bus::TKvnBusObject>>
CollectionItems(TKvn& AKvn, const std::vector<kvn::bus::TKvnBusObject>& ACollections)
{
    std::vector<TPhaseAnswer> A =
        RunPhase(AKvn, EachObject(ACollections, "Count", "Collection"), int(ACollections.size()));
    Check(A);
    std::vector<TPhaseCall> Calls;
    // Entry K names the collection that call K belongs to. A collection may need several Range
    // calls or, when empty, none, so the index of the call does not tell.
    std::vector<size_t> Owner;
    // Were the limit 100, a collection of 250 items would get three calls, starting at 0, 100 and
    // 200. The last one asks beyond the end and yields the remaining 50.
    for (size_t K = 0; K < ACollections.size(); ++K)
        for (int32_t Start = 0, N = Number(A[K], 0); Start < N;
             Start += kvn::bus::CollectionRangeLimit) {
            Calls.push_back(
                {"Range", {Start, kvn::bus::CollectionRangeLimit}, ACollections[K], "Collection"});
            Owner.push_back(K);
        }
    A = RunPhase(AKvn, Calls, int(Calls.size()));
    Check(A);
    // Sized by collection and not by call, so an empty collection has an empty entry and the
    // indexes match ACollections. The items keep their order, as the calls were queued by rising
    // start.
    std::vector<std::vector<kvn::bus::TKvnBusObject>> Items(ACollections.size());
    for (size_t K = 0; K < A.size(); ++K)
        for (const QVariant& Item : A[K].Out.value(0).toList())
            Items[Owner[K]].push_back(Item.value<kvn::bus::TKvnBusObject>());
    return Items;
}

// The library file names of both page headers of each page over the bus, one run a step.
QStringList PageHeaderFilesOverBus(TKvn& AKvn, const std::vector<kvn::bus::TKvnBusObject>& APages)
{
    QStringList Names;
    std::vector<TPhaseAnswer> A =
        RunPhase(AKvn, EachObject(APages, "Get_PageHeaderCount", "IKvnPage2"), int(APages.size()));
    Check(A);
    std::vector<TPhaseCall> Calls;
    // The number of headers differs by page, so it is asked for first. From here on the headers
    // form one flat list, since just their names are needed.
    for (size_t K = 0; K < APages.size(); ++K)
        for (int32_t I = 0, N = Number(A[K], 0); I < N; ++I)
            Calls.push_back({"Get_PageHeaders", {I}, APages[K], "IKvnPage2"});
    std::vector<kvn::bus::TKvnBusObject> Headers;
    // An absent header comes back nil and is dropped, because the next run calls a member on each
    // object left.
    for (const kvn::bus::TKvnBusObject& H : Objects(AKvn, Calls))
        if (!H.IsNil())
            Headers.push_back(H);
    const std::vector<kvn::bus::TKvnBusObject> Types =
        Objects(AKvn, EachObject(Headers, "Get_LibType", "IKvnSymbol"));
    A = RunPhase(AKvn, EachObject(Types, "Get_Name", "IKvnLibType"), int(Types.size()));
    Check(A);
    for (const TPhaseAnswer& N : A)
        Names << Text(N, 0);
    return Names;
}

// The walk over the bus through the collections' paging: the pages, their kind, their symbols'
// kinds and library types, each step one pipelined run for the whole project.
QStringList WalkDiagramPagesOverBus(TKvn& AKvn, const kvn::bus::TKvnBusObject& APages,
                                    bool AIncludeHeaders)
{
    // One collection goes in, so exactly one list comes out and front() is valid even for a
    // project without pages.
    const std::vector<kvn::bus::TKvnBusObject> Pages = CollectionItems(AKvn, {APages}).front();
    std::vector<TPhaseCall> Calls = EachObject(Pages, "Get_PageType", "IKvnPage");
    // The page functions are queued behind all page types. With 3 pages, answers 0 to 2 are types
    // and 3 to 5 functions, so the function of page K is at Pages.size() + K.
    for (const TPhaseCall& C : EachObject(Pages, "Get_PageFunction", "IKvnPage"))
        Calls.push_back(C);
    std::vector<TPhaseAnswer> A = RunPhase(AKvn, Calls, int(Calls.size()));
    Check(A);
    std::vector<kvn::bus::TKvnBusObject> Kept;
    for (size_t K = 0; K < Pages.size(); ++K)
        if (Number(A[K], 0) == 0 && Number(A[Pages.size() + K], 0) == 0)
            Kept.push_back(Pages[K]);
    std::vector<kvn::bus::TKvnBusObject> Symbols;
    // The symbols of all kept pages are joined into one list; which page they came from is not
    // needed for the file names.
    for (const std::vector<kvn::bus::TKvnBusObject>& OnPage :
         CollectionItems(AKvn, Objects(AKvn, EachObject(Kept, "Get_Symbols", "IKvnPage"))))
        Symbols.insert(Symbols.end(), OnPage.begin(), OnPage.end());
    Calls = EachObject(Symbols, "Get_SymbolType1", "IKvnSymbol");
    A = RunPhase(AKvn, Calls, int(Calls.size()));
    Check(A);
    std::vector<kvn::bus::TKvnBusObject> Documented;
    // Filtering before the next two runs saves asking measures and branches for a library type and
    // name.
    for (size_t K = 0; K < Symbols.size(); ++K)
        if (const int Kind = Number(A[K], 0); Kind != SymbolKindMeasure && Kind != SymbolKindBranch)
            Documented.push_back(Symbols[K]);
    const std::vector<kvn::bus::TKvnBusObject> Types =
        Objects(AKvn, EachObject(Documented, "Get_LibType", "IKvnSymbol"));
    A = RunPhase(AKvn, EachObject(Types, "Get_Name", "IKvnLibType"), int(Types.size()));
    Check(A);
    QStringList Names;
    for (const TPhaseAnswer& N : A)
        Names << Text(N, 0);
    // Headers are taken from the kept pages alone and follow the symbols. Names occurring more
    // than once stay in the list here.
    if (AIncludeHeaders)
        Names << PageHeaderFilesOverBus(AKvn, Kept);
    return Names;
}

// The library file names of both page headers of each page (absent ones skipped), through the
// object model: over the bus each step is one pipelined run for all pages.
QStringList PageHeaderFiles(TKvn& AKvn, const std::vector<int>& APages)
{
    QStringList Names;
    // With a drawing in reach the object model is called directly, one object after the other. The
    // bus way below batches its calls instead.
    if (const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = AKvn.ActiveDrawing()) {
        const kvn::safe::IKvnPages Pages(kvn::safe::IKvnDrawing(Drawing).Get_Pages());
        for (const int P : APages) {
            const kvn::safe::IKvnPage2 Page(Pages.Get_Item(P).Query<kvn::IKvnPage2>());
            for (int32_t I = 0, N = Page.Get_PageHeaderCount(); I < N; ++I)
                if (const kvn::KvnPtr<kvn::IKvnSymbol> Header = Page.Get_PageHeaders(I))
                    Names << kvn::safe::IKvnLibType(kvn::safe::IKvnSymbol(Header).Get_LibType())
                                 .Get_Name();
        }
        // Ends here even with no header found; the bus is not tried as a second way.
        return Names;
    }
    const kvn::bus::TKvnBusObject Pages = BusPages(AKvn);
    // With no pages to be had over the bus the list stays empty instead of raising.
    if (Pages.IsNil() || APages.empty())
        return Names;
    std::vector<TPhaseCall> Calls;
    for (const int P : APages)
        Calls.push_back({"Get_Item", {P}, Pages, "IKvnPages"});
    // The pages are fetched by index in one run and then share the steps of the walk over the bus.
    return PageHeaderFilesOverBus(AKvn, Objects(AKvn, Calls));
}

// The file names of the pages' symbols (but measures and branches) and, with AIncludeHeaders,
// of their headers: a few pipelined runs, never one wait per symbol. Without the page filter
// the program's own list names the same files (it leaves out measures, branches and headers).
QStringList WalkProjectPages(TKvn& AKvn, bool AOnlyDiagramPages, bool AIncludeHeaders)
{
    QStringList Names;
    std::vector<int> Kept;
    if (!AOnlyDiagramPages) {
        std::unique_ptr<TStringList> List;
        AKvn.GetSymbolFileNames(List);
        for (int I = 0; List && I < List->Count(); ++I)
            Names << List->Strings(I);
        if (AIncludeHeaders) {
            // Without the page filter the headers of all pages count, so the indexes of all pages
            // are listed.
            for (int P = 0, N = AKvn.GetPageCount(); P < N; ++P)
                Kept.push_back(P);
            Names << PageHeaderFiles(AKvn, Kept);
        }
        return Names;
    }
    // Diagram pages are those of type and function 0.
    if (const kvn::bus::TKvnBusObject Pages = BusPages(AKvn); !Pages.IsNil())
        return WalkDiagramPagesOverBus(AKvn, Pages, AIncludeHeaders);
    // Reached when the bus gives no pages. From here the facade's own calls are used, with pages
    // and symbols addressed by index or handle.
    const int PageCount = AKvn.GetPageCount();
    const std::vector<QVariantList> Parms = AKvn.BulkCalls(
        PageCount, [](int) { return "GetPageParms"; }, [](int K) { return QVariantList{K}; });
    // Values 1 and 2 of the answer are the page's type and function; both must be 0. A missing
    // value converts to 0 and passes.
    for (int P = 0; P < PageCount; ++P)
        if (Parms[size_t(P)].value(1).toInt() == 0 && Parms[size_t(P)].value(2).toInt() == 0)
            Kept.push_back(P);
    // One count for each entry of Kept, in the same order, so both lists can be read with one
    // index.
    const std::vector<int32_t> Counts = [&] {
        const std::vector<QVariantList> A = AKvn.BulkCalls(
            int(Kept.size()), [](int) { return "GetSymbolCount"; },
            [&](int K) { return QVariantList{Kept[size_t(K)]}; });
        std::vector<int32_t> C;
        for (const QVariantList& V : A)
            C.push_back(V.value(0).toInt());
        return C;
    }();
    // Handle first holds the symbol's index on its page. The rounds below send that index to
    // GetSymbolHandle and overwrite it with the handle received.
    std::vector<TKvnSymbolRef> Symbols;
    for (size_t P = 0; P < Kept.size(); ++P)
        for (int K = 0; K < Counts[P]; ++K)
            Symbols.push_back({Kept[P], K});
    // Each round sends the handles of one chunk with the types and file names of the chunk
    // before, whose handles are known by then: a round costs one wait.
    constexpr size_t Chunk = PhaseWindow;
    // Kind and File read Handle at the moment they are called, so they may be used for a symbol
    // only after the round that fetched its handle.
    const auto Kind = [&](size_t AAt) {
        const TKvnSymbolRef R = Symbols[AAt];
        return TPhaseCall{"GetSymbolType", {R.Page, R.Handle}};
    };
    const auto File = [&](size_t AAt) {
        const TKvnSymbolRef R = Symbols[AAt];
        return TPhaseCall{"GetSymbolFileName", {R.Page, R.Handle}};
    };
    // Runs one chunk past the end, because the last handles still need their types and names. With
    // 6 symbols and a chunk of 4, round one asks for handles 0 to 3, round two for handles 4 and 5
    // with the types and names of 0 to 3, and round three for the types and names of 4 and 5.
    for (size_t Start = 0; Start < Symbols.size() + Chunk; Start += Chunk) {
        std::vector<TPhaseCall> Calls;
        const size_t End = std::min(Symbols.size(), Start + Chunk);
        for (size_t K = Start; K < End; ++K) {
            const TKvnSymbolRef R = Symbols[K];
            Calls.push_back({"GetSymbolHandle", {R.Page, R.Handle}});
        }
        // The first round has no chunk before it. Starting at Symbols.size() leaves its second
        // loop empty.
        const size_t Before = Start >= Chunk ? Start - Chunk : Symbols.size();
        const size_t BeforeEnd = std::min(Symbols.size(), Before + Chunk);
        for (size_t K = Before; K < BeforeEnd; ++K) {
            Calls.push_back(Kind(K));
            Calls.push_back(File(K));
        }
        // Happens when the kept pages hold no symbols at all.
        if (Calls.empty())
            break;
        const std::vector<TPhaseAnswer> A = RunPhase(AKvn, Calls, int(Calls.size()));
        Check(A);
        // Walks the answers in the order the calls were queued: the handles of this chunk, then
        // type and name in turn for the chunk before. The loops must mirror those above.
        size_t At = 0;
        for (size_t K = Start; K < End; ++K)
            Symbols[K].Handle = Number(A[At++], 0);
        for (size_t K = Before; K < BeforeEnd; ++K) {
            const int Type = Number(A[At++], 0);
            // Read for symbols left out below as well, since At has to move past the name to stay
            // in step.
            const String Name = Text(A[At++], 0);
            if (Type != SymbolKindMeasure && Type != SymbolKindBranch)
                Names << Name;
        }
    }
    if (AIncludeHeaders)
        Names << PageHeaderFiles(AKvn, Kept);
    return Names;
}

} // namespace

std::optional<QStringList> CollectProjectSymbolFiles(TKvn& AKvn, const String& AMask, bool AUseMask,
                                                     bool AOnlyDiagramPages, bool AIncludeHeaders,
                                                     bool AMake)
{
    // Without a project this raises a tool failure, which ReportError shows as a warning.
    // UpdateStatusbar turns it into an unknown count, and the mask list ignores it.
    if (AKvn.GetActiveProject() <= 0)
        throw ETools(Tool(5022));
    QStringList List;
    if (AMake) {
        List = WalkProjectPages(AKvn, AOnlyDiagramPages, AIncludeHeaders);
    } else {
        // The count takes the program's ready list: one call.
        std::unique_ptr<TStringList> Names;
        AKvn.GetSymbolFileNames(Names);
        // The list may still be null after the call; that counts as no symbols.
        for (int I = 0; Names && I < Names->Count(); ++I)
            List << Names->Strings(I);
    }
    // Both ways end in the same filter, so the mask applies to a count as it does to a run. The
    // two page choices do not act here but earlier, in the walk.
    return FilterProjectSymbolFiles(List, AMask, AUseMask,
                                    AKvn.GetProgramEnv(QStringLiteral("SymbolDir")), KvnDefs());
}

} // namespace symboldoc
