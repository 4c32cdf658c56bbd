// The note window's edit and format commands, its popup's edit items and the conversions, for
// one deliverable (the first script argument: quorvin or pellow).
var builds = {
  quorvin: { cls: "Quorvin.BxRtfTxt", win: "Fo_Rtf", title: "Quorvin", rtf: "Rtf", txt: "Txt" },
  pellow: { cls: "Dronfel.CoBxRtf", win: "Co_Rtf", title: "Pellow",
            rtf: "Format RichText (rtf)", txt: "Format Text (txt)" }
};
var build = builds[Host.args[0]];
assertTrue(build !== undefined, "build named by the first argument");

var d = CreateObject("Uidriver.Driver");
var n = CreateObject(build.cls);
n.pCouleurFen = "0";
n.pSScléReg = "Essai";
var W = build.win;
var BOX = W + "/Bx_RTF";
var dir = Host.folder("documents") + "/notes";
Host.mkdir(dir);

function box() { return d.Find(BOX); }
function boxes() { return Host.shown().filter(function (s) { return s.kind === "msgbox"; }); }
function popups() { return Host.shown().filter(function (s) { return s.kind === "popup"; }); }
function open(value, attribut) {
  n.pAttribut = attribut || "";
  n.pStrOrchm = value;
  n.ShowPennot();
  Host.clearShown();
}
function select(start, length) { box().SelStart = start; box().SelLength = length; }
// A note closes with the default answer (Oui) to any question: an answer queued for a question
// that is not asked would answer the next dialog.

// Runs a popup command as the user does: right button on the text, then the item.
function command(caption) {
  Host.answer(caption);
  d.RightClick(BOX);
}
// The popup's items as it last opened: caption, enabled and ticked, by the caption's start.
function popupItems() {
  Host.clearShown();
  command("");
  var p = popups()[0], out = {};
  p.buttons.forEach(function (caption, i) {
    out[caption.replace(/ .*/, "")] = { caption: caption, enabled: p.enabled[i],
                                        checked: p.checked[i] };
  });
  return out;
}
// A menu-bar command, with the bar shown as the user shows it (left third of the strip).
function menu(item) {
  if (!d.IsShown(W + "/MenuBar"))
    d.Release(W + "/Lb_3Bascules(0)", 1, 0);
  d.Menu(W, item);
}

// --- The popup's edit items -------------------------------------------------------------------

var popupCases = [
  { name: "typed", act: function () { d.Type(BOX, "abc"); },
    undo: [true, "&Annuler Frappe"], redo: [false, "&Rétablir"],
    cut: false, paste: false },
  { name: "typed, undone by the menu", act: function () { d.Type(BOX, "abc"); command("Annuler Frappe"); },
    undo: [false, "&Annuler"], redo: [true, "&Rétablir Frappe"], cut: false, paste: false,
    text: "Note" },
  { name: "typed twice, undone by Ctrl+Z", act: function () {
      d.Type(BOX, "ab"); d.Key(BOX, "Ctrl+Z"); },
    undo: [false, "&Annuler"], redo: [true, "&Rétablir Frappe"], cut: false, paste: false },
  { name: "undone, redone", act: function () {
      d.Type(BOX, "ab"); command("Annuler Frappe"); command("Rétablir Frappe"); },
    undo: [true, "&Annuler Frappe"], redo: [false, "&Rétablir"], cut: false, paste: false,
    text: "abNote" },
  { name: "word selected by Mot", act: function () { select(1, 0); menu("mnuSelMot"); },
    undo: [false, "&Annuler"], redo: [false, "&Rétablir"], cut: true, paste: false,
    selected: "Note" },
  { name: "copied, then nothing selected", act: function () {
      select(0, 2); command("Copier"); select(4, 0); },
    undo: [false, "&Annuler"], redo: [false, "&Rétablir"], cut: false, paste: true },
  { name: "cut", act: function () { select(0, 2); command("Couper"); },
    undo: [true, "&Annuler Couper"], redo: [false, "&Rétablir"], cut: false, paste: true,
    text: "te" },
  { name: "pasted", act: function () { select(0, 2); command("Copier"); select(4, 0);
                                       command("Coller"); },
    undo: [true, "&Annuler Coller"], redo: [false, "&Rétablir"], cut: false, paste: true,
    text: "NoteNo" },
  { name: "deleted by Suppr.", act: function () { select(1, 2); command("Suppr."); },
    undo: [true, "&Annuler Suppr."], redo: [false, "&Rétablir"], cut: false, paste: true,
    text: "Ne" },
  { name: "Tout", act: function () { menu("mnuSelTout"); },
    undo: [false, "&Annuler"], redo: [false, "&Rétablir"], cut: true, paste: true,
    selected: "Note" },
];
popupCases.forEach(function (c) {
  open("Note");
  c.act();
  var items = popupItems();
  assertEqual([items["&Annuler"].enabled, items["&Annuler"].caption], c.undo, c.name + ": undo");
  assertEqual([items["&Rétablir"].enabled, items["&Rétablir"].caption], c.redo, c.name + ": redo");
  ["&Couper", "Co&pier", "&Suppr."].forEach(function (k) {
    assertEqual(items[k].enabled, c.cut, c.name + ": " + k);
  });
  assertEqual(items["Co&ller"].enabled, c.paste, c.name + ": Co&ller follows the clipboard");
  if (c.text !== undefined)
    assertEqual(box().Text, c.text, c.name + ": text");
  if (c.selected !== undefined)
    assertEqual(box().SelText, c.selected, c.name + ": selection");
    n.pStrOrchm;
});
// "Tout" on an empty note selects nothing; the outside editors and OCR are Pellow's alone.
open("");
menu("mnuSelTout");
assertEqual([box().SelStart, box().SelLength], [0, 0], "Tout on an empty note");
var items = popupItems();
["&Qjot", "&Atlantis", "&Word", "Ouvrir", "FineReader", "&Apprendre", "&Nettoyer", "Edit"]
  .forEach(function (k) {
    assertEqual(k in items, Host.args[0] === "pellow", "outside tool " + k);
  });
