#pragma once

#include "notelauncher.h"

// The launcher control of the library Pellow (type library Dronfel).
class CoBxRtf : public NoteLauncher {
    Q_OBJECT
public:
    explicit CoBxRtf(QWidget *parent = nullptr) : NoteLauncher(parent) {}
};
