#include "StartupMessages.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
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

// Xlib writes why the X server refused a connection ("Invalid MIT-MAGIC-COOKIE-1
// key") straight to stderr, past Qt's message handler; while the toolkit
// starts, stderr goes to this file instead, so that the reason can join the
// one line, or be passed on unchanged once the toolkit has started.
std::FILE* capturedErrors = nullptr;
int savedStderr = -1;

void CaptureStderr()
{
    capturedErrors = std::tmpfile();
    if (capturedErrors == nullptr)
        return; // then Xlib's words reach stderr as they are, which is no worse
    std::fflush(stderr);
    savedStderr = dup(STDERR_FILENO);
    if (savedStderr < 0 || dup2(fileno(capturedErrors), STDERR_FILENO) < 0) {
        if (savedStderr >= 0)
            close(savedStderr);
        savedStderr = -1;
        std::fclose(capturedErrors);
        capturedErrors = nullptr;
    }
}

// Gives stderr back and returns what was written to it meanwhile.
QByteArray ReleaseStderr()
{
    if (capturedErrors == nullptr)
        return {};
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    savedStderr = -1;
    QByteArray text;
    std::rewind(capturedErrors);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, capturedErrors)) > 0;)
        text.append(buffer, static_cast<qsizetype>(n));
    std::fclose(capturedErrors);
    capturedErrors = nullptr;
    return text;
}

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

// What the window system and the platform plugins said before Qt gave up, in
// order, as one line: "Invalid MIT-MAGIC-COOKIE-1 key; could not connect to
// display :0". Qt's own advice on plugins (reinstall, the list of plugins)
// says nothing about the session and is left out.
QByteArray Reasons(const QByteArray& direct)
{
    QList<QByteArray> reasons;
    for (const QByteArray& line : direct.split('\n'))
        reasons << line.trimmed();
    for (const HeldMessage& message : std::as_const(held))
        if (message.type != QtDebugMsg && message.type != QtInfoMsg &&
            message.category != "qt.qpa.plugin")
            reasons << message.text.simplified().toLocal8Bit();
    reasons.removeAll(QByteArray());
    return reasons.join("; ");
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        const QByteArray reasons = Reasons(ReleaseStderr());
        std::fprintf(stderr, "%s: needs a graphical session, but none could be reached (%s)%s%s\n",
                     program, SessionVariables().constData(), reasons.isEmpty() ? "" : ": ",
                     reasons.constData());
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
    CaptureStderr();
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
    const QByteArray direct = ReleaseStderr();
    std::fwrite(direct.constData(), 1, static_cast<std::size_t>(direct.size()), stderr);
    for (const HeldMessage& message : std::as_const(held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}
