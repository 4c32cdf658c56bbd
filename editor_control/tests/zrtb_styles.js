// The editor's settings files and paragraph styles as a host uses them: naming the files, the
// INI members and their file choice, the list of style names, applying styles. Run once per
// locale (the first argument names it): numbers in the files read the same under each.
var temp = Host.folder("temp");
var form = Host.newForm();
var z = form.add("Velmar.zRTB", "Editeur1");
form.show();
var lists = [];
z.StyCollectChange.connect(function (names) { lists.push(names.value); });

function namesOf(list) {
  var out = [];
  for (var i = 1; i <= list.Count(); ++i) out.push(list.Item(i));
  return out;
}
// The file an INI member picks for a section, as the path written back into its argument.
function chosenFile(section) {
  var f = { value: "" };
  z.INIRead(section, "x", "", f);
  return f.value;
}

// --- Naming the files -----------------------------------------------------------------------

var none = temp + "/absent";
[
  // folder, application name, INI path given, INI file, style file
  [none, "MyApp", "", none + "/MyApp.ini", none + "/MyApp.sty"],
  [none + "/", "MyApp", "", none + "//MyApp.ini", none + "//MyApp.sty"],
  [none, "MyApp.exe", "", none + "/MyApp.exe.ini", none + "/MyApp.exe.sty"],
  [none, "x", "/cfg/App.INI", "/cfg/App.INI", "/cfg/App.sty"],
  [none, "x", "/cfg/x.ini/a.ini", "/cfg/x.ini/a.ini", "/cfg/x.ini/a.sty"],
  [none, "x", "/cfg/a.ini.bak", "/cfg/a.ini.bak", "/cfg/a.ini.bak"],
  [none, "x", "/cfg/reglages", "/cfg/reglages", "/cfg/reglages"],
].forEach(function (c) {
  var ini = { value: c[2] };
  z.IniAppAndSty(c[0], { value: c[1] }, ini);
  var what = c.slice(0, 3).join(" | ");
  assertEqual(ini.value, c[3], "written back: " + what);
  assertEqual(z.IniFilePath, c[3], "INI file: " + what);
  assertEqual(chosenFile("StyTitre"), c[4], "style file: " + what);
});
z.IniAppAndSty(none, { value: "Seul" });
assertEqual(z.IniFilePath, none + "/Seul.ini", "INI path argument left out");
assertEqual(lists.length, 0, "no style file: no list read");

// The file choice: the section decides when no file is given; a given file is used as it is.
[
  ["StyTitre", "", none + "/Seul.sty"],
  ["STYx", "", none + "/Seul.sty"],
  ["sty", "", none + "/Seul.sty"],
  ["Imprimante", "", none + "/Seul.ini"],
  ["St", "", none + "/Seul.ini"],
  ["StyTitre", "/ailleurs.ini", "/ailleurs.ini"],
].forEach(function (c) {
  var f = { value: c[1] };
  z.INIRead(c[0], "x", "", f);
  assertEqual(f.value, c[2], "file for " + c[0] + " / " + c[1]);
});

// --- INIRead --------------------------------------------------------------------------------

var dir = temp + "/app";
Host.mkdir(dir);
var long = new Array(301).join("x");
var iniText = "; r\xe9glages\r\n[Imprimante]\r\nLeftMargin=900\r\nVide=\r\nLong=" + long +
              "\r\nCit\xe9=\"entre guillemets\"\r\n\r\n[Autre]\r\nCl\xe9 = valeur\r\n";
Host.writeFile(dir + "/app.ini", iniText);
z.IniAppAndSty(dir, { value: "app" });
[
  ["Imprimante", "LeftMargin", "d", "900"],
  ["IMPRIMANTE", "leftmargin", "d", "900"],
  ["Imprimante", "Vide", "d\xe9faut", "d\xe9faut"],
  ["Imprimante", "Absente", "d\xe9faut", "d\xe9faut"],
  ["Manque", "LeftMargin", "", ""],
  ["Imprimante", "Long", "", long.substring(0, 254)],
  ["Imprimante", "cit\xc9", "", "entre guillemets"],
  ["autre", "CL\xc9", "", "valeur"],
].forEach(function (c) {
  assertEqual(z.INIRead(c[0], c[1], c[2]), c[3], "INIRead " + c.slice(0, 3).join(" / "));
});
assertEqual(z.INIRead("Imprimante", "Vide"), "", "no default given");

// --- Writes and deletions keep every other byte ---------------------------------------------

