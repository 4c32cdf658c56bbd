/*
 * A property page that edits the size of the message box's result buttons and check box for the
 * first selected control. `SelectionChanged` loads four size properties into two hidden `Resizer`
 * grips, and sizes the two previews from the grips' values. After that, the preset options and the
 * grips' `SizeChange` signals resize the previews and mark the page changed. `ApplyChanges` writes
 * the grips' current values back, so the grips hold the page's state. Clicking a preview shows or
 * hides the grip laid over it.
 */
#include "apparence.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "automation/dispatch.h"
#include "core/conversions.h"
#include "forms/fontsubstitutes.h"
#include "forms/twipsplacement.h"
#include "iebutton.h"
#include "resizer.h"

namespace {

// A size as the designer sees it: pixels at 15 twips each, fraction dropped.
QString pixelText(int width, int height)
{
    // Integer division truncates each side; for example, 1350 x 420 twips gives "90 x 28".
    return QStringLiteral("%1 x %2").arg(width / 15).arg(height / 15);
}

// The button presets: the option, its caption and the size it gives.
struct Preset {
    const char *name;
    const char *caption;
    int left, width;
    int buttonWidth, buttonHeight;
    int tabIndex;
};
// `left` and `width` place each option in the top row at 60 twips down. `buttonWidth` and
// `buttonHeight` are the twips a click applies to the button preview and its grip.
constexpr Preset kPresets[] = {
    {"opStand", "Standard VB", 1080, 1275, 1200, 345, 5},
    {"opIm16", "with image 16x16", 2460, 1575, 1350, 420, 4},
    {"opim32", "with image 32x32", 4140, 1575, 1800, 660, 6},
};

} // namespace

int Apparence::widthTwips(const QWidget *w)
{
    // The pixel size is converted to twips and rounded to the nearest whole twip, so a value set
    // in twips may read back slightly different after passing through pixels.
    return int(std::lround(ctl::twipsFromPixelsX(w->width())));
}
int Apparence::heightTwips(const QWidget *w)
{
    return int(std::lround(ctl::twipsFromPixelsY(w->height())));
}
void Apparence::setWidthTwips(QWidget *w, int twips)
{
    // Only the width changes; the current pixel height is kept.
    w->resize(ctl::pixelsFromTwipsX(twips), w->height());
}
void Apparence::setHeightTwips(QWidget *w, int twips)
{
    w->resize(w->width(), ctl::pixelsFromTwipsY(twips));
}

