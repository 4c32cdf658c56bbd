// The note's paragraph window at this system's fonts: every caption shows whole at the
// design's places, and so do the numbers its boxes show.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "captionfit.h"
#include "notewindow.h"
#include "paragraphdialog.h"

TEST(NoteParagraphCaptions, FitTheirControls)
{
    ParagraphDialog *d = ParagraphDialog::instance();
    ASSERT_TRUE(d);
    EXPECT_EQ(captionfit::cutCaptions(d), "");
    // Each box with the widest text it shows: a line spacing, or millimetres with two decimals.
    for (QLineEdit *box : d->findChildren<QLineEdit *>()) {
        const bool spacing = box->objectName() == QLatin1String("Bx_LineSpacing");
        if (box->objectName() == QLatin1String("Bx_FontName"))
            continue;
        EXPECT_EQ(
            captionfit::cutText(box, spacing ? QStringLiteral("1,25") : QStringLiteral("10,25")),
            "");
    }
    delete NoteWindow::loaded();
}
