/*
 * Reads a DXF file into an open project by handing automation wrappers of the project to a plug-in
 * library and then converting what the plug-in placed. ImportDwgDxfFile calls
 * RunDwgDxfImportPlugin, which sets a callback and starts the load; the plug-in calls back into
 * TBraskCallback, and the conversion runs there, while the load call is still on the stack. The
 * module sits in one process-wide slot, filled by the first import and emptied by
 * FreeDwgImportModule. RegisterDwgImport connects both to the program, the import as a file
 * service and the release as a step of the automation stop.
 */
#include "dwg/import/DwgImport.h"

#include "automation/AutoObject.h"
#include "automation/AutomationServices.h"
#include "automation/PluginModule.h"
#include "automation/model/OleDrawing.h"
#include "automation/model/OlePage.h"
#include "automation/model/OleText.h"
#include "cadfile/CadFileServices.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "dwg/ACadMap.h"
#include "dwg/ExchangeHelpers.h"
#include "dwg/ImportConversion.h"
#include "files/FileUtils.h"
#include "files/KvnFiles.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/automation/abi/Brask.h"
#include "mainwindow/AutomationStartup.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <atomic>
#include <exception>

using namespace kvn;

namespace {

std::unique_ptr<TPluginModule>& ModuleSlot()
{
    static std::unique_ptr<TPluginModule> Slot;
    return Slot;
}

// Takes ownership: the text is copied and then freed, so the caller must not touch AText
// afterwards. Null gives an empty string.
String FromBStr(KvnBStr AText)
{
    const String S =
        AText ? String(reinterpret_cast<const QChar*>(AText), KvnStringLength(AText)) : String();
    KvnFreeString(AText);
    return S;
}

// Owns one allocated string for the length of a call. Copying is deleted because two owners would
// free the same string twice.
struct TWideText {
    explicit TWideText(const String& AText)
        : FText(KvnAllocString(reinterpret_cast<const char16_t*>(AText.utf16()),
                               std::uint32_t(AText.size())))
    {}
    ~TWideText() { KvnFreeString(FText); }
    TWideText(const TWideText&) = delete;
    TWideText& operator=(const TWideText&) = delete;
    const char16_t* Get() const { return FText; }

private:
    KvnBStr FText;
};

// What the callback takes from the plug-in's data object for one conversion.
class TImportedDrawingData {
public:
    // The map file and the application are optional: if their getters fail, the map name stays
    // empty and the application stays ap_Acad. A drawing is required, and its absence ends the
    // conversion by exception.
    TImportedDrawingData(IImportedDrawingData& AData, TObject* ADataLink) : FDataLink(ADataLink)
    {
        KvnBStr Map = nullptr;
        if (Succeeded(AData.GetMapFile(&Map)))
            FMapFile = FromBStr(Map);
        std::int32_t App = 0;
        if (Succeeded(AData.GetAppID(&App)))
            FAppID = TAppId(App);
        IKvnDrawing* Drawing = nullptr;
        if (Failed(AData.GetDrawing(&Drawing)) || !Drawing)
            throw EInvalidCast(QStringLiteral("The import gave no drawing"));
        const KvnPtr<IKvnDrawing> HeldDrawing = KvnPtr<IKvnDrawing>::Adopt(Drawing);
        // The cast gives null for an object that is not a TDrawing, which is refused below; a null
        // page is let through. Both results are plain pointers, and the held interfaces go when
        // the constructor ends, so the model objects must stay alive on their own until Execute is
        // done.
        FDrawing = dynamic_cast<TDrawing*>(TKvnAutoObject::GetModelObjectFromIntf(Drawing));
        IKvnPage* Page = nullptr;
        if (Succeeded(AData.GetPage(&Page)) && Page) {
            const KvnPtr<IKvnPage> HeldPage = KvnPtr<IKvnPage>::Adopt(Page);
            FPage = dynamic_cast<TDocPage*>(TKvnAutoObject::GetModelObjectFromIntf(Page));
        }
        if (!FDrawing)
            throw EInvalidCast(QStringLiteral("The import gave no drawing of this program"));
    }

    void Execute()
    {
        TACadMap Map(FMapFile);
        // Collecting also renames the symbols, so it has to come before the conversion. Other
        // applications get an empty list, which keeps the dereference below valid.
        TBorrowedList<TSymbols> Akia = FAppID == ap_Akia ? CollectAkiaSymbols(*FDrawing)
                                                         : TBorrowedList<TSymbols>(new TSymbols);
        ConvertImportedDrawing(*FDrawing, Map, FPage, FAppID, *Akia, FDataLink);
    }

private:
    TObject* FDataLink = nullptr;
    String FMapFile;
    TAppId FAppID = ap_Acad;
    TDrawing* FDrawing = nullptr;
    TDocPage* FPage = nullptr;
};

// The callback the plug-in calls once the drawing is loaded. Nothing may leave a binary
// interface as a C++ exception: a failure is kept and raised again once the load call returned.
class TBraskCallback final : public IBraskCallback {
public:
    explicit TBraskCallback(TObject* ADataLink) : FDataLink(ADataLink) {}

