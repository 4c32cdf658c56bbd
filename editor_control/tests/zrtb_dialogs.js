// The editor's dialog settings, millimetre conversions and font dialogs, driven by a host on a
// form with every dialog answered from the queue.

Host.unattended = true;
var temp = Host.folder("temp");
var form = Host.newForm();
var e = form.add("Velmar.zRTB", "E");
form.show();

// --- Settings: the defaults of a new control ---
var defaults = [
  ["DialogTitle", ""], ["InitialDir", ""], ["FILTER", ""], ["FilterIndex", 1],
  ["DerFltIndex", 0], ["MultiSelect", false], ["DefaultFileName", ""], ["CancelErreur", false],
  ["FontName", "Arial"], ["FontSize", 10], ["FontColor", 0], ["FontBold", false],
  ["FontItalic", false], ["FontUnderline", false], ["FontStrikeThru", false],
];
defaults.forEach(function (c) { assertEqual(e[c[0]], c[1], "new control: " + c[0]); });

// Each setting set and read back, and the bag key its change is reported under (none for the
// font results, which the bag does not keep).
var sets = [
  ["DialogTitle", "Ouvrir", "Ouvrir", "DialogTitle"],
  ["InitialDir", "/home/anne", "/home/anne", "InitialDir"],
  ["FILTER", "Texte|*.txt", "Texte|*.txt", "Filter"],
  ["FilterIndex", 3, 3, "FilterIndex"],
  ["FilterIndex", 2.5, 2, "FilterIndex"],
  ["MultiSelect", true, true, "MultiSelect"],
  ["DefaultFileName", "lettre.rtf", "lettre.rtf", "DefaultFileName"],
  ["CancelErreur", true, true, "CancelErreur"],
  ["CancelErreur", false, false, "CancelErreur"],
  ["FontName", "Georgia", "Georgia", null],
  ["FontSize", 14, 14, null],
  ["FontColor", 255, 255, null],
  ["FontBold", true, true, null],
  ["FontItalic", true, true, null],
  ["FontUnderline", true, true, null],
  ["FontStrikeThru", true, true, null],
];
sets.forEach(function (c) {
  form.clearChanges();
  e[c[0]] = c[1];
  assertEqual(e[c[0]], c[2], c[0] + " = " + c[1]);
  assertEqual(form.changes(), c[3] ? ["E." + c[3]] : [], "reported for " + c[0]);
});
assertThrows(function () { e.FilterIndex = 40000; }, 6, "FilterIndex out of range");
assertThrows(function () { e.FontColor = "rouge"; }, 13, "FontColor not a number");
assertThrows(function () { e.DerFltIndex = 2; }, 383, "DerFltIndex is read-only");
assertEqual(e.DerFltIndex, 0, "DerFltIndex after a refused let");

// --- Bag-kept settings round-trip with the form; a control loaded from the bag starts with
// empty font results ---
e.FilterIndex = 3;
var path = temp + "/dialogs.form";
form.save(path);
var loaded = Host.loadForm(path).control("E");
var afterLoad = [
  ["DialogTitle", "Ouvrir"], ["InitialDir", "/home/anne"], ["FILTER", "Texte|*.txt"],
  ["FilterIndex", 3], ["DerFltIndex", 0], ["MultiSelect", true], ["CancelErreur", false],
  ["FontName", ""], ["FontSize", 0], ["FontColor", 0], ["FontBold", false],
  ["FontItalic", false], ["FontUnderline", false], ["FontStrikeThru", false],
];
afterLoad.forEach(function (c) { assertEqual(loaded[c[0]], c[1], "loaded: " + c[0]); });

// A form whose bag is empty: the bag's own defaults.
Host.writeFile(temp + "/empty.form", JSON.stringify({ form: 1, controls: [
  { "class": "Velmar.zRTB", name: "Vide", geometry: [0, 0, 6000, 3000], properties: {} }] }));
var empty = Host.loadForm(temp + "/empty.form").control("Vide");
[["FilterIndex", 1], ["FontName", ""], ["FontSize", 0], ["DerFltIndex", 0],
 ["DialogTitle", ""], ["MultiSelect", false]].forEach(function (c) {
  assertEqual(empty[c[0]], c[1], "empty bag: " + c[0]);
});

// --- Millimetres: by reference, as the service class counts them ---
var conversions = [
  // member, value, result, or the error number
  ["t2m", 855, 15], ["t2m", 28, 0], ["t2m", 85, 1], ["t2m", -855, -15], ["t2m", 1453, 25],
  ["t2m", 1482, 26], ["m2t", 20, 1140], ["m2t", -20, -1140], ["m2t", 37675151, 2147483607],
  ["m2t", -37675151, -2147483607], ["m2t", 37675152, 6], ["m2t", -37675152, 6],
];
conversions.forEach(function (c) {
  var v = { value: c[1] };
  if (c[0] === "m2t" && Math.abs(c[1]) > 37675151) {
    assertThrows(function () { e[c[0]](v); }, c[2], c[0] + "(" + c[1] + ")");
  } else {
    assertEqual(e[c[0]](v), c[2], c[0] + "(" + c[1] + ")");
    assertEqual(v.value, c[1], c[0] + " leaves its argument");
  }
});

