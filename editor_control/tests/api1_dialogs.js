// The service class's common dialogs, conversions and window utilities, through the test
// library that publishes one instance, every dialog answered from the queue.

Host.unattended = true;
var temp = Host.folder("temp");
Host.writeFile(temp + "/a.txt", "a");
Host.writeFile(temp + "/b.rtf", "b");
Host.writeFile(temp + "/lettre.rtf", "{\\rtf1 }");
var NUL = "\u0000";

function box(v) { return { value: v }; }

// --- The open dialog ---
// Each case: settings, FileName given, MultiSelect, FilterIndex given, answer (none: cancel),
// then what comes back and what the dialog showed.
var api = CreateObject("VelmarTest.Api1");
var opens = [
  { what: "defaults", filter: "", title: "", index: 1, multi: false,
    answer: temp + "/a.txt", ok: true, file: temp + "/a.txt", fileTitle: "a.txt",
    outFilter: "All (*.*)" + NUL + " *.*", outIndex: 1,
    shownTitle: "vosk open", buttons: ["All (*.*) (*.*)"], keptFilter: "All (*.*)| *.*" },
  { what: "a filter split at | and :, the second shown", filter: "Texte|*.txt|RTF: *.rtf",
    title: "Choisir", index: 2, multi: false,
    answer: { Path: temp + "/b.rtf", FilterIndex: 2 }, ok: true, file: temp + "/b.rtf",
    fileTitle: "b.rtf", outFilter: "RTF" + NUL + " *.rtf", outIndex: 2,
    shownTitle: "Choisir", buttons: ["Texte (*.txt)", "RTF (*.rtf)"],
    keptFilter: "Texte|*.txt|RTF: *.rtf" },
  { what: "several files, full paths separated by NUL", filter: "Tout|*", title: "", index: 1,
    multi: true, answer: [temp + "/a.txt", temp + "/b.rtf"], ok: true,
    file: temp + "/a.txt" + NUL + temp + "/b.rtf", fileTitle: "a.txt",
    outFilter: "Tout" + NUL + "*", outIndex: 1, shownTitle: "vosk open", buttons: ["Tout (*)"],
    keptFilter: "Tout|*" },
  { what: "cancelled", filter: "", title: "", index: 1, multi: false, answer: undefined,
    ok: false, file: "", fileTitle: "", outFilter: "", outIndex: -1,
    shownTitle: "vosk open", buttons: ["All (*.*) (*.*)"], keptFilter: "All (*.*)| *.*" },
];
opens.forEach(function (c) {
  api.FILTER = c.filter;
  api.DialogTitle = c.title;
  api.Path = temp;
  api.FileName = "avant";
  Host.clearShown();
  if (c.answer !== undefined) Host.answer(c.answer);
  var fileName = box("x"), fileTitle = box("y"), readOnly = box(true), filter = box("f");
  var index = box(c.index), flags = box(0x1234);
  var ok = api.VBGetOpenFileName(fileName, fileTitle, true, c.multi, readOnly, false, filter,
                                 index, "", -1, flags);
  assertEqual(ok, c.ok, c.what + ": result");
  assertEqual(api.APIReturn, c.ok ? 1 : 0, c.what + ": APIReturn");
  assertEqual(api.ExtendedError, 0, c.what + ": ExtendedError");
  assertEqual([fileName.value, fileTitle.value, filter.value, index.value],
              [c.file, c.fileTitle, c.outFilter, c.outIndex], c.what + ": arguments");
  assertEqual(flags.value, c.ok ? 0x1234 : 0, c.what + ": flags");
  assertEqual(readOnly.value, true, c.what + ": ReadOnly as it went in");
  assertEqual(api.FileName, c.ok ? c.file : "avant", c.what + ": the FileName field");
  assertEqual([api.DialogTitle, api.FILTER], [c.shownTitle, c.keptFilter],
              c.what + ": defaults kept");
  var shown = Host.shown();
  assertEqual(shown.length, 1, c.what + ": one dialog");
  assertEqual([shown[0].kind, shown[0].title, shown[0].buttons],
              ["open", c.shownTitle, c.buttons], c.what + ": shown");
});

