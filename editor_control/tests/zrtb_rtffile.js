// RTF documents with their page setup, as a program uses the editor: the reading of page words,
// loading and saving with the page block, the document's path, and no document lost on a
// failed save.

var temp = Host.folder("temp");
var d = CreateObject("Uidriver.Driver");
var form = Host.newForm();
var ed = form.add("Velmar.zRTB", "Editeur");

// The number after a page word: [text, word, limit, default, result].
var cases = [
  ["\\paperw12240\\paperh15840", "\\paperw", 1000, 11907, "12240"],
  ["\\paperw900 ", "\\paperw", 1000, 11907, 11907],
  ["\\margl100 ", "\\margl", 250, 1140, 1140],
  ["\\margl1800 ", "\\margl", 250, 1140, "1800"],
  ["x\\margl250", "\\margl", 250, 1140, "250"],            // a number that ends the text
  ["\\paperw99999999999 ", "\\paperw", 1000, 11907, 11907], // beyond 32 bits
  ["\\pard Bonjour", "\\psz", 1, 9, 9],                      // absent
  ["\\margl ", "\\margl", 250, 1140, 1140],                  // no digits
  ["\\psz9\\landscape\\deftab", "\\landscape", "bool", "False", true], // present
  ["\\psz9", "\\landscape", "bool", "False", "False"],
  ["\\deftab720\\deftab570", "\\deftab", 560, 570, "720"],   // the first occurrence
  ["\\PaperW12240", "\\paperw", 1000, 11907, "12240"],       // letter case ignored
];
cases.forEach(function (c) {
  assertEqual(ed.fdCod(c[0], c[1], c[2], c[3]), c[4], c[0] + " " + c[1]);
});
assertEqual(ed.fdCod("\\paperw5 ", "\\paperw"), "5", "no limit given");
assertEqual(ed.fdCod("\\pard", "\\paperw", 1000), undefined, "no default given: Empty");

// Files as a word processor writes them: the tables, a generator group, page words.
function rtf(pageWords) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n" +
         "{\\colortbl ;\\red0\\green0\\blue0;}\r\n" + pageWords +
         "\r\n\\pard\\f0\\fs20 Bonjour\r\n\\par Fin\r\n\\par }\r\n";
}
function count(text, part) {
  return text.split(part).length - 1;
}
// The page block of a saved file, from the generator group to "\pard".
function pageBlock(path) {
  var text = Host.readFile(path);
  var start = text.indexOf("{\\*\\generator");
  assertTrue(start > 0, "a page block in " + path);
  return text.substring(start, text.indexOf("\\pard", start));
}
function saveAs(control, path) {
  var err = { value: false };
  control.SaveRtbFile({ value: path }, err);
  assertEqual(err.value, false, "errSv is left as it was");
}

var a4 = temp + "/paysage.rtf";
Host.writeFile(a4, rtf("{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\paperw16838" +
                       "\\paperh11906\\margl1800\\margr100\\margt720\\margb1440\\psz9" +
                       "\\landscape\\deftab708"));
ed.LoadRtBFile(a4);
assertEqual(ed.docFilePath, a4, "the path after a load");

// Exactly one block, between the CR and the LF that end the colour table, with a line that
// begins with "\par " after it.
var saved = temp + "/enregistre.rtf";
saveAs(ed, saved);
var text = Host.readFile(saved);
var block = "{\\*\\generator TX_RTF32 12.0.500.500;}\r\n\\deftab708\\paperw16838\\paperh11906" +
            "\\margl1800\\margt720\\margr1140\\margb1440\\psz9\\landscape";
assertEqual(count(text, "{\\*\\generator"), 1, "one generator group");
assertEqual(count(text, "\\paperw"), 1, "one page block");
assertTrue(text.indexOf("{\\colortbl ;}\r" + block + "\n\\pard") > 0, "the block in place: " + text);
assertTrue(text.indexOf("\r\n\\par ") > text.indexOf(block), "a line beginning with \\par");
assertEqual(text.substring(text.length - 2), "\r\n", "the text ends with CR LF");

// Every page field comes back after a reload: a second control saves the same block.
var other = form.add("Velmar.zRTB", "Autre");
other.LoadRtBFile(saved);
var again = temp + "/encore.rtf";
saveAs(other, again);
assertEqual(pageBlock(again), pageBlock(saved), "the page fields after a reload");

// An empty document too is saved with a line that begins with "\par ", so the reload reads
// its page block.
var empty = form.add("Velmar.zRTB", "Vide");
empty.LoadRtBFile(saved);
empty.TextRTF = "";
var emptySaved = temp + "/vide.rtf";
saveAs(empty, emptySaved);
other.LoadRtBFile(emptySaved);
saveAs(other, again);
assertEqual(pageBlock(again), pageBlock(saved), "the page fields of an empty document");

// A file with a generator group and no page word takes every default.
var bare = temp + "/nu.rtf";
Host.writeFile(bare, rtf("{\\*\\generator Riched20 10.0;}"));
other.LoadRtBFile(bare);
saveAs(other, again);
assertEqual(pageBlock(again), "{\\*\\generator TX_RTF32 12.0.500.500;}\r\n\\deftab570" +
            "\\paperw11907\\paperh16834\\margl1140\\margt1140\\margr1140\\margb1140\\psz9\n",
            "the defaults");

// A file without a generator group leaves the page fields as they were.
var plain = temp + "/simple.rtf";
Host.writeFile(plain, rtf(""));
ed.LoadRtBFile(plain);
saveAs(ed, again);
assertEqual(pageBlock(again), pageBlock(saved), "page fields kept");

// A new control's margins are empty: its RTF is written as the box gives it.
var fresh = form.add("Velmar.zRTB", "Neuf");
fresh.LoadRtBFile(plain);
var unchanged = temp + "/inchange.rtf";
saveAs(fresh, unchanged);
assertEqual(Host.readFile(unchanged), fresh.TextRTF + "\r\n", "RTF unchanged with empty margins");

// A failed load keeps the path of the document shown.
assertThrows(function () { ed.LoadRtBFile(temp + "/absent.rtf"); }, 53);
var notRtf = temp + "/faux.rtf";
Host.writeFile(notRtf, "Du texte seul\r\n");
assertThrows(function () { ed.LoadRtBFile(notRtf); }, 321);
assertEqual(ed.docFilePath, plain, "the path after failed loads");

// No document lost: a save that fails leaves the old file byte for byte, a folder stays.
var kept = temp + "/garde.rtf";
Host.writeFile(kept, "{\\rtf1 ancien}\r\n");
d.Fail("write", "garde.rtf");
assertThrows(function () { saveAs(ed, kept); }, 75);
d.Fail("write", "");
assertEqual(Host.readFile(kept), "{\\rtf1 ancien}\r\n", "the old file after a failed save");
var folder = temp + "/dossier.rtf";
Host.mkdir(folder);
assertThrows(function () { saveAs(ed, folder); }, 75);
assertTrue(Host.mkdir(folder + "/encore-un-dossier"), "the folder is still a folder");

form.close();
print("rtf files ok");
