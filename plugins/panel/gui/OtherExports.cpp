/*
 * Exports the project's placed modules and panels to text files for other programs and, for two of
 * the exports, can start a launcher on the result. An export checks its preconditions, settles the
 * file name, builds its lines and hands them to SaveExportLines, with a message to the user when
 * writing fails. Widgets are looked up in the form by object name, and a missing one is skipped or
 * replaced by a default. FCPMarkings is the shared state: LoadMarkingSettings fills it from the
 * settings file together with the list on the form, and ButtonLaunchCPClick finds the chosen kind
 * in it.
 */
#include "OtherExports.h"

#include "FormTessaro.h"
#include "MarkingSetup.h"
#include "PanelDialogs.h"

#include "plugins/panel/core/ModuleDatabase.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

namespace panel {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// The dialog's default extension when the name has none.
String WithExtension(const String& name, const String& extension)
{
    // A name that has any suffix stays as typed: "list" becomes "list.TXT", "list.csv" is kept,
    // and "plan1.2" is kept too because "2" counts as its suffix.
    return QFileInfo(name).suffix().isEmpty() ? name + u'.' + extension : name;
}

} // namespace

TOtherExports::TOtherExports(TFormTessaro& form) : QObject(&form), FForm(form)
{
    // Of finds this object by that name among the form's direct children, so the two strings must
    // stay equal. The form is the QObject parent and deletes it.
    setObjectName(QStringLiteral("OtherExports"));
    // Any typed text is a separator.
    if (auto* separators = form.findChild<QComboBox*>(QStringLiteral("ComboBoxSeparators")))
        separators->setEditable(true);
    if (auto* b = form.findChild<QPushButton*>(QStringLiteral("ButtonToFile")))
        connect(b, &QPushButton::clicked, this, [this] { ButtonToFileClick(); });
    if (auto* b = form.findChild<QPushButton*>(QStringLiteral("ButtonExportToEuroLink")))
        connect(b, &QPushButton::clicked, this, [this] { ExportEuroLink(); });
    if (auto* b = form.findChild<QPushButton*>(QStringLiteral("ButtonLaunchCP")))
        connect(b, &QPushButton::clicked, this, [this] { ButtonLaunchCPClick(); });
    if (auto* b = form.findChild<QPushButton*>(QStringLiteral("ButtonClipProjectSetup")))
        connect(b, &QPushButton::clicked, this, [this] { ButtonClipProjectSetupClick(); });
    // The seam is shared by all forms, so the function captures nothing and looks up the exports
    // of the form it is given. One that is already set stays in place.
    if (!TFormTessaro::Seams().UpdateOtherExportButtons)
        TFormTessaro::Seams().UpdateOtherExportButtons = [](TFormTessaro& f) {
            if (auto* exports = Of(f))
                exports->UpdateOtherExportButtons();
        };
    // The form has set its texts before this is made.
    LoadMarkingSettings();
}

TOtherExports* TOtherExports::Of(const TFormTessaro& form)
{
    // Gives nullptr when the form has no such child, which the seam function above relies on.
    return dynamic_cast<TOtherExports*>(
        form.findChild<QObject*>(QStringLiteral("OtherExports"), Qt::FindDirectChildrenOnly));
}

void TOtherExports::UpdateOtherExportButtons()
{
    const TPanelProject& project = FForm.Project();
    // Item 0 alone is nothing to export, so the tree needs at least two items; ExportEuroLink
    // repeats this test and starts its loop at 1.
    if (auto* b = FForm.findChild<QPushButton*>(QStringLiteral("ButtonExportToEuroLink")))
        b->setEnabled(project.Tree.Count() > 1);
    // Either is enough because the two kinds of marking file differ in need: the labels require
    // placed modules, the CE plate a panel.
    if (auto* b = FForm.findChild<QPushButton*>(QStringLiteral("ButtonLaunchCP")))
        b->setEnabled(HasPlacedModules(project) || !project.Panels.empty());
}