// --- The save dialog: the name gets its extension before the question, never afterwards ---
var saves = [
  // what, filter, FilterIndex answered, DefaultExt, answer, name saved ("" cancelled), asked
  ["defaults: a wildcard extension adds nothing", "", 1, "", "lettrevos", "lettrevos", false],
  ["the filter's one extension", "Document RTF|*.rtf|Tout|*.*", 1, "", "nouveau",
   "nouveau.rtf", false],
  ["a name with that extension", "Document RTF|*.rtf|Tout|*.*", 1, "", "nouveau.rtf",
   "nouveau.rtf", false],
  ["*.* adds nothing", "Document RTF|*.rtf|Tout|*.*", 2, "", "lettre ", "lettre ", false],
  ["DefaultExt first", "Document RTF|*.rtf", 1, "txt", "nouveau", "nouveau.txt", false],
  ["the question covers the final name", "Document RTF|*.rtf", 1, "", "lettre",
   "lettre.rtf", true],
  ["cancelled", "Document RTF|*.rtf", 1, "", undefined, "", false],
];
saves.forEach(function (c) {
  var a = CreateObject("VelmarTest.Api1");
  a.FILTER = c[1];
  Host.clearShown();
  if (c[4] !== undefined) Host.answer({ Path: c[4], FilterIndex: c[2] });
  if (c[6]) Host.answer("Oui");
  var fileName = box(""), fileTitle = box(""), filter = box(""), index = box(c[2]);
  var flags = box(7);
  var ok = a.VBGetSaveFileName(fileName, fileTitle, true, filter, index, temp, c[3], -1, flags);
  var kinds = Host.shown().map(function (s) { return s.kind; });
  assertEqual(kinds, c[6] ? ["save", "msgbox"] : ["save"], c[0] + ": shown");
  if (c[6]) assertTrue(Host.shown()[1].prompt.indexOf(c[5]) === 0, c[0] + ": asked");
  if (c[5] === "") {
    assertEqual([ok, fileName.value, filter.value, index.value, flags.value, a.APIReturn],
                [false, "", "", 0, 0, 0], c[0]);
    return;
  }
  assertEqual([ok, fileName.value, fileTitle.value, a.FileName, a.APIReturn],
              [true, temp + "/" + c[5], c[5], temp + "/" + c[5], 1], c[0]);
  if (c[1] === "") {
    assertEqual([Host.shown()[0].title, a.FILTER], ["vosk Save File", "All (*.vos*)| *.vos*"],
                c[0] + ": defaults");
    assertEqual(filter.value, "All (*.vos*)" + NUL + " *.vos*", c[0] + ": Filter");
  }
});

// --- FilterLookup, StrZToStr, VBGetFileTitle ---
var two = "Texte" + NUL + "*.txt" + NUL + "RTF" + NUL + "*.rtf" + NUL + NUL;
[[two, 1, "Texte" + NUL + "*.txt"], [two, 2, "RTF" + NUL + "*.rtf"], [two, 0, ""], [two, 3, ""],
 [two, -1, ""], ["", 1, ""], ["Seul", 1, ""]].forEach(function (c) {
  assertEqual(api.FilterLookup(c[0], c[1]), c[2], "FilterLookup " + c[1]);
});
[["sans fin", "sans fin"], ["abc" + NUL + "def", "abc"], [NUL + "x", ""], ["", ""]]
  .forEach(function (c) { assertEqual(api.StrZToStr(c[0]), c[1], "StrZToStr " + c[0]); });
[["/home/anne/lettre.rtf", "lettre.rtf"], ["lettre.rtf", "lettre.rtf"], ["/home/anne/", ""],
 ["", ""], ["/tmp/*.rtf", ""], ["/tmp/a.txt" + NUL + "reste", "a.txt"]].forEach(function (c) {
  assertEqual(api.VBGetFileTitle(c[0]), c[1], "VBGetFileTitle " + c[0]);
});

// --- VBChooseColor, COULEUR, CustomColor ---
var colors = CreateObject("VelmarTest.Api1");
var first = [];
for (var i = 0; i < 16; ++i) first.push(colors.CustomColor(i));
first.forEach(function (c, i) {
  assertTrue(c >= 0 && c <= 0xFFFFFF, "custom colour " + i + " is a system colour as RGB");
});
assertEqual([colors.CustomColor(16), colors.CustomColor(-1)], [-1, -1], "outside 0..15");
colors.$let("CustomColor", -1, 0x123456);
colors.$let("CustomColor", 16, 0x123456);
colors.$let("CustomColor", 2, 0x654321);
var after = [];
for (i = 0; i < 16; ++i) after.push(colors.CustomColor(i));
first[2] = 0x654321;
assertEqual(after, first, "only entry 2 changed");
var chooses = [
  // answer (none: cancel), Color given, result, Color after, COULEUR after
  [0x00FF00, 255, true, 0x00FF00, 0x00FF00],
  ["#0000ff", -5, true, 0xFF0000, 0xFF0000],
  [undefined, 255, false, -1, 0xFF0000],
];
chooses.forEach(function (c) {
  Host.clearShown();
  if (c[0] !== undefined) Host.answer(c[0]);
  var color = box(c[1]);
  assertEqual(colors.VBChooseColor(color, true, false, false, -1), c[2], "colour " + c[0]);
  assertEqual([color.value, colors.COULEUR, colors.APIReturn], [c[3], c[4], c[2] ? 1 : 0],
              "after colour " + c[0]);
  assertEqual(Host.shown()[0].kind, "color");
});

