#pragma once
// The project generator: builds a new project in the running program from a project definition
// file, updates the open project from one, or writes one from the open project. Everything it
// changes goes through the automation facade.

#include "Preview.h"
#include "plugins/base/ProgressManager.h"

#include "platform/rtl/Types.h"

#include <memory>

class TKvn;
class TTagListRows;
class TTagListRowsItem;

class TMoskel {
public:
    explicit TMoskel(TKvn& kvn);
    ~TMoskel();

    bool SilentMode() const { return FSilentMode; }
    void SetSilentMode(bool value) { FSilentMode = value; }
    // The preview of the last run (null before one).
    TPreview* Preview() const { return FPreview.get(); }

    // True when the project was generated.
    bool CreateTemplateProject(const String& tagDataFile, const TGetProgressMan& getProgressMan);
    // True when the open project was updated.
    bool UpdateTemplateProject(const String& tagDataFile, const TGetProgressMan& getProgressMan);
    // True when the file was written.
    bool DumpTemplateProject(const String& tagDataFile, int& tagCount, int& pagesWTagsCount,
                             bool doOpen, IProgressManager* progressMan);

private:
    std::unique_ptr<TTagListRows> LoadRows(const String& tagDataFile);
    bool CheckAndPreview(TTagListRows& rows, const String& baseDir, IProgressManager* progress);
    bool CheckBeforeUpdate(TTagListRows& rows, const TStrings* pageNumbers);
    int PlaceSubDrawings(int& index, int mainPage, IProgressManager* progress,
                         const TStrings* mainTags, const String& mainTemplate, TTagListRows& rows);
    void CheckFolderAliases(const TTagListRows& rows);
    void WriteHeaderDesignations(const TTagListRows& rows);
    void WriteHeaderProjectData(const TTagListRows& rows);
    void FinishPreview();

    TKvn& FKvn;
    std::unique_ptr<TPreview> FPreview;
    bool FSilentMode = false;
};

// The caption of the generator's messages and progress.
String GeneratorTitle();
