/*
 * Copies configurations by value and holds the single process-wide one. TConfig::Assign passes the
 * nested parts to their own assignment, and both classes list their fields by hand, so a new field
 * has to be added there or copies will miss it.
 */
#include "GeneratorConfig.h"

#include "platform/rtl/Classes.h"

TConfigGeneration::TConfigGeneration() : FTemplateFilepaths(std::make_unique<TStringList>()) {}

TConfigGeneration::~TConfigGeneration() = default;

// The default constructor runs first because the assignment fills an existing folder list; each
// object thus keeps a list of its own.
TConfigGeneration::TConfigGeneration(const TConfigGeneration& other) : TConfigGeneration()
{
    *this = other;
}

TConfigGeneration& TConfigGeneration::operator=(const TConfigGeneration& other)
{
    if (this == &other)
        return *this;
    ProjectID = other.ProjectID;
    ForceTemplate = other.ForceTemplate;
    FTemplateFilepaths->Assign(other.FTemplateFilepaths.get());
    UpdateLists = other.UpdateLists;
    UpdateGraphicalPlans = other.UpdateGraphicalPlans;
    UpdateFromDB = other.UpdateFromDB;
    MergeRefDes = other.MergeRefDes;
    SetExplorerWindowPath = other.SetExplorerWindowPath;
    AutoNumSymbolNames = other.AutoNumSymbolNames;
    PLCSync = other.PLCSync;
    MakeInvisibleUnrefSignals = other.MakeInvisibleUnrefSignals;
    MakeInvisibleUnrefCables = other.MakeInvisibleUnrefCables;
    return *this;
}

TConfig::TConfig(const String& iniFileName) : FInifilename(iniFileName) {}

void TConfig::Assign(const TConfig& other)
{
    if (this == &other)
        return;
    FInifilename = other.FInifilename;
    FGeneration = other.FGeneration;
    FDump = other.FDump;
    Initialized = other.Initialized;
    Delimiter = other.Delimiter;
    QuoteChar = other.QuoteChar;
    TableName = other.TableName;
    Logging = other.Logging;
    ProjectDefFormat = other.ProjectDefFormat;
}

// Built on the first call, with Initialized false until the settings are loaded.
TConfig& CurrentConfig()
{
    static TConfig config;
    return config;
}
