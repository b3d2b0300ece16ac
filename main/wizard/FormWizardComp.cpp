/*
 * Runs the component wizard dialog: it builds the pages, loads and saves unfinished work, and
 * leads one component record from the article page to the database. FComponent holds the record
 * being worked on, and the page handlers copy texts and grid cells into and out of it. A page
 * change is made in two steps: SetStates notes the help, step label and page, then ShowState
 * applies them. FDB supplies the table's field names and must be created before any page is built,
 * because captions and visible controls depend on it. The constructor builds the form, while the
 * checks of the database and the reloading of saved work wait for the first show event.
 */
#include "wizard/FormWizardComp.h"

#include "database/library/client/KvnDBDlg.h"
#include "dialogs/SymbolWizard.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "library/Alias.h"
#include "library/gui/CachingDirsDialog.h"
#include "library/gui/PreviewItems.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "uikit/ClassicColors.h"
#include "wizard/WizardDatabase.h"
#include "wizard/WizardPageParts.h"
#include "wizard/WizardSymbolMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using wizardparts::Text;

namespace {

// The position of a name is the index its page gets in PageControl, and the SP constants are used
// as that index. Inserting or moving a name without changing the constants would make the builders
// fill, and ShowState show, the wrong page.
const char* const PageNames[WizardPageCount] = {
    "TabSheetStartSelect", "TabSheetStart",     "TabSheetEditMultiple", "TabSheetExcel",
    "TabSheetSymbolBuild", "TabSheetJumper",    "TabSheetCable",        "TabSheetWire",
    "TabSheetWireTray",    "TabSheetMec",       "TabSheetOtherSymbols", "TabSheetSLD",
    "TabSheetTSR",         "TabSheetFieldView", "TabSheetFinish"};

// One label for each of the six steps. The captions are the consecutive texts 4145 to 4150, so the
// order here is also the order of those texts.
const char* const StepLabelNames[6] = {"LabelFirst",  "LabelSecond", "LabelThird",
                                       "LabelFourth", "LabelFifth",  "LabelSixth"};

using wizardparts::Button;
using wizardparts::Label;
using wizardparts::Named;

// The entry of a type box whose caption names the type; -1 for none.
int TypeIndex(const QComboBox* ABox, TSymbolType AType)
{
    // The caption is turned back into a type instead of trusting the position, so the box may be
    // filled in another order. The first match wins. A caption that names no type reads as st_None
    // and therefore matches a search for st_None.
    for (int i = 0; i < ABox->count(); ++i)
        if (SymbolTypeFromName(ABox->itemText(i), st_None) == AType)
            return i;
    return -1;
}

// A field-view value box that fills its list from the table when it first drops down.
class TFieldCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Set by BuildFieldView for each box; an empty function is allowed and then the box opens like
    // a plain one.
    std::function<void()> OnPopup;
    void showPopup() override
    {
        // The handler has to run before the base class opens the list, otherwise the entries it
        // adds would not be there when the list is laid out.
        if (OnPopup)
            OnPopup();
        QComboBox::showPopup();
    }
};

using wizardparts::PreviewSize;
using wizardparts::RoyalBlue;

} // namespace

// Creates the whole form without reading any component. The order matters: database object, then
// the flags that depend on it, then the empty pages, and last their contents. Loading the saved
// work is left to showEvent, so a form that is built but never shown changes no saved work.
TFormWizardComp::TFormWizardComp(QWidget* AOwner, TDrawing* ADrawing, TDocWindow* AWindow)
    : QDialog(AOwner), FDrawing(ADrawing), FDocWindow(AWindow)
{
    setObjectName(QStringLiteral("FormWizardComp"));
    setModal(true);
    // Everything below reads FDB: the window title, the captions with field names in brackets and
    // the test for component kinds. It must therefore come first.
    FDB.CreateDBObject();
    // Component kinds are in use only if the table has a field for them, seen by a length above 0.
    // When this is false the kind stays cwc_Normal and the kind box on the article page is hidden.
    FComponent.FCWCodeActive = FDB.DataFieldCWCodeLength > 0;
    FComponent.SetCWCode(cwc_Normal);
    WizardState().LengthsInInch = false;
    // The size and the help switch come from the same ini file as the saved work. They are read
    // here because the form needs them before it is shown.
    FFlags = TMyComponent::LoadFormSetup(WorkFile());
    resize(FFlags.FormWidth, FFlags.FormHeight);
    setWindowTitle(Text(4159) + QStringLiteral("  //  ") +
                   WizardFormat(4198, {FDB.DBFileName + FDB.DBFileExt, FDB.DBTableName}));

    auto* root = new QVBoxLayout(this);
    PanelSteps = Named(new QWidget(this), "PanelSteps");
    PanelSteps->setMinimumHeight(24);
    // Step i takes text 4145 + i: the first label reads "1. " with text 4145, the sixth "6. " with
    // text 4150. ArrangeControls builds the same caption again when it fits the labels, so both
    // places must change together.
    for (int i = 0; i < 6; ++i) {
        QLabel* l = Label(PanelSteps, StepLabelNames[i],
                          QStringLiteral("%1. ").arg(i + 1) + Text(4145 + i));
        l->setToolTip(Text(4200));
        // A QLabel has no clicked signal, so the mouse release is caught in eventFilter, where it
        // switches the help panel on or off.
        l->installEventFilter(this);
        FStepLabels.push_back(l);
    }
    root->addWidget(PanelSteps);
    auto* body = new QHBoxLayout;
    PageControl = Named(new QStackedWidget(this), "PageControl");
    body->addWidget(PageControl, 3);
    PanelHelp = Named(new QWidget(this), "PanelHelp");
    auto* helpLayout = new QVBoxLayout(PanelHelp);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    MemoHelp = Named(new QPlainTextEdit(PanelHelp), "MemoHelp");
    MemoHelp->setReadOnly(true);
    helpLayout->addWidget(MemoHelp);
    body->addWidget(PanelHelp, 1);
    root->addLayout(body, 1);

    // All pages are added empty before any is filled. That fixes the indexes, and the builders
    // below can then run in any order and pick their page by its SP constant.
    for (int i = 0; i < WizardPageCount; ++i)
        AddPage(PageNames[i]);
    BuildStartPage(PageControl->widget(SPStart));
    BuildMultiEditPage(PageControl->widget(SPEditMultiple));
    BuildExternalListPage(PageControl->widget(SPExcel));
    BuildArticlePage(PageControl->widget(SPSelectArticle));
    BuildSymbolPage(PageControl->widget(SPMaualBuild));
    BuildFieldViewPage(PageControl->widget(SPFieldView));
    BuildFinishPage(PageControl->widget(SPFinish));
    BuildMecPage(PageControl->widget(SPMec));
    BuildCablePage(PageControl->widget(SPCable));
    BuildJumperPage(PageControl->widget(SPJumperLinks));
    BuildWirePage(PageControl->widget(SPWire));
    BuildWireTrayPage(PageControl->widget(SPWireTray));
    InitWizardLists();
    SetFinishedWith({}, {}, cwc_Normal, {}, {});
    PanelHelp->setVisible(FFlags.HelpIsOn);
    ShowState();
}

TFormWizardComp::~TFormWizardComp() = default;

QWidget* TFormWizardComp::AddPage(const char* AName)
{
    auto* page = Named(new QWidget(PageControl), AName);
    PageControl->addWidget(page);
    return page;
}

// The one file for the form setup and the unfinished work. LoadFormSetup, LoadWork and SaveWork
// all take it from here, so they cannot drift apart.
String TFormWizardComp::WorkFile() const
{
    return QDir(HomeFolder()).filePath(QStringLiteral("WizardComp.ini"));
}

// Collects what NextPage and PreviousPage need to choose a page. It is put together anew for each
// call, so a change of mode or kind made on the present page already counts for the next step.
TPageFlow TFormWizardComp::Flow() const
{
    TPageFlow flow;
    for (int page : {SPStart, SPSelectArticle, SPEditMultiple, SPExcel, SPMaualBuild, SPOther,
                     SPSLD, SPTSR, SPFieldView, SPFinish})
        flow.Built[size_t(page)] = true;
    for (int page : {SPMec, SPJumperLinks, SPCable, SPWire, SPWireTray})
        flow.Built[size_t(page)] = true;
    // The three pages for mechanical, SLD and TSR symbols depend on the table having fields for
    // them. An empty field name or list means that there is nothing to store such a symbol in.
    flow.HasMecs = !FDB.DBMecs.isEmpty();
    flow.HasSLD = !FDB.DataFieldSLDSymbol.isEmpty();
    flow.HasTSR = !FDB.DataFieldTSRMecSymbol.isEmpty();
    flow.Mode = WizardState().CurrentWizardMode;
    flow.KindsInUse = FComponent.FCWCodeActive;
    flow.Kind = FComponent.CWCode();
    return flow;
}

// ---- Pages ------------------------------------------------------------------------------

void TFormWizardComp::BuildStartPage(QWidget* APage)
{
    auto* grid = new QGridLayout(APage);
    FModeLabels.push_back(Label(APage, "LabelStartCompMode", {}));
    ButtonNew = Button(APage, "ButtonNew", 4141);
    ButtonCopyOf = Button(APage, "ButtonCopyOf", 4143);
    ButtonEdit = Button(APage, "ButtonEdit", 4142);
    ButtonContinue = Button(APage, "ButtonContinue", 4144);
    ButtonClose = Button(APage, "ButtonClose", 4178);
    LabelContinue = Label(APage, "LabelContinue", {});
    LabelCopyOfFinished = Label(APage, "LabelCopyOfFinished", {});
    LabelEditFinished = Label(APage, "LabelEditFinished", {});
    grid->addWidget(ButtonNew, 0, 0);
    grid->addWidget(ButtonCopyOf, 1, 0);
    grid->addWidget(LabelCopyOfFinished, 1, 1);
    grid->addWidget(ButtonEdit, 2, 0);
    grid->addWidget(LabelEditFinished, 2, 1);
    grid->addWidget(ButtonContinue, 3, 0);
    grid->addWidget(LabelContinue, 3, 1);
    grid->setRowStretch(4, 1);
    grid->addWidget(ButtonClose, 5, 0);
    grid->setColumnStretch(1, 1);
    connect(ButtonNew, &QPushButton::clicked, this, [this] { StartBuilding(wm_New); });
    connect(ButtonCopyOf, &QPushButton::clicked, this, [this] { StartBuilding(wm_CopyOf); });
    // The Ctrl key is read at the moment of the click. With it held, EditClick opens the editing
    // of several records instead of one.
    connect(ButtonEdit, &QPushButton::clicked, this,
            [this] { EditClick(QApplication::keyboardModifiers() & Qt::ControlModifier); });
    connect(ButtonContinue, &QPushButton::clicked, this, &TFormWizardComp::ContinueClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::close);
}

