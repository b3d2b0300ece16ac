/*
 * Writes translation documents and dictionaries as XML, reads them again, and imports texts from
 * old dictionaries and spreadsheets. In the file a text stands under Texts with a number; a
 * project text also has a leaf of that number under ProjectStructure, whose ancestors tell where
 * it sits in the project. Saving sets the header, adds the texts and replaces the target by way of
 * a temporary file. Loading builds the element tree first and then makes each text, looking up its
 * origin by number. ReadBack gets values and origins without a tree, on two threads where the
 * file's layout allows.
 */
#include "plugins/translation/core/TranslationsFiler.h"

#include "plugins/translation/core/TextDictionary.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/TranslationServices.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamAttributes>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>

namespace translation {

namespace {

// The importer sits inside a function so that it is built on first use, whatever the order in
// which static objects are set up. It is empty until SetOldDictionaryImporter is called, and
// LoadFromFile raises for a .DIC file as long as it is.
TOldDictionaryImporter& OldDictionaryImporter()
{
    static TOldDictionaryImporter Importer;
    return Importer;
}

const String SText = QStringLiteral("Text");

// The name's length is known from the literal: the read-back asks this for every element.
template <std::size_t N> bool SameName(const String& A, const char (&B)[N])
{
    // Case folding maps one character to one, so a name of another length never matches.
    const QLatin1String Name(B, qsizetype(N - 1));
    return A.size() == Name.size() && A.compare(Name, Qt::CaseInsensitive) == 0;
}

// "12" gives 12, while "12a" or an empty text gives ADefault. Callers choose a default that marks
// the gap, such as -1 for a text's ID.
int NumberOr(const String& AText, int ADefault)
{
    bool Ok = false;
    const int Value = AText.toInt(&Ok);
    return Ok ? Value : ADefault;
}

// A null AProgress is allowed, so the loops that report need not test for it.
void Report(IProgressManager* AProgress, double AFraction)
{
    if (AProgress)
        AProgress->Progress(AFraction);
}

// These names belong to the file format: OriginOfLeaf turns SymbolTexts, Datafields and Texts back
// into the container, so a name changed here must be changed there too. A container without a name
// raises, which AddText reports as an error saving the origin.
String ContainerName(TTextTypeContainer AContainer)
{
    switch (AContainer) {
    case TTextTypeContainer::tcSymbolTexts:
        return QStringLiteral("SymbolTexts");
    case TTextTypeContainer::tcDatafields:
        return QStringLiteral("Datafields");
    case TTextTypeContainer::tcTexts:
        return QStringLiteral("Texts");
    case TTextTypeContainer::tcConnectionTexts:
        return QStringLiteral("ConnectionTexts");
    default:
        throw Exception(QStringLiteral("Unknown text container"));
    }
}

// The FieldType of a data-field leaf; null for none.
const char* FieldTypeOf(const TTextOrigin& AOrigin)
{
    // Three answers must be told apart. Null means that the leaf gets no FieldType, an empty
    // string that it gets the attribute without content, and a name that it is the value or the
    // name of a symbol's data field. OriginOfLeaf acts on the presence of the attribute as well as
    // on its content.
    if (AOrigin.KvnTextType != 2)
        return nullptr;
    switch (AOrigin.OriginTextType) {
    case TOriginTextType::ottNormal:
        return "";
    case TOriginTextType::ottSymbolDatafieldValue:
        return "DataFieldValue";
    case TOriginTextType::ottSymbolDatafieldName:
        return "DataFieldName";
    default:
        return nullptr;
    }
}

// AWithIdent is true for texts of library types and false for those of symbols on a page, whose
// leaves carry no Ident. The text type is written by name, and OriginOfLeaf turns the name back
// into the number, so the two lookups have to agree.
void SetTextLeafAttributes(TXmlElement* ALeaf, const TTextOrigin& AOrigin, bool AWithIdent)
{
    ALeaf->SetAttribute(QStringLiteral("Index"), AOrigin.CollectionIndex);
    if (AWithIdent && !AOrigin.CollectionIdent.isEmpty())
        ALeaf->SetAttribute(QStringLiteral("Ident"), AOrigin.CollectionIdent);
    ALeaf->SetAttribute(QStringLiteral("TextType"), HostTextTypeName(AOrigin.KvnTextType));
    if (const char* FieldType = FieldTypeOf(AOrigin))
        ALeaf->SetAttribute(QStringLiteral("FieldType"), QString::fromLatin1(FieldType));
}

// A version as three numbers: each part must be followed by a ".", else it counts as 0.
std::array<int, 3> VersionParts(const String& AVersion)
{
    std::array<int, 3> Parts{0, 0, 0};
    qsizetype Start = 0;
    for (int& Part : Parts) {
        const qsizetype Dot = AVersion.indexOf(u'.', Start);
        if (Dot < 0)
            break;
        Part = NumberOr(AVersion.mid(Start, Dot - Start), 0);
        Start = Dot + 1;
    }
    return Parts;
}

} // namespace

void SetOldDictionaryImporter(TOldDictionaryImporter AImporter)
{
    OldDictionaryImporter() = std::move(AImporter);
}

// ---------------------------------------------------------------------------------------------

TTranslationsXML::TTranslationsXML()
    : FRoot(std::make_unique<TXmlElement>(QStringLiteral("Translations")))
{
    // A new document states its version at once, because CheckVersion refuses a file that has
    // none. The first part must stay 1 and the second 0 for this reader to accept what it has
    // written.
    DocInfo()
        ->FindOrAddChild(QStringLiteral("Format"))
        ->SetAttribute(QStringLiteral("Version"), QStringLiteral("1.0.0.2"));
}

TTranslationsXML::~TTranslationsXML() = default;

// Parses into a new root and takes it over only on success, so after a syntax error the document
// still holds its former content.
bool TTranslationsXML::LoadFromStream(QIODevice& AStream, TXmlParseError& AError)
{
    std::unique_ptr<TXmlElement> Root = ParseXml(AStream, AError);
    if (!Root)
        return false;
    FRoot = std::move(Root);
    // These pointers and maps refer to elements of the tree just replaced. They have to be dropped
    // together with it, or the next AddText or origin lookup would follow them into freed memory.
    // The leaf cache is built again when it is next needed.
    FTextsNode = FProjectStructureNode = FDrawing = FLibTypes = FPages = nullptr;
    FProjectData = FProjectDataDefs = FPageDataDefs = nullptr;
    FLeafCacheBuilt = false;
    FLeafCache.clear();
    FWrittenNodes.clear();
    FNextID = 0;
    return true;
}

// The kind decides which class of text GetTextFromNode makes, so a document without a known kind
// is not written. SetSource must have been called before; without a Source element SourceKind
// itself raises.
void TTranslationsXML::SaveToStream(QIODevice& AStream)
{
    if (SourceKind() == TTranslationsDocKind::tkUnknown)
        throw Exception(QStringLiteral("SourceKind not set"));
    WriteXml(*FRoot, AStream);
}

// Unlike SaveToStream this does not ask for the source kind, so it also works on a document whose
// header is not set yet.
String TTranslationsXML::XML()
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    WriteXml(*FRoot, Buffer);
    return String::fromUtf8(Buffer.data());
}

TXmlElement* TTranslationsXML::DocInfo()
{
    return FRoot->FindOrAddChild(QStringLiteral("DocInfo"));
}

// Looks without adding, so the const getters leave the tree unchanged. Null stands for a missing
// DocInfo as well as for a missing child, and the getters turn it into their own answer: an empty
// string, 0, an empty list, or an exception in SourceKind.
TXmlElement* TTranslationsXML::DocInfoChild(const String& AName) const
{
    const TXmlElement* Info = FRoot->FirstChild(QStringLiteral("DocInfo"));
    return Info ? Info->FirstChild(AName) : nullptr;
}

String TTranslationsXML::FormatVersion() const
{
    const TXmlElement* Format = DocInfoChild(QStringLiteral("Format"));
    return Format ? Format->Attribute(QStringLiteral("Version")) : String();
}

TLangID TTranslationsXML::FromLanguage() const
{
    const TXmlElement* Language = DocInfoChild(QStringLiteral("Language"));
    // A missing Language element gives 0, but one whose LangID is not a number raises through
    // StrToInt.
    return Language ? TLangID(StrToInt(Language->Attribute(QStringLiteral("LangID")))) : 0;
}

void TTranslationsXML::SetFromLanguage(TLangID ALanguage)
{
    TXmlElement* Language = DocInfo()->FindOrAddChild(QStringLiteral("Language"));
    Language->SetAttribute(QStringLiteral("LangID"), int(ALanguage));
    Language->SetAttribute(QStringLiteral("LanguageString"), LangIDToName(ALanguage, 2));
}

