// The message box control through controlhost, unattended: button sets, flags, icons,
// remembered answers, count-downs on the virtual clock, details, copy and sending, sounds,
// properties, and the faults the control mends.
var fixtures = Host.args[0];
var sounds = fixtures + "/sounds";
var d = CreateObject("Uidriver.Driver");
var m = CreateObject("Tessaly.msg");
m.Initialise();

function boxes() {
  return Host.shown().filter(function (s) { return s.kind === "msgbox"; });
}
function soundsPlayed() {
  return Host.shown().filter(function (s) { return s.kind === "sound"; })
      .map(function (s) { return s.title + ":" + s.prompt; });
}
// Calls MsgBox with the answers queued first; returns the result and what was shown.
function call(args, answers) {
  Host.clearShown();
  (answers || []).forEach(function (a) { Host.answer(a); });
  var result = m.MsgBox.apply(m, args);
  var b = boxes();
  return {result: result, box: b[b.length - 1], count: b.length};
}
// A modeless dialog to look at; closed by `closeModeless`.
function modeless(prompt, buttons, title, options, details) {
  Host.clearShown();
  m.MsgBox(prompt, buttons, title, "", 0, 4 + (options || 0), details || "");
  assertTrue(d.IsShown("frmMsgBoxIe"), "modeless dialog open");
}
function closeModeless() {
  // Esc, or the first result button when Esc is refused.
  if (!d.Find("frmMsgBoxIe") || !d.IsShown("frmMsgBoxIe")) return;
  Host.answer("Esc");
  Host.pump(1);
  if (d.Find("frmMsgBoxIe") && d.IsShown("frmMsgBoxIe")) {
    Host.answer(d.Prop("frmMsgBoxIe/cmdSys0", "Tag"));
    Host.pump(1);
  }
  assertTrue(!d.Find("frmMsgBoxIe") || !d.IsShown("frmMsgBoxIe"), "modeless dialog closed");
}

// ---- Button sets with Esc: a set with Cancel or OK alone closes, the others refuse it and
// the next answer decides.
[
  [0, ["OK"], ["Esc"], 1],
  [1, ["OK", "Annuler"], ["Esc"], 2],
  [2, ["&Abandon", "&Réessayer", "&Ignorer"], ["Esc", 5], 5],
  [3, ["&Oui", "&Non", "Annuler"], ["Esc"], 2],
  [4, ["&Oui", "&Non"], ["Esc", 7], 7],
  [5, ["&Réessayer", "Annuler"], ["Esc"], 2],
  [6, ["OK", "Annuler"], ["Esc"], 2], // set 5 applied, then set 1 over it
].forEach(function (c) {
  var r = call(["Texte", c[0], "Titre"], c[2]);
  assertEqual(r.box.buttons, c[1], "captions of set " + c[0]);
  assertEqual(r.result, c[3], "Esc with set " + c[0]);
});
// Results by code and by caption; a button not in the set is no answer.
assertEqual(call(["Texte", 3, "T"], ["Non"]).result, 7, "caption");
assertEqual(call(["Texte", 2, "T"], [4]).result, 4, "code");
// An answer that fits no button of the set (a code it lacks, an English caption) is an
// error that names it and the buttons offered.
[
  [2, "the answer 2 fits none of: &Oui (6), &Non (7)"],
  ["Yes", "the answer \"Yes\" fits none of: &Oui (6), &Non (7)"],
].forEach(function (c) {
  var e = assertThrows(function () { call(["Texte", 4, "T"], [c[0], 7]); });
  assertTrue(e.message.indexOf(c[1]) >= 0, "unfit answer " + c[0] + ": " + e.message);
});
// With no answer: Esc where allowed, else the default button.
assertEqual(call(["Texte", 4 + 256, "T"]).result, 7, "default No");
assertEqual(call(["Texte", 3 + 512, "T"]).result, 2, "Esc before the default");

