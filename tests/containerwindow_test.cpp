// The host's container window keeps its property grid up to date with the selected control.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "automation/dispatch.h"
#include "automation/registry.h"
#include "containerwindow.h"
#include "forms/modal.h"
#include "forms/unattended.h"
#include "scripthost.h"

namespace {

// The value the grid shows for a property, or "(none)" when it has no row for it.
QString shown(const ContainerWindow &window, const QString &property)
{
    const auto *grid = window.findChild<QTableWidget *>();
    for (int row = 0; grid && row < grid->rowCount(); ++row)
        if (grid->item(row, 0)->text() == property)
            return grid->item(row, 1)->text();
    return QStringLiteral("(none)");
}

} // namespace

TEST(ContainerWindow, PropertyGridFollowsTheSelectedControlsReports)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    ctl::ClassRegistry::registerLibrary(QStringLiteral(TESTLIB_PATH));
    {
        ContainerWindow window;
        QObject *probe = window.place(QStringLiteral("Testlib.Probe"));
        ASSERT_NE(probe, nullptr);
        ASSERT_EQ(shown(window, QStringLiteral("Count")), QStringLiteral("0"));
        ASSERT_EQ(shown(window, QStringLiteral("EstCorrigé")), QStringLiteral("False"));

        // A property the control reports as changed.
        ctl::Dispatch::let(probe, QStringLiteral("Count"), 7);
        ctl::pump(0);
        EXPECT_EQ(shown(window, QStringLiteral("Count")), QStringLiteral("7"));

        // A property the control does not report, changed by a script: the control's next event
        // brings the grid up to date.
        ctl::Dispatch::let(probe, QStringLiteral("EstCorrigé"), true);
        ctl::Dispatch::call(probe, QStringLiteral("Type"), {QStringLiteral("a")});
        ctl::pump(0);
        EXPECT_EQ(shown(window, QStringLiteral("EstCorrigé")), QStringLiteral("True"));

        // The same through a script the window follows: no event needed.
        ScriptHost script;
        window.followScript(&script);
        script.engine().globalObject().setProperty(QStringLiteral("probe"), script.wrap(probe));
        ASSERT_EQ(script.runSource(QStringLiteral("probe.EstCorrigé = false;"),
                                   QStringLiteral("follow.js")),
                  0);
        ctl::pump(0);
        EXPECT_EQ(shown(window, QStringLiteral("EstCorrigé")), QStringLiteral("False"));
    }
    qunsetenv("CONTROLRT_HOME");
}

// The shown top-level window of that object name, or null.
QWidget *shownWindow(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

// The grid reads no property whose reading acts: the note launcher's `pStrOrchm`, read, closes
// the note's window (and asks whether to save what was typed). The window the call box opened
// stays open, chosen in the list of placed controls or called again.
TEST(ContainerWindow, ThePropertyGridReadsNoPropertyWhoseReadingActs)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    ctl::ClassRegistry::registerLibrary(QStringLiteral(TESTLIB_PATH));
    ctl::ClassRegistry::registerLibrary(QStringLiteral(QUORVIN_PATH));
    ctl::Unattended::clearShown();
    {
        ContainerWindow window;
        QObject *probe = window.place(QStringLiteral("Testlib.Probe"));
        QObject *note = window.place(QStringLiteral("Quorvin.BxRtfTxt"));
        ASSERT_NE(probe, nullptr);
        ASSERT_NE(note, nullptr);
        const QString text = QStringLiteral("{\\rtf1\\ansi une note\\par }");
        ctl::Dispatch::let(note, QStringLiteral("pCouleurFen"), QStringLiteral("16777215"));
        ctl::Dispatch::let(note, QStringLiteral("pStrOrchm"), text);

        // From the call box, as a person types it.
        auto *call = window.findChild<QLineEdit *>(QStringLiteral("txtAppel"));
        ASSERT_NE(call, nullptr);
        call->setText(QStringLiteral("ShowPennot()"));
        emit call->returnPressed();
        ctl::pump(0);
        ASSERT_NE(shownWindow(QStringLiteral("Fo_Rtf")), nullptr) << "after the call";
        EXPECT_EQ(shown(window, QStringLiteral("pStrOrchm")), QString()) << "read by the grid";

        // Another control chosen in the list, then the launcher again.
        auto *list = window.findChild<QListWidget *>(QStringLiteral("lstControles"));
        ASSERT_NE(list, nullptr);
        for (QObject *chosen : {probe, note}) {
            const auto items = list->findItems(chosen->objectName(), Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            list->setCurrentItem(items.first());
            ctl::pump(0);
            EXPECT_NE(shownWindow(QStringLiteral("Fo_Rtf")), nullptr)
                << "after choosing " << chosen->objectName().toStdString();
        }
        EXPECT_EQ(shown(window, QStringLiteral("pStrOrchm")), QString());
        EXPECT_TRUE(ctl::Unattended::shown().isEmpty()) << "nothing asked";

        // Read by the host on purpose, it acts as it should: the window closes.
        EXPECT_FALSE(ctl::Dispatch::get(note, QStringLiteral("pStrOrchm")).toString().isEmpty());
        EXPECT_EQ(shownWindow(QStringLiteral("Fo_Rtf")), nullptr);
    }
    qunsetenv("CONTROLRT_HOME");
}

TEST(ContainerWindow, ADamagedClassStoreIsToldInAnErrorBox)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    // A folder where the store should be: it cannot be read.
    ASSERT_TRUE(QDir().mkpath(ctl::ClassRegistry::registryFile()));
    ctl::Unattended::clearShown();
    {
        ContainerWindow window;
        const QList<ctl::Shown> shown = ctl::Unattended::shown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, QStringLiteral("msgbox"));
        EXPECT_EQ(shown[0].title, QStringLiteral("Erreur"));
        EXPECT_TRUE(shown[0].prompt.startsWith(QStringLiteral("Erreur 75 : ")));
        EXPECT_TRUE(shown[0].prompt.contains(ctl::ClassRegistry::registryFile()))
            << shown[0].prompt.toStdString();
    }
    qunsetenv("CONTROLRT_HOME");
}

// The window opens wholly within the screen's available area, frame included, at its top
// left: its own size where that fits, else the area's.
TEST(ContainerWindow, OpensWithinTheScreensAvailableArea)
{
    const QSize own(1280, 860);
    const QMargins openbox(1, 24, 1, 1);
    const struct {
        const char *name;
        QRect area;
        QMargins frame;
        QRect opened;
    } cases[] = {
        {"laptop, no window manager", {0, 0, 1366, 768}, {}, {0, 0, 1280, 768}},
        {"laptop, a panel on top, framed", {0, 27, 1366, 741}, openbox, {0, 27, 1282, 741}},
        {"laptop, a panel on the left", {64, 0, 1302, 768}, openbox, {64, 0, 1282, 768}},
        {"full HD, framed: its own size", {0, 0, 1920, 1080}, openbox, {0, 0, 1282, 885}},
        {"second screen, smaller", {1920, 0, 1024, 600}, {}, {1920, 0, 1024, 600}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContainerWindow::openingGeometry(c.area, own, c.frame), c.opened) << c.name;

    // Shown on the screen there is (the offscreen platform's, smaller than the window).
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    {
        ContainerWindow window;
        window.showOnScreen();
        const QRect area = window.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window.frameGeometry()))
            << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in "
            << area.width() << "x" << area.height();
    }
    qunsetenv("CONTROLRT_HOME");
}
