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

// Another program writing the store all the time: a shell of its own running `loop` with $1 the
// store's file and $2 and $3 the given texts, until it is told to stop.
class StoreWriter {
public:
    StoreWriter(const QString &folder, const QString &loop, const QStringList &texts)
        : m_stop(QDir(folder).filePath(QStringLiteral("stop")))
    {
        m_shell.start(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"),
                                  QStringLiteral("while [ ! -e \"$0\" ]; do ") + loop +
                                      QStringLiteral("; [ -e \"$0.going\" ] || : > "
                                                     "\"$0.going\"; done"),
                                  m_stop, ctl::Settings::storeFile()} +
                          texts);
    }
    // True once the shell has gone round its loop: the store is being written from then on.
    bool started()
    {
        if (!m_shell.waitForStarted())
            return false;
        while (!QFile::exists(m_stop + QStringLiteral(".going")))
            if (m_shell.waitForFinished(20))
                return false;
        return true;
    }
    // Stops it and waits for its end, so that nothing it started still writes.
    ~StoreWriter()
    {
        writeBytes(m_stop, {});
        if (!m_shell.waitForFinished()) {
            m_shell.kill();
            m_shell.waitForFinished();
        }
    }

private:
    QString m_stop;
    QProcess m_shell;
};

// A store that cannot be read as it stands is refused with error 75 and the reason, never set
// aside as damaged.
void expectRefusedNotSetAside(const ctl::AutomationError &error, const char *row)
{
    EXPECT_EQ(error.number(), 75) << row;
    EXPECT_TRUE(error.description().startsWith(ctl::Settings::storeFile() + QStringLiteral(" : ")))
        << row << ": " << error.description().toStdString();
    EXPECT_FALSE(error.description().contains(QStringLiteral("endommagé")))
        << row << ": " << error.description().toStdString();
}

QStringList setAside()
{
    const QFileInfo store(ctl::Settings::storeFile());
    return QDir(store.path()).entryList({store.fileName() + QStringLiteral(".corrupt-*")});
}

} // namespace

TEST(ParagraphStyles, ASlotReadWhileAnotherProcessRewritesTheStore)
{
    const struct {
        const char *name;
        const char *loop;
        int reads;
    } rows[] = {
        {"replaced whole",
         "cp \"$2\" \"$1.new\" && mv -f \"$1.new\" \"$1\"; cp \"$3\" \"$1.new\" && mv -f "
         "\"$1.new\" "
         "\"$1\"",
         1500},
        {"rewritten in place", "cat \"$2\" > \"$1\"; cat \"$3\" > \"$1\"", 400},
    };
    for (const auto &row : rows) {
        QTemporaryDir home;
        qputenv("CONTROLRT_HOME", home.path().toUtf8());
        const QString a = home.filePath(QStringLiteral("a.json"));
        const QString b = home.filePath(QStringLiteral("b.json"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ctl::Settings::storeFile()).path()));
        ASSERT_TRUE(writeBytes(a, storeWith(600)) && writeBytes(b, storeWith(1200)) &&
                    writeBytes(ctl::Settings::storeFile(), storeWith(600)));
        std::set<std::pair<int, int>> indents;
        int refused = 0;
        {
            StoreWriter writer(home.path(), QString::fromLatin1(row.loop), {a, b});
            ASSERT_TRUE(writer.started()) << row.name;
            for (int i = 0; i < row.reads; ++i) {
                StyleParagraphe style;
                try {
                    LireStyleReg(QStringLiteral("Herbier"), QStringLiteral("Para 1"), style);
                    indents.insert({style.LeftIndent, style.RightIndent});
                } catch (const ctl::AutomationError &error) {
                    ++refused;
                    expectRefusedNotSetAside(error, row.name);
                }
            }
        }
        // Each read gave one store's slot whole: never one indent of each, never the defaults.
        for (const auto &[left, right] : indents)
            EXPECT_TRUE((left == 600 && right == 600) || (left == 1200 && right == 1200))
                << row.name << ": " << left << "/" << right;
        EXPECT_LT(refused, row.reads) << row.name;
        EXPECT_EQ(setAside(), QStringList()) << row.name;
        qunsetenv("CONTROLRT_HOME");
    }
}

// A store that never parses while another program keeps rewriting it is refused with the reason
// and left where it is: it is set aside as damaged only once it stays the same.
TEST(ParagraphStyles, AStoreDamagedWhileBeingRewrittenIsRefusedNotSetAside)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ctl::Settings::storeFile()).path()));
    ASSERT_TRUE(writeBytes(ctl::Settings::storeFile(), "{\"Herbier\": "));
    const StyleParagraphe before{1, 2, 3, 4, 5, 6, 7, 8, QStringLiteral("n"), QStringLiteral("9")};
    StyleParagraphe style = before;
    {
        StoreWriter writer(home.path(),
                           QStringLiteral("printf '%s' \"$2\" > \"$1\"; "
                                          "printf '%s' \"$3\" > \"$1\""),
                           {QStringLiteral("{\"Herbier\": 1"), QStringLiteral("{\"Herbier\": 22")});
        ASSERT_TRUE(writer.started());
        try {
            LireStyleReg(QStringLiteral("Herbier"), QStringLiteral("Para 1"), style);
            ADD_FAILURE() << "no error raised";
        } catch (const ctl::AutomationError &error) {
            expectRefusedNotSetAside(error, "damaged");
        }
    }
    EXPECT_EQ(style, before);
    EXPECT_EQ(setAside(), QStringList());
    qunsetenv("CONTROLRT_HOME");
}
