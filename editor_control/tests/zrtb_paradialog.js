// The paragraph dialog and the style-name dialog as a person uses them, through the window test
// driver: the boxes show the current paragraph, the steppers and options change it, styles are
// created, rewritten and deleted with the style-name dialog answered from the queue.
var d = CreateObject("Uidriver.Driver");
var temp = Host.folder("temp");
var F = "frmParagra";
var comma = Host.args[0] !== "C"; // the user's locale writes decimals with a comma

var form = Host.newForm();
var z = form.add("Velmar.zRTB", "Editeur1");
form.show();
var events = [];
z.StyCollectChange.connect(function (names) { events.push(names.value); });
var dir = temp + "/app";
Host.mkdir(dir);
z.IniAppAndSty(dir, { value: "MyApp.exe" });
var STY = dir + "/MyApp.exe.sty";

function local(text) { return comma ? text.replace(".", ",") : text; }
function text(name) { return d.Prop(F + "/" + name, "text"); }
function boxes(names) { return names.map(text); }
function document(rtfBody) {
  z.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 " + rtfBody + "}";
}
function open() { z.ShowFrmPara({ value: 300 }, { value: 400 }); }
function lire() { d.Click(F + "/cmdLire"); }
function ecrire() { d.Click(F + "/cmdEcrire"); }
function arrow(stepper, up) { d.Click(F + "/" + stepper + "/" + (up ? "ArrowUp" : "ArrowDown")); }
function messages() {
  return Host.shown().filter(function (s) { return s.kind === "msgbox"; })
                     .map(function (s) { return s.prompt; });
}

// --- Opening --------------------------------------------------------------------------------

document("Un\\par Deux\\par");
open();
assertTrue(d.IsShown(F), "shown");
assertTrue(d.StaysOnTop(F), "above other windows");
assertEqual(d.Prop(F, "windowTitle"), "  Format Paragraphe - Style");
// Loading writes the application's base name into the style file.
assertEqual(Host.readFile(STY), "[AppCaller]\r\nTitre=MyApp\r\n", "AppCaller written on load");
assertEqual(boxes(["txtLineSpacing", "txtLeftIndent", "txtLine1Indent", "txtRightIndent"]),
            [local("1.0"), "0", "0", "0"], "a plain paragraph");
assertEqual(d.Prop(F + "/opnInter(0)", "checked"), true, "single spacing shown");
assertEqual(d.Prop(F + "/opnAlign(0)", "checked"), true, "left-aligned shown");

// --- What the boxes show --------------------------------------------------------------------

// Indents in whole millimetres at 1440 twips to the inch, 0.51 going up; the first line's offset
// from the other lines.
[
  ["\\li873\\fi567", ["15", "10", "0"]],
  ["\\ri28", ["0", "0", "0"]],
  ["\\ri29", ["0", "0", "1"]],
  ["\\ri567", ["0", "0", "10"]],
  ["\\ri1440", ["0", "0", "25"]],
  ["\\li600\\fi-34", ["11", "-1", "0"]],
].forEach(function (c) {
  document("\\pard" + c[0] + " Texte\\par");
  lire();
  assertEqual(boxes(["txtLeftIndent", "txtLine1Indent", "txtRightIndent"]), c[1], "indents " + c[0]);
});
// The font's style letters: G bold, S underlined, I italic, B struck through, N none.
[
  ["", "N"], ["\\b", "G"], ["\\b\\i", "GI"], ["\\ul\\strike", "SB"], ["\\b\\ul\\i\\strike", "GSIB"],
].forEach(function (c) {
  document("\\pard" + c[0] + " Texte\\par");
  lire();
  assertEqual(text("txtFontStyle"), c[1], "style letters of " + c[0]);
});
assertEqual(boxes(["txtFontName", "txtFontSize"]), ["Verdana", "10"], "font name and size");

// --- Steppers -------------------------------------------------------------------------------