// --- Bytes in Windows-1252 ---
assertEqual(api.BytesToStr([72, 233, 128, 0x9C]), "Hé€œ", "BytesToStr");
assertEqual(api.BytesToStr([]), "", "BytesToStr of none");
var strToBytes = [
  // array given, text, array after
  [[], "Hé€", [72, 233, 128]],
  [[9, 9, 9, 9, 9], "ab", [97, 98, 0, 0, 0]],
  [[1, 1], "abcdef", [97, 98]], // never past its end
  [[5], "", [0]],
];
strToBytes.forEach(function (c) {
  var bytes = box(c[0]);
  api.StrToBytes(bytes, c[1]);
  assertEqual(bytes.value.toArray(), c[2], "StrToBytes " + c[1]);
});
[[undefined, true], [[], true], [[5], false], [5, true], ["abc", true]].forEach(function (c) {
  assertEqual(api.IsArrayEmpty(c[0]), c[1], "IsArrayEmpty " + JSON.stringify(c[0]));
});

// --- The folder dialog, the about box, the hook ---
Host.clearShown();
Host.answer(temp);
api.GetFolDER(-1);
assertEqual(api.Folder, temp, "folder chosen");
var folderShown = Host.shown()[0];
assertEqual([folderShown.kind, folderShown.title], ["folder", "Please choose a folder."]);
api.GetFolDER(-1);
assertEqual(api.Folder, "", "a cancel empties the folder");
Host.clearShown();
assertEqual(api.About(), undefined, "About gives empty");
var about = Host.shown()[0];
assertEqual([about.kind, about.title, about.icon], ["msgbox", "About it", "information"]);
assertTrue(/^Velmar \d+\.\d+/.test(about.prompt), "names the deliverable: " + about.prompt);
assertEqual(api.DialogHook(1, 0x110, 0, 0), undefined, "the hook calls nothing");


// --- The print dialog: its fields, the printer object's settings, what it records ---
var printer = api.CurrentPrinter();
var device = printer.DeviceName;
printer.Orientation = 1;
printer.PaperSize = 9;
printer.Copies = 1;
var prints = [
  // what, answer (none: cancel), DisableSelection, result, then the arguments after:
  // [PrintRange, FromPage, ToPage, Copies, PrintToFile, Collate], the printer's
  // [Copies, Orientation, PaperSize]
  ["pages, copies, collated", { PrintRange: 1, FromPage: 2, ToPage: 5, Copies: 3,
                                Collate: true, Orientation: 2, PaperSize: 5 }, false, true,
   [1, 2, 5, 3, false, true], [3, 2, 5]],
  ["cancelled: nothing changes", undefined, false, false, [0, 1, 9, 7, false, false], [3, 2, 5]],
  ["to a file, the selection", { PrintRange: 2, PrintToFile: true, Copies: 1, Orientation: 1 },
   false, true, [2, 1, 9, 1, true, false], [1, 1, 5]],
  ["the disabled selection is refused", { PrintRange: 2 }, true, false,
   [0, 1, 9, 7, false, false], [1, 1, 5]],
  ["a setting the printer refuses is skipped", { Copies: 2, Orientation: 7, PaperSize: 9 },
   false, true, [0, 1, 9, 2, false, false], [2, 1, 9]],
];
prints.forEach(function (c) {
  Host.clearShown();
  if (c[1] !== undefined) Host.answer(c[1]);
  var hDC = box(0), range = box(0), from = box(1), to = box(9), copies = box(7);
  var toFile = box(false), collate = box(false);
  var ok = api.VBPrintDlg(hDC, range, false, from, to, c[2], copies, true, false, toFile,
                          collate, false, -1, printer);
  assertEqual(ok, c[3], c[0] + ": result");
  assertEqual([api.APIReturn, api.ExtendedError], [c[3] ? 1 : 0, 0], c[0] + ": status");
  assertEqual([range.value, from.value, to.value, copies.value, toFile.value, collate.value],
              c[4], c[0] + ": arguments");
  assertEqual([printer.Copies, printer.Orientation, printer.PaperSize], c[5],
              c[0] + ": the printer");
  if (c[3]) {
    assertTrue(hDC.value !== 0, c[0] + ": a device context");
    var dm = api.LastDevMode();
    assertEqual([dm[0], dm[1], dm[5]], [device, c[4][3], c[4][5]], c[0] + ": LastDevMode");
  }
  var shown = Host.shown();
  assertEqual([shown.length, shown[0].kind, shown[0].prompt.split("\n")[0]],
              [1, "print", device], c[0] + ": shown");
});

// --- ZKill: only the run time's own children, found by title ---
var letter = api.StartChild("sleep", ["60"], "Lettre de Anne");
var other = api.StartChild("sleep", ["60"], "Notes");
var outside = api.StartOutside("sleep", ["60"]);
assertTrue(letter > 0 && other > 0 && outside > 0, "started");
var kills = [
  // caption, result
  ["", false], ["   ", false], ["Facture", false], ["sleep", false], ["60", false],
  ["lettre DE", true], ["Lettre", false],
];
kills.forEach(function (c) {
  var message = box("avant");
  assertEqual(api.ZKill(c[0], message), c[1], "ZKill '" + c[0] + "'");
  assertEqual(message.value, c[1] ? "" : "avant", "message after '" + c[0] + "'");
});
assertEqual([api.ChildRunning(letter), api.ChildRunning(other), api.OutsideRunning(outside)],
            [false, true, true], "only the matching child ended");
api.EndChild(other);
api.EndOutside(outside);
print("ok");
