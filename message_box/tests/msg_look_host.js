// The message box control's look kept outside the control: in the host's form file (its
// property bag) and in a look file that the host names; and its size page opened by the
// container. Unattended, through controlhost.
var d = CreateObject("Uidriver.Driver");
var dir = Host.folder("temp") + "/look";
Host.remove(dir);
Host.mkdir(dir);

function savedBag(form, name) {
  var path = dir + "/bag.form";
  form.save(path);
  var controls = JSON.parse(Host.readFile(path)).controls;
  return controls.filter(function (c) { return c.name === name; })[0].properties;
}
function lines(path) { return Host.readFile(path).split("\r\n").filter(function (l) { return l !== ""; }); }

// --- Property bag -------------------------------------------------------------------------

var form = Host.newForm();
var m = form.add("Tessaly.msg", "M");
assertEqual(Object.keys(savedBag(form, "M")).sort(),
            ["imgCritical", "imgExclamation", "imgInformation", "imgQuestion"],
            "a control at its defaults keeps its four icons only");

// [property, value set, stored as, value after the form is loaded again]
var bagCases = [
  ["strOk", "OK", undefined, "OK"],
  ["strCancel", "Fermer", "Fermer", "Fermer"],
  ["ButtonsWidth", 1200, undefined, 1200],
  ["ButtonsHeight", 1500, 1500, 1500],
  ["AppPath", "/a/snd", "/a/snd", "/a/snd"],
  ["SendMethode", 2, undefined, 0],
  ["AppTitle", "Titre", undefined, ""],
  ["GrayScale", false, false, false],
  ["strMailBody", "corps", "corps", "corps"],
  ["wavEnterButton", "entree.wav", "entree.wav", "entree.wav"],
];
bagCases.forEach(function (c) { m[c[0]] = c[1]; });
m.imYes = m.imgCritical;
m.imNo = m.imgCritical;
m.imNo = null;
m.imgQuestion = null;
var bag = savedBag(form, "M");
bagCases.forEach(function (c) {
  assertEqual(bag[c[0]] === undefined ? undefined : bag[c[0]][1], c[2], "stored: " + c[0]);
});
assertEqual([bag.imgQuestion, bag.imNo, bag.imYes !== undefined], [undefined, undefined, true],
            "a cleared picture is not kept, a set one is");
var loaded = Host.loadForm(dir + "/bag.form").control("M");
bagCases.forEach(function (c) { assertEqual(loaded[c[0]], c[3], "loaded: " + c[0]); });
assertEqual([loaded.imgQuestion.Type, loaded.imYes.Type, loaded.imNo.Type], [3, 3, 0],
            "a cleared icon comes back built in, a cleared button picture stays empty");

// An entry that does not convert takes its default; the others load and the error is the
// form's. A designer keeps the control, a running form refuses the file.
var json = JSON.parse(Host.readFile(dir + "/bag.form"));
var props = json.controls[0].properties;
props.DelaySec = ["QString", "trois"];
props.FormLeft = ["int", 77];
props.wavOk = ["QString", "ok.wav"];
Host.writeFile(dir + "/bad.form", JSON.stringify(json));
assertThrows(function () { Host.loadForm(dir + "/bad.form"); }, 13);
var design = Host.newForm();
design.userMode = false;
var errors = design.load(dir + "/bad.form");
assertEqual(errors.length, 1, "one error reported");
assertTrue(errors[0].indexOf("M: Error 13: ") === 0, errors[0]);
var bad = design.control("M");
assertEqual([bad.DelaySec, bad.FormLeft, bad.strMailBody, bad.wavOk, bad.GrayScale, bad.imYes.Type,
             bad.ButtonsHeight],
            [3, 77, "corps", "ok.wav", false, 3, 1500], "the bad entry at its default, the rest loaded");

// --- Look file ----------------------------------------------------------------------------

