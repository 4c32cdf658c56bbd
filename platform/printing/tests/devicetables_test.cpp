// The device tables: paper codes to paper sizes, twips to device pixels, unprintable offsets.
#include <QImage>
#include <QPageLayout>
#include <gtest/gtest.h>

#include "core/automationerror.h"
#include "printing/devicecontext.h"
#include "printing/paintdevicecontext.h"
#include "printing/papersize.h"
#include "printing/printer.h"
#include "printingtest.h"

using namespace ctl;

namespace {

// A paper code, the Qt page size it stands for, and the portrait page in twips.
struct PaperCase {
    short code;
    QPageSize::PageSizeId size;
    qint32 widthTwips; // portrait, whole points times 20
    qint32 heightTwips;
};

// A4's 595 x 842 points times 20 give 11900 x 16840 twips. Letter's 612 x 792 points give 12240 x
// 15840.
const PaperCase papers[] = {
    {9, QPageSize::A4, 11900, 16840},    {1, QPageSize::Letter, 12240, 15840},
    {5, QPageSize::Legal, 12240, 20160}, {8, QPageSize::A3, 16840, 23820},
    {11, QPageSize::A5, 8400, 11900},
};

using DeviceTables = printingtest::PdfPrinterTest;

TEST_F(DeviceTables, PaperCodesNameTheirSizesBothWays)
{
    for (const PaperCase &c : papers) {
        SCOPED_TRACE(c.code);
        // Both directions are checked: code to size, and size back to the same code.
        EXPECT_EQ(pageSizeFromPaperCode(c.code).id(), c.size);
        EXPECT_EQ(paperCodeFromPageSize(QPageSize(c.size)), c.code);

        printer->setPaperSize(c.code);
        printer->setOrientation(1);
        EXPECT_EQ(printer->PaperSize(), c.code);
        EXPECT_EQ(printer->Width(), c.widthTwips);
        EXPECT_EQ(printer->Height(), c.heightTwips);
        // In landscape, Width and Height in twips swap.
        printer->setOrientation(2);
        EXPECT_EQ(printer->Width(), c.heightTwips);
        EXPECT_EQ(printer->Height(), c.widthTwips);
    }
}

TEST_F(DeviceTables, CodesThatNameNoPaperAreRefused)
{
    // Covers zero, a negative code and a code far beyond any in the table.
    for (short code : {0, -1, 9999}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(pageSizeFromPaperCode(code).isValid());
        try {
            printer->setPaperSize(code);
            // Reached only when setPaperSize throws nothing.
            ADD_FAILURE() << "accepted";
        } catch (const AutomationError &e) {
            EXPECT_EQ(e.number(), 380);
        }
        // A refused code leaves the paper as it was. 9 is the paper in effect before the loop.
        EXPECT_EQ(printer->PaperSize(), 9);
    }
    // A 123 x 45 mm size that matches no code gives PaperCodeUser and does not fail.
    EXPECT_EQ(paperCodeFromPageSize(QPageSize(QSizeF(123, 45), QPageSize::Millimeter)),
              PaperCodeUser);
}

TEST_F(DeviceTables, PixelsAndTwipsFollowThePrintersResolution)
{
    struct Case {
        short quality; // dots per inch
        float pixels;
        float twips;
    };
    // At 600 dpi one pixel is 1440 / 600 = 2.4 twips. At 300 dpi, 150 pixels are 720 twips. At
    // 1200 dpi, 35 pixels are 35 × 1.2 = 42 twips.
    const Case cases[] = {{600, 600, 1440}, {600, 1, 2.4f}, {300, 150, 720}, {1200, 35, 42}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quality);
        printer->setPrintQuality(c.quality);
        // The printer's LogPixelsX follows the print quality set just before.
        EXPECT_EQ(GetDeviceCaps(printer->hDC(), int(DeviceCap::LogPixelsX)), c.quality);
        EXPECT_FLOAT_EQ(printer->ScaleX(c.pixels, Printer::Pixels, Printer::Twips), c.twips);
        EXPECT_FLOAT_EQ(printer->ScaleY(c.pixels, Printer::Pixels, Printer::Twips), c.twips);
        EXPECT_FLOAT_EQ(printer->ScaleX(c.twips, Printer::Twips, Printer::Pixels), c.pixels);
        // The free conversion functions are checked with absolute tolerances, not with the float
        // comparisons used for ScaleX and ScaleY.
        EXPECT_NEAR(devicePixelsFromTwips(c.twips, c.quality), c.pixels, 1e-4);
        EXPECT_NEAR(twipsFromDevicePixels(c.pixels, c.quality), c.twips, 1e-3);
    }
}

