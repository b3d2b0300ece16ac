#include "connectivity/gui/NetDialogs.h"

#include "connectivity/NetgenList.h"
#include "connectivity/netfiles/NetDefinition.h"
#include "document/Drawing.h"
#include "files/DefFileChooser.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr Word txWriteCaption = 1071;
constexpr Word txReadCaption = 1140;
constexpr Word txFileGroup = 1072;
constexpr Word txBrowse = 1073;
constexpr Word txFormat = 1074;
constexpr Word txFilter = 1075;
constexpr Word txNoFormats = 1083;
constexpr Word txUpdateArticle = 1139;
constexpr Word txUpdateType = 1141;
constexpr Word txUpdateSignals = 1143;
constexpr Word txDefFileGroup = 1994;
constexpr Word txAllFiles = 1936;
constexpr Word txDefFileKind = 217;
constexpr Word txOk = 119;
constexpr Word txCancel = 56;

// The places of the three dialogs for the run.
TFormPos NetDialogPlace, NetOptionsPlace, NetFileOptionsPlace;

// OK and Cancel under the dialog's content.
void AddButtons(QDialog* ADialog, QBoxLayout* ALayout, QPushButton*& AOk, QPushButton*& ACancel)
{
    auto* box = new QDialogButtonBox;
    AOk = box->addButton(GetLanguageText(txOk), QDialogButtonBox::AcceptRole);
    ACancel = box->addButton(GetLanguageText(txCancel), QDialogButtonBox::RejectRole);
    AOk->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::accepted, ADialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, ADialog, &QDialog::reject);
    ALayout->addWidget(box);
}

// "Desc|masks|Desc|masks" as Qt name filters.
QStringList NameFilters(const String& AFilter)
{
    const QStringList parts = AFilter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i) + QStringLiteral(" (") +
                       QString(parts.at(i + 1)).replace(u';', u' ') + u')';
    return filters;
}

String MechDefFile()
{
    return Defs() ? Defs()->MechDefFile() : String();
}

// A whole number within 1..AMax, else the old value.
Integer RangedValue(const String& AText, Integer AMax, Integer AOld)
{
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok && value > 0 && value <= AMax ? value : AOld;
}

} // namespace

TNetDisplayLimits& NetDisplayLimits()
{
    static TNetDisplayLimits limits;
    return limits;
}

String NetFormatExtension(const String& AFormat)
{
    if (AFormat.isEmpty())
        return QStringLiteral(".net");
    const String ext = GetNetFileExtension(NetDefinitionFileName(AFormat));
    return ext.size() > 1 ? ext : QStringLiteral(".net");
}

String NetFileFilter(const String& AFormat, const String& AExtension)
{
    return Format(GetLanguageText(txFilter), {AFormat, AExtension, AExtension}) + u'|' +
           GetLanguageText(txAllFiles);
}

String NetDefFileText(const String& ADefFile)
{
    const String title = ReadFileTitleLine(JoinPath(ProgramFolder(), ADefFile));
    return title.isEmpty() ? ADefFile : Format(QStringLiteral("%s [%s]"), {ADefFile, title});
}

void TFittedComboBox::showPopup()
{
    FitDropDownCountToScreen(this);
    QComboBox::showPopup();
}

// ---- the net dialog

