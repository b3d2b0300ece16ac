#include "lists/gui/MecLoadDialog.h"

#include "database/library/client/KvnDBDlg.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "files/DefFileChooser.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "library/MecLoadLists.h"
#include "lists/gui/FormButtons.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

TFormPos& FormPos()
{
    static TFormPos Pos;
    return Pos;
}

// Place available's search text while the program runs.
String& AvailableSearchText()
{
    static String Text;
    return Text;
}

// The eleventh letter of the name-list keys, "E" when the text is shorter.
QChar CompletionKey()
{
    const String Keys = GetLanguageText(210);
    return Keys.size() > 10 ? Keys.at(10) : u'E';
}

void SetRed(QComboBox* ABox, bool ARed)
{
    ABox->setStyleSheet(ARed ? QStringLiteral("QComboBox { background-color: red; }") : String());
}

String DefFileText(const String& AFile)
{
    const String Title =
        ReadFileTitleLine(IncludeTrailingBackslashIfNotBlank(ProgramFolder()) + AFile);
    return Title.isEmpty() ? AFile : Format(QStringLiteral("%s [%s]"), {AFile, Title});
}

} // namespace

TMecLoadDialog::TMecLoadDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("MecLoadDialog"));
    auto* Main = new QVBoxLayout(this);
    PanelTop = new QWidget(this);
    auto* TL = new QVBoxLayout(PanelTop);
    DBSymbolFieldLbl = new QLabel(PanelTop);
    DBSymbolFieldBox = new QComboBox(PanelTop);
    SearchLbl = new QLabel(PanelTop);
    auto* SearchRow = new QHBoxLayout;
    SearchTextBox = new QLineEdit(PanelTop);
    SummaBtn = new QPushButton(QStringLiteral("\u03a3"), PanelTop);
    SearchRow->addWidget(SearchTextBox);
    SearchRow->addWidget(SummaBtn);
    PlaceAllBtn = new QRadioButton(PanelTop);
    SearchPlaceBtn = new QRadioButton(PanelTop);
    ShowListChk = new QCheckBox(PanelTop);
    TL->addWidget(DBSymbolFieldLbl);
    TL->addWidget(DBSymbolFieldBox);
    TL->addWidget(PlaceAllBtn);
    TL->addWidget(SearchPlaceBtn);
    TL->addWidget(SearchLbl);
    TL->addLayout(SearchRow);
    TL->addWidget(ShowListChk);
    Main->addWidget(PanelTop);
    auto* PanelBottom = new QWidget(this);
    auto* BL = new QVBoxLayout(PanelBottom);
    SpaceChk = new QCheckBox(PanelBottom);
    BoxesChk = new QCheckBox(PanelBottom);
    AllMechPagesChk = new QCheckBox(PanelBottom);
    ReplaceAllMechanicalSymbols = new QCheckBox(PanelBottom);
    DefFileGrp = new QGroupBox(PanelBottom);
    auto* DL = new QHBoxLayout(DefFileGrp);
    DefFileLbl = new QLabel(DefFileGrp);
    SelectDefFileBtn = new QPushButton(QStringLiteral("..."), DefFileGrp);
    DL->addWidget(DefFileLbl, 1);
    DL->addWidget(SelectDefFileBtn);
    for (QWidget* W : std::initializer_list<QWidget*>{SpaceChk, BoxesChk, AllMechPagesChk,
                                                      ReplaceAllMechanicalSymbols, DefFileGrp})
        BL->addWidget(W);
    Main->addWidget(PanelBottom);
    AddOkCancelRow(this, Main, OKBtn, CancelBtn);
    connect(ReplaceAllMechanicalSymbols, &QCheckBox::toggled, this, [this] { ReplaceAllClick(); });
    connect(PlaceAllBtn, &QRadioButton::toggled, this, [this] { PlaceChoiceClick(); });
    connect(SummaBtn, &QPushButton::clicked, this, [this] { SummaBtnClick(); });
    auto* Completion =
        new QShortcut(QKeySequence(Qt::ALT | QKeySequence(CompletionKey())[0].key()), this);
    connect(Completion, &QShortcut::activated, this, [this] {
        if (SummaBtn->isVisible() && SummaBtn->isEnabled())
            SummaBtnClick();
    });
    connect(DBSymbolFieldBox, &QComboBox::currentIndexChanged, this,
            [this] { SetRed(DBSymbolFieldBox, false); });
    connect(SelectDefFileBtn, &QPushButton::clicked, this, [this] {
        String File = Defs() ? Defs()->GetStr(kk_MechDefFile) : String();
        if (!SelectDefinitionFile(217, File, false))
            return;
        if (Defs())
            Defs()->SetStr(kk_MechDefFile, File);
        DefFileLbl->setText(DefFileText(File));
    });
    LoadFormPos(this, FormPos());
}

