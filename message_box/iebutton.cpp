/*
 * Implements a picture push button that keeps one of three looks (pressed, normal or hovered) in
 * m_currentPosition and switches among them with DOWNposition, NormalPosition and UPposition. Each
 * of these returns at once when its look is already shown. A look change places the picture and
 * caption with PlaceCaption, takes the bevel colours from kBevel through setLook, chooses which
 * prepared canvas m_picMain shows, and asks for a repaint. paintEvent then draws the persistent
 * surface, the two labels, the bevel lines and the picture, in that order. Mouse and key handlers
 * drive the looks and raise Click, EnterButton, ExitButton and RightMouseUP. The full-colour
 * picture in m_picOver is the source from which the normal and disabled canvases are rebuilt.
 */
#include "iebutton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <memory>
#include <utility>

#include "automation/propertybag.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "media/picture.h"
#include "mmain.h"

namespace {

// System colours of the looks.
constexpr quint32 kWindowText = 0x80000008;
constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kButtonShadow = 0x80000010;
constexpr quint32 kGrayText = 0x80000011;
constexpr quint32 kButtonText = 0x80000012;
constexpr quint32 kHighlight3D = 0x80000014;
constexpr quint32 kDarkShadow3D = 0x80000015;
constexpr quint32 kLight3D = 0x80000016;

constexpr int kCaptionHeight = 13; // pixels: one line of the dialog font
const QString kDefaultCaption = QStringLiteral("Ie Button");

// One bevel line's visibility and colour. In kBevel the pressed look swaps the hovered look's
// light and dark colours, and the normal look hides the outer ring, leaving a one-pixel bevel.
struct Bevel {
    bool visible;
    quint32 color;
};

// The bevel of each look, in the order of IeButton::LineIndex: Top1, Top2, Left1, Left2,
// Down1, Down2, Right1, Right2. The lines ending in 1 are the outer ring.
constexpr Bevel kBevel[3][8] = {
    // down
    {{true, kDarkShadow3D},
     {true, kButtonShadow},
     {true, kDarkShadow3D},
     {true, kButtonShadow},
     {true, kHighlight3D},
     {true, kLight3D},
     {true, kHighlight3D},
     {true, kLight3D}},
    // Normal
    {{false, kHighlight3D},
     {true, kLight3D},
     {false, kHighlight3D},
     {true, kLight3D},
     {false, kDarkShadow3D},
     {true, kButtonShadow},
     {false, kDarkShadow3D},
     {true, kButtonShadow}},
    // up
    {{true, kHighlight3D},
     {true, kLight3D},
     {true, kHighlight3D},
     {true, kLight3D},
     {true, kDarkShadow3D},
     {true, kButtonShadow},
     {true, kDarkShadow3D},
     {true, kButtonShadow}},
};

// Every colour here is an OLE colour value, including the 0x8000xxxx system entries above, and it
// is turned into a QColor through this function for painting.
QColor system(quint32 ole)
{
    return ctl::colorFromOle(ole);
}

// Only spaces count as blank in a sound name.
bool blank(const QString &s)
{
    for (QChar c : s)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// The focus rectangle inverts every other pixel of its one-pixel frame, so drawing it twice
// leaves the surface as it was. `right` and `bottom` are exclusive.
void invertFocusFrame(QImage &image, int left, int top, int right, int bottom)
{
    // An empty or inverted range draws nothing.
    if (right <= left || bottom <= top)
        return;
    auto invert = [&](int x, int y) {
        // Only pixels whose x + y is odd flip, which gives the dotted pattern; pixels outside the
        // image are skipped.
        if ((x + y) % 2 != 0 || !image.valid(x, y))
            return;
        image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFF);
    };
    for (int x = left; x < right; ++x) {
        invert(x, top);
        // A one-pixel-high frame has the same top and bottom row, and inverting that row twice
        // would cancel, so the second pass is skipped.
        if (bottom - 1 != top)
            invert(x, bottom - 1);
    }
    // The side columns leave out the corner rows the loop above already inverted.
    for (int y = top + 1; y < bottom - 1; ++y) {
        invert(left, y);
        if (right - 1 != left)
            invert(right - 1, y);
    }
}

} // namespace

