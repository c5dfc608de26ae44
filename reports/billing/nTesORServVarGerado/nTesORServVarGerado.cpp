// The run: the two lists by reference, the office's name, the titles and the
// generated services by client.
//
// Sections: 8 a line of the five columns D0 to D4 (titles, services,
// totals), 9 and 10 spacing and rules around them, 11 the caption of the
// second list.
#include "nTesORServVarGerado.h"

#include <algorithm>

#include "app/SQLDataSet.h"
#include "data/TextHelpers.h"
#include "data/SqlLiterals.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Reference.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

std::string Valor(double v) { return FormatFloat("#,##0.00", v); }

// Two decimals like the amounts, up to the column's four when the quantity
// has them: 0,0625 hours is not 0,06. The digits are FormatQuantidade's,
// exact past 15 significant ones, grouped in thousands.
std::string Quantidade(double v) {
  std::string texto = FormatQuantidade(v);
  const size_t sinal = texto.rfind('-', 0) == 0 ? 1 : 0;
  size_t virgula = texto.find(',');
  if (virgula == std::string::npos) {
    virgula = texto.size();
    texto += ",";
  }
  texto.append(static_cast<size_t>(std::max(0, 2 - static_cast<int>(texto.size() - virgula - 1))), '0');
  for (size_t grupo = virgula; grupo > sinal + 3; grupo -= 3)
    texto.insert(grupo - 3, ".");
  return texto;
}

} // namespace

TnTesORServVarGerado::TnTesORServVarGerado(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServVarGerado::~TnTesORServVarGerado() = default;

void TnTesORServVarGerado::TnSomas::Somar(double qtd, double total) {
  qtdGrupo += qtd;
  totalGrupo += total;
  qtdLista += qtd;
  totalLista += total;
}

TnTesORServVarGerado::TnColunas::TnColunas(const TnClientDataSet &ds)
    : CodigoServicoEscrit(ds.FieldByName("CodigoServicoEscrit")),
      DescrServicoEscrit(ds.FieldByName("DescrServicoEscrit")), ValorUnitServVar(ds.FieldByName("ValorUnitServVar")),
      QtdadeServVar(ds.FieldByName("QtdadeServVar")), ValorTotalServVar(ds.FieldByName("ValorTotalServVar")) {}

void TnTesORServVarGerado::ImprimirInterno() {
  // Both references before anything prints. A reference of 0 hands over no
  // list: without the generated one nothing prints, as in every report that
  // takes its rows by reference; without the other, no second list.
  TnClientDataSet *gerados = ReferencedObject<TnClientDataSet>("pReferCDS", RepParam("pReferCDS"));
  TnClientDataSet *naoGerados = ReferencedObject<TnClientDataSet>("pReferCDSNaoGerado", RepParam("pReferCDSNaoGerado"));
  if (!gerados)
    return;

  const Variant nome = nDMSQLDataSet()->PegarValorCampo(
      "PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = " + ValorParaSQL(Variant(RepParam("pCodigoEscrit")), ftInteger));
  RepParam("pNomeEscrit", VarToStr(nome));

  ImprimirTitulos("Cliente");
  ImprimirGerados(*gerados);
  if (naoGerados && !naoGerados->IsEmpty())
    ImprimirNaoGerados(*naoGerados);
}

void TnTesORServVarGerado::ImprimirTitulos(const std::string &chave) {
  RepParam("D0", chave);
  RepParam("D1", "Serviço");
  RepParam("D2", "Valor Unit.");
  RepParam("D3", "Qtdade");
  RepParam("D4", "Total");
  RepPrintSection(8);
  RepPrintSection(10);
  RepPrintSection(9);
}

void TnTesORServVarGerado::ImprimirLinha(const std::string &chave, const TnColunas &c) {
  RepParam("D0", chave);
  RepParam("D1", c.CodigoServicoEscrit->AsString() + " - " + c.DescrServicoEscrit->AsString());
  RepParam("D2", Valor(c.ValorUnitServVar->AsFloat()));
  RepParam("D3", Quantidade(c.QtdadeServVar->AsFloat()));
  RepParam("D4", Valor(c.ValorTotalServVar->AsFloat()));
  RepPrintSection(8);
}

// A total line: the caption, the quantity and the total.
void TnTesORServVarGerado::ImprimirTotal(const char *legenda, double quantidade, double total) {
  RepParam("D0", legenda);
  RepParam("D1", "");
  RepParam("D2", "");
  RepParam("D3", Quantidade(quantidade));
  RepParam("D4", Valor(total));
  RepPrintSection(8);
}

void TnTesORServVarGerado::ImprimirTotalGrupo(const TnSomas &s) {
  ImprimirTotal("*** Total: ", s.qtdGrupo, s.totalGrupo);
}

void TnTesORServVarGerado::ImprimirTotalLista(const TnSomas &s) {
  ImprimirTotal("*** Total Geral ", s.qtdLista, s.totalLista);
}

// Groups are runs of one client in the list's own order. Client 0 stands for
// no client yet: its rows close no group and count in the next one's total.
// The last group closes whenever the list had a row, whatever its quantity.
void TnTesORServVarGerado::ImprimirGerados(TnClientDataSet &gerados) {
  const TnColunas c(gerados);
  TField *codigoCliente = gerados.FieldByName("CodigoCliente");
  TField *razaoSocial = gerados.FieldByName("RazaoSocialCliente");
  const int total = gerados.RecordCount();
  TnSomas s;
  int32_t ultimo = 0;
  int linha = 0;
  for (gerados.First(); !gerados.Eof(); gerados.Next()) {
    const int32_t cliente = codigoCliente->AsInteger();
    if (cliente != ultimo && ultimo != 0) {
      ImprimirTotalGrupo(s);
      RepPrintSection(9);
      s.ZerarGrupo();
    }
    // A group's first line names it, and so does a line that starts a page.
    const bool nomear = cliente != ultimo || Report->DllStartsPage(8);
    ImprimirLinha(nomear ? codigoCliente->AsString() + " - " + razaoSocial->AsString() : std::string(), c);
    ultimo = cliente;
    s.Somar(c.QtdadeServVar->AsFloat(), c.ValorTotalServVar->AsFloat());
    Report->CSLShowProgress(++linha, total); // the list always runs to its end
  }
  if (linha > 0)
    ImprimirTotalGrupo(s);
  RepPrintSection(10);
  ImprimirTotalLista(s);
}

} // namespace nrw

using nrw::TnTesORServVarGerado;
NRW_REGISTER_REPORT(TnTesORServVarGerado)
