#include "jxcrc.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "automation/propertybag.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "extratorderesfile.h"
#include "forms/unattended.h"
#include "frmabout.h"
#include "system/filelayer.h"
#include "system/folders.h"

namespace {

class JxCRCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctl::Unattended::clearShown();
        QFile::remove(helpFile());
    }
    void TearDown() override
    {
        ctl::FileLayer::setFaultHook({});
        QDir(helpFile()).removeRecursively();
        QFile::remove(helpFile());
    }
    static QString helpFile()
    {
        return ExtratorDeResFile::TempFolder() + QStringLiteral("jxcrc.hlp");
    }
    static QStringList prompts()
    {
        QStringList out;
        for (const ctl::Shown &s : ctl::Unattended::shown())
            out << s.kind + QStringLiteral(": ") + s.prompt;
        return out;
    }
};

} // namespace

TEST_F(JxCRCTest, TempFolderEndsWithASeparator)
{
    EXPECT_TRUE(ExtratorDeResFile::TempFolder().endsWith(QDir::separator()));
    EXPECT_FALSE(ExtratorDeResFile::TempFolder().endsWith(QStringLiteral("//")));
}

TEST_F(JxCRCTest, HelpFileThatCannotBeWrittenRaises)
{
    ctl::FileLayer::setFaultHook([](ctl::FileLayer::Operation op, const QString &) {
        return op == ctl::FileLayer::Operation::Write;
    });
    JxCRC control;
    for (auto show : {&JxCRC::Help, &JxCRC::SearchHelp}) {
        try {
            (control.*show)();
            ADD_FAILURE() << "no error raised";
        } catch (const ctl::AutomationError &e) {
            EXPECT_EQ(e.number(), 70);
            EXPECT_EQ(e.source(), QStringLiteral("Error"));
            EXPECT_EQ(e.description(), QStringLiteral("Unable to install and use the CRC32 OCX , "
                                                      "please , contact the developer"));
        }
    }
    EXPECT_TRUE(ctl::Unattended::shown().isEmpty());
}

TEST_F(JxCRCTest, HelpFileThatCannotBeOpenedIsReported)
{
    ASSERT_TRUE(QDir().mkpath(helpFile())); // something that is no file stands in its place
    JxCRC control;
    control.Help();
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("msgbox: Path/File access error")});
}

TEST_F(JxCRCTest, HelpFileThatCannotBeDeletedIsReported)
{
    JxCRC control;
    control.Help();
    ctl::FileLayer::setFaultHook([](ctl::FileLayer::Operation op, const QString &) {
        return op == ctl::FileLayer::Operation::Remove;
    });
    control.DeleteHelpFile();
    EXPECT_TRUE(QFile::exists(helpFile()));
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts().last(), QStringLiteral("msgbox: 75 : Path/File access error"));
}

TEST_F(JxCRCTest, NewAndLoadedControlsInstallTheSupportLibrary)
{
    const QString folder = ctl::folderPath(ctl::Folder::System);
    const QString library = QDir(folder).filePath(QStringLiteral("~jxcrc32.so"));
    QFile::remove(library);
    JxCRC created;
    created.InitProperties();
    EXPECT_TRUE(QFile::exists(library));
    QFile::remove(library);
    JxCRC loaded;
    ctl::PropertyBag bag;
    loaded.ReadProperties(bag);
    EXPECT_TRUE(QFile::exists(library));
}

TEST_F(JxCRCTest, FaceKeepsItsSize)
{
    JxCRC control;
    const QSize face = control.size();
    EXPECT_NEAR(ctl::twipsFromPixelsX(face.width()), 530, 15);
    EXPECT_NEAR(ctl::twipsFromPixelsY(face.height()), 530, 15);
    control.resize(400, 20);
    control.setGeometry(5, 5, 1, 1);
    EXPECT_EQ(control.size(), face);
}

TEST(FrmAbout, LinksOpenThroughTheOpenerOrAreDisabled)
{
    struct Case {
        MakerLinks links;
        QStringList opened;
    };
    const Case cases[] = {
        {{QStringLiteral("https://example.org/kalto"), QStringLiteral("maker@example.org")},
         {QStringLiteral("web https://example.org/kalto"),
          QStringLiteral("mail mailto:maker@example.org")}},
        {{QString(), QStringLiteral("maker@example.org")},
         {QStringLiteral("mail mailto:maker@example.org")}},
        {{QStringLiteral("https://example.org/kalto"), QString()},
         {QStringLiteral("web https://example.org/kalto")}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        ctl::Unattended::clearShown();
        frmabout box(c.links);
        box.show();
        EXPECT_EQ(box.Label3->isEnabled(), !c.links.homepage.isEmpty());
        EXPECT_EQ(box.Label2->isEnabled(), !c.links.mail.isEmpty());
        QTest::mouseClick(box.Label3, Qt::LeftButton);
        QTest::mouseClick(box.Label2, Qt::LeftButton);
        QTest::mouseClick(box.Label6, Qt::LeftButton); // the other labels do nothing
        QTest::mouseClick(box.Title, Qt::LeftButton);
        QStringList opened;
        for (const ctl::Shown &s : ctl::Unattended::shown()) {
            EXPECT_EQ(s.kind, QStringLiteral("open"));
            opened << s.title + QLatin1Char(' ') + s.prompt;
        }
        EXPECT_EQ(opened, c.opened);
        QTest::mouseClick(box.Command1, Qt::LeftButton);
        EXPECT_FALSE(box.isVisible()) << "Exit closes the box";
    }
}

TEST(FrmAbout, FormAsLaidOut)
{
    frmabout box({});
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Beta version"));
    EXPECT_EQ(box.Label3->text(), QStringLiteral("Click here to connect to our Homepage"));
    EXPECT_EQ(box.Label2->text(), QStringLiteral("Click here to send a email to us"));
    EXPECT_EQ(box.Command1->text(), QStringLiteral("Exit"));
    EXPECT_NEAR(ctl::twipsFromPixelsX(box.width()), 5205, 15);
    EXPECT_NEAR(ctl::twipsFromPixelsY(box.height()), 3975, 15);
    EXPECT_NEAR(ctl::twipsFromPixelsX(box.Image1->width()), 480, 15);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinMaxButtonsHint);
}
