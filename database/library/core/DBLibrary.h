#pragma once

// The library's one state per process: the field mapping with its connection, the defaults,
// the lookup object (which exists exactly while the database is on), the handle table and the
// look of the dialogs, with the operations of the control, look and set-up query exports.

#include "database/library/core/DBLookup.h"
#include "database/library/core/DBObjList.h"
#include "database/library/core/DataBaseSetup.h"

#include <cstdint>
#include <functional>
#include <memory>

struct TDBDefs {
    // As the host gave it.
    int16_t ReadOnly = 0;
    String Path;
    int ProgramType = 0;
};

struct TDBLook {
    uint32_t GradientStartColor = 0;
    uint32_t GradientEndColor = 0;
    uint32_t GradientHotTrackColor = 0;
    bool GradientEnable = false;
    bool UseLargeIcons = false;
};

class TDBLibrary {
public:
    TDBLibrary();
    ~TDBLibrary();
    TDBLibrary(const TDBLibrary&) = delete;
    TDBLibrary& operator=(const TDBLibrary&) = delete;

    // None after CloseDBDll.
    TDataBaseSetup* Setup() const { return fSetup.get(); }
    TDBDefs* Defs() const { return fDefs.get(); }
    TDBDlg* Dlg() const { return fDlg.get(); }
    TDBObjList& Handles() { return fHandles; }
    const TDBLook& Look() const { return fLook; }
    bool DataBaseOn() const { return fSetup && fSetup->DataBaseOn() && fDlg; }

    void SetDBApplication(intptr_t Window) { fOwnerWindow = Window; }
    intptr_t OwnerWindow() const { return fOwnerWindow; }
    void SetDBResourceInstance(intptr_t Module) { fResourceModule = Module; }
    void szSetDBSysHomeDir(const String& SysDir, const String& HomeDir);
    void szSetHollinrary(const String& Folder);
    void SetDBProgramType(int Code);
    void SetDBOemType(int Code);
    void SetDBReadOnly(int16_t Value);
    void szSetAppIniFileSection(const String& SectionWord);
    void szSaveAppInifileSection(const String& SectionWord);
    bool szLoadDbSetupFromIniFIle(const String& FileName);
    bool szSaveDBSetupToIniFile(const String& FileName);
    bool SetDatabaseOn(bool On);
    void CloseDBDll();
    bool isUsingADO() const;
    // The QtSql connection name hosts run their own queries on; empty without connection.
    String GetADOConnection() const;
    void ReloadDBLanguage();
    String FormsSettingsFile() const { return fFormsFile; }

    void SetDBDlgFlatStyle(bool Flat);
    bool DBDlgFlat() const { return fDlgFlat; }
    void SetDBDlgIconSize(bool Large);
    void SetDBDlgGradientStyle(uint32_t Start, uint32_t End, uint32_t HotTrack, bool Enable);
    void SetLongHintWindow(intptr_t Window) { fLongHintWnd = Window; }
    intptr_t LongHintWindow() const { return fLongHintWnd; }
    // Hints reach the host window cut to 255 characters.
    static String LongHintText(const String& Hint) { return Hint.left(255); }

    String GetDBTableName() const;
    String GetDBAliasName();
    String GetDBAliasAndTableName();
    bool ISDBFieldAssigned(int Kind) const { return fSetup && fSetup->ISFieldAssigned(Kind); }
    String GetDBAssignedFieldName(int Kind) const
    {
        return fSetup ? fSetup->GetAssignedFieldName(Kind) : String();
    }
    // Another table: the lookup object made anew, the mapping read for it. False for the same
    // table (any case).
    bool ChangeDataBase(const String& TableName);

private:
    void FreeDlg();

    std::unique_ptr<TDataBaseSetup> fSetup;
    std::unique_ptr<TDBDefs> fDefs;
    std::unique_ptr<TDBDlg> fDlg;
    TDBObjList fHandles;
    TDBLook fLook;
    intptr_t fOwnerWindow = 0;
    intptr_t fResourceModule = 0;
    intptr_t fLongHintWnd = 0;
    String fFormsFile;
    bool fDlgFlat = false;
};

// The window side applies a changed look (flat style, icon size, gradient) to the image module
// and the lookup window; registered by the window library.
using TDBLookChanged = std::function<void()>;
void SetDBLookChanged(TDBLookChanged Hook);
// After the language was read again: the lookup's texts follow (the window side registers it).
using TDBTextsReloaded = std::function<void(TDBDlg* Dlg)>;
void SetDBTextsReloaded(TDBTextsReloaded Hook);

// The process's library state, made on first use.
TDBLibrary& DBLibrary();
// Ends it (unloading); the next DBLibrary() makes a fresh one.
void ResetDBLibrary();
