// The ruled editor in the demo: a letter whose paragraphs have indents and tab stops, the
// caret in the indented one so that the ruler shows its markers, and the line numbers in the
// gutter beside it.
var editor = Demo.control("Velmar.zRTB");
if (editor) {
  editor.Width = 9000;
  editor.Height = 3600;
  editor.TextRTF =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0" +
    "{\\fonttbl{\\f0\\fswiss Verdana;}{\\f1\\froman Georgia;}}" +
    "{\\colortbl;\\red0\\green0\\blue0;\\red180\\green30\\blue30;\\red30\\green80\\blue160;}" +
    "\\pard\\fi-567\\li1134\\ri1134\\tx2268\\tx3969\\tx5670\\f0\\fs20 " +
    "Article\\tab Prix\\tab Quantit\\'e9\\tab Total : un paragraphe en retrait de deux " +
    "centim\\'e8tres \\'e0 gauche et \\'e0 droite, dont la premi\\'e8re ligne ressort " +
    "d'un centim\\'e8tre, avec trois taquets de tabulation.\\par" +
    "\\pard\\f1\\fs32\\b Lettre d'essai\\b0\\par" +
    "\\pard\\f0\\fs20 Un texte en {\\b gras}, en {\\i italique}, {\\ul soulign\\'e9}, " +
    "en {\\cf2 rouge} et en {\\cf3 bleu}.\\par" +
    "\\pard\\qc\\fs20 Un paragraphe centr\\'e9.\\par}";
  editor.LineNumbering = true;
  // A click in the first paragraph places the indent and tab-stop markers from it.
  Demo.click(editor, 2400, 400);
  Demo.shot("zRTB", editor);

  // Without a display, the preview of the letter, photographed once it is up, then closed.
  if (Demo.headless()) {
    var tries = 0;
    var shootPreview = function () {
      if (Demo.shot("PrintPreview", "PrintPreview"))
        Demo.closeWindow("PrintPreview");
      else if (++tries < 200)
        Demo.later(50, shootPreview);
    };
    Demo.later(50, shootPreview);
    editor.DocPrintPreview();
  } else {
    // On a display, the preview of the letter is the last window to open, beside the others:
    // it holds every other window until it is closed.
    Demo.whenReady(function () {
      var placing = 0;
      var placePreview = function () {
        if (!Demo.placeWindow("PrintPreview") && ++placing < 200)
          Demo.later(50, placePreview);
      };
      Demo.later(0, placePreview);
      editor.DocPrintPreview();
    });
  }

  // The built-in style Marbrin on that paragraph, then the paragraph dialog showing it.
  editor.ApplyStyle(1);
  editor.ShowFrmPara({ value: 0 }, { value: 0 });
  Demo.shot("frmParagra", "frmParagra");
  // Beside the other windows on the screen.
  Demo.placeWindow("frmParagra");
}
