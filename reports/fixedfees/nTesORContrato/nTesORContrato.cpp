// The run over the contracts: each on a sheet of its own, its terms
// (section 8), the client's fixed services when asked under their captions
// (one query, re-run per contract), then the signatures; progress with a
// stop, and the page numbers starting from 1 at each change of office.
#include "nTesORContrato.h"

#include "app/Queries.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

constexpr const char *kSqlServicos =
    "select sf.CodigoServicoEscrit, se.DescrServicoEscrit, sf.ValorServicoFixo, sf.CompetInicialValid, "
    "sf.TempoReajuste from ServicoFixo sf join ServicoEscrit se on sf.CodigoServicoEscrit = "
    "se.CodigoServicoEscrit where sf.CodigoEscrit = :pCodigoEscrit and sf.CodigoCliente = :pCodigoCliente and "
    "sf.CompetInicialValid >= :pDataBase  order by 1";

bool ListarServicos(const std::string &texto) { return StrToIntDef(texto, 0) == 1; }

} // namespace

TnTesORContrato::TnTesORContrato(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORContrato::~TnTesORContrato() = default;

void TnTesORContrato::ImprimirInterno() {
  TnClientDataSet *contratos = RepDataSet();
  if (!contratos)
    return;
  contratos->First();
  if (contratos->IsEmpty())
    return;
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORContrato::ImprimirListaServicos));
  const TnLiberarAoSair liberar([this] { Liberar(); });
  ImprimirContratos();
}

void TnTesORContrato::Liberar() {
  DestruirSQL(curServicoFixo);
  Report->SetOnAfterSection(TnOnAfterSection());
}

void TnTesORContrato::ImprimirContratos() {
  TnClientDataSet *contratos = RepDataSet();
  ixCodigoEscrit = contratos->FieldByName("CodigoEscrit")->Index();
  ixCodigoCliente = contratos->FieldByName("CodigoCliente")->Index();
  const TDateTime dataBase = StrToDateDef(RepParam("pDataBase"), 0);
  const bool listar = ListarServicos(RepParam("pListarSF"));
  const int total = contratos->RecordCount();
  int contador = 0;
  while (!contratos->Eof()) {
    RepPrintSection(8);
    const int codigoEscrit = contratos->Fields(ixCodigoEscrit)->AsInteger();
    if (listar)
      ImprimirServicos(codigoEscrit, contratos->Fields(ixCodigoCliente)->AsInteger(), dataBase);
    // The parties sign what the contract holds, its fees included.
    RepPrintSection(14);
    if (Report->CSLShowProgress(++contador, total))
      return;
    contratos->Next();
    if (contratos->Eof())
      return;
    // A contract is handed to its client alone: the next one starts a sheet.
    Report->SetCSLIsPageEnd(true);
    if (contratos->Fields(ixCodigoEscrit)->AsInteger() != codigoEscrit)
      Report->SetPageNo(0);
  }
}

void TnTesORContrato::ImprimirServicos(int codigoEscrit, int codigoCliente, TDateTime dataBase) {
  const Variant valores = VarArrayOf({codigoEscrit, codigoCliente, Variant::FromDate(dataBase)});
  if (!curServicoFixo) {
    curServicoFixo = ExecutarSQL(kSqlServicos, valores);
    ixCodigoServicoEscrit = curServicoFixo->FieldByName("CodigoServicoEscrit")->Index();
    ixDescrServicoEscrit = curServicoFixo->FieldByName("DescrServicoEscrit")->Index();
    ixValor = curServicoFixo->FieldByName("ValorServicoFixo")->Index();
    ixCompetInicialValid = curServicoFixo->FieldByName("CompetInicialValid")->Index();
    ixPeriodoReajuste = curServicoFixo->FieldByName("TempoReajuste")->Index();
  } else {
    RefreshSQL(curServicoFixo.get(), valores, true);
    curServicoFixo->First();
  }
  TnClientDataSet &sf = *curServicoFixo;
  if (sf.IsEmpty())
    return;
  RepPrintSection(13);
  tabelaAberta = true;
  for (; !sf.Eof(); sf.Next()) {
    RepParam("D1", FormatFloat("0000", sf.Fields(ixCodigoServicoEscrit)->AsInteger()));
    RepParam("D2", sf.Fields(ixDescrServicoEscrit)->AsString());
    RepParam("D3", FormatFloat("#,##0.00", sf.Fields(ixValor)->AsFloat()));
    RepParam("D4", FormatDateTime("dd/mm/yyyy", sf.Fields(ixCompetInicialValid)->AsDateTime()));
    RepParam("D5", sf.Fields(ixPeriodoReajuste)->AsString());
    RepPrintSection(9);
  }
  tabelaAberta = false;
  RepPrintSection(10);
}

void TnTesORContrato::ImprimirListaServicos(TObject *, int _ASection) {
  if (_ASection != 1)
    return;
  if (ListarServicos(RepParam("pListarSF")))
    RepPrintSection(11);
  RepPrintSection(12);
  // A fee schedule that goes on over the page end goes on under its captions.
  if (tabelaAberta)
    RepPrintSection(13);
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORContrato)