var styText = "; styles\r\n[AppCaller]\r\nTitre=app\r\n[StyA]\r\nFontSize=9\r\n; fin\r\n";
Host.writeFile(dir + "/app.sty", styText);
[
  [function () { z.INIWriteItem("Imprimante", "LeftMargin", "1200"); },
   iniText.replace("LeftMargin=900", "LeftMargin=1200"), styText],
  [function () { z.INIWriteItem("autre", "cl\xe9", "neuf"); },
   iniText.replace("LeftMargin=900", "LeftMargin=1200").replace("Cl\xe9 = valeur", "Cl\xe9 =neuf"),
   styText],
  [function () { z.INIDeleteItem("Imprimante", "Vide"); },
   iniText.replace("LeftMargin=900", "LeftMargin=1200").replace("Cl\xe9 = valeur", "Cl\xe9 =neuf")
          .replace("Vide=\r\n", ""), styText],
  [function () { z.INIWriteItem("stya", "FontName", "Arial"); }, null,
   styText.replace("FontSize=9\r\n", "FontSize=9\r\nFontName=Arial\r\n")],
  [function () { z.INIDeleteSection("STYa"); }, null,
   "; styles\r\n[AppCaller]\r\nTitre=app\r\n; fin\r\n"],
  [function () { z.INIDeleteSection("Autre"); },
   "; r\xe9glages\r\n[Imprimante]\r\nLeftMargin=1200\r\nLong=" + long +
   "\r\nCit\xe9=\"entre guillemets\"\r\n\r\n", null],
  // Half of a surrogate pair alone, which no file holds as it stands: refused, nothing said.
  [function () { z.INIWriteItem("Imprimante", "LeftMargin", "1\ud800"); }, null, null],
  [function () { z.INIWriteItem("sty\udc00", "FontName", "Arial"); }, null, null],
  // Into a folder that does not exist: nothing is written, and nothing is said.
  [function () { z.INIWriteItem("Imprimante", "TopMargin", "1", none + "/x.ini"); }, null, null],
].forEach(function (c, i) {
  var before = [Host.readFile(dir + "/app.ini"), Host.readFile(dir + "/app.sty")];
  c[0]();
  assertEqual(Host.readFile(dir + "/app.ini"), c[1] === null ? before[0] : c[1], "INI file, step " + i);
  assertEqual(Host.readFile(dir + "/app.sty"), c[2] === null ? before[1] : c[2], "style file, step " + i);
});
assertTrue(!Host.exists(none), "no folder created");
var given = { value: "" };
z.INIWriteItem("StyB", "FontSize", "12", given);
assertEqual(given.value, dir + "/app.sty", "the chosen file written back");

// --- The list of style names ----------------------------------------------------------------

var scan = temp + "/scan";
Host.mkdir(scan);
Host.writeFile(scan + "/app.sty", [
  "[StyTitre]", "LineSpacing=30", "[STYSous-titre]", "[styCitation]\n[Sty]", "[StyNouveau]",
  "[styStandard]", "[STYMARBRIN]", "[StyNote] ; remarque", "[StyBlanc]   ", "  [StyRetrait]",
  "[sty", "[StyOuvert", "[Style1]", "[Titre]", "[StyTitre]", "[styFin]"].join("\r\n"));
lists = [];
z.IniAppAndSty(scan, { value: "app" });
assertEqual(lists.length, 1, "one StyCollectChange");
assertEqual(namesOf(lists[0]),
            ["Titre", "Sous-titre", "Citation", "", "Note", "Blanc", "le1", "Titre", "Fin"],
            "names as the scan reads them");

// A missing style file reads nothing: no event, and the list stays the one read last.
lists = [];
z.IniAppAndSty(temp + "/vide", { value: "app" });
assertEqual(lists.length, 0, "no event without a style file");
// A folder where the style file should be is no style file, and stays a folder.
Host.mkdir(temp + "/dossier/app.sty");
z.IniAppAndSty(temp + "/dossier", { value: "app" });
assertEqual(lists.length, 0, "no event for a folder");
assertTrue(Host.exists(temp + "/dossier/app.sty/"), "still a folder");

// --- Applying styles ------------------------------------------------------------------------

var styles = temp + "/styles";
Host.mkdir(styles);
Host.writeFile(styles + "/app.sty", [
  "[StyGras]", "LineSpacing=30", "LeftIndent=4", "Line1Indent=1", "RightIndent=3",
  "SpaceBefore=2", "SpaceAfter=1", "FontBold=True", "FontName=Arial", "FontSize=14",
  "FontColor=255", "Alignment=3",
  "[StyVirgule]", "LineSpacing=23,5", "SpaceBefore=2.5",
  "[StyPoint]", "LineSpacing=23.5", "SpaceBefore=2,5",
  "[StyFaux]", "LineSpacing=abc", "FontSize=99999", "Alignment=x", "FontBold=peut-\xeatre",
  "[Style1]", "LineSpacing=40", ""].join("\r\n"));
z.IniAppAndSty(styles, { value: "app" });
var list = lists[lists.length - 1];
assertEqual(namesOf(list), ["Gras", "Virgule", "Point", "Faux", "le1"], "styles listed");

z.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 Premier\\par Second\\par}";
// Line spacing, alignment, spaces before and after (grid steps) of the current paragraph.
function paragraph() {
  return [z.GetLineSpacing(), z.GetAlignment(), z.GetSpaceBefore(), z.GetSpaceAfter()];
}
var defaults = [20, 1, 1, 0]; // a style the file lacks, or values that do not convert
[
  [0, [20, 4, 1, 1]],
  [1, [22, 4, 2, 0]],
  [2, [30, 3, 2, 1]],
  [3, [24, 1, 2, 0]],
  [4, [24, 1, 2, 0]],
  [5, defaults],
  [6, [40, 1, 1, 0]],
  [7, defaults],
  [-1, defaults],
  [100, defaults],
].forEach(function (c) {
  z.ApplyStyle(c[0]);
  assertEqual(paragraph(), c[1], "ApplyStyle " + c[0]);
});

