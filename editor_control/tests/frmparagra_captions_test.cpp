// The paragraph dialog at this system's fonts: every caption shows whole at the design's
// places, and so does a line spacing the dialog writes.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "captionfit.h"
#include "frmparagra.h"
#include "zrtb.h"

TEST(ParagraphDialogCaptions, FitTheirControls)
{
    zRTB editor; // the dialog lives as long as an editor of its thread does
    frmParagra &f = frmParagra::shared();
    EXPECT_EQ(captionfit::cutCaptions(&f), "");
    // The line spacing box shows the widest value an option writes.
    auto *spacing = f.findChild<QLineEdit *>(QStringLiteral("txtLineSpacing"));
    ASSERT_TRUE(spacing);
    for (const char *text : {"1,25", "1,5", "2"})
        EXPECT_EQ(captionfit::cutText(spacing, QString::fromLatin1(text)), "");
}
