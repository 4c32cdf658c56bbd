// The editor's editing, selection, line, case and sort commands, and its plain file loading
// and saving, driven by a host on a form, unattended.

Host.unattended = true;
var form = Host.newForm();
var e = form.add("Velmar.zRTB", "E");
form.show();
e.Width = 9000;

function lines() { return e.Text.split("\r\n"); }

// --- Sort ---
var sorts = [
  // lines, arguments, sorted lines
  [["b", "A", "a", "B"], [], ["A", "a", "b", "B"]],
  [["b", "A", "a", "B"], [0, 0], ["A", "B", "a", "b"]],
  [["b", "A", "a", "B"], [1], ["B", "b", "a", "A"]],
  [["b", "A", "a", "B"], [7, 0], ["b", "a", "B", "A"]],
  [["seule"], [], ["seule"]],
  [["Zèbre", "", "abc"], [], ["", "abc", "Zèbre"]],
];
sorts.forEach(function (c) {
  e.Text = c[0].join("\r\n");
  e.HideSelection = true;
  e.Sort.apply(e, c[1]);
  assertEqual(lines(), c[2], "Sort " + JSON.stringify(c[0]) + " " + JSON.stringify(c[1]));
  assertEqual(e.HideSelection, false, "HideSelection after a sort");
});

// A wrapped paragraph is sorted whole, and a bold paragraph keeps its bold.
var long = "zz " + new Array(60).join("mot ");
e.TextRTF = "{\\rtf1\\ansi " + long + "\\par {\\b gras}\\par milieu\\line suite\\par aa\\par}";
e.ViewMode = 1;
assertTrue(e.GetTotalLines() > 5, "the long paragraph wraps");
e.Sort();
assertEqual(lines(), ["aa", "gras", "milieu\u000bsuite", long],
            "wrapped paragraph and line break kept whole");
e.selStart = 4;
e.SelLength = 4;
assertEqual([e.SelText, e.SelBold], ["gras", true], "bold kept with its paragraph");
e.Undo();
assertEqual(lines()[0], long, "one undo step puts the order back");

// A bad mode: error 5, nothing changed, painting back and HideSelection False.
e.Text = "b\r\na";
e.HideSelection = true;
assertThrows(function () { e.Sort(0, 2); }, 5, "mode 2");
assertEqual(lines(), ["b", "a"], "document unchanged");
assertEqual(e.HideSelection, false, "HideSelection after a failed sort");

// --- Case ---
var cases = [
  // text, command, result
  ["Été x", "InvertCase", "ÉTé X"],
  ["sous-marin ROUGE", "Capitalize", "Sous-marin Rouge"],
  ["un\tdeux\u000btrois", "Capitalize", "Un\tDeux\u000bTrois"],
  ["Été ß", "UpperCase", "ÉTÉ ß"],
  ["ÉTÉ À", "LowerCase", "été à"],
];
cases.forEach(function (c) {
  e.Text = c[0];
  e.SelectAll();
  e[c[1]]();
  assertEqual(e.Text, c[2], c[1] + " " + c[0]);
});

// --- Words and sentences ---
var spans = [
  // text, caret, command, selection
  ["Le chat, noir", 5, "Selectword", "chat"],
  ["un mot\tcollé ici", 4, "Selectword", "mot\tcollé"],
  ["Une. Deux trois! Quatre", 8, "SelectSentence", " Deux trois"],
  ["début", 0, "Selectword", "début"],
];
spans.forEach(function (c) {
  e.Text = c[0];
  e.selStart = c[1];
  e.SelLength = 0;
  e[c[2]]();
  assertEqual(e.SelText, c[3], c[2] + " in " + c[0]);
});
e.Text = "abc";
e.SelectFirst();
assertEqual([e.selStart, e.SelLength], [0, 1], "SelectFirst");
e.SelectAll();
assertEqual([e.selStart, e.SelLength], [0, 3], "SelectAll");