var look = dir + "/look.ini";
var keys = {
  STRING: ["strOk", "strRetry", "strCancel", "strYes", "strNo", "strIgnore", "strAbord", "strHelp",
           "strMoreOpen", "strMoreClose", "strSend", "strCopy", "strCheck", "strMailAdress",
           "strMailSubject"],
  SPACE: ["spHicon_Label", "spHbuttons", "spHleftButtons", "spHrightLabel", "spVmiddle", "spVup",
          "spVdown", "spHleftCheck", "spVdownCheck", "spHleft", "spHrightMore", "spVdownMore"],
  SIZE: ["cmdSendWidth", "cmdSendHeight", "cmdMoreHeight", "cmdMoreWidth", "ButtonsWidth",
         "ButtonsHeight", "CheckWidth", "CheckHeight", "textMoreHeight"],
  SOUND: ["wavQuestion", "wavExclamation", "wavInformation", "wavCritical", "wavDefault",
          "wavEnterButton", "wavNo", "wavYes", "wavRetry", "wavAbort", "wavIgnore", "wavCancel",
          "wavOk", "OnEnterWav", "NoSound"],
  COMMON: ["formMaxWidth", "formMinWidth", "FormTop", "FormLeft", "DelaySec", "SendMethode"],
};
var sections = ["STRING", "SPACE", "SIZE", "SOUND", "COMMON"];
function text(v) { return v === true ? "True" : v === false ? "False" : String(v); }

var a = CreateObject("Tessaly.msg");
a.Initialise();
a.AppPath = "/a/snd";
a.wavOk = "/a/snd/ok.wav";       // under AppPath: kept relative to it
a.wavNo = "/b/non.wav";          // elsewhere: kept as it is
a.wavYes = "/a/sndx/oui.wav";    // a folder that only begins like AppPath
a.strMailAdress = "moi@exemple.org";
a.ButtonsWidth = -100;
a.OnEnterWav = true;
a.SendMethode = 2;
a.SaveProperties(look);
var expected = [];
sections.forEach(function (s) {
  expected.push("[" + s + "]");
  keys[s].forEach(function (k) {
    var v = text(a[k]);
    if (k === "wavOk") v = "ok.wav";
    expected.push(k + "=" + v);
  });
});
assertEqual(lines(look), expected, "a new file: sections and keys in order");
// A bare name lies in the Windows folder.
a.SaveProperties("bare.ini", false, false, false, false, true);
assertEqual(lines(Host.folder("windows") + "/bare.ini").length, 7, "bare name");

// Round trip into a control with other values; only SendMethode reports its change.
var f2 = Host.newForm();
var b = f2.add("Tessaly.msg", "B");
b.AppPath = "/a/snd";
b.strMailBody = "garde";
b.GrayScale = false;
sections.forEach(function (s) {
  keys[s].forEach(function (k) { if (typeof b[k] === "string") b[k] = "autre"; else if (typeof b[k] === "number") b[k] = 1; });
});
f2.clearChanges();
b.LoadProperties(look);
sections.forEach(function (s) {
  keys[s].forEach(function (k) { assertEqual(b[k], a[k], "round trip: " + k); });
});
assertEqual([b.strMailBody, b.GrayScale], ["garde", false], "not in the look file");
assertEqual(f2.changes(), ["B.SendMethode"], "only the send mode reports its change");

// Flags: one section written or read, the rest of the file left alone.
var only = dir + "/common.ini";
Host.writeFile(only, "[AUTRE]\r\ncle = valeur\r\n[STRING]\r\nstrOk=  Valider  \r\nstrYes=\" Oui \"\r\n" +
               "strNo=" + new Array(1501).join("x") + "\r\n");
a.SaveProperties(only, false, false, false, false, true);
var got = lines(only);
assertEqual(got.slice(0, 5), ["[AUTRE]", "cle = valeur", "[STRING]", "strOk=  Valider  ", "strYes=\" Oui \""],
            "other sections kept");
assertEqual(got.slice(6), ["[COMMON]"].concat(keys.COMMON.map(function (k) { return k + "=" + text(a[k]); })),
            "COMMON only writes its 6 keys");
b.Initialise();
b.spVup = 999;
b.LoadProperties(only, true, false, false, false, false);
assertEqual([b.strOk, b.strYes, b.strNo.length, b.strCancel, b.spVup], ["Valider", " Oui ", 1023, "", 999],
            "STRING only: trimmed, unquoted, cut to 1023, missing keys empty, nothing else read");