document("\\pard\\li600\\ri600\\sb120\\sa60 Texte\\par");
lire();
var step = 60 / 56.6929; // one grid step in millimetres
[
  // stepper, increase?, boxes read, expected before -> after
  ["UD_LeftIndent", true, "txtLeftIndent", "11", "12"],
  ["UD_LeftIndent", false, "txtLeftIndent", "12", "11"],
  ["UD_RightIndent", true, "txtRightIndent", "11", "10"],
  ["UD_RightIndent", false, "txtRightIndent", "10", "11"],
  // The first-line command keeps two pixels of its own (see SetLine1Indent).
  ["UD_Line1Indent", true, "txtLine1Indent", "0", "2"],
  ["UD_SpaceBefore", true, "txtSpaceBefore", "2", "3"],
  ["UD_SpaceAfter", false, "txtSpaceAfter", "1", "0"],
  ["UD_SpaceAfter", false, "txtSpaceAfter", "0", "0"],
].forEach(function (c) {
  var what = c[0] + (c[1] ? " up" : " down");
  assertEqual(text(c[2]), c[3], what + " before");
  arrow(c[0], c[1]);
  assertEqual(text(c[2]), c[4], what + " after");
  assertEqual(d.Prop(F + "/" + c[0], "Value"), 0, what + ": the stepper rests at 0");
});
assertEqual([z.GetSpaceBefore(), z.GetSpaceAfter()], [3, 0], "spaces applied in grid steps");

// Line spacing: the stepper's value is the spacing in twentieths; 19 means nothing.
document("\\pard Texte\\par");
lire();
[
  // action, stepper after, box after, option set (-1 none), paragraph after
  [function () { arrow("UD_LineSpacing", true); }, 22, "1.1", -1, 22],
  [function () { arrow("UD_LineSpacing", false); }, 20, "1.0", 0, 20],
  [function () { arrow("UD_LineSpacing", false); }, 19, "1.0", 0, 20],
  [function () { arrow("UD_LineSpacing", true); }, 21, "1.1", -1, 21],
  [function () { d.Click(F + "/opnInter(2)"); }, 30, "1.5", 2, 30],
  [function () { d.Click(F + "/opnInter(3)"); }, 40, "2.0", 3, 40],
  [function () { d.Click(F + "/opnInter(1)"); }, 24, "1.2", 1, 24],
].forEach(function (c, i) {
  c[0]();
  var set = [0, 1, 2, 3].filter(function (k) { return d.Prop(F + "/opnInter(" + k + ")", "checked"); });
  assertEqual([d.Prop(F + "/UD_LineSpacing", "Value"), text("txtLineSpacing"), set,
               z.GetLineSpacing()],
              [c[1], local(c[2]), c[3] < 0 ? [] : [c[3]], c[4]], "line spacing step " + i);
});

// Alignment options apply at once.
d.Click(F + "/opnAlign(2)");
assertEqual(z.GetAlignment(), 3, "centred");

// A refresh sets the paragraph's option and clears the one shown before, so "Ecrire" and a
// click keep the alignment: each of left, right, centre, justified after each other one.
function alignOptions() {
  return [0, 1, 2, 3].filter(function (k) { return d.Prop(F + "/opnAlign(" + k + ")", "checked"); });
}
var alignWords = ["\\ql", "\\qr", "\\qc", "\\qj"]; // SetAlignment's 1 to 4
alignWords.forEach(function (shown, s) {
  alignWords.forEach(function (word, a) {
    if (a === s) return;
    var what = "after " + shown + ", " + word;
    document("\\pard" + shown + " Un\\par\\pard" + word + " Deux\\par");
    z.selStart = 0;
    lire();
    z.selStart = 5; // in "Deux"
    lire();
    assertEqual(alignOptions(), [a], "one option set " + what);
    ecrire();
    assertEqual(z.GetAlignment(), a + 1, "Ecrire keeps it " + what);
    d.Click(F + "/opnAlign(" + s + ")");
    assertEqual(alignOptions(), [s], "one option set after a click " + what);
    ecrire();
    assertEqual(z.GetAlignment(), s + 1, "Ecrire keeps the one clicked " + what);
  });
});

// --- Lire then Ecrire keeps the paragraph ---------------------------------------------------

[
  ["\\li873\\ri850\\sb120\\sa60", 20],
  ["\\li1440\\ri283\\sl720\\slmult1", 60], // triple spacing: the stepper cannot show it
  ["\\li0\\ri0\\sl-300", 300],                      // an exact spacing in twips
].forEach(function (c) {
  document("\\pard" + c[0] + " Texte\\par");
  lire();
  var shown = boxes(["txtLeftIndent", "txtRightIndent"]);
  ecrire();
  lire();
  assertEqual(boxes(["txtLeftIndent", "txtRightIndent"]), shown, "millimetres kept: " + c[0]);
  var once = boxes(["txtLeftIndent", "txtLine1Indent", "txtRightIndent", "txtSpaceBefore",
                    "txtSpaceAfter"]);
  ecrire();
  lire();
  assertEqual(boxes(["txtLeftIndent", "txtLine1Indent", "txtRightIndent", "txtSpaceBefore",
                     "txtSpaceAfter"]), once, "a second cycle moves nothing: " + c[0]);
  assertEqual(z.GetLineSpacing(), c[1], "line spacing kept: " + c[0]);
});

