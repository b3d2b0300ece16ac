#pragma once

// The table of contents: one row per listed page of the project, gathered into the document's
// page-sort list, which the evaluator reads for the index data numbers 40 to 59.

#include "lists/ListHandler.h"
#include "model/ObjectLists.h"

class TIndexHandler : public TListHandler {
public:
    TIndexHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    ~TIndexHandler() override;
    void ReLoad() override;
    String ListName() const override;

    void FindPages(TListMaster* AMasterData);
    void UpdateDataField(TDataField* ADataField, Integer AItemIndex);
    void UpdateIndex(int AStartPage);

    bool TabNormalPage = false;
    bool DividersTitle = false;

private:
    TBorrowedList<TObjectList> FPageSort;
};
