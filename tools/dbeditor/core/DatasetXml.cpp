/*
 * Writes a dataset as an XML rowset: first a schema with one AttributeType per field, then one row
 * element per record with the values as attributes. XmlTypeOf and XmlValue both go by the field's
 * data type, so the declared type and the written text have to be changed together. The attribute
 * names chosen for the schema are kept by field index and used again for the rows. The output goes
 * through a QSaveFile, so the target is replaced at the final commit and a failure before it
 * leaves an existing file untouched.
 */
#include "tools/dbeditor/core/DatasetXml.h"

#include "database/library/core/DBDataset.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace kvndb {

namespace {

// The schema's description of one field type; Long marks the blob and memo types.
struct TXmlType {
    const char* Type;
    int MaxLength;      // 0: not written
    const char* DbType; // nullptr: not written
    bool Long = false;
};

TXmlType XmlTypeOf(const TmrlField& AField)
{
    switch (AField.DataType()) {
    case ftSmallint:
        return {"i2", 2, nullptr};
    case ftInteger:
    case ftAutoInc:
        return {"int", 4, nullptr};
    case ftWord:
        return {"ui2", 2, nullptr};
    case ftLargeint:
        return {"i8", 8, nullptr};
    case ftBoolean:
        return {"boolean", 2, nullptr};
    case ftFloat:
        return {"float", 8, nullptr};
    case ftCurrency:
        return {"i8", 8, "currency"};
    case ftBCD:
        return {"number", 19, "numeric"};
    case ftDate:
    case ftTime:
    case ftDateTime:
        return {"dateTime", 16, "variantdate"};
    case ftBytes:
    case ftVarBytes:
        // A field without a size is declared with 255, as in the default case for text; a size of
        // 40 is written as 40.
        return {"bin.hex", AField.Size() > 0 ? AField.Size() : 255, nullptr};
    case ftBlob:
        return {"bin.hex", 2147483647, nullptr, true};
    case ftMemo:
    case ftWideMemo:
        return {"string", 1073741823, nullptr, true};
    default:
        return {"string", AField.Size() > 0 ? AField.Size() : 255, nullptr};
    }
}

// Field names that are no XML names are written as c0, c1 ... with the name in rs:name.
bool IsXmlName(const String& AName)
{
    // XML reserves names that begin with xml in any case, so these are replaced too.
    if (AName.isEmpty() || AName.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return false;
    for (qsizetype i = 0; i < AName.size(); ++i) {
        const QChar c = AName[i];
        const bool start = c.isLetter() || c == u'_';
        // The first character must be a letter or an underscore, later ones may also be digits,
        // hyphens or points: Part_2 passes, while 2D fails at its first character and Part No at
        // the blank.
        if (i == 0 ? !start : !(start || c.isDigit() || c == u'-' || c == u'.'))
            return false;
    }
    return true;
}

String XmlValue(const TmrlField& AField)
{
    const QVariant v = AField.Value();
    switch (AField.DataType()) {
    case ftBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftDate:
    case ftTime:
    case ftDateTime: {
        const QDateTime t = v.toDateTime();
        // A value that makes no valid date and time, such as a plain time, is written in its own
        // text form.
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) : v.toString();
    }
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
        // Two hex digits per byte, matching the declared bin.hex: the bytes 1 and 171 give 01ab.
        return QString::fromLatin1(v.toByteArray().toHex());
    default:
        return AField.AsString();
    }
}

} // namespace