IeButton::IeButton(QWidget *parent) : QWidget(parent), m_picOver(new ctl::Picture(this))
{
    // Strong focus lets Tab and clicks give focus, which draws the focus frame. Mouse tracking
    // delivers moves with no button held, which the hover look needs.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintEvent covers every pixel from m_surface, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(77, 29);
    // m_surface must match the widget size; resizeEvent keeps it that way.
    m_surface = QImage(size(), QImage::Format_RGB32);
    m_surface.fill(system(kButtonFace));
    m_caption.text = kDefaultCaption;
    m_caption.foreColor = kButtonText;
    m_emboss.text = kDefaultCaption;
    m_emboss.foreColor = kHighlight3D;
    m_emboss.visible = false;
    PlaceCaption();
    placeLines();

    takePicture(m_picNormal);
    ImageGrayScale();
    NormalPosition();
    // The default caption has no '&', so its first letter, 'I', becomes the access key.
    UpdateAccessKey();
}

IeButton::~IeButton() = default;

// --- properties -----------------------------------------------------------------------------

void IeButton::letEnabled(bool value)
{
    m_enabled = value;
    QWidget::setEnabled(value);
    if (value) {
        m_caption.foreColor = kButtonText;
        m_emboss.visible = false;
        showPictureOnPicMain();
        NormalPosition();
    } else {
        // The full picture is shown first and then replaced by the disabled canvas.
        // m_picMain.shown therefore holds the disabled picture even when NormalPosition returns
        // early because the normal look is already up.
        showPictureOnPicMain();
        showOnPicMain(m_picDisabled);
        NormalPosition();
        // NormalPosition also picks grey text when disabled; setting it here keeps it grey even if
        // that call returned early.
        m_caption.foreColor = kGrayText;
        m_emboss.visible = true;
        // Dropping the recorded press means a release after re-enabling cannot complete a click
        // begun before.
        m_hasMouse = false;
        m_leftPressed = false;
    }
    update();
    PropertyChanged(QStringLiteral("Enabled"));
}

void IeButton::letCaption(const QString &value)
{
    m_caption.text = value;
    m_emboss.text = value;
    PlaceCaption();
    update();
    PropertyChanged(QStringLiteral("Caption"));
}

QVariant IeButton::Picture() const
{
    return QVariant::fromValue<QObject *>(m_picOver);
}

void IeButton::setPicture(const QVariant &value)
{
    const ctl::Picture *picture = nullptr;
    // A QObject pointer must be a ctl::Picture, and a null pointer means no picture. Any other
    // value must be missing or null, or error 13 is raised.
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        QObject *object = value.value<QObject *>();
        picture = qobject_cast<const ctl::Picture *>(object);
        if (object && !picture)
            ctl::raiseError(13);
    } else if (!ctl::isMissing(value) && !ctl::isNull(value)) {
        ctl::raiseError(13);
    }

    // A picture whose Width is 0 counts as no picture.
    m_hasPicture = picture && picture->Width() != 0;
    if (m_hasPicture) {
        m_picOver->assign(*picture);
        takePicture(m_picNormal);
        // The disabled canvas starts as the full picture on the button face, and drawDisabledState
        // then paints over it.
        takePicture(m_picDisabled);
        {
            QPainter painter(&m_picDisabled.image);
            ctl::drawDisabledState(painter, QPoint(0, 0), *m_picOver);
        }
        if (m_enabled)
            showPictureOnPicMain();
        else
            showOnPicMain(m_picDisabled);
        m_picMain.rect.setSize(m_picOver->sizePixels());
        letImageLeft(m_imageLeft);
        m_picMain.visible = true;
        // Rebuilds m_picNormal from the new picture, grey or not, and forces the normal look.
        ImageGrayScale();
    } else {
        m_picMain.rect.setSize(QSize(0, 0));
        m_picMain.visible = false;
        m_picOver->clear();
        m_picNormal = {};
        m_picDisabled = {};
    }
    PlaceCaption();
    NormalPosition();
    update();
}

void IeButton::letImageLeft(qint32 value)
{
    m_imageLeft = value;
    NormalPosition();
}

void IeButton::letGrayScale(bool value)
{
    m_grayScale = value;
    PropertyChanged(QStringLiteral("GrayScale"));
    if (value)
        ImageGrayScale();
}

