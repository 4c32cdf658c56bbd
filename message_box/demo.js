// The picture button's looks: normal (grey picture), hovered, pressed and disabled.
(function () {
  var b = Demo.control("Tessaly.IeButton");
  if (!b) return;
  var pictures = Host.loadForm(Host.folder("app") + "/../demo/tessaly-pictures.form");
  b.Picture = pictures.control("Icone").Picture;
  pictures.close();
  b.Caption = "&Oui";
  b.NormalPosition();
  Demo.shot("IeButton-normal", b);
  b.UPposition();
  Demo.shot("IeButton-hovered", b);
  b.DOWNposition();
  Demo.shot("IeButton-pressed", b);
  b.Enabled = false;
  Demo.shot("IeButton-disabled", b);
  b.Enabled = true;
  b.NormalPosition();
})();

// The message box: a question with its icon, three buttons, the details pane and the
// "do not show again" box, left open in front of the other windows.
(function () {
  var m = Demo.control("Tessaly.msg");
  if (!m) return;
  m.Initialise();
  m.NoSound = true;
  m.MsgBox("Le fichier \u00ab rapport.rtf \u00bb a \u00e9t\u00e9 modifi\u00e9.\r\n" +
           "Voulez-vous enregistrer les modifications ?", 3 + 48,
           "Tessaly : message de d\u00e9monstration", "", 0, 4 + 2,
           "Modifi\u00e9 aujourd'hui \u00e0 18 h 40.\r\nTaille : 12 Ko.");
  if (!Demo.headless()) {
    Demo.placeWindow("frmMsgBoxIe", true);
    return;
  }
  Host.answer("details");
  Host.pump(10);
  Demo.shot("Tessaly.msg-dialog", "frmMsgBoxIe");
  Host.answer("Esc");
  Host.pump(10);
})();