// The indents and the font, as the paragraph dialog shows them: a style stored bold gives its
// name and size but leaves the paragraph's own bold state. (A first line of n steps stands two
// pixels further, as the first-line command places it.)
var d = CreateObject("Uidriver.Driver");
z.ShowFrmPara({ value: 0 }, { value: 0 });
function shown() {
  d.Click("frmParagra/cmdLire");
  return ["txtLeftIndent", "txtLine1Indent", "txtRightIndent", "txtFontName", "txtFontSize",
          "txtFontStyle"].map(function (b) { return d.Prop("frmParagra/" + b, "text"); });
}
[
  ["Premier", 0, ["2", "0", "2", "Verdana", "10", "N"]],
  ["Premier", 2, ["4", "2", "3", "Arial", "14", "N"]],
  ["{\\b Premier}", 2, ["4", "2", "3", "Arial", "14", "G"]],
  ["{\\b Premier}", 1, ["2", "3", "2", "Times New Roman", "11", "G"]],
].forEach(function (c) {
  z.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 " + c[0] + "\\par}";
  z.ApplyStyle(c[1]);
  assertEqual(shown(), c[2], "style " + c[1] + " on " + c[0]);
  // The selection is the paragraph the style went to.
  assertEqual([z.SelFontName, z.SelFontSize, z.SelColor, z.SelBold],
              [c[2][3], Number(c[2][4]), c[1] === 2 ? 255 : 0, c[0].indexOf("\\b") >= 0],
              "the selection's font after style " + c[1] + " on " + c[0]);
});

// A style file whose lines end in a CR alone is read as one with CR LF.
var mac = temp + "/mac";
Host.mkdir(mac);
Host.writeFile(mac + "/app.sty", ["[AppCaller]", "Titre=app", "[StyGras]", "LineSpacing=30",
                                  "SpaceBefore=2", "SpaceAfter=1", "Alignment=3", "[StyDouble]",
                                  "LineSpacing=40", ""].join("\r"));
z.IniAppAndSty(mac, { value: "app" });
assertEqual(namesOf(lists[lists.length - 1]), ["Gras", "Double"], "CR-only file: styles listed");
z.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 Premier\\par}";
[[2, [30, 3, 2, 1]], [3, [40, 1, 1, 0]]].forEach(function (c) {
  z.ApplyStyle(c[0]);
  assertEqual(paragraph(), c[1], "CR-only file: ApplyStyle " + c[0]);
});

// A style file behind a byte-order mark whose text is Windows-1252: its first style is listed
// and applied like any other.
var markedStyles = temp + "/marque";
Host.mkdir(markedStyles);
Host.writeFile(markedStyles + "/app.sty", "\xef\xbb\xbf" + [
  "[StyGras]", "LineSpacing=30", "Alignment=3", "SpaceBefore=2", "[StyCit\xe9]", "LineSpacing=40",
  ""].join("\r\n"));
z.IniAppAndSty(markedStyles, { value: "app" });
assertEqual(namesOf(lists[lists.length - 1]), ["Gras", "Cité"], "marked style file listed");
z.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 Premier\\par}";
[[2, [30, 3, 2, 0]], [3, [40, 1, 1, 0]]].forEach(function (c) {
  z.ApplyStyle(c[0]);
  assertEqual(paragraph(), c[1], "marked file: ApplyStyle " + c[0]);
});
z.IniAppAndSty(styles, { value: "app" });

// A record from the host, every field by name.
z.ApplyParaStyle({ LineSpacing: 30.5, Alignment: 4, SpaceBefore: 3, SpaceAfter: 2,
                   font: { Name: "Arial", Size: 12 } });
assertEqual(paragraph(), [30, 4, 3, 2], "record applied (30.5 rounds to even)");
assertThrows(function () { z.ApplyParaStyle("Titre"); }, 13, "not a record");
assertThrows(function () { z.ApplyParaStyle({ Alignment: 40000 }); }, 6, "field out of range");

// --- Printing margins -----------------------------------------------------------------------

// Whole twips from the application INI file ("." or ","; halves to even), one inch for a value
// that is no number or is missing: seen in the page block of the next saved document.
var margins = temp + "/marges";
Host.mkdir(margins);
Host.writeFile(margins + "/app.ini",
               "[Imprimante]\r\nLeftMargin=abc\r\nTopMargin=22,5\r\nRightMargin=900.5\r\n");
z.IniAppAndSty(margins, { value: "app" });
z.ReadMargins();
z.SaveRtbFile({ value: margins + "/doc.rtf" }, { value: false });
var savedRtf = Host.readFile(margins + "/doc.rtf");
assertTrue(savedRtf.indexOf("\\margl1440\\margt22\\margr900\\margb1440") > 0,
           "margins in the saved page block: " + savedRtf);

print("styles ok");
