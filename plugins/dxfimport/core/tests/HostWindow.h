#pragma once
// The real main window for the import's tests, seen only through the automation interfaces (the
// host's own headers clash with the import's names, so they stay in HostWindow.cpp).

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <memory>

namespace dxftest {

class THostWindow {
public:
    THostWindow();
    ~THostWindow();
    THostWindow(const THostWindow&) = delete;
    THostWindow& operator=(const THostWindow&) = delete;
    // A new project of APages pages, the active one; its drawing.
    kvn::KvnPtr<kvn::IKvnDrawing> NewDrawing(int APages);
    kvn::KvnPtr<kvn::IKvnApplication> Application() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace dxftest
