/*
 * Copies reference-designation settings (two display formats and the entries of aspects 0, 1 and
 * 2) between projects, and loads a project's syntax and formats into process-wide values. One
 * wrapper holds either an in-process interface or a bus object, so the functions built on it work
 * the same way for both. Over the bus it sends calls in batches and reads the answers afterwards,
 * so a batch costs about one wait. TRunRefDes splits the copy in two: ReadSource must come before
 * CopyTo, which throws otherwise. Failures while setting display formats are swallowed, whereas
 * failures while copying entries reach the caller.
 */
#include "PlanRefDes.h"

#include "PlanRoutines.h"

#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleKvnAutoObjProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/RefDes.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace plan {

namespace {

using TEntries = std::vector<std::pair<String, String>>;

// A project's reference-designation object, reached once.
class TRefDesObject {
public:
    // A missing document or drawing is no error here: both members stay empty and Exists answers
    // false.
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
    // Over the bus: an object found already (nil: none).
    explicit TRefDesObject(kvn::bus::TKvnBusObject ABus) : FBus(std::move(ABus)) {}
    // In process the project's by its handle, over the bus its drawing's (nil drawing: none).
    TRefDesObject(TKvn& AKvn, int AProjectHandle, const kvn::bus::TKvnBusObject& ADrawing)
    {
        // In process ADrawing is ignored and the handle is looked up; over the bus the handle is
        // ignored, which saves finding the document and drawing again.
        if (AKvn.InProcess()) {
            *this = TRefDesObject(AKvn, AProjectHandle);
            return;
        }
        if (!ADrawing.IsNil())
            FBus = kvn::bus::IKvnDrawingProxy(ADrawing).Get_ReferenceDesignations();
    }
    // The constructors fill at most one of the two members, and the methods test FLocal first to
    // choose their path.
    bool Exists() const { return FLocal || !FBus.IsNil(); }

    // The answers of several by-name calls, over the bus in one window.
    std::vector<std::optional<QVariant>>
    ByNames(const std::vector<std::pair<const char*, QVariant>>& ACalls) const
    {
        std::vector<std::optional<QVariant>> Result;
        // Without any object this path is taken too, and ByName then gives none for each call. The
        // result therefore has one element per call in every case, which ReadFormats relies on
        // when it indexes the answers.
        if (FLocal || FBus.IsNil()) {
            for (const auto& [Name, Params] : ACalls)
                Result.push_back(ByName(Name, Params));
            return Result;
        }
        std::vector<kvn::bus::TBusPendingCall> Sent;
        for (const auto& [Name, Params] : ACalls)
            Sent.push_back(FBus.Send(QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"),
                                     {QString::fromLatin1(Name), Params}));
        for (const kvn::bus::TBusPendingCall& P : Sent) {
            const QVariantList Out = P.Result();
            // The raw answer list holds the value at 0 and the handled flag at 1, the reverse of
            // the pair that FBus.ExecuteByName returns in ByName.
            Result.push_back(kvn::KvnVariantToBool(Out.value(1))
                                 ? std::optional<QVariant>(Out.value(0))
                                 : std::nullopt);
        }
        return Result;
    }

