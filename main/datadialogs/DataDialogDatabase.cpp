// The component database in the data dialog: the look-up of the DB button, the article's web
// links, description and preview, and the accessory tab.

#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/AccessoryDialog.h"
#include "datadialogs/DataDialog.h"
#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/DialogParts.h"
#include "datadialogs/PipeClassDialog.h"
#include "datadialogs/ShowDataDialog.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/DBStrings.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "library/DatabaseData.h"
#include "links/SymbolLink.h"
#include "model/ApplicationData.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Accessory.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"
#include "uikit/MrlEdit.h"
#include "uikit/MrlPanel.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <memory>

using namespace datadlg;

namespace {

// The field kinds whose values are no web links (symbol, pin names, power symbol, power pins).
QStringList IgnoredLinkFields()
{
    // A kind with no database field assigned gives an empty name and is left out, since an empty
    // entry would make BuildLinkMenu skip links whose own name is empty.
    QStringList R;
    for (int Kind : {dfSymbol, dfPinName, dfPowerSymbol, dfPowerPins}) {
        const String Name = kvndbdlg::GetDBAssignedFieldName(Kind);
        if (!Name.isEmpty())
            R << Name;
    }
    return R;
}

// Writes one accessory cell. AFixed marks a row that comes from the database: italic on a tinted
// ground. The flags are cut down to enabled, so a cell can neither be selected nor edited. The
// table owns the item and deletes the one it replaces.
void SetItem(QTableWidget* G, int ARow, int ACol, const String& AText, bool AFixed)
{
    auto* I = new QTableWidgetItem(AText);
    if (AFixed) {
        QFont F = I->font();
        F.setItalic(true);
        I->setFont(F);
        I->setBackground(G->palette().color(QPalette::Midlight));
    }
    I->setFlags(Qt::ItemIsEnabled);
    G->setItem(ARow, ACol, I);
}

// Quantity, type and description of an article as the database has them; empty when not found.
struct TArticleRow {
    String Type, Description, Function;
};

// The three steps depend on each other: FindDBArticle has to hit first, GetFieldValues then loads
// the values, and the getters take no article, so they deliver whatever was loaded last. On a miss
// all three strings stay empty, and the getters are not asked, so values of an earlier article
// cannot slip in.
TArticleRow LookUpArticle(const String& AArticle)
{
    TArticleRow R;
    if (kvndbdlg::FindDBArticle(AArticle) > 0) {
        kvndbdlg::GetFieldValues();
        R.Type = kvndbdlg::GetTypeVal();
        R.Description = kvndbdlg::GetDescriptionVal();
        R.Function = kvndbdlg::GetFunctionVal();
    }
    return R;
}

// The database accessories of the common, non-blank, found article: its ";"-items.
QStringList DatabaseAccessories(const TSymbTextLink* L)
{
    if (!L || !L->ArticleValid() || IsBlank(L->Article()) ||
        kvndbdlg::FindDBArticle(L->Article()) <= 0)
        return {};
    kvndbdlg::GetFieldValues();
    const String Field = kvndbdlg::GetAdditionalsField();
    if (IsBlank(Field))
        return {};
    // Empty parts are kept: "A;;B" yields three items. The grid and the count on the tab both go
    // through this function, so they agree on the number of items.
    return Field.split(u';');
}

// Looks through every page for a symbol of this name, compared without regard to case, whose
// designations equal ARef in the aspects of AAspects. A symbol without a TNameText is compared
// with a null designation. A blank name or a missing drawing counts as not existing.
// UpdateAccessoryEnable uses it to lock the accessories of a name already taken.
bool ComponentNameExists(const TDrawing* D, const String& AName, const TRefIDRec& ARef,
                         const TAspectKindSet& AAspects)
{
    if (!D || IsBlank(AName))
        return false;
    for (int P = 0; P < D->Pages()->Count(); ++P) {
        const TSymbols* Symbols = D->Pages()->Page(P)->Symbols();
        for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
            const TGdrSymbol* S = Symbols->Symbol(I);
            if (!S || !S->SymbolTexts() ||
                S->SymbolTexts()->StringName().compare(AName, Qt::CaseInsensitive) != 0)
                continue;
            const auto* Name = dynamic_cast<const TNameText*>(S->SymbolTexts()->NameText());
            if (TObjectRefID::Equals(Name ? Name->ReferenceID() : nullptr, ARef, AAspects))
                return true;
        }
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- controls

void TDataDialog::CreateDatabaseControls()
{
    LinkMenu = new QMenu(this);
    LinkMenuBtn = Make<QToolButton>(MrlPanel, 8, 270, 84, 22);
    LinkMenuBtn->setMenu(LinkMenu);
    LinkMenuBtn->setPopupMode(QToolButton::MenuButtonPopup);
    LinkMenuBtn->setText(QStringLiteral("www"));
    // The Tag property holds the position of the default link in LinkMenu, or -1 for none.
    // BuildLinkMenu sets it again with every article and LinkMenuBtnClick reads it.
    LinkMenuBtn->setProperty("Tag", -1);
    LinkMenuBtn->setEnabled(false);
    PreviewImage = Make<QLabel>(MrlPanel, 8, 298, 84, 84);
    PreviewImage->setAlignment(Qt::AlignCenter);
    PreviewImage->installEventFilter(this);
    DravoPipeClassBtn = Make<QToolButton>(Panel1, 0, 0, 22, 22);
    DravoPipeClassBtn->setText(QStringLiteral("\u2300"));
    DravoPipeClassBtn->hide();
    // Typing restarts this single-shot timer, so the look-up of links, description and preview
    // runs once the article box has been quiet for 150 ms and not at every key.
    ArticleSettleTimer = new QTimer(this);
    ArticleSettleTimer->setSingleShot(true);
    ArticleSettleTimer->setInterval(150);

    QWidget* T = TabSheetAccessory;
    AdvStringGridAccessory = Make<QTableWidget>(T, 4, 4, 436, 150);
    AdvStringGridAccessory->setColumnCount(3);
    AdvStringGridAccessory->verticalHeader()->hide();
    AdvStringGridAccessory->verticalHeader()->setDefaultSectionSize(
        int(std::lround(ScreenScaleFactor() * 16)) + 3);
    AdvStringGridAccessory->setSelectionMode(QAbstractItemView::NoSelection);
    AdvStringGridAccessory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The veil is a child of the grid and therefore lies over it. With alpha 96 of 255 the rows
    // still show through the grey.
    ShapeGrayedOut = new QLabel(AdvStringGridAccessory);
    ShapeGrayedOut->setAutoFillBackground(true);
    QPalette P = ShapeGrayedOut->palette();
    P.setColor(QPalette::Window, QColor(128, 128, 128, 96));
    ShapeGrayedOut->setPalette(P);
    ShapeGrayedOut->hide();
    ButtonEditAccessory = Make<QPushButton>(T, 4, 160, 110, 25);
    IgnoreUrlFields = IgnoredLinkFields();
    DefaultUrlLinkField = kvndbdlg::GetDefaultLinkField();
}

// Lets the user choose the pipe data in a dialog preset from the function and type boxes. If the
// dialog cannot be built, its message is shown; on that path and on cancel both boxes keep their
// text.
void TDataDialog::DravoPipeClassBtnClick()
{
    // The function box holds the pipe choice, the type box the diameter.
    std::unique_ptr<TPipeClassDialog> Dialog;
    try {
        Dialog = std::make_unique<TPipeClassDialog>(this);
    } catch (const std::exception& E) {
        ErrorMessageBox(QString::fromUtf8(E.what()));
        return;
    }
    Dialog->SetStyle(2);
    if (!Dialog->Execute(FunctionBox->Text(), TypeBox->Text()))
        return;
    FunctionBox->SetText(Dialog->Spec());
    TypeBox->SetText(Dialog->DN());
}

// Connects the controls made by CreateDatabaseControls, which therefore has to run first. The
// SettingData tests keep the dialog's own filling of the boxes from starting look-ups or enabling
// changes.
void TDataDialog::ConnectDatabaseHandlers()
{
    connect(DBbtn, &QPushButton::clicked, this, [this] {
        if (const auto& Button = DataDialogExtensions().DatabaseButton)
            Button(*this);
        else
            DBbtnClick();
    });
    connect(ArticleSettleTimer, &QTimer::timeout, this, [this] { BuildLinkMenu(); });
    connect(ArticleBox, &QLineEdit::textChanged, this, [this] {
        if (!SettingData)
            ArticleSettleTimer->start();
    });
    connect(LinkMenuBtn, &QToolButton::clicked, this, [this] { LinkMenuBtnClick(); });
    connect(DravoPipeClassBtn, &QToolButton::clicked, this, [this] { DravoPipeClassBtnClick(); });
    connect(LinkMenu, &QMenu::triggered, this, [this](QAction* A) { OpenLinkMenuItem(A); });
    connect(ButtonEditAccessory, &QPushButton::clicked, this,
            [this] { ButtonEditAccessoryClick(); });
    // The accessory grid is filled only when its tab is opened, which spares the database look-ups
    // for each row as long as nobody looks at it.
    connect(OptionsPgCtrl, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (OptionsPgCtrl->widget(AIndex) == TabSheetAccessory && !SettingData) {
            FillAccessoryGrid();
            UpdateAccessoryEnable();
        }
    });
    connect(NameBox, &QLineEdit::textChanged, this, [this] {
        if (!SettingData)
            UpdateAccessoryEnable();
    });
}

// ---------------------------------------------------------------- the DB button

void TDataDialog::DBbtnClick()
{
    // 1
    String Symbol = SymbolType->text();
    // A chosen state is appended to the symbol type with a section sign: type "K" with state "2"
    // is looked up as "K§2". Index 0 of the state box stands for no state. isHidden is asked
    // instead of isVisible because the latter is also false when merely a parent is not shown.
    if (!StateLbl->isHidden() && IsBoxEnabled(StateLbl) && StateBox->currentIndex() > 0)
        Symbol += u'\u00A7' + StateBox->currentText();
    // 2
    if (!ShowArticleInDatabase(ArticleBox->Text(), TypeBox->Text(), Symbol)) {
        // Without a result from the database dialog no value is taken over, but the links and the
        // preview are still brought up to date with the article box.
        BuildLinkMenu();
        return;
    }
    // 3
    const bool Line = ObjectType == ot_Line;
    // Lines have their own type and function values in the database. An empty value leaves its box
    // alone, so a sparse database record does not wipe what the user has typed.
    const std::pair<TMrlEdit*, String> Boxes[] = {
        {ArticleBox, kvndbdlg::GetArticleOrAltArticleVal()},
        {TypeBox, Line ? kvndbdlg::GetLineTypeVal() : kvndbdlg::GetTypeVal()},
        {FunctionBox, Line ? kvndbdlg::GetLineFunctionVal() : kvndbdlg::GetFunctionVal()}};
    for (const auto& [Box, Value] : Boxes)
        if (!Value.isEmpty()) {
            Box->SetText(Value);
            AnyChanges = true;
        }
    const String LibName = SymbolType->text();
    // 4
    if (!WireCountBox->isHidden()) {
        // The symbol value can name several symbols; the position of this library name in it
        // selects the matching section of the pin names. A count of 0 leaves the wire count as it
        // was.
        const int Section = FindDBStringSectionIndex(LibName, kvndbdlg::GetSymbolValExpanded());
        const int Count = kvndbdlg::CountDBPinNames(Section);
        if (Count > 0) {
            WireCountBox->setText(QString::number(Count));
            AnyChanges = true;
        }
    }
    // 5
    for (int R = 0; R < SymbolFieldsGrid->rowCount(); ++R) {
        const QTableWidgetItem* Name = SymbolFieldsGrid->item(R, 0);
        if (!Name || !Name->text().startsWith(QStringLiteral("DB[")))
            continue;
        const String N = Name->text();
        // Cuts out the field name between the brackets: in "DB[Power]" the closing bracket is at
        // 8, so 5 characters from position 3 give "Power". Without a closing bracket the length is
        // -1, which takes the whole rest.
        const qsizetype Close = N.indexOf(u']', 3);
        const String Field = N.mid(3, Close < 0 ? -1 : Close - 3);
        const String Value = kvndbdlg::FindFieldValue(Field);
        QTableWidgetItem* Cell = SymbolFieldsGrid->item(R, 1);
        // An empty database value or an unchanged cell is passed over, so that the change flags
        // are raised only for a cell that gets a new text.
        if (Value.isEmpty() || (Cell && Cell->text() == Value))
            continue;
        if (Cell)
            Cell->setText(Value);
        else
            SymbolFieldsGrid->setItem(R, 1, new QTableWidgetItem(Value));
        SymbolFieldsChanged = true;
        AnyChanges = true;
    }
    // 6, 7: pins of the section that names this symbol
    const bool Pins = ObjectType == ot_Symbol && SymbTextLink && SymbTextLink->ConnTexts();
    // Pin names are taken over only while placing, whereas the pin labels further down are also
    // renewed when existing symbols are changed. Names need a symbol value in the database; for
    // labels the library name alone is enough.
    if (Pins && DataMode == dm_Place && !IsBlank(kvndbdlg::GetPinNameVal()) &&
        !IsBlank(kvndbdlg::GetSymbolVal())) {
        const int Section = FindDBStringSectionIndex(LibName, kvndbdlg::GetSymbolValExpanded());
        // The caller owns the returned list, hence the unique_ptr. A null list means there is
        // nothing to take, and the pin grid and its change flag stay untouched.
        std::unique_ptr<TNameStringList> Names(
            GetDBStringSectionList(kvndbdlg::GetPinNameValExpanded(), Section, nullptr, true));
        if (Names) {
            SetConnsGrid(Names.get(), true);
            ConnsChanged = true;
            AnyChanges = true;
        }
    }
    if (Pins && (DataMode == dm_Place || DataMode == dm_Change) &&
        !IsBlank(kvndbdlg::GetPinLabelVal()) &&
        !(IsBlank(kvndbdlg::GetSymbolVal()) && IsBlank(LibName))) {
        const int Section = FindDBStringSectionIndex(LibName, kvndbdlg::GetSymbolValExpanded());
        std::unique_ptr<TNameStringList> Labels(
            GetDBStringSectionList(kvndbdlg::GetPinLabelValExpanded(), Section, nullptr, true));
        if (Labels) {
            QStringList L;
            for (int I = 0; I < Labels->Count(); ++I)
                L << Labels->Strings(I);
            SetConnsGridLabels(L);
            ConnsChanged = true;
            AnyChanges = true;
        }
    }
    // 8
    FromDatabase = true;
    BuildLinkMenu();
}

// For signals the button edits the text kept under the signal's name in the "Net options" section
// of the drawing's application data. Other objects are handed to the installed extension, if there
// is one. The text is written at once when the input is confirmed and does not wait for the
// dialog's OK.
void TDataDialog::UnitbtnClick()
{
    if (ObjectType != ot_Signal) {
        if (const auto& Unit = DataDialogExtensions().UnitButton)
            Unit(*this);
        return;
    }
    TApplicationData* Data = Drawing ? Drawing->ApplicationData() : nullptr;
    const String Key = NameBox->Text();
    if (!Data || IsBlank(Key))
        return;
    const String Section = QStringLiteral("Net options");
    String Value = Data->ReadString(Section, Key, String());
    if (!InputText(Txt(1818), Key, true, Value, false))
        return;
    // A blank text removes the key, so that no empty entries pile up in the section.
    if (IsBlank(Value))
        Data->EraseKey(Section, Key);
    else
        Data->WriteString(Section, Key, Value);
}

// ---------------------------------------------------------------- links, description, preview

void TDataDialog::BuildLinkMenu()
{
    // Stops a look-up that is still pending. Setting the article box from DBbtnClick may have
    // started the timer, and without this the same work would run again 150 ms later.
    ArticleSettleTimer->stop();
    LinkMenu->clear();
    LinkMenuBtn->setProperty("Tag", -1);
    const String Article = ArticleBox->Text().trimmed();
    if (!Article.isEmpty()) {
        std::unique_ptr<QStringList> Links = kvndbdlg::GetUrlLinks(Article);
        // The label is hidden for object kinds without a description, see ShowDescription, and the
        // extra look-up is then saved.
        if (!LabelDescriptionValue->isHidden()) {
            const String D = GetArticleDescription(Article);
            LabelDescriptionValue->setText(D);
            LabelDescriptionValue->setToolTip(D);
        }
        if (Links)
            for (int I = 0; I < Links->size(); ++I) {
                const String Pair = Links->at(I);
                // An entry has the form name=target and is cut at the first "=", so a target may
                // contain further ones: "Sheet=a?b=c" gives the name "Sheet" and the target
                // "a?b=c". Without "=" the target stays empty and opening the item does nothing.
                const qsizetype Eq = Pair.indexOf(u'=');
                const String Name = Eq < 0 ? Pair : Pair.left(Eq);
                if (IgnoreUrlFields.contains(Name, Qt::CaseInsensitive))
                    continue;
                QAction* A = LinkMenu->addAction(Name);
                A->setData(I);
                // The tooltip is also the storage of the target: OpenLinkMenuItem opens exactly
                // this text. Showing anything else here would change what a click opens.
                A->setToolTip(Eq < 0 ? String() : Pair.mid(Eq + 1));
                A->setObjectName(QStringLiteral("linkmenu") + QString::number(I));
                // The position in the menu is stored, not I, since ignored fields make the two
                // differ: if entry 0 is ignored, entry 1 becomes menu item 0.
                if (Name.compare(DefaultUrlLinkField, Qt::CaseInsensitive) == 0)
                    LinkMenuBtn->setProperty("Tag", int(LinkMenu->actions().size()) - 1);
            }
    }
    LinkMenuBtn->setEnabled(!LinkMenu->actions().isEmpty());
    UpdatePreviewImage();
}

void TDataDialog::OpenLinkMenuItem(const QAction* AItem)
{
    if (AItem)
        OpenDataDlgLink(AItem->toolTip(), this);
}

// A click on the button itself opens the default link. If the article has none, Tag is -1 and the
// first menu item is taken.
void TDataDialog::LinkMenuBtnClick()
{
    const QList<QAction*> Items = LinkMenu->actions();
    if (Items.isEmpty())
        return;
    const int Tag = LinkMenuBtn->property("Tag").toInt();
    OpenLinkMenuItem(Tag >= 0 && Tag < Items.size() ? Items[Tag] : Items.first());
}

// The old picture, file name and cursor are cleared before anything else, so every early return
// leaves an empty preview and not that of the previous article. PreviewFile is set only after the
// picture has really been loaded.
void TDataDialog::UpdatePreviewImage()
{
    PreviewImage->unsetCursor();
    PreviewImage->clear();
    PreviewFile.clear();
    const String Article = ArticleBox->Text().trimmed();
    if (Article.isEmpty() || kvndbdlg::FindDBArticle(Article) <= 0)
        return;
    const String File = kvndbdlg::GetPreViewFileName();
    QPixmap Picture;
    if (File.isEmpty() || !QFileInfo(File).isFile() || !Picture.load(File))
        return;
    PreviewFile = File;
    PreviewImage->setPixmap(
        Picture.scaled(PreviewImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    PreviewImage->setCursor(Qt::PointingHandCursor);
}

// The description comes from the project database of the drawing, not from the library behind the
// kvndbdlg calls. Both labels are enabled even if nothing is found: ShowDescription leaves the
// value label disabled until the first look-up.
String TDataDialog::GetArticleDescription(const String& AArticle)
{
    EnableBox(LabelDescription, true);
    EnableBox(LabelDescriptionValue, true);
    if (!kvndbdlg::IsDatabaseLibraryLoaded() || !Drawing)
        return String();
    auto* Data = dynamic_cast<TDatabaseData*>(Drawing->ProjectDatabase());
    if (!Data || Data->FindArticle(AArticle) <= 0)
        return String();
    Data->GetFieldValues();
    return Data->GetDescriptionVal();
}

void TDataDialog::ShowDescription()
{
    const bool Show = ObjectType == ot_Symbol || ObjectType == ot_Cable || ObjectType == ot_Line ||
                      ObjectType == ot_BusBar;
    LabelDescription->setVisible(Show);
    LabelDescriptionValue->setVisible(Show);
    if (!Show)
        return;
    EnableBox(LabelDescriptionValue, false);
    // The panel must reach half a label height below the label. With the label's bottom at 210, a
    // height of 16 and a panel of 200 that is 210 + 8 - 200 = 18: the panel grows by 18 and the
    // tabs move down by the same amount.
    const int Grow = Bottom(LabelDescription) + LabelDescription->height() / 2 - Panel1->height();
    if (Grow > 0) {
        Panel1->resize(Panel1->width(), Panel1->height() + Grow);
        OptionsPgCtrl->move(OptionsPgCtrl->x(), OptionsPgCtrl->y() + Grow);
    }
}

// ---------------------------------------------------------------- accessories

void TDataDialog::FillAccessoryGrid()
{
    QTableWidget* G = AdvStringGridAccessory;
    // Text in the first cell means the grid is already filled. To force a refill this cell has to
    // be emptied first, as ButtonEditAccessoryClick does.
    if (G->item(0, 0) && !G->item(0, 0)->text().isEmpty())
        return;
    G->clearContents();
    G->setRowCount(0);
    G->setHorizontalHeaderLabels(
        {Txt(1637), Txt(65), Txt(240) + QStringLiteral(" (") + Txt(4416) + u')'});
    int Row = 0;
    // Appends a row and returns its index. The description is looked up for both kinds of row, but
    // the type is taken from the database only for fixed rows; the symbol's own accessories bring
    // their type text, which the second loop enters afterwards.
    auto Add = [&](const String& AQuantity, const String& AArticle, bool AFixed) {
        const TArticleRow A = LookUpArticle(AArticle);
        G->setRowCount(Row + 1);
        SetItem(G, Row, 0, AQuantity, AFixed);
        SetItem(G, Row, 1, AFixed ? A.Type : String(), AFixed);
        SetItem(G, Row, 2, A.Description, AFixed);
        ++Row;
        return Row - 1;
    };
    for (const String& Item : DatabaseAccessories(SymbTextLink)) {
        const TAccessoryItem A = ParseAccessoryItem(Item, true);
        Add(FormatAccessoryQuantity(A.Quantity), A.Article, true);
    }
    // The symbol's own accessories follow those of the article, and only if fAccessoryListValid is
    // set and the link has a list. The count for the tab caption uses the same condition.
    if (SymbolLink && SymbolLink->fAccessoryListValid && SymbolLink->AccessoryList())
        for (int I = 0; I < SymbolLink->AccessoryList()->Count(); ++I) {
            const TAccessoryQuantity* E = SymbolLink->AccessoryList()->Items(I);
            const int R = Add(FormatAccessoryQuantity(E->Quantity()), E->Article(), false);
            G->item(R, 1)->setText(E->TypeText());
        }
    // The grid keeps at least one data row below its headings.
    G->setRowCount(std::max(Row, 1));
}

String TDataDialog::GetAccessoryCountText() const
{
    int Count = int(DatabaseAccessories(SymbTextLink).size());
    if (SymbolLink && SymbolLink->fAccessoryListValid && SymbolLink->AccessoryList())
        Count += SymbolLink->AccessoryList()->Count();
    return QString::number(Count);
}

// Decides whether the accessories may be edited under the name now in the box. Does nothing while
// the accessory tab is absent or not shown.
void TDataDialog::UpdateAccessoryEnable()
{
    if (OptionsPgCtrl->indexOf(TabSheetAccessory) < 0 || !TabShown(TabSheetAccessory))
        return;
    String Name = NameBox->Text();
    // Only the part before the colon names the component: "K1:3" is checked as "K1".
    if (const qsizetype P = Name.indexOf(u':'); P >= 0)
        Name = Name.left(P);
    bool Allowed = true;
    if (DataMode == dm_Place) {
        // A name that already names a component takes that component's accessories.
        // The designations count only when they are common to the selection.
        TRefIDRec Ref;
        TAspectKindSet Aspects;
        // One designation that differs within the selection is enough to leave Ref and Aspects
        // empty; they are filled either with all three aspects or with none.
        bool AllCommon = SymbTextLink != nullptr;
        for (TAspectKind A : {asFunction, asLocation, asProduct})
            AllCommon = AllCommon && SymbTextLink->GetIDRefValid(A);
        if (AllCommon)
            for (TAspectKind A : {asFunction, asLocation, asProduct}) {
                Ref.SetAspect(A, SymbTextLink->GetIDRef(A));
                Aspects.Include(A);
            }
        Allowed = !ComponentNameExists(Drawing, Name, Ref, Aspects);
    } else {
        // When changing, the accessories belong to the component as it was; as soon as another
        // name is typed they are locked until the original name is back.
        Allowed = Name == LabelOriginalCompName->text();
    }
    SetAccessoryGridEnabled(Allowed);
}

// The veil is fitted to the grid at each call, because the grid may have been resized since.
// Raising it puts it above the grid's other child widgets.
void TDataDialog::SetAccessoryGridEnabled(bool AAllowed)
{
    ShapeGrayedOut->setGeometry(0, 0, AdvStringGridAccessory->width(),
                                AdvStringGridAccessory->height());
    ShapeGrayedOut->setVisible(!AAllowed);
    ShapeGrayedOut->setToolTip(Txt(4412));
    if (!AAllowed)
        ShapeGrayedOut->raise();
    ButtonEditAccessory->setEnabled(AAllowed);
}

void TDataDialog::ButtonEditAccessoryClick()
{
    // The enabling is worked out afresh from the current name before the button's state is relied
    // on.
    UpdateAccessoryEnable();
    if (!ButtonEditAccessory->isEnabled() || !SymbolLink || !SymbTextLink)
        return;
    TAccessoryLabels Labels;
    Labels.Name = Txt(63);
    Labels.Type = TypeLabel->text();
    Labels.Article = ArticleLabel->text();
    Labels.Description = Txt(240);
    Labels.Function = Txt(66);
    if (!ShowAccessoryWindowForLink(this, Labels, *SymbolLink, *SymbTextLink, AccessoryDBPath()))
        return;
    // The list stays in the link; the caller applies it with the rest on OK, in its undo step.
    AnyChanges = true;
    SymbolLink->fAccessoryListChanged = true;
    // Emptying the first cell makes FillAccessoryGrid below build the rows anew; otherwise it
    // would take the grid as already filled.
    if (QTableWidgetItem* I = AdvStringGridAccessory->item(0, 0))
        I->setText(String());
    OptionsPgCtrl->setTabText(OptionsPgCtrl->indexOf(TabSheetAccessory),
                              Format(Txt(4505), {GetAccessoryCountText()}));
    FillAccessoryGrid();
}

// ---------------------------------------------------------------- web links

bool OpenDataDlgLink(const String& ALink, QWidget* AOwner)
{
    const String Link = ALink.trimmed();
    if (Link.isEmpty())
        return false;
    const QUrl Url(Link);
    const String Scheme = Url.scheme().toLower();
    // Only http and https go straight to the system's browser. An entry without a scheme, such as
    // a bare file name, falls through to the question below and then to the database module's own
    // opener.
    if (Scheme == QStringLiteral("http") || Scheme == QStringLiteral("https"))
        return QDesktopServices::openUrl(Url);
    // Anything else may start a program: only after the user agreed.
    if (AskYesNo(String(), Format(Txt(63210), {Link}), mtConfirmation, true, 2) != 1)
        return false;
    return kvndbdlg::OpenUrlLink(Link, AOwner);
}
