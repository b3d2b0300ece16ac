#pragma once
// One documentation run: the worker thread with a facade of its own on its own connection, and
// the modal progress window it reports to.

#include "tools/symboldoc/app/GlimmarGenerator.h"

#include "tools/toolkit/FormExecution.h"
#include "tools/toolkit/ToolsThread.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace symboldoc {

class TMakeGlimmarThread : public TToolsThread {
    Q_OBJECT
public:
    // AFiles is not owned and must outlive the thread.
    TMakeGlimmarThread(const QStringList& AFiles, const TConfigGlimmar& AConfig);
    ~TMakeGlimmarThread() override;

    // The progress window; its status texts are posted to the window's thread.
    void SendOutputTo(TCustomFormExecution* AForm) { FOutputForm = AForm; }
    TGlimmarResult ExitCode() const { return FExitCode; }
    int32_t NewProjectHandle() const { return FNewProjectHandle; }
    // The names and titles of the symbols that did not fit a page.
    const QStringList& SymbolsToBigList() const { return FTooBig; }
    // Test seam of the generator's page copies.
    std::function<void(int)> BeforeCopyPage;

protected:
    void Execute() override;

private:
    const QStringList& FFiles;
    TConfigGlimmar FConfig;
    QPointer<TCustomFormExecution> FOutputForm;
    TGlimmarResult FExitCode = rcError;
    int32_t FNewProjectHandle = 0;
    QStringList FTooBig;
};

// Releases the window thread's facade, runs the documentation of AFiles on a worker under the
// progress window shown modally, and makes a new facade afterwards. AThread, when given, sees
// the thread before it starts.
TGlimmarResult RunDocumentation(const QStringList& AFiles, const TConfigGlimmar& AConfig,
                                const std::function<void(TMakeGlimmarThread&)>& AThread = {});

} // namespace symboldoc