void TFormWizardComp::BuildArticlePage(QWidget* APage)
{
    auto* grid = new QGridLayout(APage);
    FModeLabels.push_back(Label(APage, "LabelArticleCompMode", {}));
    grid->addWidget(FModeLabels.back(), 0, 0, 1, 4);
    LabelCompArt2 =
        Label(APage, "LabelCompArt2", Text(4179) + QStringLiteral(" (") + FDB.DataFieldArt + u')');
    EditCompArt2 = Named(new QLineEdit(APage), "EditCompArt2");
    ButtonDBSelectEAN2 = Named(new QPushButton(QStringLiteral("..."), APage), "ButtonDBSelectEAN2");
    LabelCompType2 = Label(APage, "LabelCompType2", Text(4182));
    EditCompType2 = Named(new QLineEdit(APage), "EditCompType2");
    ButtonDBSelectType2 =
        Named(new QPushButton(QStringLiteral("..."), APage), "ButtonDBSelectType2");
    LabelCompArt =
        Label(APage, "LabelCompArt", Text(4180) + QStringLiteral(" (") + FDB.DataFieldArt + u')');
    EditCompArt = Named(new QLineEdit(APage), "EditCompArt");
    ButtonDBSelectEAN = Named(new QPushButton(QStringLiteral("..."), APage), "ButtonDBSelectEAN");
    // The field name is added in brackets only when the table has a type field, so the caption
    // never ends in an empty pair of brackets.
    const String typeCaption = FDB.DataFieldType.isEmpty()
                                   ? Text(4182)
                                   : Text(4182) + QStringLiteral(" (") + FDB.DataFieldType + u')';
    LabelCompType = Label(APage, "LabelCompType", typeCaption);
    LabelCompType2->setText(typeCaption);
    EditCompType = Named(new QLineEdit(APage), "EditCompType");
    ButtonDBSelectType = Named(new QPushButton(QStringLiteral("..."), APage), "ButtonDBSelectType");
    // Without a type field in the table a typed type could not be stored, so both type edits are
    // disabled.
    const bool typed = !FDB.DataFieldType.isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(LabelCompType), static_cast<QWidget*>(EditCompType),
                       static_cast<QWidget*>(EditCompType2)})
        w->setEnabled(typed);
    int row = 1;
    // Four rows of label, edit and button, the source article of a copy above the component's own.
    // ShowArticleControls hides the upper two rows outside the copy mode. Each edit reports its
    // changes to EnableArticleNext, including changes made by setText.
    for (auto [label, edit, button] :
         {std::tuple{LabelCompArt2, EditCompArt2, ButtonDBSelectEAN2},
          std::tuple{LabelCompType2, EditCompType2, ButtonDBSelectType2},
          std::tuple{LabelCompArt, EditCompArt, ButtonDBSelectEAN},
          std::tuple{LabelCompType, EditCompType, ButtonDBSelectType}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
        ++row;
        connect(edit, &QLineEdit::textChanged, this, &TFormWizardComp::EnableArticleNext);
    }
    grid->addWidget(Label(APage, "LabelTableCode", Text(4187)), row, 0);
    EditTableCode = Named(new QLineEdit(APage), "EditTableCode");
    EditTableCode->setReadOnly(true);
    ButtonBrowseTableCode =
        Named(new QPushButton(QStringLiteral("..."), APage), "ButtonBrowseTableCode");
    grid->addWidget(EditTableCode, row, 1);
    grid->addWidget(ButtonBrowseTableCode, row++, 2);
    LabelTableCodeText = Label(APage, "LabelTableCodeText", {});
    grid->addWidget(LabelTableCodeText, row++, 0, 1, 3);
    LabelCWCodes = Label(APage, "LabelCWCodes", Text(4496));
    ComboBoxCWCodes = Named(new QComboBox(APage), "ComboBoxCWCodes");
    grid->addWidget(LabelCWCodes, row, 0);
    grid->addWidget(ComboBoxCWCodes, row++, 1);
    LabelCWCodes->setVisible(FComponent.FCWCodeActive);
    ComboBoxCWCodes->setVisible(FComponent.FCWCodeActive);
    grid->setRowStretch(row++, 1);
    auto* prev = Button(APage, "ButtonBackToStart", 4160);
    ButtonGoToBuild = Button(APage, "ButtonGoToBuild", 4161);
    // Starts disabled because the edits are empty. From here on EnableArticleNext decides, and it
    // passes the button's present state on as one of its inputs.
    ButtonGoToBuild->setEnabled(false);
    grid->addWidget(prev, row, 0);
    grid->addWidget(ButtonGoToBuild, row, 2);
    grid->setColumnStretch(1, 1);
    connect(prev, &QPushButton::clicked, this, &TFormWizardComp::ArticlePrevious);
    connect(ButtonGoToBuild, &QPushButton::clicked, this, &TFormWizardComp::ArticleNext);
    // The database lookup shared by the four buttons. AByType searches by the typed type first,
    // and ACopyToMain is set for the source row of a copy. The edits change only if
    // GetdataBasedata reports a choice, so a cancelled lookup leaves the page as it was.
    auto pick = [this](QLineEdit* AArticle, QLineEdit* AType, bool AByType, bool ACopyToMain) {
        // Both texts are kept because an exception may come after one of the edits has been
        // overwritten. The handler then puts both back, so number and type still belong together.
        const String art = AArticle->text(), typ = AType->text();
        try {
            if (AByType)
                kvndbdlg::FindDBTypeEx(typ, true);
            if (kvndbdlg::GetdataBasedata(true)) {
                AArticle->setText(kvndbdlg::GetArticleVal());
                AType->setText(kvndbdlg::GetTypeVal());
                // The table code is taken along only if the table has a link field for it. Its
                // number goes into the edit, and the text for that number is looked up separately.
                if (!FDB.DataFieldLinkTableCode.isEmpty()) {
                    EditTableCode->setText(kvndbdlg::GetDBFieldValue(FDB.DataFieldLinkTableCode));
                    ShowTableCodeText(kvndbdlg::GetDBMenuLinkText(EditTableCode->text()));
                }
                // The kind is taken from the chosen record. The index of the box equals the enum
                // value, and ArticleNext reads the kind back from the box, so setting only
                // FComponent would be undone there.
                if (FComponent.FCWCodeActive) {
                    FComponent.SetCWCode(
                        CWCodeFromText(kvndbdlg::GetDBFieldValue(FDB.DataFieldCWCode)));
                    ComboBoxCWCodes->setCurrentIndex(int(FComponent.CWCode()));
                }
                // For a copy the source's number and type become the starting text of the new
                // ones. The number still has to be changed, because ArticleNext refuses a copy
                // whose number is already in the table.
                if (ACopyToMain) {
                    EditCompArt->setText(AArticle->text());
                    EditCompType->setText(AType->text());
                }
            }
        } catch (const std::exception&) {
            AArticle->setText(art);
            AType->setText(typ);
            ShowWizardMessage(Text(4140) + QStringLiteral("Database error: the lookup failed."),
                              mtError, true);
        }
        EnableArticleNext();
    };
    connect(ButtonDBSelectEAN, &QPushButton::clicked, this,
            [this, pick] { pick(EditCompArt, EditCompType, false, false); });
    connect(ButtonDBSelectType, &QPushButton::clicked, this,
            [this, pick] { pick(EditCompArt, EditCompType, true, false); });
    connect(ButtonDBSelectEAN2, &QPushButton::clicked, this,
            [this, pick] { pick(EditCompArt2, EditCompType2, false, true); });
    connect(ButtonDBSelectType2, &QPushButton::clicked, this,
            [this, pick] { pick(EditCompArt2, EditCompType2, true, true); });
    connect(ButtonBrowseTableCode, &QPushButton::clicked, this, [this] {
        const String old = EditTableCode->text();
        String result;
        try {
            result = kvndbdlg::SelectDBMenuLink(old, true);
        } catch (const std::exception&) {
            ShowWizardMessage(WizardFormat(4199, {Text(4187)}), mtError, true);
            return;
        }
        // The answer has the form "code=text". "12=Relays" gives the code "12" and the text
        // "Relays". An answer without "=", with nothing after it ("12="), or equal to the old code
        // changes nothing.
        const qsizetype eq = result.indexOf(u'=');
        if (result != old && eq >= 0 && eq < result.size() - 1) {
            EditTableCode->setText(result.left(eq));
            ShowTableCodeText(result.mid(eq + 1));
        }
    });
}