void IeButton::letShowFocus(bool value)
{
    m_showFocus = value;
    PropertyChanged(QStringLiteral("ShowFocus"));
}

void IeButton::letWavEnter(const QString &value)
{
    m_wavEnter = value;
    PropertyChanged(QStringLiteral("wavEnter"));
}

void IeButton::letWavClick(const QString &value)
{
    m_wavClick = value;
    PropertyChanged(QStringLiteral("wavClick"));
}

// --- looks ----------------------------------------------------------------------------------

void IeButton::PlaceCaption()
{
    // For the default 77 × 29 with no picture: imageTop = 29 / 2 = 14, captionTop = (29 − 13) / 2
    // = 8, captionLeft = 0, and the caption is 77 − 4 = 73 wide. With a 32 × 16 picture at
    // ImageLeft 10: imageTop = 6, captionLeft = 42, and the width is 31.
    const int w = width();
    const int h = height();
    m_picMain.rect.moveLeft(m_hasPicture ? m_imageLeft : 0);
    m_imageTop = (h - m_picMain.rect.height()) / 2;
    m_picMain.rect.moveTop(m_imageTop);
    m_captionTop = (h - kCaptionHeight) / 2;
    m_captionLeft = m_picMain.rect.left() + m_picMain.rect.width();
    const int captionWidth = w - m_captionLeft - 4;
    m_caption.rect = QRect(m_captionLeft, m_captionTop, captionWidth, kCaptionHeight);
    // The emboss sits one pixel down and right of the caption; drawn beneath it, it gives the
    // raised text of the disabled look.
    m_emboss.rect = QRect(m_captionLeft + 1, m_captionTop + 1, captionWidth, kCaptionHeight);
}

void IeButton::placeLines()
{
    const int w = width();
    const int h = height();
    // The outer ring lies on the widget edge and the inner ring one pixel in. For 77 × 29, Top2
    // runs from (1,1) to (75,1) and Down2 runs along row 27.
    m_lines[Top1].ends = QLine(0, 0, w - 1, 0);
    m_lines[Top2].ends = QLine(1, 1, w - 2, 1);
    m_lines[Left1].ends = QLine(0, 0, 0, h - 1);
    m_lines[Left2].ends = QLine(1, 1, 1, h - 2);
    m_lines[Down1].ends = QLine(0, h - 1, w, h - 1);
    m_lines[Down2].ends = QLine(1, h - 2, w - 2, h - 2);
    m_lines[Right1].ends = QLine(w - 1, 0, w - 1, h);
    m_lines[Right2].ends = QLine(w - 2, 1, w - 2, h - 1);
}

void IeButton::setLook(EnumPosition look)
{
    // Copies only visibility and colour; the end points set by placeLines stay.
    for (int i = 0; i < LineCount; ++i) {
        m_lines[i].visible = kBevel[look][i].visible;
        m_lines[i].color = kBevel[look][i].color;
    }
}

void IeButton::takePicture(Canvas &canvas) const
{
    // Reset first, so with no picture the canvas is left empty with hasPicture false.
    canvas = {};
    if (m_picOver->isEmpty())
        return;
    canvas.image = QImage(m_picOver->sizePixels(), QImage::Format_RGB32);
    // Transparent parts of the picture end up on the button face colour, since RGB32 keeps no
    // alpha.
    canvas.image.fill(system(kButtonFace));
    QPainter painter(&canvas.image);
    painter.drawImage(0, 0, m_picOver->image());
    canvas.hasPicture = true;
}

void IeButton::showOnPicMain(const Canvas &canvas)
{
    m_picMain.shown = canvas.image;
}

void IeButton::showPictureOnPicMain()
{
    Canvas full;
    takePicture(full);
    m_picMain.shown = full.image;
}

