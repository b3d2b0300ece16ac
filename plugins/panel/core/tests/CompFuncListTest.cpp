#include "plugins/panel/core/CompFuncList.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace panel;

namespace {

// A module database of a few articles and the symbols of an open project.
struct TSources {
    // article -> role -> value; a missing article gives the default.
    QMap<String, QMap<TFieldRole, String>> Rows;
    // symbol file -> name text; files not listed do not load.
    QMap<String, String> Symbols;
    QStringList Loaded;
    TCompFuncSources Get()
    {
        TCompFuncSources s;
        s.Field = [this](const String& article, TFieldRole role, const String& def) {
            if (!Rows.contains(article))
                return def;
            return Rows[article].value(role);
        };
        s.Translate = [](const String& text) {
            return text == "MCB"    ? String("Breaker")
                   : text == "Lamp" ? String("Signal lamp")
                                    : text;
        };
        s.SymbolNameText = [this](const String& file) -> std::optional<String> {
            Loaded << file;
            if (!Symbols.contains(file))
                return std::nullopt;
            return Symbols[file];
        };
        s.SymbolFolder = "/sym/";
        s.GroupRefIDs = {"MCB;;;;;F", "Lamp;;;;;H"};
        return s;
    }
};

TConfigOption Options()
{
    TConfigOption o;
    o.VariableComponent = "-";
    o.DefineExtras = "EXTRA_";
    o.DefaultModulesFileName = "KvnTsr";
    return o;
}

void AddModule(TPanelProject& p, int handle, const String& article, const String& name = {},
               const String& function = {})
{
    TItemData::TArgs a;
    a.Handle = handle;
    a.Article = article;
    a.SymbolName = name;
    auto item = std::make_unique<TItemData>(a);
    item->FCompFunktionText = function;
    p.Tree.AddChild(0, std::move(item));
}

void AddExtra(TPanelProject& p, int handle, const String& article)
{
    TExtraLine line;
    line.Extra.ExtraHandle = handle;
    line.Extra.ExtraArticle = article;
    p.Extras.push_back(line);
}

TPanelProject Rooted()
{
    TPanelProject p;
    p.Tree.Reset("root.bmp");
    return p;
}

QStringList Names(const TCompFuncFill& f)
{
    QStringList n;
    for (const TCompFuncGridRow& r : f.Rows)
        n << r.Name;
    return n;
}

} // namespace

TEST(CompFuncList, NamesFromReferenceIdsSymbolsAndDefaultModules)
{
    TSources db;
    db.Rows["Q"] = {{TFieldRole::RefID, "-Q"}};
    db.Rows["SYM"] = {{TFieldRole::RefID, " "}, {TFieldRole::MechType, "Own.SYM"}};
    db.Rows["NONAME"] = {{TFieldRole::MechType, "Bare.SYM"}, {TFieldRole::CompFunction, "MCB"}};
    db.Rows["WIDE"] = {{TFieldRole::MechType, "Gone.SYM"}, {TFieldRole::Modules, "1,5"}};
    db.Rows["NOTHING"] = {{TFieldRole::MechType, "Gone.SYM"}, {TFieldRole::Modules, "3"}};
    db.Symbols["/sym/Own.SYM"] = "K?";
    db.Symbols["/sym/Bare.SYM"] = "";
    db.Symbols["/sym/KvnTsr_2M"] = "-W";

    TPanelProject p = Rooted();
    AddModule(p, 11, "Q");
    AddModule(p, 12, "Q");
    // Not in the database: its reference id is the default "-1", which has the prefix.
    AddModule(p, 13, "MISSING");
    AddModule(p, 14, "MISSING");
    AddModule(p, 15, "SYM");
    AddModule(p, 16, "NONAME");
    AddModule(p, 17, "WIDE");
    AddModule(p, 18, "NOTHING");
    // A name kept from before is not handed out again in this fill, nor checked.
    AddModule(p, 19, "Q", "-Q1");

    const TCompFuncFill f = UpdateCompFuncList(p, cfm_Names, false, Options(), db.Get());
    EXPECT_TRUE(f.Enabled);
    EXPECT_TRUE(f.Modified);
    EXPECT_EQ(Names(f),
              QStringList({"-Q1", "-Q2", "-11", "-12", "-K1", "-F1", "-W1", "-1", "-Q1"}));
    EXPECT_EQ(f.Rows[0].Handle, "11");
    EXPECT_EQ(p.Tree.Item(4).FSymbolName, "-12");
    // The width 1,5 is two whole modules.
    EXPECT_TRUE(db.Loaded.contains("/sym/KvnTsr_2M"));
    EXPECT_TRUE(db.Loaded.contains("/sym/KvnTsr_3M"));
    // Mode 0 leaves the function texts alone.
    EXPECT_TRUE(f.Rows[0].Function.isEmpty());

    // "Reset names" hands out every name anew, so the doublet goes.
    const TCompFuncFill reset = UpdateCompFuncList(p, cfm_Names, true, Options(), db.Get());
    EXPECT_EQ(Names(reset).mid(6), QStringList({"-W1", "-1", "-Q3"}));
}

