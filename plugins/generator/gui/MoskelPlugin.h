#pragma once
// The project creation plug-in object: the parameter string as a list of items, the facade over
// the host's application, and the run modes (generator window, silent generation, variable list
// on the open drawing, project definition file from the open project).

#include "plugins/generator/base/CustomPlugin.h"

#include <memory>

class TKvnOle;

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
    TKvnOle* Kvn() const { return FKvn.get(); }

    // Kind of project definition file from the item "Format" (1..3), unknown without it.
    uint8_t FormatParameter() const;
    // "Filename" of "ConnectionString", absolute; "TableName"; the "ProjectID" item.
    String ConnectionFilename() const;
    String ConnectionTableName() const;
    String ProjectIDParameter() const;
    // The passes of a silent batch: "1" once for a table, else the given identifiers.
    static QStringList SilentPasses(uint8_t kind, const String& projectIDs);

private:
    void CreateTagList();
    String ConnectionItem(const String& name) const;

    TProgramMode FProgramMode = pmNormal;
    bool FSilentMode = false;
    std::unique_ptr<TKvnOle> FKvn;
};
