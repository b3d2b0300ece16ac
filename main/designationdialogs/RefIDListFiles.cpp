/*
 * Moves designation lists between the project's store and list files. An export goes from the file
 * chooser to the SaveToFile of the store or of one aspect's list. An import reads the file into a
 * temporary list, turns it into preview rows and merges the rows the preview form hands back.
 * Classifying and merging apply the same pre-text test to the same cleaned text, so the status
 * shown for a row agrees with where it goes. The commands that ask for a file wrap the functions
 * that take a name, and an empty name from the chooser ends them without effect.
 */
#include "designationdialogs/RefIDListFiles.h"

#include "designationdialogs/RefIDImportPreview.h"
#include "designations/ProjectCallbacks.h"
#include "designations/RefIDSettings.h"
#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

constexpr TAspectKind Aspects[] = {asFunction, asLocation, asProduct};
constexpr Word txNotWritten = 1257;
constexpr Word txNotRead = 2543;
constexpr Word txExportAllTitle = 2537;
constexpr Word txImportTitle = 2540;
constexpr Word txTextFiles = 1946;
constexpr Word txOldWorkbooks = 1947;
constexpr Word txWorkbooks = 2772;
constexpr Word txNewWorkbooks = 2773;
// The chooser's title when one aspect is exported.
constexpr Word txExportAspect[] = {2538, 2539, 4541};

// An aspect's pre-text when it begins AText and AOnly lets the aspect count.
bool AspectBegins(TAspectKind AAspect, const String& AText, std::optional<TAspectKind> AOnly)
{
    if (AOnly && *AOnly != AAspect)
        return false;
    const QChar Pre = RefIDAspectPreText(AAspect);
    // An aspect without a visible pre-text claims no row. The test looks at the first character
    // alone: with '=' as pre-text both "=A1" and "==A1" pass.
    return !Pre.isNull() && !Pre.isSpace() && AText.startsWith(Pre);
}

void ShowFileError(Word ATextNo, const String& AFileName)
{
    ErrorMessageBox(Format(GetLanguageText(ATextNo), {AFileName}));
}

// Export all and import start in the list library folder when it exists.
String ListFileFolder()
{
    const String Lists = Defs() ? Defs()->GetLibraries(lt_List) : String();
    // A missing Defs(), an empty setting and a folder that no longer exists all lead to
    // HomeFolder().
    return !Lists.isEmpty() && QDir(Lists).exists() ? Lists : HomeFolder();
}

// The folder the export of one aspect chose last in this run.
String& AspectExportFolder()
{
    // Handed out by reference, so the caller's assignment changes the static itself. The aspects
    // share this one folder.
    static String Folder;
    return Folder;
}

