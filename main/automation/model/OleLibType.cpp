#include "automation/model/OleLibType.h"

#include "automation/AutomationServices.h"
#include "cadfile/ProjectFileIo.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HandleTable.h"
#include "mainwindow/MainForm.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <limits>

namespace kvn {

namespace {

bool Is(const String& AName, const char* AKnown)
{
    return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
}

// While a symbol is designed in any window, the design owns the symbol file machinery.
bool AnyWindowDesignsSymbol()
{
    TMainForm* Form = TheMainForm();
    if (!Form || !Form->MdiArea())
        return false;
    for (QMdiSubWindow* Sub : Form->MdiArea()->subWindowList())
        if (auto* W = qobject_cast<TDocWindow*>(Sub->widget()); W && W->InDesignSymbol())
            return true;
    return false;
}

} // namespace

// --- the library type

// IKvnLibType as a part: its Handle is an Integer, IKvnBase's a Cardinal.
class TKvnLibType::TPart final : public TTearOff<srv::IKvnLibType> {
public:
    explicit TPart(TKvnLibType& AType)
        : TTearOff(AType, static_cast<kvn::IKvnBase*>(static_cast<srv::IKvnBase*>(&AType))),
          FType(AType)
    {}

    TGdrLibType& Type() { return FType.CheckInit(); }

