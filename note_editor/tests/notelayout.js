// The note window's layout, its menu bar and ruler, the click zones and the start-up timer, for
// one deliverable (the first script argument: quorvin or pellow).
var builds = {
  quorvin: { cls: "Quorvin.BxRtfTxt", win: "Fo_Rtf", edit: "   Edit", bullesFollowWidth: true,
             releasedAfterStartUp: false },
  pellow: { cls: "Dronfel.CoBxRtf", win: "Co_Rtf", edit: "   Edt", bullesFollowWidth: false,
            releasedAfterStartUp: true }
};
var build = builds[Host.args[0]];
assertTrue(build !== undefined, "build named by the first argument");

var d = CreateObject("Uidriver.Driver");
var n = CreateObject(build.cls);
n.pCouleurFen = "0";
n.pSScléReg = "Essai";
var W = build.win;
var BOX = W + "/Bx_RTF", RULER = W + "/Bx_Règle", STRIP = W + "/Lb_3Bascules(0)";
var tpp = d.TwipsPerPixel();

function popups() { return Host.shown().filter(function (s) { return s.kind === "popup"; }); }
function menuBarShown() { return d.IsShown(W + "/MenuBar"); }
function rulerShown() { return d.IsShown(RULER); }
function heightTwips(path) { return d.Geometry(path)[3] * tpp[1]; }
function widthTwips(path) { return d.Geometry(path)[2] * tpp[0]; }
// A size in pixels within one pixel of a size in twips.
function near(path, index, twips, what) {
  var px = d.Geometry(path)[index], expected = twips / tpp[index % 2];
  assertTrue(Math.abs(px - expected) <= 1, what + ": " + px + " px for " + twips + " twips");
}
function resize(width, height) { d.MoveWindow(W, 600, 600, width, height); }
// The menu bar shown or hidden by the left third of the strip, as the user does it.
function setMenuBar(on) {
  if (menuBarShown() !== on)
    d.Release(STRIP, 1, 0);
  assertEqual(menuBarShown(), on, "menu bar " + (on ? "shown" : "hidden"));
}

n.pStrOrchm = "Bonjour";
n.ShowPennot();
assertTrue(d.IsShown(W), "shown");
assertTrue(!menuBarShown() && !rulerShown(), "menu bar and ruler hidden at load");

// --- Layout, one row per window size ----------------------------------------------------------

var layouts = [
  { name: "default height", w: 5650, h: 4350, menu: false, frameH: 3560, boxH: 3230,
    frameW: 5376 },
  { name: "default height, menu bar", w: 5650, h: 4350, menu: true, frameH: 3260, boxH: 2930,
    frameW: 5376, bulles: !build.bullesFollowWidth },
  // W = 5986: too narrow for "Bulles".
  { name: "6100 wide, menu bar", w: 6100, h: 4350, menu: true, frameH: 3260, boxH: 2930,
    frameW: 5826, bulles: !build.bullesFollowWidth },
  { name: "wide, menu bar", w: 7500, h: 4350, menu: true, frameH: 3260, boxH: 2930,
    frameW: 7226, bulles: true },
  // Beyond 16 bits: the layout still follows.
  { name: "40,000 twips wide", w: 40005, h: 6000, menu: true, frameH: 4910, boxH: 4580,
    frameW: 39731, bulles: true },
  { name: "6100 wide, no menu bar", w: 6100, h: 6000, menu: false, frameH: 5210, boxH: 4880,
    frameW: 5826 },
];
layouts.forEach(function (row) {
  setMenuBar(row.menu);
  // Lays out anew even when the size stays.
  resize(row.w + 300, row.h + 300);
  resize(row.w, row.h);
  near(W + "/Fr_Notes", 3, row.frameH, row.name + ": Fr_Notes height");
  near(BOX, 3, row.boxH, row.name + ": Bx_RTF height");
  near(W + "/Fr_Notes", 2, row.frameW, row.name + ": Fr_Notes width");
  near(BOX, 2, row.frameW - 60, row.name + ": Bx_RTF width");
  near(STRIP, 2, row.frameW - 114, row.name + ": strip width");
  if (row.menu)
    assertEqual(d.IsShown(W + "/Mnubulles"), row.bulles, row.name + ": Bulles");
  // The frame sits below the menu bar when it is shown.
  var below = row.menu ? d.Geometry(W + "/MenuBar")[3] : 0;
  assertEqual(d.Geometry(W + "/Fr_Notes")[1], below + Math.round(84 / tpp[1]), row.name + ": top");
});

