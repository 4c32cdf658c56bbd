// The OCR tools of the editor window: starting the OCR programs, cleaning up recognised text
// with the learned correction list and fixed punctuation rules, learning a correction, and
// opening the list in the word processor.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/automationerror.h"
#include "correctionlist.h"
#include "etatnote.h"
#include "forms/messagebox.h"
#include "keepontop.h"
#include "learndialog.h"
#include "notemessage.h"
#include "notewindow.h"
#include "outsideprograms.h"
#include "paragraphspacing.h"
#include "replaceall.h"
#include "richtext/box/richtextbox.h"

namespace {

// Runs one step of a sequence whose failing steps are skipped.
template <typename Step> void skipFailure(Step step)
{
    try {
        step();
    } catch (const ctl::AutomationError &) {
    }
}

} // namespace

void NoteWindow::MnuPopOcrNettoyer()
{
    EtatNote &e = etatNote();
    if (e.ExtFch == QLatin1String("txt")) {
        noteMessage(QStringLiteral("Pour code RTF uniquement"), ctl::MsgBoxStyle::Information);
        return;
    }
    if (noteLocked())
        return;
    AppliquerListCorr(m_box, e.CheminListCorr);
    RA(m_box, QStringLiteral(","), QStringLiteral(", "));
    RA(m_box, QStringLiteral(";"), QStringLiteral(" ; "));
    RA(m_box, QStringLiteral(" ,"), QStringLiteral(","));
    for (std::int32_t count = 1; count > 0;)
        RA(m_box, QStringLiteral("  "), QStringLiteral(" "), &count);

    std::int32_t reply = 0;
    skipFailure([&] { m_box->SetFocus(); });
    skipFailure([&] { selectAll(); });
    skipFailure([&] { m_box->setSelFontSize(11); });
    skipFailure([&] { m_box->setSelFontName(QStringLiteral("Times New Roman")); });
    skipFailure([&] { EcrireInterligne(20, reply); });
    skipFailure([&] { m_box->setSelIndent(150); });
    skipFailure([&] { m_box->setSelHangingIndent(-150); });
    skipFailure([&] { m_box->setRightMargin(0); });
    skipFailure([&] { EcrireEspAvant(60, reply); });
}

void NoteWindow::MnuPopOcrApprendre()
{
    if (m_box->SelLength() <= 0) {
        noteMessage(QStringLiteral("Faire une sélection"), ctl::MsgBoxStyle::OKOnly);
        return;
    }
    // The clipboard is emptied only to take the selection.
    QApplication::clipboard()->clear();
    m_box->SetFocus();
    m_box->copy();
    LibererDessus();
    showLearnDialog(this);
    RetablirDessus();
}

void NoteWindow::startOcrProgram(int program)
{
    const OutsideProgram which =
        program == 0 ? OutsideProgram::ReadIris : OutsideProgram::FineReader;
    const QString path = program == 0 ? etatNote().CheminReadIris : etatNote().CheminFineReader;
    if (executablePath(path).isEmpty())
        return;
    const ProgramCommand command = programCommand(which, {}, {}, {});
    if (command.program.isEmpty())
        return;
    LibererDessus();
    ctl::ChildProcesses::start(command.program, command.arguments, programKey(which));
}

void NoteWindow::MnuPopOcrListCorr()
{
    const EtatNote &e = etatNote();
    // A list named relative to the host is found from the current folder, and handed over by its
    // full path, so that no program reads it as an option of its own ("-h/ListCorr.txt").
    const QString list = QFileInfo(e.CheminListCorr).absoluteFilePath();
    if (executablePath(e.CheminAtlantis).isEmpty() || e.CheminListCorr.isEmpty() ||
        !QFileInfo(list).isFile()) {
        noteMessage(QStringLiteral("Edition impossible\r\nEditeur ou ListCorr introuvable"),
                    ctl::MsgBoxStyle::Critical);
        return;
    }
    // A folder of this start's own, for the profile the word processor keeps of it: once the
    // program has ended, the profile goes, and the folder when nothing else was left in it.
    QTemporaryDir made(QDir(e.RepTmp).filePath(QStringLiteral("listcorr-XXXXXX")));
    if (!made.isValid()) {
        noteMessage(QStringLiteral("Erreur fichier temporaire"), ctl::MsgBoxStyle::Critical);
        return;
    }
    made.setAutoRemove(false);
    const QString folder = made.path();
    // What the user left there stays, and is told once the event loop runs again: the end may be
    // seen inside any question about the program.
    const auto removeFolder = [folder] {
        if (!removeOwnFolder(folder, {}))
            QMetaObject::invokeMethod(
                qApp, [folder] { tellLeftBehind({folder}); }, Qt::QueuedConnection);
    };
    const ProgramCommand command =
        programCommand(OutsideProgram::Atlantis, list, e.pModelWord, folder);
    if (command.program.isEmpty()) {
        removeFolder();
        return;
    }
    LibererDessus();
    const ctl::ChildProcesses::Handle child = ctl::ChildProcesses::start(
        command.program, command.arguments, programKey(OutsideProgram::Atlantis));
    ctl::ChildProcesses::whenEnded(child, removeFolder);
}
