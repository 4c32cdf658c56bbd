// The message box with a person at the screen: the modal dialog waits on the event loop while
// the driver clicks, presses Esc and uses the close box, as a user does.
Host.unattended = false;
var d = CreateObject("Uidriver.Driver");
var m = CreateObject("Tessaly.msg");
m.Initialise();
m.NoSound = true;

var act = null;
d.Due.connect(function () { act(); });
function answered(buttons, user) {
  act = user;
  d.After(50, "act");
  return m.MsgBox("Une question ?", buttons, "Question");
}

assertEqual(answered(3, function () { d.Click("frmMsgBoxIe/cmdSys1"); }), 7, "a click on No");
assertEqual(answered(1, function () { d.Key("frmMsgBoxIe/cmdSys0", "Escape"); }), 2, "Esc");
assertEqual(answered(0, function () { d.CloseWindow("frmMsgBoxIe"); }), 1, "the close box");
var refused = null;
assertEqual(answered(4, function () {
  d.Key("frmMsgBoxIe/cmdSys0", "Escape");
  d.CloseWindow("frmMsgBoxIe");
  refused = d.IsShown("frmMsgBoxIe");
  d.Click("frmMsgBoxIe/cmdSys0");
}), 6, "Yes/No closes by its buttons only");
assertTrue(refused, "Esc and the close box were refused");

// The details pane opens with a click; the check box is ticked with one.
var remembered = {value: 0}, grown = 0;
act = function () {
  var closed = d.Geometry("frmMsgBoxIe")[3];
  d.Click("frmMsgBoxIe/cmdDetail");
  grown = d.Geometry("frmMsgBoxIe")[3] - closed;
  d.Click("frmMsgBoxIe/chkMsg");
  d.Click("frmMsgBoxIe/cmdSys0");
};
d.After(50, "act");
assertEqual(m.MsgBox("Avec détails", 4, "T", "", 0, 2, "détails", remembered), 6);
assertEqual(grown, Math.round((2175 + 345 + 180) / d.TwipsPerPixel()[1]), "details opened");
assertEqual(remembered.value, 6, "ticked");
print("attended ok");
