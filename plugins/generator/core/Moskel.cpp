#include "Moskel.h"

#include "Aliases.h"
#include "DefinitionWriter.h"
#include "GenerationSteps.h"
#include "GeneratorConfig.h"
#include "GeneratorMessages.h"
#include "ListFileIO.h"
#include "TagListRows.h"
#include "tools/toolclient/Kvn.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <climits>
#include <cstdlib>

namespace {

String Text(Word id)
{
    return GetToolString(id);
}

String BaseName(const String& path)
{
    return QFileInfo(path).completeBaseName();
}

// Calls that tolerate a run without progress window.
struct TProgress {
    IProgressManager* P;
    void Begin(double f) const
    {
        if (P)
            P->SectionsBegin(f);
    }
    void End() const
    {
        if (P)
            P->SectionsEnd();
    }
    void At(double f) const
    {
        if (P)
            P->Progress(f);
    }
};

double Fraction(int index, int count)
{
    return count > 0 ? double(index) / count : 1.0;
}

bool HasTags(const TStrings* tags)
{
    return tags && tags->Count() > 0;
}

bool AllIntegerNames(const TStrings* tags)
{
    for (int I = 0; tags && I < tags->Count(); I += 2) {
        bool Ok = false;
        tags->Strings(I).trimmed().toInt(&Ok);
        if (!Ok)
            return false;
    }
    return true;
}

int Pitch(TKvn& kvn, int page)
{
    int32_t X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
    if (kvn.GetInsertionProints(page, 0, X1, Y1, Z1, X2, Y2, Z2) < 2)
        return 0;
    const qint64 D = std::max(std::llabs(qint64(X2) - X1), std::llabs(qint64(Y2) - Y1));
    return D > 100000000 ? 0 : int(D);
}

// A spreadsheet with the desktop's program for it, text in our own text window.
void OpenDefinitionFile(const String& fileName)
{
    if (ExcelIO::IsExcelFileName(fileName)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
        return;
    }
    TStringList Lines;
    Lines.LoadFromFile(fileName);
    ShowInNotepad(&Lines);
}

} // namespace

String GeneratorTitle()
{
    return Text(54049);
}

TMoskel::TMoskel(TKvn& kvn) : FKvn(kvn) {}

TMoskel::~TMoskel() = default;

std::unique_ptr<TTagListRows> TMoskel::LoadRows(const String& tagDataFile)
{
    const TConfig& Config = CurrentConfig();
    auto Rows = std::make_unique<TTagListRows>();
    Rows->SetDelimiter(Config.Delimiter);
    Rows->SetQuoteChar(Config.QuoteChar);
    Rows->SetGeneratorConfig(Config.Generation());
    TAliases Aliases;
    Aliases.SetStrings(Config.Generation().TemplateFilepaths());
    Rows->SetFolderAliases(Aliases);
    try {
        Rows->LoadFromFile(tagDataFile);
    } catch (...) {
        SetBusyCursor(FKvn, false);
        throw;
    }
    return Rows;
}