TNetDialog::TNetDialog(bool AWriteList, QWidget* AParent)
    : TMrlDialog(AParent), FWriteList(AWriteList)
{
    setObjectName(QStringLiteral("NetDialog"));
    SetCaptionText(AWriteList ? txWriteCaption : txReadCaption);
    auto* layout = new QVBoxLayout(this);

    FileGroup = new QGroupBox(GetLanguageText(txFileGroup));
    auto* grid = new QGridLayout(FileGroup);
    FormatLabel = new QLabel(GetLanguageText(txFormat));
    FormatBox = new TFittedComboBox;
    FormatLabel->setBuddy(FormatBox);
    FileNameBox = new QLineEdit;
    FileNameBox->setMinimumWidth(320);
    BrowseBtn = new QPushButton(GetLanguageText(txBrowse));
    grid->addWidget(FormatLabel, 0, 0);
    grid->addWidget(FormatBox, 0, 1, 1, 2);
    grid->addWidget(FileNameBox, 1, 0, 1, 2);
    grid->addWidget(BrowseBtn, 1, 2);
    layout->addWidget(FileGroup);

    UpdateArticleChk = new QCheckBox(GetLanguageText(txUpdateArticle));
    UpdateTypeChk = new QCheckBox(GetLanguageText(txUpdateType));
    UpdateSignalsChk = new QCheckBox(GetLanguageText(txUpdateSignals));
    for (QCheckBox* box : {UpdateArticleChk, UpdateTypeChk, UpdateSignalsChk})
        layout->addWidget(box);

    DefFileGroup = new QGroupBox(GetLanguageText(txDefFileGroup));
    auto* defRow = new QHBoxLayout(DefFileGroup);
    DefFileLabel = new QLabel;
    DefFileBtn = new QPushButton(QStringLiteral("..."));
    defRow->addWidget(DefFileLabel, 1);
    defRow->addWidget(DefFileBtn);
    layout->addWidget(DefFileGroup);
    AddButtons(this, layout, OkBtn, CancelBtn);

    connect(FormatBox, &QComboBox::currentIndexChanged, this, [this] { ApplyExtension(); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(DefFileBtn, &QPushButton::clicked, this, [this] { DefFileClick(); });
    LoadFormPos(this, NetDialogPlace);
}

TNetDialog::~TNetDialog()
{
    SaveFormPos(this, NetDialogPlace);
}

String TNetDialog::SelectedFormat() const
{
    return FormatBox->currentIndex() >= 0 ? FormatBox->currentText() : String();
}

String TNetDialog::SelectedExtension() const
{
    return NetFormatExtension(SelectedFormat());
}

void TNetDialog::ApplyExtension()
{
    FileNameBox->setText(GetFileNamePart(3, FileNameBox->text()) + SelectedExtension());
}

void TNetDialog::SetDefFileText(const String& ADefFile)
{
    DefFileLabel->setText(NetDefFileText(ADefFile));
}

void TNetDialog::BrowseClick()
{
    const String format = FormatBox->currentIndex() >= 0 ? SelectedFormat() : QStringLiteral("???");
    const String ext = SelectedExtension();
    const String folder = GetFileNamePart(4, FileNameBox->text());
    const String start = JoinPath(folder, u'*' + ext);
    const QString filter = NameFilters(NetFileFilter(format, ext)).join(QStringLiteral(";;"));
    QFileDialog dialog(this, windowTitle(), folder, filter);
    dialog.setAcceptMode(FWriteList ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(FWriteList ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(ext.mid(1));
    dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    FileNameBox->setText(GetFileNamePart(3, dialog.selectedFiles().constFirst()) + ext);
}

void TNetDialog::DefFileClick()
{
    String file = MechDefFile();
    if (!SelectDefinitionFile(txDefFileKind, file, false))
        return;
    SetDefFileText(file);
    if (Defs())
        Defs()->SetMechDefFile(file);
}

bool ShowNetDialog(bool AWriteList, String& AFileName, String& AFormatName, Byte& AFlags,
                   const TStringList& AFormats)
{
    bool accepted = false;
    try {
        if (AFormats.Count() == 0) {
            ErrorMessageBox(GetLanguageText(txNoFormats));
            return false;
        }
        TNetDialog form(AWriteList);
        for (int i = 0; i < AFormats.Count(); ++i)
            form.FormatBox->addItem(AFormats.Strings(i));
        const int index = AFormats.IndexOf(AFormatName);
        {
            const QSignalBlocker block(form.FormatBox);
            form.FormatBox->setCurrentIndex(index >= 0 ? index : 0);
        }
        form.FileNameBox->setText(AFileName);
        form.ApplyExtension();
        const bool updates = AFlags & nd_ShowUpdates;
        form.UpdateArticleChk->setChecked(AFlags & nd_UpdateArticles);
        form.UpdateTypeChk->setChecked(AFlags & nd_UpdateTypes);
        form.UpdateSignalsChk->setChecked(AFlags & nd_UpdateSignals);
        for (QCheckBox* box : {form.UpdateArticleChk, form.UpdateTypeChk, form.UpdateSignalsChk})
            box->setVisible(updates);
        if (AFlags & nd_ShowDefFile)
            form.SetDefFileText(MechDefFile());
        else
            form.DefFileGroup->setVisible(false);
        form.adjustSize();
        accepted = RunForm(&form, QStringLiteral("TNetDialog"));
        if (accepted) {
            if (form.FormatBox->currentIndex() >= 0)
                AFormatName = form.SelectedFormat();
            AFileName = form.FileNameBox->text();
            if (updates) {
                Byte flags = AFlags & ~Byte(nd_UpdateArticles | nd_UpdateTypes | nd_UpdateSignals);
                if (form.UpdateArticleChk->isChecked())
                    flags |= nd_UpdateArticles;
                if (form.UpdateTypeChk->isChecked())
                    flags |= nd_UpdateTypes;
                if (form.UpdateSignalsChk->isChecked())
                    flags |= nd_UpdateSignals;
                AFlags = flags;
            }
        }
    } catch (const Exception& E) {
        // The caller would go on with a half-decided choice: say why and answer false.
        ErrorMessageBox(E.Message());
        accepted = false;
    } catch (const std::exception& E) {
        ErrorMessageBox(String::fromUtf8(E.what()));
        accepted = false;
    }
    QCoreApplication::processEvents();
    return accepted;
}

// ---- net options

TNetOptionsDialog::TNetOptionsDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("NetOptionsDialog"));
    SetCaptionText(710);
    auto* layout = new QVBoxLayout(this);
    NetProtChk = new QCheckBox(GetLanguageText(711));
    layout->addWidget(NetProtChk);
    RbGroup = new QGroupBox(GetLanguageText(712));
    auto* grid = new QGridLayout(RbGroup);
    RbMinLbl = new QLabel(GetLanguageText(813));
    RbMaxLbl = new QLabel(GetLanguageText(753));
    RbMinBox = new QLineEdit;
    RbMaxBox = new QLineEdit;
    RbMinLbl->setBuddy(RbMinBox);
    RbMaxLbl->setBuddy(RbMaxBox);
    grid->addWidget(RbMinLbl, 0, 0);
    grid->addWidget(RbMinBox, 0, 1);
    grid->addWidget(RbMaxLbl, 1, 0);
    grid->addWidget(RbMaxBox, 1, 1);
    layout->addWidget(RbGroup);
    AddButtons(this, layout, OkBtn, CancelBtn);
    LoadFormPos(this, NetOptionsPlace);
}

TNetOptionsDialog::~TNetOptionsDialog()
{
    SaveFormPos(this, NetOptionsPlace);
}

bool ShowNetOptionsDialog(TDrawing& ADrawing, Integer& ARbMin, Integer& ARbMax)
{
    TNetOptionsDialog form;
    form.NetProtChk->setChecked(ADrawing.NetListProt());
    form.RbMinBox->setText(String::number(ARbMin));
    form.RbMaxBox->setText(String::number(ARbMax));
    if (!RunForm(&form, QStringLiteral("TNetOptionsDialog")))
        return false;
    if (form.NetProtChk->isChecked() != ADrawing.NetListProt())
        Netgen::ToggleNetListProtection(&ADrawing);
    ARbMin = RangedValue(form.RbMinBox->text(), 3000, ARbMin);
    ARbMax = RangedValue(form.RbMaxBox->text(), 30000, ARbMax);
    return true;
}

// ---- net file options

TNetFileOptionsDialog::TNetFileOptionsDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("NetFileOptionsDialog"));
    setWindowTitle(Format(GetLanguageText(1255), {GetLanguageTextNoHotkey(1454)}));
    auto* layout = new QVBoxLayout(this);
    SortGroup = new QGroupBox(GetLanguageText(1374));
    auto* sortLayout = new QVBoxLayout(SortGroup);
    const Word items[4] = {1976, 1977, 1978, 1979};
    for (int i = 0; i < 4; ++i) {
        SortItems[i] = new QRadioButton(GetLanguageText(items[i]));
        sortLayout->addWidget(SortItems[i]);
    }
    layout->addWidget(SortGroup);
    IncludeCablesChk = new QCheckBox(GetLanguageText(1987));
    CompleteNetChk = new QCheckBox(GetLanguageText(2249));
    layout->addWidget(IncludeCablesChk);
    layout->addWidget(CompleteNetChk);
    AddButtons(this, layout, OkBtn, CancelBtn);
    LoadFormPos(this, NetFileOptionsPlace);
}

TNetFileOptionsDialog::~TNetFileOptionsDialog()
{
    SaveFormPos(this, NetFileOptionsPlace);
}

int TNetFileOptionsDialog::SortIndex() const
{
    for (int i = 0; i < 4; ++i)
        if (SortItems[i]->isChecked())
            return i;
    return -1;
}

void TNetFileOptionsDialog::SetSortIndex(int AIndex)
{
    SortItems[AIndex]->setChecked(true);
}

bool ShowNetFileOptionsDialog(int& ASortIndex, bool& AExcludeCables, bool& ACompleteNet)
{
    TNetFileOptionsDialog form;
    if (ASortIndex < 0 || ASortIndex >= 4)
        ASortIndex = 0;
    form.SetSortIndex(ASortIndex);
    form.IncludeCablesChk->setChecked(!AExcludeCables);
    form.CompleteNetChk->setChecked(ACompleteNet);
    if (!RunForm(&form, QStringLiteral("TNetFileOptionsDialog")))
        return false;
    ASortIndex = std::max(0, form.SortIndex());
    AExcludeCables = !form.IncludeCablesChk->isChecked();
    ACompleteNet = form.CompleteNetChk->isChecked();
    return true;
}
