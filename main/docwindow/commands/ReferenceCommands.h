#pragma once
// The document window's commands around cross and contact references.

class QObject;
class TDocWindow;

// The project's references brought up to date (hour-glass cursor meanwhile).
void UpdateReference(TDocWindow& AWindow);
void FunctionsUpdateRefClick(TDocWindow& AWindow, QObject* ASender);
// Unreferenced cable (signal) symbols become invisible as one undo step.
void FunctionsUnrefCablesInvClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsUnrefSignalsInvClick(TDocWindow& AWindow, QObject* ASender);
// After a Yes: every reference is rebuilt, then updated.
void FunctionsReCreateReferenceClick(TDocWindow& AWindow, QObject* ASender);
void RecreateRelayReference(TDocWindow& AWindow);
