#include "StartupMessages.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category; // the context's pointers may not outlive the call
    QString text;
};

const char* program = nullptr;
QtMessageHandler previousHandler = nullptr;
bool holding = false;
QList<HeldMessage> held;

// "WAYLAND_DISPLAY unset, DISPLAY=:0": what Qt had to go on.
QByteArray SessionVariables()
{
    QByteArray tried;
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty() && qstrcmp(name, "QT_QPA_PLATFORM") == 0)
            continue; // not a session variable; named only when someone set it
        if (!tried.isEmpty())
            tried += ", ";
        tried += value.isEmpty() ? QByteArray(name) + " unset" : QByteArray(name) + '=' + value;
    }
    return tried;
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: needs a graphical session, but none could be reached (%s)\n",
                     program, SessionVariables().constData());
        std::fflush(stderr);
        // Nothing is written and nothing needs releasing; skip the half-made
        // toolkit's exit handlers.
        std::_Exit(EXIT_FAILURE);
    }
    held.append({type, QByteArray(context.category), text});
}

} // namespace

StartupMessages::StartupMessages(const char* programName)
{
    program = programName;
    holding = true;
    previousHandler = qInstallMessageHandler(Hold);
}

StartupMessages::~StartupMessages()
{
    Finish();
}

void StartupMessages::Finish()
{
    if (!holding)
        return;
    holding = false;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : std::as_const(held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}