void TOtherExports::ButtonToFileClick()
{
    if (!FForm.Options() || !FForm.DM())
        return;
    // Tested before the file dialog, so the user is not asked for a name when there is nothing to
    // write.
    if (!HasPlacedModules(FForm.Project())) {
        FForm.ShowMessageReady(FForm.GetLanguageText(350));
        return;
    }
    const auto* choice = FForm.findChild<QComboBox*>(QStringLiteral("ComboBoxLabelsPrint"));
    const auto* separators = FForm.findChild<QComboBox*>(QStringLiteral("ComboBoxSeparators"));
    const auto* headers = FForm.findChild<QCheckBox*>(QStringLiteral("CheckBoxIncludeHeadersFile"));
    const String separator = separators ? separators->currentText() : QStringLiteral(",");
    const String folder = FForm.Host() ? FForm.Host()->ProjectFolder() : String();
    String name =
        TPanelDialogs::FileName(true, FForm.GetLanguageText(28), folder, String(), &FForm);
    if (name.isEmpty())
        return;
    name = WithExtension(name, QStringLiteral("TXT"));
    const auto recs = PlacedOutputRecs(FForm.Project(), *FForm.Options(), *FForm.DM());
    // Without the list widget the export runs with choice 0 and an empty choice text.
    const QStringList lines = LabelExportLines(recs, choice ? choice->currentIndex() : 0,
                                               choice ? choice->currentText() : String(), separator,
                                               headers && headers->isChecked());
    if (!SaveExportLines(name, lines, TTextEncoding::Utf16LE))
        FForm.ShowMessageReady(FForm.GetLanguageText(901) + Crlf + name);
}

String TOtherExports::EuroLinkSetupFile() const
{
    // The parts are joined without a separator, so WorkFolder has to end with one. Without a host
    // the name is relative to the current directory.
    return (FForm.Host() ? FForm.Host()->WorkFolder() : String()) + QStringLiteral("TsrEuroLi.txt");
}

