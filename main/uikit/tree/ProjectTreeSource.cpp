/*
 * Supplies the default answers of the tree's host for sub-drawing commands: they log that the
 * function is absent and change nothing, and the list window becomes a message box. Previews come
 * from one factory shared by all hosts, which has to be registered before CreatePreview can return
 * one.
 */
#include "uikit/tree/ProjectTreeSource.h"

#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "uicore/Dialogs.h"

#include <QMainWindow>

namespace {

void Absent(const char* AWhat, const String& AFile)
{
    LogMessage(QStringLiteral("Sub-drawing browser: %1 is not available here (%2)")
                   .arg(QString::fromLatin1(AWhat), AFile));
}

// Being a local static, the factory is created at first use, so registering it during static
// initialisation works in any order.
TSubDrawPreviewFactory& PreviewFactory()
{
    static TSubDrawPreviewFactory Factory;
    return Factory;
}

} // namespace

void SetSubDrawPreviewFactory(TSubDrawPreviewFactory AFactory)
{
    PreviewFactory() = std::move(AFactory);
}

bool HasSubDrawPreviewFactory()
{
    return static_cast<bool>(PreviewFactory());
}

std::unique_ptr<ISubDrawPreview> IProjectTreeHost::CreatePreview()
{
    // Calling an empty std::function would throw, so without a factory the answer is null, which
    // callers have to expect.
    return PreviewFactory() ? PreviewFactory()(MainWindow()) : nullptr;
}

void IProjectTreeHost::BeginPlaceSubDrawing(const String& AFile)
{
    Absent("placing", AFile);
}

void IProjectTreeHost::DropPlace(const String& AFile, bool)
{
    Absent("dropping", AFile);
}

void IProjectTreeHost::OpenSubDrawing(const String& AFile)
{
    Absent("opening", AFile);
}

void IProjectTreeHost::NewSubDrawing(const String& AFolder)
{
    Absent("a new file", AFolder);
}

bool IProjectTreeHost::SaveSubDrawingAs(const String& AFolder)
{
    Absent("saving", AFolder);
    return false;
}

void IProjectTreeHost::ShowRenameSymbolsDialog()
{
    Absent("the rename options", String());
}

void IProjectTreeHost::ShowListWindow(const String& ATitle, const std::vector<String>& ALines)
{
    MessageDlgOk(ATitle, QStringList(ALines.begin(), ALines.end()).join(QStringLiteral("&&")),
                 mtInformation);
}
