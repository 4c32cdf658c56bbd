#include "msgboxlayout.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace msgboxlayout {

namespace {

// Sums of sizes that leave the 32-bit range fail their step, which then changes nothing.
std::optional<qint32> checked(qint64 value)
{
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

// Half a difference, truncated toward zero as the window's own arithmetic does.
qint32 half(qint64 value)
{
    return qint32(value / 2);
}

QStringView withoutCr(QStringView s)
{
    return s.endsWith(QLatin1Char('\r')) ? s.chopped(1) : s;
}

} // namespace

QString breakPrompt(const QString &prompt, qint32 maxWidth, const Measure &measure)
{
    // Each word is measured once: its first and last line (a line break inside a word ends
    // the line there) and the widest of the lines between.
    struct Word {
        QStringView text;
        qint64 first = 0;
        qint64 last = 0;
        qint64 middle = 0;
        bool multiLine = false;
    };
    const qint64 space = measure(u" ");
    QList<Word> words;
    qint64 widest = 0;
    qint64 current = 0;
    for (QStringView text : QStringView(prompt).split(QLatin1Char(' '))) {
        Word w{text};
        const QList<QStringView> parts = text.split(QLatin1Char('\n'));
        w.first = measure(withoutCr(parts.first()));
        w.multiLine = parts.size() > 1;
        if (w.multiLine) {
            w.last = measure(withoutCr(parts.last()));
            for (qsizetype i = 1; i + 1 < parts.size(); ++i)
                w.middle = std::max<qint64>(w.middle, measure(withoutCr(parts[i])));
        }
        current += (words.isEmpty() ? 0 : space) + w.first;
        if (w.multiLine) {
            widest = std::max({widest, current, w.middle});
            current = w.last;
        }
        words << w;
    }
    if (std::max(widest, current) <= maxWidth)
        return prompt;

    QString text;         // the lines already broken
    QString line;         // the line being built, each word followed by a space
    qint64 lineWidth = 0; // its width
    bool lineHasWord = false;
    bool broken = false;
    for (const Word &w : words) {
        if (lineHasWord && lineWidth + w.first + space > maxWidth) {
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            text += line + QStringLiteral(" \r\n");
            if (!broken) {
                // The first break drops the prompt's leading spaces.
                qsizetype lead = 0;
                while (lead < text.size() && text[lead] == QLatin1Char(' '))
                    ++lead;
                text.remove(0, lead);
                broken = true;
            }
            line.clear();
            lineWidth = 0;
        }
        line += w.text;
        line += QLatin1Char(' ');
        lineWidth = (w.multiLine ? w.last : lineWidth + w.first) + space;
        lineHasWord = lineHasWord || !w.text.isEmpty();
    }
    return text + line;
}

Placement layout(const Look &look, const Measured &m)
{
    Placement p;
    qint32 outerW = m.frame.width();
    qint32 outerH = m.frame.height();
    auto clientW = [&] { return outerW - m.frame.width(); };
    auto clientH = [&] { return outerH - m.frame.height(); };

    // Content width: the title, then the prompt, then the icon beside it.
    qint32 W = look.formMinWidth;
    if (auto t = checked(qint64(m.titleWidth) + 900); t && *t > W)
        W = *t;
    if (auto t = checked(qint64(m.prompt.width()) + 2 * qint64(look.spHleft)); t && *t > W)
        W = *t;
    if (m.hasIcon) {
        p.icon = QRect(look.spHleft, 0, m.icon.width(), m.icon.height());
        if (auto t = checked(qint64(m.icon.width()) + W + 2 * qint64(look.spHicon_Label)))
            W = *t;
    }
    p.prompt.setSize(m.prompt);

    // The button row: each button in use, with a gap between two.
    qint64 row = -qint64(look.spHbuttons);
    for (size_t i = 0; i < m.inUse.size(); ++i)
        if (m.inUse[i]) {
            p.buttons[i].setSize(QSize(look.ButtonsWidth, look.ButtonsHeight));
            row += qint64(look.ButtonsWidth) + look.spHbuttons;
        }
    const qint32 R = checked(row).value_or(0);

    qint32 X = 0;
    if (R > W) {
        if (auto t = checked(qint64(m.frame.width()) + R + 2 * qint64(look.spHleftButtons)))
            outerW = *t;
        X = look.spHleftButtons;
    } else {
        if (auto t = checked(qint64(m.frame.width()) + W + look.spHleft + look.spHrightLabel))
            outerW = *t;
        X = half(qint64(clientW()) - R);
    }

    // The check box's strip may be wider than the content; it counts with the widths its box
    // and the details button have before this call sizes them.
    if (m.hasCheck) {
        if (auto t = checked(qint64(m.checkWidthBefore) + look.spHleftCheck + look.spHrightMore);
            t && *t > outerW) {
            outerW = *t;
            X = half(qint64(clientW()) - R);
        }
        if (auto t = checked(qint64(m.checkWidthBefore) + look.spHleftCheck + m.detailWidthBefore +
                             look.spHrightMore);
            m.hasDetails && t && *t > outerW) {
            outerW = *t;
            X = half(qint64(clientW()) - R);
        }
    }

    p.prompt.moveLeft(half(qint64(clientW()) - m.prompt.width()));

    // The prompt and the icon centred against each other, the buttons below.
    qint32 H = m.prompt.height();
    if (m.hasIcon && m.icon.height() > H) {
        H = m.icon.height();
        p.icon.moveTop(look.spVup);
        p.prompt.moveTop(half(qint64(H) - m.prompt.height()) + look.spVup);
    } else {
        p.prompt.moveTop(look.spVup);
        if (m.hasIcon)
            p.icon.moveTop(half(qint64(H) - m.icon.height()) + look.spVup);
    }
    const qint32 buttonTop = checked(qint64(H) + look.spVup + look.spVmiddle).value_or(0);
    for (size_t i = 0; i < m.inUse.size(); ++i)
        if (m.inUse[i]) {
            p.buttons[i].moveTopLeft(QPoint(X, buttonTop));
            X = checked(qint64(p.buttons[i].width()) + X + look.spHbuttons).value_or(X);
        }
    if (auto t = checked(qint64(look.ButtonsHeight) + look.spVup + H + look.spVmiddle +
                         look.spVdown + m.frame.height()))
        outerH = *t;

    if (m.hasDetails) {
        if (auto t = checked(qint64(look.cmdMoreHeight) + outerH + look.spVdownMore))
            outerH = *t;
        p.detailButton = QRect(clientW() - look.spHrightMore - look.cmdMoreWidth,
                               clientH() - look.spVdownMore - look.cmdMoreHeight, look.cmdMoreWidth,
                               look.cmdMoreHeight);
        p.detailBox = QRect(60, clientH() + 60, clientW() - 120, look.textMoreHeight);
        p.copyButton =
            QRect(clientW() - look.cmdSendWidth - 60, p.detailBox.top() + look.textMoreHeight + 60,
                  look.cmdSendWidth, look.cmdSendHeight);
    }
    if (m.hasCheck) {
        if (!m.hasDetails)
            if (auto t = checked(qint64(look.CheckHeight) + outerH + look.spVdownCheck))
                outerH = *t;
        p.check = QRect(look.spHleftCheck, clientH() - look.spVdownCheck - look.CheckHeight,
                        look.CheckWidth, look.CheckHeight);
    }
    p.outer = QSize(outerW, outerH);
    p.client = QSize(clientW(), clientH());
    return p;
}

qint32 detailsDelta(qint32 detailBoxHeight, qint32 copyButtonHeight)
{
    return checked(qint64(detailBoxHeight) + copyButtonHeight + 180).value_or(0);
}

} // namespace msgboxlayout
