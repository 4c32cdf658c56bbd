/*
 * Connects the control to its settings file and its paragraph styles. IniAppAndSty fills the
 * shared StyleSettings with the paths and loads the style names. The INI methods pass through to
 * api() and hand back the file path it used. ReadMargins takes printer margins from the settings,
 * and ApplyStyle applies a style chosen by index to the current paragraph.
 */
#include <QFileInfo>
#include <array>
#include <exception>

#include "api1.h"
#include "automation/collection.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/modal.h"
#include "frmparagra.h"
#include "richtext/box/richtextbox.h"
#include "stylenumbers.h"
#include "stylesettings.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

QString optionalText(const QVariant &v)
{
    // A missing argument becomes an empty string.
    return ctl::isMissing(v) ? QString() : ctl::toText(v);
}

} // namespace

void zRTB::IniAppAndSty(const QString &AppDirPath, QString &AppName, QVariant &IniFilePath)
{
    StyleSettings &s = styleSettings();
    const QString given = optionalText(IniFilePath);
    const SettingsPaths p = settingsPaths(AppDirPath, AppName, given);
    s.gAppDirPath = AppDirPath;
    s.gAppName = p.appName;
    s.gIniFilePath = p.iniFile;
    s.gStyFilePath = p.styFile;
    // The caller's path is filled in only when it gave none.
    if (given.isEmpty())
        IniFilePath = p.iniFile;
    // Without a style file the names stay as they were and no change is signalled.
    if (!QFileInfo(s.gStyFilePath).isFile())
        return;
    QString file = s.gStyFilePath;
    api().INIReadStyCollect(file, s.gStyNames);
    RaiseStyCollectChange();
}

QVariant zRTB::IniFilePath() const
{
    return styleSettings().gIniFilePath;
}

QString zRTB::INIRead(QString &stSection, QString &stKey, QVariant &Default, QVariant &IniFilePath)
{
    QString def = optionalText(Default);
    QString file = optionalText(IniFilePath);
    const QString value = api().INIRead(stSection, stKey, def, file);
    // Whatever the call leaves in file goes back into the caller's argument.
    IniFilePath = file;
    return value;
}

void zRTB::INIWriteItem(QString &stSection, QString &stKey, QString &stValue, QVariant &IniFilePath)
{
    QString file = optionalText(IniFilePath);
    api().INIWriteItem(stSection, stKey, stValue, file);
    IniFilePath = file;
}

void zRTB::INIDeleteItem(QString &stSection, QString &stKey, QVariant &IniFilePath)
{
    QString file = optionalText(IniFilePath);
    api().INIDeleteItem(stSection, stKey, file);
    IniFilePath = file;
}

void zRTB::INIDeleteSection(QString &stSection, QVariant &IniFilePath)
{
    QString file = optionalText(IniFilePath);
    api().INIDeleteSection(stSection, file);
    IniFilePath = file;
}

qint32 zRTB::OnTopwin(qint32 hwnd, bool Topmost)
{
    return api().OnTopwin(hwnd, Topmost);
}

void zRTB::ReadMargins()
{
    const std::array<std::pair<const char *, QVariant(::docParam::*)>, 4> margins{{
        {"LeftMargin", &::docParam::LeftMargin},
        {"TopMargin", &::docParam::TopMargin},
        {"RightMargin", &::docParam::RightMargin},
        {"BottomMargin", &::docParam::BottomMargin},
    }};
    for (const auto &[key, field] : margins) {
        QString section = QStringLiteral("Imprimante");
        QString name = QString::fromLatin1(key);
        QString def;
        QString file;
        // Each key is read from the Imprimante section with an empty default and file. A number is
        // rounded half to even, so 566.5 gives 566. Text that is no number, or lies beyond the
        // 32-bit range, gives 1440 stored as a 16-bit value.
        const auto v = stylenumbers::read(api().INIRead(section, name, def, file));
        const double r = v ? ctl::roundHalfEven(*v) : 0;
        if (v && r >= INT32_MIN && r <= INT32_MAX)
            d->docParam.*field = std::int32_t(r);
        else
            d->docParam.*field = std::int16_t(1440);
    }
}

void zRTB::ApplyStyle(short Index)
{
    QString name;
    // Indexes 0 and 1 are fixed names. From 2 on, Index 2 takes the list's item 1, and an index
    // past the list leaves the name empty.
    if (Index == 0)
        name = QStringLiteral("Standard");
    else if (Index == 1)
        name = QStringLiteral("Marbrin");
    else if (ctl::Collection *list = styleSettings().gStyNames;
             list && Index - 1 >= 1 && Index - 1 <= list->Count())
        name = ctl::toText(list->Item(Index - 1));
    TParaStyle style;
    try {
        style = frmParagra::shared().ReadStyle(name);
    } catch (const std::exception &) {
        // A read that fails applies an empty record, as the steps below skip what fails.
    }
    try {
        ApplyParaStyle(style);
    } catch (const std::exception &) {
    }
}

void zRTB::ApplyParaStyle(TParaStyle &newSty)
{
    // The paragraph is selected first, and each setter works on that selection with events
    // processed between steps. The font is applied last.
    api().SelectParagraph(d->Rtb, -1);
    ctl::DoEvents();
    SetLineSpacing(ctl::toInt32(ctl::roundHalfEven(newSty.LineSpacing)));
    ctl::DoEvents();
    SetAlignment(newSty.Alignment);
    ctl::DoEvents();
    SetLeftIndent(newSty.LeftIndent, false);
    ctl::DoEvents();
    SetLine1Indent(newSty.Line1Indent, false);
    ctl::DoEvents();
    SetRightIndent(newSty.RightIndent, false);
    ctl::DoEvents();
    SetSpaceBefore(newSty.SpaceBefore, false);
    ctl::DoEvents();
    SetSpaceAfter(newSty.SpaceAfter, false);
    ctl::DoEvents();
    d->Rtb->setSelFontName(newSty.font.Name);
    d->Rtb->setSelFontSize(newSty.font.Size);
    d->Rtb->setSelColor(newSty.font.Color);
}

void zRTB::ShowFrmPara(qint32 &l, qint32 &T)
{
    frmParagra &f = frmParagra::shared();
    f.workOn(this, d->Rtb);
    f.T = T;
    f.l = l;
    // The form is modeless, so this returns while the form stays open.
    f.showModeless();
}

void zRTB::RaiseStyCollectChange()
{
    // The whole name list goes out as one object inside a variant.
    QVariant names = QVariant::fromValue<QObject *>(styleSettings().gStyNames);
    emit StyCollectChange(names);
}
