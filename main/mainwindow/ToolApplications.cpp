// Tool applications through KvnAppIn.so: binding, the export of the requested objects, the tool
// runs and the change records applied to the drawing.

#include "mainwindow/ToolApplications.h"

#include "docwindow/DocWindow.h"
#include "foundation/CodePage.h"
#include "foundation/LogMessages.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"
#include "libraries/appinterface/AppInterfaceAbi.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolsMenu.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "platform/system/SharedLibrary.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/core/Dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

using namespace appin;

namespace {

const String LibraryName = QStringLiteral("KvnAppIn.so");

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

ShortString Short(const String& AText)
{
    ShortString Result{};
    Put(Result, AText);
    return Result;
}

// The new text followed by as many blanks as the old one ended with.
String PadLike(const String& ANew, const String& AOld)
{
    return ANew + String(AOld.size() - TrimRight(AOld).size(), u' ');
}

void SetHomeAsCurrentFolder()
{
    String Home = HomeFolder();
    while (Home.size() > 1 && Home.endsWith(u'/'))
        Home.chop(1);
    QDir::setCurrent(Home);
}

// The bound library. A routine the library lacks counts as a failed call, never a crash.
class TAppInterface {
public:
    bool Load()
    {
        const String Folder = ProgramFolder();
        String Path = FindFileNoCase(Folder, LibraryName);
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
    template <class F> F* Proc(int AOrdinal) const { return FLib.Bind<F>(AOrdinal); }
    template <class F, class... A> bool Call(int AOrdinal, A... AArgs) const
    {
        F* P = Proc<F>(AOrdinal);
        return P && P(AArgs...) != 0;
    }
    bool Kind(int AOrdinal, uint32_t AKind) const { return Call<TKindProc>(AOrdinal, AKind); }
    String Text(int AOrdinal) const
    {
        ShortString Text{};
        if (auto* P = Proc<TTextProc>(AOrdinal))
            P(Text.data(), ShortStringMax);
        return Get(Text);
    }

private:
    TSharedLibrary FLib{OrdinalNames()};
};

bool CheckVersion(TAppInterface& ALib)
{
    auto* P = ALib.Proc<TVersionProc>(ord_Version);
    const uint16_t Version = P ? P() : 0;
    if (Version == InterfaceVersion)
        return true;
    ALib.Free();
    if (TMainForm* Form = TheMainForm())
        Form->ApplicationIdleOff();
    ErrorMessageBox(QStringLiteral("File KvnAppIn.DLL has wrong version number&& Expected version "
                                   "%1, DLL version %2")
                        .arg(InterfaceVersion / 100.0, 0, 'f', 2)
                        .arg(Version / 100.0, 0, 'f', 2));
    return false;
}

// The objects of one page the scope covers.
struct TScopePage {
    int Index = 0;
    TDocPage* Page = nullptr;
    std::vector<TGdrSymbol*> Symbols;
    std::vector<TGdrText*> Texts;
};

// Free texts of a page list, without data fields (they are a kind of their own).
void AddTexts(std::vector<TGdrText*>& AList, const TTexts* ATexts)
{
    if (!ATexts)
        return;
    for (int I = 0; I < ATexts->Count(); ++I)
        if (TGdrText* T = ATexts->Items(I); T && T->TextType() != tt_DataField)
            AList.push_back(T);
}

void AddSymbols(std::vector<TGdrSymbol*>& AList, const TSymbols* ASymbols)
{
    if (!ASymbols)
        return;
    for (int I = 0; I < ASymbols->Count(); ++I)
        if (TGdrSymbol* S = ASymbols->Symbol(I))
            AList.push_back(S);
}

class TExchange {
public:
    TExchange(TDocWindow& AWindow, TAppInterface& ALib, const String& ADefinition)
        : FWindow(AWindow), FDrawing(*AWindow.Drawing()), FLib(ALib),
          FDefinition(Short(ADefinition))
    {}

