// The editor's zoom, view mode and gutter switches, driven by a host on a form.

var form = Host.newForm();
var e = form.add("Velmar.zRTB", "E");
form.show();
e.Text = "Un texte à agrandir";

// Zoom: a ratio packed as numerator x 65536 + denominator; what the box accepted reads back.
var zooms = [
  // value set, value read
  [196610, 196610],            // z150
  [65537, 65537],              // z100
  [0, 0],                      // off
  [65538, 65538],              // z50
  [64 * 65536 + 64, 64 * 65536 + 64],
  [65 * 65536 + 1, 64 * 65536 + 64], // refused: the last accepted stays
  [65546, 65546],              // z10
  [-32768, 0],                 // numerator 0, denominator 0: off
  [-65535, 0],                 // -65535: denominator 1 with numerator 0, refused by the box
  [2 * 65536 + 70, 0],         // denominator 70 & 0x7FFF > 64: nothing sent
];
zooms.forEach(function (c) {
  form.clearChanges();
  e.Zoom = c[0];
  assertEqual(e.Zoom, c[1], "Zoom = " + c[0]);
  assertEqual(form.changes(), [], "Zoom reports nothing");
});

// View mode: the kept mode, each setting reported, any value kept.
var modes = [[0, 0], [5, 5], [1, 1], [2, 2], [2, 2], [0, 0]];
modes.forEach(function (c) {
  form.clearChanges();
  e.ViewMode = c[0];
  assertEqual(e.ViewMode, c[1], "ViewMode = " + c[0]);
  assertEqual(form.changes(), ["E.ViewMode"], "ViewMode reported");
});

// The gutter: shown and hidden, colours read back, none of them persisted.
assertEqual(e.LineNumbering, false, "hidden at first");
assertEqual([e.LineNumberingForeColor, e.LineNumberingBackColor], [0x80000008, 0x80000005],
            "system colours at first");
form.clearChanges();
e.LineNumbering = true;
assertEqual(e.LineNumbering, true, "shown");
e.LineNumberingForeColor = 0x0000FF;
e.LineNumberingBackColor = 0xEEEEEE;
assertEqual([e.LineNumberingForeColor, e.LineNumberingBackColor], [0x0000FF, 0xEEEEEE]);
e.LineNumbering = false;
assertEqual(e.LineNumbering, false, "hidden again");
assertEqual(form.changes(), [], "the gutter reports nothing");

// Markers a host places have their design sizes.
[["Velmar.TabUp", 135, 120], ["Velmar.TabDown", 135, 120], ["Velmar.TabStd", 75, 75]].forEach(
  function (c) {
    var m = form.add(c[0]);
    assertEqual([m.Width, m.Height], [c[1], c[2]], c[0]);
  });

print("view ok");
