#include "plugins/translation/core/XmlTree.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace translation {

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
    if (!FParent)
        return nullptr;
    const auto& Siblings = FParent->FChildren;
    // Elements are only appended, so the hint is the position.
    const std::size_t Next = std::size_t(FIndexHint) + 1;
    return Next < Siblings.size() ? Siblings[Next].get() : nullptr;
}

std::unique_ptr<TXmlElement> ParseXml(QIODevice& AStream, TXmlParseError& AError)
{
    QXmlStreamReader Reader(&AStream);
    std::unique_ptr<TXmlElement> Root;
    TXmlElement* Current = nullptr;
    while (!Reader.atEnd()) {
        switch (Reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            TXmlElement* Element = nullptr;
            if (!Current) {
                Root = std::make_unique<TXmlElement>(Reader.name().toString());
                Element = Root.get();
            } else {
                Element = Current->AddChild(Reader.name().toString());
            }
            for (const QXmlStreamAttribute& Attribute : Reader.attributes())
                Element->SetAttribute(Attribute.name().toString(), Attribute.value().toString());
            Current = Element;
            break;
        }
        case QXmlStreamReader::EndElement:
            Current = Current->Parent();
            break;
        case QXmlStreamReader::Characters:
            if (Current)
                Current->AppendText(Reader.text());
            break;
        default:
            break;
        }
    }
    if (Reader.hasError() || !Root) {
        AError.Message =
            Reader.hasError() ? Reader.errorString() : QStringLiteral("No root element");
        AError.Line = Reader.lineNumber();
        AError.Column = Reader.columnNumber();
        return nullptr;
    }
    return Root;
}

namespace {

// Characters XML 1.0 cannot carry at all (control characters but tab, line feed and carriage
// return) are left out; a carriage return goes as a reference, since readers turn a literal one
// into a line feed.
void WriteContent(QXmlStreamWriter& AWriter, const String& AText)
{
    qsizetype Start = 0;
    const auto Flush = [&](qsizetype AEnd) {
        if (AEnd > Start)
            AWriter.writeCharacters(AText.mid(Start, AEnd - Start));
    };
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const char16_t C = AText[I].unicode();
        if (C >= 0x20 || C == u'\t' || C == u'\n')
            continue;
        Flush(I);
        if (C == u'\r')
            AWriter.writeEntityReference(QStringLiteral("#13"));
        Start = I + 1;
    }
    Flush(AText.size());
}

String Cleaned(const String& AValue)
{
    String Result;
    for (QChar C : AValue)
        if (C.unicode() >= 0x20 || C == u'\t' || C == u'\n' || C == u'\r')
            Result.append(C);
    return Result;
}

void WriteElement(QXmlStreamWriter& AWriter, const TXmlElement& AElement)
{
    AWriter.writeStartElement(AElement.Name());
    for (const auto& [Name, Value] : AElement.Attributes())
        AWriter.writeAttribute(Name, Cleaned(Value));
    WriteContent(AWriter, AElement.Text());
    for (int I = 0; I < AElement.ChildCount(); ++I)
        WriteElement(AWriter, *AElement.Child(I));
    AWriter.writeEndElement();
}

} // namespace

void WriteXml(const TXmlElement& ARoot, QIODevice& AStream)
{
    QXmlStreamWriter Writer(&AStream);
    Writer.setAutoFormatting(false);
    Writer.writeStartDocument();
    WriteElement(Writer, ARoot);
    Writer.writeEndDocument();
}

} // namespace translation
