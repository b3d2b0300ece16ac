#include "lists/gui/MarkingOptionsDialog.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

String FolderOfFilter(const String& AFilter)
{
    const qsizetype cut =
        std::max(AFilter.lastIndexOf(QLatin1Char('/')), AFilter.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? String() : AFilter.left(cut + 1);
}

} // namespace

TFormThirdPartyProgramsOption::TFormThirdPartyProgramsOption(const TMarkingOptionsRequest& ARequest,
                                                             QWidget* AParent)
    : TMrlDialog(AParent), ReturnString(ARequest.Command),
      ImportFilter(ImportFilterOf(ARequest.Command)), TheInifile(ARequest.ToolFile),
      TheListType(ARequest.Key)
{
    setObjectName(QStringLiteral("FormThirdPartyProgramsOption"));
    SetCaptionText(4213);
    auto* root = new QVBoxLayout(this);
    LabelHeaderMPrintPro = new QLabel(GetLanguageText(4214), this);
    root->addWidget(LabelHeaderMPrintPro);
    ListBoxMISFiles = new QListWidget(this);
    root->addWidget(ListBoxMISFiles, 1);
    auto* buttons = new QHBoxLayout();
    ButtonSelect = new QPushButton(GetLanguageText(4212), this);
    ButtonSelect->setDefault(true);
    ButtonNew = new QPushButton(GetLanguageText(1967), this);
    ButtonDelete = new QPushButton(GetLanguageText(4215), this);
    ButtonCancel = new QPushButton(GetLanguageText(56), this);
    for (QPushButton* button : {ButtonSelect, ButtonNew, ButtonDelete, ButtonCancel})
        buttons->addWidget(button);
    root->addLayout(buttons);
    connect(ButtonSelect, &QPushButton::clicked, this, [this] { SelectClick(); });
    connect(ListBoxMISFiles, &QListWidget::itemDoubleClicked, this, [this] { SelectClick(); });
    connect(ButtonNew, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] {
        CloseOption = coCancel;
        reject();
    });
    if (ARequest.Identifier.compare(QLatin1String("MPrintPro"), Qt::CaseInsensitive) == 0)
        LoadTemplateList();
}

void TFormThirdPartyProgramsOption::LoadTemplateList()
{
    ListBoxMISFiles->clear();
    if (ImportFilter.isEmpty())
        return;
    const String folder = FolderOfFilter(ImportFilter);
    if (!LoadMarkingTemplates(folder, TheListType, HomeFolder(), Templates))
        return;
    for (const TMarkingTemplate& entry : Templates)
        ListBoxMISFiles->addItem(entry.Name);
    const int last = LastMarkingChoice(TheInifile, TheListType);
    if (last >= 0 && last < ListBoxMISFiles->count())
        ListBoxMISFiles->setCurrentRow(last);
}

void TFormThirdPartyProgramsOption::SelectClick()
{
    const int row = ListBoxMISFiles->currentRow();
    if (row < 0 || row >= int(Templates.size()))
        return;
    ReturnString = WithTemplate(ReturnString, ImportFilter, Templates[size_t(row)].Path);
    StoreMarkingChoice(TheInifile, TheListType, row);
    CloseOption = coTemplate;
    accept();
}

void TFormThirdPartyProgramsOption::NewClick()
{
    ReturnString = WithCsvImport(ReturnString, ImportFilter);
    CloseOption = coCsv;
    accept();
}

void TFormThirdPartyProgramsOption::DeleteClick()
{
    const int row = ListBoxMISFiles->currentRow();
    if (row < 0 || row >= int(Templates.size()))
        return;
    if (AskYesNo(ProgramTitle(), GetLanguageText(4216), mtConfirmation, true) != 1)
        return;
    const String path = Templates[size_t(row)].Path;
    if (!QFileInfo::exists(path))
        return;
    if (QFile::remove(path)) {
        LoadTemplateList();
        return;
    }
    String text = GetLanguageText(4217) + QStringLiteral("\r\n\"") + path + QStringLiteral("\".");
    const String defaults = DefaultMarkingFilterFolder();
    if (QFileInfo(defaults).isDir() && !path.startsWith(defaults))
        text += QStringLiteral("\r\n\r\n") + GetLanguageText(4219);
    ErrorMessage(text);
}

void TFormThirdPartyProgramsOption::done(int AResult)
{
    // Any other way of closing cancels the export.
    if (CloseOption == coOpen)
        CloseOption = coCancel;
    TMrlDialog::done(AResult);
}

void RegisterMarkingOptionsDialog()
{
    SetMarkingOptionsProc([](const TMarkingOptionsRequest& ARequest, String& ACommand) {
        TFormThirdPartyProgramsOption form(ARequest);
        RunForm(&form, QStringLiteral("TFormThirdPartyProgramsOption"));
        if (form.CloseOption == TFormThirdPartyProgramsOption::coOpen)
            form.CloseOption = TFormThirdPartyProgramsOption::coCancel;
        ACommand = form.ReturnString;
        return form.CloseOption;
    });
}