TLangIDArray TTranslationsXML::ToLanguages() const
{
    TLangIDArray Result;
    // An unreadable LangID becomes 65535 instead of raising, so the list keeps an entry for each
    // Language element.
    if (const TXmlElement* List = DocInfoChild(QStringLiteral("ToLanguages")))
        for (int I = 0; I < List->ChildCount(); ++I)
            if (SameName(List->Child(I)->Name(), "Language"))
                Result.push_back(
                    TLangID(NumberOr(List->Child(I)->Attribute(QStringLiteral("LangID")), 65535)));
    return Result;
}

void TTranslationsXML::SetToLanguages(const TLangIDArray& ALanguages)
{
    TXmlElement* List = DocInfo()->FindOrAddChild(QStringLiteral("ToLanguages"));
    // The old entries go first, so a second call replaces the list instead of adding to it.
    List->RemoveChildren();
    for (TLangID Language : ALanguages) {
        TXmlElement* Element = List->AddChild(QStringLiteral("Language"));
        Element->SetAttribute(QStringLiteral("LangID"), int(Language));
        Element->SetAttribute(QStringLiteral("LanguageString"), LangIDToName(Language, 2));
    }
}

String TTranslationsXML::SourceFilename() const
{
    const TXmlElement* Source = DocInfoChild(QStringLiteral("Source"));
    return Source ? Source->Attribute(QStringLiteral("Filename")) : String();
}

void TTranslationsXML::SetSource(const String& AFileName, TTranslationsDocKind AKind)
{
    TXmlElement* Source = DocInfo()->FindOrAddChild(QStringLiteral("Source"));
    // Both kinds store the same two attributes but set them in a different order. Another kind
    // raises, so after a normal return SourceKind finds one of the two.
    if (AKind == TTranslationsDocKind::tkProject) {
        Source->SetAttribute(QStringLiteral("Filename"), AFileName);
        Source->SetAttribute(QStringLiteral("Kind"), QStringLiteral("Project"));
    } else if (AKind == TTranslationsDocKind::tkDictionary) {
        Source->SetAttribute(QStringLiteral("Kind"), QStringLiteral("Dictionary"));
        Source->SetAttribute(QStringLiteral("Filename"), AFileName);
    } else {
        throw Exception(QStringLiteral("wrong kind"));
    }
}

// A missing Source element raises, while a Kind that is neither of the two names only gives
// tkUnknown. What that means is left to the caller: SaveToStream and GetTextFromNode refuse it,
// and LoadTranslation gets by with it as long as no text has to be made.
TTranslationsDocKind TTranslationsXML::SourceKind() const
{
    const TXmlElement* Source = DocInfoChild(QStringLiteral("Source"));
    if (!Source)
        throw Exception(QStringLiteral("'Source' tag missing"));
    const String Kind = Source->Attribute(QStringLiteral("Kind"));
    if (SameName(Kind, "Dictionary"))
        return TTranslationsDocKind::tkDictionary;
    if (SameName(Kind, "Project"))
        return TTranslationsDocKind::tkProject;
    return TTranslationsDocKind::tkUnknown;
}

// ---------------------------------------------------------------------------------------------

void TTranslationsXML::AddText(const TText& AText)
{
    if (!FTextsNode)
        FTextsNode = FRoot->FindOrAddChild(QStringLiteral("Texts"));
    // The ID ties the entry under Texts to the leaf under ProjectStructure. IDs count from 0 in
    // the order of the calls, and one is used up even when saving its text fails.
    const int ID = FNextID++;

    if (const auto* Project = dynamic_cast<const TProjectText*>(&AText)) {
        try {
            AddOrigin(Project->Origin(), ID);
        } catch (const Exception&) {
            throw Exception(QStringLiteral("Error saving origin, TextID=%1").arg(ID));
        }
        // The leaf just written is turned back into an origin and compared with the source, so a
        // place that the format cannot express shows up while saving and not when the file is
        // loaded. A mismatch and a failed lookup end alike: the user is asked, and either ignores
        // it and keeps the text or aborts the save with an exception.
        bool Valid = false;
        try {
            if (!WrittenOrigin(ID)->Equal(Project->Origin()))
                throw Exception(QStringLiteral("Validation check error saving Origin"));
            Valid = true;
        } catch (const Exception&) {
        }
        if (!Valid &&
            ToolMessageDlg(QStringLiteral("Error saving Origin, TextID %1").arg(ID), String(),
                           TToolDialogType::Warning, 0, QMessageBox::Abort,
                           QMessageBox::Abort | QMessageBox::Ignore) != QMessageBox::Ignore)
            throw Exception(QStringLiteral("Error saving origin, TextID=%1").arg(ID));
    }

    // The texts, the bulk of a file, are serialised at once rather than kept as elements.
    QByteArray& Out = FTextsNode->RawContent();
    // Appends one element that holds plain text. Only the content is escaped, so AName must be a
    // name that needs no escaping. Empty content gives the short form without an end tag.
    const auto Element = [&Out](const char* AName, const String& AContent) {
        if (AContent.isEmpty()) {
            Out += '<';
            Out += AName;
            Out += "/>";
            return;
        }
        Out += '<';
        Out += AName;
        Out += '>';
        AppendXmlEscaped(Out, AContent, false);
        Out += "</";
        Out += AName;
        Out += '>';
    };
    // A text "Motor" with ID 7, no description and no translations gives a Text element with that
    // ID that holds just a Value. An empty description is left out, but an empty value is still
    // written.
    Out += "<Text ID=\"";
    Out += QByteArray::number(ID);
    Out += "\">";
    Element("Value", AText.Value());
    if (!AText.Description().isEmpty())
        Element("Description", AText.Description());
    const TTextTranslations& Translations = AText.Translations();
    if (Translations.Count() > 0) {
        Out += "<Translations>";
        for (std::size_t I = 0; I < Translations.LangIDs().size(); ++I) {
            Out += "<Translation LangID=\"";
            Out += QByteArray::number(Translations.LangIDs()[I]);
            Out += "\">";
            Element("Value", Translations.Items()[I]);
            Out += "</Translation>";
        }
        Out += "</Translations>";
    }
    Out += "</Text>";
}

// Gives the children of the first Texts element whatever their names are; GetTextFromNode answers
// null for those that are not texts. The pointers belong to the tree and end when LoadFromStream
// replaces it.
std::vector<TXmlElement*> TTranslationsXML::TextNodes() const
{
    std::vector<TXmlElement*> Result;
    if (const TXmlElement* Texts = FRoot->FirstChild(QStringLiteral("Texts")))
        for (int I = 0; I < Texts->ChildCount(); ++I)
            Result.push_back(Texts->Child(I));
    return Result;
}

// Makes a text of the class that fits the document's kind and hands it to the caller. A project
// text needs a leaf of the same ID, else GetTextOrigin raises and the half-made text is freed. A
// missing ID counts as -1, both here and in the leaf cache.
std::unique_ptr<TText> TTranslationsXML::GetTextFromNode(const TXmlElement& ANode)
{
    if (ANode.Name() != SText)
        return nullptr;
    std::unique_ptr<TText> Text;
    switch (SourceKind()) {
    case TTranslationsDocKind::tkProject:
        Text = std::make_unique<TProjectText>();
        break;
    case TTranslationsDocKind::tkDictionary:
        Text = std::make_unique<TDicText>();
        break;
    default:
        throw Exception(QStringLiteral("wrong kind"));
    }
    const int ID = NumberOr(ANode.Attribute(QStringLiteral("ID")), -1);
    if (const TXmlElement* Value = ANode.FirstChild(QStringLiteral("Value")))
        Text->SetValue(Value->Text(), true);
    if (const TXmlElement* Description = ANode.FirstChild(QStringLiteral("Description")))
        Text->SetDescription(Description->Text());
    if (const TXmlElement* List = ANode.FirstChild(QStringLiteral("Translations")))
        for (int I = 0; I < List->ChildCount(); ++I) {
            const TXmlElement* Translation = List->Child(I);
            // The language is read before the Value is looked for, so a bad LangID raises even
            // where the translation holds no value. TReadBackVisitor follows the same rule.
            const int Language = StrToInt(Translation->Attribute(QStringLiteral("LangID")));
            if (const TXmlElement* Value = Translation->FirstChild(QStringLiteral("Value")))
                Text->Translations().SetItem(TLangID(Language), Value->Text());
        }
    if (auto* Project = dynamic_cast<TProjectText*>(Text.get()))
        Project->SetOrigin(GetTextOrigin(ID));
    return Text;
}

// ---------------------------------------------------------------------------------------------

TXmlElement* TTranslationsXML::ProjectStructureNode()
{
    if (!FProjectStructureNode)
        FProjectStructureNode = FRoot->FindOrAddChild(QStringLiteral("ProjectStructure"));
    return FProjectStructureNode;
}

TXmlElement* TTranslationsXML::Drawing()
{
    // The cached pointer is what keeps the written document to one Drawing, since AddChild adds an
    // element without looking for one.
    if (!FDrawing)
        FDrawing = ProjectStructureNode()->AddChild(QStringLiteral("Drawing"));
    return FDrawing;
}

