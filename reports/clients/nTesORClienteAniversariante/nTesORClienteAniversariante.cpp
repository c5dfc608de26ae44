// The run: the stretch of the calendar from the two dates, the partners born
// within it (one query), and the walk over the definition's companies.
#include "nTesORClienteAniversariante.h"

#include "app/Conexao.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

int MesDia(TDateTime d) { return MonthOf(d) * 100 + DayOf(d); }

// Blank or not a date: date 0, 30 December.
TDateTime Data(const std::string &texto) { return StrToDateDef(Trim(texto), 0); }

} // namespace

TnJanelaDiaMes::TnJanelaDiaMes(TDateTime inicio, TDateTime fim)
    : inicio_(MesDia(inicio)), fim_(MesDia(fim)), viraAno_(false) {
  const int anos = YearOf(fim) - YearOf(inicio);
  if (anos < 1)
    return;
  if (anos == 1 && inicio_ > fim_)
    viraAno_ = true;
  else {
    // a year or more: every day
    inicio_ = 101;
    fim_ = 1231;
  }
}

bool TnJanelaDiaMes::Contem(int mes, int dia) const {
  if (mes < 1 || dia < 1)
    return false;
  const int md = mes * 100 + dia;
  return viraAno_ ? md >= inicio_ || md <= fim_ : md >= inicio_ && md <= fim_;
}

std::string TnJanelaDiaMes::CondicaoSQL(const std::string &mes, const std::string &dia) const {
  const std::string md = "(" + mes + " * 100 + " + dia + ")";
  if (!viraAno_)
    return md + " between " + IntToStr(inicio_) + " and " + IntToStr(fim_);
  return "(" + md + " >= " + IntToStr(inicio_) + " or " + md + " <= " + IntToStr(fim_) + ")";
}

TnTesORClienteAniversariante::TnTesORClienteAniversariante(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORClienteAniversariante::~TnTesORClienteAniversariante() = default;

void TnTesORClienteAniversariante::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { FSocios.reset(); });
  Imprimir();
}

void TnTesORClienteAniversariante::Imprimir() {
  const TDateTime inicio = Data(RepParam("pDataInicial")), fim = Data(RepParam("pDataFinal"));
  if (DateOf(fim) < DateOf(inicio))
    throw EnParam(Report->GetParams()->Param("pDataFinal"), "A Data Final não pode ser anterior a Inicial, verifique!");
  TnClientDataSet *empresas = RepDataSet();
  if (!empresas || empresas->IsEmpty())
    return;
  const TnJanelaDiaMes janela(inicio, fim);
  AbrirSocios(janela);
  ImprimirEmpresas(*empresas, janela);
}

// Only establishment 1 has partners; a partner without a birth date is never
// selected. The window's bounds reach the SQL as integer literals.
// The partners lead the join, so the engine reads them through their primary
// key in the order asked for instead of sorting them all (a sort that grew
// faster than the office): the outer joins fix that order, and the where
// clause keeps only partners of a company with establishment 1, the rows an
// inner join gives. With that establishment fixed, the partners' keys order
// the rows as the establishment's company and number did.
void TnTesORClienteAniversariante::AbrirSocios(const TnJanelaDiaMes &janela) {
  const std::string sql =
      "select EST.CODIGOEMPRESA ,  EST.CODIGOESTAB ,  SO.CODIGOSOCIO ,  SO.NOMESOCIO ,  SO.DATANASC,  SO.EMAIL from "
      "SOCIO SO left join EMPRESA EMP on SO.CODIGOEMPRESA = EMP.CODIGOEMPRESA left join ESTAB EST on "
      "EMP.CODIGOEMPRESA = EST.CODIGOEMPRESA and EST.CODIGOESTAB = 1 where EST.CODIGOESTAB = 1  and " +
      janela.CondicaoSQL("EXTRACT(MONTH FROM SO.DATANASC)", "EXTRACT(DAY FROM SO.DATANASC)") +
      " order by SO.CODIGOEMPRESA, SO.CODIGOSOCIO";
  FSocios = nDMConexao()->ExecuteQueryView(sql);
  FSocios->SetIndexFieldNames("CODIGOEMPRESA;CODIGOESTAB;CODIGOSOCIO");
  auto indice = [&](const char *nome) { return FSocios->FieldByName(nome)->Index(); };
  FColSocio = {indice("CODIGOEMPRESA"), indice("CODIGOESTAB"), indice("CODIGOSOCIO"),
               indice("NOMESOCIO"),     indice("DATANASC"),    indice("EMAIL")};
}

} // namespace nrw

using nrw::TnTesORClienteAniversariante;
NRW_REGISTER_REPORT(TnTesORClienteAniversariante)
