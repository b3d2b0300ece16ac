#include "MoskelPlugin.h"

#include "FormTemplateProjects.h"

#include "FormPreview.h"

#include "plugins/base/KvnApplicationEx.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/KvnOle.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/generator/core/CarrowModule.h"
#include "plugins/generator/core/GeneratorConfig.h"
#include "plugins/generator/core/GeneratorMessages.h"
#include "plugins/generator/core/GeneratorSettings.h"
#include "plugins/generator/core/Moskel.h"
#include "plugins/generator/core/MoskelMessages.h"
#include "plugins/generator/core/PreviewWindow.h"
#include "plugins/generator/core/TagListReader.h"
#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/AllSafe.h"

#include "platform/rtl/Exceptions.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

String Unquoted(const String& text, QChar quote)
{
    if (text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

TMoskelPlugin::TMoskelPlugin()
{
    RegisterMoskelMessages();
}

TMoskelPlugin::~TMoskelPlugin()
{
    FKvn.reset();
}

bool TMoskelPlugin::Get_UIInteractive()
{
    return !FSilentMode;
}

void TMoskelPlugin::Set_UIInteractive(bool value)
{
    FSilentMode = !value;
    if (!value)
        SetMoskelSilent(true);
}

void TMoskelPlugin::Set_ParamString(const String& value)
{
    TCustomPlugin::Set_ParamString(value);
    FParams.Clear();
    FParams.SetDelimiter(u';');
    FParams.SetQuoteChar(u'"');
    FParams.SetStrictDelimiter(true);
    FParams.SetDelimitedText(value);
    // Blanks before an item are skipped.
    for (int i = 0; i < FParams.Count(); ++i) {
        String item = FParams[i];
        qsizetype lead = 0;
        while (lead < item.size() && item[lead] == u' ')
            ++lead;
        if (lead)
            FParams.SetStrings(i, item.mid(lead));
    }
    TStringList pieces;
    pieces.SetDelimiter(u' ');
    pieces.SetQuoteChar(u'"');
    pieces.SetStrictDelimiter(true);
    pieces.SetDelimitedText(FParams.Values(QStringLiteral("CommandLineParameters")));
    for (int i = 0; i < pieces.Count(); ++i) {
        const String piece = pieces[i].trimmed();
        if (piece.isEmpty())
            break;
        if (piece.startsWith(u'/') || piece.startsWith(u'-'))
            FParams.Add(piece.mid(1));
    }
    if (CheckParameter(QStringLiteral("CreateTagList")))
        FProgramMode = pmCreateTagList;
    if (CheckParameter(QStringLiteral("Dump")))
        FProgramMode = pmDump;
}

bool TMoskelPlugin::CheckParameter(const String& parameter) const
{
    for (int i = 0; i < FParams.Count(); ++i)
        if (FParams.Names(i).compare(parameter, Qt::CaseInsensitive) == 0)
            return FParams.ValueFromIndex(i).compare(QStringLiteral("FALSE"),
                                                     Qt::CaseInsensitive) != 0;
    for (int i = 0; i < FParams.Count(); ++i)
        if (FParams[i].compare(parameter, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

uint8_t TMoskelPlugin::FormatParameter() const
{
    bool ok = false;
    const int format = FParams.Values(QStringLiteral("Format")).trimmed().toInt(&ok);
    return ok ? uint8_t(format - 1) : uint8_t(pdfNotGiven);
}

String TMoskelPlugin::ConnectionItem(const String& name) const
{
    String text = FParams.Values(QStringLiteral("ConnectionString"));
    text = text.startsWith(u'\'') ? Unquoted(text, u'\'') : Unquoted(text, u'"');
    TStringList items;
    items.SetDelimiter(u';');
    items.SetStrictDelimiter(true);
    items.SetDelimitedText(text);
    for (int i = 0; i < items.Count(); ++i)
        if (items.Names(i).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return items.ValueFromIndex(i);
    return {};
}

String TMoskelPlugin::ConnectionFilename() const
{
    const String file = ConnectionItem(QStringLiteral("Filename"));
    return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
}

String TMoskelPlugin::ConnectionTableName() const
{
    return ConnectionItem(QStringLiteral("TableName")).remove(u'\'');
}

String TMoskelPlugin::ProjectIDParameter() const
{
    return FParams.Values(QStringLiteral("ProjectID")).remove(u'\'');
}

QStringList TMoskelPlugin::SilentPasses(uint8_t kind, const String& projectIDs,
                                        const String& fileName, const String& tableName)
{
    if (kind == pdfTable)
        return {QStringLiteral("1")};
    if (!projectIDs.isEmpty()) {
        TStringList ids;
        ids.SetCommaText(projectIDs);
        QStringList result;
        for (int i = 0; i < ids.Count(); ++i)
            result << ids[i];
        return result;
    }
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("Filename is missing"));
    if (!QFileInfo::exists(fileName))
        throw Exception(QStringLiteral("File not found: ") + fileName);
    return GetTemplateProjectIDs(fileName, tableName);
}

uint8_t TMoskelPlugin::KindOfFile(const String& fileName)
{
    if (QFileInfo(fileName).suffix().compare(QStringLiteral("XML"), Qt::CaseInsensitive) == 0)
        return pdfSigmaXml;
    if (IsDatabaseFileName(fileName))
        return pdfDatabase;
    return pdfNotGiven;
}

void TMoskelPlugin::SilentGeneration(const String& fileName)
{
    TConfig& config = CurrentConfig();
    const bool explorer = config.Generation().SetExplorerWindowPath;
    // Only a template database holds several projects: any other list (a workbook, a text list,
    // a resource list) is read whole once, as asking it for project identifiers could only fail.
    const uint8_t passKind =
        config.ProjectDefFormat == pdfDatabase ? config.ProjectDefFormat : uint8_t(pdfTable);
    const QStringList passes =
        SilentPasses(passKind, config.Generation().ProjectID, fileName, config.TableName);
    TStringList ids;
    for (const String& id : passes)
        ids.Add(id);
    ShowHostStatus(QStringLiteral("Generating projects ") + ids.CommaText());
    for (const String& id : passes) {
        ShowHostStatus(QStringLiteral("Generating project ") + id + QStringLiteral(" [") +
                       ids.CommaText() + u']');
        TMoskel generator(*FKvn);
        generator.SetSilentMode(true);
        config.Generation().ProjectID = id;
        config.Generation().SetExplorerWindowPath = explorer;
        generator.CreateTemplateProject(fileName, TGetProgressMan());
    }
}

void TMoskelPlugin::ShowHostStatus(const String& text)
{
    if (!KvnApplication())
        return;
    // Only a hint: a host without a status bar still generates.
    try {
        kvn::safe::IKvnApplication(KvnApplication()).Set_StatusBar(text);
    } catch (const kvn::EOleException&) {
    }
}

void TMoskelPlugin::Set_KvnApplication(kvn::IKvnApplication* application)
{
    TCustomPlugin::Set_KvnApplication(application);
    TKvnApplicationEx app(application);
    // A new application replaces the facade.
    SetFacade(std::make_unique<TKvn>(app.GetOldInterfaceInProcess().Get(), application));
    // The base asked the application for its folders.
    if (!HomeDirectory().isEmpty())
        KvnDefs().SetHomeDirectory(HomeDirectory());
    if (!SystemDirectory().isEmpty())
        KvnDefs().SetSystemDirectory(SystemDirectory());
    ToolStrings().InitLanguage(KvnDefs().HomeDirectory());
    ProgramStrings().InitLanguage(KvnDefs().HomeDirectory());
}

void TMoskelPlugin::SetFacade(std::unique_ptr<TKvn> kvn)
{
    FKvn.reset();
    FKvn = std::move(kvn);
}

void TMoskelPlugin::SetDirectories(const String& sysDir, const String& homeDir)
{
    TCustomPlugin::SetDirectories(sysDir, homeDir);
    KvnDefs().SetSystemDirectory(sysDir);
    KvnDefs().SetHomeDirectory(homeDir);
}

void TMoskelPlugin::CreateTagList()
{
    if (!FKvn || FKvn->GetActiveProjectHandle() == 0)
        return;
    // The list goes on the project the user has open, whatever project a tool chose for its
    // calls before and left chosen.
    FKvn->GetActiveProject();
    const String caption = GetToolString(54061);
    if (FKvn->GetPageCount() >= 2) {
        MoskelMessageDlg(GetToolString(54001), caption, TToolDialogType::Warning, 0,
                         QMessageBox::Ok);
        return;
    }
    const bool hadList = FKvn->GetPageTagData(0, 0) != nullptr;
    if (hadList && MoskelMessageDlg(GetToolString(54018) + u'\r' + GetToolString(54019), caption,
                                    TToolDialogType::Confirmation, 0,
                                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    FKvn->CreatePageTags(0);
    const std::unique_ptr<TStringList> after = FKvn->GetPageTagData(0, 0);
    if (!after || after->Count() == 0)
        MoskelMessageDlg(GetToolString(54004) + u'\r' + GetToolString(54005), caption,
                         TToolDialogType::Warning, 0, QMessageBox::Ok);
    else if (!hadList)
        MoskelMessageDlg(GetToolString(54003), caption, TToolDialogType::Information, 0,
                         QMessageBox::Ok);
}

bool TMoskelPlugin::Execute()
{
    // A resource list's designations take the host's prefixes, for this run only.
    SetDesignationPrefixProc([this](TDesignationPrefix kind) {
        return kind == TDesignationPrefix::Function ? GetFunctionPreText() : GetLocationPreText();
    });
    const auto forgetPrefixes = qScopeGuard([] { SetDesignationPrefixProc({}); });
    ConvertSettingsFileToUtf16(TUIC::GetSettingsFilename());
    String file = ConnectionFilename();
    if (FSilentMode) {
        // Nobody sees a preview: the generator keeps its lines headless.
        SetPreviewWindowFactory(nullptr);
        TUIC::ResetConfig();
        TUIC::LoadConfig();
        TConfig& config = CurrentConfig();
        config.ProjectDefFormat = FormatParameter();
        if (file.isEmpty())
            file = TUIC::GetProjectDefFilename();
        if (!ConnectionTableName().isEmpty())
            config.TableName = ConnectionTableName();
        if (!ProjectIDParameter().isEmpty())
            config.Generation().ProjectID = ProjectIDParameter();
        config.Generation().SetExplorerWindowPath =
            FParams.Values(QStringLiteral("SetExplorerWindowPath"))
                .trimmed()
                .compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
        if (config.ProjectDefFormat == pdfNotGiven)
            config.ProjectDefFormat = KindOfFile(file);
        switch (FProgramMode) {
        case pmNormal:
            SilentGeneration(file);
            break;
        case pmCreateTagList:
            CreateTagList();
            break;
        case pmDump: {
            TMoskel generator(*FKvn);
            generator.SetSilentMode(true);
            int tags = 0;
            int pages = 0;
            generator.DumpTemplateProject(file, tags, pages, false, nullptr);
            break;
        }
        }
        return true;
    }
    if (FProgramMode == pmCreateTagList) {
        CreateTagList();
        return true;
    }
    SetPreviewWindowFactory([] { return std::make_unique<TFormPreview>(MainWindow()); });
    TFormTemplateProjects form(FKvn.get(), MainWindow());
    if (!form.CreateFailed().isEmpty())
        throw Exception(form.CreateFailed());
    TUIC::ReadConfig(&form);
    if (!ConnectionTableName().isEmpty())
        CurrentConfig().TableName = ConnectionTableName();
    if (!ProjectIDParameter().isEmpty())
        CurrentConfig().Generation().ProjectID = ProjectIDParameter();
    TUIC::UpdateUIFromConfig(&form);
    if (!file.isEmpty()) {
        form.AddToCmbInputlist(file);
        form.CmbInputlist->setCurrentIndex(form.CmbInputlist->findText(file, Qt::MatchFixedString));
    }
    form.SetSilentMode(false);
    if (FProgramMode == pmDump)
        form.Dump(file.isEmpty() ? form.CmbInputlist->currentText() : file);
    else
        form.exec();
    SetPreviewWindowFactory(nullptr);
    return true;
}