// Gives the group of this name under Drawing and makes it on first use. ACache is a member such as
// FPages and is filled through the reference, so a group must be asked for with the same member
// each time, or it is added twice.
TXmlElement* TTranslationsXML::DrawingChild(TXmlElement*& ACache, const String& AName)
{
    if (!ACache)
        ACache = Drawing()->AddChild(AName);
    return ACache;
}

// Pages are told apart by index and name, without regard to ASCII case: index 3 and "Main" give
// the key "P3|MAIN". Pages, symbols, connections and library types share one map, and the leading
// P, S, C or L keeps their keys apart.
TXmlElement* TTranslationsXML::FindOrAddPage(const TProjectOriginPage& APage)
{
    const String Key = QStringLiteral("P%1|").arg(APage.PageIndex()) + AsciiUpper(APage.Name());
    // Node refers to the map's own entry, which is null for a new key, so assigning it stores the
    // element for the next call. Nothing may be inserted into the map while the reference is held.
    TXmlElement*& Node = FWrittenNodes[Key];
    if (!Node) {
        Node = DrawingChild(FPages, QStringLiteral("Pages"))->AddChild(QStringLiteral("Page"));
        Node->SetAttribute(QStringLiteral("Index"), APage.PageIndex());
        Node->SetAttribute(QStringLiteral("Name"), APage.Name());
        Node->SetAttribute(QStringLiteral("IsDivider"), APage.IsDivider());
    }
    return Node;
}

TXmlElement* TTranslationsXML::FindOrAddSymbol(TXmlElement* APageNode,
                                               const TProjectOriginSymbol& ASymbol)
{
    // A page has one header symbol node, so it is found in the tree and needs no key. The parent's
    // name Pageheader is what makes OriginOfLeaf read it as a header symbol, and no Index is
    // written for it.
    if (dynamic_cast<const TProjectOriginPageheaderSymbol*>(&ASymbol)) {
        TXmlElement* Header = APageNode->FindOrAddChild(QStringLiteral("Pageheader"));
        if (TXmlElement* Symbol = Header->FirstChild(QStringLiteral("Symbol")))
            return Symbol;
        TXmlElement* Symbol = Header->AddChild(QStringLiteral("Symbol"));
        Symbol->SetAttribute(QStringLiteral("Name"), ASymbol.Name());
        return Symbol;
    }
    // The address of the page node is part of the key, because the same symbol name and index can
    // occur on several pages. This holds as long as the nodes stay in place, which is why
    // LoadFromStream clears the map along with the tree.
    const String Key =
        QStringLiteral("S%1|%2|").arg(quintptr(APageNode)).arg(ASymbol.SymbolIndex()) +
        AsciiUpper(ASymbol.Name());
    TXmlElement*& Node = FWrittenNodes[Key];
    if (!Node) {
        Node = APageNode->FindOrAddChild(QStringLiteral("Symbols"))
                   ->AddChild(QStringLiteral("Symbol"));
        Node->SetAttribute(QStringLiteral("Name"), ASymbol.Name());
        // Written also when -1, so that it reads back as it was.
        Node->SetAttribute(QStringLiteral("Index"), ASymbol.SymbolIndex());
    }
    return Node;
}

// Works like FindOrAddSymbol one level further in. The address of the symbol node stands for page
// and symbol together, so connections of the same name on two symbols get nodes of their own.
TXmlElement* TTranslationsXML::FindOrAddConnection(TXmlElement* ASymbolNode,
                                                   const TProjectOriginConnection& AConnection)
{
    const String Key =
        QStringLiteral("C%1|%2|").arg(quintptr(ASymbolNode)).arg(AConnection.ConnectionIndex()) +
        AsciiUpper(AConnection.Name());
    TXmlElement*& Node = FWrittenNodes[Key];
    if (!Node) {
        Node = ASymbolNode->FindOrAddChild(QStringLiteral("Connections"))
                   ->AddChild(QStringLiteral("Connection"));
        Node->SetAttribute(QStringLiteral("Name"), AConnection.Name());
        Node->SetAttribute(QStringLiteral("Index"), AConnection.ConnectionIndex());
    }
    return Node;
}

TXmlElement* TTranslationsXML::AddLeafWithID(TXmlElement* AParent, int ATextID)
{
    // A leaf is written into its parent at once; it is kept only until it has been compared.
    FLastLeaf = std::make_unique<TXmlElement>(SText, AParent);
    // AddOrigin sets further attributes through the returned pointer until it calls AddLeaf. The
    // pointer ends when the next leaf is made, which frees this one.
    FLastLeaf->SetAttribute(QStringLiteral("ID"), ATextID);
    return FLastLeaf.get();
}

// Differs from AddLeafWithID in setting the Index, ahead of the ID. AddOrigin uses it for project
// data, page data and their definitions, whose leaves carry no other attributes.
TXmlElement* TTranslationsXML::AddIndexedLeaf(TXmlElement* AParent, const TTextOrigin& AOrigin,
                                              int ATextID)
{
    FLastLeaf = std::make_unique<TXmlElement>(SText, AParent);
    FLastLeaf->SetAttribute(QStringLiteral("Index"), AOrigin.CollectionIndex);
    FLastLeaf->SetAttribute(QStringLiteral("ID"), ATextID);
    return FLastLeaf.get();
}

// Turns an origin into a path of elements from the outside in and writes the leaf at its end. The
// cases are tried in a fixed order: library type, then page with symbol and connection, then the
// project itself. OriginOfLeaf reads the same path from the inside out, so a change to an element
// or attribute here needs its counterpart there.
void TTranslationsXML::AddOrigin(const TTextOrigin& AOrigin, int ATextID)
{
    const TOriginTextType Type = AOrigin.OriginTextType;
    TXmlElement* Leaf = nullptr;
    if (const TProjectOriginLibtype* LibType = AOrigin.LibType()) {
        TXmlElement*& Node = FWrittenNodes[QStringLiteral("L|") + AsciiUpper(LibType->Name())];
        if (!Node) {
            // The element is written as Libtype, while OriginOfLeaf looks for LibType; they meet
            // because SameName ignores case.
            Node = DrawingChild(FLibTypes, QStringLiteral("LibTypes"))
                       ->AddChild(QStringLiteral("Libtype"));
            Node->SetAttribute(QStringLiteral("Name"), LibType->Name());
        }
        // A title is recognised by its Title parent alone, so its leaf needs neither index nor
        // text type.
        if (Type == TOriginTextType::ottSymbolTitle) {
            Leaf = AddLeafWithID(Node->FindOrAddChild(QStringLiteral("Title")), ATextID);
        } else {
            Leaf = AddLeafWithID(Node->FindOrAddChild(ContainerName(AOrigin.KvnTextTypeContainer)),
                                 ATextID);
            SetTextLeafAttributes(Leaf, AOrigin, true);
        }
    } else if (const TProjectOriginPage* Page = AOrigin.Page()) {
        TXmlElement* PageNode = FindOrAddPage(*Page);
        if (const TProjectOriginSymbol* Symbol = AOrigin.Symbol()) {
            TXmlElement* SymbolNode = FindOrAddSymbol(PageNode, *Symbol);
            // The connection is tested before the type: whatever type the origin has, its leaf
            // goes under ConnectionTexts and is read back as ottNormal.
            if (const TProjectOriginConnection* Connection = AOrigin.Connection()) {
                TXmlElement* Texts = FindOrAddConnection(SymbolNode, *Connection)
                                         ->FindOrAddChild(QStringLiteral("ConnectionTexts"));
                Leaf = AddLeafWithID(Texts, ATextID);
                Leaf->SetAttribute(QStringLiteral("Index"), AOrigin.CollectionIndex);
                Leaf->SetAttribute(QStringLiteral("TextType"),
                                   HostTextTypeName(AOrigin.KvnTextType));
            } else if (Type == TOriginTextType::ottSignalRefPrefix) {
                Leaf =
                    AddLeafWithID(SymbolNode->FindOrAddChild(QStringLiteral("Reference")), ATextID);
                // The word is fixed and is not taken from the origin. OriginOfLeaf sets the same
                // one when it meets the Reference element.
                Leaf->SetAttribute(QStringLiteral("Ident"), QStringLiteral("Pretext"));
            } else {
                Leaf = AddLeafWithID(
                    SymbolNode->FindOrAddChild(ContainerName(AOrigin.KvnTextTypeContainer)),
                    ATextID);
                SetTextLeafAttributes(Leaf, AOrigin, false);
            }
        } else {
            switch (Type) {
            case TOriginTextType::ottNormal:
                Leaf = AddLeafWithID(
                    PageNode->FindOrAddChild(ContainerName(AOrigin.KvnTextTypeContainer)), ATextID);
                Leaf->SetAttribute(QStringLiteral("Index"), AOrigin.CollectionIndex);
                Leaf->SetAttribute(QStringLiteral("TextType"),
                                   HostTextTypeName(AOrigin.KvnTextType));
                break;
            case TOriginTextType::ottPageData:
                // Each page data text gets a PageData element of its own through AddChild, whereas
                // the title and the page number use one that is found by name.
                Leaf = AddIndexedLeaf(PageNode->AddChild(QStringLiteral("PageData")), AOrigin,
                                      ATextID);
                break;
            // Both types share one element. On reading, the IsDivider attribute of the page
            // decides which of the two it was.
            case TOriginTextType::ottPageNumberNotChapter:
            case TOriginTextType::ottPageNumberChapter:
                Leaf =
                    AddLeafWithID(PageNode->FindOrAddChild(QStringLiteral("PageNumber")), ATextID);
                break;
            case TOriginTextType::ottPageTitle:
                Leaf = AddLeafWithID(PageNode->FindOrAddChild(QStringLiteral("Title")), ATextID);
                break;
            default:
                throw Exception(QStringLiteral("OriginTextType not found"));
            }
        }
    } else if (AOrigin.Symbol()) {
        // A symbol is written below its page, so without a page there is no place for it in the
        // file.
        throw Exception(QStringLiteral("No page for symbol"));
    } else {
        // Without library type, page and symbol the text belongs to the project as a whole, and
        // its type alone decides the place. A normal text has no such place and raises.
        switch (Type) {
        case TOriginTextType::ottNormal:
            throw Exception(QStringLiteral("XML format error"));
        case TOriginTextType::ottProjectData:
            Leaf = AddIndexedLeaf(DrawingChild(FProjectData, QStringLiteral("ProjectData")),
                                  AOrigin, ATextID);
            break;
        case TOriginTextType::ottProjectDataDefs:
            Leaf = AddIndexedLeaf(DrawingChild(FProjectDataDefs, QStringLiteral("ProjectDataDefs")),
                                  AOrigin, ATextID);
            break;
        case TOriginTextType::ottPageDataDefs:
            Leaf = AddIndexedLeaf(DrawingChild(FPageDataDefs, QStringLiteral("PageDataDefs")),
                                  AOrigin, ATextID);
            break;
        case TOriginTextType::ottProjectTitle:
            Leaf = AddLeafWithID(Drawing()->FindOrAddChild(QStringLiteral("Title")), ATextID);
            break;
        // Each description gets a ReferenceDesignation of its own, added without a search. The
        // Ident on the leaf says which designation it describes.
        case TOriginTextType::ottRefDesDescription: {
            TXmlElement* Designation = Drawing()
                                           ->FindOrAddChild(QStringLiteral("ReferenceDesignations"))
                                           ->AddChild(QStringLiteral("ReferenceDesignation"));
            Leaf = AddLeafWithID(Designation->AddChild(QStringLiteral("Description")), ATextID);
            Leaf->SetAttribute(QStringLiteral("Ident"), AOrigin.CollectionIdent);
            break;
        }
        default:
            throw Exception(QStringLiteral("OriginTextType not found"));
        }
    }
    // This turns the leaf into bytes, so its attributes must be complete by now; one set later
    // would not reach the file.
    AddLeaf(Leaf, ATextID);
}

