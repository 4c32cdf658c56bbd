// The hand-off to outside editors and the OCR program starts, from the popup of the build that
// shows them (first script argument: pellow), with the fake outside program (second argument)
// named by the settings entries: no desktop program ever starts.
var builds = {
  quorvin: { cls: "Quorvin.BxRtfTxt", win: "Fo_Rtf", title: "Quorvin", tools: false },
  pellow: { cls: "Dronfel.CoBxRtf", win: "Co_Rtf", title: "Pellow", tools: true }
};
var build = builds[Host.args[0]];
assertTrue(build !== undefined, "build named by the first argument");
var FAKE = Host.args[1];
var FAKE_DIR = FAKE.replace(/\/[^\/]*$/, "");

var d = CreateObject("Uidriver.Driver");
var n = CreateObject(build.cls);
n.pCouleurFen = "0";
n.pSScléReg = "Essai";
var W = build.win;
var BOX = W + "/Bx_RTF";
var dir = Host.folder("documents") + "/notes";
Host.mkdir(dir);
var RTF = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Note\\par}";

function box() { return d.Find(BOX); }
function boxes() { return Host.shown().filter(function (s) { return s.kind === "msgbox"; }); }
function said() { return boxes().map(function (m) { return [m.prompt, m.icon, m.title]; }); }
function starts() { return Host.shown().filter(function (s) { return s.kind === "process"; }); }
function popups() { return Host.shown().filter(function (s) { return s.kind === "popup"; }); }
function command(caption) { Host.answer(caption); d.RightClick(BOX); }
function q(path) { return '"' + path + '"'; }
// The outside programs' settings entries; a key left out has no entry.
function programs(entries) {
  var settings = { ZFenBxRtf: { Programmes: entries } };
  Host.writeFile(Host.folder("config") + "/settings.json", JSON.stringify(settings));
}
function openFile(name, content, readOnly) {
  var path = dir + "/" + name;
  if (content !== undefined)
    Host.writeFile(path, content);
  d.SetReadOnly(path, !!readOnly);
  n.pStrOrchm = path;
  n.ShowPennot();
  Host.clearShown();
  return path;
}
// Closes the note; a question would take its default answer (an answer queued for a question
// that is not asked would answer the next dialog).
function closeNote() { d.CloseWindow(W); Host.clearShown(); }
function statusPath() { return d.Prop(W + "/StatusBar1/Panel1", "text").trim(); }
// Runs the machine up to the editor's start, then waits for the fake program's own end (in real
// time, bounded) and lets the machine take the result back.
function untilStarted() { Host.pump(20 * 16); }
// The exchange copy among a started program's arguments.
function copyOf(start) {
  return start.buttons.filter(function (b) { return /\/handoff-[^\/]*\/Sav[^\/]*$/.test(b); })[0];
}
function untilTakenBack() {
  var all = starts();
  assertTrue(d.WaitProgram(all[all.length - 1].title, 120000), "the outside program ended");
  Host.pump(20 * 16);
}


// --- A note handed to Qjot and taken back -------------------------------------------------------

programs({ Qjot: q(FAKE) + " edit %f \"\\par edited by Qjot\"" });
var n1 = openFile("N1.rtf", RTF);
command("Qjot");
untilStarted();
var started = starts();
assertEqual(started.length, 1, "one program started");
assertEqual([started[0].title, started[0].prompt, started[0].buttons[0], started[0].buttons[2]],
            ["Qjot", FAKE, "edit", "\\par edited by Qjot"], "the entry's arguments");
var copy = started[0].buttons[1];
assertTrue(/\/SavN1\.rtf$/.test(copy), "the exchange copy SavN1.rtf: " + copy);
untilTakenBack();
assertTrue(Host.readFile(n1).indexOf("edited by Qjot") > 0, "the edit is in the note file");
assertTrue(box().Text.indexOf("edited by Qjot") > 0, "and in the box");
assertTrue(!Host.exists(copy), "the copy is gone");
assertEqual(said(), [], "nothing to say");
closeNote();

// --- Closed without saving: the copy goes, the note stays ---------------------------------------

programs({ Qjot: q(FAKE) + " quit" });
var n2 = openFile("N2.rtf", RTF);
command("Qjot");
untilStarted();
// The note as the hand-off saved it, before the editor had it.
var before = Host.readFile(n2);
copy = starts()[0].buttons[1];
assertEqual(starts()[0].buttons.length, 2, "the file added as last argument");
untilTakenBack();
assertTrue(!Host.exists(copy), "unchanged copy deleted");
assertEqual([Host.readFile(n2), box().Text], [before, "Note"], "note unchanged");
closeNote();

// --- A plain-text note comes back as RTF; Qjot's SavNotes.txt is taken back ----------------------

programs({ WinWord: q(FAKE) + " saveas %f rtf \"{\\rtf1 rendu en rtf}\" /l %m" });
n.pModelWord = "mod\u00e8le";
var n3 = openFile("N3.txt", "texte");
command("Word");
untilStarted();
assertEqual(starts()[0].buttons.slice(4), ["/l", "mod\u00e8le"], "%m is the Word model");
untilTakenBack();
assertEqual([box().Text, statusPath()], ["rendu en rtf", dir + "/N3.rtf"], "came back as RTF");
assertEqual(Host.readFile(n3), "texte", "the text note stays on disk");
closeNote();