    std::int32_t S_Get_SymbolType1() override { return std::int32_t(Type().SymbolType1()); }
    void S_Set_SymbolType1(std::int32_t Value) override
    {
        Type().SetSymbolType1(TSymbolType(Value & 0xFF));
    }
    QString S_Get_Name() override { return Type().LibName(); }
    void S_Set_Name(const QString& Value) override { Type().SetLibTypeName(Value); }
    std::int32_t S_Get_FileTime() override { return Type().FileTime(); }
    void S_Set_FileTime(std::int32_t Value) override { Type().SetFileTime(Value); }
    bool S_Get_IsReferenceOnly() override { return Type().IsReferenceOnly(); }
    std::int32_t S_Get_Handle() override
    {
        Type();
        return std::int32_t(FType.Handle());
    }
    KvnPtr<kvn::IKvnLibTypes> S_Get_LibTypes() override
    {
        TLibTypes* List = Type().Owner();
        TDrawing* Drawing = FType.OwnerDrawingRef();
        // Only the wrapper's own drawing is known by its list; another list has no drawing here.
        if (!List || !Drawing || Drawing->LibTypes() != List)
            Drawing = nullptr;
        return TKvnLibTypes::GetOleWrapper(Drawing, FType.OwnerDocumentRef());
    }
    void S_GetRect(std::int32_t Flags, TKvnRect& Rect) override
    {
        TGdrLibType& T = Type();
        TLongRect R;
        R.Left = std::numeric_limits<Integer>::max();
        R.Right = std::numeric_limits<Integer>::min();
        R.Top = std::numeric_limits<Integer>::min();
        R.Bottom = std::numeric_limits<Integer>::max();
        T.CalculateSymbolRect();
        T.ObjectsLongRect(R, false, (Flags & 32) || (Flags & 4));
        Rect = ToKvnRect(R);
    }
    bool S_Get_IsElectrical() override { return !Type().NotElectric(); }
    void S_Set_IsElectrical(bool Value) override { Type().SetNotElectric(!Value); }
    bool S_Get_IsMechanical() override { return !Type().NotMechanic(); }
    void S_Set_IsMechanical(bool Value) override { Type().SetNotMechanic(!Value); }
    void S_Remove() override;
    bool S_Get_IsUsed() override
    {
        TGdrLibType& T = Type();
        RecomputeUse();
        return T.IsUsed();
    }
    std::int32_t S_Get_ObjectType() override { return std::int32_t(Type().SymbolObjectType()); }

private:
    void RecomputeUse()
    {
        if (TDrawing* Drawing = FType.OwnerDrawingRef(); Drawing && Drawing->LibTypes()) {
            Drawing->LibTypes()->ResetUsed();
            Drawing->SetLibTypesUsed();
        }
    }
    TKvnLibType& FType;
};

// The use flags are computed afresh (a stale flag could let a used type go), and a type that
// nobody holds any more is freed with its reference.
void TKvnLibType::TPart::S_Remove()
{
    TGdrLibType& T = Type();
    TLibTypes* List = T.Owner();
    if (!List)
        return;
    RecomputeUse();
    if (T.IsUsed())
        RaiseOleError(QStringLiteral("Cannot remove used libtype"), &FType, E_FAIL);
    List->DoRemove(&T);
    if (T.RefCount() == 0)
        delete &T;
    FType.SetKvnObject(nullptr);
}

TKvnLibType::TKvnLibType(TGdrLibType* ALibType, TDocWindow* ADocument, TDrawing* ADrawing,
                         KvnPtr<IKvnApplication> AApplication)
    : TWithPart(ALibType, ADocument, ADrawing, std::move(AApplication)),
      FPart(std::make_unique<TPart>(*this)), FMakesOwn(ALibType == nullptr)
{
    if (ALibType && !ALibType->Owner())
        Hold(ALibType);
}

TKvnLibType::~TKvnLibType()
{
    if (auto* Type = static_cast<TGdrLibType*>(Handles().Lookup(FHeld)))
        Type->ReleaseRefCount(true);
}

void TKvnLibType::Hold(TGdrLibType* AType)
{
    AType->AddRefCount();
    FHeld = AType->AutomationHandle();
}

KvnPtr<kvn::IKvnLibType> TKvnLibType::GetOleWrapper(TGdrLibType* ALibType, TDocWindow* ADocument,
                                                    TDrawing* ADrawing)
{
    return MakeAutomationObject<kvn::IKvnLibType, TKvnLibType>(ALibType, ADocument, ADrawing,
                                                               AutomationApplication());
}

TGdrLibType* TKvnLibType::CreateNewKvnObject(const String& AName)
{
    auto* Type = new TGdrLibType(AName);
    Type->SetFileTime(DateTimeToFileDate(Now()));
    return Type;
}

TKvnLibType& TKvnLibType::FromIntf(IUnknownK* ALibType)
{
    CheckArgumentNotNil(ALibType);
    auto* Wrapper = dynamic_cast<TKvnLibType*>(TKvnAutoObject::FromInterface(ALibType));
    if (!Wrapper)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return *Wrapper;
}

TGdrLibType& TKvnLibType::CheckInit()
{
    if (FIsDeleted)
        RaiseOleError(QStringLiteral("This libtype is deleted"), this, E_FAIL);
    if (auto* Type = dynamic_cast<TGdrLibType*>(KvnObject()))
        return *Type;
    if (!FMakesOwn)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    // Made once: a type that dies later is gone for this wrapper as for any other.
    FMakesOwn = false;
    auto* Type = new TGdrLibType(QStringLiteral("LIBTYPE"));
    Hold(Type);
    SetKvnObject(Type);
    return *Type;
}

void TKvnLibType::GiveUp()
{
    FIsDeleted = true;
    SetKvnObject(nullptr);
    if (auto* Type = static_cast<TGdrLibType*>(Handles().Lookup(FHeld)))
        Type->ReleaseRefCount(true);
    FHeld = 0;
}

TFigurObject* TKvnLibType::ModelFigure() const
{
    return &const_cast<TKvnLibType*>(this)->CheckInit();
}

std::uint32_t TKvnLibType::Handle() const
{
    const_cast<TKvnLibType*>(this)->CheckInit();
    return TKvnAutoObject::Handle();
}

KvnPtr<kvn::IKvnLines> TKvnLibType::S_Get_Lines()
{
    return Collection<kvn::IKvnLines>("TKvnLines");
}

KvnPtr<kvn::IKvnTexts> TKvnLibType::S_Get_Texts()
{
    return Collection<kvn::IKvnTexts>("TKvnTexts");
}

bool TKvnLibType::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (Is(AName, "SaveToFile")) {
        const QVariantList Params = ParamsList(AParams);
        const std::int32_t Flags =
            Params.size() > 1 ? KvnVariantToNumber<std::int32_t>(Params[1]) : 0;
        S_SaveToFile(KvnVariantToString(Params.value(0)), Flags);
        return true;
    }
    if (Is(AName, "SetIsReferenceOnly")) {
        CheckInit().SetReferenceOnly(KvnVariantToBool(AParams));
        return true;
    }
    return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
}

// A copy is designed and saved in a window of its own: the type, its list and its place in it
// stay as they are.
void TKvnLibType::S_SaveToFile(const QString& FileName, std::int32_t)
{
    TGdrLibType& Type = CheckInit();
    if (AnyWindowDesignsSymbol())
        RaiseOleError(QStringLiteral("Not allowed when in design symbol mode"), this, E_FAIL);
    TMainForm* Form = TheMainForm();
    if (!Form)
        RaiseServiceMissing(QStringLiteral("main window"));
    if (TDocWindow* Active = Form->ActiveTDocWindow())
        Active->FullScreenRedraw();
    TDocWindow* Window = Form->NewFile(false, true);
    if (!Window)
        RaiseOleError(QStringLiteral("Cannot create a window for the symbol"), this, E_FAIL);
    QMdiSubWindow* Sub = qobject_cast<QMdiSubWindow*>(Window->parentWidget());
    struct TFree {
        TDocWindow* W;
        QMdiSubWindow* Sub;
        ~TFree()
        {
            W->Drawing()->SetSaved(true);
            if (Sub)
                delete Sub;
            else
                delete W;
        }
    } Free{Window, Sub};
    Window->showMaximized();
    TGdrLibType* Copy = Type.Copy();
    Window->Drawing()->LibTypes()->InsertLibType(Copy, false);
    if (Window->DesignSymbol(true, FileName, Copy->LibName(), nullptr, true)) {
        Window->FileSaveAs(ls_Symbol, FileName, true);
        Window->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false);
    }
}

