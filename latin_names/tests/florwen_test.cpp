#include <gtest/gtest.h>

#include <QImage>

#include "automation/dispatch.h"
#include "florwen.h"
#include "qstringprinter.h"

// The interface as hosts see it: every member under its published name, in interface order;
// the two flags and their readers are properties, the rest take an optional raw name by
// reference.
TEST(Florwen, PublishedInterface)
{
    const QList<ctl::Member> members = ctl::Dispatch::members(&Florwen::staticMetaObject);
    QStringList names;
    for (const ctl::Member &m : members)
        names << m.name;
    EXPECT_EQ(names.join(u' '),
              u"EstCorrigé EstErreur bEstCorrigé bEstErreur vasMotbrut vasCombLin vaiIndic "
              u"sNomLatSsAut sNomLatDerAut sNomLatAutPpal sDerAuteur sAuteurPpal sNomLatComplet "
              u"sNomLatCpltCF sGenre sEspèce iRangTaxo sCrochetsFin");
    for (const ctl::Member &m : members) {
        const bool flag = m.name.contains(u"EstCorrig") || m.name.contains(u"EstErreur");
        if (flag) {
            EXPECT_EQ(m.kind, ctl::MemberKind::Property) << m.name.toStdString();
            EXPECT_EQ(m.canLet, !m.name.startsWith(u'b')) << m.name.toStdString();
        } else {
            EXPECT_EQ(m.minArgs, 0) << m.name.toStdString();
            EXPECT_EQ(m.maxArgs, 1) << m.name.toStdString();
            EXPECT_EQ(m.parameters, QStringList{u"ByRef NomLatBrut"_qs}) << m.name.toStdString();
        }
    }
}

// The raw name is passed by reference: the caller's variable receives the name as analysed.
TEST(Florwen, RawNameVariableReceivesTheNameAsAnalysed)
{
    Florwen f;
    QVariant name = QStringLiteral("Rosa  canina");
    f.sGenre(name);
    EXPECT_EQ(name.toString(), u"Rosa canina");

    name = QStringLiteral("ROSA CANINA");
    f.sGenre(name);
    EXPECT_EQ(name.toString(), u"ROSA CANINA"); // the same name, case aside: left alone

    name = QString();
    f.sGenre(name);
    EXPECT_EQ(name.toString(), u"Rosa canina"); // an empty name receives the last one

    QVariant missing;
    EXPECT_EQ(f.sGenre(missing), u"Rosa");
    EXPECT_FALSE(missing.isValid()); // nothing was passed, nothing is written

    name = QStringLiteral("+ Crataegomespilus dardarii");
    f.vasMotbrut(name);
    EXPECT_EQ(name.toString(), u"+_Crataegomespilus dardarii");
}

namespace {

QImage face(int width, int height)
{
    Florwen f;
    f.resize(width, height);
    return f.grab().toImage();
}

bool green(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 255, 0);
}

} // namespace

// Five rings with the control's proportions, just inside its edge: along the middle row the
// green band runs over the radii R - 7 to R - 3 of the longer side, along the middle column over
// the same radii scaled to the shorter one.
TEST(Florwen, FaceOfFiveGreenRings)
{
    const QImage wide = face(100, 60);
    const int cx = 50;
    const int cy = 30;
    EXPECT_FALSE(green(wide, 0, cy));
    for (int x = 50 - 47; x <= 50 - 43; ++x)
        EXPECT_TRUE(green(wide, x, cy)) << x;
    EXPECT_FALSE(green(wide, 50 - 40, cy));
    EXPECT_FALSE(green(wide, cx, cy));
    // Vertically the radii are 43..47 times 60/100: 25.8 to 28.2.
    EXPECT_TRUE(green(wide, cx, 30 - 27));
    EXPECT_FALSE(green(wide, cx, 30 - 23));

    const QImage tall = face(60, 100);
    EXPECT_TRUE(green(tall, 30, 50 - 45));
    EXPECT_TRUE(green(tall, 30 - 27, 50));
    EXPECT_FALSE(green(tall, 30, 50));
}

TEST(Florwen, SmallControlDrawsOnlyTheRingsThatFit)
{
    const QImage tiny = face(8, 8); // R = 4: every radius is 1 or below
    int greens = 0;
    for (int y = 0; y < tiny.height(); ++y)
        for (int x = 0; x < tiny.width(); ++x)
            greens += green(tiny, x, y);
    EXPECT_GT(greens, 0);  // the ring of radius 1
    EXPECT_LT(greens, 20); // and nothing of the others
    const QImage none = face(6, 6);
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            EXPECT_FALSE(green(none, x, y));
}