// Builds the page for the component's symbols and their pins. A row of ListViewSymbols stands for
// the entry of FComponent.SymbData with the same index, and every handler here relies on that. The
// edits and boxes below the list write into the entry that CE points to.
void TFormWizardComp::BuildSymbolPage(QWidget* APage)
{
    auto* grid = new QGridLayout(APage);
    FModeLabels.push_back(Label(APage, "LabelSymbolsCompMode", {}));
    grid->addWidget(FModeLabels.back(), 0, 0, 1, 4);
    LabelNameOfComponent = Label(APage, "LabelNameOfComponent", Text(4158));
    EditComponentName = Named(new QLineEdit(APage), "EditComponentName");
    ComboBoxRefHelper = Named(new QComboBox(APage), "ComboBoxRefHelper");
    grid->addWidget(LabelNameOfComponent, 1, 0);
    grid->addWidget(EditComponentName, 1, 1);
    grid->addWidget(ComboBoxRefHelper, 1, 2, 1, 2);
    LabelChoosenSymbols = Label(APage, "LabelChoosenSymbols", Text(4151));
    grid->addWidget(LabelChoosenSymbols, 2, 0, 1, 4);
    ListViewSymbols = Named(new QListWidget(APage), "ListViewSymbols");
    wizardparts::SetUpPreviewList(ListViewSymbols, true);
    grid->addWidget(ListViewSymbols, 3, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    ButtonChooseSymbolFromSymbolMenu = Button(APage, "ButtonChooseSymbolFromSymbolMenu", 4152);
    ButtonKVNTypeReplace = Button(APage, "ButtonKVNTypeReplace", 4192);
    ButtonDeleteKVNSymbol = Button(APage, "ButtonDeleteKVNSymbol", 4186);
    ButtonCopySymbol = Button(APage, "ButtonCopySymbol", 4230);
    ButtonOpenSymbolGenerator = Button(APage, "ButtonOpenSymbolGenerator", 4153);
    // The generator needs the document window the wizard runs from.
    ButtonOpenSymbolGenerator->setVisible(FDocWindow != nullptr);
    CheckBoxKVNTYPELockUpMode =
        Named(new QCheckBox(Text(4341), APage), "CheckBoxKVNTYPELockUpMode");
    // On by default. The setting counts only while the box is enabled, which ShowState allows when
    // the component has a table code.
    CheckBoxKVNTYPELockUpMode->setChecked(true);
    for (QWidget* w :
         {static_cast<QWidget*>(ButtonChooseSymbolFromSymbolMenu),
          static_cast<QWidget*>(ButtonKVNTypeReplace), static_cast<QWidget*>(ButtonDeleteKVNSymbol),
          static_cast<QWidget*>(ButtonCopySymbol), static_cast<QWidget*>(ButtonOpenSymbolGenerator),
          static_cast<QWidget*>(CheckBoxKVNTYPELockUpMode)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    grid->addLayout(buttons, 4, 0, 1, 4);
    grid->addWidget(Label(APage, "LabelSymbolSubName", Text(4154)), 5, 0);
    EditSymbolSubName = Named(new QLineEdit(APage), "EditSymbolSubName");
    grid->addWidget(EditSymbolSubName, 5, 1);
    grid->addWidget(Label(APage, "LabelSymbolType", Text(4157)), 5, 2);
    ComboBoxSymbolType1 = Named(new QComboBox(APage), "ComboBoxSymbolType1");
    grid->addWidget(ComboBoxSymbolType1, 5, 3);
    grid->addWidget(Label(APage, "LabelSymbolState", Text(4155)), 6, 0);
    ComboBoxSymbolState = Named(new QComboBox(APage), "ComboBoxSymbolState");
    grid->addWidget(ComboBoxSymbolState, 6, 1);
    LabelSymboltype2 = Label(APage, "LabelSymboltype2", Text(4157) + u'2');
    ComboBoxSymbolType2 = Named(new QComboBox(APage), "ComboBoxSymbolType2");
    grid->addWidget(LabelSymboltype2, 6, 2);
    grid->addWidget(ComboBoxSymbolType2, 6, 3);
    LabelSymbolsCurrentlySelected = Label(APage, "LabelSymbolsCurrentlySelected", Text(4156));
    grid->addWidget(LabelSymbolsCurrentlySelected, 7, 0, 1, 4);
    StringGridPins = Named(new QTableWidget(APage), "StringGridPins");
    StringGridPins->verticalHeader()->hide();
    StringGridPins->horizontalHeader()->setStretchLastSection(true);
    grid->addWidget(StringGridPins, 8, 0, 1, 4);
    LabelTooComplexPinStr = Label(APage, "LabelTooComplexPinStr", {});
    LabelTheComplexPinStr = Label(APage, "LabelTheComplexPinStr", {});
    LabelTooComplexKVNType = Label(APage, "LabelTooComplexKVNType", {});
    LabelTheComplexKVNType = Label(APage, "LabelTheComplexKVNType", {});
    for (QLabel* l : {LabelTheComplexPinStr, LabelTheComplexKVNType})
        l->setWordWrap(true);
    grid->addWidget(LabelTooComplexPinStr, 9, 0, 1, 4);
    grid->addWidget(LabelTheComplexPinStr, 10, 0, 1, 4);
    // These two labels share rows 9 and 10 with the pin text labels. That works because
    // ShowSelectedSymbol hides them all first and then shows at most one of the two pairs.
    grid->addWidget(LabelTooComplexKVNType, 9, 0, 1, 4);
    grid->addWidget(LabelTheComplexKVNType, 10, 0, 1, 4);
    // The text editor of a pin text or a symbol entry the page cannot show otherwise.
    ButtonCorrect = Named(new QPushButton(APage), "ButtonCorrect");
    MemoCorrect = Named(new QPlainTextEdit(APage), "MemoCorrect");
    ButtonCorrectOk = Named(new QPushButton(QStringLiteral("OK"), APage), "PanelCorrectOK");
    ButtonCorrectNot = Named(new QPushButton(Text(4178), APage), "PanelCorrectNot");
    auto* correct = new QHBoxLayout;
    correct->addWidget(ButtonCorrect);
    correct->addWidget(ButtonCorrectOk);
    correct->addWidget(ButtonCorrectNot);
    correct->addStretch(1);
    grid->addLayout(correct, 12, 0, 1, 4);
    // The text editor lies in the same cell as the pin grid. An entry shows either its grid or,
    // when its text needs correcting, the button that opens this editor.
    grid->addWidget(MemoCorrect, 8, 0, 1, 4);
    grid->setRowStretch(8, 1);
    auto* prev = Button(APage, "ButtonBackToChooseSelectArticle", 4160);
    auto* next = Button(APage, "ButtonForwardToMec", 4161);
    grid->addWidget(prev, 11, 0);
    grid->addWidget(next, 11, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The first entry is only a heading made of text 4418 and the caption of the name label, which
    // is why RefHelperChosen ignores index 0.
    ComboBoxRefHelper->addItems(RefHelperEntries(
        Text(4418) + LabelNameOfComponent->text(),
        QDir(ProgramFolder()).filePath(QStringLiteral("WizardRefsTexts.ini")), GetLanguageCode()));
    ComboBoxRefHelper->setCurrentIndex(0);
    TStringList types;
    FillSymbolTypeCaptions(2, &types);
    for (int i = 0; i < types.Count(); ++i)
        ComboBoxSymbolType1->addItem(types.Strings(i));
    TStringList types2;
    FillSymbolTypeCaptions(3, &types2);
    for (int i = 0; i < types2.Count(); ++i)
        ComboBoxSymbolType2->addItem(types2.Strings(i));
    HidePinArea();

    connect(prev, &QPushButton::clicked, this, &TFormWizardComp::SymbolPrevious);
    connect(next, &QPushButton::clicked, this, &TFormWizardComp::SymbolNext);
    // Opens the editor on the text that could not be shown. FCorrectTag, set by
    // ShowSelectedSymbol, tells which one: 4 is the pin text, otherwise the symbol entry.
    // AcceptCorrection reads the same tag to know where the text goes back to.
    connect(ButtonCorrect, &QPushButton::clicked, this, [this] {
        if (CE < 0 || CE >= int(FComponent.SymbData.size()))
            return;
        const TArrayOfCompData& r = FComponent.SymbData[size_t(CE)];
        MemoCorrect->setPlainText(FCorrectTag == 4 ? r.PinDataStr() : r.KVNType);
        for (QWidget* w :
             {static_cast<QWidget*>(MemoCorrect), static_cast<QWidget*>(ButtonCorrectOk),
              static_cast<QWidget*>(ButtonCorrectNot)})
            w->show();
        MemoCorrect->setFocus();
    });
    // Leaves the entry unchanged: dropping the selection hides the editor together with the rest
    // of the pin area.
    connect(ButtonCorrectNot, &QPushButton::clicked, this, [this] { SelectSymbol(-1); });
    connect(ButtonCorrectOk, &QPushButton::clicked, this,
            [this] { AcceptCorrection(MemoCorrect->toPlainText()); });
    // The activated signal comes only from a choice of the user, so setCurrentIndex in the code
    // does not run the handler. The same holds for the type and state boxes below.
    connect(ComboBoxRefHelper, &QComboBox::activated, this, &TFormWizardComp::RefHelperChosen);
    // textEdited reports typing but not setText. Loading a name into the edit therefore does not
    // mark its label as active.
    connect(EditComponentName, &QLineEdit::textEdited, this,
            [this] { SetLabelActive(LabelNameOfComponent, true); });
    // While the list is being filled its selection changes several times and rows may not match
    // the records yet. FFilling keeps those signals out, and SelectSymbol calls ShowSelectedSymbol
    // itself afterwards.
    connect(ListViewSymbols, &QListWidget::itemSelectionChanged, this, [this] {
        if (!FFilling)
            ShowSelectedSymbol();
    });
    // Qt gives the target as the row before which the item is put, counted before the move.
    // Dragging the first of three rows below the second gives AFrom 0 and ATo 2. Both are passed
    // on in that form.
    connect(ListViewSymbols->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int AFrom, int, const QModelIndex&, int ATo) {
                if (FFilling)
                    return;
                // The view moved its item already; the records follow and the list is redrawn.
                if (MoveSymbolEntry(FComponent.SymbData, AFrom, ATo))
                    FComponent.FPinChaged = true;
                // The redraw clears the list, which must not happen while the view is still inside
                // its own move. The queued call runs once control is back in the event loop.
                QMetaObject::invokeMethod(
                    this, [this] { ShowComponentSymbols(); }, Qt::QueuedConnection);
            });
    // A checked but disabled box counts as off. ShowState disables the box for a component without
    // a table code, and then the choice goes through the library menu.
    auto lockUp = [this] {
        return CheckBoxKVNTYPELockUpMode->isEnabled() && CheckBoxKVNTYPELockUpMode->isChecked();
    };
    // The button stays disabled while the menu is open, so that another click cannot start a
    // second choice. Index -1 means that the symbol is added at the end of the list.
    connect(ButtonChooseSymbolFromSymbolMenu, &QPushButton::clicked, this, [this, lockUp] {
        ButtonChooseSymbolFromSymbolMenu->setEnabled(false);
        PickSymbolForList(-1, lockUp());
        ButtonChooseSymbolFromSymbolMenu->setEnabled(true);
    });
    connect(ButtonKVNTypeReplace, &QPushButton::clicked, this, [this, lockUp] {
        if (ListViewSymbols->currentRow() >= 0)
            PickSymbolForList(ListViewSymbols->currentRow(), lockUp());
    });
    connect(ButtonOpenSymbolGenerator, &QPushButton::clicked, this,
            &TFormWizardComp::RunSymbolGenerator);
    connect(ButtonDeleteKVNSymbol, &QPushButton::clicked, this,
            [this] { DeleteSymbolEntry(ListViewSymbols->currentRow()); });
    connect(ButtonCopySymbol, &QPushButton::clicked, this,
            [this] { DuplicateEntry(ListViewSymbols->currentRow()); });
    // The name is stored when editing ends, not at each key. The test of CE is needed because the
    // edit can lose the focus when no entry is selected.
    connect(EditSymbolSubName, &QLineEdit::editingFinished, this, [this] {
        if (CE >= 0 && CE < int(FComponent.SymbData.size()))
            FComponent.SymbData[size_t(CE)].SymbolSubName = EditSymbolSubName->text();
    });
    connect(ComboBoxSymbolType1, &QComboBox::activated, this, &TFormWizardComp::SymbolTypeChosen);
    connect(ComboBoxSymbolType2, &QComboBox::activated, this, [this](int) {
        if (CE >= 0 && CE < int(FComponent.SymbData.size()))
            FComponent.SymbData[size_t(CE)].SymbolType2 =
                SymbolTypeFromName(ComboBoxSymbolType2->currentText(), st_None);
    });
    // Index 0 is the heading of the box and no state. In the other entries the state number stands
    // before " : ", so "3 : Open" stores 3, whatever the position of the entry.
    connect(ComboBoxSymbolState, &QComboBox::activated, this, [this](int AIndex) {
        if (CE < 0 || CE >= int(FComponent.SymbData.size()) || AIndex < 1)
            return;
        FComponent.SymbData[size_t(CE)].SymbolShownState =
            ComboBoxSymbolState->itemText(AIndex).section(QStringLiteral(" : "), 0, 0).toInt();
    });
    // Keeps the name and the check mark of a row in step and then stores the grid. The code's own
    // changes raise this signal again, so each branch sets FFilling around them; without it the
    // two columns would keep calling each other.
    connect(StringGridPins, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* AItem) {
        if (FFilling)
            return;
        if (AItem->column() == 0) {
            // A name checks the row, no name unchecks it.
            FFilling = true;
            if (QTableWidgetItem* used = StringGridPins->item(AItem->row(), 2))
                used->setCheckState(AItem->text().trimmed().isEmpty() ? Qt::Unchecked
                                                                      : Qt::Checked);
            FFilling = false;
        } else if (AItem->column() == 2) {
            // The other direction: checking a row without a name writes "-" as its name, so that
            // the row counts as used, and unchecking a row clears its name.
            FFilling = true;
            QTableWidgetItem* name = StringGridPins->item(AItem->row(), 0);
            if (name && AItem->checkState() == Qt::Checked && name->text().isEmpty())
                name->setText(QStringLiteral("-"));
            else if (name && AItem->checkState() != Qt::Checked)
                name->setText(QString());
            FFilling = false;
        }
        // Reached for a change in any column, also the bracket part in column 1. The I/O boxes of
        // column 3 are widgets and not items, so they call StorePinGrid through their own
        // connection.
        StorePinGrid();
    });
}

void TFormWizardComp::BuildFieldViewPage(QWidget* APage)
{
    auto* layout = new QVBoxLayout(APage);
    FModeLabels.push_back(Label(APage, "LabelFieldViewCompMode", {}));
    layout->addWidget(FModeLabels.back());
    ScrollBoxFieldView = Named(new QScrollArea(APage), "ScrollBoxFieldView");
    ScrollBoxFieldView->setWidgetResizable(true);
    FieldViewBox = Named(new QWidget, "FieldViewBox");
    // The layout belongs to FieldViewBox from its construction on. BuildFieldView gets it back
    // with layout() and fills it when the field lists are known.
    new QVBoxLayout(FieldViewBox);
    ScrollBoxFieldView->setWidget(FieldViewBox);
    layout->addWidget(ScrollBoxFieldView, 1);
    auto* buttons = new QHBoxLayout;
    auto* prev = Button(APage, "ButtonFieldViewBack", 4160);
    ButtonEntireRecord = Button(APage, "ButtonEntireRecord", 4407);
    ButtonGoToFinish = Button(APage, "ButtonGoToFinish", 4161);
    buttons->addWidget(prev);
    buttons->addStretch(1);
    buttons->addWidget(ButtonEntireRecord);
    buttons->addWidget(ButtonGoToFinish);
    layout->addLayout(buttons);
    connect(prev, &QPushButton::clicked, this, &TFormWizardComp::FieldViewPrevious);
    connect(ButtonGoToFinish, &QPushButton::clicked, this, &TFormWizardComp::FieldViewNext);
    // Writes the record at once without leaving the page and then loads it again, so that
    // FComponent holds what the table now has. If a text is too long for its field, StoreFieldView
    // refuses and nothing is written.
    connect(ButtonEntireRecord, &QPushButton::clicked, this, [this] {
        if (!StoreFieldView())
            return;
        // The last argument is true here and false in FieldViewNext. It is the only difference in
        // how the two calls write a single record.
        FLastUpdate =
            UpdateDatabaseForProject(FDrawing, FComponent, FDB, WizardState().CurrentWizardMode,
                                     EditCompArt2->text(), EditCompType->text(), true);
        if (FLastUpdate.Written && kvndbdlg::FindDBArticle(FComponent.FArticle) > 0)
            LoadComponentRecord(FComponent, FDB, FComponent.FArticle, FComponent.FKeepOrgPinData,
                                [this](const String& AFile) { return FactsOf(AFile); });
    });
}

// The last page only reports. The database has already been written by FieldViewNext when this
// page appears, so the finish button ends the round and the back button does not undo the update.
void TFormWizardComp::BuildFinishPage(QWidget* APage)
{
    auto* layout = new QVBoxLayout(APage);
    FModeLabels.push_back(Label(APage, "LabelFinishCompMode", {}));
    layout->addWidget(FModeLabels.back());
    LabelFinish = Label(APage, "LabelFinish", {});
    LabelFinish->setWordWrap(true);
    layout->addWidget(LabelFinish, 1);
    auto* buttons = new QHBoxLayout;
    auto* prev = Button(APage, "ButtonFinishBack", 4160);
    ButtonFinish = Button(APage, "ButtonFinish", 4162);
    buttons->addWidget(prev);
    buttons->addStretch(1);
    buttons->addWidget(ButtonFinish);
    layout->addLayout(buttons);
    // Always goes back to the field view and does not ask PreviousPage, because FieldViewNext is
    // the step that leads here.
    connect(prev, &QPushButton::clicked, this, [this] {
        SetStates(SPFieldView, SPFieldView, SPFieldView);
        ShowState();
    });
    connect(ButtonFinish, &QPushButton::clicked, this, &TFormWizardComp::Finish);
}

// ---- States -------------------------------------------------------------------------------

void TFormWizardComp::SetStates(int AHelp, int ALabel, int AProcess)
{
    // Only notes the three states; the form changes when ShowState is called after it. They are
    // kept apart because the help text, the bold step and the page can differ, as when they are
    // restored from saved work.
    FStateHelp = AHelp;
    FStateLabel = ALabel;
    FStateProcess = AProcess;
    // Entering the symbol page starts without an entry. The handlers that write through CE test
    // for a negative value and do nothing until a symbol is selected.
    if (AProcess == SPMaualBuild)
        CE = -1;
    if (AProcess == SPFieldView) {
        const TWizardMode mode = WizardState().CurrentWizardMode;
        // The button saves one record, so it is shown only in the three modes that work on one
        // article. With several records or an external list it stays hidden.
        ButtonEntireRecord->setVisible(mode == wm_New || mode == wm_CopyOf || mode == wm_Edit);
    }
}

void TFormWizardComp::ShowState()
{
    // Brings the form in line with the states noted by SetStates. The page comes first, because
    // the steps after it set the focus and the controls of the page that is now in front.
    PageControl->setCurrentIndex(FStateProcess);
    if (FStateProcess == SPMaualBuild) {
        // The menu lists the articles of the component's table code.
        CheckBoxKVNTYPELockUpMode->setEnabled(!FComponent.FTableCode.isEmpty());
        // Set again at each visit: unchecking the box lasts only until the page is shown the next
        // time. The lookup boxes of the mechanical and cable pages below are treated the same way.
        CheckBoxKVNTYPELockUpMode->setChecked(true);
    }
    // The reference id is given on the page of the component's kind.
    if (FComponent.FCWCodeActive && FStateProcess >= SPMaualBuild && FStateProcess <= SPWireTray)
        PlaceRefIdControls(FStateProcess);
    if (FStateProcess == SPMec)
        CheckBoxMecTypeLockUpMode->setChecked(true);
    if (FStateProcess == SPCable)
        CheckBoxCableLockUpMode->setChecked(true);
    // The start page depends on whether there is work to continue and on what was finished last,
    // so its button and captions are refreshed each time it appears.
    if (FStateProcess == SPStart)
        ShowContinue(WizardState().ContinueWork);
    // With the focus on this button the keyboard can go on to the finish page without passing
    // through all the field editors.
    if (FStateProcess == SPFieldView)
        ButtonGoToFinish->setFocus();
    // Typing starts in the first edit of the article page.
    if (FStateProcess == SPSelectArticle)
        (WizardState().CurrentWizardMode == wm_CopyOf ? EditCompArt2 : EditCompArt)->setFocus();
    ShowStepLabel();
    ShowStateHelp();
}

void TFormWizardComp::ShowStepLabel()
{
    // A state that belongs to no step leaves all six labels in normal type. Bold text is wider, so
    // the labels have to be placed again at the end.
    const int bold = StepLabelOf(FStateLabel);
    for (int i = 0; i < int(FStepLabels.size()); ++i) {
        QFont f = FStepLabels[size_t(i)]->font();
        f.setBold(i == bold);
        FStepLabels[size_t(i)]->setFont(f);
        FStepLabels[size_t(i)]->adjustSize();
    }
    ArrangeControls();
}

void TFormWizardComp::ShowStateHelp()
{
    String cont;
    // The extra help on continuing is added only on the start page and only if the continue button
    // can be seen. Its last argument tells whether the button's description contains text 4310,
    // compared in capitals so that the case does not matter.
    if (FStateHelp == SPStart && ButtonContinue->isVisible())
        cont = ContinueHelp(WizardState().CurrentWizardMode, FComponent.FArticle,
                            ArticleListText(FComponent.FArticleArray, true),
                            LabelContinue->text().toUpper().contains(Text(4310).toUpper()));
    MemoHelp->setPlainText(HelpText(FStateHelp, WizardState().CurrentWizardMode, cont));
}

void TFormWizardComp::ShowModeCaptions()
{
    // All page captions are set together, also those of pages not in front. It must be called
    // after each change of the mode, or the pages would still name the old one.
    const String caption = ModeCaption(WizardState().CurrentWizardMode);
    for (QLabel* l : FModeLabels)
        l->setText(caption);
}

void TFormWizardComp::ArrangeControls()
{
    // Nothing can be placed before the step panel exists.
    if (!PanelSteps)
        return;
    std::vector<int> widths;
    for (QLabel* l : FStepLabels)
        widths.push_back(l->sizeHint().width());
    const int panel = PanelSteps->width();
    int sum = 0;
    for (int w : widths)
        sum += w;
    // Too narrow for all six: every label gets its share, its text elided.
    if (sum > panel && panel > 0) {
        // Whole pixels per label: a panel 620 wide gives each of the six labels 103 and leaves 2
        // over. The elided text is made from the full caption, not from the text shown now, so an
        // already shortened caption is not shortened again.
        const int share = panel / int(widths.size());
        for (size_t i = 0; i < widths.size(); ++i) {
            widths[i] = share;
            QLabel* l = FStepLabels[i];
            l->setText(l->fontMetrics().elidedText(
                QStringLiteral("%1. ").arg(i + 1) + Text(4145 + int(i)), Qt::ElideRight, share));
        }
    } else {
        for (size_t i = 0; i < FStepLabels.size(); ++i)
            FStepLabels[i]->setText(QStringLiteral("%1. ").arg(i + 1) + Text(4145 + int(i)));
    }
    const std::vector<int> lefts = StepLabelLefts(widths, panel);
    for (size_t i = 0; i < FStepLabels.size(); ++i)
        FStepLabels[i]->setGeometry(lefts[i], 2, widths[i], FStepLabels[i]->sizeHint().height());
    // The room for the table code text changes with the window, so it is fitted again. The tooltip
    // holds the full text; taking the label's own text would keep an earlier shortening for good.
    if (LabelTableCodeText)
        ShowTableCodeText(LabelTableCodeText->toolTip());
}

// A mouse release on any of the step labels switches the help panel. The event ends here with
// true; all others go on to QDialog. The switch lives in FFlags, which closeEvent saves, so the
// next form opens the same way.
bool TFormWizardComp::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonRelease &&
        std::find(FStepLabels.begin(), FStepLabels.end(), AObject) != FStepLabels.end()) {
        FFlags.HelpIsOn = !FFlags.HelpIsOn;
        PanelHelp->setVisible(FFlags.HelpIsOn);
        ArrangeControls();
        return true;
    }
    return QDialog::eventFilter(AObject, AEvent);
}

