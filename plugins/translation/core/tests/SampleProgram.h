#pragma once
// The real program in process with the program folder's texts, and the sample project opened in
// it from a copy.

#include "main/automation/AutomationServices.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"

#include "libraries/automation/abi/AllSafe.h"
#include "plugins/base/ToolLanguage.h"

#include <QFile>

namespace translationtest {

class TSampleProgramTest : public oldapptest::OldAppFixture {
protected:
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        OldAppFixture::SetUp();
    }
    kvn::KvnPtr<kvn::IKvnDocument> OpenSample()
    {
        const QString Copy = Path("MotorStarter.PRO");
        EXPECT_TRUE(QFile::copy(
            mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"), Copy));
        const kvn::safe::IKvnApplication Application(kvn::AutomationApplication());
        return kvn::safe::IKvnDocuments(Application.Get_Documents()).Open(Copy);
    }
    // The open document whose file name ends so (the translated copy: "_ENU.PRO"); none when
    // none is open.
    static kvn::KvnPtr<kvn::IKvnDocument> OpenDocumentNamed(const QString& AEnd)
    {
        const kvn::safe::IKvnApplication Application(kvn::AutomationApplication());
        const kvn::safe::IKvnDocuments Documents(Application.Get_Documents());
        kvn::KvnPtr<kvn::IKvnDocument> Found;
        for (int I = 0; I < Documents.Get_Count(); ++I)
            if (kvn::safe::IKvnDocument(Documents.Item(I)).Get_FileName().endsWith(AEnd))
                Found = Documents.Item(I);
        return Found;
    }
};

} // namespace translationtest
