// The note editor end to end, for one deliverable (the first script argument: quorvin or
// pellow): a host hands notes over, a driver plays the user in the editor window, the host reads
// the result back.
var builds = {
  quorvin: { cls: "Quorvin.BxRtfTxt", win: "Fo_Rtf", title: "Quorvin", rtf: "Rtf", txt: "Txt",
             other: "Dronfel.CoBxRtf", otherWin: "Co_Rtf" },
  pellow: { cls: "Dronfel.CoBxRtf", win: "Co_Rtf", title: "Pellow",
            rtf: "Format RichText (rtf)", txt: "Format Text (txt)",
            other: "Quorvin.BxRtfTxt", otherWin: "Fo_Rtf" }
};
var build = builds[Host.args[0]];
assertTrue(build !== undefined, "build named by the first argument");

var d = CreateObject("Uidriver.Driver");
var n = CreateObject(build.cls);
var W = build.win;
var BOX = W + "/Bx_RTF";
var dir = Host.folder("documents") + "/notes";
Host.mkdir(dir);
var SAVE_QUESTION = "Voulez-vous enregistrer les modifs en cours";
var RTF0 = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Note de d\\'e9part\\par }";
var EMPTY_RTF = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n" +
                "\\viewkind4\\uc1\\pard\\fs20\r\n\\par }\r\n";

function boxes() { return Host.shown().filter(function (s) { return s.kind === "msgbox"; }); }
function prompts() { return boxes().map(function (s) { return s.prompt; }); }
function popups() { return Host.shown().filter(function (s) { return s.kind === "popup"; }); }
function box() { return d.Find(BOX); }

// Hands a note over and opens the editor, modeless.
function open(value, attribut) {
  n.pAttribut = attribut || "";
  n.pStrOrchm = value;
  Host.clearShown();
  n.ShowPennot();
}

// Runs a popup command as the user does: right button on the text, then the item.
function command(caption) {
  Host.answer(caption);
  d.RightClick(BOX);
}

// --- The launcher's properties --------------------------------------------------------------

assertThrows(function () { n.ShowPennot(); }, 13, "colour never set: type mismatch");
assertTrue(!d.IsShown(W), "nothing shown when the colour fails");
n.pCouleurFen = "vert";
assertThrows(function () { n.ShowPennot(); }, 13, "colour that is no number");
n.pCouleurFen = String(0xE0FFFF);
assertThrows(function () { return n.pSScléReg; }, 451, "write-only property");
n.pSScléReg = "Essai";
n.pTitreCadre = "Mes notes";
n.pTitreFenêtre = "   ";
n.pNomAppli = "Hote";
n.pModelWord = "Normal.dot";

// The correction list beside the host application: created empty, never changed afterwards.
n.pChmAppli = dir + "/hote";
assertEqual(Host.readFile(dir + "/ListCorr.txt"), "", "empty list created");
Host.writeFile(dir + "/ListCorr.txt", "a=b\r\n");
n.pChmAppli = dir + "/hote";
assertEqual(Host.readFile(dir + "/ListCorr.txt"), "a=b\r\n", "existing list kept");

// Window caption, frame caption, format label, status bar.
var p1 = dir + "/p1.rtf";
Host.writeFile(p1, RTF0);
open(p1);
assertTrue(d.IsShown(W), "window shown");
assertEqual(d.Prop(W, "windowTitle"), "", "a caption of blanks becomes empty");
assertEqual(d.Prop(W + "/Fr_Notes", "title"), "Mes notes");
assertEqual(d.Prop(W + "/Lb_Format", "text"), build.rtf);
assertEqual(d.Prop(W + "/Panel1", "text"), "   " + p1 + "   ");
assertTrue(box().Text.indexOf("Note de d\u00e9part") >= 0, "the note is in the box");
assertEqual(box().SelStart, 0, "edited from its start");
assertTrue(d.StaysOnTop(W), "kept on top from the start");
// The popup of a file note offers the file commands.
command("");
var items = popups()[0].buttons;
assertTrue(items.indexOf("Suppr. Document") >= 0 && items.indexOf("&Enregistrer") >= 0,
           "file commands in file mode");