TMecLoadDialog::~TMecLoadDialog()
{
    SaveFormPos(this, FormPos());
}

void TMecLoadDialog::ReplaceAllClick()
{
    const bool On = !ReplaceAllMechanicalSymbols->isChecked();
    for (QWidget* W : std::initializer_list<QWidget*>{
             PanelTop, PlaceAllBtn, SearchLbl, SearchTextBox, SearchPlaceBtn, SummaBtn, ShowListChk,
             DBSymbolFieldLbl, DBSymbolFieldBox, DefFileGrp, AllMechPagesChk, SpaceChk})
        W->setEnabled(On);
    if (On)
        PlaceChoiceClick();
}

void TMecLoadDialog::PlaceChoiceClick()
{
    const bool Search = SearchPlaceBtn->isChecked();
    SearchTextBox->setEnabled(Search);
    SummaBtn->setEnabled(Search);
    if (Search)
        SearchTextBox->setFocus();
}

void TMecLoadDialog::SummaBtnClick()
{
    if (!Drawing)
        return;
    SearchTextBox->setText(
        Drawing->GetNewName(TObjectTypeSet{ot_Symbol}, TSymbolTypeSet(), gs_NextFree, false, false,
                            true, String(), SearchTextBox->text(), String(), ns10, 1, st_Normal));
}

