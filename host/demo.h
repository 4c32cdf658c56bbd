#pragma once

#include <QString>

class ContainerWindow;

// `controlhost demo`: a form with one instance of every registered control. Each library may
// bring a demo script (demo/*.js beside the host's folder) that sets its control up; without a
// display, screenshots of each control are written into `screenshotDir`.
int runDemo(const QString &screenshotDir, bool headless);
