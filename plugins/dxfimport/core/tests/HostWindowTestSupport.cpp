/*
 * Drives a gtest fixture by hand so that the host's main window lives exactly as long as one
 * THostWindow: constructing it runs SetUp, destroying it TearDown. NewDrawing reads the drawing
 * through the active document, so the project must be made first.
 */
#include "plugins/dxfimport/core/tests/HostWindow.h"

#include "main/automation/oldapp/tests/OldAppFixture.h"

#include "libraries/automation/abi/AllSafe.h"

namespace dxftest {

namespace {

struct TFixture : oldapptest::OldAppFixture {
    void TestBody() override {}
};

} // namespace

struct THostWindow::TImpl {
    TFixture Fixture;
};

THostWindow::THostWindow() : FImpl(std::make_unique<TImpl>())
{
    FImpl->Fixture.SetUp();
}

THostWindow::~THostWindow()
{
    FImpl->Fixture.TearDown();
}

kvn::KvnPtr<kvn::IKvnDrawing> THostWindow::NewDrawing(int APages)
{
    FImpl->Fixture.NewProject("import.kvn", APages);
    const kvn::safe::IKvnDocument Doc(
        kvn::safe::IKvnApplication(kvn::AutomationApplication()).Get_ActiveDocument());
    return Doc.Get_Drawing();
}

kvn::KvnPtr<kvn::IKvnApplication> THostWindow::Application() const
{
    return kvn::AutomationApplication();
}

} // namespace dxftest
