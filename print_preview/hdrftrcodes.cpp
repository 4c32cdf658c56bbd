#include "hdrftrcodes.h"

#include <QList>
#include <QLocale>

namespace hdrftrcodes {

namespace {

// The line as pieces: the line's own text, and the values put in it, which are not searched.
struct Piece {
    QString text;
    bool own;
};

// Replaces the first occurrence of `code` in the own pieces by `value`.
void replaceFirst(QList<Piece> &pieces, QLatin1StringView code, const QString &value)
{
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].own)
            continue;
        const qsizetype at = pieces[i].text.indexOf(code, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const QString before = pieces[i].text.left(at);
        const QString after = pieces[i].text.mid(at + code.size());
        if (value.isEmpty()) {
            pieces[i].text = before + after; // still one piece of the line's own text
            return;
        }
        pieces[i].text = before;
        pieces.insert(i + 1, {value, false});
        pieces.insert(i + 2, {after, true});
        return;
    }
}

} // namespace

QString pageNumberText(std::int32_t page)
{
    return page < 0 ? QString::number(page) : QLatin1Char(' ') + QString::number(page);
}

QString expand(const QString &text, std::int32_t page, const QString &fileName,
               const QDateTime &now)
{
    QList<Piece> pieces{{text, true}};
    replaceFirst(pieces, QLatin1StringView("&p"), pageNumberText(page));
    replaceFirst(pieces, QLatin1StringView("&f"), fileName);
    replaceFirst(pieces, QLatin1StringView("&d"),
                 QLocale::system().toString(now.date(), QStringLiteral("dddd, MMMM dd, yyyy")));
    replaceFirst(pieces, QLatin1StringView("&t"), now.time().toString(QStringLiteral("h:mm AP")));
    for (const char *code : {"&r", "&c", "&l"})
        replaceFirst(pieces, QLatin1StringView(code), QString());
    QString line;
    for (const Piece &piece : pieces)
        line += piece.text;
    return line;
}

} // namespace hdrftrcodes
