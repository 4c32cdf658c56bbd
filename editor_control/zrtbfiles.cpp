#include "core/automationerror.h"
#include "core/variants.h"
#include "filesystem.h"
#include "forms/messagebox.h"
#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// A failing file command shows its error's number and description.
template <class Step> void showingFailure(Step step)
{
    try {
        step();
    } catch (const ctl::AutomationError &e) {
        ctl::MsgBox(QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
                    ctl::MsgBoxStyle::Critical);
    }
}

QVariant typeOr(const QVariant &type, int missing)
{
    return ctl::isMissing(type) ? QVariant(missing) : type;
}

} // namespace

FileSystem &zRTB::fileSystem()
{
    if (!d->fileSystem)
        d->fileSystem = std::make_unique<FileSystem>();
    return *d->fileSystem;
}

QVariant zRTB::LoadFile(const QString &docFilePath, const QVariant &vFileType)
{
    // The document is named after the file only once it shows that file, so that a save to
    // its name never overwrites a file that failed to load.
    showingFailure([&] {
        d->Rtb->LoadFile(docFilePath, typeOr(vFileType, rtfText));
        d->docParam.docFilePath = docFilePath;
        d->docParam.DocFileName = fileSystem().GetFileName(docFilePath);
    });
    return {};
}

QVariant zRTB::SaveFile(const QString &bstrFileName, const QVariant &vFileType)
{
    showingFailure([&] { d->Rtb->SaveFile(bstrFileName, typeOr(vFileType, rtfText)); });
    return {};
}