// Maps an ID to its leaf for GetTextOrigin and WrittenOrigin. When an ID occurs twice the first
// leaf in the document wins, so the walk has to keep document order. Leaves written later by
// AddLeaf are not entered.
void TTranslationsXML::BuildLeafCache()
{
    FLeafCacheBuilt = true;
    TXmlElement* Top = FRoot->FirstChild(QStringLiteral("ProjectStructure"));
    if (!Top)
        Top = ProjectStructureNode();
    // Depth first in document order, without recursion.
    std::vector<TXmlElement*> Stack{Top};
    while (!Stack.empty()) {
        TXmlElement* Element = Stack.back();
        Stack.pop_back();
        if (Element != Top && SameName(Element->Name(), "Text")) {
            const int ID = NumberOr(Element->Attribute(QStringLiteral("ID")), -1);
            if (!FLeafCache.contains(ID))
                FLeafCache.insert(ID, Element);
        }
        // The stack gives back what was pushed last, so the children are pushed from last to
        // first: for A, B, C the pushes are C, B, A, and A is visited next.
        for (int I = Element->ChildCount() - 1; I >= 0; --I)
            Stack.push_back(Element->Child(I));
    }
}

void TTranslationsXML::AddLeaf(TXmlElement* ALeaf, int /*ATextID*/)
{
    // The cache is built from the elements of a loaded tree. It is filled before a leaf is first
    // written as raw bytes, which are not elements and could not be found by the walk.
    if (!FLeafCacheBuilt)
        BuildLeafCache();
    // Leaf parents hold nothing but leaves, so written after their children they stay in order.
    AppendXmlElement(ALeaf->Parent()->RawContent(), *ALeaf);
}

// Gives the origin that a reader of the file would get for this ID, which is what AddText
// compares. A new leaf is not in the cache but in FLastLeaf, so the call has to follow AddOrigin
// directly, before another leaf is made.
std::unique_ptr<TTextOrigin> TTranslationsXML::WrittenOrigin(int ATextID)
{
    if (!FLeafCacheBuilt)
        BuildLeafCache();
    // A leaf of a document read before with the same ID comes first in the file.
    if (const TXmlElement* Leaf = FLeafCache.value(ATextID))
        return OriginOfLeaf(*Leaf);
    if (!FLastLeaf || NumberOr(FLastLeaf->Attribute(QStringLiteral("ID")), -1) != ATextID)
        throw Exception(QStringLiteral("Cannot find text with id=%1").arg(ATextID));
    return OriginOfLeaf(*FLastLeaf);
}

// Serves loading, where the leaves are elements of the parsed tree. Unlike WrittenOrigin it does
// not know the leaf written last. Each call builds a new origin that the caller owns.
std::unique_ptr<TTextOrigin> TTranslationsXML::GetTextOrigin(int ATextID)
{
    if (!FLeafCacheBuilt)
        BuildLeafCache();
    const TXmlElement* Leaf = FLeafCache.value(ATextID);
    if (!Leaf)
        throw Exception(QStringLiteral("Cannot find text with id=%1").arg(ATextID));
    return OriginOfLeaf(*Leaf);
}