// ---- Icons and titles.
m.AppTitle = "";
[
  [16, "critical", "/!\\ Error /!\\"],
  [32, "question", "Quesrion ???"],
  [48, "exclamation", "Exclamation !!!"],
  [64, "information", "Information ..."],
].forEach(function (c) {
  var r = call(["Texte", c[0]]);
  assertEqual([r.box.icon, r.box.title], [c[1], c[2]], "icon " + c[0]);
});
m.AppTitle = "Mon programme";
assertEqual(call(["Texte", 48, "App.title"]).box.title, "Mon programme", "App.title");
assertEqual(call(["Texte", 0]).box.title, "Mon programme", "title left out");
m.AppTitle = "";
assertEqual(call(["Texte", 0, ""]).box.title, "Tessaly", "empty title");
var r = call(["Texte", 32, "", "", 0, 0, "", {value: 0}, m.imgCritical]);
assertEqual([r.box.icon, r.box.title], ["picture", "Quesrion ???"], "a picture of the caller");

// ---- Every value decoded table by table, each row of a table tested and subtracted in turn;
// nothing is refused. Columns: value, the rows it takes (flags, default buttons, icons, sets),
// the icon shown, the title, the buttons, the focused button, and the answer with Esc then
// the default button.
m.AppTitle = "";
[
  [80, "icons 64 16", "critical", "Information ...", ["OK"], 0, 1],
  [1024, "defaults 768 256", "", "Tessaly", ["OK"], 0, 1],
  [1536, "defaults 768 512 256", "", "Tessaly", ["OK"], 0, 1],
  [112, "icons 64 48", "exclamation", "Information ...", ["OK"], 0, 1],
  [324, "default 256, icon 64, set 4", "information", "Information ...", ["&Oui", "&Non"], 1, 7],
  [7, "sets 5 2", "", "Tessaly", ["&Abandon", "&Réessayer", "&Ignorer"], 0, 2],
  [9, "sets 5 4", "", "Tessaly", ["&Oui", "&Non"], 0, 2],
  [15, "sets 5 4 3 2 1", "", "Tessaly", ["OK", "Annuler", "&Ignorer"], 0, 2],
  [16 + 1, "icon 16, set 1", "critical", "/!\\ Error /!\\", ["OK", "Annuler"], 0, 2],
  [2048, "defaults 768 512 256, icons 64 48 32 16, sets 5 4 3 2 1, 337 left",
   "critical", "Information ...", ["OK", "Annuler", "&Ignorer"], 1, 2],
  [2097152, "flags 1048576 524288 65536 16384 4096, defaults, icons, sets",
   "critical", "Information ...", ["OK", "Annuler", "&Ignorer", "Aide"], 1, 2],
].forEach(function (c) {
  var r = call(["T", c[0]]);
  assertEqual([r.box.icon, r.box.title, r.box.buttons], [c[2], c[3], c[4]], c[0] + ": " + c[1]);
  assertEqual(call(["T", c[0]], ["Esc"]).result, c[6], c[0] + ": Esc, then the default");
  Host.clearShown();
  m.MsgBox("T", c[0], "", "", 0, 4);
  assertTrue(d.Prop("frmMsgBoxIe/cmdSys" + c[5], "focus"), c[0] + ": focus on " + c[5]);
  closeModeless();
});
m.AppTitle = "";

// ---- Flags.
r = call(["Aide ?", 16384, "T", "", 12], ["Esc"]);
assertEqual(r.box.buttons, ["OK", "Aide"], "help button last");
modeless("Aide", 16384 + 768, "T");
assertTrue(d.Prop("frmMsgBoxIe/cmdSys3", "focus"), "help button is the default");
closeModeless();
modeless("Droite", 524288, "T", 64);
assertEqual(d.Prop("frmMsgBoxIe/lblMsg", "alignment") & 0xf, 2, "right wins over centre");
closeModeless();
modeless("Centre", 0, "T", 64);
assertEqual(d.Prop("frmMsgBoxIe/lblMsg", "alignment") & 0xf, 4, "centred");
closeModeless();
modeless("Dessus", 65536, "T");
assertTrue(d.StaysOnTop("frmMsgBoxIe"), "65536 keeps it on top");
closeModeless();
modeless("Pas dessus", 0, "T");
assertTrue(!d.StaysOnTop("frmMsgBoxIe"), "not on top");
closeModeless();