assertEqual(items.indexOf("&Qjot") >= 0 && items.indexOf("&Nettoyer") >= 0,
            Host.args[0] === "pellow", "outside editors and OCR commands in Pellow only");
assertEqual(n.pStrOrchm, p1, "reading closes the window and gives the path");
assertTrue(!d.IsShown(W), "closed by the read");
n.pTitreFenêtre = "Ma note";

// --- Closing and what the host gets back, one row per way of ending -------------------------

var rows = [
  // File notes: the result is always the path; the file is saved on Oui only.
  { name: "rtf file edited, close box, Oui", file: "r1.rtf", content: RTF0, type: "abc",
    close: "box", answers: ["Oui"], asked: true, saved: true },
  { name: "rtf file edited, close box, Non", file: "r2.rtf", content: RTF0, type: "abc",
    close: "box", answers: ["Non"], asked: true, saved: false },
  { name: "txt file edited, &Quitter, Oui", file: "r3.txt", content: "Bonjour\r\nle monde",
    type: "abc", close: "quitter", answers: ["Oui"], asked: true, saved: true },
  { name: "txt file not edited", file: "r4.txt", content: "Bonjour", type: "",
    close: "box", answers: [], asked: false, saved: false },
  { name: "rtf file edited, host reads", file: "r5.rtf", content: RTF0, type: "abc",
    close: "read", answers: ["Oui"], asked: true, saved: true },
  { name: "read-only file: typing refused", file: "r6.rtf", content: RTF0, readOnlyFile: true,
    type: "abc", close: "box", answers: [], asked: false, saved: false, locked: true },
  { name: "Suppr. Document, Oui", file: "r7.rtf", content: RTF0, type: "abc",
    close: "suppr", answers: ["Oui"], asked: false, deleted: true },
  // Text notes: the edited text on Oui, the host's own text on Non or when nothing changed.
  { name: "plain text edited, Oui", text: "Bonjour\r\nle monde", type: "abc", close: "box",
    answers: ["Oui"], asked: true, result: "edited" },
  { name: "plain text edited, Non", text: "Bonjour\r\nle monde", type: "abc", close: "quitter",
    answers: ["Non"], asked: true, result: "host" },
  { name: "plain text not edited", text: "Bonjour\r\nle monde", type: "", close: "box",
    answers: [], asked: false, result: "host" },
  { name: "rtf text edited, Oui", text: RTF0, type: "abc", close: "quitter", answers: ["Oui"],
    asked: true, result: "edited rtf" },
  { name: "rtf text edited, Non", text: RTF0, type: "abc", close: "box", answers: ["Non"],
    asked: true, result: "host" },
  { name: "read-only text: typing refused", text: "Bonjour", attribut: "ReadOnly", type: "abc",
    close: "box", answers: [], asked: false, result: "host", locked: true },
  { name: "plain text edited, host reads", text: "Bonjour", type: "abc", close: "read",
    answers: ["Oui"], asked: true, result: "edited" },
];

rows.forEach(function (row) {
  var path = row.file ? dir + "/" + row.file : null;
  if (path) {
    Host.writeFile(path, row.content);
    if (row.readOnlyFile)
      d.SetReadOnly(path, true);
  }
  open(path || row.text, row.attribut);
  assertTrue(d.IsShown(W), row.name + ": shown");
  assertEqual(box().Locked, !!row.locked, row.name + ": box locked");
  var before = box().Text;
  if (row.type)
    d.Type(BOX, row.type);
  var edited = box().Text;
  assertEqual(edited !== before, !!row.type && !row.locked, row.name + ": edited");

  Host.answer.apply(null, row.close === "quitter" ? ["&Quitter"].concat(row.answers)
                        : row.close === "suppr" ? ["Suppr. Document"].concat(row.answers)
                        : row.answers);
  var result;
  if (row.close === "box") {
    d.CloseWindow(W);
    result = n.pStrOrchm;
  } else if (row.close === "read") {
    result = n.pStrOrchm;
  } else {
    d.RightClick(BOX);
    result = n.pStrOrchm;
  }
  assertTrue(!d.IsShown(W), row.name + ": closed");
  assertEqual(prompts().indexOf(SAVE_QUESTION) >= 0, row.asked, row.name + ": question");
  if (row.asked)
    assertEqual(boxes()[prompts().indexOf(SAVE_QUESTION)].title, build.title,
                row.name + ": the library's title");
  if (path) {
    if (row.deleted) {
      assertEqual(result, "", row.name + ": result");
      assertTrue(!Host.exists(path), row.name + ": file deleted");
    } else {
      assertEqual(result, path, row.name + ": result");
      var content = Host.readFile(path);
      assertEqual(content !== row.content, row.saved, row.name + ": saved");
      if (row.saved)
        assertTrue(content.indexOf("abc") >= 0, row.name + ": the edit is in the file");
      d.SetReadOnly(path, false);
    }
  } else if (row.result === "host") {
    assertEqual(result, row.text, row.name + ": the host's text");
  } else if (row.result === "edited") {
    assertEqual(result, edited, row.name + ": the edited text");
  } else {
    assertTrue(result.indexOf("{\\rtf") === 0 && result.indexOf("abc") > 0,
               row.name + ": the edited note as RTF");
  }
  Host.clearShown();
});