// A box that holds no number: a French message, and the paragraph as it was.
document("\\pard\\li600 Texte\\par");
lire();
d.Click(F + "/txtLeftIndent");
d.Key(F + "/txtLeftIndent", "Ctrl+A");
d.Type(F + "/txtLeftIndent", "abc");
Host.clearShown();
ecrire();
assertEqual(messages().length, 1, "one message");
assertTrue(messages()[0].indexOf("Gauche") >= 0 && messages()[0].indexOf("abc") >= 0,
           "the message names the box and its text: " + messages()[0]);
lire();
assertEqual(text("txtLeftIndent"), "11", "the paragraph unchanged");
// Typed in the user's way or the other, a decimal reads alike.
["22,5", "22.5"].forEach(function (typed) {
  document("\\pard\\sb0 Texte\\par");
  lire();
  d.Click(F + "/txtSpaceBefore");
  d.Key(F + "/txtSpaceBefore", "Ctrl+A");
  d.Type(F + "/txtSpaceBefore", typed);
  ecrire();
  assertEqual(z.GetSpaceBefore(), 22, "space before from " + typed);
});

// --- Styles: created, rewritten and deleted through the style-name dialog --------------------

function names() {
  var list = events.length ? events[events.length - 1] : null;
  var out = [];
  for (var i = 1; list && i <= list.Count(); ++i) out.push(list.Item(i));
  return out;
}
// Chooses an entry of "Définir Style" with the style-name dialog answered as given.
function save(entry, answer) {
  Host.clearShown();
  if (answer !== undefined) Host.answer(answer);
  d.Choose(F + "/CboSaveStyle", entry);
}
function section(name) {
  var t = Host.readFile(STY), start = t.indexOf("[Sty" + name + "]\r\n");
  if (start < 0) return null;
  var end = t.indexOf("\r\n[", start + 1);
  return t.substring(start, end < 0 ? t.length : end + 2);
}

document("\\pard\\li600\\sb120\\b Texte\\par");
lire();
// Typed values are overwritten: a style holds the paragraph as the refresh shows it.
d.Click(F + "/txtSpaceAfter");
d.Key(F + "/txtSpaceAfter", "Ctrl+A");
d.Type(F + "/txtSpaceAfter", "9");
events = [];
save("Nouveau", ["Créer", "Titres"]);
assertEqual(Host.shown().map(function (s) { return [s.kind, s.title, s.prompt, s.buttons]; }),
            [["style", "  Style ?", "Nouveau", ["Suppr.", "Créer", "Modif.", "Annul."]]],
            "the style-name dialog offered the entry");
assertEqual([events.length, names()], [1, ["Titres"]], "created and told once");
assertEqual(section("Titres"),
            "[StyTitres]\r\nLineSpacing=20\r\nLeftIndent=10\r\nLine1Indent=0\r\nRightIndent=0\r\n" +
            "SpaceAfter=0\r\nSpaceBefore=2\r\nFontBold=True\r\nFontItalic=False\r\n" +
            "FontUnderline=False\r\nFontStrikethru=False\r\nFontColor=0\r\nFontName=Verdana\r\n" +
            "FontSize=10\r\nAlignment=1\r\n", "the style's fourteen keys");
assertEqual(d.Prop(F + "/CboSaveStyle", "currentText"), "Titres", "the new name shown");
assertEqual([d.Prop(F + "/CboSaveStyle", "count"), d.Prop(F + "/cboApplyStyle", "count")], [2, 3],
            "added to both lists");

