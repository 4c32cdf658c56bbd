/*
 * Tests unattended answering of message boxes, popup menus and open windows. Message boxes and
 * popup menus take one answer from the queue when shown and record what they offered; an answer
 * that fits no button is kept for takeUnfitAnswers. Open windows instead register takers that run
 * when the host pumps, in the order they were added, each free to drain the queue.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

#include "forms/messagebox.h"
#include "forms/modal.h"
#include "forms/popupmenu.h"
#include "forms/unattended.h"

using namespace ctl;

TEST(Unattended, MessageBoxesAnswerFromTheQueueOrTheDefaultButton)
{
    ASSERT_TRUE(Unattended::enabled());
    // Cleared so the seven records counted at the end belong to this test alone.
    Unattended::clearShown();
    struct Case {
        int style;
        QVariant answer; // invalid: no answer queued
        int result;
    };
    // With no answer the default button wins: Yes, or No with DefaultButton2. A caption such as
    // Annuler, a name such as no, or a result number picks a button.
    const Case cases[] = {
        {MsgBoxStyle::YesNo, QVariant(), MsgBoxResult::Yes},
        {MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2, QVariant(), MsgBoxResult::No},
        {MsgBoxStyle::YesNoCancel, QStringLiteral("Annuler"), MsgBoxResult::Cancel},
        {MsgBoxStyle::YesNoCancel, QStringLiteral("no"), MsgBoxResult::No},
        {MsgBoxStyle::OKCancel, MsgBoxResult::Cancel, MsgBoxResult::Cancel},
        {MsgBoxStyle::OKOnly, MsgBoxResult::Yes, MsgBoxResult::OK}, // not one of its buttons
    };
    for (const Case &c : cases) {
        if (c.answer.isValid())
            Unattended::queueAnswer(c.answer);
        EXPECT_EQ(MsgBox("?", c.style, "T"), c.result) << c.style;
    }
    // The answer that fit no button is reported, with the buttons offered.
    EXPECT_EQ(Unattended::takeUnfitAnswers(), QStringList({"the answer 6 fits none of: OK (1)"}));
    // An unfit string also falls back to the default button, Yes, and the report quotes the
    // string.
    Unattended::queueAnswer(QStringLiteral("Peut-être"));
    EXPECT_EQ(MsgBox("?", MsgBoxStyle::YesNo, "T"), MsgBoxResult::Yes);
    EXPECT_EQ(Unattended::takeUnfitAnswers(),
              QStringList({"the answer \"Peut-être\" fits none of: Oui (6), Non (7)"}));
    // Taking the reports empties them.
    EXPECT_TRUE(Unattended::takeUnfitAnswers().isEmpty());
    const QList<Shown> shown = Unattended::shown();
    // Six cases plus the Peut-être box make seven records; the third, YesNoCancel, shows three
    // buttons.
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown[2].buttons, QStringList({"Oui", "Non", "Annuler"}));
    EXPECT_EQ(shown[0].title, "T");
}

TEST(Unattended, PopupMenusReturnTheChosenCommandOrNone)
{
    const QList<PopupItem> items = {{"&Couper", 1},
                                    PopupItem::separator(),
                                    {"-", 4},
                                    {"Format", 0, {{"Gras", 21}, {"Italique", 22, {}, true, true}}},
                                    {"Coller", 3, {}, false}};
    // With no answer queued the popup returns 0, no command.
    EXPECT_EQ(showPopupMenu(items, {10, 10}), 0);
    Unattended::queueAnswer(22);
    EXPECT_EQ(showPopupMenu(items, {10, 10}), 22);
    // A caption without its & marker still matches, so Couper picks command 1.
    Unattended::queueAnswer("Couper");
    EXPECT_EQ(showPopupMenu(items, {10, 10}), 1);
    Unattended::queueAnswer(3); // disabled
    EXPECT_EQ(showPopupMenu(items, {10, 10}), 0);
    // A "-" caption is an ordinary command; only the separator kind is not one.
    Unattended::queueAnswer("-");
    EXPECT_EQ(showPopupMenu(items, {10, 10}), 4);
    // Submenu entries stand in place of Format and the separator shows as -, with the enabled and
    // checked lists running parallel.
    EXPECT_EQ(Unattended::shown().last().buttons,
              QStringList({"&Couper", "-", "-", "Gras", "Italique", "Coller"}));
    EXPECT_EQ(Unattended::shown().last().enabled,
              QList<bool>({true, true, true, true, true, false}));
    EXPECT_EQ(Unattended::shown().last().checked,
              QList<bool>({false, false, false, false, true, false}));
}

TEST(Unattended, OpenWindowsTakeTheirAnswersWhenTheHostPumps)
{
    ASSERT_TRUE(Unattended::enabled());
    Unattended::clearAnswers();
    QStringList taken;
    auto owner = std::make_unique<QObject>();
    QObject other;
    // This taker drains the whole queue, so any taker after it finds nothing queued.
    Unattended::addAnswerTaker(owner.get(), [&] {
        while (const auto a = Unattended::takeAnswer())
            taken << QStringLiteral("first:") + a->toString();
    });
    Unattended::addAnswerTaker(&other, [&] { taken << QStringLiteral("second"); });

    Unattended::queueAnswer(QStringLiteral("a"));
    Unattended::queueAnswer(QStringLiteral("b"));
    EXPECT_TRUE(taken.isEmpty()); // nothing is taken until the host pumps
    ctl::pump(1);
    // Both takers ran once in the order added.
    EXPECT_EQ(taken, QStringList({"first:a", "first:b", "second"}));

    // A taker goes with its owner, or when removed.
    taken.clear();
    // Destroying the owner removes its taker, so c stays queued.
    owner.reset();
    Unattended::queueAnswer(QStringLiteral("c"));
    ctl::pump(1);
    EXPECT_EQ(taken, QStringList({"second"}));
    // With no taker left, c remains for a direct takeAnswer.
    Unattended::removeAnswerTakers(&other);
    ctl::pump(1);
    EXPECT_EQ(taken, QStringList({"second"}));
    EXPECT_EQ(Unattended::takeAnswer(), QVariant(QStringLiteral("c")));
}
