#pragma once
// Texts at a column's full length, the lines of a run that do not keep to
// their form's width and the rows its pages hold, for the tests of forms.
//
//   const std::string rua = test::TextoCheio("Avenida Brigadeiro ", 100);
//   test::EnderecoCheio().Em(boleto);
//   EXPECT_EQ(test::LinhasLargas(record, "nTesOREtiqueta", 80), std::vector<std::string>{});
//   EXPECT_EQ(test::LinhasPorPagina(record), (std::vector<int>{66, 12}));
#include <string>
#include <vector>

#include "engine/RunRecord.h"
#include "rtl/StrUtils.h"

namespace nrw::test {

// Exactly `n` characters: `palavras` repeated, cut at the n-th character.
inline std::string TextoCheio(const std::string &palavras, int n) {
  std::string t;
  while (Length(t) < n)
    t += palavras;
  return Copy(t, 1, n);
}

// Every column of an address at its full length: street type 20, street
// 100, number 10, complement 60, district 60 and municipality 60 characters.
struct EnderecoCheio {
  std::string tipo = TextoCheio("Estrada Vicinal ", 20), rua = TextoCheio("Doutor José Bonifácio de Andrada ", 100),
              numero = "1234567890", complemento = TextoCheio("Bloco Ê Apto ", 60),
              bairro = TextoCheio("Vila Nova Conceição ", 60), municipio = TextoCheio("Santana do Parnaíba ", 60);
  // Into a slip row of the tests' own (lograd, ender, numero, complemento, bairro, munic).
  template <class Boleto> void Em(Boleto &b) const {
    b.lograd = tipo;
    b.ender = rua;
    b.numero = numero;
    b.complemento = complemento;
    b.bairro = bairro;
    b.munic = municipio;
  }
};

// The lines of `report`'s sections longer than `largura` characters.
inline std::vector<std::string> LinhasLargas(const TnrwRunRecord &r, const std::string &report, int largura) {
  std::vector<std::string> out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->report == report)
      for (const std::string &l : e->lines)
        if (Length(l) > largura)
          out.push_back(l);
  return out;
}

// The lines each page of the run holds, its header's included, page by page.
inline std::vector<int> LinhasPorPagina(const TnrwRunRecord &r) {
  std::vector<int> out;
  for (const TnrwRunEvent *e : r.Sections()) {
    if (static_cast<int>(out.size()) < e->page)
      out.resize(static_cast<size_t>(e->page));
    out[static_cast<size_t>(e->page - 1)] += static_cast<int>(e->lines.size());
  }
  return out;
}

} // namespace nrw::test
