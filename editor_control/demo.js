// The ruled editor in the demo: a document with some formatting, ready to type into.
var editor = Demo.control("Velmar.zRTB");
if (editor) {
  editor.Width = 9000;
  editor.Height = 3600;
  editor.TextRTF =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0" +
    "{\\fonttbl{\\f0\\fswiss Verdana;}{\\f1\\froman Georgia;}}" +
    "{\\colortbl;\\red0\\green0\\blue0;\\red180\\green30\\blue30;\\red30\\green80\\blue160;}" +
    "\\pard\\f1\\fs32\\b Lettre d'essai\\b0\\par" +
    "\\pard\\f0\\fs20 Un texte en {\\b gras}, en {\\i italique}, {\\ul soulign\\'e9}, " +
    "en {\\cf2 rouge} et en {\\cf3 bleu}.\\par" +
    "\\pard\\li567\\fs20 Un paragraphe en retrait d'un centim\\'e8tre.\\par" +
    "\\pard\\qc\\fs20 Un paragraphe centr\\'e9.\\par" +
    "\\pard\\fs20\\tab Tapez ici : Tab ins\\'e8re une tabulation.\\par}";
  Demo.shot("zRTB", editor);
}
