/*
 * Keeps one process-wide collection of printers, built on the first call of any Printers function:
 * a Printer for each queue Qt reports, then the PDF printer last, each then given its stored
 * settings. Every static goes through collection(), so the system is read only once, and a post
 * routine deletes the printers and the state when the application goes.
 */
#include "printers.h"

#include <QCoreApplication>
#include <QList>
#include <QPrinterInfo>

#include "core/automationerror.h"
#include "pdfprinterdevice.h"
#include "printer.h"
#include "storedprintersettings.h"
#include "system/folders.h"
#include "systemprinterdevice.h"

namespace ctl {

namespace {

struct Collection {
    QList<Printer *> printers; // owned
    Printer *current = nullptr;
    // Empty means the documents folder, as pdfFolder() reads it.
    QString pdfFolder;
};

Collection *collectionState = nullptr;

void dropCollection()
{
    if (!collectionState)
        return;
    qDeleteAll(collectionState->printers);
    delete collectionState;
    collectionState = nullptr;
}

Collection &collection()
{
    if (collectionState)
        return *collectionState;
    collectionState = new Collection;
    // Printers hold print jobs and Qt's print support: they go before the application does.
    qAddPostRoutine(dropCollection);
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        auto *printer = new Printer(std::make_unique<SystemPrinterDevice>(info));
        collectionState->printers.append(printer);
        // A default name that matches no queue leaves current null until the fallback below.
        if (info.printerName() == defaultName)
            collectionState->current = printer;
    }
    auto *pdf =
        new Printer(std::make_unique<PdfPrinterDevice>([] { return Printers::pdfFolder(); }));
    collectionState->printers.append(pdf);
    // Size above 1 means at least one system printer precedes the PDF one; with none, the PDF
    // printer is the only one and becomes current.
    if (!collectionState->current)
        collectionState->current =
            collectionState->printers.size() > 1 ? collectionState->printers.first() : pdf;
    // Stored settings are applied only once every printer exists.
    for (Printer *printer : std::as_const(collectionState->printers))
        applyStoredPrinterSettings(*printer);
    return *collectionState;
}

} // namespace

int Printers::Count()
{
    return int(collection().printers.size());
}

Printer *Printers::Item(int index)
{
    const Collection &c = collection();
    // Valid indexes run 0 to Count()-1; with three queues the PDF printer is Item(3).
    if (index < 0 || index >= c.printers.size())
        raiseError(9);
    return c.printers.at(index);
}

Printer *Printers::current()
{
    return collection().current;
}

void Printers::setCurrent(Printer *printer)
{
    Collection &c = collection();
    // Only a printer of this collection can become current; null or any other Printer gets error
    // 5.
    if (!c.printers.contains(printer))
        raiseError(5);
    c.current = printer;
}

QString Printers::pdfFolder()
{
    const QString &folder = collection().pdfFolder;
    return folder.isEmpty() ? folderPath(Folder::Documents) : folder;
}

void Printers::setPdfFolder(const QString &folder)
{
    collection().pdfFolder = folder;
}

} // namespace ctl
