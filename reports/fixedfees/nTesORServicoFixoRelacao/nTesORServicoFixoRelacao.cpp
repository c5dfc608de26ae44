// The run: one read-only transaction and the column-title handler for all
// offices, the parameters turned into the layouts' texts, one layout call and
// a new page per office.
#include "nTesORServicoFixoRelacao.h"

#include "app/Conexao.h"
#include "data/ClientDataSet.h"
#include "data/Inclusion.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

// The inclusion-list condition on one column and a blank; nothing for a list
// that is blank after trimming. The text goes to the parser as entered.
std::string Selecao(const std::string &coluna, const std::string &texto) {
  if (Trim(texto).empty())
    return "";
  return FilterInterval(coluna, texto, tiCodigo, 0, true, 3) + " ";
}

} // namespace

TnTesORServicoFixoRelacao::TnTesORServicoFixoRelacao(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoFixoRelacao::~TnTesORServicoFixoRelacao() = default;

void TnTesORServicoFixoRelacao::ImprimirInterno() {
  TnClientDataSet *escritorios = RepDataSet();
  if (!escritorios)
    return;
  escritorios->First();
  if (escritorios->IsEmpty())
    return;
  nDMConexao()->StartTransactionRO(1);
  FCotacoes.clear();
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoFixoRelacao::ImprimirTitulo));
  const TnLiberarAoSair liberar([this] { Encerrar(); });
  ImprimirEscritorios();
}

void TnTesORServicoFixoRelacao::Encerrar() {
  Report->SetOnAfterSection(TnOnAfterSection());
  nDMConexao()->CommitRO(1);
}

void TnTesORServicoFixoRelacao::ImprimirEscritorios() {
  TnClientDataSet *escritorios = RepDataSet();
  auto texto = [this](const char *nome) { return RepParam(nome); };

  const int quebra = StrToIntDef(texto("pQuebra"), 1);
  const int ixCodigoEscrit = escritorios->FieldByName("CodigoEscrit")->Index();
  FMascara = "##,###,##0.00";
  FOrdenacao = StrToIntDef(texto("pOrdenacao"), 1);
  const TDateTime dataInicial = StrToDateDef(texto("pDataInicial"), 0);
  const TDateTime dataFinal = StrToDateDef(texto("pDataFinal"), 0);

  const std::string selecao = Selecao("s.CodigoCliente", texto("pCodigoCliente")) +
                              Selecao("s.CodigoServicoEscrit", texto("pCodigoServicoEscrit"));
  const std::string baixados = StrToIntDef(texto("pConsidBaixados"), 0) == 0 ? "and C.DATABAIXACLIENTE is null" : "";
  const std::string vigencia = "and (s.CompetInicialValid <= :pDataFinal and (s.CompetFinalValid >= "
                               ":pDataInicial or s.CompetFinalvalid is null)) ";

  while (!escritorios->Eof()) {
    const int codigoEscrit = escritorios->Fields(ixCodigoEscrit)->AsInteger();
    switch (quebra) {
    case 1:
      ImprimirPorCliente(codigoEscrit, selecao, vigencia, baixados, dataFinal, dataInicial);
      break;
    case 2:
      ImprimirPorServico(codigoEscrit, selecao, vigencia, baixados, dataFinal, dataInicial);
      break;
    case 3:
      ImprimirPorDiaVencimento(codigoEscrit, selecao, vigencia, baixados, dataFinal, dataInicial);
      break;
    default:
      break;
    }
    escritorios->Next();
    // Every office on a page of its own, numbered on from the last.
    if (!Report->CSLIsPageEnd())
      Report->SetCSLIsPageEnd(true);
  }
}

void TnTesORServicoFixoRelacao::ImprimirTitulo(TObject *, int _ASection) {
  if (_ASection == 1)
    Report->RepPrintSection(8);
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORServicoFixoRelacao)
