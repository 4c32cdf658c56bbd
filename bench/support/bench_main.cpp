// The main of a benchmark program that needs only an application (the controls are widgets),
// offscreen unless the caller chose a platform.
#include <QApplication>

#include "benchreport.h"

int main(int argc, char **argv)
{
    ctlbench::useOffscreenUnlessSet();
    QApplication app(argc, argv);
    ctlbench::run(argc, argv);
    return 0;
}
