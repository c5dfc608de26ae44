// The services left out of the generation, by runs of one company and
// establishment, each group headed by the establishment's name from one
// prepared query, run once per group.
#include <memory>

#include "app/Conexao.h"
#include "app/SQLDataSet.h"
#include "engine/Report.h"
#include "nTesORServVarGerado.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kSqlEstab =
    "select NOMEESTAB from ESTAB where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab";

// The establishment's name, "" when none answers; the query is closed on
// every way out.
std::string NomeEstab(TnSQLDataSet &estab, int32_t empresa, int32_t filial) {
  estab.Params().Items(0).SetAsInteger(empresa);
  estab.Params().Items(1).SetAsInteger(filial);
  std::string nome;
  try {
    estab.Open();
    if (!estab.IsEmpty())
      nome = estab.Fields(0)->AsString();
  } catch (...) {
    estab.Close();
    throw;
  }
  estab.Close();
  return nome;
}

} // namespace

void TnTesORServVarGerado::ImprimirNaoGerados(TnClientDataSet &naoGerados) {
  RepPrintSection(9);
  RepParam("pTitulo", "Serviços não gerados por não encontrar o cliente");
  RepPrintSection(11);
  RepPrintSection(9);
  ImprimirTitulos("Empresa/Filial");

  const auto estab = std::make_unique<TnSQLDataSet>();
  estab->SetSQLConnection(nDMConexao()->SQLConnection());
  estab->SetCommandText(kSqlEstab);
  estab->SetPrepared(true);

  const TnColunas c(naoGerados);
  TField *codigoEmpresa = naoGerados.FieldByName("CodigoEmpresa");
  TField *codigoEstab = naoGerados.FieldByName("CodigoEstab");
  TnSomas s;
  int32_t ultimaEmpresa = 0, ultimoEstab = 0;
  bool teveLinha = false;
  for (naoGerados.First(); !naoGerados.Eof(); naoGerados.Next()) {
    const int32_t empresa = codigoEmpresa->AsInteger();
    const int32_t filial = codigoEstab->AsInteger();
    const bool mesmo = empresa == ultimaEmpresa && filial == ultimoEstab;
    if (!mesmo && ultimaEmpresa != 0) {
      ImprimirTotalGrupo(s);
      RepPrintSection(9);
      s.ZerarGrupo();
    }
    const bool nomear = !mesmo || Report->DllStartsPage(8);
    ImprimirLinha(nomear ? codigoEmpresa->AsString() + "/" + codigoEstab->AsString() + " - " +
                               NomeEstab(*estab, empresa, filial)
                         : std::string(),
                  c);
    ultimaEmpresa = empresa;
    ultimoEstab = filial;
    s.Somar(c.QtdadeServVar->AsFloat(), c.ValorTotalServVar->AsFloat());
    teveLinha = true;
  }
  if (teveLinha)
    ImprimirTotalGrupo(s);
  RepPrintSection(10);
  ImprimirTotalLista(s);
}

} // namespace nrw
