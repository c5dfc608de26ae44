#pragma once
// The bank-return report on a small database: cash accounts 3 (bank 341) and
// 5, the receivables whose face values the report looks up, and processed
// return rows handed over in memory as the return process hands them (mode 1).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DadosEntregues.h"
#include "ErroDe.h"
#include "ReportFixture.h"
#include "data/ClientDataSet.h"
#include "rtl/Reference.h"
#include "rtl/Rtl.h"

namespace retorno {

using namespace nrw;
using test::Params;
using test::V;
using Textos = std::vector<std::string>;

// One processed title, as the provider answers it.
struct Titulo {
  const char *nossoNumero;
  const char *documento;
  double pago, juro = 0, multa = 0, desconto = 0, tarifa = 0;
  int status = 0;
  int escritorio = 1;
  const char *nomeEscritorio = "Escritório Centro";
  int cliente = 10;
  const char *razao = "Alfa Ltda";
  TDateTime data = EncodeDate(2025, 12, 5);
  int banco = 341;
  const char *nomeBanco = "Itaú Unibanco";
  Variant caixaConta = Variant("3");
};

// The 19 columns with the provider's names and types.
inline test::Colunas ColunasRetorno() {
  return {{"CODIGOBANCO", ftInteger},      {"NOMEBANCO", ftString},
          {"NUMEROAGENCIA", ftInteger},    {"NUMEROCONTA", ftInteger},
          {"DIGITOCONTA", ftString},       {"CODIGOCAIXACONTA", ftString},
          {"NUMERODCTOCR", ftString},      {"NOSSONUMERO", ftString},
          {"DATAEMISSAOCR", ftDateTime},   {"VALORCR", ftFloat},
          {"TAXAJUROCONTA", ftFloat},      {"TAXAMULTACONTA", ftFloat},
          {"DESCONTOCONTA", ftFloat},      {"TARIFABANCARIA", ftFloat},
          {"CODIGOESCRIT", ftInteger},     {"NOMEESCRIT", ftString},
          {"TIPOINSCR", ftInteger},        {"CODIGOCLIENTE", ftInteger},
          {"RAZAOSOCIALCLIENTE", ftString}};
}

// The titles in those columns; `sem` leaves one out, `colunas` may change their types.
inline std::unique_ptr<TnClientDataSet> Titulos(const std::vector<Titulo> &titulos, const std::string &sem = "",
                                                const test::Colunas &colunas = ColunasRetorno()) {
  std::vector<std::vector<Variant>> linhas;
  for (const Titulo &t : titulos)
    linhas.push_back({t.banco, t.nomeBanco, 456, 12345, "6", t.caixaConta,
                      t.documento ? Variant(t.documento) : Variant::Null(), t.nossoNumero, Variant::FromDate(t.data),
                      t.pago, t.juro, t.multa, t.desconto, t.tarifa, t.escritorio, t.nomeEscritorio, t.status,
                      t.cliente, t.razao});
  return test::DadosEntregues(colunas, linhas, sem);
}

class RetornoTest : public test::ReportFixture {
protected:
  RetornoTest() : ReportFixture("nTesORRetorno") {}
  void SetUp() override {
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO",
              {{3, "Itaú - 0456-7", 341}, {5, "Bradesco - 2233-1", 237}});
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR",
              {{1, "A1", 10, 100.0}, {1, "A2", 11, 250.0}, {2, "A1", 10, 80.0}, {1, "O'1", 10, 42.0}});
  }

  // A run in mode 1 over `ds`.
  TnrwRunRecord &run1(TnClientDataSet *ds, Params params = {}) {
    params.emplace("pRelatorioProcesso", "1");
    params.emplace("pOrdem", "0");
    params.emplace("pClientDataSet", ReferenceText(ds));
    return run(params);
  }

  std::string valor(const char *nome) { return sessao().Report().GetParams()->GetValues(nome); }
};

// Each printed section past the page header: "8", "9 <client>|<document>|<document value>|<our-number>|<date>|
// <paid>|<interest and fine>|<discount>|<tariff>|<office>", "12 <count>|D1..D5|<total>", "10",
// "11 <document>|<our-number>|<client>|<document value>|<paid>|<reason>".
inline std::vector<std::string> Linhas(const TnrwRunRecord &r) {
  std::vector<std::string> out;
  auto juntar = [](const TnrwRunEvent &e, std::initializer_list<const char *> nomes) {
    std::string s;
    for (const char *n : nomes)
      s += (n == *nomes.begin() ? "" : "|") + V(e, n);
    return s;
  };
  for (const TnrwRunEvent *e : r.Sections()) {
    switch (e->section) {
    case 9:
      out.push_back("9 " +
                    juntar(*e, {"pImpCliente", "pImpNumeroDcto", "pImpValorDcto", "pImpNossoNumero", "pImpDataRcto",
                                "pImpValorPago", "pImpMultaJuro", "pImpDesconto", "pImpTarifa", "pImpEscritorio"}));
      break;
    case 12:
      out.push_back("12 " + juntar(*e, {"pTotalRegistro", "D1", "D2", "D3", "D4", "D5", "pTotalValor"}));
      break;
    case 11:
      out.push_back("11 " + juntar(*e, {"pImpNumeroDcto", "pImpNossoNumero", "pImpCliente", "pImpValorDcto",
                                        "pImpValorPago", "pMotivo"}));
      break;
    case 1:
      break;
    default:
      out.push_back(std::to_string(e->section));
    }
  }
  return out;
}

} // namespace retorno
