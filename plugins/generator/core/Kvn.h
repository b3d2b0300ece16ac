#pragma once
// The generator's automation facade: the old interface of TKvnOle plus what the generator reads
// through the application's object model (page functions, the active drawing). In process only.

#include "plugins/base/KvnOle.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <memory>

class TStringList;

class TKvn : public TKvnOle {
public:
    TKvn(kvn::IApp* app, kvn::IKvnApplication* application);

    kvn::IKvnApplication* ApplicationIntf() const { return FApplication.Get(); }
    void SetOleApplication(kvn::IKvnApplication* application);
    // The active document's drawing; null without a project.
    kvn::KvnPtr<kvn::IKvnDrawing> ActiveDrawing() const;

    int GetPageFunction(int pageIndex) const;
    String GetPageNumber(int pageIndex);
    std::unique_ptr<TStringList> GetPageNumbers();
    // None when the page or group has no list; page -1 with group -1 is the loaded sub drawing.
    std::unique_ptr<TStringList> GetPageTagData(int pageIndex, int group);
    std::unique_ptr<TStringList> GetPageTagNames(int pageIndex, int group);
    String GetProjectName();

private:
    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
};