void TFormWizardComp::resizeEvent(QResizeEvent* AEvent)
{
    // The base class goes first, then the labels are fitted to the new width.
    QDialog::resizeEvent(AEvent);
    ArrangeControls();
}

// Shows or hides the offer to continue. The two captions about the article finished last are set
// in either case, since they depend on FFinishedWithEAN and not on AVisible.
void TFormWizardComp::ShowContinue(bool AVisible)
{
    ButtonContinue->setVisible(AVisible);
    LabelContinue->setVisible(AVisible);
    if (AVisible)
        LabelContinue->setText(
            ContinueDescription(WizardState().CurrentWizardMode, FComponent.FArticle,
                                FDB.DataFieldArt, ArticleListText(FComponent.FArticleArray, true)));
    LabelCopyOfFinished->setText(
        FFinishedWithEAN.isEmpty() ? String() : WizardFormat(4184, {FFinishedWithEAN}));
    LabelEditFinished->setText(FFinishedWithEAN.isEmpty() ? String()
                                                          : WizardFormat(4185, {FFinishedWithEAN}));
}

// Remembers the article of the last finished round, which StartBuilding then offers as the source
// of a copy or as the article to edit. Empty values mean that there is none.
void TFormWizardComp::SetFinishedWith(const String& AArticle, const String& AType, TCWCodes ACode,
                                      const String& ATableCodeText, const String& ATableCode)
{
    FFinishedWithEAN = AArticle;
    FFinishedWithType = AType;
    FFinishedCWCode = ACode;
    FFinishedWithTableCodeText = ATableCodeText;
    FFinishedWithTableCode = ATableCode;
}