// Rebuilds an origin from the leaf's attributes and then from its ancestors, walking from the
// parent up to the root. The attributes give index, ident and text type; the ancestors give page,
// symbol, connection, library type and container. It needs only parent pointers and attributes, so
// it works for the tree as well as for the open elements that TReadBackVisitor keeps.
std::unique_ptr<TTextOrigin> OriginOfLeaf(const TXmlElement& ALeaf)
{
    const TXmlElement* Leaf = &ALeaf;
    if (!SameName(Leaf->Name(), "Text"))
        throw Exception(QStringLiteral("Not a text node"));

    auto Origin = std::make_unique<TTextOrigin>();
    if (Leaf->HasAttribute(QStringLiteral("Index")))
        Origin->CollectionIndex = StrToInt(Leaf->Attribute(QStringLiteral("Index")));
    if (Leaf->HasAttribute(QStringLiteral("Ident")))
        Origin->CollectionIdent = Leaf->Attribute(QStringLiteral("Ident"));
    const String TextType = Leaf->Attribute(QStringLiteral("TextType"));
    Origin->KvnTextType = TextType.isEmpty() ? 0 : HostTextTypeByName(TextType);
    Origin->OriginTextType = TOriginTextType::ottNormal;
    // A FieldType, even an empty one, takes the place of the Ident read above, so this step has to
    // come after it. A value other than the two names leaves the type normal.
    if (Origin->KvnTextType == 2 && Leaf->HasAttribute(QStringLiteral("FieldType"))) {
        const String FieldType = Leaf->Attribute(QStringLiteral("FieldType"));
        Origin->CollectionIdent = FieldType;
        if (FieldType == QLatin1String("DataFieldName"))
            Origin->OriginTextType = TOriginTextType::ottSymbolDatafieldName;
        else if (FieldType == QLatin1String("DataFieldValue"))
            Origin->OriginTextType = TOriginTextType::ottSymbolDatafieldValue;
    }

    // A Title can belong to a page, a library type or the drawing, so the walk only marks it and
    // lets the next such ancestor settle the type. For a leaf inside Title, Page, Pages and
    // Drawing, the page makes it ottPageTitle and clears the mark, so that the drawing further out
    // does not turn it into ottProjectTitle.
    bool TitleMark = false, PageNumberMark = false;
    TOriginTextType& Type = Origin->OriginTextType;
    for (const TXmlElement* A = Leaf->Parent(); A; A = A->Parent()) {
        const String& Name = A->Name();
        const auto IndexOr0 = [A] { return NumberOr(A->Attribute(QStringLiteral("Index")), 0); };
        if (SameName(Name, "Connection")) {
            Origin->SetConnection(A->Attribute(QStringLiteral("Name")), IndexOr0());
            Type = TOriginTextType::ottNormal;
        } else if (SameName(Name, "Reference")) {
            Type = TOriginTextType::ottSignalRefPrefix;
            Origin->CollectionIdent = QStringLiteral("Pretext");
        } else if (SameName(Name, "Symbol")) {
            if (A->Parent() && A->Parent()->Name() == QLatin1String("Pageheader"))
                Origin->SetPageheaderSymbol(A->Attribute(QStringLiteral("Name")));
            else
                Origin->SetSymbol(A->Attribute(QStringLiteral("Name")), IndexOr0());
            // These three types were settled further in, by FieldType or Reference, and must
            // survive the symbol around them; other types become normal.
            if (Type != TOriginTextType::ottSymbolDatafieldValue &&
                Type != TOriginTextType::ottSymbolDatafieldName &&
                Type != TOriginTextType::ottSignalRefPrefix)
                Type = TOriginTextType::ottNormal;
        } else if (SameName(Name, "Drawing")) {
            if (TitleMark)
                Type = TOriginTextType::ottProjectTitle;
            TitleMark = false;
        } else if (SameName(Name, "LibType")) {
            Origin->SetLibtype(A->Attribute(QStringLiteral("Name")));
            if (TitleMark)
                Type = TOriginTextType::ottSymbolTitle;
            TitleMark = false;
        } else if (SameName(Name, "Page")) {
            const bool Divider = A->HasAttribute(QStringLiteral("IsDivider")) &&
                                 SameName(A->Attribute(QStringLiteral("IsDivider")), "true");
            // A page must have a readable Index, else StrToInt raises. Symbols and connections
            // fall back to 0 instead.
            Origin->SetPage(A->Attribute(QStringLiteral("Name")),
                            StrToInt(A->Attribute(QStringLiteral("Index"))), Divider);
            if (TitleMark)
                Type = TOriginTextType::ottPageTitle;
            if (PageNumberMark)
                Type = Divider ? TOriginTextType::ottPageNumberChapter
                               : TOriginTextType::ottPageNumberNotChapter;
            TitleMark = PageNumberMark = false;
        } else if (SameName(Name, "SymbolTexts")) {
            Origin->KvnTextTypeContainer = TTextTypeContainer::tcSymbolTexts;
        } else if (SameName(Name, "Texts")) {
            Origin->KvnTextTypeContainer = TTextTypeContainer::tcTexts;
        } else if (SameName(Name, "Datafields")) {
            Origin->KvnTextTypeContainer = TTextTypeContainer::tcDatafields;
        } else if (SameName(Name, "Title")) {
            TitleMark = true;
        } else if (SameName(Name, "PageNumber")) {
            PageNumberMark = true;
        } else if (SameName(Name, "PageDataDefs")) {
            Type = TOriginTextType::ottPageDataDefs;
        } else if (SameName(Name, "PageData")) {
            Type = TOriginTextType::ottPageData;
        } else if (SameName(Name, "ProjectDataDefs")) {
            Type = TOriginTextType::ottProjectDataDefs;
        } else if (SameName(Name, "ProjectData")) {
            Type = TOriginTextType::ottProjectData;
        } else if (SameName(Name, "ReferenceDesignations")) {
            Type = TOriginTextType::ottRefDesDescription;
        }
    }
    return Origin;
}

// ASCII letters and digits stay, and each other UTF-16 unit becomes "_" with four hexadecimal
// digits, so "A-1" gives "A_002D1". The underscore is itself written as "_005F", which keeps an
// escape from being confused with the text. The result is decoded again at once, and the method
// raises if that does not give AName.
String TTranslationsXML::GetXMLName(const String& AName)
{
    String Result;
    for (QChar C : AName) {
        const char16_t U = C.unicode();
        if ((U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9'))
            Result += C;
        else
            Result += u'_' + QStringLiteral("%1").arg(uint(U), 4, 16, QLatin1Char('0')).toUpper();
    }
    const String Decoded = GetNameFromXMLName(Result);
    if (Decoded != AName)
        throw Exception(QStringLiteral("Error naming:") + Decoded);
    return Result;
}

// Reverses GetXMLName. An escape that is cut short or not hexadecimal becomes "?", and the four
// places after the underscore are skipped all the same: "A_00" gives "A?".
String TTranslationsXML::GetNameFromXMLName(const String& AXMLName)
{
    String Result;
    for (qsizetype I = 0; I < AXMLName.size(); ++I) {
        if (AXMLName[I] != u'_') {
            Result += AXMLName[I];
            continue;
        }
        bool Ok = false;
        const uint Code = AXMLName.mid(I + 1, 4).toUInt(&Ok, 16);
        Result += Ok && AXMLName.mid(I + 1, 4).size() == 4 ? QChar(char16_t(Code)) : QChar(u'?');
        I += 4;
    }
    return Result;
}

// ---------------------------------------------------------------------------------------------

TTranslationsFiler::TTranslationsFiler()
    : SIncompatibleFileVersion(QStringLiteral(
          "This file is made in a newer version of the program, and cannot be loaded")),
      FXMLDoc(std::make_unique<TTranslationsXML>())
{}

TTranslationsFiler::~TTranslationsFiler() = default;

// The name extends the target's own, so the file lies in the same directory, and the rename in
// WriteFile stays within one file system. If "a.xml~" exists already, "a.xml" gives "a.xml~~".
String TTranslationsFiler::TemporaryFileName(const String& AFileName)
{
    String Name = AFileName + u'~';
    while (QFileInfo::exists(Name))
        Name += u'~';
    return Name;
}

void TTranslationsFiler::LoadFromFile(TTranslation& ATranslation, const String& AFileName,
                                      IProgressManager* AProgress)
{
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File.errorString()));
    // The name goes along only for the message of a parse error. LoadFromStream passes an empty
    // one, and the message then names no file.
    LoadTranslation(ATranslation, File, AFileName, AProgress);
}

void TTranslationsFiler::LoadFromStream(TTranslation& ATranslation, QIODevice& AStream,
                                        IProgressManager* AProgress)
{
    LoadTranslation(ATranslation, AStream, String(), AProgress);
}

void TTranslationsFiler::CheckVersion(const String& AVersion) const
{
    const std::array<int, 3> Version = VersionParts(AVersion);
    if (Version[0] == 0)
        throw Exception(QStringLiteral(
            "This file was made by an early beta version. The file cannot be loaded"));
    if (Version[0] > 1 || Version[1] > 0)
        throw Exception(SIncompatibleFileVersion);
}

// With FRenameParseErrors off, the parser's message is passed on unchanged. Otherwise line and
// column are put in front of it, and the file's name where there is one.
String TTranslationsFiler::ParseErrorMessage(const String& AFileName,
                                             const TXmlParseError& AError) const
{
    if (!FRenameParseErrors)
        return AError.Message;
    String Where = AFileName.isEmpty() ? String() : QStringLiteral(" in \"%1\"").arg(AFileName);
    return QStringLiteral("Error in file format (XML error)%1, line %2, column %3: %4")
        .arg(Where)
        .arg(AError.Line)
        .arg(AError.Column)
        .arg(AError.Message);
}

void TTranslationsFiler::LoadTranslation(TTranslation& ATranslation, QIODevice& AStream,
                                         const String& AFileName, IProgressManager* AProgress)
{
    // The document is emptied before the file is parsed, so its former content is gone even when
    // the load fails. Texts added before a later error stay in it.
    ATranslation.Clear();
    TXmlParseError Error;
    if (!FXMLDoc->LoadFromStream(AStream, Error))
        throw Exception(ParseErrorMessage(AFileName, Error));
    // The version comes first, so that a file in another format is refused for that reason and not
    // for a detail further on. ReadBack makes the same checks in the same order, and a change here
    // belongs there too.
    CheckVersion(FXMLDoc->FormatVersion());
    ATranslation.SetProjectFilename(FXMLDoc->SourceFilename());
    ATranslation.SetIsTextsLoadedFromDictionaryTXF(FXMLDoc->SourceKind() ==
                                                   TTranslationsDocKind::tkDictionary);
    ATranslation.SetLanguage(FXMLDoc->FromLanguage());
    ATranslation.ToLanguages().Assign(FXMLDoc->ToLanguages());

    const std::vector<TXmlElement*> Nodes = FXMLDoc->TextNodes();
    for (std::size_t I = 0; I < Nodes.size(); ++I) {
        // Reports the share done before the text is read: with 4 nodes 0, 0.25, 0.5 and 0.75. An
        // empty list skips the loop and with it the division by zero.
        Report(AProgress, double(I) / double(Nodes.size()));
        if (std::unique_ptr<TText> Text = FXMLDoc->GetTextFromNode(*Nodes[I]))
            ATranslation.AllTexts().Add(Text.release());
    }
    // Texts gets the same pointers as AllTexts in the same order, so a text changed through one
    // list is changed in the other.
    for (int I = 0; I < ATranslation.AllTexts().Count(); ++I)
        ATranslation.Texts().Add(ATranslation.AllTexts().GetItem(I));
}