TEST_F(DeviceTables, FixedUnitsConvertAlike)
{
    struct Case {
        short from;
        short to;
        float value;
        float expected;
    };
    // One inch is 1440 twips, one point is 20 twips, and 1440 twips are 25.4 mm. Himetric counts
    // hundredths of a millimetre, so 2540 of them are 25.4 mm.
    const Case cases[] = {
        {Printer::Inches, Printer::Twips, 1, 1440},
        {Printer::Points, Printer::Twips, 12, 240},
        {Printer::Twips, Printer::Millimeters, 1440, 25.4f},
        {Printer::Centimeters, Printer::Twips, 2.54f, 1440},
        {Printer::Himetric, Printer::Millimeters, 2540, 25.4f},
    };
    for (const Case &c : cases) {
        EXPECT_FLOAT_EQ(printer->ScaleX(c.value, c.from, c.to), c.expected);
        EXPECT_FLOAT_EQ(printer->ScaleY(c.value, c.from, c.to), c.expected);
    }
    // A character is 120 twips across but 240 twips down, so X and Y give different results for
    // this unit.
    EXPECT_FLOAT_EQ(printer->ScaleX(1, Printer::Characters, Printer::Twips), 120);
    EXPECT_FLOAT_EQ(printer->ScaleY(1, Printer::Characters, Printer::Twips), 240);
    // Modes 0 and 9 are refused whether they are the unit converted from or the unit converted to.
    for (short bad : {0, 9}) {
        EXPECT_THROW(printer->ScaleX(1, bad, Printer::Twips), AutomationError);
        EXPECT_THROW(printer->ScaleY(1, Printer::Twips, bad), AutomationError);
    }
}

TEST_F(DeviceTables, OffsetsAreTheUnprintableMarginsInPixels)
{
    struct Case {
        QMarginsF marginsPoints;
        int dpi;
        QPoint offset;
        QSize printable;
    };
    // Letter is 612 x 792 points.
    const Case cases[] = {
        {{18, 12, 18, 12}, 600, {150, 100}, {5100 - 300, 6600 - 200}},
        {{18, 12, 18, 12}, 300, {75, 50}, {2550 - 150, 3300 - 100}},
        {{0, 0, 0, 0}, 600, {0, 0}, {5100, 6600}},
        {{36, 0, 0, 72}, 1200, {600, 0}, {10200 - 600, 13200 - 1200}},
    };
    // Margins are turned to pixels at the given resolution: 18 points at 600 dpi are 18 × 600 / 72
    // = 150 pixels. The printable width is the page less both side margins, 5100 − 300.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dpi);
        const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                 c.marginsPoints, QPageLayout::Point);
        const DeviceMetrics m = DeviceMetrics::fromPageLayout(layout, c.dpi);
        EXPECT_EQ(m.offset, c.offset);
        EXPECT_EQ(m.printable, c.printable);
        // The physical size is the whole sheet: 612 × 600 / 72 = 5100 pixels across at 600 dpi.
        EXPECT_EQ(m.physical, QSize(612 * c.dpi / 72, 792 * c.dpi / 72));

        // The same numbers through a device context, as callers ask for them.
        struct LayoutContext : DeviceContext {
            DeviceMetrics m;
            // The context reports exactly the metrics computed above. GetDeviceCaps must read
            // these metrics through the handle.
            DeviceMetrics metrics() const override { return m; }
            // No painter is needed, because only the capabilities are read.
            QPainter *painter() override { return nullptr; }
        } dc;
        dc.m = m;
        EXPECT_EQ(GetDeviceCaps(dc.handle(), int(DeviceCap::PhysicalOffsetX)), c.offset.x());
        EXPECT_EQ(GetDeviceCaps(dc.handle(), int(DeviceCap::PhysicalOffsetY)), c.offset.y());
        EXPECT_EQ(GetDeviceCaps(dc.handle(), int(DeviceCap::HorzRes)), c.printable.width());
        EXPECT_EQ(GetDeviceCaps(dc.handle(), int(DeviceCap::VertRes)), c.printable.height());
        EXPECT_EQ(GetDeviceCaps(dc.handle(), int(DeviceCap::PhysicalWidth)), m.physical.width());
        EXPECT_EQ(GetDeviceCaps(dc.handle(), int(DeviceCap::LogPixelsY)), c.dpi);
        // An index that names no capability gives 0.
        EXPECT_EQ(GetDeviceCaps(dc.handle(), 12345), 0);
    }
}