// A load that cannot convert an entry, or finds no file, changes nothing.
var holes = dir + "/holes.ini";
Host.writeFile(holes, Host.readFile(look).replace("spVup=240\r\n", ""));
b.Initialise();
b.strOk = "avant";
b.spHicon_Label = 1;
var before = {};
sections.forEach(function (s) { keys[s].forEach(function (k) { before[k] = b[k]; }); });
function unchanged(what) {
  sections.forEach(function (s) { keys[s].forEach(function (k) { assertEqual(b[k], before[k], what + ": " + k); }); });
}
[
  ["missing spVup", holes, 13],
  ["missing file", dir + "/absent.ini", 53],
  ["a folder to read", dir, 75],
].forEach(function (c) {
  assertThrows(function () { b.LoadProperties(c[1]); }, c[2]);
  unchanged(c[0]);
});
[
  ["DelaySec=3", "DelaySec=3000000000", 6],
  ["NoSound=False", "NoSound=peut-être", 13],
  ["OnEnterWav=True", "OnEnterWav=0", 0],
].forEach(function (c) {
  Host.writeFile(holes, Host.readFile(look).replace(c[0], c[1]));
  if (c[2]) {
    assertThrows(function () { b.LoadProperties(holes); }, c[2]);
    unchanged(c[1]);
  } else {
    b.LoadProperties(holes);
    assertEqual(b.OnEnterWav, false, c[1]);
  }
});

// A save that cannot be written reports it and leaves the file as it was.
var kept = Host.readFile(look);
a.strOk = "changé";
Host.mkdir(dir + "/folder.ini");
assertThrows(function () { a.SaveProperties(dir + "/folder.ini"); }, 75);
assertTrue(Host.exists(dir + "/folder.ini/"), "the folder stays");
assertThrows(function () { a.SaveProperties(dir + "/none/look.ini"); }, 75);
d.Fail("write", "look.ini");
assertThrows(function () { a.SaveProperties(look); }, 75);
d.Fail("write", "");
assertEqual(Host.readFile(look), kept, "fault hook: file intact");
// A full disk and a read-only file: the error says why, and the file stays as it was.
d.Fail("write", "look.ini", "ENOSPC");
var full = assertThrows(function () { a.SaveProperties(look); }, 75);
d.Fail("write", "");
assertEqual(full.description, d.SystemReason("ENOSPC"), "full disk: the system's reason");
assertEqual(Host.readFile(look), kept, "full disk: file intact");
assertTrue(d.SetReadOnly(look, true));
var readOnly = assertThrows(function () { a.SaveProperties(look); }, 75);
assertTrue(readOnly.description.indexOf("lecture seule") >= 0, readOnly.description);
assertEqual(Host.readFile(look), kept, "read-only: file intact");
assertTrue(d.SetReadOnly(look, false));
// A line break, or half of a surrogate pair alone (no bytes read back as it): refused, error 5.
["deux\r\nstrOk=piège", "deux\nlignes", "retour\r", "a\ud800b", "\udc00"].forEach(function (v) {
  a.strCheck = v;
  assertThrows(function () { a.SaveProperties(look); }, 5);
  assertEqual(Host.readFile(look), kept, "refused text: nothing written: " + JSON.stringify(v));
});

// A look file behind a byte-order mark whose text is Windows-1252, as a save writes it: the
// mark is no part of the first section's name, and every caption loads.
var marked = dir + "/marked.ini";
Host.writeFile(marked, "\xef\xbb\xbf[STRING]\r\n" + keys.STRING.map(function (k, i) {
  return k + "=Libell\xe9 " + i + "\r\n";
}).join(""));
b.Initialise();
b.LoadProperties(marked, true, false, false, false, false);
keys.STRING.forEach(function (k, i) { assertEqual(b[k], "Libellé " + i, "marked file: " + k); });

// --- Size page ----------------------------------------------------------------------------

var pf = Host.newForm();
var p = pf.add("Tessaly.msg", "P");
pf.clearChanges();
var pages = Host.propertyPages(p);
pages.page("Apparence");
pages.page("StandardPicture");
d.Click("PagesProprietes/opIm16");
assertEqual(d.Prop("PagesProprietes/Apparence/cmdIe", "Caption"), "90 x 28", "preset shown");
d.Click("PagesProprietes/cmdAppliquer");
assertEqual([p.ButtonsWidth, p.ButtonsHeight, p.CheckWidth, p.CheckHeight], [1350, 420, 1605, 300],
            "applied to the control");
assertTrue(pf.changes().indexOf("P.ButtonsWidth") >= 0, "the change is reported");
pages.close();
assertEqual(savedBag(pf, "P").ButtonsWidth[1], 1350, "the form keeps 1350");
print("msg_look_host: ok");
