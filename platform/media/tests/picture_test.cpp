/*
 * Tests for Picture: loading bitmaps and icons from fixture files on disk and from Qt resources,
 * the error numbers raised for bad inputs, round trips through data(), copying and clearing, and
 * drawing in the disabled state. Bad inputs are made in the scratch folder by the fixture's
 * helpers. Each error case is checked by comparing errorNumber's result for one load with the
 * expected number.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "scratchfolder.h"

#include "core/automationerror.h"
#include "core/conversions.h"
#include "errornumber.h"
#include "media/picture.h"

namespace {

// Path of the fixture folder, taken from the MEDIA_FIXTURES string literal macro.
const QString kFixtures = QStringLiteral(MEDIA_FIXTURES);

using PictureTest = ScratchFolderTest;

TEST_F(PictureTest, LoadsBitmapsAndIconsWithTheirTypeAndPixels)
{
    struct Case {
        QString path;
        ctl::PictureType type;
        QSize size;
    };
    // Paths starting with ":/" are Qt resources, so the same two fixtures must give the same type
    // and size from disk and from resources.
    const Case cases[] = {
        {kFixtures + "/known.bmp", ctl::PictureType::Bitmap, {4, 2}},
        {kFixtures + "/disc.ico", ctl::PictureType::Icon, {16, 16}},
        {":/media-tests/known.bmp", ctl::PictureType::Bitmap, {4, 2}},
        {":/media-tests/disc.ico", ctl::PictureType::Icon, {16, 16}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<ctl::Picture> p(ctl::Picture::load(c.path));
        EXPECT_EQ(p->type(), c.type) << c.path.toStdString();
        // Type() gives the same type as a short.
        EXPECT_EQ(p->Type(), short(c.type));
        // Width below is in HIMETRIC; for example, at 15 twips per pixel the 4-pixel bitmap is
        // 4*15*2540/1440 = 105.83, which rounds to 106.
        EXPECT_EQ(p->sizePixels(), c.size);
        // HIMETRIC: hundredths of a millimetre, through the screen's twips per pixel.
        EXPECT_EQ(p->Width(),
                  int(ctl::roundHalfEven(c.size.width() * ctl::twipsPerPixelX() * 2540 / 1440)));
        EXPECT_GT(p->Height(), 0);
    }
    std::unique_ptr<ctl::Picture> bmp(ctl::Picture::load(kFixtures + "/known.bmp"));
    EXPECT_EQ(bmp->image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bmp->image().pixel(1, 1), qRgb(10, 20, 30));
    std::unique_ptr<ctl::Picture> ico(ctl::Picture::load(kFixtures + "/disc.ico"));
    // A transparent corner pixel shows that the icon's alpha survives loading.
    EXPECT_EQ(qAlpha(ico->image().pixel(0, 0)), 0) << "the icon's mask is kept";
    EXPECT_EQ(ico->image().pixel(8, 8), qRgb(30, 150, 60));
}

TEST_F(PictureTest, RefusesWhatIsNoPicture)
{
    // These buffers are written under .wmf and .emf names and must be refused with 481, like plain
    // text.
    QByteArray wmf = QByteArray::fromHex("d7cdc69a") + QByteArray(40, '\0');
    QByteArray emf =
        QByteArray::fromHex("01000000") + QByteArray(36, '\0') + " EMF" + QByteArray(40, '\0');
    QDir(m_dir.path()).mkdir("folder.bmp");
    struct Case {
        QString path;
        int error;
    };
    // Paths that cannot be read as a plain file (missing, a folder, a fifo, a device) give 53,
    // contents that are no picture give 481, and the oversized file gives 7.
    const Case cases[] = {
        {m_dir.filePath("missing.bmp"), 53},
        {m_dir.filePath("folder.bmp"), 53},
        {write("empty.bmp", {}), 481},
        {write("text.bmp", "not a picture at all"), 481},
        {write("placeable.wmf", wmf), 481},
        {write("picture.emf", emf), 481},
        {fifo("fifo.bmp"), 53},
        {"/dev/zero", 53},
        // A picture lives on in a property bag and a form file, and is bounded as they are.
        {sparse("huge.bmp", qint64(1) << 30), 7},
    };
    // The load runs inside the lambda and is deleted there, so a case that wrongly succeeds does
    // not leak.
    for (const Case &c : cases)
        EXPECT_EQ(errorNumber([&] { delete ctl::Picture::load(c.path); }), c.error)
            << c.path.toStdString();
}

TEST_F(PictureTest, DataRoundTripsThroughStorage)
{
    for (const QString name : {"known.bmp", "disc.ico"}) {
        std::unique_ptr<ctl::Picture> p(ctl::Picture::load(kFixtures + "/" + name));
        // data() must hold enough to rebuild both the type and the exact pixels.
        std::unique_ptr<ctl::Picture> back(ctl::Picture::fromData(p->data()));
        EXPECT_EQ(back->type(), p->type());
        EXPECT_EQ(back->image(), p->image());
    }
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(qRgb(1, 2, 3));
    // An image made in memory comes back from storage as a Bitmap.
    std::unique_ptr<ctl::Picture> made(ctl::Picture::fromImage(image));
    std::unique_ptr<ctl::Picture> back(ctl::Picture::fromData(made->data()));
    EXPECT_EQ(back->type(), ctl::PictureType::Bitmap);
    EXPECT_EQ(back->image(), made->image());

    // Empty data is not an error: it gives an empty picture with zero width, while unreadable
    // bytes give 481.
    std::unique_ptr<ctl::Picture> none(ctl::Picture::fromData({}));
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(none->Width(), 0);
    EXPECT_EQ(errorNumber([] { delete ctl::Picture::fromData("junk"); }), 481);
}

TEST_F(PictureTest, AssignCopiesAndClearEmpties)
{
    std::unique_ptr<ctl::Picture> source(ctl::Picture::load(kFixtures + "/disc.ico"));
    ctl::Picture copy;
    // After assign the copy has equal data; clearing it must leave the source untouched.
    copy.assign(*source);
    EXPECT_EQ(copy.type(), ctl::PictureType::Icon);
    EXPECT_EQ(copy.data(), source->data());
    copy.clear();
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_TRUE(copy.data().isEmpty());
    EXPECT_FALSE(source->isEmpty()) << "the copy is independent";
}

TEST_F(PictureTest, DisabledStateDrawsOnlyBitmapsAndIcons)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgb(200, 0, 0));
    std::unique_ptr<ctl::Picture> bitmap(ctl::Picture::fromImage(image));
    ctl::Picture none;

    const QRgb background = qRgb(0, 0, 255);
    // Draws at (2,2) on an 8x8 blue canvas, so the 4x4 bitmap covers pixels 2 to 5: (3,3) lies
    // inside, and (0,0) and (6,6) lie outside.
    auto drawn = [&](const ctl::Picture &p) {
        QImage canvas(8, 8, QImage::Format_ARGB32);
        canvas.fill(background);
        QPainter painter(&canvas);
        ctl::drawDisabledState(painter, QPoint(2, 2), p);
        painter.end();
        return canvas;
    };
    const QImage withBitmap = drawn(*bitmap);
    EXPECT_NE(withBitmap.pixel(3, 3), background) << "drawn where the picture lies";
    EXPECT_NE(withBitmap.pixel(3, 3), qRgb(200, 0, 0)) << "not in its own colours";
    EXPECT_EQ(withBitmap.pixel(0, 0), background) << "nothing outside it";
    EXPECT_EQ(withBitmap.pixel(6, 6), background);

    // An empty picture draws nothing at all.
    const QImage withNone = drawn(none);
    EXPECT_EQ(withNone.pixel(3, 3), background);
}

} // namespace