void IeButton::DOWNposition()
{
    // Each look method returns when its look is already shown, so repeated moves or auto-repeated
    // keys redo nothing.
    if (m_currentPosition == down)
        return;
    showPictureOnPicMain();
    if (m_picOver->isEmpty())
        m_picMain.rect.setSize(QSize(0, 0));
    PlaceCaption();
    // PlaceCaption has just put both back at their resting places. The pressed look moves the
    // picture and caption one pixel down and right, while the emboss stays put.
    m_picMain.rect.moveTo(m_hasPicture ? m_imageLeft + 1 : 0, m_imageTop + 1);
    m_caption.rect.moveTo(m_captionLeft + 1, m_captionTop + 1);
    setLook(down);
    m_currentPosition = down;
    update();
}

void IeButton::NormalPosition()
{
    if (m_currentPosition == Normal)
        return;
    // While the button is disabled, the disabled canvas stands in for the normal one.
    showOnPicMain(m_enabled ? m_picNormal : m_picDisabled);
    if (!m_picNormal.hasPicture)
        m_picMain.rect.setSize(QSize(0, 0));
    m_picMain.rect.moveTo(m_hasPicture ? m_imageLeft : 0, m_imageTop);
    PlaceCaption();
    // m_picNormalForeColor comes from the ForeColor property; a disabled button always gets grey
    // text.
    m_caption.foreColor = m_enabled ? m_picNormalForeColor : kGrayText;
    setLook(Normal);
    // Runs after setLook because it adjusts colours that setLook has just set.
    ChangeColor();
    m_currentPosition = Normal;
    update();
}

void IeButton::UPposition()
{
    if (m_currentPosition == up)
        return;
    showPictureOnPicMain();
    if (m_picOver->isEmpty())
        m_picMain.rect.setSize(QSize(0, 0));
    PlaceCaption();
    m_picMain.rect.moveTo(m_hasPicture ? m_imageLeft : 0, m_imageTop);
    m_caption.rect.moveTo(m_captionLeft, m_captionTop);
    setLook(up);
    m_currentPosition = up;
    update();
}

void IeButton::ChangeColor()
{
    auto colorAt = [this](int x, int y) -> qint64 {
        return m_surface.valid(x, y) ? qint64(m_surface.pixel(x, y) & 0x00FFFFFF) : -1;
    };
    // A read outside the surface gives -1, so a surface smaller than 3 × 3 never matches. On a
    // plain button face both pixels match, and the inner top and left lines take the outer ring's
    // colours.
    if (colorAt(0, 0) == colorAt(2, 2)) {
        m_lines[Top2].color = m_lines[Top1].color;
        m_lines[Left2].color = m_lines[Left1].color;
    }
    update();
}

qint16 IeButton::GrayLevel(qint32 color)
{
    // Integer division and remainder truncate toward zero, so a negative colour keeps its sign
    // in each part; -1 (read outside a picture) gives 0.
    const qint32 r = color % 256;
    const qint32 g = (color / 256) % 256;
    const qint32 b = ((color / 256) / 256) % 256;
    // For pure red 0x0000FF: r = 255 and g = b = 0, so level = 76.
    const double level = g * 150 / 255.0 + r * 76 / 255.0 + b * 28 / 255.0;
    return qint16(ctl::roundHalfEven(level));
}

void IeButton::ImageGrayScale()
{
    takePicture(m_picNormal);
    if (m_grayScale) {
        QImage &image = m_picNormal.image;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QRgb rgb = image.pixel(x, y);
                // Packs the pixel as 0x00BBGGRR, the layout GrayLevel splits apart.
                const qint32 ole = qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
                const int level = GrayLevel(ole);
                image.setPixel(x, y, qRgb(level, level, level));
            }
        }
    }
    // Pushes NormalPosition past its early return so the rebuilt canvas is shown.
    m_currentPosition = up;
    NormalPosition();
}

void IeButton::SwapFocus()
{
    if (!m_showFocus)
        return;
    // The frame is inset 4 pixels on every side; for 77 × 29 it covers columns 4–72 and rows 4–24.
    invertFocusFrame(m_surface, 4, 4, width() - 4, height() - 4);
    update();
}

// --- life cycle and property bag ------------------------------------------------------------

void IeButton::InitProperties()
{
    // Defaults for a newly placed button; they match the defaults that ReadProperties and
    // WriteProperties use.
    m_imageLeft = 10;
    m_picMain.rect.setSize(QSize(0, 0));
    m_grayScale = true;
    takePicture(m_picNormal);
    NormalPosition();
    m_showFocus = true;
}

