/*
 * Turns XML from a device into a tree of elements and writes such a tree back as UTF-8. WalkXml
 * pulls tokens from Qt's stream reader and hands them to a visitor, so a caller can read a file
 * without building a tree; ParseXml runs the same walk with a visitor that does build one. Parents
 * own their children and keep them in document order. Writing goes the other way: WriteXml
 * collects the whole document in one buffer through AppendXmlElement, which recurses and escapes
 * as it goes, and then hands it to the device.
 */
#include "plugins/translation/core/XmlTree.h"

#include "platform/rtl/Exceptions.h"
#include <QHash>
#include <QXmlStreamReader>

#include <QIODevice>

namespace translation {

// An absent attribute and an empty one both give an empty string; HasAttribute tells them apart.
String TXmlElement::Attribute(const String& AName) const
{
    for (const auto& [Name, Value] : FAttributes)
        if (Name == AName)
            return Value;
    return {};
}

bool TXmlElement::HasAttribute(const String& AName) const
{
    for (const auto& Attribute : FAttributes)
        if (Attribute.first == AName)
            return true;
    return false;
}

// Replacing a value keeps the attribute's place, so attributes are written in the order they were
// first set.
void TXmlElement::SetAttribute(const String& AName, const String& AValue)
{
    for (auto& Attribute : FAttributes)
        if (Attribute.first == AName) {
            Attribute.second = AValue;
            return;
        }
    FAttributes.emplace_back(AName, AValue);
}

TXmlElement* TXmlElement::FirstChild(const String& AName) const
{
    for (const auto& Child : FChildren)
        if (Child->FName == AName)
            return Child.get();
    return nullptr;
}

// The returned pointer survives later additions: a growing list moves the owning pointers, not the
// elements. It dies with the parent.
TXmlElement* TXmlElement::AddChild(const String& AName)
{
    FChildren.push_back(std::make_unique<TXmlElement>(AName, this));
    FChildren.back()->FIndexHint = int(FChildren.size()) - 1;
    return FChildren.back().get();
}

TXmlElement* TXmlElement::FindOrAddChild(const String& AName)
{
    if (TXmlElement* Child = FirstChild(AName))
        return Child;
    return AddChild(AName);
}

TXmlElement* TXmlElement::NextSibling() const
{
    // A root has no siblings.
    if (!FParent)
        return nullptr;
    const auto& Siblings = FParent->FChildren;
    // Elements are only appended, so the hint is the position.
    const std::size_t Next = std::size_t(FIndexHint) + 1;
    return Next < Siblings.size() ? Siblings[Next].get() : nullptr;
}

// Gives equal names one shared string buffer. The key is a view into the buffer of the string
// stored as its value, so it stays valid as long as the entry does.
String TXmlVisitor::Intern(QStringView AName)
{
    auto It = FNames.constFind(AName);
    if (It != FNames.constEnd())
        return *It;
    String Made = AName.toString();
    FNames.insert(QStringView(Made), Made);
    return Made;
}

// On failure the visitor may already have received part of the document, so its result must be
// dropped. AError is set only when false is returned.
bool WalkXml(QIODevice& AStream, TXmlVisitor& AVisitor, TXmlParseError& AError)
{
    QXmlStreamReader Reader(&AStream);
    // Prefixes stay part of the names, and an undeclared prefix is no error.
    Reader.setNamespaceProcessing(false);
    bool HasRoot = false;
    constexpr int MaxDepth = 256;
    int Depth = 0;
    while (!Reader.atEnd()) {
        switch (Reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Elements free their children recursively: a damaged file nested without end would
            // exhaust the stack. Exchange files nest a dozen levels.
            if (++Depth > MaxDepth)
                Reader.raiseError(
                    QStringLiteral("Elements nested more than %1 levels deep").arg(MaxDepth));
            HasRoot = true;
            AVisitor.StartElement(AVisitor.Intern(Reader.qualifiedName()), Reader.attributes());
            break;
        }
        case QXmlStreamReader::EndElement:
            --Depth;
            AVisitor.EndElement();
            break;
        case QXmlStreamReader::Characters:
            if (Depth > 0)
                AVisitor.Characters(Reader.text());
            break;
        default:
            break;
        }
    }
    if (Reader.hasError() || !HasRoot) {
        AError.Message =
            Reader.hasError() ? Reader.errorString() : QStringLiteral("No root element");
        AError.Line = Reader.lineNumber();
        AError.Column = Reader.columnNumber();
        return false;
    }
    return true;
}

