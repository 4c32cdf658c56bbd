#pragma once

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "core/conversions.h"
#include "iebutton.h"
#include "media/picture.h"

// A new button (as a container places it) on a shown window, with helpers to give it a
// picture of known pixels and to read what it shows.
class ButtonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 200);
        button = new IeButton(m_window.get());
        button->InitProperties();
        button->move(50, 50);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // The window gave it the focus on activation; tests give it when they need it.
        button->clearFocus();
    }

    // A picture whose pixels are `colors`, left to right, on `rows` rows.
    static std::unique_ptr<ctl::Picture> pictureOf(const QList<QRgb> &colors, int rows = 1)
    {
        QImage image(int(colors.size()), rows, QImage::Format_ARGB32);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < colors.size(); ++x)
                image.setPixel(x, y, colors[x]);
        return std::unique_ptr<ctl::Picture>(ctl::Picture::fromImage(image));
    }
    static std::unique_ptr<ctl::Picture> pictureSized(int w, int h, QRgb color = qRgb(0, 128, 255))
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        return std::unique_ptr<ctl::Picture>(ctl::Picture::fromImage(image));
    }
    void give(const ctl::Picture &picture)
    {
        button->setPicture(QVariant::fromValue<QObject *>(const_cast<ctl::Picture *>(&picture)));
    }

    QImage shown() const { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static QRgb system(quint32 ole) { return ctl::colorFromOle(ole).rgb(); }

    IeButton *button = nullptr;

private:
    std::unique_ptr<QWidget> m_window;
};
