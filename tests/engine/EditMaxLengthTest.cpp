// A text editor's maximum length: a longer text keeps its first characters
// (counted as characters, not bytes) after the editor's filter ran, as typing
// would; other editors take any length.
#include <gtest/gtest.h>

#include <string>

#include "engine/Dialog.h"
#include "engine/Report.h"

using namespace nrw;

namespace {

struct SemPontos : TObject {
  void Filtrar(TObject *, std::string &t) { std::erase(t, '.'); }
};

TnrwReport &Relatorio() {
  static TnrwReport r(ParseDefinition(R"({"name": "r", "parameters": [
    {"name": "pNome", "kind": "edit"}, {"name": "pTexto"}]})"));
  return r;
}

} // namespace

TEST(EditMaxLength, TheEditorKeepsAtMostItsMaximum) {
  TnrwReport &r = Relatorio();
  r.OpenDialog();
  auto *nome = dynamic_cast<TnFraCtrlNDEdit *>(r.EdFindFieldControl("pNome"));
  ASSERT_NE(nome, nullptr);
  SemPontos filtro;
  struct Case {
    int max;
    bool filtrar;
    const char *texto, *fica;
  } cases[] = {
      {0, false, "sem limite algum", "sem limite algum"},
      {5, false, "abcdefgh", "abcde"},
      {5, false, "abcde", "abcde"},
      {5, false, "São João", "São J"},
      {5, true, "a.b.c.d.e.f", "abcde"},
      {3, false, "", ""},
  };
  for (const auto &c : cases) {
    nome->Edit()->MaxLength = c.max;
    nome->OnAlterarTexto = c.filtrar ? TnOnAlterarTexto::Of(&filtro, &SemPontos::Filtrar) : TnOnAlterarTexto();
    nome->SetText(c.texto);
    EXPECT_EQ(nome->MaxLength(), c.max);
    EXPECT_EQ(r.GetParams()->GetValues("pNome"), c.fica) << c.texto;
  }
  TnFraControle *texto = r.EdFindFieldControl("pTexto");
  EXPECT_EQ(texto->MaxLength(), 0);
  texto->SetText(std::string(300, 'x'));
  EXPECT_EQ(r.GetParams()->GetValues("pTexto").size(), 300u);
  r.CloseDialog();
}