// --- Lines ---
e.ViewMode = 0;
e.Text = "un\r\ndeux\r\ntrois";
var queries = [
  // caret, current line, line from char 0, total
  [0, 1], [5, 2], [12, 3],
];
queries.forEach(function (c) {
  e.selStart = c[0];
  assertEqual(e.GetCurrentLine(), c[1], "GetCurrentLine at " + c[0]);
});
assertEqual(e.GetLineFromChar(0), 0, "GetLineFromChar(0)");
assertEqual(e.GetLineFromChar(6), 1, "GetLineFromChar(6)");
assertEqual(e.GetTotalLines(), 3, "GetTotalLines");
assertEqual(e.GetFirstVisibleLine(), 1, "GetFirstVisibleLine");
assertEqual(e.FileSize(), 15, "FileSize counts a break as two");
e.selStart = 6;
e.SelectLine();
assertEqual(e.SelText, "deux", "SelectLine");
var moves = [
  // line, caret after, message shown
  [3, 10, false], [1, 0, false], [9, 0, true], [0, 0, false],
];
e.selStart = 0;
moves.forEach(function (c) {
  Host.clearShown();
  if (c[0] === 0) e.selStart = 7; // line 0: the caret's own line
  e.SetCurrentLine(c[0]);
  var shown = Host.shown();
  if (c[2]) {
    assertEqual(shown.length, 1, "message for line " + c[0]);
    assertEqual(shown[0].prompt, "Invalid line number!");
    assertEqual(shown[0].icon, "critical");
  } else {
    assertEqual(shown.length, 0, "no message for line " + c[0]);
  }
  assertEqual([e.selStart, e.SelLength], [c[0] === 0 ? 4 : c[1], 0], "caret for line " + c[0]);
});

// A line below 0 is no line: the message, and the selection kept (no overflow at the lowest).
e.selStart = 4;
e.SelLength = 2;
[-1, -2, -3, -2147483648].forEach(function (line) {
  Host.clearShown();
  e.SetCurrentLine(line);
  assertEqual(Host.shown().map(function (s) { return [s.prompt, s.icon]; }),
              [["Invalid line number!", "critical"]], "message for line " + line);
  assertEqual([e.selStart, e.SelLength], [4, 2], "selection kept for line " + line);
});

// --- Clipboard and undo ---
e.Text = "copier coller";
e.selStart = 0;
e.SelLength = 0;
assertEqual([e.CanCut(), e.CanCopy()], [false, false], "nothing selected");
e.SelLength = 6;
e.Locked = true;
assertEqual([e.CanCut(), e.CanCopy()], [true, true], "a selection in a locked box");
e.Locked = false;
e.Copy();
assertEqual(e.CanPaste(), true, "something to paste");
e.selStart = 13;
e.Paste();
assertEqual(e.Text, "copier collercopier", "Paste");
assertEqual(e.CanUndo(), true, "the paste can be undone");
e.Undo();
assertEqual(e.Text, "copier coller", "Undo");
e.selStart = 0;
e.SelLength = 7;
e.Cut();
assertEqual(e.Text, "coller", "Cut");
e.selStart = 6;
e.PasteSpecial();
assertEqual(e.Text, "collercopier ", "PasteSpecial");
e.selStart = 0;
e.SelLength = 6;
e.Delete();
assertEqual(e.Text, "copier ", "Delete");

// --- Find ---
e.Text = "abc abc";
var finds = [
  // arguments, result
  [["abc"], 0], [["abc", 1], 4], [["abc", 0, 3], 0], [["abc", 5], -1], [["ABC", 0, -1, 4], -1],
  [["ABC"], 0],
];
finds.forEach(function (c) {
  assertEqual(e.Find.apply(e, c[0]), c[1], "Find " + JSON.stringify(c[0]));
});

// --- Line break: one break at the selection start, undone by Undo ---
e.Text = "avant après";
e.selStart = 5;
e.SelLength = 3;
e.InsertLineBreak();
assertEqual(e.Text, "avant\u000b après", "break inserted, selection kept");
assertEqual([e.selStart, e.SelLength], [5, 0], "caret before the break");
e.Text = "garder |\\lbr1 | tel quel";
e.selStart = 0;
e.InsertLineBreak("\\line ");
assertEqual(e.Text, "\u000bgarder |\\lbr1 | tel quel", "typed markers stay text");
e.Undo();
assertEqual(e.Text, "garder |\\lbr1 | tel quel", "Undo removes the break");

// --- Bullet ---
e.Text = "un\r\ndeux";
e.SelectAll();
e.Bullet();
assertEqual(e.SelBullet, true, "bullets set");
e.SelHangingIndent = 200;
e.Bullet();
assertEqual([e.SelBullet, e.SelHangingIndent], [false, 0], "bullets and hanging indent cleared");
e.selStart = 0;
e.Bullet(); // a mixed selection gets bullets
e.SelectAll();
e.Bullet();
assertEqual(e.SelBullet, true, "mixed bullets set");

