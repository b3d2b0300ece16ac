#pragma once

// Writes a dataset's visible fields as delimited text into a file, a zip archive or a preview.
// The text is built in memory and saved at the end, so a failed export leaves no partial file.

#include "tools/dbeditor/core/ImportEngine.h"

#include <memory>

class TKvnFile;
class TmrlDataset;

namespace kvndb {

// What the window's progress bar is told: its maximum and position.
struct TExportProgress {
    std::function<void(int Maximum)> SetMaximum;
    std::function<void(int Position)> SetPosition;
};

class TCSVExport {
public:
    TCSVExport();
    ~TCSVExport();
    TCSVExport(const TCSVExport&) = delete;
    TCSVExport& operator=(const TCSVExport&) = delete;

    static constexpr int UTF8WithMark = 65002;

    QChar Delimit = ListSeparator();
    bool AllWaysUsePing = true;
    bool FieldNamesInFirstRecord = false;
    // UTF-8 with its mark unless a definition names another: an ANSI page loses what it lacks
    // ("mm²" became one byte no UTF-8 reader takes).
    int CodePage = UTF8WithMark;
    String IDBFileName;
    bool InZipFIle = false;
    // The fields to write, in this order; empty: the dataset's visible fields. The wizard's
    // choice lives here, so the dataset's own fields are never changed.
    QStringList ExportFields;
    TErrorProc errorproc;
    std::function<void(TInfotypes Info, const String& FileName, const String& ZipName)>
        setUpUserInfo;

    int ExportDatasetToFile(const String& AFile, TmrlDataset& ADataset,
                            const TExportProgress* Progress = nullptr);
    int ExportDatasetToZipFile(const String& AZipFile, const String& AFile, TmrlDataset& ADataset,
                               const TExportProgress* Progress = nullptr);
    // Up to five records from the current one (and the title line); empty after a failure.
    String GetPreviewRecord(TmrlDataset& ADataset);
    int WriteFieldNamesRecord(TmrlDataset& ADataset);
    int WriteRecordFromDataset(TmrlDataset& ADataset);
    int WriteRecordFromStringList(const QStringList& List);
    int Open(const String& AExpFile);
    void Close();
    bool IsOpen() const;
    TKvnFile* Expfile() const { return fexpFile.get(); }

    // The export section of the definition file; the chosen fields, empty without IDBFileName.
    QStringList LoadSetup(const String& ExpFileName, bool& HasSetup);
    void SaveSetup(const String& ExpFileName, TmrlDataset& ADataset);

private:
    int WriteText(const String& Text);
    int WriteField(const String& Text);
    int ReportError(int Code);
    int WriteDataset(TmrlDataset& ADataset, const TExportProgress* Progress);
    int CreateText(const String& AFile);

    std::unique_ptr<TKvnFile> fexpFile;
};

} // namespace kvndb