programs({ Qjot: q(FAKE) + " savenotes " + q(FAKE_DIR) + " txt \"repris de Qjot\"" });
openFile("N4.txt", "texte");
command("Qjot");
untilStarted();
untilTakenBack();
assertEqual([box().Text, statusPath()], ["repris de Qjot", dir + "/N4.txt"], "SavNotes.txt taken back");
Host.remove(FAKE_DIR + "/SavNotes.txt");
// An older SavNotes.txt is someone else's: it is left where it is. (The fake program, started as
// an OCR program, makes the file an hour old.)
Host.writeFile(FAKE_DIR + "/SavNotes.txt", "vieux");
programs({ Qjot: q(FAKE) + " quit", ReadIris: q(FAKE) + " age " + q(FAKE_DIR + "/SavNotes.txt") + " 1" });
command("Ouvrir ReadIris");
assertTrue(d.WaitProgram("ReadIris", 120000), "the file aged");
Host.clearShown();
command("Qjot");
untilStarted();
untilTakenBack();
assertEqual(box().Text, "repris de Qjot", "an older SavNotes.txt is not taken");
Host.remove(FAKE_DIR + "/SavNotes.txt");
closeNote();

// An editor that leaves the exchange copy read-only: what it wrote still comes back, the old copy
// being removed forced.
programs({ Qjot: q(FAKE) + " readonly %f savenotes " + q(FAKE_DIR) + " txt \"repris en lecture seule\"" });
openFile("N4b.txt", "texte");
command("Qjot");
untilStarted();
untilTakenBack();
assertEqual(box().Text, "repris en lecture seule", "SavNotes.txt taken back over a read-only copy");
Host.remove(FAKE_DIR + "/SavNotes.txt");
closeNote();

// --- What the editor wrote is what comes back -------------------------------------------------

// An extension in capitals: the returned file is found whatever the case of its extension, and
// the note keeps its name.
[
  { note: "MAJ.RTF", content: RTF, entry: " edit %f \"\\par en capitales\"", text: "en capitales" },
  { note: "Lettre.Txt", content: "lettre", entry: " saveas %f txt \"lettre rendue\"",
    text: "lettre rendue" },
].forEach(function (c) {
  programs({ Qjot: q(FAKE) + c.entry });
  var path = openFile(c.note, c.content);
  command("Qjot");
  untilStarted();
  var folder = starts()[0].buttons[1].replace(/\/[^\/]*$/, "");
  untilTakenBack();
  assertTrue(box().Text.indexOf(c.text) >= 0, c.note + ": taken back: " + box().Text);
  assertEqual(statusPath(), path, c.note + ": the note keeps its name");
  assertTrue(Host.readFile(path).indexOf(c.text) >= 0, c.note + ": in the note file");
  assertTrue(!Host.exists(folder), c.note + ": the hand-off's folder goes");
  assertEqual(said(), [], c.note + ": nothing to say");
  closeNote();
});

// A file the editor wrote that nothing takes back keeps the hand-off's folder.
programs({ Qjot: q(FAKE) + " saveas %f doc brouillon" });
openFile("N9.rtf", RTF);
command("Qjot");
untilStarted();
copy = starts()[0].buttons[1];
untilTakenBack();
assertEqual(box().Text, "Note", "nothing taken back");
assertEqual(Host.readFile(copy.replace(/...$/, "doc")), "brouillon", "what the editor wrote stays");
closeNote();

// A note named like the editor's own save, in the folder the editor saves into: the note's own
// file, saved when the hand-off starts, is not the editor's result.
var docs = Host.folder("documents");
programs({ Atlantis: q(FAKE) + " edit %f \"\\par par Atlantis\"" });
Host.writeFile(docs + "/SavNotes.rtf", RTF);
n.pStrOrchm = docs + "/SavNotes.rtf";
n.ShowPennot();
Host.clearShown();
command("Atlantis");
untilStarted();
untilTakenBack();
assertTrue(box().Text.indexOf("par Atlantis") > 0, "the edit taken back: " + box().Text);
assertTrue(Host.readFile(docs + "/SavNotes.rtf").indexOf("par Atlantis") > 0, "and saved");
closeNote();

// A SavNotes.rtf in Qjot's folder dated after the hand-off is not the editor's: it is left
// alone. (The fake program, started as an OCR program, dates it a day ahead.)
var planted = FAKE_DIR + "/SavNotes.rtf";
Host.writeFile(planted, "{\\rtf1 plante}");
programs({ Qjot: q(FAKE) + " quit", ReadIris: q(FAKE) + " age " + q(planted) + " -24" });
openFile("N10.rtf", RTF);
command("Ouvrir ReadIris");
assertTrue(d.WaitProgram("ReadIris", 120000), "the file dated ahead");
Host.clearShown();
command("Qjot");
untilStarted();
untilTakenBack();
assertEqual([box().Text, Host.readFile(dir + "/N10.rtf").indexOf("plante")], ["Note", -1],
            "a SavNotes.rtf dated ahead is not taken");
Host.remove(planted);
closeNote();

// What an earlier editor saved there and nobody took back, dated a few seconds ahead (a folder
// on another machine dates files by that machine's clock, as a file the editor writes may be),
// lay there before this note's editor started and was not touched since: it is not this note's.
// It stays, and is told.
Host.writeFile(planted, "{\\rtf1 laisse par un autre}");
programs({ Qjot: q(FAKE) + " quit", ReadIris: q(FAKE) + " age " + q(planted) + " -4s" });
var n12 = openFile("N12.rtf", RTF);
command("Ouvrir ReadIris");
assertTrue(d.WaitProgram("ReadIris", 120000), "the left file dated ahead");
Host.clearShown();
command("Qjot");
untilStarted();
var savedN12 = Host.readFile(n12);
untilTakenBack();
assertEqual([box().Text, Host.readFile(n12), Host.readFile(planted)],
            ["Note", savedN12, "{\\rtf1 laisse par un autre}"],
            "a save left before the start is not taken");