namespace {

class TTreeBuilder : public TXmlVisitor {
public:
    void StartElement(const String& AName, const QXmlStreamAttributes& AAttributes) override
    {
        TXmlElement* Element = nullptr;
        if (!Current) {
            Root = std::make_unique<TXmlElement>(AName);
            Element = Root.get();
        } else {
            Element = Current->AddChild(AName);
        }
        for (const QXmlStreamAttribute& Attribute : AAttributes)
            Element->SetAttribute(Intern(Attribute.qualifiedName()), Attribute.value().toString());
        Current = Element;
    }
    // Closing the root leaves Current null again.
    void EndElement() override { Current = Current->Parent(); }
    void Characters(QStringView AText) override
    {
        // Text may arrive in several pieces, for instance around a comment or a child element, so
        // it is appended.
        if (Current)
            Current->AppendText(AText);
    }
    std::unique_ptr<TXmlElement> Root;
    TXmlElement* Current = nullptr;
};

} // namespace

std::unique_ptr<TXmlElement> ParseXml(QIODevice& AStream, TXmlParseError& AError)
{
    TTreeBuilder Builder;
    if (!WalkXml(AStream, Builder, AError))
        return nullptr;
    return std::move(Builder.Root);
}

void AppendXmlEscaped(QByteArray& AOut, QStringView AText, bool AAttribute)
{
    const qsizetype Size = AText.size();
    for (qsizetype I = 0; I < Size; ++I) {
        char32_t C = AText[I].unicode();
        switch (C) {
        case u'&':
            AOut += "&amp;";
            continue;
        case u'<':
            AOut += "&lt;";
            continue;
        // Escaped because "]]>" may not appear literally in text.
        case u'>':
            AOut += "&gt;";
            continue;
        // Readers turn a literal carriage return into a line feed.
        case u'\r':
            AOut += "&#13;";
            continue;
        case u'"':
            AOut += AAttribute ? "&quot;" : "\"";
            continue;
        case u'\t':
        case u'\n':
            // In an attribute they would read as blanks.
            if (AAttribute)
                AOut += C == u'\t' ? "&#9;" : "&#10;";
            else
                AOut += char(C);
            continue;
        default:
            break;
        }
        if (C < 0x20)
            continue; // XML 1.0 cannot carry the other control characters at all
        if (C < 0x80) {
            AOut += char(C);
            continue;
        }
        // A surrogate pair takes two units of the string and is joined first; a lone half becomes
        // U+FFFD. For example D83D DE00 gives 1F600, written below as F0 9F 98 80.
        if (QChar::isHighSurrogate(C) && I + 1 < Size && AText[I + 1].isLowSurrogate())
            C = QChar::surrogateToUcs4(char16_t(C), AText[++I].unicode());
        else if (QChar::isSurrogate(C))
            C = 0xFFFD;
        if (C < 0x800) {
            AOut += char(0xC0 | (C >> 6));
        } else if (C < 0x10000) {
            AOut += char(0xE0 | (C >> 12));
            AOut += char(0x80 | ((C >> 6) & 0x3F));
        } else {
            AOut += char(0xF0 | (C >> 18));
            AOut += char(0x80 | ((C >> 12) & 0x3F));
            AOut += char(0x80 | ((C >> 6) & 0x3F));
        }
        // The last byte is common to the two-, three- and four-byte forms: E9 gives C3 and then A9
        // here.
        AOut += char(0x80 | (C & 0x3F));
    }
}

// Names are written unescaped as Latin-1, so they must be valid ASCII XML names to fit the UTF-8
// declaration.
void AppendXmlElement(QByteArray& AOut, const TXmlElement& AElement)
{
    AOut += '<';
    AOut += AElement.Name().toLatin1();
    for (const auto& [Name, Value] : AElement.Attributes()) {
        AOut += ' ';
        AOut += Name.toLatin1();
        AOut += "=\"";
        AppendXmlEscaped(AOut, Value, true);
        AOut += '"';
    }
    if (AElement.Text().isEmpty() && AElement.ChildCount() == 0 &&
        AElement.RawContent().isEmpty()) {
        AOut += "/>";
        return;
    }
    AOut += '>';
    // All of an element's text goes before its children, so the position of text between children
    // is not kept.
    AppendXmlEscaped(AOut, AElement.Text(), false);
    for (int I = 0; I < AElement.ChildCount(); ++I)
        AppendXmlElement(AOut, *AElement.Child(I));
    // Raw content goes out unescaped after the children, so it must already be well-formed UTF-8
    // markup.
    AOut += AElement.RawContent();
    AOut += "</";
    AOut += AElement.Name().toLatin1();
    AOut += '>';
}

void WriteXml(const TXmlElement& ARoot, QIODevice& AStream)
{
    QByteArray Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    Out.reserve(1 << 20);
    AppendXmlElement(Out, ARoot);
    Out += '\n';
    // A short write counts as a failure too, not only an error result of -1.
    if (AStream.write(Out) != Out.size())
        throw EWriteError(
            QStringLiteral("Cannot write the document: %1").arg(AStream.errorString()));
}

} // namespace translation
