#include "Brask.h"

#include "MapFile.h"
#include "RegisterDxfImport.h"
#include "SettingsFiles.h"

#include "libraries/automation/abi/AllSafe.h"
#include "plugins/base/ToolUtil.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

using namespace kvn;

namespace {

bool GSilent = false;

TBrask::TFileQuestion& FileQuestion()
{
    static TBrask::TFileQuestion Q;
    return Q;
}

String AskFile(const String& ATitle, const String& AFilter)
{
    if (FileQuestion())
        return FileQuestion()(ATitle, AFilter);
    return QFileDialog::getOpenFileName(TCustomPlugin::MainWindow(), ATitle, {}, AFilter);
}

void RequireSymbol(const KvnPtr<IKvnSymbol>& ASymbol)
{
    if (!ASymbol)
        throw Exception(QStringLiteral("Symbol cannot be NIL"));
}

} // namespace

// The import face: its plug-in part answers as the wide face does; no exception crosses.
struct TBrask::TFace final : TPluginFace<IBrask> {
    explicit TFace(TBrask* AOwner) : TPluginFace<IBrask>(AOwner), Owner(AOwner) {}
    TBrask* Owner;

    template <class F> HResult Guarded(F&& AWork) noexcept
    {
        try {
            Owner->FLastError.clear();
            AWork();
            return S_OK;
        } catch (...) {
            Owner->StoreError();
            return E_FAIL;
        }
    }

    HResult GetImportMapFile(KvnBStr* V) noexcept override
    {
        *V = nullptr;
        return Guarded([&] { *V = KvnFromQString(Owner->GetImportMapFile()); });
    }
    HResult SetImportMapFile(const char16_t* V) noexcept override
    {
        return Guarded([&] { Owner->SetImportMapFile(KvnToQString(V)); });
    }
    HResult SetImportCallBack(IBraskCallback* C) noexcept override
    {
        return Guarded([&] { Owner->SetCallback(KvnPtr<IBraskCallback>(C)); });
    }
    HResult GetAppID(int32_t* V) noexcept override
    {
        *V = ap_None;
        return Guarded([&] { *V = Owner->GetAppID(); });
    }
    HResult PrepareImport(const char16_t* F, int16_t* V) noexcept override
    {
        *V = 0;
        return Guarded([&] { *V = Owner->Prepare(KvnToQString(F)) ? -1 : 0; });
    }
    HResult OpenDocument(const char16_t* F, IKvnDocument** V) noexcept override
    {
        *V = nullptr;
        return Guarded([&] { *V = Owner->OpenDocument(KvnToQString(F)).Detach(); });
    }
    HResult LoadToDrawing(const char16_t* F, IKvnDrawing* D, IKvnPage* P, int16_t S,
                          IKvnDataLink* L, int16_t* V) noexcept override
    {
        *V = 0;
        return Guarded([&] {
            *V = Owner->LoadToDrawing(KvnToQString(F), KvnPtr<IKvnDrawing>(D), KvnPtr<IKvnPage>(P),
                                      S != 0, KvnPtr<IKvnDataLink>(L))
                     ? -1
                     : 0;
        });
    }
    HResult LoadToPage(const char16_t* F, IKvnDrawing* D, IKvnPage* P, int16_t* V) noexcept override
    {
        *V = 0;
        return Guarded([&] {
            *V = Owner->LoadToPage(KvnToQString(F), KvnPtr<IKvnDrawing>(D), KvnPtr<IKvnPage>(P))
                     ? -1
                     : 0;
        });
    }
    HResult LoadToLibtype(const char16_t* F, IKvnDrawing* D, IKvnLibType* T,
                          int16_t* V) noexcept override
    {
        *V = 0;
        return Guarded([&] {
            *V = Owner->LoadToLibtype(KvnToQString(F), KvnPtr<IKvnDrawing>(D),
                                      KvnPtr<IKvnLibType>(T))
                     ? -1
                     : 0;
        });
    }
    HResult LoadToSymbol(const char16_t* F, IKvnDrawing* D, IKvnSymbol* S,
                         int16_t* V) noexcept override
    {
        *V = 0;
        return Guarded([&] {
            *V = Owner->LoadToSymbol(KvnToQString(F), KvnPtr<IKvnDrawing>(D), KvnPtr<IKvnSymbol>(S))
                     ? -1
                     : 0;
        });
    }
    HResult SaveDocument(IKvnDocument*, const char16_t*, int16_t* V) noexcept override
    {
        *V = 0;
        return E_NOTIMPL;
    }
};