    void Run();

private:
    bool GetRequest()
    {
        return FLib.Call<TGetRequestProc>(ord_GetRequest, &FExportFlags, FDatabaseRequest, &FScope,
                                          FImportRequest, FDefinition.data());
    }
    bool Export(uint32_t AKind) const { return FExportFlags & AKind; }
    bool Field(size_t AOffset) const { return FImportRequest[AOffset] != 0; }
    std::vector<TScopePage> ScopePages() const;
    bool StartRequestApplication();
    bool StartToolApplication(uint32_t& AImportFlags);
    void ExportAll();
    template <class Make> void ExportKind(uint32_t AKind, uint32_t AEndKind, Make AMake);
    bool Send(int AOrdinal, uint32_t AKind, const void* ARecord);
    void SendDatabaseValues(const TGdrSymbol& ASymbol);
    void ApplyAll(uint32_t AImportFlags);
    template <class R, class Apply> void ImportKind(uint32_t AKind, int AOrdinal, Apply AApply);
    bool ApplySymbol(const TSymbolRecord& R);
    bool ApplyText(const TTextRecord& R);
    bool ApplyPage(const TPageRecord& R);
    bool ApplyAskData(const TAskDataRecord& R);
    TDocPage* PageOf(int32_t AIndex, TDocPage*& APrevious);
    TDocPage* AppendPage();

