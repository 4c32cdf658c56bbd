/*
 * Gives each test a fresh, shown RichTextBox of 400 by 300 inside one widget application, which is
 * created on first use and then shared by every later test in the run.
 */
#include "boxtest.h"

#include <QApplication>

#include "core/variants.h"

namespace ctl::test {

namespace {

void ensureApplication()
{
    if (QApplication::instance())
        return;
    // Static, because the application keeps using argc and argv after it is constructed.
    static int argc = 1;
    static char name[] = "richtextbox_test";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace

void BoxTest::SetUp()
{
    ensureApplication();
    box = std::make_unique<RichTextBox>();
    box->resize(400, 300);
    box->show();
    QApplication::processEvents();
}

void BoxTest::TearDown()
{
    box.reset();
}

void BoxTest::select(int start, int length)
{
    box->setSelStart(start);
    box->setSelLength(length);
}

bool isNullValue(const QVariant &value)
{
    return isNull(value);
}

} // namespace ctl::test
