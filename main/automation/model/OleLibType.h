#pragma once
// Library types as automation objects and a project's library type list. A type in no list
// (made by a client, by the application or lazily by its wrapper) is held by its wrappers and
// freed with the last of them unless a project took it over.

#include "automation/model/OleFigure.h"
#include "libraries/automation/abi/OleLibTypeServer.h"

#include <memory>

class TDrawing;
class TGdrLibType;
class TLibTypes;

namespace kvn {

class TKvnLibType final
    : public TWithPart<TKvnFigureT<srv::IKvnLibType2, srv::IKvnLibtype3>, srv::IKvnLibType> {
public:
    TKvnLibType(TGdrLibType* ALibType, TDocWindow* ADocument, TDrawing* ADrawing,
                KvnPtr<IKvnApplication> AApplication);
    ~TKvnLibType() override;
    // A new wrapper (nil gives one that makes its own empty type on first use).
    static KvnPtr<kvn::IKvnLibType> GetOleWrapper(TGdrLibType* ALibType, TDocWindow* ADocument,
                                                  TDrawing* ADrawing);
    // An empty type named AName stamped with the current date and time, in no list.
    static TGdrLibType* CreateNewKvnObject(const String& AName);
    // The wrapper behind a client's library type; the invalid-cast error for another object.
    static TKvnLibType& FromIntf(IUnknownK* ALibType);

    String ClassName() const override { return QStringLiteral("TKvnLibType"); }
    // "This libtype is deleted" once given up; a wrapper made without a type makes "LIBTYPE".
    TGdrLibType& CheckInit();
    // The type stays with whoever holds it now: every guarded member fails from here on.
    void GiveUp();

    std::uint32_t Handle() const override;
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;
    QVariant S_ReservedQuery(std::int32_t) override
    {
        NotImplemented();
        return {};
    }
    void S_SaveToFile(const QString& FileName, std::int32_t Flags) override;

    KvnPtr<kvn::IKvnLines> S_Get_Lines() override;
    KvnPtr<kvn::IKvnTexts> S_Get_Texts() override;

protected:
    TFigurObject* ModelFigure() const override;
    srv::IKvnLibType* Part() const override;

private:
    class TPart;
    friend class TPart;
    void Hold(TGdrLibType* AType);
    std::unique_ptr<TPart> FPart;
    bool FIsDeleted = false;
    bool FMakesOwn = false;  // made without a type: makes "LIBTYPE" on first use
    std::uint32_t FHeld = 0; // the unlisted type this wrapper holds (a hold on it)
};

class TKvnLibTypes final
    : public TWithPart<TKvnCollection<srv::IKvnLibtypes2, srv::IKvnEventSource>,
                       srv::IKvnLibTypes> {
public:
    // The list of ADrawing; nil gives a collection without list.
    TKvnLibTypes(TDrawing* ADrawing, TDocWindow* ADocument, KvnPtr<IKvnApplication> AApplication);
    ~TKvnLibTypes() override;
    static KvnPtr<kvn::IKvnLibTypes> GetOleWrapper(TDrawing* ADrawing, TDocWindow* ADocument);

    String ClassName() const override { return QStringLiteral("TKvnLibTypes"); }
    // The list; "Corresponding Kvn object is NIL" without one.
    TLibTypes& List() const;
    // The drawing's handle: the list itself has no id of its own.
    std::uint32_t Handle() const override;
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;
    KvnPtr<kvn::IKvnLibType> S_LoadAnsi(const QString& FileName, std::int32_t CodePage) override;
    // The list events' connection point: a sink is kept, no event is raised.
    std::uint32_t S_Advise(const KvnPtr<IDispatchK>& Sink) override
    {
        return FEvents.Advise(Sink, this);
    }
    void S_Unadvise(std::uint32_t Cookie) override { FEvents.Unadvise(Cookie, this); }

    KvnPtr<kvn::IKvnLibType> Item(std::int32_t AIndex);
    std::int32_t Count() const;
    KvnPtr<kvn::IKvnLibType> Add(const QString& AName);
    KvnPtr<kvn::IKvnLibType> Find(const QString& AName, std::int32_t ATime);
    // The symbol file read into the project with the code page (-1: the current one); nil when
    // it cannot be read as one.
    KvnPtr<kvn::IKvnLibType> Load(const QString& AFileName, std::int32_t ACodePage);
    KvnPtr<kvn::IKvnLibType> AddClone(const KvnPtr<IUnknownK>& ASource, const QString& AName);

protected:
    std::int32_t CollectionCount() override { return Count(); }
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(Item(AIndex));
    }
    srv::IKvnLibTypes* Part() const override;

private:
    class TPart;
    KvnPtr<kvn::IKvnLibType> Wrap(TGdrLibType* AType);
    std::unique_ptr<TPart> FPart;
    TSingleSink FEvents;
};

// The wrapper factories of library types ("TKvnLibType", object a TGdrLibType), stand-alone ones
// ("TKvnNewLibType", no object) and the list of a drawing ("TKvnLibTypes", object a TDrawing).
void RegisterLibTypeWrappers();

} // namespace kvn