    HResult QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        *AObject = nullptr;
        if (!(AIid == IBraskCallback::IID || AIid == IUnknownK::IID))
            return E_NOINTERFACE;
        *AObject = static_cast<IBraskCallback*>(this);
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() noexcept override { return ++FRefs; }
    std::uint32_t Release() noexcept override
    {
        // The count is kept in a local because the object may be gone when the function returns.
        const std::uint32_t Left = --FRefs;
        if (!Left)
            delete this;
        return Left;
    }
    HResult AfterImportEvent(IImportedDrawingData* AData) noexcept override
    {
        if (!AData)
            return E_POINTER;
        try {
            TImportedDrawingData Data(*AData, FDataLink);
            Data.Execute();
            return S_OK;
        } catch (...) {
            // The plug-in sees only E_FAIL. Keeping the exception object preserves its type, so
            // ImportDwgDxfFile can still tell a file error from an abort.
            FFailure = std::current_exception();
            return E_FAIL;
        }
    }
    void RaiseKeptFailure() const
    {
        if (FFailure)
            std::rethrow_exception(FFailure);
    }

private:
    // Private, so that only Release can end the object; an instance on the stack would not
    // compile.
    ~TBraskCallback() = default;
    // Starts at zero: the first holder has to add its own reference.
    std::atomic<std::uint32_t> FRefs{0};
    TObject* FDataLink;
    std::exception_ptr FFailure;
};

// Prefers the plug-in's own message and falls back to the code in eight hex digits. The unsigned
// cast matters for negative codes: -2147467259 is shown as 80004005.
[[noreturn]] void RaisePluginFailure(TPluginModule& AModule, HResult ACode)
{
    String Message = AModule.GetLastError();
    if (Message.isEmpty())
        Message = QStringLiteral("Unexpected error in the import module (%1)")
                      .arg(std::uint32_t(ACode), 8, 16, QLatin1Char('0'));
    throw Exception(Message);
}

} // namespace

String DwgImportModuleFileName()
{
    // No separator is added here, so the program folder must already end with one.
    return ProgramFolder() + QStringLiteral("Brask.so");
}

std::unique_ptr<TPluginModule> LoadDwgImportModule()
{
    const String FileName = DwgImportModuleFileName();
    // The loader's own words ("cannot open shared object file") do not say what is missing.
    if (!QFileInfo(FileName).isFile())
        throw Exception(QStringLiteral("The DXF import module %1 is missing: it reads DXF drawings "
                                       "into projects. Build the program again to install it.")
                            .arg(FileName));
    std::unique_ptr<TPluginModule> Module = LoadPluginModule(FileName);
    if (!Module)
        throw Exception(QStringLiteral("Unable to load dwg/dxf module ") + FileName);
    // These three settings are made once per load, not per import. If one of them throws, the
    // local pointer frees the module and the caller gets none.
    Module->SetMainWindowHandle(MainWindowToken());
    Module->SetKvnApplication(AutomationApplication());
    Module->SetParamString(QStringLiteral("CalledByKorvane=TRUE"));
    return Module;
}

// If loading throws, the slot stays empty and the next call tries again from the start.
TPluginModule& DwgImportModule()
{
    if (!ModuleSlot())
        ModuleSlot() = LoadDwgImportModule();
    return *ModuleSlot();
}

bool DwgImportModuleLoaded()
{
    return bool(ModuleSlot());
}

void FreeDwgImportModule()
{
    try {
        ModuleSlot().reset();
    } catch (...) {
        ModuleSlot().release();
    }
}

