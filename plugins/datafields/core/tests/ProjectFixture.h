/*
 * Lets tests run code written against IDataFieldProject and then inspect the result directly. A
 * test fills Pages, for instance with symbols made by Sym, and passes the project on; reads and
 * writes go through At to the same stored symbols. Both text setters call Check first, so an
 * attempt is counted, and possibly refused, before any text changes. The counters and flags are
 * public so that a test can compare them afterwards.
 */
#pragma once

// A project held in memory behind the editor's own project interface: pages with their type and
// function, symbols with texts and data fields, and a log of what was written.

#include "plugins/datafields/core/DataFieldGrid.h"

#include <vector>

namespace datafields::test {

struct TPage {
    int Type = 0;
    int Function = 0;
    std::vector<TSymbolInfo> Symbols;
};

class TMemoryProject : public IDataFieldProject {
public:
    // Nothing below checks ranges: a page or symbol index must exist in these vectors before a
    // method is called with it.
    std::vector<TPage> Pages;
    int Active = 0;
    int Writes = 0;
    bool Changed = false;
    int UndoDepth = 0;
    int UndoSteps = 0;
    // The handle whose next write raises.
    std::uint32_t FailOn = 0;

    int ActivePageIndex() override { return Active; }
    int PageCount() override { return int(Pages.size()); }
    int PageType(int page) override { return Pages[size_t(page)].Type; }
    int PageFunction(int page) override { return Pages[size_t(page)].Function; }
    int SymbolCount(int page) override { return int(Pages[size_t(page)].Symbols.size()); }
    TSymbolInfo Symbol(int page, int index) override { return At(page, index); }
    // A test picks the answer through the type argument of Sym; its default of 0 gives false.
    bool IsMechanical(int page, int index) override { return At(page, index).SymbolType == 21; }
    void SetFieldText(int page, int index, int field, const String& text) override
    {
        Check(page, index);
        At(page, index).Fields[size_t(field)].Text = text;
    }
    void SetSymbolText(int page, int index, TSymbolText kind, const String& text) override
    {
        Check(page, index);
        TSymbolInfo& s = At(page, index);
        switch (kind) {
        case TSymbolText::FullName:
            s.FullName = text;
            break;
        case TSymbolText::NameText:
            s.NameText = text;
            break;
        case TSymbolText::Type:
            s.TypeText = text;
            break;
        case TSymbolText::Article:
            s.ArticleText = text;
            break;
        case TSymbolText::Function:
            s.FunctionText = text;
            break;
        }
    }
    void BeginUndo() override
    {
        // Only the outermost call opens a step: two nested BeginUndo calls leave UndoDepth at 2
        // and UndoSteps at 1.
        if (UndoDepth++ == 0)
            ++UndoSteps;
    }
    void EndUndo() override { --UndoDepth; }
    void MarkChanged() override { Changed = true; }

    TSymbolInfo& At(int page, int index) { return Pages[size_t(page)].Symbols[size_t(index)]; }

private:
    void Check(int page, int index)
    {
        // Counted before the throw, so Writes includes the refused attempt.
        ++Writes;
        if (FailOn != 0 && At(page, index).Handle == FailOn)
            throw Exception(QStringLiteral("host refused"));
    }
};

// The prefixes make the texts of one symbol distinct: "P1" gives "TP1", "AP1" and "FP1", so a text
// that lands in the wrong column shows. FullName and NameText start out equal.
inline TSymbolInfo Sym(std::uint32_t handle, const String& name,
                       std::vector<std::pair<String, String>> fields, int type = 0)
{
    TSymbolInfo s;
    s.Handle = handle;
    s.SymbolType = type;
    s.FullName = name;
    s.NameText = name;
    s.TypeText = QStringLiteral("T") + name;
    s.ArticleText = QStringLiteral("A") + name;
    s.FunctionText = QStringLiteral("F") + name;
    for (auto& [n, v] : fields)
        s.Fields.push_back({n, 0, v});
    return s;
}

} // namespace datafields::test