assertTrue(!("Coller" in items), "Coller Dans ... never offered");
n.pStrOrchm;

// --- Offsets and case commands ----------------------------------------------------------------

var RTF = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0\\fs20 " +
          "le {\\b ROI} des belges\\par clip}";
[["MnuEdtSubScript", "\\dn"], ["MnuEdtSuperScript", "\\up"], ["MnuEdtNoScript", null]]
  .forEach(function (o) {
    open(RTF);
    select(3, 3);
    if (o[0] !== "MnuEdtNoScript")
      menu("MnuEdtSuperScript");
    menu(o[0]);
    var sel = box().SelRTF;
    ["\\dn", "\\up"].forEach(function (word) {
      assertEqual(sel.indexOf(word) >= 0, word === o[1], o[0] + ": " + word);
    });
        n.pStrOrchm;
  });

[
  { item: "MnuEdtUpperCase", text: "LE ROI DES BELGES" },
  { item: "mnuEdtLowerCase", text: "le roi des belges" },
  { item: "mnuEdtTitre", text: "Le Roi Des Belges" },
].forEach(function (c) {
  open(RTF);
  var before = box().TextRTF;
  // Something the user copied earlier.
  select(19, 4);
  command("Copier");
  select(0, 17);
  menu(c.item);
  assertEqual(box().Text, c.text + "\r\nclip", c.item);
  assertEqual([box().SelStart, box().SelLength], [0, 17], c.item + ": selection kept");
  assertEqual(popupItems()["&Annuler"].caption, "&Annuler Der Action", c.item + ": undo offered");
  select(3, 3);
  assertEqual(box().SelBold, true, c.item + ": the bold word stays bold");
  select(7, 3);
  assertEqual(box().SelBold, false, c.item + ": the rest stays plain");
  // The clipboard still holds what the user copied.
  select(box().Text.length, 0);
  command("Coller");
  assertEqual(box().Text, c.text + "\r\nclipclip", c.item + ": clipboard kept");
  // One undo step each: the paste, then the case change.
  d.Key(BOX, "Ctrl+Z");
  d.Key(BOX, "Ctrl+Z");
  assertEqual(box().TextRTF, before, c.item + ": one undo step");
    n.pStrOrchm;
});

// --- The font dialog --------------------------------------------------------------------------

var MIXED = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0\\fs20 un " +
            "\\f1\\fs24 deux\\par}";
open(MIXED);
menu("mnuSelTout");
Host.answer({ Size: 14 });
menu("MnuFmtPolice");
var fonts = Host.shown().filter(function (s) { return s.kind === "font"; });
assertEqual(fonts.length, 1, "font dialog shown");
assertEqual(fonts[0].prompt, " 0", "no face and no size offered for a mixed selection");
select(0, 2);
assertEqual([box().SelFontName, box().SelFontSize], ["Arial", 14], "first font kept, size set");
select(3, 4);
assertEqual([box().SelFontName, box().SelFontSize], ["Times New Roman", 14],
            "second font kept, size set");
