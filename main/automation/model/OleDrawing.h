#pragma once
// The drawing (a project document) as an automation object, its preferences, sub-drawings loaded
// from files, the template-data placeholder, and the system variables of a drawing.

#include "automation/model/OleMisc.h"
#include "libraries/automation/abi/OleDrawingServer.h"

#include <memory>

class TDrawing;
class TDocPage;
class TSelectArea;

namespace kvn {

class TKvnDrawing final : public TKvnWrapper<srv::IKvnDrawing3, srv::IKvnEventSource> {
public:
    using TKvnWrapper::TKvnWrapper;
    // A new wrapper each call; nil for no drawing.
    static KvnPtr<kvn::IKvnDrawing> GetOleWrapper(TDrawing* ADrawing, TDocWindow* ADocument,
                                                  KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnDrawing"); }
    TDrawing& Drawing() const;
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;
    KvnPtr<IKvnApplication2> Application2() override
    {
        return Application().Query<IKvnApplication2>();
    }

    KvnPtr<kvn::IKvnPages> S_Get_Pages() override;
    KvnPtr<kvn::IKvnLibTypes> S_Get_LibTypes() override;
    KvnPtr<kvn::IKvnLayers> S_Get_Layers() override;
    KvnPtr<kvn::IKvnApplication> S_Get_Application() override { return Application(); }
    KvnPtr<kvn::IKvnDocument> S_Get_Document() override;
    QString S_Get_Title() override;
    void S_Set_Title(const QString& Value) override;
    KvnPtr<kvn::IKvnSymbol> S_GetSymbolFromHandle(std::int32_t PageIndex,
                                                  std::int32_t Handle) override;
    KvnPtr<kvn::IKvnLayer> S_Get_ActiveLayer() override;
    void S_Set_ActiveLayer(const KvnPtr<kvn::IKvnLayer>& Value) override;
    QString S_Get_ProjectUserData(std::int32_t Index) override;
    void S_Set_ProjectUserData(std::int32_t Index, const QString& Value) override;
    QVariant S_Get_ProjectAskData() override;
    void S_Set_ProjectAskData(const QVariant& Value) override;
    QVariant S_Get_LocalAskData() override;
    void S_Set_LocalAskData(const QVariant& Value) override;
    QVariant S_Get_SymbolAskData() override;
    void S_Set_SymbolAskData(const QVariant& Value) override;
    KvnPtr<kvn::IKvnReferenceDesignations> S_Get_ReferenceDesignations() override;
    std::int32_t S_SetProjectData(const QString& AskText, const QString& Value) override;
    KvnPtr<kvn::IKvnLists> S_Get_Lists() override;
    void S_OptimizeLibTypes() override;
    KvnPtr<kvn::IKvnSubDrawing> S_LoadSubDrawing(const QString& FileName) override;
    KvnPtr<kvn::IKvnLine> S_GetLineFromHandle(std::int32_t PageIndex, std::int32_t Handle) override;
    KvnPtr<kvn::IKvnText> S_GetTextFromHandle(std::int32_t PageIndex, std::int32_t Handle) override;
    QVariant S_Get_SystemVariable(const QString& Name) override;
    void S_Set_SystemVariable(const QString& Name, const QVariant& Value) override;
    KvnPtr<kvn::IKvnDrawingPreferences> S_Get_Preferences() override;
    void S_SynchronizePLCPins(const QString& Options) override;
    void S_HideUnreferencedSymbols(const QString& Options) override;
    bool S_UpdateProjectFromDB(std::int32_t) override;
    KvnPtr<kvn::IKvnDocument> S_Get_Project() override { return S_Get_Document(); }

    QVariant S_Get_ReservedData() override { NotImplemented(); }
    bool S_IsSameObject(const KvnPtr<IUnknownK>& Other) override;
    using TKvnWrapper::S_IsSameObject;
    bool S_Get_ReservedFlag() override { NotImplemented(); }
    KvnPtr<kvn::IKvnExternalObject> S_Get_Logo(std::int32_t Index) override;
    void S_Set_Logo(std::int32_t Index, const KvnPtr<kvn::IKvnExternalObject>& Value) override;
    void S_LoadLogo(std::int32_t Index, const QString& FileName, std::int32_t) override;
    std::int32_t S_Get_UsedLogo() override;
    KvnPtr<kvn::IKvnSymbol> S_ReplaceSymbol(const KvnPtr<kvn::IKvnSymbol>& OldSymbol,
                                            const KvnPtr<kvn::IKvnSymbol>& NewSymbol,
                                            std::int32_t Flags) override;

    std::int32_t S_Get_HighlightedObjectsCount(std::int32_t Kind,
                                               std::int32_t ExcludeMask) override;
    KvnPtr<kvn::IKvnSymbol2> S_GetSymbolFromHandleUnsafe(std::int32_t PageIndex,
                                                         std::int32_t Handle) override;
    KvnPtr<kvn::IKvnLine4> S_GetLineFromHandleUnsafe(std::int32_t PageIndex,
                                                     std::int32_t Handle) override;
    KvnPtr<kvn::IKvnText> S_GetTextFromHandleUnsafe(std::int32_t Handle,
                                                    std::int32_t PageIndex) override;
    void S_AddEventListenerWM(const QString& EventName, std::uint32_t WindowHandle,
                              std::int32_t Msg) override;
    void S_RemoveEventListenersWM(std::uint32_t WindowHandle) override;
    void S_ResetHighlighting() override;
    void S_UniteJointEqualLines() override;
    void S_CheckJoins(bool Repair) override;
    void S_RemoveZeroVectors() override;

    // The drawing events' connection point: a sink is kept; nothing raises them.
    std::uint32_t S_Advise(const KvnPtr<IDispatchK>& Sink) override
    {
        return FEvents.Advise(Sink, this);
    }
    void S_Unadvise(std::uint32_t Cookie) override { FEvents.Unadvise(Cookie, this); }

private:
    TDocWindow& Window(const char* AMessage) const;
    // The page at AIndex, nil at or beyond the count (and for a negative index).
    TDocPage* PageAt(std::int32_t AIndex) const;
    // The page at AIndex for the unchecked lookups: nil for a negative index, the list's index
    // error beyond the list.
    TDocPage* UnsafePage(std::int32_t AIndex) const;
    // Visits every object the highlighting covers; true from AVisit counts it.
    int VisitHighlighted(std::int32_t AExcludeMask, bool AClear) const;

    TSingleSink FEvents;
};

// A project's settings; no model object of its own, every member works on the owner drawing.
class TKvnDrawingPreferences final : public TKvnWrapper<srv::IKvnDrawingPreferences> {
public:
    using TKvnWrapper::TKvnWrapper;
    String ClassName() const override { return QStringLiteral("TKvnDrawingPreferences"); }

