/*
 * Runs document-window commands by name: one process-wide table maps names to functions, and a
 * call looks its name up there and passes the window, sender and arguments on. A separate list
 * collects the names that TDispatchedDocHandler objects announce. Neither fills the other, so
 * comparing them shows which announced names have no handler.
 */
#include "commandcontrol/DocumentWindow.h"
#include "commandcontrol/DispatchedHandlers.h"

#include "foundation/LogMessages.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<String, TDocHandler>& Handlers()
{
    static QHash<String, TDocHandler> Value;
    return Value;
}

std::vector<String>& Dispatched()
{
    // A local static exists from its first use, so namespace-scope TDispatchedDocHandler objects
    // elsewhere can append during start-up in any order.
    static std::vector<String> Value;
    return Value;
}

} // namespace

TDispatchedDocHandler::TDispatchedDocHandler(const char* AName) : FName(QString::fromLatin1(AName))
{
    Dispatched().push_back(FName);
}

const std::vector<String>& DispatchedDocHandlerNames()
{
    return Dispatched();
}

IDocumentWindow* AsDocumentWindow(QWidget* AWidget)
{
    return dynamic_cast<IDocumentWindow*>(AWidget);
}

void RegisterDocHandler(const String& AName, TDocHandler AHandler)
{
    Handlers().insert(AName, std::move(AHandler));
}

TDocHandlerTable RegisteredDocHandlers()
{
    TDocHandlerTable Table;
    Table.reserve(Handlers().size());
    for (auto It = Handlers().cbegin(); It != Handlers().cend(); ++It)
        Table.emplace_back(It.key(), It.value());
    return Table;
}

void RestoreDocHandlers(const TDocHandlerTable& ATable)
{
    Handlers().clear();
    for (const auto& [Name, Handler] : ATable)
        Handlers().insert(Name, Handler);
}

bool HasDocHandler(const String& AName)
{
    return Handlers().contains(AName);
}

bool HasDocHandlers()
{
    return !Handlers().isEmpty();
}

void CallDocHandler(IDocumentWindow* AWindow, const String& AName, QObject* ASender,
                    const QVariantList& AArgs)
{
    if (!AWindow)
        return;
    const auto It = Handlers().constFind(AName);
    // An empty function counts as missing too, as calling it would throw std::bad_function_call.
    if (It == Handlers().constEnd() || !*It) {
        LogMessage(QStringLiteral("The document window has no handler %1").arg(AName));
        return;
    }
    (*It)(*AWindow, ASender, AArgs);
}
