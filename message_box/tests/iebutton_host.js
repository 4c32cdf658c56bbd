// The picture button on host forms: a new control's defaults, its events, pictures, and the
// property bag saved with a form and loaded back.
var fixtures = Host.args[0];
var temp = Host.folder("temp");

function savedProperties(path, name) {
  var saved = JSON.parse(Host.readFile(path));
  for (var i = 0; i < saved.controls.length; ++i)
    if (saved.controls[i].name === name) return saved.controls[i].properties;
  throw new Error("no control " + name + " in " + path);
}

// A new control has its defaults.
var form = Host.newForm();
var b = form.add("Tessaly.IeButton", "Oui");
assertEqual([b.Caption, b.Enabled, b.ImageLeft, b.GrayScale, b.ShowFocus, b.wavEnter, b.wavClick],
            ["Ie Button", true, 10, true, true, "", ""], "defaults");
assertEqual([b.Picture.Type, b.Picture.Width, b.Picture.Height], [0, 0, 0], "no picture");

// Its four events can be handled; it has no others.
["Click", "RightMouseUP", "EnterButton", "ExitButton"].forEach(function (e) {
  b[e].connect(function () {});
});
assertThrows(function () { b.DblClick.connect(function () {}); });

// Pressed and released with the mouse as a person does: a click needs both on the button;
// the right button raises RightMouseUP on its release.
var d = CreateObject("Uidriver.Driver");
var raised = [];
b.Click.connect(function () { raised.push("Click"); });
b.RightMouseUP.connect(function () { raised.push("RightMouseUP"); });
var size = d.Geometry(b), tpp = d.TwipsPerPixel();
[
  ["click", function () { d.Click(b); }, ["Click"]],
  ["released off the button", function () {
    d.Press(b); d.Release(b, 1, (size[2] + 10) * tpp[0], 0); }, []],
  ["pressed off, released on", function () {
    d.Press(b, 1, -10 * tpp[0], 0); d.Release(b); }, []],
  ["right button", function () { d.Click(b, 2); }, ["RightMouseUP"]],
].forEach(function (c) {
  raised = [];
  c[1]();
  assertEqual(raised, c[2], c[0]);
});

// Its methods are there for a host to call.
["DOWNposition", "UPposition", "NormalPosition", "ChangeColor", "ImageGrayScale", "SwapFocus"]
    .forEach(function (m) { b[m](); });

// Pictures come from saved forms with their type: bitmap 1, icon 3.
var pictures = Host.loadForm(fixtures + "/pictures.form");
var bitmap = pictures.control("Bitmap").Picture;
var icon = pictures.control("Icone").Picture;
assertEqual(bitmap.Type, 1, "bitmap");
assertEqual(icon.Type, 3, "icon");
assertTrue(icon.Width > 0 && icon.Height > 0, "HIMETRIC size");
assertThrows(function () { b.Picture = "disque.ico"; }, 13, "a name is no picture");
assertThrows(function () { b.Picture = pictures.control("Bitmap"); }, 13, "a button is no picture");

// The six entries it writes, all away from their defaults; the sounds are not stored.
b.Caption = "&Oui";
b.Enabled = false;
b.ImageLeft = 4;
b.Picture = icon;
b.GrayScale = false;
b.ShowFocus = false;
b.wavEnter = "entre.wav";
b.wavClick = "clic.wav";
var path = temp + "/boutons.form";
form.save(path);
var props = savedProperties(path, "Oui");
assertEqual(Object.keys(props).sort(),
            ["Caption", "Enabled", "GrayScale", "ImageLeft", "Picture", "ShowFocus"], "entries");
assertEqual(props.Picture[1], savedProperties(fixtures + "/pictures.form", "Icone").Picture[1],
            "the icon's own bytes");

var back = Host.loadForm(path).control("Oui");
assertEqual([back.Caption, back.Enabled, back.ImageLeft, back.GrayScale, back.ShowFocus],
            ["&Oui", false, 4, false, false], "read back");
assertEqual([back.Picture.Type, back.Picture.Width], [3, icon.Width], "picture read back");
assertEqual([back.wavEnter, back.wavClick], ["", ""], "sounds are not kept");

// Defaults are not stored; a removed picture leaves no entry.
b.Caption = "Ie Button";
b.Enabled = true;
b.ImageLeft = 10;
b.Picture = null;
b.GrayScale = true;
b.ShowFocus = true;
form.save(path);
assertEqual(Object.keys(savedProperties(path, "Oui")), [], "all defaults");

// "ForeColor" is read from a bag but never written back.
assertEqual(Object.keys(savedProperties(fixtures + "/pictures.form", "Couleur")).sort(),
            ["Caption", "ForeColor"]);
var resaved = temp + "/couleur.form";
pictures.save(resaved);
assertEqual(Object.keys(savedProperties(resaved, "Couleur")), ["Caption"], "ForeColor dropped");

print("iebutton ok");