// A read-only note changed other than by typing (as a program working on the box would):
// the changes are abandoned, with a warning, and neither the file nor the geometry is written.
var locked = dir + "/verrou.rtf";
Host.writeFile(locked, RTF0);
d.SetReadOnly(locked, true);
n.pSScléReg = "Verrou";
open(locked);
box().Text = "changé";
d.CloseWindow(W);
assertEqual(prompts(), ["Attribut 'Lecture Seule'\r\nAbandon des modifications"]);
assertEqual([boxes()[0].title, boxes()[0].icon], ["Attention", "exclamation"]);
assertEqual(n.pStrOrchm, locked);
assertEqual(Host.readFile(locked), RTF0, "file unchanged");
assertTrue(Host.readFile(Host.folder("config") + "/settings.json").indexOf("Verrou") < 0,
           "no geometry stored");
d.SetReadOnly(locked, false);
n.pSScléReg = "Essai";

// A plain-text note comes back exactly, however often it goes round.
["ligne 1\r\nligne 2", "Cr\u00e8me br\u00fbl\u00e9e \u0153uf \u20ac", "\u0151 \u4e2d \u00e9",
 "fin de ligne\r\n"].forEach(function (exact) {
  n.pStrOrchm = exact;
  for (var i = 0; i < 3; ++i) {
    n.ShowPennot();
    assertEqual(n.pStrOrchm, exact, "round trip " + i + " of " + JSON.stringify(exact));
  }
});

// The text note's temporary file is private to the editor and goes with the window.
open("Bonjour");
var temp = d.Prop(W + "/Panel1", "text").trim();
assertEqual(temp.indexOf(Host.folder("temp") + "/TmpFlStr"), 0, "in the private folder");
assertTrue(Host.exists(temp), "exists while the window is open");
assertEqual(d.Prop(W + "/Lb_Format", "text"), build.txt);
command("");
items = popups()[0].buttons;
assertTrue(items.indexOf("Suppr. Document") < 0 && items.indexOf("&Enregistrer") < 0,
           "no file commands in text mode");
assertEqual(n.pStrOrchm, "Bonjour");
assertTrue(!Host.exists(temp), "deleted on close");
open("{\\rtf1 Bonjour\\par }");
temp = d.Prop(W + "/Panel1", "text").trim();
assertEqual(temp.slice(-4), ".rtf", "RTF text goes to an RTF file");
assertEqual(d.Prop(W + "/Lb_Format", "text"), build.rtf);
n.pStrOrchm;
assertTrue(!Host.exists(temp), "deleted on close");
// Text that starts like RTF in upper case is taken for RTF too; RTF's own words are lower case,
// so it does not load, and the host keeps its text.
open("{\\RTF1 Bonjour}");
assertEqual(prompts().length, 1);
assertTrue(/^Impossible de Charger le fichier\r\n.*TmpFlStr.*\.rtf$/.test(prompts()[0]),
           "loaded from an RTF temporary file");
assertTrue(!d.IsShown(W), "closed");
assertEqual(n.pStrOrchm, "{\\RTF1 Bonjour}", "the host's text is kept");