assertEqual(said(), [["Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                      "Il reste dans:\r\n" + planted, "exclamation", "Attention"]],
            "the left save told");
Host.remove(planted);
closeNote();

// A text note returned as RTF beside an RTF file of the user's: the question the conversions
// ask. "Non" keeps both files, and the returned text is the note's unsaved text.
[
  { answer: "Non", path: "R6.txt", rtf: "{\\rtf1 autre}", text: "texte rendu" },
  { answer: "Oui", path: "R6.rtf", rtf: "{\\rtf1 texte rendu}", text: "texte rendu" },
].forEach(function (c) {
  programs({ WinWord: q(FAKE) + " saveas %f rtf \"{\\rtf1 texte rendu}\"" });
  Host.writeFile(dir + "/R6.rtf", "{\\rtf1 autre}");
  var note = openFile("R6.txt", "texte");
  command("Word");
  untilStarted();
  Host.answer(c.answer);
  untilTakenBack();
  assertEqual(said(), [["Le fichier\r\n" + dir + "/R6.rtf\r\nexiste d\u00e9j\u00e0. Le remplacer ?",
                        "exclamation", "Attention"]], c.answer + ": asked");
  assertEqual([Host.readFile(note), Host.readFile(dir + "/R6.rtf"), box().Text, statusPath()],
              ["texte", c.rtf, c.text, dir + "/" + c.path], c.answer + ": files and note");
  Host.clearShown();
  if (c.answer === "Non")
    Host.answer("Oui");
  d.CloseWindow(W);
  if (c.answer === "Non") {
    assertEqual(said().map(function (m) { return m[0]; }),
                ["Voulez-vous enregistrer les modifs en cours"], "Non: asked at the close");
    assertEqual([Host.readFile(note), Host.readFile(dir + "/R6.rtf")], ["texte rendu", c.rtf],
                "Non: the returned text saved into the note's own file");
  }
  Host.clearShown();
  Host.remove(dir + "/R6.rtf");
  Host.remove(note);
});

// --- Nothing the editor left is lost or taken for the user's ----------------------------------

// Only what this window wrote or took back leaves the hand-off's folder, by name, with the word
// processor's profile; anything else the editor left there stays, with the folder, and is told.
[
  { name: "a file saved into a sub-folder", note: "S2.rtf",
    entry: " edit %f \"\\par par S2\" put %f brouillons/SavS2.rtf brouillon", text: "par S2",
    stays: "brouillons/SavS2.rtf", content: "brouillon" },
  { name: "a folder in place of the copy", note: "B2.rtf",
    entry: " remove %f put %f SavB2.rtf/contenu.txt contenu", stays: "SavB2.rtf/contenu.txt",
    content: "contenu" },
  { name: "an older file moved in", note: "V2.rtf",
    entry: " age " + q(dir + "/vieux.txt") + " 1 movein %f " + q(dir + "/vieux.txt"),
    prepare: function () { Host.writeFile(dir + "/vieux.txt", "ancien"); }, stays: "vieux.txt",
    content: "ancien" },
  { name: "the word processor's profile", note: "P2.rtf",
    entry: " edit %f \"\\par par P2\" put %f profile/user/registre.xcu reglages", text: "par P2" },
].forEach(function (c) {
  programs({ Qjot: q(FAKE) + c.entry });
  if (c.prepare)
    c.prepare();
  var path = openFile(c.note, RTF);
  command("Qjot");
  untilStarted();
  var copy = copyOf(starts()[0]);
  var folder = copy.replace(/\/[^\/]*$/, "");
  var saved = Host.readFile(path);
  untilTakenBack();
  if (c.text) {
    assertTrue(box().Text.indexOf(c.text) > 0 && Host.readFile(path).indexOf(c.text) > 0,
               c.name + ": the edit taken back");
  } else {
    assertEqual([box().Text, Host.readFile(path)], ["Note", saved], c.name + ": nothing taken");
  }
  if (c.stays) {
    assertEqual(Host.readFile(folder + "/" + c.stays), c.content, c.name + ": still on disk");
    assertEqual(said(), [["Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                          "Il reste dans:\r\n" + folder, "exclamation", "Attention"]],
                c.name + ": told where");
    if (c.note !== "B2.rtf")
      assertTrue(!Host.exists(copy), c.name + ": the copy goes");
  } else {
    assertTrue(!Host.exists(folder), c.name + ": the folder goes, profile and all");
    assertEqual(said(), [], c.name + ": nothing to say");
  }
  closeNote();
});

// A SavNotes.RTF dated ahead (someone's stale file) beside the SavNotes.rtf the editor wrote:
// every spelling is tried, and the fresh one comes back; the other stays as it was.
var stale = FAKE_DIR + "/SavNotes.RTF";
Host.writeFile(stale, "{\\rtf1 perime}");
programs({ Qjot: q(FAKE) + " savenotes " + q(FAKE_DIR) + " rtf \"{\\rtf1 tout frais}\"",
           ReadIris: q(FAKE) + " age " + q(stale) + " -24" });
openFile("F2.rtf", RTF);
command("Ouvrir ReadIris");
assertTrue(d.WaitProgram("ReadIris", 120000), "the stale file dated ahead");
Host.clearShown();
command("Qjot");
untilStarted();
untilTakenBack();
assertEqual([box().Text, said()], ["tout frais", []], "the fresh spelling taken back");
assertEqual(Host.readFile(stale), "{\\rtf1 perime}", "the stale one left as it was");
Host.remove(stale);
Host.remove(FAKE_DIR + "/SavNotes.rtf");
closeNote();

// A returned file is never dropped in silence: one dated a few seconds ahead (another machine's
// clock) and a same-size edit whose editor put the copy's time back are taken back; one dated
// further ahead, or back before the hand-off, is not, stays where it is, and is told.
var savedNotes = FAKE_DIR + "/SavNotes.rtf";
[
  { name: "dated 3 s ahead", note: "K1.rtf",
    entry: " savenotes " + q(FAKE_DIR) + " rtf \"{\\rtf1 en avance}\" age " + q(savedNotes) + " -3s",
    text: "en avance" },
  { name: "dated a minute ahead", note: "K2.rtf",
    entry: " savenotes " + q(FAKE_DIR) + " rtf \"{\\rtf1 trop tard}\" age " + q(savedNotes) +
           " -60s",
    stays: function () { return savedNotes; }, content: "{\\rtf1 trop tard}" },
  { name: "a same-size edit, its time put back", note: "K3.rtf",
    entry: " keeptime %f replace %f Note Nota", text: "Nota" },
  { name: "an edit dated an hour back", note: "K4.rtf", entry: " edit %f \" recule\" age %f 1",
    stays: function (copy) { return copy.replace(/\/[^\/]*$/, ""); }, copyKept: "recule" },
].forEach(function (c) {
  programs({ Qjot: q(FAKE) + c.entry });
  var path = openFile(c.note, RTF);
  command("Qjot");
  untilStarted();
  var copy = starts()[0].buttons[1];
  var saved = Host.readFile(path);
  untilTakenBack();
  if (c.text) {
    assertTrue(box().Text.indexOf(c.text) >= 0 && Host.readFile(path).indexOf(c.text) > 0,
               c.name + ": taken back: " + box().Text);
    assertEqual(said(), [], c.name + ": nothing to say");
  } else {
    assertEqual([box().Text, Host.readFile(path)], ["Note", saved], c.name + ": not taken");
    assertEqual(said(), [["Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                          "Il reste dans:\r\n" + c.stays(copy), "exclamation", "Attention"]],
                c.name + ": told where");
    if (c.content)
      assertEqual(Host.readFile(savedNotes), c.content, c.name + ": still on disk");
    if (c.copyKept)
      assertTrue(Host.readFile(copy).indexOf(c.copyKept) > 0, c.name + ": the copy kept");
  }
  Host.remove(savedNotes);
  closeNote();
});

// The note's file rewritten by someone else while the editor ran: the conversions' question
// before the returned text goes over it; "Non" keeps the file, and the returned text is the
// note's unsaved text. "Non" again at the close: where the returned text stays is told.
[
  { answer: "Non", kept: true },
  { answer: "Oui", kept: false },
].forEach(function (c) {
  var stopW = dir + "/stop-w";
  Host.remove(stopW);
  programs({ Qjot: q(FAKE) + " wait " + q(stopW) + " edit %f \"\\par par Qjot\"" });
  var note = openFile("W.rtf", RTF);
  command("Qjot");
  untilStarted();
  var copy = copyOf(starts()[0]);
  var other = "{\\rtf1\\ansi r\\'e9\\'e9crite ailleurs\\par}";
  Host.writeFile(note, other);
  Host.answer(c.answer);
  Host.writeFile(stopW, "");
  untilTakenBack();
  assertEqual(said(), [["Le fichier\r\n" + note + "\r\nexiste d\u00e9j\u00e0. Le remplacer ?",
                        "exclamation", "Attention"]], c.answer + ": asked");
  assertTrue(box().Text.indexOf("par Qjot") > 0, c.answer + ": the returned text shown");
  assertEqual(Host.readFile(note) === other, c.kept, c.answer + ": the other writer's file");
  Host.clearShown();
  if (c.kept)
    Host.answer("Non");
  d.CloseWindow(W);
  assertEqual(said().map(function (m) { return m[0]; }),
              c.kept ? ["Voulez-vous enregistrer les modifs en cours",
                        "Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                        "Il reste dans:\r\n" + copy] : [],
              c.answer + ": unsaved only when kept, and then where it stays told");
  assertEqual(Host.readFile(note) === other, c.kept, c.answer + ": the file after the close");
  if (c.kept)
    assertTrue(Host.readFile(copy).indexOf("par Qjot") > 0, c.answer + ": the returned text kept");
  Host.clearShown();
});

// The note's file replaced, while the editor has it, by something that holds no note (a folder,
// a FIFO), and the question answered "Non": the note cannot be shown again, so where the
// returned text stays is told, and that file stays with the edit.
[
  { name: "a folder", note: "W0.rtf",
    entry: function (note) { return " remove " + q(note) + " put " + q(note) + " W0.rtf/dedans.txt dedans"; },
    after: function (note) { Host.remove(note + "/dedans.txt"); Host.remove(note); } },
  { name: "a FIFO", note: "W1.rtf", entry: function (note) { return " fifo " + q(note); },
    after: function (note) { Host.remove(note); } },
].forEach(function (c) {
  var note = dir + "/" + c.note;
  programs({ Qjot: q(FAKE) + c.entry(note) + " edit %f \"\\par rendu quand meme\"" });
  openFile(c.note, RTF);
  command("Qjot");
  untilStarted();
  var copy = copyOf(starts()[0]);
  Host.answer("Non");
  untilTakenBack();
  assertEqual(said(), [["Le fichier\r\n" + note + "\r\nexiste d\u00e9j\u00e0. Le remplacer ?",
                        "exclamation", "Attention"],
                       ["Impossible de Charger le fichier\r\n" + note, "critical", build.title],
                       ["Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                        "Il reste dans:\r\n" + copy, "exclamation", "Attention"]],
              c.name + ": asked, and where the returned text stays told");
  assertTrue(Host.readFile(copy).indexOf("rendu quand meme") > 0,
             c.name + ": the returned file stays with the edit");
  closeNote();
  assertTrue(Host.exists(copy), c.name + ": still there once the window closed");
  c.after(note);
});

// Another editor's result saved where the editor saves (its own folder, shared by every note
// handed to it) while this note's editor edits the exchange copy in place: the edited copy is
// what comes back, and that other file stays there and is told, whichever editor ends first.
// (The other editor is the fake program started as an OCR program; the two are put in order by
// the files they write and wait for.)
{
  var meet = dir + "/meet";
  Host.mkdir(meet);
  var mark = q(meet + "/m");
  var other = FAKE_DIR + "/SavNotes.rtf";
  var savesNotes = " savenotes " + q(FAKE_DIR) + " rtf \"{\\rtf1 autre texte}\"";
  var edits = " edit %f \"\\par par cette note\"";
  [
    { name: "the other editor ends first",
      other: " wait " + q(meet + "/started") + savesNotes + " put " + mark + " autre-fini x",
      editor: " put " + mark + " started x wait " + q(meet + "/autre-fini") + edits },
    { name: "this note's editor ends first",
      other: " wait " + q(meet + "/started") + savesNotes + " put " + mark + " autre-ecrit x wait " +
             q(meet + "/fini"),
      editor: " put " + mark + " started x wait " + q(meet + "/autre-ecrit") + edits + " put " +
              mark + " fini x" },
  ].forEach(function (c) {
    ["started", "autre-fini", "autre-ecrit", "fini"].forEach(function (f) { Host.remove(meet + "/" + f); });
    programs({ ReadIris: q(FAKE) + c.other, Qjot: q(FAKE) + c.editor });
    var note = openFile("D1.rtf", RTF);
    command("Ouvrir ReadIris");
    command("Qjot");
    untilStarted();
    var folder = copyOf(starts()[1]).replace(/\/[^\/]*$/, "");
    untilTakenBack();
    assertTrue(d.WaitProgram("ReadIris", 120000), c.name + ": the other editor ended");
    assertTrue(box().Text.indexOf("par cette note") > 0 && Host.readFile(note).indexOf("par cette note") > 0,
               c.name + ": the edit taken back: " + box().Text);
    assertEqual(Host.readFile(note).indexOf("autre texte"), -1, c.name + ": not the other's text");
    assertEqual(said(), [["Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                          "Il reste dans:\r\n" + other, "exclamation", "Attention"]],
                c.name + ": the other file told");
    assertEqual(Host.readFile(other), "{\\rtf1 autre texte}", c.name + ": and left as it was");
    assertTrue(!Host.exists(folder), c.name + ": the hand-off's folder goes");
    Host.remove(other);
    closeNote();
  });
}

// Another user's file, writable by all, hard-linked in place of the exchange copy: not taken.
// The note stays, that file keeps its text, and where the link stays is told. (The fake program,
// started as an OCR program, makes the file another user's: only the superuser can.)
var foreignFile = dir + "/autrui.rtf";
programs({ ReadIris: q(FAKE) + " foreign " + q(foreignFile) + " \"{\\rtf1 texte d'autrui}\"",
           Qjot: q(FAKE) + " link %f " + q(foreignFile) });
openFile("L2.rtf", RTF);
command("Ouvrir ReadIris");
assertTrue(d.WaitProgram("ReadIris", 120000), "the other user's file made");
Host.clearShown();
if (Host.exists(foreignFile)) {
  command("Qjot");
  untilStarted();
  var linked = starts()[0].buttons[1];
  var savedL2 = Host.readFile(dir + "/L2.rtf");
  untilTakenBack();
  assertEqual([box().Text, Host.readFile(dir + "/L2.rtf"), Host.readFile(foreignFile)],
              ["Note", savedL2, "{\\rtf1 texte d'autrui}"], "another user's file not taken");
  assertEqual(said(), [["Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                        "Il reste dans:\r\n" + linked.replace(/\/[^\/]*$/, ""), "exclamation",
                        "Attention"]], "the link told");
}
closeNote();

// --- The note's path while its window is open --------------------------------------------------

// A host writing another note while the editor has this one: refused, and the hand-off ends in
// the note it started from.
var stopA = dir + "/stop-a";
programs({ Qjot: q(FAKE) + " wait " + q(stopA) + " edit %f \"\\par pour A\"" });
var noteA = openFile("A.rtf", RTF);
var noteB = dir + "/B.rtf";
command("Qjot");
untilStarted();
assertThrows(function () { n.pStrOrchm = noteB; }, 5, "a new note while the window is open");
Host.writeFile(stopA, "");
untilTakenBack();
assertTrue(Host.readFile(noteA).indexOf("pour A") > 0, "the edit goes into A");
assertEqual([box().Text.indexOf("pour A") > 0, statusPath()], [true, noteA], "A in the window");
assertEqual(n.pStrOrchm, noteA, "A handed back");
assertTrue(!Host.exists(noteB), "B never written");
Host.clearShown();

// --- The messages ----------------------------------------------------------------------------------

var messageCases = [
  { name: "read-only note", entries: { Atlantis: q(FAKE) + " quit" }, readOnly: true,
    item: "Atlantis",
    said: [["Fichier en 'lecture seule'\r\nAbandon de l'appel Atlantis", "exclamation", "Attention"]] },
  { name: "no entry", entries: {}, item: "Qjot",
    said: [["Editeur Qjot Introuvable", "critical", build.title]] },
  { name: "an empty entry", entries: { WinWord: "" }, item: "Word",
    said: [["MS WinWord Introuvable", "critical", build.title]] },
  { name: "a program that is not there", entries: { Qjot: q(dir + "/absent/qjot") + " %f" },
    item: "Qjot", said: [["Editeur Qjot Introuvable", "critical", build.title]] },
  { name: "a note neither rtf nor txt", entries: { Qjot: q(FAKE) + " quit" }, item: "Qjot",
    file: "M.doc", said: [["Erreur fichier temporaire", "critical", build.title]] },
];
messageCases.forEach(function (c) {
  programs(c.entries);
  var path = openFile(c.file || "M.rtf", RTF, c.readOnly);
  command(c.item);
  Host.pump(20 * 40);
  assertEqual(said(), c.said, c.name);
  assertEqual(starts(), [], c.name + ": nothing started");
  closeNote();
  d.SetReadOnly(path, false);
});

// --- While the editor runs: the note waits, a second hand-off is refused, closing leaves it -----

var stop = dir + "/stop";
programs({ Qjot: q(FAKE) + " wait " + q(stop), Atlantis: q(FAKE) + " quit" });
openFile("N5.rtf", RTF);
command("Qjot");
untilStarted();
assertTrue(d.ProgramRunning("Qjot"), "the editor runs");
d.Type(BOX, "xyz");
box().SelStart = 0; box().SelLength = 4;
command("Couper");
if (!d.IsShown(W + "/MenuBar"))
  d.Release(W + "/Lb_3Bascules(0)", 1, 0);
d.Menu(W, "MnuGras");
assertEqual([box().Text, box().SelBold], ["Note", false],
            "typing, editing and format commands change nothing meanwhile");
command("Atlantis");
assertEqual(said(), [["Une édition externe est déjà en cours.", "exclamation", "Attention"]],
            "a second hand-off refused");
assertEqual(starts().length, 1, "nothing more started");
assertTrue(d.ProgramRunning("Qjot"), "the first editor left alone");
Host.pump(20 * 30);
d.CloseWindow(W);
Host.pump(100);
assertTrue(!d.IsShown(W), "window closed");
assertTrue(d.ProgramRunning("Qjot"), "closing the window leaves the editor running");
Host.writeFile(stop, "");
assertTrue(d.WaitProgram("Qjot", 120000), "the editor ends on its own");
Host.clearShown();

// --- One editor folder, one note at a time ------------------------------------------------------

// Qjot saves whatever note it has as SavNotes.rtf in its own folder. While a note is out to it,
// even from a window closed meanwhile, another note handed to it is refused and keeps its text;
// once that editor has ended, the other note goes, and gets back only what its own editor saved.
var refusedQjot = "Une autre note est d\u00e9j\u00e0 en cours d'\u00e9dition avec Qjot, qui " +
                  "enregistre toutes les notes dans:\r\n" + FAKE_DIR +
                  "\r\nFermez d'abord cette \u00e9dition-l\u00e0.";
var leftBehind = "Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\nIl reste dans:\r\n";
[
  { name: "its editor saves nothing", second: " quit", text: "Note B",
    said: [[leftBehind + FAKE_DIR + "/SavNotes.rtf", "exclamation", "Attention"]] },
  { name: "its editor saves", second: " savenotes " + q(FAKE_DIR) + " rtf \"{\\rtf1 EDIT-B}\"",
    text: "EDIT-B", said: [] },
].forEach(function (c) {
  var stopFirst = dir + "/stop-first";
  Host.remove(stopFirst);
  programs({ Qjot: q(FAKE) + " wait " + q(stopFirst) + " savenotes " + q(FAKE_DIR) +
                   " rtf \"{\\rtf1 RESULTAT-A}\"" });
  var first = openFile("CA.rtf", RTF);
  command("Qjot");
  untilStarted();
  var firstSaved = Host.readFile(first);
  d.CloseWindow(W);
  Host.clearShown();
  programs({ Qjot: q(FAKE) + c.second });
  var second = openFile("CB.rtf", RTF.replace("Note", "Note B"));
  command("Qjot");
  Host.pump(20 * 40);
  assertEqual([said(), starts()], [[[refusedQjot, "exclamation", "Attention"]], []],
              c.name + ": refused while the first note's editor runs");
  Host.writeFile(stopFirst, "");
  assertTrue(d.WaitProgram("Qjot", 120000), c.name + ": the first editor ended");
  Host.clearShown();
  command("Qjot");
  untilStarted();
  untilTakenBack();
  assertEqual([box().Text, Host.readFile(second).indexOf(c.text) > 0,
               Host.readFile(second).indexOf("RESULTAT-A")], [c.text, true, -1],
              c.name + ": the second note gets its own");
  assertEqual(said(), c.said, c.name + ": said");
  assertEqual(Host.readFile(first), firstSaved, c.name + ": the first note, closed, as it was");
  Host.remove(FAKE_DIR + "/SavNotes.rtf");
  closeNote();
});

// --- No edit lost ------------------------------------------------------------------------------

// A hand-off whose save fails starts nothing and keeps the edits.
programs({ Qjot: q(FAKE) + " edit %f x" });
var n6 = openFile("N6.rtf", RTF);
d.Type(BOX, "abc");
d.Fail("write", "N6.rtf");
command("Qjot");
Host.pump(20 * 40);
d.Fail("write", "");
assertEqual(boxes().length, 1, "the save's failure said");
assertTrue(boxes()[0].prompt.indexOf("Enregistrement impossible") === 0, boxes()[0].prompt);
assertEqual(starts(), [], "nothing started");
assertEqual([box().Text, Host.readFile(n6)], ["abcNote", RTF], "edits and file kept");
Host.answer("Oui");
d.CloseWindow(W);
assertTrue(Host.readFile(n6).indexOf("abcNote") > 0, "still asked for and saved at the close");
Host.clearShown();

// The returned file cannot take the note's place: a folder where the note should be, a write
// that fails, a read-only file of the other extension (replaced when the user says so, and still
// not written over). The note file and the returned file both stay, the returned text is the
// note's unsaved text, and the failure is told with its reason.
var readOnlyRtf = dir + "/N11.rtf";
[
  { name: "a folder where the note should be", note: "N7.txt", content: "texte",
    entry: " saveas %f rtf \"{\\rtf1 rendu}\"", returned: "rtf",
    prepare: function () { Host.mkdir(dir + "/N7.rtf"); }, text: "rendu" },
  { name: "the write fails", note: "N8.rtf", content: RTF, entry: " edit %f \" rendu\"",
    returned: "rtf", during: function () { d.Fail("write", "/N8.rtf"); }, text: "Note\r\n rendu" },
  { name: "a read-only file of the other extension", note: "N11.txt", content: "texte",
    entry: " saveas %f rtf \"{\\rtf1 rendu}\"", returned: "rtf", text: "rendu",
    prepare: function () {
      Host.writeFile(readOnlyRtf, "{\\rtf1 lu seul}");
      d.SetReadOnly(readOnlyRtf, true);
    },
    asked: "Oui", reason: d.SystemReason("EACCES") },
].forEach(function (c) {
  programs({ Qjot: q(FAKE) + c.entry });
  if (c.prepare)
    c.prepare();
  var path = openFile(c.note, c.content);
  command("Qjot");
  untilStarted();
  var kept = Host.readFile(path);
  if (c.during)
    c.during();
  var copy = starts()[0].buttons[1];
  if (c.asked)
    Host.answer(c.asked);
  untilTakenBack();
  d.Fail("write", "");
  var told = boxes();
  assertEqual(told.length, c.asked ? 2 : 1, c.name + ": said");
  if (c.asked)
    assertTrue(told[0].prompt.indexOf("existe d\u00e9j\u00e0. Le remplacer ?") > 0, c.name + ": asked");
  var failure = told[told.length - 1];
  assertEqual(failure.icon, "critical", c.name + ": as an error");
  assertTrue(failure.prompt.indexOf("n'a pas pu remplacer la note:\r\n" + (c.reason || "")) > 0,
             c.name + ": " + failure.prompt);
  assertEqual([Host.readFile(path), box().Text, statusPath()], [kept, c.text, path],
              c.name + ": note file kept, the returned text in the window");
  var returned = copy.replace(/...$/, c.returned);
  assertTrue(Host.exists(returned) && Host.readFile(returned).indexOf("rendu") >= 0,
             c.name + ": returned file kept");
  Host.clearShown();
  Host.answer("Non");
  d.CloseWindow(W);
  assertEqual(said().map(function (m) { return m[0]; }),
              ["Voulez-vous enregistrer les modifs en cours",
               "Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
               "Il reste dans:\r\n" + returned], c.name + ": unsaved, and where it stays told");
  Host.clearShown();
  if (c.reason)
    assertEqual([Host.readFile(readOnlyRtf), d.IsReadOnly(readOnlyRtf)], ["{\\rtf1 lu seul}", true],
                c.name + ": the read-only file keeps its bytes and its mode");
});

// A returned file that does not load as the note, or is larger than any note, replaces nothing:
// the note's file and text stay as they were, nothing is left unsaved, and the returned file
// stays where the editor left it, told with the reason.
[
  { name: "plain text as the exchange copy", entry: " saveas %f rtf \"texte brut, sans RTF\"",
    why: "Le fichier rendu par l'\u00e9diteur n'est pas un document RTF: la note n'a pas " +
         "\u00e9t\u00e9 remplac\u00e9e." },
  { name: "a sparse file of a gigabyte", entry: " grow %f 1024",
    why: "Le fichier rendu par l'\u00e9diteur d\u00e9passe 64 Mo, la taille admise pour une " +
         "note: il n'a pas \u00e9t\u00e9 repris." },
].forEach(function (c) {
  programs({ Qjot: q(FAKE) + c.entry });
  var path = openFile("T1.rtf", RTF);
  command("Qjot");
  untilStarted();
  var copy = copyOf(starts()[0]);
  var saved = Host.readFile(path);
  untilTakenBack();
  assertEqual(said(), [[c.why + "\r\nIl reste dans:\r\n" + copy, "exclamation", "Attention"]],
              c.name + ": told");
  assertEqual([Host.readFile(path), box().Text], [saved, "Note"], c.name + ": the note as it was");
  assertTrue(Host.exists(copy), c.name + ": the returned file stays");
  Host.clearShown();
  d.CloseWindow(W);
  assertEqual(said(), [], c.name + ": nothing unsaved at the close");
  Host.remove(copy);
  Host.remove(copy.replace(/\/[^\/]*$/, ""));
  Host.clearShown();
});

// A note saved larger than a returned file may be is not handed off: nothing is written or
// started, the note stays as it is in the window, modified, and why is told.
{
  var line = "Une ligne de la note, assez longue pour faire un texte de belle taille.\r\n";
  var big = line.repeat(Math.floor(65 * 1024 * 1024 / line.length) + 1);
  programs({ Qjot: q(FAKE) + " edit %f x" });
  var large = openFile("G1.txt", big);
  d.Type(BOX, "z");
  var folders = d.Entries(Host.folder("temp"), "handoff-");
  command("Qjot");
  Host.pump(20 * 40);
  assertEqual(said(), [["La note d\u00e9passe 64 Mo une fois enregistr\u00e9e, la taille admise " +
                        "pour une note rendue par l'\u00e9diteur: elle n'a pas \u00e9t\u00e9 " +
                        "confi\u00e9e \u00e0 Qjot.", "exclamation", "Attention"]],
              "too large to take back: told");
  assertEqual(starts(), [], "too large to take back: nothing started");
  assertEqual(d.Entries(Host.folder("temp"), "handoff-"), folders, "no exchange copy left");
  assertTrue(Host.readFile(large) === big, "the note's file as it was");
  big = null;
  d.Type(BOX, "w");
  box().SelStart = 0; box().SelLength = 3;
  assertEqual(box().SelText, "zwU", "the note can be edited again");
  Host.clearShown();
  Host.answer("Non");
  d.CloseWindow(W);
  assertEqual(said().map(function (m) { return m[0]; }),
              ["Voulez-vous enregistrer les modifs en cours"], "still modified at the close");
  Host.clearShown();
  Host.remove(large);
}

// --- The OCR programs and the correction list's editor -----------------------------------------

{
  n.pChmAppli = dir + "/hote.exe";
  var list = dir + "/ListCorr.txt";
  [
    { name: "ReadIris", entries: { ReadIris: q(FAKE) + " quit" }, item: "Ouvrir ReadIris",
      started: [["ReadIris", FAKE, ["quit"]]], said: [] },
    { name: "FineReader", entries: { FineReader: q(FAKE) + " quit --scan" }, item: "FineReader 7",
      started: [["FineReader", FAKE, ["quit", "--scan"]]], said: [] },
    { name: "ReadIris missing", entries: {}, item: "Ouvrir ReadIris", started: [], said: [] },
    { name: "Edit ListCorr", entries: { Atlantis: q(FAKE) + " quit" }, item: "Edit ListCorr",
      started: [["Atlantis", FAKE, ["quit", list]]], said: [] },
    { name: "Edit ListCorr without Atlantis", entries: {}, item: "Edit ListCorr", started: [],
      said: [["Edition impossible\r\nEditeur ou ListCorr introuvable", "critical", build.title]] },
  ].forEach(function (c) {
    programs(c.entries);
    openFile("O.rtf", RTF);
    command(c.item);
    assertEqual(starts().map(function (s) { return [s.title, s.prompt, s.buttons]; }), c.started,
                c.name);
    assertEqual(said(), c.said, c.name + ": said");
    c.started.forEach(function (s) { d.WaitProgram(s[0], 120000); });
    closeNote();
  });

  // A host named relative to the current folder: the list is handed over by its full path. The
  // word processor's own folder is there while it runs, and goes once it has ended.
  Host.mkdir("-h");
  n.pChmAppli = "-h/hote.exe";
  var stopList = dir + "/stop-list";
  programs({ Atlantis: q(FAKE) + " wait " + q(stopList) });
  openFile("O.rtf", RTF);
  command("Edit ListCorr");
  assertEqual(starts().map(function (s) { return s.buttons; }),
              [["wait", stopList, Host.env("CONTROLRT_HOME") + "/-h/ListCorr.txt"]],
              "the list by its full path");
  assertEqual(d.Entries(Host.folder("temp"), "listcorr-").length, 1, "its folder while it runs");
  Host.writeFile(stopList, "");
  assertTrue(d.WaitProgram("Atlantis", 120000), "ended");
  Host.pump(0);
  assertEqual(d.Entries(Host.folder("temp"), "listcorr-"), [], "no folder left");
  assertEqual(said(), [], "nothing left, nothing to say");
  closeNote();
}

// The correction list's folder once the word processor has ended: its profile goes, and
// anything else left there stays, with the folder, and is told as the hand-off tells it.
{
  n.pChmAppli = dir + "/hote.exe";
  var stopL = dir + "/stop-l";
  programs({ Atlantis: q(FAKE) + " wait " + q(stopL) });
  openFile("O.rtf", RTF);
  command("Edit ListCorr");
  var made = d.Entries(Host.folder("temp"), "listcorr-");
  assertEqual(made.length, 1, "the list's folder while it runs");
  var listFolder = Host.folder("temp") + "/" + made[0];
  Host.mkdir(listFolder + "/profile");
  Host.writeFile(listFolder + "/profile/registre.xcu", "reglages");
  Host.writeFile(listFolder + "/autre.txt", "autre");
  Host.clearShown();
  Host.writeFile(stopL, "");
  assertTrue(d.WaitProgram("Atlantis", 120000), "ended");
  Host.pump(0);
  assertEqual([Host.readFile(listFolder + "/autre.txt"), Host.exists(listFolder + "/profile")],
              ["autre", false], "the profile gone, the other file kept");
  assertEqual(said(), [["Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                        "Il reste dans:\r\n" + listFolder, "exclamation", "Attention"]],
              "where it stays told");
  closeNote();
}
