// What the host does not see of the forwarding family: the mirror box takes the values its
// rows name, and a change made through the font object reaches the document's editor at once.
#include <gtest/gtest.h>

#include <QWidget>

#include "automation/dispatch.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"
#include "zrtb.h"
#include "zrtbstate.h"

using ctl::Dispatch;

// Each row sets one member on the control through Dispatch::let and reads the same member back
// from the mirror box. Both sides are compared as strings, so a double, a bool and a negated
// attribute all compare alike, and the streamed member name marks a failing row.
TEST(zRTBForward, TheMirrorBoxTakesTheValuesOfItsRows)
{
    zRTB control;
    // The mirror pointer is taken once. Each lambda captures it by reference and reads the mirror
    // only when called, after its row's let has run.
    ctl::RichTextBox *mirror = control.state().rtbtmp;
    struct Case {
        const char *member;
        QVariant value;
        std::function<QVariant()> mirrored;
    };
    // BulletIndent is read through double so that the .5 of 250.5 survives into the string.
    // Enabled is read as the inverse of WA_ForceDisabled, so false means the mirror was explicitly
    // disabled.
    const Case cases[] = {
        {"BulletIndent", 250.5, [&] { return QVariant(double(mirror->BulletIndent())); }},
        {"Enabled", false, [&] { return QVariant(!mirror->testAttribute(Qt::WA_ForceDisabled)); }},
        {"HideSelection", false, [&] { return QVariant(mirror->HideSelection()); }},
        {"Locked", true, [&] { return QVariant(mirror->Locked()); }},
    };
    for (const Case &c : cases) {
        Dispatch::let(&control, QString::fromLatin1(c.member), c.value);
        EXPECT_EQ(c.mirrored().toString(), c.value.toString()) << c.member;
    }
    // A row without the copy leaves the mirror as it was.
    Dispatch::let(&control, QStringLiteral("BackColor"), 0x00FF00);
    EXPECT_NE(mirror->BackColor(), 0x00FF00u);
}

// The font object is fetched as a QObject through Dispatch::get and then cast. The ASSERT stops
// the test if "font" yields no FontObject, because the lets below would otherwise go to a null
// target.
TEST(zRTBForward, AChangeThroughTheFontObjectShowsAtOnce)
{
    zRTB control;
    auto *font = qobject_cast<ctl::FontObject *>(
        Dispatch::get(&control, QStringLiteral("font")).value<QObject *>());
    ASSERT_NE(font, nullptr);
    Dispatch::let(font, QStringLiteral("Size"), 21);
    Dispatch::let(font, QStringLiteral("Name"), QStringLiteral("Georgia"));
    // The font is read straight from the document box's editor, with no event processing after the
    // lets, so both changes must already be applied when the lets return.
    const QFont shown = control.state().Rtb->editor()->font();
    EXPECT_EQ(shown.pointSizeF(), 21);
    EXPECT_EQ(shown.family(), QStringLiteral("Georgia"));
}

// The control is parented to the form, which deletes it. Enabled=false disables only the document
// box, and reading the member back gives false even though the control widget itself stays
// enabled.
TEST(zRTBForward, EnabledIsTheControlsOwnMember)
{
    QWidget form;
    auto *control = new zRTB(&form);
    Dispatch::let(control, QStringLiteral("Enabled"), false);
    EXPECT_FALSE(control->state().Rtb->isEnabled()) << "the document box is disabled";
    EXPECT_TRUE(control->isEnabled()) << "the control itself stays enabled";
    EXPECT_EQ(Dispatch::get(control, QStringLiteral("Enabled")), QVariant(false));
}

// SetParaJustif is called with an in-out QVariant: 5 goes in and 0 is expected back. The form is
// shown so the box has a real geometry, which must keep its size, and its text must come through
// unchanged.
TEST(zRTBForward, SetParaJustifHandsTheBoxItsSizeAndAnswersZero)
{
    QWidget form;
    auto *control = new zRTB(&form);
    form.show();
    control->state().Rtb->setText(QStringLiteral("un paragraphe"));
    const QSize before = control->state().Rtb->size();
    QVariant lr = 5;
    control->SetParaJustif(lr);
    EXPECT_EQ(lr, QVariant(0));
    EXPECT_EQ(control->state().Rtb->size(), before);
    EXPECT_EQ(control->state().Rtb->Text(), QStringLiteral("un paragraphe"));
}
