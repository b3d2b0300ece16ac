#pragma once

// The columns of the object lister: one property of the listed objects with its header, its value
// text per row, whether and how it is edited and validated, and how two rows compare. A registry
// maps each column type to a factory; the provider takes the factories of its view from it.

#include "objectlists/ObjectListerTypes.h"

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TCommandManager;
class TDocPage;
class TDrawing;
class TUndoableCommand;
struct T3DLongPoint;
class TOLObjLink;
class TObjectListerRow;

// 255: not set.
using TColumnType = std::uint8_t;
constexpr TColumnType ColumnTypeNone = 255;

enum TColumnDataType {
    dtString,
    dtMultilineText,
    dtFloat,
    dtInteger,
    dtPositiveInteger,
    dtFullRefID,
    dtDateTime
};

// The cell text, a shortened cell text, the longer text of a hint.
enum TColumnValueKind {
    ckNormal,
    ckShortened,
    ckHint
};

class TObjectListerColumn : public TObject {
public:
    explicit TObjectListerColumn(TCommandManager* ACommandManager)
        : FCommandManager(ACommandManager)
    {}

    virtual TColumnDataType DataType() const { return dtString; }
    // The window offers completions while such a cell is edited.
    virtual bool AutoCompletion() const { return false; }
    virtual void SetValueAsString(TObjectListerRow& ARow, const String& AValue);
    // An object in place of a text; the columns so far take none.
    virtual void SetDataObject(TObjectListerRow&, TObject*) {}
    // A yes/no column: "-1" for yes, "0" for no.
    virtual bool IsBoolean() const { return false; }
    // One of the data-field columns a multiple factory made.
    virtual bool IsMultiColumnsColumn() const { return false; }
    virtual bool CanEdit() const { return false; }
    virtual bool CanEditRow(const TObjectListerRow&) const { return CanEdit(); }
    // By the data type; columns may narrow it.
    virtual void Validate(const TObjectListerRow& ARow, const String& AValue, bool& AValid) const;
    virtual String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const = 0;
    // Natural order of the upper-cased value texts.
    virtual int Compare(const TObjectListerRow& ARow1, const TObjectListerRow& ARow2) const;
    // The text Compare orders by; the provider keeps it per row while it sorts.
    String SortKey(const TObjectListerRow& ARow) const
    {
        return GetValueAsStringNormal(ARow).toUpper();
    }
    // A link that edits this column over many rows at once; nil when the column has none.
    virtual std::unique_ptr<TOLObjLink>
    CreateObjLink(const std::vector<TObjectListerRow*>& ARows) const;
    virtual bool IsRowValueFixed(const TObjectListerRow&) const { return false; }

    bool IsValidValue(const TObjectListerRow& ARow, const String& AValue) const;
    String GetValueAsStringNormal(const TObjectListerRow& ARow) const
    {
        return GetValueAsString(ARow, ckNormal);
    }

    // What the class offers before an instance exists (the registry asks it).
    static TObjectListerViewSet ClassViews() { return {}; }
    static bool ClassUIVisible() { return true; }

    // The point relative to its page's origin, in the measure unit of the settings, with the unit
    // chosen by the largest coordinate.
    static String GetPositionText(const T3DLongPoint& APoint, const TDocPage* APage);

    TColumnType ColType() const { return FColType; }
    void SetColType(TColumnType Value) { FColType = Value; }
    TCommandManager* CommandManager() const { return FCommandManager; }

    // The class name after construction; the provider sets the type's header text.
    String Header;

protected:
    // Runs an edit through the command manager, inside the session the lister opened (one step
    // per user action); "No command session started" without one. Takes ACommand over.
    void RunCommand(TUndoableCommand* ACommand) const;
    // An edit the column writes itself, made undoable: AApply now and on redo, ARestore on undo.
    void RunChange(std::function<void()> AApply, std::function<void()> ARestore) const;

private:
    TColumnType FColType = ColumnTypeNone;
    TCommandManager* FCommandManager;
};

// A column class as the registry holds it: how to make one and what it tells of itself.
struct TObjectListerColumnClass {
    String Name;
    std::function<std::unique_ptr<TObjectListerColumn>(TCommandManager*)> Create;
    TObjectListerViewSet (*Views)() = nullptr;
    bool (*UIVisible)() = nullptr;
};

template <class T> TObjectListerColumnClass ColumnClassOf(const char* AName)
{
    return {QString::fromLatin1(AName),
            [](TCommandManager* M) { return std::unique_ptr<TObjectListerColumn>(new T(M)); },
            &T::ClassViews, &T::ClassUIVisible};
}

class TObjectListerColumnFactory : public TObject {
public:
    explicit TObjectListerColumnFactory(TObjectListerColumnClass AColumnClass)
        : FColumnClass(std::move(AColumnClass))
    {}
    const TObjectListerColumnClass& ColumnClass() const { return FColumnClass; }
    // Raises EInvalidOperation for a class that can only be made with more than a manager.
    virtual std::unique_ptr<TObjectListerColumn> CreateInstance(TCommandManager* AManager) const;
    virtual TObjectListerViewSet GetViews() const;

private:
    TObjectListerColumnClass FColumnClass;
};

using TCreateInstanceCallback = std::function<void(std::unique_ptr<TObjectListerColumn>)>;

