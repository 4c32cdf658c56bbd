// The editor on a host form: its properties saved with the form and loaded back.

var temp = Host.folder("temp");

// The host's file helpers read and write bytes as Latin-1 text; form files are UTF-8.
function readUtf8(path) {
  return decodeURIComponent(escape(Host.readFile(path)));
}
function writeAsciiJson(path, value) {
  Host.writeFile(path, JSON.stringify(value).replace(/[\u0080-\uffff]/g, function (c) {
    return "\\u" + ("000" + c.charCodeAt(0).toString(16)).slice(-4);
  }));
}

function savedProperties(path, name) {
  var form = JSON.parse(readUtf8(path));
  for (var i = 0; i < form.controls.length; ++i)
    if (form.controls[i].name === name) return form.controls[i].properties;
  throw new Error("no control " + name + " in " + path);
}

// A form file holding one editor whose bag has the given entries ([type, value] each).
function formWith(path, properties) {
  var form = { form: 1, controls: [{ "class": "Velmar.zRTB", name: "Editeur1",
                                     geometry: [120, 120, 8175, 3000], properties: properties }] };
  writeAsciiJson(path, form);
}

// Every entry of the bag, each unlike its defaults, is saved again as it was loaded.
var every = {
  CancelErreur: ["bool", true],
  DefaultFileName: ["QString", "lettre.rtf"],
  DialogTitle: ["QString", "Ouvrir un document"],
  InitialDir: ["QString", "/home/anne/Documents"],
  Filter: ["QString", "Texte riche|*.rtf"],
  FilterIndex: ["short", 2],
  MultiSelect: ["bool", true],
  RulerHeight: ["float", 300],
  AutoVerbMenu: ["bool", true],
  BackColor: ["int", 14544639],
  SelIndent: ["int", 300],
  SelHangingIndent: ["int", 150],
  SelRightIndent: ["int", 600],
  RightMargin: ["float", 9000],
  SelAlignment: ["int", 2],
  BulletIndent: ["float", 200],
  Border: ["short", 1],
  Enabled: ["bool", false],
  FileName: ["QString", "/home/anne/lettre.rtf"],
  Font: ["QFont", "Georgia,12,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"],
  HideSelection: ["bool", false],
  Locked: ["bool", true],
  Text: ["QString", "Cher ami,\r\nÀ bientôt."],
  ViewMode: ["int", 2],
  RulerRightOffset: ["int", 45],
  RulerLeftOffset: ["int", 120],
  RulerForeColor: ["int", 255],
  RulerAppearance: ["short", 1],
  RulerBorderStyle: ["short", 0],
  RulerBackColor: ["int", 12648447],
  IndentOffVal: ["int", 500],
  SelTabOffVal: ["float", 150.5]
};
var original = temp + "/every.form";
var resaved = temp + "/every-again.form";
formWith(original, every);
var loaded = Host.loadForm(original);
loaded.save(resaved);
var again = savedProperties(resaved, "Editeur1");
assertEqual(Object.keys(again).sort(), Object.keys(every).sort(), "the same entries");
for (var key in every)
  assertEqual(again[key], every[key], key);

// The offsets of the property lets: below 100 a stored value loads as 284 (the default, so it
// is not stored again); 100 stays.
var floors = [[99, undefined], [100, [100]], [0, undefined], [101, [101]]];
for (var i = 0; i < floors.length; ++i) {
  var path = temp + "/offsets" + i + ".form";
  formWith(path, { IndentOffVal: ["int", floors[i][0]], SelTabOffVal: ["float", floors[i][0]] });
  Host.loadForm(path).save(path);
  var p = savedProperties(path, "Editeur1");
  var expected = floors[i][1];
  assertEqual(p.IndentOffVal === undefined ? undefined : [p.IndentOffVal[1]], expected,
              "IndentOffVal " + floors[i][0]);
  assertEqual(p.SelTabOffVal === undefined ? undefined : [p.SelTabOffVal[1]], expected,
              "SelTabOffVal " + floors[i][0]);
}

// A new control saves with the defaults it was given, and an empty bag loads the same.
var form = Host.newForm();
form.add("Velmar.zRTB", "Neuf");
var fresh = temp + "/fresh.form";
form.save(fresh);
formWith(temp + "/empty.form", {});
Host.loadForm(temp + "/empty.form").save(temp + "/empty-again.form");
var fromEmpty = savedProperties(temp + "/empty-again.form", "Editeur1");
assertEqual(fromEmpty.IndentOffVal, undefined, "284 from an empty bag");
assertEqual(fromEmpty.SelTabOffVal, undefined, "284 from an empty bag");
assertEqual(fromEmpty.FilterIndex, undefined, "1 from an empty bag");
assertEqual(fromEmpty.RulerBackColor, undefined, "ruler colours from an empty bag");
assertEqual(fromEmpty.RulerForeColor, undefined);
assertEqual(fromEmpty.RulerBorderStyle, undefined);
assertEqual(fromEmpty.RulerAppearance, undefined);
assertEqual(fromEmpty.RulerHeight, undefined, "225 from an empty bag");
["BackColor", "Enabled", "HideSelection", "Locked", "Text", "ViewMode", "Font"].forEach(function (k) {
  assertEqual(fromEmpty[k], undefined, k + " from an empty bag");
});
assertEqual(savedProperties(fresh, "Neuf").FilterIndex, undefined, "a new control's FilterIndex");

print("form ok");
