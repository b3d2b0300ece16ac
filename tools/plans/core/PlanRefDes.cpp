#include "PlanRefDes.h"

#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleKvnAutoObjProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/RefDes.h"

#include <optional>
#include <utility>
#include <vector>

namespace plan {

namespace {

using TEntries = std::vector<std::pair<String, String>>;

// A project's reference-designation object, reached once.
class TRefDesObject {
public:
    TRefDesObject(TKvn& AKvn, int AProjectHandle)
    {
        if (AKvn.InProcess()) {
            const kvn::KvnPtr<kvn::IKvnDocument> Doc = AKvn.GetProjectFromHandle(AProjectHandle);
            if (!Doc)
                return;
            const kvn::KvnPtr<kvn::IKvnDrawing> Drawing =
                kvn::safe::IKvnDocument(Doc).Get_Drawing();
            if (Drawing)
                FLocal = kvn::safe::IKvnDrawing(Drawing).Get_ReferenceDesignations();
        } else {
            const kvn::bus::TKvnBusObject Doc = AKvn.GetProjectFromHandleBus(AProjectHandle);
            if (Doc.IsNil())
                return;
            const kvn::bus::TKvnBusObject Drawing = kvn::bus::IKvnDocumentProxy(Doc).Get_Drawing();
            if (!Drawing.IsNil())
                FBus = kvn::bus::IKvnDrawingProxy(Drawing).Get_ReferenceDesignations();
        }
    }
    bool Exists() const { return FLocal || !FBus.IsNil(); }

    // The answer of a by-name call; none when the object does not handle it.
    std::optional<QVariant> ByName(const char* AName, const QVariant& AParams = QVariant()) const
    {
        const QString Name = QString::fromLatin1(AName);
        if (FLocal) {
            const kvn::KvnPtr<kvn::IKvnBase> Base = FLocal.Query<kvn::IKvnBase>();
            if (!Base)
                return std::nullopt;
            QVariant Result;
            bool Handled = false;
            kvn::safe::IKvnBase(Base).ExecuteByName(Name, AParams, Result, Handled);
            return Handled ? std::optional<QVariant>(Result) : std::nullopt;
        }
        if (FBus.IsNil())
            return std::nullopt;
        const auto [Handled, Result] = FBus.ExecuteByName(Name, AParams);
        return Handled ? std::optional<QVariant>(Result) : std::nullopt;
    }

    // Designation and description of every entry of the aspect.
    TEntries Entries(int AAspect) const
    {
        TEntries Result;
        if (FLocal) {
            const kvn::safe::IKvnReferenceDesignations Old(FLocal);
            std::vector<kvn::KvnPtr<kvn::IKvnReferenceDesignation>> Items;
            if (const auto V2 = FLocal.Query<kvn::IKvnReferenceDesignations2>()) {
                const kvn::KvnPtr<kvn::IKvnReferenceDesignationList> List =
                    kvn::safe::IKvnReferenceDesignations2(V2).Get_List(AAspect);
                const int Count =
                    List ? kvn::safe::IKvnReferenceDesignationList(List).Get_Count() : 0;
                for (int I = 0; I < Count; ++I)
                    Items.push_back(kvn::safe::IKvnReferenceDesignationList(List).Get_Item(I));
            } else if (AAspect == 0) {
                for (int I = 0, N = Old.Get_FunctionCount(); I < N; ++I)
                    Items.push_back(Old.Get_FunctionItem(I));
            } else if (AAspect == 1) {
                for (int I = 0, N = Old.Get_LocationCount(); I < N; ++I)
                    Items.push_back(Old.Get_LocationItem(I));
            }
            for (const auto& Item : Items) {
                if (Item)
                    Result.push_back({kvn::safe::IKvnReferenceDesignation(Item).Get_Designation(),
                                      kvn::safe::IKvnReferenceDesignation(Item).Get_Description()});
            }
            return Result;
        }
        // Over the bus: the items in one pipelined run, their two texts in a second.
        const kvn::bus::TKvnBusObject List =
            kvn::bus::IKvnReferenceDesignations2Proxy(FBus).Get_List(AAspect);
        if (List.IsNil())
            return Result;
        const kvn::bus::IKvnReferenceDesignationListProxy Items(List);
        const int Count = Items.Get_Count();
        std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> Pending;
        for (int I = 0; I < Count; ++I)
            Pending.push_back(Items.Send_Get_Item(I));
        std::vector<kvn::bus::TKvnBusObject> Objects;
        for (const auto& P : Pending)
            Objects.push_back(P.Result());
        std::vector<std::pair<kvn::bus::TBusPending<QString>, kvn::bus::TBusPending<QString>>>
            Texts;
        for (const kvn::bus::TKvnBusObject& O : Objects) {
            const kvn::bus::IKvnReferenceDesignationProxy Item(O);
            Texts.emplace_back(Item.Send_Get_Designation(), Item.Send_Get_Description());
        }
        for (const auto& [Designation, Description] : Texts)
            Result.push_back({Designation.Result(), Description.Result()});
        return Result;
    }

