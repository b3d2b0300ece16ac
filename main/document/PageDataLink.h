#pragma once

// The data link of the list subsystem as the project document uses it: besides the data fields
// of symbols it evaluates and links those of a whole page (its headers and inserted areas).

#include "symbols/DataFieldServices.h"

class TDocPage;
class TDrawingObjects;

class IPageDataLink : public IDataLink {
public:
    virtual void LinkPageDataFields(TDocPage* APage) = 0;
    // The data fields of the area's symbols and its own (a pasted or placed area).
    virtual void LinkAreaDataFields(TDrawingObjects* AArea) = 0;

protected:
    ~IPageDataLink() = default;
};