void TFormWizardComp::SetLabelActive(QLabel* ALabel, bool AActive)
{
    // The colour is the stored state: black means that the value counts, grey that it is left
    // alone. LabelActive and StoreFieldView read it back by comparing with black, so another dark
    // colour here would turn every field off.
    QPalette p = ALabel->palette();
    p.setColor(QPalette::WindowText, AActive ? QColor(Qt::black) : ClassicGrayText);
    ALabel->setPalette(p);
    // While the name is inactive the Tab key passes its edit by, and only a click gets into it.
    if (ALabel == LabelNameOfComponent)
        EditComponentName->setFocusPolicy(AActive ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---- Form life ----------------------------------------------------------------------------

void TFormWizardComp::showEvent(QShowEvent* AEvent)
{
    // The loading below happens once, at the first show. Later show events, as after hiding the
    // form, must not replace what the user has entered since.
    QDialog::showEvent(AEvent);
    if (FWorkLoaded)
        return;
    // Set before the checks and messages below, so that a show event arriving while a message is
    // open does not start the loading a second time. closeEvent also needs it to tell whether
    // there is work to save.
    FWorkLoaded = true;
    // The switch itself: nothing in the program sets MainWindowExists, which IsDatabaseOn needs.
    if (!SettingsProcessState().DatabaseOnFlag) {
        ShowWizardMessage(Text(4140) + Text(4188), mtError, true);
        FCloseDueToOnDatabase = true;
    } else if (!kvndbdlg::CanModify()) {
        ShowWizardMessage(Text(4140) + Text(4189), mtError, true);
        FCloseDueToOnDatabase = true;
    }
    if (FCloseDueToOnDatabase) {
        // The form is still inside its show event, so the close is queued and runs after it.
        // FCloseDueToOnDatabase then keeps closeEvent from overwriting the saved work.
        QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
        return;
    }
    // The field lists come first, because the pages and field editors built after this take their
    // entries from them.
    FDB.BuildDBFieldLists();
    BuildOtherSymbolsPage();
    BuildMappedSymbolPages();
    if (TDefsObject* defs = Defs()) {
        // The folder gets a closing "/" if it lacks one, so that file names can be appended
        // directly. With no folder set, the value already in WizardState stays.
        String folder = defs->GetLibraries(lt_Database);
        if (!folder.isEmpty() && !folder.endsWith(u'/'))
            folder += u'/';
        if (!folder.isEmpty())
            WizardState().DatabaseLibraryFolder = folder;
    }
    BuildFieldView();
    // Has to follow the folder setting above, because the conductor files are read from that
    // folder.
    if (FComponent.FCWCodeActive)
        FCableFiles = LoadConductorFiles(WizardState().DatabaseLibraryFolder);
    // The multiple-edit page's first filter line: the type field, empty.
    FComponent.DefaultFilter =
        u'"' + FDB.DataFieldType + QStringLiteral("\" ") + Text(4298) + QStringLiteral(" \"\"");
    // With saved work the states are taken over first, then the captions and the component.
    // RunComponentWizard sets the three forced states to 0 before the form opens, so other values
    // were set after that.
    if (FComponent.LoadWork(WorkFile(), FDB)) {
        SetStates(WizardState().ForcedStateHelp, WizardState().ForcedStateLabel,
                  WizardState().ForcedStateProcess);
        // State 0 leaves the mode captions as they are; they are filled when a mode is chosen or
        // work is continued.
        if (WizardState().ForcedStateHelp != 0)
            ShowModeCaptions();
        ShowComponent();
        // A one-time request stored with the component: it is carried out and then taken back, so
        // the next load keeps its selection.
        if (FComponent.fClearListView) {
            ListViewSymbols->clearSelection();
            FComponent.fClearListView = false;
        }
    } else {
        // Nothing could be loaded, so the form starts empty: no offer to continue, a reset
        // component and the default filter as the only line.
        WizardState().ContinueWork = false;
        ResetComponent(true);
        FComponent.FFilters = {FComponent.DefaultFilter};
    }
    // The article list belongs to unfinished work on several records. Without such work it would
    // only turn up in the descriptions on the start page.
    if (!WizardState().ContinueWork)
        FComponent.FArticleArray.clear();
    // Set before ShowState, whose help text depends on whether the continue button is visible.
    ShowContinue(WizardState().ContinueWork);
    ShowState();
    EnableArticleNext();
}

void TFormWizardComp::closeEvent(QCloseEvent* AEvent)
{
    // A changed external list would be lost with the form, so the user is asked first. Any answer
    // but 1 ignores the event and the form stays open with everything in it.
    if (WizardState().CurrentWizardMode == wm_ExternalList && FExternalList.Modified()) {
        if (AskYesNo(Text(4223), Text(4357), mtConfirmation, true) != 1) {
            AEvent->ignore();
            return;
        }
        // The list has been given up, so the component, the finished article and the wish to
        // continue go with it. What is saved below is then an empty start and not half of the
        // list's work.
        ResetComponent(true);
        SetFinishedWith({}, {}, cwc_Normal, {}, {});
        WizardState().ContinueWork = false;
        FExternalList.Clear();
    }
    // The saved work of a form that never opened stays as it was.
    if (!FCloseDueToOnDatabase && FWorkLoaded) {
        // The edits write to FComponent only at certain steps. Their present texts must be
        // collected before SaveWork, or the last typing would be missing from the file.
        StoreArticlePage();
        StoreConductorGridText();
        FFlags.FormWidth = width();
        FFlags.FormHeight = height();
        // A failed save is reported but does not stop the closing.
        String error;
        if (!FComponent.SaveWork(WorkFile(), FStateHelp, FStateLabel, LookedForCompWizard(),
                                 FStateProcess, FFlags, error))
            ShowWizardMessage(error, mtError, true);
    }
    // The cached symbols are released here and not only with the form; pointers from PreviewOf
    // must not be used after this.
    FPreviews.clear();
    QDialog::closeEvent(AEvent);
}

// Copies the article page, the component name and the filters into FComponent. ShowComponent is
// the way back; a new edit on the page needs a line in both.
void TFormWizardComp::StoreArticlePage()
{
    FComponent.FArticle = EditCompArt->text();
    FComponent.FArticle2 = EditCompArt2->text();
    FComponent.FType = EditCompType->text();
    FComponent.FType2 = EditCompType2->text();
    FComponent.FTableCode = EditTableCode->text();
    // The tooltip is used because the label itself may show a shortened text.
    FComponent.FTableCodeText = LabelTableCodeText->toolTip();
    FComponent.FCompName = EditComponentName->text();
    // The filter list may not exist or may be empty. The filters in FComponent then stay instead
    // of being replaced by nothing.
    if (ListBoxFilters && ListBoxFilters->count() > 0)
        FComponent.FFilters = FilterLines();
}

void TFormWizardComp::ShowComponent()
{
    // setText on the article edits raises textChanged, so the next button is brought up to date
    // along the way. After the texts come the symbol list, the field view and the pages for the
    // kinds, each through its own method.
    EditCompArt->setText(FComponent.FArticle);
    EditCompType->setText(FComponent.FType);
    EditCompArt2->setText(FComponent.FArticle2);
    EditCompType2->setText(FComponent.FType2);
    EditTableCode->setText(FComponent.FTableCode);
    ShowTableCodeText(FComponent.FTableCodeText);
    EditComponentName->setText(FComponent.FCompName);
    ShowComponentSymbols();
    ShowFieldViewValues();
    ShowMecSymbols();
    ShowKindPageValues();
}

// ---- Start page ---------------------------------------------------------------------------

void TFormWizardComp::StartBuilding(TWizardMode AMode)
{
    // An empty LastLookedUp makes ArticleNext read the record from the table even if the same
    // number is entered again. Without this a new round could go on with the component of the
    // previous one.
    WizardState().LastLookedUp.clear();
    WizardState().ContinueWork = true;
    WizardState().CurrentWizardMode = AMode;
    SetStates(SPSelectArticle, SPSelectArticle, SPSelectArticle);
    ShowState();
    // The component is reset before the edits are filled below, so the prefilled texts are not
    // lost.
    ResetComponent(true);
    ResetOtherSymbolPages();
    ShowArticleControls();
    switch (AMode) {
    case wm_New:
        EditCompArt->clear();
        EditCompType->clear();
        // A new component does not build on the last one, so the offer made after a finished round
        // ends here.
        SetFinishedWith({}, {}, cwc_Normal, {}, {});
        EditTableCode->clear();
        ShowTableCodeText({});
        break;
    case wm_CopyOf:
        // Without a finished article the edits keep their texts. With one, the finished number
        // becomes the source and the new number starts empty, since it has to be a different one.
        if (!FFinishedWithEAN.isEmpty()) {
            EditCompArt->clear();
            EditCompType->clear();
            EditCompArt2->setText(FFinishedWithEAN);
            EditCompType2->setText(FFinishedWithType);
            EditTableCode->setText(FFinishedWithTableCode);
            ShowTableCodeText(FFinishedWithTableCodeText);
        }
        break;
    case wm_Edit:
        // Filled without a test: if nothing was finished the values are empty, and the edits are
        // cleared.
        EditCompArt->setText(FFinishedWithEAN);
        EditCompType->setText(FFinishedWithType);
        EditTableCode->setText(FFinishedWithTableCode);
        ShowTableCodeText(FFinishedWithTableCodeText);
        break;
    default:
        break;
    }
    EnableArticleNext();
    ShowModeCaptions();
}

void TFormWizardComp::EditClick(bool ACtrl)
{
    if (ACtrl)
        EnterMultipleEdit();
    else
        StartBuilding(wm_Edit);
}

void TFormWizardComp::ContinueClick()
{
    WizardState().ContinueWork = true;
    // Work on several records has a page of its own and skips the article page.
    if (WizardState().CurrentWizardMode == wm_EditMultiple) {
        ShowModeCaptions();
        ShowMultipleEditPage();
        return;
    }
    // Unlike StartBuilding this resets nothing. LastLookedUp keeps its value too, so ArticleNext
    // goes on with the loaded component as long as the number is unchanged and does not read the
    // record over the user's changes.
    SetStates(SPSelectArticle, SPSelectArticle, SPSelectArticle);
    ShowState();
    ShowModeCaptions();
    ShowArticleControls();
    EnableArticleNext();
}

// ---- Article page -------------------------------------------------------------------------

void TFormWizardComp::ShowArticleControls()
{
    // The source row is for copies only. The lookup buttons of the main row work where an existing
    // article is wanted, in wm_Edit and wm_ExternalList; in wm_New and wm_CopyOf the number is a
    // new one and has to be typed.
    const TWizardMode mode = WizardState().CurrentWizardMode;
    const bool copy = mode == wm_CopyOf;
    for (QWidget* w :
         {static_cast<QWidget*>(EditCompArt2), static_cast<QWidget*>(EditCompType2),
          static_cast<QWidget*>(ButtonDBSelectEAN2), static_cast<QWidget*>(ButtonDBSelectType2),
          static_cast<QWidget*>(LabelCompArt2), static_cast<QWidget*>(LabelCompType2)})
        w->setVisible(copy);
    const bool pick = mode == wm_Edit || mode == wm_ExternalList;
    ButtonDBSelectEAN->setEnabled(pick);
    ButtonDBSelectType->setEnabled(pick);
}

void TFormWizardComp::EnableArticleNext()
{
    // The button's present state goes in as the last argument, so the rule can also answer "as it
    // was". SymbolPrevious uses that by enabling the button just before it calls this.
    ButtonGoToBuild->setEnabled(ArticleNextEnabled(
        WizardState().CurrentWizardMode, EditCompArt->text(), EditCompType->text(),
        EditCompArt2->text(), ButtonGoToBuild->isEnabled()));
}

void TFormWizardComp::ShowTableCodeText(const String& AText)
{
    // The full text is kept in the tooltip before the label is shortened. StoreArticlePage,
    // ArticleNext and ArrangeControls read it there.
    LabelTableCodeText->setToolTip(AText);
    // The room reaches from the label to 8 pixels before the page's right edge, but is at least
    // 40. A page 500 wide with the label at 10 gives 482.
    const int width = std::max(40, PageControl->width() - LabelTableCodeText->x() - 8);
    const QFontMetrics fm = LabelTableCodeText->fontMetrics();
    // Two tests go in: one with the whole room and one with 15 pixels less, for a text that needs
    // space for a mark of the shortening. With a room of 482 the second limit is 467.
    LabelTableCodeText->setText(FitText(
        AText, [&](const String& T) { return fm.horizontalAdvance(T) <= width; },
        [&](const String& T) { return fm.horizontalAdvance(T) <= width - 15; }));
}

// Checks the article page and, if all is well, loads the component and opens the page of its kind.
// It returns false and stays on the page when the number is too long, already taken, not found or
// the kind cannot be stored. Each mode has its own rule for the number; the steps before and after
// the switch are common to the three modes.
bool TFormWizardComp::ArticleNext()
{
    const String field = FDB.DataFieldArt;
    auto warn = [](const String& AText) { ShowWizardMessage(AText, mtWarning, true); };
    auto tooLong = [&](const String& AArticle) {
        // With a field length of 20 a number of 20 characters passes and one of 21 is refused with
        // a warning. A negative length refuses every number.
        if (FDB.DataFieldArtLength >= 0 && AArticle.size() <= FDB.DataFieldArtLength)
            return false;
        warn(field + Text(4169) + field + QStringLiteral(" = ") + AArticle);
        return true;
    };
    auto facts = [this](const String& AFile) { return FactsOf(AFile); };
    // The box's index is the enum value. No selection is -1 and is raised to 0, so the cast always
    // gets a value from 0 to 4.
    FComponent.SetCWCode(FComponent.FCWCodeActive
                             ? TCWCodes(std::clamp(ComboBoxCWCodes->currentIndex(), 0, 4))
                             : cwc_Normal);
    // Wires and wire trays need the table's field for the pack unit. Without it the user is told
    // so and has to choose another kind.
    if (FComponent.FCWCodeActive &&
        (FComponent.CWCode() == cwc_Wire || FComponent.CWCode() == cwc_WireTray) &&
        FDB.DataFieldPackUnit.isEmpty()) {
        ShowWizardMessage(Text(4508), mtInformation, true);
        return false;
    }
    FComponent.FTableCode = EditTableCode->text();
    FComponent.FTableCodeText = LabelTableCodeText->toolTip();
    FComponent.FType = EditCompType->text();
    String article = EditCompArt->text().trimmed();
    switch (WizardState().CurrentWizardMode) {
    case wm_New:
        // If only a type was entered it also becomes the number, and the edit shows it. This
        // happens before the length check, so a long type is refused like a long number.
        if (article.isEmpty()) {
            article = EditCompType->text().trimmed();
            EditCompArt->setText(article);
        }
        if (tooLong(article))
            return false;
        FComponent.FArticle = article;
        FComponent.FManufactor.clear();
        // A number that exists cannot be new, but it can be edited. If the user agrees, the mode
        // changes and the method runs once more; it then takes the wm_Edit branch and so cannot
        // come back to this question.
        if (kvndbdlg::FindDBArticle(article) > 0) {
            if (AskYesNo(ProgramTitle(), Text(4170) + QStringLiteral("\r\n") + Text(4171),
                         mtConfirmation, true, 1) == 1) {
                WizardState().CurrentWizardMode = wm_Edit;
                ShowModeCaptions();
                return ArticleNext();
            }
            return false;
        }
        break;
    case wm_CopyOf: {
        if (tooLong(article))
            return false;
        // The number of the copy must still be free, otherwise two records would share it. This is
        // tested at each pass, also when the source has already been loaded.
        if (kvndbdlg::FindDBArticle(article) > 0) {
            warn(Text(4172) + field + QStringLiteral(" = ") + article + QStringLiteral("\r\n") +
                 Text(4173) + field);
            return false;
        }
        const String source = EditCompArt2->text().trimmed();
        // The source is read only if it differs from the one read last. Going back to this page
        // and forward again with the same source therefore keeps the changes made to the copy.
        if (source != WizardState().LastLookedUp) {
            if (kvndbdlg::FindDBArticle(source) <= 0) {
                warn(Text(4174) + field + QStringLiteral(" = ") + source + QStringLiteral("\r\n") +
                     Text(4173) + field);
                return false;
            }
            WizardState().LastLookedUp = source;
            // The order matters: FindDBArticle has made the record current, the reset clears what
            // is left of an earlier component, and TakeRecordKind reads the kind from the current
            // record before the rest is loaded. The conductors and symbol pages are then filled
            // from the loaded component.
            ResetComponent(false);
            TakeRecordKind();
            // The fourth argument is true for a copy and false for editing; the reload on the
            // field view page passes FKeepOrgPinData in its place.
            LoadComponentRecord(FComponent, FDB, source, true, facts);
            RestoreConductorsFromPinText();
            FillOtherSymbolsPage(nullptr, -1, {});
            FillMappedSymbolPages(nullptr, -1, {});
            EditComponentName->setText(FComponent.FCompName);
        }
        // Set after loading, and also when loading was skipped, so that the component carries the
        // new number and not the source's.
        FComponent.FArticle = article;
        break;
    }
    case wm_Edit:
        // The empty number is tested on its own: right after StartBuilding LastLookedUp is empty
        // too, and a plain comparison would take the two for an article already loaded.
        if (article.isEmpty() || article != WizardState().LastLookedUp) {
            if (article.isEmpty() || kvndbdlg::FindDBArticle(article) <= 0) {
                warn(Text(4174) + field + QStringLiteral(" = ") + article + QStringLiteral("\r\n") +
                     Text(4173) + field);
                return false;
            }
            WizardState().LastLookedUp = article;
            ResetComponent(false);
            // The reset has just cleared the component, so number and type are put in again before
            // the record is read.
            FComponent.FArticle = article;
            FComponent.FType = EditCompType->text();
            TakeRecordKind();
            LoadComponentRecord(FComponent, FDB, article, false, facts);
            RestoreConductorsFromPinText();
            FillOtherSymbolsPage(nullptr, -1, {});
            FillMappedSymbolPages(nullptr, -1, {});
            EditComponentName->setText(FComponent.FCompName);
        }
        break;
    // The modes for several records and for the external list have their own pages and do not go
    // on from here.
    default:
        return false;
    }
    // Taken from the edit once more, because the loading may have changed it; what stands on the
    // page counts.
    FComponent.FType = EditCompType->text();
    if (WizardState().CurrentWizardMode == wm_New)
        ActivateAllSymbolFields();
    // The pages ahead are filled before the kind decides which of them is opened, so each shows
    // the present component whenever it is reached.
    ShowComponentSymbols();
    ShowFieldViewValues();
    ShowKindPageValues();
    EnterComponentKindPage();
    return true;
}

void TFormWizardComp::TakeRecordKind()
{
    // A record read for editing or copying keeps the kind it was stored with.
    if (!FComponent.FCWCodeActive)
        return;
    FComponent.SetCWCode(CWCodeFromText(kvndbdlg::GetDBFieldValue(FDB.DataFieldCWCode)));
    // The box has to follow, since ArticleNext reads the kind from it at the next pass.
    ComboBoxCWCodes->setCurrentIndex(int(FComponent.CWCode()));
}

void TFormWizardComp::ArticlePrevious()
{
    // Going back gives up the article finished last, so the start page no longer offers it for
    // copying or editing.
    FFinishedWithEAN.clear();
    FComponent.FArticle = EditCompArt->text();
    SetStates(SPStart, SPStart, SPStart);
    ShowState();
}

// ---- Symbol page --------------------------------------------------------------------------

String TFormWizardComp::SymbolFilePath(const String& AFile) const
{
    // Turns a name from a symbol field into a file to load, in a fixed order: default ending,
    // alias, symbol library. If nothing fits, the name comes back with its ending, and the loading
    // then decides whether it exists.
    String file = AFile.trimmed();
    // Names beginning with "#" are no file names and are passed on as they are, without an ending
    // or a search.
    if (file.isEmpty() || file.startsWith(u'#'))
        return file;
    // "relay" becomes "relay.SYM". Anything after a dot counts as an ending, so "relay.2" is left
    // alone.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".SYM");
    const String library = Defs() ? Defs()->GetLibraries(lt_Symbol) : String();
    // The search works on a copy, which is used only if an alias is reported and has changed the
    // name. Otherwise the search in the library goes on with the original name.
    String resolved = file;
    if (TAlias* alias = Aliases();
        alias && alias->FileInAliasDef(resolved, true, library, FDrawing) && resolved != file)
        return resolved;
    // Only relative names are looked for in the library, and the longer path is taken only if the
    // file is there.
    if (QFileInfo(file).isRelative() && !library.isEmpty()) {
        const String inLibrary = QDir(library).filePath(file);
        if (QFileInfo::exists(inLibrary))
            return inLibrary;
    }
    return file;
}

// Loads a symbol once and keeps it in FPreviews, which owns it; the pointer is good until the
// entry is removed or the form closes. A failed load is kept as well, with no library type, so a
// missing file is not read again for each redraw. Callers must therefore test LibType.
TDrawSymbol* TFormWizardComp::PreviewOf(const String& AName)
{
    const String AFile = SymbolFilePath(AName);
    // The key is the resolved path in capitals, so "relay" and "RELAY.SYM" share one entry.
    const String key = AFile.toUpper();
    auto it = FPreviews.find(key);
    if (it == FPreviews.end()) {
        auto preview = std::make_shared<TDrawSymbol>();
        preview->SetLibName(AFile);
        try {
            preview->LoadLibType(true);
        } catch (const std::exception&) {
            // Shown as a symbol that is not found.
            preview->SetLibType(nullptr);
        }
        it = FPreviews.insert(key, preview);
    }
    return it.value().get();
}

// Reads what a record needs from the library symbol. For a missing or unreadable symbol Found
// stays false and the other values keep their defaults: no types and 0 connections.
TLibSymbolFacts TFormWizardComp::FactsOf(const String& AFile)
{
    TLibSymbolFacts facts;
    TDrawSymbol* preview = PreviewOf(AFile);
    TGdrLibType* type = preview ? preview->LibType() : nullptr;
    if (!type)
        return facts;
    facts.Found = true;
    facts.Type1 = type->SymbolType1();
    facts.Type2 = type->SymbolType2();
    String symbols;
    // Both strings come from one call; only the pin string is used and the symbol string is
    // dropped.
    type->GetSymbolAndPinStrings(symbols, facts.PinString);
    if (TConnections* conns = type->Connections())
        facts.Connections = conns->Count();
    return facts;
}

void TFormWizardComp::ShowComponentSymbols()
{
    // Clearing and adding raise selection signals while rows and records do not match, so they are
    // held off until the list is complete.
    FFilling = true;
    ListViewSymbols->clear();
    for (const TArrayOfCompData& r : FComponent.SymbData) {
        // An entry that could not be taken apart shows its whole text, since it has no usable file
        // name. Otherwise the name goes up to the first dot: "relay.v2.SYM" appears as "relay".
        const String name = r.BadKVNTYPE ? r.KVNType : QFileInfo(r.SymLibFileName).baseName();
        // An alternative is marked by its number: the name "relay" with fAltNo 2 reads "-2- relay"
        // and is drawn in blue. A bad entry gets an empty file name and so no preview.
        QListWidgetItem* item =
            PreviewItem(r.BadKVNTYPE ? String() : r.SymLibFileName, r.SymbolShownState,
                        r.fAltNo > 0 ? QStringLiteral("-%1- ").arg(r.fAltNo) + name : name);
        if (r.fAltNo > 0)
            item->setForeground(RoyalBlue);
        // Replaces the tooltip set by PreviewItem, which would be empty for a bad entry.
        item->setToolTip(r.BadKVNTYPE ? r.KVNType : r.SymLibFileName);
        ListViewSymbols->addItem(item);
    }
    FFilling = false;
    // Each redraw ends without a selection. A caller that wants an entry selected has to do it
    // after this, as DuplicateEntry does.
    SelectSymbol(-1);
}

// Makes a list item with the symbol's picture; the caller adds it to a list, which then owns it.
// An ASize of 0 or less means the usual preview size. A symbol that could not be loaded gets a red
// background, so it stands out without a message.
QListWidgetItem* TFormWizardComp::PreviewItem(const String& AFile, int AState,
                                              const String& ACaption, int ASize)
{
    TDrawSymbol* preview = AFile.isEmpty() ? nullptr : PreviewOf(AFile);
    // The preview is shared by all items with this file. The state has to be set right before
    // drawing, because another item may have left a different one.
    if (preview)
        preview->SetState(AState);
    auto* item = new QListWidgetItem(
        QIcon(QPixmap::fromImage(DrawPreviewPicture(preview, ASize > 0 ? ASize : PreviewSize))),
        ACaption);
    item->setData(Qt::UserRole, AState);
    if (!preview || !preview->LibType())
        item->setBackground(QColor(Qt::red));
    item->setToolTip(AFile);
    return item;
}

bool TFormWizardComp::LabelActive(const QLabel* ALabel)
{
    // Reads the state that SetLabelActive has put into the colour; a missing label counts as
    // inactive.
    return ALabel && ALabel->palette().color(QPalette::WindowText) == QColor(Qt::black);
}

void TFormWizardComp::FillStateBox(QComboBox* ABox, TDrawSymbol* APreview, int AState)
{
    ABox->clear();
    TGdrLibType* type = APreview ? APreview->LibType() : nullptr;
    std::vector<Integer> states;
    if (type)
        type->GetStates(states);
    // A symbol without states leaves the box empty. ShowSelectedSymbol recognises this by a count
    // of 0 and keeps the box disabled.
    if (states.empty())
        return;
    // The heading takes index 0, so state i stands at index i + 1, and GetStateTitle counts from 1
    // too. With the states 0 and 5 and AState 5 the box selects index 2; a state the symbol does
    // not have leaves the heading selected.
    ABox->addItem(Text(4165) + QStringLiteral(" : "));
    int selected = 0;
    for (size_t i = 0; i < states.size(); ++i) {
        ABox->addItem(
            QStringLiteral("%1 : %2").arg(states[i]).arg(type->GetStateTitle(Integer(i + 1))));
        if (states[i] == AState)
            selected = int(i + 1);
    }
    ABox->setCurrentIndex(selected);
}

void TFormWizardComp::SelectSymbol(int AIndex)
{
    // Clearing and setting the row may raise two signals. They are held off, and the controls are
    // brought up to date once at the end. An index outside the list means no selection.
    FFilling = true;
    ListViewSymbols->clearSelection();
    if (AIndex >= 0 && AIndex < ListViewSymbols->count())
        ListViewSymbols->setCurrentRow(AIndex);
    else
        ListViewSymbols->setCurrentRow(-1);
    FFilling = false;
    ShowSelectedSymbol();
}

void TFormWizardComp::HidePinArea()
{
    // These controls show alternatives for the same area, so all of them are hidden first and the
    // caller then shows the few it needs. A new control of this area belongs in the list, or it
    // would stay visible for the next entry.
    for (QWidget* w : {static_cast<QWidget*>(LabelTooComplexPinStr),
                       static_cast<QWidget*>(LabelTheComplexPinStr),
                       static_cast<QWidget*>(LabelTooComplexKVNType),
                       static_cast<QWidget*>(LabelTheComplexKVNType),
                       static_cast<QWidget*>(LabelSymbolsCurrentlySelected),
                       static_cast<QWidget*>(StringGridPins), static_cast<QWidget*>(ButtonCorrect),
                       static_cast<QWidget*>(MemoCorrect), static_cast<QWidget*>(ButtonCorrectOk),
                       static_cast<QWidget*>(ButtonCorrectNot)})
        w->hide();
}

// Fills the controls below the list for the selected entry, in one of four ways: nothing selected,
// symbol not usable, pin text not usable, or the full view with the pin grid. It also sets CE,
// through which the later edits reach the record.
void TFormWizardComp::ShowSelectedSymbol()
{
    HidePinArea();
    LabelSymboltype2->hide();
    ComboBoxSymbolType2->hide();
    const QList<QListWidgetItem*> selected = ListViewSymbols->selectedItems();
    // The row can exceed the records for a moment while the list changes, hence the test against
    // the size of SymbData as well.
    const int index = selected.isEmpty() ? -1 : ListViewSymbols->row(selected.front());
    const bool any = index >= 0 && index < int(FComponent.SymbData.size());
    ButtonDeleteKVNSymbol->setEnabled(any);
    ButtonKVNTypeReplace->setEnabled(any);
    ButtonCopySymbol->setEnabled(any);
    // Stays disabled in all early exits and is enabled at the very end, if the symbol has states
    // at all.
    ComboBoxSymbolState->setEnabled(false);
    if (!any) {
        EditSymbolSubName->clear();
        EditSymbolSubName->setEnabled(false);
        ComboBoxSymbolType1->setEnabled(false);
        ComboBoxSymbolType1->setCurrentIndex(-1);
        ComboBoxSymbolState->clear();
        return;
    }
    CE = index;
    TArrayOfCompData& r = FComponent.SymbData[size_t(index)];
    TDrawSymbol* preview = r.BadKVNTYPE ? nullptr : PreviewOf(r.SymLibFileName);
    TGdrLibType* type = preview ? preview->LibType() : nullptr;
    // Reached for a bad entry and for a symbol that could not be loaded. Replacing and deleting
    // remain possible, copying does not. Tag 5 makes the correction button open the symbol entry;
    // the label shows the file name if the entry text is empty.
    if (!type) {
        ButtonCopySymbol->setEnabled(false);
        EditSymbolSubName->setEnabled(false);
        ComboBoxSymbolType1->setEnabled(false);
        LabelTooComplexKVNType->setText(Text(4176) + u' ' + Text(4177));
        LabelTheComplexKVNType->setText(r.KVNType.isEmpty() ? r.SymLibFileName : r.KVNType);
        LabelTooComplexKVNType->show();
        LabelTheComplexKVNType->show();
        FCorrectTag = 5;
        ButtonCorrect->setText(GetLanguageTextNoHotkey(4142) + u' ' + Text(4176));
        ButtonCorrect->show();
        return;
    }
    // For "#" names the sub name and the type can be seen but not changed.
    const bool fixed = r.SymLibFileName.startsWith(u'#');
    EditSymbolSubName->setEnabled(!fixed);
    ComboBoxSymbolType1->setEnabled(!fixed);
    EditSymbolSubName->setText(r.SymbolSubName);
    r.SetPinDataStr(r.PinDataStr());
    // A pin text that does not fit into rows is shown as it is, with tag 4 for its correction, and
    // the grid stays hidden. StorePinGrid does nothing for a hidden grid, so it cannot overwrite
    // the text.
    if (r.fBadPinStr) {
        LabelTooComplexPinStr->setText(Text(4175) + u' ' + Text(4177));
        LabelTheComplexPinStr->setText(r.PinDataStr());
        LabelTooComplexPinStr->show();
        LabelTheComplexPinStr->show();
        FCorrectTag = 4;
        ButtonCorrect->setText(GetLanguageTextNoHotkey(4142) + u' ' + Text(4175));
        ButtonCorrect->show();
    } else {
        ShowPinRows(r);
    }
    ComboBoxSymbolType1->setCurrentIndex(TypeIndex(ComboBoxSymbolType1, r.SymbolType));
    // Only terminals have a second type to choose; for others the box stays hidden and SymbolType2
    // keeps its value.
    if (r.SymbolType == st_Terminal) {
        ComboBoxSymbolType2->setCurrentIndex(TypeIndex(ComboBoxSymbolType2, r.SymbolType2));
        LabelSymboltype2->show();
        ComboBoxSymbolType2->show();
    }
    FillStateBox(ComboBoxSymbolState, preview, r.SymbolShownState);
    // A state left from another symbol means nothing for one without states, so the record is set
    // back to 0 too.
    if (ComboBoxSymbolState->count() == 0)
        r.SymbolShownState = 0;
    else
        ComboBoxSymbolState->setEnabled(true);
}

void TFormWizardComp::AcceptCorrection(const String& AText)
{
    // The list can have changed since the editor was opened, so the index is tested again.
    if (CE < 0 || CE >= int(FComponent.SymbData.size()))
        return;
    TArrayOfCompData& r = FComponent.SymbData[size_t(CE)];
    // The name and picture do not depend on the pin text, so the list is not redrawn. Dropping the
    // selection closes the editor, and the next selection checks the new text.
    if (FCorrectTag == 4) {
        r.SetPinDataStr(AText);
        FComponent.FPinChaged = true;
        SelectSymbol(-1);
        return;
    }
    // The entry taken apart again, as when it is read from the record.
    r.KVNType = AText;
    // The whole entry goes in and the name alone comes back in the same variable. In the call the
    // second type stands before the first; both have the same C++ type, so a mix-up would compile.
    String name = AText;
    String subName;
    int state = 0;
    TSymbolType type1 = st_None, type2 = st_None;
    GetSubNameAndTypesAndState(name, subName, state, type2, type1);
    // Judged by what is left as the name after the parts were removed. If it is bad, the entry
    // keeps its text in KVNType and shows up red again.
    r.BadKVNTYPE = IsBadSymbolEntry(name);
    r.SymLibFileName = name;
    r.SymbolType = type1;
    r.SymbolType2 = type2;
    r.SymbolSubName = subName;
    r.SymbolShownState = state;
    // Only a usable name is looked up. A type given in the entry stays, and a type left st_None is
    // taken from the library symbol.
    if (!r.BadKVNTYPE) {
        const TLibSymbolFacts facts = FactsOf(name);
        TakeSymbolTypes(r, facts);
        r.NumberOfConnectionPoints = facts.Connections;
    }
    ShowComponentSymbols();
}

void TFormWizardComp::ShowPinRows(const TArrayOfCompData& ARecord)
{
    // The type decides whether the pins have an I/O column. The same answer goes into reading the
    // text and into the number of columns.
    const bool io = HasIOColumn(ARecord.SymbolType);
    const std::vector<TPinRow> rows =
        PinRowsFromText(ARecord.PinDataStr(), ARecord.NumberOfConnectionPoints, io);
    // Each setItem raises itemChanged. Without the flag StorePinGrid would write the half-filled
    // grid back into the record.
    FFilling = true;
    StringGridPins->clear();
    // The number of columns is also a message to StorePinGrid, which takes 4 columns as the sign
    // of an I/O column.
    StringGridPins->setColumnCount(io ? 4 : 3);
    QStringList headers = {Text(4166), Text(4167), Text(4489)};
    if (io)
        headers.append(Text(4168));
    StringGridPins->setHorizontalHeaderLabels(headers);
    StringGridPins->setRowCount(int(rows.size()));
    const QStringList captions = PinMainTypeCaptions();
    for (int i = 0; i < int(rows.size()); ++i) {
        const TPinRow& row = rows[size_t(i)];
        StringGridPins->setItem(i, 0, new QTableWidgetItem(row.Name));
        StringGridPins->setItem(i, 1, new QTableWidgetItem(row.Bracket));
        auto* used = new QTableWidgetItem;
        // The cell can be checked but not typed into, so column 2 changes only through its check
        // mark.
        used->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        used->setCheckState(row.Used ? Qt::Checked : Qt::Unchecked);
        StringGridPins->setItem(i, 2, used);
        if (io) {
            auto* box = new QComboBox(StringGridPins);
            box->setObjectName(QStringLiteral("PinIOType%1").arg(i));
            box->addItems(captions);
            // indexOf gives -1 for a caption that is not in the list; the first entry is then
            // selected.
            box->setCurrentIndex(std::max(0, int(captions.indexOf(row.IOCaption))));
            StringGridPins->setCellWidget(i, 3, box);
            connect(box, &QComboBox::activated, this, [this] { StorePinGrid(); });
        }
    }
    FFilling = false;
    const String file = SymbolFilePath(ARecord.SymLibFileName);
    const QFontMetrics fm = LabelSymbolsCurrentlySelected->fontMetrics();
    // The room for the path is the page width less 30 and the caption before it, with at least 60
    // pixels. The path is shortened in the middle so that folder and file name both stay readable;
    // the tooltip has it in full.
    const int room = std::max(60, PageControl->width() - 30 - fm.horizontalAdvance(Text(4156)));
    LabelSymbolsCurrentlySelected->setText(Text(4156) + fm.elidedText(file, Qt::ElideMiddle, room));
    LabelSymbolsCurrentlySelected->setToolTip(file);
    LabelSymbolsCurrentlySelected->show();
    StringGridPins->setEnabled(!rows.empty());
    StringGridPins->show();
}

void TFormWizardComp::StorePinGrid()
{
    // isHidden is true only if the grid itself was hidden. A grid on a page that is not in front
    // still counts as shown, which isVisible would deny.
    if (CE < 0 || CE >= int(FComponent.SymbData.size()) || StringGridPins->isHidden())
        return;
    TArrayOfCompData& r = FComponent.SymbData[size_t(CE)];
    const bool io = StringGridPins->columnCount() == 4;
    std::vector<TPinRow> rows;
    for (int i = 0; i < StringGridPins->rowCount(); ++i) {
        TPinRow row;
        auto text = [&](int AColumn) {
            // A cell that was never set has no item and counts as an empty text.
            QTableWidgetItem* item = StringGridPins->item(i, AColumn);
            return item ? item->text() : String();
        };
        row.Name = text(0);
        row.Bracket = text(1);
        QTableWidgetItem* used = StringGridPins->item(i, 2);
        row.Used = used && used->checkState() == Qt::Checked;
        // The I/O caption sits in a box inside the cell, so it is read from the widget and not
        // from an item.
        if (io)
            if (auto* box = qobject_cast<QComboBox*>(StringGridPins->cellWidget(i, 3)))
                row.IOCaption = box->currentText();
        rows.push_back(row);
    }
    FComponent.FPinChaged = true;
    // Both must hold: the grid has the column, and the present type uses it. They differ for a
    // moment after SymbolTypeChosen has set a new type while the grid still has its old columns.
    r.SetPinDataStr(PinTextFromRows(rows, io && HasIOColumn(r.SymbolType)));
}

void TFormWizardComp::SymbolTypeChosen(int AIndex)
{
    if (CE < 0 || CE >= int(FComponent.SymbData.size()) || AIndex < 0)
        return;
    TArrayOfCompData& r = FComponent.SymbData[size_t(CE)];
    r.SymbolType = SymbolTypeFromName(ComboBoxSymbolType1->itemText(AIndex), st_None);
    if (StringGridPins->isVisible() || !StringGridPins->isHidden()) {
        // The grid is stored for the new type: "/I:" parts go with the I/O column.
        StorePinGrid();
        // Selecting the entry again builds the grid anew, with the columns that fit the new type.
        SelectSymbol(CE);
    }
}

// Puts a library symbol into the list, at AIndex or at the end if AIndex is no valid entry. The
// record is built completely first and stored last, so an unreadable file leaves the list as it
// was.
bool TFormWizardComp::TakeSymbolFile(const String& AFile, int AIndex)
{
    if (AFile.trimmed().isEmpty())
        return false;
    const TLibSymbolFacts facts = FactsOf(AFile);
    if (!facts.Found) {
        // The failed load was kept by PreviewOf. Removing it lets the file be read again once it
        // exists.
        FPreviews.remove(SymbolFilePath(AFile).toUpper());
        ShowWizardMessage(WizardFormat(4333, {AFile}), mtError, true);
        return false;
    }
    const bool append = AIndex < 0 || AIndex >= int(FComponent.SymbData.size());
    // Replacing starts from the old record, so what is not set below, such as the sub name, is
    // kept. A new entry starts from the defaults.
    TArrayOfCompData r = append ? TArrayOfCompData() : FComponent.SymbData[size_t(AIndex)];
    r.SymLibFileName = AFile;
    // The type and the birth type start out equal. A later choice in the type box changes only the
    // first.
    r.SymbolType = r.SymbolBirthType = facts.Type1;
    r.SymbolType2 = r.SymbolBirthType2 = facts.Type2;
    // The old state number belongs to the old symbol and may not exist in the new one.
    r.SymbolShownState = 0;
    r.NumberOfConnectionPoints = facts.Connections;
    r.BadKVNTYPE = false;
    r.KVNType.clear();
    std::vector<std::pair<int, int>> io;
    // FactsOf has just found the symbol, so PreviewOf gives the same cached entry. One pair is
    // collected for each connection, in their order, because the pins are matched to them by
    // position.
    if (TGdrLibType* type = PreviewOf(AFile)->LibType())
        if (TConnections* conns = type->Connections())
            for (int i = 0; i < conns->Count(); ++i)
                io.push_back({(*conns)[i]->IOStatusMainIndex(), (*conns)[i]->IOStatusExtIndex()});
    r.SetPinDataStr(AddIOStatusToPinText(facts.PinString, io));
    if (append)
        FComponent.SymbData.push_back(r);
    else
        FComponent.SymbData[size_t(AIndex)] = r;
    FComponent.FPinChaged = true;
    SetLabelActive(LabelChoosenSymbols, true);
    ShowComponentSymbols();
    return true;
}

// Lets the user choose a symbol through one of two menus. AWholeRecord is set only by the wizard's
// own menu and means that AChosen is an article number and not a file. False means that nothing
// was chosen.
bool TFormWizardComp::ChooseSymbol(const String& AField, bool AUseMenu, bool AAllowCombi,
                                   String& AChosen, bool& AWholeRecord)
{
    AChosen.clear();
    AWholeRecord = false;
    // The wizard's menu needs both the caller's wish and the flag of the form setup; otherwise the
    // general library menu opens.
    if (AUseMenu && FFlags.ShowExcelButton) {
        RunWizardSymbolMenu(AField, AAllowCombi, AChosen, AWholeRecord);
        return !AChosen.isEmpty();
    }
    TSymbolLibraryMenu* menu = TSymbolLibraryMenu::Instance();
    String file = Defs() ? Defs()->GetLibraries(lt_Symbol) : String();
    if (menu->ExecuteSymbolLibraryMenu(file, nullptr, nullptr, 0, nullptr, false, true) != 1)
        return false;
    AChosen = menu->FFileName;
    return true;
}

bool TFormWizardComp::PickSymbolForList(int AIndex, bool AUseMenu)
{
    String chosen;
    bool wholeRecord = false;
    if (!ChooseSymbol(FDB.DataFieldSymbol, AUseMenu, true, chosen, wholeRecord))
        return false;
    // The choice was an article, so AIndex plays no part: its symbol and pin fields take the place
    // of all entries in the list.
    if (wholeRecord && kvndbdlg::FindDBArticle(chosen) >= 1) {
        // The article's whole set replaces the list.
        auto value = [](const String& AField) {
            // A field the table does not have gives an empty text, and no value is asked for.
            return AField.isEmpty() ? String() : kvndbdlg::GetDBFieldValue(AField);
        };
        FComponent.SymbData =
            SymbolRecordsFromField(kvndbdlg::ExpandDBFileReferences(value(FDB.DataFieldSymbol)),
                                   kvndbdlg::ExpandDBFileReferences(value(FDB.DataFieldPinName)),
                                   false, [this](const String& AFile) { return FactsOf(AFile); });
        FComponent.FPinChaged = true;
        SetLabelActive(LabelChoosenSymbols, true);
        ShowComponentSymbols();
        return true;
    }
    // An article that was not found also comes here, and the list stays unchanged. The result true
    // says that something was chosen, not that it was taken over; TakeSymbolFile reports its own
    // errors.
    if (!wholeRecord && !chosen.trimmed().isEmpty())
        TakeSymbolFile(chosen, AIndex);
    return true;
}

void TFormWizardComp::RunWizardSymbolMenu(const String& AField, bool AAllowCombi, String& AText,
                                          bool& AWholeRecord)
{
    AText.clear();
    AWholeRecord = false;
    TSymbolMenuSetup setup;
    setup.Field = AField;
    setup.AllowCombiSelecting = AAllowCombi;
    setup.AlternativeIsOn = FFlags.AlternativeIsOn;
    setup.SymbolFolder = Defs() ? Defs()->GetLibraries(lt_Symbol) : String();
    setup.Manufacturer = FComponent.FManufactor;
    // The first call starts with the component's group. After that the menu opens with the group
    // it was left with, for as long as this form lives.
    setup.GroupNo = FTableCodeUsed ? FLastUsedTableCode : FComponent.FTableCode;
    setup.GroupStr = FTableCodeUsed ? FLastUsedTableCodeText : FComponent.FTableCodeText;
    setup.PathDB = WizardState().DatabaseLibraryFolder;
    // Held by a pointer so that the menu can be made inside the block with the wait cursor and
    // still be run after it, with the normal cursor back.
    std::unique_ptr<TFormCompWizSymbMenu> made;
    {
        // The hourglass while the menu reads the table, also when that raises.
        struct TWait {
            TWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~TWait() { QApplication::restoreOverrideCursor(); }
        } wait;
        made = std::make_unique<TFormCompWizSymbMenu>(
            this, FDB, setup, [this](const String& AName) { return PreviewOf(AName); });
    }
    TFormCompWizSymbMenu& menu = *made;
    menu.exec();
    // Kept whatever the choice was, so leaving the menu without a symbol also moves the group it
    // opens with next time.
    FLastUsedTableCode = menu.ReturnVareGruppeNo;
    FLastUsedTableCodeText = menu.ReturnVareGruppeStr;
    FTableCodeUsed = true;
    // An article number takes precedence over a single symbol. If neither is set, AText is empty
    // and ChooseSymbol reports that nothing was chosen.
    AWholeRecord = !menu.ReturnEntireEAN.isEmpty();
    AText = AWholeRecord ? menu.ReturnEntireEAN : menu.ReturningSymbol;
}

// Opens the symbol generator for the wizard's document window and gives back the name of the
// symbol made, or an empty text without a window or result.
String TFormWizardComp::GenerateSymbol()
{
    TDocWindow* window = FDocWindow;
    if (!window)
        return {};
    window->ChangeCommand(c_Symbol, false);
    const IDocWindowHost* host = DocWindowHost();
    String result;
    // Without a host the measure unit index is 2 and the background white. A window without a
    // drawing passes no default texts.
    ShowSymbolWizard(window->Drawing() ? window->Drawing()->DefTexts() : nullptr,
                     host ? host->MeasureUnitIndex() : 2, window->NormalSnap(), result,
                     host ? host->BackgroundColor() : clWhite, false, this, false, window);
    return result;
}

void TFormWizardComp::RunSymbolGenerator()
{
    if (!FDocWindow)
        return;
    const String result = GenerateSymbol();
    if (result.isEmpty())
        return;
    // The new symbol is read like any other from the library. If it cannot be found no entry is
    // added, and the list is only redrawn.
    const TLibSymbolFacts facts = FactsOf(result);
    if (facts.Found) {
        TArrayOfCompData r;
        r.SymLibFileName = result;
        r.SymbolShownState = 0;
        r.NumberOfConnectionPoints = facts.Connections;
        TakeSymbolTypes(r, facts);
        r.SetPinDataStr(facts.PinString);
        FComponent.SymbData.push_back(r);
        FComponent.FPinChaged = true;
        SetLabelActive(LabelChoosenSymbols, true);
    }
    ShowComponentSymbols();
    ButtonDeleteKVNSymbol->setEnabled(ListViewSymbols->count() > 0);
}

void TFormWizardComp::DeleteSymbolEntry(int AIndex)
{
    // The current row is -1 when nothing is selected, so this test is also the answer to a click
    // without a selection.
    if (AIndex < 0 || AIndex >= int(FComponent.SymbData.size()))
        return;
    FComponent.SymbData.erase(FComponent.SymbData.begin() + AIndex);
    FComponent.FPinChaged = true;
    ShowComponentSymbols();
}

void TFormWizardComp::DuplicateEntry(int AIndex)
{
    if (AIndex < 0 || AIndex >= int(FComponent.SymbData.size()))
        return;
    const TArrayOfCompData copy = FComponent.SymbData[size_t(AIndex)];
    // The copy goes directly behind its original. Duplicating entry 1 of three puts the copy at 2
    // and moves the former entry 2 to 3; the original is then selected again, since the redraw
    // dropped the selection.
    FComponent.SymbData.insert(FComponent.SymbData.begin() + AIndex + 1, copy);
    FComponent.FPinChaged = true;
    ShowComponentSymbols();
    SelectSymbol(AIndex);
}

void TFormWizardComp::MoveEntry(int AFrom, int ATo)
{
    // Moves an entry from code, with the same index rule as dragging in the list. If the indexes
    // lead to no move, the list is not redrawn and the selection stays.
    if (MoveSymbolEntry(FComponent.SymbData, AFrom, ATo)) {
        FComponent.FPinChaged = true;
        ShowComponentSymbols();
    }
}

void TFormWizardComp::RefHelperChosen(int AIndex)
{
    // Index 0 is the heading, and a negative index means no choice.
    if (AIndex <= 0)
        return;
    EditComponentName->setText(RefIdOfEntry(ComboBoxRefHelper->itemText(AIndex)));
    // setText does not raise textEdited, so the label has to be made active here for the chosen id
    // to count.
    SetLabelActive(LabelNameOfComponent, true);
}

void TFormWizardComp::SymbolNext()
{
    // The name is taken from the edit before the page is left, since nothing stores it while it is
    // typed.
    FComponent.FCompName = EditComponentName->text();
    const int page = NextPage(SPMaualBuild, Flow());
    SetStates(page, page, page);
    ShowState();
    // The mechanical page opens without a selected entry; its controls are then set for that and
    // for the component's kind.
    if (page == SPMec) {
        ListViewMecs->clearSelection();
        ShowSelectedMec();
        EnableMecPageByKind();
    }
}

void TFormWizardComp::SymbolPrevious()
{
    FComponent.FCompName = EditComponentName->text();
    const int page = PreviousPage(SPMaualBuild, Flow());
    SetStates(page, page, page);
    ShowState();
    // EnableArticleNext hands the present state on, so the button is enabled first; the component
    // was already accepted once to get here.
    ButtonGoToBuild->setEnabled(true);
    EnableArticleNext();
}

// ---- Field view ---------------------------------------------------------------------------

void TFormWizardComp::BuildFieldView()
{
    // Entries, labels and editors share one index from here on: entry i has the label and the
    // editor at i. ShowFieldViewValues and StoreFieldView rely on it.
    BuildFieldViewEntries(FComponent, FDB);
    QLayout* layout = FieldViewBox->layout();
    // Controls of an earlier call are removed first. The editors go before the labels because
    // their handlers hold pointers to the labels.
    for (QWidget* w : FFieldEditors)
        delete w;
    for (QLabel* l : FFieldLabels)
        delete l;
    FFieldEditors.clear();
    FFieldLabels.clear();
    int i = 0;
    for (const TArrayOfAllOtherMappedFields& entry : FComponent.AllOtherMappedFieldsProcessedLast) {
        auto* label = new QLabel(entry.FMappedDBFieldName, FieldViewBox);
        label->setObjectName(QStringLiteral("FieldViewLabel%1").arg(i));
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        layout->addWidget(label);
        QWidget* editor = nullptr;
        if (entry.FieldType == ft_Boolean) {
            auto* box = new QCheckBox(FieldViewBox);
            // The third, grey state stands for "not given", so a boolean field can be left out of
            // the update and is not forced to yes or no.
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            // clicked comes only from the user, so values set by ShowFieldViewValues do not mark
            // the field by themselves.
            connect(box, &QCheckBox::clicked, this, [this, label] { SetLabelActive(label, true); });
            editor = box;
        } else {
            auto* box = new TFieldCombo(FieldViewBox);
            box->setEditable(true);
            const String field = entry.FMappedDBFieldName;
            // This signal also comes when the code sets the text, hence the test of FFilling.
            // Typing makes the label active, and with it the value is written.
            connect(box, &QComboBox::editTextChanged, this, [this, label] {
                if (!FFilling)
                    SetLabelActive(label, true);
            });
            // The table's values are read when the list first opens.
            box->OnPopup = [this, box, label, field] {
                SetLabelActive(label, true);
                // The table is read once; later the list is already filled. If the field had no
                // values, the next opening asks again.
                if (box->count() > 0)
                    return;
                // Adding entries to an empty box selects the first one and overwrites the typed
                // text. It is therefore kept and put back below, by index if it is in the list and
                // as free text if not.
                const String text = box->currentText();
                try {
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    const QStringList values = DistinctFieldValues(FDB, field);
                    QApplication::restoreOverrideCursor();
                    box->addItems(values);
                } catch (const std::exception& e) {
                    // The wait cursor must be taken back here too, before the message opens; Qt
                    // keeps these cursors on a stack, so each set needs its restore.
                    QApplication::restoreOverrideCursor();
                    ShowWizardMessage(Text(4193) + QStringLiteral("\r\n") +
                                          QString::fromUtf8(e.what()),
                                      mtError, true);
                }
                const int at = box->findText(text);
                if (at >= 0)
                    box->setCurrentIndex(at);
                else
                    box->setEditText(text);
            };
            editor = box;
        }
        editor->setObjectName(QStringLiteral("FieldViewEdit%1").arg(i));
        layout->addWidget(editor);
        SetLabelActive(label, false);
        FFieldLabels.push_back(label);
        FFieldEditors.push_back(editor);
        ++i;
    }
    static_cast<QVBoxLayout*>(layout)->addStretch(1);
}

void TFormWizardComp::ShowFieldViewValues()
{
    // Keeps the text handlers from marking every label as active while the values are put in.
    FFilling = true;
    const auto& entries = FComponent.AllOtherMappedFieldsProcessedLast;
    for (size_t i = 0; i < entries.size() && i < FFieldEditors.size(); ++i) {
        const TArrayOfAllOtherMappedFields& e = entries[i];
        // DifferentData marks a value that is not to be written, for example because several
        // records differ in it. Such a field appears grey, with an empty text or a grey box.
        const bool active = !e.DifferentData;
        SetLabelActive(FFieldLabels[i], active);
        if (auto* box = qobject_cast<QCheckBox*>(FFieldEditors[i]))
            box->setCheckState(!active                   ? Qt::PartiallyChecked
                               : TextToBool(e.fTheValue) ? Qt::Checked
                                                         : Qt::Unchecked);
        else if (auto* combo = qobject_cast<QComboBox*>(FFieldEditors[i]))
            combo->setEditText(active ? e.fTheValue : String());
    }
    FFilling = false;
}

bool TFormWizardComp::StoreFieldView()
{
    auto& entries = FComponent.AllOtherMappedFieldsProcessedLast;
    auto active = [&](size_t i) {
        return FFieldLabels[i]->palette().color(QPalette::WindowText) == QColor(Qt::black);
    };
    // All lengths are checked before anything is stored, so a refusal leaves the entries
    // untouched. With a field size of 30 a text of 31 characters is refused; a size of 0 or less
    // sets no limit, and inactive fields are not checked.
    for (size_t i = 0; i < entries.size() && i < FFieldEditors.size(); ++i)
        if (auto* combo = qobject_cast<QComboBox*>(FFieldEditors[i]))
            if (active(i) && entries[i].FFieldSize > 0 &&
                combo->currentText().size() > entries[i].FFieldSize)
                return false;
    for (size_t i = 0; i < entries.size() && i < FFieldEditors.size(); ++i) {
        if (auto* combo = qobject_cast<QComboBox*>(FFieldEditors[i])) {
            // An inactive field is only marked as not to be written; its old value stays in the
            // entry.
            entries[i].DifferentData = !active(i);
            if (active(i))
                entries[i].fTheValue = combo->currentText();
        } else if (auto* box = qobject_cast<QCheckBox*>(FFieldEditors[i])) {
            // A box left grey is not written, whatever its label says.
            const bool set = active(i) && box->checkState() != Qt::PartiallyChecked;
            entries[i].DifferentData = !set;
            if (set)
                entries[i].fTheValue = BoolToText(box->checkState() == Qt::Checked);
        }
    }
    return true;
}

bool TFormWizardComp::FieldViewNext()
{
    // The texts are stored first. A true answer from ConfirmMultipleUpdate also ends the step
    // here, before the finish page and the update.
    if (!StoreFieldView() || ConfirmMultipleUpdate())
        return false;
    SetStates(SPFinish, SPFinish, SPFinish);
    ShowState();
    // The update writes from FComponent, so the present texts of the article page are collected
    // just before it.
    StoreArticlePage();
    const TWizardMode mode = WizardState().CurrentWizardMode;
    FLastUpdate = mode == wm_EditMultiple || mode == wm_ExternalList
                      ? UpdateSeveralFromForm()
                      : UpdateDatabaseForProject(FDrawing, FComponent, FDB, mode,
                                                 EditCompArt2->text(), EditCompType->text(), false);
    // The finish page shows either its help text or the collected errors. After an error the
    // finish button is disabled, and the way on is back to the field view.
    LabelFinish->setText(FLastUpdate.Written
                             ? HelpText(SPFinish, WizardState().CurrentWizardMode, {})
                             : FLastUpdate.Errors.join(QStringLiteral("\n")));
    ButtonFinish->setEnabled(FLastUpdate.Written);
    return FLastUpdate.Written;
}

void TFormWizardComp::FieldViewPrevious()
{
    // A text too long for its field keeps the user on this page, also when going back.
    if (!StoreFieldView())
        return;
    const int page = PreviousPage(SPFieldView, Flow());
    SetStates(page, page, page);
    ShowState();
}

void TFormWizardComp::Finish()
{
    // Must come before ResetComponent, which clears the values remembered here for the next copy
    // or edit.
    SetFinishedWith(FComponent.FArticle, FComponent.FType, FComponent.CWCode(),
                    FComponent.FTableCodeText, FComponent.FTableCode);
    // The round is complete, so the start page no longer offers to continue it.
    WizardState().ContinueWork = false;
    SetStates(SPStart, SPStart, SPStart);
    ResetComponent(true);
    ResetOtherSymbolPages();
    ShowComponentSymbols();
    ShowState();
}

// ---- The command --------------------------------------------------------------------------

bool RunComponentWizard(const String& AText, TDrawing* ADrawing, const String& ARefIDBasicFormat,
                        Byte AByte, bool ASignals, String& AResult, TDocWindow* AWindow)
{
    // These arguments are accepted but not used; AResult comes back as it was passed in.
    Q_UNUSED(AText);
    Q_UNUSED(ARefIDBasicFormat);
    Q_UNUSED(AByte);
    Q_UNUSED(ASignals);
    Q_UNUSED(AResult);
    // Cleared before the form is built, so that showEvent finds only states set for this run and
    // none left from an earlier one.
    WizardState().ForcedStateHelp = 0;
    WizardState().ForcedStateLabel = 0;
    WizardState().ForcedStateProcess = 0;
    TFormWizardComp form(QApplication::activeWindow(), ADrawing, AWindow);
    // exec runs the dialog to its end, so the saved work has been written by closeEvent before
    // this returns.
    return form.exec() == QDialog::Accepted;
}

bool& LookedForCompWizard()
{
    // One flag for the whole program. closeEvent saves it with the work, and
    // ReopenComponentWizardAfterDesign uses it up.
    static bool looked = false;
    return looked;
}

void ReopenComponentWizardAfterDesign(TDocWindow* AWindow)
{
    if (!LookedForCompWizard() || !AWindow)
        return;
    // Taken back before the form opens again, so that one request leads to one reopening.
    LookedForCompWizard() = false;
    // After the design's own close has run to its end.
    QMetaObject::invokeMethod(
        qApp,
        [window = QPointer<TDocWindow>(AWindow)] {
            // The window may have been destroyed while the call was waiting in the queue; the
            // QPointer is then null and nothing is opened.
            if (!window)
                return;
            String result;
            RunComponentWizard(QStringLiteral("test"), window->Drawing(), String(), 0, true, result,
                               window);
        },
        Qt::QueuedConnection);
}