// ---- Remembered answer.
Host.clearShown();
var remembered = {value: 6};
assertEqual(m.MsgBox("Encore ?", 4, "T", "", 0, 2, "", remembered), 6, "remembered");
assertEqual(Host.shown().length, 0, "nothing shown, nothing played");
remembered = {value: 0};
Host.answer("check", 7);
assertEqual(m.MsgBox("Encore ?", 4, "T", "", 0, 2, "", remembered), 7);
assertEqual(remembered.value, 7, "a ticked box writes the answer");
remembered = {value: 0};
Host.answer("check", "Esc");
assertEqual(m.MsgBox("Encore ?", 1, "T", "", 0, 2, "", remembered), 2);
assertEqual(remembered.value, 0, "an Esc close writes nothing");
remembered = {value: 0};
Host.answer(1);
m.MsgBox("Encore ?", 1, "T", "", 0, 2, "", remembered);
assertEqual(remembered.value, 0, "an unticked box writes nothing");

// ---- Count-downs on the virtual clock.
r = call(["Attendez", 4, "Note", "", 0, 8], [{wait: 2000}, 6, {wait: 1000}, 7]);
assertEqual(r.box.title, "Note 3", "count in the title");
assertEqual(r.result, 7, "a click at 2 s is ignored, one at 3 s taken");
modeless("Attendez", 0, "Note", 8);
Host.pump(1000);
assertEqual(d.Prop("frmMsgBoxIe", "windowTitle"), "Note 2");
assertEqual(d.Prop("frmMsgBoxIe/cmdSys0", "Enabled"), false, "disabled while counting");
Host.answer("Esc");
Host.pump(2000);
assertTrue(d.IsShown("frmMsgBoxIe"), "Esc does nothing while counting");
assertEqual([d.Prop("frmMsgBoxIe", "windowTitle"), d.Prop("frmMsgBoxIe/cmdSys0", "Enabled")],
            ["Note", true], "count over");
closeModeless();
assertEqual(call(["Bientôt fermé", 1, "T", "", 0, 128]).result, 1,
            "auto-close with the default's result");
assertEqual(call(["Bientôt fermé", 1 + 256, "T", "", 0, 128]).result, 2, "default Cancel");
m.DelaySec = 0;
modeless("Zéro", 0, "T", 128);
Host.pump(1000);
assertTrue(!d.Find("frmMsgBoxIe"), "a delay of 0 ends at the first tick");
m.DelaySec = 3;

// ---- Details, copy and sending.
modeless("Détails", 0, "T", 0, "ligne 1\r\nligne 2");
var closed = d.Geometry("frmMsgBoxIe")[3];
Host.answer("details");
Host.pump(1);
var tpp = d.TwipsPerPixel()[1];
assertEqual(d.Geometry("frmMsgBoxIe")[3] - closed, Math.round((2175 + 345 + 180) / tpp),
            "opened");
assertEqual(d.Prop("frmMsgBoxIe/cmdDetail", "Caption"), "<= Détails");
Host.answer("copy");
Host.pump(1);
assertEqual(d.Clipboard(), "ligne 1\nligne 2", "copied");
Host.answer("details");
Host.pump(1);
assertEqual(d.Geometry("frmMsgBoxIe")[3], closed, "closed again");
assertEqual(d.Prop("frmMsgBoxIe/cmdDetail", "Caption"), "Détails =>");
assertTrue(!d.IsShown("frmMsgBoxIe/cmdCopier"), "no copy button while the pane is closed");
closeModeless();

m.SendMethode = 1;
m.strMailAdress = "support@exemple.fr";
m.strMailSubject = "Erreur";
m.strMailBody = "   ";
Host.clearShown();
Host.answer("details", "copy", "OK");
m.MsgBox("Envoyer", 0, "T", "", 0, 0, "a b");
var opened = Host.shown().filter(function (s) { return s.kind === "open"; });
assertEqual(opened.map(function (s) { return s.prompt; }),
            ["mailto:support@exemple.fr?subject=Erreur&body=a%20b"], "a blank body sends the details");

var events = [];
m.SendClick.connect(function (t, p, det) {
  events.push(["SendClick", t, p, det, d.IsShown("frmMsgBoxIe")]);
});
m.HelpClick.connect(function (f, c) { events.push(["HelpClick", f, c, d.IsShown("frmMsgBoxIe")]); });
[[1, []], [0, []], [2, [["SendClick", "T", "Envoyer", "a b", true]]]].forEach(function (c) {
  m.SendMethode = c[0];
  events = [];
  Host.answer("details", "copy", {wait: 1000}, "OK");
  m.MsgBox("Envoyer", 0, "T", "", 0, 0, "a b");
  assertEqual(events, c[1], "send mode " + c[0]);
});
events = [];
Host.clearShown();
var helpFile = fixtures + "/aide.html";
Host.answer("details", "copy", "help", {wait: 1000}, "OK");
m.MsgBox("Aide", 16384, "T", helpFile, 7, 0, "a b");
assertEqual(events, [["SendClick", "T", "Aide", "a b", true], ["HelpClick", helpFile, 7, true]],
            "send first, then help, within one virtual second");
