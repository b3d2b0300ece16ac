/*
 * Carries a DXF import from the request to the finished page. RunDriver settles the mapping file
 * and the views and calls Load for each view; Load makes a project when the request names no
 * target, then goes on to ImportFile, directly or through ImportFolder, which calls it once per
 * file. ImportFile opens the document, draws it through a context and a device that live only for
 * that call, and runs the registered steps and the host's callback. The driver keeps the opened
 * document between calls, so asking for its views and then loading it need not read it twice.
 */
#include "ImportDriver.h"

#include "GsDevice.h"
#include "SettingsFiles.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>

namespace dxfimport {

using namespace kvn;

// When the host's query throws, the user's home directory stands in, so callers get a folder even
// then.
String HomeFolder()
{
    try {
        return KvnDefs().HomeDirectory();
    } catch (const std::exception&) {
        return QDir::homePath();
    }
}

namespace {

// Number of the host message into which OpenDrawing formats the text of a damaged-drawing error.
constexpr Word txDamagedDrawing = 65501;

// The host's busy cursor while a load runs, whatever way it ends.
class TBusy {
public:
    explicit TBusy(const KvnPtr<IKvnApplication>& AApplication)
    {
        // The cast gives null in a process that runs on a plain QCoreApplication, where there is
        // no cursor to override. Qt stacks the overrides, so the destructor makes the same test
        // and takes back exactly one.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (AApplication)
            FOld = AApplication.Query<IApp>();
        SetHostCursor(-11);
    }
    ~TBusy()
    {
        SetHostCursor(0);
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    // The destructor calls this too, perhaps while another exception is unwinding, and a throw
    // from there would end the program. A failing host call is therefore swallowed.
    void SetHostCursor(int ACursor) const
    {
        try {
            if (FOld)
                safe::IApp(FOld).SetCursor(ACursor);
        } catch (const std::exception&) {
        }
    }
    // Empty without an application or when it has no IApp; the host's cursor is then left alone.
    KvnPtr<IApp> FOld;
};

// What the host's after-import callback reads; valid only during the call.
class TImportedDrawingData final : public IImportedDrawingData {
public:
    explicit TImportedDrawingData(TDwgImportDrawing& AOwner) : FOwner(AOwner) {}

