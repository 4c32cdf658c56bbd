// A look file is read once, whole and unchanged, or not at all.
#include <QVariant>
#include <gtest/gtest.h>
#include <string>

#include "errornumber.h"
#include "filewriter.h"
#include "msg.h"
#include "scratchfolder.h"
#include "system/filelayer.h"

class LookLoad : public ScratchFolderTest {};

// Another program rewrites the look file all the time, in place, with another caption each time
// and a line a character longer; the file layer waits at each piece it reads until the file has
// been written since. The load fails with error 75 after its tries, and the look is as it was:
// no entry comes from one version of the file and another from the next.
TEST_F(LookLoad, ALookFileRewrittenAllTheTimeIsNotLoaded)
{
    msg m;
    m.set_strOk(QStringLiteral("avant"));
    QString path = write(QStringLiteral("look.ini"), "[STRING]\r\nstrOk=Valider\r\n");
    filewriter::Writer writer(path.toStdString(), filewriter::Mode::Rewrite, [](long w) {
        return std::string("[STRING]\r\nstrOk=") + (w % 2 ? "Valider" : "Accepter") + "\r\n;" +
               std::string(size_t(w), '-') + "\r\n";
    });
    ASSERT_TRUE(writer.started());
    int reads = 0;
    ctl::FileLayer::setFaultHook([&](ctl::FileLayer::Operation op, const QString &) {
        return op == ctl::FileLayer::Operation::Read && writer.failBeforePiece(reads);
    });
    const QVariant all(true);
    EXPECT_EQ(errorNumber([&] { m.LoadProperties(path, all, all, all, all, all); }), 75);
    ctl::FileLayer::setFaultHook({});
    EXPECT_TRUE(writer.stop());
    EXPECT_EQ(m.strOk(), QStringLiteral("avant"));
}
