// The name analyser: its face, and a name taken apart.
(function () {
  var f = Demo.control("Varomel.Florwen");
  if (!f) return;
  f.Move(f.Left, f.Top, 1440, 960);
  var name = "Rosa canina L. subsp. dumalis (Bechst.) Schwertschl. [nom. inval.]";
  print(name);
  print("  sans auteurs: " + f.sNomLatSsAut(name));
  print("  auteur principal: " + f.sAuteurPpal());
  print("  rang: " + f.iRangTaxo() + ", crochets: " + f.sCrochetsFin());
  Demo.shot("Florwen", f);
})();
