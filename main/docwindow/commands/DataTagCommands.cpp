/*
 * Lets the user fill in the data tags of a page and writes the values into its texts.
 * EditDataTagsClick collects the tag lists, shows the dialog and then takes one of two ways. In a
 * normal project, SetDataTagLists runs one TTagApplier over all lists, and the undo records, the
 * database update and any symbol replacement share a single step. In a sub-drawing the values are
 * stored on the page and its texts are left alone. The text data command is separate: it sends the
 * window a get and a set command around its own dialog.
 */
#include "docwindow/commands/DataTagCommands.h"

#include "designations/ReferenceIDs.h"
#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/DocPageTags.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/CommandSupport.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "docwindow/commands/RegisterDocWindowCommands.h"
#include "docwindow/commands/ReplaceSymbols.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "foundation/DataTags.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/ApplicationData.h"
#include "model/CompTexts.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "selection/SelectEditHelpers.h"
#include "symbols/DataField.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QVariantList>

#include <algorithm>

namespace {

// Section of the page's application data in which ApplyModel keeps the chosen model of each tag
// group.
const String ModelTagSection = QStringLiteral("[ModelTag]");

// What the value makes of a tagged text: the new display text and template; false when both stay.
bool Applied(const String& AValue, const String& AText, const String& ATemplate, String& ANewText,
             String& ANewTemplate)
{
    // Works on a copy because ApplyDataTagValue can rewrite the template it is given. Both results
    // are compared, since a new template may still give the same display text.
    ANewTemplate = ATemplate;
    ANewText = ApplyDataTagValue(AValue, ANewTemplate);
    return ANewText != AText || ANewTemplate != ATemplate;
}

// One object handles all lists of a step: the constructor saves the page's texts before any
// change, Apply runs once per list, and Finish comes once at the end. The window must have a
// current page. Undo may be null, in which case changes are made without records. Symbols may be
// null too, and then article texts are treated like any other text.
class TTagApplier {
public:
    TTagApplier(TDocWindow& AWindow, TUndoList* AUndo, bool AChangeAll,
                std::vector<TGdrSymbol*>* ASymbols)
        : W(AWindow), Page(AWindow.CurPage()), Undo(AUndo), ChangeAll(AChangeAll),
          Symbols(ASymbols), PageBefore(PageTextsOf(*Page))
    {}

    void Apply(TTagStrings& AList)
    {
        ApplyModel(AList);
        for (int I = 0; I < AList.Count(); ++I)
            if (const TList* Targets = AList.TagObjects(I))
                ApplyEntry(*Targets, AList.Strings(I).trimmed());
    }

    // The page's own texts are one record of the step.
    void Finish()
    {
        // The saved texts pass to the undo list here. If no page text changed they stay with this
        // object and are freed with it.
        if (PageChanged && Undo)
            Undo->AddUndoItem(uf_Change, Page, Page, PageBefore.release());
    }

private:
    void ApplyModel(const TTagStrings& AList)
    {
        // A blank model means that none was chosen, and a model stored earlier stays as it is.
        if (AList.CurModel().trimmed().isEmpty())
            return;
        if (!Page->ApplicationData())
            Page->SetApplicationData(new TApplicationData);
        TApplicationData& Data = *Page->ApplicationData();
        // Group 0 uses the bare key "Val"; group 2 uses "Val2".
        const String Key = AList.GroupNo() == 0 ? QStringLiteral("Val")
                                                : QStringLiteral("Val%1").arg(AList.GroupNo());
        const String Old = Data.ReadString(ModelTagSection, Key, String());
        if (Old == AList.CurModel())
            return;
        // The record must be made before WriteString. Afterwards the key and the section would
        // both exist, and undo could not tell a new key from one that was there with an empty
        // value.
        if (Undo)
            Undo->AddUndoItem(uf_Change, Page, Page,
                              new TApplDataChange(ModelTagSection, Key, Old,
                                                  Data.KeyExists(ModelTagSection, Key),
                                                  Data.SectionExists(ModelTagSection)));
        Data.WriteString(ModelTagSection, Key, AList.CurModel());
    }