assertEqual(Host.shown().filter(function (s) { return s.kind === "help"; })
                .map(function (s) { return s.title; }), [helpFile], "the help file shown");
// Without a help file nothing is shown, and the host still hears of the click.
Host.clearShown();
events = [];
Host.answer("help", {wait: 1000}, "OK");
m.MsgBox("Aide", 16384, "T");
assertEqual(Host.shown().filter(function (s) { return s.kind === "help"; }).length, 0, "no help");
assertEqual(events, [["HelpClick", "", 0, true]], "HelpClick without a file");

// Send and help requests of a modeless dialog reach the host during the next call, with the
// values of the dialog they came from.
modeless("Premier", 16384, "Un", 0, "détails un");
Host.answer("details", "copy", "help");
Host.pump(1);
events = [];
Host.answer({wait: 1000}, "OK");
m.MsgBox("Second", 16384, "Deux", "deux.html", 2, 0, "détails deux");
assertEqual(events, [["SendClick", "Un", "Premier", "détails un", true],
                     ["HelpClick", "", 0, true]], "each request keeps its own dialog's values");
closeModeless();

// A request still waiting when the dialog closes is relayed before the call returns.
events = [];
Host.answer("details", "copy", "OK");
m.MsgBox("Vite", 0, "T", "", 0, 0, "x");
assertEqual(events, [["SendClick", "T", "Vite", "x", false]], "relayed before the relay stops");
m.SendMethode = 0;

// ---- Sounds.
m.AppPath = sounds;
function soundCase(setup, args, answers, expected, name) {
  m.Initialise();
  setup();
  Host.clearShown();
  answers.forEach(function (a) { Host.answer(a); });
  m.MsgBox.apply(m, args);
  assertEqual(soundsPlayed(), expected, name);
}
var beep0 = "event:bell";
[
  [function () { m.NoSound = true; m.wavOk = "ok.wav"; m.wavDefault = "opening.wav"; },
   ["x", 0, "T"], [], ["file:" + sounds + "/ok.wav"], "NoSound keeps the result sound"],
  [function () { m.OnEnterWav = true; m.wavOk = "ok.wav"; m.wavDefault = "opening.wav"; },
   ["x", 0, "T"], [], ["file:" + sounds + "/opening.wav"], "OnEnterWav: no result sound"],
  [function () { m.wavCritical = "critical.wav"; }, ["x", 16, "T", "", 0, 0, "", {value: 0}, null, ""],
   [], [], "an empty sound plays nothing"],
  [function () {}, ["x", 0, "T"], [], [beep0], "Default without an icon: the message beep"],
  [function () {}, ["x", 48, "T"], [], ["event:dialog-warning"], "Default with 48"],
  [function () { m.wavQuestion = "question.wav"; }, ["x", 32, "T"], [],
   ["file:" + sounds + "/question.wav"], "the icon's sound"],
  [function () {}, ["x", 0, "T", "", 0, 0, "", {value: 0}, null, "default"], [],
   ["file:" + sounds + "/default"], "another case is a file name"],
  [function () { m.wavDefault = "opening.wav"; },
   ["x", 32, "T", "", 0, 0, "", {value: 0}, m.imgQuestion], [],
   ["file:" + sounds + "/opening.wav"], "a caller's picture uses wavDefault"],
  [function () {}, ["x", 32, "T", "", 0, 0, "", {value: 0}, m.imgQuestion], [], [beep0],
   "a caller's picture without wavDefault: the beep of type 1"],
  [function () { m.wavNo = "no.wav"; }, ["x", 4, "T", "", 0, 0, "", {value: 0}, null, ""], [7],
   ["file:" + sounds + "/no.wav"], "the closing button's sound"],
].forEach(function (c) { soundCase(c[0], c[1], c[2], c[3], c[4]); });
m.Initialise();
m.OnEnterWav = true;
m.wavEnterButton = "enter.wav";
modeless("x", 0, "T");
["cmdSys0", "cmdSys1", "cmdSys2", "cmdSys3", "cmdDetail", "cmdCopier"].forEach(function (b) {
  assertEqual(d.Prop("frmMsgBoxIe/" + b, "wavEnter"), sounds + "/enter.wav", "enter sound " + b);
});
closeModeless();
m.NoSound = true;
modeless("x", 0, "T");
assertEqual(d.Prop("frmMsgBoxIe/cmdSys0", "wavEnter"), "", "NoSound: no enter sounds");
closeModeless();
m.Initialise();
m.wavIgnore = "ignore.wav";
m.wavAbort = "abort.wav";
[[5, ["file:" + sounds + "/ignore.wav"]], [3, ["file:" + sounds + "/abort.wav"]], [0, []], [8, []]]
    .forEach(function (c) {
      Host.clearShown();
      m.PlaySound({value: c[0]});
      assertEqual(soundsPlayed(), c[1], "PlaySound " + c[0]);
    });