// Cancelled: nothing changes and nothing is said.
var rtf = box().TextRTF;
Host.clearShown();
menu("mnuSelTout");
menu("MnuFmtPolice");
assertEqual(boxes(), [], "no message on cancel");
assertEqual(box().TextRTF, rtf, "nothing applied on cancel");
// A face and the effects chosen on one word.
select(0, 2);
Host.answer({ Name: "Times New Roman", Bold: true, Underline: true });
menu("MnuFmtPolice");
assertEqual([box().SelFontName, box().SelBold, box().SelUnderline, box().SelItalic, box().SelFontSize],
            ["Times New Roman", true, true, false, 14], "chosen face and effects");
n.pStrOrchm;

// --- A note that may not be changed changes by no command ------------------------------------

var locked = dir + "/verrou.rtf";
Host.writeFile(locked, RTF);
d.SetReadOnly(locked, true);
Host.clearShown();
open(locked);
select(19, 4);
command("Copier");
var original = box().TextRTF;
[
  function () { select(0, 5); command("Couper"); },
  function () { select(0, 5); command("Coller"); },
  function () { select(0, 5); command("Suppr."); },
  function () { select(0, 17); menu("MnuEdtUpperCase"); },
  function () { select(0, 17); menu("mnuEdtLowerCase"); },
  function () { select(0, 17); menu("mnuEdtTitre"); },
  function () { select(0, 5); menu("MnuEdtSubScript"); },
  function () { select(0, 5); menu("MnuEdtSuperScript"); },
  function () { select(0, 5); menu("MnuFmtPolice"); },
].forEach(function (act, i) {
  act();
  assertEqual(box().TextRTF, original, "read-only note, command " + i);
});
assertEqual(Host.shown().filter(function (s) { return s.kind === "font"; }), [],
            "no font dialog for a note that may not be changed");
Host.clearShown();
assertEqual(n.pStrOrchm, locked);
assertEqual(boxes(), [], "closed without edits to drop");
d.SetReadOnly(locked, false);

// --- Conversions ------------------------------------------------------------------------------

function conversionItems() {
  var items = popupItems();
  return [items["&RichText"].enabled, items["&Text"].enabled];
}
function panel() { return d.Prop(W + "/Panel1", "text"); }
function label() { return d.Prop(W + "/Lb_Format", "text"); }

// a.doc (RTF inside) to a.rtf: the old file goes, the close hands the new path back.
var a = dir + "/a";
Host.writeFile(a + ".doc", RTF);
open(a + ".doc");
assertEqual(conversionItems(), [false, true], "a.doc offers Text --> RichText");
command("Text --> RichText");
assertTrue(!Host.exists(a + ".doc") && Host.exists(a + ".rtf"), "a.doc became a.rtf");
assertEqual(Host.readFile(a + ".rtf").indexOf("{\\rtf"), 0, "a.rtf holds RTF");
assertEqual([label(), panel()], [build.rtf, "   " + a + ".rtf   "]);
assertEqual(conversionItems(), [true, false], "now RichText --> Text");
Host.clearShown();
assertEqual(n.pStrOrchm, a + ".rtf", "the close hands a.rtf back");
assertEqual(boxes(), [], "nothing left to save");

// b.rtf to b.txt: the text without its formats.
var b = dir + "/b";
Host.writeFile(b + ".rtf", RTF);
open(b + ".rtf");
command("RichText --> Text");
assertEqual(Host.readFile(b + ".txt"), "le ROI des belges\r\nclip", "b.txt holds the text");
assertTrue(!Host.exists(b + ".rtf"), "b.rtf gone");
assertEqual([label(), panel()], [build.txt, "   " + b + ".txt   "]);
assertEqual(box().SelBold, false, "the formats are gone");
assertEqual(n.pStrOrchm, b + ".txt");

// A plain text note comes back as RTF.
open("Bonjour");
command("Text --> RichText");
assertEqual(label(), build.rtf);
var back = n.pStrOrchm;
assertTrue(back.indexOf("{\\rtf") === 0 && back.indexOf("Bonjour") > 0, "RTF handed back");