    // The out pointer is set to null first, so it is defined on E_NOINTERFACE as well. On success
    // the caller receives a reference of its own to release.
    HResult QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        *AObject = nullptr;
        if (!(AIid == IImportedDrawingData::IID || AIid == IUnknownK::IID))
            return E_NOINTERFACE;
        *AObject = static_cast<IImportedDrawingData*>(this);
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() noexcept override { return ++FRefs; }
    std::uint32_t Release() noexcept override
    {
        // The decision rests on the decrement's own result; reading FRefs again could meet another
        // thread's change or an object already deleted. The count starts at 0, so the first holder
        // must add its reference before anything is released.
        const std::uint32_t Left = --FRefs;
        if (!Left)
            delete this;
        return Left;
    }
    // The conversion reads neither the source document nor a symbol list.
    HResult GetAkiaSymbolList(IKvnSymbols** AValue) noexcept override
    {
        *AValue = nullptr;
        return S_OK;
    }
    HResult GetAcadDocument(IUnknownK** AValue) noexcept override
    {
        *AValue = nullptr;
        return S_OK;
    }
    HResult GetDrawing(IKvnDrawing** AValue) noexcept override
    {
        // Without a running ImportFile the context is null, and the answer is a null drawing with
        // S_OK, not an error.
        return Out(Context() ? Context()->KvnDrawing() : KvnPtr<IKvnDrawing>(), AValue);
    }
    HResult GetPage(IKvnPage** AValue) noexcept override
    {
        return Out(Context() ? Context()->KvnState().CurrentPage() : KvnPtr<IKvnPage>(), AValue);
    }
    HResult GetMapFile(KvnBStr* AValue) noexcept override
    {
        *AValue = KvnFromQString(FOwner.MapFile());
        return S_OK;
    }
    HResult GetDataLink(IKvnDataLink** AValue) noexcept override
    {
        return Out(Context() ? Context()->KvnDataLink() : KvnPtr<IKvnDataLink>(), AValue);
    }
    // The signed 8-bit value widens with its sign, so "none" arrives as -1.
    HResult GetAppID(int32_t* AValue) noexcept override
    {
        *AValue = FOwner.LoadedDrawingInfo().DecodedAsAppID;
        return S_OK;
    }

private:
    ~TImportedDrawingData() = default;
    TGiContext* Context() const { return FOwner.LoadedDrawingContext(); }
    // AObject is often a temporary that gives up its reference when the getter returns, so the
    // caller's pointer needs one of its own. Null is passed on as null.
    template <class T> static HResult Out(const KvnPtr<T>& AObject, T** AValue)
    {
        *AValue = AObject.Get();
        if (*AValue)
            (*AValue)->AddRef();
        return S_OK;
    }
    // Not counted: the driver has to outlive each use of this object.
    TDwgImportDrawing& FOwner;
    std::atomic<std::uint32_t> FRefs{0};
};

// The page step every import needs: the clip boxes drawn while the view was placed never stay
// on the page. The registered page steps take it over.
void DeleteClipBoxesStep(TGiContext& AContext, const KvnPtr<IKvnPage>&, double)
{
    AContext.DeleteClipRectBoxes();
}

// One step for the whole process, shared by every driver. Being a local static it is built on
// first use, so a registration made during static initialisation already finds it.
TPostImportStep& PageSteps()
{
    static TPostImportStep S = DeleteClipBoxesStep;
    return S;
}

// Empty until one is registered; ImportFile then skips it.
TPostImportStep& PageHeaderStep()
{
    static TPostImportStep S;
    return S;
}

} // namespace

// An empty argument means different things: for the page steps it brings the clip-box removal
// back, for the header step it means none. A new registration replaces the former one instead of
// joining it.
void SetPostImportSteps(TPostImportStep APageSteps, TPostImportStep APageHeaderStep)
{
    PageSteps() = APageSteps ? std::move(APageSteps) : TPostImportStep(DeleteClipBoxesStep);
    PageHeaderStep() = std::move(APageHeaderStep);
}

// A blank setting or ACAD.MAP in any case leaves the choice to DefaultAcadMapFile. A bare
// PLANT.MAP is looked for in the home folder, while maps/PLANT.MAP has a folder part and is
// returned as it stands.
String DefaultMapFile()
{
    const QDir Home(HomeFolder());
    TIniFile Ini(ImportSettingsFile(Home.path()));
    String Name =
        Ini.ReadString(QStringLiteral("LoadData"), QStringLiteral("MapFilename"), String())
            .trimmed();
    if (Name.isEmpty() || Name.compare(QStringLiteral("ACAD.MAP"), Qt::CaseInsensitive) == 0)
        return DefaultAcadMapFile(Home.path(), GetProgramDir());
    if (QFileInfo(Name).fileName() == Name)
        Name = Home.filePath(Name);
    return Name;
}

String VersionText()
{
    // The table keeps its line break as the two characters "\n".
    const String T = TlGetLanguageText(43165).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return T.isEmpty() ? QStringLiteral("Dwg/dxf version not supported") : T;
}

String TranslateComError(const std::exception& AError)
{
    // Only E_UNEXPECTED loses the error's own text; other COM errors keep it behind a prefix, and
    // the remaining exceptions pass unchanged.
    if (const auto* Ole = dynamic_cast<const EOleException*>(&AError)) {
        if (Ole->Code() == E_UNEXPECTED)
            return QStringLiteral("Unexpected error in COM server ");
        return QStringLiteral("Exception raised in COM server: ") + QString::fromUtf8(Ole->what());
    }
    return QString::fromUtf8(AError.what());
}

// Walks back from the end of the base name while it meets digits: plan_2_014.dxf gives "014" with
// its leading zero, 2024.dxf gives "2024", and plan.dxf, where the walk never moves, gives "0".
String TrailingPageNumber(const String& AFileName)
{
    const String Base = QFileInfo(AFileName).completeBaseName();
    qsizetype I = Base.size();
    while (I > 0 && Base[I - 1].isDigit())
        --I;
    return I == Base.size() ? QStringLiteral("0") : Base.mid(I);
}

// ---- driver -----------------------------------------------------------------------------------

TDwgImportDrawing::TDwgImportDrawing(const KvnPtr<IKvnApplication>& AApplication,
                                     const KvnPtr<IBraskCallback>& ACallback)
    : FKvnApplication(AApplication), FCallBack(ACallback),
      FMapFileData(std::make_unique<TAcadMapFileData>()),
      FLoadedDrawingInfo(std::make_unique<TLoadedDrawingInfo>())
{
    // Left 1 beyond Right 0 marks a rectangle nobody has chosen; GetUserView tests for just that.
    FUserView.Rect = {1, 0, 0, 0};
    FUserView.Kind = vkOther;
    FUserView.Scale = 0;
    // Without handlers of the caller's, warnings go to the log and prompts keep their defaults.
    OnWarning = [](const String& AMessage) { WriteLog(AMessage); };
    OnPrompt = [](const String&, const String&, double ADefault) { return ADefault; };
}

TDwgImportDrawing::~TDwgImportDrawing()
{
    CloseDrawing();
}

void TDwgImportDrawing::SetMapFile(const String& AFileName)
{
    FMapFile = AFileName;
    FMapFileData->LoadFromFile(AFileName);
    // Taken over once, at loading: a later change of the application in the mapping data does not
    // reach this copy.
    FLoadedDrawingInfo->DecodedAsAppID = FMapFileData->ImportData().AppID;
}

void TDwgImportDrawing::CloseDrawing()
{
    // The document goes before the temporary folder, whose destructor deletes the R12 file the
    // document was read from.
    FDocument.reset();
    FFileName.clear();
    // The R12 copy goes with the drawing, whether the import ended well or not.
    FCopy.reset();
    FCopyFile.clear();
}

// Reuses the open document only when both the name and the R12 choice match; the same file asked
// for with the other choice is read again. Otherwise the old document is closed first, which ends
// references handed out earlier, and a failure leaves none open.
TDxfSourceDocument& TDwgImportDrawing::OpenDrawing(const String& AFileName, bool AConvertToR12)
{
    if (FDocument && FFileName == AFileName && FConvertedAsR12 == AConvertToR12)
        return *FDocument;
    CloseDrawing();
    try {
        std::unique_ptr<TDxfSourceDocument> Doc = TDxfSourceDocument::Open(AFileName);
        if (AConvertToR12) {
            auto Copy = std::make_unique<QTemporaryDir>();
            if (!Copy->isValid())
                throw Exception(QStringLiteral("No temporary folder for the R12 copy"));
            const String File =
                Copy->filePath(QStringLiteral("r12.") + QFileInfo(AFileName).suffix());
            Doc->SaveAs(File, 1);
            Doc->Close();
            Doc = TDxfSourceDocument::Open(File);
            // The driver takes the folder only once the copy has opened. If saving or reopening
            // throws, the local pointer still owns it and removes it on the way out.
            FCopy = std::move(Copy);
            FCopyFile = File;
        }
        FDocument = std::move(Doc);
    } catch (const EDamagedDrawing& E) {
        // A damaged drawing keeps its own error type so that callers can tell it apart; the other
        // failures, a missing temporary folder among them, become EInvalidDWGVersion.
        throw EDamagedDrawing(Format(GetKvnString(txDamagedDrawing), {TVarRec(E.Message())}));
    } catch (const std::exception& E) {
        throw EInvalidDWGVersion(TlGetLanguageText(60017) + QStringLiteral(": ") +
                                 QString::fromUtf8(E.what()));
    }
    // Counts real openings: a reused document returned earlier, and an R12 conversion with its
    // second open counts once.
    ++FOpenCount;
    // The source's name, not the copy's, because the next call compares against what its caller
    // asked for.
    FFileName = AFileName;
    FConvertedAsR12 = AConvertToR12;
    return *FDocument;
}

TView TDwgImportDrawing::GetUserView()
{
    // The extents are stored in FUserView, so a later call finds them there until Load or
    // ImportFolder sets another view. With no document open the unset rectangle is returned as it
    // is.
    if (FUserView.Rect.Left > FUserView.Rect.Right && FDocument)
        GetModelSpaceExtentsView(*FDocument, FUserView);
    return FUserView;
}

String TDwgImportDrawing::GetFileInfo(const String& AFileName)
{
    // A document open under this name serves whether or not it was converted to R12; any other is
    // opened unconverted, closing the present one.
    TDxfSourceDocument* Doc = FDocument.get();
    if (!Doc || FFileName != AFileName)
        Doc = &OpenDrawing(AFileName, false);
    return FileInfoText(Doc, AFileName, FMapFileData->ImportData().DirectoryIsProject);
}

TViewList TDwgImportDrawing::GetFileInfoViews()
{
    TBusy Busy(FKvnApplication);
    if (!FDocument)
        throw Exception(QStringLiteral("Document not open"));
    return FileInfoViews(*FDocument);
}

void TDwgImportDrawing::Progress(int APosition)
{
    bool Abort = false;
    if (OnProgress)
        OnProgress(APosition, Abort);
}

// ARequest is changed as well as read: a project made here leaves its drawing in it, and a folder
// import moves its page and view on.
bool TDwgImportDrawing::Load(const String& AFileName, TLoadInfo& ARequest)
{
    FUserView = ARequest.View;
    TBusy Busy(FKvnApplication);
    Progress(1000);
    // Called on success and on failure alike, so that a progress display is never left standing
    // halfway.
    const auto Finish = [this] {
        QCoreApplication::processEvents();
        Progress(2147483647);
    };
    try {
        KvnPtr<IKvnDocument> Made;
        // Any one of the four targets is enough to draw into what exists; only a request with none
        // of them gets a new project.
        if (!ARequest.Drawing && !ARequest.Page && !ARequest.Symbol && !ARequest.LibType) {
            const QFileInfo F(AFileName);
            // Only the last suffix is dropped: PLAN.V2.DXF becomes PLAN.V2.PRO.
            Made = safe::IKvnDocuments(safe::IKvnApplication(FKvnApplication).Get_Documents())
                       .Add(String(), F.completeBaseName() + QStringLiteral(".PRO"));
            ARequest.Drawing = safe::IKvnDocument(Made).Get_Drawing();
            const safe::IKvnPage First(
                safe::IKvnPages(safe::IKvnDrawing(ARequest.Drawing).Get_Pages()).Get_Item(0));
            const safe::IKvnPageReference Refs(First.Get_PageReference());
            safe::IKvnBasePageRef(Refs.Get_XRef()).Set_Active(false);
            safe::IKvnBasePageRef(Refs.Get_YRef()).Set_Active(false);
        }
        if (FMapFileData->ImportData().DirectoryIsProject)
            ImportFolder(AFileName, ARequest);
        else
            ImportFile(AFileName, ARequest, true);
        if (Made)
            safe::IKvnDocument(Made).ZoomAll();
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
    return true;
}

void TDwgImportDrawing::ImportFile(const String& AFileName, TLoadInfo& ARequest, bool ALast)
{
    TGiContext Ctx;
    Ctx.OnWarning = OnWarning;
    Ctx.SetWarningHandler(OnWarning);
    if (OnStatInfo)
        Ctx.OnStatInfo = OnStatInfo;
    Ctx.OnPrompt = OnPrompt;
    Ctx.OnProgress = [this](int AMicroPercent, bool& AAbort, const String&) {
        if (OnProgress)
            OnProgress(AMicroPercent, AAbort);
    };
    Ctx.Interactive = Interactive;
    Ctx.LoadedDrawingInfo = FLoadedDrawingInfo.get();
    // Points at a local, so it must be cleared on every way out; the callback's getters read null
    // afterwards.
    FLoadedDrawingContext = &Ctx;
    const auto Clear = [this] { FLoadedDrawingContext = nullptr; };
    try {
        Progress(1000);
        TDxfSourceDocument& Doc =
            OpenDrawing(AFileName, FMapFileData->ImportData().ConvertToR12BeforeImport);
        Ctx.Init(&FMapFileData->ImportData(), ARequest.Drawing, ARequest.DataLink, ARequest.Page,
                 ARequest.Symbol, ARequest.LibType, ARequest.TreatAsSymbol);
        const TView& V = ARequest.View;
        // A named view passes its name to the page as page number. The two extents kinds stand for
        // the whole drawing and leave the number alone.
        if (V.Kind != vkDrawingExtents && V.Kind != vkCalculatedDrawingExtents &&
            !V.Name.isEmpty() && Ctx.KvnState().CurrentPage())
            safe::IKvnPage(Ctx.KvnState().CurrentPage()).Set_PageNumber(V.Name);
        Ctx.SetDocument(&Doc);
        TGsKvnDevice Device(&Ctx);
        // Has to follow OpenDrawing, since an unset rectangle is filled from the open document.
        const TView User = GetUserView();
        double Scale = 1;
        // The mapping is fitted to the rectangle before SetupActiveLayoutViews takes scale, offset
        // and clip window from it.
        Ctx.CalcAdjustedMapping(User, Scale);
        SetupActiveLayoutViews(Device, Ctx, User.Rect);
        Device.Update();
        Ctx.ProgressStep();
        if (PageSteps())
            PageSteps()(Ctx, Ctx.KvnState().CurrentPage(), Scale);
        // A folder import gets here with its last file only, a single file always. The callback
        // precedes the header step, so the host sees the page before that step works on it.
        if (ALast) {
            Ctx.ProgressStep();
            CallBack();
            if (PageHeaderStep())
                PageHeaderStep()(Ctx, Ctx.KvnState().CurrentPage(), Scale);
        }
        Ctx.ProgressStep();
        try {
            const auto App = safe::IKvnDrawing(Ctx.KvnDrawing()).Get_Application();
            safe::IKvnApplication(App).ZoomAll();
        } catch (const std::exception&) {
            throw Exception(QStringLiteral("ZoomAll error"));
        }
        Ctx.ProgressStep();
        // EAbort has an empty message; ImportFolder and RunDriver let it through without adding a
        // file name or a report.
        if (Ctx.Aborted())
            throw EAbort(QString());
        Progress(100000);
        QCoreApplication::processEvents();
    } catch (...) {
        Clear();
        throw;
    }
    Clear();
}

void TDwgImportDrawing::CallBack()
{
    if (!FCallBack)
        return;
    // The getters answer from the running context, so this call has to come before ImportFile
    // clears it.
    KvnPtr<IImportedDrawingData> Data(new TImportedDrawingData(*this));
    // The host keeps its own failure and raises it once the load returns.
    FCallBack->AfterImportEvent(Data.Get());
}

void TDwgImportDrawing::ImportFolder(const String& AFileName, TLoadInfo& ARequest)
{
    const QFileInfo Given(AFileName);
    const String Ext = Given.suffix().isEmpty() ? String() : u'.' + Given.suffix();
    QStringList Files;
    for (const QFileInfo& F :
         QDir(Given.absolutePath())
             .entryInfoList({u'*' + Ext}, QDir::Files | QDir::CaseSensitive, QDir::NoSort))
        Files << F.absoluteFilePath();
    // Natural order puts p2.dxf before p10.dxf. It fixes the order of the pages and which file
    // counts as the last.
    std::sort(Files.begin(), Files.end(), [](const String& A, const String& B) {
        return ::NaturalCompare(QFileInfo(A).fileName(), QFileInfo(B).fileName()) < 0;
    });
    const safe::IKvnDrawing Drawing(ARequest.Drawing);
    for (int I = 0; I < Files.size(); ++I) {
        const String& File = Files[I];
        try {
            // Marked as unset for each file, so that GetUserView fetches that file's own extents;
            // otherwise the second file would be cut to the first one's rectangle.
            FUserView.Rect = {1, 0, 0, 0};
            ARequest.View = FUserView;
            if (!ARequest.Page)
                ARequest.Page = safe::IKvnPages(Drawing.Get_Pages()).Get_Item(0);
            const safe::IKvnPage Page(ARequest.Page);
            const QFileInfo F(File);
            Page.Set_Title(F.fileName());
            // E12.dxf becomes page 12 with PageNoInFilename, else page E12.
            Page.Set_PageNumber(FMapFileData->ImportData().PageNoInFilename
                                    ? TrailingPageNumber(File)
                                    : F.completeBaseName());
            ImportFile(File, ARequest, I == Files.size() - 1);
            const safe::IKvnPages Pages(Drawing.Get_Pages());
            const KvnPtr<IApp> Old = FKvnApplication.Query<IApp>();
            if (Old) {
                const safe::IApp A(Old);
                A.GetActiveProject();
                A.NewPage(Pages.Get_Count());
            } else {
                Pages.Add(0, String());
            }
            // The count is read anew after the page was added: with four pages the next file draws
            // on index 3.
            ARequest.Page = Pages.Get_Item(Pages.Get_Count() - 1);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& E) {
            // The path is added because the caller named just one file of the folder. The original
            // error type ends here.
            throw Exception(QString::fromUtf8(E.what()) + QStringLiteral("    &&") + File);
        }
    }
}

// ---- run --------------------------------------------------------------------------------------

void TDwgImportRun::Write(const String& ALine)
{
    FLog << ALine;
    WriteLog(ALine);
}

bool TDwgImportRun::Prepare(const String&, bool, String& AMapFile, TViews&)
{
    // The dialog comes later: an interactive import runs on the stored choices too.
    if (AMapFile.trimmed().isEmpty())
        AMapFile = DefaultMapFile();
    return true;
}

bool TDwgImportRun::Run(const TImportRequest& ARequest, TLoadedDrawingInfo& AInfo)
{
    // One driver per run: its destructor closes the document and removes an R12 copy, also when
    // RunDriver throws.
    TDwgImportDrawing Driver(ARequest.Application, ARequest.Callback);
    Driver.Interactive = ARequest.Interactive;
    Driver.OnWarning = [this](const String& AMessage) { Write(AMessage); };
    Driver.OnStatInfo = [this](const String& AObject, int ACount) {
        Write(AObject + u'=' + String::number(ACount));
    };
    Driver.OnPrompt = [](const String&, const String&, double ADefault) { return ADefault; };
    RunDriver(Driver, ARequest, AInfo);
    return true;
}

// AInfo is written only after all views have loaded; an exception leaves it as it was.
void RunDriver(TDwgImportDrawing& ADriver, const TImportRequest& ARequest,
               TLoadedDrawingInfo& AInfo)
{
    try {
        const String Map = ARequest.MapFile.isEmpty() ? DefaultMapFile() : ARequest.MapFile;
        // A driver already on this mapping is not reloaded, which keeps changes its owner made to
        // the mapping data.
        if (ADriver.MapFile() != Map)
            ADriver.SetMapFile(Map);
        ADriver.MapFileData().ImportData().DoCorrect(ADriver.OnWarning);
        TLoadInfo Load;
        Load.Drawing = ARequest.Drawing;
        Load.Page = ARequest.Page;
        Load.Symbol = ARequest.Symbol;
        Load.DataLink = ARequest.DataLink;
        Load.LibType = ARequest.LibType;
        Load.TreatAsSymbol = ARequest.TreatAsSymbol;
        if (!ARequest.Views.empty()) {
            for (const TView& V : ARequest.Views) {
                Load.View = V;
                // The same record serves all views, so a project made for the first one also
                // receives the others.
                ADriver.Load(ARequest.FileName, Load);
                // Each view on its own page.
                if (ARequest.Views.size() > 1)
                    Load.Page =
                        safe::IKvnPages(safe::IKvnDrawing(Load.Drawing).Get_Pages()).Add(0, {});
            }
        } else {
            // Opened with the R12 choice ImportFile will use, so that it finds this document open
            // instead of reading the file again.
            TDxfSourceDocument& Doc = ADriver.OpenDrawing(
                ARequest.FileName, ADriver.MapFileData().ImportData().ConvertToR12BeforeImport);
            GetModelSpaceExtentsView(Doc, Load.View);
            ADriver.Load(ARequest.FileName, Load);
        }
        AInfo.DecodedAsAppID = ADriver.LoadedDrawingInfo().DecodedAsAppID;
        AInfo.DetectedAppID = ADriver.LoadedDrawingInfo().DetectedAppID;
        AInfo.ZCoordinates = ADriver.LoadedDrawingInfo().ZCoordinates;
        AInfo.PageHeader = ADriver.LoadedDrawingInfo().PageHeader;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& E) {
        const String Message = TranslateComError(E);
        // A failure of the report must not take the place of the import's own error.
        try {
            ShowImportExceptionReport(
                Exception(Message), {String(), HomeFolder(), ARequest.FileName, ADriver.MapFile()});
        } catch (const std::exception&) {
        }
        // The text is changed on the exception in flight and the bare throw passes that same
        // object on, so its type survives for the caller's handlers. Errors outside the Exception
        // family are replaced by a plain Exception.
        if (auto* Own = dynamic_cast<Exception*>(const_cast<std::exception*>(&E))) {
            Own->SetMessage(Message);
            throw;
        }
        throw Exception(Message);
    }
}

} // namespace dxfimport
