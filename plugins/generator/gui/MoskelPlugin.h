#pragma once
// The project creation plug-in object: the parameter string as a list of items, the facade over
// the host's application, and the run modes (generator window, silent generation, variable list
// on the open drawing, project definition file from the open project).

#include "plugins/base/CustomPlugin.h"

#include <memory>

class TKvn;

enum TProgramMode {
    pmNormal,
    pmCreateTagList,
    pmDump
};

class TMoskelPlugin : public TCustomPlugin {
public:
    TMoskelPlugin();
    ~TMoskelPlugin() override;

    bool Get_UIInteractive() override;
    void Set_UIInteractive(bool value) override;
    void Set_ParamString(const String& value) override;
    void Set_KvnApplication(kvn::IKvnApplication* application) override;
    void SetDirectories(const String& sysDir, const String& homeDir) override;
    bool Execute() override;

    // True for an item name=value (name without case) unless the value is "FALSE" (no case), or
    // for the bare item.
    bool CheckParameter(const String& parameter) const;
    TProgramMode ProgramMode() const { return FProgramMode; }
    bool SilentMode() const { return FSilentMode; }
    TKvn* Kvn() const { return FKvn.get(); }
    // The facade the runs use; the one before is freed first.
    void SetFacade(std::unique_ptr<TKvn> kvn);

    // Kind of project definition file from the item "Format" (1..3), unknown without it.
    uint8_t FormatParameter() const;
    // "Filename" of "ConnectionString", absolute; "TableName"; the "ProjectID" item.
    String ConnectionFilename() const;
    String ConnectionTableName() const;
    String ProjectIDParameter() const;
    // The passes of a silent batch: "1" once for a table, else the given identifiers, else all
    // identifiers of the file's table ("Filename is missing", "File not found: ").
    static QStringList SilentPasses(uint8_t kind, const String& projectIDs,
                                    const String& fileName = {}, const String& tableName = {});
    // The kind of a file when none was given: ".XML" resource XML, a database name the template
    // database reads, else unknown.
    static uint8_t KindOfFile(const String& fileName);

    // The variable list of page 0 of the open drawing, with its messages.
    void CreateTagList();

private:
    void SilentGeneration(const String& fileName);
    // The host's status bar text during a silent batch.
    void ShowHostStatus(const String& text);
    String ConnectionItem(const String& name) const;

    TProgramMode FProgramMode = pmNormal;
    bool FSilentMode = false;
    std::unique_ptr<TKvn> FKvn;
};
