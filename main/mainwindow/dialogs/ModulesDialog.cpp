/*
 * Lists the module files of a folder, works out which are installed, and enters them into or
 * removes them from the tool lists and the plug-in list. ShowModulesDialog fills a TModuleList and
 * runs a TModulesDialog over it; the dialog holds only a reference and passes row numbers, so its
 * rows must keep the order of the module list. Each install or removal changes the caller's lists
 * at once, not when OK is pressed. The list also records whether tools or plug-ins were touched,
 * and these flags go back to the caller after the dialog has closed.
 */
#include "mainwindow/dialogs/ModulesDialog.h"

#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "uikit/MrlPanel.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

namespace {

const String ModulSection = QStringLiteral("Modul");
const String PluginSection = QStringLiteral("Plugin");

// The key's language variant ("uk_Name") before the plain one.
String LanguageValue(TIniFile& AIni, const String& ASection, const String& AKey,
                     const String& ADefault)
{
    // The plain key's value serves as the default of the language read. With the code "uk" and the
    // key "Title" the order is uk_Title, Title, then ADefault.
    return AIni.ReadString(ASection, GetLanguageCode() + u'_' + AKey,
                           AIni.ReadString(ASection, AKey, ADefault));
}

bool IsTools(const String& AMenu)
{
    return AMenu.trimmed().compare(QLatin1String("TOOLS"), Qt::CaseInsensitive) == 0;
}

// Returns -1 for a missing list as well as for a missing text, so callers can pass tool lists that
// have not been created yet.
int IndexOfNoCase(const TStrings* AList, const String& AText)
{
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (AList->Strings(I).compare(AText, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

// Compares the name part of each "name=value" line, so a module is found whatever value its line
// carries.
int IndexOfPlugin(const TStrings* APlugins, const String& AName)
{
    for (int I = 0; APlugins && I < APlugins->Count(); ++I)
        if (APlugins->Names(I).compare(AName, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

// Creates only the missing lists; existing entries are kept. The two lists run in parallel: the
// command at an index belongs to the menu name at the same index.
void EnsureLists(TTools& ATools)
{
    if (!ATools.MenuNames)
        ATools.MenuNames = std::make_unique<TStringList>();
    if (!ATools.ProgNames)
        ATools.ProgNames = std::make_unique<TStringList>();
}

// Lives as long as the program, which carries the dialog's position from one opening to the next.
TFormPos GFormPos;

} // namespace

// Rebuilds the list from the files, so row numbers taken before a call no longer hold. The change
// flags are not reset.
void TModuleList::Fill(const String& AFolder)
{
    FModules.clear();
    const QDir Dir(AFolder);
    // Name filters ignore case unless QDir::CaseSensitive is given, so "a.mif" is found too. The
    // result is unsorted, and the rows follow whatever order the folder yields.
    const QStringList Files =
        Dir.entryList({QStringLiteral("*.MIF")}, QDir::Files | QDir::Hidden | QDir::System,
                      QDir::Unsorted | QDir::IgnoreCase);
    for (const String& Name : Files) {
        TModule M;
        M.File = Dir.filePath(Name);
        TIniFile Ini(M.File);
        // A module without a title shows its full path instead.
        M.Title = LanguageValue(Ini, ModulSection, QStringLiteral("Title"), M.File);
        const String Menu = Ini.ReadString(ModulSection, QStringLiteral("Menu"), String());
        if (IsTools(Menu)) {
            const int At =
                IndexOfNoCase(FTools.MenuNames.get(),
                              LanguageValue(Ini, ModulSection, QStringLiteral("Name"), String()));
            // The mark is the position plus one, so 0 can mean not installed: found at index 0
            // gives 1, and not found gives -1 + 1 = 0.
            M.Mark = At + 1;
        } else if (!Ini.ReadString(PluginSection, QStringLiteral("Menu1"), String())
                        .trimmed()
                        .isEmpty()) {
            // Reached only by modules outside the tools menu; a tools module takes its mark from
            // the tool lists even when it also has a plug-in entry.
            M.Mark = IndexOfPlugin(FPlugins, Name) + 1;
        }
        FModules.push_back(std::move(M));
    }
}

// AIndex must be a valid row, as it is not checked. The module file is read again here, because
// Fill keeps only its path, title and mark.
void TModuleList::Install(int AIndex)
{
    TModule& M = FModules[size_t(AIndex)];
    TIniFile Ini(M.File);
    const String FileName = QFileInfo(M.File).fileName();
    const String Menu = Ini.ReadString(ModulSection, QStringLiteral("Menu"), String());
    String Name, Cmd;
    if (!Menu.trimmed().isEmpty()) {
        Name = LanguageValue(Ini, ModulSection, QStringLiteral("Name"), String());
        Cmd = Ini.ReadString(ModulSection, QStringLiteral("Cmd"), String());
    }
    // Headers are numbered from 1 without gaps, and "$$" stands for a missing key. With
    // PageHeader1, PageHeader2 and PageHeader4 in the file, the loop ends at 3 and the fourth is
    // not read.
    for (int I = 1;; ++I) {
        String Header =
            LanguageValue(Ini, QStringLiteral("PageHeaders"),
                          QStringLiteral("PageHeader") + String::number(I), QStringLiteral("$$"));
        if (Header == u"$$")
            break;
        // Upper-casing comes before the lookup, so spellings that differ only in case are entered
        // once.
        Header = Header.toUpper();
        if (SymbolSourceServices().SetPathInFileName)
            SymbolSourceServices().SetPathInFileName(Header);
        if (Defs() && Defs()->PageHeaders1() && Defs()->PageHeaders1()->IndexOf(Header) < 0)
            Defs()->PageHeaders1()->Add(Header);
    }
    if (IsTools(Menu)) {
        EnsureLists(FTools);
        const int At = IndexOfNoCase(FTools.MenuNames.get(), Name);
        if (At < 0) {
            FTools.MenuNames->Add(Name);
            FTools.ProgNames->Add(Cmd);
            M.Mark = FTools.MenuNames->Count();
        } else {
            // The command list may be shorter than the name list. With At = 4 and two commands,
            // three empty ones are added so that index 4 exists before it is set.
            while (FTools.ProgNames->Count() <= At)
                FTools.ProgNames->Add(String());
            FTools.ProgNames->SetStrings(At, Cmd);
        }
        FToolsInstalled = true;
    }
    // Without a plug-in list only the page headers and the tool are installed.
    if (!FPlugins)
        return;
    if (!Ini.ReadString(PluginSection, QStringLiteral("Menu1"), String()).trimmed().isEmpty() &&
        IndexOfPlugin(FPlugins, FileName) < 0) {
        // The separator is added even though the value is still empty, because the name part of a
        // line is what precedes it; without it IndexOfPlugin would not find the line again.
        FPlugins->Add(FileName + FPlugins->NameValueSeparator());
        M.Mark = FPlugins->Count();
        FPlugInsInstalled = true;
    }
    const String Button = Ini.ReadString(PluginSection, QStringLiteral("Btn1"), String());
    // The first comma splits the entry. "pic,1" gives the value "#B(pic)#", while "pic,0" leaves
    // the value alone and an entry without a comma is passed over.
    const qsizetype Comma = Button.indexOf(u',');
    if (!Button.trimmed().isEmpty() && Comma >= 0) {
        const int At = IndexOfPlugin(FPlugins, FileName);
        if (Button.mid(Comma + 1).trimmed() == u"1" && At >= 0)
            FPlugins->SetValueFromIndex(At, QStringLiteral("#B(%1)#").arg(Button.left(Comma)));
        FPlugInsInstalled = true;
    }
    const String Run = Ini.ReadString(PluginSection, QStringLiteral("Run1"), String());
    // Looked up after the line may have been added above, so a module installed just now is found
    // as well.
    if (const int At = IndexOfPlugin(FPlugins, FileName); !Run.trimmed().isEmpty() && At >= 0) {
        FPlugins->SetValueFromIndex(At, QStringLiteral("#R(%1)#").arg(Run));
        FPlugInsInstalled = true;
    }
}

// Undoes the tool and the plug-in parts independently, since a module can have both. A part that
// is not in its list changes neither the mark nor its flag.
void TModuleList::Uninstall(int AIndex)
{
    TModule& M = FModules[size_t(AIndex)];
    TIniFile Ini(M.File);
    const String Menu = Ini.ReadString(ModulSection, QStringLiteral("Menu"), String());
    if (IsTools(Menu)) {
        const int At =
            IndexOfNoCase(FTools.MenuNames.get(),
                          LanguageValue(Ini, ModulSection, QStringLiteral("Name"), String()));
        if (At >= 0) {
            FTools.MenuNames->Delete(At);
            // The command goes with its name to keep the later pairs aligned; the check covers a
            // command list that is absent or shorter.
            if (FTools.ProgNames && At < FTools.ProgNames->Count())
                FTools.ProgNames->Delete(At);
            M.Mark = 0;
            FToolsInstalled = true;
        }
    }
    if (!Ini.ReadString(PluginSection, QStringLiteral("Menu1"), String()).trimmed().isEmpty()) {
        const int At = IndexOfPlugin(FPlugins, QFileInfo(M.File).fileName());
        if (At >= 0) {
            FPlugins->Delete(At);
            M.Mark = 0;
            FPlugInsInstalled = true;
        }
    }
}

namespace {

// Item data role for the installed flag: the dialog writes it and the row delegate reads it when
// painting.
constexpr int MarkRole = Qt::UserRole + 1;

// The title at the left, the installed mark at the dialog's text distance.
class TRowDelegate : public QStyledItemDelegate {
public:
    TRowDelegate(int ADistance, int AHeight, QObject* AParent)
        : QStyledItemDelegate(AParent), FDistance(ADistance), FHeight(AHeight)
    {}
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        QStyleOptionViewItem Option = AOption;
        initStyleOption(&Option, AIndex);
        const bool Selected = Option.state & QStyle::State_Selected;
        // The base class's paint is not called, so the background, selected or not, has to be
        // filled here before the texts.
        APainter->fillRect(Option.rect,
                           Option.palette.brush(Selected ? QPalette::Highlight : QPalette::Base));
        APainter->setPen(
            Option.palette.color(Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect Text = Option.rect.adjusted(2, 0, 0, 0);
        APainter->drawText(Text, Qt::AlignVCenter | Qt::AlignLeft, Option.text);
        if (AIndex.data(MarkRole).toBool())
            APainter->drawText(Option.rect.adjusted(FDistance, 0, 0, 0),
                               Qt::AlignVCenter | Qt::AlignLeft, GetLanguageText(1523));
    }
    // The width comes from the base class; the height is the same for all rows, as worked out by
    // the dialog.
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        return {QStyledItemDelegate::sizeHint(AOption, AIndex).width(), FHeight};
    }

private:
    int FDistance;
    int FHeight;
};

// Modal view over a TModuleList that must outlive it. The buttons act on the current row through
// Change, and Changed then brings the marks and buttons up to date.
class TModulesDialog : public QDialog {
public:
    TModulesDialog(TModuleList& AList, QWidget* AParent) : QDialog(AParent), FList(AList)
    {
        setObjectName(QStringLiteral("MudulDialog"));
        setWindowTitle(GetLanguageText(1519));
        FListBox = new QListWidget(this);
        FListBox->setObjectName(QStringLiteral("ModulListBox"));
        auto* Side = new TMrlPanel(this);
        Side->setObjectName(QStringLiteral("MrlPanel1"));
        Side->SetDrawingStyle(dsGradient);
        Side->setFixedWidth(40);
        FOk = Button("OKBtn", 119);
        FCancel = Button("CancelBtn", 56);
        FInstall = Button("InstallBtn", 1520);
        FInstallAll = Button("InstallAllBtn", 1521);
        FUninstall = Button("UninstallBtn", 1522);
        auto* Buttons = new QVBoxLayout;
        for (QPushButton* B : {FInstall, FInstallAll, FUninstall})
            Buttons->addWidget(B);
        Buttons->addStretch();
        Buttons->addWidget(FOk);
        Buttons->addWidget(FCancel);
        auto* Layout = new QHBoxLayout(this);
        Layout->addWidget(Side);
        Layout->addWidget(FListBox, 1);
        Layout->addLayout(Buttons);

        // A scale factor of zero or less counts as 1, which keeps the widths below from
        // collapsing.
        const double S = ScreenScaleFactor() > 0 ? ScreenScaleFactor() : 1.0;
        const QFontMetrics Metrics(FListBox->font());
        int Widest = 0;
        for (int I = 0; I < FList.Count(); ++I) {
            auto* Item = new QListWidgetItem(FList.Title(I), FListBox);
            Item->setData(MarkRole, FList.Installed(I));
            Widest = qMax(Widest, Metrics.horizontalAdvance(FList.Title(I)));
        }
        int Distance = int(std::trunc(Widest * S)) + int(std::trunc(12 * S));
        int W = Distance + int(std::trunc(Metrics.horizontalAdvance(GetLanguageText(1523)) * S)) +
                int(std::trunc(24 * S));
        // Narrow contents get fixed measures. At scale 1, a widest title of 100 and a mark text of
        // 50 give 112 + 50 + 24 = 186, so the mark moves to 180 and the width becomes 251. A title
        // of 200 gives 286 and keeps its own distance of 212.
        if (W <= 250) {
            Distance = 180;
            W = 251;
        }
        // Above scale 1 the row gets a tenth more: at 2 it is 28.6 + 0.5, cut to 29. The font's
        // height is the lower limit below, so that letters are not clipped.
        const int RowHeight =
            S <= 1 ? int(std::lround(13 * S)) : int(std::trunc(13 * S * 1.1 + 0.5));
        FListBox->setItemDelegate(
            new TRowDelegate(Distance, qMax(RowHeight, Metrics.height()), FListBox));
        FListBox->setMinimumWidth(W);
        resize(W + Side->width() + int(std::trunc(24 * S)) + 140, 320);
        FInstall->setEnabled(FList.Count() > 0);
        FInstallAll->setEnabled(FList.Count() > 0);
        if (FList.Count() > 0)
            FListBox->setCurrentRow(0);

        connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
        connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(FInstall, &QPushButton::clicked, this, [this] { Change(true); });
        connect(FUninstall, &QPushButton::clicked, this, [this] { Change(false); });
        // Runs over modules already installed too; Install looks up existing entries first, so
        // they are not entered twice.
        connect(FInstallAll, &QPushButton::clicked, this, [this] {
            for (int I = 0; I < FList.Count(); ++I)
                FList.Install(I);
            Changed();
            FInstallAll->setEnabled(false);
            FInstall->setEnabled(false);
        });
        connect(FListBox, &QListWidget::itemDoubleClicked, this, [this] {
            const int Row = FListBox->currentRow();
            if (Row < 0)
                return;
            // A double click switches the row to its opposite state and closes the dialog as OK
            // does.
            Change(!FList.Installed(Row));
            accept();
        });
        LoadFormPos(this, GFormPos);
    }
    ~TModulesDialog() override { SaveFormPos(this, GFormPos); }

private:
    QPushButton* Button(const char* AName, Word AText)
    {
        auto* B = new QPushButton(GetLanguageText(AText), this);
        B->setObjectName(QLatin1String(AName));
        return B;
    }
    void Change(bool AInstall)
    {
        // There is no current row when the list is empty, and the call then does nothing.
        const int Row = FListBox->currentRow();
        if (Row < 0)
            return;
        if (AInstall)
            FList.Install(Row);
        else
            FList.Uninstall(Row);
        Changed();
    }
    // Marks again; from now on the change cannot be cancelled.
    void Changed()
    {
        // Every row is read again, since Install all changes many at once.
        for (int I = 0; I < FList.Count(); ++I)
            FListBox->item(I)->setData(MarkRole, FList.Installed(I));
        FListBox->viewport()->update();
        FCancel->setEnabled(false);
        FOk->setText(GetLanguageText(75));
    }

    TModuleList& FList;
    QListWidget* FListBox = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FInstall = nullptr;
    QPushButton* FInstallAll = nullptr;
    QPushButton* FUninstall = nullptr;
};

} // namespace

bool ShowModulesDialog(TTools& ATools, TStrings* AMIFList, bool& AToolsChanged,
                       bool& APluginsChanged)
{
    TModuleList List(ATools, AMIFList);
    List.Fill(ProgramFolder());
    bool Ok = false;
    {
        // The inner block destroys the dialog, and so stores its position, while the list it
        // refers to still exists.
        TModulesDialog Dialog(List, MainForm());
        Ok = Dialog.exec() == QDialog::Accepted;
    }
    // Read whatever the result, because the lists have already been changed even if the dialog was
    // left by Escape.
    AToolsChanged = List.ToolsInstalled();
    APluginsChanged = List.PlugInsInstalled();
    return Ok;
}
