#include "files/OleLinks.h"

#include <QDebug>

namespace {

TOleUserInterface& Callbacks()
{
    static TOleUserInterface callbacks;
    return callbacks;
}

} // namespace

void TListOfLinkedObjects::SetLinkedObject(int AIndex, std::unique_ptr<TLinkedObject> AObject)
{
    FItems.at(AIndex) = std::move(AObject);
}

void TListOfLinkedObjects::Add(std::unique_ptr<TLinkedObject> AObject)
{
    FItems.push_back(std::move(AObject));
}

void TListOfLinkedObjects::EditLinks(const String& ACaption)
{
    TOleUILinksInfo info(*this);
    if (const auto& edit = OleUserInterface().EditLinks)
        edit(info, ACaption.isEmpty() ? QStringLiteral("Links") : ACaption);
}

quint32 TOleUILinksInfo::GetNextLink(quint32 ALink) const
{
    if (ALink == 0)
        return FListOfLinkedObjects.Count() > 0 ? 1 : 0;
    return ALink < quint32(FListOfLinkedObjects.Count()) ? ALink + 1 : 0;
}

TLinkedObject* TOleUILinksInfo::Link(quint32 ALink) const
{
    const quint32 index = ALink == 0 ? 0 : ALink - 1;
    if (index >= quint32(FListOfLinkedObjects.Count()))
        return nullptr;
    return FListOfLinkedObjects.GetLinkedObject(int(index));
}

HRESULT TOleUILinksInfo::SetLinkUpdateOptions(quint32 ALink, quint32 AOptions)
{
    TLinkedObject* link = Link(ALink);
    return link ? link->SetLinkUpdateOptions(AOptions) : E_FAIL;
}

HRESULT TOleUILinksInfo::GetLinkUpdateOptions(quint32 ALink, quint32& AOptions)
{
    TLinkedObject* link = Link(ALink);
    return link ? link->GetLinkUpdateOptions(AOptions) : E_FAIL;
}

HRESULT TOleUILinksInfo::SetLinkSource(quint32 ALink, const String& ADisplayName, int ALenFileName,
                                       int& ACharsEaten, bool AValidateSource)
{
    TLinkedObject* link = Link(ALink);
    return link ? link->SetLinkSource(ADisplayName, ALenFileName, ACharsEaten, AValidateSource)
                : E_FAIL;
}

HRESULT TOleUILinksInfo::GetLinkSource(quint32 ALink, TLinkSource& ASource)
{
    TLinkedObject* link = Link(ALink);
    return link ? link->GetLinkSource(ASource) : E_FAIL;
}

HRESULT TOleUILinksInfo::OpenLinkSource(quint32 ALink)
{
    TLinkedObject* link = Link(ALink);
    return link ? link->OpenLinkSource() : E_FAIL;
}

HRESULT TOleUILinksInfo::UpdateLink(quint32 ALink, bool AErrorMessage, bool AErrorAction)
{
    TLinkedObject* link = Link(ALink);
    return link ? link->UpdateLink(AErrorMessage, AErrorAction) : E_FAIL;
}

HRESULT TOleUILinksInfo::CancelLink(quint32 ALink)
{
    TLinkedObject* link = Link(ALink);
    return link ? link->CancelLink() : E_FAIL;
}

HRESULT TOleUILinksInfo::GetLastUpdate(quint32 ALink, QDateTime& ALastUpdate)
{
    TLinkedObject* link = Link(ALink);
    return link ? link->GetLastUpdate(ALastUpdate) : E_FAIL;
}

const TOleUserInterface& OleUserInterface()
{
    return Callbacks();
}

void SetOleUserInterface(const TOleUserInterface& AInterface)
{
    Callbacks() = AInterface;
}

bool HasOleMessageCallbacks()
{
    const TOleUserInterface& c = Callbacks();
    return c.ErrorBox && c.Question && c.OpenDocument;
}

bool HasOleDialogCallbacks()
{
    const TOleUserInterface& c = Callbacks();
    return c.EditLinks && c.Repaint && c.InsertObject && c.PasteSpecial && c.ObjectProperties;
}

void ShowOleError(const String& AText)
{
    if (const auto& show = OleUserInterface().ErrorBox)
        show(AText);
    else
        qWarning().noquote() << AText;
}

bool AskOleQuestion(const String& ACaption, const String& AText)
{
    if (const auto& ask = OleUserInterface().Question)
        return ask(ACaption, AText);
    qWarning().noquote() << ACaption << AText;
    return false;
}