    void Merge(int AAspect, const TEntries& AEntries) const
    {
        if (FLocal) {
            for (const auto& [Designation, Description] : AEntries)
                kvn::safe::IKvnReferenceDesignations(FLocal).Merge(AAspect, Designation,
                                                                   Description);
            return;
        }
        const kvn::bus::IKvnReferenceDesignationsProxy Target(FBus);
        std::vector<kvn::bus::TBusPending<void>> Pending;
        for (const auto& [Designation, Description] : AEntries)
            Pending.push_back(Target.Send_Merge(AAspect, Designation, Description));
        for (const auto& P : Pending)
            P.Result();
    }

private:
    kvn::KvnPtr<kvn::IKvnReferenceDesignations> FLocal;
    kvn::bus::TKvnBusObject FBus;
};

String FormatOf(const TRefDesObject& AObject, const char* AName)
{
    const std::optional<QVariant> Answer = AObject.ByName(AName);
    return Answer ? Answer->toString() : QStringLiteral("FLN");
}

} // namespace

void ReadRefDesFormats(TKvn& AKvn, int AProjectHandle)
{
    const TRefDesObject Source(AKvn, AProjectHandle);
    const std::optional<QVariant> Syntax = Source.ByName("GetSyntaxString");
    if (Syntax)
        RefDesSyntax().ParseSyntax(Syntax->toString());
    else
        RefDesSyntax().SetDefault();
    RefDesDisplayFormat1() = FormatOf(Source, "GetDisplayFormat1");
    RefDesDisplayFormat2() = FormatOf(Source, "GetDisplayFormat2");
}

void CopyRefDesDisplayFormats(TKvn& AKvn, int ASource, int ADest)
{
    try {
        const TRefDesObject Source(AKvn, ASource), Dest(AKvn, ADest);
        for (const auto& [Get, Set] : {std::pair{"GetDisplayFormat1", "SetDisplayFormat1"},
                                       std::pair{"GetDisplayFormat2", "SetDisplayFormat2"}}) {
            const std::optional<QVariant> Format = Source.ByName(Get);
            if (Format && !Dest.ByName(Set, *Format))
                throw Exception(QStringLiteral("Not implementet"));
        }
    } catch (const std::exception&) {
        // The generated project keeps its own formats.
    }
}

void CopyRefDesDefinitions(TKvn& AKvn, int ASource, int ADest)
{
    const TRefDesObject Source(AKvn, ASource), Dest(AKvn, ADest);
    if (!Source.Exists() || !Dest.Exists())
        return;
    for (int Aspect = 0; Aspect <= 2; ++Aspect)
        Dest.Merge(Aspect, Source.Entries(Aspect));
}

} // namespace plan
