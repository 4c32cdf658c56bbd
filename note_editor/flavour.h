#pragma once

// What differs between the two libraries built from these sources: Quorvin and its earlier build
// Pellow (type library Dronfel). The build definition picks one with NOTE_EDITOR_PELLOW.
struct Flavour {
    const char *applicationTitle; // title of the message boxes that give none of their own
    const char *windowName;       // object name of the editor window
    const char *formatRtf;        // the format label of an RTF note
    const char *formatTxt;        // and of a plain-text note
    const char *editMenuCaption;  // the first menu of the menu bar
    bool bullesFollowsWidth;      // a narrow window hides the menu item "Bulles"
    bool releasedAfterStartUp;    // keep-on-top ends one tick after the start-up renews it
    const char *paraDialogName;   // object name of the paragraph format window
    // The dialogs of the outside tools, and whether the popup offers those tools.
    const char *findName;    // the find and replace dialog
    const char *symbolsName; // the symbol table
    const char *learnName;   // the learning dialog of the OCR clean-up
    bool showsOutsideTools;  // the popup's submenus "Editer avec ..." and "OCR"
};

const Flavour &flavour();
