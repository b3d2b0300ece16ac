// Tool applications through KvnAppIn.so: binding, the export of the requested objects, the tool
// runs and the change records applied to the drawing.

#include "mainwindow/ToolApplications.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/PageListUndo.h"
#include "editing/UndoList.h"
#include "foundation/CodePage.h"
#include "foundation/LogMessages.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"
#include "foundation/Quantities.h"
#include "libraries/appinterface/AppInterfaceAbi.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolsMenu.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "platform/system/SharedLibrary.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <set>

using namespace appin;

namespace {

// File name looked up in the program folder by TAppInterface::Load. The messages shown to the user
// call the same library KvnAppIn.DLL.
const String LibraryName = QStringLiteral("KvnAppIn.so");
// The undo step of the changes a tool sent back.
constexpr int txToolApplicationStep = 65300;

// Text crosses the library boundary as bytes in the system ANSI code page, not as Unicode. Put and
// Get are the two directions of this conversion, so a change of code page has to be made in both.
QByteArray Ansi(const String& AText)
{
    return StringToCodePage(AText, SystemAnsiCodePage());
}

void Put(ShortString& ATarget, const String& AText)
{
    const QByteArray Bytes = Ansi(AText);
    SetShort(ATarget, std::string_view(Bytes.constData(), size_t(Bytes.size())));
}

String Get(const ShortString& AText)
{
    const std::string Bytes = GetShort(AText);
    return CodePageToString(QByteArray(Bytes.data(), qsizetype(Bytes.size())),
                            SystemAnsiCodePage());
}

// Returns the record string by value. A call such as Short(Field).data() may be passed straight to
// a library routine, because the temporary lives until that call has returned.
ShortString Short(const String& AText)
{
    ShortString Result{};
    Put(Result, AText);
    return Result;
}

// The new text followed by as many blanks as the old one ended with.
String PadLike(const String& ANew, const String& AOld)
{
    // Export trims the blanks at the end of some prefix texts, so import has to put them back or
    // the spacing before the value would be lost. With an old text "Nr.  " (two blanks) and a new
    // text "No." the result is "No.  ". Blanks the new text brings along itself stay and are
    // followed by the old count.
    return ANew + String(AOld.size() - TrimRight(AOld).size(), u' ');
}

void SetHomeAsCurrentFolder()
{
    String Home = HomeFolder();
    // Trailing slashes are cut off, but a path that is just "/" keeps its only character, since an
    // empty path would not name the root folder.
    while (Home.size() > 1 && Home.endsWith(u'/'))
        Home.chop(1);
    QDir::setCurrent(Home);
}

// The bound library. A routine the library lacks counts as a failed call, never a crash.
class TAppInterface {
public:
    // May be called again after Free: the tool runs unload the library before starting a program
    // and load it again afterwards. The user sees the message on each failed attempt, so callers
    // only have to return.
    bool Load()
    {
        const String Folder = ProgramFolder();
        String Path = FindFileNoCase(Folder, LibraryName);
        // Without a match the plain name is still tried, so the outcome is decided by the load
        // itself and not by the search.
        if (Path.isEmpty())
            Path = Folder + LibraryName;
        if (FLib.Load(Path))
            return true;
        ShowPlainMessage(QStringLiteral("Can't find KvnAppIn.DLL. Please Make sure the file is in "
                                        "the application directory and try again!"));
        return false;
    }
    void Free() { FLib.Free(); }
    bool Loaded() const { return FLib.Loaded(); }
    // Yields null when the library does not export the ordinal; code that uses the pointer
    // directly has to test it, as CheckVersion and Text do.
    template <class F> F* Proc(int AOrdinal) const { return FLib.Bind<F>(AOrdinal); }
    // The library reports success as a nonzero result. Arrays given as arguments decay to
    // pointers, so the routine writes directly into the caller's buffer, which is how GetRequest
    // gets its flags and request bytes filled.
    template <class F, class... A> bool Call(int AOrdinal, A... AArgs) const
    {
        F* P = Proc<F>(AOrdinal);
        return P && P(AArgs...) != 0;
    }
    bool Kind(int AOrdinal, uint32_t AKind) const { return Call<TKindProc>(AOrdinal, AKind); }
    String Text(int AOrdinal) const
    {
        // The buffer is cleared first, so if the routine is missing the result comes from a zeroed
        // string and not from random stack contents.
        ShortString Text{};
        if (auto* P = Proc<TTextProc>(AOrdinal))
            P(Text.data(), ShortStringMax);
        return Get(Text);
    }

private:
    TSharedLibrary FLib{OrdinalNames()};
};

// On a mismatch the library is already unloaded when this returns, so the caller must not call
// into it again. ApplicationIdleOff is called before the message box opens.
bool CheckVersion(TAppInterface& ALib)
{
    auto* P = ALib.Proc<TVersionProc>(ord_Version);
    // A library without the version routine counts as version 0 and is handled like one with a
    // differing number.
    const uint16_t Version = P ? P() : 0;
    if (Version == InterfaceVersion)
        return true;
    ALib.Free();
    if (TMainForm* Form = TheMainForm())
        Form->ApplicationIdleOff();
    // Versions are whole numbers in hundredths; 250 would be shown as 2.50.
    ErrorMessageBox(QStringLiteral("File KvnAppIn.DLL has wrong version number&& Expected version "
                                   "%1, DLL version %2")
                        .arg(InterfaceVersion / 100.0, 0, 'f', 2)
                        .arg(Version / 100.0, 0, 'f', 2));
    return false;
}

// The objects of one page the scope covers.
struct TScopePage {
    // Zero-based index of the page in the drawing. ImportObjects leaves it at 0, since the import
    // side works with the page pointer alone.
    int Index = 0;
    TDocPage* Page = nullptr;
    std::vector<TGdrSymbol*> Symbols;
    std::vector<TGdrText*> Texts;
    std::vector<TDataField*> Fields;
    std::vector<TGdrLine*> Lines;
    std::vector<TArc*> Arcs;
    // False for a single selected object: connections go only with an area.
    bool Area = true;
};

// A null list adds nothing, and items that are null or of another type are left out. The resulting
// positions therefore count only the objects kept, and may differ from the positions in AItems.
template <class T, class L> void AddAll(std::vector<T*>& AList, const L* AItems)
{
    for (int I = 0; AItems && I < AItems->Count(); ++I)
        if (auto* O = dynamic_cast<T*>(AItems->Items(I)))
            AList.push_back(O);
}

// Free texts of a page list, without data fields (they are a kind of their own).
void AddTexts(std::vector<TGdrText*>& AList, const TTexts* ATexts)
{
    if (!ATexts)
        return;
    for (int I = 0; I < ATexts->Count(); ++I)
        if (TGdrText* T = ATexts->Items(I); T && T->TextType() != tt_DataField)
            AList.push_back(T);
}

// Every object of a page or of a selection area.
void AddObjects(TScopePage& APage, const TFigurObject& AObjects, const TSymbols* ASymbols)
{
    // Used for export and for import alike. That shared path makes number 5 in a change record
    // mean the same object as number 5 in the exported one, so filters and order must not be
    // changed on one side only.
    AddAll(APage.Symbols, ASymbols);
    AddTexts(APage.Texts, AObjects.Texts());
    AddAll(APage.Fields, AObjects.DataFields());
    AddAll(APage.Lines, AObjects.Lines());
    AddAll(APage.Arcs, AObjects.Arcs());
}

// Picture and logo fields and the page-count marker carry nothing a tool can use.
bool SentField(const TDataField& AField)
{
    // A field left out still uses up its number, because callers send their loop index. If the
    // second of three fields is refused here, the tool receives fields 0 and 2, and a change to
    // field 2 still finds the right one.
    const Integer No = AField.DataNo();
    return No != 15 && No != 19 && No != 36 && No != 84;
}

template <class T> T* At(const std::vector<T*>& AList, int32_t AIndex)
{
    // The sign is tested before the conversion to size_t; otherwise -1 would turn into a huge
    // index. A number outside the list gives null, which the Apply methods report as a record
    // naming no object.
    return AIndex >= 0 && size_t(AIndex) < AList.size() ? AList[size_t(AIndex)] : nullptr;
}

// Counterpart of At for the model's own lists. It looks up the unfiltered position, so it fits the
// numbers of connections, symbol data fields and library type contents, which are exported with
// their raw list index.
template <class T, class L> T* ItemAt(const L* AList, int32_t AIndex)
{
    return AList && AIndex >= 0 && AIndex < AList->Count() ? dynamic_cast<T*>(AList->Items(AIndex))
                                                           : nullptr;
}

int32_t JoinIndex(const TDocPage& APage, const TStatusPoint* APoint)
{
    // JoinToIndex is shifted down by one, so its 0 becomes -1, the same value a page without joins
    // gives.
    return APage.Joins() ? APage.Joins()->JoinToIndex(APoint) - 1 : -1;
}

// Carries out one exchange between a window's drawing and the library. The request read by
// GetRequest steers both halves: its flags choose the kinds exported and its field bytes decide
// which values a change record may overwrite. Window and library are held by reference and must
// outlive the object.
class TExchange {
public:
    // The window must have a drawing, because the pointer is dereferenced here;
    // ExecuteToolApplicationRequests checks it beforehand. The full definition goes to the
    // library, while the bare file name is kept for the title of the undo step.
    TExchange(TDocWindow& AWindow, TAppInterface& ALib, const String& ADefinition)
        : FWindow(AWindow), FDrawing(*AWindow.Drawing()), FLib(ALib),
          FDefinition(Short(ADefinition)), FDefinitionName(QFileInfo(ADefinition).fileName())
    {}

