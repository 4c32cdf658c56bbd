// The view mode: the let sends only a change of mode, while a loaded mode is always applied,
// so that a saved NoWrap unwraps the box the control was created with.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "automation/control.h"
#include "automation/propertybag.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

using Wrap = ctl::RichTextBox::Wrap;

namespace {

struct Recorder : ctl::Container {
    QStringList changed;
    void propertyChanged(ctl::Control *, const QString &name) override { changed << name; }
};

// Both boxes wrap alike; the document box's wrapping.
Wrap wrapOf(const zRTB &c)
{
    EXPECT_EQ(c.state().Rtb->wrap(), c.state().rtbtmp->wrap());
    return c.state().Rtb->wrap();
}

} // namespace

TEST(zRTBViewMode, ANewControlKeepsItsWrappingUntilTheModeChanges)
{
    Recorder form;
    zRTB control;
    control.setContainer(&form);
    control.InitProperties();
    EXPECT_EQ(control.ViewMode(), zRTB::NoWrap);
    EXPECT_EQ(wrapOf(control), Wrap::AtWindow);

    control.setViewMode(zRTB::NoWrap); // the kept mode: nothing is sent
    EXPECT_EQ(wrapOf(control), Wrap::AtWindow);
    control.setViewMode(5); // no such mode: kept, nothing sent
    EXPECT_EQ(control.ViewMode(), 5);
    EXPECT_EQ(wrapOf(control), Wrap::AtWindow);
    control.setViewMode(zRTB::NoWrap);
    EXPECT_EQ(wrapOf(control), Wrap::None);
    control.setViewMode(zRTB::WordWrap);
    EXPECT_EQ(wrapOf(control), Wrap::AtWindow);
    EXPECT_EQ(form.changed, QStringList(4, QStringLiteral("ViewMode")));
}

TEST(zRTBViewMode, ALoadedModeIsAppliedEvenWhenItIsTheKeptOne)
{
    QTemporaryDir pdfFolder;
    ctl::Printers::setPdfFolder(pdfFolder.path());
    ctl::Printer *pdf = ctl::Printers::Item(ctl::Printers::Count() - 1);
    ctl::Printers::setCurrent(pdf);

    struct Case {
        QVariant stored; // invalid: no entry
        Wrap wrap;
    };
    const Case cases[] = {{QVariant(), Wrap::None},
                          {0, Wrap::None},
                          {1, Wrap::AtWindow},
                          {2, Wrap::AtWidth},
                          {7, Wrap::AtWindow}};
    for (const Case &c : cases) {
        ctl::PropertyBag bag;
        if (c.stored.isValid())
            bag.WriteProperty(QStringLiteral("ViewMode"), c.stored);
        zRTB control;
        control.ReadProperties(bag);
        EXPECT_EQ(wrapOf(control), c.wrap) << c.stored.toInt();
        EXPECT_EQ(control.ViewMode(), c.stored.toInt());
        if (c.wrap == Wrap::AtWidth) {
            EXPECT_EQ(control.state().Rtb->targetWidth(), pdf->Width());
        }
    }
}
