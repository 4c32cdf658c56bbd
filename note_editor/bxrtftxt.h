#pragma once

#include "notelauncher.h"

// The launcher control of the library Quorvin.
class BxRtfTxt : public NoteLauncher {
    Q_OBJECT
public:
    explicit BxRtfTxt(QWidget *parent = nullptr) : NoteLauncher(parent) {}
};
