// A plug-in of the tests: a tool window with a translation grid over the active project's texts,
// set up as a plug-in host sets it up, so that the tests see the grid through the program's own
// loader.

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/shell/ShellPlugin.h"
#include "plugins/translation/core/Translation.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/gui/TranslationGrid.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QVBoxLayout>

namespace {

using namespace translation;
namespace S = kvn::safe;

constexpr TLangID English = 1033, German = 1031, French = 1036;

class TFormGridCheck final : public QWidget {
public:
    TFormGridCheck(QWidget* AParent, kvn::KvnPtr<kvn::IKvnApplication> AApplication)
        : QWidget(AParent, Qt::Tool), FApplication(std::move(AApplication))
    {
        setObjectName(QStringLiteral("FormGridCheck"));
        resize(900, 500);
        FTranslation.SetLanguage(English);
        FTranslation.AddLanguages(German);
        FTranslation.AddLanguages(French);
        FTranslation.InitFromProjectSync(ActiveDocument(), nullptr);
        Grid = new TCustomTranslationGrid(this);
        Grid->OnGetActiveDocument = [this] { return ActiveDocument(); };
        Grid->SetOnGetDefaultColumns([] { return TColumnOptions(tdPlacement | tdNotes); });
        auto* Layout = new QVBoxLayout(this);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->addWidget(Grid);
        TLangIDList Languages;
        Languages.Assign({German, French});
        Grid->Init(English, Languages, &FTranslation.Texts());
        // Equal texts are joined as the checked action says, as a host does after its first Init.
        Grid->Model().SetJoinDublets(Grid->Action("ActionShowEqualTextsOnceOnly")->isChecked());
    }

private:
    // Held until the next question, so that the grid's pointer stays valid meanwhile.
    kvn::IKvnDocument* ActiveDocument()
    {
        FDocument = S::IKvnApplication(FApplication).Get_ActiveDocument();
        return FDocument.Get();
    }

    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    kvn::KvnPtr<kvn::IKvnDocument> FDocument;
    TTranslation FTranslation;
    TCustomTranslationGrid* Grid = nullptr;
};

TShellDescriptor GridCheckDescriptor()
{
    TShellDescriptor Result;
    Result.Name = QStringLiteral("GridCheck");
    Result.LanguagePrefix = QStringLiteral("Kvntl");
    Result.NoDocumentText = 0;
    return Result;
}

class TGridCheckPlugin final : public TShellPlugin {
public:
    TGridCheckPlugin() : TShellPlugin(GridCheckDescriptor()) {}
    ~TGridCheckPlugin() override { SetSharedKvnApplication({}); }

protected:
    QWidget* CreateForm(QWidget* AParent) override
    {
        // This library's own copy of the folders and texts points at the host's.
        const S::IKvnApplicationPreferences Folders(
            S::IKvnApplication(KvnApplication()).Get_Preferences());
        const String Program = Folders.Get_LibraryFolder(-1);
        KvnDefs().SetSystemDirectory(Program);
        KvnDefs().SetHomeDirectory(Folders.Get_LibraryFolder(-2));
        ToolStrings().SetProgramFolder(Program);
        ProgramStrings().SetProgramFolder(Program);
        SetSharedKvnApplication(KvnApplication());
        return new TFormGridCheck(AParent, KvnApplication());
    }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TGridCheckPlugin)
