// A company printed when its own date or a partner's birthday falls within
// the stretch: section 8, one section 9 per partner born within it, section
// 10 to close the company.
#include "nTesORClienteAniversariante.h"

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

void TnTesORClienteAniversariante::ImprimirEmpresas(TnClientDataSet &empresas, const TnJanelaDiaMes &janela) {
  const TField *empresa = empresas.FieldByName("CODIGOEMPRESA");
  const TField *estab = empresas.FieldByName("CODIGOESTAB");
  const TField *dia = empresas.FieldByName("DIA");
  const TField *mes = empresas.FieldByName("MES");
  const int total = empresas.RecordCount();
  int contador = 0;
  for (empresas.First(); !empresas.Eof(); empresas.Next()) {
    const Variant chaveEmpresa = empresa->Value(), chaveEstab = estab->Value();
    if (janela.Contem(mes->AsInteger(), dia->AsInteger()))
      RepParam("pDiaMes", FormatFloat("00", dia->AsInteger()) + "/" + FormatFloat("00", mes->AsInteger()));
    else {
      RepParam("pDiaMes", "");
      if (!FSocios->FindKey({chaveEmpresa, chaveEstab}))
        continue; // neither the company nor a partner: not printed, not counted
    }
    ImprimirEmpresa(chaveEmpresa, chaveEstab);
    // The list always runs to the end: a request to stop is not honoured.
    Report->CSLShowProgress(++contador, total);
  }
}

void TnTesORClienteAniversariante::ImprimirEmpresa(const Variant &empresa, const Variant &estab) {
  Report->RepPrintSection(8);
  TnClientDataSet &socios = *FSocios;
  if (!socios.FindKey({empresa, estab})) {
    // The closing band would open the next page by itself.
    if (!Report->CSLIsPageEnd())
      Report->RepPrintSection(10);
    return;
  }
  const TnColunasSocio &c = FColSocio;
  const int32_t codigoEmpresa = socios.Fields(c.empresa)->AsInteger();
  const int32_t codigoEstab = socios.Fields(c.estab)->AsInteger();
  auto mesmaEmpresa = [&] {
    return socios.Fields(c.empresa)->AsInteger() == codigoEmpresa && socios.Fields(c.estab)->AsInteger() == codigoEstab;
  };
  for (; !socios.Eof() && mesmaEmpresa(); socios.Next()) {
    RepParam("pNomeSocio",
             FormatFloat("0000", socios.Fields(c.codigo)->AsInteger()) + " " + socios.Fields(c.nome)->AsString());
    RepParam("pEmailSocio", socios.Fields(c.email)->AsString());
    const TDateTime nascimento = socios.Fields(c.nascimento)->AsDateTime();
    RepParam("pDataSocio", FormatDateTime("dd", nascimento) + "/" + FormatDateTime("mm", nascimento));
    Report->RepPrintSection(9);
  }
  Report->RepPrintSection(10);
}

} // namespace nrw
