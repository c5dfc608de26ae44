// The run: the parameters, the receipts query and the in-memory result.
#include "nTesORServicoRecebido.h"

#include "app/Queries.h"
#include "app/SQLDataSet.h"
#include "data/Inclusion.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "nTesORServicoRecebidoSql.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

TnTesORServicoRecebido::TnTesORServicoRecebido(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoRecebido::~TnTesORServicoRecebido() = default;

// Parameters come first because TituloPercentual depends on FExibirCliente: "%" for the
// per-service layout, empty for the client layout. The office header parameters start empty.
void TnTesORServicoRecebido::ImprimirInterno() {
  CarregarParametros();
  RepParam("pTituloPercent", TituloPercentual());
  RepParam("pInscrFedEscrit", "");
  RepParam("pDescrEscrit", "");
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Imprimir();
}

// The mapper pointer is cleared along with FCdsRecebimento, whose fields it refers to. The
// progress bar is hidden before it is released.
void TnTesORServicoRecebido::Liberar() {
  FMapRecebimento = nullptr;
  FCdsClone.reset();
  FCdsRecebimento.reset();
  if (FProgresso)
    FProgresso->SetVisible(false);
  FProgresso.reset();
}

void TnTesORServicoRecebido::Imprimir() {
  // CarregarRecebimentos reports through the progress bar, so it must exist first.
  FProgresso = CriarProgresso(nullptr);
  CarregarRecebimentos();
  // The clone is taken after the grouping, so it copies the finished result rows.
  ClonarRecebimento();

  // The running totals start at 0. Keys are stored from the printed row before Next, and the two
  // checks run after Next, on the following row or at Eof.
  FOldCodigoCliente = 0;
  FTotalRecebido = FTotalPercentRecebido = FTotalGeralCliente = FTotalRetido = FTotalGeralRetido = 0;
  TnClientDataSet &rcto = *FCdsRecebimento;
  rcto.First();
  while (!rcto.Eof()) {
    ImprimirEscritorio();
    ImprimirCabecalhoCliente();
    ImprimirServico();
    GuardarChaves();
    rcto.Next();
    VerificarTotalCliente();
    VerificarQuebraEscritorio();
  }
  // The client layout ends with a grand total; the per-service layout ends with its group total.
  if (FExibirCliente)
    ImprimirTotalGeral();
  else
    ImprimirTotalGrupo();
}

// The code lists are trimmed; an empty list adds no filter on services or accounts. A pOrdenar
// value other than 0, 1 or 2 adds no service order in OrdemRecebimento.
void TnTesORServicoRecebido::CarregarParametros() {
  TnpqPowerParam *params = Report->GetParams();
  FDataInicial = params->Param("pDataInicial")->GetAsDate();
  FDataFinal = params->Param("pDataFinal")->GetAsDate();
  FCodigoEscritStr = Trim(RepParam("pCodigoEscrit"));
  FCodigoClienteStr = Trim(RepParam("pCodigoCliente"));
  FCodigoServStr = Trim(RepParam("pCodigoServicoEscrit"));
  FCodigoContaStr = Trim(RepParam("pCodigoConta"));
  FExibirCliente = params->Param("pExibirCliente")->GetAsInteger() == 1;
  FQuebraEscrit = params->Param("pQuebraPag")->GetAsInteger() == 1;
  FOrdenar = static_cast<TnOrdenar>(params->Param("pOrdenar")->GetAsInteger());
}

std::string TnTesORServicoRecebido::TituloPercentual() const { return FExibirCliente ? "" : "%"; }

// The withheld values are added to each receipt and then shared over the items before grouping,
// because both groupings sum ValorRetido per row. CriarRecebimento must run before its mapper is
// taken, and the detail rows are released once grouped.
void TnTesORServicoRecebido::CarregarRecebimentos() {
  FProgresso->ConfigurarProgressoTotal(0, 1);
  FProgresso->IncProgressoTotal("Carregando Dados de Serviços Recebidos...");

  std::unique_ptr<TnClientDataSet> rctos =
      ExecutarSQL(SqlRecebimentos(),
                  VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal), Variant(1), Variant(3)}));
  const TnMapperRctoDetalhado &m = rctos->Mapper<TnMapperRctoDetalhado>();
  rctos->SetIndexFieldNames("CODIGOESCRIT;SERIENS;NUMERONS;SEQCR;CODIGOSERVICOESCRIT");
  AplicarRetidoRecebimentos(*rctos, m);
  RatearRetido(*rctos, m);

  CriarRecebimento();
  FMapRecebimento = &FCdsRecebimento->Mapper<TnMapperRctoTotal>();
  if (FExibirCliente)
    AgruparPorCliente(*rctos, m);
  else
    AgruparPorServico(*rctos, m);
  FCdsRecebimento->SetIndexFieldNames(OrdemRecebimento());
  DestruirSQL(rctos);
}