namespace {

// Follows a file as LoadTranslation reads its tree: the first DocInfo, Texts and
// ProjectStructure under the root, the first Value and Translations of every Text, and the first
// leaf of every ID in document order.
class TReadBackVisitor : public TXmlVisitor {
public:
    // The part that an open element plays. It follows from the parent's role and the element's
    // name, because a name alone is not enough: a Text directly below rTexts is a text, while one
    // inside rStructure is a leaf.
    enum TRole {
        rNone,
        rRoot,
        rDocInfo,
        rTexts,
        rText,
        rValue,
        rTranslations,
        rStructure
    };
    // One entry for each Text element read, in file order. ID is -1 when the attribute is missing
    // or not a number.
    struct TReadText {
        int ID = -1;
        String Value;
        // What making the text raised before its origin was looked up.
        std::exception_ptr Error;
    };
    // Holds either the origin or the exception raised while building it. The exception waits until
    // a text asks for this ID, because loading with a tree also builds an origin only on demand
    // and does not notice a bad leaf that no text refers to.
    struct TLeaf {
        std::shared_ptr<const TTextOrigin> Origin;
        std::exception_ptr Error;
    };

    // Finds the element's role from its parent and takes what is needed from the attributes. An
    // element of no interest gets a frame as well, since EndElement removes one frame for each end
    // tag.
    void StartElement(const String& AName, const QXmlStreamAttributes& AAttributes) override
    {
        const TRole Parent = FFrames.empty() ? rNone : FFrames.back().Role;
        TFrame Frame;
        switch (Parent) {
        case rNone:
            Frame.Role = rRoot;
            Frame.Element = MakeElement(AName, AAttributes, nullptr);
            break;
        case rRoot:
            if (AName == QLatin1String("DocInfo") && !FSeenDocInfo) {
                FSeenDocInfo = true;
                Frame.Role = rDocInfo;
            } else if (AName == QLatin1String("Texts") && !FSeenTexts) {
                FSeenTexts = true;
                Frame.Role = rTexts;
            } else if (AName == QLatin1String("ProjectStructure") && !FSeenStructure) {
                FSeenStructure = true;
                Frame.Role = rStructure;
                // The new element points to its parent in the frame below. That pointer holds when
                // FFrames grows, because the frames own their elements through unique_ptr and only
                // the owning pointer moves.
                Frame.Element = MakeElement(AName, AAttributes, FFrames.back().Element.get());
            }
            break;
        case rDocInfo:
            DocInfoChild(AName, AAttributes);
            break;
        case rTexts:
            if (AName == SText) {
                Frame.Role = rText;
                // The text is entered at its start tag. Until the next one starts, its value and
                // errors go to Texts.back().
                Texts.emplace_back();
                Texts.back().ID = NumberOr(AAttributes.value(QLatin1String("ID")).toString(), -1);
                FValueSeen = FTranslationsSeen = false;
            }
            break;
        case rText:
            if (AName == QLatin1String("Value") && !FValueSeen) {
                FValueSeen = true;
                Frame.Role = rValue;
            } else if (AName == QLatin1String("Translations") && !FTranslationsSeen) {
                FTranslationsSeen = true;
                Frame.Role = rTranslations;
            }
            break;
        case rTranslations:
            // Each translation's language is read as an integer, whatever the element.
            if (!Texts.back().Error) {
                try {
                    // Only the exception matters here, the one that GetTextFromNode would raise
                    // for the same translation. The first is kept, and ReadBack raises it when it
                    // reaches this text.
                    StrToInt(AAttributes.value(QLatin1String("LangID")).toString());
                } catch (...) {
                    Texts.back().Error = std::current_exception();
                }
            }
            break;
        case rStructure:
            // A leaf can be read at its start tag already: OriginOfLeaf needs its attributes and
            // its ancestors, and these are still open in FFrames.
            Frame.Role = rStructure;
            Frame.Element = MakeElement(AName, AAttributes, FFrames.back().Element.get());
            if (SameName(AName, "Text"))
                AddLeaf(*Frame.Element);
            break;
        default:
            break;
        }
        FFrames.push_back(std::move(Frame));
    }
    // Removing the frame also frees its element, so memory holds the open path of the structure
    // and not the whole tree.
    void EndElement() override { FFrames.pop_back(); }
    void Characters(QStringView AText) override
    {
        // The content may arrive in several pieces, so it is appended. The Value inside a
        // translation has another role and does not get mixed in.
        if (FFrames.back().Role == rValue)
            Texts.back().Value += AText;
    }

    // The flags tell a missing element from one whose attribute is empty. ReadBack raises without
    // a Source, but without a Language it only leaves out the check of its number.
    bool HasFormat = false, HasLanguage = false, HasSource = false;
    String Version, LangID, Kind;
    std::vector<TReadText> Texts;
    QHash<int, TLeaf> Leaves;
    // WalkInTwo uses these two to make sure that neither half contained a section that belongs to
    // the other.
    bool SawHeaderOrTexts() const { return FSeenDocInfo || FSeenTexts; }
    bool SawStructure() const { return FSeenStructure; }

private:
    struct TFrame {
        TRole Role = rNone;
        // Kept for the root and the project structure, whose leaves read their ancestors.
        std::unique_ptr<TXmlElement> Element;
    };

    // The element knows its parent, but the frame owns it. It gets attributes only, neither text
    // nor children, which is all that OriginOfLeaf reads.
    std::unique_ptr<TXmlElement>
    MakeElement(const String& AName, const QXmlStreamAttributes& AAttributes, TXmlElement* AParent)
    {
        auto Element = std::make_unique<TXmlElement>(AName, AParent);
        for (const QXmlStreamAttribute& Attribute : AAttributes)
            Element->SetAttribute(Intern(Attribute.qualifiedName()), Attribute.value().toString());
        return Element;
    }
    void DocInfoChild(const String& AName, const QXmlStreamAttributes& AAttributes)
    {
        if (AName == QLatin1String("Format") && !HasFormat) {
            HasFormat = true;
            Version = AAttributes.value(QLatin1String("Version")).toString();
        } else if (AName == QLatin1String("Language") && !HasLanguage) {
            HasLanguage = true;
            LangID = AAttributes.value(QLatin1String("LangID")).toString();
        } else if (AName == QLatin1String("Source") && !HasSource) {
            HasSource = true;
            Kind = AAttributes.value(QLatin1String("Kind")).toString();
        }
    }
    void AddLeaf(const TXmlElement& ALeaf)
    {
        const int ID = NumberOr(ALeaf.Attribute(QStringLiteral("ID")), -1);
        // The first leaf of an ID wins, as in BuildLeafCache, so both ways of reading give a text
        // the same origin.
        if (Leaves.contains(ID))
            return;
        TLeaf& Leaf = Leaves[ID];
        try {
            Leaf.Origin = OriginOfLeaf(ALeaf);
        } catch (...) {
            Leaf.Error = std::current_exception();
        }
    }