    void ApplyEntry(const TList& ATargets, const String& AValue)
    {
        // Owners are visited as well as texts. For a list of a text and its symbol, the first pass
        // handles the text with the symbol as owner; the second meets the symbol, which matches no
        // branch. The last entry has no owner.
        for (int K = 0; K < ATargets.Count(); ++K) {
            auto* O = static_cast<TObject*>(ATargets.Items(K));
            // A text's carrier list names its owner right after it.
            TObject* Owner =
                K + 1 < ATargets.Count() ? static_cast<TObject*>(ATargets.Items(K + 1)) : nullptr;
            TDocPage* TextPage = nullptr;
            int Code = 0;
            // The order of the tests matters: a data field is also a text, so it would be handled
            // as a plain text if that test came first.
            if (PageTagEntryCode(O, TextPage, Code))
                ApplyPageText(Code, AValue);
            else if (auto* F = dynamic_cast<TDataField*>(O))
                ApplyDataField(*F, AValue);
            else if (auto* T = dynamic_cast<TGdrText*>(O))
                ApplyText(*T, Owner, AValue);
        }
    }

    void ApplyPageText(int ACode, const String& AValue)
    {
        // Stands in for missing component texts, so all four values can be read in either case.
        // They are needed together because SetPageCompTexts writes all four, although only one
        // changes.
        const TCompTexts Empty;
        const TCompTexts& C = Page->CompTexts() ? *Page->CompTexts() : Empty;
        String Name = C.Name(), Article = C.Article(), Function = C.SymbFunction(),
               Type = C.SymbType();
        switch (ACode) {
        case pte_Title:
            if (Page->Title() == AValue)
                return;
            Page->SetTitle(AValue);
            break;
        case pte_Name:
        case pte_Article:
        case pte_Type:
        case pte_Function: {
            // Refers to one of the four local strings, so the assignment below changes just that
            // one before they are written back.
            String& Target = ACode == pte_Name      ? Name
                             : ACode == pte_Article ? Article
                             : ACode == pte_Type    ? Type
                                                    : Function;
            if (Target == AValue)
                return;
            Target = AValue;
            Page->SetPageCompTexts(Name, Article, Function, Type);
            break;
        }
        default: {
            TLocalUserData* Local = Page->LocalUserData();
            // Codes from pte_LocalData upwards number the user data lines: pte_LocalData + 2 is
            // index 2. Codes outside the list are ignored.
            const int Index = ACode - pte_LocalData;
            if (!Local || Index < 0 || Index >= Local->Count() || Local->Strings(Index) == AValue)
                return;
            Local->SetStrings(Index, AValue);
            break;
        }
        }
        // Reached only after a real change, as equal values return earlier. Finish relies on this
        // to avoid an empty record.
        PageChanged = true;
    }

    void ApplyDataField(TDataField& AField, const String& AValue)
    {
        String Text, Template;
        if (!Applied(AValue, AField.DataStr(), AField.TagText(), Text, Template))
            return;
        // The copy has to be taken before the two setters, as it holds the state that undo brings
        // back.
        if (Undo)
            Undo->AddUndoItem(uf_Change, PageOf(AField), &AField, AField.Copy());
        AField.SetTagText(Template);
        AField.SetDataText(Text);
    }

    // The caller names the page for the undo record, because the symbols of one component can lie
    // on different pages.
    void ChangeText(TGdrText& AText, const String& AValue, TDocPage* APage)
    {
        String Text, Template;
        if (!Applied(AValue, AText.TheText(), AText.TagText(), Text, Template))
            return;
        if (Undo)
            Undo->AddUndoItem(uf_Change, APage, &AText, AText.Copy());
        AText.SetTagText(Template);
        AText.SetTheText(Text);
    }

    void ApplyText(TGdrText& AText, TObject* AOwner, const String& AValue)
    {
        // A reference frame's name is its page designation's, not a tag's.
        if (AText.TextType() == tt_SymbolName && dynamic_cast<TRefFrame*>(AOwner))
            return;
        auto* Owner = dynamic_cast<TGdrSymbol*>(AOwner);
        // An article belongs to the whole component. With ChangeAll set, all its symbols get the
        // new value; otherwise only this text changes and its symbol is noted for the caller.
        if (AText.TextType() == tt_SymbolArticle && Owner && Symbols && ChangeAll) {
            ChangeComponentArticle(*Owner, AValue);
            return;
        }
        if (AText.TextType() == tt_SymbolArticle && Owner && Symbols)
            Note(Owner);
        ChangeText(AText, AValue, PageOf(AText));
    }

