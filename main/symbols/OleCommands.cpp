/*
 * Offers menu, opening, inserting, pasting and properties for embedded objects, with the dialogs
 * and the opening of documents left to the hooks of OleUserInterface. A verb does not start the
 * object's own server: DoOleVerb has ExtractOleContent turn the storage into a plain file, writes
 * that to a temporary folder and hands its name to the OpenDocument hook. Inserting and pasting
 * build a new object, size it and give it to the caller, who then owns it. A hook that is not set
 * makes its command return false or nil.
 */
#include "symbols/OleCommands.h"

#include "files/LockedFile.h"
#include "foundation/Language.h"
#include "symbols/DynBitPicture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <memory>

namespace {

// Two entries for own objects and four picture kinds make six at most, so the present tables stay
// below this limit.
constexpr int MaxPasteEntries = 9;

// Entry is both the text shown in the paste dialog and the key by which PasteSpecial finds the
// Mime type again.
struct TPictureFormat {
    const char* Mime;
    const char* Entry;
};
const TPictureFormat PictureFormats[] = {
    {"image/x-emf", "Enhanced metafile"},
    {"image/x-wmf", "Metafile"},
    {"image/bmp", "Device Independent Bitmap"},
    {"image/png", "Bitmap"},
};

// The application part of the ProgID and the file kind of each content form.
struct TOfficeKind {
    const char* Application;
    const char* OldExtension;
    const char* NewExtension;
};
const TOfficeKind OfficeKinds[] = {
    {"Word", ".doc", ".docx"},
    {"Excel", ".xls", ".xlsx"},
    {"PowerPoint", ".ppt", ".pptx"},
};

// The dot belongs to the comparison: "Word.Document.8" is a Word object, "WordPad.Document.1" is
// not.
const TOfficeKind* OfficeKindOf(const String& AProgID)
{
    for (const TOfficeKind& kind : OfficeKinds)
        if (AProgID.startsWith(QLatin1String(kind.Application) + u'.', Qt::CaseInsensitive))
            return &kind;
    return nullptr;
}

// The last part of a stored path, without anything that could leave a folder.
String SafeFileName(const String& APath, const String& AFallback)
{
    // Cuts at both kinds of slash and at the colon, whatever the platform: "C:\docs\a.txt" and
    // "C:a.txt" both give "a.txt". A path ending in a separator leaves nothing and takes the
    // fallback.
    String name = APath.section(u'/', -1).section(u'\\', -1).section(u':', -1).trimmed();
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = AFallback;
    return name;
}

// One private folder for the process, removed when it ends.
QTemporaryDir& ContentFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mrlcad-objects-XXXXXX"));
    return folder;
}

} // namespace