    std::vector<TFrame> FFrames;
    bool FSeenDocInfo = false, FSeenTexts = false, FSeenStructure = false;
    bool FValueSeen = false, FTranslationsSeen = false;
};

// Pieces of bytes read as one stream, none of them copied.
class TJoinedBytes : public QIODevice {
public:
    // The parts are only views, so the bytes behind them must outlive this device.
    explicit TJoinedBytes(std::vector<QByteArrayView> AParts) : FParts(std::move(AParts))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // FAt bytes of the current part have been handed out, hence the negative start: parts of
        // 10 and 5 bytes with 4 read give -4 + 10 + 5 = 11. The base class adds what waits in its
        // own buffer.
        qint64 Left = -FAt;
        for (std::size_t I = FPart; I < FParts.size(); ++I)
            Left += FParts[I].size();
        return Left + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* AData, qint64 AMax) override
    {
        qint64 Done = 0;
        // One call can run across parts: with 3 bytes left in the first and AMax 8, it copies
        // these 3 and then up to 5 of the next. An empty part copies nothing and is stepped over.
        while (Done < AMax && FPart < FParts.size()) {
            const QByteArrayView Part = FParts[FPart];
            const qint64 N = std::min<qint64>(AMax - Done, Part.size() - FAt);
            std::memcpy(AData + Done, Part.data() + FAt, std::size_t(N));
            Done += N;
            FAt += N;
            if (FAt == Part.size()) {
                ++FPart;
                FAt = 0;
            }
        }
        return Done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::vector<QByteArrayView> FParts;
    std::size_t FPart = 0;
    qint64 FAt = 0;
};

bool WalkBytes(std::vector<QByteArrayView> AParts, TReadBackVisitor& AVisitor,
               TXmlParseError& AError)
{
    TJoinedBytes Bytes(std::move(AParts));
    return WalkXml(Bytes, AVisitor, AError);
}

// A file as this filer writes it, a declaration and the root's start tag ahead of the root's
// children, walked as two documents at once: the header and texts, and the project structure
// from its start tag on behind the same declaration and root tag. False, with nothing to use,
// where the file is not laid out so or a part does not parse; the caller then walks it whole,
// which also gives any error its place in the file.
bool WalkInTwo(const QByteArray& AData, TReadBackVisitor& AHead, TReadBackVisitor& AStructure)
{
    if (!AData.startsWith("<?xml"))
        return false;
    const qsizetype DeclEnd = AData.indexOf("?>");
    if (DeclEnd < 0)
        return false;
    // Starts behind the two characters that close the declaration. Only blanks may stand before
    // the root; a comment, another instruction or an end tag there means that the file is not
    // split.
    qsizetype Root = DeclEnd + 2;
    while (Root < AData.size() && std::isspace(static_cast<unsigned char>(AData[Root])))
        ++Root;
    if (Root + 1 >= AData.size() || AData[Root] != '<' || AData[Root + 1] == '!' ||
        AData[Root + 1] == '?' || AData[Root + 1] == '/')
        return false;
    // The root's start tag ends at the first ">" outside its attribute values.
    qsizetype NameEnd = Root + 1;
    // Finds the end of the root's name, which is needed for the end tag made below. For
    // "Translations" it stops after twelve letters.
    while (NameEnd < AData.size() && !std::isspace(static_cast<unsigned char>(AData[NameEnd])) &&
           AData[NameEnd] != '>' && AData[NameEnd] != '/')
        ++NameEnd;
    qsizetype TagEnd = NameEnd;
    // Quote is 0 outside an attribute value and otherwise the character that opened it. A ">" or
    // the other kind of quote inside a value is therefore passed over.
    for (char Quote = 0; TagEnd < AData.size(); ++TagEnd) {
        const char C = AData[TagEnd];
        if (Quote)
            Quote = C == Quote ? 0 : Quote;
        else if (C == '"' || C == '\'')
            Quote = C;
        else if (C == '>')
            break;
    }
    // Gives up when the tag does not end, and also when the root closes itself, as it then has no
    // children to divide.
    if (TagEnd >= AData.size() || AData[TagEnd - 1] == '/')
        return false;
    // Text and attribute values carry no "<": the first such tag is an element's.
    constexpr char Tag[] = "<ProjectStructure";
    qsizetype Cut = AData.indexOf(Tag, TagEnd);
    if (Cut < 0)
        return false;
    // The size of the literal counts its closing zero, so 18 - 1 = 17 characters are skipped. The
    // character after them must end the name, or the element is one whose longer name only begins
    // alike.
    const qsizetype After = Cut + qsizetype(sizeof(Tag) - 1);
    if (After >= AData.size() || !(std::isspace(static_cast<unsigned char>(AData[After])) ||
                                   AData[After] == '>' || AData[After] == '/'))
        return false;
    const QByteArrayView Data(AData);
    // The first half breaks off before the structure while the root is still open, so it gets an
    // end tag made from the root's own name. The second half runs to the end of the file and has
    // the real one.
    const QByteArray RootEnd = "</" + AData.mid(Root + 1, NameEnd - Root - 1) + '>';
    TXmlParseError StructureError;
    // This thread writes only to its own visitor and error, and both walks just read the shared
    // bytes. Should the walk below throw, the destructor of the future waits for this one to end,
    // so the variables the lambda refers to stay alive long enough.
    std::future<bool> Other = std::async(std::launch::async, [&] {
        return WalkBytes({Data.first(TagEnd + 1), Data.sliced(Cut)}, AStructure, StructureError);
    });
    TXmlParseError HeadError;
    const bool HeadWalked = WalkBytes({Data.first(Cut), QByteArrayView(RootEnd)}, AHead, HeadError);
    const bool StructureWalked = Other.get();
    // Each part holds only its own sections, as the whole file's walk would have met them.
    return HeadWalked && StructureWalked && !AHead.SawStructure() && !AStructure.SawHeaderOrTexts();
}

} // namespace

// Fetches just the values and origins of a file, raising what LoadTranslation would raise for it.
// The two result arrays run in parallel, one position for each text in file order.
void TTranslationsFiler::ReadBack(const String& AFileName, TReadBackTexts& ATexts,
                                  IProgressManager* AProgress)
{
    ATexts = TReadBackTexts();
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File.errorString()));
    // The whole file stays in memory until the walk is over, because the parts handed to the
    // visitors are views into it.
    const QByteArray Data = File.readAll();
    auto Visitor = std::make_unique<TReadBackVisitor>();
    auto Structure = std::make_unique<TReadBackVisitor>();
    // Of the second half only the leaves are needed; the header and the texts are in the first
    // visitor already.
    if (WalkInTwo(Data, *Visitor, *Structure)) {
        Visitor->Leaves = std::move(Structure->Leaves);
    } else {
        // The first attempt may have left half-read content in the visitor, so the walk over the
        // whole file begins with a new one.
        Visitor = std::make_unique<TReadBackVisitor>();
        TXmlParseError Error;
        if (!WalkBytes({QByteArrayView(Data)}, *Visitor, Error))
            throw Exception(ParseErrorMessage(AFileName, Error));
    }
    Structure.reset();
    TReadBackVisitor& Read = *Visitor;
    // The header's checks in LoadTranslation's order.
    CheckVersion(Read.Version);
    if (!Read.HasSource)
        throw Exception(QStringLiteral("'Source' tag missing"));
    TTranslationsDocKind Kind = TTranslationsDocKind::tkUnknown;
    if (SameName(Read.Kind, "Dictionary"))
        Kind = TTranslationsDocKind::tkDictionary;
    else if (SameName(Read.Kind, "Project"))
        Kind = TTranslationsDocKind::tkProject;
    // The number is not used; the call is there to raise for a LangID that FromLanguage could not
    // read.
    if (Read.HasLanguage)
        StrToInt(Read.LangID);

    const std::size_t Count = Read.Texts.size();
    ATexts.FValues.reserve(Count);
    ATexts.FOrigins.reserve(Count);
    for (std::size_t I = 0; I < Count; ++I) {
        Report(AProgress, double(I) / double(Count));
        TReadBackVisitor::TReadText& Text = Read.Texts[I];
        // The kind is judged inside the loop because LoadTranslation, too, accepts an unknown kind
        // in a file without texts.
        if (Kind == TTranslationsDocKind::tkUnknown)
            throw Exception(QStringLiteral("wrong kind"));
        if (Text.Error)
            std::rethrow_exception(Text.Error);
        const TTextOrigin* Origin = nullptr;
        if (Kind == TTranslationsDocKind::tkProject) {
            const auto Leaf = Read.Leaves.constFind(Text.ID);
            if (Leaf == Read.Leaves.constEnd())
                throw Exception(QStringLiteral("Cannot find text with id=%1").arg(Text.ID));
            if (Leaf->Error)
                std::rethrow_exception(Leaf->Error);
            // FOrigins holds plain pointers, and the shared pointer stored by ID keeps their
            // targets alive along with ATexts. Texts with the same ID share one origin.
            ATexts.FOriginsByID.insert(Text.ID, Leaf->Origin);
            Origin = Leaf->Origin.get();
        }
        ATexts.FValues.push_back(std::move(Text.Value));
        // Null for the texts of a dictionary, which have no origin. It is stored all the same, so
        // that the positions in both arrays still match.
        ATexts.FOrigins.push_back(Origin);
    }
}

// The header is set first because the final write needs the source kind. AddText only appends, so
// texts from an earlier save through the same filer stay in the document.
void TTranslationsFiler::SaveToStream(TTranslation& ATranslation, QIODevice& AStream,
                                      IProgressManager* AProgress)
{
    FXMLDoc->SetFromLanguage(ATranslation.Language());
    FXMLDoc->SetToLanguages(ATranslation.ToLanguages().ToArray());
    FXMLDoc->SetSource(ATranslation.ProjectFilename(), ATranslation.IsTextsLoadedFromDictionaryTXF()
                                                           ? TTranslationsDocKind::tkDictionary
                                                           : TTranslationsDocKind::tkProject);
    const int Count = ATranslation.TextCount();
    for (int I = 0; I < Count; ++I) {
        // Adding the texts counts as the first half of the work: of 200 texts, the one at 100
        // reports 0.25. The writing that follows reports nothing.
        Report(AProgress, double(I) / (2.0 * Count));
        FXMLDoc->AddText(*ATranslation.GetText(I));
    }
    FXMLDoc->SaveToStream(AStream);
}

