/*
 * Finds template files, puts their pages into the open project with their variables filled, and
 * runs the closing work of a generation. A path from ResolveTemplatePath goes to
 * InsertTemplatePages, which inserts, compares the variables with the page's own through
 * FirstMissingVariable and writes them with WriteVariables. AfterGenerationSteps then works on the
 * project as a whole and calls UpdateGraphicalPlans on the way. PlanFolder is the one variable
 * kept between calls, so SetPlanProgramFolder has to run before the plan programs are needed.
 */
#include "GenerationSteps.h"

#include "Aliases.h"
#include "GeneratorConfig.h"
#include "GeneratorMessages.h"
#include "Preview.h"
#include "TagListRows.h"
#include "tools/toolclient/Kvn.h"

#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The pattern covers drive letters where the platform's own test does not know them, and the last
// test covers network paths written with backslashes. "C:pump.PRO" counts as having a drive too.
bool HasDrive(const String& path)
{
    static const QRegularExpression Drive(QStringLiteral("^[A-Za-z]:"));
    return QDir::isAbsolutePath(path) || Drive.match(path).hasMatch() ||
           path.startsWith(QLatin1String("\\\\"));
}

// The existing file of the extension rule, or empty.
String ExistingWithExtensionRule(const String& path)
{
    // A name that has a suffix is tested only as it stands: "pump.STD" is never tried as
    // "pump.STD.PRO".
    if (!QFileInfo(path).suffix().isEmpty())
        return QFileInfo::exists(path) ? path : String();
    for (const char* Ext : {".PRO", ".STD"}) {
        const String Candidate = path + QLatin1String(Ext);
        if (QFileInfo::exists(Candidate))
            return Candidate;
    }
    return String();
}

// The result is never empty for a non-empty path: with no file on disk "pump" still becomes
// "pump.PRO", which gives the caller a name to report.
String WithExtensionRule(const String& path)
{
    const String Found = ExistingWithExtensionRule(path);
    if (!Found.isEmpty())
        return Found;
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".PRO") : path;
}

// Leading separators of the name are dropped so that it stays below the folder: "C:\T" and
// "\a\b.PRO" give "C:/T/a/b.PRO". With an empty folder the name comes back with its separators
// unchanged.
String Join(const String& folder, const String& name)
{
    if (folder.isEmpty())
        return name;
    String F = folder;
    F.replace(u'\\', u'/');
    String N = name;
    N.replace(u'\\', u'/');
    if (!F.endsWith(u'/'))
        F += u'/';
    while (N.startsWith(u'/'))
        N.remove(0, 1);
    return F + N;
}

String PlanFolder;

} // namespace

String ResolveTemplatePath(const String& baseDir, const String& name, const TAliases& aliases)
{
    if (HasDrive(name))
        return name;
    // A base folder settles the matter, found or not: the aliases are not consulted after it.
    if (!baseDir.isEmpty())
        return WithExtensionRule(Join(baseDir, name));
    const String Expanded = aliases.UnpackFilepath(name);
    // Without aliases there is no folder to join, so the result can still be a relative path.
    if (aliases.Count() == 0 || HasDrive(Expanded))
        return Expanded;
    // The order of the aliases decides: the first folder that holds the file wins, even if a later
    // one holds it as well.
    for (const String& Alias : aliases.Aliases()) {
        const String Found = ExistingWithExtensionRule(Join(aliases.GetFolder(Alias), Expanded));
        if (!Found.isEmpty())
            return Found;
    }
    return Join(aliases.GetFolder(aliases.Aliases().first()), Expanded);
}

String ResolveTemplatePath(const TTagListRows& rows, const String& name)
{
    const String Path = ResolveTemplatePath(rows.TemplateBaseDir(), name, rows.FolderAliases());
    // A base folder is where the file says its templates are; a name with a folder of its own
    // says it too.
    if (QFileInfo::exists(Path) || !rows.TemplateBaseDir().isEmpty() ||
        rows.DefinitionFile().isEmpty())
        return Path;
    // The name is expanded afresh because Path may already carry an alias folder in front. If the
    // expansion yields a drive, the name has no place beside the definition file.
    const String Expanded = rows.FolderAliases().UnpackFilepath(name);
    if (HasDrive(Expanded))
        return Path;
    const String Beside =
        ExistingWithExtensionRule(Join(QFileInfo(rows.DefinitionFile()).absolutePath(), Expanded));
    return Beside.isEmpty() ? Path : Beside;
}

