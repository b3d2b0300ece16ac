#pragma once
// The real main window's program in process with a plan host on its interfaces and a project of
// one page; Place puts a symbol file of data/Symbols on it.

#include "PlainRefDes.h"

#include "tools/plans/core/PlanSymbols.h"

#include "main/automation/oldapp/tests/OldAppFixture.h"

namespace plantest {

using namespace plan;

struct PlanProgramFixture : oldapptest::OldAppFixture {
    std::unique_ptr<TKvn> Kvn;
    std::unique_ptr<TPlanHost> Host;
    std::unique_ptr<plantest::TPlainRefDes> Format;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        Format = std::make_unique<plantest::TPlainRefDes>();
        NewProject("plan.pro", 1);
        const kvn::KvnPtr<kvn::IKvnApplication> Application = kvn::AutomationApplication();
        Kvn = std::make_unique<TKvn>(Application.Query<kvn::IApp>().Get(), Application.Get());
        Host = std::make_unique<TPlanHost>(*Kvn, Kvn->GetActiveOleProject().Get());
    }
    void TearDown() override
    {
        Host.reset();
        Kvn.reset();
        Format.reset();
        OldAppFixture::TearDown();
    }
    int32_t Place(const char* AFile, int32_t AX, int32_t AY)
    {
        const String File =
            mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromLatin1(AFile);
        const int32_t Handle = Kvn->PlaceSymbol(File, 0, AX, AY, 0, 0);
        EXPECT_NE(Handle, 0) << AFile;
        return Handle;
    }
};

} // namespace plantest