// --- Opening: missing files, files that cannot be loaded, read-only notes -------------------

var created = [
  { file: "neuf.rtf", content: EMPTY_RTF, label: build.rtf },
  { file: "neuf.txt", content: "", label: build.txt },
];
created.forEach(function (c) {
  var path = dir + "/" + c.file;
  open(path);
  assertEqual(Host.readFile(path), c.content, c.file + " created");
  assertEqual(d.Prop(W + "/Lb_Format", "text"), c.label);
  assertEqual(box().Text, "", c.file + " loads empty");
  assertEqual(n.pStrOrchm, path);
  assertEqual(prompts(), [], c.file + ": no message");
});

var missingDoc = dir + "/absent.doc";
open(missingDoc);
assertEqual(prompts(), ["Echec ouverture fichier:\r\n" + missingDoc]);
assertEqual([boxes()[0].title, boxes()[0].icon], ["Erreur", "critical"]);
assertTrue(!d.IsShown(W), "no window for a note that cannot be opened");
assertTrue(!Host.exists(missingDoc), "a .doc is never created");

var notRtf = dir + "/lettre.doc";
Host.writeFile(notRtf, "pas du RTF");
open(notRtf);
assertEqual(prompts(), ["Impossible de Charger le fichier\r\n" + notRtf]);
assertEqual([boxes()[0].title, boxes()[0].icon], [build.title, "critical"]);
assertTrue(!d.IsShown(W), "closed after the failed load");
assertEqual(n.pStrOrchm, notRtf);
assertEqual(Host.readFile(notRtf), "pas du RTF", "left as it was");

var readOnly = [
  { name: "file with the attribute", file: true, attr: true, attribut: "", locked: true },
  { name: "file without it, pAttribut readonly", file: true, attr: false, attribut: "readonly",
    locked: false },
  { name: "text, ReadOnly", file: false, attribut: "ReadOnly", locked: true },
  { name: "text, lectureseule", file: false, attribut: "lectureseule", locked: true },
  { name: "text, blank before", file: false, attribut: " readonly", locked: false },
  { name: "text, none", file: false, attribut: "", locked: false },
];
readOnly.forEach(function (r) {
  var value = "Bonjour";
  if (r.file) {
    value = dir + "/lecture.rtf";
    Host.writeFile(value, RTF0);
    d.SetReadOnly(value, r.attr);
  }
  open(value, r.attribut);
  assertEqual(box().Locked, r.locked, r.name);
  n.pStrOrchm;
  if (r.file)
    d.SetReadOnly(value, false);
});

// --- Window geometry in the settings store --------------------------------------------------

function stored() {
  var all = JSON.parse(Host.readFile(Host.folder("config") + "/settings.json"));
  var app = all.ZFenBxRtf || {};
  return app.Geometrie || null;
}
var tpp = d.TwipsPerPixel();
function px(twips, axis) { return Math.round(twips / tpp[axis]); }
n.pSScléReg = "Geometrie";
open("Bonjour");
assertEqual(d.Geometry(W), [px(5000, 0), px(3250, 1), px(5650, 0), px(4350, 1)],
            "defaults: left 5000, top 3250, width 5650, height 4350 twips");
n.pStrOrchm;
var g = stored();
assertEqual([g.DimRtfH, g.DimRtfW, g.DimRtfT, g.DimRtfL],
            [String(px(4350, 1) * tpp[1]), String(px(5650, 0) * tpp[0]),
             String(px(3250, 1) * tpp[1]), String(px(5000, 0) * tpp[0])], "stored on close");
// A note handed over and read back without being shown: the window that the hand-over loaded
// closes with its designed geometry, the defaults.
n.pSScléReg = "JamaisVue";
n.pStrOrchm = "pas ouverte";
assertEqual(n.pStrOrchm, "pas ouverte");
g = JSON.parse(Host.readFile(Host.folder("config") + "/settings.json")).ZFenBxRtf.JamaisVue;
assertEqual([g.DimRtfH, g.DimRtfW, g.DimRtfT, g.DimRtfL],
            [String(px(4350, 1) * tpp[1]), String(px(5650, 0) * tpp[0]),
             String(px(3250, 1) * tpp[1]), String(px(5000, 0) * tpp[0])], "designed geometry");