// The pairs are flattened into name, value, name, value: A=1 and B=2 cross as "A", "1", "B", "2".
// The list lives only for the duration of the call.
bool WriteVariables(TKvn& kvn, int page, int group, const TStrings* tags)
{
    TStringList List;
    for (const auto& [Name, Value] : SortedTagPairs(tags)) {
        List.Add(Name);
        List.Add(Value);
    }
    return kvn.SetPageTagData(page, group, &List);
}

String FirstMissingVariable(const TStrings* tags, const TStrings* pageTags)
{
    if (!tags)
        return String();
    // Both lists alternate names and values, hence the steps of two; a last name without a value
    // is passed over. With tags "A", "1", "B", " ", "C", "3" and a page that has only "a", the
    // answer is "C": A matches without case and B is blank.
    for (int I = 0; I + 1 < tags->Count(); I += 2) {
        if (tags->Strings(I + 1).trimmed().isEmpty())
            continue;
        bool Found = false;
        // A null page list matches nothing, so the first tag with a value is then reported.
        for (int J = 0; pageTags && J < pageTags->Count() && !Found; J += 2)
            Found = pageTags->Strings(J).compare(tags->Strings(I), Qt::CaseInsensitive) == 0;
        if (!Found)
            return tags->Strings(I);
    }
    return String();
}

int InsertTemplatePages(TKvn& kvn, TPreview& preview, int row, int position, bool keepPageNumbers,
                        const TConfigGeneration& config, const TStrings* tags,
                        const String& templatePath, const String& chapter, const String& pageNumber)
{
    // Taken before the insertion, since both the number of added pages and the index of the first
    // one are worked out from it.
    const int Before = kvn.GetPageCount();
    if (!templatePath.isEmpty()) {
        // The options are separate bits that add up: keeping page numbers and merging reference
        // designations gives 1 + 8 = 9. When page numbers are kept, the page number argument is
        // passed empty.
        const int Options = (keepPageNumbers ? 1 : 0) | (config.AutoNumSymbolNames ? 2 : 0) |
                            (config.MergeRefDes ? 8 : 0);
        if (!kvn.InsertProject(position, templatePath, keepPageNumbers ? String() : pageNumber,
                               Options))
            MoskelPlainMessage(QStringLiteral("InsertProject failed (") + templatePath + u')');
    }
    const int Added = kvn.GetPageCount() - Before;
    // A position past the end means appending: with 5 pages before and position 9 the first new
    // page has index 5, while position 2 stays 2.
    const int Page = position > Before ? Before : position;
    const bool HasTags = tags && tags->Count() > 0;
    if (std::unique_ptr<TStringList> PageTags = kvn.GetPageTagData(Page, 0)) {
        const String Missing = FirstMissingVariable(tags, PageTags.get());
        if (!Missing.isEmpty())
            preview.ShowError(row, Format(GetToolString(54074), {Missing}), elWarning);
        // The busy cursor is reset before the exception travels on, as it would otherwise stay on
        // in both programs.
        try {
            WriteVariables(kvn, Page, 0, tags);
        } catch (...) {
            SetBusyCursor(kvn, false);
            throw;
        }
    } else if (HasTags) {
        preview.ShowError(
            row, Format(GetToolString(54028), {QFileInfo(templatePath).completeBaseName()}),
            elWarning);
    }
    // The chapter goes only to a page that this call has added and whose function is chapter page.
    if (Added > 0 && !chapter.isEmpty() && kvn.GetPageFunction(Page) == pfChapterPage)
        kvn.SetPageNumber(Page, chapter);
    return Added;
}

void AfterGenerationSteps(TKvn& kvn, const TConfigGeneration& config, IProgressManager* progress)
{
    auto Report = [&](double fraction) {
        if (progress)
            progress->Progress(fraction);
    };
    // May be null; the steps that need the drawing are then skipped while those going through kvn
    // still run.
    const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = kvn.ActiveDrawing();
    if (config.UpdateFromDB)
        kvn.UpdateProjectFromDB(-1, 0);
    Report(1.0 / 6);
    if (config.PLCSync != psNone && Drawing)
        kvn::safe::IKvnDrawing(Drawing).SynchronizePLCPins(
            config.PLCSync == psFromPLCref ? QStringLiteral("UPDATEPLCS=TRUE")
                                           : QStringLiteral("UPDATEPLCS=FALSE"));
    Report(2.0 / 6);
    // Both options together give "SIGNALS=TRUE;CABLES=TRUE"; with neither set the call is left
    // out.
    QStringList Hide;
    if (config.MakeInvisibleUnrefSignals)
        Hide << QStringLiteral("SIGNALS=TRUE");
    if (config.MakeInvisibleUnrefCables)
        Hide << QStringLiteral("CABLES=TRUE");
    if (!Hide.isEmpty() && Drawing)
        kvn::safe::IKvnDrawing(Drawing).HideUnreferencedSymbols(Hide.join(u';'));
    Report(3.0 / 6);
    if (config.UpdateGraphicalPlans)
        UpdateGraphicalPlans(kvn, progress);
    Report(4.0 / 6);
    if (config.UpdateLists)
        kvn.UpdateList(-1);
    Report(5.0 / 6);
    // Only this step swallows its exceptions; one from a step above ends the function and leaves
    // the later steps undone.
    try {
        if (Drawing)
            kvn::safe::IKvnDrawing(Drawing).Set_SystemVariable(
                QStringLiteral("SysCmd"), QStringLiteral("AfterProjectGeneration"));
    } catch (const std::exception&) {
        // The command is a courtesy to macros listening for it; the project is complete.
    }
    Report(1.0);
}

