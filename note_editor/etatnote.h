#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The state the launcher, the editor window and its routines share. One copy per thread: every
// launcher of a thread drives the same editor window through it.
struct EtatNote {
    QString pNomAppli;
    QString pStrOrchm; // the note: a file path (file mode) or its text; after editing, the result
    QString pTitreFenetre;
    QString pTitreCadre;
    QString pCouleurFen;
    QString pSScleReg; // settings section of the window geometry
    QString pAttribut;
    QString pModelWord;
    QString CheminListCorr;

    std::int32_t CouleurFen = 0;
    bool EstFichier = false;
    QString CheminFch; // the file loaded and saved: the note file, or a temporary file
    QString ExtFch;    // its three-letter lower-case extension
    bool LectureSeule = false;
    bool DocSupprime = false;
    bool Ferme = false;
    bool PremiereActivation = false;
    std::int16_t Dessus = 0; // 1 kept on top, 0 released
    bool FenFmtOuverte = false;
    bool FenParaChargee = false;
    bool DemandeFocusFmt = false;
    std::int32_t CptDemarrage = 0;
    std::array<QString, 4> NomsStyles;

    QString RepTmp; // the temporary folder, without a trailing separator

    // The outside programs (outsideprograms.h) and the hand-off to an outside editor.
    QString RepMesDocs;
    QString RepProgFiles;
    QString CheminQjot; // each program's executable, empty when it cannot be started
    QString CheminAtlantis;
    QString CheminWinWord;
    QString CheminReadIris;
    QString CheminFineReader;
    std::int32_t ModeEditeur = 0; // 1 Qjot, 2 Atlantis, 3 WinWord
    QString ChmCopie;             // the exchange copy of the running hand-off
};

// This thread's state; fields start empty, zero or false.
EtatNote &etatNote();