// Showing the menu bar on a narrow window shows "Bulles" with the other menus; the next layout
// hides it again where the width rules it.
setMenuBar(false);
resize(6100, 4350);
setMenuBar(true);
assertTrue(d.IsShown(W + "/Mnubulles"), "shown with the menu bar");
resize(6100, 4500);
assertEqual(d.IsShown(W + "/Mnubulles"), !build.bullesFollowWidth, "after the next layout");
setMenuBar(false);
assertTrue(!d.IsShown(W + "/Mnubulles") && !d.IsShown(W + "/MnuEdt"), "hidden with the bar");

// --- Click zones of the ruler and of the strip ------------------------------------------------

// A window width that gives the reference control a width in pixels divisible by three, so that
// the thirds fall exactly on a pixel.
function exactThirds(path) {
  for (var px = 400; px < 460; ++px) {
    resize(px * tpp[0], 4350);
    if (d.Geometry(path)[2] % 3 === 0)
      return;
  }
  assertTrue(false, "no width with exact thirds");
}
var zones = [
  { name: "exactly one third", at: function (wz) { return wz / 3; }, toggles: "ruler" },
  { name: "exactly two thirds", at: function (wz) { return 2 * wz / 3; }, toggles: "ruler" },
  { name: "middle", at: function (wz) { return wz / 2; }, toggles: "ruler" },
  { name: "just below one third", at: function (wz) { return wz / 3 - tpp[0]; },
    toggles: "menu" },
  { name: "near the left edge", at: function () { return 2 * tpp[0]; }, toggles: "menu" },
  // The right third opens the paragraph format window: neither ruler nor menu bar changes.
  { name: "just above two thirds", at: function (wz) { return 2 * wz / 3 + tpp[0]; },
    toggles: "none" },
];
[{ target: RULER, reference: BOX }, { target: STRIP, reference: STRIP }].forEach(function (z) {
  exactThirds(z.reference);
  zones.forEach(function (row) {
    setMenuBar(false);
    var ruler = z.target === RULER;
    if (rulerShown() !== ruler)
      d.Release(STRIP, 1, widthTwips(STRIP) / 2);
    assertEqual(rulerShown(), ruler, "ruler shown for a click on it");
    var wz = ruler ? d.Prop(BOX, "Width") : widthTwips(STRIP);
    assertEqual(wz % 3, 0, "exact thirds");
    d.Release(z.target, 1, row.at(wz));
    var what = z.target + ", " + row.name;
    assertEqual(rulerShown(), row.toggles === "ruler" ? !ruler : ruler, what + ": ruler");
    assertEqual(menuBarShown(), row.toggles === "menu", what + ": menu bar");
  });
});
// The menu items of the same: "Aff Règle" toggles the ruler, "Aff BarreMenu" the menu bar.
setMenuBar(true);
// The edit menu goes by the build's caption.
d.Menu(W, build.edit + "|Indice/Exp.|Normal");
assertThrows(function () { d.Menu(W, builds[Host.args[0] === "quorvin" ? "pellow" : "quorvin"].edit +
                                     "|Indice/Exp.|Normal"); }, 424, "the other build's caption");
var ruler = rulerShown();
d.Menu(W, "mnuFmtActRègle");
assertEqual(rulerShown(), !ruler, "Aff Règle");
d.Menu(W, "Fmt|Aff Règle");
assertEqual(rulerShown(), ruler, "Aff Règle again");
d.Menu(W, "mnuFmtActBarMenu");
assertTrue(!menuBarShown(), "Aff BarreMenu hides the bar");
assertThrows(function () { d.Menu(W, "mnuFmtActBarMenu"); }, 5, "no menu without the bar");
n.pStrOrchm;

// --- The start-up timer ------------------------------------------------------------------------

// Released by the user early on, the window is put on top again at the 50th tick; Pellow's
// releases it at the 51st.
function maintenir() {
  Host.clearShown();
  Host.answer("");
  d.RightClick(BOX);
  var p = popups()[0];
  return p.checked[p.buttons.indexOf("Maintenir Dessus")];
}
n.pStrOrchm = "Bonjour";
n.ShowPennot();
Host.pump(50); // five ticks: the window is active
assertTrue(d.StaysOnTop(W), "on top at load");
Host.answer("Maintenir Dessus");
d.RightClick(BOX);
assertTrue(!d.StaysOnTop(W), "released by the user");
Host.pump(440);
assertTrue(!d.StaysOnTop(W), "still released at tick 49");
Host.pump(10);
assertTrue(d.StaysOnTop(W), "on top again at tick 50");
Host.pump(10);
assertEqual(d.StaysOnTop(W), !build.releasedAfterStartUp, "after tick 51");
assertEqual(maintenir(), !build.releasedAfterStartUp, "Maintenir Dessus after tick 51");
Host.pump(2000);
assertEqual(d.StaysOnTop(W), !build.releasedAfterStartUp, "the start-up is over");
n.pStrOrchm;

print("note layout ok: " + Host.args[0]);