// --- Files: a round trip, and failures that show their message and change nothing ---
var dir = Host.folder("temp") + "/zrtb-files";
Host.mkdir(dir);
Host.mkdir(dir + "/dossier");
e.Text = "ligne un\r\nligne deux";
e.SaveFile(dir + "/a.txt");
e.SaveFile(dir + "/a.rtf", 0);
e.Text = "";
e.LoadFile(dir + "/a.txt");
assertEqual(e.Text, "ligne un\r\nligne deux", "text round trip");
e.LoadFile(dir + "/a.rtf");
assertTrue(e.Text.indexOf("{\\rtf1") === 0, "without a type, RTF loads as text");
e.LoadFile(dir + "/a.rtf", 0);
assertEqual(e.Text, "ligne un\r\nligne deux", "RTF round trip");
var failures = [
  // command, path, type, error number
  ["LoadFile", dir + "/absent.txt", undefined, 53],
  ["LoadFile", dir + "/dossier", undefined, 75],
  ["LoadFile", dir + "/dossier", 0, 75],
  ["SaveFile", dir + "/dossier", undefined, 75],
  ["SaveFile", dir + "/dossier", 0, 75],
];
failures.forEach(function (c) {
  Host.clearShown();
  if (c[2] === undefined) e[c[0]](c[1]); else e[c[0]](c[1], c[2]);
  var shown = Host.shown();
  assertEqual(shown.length, 1, c[0] + " " + c[1]);
  assertEqual(shown[0].icon, "critical");
  assertEqual(shown[0].prompt.split("\r\n")[0], String(c[3]), c[0] + " " + c[1]);
  assertEqual(e.Text, "ligne un\r\nligne deux", "document kept");
});
assertEqual(Host.readFile(dir + "/a.txt"), "ligne un\r\nligne deux", "file kept");
// Half of a surrogate pair alone has no bytes that read back as it: the save is refused with
// error 5, told in the trapped message, and the file stays (text and RTF alike).
e.Text = "a\ud800b";
[[dir + "/a.txt", 1], [dir + "/a.rtf", 0]].forEach(function (c) {
  var before = Host.readFile(c[0]);
  Host.clearShown();
  e.SaveFile(c[0], c[1]);
  var refused = Host.shown();
  assertEqual(refused.length, 1, "lone surrogate: one message " + c[0]);
  assertEqual(refused[0].prompt.split("\r\n")[0], "5", "lone surrogate: error 5");
  assertTrue(refused[0].prompt.indexOf("substitution") > 0, refused[0].prompt);
  assertEqual(Host.readFile(c[0]), before, "lone surrogate: file kept " + c[0]);
});

// A text loaded over a document takes nothing of it: not the picture it starts with (every
// character would be saved as a copy of it, and a lone half of a surrogate pair saved unrefused),
// nor the bullet of its first paragraph.
var png = "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c4944415478" +
          "9c63e03a21070001d000f1245c91f40000000049454e44ae426082";
Host.writeFile(dir + "/image.rtf", "{\\rtf1\\ansi{\\pict\\pngblip\\picw1\\pich1\\picwgoal300" +
               "\\pichgoal300 " + png + "} l\\'e9gende\\par suite}");
[
  ["picture", function () { e.LoadFile(dir + "/image.rtf", 0); }],
  ["bullet", function () { e.Text = "un\r\ndeux"; e.selStart = 0; e.Bullet(); }],
].forEach(function (c) {
  c[1]();
  e.LoadFile(dir + "/a.txt");
  assertEqual(e.Text, "ligne un\r\nligne deux", c[0] + ": text loaded");
  assertEqual(e.SelBullet, false, c[0] + ": no bullet");
  e.SaveFile(dir + "/b.rtf", 0);
  var rtf = Host.readFile(dir + "/b.rtf");
  assertTrue(rtf.indexOf("\\pict") < 0 && rtf.indexOf("\\pntext") < 0, c[0] + ": " + rtf);
  e.LoadFile(dir + "/b.rtf", 0);
  assertEqual(e.Text, "ligne un\r\nligne deux", c[0] + ": saved and loaded again");
});

print("commands ok");