    void Run();

private:
    // Fills the export flags, database request, scope and import request in one call. It has to be
    // repeated after each program run, as the program may have altered the request while the
    // library was unloaded. A repeat overwrites the import flags too, which Run makes up for.
    bool GetRequest()
    {
        return FLib.Call<TGetRequestProc>(ord_GetRequest, &FExportFlags, FDatabaseRequest, &FScope,
                                          FImportRequest, FDefinition.data());
    }
    // True when at least one bit of AKind is set, so a combination of kinds asks whether any of
    // them is wanted.
    bool Export(uint32_t AKind) const { return FExportFlags & AKind; }
    // One byte for each changeable value, at the offset given by an ir_ constant. Zero means the
    // value in the change record is to be ignored, even though the record itself is read and
    // resolved.
    bool Field(size_t AOffset) const { return FImportRequest[AOffset] != 0; }
    // Has to hold before FDrawing.ReferenceIDs() is dereferenced in ExportProjectData and
    // ApplyRefDesignation, neither of which tests the pointer again.
    bool RefDesignationsInUse() const
    {
        return FDrawing.ReferenceIDs() && FDrawing.ReferenceIDs()->InUse();
    }
    std::vector<TScopePage> ScopePages() const;
    std::vector<TGdrLibType*> UsedLibTypes(const std::vector<TScopePage>& APages) const;
    bool StartRequestApplication();
    bool StartToolApplication(uint32_t& AImportFlags);
    void ExportAll();
    void ExportPageObjects(const std::vector<TScopePage>& APages);
    void ExportLibTypes(const std::vector<TScopePage>& APages);
    void ExportProjectData(const std::vector<TScopePage>& APages);
    template <class Make> void ExportKind(uint32_t AKind, uint32_t AEndKind, Make AMake);
    bool Send(int AOrdinal, uint32_t AKind, const void* ARecord);
    void SendDatabaseValues(const TGdrSymbol& ASymbol);
    void ApplyAll(uint32_t AImportFlags);
    template <class R, class Apply> bool ImportKind(uint32_t AKind, int AOrdinal, Apply AApply);
    TGdrSymbol* SymbolOf(int32_t APage, int32_t ASymbol, TDocPage*& APageFound, bool ACreate,
                         const TSymbolRecord* ARecord);
    bool ApplySymbol(const TSymbolRecord& R);
    bool ApplyConnection(const TConnectionRecord& R);
    bool ApplySymbolDataField(const TSymbolDataFieldRecord& R);
    bool ApplyLine(const TLineRecord& R);
    bool ApplyText(const TTextRecord& R);
    bool ApplyPageDataField(const TPageDataFieldRecord& R);
    bool ApplyLibTypeText(const TLibTypeTextRecord& R);
    bool ApplyLibTypeDataField(const TLibTypeDataFieldRecord& R);
    bool ApplyPage(const TPageRecord& R);
    bool ApplyAskData(const TAskDataRecord& R);
    bool ApplyRefDesignation(const TRefDesignationRecord& R);
    TDocPage* PageOf(int32_t AIndex, TDocPage*& APrevious);
    TDocPage* AppendPage();
    // The selection's objects of the kind when the scope is the selection, else the page's.
    TScopePage ImportObjects(TDocPage* APage) const;
    // A copy of AObject goes into the step before its first change.
    template <class T> void RecordChange(TDocPage* APage, T* AObject);