// A file of the other extension that this window did not write: asked first.
var c = dir + "/c";
[
  { answer: "Non", converted: false },
  { answer: "Oui", converted: true },
].forEach(function (row) {
  Host.writeFile(c + ".rtf", RTF);
  Host.writeFile(c + ".txt", "du host");
  open(c + ".rtf");
  Host.answer("RichText --> Text", row.answer);
  d.RightClick(BOX);
  var asked = boxes();
  assertEqual(asked.length, 1, row.answer + ": asked once");
  assertEqual([asked[0].prompt, asked[0].title, asked[0].icon],
              ["Le fichier\r\n" + c + ".txt\r\nexiste déjà. Le remplacer ?", "Attention",
               "exclamation"], row.answer + ": the question");
  assertEqual(asked[0].buttons.length, 2, row.answer + ": Yes and No");
  assertEqual(Host.readFile(c + ".txt") === "du host", !row.converted, row.answer + ": c.txt");
  assertEqual(Host.exists(c + ".rtf"), !row.converted, row.answer + ": c.rtf");
  assertEqual(label(), row.converted ? build.txt : build.rtf, row.answer + ": label");
  assertEqual(n.pStrOrchm, c + (row.converted ? ".txt" : ".rtf"), row.answer + ": result");
  Host.remove(c + ".txt");
  if (Host.exists(c + ".rtf"))
    Host.remove(c + ".rtf");
});

// A read-only note is not converted.
var ro = dir + "/lecture";
Host.writeFile(ro + ".rtf", RTF);
d.SetReadOnly(ro + ".rtf", true);
open(ro + ".rtf");
command("RichText --> Text");
assertEqual(boxes().map(function (m) { return [m.prompt, m.title, m.icon]; }),
            [["Fichier en 'lecture seule'\r\nAbandon de la conversion", "Attention",
              "exclamation"]], "refused");
assertTrue(Host.exists(ro + ".rtf") && !Host.exists(ro + ".txt"), "files as they were");
assertEqual(label(), build.rtf);
n.pStrOrchm;
d.SetReadOnly(ro + ".rtf", false);

// A write that fails leaves the note file, its path, the label and the box as they were.
var e = dir + "/e";
[
  { name: "a folder where e.rtf should be", block: function () { Host.mkdir(e + ".rtf"); },
    unblock: function () { Host.remove(e + ".rtf"); } },
  { name: "the file layer refuses", block: function () { d.Fail("write", "e.rtf"); },
    unblock: function () { d.Fail("write", ""); } },
].forEach(function (row) {
  Host.writeFile(e + ".doc", RTF);
  open(e + ".doc");
  d.Type(BOX, "x");
  var before = [box().TextRTF, label(), panel()];
  row.block();
  command("Text --> RichText");
  row.unblock();
  assertEqual(boxes().length, 1, row.name + ": reported");
  assertEqual(boxes()[0].icon, "critical", row.name + ": as an error");
  assertEqual([box().TextRTF, label(), panel()], before, row.name + ": window as it was");
  assertEqual(Host.readFile(e + ".doc"), RTF, row.name + ": e.doc as it was");
  assertTrue(!Host.exists(e + ".rtf"), row.name + ": no e.rtf");
  Host.clearShown();
  Host.answer("Oui");
  assertEqual(n.pStrOrchm, e + ".doc", row.name + ": the note is still e.doc");
  assertTrue(Host.readFile(e + ".doc").indexOf("x") >= 0, row.name + ": its edit saved");
});

// A read-only file of the other extension, replacement accepted: the conversion tells why, the
// file keeps its bytes and its attribute, and the note stays as it was.
var f = dir + "/f";
Host.writeFile(f + ".doc", RTF);
Host.writeFile(f + ".rtf", "du host");
d.SetReadOnly(f + ".rtf", true);
open(f + ".doc");
d.Type(BOX, "x");
var kept = [box().TextRTF, label(), panel()];
Host.answer("Text --> RichText", "Oui");
d.RightClick(BOX);
assertEqual(boxes().map(function (m) { return [m.prompt, m.title, m.icon]; }),
            [["Le fichier\r\n" + f + ".rtf\r\nexiste déjà. Le remplacer ?", "Attention",
              "exclamation"],
             ["La commande n'a pas pu aboutir:\r\n" + d.SystemReason("EACCES"), "Erreur",
              "critical"]],
            "read-only f.rtf: asked, then told why");
assertEqual(Host.readFile(f + ".rtf"), "du host", "read-only f.rtf: as it was");
assertTrue(d.IsReadOnly(f + ".rtf"), "read-only f.rtf: still read-only");
assertEqual([box().TextRTF, label(), panel()], kept, "read-only f.rtf: window as it was");
assertEqual(Host.readFile(f + ".doc"), RTF, "read-only f.rtf: f.doc as it was");
d.SetReadOnly(f + ".rtf", false);
Host.clearShown();
Host.answer("Oui");
assertEqual(n.pStrOrchm, f + ".doc", "read-only f.rtf: the note is still f.doc");

print("note commands ok: " + Host.args[0]);
