// controlhost: registers control libraries, runs scripts against controls, shows them on a form.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>
#include <vector>

#include "automation/registry.h"
#include "containerwindow.h"
#include "core/automationerror.h"
#include "demo.h"
#include "displaychoice.h"
#include "forms/unattended.h"
#include "quietplatform.h"
#include "scripthost.h"

namespace {

// A word of the host's own on standard error, a line.
void writeText(const QString &text)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

void usage()
{
    std::fputs("usage: controlhost [register FILE | unregister FILE | classes |\n"
               "                    run [--unattended] SCRIPT.js [ARGS...] |\n"
               "                    demo [--screenshots DIR]]\n",
               stderr);
}

// The file version a library carries in its real file name ("libName.so.1.00.0035"), or empty.
QString libraryVersion(const QString &path)
{
    const QString name = QFileInfo(QFileInfo(path).canonicalFilePath()).fileName();
    const qsizetype at = name.indexOf(QLatin1String(".so."));
    return at < 0 ? QString() : name.mid(at + 4);
}

int registration(const QString &command, const QStringList &files)
{
    int status = 0;
    for (const QString &file : files) {
        try {
            const QStringList names = command == QLatin1String("register")
                                          ? ctl::ClassRegistry::registerLibrary(file)
                                          : ctl::ClassRegistry::unregisterLibrary(file);
            for (const QString &n : names)
                std::printf("%s %s\n", command == QLatin1String("register") ? "+" : "-",
                            qPrintable(n));
        } catch (const ctl::AutomationError &e) {
            std::fprintf(stderr, "Error %d: %s\n", e.number(), qPrintable(e.description()));
            status = 1;
        }
    }
    return status;
}

// One command of the command line; what it raises is the caller's to tell.
int runCommand(const QString &command, const QStringList &args, bool headless)
{
    const bool offscreen = QApplication::platformName() == QLatin1String("offscreen");
    if (command == QLatin1String("register") || command == QLatin1String("unregister")) {
        if (args.size() < 2) {
            usage();
            return 2;
        }
        return registration(command, args.mid(1));
    }
    if (command == QLatin1String("classes")) {
        for (const ctl::RegisteredClass &c : ctl::ClassRegistry::classes()) {
            const QString version = libraryVersion(c.library);
            std::printf("%s\t%s%s\n", qPrintable(c.className), qPrintable(c.library),
                        version.isEmpty() ? "" : qPrintable(QLatin1Char('\t') + version));
        }
        return 0;
    }
    if (command == QLatin1String("run")) {
        if (args.size() < 2) {
            usage();
            return 2;
        }
        int status = 0;
        {
            ScriptHost host(args.mid(2));
            status = host.runFile(args[1]);
        }
        return status;
    }
    if (command == QLatin1String("demo")) {
        QString shots = QDir::current().filePath(QStringLiteral("demo-screenshots"));
        const int i = args.indexOf(QStringLiteral("--screenshots"));
        if (i > 0 && i + 1 < args.size())
            shots = args[i + 1];
        return runDemo(shots, headless || offscreen);
    }
    if (!command.isEmpty()) {
        usage();
        return 2;
    }
    // A window nobody would see, that nothing would close.
    if (offscreen) {
        writeText(displayMissingText(DisplayNeed::ContainerWindow, DisplayLack::Offscreen));
        return 1;
    }
    ContainerWindow window;
    window.showOnScreen();
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString command = args.value(0);
    bool unattended = args.contains(QStringLiteral("--unattended"));
    args.removeAll(QStringLiteral("--unattended"));

    const bool headless = !displayNamed();
    // The container window is shown on a display; without one (and no platform chosen) the
    // user is told what runs headless rather than left with a window nobody sees.
    if (command.isEmpty() && headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        writeText(displayMissingText(DisplayNeed::ContainerWindow, DisplayLack::NoneNamed));
        return 1;
    }
    const bool batch = command == QLatin1String("register") ||
                       command == QLatin1String("unregister") ||
                       command == QLatin1String("classes");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && (batch || unattended || headless))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // A display that cannot be opened (an ssh session's X display, closed; a virtual screen,
    // stopped; a Wayland compositor gone, or none where the platform chosen wants one) leaves
    // the toolkit its last choice, offscreen, and the host tells it.
    QByteArray platform = platformWithFallback();
    QByteArray platformOption("-platform");
    std::vector<char *> toolkitArgs(argv, argv + argc);
    if (!platform.isEmpty())
        toolkitArgs.insert(toolkitArgs.end(), {platformOption.data(), platform.data()});
    int toolkitArgc = int(toolkitArgs.size());
    toolkitArgs.push_back(nullptr);
    std::optional<QuietDisplayProbe> quietProbe;
    if (!platform.isEmpty())
        quietProbe.emplace();
    QApplication app(toolkitArgc, toolkitArgs.data());
    quietProbe.reset();
    if (!platform.isEmpty() && QApplication::platformName() == QLatin1String("offscreen")) {
        if (command.isEmpty() || command == QLatin1String("demo")) {
            writeText(displayMissingText(command.isEmpty() ? DisplayNeed::ContainerWindow
                                                           : DisplayNeed::Demo,
                                         DisplayLack::CannotOpen));
            return 1;
        }
        if (command == QLatin1String("run"))
            writeText(scriptHeadlessText());
    }
    QApplication::setApplicationName(QStringLiteral("controlhost"));
    if (QApplication::platformName() == QLatin1String("offscreen"))
        quietOffscreenPlatform();
    if (unattended)
        ctl::Unattended::setEnabled(true);

    // What a command cannot get past (a class store that cannot be read, say) is told the way
    // a script's uncaught error is, and ends the command with status 1.
    try {
        return runCommand(command, args, headless);
    } catch (const ctl::AutomationError &e) {
        std::fprintf(stderr, "Error %d: %s\n", e.number(), qPrintable(e.description()));
    }
    return 1;
}
