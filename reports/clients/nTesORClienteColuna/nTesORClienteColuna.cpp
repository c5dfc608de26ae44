// The run: the parameters, the client query in the chosen column's order and
// one row band and one rule band per client.
#include "nTesORClienteColuna.h"

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// The columns of the query, by which the list may be sorted.
constexpr int kColunasConsulta = 4;

} // namespace

TnTesORClienteColuna::TnTesORClienteColuna(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORClienteColuna::~TnTesORClienteColuna() = default;

void TnTesORClienteColuna::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Imprimir();
}

void TnTesORClienteColuna::Liberar() {
  DestruirSQL(FClientes);
  Report->SetOnAfterSection({});
}

// The number goes into ORDER BY: only a position of the query's columns passes.
int32_t TnTesORClienteColuna::Ordem() const {
  const std::string texto = Trim(RepParam("pOrdenar"));
  if (texto.empty())
    return 1;
  int32_t ordem = 0;
  if (!TryStrToInt(texto, ordem) || ordem < 1 || ordem > kColunasConsulta)
    throw EnParam(Report->GetParams()->Param("pOrdenar"),
                  "A ordem é a posição de uma coluna da relação, de 1 a " + IntToStr(kColunasConsulta) + ".");
  return ordem;
}

void TnTesORClienteColuna::AbrirClientes(int32_t ordem) {
  const std::string clientes = Trim(RepParam("pCodigoCliente"));
  const bool semBaixados = StrToIntDef(RepParam("pClienteBaixados"), 0) == 0;
  std::string sql =
      "select CODIGOCLIENTE ,RAZAOSOCIALCLIENTE ,INSCRFEDERAL ,DATABAIXACLIENTE from CLIENTE where 0 = 0 ";
  if (!clientes.empty())
    sql += FilterInterval("CODIGOCLIENTE", clientes, tiCodigo, 0, true, 3);
  if (semBaixados)
    sql += "and DATABAIXACLIENTE is null ";
  sql += " order by " + IntToStr(ordem);
  FClientes = ExecutarSQL(sql, Variant());
}

void TnTesORClienteColuna::Imprimir() {
  AbrirClientes(Ordem());
  TnClientDataSet &ds = *FClientes;
  const int ixCodigo = ds.FieldByName("CODIGOCLIENTE")->Index();
  const int ixRazaoSocial = ds.FieldByName("RAZAOSOCIALCLIENTE")->Index();

  DesabilitarTodasColunasLinhas();
  PegarValoresColunas();
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORClienteColuna::DoAfterSection));

  const int total = ds.RecordCount();
  int contador = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    RepParam("pRazaoSocial", ds.Fields(ixCodigo)->AsString() + "  " + ds.Fields(ixRazaoSocial)->AsString());
    Report->DllPrintSection(8);
    if (ds.RecNo() == total)
      ConfigurarAlturaUltimaLinha();
    Report->DllPrintSection(9);
    // The list always runs to the end: a request to stop is not honoured.
    Report->CSLShowProgress(++contador, total);
  }
}

void TnTesORClienteColuna::DoAfterSection(TObject *, int Section) {
  if (Section == 1)
    Report->RepPrintSection(9);
}

} // namespace nrw

using nrw::TnTesORClienteColuna;
NRW_REGISTER_REPORT(TnTesORClienteColuna)