void SetPlanProgramFolder(const String& folder)
{
    PlanFolder = folder;
}

void UpdateGraphicalPlans(TKvn& kvn, IProgressManager* progress)
{
    if (progress)
        progress->ChangeCaption(QStringLiteral("Updating graphical plans..."));
    bool Terminal = false, Cable = false, Connection = false;
    const int Count = kvn.GetPageCount();
    // The whole project is scanned first, so a program runs once per kind of plan and not once per
    // page.
    for (int I = 0; I < Count; ++I) {
        const int F = kvn.GetPageFunction(I);
        Terminal |= F == pfTerminalPlan;
        Cable |= F == pfCablePlan;
        Connection |= F == pfConnectionPlan;
    }
    const String Update = QStringLiteral("/UPDATE:-1");
    struct TRun {
        bool Wanted;
        const char* Program;
        QStringList Arguments;
    };
    // One program serves both terminal and cable plans and is told apart by "/CABLE", so it can
    // run twice in one pass.
    const TRun Runs[] = {{Terminal, "ostrell", {Update}},
                         {Connection, "pirrow", {Update}},
                         {Cable, "ostrell", {QStringLiteral("/CABLE"), Update}}};
    const String Folder = PlanFolder.isEmpty() ? GetProgramDir() : PlanFolder;
    for (const TRun& Run : Runs) {
        if (!Run.Wanted)
            continue;
        const String Name = QString::fromLatin1(Run.Program);
        const String Path = Join(Folder, Name);
        const QFileInfo Info(Path);
        // A missing program skips only its own run; the others still get their turn.
        if (!Info.isFile() || !Info.isExecutable()) {
            WriteLog(QStringLiteral("Plan program %1 not found, plans not updated").arg(Path));
            continue;
        }
        kvn.SetCursor(-11);
        qint64 Pid = 0;
        // Without a progress object the callback always answers false, so the wait cannot be
        // cancelled.
        const bool Started = ExecuteAndWait(
            Path, Run.Arguments, Pid, [progress] { return progress && progress->GetAborted(); },
            false);
        kvn.SetCursor(0);
        if (!Started)
            MoskelMessageDlg(QStringLiteral("Error running ") + Name, String(),
                             TToolDialogType::Warning, 0, QMessageBox::Ok);
    }
    if (progress)
        progress->ChangeCaption(String());
}

void PointExplorerWindow(TKvn& kvn, const String& templatePath)
{
    if (!kvn.ApplicationIntf())
        return;
    const kvn::KvnPtr<kvn::IKvnExplorerWindow> Explorer =
        kvn::safe::IKvnApplication(kvn::KvnPtr<kvn::IKvnApplication>(kvn.ApplicationIntf()))
            .Get_ExplorerWindow();
    if (!Explorer)
        return;
    const kvn::safe::IKvnExplorerWindow W(Explorer);
    const String Folder = QFileInfo(templatePath).absolutePath();
    // Cleaning both paths removes doubled separators and trailing slashes, which would upset the
    // prefix comparison below.
    const String Root = QDir::cleanPath(W.Get_SubRootFolder());
    const String Current = QDir::cleanPath(W.Get_SubDrawingPath());
    if (!Current.startsWith(Root, Qt::CaseInsensitive))
        W.Set_SubRootFolder(Folder);
    W.Set_SubDrawingPath(Folder);
}

void SetBusyCursor(TKvn& kvn, bool busy)
{
    // Qt stacks override cursors, so the way back empties the whole stack: one call with false
    // ends several calls with true.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    try {
        kvn.SetCursor(busy ? -11 : 0);
    } catch (const std::exception&) {
        // The cursor is cosmetic; a program that refuses it still generates.
    }
}