// The position in this list is the verb number that OleObjectMenu puts into its item names and
// DoOleVerb checks. The list is never empty.
QStringList OleVerbs(const TOleContainer& AContainer)
{
    const String progID = AContainer.ProgID();
    if (progID.compare(QStringLiteral("Package"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Activate Contents"), QStringLiteral("Edit Package")};
    if (OfficeKindOf(progID))
        return {QStringLiteral("Edit"), QStringLiteral("Open"), QStringLiteral("View")};
    return {QStringLiteral("Open")};
}

// Without a container or with an empty one the menu is empty and ACaption stays untouched. A Word
// object gives PopupSub0 to PopupSub2, a separator and the properties item.
std::vector<TOleMenuItem> OleObjectMenu(const TOleObj& AObject, const String& ACaptionTail,
                                        const String& APropertiesCaption, String& ACaption)
{
    const TOleContainer* container = AObject.OleContainer();
    if (!container || container->Empty())
        return {};
    ACaption = container->OLEClassType() + u' ' + ACaptionTail;
    std::vector<TOleMenuItem> items;
    const QStringList verbs = OleVerbs(*container);
    for (int i = 0; i < verbs.size(); ++i)
        items.push_back({QStringLiteral("PopupSub%1").arg(i), verbs[i]});
    items.push_back({String(), QStringLiteral("-")});
    items.push_back({QStringLiteral("PropertiesObject"), APropertiesCaption});
    return items;
}

std::optional<TOleContent> ExtractOleContent(const TOleContainer& AContainer)
{
    if (AContainer.Empty())
        return std::nullopt;
    try {
        const TOleStorageInfo& info = AContainer.Info();
        const String progID = AContainer.ProgID();
        if (progID.compare(QStringLiteral("Package"), Qt::CaseInsensitive) == 0) {
            // The stream's name really begins with the character of code 1; without it the stream
            // is not found.
            const TCompoundElement* native = info.Root.Find(QStringLiteral("\x01"
                                                                           "Ole10Native"));
            if (!native)
                return std::nullopt;
            const auto package = ParseOle10Native(native->Data);
            if (!package)
                return std::nullopt;
            return TOleContent{
                SafeFileName(package->FileName.isEmpty() ? package->Label : package->FileName,
                             QStringLiteral("package.bin")),
                package->Data};
        }
        if (const TOfficeKind* kind = OfficeKindOf(progID)) {
            // Newer documents keep their file in "Package"; older ones are the storage itself.
            if (const TCompoundElement* package = info.Root.Find(QStringLiteral("Package")))
                return TOleContent{QStringLiteral("object") + QLatin1String(kind->NewExtension),
                                   package->Data};
            // No "Package" element here, so the whole storage is written out as the document file,
            // for example "object.doc".
            return TOleContent{QStringLiteral("object") + QLatin1String(kind->OldExtension),
                               AContainer.Storage()};
        }
        if (progID.startsWith(QStringLiteral("AcroExch.Document"), Qt::CaseInsensitive))
            if (const TCompoundElement* contents = info.Root.Find(QStringLiteral("CONTENTS")))
                return TOleContent{QStringLiteral("object.pdf"), contents->Data};
    } catch (const Exception&) {
    }
    // Reached for a ProgID without a known form, for an Acrobat document without "CONTENTS" and
    // after an exception while reading, so callers have just one failure to handle.
    return std::nullopt;
}

// AVerb is only checked against the verb list: each valid number opens the same extracted copy.
// False also covers the user's refusal, which shows no error.
bool DoOleVerb(const TOleObj& AObject, int AVerb)
{
    const TOleContainer* container = AObject.OleContainer();
    if (!container || AVerb < 0 || AVerb >= OleVerbs(*container).size())
        return false;
    const std::optional<TOleContent> content = ExtractOleContent(*container);
    if (!content) {
        ShowOleError(QStringLiteral("The content of this %1 object cannot be opened here.")
                         .arg(container->OLEClassType()));
        return false;
    }
    if (!AskOleQuestion(container->OLEClassType(),
                        QStringLiteral("The object is opened as a copy: changes made there do not "
                                       "come back into the drawing.&&Open it?")))
        return false;
    QTemporaryDir& folder = ContentFolder();
    if (!folder.isValid()) {
        ShowOleError(QStringLiteral("No temporary folder for the object's content"));
        return false;
    }
    // A folder of its own per opening, so equal names do not overwrite an open file.
    const String dir =
        QDir(folder.path()).filePath(QString::number(QDateTime::currentMSecsSinceEpoch()));
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(content->FileName));
    // NewOnly makes the open fail when the file exists, so two openings that fall into the same
    // millisecond and share a name end in the error below instead of overwriting. A short write
    // counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(content->Data) != content->Data.size()) {
        ShowOleError(
            QStringLiteral("Cannot write \"%1\". %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Closed before the hook runs, so that buffered bytes are on disk when another program reads
    // the file.
    file.close();
    const auto& open = OleUserInterface().OpenDocument;
    // The file is left in place, since the program that opened it may still be using it; it goes
    // with the process's folder.
    return open && open(file.fileName());
}

TDynBitPicture* InsertObjectFromFile(TDrawControl* ADCt, const T3DLongPoint& APos,
                                     Integer AMaxWidth, Integer AMaxHeight)
{
    // Holds the whole name of the last file inserted, not just its folder, and lasts until the
    // process ends. It is set only after success, so a cancelled or failed attempt keeps the
    // earlier proposal.
    static String defaultSearchPath;
    const auto& dialog = OleUserInterface().InsertObject;
    TInsertObjectChoice choice;
    choice.FileName = defaultSearchPath;
    if (!dialog || !dialog(choice))
        return nullptr;
    if (IsFileLocked(choice.FileName)) {
        // The language text marks its line breaks with "&&".
        ShowOleError(GetLanguageText(2674).replace(QStringLiteral("&&"), QStringLiteral("\n")));
        return nullptr;
    }
    // Only pictures can be inserted: no program here makes an object of another file.
    TGraphic graphic;
    try {
        graphic = TGraphic::FromFile(choice.FileName);
    } catch (const Exception& e) {
        ShowOleError(e.Message());
        return nullptr;
    }
    // A file can be read without an exception and still hold no picture, so the kind is tested
    // separately.
    if (graphic.Kind() == TPictureKind::None) {
        ShowOleError(QStringLiteral("\"%1\" is no picture file.").arg(choice.FileName));
        return nullptr;
    }
    auto* picture = new TDynBitPicture(APos, choice.FileName, {}, false, choice.Link);
    picture->SetGraphic(graphic);
    picture->SetValidPicture(true);
    picture->SetInitSize(ADCt, AMaxWidth, AMaxHeight);
    defaultSearchPath = choice.FileName;
    return picture;
}

QStringList PasteSpecialEntries(const QMimeData* AMime)
{
    QStringList entries;
    if (!AMime)
        return entries;
    if (AMime->hasFormat(QLatin1String(OleObjectMimeType)))
        entries << QLatin1String(EmbeddedObjectEntry) << QLatin1String(LinkSourceEntry);
    // Own objects come first, then pictures in the order the clipboard lists its formats, not in
    // table order: PNG before BMP gives "Bitmap", "Device Independent Bitmap".
    for (const String& format : AMime->formats())
        for (const TPictureFormat& picture : PictureFormats)
            if (format == QLatin1String(picture.Mime) &&
                !entries.contains(QLatin1String(picture.Entry)))
                entries << QLatin1String(picture.Entry);
    return entries.mid(0, MaxPasteEntries);
}

TExtObj* PasteSpecial(TDrawControl* ADCt, const T3DLongPoint& APos, Integer AMaxWidth,
                      Integer AMaxHeight)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    TPasteSpecialChoice choice;
    choice.Entries = PasteSpecialEntries(mime);
    const auto& dialog = OleUserInterface().PasteSpecial;
    // A clipboard without data gives no entries and returns here, so mime is not nil further down.
    // The selected index is checked because it comes from the dialog.
    if (choice.Entries.isEmpty() || !dialog || !dialog(choice) || choice.Selected < 0 ||
        choice.Selected >= choice.Entries.size())
        return nullptr;
    const String entry = choice.Entries[choice.Selected];
    std::unique_ptr<TExtObj> object;
    if (entry == QLatin1String(EmbeddedObjectEntry) || entry == QLatin1String(LinkSourceEntry)) {
        // Our own objects: the object as it was copied, its link (if any) included.
        auto ole = std::make_unique<TOleObj>(APos);
        TMemoryStream stream;
        const QByteArray bytes = mime->data(QLatin1String(OleObjectMimeType));
        WriteStreamBytes(&stream, bytes.constData(), bytes.size());
        // Writing leaves the position behind the last byte, while loading has to start at the
        // first.
        stream.SetPosition(0);
        try {
            ole->LoadFromStream(&stream);
        } catch (const Exception& e) {
            ShowOleError(e.Message());
            return nullptr;
        }
        object = std::move(ole);
    } else {
        for (const TPictureFormat& format : PictureFormats) {
            if (entry != QLatin1String(format.Entry))
                continue;
            auto picture = std::make_unique<TDynBitPicture>(APos, String(), String(), false, false);
            picture->SetGraphic(TGraphic::FromBytes(mime->data(QLatin1String(format.Mime))));
            // Unlike a failed load of an own object, picture data that cannot be read ends the
            // paste without a message.
            if (picture->Graphic().Kind() == TPictureKind::None)
                return nullptr;
            object = std::move(picture);
        }
    }
    if (!object)
        return nullptr;
    object->SetValidPicture(true);
    object->SetInitSize(ADCt, AMaxWidth, AMaxHeight);
    // Until this point the unique_ptr frees the object on every early return or exception; from
    // here the caller has to.
    return object.release();
}

// Returns the dialog's answer, or false when there is nothing to show or no dialog. LinkSource is
// filled only for a linked object, and info is not read back afterwards.
bool ShowPropertiesDialog(const TOleObj& AObject)
{
    const TOleContainer* container = AObject.OleContainer();
    const auto& dialog = OleUserInterface().ObjectProperties;
    if (!container || container->Empty() || !dialog)
        return false;
    TObjectPropertiesInfo info;
    info.Caption = QStringLiteral("%1 Properties").arg(AObject.OleFullUserType());
    info.InfoLines = AObject.GetInfo();
    info.Linked = container->Linked();
    if (info.Linked)
        info.LinkSource = container->SourceDoc();
    return dialog(info);
}