n.pSScléReg = "Geometrie";
// Stored values come back, and go back unchanged.
var settings = JSON.parse(Host.readFile(Host.folder("config") + "/settings.json"));
settings.ZFenBxRtf.Geometrie = { DimRtfH: "6000", DimRtfW: "7500", DimRtfT: "1500",
                                 DimRtfL: "750" };
Host.writeFile(Host.folder("config") + "/settings.json", JSON.stringify(settings));
open("Bonjour");
assertEqual(d.Geometry(W), [px(750, 0), px(1500, 1), px(7500, 0), px(6000, 1)]);
n.pStrOrchm;
g = stored();
assertEqual([g.DimRtfH, g.DimRtfW, g.DimRtfT, g.DimRtfL], ["6000", "7500", "1500", "750"]);
// Not stored when the user declines a text note's edits (a height off the pixel grid would
// come back rounded to it).
settings.ZFenBxRtf.Geometrie.DimRtfH = "4507";
Host.writeFile(Host.folder("config") + "/settings.json", JSON.stringify(settings));
open("Bonjour");
d.Type(BOX, "x");
Host.answer("Non");
n.pStrOrchm;
assertEqual(stored().DimRtfH, "4507", "geometry kept as it was after Non");
n.pSScléReg = "Essai";

// --- Modal and modeless showing -------------------------------------------------------------

var seen = [];
d.Due.connect(function (tag) {
  seen.push([tag, d.IsShown(W)]);
  if (tag === "type") {
    d.Type(BOX, "modal ");
    d.After(20, "close");
  } else if (tag === "close") {
    Host.answer("Oui");
    d.CloseWindow(W);
  } else if (tag === "read") {
    seen.push(["read", CreateObject(build.cls).pStrOrchm]);
  }
});
n.pStrOrchm = "Bonjour";
d.After(20, "type");
n.ShowPennot(1);
assertEqual(seen, [["type", true], ["close", true]], "the wait lasted until the close");
assertTrue(!d.IsShown(W), "closed when ShowPennot(1) returns");
assertEqual(n.pStrOrchm, "modal Bonjour", "edited during the modal wait");
// Another launcher of the thread reading the note closes the window and ends the wait.
seen = [];
n.pStrOrchm = "Salut";
d.After(20, "read");
n.ShowPennot(1);
assertEqual(seen, [["read", true], ["read", "Salut"]], "a read ends the wait");
// Any other argument is modeless.
[2, undefined].forEach(function (arg) {
  n.pStrOrchm = "Bonjour";
  if (arg === undefined)
    n.ShowPennot();
  else
    n.ShowPennot(arg);
  assertTrue(d.IsShown(W), "modeless returns with the window open");
  n.pStrOrchm;
});
// A note that cannot be opened ends a modal call at once.
n.pStrOrchm = missingDoc;
Host.clearShown();
n.ShowPennot(1);
assertEqual(prompts(), ["Echec ouverture fichier:\r\n" + missingDoc]);

// --- Keep on top ----------------------------------------------------------------------------

var onTop = dir + "/dessus.rtf";
Host.writeFile(onTop, RTF0);
open(onTop);
Host.pump(50); // lets the window system make the window active
command("Maintenir Dessus");
assertTrue(!d.StaysOnTop(W), "released by Maintenir Dessus");
command("Maintenir Dessus");
assertTrue(d.StaysOnTop(W), "on top again");
command("Maintenir Dessus");
assertTrue(!d.StaysOnTop(W), "released again");
Host.answer("Suppr. Document", "Non");
d.RightClick(BOX);
assertEqual(boxes().length, 1, "a message box was shown");
assertTrue(d.StaysOnTop(W) && Host.exists(onTop), "on top again after any message box");
n.pStrOrchm;

// --- No edit is lost ------------------------------------------------------------------------