// A row of a term invoice (VistaPrazo 2) takes its receipt's value and status 3. For any other
// invoice, the value comes from SqlAcertoNotaVista in the connection's dialect, and the status
// from the receivable.
std::string TnTesORServicoRecebido::SqlRecebimentos() const {
  std::string sql = "select SI.CODIGOESCRIT , SI.SERIENS , SI.NUMERONS , coalesce(RE.SeqCR, RT.SeqCR) SeqCR , "
                    "RE.NumeroDctoCR , SN.ValorServico TotalServicoNota , "
                    "RT.VALORRETIDO , SI.CodigoServicoEscrit , SI.QtdadeServNotaItem TotalQtdade , "
                    "case when SN.VistaPrazo = 2 then RE.ValorRctoCr else ";
  sql += SqlAcertoNotaVista(nDMSQLDataSet()->PegarTipoCon());
  sql += "end TotalRecebidoServico "
         ", case "
         "when SN.VistaPrazo = 2 then 3 "
         "else CR.StatusCR "
         "end StatusCR "
         ", SN.ValorLiquido "
         ", SI.ValorTotalServNotaItem "
         ", SE.DescrServicoEscrit "
         ", SE.CodigoCaixaPlano "
         ", SE.TipoServico ";
  // These optional columns use the aliases ES and CL, which are joined below only under the same
  // flags.
  sql += CamposEscritorio();
  sql += CamposCliente();
  sql += "from ServicoNotaItem SI "
         "join ServicoNota SN "
         "on SN.CodigoEscrit = SI.CodigoEscrit "
         "and SN.SerieNS = SI.SerieNS "
         "and SN.NumeroNS = SI.NumeroNS ";
  sql += "left join ContaReceber CR "
         "on CR.CodigoEscrit = SI.CodigoEscrit "
         "and CR.SerieNS = SI.SerieNS "
         "and CR.NumeroNS = SI.NumeroNS "
         // Keyed on the receivable's office: with SI's, an invoice without a
         // receivable makes the engine walk every receipt of its office.
         "left join ContaRecebida RE "
         "on RE.CodigoEscrit = CR.CodigoEscrit "
         "and RE.NumeroDctoCR = CR.NumeroDctoCR "
         "join ServicoEscrit SE "
         "on SE.CodigoServicoEscrit = SI.CodigoServicoEscrit ";
  // The withheld values of cash invoices' settlements (origin 3, sequence
  // 0); a receipt's are shared among the receipts of its settlement in
  // memory (AplicarRetidoRecebimentos). Each row carries its invoice's
  // series and number, which the join matches: the engine reaches no index
  // through the document number a cash invoice's row makes of them, and
  // would total every cash settlement of the office for each item. Every
  // movement is a row: two of equal value are two movements.
  sql += "left join (select CODIGOESCRIT, SERIENS, NUMERONS, NUMERODCTOCR, SEQCR, sum(VALORCAIXA) VALORRETIDO "
         "from( "
         "select RE.CODIGOESCRIT "
         ", RE.SERIENS "
         ", RE.NUMERONS "
         ", cast(RE.SERIENS || cast(RE.NUMERONS as varchar(10)) as varchar(14)) NUMERODCTOCR "
         ", cast(0 as Integer) SeqCR "
         ", CA.VALORCAIXA "
         "from ZOLACERTOCX CA "
         "join ZOLACERTOCXTESSERVICONOTA RE "
         "on RE.CODIGOESCRIT = CA.CODIGOESCRIT "
         "and RE.CODIGOACERTO = CA.CODIGOACERTO "
         "and CA.CODIGOCAIXA = RE.CODIGOCAIXA "
         "join SERVICONOTA SN "
         "on SN.CODIGOESCRIT = CA.CODIGOESCRIT "
         "and SN.SERIENS = RE.SERIENS "
         "and SN.NUMERONS = RE.NUMERONS "
         "Where CA.TIPOMOVCAIXA = :pTIPOMOVCAIXA "
         "and CA.ORIGEMCAIXA = :pORIGEMCAIXACalc) TAB ";
  // Without a receivable, the document is rebuilt from series and number the same way the
  // sub-select builds it; for example, series "A" and number 15 give "A15". Without a receipt, the
  // sequence is 0.
  sql += "group by CODIGOESCRIT, SERIENS, NUMERONS, NUMERODCTOCR, SEQCR) RT "
         "on RT.CODIGOESCRIT = SI.CODIGOESCRIT "
         "and RT.SERIENS = SI.SERIENS "
         "and RT.NUMERONS = SI.NUMERONS "
         "and RT.NUMERODCTOCR = coalesce(CR.NUMERODCTOCR, cast(SI.SERIENS || cast(SI.NUMERONS as varchar(10)) as "
         "varchar(14))) "
         "and RT.SeqCR = coalesce(RE.SEQCR, 0) ";
  if (FQuebraEscrit)
    sql += "join PessoaFinanceiro ES "
           "on ES.CodigoPessoaFin = SI.CodigoEscrit ";
  if (FExibirCliente)
    sql += "join PessoaFinanceiro CL "
           "on CL.CodigoPessoaFin = SN.CodigoCliente ";
  // Term invoices count by receipt date and cash invoices by issue date, both within the period.
  sql += "where (((SN.VistaPrazo = 2) and (RE.DataRctoCR between :pDataInicial and :pDataFinal)) "
         "or ((SN.VistaPrazo = 1) and (SN.DataEmissaoNS between :pDataInicial and :pDataFinal))) ";
  auto lista = [](const char *coluna, const std::string &texto) {
    return FilterInterval(coluna, texto, tiCodigo, 0, true, 0, -1);
  };
  sql += lista("SI.CODIGOESCRIT", FCodigoEscritStr);
  sql += lista("SN.CodigoCliente", FCodigoClienteStr);
  // The service and account lists keep the invoices with an item they list,
  // every item of them: a receipt's withholding is shared over all its
  // invoice's items before the lists select theirs (Selecionado).
  if (!FCodigoServStr.empty() || !FCodigoContaStr.empty())
    sql += " and exists (select 1 from ServicoNotaItem SF "
           "join ServicoEscrit SG on SG.CodigoServicoEscrit = SF.CodigoServicoEscrit "
           "where SF.CodigoEscrit = SI.CodigoEscrit and SF.SerieNS = SI.SerieNS and SF.NumeroNS = SI.NumeroNS" +
           lista("SF.CODIGOSERVICOESCRIT", FCodigoServStr) + lista("SG.CODIGOCAIXAPLANO", FCodigoContaStr) + ") ";
  return sql;
}

