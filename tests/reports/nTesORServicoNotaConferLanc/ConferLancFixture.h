#pragma once
// The invoice-generation check run through its plug-in against a generation
// provider the test fills, read back as compact lines per printed section:
//   "8 10 Alfa Ltda|02/2026|05/03/2026|10/04/2026"  invoice heading
//   "9 1|Honorários |1|100,00"                      item, tax or net line
//   "10"                                            after an invoice
//   "13 1|Honorários|2||300,00"                     summary line (service, text, count, "(-)", value)
//   "15 10|Alfa Ltda|02/2026|...|D9"                listing line, D1 to D9
//   "16 D4|D8|D9"                                   listing totals
// and, when asked, the page headings "H11", "H12", "H14" and "|" for a page
// end the report asked for.
#include <string>
#include <vector>

#include "GerarNotaFiscalDouble.h"
#include "ReportFixture.h"

namespace conferlanc {

using nrw::TnrwRunEvent;
using nrw::test::Params;
using nrw::test::V;
using Lines = std::vector<std::string>;
using Row = nrw::test::GerarNotaFiscalDouble::Row;

// One invoice as the provider delivers it: office 1, series "S", client 10.
struct Nota {
  int numero = 1;
  double liquido = 0, bruto = 0, irrf = 0, inss = 0, iss = 0, issRetido = 0, pis = 0, cofins = 0, csll = 0;
  int conta = 7;
  int cliente = 10;
  const char *razao = "Alfa Ltda";
  int escrit = 1;
  const char *serie = "S";

  Row row() const {
    return {{"CodigoEscrit", escrit},
            {"SerieNS", serie},
            {"NumeroNS", numero},
            {"CodigoCliente", cliente},
            {"RazaoSocialCliente", razao},
            {"PeriodoNota", "02/2026"},
            {"DataEmissaoNS", nrw::Variant::FromDate(nrw::EncodeDate(2026, 3, 5))},
            {"DataBaseNS", nrw::Variant::FromDate(nrw::EncodeDate(2026, 3, 1))},
            {"ValorLiquido", liquido},
            {"ValorBruto", bruto},
            {"ValorIRRF", irrf},
            {"ValorINSS", inss},
            {"ValorISS", iss},
            {"ValorISSRetido", issRetido},
            {"ValorPIS", pis},
            {"ValorCOFINS", cofins},
            {"ValorCSLL", csll},
            {"DataVcto", nrw::Variant::FromDate(nrw::EncodeDate(2026, 4, 10))},
            {"CodigoCaixaConta", conta}};
  }
};

// One item of invoice `numero` of series "S" (or `serie`).
inline Row Item(int numero, int servico, const char *descricao, double valor, const char *serie = "S") {
  return {{"CodigoEscrit", 1},
          {"SerieNS", serie},
          {"NumeroNS", numero},
          {"CodigoServicoEscrit", servico},
          {"DescrServicoEscrit", descricao},
          {"QtdadeServNotaItem", 1.0},
          {"ValorTotalServNotaItem", valor},
          {"ObsServNotaItem", ""}};
}

class ConferLanc : public nrw::test::ReportFixture {
protected:
  ConferLanc() : ReportFixture("nTesORServicoNotaConferLanc") {}

  // Office names, cash accounts and the services whose types the summary looks up.
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}, {2, "Escritório Norte"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA", {{7, "Banco A"}, {8, "Caixa"}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1}, {2, "Reembolso", 2}, {3, "Ajuste", 0}, {9, "Desconto", -1}, {11, "Crédito", -2}});
  }

  void Notas(std::initializer_list<Nota> notas) {
    provedor.invoices.clear();
    for (const Nota &n : notas)
      provedor.invoices.push_back(n.row());
  }

  nrw::test::GerarNotaFiscalDouble provedor;
};

inline Lines Linhas(const nrw::TnrwRunRecord &r, bool cabecalhos = false) {
  Lines out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == TnrwRunEvent::Kind::PageEnd && e.detail != "overflow") {
      if (cabecalhos)
        out.push_back("|");
      continue;
    }
    if (e.kind != TnrwRunEvent::Kind::Section)
      continue;
    switch (e.section) {
    case 8:
      out.push_back("8 " + V(e, "pCodigoNomeCliente") + "|" + V(e, "pPeriodo") + "|" + V(e, "pDataEmissao") + "|" +
                    V(e, "pDataVcto"));
      break;
    case 9:
      out.push_back("9 " + V(e, "pServico") + "|" + V(e, "pDescrServico") + "|" + V(e, "pQtd") + "|" + V(e, "pValor"));
      break;
    case 10:
      out.push_back("10");
      break;
    case 13:
      out.push_back("13 " + V(e, "pServico") + "|" + V(e, "pDescrServico") + "|" + V(e, "pQtd") + "|" + V(e, "pMenos") +
                    "|" + V(e, "pValor"));
      break;
    case 15: {
      std::string l = "15";
      for (int i = 1; i <= 9; ++i)
        l += (i == 1 ? " " : "|") + V(e, "D" + std::to_string(i));
      out.push_back(l);
      break;
    }
    case 16:
      out.push_back("16 " + V(e, "D4") + "|" + V(e, "D8") + "|" + V(e, "D9"));
      break;
    default:
      if (cabecalhos && e.section != 1)
        out.push_back("H" + std::to_string(e.section));
    }
  }
  return out;
}

} // namespace conferlanc
