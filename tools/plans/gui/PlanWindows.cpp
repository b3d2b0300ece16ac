/*
 * Supplies what the plan windows share: a host that answers their questions through the program's
 * facade, and helpers that build, fill and read their controls. The host works on the global
 * facade and fetches its pointer again whenever that may have been replaced. The page-header
 * helpers take the host as an argument and keep a combo box's text across refills. Lengths travel
 * as whole thousandths of a millimetre and are turned into text and back here. The symbol-text
 * functions copy flags between a settings record and its frame, one for each direction.
 */
#include "PlanWindows.h"

#include "tools/plans/app/PlanStart.h"
#include "tools/plans/cable/CableRequest.h"
#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolclient/ManipulationForm.h"
#include "tools/toolkit/EditValid.h"
#include "tools/toolkit/SymbolTextFrame.h"
#include "tools/toolkit/UICBase.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleApplicationPreferencesProxy.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace plan {

namespace {

// The application preference that names the page-header folder.
constexpr int PageHeaderFolderIndex = 1;

// Holds a borrowed pointer to the global facade. Whatever replaces the global one must be followed
// by reading GlobalKvn() again, as Reconnect and UnlockProgram do.
class TKvnWindowHost : public TPlanWindowHost {
public:
    TKvnWindowHost()
    {
        CreateGlobalKvn(QStringLiteral("4.50"));
        FKvn = GlobalKvn();
    }

    std::unique_ptr<TStringList> PageHeaders() override
    {
        std::unique_ptr<TStringList> Headers;
        FKvn->GetPageHeaders(Headers);
        // No list becomes an empty one, so callers can loop over the result without testing for
        // null.
        if (!Headers)
            Headers = std::make_unique<TStringList>();
        return Headers;
    }

    String SelectPageheader(QWidget* AParent, const String& AStartFolder) override
    {
        return FKvn->SelectPageheaderDlg(AParent, AStartFolder, false);
    }

    // Asks through the direct interface if there is one, otherwise through the bus. With neither,
    // the folder is empty and BrowsePageHeader passes that on to the dialog.
    String PageHeaderFolder() override
    {
        if (kvn::IKvnApplication* App = FKvn->ApplicationIntf())
            return kvn::safe::IKvnApplicationPreferences(
                       kvn::safe::IKvnApplication(kvn::KvnPtr<kvn::IKvnApplication>(App))
                           .Get_Preferences())
                .Get_LibraryFolder(PageHeaderFolderIndex);
        if (const kvn::bus::IKvnApplicationProxy* Bus = FKvn->ApplicationBus())
            return kvn::bus::IKvnApplicationPreferencesProxy(Bus->Get_Preferences())
                .Get_LibraryFolder(PageHeaderFolderIndex);
        return String();
    }

    std::unique_ptr<TStringList> TerminalNames() override { return GetTerminalNames(*FKvn); }

    std::unique_ptr<TStringList> CableNames() override
    {
        TPlanHost Host(*FKvn);
        auto Names = std::make_unique<TStringList>();
        // Default-constructed criteria are passed, so no choice made in a window narrows these
        // names.
        for (const String& Name : GetCriteriaCableNames(Host, TCriteriasRec(), false))
            Names->Add(Name);
        return Names;
    }

    String ProjectTitle() override
    {
        try {
            const String Title = FKvn->GetProjectTitle();
            // An untitled project goes by its name; if the program cannot be asked, the text is
            // empty and no error reaches the window.
            return Title.isEmpty() ? FKvn->GetProjectName() : Title;
        } catch (const Exception&) {
            return String();
        }
    }

    // The receiver's token tells the program where to send MsgProgramTerminates. A failure is
    // logged and the window goes on without that notice.
    void SendOnTerminate(QWidget* AWindow) override
    {
        try {
            auto* Receiver = new TClientReceiver(
                AWindow, QString::fromLatin1(AWindow->metaObject()->className()),
                AWindow->windowTitle(), FKvn);
            FKvn->SendOnTerminate(int32_t(Receiver->Token()), int32_t(MsgProgramTerminates));
        } catch (const Exception& E) {
            LogMessage(QStringLiteral("The program does not tell its end to %1: %2")
                           .arg(AWindow->objectName(), E.Message()));
        }
    }