void SaveDatasetAsXml(TmrlDataset& ADataset, const String& AFile)
{
    QSaveFile file(AFile);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(
            QStringLiteral("\"%1\" cannot be written: %2").arg(AFile, file.errorString()));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("xml"));
    // Declared on the root element so that the whole document shares these prefixes. The strings
    // below must match them exactly, or the writer would make up prefixes of its own.
    xml.writeNamespace(QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"),
                       QStringLiteral("s"));
    xml.writeNamespace(QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"),
                       QStringLiteral("dt"));
    xml.writeNamespace(QStringLiteral("urn:schemas-microsoft-com:rowset"), QStringLiteral("rs"));
    xml.writeNamespace(QStringLiteral("#RowsetSchema"), QStringLiteral("z"));
    const String s = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
    const String dt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
    const String rs = QStringLiteral("urn:schemas-microsoft-com:rowset");
    const String z = QStringLiteral("#RowsetSchema");

    std::vector<String> names;
    xml.writeStartElement(s, QStringLiteral("Schema"));
    // The namespace behind the z prefix is # and this id, and the ElementType is named row:
    // together they tie each z:row to this schema.
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    xml.writeStartElement(s, QStringLiteral("ElementType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    xml.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    if (ADataset.CanModify())
        xml.writeAttribute(rs, QStringLiteral("updatable"), QStringLiteral("true"));
    for (int i = 0; i < ADataset.FieldCount(); ++i) {
        const TmrlField& f = *ADataset.Fields(i);
        const bool plain = IsXmlName(f.FieldName());
        // A field Part No at index 3 becomes the attribute c3, with its real name in rs:name and
        // the number 4, since rs:number counts from 1.
        names.push_back(plain ? f.FieldName() : QStringLiteral("c%1").arg(i));
        xml.writeStartElement(s, QStringLiteral("AttributeType"));
        xml.writeAttribute(QStringLiteral("name"), names.back());
        if (!plain)
            xml.writeAttribute(rs, QStringLiteral("name"), f.FieldName());
        xml.writeAttribute(rs, QStringLiteral("number"), QString::number(i + 1));
        if (!f.Required())
            xml.writeAttribute(rs, QStringLiteral("nullable"), QStringLiteral("true"));
        xml.writeAttribute(rs, QStringLiteral("writeunknown"), QStringLiteral("true"));
        if (f.DataType() == ftAutoInc)
            xml.writeAttribute(rs, QStringLiteral("autoincrement"), QStringLiteral("true"));
        const TXmlType type = XmlTypeOf(f);
        // From here on attributes belong to the datatype element: the writer adds them to the
        // element started last, so whatever AttributeType needs has to be written before this
        // line.
        xml.writeStartElement(s, QStringLiteral("datatype"));
        xml.writeAttribute(dt, QStringLiteral("type"), QLatin1String(type.Type));
        if (type.DbType)
            xml.writeAttribute(rs, QStringLiteral("dbtype"), QLatin1String(type.DbType));
        if (type.MaxLength > 0)
            xml.writeAttribute(dt, QStringLiteral("maxLength"), QString::number(type.MaxLength));
        if (type.Long)
            xml.writeAttribute(rs, QStringLiteral("long"), QStringLiteral("true"));
        if (f.Required())
            xml.writeAttribute(rs, QStringLiteral("maybenull"), QStringLiteral("false"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEmptyElement(s, QStringLiteral("extends"));
    // The prefix inside this value is plain text that the writer does not manage, so it depends on
    // rs being declared under that name above.
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    xml.writeEndElement(); // ElementType
    xml.writeEndElement(); // Schema

    xml.writeStartElement(rs, QStringLiteral("data"));
    // The place is taken before First moves the cursor, and gone back to while the controls are
    // still off.
    const TBookmark place = ADataset.GetBookmark();
    ADataset.DisableControls();
    try {
        for (ADataset.First(); !ADataset.Eof(); ADataset.Next()) {
            // An empty element still takes the attributes written right after it; the next element
            // closes it.
            xml.writeEmptyElement(z, QStringLiteral("row"));
            for (int i = 0; i < ADataset.FieldCount(); ++i) {
                const TmrlField& f = *ADataset.Fields(i);
                // A null field gets no attribute at all, which keeps it apart from an empty text,
                // written as an empty attribute.
                if (!f.IsNull())
                    xml.writeAttribute(names[size_t(i)], XmlValue(f));
            }
        }
        if (place >= 0)
            ADataset.GotoBookmark(place);
    } catch (...) {
        ADataset.EnableControls();
        throw;
    }
    ADataset.EnableControls();
    xml.writeEndElement(); // data
    xml.writeEndElement(); // xml
    // After a write error the commit is not tried, and the QSaveFile discards its temporary file
    // when it goes out of scope.
    if (xml.hasError() || !file.commit())
        throw EInOutError(
            QStringLiteral("\"%1\" cannot be written: %2").arg(AFile, file.errorString()));
}

} // namespace kvndb