// Refused without a word: the file, the lists and the host stay as they were (a paragraph
// unlike the style's, so that a rewrite of its section would show).
document("\\pard\\li1200\\sb360\\qc Autre\\par");
var before = Host.readFile(STY);
[
  ["Nouveau", "Créer"],
  ["Nouveau", ["Créer", "NOUVEAU"]],
  ["Nouveau", ["Créer", "titres"]],
  ["Nouveau", ["Créer", "Titres "]], // the INI code finds its section without the blanks
  ["Nouveau", ["Créer", " TITRES\t"]],
  ["Nouveau", ["Créer", "  "]],
  ["Nouveau", ["Créer", "Nouveau "]],
  ["Nouveau", ["Créer", ""]],
  ["Nouveau", ["Créer", "Standard"]],
  ["Nouveau", ["Créer", "marbrin"]],
  ["Nouveau", ["Créer", "a]b"]],
  ["Nouveau", ["Modif.", "Inconnu"]],
  ["Nouveau", ["Suppr.", "Inconnu"]],
  ["Titres", "Annul."],
  ["Titres", undefined],            // nothing queued: cancelled
  ["Titres", ["Bof", "Titres"]],    // no such button: passed over, then cancelled
].forEach(function (c) {
  save(c[0], c[1]);
  assertEqual([Host.readFile(STY), events.length, names(), messages()],
              [before, 1, ["Titres"], []], "refused: " + JSON.stringify(c));
});

// Rewriting a style in any case of its name: its section, no event.
document("\\pard\\li600\\sb240 Texte\\par");
save("Titres", ["Modif.", "TITRES"]);
assertTrue(section("Titres").indexOf("SpaceBefore=4\r\n") > 0, "rewritten: " + section("Titres"));
assertEqual(section("TITRES"), null, "no second section");
assertEqual(events.length, 1, "no event on a rewrite");
// Applied from the list, with the built-ins first.
document("\\pard Texte\\par");
d.Choose(F + "/cboApplyStyle", "Titres");
assertEqual([z.GetSpaceBefore(), text("txtLeftIndent")], [4, "11"], "the style applied");

// Deleted: its section, both list entries, one event.
save("Titres", "Suppr.");
assertEqual([section("Titres"), events.length, names()], [null, 2, []], "deleted");
assertEqual([d.Prop(F + "/CboSaveStyle", "count"), d.Prop(F + "/cboApplyStyle", "count")], [1, 2],
            "out of both lists");

// --- No style is lost -----------------------------------------------------------------------

save("Nouveau", ["Créer", "Gardé"]);
assertEqual(names(), ["Gardé"]);
before = Host.readFile(STY);
document("\\pard\\sb360 Texte\\par"); // a rewrite would change the file
d.Fail("write", "MyApp.exe.sty");
[
  ["Nouveau", ["Créer", "Perdu"]],
  ["Gardé", "Modif."],
  ["Gardé", "Suppr."],
].forEach(function (c) {
  var told = events.length;
  save(c[0], c[1]);
  assertEqual(messages().length, 1, "one message: " + JSON.stringify(c));
  assertTrue(messages()[0].indexOf(STY) >= 0, "the message names the file: " + messages()[0]);
  assertEqual([Host.readFile(STY), events.length, names()], [before, told, ["Gardé"]],
              "nothing changed: " + JSON.stringify(c));
});
d.Fail("write", "");
// A folder where the style file should be stays a folder.
var other = temp + "/dossier";
Host.mkdir(other + "/app.sty");
z.IniAppAndSty(other, { value: "app" });
save("Nouveau", ["Créer", "Perdu"]);
assertEqual(messages().length, 1, "a folder at the path: one message");
assertTrue(Host.exists(other + "/app.sty/") && names().indexOf("Perdu") < 0, "still a folder");
z.IniAppAndSty(dir, { value: "MyApp.exe" });

// --- Placement, activation, a second editor ------------------------------------------------

var tpp = d.TwipsPerPixel();
function place() { var g = d.Geometry(F); return [g[0], g[1]]; }
z.ShowFrmPara({ value: 300 }, { value: 400 });
var p0 = place();
z.ShowFrmPara({ value: 1800 }, { value: 1150 });
assertEqual(place(), [p0[0] + 1500 / tpp[0], p0[1] + 750 / tpp[1]],
            "placed from l and T, three quarters of the box further");
// A coordinate beyond 16 bits is skipped; the other one is still set.
z.ShowFrmPara({ value: 40000 }, { value: 400 });
assertEqual(place(), [p0[0] + 1500 / tpp[0], p0[1]], "left beyond 16 bits kept");
// Activated again, the dialog goes back to its place and both style boxes are emptied.
z.ShowFrmPara({ value: 300 }, { value: 400 });
d.MoveWindow(F, 0, 0);
d.Click(F + "/cboApplyStyle");
d.Type(F + "/cboApplyStyle", "tape");
d.Click(F + "/CboSaveStyle");
d.Type(F + "/CboSaveStyle", "aussi");
assertEqual([d.Prop(F + "/cboApplyStyle", "currentText"), d.Prop(F + "/CboSaveStyle", "currentText")],
            ["tape", "aussi"], "typed into both");