    TKvn* Facade() override { return FKvn; }

    void Reconnect(const String& AMinVersion) override
    {
        const TKvn* Old = GlobalKvn();
        // A facade without a bus connection is kept as it is, and AMinVersion then plays no part.
        if (Old && !Old->ApplicationBus()) {
            FKvn = GlobalKvn();
            return;
        }
        // The new facade is made before the old one goes: a refused one leaves the old in place.
        TKvn* Made =
            Old ? new TKvn(kvn::bus::TKvnBusObject(*Old->ApplicationBus()), AMinVersion) : nullptr;
        // Made is null only when there was no facade at all; one is then created from scratch.
        if (Made)
            SetGlobalKvn(Made);
        else
            CreateGlobalKvn(AMinVersion);
        FKvn = GlobalKvn();
    }

    // Works without an earlier facade too: one is created first, with an empty version text.
    void UnlockProgram() override
    {
        if (!GlobalKvn())
            CreateGlobalKvn(String());
        FKvn = GlobalKvn();
        FKvn->LockUserInterface(int32_t(PlanWindowToken()), false);
    }

private:
    TKvn* FKvn = nullptr;
};

// Without a separator both searches give -1, so the whole text is returned. For "C:\Hdr\A3.SYM"
// the last separator is at 6, and the text from 7 on is "A3.SYM".
String FileNamePart(const String& APath)
{
    return APath.mid(std::max(APath.lastIndexOf(u'\\'), APath.lastIndexOf(u'/')) + 1);
}

bool HasFolder(const String& APath)
{
    return APath.contains(u'/') || APath.contains(u'\\');
}

} // namespace

std::unique_ptr<TPlanWindowHost> CreateKvnWindowHost()
{
    return std::make_unique<TKvnWindowHost>();
}

// idClicked comes from clicks, not from setChecked, so a choice made through SetItemIndex emits no
// Clicked.
TRadioGroup::TRadioGroup(QWidget* AParent) : QGroupBox(AParent), FButtons(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    connect(FButtons, &QButtonGroup::idClicked, this, [this] { emit Clicked(); });
}

void TRadioGroup::SetItems(const QStringList& AItems)
{
    // Read before any button is deleted, because the checked state goes with its button.
    const int Index = ItemIndex();
    const QList<QAbstractButton*> Old = FButtons->buttons();
    // With an unchanged count only the captions change, so new texts for the same choices keep the
    // buttons and the selection.
    if (Old.size() == AItems.size()) {
        for (int i = 0; i < AItems.size(); ++i)
            FButtons->button(i)->setText(AItems[i]);
        return;
    }
    for (QAbstractButton* B : Old)
        delete B;
    for (int i = 0; i < AItems.size(); ++i) {
        auto* B = new QRadioButton(AItems[i], this);
        FButtons->addButton(B, i);
        layout()->addWidget(B);
    }
    // A choice that no longer exists is dropped: with index 2 checked and only two new items,
    // nothing is checked.
    SetItemIndex(Index);
}

// Goes by id rather than by the group's own order, so the position in the result equals
// ItemIndex().
QStringList TRadioGroup::Items() const
{
    QStringList Result;
    for (int i = 0; i < FButtons->buttons().size(); ++i)
        Result << FButtons->button(i)->text();
    return Result;
}

// Gives -1 when no button is checked.
int TRadioGroup::ItemIndex() const
{
    return FButtons->checkedId();
}

// An index without a button is ignored; passing -1 therefore does not clear the current choice.
void TRadioGroup::SetItemIndex(int AIndex)
{
    if (QAbstractButton* B = FButtons->button(AIndex))
        B->setChecked(true);
}

// Takes thousandths of a millimetre and writes no needless zeros: 2500 gives "2.5" and 3000 gives
// "3", with the decimal separator of the format settings.
String LengthText(int32_t AValue)
{
    String Text = QString::number(AValue / 1000.0, 'f', QLocale::FloatingPointShortest);
    return Text.replace(u'.', FormatSettings().DecimalSeparator);
}

