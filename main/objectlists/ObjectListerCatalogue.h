/*
 * Declares the column classes of the object lister, each of which turns one row into one string
 * and, where editing is offered, takes a string back. A column is built with a command manager; a
 * few also fix a text type, an aspect or a flag at construction, and the row comes in with each
 * call, so a column keeps no row of its own. The static ClassViews() names the views a column
 * belongs to, while the virtual methods do the work on rows: CanEdit() and CanEditRow() say
 * whether an edit is open, Validate() judges the new text and SetValueAsString() writes it. Small
 * group classes supply shared view sets, and subclasses mostly differ only in the constant they
 * pass up. The registration function at the end has to be called once by its user.
 */
#pragma once

// Every column kind of the object lister beyond the full name and the data fields: what each
// shows for a row and what an edit of it does. Edits run as undoable commands through the
// column's command manager, inside the session the lister opens per user action, so one action is
// one undo step whatever the column.

#include "objectlists/ObjectListerColumns.h"

#include "foundation/SharedTypes.h"

// The helpers at the end take TAccessoryList and TGdrSymbol only by pointer, so these declarations
// are enough here. Code that looks inside those objects has to include their own headers.
class TAccessoryList;
class TConnection;
class TDocPage;
class TGdrSymbol;

// ---- groups

// Every row on a drawing object; Page() of the row where a page is needed.
class TOLStatusObjectColumn : public TObjectListerColumn {
public:
    using TObjectListerColumn::TObjectListerColumn;
};

// Adds no behaviour. It is a separate base for columns that need a point rather than any drawing
// object, so such a column states its demand through its type.
class TOLStatusPointColumn : public TOLStatusObjectColumn {
public:
    using TOLStatusObjectColumn::TOLStatusObjectColumn;
};

class TOLTextColumn : public TObjectListerColumn {
public:
    using TObjectListerColumn::TObjectListerColumn;
    // Static, so it is hidden and not overridden: the answer depends on the class named in the
    // call, not on the object. A text column that declares no ClassViews() of its own, such as
    // TOLColumnTextValue, gets this set.
    static TObjectListerViewSet ClassViews() { return {objlister::lc_Texts}; }
};

class TOLRefFrameColumn : public TObjectListerColumn {
public:
    using TObjectListerColumn::TObjectListerColumn;
    // Both reference-frame columns below rely on this set, so a view added here shows up in both
    // of them.
    static TObjectListerViewSet ClassViews() { return {objlister::lc_RefFrames}; }
};

// The pins of PLC symbols.
class TOLConnectionColumn : public TObjectListerColumn {
public:
    using TObjectListerColumn::TObjectListerColumn;
    // Deliberately a different name from ClassViews(): a column derived directly from this class
    // has to forward to it with a ClassViews() of its own, as the pin columns below do. Leaving
    // that out would give the column whatever set the base class has.
    static TObjectListerViewSet PLCViews() { return {objlister::lc_PLCIO, objlister::lc_PLCIOref}; }
};

// Turns PLCViews() into the inherited default, so the input/output columns derived from it need no
// ClassViews() of their own.
class TOLPLCIoColumn : public TOLConnectionColumn {
public:
    using TOLConnectionColumn::TOLConnectionColumn;
    static TObjectListerViewSet ClassViews() { return PLCViews(); }
};

// A yes/no column: "-1" and "0"; an edit that is no Boolean text keeps the value.
class TOLBooleanColumn {
public:
    // The text form of a Boolean cell. Reading is wider than writing: "5" or "TRUE" is read as
    // yes, but yes is always written as "-1", so a value that goes through both comes back in this
    // one form.
    static String YesNo(bool AValue) { return AValue ? QStringLiteral("-1") : QStringLiteral("0"); }
    // "-1", "0", any integer (non-zero is yes), "true", "false" in any case.
    static bool ReadBoolean(const String& AText, bool& AValue);
};

// ---- status-object columns