    QString S_Get_NameFormat() override;
    void S_Set_NameFormat(const QString& Value) override;
    bool S_Get_BreakRefText() override;
    void S_Set_BreakRefText(bool Value) override;
    bool S_Get_MountingMode() override;
    void S_Set_MountingMode(bool Value) override;
    QString S_Get_ZipComment() override;
    bool S_Get_VisibleText(std::int32_t TextType) override;
    void S_Set_VisibleText(std::int32_t TextType, bool Value) override;
    std::int32_t S_Get_DiaNormalSnap() override;
    void S_Set_DiaNormalSnap(std::int32_t Value) override;
    std::int32_t S_Get_DiaFineSnap() override;
    void S_Set_DiaFineSnap(std::int32_t Value) override;
    std::int32_t S_Get_GrpNormalSnap() override;
    void S_Set_GrpNormalSnap(std::int32_t Value) override;
    std::int32_t S_Get_GrpFineSnap() override;
    void S_Set_GrpFineSnap(std::int32_t Value) override;

private:
    TDrawing& Drawing() const;
};

// A sub-drawing loaded from a file: the wrapper owns the area and frees it with its last
// release.
class TKvnSubDrawing final : public TKvnWrapper<srv::IKvnSubDrawing> {
public:
    TKvnSubDrawing(std::unique_ptr<TSelectArea> AArea, TDocWindow* ADocument, TDrawing* ADrawing,
                   KvnPtr<IKvnApplication> AApplication);
    ~TKvnSubDrawing() override;

    String ClassName() const override { return QStringLiteral("TKvnSubDrawing"); }
    TSelectArea& Area() const;
    KvnPtr<IKvnApplication2> Application2() override
    {
        return Application().Query<IKvnApplication2>();
    }
    // Answered without doing anything: neutral values.
    bool ExecuteByName(const String&, const QVariant&, QVariant& AResult) override
    {
        AResult = QVariant();
        return false;
    }
    bool IsSameObject(const KvnPtr<IDispatchK>&) override { return false; }
    void SetDeleted(bool) override {}

    bool S_Scale(double Factor, std::int32_t X, std::int32_t Y, std::int32_t Z) override;
    QString S_Get_Title() override;
    void S_Set_Title(const QString& Value) override;
    bool S_Get_AreaValid() override;
    QString S_Get_FileName() override;

private:
    std::unique_ptr<TSelectArea> FArea;
};

class TKvnTemplateData final : public TKvnWrapper<srv::IKvnTemplateData> {
public:
    using TKvnWrapper::TKvnWrapper;
    String ClassName() const override { return QStringLiteral("TKvnTemplateData"); }
    QVariant S_Get_Data() override { NotImplemented(); }
};

// The names a drawing's SystemVariable knows, compared without case: 0 "CurrentZoom" to
// 8 "SysFunc"; "FUNCTION=..." is 8 as well; the read-only 9 "UndoSteps", 10 "ScreenPoint X Y",
// 11 "DesignCheckResult", 12 "MenuItems Title", 13 "WidgetText Name", 14 "ControlRect Name"
// and 15 "ControlText Name"; 255 for any other name.
class TKvnOleSysVar {
public:
    TKvnOleSysVar() = delete;
    static int GetOleSystemVariableFromStr(const String& AName);
    // ASet: write AValue; otherwise AValue is set to the value read.
    static void GetSetOleSysVar(bool ASet, TKvnDrawing& ADrawing, QVariant& AValue,
                                const String& AVariable);

private:
    static void GetSetProgramType(bool ASet, QVariant& AValue);
    static void GetSetCurrentZoom(TKvnDrawing& ADrawing, bool ASet, QVariant& AValue);
    static void GetSetSnap(TKvnDrawing& ADrawing, bool ASet, int ANumber, QVariant& AValue);
    static TDocWindow& Window(TKvnDrawing& ADrawing, const char* AName);
    static void GetUndoSteps(TKvnDrawing& ADrawing, QVariant& AValue);
    static void GetScreenPoint(TKvnDrawing& ADrawing, const String& AVariable, QVariant& AValue);
    static void GetDesignCheckResult(TKvnDrawing& ADrawing, QVariant& AValue);
    static void GetMenuItems(TKvnDrawing& ADrawing, const String& AVariable, QVariant& AValue);
    static String ActiveMenuItem();
    static String FocusedControl();
    static void GetWidgetText(TKvnDrawing& ADrawing, const String& AVariable, bool ARect,
                              QVariant& AValue);
    static void GetControl(TKvnDrawing& ADrawing, const String& AVariable, bool ARect,
                           QVariant& AValue);
};

// Registers the factories of this file's classes (and the designations').
void RegisterDrawingWrappers();

} // namespace kvn