void IeButton::ReadProperties(ctl::PropertyBag &bag)
{
    const QString caption = bag.ReadProperty(QStringLiteral("Caption"), kDefaultCaption).toString();
    m_caption.text = caption;
    m_emboss.text = caption;
    // Goes through letEnabled so the disabled look and caption colour are applied at once.
    letEnabled(ctl::toBool(bag.ReadProperty(QStringLiteral("Enabled"), true)));
    // Colours are kept as the 32-bit pattern of an OLE colour, signed or not.
    m_picNormalForeColor = quint32(
        qint64(ctl::toDouble(bag.ReadProperty(QStringLiteral("ForeColor"), double(kWindowText)))));
    m_imageLeft = ctl::toInt32(bag.ReadProperty(QStringLiteral("ImageLeft"), 10));
    m_grayScale = ctl::toBool(bag.ReadProperty(QStringLiteral("GrayScale"), true));
    const QByteArray picture = bag.ReadProperty(QStringLiteral("Picture")).toByteArray();
    if (picture.isEmpty()) {
        setPicture(QVariant());
    } else {
        // The temporary picture is freed when this branch ends, after setPicture has passed it to
        // m_picOver's assign.
        std::unique_ptr<ctl::Picture> p(ctl::Picture::fromData(picture));
        setPicture(QVariant::fromValue<QObject *>(p.get()));
    }
    m_showFocus = ctl::toBool(bag.ReadProperty(QStringLiteral("ShowFocus"), true));
    NormalPosition();
}

void IeButton::WriteProperties(ctl::PropertyBag &bag)
{
    bag.WriteProperty(QStringLiteral("Caption"), m_caption.text, kDefaultCaption);
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
    bag.WriteProperty(QStringLiteral("ImageLeft"), m_imageLeft, 10);
    bag.WriteProperty(QStringLiteral("Picture"), m_picOver->data(), QByteArray());
    bag.WriteProperty(QStringLiteral("GrayScale"), m_grayScale, true);
    bag.WriteProperty(QStringLiteral("ShowFocus"), m_showFocus, true);
    NormalPosition();
}

// --- drawing --------------------------------------------------------------------------------

void IeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);

    painter.setFont(font());
    // The emboss is drawn first so the caption lands on top of it; it is hidden unless the button
    // is disabled.
    for (const Label *label : {&m_emboss, &m_caption}) {
        if (!label->visible || label->rect.isEmpty())
            continue;
        painter.save();
        // The clip keeps over-wide text inside its rectangle; TextShowMnemonic underlines the
        // access letter instead of showing the '&'.
        painter.setClipRect(label->rect);
        painter.setPen(system(label->foreColor));
        painter.drawText(label->rect,
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine |
                             Qt::TextShowMnemonic,
                         label->text);
        painter.restore();
    }

    // Back to front, so that the front lines win where they cross.
    for (LineIndex i : {Left1, Left2, Down2, Down1, Top2, Top1, Right1, Right2}) {
        const Line &line = m_lines[i];
        if (!line.visible)
            continue;
        // A width of 0 gives Qt's one-pixel cosmetic pen.
        painter.setPen(QPen(system(line.color), 0));
        painter.drawLine(line.ends);
    }

    // The picture lies above everything else, cut to its own size.
    if (m_picMain.visible && !m_picMain.rect.isEmpty()) {
        // The button face fill hides any caption or bevel pixels under the picture, and the source
        // rectangle crops the shown image to the picture rectangle.
        painter.fillRect(m_picMain.rect, system(kButtonFace));
        painter.drawImage(m_picMain.rect.topLeft(), m_picMain.shown,
                          QRect(QPoint(0, 0), m_picMain.rect.size()));
    }
}

void IeButton::resizeEvent(QResizeEvent *)
{
    // The persistent drawing keeps what it holds where it still fits.
    QImage surface(size(), QImage::Format_RGB32);
    surface.fill(system(kButtonFace));
    {
        QPainter painter(&surface);
        painter.drawImage(0, 0, m_surface);
    }
    m_surface = surface;
    // Caption and bevel positions depend on the size, so they are placed again.
    PlaceCaption();
    placeLines();
    update();
}

// --- mouse, keys and focus ------------------------------------------------------------------