bool ShowMecLoadDialog(TMecLoadMode AMode, TDrawing& AProject, TDocPage& APage, String& ASearchText,
                       bool& AReplaceAll, bool& ABoxes)
{
    const String PageField = APage.MechLoadDBField();
    if (AMode == mlm_Mechanical && PageField.trimmed().isEmpty()) {
        ErrorMessageBox(GetLanguageText(1451));
        return false;
    }
    if (AMode == mlm_Power) {
        for (const auto& [Kind, Text] : {std::pair{dfPowerSymbol, 1562}, {dfPowerPins, 1563}})
            if (!kvndbdlg::ISDBFieldAssigned(Kind)) {
                ErrorMessageBox(GetLanguageText(Word(Text)));
                return false;
            }
    }
    if (AMode == mlm_Available && !kvndbdlg::ISDBFieldAssigned(dfSymbol)) {
        ErrorMessageBox(GetLanguageText(1600));
        return false;
    }
    TDefsObject* D = Defs();
    bool Result = false;
    {
        TMecLoadDialog Form;
        Form.LoadMode = AMode;
        Form.Drawing = &AProject;
        const bool Mechanical = APage.PageType() != pt_Schematic;
        Form.DefFileGrp->setVisible(AMode == mlm_Mechanical && ProgramType() == 3);
        if (Form.DefFileGrp->isVisibleTo(&Form))
            Form.DefFileLbl->setText(DefFileText(D ? D->GetStr(kk_MechDefFile) : String()));
        if (AMode == mlm_Mechanical && ProgramType() == 2 && Mechanical) {
            Form.SpaceChk->setChecked(D && D->GetBool(kk_MechSpace));
            Form.BoxesChk->setChecked(D && D->GetBool(kk_MechBoxes));
            Form.AllMechPagesChk->setChecked(D && D->GetBool(kk_AllMechPages));
        } else {
            Form.SpaceChk->hide();
            Form.BoxesChk->hide();
            Form.AllMechPagesChk->hide();
        }
        if (AMode == mlm_Mechanical)
            ASearchText = APage.MechLoadSearchStr();
        else if (AMode == mlm_Available)
            ASearchText = AvailableSearchText();
        if (AMode != mlm_Mechanical) {
            Form.ShowListChk->hide();
            Form.DBSymbolFieldLbl->hide();
            Form.DBSymbolFieldBox->hide();
        } else {
            QStringList Symbols, Fields;
            kvndbdlg::GetSymbolFieldNames(Symbols);
            kvndbdlg::GetDataBaseFieldNames(Fields);
            const bool IsTableField = Fields.contains(PageField, Qt::CaseInsensitive);
            if (!Symbols.contains(PageField, Qt::CaseInsensitive) && IsTableField)
                Symbols << PageField;
            Form.DBSymbolFieldBox->addItems(Symbols);
            const int At = Form.DBSymbolFieldBox->findText(PageField, Qt::MatchFixedString);
            Form.DBSymbolFieldBox->setCurrentIndex(At);
            SetRed(Form.DBSymbolFieldBox, At < 0);
            Form.ShowListChk->setChecked(D && D->GetBool(kk_MechLoadList));
        }
        const auto T = [](Word N) { return GetLanguageText(N); };
        Form.setWindowTitle(T(AMode == mlm_Power       ? 1561
                              : AMode == mlm_Available ? 1602
                              : Mechanical             ? 1171
                                                       : 3021));
        Form.SearchLbl->setText(T(1172));
        Form.PlaceAllBtn->setText(T(1173));
        Form.DBSymbolFieldLbl->setText(T(2517));
        Form.SearchPlaceBtn->setText(T(1174));
        Form.OKBtn->setText(T(119));
        Form.CancelBtn->setText(T(56));
        Form.DefFileGrp->setTitle(T(1994));
        Form.SpaceChk->setText(T(2525));
        Form.BoxesChk->setText(T(2067));
        Form.AllMechPagesChk->setText(T(2476));
        Form.ShowListChk->setText(T(2392));
        Form.ReplaceAllMechanicalSymbols->setText(T(4433));
        Form.ReplaceAllMechanicalSymbols->setChecked(AReplaceAll);
        (ASearchText.trimmed().isEmpty() ? Form.PlaceAllBtn : Form.SearchPlaceBtn)
            ->setChecked(true);
        Form.SearchTextBox->setText(ASearchText);
        Form.SummaBtn->setToolTip(T(862) + QStringLiteral(" (Alt+") + CompletionKey() + u')');
        Form.ReplaceAllClick();
        Form.PlaceChoiceClick();

        if (RunForm(&Form, QStringLiteral("TMecLoadDialog"))) {
            if (Form.ReplaceAllMechanicalSymbols->isChecked()) {
                AReplaceAll = true;
                ABoxes = Form.BoxesChk->isChecked();
                Result = true;
            } else {
                AReplaceAll = false;
                ASearchText =
                    Form.SearchPlaceBtn->isChecked() ? Form.SearchTextBox->text() : String();
                if (Form.SearchPlaceBtn->isChecked()) {
                    if (AMode == mlm_Mechanical)
                        APage.SetMechLoadSearchStr(ASearchText);
                    else if (AMode == mlm_Available)
                        AvailableSearchText() = ASearchText;
                }
                if (AMode == mlm_Mechanical && Form.DBSymbolFieldBox->currentIndex() >= 0)
                    APage.SetMechLoadDBField(Form.DBSymbolFieldBox->currentText());
                ABoxes = Form.BoxesChk->isChecked();
                {
                    const TMecLoadWaitCursor Wait;
                    if (AMode == mlm_Available)
                        Result = BuildSymbolSetList(AProject, &APage, ASearchText);
                    else if (AMode == mlm_Power || !Form.ShowListChk->isChecked())
                        Result =
                            BuildMecLoadList(AMode == mlm_Power, Form.AllMechPagesChk->isChecked(),
                                             AProject, true, ASearchText, &APage);
                    else
                        Result = true;
                }
                if (D) {
                    if (!Form.SpaceChk->isHidden())
                        D->SetBool(kk_MechSpace, Form.SpaceChk->isChecked());
                    if (!Form.BoxesChk->isHidden())
                        D->SetBool(kk_MechBoxes, Form.BoxesChk->isChecked());
                    if (!Form.AllMechPagesChk->isHidden())
                        D->SetBool(kk_AllMechPages, Form.AllMechPagesChk->isChecked());
                    if (AMode == mlm_Mechanical)
                        D->SetBool(kk_MechLoadList, Form.ShowListChk->isChecked());
                }
            }
        }
    }
    ProcessMessagesGuarded();
    return Result;
}

void RegisterMecLoadDialog()
{
    TSymbolCommandDialogs Commands = SymbolCommandDialogs();
    Commands.ShowLoadDialog = [](TDocWindow& AWindow, TLoadDialogRequest& ARequest) {
        if (!AWindow.Drawing() || !AWindow.CurPage() || ARequest.Kind < 0 || ARequest.Kind > 2)
            return false;
        return ShowMecLoadDialog(TMecLoadMode(ARequest.Kind), *AWindow.Drawing(),
                                 *AWindow.CurPage(), ARequest.ListFile, ARequest.ReplaceAll,
                                 ARequest.UseBoxes);
    };
    SetSymbolCommandDialogs(std::move(Commands));
}
