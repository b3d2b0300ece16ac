#pragma once

// The program's reader-writer with this library's dialogs registered as the program registers
// them, a scripted answerer, and a one-page project; the registrations before are restored.

#include "datadialogs/RegisterDataDialogs.h"
#include "docwindow/DocWindowFileServices.h"
#include "files/IoUserInterface.h"
#include "main/cadfile/tests/CadFileTestSupport.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

class TRegisteredDialogsTest : public cadtest::ProjectFileTest {
protected:
    TRegisteredDialogsTest()
    {
        RegisterDataDialogs();
        doctest::AddNamedPage(*Drawing, {"K1"});
        Drawing->SetPageIndex(1);
    }
    ~TRegisteredDialogsTest() override
    {
        SetCadFileServices(FServices);
        SetDocFileDialogs(FDialogs);
        SetCodePageQuestions({});
    }

    const TCadFileServices FServices = CadFileServices();
    const TDocFileDialogs FDialogs = DocFileDialogs();
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> Drawing = doctest::NewDrawing();
};
