/*
 * Turns dataset records into delimited text inside a TKvnFile and has that file saved, zipped or
 * read back as a preview. The public exports create the file, run WriteDataset over the records
 * and close it; each value passes WriteField for quoting and WriteText for the writing. Results
 * are integer codes with 0 for success, and the first other code ends the work. ReportError puts
 * failures before the installed handler, whose answer replaces the code. LoadSetup and SaveSetup
 * keep the options in a section of the definition file.
 */
#include "tools/dbeditor/core/CsvExport.h"

#include "database/library/core/DBDataset.h"
#include "main/files/KvnFiles.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>

namespace kvndb {

TCSVExport::TCSVExport()
{
    // The window installs the handler that shows the failure; headless the code stops the export.
    errorproc = [](int Code, const String&, TErrorTypes) { return Code; };
}

TCSVExport::~TCSVExport() = default;

bool TCSVExport::IsOpen() const
{
    return fexpFile && fexpFile->ISOpen();
}

void TCSVExport::Close()
{
    fexpFile.reset();
}

// The handler decides what becomes of a failure: if it returns 0 the caller sees success and goes
// on. A code of 0 never reaches it.
int TCSVExport::ReportError(int Code)
{
    if (Code == 0 || !errorproc)
        return Code;
    return errorproc(Code, fexpFile ? fexpFile->ErrorMsg() : String(), EExpFile);
}

int TCSVExport::Open(const String& AExpFile)
{
    fexpFile = std::make_unique<TKvnFile>();
    return ReportError(fexpFile->CreateFile(AExpFile));
}

// The code is returned without being reported, so each caller chooses whether the handler hears of
// it.
int TCSVExport::CreateText(const String& AFile)
{
    if (!fexpFile)
        fexpFile = std::make_unique<TKvnFile>();
    // 0 stands for the program's ANSI code page, as the container's creation by number reads it.
    return fexpFile->CreateFile(AFile, CodePage);
}

int TCSVExport::WriteText(const String& Text)
{
    if (!fexpFile)
        return kfNotOpen;
    return ReportError(fexpFile->WriteStr(Text));
}

int TCSVExport::WriteField(const String& Text)
{
    // With ; as delimiter and AllWaysUsePing off, a;b becomes "a;b" and 5" becomes "5""", while
    // plain text stays as it is. With AllWaysUsePing on, an empty value is written as two quotes.
    const bool quote = AllWaysUsePing || Text.contains(Delimit) || Text.contains(u'"');
    String out;
    if (quote)
        out = u'"' + String(Text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    else
        out = Text;
    // An empty unquoted value needs no write; the delimiters around it keep its column.
    return out.isEmpty() ? 0 : WriteText(out);
}

namespace {

// Names given by the caller win over visibility and set the order; a name the dataset lacks is
// skipped without an error.
std::vector<TmrlField*> FieldsToWrite(TmrlDataset& ADataset, const QStringList& Names)
{
    std::vector<TmrlField*> fields;
    if (Names.isEmpty()) {
        for (int i = 0; i < ADataset.FieldCount(); ++i)
            if (ADataset.Fields(i)->Visible())
                fields.push_back(ADataset.Fields(i));
    } else
        for (const String& name : Names)
            if (TmrlField* f = ADataset.FindField(name))
                fields.push_back(f);
    return fields;
}

// Shared by the title line and the records, which differ in what Field writes for a field. The
// delimiter goes before every field but the first, so none trails; with no fields at all the line
// is just its end.
template <typename F>
int WriteFields(const std::vector<TmrlField*>& Fields, QChar Delimit, F&& Field,
                const std::function<int(const String&)>& Write)
{
    bool firstField = true;
    for (TmrlField* f : Fields) {
        if (!firstField) {
            const int rc = Write(String(Delimit));
            if (rc != 0)
                return rc;
        }
        firstField = false;
        const int rc = Field(f);
        if (rc != 0)
            return rc;
    }
    return Write(QStringLiteral("\r\n"));
}

} // namespace

int TCSVExport::WriteRecordFromDataset(TmrlDataset& ADataset)
{
    return WriteFields(
        FieldsToWrite(ADataset, ExportFields), Delimit,
        [this](TmrlField* f) { return WriteField(f->AsString()); },
        [this](const String& t) { return WriteText(t); });
}

int TCSVExport::WriteFieldNamesRecord(TmrlDataset& ADataset)
{
    return WriteFields(
        FieldsToWrite(ADataset, ExportFields), Delimit,
        [this](TmrlField* f) { return WriteField(f->FieldName()); },
        [this](const String& t) { return WriteText(t); });
}

// The items are written as they stand, without quoting: a and b give a;b and a line end. An empty
// list writes nothing, not even the line end.
int TCSVExport::WriteRecordFromStringList(const QStringList& List)
{
    for (int i = 0; i < List.size(); ++i) {
        const int rc =
            WriteText(List[i] + (i + 1 < List.size() ? String(Delimit) : QStringLiteral("\r\n")));
        if (rc != 0)
            return rc;
    }
    return 0;
}

int TCSVExport::WriteDataset(TmrlDataset& ADataset, const TExportProgress* Progress)
{
    // The loop moves the dataset's cursor, so the controls are off during it and the bookmark
    // brings the cursor back, after an exception as well.
    ADataset.DisableControls();
    const TBookmark mark = ADataset.GetBookmark();
    int result = 0;
    int written = 0;
    try {
        const int count = ADataset.RecordCount();
        // Limits the progress calls for large datasets: 1000 records report every 10th, 250 every
        // 2nd, and below 200 each one.
        const int step = count > 100 ? count / 100 : 1;
        if (Progress && Progress->SetMaximum)
            Progress->SetMaximum(count);
        if (Progress && Progress->SetPosition)
            Progress->SetPosition(0);
        if (FieldNamesInFirstRecord)
            result = WriteFieldNamesRecord(ADataset);
        if (result == 0) {
            ADataset.First();
            while (!ADataset.Eof()) {
                result = WriteRecordFromDataset(ADataset);
                if (result != 0)
                    break;
                ++written;
                if (Progress && Progress->SetPosition && written % step == 0)
                    Progress->SetPosition(written);
                ADataset.Next();
            }
        }
        // Reports the true end, which the step can miss: with 251 records and a step of 2 the loop
        // stops reporting at 250.
        if (Progress && Progress->SetPosition)
            Progress->SetPosition(written);
    } catch (...) {
        ADataset.GotoBookmark(mark);
        ADataset.EnableControls();
        throw;
    }
    ADataset.GotoBookmark(mark);
    ADataset.EnableControls();
    return result;
}

int TCSVExport::ExportDatasetToFile(const String& AFile, TmrlDataset& ADataset,
                                    const TExportProgress* Progress)
{
    int result = CreateText(AFile);
    if (result != 0)
        result = ReportError(result);
    else {
        result = WriteDataset(ADataset, Progress);
        if (result == 0) {
            // Closing is what saves the text, so it is left out after a failure and the reset
            // below drops what was built.
            const int rc = fexpFile->CloseFile();
            if (rc != 0)
                result = ReportError(rc);
        }
    }
    fexpFile.reset();
    return result;
}

int TCSVExport::ExportDatasetToZipFile(const String& AZipFile, const String& AFile,
                                       TmrlDataset& ADataset, const TExportProgress* Progress)
{
    if (setUpUserInfo)
        setUpUserInfo(iMakeMemFile, AFile, String());
    int result = CreateText(AFile);
    if (result == 0) {
        // The archive's name and the zip flag have to be set before CloseFile, which acts on them.
        fexpFile->SetZipFileName(AZipFile);
        fexpFile->SetInZip(true);
        result = WriteDataset(ADataset, Progress);
        if (result == 0) {
            if (setUpUserInfo)
                setUpUserInfo(iAddToZipfile, AFile, AZipFile);
            // A failed archive must not read as success.
            const int rc = fexpFile->CloseFile();
            if (rc != 0)
                result = ReportError(rc);
        }
    }
    fexpFile.reset();
    return result;
}

String TCSVExport::GetPreviewRecord(TmrlDataset& ADataset)
{
    const TBookmark mark = ADataset.GetBookmark();
    // A file still open from before is dropped, or the preview's text would go into it.
    fexpFile.reset();
    String text;
    int rc = CreateText(QStringLiteral("PREVIEW"));
    if (rc == 0 && FieldNamesInFirstRecord)
        rc = WriteFieldNamesRecord(ADataset);
    // Starts at the current record, not at the first, and stops early at the end of the dataset;
    // the bookmark undoes the moves.
    for (int i = 0; rc == 0 && i < 5 && !ADataset.Eof(); ++i) {
        rc = WriteRecordFromDataset(ADataset);
        ADataset.Next();
    }
    if (rc == 0) {
        // What is still buffered has to reach the container before the text is read back. A
        // failure the handler answers with 0 does not empty the preview.
        const int flush = fexpFile->Flush();
        if (flush != 0 && ReportError(flush) != 0)
            rc = kfWriteError;
    }
    if (rc == 0) {
        fexpFile->GotoStartOfFile();
        text = fexpFile->asString();
    }
    ADataset.GotoBookmark(mark);
    return text;
}

QStringList TCSVExport::LoadSetup(const String& ExpFileName, bool& HasSetup)
{
    HasSetup = false;
    // Without a definition file the current options stay as they are; with one, a missing section
    // sets them to the defaults below.
    if (IDBFileName.isEmpty())
        return {};
    TMemIniFile ini(IDBFileName);
    // The folder is left out: /data/parts.csv uses the section Export_parts.csv, and so does a
    // parts.csv elsewhere.
    const String section = QStringLiteral("Export_") + QFileInfo(ExpFileName).fileName();
    HasSetup = ini.SectionExists(section);
    Delimit = TextToDelimiter(ini.ReadString(section, QStringLiteral("$Delimit"), String()));
    AllWaysUsePing = ini.ReadBool(section, QStringLiteral("$UsePing"), true);
    FieldNamesInFirstRecord = ini.ReadBool(section, QStringLiteral("$FieldNamesRecord"), false);
    InZipFIle = ini.ReadBool(section, QStringLiteral("$InZipFile"), false);
    // An older definition's OEM switch: the program's OEM code page, 850 on a Western
    // installation.
    CodePage = ini.ReadBool(section, QStringLiteral("$OEMConvert"), false) ? 850 : UTF8WithMark;
    // A stored page number wins over the older switch, whose result is just the default here.
    CodePage = ini.ReadInteger(section, QStringLiteral("$CodePage"), CodePage);
    TStringList keys;
    ini.ReadSection(section, &keys);
    QStringList fields;
    // Keys beginning with $ are options; the others are the names of the chosen fields, in the
    // order of the file.
    for (int i = 0; i < keys.Count(); ++i)
        if (!keys.Strings(i).startsWith(u'$'))
            fields.append(keys.Strings(i));
    return fields;
}

void TCSVExport::SaveSetup(const String& ExpFileName, TmrlDataset& ADataset)
{
    if (IDBFileName.isEmpty())
        return;
    // Converted before it is loaded, because the file is then handled as UTF-16.
    if (QFileInfo::exists(IDBFileName))
        ConvertSettingsFileToUnicode(IDBFileName);
    TMemIniFile ini(IDBFileName, TIniEncoding::Utf16LE);
    const String section = QStringLiteral("Export_") + QFileInfo(ExpFileName).fileName();
    // Clearing the section first removes fields that are no longer chosen, which LoadSetup would
    // otherwise read as chosen, and the old $OEMConvert key.
    ini.EraseSection(section);
    ini.WriteString(section, QStringLiteral("$Delimit"), DelimiterToText(Delimit));
    ini.WriteInteger(section, QStringLiteral("$CodePage"), CodePage);
    ini.WriteBool(section, QStringLiteral("$FieldNamesRecord"), FieldNamesInFirstRecord);
    ini.WriteBool(section, QStringLiteral("$UsePing"), AllWaysUsePing);
    ini.WriteBool(section, QStringLiteral("$InZipFile"), InZipFIle);
    // The key alone carries the field, its value stays empty. With no explicit choice the visible
    // fields are stored, so a later load returns them as a fixed list.
    for (TmrlField* f : FieldsToWrite(ADataset, ExportFields))
        ini.WriteString(section, f->FieldName(), String());
    ini.UpdateFile();
}

} // namespace kvndb
