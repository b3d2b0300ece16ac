/*
 * Fills the list of a panel's components with a name and a function text for each module and
 * extra, and writes edited cells back to the project. UpdateCompFuncList goes through the module
 * tree and then the extras, fills only empty fields and returns rows of name, text and handle;
 * StoreCompFuncCell finds the component again by that handle. Article data, symbol name texts and
 * translations come from callbacks in TCompFuncSources, which may be unset. The names made in one
 * run are gathered in one set that modules and extras share.
 */
#include "CompFuncList.h"

#include "PanelPlacement.h"
#include "PanelText.h"

#include <QSet>

namespace panel {

namespace {

// Serves both as the default handed to the Field callback and as the answer when no callback is
// set.
const String MissingValue = QStringLiteral("-1");

String Value(const TCompFuncSources& s, const String& article, TFieldRole role)
{
    return s.Field ? s.Field(article, role, MissingValue) : MissingValue;
}

std::optional<String> NameText(const TCompFuncSources& s, const String& file)
{
    return s.SymbolNameText ? s.SymbolNameText(file) : std::nullopt;
}

// The default module symbol of the article's width in whole modules.
String DefaultModuleFile(const TCompFuncSources& s, const TConfigOption& o, const String& article)
{
    // Part modules round up: a width of 1.5 gives 2 and a file name ending in "_2M".
    const int m = CeilToInt(DecimalTextToFloat(Value(s, article, TFieldRole::Modules)));
    return s.SymbolFolder + o.DefaultModulesFileName + QStringLiteral("_") + QString::number(m) +
           QStringLiteral("M");
}

// The template of a module's name: its reference id, else its symbol's name text (the group's
// prefix when that is empty), else the name text of the default symbol of its width.
String ModuleNameTemplate(const TCompFuncSources& s, const TConfigOption& o, const TItemData& item)
{
    const String refId = Value(s, item.FArticle, TFieldRole::RefID);
    if (!refId.trimmed().isEmpty())
        return refId;
    const std::optional<String> own =
        NameText(s, s.SymbolFolder + Value(s, item.FArticle, TFieldRole::MechType));
    // An empty text and an absent one differ: the empty one ends the search with the group's
    // prefix, and only an absent one goes on to the default symbol.
    if (own) {
        if (!own->isEmpty())
            return *own;
        return RefIDForFunction(Value(s, item.FArticle, TFieldRole::CompFunction), o.DefineExtras,
                                s.GroupRefIDs);
    }
    // The item's own name is the last resort; the only caller comes here when that name is empty,
    // so the template is then empty too.
    return NameText(s, DefaultModuleFile(s, o, item.FArticle)).value_or(item.FSymbolName);
}

String ExtraName(const TPanelProject& project, const TCompFuncSources& s, const TConfigOption& o,
                 QSet<String>& handedOut, int index)
{
    const TExtra& extra = project.Extras[static_cast<size_t>(index)].Extra;
    const String refId = Value(s, extra.ExtraArticle, TFieldRole::RefID);
    if (!refId.trimmed().isEmpty())
        return MakeUniqueName(handedOut, refId, o.VariableComponent);
    TSymbolNaming naming;
    naming.VariableComponent = o.VariableComponent;
    naming.DefineExtras = o.DefineExtras;
    naming.GroupRefIDs = s.GroupRefIDs;
    naming.DefaultRefID = o.SystemDataDefaultRefID;
    // Both lambdas capture by reference, which holds because naming is used only within this call.
    naming.SymbolNameText = [&s](const String& file) { return NameText(s, file); };
    naming.ArticleNameText = [&s, &o](const String& article) -> std::optional<String> {
        if (auto own = NameText(s, s.SymbolFolder + Value(s, article, TFieldRole::MechType)))
            return own;
        return NameText(s, DefaultModuleFile(s, o, article));
    };
    const String name =
        MakeSymbolName(project, s.SymbolFolder + Value(s, extra.ExtraArticle, TFieldRole::MechType),
                       Value(s, extra.ExtraArticle, TFieldRole::CompFunction), naming, index);
    // MakeSymbolName is not given the set, so its result is added here for the names that follow.
    handedOut.insert(name);
    return name;
}

} // namespace

String GetCompFuncText(const String& article, const TCompFuncSources& sources)
{
    const String text = Value(sources, article, TFieldRole::CompFunction);
    return sources.Translate ? sources.Translate(text) : text;
}

TCompFuncFill UpdateCompFuncList(TPanelProject& project, int mode, bool reset,
                                 const TConfigOption& options, const TCompFuncSources& sources)
{
    TCompFuncFill fill;
    TModuleTree& tree = project.Tree;
    // Item 0 of the tree is never listed, so a tree with that item alone and no extras counts 1
    // and returns a disabled, empty fill. One module makes it 2.
    if (static_cast<int>(project.Extras.size()) + tree.Count() <= 1)
        return fill;
    fill.Enabled = true;
    const bool names = mode == cfm_Names || mode == cfm_Both;
    const bool texts = mode == cfm_Functions || mode == cfm_Both;
    // Clears only the columns the mode selects; the loops below then make them anew. Without a
    // reset, texts already present are kept.
    if (reset) {
        for (int i = 1; i < tree.Count(); ++i) {
            if (names)
                tree.Item(i).FSymbolName.clear();
            if (texts)
                tree.Item(i).FCompFunktionText.clear();
        }
        for (TExtraLine& e : project.Extras) {
            if (names)
                e.Extra.ExtraSymbolName.clear();
            if (texts)
                e.Extra.ExtraCompFuncList.clear();
        }
    }

    QSet<String> handedOut;
    for (int i = 1; i < tree.Count(); ++i) {
        TItemData& item = tree.Item(i);
        if (item.FSymbolName.isEmpty() && names) {
            fill.Modified = true;
            item.FSymbolName = MakeUniqueName(handedOut, ModuleNameTemplate(sources, options, item),
                                              options.VariableComponent);
        }
        if (item.FCompFunktionText.isEmpty() && texts) {
            fill.Modified = true;
            item.FCompFunktionText = GetCompFuncText(item.FArticle, sources);
        }
        // Every component gets a row, filled now or not. The handle goes in as text, the form
        // StoreCompFuncCell compares.
        fill.Rows.push_back(
            {item.FSymbolName, item.FCompFunktionText, QString::number(item.FHandle)});
    }
    for (int e = 0; e < static_cast<int>(project.Extras.size()); ++e) {
        TExtra& extra = project.Extras[static_cast<size_t>(e)].Extra;
        if (extra.ExtraSymbolName.isEmpty() && names) {
            fill.Modified = true;
            extra.ExtraSymbolName = ExtraName(project, sources, options, handedOut, e);
        }
        if (extra.ExtraCompFuncList.isEmpty() && texts) {
            fill.Modified = true;
            String text = GetCompFuncText(extra.ExtraArticle, sources);
            // With a prefix of "X_", "X_Relay" becomes "Relay" and is translated again, as the
            // first lookup still had the prefix. The empty check matters because every string
            // starts with an empty one.
            if (!options.DefineExtras.isEmpty() && text.startsWith(options.DefineExtras)) {
                text.remove(0, options.DefineExtras.size());
                if (sources.Translate)
                    text = sources.Translate(text);
            }
            extra.ExtraCompFuncList = text;
        }
        fill.Rows.push_back(
            {extra.ExtraSymbolName, extra.ExtraCompFuncList, QString::number(extra.ExtraHandle)});
    }
    return fill;
}

// Returns 0 to accept, 2004 for a blank value and 2005 when names holds the same text twice. The
// value itself is not compared with the names, so a clash shows only if the list already contains
// it.
int CompFuncCellRefusal(const QStringList& names, const String& value)
{
    if (value.trimmed().isEmpty())
        return 2004;
    QSet<String> seen;
    for (const String& name : names) {
        if (seen.contains(name))
            return 2005;
        seen.insert(name);
    }
    return 0;
}

// Column 0 is the name and any other column the function text. Modules are searched before extras,
// the first matching handle wins, and false means that none matched and nothing changed.
bool StoreCompFuncCell(TPanelProject& project, const String& handleText, const String& value,
                       int column)
{
    for (int i = 1; i < project.Tree.Count(); ++i) {
        TItemData& item = project.Tree.Item(i);
        if (QString::number(item.FHandle) == handleText) {
            (column == 0 ? item.FSymbolName : item.FCompFunktionText) = value;
            return true;
        }
    }
    for (TExtraLine& line : project.Extras) {
        if (QString::number(line.Extra.ExtraHandle) == handleText) {
            (column == 0 ? line.Extra.ExtraSymbolName : line.Extra.ExtraCompFuncList) = value;
            return true;
        }
    }
    return false;
}

} // namespace panel
