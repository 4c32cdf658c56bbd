// The codes of header and footer lines.
#include <QLocale>
#include <gtest/gtest.h>

#include "hdrftrcodes.h"

namespace {

// Monday 14 December 2026, 15:07.
const QDateTime now(QDate(2026, 12, 14), QTime(15, 7));

QString longDate()
{
    // Built from the system locale's names for day 1 (Monday) and month 12, with the rest literal,
    // so the expectation follows the locale's names but keeps this order.
    const QLocale l = QLocale::system();
    return l.dayName(1) + QStringLiteral(", ") + l.monthName(12) + QStringLiteral(" 14, 2026");
}

TEST(HdrFtrCodes, PageNumbersKeepTheBlankOfTheSign)
{
    // Non-negative numbers keep a leading blank where the sign would be; negative ones show the
    // minus sign instead.
    EXPECT_EQ(hdrftrcodes::pageNumberText(3), QStringLiteral(" 3"));
    EXPECT_EQ(hdrftrcodes::pageNumberText(0), QStringLiteral(" 0"));
    EXPECT_EQ(hdrftrcodes::pageNumberText(-2), QStringLiteral("-2"));
}

TEST(HdrFtrCodes, FirstOccurrenceOfEachCodeInOrderCaseIgnored)
{
    struct Case {
        QString text;
        std::int32_t page;
        QString file;
        QString expected;
    };
    // Cases show that each code is replaced only at its first occurrence and case is ignored. &l,
    // &c and &r are removed, and substituted values are not scanned again. In "&&p" the first
    // ampersand stays and &p becomes " 4".
    const Case cases[] = {
        {QStringLiteral("Page &p"), 1, {}, QStringLiteral("Page  1")},
        {QStringLiteral("&p / &p"), 1, {}, QStringLiteral(" 1 / &p")},
        {QStringLiteral("&P - &F"), 12, QStringLiteral("lettre.rtf"),
         QStringLiteral(" 12 - lettre.rtf")},
        {QStringLiteral("&D"), 1, {}, longDate()},
        {QStringLiteral("à &t"), 1, {}, QStringLiteral("à 3:07 PM")},
        {QStringLiteral("&T"), 1, {}, QStringLiteral("3:07 PM")},
        {QStringLiteral("&rRésumé"), 1, {}, QStringLiteral("Résumé")},
        {QStringLiteral("&L&Cmilieu&R"), 1, {}, QStringLiteral("milieu")},
        {QStringLiteral("&c&c"), 1, {}, QStringLiteral("&c")},
        // Codes in the values put in are not codes: the file name stays as it is.
        {QStringLiteral("&f"), 1, QStringLiteral("R&D.rtf"), QStringLiteral("R&D.rtf")},
        {QStringLiteral("&f &d"), 1, QStringLiteral("R&D&p.rtf"),
         QStringLiteral("R&D&p.rtf ") + longDate()},
        {QStringLiteral("&&p"), 4, {}, QStringLiteral("& 4")},
        {QStringLiteral("sans code & rien"), 1, {}, QStringLiteral("sans code & rien")},
        {QString(), 1, {}, QString()},
    };
    for (const Case &c : cases) {
        // Each failure is labelled with its input text.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(hdrftrcodes::expand(c.text, c.page, c.file, now), c.expected);
    }
}

TEST(HdrFtrCodes, TheTimeIsOnTheTwelveHourClock)
{
    // Midnight reads as 12 AM and noon as 12 PM, not 0.
    EXPECT_EQ(
        hdrftrcodes::expand(QStringLiteral("&t"), 1, {}, QDateTime(QDate(2026, 1, 2), QTime(0, 5))),
        QStringLiteral("12:05 AM"));
    EXPECT_EQ(hdrftrcodes::expand(QStringLiteral("&t"), 1, {},
                                  QDateTime(QDate(2026, 1, 2), QTime(12, 30))),
              QStringLiteral("12:30 PM"));
}

} // namespace