// A folder standing where the note file should be: the save fails, the window stays open with
// the edits, and the user can save once the way is clear.
var blocked = dir + "/bloque.rtf";
Host.writeFile(blocked, RTF0);
open(blocked);
d.Type(BOX, "garde");
Host.remove(blocked);
Host.mkdir(blocked);
Host.answer("Oui");
d.CloseWindow(W);
assertTrue(d.IsShown(W), "the window stays open after a failed save");
assertEqual(prompts()[1].indexOf("Echec de l'enregistrement du fichier:\r\n" + blocked), 0);
assertTrue(box().Text.indexOf("garde") >= 0, "the edits are still there");
Host.remove(blocked);
Host.clearShown();
Host.answer("Oui");
assertEqual(n.pStrOrchm, blocked);
assertTrue(Host.readFile(blocked).indexOf("garde") >= 0, "saved once the way is clear");

// A write the file layer refuses: the note file stays as it was, by the close and by
// "&Enregistrer".
var hooked = dir + "/crochet.txt";
Host.writeFile(hooked, "avant");
open(hooked);
d.Type(BOX, "x");
d.Fail("write", "crochet");
command("&Enregistrer");
assertEqual(Host.readFile(hooked), "avant", "&Enregistrer failed: file unchanged");
assertEqual(prompts()[0].indexOf("Echec de l'enregistrement du fichier:"), 0);
Host.answer("Oui");
d.CloseWindow(W);
assertTrue(d.IsShown(W), "still open");
assertEqual(Host.readFile(hooked), "avant", "close failed: file unchanged");
d.Fail("write", "");
command("&Enregistrer");
assertEqual(Host.readFile(hooked), "xavant", "&Enregistrer saves without asking");
assertTrue(d.IsShown(W), "&Enregistrer leaves the window open");
Host.clearShown();
assertEqual(n.pStrOrchm, hooked);
assertEqual(prompts(), [], "nothing left to ask after &Enregistrer");

// A note made read-only while it is open (by another program), or a full disk: "&Enregistrer"
// tells why, the file keeps its bytes and its attribute, and the edit stays in the window.
var frozen = dir + "/gel.txt";
[
  { name: "read-only", reason: d.SystemReason("EACCES"), readOnly: true,
    block: function () { d.SetReadOnly(frozen, true); },
    unblock: function () { d.SetReadOnly(frozen, false); } },
  { name: "full disk", reason: d.SystemReason("ENOSPC"), readOnly: false,
    block: function () { d.Fail("write", "gel.txt", "ENOSPC"); },
    unblock: function () { d.Fail("write", ""); } },
].forEach(function (row) {
  Host.writeFile(frozen, "avant");
  open(frozen);
  d.Type(BOX, "x");
  row.block();
  command("&Enregistrer");
  assertEqual(prompts(), ["Echec de l'enregistrement du fichier:\r\n" + frozen + "\r\n" +
                          row.reason], row.name + ": the reason told");
  assertEqual(Host.readFile(frozen), "avant", row.name + ": file unchanged");
  assertEqual(d.IsReadOnly(frozen), row.readOnly, row.name + ": attribute unchanged");
  assertTrue(d.IsShown(W), row.name + ": the edit is still in the window");
  row.unblock();
  Host.clearShown();
  command("&Enregistrer");
  assertEqual(Host.readFile(frozen), "xavant", row.name + ": saved once writable again");
  Host.clearShown();
  assertEqual(n.pStrOrchm, frozen);
});

// Half of a surrogate pair alone, which no file holds as it stands: "&Enregistrer" refuses it
// with the reason naming the character, in a text note and an RTF one, and the file stays.
[["seul.txt", "avant", "xavant"], ["seul.rtf", RTF0, "Note de d\\'e9part"]].forEach(function (row) {
  var path = dir + "/" + row[0];
  Host.writeFile(path, row[1]);
  open(path);
  d.Type(BOX, "x");
  box().SelStart = 0;
  box().SelText = "\ud800";
  Host.clearShown();
  command("&Enregistrer");
  assertEqual(prompts(), ["Echec de l'enregistrement du fichier:\r\n" + path + "\r\n" +
                          "Le texte ne peut être écrit tel quel : le caractère 1 (U+D800) " +
                          "est une moitié de paire de substitution, seule"], row[0]);
  assertEqual(Host.readFile(path), row[1], row[0] + ": file unchanged");
  box().SelStart = 0;
  box().SelLength = 1;
  box().SelText = "";
  Host.clearShown();
  command("&Enregistrer");
  assertEqual(prompts(), [], row[0] + ": nothing to tell");
  var saved = Host.readFile(path);
  assertTrue(saved !== row[1] && saved.indexOf(row[2]) >= 0, row[0] + ": saved once whole");
  Host.clearShown();
  assertEqual(n.pStrOrchm, path);
});