TEST_F(DeviceTables, ThePdfPrinterPrintsToTheEdges)
{
    printer->setPaperSize(1);
    const qint32 hdc = printer->hDC();
    EXPECT_EQ(GetDeviceCaps(hdc, int(DeviceCap::PhysicalOffsetX)), 0);
    EXPECT_EQ(GetDeviceCaps(hdc, int(DeviceCap::PhysicalOffsetY)), 0);
    // Letter is 8.5 inches across, which at 600 dpi is 5100 pixels. With no offsets, the whole
    // width is printable.
    EXPECT_EQ(GetDeviceCaps(hdc, int(DeviceCap::HorzRes)), 5100);
    EXPECT_FLOAT_EQ(printer->ScaleWidth(), 12240);
    EXPECT_FLOAT_EQ(printer->ScaleHeight(), 15840);
    // Inches changes only the Scale values, which now give the page in inches.
    printer->setScaleMode(Printer::Inches);
    EXPECT_FLOAT_EQ(printer->ScaleWidth(), 8.5f);
    EXPECT_EQ(printer->Width(), 12240); // always twips
}

TEST_F(DeviceTables, APictureIsADeviceOfItsOwnResolution)
{
    QImage image(300, 200, QImage::Format_RGB32);
    // 150 dots per inch is about 5906 dots per metre. It reads back as 150, as the check on
    // LogPixelsX shows.
    image.setDotsPerMeterX(qRound(150 / 0.0254));
    image.setDotsPerMeterY(qRound(150 / 0.0254));
    qint32 handle;
    {
        PaintDeviceContext dc(&image);
        // The handle is kept outside the block to show what it becomes once the context is
        // destroyed.
        handle = dc.handle();
        EXPECT_EQ(DeviceContext::fromHandle(handle), &dc);
        EXPECT_EQ(GetDeviceCaps(handle, int(DeviceCap::LogPixelsX)), 150);
        EXPECT_EQ(GetDeviceCaps(handle, int(DeviceCap::HorzRes)), 300);
        EXPECT_EQ(GetDeviceCaps(handle, int(DeviceCap::VertRes)), 200);
        EXPECT_EQ(GetDeviceCaps(handle, int(DeviceCap::PhysicalOffsetX)), 0);
    }
    // Once the context is destroyed, its handle finds no context and every capability reads 0.
    EXPECT_EQ(DeviceContext::fromHandle(handle), nullptr);
    EXPECT_EQ(GetDeviceCaps(handle, int(DeviceCap::LogPixelsX)), 0);
}

} // namespace