    TDocWindow& FWindow;
    TDrawing& FDrawing;
    TAppInterface& FLib;
    ShortString FDefinition;
    uint32_t FExportFlags = 0;
    uint8_t FDatabaseRequest[DatabaseRequestSize] = {};
    uint16_t FScope = sc_Project;
    uint8_t FImportRequest[ImportRequestSize] = {};
    bool FFailed = false;
    // The objects of the previous change record of the kind being read.
    TDocPage* FPage = nullptr;
    TGdrSymbol* FSymbol = nullptr;
    int32_t FSymbolIndex = -1;
};

std::vector<TScopePage> TExchange::ScopePages() const
{
    std::vector<TScopePage> Result;
    TDocPages* Pages = FDrawing.Pages();
    auto Whole = [&](int AIndex) {
        TScopePage P{AIndex, Pages->Page(AIndex), {}, {}};
        AddSymbols(P.Symbols, P.Page->Symbols());
        AddTexts(P.Texts, P.Page->Texts());
        Result.push_back(std::move(P));
    };
    if (FScope == sc_Project) {
        for (int I = 0; I < Pages->Count(); ++I)
            Whole(I);
    } else if (FScope == sc_CurrentPage) {
        if (FWindow.CurPage())
            Whole(Pages->IndexOf(FWindow.CurPage()));
    } else if (TSelectStatus* Select = FWindow.SelectStatus()) {
        TDocPage* Page = Select->SelectPage ? Select->SelectPage : FWindow.CurPage();
        if (!Page)
            return Result;
        TScopePage P{int(Pages->IndexOf(Page)), Page, {}, {}};
        if (Select->AreaSelected() && Select->CurArea) {
            AddSymbols(P.Symbols, Select->CurArea->Symbols());
            AddTexts(P.Texts, Select->CurArea->Texts());
        } else {
            if (Select->HiLiSymbol && Select->CurSymbol)
                P.Symbols.push_back(Select->CurSymbol);
            if (Select->HiLiText && Select->CurText && Select->CurText->TextType() != tt_DataField)
                P.Texts.push_back(Select->CurText);
        }
        Result.push_back(std::move(P));
    }
    return Result;
}

bool TExchange::StartRequestApplication()
{
    const String Program = FLib.Text(ord_Program);
    const String Definition = Get(FDefinition);
    if (!NoProgramWaitedFor() || Program.isEmpty() || Definition.isEmpty()) {
        ShowPlainMessage(QStringLiteral("Unterminatet application running : ") + Program);
        return false;
    }
    FLib.Free();
    Cardinal Pid = 0;
    if (!RunProgramAndWait(Program + QStringLiteral(" REQUEST ") + Definition, 1, Pid))
        return false;
    return FLib.Load();
}

bool TExchange::StartToolApplication(uint32_t& AImportFlags)
{
    const String Program = FLib.Text(ord_Program);
    if (Program.isEmpty() || !FLib.Call<TPrepareRunProc>(ord_PrepareRun, AImportFlags))
        return false;
    const String Params = FLib.Text(ord_Parameters);
    FLib.Free();
    Cardinal Pid = 0;
    if (!RunProgramAndWait(Program + u' ' + Params, 1, Pid) || !FLib.Load())
        return false;
    if (auto* P = FLib.Proc<TAfterRunProc>(ord_AfterRun))
        P(&AImportFlags);
    return true;
}

bool TExchange::Send(int AOrdinal, uint32_t AKind, const void* ARecord)
{
    return FLib.Call<TRecordProc>(AOrdinal, ARecord) && FLib.Kind(ord_RecordWritten, AKind);
}

// One kind framed by begin and end; AMake sends its records and answers false on a failure.
template <class Make> void TExchange::ExportKind(uint32_t AKind, uint32_t AEndKind, Make AMake)
{
    if (FFailed || !Export(AKind))
        return;
    if (!FLib.Kind(ord_BeginExport, AKind) || !AMake() || !FLib.Kind(ord_EndExport, AEndKind))
        FFailed = true;
}

void TExchange::SendDatabaseValues(const TGdrSymbol& ASymbol)
{
    uint16_t Count = 0;
    std::memcpy(&Count, FDatabaseRequest, sizeof Count);
    if (Count == 0)
        return;
    IComponentDatabase* Db = FDrawing.ComponentDatabase();
    const String Article = ASymbol.SymbolTexts() ? ASymbol.SymbolTexts()->Article() : String();
    const bool Found = Db && Db->DatabaseOn() && Db->FindArticle(Article) > 0;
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

void TExchange::ExportAll()
{
    const std::vector<TScopePage> Pages = ScopePages();
    ExportKind(kb_Symbols, kb_Symbols, [&] {
        for (const TScopePage& P : Pages)
            for (size_t I = 0; I < P.Symbols.size(); ++I) {
                const TGdrSymbol& S = *P.Symbols[I];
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
                if (FFailed)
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
    // Title and pages share one frame when both are asked for.
    const bool Both = Export(kb_ProjectTitle) && Export(kb_Pages);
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
    ExportKind(kb_ProjectTitle, Both ? kb_Pages : kb_ProjectTitle, [&] {
        TPageRecord R{};
        R.Page = -1;
        Put(R.Title, FDrawing.Title());
        R.PageType = -1;
        R.PageFunction = -1;
        return Send(ord_ProjectTitle, kb_ProjectTitle, &R) && (!Both || SendPages());
    });
    if (!Both)
        ExportKind(kb_Pages, kb_Pages, SendPages);
    ExportKind(kb_AskData, kb_AskData, [&] {
        const TStrings* Ask = FDrawing.ProjectAskData();
        const TStrings* User = FDrawing.ProjectUserData();
        for (int I = 0; Ask && I < Ask->Count(); ++I) {
            TAskDataRecord R{};
            Put(R.Question, Ask->Strings(I));
            Put(R.Answer, User && I < User->Count() ? User->Strings(I) : String());
            if (!Send(ord_AskData, kb_AskData, &R))
                return false;
        }
        return true;
    });
}

// Reads the records of a kind until the end or a failure; a record naming nothing is skipped.
template <class R, class Apply>
void TExchange::ImportKind(uint32_t AKind, int AOrdinal, Apply AApply)
{
    if (!FLib.Kind(ord_BeginImport, AKind))
        return;
    FPage = nullptr;
    FSymbol = nullptr;
    FSymbolIndex = -1;
    for (int Count = 1;; ++Count) {
        R Record{};
        uint8_t End = 0;
        if (!FLib.Call<TReadProc>(AOrdinal, static_cast<void*>(&Record), &End)) {
            LogMessage(QStringLiteral("Tool application: change record %1 of kind %2 unreadable; "
                                      "the rest of the kind is skipped")
                           .arg(Count)
                           .arg(AKind));
            break;
        }
        if (End)
            break;
        if (!AApply(Record))
            LogMessage(QStringLiteral("Tool application: change record %1 of kind %2 names no "
                                      "object of the project; skipped")
                           .arg(Count)
                           .arg(AKind));
    }
    FLib.Kind(ord_EndImport, AKind);
}

TDocPage* TExchange::AppendPage()
{
    TDocPages* Pages = FDrawing.Pages();
    if (Pages->Count() == 0)
        return nullptr;
    const TDocPage* Last = Pages->Page(Pages->Count() - 1);
    const String Number = String::number(Pages->Count() + 1);
    TDocPage* Page = FDrawing.InsertNewPage(Last->SizeName(), Last->PageType(), Last->Scale(),
                                            Last->TextCorner(), Last->Grid(), Last->ISOangle(),
                                            Last->PageReference(), false);
    Page->SetPageNumber(Number);
    return Page;
}

// -2: the page of the previous record; -3: a new page after the last one.
TDocPage* TExchange::PageOf(int32_t AIndex, TDocPage*& APrevious)
{
    TDocPages* Pages = FDrawing.Pages();
    TDocPage* Page = nullptr;
    if (AIndex == -2)
        Page = APrevious;
    else if (AIndex == -3)
        Page = AppendPage();
    else if (AIndex >= 0 && AIndex < Pages->Count())
        Page = Pages->Page(AIndex);
    if (Page != APrevious) {
        FSymbol = nullptr;
        FSymbolIndex = -1;
    }
    APrevious = Page;
    return Page;
}

bool TExchange::ApplySymbol(const TSymbolRecord& R)
{
    TDocPage* Page = PageOf(R.Page, FPage);
    if (!Page)
        return false;
    TGdrSymbol* Symbol = nullptr;
    if (R.Symbol == -2 || (R.Symbol == FSymbolIndex && FSymbol)) {
        Symbol = FSymbol;
    } else if (R.Symbol == -3) {
        const String Type = Get(R.LibType).trimmed();
        TGdrLibType* LibType = Field(ir_SymbolCreate) && !Type.isEmpty() && FDrawing.LibTypes()
                                   ? FDrawing.LibTypes()->FindType(Type, 0, false, false)
                                   : nullptr;
        if (!LibType)
            return false;
        Symbol = new TGdrSymbol(LibType, true, true);
        Symbol->SetPosition({R.X, R.Y, R.Z});
        Page->InsertSymbol(Symbol);
    } else {
        std::vector<TGdrSymbol*> List;
        if (FScope == sc_Selection) {
            if (TSelectStatus* Select = FWindow.SelectStatus()) {
                if (Select->AreaSelected() && Select->CurArea)
                    AddSymbols(List, Select->CurArea->Symbols());
                else if (R.Symbol == 0 && Select->CurSymbol)
                    List.push_back(Select->CurSymbol);
            }
        } else {
            AddSymbols(List, Page->Symbols());
        }
        if (R.Symbol >= 0 && size_t(R.Symbol) < List.size())
            Symbol = List[size_t(R.Symbol)];
    }
    FSymbol = Symbol;
    FSymbolIndex = R.Symbol;
    if (!Symbol)
        return false;
    if (Field(ir_SymbolPos))
        Symbol->SetPosition({R.X, R.Y, R.Z});
    if (TSymbolTexts* T = Symbol->SymbolTexts()) {
        if (Field(ir_SymbolName))
            T->SetName(Get(R.Name));
        if (Field(ir_SymbolType))
            T->SetSymbType(Get(R.TypeText));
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

bool TExchange::ApplyText(const TTextRecord& R)
{
    TDocPage* Page = PageOf(R.Page, FPage);
    if (!Page)
        return false;
    std::vector<TGdrText*> List;
    if (FScope == sc_Selection) {
        if (TSelectStatus* Select = FWindow.SelectStatus()) {
            if (Select->AreaSelected() && Select->CurArea)
                AddTexts(List, Select->CurArea->Texts());
            else if (Select->CurText && Select->CurText->TextType() != tt_DataField)
                List.push_back(Select->CurText);
        }
    } else {
        AddTexts(List, Page->Texts());
    }
    if (R.Text < 0 || size_t(R.Text) >= List.size())
        return false;
    TGdrText* Text = List[size_t(R.Text)];
    if (Field(ir_Text))
        Text->SetTheText(Get(R.Value));
    if (Field(ir_TextLock))
        Text->SetTransLateLock(R.TranslationLock != 0);
    return true;
}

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
    const int At = Ask ? Ask->IndexOf(Get(R.Question)) : -1;
    if (At < 0 || !User)
        return false;
    if (Field(ir_AskAnswer)) {
        while (User->Count() <= At)
            User->Add(String());
        User->SetStrings(At, Get(R.Answer));
    }
    return true;
}

void TExchange::ApplyAll(uint32_t AImportFlags)
{
    FDrawing.SetSaved(false);
    if (AImportFlags & kb_Symbols)
        ImportKind<TSymbolRecord>(kb_Symbols, ord_ReadSymbol,
                                  [this](const TSymbolRecord& R) { return ApplySymbol(R); });
    if (AImportFlags & kb_Texts)
        ImportKind<TTextRecord>(kb_Texts, ord_ReadText,
                                [this](const TTextRecord& R) { return ApplyText(R); });
    if (AImportFlags & (kb_ProjectTitle | kb_Pages))
        ImportKind<TPageRecord>(kb_Pages, ord_ReadPage,
                                [this](const TPageRecord& R) { return ApplyPage(R); });
    if (AImportFlags & kb_AskData)
        ImportKind<TAskDataRecord>(kb_AskData, ord_ReadAskData,
                                   [this](const TAskDataRecord& R) { return ApplyAskData(R); });
    FDrawing.Changed();
    if (TMainForm* Form = TheMainForm())
        Form->ExecuteCommandFile(HomeFolder() + QStringLiteral("KVNAPPIN.CMD"));
}

void TExchange::Run()
{
    TMainForm* Form = TheMainForm();
    do {
        if (Form)
            Form->ApplicationIdle();
        FFailed = !GetRequest();
        if (!FFailed && (FExportFlags & kb_RequestProgram))
            FFailed = !StartRequestApplication() || !GetRequest();
        if (FFailed || !(FExportFlags & kb_Export))
            break;
        ExportAll();
        if (FFailed || FExportFlags == 0)
            break;
        const bool Apply = FExportFlags & kb_ApplyChanges;
        uint32_t ImportFlags = 0;
        std::memcpy(&ImportFlags, FImportRequest, sizeof ImportFlags);
        if (Apply && Form)
            Form->ApplicationIdle();
        uint32_t Returned = ImportFlags;
        FFailed = !StartToolApplication(Returned) || !GetRequest();
        ImportFlags = Returned;
        std::memcpy(FImportRequest, &ImportFlags, sizeof ImportFlags);
        // The user stopped waiting: the lock was gone before we ended it.
        if (Apply && Form && Form->ApplicationIdleOff())
            FFailed = true;
        if (FFailed || !Apply)
            break;
        ApplyAll(ImportFlags);
    } while (!FFailed && (FExportFlags & kb_Export) && (FExportFlags & kb_RequestProgram));
}

} // namespace

void ExecuteToolApplicationRequests(TDocWindow& AWindow, const String& ADefinition)
{
    if (!NoProgramWaitedFor()) {
        ShowPlainMessage(QStringLiteral("Unterminatet Tools application running"));
        return;
    }
    if (!AWindow.Drawing())
        return;
    SetHomeAsCurrentFolder();
    TAppInterface Lib;
    if (!Lib.Load() || !CheckVersion(Lib))
        return;
    const int PageCount = AWindow.Drawing()->Pages()->Count();
    TDocPage* Current = AWindow.CurPage();
    TExchange(AWindow, Lib, ADefinition).Run();
    Lib.Free();
    // A new or vanished page: show the current one again.
    TDocPages* Pages = AWindow.Drawing()->Pages();
    if (Pages->Count() != PageCount || Pages->IndexOf(Current) < 0) {
        const int Index = Pages->IndexOf(Current);
        AWindow.ChangePage(Index >= 0 ? Index + 1 : 1, false, false);
    } else {
        AWindow.update();
    }
}

void RunToolDefinitionDialog(String& ADefinition)
{
    SetHomeAsCurrentFolder();
    TAppInterface Lib;
    if (!Lib.Load())
        return;
    ShortString Name = Short(ADefinition);
    uint8_t Changed = 0;
    uint8_t Again = 0;
    bool Ok = false;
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

void RegisterToolApplications()
{
    SetToolApplications({ExecuteToolApplicationRequests, RunToolDefinitionDialog});
}
