// The style store while another process rewrites it: a slot is read from one state of the store,
// and a store caught half rewritten is neither taken for the defaults nor set aside as damaged.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <utility>

#include "core/automationerror.h"
#include "paragraphstyle.h"
#include "system/settings.h"

namespace {

// A store whose slot "Para 1" has both indents at `indent`, every other key at its default.
QByteArray storeWith(int indent)
{
    const QByteArray n = QByteArray::number(indent);
    return "{\"Herbier\": {\"PenntSty1\": {\"Alignment\": \"0\", \"HangingIndent\": \"-135\", "
           "\"SpaceAfter\": \"0\", \"SpaceBefore\": \"30\", \"RightIndent\": \"" +
           n + "\", \"LeftIndent\": \"" + n +
           "\", \"LineSpacing\": \"20\", \"RightMargin\": \"0\", \"FontName\": \"Arial\", "
           "\"FontSize\": \"11\"}}}\n";
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(ParagraphStyles, ASlotReadWhileAnotherProcessRewritesTheStore)
{
    // $1 and $2 are the two stores, $3 the store's file. The writer is a shell of its own.
    const struct {
        const char *name;
        const char *script;
        int reads;
    } rows[] = {
        {"replaced whole",
         "while :; do cp \"$1\" \"$3.new\" && mv -f \"$3.new\" \"$3\"; "
         "cp \"$2\" \"$3.new\" && mv -f \"$3.new\" \"$3\"; done",
         1500},
        {"rewritten in place", "while :; do cat \"$1\" > \"$3\"; cat \"$2\" > \"$3\"; done", 400},
    };
    for (const auto &row : rows) {
        QTemporaryDir home;
        qputenv("CONTROLRT_HOME", home.path().toUtf8());
        const QString store = ctl::Settings::storeFile();
        const QString a = home.filePath(QStringLiteral("a.json"));
        const QString b = home.filePath(QStringLiteral("b.json"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
        ASSERT_TRUE(writeBytes(a, storeWith(600)) && writeBytes(b, storeWith(1200)) &&
                    writeBytes(store, storeWith(600)));

        QProcess writer;
        writer.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), QString::fromLatin1(row.script), QStringLiteral("sh"),
                      a, b, store});
        ASSERT_TRUE(writer.waitForStarted()) << row.name;
        std::set<std::pair<int, int>> indents;
        int refused = 0;
        for (int i = 0; i < row.reads; ++i) {
            StyleParagraphe style;
            try {
                LireStyleReg(QStringLiteral("Herbier"), QStringLiteral("Para 1"), style);
                indents.insert({style.LeftIndent, style.RightIndent});
            } catch (const ctl::AutomationError &error) {
                // A store that keeps changing while it is read is refused, with the reason.
                ++refused;
                EXPECT_EQ(error.number(), 75) << row.name;
                EXPECT_TRUE(error.description().contains(QStringLiteral("un autre programme")))
                    << row.name << ": " << error.description().toStdString();
            }
        }
        writer.kill();
        writer.waitForFinished();

        // Each read gave one store's slot whole: never one indent of each, never the defaults.
        for (const auto &[left, right] : indents)
            EXPECT_TRUE((left == 600 && right == 600) || (left == 1200 && right == 1200))
                << row.name << ": " << left << "/" << right;
        EXPECT_LT(refused, row.reads) << row.name;
        EXPECT_EQ(QDir(QFileInfo(store).path())
                      .entryList({QFileInfo(store).fileName() + QStringLiteral(".corrupt-*")}),
                  QStringList())
            << row.name << ": nothing set aside";
        qunsetenv("CONTROLRT_HOME");
    }
}

// A store that never parses while another program keeps rewriting it is refused with the reason
// and left where it is: it is set aside as damaged only once it stays the same.
TEST(ParagraphStyles, AStoreDamagedWhileBeingRewrittenIsRefusedNotSetAside)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    const QString store = ctl::Settings::storeFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
    ASSERT_TRUE(writeBytes(store, "{\"Herbier\": "));
    QProcess writer;
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("while :; do printf '{\"Herbier\": 1' > \"$1\"; "
                                 "printf '{\"Herbier\": 22' > \"$1\"; done"),
                  QStringLiteral("sh"), store});
    ASSERT_TRUE(writer.waitForStarted());
    const StyleParagraphe before{1, 2, 3, 4, 5, 6, 7, 8, QStringLiteral("n"), QStringLiteral("9")};
    StyleParagraphe style = before;
    try {
        LireStyleReg(QStringLiteral("Herbier"), QStringLiteral("Para 1"), style);
        ADD_FAILURE() << "no error raised";
    } catch (const ctl::AutomationError &error) {
        EXPECT_EQ(error.number(), 75);
        EXPECT_TRUE(error.description().contains(QStringLiteral("un autre programme l'écrit")))
            << error.description().toStdString();
    }
    writer.kill();
    writer.waitForFinished();
    EXPECT_EQ(style, before);
    EXPECT_EQ(QDir(QFileInfo(store).path())
                  .entryList({QFileInfo(store).fileName() + QStringLiteral(".corrupt-*")}),
              QStringList());
    qunsetenv("CONTROLRT_HOME");
}
