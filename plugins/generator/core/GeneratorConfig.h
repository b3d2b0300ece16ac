#pragma once
// The project generator's configuration: what a generation does, what a project definition file
// written from the open project holds, and how delimited-text definition files are read. One
// process-wide object, CurrentConfig, is read by all of the generator's code.

#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>

class TStringList;

enum TPLCSync : uint8_t {
    psNone = 0,
    psFromPLCref = 1,
    psToPLCref = 2
};

class TConfigGeneration {
public:
    TConfigGeneration();
    ~TConfigGeneration();
    TConfigGeneration(const TConfigGeneration& other);
    TConfigGeneration& operator=(const TConfigGeneration& other);
    void Assign(const TConfigGeneration& other) { *this = other; }

    String ProjectID;
    String ForceTemplate;
    // One item per folder: alias "=" folder.
    TStringList* TemplateFilepaths() const { return FTemplateFilepaths.get(); }
    bool UpdateLists = false;
    bool UpdateGraphicalPlans = false;
    bool UpdateFromDB = false;
    bool MergeRefDes = false;
    // Set by the silent run from its parameters; never stored.
    bool SetExplorerWindowPath = false;
    bool AutoNumSymbolNames = false;
    TPLCSync PLCSync = psNone;
    bool MakeInvisibleUnrefSignals = false;
    bool MakeInvisibleUnrefCables = false;

private:
    std::unique_ptr<TStringList> FTemplateFilepaths;
};

struct TConfigDump {
    bool DumpRowHeaders = false;
    bool DumpRowIdents = true;
    bool DumpProjectData = false;
    bool DumpFolders = false;
    bool DumpGenerationOptions = false;
    bool DumpReferenceDesignations = false;
    bool DumpAdditionalTemplateData = true;

    void Assign(const TConfigDump& other) { *this = other; }
};

// Kinds of project definition file.
enum : uint8_t {
    pdfTable = 0,
    pdfDatabase = 1,
    pdfSigmaXml = 2,
    pdfNotGiven = 255
};

class TConfig {
public:
    explicit TConfig(const String& iniFileName = String());
    // Every field is copied; the parts and the folder list by value.
    void Assign(const TConfig& other);

    const String& IniFileName() const { return FInifilename; }
    TConfigGeneration& Generation() { return FGeneration; }
    const TConfigGeneration& Generation() const { return FGeneration; }
    TConfigDump& Dump() { return FDump; }
    const TConfigDump& Dump() const { return FDump; }

    bool Initialized = false;
    QChar Delimiter = u';';
    QChar QuoteChar = u'"';
    String TableName = QStringLiteral("Korvane");
    // The row log of a run; never stored.
    bool Logging = false;
    uint8_t ProjectDefFormat = pdfTable;

private:
    String FInifilename;
    TConfigGeneration FGeneration;
    TConfigDump FDump;
};

// Made when the library is loaded, not Initialized.
TConfig& CurrentConfig();
