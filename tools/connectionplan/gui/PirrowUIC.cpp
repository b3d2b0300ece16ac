// The connection plan configuration copied between the settings window and the current
// configuration.

#include "PirrowForm.h"

#include "tools/connectionplan/core/PirrowConfig.h"
#include "tools/toolclient/FrameCriterias.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace connplan {

namespace {

const String TermSymbolList = QStringLiteral("TermSymbolList");

// The configuration's own file wins, and the general settings file is taken only when that name is
// empty. Reading and saving the symbol list both go through here, so they use the same file.
String SettingsFile()
{
    const String File = TUIC::GetConfig().Inifilename;
    return File.isEmpty() ? TUIC::GetInifileName() : File;
}

// A text missing from the list gives index -1, which deselects. The text is then put in the edit
// field, so ReadConfig still gets it back through currentText.
void ShowText(QComboBox* ABox, const String& AText)
{
    const int Index = ABox->findText(AText, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ABox->setCurrentIndex(Index);
    if (Index < 0)
        ABox->setEditText(AText);
}

} // namespace

void TWindowUIC::ReadConfig(TFormMain& F)
{
    // Into a copy: a value that cannot be taken leaves the current configuration as it was.
    TConfigPirrow C(TUIC::GetConfig().Inifilename);
    // Fields that no line below sets keep their current values because of this first copy.
    TUIC::GetConfig().AssignTo(C);
    C.UseBlackBoxes = true;
    // Three buttons make two flags: rows gives false/false, columns gives TopToBottom only, one
    // column gives both.
    C.TopToBottom = F.BtnColumns->isChecked() || F.BtnOneColumn->isChecked();
    C.OneColumn = F.BtnOneColumn->isChecked();
    C.PageHeader1 = F.CmbPageheader1->currentText();
    // An empty name is the only record that the second header is off; UpdateUIFromConfig derives
    // the check box from it.
    C.PageHeader2 = F.ChkWithPageHeader->isChecked() ? F.CmbPageheader2->currentText() : String();
    C.TerminalSymbolfile = F.CmbTermSymbol->currentText();
    C.ShowWireNo = F.ChkShowWireNo->isChecked();
    C.ShowPageRef = F.ChkShowPageRef->isChecked();
    C.ShowOwnPinName = F.ChkShowOwnPinName->isChecked();
    C.ShowLADName = F.ChkLADName->isChecked();
    C.ShowLADType = F.ChkLADType->isChecked();
    C.ShowLADArticle = F.ChkLADArticle->isChecked();
    C.ShowLADFunction = F.ChkLADFunction->isChecked();
    C.DBPinPosition = F.ChkDBPinPosition->isChecked();
    C.DBPinData = F.ChkConnectionsFromDatabase->isChecked();
    C.SetPageRefDes = F.ChkSetPageRefDes->isChecked();
    C.InclNotConnected = F.ChkIncludeNotConnectedComponents->isChecked();
    C.InclNotConnectedTermsOnly = F.ChkTerminalsOnly->isChecked();
    C.OwnPinNameSep = F.EditOwnPinName->text();
    // Throws for a length out of range, such as 3000000, which ends the method before the final
    // AssignTo.
    C.ConnLineLength = ConnLineLengthValue(F.EditConnLineLength->text());
    C.TermsFromDB = true;
    C.DBSymbolField = F.EditDBSymbolField->text();
    // Must come after DBSymbolField is read: without a field name the symbol cannot be looked up,
    // so the check alone does not switch this on.
    C.SymbolFromDB = F.ChkSymbolFromDatabase->isChecked() && !C.DBSymbolField.isEmpty();
    C.ComponentCriterias = F.FrameCriterias->GetCriterias();
    // The window edits component criteria only, so cable and terminal criteria copied from the
    // current configuration are cleared.
    C.CableCriterias = plan::TCriteriasRec();
    C.TermCriterias = plan::TCriteriasRec();
    C.StandardSorted = true;
    // The list may be null. The captions are a temporary that is gone after this statement, so
    // they are copied with Assign and not kept by pointer.
    if (TStringList* Ignored = C.IgnoredKvnItems())
        Ignored->Assign(ListViewCaptions(F.ListViewIgnored).get());
    C.Initialized = true;
    C.AssignTo(TUIC::GetConfig());
}

void TWindowUIC::UpdateUIFromConfig(TFormMain& F)
{
    // Runs first because it refills the terminal symbol box, which ShowText searches further down.
    UpdateUINonConfig(F);
    // OneColumn is tested before TopToBottom because a one-column plan has both flags set.
    const TConfigPirrow& C = TUIC::GetConfig();
    (C.OneColumn ? F.BtnOneColumn : C.TopToBottom ? F.BtnColumns : F.BtnRows)->setChecked(true);
    F.SetPageHeader(F.CmbPageheader1, C.PageHeader1);
    F.SetPageHeader(F.CmbPageheader2, C.PageHeader2);
    F.ChkWithPageHeader->setChecked(!C.PageHeader2.isEmpty());
    ShowText(F.CmbTermSymbol, C.TerminalSymbolfile);
    F.ChkShowWireNo->setChecked(C.ShowWireNo);
    F.ChkShowPageRef->setChecked(C.ShowPageRef);
    F.ChkShowOwnPinName->setChecked(C.ShowOwnPinName);
    F.ChkLADName->setChecked(C.ShowLADName);
    F.ChkLADType->setChecked(C.ShowLADType);
    F.ChkLADArticle->setChecked(C.ShowLADArticle);
    F.ChkLADFunction->setChecked(C.ShowLADFunction);
    F.ChkDBPinPosition->setChecked(C.DBPinPosition);
    F.ChkConnectionsFromDatabase->setChecked(C.DBPinData);
    F.ChkSymbolFromDatabase->setChecked(C.SymbolFromDB);
    F.ChkSetPageRefDes->setChecked(C.SetPageRefDes);
    F.ChkIncludeNotConnectedComponents->setChecked(C.InclNotConnected);
    F.ChkTerminalsOnly->setChecked(C.InclNotConnectedTermsOnly);
    F.EditOwnPinName->setText(C.OwnPinNameSep);
    // Stored lengths are thousandths of what is shown: 8000 appears as "8".
    F.EditConnLineLength->setText(plan::LengthText(C.ConnLineLength));
    F.EditDBSymbolField->setText(C.DBSymbolField);
    F.FrameCriterias->SetCriterias(C.ComponentCriterias);
    FillListView(F.ListViewIgnored, C.IgnoredKvnItems());
    // Has to be last, since what is enabled or visible depends on the checks set above.
    F.UpdateEnable();
}

void TWindowUIC::UpdateUINonConfig(TFormMain& F)
{
    TMemIniFile Ini(SettingsFile(), TIniEncoding::Utf16LE);
    const String List = Ini.ReadString(TUIC::GetInifileSectionName(), TermSymbolList,
                                       QLatin1String(plan::ShippedTerminalSymbols));
    // Kept aside because clear() also empties the edit field; it is put back once the list is
    // filled.
    const String Text = F.CmbTermSymbol->currentText();
    F.CmbTermSymbol->clear();
    TStringList Items;
    // Comma text allows quoted entries, so symbol names with blanks or commas survive saving and
    // reading.
    Items.SetCommaText(List);
    for (int K = 0; K < Items.Count(); ++K)
        F.CmbTermSymbol->addItem(Items[K]);
    F.CmbTermSymbol->setEditText(Text);
}

// Saves the list entries only; a text typed in the box but not added as an entry is not written
// here.
void TWindowUIC::SaveNonConfig(TFormMain& F)
{
    TStringList Items;
    for (int K = 0; K < F.CmbTermSymbol->count(); ++K)
        Items.Add(F.CmbTermSymbol->itemText(K));
    TMemIniFile Ini(SettingsFile(), TIniEncoding::Utf16LE);
    Ini.WriteString(TUIC::GetInifileSectionName(), TermSymbolList, Items.CommaText());
    // TMemIniFile holds changes in memory, so without this call nothing reaches the disk.
    Ini.UpdateFile();
}

} // namespace connplan
