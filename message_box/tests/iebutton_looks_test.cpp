/*
 * Checks how IeButton lays out, paints and stores its look. It covers picture, caption and emboss
 * geometry, the bevel colours of each look, the grey picture, the focus rectangle and the property
 * bag round trip. The tests share ButtonFixture through the Looks alias and compare pixels read
 * from shown() with system() colours. Several tests rely on a rule: a changed property shows only
 * at the next layout or change of look.
 */
#include "buttonfixture.h"

#include "automation/propertybag.h"
#include "core/automationerror.h"
#include "core/variants.h"

namespace {

using Looks = ButtonFixture;

// Traced case: a 16x16 picture on a 77x29 button with ImageLeft 10 sits at x 10, y (29-16)/2 = 6.
// The caption starts at 10+16 = 26 and is 77-4-26 = 47 wide, with y (29-13)/2 = 8. On 60x40 with
// ImageLeft 3, the picture's y is 12 and the caption starts at 19 with width 37.
TEST_F(Looks, LaysOutPictureAndCaption)
{
    struct Case {
        QSize button;
        QSize picture; // empty: no picture
        int imageLeft;
        QRect pictureRect;
        QRect captionRect;
    };
    const Case cases[] = {
        // Without a picture the caption starts at 0 and is centred in W - 4 pixels.
        {{77, 29}, {}, 10, {0, 14, 0, 0}, {0, 8, 73, 13}},
        {{77, 29}, {16, 16}, 10, {10, 6, 16, 16}, {26, 8, 47, 13}},
        // Taller than the button: the difference is halved toward zero, 5 gives 2, -5 gives -2.
        {{77, 29}, {20, 34}, 10, {10, -2, 20, 34}, {30, 8, 43, 13}},
        {{77, 29}, {20, 24}, 10, {10, 2, 20, 24}, {30, 8, 43, 13}},
        {{60, 40}, {16, 16}, 3, {3, 12, 16, 16}, {19, 13, 37, 13}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        button->resize(c.button);
        button->letImageLeft(c.imageLeft);
        if (c.picture.isEmpty()) {
            // Clears any picture left by the previous case, so pictureVisible must turn false.
            button->setPicture(QVariant());
        } else {
            auto picture = pictureSized(c.picture.width(), c.picture.height());
            give(*picture);
        }
        EXPECT_EQ(button->pictureVisible(), !c.picture.isEmpty());
        EXPECT_EQ(button->pictureRect(), c.pictureRect);
        EXPECT_EQ(button->captionRect(), c.captionRect);
        // The emboss always copies the caption rectangle moved one pixel right and down.
        EXPECT_EQ(button->embossRect(), c.captionRect.translated(1, 1));
    }
}

// DOWNposition moves the picture and caption one pixel right and down while the emboss stays at
// its layout place. The picture's old top-left corner then shows colour 0x8000000F, proving the
// picture was redrawn at the new spot.
TEST_F(Looks, PressedLookShiftsPictureAndCaptionButNotTheEmboss)
{
    auto picture = pictureSized(16, 16);
    give(*picture);
    const QRect picture0 = button->pictureRect();
    const QRect caption0 = button->captionRect();
    button->DOWNposition();
    EXPECT_EQ(button->currentPosition(), IeButton::down);
    EXPECT_EQ(button->pictureRect(), picture0.translated(1, 1));
    EXPECT_EQ(button->captionRect(), caption0.translated(1, 1));
    EXPECT_EQ(button->embossRect(), caption0.translated(1, 1)) << "where the layout put it";
    EXPECT_EQ(shown().pixel(picture0.topLeft()), system(0x8000000F)) << "the picture moved away";

    // Resizing lays out unshifted again and keeps the pressed look.
    button->resize(90, 29);
    EXPECT_EQ(button->currentPosition(), IeButton::down);
    EXPECT_EQ(button->pictureRect(), picture0);
    EXPECT_EQ(button->captionRect().topLeft(), caption0.topLeft());
}

// A new ImageLeft leaves the shown picture in place until a resize runs the layout. That layout
// puts the picture at 20 and the caption just after it, at 20 + 16 = 36.
TEST_F(Looks, ImageLeftWaitsForTheNextLayout)
{
    auto picture = pictureSized(16, 16);
    give(*picture);
    const QRect before = button->pictureRect();
    button->letImageLeft(20);
    EXPECT_EQ(button->pictureRect(), before) << "the normal look is already shown";
    button->resize(button->width() + 1, button->height());
    EXPECT_EQ(button->pictureRect().left(), 20);
    EXPECT_EQ(button->captionRect().left(), 36);
}

// For each look, samples the two outermost lines at the middle of every edge and compares them
// with the listed system colour codes. Up and down use the same four codes, with the top-left and
// bottom-right pairs swapped.
TEST_F(Looks, EachLookHasItsBevel)
{
    const quint32 face = 0x8000000F;
    struct Case {
        const char *name;
        void (*show)(IeButton *);
        IeButton::EnumPosition look;
        // Top1, Top2, Left1, Left2, Down1, Down2, Right1, Right2
        quint32 lines[8];
    };
    const Case cases[] = {
        {"up",
         [](IeButton *b) { b->UPposition(); },
         IeButton::up,
         {0x80000014, 0x80000016, 0x80000014, 0x80000016, 0x80000015, 0x80000010, 0x80000015,
          0x80000010}},
        {"down",
         [](IeButton *b) { b->DOWNposition(); },
         IeButton::down,
         {0x80000015, 0x80000010, 0x80000015, 0x80000010, 0x80000014, 0x80000016, 0x80000014,
          0x80000016}},
        // Normal: the outer ring hidden; nothing drawn at the corner, so the inner top and
        // left lines take the 3D highlight of the outer ones.
        {"normal",
         [](IeButton *b) { b->NormalPosition(); },
         IeButton::Normal,
         {face, 0x80000014, face, 0x80000014, face, 0x80000010, face, 0x80000010}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.show(button);
        EXPECT_EQ(button->currentPosition(), c.look);
        const QImage image = shown();
        const int w = image.width();
        const int h = image.height();
        // Midpoints of each edge; each odd index is one pixel further in than the even index
        // before it.
        const QPoint at[8] = {{w / 2, 0},     {w / 2, 1},     {0, h / 2},     {1, h / 2},
                              {w / 2, h - 1}, {w / 2, h - 2}, {w - 1, h / 2}, {w - 2, h / 2}};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(image.pixel(at[i]), system(c.lines[i])) << "line " << i;
    }
}

// GrayLevel reads the Long colour with red in the low byte, so 0x0000FF weighs 76, green 150 and
// blue 28. White therefore gives 76 + 150 + 28 = 254, and a negative colour gives 0.
TEST_F(Looks, GrayLevelWeighsTheColours)
{
    const struct {
        qint32 color;
        qint16 level;
    } cases[] = {
        {0xFFFFFF, 254}, // the weights add up to 254
        {0x000000, 0},   {0x0000FF, 76}, {0x00FF00, 150},
        {0xFF0000, 28},  {0x1E140A, 18}, // red 10, green 20, blue 30
        {-1, 0},                         // read outside a picture
    };
    for (const auto &c : cases)
        EXPECT_EQ(IeButton::GrayLevel(c.color), c.level) << std::hex << c.color;
}

// Row 0 of the picture holds six colours. In the Normal look each is drawn as its grey level in
// all three channels, matching the GrayLevel table, while the up look shows the original colours.
TEST_F(Looks, NormalLookShowsThePictureGreyAndHoverInColour)
{
    const QList<QRgb> colors = {qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(255, 0, 0),
                                qRgb(0, 255, 0),     qRgb(0, 0, 255), qRgb(10, 20, 30)};
    const int grey[] = {254, 0, 76, 150, 28, 18};
    auto picture = pictureOf(colors);
    give(*picture);
    ASSERT_EQ(button->currentPosition(), IeButton::Normal);
    const QPoint origin = button->pictureRect().topLeft();
    QImage image = shown();
    for (int i = 0; i < colors.size(); ++i)
        EXPECT_EQ(image.pixel(origin + QPoint(i, 0)), qRgb(grey[i], grey[i], grey[i])) << i;

    button->UPposition();
    image = shown();
    for (int i = 0; i < colors.size(); ++i)
        EXPECT_EQ(image.pixel(origin + QPoint(i, 0)), colors[i]) << "hovered " << i;

    // Turning GrayScale off keeps the grey picture until it is rebuilt.
    button->letGrayScale(false);
    button->NormalPosition();
    EXPECT_EQ(shown().pixel(origin), qRgb(254, 254, 254));
    button->ImageGrayScale();
    EXPECT_EQ(shown().pixel(origin + QPoint(2, 0)), colors[2]) << "full colour once rebuilt";

    // Rebuilding always ends in the normal look.
    button->UPposition();
    button->ImageGrayScale();
    EXPECT_EQ(button->currentPosition(), IeButton::Normal);
}

// Disabling takes effect at once: the Normal look, a visible emboss, caption colour code
// 0x80000011, and a picture pixel unlike both the colour and the grey. An up-then-Normal change
// after enabling brings back the grey picture and caption code 0x80000008.
TEST_F(Looks, DisabledLookShowsAtOnceAndEnablingWaitsForTheNextLook)
{
    const QRgb color = qRgb(200, 30, 30);
    auto picture = pictureSized(8, 8, color);
    give(*picture);
    const QPoint inPicture = button->pictureRect().topLeft() + QPoint(3, 3);
    const QRgb greyPixel = shown().pixel(inPicture);

    button->UPposition();
    button->letEnabled(false);
    EXPECT_EQ(button->currentPosition(), IeButton::Normal);
    EXPECT_TRUE(button->embossVisible());
    EXPECT_EQ(button->captionColor(), 0x80000011u);
    const QRgb disabledPixel = shown().pixel(inPicture);
    EXPECT_NE(disabledPixel, color);
    EXPECT_NE(disabledPixel, greyPixel);

    // Enabling in the normal look: full colour and button text until the look changes.
    button->letEnabled(true);
    EXPECT_FALSE(button->embossVisible());
    EXPECT_EQ(button->captionColor(), 0x80000012u);
    EXPECT_EQ(shown().pixel(inPicture), color);
    button->UPposition();
    button->NormalPosition();
    EXPECT_EQ(shown().pixel(inPicture), greyPixel);
    EXPECT_EQ(button->captionColor(), 0x80000008u);
}

// The null variant hides the picture and shrinks its rectangle to 0x0, so the caption starts at 0.
// Picture still returns an object, of type 0 and width 0.
TEST_F(Looks, RemovingThePictureHidesIt)
{
    auto picture = pictureSized(16, 16);
    give(*picture);
    button->setPicture(ctl::nullVariant());
    EXPECT_FALSE(button->pictureVisible());
    EXPECT_EQ(button->pictureRect().size(), QSize(0, 0));
    EXPECT_EQ(button->captionRect().left(), 0);
    auto held = qobject_cast<ctl::Picture *>(button->Picture().value<QObject *>());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Type(), 0);
    EXPECT_EQ(held->Width(), 0);
}

// A loaded icon keeps its icon type and its exact data once given. A QObject that is not a
// Picture, or a plain string, makes setPicture throw AutomationError.
TEST_F(Looks, PictureKeepsItsTypeAndRefusesOtherObjects)
{
    auto picture = ctl::Picture::load(QStringLiteral(PICTURE_FIXTURES "/disc.ico"));
    std::unique_ptr<ctl::Picture> owned(picture);
    give(*picture);
    auto held = qobject_cast<ctl::Picture *>(button->Picture().value<QObject *>());
    EXPECT_EQ(held->type(), ctl::PictureType::Icon);
    EXPECT_EQ(held->data(), picture->data());
    QObject other;
    EXPECT_THROW(button->setPicture(QVariant::fromValue(&other)), ctl::AutomationError);
    EXPECT_THROW(button->setPicture(QStringLiteral("disc.ico")), ctl::AutomationError);
}

// SwapFocus toggles an inverted dotted frame: (4, 4) changes while (5, 4) and (3, 3) keep their
// colour, and a second call restores the exact image. With ShowFocus off, it draws nothing.
TEST_F(Looks, FocusRectangleInvertsAndSwapsBack)
{
    const QImage before = shown();
    button->SwapFocus();
    const QImage drawn = shown();
    EXPECT_NE(drawn.pixel(4, 4), before.pixel(4, 4));
    EXPECT_EQ(drawn.pixel(5, 4), before.pixel(5, 4)) << "a dotted frame";
    EXPECT_EQ(drawn.pixel(3, 3), before.pixel(3, 3));
    button->SwapFocus();
    EXPECT_EQ(shown(), before);

    button->letShowFocus(false);
    button->SwapFocus();
    EXPECT_EQ(shown(), before);
}

// ReadProperties takes ForeColor from the bag as an integer, a double, or a signed 32-bit value
// holding the code's bits, and uses 0x80000008 when there is none. The colour shows after an
// up-then-Normal change, and WriteProperties never stores it back.
TEST_F(Looks, ForeColorIsReadButNeverWritten)
{
    struct Case {
        QVariant stored; // invalid: no entry
        quint32 color;
    };
    const Case cases[] = {
        {QVariant(), 0x80000008},
        {QVariant(255), 255},
        {QVariant(double(0x8000000D)), 0x8000000D},
        {QVariant(qint32(0x80000012)), 0x80000012}, // a colour stored as a signed Long
    };
    for (const Case &c : cases) {
        ctl::PropertyBag bag;
        if (c.stored.isValid())
            bag.WriteProperty(QStringLiteral("ForeColor"), c.stored);
        button->ReadProperties(bag);
        button->UPposition();
        button->NormalPosition();
        EXPECT_EQ(button->captionColor(), c.color);
        ctl::PropertyBag out;
        button->WriteProperties(out);
        EXPECT_FALSE(out.contains(QStringLiteral("ForeColor")));
    }
}

// Six non-default values must come back as exactly those six keys, in alphabetical order. A second
// button read from the bag gets each value back, the picture image included.
TEST_F(Looks, PropertyBagKeepsTheSixEntries)
{
    auto picture = pictureSized(5, 7);
    button->letCaption(QStringLiteral("&Oui"));
    button->letEnabled(false);
    button->letImageLeft(4);
    give(*picture);
    button->letGrayScale(false);
    button->letShowFocus(false);
    ctl::PropertyBag bag;
    button->WriteProperties(bag);
    EXPECT_EQ(bag.entries().keys(), (QStringList{"Caption", "Enabled", "GrayScale", "ImageLeft",
                                                 "Picture", "ShowFocus"}));

    IeButton loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Caption(), "&Oui");
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_EQ(loaded.ImageLeft(), 4);
    EXPECT_FALSE(loaded.GrayScale());
    EXPECT_FALSE(loaded.ShowFocus());
    auto held = qobject_cast<ctl::Picture *>(loaded.Picture().value<QObject *>());
    EXPECT_EQ(held->image(), picture->image());

    // Defaults are not stored.
    IeButton fresh;
    fresh.InitProperties();
    ctl::PropertyBag empty;
    fresh.WriteProperties(empty);
    EXPECT_TRUE(empty.isEmpty());
}

// Which lets tell the container of a change.
TEST_F(Looks, LetsReportTheirChangeToTheContainer)
{
    // Container that records each changed property name in call order.
    struct Recorder : ctl::Container {
        QStringList names;
        void propertyChanged(ctl::Control *, const QString &name) override { names << name; }
    } container;
    button->setContainer(&container);
    auto picture = pictureSized(4, 4);
    button->letCaption(QStringLiteral("x"));
    button->letEnabled(false);
    button->letEnabled(true);
    give(*picture);
    button->letImageLeft(3);
    button->letGrayScale(false);
    button->letShowFocus(false);
    button->letWavEnter(QStringLiteral("a.wav"));
    button->letWavClick(QStringLiteral("b.wav"));
    // Detached before the local container goes out of scope, so the button keeps no pointer to it.
    button->setContainer(nullptr);
    // Both Enabled changes are reported, while giving the picture and setting ImageLeft report
    // nothing.
    EXPECT_EQ(container.names, (QStringList{"Caption", "Enabled", "Enabled", "GrayScale",
                                            "ShowFocus", "wavEnter", "wavClick"}));
}

} // namespace