std::string TnTesORServicoRecebido::CamposEscritorio() const {
  return FQuebraEscrit ? ", ES.Nome NomeEscrit, ES.InscFederal " : "";
}

std::string TnTesORServicoRecebido::CamposCliente() const {
  return FExibirCliente ? ", SN.CodigoCliente, CL.Nome NomeCliente " : "";
}

// The office and client fields exist only under their flags, so the mapper's matching members stay
// nullptr otherwise. Changes are not logged, since the rows are only built in memory.
void TnTesORServicoRecebido::CriarRecebimento() {
  FCdsRecebimento = std::make_unique<TnClientDataSet>();
  TFieldDefs &defs = FCdsRecebimento->FieldDefs();
  defs.Add("CodigoServicoEscrit", ftInteger, 0, false);
  defs.Add("TotalQtdade", ftFloat, 0, false);
  defs.Add("TotalRecebidoServico", ftFloat, 0, false);
  defs.Add("StatusCR", ftInteger, 0, false);
  defs.Add("ValorLiquido", ftFloat, 0, false);
  defs.Add("ValorTotalServNotaItem", ftFloat, 0, false);
  defs.Add("DescrServicoEscrit", ftString, 100, false);
  defs.Add("CodigoCaixaPlano", ftInteger, 0, false);
  defs.Add("TipoServico", ftInteger, 0, false);
  defs.Add("ValorRetido", ftFloat, 0, false);
  if (FQuebraEscrit) {
    defs.Add("CodigoEscrit", ftInteger, 0, false);
    defs.Add("NomeEscrit", ftString, 100, false);
    defs.Add("InscFederal", ftString, 20, false);
  }
  if (FExibirCliente) {
    defs.Add("CodigoCliente", ftInteger, 0, false);
    defs.Add("NomeCliente", ftString, 100, false);
  }
  FCdsRecebimento->CreateDataSet();
  FCdsRecebimento->SetLogChanges(false);
}

// The per-service layout totals each group in advance on a copy of the
// rows; the client layout needs none.
void TnTesORServicoRecebido::ClonarRecebimento() {
  // The client layout needs no copy, so FCdsClone stays empty.
  if (FExibirCliente)
    return;
  FCdsClone = CloneCDS(FCdsRecebimento.get());
  // With a block per office, the copy is indexed by office.
  if (FQuebraEscrit)
    FCdsClone->SetIndexFieldNames("CodigoEscrit");
}

} // namespace nrw

using nrw::TnTesORServicoRecebido;
NRW_REGISTER_REPORT(TnTesORServicoRecebido)
