#pragma once
// The remittance list on a small database: bank accounts 3 (bank 341) and 5,
// the report's plug-in and definition, and titles handed over in memory as
// the remittance process hands them (mode "P").
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DadosEntregues.h"
#include "ReportFixture.h"
#include "data/ClientDataSet.h"
#include "rtl/Rtl.h"

namespace remessa {

using namespace nrw;
using test::Params;

const char *const kNome = "nTesORRemessa";

// One title as the provider answers it.
struct Titulo {
  int banco;
  const char *nomeBanco;
  int agencia, conta;
  const char *digito;
  Variant caixaConta; // text or integer, as a caller may hand it
  int cliente;
  const char *razao, *documento;
  Variant nossoNumero;
  TDateTime emissao, vencimento;
  double valor;
  int escritorio;
  const char *nomeEscritorio;
};

// The 15 columns with the provider's names; `sem` leaves one out.
inline std::unique_ptr<TnClientDataSet> Titulos(const std::vector<Titulo> &titulos, const std::string &sem = "") {
  const test::Colunas colunas = {
      {"CODIGOBANCO", ftInteger},   {"NOMEBANCO", ftString},          {"NUMEROAGENCIA", ftInteger},
      {"NUMEROCONTA", ftInteger},   {"DIGITOCONTA", ftString},        {"CODIGOCAIXACONTA", ftString},
      {"CODIGOCLIENTE", ftInteger}, {"RAZAOSOCIALCLIENTE", ftString}, {"NUMERODCTOCR", ftString},
      {"NOSSONUMERO", ftString},    {"DATAEMISSAOCR", ftDateTime},    {"DATAVCTOCR", ftDateTime},
      {"VALORCR", ftFloat},         {"CODIGOESCRIT", ftInteger},      {"NOMEESCRIT", ftString}};
  std::vector<std::vector<Variant>> linhas;
  for (const Titulo &t : titulos)
    linhas.push_back({t.banco, t.nomeBanco, t.agencia, t.conta, t.digito, t.caixaConta, t.cliente, t.razao, t.documento,
                      t.nossoNumero, Variant::FromDate(t.emissao), Variant::FromDate(t.vencimento), t.valor,
                      t.escritorio, t.nomeEscritorio});
  return test::DadosEntregues(colunas, linhas, sem);
}

inline TDateTime D(int d, int m, int y = 2025) { return EncodeDate(y, m, d); }

class RemessaTest : public test::ReportFixture {
protected:
  RemessaTest() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO",
              {{3, "Itaú - 0456-7", 341}, {5, "Bradesco - 2233-1", 237}});
  }

  // A run in mode "P" over `ds`.
  TnrwRunRecord &runP(TnClientDataSet *ds, Params params = {}) {
    params.emplace("pRelatorioProcesso", "P");
    params.emplace("pOrdem", "0");
    params.emplace("pClientDataSet", IntToStr(Handles::refOf(ds)));
    return run(params);
  }

  std::string valor(const char *nome) { return sessao().Report().GetParams()->GetValues(nome); }
};

using test::V;

// Each printed section: "8 <client>|<document>|<our-number>|<issue>|<due>|<value>|<office>" or "9 <count>|<total>".
inline std::vector<std::string> Linhas(const TnrwRunRecord &r) {
  std::vector<std::string> out;
  for (const TnrwRunEvent *e : r.Sections()) {
    if (e->section == 8)
      out.push_back("8 " + V(*e, "pImpCliente") + "|" + V(*e, "pImpNumeroDcto") + "|" + V(*e, "pImpNossoNumero") + "|" +
                    V(*e, "pImpDataEmissao") + "|" + V(*e, "pImpDataVcto") + "|" + V(*e, "pImpValor") + "|" +
                    V(*e, "pImpEscritorio"));
    else if (e->section == 9)
      out.push_back("9 " + V(*e, "pTotalRegistro") + "|" + V(*e, "pTotalValor"));
  }
  return out;
}

} // namespace remessa