    // The answer of a by-name call; none when the object does not handle it.
    std::optional<QVariant> ByName(const char* AName, const QVariant& AParams = QVariant()) const
    {
        const QString Name = QString::fromLatin1(AName);
        if (FLocal) {
            // An object that does not offer IKvnBase counts as not handling the call.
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
        // Needs an existing object: CopyDefinitions checks Exists on both sides before any entries
        // are read.
        TEntries Result;
        if (FLocal) {
            const kvn::safe::IKvnReferenceDesignations Old(FLocal);
            std::vector<kvn::KvnPtr<kvn::IKvnReferenceDesignation>> Items;
            // The newer interface has a list per aspect. The older one knows functions (aspect 0)
            // and locations (aspect 1) only, so aspect 2 comes back empty there.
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
            // Null items are skipped, so the result can be shorter than the count.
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
        // The count has to be waited for, because it decides how many item calls follow.
        const int Count = Items.Get_Count();
        std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> Pending;
        for (int I = 0; I < Count; ++I)
            Pending.push_back(Items.Send_Get_Item(I));
        std::vector<kvn::bus::TKvnBusObject> Objects;
        for (const auto& P : Pending)
            Objects.push_back(P.Result());
        // Both text calls of an item are sent together and kept as a pair, so a designation cannot
        // end up with another item's description.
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

    // The entries of aspects 0, 1 and 2; over the bus the three lists in four windows.
    std::vector<TEntries> AllEntries() const
    {
        // There are three elements even when a list is missing, and the index is the aspect
        // number; MergeAll passes that index on as the aspect.
        std::vector<TEntries> Result(3);
        if (FLocal || FBus.IsNil()) {
            for (int Aspect = 0; Aspect <= 2; ++Aspect)
                Result[size_t(Aspect)] = Entries(Aspect);
            return Result;
        }
        // Each window needs the answers of the one before: lists, counts, items, texts. Lists of
        // 2, 0 and 3 entries take 3 list calls, 3 count calls, 5 item calls and 10 text calls, yet
        // only four rounds of waiting.
        const kvn::bus::IKvnReferenceDesignations2Proxy Designations(FBus);
        std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> ListsSent;
        for (int Aspect = 0; Aspect <= 2; ++Aspect)
            ListsSent.push_back(Designations.Send_Get_List(Aspect));
        std::vector<kvn::bus::TKvnBusObject> Lists;
        for (const auto& P : ListsSent)
            Lists.push_back(P.Result());
        // The aspect travels with each call because nil lists are skipped and positions no longer
        // match: with no list for aspect 1, positions 0 and 1 hold aspects 0 and 2.
        std::vector<std::pair<size_t, kvn::bus::TBusPending<int32_t>>> CountsSent;
        for (size_t A = 0; A < Lists.size(); ++A)
            if (!Lists[A].IsNil())
                CountsSent.emplace_back(
                    A, kvn::bus::IKvnReferenceDesignationListProxy(Lists[A]).Send_Get_Count());
        std::vector<std::pair<size_t, kvn::bus::TBusPending<kvn::bus::TKvnBusObject>>> ItemsSent;
        std::vector<std::pair<size_t, int32_t>> Counts;
        // All counts are read before the first item call is sent, which keeps the items of all
        // three lists in one window.
        for (const auto& [A, P] : CountsSent)
            Counts.emplace_back(A, P.Result());
        for (const auto& [A, Count] : Counts)
            for (int32_t I = 0; I < Count; ++I)
                ItemsSent.emplace_back(
                    A, kvn::bus::IKvnReferenceDesignationListProxy(Lists[A]).Send_Get_Item(I));
        std::vector<std::pair<size_t, kvn::bus::TKvnBusObject>> Items;
        for (const auto& [A, P] : ItemsSent)
            Items.emplace_back(A, P.Result());
        std::vector<
            std::tuple<size_t, kvn::bus::TBusPending<QString>, kvn::bus::TBusPending<QString>>>
            Texts;
        for (const auto& [A, O] : Items) {
            const kvn::bus::IKvnReferenceDesignationProxy Item(O);
            Texts.emplace_back(A, Item.Send_Get_Designation(), Item.Send_Get_Description());
        }
        // Items were queued by aspect and then by index, so each aspect keeps the order of its
        // source list.
        for (const auto& [A, Designation, Description] : Texts)
            Result[A].push_back({Designation.Result(), Description.Result()});
        return Result;
    }

    // The entries of aspects 0, 1 and 2 merged in; over the bus in one window.
    void MergeAll(const std::vector<TEntries>& AEntries) const
    {
        if (FLocal || FBus.IsNil()) {
            for (size_t A = 0; A < AEntries.size(); ++A)
                Merge(int(A), AEntries[A]);
            return;
        }
        const kvn::bus::IKvnReferenceDesignationsProxy Target(FBus);
        std::vector<kvn::bus::TBusPending<void>> Pending;
        for (size_t A = 0; A < AEntries.size(); ++A)
            for (const auto& [Designation, Description] : AEntries[A])
                Pending.push_back(Target.Send_Merge(int(A), Designation, Description));
        // The merges return no value, but their answers are still collected so that they are
        // finished when this method returns.
        for (const auto& P : Pending)
            P.Result();
    }

    // Handles a single aspect; in process MergeAll comes here once per aspect.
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
    // FLocal is set in process and FBus over the bus; both are empty when the project has no
    // designation object.
    kvn::KvnPtr<kvn::IKvnReferenceDesignations> FLocal;
    kvn::bus::TKvnBusObject FBus;
};

// The fallback applies only to a call that was not handled. A handled call with an empty answer
// gives an empty string.
String FormatOf(const std::optional<QVariant>& AAnswer)
{
    return AAnswer ? AAnswer->toString() : QStringLiteral("FLN");
}

// The designation objects of those projects: over the bus the documents, their drawings and
// objects found in a few windows for all of them.
std::vector<TRefDesObject> RefDesObjects(TKvn& AKvn, const std::vector<int>& AHandles)
{
    // The result has one object per handle in the order of AHandles, and callers index it by
    // position. A project without a drawing still gets its place, with an object that does not
    // exist.
    std::vector<TRefDesObject> Result;
    const kvn::bus::IKvnApplicationProxy* App = AKvn.ApplicationBus();
    if (AKvn.InProcess() || !App) {
        for (int H : AHandles)
            Result.emplace_back(AKvn, H);
        return Result;
    }
    const std::vector<TBusProject> Projects = FindBusProjects(AKvn, AHandles);
    std::vector<std::pair<size_t, kvn::bus::TBusPending<kvn::bus::TKvnBusObject>>> ObjectsSent;
    // K keeps the project's position, since projects without a drawing send no call.
    for (size_t K = 0; K < Projects.size(); ++K)
        if (!Projects[K].Drawing.IsNil())
            ObjectsSent.emplace_back(
                K,
                kvn::bus::IKvnDrawingProxy(Projects[K].Drawing).Send_Get_ReferenceDesignations());
    std::vector<kvn::bus::TKvnBusObject> Objects(AHandles.size());
    for (const auto& [K, P] : ObjectsSent)
        Objects[K] = P.Result();
    for (const kvn::bus::TKvnBusObject& O : Objects)
        Result.emplace_back(O);
    return Result;
}

// Both display formats (none where the source did not answer) set on ADest.
void SetDisplayFormats(const std::vector<std::optional<QVariant>>& Formats,
                       const TRefDesObject& ADest)
{
    try {
        // Only formats the source answered are set. If it answered just the second, one call is
        // made; if neither, none is.
        std::vector<std::pair<const char*, QVariant>> Sets;
        if (Formats[0])
            Sets.emplace_back("SetDisplayFormat1", *Formats[0]);
        if (Formats[1])
            Sets.emplace_back("SetDisplayFormat2", *Formats[1]);
        // ByNames has already made both calls by now, so a refused first format does not keep the
        // second from being set. The exception only leads to the handler below.
        for (const std::optional<QVariant>& Done : ADest.ByNames(Sets))
            if (!Done)
                throw Exception(QStringLiteral("Not implementet"));
    } catch (const std::exception&) {
        // The generated project keeps its own formats.
    }
}

void CopyDisplayFormats(const TRefDesObject& ASource, const TRefDesObject& ADest)
{
    // This handler covers reading the source's formats; SetDisplayFormats deals with failures on
    // the destination itself.
    try {
        SetDisplayFormats(
            ASource.ByNames({{"GetDisplayFormat1", QVariant()}, {"GetDisplayFormat2", QVariant()}}),
            ADest);
    } catch (const std::exception&) {
        // As when the formats are not taken.
    }
}

void CopyDefinitions(const TRefDesObject& ASource, const TRefDesObject& ADest)
{
    // If either side has no designation object, nothing is copied and no error is raised.
    if (!ASource.Exists() || !ADest.Exists())
        return;
    ADest.MergeAll(ASource.AllEntries());
}

// The syntax and display formats into the process-wide values; the formats' answers.
std::vector<std::optional<QVariant>> ReadFormats(const TRefDesObject& ASource)
{
    // The order of these calls fixes the indexes used below: 0 is the syntax, 1 and 2 are the
    // display formats.
    const std::vector<std::optional<QVariant>> Answers =
        ASource.ByNames({{"GetSyntaxString", QVariant()},
                         {"GetDisplayFormat1", QVariant()},
                         {"GetDisplayFormat2", QVariant()}});
    // Without an answer the syntax is reset, as the process-wide value could otherwise still be
    // that of a project read earlier.
    if (Answers[0])
        RefDesSyntax().ParseSyntax(Answers[0]->toString());
    else
        RefDesSyntax().SetDefault();
    RefDesDisplayFormat1() = FormatOf(Answers[1]);
    RefDesDisplayFormat2() = FormatOf(Answers[2]);
    // The raw answers are returned, not the process-wide strings, so the fallback of FormatOf is
    // never written to a destination. The syntax is dropped, leaving the formats at 0 and 1 as
    // SetDisplayFormats expects.
    return {Answers[1], Answers[2]};
}

} // namespace

// The formats are those found by ReadSource, while the entries are fetched through Source only
// when CopyTo runs.
struct TRunRefDes::TState {
    TRefDesObject Source;
    std::vector<std::optional<QVariant>> Formats;
};

// Constructor and destructor are defined here because TState must be a complete type where its
// owning pointer is destroyed.
TRunRefDes::TRunRefDes() = default;
TRunRefDes::~TRunRefDes() = default;

// After this CopyTo throws until ReadSource has run again.
void TRunRefDes::Clear()
{
    F.reset();
}

void TRunRefDes::ReadSource(TKvn& AKvn, int ASource, const kvn::bus::TKvnBusObject& ADrawing)
{
    // Dropped before reading, so that a failed read leaves no state and CopyTo cannot use the
    // settings of an earlier source.
    F.reset();
    TRefDesObject Source(AKvn, ASource, ADrawing);
    std::vector<std::optional<QVariant>> Formats = ReadFormats(Source);
    // The state is stored last, once the formats have been read through Source, which is moved
    // from here.
    F = std::make_unique<TState>(TState{std::move(Source), std::move(Formats)});
}

void TRunRefDes::CopyTo(TKvn& AKvn, int ADest, const kvn::bus::TKvnBusObject& ADrawing)
{
    if (!F)
        throw Exception(QStringLiteral("The source's designation settings were not read"));
    const TRefDesObject Dest(AKvn, ADest, ADrawing);
    // A destination that refuses the formats still gets the entries, since SetDisplayFormats does
    // not let the failure out.
    SetDisplayFormats(F->Formats, Dest);
    CopyDefinitions(F->Source, Dest);
}

// Used for its effect on the process-wide syntax and formats; the returned answers are not needed.
void ReadRefDesFormats(TKvn& AKvn, int AProjectHandle)
{
    ReadFormats(RefDesObjects(AKvn, {AProjectHandle})[0]);
}

void CopyRefDesDisplayFormats(TKvn& AKvn, int ASource, int ADest)
{
    // The handler also covers finding the two projects, so this function reports no such failure
    // to its caller.
    try {
        const std::vector<TRefDesObject> Objects = RefDesObjects(AKvn, {ASource, ADest});
        CopyDisplayFormats(Objects[0], Objects[1]);
    } catch (const std::exception&) {
        // As when a format is not taken.
    }
}

// Unlike the display formats, a failure here reaches the caller.
void CopyRefDesDefinitions(TKvn& AKvn, int ASource, int ADest)
{
    const std::vector<TRefDesObject> Objects = RefDesObjects(AKvn, {ASource, ADest});
    CopyDefinitions(Objects[0], Objects[1]);
}

void CopyRefDesSettings(TKvn& AKvn, int ASource, int ADest)
{
    // Both copies share one lookup of the two objects. It stands outside any handler, so a failed
    // lookup reaches the caller, unlike in CopyRefDesDisplayFormats.
    const std::vector<TRefDesObject> Objects = RefDesObjects(AKvn, {ASource, ADest});
    CopyDisplayFormats(Objects[0], Objects[1]);
    CopyDefinitions(Objects[0], Objects[1]);
}

} // namespace plan
