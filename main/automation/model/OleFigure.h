#pragma once
// The wrapper of a figure (an object container: page, library type, selection area): the
// collections of its contents, its titles per language and the states of its objects. The
// collections come from the wrapper factories of their classes.

#include "automation/model/OleMisc.h"
#include "libraries/automation/abi/OleFigureServer.h"
#include "libraries/automation/abi/OleKvnAutoObjServer.h"
#include "model/FigurObject.h"

namespace kvn {

// A collection of a figure's contents, made by the factory of AClassName over AFigure.
KvnPtr<IUnknownK> FigureCollection(const String& AClassName, TFigurObject* AFigure,
                                   TKvnAutoObject& AOwner);
void SetFigureLanguageTitle(TFigurObject& AFigure, std::int32_t ALangCode, const QString& AValue);
// The states of the figure's objects: each absolute value once, ascending.
QVariant FigureStates(const TFigurObject& AFigure);

template <class... Interfaces>
class TKvnFigureT : public TKvnWrapper<Interfaces..., srv::IKvnFigure, srv::IKvnEventSource> {
    using Base = TKvnWrapper<Interfaces..., srv::IKvnFigure, srv::IKvnEventSource>;

public:
    using Base::Base;

    String ClassName() const override { return QStringLiteral("TKvnFigure"); }
    TFigurObject* FigureObjectRef() const { return ModelFigure(); }

    KvnPtr<kvn::IKvnLines> S_Get_Lines() override
    {
        return Collection<kvn::IKvnLines>("TKvnLines");
    }
    KvnPtr<kvn::IKvnLibTypeConnections> S_Get_Connections() override
    {
        return Collection<kvn::IKvnLibTypeConnections>("TKvnLibTypeConnections");
    }
    KvnPtr<kvn::IKvnArcs> S_Get_Arcs() override { return Collection<kvn::IKvnArcs>("TKvnArcs"); }
    KvnPtr<kvn::IKvnTexts> S_Get_Texts() override
    {
        return Collection<kvn::IKvnTexts>("TKvnTexts");
    }
    KvnPtr<kvn::IKvnDatafields> S_Get_Datafields() override
    {
        return Collection<kvn::IKvnDatafields>("TKvnDatafields");
    }
    QString S_Get_Title() override { return ModelFigure()->Title(); }
    void S_Set_Title(const QString& Value) override { ModelFigure()->SetTitle(Value); }
    QString S_Get_LanguageTitle(std::int32_t LangCode) override
    {
        return ModelFigure()->FindLanguageTitle(LangCode);
    }
    void S_Set_LanguageTitle(std::int32_t LangCode, const QString& Value) override
    {
        SetFigureLanguageTitle(*ModelFigure(), LangCode, Value);
    }
    QVariant S_Get_States() override { return FigureStates(*ModelFigure()); }
    KvnPtr<kvn::IKvnSymbolTexts> S_Get_SymbolTexts() override
    {
        return Collection<kvn::IKvnSymbolTexts>("TKvnSymbolTexts");
    }

    // The figure events' connection point: a sink is kept, no event is raised.
    std::uint32_t S_Advise(const KvnPtr<IDispatchK>& Sink) override
    {
        return FEvents.Advise(Sink, this);
    }
    void S_Unadvise(std::uint32_t Cookie) override { FEvents.Unadvise(Cookie, this); }

protected:
    // The figure; the area's own figure when the wrapper wraps one that is no model object.
    virtual TFigurObject* ModelFigure() const
    {
        TMainObject* Object = this->KvnObject();
        if (!Object)
            RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
        return As<TFigurObject>(Object);
    }
    template <class I> KvnPtr<I> Collection(const char* AClassName)
    {
        return FigureCollection(QString::fromLatin1(AClassName), ModelFigure(), *this)
            .template Query<I>();
    }

private:
    TSingleSink FEvents;
};

} // namespace kvn
