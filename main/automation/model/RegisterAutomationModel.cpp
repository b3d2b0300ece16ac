#include "automation/model/RegisterAutomationModel.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleArc.h"
#include "automation/model/OleComponent.h"
#include "automation/model/OleConnection.h"
#include "automation/model/OleDrawing.h"
#include "automation/model/OleEventHandler.h"
#include "automation/model/OleLayer.h"
#include "automation/model/OleLibType.h"
#include "automation/model/OleLine.h"
#include "automation/model/OleList.h"
#include "automation/model/OlePage.h"
#include "automation/model/OlePicture.h"
#include "automation/model/OleProject.h"
#include "automation/model/OleStatusObject.h"
#include "automation/model/OleSymbol.h"
#include "automation/model/OleSymbolTexts.h"
#include "automation/model/OleText.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "mainwindow/MainForm.h"

using namespace kvn;

void RegisterAutomationModel()
{
    InstallListenerCleanup();
    RegisterDrawingWrappers();
    RegisterPageWrappers();
    RegisterPictureWrappers();
    RegisterListWrappers();
    RegisterWrapperFactory(QStringLiteral("TKvnStatusObject"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnStatusObject::GetOleWrapper(
                                   static_cast<TStatusObject*>(AObject), AWindow, nullptr));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnStatusPoint"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnStatusPoint::GetOleWrapper(
                                   static_cast<TStatusPoint*>(AObject), AWindow, nullptr));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnJoinPoint"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnJoinPoint::GetOleWrapper(
                                   static_cast<TJoinPoint*>(AObject), AWindow, nullptr));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnDocument"),
                           [](void*, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApplication) {
                               return KvnPtr<IUnknownK>(
                                   TKvnDocument::GetOleWrapper(std::move(AApplication), AWindow));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnDocuments"),
                           [](void*, TDocWindow*, KvnPtr<IKvnApplication> AApplication) {
                               return KvnPtr<IUnknownK>(TKvnDocuments::GetOleWrapper(
                                   TheMainForm(), std::move(AApplication)));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnSelectStatus"),
                           [](void*, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApplication) {
                               return MakeAutomationObject<IUnknownK, TKvnSelectStatus>(
                                   AWindow, std::move(AApplication));
                           });
    // A figure's free texts; the object is the figure.
    RegisterWrapperFactory(QStringLiteral("TKvnTexts"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnTexts::GetOleWrapper(
                                   static_cast<TFigurObject*>(AObject), nullptr, AWindow));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnText"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnText::GetOleWrapper(
                                   static_cast<TGdrText*>(AObject), nullptr, nullptr, AWindow));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnDatafields"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnDatafields::GetOleWrapper(
                                   static_cast<TFigurObject*>(AObject), nullptr, AWindow));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnDataLink"),
                           [](void*, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApplication) {
                               return MakeAutomationObject<IUnknownK, TKvnDataLink>(
                                   AWindow, std::move(AApplication));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnLines"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnLines::GetOleWrapper(
                                   static_cast<TFigurObject*>(AObject), nullptr, AWindow));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnLine"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnLine::GetOleWrapper(
                                   static_cast<TGdrLine*>(AObject), nullptr, AWindow));
                           });
    // The object is the project document.
    RegisterWrapperFactory(QStringLiteral("TKvnLayers"), [](void* AObject, TDocWindow* AWindow,
                                                            KvnPtr<IKvnApplication> AApplication) {
        return KvnPtr<IUnknownK>(TKvnLayers::GetOleWrapper(AWindow, static_cast<TDrawing*>(AObject),
                                                           std::move(AApplication)));
    });
    RegisterLineWrappers();
    RegisterSymbolTextWrappers();
    RegisterSymbolWrappers();
    RegisterLibTypeWrappers();
    RegisterComponentWrappers();
    RegisterArcWrappers();
    RegisterConnectionWrappers();
}