    void ChangeComponentArticle(TGdrSymbol& ASymbol, const String& AValue)
    {
        TDrawing* D = W.Drawing();
        TBorrowedList<TSymbols> Found(nullptr);
        Integer Group = 0;
        D->FindAllComponent(true, false, &ASymbol, Found, Group);
        std::vector<TGdrSymbol*> Members;
        for (int I = 0; Found && I < Found->Count(); ++I)
            if (auto* S = dynamic_cast<TGdrSymbol*>(Found->GetItemAsPointer(I)))
                Members.push_back(S);
        // The edited symbol is added if the search did not return it, so its own article is
        // changed in any case.
        if (std::find(Members.begin(), Members.end(), &ASymbol) == Members.end())
            Members.push_back(&ASymbol);
        TDefsObject* Settings = Defs();
        // Tests one bit of the setting: 2 and 3 switch it on, 0 and 1 do not.
        const bool TypeFromDatabase = Settings && (Settings->GetInt(kk_DBUpdateStatus) & 2);
        for (TGdrSymbol* S : Members) {
            // Symbols without an article text are passed over and not noted. The others are noted
            // even if their text already had the value.
            TGdrText* Article = S->SymbolTexts() ? S->SymbolTexts()->ArticleText() : nullptr;
            if (!Article)
                continue;
            TDocPage* SPage = D->SymbolFindPage(S);
            ChangeText(*Article, AValue, SPage);
            // Must follow the article change, since TypeFromRecord reads the article back from the
            // symbol.
            if (TypeFromDatabase)
                TypeFromRecord(*S, SPage);
            Note(S);
        }
    }

    // The symbol must have its texts object; the calling loop has already skipped symbols without
    // one.
    void TypeFromRecord(TGdrSymbol& ASymbol, TDocPage* APage)
    {
        const TComponentDatabaseBinding& DB = ComponentDatabaseBinding();
        const String Article = ASymbol.SymbolTexts()->Article();
        TGdrText* Type = ASymbol.SymbolTexts()->TypeText();
        // The conditions run from left to right, so the search is made only with a type text, an
        // article and a database that is on. A result of 0 or less counts as not found.
        if (!Type || Article.trimmed().isEmpty() || !DB.IsDatabaseOn() ||
            DB.FindArticle(Article) <= 0)
            return;
        // GatherValues and FieldValue are not told the article. They depend on the search just
        // made, so keep the three calls in this order.
        DB.GatherValues();
        const String Column = DB.AssignedFieldName(dfType);
        if (!Column.isEmpty())
            ChangeText(*Type, DB.FieldValue(Column), APage);
    }

    // Keeps each symbol once, in the order of first change. Both callers make sure that Symbols is
    // not null.
    void Note(TGdrSymbol* S)
    {
        if (std::find(Symbols->begin(), Symbols->end(), S) == Symbols->end())
            Symbols->push_back(S);
    }

    // Falls back to the current page when the drawing does not find the text, so an undo record
    // still gets a page.
    TDocPage* PageOf(const TGdrText& AText) const
    {
        TDocPage* P = W.Drawing() ? W.Drawing()->PointerFindText(&AText) : nullptr;
        return P ? P : Page;
    }

    TDocWindow& W;
    TDocPage* Page;
    TUndoList* Undo;
    bool ChangeAll;
    std::vector<TGdrSymbol*>* Symbols;
    std::unique_ptr<TPageTextsData> PageBefore;
    bool PageChanged = false;
};

} // namespace

// Takes over the lists and frees them on return. The symbols collected in ASymbols stay the
// drawing's.
void SetDataTagLists(TDocWindow& AWindow, std::unique_ptr<TTagStringsList> ALists, TUndoList* AUndo,
                     bool AChangeAllComponent, std::vector<TGdrSymbol*>* ASymbols)
{
    // Has to come before the applier is made, because its constructor reads the page without a
    // test.
    if (!ALists || !AWindow.CurPage() || !AWindow.Drawing())
        return;
    TTagApplier Applier(AWindow, AUndo, AChangeAllComponent, ASymbols);
    for (int I = 0; I < ALists->Count(); ++I)
        if (TTagStrings* L = ALists->Items(I))
            Applier.Apply(*L);
    Applier.Finish();
}