bool TMoskel::CreateTemplateProject(const String& tagDataFile,
                                    const TGetProgressMan& getProgressMan)
{
    SetBusyCursor(FKvn, true);
    QCoreApplication::processEvents();
    std::unique_ptr<TTagListRows> Rows = LoadRows(tagDataFile);
    SetBusyCursor(FKvn, false);
    const TConfigGeneration& Gen = Rows->GeneratorConfig();
    const String BaseDir = Rows->TemplateBaseDir();
    if (Gen.SetExplorerWindowPath && Rows->Count() > 0)
        PointExplorerWindow(FKvn, ResolveTemplatePath(*Rows, Rows->Items(0)->Filename()));

    std::shared_ptr<IProgressManager> Manager;
    if (getProgressMan)
        Manager = getProgressMan(GeneratorTitle(), Text(54097) + QStringLiteral("..."));
    const TProgress Progress{Manager.get()};
    if (!CheckAndPreview(*Rows, BaseDir, Manager.get()))
        return false;
    const int Count = Rows->Count();
    if (Count == 0)
        return false;
    Progress.Begin(0.9);

    String Title = Rows->Header()->GetProjectTitle();
    if (Title.isEmpty())
        Title = Text(54049) + QStringLiteral(" (") + QFileInfo(tagDataFile).fileName() + u')';
    const String FirstPath = ResolveTemplatePath(*Rows, Rows->Items(0)->Filename());
    if (FKvn.OpenProjectTemplate(FirstPath) == 0)
        throw Exception(QStringLiteral("OpenProjectTemplate failed (") + FirstPath + u')');
    FKvn.BringToFront();
    FKvn.SetProjectTitle(Title);

    const int N = FKvn.GetPageCount();
    WriteHeaderDesignations(*Rows);
    for (int P = 0; P < N; ++P)
        FKvn.SetPageNumber(P, QStringLiteral("0"));

    int Position = N;
    int MainPage = N;
    const TStrings* MainTags = nullptr;
    String MainTemplate;
    String PreviousChapter;
    for (int I = 0; I < Count; ++I) {
        Progress.At(Fraction(I, Count));
        TTagListRowsItem* Row = Rows->Items(I);
        const bool NewChapter =
            !Row->Chapter().isEmpty() && (I == 0 || Row->Chapter() != PreviousChapter);
        PreviousChapter = Row->Chapter();
        int Next = Position;
        if (Row->SubTemplate()) {
            // Its chapter page would be removed again at once: it is never made.
            Next = Position +
                   PlaceSubDrawings(I, MainPage, Manager.get(), MainTags, MainTemplate, *Rows);
        } else {
            int ChapterPage = -1;
            if (NewChapter) {
                FKvn.NewPage(Position);
                FKvn.SetPageFunction(Position, pfChapterPage);
                FKvn.SetPageNumber(Position, Row->Chapter());
                ChapterPage = Position++;
            }
            const String Path = ResolveTemplatePath(*Rows, Row->Filename());
            RowLog(Row->RowNo(), QStringLiteral("Placing main template page ") + BaseName(Path) +
                                     QStringLiteral(" (Page ") + Row->PageNumber() + u')');
            const int Added =
                InsertTemplatePages(FKvn, *FPreview, Row->RowNo(), Position,
                                    Rows->ProjectMergeMode() || Row->RemainTemplatePageNo(), Gen,
                                    Row->Tags(), Path, Row->Chapter(), Row->PageNumber());
            MainPage = Position;
            MainTags = Row->Tags();
            MainTemplate = Path;
            Row->SetAction(QStringLiteral("added"));
            Next = Position + Added;
            if (ChapterPage >= 0 && Added > 0 && FKvn.GetPageFunction(Position) == pfChapterPage) {
                // The template brings its own chapter page.
                FKvn.RemovePage(ChapterPage);
                --MainPage;
                --Next;
            }
        }
        Position = Next;
    }
    for (int P = 0; P < N; ++P)
        FKvn.RemovePage(0);

    Progress.End();
    Progress.Begin(0.09);
    AfterGenerationSteps(FKvn, Gen, Manager.get());
    Progress.End();
    Progress.Begin(0.01);
    WriteHeaderProjectData(*Rows);
    Rows.reset();
    FKvn.UpdateDrawing();
    SetBusyCursor(FKvn, false);
    FinishPreview();
    Progress.End();
    return true;
}

void TMoskel::FinishPreview()
{
    IPreviewWindow& W = FPreview->Window();
    if (!W.IsVisible())
        return;
    W.Hide();
    if (FSilentMode)
        W.Close();
    else
        W.ShowModal();
}