// The code is required, and a number.
assertThrows(function () { m.PlaySound(); }, 449);
assertThrows(function () { m.PlaySound("abc"); }, 13);
Host.clearShown();
m.PlaySound(5);
assertEqual(soundsPlayed(), ["file:" + sounds + "/ignore.wav"], "PlaySound by value");
m.AppPath = "";

// ---- Properties.
var fresh = CreateObject("Tessaly.msg");
var defaults = {
  strOk: "OK", strCancel: "Annuler", strYes: "&Oui", strNo: "&Non", strRetry: "&Réessayer",
  strIgnore: "&Ignorer", strAbord: "&Abandon", strHelp: "Aide", strMoreOpen: "Détails =>",
  strMoreClose: "<= Détails", strSend: "Envoyer", strCopy: "Copier", strCheck: "Ne plus afficher",
  strMailAdress: "", strMailSubject: "", strMailBody: "",
  spHleft: 165, spHicon_Label: 240, spHbuttons: 105, spHleftButtons: 165, spHrightLabel: 165,
  spVup: 240, spVmiddle: 255, spVdown: 165, spHleftCheck: 90, spVdownCheck: 90, spHrightMore: 90,
  spVdownMore: 90, ButtonsWidth: 1200, ButtonsHeight: 345, CheckWidth: 1605, CheckHeight: 300,
  textMoreHeight: 2175, cmdSendWidth: 1195, cmdSendHeight: 345, cmdMoreWidth: 1195,
  cmdMoreHeight: 345, formMaxWidth: 9000, formMinWidth: 1500, FormTop: 0, FormLeft: 0,
  DelaySec: 3, wavOk: "", wavCancel: "", wavAbort: "", wavRetry: "", wavIgnore: "", wavYes: "",
  wavNo: "", wavEnterButton: "", wavCritical: "", wavQuestion: "", wavExclamation: "",
  wavInformation: "", wavDefault: "", GrayScale: true, NoSound: false, OnEnterWav: false,
  SendMethode: 0, AppPath: "", AppTitle: "",
};
Object.keys(defaults).forEach(function (k) { assertEqual(fresh[k], defaults[k], "default " + k); });
["imgCritical", "imgQuestion", "imgExclamation", "imgInformation"].forEach(function (k) {
  assertEqual([fresh[k].Type, fresh[k].Width > 0], [3, true], "built-in icon " + k);
});
["imOk", "imCancel", "imAbort", "imRetry", "imIgnore", "imYes", "imNo", "imCmdSend", "imCmdMore",
 "imCmdHelp"].forEach(function (k) { assertEqual(fresh[k].Type, 0, "no picture " + k); });
fresh.ButtonsWidth = -100;
assertEqual(fresh.ButtonsWidth, -100, "-100 kept");
fresh.AppPath = "/son";
fresh.SendMethode = 2;
fresh.AppTitle = "Titre";
fresh.strOk = "D'accord";
fresh.NoSound = true;
fresh.imgCritical = null;
fresh.imYes = fresh.imgQuestion;
fresh.Initialise();
assertEqual([fresh.AppPath, fresh.SendMethode, fresh.AppTitle, fresh.strOk, fresh.ButtonsWidth,
             fresh.NoSound, fresh.imgCritical.Type, fresh.imYes.Type],
            ["/son", 2, "Titre", "OK", 1200, false, 0, 3], "what Initialise keeps");