void EditDataTagsClick(TDocWindow& AWindow, QObject*, bool ASilent)
{
    TDocPage* Page = AWindow.CurPage();
    TDrawing* D = AWindow.Drawing();
    TMainUndoList* History = AWindow.MainUndoList();
    if (!Page || !D)
        return;
    const TRefIDSyntax Syntax =
        D->ReferenceIDs() ? D->ReferenceIDs()->Syntax() : DefaultRefIDSyntax();
    TTagStringsList* Raw = nullptr;
    Page->GetDataTagLists(Syntax, Raw, true, false, true);
    // Takes ownership at once, so each of the returns below frees the lists.
    std::unique_ptr<TTagStringsList> Lists(Raw);
    if (!Lists || Lists->Count() == 0)
        return;
    const TEditorDialogs2Services& S = EditorDialogs2Services();
    if (!RequireService(S.ShowTagDialog, "ShowTagDialog"))
        return;
    const bool SubDrawing = AWindow.ProjectType() == ls_SubDrawing;
    std::unique_ptr<TStringList> Values;
    String SubModelTag;
    if (SubDrawing) {
        // For a sub-drawing the dialog always gets a list, if need be an empty one; for other
        // projects it gets null.
        Values.reset(Page->GetDataTagValues(0));
        if (!Values)
            Values = std::make_unique<TStringList>();
        Values->SetDelimiter(u',');
        SubModelTag = Page->GetSubModelTag(0);
    }
    if (History)
        History->SetNextTitle(344, 2118, AWindow.LastPointed(), String());
    if (!S.ShowTagDialog(AWindow, *Lists, Values.get(), SubModelTag, ASilent,
                         D->Pages()->IndexOf(Page)))
        return;
    if (!SubDrawing) {
        // Collects everything this command changes. It stays owned here until it is handed to the
        // history, so an unused step is freed.
        auto Step = std::make_unique<TUndoList>(0);
        std::vector<TGdrSymbol*> Changed;
        SetDataTagLists(AWindow, std::move(Lists), Step.get(), true, &Changed);
        if (!Changed.empty()) {
            TBorrowedList<TSymbols> Updated(new TSymbols);
            for (TGdrSymbol* Symbol : Changed)
                Updated->Add(Symbol);
            AWindow.DBUpdateSubDrawing(Updated.get(), false, Step.get());
        }
        if (!Changed.empty() && Page->PageType() == pt_GroundPlane)
            ReplaceWithMechanicalSymbols(AWindow, *Step, Page, Changed);
        // Comes after the database update and the replacement because both still add to the step.
        // An empty step is not entered, so undo does not offer a change that did nothing.
        if (History && Step->Count() > 0)
            History->AddUndoItem(uf_List, Page, Step.release(), nullptr);
        if (Defs() && Defs()->GetBool(kk_AutoUpdateReferences)) {
            // The hook is in place only for the length of this block, that is, during the
            // reference update.
            const TContactRefHookScope Hook(AWindow);
            D->UpdateReference(AWindow.DrawControl(), true, Page, 0, Page);
        }
        AWindow.Redraw();
    } else {
        // The delimiter was set to a comma before the dialog, so another one here shows that the
        // dialog changed it. Only then, or in a silent run, are the values written. The sub-model
        // tag is written either way.
        if (Values->Delimiter() != u',' || ASilent)
            Page->SetDataTagValues(0, Values.get());
        Page->SetSubModelTag(0, SubModelTag);
    }
    AWindow.FileHasChanged();
}

bool FunctionsTextdataClick(TDocWindow& AWindow, QObject* ASender, int AMode)
{
    // Mode 1 applies without a dialog, mode 0 shows the dialog and then applies, and any other
    // mode shows the dialog only. The result is true only when the dialog was confirmed, so mode 1
    // gives false.
    if (AMode == 1) {
        AWindow.HandleCommand(cf_SetData, mbLeft);
        return false;
    }
    if (!StandardClick(ci_FunctionsTextdata, ASender))
        return false;
    const TObjectInfoServices& S = ObjectInfoServices();
    if (!RequireService(S.ShowTextDialog, "ShowTextDialog"))
        return false;
    // Sent before the dialog opens, so that it starts from the data picked up from the selection.
    AWindow.HandleCommand(cf_GetData, mbLeft);
    if (!S.ShowTextDialog(AWindow))
        return false;
    if (AMode == 0)
        AWindow.HandleCommand(cf_SetData, mbLeft);
    return true;
}

void RegisterDataTagCommands()
{
    RegisterWindowCommandWithArgs(
        "EditDataTagsClick", [](TDocWindow& AWindow, QObject* ASender, const QVariantList& AArgs) {
            // Without an argument the dialog is not silent.
            EditDataTagsClick(AWindow, ASender, !AArgs.isEmpty() && AArgs.first().toBool());
        });
    // The main window's argument is the apply-only flag; a number is the mode itself.
    RegisterWindowCommandWithArgs(
        "FunctionsTextdataClick",
        [](TDocWindow& AWindow, QObject* ASender, const QVariantList& AArgs) {
            // No argument or false gives mode 0, true gives 1, and the number 2 gives 2.
            int Mode = 0;
            if (!AArgs.isEmpty())
                Mode = AArgs.first().typeId() == QMetaType::Bool ? (AArgs.first().toBool() ? 1 : 0)
                                                                 : AArgs.first().toInt();
            FunctionsTextdataClick(AWindow, ASender, Mode);
        });
    RegisterWindowCommand("PopupTextDataClick", [](TDocWindow& AWindow, QObject* ASender) {
        FunctionsTextdataClick(AWindow, ASender, 0);
    });
}