// A deletion the file layer refuses: the command reports it, file and window stay.
var kept = dir + "/garde.rtf";
Host.writeFile(kept, RTF0);
open(kept);
d.Fail("remove", "garde");
Host.answer("Suppr. Document", "Oui");
d.RightClick(BOX);
d.Fail("remove", "");
assertTrue(Host.exists(kept) && d.IsShown(W), "file and window as they were");
assertEqual(boxes()[1].title, "Erreur");
assertEqual(n.pStrOrchm, kept);

// Deleting the note, then showing again without a new note: the editor starts from a new empty
// note and asks about the edits, instead of dropping them.
var again = dir + "/encore.rtf";
Host.writeFile(again, RTF0);
open(again);
Host.answer("Suppr. Document", "Oui");
d.RightClick(BOX);
assertTrue(!Host.exists(again) && !d.IsShown(W), "deleted and closed");
assertEqual(n.pStrOrchm, "");
n.ShowPennot();
d.Type(BOX, "nouveau");
Host.answer("Oui");
d.CloseWindow(W);
assertTrue(Host.readFile(again).indexOf("nouveau") >= 0, "the edits of the new note are saved");

// Sister files: the host's own file of the other extension stays, and so does a note the
// editor created at an earlier opening: it is a note of its own, not a left-over of this one.
var soeur = dir + "/soeur";
Host.writeFile(soeur + ".rtf", RTF0);
Host.writeFile(soeur + ".txt", "du host");
open(soeur + ".rtf");
d.Type(BOX, "x");
Host.answer("Oui");
n.pStrOrchm;
assertEqual(Host.readFile(soeur + ".txt"), "du host", "the host's sister file stays");
var earlier = dir + "/avant";
open(earlier + ".txt");
d.Type(BOX, "garder");
Host.answer("Oui");
n.pStrOrchm;
Host.writeFile(earlier + ".rtf", RTF0);
open(earlier + ".rtf");
d.Type(BOX, "x");
Host.answer("Oui");
n.pStrOrchm;
assertEqual(Host.readFile(earlier + ".txt"), "garder", "a note of an earlier opening stays");

// --- Another note while the window is open -----------------------------------------------------

// The open window keeps the file it opened: a host writing another note meanwhile is refused with
// nothing changed, and closing with "Oui" saves into the note that was open.
var openA = dir + "/ouvert-a.rtf", openB = dir + "/ouvert-b.rtf";
Host.writeFile(openA, RTF0);
open(openA);
d.Type(BOX, "ajout ");
assertThrows(function () { n.pStrOrchm = openB; }, 5, "refused while the window is open");
assertThrows(function () { n.pStrOrchm = "un texte"; }, 5, "a text note too");
assertEqual(d.Prop(W + "/Panel1", "text"), "   " + openA + "   ", "the window's note unchanged");
Host.answer("Oui");
assertEqual(n.pStrOrchm, openA, "the open note handed back");
assertTrue(Host.readFile(openA).indexOf("ajout") >= 0, "saved into the note that was open");
assertTrue(!Host.exists(openB), "the other note never written");
n.pStrOrchm = openB;
assertEqual(n.pStrOrchm, openB, "taken once the window has closed");

// --- Both libraries in one process ----------------------------------------------------------

var other = CreateObject(build.other);
other.pCouleurFen = "0";
open("Note A");
other.pStrOrchm = "Note B";
other.ShowPennot();
assertTrue(d.IsShown(W) && d.IsShown(build.otherWin), "one window per library");
d.Type(BOX, "A");
d.Type(build.otherWin + "/Bx_RTF", "B");
Host.answer("Oui", "Oui");
assertEqual(n.pStrOrchm, "ANote A");
assertTrue(d.IsShown(build.otherWin), "the other library's window stays");
assertEqual(other.pStrOrchm, "BNote B");

print("note editor ok: " + Host.args[0]);