// The suffix is tested first, so a refused file does not cause the module to be loaded.
Word RunDwgDxfImportPlugin(const String& AFileName, TDrawing& ADrawing, TDocPage*& APage,
                           bool ASilent, bool ATreatAsSymbol, TObject* ADataLink)
{
    // Only DXF is read, as only DXF is written.
    if (QFileInfo(AFileName).suffix().compare(QLatin1String("DXF"), Qt::CaseInsensitive) != 0)
        throw Exception(Format(GetLanguageText(62600), {AFileName}));
    TPluginModule& Module = DwgImportModule();
    if (!Module.HasWideInterface())
        throw EOleException(E_NOINTERFACE, QStringLiteral("Interface not supported"));
    const KvnPtr<IBrask> Brask = KvnPtr<IPlugInU>(Module.PluginInterface().Raw()).Query<IBrask>();
    if (!Brask)
        throw EOleException(E_NOINTERFACE, QStringLiteral("Interface not supported"));

    const KvnPtr<IKvnApplication> App = AutomationApplication();
    const KvnPtr<IKvnDrawing> Drawing = TKvnDrawing::GetOleWrapper(&ADrawing, nullptr, App);
    const KvnPtr<IKvnDataLink> DataLink(new TKvnDataLink(nullptr, App));
    const KvnPtr<IKvnPage> Page = TKvnPage::GetOleWrapper(APage, nullptr, &ADrawing, App);

    Module.SetUIInteractive(!ASilent);
    // This reference keeps the callback alive past the load, so its failure can be read even if
    // the plug-in has let go of it.
    KvnPtr<TBraskCallback> Callback(new TBraskCallback(ADataLink));
    // A symbol import runs no conversion, also not through a callback an earlier import left.
    HResult Code = Brask->SetImportCallBack(ATreatAsSymbol ? nullptr : Callback.Get());
    if (Failed(Code))
        RaisePluginFailure(Module, Code);
    // The module outlives this import, so it must not keep a callback that holds this caller's
    // ADataLink. The guard runs on return and on exceptions alike, and before Callback is
    // released, as it was declared later.
    const auto ClearCallback = qScopeGuard([&] { Brask->SetImportCallBack(nullptr); });
    const TWideText FileName(AFileName);
    std::int16_t Loaded = 0;
    // True is passed as -1, the automation convention for a Boolean with all bits set.
    Code = Brask->LoadToDrawing(FileName.Get(), Drawing.Get(), Page.Get(), ATreatAsSymbol ? -1 : 0,
                                DataLink.Get(), &Loaded);
    // Comes before the code is tested: a failed conversion may also make the load fail, and the
    // first exception says more than the code.
    Callback->RaiseKeptFailure();
    if (Failed(Code))
        RaisePluginFailure(Module, Code);
    // False: the user closed the plug-in's dialog; nothing was loaded.
    return Loaded ? DwgImportLoaded : DwgImportCancelled;
}

// File errors are shown and returned as their code, and an abort ends quietly. Other exceptions,
// such as a missing module, go on to the caller.
Word ImportDwgDxfFile(const String& AFileName, TDrawing& ADrawing, TDocPage*& APage, bool ASilent,
                      bool ATreatAsSymbol, TObject* ADataLink)
{
    Word Result = DwgImportFailed;
    try {
        Result =
            RunDwgDxfImportPlugin(AFileName, ADrawing, APage, ASilent, ATreatAsSymbol, ADataLink);
    } catch (const EKvnFileError& E) {
        ShowIoError(E.ErrorCode(), AFileName);
        return Word(E.ErrorCode());
    } catch (const EAbort&) {
        return DwgImportFailed;
    }
    // A drawing without pages leaves APage as it was passed in.
    if (!ATreatAsSymbol && ADrawing.Pages()->Count() > 0)
        APage = ADrawing.Pages()->Page(0);
    return Result;
}

// Picks symbols whose library name parses as an integer, so "20" counts and "MOTOR" does not. The
// names change in place: a second run over the same drawing would put the prefix in front again.
TBorrowedList<TSymbols> CollectAkiaSymbols(TDrawing& ADrawing)
{
    TBorrowedList<TSymbols> List(new TSymbols);
    for (int P = 0; P < ADrawing.Pages()->Count(); ++P) {
        TSymbols* Symbols = ADrawing.Pages()->Page(P)->Symbols();
        for (int I = 0; I < Symbols->Count(); ++I) {
            TGdrSymbol* Symbol = Symbols->Symbol(I);
            if (!Symbol->LibType())
                continue;
            bool Numeric = false;
            Symbol->LibType()->LibName().toInt(&Numeric);
            if (!Numeric)
                continue;
            Symbol->SymbolTexts()->SetStringName(AkiaPagePrefix(*Symbol->LibType()) +
                                                 Symbol->SymbolTexts()->StringName());
            List->Add(Symbol);
        }
    }
    return List;
}

void RegisterDwgImport()
{
    // The services are read, changed in one member and written back, so hooks set by others
    // survive.
    TCadFileServices Services = CadFileServices();
    Services.ImportDwgDxf = [](const String& AFileName, TDrawing* ADrawing, TDocPage* APage,
                               bool ASymbol, TObject* ADataLink, bool ASilent) {
        if (!ADrawing)
            return false;
        // The hook gets the page by value, so a page chosen by the import does not reach its
        // caller. A cancelled import and a failed one both come back as false.
        TDocPage* Page = APage;
        return ImportDwgDxfFile(AFileName, *ADrawing, Page, ASilent, ASymbol, ADataLink) ==
               DwgImportLoaded;
    };
    SetCadFileServices(Services);
    // The kept module goes before the automation server and the main window do.
    TAutomationStartup Startup = AutomationStartup();
    // The capture copies the earlier Stop before the assignment replaces it, so the steps chain
    // and do not call themselves.
    Startup.Stop = [Stop = Startup.Stop] {
        FreeDwgImportModule();
        if (Stop)
            Stop();
    };
    SetAutomationStartup(std::move(Startup));
}