// --- ShowFont1: the dialog offers Arial 12 whatever the settings hold; the choice is kept ---
e.FontName = "Georgia";
e.FontSize = 30;
Host.clearShown();
Host.answer({ Name: "Courier New", Size: 13.5, Bold: true, Italic: false, Underline: true,
              Strikethru: false, Color: 0x0000FF });
e.ShowFont1();
var shown = Host.shown();
assertEqual(shown.length, 1, "one font dialog");
assertEqual(shown[0].kind, "font");
assertTrue(/ 12$/.test(shown[0].prompt), "offers 12 points: " + shown[0].prompt);
var chosen = [["FontName", "Courier New"], ["FontSize", 14], ["FontColor", 255],
              ["FontBold", true], ["FontItalic", false], ["FontUnderline", true],
              ["FontStrikeThru", false]];
chosen.forEach(function (c) { assertEqual(e[c[0]], c[1], "after ShowFont1: " + c[0]); });

// An answer without a size keeps the 12 points offered; each style follows the new choice.
Host.answer({ Name: "Courier New", Italic: true, Strikethru: true });
e.ShowFont1();
assertEqual([e.FontSize, e.FontBold, e.FontItalic, e.FontUnderline, e.FontStrikeThru],
            [12, false, true, false, true], "styles follow the second choice");

// Cancelled: nothing changes; with CancelErreur, error 32755.
e.CancelErreur = false;
e.ShowFont1();
assertEqual([e.FontName, e.FontSize, e.FontItalic], ["Courier New", 12, true], "cancel keeps");
e.CancelErreur = true;
var err = assertThrows(function () { e.ShowFont1(); }, 32755, "cancel with CancelErreur");
assertEqual(err.description, "Annulation était sélectionné.");
assertEqual(err.source, "Velmar");
assertEqual([e.FontName, e.FontSize, e.FontItalic], ["Courier New", 12, true], "error keeps");

// --- ShowRtbFont: the font dialog on the document box's selection ---
e.Text = "Bonjour le monde";
e.selStart = 0;
e.SelLength = 7;
Host.clearShown();
Host.answer({ Name: "Courier New", Size: 16, Bold: true });
e.ShowRtbFont();
assertEqual(Host.shown()[0].kind, "font", "ShowRtbFont shows the font dialog");
assertEqual([e.SelFontName, e.SelFontSize, e.SelBold], ["Courier New", 16, true],
            "the selection takes the choice");
e.selStart = 8;
e.SelLength = 2;
assertEqual(e.SelBold, false, "the rest keeps its format");

// --- The printer, print and page-setup dialogs write the document's page parameters, as the
// page block of the next saved file shows ---
function pageBlock() {
  var path = temp + "/page.rtf";
  e.SaveRtbFile({ value: path }, { value: false });
  var text = Host.readFile(path);
  var start = text.indexOf("{\\*\\generator");
  assertTrue(start > 0, "a page block");
  return text.substring(text.indexOf("\\deftab", start), text.indexOf("\\pard", start)).trim();
}
function shownKinds() { return Host.shown().map(function (s) { return s.kind; }); }
var margins = "\\margl1710\\margt1140\\margr1425\\margb855";
var dialogs = [
  // what, call, answer (none: cancel), kind shown, the page block's end after it
  ["page setup", function (h) { e.ShowPageSetup(h); },
   { LeftMargin: 30, TopMargin: 20, RightMargin: 25, BottomMargin: 15, PaperSize: 9,
     Orientation: 1 }, "pagesetup", margins + "\\psz9"],
  ["print setup", function (h) { e.ShowPrintSetup(h); }, { Orientation: 2, PaperSize: 5 },
   "printsetup", margins + "\\psz5\\landscape"],
  ["print setup cancelled", function (h) { e.ShowPrintSetup(h); }, undefined, "printsetup",
   margins + "\\psz5\\landscape"],
  ["print dialog without a path", function (h) { e.ShowPrintDialog(h); },
   { Orientation: 1, PaperSize: 9 }, "printsetup", margins + "\\psz9"],
  ["print dialog with an empty path", function (h) { e.ShowPrintDialog(h, { value: "" }); },
   { Orientation: 2 }, "printsetup", margins + "\\psz9\\landscape"],
  ["print dialog with a path", function (h) { e.ShowPrintDialog(h, { value: temp + "/x.pdf" }); },
   { Orientation: 1, PaperSize: 5 }, "print", margins + "\\psz5"],
  ["page setup cancelled", function (h) { e.ShowPageSetup(h); }, undefined, "pagesetup",
   margins + "\\psz5"],
];
dialogs.forEach(function (c) {
  Host.clearShown();
  if (c[2] !== undefined) Host.answer(c[2]);
  var h = { value: e.hwnd };
  c[1](h);
  assertEqual(shownKinds(), [c[3]], c[0] + ": shown");
  var block = pageBlock();
  assertEqual(block.substring(block.indexOf("\\margl")), c[4], c[0] + ": " + block);
});
print("ok");
