/*
 * Tests the control's string and file checksums through an injected library source that hands over
 * zlib's functions or throws. The tests cover known check values, a start value carried across
 * calls, and empty or unreadable input that returns without asking for the library. They also
 * check that a library that cannot be had raises an AutomationError.
 */
#include "crc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/automationerror.h"
#include "zlibfunctions.h"

namespace {

// zlib's functions stand in as the support functions, so these tests never install or load the
// library file.
const SupportFunctions kZlib{&zlibCrc32, &zlibAdler32};

// A library source that counts how often it was asked.
struct CountingSource {
    int asked = 0;
    // The returned lambda captures this, so the CountingSource must outlive every call through it;
    // each call adds one to asked.
    CRC::LibrarySource source()
    {
        return [this]() -> const SupportFunctions & {
            ++asked;
            return kZlib;
        };
    }
};

CRC::LibrarySource failingSource()
{
    // The lambda has no return: every call leaves through ctl::raiseError, which the tests below
    // expect to throw an AutomationError.
    return []() -> const SupportFunctions & { ctl::raiseError(70, QStringLiteral("no library")); };
}

} // namespace

TEST(CrcStrings, KnownValuesAndAnsiBytes)
{
    struct Case {
        QString text;
        QByteArray ansi;
    };
    // Each text is paired with the bytes the string methods are expected to checksum: a character
    // outside the code page becomes '?', and an embedded NUL is kept as a byte (length 2) instead
    // of ending the text.
    const Case cases[] = {
        {QStringLiteral("123456789"), "123456789"},
        {QStringLiteral("é"), "\xE9"},
        {QStringLiteral("€ ‰ Œ"), "\x80 \x89 \x8C"},
        {QStringLiteral("Ωx"), "?x"}, // not in the code page
        {QString(QChar(0)) + QStringLiteral("a"), QByteArray("\0a", 2)},
    };
    CountingSource library;
    for (const Case &c : cases) {
        EXPECT_EQ(CRC::CRC32FromString(c.text, 0, library.source()), crc32Of(c.ansi))
            << c.text.toStdString();
        EXPECT_EQ(CRC::Adler32FromString(c.text, 1, library.source()), adler32Of(c.ansi))
            << c.text.toStdString();
    }
    // 0xCBF43926 and 0x091E01DE are the standard CRC-32 and Adler-32 check values of "123456789",
    // from start values 0 and 1.
    EXPECT_EQ(CRC::CRC32FromString(QStringLiteral("123456789"), 0, library.source()), 0xCBF43926u);
    EXPECT_EQ(CRC::Adler32FromString(QStringLiteral("123456789"), 1, library.source()),
              0x091E01DEu);
}

TEST(CrcStrings, StartValueCarriesOn)
{
    CountingSource library;
    // The checksum of "1234" used as the start for "56789" gives the same value as "123456789" in
    // one call.
    const quint32 first = CRC::CRC32FromString(QStringLiteral("1234"), 0, library.source());
    EXPECT_EQ(CRC::CRC32FromString(QStringLiteral("56789"), first, library.source()), 0xCBF43926u);
}

TEST(CrcStrings, EmptyTextGivesTheStartValueWithoutTheLibrary)
{
    // Empty text returns the start value unchanged; failingSource would throw if the library were
    // asked for.
    EXPECT_EQ(CRC::CRC32FromString(QString(), 0, failingSource()), 0u);
    EXPECT_EQ(CRC::Adler32FromString(QString(), 1, failingSource()), 1u);
}

TEST(CrcStrings, LibraryFailureRaises)
{
    EXPECT_THROW(CRC::CRC32FromString(QStringLiteral("a"), 0, failingSource()),
                 ctl::AutomationError);
    EXPECT_THROW(CRC::Adler32FromString(QStringLiteral("a"), 1, failingSource()),
                 ctl::AutomationError);
}

TEST(CrcFiles, FileFailuresGiveZeroAndALibraryFailureRaises)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString data = dir.filePath(QStringLiteral("data"));
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("123456789");
    }
    struct Case {
        const char *what;
        QString path;
    };
    // None of these paths has bytes to checksum, so each method returns 0 and the counter must
    // stay at 0.
    const Case cases[] = {
        {"empty path", QString()},
        {"missing file", dir.filePath(QStringLiteral("missing"))},
        {"folder", dir.path()},
        {"empty file", empty},
        {"device", QStringLiteral("/dev/null")},
    };
    for (const Case &c : cases) {
        CountingSource library;
        EXPECT_EQ(CRC::CRC32FromFile(c.path, 0, library.source()), 0u) << c.what;
        EXPECT_EQ(CRC::Adler32FromFile(c.path, 1, library.source()), 0u) << c.what;
        EXPECT_EQ(library.asked, 0) << c.what << ": nothing to checksum needs no library";
    }
    // A library that cannot be loaded raises: "0" would pass for the file's checksum. The next
    // checksum works as ever.
    EXPECT_THROW(CRC::CRC32FromFile(data, 0, failingSource()), ctl::AutomationError);
    EXPECT_THROW(CRC::Adler32FromFile(data, 1, failingSource()), ctl::AutomationError);
    CountingSource library;
    EXPECT_EQ(CRC::CRC32FromFile(data, 0, library.source()), 0xCBF43926u);
    EXPECT_EQ(CRC::Adler32FromFile(data, 1, library.source()), 0x091E01DEu);
}
