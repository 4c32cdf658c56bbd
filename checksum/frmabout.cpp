/*
 * Builds the about dialog by hand, placing each child in twips on a fixed 5205 by 3975 twip form.
 * Two underlined labels become links through the dialog's event filter. The link labels are
 * enabled only when their address is non-empty, and the filter opens an address only for an
 * enabled label. shown gives the box's title and button text, so unattended mode can record the
 * box instead of showing it.
 */
#include "frmabout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "core/conversions.h"
#include "forms/twipsplacement.h"
#include "makerlinks.h"
#include "pictures.h"
#include "system/opener.h"

namespace {

// Places a child the way the form lays it out, in twips.
template <class W> W *placed(W *widget, int left, int top, int width, int height)
{
    ctl::placeInTwips(widget, left, top, width, height);
    return widget;
}

QLabel *linkLabel(QWidget *parent, const QString &text, bool enabled)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    // Navy text while active or inactive and grey when disabled, so a missing address shows as a
    // greyed link.
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x70, 0x70));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(enabled);
    // The pointing hand appears only over a live link.
    if (enabled)
        label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

frmabout::frmabout(MakerLinks links, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_links(std::move(links))
{
    setObjectName(QStringLiteral("frmabout"));
    setWindowTitle(QStringLiteral("Beta version"));
    setFixedSize(ctl::pixelsFromTwipsX(5205), ctl::pixelsFromTwipsY(3975));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(palette);
    setAutoFillBackground(true);

    // Image2 covers the whole form as its background. Its pixmap is drawn at the label's size, so
    // placed must have set that size first.
    Image2 = placed(new QLabel(this), 0, 0, 5205, 3975);
    Image2->setFrameShape(QFrame::Box);
    Image2->setScaledContents(true);
    Image2->setPixmap(Pictures::background(Image2->size()));

    // A left edge of 5205 - 480 - 120 = 4605 keeps the 480-twip emblem 120 twips from the right,
    // matching its 120-twip top margin.
    Image1 = placed(new QLabel(this), 5205 - 480 - 120, 120, 480, 480);
    Image1->setPixmap(Pictures::emblem(Image1->size()));

    Title = placed(
        new QLabel(QStringLiteral("Kalto JxCRC32 %1").arg(QLatin1String(KALTO_VERSION)), this), 240,
        120, 4200, 600);
    QFont titleFont = Title->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    Title->setFont(titleFont);
    QPalette red = Title->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Title->setPalette(red);

    Label6 = placed(new QLabel(QStringLiteral("Fast checks of strings and files by CRC-32 or "
                                              "Adler-32: files are checked at over 2 GB per "
                                              "second, in chunks of 8 KB."),
                               this),
                    240, 840, 4725, 1140);
    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setWordWrap(true);

    Label3 = placed(linkLabel(this, QStringLiteral("Click here to connect to our Homepage"),
                              !m_links.homepage.isEmpty()),
                    240, 2160, 4725, 300);
    Label2 = placed(linkLabel(this, QStringLiteral("Click here to send a email to us"),
                              !m_links.mail.isEmpty()),
                    240, 2520, 4725, 300);
    // The filter catches the clicks, since a plain QLabel emits no click signal.
    Label3->installEventFilter(this);
    Label2->installEventFilter(this);

    Command1 = placed(new QPushButton(QStringLiteral("Exit"), this), 1920, 3120, 1365, 420);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // Centres the box on the primary screen's available area; with no screen, the box stays where
    // Qt puts it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ctl::Shown frmabout::shown() const
{
    // Buttons are listed by their text, and the last member is left empty.
    return {QStringLiteral("about"), windowTitle(), Title->text(), {Command1->text()}, {}};
}

bool frmabout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Only a left-button release on an enabled label opens its link; the mail address gets its
        // mailto: scheme here.
        if (watched == Label3 && Label3->isEnabled())
            ctl::Opener::openWebLink(m_links.homepage);
        else if (watched == Label2 && Label2->isEnabled())
            ctl::Opener::openMailLink(QStringLiteral("mailto:") + m_links.mail);
    }
    // The event is never consumed, so the labels still receive it.
    return QDialog::eventFilter(watched, event);
}