    TDocWindow& FWindow;
    TDrawing& FDrawing;
    TAppInterface& FLib;
    ShortString FDefinition;
    String FDefinitionName;
    // Holds kind bits and control bits side by side: besides the kinds to export it tells whether
    // to export, to start the request program and to apply changes.
    uint32_t FExportFlags = 0;
    // Raw bytes from the library. The first two hold the number of database fields wanted with
    // each symbol.
    uint8_t FDatabaseRequest[DatabaseRequestSize] = {};
    uint16_t FScope = sc_Project;
    // The first four bytes hold the import kind flags as a 32-bit number; single bytes further on
    // are read through Field.
    uint8_t FImportRequest[ImportRequestSize] = {};
    // Once set, ExportKind does nothing more, so the remaining export calls can follow without
    // checks of their own. Trouble while reading change records is not entered here.
    bool FFailed = false;
    // The objects of the previous change record of the kind being read.
    TDocPage* FPage = nullptr;
    // Together with FSymbolIndex this saves a new search when several records in a row concern one
    // symbol. It is valid only for FPage, which is why PageOf clears it when the page changes.
    TGdrSymbol* FSymbol = nullptr;
    int32_t FSymbolIndex = -1;
    // The undo step of one round of changes.
    std::unique_ptr<TUndoList> FStep;
    // Identity of the objects that already have an item in FStep. New symbols are entered as well,
    // as undoing them means removal and needs no copy.
    std::set<const TObject*> FRecorded;
    // Pages created in this round, in order of creation. They get undo items of their own, placed
    // ahead of the contents of FStep.
    std::vector<TDocPage*> FNewPages;
    // Collects the need to relink the data fields, so that it happens once after the import and
    // not for each record.
    bool FLibTypePreTextChanged = false;
};

// Lists the objects a change record can refer to on the import side. With an area selected, symbol
// 0 is the first symbol of the area and not the first one of the page, matching what ScopePages
// sent. It is built afresh when called, so it shows objects added by earlier records.
TScopePage TExchange::ImportObjects(TDocPage* APage) const
{
    TScopePage P;
    P.Page = APage;
    // Null for the other scopes and also when the window has no selection state; both cases fall
    // back to the whole page.
    TSelectStatus* Select = FScope == sc_Selection ? FWindow.SelectStatus() : nullptr;
    if (!Select) {
        AddObjects(P, *APage, APage->Symbols());
    } else if (Select->AreaSelected() && Select->CurArea) {
        AddObjects(P, *Select->CurArea, Select->CurArea->Symbols());
    } else {
        if (Select->CurSymbol)
            P.Symbols.push_back(Select->CurSymbol);
        // The cast accepts a null pointer, so CurText needs its own test only in the branch for
        // plain texts.
        if (auto* F = dynamic_cast<TDataField*>(Select->CurText))
            P.Fields.push_back(F);
        else if (Select->CurText && Select->CurText->TextType() != tt_DataField)
            P.Texts.push_back(Select->CurText);
    }
    return P;
}

// Turns the scope into a list of pages with the objects to send. The list stays empty when there
// is no current page or no selection state; the export then still opens and closes its frames,
// just without page objects in them.
std::vector<TScopePage> TExchange::ScopePages() const
{
    std::vector<TScopePage> Result;
    TDocPages* Pages = FDrawing.Pages();
    // The index is stored explicitly because it is what the tool sees; in the current page scope
    // the only entry may well have index 7.
    auto Whole = [&](int AIndex) {
        TScopePage P{AIndex, Pages->Page(AIndex), {}, {}, {}, {}, {}};
        AddObjects(P, *P.Page, P.Page->Symbols());
        Result.push_back(std::move(P));
    };
    if (FScope == sc_Project) {
        for (int I = 0; I < Pages->Count(); ++I)
            Whole(I);
    } else if (FScope == sc_CurrentPage) {
        if (FWindow.CurPage())
            Whole(Pages->IndexOf(FWindow.CurPage()));
    } else if (TSelectStatus* Select = FWindow.SelectStatus()) {
        // The page the selection was made on wins over the page being shown, so the objects are
        // sent under the page they belong to.
        TDocPage* Page = Select->SelectPage ? Select->SelectPage : FWindow.CurPage();
        if (!Page)
            return Result;
        TScopePage P{int(Pages->IndexOf(Page)), Page, {}, {}, {}, {}, {}};
        if (Select->AreaSelected() && Select->CurArea) {
            AddObjects(P, *Select->CurArea, Select->CurArea->Symbols());
        } else {
            // A single object travels without its connections; the export of connections tests
            // this flag.
            P.Area = false;
            if (Select->HiLiSymbol && Select->CurSymbol)
                P.Symbols.push_back(Select->CurSymbol);
            // A selected data field is a data field, not a text.
            if (Select->HiLiText && Select->CurText) {
                if (auto* F = dynamic_cast<TDataField*>(Select->CurText))
                    P.Fields.push_back(F);
                else if (Select->CurText->TextType() != tt_DataField)
                    P.Texts.push_back(Select->CurText);
            }
        }
        Result.push_back(std::move(P));
    }
    return Result;
}

// The result has as many entries as the drawing has library types, with null for the unused ones.
// With four types of which the first and last are used it is {T0, null, null, T3}, so the records
// carry numbers 0 and 3, and the import can look those up directly in the drawing's list.
std::vector<TGdrLibType*> TExchange::UsedLibTypes(const std::vector<TScopePage>& APages) const
{
    std::vector<TGdrLibType*> Result;
    TLibTypes* Types = FDrawing.LibTypes();
    if (!Types)
        return Result;
    // The marks are kept in the library types themselves. Without clearing them, types marked by
    // an earlier call would be sent although nothing in the present scope uses them.
    Types->ResetUsed();
    for (const TScopePage& P : APages) {
        for (TGdrSymbol* S : P.Symbols)
            S->SetLibTypeUsed();
        for (TDataField* F : P.Fields)
            F->SetLibTypeUsed();
    }
    for (int I = 0; I < Types->Count(); ++I)
        Result.push_back(Types->LibType(I) && Types->LibType(I)->IsUsed() ? Types->LibType(I)
                                                                          : nullptr);
    return Result;
}

// Lets the tool's own program prepare the request before anything is exported. After success the
// library is loaded again but the request has not been read, so the caller follows with
// GetRequest.
bool TExchange::StartRequestApplication()
{
    // Must be read before Free, since the text comes from the library.
    const String Program = FLib.Text(ord_Program);
    const String Definition = Get(FDefinition);
    if (!NoProgramWaitedFor() || Program.isEmpty() || Definition.isEmpty()) {
        ShowPlainMessage(QStringLiteral("Unterminatet application running : ") + Program);
        return false;
    }
    // The library is unloaded while the program runs. On a failed run it stays unloaded, and the
    // caller has to end the exchange.
    FLib.Free();
    Cardinal Pid = 0;
    if (!RunProgramAndWait(Program + QStringLiteral(" REQUEST ") + Definition, 1, Pid))
        return false;
    return FLib.Load();
}

// Runs the tool on the exported data. AImportFlags goes in as the kinds requested and may come
// back changed by the library, so the caller must use the returned value to decide what to import.
bool TExchange::StartToolApplication(uint32_t& AImportFlags)
{
    const String Program = FLib.Text(ord_Program);
    if (Program.isEmpty() || !FLib.Call<TPrepareRunProc>(ord_PrepareRun, AImportFlags))
        return false;
    // Asked for only after the run has been prepared, and before Free makes the library
    // unreachable.
    const String Params = FLib.Text(ord_Parameters);
    FLib.Free();
    Cardinal Pid = 0;
    if (!RunProgramAndWait(Program + u' ' + Params, 1, Pid) || !FLib.Load())
        return false;
    // Optional: without this routine the flags stay as they were passed in. It is called on the
    // freshly loaded library, so nothing bound before the run may be reused here.
    if (auto* P = FLib.Proc<TAfterRunProc>(ord_AfterRun))
        P(&AImportFlags);
    return true;
}

// A record counts as sent only when the library has taken it and also confirmed it under its kind.
// If the first call fails, the second is not made.
bool TExchange::Send(int AOrdinal, uint32_t AKind, const void* ARecord)
{
    return FLib.Call<TRecordProc>(AOrdinal, ARecord) && FLib.Kind(ord_RecordWritten, AKind);
}

// One kind framed by begin and end; AMake sends its records and answers false on a failure.
template <class Make> void TExchange::ExportKind(uint32_t AKind, uint32_t AEndKind, Make AMake)
{
    // A kind that was not requested is no failure; it leaves no begin or end behind.
    if (FFailed || !Export(AKind))
        return;
    // The order of evaluation is the protocol: begin, records, end. When a record fails the end is
    // not sent, and FFailed stops the kinds that would follow.
    if (!FLib.Kind(ord_BeginExport, AKind) || !AMake() || !FLib.Kind(ord_EndExport, AEndKind))
        FFailed = true;
}

// Sends the requested component database fields of one symbol, right after its symbol record and
// within the same frame. The field names are asked from the library one at a time, by number.
void TExchange::SendDatabaseValues(const TGdrSymbol& ASymbol)
{
    uint16_t Count = 0;
    // Copied instead of cast, because the byte buffer promises no alignment for a 16-bit number.
    std::memcpy(&Count, FDatabaseRequest, sizeof Count);
    if (Count == 0)
        return;
    IComponentDatabase* Db = FDrawing.ComponentDatabase();
    const String Article = ASymbol.SymbolTexts() ? ASymbol.SymbolTexts()->Article() : String();
    // An article that is not found does not shorten the answer. If three fields are requested,
    // three values are still sent, all empty, so the tool's count of values for each symbol stays
    // right.
    const bool Found = Db && Db->DatabaseOn() && Db->FindArticle(Article) > 0;
    // Field numbers start at 1 here, unlike the object numbers in the records.
    for (uint16_t I = 1; I <= Count && !FFailed; ++I) {
        ShortString Name{};
        if (!FLib.Call<TFieldNameProc>(ord_FieldName, int32_t(1), I, Name.data(),
                                       int32_t(ShortStringMax))) {
            FFailed = true;
            break;
        }
        const ShortString Value = Short(Found ? Db->GetFieldValue(Get(Name)) : String());
        if (!FLib.Call<TFieldValueProc>(ord_FieldValue, int32_t(1), Value.data()))
            FFailed = true;
    }
}

// The scope is worked out once, so that the parts share the same object numbers. A failure in an
// early part makes the later ones pass without sending anything.
void TExchange::ExportAll()
{
    const std::vector<TScopePage> Pages = ScopePages();
    ExportPageObjects(Pages);
    ExportLibTypes(Pages);
    ExportProjectData(Pages);
}

// Sends the drawn objects kind by kind, not page by page: the symbols of the whole scope come
// before the first connection. Connections, data fields and line points refer back to their owner
// by page and number, which works because these loops walk the same lists.
void TExchange::ExportPageObjects(const std::vector<TScopePage>& Pages)
{
    ExportKind(kb_Symbols, kb_Symbols, [&] {
        for (const TScopePage& P : Pages)
            for (size_t I = 0; I < P.Symbols.size(); ++I) {
                const TGdrSymbol& S = *P.Symbols[I];
                // Records start out zeroed; parts a symbol lacks, such as its texts or reference,
                // therefore arrive as zeros and not as leftovers of the previous symbol.
                TSymbolRecord R{};
                R.Page = P.Index;
                R.Symbol = int32_t(I);
                if (const TSymbolTexts* T = S.SymbolTexts()) {
                    Put(R.Name, T->Name());
                    Put(R.TypeText, T->SymbType());
                    Put(R.Article, T->Article());
                    Put(R.Function, T->SymbFunction());
                    if (const TGdrText* Type = T->TypeText())
                        std::tie(R.TypeX, R.TypeY, R.TypeZ) = std::tuple(Type->X, Type->Y, Type->Z);
                    if (const TGdrText* F = T->FunctionText())
                        std::tie(R.FunctionX, R.FunctionY, R.FunctionZ) =
                            std::tuple(F->X, F->Y, F->Z);
                }
                // Only signals have this prefix in their record. The trailing blanks are dropped
                // here and restored by PadLike in ApplySymbol.
                if (S.SymbolType1() == st_Signal && S.Reference() && S.Reference()->RefTextObject())
                    Put(R.PreText, TrimRight(S.Reference()->RefTextObject()->PreText()));
                std::tie(R.X, R.Y, R.Z) = std::tuple(S.X, S.Y, S.Z);
                R.Layer = S.Lay();
                R.Direction = S.Direction();
                R.Orientation = uint8_t(S.Orientation());
                R.Scale = S.Scale();
                if (S.LibType())
                    Put(R.LibType, S.LibType()->LibName());
                R.SymbolType = uint8_t(S.SymbolType1());
                const TLongRect& Box = S.SymbolBox();
                std::tie(R.Left, R.Top, R.Right, R.Bottom) =
                    std::tuple(Box.Left, Box.Top, Box.Right, Box.Bottom);
                R.Mirrored = S.VMirrored() ? 1 : 0;
                R.Quantity = S.Quantity();
                if (!Send(ord_Symbol, kb_Symbols, &R))
                    return false;
                SendDatabaseValues(S);
                // SendDatabaseValues reports through FFailed only, so the flag has to be passed on
                // as the result; otherwise the loop would go on and the frame be closed as if
                // complete.
                if (FFailed)
                    return false;
            }
        return true;
    });
    ExportKind(kb_Connections, kb_Connections, [&] {
        // The area flag is part of the loop condition, so a page entry for a single selected
        // object contributes no connections.
        for (const TScopePage& P : Pages)
            for (size_t I = 0; P.Area && I < P.Symbols.size(); ++I) {
                const TConnections* Pins = P.Symbols[I]->Connections();
                for (int K = 0; Pins && K < Pins->Count(); ++K) {
                    const TConnection* C = Pins->GetItem(K);
                    TConnectionRecord R{};
                    R.Page = P.Index;
                    R.Symbol = int32_t(I);
                    R.Connection = K;
                    // Points with the same join number on a page are tied to the same join. This
                    // is how a tool can match pins with the line points exported further down.
                    R.Join = JoinIndex(*P.Page, C);
                    if (const TPinTexts* T = C->PinTexts()) {
                        Put(R.PinName, T->PinName());
                        Put(R.PinFunction, T->PinFunction());
                        Put(R.PinLabel, T->PinLabel());
                        Put(R.PinDescription, T->PinDescription());
                    }
                    std::tie(R.X, R.Y, R.Z) = std::tuple(C->X, C->Y, C->Z);
                    R.Layer = C->Lay();
                    if (!Send(ord_Connection, kb_Connections, &R))
                        return false;
                }
            }
        return true;
    });
    ExportKind(kb_SymbolDataFields, kb_SymbolDataFields, [&] {
        for (const TScopePage& P : Pages)
            for (size_t I = 0; I < P.Symbols.size(); ++I) {
                TDataFields* Fields = P.Symbols[I]->DataFields();
                for (int K = 0; Fields && K < Fields->Count(); ++K) {
                    TDataField* F = Fields->GetItem(K);
                    if (!F || !SentField(*F))
                        continue;
                    TSymbolDataFieldRecord R{};
                    R.Page = P.Index;
                    R.Symbol = int32_t(I);
                    // K counts the skipped fields too; ApplySymbolDataField looks the number up in
                    // the same unfiltered list.
                    R.Field = K;
                    Put(R.Displayed, F->GetPASDisplayText());
                    // Sent with its trailing blanks, unlike the prefix of page data fields. Change
                    // records for symbol data fields carry back only the data, so nothing has to
                    // be padded again.
                    Put(R.PreText, F->PreStr());
                    Put(R.Data, F->EvaluatedData());
                    if (!Send(ord_SymbolDataField, kb_SymbolDataFields, &R))
                        return false;
                }
            }
        return true;
    });
    ExportKind(kb_Lines, kb_Lines, [&] {
        for (const TScopePage& P : Pages)
            for (size_t I = 0; I < P.Lines.size(); ++I) {
                const TGdrLine& L = *P.Lines[I];
                TLineRecord R{};
                R.Page = P.Index;
                R.Line = int32_t(I);
                if (const TLineTexts* T = L.LineTexts()) {
                    Put(R.Name, T->Name());
                    Put(R.Type, T->SymbType());
                    Put(R.Article, T->Article());
                    Put(R.Function, T->SymbFunction());
                    // The quantity is filled only for lines with texts; for other lines the record
                    // keeps 0.
                    R.Quantity = L.Quantity();
                }
                R.Layer = L.Lay();
                R.Style = uint8_t(L.LineStyle());
                R.PenIndex = uint8_t(L.PenIndex());
                R.PenWidth = L.PenWidth();
                R.Distance = L.Distance();
                R.Filled = L.Filled() ? 1 : 0;
                R.Extended = L.Extended() ? 1 : 0;
                R.Electrical = L.Electrical() ? 1 : 0;
                if (!Send(ord_Line, kb_Lines, &R))
                    return false;
            }
        return true;
    });
    ExportKind(kb_LinePoints, kb_LinePoints, [&] {
        for (const TScopePage& P : Pages)
            for (size_t I = 0; I < P.Lines.size(); ++I)
                for (int K = 0; K < P.Lines[I]->Count(); ++K) {
                    const TJoinPoint* Point = P.Lines[I]->Point(K);
                    // Filled by position, so it relies on the member order of the record: page,
                    // line, point, join, then the three coordinates.
                    TPointRecord R{P.Index,  int32_t(I), K,       JoinIndex(*P.Page, Point),
                                   Point->X, Point->Y,   Point->Z};
                    if (!Send(ord_LinePoint, kb_LinePoints, &R))
                        return false;
                }
        return true;
    });
    ExportKind(kb_Texts, kb_Texts, [&] {
        for (const TScopePage& P : Pages)
            for (size_t I = 0; I < P.Texts.size(); ++I) {
                const TGdrText& T = *P.Texts[I];
                TTextRecord R{};
                R.Page = P.Index;
                R.Text = int32_t(I);
                Put(R.Value, T.TheText());
                std::tie(R.X, R.Y, R.Z) = std::tuple(T.X, T.Y, T.Z);
                R.Layer = T.Lay();
                // Pen indexes above 15 are sent as 0: 15 stays 15, while 16 becomes 0. The limit
                // is tested before the value is narrowed to a byte, where 256 would turn into 0
                // but 257 into 1.
                R.PenIndex = T.PenIndex() > 15 ? 0 : uint8_t(T.PenIndex());
                R.Origin = uint8_t(T.Origin());
                R.Height = int16_t(T.Height());
                R.Width = int16_t(T.StoredWidth());
                R.Direction = T.Direction();
                R.Outline = uint8_t(T.TextOutLine());
                R.TranslationLock = T.TransLateLock() ? 1 : 0;
                if (!Send(ord_Text, kb_Texts, &R))
                    return false;
            }
        return true;
    });
    ExportKind(kb_PageDataFields, kb_PageDataFields, [&] {
        for (const TScopePage& P : Pages)
            for (size_t I = 0; I < P.Fields.size(); ++I) {
                TDataField& F = *P.Fields[I];
                if (!SentField(F))
                    continue;
                TPageDataFieldRecord R{};
                R.Page = P.Index;
                R.Field = int32_t(I);
                Put(R.Displayed, F.GetPASDisplayText());
                // Trimmed for the tool; ApplyPageDataField puts back as many blanks as the field
                // has at that time.
                Put(R.PreText, TrimRight(F.PreStr()));
                Put(R.Data, F.EvaluatedData());
                std::tie(R.X, R.Y, R.Z) = std::tuple(F.X, F.Y, F.Z);
                R.Layer = F.Lay();
                R.PenIndex = uint8_t(F.PenIndex());
                R.Origin = uint8_t(F.Origin());
                R.Height = int16_t(F.Height());
                R.Width = int16_t(F.StoredWidth());
                R.Direction = F.Direction();
                R.Outline = uint8_t(F.TextOutLine());
                if (!Send(ord_PageDataField, kb_PageDataFields, &R))
                    return false;
            }
        return true;
    });
    ExportKind(kb_Arcs, kb_Arcs, [&] {
        for (const TScopePage& P : Pages)
            for (size_t I = 0; I < P.Arcs.size(); ++I) {
                const TArc& A = *P.Arcs[I];
                TArcRecord R{};
                R.Page = P.Index;
                R.Arc = int32_t(I);
                R.Radius = A.Radius();
                R.StartAngle = A.StartAng();
                R.EndAngle = A.EndAng();
                std::tie(R.X, R.Y, R.Z) = std::tuple(A.X, A.Y, A.Z);
                R.Layer = A.Lay();
                R.PenIndex = uint8_t(A.PenIndex());
                R.PenWidth = A.PenWidth();
                R.Orientation = uint8_t(A.Orientation());
                R.Ellipse = SignedPercentToScale(A.EllipsFactor());
                R.Rotation = A.Rotation();
                if (!Send(ord_Arc, kb_Arcs, &R))
                    return false;
            }
        return true;
    });
}

// The early return saves marking and collecting the used types when none of the three kinds is
// wanted. ExportKind still checks each kind separately, since the test here passes if only one of
// them was asked for.
void TExchange::ExportLibTypes(const std::vector<TScopePage>& Pages)
{
    if (!Export(kb_LibTypes | kb_LibTypeTexts | kb_LibTypeDataFields))
        return;
    const std::vector<TGdrLibType*> Types = UsedLibTypes(Pages);
    ExportKind(kb_LibTypes, kb_LibTypes, [&] {
        for (size_t I = 0; I < Types.size(); ++I)
            if (const TGdrLibType* T = Types[I]) {
                TLibTypeRecord R{};
                R.LibType = int32_t(I);
                Put(R.Name, T->LibName());
                Put(R.Title, T->Title());
                std::tie(R.Left, R.Top, R.Right, R.Bottom) = std::tuple(
                    T->SymbolBox.Left, T->SymbolBox.Top, T->SymbolBox.Right, T->SymbolBox.Bottom);
                if (!Send(ord_LibType, kb_LibTypes, &R))
                    return false;
            }
        return true;
    });
    ExportKind(kb_LibTypeTexts, kb_LibTypeTexts, [&] {
        for (size_t I = 0; I < Types.size(); ++I) {
            const TTexts* Texts = Types[I] ? Types[I]->Texts() : nullptr;
            for (int K = 0; Texts && K < Texts->Count(); ++K) {
                const TGdrText* T = Texts->Items(K);
                if (!T)
                    continue;
                TLibTypeTextRecord R{};
                R.LibType = int32_t(I);
                R.Text = K;
                Put(R.Value, T->TheText());
                R.TranslationLock = T->TransLateLock() ? 1 : 0;
                if (!Send(ord_LibTypeText, kb_LibTypeTexts, &R))
                    return false;
            }
        }
        return true;
    });
    ExportKind(kb_LibTypeDataFields, kb_LibTypeDataFields, [&] {
        for (size_t I = 0; I < Types.size(); ++I) {
            TDataFields* Fields = Types[I] ? Types[I]->DataFields() : nullptr;
            for (int K = 0; Fields && K < Fields->Count(); ++K) {
                TDataField* F = Fields->GetItem(K);
                if (!F || !SentField(*F))
                    continue;
                TLibTypeDataFieldRecord R{};
                R.LibType = int32_t(I);
                R.Field = K;
                Put(R.Displayed, F->GetPASDisplayText());
                Put(R.PreText, TrimRight(F->PreStr()));
                Put(R.Data, F->EvaluatedData());
                if (!Send(ord_LibTypeDataField, kb_LibTypeDataFields, &R))
                    return false;
            }
        }
        return true;
    });
}

void TExchange::ExportProjectData(const std::vector<TScopePage>& Pages)
{
    // Title and pages share one frame when both are asked for.
    const bool Both = Export(kb_ProjectTitle) && Export(kb_Pages);
    // With a selection no page records are sent, yet the answer is true: leaving them out is not a
    // failure, and the frame is closed normally.
    auto SendPages = [&] {
        if (FScope == sc_Selection)
            return true;
        for (const TScopePage& P : Pages) {
            TPageRecord R{};
            R.Page = P.Index;
            Put(R.Number, P.Page->PageNumber());
            Put(R.Title, P.Page->Title());
            R.PageType = int32_t(P.Page->PageType());
            R.PageFunction = int32_t(P.Page->PageFunction());
            if (!Send(ord_Page, kb_Pages, &R))
                return false;
        }
        return true;
    };
    // When both kinds are wanted the frame opens with the title kind and closes with the page
    // kind, and the pages are sent inside it. When only the title is wanted, it opens and closes
    // with the title kind.
    ExportKind(kb_ProjectTitle, Both ? kb_Pages : kb_ProjectTitle, [&] {
        TPageRecord R{};
        // Page -1 marks the record as the project's own; ApplyPage takes a negative page as the
        // project title on the way back.
        R.Page = -1;
        Put(R.Title, FDrawing.Title());
        R.PageType = -1;
        R.PageFunction = -1;
        return Send(ord_ProjectTitle, kb_ProjectTitle, &R) && (!Both || SendPages());
    });
    // Skipped when the pages already went out in the title's frame, or they would be sent twice.
    if (!Both)
        ExportKind(kb_Pages, kb_Pages, SendPages);
    ExportKind(kb_AskData, kb_AskData, [&] {
        const TStrings* Ask = FDrawing.ProjectAskData();
        const TStrings* User = FDrawing.ProjectUserData();
        for (int I = 0; Ask && I < Ask->Count(); ++I) {
            TAskDataRecord R{};
            Put(R.Question, Ask->Strings(I));
            // Questions and answers are two parallel lists, and the answers may be fewer. A
            // question without an entry is sent with an empty answer.
            Put(R.Answer, User && I < User->Count() ? User->Strings(I) : String());
            if (!Send(ord_AskData, kb_AskData, &R))
                return false;
        }
        return true;
    });
    // Nothing may be added below this return unless it concerns reference designations, as
    // drawings without them leave here.
    if (!RefDesignationsInUse())
        return;
    ExportKind(kb_RefDesignations, kb_RefDesignations, [&] {
        for (TAspectKind Aspect : {asFunction, asLocation}) {
            const TReferenceIDList* List = FDrawing.ReferenceIDs()->List(Aspect);
            for (int I = 0; List && I < List->Count(); ++I) {
                const TReferenceID* Id = List->ReferenceIDs(I);
                if (!Id)
                    continue;
                // The record has no number. On import the designation text itself is the key,
                // searched in the same order of aspects.
                TRefDesignationRecord R{};
                Put(R.Designation, Id->ID());
                Put(R.Description, Id->Discription());
                if (!Send(ord_RefDesignation, kb_RefDesignations, &R))
                    return false;
            }
        }
        return true;
    });
}

// Reads the records of a kind until the end or a failure; a record naming nothing is skipped.
// False when the kind could not be read to its end.
template <class R, class Apply>
bool TExchange::ImportKind(uint32_t AKind, int AOrdinal, Apply AApply)
{
    // A refused begin counts as an incomplete kind, and no end is sent for it.
    if (!FLib.Kind(ord_BeginImport, AKind))
        return false;
    // References to the previous record hold only within one kind. Without this reset, a -2 in the
    // first connection record would pick up the last symbol changed by the symbol records.
    FPage = nullptr;
    FSymbol = nullptr;
    FSymbolIndex = -1;
    bool Complete = true;
    for (int Count = 1;; ++Count) {
        // A fresh zeroed record for each read, so values the library does not fill in cannot carry
        // over from the record before.
        R Record{};
        uint8_t End = 0;
        // The stream cannot be continued after a failed read, so the rest of the kind is given up.
        // Changes applied up to then remain and are still covered by the undo step.
        if (!FLib.Call<TReadProc>(AOrdinal, static_cast<void*>(&Record), &End)) {
            LogMessage(QStringLiteral("Tool application: change record %1 of kind %2 unreadable; "
                                      "the rest of the kind is skipped")
                           .arg(Count)
                           .arg(AKind));
            Complete = false;
            break;
        }
        // The end mark comes with a successful read, but its record holds no change and must not
        // be applied.
        if (End)
            break;
        // A record that fits no object is only logged. It does not make the kind incomplete, and
        // reading goes on with the next one.
        if (!AApply(Record))
            LogMessage(QStringLiteral("Tool application: change record %1 of kind %2 names no "
                                      "object of the project; skipped")
                           .arg(Count)
                           .arg(AKind));
    }
    // Sent after a failed read as well, so a frame that was begun is ended too.
    FLib.Kind(ord_EndImport, AKind);
    return Complete;
}

// Must be called before the object is touched, since the copy is what undo brings back. A second
// call for the same object does nothing: a copy taken then would already contain the first change.
template <class T> void TExchange::RecordChange(TDocPage* APage, T* AObject)
{
    if (!FRecorded.insert(AObject).second)
        return;
    FStep->AddUndoItem(uf_Change, APage, AObject, AObject->Copy());
}

TDocPage* TExchange::AppendPage()
{
    TDocPages* Pages = FDrawing.Pages();
    // There is no page to take the size, scale and grid from, so an empty drawing gets no new page
    // and the record is reported as naming nothing.
    if (Pages->Count() == 0)
        return nullptr;
    const TDocPage* Last = Pages->Page(Pages->Count() - 1);
    // Taken before the insertion: with four pages the new one is numbered "5".
    const String Number = String::number(Pages->Count() + 1);
    TDocPage* Page = FDrawing.InsertNewPage(Last->SizeName(), Last->PageType(), Last->Scale(),
                                            Last->TextCorner(), Last->Grid(), Last->ISOangle(),
                                            Last->PageReference(), false);
    Page->SetPageNumber(Number);
    FNewPages.push_back(Page);
    return Page;
}

// -2: the page of the previous record; -3: a new page after the last one.
TDocPage* TExchange::PageOf(int32_t AIndex, TDocPage*& APrevious)
{
    // The callers pass FPage as APrevious, so page numbers 3, -2, -2 in successive records all
    // lead to page 3. Each -3 appends another page, and a following -2 then means that new page.
    // Any other number outside the drawing gives null.
    TDocPages* Pages = FDrawing.Pages();
    TDocPage* Page = nullptr;
    if (AIndex == -2)
        Page = APrevious;
    else if (AIndex == -3)
        Page = AppendPage();
    else if (AIndex >= 0 && AIndex < Pages->Count())
        Page = Pages->Page(AIndex);
    // Symbol numbers count within a page, so the remembered symbol is worthless on another one.
    // Without this, symbol 4 on the next page would be taken for symbol 4 of the page before.
    if (Page != APrevious) {
        FSymbol = nullptr;
        FSymbolIndex = -1;
    }
    // An unknown page is remembered as null too, so following records with -2 are refused instead
    // of landing on an older page.
    APrevious = Page;
    return Page;
}

// -2 or the previous record's index: the previous record's symbol; -3 (symbol records with the
// create flag only): a new symbol of the record's library type.
TGdrSymbol* TExchange::SymbolOf(int32_t APage, int32_t ASymbol, TDocPage*& APageFound, bool ACreate,
                                const TSymbolRecord* ARecord)
{
    // The page is resolved first because this may clear the remembered symbol that the test below
    // relies on.
    APageFound = PageOf(APage, FPage);
    if (!APageFound)
        return nullptr;
    TGdrSymbol* Symbol = nullptr;
    if (ASymbol == -2 || (ASymbol == FSymbolIndex && FSymbol)) {
        Symbol = FSymbol;
    } else if (ASymbol == -3) {
        // Connection and data field records pass no symbol record. Their type name stays empty, so
        // they cannot create a symbol.
        const String Type = ARecord ? Get(ARecord->LibType).trimmed() : String();
        TGdrLibType* LibType = ACreate && !Type.isEmpty() && FDrawing.LibTypes()
                                   ? FDrawing.LibTypes()->FindType(Type, 0, false, false)
                                   : nullptr;
        // Also protects the uses of ARecord below: without a record there is no type name, hence
        // no library type.
        if (!LibType)
            return nullptr;
        Symbol = new TGdrSymbol(LibType, true, true);
        Symbol->SetPosition({ARecord->X, ARecord->Y, ARecord->Z});
        APageFound->InsertSymbol(Symbol);
        // Entered as already recorded, so that the RecordChange in ApplySymbol takes no copy. The
        // removal item below is enough to undo the symbol together with the values set on it
        // afterwards.
        FRecorded.insert(Symbol);
        FStep->AddUndoItem(uf_Remove, APageFound, Symbol, nullptr);
    } else {
        // The number is looked up in the lists ImportObjects builds, which follow the same scope
        // as the export.
        Symbol = At(ImportObjects(APageFound).Symbols, ASymbol);
    }
    FSymbol = Symbol;
    FSymbolIndex = ASymbol;
    return Symbol;
}

bool TExchange::ApplySymbol(const TSymbolRecord& R)
{
    TDocPage* Page = nullptr;
    TGdrSymbol* Symbol = SymbolOf(R.Page, R.Symbol, Page, Field(ir_SymbolCreate), &R);
    if (!Symbol)
        return false;
    // Comes ahead of the setters below, so the copy shows the symbol as it was before this record.
    RecordChange(Page, Symbol);
    if (Field(ir_SymbolPos))
        Symbol->SetPosition({R.X, R.Y, R.Z});
    if (TSymbolTexts* T = Symbol->SymbolTexts()) {
        if (Field(ir_SymbolName))
            T->SetName(Get(R.Name));
        if (Field(ir_SymbolType))
            T->SetSymbType(Get(R.TypeText));
        // The type text object can be missing even when the symbol has texts, so its position is
        // set only if it exists; the same goes for the function text below.
        if (Field(ir_SymbolTypePos) && T->TypeText())
            T->TypeText()->SetPosition({R.TypeX, R.TypeY, R.TypeZ});
        if (Field(ir_SymbolArticle))
            T->SetArticle(Get(R.Article));
        if (Field(ir_SymbolFunction))
            T->SetSymbFunction(Get(R.Function));
        if (Field(ir_SymbolFunctionPos) && T->FunctionText())
            T->FunctionText()->SetPosition({R.FunctionX, R.FunctionY, R.FunctionZ});
    }
    if (Field(ir_SymbolPreText) && Symbol->SymbolType1() == st_Signal && Symbol->Reference())
        if (TRefText* Ref = Symbol->Reference()->RefTextObject())
            Ref->SetPreText(PadLike(Get(R.PreText), Ref->PreText()));
    if (Field(ir_SymbolQuantity))
        Symbol->SetQuantity(R.Quantity);
    return true;
}

bool TExchange::ApplyConnection(const TConnectionRecord& R)
{
    TDocPage* Page = nullptr;
    TGdrSymbol* Symbol = SymbolOf(R.Page, R.Symbol, Page, false, nullptr);
    TConnection* C = Symbol ? ItemAt<TConnection>(Symbol->Connections(), R.Connection) : nullptr;
    if (!C)
        return false;
    TPinTexts* T = C->PinTexts();
    // The connection exists but has no texts to change. Answering true keeps the log from claiming
    // that the record named no object.
    if (!T)
        return true;
    // Here the connection itself is copied for undo, not the symbol it belongs to.
    RecordChange(Page, C);
    if (Field(ir_PinName))
        T->SetPinName(Get(R.PinName));
    if (Field(ir_PinFunction))
        T->SetPinFunction(Get(R.PinFunction));
    if (Field(ir_PinLabel))
        T->SetPinLabel(Get(R.PinLabel));
    if (Field(ir_PinDescription))
        T->SetPinDescription(Get(R.PinDescription));
    return true;
}

// No field byte is consulted: asking for this kind is enough to have the data text changed.
bool TExchange::ApplySymbolDataField(const TSymbolDataFieldRecord& R)
{
    TDocPage* Page = nullptr;
    TGdrSymbol* Symbol = SymbolOf(R.Page, R.Symbol, Page, false, nullptr);
    TDataField* F = Symbol ? ItemAt<TDataField>(Symbol->DataFields(), R.Field) : nullptr;
    if (!F)
        return false;
    // A computed field gets its value from elsewhere, so the tool's text is passed over. The
    // record still counts as handled.
    if (!F->Computed()) {
        // The undo copy is made of the owning symbol. Several changed fields of one symbol
        // therefore share a single copy.
        RecordChange(Page, Symbol);
        F->SetDataText(Get(R.Data));
    }
    return true;
}

// Line numbers are those of the exported list for the same scope. Only the four texts can be
// changed; layer, pen and the other exported values are not read back.
bool TExchange::ApplyLine(const TLineRecord& R)
{
    TDocPage* Page = PageOf(R.Page, FPage);
    TGdrLine* Line = Page ? At(ImportObjects(Page).Lines, R.Line) : nullptr;
    if (!Line)
        return false;
    TLineTexts* T = Line->LineTexts();
    // A line without texts was found but offers nothing to change, so this is no failure.
    if (!T)
        return true;
    RecordChange(Page, Line);
    if (Field(ir_LineName))
        T->SetName(Get(R.Name));
    if (Field(ir_LineType))
        T->SetSymbType(Get(R.Type));
    if (Field(ir_LineArticle))
        T->SetArticle(Get(R.Article));
    if (Field(ir_LineFunction))
        T->SetSymbFunction(Get(R.Function));
    return true;
}

bool TExchange::ApplyText(const TTextRecord& R)
{
    TDocPage* Page = PageOf(R.Page, FPage);
    TGdrText* Text = Page ? At(ImportObjects(Page).Texts, R.Text) : nullptr;
    if (!Text)
        return false;
    RecordChange(Page, Text);
    if (Field(ir_Text))
        Text->SetTheText(Get(R.Value));
    if (Field(ir_TextLock))
        Text->SetTransLateLock(R.TranslationLock != 0);
    return true;
}

bool TExchange::ApplyPageDataField(const TPageDataFieldRecord& R)
{
    TDocPage* Page = PageOf(R.Page, FPage);
    TDataField* F = Page ? At(ImportObjects(Page).Fields, R.Field) : nullptr;
    if (!F)
        return false;
    // The prefix is the only part of a page data field that is taken back. The copy for undo is
    // made inside the test, so an ignored record leaves no item behind.
    if (Field(ir_PageFieldPreText)) {
        RecordChange(Page, F);
        F->SetPreText(PadLike(Get(R.PreText), F->PreStr()));
    }
    return true;
}

// The library type is looked up in the drawing's full list and not through the scope. This fits
// because UsedLibTypes keeps the places of unused types when the numbers are assigned.
bool TExchange::ApplyLibTypeText(const TLibTypeTextRecord& R)
{
    const TGdrLibType* Type = ItemAt<TGdrLibType>(FDrawing.LibTypes(), R.LibType);
    TGdrText* Text = Type ? ItemAt<TGdrText>(Type->Texts(), R.Text) : nullptr;
    if (!Text)
        return false;
    if (Field(ir_LibTypeText))
        Text->SetTheText(Get(R.Value));
    if (Field(ir_LibTypeTextLock))
        Text->SetTransLateLock(R.TranslationLock != 0);
    return true;
}

bool TExchange::ApplyLibTypeDataField(const TLibTypeDataFieldRecord& R)
{
    const TGdrLibType* Type = ItemAt<TGdrLibType>(FDrawing.LibTypes(), R.LibType);
    TDataField* F = Type ? ItemAt<TDataField>(Type->DataFields(), R.Field) : nullptr;
    if (!F)
        return false;
    if (Field(ir_LibTypeFieldPreText)) {
        F->SetPreText(PadLike(Get(R.PreText), F->PreStr()));
        // Only noted here; ApplyAll relinks the data fields once the record loops are through.
        FLibTypePreTextChanged = true;
    }
    return true;
}

// Page numbers are plain here: any negative one means the project title, and -2 or -3 do not stand
// for the previous or a new page as they do in PageOf.
bool TExchange::ApplyPage(const TPageRecord& R)
{
    if (!Field(ir_PageTitle))
        return true;
    if (R.Page < 0) {
        FDrawing.SetTitle(Get(R.Title));
        return true;
    }
    if (R.Page >= FDrawing.Pages()->Count())
        return false;
    FDrawing.Pages()->Page(R.Page)->SetTitle(Get(R.Title));
    return true;
}

bool TExchange::ApplyAskData(const TAskDataRecord& R)
{
    TStrings* Ask = FDrawing.ProjectAskData();
    TStrings* User = FDrawing.ProjectUserData();
    // The question text is the key. A question that is not in the drawing's list is refused and
    // not added.
    const int At = Ask ? Ask->IndexOf(Get(R.Question)) : -1;
    if (At < 0 || !User)
        return false;
    if (Field(ir_AskAnswer)) {
        // The answer list may be shorter than the question list. For question 4 with two answers
        // present, three empty ones are added, so that index 4 exists before it is set.
        while (User->Count() <= At)
            User->Add(String());
        User->SetStrings(At, Get(R.Answer));
    }
    return true;
}

bool TExchange::ApplyRefDesignation(const TRefDesignationRecord& R)
{
    const String Text = Get(R.Designation);
    TReferenceID* Id = nullptr;
    // Functions are searched before locations, and the first match is kept; a designation found
    // among the functions is not looked for in the second list.
    for (TAspectKind Aspect : {asFunction, asLocation})
        if (const TReferenceIDList* List = FDrawing.ReferenceIDs()->List(Aspect); List && !Id)
            Id = List->TextFindReferenceID(Text);
    if (!Id)
        return false;
    if (Field(ir_RefDescription))
        Id->SetDiscription(Get(R.Description));
    return true;
}

// Reads the requested change kinds and gathers their effects into one undo entry. AImportFlags
// holds the kinds as returned by the tool run, while the single values are still filtered through
// FImportRequest.
void TExchange::ApplyAll(uint32_t AImportFlags)
{
    FDrawing.SetSaved(false);
    FStep = std::make_unique<TUndoList>(0);
    FRecorded.clear();
    FNewPages.clear();
    FLibTypePreTextChanged = false;
    // Has to be taken before the first record is applied, because RecordChanges compares the
    // drawing with it at the end.
    const TPageListSnapshot Before(FDrawing);
    // A kind that was not requested counts as successful, so it does not hold back the project
    // title further down.
    auto Kind = [&]<class R>(uint32_t AKind, int AOrdinal, bool (TExchange::*AApply)(const R&)) {
        return !(AImportFlags & AKind) || ImportKind<R>(AKind, AOrdinal, [&](const R& ARecord) {
            return (this->*AApply)(ARecord);
        });
    };
    // Symbols are read first, so the page lists used by the later kinds already contain the new
    // ones.
    bool Ok = Kind(kb_Symbols, ord_ReadSymbol, &TExchange::ApplySymbol);
    // The call stands to the left of Ok on purpose: the other way round, one failed kind would
    // keep the following ones from being read at all.
    Ok = Kind(kb_Connections, ord_ReadConnection, &TExchange::ApplyConnection) && Ok;
    Ok = Kind(kb_SymbolDataFields, ord_ReadSymbolDataField, &TExchange::ApplySymbolDataField) && Ok;
    Ok = Kind(kb_Lines, ord_ReadLine, &TExchange::ApplyLine) && Ok;
    Ok = Kind(kb_Texts, ord_ReadText, &TExchange::ApplyText) && Ok;
    Ok = Kind(kb_PageDataFields, ord_ReadPageDataField, &TExchange::ApplyPageDataField) && Ok;
    Ok = Kind(kb_LibTypeTexts, ord_ReadLibTypeText, &TExchange::ApplyLibTypeText) && Ok;
    Ok = Kind(kb_LibTypeDataFields, ord_ReadLibTypeDataField, &TExchange::ApplyLibTypeDataField) &&
         Ok;
    // The title goes with the pages' frame, and only while nothing failed before.
    if (((AImportFlags & kb_ProjectTitle) && Ok) || (AImportFlags & kb_Pages))
        ImportKind<TPageRecord>(kb_Pages, ord_ReadPage,
                                [this](const TPageRecord& R) { return ApplyPage(R); });
    // The results of the last kinds are dropped, as nothing after them depends on Ok.
    Kind(kb_AskData, ord_ReadAskData, &TExchange::ApplyAskData);
    if (RefDesignationsInUse())
        Kind(kb_RefDesignations, ord_ReadRefDesignation, &TExchange::ApplyRefDesignation);
    if (FLibTypePreTextChanged)
        FDrawing.RelinkDataFields();
    // New pages go last when the step is undone, after what was put on them.
    auto Step = std::make_unique<TUndoList>(0);
    RecordInsertedPages(*Step, FNewPages);
    for (int I = 0; I < FStep->Count(); ++I)
        Step->AddUndoItemObject(FStep->ExtractItem(FStep->Items(I--)));
    Before.RecordChanges(FDrawing, *Step);
    // A round without recorded changes leaves no empty entry in the undo list.
    if (Step->Count() > 0)
        if (TMainUndoList* History = FWindow.MainUndoList()) {
            // Must come before AddUndoItem, since the title is meant for the next entry added.
            History->SetNextTitle(txToolApplicationStep, 0, FWindow.LastPointed(), FDefinitionName);
            // The history receives the list itself, hence release. In a window without an undo
            // list Step keeps it and frees it on return.
            History->AddUndoItem(uf_List, nullptr, Step.release(), nullptr);
        }
    FStep.reset();
    FDrawing.Changed();
    if (TMainForm* Form = TheMainForm())
        Form->ExecuteCommandFile(HomeFolder() + QStringLiteral("KVNAPPIN.CMD"));
}

// Goes through request, export, tool run and import, and repeats while the request asks for both
// an export and the request program. A failure in any stage before the import ends the loop
// through FFailed.
void TExchange::Run()
{
    TMainForm* Form = TheMainForm();
    do {
        if (Form)
            Form->ApplicationIdle();
        FFailed = !GetRequest();
        // The request program may rewrite the request, so it is read again after the run. If the
        // program fails, GetRequest is not tried, because the library may be unloaded.
        if (!FFailed && (FExportFlags & kb_RequestProgram))
            FFailed = !StartRequestApplication() || !GetRequest();
        if (FFailed || !(FExportFlags & kb_Export))
            break;
        ExportAll();
        if (FFailed || FExportFlags == 0)
            break;
        const bool Apply = FExportFlags & kb_ApplyChanges;
        uint32_t ImportFlags = 0;
        // The flags are the leading four bytes of the import request, copied out to avoid an
        // unaligned read.
        std::memcpy(&ImportFlags, FImportRequest, sizeof ImportFlags);
        if (Apply && Form)
            Form->ApplicationIdle();
        uint32_t Returned = ImportFlags;
        // The library is loaded anew after the tool run, so scope and field bytes are read again
        // before they are used for the import.
        FFailed = !StartToolApplication(Returned) || !GetRequest();
        ImportFlags = Returned;
        // GetRequest has just overwritten the request with its own flags. Writing back those
        // returned by the tool run makes the buffer agree with the kinds ApplyAll will read.
        std::memcpy(FImportRequest, &ImportFlags, sizeof ImportFlags);
        // The user stopped waiting: the lock was gone before we ended it.
        if (Apply && Form && Form->ApplicationIdleOff())
            FFailed = true;
        // Without the apply flag the run ends after the tool has finished, and the drawing stays
        // untouched.
        if (FFailed || !Apply)
            break;
        ApplyAll(ImportFlags);
    } while (!FFailed && (FExportFlags & kb_Export) && (FExportFlags & kb_RequestProgram));
}

} // namespace

