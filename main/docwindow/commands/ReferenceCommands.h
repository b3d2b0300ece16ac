#pragma once
// The document window's commands around cross and contact references.

#include "document/DocCrossRefs.h"

class QObject;
class TDocWindow;
class TDrawing;
class TPageReference;

// The project's references brought up to date (hour-glass cursor meanwhile).
void UpdateReference(TDocWindow& AWindow);
void FunctionsUpdateRefClick(TDocWindow& AWindow, QObject* ASender);
// Unreferenced cable (signal) symbols become invisible as one undo step.
void FunctionsUnrefCablesInvClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsUnrefSignalsInvClick(TDocWindow& AWindow, QObject* ASender);
// After a Yes: every reference is rebuilt, then updated.
void FunctionsReCreateReferenceClick(TDocWindow& AWindow, QObject* ASender);
void RecreateRelayReference(TDocWindow& AWindow);
// The chain of page references from the current page; AChange redraws and marks the project.
void RefUpdatePageChain(TDocWindow& AWindow, bool AChange, const TPageReference* APageReference,
                        const String& AFirstRef);

// Rebuilds each coil's fixed contact list from the component database while references are
// updated: AList is a group of pages, each followed by its symbols.
void InsertContactRefs(TDocWindow& AWindow, const TRefGroupList& AList);
// While it lives, the drawing's reference updates call InsertContactRefs of the window (only
// when the project's contact references are on); cleared again also when an update raises.
class TContactRefHookScope {
public:
    explicit TContactRefHookScope(TDocWindow& AWindow);
    ~TContactRefHookScope();
    TContactRefHookScope(const TContactRefHookScope&) = delete;
    TContactRefHookScope& operator=(const TContactRefHookScope&) = delete;

private:
    TDrawing* FDrawing;
    bool FSet = false;
};
