#pragma once
// "Create diagram": the walk of the open project below the start symbol, the user's answer about
// symbols without a single-line symbol, the layout, the split over cabinets and pages, the drawing
// into a new document with its page headers, designations and function texts, the move of the
// pages into the project and the options kept in it. Everything in the program goes through its
// automation interfaces in process.

#include "plugins/singleline/gui/SLDFormLogic.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

namespace sld {

class TSLDModel;

// What the run asks of the user beyond the walk.
class ISLDCreateUi : public ISLDWalkUi {
public:
    // A confirmation box with Yes and No.
    virtual bool Confirm(const String& text) = 0;
    // The closing message of a run, the information of text 13, the report of a failure.
    virtual void Report(const String& text) = 0;
    // The program's input is locked for the window while a box of the program is open.
    virtual void LockHost(bool /*lock*/) {}
};

struct TCreateRequest {
    TKelsingSettings Settings;
    String StartSymbol, ConnectionPoint, EndSymbol;
    quint32 StartHandle = 0, EndHandle = 0;
    int ConnectionIndex = 0;
    // The texts of the chosen page-header items (item 0 is the empty one).
    String PrimaryHeaderText, SecondaryHeaderText;
    // The working switches of the hidden page.
    bool ShowWarnings = false, SplitByCabinets = true, SplitByPage = true, MoveInSymbols = false,
         VisualShowCabinets = false;
};

class TSLDCreateRun {
public:
    TSLDCreateRun(kvn::IKvnApplication* application, TSLDTextOf texts, ISLDCreateUi& ui);

    // False when the window stays open: the lines could not be read, or a call of the program
    // failed (its error is in the report).
    bool Run(const TCreateRequest& request);

    // After the run: the walk's result, its lines and the report shown.
    int WalkResult = wrAborted;
    QStringList OutConnections, OutData;
    String Report;
    String LayoutErrors;

private:
    bool RunSteps(const TCreateRequest& request);
    void BuildDiagramDocument(const TCreateRequest& request, TSLDModel& model);
    void ApplyPageHeaderToCurrentPage(const String& name, int slot);
    // The frame of the new document's first page (the sheet inside its margins); empty when the
    // program names none.
    String LayoutAndDrawDiagram(const TCreateRequest& request, TSLDModel& model,
                                const TDiagramArea& area);
    void SetPageDesignations();
    void FunctionTextPass(const TCreateRequest& request);
    void WriteProjectSettings(const TCreateRequest& request);
    String Text(Word id) const;
    kvn::KvnPtr<kvn::IKvnDocument> Active() const;

    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    kvn::KvnPtr<kvn::IApp> FOld;
    kvn::KvnPtr<kvn::IKvnDocument> FSource;
    TSLDTextOf FTexts;
    ISLDCreateUi& FUi;
};

} // namespace sld