class TOLColumnStatusObjectVisible : public TOLStatusObjectColumn {
public:
    using TOLStatusObjectColumn::TOLStatusObjectColumn;
    // Asked through the class itself, since a static cannot be reached by virtual dispatch.
    // Calling it through a base class name would return the set of the base.
    static TObjectListerViewSet ClassViews();
    // Marks the cell as yes/no. The value still travels as a String, so the getter and the setter
    // have to agree on the texts that TOLBooleanColumn describes.
    bool IsBoolean() const override { return true; }
    bool CanEdit() const override { return true; }
    // The row is const, so reading a cell cannot replace the row. AKind selects which text is
    // wanted, for instance the cell text or the longer hint, as the layer helper at the end shows.
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

class TOLColumnStatusObjectPageName : public TOLStatusObjectColumn {
public:
    using TOLStatusObjectColumn::TOLStatusObjectColumn;
    static TObjectListerViewSet ClassViews();
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnStatusObjectPageType : public TOLStatusObjectColumn {
public:
    using TOLStatusObjectColumn::TOLStatusObjectColumn;
    // Forwards to the page name column so that name and type of a page appear in the same views. A
    // change to that set moves both columns.
    static TObjectListerViewSet ClassViews() { return TOLColumnStatusObjectPageName::ClassViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// The number of the divider page the row's page comes after (or is).
class TOLColumnStatusObjectChapter : public TOLStatusObjectColumn {
public:
    using TOLStatusObjectColumn::TOLStatusObjectColumn;
    static TObjectListerViewSet ClassViews();
    // With divider pages 1 and 10, a row on page 12 yields 10, and so does a row on page 10
    // itself, because a divider counts as the start of its own chapter.
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnStatusPointPosition : public TOLStatusPointColumn {
public:
    using TOLStatusPointColumn::TOLStatusPointColumn;
    static TObjectListerViewSet ClassViews();
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// ---- symbol columns

class TOLColumnSymbolName : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    // The set comes from the base class and is shared by the columns that forward to it, so a
    // change there affects them together. Columns meant for components alone use ComponentViews()
    // instead.
    static TObjectListerViewSet ClassViews() { return SymbolViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// One aspect of the name's reference designation.
class TOLColumnSymbolRefIDAspect : public TOLSymbolColumn {
public:
    // The aspect is fixed here for the life of the column, as no setter exists. One getter
    // therefore serves all three subclasses, and a further aspect needs only another small
    // constructor.
    TOLColumnSymbolRefIDAspect(TCommandManager* AManager, TAspectKind AAspect)
        : TOLSymbolColumn(AManager), FAspect(AAspect)
    {}
    static TObjectListerViewSet ClassViews() { return SymbolViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;

private:
    TAspectKind FAspect;
};

class TOLColumnSymbolRefIDFunc : public TOLColumnSymbolRefIDAspect {
public:
    // Takes the manager alone, which gives it the same construction signature as the columns that
    // inherit their constructor.
    explicit TOLColumnSymbolRefIDFunc(TCommandManager* M)
        : TOLColumnSymbolRefIDAspect(M, asFunction)
    {}
};

class TOLColumnSymbolRefIDLoc : public TOLColumnSymbolRefIDAspect {
public:
    explicit TOLColumnSymbolRefIDLoc(TCommandManager* M) : TOLColumnSymbolRefIDAspect(M, asLocation)
    {}
};

class TOLColumnSymbolRefIDProd : public TOLColumnSymbolRefIDAspect {
public:
    explicit TOLColumnSymbolRefIDProd(TCommandManager* M) : TOLColumnSymbolRefIDAspect(M, asProduct)
    {}
};

class TOLColumnSymbolQuantity : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews();
    // The upper limit 2147483647 is the largest signed 32-bit integer, so "2147483648" and "-1"
    // are both outside the accepted range while "0" is inside.
    bool CanEdit() const override { return true; }
    // A number from 0 to 2147483647.
    void Validate(const TObjectListerRow& ARow, const String& AValue, bool& AValid) const override;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

// Z in millimetres; stored in thousandths.
class TOLColumnSymbolPosZ : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    // Z is offered for components only, unlike the name or layer columns, which use the
    // wider-named SymbolViews() set.
    static TObjectListerViewSet ClassViews() { return ComponentViews(); }
    bool CanEdit() const override { return true; }
    // The verdict comes back through AValid and not as a return value, and the const row shows
    // that checking is kept apart from writing.
    void Validate(const TObjectListerRow& ARow, const String& AValue, bool& AValid) const override;
    // Shown in millimetres, so a stored 12500 reads as 12.5. Text and stored number differ by the
    // factor 1000, and the largest 32-bit value, 2147483647, stands for 2147483.647 mm. Any change
    // of unit has to be made in the getter and the setter together.
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    // ERangeError, Z kept, when the thousandths leave the 32-bit range.
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

class TOLColumnSymbolLayer : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews() { return SymbolViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// Not NotElectric (or, for the mechanical column, not NotMechanic).
class TOLColumnSymbolElectrical : public TOLSymbolColumn {
public:
    // The default argument makes the column built from a manager alone the electrical one; true
    // selects the mechanical flag.
    explicit TOLColumnSymbolElectrical(TCommandManager* AManager, bool AMechanical = false);
    static TObjectListerViewSet ClassViews() { return ComponentViews(); }
    bool IsBoolean() const override { return true; }
    bool CanEdit() const override { return true; }
    // The symbol stores the negative, so the sense is turned round on the way out: with
    // NotElectric set the cell reads "0", without it "-1".
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    // The same inversion applies on the way in: an edit to "-1" has to clear the negative flag and
    // "0" has to set it. If only one of the two methods inverted, a cell would flip on each edit.
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;

private:
    // Chooses which of the two negative flags the column works on; getter and setter must both
    // consult it, or an edit would land on the other property.
    bool FMechanical;
};

// Inherits views, Boolean marking and editing unchanged. Its constructor does not offer the flag,
// so a caller cannot build it as the electrical column by mistake.
class TOLColumnSymbolMechanical : public TOLColumnSymbolElectrical {
public:
    explicit TOLColumnSymbolMechanical(TCommandManager* AManager);
};

class TOLColumnSymbolType : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews();
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// A symbol text of one type, changed through the undoable symbol text command.
class TOLColumnSymbolText : public TOLSymbolColumn {
public:
    // "TextType not allowed" for any type but the four symbol texts.
    TOLColumnSymbolText(TCommandManager* AManager, TMainTextType ATextType);
    // Shared by the type, article and function columns below, none of which declares a set of its
    // own.
    static TObjectListerViewSet ClassViews();
    bool CanEdit() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
    // Lets outside code find out which text a column stands for without knowing the subclass.
    TMainTextType TextType() const { return FTextType; }

protected:
    // The constructor is the only place where the type is checked. A subclass that assigned
    // another value later would bypass that check, so pass the type up and leave the field alone.
    TMainTextType FTextType;
};

class TOLColumnSymbolTypeText : public TOLColumnSymbolText {
public:
    explicit TOLColumnSymbolTypeText(TCommandManager* M) : TOLColumnSymbolText(M, tt_SymbolType) {}
    // Completion is switched on for each subclass separately: the type and function columns have
    // it, while the article column keeps the base answer.
    bool AutoCompletion() const override { return true; }
};

class TOLColumnSymbolArticleText : public TOLColumnSymbolText {
public:
    explicit TOLColumnSymbolArticleText(TCommandManager* M)
        : TOLColumnSymbolText(M, tt_SymbolArticle)
    {}
};

class TOLColumnSymbolFunctionText : public TOLColumnSymbolText {
public:
    explicit TOLColumnSymbolFunctionText(TCommandManager* M)
        : TOLColumnSymbolText(M, tt_SymbolFunction)
    {}
    bool AutoCompletion() const override { return true; }
};

// The pin names joined by ",".
class TOLColumnSymbolConnections : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews();
    // Pins named 1, 2 and 3 give "1,2,3". The comma is only a separator for display, so a pin name
    // that itself holds a comma cannot be told apart in the result.
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnSymbolSignalRef : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews();
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// The main group index; a terminal's as "main,sub".
class TOLColumnSymbolMainGroupIndex : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews() { return ComponentViews(); }
    bool CanEdit() const override { return true; }
    // A terminal in main group 3 with sub index 2 reads "3,2", while another symbol in group 3
    // reads just "3". Code that parses the cell has to allow for both forms.
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

class TOLColumnSymbolComponent : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews() { return ComponentViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// The component's global id; for the lister's own use, never shown.
class TOLColumnSymbolComponentID : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews() { return ComponentViews(); }
    // Keeps the column registered and readable although users never see it. Being static it hides
    // the base version, so it takes effect only when asked through this class.
    static bool ClassUIVisible() { return false; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnSymbolLibName : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews() { return SymbolViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnSymbolLibNamePath : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews() { return SymbolViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// A terminal's pin name; editable while all its pins carry one name, which they all take.
class TOLColumnTerminalPinName : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews() { return {objlister::lc_Terminals}; }
    // Says only that the column as a whole can be edited; the decision for a single terminal is
    // left to CanEditRow().
    bool CanEdit() const override { return true; }
    // A terminal whose pins are all named "1" can be edited; one with pins "1" and "2" cannot,
    // because the edit gives every pin the same name and the difference between them would be
    // lost.
    bool CanEditRow(const TObjectListerRow& ARow) const override;
    void Validate(const TObjectListerRow& ARow, const String& AValue, bool& AValid) const override;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    // Relies on the condition in CanEditRow(): the new name goes to all pins of the terminal, so a
    // call for a row with differing names would overwrite them.
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

class TOLColumnSymbolProtected : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    // Offered for wire numbers alone, and declared without any edit methods of its own.
    static TObjectListerViewSet ClassViews() { return {objlister::lc_WireNumbers}; }
    bool IsBoolean() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnSymbolMecAccessories : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews() { return ComponentViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// ---- page columns

class TOLColumnPageName : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    // Neither this nor the other page columns declare ClassViews(), so the views come from the
    // page base class and a change there reaches all of them.
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnPageTitle : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    bool CanEdit() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

// The comment lines, each ended by a line break.
class TOLColumnPageRemarks : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    // Tells the lister that the value may hold several lines. Because each line is ended and not
    // merely separated, two remarks "a" and "b" carry two line breaks, the second one after "b".
    TColumnDataType DataType() const override { return dtMultilineText; }
    bool CanEdit() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    // Has to accept text in the form the getter returns: the break that ends the last line closes
    // that line and should not be taken for an extra empty one.
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

class TOLColumnPageType : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnPageSize : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnPageRefID : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// One of the page's component texts.
class TOLColumnPagePartText : public TOLPageColumn {
public:
    // The type is stored as passed. The four subclasses below use it for name, type, article and
    // function, with the same text type constants that symbols use.
    TOLColumnPagePartText(TCommandManager* AManager, TMainTextType AType)
        : TOLPageColumn(AManager), FType(AType)
    {}
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;

private:
    TMainTextType FType;
};

class TOLColumnPagePartName : public TOLColumnPagePartText {
public:
    explicit TOLColumnPagePartName(TCommandManager* M) : TOLColumnPagePartText(M, tt_SymbolName) {}
};

class TOLColumnPagePartType : public TOLColumnPagePartText {
public:
    explicit TOLColumnPagePartType(TCommandManager* M) : TOLColumnPagePartText(M, tt_SymbolType) {}
};

class TOLColumnPagePartArticle : public TOLColumnPagePartText {
public:
    explicit TOLColumnPagePartArticle(TCommandManager* M)
        : TOLColumnPagePartText(M, tt_SymbolArticle)
    {}
};

class TOLColumnPagePartFunction : public TOLColumnPagePartText {
public:
    explicit TOLColumnPagePartFunction(TCommandManager* M)
        : TOLColumnPagePartText(M, tt_SymbolFunction)
    {}
};

class TOLColumnPageHeader : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnPageScale : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnPageTime : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    // The value is still handed over as a String; this is what tells the lister that the text
    // stands for a date and time.
    TColumnDataType DataType() const override { return dtDateTime; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// "R" for a page changed after the project's revision time.
class TOLColumnPageRevision : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    // A page changed at 10:05 against a revision time of 10:00 gets the mark. The comparison
    // depends on the project as well as the page, so a new revision time can change the cell
    // without the page being touched.
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// Yes when the page is listed in the index list.
class TOLColumnPageExclInIndexList : public TOLPageColumn {
public:
    using TOLPageColumn::TOLPageColumn;
    bool IsBoolean() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// ---- line columns

// A text of the line's text set (name, type, article, function), written directly.
class TOLColumnLineText : public TOLLineColumn {
public:
    TOLColumnLineText(TCommandManager* AManager, TMainTextType ATextType);
    bool CanEdit() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;

protected:
    // Fixed by the constructor and read by both getter and setter, which keeps them on the same
    // text of the line.
    TMainTextType FTextType;
};

class TOLColumnLineName : public TOLColumnLineText {
public:
    explicit TOLColumnLineName(TCommandManager* M) : TOLColumnLineText(M, tt_SymbolName) {}
};

class TOLColumnLineTypeText : public TOLColumnLineText {
public:
    explicit TOLColumnLineTypeText(TCommandManager* M) : TOLColumnLineText(M, tt_SymbolType) {}
};

class TOLColumnLineArticleText : public TOLColumnLineText {
public:
    explicit TOLColumnLineArticleText(TCommandManager* M) : TOLColumnLineText(M, tt_SymbolArticle)
    {}
};

class TOLColumnLineFunctionText : public TOLColumnLineText {
public:
    explicit TOLColumnLineFunctionText(TCommandManager* M) : TOLColumnLineText(M, tt_SymbolFunction)
    {}
};

class TOLColumnLineQuantity : public TOLLineColumn {
public:
    using TOLLineColumn::TOLLineColumn;
    // Declared as a floating-point value, whereas the symbol quantity column leaves the data type
    // to its base class, so the two quantities should not be assumed to be handled alike.
    TColumnDataType DataType() const override { return dtFloat; }
    bool CanEdit() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

// ---- reference-frame, text and connection columns

class TOLColumnRefFrameRefID : public TOLRefFrameColumn {
public:
    using TOLRefFrameColumn::TOLRefFrameColumn;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnRefFramePosition : public TOLRefFrameColumn {
public:
    using TOLRefFrameColumn::TOLRefFrameColumn;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnTextValue : public TOLTextColumn {
public:
    using TOLTextColumn::TOLTextColumn;
    bool CanEdit() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

class TOLColumnConnectionName : public TOLConnectionColumn {
public:
    using TOLConnectionColumn::TOLConnectionColumn;
    static TObjectListerViewSet ClassViews() { return PLCViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnConnectionSymbolName : public TOLConnectionColumn {
public:
    using TOLConnectionColumn::TOLConnectionColumn;
    static TObjectListerViewSet ClassViews() { return PLCViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnConnectionSymbolMainGroupIndex : public TOLConnectionColumn {
public:
    using TOLConnectionColumn::TOLConnectionColumn;
    static TObjectListerViewSet ClassViews() { return PLCViews(); }
    // Declares no edit: on a pin row the index is for reading, and the editable column for it is
    // TOLColumnSymbolMainGroupIndex on the symbol row.
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnConnectionSymbolLayer : public TOLConnectionColumn {
public:
    using TOLConnectionColumn::TOLConnectionColumn;
    static TObjectListerViewSet ClassViews() { return PLCViews(); }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnConnectionSymbolVisible : public TOLConnectionColumn {
public:
    using TOLConnectionColumn::TOLConnectionColumn;
    static TObjectListerViewSet ClassViews() { return PLCViews(); }
    // Boolean like the visibility column of drawing objects, but without that column's edit
    // methods.
    bool IsBoolean() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// A pin text of one type, changed through the undoable pin text command (with its PLC
// follow-up); only on pins that have pin texts.
class TOLColumnConnectionText : public TOLConnectionColumn {
public:
    // "TextType not allowed" for any type but the four pin texts.
    TOLColumnConnectionText(TCommandManager* AManager, TMainTextType ATextType);
    static TObjectListerViewSet ClassViews() { return PLCViews(); }
    bool CanEdit() const override { return true; }
    // CanEdit() opens the column as a whole, and this narrows it to pins that have pin texts. Both
    // answers are needed before SetValueAsString() is called for a row.
    bool CanEditRow(const TObjectListerRow& ARow) const override;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;

protected:
    // Selects the pin text for reading and writing. It is checked only in the constructor, so
    // subclasses pass their type up and do not assign it later.
    TMainTextType FTextType;
};

class TOLColumnConnectionLabel : public TOLColumnConnectionText {
public:
    explicit TOLColumnConnectionLabel(TCommandManager* M) : TOLColumnConnectionText(M, tt_PinLabel)
    {}
};

class TOLColumnConnectionDescription : public TOLColumnConnectionText {
public:
    explicit TOLColumnConnectionDescription(TCommandManager* M)
        : TOLColumnConnectionText(M, tt_PinDescription)
    {}
};

// Never shown itself: the PLC address column shows the same text.
class TOLColumnConnectionFunction : public TOLColumnConnectionText {
public:
    explicit TOLColumnConnectionFunction(TCommandManager* M)
        : TOLColumnConnectionText(M, tt_PinFunction)
    {}
    // The empty set keeps this class out of every view while its text handling stays available to
    // the subclass below.
    static TObjectListerViewSet ClassViews() { return {}; }
};

class TOLColumnPLCIoAddress : public TOLColumnConnectionFunction {
public:
    using TOLColumnConnectionFunction::TOLColumnConnectionFunction;
    // Needed although the parent has a ClassViews() too: without it the empty set would be
    // inherited and the address would appear nowhere. Reading, editing and the text type
    // tt_PinFunction all come from the parent.
    static TObjectListerViewSet ClassViews() { return PLCViews(); }
};

// "O" for an output, else "I".
class TOLColumnPLCIOStatus : public TOLPLCIoColumn {
public:
    using TOLPLCIoColumn::TOLPLCIoColumn;
    // "I" is the fallback, so it means "not an output" and should not be taken as proof that the
    // pin was marked as an input.
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

class TOLColumnPLCIOStatusType : public TOLPLCIoColumn {
public:
    using TOLPLCIoColumn::TOLPLCIoColumn;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
};

// ---- helpers the columns share

// "%d" of the layer; the hint adds ": " and the project's name of the layer (empty without one).
String GetSymbolLayerText(const TGdrSymbol* ASymbol, const TDrawing* ADrawing,
                          TColumnValueKind AKind);
// The accessories: one line with gray quantities other than 1, cut after about 1000 characters;
// the hint one line per entry, cut after about 5000.
String OLAccessoriesText(const TAccessoryList* AList, TColumnValueKind AKind);
// Only a text goes in and a String comes out, with no drawing surface or style passed, so the gray
// has to be carried by the returned string itself. Use the result for display and keep the raw
// text for comparing or storing.
String OLGrayText(const String& AText);

// The header of a column type as the provider shows it; empty for the data-field types, which
// are headed by their names, and for type 90, which is never shown.
String ColumnTypeHeader(TColumnType AType);

// Registers every column type of the catalogue (the caller registers once).
void RegisterObjectListerCatalogue();
