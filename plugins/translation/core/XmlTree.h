#pragma once
// The element tree of an exchange file: elements with their attributes in the order they were
// set (the file's layout fixes that order, which Qt's DOM does not keep), read by
// QXmlStreamReader in whatever encoding the file declares and written as UTF-8 with a
// declaration and no indentation.

#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QHash>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class QXmlStreamAttributes;

namespace translation {

class TXmlElement {
public:
    explicit TXmlElement(String AName, TXmlElement* AParent = nullptr)
        : FName(std::move(AName)), FParent(AParent)
    {}

    const String& Name() const { return FName; }
    TXmlElement* Parent() const { return FParent; }
    // The character content (all of it for the leaf elements the file has).
    const String& Text() const { return FText; }
    void SetText(const String& AText) { FText = AText; }
    void AppendText(QStringView AText) { FText += AText; }

    // An absent attribute reads as empty.
    String Attribute(const String& AName) const;
    bool HasAttribute(const String& AName) const;
    // Replaces the value, or appends the attribute.
    void SetAttribute(const String& AName, const String& AValue);
    const std::vector<std::pair<String, String>>& Attributes() const { return FAttributes; }
    void SetAttribute(const String& AName, int AValue)
    {
        SetAttribute(AName, String::number(AValue));
    }
    void SetAttribute(const String& AName, bool AValue)
    {
        SetAttribute(AName, AValue ? QStringLiteral("true") : QStringLiteral("false"));
    }

    int ChildCount() const { return int(FChildren.size()); }
    TXmlElement* Child(int AIndex) const { return FChildren[std::size_t(AIndex)].get(); }
    // The first child of exactly that name, or none.
    TXmlElement* FirstChild(const String& AName) const;
    TXmlElement* AddChild(const String& AName);
    // The first child of that name, appended when there is none.
    TXmlElement* FindOrAddChild(const String& AName);
    void RemoveChildren() { FChildren.clear(); }
    // Written as it stands after the children: parts a writer serialised ahead.
    const QByteArray& RawContent() const { return FRawContent; }
    QByteArray& RawContent() { return FRawContent; }
    // The next element under the same parent, or none.
    TXmlElement* NextSibling() const;

private:
    String FName;
    TXmlElement* FParent;
    String FText;
    std::vector<std::pair<String, String>> FAttributes;
    std::vector<std::unique_ptr<TXmlElement>> FChildren;
    QByteArray FRawContent;
    int FIndexHint = 0;
};

// Where a document did not parse.
struct TXmlParseError {
    String Message;
    qint64 Line = 0;
    qint64 Column = 0;
};

// What a reader is told while it walks a stream, in document order.
class TXmlVisitor {
public:
    virtual ~TXmlVisitor() = default;
    // The element's name is interned: every element of one name shares one string.
    virtual void StartElement(const String& AName, const QXmlStreamAttributes& AAttributes) = 0;
    virtual void EndElement() = 0;
    // Character content inside the root element.
    virtual void Characters(QStringView AText) = 0;

    // A file uses a few dozen names: each is made once and shared by every element after.
    String Intern(QStringView AName);

private:
    QHash<QStringView, String> FNames;
};

// Walks the stream with the tree parser's rules (nesting limit, errors); false with AError set
// when it does not parse or has no root element.
bool WalkXml(QIODevice& AStream, TXmlVisitor& AVisitor, TXmlParseError& AError);
// The root element of the parsed stream; null with AError set when it does not parse.
std::unique_ptr<TXmlElement> ParseXml(QIODevice& AStream, TXmlParseError& AError);
// UTF-8 with a declaration and no indentation; raises EWriteError when the stream refuses it.
void WriteXml(const TXmlElement& ARoot, QIODevice& AStream);
// A text as UTF-8 XML content or attribute value. A carriage return goes as a reference (readers
// turn a literal one into a line feed); control characters XML cannot carry are left out.
void AppendXmlEscaped(QByteArray& AOut, QStringView AText, bool AAttribute);
// One element with its children as WriteXml writes it.
void AppendXmlElement(QByteArray& AOut, const TXmlElement& AElement);

} // namespace translation