// Accepts comma and point alike, whatever the format settings say: "2,5" gives 2500. Digit
// grouping is refused, since "1.234,5" becomes "1.234.5", which is no number.
int32_t LengthValue(const String& AText)
{
    String Text = AText.trimmed();
    Text.replace(u',', u'.');
    bool Ok = false;
    const double Mm = Text.toDouble(&Ok);
    if (!Ok || !std::isfinite(Mm))
        throw EConvertError(
            Format(QStringLiteral("'%s' is not a valid floating point value"), {AText}));
    // The default rounding mode takes halves to the even neighbour.
    const double Value = std::nearbyint(Mm * 1000.0);
    // Tested while still a double, as the cast is undefined outside the range; the largest length
    // is 2147483.647.
    if (Value < std::numeric_limits<int32_t>::min() || Value > std::numeric_limits<int32_t>::max())
        throw ERangeError(Format(QStringLiteral("'%s' is out of range"), {AText}));
    return static_cast<int32_t>(Value);
}

void FillPageHeaderList(TPlanWindowHost& AHost, QComboBox* ABox)
{
    // Taken before clear(), which empties the box; it is put back at the end even if the list
    // could not be read.
    const String Kept = ABox->currentText();
    ABox->clear();
    try {
        const std::unique_ptr<TStringList> Headers = AHost.PageHeaders();
        for (int i = 0; i < Headers->Count(); ++i)
            ABox->addItem((*Headers)[i]);
    } catch (const Exception&) {
        ToolErrorBox(GetToolString(5018));
    }
    // A text missing from the new list gives -1, which selects no entry; the text is then restored
    // as free input.
    ABox->setCurrentIndex(ABox->findText(Kept, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    if (ABox->currentIndex() < 0)
        ABox->setEditText(Kept);
}

// Refills the list, then selects AHeader. With a folder it must equal an entry completely. A bare
// name is compared with the file part of each entry and the first match wins: "A3" becomes
// "A3.SYM" and finds "C:\Hdr\A3.SYM". Case counts in both.
void SetPageHeaderIn(TPlanWindowHost& AHost, QComboBox* ABox, const String& AHeader)
{
    FillPageHeaderList(AHost, ABox);
    if (AHeader.isEmpty()) {
        ABox->setCurrentIndex(-1);
        ABox->setEditText(String());
        return;
    }
    int Found = -1;
    if (HasFolder(AHeader)) {
        Found = ABox->findText(AHeader, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    } else {
        const String Name =
            QFileInfo(AHeader).suffix().isEmpty() ? AHeader + QStringLiteral(".SYM") : AHeader;
        for (int i = 0; i < ABox->count() && Found < 0; ++i) {
            if (FileNamePart(ABox->itemText(i)) == Name)
                Found = i;
        }
    }
    // An unknown header is added as it was given, without the suffix used for the search, so the
    // setting is not lost.
    if (Found < 0) {
        ABox->addItem(AHeader);
        Found = ABox->count() - 1;
    }
    ABox->setCurrentIndex(Found);
}

void BrowsePageHeader(TPlanWindowHost& AHost, QWidget* AParent, QComboBox* ABox)
{
    const String Text = ABox->currentText();
    // The folder of the current text includes its last separator: "C:\Hdr\A3.SYM" starts the
    // dialog in "C:\Hdr\". A bare name starts it in the folder from the preferences.
    const String Folder =
        HasFolder(Text) ? Text.left(std::max(Text.lastIndexOf(u'\\'), Text.lastIndexOf(u'/')) + 1)
                        : AHost.PageHeaderFolder();
    const String File = AHost.SelectPageheader(AParent, Folder);
    // No file chosen leaves the box as it was.
    if (File.isEmpty())
        return;
    ABox->addItem(File);
    ABox->setCurrentIndex(ABox->count() - 1);
}

// Keeps the box's history: a new text goes to the top and becomes current, while one already
// listed stays where it is.
void AppendTextToCombobox(QComboBox* ABox)
{
    const String Text = ABox->currentText();
    if (!Text.isEmpty() &&
        ABox->findText(Text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        ABox->insertItem(0, Text);
        ABox->setCurrentIndex(0);
    }
    // A call adds at most one entry, so one removal keeps a list of ten at ten: the eleventh, at
    // the bottom, goes. A longer list loses one entry per call.
    if (ABox->count() > 10)
        ABox->removeItem(ABox->count() - 1);
}

TSymbolTextsVisible ReadSymbolTextFrame(const TSymbolTextFrame& AFrame, bool AAsInProject)
{
    TSymbolTextsVisible V;
    const TTextVisible Terms = AFrame.TextsVisibleTerminals();
    const TTextVisible Others = AFrame.TextsVisibleOthers();
    const TTextVisible Cables = AFrame.TextsVisibleCables();
    V.TermName = Terms.NameText;
    V.TermFunction = Terms.FunctionText;
    V.TermType = Terms.TypeText;
    V.TermArticle = Terms.ArticleText;
    V.TermConnName = Terms.ConnText;
    V.ShowTermNameOnceOnly = Terms.OnceOnly;
    V.SymName = Others.NameText;
    V.SymFunction = Others.FunctionText;
    V.SymType = Others.TypeText;
    V.SymArticle = Others.ArticleText;
    V.SymConnName = Others.ConnText;
    V.CableFunction = Cables.FunctionText;
    V.CableArticle = Cables.ArticleText;
    V.CableType = Cables.TypeText;
    // These two do not come from the frame; they are true in every record read here.
    V.SymConnFunctionOnPLCs = true;
    V.CableName = true;
    V.VisibilityAsInProject = AAsInProject;
    return V;
}

// The counterpart of ReadSymbolTextFrame. SymConnFunctionOnPLCs, CableName and
// VisibilityAsInProject are not passed to the frame, so a caller that needs them must keep them
// itself.
void ShowSymbolTextFrame(TSymbolTextFrame& AFrame, const TSymbolTextsVisible& V)
{
    TTextVisible Terms;
    Terms.NameText = V.TermName;
    Terms.FunctionText = V.TermFunction;
    Terms.TypeText = V.TermType;
    Terms.ArticleText = V.TermArticle;
    Terms.ConnText = V.TermConnName;
    Terms.OnceOnly = V.ShowTermNameOnceOnly;
    TTextVisible Others;
    Others.NameText = V.SymName;
    Others.FunctionText = V.SymFunction;
    Others.TypeText = V.SymType;
    Others.ArticleText = V.SymArticle;
    Others.ConnText = V.SymConnName;
    TTextVisible Cables;
    Cables.FunctionText = V.CableFunction;
    Cables.ArticleText = V.CableArticle;
    Cables.TypeText = V.CableType;
    AFrame.SetTextsVisibleTerminals(Terms);
    AFrame.SetTextsVisibleOthers(Others);
    AFrame.SetTextsVisibleCables(Cables);
}

// Offers the names not yet ignored beside the ignored ones. Names are compared without case: from
// X1, X2, X3 with "x2" ignored, the candidates are X1 and X3. The dialog works on separate lists,
// so the widget changes only when it is accepted.
void SelectIgnoredItems(const TStringList& AAll, QListWidget* AIgnored, const String& AKind)
{
    std::unique_ptr<TStringList> Ignored = ListViewCaptions(AIgnored);
    auto Candidates = std::make_unique<TStringList>();
    for (int i = 0; i < AAll.Count(); ++i) {
        bool Listed = false;
        for (int j = 0; j < Ignored->Count() && !Listed; ++j)
            Listed = (*Ignored)[j].compare(AAll[i], Qt::CaseInsensitive) == 0;
        if (!Listed)
            Candidates->Add(AAll[i]);
    }
    if (ManipulateLists(Candidates, Ignored, Format(GetToolString(52000), {AKind.toLower()}),
                        Format(GetToolString(52002), {AKind}),
                        Format(GetToolString(52001), {AKind})) == QDialog::Accepted)
        FillListView(AIgnored, Ignored.get());
}

String Colon(Word AId)
{
    return GetToolString(AId) + u':';
}

// The limits and the step apply to the number as typed in the edit, not to the stored thousandths
// that LengthValue returns.
TEditValid* NewLengthEdit(QWidget* AParent, const char* AName, const char* AInitial, double AMin,
                          double AMax, double AMultiple)
{
    auto* Edit = Named(new TEditValid(AParent), AName);
    Edit->setText(QString::fromLatin1(AInitial));
    Edit->Validation().SetIsNumber(true);
    Edit->Validation().SetMinValue(AMin);
    Edit->Validation().SetMaxValue(AMax);
    Edit->Validation().SetMultibleOf(AMultiple);
    return Edit;
}

TComboboxValid* NewLineWidthBox(QWidget* AParent, const char* AName)
{
    auto* Box = Named(new TComboboxValid(AParent), AName);
    Box->setEditText(QStringLiteral("0"));
    Box->Validation().SetIsNumber(true);
    Box->Validation().SetMinValue(0.01L);
    Box->Validation().SetMaxValue(20);
    return Box;
}

// Builds both header sheets alike and hands the new boxes and buttons back through the references.
// AWith, if given, moves to the second sheet in front of its box. The tab titles are left empty
// here.
void AddPageHeaderSheets(QTabWidget* ATabs, QComboBox*& ABox1, QToolButton*& ABrowse1,
                         QComboBox*& ABox2, QToolButton*& ABrowse2, QCheckBox* AWith)
{
    const auto Sheet = [ATabs](const char* AName, const char* ABoxName, QComboBox*& ABox,
                               QToolButton*& ABrowse, QCheckBox* ABefore) {
        auto* W = Named(new QWidget(ATabs), AName);
        auto* H = new QHBoxLayout(W);
        if (ABefore) {
            ABefore->setParent(W);
            H->addWidget(ABefore);
        }
        ABox = Named(new QComboBox(W), ABoxName);
        ABox->setEditable(true);
        ABox->setMinimumWidth(240);
        ABrowse = new QToolButton(W);
        ABrowse->setText(QStringLiteral("..."));
        H->addWidget(ABox, 1);
        H->addWidget(ABrowse);
        ATabs->addTab(W, String());
    };
    Sheet("TabSheetHeader1", "CmbPageheader1", ABox1, ABrowse1, nullptr);
    Sheet("TabSheetHeader2", "CmbPageheader2", ABox2, ABrowse2, AWith);
}

// The texts are set on the class, not on one field, and are fetched at the moment of the call;
// after a change of language they stay as they were until this runs again.
void SetValidationTexts()
{
    TValidErrorStrings Errors;
    Errors.NotANumber = GetToolString(1000);
    Errors.NotAnInteger = GetToolString(1001);
    Errors.MustBeBetween = GetToolString(1003);
    Errors.MustContainChar = GetToolString(1002);
    Errors.MustBeMultibleOf = GetToolString(1006);
    TValidation::SetErrorStrings(Errors);
}

// Adds the button column on the right of ARow. The buttons belong to AOwner and the result holds
// only pointers to them. The save button's object name comes from the caller. OK and Cancel get no
// caption here.
TSettingsButtons AddSettingsButtons(QWidget* AOwner, QBoxLayout* ARow, const char* ASaveName)
{
    TSettingsButtons B;
    auto* Right = new QVBoxLayout;
    ARow->addLayout(Right);
    B.Ok = Named(new QPushButton(AOwner), "BtnOk");
    B.Ok->setDefault(true);
    B.Cancel = Named(new QPushButton(AOwner), "BtnCancel");
    Right->addWidget(B.Ok);
    Right->addWidget(B.Cancel);
    auto* Tools = new QHBoxLayout;
    B.LoadDefaults = Named(new QToolButton(AOwner), "BtnLoadDefaults");
    B.SaveDefaults = Named(new QToolButton(AOwner), ASaveName);
    B.LoadSystemDefaults = Named(new QToolButton(AOwner), "BtnLoadSystemDefaults");
    B.LoadDefaults->setText(QStringLiteral("L"));
    B.SaveDefaults->setText(QStringLiteral("S"));
    B.LoadSystemDefaults->setText(QStringLiteral("R"));
    for (QToolButton* T : {B.LoadDefaults, B.SaveDefaults, B.LoadSystemDefaults})
        Tools->addWidget(T);
    Right->addLayout(Tools);
    // Takes up the spare height, so the buttons stay together at the top.
    Right->addStretch();
    return B;
}

void TPlanMemCombobox::focusOutEvent(QFocusEvent* AEvent)
{
    // The typed text is stored when the focus leaves the box, so it enters the history without any
    // button being pressed.
    AppendTextToCombobox(this);
    // Past the general box's own history rule.
    QComboBox::focusOutEvent(AEvent);
}

} // namespace plan