TBrask::TBrask() : FFace(std::make_unique<TFace>(this))
{
    RegisterDxfImportCore();
    FParams.SetDelimiter(u';');
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        GSilent = true;
}

TBrask::~TBrask() = default;

void TBrask::SetSilent(bool ASilent)
{
    GSilent = ASilent;
}

bool TBrask::Silent()
{
    return GSilent;
}

void TBrask::SetFileQuestion(TFileQuestion AQuestion)
{
    FileQuestion() = std::move(AQuestion);
}

IBrask* TBrask::BraskInterface()
{
    return FFace.get();
}

void* TBrask::QueryFace(const KvnGuid& AIid)
{
    return AIid == IBrask::IID ? static_cast<IBrask*>(FFace.get()) : nullptr;
}

bool TBrask::Get_UIInteractive()
{
    return !GSilent && FUIInteractive;
}

void TBrask::Set_UIInteractive(bool AValue)
{
    FUIInteractive = AValue && !GSilent;
}

String TBrask::Get_ParamString()
{
    return TCustomPlugin::Get_ParamString().left(255);
}

String TBrask::GetImportMapFile()
{
    if (FImportMapFile.isEmpty()) {
        RequireKvnApplication();
        const safe::IKvnApplicationPreferences Preferences(
            safe::IKvnApplication(KvnApplication()).Get_Preferences());
        // The shipped defaults are copied in when the folder has none, as the dialog's
        // proposal is: a silent import read an empty mapping.
        FImportMapFile =
            dxfimport::DefaultAcadMapFile(Preferences.Get_LibraryFolder(-2), GetProgramDir());
    }
    return FImportMapFile;
}

int TBrask::GetAppID()
{
    if (FLastLoadedDrawingInfo)
        return FLastLoadedDrawingInfo->DecodedAsAppID;
    TAcadMapFileData Map;
    Map.LoadFromFile(GetImportMapFile());
    return Map.ImportData().AppID;
}

bool TBrask::Prepare(const String& AFileName)
{
    RequireKvnApplication();
    FRun = CreateImportRun();
    String MapFile = GetImportMapFile();
    FPrepared = FRun->Prepare(AFileName, Get_UIInteractive(), MapFile, FViews);
    FImportMapFile = MapFile;
    return FPrepared;
}

bool TBrask::DoImport(TImportRequest ARequest)
{
    RequireKvnApplication();
    if (!FPrepared && !Prepare(ARequest.FileName))
        return false;
    FPrepared = false;
    std::unique_ptr<TImportRun> Run = std::move(FRun);
    ARequest.MapFile = FImportMapFile;
    ARequest.Views = FViews;
    ARequest.Interactive = Get_UIInteractive();
    ARequest.Callback = FCallBack;
    ARequest.Application = KvnApplication();
    auto Info = std::make_unique<TLoadedDrawingInfo>();
    if (!Run->Run(ARequest, *Info))
        return false;
    FLastLoadedDrawingInfo = std::move(Info);
    return true;
}

KvnPtr<IKvnDocument> TBrask::OpenDocument(const String& AFileName)
{
    RequireKvnApplication();
    const QFileInfo F(AFileName);
    const String Name = QDir(F.path()).filePath(F.completeBaseName() + QStringLiteral(".PRO"));
    const safe::IKvnDocuments Documents(safe::IKvnApplication(KvnApplication()).Get_Documents());
    KvnPtr<IKvnDocument> Document = Documents.Add(String(), Name);
    TImportRequest R;
    R.FileName = AFileName;
    R.Drawing = safe::IKvnDocument(Document).Get_Drawing();
    if (!DoImport(std::move(R)))
        return {};
    return Document;
}