srv::IKvnLibType* TKvnLibType::Part() const
{
    return FPart.get();
}

// --- the list

class TKvnLibTypes::TPart final : public TTearOff<srv::IKvnLibTypes> {
public:
    explicit TPart(TKvnLibTypes& AList)
        : TTearOff(AList, static_cast<kvn::IKvnBase*>(static_cast<srv::IKvnBase*>(&AList))),
          FList(AList)
    {}
    KvnPtr<kvn::IKvnLibType> S_Get_Item(std::int32_t Index) override { return FList.Item(Index); }
    KvnPtr<kvn::IKvnLibType> S_Add(const QString& Name) override { return FList.Add(Name); }
    KvnPtr<kvn::IKvnLibType> S_Find(const QString& Name, std::int32_t Time) override
    {
        return FList.Find(Name, Time);
    }
    KvnPtr<kvn::IKvnLibType> S_Load(const QString& FileName) override
    {
        return FList.Load(FileName, -1);
    }
    std::int32_t S_Get_Count() override { return FList.Count(); }
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return FList.NewEnum(); }
    std::int32_t S_Get_Handle() override { return std::int32_t(FList.Handle()); }

private:
    TKvnLibTypes& FList;
};

TKvnLibTypes::TKvnLibTypes(TDrawing* ADrawing, TDocWindow* ADocument,
                           KvnPtr<IKvnApplication> AApplication)
    : TWithPart(nullptr, ADocument, ADrawing, std::move(AApplication)),
      FPart(std::make_unique<TPart>(*this))
{}

TKvnLibTypes::~TKvnLibTypes() = default;

KvnPtr<kvn::IKvnLibTypes> TKvnLibTypes::GetOleWrapper(TDrawing* ADrawing, TDocWindow* ADocument)
{
    return MakeAutomationObject<kvn::IKvnLibTypes, TKvnLibTypes>(ADrawing, ADocument,
                                                                 AutomationApplication());
}

TLibTypes& TKvnLibTypes::List() const
{
    TDrawing* Drawing = OwnerDrawingRef();
    if (!Drawing || !Drawing->LibTypes())
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    return *Drawing->LibTypes();
}

std::uint32_t TKvnLibTypes::Handle() const
{
    TDrawing* Drawing = OwnerDrawingRef();
    return Drawing ? Handles().Find(Drawing) : 0;
}

KvnPtr<kvn::IKvnLibType> TKvnLibTypes::Wrap(TGdrLibType* AType)
{
    return MakeAutomationObject<kvn::IKvnLibType, TKvnLibType>(AType, OwnerDocumentRef(),
                                                               OwnerDrawingRef(), Application());
}

std::int32_t TKvnLibTypes::Count() const
{
    TDrawing* Drawing = OwnerDrawingRef();
    return Drawing && Drawing->LibTypes() ? std::int32_t(Drawing->LibTypes()->Count()) : 0;
}

KvnPtr<kvn::IKvnLibType> TKvnLibTypes::Item(std::int32_t AIndex)
{
    TLibTypes& L = List();
    CheckListIndex(AIndex, std::int32_t(L.Count()));
    return Wrap(L.LibType(AIndex));
}

KvnPtr<kvn::IKvnLibType> TKvnLibTypes::Add(const QString& AName)
{
    TLibTypes& L = List();
    return Wrap(L.InsertLibType(TKvnLibType::CreateNewKvnObject(AName), false));
}

KvnPtr<kvn::IKvnLibType> TKvnLibTypes::Find(const QString& AName, std::int32_t ATime)
{
    TGdrLibType* Type = List().FindType(AName, ATime, true, true);
    return Type ? Wrap(Type) : nullptr;
}