// The far edges still count as inside, as the pointer position is compared with the size.
bool IeButton::inside(const QPoint &pos) const
{
    return !(pos.x() < 0 || pos.y() < 0 || pos.x() > width() || pos.y() > height());
}

void IeButton::playIfNamed(const QString &fileName)
{
    // A name made only of spaces, or no name at all, plays nothing.
    if (!blank(fileName))
        mMain::PlayWaveFile(fileName);
}

void IeButton::pointerOutside()
{
    m_hasMouse = false;
    NormalPosition();
    emit ExitButton();
}

void IeButton::raiseClick()
{
    playIfNamed(m_wavClick);
    // Last: a handler may close the window that holds the button.
    emit Click();
}

void IeButton::mouseMoveEvent(QMouseEvent *event)
{
    // Leaving while the button still believes the pointer is over it drops to the normal look and
    // emits ExitButton once.
    if (!inside(event->position().toPoint())) {
        if (m_hasMouse)
            pointerOutside();
        return;
    }
    m_hasMouse = true;
    // With only the left button held, the pressed look follows the pointer back onto the button.
    if (event->buttons() == Qt::LeftButton) {
        DOWNposition();
        return;
    }
    // Only a move from the normal look counts as an entry, so the enter sound and EnterButton fire
    // once per visit rather than on every move.
    if (m_currentPosition != Normal)
        return;
    UPposition();
    playIfNamed(m_wavEnter);
    emit EnterButton();
}

void IeButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Records whether the press started on the button, for the release to check.
    m_leftPressed = inside(event->position().toPoint());
    if (!m_leftPressed)
        return;
    m_hasMouse = true;
    DOWNposition();
}

// The second press of a double click is a press like the first.
void IeButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void IeButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // The release of any button other than the left one raises RightMouseUP.
        if (event->button() != Qt::NoButton)
            emit RightMouseUP();
        return;
    }
    // A click needs the press and the release both on the button.
    const bool pressedHere = std::exchange(m_leftPressed, false);
    // The press flag is already cleared, so leaving through this return still ends the press.
    if (!inside(event->position().toPoint())) {
        if (m_hasMouse)
            pointerOutside();
        return;
    }
    // A release on the button shows the hovered look, since the pointer is still over it.
    UPposition();
    m_hasMouse = true;
    if (pressedHere)
        raiseClick();
}

void IeButton::leaveEvent(QEvent *)
{
    if (m_hasMouse)
        pointerOutside();
}

void IeButton::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeated presses of a held space arrive here too; DOWNposition ignores every one after
    // the first.
    if (event->key() == Qt::Key_Space) {
        DOWNposition();
        return;
    }
    QWidget::keyPressEvent(event);
}

void IeButton::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats its presses; only its last release counts.
    if (event->isAutoRepeat())
        return;
    const int key = event->key();
    // One key clicks once, even when it is also the access key.
    if (key == Qt::Key_Space) {
        NormalPosition();
        raiseClick();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return and Enter click without showing the pressed look.
        raiseClick();
    } else if (m_accessKeyCode != 0 && key == m_accessKeyCode &&
               (event->modifiers() & Qt::AltModifier)) {
        // Alt plus the access key. Qt's letter key codes equal the uppercase character codes,
        // which is why UpdateAccessKey upper-cases the letter.
        raiseClick();
    } else {
        QWidget::keyReleaseEvent(event);
    }
}

void IeButton::UpdateAccessKey()
{
    const QString &caption = m_caption.text;
    if (caption.isEmpty())
        return;
    // For "&Yes", amp is 0 and the key is 'Y'. For "No" there is no '&', so the first letter 'N'
    // is used. A trailing '&' leaves the previous key in place.
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp + 1 >= caption.size())
        return;
    m_accessKeyCode = caption.at(amp < 0 ? 0 : amp + 1).toUpper().unicode();
}

void IeButton::focusInEvent(QFocusEvent *)
{
    // The access key is refreshed here because letCaption does not refresh it.
    UpdateAccessKey();
    SwapFocus();
}

void IeButton::focusOutEvent(QFocusEvent *)
{
    // Inverting the same pixels again removes the frame.
    SwapFocus();
}