Apparence::Apparence(QWidget *parent)
    : ctl::PropertyPage(parent), cmdIe(new IeButton(this)), Check1(new QCheckBox(this)),
      rszCommand(new Resizer(this)), rszCheck(new Resizer(this)), opStand(nullptr), opIm16(nullptr),
      opim32(nullptr), Label1(new QLabel(this)), Label2(new QLabel(this))
{
    setObjectName(QStringLiteral("Apparence"));
    setWindowTitle(QStringLiteral("Apparence"));
    // The page opens at its design size of 5925 x 3495 twips and cannot shrink below it.
    const QSize size(ctl::pixelsFromTwipsX(5925), ctl::pixelsFromTwipsY(3495));
    resize(size);
    setMinimumSize(size);
    // The design's font, not the desktop's: the captions fit their places at its size.
    setFont(ctl::designFont(QStringLiteral("MS Sans Serif"), 8));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Buttons Size :"));
    ctl::placeInTwips(Label1, 60, 60, 975, 195);
    // Placed first and then fitted to its text: the label keeps the designed position but takes
    // its text's size, not the designed 975 x 195.
    Label1->adjustSize();
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("Check Size :"));
    ctl::placeInTwips(Label2, 60, 2340, 900, 195);
    Label2->adjustSize();

    // Pointers to the members, in the same order as `kPresets`, so each pass of the loop stores
    // its option in the matching member.
    QRadioButton **options[] = {&opStand, &opIm16, &opim32};
    for (size_t i = 0; i < std::size(kPresets); ++i) {
        const Preset &p = kPresets[i];
        auto *option = new QRadioButton(QString::fromUtf8(p.caption), this);
        option->setObjectName(QString::fromUtf8(p.name));
        ctl::placeInTwips(option, p.left, 60, p.width, 195);
        *options[i] = option;
        // The preset entry is captured by value, so each option applies its own width and height.
        connect(option, &QRadioButton::clicked, this,
                [this, p] { preset(p.buttonWidth, p.buttonHeight); });
    }

    cmdIe->setObjectName(QStringLiteral("cmdIe"));
    cmdIe->InitProperties();
    cmdIe->letCaption(QStringLiteral("OK"));
    cmdIe->letShowFocus(false);
    ctl::placeInTwips(cmdIe, 60, 300, 1755, 1035);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setText(QStringLiteral("Check1"));
    ctl::placeInTwips(Check1, 60, 2580, 2415, 435);

    rszCommand->setObjectName(QStringLiteral("rszCommand"));
    // The grip starts at the preview's top-left corner but covers 5775 x 1875 twips, leaving room
    // to drag the button larger than it is; it stays hidden until the preview is clicked.
    ctl::placeInTwips(rszCommand, 60, 300, 5775, 1875);
    rszCommand->InitProperties();
    rszCommand->hide();
    rszCheck->setObjectName(QStringLiteral("rszCheck"));
    ctl::placeInTwips(rszCheck, 60, 2580, 5775, 855);
    rszCheck->InitProperties();
    rszCheck->hide();

    // The tab order of the designed page: cmdIe, Check1, Label1, Label2, opIm16, opStand, opim32.
    setTabOrder(cmdIe, Check1);
    setTabOrder(Check1, opIm16);
    setTabOrder(opIm16, opStand);
    setTabOrder(opStand, opim32);

    connect(cmdIe, &IeButton::Click, this, [this] { cmdIeClick(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { check1Click(); });
    connect(rszCommand, &Resizer::SizeChange, this, &Apparence::commandSizeChange);
    connect(rszCheck, &Resizer::SizeChange, this, &Apparence::checkSizeChange);
}

Apparence::~Apparence() = default;

QVariant Apparence::firstValue(const char *name) const
{
    QObject *first = firstSelected();
    return first ? ctl::Dispatch::get(first, QString::fromLatin1(name)) : QVariant();
}

void Apparence::SelectionChanged()
{
    // With nothing selected, the previews and grips keep whatever they last held.
    if (!firstSelected())
        return;
    // Each value goes into the grip first, and the preview is sized from the grip's value read
    // back, so the preview and the value later applied agree.
    rszCommand->letValueHeight(ctl::toInt32(firstValue("ButtonsHeight")));
    setHeightTwips(cmdIe, rszCommand->ValueHeight());
    rszCommand->letValueWidth(ctl::toInt32(firstValue("ButtonsWidth")));
    setWidthTwips(cmdIe, rszCommand->ValueWidth());
    rszCheck->letValueHeight(ctl::toInt32(firstValue("CheckHeight")));
    rszCheck->letValueWidth(ctl::toInt32(firstValue("CheckWidth")));
    // `strCheck` is only read for the preview caption; `ApplyChanges` never writes it.
    Check1->setText(ctl::toText(firstValue("strCheck")));
    setHeightTwips(Check1, rszCheck->ValueHeight());
    setWidthTwips(Check1, rszCheck->ValueWidth());
}

void Apparence::ApplyChanges()
{
    QObject *first = firstSelected();
    if (!first)
        return;
    // Only the first selected control receives the values, taken from the grips that presets and
    // dragging keep up to date.
    ctl::Dispatch::let(first, QStringLiteral("ButtonsHeight"), rszCommand->ValueHeight());
    ctl::Dispatch::let(first, QStringLiteral("ButtonsWidth"), rszCommand->ValueWidth());
    ctl::Dispatch::let(first, QStringLiteral("CheckHeight"), rszCheck->ValueHeight());
    ctl::Dispatch::let(first, QStringLiteral("CheckWidth"), rszCheck->ValueWidth());
}

void Apparence::preset(int width, int height)
{
    setWidthTwips(cmdIe, width);
    setHeightTwips(cmdIe, height);
    // The caption is built from the size read back after resizing. At 15 twips per pixel, 1200 x
    // 345 becomes 80 x 23 pixels and reads back as 1200 x 345, so the caption shows "80 x 23".
    cmdIe->letCaption(pixelText(widthTwips(cmdIe), heightTwips(cmdIe)));
    // The grips take the preset too; without this, `ApplyChanges` would write the old size.
    rszCommand->letValueHeight(height);
    rszCommand->letValueWidth(width);
    setChanged(true);
}

void Apparence::cmdIeClick()
{
    // `raise` keeps the shown grip above the preview it overlays, so it is drawn and clicked on
    // top.
    rszCommand->setHidden(!rszCommand->isHidden());
    rszCommand->raise();
    // A size caption left by a preset or a drag is replaced by "OK".
    cmdIe->letCaption(QStringLiteral("OK"));
}

void Apparence::check1Click()
{
    rszCheck->setHidden(!rszCheck->isHidden());
    rszCheck->raise();
    // The size text left by a drag is replaced by the control's `strCheck` text again.
    Check1->setText(ctl::toText(firstValue("strCheck")));
}

void Apparence::commandSizeChange(qint32 Width, qint32 Height)
{
    setHeightTwips(cmdIe, Height);
    setWidthTwips(cmdIe, Width);
    // The signal's values are used as twips both for the preview and for the caption; for example,
    // 1800 x 660 shows "120 x 44".
    cmdIe->letCaption(pixelText(Width, Height));
    setChanged(true);
}

void Apparence::checkSizeChange(qint32 Width, qint32 Height)
{
    // The preview is sized from the grip's stored values; the signal's arguments serve only the
    // caption.
    setHeightTwips(Check1, rszCheck->ValueHeight());
    setWidthTwips(Check1, rszCheck->ValueWidth());
    Check1->setText(pixelText(Width, Height));
    setChanged(true);
}
