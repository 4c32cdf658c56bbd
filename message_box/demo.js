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