bool TMoskel::CheckAndPreview(TTagListRows& rows, const String& baseDir, IProgressManager* progress)
{
    const TProgress Progress{progress};
    if (!baseDir.isEmpty() && !QFileInfo(baseDir).isDir()) {
        MoskelMessageDlg(Format(Text(54039), {baseDir}), GeneratorTitle(), TToolDialogType::Warning,
                         0, QMessageBox::Ok);
        return false;
    }
    const TConfigGeneration& Gen = rows.GeneratorConfig();
    FPreview =
        std::make_unique<TPreview>(rows.ProjectMergeMode() ? pkMerge : pkCreate, FSilentMode, &Gen);
    FPreview->Window().SetFilename(rows.SourceFilename());
    const std::unique_ptr<TStringList> PageNumbers = FKvn.GetPageNumbers();
    FPreview->SetPageNumbers(PageNumbers.get());
    if (rows.Count() == 0)
        FPreview->ShowError(-1, Text(54048), elWarning);
    CheckFolderAliases(rows);

    Progress.Begin(0.5);
    bool Asked = false;
    for (int I = 0; I < rows.Count(); ++I) {
        if (I % 500 == 0)
            QCoreApplication::processEvents();
        Progress.At(Fraction(I, rows.Count()));
        TTagListRowsItem* Row = rows.Items(I);
        if (Row->Filename().trimmed().isEmpty()) {
            const bool NoPage = Row->PageNumber().isEmpty();
            rows.Delete(I--);
            if (NoPage && !Asked) {
                Asked = true;
                if (MoskelMessageDlg(Text(54045) + QStringLiteral("(TEMPLATE)\r") + Text(54046),
                                     GeneratorTitle(), TToolDialogType::Information, 0,
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Cancel)
                    break;
            }
            continue;
        }
        FPreview->AddInputRow(Row->RowNo(), PageNumbers->IndexOf(Row->PageNumber()), 0,
                              Row->PageNumber(), Row->Filename(), Row->Filename(),
                              Row->SubTemplate(), Row->RemainTemplatePageNo(), false, Row->Tags(),
                              nullptr, nullptr, Row->NewPages());
    }
    Progress.End();

    Progress.Begin(0.5);
    bool Result = true;
    bool ToldMissing = false;
    String CurrentMain;
    for (int I = 0; I < rows.Count(); ++I) {
        Progress.At(Fraction(I, rows.Count()));
        TTagListRowsItem* Row = rows.Items(I);
        const String Path = ResolveTemplatePath(rows, Row->Filename());
        if (QFileInfo::exists(Path)) {
            if (!Row->SubTemplate()) {
                CurrentMain = Path;
            } else if (CurrentMain.isEmpty()) {
                const String Forced = Gen.ForceTemplate.trimmed();
                const String What = !rows.OKFirstTemplate() && !Forced.isEmpty() ? Forced : Path;
                const String Msg =
                    Text(54047) + QStringLiteral(". ") + Text(54033) + QStringLiteral(": ") + What;
                FPreview->ShowError(Row->RowNo(), Msg, elError, true);
                MoskelMessageDlg(Msg, GeneratorTitle(), TToolDialogType::Warning, 0,
                                 QMessageBox::Ok);
                Result = false;
                break;
            }
            if (!AllIntegerNames(Row->Tags())) {
                const String Msg = QStringLiteral(
                    "Variable definitions in definition file are incorrect. Must be integers, "
                    "fx. @42");
                FPreview->ShowError(Row->RowNo(), Msg, elError, true);
                MoskelMessageDlg(Msg, GeneratorTitle(), TToolDialogType::Warning, 0,
                                 QMessageBox::Ok);
                Result = false;
                break;
            }
        } else {
            const String Msg = Format(Text(54040), {Path});
            FPreview->ShowError(Row->RowNo(), Msg, elError, true);
            if (!ToldMissing)
                MoskelMessageDlg(Msg, GeneratorTitle(), TToolDialogType::Warning, 0,
                                 QMessageBox::Ok);
            ToldMissing = true;
            Result = false;
        }
    }
    Progress.End();

    IPreviewWindow& W = FPreview->Window();
    if (!FSilentMode)
        Result = W.ShowModal() && Result;
    W.SetCaption(Text(54072));
    W.SetButtonCaptions(String(), Text(6));
    W.HideConfirmButton();
    return Result;
}

void TMoskel::CheckFolderAliases(const TTagListRows& rows)
{
    const TAliases& Aliases = rows.FolderAliases();
    for (const String& Alias : Aliases.Aliases()) {
        const String Folder = Aliases.GetFolder(Alias);
        if (!QFileInfo(Folder).isDir())
            FPreview->ShowError(-1, Format(Text(54039), {u'"' + Folder + u'"'}), elWarning);
    }
}

int TMoskel::PlaceSubDrawings(int& index, int mainPage, IProgressManager* progress,
                              const TStrings* mainTags, const String& mainTemplate,
                              TTagListRows& rows)
{
    const TProgress Progress{progress};
    const TConfigGeneration& Gen = rows.GeneratorConfig();
    const int PagePitch = Pitch(FKvn, mainPage);
    int Space = PagePitch;
    int Group = 1;
    int Target = mainPage;
    bool ToldOversize = false;
    const int Options = 4 | (Gen.AutoNumSymbolNames ? 2 : 0) | (Gen.MergeRefDes ? 8 : 0);
    for (int I = index; I < rows.Count() && rows.Items(I)->SubTemplate(); ++I) {
        index = I;
        Progress.At(Fraction(I, rows.Count()));
        TTagListRowsItem* Row = rows.Items(I);
        const String Path = ResolveTemplatePath(rows, Row->Filename());
        bool Loaded = false;
        try {
            Loaded = FKvn.LoadSubDrawing(Path);
        } catch (const std::exception&) {
            Loaded = false;
        }
        if (!Loaded)
            FPreview->ShowError(Row->RowNo(), Format(Text(54099), {BaseName(Path)}), elError, true);
        const int Size = Loaded ? Pitch(FKvn, -2) : INT_MAX;
        if (Size > PagePitch) {
            if (!ToldOversize)
                FPreview->ShowError(Row->RowNo(),
                                    Format(Text(54029), {BaseName(Path), BaseName(mainTemplate)}),
                                    elError, true);
            ToldOversize = true;
            continue;
        }
        if (Space < Size) {
            RowLog(Row->RowNo(),
                   QStringLiteral("Placing implicit main template page: ") + mainTemplate);
            InsertTemplatePages(FKvn, *FPreview, Row->RowNo(), Target + 1, false, Gen, mainTags,
                                mainTemplate, String(), String());
            ++Target;
            Group = 1;
            Space = PagePitch;
        }
        if (std::unique_ptr<TStringList> SubTags = FKvn.GetPageTagData(-1, -1)) {
            const String Missing = FirstMissingVariable(Row->Tags(), SubTags.get());
            if (!Missing.isEmpty())
                FPreview->ShowError(Row->RowNo(), Format(Text(54074), {Missing}), elWarning, true);
            WriteVariables(FKvn, -1, -1, Row->Tags());
        } else if (HasTags(Row->Tags())) {
            FPreview->ShowError(Row->RowNo(),
                                Text(54032) + QStringLiteral(", ") + Text(54033) +
                                    QStringLiteral(": ") + BaseName(Path) + QStringLiteral(", ") +
                                    Text(54034) + QStringLiteral(": ") + BaseName(mainTemplate),
                                elWarning, true);
        }
        // The program answers true for a placement that went wrong.
        if (FKvn.PlaceSubDrawing(Target, 0, 0, 0, 1, Group, Options))
            MoskelPlainMessage(QStringLiteral("Unexpected error: PlaceSubDrawing"));
        RowLog(Row->RowNo(), QStringLiteral("Placing sub template (sub drawing) Group:") +
                                 String::number(Group) + QStringLiteral(" Template:") +
                                 BaseName(Path));
        Row->SetAction(QStringLiteral("added (sub)"));
        ++Group;
        Space -= Size;
    }
    try {
        FKvn.ReleaseSubDrawing();
    } catch (const std::exception&) {
        // Nothing was loaded, or the program let it go already.
    }
    return Target - mainPage;
}

void TMoskel::WriteHeaderDesignations(const TTagListRows& rows)
{
    const THeader& Header = *rows.Header();
    if (Header.ReferenceIDCount() == 0)
        return;
    const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = FKvn.ActiveDrawing();
    if (!Drawing)
        return;
    const kvn::safe::IKvnReferenceDesignations Designations(
        kvn::safe::IKvnDrawing(Drawing).Get_ReferenceDesignations());
    for (int I = 0; I < Header.ReferenceIDCount(); ++I) {
        const TReferenceIDRec R = Header.GetReferenceID(I);
        Designations.Merge(R.RefIDType - 1, R.ReferenceID, R.Description);
    }
}

void TMoskel::WriteHeaderProjectData(const TTagListRows& rows)
{
    const THeader& Header = *rows.Header();
    const TStrings* Names = Header.ProjectData();
    const TStrings* Values = Header.ProjectDataValues();
    if (!Names || Names->Count() == 0)
        return;
    std::unique_ptr<TStringList> Defs, Data;
    FKvn.GetProjectData(Defs, Data);
    QStringList Missing;
    QStringList MissingValues;
    for (int I = 0; I < Names->Count(); ++I) {
        const String Name = Names->Strings(I);
        const String Value = I < Values->Count() ? Values->Strings(I) : String();
        int Found = -1;
        for (int D = 0; D < Defs->Count() && Found < 0; ++D)
            if (Defs->Strings(D).compare(Name, Qt::CaseInsensitive) == 0)
                Found = D;
        if (Found < 0) {
            Missing << Name;
            MissingValues << Value;
        } else if (Name.compare(QLatin1String("TITLE"), Qt::CaseInsensitive) != 0) {
            while (Data->Count() <= Found)
                Data->Add(String());
            Data->SetStrings(Found, Value);
        }
    }
    FKvn.SetProjectData(Data.get());
    const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = FKvn.ActiveDrawing();
    if (!Drawing)
        return;
    for (qsizetype I = 0; I < Missing.size(); ++I)
        kvn::safe::IKvnDrawing(Drawing).SetProjectData(Missing[I], MissingValues[I]);
}

bool TMoskel::DumpTemplateProject(const String& tagDataFile, int& tagCount, int& pagesWTagsCount,
                                  bool doOpen, IProgressManager* progressMan)
{
    const TConfig& Config = CurrentConfig();
    TTagListRows Rows;
    TAliases Aliases;
    Aliases.SetStrings(Config.Generation().TemplateFilepaths());
    Rows.SetFolderAliases(Aliases);
    Rows.SetGeneratorConfig(Config.Generation());
    SetBusyCursor(FKvn, true);
    tagCount = 0;
    pagesWTagsCount = 0;
    try {
        // The open project is written, whatever project a tool chose for its calls and left
        // chosen.
        FKvn.GetActiveProject();
        const int Pages = FKvn.GetPageCount();
        String Chapter;
        bool PreviousHadSubs = false;
        String PreviousMain;
        for (int P = 0; P < Pages; ++P) {
            std::unique_ptr<TStringList> Names;
            if (!FKvn.GetPageTemplateNames(P, Names))
                Names.reset();
            const auto NameOf = [&Names](int group) {
                return Names && group < Names->Count() ? Names->Strings(group) : String();
            };
            if (FKvn.GetPageFunction(P) == pfChapterPage) {
                Chapter = FKvn.GetPageNumber(P);
                continue;
            }
            const String PageNumber = FKvn.GetPageNumber(P);
            bool WithVariables = false;
            bool HadSubs = false;
            for (int G = 0;; ++G) {
                std::unique_ptr<TStringList> Tags = FKvn.GetPageTagData(P, G);
                const String Template = NameOf(G);
                if (!Tags && Template.isEmpty())
                    break;
                if (G > 0)
                    HadSubs = true;
                std::unique_ptr<TStringList> Captions = FKvn.GetPageTagNames(P, G);
                if (Tags) {
                    WithVariables = true;
                    tagCount += Tags->Count() / 2;
                    for (int I = 0; I < Tags->Count(); ++I) {
                        const qsizetype Cut = Tags->Strings(I).indexOf(QLatin1String("/@"));
                        if (Cut > 0)
                            Tags->SetStrings(I, Tags->Strings(I).left(Cut));
                    }
                }
                // The copy generation made of a main template for more sub drawings.
                if (G == 0 && PreviousHadSubs && !Template.isEmpty() &&
                    Template.compare(PreviousMain, Qt::CaseInsensitive) == 0)
                    continue;
                Rows.Add(0, Template, Chapter, PageNumber, G > 0, false, Captions.get(), Tags.get(),
                         false);
            }
            PreviousHadSubs = HadSubs;
            PreviousMain = NameOf(0);
            if (WithVariables)
                ++pagesWTagsCount;
            if (progressMan)
                progressMan->Progress(Fraction(P + 1, Pages));
        }
        if (Rows.Count() == 1 && Pages == 1 && FKvn.ActiveDrawing())
            Rows.Item(0)->SetFilename(QFileInfo(FKvn.GetProjectName()).completeBaseName());

        Rows.SetDelimiter(Config.Delimiter);
        Rows.SetQuoteChar(Config.QuoteChar);
        std::unique_ptr<TStringList> Defs, Data;
        FKvn.GetProjectData(Defs, Data);
        for (int I = 0; I < Defs->Count(); ++I)
            Rows.Header()->AddProjectData(Defs->Strings(I),
                                          I < Data->Count() ? Data->Strings(I) : String());
        Rows.Header()->ClearReferenceIDs();
        if (const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = FKvn.ActiveDrawing()) {
            const kvn::KvnPtr<kvn::IKvnReferenceDesignations> Designations =
                kvn::safe::IKvnDrawing(Drawing).Get_ReferenceDesignations();
            if (const auto D2 = Designations.Query<kvn::IKvnReferenceDesignations2>()) {
                // The object model numbers the aspects from 0.
                for (int Kind = ridFunction; Kind <= ridProduct; ++Kind) {
                    const kvn::safe::IKvnReferenceDesignationList List(
                        kvn::safe::IKvnReferenceDesignations2(D2).Get_List(Kind - 1));
                    for (int I = 0; I < List.Get_Count(); ++I) {
                        const kvn::safe::IKvnReferenceDesignation R(List.Get_Item(I));
                        Rows.Header()->AddReferenceID(Kind, R.Get_Designation(),
                                                      R.Get_Description());
                    }
                }
            }
        }
        if (progressMan)
            progressMan->Progress(1.0);
        const TConfigDump& Dump = Config.Dump();
        const int Flags =
            (Dump.DumpRowHeaders ? rfCaptionRows : 0) | (Dump.DumpRowIdents ? rfAlwaysNameRows : 0);
        const String Written = Rows.SaveToFile(
            tagDataFile, String(), Dump.DumpAdditionalTemplateData ? &FKvn : nullptr,
            Config.ProjectDefFormat == pdfDatabase ? 1 : 0, Flags);
        if (doOpen)
            OpenDefinitionFile(Written);
    } catch (...) {
        SetBusyCursor(FKvn, false);
        throw;
    }
    SetBusyCursor(FKvn, false);
    return true;
}
