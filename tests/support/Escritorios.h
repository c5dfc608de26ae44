#pragma once
// Offices as the tax-slip reports' tests write them: the office's person, its
// establishment (address, registration, holiday table), the ESCRITORIO link
// and its tax settings. Street type 1 ("Rua") and town 1/SP ("São Paulo")
// are the reference rows InserirReferencias writes; an Escritorio naming
// others refers to rows that are not there.
#include <initializer_list>
#include <vector>

#include "TestDatabase.h"

namespace nrw::test {

struct Escritorio {
  int codigo = 1;
  const char *nome = "Escritório Centro"; // nullptr: no PESSOAFINANCEIRO row
  const char *cnpj = "11222333000181";
  int tipoLograd = 1;
  const char *endereco = "das Flores";
  const char *numero = "120"; // text, as the column is
  const char *complemento = "Sala 2";
  const char *bairro = "Centro";
  const char *cep = "01001000";
  int municipio = 1;
  const char *uf = "SP";
  DbValue inss = 2631, variacaoInss = 1, irrf = 1708, pis = 5979, cofins = 5960, csll = 5987, pcc = 5952;
};

inline void InserirReferencias(TestDatabase &db) {
  db.insert("TIPOLOGRADOURO", "CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD", {{1, "Rua"}, {2, "Avenida"}});
  db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{1, "SP", "São Paulo"}, {2, "RJ", "Rio de Janeiro"}});
}

// Each office is company `codigo`, establishment 1.
inline void InserirEscritorios(TestDatabase &db, std::initializer_list<Escritorio> escritorios) {
  std::vector<DbRow> pessoas, estabs, escrits, cfgs;
  for (const Escritorio &e : escritorios) {
    if (e.nome)
      pessoas.push_back({e.codigo, e.nome, e.cnpj, e.codigo, 1});
    estabs.push_back({e.codigo, 1, e.nome ? e.nome : "Sem pessoa", e.cnpj, e.tipoLograd, e.endereco, e.numero,
                      e.complemento, e.bairro, e.cep, e.municipio, e.uf, "11", "3333-4444", 1});
    escrits.push_back({e.codigo, e.codigo, 1});
    cfgs.push_back({e.codigo, e.inss, e.variacaoInss, e.irrf, e.pis, e.cofins, e.csll, e.pcc});
  }
  if (!pessoas.empty())
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME, INSCFEDERAL, CODIGOEMPRESA, CODIGOESTAB", pessoas);
  db.insert("ESTAB",
            "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, "
            "COMPLENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, CODIGOMUNIC, SIGLAESTADO, DDDFONE, NUMEROFONE, "
            "CODIGOTABFERIADO",
            estabs);
  db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", escrits);
  db.insert("CFGESCRITORIO",
            "CODIGOESCRIT, CODIGOIMPOSTOINSS, VARIACAOIMPOSTOINSS, CODIGOIMPOSTOIRRF, CODIGOIMPOSTOPIS, "
            "CODIGOIMPOSTOCOFINS, CODIGOIMPOSTOCSLL, CODIGOIMPOSTOPISCOFINSCSLL",
            cfgs);
}

} // namespace nrw::test
