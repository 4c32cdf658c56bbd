#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

class Api1;

// The colour services a host can create: the colour dialog and the background colour of a
// rich-edit window's selection.
class Api2 : public QObject {
    Q_OBJECT
public:
    explicit Api2(QObject *parent = nullptr);
    ~Api2() override;

    // The colour dialog owned by that window: the colour, or empty on a cancel.
    Q_INVOKABLE QVariant xxShowColor(qint32 &OwnerHwnd);
    // The background colour of the window's selection; -1 is the automatic background.
    Q_INVOKABLE void FontBackColorEX(qint32 &OwnerHwnd, QVariant &NewSelFontBackColor);

private:
    std::unique_ptr<Api1> m_api;
};