bool TBrask::LoadToDrawing(const String& AFileName, const KvnPtr<IKvnDrawing>& ADrawing,
                           const KvnPtr<IKvnPage>& APage, bool ATreatAsSymbol,
                           const KvnPtr<IKvnDataLink>& ADataLink)
{
    RequireKvnApplication();
    if (!ADrawing)
        return bool(OpenDocument(AFileName));
    TImportRequest R;
    R.FileName = AFileName;
    R.Drawing = ADrawing;
    R.Page = APage;
    R.DataLink = ADataLink;
    R.TreatAsSymbol = ATreatAsSymbol;
    return DoImport(std::move(R));
}

bool TBrask::LoadToPage(const String& AFileName, const KvnPtr<IKvnDrawing>& ADrawing,
                        KvnPtr<IKvnPage> APage)
{
    RequireKvnApplication();
    if (!APage)
        APage = safe::IKvnPages(safe::IKvnDrawing(ADrawing).Get_Pages()).Add(0, String());
    TImportRequest R;
    R.FileName = AFileName;
    R.Drawing = ADrawing;
    R.Page = APage;
    return DoImport(std::move(R));
}

bool TBrask::LoadToLibtype(const String& AFileName, const KvnPtr<IKvnDrawing>& ADrawing,
                           KvnPtr<IKvnLibType> ALibType)
{
    RequireKvnApplication();
    if (!ALibType)
        ALibType = safe::IKvnLibTypes(safe::IKvnDrawing(ADrawing).Get_LibTypes()).Add(String());
    TImportRequest R;
    R.FileName = AFileName;
    R.Drawing = ADrawing;
    R.LibType = ALibType;
    return DoImport(std::move(R));
}

bool TBrask::LoadToSymbol(const String& AFileName, const KvnPtr<IKvnDrawing>& ADrawing,
                          const KvnPtr<IKvnSymbol>& ASymbol)
{
    RequireKvnApplication();
    RequireSymbol(ASymbol);
    TImportRequest R;
    R.FileName = AFileName;
    R.Drawing = ADrawing;
    R.Symbol = ASymbol;
    R.LibType = safe::IKvnSymbol(ASymbol).Get_LibType();
    return DoImport(std::move(R));
}

KvnPtr<IKvnDocument> TBrask::FirstDocument()
{
    const safe::IKvnDocuments Documents(safe::IKvnApplication(KvnApplication()).Get_Documents());
    if (Documents.Get_Count() == 0)
        Documents.Add(String(), String());
    return Documents.Item(0);
}

bool TBrask::Execute()
{
    RequireKvnApplication();
    String File = FParams.Values(QStringLiteral("Filename"));
    if (File.isEmpty())
        File = AskFile(QStringLiteral("File to import"), QStringLiteral("DXF files (*.dxf *.DXF)"));
    const String Destination = FParams.Values(QStringLiteral("ImportDestination"));
    if (Destination.isEmpty()) {
        if (!File.isEmpty())
            OpenDocument(File);
        return true;
    }
    const KvnPtr<IKvnDocument> Document = FirstDocument();
    const KvnPtr<IKvnDrawing> Drawing = safe::IKvnDocument(Document).Get_Drawing();
    const auto FirstPage = [&] {
        return safe::IKvnPages(safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(0);
    };
    const auto NewSymbol = [&](const KvnPtr<IKvnLibType>& ALibType) {
        return safe::IKvnSymbols(safe::IKvnPage(FirstPage()).Get_Symbols()).Add(ALibType);
    };
    const auto Is = [&](const char* AName) {
        return Destination.compare(QLatin1String(AName), Qt::CaseInsensitive) == 0;
    };
    if (Is("Drawing"))
        return LoadToDrawing(File, Drawing, {}, false, {});
    if (Is("Symbol")) {
        const KvnPtr<IKvnLibType> LibType =
            safe::IKvnApplication(KvnApplication()).CreateNewLibType();
        return LoadToSymbol(File, Drawing, NewSymbol(LibType));
    }
    if (Is("Libtype")) {
        const KvnPtr<IKvnLibType> LibType =
            safe::IKvnApplication(KvnApplication()).CreateNewLibType();
        const bool Result = LoadToLibtype(File, Drawing, LibType);
        NewSymbol(LibType);
        return Result;
    }
    if (Is("Page"))
        return LoadToPage(File, Drawing, safe::IKvnDocument(Document).Get_ActivePage());
    return true;
}
