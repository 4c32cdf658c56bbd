// The note editor's launchers on the demo form: each shows its fixed icon. Outside a headless run
// the Quorvin launcher also opens its editor window on a sample note.
["Quorvin.BxRtfTxt", "Dronfel.CoBxRtf"].forEach(function (cls) {
  var launcher = Demo.control(cls);
  if (!launcher)
    return;
  launcher.pCouleurFen = String(0xE8F4FF);
  launcher.pTitreCadre = "Note";
  launcher.pSScléReg = "Demo";
  Demo.shot(cls, launcher);
});

var q = Demo.control("Quorvin.BxRtfTxt");
if (q && !Demo.headless()) {
  q.pTitreFenêtre = "Pennotel : note de d\u00e9monstration";
  q.pStrOrchm = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs22 " +
                "{\\b Note de d\\'e9monstration}\\par " +
                "Le bouton droit ouvre le menu : enregistrer, quitter, garder la fen\\'eatre " +
                "au-dessus.\\par }";
  q.ShowPennot();
  // The note, then its find dialog opened from its menu, each beside the others on the screen.
  Demo.placeWindow("Fo_Rtf");
  Demo.menu("Fo_Rtf", "mnuEdtTrouver");
  Demo.placeWindow("Fo_Trouver");
}
