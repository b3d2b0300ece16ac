#include "startup/RegisterAll.h"

#include "database/library/core/RegisterDBLibCore.h"
#include "files/RegisterFiles.h"
#include "foundation/RegisterFoundation.h"
#include "model/RegisterModel.h"
#include "project/RegisterProject.h"
#include "symbols/RegisterSymbols.h"

void RegisterAll()
{
    RegisterFoundation();
    RegisterModel();
    RegisterSymbols();
    RegisterFiles();
}

THookList AllHooks()
{
    THookList All;
    for (THookList (*List)() : {&PlatformRtlHooks, &FoundationCoreHooks, &ModelHooks, &ProjectHooks,
                                &SymbolsHooks, &FilesHooks, &DBLibCoreHooks})
        for (const THookInfo& Hook : List())
            All.push_back(Hook);
    return All;
}

QStringList LinkedLibraries()
{
    return QString::fromLatin1(MRL_LINKED_LIBRARIES).split(u',', Qt::SkipEmptyParts);
}
