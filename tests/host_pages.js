// The property pages dialog as a person uses it: the pages the selected controls name, their
// Changed flag driving Appliquer, applying to the selection, cancelling, the container's
// picture page with its open-file dialog, and the errors of a wrong selection.
var fixtures = Host.args[0];
var d = CreateObject("Uidriver.Driver");
var W = "PagesProprietes";
var form = Host.newForm();
var p1 = form.add("Testlib.Probe", "P1"), p2 = form.add("Testlib.Probe", "P2");
var c1 = form.add("Testlib.Countdown", "C1");
p1.Caption = "un";
p2.Caption = "deux";
form.clearChanges();

function applyEnabled() { return d.Prop(W + "/cmdAppliquer", "enabled"); }
function retype(text) {
  d.Click(W + "/txtLegende");
  d.Key(W + "/txtLegende", "Ctrl+A");
  d.Type(W + "/txtLegende", text);
}

// A page applies to every selected control; the first one's value is shown.
var dlg = Host.propertyPages(p1, p2);
assertTrue(d.IsShown(W), "dialog shown");
var legende = dlg.page("Legende");
assertEqual([d.Prop(legende, "objectName"), d.Prop(dlg.page("Légende"), "objectName")],
            ["Legende", "Legende"], "a page by its class and by its caption");
assertEqual([d.Prop(W + "/txtLegende", "text"), legende.Changed, applyEnabled()],
            ["un", false, false], "first control shown, nothing to apply");
retype("trois");
assertEqual([legende.Changed, applyEnabled(), p1.Caption], [true, true, "un"],
            "an edit changes the page, not the controls");
d.Click(W + "/cmdAppliquer");
assertEqual([p1.Caption, p2.Caption, legende.Changed, applyEnabled()],
            ["trois", "trois", false, false], "applied to the selection");
assertEqual(form.changes(), ["P1.Caption", "P2.Caption"], "each control reports its change");

// Annuler drops what was not applied; OK applies and closes.
retype("quatre");
d.Click(W + "/cmdAnnuler");
assertEqual([p1.Caption, d.IsShown(W)], ["trois", false], "cancelled");
dlg = Host.propertyPages([p2]);
retype("cinq");
d.Click(W + "/cmdOK");
assertEqual([p1.Caption, p2.Caption, d.IsShown(W)], ["trois", "cinq", false], "OK applies");
// A script applies and closes through the dialog itself.
dlg = Host.propertyPages(p1);
retype("six");
dlg.apply();
assertEqual([p1.Caption, applyEnabled()], ["six", false], "apply()");
dlg.close();
assertEqual(d.IsShown(W), false, "close()");

// The container's picture page: each picture property of the first control.
form.clearChanges();
dlg = Host.propertyPages(p1, p2);
dlg.page("StandardPicture");
d.Choose(W + "/lstProprietes", "Icon");
Host.clearShown();
Host.answer(fixtures + "/disc.ico");
d.Click(W + "/cmdCharger");
assertEqual(Host.shown()[0].kind, "open", "Charger… asks for a file");
assertEqual([p1.Icon.Type, applyEnabled()], [0, true], "loaded, not applied");
d.Click(W + "/cmdAppliquer");
assertEqual([p1.Icon.Type, p1.Picture.Type, p2.Icon.Type], [3, 0, 0],
            "the first control takes the picture");
// A file that holds no picture is refused and changes nothing.
Host.clearShown();
Host.answer(fixtures + "/notapicture.txt");
d.Click(W + "/cmdCharger");
var shown = Host.shown();
assertEqual([shown.length, shown[1].kind, applyEnabled()], [2, "msgbox", false],
            "refused: " + shown[1].prompt);
d.Click(W + "/cmdEffacer");
d.Click(W + "/cmdOK");
assertEqual([p1.Icon.Type, d.IsShown(W)], [0, false], "Effacer then OK gives Nothing");
assertEqual(form.changes(), ["P1.Icon", "P1.Icon"], "picture changes reported");

// Only the pages every selected control names.
dlg = Host.propertyPages(p1, c1);
assertEqual(d.Prop(W + "/lstProprietes", "count"), 2, "picture page of the first control");
assertThrows(function () { dlg.page("Legende"); }, 5);
dlg.close();

// A selection that is no control.
assertThrows(function () { Host.propertyPages(); }, 5);
assertThrows(function () { Host.propertyPages("P1"); }, 424);
print("host_pages: ok");