TEST(CompFuncList, FunctionTextsOfModulesAndExtrasAndTheirResets)
{
    TSources db;
    db.Rows["MCB"] = {{TFieldRole::CompFunction, "MCB"}, {TFieldRole::RefID, "-F"}};
    db.Rows["LAMP"] = {{TFieldRole::CompFunction, "EXTRA_Lamp"}, {TFieldRole::RefID, "-H"}};
    db.Rows["PLAIN"] = {{TFieldRole::CompFunction, "Socket"}, {TFieldRole::MechType, "S.SYM"}};
    db.Symbols["/sym/S.SYM"] = "X";

    TPanelProject p = Rooted();
    AddModule(p, 1, "MCB", "-F9", "Kept text");
    AddModule(p, 2, "MCB");
    AddExtra(p, 3, "LAMP");
    AddExtra(p, 4, "PLAIN");
    AddExtra(p, 5, "UNKNOWN");

    TCompFuncFill f = UpdateCompFuncList(p, cfm_Both, false, Options(), db.Get());
    ASSERT_EQ(f.Rows.size(), 5u);
    EXPECT_EQ(f.Rows[0], (TCompFuncGridRow{"-F9", "Kept text", "1"}));
    EXPECT_EQ(f.Rows[1], (TCompFuncGridRow{"-F1", "Breaker", "2"}));
    // The extras' marker goes and the rest is translated.
    EXPECT_EQ(f.Rows[2], (TCompFuncGridRow{"-H1", "Signal lamp", "3"}));
    // No reference id: the symbol's name text, made unique over the project.
    EXPECT_EQ(f.Rows[3], (TCompFuncGridRow{"-X1", "Socket", "4"}));
    // Unknown: reference id "-1", function text "-1".
    EXPECT_EQ(f.Rows[4], (TCompFuncGridRow{"-11", "-1", "5"}));
    EXPECT_EQ(p.Extras[1].Extra.ExtraSymbolName, "-X1");
    EXPECT_EQ(p.Extras[0].Extra.ExtraCompFuncList, "Signal lamp");
    EXPECT_EQ(GetCompFuncText("MCB", db.Get()), "Breaker");
    EXPECT_EQ(GetCompFuncText("UNKNOWN", db.Get()), "-1");

    // Nothing missing: nothing generated, nothing modified.
    f = UpdateCompFuncList(p, cfm_Both, false, Options(), db.Get());
    EXPECT_FALSE(f.Modified);

    // "Reset func." makes every text anew and keeps the names.
    p.Tree.Item(1).FCompFunktionText = "Edited";
    f = UpdateCompFuncList(p, cfm_Functions, true, Options(), db.Get());
    EXPECT_TRUE(f.Modified);
    EXPECT_EQ(f.Rows[0], (TCompFuncGridRow{"-F9", "Breaker", "1"}));
}

TEST(CompFuncList, TheRootAloneIsADisabledList)
{
    TSources db;
    TPanelProject p = Rooted();
    const TCompFuncFill f = UpdateCompFuncList(p, cfm_Both, true, Options(), db.Get());
    EXPECT_FALSE(f.Enabled);
    EXPECT_TRUE(f.Rows.empty());
    EXPECT_FALSE(f.Modified);
    // An extra alone makes two items.
    AddExtra(p, 7, "X");
    EXPECT_TRUE(UpdateCompFuncList(p, cfm_Both, false, Options(), db.Get()).Enabled);
}

TEST(CompFuncList, EditsRefusedAndStored)
{
    struct TCase {
        QStringList Names;
        String Value;
        int Refusal;
    };
    const TCase cases[] = {
        {{"-Q1", "-Q2"}, "-Q2 ", 0},
        {{"-Q1", ""}, "", 2004},
        {{"-Q1", "  "}, "  ", 2004},
        {{"-Q1", "-Q1"}, "-Q1", 2005},
        // Case counts.
        {{"-Q1", "-q1"}, "-q1", 0},
        // A function edit is refused while the names hold a doublet.
        {{"-Q1", "-Q1"}, "Lamp", 2005},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CompFuncCellRefusal(c.Names, c.Value), c.Refusal) << c.Value.toStdString();

    TPanelProject p = Rooted();
    AddModule(p, 5, "A");
    AddExtra(p, 6, "B");
    EXPECT_TRUE(StoreCompFuncCell(p, "5", "-K7", 0));
    EXPECT_TRUE(StoreCompFuncCell(p, "5", "Feed", 1));
    EXPECT_TRUE(StoreCompFuncCell(p, "6", "Lamp", 1));
    EXPECT_FALSE(StoreCompFuncCell(p, "8", "-K8", 0));
    EXPECT_EQ(p.Tree.Item(1).FSymbolName, "-K7");
    EXPECT_EQ(p.Tree.Item(1).FCompFunktionText, "Feed");
    EXPECT_EQ(p.Extras[0].Extra.ExtraCompFuncList, "Lamp");
    EXPECT_TRUE(p.Extras[0].Extra.ExtraSymbolName.isEmpty());
}