// Creates the setup file from the defaults when it is missing, then reads it back like any other,
// so an edited file is used as it stands. On false the user has had a message and setup is
// unchanged.
bool TOtherExports::ReadEuroLinkSetup(std::vector<TEuroLinkSetupData>& setup)
{
    const String file = EuroLinkSetupFile();
    const String needed = FForm.GetLanguageText(356);
    // The order of the test matters: the defaults are written only when no file exists, so an
    // existing one is not overwritten.
    if (!QFileInfo::exists(file) &&
        !SaveExportLines(file, EuroLinkDefaultSetup(), TTextEncoding::Ansi)) {
        FForm.ShowMessageReady(FForm.GetLanguageText(914) + u' ' + file + u'.' + Crlf + needed);
        return false;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        FForm.ShowMessageReady(FForm.GetLanguageText(900) + u' ' + file + Crlf + needed);
        return false;
    }
    TTextEncoding encoding = TTextEncoding::Ansi;
    String text = DecodeText(in.readAll(), encoding);
    // Both line endings split alike after this. A final line break would give the parser an extra
    // empty line: "a\r\nb\r\n" splits into "a", "b" and "", and the last is removed.
    text.replace(Crlf, QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setup = ParseEuroLinkSetup(lines);
    return true;
}

void TOtherExports::ExportEuroLink()
{
    TPanelProject& project = FForm.Project();
    if (project.Tree.Count() <= 1 || !FForm.Options())
        return;
    const auto* start = FForm.findChild<QCheckBox*>(QStringLiteral("CheckBoxStartEuroLink"));
    const bool launch = start && start->isChecked();
    const String extension = FForm.GetLanguageText(1311);
    ITessaroHost* host = FForm.Host();
    String target;
    // When the other program is to be started, the file gets a fixed name in the list folder and
    // no dialog appears; otherwise the user picks the name, starting from the project file's
    // folder.
    if (launch) {
        target = (host ? host->ListFolder() : String()) + QStringLiteral("TempFileForEuroLink.") +
                 extension;
    } else {
        const String folder = QFileInfo(FForm.EntireProjectFileName()).absolutePath();
        target =
            TPanelDialogs::FileName(true, FForm.GetLanguageText(1310), folder, String(), &FForm);
        if (target.isEmpty())
            return;
        target = WithExtension(target, extension);
    }
    const String codeColumn = FForm.Options()->Field(TFieldRole::CompFunction);
    // The codes are stored in the tree's items, so this must come before ExportEuroLinkFile, which
    // gets the tree. Without a database each code is emptied rather than left at an earlier value.
    for (int i = 1; i < project.Tree.Count(); ++i) {
        TItemData& item = project.Tree.Item(i);
        item.FTSRCode =
            FForm.DM() ? FForm.DM()->FieldValue(item.FArticle, codeColumn, String()) : String();
    }
    // A setup that cannot be had leaves the file empty; it is still written.
    std::vector<TEuroLinkSetupData> setup;
    // The condition runs first and fills setup before ExportEuroLinkFile uses it.
    const QStringList lines =
        ReadEuroLinkSetup(setup) ? ExportEuroLinkFile(project.Tree, target, setup) : QStringList();
    // Repeats the same lines to the same target until the save works or the user answers anything
    // but 1. Giving up also skips the launcher.
    while (!SaveExportLines(target, lines, TTextEncoding::Ansi)) {
        // Has to precede Ask, which is given the remembered rectangle.
        FForm.RememberFormRect();
        const String question =
            FForm.GetLanguageText(901) + Crlf + target + Crlf + Crlf + FForm.GetLanguageText(210);
        if (TPanelDialogs::Ask(
                TQuestion::YesNo, FForm.Options()->SystemDataProgramTitle, question,
                [this](int id) { return FForm.GetLanguageText(id); }, &FForm,
                FForm.RememberedRect()) != 1)
            return;
    }
    if (!launch)
        return;
    const String program = host ? host->SystemFolder() : String();
    const QStringList arguments =
        EuroLinkLauncherArguments(host ? host->WorkFolder() : String(), target);
    // The message carries the launcher's file and its arguments, so the user can see what failed
    // to start.
    if (!StartLauncher(program, arguments))
        FForm.ShowMessageReady(Format(FForm.GetLanguageText(915),
                                      {LauncherFile(program) + Crlf + arguments.join(u' ')}));
}

// Rebuilds the list and FCPMarkings together, so that each kind shown has its entry. Without a
// settings file both end up empty.
void TOtherExports::LoadMarkingSettings()
{
    auto* list = FForm.findChild<QComboBox*>(QStringLiteral("ComboBoxCPExports"));
    if (list)
        list->clear();
    FCPMarkings.clear();
    if (!QFileInfo::exists(FForm.SettingsFile()))
        return;
    TMemIniFile ini(FForm.SettingsFile());
    const auto text = [this](int id) { return FForm.GetLanguageText(id); };
    for (const TMarkingSetup& pair : ReadMarkingSetups(ini, true, text)) {
        // The kind is the text the user sees and also the key: ButtonLaunchCPClick passes the
        // list's current text to FindMarkingCall.
        if (list)
            list->addItem(pair.Kind);
        FCPMarkings.push_back({String(), pair.Kind, MarkingCallStr(pair.Setting), pair.Setting});
    }
    ShowMarkingExportControls(!FCPMarkings.empty());
}

void TOtherExports::ShowMarkingExportControls(bool visible)
{
    // The label stays visible in both cases and only changes its text, while the list and the
    // launch button disappear.
    if (auto* label = FForm.findChild<QLabel*>(QStringLiteral("LabelClipProjectImportSelect")))
        label->setText(FForm.GetLanguageText(visible ? 1315 : 1316));
    if (auto* list = FForm.findChild<QComboBox*>(QStringLiteral("ComboBoxCPExports"))) {
        list->setVisible(visible);
        // Showing the list also puts the choice back to the first entry.
        if (visible && list->count() > 0)
            list->setCurrentIndex(0);
    }
    if (auto* b = FForm.findChild<QPushButton*>(QStringLiteral("ButtonLaunchCP")))
        b->setVisible(visible);
}

// The first entry of that kind wins. An empty result means the kind is unknown, and
// ButtonLaunchCPClick then stops without a message.
String TOtherExports::FindMarkingCall(const String& kind) const
{
    for (const TCPMarkings& entry : FCPMarkings) {
        if (entry.ID == kind)
            return entry.CallStr;
    }
    return String();
}

void TOtherExports::ButtonClipProjectSetupClick()
{
    {
        // The inner block destroys the dialog before the settings are read again. The reload
        // happens however the dialog was closed.
        TFormClipPSetup setup(
            &FForm, FForm.SettingsFile(), [this](int id) { return FForm.GetLanguageText(id); },
            [this](const String& m) { FForm.ShowMessageReady(m); }, FForm.PositionsFile());
        setup.exec();
    }
    LoadMarkingSettings();
}

// Returns true only when the file was written, which ButtonLaunchCPClick needs before it starts
// anything. Missing options or database give false without a message; an empty project or a failed
// write is reported here.
bool TOtherExports::WriteLabelExportFile(const String& path)
{
    if (!FForm.Options() || !FForm.DM())
        return false;
    const auto recs = PlacedOutputRecs(FForm.Project(), *FForm.Options(), *FForm.DM());
    if (recs.empty()) {
        FForm.ShowMessageReady(FForm.GetLanguageText(350));
        return false;
    }
    if (!SaveExportLines(path, MarkingLabelLines(recs), TTextEncoding::Utf16LE)) {
        FForm.ShowMessageReady(FForm.GetLanguageText(914) + Crlf + path);
        return false;
    }
    return true;
}

bool TOtherExports::WriteCEExportFile(const String& path)
{
    if (!FForm.Options() || !FForm.DM())
        return false;
    // The plate describes panels, so one without any placed module is enough here.
    if (FForm.Project().Panels.empty()) {
        FForm.ShowMessageReady(FForm.GetLanguageText(360));
        return false;
    }
    const auto list = [this](const char* name) {
        // A field whose box is missing becomes an empty text, and the plate is still written.
        const auto* box = FForm.findChild<QComboBox*>(QString::fromLatin1(name));
        return box ? box->currentText() : String();
    };
    TCEPlateData data;
    data.OperatingVoltage = list("CBTechDataOperatingVoltage");
    data.PeakWithstandCurrent = list("CBTechDataPeakWithstandCurrent");
    data.MaxShortCircuitCurrent = list("CBTechDataMaxShortCircuitCurrent");
    data.MaxMainBreakerCurrent = list("CBTechDataMaxMainBreakerCurrent");
    data.Norm = list("CBTechDataNorm");
    data.ProductManufacturer = list("CBTechDataManufacture");
    data.Address = list("CBTechDataManAddress");
    data.PostalCodeAndCity = list("CBTechDataManPostCodeCity");
    data.Phone = list("CBTechDataManPhone");
    data.Id = list("CBTechDataPanelId");
    const QStringList lines = CEPlateLines(FForm.Project(), data, *FForm.Options(), *FForm.DM(),
                                           [this](int id) { return FForm.GetLanguageText(id); });
    if (!SaveExportLines(path, lines, TTextEncoding::Utf16LE)) {
        FForm.ShowMessageReady(FForm.GetLanguageText(914) + Crlf + path);
        return false;
    }
    return true;
}

bool TOtherExports::PrepareMarkingProgramFiles()
{
    if (!FForm.Options())
        return false;
    const String data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const String documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt returns an empty string when it cannot determine a location. It is passed on empty, since
    // adding the rest would give a path at the root of the drive.
    const auto under = [](const String& root, const char* rest) {
        return root.isEmpty() ? String() : root + QString::fromLatin1(rest);
    };
    const bool ok = CopyMarkingTemplates(
        FForm.Options()->PathToImages,
        under(data, "/Phoenix Contact/CLIP PROJECT - marking/transfer settings/"),
        under(documents, "/CLIP PROJECT/marking/Material templates/"),
        [this](const String& source, const String& target) {
            FForm.ShowMessageReady(Format(FForm.GetLanguageText(913), {source, target}));
        });
    // After a failed copy the list and launch button are hidden; a later LoadMarkingSettings that
    // finds entries shows them again.
    if (!ok)
        ShowMarkingExportControls(false);
    return ok;
}

// Runs as a chain in which each step can stop the rest: templates, lookup of the call, check of
// the setting name, export file, launcher. The program is therefore not started on a file that
// could not be written.
void TOtherExports::ButtonLaunchCPClick()
{
    if (!PrepareMarkingProgramFiles())
        return;
    const auto* list = FForm.findChild<QComboBox*>(QStringLiteral("ComboBoxCPExports"));
    const String kind = list ? list->currentText() : String();
    const String call = FindMarkingCall(kind);
    if (call.isEmpty())
        return;
    // A name edited in the file by hand could end the launcher's quote and add switches.
    for (const TCPMarkings& entry : FCPMarkings) {
        // FindMarkingCall returns only the call, so the entry is searched again for its setting
        // name.
        if (entry.ID == kind && !IsSafeMarkingSettingName(entry.Setting)) {
            FForm.ShowMessageReady(FForm.GetLanguageText(1328) + Crlf + entry.Setting);
            return;
        }
    }
    // The kind is compared with the translated text, so the list must have been filled in the same
    // language. Any kind other than this one gets the label file.
    const bool ce = kind == FForm.GetLanguageText(1327);
    const String file = ce ? FForm.MarkingExportC() : FForm.MarkingExportL();
    if (!(ce ? WriteCEExportFile(file) : WriteLabelExportFile(file)))
        return;
    QStringList arguments;
    if (!MarkingLauncherArguments(call, file, arguments))
        return;
    const String program = FForm.Host() ? FForm.Host()->SystemFolder() : String();
    if (!StartLauncher(program, arguments))
        FForm.ShowMessageReady(Format(FForm.GetLanguageText(915),
                                      {LauncherFile(program) + Crlf + arguments.join(u' ')}));
}

} // namespace panel
