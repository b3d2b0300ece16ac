#pragma once

// The parts of an Open XML workbook package that both the reader and the sheet update need:
// the zip package read part by part, and the workbook part's list of sheets.

#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QByteArrayView>

#include <utility>
#include <vector>

struct zip;

namespace spreadsheet_detail {

// Raises EExcelError "Cannot read the workbook ...: Why".
[[noreturn]] void FailRead(const String& FileName, const String& Why);

// Raises EExcelWriteError "Cannot write to file <name>: Cause".
[[noreturn]] void FailWrite(const String& FileName, const String& Cause);
// Puts the finished file Temp in place of FileName through a file written beside it and
// renamed over it, so that readers see the old or the new file, never half of one.
void SaveOver(const String& FileName, const String& Temp);

// A package opened read-only; every failure raises EExcelError naming the file and the part.
class TPackage {
public:
    explicit TPackage(const String& FileName);
    ~TPackage();
    TPackage(const TPackage&) = delete;
    TPackage& operator=(const TPackage&) = delete;

    bool Has(const String& Name) const;
    QByteArray Read(const String& Name) const;
    const String& FileName() const { return fFileName; }

private:
    String fFileName;
    struct zip* fZip = nullptr;
};

struct TWorkbookPart {
    // Name and part of every sheet in workbook order.
    std::vector<std::pair<String, String>> Sheets;
    // The sheet shown when the workbook opens, from 0.
    int ActiveSheet = 0;
    // Serial dates count from 1904-01-01 instead of 1900-01-01.
    bool Date1904 = false;
};
TWorkbookPart ReadWorkbookPart(const TPackage& Package);

// "BC12" gives column 54 and row 11 (from 0); false without letters or digits or beyond the
// sheet's limits.
bool CellPosition(QByteArrayView Reference, size_t& Row, size_t& Column);

// A pull reader of the XML of a sheet or of the shared texts, several times faster than
// QXmlStreamReader on the large parts a list makes. It checks what it reads: tags nest and
// close, entities are known; a document type is refused. Names are local (a prefix is dropped).
class TXmlScanner {
public:
    enum TToken {
        Start,
        End,
        Text,
        Done
    };
    explicit TXmlScanner(const QByteArray& Xml);

    // Done at the end and after an error.
    TToken Next();
    bool HasError() const { return !fError.isEmpty(); }
    const String& ErrorString() const { return fError; }

    // Of a Start or End token.
    QByteArrayView Name() const { return fName; }
    // Of a Start token: the value of an attribute by local name, entities decoded (valid until
    // the next call); empty when it is missing.
    QByteArrayView Attribute(QByteArrayView LocalName);
    // Of a Text token.
    String TextValue();

    // From a Start token: to the end of its element, and the text of everything inside it.
    void SkipElement();
    String ElementText();

private:
    void Fail(const String& Why);
    bool Decode(QByteArrayView Raw, QByteArray& Out);
    TToken StartTag();

    // Held here, so a scanner may be made from a temporary.
    const QByteArray fXml;
    const char* fData;
    qsizetype fSize;
    qsizetype fPos = 0;
    String fError;
    QByteArrayView fName;
    QByteArrayView fRaw;
    bool fCData = false;
    bool fPendingEnd = false;
    std::vector<QByteArrayView> fOpen;
    std::vector<std::pair<QByteArrayView, QByteArrayView>> fAttributes;
    QByteArray fDecoded;
};

// True for the first bytes of a zip package.
bool IsPackage(const QByteArray& Head);

// Decodes the escapes of the Open XML string type: "_x000D_" is a carriage return.
String UnescapeXString(const String& Text);
// The reverse for the text of a cell: characters XML cannot carry and carriage returns (which
// XML parsers turn into line feeds) become escapes, and an "_x" that would read as one is kept
// by escaping its "_".
String EscapeXString(const String& Text);

} // namespace spreadsheet_detail