assertThrows(function () { fresh.imOk = "ok.bmp"; }, 13, "a name is no picture");

var form = Host.newForm();
var placed = form.add("Tessaly.msg", "Boite");
placed.Width = 2000;
placed.Height = 300;
assertEqual([placed.Width, placed.Height], [480, 480], "a 480 x 480 twip square");

// ---- The faults the control mends.
// A call after one with a default button: no caption is blanked when this call found none.
call(["Un", 0, "T", "", 0, 128]);
modeless("Deux", 4 + 16384 + 768, "T", 128);
Host.pump(1000);
assertEqual(d.Prop("frmMsgBoxIe/cmdSys0", "Caption"), "&Oui", "no stale default button");
closeModeless();
// SetOntop with no dialog on screen shows nothing, and holds for later dialogs.
m.SetOntop = true;
assertTrue(!d.Find("frmMsgBoxIe") || !d.IsShown("frmMsgBoxIe"), "no stray window");
modeless("Dessus", 0, "T");
assertTrue(d.StaysOnTop("frmMsgBoxIe"), "kept on top");
m.SetOntop = false;
assertTrue(!d.StaysOnTop("frmMsgBoxIe"), "no longer on top");
closeModeless();
// Details toggle with the same text for both states.
m.strMoreOpen = "Détails";
m.strMoreClose = "Détails";
modeless("Détails", 0, "T", 0, "x");
closed = d.Geometry("frmMsgBoxIe")[3];
Host.answer("details", "details");
Host.pump(1);
assertEqual(d.Geometry("frmMsgBoxIe")[3], closed, "toggled by state, not by text");
closeModeless();
m.Initialise();
// A call from a handler while a modal dialog waits is refused.
m.SendMethode = 2;
var inner = null, nested = true;
m.SendClick.connect(function () {
  if (!nested) return;
  try { m.MsgBox("Dedans", 0, "T"); } catch (e) { inner = e.number; }
});
Host.answer("details", "copy", {wait: 1000}, "OK");
assertEqual(m.MsgBox("Dehors", 0, "T", "", 0, 0, "x"), 1, "the outer call keeps its answer");
assertEqual(inner, 400, "the inner call raises 400");
nested = false;
m.SendMethode = 0;
// A call while a modeless dialog is open starts from the window's design.
modeless("Oui ou non", 4, "T");
Host.clearShown();
Host.answer(7, "Esc");
var gone = assertThrows(function () { m.MsgBox("Seul OK", 0, "T"); });
assertTrue(gone.message.indexOf("the answer 7 fits none of: OK (1)") >= 0,
           "No of the earlier call is gone: " + gone.message);
assertEqual(boxes()[0].buttons, ["OK"], "OK alone");
// A long word does not put every later word on its own line.
m.formMaxWidth = 1500;
r = call(["a Anticonstitutionnellement b c d", 0, "T"]);
assertEqual(r.box.prompt.split("\r\n").length, 3, r.box.prompt);
m.formMaxWidth = 9000;

// ---- The about box: the library's version, from the method and from a right click.
Host.clearShown();
m.About();
var about = boxes()[0];
assertEqual(about.title, "About Tessaly.ocx 3", "about box with its count-down");
assertTrue(/\r\n\r\nVersion \d+\.\d+\.\d+\r\n\r\n/.test(about.prompt), about.prompt);
assertEqual([about.icon, about.buttons], ["information", ["&Oui", "&Non"]], "Yes and No");
Host.clearShown();
Host.answer("about", 7, "OK");
assertEqual(m.MsgBox("Clic droit", 0, "T"), 1, "the dialog stays after the about box");
assertEqual(boxes().map(function (b) { return b.title; }), ["T", "About Tessaly.ocx"],
            "the run time's about box over the dialog");

// ---- The counter label in the top right corner.
m.NumEnCrs = "12/40";
var win = d.Geometry("frmMsgBoxIe"), counter = d.Geometry("frmMsgBoxIe/NumEnCours");
assertEqual(counter[0], win[2] - counter[2] - Math.round(180 / d.TwipsPerPixel()[0]), "right");
assertEqual(counter[1], Math.round(100 / d.TwipsPerPixel()[1]), "top");
Host.answer("OK");
assertEqual(m.MsgBox("Avec compteur", 0, "T"), 1);

print("msgbox ok");
