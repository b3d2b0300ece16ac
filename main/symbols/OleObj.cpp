/*
 * Keeps an OLE object as the raw bytes of its compound file and serves drawing, saving, copying,
 * the clipboard and link questions from them, without an OLE server. TOleContainer parses the
 * bytes on first demand and caches the result under one mutex; Info() lets a parse error through,
 * while the getters built on it turn the error into an empty value. When the storage changes,
 * TOleObj replaces the whole container, so cached data cannot outlive the bytes it came from. For
 * that reason TKvnLinkedOleObject fetches the container anew in each call that needs it.
 */
#include "symbols/OleObj.h"

#include "files/LockedFile.h"
#include "files/OleDataObjects.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "model/DrawControl.h"
#include "symbols/DynBitPicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

namespace {

const QByteArray BdocSignature("BDOC");
// Four bytes of signature, four of draw aspect and four of storage size, both numbers
// little-endian.
constexpr int BdocHeaderSize = 12;

// Cuts a link's display name down to its file. "a.xls!Sheet1" gives "a.xls" with length 5, and
// also with length 0, where only the cut at the first "!" applies.
String FilePart(const String& ADisplayName, int AFileNameLength)
{
    const String file = AFileNameLength > 0 ? ADisplayName.left(AFileNameLength) : ADisplayName;
    const qsizetype bang = file.indexOf(u'!');
    return bang < 0 ? file : file.left(bang);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TOleContainer

TOleContainer::TOleContainer(QByteArray AStorage, quint32 ADrawAspect)
    : FStorage(std::move(AStorage)), FDrawAspect(ADrawAspect)
{}

const TOleStorageInfo& TOleContainer::Info() const
{
    // The mutex is recursive because Presentation() calls in here with the lock already held. When
    // parsing raises, FInfo stays unset, so the next call parses again and raises again.
    const std::lock_guard Lock(FLazy);
    if (!FInfo)
        FInfo = ReadOleStorage(FStorage, QStringLiteral("The OLE object's storage"));
    return *FInfo;
}

const TGraphic& TOleContainer::Presentation() const
{
    const std::lock_guard Lock(FLazy);
    if (!FPresentation) {
        // Stored before the attempt, so a missing or unreadable presentation is remembered as an
        // empty picture and not decoded again at each repaint.
        FPresentation = TGraphic();
        try {
            if (const TOlePresentation* presentation = Info().PresentationFor(FDrawAspect))
                FPresentation = TGraphic::FromBytes(presentation->PictureBytes());
        } catch (const Exception&) {
        }
    }
    return *FPresentation;
}

QSize TOleContainer::ExtentHimetric() const
{
    try {
        if (const TOlePresentation* presentation = Info().PresentationFor(FDrawAspect))
            return QSize(int(presentation->Width), int(presentation->Height));
    } catch (const Exception&) {
    }
    return {0, 0};
}

// Empty both for a damaged storage and for one without CompObj data; callers cannot tell the two
// apart here.
String TOleContainer::OLEClassType() const
{
    try {
        return Info().CompObj ? Info().CompObj->UserType : String();
    } catch (const Exception&) {
        return {};
    }
}

String TOleContainer::ProgID() const
{
    try {
        return Info().CompObj ? Info().CompObj->ProgID : String();
    } catch (const Exception&) {
        return {};
    }
}

String TOleContainer::OLEClassApplication() const
{
    // The application part of the ProgID ("Word" of "Word.Document.8").
    const String progID = ProgID();
    // A ProgID without a dot comes back whole, an empty one stays empty.
    return progID.section(u'.', 0, 0);
}

// True also promises that the storage parsed and that Info().Link is set; the link methods below
// dereference it on that strength. A damaged storage counts as not linked.
bool TOleContainer::Linked() const
{
    try {
        return Info().Link && Info().Link->Linked;
    } catch (const Exception&) {
        return false;
    }
}

String TOleContainer::SourceDoc() const
{
    // Needs no try block: Info() is reached only after Linked() has parsed the storage
    // successfully.
    return Linked() ? Info().Link->SourceDisplayName : String();
}

// ---------------------------------------------------------------------------------------------
// TOleObj

TOleObj::TOleObj(const T3DLongPoint& APos) : TExtObj(APos, eo_OleObject)
{
    FObj = std::make_unique<TOleContainer>();
    ExtObjManager()->Add(this);
}

// A new container starts with empty caches and with NewInserted() false. Pointers and references
// into the old container, such as Info() or Presentation(), are dead after this call.
void TOleObj::SetStorage(QByteArray AStorage, quint32 ADrawAspect)
{
    FObj = std::make_unique<TOleContainer>(std::move(AStorage), ADrawAspect);
    ExtObjManager()->Add(this);
}

TOleObj* TOleObj::Copy() const
{
    auto* copy = new TOleObj(Position());
    copy->CopyExtObjFields(*this);
    // Set after CopyExtObjFields, so the copy does not end up with the original's number.
    copy->FObjectID = -1;
    // The copy gets a container of its own and parses the storage itself when first asked.
    if (OleContainer())
        copy->SetStorage(OleContainer()->Storage(), OleContainer()->DrawAspect());
    return copy;
}

void TOleObj::Draw(TDrawControl* ADCt)
{
    const TOleContainer* container = OleContainer();
    // The cheap tests come first; Presentation() may have to parse the storage and decode the
    // picture. If any test or the drawing itself fails, the base class draws instead.
    if (!ValidPicture() || !container || container->Empty() || container->Presentation().Empty() ||
        !DrawObjectGraphic(ADCt, ScreenRect(ADCt, -1), container->Presentation())) {
        TExtObj::Draw(ADCt);
        return;
    }
    DrawMarkerCross(ADCt);
}

void TOleObj::SetInitSize(TDrawControl* ADCt, Integer MaxWidth, Integer MaxHeight)
{
    // 1/100 mm to whole millimetres, in 1/1000 mm, 64-bit on the way.
    const QSize extent = OleContainer() ? OleContainer()->ExtentHimetric() : QSize(0, 0);
    // An extent of 2540 becomes 25400, is cut to 25 and ends as 25000. The order of the integer
    // operations does the cutting, so they must not be merged into a single factor.
    FWidth = Integer(qint64(extent.width()) * 10 / 1000 * 1000);
    FHeight = Integer(qint64(extent.height()) * 10 / 1000 * 1000);
    TExtObj::SetInitSize(ADCt, MaxWidth, MaxHeight);
}

void TOleObj::SaveToStream(TStream* AStream)
{
    const TOleContainer* container = OleContainer();
    if (!container || container->Empty())
        return;
    QByteArray header = BdocSignature;
    // Makes room for the two numbers written at offsets 4 and 8; the signature fills the first
    // four bytes.
    header.resize(BdocHeaderSize);
    qToLittleEndian<quint32>(container->DrawAspect(), header.data() + 4);
    qToLittleEndian<quint32>(quint32(container->Storage().size()), header.data() + 8);
    WriteStreamBytes(AStream, header.constData(), header.size());
    WriteStreamBytes(AStream, container->Storage().constData(), container->Storage().size());
}

void TOleObj::LoadFromStream(TStream* AStream)
{
    // The content is taken to reach to the end of the stream, so the caller must hand over a
    // stream that ends with this object.
    const Int64 left = AStream->Size() - AStream->Position();
    // An empty container writes nothing and reads back empty.
    if (left == 0) {
        FObj = std::make_unique<TOleContainer>();
        SetValidPicture(false);
        return;
    }
    if (left < BdocHeaderSize)
        throw EReadError(QStringLiteral("The OLE object's content is too short"));
    const QByteArray header = ReadStreamBytes(AStream, BdocHeaderSize);
    if (!header.startsWith(BdocSignature))
        throw EReadError(QStringLiteral("The OLE object's content does not begin with \"BDOC\""));
    const quint32 aspect = qFromLittleEndian<quint32>(header.constData() + 4);
    const quint32 size = qFromLittleEndian<quint32>(header.constData() + 8);
    // Checked before reading, so a wrong size field cannot ask for more than is there: with 100
    // bytes left the storage may have at most 88. The 64-bit comparison keeps a large unsigned
    // size from turning negative.
    if (Int64(size) > left - BdocHeaderSize)
        throw EReadError(QStringLiteral("The OLE object's storage is cut short"));
    QByteArray storage = ReadStreamBytes(AStream, size);
    if (!IsCompoundBytes(storage))
        throw EReadError(QStringLiteral("The OLE object's storage is no compound file"));
    // Reached only when each check has passed; until then the object keeps its former container.
    SetStorage(std::move(storage), aspect);
    SetValidPicture(true);
}

void TOleObj::CopyToClipboard()
{
    const TOleContainer* container = OleContainer();
    if (!container || container->Empty())
        return;
    auto mime = std::make_unique<QMimeData>();
    TMemoryStream stream;
    SaveToStream(&stream);
    // A deep copy, since the memory stream goes away at the end of this method.
    mime->setData(QLatin1String(OleObjectMimeType),
                  QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.Size())));
    // The PNG is an extra for other programs. If making it raises, the object still reaches the
    // clipboard in its own form.
    try {
        if (!container->Presentation().Empty())
            mime->setData(QStringLiteral("image/png"),
                          TGraphic::FromImage(container->Presentation().Image()).Bytes());
    } catch (const Exception&) {
    }
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

// An embedded, empty or damaged object yields null and so gets no entry in the links list.
std::unique_ptr<TLinkedObject> TOleObj::CreateLinkEntry()
{
    if (!OleContainer() || !OleContainer()->Linked())
        return nullptr;
    return std::make_unique<TKvnLinkedOleObject>(this);
}

QStringList TOleObj::GetInfo() const
{
    const TOleContainer* container = OleContainer();
    if (!container || container->Empty())
        return {QStringLiteral("No OLE object")};
    QStringList lines;
    lines << QStringLiteral("Ole server application: ") + container->OLEClassApplication();
    lines << QStringLiteral("Class type: ") + container->OLEClassType();
    lines << QStringLiteral("Class name: ") + container->ProgID();
    if (container->Linked())
        lines << QStringLiteral("Linked/embedded: linked to `") + container->SourceDoc() +
                     QStringLiteral("\u00B4");
    else
        lines << QStringLiteral("Linked/embedded: embedded");
    if (container->NewInserted())
        lines << QStringLiteral("The embedding was created from scratch");
    else if (!container->Linked())
        lines << QStringLiteral(
            "The embedding is a copy of existing data from a file or clipboard");
    // An extent of 2540 by 5080 units gives 96 by 192 pixels; the rest of the division is dropped.
    // Height is listed before width.
    const QSize extent = container->ExtentHimetric();
    // Pixels at 96 per inch, as the object is shown.
    lines << QStringLiteral("Height/Width: %1,%2")
                 .arg(qint64(extent.height()) * 96 / 2540)
                 .arg(qint64(extent.width()) * 96 / 2540);
    return lines;
}

// Falls back to 16 zero bytes for an empty or damaged object, so the caller gets an identifier in
// either case.
QByteArray TOleObj::OleClassID() const
{
    try {
        return OleContainer() && !OleContainer()->Empty() ? OleContainer()->Info().Root.ClassID
                                                          : QByteArray(16, '\0');
    } catch (const Exception&) {
        return QByteArray(16, '\0');
    }
}

QByteArray TOleObj::OleStorage() const
{
    return OleContainer() ? OleContainer()->Storage() : QByteArray();
}

String TOleObj::OleFullUserType() const
{
    return OleContainer() ? OleContainer()->OLEClassType() : String();
}

bool TOleObj::OleLinked() const
{
    return OleContainer() && OleContainer()->Linked();
}

String TOleObj::OleLinkSourceName() const
{
    return OleContainer() ? OleContainer()->SourceDoc() : String();
}

// ---------------------------------------------------------------------------------------------
// TKvnLinkedOleObject

HRESULT TKvnLinkedOleObject::SetLinkUpdateOptions(quint32)
{
    // The storage stays as it was read: its options cannot change here.
    return E_FAIL;
}

HRESULT TKvnLinkedOleObject::GetLinkUpdateOptions(quint32& AOptions)
{
    const TOleContainer* container = FOleObj->OleContainer();
    if (!container || !container->Linked())
        return E_FAIL;
    AOptions = container->Info().Link->UpdateOption;
    return S_OK;
}

// Fails whatever the arguments are; AValidateSource only chooses which message the user sees.
// ACharsEaten is left as it was.
HRESULT TKvnLinkedOleObject::SetLinkSource(const String&, int, int&, bool AValidateSource)
{
    if (!AValidateSource) {
        ShowOleError(QStringLiteral("Cannot link to an invalid source."));
        return E_FAIL;
    }
    ShowOleError(GetLanguageText(2676));
    return E_FAIL;
}

HRESULT TKvnLinkedOleObject::GetLinkSource(TLinkSource& ASource)
{
    const TOleContainer* container = FOleObj->OleContainer();
    if (!container || !container->Linked())
        return E_FAIL;
    const TOleLinkInfo& link = *container->Info().Link;
    ASource.DisplayName = link.SourceDisplayName;
    ASource.FileNameLength = link.FileNameLength;
    // The storage supplies a single type name, so the full and the short form are the same.
    ASource.FullLinkType = container->OLEClassType();
    ASource.ShortLinkType = container->OLEClassType();
    return S_OK;
}

HRESULT TKvnLinkedOleObject::OpenLinkSource()
{
    const TOleContainer* container = FOleObj->OleContainer();
    const auto& open = OleUserInterface().OpenDocument;
    // The callback is optional; without one the link cannot be opened and the call fails quietly.
    if (!container || !container->Linked() || !open)
        return E_FAIL;
    const TOleLinkInfo& link = *container->Info().Link;
    return open(ResolveFileName(FilePart(link.SourceDisplayName, link.FileNameLength))) ? S_OK
                                                                                        : E_FAIL;
}

HRESULT TKvnLinkedOleObject::UpdateLink(bool AErrorMessage, bool)
{
    const TOleContainer* container = FOleObj->OleContainer();
    if (!container || !container->Linked())
        return E_FAIL;
    const TOleLinkInfo& link = *container->Info().Link;
    const String file = FilePart(link.SourceDisplayName, link.FileNameLength);
    String found;
    // Stands when the file is not found, in which case no retry is offered.
    HRESULT result = MK_E_CANTOPENFILE;
    if (FindFileNoCase(file, found)) {
        // A source another program holds: ask whether to try again; "no" leaves the object as
        // it was. A free source cannot be bound to either: no server runs here.
        result = UpdateObjectWithRetry(
            [&] {
                // Evaluated afresh at each attempt, so a file closed in the meantime moves the
                // result from "retry later" to "cannot bind".
                return IsFileLocked(found) ? RPC_E_SERVERCALL_RETRYLATER : OLE_E_CANT_BINDTOSOURCE;
            },
            link.SourceDisplayName, false);
        if (result == S_OK)
            return S_OK;
    }
    // The precise result goes only into the message; the caller gets plain E_FAIL.
    if (AErrorMessage)
        ShowOleError(
            OleLinkErrorText(result, QStringLiteral("UpdateLink"), link.SourceDisplayName));
    return E_FAIL;
}

HRESULT TKvnLinkedOleObject::CancelLink()
{
    ShowOleError(QStringLiteral("Break link operation is not supported."));
    return E_NOTIMPL;
}

HRESULT TKvnLinkedOleObject::GetLastUpdate(QDateTime&)
{
    return S_OK;
}
