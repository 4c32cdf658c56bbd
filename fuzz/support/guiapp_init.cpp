// The start of a fuzz target whose code needs the graphical application (fonts, colours,
// pictures, text documents): one offscreen application for the whole run.
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}