z.ShowFrmPara({ value: 300 }, { value: 400 });
assertEqual([place(), d.Prop(F + "/cboApplyStyle", "currentText"),
             d.Prop(F + "/CboSaveStyle", "currentText")], [p0, "", ""], "activated again");

// A second editor takes the dialog over: its paragraph, its commands, its events.
var form2 = Host.newForm();
var z2 = form2.add("Velmar.zRTB", "Editeur2");
form2.show();
var events2 = [];
z2.StyCollectChange.connect(function (list) { events2.push(list.value); });
z2.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24\\pard\\ri1134 Autre\\par}";
document("\\pard Texte\\par");
z2.ShowFrmPara({ value: 300 }, { value: 400 });
assertEqual(boxes(["txtFontName", "txtFontSize", "txtRightIndent"]), ["Arial", "12", "20"],
            "the second editor's paragraph");
d.Click(F + "/opnAlign(1)");
assertEqual([z2.GetAlignment(), z.GetAlignment()], [2, 1], "the second editor's command");
var told = events.length;
save("Nouveau", ["Créer", "Autre"]);
assertEqual([events2.length, events.length], [1, told], "the second editor tells its host");
assertTrue(events2[0] === events[events.length - 1], "one list object for every editor");
assertEqual(names(), ["Gardé", "Autre"], "the list object holds the new name");

// --- The style-name dialog with a person ----------------------------------------------------

Host.unattended = false;
var seen = [];
d.Due.connect(function (tag) {
  var g = d.Geometry("frmSty"), main = d.Geometry(F);
  // Centred on the paragraph dialog: its top + half its height - 600, left + half width - 1345.
  var T = Math.trunc((main[1] + main[3] / 2) * tpp[1] - 600);
  var l = Math.trunc((main[0] + main[2] / 2) * tpp[0] - 1345);
  seen.push([tag, d.IsShown("frmSty"), g[0] === Math.round(l / tpp[0]) && g[1] === Math.round(T / tpp[1])]);
  if (tag === "cadre") {
    d.CloseWindow("frmSty");
  } else {
    d.Click("frmSty/txtName");
    d.Key("frmSty/txtName", "Ctrl+A");
    d.Type("frmSty/txtName", "Parle");
    d.Click("frmSty/cmdCréer");
  }
});
told = events2.length;
d.After(20, "cadre");
d.Choose(F + "/CboSaveStyle", "Nouveau");
d.After(20, "bouton");
d.Choose(F + "/CboSaveStyle", "Nouveau");
Host.unattended = true;
assertEqual(seen, [["cadre", true, true], ["bouton", true, true]], "shown modally, centred");
assertEqual([names(), events2.length], [["Gardé", "Autre", "Parle"], told + 1],
            "closed by its frame: nothing; then created");

// The editor the dialog works on ends, its form still open: the dialog's controls then change
// nothing.
z2.ShowFrmPara({ value: 300 }, { value: 400 });
form2.remove("Editeur2");
arrow("UD_LeftIndent", true);
d.Click(F + "/opnAlign(2)");
d.Click(F + "/cmdEcrire");
d.Click(F + "/cmdLire");
assertEqual(z.GetAlignment(), 1, "the first editor untouched");
form2.close();

// The dialog belongs to the form of the editor it works on: closed with that form's close box,
// it closes too and lets go of the editor; the other editor's form leaves it open.
var form3 = Host.newForm();
var z3 = form3.add("Velmar.zRTB", "Editeur3");
form3.show();
z3.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24\\pard Trois\\par}";
z3.ShowFrmPara({ value: 300 }, { value: 400 });
assertTrue(d.IsShown(F), "open on the third editor");
d.CloseWindow(form3.window);
assertEqual([form3.visible, d.IsShown(F)], [false, false], "closed with its editor's form");
form3.show();
assertTrue(!d.IsShown(F), "the form shown again does not bring the dialog back");
// Opened again, it works on the editor that opens it, and only that form closes it.
document("\\pard Texte\\par");
z.ShowFrmPara({ value: 300 }, { value: 400 });
d.Click(F + "/opnAlign(2)");
assertEqual([z.GetAlignment(), z3.GetAlignment()], [3, 1], "works on the first editor");
d.CloseWindow(form3.window);
assertTrue(d.IsShown(F), "another editor's form closed: still open");
d.CloseWindow(form.window);
assertTrue(!d.IsShown(F), "its own editor's form closed: closed");
form.show();
form3.close();

print("paragraph dialog ok");