// Makes one column per name of a name list of the project.
class TOLMultipleColumnsFactory : public TObjectListerColumnFactory {
public:
    using TObjectListerColumnFactory::TObjectListerColumnFactory;
    virtual void CreateInstances(TCommandManager* AManager, TDrawing* ADrawing,
                                 const TCreateInstanceCallback& ACallback) const = 0;
};

// One column per name of a name list of the project, in the order of the list.
class TOLNamedColumnsFactory : public TOLMultipleColumnsFactory {
public:
    using TNames = TStringList* (TDrawing::*)() const;
    using TMake = std::function<std::unique_ptr<TObjectListerColumn>(
        TCommandManager* AManager, const String& AName, TDrawing* ADrawing)>;
    TOLNamedColumnsFactory(TObjectListerColumnClass AColumnClass, TNames ANames, TMake AMake);
    void CreateInstances(TCommandManager* AManager, TDrawing* ADrawing,
                         const TCreateInstanceCallback& ACallback) const override;

private:
    TNames FNames;
    TMake FMake;
};

// The symbol data-field names of the project.
class TOLColumnSymbolDatafieldFactory : public TOLNamedColumnsFactory {
public:
    TOLColumnSymbolDatafieldFactory();
};

// The line data-field names of the project.
class TOLColumnLineDatafieldFactory : public TOLNamedColumnsFactory {
public:
    TOLColumnLineDatafieldFactory();
};

// The page data-field names of the project.
class TOLColumnPageDatafieldFactory : public TOLNamedColumnsFactory {
public:
    TOLColumnPageDatafieldFactory();
};

using TColumnFactories = std::map<TColumnType, std::unique_ptr<TObjectListerColumnFactory>>;

// EListError when the type is registered already.
void RegisterColumnFactory(TColumnType AType, std::unique_ptr<TObjectListerColumnFactory> AFactory);
const TColumnFactories& ColumnFactories();
// Every column type, once per program run.
void RegisterObjectListerColumns();

// ---- the column groups and the columns built so far

class TOLSymbolColumn : public TObjectListerColumn {
public:
    using TObjectListerColumn::TObjectListerColumn;
    static TObjectListerViewSet ClassViews() { return {objlister::lc_Symbols}; }
};

// The full name with the sub name. Edited through the name dialog over a link, never as text.
class TOLColumnSymbolFullName : public TOLSymbolColumn {
public:
    using TOLSymbolColumn::TOLSymbolColumn;
    static TObjectListerViewSet ClassViews() { return SymbolViews(); }
    TColumnDataType DataType() const override { return dtFullRefID; }
    bool CanEdit() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    // Nil for no rows or when any row is no symbol row.
    std::unique_ptr<TOLObjLink>
    CreateObjLink(const std::vector<TObjectListerRow*>& ARows) const override;
};

// The columns of a data field: one per name; they show its value, and edits of symbols' and
// lines' fields run as undoable commands.
class TOLDatafieldColumn {
public:
    explicit TOLDatafieldColumn(const String& AName) : FDatafieldName(AName) {}
    const String& DatafieldName() const { return FDatafieldName; }

protected:
    String FDatafieldName;
};

class TOLColumnSymbolDatafield : public TOLSymbolColumn, public TOLDatafieldColumn {
public:
    TOLColumnSymbolDatafield(TCommandManager* AManager, const String& AName);
    bool AutoCompletion() const override { return true; }
    bool IsMultiColumnsColumn() const override { return true; }
    bool CanEdit() const override { return true; }
    // Only a symbol that has the field.
    bool CanEditRow(const TObjectListerRow& ARow) const override;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
    // Fixed for a symbol without that field.
    bool IsRowValueFixed(const TObjectListerRow& ARow) const override;
};

class TOLLineColumn : public TObjectListerColumn {
public:
    using TObjectListerColumn::TObjectListerColumn;
    static TObjectListerViewSet ClassViews() { return {objlister::lc_Lines}; }
};

class TOLColumnLineDatafield : public TOLLineColumn, public TOLDatafieldColumn {
public:
    TOLColumnLineDatafield(TCommandManager* AManager, const String& AName);
    bool AutoCompletion() const override { return true; }
    bool IsMultiColumnsColumn() const override { return true; }
    bool CanEdit() const override { return true; }
    // Only a line that has a data-field list.
    bool CanEditRow(const TObjectListerRow& ARow) const override;
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    // Changes the field, or adds it with this name and value when the line lacks it.
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;
};

class TOLPageColumn : public TObjectListerColumn {
public:
    using TObjectListerColumn::TObjectListerColumn;
    static TObjectListerViewSet ClassViews() { return {objlister::lc_Pages}; }
};

// The page's value at the place of the name in the project's page data-field names.
class TOLColumnPageDatafield : public TOLPageColumn, public TOLDatafieldColumn {
public:
    TOLColumnPageDatafield(TCommandManager* AManager, const String& AName, TDrawing* ADrawing);
    bool IsMultiColumnsColumn() const override { return true; }
    bool CanEdit() const override { return true; }
    String GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind AKind) const override;
    // Stores the value at the name's place (when the name is listed); the page is marked changed.
    void SetValueAsString(TObjectListerRow& ARow, const String& AValue) override;

private:
    TDrawing* FDrawing;
};

// The column types registered here.
constexpr TColumnType ct_SymbolFullName = 0;
constexpr TColumnType ct_PageDatafields = 26;
constexpr TColumnType ct_SymbolDatafields = 46;
constexpr TColumnType ct_LineDatafields = 93;
