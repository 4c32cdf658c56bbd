// Typing text outside ASCII, as a keyboard and an input method give it, into the boxes a person
// types French in: the ruled editor, a note, the note's find dialog and the editor's paragraph
// dialog. Each box reads back what was typed, whole.
var d = CreateObject("Uidriver.Driver");
var typed = "Été à l'œil — 10 €, 中文";
// A character beyond the first plane comes as one key with a surrogate pair for its text.
var beyond = "\u{1F33F}";

// The ruled editor: its box holds the text, and each character came with one key press.
var form = Host.newForm();
var z = form.add("Velmar.zRTB", "Editeur1");
form.show();
var pressed = [];
z.KeyPress.connect(function (key) { pressed.push(key.value); });
d.Type(z, typed + beyond);
assertEqual(z.Text, typed + beyond, "the editor");
assertEqual(pressed.length, typed.length + 1, "one key press a character");

// The paragraph dialog's style name box.
var STYLE = "frmParagra/CboSaveStyle";
z.ShowFrmPara({ value: 0 }, { value: 0 });
d.Type(STYLE, typed);
assertEqual(d.Prop(STYLE, "currentText"), typed, "the paragraph dialog's style name");
d.CloseWindow("frmParagra");
form.close();

// A note, and its find dialog opened from the menu bar.
var n = CreateObject("Quorvin.BxRtfTxt");
n.pCouleurFen = "0";
n.pSScléReg = "Essai";
n.pStrOrchm = "";
n.ShowPennot();
var BOX = "Fo_Rtf/Bx_RTF";
d.Type(BOX, typed);
assertEqual(d.Find(BOX).Text, typed, "the note");
if (!d.IsShown("Fo_Rtf/MenuBar"))
  d.Release("Fo_Rtf/Lb_3Bascules(0)", 1, 0);
d.Menu("Fo_Rtf", "mnuEdtTrouver");
var FIND = "Fo_Trouver/cboFind";
d.Key(FIND, "Ctrl+A");
d.Key(FIND, "Delete");
d.Type(FIND, typed);
assertEqual(d.Prop(FIND, "currentText"), typed, "the find dialog");
d.CloseWindow("Fo_Trouver");
d.CloseWindow("Fo_Rtf");
