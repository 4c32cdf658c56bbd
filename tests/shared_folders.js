// Saves as a member of a group: a colleague's file only its owner may write is refused as a
// failed write is, one the group may write is written, one planted in a sticky folder everyone
// may write to is refused; new files are made in a folder whose default list keeps others out.
// shared_folders.sh checks owners, groups, modes and lists afterwards.
var base = Host.args[0];

function messages(fn) {
  Host.clearShown();
  fn();
  return Host.shown().filter(function (s) { return s.kind === "msgbox"; })
    .map(function (s) { return s.prompt; });
}

var editor = Host.newForm().add("Velmar.zRTB", "Editeur");
editor.Text = "texte de A";
var look = CreateObject("Tessaly.msg");

// How a refused write is told: the saver may write nothing in "ferme".
var refused = messages(function () { editor.SaveFile(base + "/ferme/essai.txt", 1); });
assertEqual(refused.length, 1, "one message for a refused write");
assertEqual(refused[0].indexOf("75\r\n"), 0, "error 75");

function saveText(p) { return messages(function () { editor.SaveFile(p, 1); }); }
function writeIni(p) {
  return messages(function () { editor.INIWriteItem("Section", "Cle", "de A", p); });
}

[
  { name: "a colleague's text only they may write", file: "groupe/lecture.txt", save: saveText,
    written: false },
  { name: "a colleague's INI file only they may write", file: "groupe/lecture.ini",
    save: writeIni, written: false },
  { name: "a colleague's text the group may write", file: "groupe/ecriture.txt", save: saveText,
    written: true, text: "texte de A" },
  { name: "a colleague's INI file the group may write", file: "groupe/ecriture.ini",
    save: writeIni, written: true, text: "Cle=de A" },
  { name: "a text planted in a sticky folder", file: "public/rapport.txt", save: saveText,
    written: false },
  { name: "an INI file planted in a sticky folder", file: "public/rapport.ini", save: writeIni,
    written: false },
].forEach(function (row) {
  var path = base + "/" + row.file;
  var before = Host.readFile(path);
  var told = row.save(path);
  var refusal = row.save === saveText ? refused : []; // a failed INI write says nothing
  assertEqual(JSON.stringify(told), JSON.stringify(row.written ? [] : refusal), row.name);
  var now = Host.readFile(path);
  if (row.written)
    assertTrue(now.indexOf(row.text) >= 0, row.name + ": written");
  else
    assertEqual(now, before, row.name + ": untouched");
});

// New files, through each kind of save.
var prive = base + "/prive/";
assertEqual(saveText(prive + "nouveau.txt").length, 0, "a new text");
assertEqual(messages(function () { editor.SaveFile(prive + "nouveau.rtf", 0); }).length, 0,
            "a new RTF file");
editor.SaveRtbFile({ value: prive + "page.rtf" }, { value: false });
assertEqual(writeIni(prive + "reglages.ini").length, 0, "a new INI file");
look.SaveProperties(prive + "look.ini");
["nouveau.txt", "nouveau.rtf", "page.rtf", "reglages.ini", "look.ini"].forEach(function (name) {
  assertTrue(Host.exists(prive + name), name + " made");
});
print("shared folders ok");