// The kind is fixed here, so the texts read back as TDicText and no origins are looked up for
// them.
void TTranslationsFiler::SaveToStream(const TTextDictionary& ADictionary, QIODevice& AStream,
                                      IProgressManager* AProgress)
{
    FXMLDoc->SetFromLanguage(ADictionary.SourceLanguage());
    FXMLDoc->SetToLanguages(ADictionary.TranslationsLanguages().ToArray());
    FXMLDoc->SetSource(ADictionary.Filename(), TTranslationsDocKind::tkDictionary);
    const int Count = ADictionary.Texts().Count();
    for (int I = 0; I < Count; ++I) {
        Report(AProgress, double(I) / (2.0 * Count));
        FXMLDoc->AddText(*ADictionary.Texts().GetItem(I));
    }
    FXMLDoc->SaveToStream(AStream);
}

void TTranslationsFiler::SaveToFile(TTranslation& ATranslation, const String& AFileName,
                                    IProgressManager* AProgress)
{
    WriteFile(AFileName,
              [&](QIODevice& AStream) { SaveToStream(ATranslation, AStream, AProgress); });
}

void TTranslationsFiler::SaveToFile(const TTextDictionary& ADictionary, const String& AFileName,
                                    IProgressManager* AProgress)
{
    WriteFile(AFileName,
              [&](QIODevice& AStream) { SaveToStream(ADictionary, AStream, AProgress); });
}

// Runs AWrite on a new file beside the target and moves that file over the target at the end.
// After an exception the temporary file is removed and the error passes on, while the target keeps
// its former content.
void TTranslationsFiler::WriteFile(const String& AFileName,
                                   const std::function<void(QIODevice&)>& AWrite)
{
    const String Temporary = TemporaryFileName(AFileName);
    QFile File(Temporary);
    try {
        // NewOnly makes the call fail if a file of this name has appeared since TemporaryFileName
        // looked for a free one.
        if (!File.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw EFCreateError(
                QStringLiteral("Cannot create file \"%1\". %2").arg(Temporary, File.errorString()));
        AWrite(File);
        // The flush brings a full disk or another write error to light before the rename. Found
        // later, the incomplete file would already have taken the target's place.
        if (!File.flush() || File.error() != QFileDevice::NoError)
            throw EWriteError(
                QStringLiteral("Cannot write file \"%1\". %2").arg(Temporary, File.errorString()));
        File.close();
        // A rename replaces the target in one step: the old file stays until the new is whole.
        if (std::rename(QFile::encodeName(Temporary).constData(),
                        QFile::encodeName(AFileName).constData()) != 0)
            throw EInOutError(QStringLiteral("Cannot replace file \"%1\". %2")
                                  .arg(AFileName, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        File.close();
        QFile::remove(Temporary);
        throw;
    }
}

// ---------------------------------------------------------------------------------------------

void TTranslationsFiler::LoadFromFile(QWidget* AOwner, TTexts& ATexts, const String& AFileName,
                                      IProgressManager* AProgress, bool& ACancelled,
                                      TImportedTextsData& AImportData)
{
    // The extension decides the way: old dictionaries go to the importer, workbooks to
    // ImportSpreadsheet, and everything else is read as XML. The results are reset first, so the
    // caller finds nothing left over from an earlier call when an exception ends this one.
    ACancelled = false;
    AImportData = {};
    const String Base = QFileInfo(AFileName).fileName();
    const qsizetype BaseDot = Base.lastIndexOf(u'.');
    if (BaseDot >= 0 &&
        Base.mid(BaseDot).compare(QLatin1String(".DIC"), Qt::CaseInsensitive) == 0) {
        const TOldDictionaryImporter& Importer = OldDictionaryImporter();
        if (!Importer)
            throw Exception(
                QStringLiteral("Old dictionary files cannot be read here: \"%1\"").arg(AFileName));
        std::unique_ptr<TTexts> Imported = Importer(AOwner, AFileName, ACancelled, AProgress);
        // The texts are copied, since Imported owns its own and frees them on return. A null
        // result adds nothing. AImportData stays empty on this path, as the importer reports no
        // languages or kind.
        if (Imported)
            for (int I = 0; I < Imported->Count(); ++I)
                ATexts.Add()->Assign(*Imported->GetItem(I));
        return;
    }
    // A name without a dot has an empty extension and is therefore read as XML.
    const qsizetype Dot = AFileName.lastIndexOf(u'.');
    const String Extension = Dot < 0 ? String() : AFileName.mid(Dot + 1).toLatin1().toUpper();
    if (Extension == QLatin1String("XLS") || Extension == QLatin1String("XLSX")) {
        ImportSpreadsheet(ATexts, AFileName, ACancelled, AImportData);
        return;
    }
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File.errorString()));
    LoadFromStream(ATexts, File, AProgress, AImportData);
}

// Adds the texts of the file to those that ATexts already holds. Languages and kind are filled in
// last, so after an exception AImportData is still empty, while the texts read up to then remain
// in ATexts.
void TTranslationsFiler::LoadFromStream(TTexts& ATexts, QIODevice& AStream,
                                        IProgressManager* AProgress,
                                        TImportedTextsData& AImportData)
{
    AImportData = {};
    TXmlParseError Error;
    if (!FXMLDoc->LoadFromStream(AStream, Error))
        throw Exception(Error.Message);
    const std::vector<TXmlElement*> Nodes = FXMLDoc->TextNodes();
    for (std::size_t I = 0; I < Nodes.size(); ++I) {
        Report(AProgress, double(I) / double(Nodes.size()));
        if (std::unique_ptr<TText> Text = FXMLDoc->GetTextFromNode(*Nodes[I]))
            ATexts.Add(Text.release());
    }
    AImportData.Language = FXMLDoc->FromLanguage();
    AImportData.DestLanguages = FXMLDoc->ToLanguages();
    AImportData.TranslationDocKind = FXMLDoc->SourceKind();
}

// Reads a table whose first row names the languages, the source in the first cell and a target in
// each further one. An empty table or a wrong first cell is shown to the user and returned as a
// cancel, whereas a header cell without a language raises.
void TTranslationsFiler::ImportSpreadsheet(TTexts& ATexts, const String& AFileName,
                                           bool& ACancelled, TImportedTextsData& AImportData)
{
    const TGrid Table = ReadTableFromExcel(AFileName, QStringLiteral("Dictionary"));
    const auto Tell = [&](const String& AMessage) {
        ACancelled = true;
        ToolMessageBox(AMessage, String(), TToolDialogType::Warning, 0, QMessageBox::Ok);
    };
    if (Table.empty() || Table[0].empty()) {
        Tell(QStringLiteral("File: ") + AFileName + QStringLiteral("is empty"));
        return;
    }
    const TRow& Header = Table[0];
    if (!Header[0].startsWith(QLatin1String("FromText_"))) {
        Tell(QStringLiteral("Wrong format in file: ") + AFileName);
        return;
    }
    // The language after the first "_" of a header cell; a cell that holds none is named.
    const auto HeaderLanguage = [&](std::size_t AColumn) {
        const String& Cell = Header[AColumn];
        bool Ok = false;
        // In "FromText_1033" the "_" is at 8, so the number is read from 9 on and gives 1033.
        // Without a "_" the whole cell would be read, and a plain "1033" would pass as a number,
        // which is why its presence is tested as well.
        const int Language = Cell.mid(Cell.indexOf(u'_') + 1).toInt(&Ok);
        if (!Ok || Language < 0 || Language > 65535 || !Cell.contains(u'_'))
            throw EConvertError(QStringLiteral("\"%1\", cell %2%3: \"%4\" names no language")
                                    .arg(AFileName, ColumnLetters(int(AColumn)))
                                    .arg(1)
                                    .arg(Cell));
        return TLangID(Language);
    };
    const TLangID Source = HeaderLanguage(0);
    // A column with an empty header keeps -1 and is left out below. The whole header is checked
    // before a text is added, so a bad cell leaves ATexts as it was.
    std::vector<int> Languages(Header.size(), -1);
    TLangIDArray Targets;
    for (std::size_t C = 1; C < Header.size(); ++C)
        if (!Header[C].trimmed().isEmpty()) {
            Languages[C] = HeaderLanguage(C);
            Targets.push_back(TLangID(Languages[C]));
        }
    for (std::size_t R = 1; R < Table.size(); ++R) {
        // Each row below the header becomes a text, even when its cells are empty. Rows may be
        // shorter or longer than the header; cells beyond it have no language and are not read.
        TText* Text = ATexts.Add();
        const TRow& Row = Table[R];
        for (std::size_t C = 0; C < Row.size() && C < Header.size(); ++C) {
            if (C == 0)
                Text->SetValue(Row[C]);
            else if (Languages[C] >= 0)
                Text->Translations().SetItem(TLangID(Languages[C]), Row[C]);
        }
    }
    // Set only after all rows are in. The kind is a dictionary because the table gives values and
    // translations but no places in a project.
    AImportData.Language = Source;
    AImportData.DestLanguages = Targets;
    AImportData.TranslationDocKind = TTranslationsDocKind::tkDictionary;
}

} // namespace translation
