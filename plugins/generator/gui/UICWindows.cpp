// TUIC's window parts: the configuration between CurrentConfig and the two windows.
#include "FormConfig.h"
#include "FormTemplateProjects.h"

#include "plugins/generator/core/GeneratorConfig.h"
#include "plugins/generator/core/GeneratorSettings.h"

#include "platform/rtl/Classes.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Only the first character of an edit counts: ";," gives ';'. An empty edit gives the fallback, so
// text[0] is never read from an empty string.
QChar FirstOr(const QLineEdit* edit, QChar fallback)
{
    const String text = edit->text();
    return text.isEmpty() ? fallback : text[0];
}

} // namespace

void TUIC::ReadConfig(TFormTemplateProjects* form)
{
    ReadConfig(form, form->FormConfig());
}

// Writes the state of the dialog into CurrentConfig. The main window may be null, and then Logging
// and ProjectID keep the values they had; formConfig is used without a check and must exist.
void TUIC::ReadConfig(TFormTemplateProjects* form, TFormConfig* formConfig)
{
    TConfig& config = CurrentConfig();
    TConfigGeneration& generation = config.Generation();
    TConfigDump& dump = config.Dump();
    // The old folders go before those of the grid are taken, so a row removed in the dialog can't
    // linger in the configuration.
    generation.TemplateFilepaths()->Clear();
    formConfig->GetTemplateFolders(generation.TemplateFilepaths());
    // The configuration holds the folders whole, as loading the settings leaves them: a run
    // takes them as they stand, and only the settings file packs them.
    TStringList* folders = generation.TemplateFilepaths();
    // Each entry is rebuilt as alias, '=' and expanded folder. The alias itself is not expanded,
    // and the entries keep their places.
    for (int i = 0; i < folders->Count(); ++i)
        folders->SetStrings(i, folders->Names(i) + u'=' +
                                   TUIC::ExpandFolder(folders->ValueFromIndex(i)));
    config.Delimiter = FirstOr(formConfig->EditDelimiter, u';');
    config.QuoteChar = FirstOr(formConfig->EditQuote, u'"');
    dump.DumpRowHeaders = formConfig->ChkVariableTextType->isChecked();
    dump.DumpRowIdents = formConfig->ChkVariableNames->isChecked();
    dump.DumpProjectData = formConfig->ChkDumpProjectData->isChecked();
    dump.DumpFolders = formConfig->ChkDumpFolders->isChecked();
    dump.DumpGenerationOptions = formConfig->ChkDumpGenerationOptions->isChecked();
    dump.DumpReferenceDesignations = formConfig->ChkDumpRefDes->isChecked();
    generation.ForceTemplate = formConfig->EditForceTemplate->text();
    generation.UpdateLists = formConfig->ChkUpdateLists->isChecked();
    generation.UpdateGraphicalPlans = formConfig->ChkUpdatePlans->isChecked();
    generation.UpdateFromDB = formConfig->ChkUpdateFromDB->isChecked();
    generation.MergeRefDes = formConfig->ChkMergeRefDes->isChecked();
    generation.AutoNumSymbolNames = formConfig->ChkAutonumSymbols->isChecked();
    config.ProjectDefFormat = uint8_t(TFormConfig::GetProjectDefFormat());
    // A negative index, as a combo box gives when nothing is selected, is stored as 0, so the cast
    // never sees a negative number.
    generation.PLCSync = TPLCSync(formConfig->SyncPLCIndex() < 0 ? 0 : formConfig->SyncPLCIndex());
    generation.MakeInvisibleUnrefSignals = formConfig->ChkUnrefSignals->isChecked();
    generation.MakeInvisibleUnrefCables = formConfig->ChkUnrefCables->isChecked();
    if (form) {
        config.Logging = form->LoggingOn();
        // The first entry stands for no identifier and is stored as an empty string. The index
        // alone can't tell, because typing into the box may leave it at 0: with "P7" typed over
        // the first entry the texts differ, and "P7" is stored.
        generation.ProjectID =
            form->CmbProjectID->currentIndex() == 0 &&
                    form->CmbProjectID->currentText() == form->CmbProjectID->itemText(0)
                ? String()
                : form->CmbProjectID->currentText();
    }
    config.Initialized = true;
}

void TUIC::UpdateUIFromConfig(TFormTemplateProjects* form)
{
    UpdateUIFromConfig(form, form->FormConfig(), CurrentConfig());
}

// The way back from ReadConfig. With a null main window just the dialog is filled, and neither the
// stored window state nor the project identifier is touched.
void TUIC::UpdateUIFromConfig(TFormTemplateProjects* form, TFormConfig* formConfig,
                              const TConfig& config)
{
    if (form) {
        // The history, the last file, the dump destination and the filter come from the separately
        // stored state, not from the config argument.
        const TNonConfig state = ReadNonConfig();
        form->SetHistory(state.History);
        form->DumpDestination = state.DumpDestination;
        if (!state.InputlistFile.isEmpty()) {
            // Added after the history is set, so that the last file can be selected even if the
            // history doesn't hold it.
            form->AddToCmbInputlist(state.InputlistFile);
            // MatchFixedString compares without case, so "/LISTS/A.CSV" also finds an entry
            // "/lists/a.csv".
            form->CmbInputlist->setCurrentIndex(
                form->CmbInputlist->findText(state.InputlistFile, Qt::MatchFixedString));
        } else if (form->CmbInputlist->count() > 0) {
            form->CmbInputlist->setCurrentIndex(0);
        }
        form->FilterIndex = state.FilterIndex;
    }
    const TConfigGeneration& generation = config.Generation();
    const TConfigDump& dump = config.Dump();
    formConfig->SetTemplateFolders(generation.TemplateFilepaths());
    formConfig->EditDelimiter->setText(String(config.Delimiter));
    formConfig->EditQuote->setText(String(config.QuoteChar));
    formConfig->ChkVariableTextType->setChecked(dump.DumpRowHeaders);
    formConfig->ChkVariableNames->setChecked(dump.DumpRowIdents);
    formConfig->ChkDumpProjectData->setChecked(dump.DumpProjectData);
    formConfig->ChkDumpFolders->setChecked(dump.DumpFolders);
    formConfig->ChkDumpGenerationOptions->setChecked(dump.DumpGenerationOptions);
    formConfig->ChkDumpRefDes->setChecked(dump.DumpReferenceDesignations);
    formConfig->EditForceTemplate->setText(generation.ForceTemplate);
    formConfig->ChkUpdateLists->setChecked(generation.UpdateLists);
    formConfig->ChkUpdatePlans->setChecked(generation.UpdateGraphicalPlans);
    formConfig->ChkUpdateFromDB->setChecked(generation.UpdateFromDB);
    formConfig->ChkMergeRefDes->setChecked(generation.MergeRefDes);
    formConfig->ChkAutonumSymbols->setChecked(generation.AutoNumSymbolNames);
    formConfig->SetSyncPLCIndex(int(generation.PLCSync));
    formConfig->ChkUnrefSignals->setChecked(generation.MakeInvisibleUnrefSignals);
    formConfig->ChkUnrefCables->setChecked(generation.MakeInvisibleUnrefCables);
    if (form) {
        // Setting the edit text doesn't select an entry; ReadConfig therefore compares the text as
        // well as the index.
        if (!generation.ProjectID.isEmpty())
            form->CmbProjectID->setEditText(generation.ProjectID);
        else
            form->CmbProjectID->setCurrentIndex(0);
    }
}
