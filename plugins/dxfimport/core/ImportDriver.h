#pragma once

// One load of a drawing into the host: the drawing opened (and copied as R12 when the mapping
// asks), the target project and page made sure of, the chosen view drawn through the context
// and the device, the after-import callback told; and the run that drives it per chosen view.

#include "FileInfo.h"
#include "ImportRun.h"
#include "KvnContext.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace dxfimport {

// The program's home folder (the user's when the program has not set one).
String HomeFolder();
// "Acad.ini" [LoadData] MapFilename in the home folder: blank gives "ACAD.MAP", a bare name is
// taken from the home folder.
String DefaultMapFile();
// The text for a drawing of a version the import does not read.
String VersionText();
// A failed host call's message as the caller sees it, whole.
String TranslateComError(const std::exception& AError);
// The longest run of digits at the end of the base name; "0" without one.
String TrailingPageNumber(const String& AFileName);

// The steps after a view's import (the page, at the drawing's scale) and the page-header step
// after the callback, registered by the page steps. Without them a view's import only removes
// its clip boxes, and no page-header step runs.
using TPostImportStep = std::function<void(
    TGiContext& AContext, const kvn::KvnPtr<kvn::IKvnPage>& APage, double ADrawingScale)>;
void SetPostImportSteps(TPostImportStep APageSteps, TPostImportStep APageHeaderStep);

struct TLoadInfo {
    kvn::KvnPtr<kvn::IKvnDrawing> Drawing;
    kvn::KvnPtr<kvn::IKvnPage> Page;
    kvn::KvnPtr<kvn::IKvnSymbol> Symbol;
    kvn::KvnPtr<kvn::IKvnDataLink> DataLink;
    kvn::KvnPtr<kvn::IKvnLibType> LibType;
    bool TreatAsSymbol = false;
    TView View;
};

using TDriverProgressEvent = std::function<void(int APosition, bool& AAbort)>;

class TDwgImportDrawing {
public:
    TDwgImportDrawing(const kvn::KvnPtr<kvn::IKvnApplication>& AApplication,
                      const kvn::KvnPtr<kvn::IBraskCallback>& ACallback);
    ~TDwgImportDrawing();
    TDwgImportDrawing(const TDwgImportDrawing&) = delete;
    TDwgImportDrawing& operator=(const TDwgImportDrawing&) = delete;

    TWarningEvent OnWarning;
    TStatInfoEvent OnStatInfo;
    TPromptEvent OnPrompt;
    TDriverProgressEvent OnProgress;
    bool Interactive = false;

    // The host a driver made before the load request was known works for.
    void Bind(const kvn::KvnPtr<kvn::IKvnApplication>& AApplication,
              const kvn::KvnPtr<kvn::IBraskCallback>& ACallback)
    {
        FKvnApplication = AApplication;
        FCallBack = ACallback;
    }
    void SetMapFile(const String& AFileName);
    const String& MapFile() const { return FMapFile; }
    TAcadMapFileData& MapFileData() { return *FMapFileData; }
    TLoadedDrawingInfo& LoadedDrawingInfo() { return *FLoadedDrawingInfo; }
    TGiContext* LoadedDrawingContext() const { return FLoadedDrawingContext; }

    bool Load(const String& AFileName, TLoadInfo& ARequest);
    // Kept while the file name and the R12 flag stay; the R12 copy lives in a folder of its
    // own, removed with the drawing.
    TDxfSourceDocument& OpenDrawing(const String& AFileName, bool AConvertToR12);
    TDxfSourceDocument* OpenedDocument() const { return FDocument.get(); }
    int OpenCount() const { return FOpenCount; }
    // The R12 copy being imported; empty when there is none.
    String ConvertedCopy() const { return FCopy ? FCopyFile : String(); }
    void CloseDrawing();
    // The view of the current load: an empty rectangle is the saved drawing extents.
    TView GetUserView();
    // The dialog's information text: the file opened as it is unless it is the open one.
    String GetFileInfo(const String& AFileName);
    // The views of the open drawing; "Document not open" without one.
    TViewList GetFileInfoViews();
    // The dialog's file-information worker, kept with the driver.
    void SetFileInfoObj(std::unique_ptr<TGetFileInfoObj> AObject)
    {
        FFileInfoObj = std::move(AObject);
    }
    TGetFileInfoObj* FileInfoObj() const { return FFileInfoObj.get(); }

private:
    void ImportFile(const String& AFileName, TLoadInfo& ARequest, bool ALast);
    void ImportFolder(const String& AFileName, TLoadInfo& ARequest);
    void Progress(int APosition);
    void CallBack();

    kvn::KvnPtr<kvn::IKvnApplication> FKvnApplication;
    kvn::KvnPtr<kvn::IBraskCallback> FCallBack;
    std::unique_ptr<TAcadMapFileData> FMapFileData;
    std::unique_ptr<TLoadedDrawingInfo> FLoadedDrawingInfo;
    String FMapFile;
    TView FUserView;
    TGiContext* FLoadedDrawingContext = nullptr;
    std::unique_ptr<TDxfSourceDocument> FDocument;
    String FFileName;
    bool FConvertedAsR12 = false;
    std::unique_ptr<QTemporaryDir> FCopy;
    String FCopyFile;
    int FOpenCount = 0;
    std::unique_ptr<TGetFileInfoObj> FFileInfoObj;
};

// One run over the request's views (the saved drawing extents without any) through a driver
// whose events are set; a failure is logged with the drawing and mapping file and raised with
// its message rewritten.
void RunDriver(TDwgImportDrawing& ADriver, const TImportRequest& ARequest,
               TLoadedDrawingInfo& AInfo);

// The windowless run: no dialog, the stored views; warnings and statistics to
// the plug-in's log, prompts answered with their defaults.
class TDwgImportRun : public TImportRun {
public:
    bool Prepare(const String& AFileName, bool AInteractive, String& AMapFile,
                 TViews& AViews) override;
    bool Run(const TImportRequest& ARequest, TLoadedDrawingInfo& AInfo) override;
    // The lines the windowless feedback wrote, for the report of a failure.
    const QStringList& Log() const { return FLog; }

private:
    void Write(const String& ALine);
    QStringList FLog;
};

} // namespace dxfimport