// The workbook writer makes the Open XML form, so the choosers offer it first.
String ChooseListFile(QWidget* AParent, bool ASave, const String& ATitle, const String& AFolder)
{
    QFileDialog Dialog(AParent, ATitle, AFolder);
    Dialog.setObjectName(ASave ? QStringLiteral("TSaveDialog") : QStringLiteral("TOpenDialog"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(ASave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(ASave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt adds this suffix to a name typed without one: "list" becomes "list.XLS", "list.txt" stays
    // as it is.
    Dialog.setDefaultSuffix(QStringLiteral("XLS"));
    const QList<Word> Filters = ASave ? QList<Word>{txTextFiles, txOldWorkbooks, txNewWorkbooks}
                                      : QList<Word>{txWorkbooks, txTextFiles};
    QStringList Names;
    // One language text can hold several filters joined by ";;", while setNameFilters expects them
    // one by one.
    for (Word F : Filters)
        Names << GetLanguageText(F).split(QStringLiteral(";;"));
    Dialog.setNameFilters(Names);
    if (!RunForm(&Dialog, Dialog.objectName()) || Dialog.selectedFiles().isEmpty())
        return String();
    return Dialog.selectedFiles().front();
}

} // namespace

TRefIDImportRows ClassifyImportRows(const TReferenceIDs& AStore, const TReferenceIDList& ARead,
                                    std::optional<TAspectKind> AOnly)
{
    TRefIDImportRows Rows;
    for (int I = 0; I < ARead.Count(); ++I) {
        const TReferenceID* Read = ARead.ReferenceIDs(I);
        // Empty entries are dropped, so the result can be shorter than ARead.
        if (!Read)
            continue;
        TRefIDImportRow Row;
        Row.ID = Read->StringID();
        // The lookup below and the later merge both use this form, so a stray break or outer blank
        // in the file does not make a known designation look new.
        Row.Text = Trim(ReplaceLineBreaks(Row.ID, String()));
        Row.Description = Read->Discription();
        // There is no break after a match: a further match overwrites the status and the current
        // description together, so the two belong to the same aspect.
        for (TAspectKind A : Aspects) {
            if (!AspectBegins(A, Row.Text, AOnly))
                continue;
            const TReferenceIDList* List = AStore.List(A);
            const TReferenceID* Found = List ? List->TextFindReferenceID(Row.Text) : nullptr;
            // Where the project holds "=A1" described "Motor", a row "=A1" with "Motor" gives
            // ris_Same, and one with "Pump" gives ris_OtherDescription and keeps "Motor" as the
            // current description.
            Row.Status = !Found                                    ? ris_New
                         : Found->Discription() == Row.Description ? ris_Same
                                                                   : ris_OtherDescription;
            Row.CurrentDescription =
                Row.Status == ris_OtherDescription ? Found->Discription() : String();
        }
        Rows.push_back(std::move(Row));
    }
    return Rows;
}

bool MergeImportedDesignations(TReferenceIDs& AStore, const TRefIDImportRows& ARows,
                               std::optional<TAspectKind> AOnly)
{
    bool Merged = false;
    for (const TRefIDImportRow& Row : ARows)
        for (TAspectKind A : Aspects) {
            // The cleaned text: the one the preview showed and classified.
            if (!AspectBegins(A, Row.Text, AOnly))
                continue;
            if (TReferenceIDList* List = AStore.List(A))
                List->MergeAndUpdateStrReferenceID(Row.Text, Row.Description);
            else
                AStore.AddID(A, Row.Text, Row.Description);
            // A row that brings nothing new counts as well, so importing known rows alone still
            // returns true.
            Merged = true;
        }
    return Merged;
}

bool ExportRefIDsTo(const TReferenceIDs& AStore, const String& AFileName)
{
    TProjectBusyCursor Busy;
    if (AStore.SaveToFile(AFileName))
        return true;
    ShowFileError(txNotWritten, AFileName);
    return false;
}

bool ExportAspectRefIDsTo(const TReferenceIDs& AStore, TAspectKind AAspect, const String& AFileName)
{
    TProjectBusyCursor Busy;
    const TReferenceIDList* List = AStore.List(AAspect);
    if (List && List->SaveToFile(AFileName))
        return true;
    ShowFileError(txNotWritten, AFileName);
    return false;
}

bool ImportRefIDsFrom(QWidget* AParent, TDrawing& ADrawing, const String& AFileName,
                      std::optional<TAspectKind> AOnly)
{
    TReferenceIDs* Store = ADrawing.ReferenceIDs();
    if (!Store)
        return false;
    TRefIDImportRows Rows;
    {
        // This block ends before the preview opens, so the busy cursor object and the temporary
        // list are gone by then. The rows hold texts of their own and outlive the list.
        TProjectBusyCursor Busy;
        TReferenceIDList Read(nullptr);
        if (!Read.LoadFromFile(AFileName)) {
            ShowFileError(txNotRead, AFileName);
            return false;
        }
        Rows = ClassifyImportRows(*Store, Read, AOnly);
    }
    TRefIDImportPreview Preview(AParent, std::move(Rows));
    // The || stops at a cancelled preview, so the merge does not run and the store stays as it
    // was.
    if (!RunForm(&Preview, Preview.objectName()) ||
        !MergeImportedDesignations(*Store, Preview.Rows(), AOnly))
        return false;
    ADrawing.SetSaved(false);
    return true;
}

bool ExportAllRefIDs(QWidget* AParent, const TReferenceIDs& AStore)
{
    const String File =
        ChooseListFile(AParent, true, GetLanguageText(txExportAllTitle), ListFileFolder());
    return !File.isEmpty() && ExportRefIDsTo(AStore, File);
}

bool ExportAspectRefIDs(QWidget* AParent, const TReferenceIDs& AStore, TAspectKind AAspect)
{
    String& Folder = AspectExportFolder();
    // The aspect's value indexes the title table, so the table has to follow the order of
    // TAspectKind.
    const String File = ChooseListFile(AParent, true, GetLanguageText(txExportAspect[AAspect]),
                                       Folder.isEmpty() ? ListFileFolder() : Folder);
    if (File.isEmpty())
        return false;
    // Kept before the write is tried, so the next chooser opens here even after a failed export.
    Folder = QFileInfo(File).absolutePath();
    return ExportAspectRefIDsTo(AStore, AAspect, File);
}

bool ImportRefIDs(QWidget* AParent, TDrawing& ADrawing, std::optional<TAspectKind> AOnly)
{
    const String File =
        ChooseListFile(AParent, false, GetLanguageText(txImportTitle), ListFileFolder());
    return !File.isEmpty() && ImportRefIDsFrom(AParent, ADrawing, File, AOnly);
}