// Entry point for running a tool on a window. It refuses to start while a program is still being
// waited for, and brings the window's display in line with the drawing afterwards.
void ExecuteToolApplicationRequests(TDocWindow& AWindow, const String& ADefinition)
{
    if (!NoProgramWaitedFor()) {
        ShowPlainMessage(QStringLiteral("Unterminatet Tools application running"));
        return;
    }
    // TExchange dereferences the drawing in its constructor, so this test must come before it is
    // created.
    if (!AWindow.Drawing())
        return;
    SetHomeAsCurrentFolder();
    TAppInterface Lib;
    // A failed version check has already unloaded the library, so there is nothing left to release
    // here.
    if (!Lib.Load() || !CheckVersion(Lib))
        return;
    // Count and page pointer are remembered before the run, because the tool can add pages. The
    // old pointer is later only searched for in the page list and never dereferenced.
    const int PageCount = AWindow.Drawing()->Pages()->Count();
    TDocPage* Current = AWindow.CurPage();
    TExchange(AWindow, Lib, ADefinition).Run();
    Lib.Free();
    // A new or vanished page: show the current one again.
    TDocPages* Pages = AWindow.Drawing()->Pages();
    if (Pages->Count() != PageCount || Pages->IndexOf(Current) < 0) {
        const int Index = Pages->IndexOf(Current);
        // ChangePage counts from 1, IndexOf from 0: index 2 becomes page 3. If the page is no
        // longer in the drawing, the first one is shown.
        AWindow.ChangePage(Index >= 0 ? Index + 1 : 1, false, false);
    } else {
        AWindow.update();
    }
}

