// Every reader of the editor control reads through the file layer: a FIFO, an endless device or
// a file too large for what reads it answers with the member's own error at once, without
// waiting on it or reading it whole.
#include <gtest/gtest.h>

#include <functional>

#include "api1.h"
#include "automation/collection.h"
#include "errornumber.h"
#include "filesystem.h"
#include "scratchfolder.h"
#include "system/filelayer.h"
#include "zrtb.h"

namespace {

class zRTBReaders : public ScratchFolderTest {
protected:
    zRTB control;
    Api1 api;
};

} // namespace

TEST_F(zRTBReaders, SpecialAndOversizedFilesAnswerWithAnError)
{
    // Settings-sized readers (the style members' lines, the style file, INI files) refuse a
    // gigabyte; document readers take what a text box can hold, and refuse more before reading.
    const QString settingsSized = sparse(QStringLiteral("styles.ini"), qint64(1) << 30);
    const QString beyondTheBox =
        sparse(QStringLiteral("lettre.rtf"), ctl::FileLayer::kDocumentSizeLimit + 1);
    const QString pipe = fifo(QStringLiteral("fifo.rtf"));
    const QString zero = QStringLiteral("/dev/zero");

    struct Reader {
        const char *name;
        std::function<void(QString path)> read;
        int special; // the error for a FIFO or a device
        QString tooLarge;
        int tooLargeError;
    };
    const Reader readers[] = {
        {"FileToStr", [&](QString p) { (void)control.FileToStr(p); }, 75, beyondTheBox, 75},
        {"LoadRtBFile", [&](QString p) { control.LoadRtBFile(p); }, 75, beyondTheBox, 75},
        {"ReadLines", [&](QString p) { (void)FileSystem().ReadLines(p); }, 75, settingsSized, 7},
        {"INIReadStyCollect",
         [&](QString p) {
             ctl::Collection *list = nullptr;
             api.INIReadStyCollect(p, list);
         },
         53, settingsSized, 7},
        {"INIRead",
         [&](QString p) {
             QString section = QStringLiteral("Section"), key = QStringLiteral("Clé"), def;
             (void)api.INIRead(section, key, def, p);
         },
         0, settingsSized, 7},
        {"INIWriteItem",
         [&](QString p) {
             QString section = QStringLiteral("Section"), key = QStringLiteral("Clé"),
                     value = QStringLiteral("v");
             (void)api.INIWriteItem(section, key, value, p);
         },
         0, settingsSized, 7},
    };
    for (const Reader &r : readers) {
        for (const QString &special : {pipe, zero})
            EXPECT_EQ(errorNumber([&] { r.read(special); }), r.special)
                << r.name << " " << special.toStdString();
        EXPECT_EQ(errorNumber([&] { r.read(r.tooLarge); }), r.tooLargeError) << r.name;
    }
    EXPECT_EQ(QFileInfo(settingsSized).size(), qint64(1) << 30) << "nothing written";
}
