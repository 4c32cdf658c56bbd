// The window test driver on a window of ordinary widgets: every way it acts as a person does,
// what each widget then reports, and the errors of things a person cannot do.
var d = CreateObject("Uidriver.Driver");
var panel = CreateObject("Testlib.Panel");
panel.Show();
var W = "Panneau";
var tpp = d.TwipsPerPixel();
function tx(px) { return px * tpp[0]; }
function ty(px) { return px * tpp[1]; }
var spin = d.Geometry(W + "/Compteur");
var upArrow = [tx(spin[2] - 5), ty(5)], downArrow = [tx(spin[2] - 5), ty(spin[3] - 5)];

var cases = [
  ["click", function () { d.Click(W + "/Bouton"); }, ["Bouton"]],
  ["a control the script holds", function () { d.Click(d.Find(W + "/Bouton")); }, ["Bouton"]],
  ["released off the button", function () {
    d.Press(W + "/Bouton"); d.Release(W + "/Bouton", 1, tx(40), ty(-40)); }, []],
  ["check box", function () { d.Click(W + "/Case"); }, ["Case 1"]],
  ["check box again", function () { d.Click(W + "/Case"); }, ["Case 0"]],
  ["option button", function () { d.Click(W + "/Option2"); }, ["Option2"]],
  ["right button on a check box", function () { d.Click(W + "/Case", 2); }, []],
  // A spinner's arrows are parts of one widget, pressed at their point.
  ["spinner up", function () { d.Press(W + "/Compteur", 1, upArrow[0], upArrow[1]);
                               d.Release(W + "/Compteur", 1, upArrow[0], upArrow[1]); },
   ["Compteur 1"]],
  ["spinner up again", function () { d.Click(W + "/Compteur", 1, upArrow[0], upArrow[1]); },
   ["Compteur 2"]],
  ["spinner down", function () { d.Click(W + "/Compteur", 1, downArrow[0], downArrow[1]); },
   ["Compteur 1"]],
  // The pointer stays with the widget pressed: the release is the area's, over the button.
  ["press and release at points", function () {
    d.Press(W + "/Zone", 2, tx(20), ty(10), 1); d.Release(W + "/Zone", 2, tx(20), ty(-170)); },
   ["bas 2 " + tx(20) + "," + ty(10) + " maj", "haut 2 " + tx(20) + "," + ty(-170) + " -"]],
  ["middle of the area", function () { d.Click(W + "/Zone", 4); },
   ["bas 4 " + tx(74) + "," + ty(29) + " -", "haut 4 " + tx(74) + "," + ty(29) + " -"]],
  ["list item by text", function () { d.Choose(W + "/Liste", "deux"); }, ["Liste deux"]],
  ["list item by index", function () { d.Choose(W + "/Liste", 2); }, ["Liste trois"]],
  ["combo item by text", function () { d.Choose(W + "/Combo", "vert"); }, ["Combo vert"]],
  ["combo item by index", function () { d.Choose(W + "/Combo", 0); }, ["Combo rouge"]],
  ["menu by captions", function () { d.Menu(W, "Fichier|Ouvrir"); },
   ["ouvre Fichier", "Ouvrir"]],
  ["menu by object name", function () { d.Menu(W + "/Bouton", "mnuOuvrir"); },
   ["ouvre Fichier", "Ouvrir"]],
  ["menu filled as it opens", function () { d.Menu(W, "fichier|RÉCENTS|lettre.rtf"); },
   ["ouvre Fichier", "ouvre Récents", "lettre.rtf"]],
  ["typing and keys", function () {
    d.Click(W + "/Texte"); d.Type(W + "/Texte", "abc"); d.Key(W + "/Texte", 13); }, ["Entrée abc"]],
  ["key sequence", function () {
    d.Key(W + "/Texte", "Ctrl+A"); d.Type(W + "/Texte", "neuf"); d.Key(W + "/Texte", "Return"); },
   ["Entrée neuf"]],
  ["key with Shift", function () {
    d.Key(W + "/Texte", 36, 1); d.Type(W + "/Texte", "x"); d.Key(W + "/Texte", 13); }, ["Entrée x"]],
];
cases.forEach(function (c) {
  panel.ClearLog();
  c[1]();
  assertEqual(panel.Log(), c[2], c[0]);
});

// Properties: a Qt property of a widget, a published member of a control.
assertEqual([d.Prop(W + "/Texte", "text"), d.Prop(W + "/Case", "checked"),
             d.Prop(W + "/Combo", "currentText")], ["x", false, "rouge"], "Qt properties");
var probe = CreateObject("Testlib.Probe");
probe["EstCorrigé"] = true;
assertEqual(d.Prop(probe, "EstCorrigé"), true, "published member");
assertEqual(d.Find(W + "/Absente"), null, "nothing by that name");

// Things a person cannot do.
[
  ["missing widget", function () { d.Click(W + "/Absente"); }, 424],
  ["not a list", function () { d.Choose(W + "/Bouton", 0); }, 5],
  ["no such list item", function () { d.Choose(W + "/Liste", "quatre"); }, 5],
  ["index past the end", function () { d.Choose(W + "/Liste", 3); }, 5],
  ["disabled combo item", function () { d.Choose(W + "/Combo", "bleu"); }, 5],
  ["disabled menu item", function () { d.Menu(W, "Fichier|Fermer"); }, 5],
  ["disabled menu item by name", function () { d.Menu(W, "mnuFermer"); }, 5],
  ["no such menu item", function () { d.Menu(W, "Fichier|Quitter"); }, 424],
  ["no such key", function () { d.Key(W + "/Texte", "Bidule+Q"); }, 5],
  ["no such mouse button", function () { d.Click(W + "/Bouton", 3); }, 5],
  ["no such file operation", function () { d.Fail("lire", "x"); }, 5],
  ["no such system error", function () { d.Fail("write", "x", "EBIDULE"); }, 5],
  ["no such system error's text", function () { d.SystemReason("EBIDULE"); }, 5],
].forEach(function (c) { assertThrows(c[1], c[2], c[0]); });
assertEqual(d.Prop(W + "/Combo", "currentText"), "rouge", "a refused choice changes nothing");

// Menu items are found by name for their visibility too.
assertTrue(d.IsShown(W + "/mnuOuvrir") && d.IsShown(W + "/mnuFermer"), "items shown, enabled or not");
assertTrue(!d.IsShown(W + "/mnuAbsent"), "no such item");

// Moving and resizing in twips, then closing.
d.MoveWindow(W, tx(100), ty(60), tx(420), ty(310));
assertEqual(d.Geometry(W), [100, 60, 420, 310], "moved and resized");
d.MoveWindow(W, tx(50), ty(40));
assertEqual(d.Geometry(W), [50, 40, 420, 310], "moved, size kept");
panel.ClearLog();
d.CloseWindow(W);
assertEqual(panel.Log(), ["fermée"]);
assertTrue(!d.IsShown(W), "closed");

// The file layer's fault hook: a write that fails leaves the old file as it was.
var form = Host.newForm();
form.add("Testlib.Probe", "Sonde1");
var path = Host.folder("temp") + "/panne.form";
form.save(path);
var before = Host.readFile(path);
form.add("Testlib.Probe", "Sonde2");
d.Fail("write", "panne");
assertThrows(function () { form.save(path); }, 75, "write made to fail");
assertEqual(Host.readFile(path), before, "old file intact");
d.Fail("write", "");
form.save(path);
assertTrue(Host.readFile(path) !== before, "writes again once the hook is off");

print("driver ok");