// Lets the user choose or edit a tool definition in the library's own dialog. ADefinition is
// changed only when the dialog succeeds and reports a change; in the other cases it keeps its old
// text.
void RunToolDefinitionDialog(String& ADefinition)
{
    SetHomeAsCurrentFolder();
    TAppInterface Lib;
    if (!Lib.Load())
        return;
    // The dialog offers the component database's fields; a refusal ends the list and the call.
    IDocumentWindow* Active = TheMainForm() ? TheMainForm()->ActiveDocWindow() : nullptr;
    // The cast also accepts null, so a missing main form or active window simply leads to a dialog
    // without database fields.
    auto* Window = dynamic_cast<TDocWindow*>(Active);
    IComponentDatabase* Db =
        Window && Window->Drawing() ? Window->Drawing()->ComponentDatabase() : nullptr;
    if (Db && Db->DatabaseOn())
        for (const QString& Field : Db->DatabaseFieldNames())
            if (!Lib.Call<TAddFieldNameProc>(ord_AddFieldName, int32_t(1), Short(Field).data())) {
                Lib.Free();
                return;
            }
    // Serves as input and output: the dialog starts with the present definition and writes its
    // answer into the same buffer.
    ShortString Name = Short(ADefinition);
    uint8_t Changed = 0;
    uint8_t Again = 0;
    bool Ok = false;
    // The dialog can ask to be shown again. Name and Changed carry over from round to round,
    // whereas Again is cleared each time so that an old request cannot keep the loop going.
    do {
        SetHomeAsCurrentFolder();
        Again = 0;
        Ok =
            Lib.Call<TDefinitionDialogProc>(ord_DefinitionDialog, static_cast<void*>(TheMainForm()),
                                            Name.data(), int32_t(ShortStringMax), &Changed, &Again);
    } while (Ok && Again);
    if (Ok && Changed)
        ADefinition = Get(Name);
    Lib.Free();
}

// Hands both functions over to the program as a pair. Until this has been called, this unit's
// functions are not reachable through SetToolApplications.
void RegisterToolApplications()
{
    SetToolApplications({ExecuteToolApplicationRequests, RunToolDefinitionDialog});
}
