/*
 * Gives part-list tests one in-memory drawing with a sorter and a data link on it: Row puts a
 * component into the sorter, and Value then evaluates a field code for that row. MakeList must run
 * first, since Page, Sort and Link are unset until then.
 */
#pragma once

// A project of one page with a component list over it and an evaluator for lt_Comp, for the
// part-list tests. The database behind the rows is each test's own.

#include "lists/DataLink.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/CompTexts.h"
#include "symbols/ComponentSort.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace liststest {

class TComponentListFixture : public ::testing::Test {
protected:
    void MakeList()
    {
        D = doctest::NewDrawing();
        doctest::AddPages(*D, {QStringLiteral("1")});
        Page = D->Pages()->Page(0);
        Sort = std::make_unique<TComponentSort>(D.get());
        Sort->SetPartList(false);
        D->CompSort = Sort.get();
        Link = std::make_unique<TDataLink>(D.get());
        Link->SetListType(lt_Comp);
    }
    ~TComponentListFixture() override
    {
        // The drawing holds a bare pointer to Sort, so it is cleared before Sort goes. Without a
        // MakeList call there is no drawing here.
        if (D)
            D->CompSort = nullptr;
        Sort.reset();
        Link.reset();
        D.reset();
    }
    int Row(const char* AName, const char* AArticle, double AQuantity)
    {
        Texts.push_back(std::make_unique<TCompTexts>(AName, AArticle));
        Sort->InsertCompData(Page, false, Texts.back().get(), 0, AQuantity, true);
        Sort->SetItemCount(Sort->Count());
        return Sort->Count() - 1;
    }
    String Value(Integer ACode, int ARow, Byte AOptions, const String& AName = String())
    {
        return Link->GetDataFunction(ACode)(AName, ARow, AOptions, nullptr, nullptr);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts English;
    std::unique_ptr<TDrawing> D;
    TDocPage* Page = nullptr;
    std::unique_ptr<TComponentSort> Sort;
    std::unique_ptr<TDataLink> Link;
    // Held by pointer, so growing the vector does not move a text already handed to the sorter.
    std::vector<std::unique_ptr<TCompTexts>> Texts;
};

} // namespace liststest
