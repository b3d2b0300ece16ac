#pragma once

// The object the host binds when it imports a DXF: the plug-in interfaces of every plug-in and
// the import interface, whose load operations build a request for the import run.

#include "ImportRun.h"

#include "plugins/base/CustomPlugin.h"

#include <memory>

class TBrask : public TCustomPlugin {
public:
    TBrask();
    ~TBrask() override;

    // Set when Shift is held while an object is created (and by the import dialog): every later
    // import runs without dialogs, whatever the host asks.
    static void SetSilent(bool ASilent);
    static bool Silent();

    bool Get_UIInteractive() override;
    void Set_UIInteractive(bool AValue) override;
    String Get_ParamString() override;
    bool Execute() override;

    String GetImportMapFile();
    void SetImportMapFile(const String& AFileName) { FImportMapFile = AFileName; }
    void SetCallback(const kvn::KvnPtr<kvn::IBraskCallback>& ACallback) { FCallBack = ACallback; }
    int GetAppID();
    bool Prepare(const String& AFileName);
    kvn::KvnPtr<kvn::IKvnDocument> OpenDocument(const String& AFileName);
    // A nil drawing imports into a new project (OpenDocument).
    bool LoadToDrawing(const String& AFileName, const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                       const kvn::KvnPtr<kvn::IKvnPage>& APage, bool ATreatAsSymbol,
                       const kvn::KvnPtr<kvn::IKvnDataLink>& ADataLink);
    // A nil page or library type is added to the drawing first.
    bool LoadToPage(const String& AFileName, const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                    kvn::KvnPtr<kvn::IKvnPage> APage);
    bool LoadToLibtype(const String& AFileName, const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                       kvn::KvnPtr<kvn::IKvnLibType> ALibType);
    bool LoadToSymbol(const String& AFileName, const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                      const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol);

    const TLoadedDrawingInfo* LastLoadedDrawingInfo() const { return FLastLoadedDrawingInfo.get(); }
    kvn::IBrask* BraskInterface();

    // The open-file question of Execute (title, filter); empty: cancelled. A test sets it.
    using TFileQuestion = std::function<String(const String& ATitle, const String& AFilter)>;
    static void SetFileQuestion(TFileQuestion AQuestion);

protected:
    void* QueryFace(const kvn::KvnGuid& AIid) override;

private:
    struct TFace;
    bool DoImport(TImportRequest ARequest);
    kvn::KvnPtr<kvn::IKvnDocument> FirstDocument();

    std::unique_ptr<TFace> FFace;
    bool FUIInteractive = true;
    String FImportMapFile;
    TViews FViews;
    bool FPrepared = false;
    std::unique_ptr<TImportRun> FRun;
    std::unique_ptr<TLoadedDrawingInfo> FLastLoadedDrawingInfo;
    kvn::KvnPtr<kvn::IBraskCallback> FCallBack;
};