KvnPtr<kvn::IKvnLibType> TKvnLibTypes::Load(const QString& AFileName, std::int32_t ACodePage)
{
    TDrawing* Drawing = OwnerDrawingRef();
    if (!Drawing || !Drawing->LibTypes())
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    TDocWindow* Window = OwnerDocumentRef();
    const Integer Snap = Window ? Window->NormalSnap() : Drawing->DIANormalSnap();
    TDefsObject* D = Defs();
    // The code page holds for this read only, however it ends.
    struct TRestore {
        TDefsObject* D;
        int CodePage;
        ~TRestore()
        {
            if (D && D->WindowsCodepage() != CodePage)
                D->SetWindowsCodepage(CodePage);
        }
    } Restore{D, D ? D->WindowsCodepage() : 0};
    if (D && ACodePage != -1)
        D->SetWindowsCodepage(ACodePage);
    TGdrLibType* Type = LoadSymbolAsLibType(AFileName, *Drawing, Snap, true, String());
    if (!Type)
        return {};
    // A type the project has under that name and time is the one to use; the copy just read
    // goes.
    if (!Type->Owner()) {
        TLibTypes& Types = *Drawing->LibTypes();
        if (TGdrLibType* Held = Types.FindType(Type->LibName(), Type->FileTime(), true, false);
            Held && Held->FileTime() == Type->FileTime()) {
            if (Type->RefCount() == 0)
                delete Type;
            Type = Held;
        } else {
            Type = Types.InsertLibType(Type, true);
        }
    }
    return Wrap(Type);
}

KvnPtr<kvn::IKvnLibType> TKvnLibTypes::S_LoadAnsi(const QString& FileName, std::int32_t CodePage)
{
    return Load(FileName, CodePage);
}

KvnPtr<kvn::IKvnLibType> TKvnLibTypes::AddClone(const KvnPtr<IUnknownK>& ASource,
                                                const QString& AName)
{
    TLibTypes& L = List();
    TGdrLibType& Source = TKvnLibType::FromIntf(ASource.Get()).CheckInit();
    TGdrLibType* Copy = Source.Copy();
    Copy->SetLibName(AName);
    Copy->SetFileTime(DateTimeToFileDate(Now()));
    return Wrap(L.InsertLibType(Copy, false));
}

bool TKvnLibTypes::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (Is(AName, "LoadAnsi")) {
        const QVariantList Params = ParamsList(AParams);
        if (Params.isEmpty())
            RaiseOleError(QStringLiteral("Missing filename"), this, E_FAIL);
        TDefsObject* D = Defs();
        const std::int32_t CodePage = Params.size() > 1
                                          ? KvnVariantToNumber<std::int32_t>(Params[1])
                                          : (D ? D->WindowsCodepage() : -1);
        AResult = KvnPtrToVariant(
            KvnPtr<IDispatchK>(Load(KvnVariantToString(Params[0]), CodePage).Get()));
        return true;
    }
    if (Is(AName, "AddClone")) {
        const QVariantList Params = ParamsList(AParams);
        const auto Source = KvnVariantToPtr<IUnknownK>(Params.value(0));
        AResult = KvnPtrToVariant(
            KvnPtr<IDispatchK>(AddClone(Source, KvnVariantToString(Params.value(1))).Get()));
        return true;
    }
    return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
}

srv::IKvnLibTypes* TKvnLibTypes::Part() const
{
    return FPart.get();
}

void RegisterLibTypeWrappers()
{
    RegisterWrapperFactory(QStringLiteral("TKvnLibType"), [](void* AObject, TDocWindow* AWindow,
                                                             KvnPtr<IKvnApplication> AApp) {
        return KvnPtr<IUnknownK>(MakeAutomationObject<kvn::IKvnLibType, TKvnLibType>(
            static_cast<TGdrLibType*>(AObject), AWindow, nullptr,
            AApp ? std::move(AApp) : AutomationApplication()));
    });
    RegisterWrapperFactory(
        QStringLiteral("TKvnNewLibType"), [](void*, TDocWindow*, KvnPtr<IKvnApplication> AApp) {
            return KvnPtr<IUnknownK>(MakeAutomationObject<kvn::IKvnLibType, TKvnLibType>(
                nullptr, nullptr, nullptr, AApp ? std::move(AApp) : AutomationApplication()));
        });
    RegisterWrapperFactory(QStringLiteral("TKvnLibTypes"), [](void* AObject, TDocWindow* AWindow,
                                                              KvnPtr<IKvnApplication> AApp) {
        return KvnPtr<IUnknownK>(MakeAutomationObject<kvn::IKvnLibTypes, TKvnLibTypes>(
            static_cast<TDrawing*>(AObject), AWindow,
            AApp ? std::move(AApp) : AutomationApplication()));
    });
}

} // namespace kvn
